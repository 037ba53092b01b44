/*
 * Drives window slots by hand: the tick helpers run the link's work, and SensorWindows ties each
 * slot to a simulated sensor through a port table. Its constructor starts all sensors before it
 * opens a port, and its destructor resets the slots while sensors and table still exist. A
 * per-window count of bytes already taken links TakeReceived and WaitForReceived.
 */
#include "support/instrument/SensorWindows.h"

#include "instrument/WindowContext.h"
#include "instrument/link/LinkTick.h"
#include "util/UserServices.h"

#include <thread>

void ResetWindow(int window)
{
    WindowContext& context = Window(window);
    context.SetPlotControls(nullptr);
    context.ResetForNewWindow();
    context.Plot.Chart.clear();
    context.Plot.Legend.clear();
    context.SlotInfo.InUse = false;
    context.Record.Calibration.reset();
    context.Record.DirQueue.reset();
}

void MarkConnected(int window, DeviceType deviceType)
{
    InstrumentRecord& record = InstInfo(window);
    record.Instrument.DeviceType = deviceType;
    record.Instrument.Model = DeviceTypeName(deviceType);
    record.State = StateStopped;
    Window(window).OnPort.SensorBecameOwn(record.Instrument);
}

void ConnectOnPort(WindowContext& window, int port)
{
    window.Link().SetCommPort(int16_t(port));
    window.Link().SetPortOpen(true);
    window.Record.CommPort = int16_t(port);
    window.OnPort.SensorBecameOwn(window.Record.Instrument);
}

void StoreReply(int window, const QStringList& lines)
{
    InstrumentRecord& record = InstInfo(window);
    record.ReplyCount = 0;
    for (const QString& line : lines)
        StoreReplyLine(record, line);
}

void TestTick(int window)
{
    RunLinkTick(Window(window), ShowResultMessageLater, {});
}

bool TickUntilSent(int window)
{
    // A reference, so the loop sees what each tick leaves of the text.
    const QString& text = Window(window).OutgoingText;
    for (qsizetype tick = 0; !text.isEmpty(); ++tick) {
        if (tick > MaxTicksToSend)
            return false;
        TestTick(window);
    }
    return true;
}

bool TickUntil(std::initializer_list<int> windows, const std::function<bool()>& done,
               std::chrono::milliseconds timeout)
{
    return PollUntil(
        [&] {
            // Every listed window gets its tick before the condition is asked, so windows that
            // depend on each other advance together.
            for (const int window : windows)
                TestTick(window);
            return done();
        },
        timeout);
}

SensorWindows::SensorWindows(std::initializer_list<DeviceType> models)
{
    QMap<int, QString> table;
    for (const DeviceType model : models) {
        auto sim = std::make_unique<SimulatedSensor>(model);
        if (!sim->Start()) {
            m_error = sim->ErrorText();
            // Started() stays false and no port is opened; sensors started earlier remain in
            // m_sims.
            return;
        }
        // The size is read before the sensor is added: window 0 gets port 1, window 1 port 2.
        table.insert(static_cast<int>(m_sims.size()) + 1, sim->DevicePath());
        m_sims.push_back(std::move(sim));
        m_seen.push_back(0);
    }
    // Must stand before the loop opens ports, because the table leads port numbers to the sensors'
    // device paths.
    m_ports = std::make_unique<ScopedPortTable>(table);
    for (int window = 0; window < static_cast<int>(m_sims.size()); ++window) {
        ResetWindow(window);
        SerialLink& port = WindowSerialPort(window);
        port.SetCommPort(static_cast<int16_t>(window + 1));
        port.SetSettings(QStringLiteral("19200,N,8,1"));
        port.SetPortOpen(true);
        port.ClearInput();
        // Comes after ResetWindow, which would otherwise wipe the sensor's type and state from the
        // record.
        MarkConnected(window, m_sims[window]->DeviceType());
        InstInfo(window).CommPort = static_cast<int16_t>(window + 1);
        InstInfo(window).BaudRate = 19200;
    }
    m_started = true;
}

SensorWindows::~SensorWindows()
{
    for (int window = 0; window < static_cast<int>(m_sims.size()); ++window)
        ResetWindow(window);
}

QByteArray SensorWindows::TakeReceived(int window)
{
    const QByteArray all = m_sims.at(window)->Received();
    const QByteArray fresh = all.mid(m_seen.at(window));
    m_seen.at(window) = all.size();
    return fresh;
}

bool SensorWindows::WaitForReceived(int window, qsizetype size)
{
    // The sensor counts from its start, so the bytes already taken are added: after 12 taken, a
    // wait for 5 ends at 17. The count itself stays, and TakeReceived still returns those 5.
    return m_sims.at(window)->WaitForReceivedSize(m_seen.at(window) + size, std::chrono::seconds(30));
}
