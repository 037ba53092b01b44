/*
 * Holds the process's one set of hooks in a function-local static, made on first use whatever the
 * start-up order.
 */
#include "filecommands/FileCommandHooks.h"

namespace {

FileCommandHooks& Installed()
{
    static FileCommandHooks hooks;
    return hooks;
}

} // namespace

FileCommandHooks InstallFileCommandHooks(FileCommandHooks hooks)
{
    return std::exchange(Installed(), std::move(hooks));
}

const FileCommandHooks& InstalledFileCommandHooks()
{
    return Installed();
}
