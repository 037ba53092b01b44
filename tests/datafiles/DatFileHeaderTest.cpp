/*
 * Checks the header lines that DatHeaderLines builds for a calibrated file: which sections a model
 * gets, in what order, and how values are written. Most of the content comes from the global
 * CurrentSigmaParams and CurrentBbPrefs, so the fixture sets them to known values before a test
 * and restores them afterwards. Tests change single globals, build a calibration from a model and
 * its channel names, and look at the resulting lines or at one section of them. The last test
 * sends the header through WriteDatHeader into a memory buffer to check the line ends.
 */
#include "datafiles/DatFileHeader.h"
#include "calibration/CalibrationDataClass.h"
#include "optics/ProcessingParams.h"
#include "support/TestEnvironment.h"
#include "util/SettingsStore.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

class DatFileHeaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A stored UserHeader setting would put a section in front of [Header] and break the
        // comparison of the whole header.
        ClearAllSettings();
        // The copies must be taken before the assignments below; otherwise TearDown would put the
        // test values back instead of the ones found here.
        m_sigma = CurrentSigmaParams;
        m_prefs = CurrentBbPrefs;
        // A fresh object resets the members that are not set below, cUseLV among them, so a test
        // does not depend on what earlier code left in the globals.
        CurrentSigmaParams = SigmaParams();
        CurrentSigmaParams.ad400 = 0.01;
        CurrentSigmaParams.aStarValue = 0.05;
        CurrentSigmaParams.bbTildeValue = 0.015;
        CurrentSigmaParams.C = 0.1;
        CurrentSigmaParams.gammad = 0.011;
        CurrentSigmaParams.gammay = 0.014;
        CurrentSigmaParams.p = 0.6;
        CurrentBbPrefs = bbPrefs();
        // The bb values are given in single precision, and the header must show them in short
        // form: chi=1.08, not the 1.08000004... that the nearest single holds.
        CurrentBbPrefs.chi = 1.08f;
        CurrentBbPrefs.MorelFresh = true;
        CurrentBbPrefs.lambda0 = 525;
        CurrentBbPrefs.beta0 = 8.34399e-05f;
        CurrentBbPrefs.bb0 = 0.00044968f;
        CurrentBbPrefs.gammaLambda = 4.32f;
        CurrentBbPrefs.IncludeBetaInDatFiles = true;
    }
    void TearDown() override
    {
        CurrentSigmaParams = m_sigma;
        CurrentBbPrefs = m_prefs;
    }

    static CalibrationDataClass Calibration(DeviceType type, const QStringList& names)
    {
        CalibrationDataClass calibration;
        calibration.DeviceType = type;
        calibration.SerialNum = QStringLiteral("XY1508123");
        calibration.ConfigStr = QStringLiteral("T");
        // The position in the list becomes the channel number. With an empty list Setname is not
        // called and the names stay as constructed.
        for (int i = 0; i < names.size(); ++i)
            calibration.Setname(i, names[i]);
        return calibration;
    }

    static QStringList Lines(const CalibrationDataClass& calibration, const QString& source = QString())
    {
        // The fixed date makes the output repeatable, and a day of 31 cannot be mistaken for a
        // month, so a swapped order of the two would show.
        return DatHeaderLines(calibration, source, QDateTime(QDate(2009, 12, 31), QTime(23, 59, 59)));
    }

    // The lines from the one starting with `first` up to the one before `end`.
    static QStringList Section(const QStringList& lines, const QString& first, const QString& end)
    {
        // indexOf compares whole lines. If the first line is absent, from is -1 and the next
        // search begins at 0, but the check on both positions still returns an empty list.
        const qsizetype from = lines.indexOf(first);
        const qsizetype to = lines.indexOf(end, from + 1);
        return from < 0 || to < 0 ? QStringList() : lines.mid(from, to - from);
    }

private:
    SigmaParams m_sigma;
    bbPrefs m_prefs;
};

TEST_F(DatFileHeaderTest, LumivaneHeaderRecordsEverythingTheValuesDependOn)
{
    const QStringList names{"412nm", "440nm", "676nm Chl"};
    // The whole header is compared, so an added, dropped or moved line fails here. The headings
    // repeat the channel names in four runs (plain, uncorr, beta, beta uncorr), which gives 2 + 4
    // * 3 = 14 columns for three channels.
    const QStringList expected{
        "[Header]",
        "KeldavineVersion=2.95",
        "CreationDate=12/31/09 23:59:59",
        "FileType=dat",
        "DeviceType=Lumivane-2",
        "DataSource=/data/cast1.raw",
        "CalSource=Lumivane-2",
        "Serial=XY1508123",
        "Config=T",
        "[SigmaParams]",
        "ad400=0.01",
        "aStarValue=0.05",
        "awFile=Keldavine.exe",
        "bbTildeValue=0.015",
        "C=0.1",
        "gammad=0.011",
        "gammay=0.014",
        "ExponentialFit=False",
        "[bbParams]",
        "PureWaterModel=MorelFresh",
        "bb0=0.00044968",
        "beta0=8.34399e-05",
        "lambda0=525",
        "gammaLambda=4.32",
        "chi=1.08",
        "[Channels]",
        "\"412nm\"",
        "\"440nm\"",
        "\"676nm Chl\"",
        "[ColumnHeadings]",
        "Time,Depth,412nm,440nm,676nm Chl,412nmuncorr,440nmuncorr,676nm Chluncorr,beta412nm,beta440nm,"
        "beta676nm Chl,beta412nmuncorr,beta440nmuncorr,beta676nm Chluncorr",
        "[Data]"};
    EXPECT_EQ(Lines(Calibration(DeviceLumivane2, names), "/data/cast1.raw"), expected);
}

TEST_F(DatFileHeaderTest, SigmaSectionByModel)
{
    // ValueFromTableFile is a marker rather than a coefficient: with it the header names the table
    // in an aStarFile line, and the aStarValue line must disappear.
    CurrentSigmaParams.aStarValue = ValueFromTableFile;
    CurrentSigmaParams.aStarFile = QStringLiteral("/opt/tables/aStar.csv");
    const CalibrationDataClass lumivane = Calibration(DeviceLumivane4, {"470", "532", "650", "700"});
    EXPECT_TRUE(Lines(lumivane).contains("aStarFile=/opt/tables/aStar.csv"));
    EXPECT_FALSE(Lines(lumivane).join('\n').contains("aStarValue"));

    const CalibrationDataClass cCorvo = Calibration(DeviceCCorvo, {"bb(650)", "c(650)"});
    EXPECT_EQ(Section(Lines(cCorvo), "[SigmaParams]", "[bbParams]"),
              (QStringList{"[SigmaParams]", "p=0.6", "ExponentialFit=False"}));
    // With this switch the c-Corvo gets the longer Lumivane set in place of p. The nine lines are
    // the section title, seven parameter lines and ExponentialFit.
    CurrentSigmaParams.cUseLV = true;
    const QStringList withLumivaneMethod = Section(Lines(cCorvo), "[SigmaParams]", "[bbParams]");
    EXPECT_EQ(withLumivaneMethod.size(), 9);
    EXPECT_FALSE(withLumivaneMethod.join('\n').contains("p="));

    for (DeviceType type : {DeviceACorvo, DeviceXCorvo, DeviceNerio6, DeviceUnknown}) {
        const QStringList lines = Lines(Calibration(type, {}));
        EXPECT_FALSE(lines.contains("[SigmaParams]")) << DeviceTypeName(type).toStdString();
        // These models have no sigma section, yet ExponentialFit is still written, straight after
        // Config. Were Config=T absent, the index would become 0 and the comparison would fail on
        // the first line.
        EXPECT_EQ(lines[lines.indexOf("Config=T") + 1], "ExponentialFit=False")
            << DeviceTypeName(type).toStdString();
    }
}

TEST_F(DatFileHeaderTest, BackscatteringSectionOnlyForModelsWithBbChannels)
{
    // With neither MorelFresh nor CustomPure on, the water model has no name, but its line stays
    // with nothing after the equals sign. The search below matches whole lines and so finds just
    // that form.
    CurrentBbPrefs.MorelFresh = false;
    const QStringList aCorvo = Lines(Calibration(DeviceACorvo, {"bb(650)", "a(650)", "k(650)"}));
    const qsizetype model = aCorvo.indexOf("PureWaterModel=");
    ASSERT_GE(model, 0);
    EXPECT_TRUE(aCorvo[model + 1].startsWith("bb0="));

    // The flag replaces the number for chi with the text FromCalFile. An x-Corvo gets the section
    // even without channel names, while a Fathra-2 with two channels does not.
    CurrentBbPrefs.useCalFileChi = true;
    CurrentBbPrefs.CustomPure = true;
    const QStringList xCorvo = Lines(Calibration(DeviceXCorvo, {}));
    EXPECT_TRUE(xCorvo.contains("PureWaterModel=Custom"));
    EXPECT_TRUE(xCorvo.contains("chi=FromCalFile"));
    EXPECT_FALSE(Lines(Calibration(DeviceFathra2, {"650", "532"})).contains("[bbParams]"));
}

TEST_F(DatFileHeaderTest, ChannelsAndColumnHeadingsByModel)
{
    struct Case {
        DeviceType type;
        QStringList names;
        QStringList channels;
        QString headings;
    };
    // The a-Corvo lists its channels as bb, a, k, but its headings put k before a, as its data
    // lines do. The x-Corvo and unknown cases pass a name that must appear in neither place.
    const Case cases[] = {
        {DeviceACorvo,
         {"bb(650)", "a(650)", "k(650)"},
         {"\"bb(650)\"", "\"a(650)\"", "\"k(650)\""},
         "Time,Depth,bb(650),bb(650)u,k(650),a(650),betabb(650),betabb(650)u,"},
        {DeviceCCorvo,
         {"bb(650)", "c(650)"},
         {"\"bb(650)\"", "\"c(650)\""},
         "Time,Depth,bb(650),bb(650)u,c(650),betabb(650),betabb(650)u,"},
        {DeviceNerio4,
         {"440", "532", "650", "715"},
         {"\"440\"", "\"532\"", "\"650\"", "\"715\""},
         "Time,Depth,440,532,650,715,IntT"},
        {DeviceXCorvo, {"bb(650)"}, {}, "Time,Depth"},
        {DeviceUnknown, {"x"}, {}, "Time,Depth"},
    };
    for (const Case& c : cases) {
        const QStringList lines = Lines(Calibration(c.type, c.names));
        EXPECT_EQ(Section(lines, "[Channels]", "[ColumnHeadings]"), QStringList{"[Channels]"} + c.channels);
        // The headings are the last line but one, since [Data] closes the header.
        EXPECT_EQ(lines[lines.size() - 2], c.headings) << DeviceTypeName(c.type).toStdString();
        EXPECT_EQ(lines.last(), "[Data]");
    }
    // Without beta the a-Corvo loses its beta headings and also the comma that ended the line.
    CurrentBbPrefs.IncludeBetaInDatFiles = false;
    EXPECT_EQ(DatColumnHeadings(Calibration(DeviceACorvo, {"bb(650)", "a(650)", "k(650)"}), false),
              "Time,Depth,bb(650),bb(650)u,k(650),a(650)");
}

TEST_F(DatFileHeaderTest, UserHeaderAndSourcesComeFirst)
{
    SaveSetting("App", "UserHeader", "Cruise 42, station 7");
    const QStringList lines = Lines(Calibration(DeviceNerio2, {"650", "532"}));
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"[UserHeader]", "Cruise 42, station 7", "[Header]"}));
    // No source was passed to Lines, so DataSource falls back to the model name, the same text as
    // CalSource.
    EXPECT_TRUE(lines.contains("DataSource=Nerio-2"));
    EXPECT_TRUE(lines.contains("CalSource=Nerio-2"));
}

TEST_F(DatFileHeaderTest, ParametersAndDatesFollowTheRegionalFormat)
{
    // The locale applies to the numbers and to the date separators, while the date keeps month
    // before day. It must be in place before Lines is called, because the text is formatted there.
    ScopedLocale comma(DecimalCommaLocale());
    const QStringList lines = Lines(Calibration(DeviceLumivane6, {"470"}));
    EXPECT_TRUE(lines.contains("ad400=0,01"));
    EXPECT_TRUE(lines.contains("chi=1,08"));
    EXPECT_TRUE(lines.contains("CreationDate=12.31.09 23:59:59"));
}

TEST_F(DatFileHeaderTest, WritesLinesEndedByCarriageReturnAndLineFeed)
{
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    const CalibrationDataClass calibration = Calibration(DeviceXCorvo, {});
    EXPECT_TRUE(WriteDatHeader(calibration, "cast.raw", &file));
    EXPECT_TRUE(bytes.startsWith("[Header]\r\nKeldavineVersion=2.95\r\nCreationDate="));
    EXPECT_TRUE(bytes.endsWith("[ColumnHeadings]\r\nTime,Depth\r\n[Data]\r\n"));
    // Equal counts prove that no line feed stands without its carriage return, in the middle of
    // the header as well as at its ends.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    // Having no device to write to counts as success, so a caller need not test for null first.
    EXPECT_TRUE(WriteDatHeader(calibration, "cast.raw", nullptr));
}

} // namespace
