#include "datafiles/RawConverter.h"
#include "calibration/CalibrationDataClass.h"
#include "datafiles/ConversionOutput.h"
#include "optics/ProcessingParams.h"
#include "optics/ProcessingSettings.h"
#include "support/FakeUserServices.h"
#include "support/FillingDisk.h"
#include "support/SimulatedSensorLines.h"
#include "support/SpecialFiles.h"
#include "support/TakenWhileWritten.h"
#include "support/TestEnvironment.h"
#include "util/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <thread>

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString Fixture(const QString& name)
{
    return TestDataPath(QStringLiteral("conversion/") + name);
}

// The good "*D" record of the Lumivane-6 fixture.
QByteArray LumivaneRecord()
{
    for (const QByteArray& line : ReadBytes(Fixture("lumivane6.raw")).split('\r')) {
        if (line.startsWith("*D"))
            return line;
    }
    return {};
}

// The body of a calibrated file: its data lines.
QByteArray DataPart(const QByteArray& dat)
{
    return dat.mid(dat.indexOf("[Data]\r\n"));
}

class RawConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ClearAllSettings();
        SaveSetting("Sigma", "aStar", "0.05");
        m_sigma = CurrentSigmaParams;
        m_prefs = CurrentBbPrefs;
        LoadSigmaParams(CurrentSigmaParams);
        LoadBbPrefs(CurrentBbPrefs);
        DialogAnswer = AnswerYes;
    }
    void TearDown() override
    {
        CurrentSigmaParams = m_sigma;
        CurrentBbPrefs = m_prefs;
        DialogAnswer = AnswerYes;
        // The converters tell their caller what went wrong; they show nothing.
        EXPECT_EQ(m_user.messages(), QStringList());
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    ConversionResult ToDat(const QString& raw, const QString& dat, const CalibrationDataClass& calibration)
    {
        return ConvertRawToDat(raw, dat, calibration, m_stop, true);
    }
    ConversionResult ToDat(const QString& raw, const QString& dat)
    {
        return ToDat(raw, dat, LumivaneCalibration());
    }
    ConversionResult ToDecimal(const QString& raw, const QString& dec, bool housekeeping = true)
    {
        return ConvertRawToDecimal(raw, dec, m_stop, true, housekeeping);
    }

    CalibrationDataClass LumivaneCalibration() const
    {
        CalibrationDataClass calibration;
        calibration.SetSourceFile(Fixture("lumivane6.cal"));
        return calibration;
    }

    QTemporaryDir m_dir;
    FakeUserServices m_user;
    CancellationToken m_stop;

private:
    SigmaParams m_sigma;
    bbPrefs m_prefs;
};

TEST_F(RawConverterTest, DecimalFilesMatchTheHandComputedValues)
{
    struct Case {
        const char* raw;
        bool housekeeping;
        const char* expected;
    };
    for (const Case& c : {Case{"lumivane6.raw", true, "lumivane6.dec.expected"},
                          Case{"lumivane6.raw", false, "lumivane6.nohk.dec.expected"},
                          Case{"acorvo.raw", true, "acorvo.dec.expected"}}) {
        EXPECT_EQ(ToDecimal(Fixture(c.raw), Path("out.dec"), c.housekeeping).error, ConversionOk);
        EXPECT_EQ(ReadBytes(Path("out.dec")), ReadBytes(Fixture(c.expected))) << c.expected;
    }
    const ConversionResult nerio = ToDecimal(Fixture("nerio2.raw"), Path("nerio.dec"));
    EXPECT_EQ(nerio.error, ConversionOk);
    EXPECT_EQ(nerio.message, "");
    EXPECT_EQ(ReadBytes(Path("nerio.dec")), "Time,");
}

TEST_F(RawConverterTest, DecimalConversionTakesTheModelFromTheDataLinesWithoutHeader)
{
    QByteArray raw;
    for (const QByteArray& line : ReadBytes(Fixture("lumivane6.raw")).split('\r')) {
        if (line.trimmed().startsWith('*'))
            raw += line.trimmed() + '\r';
    }
    WriteBytes(Path("bare.raw"), raw);
    EXPECT_EQ(ToDecimal(Path("bare.raw"), Path("bare.dec")).error, ConversionOk);
    EXPECT_EQ(ReadBytes(Path("bare.dec")), ReadBytes(Fixture("lumivane6.dec.expected")));
}

// Housekeeping columns come from the file being converted, never from one
// converted before it.
TEST_F(RawConverterTest, EachDecimalConversionStartsWithFreshHousekeeping)
{
    ASSERT_EQ(ToDecimal(Fixture("lumivane6.raw"), Path("first.dec")).error, ConversionOk);
    WriteBytes(Path("plain.raw"), LumivaneRecord() + '\r');
    ASSERT_EQ(ToDecimal(Path("plain.raw"), Path("plain.dec")).error, ConversionOk);
    const QList<QByteArray> fields = ReadBytes(Path("plain.dec")).split('\n').at(1).split(',');
    ASSERT_EQ(fields.size(), 2 + 8 * 4 + 8 + 8 + 1 + 4 + 1);
    EXPECT_EQ(fields[3], "0");                 // SigOff1
    EXPECT_EQ(fields[4], "0");                 // Ref1
    EXPECT_EQ(fields[fields.size() - 5], "0"); // VSupA
}

TEST_F(RawConverterTest, StopKeepsTheHeaderAndTheLinesConvertedSoFar)
{
    WriteBytes(Path("long.raw"), (LumivaneRecord() + '\r').repeated(1000));
    ShowProgress("Keldavine Processing", "long.raw", ConversionProgressMaximum, m_stop);
    m_user.PressStopAtProgressStep(2); // the first move of the bar comes after 300 lines
    const ConversionResult result = ToDat(Path("long.raw"), Path("long.dat"));
    EXPECT_EQ(result.error, ConversionOk);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.samplesWritten, 300);
    EXPECT_EQ(DialogAnswer, AnswerYes); // Stop answers no question
    const QByteArray dat = ReadBytes(Path("long.dat"));
    EXPECT_TRUE(dat.startsWith("[Header]\r\n"));
    EXPECT_EQ(dat.mid(dat.indexOf("[Data]\r\n") + 8).count("\r\n"), 300);
}

// Another window's tick may ask something while a conversion runs; without
// windows the question takes its default, here Cancel. That answer is no Stop.
TEST_F(RawConverterTest, AQuestionAnsweredCancelMeanwhileDoesNotStopTheConversion)
{
    WriteBytes(Path("long.raw"), (LumivaneRecord() + '\r').repeated(1000));
    UserServices* fake = InstallUserServices(nullptr);
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        AskYesNoCancel("Save changes to unit.cal?", "Save As...", "Don't Save", "Cancel", AnswerCancel);
        asked = true;
    });
    const ConversionResult result = ToDat(Path("long.raw"), Path("long.dat"));
    InstallUserServices(fake);
    EXPECT_TRUE(asked);
    EXPECT_EQ(DialogAnswer, AnswerCancel);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.samplesWritten, 1000);
}

TEST_F(RawConverterTest, ProgressRunsFromZeroToTheMaximum)
{
    WriteBytes(Path("long.raw"), (LumivaneRecord() + '\r').repeated(1000));
    EXPECT_EQ(ToDat(Path("long.raw"), Path("long.dat")).error, ConversionOk);
    QList<int> values;
    for (const FakeUserServices::ProgressCall& call : m_user.progressCalls())
        values << call.value;
    ASSERT_GE(values.size(), 4);
    EXPECT_EQ(values.first(), 0);
    EXPECT_EQ(values.last(), ConversionProgressMaximum);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

// A batch converts on worker threads: their progress goes to the sink they
// are given, never to the progress window, and the output is the one the
// user-interface thread writes.
TEST_F(RawConverterTest, AConversionOnAWorkerThreadReportsOnlyToItsSink)
{
    WriteBytes(Path("long.raw"), (LumivaneRecord() + '\r').repeated(1000));
    ASSERT_EQ(ToDat(Path("long.raw"), Path("here.dat")).error, ConversionOk);
    ASSERT_EQ(ToDecimal(Path("long.raw"), Path("here.dec")).error, ConversionOk);
    m_user.ClearRecords();

    const CalibrationDataClass calibration = LumivaneCalibration();
    QList<int> datValues, decValues;
    ConversionResult dat, dec, silent;
    std::thread worker([&] {
        dat = ConvertRawToDat(Path("long.raw"), Path("worker.dat"), calibration, m_stop, true,
                              [&](int value) { datValues << value; });
        dec = ConvertRawToDecimal(Path("long.raw"), Path("worker.dec"), m_stop, true, true,
                                  [&](int value) { decValues << value; });
        silent = ConvertRawToDat(Path("long.raw"), Path("silent.dat"), calibration, m_stop, true);
    });
    worker.join();

    EXPECT_EQ(m_user.progressCalls().size(), 0u);
    for (const ConversionResult& result : {dat, dec, silent})
        EXPECT_EQ(result.error, ConversionOk);
    for (const QList<int>& values : {datValues, decValues}) {
        ASSERT_GE(values.size(), 4);
        EXPECT_EQ(values.first(), 0);
        EXPECT_EQ(values.last(), ConversionProgressMaximum);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    }
    const auto body = [](const QByteArray& dat) { return dat.mid(dat.indexOf("[Data]")); };
    EXPECT_EQ(body(ReadBytes(Path("worker.dat"))), body(ReadBytes(Path("here.dat"))));
    EXPECT_EQ(body(ReadBytes(Path("silent.dat"))), body(ReadBytes(Path("here.dat"))));
    EXPECT_EQ(ReadBytes(Path("worker.dec")), ReadBytes(Path("here.dec")));
}

TEST_F(RawConverterTest, FilesThatCannotBeOpenedAreReported)
{
    const ConversionResult dat = ToDat(Path("none.raw"), Path("none.dat"));
    EXPECT_EQ(dat.error, ErrorFileNotFound);
    EXPECT_TRUE(dat.message.startsWith("Error opening " + Path("none.raw") + ": "))
        << dat.message.toStdString();
    const ConversionResult dec = ToDecimal(Path("none.raw"), Path("none.dec"), false);
    EXPECT_EQ(dec.error, ErrorFileNotFound);
    EXPECT_EQ(dec.message, dat.message);
    EXPECT_FALSE(QFile::exists(Path("none.dat")));
    EXPECT_FALSE(QFile::exists(Path("none.dec")));

    ASSERT_TRUE(QDir(m_dir.path()).mkdir("taken.dat"));
    const ConversionResult taken = ToDat(Fixture("lumivane6.raw"), Path("taken.dat"));
    EXPECT_EQ(taken.error, ErrorPathAccess);
    EXPECT_EQ(taken.message, Path("taken.dat") + " is a folder, not a file: nothing was written.");
    EXPECT_TRUE(QFileInfo(Path("taken.dat")).isDir());
}

// A name taken by a named pipe is refused before a line is read: the
// progress never moves, so a batch does not convert a whole cast only to
// leave it unwritten. The decimal conversion of the batch refuses it alike.
TEST_F(RawConverterTest, ANameTakenByAPipeIsRefusedBeforeAnythingIsConverted)
{
    for (const bool decimal : {false, true}) {
        SCOPED_TRACE(decimal ? "decimal" : "calibrated");
        m_user.ClearRecords();
        const QString output = Path(decimal ? "cast.dec" : "cast.dat");
        ASSERT_TRUE(MakeNamedPipe(output));
        const ConversionResult result =
            decimal ? ToDecimal(Fixture("lumivane6.raw"), output) : ToDat(Fixture("lumivane6.raw"), output);
        EXPECT_EQ(result.error, ErrorPathAccess);
        EXPECT_EQ(result.message, output + " is a named pipe, not a file: nothing was written.");
        EXPECT_EQ(result.samplesWritten, 0);
        EXPECT_TRUE(m_user.progressCalls().empty());
        struct stat status {};
        ASSERT_EQ(::lstat(QFile::encodeName(output).constData(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode));
    }
}

// A raw file whose model the calibration does not fit gives no output: an
// x-Corvo calibration gives time and depth only, none of an a- or c-Corvo's
// values. An x-Corvo's records take the calibration of any Corvo.
TEST_F(RawConverterTest, ARawFileTheCalibrationDoesNotFitIsRefused)
{
    struct Case {
        const char* raw;
        const char* cal;
        const char* message; // "" converts: the rows are the raw file's data lines
        qint64 samples;
    };
    const Case cases[] = {
        {"acorvo.raw", "xcorvo.cal", "holds a-Corvo data, but the calibration file %2 is for the x-Corvo.",
         0},
        {"ccorvo.raw", "xcorvo.cal", "holds c-Corvo data, but the calibration file %2 is for the x-Corvo.",
         0},
        {"lumivane6.raw", "nerio2.cal",
         "holds Lumivane-6 data, but the calibration file %2 is for the Nerio-2.", 0},
        {"xcorvo.raw", "acorvo.cal", "", 2},
        {"xcorvo.raw", "ccorvo.cal", "", 2},
        {"xcorvo.raw", "xcorvo.cal", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.raw) + " with " + c.cal);
        WriteBytes(Path("out.dat"), "earlier");
        CalibrationDataClass calibration;
        ASSERT_TRUE(calibration.SetSourceFile(Fixture(c.cal)));
        const ConversionResult result = ToDat(Fixture(c.raw), Path("out.dat"), calibration);
        EXPECT_EQ(result.samplesWritten, c.samples);
        if (*c.message) {
            EXPECT_EQ(result.error, ErrorCalibrationMismatch);
            EXPECT_EQ(result.message, QStringLiteral("The raw file %1 ").arg(Fixture(c.raw)) +
                                          QString::fromLatin1(c.message).arg(Fixture(c.cal)));
            EXPECT_EQ(ReadBytes(Path("out.dat")), "earlier");
        } else {
            EXPECT_EQ(result.error, ConversionOk) << result.message.toStdString();
            EXPECT_EQ(result.message, QString());
            EXPECT_TRUE(ReadBytes(Path("out.dat")).startsWith("[Header]"));
        }
    }
}

TEST_F(RawConverterTest, TheOutputNeverReplacesAnInput)
{
    const QByteArray raw = ReadBytes(Fixture("lumivane6.raw"));
    WriteBytes(Path("cast.raw"), raw);
    ASSERT_TRUE(QFile::link(Path("cast.raw"), Path("link.dat")));
    for (const ConversionResult& result :
         {ToDat(Path("cast.raw"), Path("cast.raw")), ToDat(Path("cast.raw"), Path("link.dat")),
          ToDecimal(Path("cast.raw"), Path("cast.raw"))}) {
        EXPECT_EQ(result.error, ErrorPathAccess);
        EXPECT_TRUE(result.message.endsWith(
            " was not written: it is an input of the conversion and is left unchanged."))
            << result.message.toStdString();
    }
    EXPECT_EQ(ReadBytes(Path("cast.raw")), raw);

    const QByteArray cal = ReadBytes(Fixture("lumivane6.cal"));
    WriteBytes(Path("unit.cal"), cal);
    CalibrationDataClass calibration;
    calibration.SetSourceFile(Path("unit.cal"));
    EXPECT_EQ(ToDat(Path("cast.raw"), Path("unit.cal"), calibration).error, ErrorPathAccess);
    EXPECT_EQ(ReadBytes(Path("unit.cal")), cal);
}

// A raw file that gives no data line gives a calibrated file of its header
// only, or, when the caller asks so, no file at all: an earlier file of the
// output's name stays as it was and nothing is left in the folder.
TEST_F(RawConverterTest, WithoutDataLinesTheHeaderIsWrittenOrNothingAsAsked)
{
    const QByteArray raw = ReadBytes(Fixture("lumivane6.raw"));
    WriteBytes(Path("header.raw"), raw.left(raw.indexOf("*D")));
    WriteBytes(Path("earlier.dat"), "earlier");
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
    for (const QString output : {"new.dat", "earlier.dat"}) {
        SCOPED_TRACE(output.toStdString());
        const ConversionResult nothing =
            ConvertRawToDat(Path("header.raw"), Path(output), LumivaneCalibration(), m_stop, true, {},
                            WithoutDataLines::WriteNothing);
        EXPECT_EQ(nothing.error, ConversionOk);
        EXPECT_EQ(nothing.samplesWritten, 0);
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), before);
    }
    EXPECT_EQ(ReadBytes(Path("earlier.dat")), "earlier");

    const ConversionResult header = ToDat(Path("header.raw"), Path("earlier.dat"));
    EXPECT_EQ(header.error, ConversionOk);
    EXPECT_EQ(header.samplesWritten, 0);
    EXPECT_TRUE(ReadBytes(Path("earlier.dat")).endsWith("[Data]\r\n"));

    // A file with data lines is written either way.
    const ConversionResult lines =
        ConvertRawToDat(Fixture("lumivane6.raw"), Path("new.dat"), LumivaneCalibration(), m_stop, true, {},
                        WithoutDataLines::WriteNothing);
    EXPECT_GT(lines.samplesWritten, 0);
    EXPECT_TRUE(QFile::exists(Path("new.dat")));
}

// A conversion that fails leaves an earlier output as it was.
TEST_F(RawConverterTest, AFailedReadKeepsTheEarlierOutput)
{
    WriteBytes(Path("cast.dat"), "earlier");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.raw"));
    const ConversionResult result = ToDat(Path("folder.raw"), Path("cast.dat"));
    EXPECT_NE(result.error, ConversionOk);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(ReadBytes(Path("cast.dat")), "earlier");
}

// A disk that fills up during a conversion: the output is not committed, an
// earlier file of its name stays whole, nothing is left beside it, and the
// message names the cause.
TEST_F(RawConverterTest, AFullDiskKeepsTheEarlierOutputAndIsNamed)
{
    WriteBytes(Path("long.raw"), (LumivaneRecord() + '\r').repeated(3000));
    ASSERT_EQ(ToDat(Path("long.raw"), Path("whole.dat")).error, ConversionOk);
    ASSERT_EQ(ToDecimal(Path("long.raw"), Path("whole.dec")).error, ConversionOk);
    const qint64 datSize = ReadBytes(Path("whole.dat")).size();
    const qint64 decSize = ReadBytes(Path("whole.dec")).size();
    ASSERT_GT(datSize, 1 << 19); // more than two blocks of writing
    ASSERT_GT(decSize, 1 << 18);
    struct Case {
        const char* what;
        bool decimal;
        qint64 room;
    };
    const Case cases[] = {
        {"full from the start", false, 0},
        {"full within the header", false, 100},
        {"full after the first block", false, (1 << 18) + 5000},
        {"full within the last block", false, datSize - 10},
        {"decimal, full from the start", true, 0},
        {"decimal, full within the last block", true, decSize - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString output = Path(c.decimal ? "cast.dec" : "cast.dat");
        WriteBytes(output, "earlier");
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        ConversionResult result;
        {
            const ScopedFillingDisk disk(c.room);
            result = c.decimal ? ToDecimal(Path("long.raw"), output) : ToDat(Path("long.raw"), output);
        }
        EXPECT_EQ(result.error, ErrorDeviceIO);
        EXPECT_EQ(result.message.toStdString(),
                  (output + " was not written: no space left on the device.").toStdString());
        EXPECT_EQ(result.samplesWritten, 0);
        EXPECT_FALSE(result.stopped);
        EXPECT_EQ(ReadBytes(output), "earlier");
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    }
}

// A name given to a named pipe, or to a link to one, while the conversion
// writes: the file does not take its place, the pipe and the link stay, and
// the message says what the name is. A pipe, a device or a socket is looked
// for once more just before the file takes its name.
TEST_F(RawConverterTest, ANameTakenByAPipeDuringTheConversionIsLeftToIt)
{
    for (const bool byLink : {false, true}) {
        SCOPED_TRACE(byLink ? "a link to a pipe" : "a pipe");
        const QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString output = folder.filePath("cast.dat");
        WriteBytes(output, "earlier");
        ConversionResult result;
        {
            const ScopedTakenWhileWritten taken(byLink);
            result = ToDat(Fixture("lumivane6.raw"), output);
        }
        EXPECT_EQ(result.error, ErrorPathAccess);
        EXPECT_EQ(result.message, output + " is a named pipe, not a file: nothing was written.");
        EXPECT_EQ(result.samplesWritten, 0);
        const QFileInfo info(output);
        EXPECT_EQ(info.isSymLink(), byLink);
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(output).constData(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode));
        EXPECT_EQ(QDir(folder.path())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  byLink ? QStringList({"cast.dat", "cast.dat.pipe"}) : QStringList{"cast.dat"});
    }
}

// A raw file whose last line has no line end, as a download that hung up
// leaves it: only a "*" record of its full length whose checksum holds proves
// whole and gives its sample. Any other such line gives none, whole or cut,
// whatever shorter record its commas make it, and the result says it was left
// out.
TEST_F(RawConverterTest, ALastLineWithoutALineEndGivesASampleOnlyWhenItProvesWhole)
{
    struct Case {
        const char* what;
        DeviceType model;
        const char* calibration;
        qsizetype kept;          // characters of the last line; -1: all of it
        bool sample;             // the last line gives its sample
        const char* before = ""; // a line of another kind right before the last one
        int lines = 100;         // whole lines before the last one
    };
    const char* auxiliary = "*I790A3A03044795489B25";
    const Case cases[] = {
        {"Nerio-4, cut after 40 characters", DeviceNerio4, "cal/nerio4.cal", 40, false},
        {"Nerio-4, cut after 60 characters", DeviceNerio4, "cal/nerio4.cal", 60, false},
        {"Nerio-4, whole", DeviceNerio4, "cal/nerio4.cal", -1, false},
        {"x-Corvo, cut after 30 characters", DeviceXCorvo, "cal/xcorvo.cal", 30, false},
        {"x-Corvo, whole", DeviceXCorvo, "cal/xcorvo.cal", -1, false},
        {"Lumivane-6, cut after 50 characters", DeviceLumivane6, "conversion/lumivane6.cal", 50, false},
        {"Lumivane-6, whole", DeviceLumivane6, "conversion/lumivane6.cal", -1, true},
        {"a-Corvo, cut after 20 characters, behind an auxiliary line", DeviceACorvo, "conversion/acorvo.cal",
         20, false, auxiliary},
        {"a-Corvo, whole, behind an auxiliary line", DeviceACorvo, "conversion/acorvo.cal", -1, true,
         auxiliary},
        {"Nerio-4, whole, the only line", DeviceNerio4, "cal/nerio4.cal", -1, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalibrationDataClass calibration;
        calibration.SetSourceFile(TestDataPath(c.calibration));
        ASSERT_EQ(calibration.DeviceType, c.model);
        QByteArray lines = "[Header]\r\nFileType=raw\r\n[EndHeader]\r\n";
        for (int i = 0; i <= c.lines; ++i) {
            if (i == c.lines && *c.before)
                lines += QByteArray(c.before) + '\r';
            lines +=
                SensorLines::DataLine(c.model, i, 1'700'000'000'000 + 1000 * qint64(i)).toLatin1() + '\r';
        }
        const QByteArray last = lines.mid(lines.lastIndexOf('\r', lines.size() - 2) + 1).chopped(1);
        const QByteArray ended = lines.left(lines.size() - last.size() - 1);
        const bool whole = c.kept < 0;
        WriteBytes(Path("ended.raw"), c.sample ? lines : ended);
        WriteBytes(Path("cut.raw"), ended + (whole ? last : last.left(c.kept)));
        const ConversionResult expected = ToDat(Path("ended.raw"), Path("ended.dat"), calibration);
        ASSERT_EQ(expected.samplesWritten, c.sample ? c.lines + 1 : c.lines);
        EXPECT_FALSE(expected.lastLineLeftOut);

        const ConversionResult cut = ToDat(Path("cut.raw"), Path("cut.dat"), calibration);
        EXPECT_EQ(cut.error, ConversionOk);
        EXPECT_EQ(cut.message, "");
        EXPECT_EQ(cut.lastLineLeftOut, !c.sample);
        EXPECT_EQ(cut.samplesWritten, expected.samplesWritten);
        EXPECT_EQ(DataPart(ReadBytes(Path("cut.dat"))), DataPart(ReadBytes(Path("ended.dat"))));
        const ConversionResult decimal = ToDecimal(Path("cut.raw"), Path("cut.dec"));
        EXPECT_EQ(decimal.error, ConversionOk);
        EXPECT_EQ(decimal.lastLineLeftOut, !c.sample);
        EXPECT_EQ(ToDecimal(Path("ended.raw"), Path("ended.dec")).error, ConversionOk);
        EXPECT_EQ(ReadBytes(Path("cut.dec")), ReadBytes(Path("ended.dec")));
    }
}

} // namespace
