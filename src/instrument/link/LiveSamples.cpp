#include "instrument/link/LiveSamples.h"

#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "instrument/link/WindowLogs.h"
#include "processing/LineDecoder.h"
#include "processing/LineTypes.h"
#include "processing/SampleCalibration.h"
#include "util/DateUtils.h"
#include "util/Guarded.h"

#include <QDateTime>

LiveSamples TakeLiveSamples(WindowContext& window, int count)
{
    LiveSamples taken;
    InstrumentRecord& record = window.Record;
    // A value a line leaves out keeps what the tick's previous line gave.
    RawSample raw{};
    for (int i = 0; i < count && window.Queue.size() > 0; ++i) {
        bool decoded = true;
        RunGuarded("taking a live line", [&] {
            const QueuedDataLine line = window.Queue.GetNext();
            LineType type = LineNotData;
            if (!DecodeDataLine(line.Text, record.Instrument.DeviceType, raw, type)) {
                decoded = false;
                return;
            }
            emit window.LineDecoded(type, raw);
            const CalibrationDataClass& calibration = EnsureCalibration(record);
            const float voltage = record.LastCalibrated.Voltage;
            if (!CalibrateSample(raw, calibration, EnsureSampleConstants(record), record.LastCalibrated))
                return;
            CalibratedSample& sample = record.LastCalibrated;
            // A Corvo sends its supply voltage on "*I" lines of their own,
            // which only the terminal reads: a line without one leaves the
            // last voltage the sensor sent for the panels.
            if (!CarriesSupplyVoltage(type))
                sample.Voltage = voltage;
            if (sample.Time == 0)
                sample.Time = DateTimeToDayNumber(QDateTime::currentDateTime());
            if (OperationResult logged = WriteToCalibratedLog(window, line, sample);
                !logged.message.isEmpty())
                taken.logged = logged;
            taken.samples.push_back({raw, sample});
        });
        if (!decoded) {
            taken.endedOnUndecodable = true;
            break;
        }
    }
    if (!taken.samples.empty())
        emit window.LastSamplesTaken();
    return taken;
}
