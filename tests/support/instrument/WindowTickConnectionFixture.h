#pragma once
// A window connecting to a simulated sensor on port 1 with its whole tick
// running, as the program's tick runs it: the loss of its port is taken and
// told, its link read, and its live lines calibrated into its calibrated
// log. What the tick told and every line the window read are kept; the
// window's own question about an earlier sensor's data is answered as the
// test says.

#include "support/instrument/ConnectionFixture.h"

#include "datafiles/LogFileSet.h"
#include "instrument/WindowContext.h"
#include "instrument/WindowView.h"
#include "instrument/connection/LostConnection.h"
#include "instrument/link/LinkTick.h"
#include "instrument/link/LiveSamples.h"
#include "support/SimulatedSensor.h"
#include "support/instrument/QuestionAnsweringView.h"

#include <QStringList>
#include <chrono>
#include <functional>

// The dialog is on the screen, so a probe that finds nothing says so.
struct ShownConnectView : RecordingConnectView {
    bool IsShown() const override { return true; }
};

class WindowTickConnectionFixture : public ConnectionFixture {
protected:
    void SetUp() override
    {
        ConnectionFixture::SetUp();
        QObject::disconnect(&tick, &QTimer::timeout, nullptr, nullptr);
        QObject::connect(&tick, &QTimer::timeout, [this] { WindowTick(); });
        view.window = &Window(Slot);
        Window(Slot).SetView(&view);
    }
    void TearDown() override
    {
        Window(Slot).SetView(nullptr);
        CloseRawLog(Record().Files);
        CloseDatLog(Record().Files);
        ConnectionFixture::TearDown();
    }

    void WindowTick()
    {
        WindowContext& window = Window(Slot);
        const auto tell = [this](const OperationResult& result) {
            if (!result.message.isEmpty())
                told << result.message;
        };
        tell(TakeLostConnection(window).loss);
        if (RunLinkTick(window, tell, {}))
            tell(TakeLiveSamples(window, window.Queue.size()).logged);
        // The terminal's copy of every line.
        while (window.TerminalQueue.size() > 0)
            linesRead << window.TerminalQueue.GetNext().Text;
    }

    // Until the window has read everything the sensor sent so far: the
    // sensor sends a line of its own last.
    bool ReadToTheEnd(SimulatedSensor& sensor)
    {
        sensor.Send("MARK\r\n");
        return PollUntil([&] { return linesRead.contains(QStringLiteral("MARK")); },
                         std::chrono::seconds(10));
    }

    // Until the window's tick has taken the loss of its port.
    bool PortLossTaken()
    {
        return PollUntil([&] { return Record().State == StateConnectionLost; }, std::chrono::seconds(10));
    }

    QuestionAnsweringView view;
    QStringList told;      // by the window's tick
    QStringList linesRead; // every line the window read
};
