#include "app/AppSettings.h"

#include "app/AppGlobals.h"
#include "optics/ProcessingParams.h"
#include "optics/ProcessingSettings.h"
#include "util/PathUtils.h"
#include "util/SettingsStore.h"
#include "util/UserServices.h"

#include <QCoreApplication>

namespace {

const QString AppSection = QStringLiteral("App");

void NoteFirstRun()
{
    if (!GetSetting(AppSection, QStringLiteral("Path")).isEmpty())
        return;
    ShowErrorMessage(QStringLiteral("The current user profile does not yet have Keldavine preferences.  "
                                    "This is OK, but note that each user's Keldavine settings are "
                                    "independent.  This user's settings will be set to their defaults."));
    SaveSetting(AppSection, QStringLiteral("Path"), AddBackslash(QCoreApplication::applicationDirPath()));
}

} // namespace

bool LoadAppSettings()
{
    NoteFirstRun();
    LoadTuroSettings(CurrentTuroSettings, TuroEnabled);
    const bool sigmaFilesMissing = LoadSigmaParams(CurrentSigmaParams);
    LoadBbPrefs(CurrentBbPrefs);
    return sigmaFilesMissing;
}

void SaveAppSettings()
{
    SaveTuroSettings(CurrentTuroSettings, TuroEnabled);
    SaveSigmaParams(CurrentSigmaParams);
}
