#pragma once
// A sensor on a pseudo-terminal, for tests and for trying the program without
// hardware. It serves the slave side of a pty (DevicePath) from its own
// thread, so it answers while the test or the program waits. It answers the
// program's commands as a sensor of the chosen model does
// (SimulatedSensorConversation.h: identification, sampling settings, clock,
// gains, samples measured on a simulated target, memory directory, downloads, deletion and erasing with
// their prompts, calibration listings and dumps), streams data lines of its
// family at a chosen rate, sends its 128-byte calibration image by XMODEM-CRC
// when a Corvo is asked with "dumpcfg", and misbehaves on request: silence,
// noise, wrong checksums, a hang-up, bad or cut-off XMODEM blocks.
//
// Typical use: SimulatedSensor sim(DeviceLumivane6); sim.Start(); then
// ScopedPortTable ports({{1, sim.DevicePath()}}) makes port 1 that device.
// Several port tables nest like scopes: end one before the next begins.

#include "support/SimulatedSensorConversation.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class SimulatedSensor {
public:
    explicit SimulatedSensor(::DeviceType deviceType);
    ~SimulatedSensor();
    SimulatedSensor(const SimulatedSensor&) = delete;
    SimulatedSensor& operator=(const SimulatedSensor&) = delete;

    // Opens the pseudo-terminal and starts serving; false (with ErrorText)
    // when none can be made.
    bool Start();
    QString ErrorText() const { return m_error; }
    QString DevicePath() const { return m_devicePath; }
    ::DeviceType DeviceType() const { return m_deviceType; }

    void SetSerial(const QString& serial);
    QString Serial() const;
    void SetConfig(const QString& config);
    void SetFirmware(const QString& firmware);
    // Time between the lines of a downloaded cast; 0 (the default) sends the
    // whole cast at once. A paced cast ends early on "stop" or ETX, as the
    // sensor's download does.
    void SetCastPace(std::chrono::milliseconds pace);
    // Time between data lines while sampling.
    void SetDataInterval(std::chrono::milliseconds interval);
    // Streams as after "START" (true) or stays quiet as after "STOP".
    void SetSampling(bool sampling);
    bool IsSampling() const;
    // The image a Corvo sends on "dumpcfg"; 128 bytes. A Corvo that was sent
    // an image ("LOADCFG", one XMODEM-CRC block, EOT) and said "Data saved"
    // sends that image from then on.
    void SetCalibrationImage(const QByteArray& image);
    QByteArray CalibrationImage() const;
    int SavedImages() const;
    // A fixed answer to a command (matched on its name before the first ",",
    // ignoring case), in place of the built-in one; lines without line ends.
    void SetReply(const QString& command, const QStringList& lines);
    // Looks at or changes what the sensor holds (its settings, gains, casts,
    // calibration), under the simulator's lock.
    void WithConversation(const std::function<void(SensorConversation&)>& use);
    // Moves the target, covers the face or sets what the receivers see in
    // the samples the sensor is asked for (SimulatedTarget.h), under the lock.
    void WithTarget(const std::function<void(SimulatedTarget&)>& use);

    // Misbehaviour.
    void SetSilent(bool silent);        // answers nothing, sends nothing
    void SetGarbage(bool garbage);      // answers and streams noise (a wrong baud rate)
    void SetWrongChecksums(bool wrong); // "*" records with a checksum that fails
    // The next `badCrc` sends of the image block carry a wrong CRC, and the
    // `truncated` sends after them stop short, so the receiver must time out.
    void SetXModemFaults(int badCrc, int truncated);
    // While receiving an image: the next `nakBlocks` blocks are answered NAK
    // however good they are; with `notSaved` the sensor answers the end of
    // the transfer with "Data not saved" and keeps its image.
    void SetImageLoadFaults(int nakBlocks, bool notSaved);
    // Drops the line as a sensor's cable would: the pty closes under the
    // program, and the simulator stops serving.
    void HangUp();

    // Loopback: every received byte is sent straight back, uninterpreted.
    void SetLoopback(bool loopback);
    // Understands the program only when the line is set to this baud rate
    // (0: at any); at any other rate what arrives is noise it ignores.
    void SetOnlyBaudRate(int baud);
    // At a baud rate other than the one it understands, each text it hears
    // that ends a line is answered with noise, as a sensor answers commands
    // it heard garbled.
    void SetNoiseAtOtherRates(bool noise);
    // Sends bytes as they are.
    void Send(const QByteArray& bytes);

    // The baud rate the program set on the line, 0 when unknown. A
    // pseudo-terminal keeps the rate it is given though it sends at any speed,
    // so a baud change can be checked; parity and data bits it does not keep.
    int LineBaudRate() const;

    // Everything received so far, and the command lines among it.
    QByteArray Received() const;
    // Everything written to the line so far (also what nobody read).
    QByteArray Sent() const;
    // What it sent since its first write after the line last changed to this
    // baud rate ("" when it never sent at that rate).
    QByteArray SentSinceRate(int baud) const;
    QStringList Commands() const;
    int DataLinesSent() const;
    int BlockSends() const;     // times the image block went out
    int CompletedDumps() const; // transfers the receiver acknowledged to the end

    // Bounded waits for what the program sends, without an event loop.
    bool WaitForCommand(const QString& command, std::chrono::milliseconds timeout) const;
    bool WaitForReceivedSize(qsizetype size, std::chrono::milliseconds timeout) const;
    bool WaitForCompletedDumps(int count, std::chrono::milliseconds timeout) const;

private:
    using Clock = std::chrono::steady_clock;
    enum class XmSend { Idle, WaitCrcRequest, WaitBlockAck, WaitEotAck };
    enum class XmReceive { Idle, WaitBlock, WaitEot };

    void Serve();
    int NextWaitMs(Clock::time_point now) const;
    void HandleBytes(const QByteArray& bytes);
    void HandleLine(const QString& line);
    void HandleXModemByte(char byte);
    void SendBlock();
    void StartImageLoad();
    void HandleImageLoadByte(char byte);
    void HandleBlock();
    void HandleCaptureByte(char byte);
    void SendDue(Clock::time_point now);
    void Write(const QByteArray& bytes);
    void WriteLines(const QStringList& lines);
    QByteArray Noise(int length);
    void Wake();
    void StopThread();

    const ::DeviceType m_deviceType;
    QString m_devicePath;
    QString m_error;
    int m_master = -1;
    int m_slave = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_stopping = false;
    SensorConversation m_conversation;
    std::chrono::milliseconds m_interval{1000};
    Clock::time_point m_nextData;
    QByteArray m_image;
    QMap<QString, QStringList> m_replies;
    bool m_silent = false;
    bool m_garbage = false;
    bool m_wrongChecksums = false;
    bool m_loopback = false;
    int m_onlyBaud = 0;
    bool m_noiseAtOtherRates = false;
    int m_writeRate = -1;              // the line's baud rate at the last write
    QMap<int, qsizetype> m_rateStarts; // where in m_sent each rate's writes began
    int m_badCrcLeft = 0;
    int m_truncatedLeft = 0;
    QByteArray m_received;
    QByteArray m_sent;
    QString m_line;
    QStringList m_commands;
    int m_dataLines = 0;
    std::chrono::milliseconds m_castPace{0};
    QList<QByteArray> m_pacedLines;
    Clock::time_point m_nextPacedLine;
    XmSend m_xmState = XmSend::Idle;
    int m_xmAttempts = 0;
    Clock::time_point m_xmDeadline;
    int m_blockSends = 0;
    int m_completedDumps = 0;
    XmReceive m_loadState = XmReceive::Idle;
    QByteArray m_loadBuffer;
    QByteArray m_loadedImage;
    bool m_blockSeen = false;
    Clock::time_point m_loadDeadline;
    Clock::time_point m_nextCrcRequest;
    int m_nakBlocksLeft = 0;
    bool m_notSaved = false;
    int m_savedImages = 0;
    uint32_t m_noiseSeed = 12345;
};

// Sets KELDAVINE_PORTS for its lifetime ("1=/dev/pts/7,..."), so port numbers
// reach the given devices; restores the previous value after.
class ScopedPortTable {
public:
    explicit ScopedPortTable(const QMap<int, QString>& ports);
    ~ScopedPortTable();
    ScopedPortTable(const ScopedPortTable&) = delete;
    ScopedPortTable& operator=(const ScopedPortTable&) = delete;

private:
    bool m_wasSet;
    QByteArray m_previous;
};

// Polls `done` every few milliseconds, letting queued Qt events run, until it
// holds or the time is up; returns its last value.
bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
