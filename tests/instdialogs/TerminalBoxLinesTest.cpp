// A refresh's lines reach the data box as if each had been added in turn,
// although only the rows the box shows (or whose length it needs) are
// written.

#include "instdialogs/TerminalBoxLines.h"
#include "instdialogs/TerminalTexts.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

RawSample Lumivane(double time)
{
    RawSample sample;
    sample.Time = time;
    sample.Snorm = {291, 1110, 0, 5, 12345, -7, 8, 9};
    sample.Gain = {3, 2, 2, 1, 1, 1, 0, 0};
    sample.Pressure = 12.5f;
    sample.Temp = 0.5f;
    return sample;
}

// Numbers too wide for their columns make a longer row.
RawSample WideLumivane(double time)
{
    RawSample sample = Lumivane(time);
    sample.Snorm[0] = std::numeric_limits<int32_t>::min();
    sample.Snorm[7] = 123456789;
    sample.Pressure = -1.234567e-30f;
    return sample;
}

RawSample Corvo(double time)
{
    RawSample sample;
    sample.Time = time;
    sample.Hundredths = 5;
    sample.Ratio[0] = 1234;
    sample.Gain[0] = 3;
    sample.Trans = 8388608;
    return sample;
}

// Adds the same line to the lines of a refresh and, written at once, to the
// box that shows what the refresh must end with.
struct BoxPair {
    TerminalBoxLines lines;
    TerminalDataBox expected;

    void Row(DecimalRow kind, const RawSample& sample)
    {
        lines.AddRow(kind, sample);
        expected.Add((kind == DecimalRow::Lumivane ? LumivaneDecimalRow(sample) : CorvoDecimalRow(sample)) +
                     QStringLiteral("\r\n"));
    }
    void Line(const QString& line)
    {
        lines.AddLine(line);
        expected.Add(line + QStringLiteral("\r\n"));
    }
};

TEST(TerminalBoxLinesTest, TheBoxEndsAsIfEveryLineHadBeenAddedInTurn)
{
    const struct {
        const char* what;
        std::function<void(BoxPair&)> add;
    } ticks[] = {
        {"a full queue of Lumivane rows",
         [](BoxPair& box) {
             for (int i = 0; i < 999; ++i)
                 box.Row(DecimalRow::Lumivane, Lumivane(1600000000 + i));
         }},
        {"narrow rows, then wide ones that no longer let the box grow",
         [](BoxPair& box) {
             for (int i = 0; i < 100; ++i)
                 box.Row(DecimalRow::Lumivane, Lumivane(i));
             for (int i = 0; i < 100; ++i)
                 box.Row(DecimalRow::Lumivane, WideLumivane(i));
         }},
        {"rows between received lines short and long",
         [](BoxPair& box) {
             for (int i = 0; i < 200; ++i) {
                 box.Row(DecimalRow::Lumivane, i % 7 == 0 ? WideLumivane(i) : Lumivane(i));
                 if (i % 13 == 0)
                     box.Line(QStringLiteral("xy")); // room again below the limit
                 if (i % 31 == 0)
                     box.Line(QString(300 + i, u'r'));
                 if (i % 17 == 0)
                     box.Row(DecimalRow::Corvo, Corvo(1000 + i));
                 if (i == 120)
                     box.Line(QString(6000, u'h') + QStringLiteral("end")); // longer than the box
             }
         }},
        {"Corvo rows",
         [](BoxPair& box) {
             for (int i = 0; i < 400; ++i)
                 box.Row(DecimalRow::Corvo, Corvo(i * 1000.25));
         }},
        {"a few rows after a line longer than the box",
         [](BoxPair& box) {
             box.Line(QString(7000, u'h'));
             for (int i = 0; i < 3; ++i)
                 box.Row(DecimalRow::Lumivane, WideLumivane(i));
         }},
        {"nothing but a short line", [](BoxPair& box) { box.Line(QStringLiteral("ok")); }},
    };
    // The box before the refresh: empty, filling, or near its limit, where a
    // row may or may not still make it grow.
    for (const qsizetype before : {0, 2500, 4900, 4901, 4902, 4903, 4999}) {
        for (const auto& tick : ticks) {
            SCOPED_TRACE(testing::Message() << tick.what << ", box at " << before);
            BoxPair box;
            TerminalDataBox actual;
            if (before > 0) {
                actual.Add(QString(before, u's'));
                box.expected.Add(QString(before, u's'));
            }
            tick.add(box);
            box.lines.MoveTo(actual);
            EXPECT_TRUE(box.lines.IsEmpty());
            EXPECT_EQ(actual.Length(), box.expected.Length());
            EXPECT_EQ(actual.Text(), box.expected.Text());
        }
    }
}

TEST(TerminalBoxLinesTest, RowLengthBoundsHoldForTheNarrowestAndWidestNumbers)
{
    const RawSample zero;
    RawSample widest;
    widest.Time = -1.23456789012345e-300;
    widest.Hundredths = 255;
    widest.Snorm.fill(std::numeric_limits<int32_t>::min());
    widest.Gain.fill(std::numeric_limits<int16_t>::min());
    widest.Error = std::numeric_limits<int16_t>::min();
    widest.Pressure = widest.Temp = -1.234567e-38f;
    widest.Ratio[0] = -1.234567e-38f;
    widest.Trans = std::numeric_limits<int32_t>::min();

    EXPECT_EQ(LumivaneDecimalRow(zero).size(), LumivaneDecimalRowBounds().shortest);
    EXPECT_LE(LumivaneDecimalRow(widest).size(), LumivaneDecimalRowBounds().longest);
    EXPECT_EQ(CorvoDecimalRow(zero).size(), CorvoDecimalRowBounds().shortest);
    EXPECT_LE(CorvoDecimalRow(widest).size(), CorvoDecimalRowBounds().longest);
}

} // namespace
