// What the clock and status dialogs work out without their windows: the text
// that sets a sensor's clock, the allowance for its way to the sensor, the
// sensor's clock between replies, and the status boxes of a window.

#include "calibration/CalibrationDataClass.h"
#include "instdialogs/ClockTexts.h"
#include "instdialogs/InstStatusTexts.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandSenders.h"
#include "support/TestEnvironment.h"
#include "support/instrument/SensorWindows.h"
#include "util/DateUtils.h"

#include <gtest/gtest.h>

namespace {

// Fixed moments are turned into the text that sets a sensor's clock and into the texts of the
// clock boxes, and a window's record into its status boxes. Expected values are written out,
// except short dates, which are built with the default QLocale and so follow the locale in force.
// The windows come from Window(), so a test calls ResetWindow before it fills one and again at its
// end, to leave nothing to the next test.
TEST(ClockTextsTest, SetDateSendsMonthFirstWithTwoCarriageReturnsWhateverTheRegionalFormat)
{
    const QDateTime time(QDate(2024, 3, 15), QTime(14, 5, 9));
    WindowContext& window = Window(3);
    // One locale writes the day first and the other has a decimal comma, yet both passes expect
    // the same bytes, month first.
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedKingdom), DecimalCommaLocale()}) {
        SCOPED_TRACE(locale.name().toStdString());
        ScopedLocale regional(locale);
        ResetWindow(window.Slot());
        window.OnPort.SensorBecameOwn(window.Record.Instrument);
        window.Record.Instrument.DeviceType = DeviceLumivane6;
        // Text left from an earlier command: the expected result holds no trace of it, so SETDATE
        // must replace what is waiting and not append to it.
        window.OutgoingText = QStringLiteral("LOG\r");
        EXPECT_TRUE(SendInstrumentCommand(QStringLiteral("SETDATE"), window, SetDateArgument(time)));
        EXPECT_EQ(window.OutgoingText, QStringLiteral("TIME,03/15/24 14:05:09\r\r"));
        EXPECT_EQ(window.Record.PendingCommand, QStringLiteral("SETDATE"));
    }
    ResetWindow(window.Slot());
}

TEST(ClockTextsTest, AllowanceAndTheSensorsClockBetweenReplies)
{
    EXPECT_EQ(ClockAllowanceMs(DeviceLumivane6, 50), 0);
    EXPECT_EQ(ClockAllowanceMs(DeviceLumivane2, 50), 0);
    // With the same second argument of 50, these two types get 1150 ms and the two Lumivane types
    // above get none, so the device type decides whether there is an allowance.
    EXPECT_EQ(ClockAllowanceMs(DeviceCCorvo, 50), 1150);
    EXPECT_EQ(ClockAllowanceMs(DeviceNerio4, 50), 1150);

    const QDateTime pc(QDate(2024, 12, 31), QTime(23, 59, 30));
    // The offset counts days, sensor minus PC. 23:59:30 on 31 December plus one day and 45 s is
    // 00:00:15 on 2 January, which carries over minute, day and year at once.
    const double offset = 1 + 45.0 / 86400; // a day and 45 s ahead
    EXPECT_EQ(SensorClockNow(pc, offset), QDateTime(QDate(2025, 1, 2), QTime(0, 0, 15)));
    EXPECT_EQ(SensorClockNow(pc, -30.0 / 86400), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 0)));

    // The same valid offset is passed here as further down; the false flag alone makes both boxes
    // show the loading text.
    const SensorClockTexts waiting = SensorClockBoxTexts(false, pc, offset);
    EXPECT_EQ(waiting.Date, QStringLiteral(" loading..."));
    EXPECT_EQ(waiting.Time, QStringLiteral(" loading..."));
    ScopedLocale dayFirst(QLocale(QLocale::German, QLocale::Germany));
    const SensorClockTexts shown = SensorClockBoxTexts(true, pc, offset);
    EXPECT_EQ(shown.Time, QStringLiteral("00:00:15"));
    EXPECT_EQ(shown.Date, QLocale().toString(QDate(2025, 1, 2), QLocale::ShortFormat));
}

TEST(InstStatusTextsTest, BoxesTellTheSensorPortAndCalibrationOfTheWindow)
{
    WindowContext& window = Window(2);
    ResetWindow(window.Slot());
    window.Record.Calibration.reset(); // made empty when missing
    InstrumentRecord& record = window.Record;
    record.Instrument.DeviceType = DeviceLumivane6;
    // The tags must come out as they went in: this text is handed on neither escaped nor stripped.
    record.Instrument.Serial = QStringLiteral("LV6-<b>0042</b>");
    record.Instrument.Config = QStringLiteral("T1");
    // The box shows the version up to the blank, 1.81, without the word after it.
    record.Instrument.Firmware = QStringLiteral("1.81 beta");
    record.BaudRate = 19200;
    record.CommPort = 3;
    InstStatusTexts texts = StatusTextsOf(window, QStringLiteral("Sampling"));
    EXPECT_EQ(texts.Status, QStringLiteral("Sampling"));
    EXPECT_EQ(texts.Device, DeviceTypeName(DeviceLumivane6));
    EXPECT_EQ(texts.Serial, QStringLiteral("LV6-<b>0042</b>"));
    EXPECT_EQ(texts.MaxDepth, QStringLiteral("unknown"));
    EXPECT_EQ(texts.BaudRate, QStringLiteral("19200"));
    EXPECT_EQ(texts.ComPort, QStringLiteral("3"));
    EXPECT_EQ(texts.Firmware, QStringLiteral("1.81"));
    EXPECT_EQ(texts.Shutter, QStringLiteral("Yes"));
    EXPECT_EQ(texts.CalDate, QStringLiteral("unknown")); // no calibration date yet

    // The reference leads into the window's own record, so the values set through it are what the
    // second StatusTextsOf call reads.
    CalibrationDataClass& calibration = EnsureCalibration(record);
    // 600.5 has an exact float value, so the text needs no rounding and differs from the number
    // only by the locale's comma.
    calibration.MaxDepth = 600.5f;
    calibration.CalTime = DateTimeToDayNumber(QDateTime(QDate(2023, 7, 4), QTime(10, 0)));
    record.Instrument.Config = QStringLiteral("T0");
    // This has to stay in force until the last comparison, because the depth's comma and the
    // expected short date both depend on it.
    ScopedLocale comma(DecimalCommaLocale());
    texts = StatusTextsOf(window, QString());
    EXPECT_EQ(texts.MaxDepth, QStringLiteral("600,5"));
    EXPECT_EQ(texts.Shutter, QStringLiteral("No"));
    EXPECT_EQ(texts.CalDate, QLocale().toString(QDate(2023, 7, 4), QLocale::ShortFormat));
    ResetWindow(window.Slot());
}

} // namespace
