#include "util/ProgramFolders.h"

#include "util/PathUtils.h"
#include "util/SettingsStore.h"
#include "util/UserServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <unistd.h>

namespace {

constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions GroupOrOther = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// A folder another user could not have planted or read: a real folder (not a
// link to elsewhere) owned by this user and closed to everyone else.
bool IsPrivateFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(RemoveBackslash(path));
    return info.exists() && !info.isSymLink() && info.isDir() && info.ownerId() == ::getuid() &&
           !(info.permissions() & GroupOrOther);
}

bool MakePrivateFolder(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        QDir().mkpath(info.absolutePath());
        QDir().mkdir(path, OwnerOnly);
    } else if (!info.isSymLink() && info.isDir() && info.ownerId() == ::getuid()) {
        QFile::setPermissions(path, OwnerOnly); // an older folder of ours left open
    }
    return IsPrivateFolder(path);
}

// A per-user folder in the system temporary folder (TMPDIR when it names a
// folder, else /tmp) first; the user's cache folder when that one is taken by
// someone else.
QStringList TempFolderCandidates()
{
    QStringList candidates;
    const QString tmpDir = qEnvironmentVariable("TMPDIR");
    const QString base = DirExists(tmpDir) ? tmpDir : QStringLiteral("/tmp");
    if (DirExists(base))
        candidates << AddBackslash(base) + QStringLiteral("Keldavine-") + QString::number(::getuid());
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty())
        candidates << AddBackslash(cache) + QStringLiteral("Keldavine/tmp");
    return candidates;
}

// The folder kept for this run, and why no instance files are written.
QString RunTempFolder;
QString InstanceFilesRefused;

} // namespace

QString GetAppPath()
{
    const QString stored = GetLongFolderName(GetSetting(AppSection, QStringLiteral("Path")));
    if (!stored.isEmpty())
        return stored;
    return AddBackslash(QCoreApplication::applicationDirPath());
}

QString GetHelpFilesPath()
{
    return GetAppPath() + QStringLiteral("Help Files/");
}

OperationResult ShowHelpFile(const QString& name)
{
    const QString fullPath = GetHelpFilesPath() + name;
    if (FileExists(fullPath)) {
        if (ShellOpen(fullPath))
            return {};
        // A desktop with no viewer for the document would otherwise leave
        // the user clicking at a menu item that does nothing.
        return OperationResult::Failed(QStringLiteral("Sorry, I can't open the file \"") +
                                       GetFileName(fullPath) +
                                       QStringLiteral("\": no program to show it was found on this computer. "
                                                      "You can open it yourself from ") +
                                       fullPath);
    }
    return OperationResult::Failed(QStringLiteral("Sorry, I can't find the file \"") + GetFileName(fullPath) +
                                   QStringLiteral("\" in the folder ") + GetHelpFilesPath());
}

QString GetTempFolder()
{
    if (!RunTempFolder.isEmpty())
        return RunTempFolder;
    const QString key = QStringLiteral("TempPath");
    const QString stored = GetSetting(AppSection, key);
    if (IsPrivateFolder(stored))
        return AddBackslash(stored);
    for (const QString& candidate : TempFolderCandidates()) {
        if (MakePrivateFolder(candidate)) {
            SaveSetting(AppSection, key, AddBackslash(candidate));
            return AddBackslash(candidate);
        }
    }
    return AddBackslash(QDir::currentPath());
}

QStringList OtherTempFolders(const QString& besides)
{
    QStringList folders;
    for (const QString& candidate : TempFolderCandidates()) {
        const QString folder = AddBackslash(candidate);
        if (folder != AddBackslash(besides) && MakePrivateFolder(candidate))
            folders << folder;
    }
    return folders;
}

void KeepTempFolderForThisRun(const QString& folder)
{
    RunTempFolder = folder.isEmpty() ? QString() : AddBackslash(folder);
}

int InstanceNumber = 1;

QString GetUntitledFileStem(int instanceNumber)
{
    return UntitledFileStem(GetTempFolder(), instanceNumber);
}

QString UntitledFileStem(const QString& folder, int instanceNumber)
{
    return folder + QStringLiteral("untitled") + QString::number(instanceNumber);
}

QString InstanceFilesRefusal()
{
    return InstanceFilesRefused;
}

void SetInstanceFilesRefusal(const QString& reason)
{
    InstanceFilesRefused = reason;
}
