#include "support/PrivateUserFolders.h"

#include <QDir>
#include <QFile>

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

} // namespace

PrivateUserFolders::PrivateUserFolders() : m_root(QDir::tempPath() + QStringLiteral("/keldavine-test-XXXXXX"))
{
    if (!m_root.isValid())
        return;
    const QDir root(m_root.path());
    for (const UserFolder& folder : Folders) {
        if (!root.mkpath(QLatin1String(folder.name)))
            return;
        qputenv(folder.variable, QFile::encodeName(root.filePath(QLatin1String(folder.name))));
    }
    m_valid = true;
}
