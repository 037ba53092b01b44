#include "FileLoadFixture.h"

#include "filecommands/FileLoaders.h"
#include "filecommands/RecalculateWindow.h"
#include "optics/ProcessingParams.h"
#include "optics/ProcessingSettings.h"
#include "processing/LineTestLines.h"
#include "support/SimulatedSensorLines.h"
#include "support/TestEnvironment.h"
#include "util/SettingsStore.h"

#include <gmock/gmock.h>

namespace {

class RawFileLoaderTest : public FileLoadFixture {
protected:
    // The processing parameters the converter's expected files were made with.
    void SetUp() override
    {
        FileLoadFixture::SetUp();
        m_sigma = CurrentSigmaParams;
        m_prefs = CurrentBbPrefs;
        SaveSetting(QStringLiteral("Sigma"), QStringLiteral("aStar"), QStringLiteral("0.05"));
        LoadSigmaParams(CurrentSigmaParams);
        LoadBbPrefs(CurrentBbPrefs);
    }
    void TearDown() override
    {
        CurrentSigmaParams = m_sigma;
        CurrentBbPrefs = m_prefs;
        FileLoadFixture::TearDown();
    }

    void UseCalibration(const QString& name)
    {
        const QString path = TestDataPath(QStringLiteral("conversion/") + name);
        Record().Calibration->SetSourceFile(path);
        ASSERT_EQ(Record().Calibration->SourceFile(), path);
    }

    // A Lumivane decimal line without clock time: its counter (hundredths of
    // a second since sampling began) and channel 0's signal vary.
    static QString LumivaneLine(int counter, int signal)
    {
        QStringList fields = testlines::LumivaneDecimal.split(u',');
        fields[0] = QString::number(counter);
        fields[1] = QString::number(signal);
        return fields.join(u',');
    }

    QString WriteRawFile(const QString& name, const QStringList& lines, const QByteArray& fileType = "raw")
    {
        QByteArray text = "[Header]\r\nFileType=" + fileType +
                          "\r\nDeviceType=Lumivane-6\r\nSerial=LV-9\r\n[EndHeader]\r\n";
        for (const QString& line : lines)
            text += line.toLatin1() + '\r';
        return WriteFile(name, text);
    }

    static QStringList DatLines(const QString& name)
    {
        QFile file(TestDataPath(QStringLiteral("conversion/") + name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QStringList text =
            QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        return text.mid(text.indexOf(QStringLiteral("[Data]")) + 1);
    }

private:
    SigmaParams m_sigma;
    bbPrefs m_prefs;
};

// A raw file loaded with its calibration plots what the converter wrote for
// it: the same points, the same values.
struct ConverterCase {
    const char* name; // conversion/<name>.raw, .cal and .dat.expected
    int group1Series;
    int group2Series;
    std::vector<std::tuple<int, int, int>> values; // group, series, column of the data line
};

class RawAgainstConverterTest : public RawFileLoaderTest,
                                public ::testing::WithParamInterface<ConverterCase> {};

TEST_P(RawAgainstConverterTest, PlotsWhatTheConverterWrote)
{
    const ConverterCase& c = GetParam();
    const QString name = QLatin1String(c.name);
    UseCalibration(name + QStringLiteral(".cal"));
    LayOut(c.group1Series, c.group2Series);
    const QString path = TestDataPath(QStringLiteral("conversion/") + name + QStringLiteral(".raw"));
    const QStringList data = DatLines(name + QStringLiteral(".dat.expected"));
    ASSERT_FALSE(data.isEmpty());

    LoadRawFileToGraph(path, false, Window(Slot));

    EXPECT_EQ(Files().LoadedRawFile, path);
    EXPECT_EQ(Files().LoadedRawPos, 0);
    EXPECT_TRUE(Files().LoadedHeader.startsWith(QStringLiteral("KeldavineVersion=2.95\r\n")));
    EXPECT_FALSE(Files().LoadedHeader.contains(QStringLiteral("Header]")));
    ASSERT_EQ(Shown(), data.size());
    const double start = data[0].section(u',', 0, 0).toDouble();
    qsizetype plottedValues = 0;
    for (int point = 1; point <= data.size(); ++point) {
        const QStringList columns = data[point - 1].split(u',');
        SCOPED_TRACE(testing::Message() << "point " << point);
        EXPECT_NEAR(X(1, point), (columns[0].toDouble() - start) * 1440, 1e-3);
        for (const auto& [group, series, column] : c.values) {
            const double expected = columns[column].toDouble();
            const double plotted = Y(group, series, point);
            if (std::isnan(plotted))
                continue; // a channel without a valid value at the point is not plotted
            ++plottedValues;
            EXPECT_NEAR(plotted, expected, 1e-6 * std::max(1.0, std::abs(expected))) << "series " << series;
        }
    }
    EXPECT_GT(plottedValues, qsizetype(data.size() * c.values.size()) * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(
    Families, RawAgainstConverterTest,
    ::testing::Values(ConverterCase{"lumivane6", 9, 0, {{1, 1, 2}, {1, 4, 5}, {1, 8, 9}}},
                      ConverterCase{"acorvo", 3, 3, {{1, 1, 2}, {1, 2, 3}, {2, 2, 5}, {2, 3, 4}}},
                      ConverterCase{"ccorvo", 2, 2, {{1, 1, 2}, {1, 2, 3}, {2, 2, 4}}},
                      ConverterCase{"nerio2", 3, 0, {{1, 1, 2}, {1, 2, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RawFileLoaderTest, XCorvoLinesAreReadAsTheWindowsCorvoCalibrationReadsThem)
{
    const QString path = TestDataPath(QStringLiteral("conversion/xcorvo.raw"));
    LayOut(3, 3);
    LoadRawFileToGraph(path, false, Window(Slot));
    EXPECT_EQ(Shown(), 1); // an empty calibration calibrates nothing
    EXPECT_EQ(Files().LoadedInstrument.DeviceType, DeviceXCorvo);

    UseCalibration(QStringLiteral("acorvo.cal"));
    LayOut(3, 3);
    LoadRawFileToGraph(path, false, Window(Slot));
    EXPECT_GT(Shown(), 1);
    EXPECT_FALSE(std::isnan(Y(1, 1, 1)));
    EXPECT_EQ(Files().LoadedInstrument.DeviceType, DeviceXCorvo); // the file's type is kept
}

TEST_F(RawFileLoaderTest, ALumivaneLineWithoutClockIsTimedFromTheStartOfSampling)
{
    UseCalibration(QStringLiteral("lumivane6.cal"));
    LayOut(9, 0);
    // Counters of 60 s, 120 s, 180 s and 300 s since sampling began.
    const QString path =
        WriteRawFile(QStringLiteral("noclock.raw"), {LumivaneLine(6000, 1000), LumivaneLine(12000, 1000),
                                                     LumivaneLine(18000, 1000), LumivaneLine(30000, 1000)});
    LoadRawFileToGraph(path, false, Window(Slot));
    ASSERT_EQ(Shown(), 4);
    EXPECT_THAT((std::vector<double>{X(1, 1), X(1, 2), X(1, 3), X(1, 4)}),
                ::testing::Pointwise(::testing::DoubleNear(1e-6), std::vector<double>{0, 1, 2, 4}));
}

// The user's header may hold a copied sensor line: the converter drops it,
// and so does the loader, which also keeps none of it as the file's header.
TEST_F(RawFileLoaderTest, TheUsersHeaderLinesAreNeverSamples)
{
    UseCalibration(QStringLiteral("lumivane6.cal"));
    LayOut(9, 0);
    const QByteArray user = "[UserHeader]\r\n" + LumivaneLine(3000, 500).toLatin1() + "\r\nStation 4\r\n";
    const QString plain = WriteRawFile(QStringLiteral("plain.raw"), {LumivaneLine(6000, 1000)});
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString path = WriteFile(QStringLiteral("user.raw"), user + file.readAll());

    LoadRawFileToGraph(path, false, Window(Slot));

    ASSERT_EQ(Shown(), 1);
    EXPECT_EQ(startTimes.size(), 1);
    EXPECT_FALSE(Files().LoadedHeader.contains(QStringLiteral("Station 4")));
    EXPECT_TRUE(Files().LoadedHeader.startsWith(QStringLiteral("FileType=raw\r\n")));
}

// A file whose last line has no line end, as a download that hung up leaves
// it: a decimal record there is no point, whole or cut (a cut Nerio-4 record
// reads as a shorter one of other values, or as a whole one of another last
// value), and the window says so once, not again when the file is read again.
TEST_F(RawFileLoaderTest, ALastLineWithoutALineEndIsNoPoint)
{
    const QString calibration = TestDataPath(QStringLiteral("cal/nerio4.cal"));
    Record().Calibration->SetSourceFile(calibration);
    ASSERT_EQ(Record().Calibration->SourceFile(), calibration);
    constexpr int Lines = 100;
    QByteArray text = "[Header]\r\nFileType=raw\r\nDeviceType=Nerio-4\r\nSerial=N4-9\r\n[EndHeader]\r\n";
    QByteArray last;
    for (int i = 0; i <= Lines; ++i) {
        last = SensorLines::DataLine(DeviceNerio4, i, 1'700'000'000'000 + 60'000 * qint64(i)).toLatin1();
        if (i < Lines)
            text += last + '\r';
    }
    const auto load = [this](const QString& name, const QByteArray& bytes) {
        LayOut(5, 0);
        LoadRawFileToGraph(WriteFile(name, bytes), false, Window(Slot));
        return Shown();
    };
    ASSERT_EQ(load(QStringLiteral("ended.raw"), text + last + '\r'), Lines + 1);
    const std::vector<double> lastPoint{X(1, Lines + 1), Y(1, 1, Lines + 1), Y(1, 4, Lines + 1)};
    EXPECT_NEAR(lastPoint[0], Lines, 1e-6); // a minute after each other

    EXPECT_TRUE(user.messages().isEmpty());

    for (const qsizetype kept : {qsizetype(40), qsizetype(60), last.size()}) {
        SCOPED_TRACE(kept);
        user.ClearRecords();
        const QString path = folder.filePath(QStringLiteral("cut.raw"));
        EXPECT_EQ(load(QStringLiteral("cut.raw"), text + last.left(kept)), Lines);
        EXPECT_EQ(user.messages(), QStringList{QStringLiteral("The last line of ") + path +
                                               QStringLiteral(" had no line end and was left out.")});
        LoadRawFileToGraph(path, true, Window(Slot));
        EXPECT_EQ(Shown(), Lines);
        EXPECT_EQ(user.messages().size(), 1);
    }
}

TEST_F(RawFileLoaderTest, AMuStepFilePlotsTheNormalizedSignalAgainstDistance)
{
    UseCalibration(QStringLiteral("lumivane6.cal"));
    LayOut(9, 1);
    Plot().XDataType = 16;
    Plot().Y1DataType = 6;
    const QString path = WriteRawFile(QStringLiteral("mu.rmu"),
                                      {QStringLiteral("0.75,") + LumivaneLine(100, 1000),
                                       QStringLiteral("1.25,") + LumivaneLine(200, 1200)},
                                      "rmu");
    LoadRawFileToGraph(path, false, Window(Slot));
    ASSERT_EQ(Shown(), 2);
    EXPECT_EQ(X(1, 1), 75);
    EXPECT_EQ(X(1, 2), 125);
    EXPECT_EQ(X(2, 2), 125);
    EXPECT_FLOAT_EQ(float(Y(1, 1, 1)), 950.0f / 1960.0f);
    EXPECT_FLOAT_EQ(float(Y(1, 1, 2)), 1150.0f / 1960.0f);
    EXPECT_TRUE(std::isnan(Y(2, 1, 1)) || Y(2, 1, 1) == 0); // no time or depth written
}

TEST_F(RawFileLoaderTest, ARereadPlotsTheShownGroupAgainWithoutAsking)
{
    UseCalibration(QStringLiteral("lumivane6.cal"));
    MaxGraphPoints = 1000;
    LayOut(9, 0);
    QStringList lines;
    for (int i = 0; i < 2500; ++i)
        lines << LumivaneLine(100 * i, 900 + i % 700);
    const QString path = WriteRawFile(QStringLiteral("groups.raw"), lines);
    user.QueueAnswers({AnswerNo, AnswerYes}); // Next, then Stop at the second group's end

    LoadRawFileToGraph(path, false, Window(Slot));
    ASSERT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(
        user.questions()[0].text,
        QStringLiteral("This file contains more points than can be displayed at one time. Would you like to "
                       "stop now and display this group of  1000 points, or load then next group?"));
    ASSERT_EQ(Shown(), 1000);
    const qint64 groupTwo = Files().LoadedRawPos;
    qint64 expected = LineOffset(path, 5);
    for (int i = 0; i < 1000; ++i)
        expected += lines[i].size() + 1;
    EXPECT_EQ(groupTwo, expected);
    const QString header = Files().LoadedHeader;
    std::vector<double> shown;
    for (int point = 1; point <= 1000; ++point) {
        shown.push_back(Y(1, 1, point));
        chart.Group(1).SetY(1, point, -1);
    }
    EXPECT_NE(shown.front(), shown.back());

    LoadRawFileToGraph(path, true, Window(Slot));
    EXPECT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(Files().LoadedRawPos, groupTwo);
    EXPECT_EQ(Files().LoadedHeader, header);
    EXPECT_EQ(Shown(), 1000);
    for (int point = 1; point <= 1000; ++point)
        ASSERT_EQ(Y(1, 1, point), shown[std::size_t(point - 1)]) << "point " << point;
}

// A recalculation loads the raw file a window shows again; a window that is
// logging or shows a calibrated file says why its data stay, and one with
// live data or none in use is left alone.
TEST_F(RawFileLoaderTest, ARecalculationReloadsARawFileAndTellsWhyOtherDataStay)
{
    UseCalibration(QStringLiteral("lumivane6.cal"));
    LayOut(9, 0);
    const QString path =
        WriteRawFile(QStringLiteral("cast1.raw"), {LumivaneLine(0, 900), LumivaneLine(100, 950)});
    LoadRawFileToGraph(path, false, Window(Slot));
    ASSERT_EQ(Shown(), 2);
    const double first = Y(1, 1, 1);
    chart.Group(1).SetY(1, 1, -1);
    Window(Slot).SlotInfo.Caption = QStringLiteral("cast1.raw - Keldavine");

    RecalculateWindow(Window(Slot)); // not in use
    EXPECT_EQ(Y(1, 1, 1), -1);
    Window(Slot).SlotInfo.InUse = true;
    RecalculateWindow(Window(Slot));
    EXPECT_EQ(Y(1, 1, 1), first);
    EXPECT_EQ(Files().LoadedRawFile, path);
    EXPECT_TRUE(user.questions().empty());

    chart.Group(1).SetY(1, 1, -1);
    Files().RawFileNum = 1; // logging
    RecalculateWindow(Window(Slot));
    Files().RawFileNum = 0;
    Files().LoadedRawFile.clear();
    Files().LoadedDatFile = QStringLiteral("/data/cast1.dat");
    Window(Slot).SlotInfo.Caption = QStringLiteral("cast1.dat - Keldavine");
    RecalculateWindow(Window(Slot));
    Files().LoadedDatFile.clear();
    RecalculateWindow(Window(Slot)); // live data: nothing
    EXPECT_EQ(Y(1, 1, 1), -1);
    EXPECT_EQ(
        user.messages(),
        (QStringList{"Data in 'cast1.raw - Keldavine' are being saved to a file.  Data that have already "
                     "been saved to the file cannot be recalculated until the file is closed and reopened "
                     "for reading.",
                     "Data in 'cast1.dat - Keldavine' will not be recalculated because they were read from a "
                     "calibrated file.  "}));
    Window(Slot).SlotInfo = MainWindowSlot{};
}

// A "*D" record without a normalised count of its own for a channel (channel
// 5 of testlines::StarD counts 0000) has it worked out from the counts of the
// last "*V" record: a re-read of a later group starts with what the lines
// before it left.
TEST_F(RawFileLoaderTest, ARereadOfALaterGroupDecodesWithWhatTheLinesBeforeItLeft)
{
    UseCalibration(QStringLiteral("lumivane6.cal"));
    MaxGraphPoints = 1000;
    LayOut(9, 0);
    QStringList lines{testlines::StarV};
    for (int i = 0; i < 1200; ++i)
        lines << testlines::StarD;
    const QString path = WriteRawFile(QStringLiteral("lumivane.raw"), lines);
    user.QueueAnswers({AnswerNo}); // Next

    LoadRawFileToGraph(path, false, Window(Slot));
    ASSERT_EQ(Shown(), 201);
    const double carried = Y(1, 6, 1);
    ASSERT_FALSE(std::isnan(carried));

    LoadRawFileToGraph(path, true, Window(Slot));
    ASSERT_EQ(Shown(), 201);
    EXPECT_EQ(Y(1, 6, 1), carried);
    EXPECT_EQ(Y(1, 6, 201), carried);
}

TEST_F(RawFileLoaderTest, AFileThatCannotBeOpenedIsReported)
{
    LayOut(9, 0);
    Files().LoadedRawFile = QStringLiteral("/earlier.raw");
    LoadRawFileToGraph(folder.filePath(QStringLiteral("none.raw")), false, Window(Slot));
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(user.messages()[0].startsWith(QStringLiteral("Error opening ")));
    EXPECT_EQ(Files().LoadedRawFile, QStringLiteral("/earlier.raw"));
    EXPECT_FALSE(chart.IsBatched());
}

} // namespace
