#pragma once
// The serial port of a main window, with exactly the operations the program
// uses: the port number, a settings text such as "19200,N,8,1", opening and
// closing, reading all waiting input as text, writing text, the input and
// output counts and the break state. The program polls it from its 50 ms tick
// and from its waits; it needs no signals.
//
// On the wire every byte is one character whose code is the byte value, both
// ways (Latin-1). An operation that cannot be carried out throws
// SerialPortError with the number callers test (8005: the port is open
// elsewhere) and a description for the user.

#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>

class QSerialPort;

enum SerialPortErrorNumber : int {
    SerialErrorInvalidValue = 380,         // a settings text that cannot be read
    SerialErrorPortOpen = 8000,            // the port number cannot change while open
    SerialErrorInvalidPort = 8002,         // no device behind the port number
    SerialErrorPortAlreadyOpen = 8005,     // the device is open here or in another program
    SerialErrorHardwareUnavailable = 8010, // the device cannot be opened (permission, fault)
    SerialErrorSetCommState = 8015,        // the device refused the settings
    SerialErrorPortNotOpen = 8018,         // the operation needs an open port
};

class SerialPortError : public std::runtime_error {
public:
    SerialPortError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
    {
    }
    int number() const { return m_number; }
    const QString& description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

class SerialPortControl {
public:
    SerialPortControl();
    ~SerialPortControl();
    SerialPortControl(const SerialPortControl&) = delete;
    SerialPortControl& operator=(const SerialPortControl&) = delete;

    // Port number, mapped to a device by the port table (SerialPortTable.h).
    int16_t CommPort() const { return m_commPort; }
    void SetCommPort(int16_t port);

    // "baud,parity,data bits,stop bits", e.g. "9600,N,8,1"; applied at once
    // while the port is open (a baud change).
    QString Settings() const { return m_settings; }
    void SetSettings(const QString& settings);

    // Characters one read of Input returns at most; 0 returns all.
    int InputLen() const { return m_inputLen; }
    void SetInputLen(int length) { m_inputLen = length < 0 ? 0 : length; }

    // Kept for the opening order the program follows; the port is polled, so
    // the thresholds of receive and send events have no effect.
    void SetRThreshold(int threshold) { m_rThreshold = threshold; }
    void SetSThreshold(int threshold) { m_sThreshold = threshold; }
    int RThreshold() const { return m_rThreshold; }
    int SThreshold() const { return m_sThreshold; }

    // Opens or closes the port. A device that vanishes while open (a USB
    // adapter pulled, a hang-up) closes the port, which then reads false.
    bool PortOpen() const;
    void SetPortOpen(bool open);

    // Returns and removes the received characters; "" when none or closed.
    QString Input();
    // Received characters waiting; setting it to 0 discards them.
    int InBufferCount();
    void ClearInput();

    // Queues text for sending, one byte per character.
    void Output(const QString& text);
    // Characters not yet handed to the device; 0 when closed.
    int OutBufferCount();

    bool Break() const { return m_break; }
    void SetBreak(bool on);

    // The device the port was opened on; "" when closed.
    QString DevicePath() const { return m_devicePath; }

private:
    struct SerialSettings {
        int baud = 9600;
        char parity = 'N';
        int dataBits = 8;
        double stopBits = 1;
    };

    static SerialSettings ParseSettings(const QString& text);
    void ApplySettings(const SerialSettings& settings);
    void OpenDevice();
    void CloseDevice();
    void PollDevice();
    void CloseIfVanished();
    bool Usable();
    void RequireOpen(const char* operation);

    int16_t m_commPort = 1;
    QString m_settings = QStringLiteral("9600,N,8,1");
    int m_inputLen = 0;
    int m_rThreshold = 0;
    int m_sThreshold = 0;
    bool m_break = false;
    bool m_vanished = false;
    QString m_devicePath;
    QString m_deviceKey; // the device as the list of open devices holds it
    std::unique_ptr<QSerialPort> m_port;
};

// The serial port of the main window in a slot (0 to 5); any other index
// throws std::out_of_range. The ports live for the whole run and are closed
// when the application object goes away.
SerialPortControl& WindowSerialPort(int window);
