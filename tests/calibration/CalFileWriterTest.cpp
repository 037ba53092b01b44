// Writing calibration text files: the number and date forms, the lines that
// depend on the calibration, failures, and text that must read back as it was.

#include "CalFileTestSupport.h"

#include "calibration/CalFile.h"
#include "calibration/CalFileLayouts.h"
#include "calibration/CalFileValueText.h"
#include "support/DeviceTypePrinting.h"
#include "support/FakeUserServices.h"
#include "support/SpecialFiles.h"
#include "util/DateUtils.h"
#include "util/FileKind.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace {

QStringList LinesOf(const CalibrationDataClass& cal)
{
    return CalFileLines(cal);
}

// The match is case-sensitive and anchored at the start of the line, so counting "Offset" leaves
// out the "NomOffset" and "FlOffset" lines. The offset test below relies on this to tell the three
// groups apart.
qsizetype CountStartingWith(const QStringList& lines, const QString& start)
{
    qsizetype count = 0;
    for (const QString& line : lines)
        count += line.startsWith(start) ? 1 : 0;
    return count;
}

// Everything but the type keeps its default, so the lines written for such a calibration show what
// the layout decides, not what a fixture happens to hold.
CalibrationDataClass OfType(DeviceType type)
{
    CalibrationDataClass cal;
    cal.DeviceType = type;
    return cal;
}

} // namespace

// R6Text keeps six significant digits, DText fifteen, and PText takes its precision from the
// argument's type. R6Text and PText also drop the zero before the decimal point, so a reader of
// these files must accept ".5" and "-.5".
TEST(CalFileValueText, NumberFormsFollowTheirFields)
{
    EXPECT_EQ(R6Text(123.4567891), QStringLiteral("123.457"));
    EXPECT_EQ(R6Text(0.000123456789), QStringLiteral(".000123457"));
    // Six significant digits are not six decimals: the seventh and eighth digits of 12345678 are
    // rounded away and zeros fill their places, with no exponent.
    EXPECT_EQ(R6Text(12345678), QStringLiteral("12345700"));
    EXPECT_EQ(R6Text(-0.5), QStringLiteral("-.5"));
    // A single widens to double before it is printed. 12.3f is really 12.30000019..., and fifteen
    // digits make that visible, where PText at seven digits gives back "12.3".
    EXPECT_EQ(DText(12.3f), QStringLiteral("12.3000001907349"));
    EXPECT_EQ(DText(200.0f), QStringLiteral("200"));
    EXPECT_EQ(DText(12345678), QStringLiteral("12345678"));
    EXPECT_EQ(PText(12.3f), QStringLiteral("12.3"));
    EXPECT_EQ(PText(0.123456789f), QStringLiteral(".1234568"));
    EXPECT_EQ(PText(-1.5e-06f), QStringLiteral("-1.5e-06"));
    // The literal is a double here, so PText gives fifteen digits; the single two lines up got
    // seven. Passing a double where a single was meant would change the file's text.
    EXPECT_EQ(PText(0.123456789012345678), QStringLiteral(".123456789012346"));
    EXPECT_EQ(PText(int32_t{-21000}), QStringLiteral("-21000"));
}

// The flag moves the epoch ten years, from 1970 to 1980: the two results for March 2015 differ by
// 315532800 seconds, which is 3652 days. It also changes the day in the bracket, written "5"
// without the flag and "05" with it.
TEST(CalFileValueText, CalTimeGivesSecondsFromTheEpochAndTheBracketedInstant)
{
    const double march2015 = DateSerial(2015, 3, 5) + TimeSerial(9, 7, 3);
    EXPECT_EQ(CalTimeText(march2015, false), QStringLiteral("1425546423 (03/5/15 09:07:03)"));
    EXPECT_EQ(CalTimeText(march2015, true), QStringLiteral("1110013623 (03/05/15 09:07:03)"));
    EXPECT_EQ(CalTimeText(DateSerial(2015, 8, 14) + 0.5, false),
              QStringLiteral("1439553600 (08/14/15 12:00:00)"));
    // Date value 0 is 30 December 1899, 25569 days before 1970, and 25569 * 86400 gives the
    // 2209161600 seconds. Dates before the epoch come out negative and are not refused.
    EXPECT_EQ(CalTimeText(0, false), QStringLiteral("-2209161600 (12/30/99 00:00:00)"));
    EXPECT_EQ(CalTimeText(0, true), QStringLiteral("-2524694400 (12/30/99 00:00:00)"));
    // Half a second rounds to whole seconds, and the bracket shows the rounded instant.
    EXPECT_EQ(CalTimeText(DateSerial(2001, 1, 1) + 59.6 / SecondsPerDay, true),
              QStringLiteral("662774460 (01/01/01 00:01:00)"));
    EXPECT_EQ(ModificationTimeText(DateSerial(2015, 8, 4) + 0.5), QStringLiteral("08/04/15 12:00:00"));
}

TEST(CalFileLayouts, ACalibrationOfNoKnownTypeWritesOnlyTheEnd)
{
    EXPECT_EQ(LinesOf(OfType(DeviceUnknown)), QStringList{"[End]"});
    EXPECT_EQ(LinesOf(OfType(DeviceUnmatched)), QStringList{"[End]"});
}

TEST(CalFileLayouts, OptionalGeneralLinesDependOnTheLayout)
{
    for (DeviceType type : {DeviceLumivane6, DeviceCCorvo, DeviceNerio2}) {
        SCOPED_TRACE(type);
        CalibrationDataClass cal = OfType(type);
        // Of the three types in the loop, DeviceNerio2 stands for the layout that writes MaxDepth
        // but neither a comment nor a modification time; the expectations below flip on this flag.
        const bool fathraNerio = type == DeviceNerio2;
        QStringList lines = LinesOf(cal);
        EXPECT_EQ(lines.contains(QStringLiteral("MaxDepth=0")), fathraNerio);
        // The comment is still empty here, so even the layouts that have a comment section must
        // leave out its heading.
        EXPECT_EQ(CountStartingWith(lines, QStringLiteral("[Comment]")), 0);

        cal.Comment = QStringLiteral("checked");
        cal.ModificationTime = DateSerial(2015, 8, 14) + 0.5;
        lines = LinesOf(cal);
        // On a string list startsWith compares the whole first element, so this also fixes the
        // place of the section: "[Comment]" has to be the very first line.
        EXPECT_EQ(lines.startsWith(QStringLiteral("[Comment]")), !fathraNerio);
        EXPECT_EQ(lines.contains(QStringLiteral("ModificationTime=08/14/15 12:00:00")), !fathraNerio);
    }
}

TEST(CalFileLayouts, OffsetLinesAppearOnlyWhenAnyOffsetIsSet)
{
    CalibrationDataClass six = OfType(DeviceLumivane6);
    six.SetDarkOffset(3, 0, 9); // index 0 is not a gain setting: still no offsets
    EXPECT_EQ(CountStartingWith(LinesOf(six), QStringLiteral("Offset")), 0);
    EXPECT_EQ(CountStartingWith(LinesOf(six), QStringLiteral("FlOffset")), 0);

    // The value that switches the lines on sits on channel 12, so the check for offsets has to
    // look at more channels than the eight the layout writes.
    six.SetFlOffset(12, 5, 1); // one offset anywhere, even on an unused channel
    const QStringList lines = LinesOf(six);
    // Eight channels times gain settings 1 to 5 makes 40 lines for each kind. Only a fluorescence
    // offset was set, yet the other two kinds are written in full as well.
    EXPECT_EQ(CountStartingWith(lines, QStringLiteral("Offset")), 8 * 5);
    EXPECT_EQ(CountStartingWith(lines, QStringLiteral("NomOffset")), 8 * 5);
    EXPECT_EQ(CountStartingWith(lines, QStringLiteral("FlOffset")), 8 * 5);

    CalibrationDataClass four = OfType(DeviceLumivane4);
    // A negative offset counts too: the question is whether a value differs from zero, not whether
    // it is greater.
    four.SetNomOffset(0, 1, -4);
    EXPECT_EQ(CountStartingWith(LinesOf(four), QStringLiteral("Offset")), 4 * 5);
    // This layout has no FlOffset lines, so an offset that switches on the other groups does not
    // bring them in.
    EXPECT_EQ(CountStartingWith(LinesOf(four), QStringLiteral("FlOffset")), 0);
}

TEST(CalFileLayouts, CorvoCountsAreWrittenInFullButTheThresholdIsRounded)
{
    CalibrationDataClass cal = OfType(DeviceACorvo);
    cal.SetTrNought(0, 12345678);
    cal.SetKDepthThresh(0, 0, 12345678);
    // Two roundings follow each other: Setgain stores 123.456789, at six decimals, and the writer
    // then cuts it to the six digits of 123.457.
    cal.Setgain(0, 1, 123.4567891);
    const QStringList lines = LinesOf(cal);
    EXPECT_TRUE(lines.contains(QStringLiteral("TrNought=12345678")));
    EXPECT_TRUE(lines.contains(QStringLiteral("KDepthThreshold=12345700")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Gain1=123.457")));
    EXPECT_EQ(lines.last(), QStringLiteral("[End]"));
    // The order of the lines is part of the format, so the last coefficient has to stand directly
    // before the end mark.
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("KDepthCoeff1=0"));
}

class CalFileSaving : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test writes to a path
        // built from a folder that could not be made.
        ASSERT_TRUE(m_dir.isValid());
        CalFile = QStringLiteral("previous.cal");
    }
    // CalFile outlives the fixture. Without the reset a later test would start with a path into a
    // temporary folder that is already gone.
    void TearDown() override { CalFile.clear(); }

    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Saves and loads back into a new calibration; null when either failed.
    std::shared_ptr<CalibrationDataClass> SaveAndReload(CalibrationDataClass& cal)
    {
        // The name is the same on each call, so a second round trip in one test replaces the first
        // file. A test that needs both files must save one under another path.
        const QString path = Path("roundtrip.cal");
        if (!cal.SaveCopyToFile(path))
            return nullptr;
        return LoadCalibration(path);
    }

    QTemporaryDir m_dir;
    // Collects the messages shown to the user. The tests read the list to prove that a failed save
    // reports through its result and that a load had nothing to complain about.
    FakeUserServices m_user;
};

TEST_F(CalFileSaving, SaveAsFileMakesThePathTheSourceAndTheLastCalibration)
{
    const auto cal = LoadCalibration(CalFixture(QStringLiteral("nerio2.cal")));
    ASSERT_TRUE(cal);
    cal->SetRNominal(0, 5); // marks the calibration changed
    // Without this the check that saving clears Changed could pass on a calibration that was never
    // marked.
    ASSERT_NE(cal->Changed, 0);
    const QString path = Path("saved.cal");
    EXPECT_TRUE(cal->SaveAsFile(path));
    EXPECT_EQ(cal->Changed, 0);
    EXPECT_EQ(cal->SourceFile(), path);
    EXPECT_EQ(cal->SavedFile(), path);
    EXPECT_EQ(CalFile, path);
    // The bytes are compared as they lie on disk: lines end in CR and LF, and the end mark has its
    // own line ending too.
    EXPECT_TRUE(FileBytes(path).endsWith("\r\n[End]\r\n"));
}

TEST_F(CalFileSaving, AFailedWriteChangesNothingAndKeepsThePreviousFile)
{
    const auto cal = LoadCalibration(CalFixture(QStringLiteral("lumivane2.cal")));
    ASSERT_TRUE(cal);
    // Taken before the failed saves, so the checks below compare with the path the load set and
    // not with anything a save may have left.
    const QString source = cal->SourceFile();
    cal->SetRNominal(0, 5);

    // The folder does not exist and the writer does not create it, so this save fails on the file
    // system and not on the content.
    const QString missingFolder = Path("no such folder/x.cal");
    const OperationResult saved = cal->SaveAsFile(missingFolder);
    EXPECT_FALSE(saved.ok);
    EXPECT_FALSE(saved.message.isEmpty());
    EXPECT_TRUE(m_user.messages().isEmpty()); // the caller shows it
    EXPECT_NE(cal->Changed, 0);
    EXPECT_EQ(cal->SourceFile(), source);
    EXPECT_EQ(cal->SavedFile(), source);
    EXPECT_EQ(CalFile, source); // as the load left it, not the failed path

    // A refused save leaves the previous good file exactly as it was.
    const QString previous = Path("previous.cal");
    ASSERT_TRUE(WriteFileBytes(previous, "previous contents"));
    // A bracketed word makes the comment unacceptable. The target can be written this time, so the
    // refusal comes from the content and has to happen before the old file is touched.
    cal->Comment = QStringLiteral("[draft]");
    EXPECT_FALSE(cal->SaveAsFile(previous));
    EXPECT_EQ(FileBytes(previous), QByteArray("previous contents"));
    EXPECT_EQ(cal->SourceFile(), source);
}

// A calibration takes the place of nothing but a file: a name that is, or
// links to, a named pipe, a device or a folder, or a loop of links, is
// refused before anything is written, and left as it was.
TEST_F(CalFileSaving, ANameThatIsNoFileIsRefusedAndLeftAsItWas)
{
    const auto cal = LoadCalibration(CalFixture(QStringLiteral("lumivane2.cal")));
    ASSERT_TRUE(cal);
    const QString source = cal->SourceFile();
    cal->SetRNominal(0, 5);
    ASSERT_TRUE(MakeNamedPipe(Path("pipe.cal")));
    // A link is judged by what it leads to, while the message below names the link itself:
    // to-pipe.cal is reported as "a named pipe".
    ASSERT_TRUE(QFile::link(Path("pipe.cal"), Path("to-pipe.cal")));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.cal"));
    // A symbolic link may point to a name that does not exist yet. loop1.cal is made first,
    // pointing at loop2.cal, and the next line closes the circle.
    ASSERT_TRUE(QFile::link(Path("loop2.cal"), Path("loop1.cal")));
    ASSERT_TRUE(QFile::link(Path("loop1.cal"), Path("loop2.cal")));
    struct Case {
        const char* name;
        QString kind;
    };
    // A vector and not a plain array, because the device row is added only when the test was able
    // to make the device.
    std::vector<Case> cases{{"pipe.cal", "a named pipe"},
                            {"to-pipe.cal", "a named pipe"},
                            {"folder.cal", "a folder"},
                            {"loop1.cal", "a loop of links"}};
    // A device of the test's own: only the superuser may make one, and
    // another user's run names none.
    if (MakeNullDevice(Path("node.cal")))
        cases.push_back({"node.cal", "a device"});
    // QDir::System is needed here: without it Qt leaves out pipes, devices and links that do not
    // resolve, and the comparison at the end could not notice one going missing. The list is taken
    // after the last name was made, so a leftover temporary file would show up as well.
    const QStringList before =
        QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OperationResult saved = cal->SaveAsFile(Path(c.name));
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.message, Path(c.name) + " is " + c.kind + ", not a file: nothing was written.");
        // The same calibration goes through all the rows, so a refused save that cleared Changed
        // would be noticed at once.
        EXPECT_NE(cal->Changed, 0);
        EXPECT_EQ(cal->SourceFile(), source);
        // The list of names at the end cannot tell a pipe from a file that replaced it under the
        // same name, so the kind is asked for again after each attempt.
        EXPECT_EQ(NotAFileKind(Path(c.name)), c.kind);
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
}

TEST_F(CalFileSaving, AMultiLineCommentReadsBackAsItWas)
{
    const auto cal = LoadCalibration(CalFixture(QStringLiteral("ccorvo.cal")));
    ASSERT_TRUE(cal);
    // Plain line feeds, an equals sign within a line, a lone closing bracket and a leading tab are
    // all allowed. The next test shows the forms that come close to these and are refused.
    cal->Comment = QStringLiteral("First line\nsecond line, with = and a ] sign\n\ttabbed");
    const auto back = SaveAndReload(*cal);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Comment, cal->Comment);
    EXPECT_TRUE(m_user.messages().isEmpty());
}

TEST_F(CalFileSaving, CommentsTheFileCannotHoldAreRefused)
{
    const auto cal = LoadCalibration(CalFixture(QStringLiteral("lumivane4.cal")));
    ASSERT_TRUE(cal);
    const QString path = Path("refused.cal");
    // Four grounds for refusal: a CR in the line break, a bracketed word at the start, one further
    // inside, and a comment that opens like the value line "Mu=5". An equals sign alone is no
    // ground, as the multi-line comment above shows.
    for (const char* comment : {"two\r\nlines", "[draft] copy", "see [note] here", "Mu=5 was wrong"}) {
        SCOPED_TRACE(comment);
        cal->Comment = QString::fromLatin1(comment);
        const OperationResult saved = cal->SaveCopyToFile(path);
        EXPECT_FALSE(saved.ok);
        EXPECT_TRUE(saved.message.startsWith(QStringLiteral("The calibration was not saved. The comment")));
        // No row saves successfully under this path, so its absence shows that a refusal leaves
        // not even an empty or partly written file.
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST_F(CalFileSaving, AFathraOrNerioCommentIsNotWrittenAndNotChecked)
{
    const auto cal = LoadCalibration(CalFixture(QStringLiteral("fathra2.cal")));
    ASSERT_TRUE(cal);
    // The same text stops a save of a Lumivane-2 above. Here the layout writes no comment, so the
    // text must not block the save, and it is lost on reading back.
    cal->Comment = QStringLiteral("[draft]");
    const auto back = SaveAndReload(*cal);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Comment, QString());
}

TEST_F(CalFileSaving, LabelsReadBackAsTheyWereOrAreRefused)
{
    const auto cal = LoadCalibration(CalFixture(QStringLiteral("lumivane4.cal")));
    ASSERT_TRUE(cal);

    // A bracketed word in the label would move the lines after it out of the
    // general section; the writer opens the section again.
    cal->Label = QStringLiteral("Lab [3]");
    auto back = SaveAndReload(*cal);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Label, QStringLiteral("Lab [3]"));
    // These two values are compared because they depend on the general section being open again
    // after the label; a reader left in another section would not bring them back.
    EXPECT_FLOAT_EQ(back->bCalTemp, cal->bCalTemp);
    EXPECT_FLOAT_EQ(back->DepthCal, cal->DepthCal);

    // NULs pad labels read from a Corvo image; the text file keeps the text.
    cal->Label = QStringLiteral("abc") + QString(13, QChar(u'\0'));
    // Three letters and 13 NULs make 16 characters. QString compares by length as well, so the
    // check below passes only if the padding is really gone.
    back = SaveAndReload(*cal);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Label, QStringLiteral("abc"));

    for (const char* label : {"Lab 3, deck", "Lab//3", "Lab\t3"}) {
        SCOPED_TRACE(label);
        cal->Label = QString::fromLatin1(label);
        // Labels follow the same limits as the serial number and configuration ID in the next
        // test: no comma, no double slash, no tab.
        const OperationResult saved = cal->SaveCopyToFile(Path("label.cal"));
        EXPECT_FALSE(saved.ok);
        EXPECT_TRUE(saved.message.startsWith(QStringLiteral("The calibration was not saved. The label")));
    }
}

// The serial number and the configuration ID are read back cut at ",", "//"
// or a tab, and trimmed of blanks: such a text is refused, and the file is not
// written; any other text reads back as it was.
TEST_F(CalFileSaving, SerialNumbersAndConfigurationsReadBackAsTheyWereOrAreRefused)
{
    const QString notSaved = QStringLiteral("The calibration was not saved. ");
    const QString separators = QStringLiteral(" cannot hold \",\" or \"//\".");
    const QString controls = QStringLiteral(" cannot hold tabs, line breaks or other control characters.");
    const QString blanks = QStringLiteral(" cannot begin or end with a blank.");
    const QString serial = QStringLiteral("The serial number");
    const QString config = QStringLiteral("The configuration ID");
    // The fixture decides the layout that is written, so the same rule is tried on more than one
    // family. An empty problem means that the save must succeed and both texts must come back.
    struct Case {
        const char* fixture;
        const char* serial;
        const char* config;
        QString problem; // "" reads back
    };
    // Each refused row has one bad field, so the message also proves that the right field is
    // named. The row with "\t3" expects the control character message, although the tab stands at
    // the beginning where a blank would be refused. A single slash, inner blanks, brackets, "="
    // and empty texts all pass.
    const Case cases[] = {
        {"lumivane4.cal", "SN,12", "T0", notSaved + serial + separators},
        {"lumivane4.cal", "SN//12", "T0", notSaved + serial + separators},
        {"lumivane4.cal", "SN\t12", "T0", notSaved + serial + controls},
        {"lumivane4.cal", " SN12", "T0", notSaved + serial + blanks},
        {"lumivane4.cal", "SN12 ", "T0", notSaved + serial + blanks},
        {"lumivane4.cal", "SN12", "T0,F", notSaved + config + separators},
        {"lumivane4.cal", "SN12", "T0 ", notSaved + config + blanks},
        {"nerio2.cal", "N2150800042", "1//2", notSaved + config + separators},
        {"acorvo.cal", "AV150842", "\t3", notSaved + config + controls},
        {"lumivane4.cal", "L4 12/3 [b]", "T0 / F", QString()},
        {"lumivane4.cal", "", "", QString()},
        {"nerio2.cal", "N2150800042", "a=b", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.serial + " / " + c.config);
        // Loaded anew for each row, so no text from an earlier row is carried over.
        const auto cal = LoadCalibration(CalFixture(QString::fromLatin1(c.fixture)));
        ASSERT_TRUE(cal);
        cal->SerialNum = QString::fromLatin1(c.serial);
        cal->ConfigStr = QString::fromLatin1(c.config);
        // Removes what an accepted row may have saved. With this the check that a refused row
        // leaves no file holds in any order of the rows.
        QFile::remove(Path("identity.cal"));
        const OperationResult saved = cal->SaveCopyToFile(Path("identity.cal"));
        if (!c.problem.isEmpty()) {
            EXPECT_FALSE(saved.ok);
            EXPECT_EQ(saved.message, c.problem);
            EXPECT_FALSE(QFile::exists(Path("identity.cal")));
            continue;
        }
        // The message is printed on failure, since an accepted row that is refused would otherwise
        // give no hint which rule caught it.
        ASSERT_TRUE(saved.ok) << saved.message.toStdString();
        const auto back = LoadCalibration(Path("identity.cal"));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->SerialNum, QString::fromLatin1(c.serial));
        EXPECT_EQ(back->ConfigStr, QString::fromLatin1(c.config));
    }
}

TEST_F(CalFileSaving, TextIsWrittenAsWindows1252AndOtherCharactersAreRefused)
{
    const auto cal = LoadCalibration(CalFixture(QStringLiteral("nerio2.cal")));
    ASSERT_TRUE(cal);
    cal->Label = QStringLiteral("Caf\u00E9 \u20AC");
    ASSERT_TRUE(cal->SaveCopyToFile(Path("ansi.cal")));
    // The bytes E9 and 80 are the Windows-1252 codes of the two characters; in UTF-8 they would
    // take two and three bytes. In the literal the space after \xE9 also ends the escape, which a
    // following hex digit would not.
    EXPECT_TRUE(FileBytes(Path("ansi.cal")).contains("\r\nLabel=Caf\xE9 \x80\r\n"));

    // The label from above is still set and was accepted, so the Greek letter in the channel name
    // is the one character that can cause the refusal.
    cal->Setname(1, QStringLiteral("\u03BB 440"));
    const OperationResult saved = cal->SaveCopyToFile(Path("greek.cal"));
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.message,
              QStringLiteral("The calibration was not saved. It holds the character \"\u03BB\", "
                             "which a calibration file cannot hold."));
    EXPECT_FALSE(QFile::exists(Path("greek.cal")));
}

// Values with more digits than the file keeps come back in the form the
// layout writes them: rounded to 6 digits, or at their own precision.
TEST_F(CalFileSaving, WriteThenReadGivesTheCalibrationBackPerFamily)
{
    const auto six = LoadCalibration(CalFixture(QStringLiteral("lumivane6.cal")));
    ASSERT_TRUE(six);
    six->Setgain(2, 3, 123.4567891);
    // Setting 0 is never a mu setting, so this stores Mu without renormalising the gains, and the
    // gain set just before stays as it is.
    six->SetMu(5, 0, 0.000123456789);
    six->DepthCal = 0.0123456789f;
    six->SetbTempCoeff(7, -1.23456789e-7);
    auto back = SaveAndReload(*six);
    ASSERT_TRUE(back);
    // The original still holds more digits than the file kept, so Compare has to treat values that
    // differ just by this rounding as equal. The exact rounded values are checked one by one
    // below.
    EXPECT_EQ(six->Compare(*back, -1), 0);
    EXPECT_DOUBLE_EQ(back->gain(2, 3), 123.457);
    EXPECT_DOUBLE_EQ(back->Mu(5), 0.000123457);
    EXPECT_FLOAT_EQ(back->DepthCal, 0.0123457f);
    EXPECT_DOUBLE_EQ(back->bTempCoeff(7), -1.23457e-7);
    EXPECT_EQ(back->ChRep(1), 8); // links come back from the shared wavelengths

    const auto corvo = LoadCalibration(CalFixture(QStringLiteral("acorvo.cal")));
    ASSERT_TRUE(corvo);
    // Seven digits, one more than the rounded form keeps: TrAir must come back in full, while KChi
    // in the next line is cut to 1.23457.
    corvo->SetTrAir(0, -7654321);
    corvo->SetKChi(0, 3, 1.23456789f);
    corvo->MaxDepth = 12.3f;
    back = SaveAndReload(*corvo);
    ASSERT_TRUE(back);
    EXPECT_EQ(corvo->Compare(*back, -1), 0);
    EXPECT_EQ(back->TrAir(0), -7654321);
    EXPECT_FLOAT_EQ(back->KChi(0, 3), 1.23457f);
    EXPECT_EQ(back->MaxDepth, 12.3f); // written with every digit of its double value
    EXPECT_EQ(back->name(1), QStringLiteral("a(532)"));

    const auto nerio = LoadCalibration(CalFixture(QStringLiteral("nerio8.cal")));
    ASSERT_TRUE(nerio);
    nerio->SetKL(7, 0.123456789f);
    nerio->SetKTau0(3, 0.123456789012345678);
    nerio->SetKS0(5, -123456789);
    // Seven digits are all a single is written with, so this value survives unchanged and can be
    // compared exactly, unlike KL above.
    nerio->kD2 = 7.654321e-9f;
    back = SaveAndReload(*nerio);
    ASSERT_TRUE(back);
    EXPECT_EQ(nerio->Compare(*back, -1), 0);
    EXPECT_EQ(back->KL(7), 0.1234568f); // seven digits of a single
    EXPECT_DOUBLE_EQ(back->KTau0(3), 0.123456789012346);
    EXPECT_EQ(back->KS0(5), -123456789);
    EXPECT_EQ(back->kD2, 7.654321e-9f);
    EXPECT_EQ(back->KXR(7, 6), nerio->KXR(7, 6));
}

TEST_F(CalFileSaving, TemperatureCoefficientsAreWrittenNormalised)
{
    const auto cal = LoadCalibration(CalFixture(QStringLiteral("nerio2.cal")));
    ASSERT_TRUE(cal);
    cal->SetKTPW(1, 20);
    cal->SetKkT(1, 0, 1);
    cal->SetKkT(1, 1, 0.01); // the polynomial is 1.2 at 20 degrees
    // Reads divide by the polynomial at the KTPW temperature: 1 + 0.01 * 20 = 1.2, so the stored
    // 0.01 reads as 0.00833...
    const double normalised = cal->KkT(1, 1);
    ASSERT_NEAR(normalised, 0.01 / 1.2, 1e-15);
    const auto back = SaveAndReload(*cal);
    ASSERT_TRUE(back);
    // The file holds the divided values. Their polynomial at 20 degrees is 0.8333 + 0.008333 * 20
    // = 1, so the division on the next read changes nothing and the result stays the same over
    // repeated saves. The tolerance allows for the digits lost in the text.
    EXPECT_NEAR(back->KkT(1, 1), normalised, 1e-15);
    EXPECT_NEAR(back->KkT(1, 0), 1 / 1.2, 1e-14);
}

TEST_F(CalFileSaving, DocumentedDifferencesAfterWriteAndRead)
{
    const auto cal = LoadCalibration(CalFixture(QStringLiteral("lumivane2.cal")));
    ASSERT_TRUE(cal);
    cal->CalTime = 0; // no calibration date: the two-digit year brings it back in 1999
    cal->ModificationTime = 1234;
    // A whole number, so SetROutOff has no fraction to take over into SigmaExp and only the offset
    // itself is tested.
    cal->SetROutOff(0, 1000); // no layout writes the reference offset
    const auto back = SaveAndReload(*cal);
    ASSERT_TRUE(back);
    // Day 0 is 30 December 1899. The bracket shows the year as "99", which is read as 1999, so the
    // date moves by a century.
    EXPECT_DOUBLE_EQ(back->CalTime, DateSerial(1999, 12, 30));
    EXPECT_EQ(back->ModificationTime, 0);
    EXPECT_EQ(back->ROutOff(0), 0);
}
