// "Save As Defaults" and "Recall Defaults" of the graph properties dialog,
// and the stored look reaching a window through ApplyGraphDefaults.

#include "graphui/GraphDefaultsSections.h"
#include "GraphWindowFixture.h"
#include "chart/GraphDefaults.h"
#include "util/ConversionUtils.h"

#include <QLocale>

namespace {

using GraphDefaultsSectionsTest = GraphWindowFixture;

QString Stored(const char* key)
{
    return GetSetting(QStringLiteral("GraphDefaults"), QString::fromLatin1(key), QStringLiteral("<none>"));
}

// Writes the raw text past SaveGraphDefaults, which lets a test plant old key names and values
// that do not convert.
void Store(const char* key, const char* value)
{
    SaveSetting(QStringLiteral("GraphDefaults"), QString::fromLatin1(key), QString::fromLatin1(value));
}

// SetUp has cleared the settings, and each field checked below that is not already expected to
// come from a fresh struct is first moved away from its built-in value. A check on such a field
// passes only if the recall really wrote it.
TEST_F(GraphDefaultsSectionsTest, WithoutStoredKeysEachTabRecallsTheBuiltInLook)
{
    GraphPropertyValues values;
    values.gridOn = false;
    values.gridStyle = 1;
    values.markerSize = values.lineWidth = "7";
    for (GraphChannelValues& channel : values.channels)
        channel = {false, 0x00FF00, "Cross"};
    for (GraphRangeValues* range : {&values.data, &values.data2, &values.depth, &values.time})
        *range = {false, false, "5", "6"};
    values.meters = false;
    RecallGraphDefaults(GraphSection::All, values);

    EXPECT_TRUE(values.gridOn);
    EXPECT_EQ(values.gridStyle, 0);
    EXPECT_EQ(values.interiorColor, 0xFFFFFF);
    EXPECT_EQ(values.exteriorColor, 0xFFFFFF);
    EXPECT_EQ(values.gridColor, 0);
    EXPECT_EQ(values.markerSize, "1");
    EXPECT_EQ(values.lineWidth, "1");
    for (const GraphChannelValues& channel : values.channels) {
        EXPECT_TRUE(channel.on);
        EXPECT_EQ(channel.color, AutoColorMarker);
        EXPECT_EQ(channel.marker, "Circle");
    }
    // Holds a reference to the recalled range, so the table pairs each range with its expected
    // limits without copying the values.
    struct Range {
        const GraphRangeValues& range;
        const char* min;
        const char* max;
    };
    for (const Range& r : {Range{values.data, "0", "0.01"}, Range{values.data2, "0", "0.1"},
                           Range{values.depth, "0", "100"}, Range{values.time, "0", "100"}}) {
        EXPECT_TRUE(r.range.autoMin && r.range.autoMax);
        EXPECT_EQ(r.range.min, r.min);
        EXPECT_EQ(r.range.max, r.max);
    }
    EXPECT_TRUE(values.meters);
}

TEST_F(GraphDefaultsSectionsTest, SavesEachSectionAsItsReadersTakeIt)
{
    GraphPropertyValues values;
    values.gridOn = false;
    values.gridStyle = 2;
    values.channels[0].color = AutoColorMarker;
    // Colours keep red in the lowest byte, so 0x0000FF is red and is stored as the decimal 255.
    // Blue is 0xFF0000.
    values.channels[1].color = 0x0000FF; // red
    values.channels[1].on = false;
    values.channels[1].marker = "Square";
    // The minimum lies above the maximum on purpose: saving must keep both as typed, while
    // applying such a range to a main window raises the maximum.
    values.depth = {true, false, "10", "5"};
    values.meters = false;

    SaveGraphDefaults(GraphSection::Markers, values);
    // The marker goes out as a signed 32-bit decimal: -2147483648 + 15 = -2147483633. Reading it
    // back has to give the same value, or an automatic channel would turn into one with a fixed
    // colour.
    EXPECT_EQ(Stored("DataColor 0"), "-2147483633");
    EXPECT_EQ(Stored("DataColor 1"), "255");
    EXPECT_EQ(Stored("ChannelOn 1"), "0");
    EXPECT_EQ(Stored("Marker 1"), "Square");
    EXPECT_EQ(Stored("GridOn"), "<none>"); // the other sections are left alone
    EXPECT_EQ(Stored("DepthMax"), "<none>");

    SaveGraphDefaults(GraphSection::All, values);
    EXPECT_EQ(Stored("GridOn"), "0");
    EXPECT_EQ(Stored("GridStyle"), "2");
    EXPECT_EQ(Stored("DepthMin"), "10"); // unrepaired
    EXPECT_EQ(Stored("DepthMax"), "5");
    EXPECT_EQ(Stored("AutoDepthMin"), "1");
    EXPECT_EQ(Stored("AutoDepthMax"), "0");
    // This key holds the word "False", unlike the other switches checked here, which are stored as
    // "0" or "1". Code that reads or writes it must keep to the word.
    EXPECT_EQ(Stored("Units"), "False");

    // A fresh struct, so what is checked below comes from the settings and not from the values
    // just saved.
    GraphPropertyValues recalled;
    RecallGraphDefaults(GraphSection::All, recalled);
    EXPECT_EQ(recalled.channels[0].color, AutoColorMarker);
    EXPECT_EQ(recalled.channels[1].color, 0x0000FF);
    EXPECT_FALSE(recalled.channels[1].on);
    EXPECT_EQ(recalled.depth.max, "5");
    EXPECT_FALSE(recalled.meters);
    EXPECT_FALSE(recalled.gridOn);
}

TEST_F(GraphDefaultsSectionsTest, RecallReadsWhatDoesNotConvertAsTheChartsReaderDoes)
{
    Store("GridStyle", "5");
    Store("GridOn", "0");
    Store("DataMax", "abc");
    Store("DataMin", "1e999");
    Store("GraphColor", "pink");
    Store("Marker 3", "Star");
    Store("ChannelOn 2", "yes");
    Store("DialogTab", "7");
    GraphPropertyValues values;
    // Starts at 1 because the built-in style is 0. Only then does an unchanged 1 show that the
    // stored 5 was ignored rather than replaced by the default.
    values.gridStyle = 1;
    RecallGraphDefaults(GraphSection::All, values);
    EXPECT_EQ(values.gridStyle, 1); // no option 5: the selection stays
    EXPECT_FALSE(values.gridOn);
    // Text that is no number reads as 0, not as the key's built-in maximum of 0.01.
    EXPECT_EQ(values.data.max, "0");
    EXPECT_EQ(values.data.min, "0"); // the key's default
    EXPECT_EQ(values.interiorColor, 0xFFFFFF);
    EXPECT_EQ(values.channels[3].marker, "Circle");
    // Only a value that reads as off may hide a channel; "yes" leaves it at its default, which is
    // on.
    EXPECT_TRUE(values.channels[2].on);
    // The stored tab 7 is out of range and reads as the first tab. The valid index 2 then comes
    // back unchanged.
    EXPECT_EQ(StoredDialogTab(), 0);
    StoreDialogTab(2);
    EXPECT_EQ(StoredDialogTab(), 2);
}

TEST_F(GraphDefaultsSectionsTest, NumbersTypedWithADecimalCommaAreStoredWithAPoint)
{
    // The default locale belongs to the whole process, so it is put back at the end for the tests
    // that follow. The checks in between are EXPECTs, which carry on after a failure, so the
    // restoring line is still reached.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    GraphPropertyValues values;
    values.data = {false, false, "0,005", "0,01"};
    values.markerSize = "2,5";
    SaveGraphDefaults(GraphSection::All, values);
    // The stored form does not depend on the locale: "0,01" becomes ".01", with a point and
    // without the leading zero, and "2,5" becomes "2.5".
    EXPECT_EQ(Stored("DataMax"), ".01");
    EXPECT_EQ(Stored("DataMin"), ".005");
    EXPECT_EQ(Stored("MarkerSize"), "2.5");

    GraphPropertyValues recalled;
    RecallGraphDefaults(GraphSection::All, recalled);
    // Recall goes the other way and writes the number for the current locale, so ".01" returns as
    // "0,01" with its zero restored.
    EXPECT_EQ(recalled.data.max, "0,01");
    EXPECT_EQ(recalled.markerSize, "2,5");
    QLocale::setDefault(before);
}

TEST_F(GraphDefaultsSectionsTest, ApplyGraphDefaultsAppliesWhatWasSaved)
{
    SetUpFor(DeviceLumivane6);
    GraphPropertyValues values;
    values.gridOn = true;
    values.gridStyle = 1;
    values.gridColor = 0x0000FF;
    values.markerSize = "4";
    values.lineWidth = "0";
    values.channels[1].color = 0xFF0000; // blue
    values.channels[1].marker = "Cross";
    values.data = {false, false, "0,5", "2"}; // not a regional number here: stored as typed
    values.depth = {false, true, "3", "40"};
    values.data2 = {false, true, "0.2", "1.5"}; // an attenuation range
    SaveGraphDefaults(GraphSection::All, values);
    EXPECT_EQ(Stored("DataMax2"), "1.5");
    EXPECT_EQ(Stored("AutoDataMin2"), "0");

    // Only the window is passed, so whatever reaches the chart has travelled through the settings
    // written above.
    ApplyGraphDefaults(Window(Slot));
    EXPECT_EQ(chart->Axis(ChartAxisId::X).GridPattern(), ChartLinePattern::Dashed);
    EXPECT_EQ(chart->Axis(ChartAxisId::Y).GridColor(), QColor(Qt::red));
    // Channels count from 0 and styles from 1, so channel 1 is style 2. Sizes and widths go to
    // both groups, which is why group 2 is checked for the line pattern that width 0 gives.
    EXPECT_EQ(chart->Group(1).Style(2).symbolSize, 4);
    EXPECT_EQ(chart->Group(2).Style(2).linePattern, ChartLinePattern::None);
    EXPECT_EQ(chart->Group(1).Style(2).lineColor, QColor(Qt::blue));
    EXPECT_EQ(chart->Group(1).Style(2).symbolShape, ChartSymbolShape::Cross);
    EXPECT_DOUBLE_EQ(chart->Axis(ChartAxisId::Y).Min().Value(), 0); // "0,5" reads as its leading 0
    EXPECT_DOUBLE_EQ(chart->Axis(ChartAxisId::Y).Max().Value(), 2);
    EXPECT_DOUBLE_EQ(chart->Axis(ChartAxisId::X).Min().Value(), 3);
    // The stored maximum is set on the axis although the maximum is automatic; the flag itself is
    // checked separately in the plot state.
    EXPECT_DOUBLE_EQ(chart->Axis(ChartAxisId::X).Max().Value(), 40);
    EXPECT_FALSE(Plot().AutoDepthMin);
    EXPECT_TRUE(Plot().AutoDepthMax);
    EXPECT_DOUBLE_EQ(chart->Axis(ChartAxisId::Y2).Min().Value(), .2);
    EXPECT_DOUBLE_EQ(chart->Axis(ChartAxisId::Y2).Max().Value(), 1.5);
    EXPECT_FALSE(Plot().AutoDataMin2);
    EXPECT_TRUE(Plot().AutoDataMax2);
}

// Earlier versions stored the second axis under names the chart never read.
TEST_F(GraphDefaultsSectionsTest, TheSecondAxisStoredUnderItsOldNamesIsReadOnceAndMoved)
{
    SetUpFor(DeviceLumivane6);
    Store("AutoData2Min", "0");
    Store("AutoData2Max", "0");
    Store("Data2Min", ".3");
    Store("Data2Max", "2.5");
    // Both names now hold a maximum, 2.5 under the old one and 4 under the new, so the 4 expected
    // below shows which takes precedence.
    Store("DataMax2", "4"); // saved since: the new name wins
    ApplyGraphDefaults(Window(Slot));
    EXPECT_FALSE(Plot().AutoDataMin2);
    EXPECT_FALSE(Plot().AutoDataMax2);
    EXPECT_DOUBLE_EQ(chart->Axis(ChartAxisId::Y2).Min().Value(), .3);
    EXPECT_DOUBLE_EQ(chart->Axis(ChartAxisId::Y2).Max().Value(), 4);
    // The old keys must be gone after the first read. If they stayed, a value changed later under
    // the new name would have a stale twin beside it.
    for (const char* old : {"AutoData2Min", "AutoData2Max", "Data2Min", "Data2Max"})
        EXPECT_EQ(Stored(old), "<none>") << old;
    // The text moves as it was stored, without being reformatted.
    EXPECT_EQ(Stored("DataMin2"), ".3");

    // DataMax2 still holds 4 from before, so the 9 planted under the old name must lose here as
    // well.
    Store("Data2Max", "9"); // the dialog's Recall reads it too
    GraphPropertyValues recalled;
    RecallGraphDefaults(GraphSection::Scales, recalled);
    EXPECT_EQ(recalled.data2.max, "4");
    // Recall formats the number anew instead of handing back the stored ".3", so the expected text
    // is built by conversion too.
    EXPECT_EQ(recalled.data2.min, DoubleToText(.3));
    EXPECT_FALSE(recalled.data2.autoMin);
}

} // namespace
