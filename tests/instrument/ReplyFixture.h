#pragma once
// A window in a slot of its own whose reply the tests write, as the input side
// stores it while the command is pending, and hand to the reply dispatcher as
// the window's tick does. The window starts and ends afresh.

#include "instrument/WindowContext.h"
#include "instrument/commands/ReplyDispatcher.h"
#include "support/instrument/SensorWindows.h"

#include <QStringList>
#include <gtest/gtest.h>

template <int SlotNumber> class ReplyFixture : public ::testing::Test {
protected:
    static constexpr int Slot = SlotNumber;

    void SetUp() override { ResetWindow(Slot); }
    void TearDown() override { ResetWindow(Slot); }

    static InstrumentRecord& record() { return InstInfo(Slot); }

    static void Dispatch(const QString& pending, const QStringList& lines)
    {
        record().PendingCommand = pending;
        StoreReply(Slot, lines);
        ProcessCommandReply(Window(Slot));
    }
};
