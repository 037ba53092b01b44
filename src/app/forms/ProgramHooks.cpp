/*
 * Hands the calibration reminder its form as a callback, ShowCalReminderForm.
 */
#include "app/forms/ProgramHooks.h"

#include "instdialogs/forms/CalReminderForm.h"
#include "instrument/connection/CalReminder.h"

void InstallProgramWindowHooks()
{
    InstallCalReminderPresenter(ShowCalReminderForm);
}
