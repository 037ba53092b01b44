#pragma once
// A main window's input side on an in-memory link: the test says what the
// sensor sends and runs the window's ticks itself. Sensor messages go to a
// fake message window, beeps to a fake user.

#include "instrument/WindowContext.h"
#include "instrument/link/InstrumentMessages.h"
#include "instrument/link/SerialInput.h"
#include "support/FakeSerialLink.h"
#include "support/FakeUserServices.h"

#include <QStringList>
#include <gtest/gtest.h>

class FakeMessageSink final : public InstrumentMessageSink {
public:
    FakeMessageSink() : m_previous(InstallInstrumentMessageSink(this)) {}
    ~FakeMessageSink() override { InstallInstrumentMessageSink(m_previous); }
    FakeMessageSink(const FakeMessageSink&) = delete;
    FakeMessageSink& operator=(const FakeMessageSink&) = delete;

    bool MessageWindowShowing() const override { return showing; }
    bool TerminalInFront(WindowContext& window) const override { return terminalInFrontOf == window.Slot(); }
    void ShowInstrumentMessage(const QString& message) override
    {
        shown << message;
        showing = true;
    }

    QStringList shown;
    bool showing = false;
    int terminalInFrontOf = -1;

private:
    InstrumentMessageSink* m_previous;
};

class SerialInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.ResetForNewWindow();
        window.Record.Instrument.Serial = "AV190342";
        window.Link().SetCommPort(1);
        window.Link().SetPortOpen(true);
        // The window's own sensor is on the port (PortOwner.h).
        window.OnPort.SensorBecameOwn(window.Record.Instrument);
    }
    void TearDown() override { window.ResetForNewWindow(); }

    FakeSerialLink& Sensor() { return AsFake(window.Link()); }

    // One tick of the window with what arrived since the last one; the
    // messages the ticks returned for the user are kept in told.
    void Tick(const QByteArray& arriving = {})
    {
        Sensor().Receive(arriving);
        if (const OperationResult logged = ProcessSerialInput(window); !logged.message.isEmpty())
            told << logged.message;
    }
    // The bytes in pieces of the given size, one tick each.
    void TickInPieces(const QByteArray& bytes, qsizetype pieceSize)
    {
        for (qsizetype at = 0; at < bytes.size(); at += pieceSize)
            Tick(bytes.mid(at, pieceSize));
    }

    static QStringList Drain(DataLineQueue& queue)
    {
        QStringList lines;
        while (queue.size() > 0)
            lines << queue.GetNext().Text;
        return lines;
    }
    static QStringList Drain(RingQueue<TerminalLine>& queue)
    {
        QStringList lines;
        while (queue.size() > 0)
            lines << queue.GetNext().Text;
        return lines;
    }
    QStringList TerminalLines() { return Drain(window.TerminalQueue); }
    QStringList QueuedLines() { return Drain(window.Queue); }

    ScopedFakeSerialLinks links;
    FakeUserServices user;
    QStringList told;
    FakeMessageSink messages;
    WindowContext& window = Window(2);
};
