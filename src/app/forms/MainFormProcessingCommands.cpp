// The processing-parameter commands of the main window: the sigma,
// backscattering and visibility parameter dialogs.

#include "app/forms/MainForm.h"

#include "app/ProgramParamsDialogWindows.h"
#include "optics/forms/SigmaParamsForm.h"
#include "optics/forms/TuroParamsForm.h"
#include "optics/forms/bbParamsForm.h"

// Binds four commands to three parameter dialogs. The list of main windows is fetched when a
// command runs, not when it is wired. TuroParamsButton and OpenTuromenu open the same dialog and
// differ only in the last argument, true and false.
void MainForm::WireProcessingCommands()
{
    WireCommand(QStringLiteral("SigmaParamsItem"),
                [this] { ShowSigmaParamsDialog(MainWindowsForParamsDialogs(), this); });
    WireCommand(QStringLiteral("bbParamsItem"),
                [this] { ShowBbParamsDialog(MainWindowsForParamsDialogs(), this); });
    WireCommand(QStringLiteral("TuroParamsButton"),
                [this] { ShowTuroParamsDialog(MainWindowsForParamsDialogs(), this, true); });
    WireCommand(QStringLiteral("OpenTuromenu"),
                [this] { ShowTuroParamsDialog(MainWindowsForParamsDialogs(), this, false); });
}
