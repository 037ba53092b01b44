/*
 * Gathers one window's sensor, port and calibration values and formats them for display. A value
 * of 0 in the calibration stands for not known, which is also how a window without calibration
 * data gets its texts.
 */
#include "instdialogs/InstStatusTexts.h"

#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "util/ConversionUtils.h"
#include "util/DateUtils.h"

#include <QLocale>

InstStatusTexts StatusTextsOf(WindowContext& window, const QString& statusText)
{
    InstrumentRecord& record = window.Record;
    // May create the record's calibration, which is why the window cannot be const; the reference
    // is then valid for the reads below.
    const CalibrationDataClass& calibration = EnsureCalibration(record);
    const InstrumentIdentity& sensor = record.Instrument;
    InstStatusTexts texts;
    texts.Status = statusText;
    texts.Device = DeviceTypeName(sensor.DeviceType);
    texts.Serial = sensor.Serial;
    texts.MaxDepth =
        calibration.MaxDepth != 0 ? SingleToRegionalText(calibration.MaxDepth) : QStringLiteral("unknown");
    texts.BaudRate = QString::number(record.BaudRate);
    texts.ComPort = QString::number(record.CommPort);
    // Uses "." whatever the regional settings, unlike the rated depth above, since a firmware
    // number is a version and not a measurement.
    texts.Firmware = DoubleToInvariantText(LeadingNumber(sensor.Firmware));
    texts.Shutter = HasShutter(sensor) ? QStringLiteral("Yes") : QStringLiteral("No");
    // A calibration without its date would read as day 0, 30 Dec 1899.
    texts.CalDate =
        calibration.CalTime > 0
            ? QLocale().toString(DayNumberToDateTime(calibration.CalTime).date(), QLocale::ShortFormat)
            : QStringLiteral("unknown");
    return texts;
}
