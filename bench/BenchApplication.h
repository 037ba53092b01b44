#pragma once

// The one QApplication of the benchmark program, made by whichever benchmark
// needs widgets first. It lives until the process ends: Qt must not be torn
// down by static destructors after main has returned.

#include <QApplication>

inline QApplication& BenchApplication()
{
    static int argc = 1;
    static char name[] = "keldavine_bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}
