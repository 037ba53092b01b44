// The instrument commands of the main window: the baud and reset dialogs.

#include "app/forms/MainForm.h"

#include "instrument/CommandHooks.h"
#include "instrument/forms/BaudRateForm.h"
#include "instrument/forms/ResetForm.h"

void MainForm::WireInstrumentCommands()
{
    WireCommand(QStringLiteral("Baud_menu"), [this] {
        BaudRateForm form(m_slot, this);
        form.exec();
    });
    WireCommand(QStringLiteral("Reset_menu"), [this] {
        const int slot = m_slot;
        ResetForm form(
            slot, [slot] { ShowConnectDialogHook(slot); }, this);
        form.exec();
    });
}
