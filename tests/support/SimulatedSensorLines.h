#pragma once
// What the simulated sensor says, apart from the pseudo-terminal that carries
// it: the identification reply of each sensor family, its data lines (with
// correct or deliberately wrong "*" checksums) and a plausible 128-byte Corvo
// calibration image, and the records it answers a sample request with. Tests
// that need a sensor's text without a port use these directly.

#include "support/SimulatedTarget.h"
#include "util/InstUtils.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace SensorLines {

// The serial number the simulator reports for a model unless told otherwise:
// the model's two letters, year and month of manufacture, unit number
// ("AV190342", "N4190342").
QString DefaultSerial(::DeviceType deviceType);
QString DefaultFirmware(::DeviceType deviceType);
QString DefaultConfig(::DeviceType deviceType);

// The lines the sensor answers "ID" with (without line ends).
QStringList IdentificationReply(::DeviceType deviceType, const QString& serial, const QString& config,
                                const QString& firmware);
// The line the sensor answers "VER" with.
QString VersionReply(const QString& firmware);

// Lines as the sensor sends them, each ended by CR LF.
QByteArray WireLines(const QStringList& lines);

// "*" record with its two-digit checksum: the sum of the characters after the
// "*", modulo 256.
QString WithChecksum(const QString& body);
// The same record with a checksum that neither checksum form accepts.
QString WithWrongChecksum(const QString& body);

// The gain settings a simulated sensor starts with, per channel: 3 on a
// Lumivane, 2 on a Corvo; a Fathra/Nerio has none.
std::array<int, 8> DefaultGains(::DeviceType deviceType);

// Data line number `sequence` of a sensor of that type, time-stamped with
// unixMs (milliseconds since 1970-01-01 UTC), carrying the channels' gain
// settings (channel 0 for a Corvo). Lumivane: "*D"; a- and c-Corvo: "*A" /
// "*C"; x-Corvo: long decimal record; Fathra/Nerio: long decimal record of
// its channel count.
QString DataLine(::DeviceType deviceType, int sequence, qint64 unixMs, bool wrongChecksum,
                 const std::array<int, 8>& gains);
QString DataLine(::DeviceType deviceType, int sequence, qint64 unixMs, bool wrongChecksum = false);

// One sample as the sensor measured it: the four counts and the gain setting
// of each channel (the channels a model lacks stay 0), and the temperature.
struct MeasuredSample {
    std::array<SimulatedTarget::Counts, 8> counts{};
    std::array<int, 8> gains{};
    double temperature = 20;
};

// The records that answer a sample request. A Lumivane's decimal record:
// hundredths of a second since the sensor started, signal, background,
// reference and reference background of channels 1 to 8, eight fields the
// program does not read, the eight gains, the temperature byte ((degrees +
// 10) x 5, so 0.2 degree steps), the depth count, the two supply voltages in
// tenths and a last unread field.
QString LumivaneDecimalRecord(qint64 hundredths, const MeasuredSample& sample);
// A Lumivane's "*V" record of the same sample: time in seconds since 1970,
// then per channel its four counts and a zero backscattering background,
// the eight gains, the depth count, the temperature in whole degrees, the
// two supply voltages in tenths and an auxiliary byte, all in hexadecimal,
// and its checksum.
QString LumivaneVRecord(qint64 unixSeconds, const MeasuredSample& sample);
// A Corvo's short decimal record (time since 1980 with its hundredths, beta
// signal, gain, transmission, depth count, temperature in degrees), and its
// "*A" / "*C" record of the same sample (temperature in 0.1 degree steps).
// Neither carries a background: the program decodes it as 0.
QString CorvoDecimalRecord(qint64 unixMs, const MeasuredSample& sample);
QString CorvoHexRecord(::DeviceType deviceType, qint64 unixMs, const MeasuredSample& sample);

// The model text a sensor gives in its identification ("LV6", "NERIO-4").
QString ModelText(::DeviceType deviceType);

// A calibration image for a Corvo of that type and serial number (128 bytes).
QByteArray DefaultCorvoImage(::DeviceType deviceType, const QString& serial);

} // namespace SensorLines
