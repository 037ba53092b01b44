// Reading calibration text: what each line does to a calibration, and loading
// whole files through the SourceFile property.

#include "CalFileTestSupport.h"

#include "calibration/CalFile.h"
#include "calibration/CalibrationDataClass.h"
#include "support/FakeUserServices.h"
#include "support/PermissionsBindingRoot.h"
#include "util/DateUtils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Applies lines as one text, the heading carried from line to line.
void Apply(CalibrationDataClass& cal, const QStringList& lines)
{
    // ParseLineIntoCalClass gets the heading by reference and keeps the current section in it. It
    // starts empty on each call of Apply, so a second call on the same calibration adds to its
    // values but begins outside any section.
    QString heading;
    for (const QString& line : lines)
        cal.ParseLineIntoCalClass(line, heading);
}

} // namespace

TEST(ParseLineIntoCalClass, CommentSectionCollectsItsLinesUntilTheNextHeading)
{
    CalibrationDataClass cal;
    Apply(cal, {"[Comment]", "first line", "second line", "[General]", "Label=x"});
    // Lines are joined with nothing between them, so the text runs together as "linesecond".
    EXPECT_EQ(cal.Comment, QStringLiteral("first linesecond line"));

    CalibrationDataClass bracketed;
    Apply(bracketed, {"[Comment]", "a", "see [note]", "b"});
    EXPECT_EQ(bracketed.Comment, QStringLiteral("a")); // the bracketed word ends the comment

    // Being in a comment does not hide a key: the line is added to Comment and also sets Label.
    CalibrationDataClass keyInComment;
    Apply(keyInComment, {"[Comment]", "Label=kept"});
    EXPECT_EQ(keyInComment.Comment, QStringLiteral("Label=kept"));
    EXPECT_EQ(keyInComment.Label, QStringLiteral("kept"));
}

TEST(ParseLineIntoCalClass, KeysAreExactAndNumbersFollowTheLeadingNumberRule)
{
    CalibrationDataClass cal;
    // Gain2 is given twice, but only the exact key counts, so 7 stands. Gain3 is never matched and
    // keeps its initial 100, whereas "Gain4=" does match and its empty value writes 0. Blanks
    // inside a number are skipped, so "1 234.5" reads as 1234.5, and text without a leading number
    // reads as 0.
    Apply(cal, {"[Channel 1]", "Gain2=7", "Gain2 = 2", "gain3=5", "Gain4=", "Offset1=2.5", "Offset2=3.5",
                "Mu=-1.5E2", "[General]", "DepthCal=1 234.5", "MaxDepth=abc"});
    EXPECT_DOUBLE_EQ(cal.gain(0, 2), 7);   // "Gain2 " is no key
    EXPECT_DOUBLE_EQ(cal.gain(0, 3), 100); // nor is "gain3"
    EXPECT_DOUBLE_EQ(cal.gain(0, 4), 0);
    EXPECT_EQ(cal.DarkOffset(0, 1), 2); // integers round halves to even
    EXPECT_EQ(cal.DarkOffset(0, 2), 4);
    EXPECT_DOUBLE_EQ(cal.Mu(0), -150);
    EXPECT_FLOAT_EQ(cal.DepthCal, 1234.5f);
    EXPECT_FLOAT_EQ(cal.MaxDepth, 0);
}

TEST(ParseLineIntoCalClass, ValuesThatDoNotFitLeaveTheirFieldAlone)
{
    CalibrationDataClass cal;
    // Each key comes first with a value that fits and then with one that does not: 40000 is above
    // 32767, the limit of a 16-bit integer, 1e39 is above the largest float, and 3e9 is above
    // 2147483647. The second line must be dropped whole, neither clamped nor wrapped, so the first
    // value stays.
    Apply(cal, {"[Channel 1]", "Offset1=7", "Offset1=40000", "Lambda=470", "Lambda=1e9", "[General]",
                "MaxDepth=25", "MaxDepth=1e39", "[Attenuation]", "TrNought=12", "TrNought=3e9"});
    EXPECT_EQ(cal.DarkOffset(0, 1), 7);
    EXPECT_EQ(cal.lambda(0), 470);
    EXPECT_FLOAT_EQ(cal.MaxDepth, 25);
    EXPECT_EQ(cal.TrNought(0), 12);
}

TEST(ParseLineIntoCalClass, SectionsAddressTheirRecords)
{
    CalibrationDataClass cal;
    // "[Channels]" selects record -1 and "[Attenuation 14]" record 13, one past the last that the
    // loop below reads, so the values under both are dropped. "[Channel 9]" and "[Attenuation 13]"
    // reach records 8 and 12.
    Apply(cal, {"[Channel 9]", "Mu=3", "[Channels]", "Mu=4", "[Attenuation 14]", "TrPure=5",
                "Label=still read", "[Attenuation 13]", "TrPure=6"});
    EXPECT_DOUBLE_EQ(cal.Mu(8), 3);
    // Goes through the other records too, since a dropped value could have landed in a neighbour.
    for (int chan = 0; chan < 13; ++chan) {
        if (chan != 8) {
            EXPECT_DOUBLE_EQ(cal.Mu(chan), 0) << chan;
        }
        if (chan != 12) {
            EXPECT_EQ(cal.TrPure(chan), 0) << chan;
        }
    }
    EXPECT_EQ(cal.TrPure(12), 6);
    EXPECT_EQ(cal.Label, QStringLiteral("still read")); // single keys apply in any section
}

TEST(ParseLineIntoCalClass, WavelengthKeysDependOnTheSection)
{
    // Under a numbered attenuation heading the wavelength belongs to that attenuation record
    // alone: "[Attenuation 2]" fills KLambda(1) and leaves the channel wavelengths at 0.
    CalibrationDataClass numbered;
    Apply(numbered, {"[Attenuation 2]", "Lambda=532", "DeltaLambda=20"});
    EXPECT_EQ(numbered.KLambda(1), 532);
    EXPECT_EQ(numbered.KDeltaLambda(1), 20);
    EXPECT_EQ(numbered.lambda(1), 0);
    EXPECT_EQ(numbered.lambda(2), 0);

    // Under the plain "[Attenuation]" heading, one Lambda line fills KLambda(0) and the
    // wavelengths of channels 1 and 2. "[Scattering]" then sets channel 0 only, so the 650 written
    // before it must survive.
    CalibrationDataClass corvo;
    Apply(corvo, {"[Attenuation]", "Lambda=650", "[Scattering]", "Lambda=470", "DeltaLambda=20"});
    EXPECT_EQ(corvo.KLambda(0), 650);
    EXPECT_EQ(corvo.lambda(1), 650);
    EXPECT_EQ(corvo.lambda(2), 650);
    EXPECT_EQ(corvo.lambda(0), 470);
    EXPECT_EQ(corvo.bDeltaLambda(0), 20);
    EXPECT_EQ(corvo.KDeltaLambda(0), 0);
}

TEST(ParseLineIntoCalClass, CalTempCountsOnlyUnderItsThreeHeadings)
{
    CalibrationDataClass cal;
    // Numbered headings do not count, although "[Attenuation 1]" and "[Attenuation]" both select
    // record 0; the decision needs the heading itself and not just its record.
    Apply(cal, {"[Attenuation 1]", "CalTemp=20", "[Channel 1]", "CalTemp=20"});
    EXPECT_FLOAT_EQ(cal.bCalTemp, 0);
    EXPECT_FLOAT_EQ(cal.KCalTemp(0), 0);
    Apply(cal, {"[General]", "CalTemp=21", "[Attenuation]", "CalTemp=22"});
    EXPECT_FLOAT_EQ(cal.bCalTemp, 21);
    EXPECT_FLOAT_EQ(cal.KCalTemp(0), 22);
    // "[General]" and "[Scattering]" write the same field, so the later line wins and 21 becomes
    // 23.
    Apply(cal, {"[Scattering]", "CalTemp=23"});
    EXPECT_FLOAT_EQ(cal.bCalTemp, 23);
}

TEST(ParseLineIntoCalClass, OlderKeysCarryASecondValueInTheirFraction)
{
    CalibrationDataClass cal;
    // ROutOff=1000.25 splits into 1000 and a SigmaExp of 0.25, and also turns UseSigmaExp on.
    // Bb2c=2.098 splits into 2 and 0.098, which times 10 is the MuRho of 0.98. In channel 2 the
    // MuRho line comes first on purpose: Bb2c=3 has no fraction and must not overwrite the 0.5
    // with 0.
    Apply(cal, {"[Channel 1]", "ROutOff=1000.25", "Bb2c=2.098", "[Channel 2]", "MuRho=.5", "Bb2c=3"});
    EXPECT_DOUBLE_EQ(cal.ROutOff(0), 1000);
    EXPECT_DOUBLE_EQ(cal.SigmaExp(0), 0.25);
    EXPECT_TRUE(cal.UseSigmaExp(0));
    EXPECT_DOUBLE_EQ(cal.bb2c(0), 2);
    // Compared with a tolerance because 2.098 has no exact binary form, so its fraction carries a
    // rounding error.
    EXPECT_NEAR(cal.MuRho(0), 0.98, 1e-12);
    EXPECT_DOUBLE_EQ(cal.bb2c(1), 3);
    EXPECT_DOUBLE_EQ(cal.MuRho(1), 0.5);
}

TEST(ParseLineIntoCalClass, SerialCodesSetTheTypeAndTheLastCodeWins)
{
    // Here a code counts anywhere in the serial, so "xF2x" gives Nerio-2, while
    // GetCalFileDeviceType looks at the first two characters only. A serial without a code leaves
    // the type from the DeviceType line alone. Model names, unlike codes, match in any case.
    const struct {
        QStringList lines;
        DeviceType type;
    } cases[] = {
        {{"DeviceType=Nerio-4", "Serial=LV120345"}, DeviceLumivane6},
        {{"DeviceType=Nerio-4", "Serial=XY99"}, DeviceNerio4},
        {{"DeviceType=Foo"}, DeviceUnmatched},
        {{"DeviceType=c-corvo"}, DeviceCCorvo},
        {{"Serial=LV-N2"}, DeviceNerio2}, // both codes present: N2 comes later in the search
        {{"Serial=xF2x"}, DeviceNerio2},
        {{"Serial=lv1"}, DeviceUnknown}, // codes are case-sensitive
    };
    for (const auto& c : cases) {
        CalibrationDataClass cal;
        Apply(cal, c.lines);
        EXPECT_EQ(cal.DeviceType, c.type) << c.lines.join(u';').toStdString();
    }
}

TEST(ParseLineIntoCalClass, CalTimePrefersTheBracketedDate)
{
    // Noon on that day as a day number. 1439553600 seconds are 16661.5 days, which counted from
    // 1970 end at the same moment.
    const double aug2015 = DateSerial(2015, 8, 14) + 0.5;
    // Without a bracketed date the seconds count from 1970 for the Lumivane-2 but from
    // DayNumber1980 for the Nerio-2. The last case shows which part wins: its seconds, counted
    // from 1970, would give 30 December 1899, yet the bracketed year 99 is read as 1999.
    const struct {
        const char* type;
        const char* value;
        double expected;
    } cases[] = {
        {"Lumivane-2", "1439553600 (08/14/15 12:00:00)", aug2015},
        {"c-Corvo", "1439553600 (08/14/15 12:00:00)", aug2015},
        {"Lumivane-2", "1439553600", aug2015},
        {"Nerio-2", "1439553600", DayNumber1980 + 1439553600 / SecondsPerDay},
        {"Lumivane-6", "-2209161600 (12/30/99 00:00:00)", DateSerial(1999, 12, 30)},
    };
    for (const auto& c : cases) {
        CalibrationDataClass cal;
        // DeviceType has to come before CalTime, because the type known at that moment decides
        // where bare seconds start.
        Apply(cal, {QStringLiteral("DeviceType=") + c.type, QStringLiteral("CalTime=") + c.value});
        EXPECT_NEAR(cal.CalTime, c.expected, 1e-9) << c.type << " " << c.value;
    }
}

// Loads whole files through SetSourceFile. A load can change the calibration, its SourceFile and
// the global CalFile, and it returns a result whose message is left for the caller to show. The
// tests therefore check all of these, and that m_user received nothing.
class CalFileLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // A known earlier value lets a test see whether a load replaced CalFile or left it alone.
        CalFile = QStringLiteral("previous.cal");
    }
    // CalFile is global and would otherwise carry its value into the tests that run next.
    void TearDown() override { CalFile.clear(); }

    // Writing under the same name again replaces the earlier text, so loops can reuse one file for
    // all their cases.
    QString WriteText(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

    QTemporaryDir m_dir;
    FakeUserServices m_user;
};

TEST_F(CalFileLoading, AMissingFileChangesNothingAndSaysNothing)
{
    CalibrationDataClass cal;
    cal.Label = QStringLiteral("kept");
    const OperationResult loaded = cal.SetSourceFile(m_dir.filePath(QStringLiteral("absent.cal")));
    // A failure with an empty message tells the caller that nothing was loaded and that there is
    // nothing to show.
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.message, QString());
    EXPECT_EQ(cal.Label, QStringLiteral("kept"));
    EXPECT_EQ(cal.SourceFile(), QString());
    EXPECT_EQ(CalFile, QStringLiteral("previous.cal"));
    EXPECT_TRUE(m_user.messages().isEmpty());
}

// Only a channel section with a value makes a calibration: the head of a raw
// or calibrated data file names a type and a serial number as well, and would
// otherwise load as a calibration whose every value is 0.
TEST_F(CalFileLoading, ATextWithoutChannelCalibrationIsRefusedAndKeepsTheCalibration)
{
    const QByteArray lumivane = FileBytes(CalFixture(QStringLiteral("lumivane6.cal")));
    ASSERT_GT(lumivane.indexOf("[Channel 1]"), 0);
    // The cases come ever closer to a calibration: no text, no channel section, a channel section
    // without a line, headings such as "[Channel A]" and "[Channels]" that select no channel, and
    // a proper channel with an unknown key. The last three are real files or parts of them.
    const QByteArray texts[] = {
        "",
        "[End]\r\n",
        "[General]\r\nLabel=not a calibration\r\nSerial=XY1\r\n",
        "[General]\r\nDeviceType=Nerio-2\r\nSerial=N20918\r\n[Channel 1]\r\n[End]\r\n",
        "DeviceType=Lumivane-6\r\n[Channel A]\r\nName=bb(470)\r\n[Channels]\r\nMu=1\r\n",
        "[Channel 1]\r\nNot a key=1\r\n",
        lumivane.left(lumivane.indexOf("[Channel 1]")),
        FileBytes(TestDataPath(QStringLiteral("conversion/acorvo.raw"))),
        FileBytes(TestDataPath(QStringLiteral("conversion/lumivane6.dat.expected"))),
    };
    for (const QByteArray& text : texts) {
        const QString path = WriteText(QStringLiteral("none.cal"), text);
        // A new calibration for each text, so that a label lost in one round cannot affect the
        // next.
        CalibrationDataClass cal;
        cal.Label = QStringLiteral("kept");
        const OperationResult loaded = cal.SetSourceFile(path);
        EXPECT_EQ(cal.Label, QStringLiteral("kept")) << text.left(80).toStdString();
        EXPECT_EQ(cal.SourceFile(), QString());
        EXPECT_EQ(CalFile, QStringLiteral("previous.cal"));
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.message, "No calibration data found in file: " + path);
    }
    EXPECT_TRUE(m_user.messages().isEmpty()); // the caller shows it
    // One value in each channel section the model needs is enough.
    EXPECT_TRUE(
        LoadCalibration(WriteText(QStringLiteral("one.cal"), "DeviceType=c-Corvo\r\n[Scattering]\r\n"
                                                             "Mu=.5\r\n[Attenuation]\r\nPath=.25\r\n")));
}

// A file cut short, or without a channel section its model needs, would
// calibrate the missing channels with zeros. The program writes "[End]" as
// the last line of every file; files written by hand, or before that line,
// need their channel sections only.
TEST_F(CalFileLoading, ACutOrIncompleteFileIsRefusedWithWhatIsMissing)
{
    const QByteArray four = FileBytes(CalFixture(QStringLiteral("lumivane4.cal")));
    const QByteArray corvo = FileBytes(CalFixture(QStringLiteral("acorvo.cal")));
    const QByteArray nerio = FileBytes(CalFixture(QStringLiteral("nerio2.cal")));
    // The cases below cut the text before this line or chop it off by its length, so it must
    // really be the last one.
    ASSERT_TRUE(four.endsWith("\r\n[End]\r\n") && corvo.endsWith("\r\n[End]\r\n"));
    // The text up to (not including) the first occurrence of marker after from.
    const auto before = [](const QByteArray& text, const char* marker, qsizetype from = 0) {
        // Keys such as "Mu=" recur in each channel, so from starts the search at the heading of
        // the channel to be cut.
        const qsizetype at = text.indexOf(marker, from);
        EXPECT_GT(at, 0) << marker;
        return text.left(at);
    };
    // Removes everything from one heading up to another, so "[Channel 3]" to "[End]" takes
    // channels 3 and 4 together. The text is passed by value and the fixture's bytes stay whole
    // for the next case.
    const auto without = [](QByteArray text, const char* section, const char* next) {
        const qsizetype at = text.indexOf(section);
        const qsizetype end = text.indexOf(next, at);
        EXPECT_TRUE(at > 0 && end > at) << section;
        return text.remove(at, end - at);
    };
    // The note after "[General]" marks a file saved by the program, and such a file must have its
    // "[End]" line. Without the note, a missing "[End]" is accepted and only the channel sections
    // are checked.
    const QByteArray unstamped =
        QByteArray(four).replace("[General]          //Saved by Keldavine 2.95", "[General]");
    // Combines two traits of older files: a channel number without a space before it and no
    // "[End]" line.
    QByteArray olderHeadings = QByteArray(unstamped).replace("[Channel 4]", "[Channel4]");
    olderHeadings.chop(int(qstrlen("[End]\r\n")));

    const QString cut =
        QStringLiteral("The calibration file %1 was cut short: it ends before its [End] line.");
    struct Case {
        const char* name;
        QByteArray text;
        QString problem; // "%1" is the path; "" loads
    };
    // The expected messages also fix the order of the checks. A text with no channel value is
    // reported as holding no calibration data, even though its end is gone too. A cut comes next:
    // the text cut in channel 1 also lacks channels 3 and 4, but only the cut is named. Missing
    // sections are listed last, for files that are not cut.
    const Case cases[] = {
        {"in General", before(four, "Label="), QStringLiteral("No calibration data found in file: %1")},
        {"in channel 1", before(four, "Mu=", four.indexOf("[Channel 1]")), cut},
        {"in channel 3", before(four, "Sigma2=", four.indexOf("[Channel 3]")), cut},
        {"in channel 4", before(four, "TempCoeff=", four.indexOf("[Channel 4]")), cut},
        {"before End", before(four, "[End]"), cut},
        {"Corvo in Attenuation", before(corvo, "Chi0="), cut},
        {"Nerio in channel 2", before(nerio, "kT0=", nerio.indexOf("[Attenuation 2]")), cut},
        {"channels 3 and 4 gone", without(four, "[Channel 3]", "[End]"),
         QStringLiteral("The calibration file %1 lacks [Channel 3] and [Channel 4], which a calibration of "
                        "the Lumivane-4 needs.")},
        {"channel 2 gone", without(four, "[Channel 2]", "[Channel 3]"),
         QStringLiteral("The calibration file %1 lacks [Channel 2], which a calibration of the Lumivane-4 "
                        "needs.")},
        {"no Attenuation", without(corvo, "[Attenuation]", "[End]"),
         QStringLiteral("The calibration file %1 lacks [Attenuation], which a calibration of the a-Corvo "
                        "needs.")},
        {"no Attenuation 1", without(nerio, "[Attenuation 1]", "[Attenuation 2]"),
         QStringLiteral("The calibration file %1 lacks [Attenuation 1], which a calibration of the Nerio-2 "
                        "needs.")},
        {"hand-written, whole", unstamped.left(unstamped.indexOf("[End]")), QString()},
        {"hand-written, channel 4 gone", before(unstamped, "[Channel 4]"),
         QStringLiteral("The calibration file %1 lacks [Channel 4], which a calibration of the Lumivane-4 "
                        "needs.")},
        {"older headings, whole", olderHeadings, QString()},
        // An older file that names its model by its serial number alone.
        {"typed by its serial number", QByteArray(four).replace("DeviceType=Lumivane-4\r\n", ""), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that loads puts its own path into CalFile, so the value must be set again for
        // each round.
        CalFile = QStringLiteral("previous.cal");
        const QString path = WriteText(QStringLiteral("cut.cal"), c.text);
        CalibrationDataClass cal;
        cal.Label = QStringLiteral("kept");
        const OperationResult loaded = cal.SetSourceFile(path);
        if (c.problem.isEmpty()) {
            EXPECT_TRUE(loaded.ok) << loaded.message.toStdString();
            EXPECT_EQ(cal.DeviceType, DeviceLumivane4);
            // This name belongs to the fourth channel, so it shows that reading went on to the
            // last section, including the one headed "[Channel4]".
            EXPECT_EQ(cal.name(3), QStringLiteral("880 nm"));
            EXPECT_EQ(cal.SourceFile(), path);
            continue;
        }
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.message, c.problem.arg(path));
        EXPECT_EQ(cal.Label, QStringLiteral("kept"));
        EXPECT_EQ(cal.SourceFile(), QString());
        EXPECT_EQ(CalFile, QStringLiteral("previous.cal"));
    }
    EXPECT_TRUE(m_user.messages().isEmpty()); // the caller shows it
}

TEST_F(CalFileLoading, AnUnreadableFileIsReportedAndLeavesTheCalibrationCleared)
{
    const QString path = WriteText(QStringLiteral("locked.cal"), "DeviceType=Nerio-2\r\n");
    // An empty set of permissions takes away all access, so the file exists but cannot be opened.
    QFile(path).setPermissions(QFileDevice::Permissions());
    const PermissionsBindingRoot bindingRoot;
    // Where the process can read the file in spite of its permissions, the failure cannot be
    // brought about and the test is skipped.
    if (!ReadingIsRefused(path))
        GTEST_SKIP() << bindingRoot.NotRefusedText();
    CalibrationDataClass cal;
    cal.Label = QStringLiteral("gone");
    const OperationResult loaded = cal.SetSourceFile(path);
    // Unlike a missing or refused file, this one costs the calibration its contents: the label is
    // gone and the type is back to DeviceUnknown, because clearing comes before the failed
    // opening.
    EXPECT_EQ(cal.Label, QString());
    EXPECT_EQ(cal.DeviceType, DeviceUnknown);
    EXPECT_EQ(cal.SourceFile(), QString());
    EXPECT_FALSE(loaded.ok);
    EXPECT_TRUE(loaded.message.startsWith(QStringLiteral("Error opening file: ")));
    EXPECT_TRUE(loaded.message.endsWith(".\n" + path));
    EXPECT_TRUE(m_user.messages().isEmpty());
}

TEST_F(CalFileLoading, AFileWithoutATypeIsALumivane6WithTheUsualLinks)
{
    QByteArray text;
    // With no type given, the file is held to the eight channels of a Lumivane-6, so each section
    // needs at least one value. Channels 2 and 8 give theirs as a name, from which the wavelength
    // 532 is taken.
    for (int channel = 1; channel <= 8; ++channel) {
        text += "[Channel " + QByteArray::number(channel) + "]\r\n";
        text += channel == 2 ? "Name=bb 532\r\n" : channel == 8 ? "Name=chl 532\r\n" : "Mu=1\r\n";
    }
    const QString path = WriteText(QStringLiteral("old.ini"), text);
    const auto cal = LoadCalibration(path);
    ASSERT_TRUE(cal);
    EXPECT_EQ(cal->DeviceType, DeviceLumivane6);
    EXPECT_EQ(CalFile, path);
    // Filling in the type and the links during a load does not count as a change.
    EXPECT_EQ(cal->Changed, 0);
    // lambda(1) = lambda(7) = 532 and lambda(3) = lambda(6) = 0
    EXPECT_EQ(cal->ChEx(1), 1);
    // The argument counts from 0 and the stored channel from 1. ChRep(1) = 8 points to index 7,
    // and ChEx(7) = 2 points back to index 1; indexes 3 and 6 are paired in the same way.
    EXPECT_EQ(cal->ChRep(1), 8);
    EXPECT_EQ(cal->ChEx(3), 3);
    EXPECT_EQ(cal->ChEx(7), 2);
    EXPECT_EQ(cal->ChRep(3), 7);
    EXPECT_EQ(cal->ChEx(6), 4);
}

TEST_F(CalFileLoading, CorvoChannelsAreNamedFromTheirWavelengths)
{
    // One wavelength under the plain "[Attenuation]" heading serves channels 1 and 2, so both
    // names carry 532.
    const auto corvo =
        LoadCalibration(WriteText(QStringLiteral("c.cal"), "[General]\r\nDeviceType=c-Corvo\r\n"
                                                           "[Scattering]\r\nMu=1\r\n"
                                                           "[Attenuation]\r\nLambda=532\r\n"));
    ASSERT_TRUE(corvo);
    EXPECT_EQ(corvo->name(0), QStringLiteral("bb(0)")); // no scattering wavelength in the file
    EXPECT_EQ(corvo->name(1), QStringLiteral("c(532)"));
    EXPECT_EQ(corvo->name(2), QStringLiteral("k(532)"));

    // The names are given as they are: channels 1 and 2 keep the wavelengths the file gave them.
    const auto absorption = LoadCalibration(
        WriteText(QStringLiteral("a.cal"),
                  "DeviceType=a-Corvo\r\n[Scattering]\r\nLambda=470\r\n[Attenuation 1]\r\nLambda=650\r\n"));
    ASSERT_TRUE(absorption);
    EXPECT_EQ(absorption->name(0), QStringLiteral("bb(470)"));
    // The 650 was read into the attenuation record, so the name is built from there while
    // lambda(1) stays 0.
    EXPECT_EQ(absorption->name(1), QStringLiteral("a(650)"));
    EXPECT_EQ(absorption->lambda(1), 0);
}

TEST_F(CalFileLoading, EveryLoadStartsFromAClearedCalibration)
{
    const auto cal = LoadCalibration(CalFixture(QStringLiteral("lumivane6.cal")));
    ASSERT_TRUE(cal);
    // Without a comment in the first file, the empty Comment expected after the second load would
    // prove nothing.
    ASSERT_FALSE(cal->Comment.isEmpty());
    const QString nerio = CalFixture(QStringLiteral("nerio2.cal"));
    // The same object is loaded again. Comment lines are appended and absent keys change nothing,
    // so without clearing first, the old comment, names and Mu would remain.
    cal->SetSourceFile(nerio);
    ASSERT_EQ(cal->SourceFile(), nerio);
    EXPECT_EQ(cal->Comment, QString());
    EXPECT_EQ(cal->name(5), QString());
    EXPECT_DOUBLE_EQ(cal->Mu(0), 0);
    EXPECT_EQ(cal->DeviceType, DeviceNerio2);
}

TEST_F(CalFileLoading, TextIsReadAsWindows1252)
{
    // A hex escape takes in every hex digit that follows it, so the blank after \x80 keeps the 5
    // out of it. Byte 0x80 tells the encodings apart: Windows-1252 makes it the euro sign, Latin-1
    // a control character. The two attenuation sections are there because a Nerio-2 does not load
    // without them.
    const auto cal = LoadCalibration(WriteText(QStringLiteral("label.cal"), "DeviceType=Nerio-2\r\n"
                                                                            "Label=Caf\xE9 \x80 5\r\n"
                                                                            "[Attenuation 1]\r\nL=1\r\n"
                                                                            "[Attenuation 2]\r\nL=1\r\n"));
    ASSERT_TRUE(cal);
    EXPECT_EQ(cal->Label, QStringLiteral("Caf\u00E9 \u20AC 5"));
}
