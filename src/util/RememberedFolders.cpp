#include "util/RememberedFolders.h"

#include "util/PathUtils.h"
#include "util/SettingsStore.h"

#include <QDir>

QString SavePath;
QString OpenPath;
QString OpenCalPath;

void LoadRememberedFolders()
{
    // Before the user chose any folder the dialogs start in the home folder,
    // where the user's data are, rather than at the file system's root.
    SavePath = AddBackslash(GetSetting(AppSection, QStringLiteral("SavePath"), QDir::homePath()));
    OpenPath = AddBackslash(GetSetting(AppSection, QStringLiteral("OpenPath"), SavePath));
    OpenCalPath = AddBackslash(GetSetting(AppSection, QStringLiteral("OpenCalPath"), OpenPath));
}

void SaveRememberedFolders()
{
    SaveSetting(AppSection, QStringLiteral("SavePath"), RemoveBackslash(SavePath));
    SaveSetting(AppSection, QStringLiteral("OpenPath"), RemoveBackslash(OpenPath));
    SaveSetting(AppSection, QStringLiteral("OpenCalPath"), RemoveBackslash(OpenCalPath));
}
