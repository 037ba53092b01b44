#pragma once
// A window slot with a clean record, a view that records the file controls
// the window is asked to show, and the person in front of the screen. Temporary logs get names of this
// test process's own, so parallel test runs never share them.

#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "util/ProgramFolders.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <utility>
#include <vector>

// Records what the log files ask the window to show.
class FileControlsView : public WindowView {
public:
    void ShowFileControls(bool logsOpen, bool sigmaLocked) override
    {
        fileControls.emplace_back(logsOpen, sigmaLocked);
    }

    std::vector<std::pair<bool, bool>> fileControls;
};

class LogFilesFixture : public ::testing::Test {
protected:
    static constexpr int Slot = 0;

    void SetUp() override
    {
        ClearAllSettings();
        Window(Slot).ResetForNewWindow();
        Record().Calibration = std::make_shared<CalibrationDataClass>();
        m_instance = std::exchange(InstanceNumber, 7000 + int(QCoreApplication::applicationPid() % 1000));
        Window(Slot).SetView(&view);
    }

    void TearDown() override
    {
        Window(Slot).SetView(nullptr);
        Window(Slot).ResetForNewWindow();
        InstanceNumber = m_instance;
    }

    static InstrumentRecord& Record() { return Window(Slot).Record; }
    static LogFileSet& Files() { return Record().Files; }

    QTemporaryDir folder;
    FakeUserServices user;
    FileControlsView view;

private:
    int m_instance = 1;
};
