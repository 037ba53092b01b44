#pragma once
// The real serial link (SerialLink.h) on QSerialPort. Port numbers reach
// devices through the port table (SerialPortTable.h). The program's own list
// of open devices makes a second open of one device "Port already open"
// (8005), also within this process, where the system's locks do not.

#include "util/SerialLink.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class QSerialPort;

class SerialPortControl final : public SerialLink {
public:
    SerialPortControl();
    ~SerialPortControl() override;
    SerialPortControl(const SerialPortControl&) = delete;
    SerialPortControl& operator=(const SerialPortControl&) = delete;

    int16_t CommPort() const override { return m_commPort; }
    void SetCommPort(int16_t port) override;
    QString Settings() const override { return m_settings; }
    void SetSettings(const QString& settings) override;
    bool PortOpen() const override;
    void SetPortOpen(bool open) override;
    // A device that vanished reads lost from the moment the port reads
    // closed, before the port is actually closed at the next poll.
    bool DeviceLost() const override { return m_lost || m_vanished; }
    QString Input() override;
    int InBufferCount() override;
    void ClearInput() override;
    void Output(const QString& text) override;
    int OutBufferCount() override;
    bool Break() const override { return m_break; }
    void SetBreak(bool on) override;
    QString DevicePath() const override { return m_devicePath; }

private:
    void ApplySettings(const SerialSettings& settings);
    void OpenDevice();
    void CloseDevice();
    void PollDevice();
    void CloseIfVanished();
    bool Usable();
    void RequireOpen(const char* operation);

    int16_t m_commPort = 1;
    QString m_settings = QStringLiteral("9600,N,8,1");
    bool m_break = false;
    bool m_vanished = false;
    bool m_lost = false;
    // What the device sent before it vanished, not yet read by the program.
    QByteArray m_leftInput;
    QString m_devicePath;
    QString m_deviceKey; // the device as the list of open devices holds it
    std::unique_ptr<QSerialPort> m_port;
};
