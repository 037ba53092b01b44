#pragma once
// The calibration a simulated sensor keeps in its memory, and how it reports
// it: a Lumivane's global, channel and channel-configuration listings
// ("gcf", "ccl,<n>", "ccf,<n>"), and the calibration text a Fathra/Nerio
// sends on "sendcal" (and a Lumivane on "makeini"). Each model starts from
// the test calibration of its model (tests/data/cal), carried in the
// program's resources so the simulator program needs no files.
//
// A Lumivane takes new coefficients into its working calibration ("ccl,<n>,
// ...", "cof,<n>,...", "gcf,*,...") and keeps them over a reset only once it
// stored them ("storeccl", "storegcf"): Stored() is what it would wake up
// with.

#include "util/InstUtils.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class CalibrationDataClass;

class SimulatedCalibration {
public:
    SimulatedCalibration(::DeviceType deviceType, const QString& serial);
    ~SimulatedCalibration();
    SimulatedCalibration(const SimulatedCalibration&) = delete;
    SimulatedCalibration& operator=(const SimulatedCalibration&) = delete;

    // Replaces the calibration with one read from calibration text lines.
    void SetText(const QStringList& lines);
    void SetSerial(const QString& serial);
    const CalibrationDataClass& Calibration() const { return *m_cal; }
    const CalibrationDataClass& Stored() const { return *m_stored; }
    // Keeps the working calibration over a reset.
    void Store();

    // A Lumivane's coefficient lines, split at ","; false when the line is
    // not one the sensor takes (it then changes nothing).
    bool SetChannel(const QStringList& fields); // "ccl", channel, 15 values
    bool SetOffsets(const QStringList& fields); // "cof", channel, 10 or 15 offsets
    bool SetGlobal(const QStringList& fields,
                   double now); // "gcf", "*", ..., temperature, offset, coefficient

    // The sensor's listings, without line ends. A channel outside the model's
    // channels gives "Invalid channel".
    QStringList GlobalReply(const QString& modelText, const QString& config, const QString& firmware) const;
    QStringList ChannelReply(int channelNumber) const;       // from 1
    QStringList ChannelConfigReply(int channelNumber) const; // from 1
    QStringList TextDump() const;                            // ends with "[End]"

private:
    ::DeviceType m_deviceType;
    std::unique_ptr<CalibrationDataClass> m_cal;
    std::unique_ptr<CalibrationDataClass> m_stored;
};

// The test calibration of a model as text lines ("" lines for a model
// without one).
QStringList DefaultCalibrationText(::DeviceType deviceType);
