#include "datafiles/RawConverter.h"
#include "calibration/CalibrationDataClass.h"
#include "optics/ProcessingParams.h"
#include "optics/ProcessingSettings.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "util/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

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
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    CalibrationDataClass LumivaneCalibration() const
    {
        CalibrationDataClass calibration;
        calibration.SetSourceFile(Fixture("lumivane6.cal"));
        return calibration;
    }

    QTemporaryDir m_dir;
    FakeUserServices m_user;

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
        EXPECT_EQ(ConvertRawToDecimal(Fixture(c.raw), Path("out.dec"), true, c.housekeeping), ConversionOk);
        EXPECT_EQ(ReadBytes(Path("out.dec")), ReadBytes(Fixture(c.expected))) << c.expected;
    }
    EXPECT_EQ(ConvertRawToDecimal(Fixture("nerio2.raw"), Path("nerio.dec"), true, true), ConversionOk);
    EXPECT_EQ(ReadBytes(Path("nerio.dec")), "Time,");
    EXPECT_TRUE(m_user.messages().isEmpty());
}

TEST_F(RawConverterTest, DecimalConversionTakesTheModelFromTheDataLinesWithoutHeader)
{
    QByteArray raw;
    for (const QByteArray& line : ReadBytes(Fixture("lumivane6.raw")).split('\r')) {
        if (line.trimmed().startsWith('*'))
            raw += line.trimmed() + '\r';
    }
    WriteBytes(Path("bare.raw"), raw);
    EXPECT_EQ(ConvertRawToDecimal(Path("bare.raw"), Path("bare.dec"), true, true), ConversionOk);
    EXPECT_EQ(ReadBytes(Path("bare.dec")), ReadBytes(Fixture("lumivane6.dec.expected")));
}

// Housekeeping columns come from the file being converted, never from one
// converted before it.
TEST_F(RawConverterTest, EachDecimalConversionStartsWithFreshHousekeeping)
{
    ASSERT_EQ(ConvertRawToDecimal(Fixture("lumivane6.raw"), Path("first.dec"), true, true), ConversionOk);
    WriteBytes(Path("plain.raw"), LumivaneRecord() + '\r');
    ASSERT_EQ(ConvertRawToDecimal(Path("plain.raw"), Path("plain.dec"), true, true), ConversionOk);
    const QList<QByteArray> fields = ReadBytes(Path("plain.dec")).split('\n').at(1).split(',');
    ASSERT_EQ(fields.size(), 2 + 8 * 4 + 8 + 8 + 1 + 4 + 1);
    EXPECT_EQ(fields[3], "0");                 // SigOff1
    EXPECT_EQ(fields[4], "0");                 // Ref1
    EXPECT_EQ(fields[fields.size() - 5], "0"); // VSupA
}

TEST_F(RawConverterTest, StopKeepsTheHeaderAndTheLinesConvertedSoFar)
{
    WriteBytes(Path("long.raw"), (LumivaneRecord() + '\r').repeated(1000));
    m_user.PressStopAtProgressStep(2); // the first move of the bar comes after 300 lines
    qint64 samples = 0;
    EXPECT_EQ(ConvertRawToDat(Path("long.raw"), Path("long.dat"), LumivaneCalibration(), true, &samples),
              ConversionOk);
    EXPECT_EQ(DialogAnswer, AnswerCancel);
    EXPECT_EQ(samples, 300);
    const QByteArray dat = ReadBytes(Path("long.dat"));
    EXPECT_TRUE(dat.startsWith("[Header]\r\n"));
    EXPECT_EQ(dat.mid(dat.indexOf("[Data]\r\n") + 8).count("\r\n"), 300);
}

TEST_F(RawConverterTest, ProgressRunsFromZeroToTheMaximum)
{
    WriteBytes(Path("long.raw"), (LumivaneRecord() + '\r').repeated(1000));
    EXPECT_EQ(ConvertRawToDat(Path("long.raw"), Path("long.dat"), LumivaneCalibration(), true), ConversionOk);
    QList<int> values;
    for (const FakeUserServices::ProgressCall& call : m_user.progressCalls())
        values << call.value;
    ASSERT_GE(values.size(), 4);
    EXPECT_EQ(values.first(), 0);
    EXPECT_EQ(values.last(), ConversionProgressMaximum);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST_F(RawConverterTest, FilesThatCannotBeOpenedAreReported)
{
    EXPECT_EQ(ConvertRawToDat(Path("none.raw"), Path("none.dat"), LumivaneCalibration(), true),
              ErrorFileNotFound);
    EXPECT_EQ(ConvertRawToDecimal(Path("none.raw"), Path("none.dec"), true, false), ErrorFileNotFound);
    ASSERT_EQ(m_user.messages().size(), 2);
    EXPECT_TRUE(m_user.messages()[0].startsWith("Error opening " + Path("none.raw") + ": "));
    EXPECT_FALSE(QFile::exists(Path("none.dat")));
    EXPECT_FALSE(QFile::exists(Path("none.dec")));

    m_user.ClearRecords();
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("taken.dat"));
    EXPECT_EQ(ConvertRawToDat(Fixture("lumivane6.raw"), Path("taken.dat"), LumivaneCalibration(), true),
              ErrorPathAccess);
    ASSERT_EQ(m_user.messages().size(), 1);
    EXPECT_TRUE(m_user.messages()[0].startsWith("Error opening " + Path("taken.dat") + ": "));
}

TEST_F(RawConverterTest, TheOutputNeverReplacesAnInput)
{
    const QByteArray raw = ReadBytes(Fixture("lumivane6.raw"));
    WriteBytes(Path("cast.raw"), raw);
    ASSERT_TRUE(QFile::link(Path("cast.raw"), Path("link.dat")));
    EXPECT_EQ(ConvertRawToDat(Path("cast.raw"), Path("cast.raw"), LumivaneCalibration(), true),
              ErrorPathAccess);
    EXPECT_EQ(ConvertRawToDat(Path("cast.raw"), Path("link.dat"), LumivaneCalibration(), true),
              ErrorPathAccess);
    EXPECT_EQ(ConvertRawToDecimal(Path("cast.raw"), Path("cast.raw"), true, true), ErrorPathAccess);
    EXPECT_EQ(ReadBytes(Path("cast.raw")), raw);

    const QByteArray cal = ReadBytes(Fixture("lumivane6.cal"));
    WriteBytes(Path("unit.cal"), cal);
    CalibrationDataClass calibration;
    calibration.SetSourceFile(Path("unit.cal"));
    EXPECT_EQ(ConvertRawToDat(Path("cast.raw"), Path("unit.cal"), calibration, true), ErrorPathAccess);
    EXPECT_EQ(ReadBytes(Path("unit.cal")), cal);
    EXPECT_EQ(m_user.messages().size(), 4);
}

// A conversion that fails leaves an earlier output as it was.
TEST_F(RawConverterTest, AFailedReadKeepsTheEarlierOutput)
{
    WriteBytes(Path("cast.dat"), "earlier");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.raw"));
    EXPECT_NE(ConvertRawToDat(Path("folder.raw"), Path("cast.dat"), LumivaneCalibration(), true),
              ConversionOk);
    EXPECT_EQ(ReadBytes(Path("cast.dat")), "earlier");
    EXPECT_EQ(m_user.messages().size(), 1);
}

} // namespace
