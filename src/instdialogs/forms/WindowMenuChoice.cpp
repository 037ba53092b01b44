/*
 * Turns a Window menu entry into the window it names: the entry's slot picks the main window's
 * context, and its target picks that main window or one of its companions to bring forward.
 */
#include "instdialogs/forms/WindowMenuChoice.h"

#include "instdialogs/forms/TermulatorForm.h"
#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowServices.h"
#include "util/forms/BringForward.h"

#include <QWidget>

void ShowWindowMenuChoice(const WindowMenuChoice& choice)
{
    // Left before the slot is looked up, since an entry without a target needs no window.
    if (choice.Target == WindowMenuTarget::None)
        return;
    WindowContext& window = Window(choice.Slot);
    switch (choice.Target) {
    case WindowMenuTarget::None:
        return;
    case WindowMenuTarget::MainWindow:
        ShowMainWindow(choice.Slot);
        return;
    case WindowMenuTarget::TerminalWindow:
        BringForward(TerminalOf(window));
        return;
    case WindowMenuTarget::CalibrationDialog:
        BringForward(qobject_cast<QWidget*>(window.Companions.CalDialog.data()));
        return;
    case WindowMenuTarget::SpectrumWindow:
        BringForward(qobject_cast<QWidget*>(window.Companions.Spectrum.data()));
        return;
    }
}
