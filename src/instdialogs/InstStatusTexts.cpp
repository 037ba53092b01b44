#include "instdialogs/InstStatusTexts.h"

#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "util/ConversionUtils.h"
#include "util/DateUtils.h"

#include <QLocale>

InstStatusTexts StatusTextsOf(WindowContext& window, const QString& statusText)
{
    InstrumentRecord& record = window.Record;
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
    texts.Firmware = DoubleToInvariantText(LeadingNumber(sensor.Firmware));
    texts.Shutter = HasShutter(sensor) ? QStringLiteral("Yes") : QStringLiteral("No");
    texts.CalDate = QLocale().toString(DayNumberToDateTime(calibration.CalTime).date(), QLocale::ShortFormat);
    return texts;
}
