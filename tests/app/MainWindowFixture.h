#pragma once
// Main windows as the program makes them, offscreen: the main forms' services,
// a scripted user, fake serial links, settings of their own (not a first
// run), and the program's end recorded instead of ending the test.

#include "app/AppGlobals.h"
#include "app/ProgramEnd.h"
#include "app/forms/MainForm.h"
#include "app/forms/MainFormServices.h"
#include "calibration/CalFile.h"
#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowServices.h"
#include "mainwindows/MainWindowSlots.h"
#include "support/FakeSerialLink.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "support/instrument/SensorWindows.h"
#include "util/SettingsStore.h"

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearAllSettings();
        // A new window recalls the last calibration file: no test's file
        // reaches the next test's windows.
        CalFile.clear();
        SaveSetting("App", "Path", QCoreApplication::applicationDirPath() + "/");
        SaveSetting("App", "TempPath", temp.path() + "/");
        m_previousEnd = InstallProgramEnd([this] { ++programEnds; });
        services = std::make_unique<MainFormServices>();
    }
    void TearDown() override
    {
        DiscardMainWindows();
        // A window the test closed deletes itself on the event loop's next
        // turn: it goes now, so it never lives on into the next test, where
        // a new window may already hold its window object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* left : QApplication::topLevelWidgets()) {
            if (left->inherits("MainForm") || left->inherits("SpectrumGraphForm") ||
                left->inherits("TermulatorForm"))
                ADD_FAILURE() << "a " << left->metaObject()->className() << " outlived the test";
        }
        services.reset();
        InstallProgramEnd(m_previousEnd);
        for (int slot = 0; slot < MainWindowSlotCount; ++slot)
            ResetWindow(slot);
        CurrentWindowIndex = 0;
        CalFile.clear();
    }

    // A new main window, shown; its slot.
    int OpenWindow()
    {
        const int slot = AllocateWindow();
        if (slot != NoWindowSlot)
            ShowMainWindow(slot);
        QApplication::processEvents();
        return slot;
    }

    static MainForm& Form(int slot)
    {
        MainForm* form = MainFormOf(slot);
        if (!form)
            throw std::runtime_error("no window in the slot");
        return *form;
    }

    static void Choose(int slot, const char* item)
    {
        QAction* action = Form(slot).MenuItem(QString::fromLatin1(item));
        ASSERT_TRUE(action) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
        QApplication::processEvents();
    }

    // The window's port 1 holds a stopped Lumivane-6 LV6-0042 that said who
    // it is.
    static void ConnectLumivaneOnPortOne(WindowContext& window)
    {
        window.Link().SetCommPort(1);
        window.Link().SetPortOpen(true);
        window.Record.Instrument.DeviceType = DeviceLumivane6;
        window.Record.Instrument.Serial = QStringLiteral("LV6-0042");
        window.OnPort.SensorBecameOwn(window.Record.Instrument);
        window.Record.State = StateStopped;
    }

    QTemporaryDir temp;
    ScopedFakeSerialLinks links{{1, 2, 3, 4, 5, 6}};
    FakeUserServices user;
    std::unique_ptr<MainFormServices> services;
    int programEnds = 0;

private:
    std::function<void()> m_previousEnd;
};
