#pragma once
// The built program run as the command line runs it, without a display: what
// it said on standard error and output, and how it ended. The tests of the
// command-line conversion share it.

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

struct ProgramRun {
    int status = -1; // the exit status; -1 when it crashed or did not end
    QString errors;  // standard error
    QString output;  // standard output
};

// The program beside the test programs' folder.
inline QString ConversionProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../keldavine"));
}

// The test's environment without a display, so the program must not need one.
inline QProcessEnvironment EnvironmentWithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

// Starts the program without waiting for it.
inline void StartConversionProgram(QProcess& process, const QStringList& arguments, const QString& folder,
                                   const QProcessEnvironment& environment = EnvironmentWithoutDisplay())
{
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(ConversionProgram(), arguments);
}

// How a started program ended; one that has not ended in two minutes is
// killed and said so.
inline ProgramRun FinishConversionProgram(QProcess& process)
{
    ProgramRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.errors = QStringLiteral("the program did not end");
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return run;
}

// Runs the program in folder with the arguments; childModifier, when given,
// runs in the child before the program starts.
inline ProgramRun RunConversionProgram(const QStringList& arguments, const QString& folder,
                                       const QProcessEnvironment& environment = EnvironmentWithoutDisplay(),
                                       const std::function<void()>& childModifier = {})
{
    QProcess process;
    if (childModifier)
        process.setChildProcessModifier(childModifier);
    StartConversionProgram(process, arguments, folder, environment);
    return FinishConversionProgram(process);
}
