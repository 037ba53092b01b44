#include "app/WindowLoading.h"

#include "app/Preferences.h"
#include "app/WindowHooks.h"
#include "calibration/CalFile.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "util/PathUtils.h"

void ResetWindowForLoad(int slot)
{
    Window(slot).ResetForNewWindow();
    Window(slot).ResetPlot();
}

void RecallLastCalibration(int slot)
{
    WindowContext& window = Window(slot);
    const MainWindowHooks& hooks = InstalledWindowHooks();
    window.CurrentCalFile = CalFile;
    const bool recall = PreferenceFlag(QStringLiteral("RecallLastCal"), true);
    if (recall && FileExists(window.CurrentCalFile)) {
        if (hooks.loadCalFileForWindow)
            hooks.loadCalFileForWindow(window.CurrentCalFile, slot, true);
        return;
    }
    EnsureCalibration(window.Record).Clear();
    if (hooks.setUpChartForInstrument)
        hooks.setUpChartForInstrument(slot);
    window.CurrentCalFile.clear();
    window.Record.CalLoaded = false;
}
