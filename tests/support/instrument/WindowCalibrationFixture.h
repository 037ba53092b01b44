#pragma once
// A window (slot 2) with a calibration of its own, a recording view, a
// scripted user and a temporary folder as the save folder: the tests of a
// window's calibration files, those that load and write them and those that
// ask the user about them.

#include "support/instrument/RecordingWindowView.h"

#include "calibration/CalFile.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowContext.h"
#include "instrument/WindowRegistry.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "util/PathUtils.h"
#include "util/RememberedFolders.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class WindowCalibrationFixture : public ::testing::Test {
protected:
    static constexpr int Slot = 2;

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Window(Slot).ResetForNewWindow();
        EnsureCalibration(InstInfo(Slot));
        CalFile = QStringLiteral("previous.cal");
        SavePath = m_dir.path() + u'/';
    }
    void TearDown() override
    {
        EnsureCalibration(InstInfo(Slot)).Clear();
        Window(Slot).ResetForNewWindow();
        CalFile.clear();
        SavePath.clear();
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString Copy(const QString& fixture, const QString& name) const
    {
        QFile::copy(TestDataPath(fixture), Path(name));
        return Path(name);
    }
    CalibrationDataClass& Calibration() { return EnsureCalibration(InstInfo(Slot)); }

    // The window holds the Nerio-2 calibration, loaded and typed.
    void LoadNerio()
    {
        ASSERT_TRUE(LoadCalFileForWindow(Copy("cal/nerio2.cal", "nerio2.cal"), Window(Slot), true));
        hooks.calls.clear();
        user.ClearRecords();
    }

    QTemporaryDir m_dir;
    FakeUserServices user;
    RecordingWindowView hooks{Slot};
};
