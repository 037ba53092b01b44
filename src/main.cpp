#include "app/CommandLine.h"
#include "app/InstanceRegistration.h"
#include "app/Startup.h"
#include "app/forms/MainFormServices.h"
#include "app/forms/ProgramStart.h"
#include "instdialogs/forms/InstrumentMessageWindow.h"
#include "util/forms/GuardedApplication.h"
#include "util/forms/QtUserServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>

namespace {

void NameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Keldavine"));
    QCoreApplication::setOrganizationName(QStringLiteral("Keldavine"));
}

QString CommandLineOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return CommandLineText(arguments).trimmed();
}

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// A conversion must not fail because the display it was given cannot be
// reached (a closed ssh session): Qt then falls back to drawing nowhere.
void AllowHeadlessFallback()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    qputenv("QT_QPA_PLATFORM",
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb;offscreen" : "wayland;xcb;offscreen");
}

// The main windows until the program ends: the last window closing, or the
// Exit command, ends it once the settings are saved.
int RunWindows()
{
    QApplication::setQuitOnLastWindowClosed(false);
    MainFormServices windows;
    InstrumentMessageWindow instrumentMessages;
    InstrumentMessageSink* consoleMessages = InstallInstrumentMessageSink(&instrumentMessages);
    InstanceRegistration instance;
    StartProgram(instance);
    const int result = QApplication::exec();
    DiscardMainWindows();
    InstallInstrumentMessageSink(consoleMessages);
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    const QString commandLine = CommandLineOf(argc, argv);
    if (IsHelpRequest(commandLine)) {
        std::fputs(qPrintable(HelpText()), stdout);
        return 0;
    }
    if (IsVersionRequest(commandLine)) {
        std::fputs(qPrintable(VersionText() + u'\n'), stdout);
        return 0;
    }
    if (!commandLine.isEmpty() && !HasDisplay()) {
        // Over ssh or in a batch job: no window system is needed or touched.
        QCoreApplication app(argc, argv);
        NameApplication();
        return RunCommandLineConversion(commandLine);
    }
    if (!commandLine.isEmpty())
        AllowHeadlessFallback();

    GuardedApplication app(argc, argv);
    NameApplication();

    // Messages and questions of every part go to the windows from here on.
    QtUserServices userServices;
    InstallUserServices(&userServices);

    const int result = commandLine.isEmpty() ? RunWindows() : RunCommandLineConversion(commandLine);
    InstallUserServices(nullptr);
    return result;
}
