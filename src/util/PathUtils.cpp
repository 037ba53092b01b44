/*
 * Cuts path texts at the last "/" and the last ".", and asks the file system whether a path
 * exists. GetFolder and GetFileName split a path so that joining their results gives it back; the
 * extension helpers build on these two.
 */
#include "util/PathUtils.h"

#include <QFileInfo>

namespace {

constexpr QChar Separator = u'/';

// Wildcards would make a listing match files the caller never named.
bool IsTestablePath(const QString& path)
{
    return !path.isEmpty() && !path.contains(u'?') && !path.contains(u'*');
}

} // namespace

QString AddBackslash(const QString& path)
{
    return path.endsWith(Separator) ? path : path + Separator;
}

QString RemoveBackslash(const QString& path)
{
    return path.endsWith(Separator) ? path.chopped(1) : path;
}

QString GetFolder(const QString& path)
{
    // Without a "/" lastIndexOf gives -1, so the length is 0 and the folder is empty; GetFileName
    // then starts at 0 and takes the whole path.
    return path.left(path.lastIndexOf(Separator) + 1);
}

QString GetFileName(const QString& path)
{
    return path.mid(path.lastIndexOf(Separator) + 1);
}

QString GetBaseName(const QString& path)
{
    const QString name = GetFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name whose only dot comes first, such as ".rc", has an empty base name and the extension
    // "rc".
    return dot < 0 ? name : name.left(dot);
}

QString GetExtension(const QString& path)
{
    const QString name = GetFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString ChangeExtension(const QString& path, const QString& extension)
{
    // Pass the extension without its dot: "/a.b/run" and "dat" give "/a.b/run.dat".
    return GetFolder(path) + GetBaseName(path) + u'.' + extension;
}

QString StripExtension(const QString& path)
{
    return GetFolder(path) + GetBaseName(path);
}

QString BreakablePath(const QString& path)
{
    constexpr char16_t ZeroWidthSpace = u'\u200B';
    constexpr qsizetype FirstBreakableIndex = 5;
    QString result;
    result.reserve(path.size() + path.count(Separator));
    for (qsizetype i = 0; i < path.size(); ++i) {
        result += path[i];
        // In "/home/ab" the "/" at index 5 is the first to get a break. The result is for display,
        // as the added characters make it a different path.
        if (path[i] == Separator && i >= FirstBreakableIndex)
            result += ZeroWidthSpace;
    }
    return result;
}

int CountCommas(const QString& text)
{
    return static_cast<int>(text.count(u','));
}

int CountDots(const QString& text)
{
    return static_cast<int>(text.count(u'.'));
}

bool DirExists(const QString& path)
{
    return IsTestablePath(path) && QFileInfo(path).isDir();
}

bool FileExists(const QString& path)
{
    return IsTestablePath(path) && QFileInfo(path).isFile();
}

QString GetLongFolderName(const QString& path)
{
    return DirExists(path) ? AddBackslash(path) : QString();
}
