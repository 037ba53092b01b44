#pragma once
// What a simulated sensor holds and how it answers each command line, apart
// from the pseudo-terminal that carries the bytes (SimulatedSensor.h). Every
// family answers the program's commands as its sensors do: identification,
// version, start, stop, sleep and wake-up, the clock, the sampling settings
// and fluorescence modes, per-channel gains, samples on request (a Corvo's on
// a lone CR) measured on a simulated target, the memory directory, downloads,
// deleting casts and erasing the memory with their prompts, a baud change,
// and the calibration listings and dumps. Not thread-safe: SimulatedSensor
// guards it with its lock.

#include "support/SimulatedSensorCalibration.h"
#include "support/SimulatedSensorLines.h"
#include "support/SimulatedSensorMemory.h"
#include "support/SimulatedTarget.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <chrono>
#include <cstdint>

struct SimulatedSampling {
    double period = 1; // seconds
    int startDelay = 0;
    bool sleepWhenMemoryFills = false;
    bool startOnPowerUp = false;
    bool burstMode = false;
    int warmup = 0;
    int burstLength = 0;
    double burstInterval = 0;
    double totalDuration = 0;
    bool shutterEnabled = true;
    bool shutterAutomatic = true;
    double shutterTime = 6;
    bool clockwise = true;
    bool hexFormat = true;
};

class SensorConversation {
public:
    explicit SensorConversation(::DeviceType deviceType);

    ::DeviceType DeviceType() const { return m_deviceType; }
    QString Serial() const { return m_serial; }
    void SetSerial(const QString& serial);
    QString Config() const { return m_config; }
    void SetConfig(const QString& config) { m_config = config; }
    QString Firmware() const { return m_firmware; }
    void SetFirmware(const QString& firmware) { m_firmware = firmware; }

    // The answer to one command line (without its CR; "" is a lone CR), as
    // the bytes the sensor sends. Lines end with CR LF; a prompt that waits
    // for an answer has no line end.
    QByteArray Answer(const QString& line);
    // True after "dumpcfg" to a Corvo: the XMODEM send of the image begins.
    bool TakeImageDumpRequest();
    // True after "LOADCFG" to a Corvo: the XMODEM receive of an image begins.
    bool TakeImageLoadRequest();

    // A Fathra/Nerio's files. "capture <name>" makes the following lines the
    // file's text until an ETX; "\ del <name>" and "\ ren <old> <new>"
    // delete and rename; "sendcal" sends "cal.cal", which is also the
    // calibration it measures with.
    bool Capturing() const { return !m_captureFile.isEmpty(); }
    void CaptureLine(const QString& line);
    void EndCapture();
    QStringList File(const QString& name) const { return m_files.value(name.toLower()); }
    bool HasFile(const QString& name) const { return m_files.contains(name.toLower()); }

    bool Sampling() const { return m_sampling; }
    void SetSampling(bool sampling) { m_sampling = sampling; }
    bool Sleeping() const { return m_sleeping; }
    // A sleeping sensor ignores what it gets until a CR wakes it.
    QByteArray WakeUp();

    // The next data line (sequence counts from 0), with the gains set now.
    QString DataLine(int sequence, qint64 unixMs, bool wrongChecksum) const;

    // What the receivers see when a sample is requested: the target or the
    // covered face, dark levels, fluorescence and noise (SimulatedTarget.h).
    // A request measures it at each channel's gain and answers with a
    // Lumivane's decimal record, or a Corvo's record in its data format
    // ("dataformat,d" or ",h").
    SimulatedTarget& Target() { return m_target; }
    // A Lumivane answers sample requests with "*V" records (true) instead of
    // decimal records (false, as it starts).
    void SetLumivaneVRecords(bool vRecords) { m_vRecords = vRecords; }

    int Gain(int channel) const { return m_gains.at(channel); } // channel from 0
    const SimulatedSampling& Settings() const { return m_settings; }
    std::array<int, 2> FluorescenceModes() const { return m_flModes; }
    bool FluorescenceOn() const { return m_fluorescenceOn; }
    bool SettingsStored() const { return m_settingsStored; }
    double ClockOffsetSeconds() const { return m_clockOffsetMs / 1000.0; }
    int BaudRate() const { return m_baudRate; }
    QList<SimulatedCast> Casts() const { return m_memory.Casts(); }
    void SetCasts(const QList<SimulatedCast>& casts) { m_memory.SetCasts(casts); }
    void SetCastEndMarker(bool sent) { m_memory.SetEndMarker(sent); }
    // The lines "DOWNLOAD,<number>" sends, end marker included.
    QStringList CastLines(int number) const;
    SimulatedCalibration& Calibration() { return m_calibration; }

private:
    using Handler = QByteArray (SensorConversation::*)(const QString& line, const QStringList& arguments);

    Handler FindHandler(const QString& name) const;
    ::CastLineMaker CastLineMaker() const;

    QByteArray Identify(const QString&, const QStringList&);
    QByteArray Version(const QString&, const QStringList&);
    QByteArray Start(const QString&, const QStringList&);
    QByteArray Stop(const QString&, const QStringList&);
    QByteArray Sleep(const QString&, const QStringList&);
    QByteArray Time(const QString&, const QStringList&);
    QByteArray Baud(const QString&, const QStringList&);
    QByteArray Log(const QString&, const QStringList&);
    QByteArray Shutter(const QString&, const QStringList&);
    QByteArray Store(const QString&, const QStringList&);
    QByteArray Fluorescence(const QString&, const QStringList&);
    QByteArray SetGain(const QString&, const QStringList&);
    QByteArray Sample(const QString&, const QStringList&);
    QByteArray Quiet(const QString&, const QStringList&);
    QByteArray CorvoSetting(const QString&, const QStringList&);
    QByteArray Directory(const QString&, const QStringList&);
    QByteArray Download(const QString&, const QStringList&);
    QByteArray DeleteCast(const QString&, const QStringList&);
    QByteArray ClearLog(const QString&, const QStringList&);
    QByteArray GlobalCal(const QString&, const QStringList&);
    QByteArray ChannelCal(const QString&, const QStringList&);
    QByteArray ChannelConfig(const QString&, const QStringList&);
    QByteArray TextDump(const QString&, const QStringList&);
    QByteArray DumpImage(const QString&, const QStringList&);
    QByteArray LoadImage(const QString&, const QStringList&);
    QByteArray StoreCalibration(const QString&, const QStringList&);
    QByteArray ChannelOffsets(const QString&, const QStringList&);
    QByteArray Date(const QString&, const QStringList&);
    QByteArray Capture(const QString&, const QStringList&);
    QByteArray FileCommand(const QString&, const QStringList&);
    double SensorNow() const;
    SensorLines::MeasuredSample Measure();
    bool Fluorescing(int channel) const;

    QStringList LogListing() const;
    QString ClockText() const;

    const ::DeviceType m_deviceType;
    QString m_serial;
    QString m_config;
    QString m_firmware;
    bool m_sampling = false;
    bool m_sleeping = false;
    bool m_imageDumpRequested = false;
    bool m_imageLoadRequested = false;
    QMap<QString, QStringList> m_files; // names in lower case
    QString m_captureFile;
    QStringList m_captured;
    std::array<int, 8> m_gains{};
    SimulatedSampling m_settings;
    std::array<int, 2> m_flModes{0, 0};
    bool m_fluorescenceOn = true;
    bool m_settingsStored = false;
    bool m_vRecords = false;
    qint64 m_clockOffsetMs = 0;
    int m_baudRate = 19200;
    SimulatedMemory m_memory;
    SimulatedCalibration m_calibration;
    SimulatedTarget m_target;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
};
