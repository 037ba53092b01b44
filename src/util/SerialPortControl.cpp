#include "util/SerialPortControl.h"

#include "util/SerialPortTable.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QSet>
#include <unistd.h>
#include <utility>

namespace {

// Devices open through any control of this program. The system's own locks do
// not stop a second open by the same process (nor by root), so the program
// keeps its own list to report "Port already open" the way the sensor search
// expects. The list is never destroyed: when the display goes away, Qt ends
// the program with exit(), and the windows' links, held by the window
// registry, close their ports after other function statics are gone.
QSet<QString>& OpenDevices()
{
    static auto* devices = new QSet<QString>;
    return *devices;
}

QString DeviceKey(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

// A read that keeps failing never recovers: a pulled adapter or a peer that
// hung up. Qt would report it again on every event, so the port is closed.
bool IsLostDeviceError(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
}

QSerialPort::Parity ParityFromLetter(char letter)
{
    switch (letter) {
    case 'E':
        return QSerialPort::EvenParity;
    case 'O':
        return QSerialPort::OddParity;
    case 'M':
        return QSerialPort::MarkParity;
    case 'S':
        return QSerialPort::SpaceParity;
    default:
        return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits StopBitsFromValue(double value)
{
    if (value == 2)
        return QSerialPort::TwoStop;
    if (value == 1.5)
        return QSerialPort::OneAndHalfStop;
    return QSerialPort::OneStop;
}

// Reads received bytes into Qt's buffer at most this often per poll, so a
// sensor that streams faster than the program reads cannot hold it here.
constexpr int MaxReadsPerPoll = 64;

} // namespace

SerialPortControl::SerialPortControl() = default;

SerialPortControl::~SerialPortControl()
{
    CloseDevice();
}

void SerialPortControl::SetCommPort(int16_t port)
{
    if (PortOpen())
        throw SerialPortError(SerialErrorPortOpen,
                              QStringLiteral("Operation not valid while the port is opened"));
    m_commPort = port;
}

void SerialPortControl::SetSettings(const QString& settings)
{
    const SerialSettings parsed = ParseSerialSettings(settings);
    if (PortOpen())
        ApplySettings(parsed);
    m_settings = settings;
}

void SerialPortControl::ApplySettings(const SerialSettings& settings)
{
    const bool applied = m_port->setBaudRate(settings.baud) &&
                         m_port->setParity(ParityFromLetter(settings.parity)) &&
                         m_port->setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits)) &&
                         m_port->setStopBits(StopBitsFromValue(settings.stopBits)) &&
                         m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!applied)
        throw SerialPortError(SerialErrorSetCommState,
                              QStringLiteral("Could not set comm state: ") + m_port->errorString());
}

bool SerialPortControl::PortOpen() const
{
    return m_port && m_port->isOpen() && !m_vanished;
}

void SerialPortControl::SetPortOpen(bool open)
{
    CloseIfVanished();
    m_lost = false;
    m_leftInput.clear();
    if (!open) {
        CloseDevice();
        return;
    }
    if (PortOpen())
        throw SerialPortError(SerialErrorPortAlreadyOpen, QStringLiteral("Port already open"));
    OpenDevice();
}

void SerialPortControl::OpenDevice()
{
    const QString path = SerialPortDevice(m_commPort);
    if (path.isEmpty())
        throw SerialPortError(SerialErrorInvalidPort, QStringLiteral("Invalid port number"));
    const QString key = DeviceKey(path);
    if (OpenDevices().contains(key))
        throw SerialPortError(SerialErrorPortAlreadyOpen, QStringLiteral("Port already open"));
    const SerialSettings settings = ParseSerialSettings(m_settings);

    if (!m_port) {
        m_port = std::make_unique<QSerialPort>();
        QObject::connect(m_port.get(), &QSerialPort::errorOccurred, m_port.get(),
                         [this](QSerialPort::SerialPortError error) {
                             if (!IsLostDeviceError(error) || !m_port->isOpen())
                                 return;
                             m_vanished = true;
                             // Closing inside Qt's own read notification is not
                             // safe; the next poll or this queued call does it.
                             QMetaObject::invokeMethod(
                                 m_port.get(), [this] { CloseIfVanished(); }, Qt::QueuedConnection);
                         });
    }
    m_port->setPortName(path);
    ApplySettings(settings);
    if (!m_port->open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = m_port->error();
        const QString description = m_port->errorString();
        m_port->clearError();
        if (error == QSerialPort::DeviceNotFoundError)
            throw SerialPortError(SerialErrorInvalidPort, description);
        // Refused although we may read and write the device: another program
        // holds it (its lock file or exclusive mode).
        const QByteArray native = QFile::encodeName(path);
        if (error == QSerialPort::PermissionError && ::access(native.constData(), R_OK | W_OK) == 0)
            throw SerialPortError(SerialErrorPortAlreadyOpen, QStringLiteral("Port already open"));
        throw SerialPortError(SerialErrorHardwareUnavailable, description);
    }
    m_vanished = false;
    m_break = false;
    m_devicePath = path;
    m_deviceKey = key;
    OpenDevices().insert(key);
}

void SerialPortControl::CloseDevice()
{
    if (!m_port)
        return;
    if (m_port->isOpen())
        m_port->close();
    m_port->clearError();
    if (!m_deviceKey.isEmpty())
        OpenDevices().remove(m_deviceKey);
    m_devicePath.clear();
    m_deviceKey.clear();
    m_vanished = false;
    m_break = false;
}

void SerialPortControl::CloseIfVanished()
{
    if (!m_vanished)
        return;
    // Bytes that arrived before the hang-up are data like any other.
    m_leftInput += m_port->readAll();
    CloseDevice();
    m_lost = true;
}

// Takes what the device holds into Qt's buffer without waiting, so reading
// does not depend on an event loop having run since the bytes arrived.
void SerialPortControl::PollDevice()
{
    for (int i = 0; i < MaxReadsPerPoll && m_port->isOpen() && !m_vanished; ++i) {
        if (!m_port->waitForReadyRead(0))
            break;
    }
    if (m_port->error() == QSerialPort::TimeoutError)
        m_port->clearError();
    CloseIfVanished();
}

void SerialPortControl::RequireOpen(const char* operation)
{
    if (!Usable())
        throw SerialPortError(
            SerialErrorPortNotOpen,
            QStringLiteral("Operation valid only when the port is open (%1)").arg(QLatin1String(operation)));
}

bool SerialPortControl::Usable()
{
    CloseIfVanished();
    return PortOpen();
}

QString SerialPortControl::Input()
{
    if (Usable())
        PollDevice();
    QByteArray bytes = std::exchange(m_leftInput, QByteArray());
    if (PortOpen())
        bytes += m_port->readAll();
    return QString::fromLatin1(bytes);
}

int SerialPortControl::InBufferCount()
{
    if (Usable())
        PollDevice();
    const qint64 waiting = PortOpen() ? m_port->bytesAvailable() : 0;
    return static_cast<int>(m_leftInput.size() + waiting);
}

void SerialPortControl::ClearInput()
{
    m_leftInput.clear();
    if (Usable())
        m_port->clear(QSerialPort::Input);
}

void SerialPortControl::Output(const QString& text)
{
    RequireOpen("Output");
    if (text.isEmpty())
        return;
    m_port->write(text.toLatin1());
    // Hand the bytes to the device now; what it cannot take yet leaves when
    // the event loop runs or at the next count.
    m_port->flush();
}

int SerialPortControl::OutBufferCount()
{
    if (!Usable())
        return 0;
    if (m_port->bytesToWrite() > 0)
        m_port->flush();
    return static_cast<int>(m_port->bytesToWrite());
}

void SerialPortControl::SetBreak(bool on)
{
    RequireOpen("Break");
    if (!m_port->setBreakEnabled(on))
        throw SerialPortError(SerialErrorSetCommState, m_port->errorString());
    m_break = on;
}
