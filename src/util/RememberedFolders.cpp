#include "util/RememberedFolders.h"

#include "util/PathUtils.h"
#include "util/SettingsStore.h"

QString SavePath;
QString OpenPath;
QString OpenCalPath;

namespace {

const QString AppSection = QStringLiteral("App");

} // namespace

void LoadRememberedFolders()
{
    SavePath = AddBackslash(GetSetting(AppSection, QStringLiteral("SavePath"), QStringLiteral("/")));
    OpenPath = AddBackslash(GetSetting(AppSection, QStringLiteral("OpenPath"), SavePath));
    OpenCalPath = AddBackslash(GetSetting(AppSection, QStringLiteral("OpenCalPath"), OpenPath));
}

void SaveRememberedFolders()
{
    SaveSetting(AppSection, QStringLiteral("SavePath"), RemoveBackslash(SavePath));
    SaveSetting(AppSection, QStringLiteral("OpenPath"), RemoveBackslash(OpenPath));
    SaveSetting(AppSection, QStringLiteral("OpenCalPath"), RemoveBackslash(OpenCalPath));
}
