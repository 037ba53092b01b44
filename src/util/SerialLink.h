#pragma once
// The serial link of a main window, as the program uses it: the port number,
// a settings text such as "19200,N,8,1", opening and closing, reading all
// waiting input as text, writing text, the input and output counts and the
// break state. The program polls it from its 50 ms tick and from its waits;
// it needs no signals. Reads always return everything received: the link has
// no read length and no event thresholds.
//
// On the wire every byte is one character whose code is the byte value, both
// ways (Latin-1). An operation that cannot be carried out throws
// SerialPortError with the number callers test (8005: the port is open
// elsewhere) and a description for the user.
//
// SerialPortControl is the real link; tests make links of their own through
// the factory below.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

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

class SerialLink {
public:
    virtual ~SerialLink() = default;

    // Port number, mapped to a device by the port table (SerialPortTable.h).
    // It cannot change while the port is open (8000).
    virtual int16_t CommPort() const = 0;
    virtual void SetCommPort(int16_t port) = 0;

    // "baud,parity,data bits,stop bits", e.g. "9600,N,8,1"; a text that
    // cannot be read is refused (380) and the settings stay. While the port
    // is open the settings apply at once (a baud change).
    virtual QString Settings() const = 0;
    virtual void SetSettings(const QString& settings) = 0;

    // Opens or closes the port. Opening an open port, or a device that is
    // open elsewhere, is 8005; a port number without a device is 8002.
    // Closing a closed port does nothing. A device that vanishes while open
    // (a USB adapter pulled, a hang-up) closes the port, which then reads
    // false.
    virtual bool PortOpen() const = 0;
    virtual void SetPortOpen(bool open) = 0;
    // True once the device vanished while the port was open, until the port
    // is opened again or closed by the program: the loss is told once.
    // Whatever the device sent before it went is still returned by Input.
    virtual bool DeviceLost() const = 0;

    // Returns and removes every received character; "" when none, or closed
    // by the program.
    virtual QString Input() = 0;
    // Received characters waiting; 0 when closed.
    virtual int InBufferCount() = 0;
    // Discards the waiting input.
    virtual void ClearInput() = 0;

    // Queues text for sending, one byte per character; 8018 when closed.
    virtual void Output(const QString& text) = 0;
    // Characters not yet handed to the device; 0 when closed.
    virtual int OutBufferCount() = 0;

    // Holds the line in the break state (true) or releases it; 8018 when
    // closed. Closing releases it.
    virtual bool Break() const = 0;
    virtual void SetBreak(bool on) = 0;

    // The device the port was opened on; "" when closed.
    virtual QString DevicePath() const = 0;
};

// A settings text read into its parts. Throws SerialPortError 380 when the
// text is not "baud,parity,data bits,stop bits" with a positive baud rate,
// parity N, E, O, M or S, 5 to 8 data bits and 1, 1.5 or 2 stop bits.
struct SerialSettings {
    int baud = 9600;
    char parity = 'N';
    int dataBits = 8;
    double stopBits = 1;
};
SerialSettings ParseSerialSettings(const QString& text);

// Makes the links of the windows and the short-lived link that tests whether
// a port can be opened.
using SerialLinkFactory = std::function<std::unique_ptr<SerialLink>()>;

// A new link, closed: the real serial port unless a factory is installed.
std::unique_ptr<SerialLink> MakeSerialLink();
// Installs a factory (tests install one that makes in-memory links); an empty
// one restores the real serial port. Returns the factory installed before.
// Each installation counts up SerialLinkFactoryGeneration, so the holder of a
// lasting link can tell that its link was made by a factory no longer in use.
SerialLinkFactory InstallSerialLinkFactory(SerialLinkFactory factory);
int SerialLinkFactoryGeneration();
