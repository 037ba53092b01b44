/*
 * Loads calibrated .dat files into a window's chart with LoadDatFileToGraph and checks the points
 * shown, the header and channel names kept, the file position remembered and what the user is
 * told. A test lays out the two chart groups, writes a small file or takes a converted one, calls
 * the loader and reads the chart back through Shown, X and Y. Answers and a press of Stop are
 * queued before the call, because the load runs to its end inside it. One test does without the
 * loader and shows that no plotted series depends on the columns it skips.
 */
#include "FileLoadFixture.h"

#include "chart/PlotSeriesValues.h"
#include "filecommands/FileLoaders.h"
#include "optics/TuroSettings.h"
#include "processing/CalibratedSample.h"
#include "support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <limits>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class DatFileLoaderTest : public FileLoadFixture {};

// One file length against one chart limit, with the user's answers and the group that ends up on
// the chart.
struct GroupCase {
    const char* name;
    int32_t maxPoints;
    int lines;
    // AnswerNo loads the next group, AnswerYes stops and shows the present one.
    std::vector<int> answers;
    int questions;
    const char* groupText; // " 50000": the capacity with its leading blank
    // Points reserved in each series. In these cases it is a whole number of thousands: a limit of
    // 1500 gives 2000, and a file of 2100 lines gets 3000.
    int capacity;
    // Points in use, which may be fewer than the capacity when the file ends inside the group.
    int shown;
    int groupFirstLine; // data line (from 0) where the shown group starts
    bool progress;
};

class DatGroupTest : public DatFileLoaderTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(DatGroupTest, AFileBeyondTheChartIsShownInGroups)
{
    const GroupCase& c = GetParam();
    // Set before the load, which sizes its groups by it.
    MaxGraphPoints = c.maxPoints;
    LayOut(2, 2);
    const QString path = WriteDatFile(QStringLiteral("cast.dat"), DeviceCCorvo, CCorvoDatLines(c.lines));
    for (int answer : c.answers)
        user.QueueAnswers({answer});

    LoadDatFileToGraph(path, false, Window(Slot));

    ASSERT_EQ(int(user.questions().size()), c.questions);
    for (const auto& question : user.questions()) {
        EXPECT_EQ(question.text,
                  QStringLiteral("This file contains more points than can be displayed at one time. "
                                 "Would you like to stop now and display this group of %1 points, "
                                 "or load the next group?")
                      .arg(QLatin1String(c.groupText)));
        EXPECT_EQ(question.captions, (QStringList{"Stop", "Next", ""}));
        EXPECT_EQ(question.defaultAnswer, AnswerYes);
    }
    // Both chart groups are resized alike, so that a line of the file has the same point number in
    // each.
    EXPECT_EQ(chart.Group(1).NumPoints(1), c.capacity);
    EXPECT_EQ(chart.Group(2).NumPoints(1), c.capacity);
    EXPECT_EQ(Shown(1), c.shown);
    EXPECT_EQ(Shown(2), c.shown);
    EXPECT_EQ(Files().LoadedDatPos, LineOffset(path, 5 + c.groupFirstLine));
    // Each group starts at point 1 with its own start time.
    EXPECT_NEAR(X(1, 1), 0, 1e-6);
    // The lines are one second apart and X is in minutes.
    EXPECT_NEAR(X(1, 2), 1.0 / 60, 1e-6);
    EXPECT_NEAR(Y(2, 1, 1), (c.groupFirstLine + 1) / 100.0, 1e-3); // the first line of the group
    // One start time for the first group and one more for every "Next".
    EXPECT_EQ(startTimes.size(), 1 + std::count(c.answers.begin(), c.answers.end(), AnswerNo));
    const bool progressShown = std::any_of(user.progressCalls().begin(), user.progressCalls().end(),
                                           [](const auto& call) { return call.kind == call.Show; });
    EXPECT_EQ(progressShown, c.progress);
    // Whichever way the load ended, the progress display is gone and the chart is out of its
    // batched state.
    EXPECT_FALSE(user.progressVisible());
    EXPECT_FALSE(chart.IsBatched());
}

// 120000 lines in groups of 50000 start at 0, 50000 and 100000, and the last group holds 20000.
// The question comes only when a group is full and another line follows, so 50001 lines ask once
// and 2000 lines not at all. Progress depends on the size of a group, not of the file: 4500 lines
// in groups of 2000 show none, while 2100 lines in one group do.
INSTANTIATE_TEST_SUITE_P(
    Groups, DatGroupTest,
    ::testing::Values(
        GroupCase{
            "NextToTheEnd", 50000, 120000, {AnswerNo, AnswerNo}, 2, " 50000", 50000, 20000, 100000, true},
        GroupCase{"StopAtTheFirst", 50000, 50001, {AnswerYes}, 1, " 50000", 50000, 50000, 0, true},
        GroupCase{
            "GroupsOf2000For1500", 1500, 4500, {AnswerNo, AnswerYes}, 2, " 2000", 2000, 2000, 2000, false},
        GroupCase{"NoProgressUpTo2000", 50000, 2000, {}, 0, "", 2000, 2000, 0, false},
        GroupCase{"ProgressAt2100", 50000, 2100, {}, 0, "", 3000, 2100, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatFileLoaderTest, ProgressComesEvery300PointsAndItsStopKeepsWhatWasRead)
{
    LayOut(2, 2);
    const QString path = WriteDatFile(QStringLiteral("long.dat"), DeviceCCorvo, CCorvoDatLines(5000));
    // Stop is pressed at the second progress step, which is at 2400 points.
    user.PressStopAtProgressStep(2);

    LoadDatFileToGraph(path, false, Window(Slot));

    std::vector<int> values;
    for (const auto& call : user.progressCalls()) {
        if (call.kind == call.Set)
            values.push_back(call.value);
    }
    // 2100 is the first multiple of 300 above 2000, the size up to which no progress is shown.
    ASSERT_EQ(values.size(), 2u); // at 2100 and 2400
    EXPECT_EQ(values[0] % 128, 0);
    EXPECT_LT(values[0], values[1]);
    EXPECT_EQ(user.progressCalls().front().caption, QStringLiteral("Loading Data"));
    // The points read up to the stop stay on the chart, and no question about a next group is
    // needed for that.
    EXPECT_EQ(Shown(), 2400);
    EXPECT_EQ(Files().LoadedDatPos, LineOffset(path, 5));
    EXPECT_FALSE(user.progressVisible());
    EXPECT_TRUE(graphEnabled);
}

// The converter's output of each family, loaded back: one point per data
// line, each value from its column.
struct FamilyCase {
    const char* file;
    // Series to lay out in each chart group; 0 leaves the second group without any.
    int group1Series;
    int group2Series;
    // Selects the plain bb columns instead of the bbSigma ones.
    bool noSigma;
    // (group, series, column of the first data line), column from 0.
    std::vector<std::tuple<int, int, int>> values;
};

class DatFamilyTest : public DatFileLoaderTest, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(DatFamilyTest, EveryLineGivesAPointOfItsColumns)
{
    const FamilyCase& c = GetParam();
    LayOut(c.group1Series, c.group2Series);
    Plot().NoSigma = c.noSigma;
    const QString path = TestDataPath(QStringLiteral("conversion/") + QLatin1String(c.file));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Empty parts are dropped, or the line end at the close of the file would count as one more
    // data line.
    const QStringList text =
        QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QStringList data = text.mid(text.indexOf(QStringLiteral("[Data]")) + 1);
    const QStringList first = data[0].split(u',');

    LoadDatFileToGraph(path, false, Window(Slot));

    EXPECT_EQ(Shown(), data.size());
    EXPECT_EQ(Files().LoadedDatFile, path);
    // The depth is the first series of group 2 or, where that group has none, the last series of
    // group 1: series 9 for the eight channels of lumivane6.dat.expected.
    EXPECT_NEAR(Y(c.group2Series > 0 ? 2 : 1, c.group2Series > 0 ? 1 : c.group1Series, 1),
                first[1].toDouble(),
                1e-5); // the depth, beside the minutes
    for (const auto& [group, series, column] : c.values) {
        SCOPED_TRACE(testing::Message() << "group " << group << " series " << series);
        // The tolerance is a millionth of the value itself, as the columns differ widely in size.
        EXPECT_NEAR(Y(group, series, 1), first[column].toDouble(), 1e-6 * std::abs(first[column].toDouble()));
    }
}

// Series do not always follow the order of the columns: in acorvo.dat.expected, series 2 of group
// 2 comes from column 5 and series 3 from column 4. The last row lists no values because its one
// series is the depth, which the test checks for every file.
INSTANTIATE_TEST_SUITE_P(
    Families, DatFamilyTest,
    ::testing::Values(
        // Eight channels: bbSigma in columns 2-9, bb in 10-17, beta columns after.
        FamilyCase{"lumivane6.dat.expected", 9, 0, false, {{1, 1, 2}, {1, 5, 6}, {1, 8, 9}}},
        FamilyCase{"lumivane6.dat.expected", 9, 0, true, {{1, 1, 10}, {1, 8, 17}}},
        FamilyCase{"acorvo.dat.expected", 3, 3, false, {{1, 1, 2}, {1, 2, 3}, {2, 2, 5}, {2, 3, 4}}},
        FamilyCase{"ccorvo.dat.expected", 2, 2, true, {{1, 1, 3}, {1, 2, 2}, {2, 2, 4}}},
        FamilyCase{"nerio2.dat.expected", 3, 0, false, {{1, 1, 2}, {1, 2, 3}}},
        FamilyCase{"xcorvo.dat.expected", 1, 0, false, {}}),
    [](const auto& info) {
        // lumivane6.dat.expected is used twice and test names must be unique, hence the suffix.
        return QString::fromLatin1(info.param.file).section(u'.', 0, 0).toStdString() +
               (info.param.noSigma ? "NoSigma" : "");
    });

// The loader leaves the beta columns unread: no series of any model, in any
// view of a calibrated file, shows a value that depends on them.
TEST(DatFileLoaderColumns, NoSeriesShowsTheBetaColumnsTheLoaderLeavesUnread)
{
    // Each channel gets its own value in every array, and all channels are valid, so that no
    // series is left out for lack of data.
    CalibratedSample withBeta;
    withBeta.ChannelValid.fill(true);
    withBeta.Time = 42230.5;
    withBeta.Depth = 12.5f;
    withBeta.K = 0.25f;
    withBeta.Temp = 20.5f;
    for (std::size_t i = 0; i < withBeta.bb.size(); ++i) {
        withBeta.bbSigma[i] = 0.001 * double(i + 1);
        withBeta.bb[i] = 0.002 * double(i + 1);
        withBeta.betaSigma[i] = 0.3 * double(i + 1);
        withBeta.beta[i] = 0.4 * double(i + 1);
    }
    for (std::size_t i = 0; i < withBeta.Attenuation.size(); ++i)
        withBeta.Attenuation[i] = 0.5f * float(i + 1);
    // The two samples differ in the beta arrays alone. NaN passes through arithmetic, so a series
    // that used one of them would show a different value.
    CalibratedSample withoutBeta = withBeta;
    withoutBeta.betaSigma.fill(std::numeric_limits<double>::quiet_NaN());
    withoutBeta.beta.fill(std::numeric_limits<double>::quiet_NaN());

    // Goes through every device code up to and including that of DeviceUnmatched.
    for (int code = 0; code <= DeviceTypeCode(DeviceUnmatched); ++code) {
        const DeviceType type = DeviceTypeFromCode(code);
        for (const PlotSeries& series : PlotLayoutOf(type).Series()) {
            for (const bool noSigma : {false, true}) {
                for (const bool visibility : {false, true}) {
                    const PlotView view{noSigma, false, visibility};
                    // A series that takes no value in this view has nothing to compare.
                    if (!TakesValue(series, view))
                        continue;
                    const std::optional<double> full = SeriesValue(series, withBeta, RawSample{}, view);
                    const std::optional<double> read = SeriesValue(series, withoutBeta, RawSample{}, view);
                    EXPECT_EQ(full.has_value(), read.has_value());
                    if (full && read) {
                        // NaN is not equal to itself, so two NaN results have to be matched here
                        // before the values are compared.
                        EXPECT_EQ(std::isnan(*full), std::isnan(*read));
                        if (!std::isnan(*full)) {
                            EXPECT_EQ(*full, *read) << DeviceTypeName(type).toStdString() << " group "
                                                    << series.group << " series " << series.series;
                        }
                    }
                }
            }
        }
    }
}

TEST_F(DatFileLoaderTest, TheVisibilityOfAnACorvoIsComputedAndTheProfileViewPutsItFirst)
{
    LayOut(3, 3);
    // The columns are time, depth, two bb values, 0.25, from which the visibility is computed, and
    // one more.
    const QString path = WriteDatFile(QStringLiteral("a.dat"), DeviceACorvo,
                                      {QStringLiteral("42230.5,12,0.004,0.003,0.25,0.08")});
    const double visibility = ComputeTuroVisibility(0.25f, CurrentTuroSettings);
    LoadDatFileToGraph(path, false, Window(Slot));
    EXPECT_THAT((std::vector<double>{Y(1, 1, 1), Y(1, 2, 1), Y(1, 3, 1)}),
                ElementsAre(0.004, 0.003, visibility));

    // The file is written without channel names of its own in this test, so one is put in place
    // for the profile view to extend.
    channelNames[0] = QStringLiteral("bb 650");
    // Both flags are set before the second load, because the loader arranges the series while it
    // reads.
    Plot().TuroView = true;
    Plot().TuroViewAvailable = true;
    LoadDatFileToGraph(path, false, Window(Slot));
    // The visibility changes places with the first series, and the middle one stays where it was.
    EXPECT_THAT((std::vector<double>{Y(1, 1, 1), Y(1, 2, 1), Y(1, 3, 1)}),
                ElementsAre(visibility, 0.003, 0.004));
    // In the profile view X is the depth of the line, no longer the minutes.
    EXPECT_EQ(X(1, 1), 12); // plotted against depth
    EXPECT_EQ(channelNames[0], QStringLiteral("Turo") + QString(30, u' ') + QStringLiteral("bb 650"));
}

TEST_F(DatFileLoaderTest, TheHeaderIsKeptWithItsChannelNames)
{
    LayOut(9, 0);
    const QString path = TestDataPath(QStringLiteral("conversion/lumivane6.dat.expected"));
    LoadDatFileToGraph(path, false, Window(Slot));
    const QString& header = Files().LoadedHeader;
    // The marks of the header and data sections are dropped, while the section titles between them
    // stay as part of the text.
    EXPECT_FALSE(header.contains(QStringLiteral("[Header]")));
    EXPECT_FALSE(header.contains(QStringLiteral("[Data]")));
    EXPECT_THAT(header.toStdString(), HasSubstr("[Channels]\r\n"));
    EXPECT_THAT(header.toStdString(), HasSubstr("[ColumnHeadings]\r\nTime,Depth"));
    EXPECT_TRUE(header.endsWith(QStringLiteral("\r\n")));
    // One name for each of the eight channels, although the layout has nine series; the ninth is
    // the depth.
    EXPECT_EQ(channelNames.size(), 8u);
    EXPECT_EQ(Files().LoadedInstrument.DeviceType, DeviceLumivane6);
}

TEST_F(DatFileLoaderTest, ChannelNamesEndAtASectionOrAfterTheEighth)
{
    LayOut(9, 0);
    // Ten names on two lines. The comma inside the quotes belongs to the first name, so "h" is the
    // eighth and "i,j" is left over.
    const QString nine = WriteFile(
        QStringLiteral("nine.dat"),
        "[Header]\r\nDeviceType=Lumivane-6\r\n[Channels]\r\n\"a,1\",b,c,d\r\ne,f,g,h,i,j\r\n[Data]\r\n");
    LoadDatFileToGraph(nine, false, Window(Slot));
    EXPECT_EQ(channelNames.size(), 8u);
    EXPECT_EQ(channelNames[0], QStringLiteral("a,1"));
    EXPECT_EQ(channelNames[7], QStringLiteral("h"));
    // Names that were read are kept one to a line and without their quotes. Reading stops after
    // the eighth, so the rest of that line goes into the header as it stood.
    EXPECT_EQ(Files().LoadedHeader,
              QStringLiteral("DeviceType=Lumivane-6\r\n[Channels]\r\na,1\r\nb\r\nc\r\nd\r\n"
                             "e\r\nf\r\ng\r\nh\r\ni,j\r\n"));

    // Emptied here, so that the count below comes from the second file alone.
    channelNames.clear();
    const QString two = WriteFile(QStringLiteral("two.dat"),
                                  "[Header]\r\n[Channels]\r\n\"x\"\r\n\"y\"\r\n[Data]\r\n42230.5,1,\r\n");
    // Laid out again, so that the points counted are those of the second load.
    LayOut(9, 0);
    LoadDatFileToGraph(two, false, Window(Slot));
    EXPECT_EQ(channelNames.size(), 2u);
    EXPECT_EQ(Shown(), 1); // "[Data]" ended the names and the header
}

// The user's header is shown as it stands but never read as the file's
// sections: its "[Data]" starts no data, its "[Channels]" names nothing.
TEST_F(DatFileLoaderTest, TheUsersHeaderLinesAreKeptButNeverReadAsSections)
{
    LayOut(2, 2);
    const QString path = WriteFile(QStringLiteral("user.dat"),
                                   "[UserHeader]\r\n[Channels]\r\nmine\r\n[Data]\r\n42230.5,1,9,9,9\r\n"
                                   "[Header]\r\nDeviceType=c-Corvo\r\n[Channels]\r\nbb\r\n[Data]\r\n" +
                                       CCorvoDatLine(1).toLatin1() + "\r\n");

    LoadDatFileToGraph(path, false, Window(Slot));

    // Had the user's "[Data]" been taken for the real one, the line below it would have become a
    // point too.
    EXPECT_EQ(Shown(), 1);
    EXPECT_NEAR(Y(2, 1, 1), 0.01, 1e-9); // the depth of the file's own line
    // Only the name from the file's own "[Channels]" is there; "mine" has not become a channel.
    EXPECT_EQ(channelNames, (std::map<int, QString>{{0, QStringLiteral("bb")}}));
    // The "[UserHeader]" line is kept, while the "[Header]" mark that should follow it is dropped,
    // so DeviceType comes right after the user's last line.
    EXPECT_TRUE(Files().LoadedHeader.startsWith(QStringLiteral(
        "[UserHeader]\r\n[Channels]\r\nmine\r\n[Data]\r\n42230.5,1,9,9,9\r\nDeviceType=c-Corvo\r\n")));
}

TEST_F(DatFileLoaderTest, LinesAreReadEachOnItsOwn)
{
    LayOut(2, 2);
    // Depths are turned from meters to feet during the load, which the first depth below shows.
    Plot().DepthInMeters = false;
    const QString path =
        WriteDatFile(QStringLiteral("cut.dat"), DeviceCCorvo,
                     {QStringLiteral("42230.5,10,0.001"),                      // cut short
                      QStringLiteral("42230.50001"),                           // no depth: no point
                      QStringLiteral("text,10,1,2,3"),                         // no time: no point
                      QStringLiteral(""),                                      //
                      QStringLiteral("42230.5001,20,0.004,0.005,0.6,9,9,9")}); // beta columns
    LoadDatFileToGraph(path, false, Window(Slot));
    // A line needs a time and a depth to become a point, so of the five lines only the first and
    // the last do.
    ASSERT_EQ(Shown(), 2);
    EXPECT_NEAR(Y(2, 1, 1), 32.808333, 1e-5); // 10 m in feet
    EXPECT_EQ(Y(1, 1, 1), 0.001);
    // A missing column gives NaN and neither zero nor the value of a neighbouring line, so a cut
    // line cannot pass for a measurement.
    EXPECT_TRUE(std::isnan(Y(1, 2, 1))); // not in the line: no value
    EXPECT_TRUE(std::isnan(Y(2, 2, 1)));
    // The cut line before it has no effect on this one, and the columns after the fifth are
    // ignored.
    EXPECT_EQ(Y(1, 1, 2), 0.004);
    EXPECT_NEAR(Y(2, 2, 2), 0.6, 1e-7);
}

// A file whose last line has no line end, as a crash in the middle of a line
// or a file still being written leaves it: that line is no point, whole or
// cut (its last value may be cut with every column there), and the window
// says so once, not again when the file is read again.
TEST_F(DatFileLoaderTest, ALastLineWithoutALineEndIsNoPoint)
{
    constexpr int Lines = 100;
    QByteArray text = "[Header]\r\nFileType=dat\r\nDeviceType=c-Corvo\r\nSerial=SN-1\r\n[Data]\r\n";
    for (int i = 1; i <= Lines; ++i)
        text += CCorvoDatLine(i).toLatin1() + "\r\n";
    const QByteArray last = CCorvoDatLine(Lines + 1).toLatin1(); // 0.003, 0.002, 2.5 in its last columns
    // Lays out the chart anew for each load, so Shown counts that load alone.
    const auto load = [this](const QString& name, const QByteArray& bytes) {
        LayOut(2, 2);
        LoadDatFileToGraph(WriteFile(name, bytes), false, Window(Slot));
        return Shown();
    };
    // The same line with its line end is point 101, so the missing line end alone makes the
    // difference in the cuts below. ASSERT, because the next line reads that point.
    ASSERT_EQ(load(QStringLiteral("ended.dat"), text + last + "\r\n"), Lines + 1);
    const std::vector<double> lastPoint{X(1, Lines + 1), Y(1, 1, Lines + 1), Y(2, 2, Lines + 1)};
    EXPECT_EQ(lastPoint[2], 2.5);

    EXPECT_TRUE(user.messages().isEmpty());

    const qsizetype lastComma = last.lastIndexOf(',');
    // Cuts inside the time, inside the depth, inside the value before the last, just before the
    // last comma, after one digit of the last value, and not at all. The fifth is the treacherous
    // one: 2.5 becomes 2 with every column there, so counting columns would not reveal it.
    for (const qsizetype kept :
         {qsizetype(8), last.indexOf(',') + 3, lastComma - 2, lastComma, lastComma + 2, last.size()}) {
        SCOPED_TRACE(last.left(kept).toStdString());
        // Each cut must bring its own message, so those of the cut before are removed.
        user.ClearRecords();
        const QString path = folder.filePath(QStringLiteral("cut.dat"));
        EXPECT_EQ(load(QStringLiteral("cut.dat"), text + last.left(kept)), Lines);
        EXPECT_EQ(user.messages(), QStringList{QStringLiteral("The last line of ") + path +
                                               QStringLiteral(" had no line end and was left out.")});
        // Passes true to read the same file again; the line is left out again, but the count of
        // messages stays at 1.
        LoadDatFileToGraph(path, true, Window(Slot));
        EXPECT_EQ(Shown(), Lines);
        EXPECT_EQ(user.messages().size(), 1);
    }
}

TEST_F(DatFileLoaderTest, AFileWithoutDataIsAllHeader)
{
    LayOut(2, 2);
    const QString path =
        WriteFile(QStringLiteral("nodata.dat"), "[Header]\r\nDeviceType=c-Corvo\r\n42230.5,1,2,3,4\r\n");
    LoadDatFileToGraph(path, false, Window(Slot));
    // Without a "[Data]" line nothing marks the start of the data, so even a line of numbers is
    // kept as header text.
    EXPECT_EQ(Files().LoadedHeader, QStringLiteral("DeviceType=c-Corvo\r\n42230.5,1,2,3,4\r\n"));
    EXPECT_EQ(Shown(), 1); // nothing written, nothing more shown
    EXPECT_EQ(chart.Group(1).NumPoints(1), 1000);
    EXPECT_FALSE(chart.IsBatched());
}

// A quote inside a channel entry is part of it: "[D"ata]" ends the names but
// is no data line, so the file has none.
TEST_F(DatFileLoaderTest, AQuotedDataLineIsNoDataLine)
{
    LayOut(2, 2);
    const QString path = WriteFile(QStringLiteral("quoted.dat"), "[Channels]\r\n[D\"ata]\r\n1,2\r\n");
    LoadDatFileToGraph(path, false, Window(Slot));
    // The quote stays in the header as well, and the line of numbers below it is header text too.
    EXPECT_EQ(Files().LoadedHeader, QStringLiteral("[Channels]\r\n[D\"ata]\r\n1,2\r\n"));
    EXPECT_EQ(Shown(), 1);
}

TEST_F(DatFileLoaderTest, AnEmptyDataSectionShowsNothing)
{
    LayOut(2, 2);
    const QString path = WriteDatFile(QStringLiteral("empty.dat"), DeviceCCorvo, {});
    LoadDatFileToGraph(path, false, Window(Slot));
    EXPECT_EQ(Shown(), 1);
    // The start time comes from a data line, so without one none is reported. An empty section is
    // no error either and brings no message.
    EXPECT_TRUE(startTimes.isEmpty());
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(DatFileLoaderTest, AFileThatCannotBeOpenedIsReportedAndChangesNothingShown)
{
    LayOut(2, 2);
    // An earlier file's name is put in place to show that a failed open leaves it alone.
    Files().LoadedDatFile = QStringLiteral("/earlier.dat");
    const QString missing = folder.filePath(QStringLiteral("missing.dat"));
    LoadDatFileToGraph(missing, false, Window(Slot));
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(
        user.messages()[0].startsWith(QStringLiteral("Error opening ") + missing + QStringLiteral(": ")));
    // The reason between the path and the full stop comes from outside the test and may vary, so
    // only the two ends are compared.
    EXPECT_TRUE(user.messages()[0].endsWith(u'.'));
    EXPECT_EQ(Files().LoadedDatFile, QStringLiteral("/earlier.dat"));
    EXPECT_EQ(Files().LoadedInstrument.DeviceType, DeviceUnknown);
    // The failure comes before the chart is batched or any progress is shown, so there is nothing
    // to undo.
    EXPECT_FALSE(chart.IsBatched());
    EXPECT_TRUE(user.progressCalls().empty());
}

} // namespace
