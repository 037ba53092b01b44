/*
 * Moves program-wide settings between the settings store and the globals that the rest of the
 * program uses. LoadAppSettings fills the globals and hands its messages back to the caller;
 * SaveAppSettings writes most of them back, along with values taken from the open windows, so it
 * has to run while those windows are still in use.
 */
#include "app/AppSettings.h"

#include "app/AppGlobals.h"
#include "calibration/CalFile.h"
#include "chart/MaxGraphPoints.h"
#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowServices.h"
#include "mainwindows/MainWindowSlots.h"
#include "optics/ProcessingParams.h"
#include "optics/ProcessingSettings.h"
#include "optics/TuroSettings.h"
#include "util/ConversionUtils.h"
#include "util/PathUtils.h"
#include "util/ProgramVersion.h"
#include "util/RememberedFolders.h"
#include "util/SettingsStore.h"

#include <QCoreApplication>

namespace {

const QString GraphDefaultsSection = QStringLiteral("GraphDefaults");

OperationResult NoteFirstRun()
{
    // A stored "Path" is the mark of an earlier run. Saving it below is what keeps the notice from
    // returning at the next start.
    if (!GetSetting(AppSection, QStringLiteral("Path")).isEmpty())
        return {};
    SaveSetting(AppSection, QStringLiteral("Path"), AddBackslash(QCoreApplication::applicationDirPath()));
    return {true, QStringLiteral("The current user profile does not yet have Keldavine preferences.  "
                                 "This is OK, but note that each user's Keldavine settings are "
                                 "independent.  This user's settings will be set to their defaults.")};
}

void LoadMaxGraphPoints()
{
    // The default is text so that it takes the same route as a stored value: parsed, then clamped,
    // so a stored 250000 ends up as 100000.
    const QString text = GetSetting(AppSection, QStringLiteral("MaxGraphPoints"), QStringLiteral("50000"));
    MaxGraphPoints = ClampMaxGraphPoints(LeadingNumber(text));
}

// What a new window starts with, taken from the window the user worked in
// last.
void SaveActiveWindowGraphDefaults()
{
    // Without an active window the defaults saved earlier stay as they are.
    const int active = ActiveMainFormIndex();
    if (active == NoWindowSlot)
        return;
    const PlotState& plot = Window(active).Plot;
    // The "Sigma" key holds NoSigma unchanged, so "True" means that NoSigma was set.
    SaveSetting(GraphDefaultsSection, QStringLiteral("Sigma"), SettingFlagText(plot.NoSigma));
    SaveSetting(GraphDefaultsSection, QStringLiteral("VsTime"), SettingFlagText(plot.VsTime));
}

void SaveWindowPositions()
{
    for (int slot = 0; slot < MainWindowSlotCount; ++slot) {
        if (WindowInUse(slot))
            StoreMainWindowPosition(slot);
    }
}

} // namespace

QString SettingFlagText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

AppSettingsLoad LoadAppSettings()
{
    AppSettingsLoad result;
    result.firstRun = NoteFirstRun();
    LoadRememberedFolders();
    CalFile = GetSetting(AppSection, QStringLiteral("CalFile"));
    LoadTuroSettings(CurrentTuroSettings, TuroEnabled);
    LoadMaxGraphPoints();
    // A failure is only recorded here, so the backscattering parameters are still loaded after it.
    result.sigmaFiles = LoadSigmaParams(CurrentSigmaParams);
    LoadBbPrefs(CurrentBbPrefs);
    return result;
}

void SaveAppSettings()
{
    SaveWindowPositions();
    SaveActiveWindowGraphDefaults();
    SaveSetting(AppSection, QStringLiteral("Version"), QString::fromLatin1(ProgramVersionText));
    SaveRememberedFolders();
    SaveSetting(AppSection, QStringLiteral("CalFile"), CalFile);
    SaveTuroSettings(CurrentTuroSettings, TuroEnabled);
    SaveSigmaParams(CurrentSigmaParams);
}
