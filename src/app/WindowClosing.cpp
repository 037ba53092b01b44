/*
 * Runs the closing steps in turn and returns at the first Cancel; the disconnect comes last, so
 * cancelling an earlier question never reaches it.
 */
#include "app/WindowClosing.h"

#include "filecommands/CalFileSave.h"
#include "filecommands/FileLoadGuard.h"
#include "filecommands/LogFiles.h"
#include "instdialogs/DisconnectCommand.h"
#include "instrument/WindowContext.h"
#include "util/UserServices.h"

int PrepToCloseForm(WindowContext& window)
{
    // Without a calibration window the && skips the call and no question comes up.
    if (window.HasCalWindow() && window.View().CloseCalDialog() == AnswerCancel)
        return AnswerCancel;
    // A file the window is loading stops before its files close.
    StopFileLoad(window);
    if (CloseDataFiles(window, false) == AnswerCancel)
        return AnswerCancel;
    if (PromptSaveCalChanges(window) == AnswerCancel)
        return AnswerCancel;
    return DisconnectCommand(window, window.View().DialogOwner());
}
