// The terminal's refresh without its window: what the response and data
// boxes and the depth, voltage and temperature panels show of the lines a
// sensor sends, and what it leaves in the window's records.

#include "instdialogs/TerminalRefresh.h"
#include "calibration/CalibrationDataClass.h"
#include "instdialogs/TerminalTexts.h"
#include "instrument/WindowContext.h"
#include "instrument/link/LineDispatch.h"
#include "processing/LineTestLines.h"
#include "processing/LineTypes.h"
#include "support/FakeSerialLink.h"
#include "support/ManualSteadyClock.h"
#include "support/SimulatedSensorLines.h"
#include "support/TestEnvironment.h"
#include "support/instrument/SensorWindows.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// A test starts with window 4 on an open fake port whose sensor counts as its own. Lines go
// through DispatchInstrumentLine to the window's TerminalQueue; UpdateTerminal then empties the
// queue into the TerminalDisplay and the window's Record. The window is only referred to and
// outlives the test, while the display and the clock are new for each test.
class TerminalRefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset here as well as in TearDown, so that nothing an earlier user of window 4 left in
        // its record or queue reaches the test.
        ResetWindow(window.Slot());
        window.Link().SetCommPort(1);
        // The port must be open: with a closed one a refresh empties the response text and shows
        // nothing of it.
        window.Link().SetPortOpen(true);
        // The lines are the window's sensor's (PortOwner.h).
        window.OnPort.SensorBecameOwn(window.Record.Instrument);
    }
    void TearDown() override { ResetWindow(window.Slot()); }

    // The lines arrive on the window's port, then one refresh runs.
    void Refresh(const QStringList& lines = {})
    {
        // Without lines the loop does nothing and a refresh over an empty queue runs, which must
        // leave the panels alone.
        for (const QString& line : lines)
            DispatchInstrumentLine(window, line);
        // The time comes from the manual clock, so the age of the last voltage grows only when a
        // test calls Advance.
        UpdateTerminal(window, display, clock.Now());
    }
    QString DataBox() { return display.DataBox.Text(); }

    // Declared before the window so that the fake links are in place when SetUp asks for its Link.
    // TearDown runs before the members are destroyed, so its reset still finds them too.
    ScopedFakeSerialLinks links;
    ManualSteadyClock clock;
    WindowContext& window = Window(4);
    TerminalDisplay display;
};

// The refresh writes the trimmed text back to the record, so box and record must agree afterwards.
// A leading CR LF or a lone CR goes, but a text that begins with LF keeps its start.
TEST_F(TerminalRefreshTest, ResponseBoxMirrorsTheResponseTextCutAndWithoutItsLeadingLineEnd)
{
    // The digits mark the end of the text: of 40000 characters the first 6552 go, leaving 33438
    // times "a" and then the ten digits. Cutting at the wrong end would lose them.
    const QString long40000 = QString(39990, u'a') + QStringLiteral("0123456789");
    // The boundary case: a text of exactly the limit is still shown whole.
    const QString exact = QString(ResponseBoxMaxLength, u'b');
    const struct {
        const char* what;
        QString response;
        QString shown;
    } cases[] = {
        {"40000 characters keep their last 33448", long40000, long40000.right(33448)},
        {"32767 characters are not cut", exact, exact},
        {"CR LF leaves", QStringLiteral("\r\nOK\r\n"), QStringLiteral("OK\r\n")},
        {"a lone CR leaves", QStringLiteral("\rOK"), QStringLiteral("OK")},
        {"LF CR stays", QStringLiteral("\n\rOK"), QStringLiteral("\n\rOK")},
        {"one removal per refresh", QStringLiteral("\r\n\r\nOK"), QStringLiteral("\r\nOK")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new display for each case, or ResponseChanged would still be true from the case
        // before.
        display = {};
        window.Record.ResponseText = c.response;
        Refresh();
        EXPECT_EQ(display.ResponseBox, c.shown);
        EXPECT_EQ(window.Record.ResponseText, c.shown);
        EXPECT_TRUE(display.ResponseChanged);
    }
}

// The first refresh turns the record's text into "abc", so the second finds box and record equal
// and has nothing to do. With the port closed, "more" is dropped from the record without ever
// reaching the box, which keeps what it showed.
TEST_F(TerminalRefreshTest, ResponseBoxIsLeftAloneWhileTheTextStaysAndEmptiedTextWhenThePortClosed)
{
    window.Record.ResponseText = QStringLiteral("\r\nabc");
    Refresh();
    // The test takes the flag back itself, so a true value afterwards could only come from the
    // second refresh.
    display.ResponseChanged = false;
    Refresh();
    EXPECT_FALSE(display.ResponseChanged);
    EXPECT_EQ(display.ResponseBox, QStringLiteral("abc"));

    window.Record.ResponseText = QStringLiteral("more");
    window.Link().SetPortOpen(false);
    Refresh();
    EXPECT_EQ(window.Record.ResponseText, QString());
    EXPECT_EQ(display.ResponseBox, QStringLiteral("abc"));
    EXPECT_FALSE(display.ResponseChanged);
}

TEST(TerminalTextsTest, DepthIsCutToHundredthsInTheWindowsUnitAndTheOtherPanelsShowTheirValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Cut, not rounded: 12.349 would round to 12.35.
    EXPECT_EQ(DepthPanelText(12.349f, true), QStringLiteral("12.34 m"));
    // The cut goes downwards, not towards zero: -0.004 is -0.4 hundredths, and the next whole
    // number below is -1.
    EXPECT_EQ(DepthPanelText(-0.004f, true), QStringLiteral("-0.01 m"));
    // 10 m are 32.808 ft, cut to 32.80; the closing zero is not shown.
    EXPECT_EQ(DepthPanelText(10.0f, false), QStringLiteral("32.8 ft"));
    // A value that is not finite gives dashes in every panel, whatever the unit.
    EXPECT_EQ(DepthPanelText(nan, true), QStringLiteral("---"));
    EXPECT_EQ(DepthPanelText(inf, false), QStringLiteral("---"));
    EXPECT_EQ(VoltagePanelText(12.5f, false), QStringLiteral(" 12.5 V"));
    // The voltage has a leading blank and no zero before the point, unlike the temperature below,
    // which keeps it in "-0.1 C".
    EXPECT_EQ(VoltagePanelText(0.5f, false), QStringLiteral(" .5 V"));
    // The second argument blanks the panel even for a good value; the refresh needs this once the
    // last voltage is too old.
    EXPECT_EQ(VoltagePanelText(12.5f, true), QStringLiteral("---"));
    EXPECT_EQ(VoltagePanelText(nan, false), QStringLiteral("---"));
    EXPECT_EQ(TempPanelText(18.25f), QStringLiteral("18.25 C"));
    EXPECT_EQ(TempPanelText(-inf), QStringLiteral("---"));
    EXPECT_EQ(TempPanelText(21.123457f), QStringLiteral("21.12346 C")); // 7 significant digits
    EXPECT_EQ(TempPanelText(-0.1f), QStringLiteral("-0.1 C"));

    // From here to the end of the test the locale has a decimal comma. Depth and temperature
    // follow it, the voltage keeps its point.
    ScopedLocale comma(DecimalCommaLocale());
    EXPECT_EQ(DepthPanelText(12.349f, true), QStringLiteral("12,34 m"));
    EXPECT_EQ(TempPanelText(18.25f), QStringLiteral("18,25 C"));
    EXPECT_EQ(VoltagePanelText(12.5f, false), QStringLiteral(" 12.5 V")); // the sensor's form
}

TEST(TerminalTextsTest, DecimalRowsRightAlignTheSensorsNumbers)
{
    RawSample lumivane;
    lumivane.Time = 1600000000;
    // Counts stand in columns six wide, sign included: 12345 still has one blank before it, and -7
    // has four. The gains take two characters each.
    lumivane.Snorm = {291, 1110, 0, 5, 12345, -7, 8, 9};
    lumivane.Gain = {3, 2, 2, 1, 1, 1, 0, 0};
    lumivane.Pressure = 12.5f;
    lumivane.Temp = 0.5f;
    lumivane.Error = 5;
    EXPECT_EQ(LumivaneDecimalRow(lumivane), QStringLiteral("         1600000000"
                                                           "   291  1110     0     5 12345    -7     8     9"
                                                           " 3 2 2 1 1 1 0 0"
                                                           "  12.5  .5 5\r\n"));

    RawSample corvo;
    corvo.Time = 1000;
    corvo.Hundredths = 5;
    corvo.Ratio[0] = 1234;
    corvo.Gain[0] = 3;
    corvo.Trans = 8388608;
    // A negative number has its sign where a positive one has a blank, hence "8388608,-.25, 30"
    // with no blank after the first comma. The zero before the point is dropped here too.
    corvo.Pressure = -0.25f;
    corvo.Temp = 30;
    EXPECT_EQ(CorvoDecimalRow(corvo), QStringLiteral(" 1000.5, 1234, 3, 8388608,-.25, 30\r\n"));
}

// Which lines reach the data box depends on the line's kind and on Raw Decimal. Hex records show
// as received or as a row worked out from the sample; housekeeping has no row and vanishes in
// decimal. Corvo decimal and Nerio lines show as received even with Raw Decimal on, while an
// undecodable Lumivane decimal record shows nothing. Raw counts and replies stay out of the box.
TEST_F(TerminalRefreshTest, EachFamilysLinesShowAsReceivedOrAsDecimalRows)
{
    using namespace testlines;
    // The last two characters are cut off and WithChecksum closes the record again, since the old
    // checksum would not fit the changed gains. Every gain is now one decimal digit, which gives
    // the row " 3 2 2 1 1 1 0 0".
    const QString singleDigitGains =
        WithChecksum(StarD.left(StarD.size() - 2).replace("3A2F1100", "32211100"));
    // The hexadecimal fields 3E8 and 4D2 are the 1000 and 1234 of the expected row.
    const QString corvo1000 = WithChecksum(QStringLiteral("*C000003E80504D23800000FFFF12C"));
    // Decimal records with a field that is no number decode to nothing.
    const QString lumivaneNoNumber =
        QString(LumivaneDecimal).replace(QStringLiteral(",2010,"), QStringLiteral(",2O10,"));
    // The blank inside the number spoils the field. The line is still expected in the box, because
    // Corvo decimal lines are shown as received.
    const QString corvoNoNumber =
        QString(CorvoLong).replace(QStringLiteral(",812.5,"), QStringLiteral(",81 2.5,"));
    const struct {
        const char* what;
        DeviceType device;
        QString line;
        bool rawDecimal;
        QString shown; // "" for nothing; a row is matched by its start
    } cases[] = {
        {"Lumivane hex", DeviceLumivane6, singleDigitGains, false, singleDigitGains + "\r\n"},
        {"single-digit gains", DeviceLumivane6, singleDigitGains, true, QStringLiteral(" 3 2 2 1 1 1 0 0")},
        {"housekeeping as hex", DeviceLumivane6, StarH, false, StarH + "\r\n"},
        {"housekeeping as decimal", DeviceLumivane6, StarH, true, QString()},
        {"Corvo hex as decimal", DeviceCCorvo, corvo1000, true, QStringLiteral(" 1000.5, 1234, 3,")},
        {"Corvo auxiliary as decimal", DeviceCCorvo, StarI, true, QString()},
        {"Corvo decimal as decimal", DeviceXCorvo, CorvoLong, true, CorvoLong + "\r\n"},
        {"Corvo decimal with a field that is no number", DeviceXCorvo, corvoNoNumber, true,
         corvoNoNumber + "\r\n"},
        {"Lumivane decimal with a field that is no number", DeviceLumivane6, lumivaneNoNumber, true,
         QString()},
        {"Nerio-4 as hex", DeviceNerio4, Nerio4Long, false, Nerio4Long + "\r\n"},
        {"Nerio-4 as decimal", DeviceNerio4, Nerio4Short, true, Nerio4Short + "\r\n"},
        {"Lumivane raw counts", DeviceLumivane6, StarV, false, QString()},
        {"a reply", DeviceLumivane6, QStringLiteral("Ver 1.23"), false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This must come before RawDecimal is set, as a new display also brings back the default
        // choice.
        display = {};
        display.RawDecimal = c.rawDecimal;
        window.Record.Instrument.DeviceType = c.device;
        Refresh({c.line});
        // The expected text selects the check: empty means box and flag untouched, a closing line
        // feed means the whole box must match, and anything else is looked for inside a decimal
        // row.
        if (c.shown.isEmpty()) {
            EXPECT_EQ(DataBox(), QString());
            EXPECT_FALSE(display.DataChanged);
        } else if (c.shown.endsWith(u'\n')) {
            EXPECT_EQ(DataBox(), c.shown);
        } else {
            EXPECT_TRUE(DataBox().contains(c.shown)) << DataBox().toStdString();
            // A decimal row already ends in CR LF and the box adds another, so a blank line
            // follows each row.
            EXPECT_TRUE(DataBox().endsWith(QStringLiteral("\r\n\r\n")));
        }
        // Lines that show nothing must leave the queue as well, or they would turn up in the next
        // case.
        EXPECT_EQ(window.TerminalQueue.size(), 0);
    }
}

// The panels are worked out again only when a line came in, and SensorPanelsChanged is sent only
// when a text differs from the one before. A voltage stays in view for 100 s after the line that
// brought it.
TEST_F(TerminalRefreshTest, PanelsFollowTheDecodedSamplesAndTheVoltageGoesBlankAfter100Seconds)
{
    using namespace testlines;
    window.Record.Instrument.DeviceType = DeviceCCorvo;
    Refresh({StarI}); // supply 78 -> 12 V
    // No calibration is loaded here, yet the voltage reaches the calibrated sample: it is taken
    // over from the raw one as it is.
    EXPECT_EQ(window.Record.LastCalibrated.Voltage, window.Record.LastRaw.Voltage);
    EXPECT_EQ(display.VoltagePanel, VoltagePanelText(window.Record.LastRaw.Voltage, false));
    EXPECT_TRUE(display.PanelsChanged);

    window.Record.Instrument.DeviceType = DeviceLumivane6;
    // Hexadecimal 7D is 125, in tenths of a volt 12.5.
    Refresh({StarH}); // the larger supply monitor, 7D: 12.5 V
    EXPECT_EQ(display.VoltagePanel, QStringLiteral(" 12.5 V"));
    // No depth or temperature has come yet, but zero is a finite number and is shown as such, not
    // as dashes.
    EXPECT_EQ(display.DepthPanel, QStringLiteral("0 m"));
    EXPECT_EQ(display.TempPanel, QStringLiteral("0 C"));

    // Data lines without a voltage keep it in view for 100 s, not longer.
    clock.Advance(100'000);
    Refresh({StarD});
    // At exactly 100 s the voltage still stands; the limit itself belongs to the allowed time.
    EXPECT_EQ(display.VoltagePanel, QStringLiteral(" 12.5 V"));
    // One second more and it goes, which also shows that the "*D" line at 100 s did not restart
    // the time.
    clock.Advance(1'000);
    Refresh({StarD});
    EXPECT_EQ(display.VoltagePanel, QStringLiteral("---"));

    // Depth follows the window's unit; nothing changes without a line. The
    // window hands new texts on, and only new ones.
    window.Record.LastCalibrated.Depth = 10;
    window.Plot.DepthInMeters = false;
    display.PanelsChanged = false;
    // The receiver ends the connection when it is destroyed with the test. The window lives on and
    // could otherwise call the lambda after its list is gone.
    QObject receiver;
    QStringList handed;
    QObject::connect(&window, &WindowContext::SensorPanelsChanged, &receiver,
                     [&](const QString& depth, const QString& voltage, const QString& temp) {
                         handed << depth + u'|' + voltage + u'|' + temp;
                     });
    // Depth and unit have both changed, but without a line the panels keep their old texts.
    Refresh();
    EXPECT_FALSE(display.PanelsChanged);
    // Even a line that decodes to nothing brings the panels up to date, here to 10 m in feet.
    Refresh({QStringLiteral("not data")});
    EXPECT_EQ(display.DepthPanel, QStringLiteral("32.8 ft"));
    Refresh({QStringLiteral("not data either")});
    // One entry for two lines: the second gave the same three texts, so no signal followed.
    EXPECT_EQ(handed, QStringList{QStringLiteral("32.8 ft|---|0 C")});
}

TEST_F(TerminalRefreshTest, AnUndecodableLineLeavesTheLastSamplesAndTheNextLineGoesOn)
{
    using namespace testlines;
    window.Record.Instrument.DeviceType = DeviceLumivane6;
    display.RawDecimal = true;
    Refresh({StarD});
    const RawSample raw = window.Record.LastRaw;
    const CalibratedSample calibrated = window.Record.LastCalibrated;
    // Makes sure that the first record was decoded. With an empty sample the comparisons below
    // would prove nothing.
    EXPECT_EQ(raw.Time, 1600000000);

    // A "*D" record whose time stamp is no hexadecimal number, and a decimal
    // record with a field that is no number.
    const QString bad = WithChecksum(StarD.left(StarD.size() - 2).replace(2, 8, "5F5E10G0"));
    // The checksum was made anew, so the line still counts as a "*D" record and fails only when
    // its fields are read. If it failed here, the test would exercise another path.
    ASSERT_EQ(GetLineType(bad), LineStarD);
    const QString noNumber =
        QString(LumivaneDecimal).replace(QStringLiteral(",1100,"), QStringLiteral(",1100\xff,"));
    ASSERT_EQ(GetLineType(noNumber), LineLumivaneDec);
    const qsizetype before = DataBox().size();
    // All three lines wait in one queue, so the refresh has to get past two failures before it
    // reaches the "*H".
    window.TerminalQueue.Add({bad, true});
    window.TerminalQueue.Add({noNumber, true});
    window.TerminalQueue.Add({StarH, true});
    UpdateTerminal(window, display, clock.Now());
    EXPECT_EQ(window.Record.LastRaw, raw);
    // Only the depth is compared with the copy, because the "*H" does change the voltage of the
    // calibrated sample.
    EXPECT_EQ(window.Record.LastCalibrated.Depth, calibrated.Depth);
    EXPECT_EQ(window.Record.LastCalibrated.Voltage, 12.5f); // the "*H" after it
    EXPECT_EQ(DataBox().size(), before);                    // no row for the bad lines, none for "*H"
}

// Both limits at work: the queue drops its oldest line when the thousandth arrives, and the box
// pushes out old text while one refresh works through the rest.
TEST_F(TerminalRefreshTest, AFullQueueEmptiesInOneTickAndTheDataBoxNeverPassesItsLimit)
{
    // Zeros fill the number to six digits, so all lines are equally long and the first field tells
    // which of them were kept.
    for (int i = 0; i < 1000; ++i)
        window.TerminalQueue.Add(
            {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')) + ",1,2,3,4,5,6,7,8,9,10,11,12", true});
    window.Record.Instrument.DeviceType = DeviceNerio4;
    UpdateTerminal(window, display, clock.Now());
    EXPECT_EQ(window.TerminalQueue.size(), 0);
    // The queue kept the last 999 lines; the box stops growing below 5000
    // characters and keeps the newest whole lines.
    const QString box = DataBox();
    const qsizetype shown = QStringLiteral("000999,1,2,3,4,5,6,7,8,9,10,11,12\r\n").size();
    // A line takes 35 characters with its CR LF. The box stays below 5000, so 4999 / 35 = 142
    // lines fit, 4970 characters in all.
    const qsizetype lines = (DataBoxMaxLength - 1) / shown;
    EXPECT_EQ(box.size(), lines * shown);
    EXPECT_TRUE(box.endsWith(QStringLiteral("000999,1,2,3,4,5,6,7,8,9,10,11,12\r\n")));
    // With 142 lines kept out of numbers up to 999, the oldest one shown is 1000 - 142 = 858.
    EXPECT_TRUE(box.startsWith(QStringLiteral("%1,").arg(1000 - lines, 6, 10, QLatin1Char('0'))));
}

// Two windows get the same lines, one in a single refresh and the other with a refresh after every
// line. Whatever the single refresh saves itself, the boxes, samples and panels must come out the
// same.
TEST_F(TerminalRefreshTest, ATicksLinesShowAndLeaveTheSamplesAsOneTickForEachWould)
{
    using namespace testlines;
    // Calibrated Lumivane-6 lines with others among them: decimal records,
    // whose counts the calibration works out, housekeeping, an undecodable
    // record and lines shown as received.
    const QString bad = WithChecksum(StarD.left(StarD.size() - 2).replace(2, 8, "5F5E10G0"));
    QStringList lines;
    // The extra lines come in 14 times, at i = 7, 57 and so on to 657. That makes 700 + 56 + 2 =
    // 758 lines, which the queue holds without dropping one; a dropped line would make the two
    // windows differ.
    for (int i = 0; i < 700; ++i) {
        lines << SensorLines::DataLine(DeviceLumivane6, i, 1'700'000'000'000 + 1000 * qint64(i));
        if (i % 50 == 7)
            lines << LumivaneDecimal << StarH << bad << CorvoLong;
    }
    // The batch ends with a record that cannot be decoded, so the final samples have to come from
    // the decimal record before it.
    lines << LumivaneDecimal << bad;
    // The fixture prepares only window 4, so this one gets its port and its sensor here.
    WindowContext& oneByOne = Window(3);
    TerminalDisplay oneByOneDisplay;
    oneByOne.Link().SetCommPort(2);
    oneByOne.Link().SetPortOpen(true);
    oneByOne.OnPort.SensorBecameOwn(oneByOne.Record.Instrument);
    for (WindowContext* w : {&window, &oneByOne}) {
        w->Record.Instrument.DeviceType = DeviceLumivane6;
        ASSERT_TRUE(EnsureCalibration(w->Record).SetSourceFile(KELDAVINE_TEST_DATA "/cal/lumivane6.cal").ok);
        w->Record.CalLoaded = true;
    }
    // Neither window is reset between the two modes: the second run starts from full boxes and the
    // samples of the first.
    for (const bool rawDecimal : {true, false}) {
        SCOPED_TRACE(rawDecimal ? "Raw Decimal" : "Raw Hex");
        display.RawDecimal = oneByOneDisplay.RawDecimal = rawDecimal;
        Refresh(lines);
        for (const QString& line : lines) {
            DispatchInstrumentLine(oneByOne, line);
            UpdateTerminal(oneByOne, oneByOneDisplay, clock.Now());
        }
        EXPECT_EQ(DataBox(), oneByOneDisplay.DataBox.Text());
        EXPECT_EQ(display.DataBox.Length(), oneByOneDisplay.DataBox.Length());
        EXPECT_EQ(window.Record.LastRaw, oneByOne.Record.LastRaw);
        EXPECT_EQ(window.Record.LastCalibrated, oneByOne.Record.LastCalibrated);
        EXPECT_EQ(display.DepthPanel, oneByOneDisplay.DepthPanel);
        EXPECT_EQ(display.VoltagePanel, oneByOneDisplay.VoltagePanel);
        EXPECT_EQ(display.TempPanel, oneByOneDisplay.TempPanel);
        // Without a box near its limit the comparison would say nothing about how old text is
        // pushed out.
        EXPECT_GT(display.DataBox.Length(), DataBoxMaxLength - 200) << "the box is full";
    }
    // Both windows were given a calibration, and TearDown resets only window 4, so window 3 is put
    // back here.
    EnsureCalibration(window.Record).Clear();
    EnsureCalibration(oneByOne.Record).Clear();
    ResetWindow(oneByOne.Slot());
}

TEST(TerminalDataBoxTest, ALineThatWouldFillTheBoxPushesOutAsManyCharactersAsItBrings)
{
    TerminalDataBox box;
    box.Add(QString(4990, u'a'));
    box.Add(QStringLiteral("0123456789"));
    // 4990 + 10 would be 5000, so ten characters leave at the front and the length stays 4990.
    EXPECT_EQ(box.Text(), QString(4980, u'a') + "0123456789"); // 5000 would be reached: 10 leave
    box.Add(QStringLiteral("xy"));                             // room again below 5000
    EXPECT_EQ(box.Length(), 4992);
    EXPECT_TRUE(box.Text().endsWith(QStringLiteral("0123456789xy")));

    // A line longer than the box: its end fills it.
    const QString huge = QString(6000, u'h') + "end";
    // 6003 characters come in and the last 5000 stay, "end" among them. Nothing of the earlier
    // text is left, and here the box does reach its limit.
    box.Add(huge);
    EXPECT_EQ(box.Text(), huge.right(DataBoxMaxLength));
    // After Clear the box must begin empty again and not carry on from the long text.
    box.Clear();
    box.Add(QStringLiteral("ab"));
    EXPECT_EQ(box.Text(), QStringLiteral("ab"));
}

} // namespace
