#include "util/SameFile.h"

#include <QFile>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

fs::path NativePath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

// The absolute path, its existing part with every link followed and the rest
// without "." and "..".
fs::path ResolvedPath(const fs::path& path)
{
    std::error_code error;
    // Made absolute first: a relative path none of whose folders exists
    // would stay relative.
    const fs::path absolute = fs::absolute(path, error);
    const fs::path resolved = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

bool Exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

} // namespace

bool IsSameFile(const QString& first, const QString& second)
{
    if (first.isEmpty() || second.isEmpty())
        return false;
    const fs::path a = NativePath(first);
    const fs::path b = NativePath(second);
    // Hard links share no name, only the file.
    if (Exists(a) && Exists(b)) {
        std::error_code error;
        return fs::equivalent(a, b, error);
    }
    return ResolvedPath(a) == ResolvedPath(b);
}
