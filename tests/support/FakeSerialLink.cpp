/*
 * Simulates a serial port in memory. The program writes through Output, which passes the bytes on
 * to Deliver or keeps them while output is held, and Deliver records them and runs the scripted
 * answer. That answer can call Receive, which fills the buffer the next Input empties. Links of
 * one FakeSerialPortSet see each other's open ports through it, so each open must be matched by
 * Close. ScopedFakeSerialLinks puts such links behind the link factory and restores the earlier
 * factory and port table when it ends.
 */
#include "support/FakeSerialLink.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>

std::shared_ptr<FakeSerialPortSet> FakeSerialPortSet::WithPorts(const QList<int>& ports)
{
    auto set = std::make_shared<FakeSerialPortSet>();
    for (int port : ports)
        set->devices.insert(port, QStringLiteral("/dev/fake%1").arg(port));
    return set;
}

FakeSerialLink::FakeSerialLink(std::shared_ptr<FakeSerialPortSet> ports)
    : m_ports(ports ? std::move(ports) : FakeSerialPortSet::WithPorts({1, 2, 3, 4}))
{
}

FakeSerialLink::~FakeSerialLink()
{
    // Gives the port number back to the shared set, which can outlive this link; otherwise a later
    // link could not open that port.
    Close();
}

void FakeSerialLink::SetCommPort(int16_t port)
{
    if (m_open)
        throw SerialPortError(SerialErrorPortOpen,
                              QStringLiteral("Operation not valid while the port is opened"));
    m_commPort = port;
}

void FakeSerialLink::SetSettings(const QString& settings)
{
    // Parsed only for its check: it comes before the assignment, so if it throws, the old settings
    // stay and nothing is added to m_applied.
    ParseSerialSettings(settings);
    m_settings = settings;
    if (m_open)
        m_applied << settings;
}

void FakeSerialLink::SetPortOpen(bool open)
{
    // Input kept by Vanish ends here, on closing as well as on opening. Close cannot do it,
    // because it returns early once the port is already closed.
    if (std::exchange(m_lost, false))
        m_input.clear();
    if (!open) {
        Close();
        return;
    }
    if (m_open)
        throw SerialPortError(SerialErrorPortAlreadyOpen, QStringLiteral("Port already open"));
    // The refusal serves one open: the error is copied and the number reset before the throw. It
    // comes before the port checks, so it also hits a port without a device, but an open on a link
    // already open throws earlier and leaves it waiting.
    if (m_failNumber != 0) {
        const SerialPortError failure(m_failNumber, m_failDescription);
        m_failNumber = 0;
        throw failure;
    }
    if (!m_ports->devices.contains(m_commPort))
        throw SerialPortError(SerialErrorInvalidPort, QStringLiteral("Invalid port number"));
    // The shared set also holds ports opened by other links, so two links on port 1 collide here
    // even though each has its own m_open.
    if (m_ports->inUseElsewhere.contains(m_commPort) || m_ports->open.contains(m_commPort))
        throw SerialPortError(SerialErrorPortAlreadyOpen, QStringLiteral("Port already open"));
    m_open = true;
    m_break = false;
    m_devicePath = m_ports->devices.value(m_commPort);
    m_ports->open.insert(m_commPort);
    m_applied << m_settings;
    ++m_opens;
}

void FakeSerialLink::Close()
{
    if (!m_open)
        return;
    m_ports->open.remove(m_commPort);
    m_open = false;
    m_break = false;
    m_devicePath.clear();
    // Closing discards unread input and held output; the held bytes never reach m_written or the
    // answer callback.
    m_input.clear();
    m_heldOutput.clear();
}

QString FakeSerialLink::Input()
{
    // Runs before the buffer is taken, so bytes it passes to Receive are part of this same read,
    // and after a Vanish here the input that had arrived is still returned.
    if (m_reading)
        m_reading();
    return QString::fromLatin1(std::exchange(m_input, QByteArray()));
}

int FakeSerialLink::InBufferCount()
{
    return static_cast<int>(m_input.size());
}

void FakeSerialLink::ClearInput()
{
    m_input.clear();
}

void FakeSerialLink::RequireOpen(const char* operation) const
{
    if (!m_open)
        throw SerialPortError(
            SerialErrorPortNotOpen,
            QStringLiteral("Operation valid only when the port is open (%1)").arg(QLatin1String(operation)));
}

void FakeSerialLink::Output(const QString& text)
{
    // Checked before the empty text, so even writing nothing throws on a closed port.
    RequireOpen("Output");
    if (text.isEmpty())
        return;
    const QByteArray bytes = text.toLatin1();
    if (m_holdOutput)
        m_heldOutput += bytes;
    else
        Deliver(bytes);
}

void FakeSerialLink::Deliver(const QByteArray& bytes)
{
    // Recorded before the answer runs, so the callback already finds these bytes in Written.
    m_written += bytes;
    if (m_answer)
        m_answer(bytes);
}

int FakeSerialLink::OutBufferCount()
{
    return static_cast<int>(m_heldOutput.size());
}

void FakeSerialLink::SetBreak(bool on)
{
    RequireOpen("Break");
    // Only switching on is refused; switching off still works. A refused change leaves m_break and
    // m_breakChanges as they were.
    if (on && m_breakFailNumber != 0)
        throw SerialPortError(m_breakFailNumber, m_breakFailDescription);
    m_break = on;
    m_breakChanges << on;
}

void FakeSerialLink::Receive(const QByteArray& bytes)
{
    if (m_open)
        m_input += bytes;
}

void FakeSerialLink::OnInput(std::function<void()> reading)
{
    m_reading = std::move(reading);
}

void FakeSerialLink::OnOutput(std::function<void(const QByteArray&)> answer)
{
    m_answer = std::move(answer);
}

void FakeSerialLink::HoldOutput(bool hold)
{
    // The flag changes and the buffer is emptied before Deliver, so an answer that writes again
    // goes straight out. Writes held separately arrive as one block: "A" then "B" gives a single
    // callback with "AB".
    m_holdOutput = hold;
    if (!hold && !m_heldOutput.isEmpty())
        Deliver(std::exchange(m_heldOutput, QByteArray()));
}

void FakeSerialLink::Vanish()
{
    if (!m_open)
        return;
    m_ports->devices.remove(m_commPort);
    // Set aside because Close clears m_input.
    QByteArray received = std::exchange(m_input, QByteArray());
    Close();
    // What arrived before the device went is still read, as on the real link.
    m_input = std::move(received);
    m_lost = true;
}

void FakeSerialLink::RefuseBreak(int number, const QString& description)
{
    m_breakFailNumber = number;
    m_breakFailDescription = description;
}

void FakeSerialLink::FailNextOpen(int number, const QString& description)
{
    m_failNumber = number;
    m_failDescription = description;
}

QByteArray FakeSerialLink::TakeWritten()
{
    return std::exchange(m_written, QByteArray());
}

FakeSerialLink& AsFake(SerialLink& link)
{
    auto* fake = dynamic_cast<FakeSerialLink*>(&link);
    if (!fake) {
        // ADD_FAILURE marks the test failed but does not stop it; the throw does, as there is no
        // reference to return.
        ADD_FAILURE() << "the link is not an in-memory one: was ScopedFakeSerialLinks installed first?";
        throw std::logic_error("not a fake serial link");
    }
    return *fake;
}

ScopedFakeSerialLinks::ScopedFakeSerialLinks(const QList<int>& ports)
    : m_ports(FakeSerialPortSet::WithPorts(ports))
{
    // The factory holds its own share of the port set rather than a pointer to this object, so
    // links it made can outlive the scope.
    m_previous = InstallSerialLinkFactory([ports = m_ports]() -> std::unique_ptr<SerialLink> {
        ++ports->linksMade;
        return std::make_unique<FakeSerialLink>(ports);
    });
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so this flag
    // tells the destructor whether to restore or unset it.
    m_hadPortTable = qEnvironmentVariableIsSet("KELDAVINE_PORTS");
    m_previousPortTable = qgetenv("KELDAVINE_PORTS");
    PublishPortTable();
}

ScopedFakeSerialLinks::~ScopedFakeSerialLinks()
{
    InstallSerialLinkFactory(std::move(m_previous));
    if (m_hadPortTable)
        qputenv("KELDAVINE_PORTS", m_previousPortTable);
    else
        qunsetenv("KELDAVINE_PORTS");
}

void ScopedFakeSerialLinks::PublishPortTable() const
{
    // Ports 1 and 2 give "1=/dev/fake1,2=/dev/fake2"; the map keeps them in port order.
    QStringList items;
    for (auto it = m_ports->devices.cbegin(); it != m_ports->devices.cend(); ++it)
        items << QString::number(it.key()) + u'=' + it.value();
    qputenv("KELDAVINE_PORTS", items.join(u',').toLocal8Bit());
}

void ScopedFakeSerialLinks::SetPortPresent(int port, bool present)
{
    if (present)
        m_ports->devices.insert(port, QStringLiteral("/dev/fake%1").arg(port));
    else
        m_ports->devices.remove(port);
    PublishPortTable();
}

void ScopedFakeSerialLinks::SetPortInUseElsewhere(int port, bool inUse)
{
    if (inUse)
        m_ports->inUseElsewhere.insert(port);
    else
        m_ports->inUseElsewhere.remove(port);
}
