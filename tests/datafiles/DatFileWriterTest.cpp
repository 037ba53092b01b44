/*
 * Checks the data lines of a calibrated file in both directions. AppendDatLine and WriteDatLine
 * turn a CalibratedSample into comma-separated text; ReadDatLineValues splits such a line into
 * numbers, and DatLineSample puts them back into the fields of a sample for the given model. Round
 * trips over a range of device codes show that writer and reader agree on the column order, while
 * fixed lines pin the layout itself. Both are needed, since the same mistake on both sides would
 * survive a round trip.
 */
#include "datafiles/DatFileWriter.h"
#include "datafiles/DatFileReader.h"
#include "optics/ProcessingParams.h"
#include "processing/CalibratedSample.h"
#include "util/InstUtils.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <cmath>

namespace {

// Every value differs, so a column written from the wrong field shows.
CalibratedSample DistinctSample()
{
    CalibratedSample s;
    s.Time = 42230.5;
    s.Depth = 12.5f;
    s.Temp = 21.25f;
    s.K = 0.75f;
    for (int i = 0; i < 13; ++i) {
        // Among the first nine channels the power of ten tells the field and the digit tells the
        // channel: 0.03 in a line is bb[2], and 30 is Attenuation[2].
        s.bbSigma[i] = 0.001 * (i + 1);
        s.bb[i] = 0.01 * (i + 1);
        s.betaSigma[i] = 0.1 * (i + 1);
        s.beta[i] = 1.0 * (i + 1);
        s.Attenuation[i] = 10.0f * (i + 1);
    }
    // This element lies beyond the loop and has its own value; the a-Corvo line shows it as 0.5,
    // right after K.
    s.Attenuation[13] = 0.5f;
    return s;
}

QByteArray Line(DeviceType deviceType, bool includeBeta, const CalibratedSample& sample = DistinctSample())
{
    QByteArray text;
    AppendDatLine(text, sample, deviceType, includeBeta);
    return text;
}

// The loader reads a line back into the fields the writer took it from: the
// sample read back writes the same line, and the fields a line does not
// reach are missing.
TEST(DatFileWriter, ALineReadBackGivesTheFieldsItWasWrittenFrom)
{
    // The loop includes the code of DeviceUnknown itself, so a model whose code falls in this
    // range is tested without being listed here.
    for (int code = 0; code <= DeviceTypeCode(DeviceUnknown); ++code) {
        const DeviceType type = DeviceTypeFromCode(code);
        for (bool includeBeta : {false, true}) {
            SCOPED_TRACE(DeviceTypeName(type).toStdString() + (includeBeta ? " with beta" : ""));
            const QByteArray line = Line(type, includeBeta);
            DatLineValues values;
            // trimmed() takes off the line end but not a closing comma, so for some models the
            // reader also sees an empty last column and must cope with it.
            ASSERT_TRUE(ReadDatLineValues(QString::fromLatin1(line.trimmed()), values));
            const CalibratedSample sample = DatLineSample(values, type);
            // Lines are compared instead of samples, because fields that the model does not write
            // are lost on the way and would never match.
            EXPECT_EQ(Line(type, includeBeta, sample), line);
            EXPECT_TRUE(sample.ChannelValid[0]) << "a file keeps its values";
        }
    }
    DatLineValues values;
    ASSERT_TRUE(ReadDatLineValues(u"42230.5,12.5,0.001,0.01", values)); // a c-Corvo line cut short
    const CalibratedSample sample = DatLineSample(values, DeviceCCorvo);
    // The fourth number lands in bb[0], after time, depth and bbSigma[0]. The columns cut off must
    // become NaN, not zero, which would pass for a measurement.
    EXPECT_EQ(sample.bb[0], 0.01);
    EXPECT_TRUE(std::isnan(sample.Attenuation[0]));
    EXPECT_TRUE(std::isnan(sample.beta[0]));
}

// A reader that stops in front of the beta columns gets every other field of
// the line, and no beta.
TEST(DatFileWriter, TheColumnsBeforeBetaAreTheLineWithoutBeta)
{
    for (int code = 0; code <= DeviceTypeCode(DeviceUnknown); ++code) {
        const DeviceType type = DeviceTypeFromCode(code);
        SCOPED_TRACE(DeviceTypeName(type).toStdString());
        DatLineValues values;
        // The last argument limits how many columns are read. For a c-Corvo that leaves 42230.5,
        // 12.5, 0.001, 0.01 and 10, and drops 0.1 and 1.
        ASSERT_TRUE(ReadDatLineValues(QString::fromLatin1(Line(type, true).trimmed()), values,
                                      DatColumnsBeforeBeta(type)));
        const CalibratedSample sample = DatLineSample(values, type);
        EXPECT_EQ(Line(type, false, sample), Line(type, false));
        if (Line(type, true) != Line(type, false)) { // the model writes beta columns
            EXPECT_TRUE(std::isnan(sample.betaSigma[0]));
            EXPECT_TRUE(std::isnan(sample.beta[0]));
        }
    }
}

TEST(DatFileWriter, ColumnsFollowTheModel)
{
    struct Case {
        DeviceType type;
        bool beta;
        const char* line;
    };
    // The layouts differ in their endings too: Lumivane lines, and those with just time and depth,
    // close with a comma, the others do not. Nerio and Fathra lines end with Temp, 21.25, and the
    // Nerio-4 gets no beta columns even when they are asked for.
    const Case cases[] = {
        {DeviceLumivane2, false, "42230.5,12.5,0.001,0.002,0.003,0.01,0.02,0.03,\r\n"},
        {DeviceLumivane2, true, "42230.5,12.5,0.001,0.002,0.003,0.01,0.02,0.03,0.1,0.2,0.3,1,2,3,\r\n"},
        {DeviceACorvo, true, "42230.5,12.5,0.001,0.01,0.75,0.5,0.1,1\r\n"},
        {DeviceACorvo, false, "42230.5,12.5,0.001,0.01,0.75,0.5\r\n"},
        {DeviceCCorvo, true, "42230.5,12.5,0.001,0.01,10,0.1,1\r\n"},
        {DeviceCCorvo, false, "42230.5,12.5,0.001,0.01,10\r\n"},
        {DeviceNerio4, true, "42230.5,12.5,10,20,30,40,21.25\r\n"},
        {DeviceFathra2, false, "42230.5,12.5,10,20,21.25\r\n"},
        {DeviceXCorvo, true, "42230.5,12.5,\r\n"},
        {DeviceUnknown, true, "42230.5,12.5,\r\n"},
        {DeviceUnmatched, false, "42230.5,12.5,\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Line(c.type, c.beta), c.line) << DeviceTypeName(c.type).toStdString() << " beta " << c.beta;
}

TEST(DatFileWriter, LumivaneSixLinesHoldEighteenOrThirtyFourValues)
{
    // A comma follows each value, so counting commas counts values: 2 + 2 * 8 = 18 without beta
    // and 2 + 4 * 8 = 34 with it.
    for (const auto& [beta, values] : {std::pair{false, 18}, std::pair{true, 34}}) {
        const QByteArray line = Line(DeviceLumivane6, beta);
        EXPECT_TRUE(line.endsWith(",\r\n"));
        EXPECT_EQ(line.count(','), values);
        EXPECT_FALSE(line.contains(",,"));
    }
}

TEST(DatFileWriter, ValuesThatCannotBeComputedKeepTheLineComplete)
{
    CalibratedSample sample = DistinctSample();
    sample.bbSigma[1] = NotComputedValue;
    sample.betaSigma[1] = NotComputedValue;
    // A NaN is written as the same 1E+308 as NotComputedValue. The line keeps its 14 values, so
    // the columns behind the gap stay in place.
    sample.bb[0] = std::nan("");
    const QByteArray line = Line(DeviceLumivane2, true, sample);
    EXPECT_EQ(line, "42230.5,12.5,0.001,1E+308,0.003,1E+308,0.02,0.03,0.1,1E+308,0.3,1,2,3,\r\n");
}

TEST(DatFileWriter, WriteDatLineTakesTheBetaChoiceOfTheProcessingParameters)
{
    // WriteDatLine has no beta argument and reads the global at each call. The EXPECT checks do
    // not leave the function on failure, so the restoring assignment below is still reached.
    const bbPrefs saved = CurrentBbPrefs;
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    CurrentBbPrefs.IncludeBetaInDatFiles = false;
    EXPECT_TRUE(WriteDatLine(&file, DistinctSample(), DeviceCCorvo));
    CurrentBbPrefs.IncludeBetaInDatFiles = true;
    EXPECT_TRUE(WriteDatLine(&file, DistinctSample(), DeviceCCorvo));
    // A null device counts as success and adds nothing: the final comparison finds just the two
    // lines written before.
    EXPECT_TRUE(WriteDatLine(nullptr, DistinctSample(), DeviceCCorvo));
    CurrentBbPrefs = saved;
    EXPECT_EQ(bytes, "42230.5,12.5,0.001,0.01,10\r\n42230.5,12.5,0.001,0.01,10,0.1,1\r\n");
}

} // namespace
