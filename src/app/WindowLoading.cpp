/*
 * Prepares a window's record, plot and calibration for loading, taking either the last calibration
 * file or an empty calibration.
 */
#include "app/WindowLoading.h"

#include "app/Preferences.h"
#include "calibration/CalFile.h"
#include "calibration/CalibrationDataClass.h"
#include "chart/ChartSetup.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowContext.h"
#include "util/PathUtils.h"
#include "util/UserServices.h"

void ResetWindowForLoad(WindowContext& window)
{
    window.ResetForNewWindow();
    window.ResetPlot();
}

void RecallLastCalibration(WindowContext& window)
{
    window.CurrentCalFile = CalFile;
    const bool recall = PreferenceFlag(QStringLiteral("RecallLastCal"), true);
    if (recall && FileExists(window.CurrentCalFile)) {
        // Shows the load's result and returns even when it reports a failure; the empty
        // calibration below is for a missing file or recall switched off.
        ShowResultMessage(LoadCalFileForWindow(window.CurrentCalFile, window, true));
        return;
    }
    EnsureCalibration(window.Record).Clear();
    SetUpChartForInstrument(window);
    window.CurrentCalFile.clear();
    window.Record.CalLoaded = false;
}
