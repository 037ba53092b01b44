/*
 * Keeps one replaceable ending function in a function-local static; EndProgram tests it on each
 * call, so a newly installed function counts from the next call.
 */
#include "app/ProgramEnd.h"

#include <QCoreApplication>

namespace {

std::function<void()>& Installed()
{
    static std::function<void()> end;
    return end;
}

} // namespace

void EndProgram()
{
    if (Installed())
        Installed()();
    else
        QCoreApplication::exit(0);
}

std::function<void()> InstallProgramEnd(std::function<void()> end)
{
    std::function<void()> previous = std::move(Installed());
    Installed() = std::move(end);
    return previous;
}
