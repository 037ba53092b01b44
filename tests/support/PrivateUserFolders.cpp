#include "support/PrivateUserFolders.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace {

struct UserFolder {
    const char* variable;
    const char* name;
};

constexpr UserFolder Folders[] = {
    {"XDG_CONFIG_HOME", "config"},
    {"XDG_CACHE_HOME", "cache"},
    {"HOME", "home"},
    {"TMPDIR", "tmp"},
};

// Why the folder the environment names cannot hold the private folders.
QString UnusableTempFolder(const QString& named)
{
    struct stat status {};
    if (::stat(QFile::encodeName(named).constData(), &status) != 0)
        return qt_error_string(errno);
    return QStringLiteral("its path cannot be resolved");
}

} // namespace

PrivateUserFolders::PrivateUserFolders()
{
    m_problem = MakeRoot();
    if (!m_problem.isEmpty())
        return;
    const QDir root(m_root->path());
    for (const UserFolder& folder : Folders) {
        const QString path = root.filePath(QLatin1String(folder.name));
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0) {
            m_problem = QStringLiteral("its private folder %1 (%2) could not be made: %3")
                            .arg(path, QLatin1String(folder.variable), qt_error_string(errno));
            return;
        }
        qputenv(folder.variable, QFile::encodeName(path));
    }
}

// "" once the root of the private folders is made in the temporary folder.
QString PrivateUserFolders::MakeRoot()
{
    // Qt's temporary folder is "" when the one TMPDIR names is no folder; a
    // root made from that would land in "/".
    const QString temp = QDir::tempPath();
    if (temp.isEmpty()) {
        const QString named = qEnvironmentVariable("TMPDIR");
        return QStringLiteral("the temporary folder %1 that TMPDIR names cannot hold its private folders: %2")
            .arg(named, UnusableTempFolder(named));
    }
    m_root.emplace(temp + QStringLiteral("/keldavine-test-XXXXXX"));
    if (!m_root->isValid())
        return QStringLiteral("its private folders could not be made in the temporary folder %1: %2")
            .arg(temp, m_root->errorString());
    return QString();
}
