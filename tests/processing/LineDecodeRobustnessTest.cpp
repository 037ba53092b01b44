// Lines from a wrong baud rate, cut-off records and oversized input must be
// classified or rejected without a crash and without reading past their end;
// the sanitizer build turns any stray read here into a failure.

#include "LineTestLines.h"
#include "processing/CorvoDecoders.h"
#include "processing/LineDecoder.h"
#include "processing/LineTypes.h"
#include "processing/LumivaneDecoders.h"
#include "processing/NerioDecoder.h"
#include "util/InstUtils.h"

#include <gtest/gtest.h>

#include <random>

using namespace testlines;

namespace {

const int32_t DeviceCodesToTry[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99};

// Runs every entry point on the line, as live acquisition, the loaders and the
// terminal would.
void FeedEverywhere(QStringView line)
{
    const LineType type = GetLineType(line);
    EXPECT_GE(type, LineNotData);
    EXPECT_LE(type, LineNerioShort8);
    const DeviceType model = IdentifyInstrumentFromLine(line);
    EXPECT_GE(DeviceTypeCode(model), 0);
    EXPECT_LE(DeviceTypeCode(model), DeviceTypeCode(DeviceUnknown));
    for (int32_t code : DeviceCodesToTry) {
        RawSample sample{};
        DecodeDataLine(line, DeviceTypeFromCode(code), sample);
        DecodeNerioDecimalLine(line, sample, DeviceTypeFromCode(code));
    }
    RawSample sample{};
    DecodeLumivaneLine(line, sample);
    DecodeLumivaneDTLine(line, sample);
    DecodeLumivaneVLine(line, sample);
    DecodeLumivaneDecimalLine(line, sample);
    DecodeCorvoHexLine(line, sample);
    DecodeCorvoAuxLine(line, sample);
    DecodeCorvoDecimalLine(line, sample);
    LVHousekeeping housekeeping{};
    DecodeLumivaneHousekeeping(line, housekeeping);
    CalibratedSample calibrated{};
    DecodeLumivaneVoltage(line, calibrated);
}

const QString AllRecords[] = {StarD, StarT,           StarV,      StarH,     StarA,       StarC,
                              StarI, LumivaneDecimal, CorvoShort, CorvoLong, Nerio4Short, Nerio4Long};

} // namespace

TEST(LineDecodeRobustness, NoiseFromAWrongBaudRate)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 300);
    const QString starts[] = {QString(),
                              QStringLiteral("*D"),
                              QStringLiteral("*V"),
                              QStringLiteral("*H"),
                              QStringLiteral("*A"),
                              QStringLiteral("*I"),
                              QStringLiteral("1,")};
    for (int round = 0; round < 3000; ++round) {
        QString line = starts[round % std::size(starts)];
        const int size = length(random);
        for (int i = 0; i < size; ++i)
            line += QChar(byte(random));
        if (round % 2)
            line = WithChecksum(line); // let some of them through to the decoders
        FeedEverywhere(line);
    }
}

TEST(LineDecodeRobustness, EveryCutOfEveryRecord)
{
    for (const QString& record : AllRecords) {
        for (qsizetype cut = 0; cut <= record.size(); ++cut) {
            FeedEverywhere(QStringView(record).first(cut));
            FeedEverywhere(QStringView(record).sliced(cut));
            FeedEverywhere(WithChecksum(record.first(cut)));
        }
    }
}

TEST(LineDecodeRobustness, ACutStarRecordNeverGivesASample)
{
    const struct {
        QString record;
        DeviceType model;
    } records[] = {{StarD, DeviceLumivane6},
                   {StarT, DeviceLumivane6},
                   {StarV, DeviceLumivane6},
                   {StarA, DeviceACorvo},
                   {StarC, DeviceCCorvo}};
    for (const auto& [record, model] : records) {
        for (qsizetype cut = 0; cut < record.size() - 2; ++cut) {
            // Even with a checksum that holds for what is left.
            RawSample sample{};
            EXPECT_FALSE(DecodeDataLine(WithChecksum(record.first(cut)), model, sample))
                << record.first(cut).toStdString();
            EXPECT_EQ(sample.Time, 0.0);
        }
    }
}

// Numbers no field of the record can hold, in many fields at once: the line
// is no sample and writes nothing, none of its fields and none after them.
TEST(LineDecodeRobustness, FieldsThatDoNotFit)
{
    QStringList fields = LumivaneDecimal.split(u',');
    fields[0] = QStringLiteral("1e300");  // counter beyond any integer
    fields[1] = QStringLiteral("-1e300"); // signal likewise
    fields[2] = QStringLiteral("1e5");    // a signal dark count beyond 16 bits
    fields[41] = QStringLiteral("1e40");  // gain of channel 0
    fields[50] = QStringLiteral("1e300"); // depth beyond single range
    RawSample sample{};
    sample.RelCount = 5;
    sample.Signal[0] = 6;
    sample.SignalDark[0] = 9;
    sample.Gain[0] = 7;
    sample.Pressure = 8;
    RawSample before = sample;
    EXPECT_FALSE(DecodeDataLine(fields.join(u','), DeviceLumivane6, sample));
    before.DeviceType = DeviceLumivane6;
    EXPECT_EQ(sample, before);

    RawSample corvo{};
    corvo.Temp = 5;
    EXPECT_FALSE(DecodeCorvoDecimalLine(QStringLiteral("1e300,1e300,1e9,1e10,1e39,-1e39"), corvo));
    RawSample untouched{};
    untouched.Temp = 5;
    EXPECT_EQ(corvo, untouched);
}

TEST(LineDecodeRobustness, HugeLines)
{
    // Far beyond any record, yet small enough for the sanitizer build.
    const qsizetype size = 250'000;
    FeedEverywhere(QString(size, u'7'));
    FeedEverywhere(QStringLiteral("*D") + QString(size, u'F'));
    FeedEverywhere(QString(size, u','));
    FeedEverywhere(QStringLiteral("1") + CommaLine(53).mid(1) + QString(size, u'9'));
    FeedEverywhere(CommaLine(12, QStringLiteral("1")) + QString(size, u'.'));
    FeedEverywhere(QString(size, QChar(0xFF)));
}
