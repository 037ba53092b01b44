#pragma once
// A window slot with a clean record, the file-command hooks a test needs,
// and the person in front of the screen. Temporary logs get names of this
// test process's own, so parallel test runs never share them.

#include "calibration/CalibrationDataClass.h"
#include "filecommands/FileCommandHooks.h"
#include "instrument/WindowContext.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

class LogFilesFixture : public ::testing::Test {
protected:
    static constexpr int Slot = 0;

    void SetUp() override
    {
        ClearAllSettings();
        Window(Slot).ResetForNewWindow();
        Record().Calibration = std::make_shared<CalibrationDataClass>();
        FileCommandHooks hooks;
        hooks.instanceNumber = [] { return 7000 + int(QCoreApplication::applicationPid() % 1000); };
        m_previous = InstallFileCommandHooks(std::move(hooks));
    }

    void TearDown() override
    {
        Window(Slot).ResetForNewWindow();
        InstallFileCommandHooks(std::move(m_previous));
    }

    static InstrumentRecord& Record() { return Window(Slot).Record; }
    static LogFileSet& Files() { return Record().Files; }

    // Adds hooks to the installed ones.
    template <typename Change> static void ChangeHooks(Change change)
    {
        FileCommandHooks hooks = InstalledFileCommandHooks();
        change(hooks);
        InstallFileCommandHooks(std::move(hooks));
    }

    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir folder;
    FakeUserServices user;

private:
    FileCommandHooks m_previous;
};
