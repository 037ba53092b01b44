#pragma once
// A window's tick driven by hand: fake links, a fresh context in every slot,
// and hooks that record which steps of the tick ran.

#include "app/WindowHooks.h"
#include "instrument/WindowContext.h"
#include "support/FakeSerialLink.h"

#include <QStringList>
#include <gtest/gtest.h>

class TickFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWindows();
        MainWindowHooks hooks;
        hooks.processCommandReply = [this](int slot) { Note("reply", slot); };
        hooks.updateTerminal = [this](int slot) { Note("terminal", slot); };
        hooks.updateInstrumentStatus = [this](int slot, bool) { Note("status", slot); };
        hooks.liveLines = [this](int slot) { Note("live", slot); };
        m_previousHooks = InstallMainWindowHooks(hooks);
    }
    void TearDown() override
    {
        InstallMainWindowHooks(m_previousHooks);
        ResetWindows();
    }

    static void ResetWindows()
    {
        for (int slot = 0; slot < MainWindowSlotCount; ++slot) {
            Window(slot).ResetForNewWindow();
            Window(slot).ResetPlot();
        }
    }

    // Changes one hook of those installed.
    template <typename Change> void ChangeHooks(Change change)
    {
        MainWindowHooks hooks = InstallMainWindowHooks({});
        change(hooks);
        InstallMainWindowHooks(hooks);
    }

    // A window of the slot with its port open, talking to a sensor of the type.
    FakeSerialLink& OpenWindow(int slot, DeviceType deviceType)
    {
        WindowContext& window = Window(slot);
        window.Record.Instrument.DeviceType = deviceType;
        window.Link().SetCommPort(int16_t(slot + 1));
        window.Link().SetPortOpen(true);
        return AsFake(window.Link());
    }

    void Note(const char* step, int slot)
    {
        steps << QStringLiteral("%1 %2").arg(QLatin1String(step)).arg(slot);
    }

    ScopedFakeSerialLinks links{{1, 2, 3, 4, 5, 6}};
    QStringList steps;

private:
    MainWindowHooks m_previousHooks;
};
