#pragma once
// An in-memory serial link that a test scripts byte by byte and steps without
// waiting: it says what the sensor sends (Receive), records what the program
// wrote (Written), the settings that reached the device and the break, and
// fails on request (an open refused with a chosen error, a device that
// vanishes). Nothing happens in the background, so a test runs the program's
// ticks itself, in order, as fast as it likes.
//
// Links share a set of ports: which port numbers have a device, which are
// held by another program, and which the links hold open, so a second open of
// one port fails with 8005 as on the real link.
//
// A window's link comes from the link factory; ScopedFakeSerialLinks makes
// every link made meanwhile a fake one:
//
//     ScopedFakeSerialLinks links;               // ports 1 to 4 have a device
//     WindowContext& window = Window(2);
//     window.ResetForNewWindow();                // a new window: a new link
//     window.Link().SetCommPort(1);
//     window.Link().SetPortOpen(true);
//     FakeSerialLink& sensor = AsFake(window.Link());
//     sensor.Receive("*C00A1...\r");             // the next Input() returns it
//     ...                                        // run the window's tick
//     EXPECT_EQ(sensor.TakeWritten(), "STOP\r");

#include "util/SerialLink.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

struct FakeSerialPortSet {
    QMap<int, QString> devices; // port number -> device path
    QSet<int> inUseElsewhere;   // opening gives 8005
    QSet<int> open;             // held open by a fake link
    int linksMade = 0;          // by the factory of ScopedFakeSerialLinks

    // A set whose given ports have a device each ("/dev/fake1", ...).
    static std::shared_ptr<FakeSerialPortSet> WithPorts(const QList<int>& ports);
};

class FakeSerialLink final : public SerialLink {
public:
    // Without a set, the link has a set of its own with ports 1 to 4.
    explicit FakeSerialLink(std::shared_ptr<FakeSerialPortSet> ports = nullptr);
    ~FakeSerialLink() override;
    FakeSerialLink(const FakeSerialLink&) = delete;
    FakeSerialLink& operator=(const FakeSerialLink&) = delete;

    int16_t CommPort() const override { return m_commPort; }
    void SetCommPort(int16_t port) override;
    QString Settings() const override { return m_settings; }
    void SetSettings(const QString& settings) override;
    bool PortOpen() const override { return m_open; }
    void SetPortOpen(bool open) override;
    bool DeviceLost() const override { return m_lost; }
    QString Input() override;
    int InBufferCount() override;
    void ClearInput() override;
    void Output(const QString& text) override;
    int OutBufferCount() override;
    bool Break() const override { return m_break; }
    void SetBreak(bool on) override;
    QString DevicePath() const override { return m_devicePath; }

    // The sensor's side. Bytes that arrive while the port is closed are lost,
    // as on a real line.
    void Receive(const QByteArray& bytes);
    // Called with the bytes of each write once they reach the device; it may
    // Receive the sensor's answer.
    void OnOutput(std::function<void(const QByteArray&)> answer);
    // Called as the program reads, before it gets the bytes: it may Vanish
    // the device, as the real link finds a hang-up while it polls.
    void OnInput(std::function<void()> reading);
    // While held, written text waits in the output buffer (OutBufferCount)
    // and reaches the device when released.
    void HoldOutput(bool hold);
    // The device goes away (a pulled adapter): the port reads closed and
    // DeviceLost, input received before stays readable until the program
    // closes or opens the port, and the port has no device until
    // SetPortPresent brings it back.
    void Vanish();
    // The next open fails with this error, whatever the port.
    void FailNextOpen(int number, const QString& description = QStringLiteral("Refused by the test"));
    // Switching the break on fails with this error until cleared (0).
    void RefuseBreak(int number, const QString& description = QStringLiteral("Refused by the test"));

    // What the program did.
    QByteArray Written() const { return m_written; }
    QByteArray TakeWritten();
    // Every settings text that reached the device: at each open and at each
    // change while open.
    QStringList AppliedSettings() const { return m_applied; }
    QList<bool> BreakChanges() const { return m_breakChanges; }
    int Opens() const { return m_opens; }

private:
    void RequireOpen(const char* operation) const;
    void Close();
    void Deliver(const QByteArray& bytes);

    std::shared_ptr<FakeSerialPortSet> m_ports;
    int16_t m_commPort = 1;
    QString m_settings = QStringLiteral("9600,N,8,1");
    bool m_open = false;
    bool m_lost = false;
    bool m_break = false;
    QString m_devicePath;
    QByteArray m_input;
    QByteArray m_heldOutput;
    bool m_holdOutput = false;
    std::function<void(const QByteArray&)> m_answer;
    std::function<void()> m_reading;
    int m_failNumber = 0;
    QString m_failDescription;
    int m_breakFailNumber = 0;
    QString m_breakFailDescription;

    QByteArray m_written;
    QStringList m_applied;
    QList<bool> m_breakChanges;
    int m_opens = 0;
};

// The fake behind a link; fails the test (and throws) when it is not one.
FakeSerialLink& AsFake(SerialLink& link);

// While it lives, every link made through the link factory is a fake link on
// one shared set of ports; then the factory made before comes back.
// It also points the port table (KELDAVINE_PORTS) at the fake devices, so
// port names read "Com 1 (/dev/fake1)" whatever devices the machine has.
class ScopedFakeSerialLinks {
public:
    explicit ScopedFakeSerialLinks(const QList<int>& ports = {1, 2, 3, 4});
    ~ScopedFakeSerialLinks();
    ScopedFakeSerialLinks(const ScopedFakeSerialLinks&) = delete;
    ScopedFakeSerialLinks& operator=(const ScopedFakeSerialLinks&) = delete;

    void SetPortPresent(int port, bool present);
    void SetPortInUseElsewhere(int port, bool inUse);
    // Whether a fake link holds the port open.
    bool IsPortOpen(int port) const { return m_ports->open.contains(port); }
    int LinksMade() const { return m_ports->linksMade; }
    const std::shared_ptr<FakeSerialPortSet>& Ports() const { return m_ports; }

private:
    void PublishPortTable() const;

    std::shared_ptr<FakeSerialPortSet> m_ports;
    SerialLinkFactory m_previous;
    bool m_hadPortTable = false;
    QByteArray m_previousPortTable;
};
