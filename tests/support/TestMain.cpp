// Test entry point: gives the run settings, temporary, cache and home folders
// of its own and creates the application object that Qt widgets and QSettings
// need. When CMake only lists the tests neither is made.

#include "support/PrivateUserFolders.h"
#include "util/forms/GuardedApplication.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            listing = true;
    }
    ::testing::InitGoogleMock(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();

    // A program that cannot have its own folders does not run, and says why.
    const PrivateUserFolders userFolders;
    if (!userFolders.IsValid()) {
        std::fprintf(stderr, "%s cannot start: %s\n", argv[0], qPrintable(userFolders.Problem()));
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The program's own application object, so that the tests meet what a
    // failing handler meets in the program.
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Keldavine"));
    QApplication::setOrganizationName(QStringLiteral("Keldavine"));
    const int result = RUN_ALL_TESTS();
    // A window closed by the last tests (a spectrum window deletes itself on
    // close) is deleted on the event loop's next turn, which a test run never
    // gives it: without this it outlives the application and reads as a leak,
    // or not, depending on whether a later wait happened to turn the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
