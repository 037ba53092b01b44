#include "LineTestLines.h"
#include "processing/CorvoDecoders.h"
#include "processing/LineDecoder.h"
#include "processing/LineFields.h"
#include "processing/LineTypes.h"
#include "processing/LumivaneDecoders.h"
#include "processing/NerioDecoder.h"
#include "support/DeviceTypePrinting.h"
#include "support/TestEnvironment.h"
#include "util/ConversionUtils.h"
#include "util/InstUtils.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

using namespace testlines;

TEST(DecimalRecordDecode, LumivaneLineGivesCountsGainsAndTheHigherVoltage)
{
    RawSample sample{};
    sample.Time = 12345;
    sample.Snorm.fill(9);
    ASSERT_TRUE(DecodeDataLine(LumivaneDecimal, DeviceLumivane6, sample));
    EXPECT_EQ(sample.Time, 0.0); // the line has no clock, only a counter
    EXPECT_EQ(sample.RelCount, 360000);
    EXPECT_DOUBLE_EQ(sample.RelTime, 3600.0 / 86400.0);
    for (int channel = 0; channel < 8; ++channel) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(sample.Signal[channel], 1000 + 100 * channel);
        EXPECT_EQ(sample.SignalDark[channel], 50 + channel);
        EXPECT_EQ(sample.Reference[channel], 2000 + 10 * channel);
        EXPECT_EQ(sample.ReferenceDark[channel], 40 + channel);
        EXPECT_EQ(sample.Snorm[channel], 0);
        EXPECT_FLOAT_EQ(sample.Ratio[channel], (950.0f + 99 * channel) / (1960.0f + 9 * channel));
    }
    EXPECT_EQ(sample.Snorm[8], 9);
    EXPECT_EQ(sample.Gain[3], 15);
    EXPECT_EQ(sample.Gain[7], 0);
    EXPECT_FLOAT_EQ(sample.Temp, 20.0f);
    EXPECT_FLOAT_EQ(sample.Pressure, 1234.5f);
    EXPECT_FLOAT_EQ(sample.Voltage, 12.1f);
    EXPECT_FLOAT_EQ(sample.Voltage2, 11.8f);

    // The second supply wins when it is the higher.
    QString swapped = LumivaneDecimal;
    swapped.replace(QStringLiteral(",121,118,"), QStringLiteral(",118,121,"));
    ASSERT_TRUE(DecodeDataLine(swapped, DeviceLumivane6, sample));
    EXPECT_FLOAT_EQ(sample.Voltage, 12.1f);
    EXPECT_FLOAT_EQ(sample.Voltage2, 12.1f);
}

TEST(DecimalRecordDecode, LumivaneLineStopsWhereItsCommasEnd)
{
    // Cut after the first field of channel 2.
    const QString line = LumivaneDecimal.section(u',', 0, 9);
    RawSample sample{};
    sample.Reference[2] = 8;
    sample.Gain[0] = 4;
    sample.Temp = 17;
    ASSERT_TRUE(DecodeLumivaneDecimalLine(line, sample));
    EXPECT_EQ(sample.Signal[0], 1000);
    EXPECT_EQ(sample.SignalDark[0], 50);
    EXPECT_EQ(sample.Reference[1], 2010);
    EXPECT_EQ(sample.Signal[2], 1200);
    EXPECT_EQ(sample.Reference[2], 8);
    EXPECT_EQ(sample.Gain[0], 4);
    EXPECT_EQ(sample.Temp, 17.0f);
}

TEST(DecimalRecordDecode, CorvoLinesShortAndLong)
{
    RawSample sample{};
    sample.Reference[0] = 40;
    sample.Voltage = 9;
    sample.LEDDrive = 1;
    sample.BBgnd[0] = 2;
    sample.TBgnd = 3;
    sample.Temp2 = 4;
    sample.Temp3 = 5;
    ASSERT_TRUE(DecodeDataLine(CorvoShort, DeviceXCorvo, sample));
    EXPECT_EQ(sample.Time, 100.0);
    EXPECT_EQ(sample.Hundredths, 25);
    EXPECT_EQ(sample.Ratio[0], 3.5f);
    EXPECT_EQ(sample.Signal[0], 4); // 3.5 rounds to the even 4
    EXPECT_EQ(sample.Reference[0], 1);
    EXPECT_EQ(sample.Gain[0], 2);
    EXPECT_EQ(sample.Trans, -1500);
    EXPECT_EQ(sample.Pressure, 812.5f);
    EXPECT_EQ(sample.Temp, 12.75f);
    // The short record carries none of the auxiliary values.
    EXPECT_EQ(sample.Voltage, 9.0f);
    EXPECT_EQ(sample.LEDDrive, 1.0f);
    EXPECT_EQ(sample.BBgnd[0], 2);
    EXPECT_EQ(sample.TBgnd, 3);
    EXPECT_EQ(sample.Temp2, 4.0f);
    EXPECT_EQ(sample.Temp3, 5.0f);

    ASSERT_TRUE(DecodeDataLine(CorvoLong + QStringLiteral(",12.5"), DeviceXCorvo, sample));
    EXPECT_FLOAT_EQ(sample.Voltage, 11.9f);
    EXPECT_FLOAT_EQ(sample.LEDDrive, 3.2f);
    EXPECT_EQ(sample.BBgnd[0], 41);
    EXPECT_EQ(sample.TBgnd, 17);
    EXPECT_EQ(sample.Temp2, 13.5f);
    EXPECT_EQ(sample.Temp3, 14.25f);
}

// A decimal record is told by its comma count. A line cut to another count,
// or a record of another family or channel count, is no sample of the model
// and writes nothing, whatever it would read as; a model of no family (a line
// that is to tell the model) takes any record.
TEST(DecimalRecordDecode, OnlyARecordOfTheModelsOwnLayoutIsASample)
{
    const QString nerio2Short = QStringLiteral("1600000000.5,1000,2000,500,600,1234,1850,1900,1950");
    const struct {
        QString line;
        DeviceType model;
        double time; // of the sample; -1: no sample
    } rows[] = {
        {CorvoShort, DeviceACorvo, 100},
        {CorvoLong, DeviceXCorvo, 100},
        {CorvoShort.section(u',', 0, 3), DeviceACorvo, -1}, // cut to 4 fields
        {QStringLiteral("200.5,7.25,1,300,10,11,12.5,6"), DeviceCCorvo, -1},
        {CorvoShort, DeviceNerio4, -1},
        {CorvoShort, DeviceLumivane6, -1},
        {CorvoShort, DeviceUnknown, 100},
        {Nerio4Short, DeviceNerio4, 1600000000.5},
        {Nerio4Long, DeviceNerio4, 1600000000.5},
        {Nerio4Short.section(u',', 0, 5), DeviceNerio4, -1}, // 5 commas: a short Corvo record
        {Nerio4Short.section(u',', 0, 8), DeviceNerio4, -1}, // 8 commas: a Fathra-2/Nerio-2 record
        {Nerio4Short, DeviceNerio2, -1},
        {Nerio4Long, DeviceNerio8, -1},
        {Nerio4Short, DeviceCCorvo, -1},
        {nerio2Short, DeviceFathra2, 1600000000.5},
        {nerio2Short, DeviceNerio2, 1600000000.5},
        {nerio2Short, DeviceNerio6, -1},
        {LumivaneDecimal, DeviceLumivane4, 0}, // no clock: its counter gives RelTime
        {LumivaneDecimal, DeviceXCorvo, -1},
        {LumivaneDecimal.section(u',', 0, 49), DeviceLumivane6, -1},
        {QStringLiteral("Cast 12 started"), DeviceCCorvo, -1},
        {QStringLiteral("200.5,7.25,1,300,10,11,12.5,6"), DeviceUnknown, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line.toStdString() + " / " + DeviceTypeName(row.model).toStdString());
        RawSample sample{};
        sample.Voltage = 3; // as an earlier line left it
        const bool decoded = DecodeDataLine(row.line, row.model, sample);
        EXPECT_EQ(decoded, row.time >= 0);
        if (decoded) {
            EXPECT_EQ(sample.Time, row.time);
            continue;
        }
        RawSample untouched{};
        untouched.Voltage = 3;
        untouched.DeviceType = row.model;
        EXPECT_EQ(sample, untouched);
    }
}

TEST(DecimalRecordDecode, NerioLinesShortAndLong)
{
    RawSample sample{};
    sample.Hundredths = 12;
    sample.Voltage = 3;
    ASSERT_TRUE(DecodeDataLine(Nerio4Short, DeviceNerio4, sample));
    EXPECT_EQ(sample.Time, 1600000000.5);
    EXPECT_EQ(sample.Hundredths, 0);
    EXPECT_EQ((std::vector<int32_t>(sample.Signal.begin(), sample.Signal.begin() + 5)),
              (std::vector<int32_t>{1000, 2000, 3000, 4000, 0}));
    EXPECT_EQ((std::vector<int32_t>(sample.Reference.begin(), sample.Reference.begin() + 5)),
              (std::vector<int32_t>{500, 600, 700, 800, 0}));
    EXPECT_EQ(sample.Pressure, 1234.0f);
    EXPECT_FLOAT_EQ(sample.Temp, 18.5f);
    EXPECT_FLOAT_EQ(sample.Temp2, 19.0f);
    EXPECT_FLOAT_EQ(sample.Temp3, 19.5f);
    EXPECT_EQ(sample.Voltage, 3.0f);

    ASSERT_TRUE(DecodeDataLine(Nerio4Long, DeviceNerio4, sample));
    EXPECT_EQ(sample.Voltage, 12.0f);
    EXPECT_EQ(sample.TBgnd, 33);
}

TEST(DecimalRecordDecode, NerioVoltageAbove75IsInThousandths)
{
    RawSample sample{};
    DecodeNerioDecimalLine(QString(Nerio4Long).replace(QStringLiteral(",1200,"), QStringLiteral(",8000,")),
                           sample, DeviceNerio4);
    EXPECT_EQ(sample.Voltage, 8.0f);
    DecodeNerioDecimalLine(QString(Nerio4Long).replace(QStringLiteral(",1200,"), QStringLiteral(",7500,")),
                           sample, DeviceNerio4);
    EXPECT_EQ(sample.Voltage, 75.0f);
}

TEST(DecimalRecordDecode, NerioLineShorterThanTheWindowsChannelCountStopsAtItsLastField)
{
    // A Nerio-4 line in a Nerio-8 window: eight signals use up the line, so
    // no reference, depth or temperature is read, and nothing is taken from
    // the start of the line again.
    RawSample sample{};
    sample.Reference.fill(-5);
    sample.Pressure = 77;
    sample.Temp3 = 6;
    DecodeNerioDecimalLine(Nerio4Short, sample, DeviceNerio8);
    EXPECT_EQ(sample.Time, 1600000000.5);
    EXPECT_EQ(sample.Signal[0], 1000);
    EXPECT_EQ(sample.Signal[7], 800);
    EXPECT_EQ(sample.Reference[0], 1234);
    EXPECT_EQ(sample.Reference[3], 1950);
    EXPECT_EQ(sample.Reference[4], -5);
    EXPECT_EQ(sample.Pressure, 77.0f);
    EXPECT_EQ(sample.Temp3, 6.0f);
}

TEST(DecimalRecordDecode, NerioFieldsStartBehindTheFirstDotOfTheLine)
{
    // A whole-second time stamp: the first "." stands in the second field, so
    // reading starts at the third.
    RawSample sample{};
    DecodeNerioDecimalLine(QStringLiteral("1600000000,5.5,10,20,30,40,1000,1100,1200"), sample, DeviceNerio2);
    EXPECT_EQ(sample.Time, 1600000000.0);
    EXPECT_EQ(sample.Signal[0], 10);
    EXPECT_EQ(sample.Reference[1], 40);
    EXPECT_EQ(sample.Pressure, 1000.0f);
    EXPECT_EQ(sample.Temp2, 12.0f);
    EXPECT_EQ(sample.Temp3, 0.0f);

    RawSample noDot{};
    DecodeNerioDecimalLine(QStringLiteral("16,1,2,3,4,5,6,7,8"), noDot, DeviceNerio2);
    EXPECT_EQ(noDot.Signal[0], 1);
    EXPECT_FLOAT_EQ(noDot.Temp3, 0.08f);

    RawSample dotAtTheEnd{};
    DecodeNerioDecimalLine(QStringLiteral("16,1,2,3,4,5,6,7,8.5"), dotAtTheEnd, DeviceNerio2);
    EXPECT_EQ(dotAtTheEnd.Time, 16.0);
    EXPECT_EQ(dotAtTheEnd.Signal[0], 0);
}

TEST(DecimalRecordDecode, MuCurveLinesCarryTheDistanceInCentimetres)
{
    RawSample corvo{};
    ASSERT_EQ(GetLineType(QStringLiteral("0.25,") + CorvoShort), LineCorvoDecDistance);
    ASSERT_TRUE(DecodeDataLine(QStringLiteral("0.25,") + CorvoShort, DeviceXCorvo, corvo));
    EXPECT_EQ(corvo.Distance, 25.0f);
    EXPECT_EQ(corvo.Time, 100.0);
    EXPECT_EQ(corvo.Temp, 12.75f);

    RawSample corvoLong{};
    ASSERT_TRUE(
        DecodeDataLine(QStringLiteral("1.5,") + CorvoLong + QStringLiteral(",0"), DeviceUnknown, corvoLong));
    EXPECT_EQ(corvoLong.Distance, 150.0f);
    EXPECT_EQ(corvoLong.Temp3, 14.25f);

    RawSample lumivane{};
    ASSERT_TRUE(DecodeDataLine(QStringLiteral("0.75,") + LumivaneDecimal, DeviceLumivane6, lumivane));
    EXPECT_EQ(lumivane.Distance, 75.0f);
    EXPECT_EQ(lumivane.RelCount, 360000);
    EXPECT_EQ(lumivane.Signal[7], 1700);
    EXPECT_FLOAT_EQ(lumivane.Ratio[0], 950.0f / 1960.0f);

    // A 54-comma line that starts with text has no distance, and so is no
    // sample: no distance is taken from the record behind it, nor anything
    // else.
    RawSample text{};
    EXPECT_FALSE(DecodeDataLine(QStringLiteral("d=,") + LumivaneDecimal, DeviceLumivane6, text));
    EXPECT_EQ(text.Distance, 0.0f);
    EXPECT_EQ(text.RelCount, 0);
}

TEST(DecimalRecordDecode, FieldsReadAsTheLeadingNumberWhateverTheRegionalFormat)
{
    const ScopedLocale comma(DecimalCommaLocale());
    const char* const fields[] = {
        "12",
        "-12.5",
        "+3",
        ".5",
        "-.5",
        "5.",
        "0",
        "-0",
        "",
        "-",
        ".",
        "1 234",
        " 7",
        "1e3",
        "2.5E-2",
        "3d2",
        "1e",
        "&HFF",
        "&o17",
        "12abc",
        "abc",
        "1.2.3",
        "+-5",
        "007",
        "123456789012345",
        "1234567890123456",
        "0.1234567890123456789",
        "99999999999999999999999",
        "1e400",
        "-1e-400",
    };
    for (const char* text : fields) {
        const QString field = QString::fromLatin1(text);
        SCOPED_TRACE(text);
        const double expected = LeadingNumber(field);
        const double value = DecimalFieldValue(field);
        EXPECT_EQ(value, expected);
        EXPECT_EQ(std::signbit(value), std::signbit(expected));
    }
}

namespace {

// The decoders read whole numbers and plain decimals on a fast path of their
// own; what they store must be what the general rule gives for every field,
// before a comma and at the line's end.
template <typename T> void ExpectRoundedLikeTheGeneralRule(const QString& line)
{
    DecimalFields fast(line);
    DecimalFields general(line);
    QStringView field;
    bool allFit = true;
    while (general.Next(field)) {
        T expected = 99;
        const double value = DecimalFieldValue(field);
        const bool beyondDoubles = AllFieldsAreNumbers(field) && IsBeyondDoubleRange(field, value);
        allFit = TryStoreRounded(value, expected) && !beyondDoubles && allFit;
        T read = 99;
        ASSERT_TRUE(fast.NextRounded(read));
        EXPECT_EQ(read, expected) << field.toString().toStdString();
        EXPECT_EQ(fast.EveryValueFits(), allFit) << field.toString().toStdString();
    }
    T unread = 0;
    EXPECT_FALSE(fast.NextRounded(unread));
}

TEST(DecimalRecordDecode, FastFieldReadsGiveWhatTheGeneralRuleGives)
{
    const char* const fields[] = {
        "12",
        "-12",
        "0",
        "-0",
        "007",
        "+3",
        "",
        "-",
        "2.5",
        "3.5",
        "-2.5",
        "-.5",
        "5.",
        " 7",
        "7 ",
        "1e3",
        "&HFF",
        "12abc",
        "32767",
        "32768",
        "-32768",
        "-32769",
        "255",
        "256",
        "2147483647",
        "2147483648",
        "-2147483648",
        "-2147483649",
        "2147483647.4",
        "2147483647.5",
        "-2147483648.5",
        "-32768.5",
        "1E+308",
        "1e400",
        "-1e-400",
        "123456789012345",
        "1234567890123456",
        "99999999999999999999",
        "0.1234567890123456789",
    };
    for (const char* text : fields) {
        const QString field = QString::fromLatin1(text);
        SCOPED_TRACE(text);
        const QString line = field + u',' + field;
        ExpectRoundedLikeTheGeneralRule<int16_t>(line);
        ExpectRoundedLikeTheGeneralRule<int32_t>(line);
        ExpectRoundedLikeTheGeneralRule<uint8_t>(line);
        // A field far from the line's end is read without looking for the
        // end: the same field with a growing tail behind it crosses that
        // distance at every length.
        for (int tail = 1; tail <= 20; ++tail) {
            SCOPED_TRACE(tail);
            const QString longer = line + u',' + QString(tail, u'7');
            ExpectRoundedLikeTheGeneralRule<int16_t>(longer);
            ExpectRoundedLikeTheGeneralRule<int32_t>(longer);
            ExpectRoundedLikeTheGeneralRule<uint8_t>(longer);
        }
        DecimalFields fast(line);
        DecimalFields general(line);
        QStringView generalField;
        double value = 0;
        while (general.Next(generalField)) {
            ASSERT_TRUE(fast.NextValue(value));
            const double expected = DecimalFieldValue(generalField);
            EXPECT_EQ(value, expected);
            EXPECT_EQ(std::signbit(value), std::signbit(expected));
            // Any number within a double's range is a double's.
            EXPECT_EQ(fast.EveryValueFits(),
                      NumberFieldValue(field).has_value() || !AllFieldsAreNumbers(field));
        }
        EXPECT_FALSE(fast.NextValue(value));
    }
}

} // namespace

// Passing over fields in one scan leaves the reader where reading them one by
// one does: at the same next field, and done at the same point of the line.
TEST(DecimalRecordDecode, SkippedFieldsEndWhereFieldsReadOneByOneEnd)
{
    const QString lines[] = {
        QString(),
        QStringLiteral("7"),
        QStringLiteral(","),
        QStringLiteral("1,2,3"),
        QStringLiteral("1,2,3,"),
        QStringLiteral(",,-1,abc,,4.5,"),
    };
    for (const QString& line : lines) {
        for (int count = 0; count <= 8; ++count) {
            SCOPED_TRACE(line.toStdString() + " skipping " + std::to_string(count));
            DecimalFields skipped(line);
            DecimalFields read(line);
            QStringView field;
            bool allRead = true;
            for (int i = 0; i < count && allRead; ++i)
                allRead = read.Next(field);
            EXPECT_EQ(skipped.Skip(count), allRead);
            QStringView expected;
            while (read.Next(expected)) {
                ASSERT_TRUE(skipped.Next(field));
                EXPECT_EQ(field, expected);
            }
            EXPECT_FALSE(skipped.Next(field));
        }
    }
}

namespace {

// A field garbled on its way from the sensor, as a line of noise on the wire
// or a damaged file leaves it.
struct Garbling {
    const char* what;
    QString (*apply)(const QString& field); // a null string: not for this field
};

const Garbling Garblings[] = {
    {"a NUL for its last character", [](const QString& field) { return field.chopped(1) + QChar(0); }},
    {"a letter inside",
     [](const QString& field) { return QString(field).replace(field.size() / 2, 1, u'O'); }},
    {"a blank inside",
     [](const QString& field) {
         // A blank behind a field's only character stands around it.
         return field.size() < 2 ? QString() : QString(field).insert(1, u' ');
     }},
    {"a 0xFF byte for its last character",
     [](const QString& field) { return field.chopped(1) + QChar(0xFF); }},
    {"nothing at all", [](const QString&) { return QStringLiteral(""); }},
};

QString WithField(const QString& line, int index, const QString& field)
{
    QStringList fields = line.split(u',');
    fields[index] = field;
    return fields.join(u',');
}

} // namespace

// A sensor writes nothing but numbers into a decimal record: a field that is
// none, wherever it stands (a field the decoder reads or passes over, the
// distance of a mu-curve line), makes the line no sample, which writes
// nothing, as a line cut short does. Blanks around a field leave it a number.
TEST(DecimalRecordDecode, ALineWithAFieldThatIsNoNumberIsNoSample)
{
    const struct {
        QString line;
        DeviceType model;
    } records[] = {
        {LumivaneDecimal, DeviceLumivane6},
        {CorvoShort, DeviceCCorvo},
        {CorvoLong, DeviceXCorvo},
        {Nerio4Short, DeviceNerio4},
        {Nerio4Long, DeviceNerio4},
        // A whole-second time stamp: the second field is passed over.
        {QStringLiteral("1600000000,5.5,10,20,30,40,1000,1100,1200"), DeviceNerio2},
        {QStringLiteral("0.75,") + LumivaneDecimal, DeviceLumivane6},
        {QStringLiteral("0.25,") + CorvoShort, DeviceXCorvo},
    };
    for (const auto& [line, model] : records) {
        RawSample whole{};
        whole.Voltage = 3; // as an earlier line left it
        ASSERT_TRUE(DecodeDataLine(line, model, whole)) << line.toStdString();
        const qsizetype fieldCount = line.count(u',') + 1;
        for (int index = 0; index < fieldCount; ++index) {
            const QString field = line.section(u',', index, index);
            for (const Garbling& garbling : Garblings) {
                const QString garbled = garbling.apply(field);
                if (garbled.isNull())
                    continue;
                const QString odd = WithField(line, index, garbled);
                SCOPED_TRACE(odd.toStdString() + ": field " + std::to_string(index + 1) + " with " +
                             garbling.what);
                RawSample sample{};
                sample.Voltage = 3;
                EXPECT_FALSE(DecodeDataLine(odd, model, sample));
                RawSample untouched{};
                untouched.Voltage = 3;
                untouched.DeviceType = model;
                EXPECT_EQ(sample, untouched);
            }
            for (const QString& padded : {QStringLiteral(" ") + field + QStringLiteral(" "),
                                          QStringLiteral("\t") + field, field + QStringLiteral("  ")}) {
                // A line's first character tells whether it is a decimal
                // record at all: one that starts with a blank is none.
                if (index == 0 && padded[0] != field[0])
                    continue;
                const QString blanked = WithField(line, index, padded);
                SCOPED_TRACE(blanked.toStdString());
                RawSample sample{};
                sample.Voltage = 3;
                EXPECT_TRUE(DecodeDataLine(blanked, model, sample));
                EXPECT_EQ(sample, whole);
            }
        }
    }
}

// A number that the sample's field cannot hold, beyond a double's range or
// that of the integer or single it goes into (after the record's scaling,
// and rounded as the field rounds), makes the line no sample, which writes
// nothing, as a field that is no number does. A number that rounds into the
// field is stored as it rounds; a field passed over or left unread holds
// nothing, and any number is good there.
TEST(DecimalRecordDecode, ALineWithANumberItsFieldCannotHoldIsNoSample)
{
    const QString nerio2WholeSecond = QStringLiteral("1600000000,5.5,10,20,30,40,1000,1100,1200");
    const QString twoChannels = QStringLiteral("1600000000.5,1000,2000,500,600,1234,1850,1900,1950");
    const QString nerio8Short =
        QStringLiteral("1600000000.5,1,2,3,4,5,6,7,8,11,12,13,14,15,16,17,18,1234,1850,1900,1950");
    const QString lumivaneDistance = QStringLiteral("0.75,") + LumivaneDecimal;
    const QString corvoDistance = QStringLiteral("0.25,") + CorvoShort;
    // What the whole line's sample holds instead; nullptr: no sample.
    using Change = void (*)(RawSample&);
    const struct {
        QString line;
        DeviceType model;
        int index; // of the field replaced
        const char* text;
        Change change;
    } rows[] = {
        // c-Corvo: time (a double), beta (a single and a 32-bit count),
        // gain (16 bits), transmission (32 bits), depth and temperature
        // (singles).
        {CorvoShort, DeviceCCorvo, 0, "1e400", nullptr},
        {CorvoShort, DeviceCCorvo, 0, "1E+308",
         [](RawSample& s) {
             s.Time = 1e308;
             s.Hundredths = 0;
         }},
        {CorvoShort, DeviceCCorvo, 1, "1e40", nullptr},
        {CorvoShort, DeviceCCorvo, 1, "2147483648", nullptr},   // a single, but past the count's range
        {CorvoShort, DeviceCCorvo, 1, "2147483647.5", nullptr}, // rounds to 2147483648
        {CorvoShort, DeviceCCorvo, 1, "2147483647.25",
         [](RawSample& s) {
             s.Ratio[0] = 2147483648.0f;
             s.Signal[0] = 2147483647;
         }},
        {CorvoShort, DeviceCCorvo, 1, "-2147483648.5",
         [](RawSample& s) {
             s.Ratio[0] = -2147483648.0f;
             s.Signal[0] = -2147483647 - 1;
         }},
        {CorvoShort, DeviceCCorvo, 2, "32768", nullptr},
        {CorvoShort, DeviceCCorvo, 2, "-32769", nullptr},
        {CorvoShort, DeviceCCorvo, 2, "32767", [](RawSample& s) { s.Gain[0] = 32767; }},
        {CorvoShort, DeviceCCorvo, 2, "-32768", [](RawSample& s) { s.Gain[0] = -32768; }},
        {CorvoShort, DeviceCCorvo, 3, "2147483648", nullptr},
        {CorvoShort, DeviceCCorvo, 3, "-2147483649", nullptr},
        {CorvoShort, DeviceCCorvo, 3, "1E+308", nullptr},
        {CorvoShort, DeviceCCorvo, 3, " 2147483647 ", [](RawSample& s) { s.Trans = 2147483647; }},
        {CorvoShort, DeviceCCorvo, 4, "3.5e38", nullptr},
        {CorvoShort, DeviceCCorvo, 4, "-3.5e38", nullptr},
        {CorvoShort, DeviceCCorvo, 4, "3.4e38", [](RawSample& s) { s.Pressure = 3.4e38f; }},
        // Up to half a step beyond the largest single, 3.40282347e38, a
        // number rounds to it; at half a step, 3.4028235677973366e38, to
        // the even neighbour, which is beyond range.
        {CorvoShort, DeviceCCorvo, 4, "3.4028235e38", [](RawSample& s) { s.Pressure = FLT_MAX; }},
        {CorvoShort, DeviceCCorvo, 4, "-3.40282356e38", [](RawSample& s) { s.Pressure = -FLT_MAX; }},
        {CorvoShort, DeviceCCorvo, 4, "3.4028235677973366e38", nullptr},
        {CorvoShort, DeviceCCorvo, 4, "1e-50", [](RawSample& s) { s.Pressure = 0; }}, // too small: 0
        {CorvoShort, DeviceCCorvo, 5, "1E+308", nullptr},
        {CorvoShort, DeviceCCorvo, 5, "1e40", nullptr},
        // x-Corvo's long record: voltage, drive (singles), backgrounds
        // (16 bits), the two temperatures (singles).
        {CorvoLong, DeviceXCorvo, 6, "1e40", nullptr},
        {CorvoLong, DeviceXCorvo, 7, "-1E+308", nullptr},
        {CorvoLong, DeviceXCorvo, 8, "32768", nullptr},
        {CorvoLong, DeviceXCorvo, 9, "-32769", nullptr},
        {CorvoLong, DeviceXCorvo, 11, "3.5e38", nullptr},
        {CorvoLong, DeviceXCorvo, 11, "-3.4e38", [](RawSample& s) { s.Temp3 = -3.4e38f; }},
        // Lumivane-6: counter, signal, reference (32 bits), dark counts and
        // gains (16 bits), the temperature field's value / 5 - 10, depth, and
        // the voltages' value / 10 (singles).
        {LumivaneDecimal, DeviceLumivane6, 0, "2147483648", nullptr},
        {LumivaneDecimal, DeviceLumivane6, 1, "2147483648", nullptr},
        {LumivaneDecimal, DeviceLumivane6, 1, "1E+308", nullptr},
        {LumivaneDecimal, DeviceLumivane6, 2, "32768", nullptr},
        {LumivaneDecimal, DeviceLumivane6, 2, "99999", nullptr},
        {LumivaneDecimal, DeviceLumivane6, 3, "1e40", nullptr},
        {LumivaneDecimal, DeviceLumivane6, 4, "-32769", nullptr},
        {LumivaneDecimal, DeviceLumivane6, 41, "32768", nullptr},
        {LumivaneDecimal, DeviceLumivane6, 49, "1e40", nullptr},
        {LumivaneDecimal, DeviceLumivane6, 49, "1.7e39", [](RawSample& s) { s.Temp = 3.4e38f; }},
        {LumivaneDecimal, DeviceLumivane6, 50, "3.5e38", nullptr},
        {LumivaneDecimal, DeviceLumivane6, 51, "3.5e39", nullptr},
        {LumivaneDecimal, DeviceLumivane6, 52, "3.4e39",
         [](RawSample& s) {
             s.Voltage2 = 3.4e38f;
             s.Voltage = 3.4e38f;
         }},
        {LumivaneDecimal, DeviceLumivane2, 9, "1E+308", nullptr},
        {LumivaneDecimal, DeviceLumivane6, 33, "1e400", [](RawSample&) {}}, // passed over
        {LumivaneDecimal, DeviceLumivane6, 53, "1e400", [](RawSample&) {}}, // not read
        // Nerio-4: time (a double), signals and references (32 bits), depth
        // (a single), temperatures in hundredths (singles); the long record's
        // voltage in hundredths (a single) and background (16 bits).
        {Nerio4Short, DeviceNerio4, 0, "1e400", nullptr},
        {Nerio4Short, DeviceNerio4, 0, "-1E+308", [](RawSample& s) { s.Time = -1e308; }},
        {Nerio4Short, DeviceNerio4, 1, "2147483648", nullptr},
        {Nerio4Short, DeviceNerio4, 1, "2147483647", [](RawSample& s) { s.Signal[0] = 2147483647; }},
        {Nerio4Short, DeviceNerio4, 4, "1E+308", nullptr},
        {Nerio4Short, DeviceNerio4, 5, "1E+308", nullptr},
        {Nerio4Short, DeviceNerio4, 8, "-2147483649", nullptr},
        {Nerio4Short, DeviceNerio4, 9, "1e40", nullptr},
        {Nerio4Short, DeviceNerio4, 10, "3.5e40", nullptr},
        {Nerio4Short, DeviceNerio4, 12, "1e40", [](RawSample& s) { s.Temp3 = 1e38f; }},
        {Nerio4Long, DeviceNerio4, 13, "3.5e40", nullptr},
        {Nerio4Long, DeviceNerio4, 14, "32768", nullptr},
        // Two and eight channels: a Fathra-2's signal, a Nerio-8's reference.
        {twoChannels, DeviceFathra2, 2, "1E+308", nullptr},
        {twoChannels, DeviceFathra2, 2, "-2147483648", [](RawSample& s) { s.Signal[1] = -2147483647 - 1; }},
        {nerio8Short, DeviceNerio8, 9, "1E+308", nullptr},
        {nerio8Short, DeviceNerio8, 16, "2147483648", nullptr},
        // A whole-second time stamp: the second field is passed over.
        {nerio2WholeSecond, DeviceNerio2, 1, "5.5e400", [](RawSample&) {}},
        {nerio2WholeSecond, DeviceNerio2, 2, "1e40", nullptr},
        // A mu-curve line's distance in metres, stored in centimetres as a
        // single, and a field of its record.
        {lumivaneDistance, DeviceLumivane6, 0, "3.5e36", nullptr},
        {lumivaneDistance, DeviceLumivane6, 0, "1e400", nullptr},
        {lumivaneDistance, DeviceLumivane6, 0, "3.4e36", [](RawSample& s) { s.Distance = 3.4e38f; }},
        {lumivaneDistance, DeviceLumivane6, 2, "2147483648", nullptr},
        {corvoDistance, DeviceXCorvo, 0, "1E+308", nullptr},
        {corvoDistance, DeviceXCorvo, 6, "1e40", nullptr},
    };
    for (const auto& row : rows) {
        const QString line = WithField(row.line, row.index, QString::fromLatin1(row.text));
        SCOPED_TRACE(line.toStdString() + " / " + DeviceTypeName(row.model).toStdString());
        RawSample expected{};
        expected.Voltage = 3; // as an earlier line left it
        expected.DeviceType = row.model;
        if (row.change) {
            ASSERT_TRUE(DecodeDataLine(row.line, row.model, expected));
            row.change(expected);
        }
        RawSample sample{};
        sample.Voltage = 3;
        EXPECT_EQ(DecodeDataLine(line, row.model, sample), row.change != nullptr);
        EXPECT_EQ(sample, expected);
    }
}

// However the third field of a record is met (read as a value, as a whole
// number, stored into a single or a whole number, read as text, passed over
// or left unread), the walk over the record's fields tells whether every
// field is a number, and whether every value read went into its field: a
// field read as text, passed over or left unread goes into no field, and its
// number is no matter. Each way's two columns hold one letter per third
// field below ("y" yes, "-" no).
TEST(DecimalRecordDecode, TheWalkTellsAFieldThatIsNoNumberOrDoesNotFitHoweverItIsMet)
{
    const char* const thirds[] = {"30",    " 30 ",       "3O",   "",      "3 0",   "-32768",
                                  "40000", "2147483648", "1e39", "1e400", "1e-400"};
    const struct {
        const char* how;
        void (*meet)(DecimalFields& fields);
        const char* numbers; // EveryFieldIsANumber
        const char* fits;    // EveryValueFits
    } ways[] = {
        {"read as a value",
         [](DecimalFields& fields) {
             double value = 0;
             fields.NextValue(value);
         },
         "yy---yyyyyy", "yyyyyyyyy-y"},
        {"read as a 16-bit whole number",
         [](DecimalFields& fields) {
             int16_t value = 0;
             fields.NextRounded(value);
         },
         "yy---yyyyyy", "yyyyyy----y"},
        {"read as a value stored into a single",
         [](DecimalFields& fields) {
             double value = 0;
             fields.NextValue(value);
             float single = 0;
             fields.StoreSingle(value, single);
         },
         "yy---yyyyyy", "yyyyyyyy--y"},
        {"read as a value stored into a 32-bit whole number",
         [](DecimalFields& fields) {
             double value = 0;
             fields.NextValue(value);
             int32_t whole = 0;
             fields.StoreRounded(value, whole);
         },
         "yy---yyyyyy", "yyyyyyy---y"},
        {"read as text",
         [](DecimalFields& fields) {
             QStringView field;
             fields.Next(field);
         },
         "yy---yyyyyy", "yyyyyyyyyyy"},
        {"passed over", [](DecimalFields& fields) { fields.Skip(1); }, "yy---yyyyyy", "yyyyyyyyyyy"},
        {"left unread", [](DecimalFields&) {}, "yy---yyyyyy", "yyyyyyyyyyy"},
    };
    for (const auto& [how, meet, numbers, fits] : ways) {
        ASSERT_EQ(std::strlen(numbers), std::size(thirds)) << how;
        ASSERT_EQ(std::strlen(fits), std::size(thirds)) << how;
        for (std::size_t i = 0; i < std::size(thirds); ++i) {
            const QString line =
                QStringLiteral("10,-2.5,") + QString::fromLatin1(thirds[i]) + QStringLiteral(",40");
            SCOPED_TRACE(std::string(how) + ": " + line.toStdString());
            DecimalFields fields(line);
            double value = 0;
            fields.NextValue(value);
            fields.NextValue(value);
            meet(fields);
            EXPECT_EQ(fields.EveryValueFits(), fits[i] == 'y');
            EXPECT_EQ(fields.EveryFieldIsANumber(), numbers[i] == 'y');
            EXPECT_EQ(fields.EveryValueFits(), fits[i] == 'y'); // the fields after it hold nothing
            EXPECT_FALSE(fields.NextValue(value));              // nothing is left to read
        }
    }
}

// A field that must be a number (a mu-curve line's distance) gives its value
// when it is one within a double's range. A number too small for a double
// is 0, the double nearest to it.
TEST(DecimalRecordDecode, ANumberFieldsValueIsADoublesOrNone)
{
    const QString zeros308(308, u'0');
    const struct {
        QString text;
        std::optional<double> value;
    } fields[] = {
        {QStringLiteral("12"), 12},
        {QStringLiteral(" -0.25 "), -0.25},
        {QStringLiteral("1.7976931348623157e308"), DBL_MAX},
        {QStringLiteral("-1.7976931348623157E+308"), -DBL_MAX},
        {QStringLiteral("1.7976931348623159e308"), std::nullopt},
        {QStringLiteral("1.8e308"), std::nullopt},
        {QStringLiteral("-1e400"), std::nullopt},
        {QStringLiteral("1") + zeros308, 1e308},
        {QStringLiteral("1") + zeros308 + u'0', std::nullopt},
        {QStringLiteral("0.00000000001e319"), 1e308},
        {QStringLiteral("0.00000000001e320"), std::nullopt},
        {QStringLiteral("1e99999999999999999999"), std::nullopt},
        {QStringLiteral("1e-400"), 0},
        {QStringLiteral("1e-99999999999999999999"), 0},
        {QStringLiteral("1") + zeros308 + QStringLiteral("e-400"), 1e-92},
        {QStringLiteral("0e999"), 0},
        {QStringLiteral("000.000e999"), 0},
        {QStringLiteral("1e"), std::nullopt},
        {QStringLiteral("&HFF"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& [text, value] : fields) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(NumberFieldValue(text), value);
    }
}

// What a field must be to count as a number: a sign, digits with at most one
// point among them, an exponent, and blanks around it; nothing else, and
// nothing less.
TEST(DecimalRecordDecode, WhatCountsAsANumber)
{
    const struct {
        const char* text;
        bool number;
    } fields[] = {
        {"12", true},
        {"-12.5", true},
        {"+3", true},
        {".5", true},
        {"-.5", true},
        {"5.", true},
        {"007", true},
        {"1e3", true},
        {"2.5E-2", true},
        {"1e+308", true},
        {" 7 ", true},
        {"\t7", true},
        {"123456789012345678901", true},
        {"", false},
        {" ", false},
        {"-", false},
        {".", false},
        {"-.", false},
        {"+-5", false},
        {"1.2.3", false},
        {"1 234", false},
        {"- 5", false},
        {"1e", false},
        {"1e+", false},
        {"3d2", false},
        {"&HFF", false},
        {"12abc", false},
        {"abc", false},
        {"5-", false},
        {"1e3.5", false},
        {"\xff", false},
    };
    for (const auto& [text, number] : fields) {
        SCOPED_TRACE(text);
        EXPECT_EQ(AllFieldsAreNumbers(QString::fromLatin1(text)), number);
        // The same field among others, and as a line's last.
        EXPECT_EQ(
            AllFieldsAreNumbers(QStringLiteral("1,") + QString::fromLatin1(text) + QStringLiteral(",2")),
            number);
        EXPECT_EQ(AllFieldsAreNumbers(QStringLiteral("1,") + QString::fromLatin1(text)), number);
    }
    EXPECT_TRUE(AllFieldsAreNumbers(QStringLiteral("1, 2 ,3")));
    EXPECT_FALSE(AllFieldsAreNumbers(QStringLiteral("1,2,")));
    EXPECT_FALSE(AllFieldsAreNumbers(QStringLiteral(",1")));
    EXPECT_FALSE(AllFieldsAreNumbers(QStringView(u"1,2\0,3", 7)));
}
