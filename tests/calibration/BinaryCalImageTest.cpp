// The 128-byte Corvo calibration image: serial and month encodings, the byte
// layout, round trips and the values the image cannot hold.

#include "CalFileTestSupport.h"

#include "calibration/BinaryCalImage.h"
#include "calibration/CorvoImageSerial.h"
#include "support/FakeUserServices.h"
#include "support/FillingDisk.h"
#include "support/PermissionsBindingRoot.h"
#include "support/TestProcessingParams.h"
#include "util/ConversionUtils.h"
#include "util/DateUtils.h"
#include "util/InstUtils.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtEndian>
#include <array>
#include <bit>
#include <functional>
#include <optional>

// Saves a filled calibration as a binary image, looks at the bytes on disk and loads them back to
// compare the fields. The image tests start from SampleCorvo, change the few fields they are
// about, and go through SaveBinaryCalFile and then LoadBinaryCalFile or ReadBinaryCalImage. The
// two serial tests call the conversion functions directly, with no file. The fixture gives each
// image test its own temporary directory and a fake for the user services, whose message list
// shows whether the user was told anything. Failures come back as an OperationResult, and the
// earlier file or calibration must then be unchanged.
TEST(CorvoImageSerial, MonthCountsCountFromDecember1998)
{
    // The result is a plain yymm number, so leading zeros vanish: count 13 is January 2000 and
    // gives 1. Count 197 is 192 months to December 2014 and five more, hence 1505. 255, the most a
    // byte can count, is March 2020.
    const std::pair<int, int> cases[] = {{0, 9812}, {1, 9901}, {12, 9912}, {13, 1}, {197, 1505}, {255, 2003}};
    for (const auto& [count, yymm] : cases)
        EXPECT_EQ(YymmOfMonthCount(count), yymm) << count;
    // The high nibble of the first byte is the model, shown as a hex digit. Its low nibble holds
    // the top four bits of the unit number and the second byte the other eight, so 0xA0 and 0x2A
    // give model A, unit 42.
    EXPECT_EQ(CorvoImageSerial(0xA0, 0x2A, 197), QStringLiteral("AV150542"));
    // A unit number below ten is padded to two digits.
    EXPECT_EQ(CorvoImageSerial(0xA0, 7, 197), QStringLiteral("AV150507"));
    // 0xCF and 0xFF join to unit 0xFFF = 4095, and month count 13 must be padded to the four
    // digits 0001 here.
    EXPECT_EQ(CorvoImageSerial(0xCF, 0xFF, 13), QStringLiteral("CV00014095"));
    // A zero model nibble becomes the digit 0, so the serial then starts with no model letter.
    EXPECT_EQ(CorvoImageSerial(0x00, 0, 0), QStringLiteral("0V981200"));
}

TEST(CorvoImageSerial, OnlySerialsWithinTheImageRangeCanBeStored)
{
    // The stored fields are twelve bits of unit and eight of month. Unit 4096 and April 2020,
    // which would be count 256, are just too large, and November 1998 comes before count 0. Month
    // numbers 13 and 00, letters among the digits, a signed unit and a serial too short for its
    // yymm are refused as well. A serial that ends after the yymm is accepted as unit 0.
    const struct {
        const char* serial;
        int unit; // -1: cannot be stored
        int month;
    } cases[] = {
        {"AV150542", 42, 197}, {"CV981200", 0, 0},  {"AV200304095", 4095, 255},
        {"AV1505", 0, 197},    {"AV200400", -1, 0}, {"AV981107", -1, 0},
        {"AV151342", -1, 0},   {"AV150042", -1, 0}, {"AV15054096", -1, 0},
        {"AVxx0542", -1, 0},   {"AV15", -1, 0},     {"AV1505-3", -1, 0},
    };
    for (const auto& c : cases) {
        const auto fields = CorvoSerialToImageFields(QString::fromLatin1(c.serial));
        // A negative unit in the table stands for an empty result. The assertion also ends the
        // test on a mismatch, so the fields below are compared only for a row where a value is
        // due.
        ASSERT_EQ(fields.has_value(), c.unit >= 0) << c.serial;
        if (fields) {
            EXPECT_EQ(fields->unitNumber, c.unit) << c.serial;
            EXPECT_EQ(fields->monthCount, c.month) << c.serial;
        }
    }
}

namespace {

// A c-Corvo calibration with a value in every field of the image.
CalibrationDataClass SampleCorvo()
{
    // The values differ enough that a field read from a wrong offset shows up, and several are
    // negative to exercise the signed encodings.
    CalibrationDataClass cal;
    cal.DeviceType = DeviceCCorvo;
    cal.SerialNum = QStringLiteral("CV1505300");
    cal.MaxDepth = 1010; // 50.5 steps of 20: the half goes to the even step
    cal.Label = QStringLiteral("Lab");
    // Day numbers carry the time as a fraction of a day, so this is 1000 seconds after the start
    // of 1980, the number the image is expected to hold.
    cal.CalTime = DayNumber1980 + 1000 / SecondsPerDay;
    cal.ConfigStr = QStringLiteral("40961");
    cal.DepthCal = 0.0421f;
    cal.DepthOff = -12;
    cal.SetKDepthCoeff(0, 0, 0.00015f);
    cal.SetKDepthThresh(0, 0, 40000);
    cal.SetKDepthCoeff(0, 1, -5e-05f);
    cal.Setlambda(0, 650);
    cal.SetbDeltaLambda(0, 20);
    // Some gains have more digits than the image keeps: 9.876 comes back as 9.88 and 9801 as 9800.
    const double gains[] = {1, 9.876, 98.12, 987.6, 9801};
    for (int g = 1; g <= 5; ++g)
        cal.Setgain(0, g, gains[g - 1]);
    // Offsets 1 and 2 must stay within a signed byte, whereas the later ones may be larger, such
    // as -250 and 1000.
    const int16_t offsets[] = {-3, 5, 120, -250, 1000};
    for (int g = 1; g <= 5; ++g)
        cal.SetDarkOffset(0, g, offsets[g - 1]);
    cal.SetMu(0, 0, 0.00567);
    cal.SetSigma(0, 1, 0.0421);
    cal.SetSigma(0, 2, 0.0012);
    cal.Setbeta2bb(0, 1.076);
    cal.SetbTempCoeff(0, -0.00123);
    cal.bCalTemp = 22.5f;
    cal.SetKLambda(0, 532);
    cal.SetKDeltaLambda(0, 10);
    cal.SetTrNought(0, -1);
    cal.SetTrPure(0, 3456789);
    cal.SetKCalTemp(0, 21.5f);
    cal.SetKPath(0, 0.25f);
    cal.SetSigmaExp(0, 0.25);
    // KChi 0 and 3 get a conspicuous 9 because the image does not carry them; a read-back that
    // gives 0 proves it.
    cal.SetKChi(0, 0, 9);
    cal.SetKChi(0, 1, 0.0123f);
    cal.SetKChi(0, 2, -0.00045f);
    cal.SetKChi(0, 3, 9);
    cal.SetMuRho(0, 0.98);
    // Set so that the read-back can show it is lost: a newly written image holds MuRho and not
    // aPure, which returns as 0.
    cal.SetaPure(0, 0.5f);
    cal.SetbetaPure(0, 0.000235f);
    for (int i = 0; i <= 5; ++i)
        cal.SetKTempCoeff(0, i, i == 0 ? 1.002f : -0.00123f * i);
    return cal;
}

// Gives the value as it looks after one trip through the sixteen-bit decimal float. Expectations
// built with it check that a value reaches its field, not that the codec rounds well, since both
// sides use the same codec.
float Stored(double value)
{
    return DecodeDecimalFloat16(EncodeDecimalFloat16(static_cast<float>(value)));
}

} // namespace

// GoogleTest builds a new fixture object for each test, so no image or message carries over from
// one test to the next. The directory is removed with its contents when the fixture is destroyed.
class BinaryCalImage : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test writes to a path in
    // a directory that was not created.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Path(const char* name = "image.bin") const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
    FakeUserServices m_user;
};

TEST_F(BinaryCalImage, TheWriterPlacesEveryFieldAtItsOffset)
{
    CalibrationDataClass cal = SampleCorvo();
    ASSERT_TRUE(SaveBinaryCalFile(cal, Path()));
    const QByteArray image = FileBytes(Path());
    ASSERT_EQ(image.size(), 128);
    // The cast keeps bytes from 0x80 up positive; as a signed char, 0xC1 would compare as -63.
    auto byte = [&](int offset) { return static_cast<uint8_t>(image[offset]); };
    // Assembles the word from its bytes in the image's order, so the expectations hold on a host
    // of either endianness.
    auto word = [&](int offset) { return qFromLittleEndian<uint16_t>(image.constData() + offset); };

    EXPECT_EQ(byte(0), 0xC1); // model C, unit 300 = 1 x 256 + 44
    EXPECT_EQ(byte(1), 44);
    // 1010 / 20 = 50.5, which goes to 50; the depth therefore reads back as 1000.
    EXPECT_EQ(byte(2), 50);
    EXPECT_EQ(byte(3), 197);
    EXPECT_EQ(image.mid(4, 16), QByteArray("Lab") + QByteArray(13, '\0'));
    EXPECT_EQ(qFromLittleEndian<int32_t>(image.constData() + 20), 1000);
    // 40961 is 0xA001, with the high byte first.
    EXPECT_EQ(byte(24), 0xA0); // the configuration word is big-endian
    EXPECT_EQ(byte(25), 0x01);
    // -12 as a sixteen-bit two's complement number.
    EXPECT_EQ(word(28), 0xFFF4);
    // The depth coefficients are counted in steps of 0.00005: 0.00015 gives 3, and -0.00005 gives
    // -1, the 0xFFFF two words further on.
    EXPECT_EQ(word(30), 3);
    EXPECT_EQ(word(32), 40000);
    EXPECT_EQ(word(34), 0xFFFF);
    EXPECT_EQ(word(36), 0);
    EXPECT_EQ(byte(38), 650 % 256);
    // Two bytes share the wavelength and its bandwidth. 650 = 2 x 256 + 138, so 138 goes into the
    // first byte and 2 into the low two bits of this one, with the bandwidth of 20 in the six bits
    // above. That limits the wavelength to 1023 and the bandwidth to 63.
    EXPECT_EQ(byte(39), 2 + 4 * 20);
    // The first dark offset, -3, in a single signed byte.
    EXPECT_EQ(byte(50), 0xFD);
    EXPECT_EQ(static_cast<int16_t>(word(54)), -250);
    // The temperature coefficient is stored in millionths: -0.00123 becomes -1230.
    EXPECT_EQ(static_cast<int16_t>(word(68)), -1230);
    EXPECT_EQ(byte(72), 532 % 256);
    EXPECT_EQ(byte(73), 2 + 4 * 10);
    // TrNought is a 24-bit number in two separate places: its upper sixteen bits are in this word
    // and its lowest eight in byte 77. For -1 all of them are set.
    EXPECT_EQ(word(74), 0xFFFF);
    EXPECT_EQ(byte(77), 0xFF);
    // TrPure is split the other way round: its top byte is here and its lower sixteen bits are in
    // word 78.
    EXPECT_EQ(byte(76), 0x34); // 3456789 = 0x34BF15
    EXPECT_EQ(word(78), 0xBF15);
    // 0.25 is stored here divided by a million, as a single.
    EXPECT_FLOAT_EQ(std::bit_cast<float>(qFromLittleEndian<uint32_t>(image.constData() + 84)), 2.5e-7f);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(image.constData() + 96), 0u);
    // MuRho 0.98 takes the digits 980 in the low twelve bits, with 3 in the four bits above them.
    EXPECT_EQ(word(100), 3 * 4096 + 980);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(qFromLittleEndian<uint32_t>(image.constData() + 104)), 1.002f);

    EXPECT_EQ(cal.Label, QStringLiteral("Lab")); // the padding is the image's alone
    EXPECT_TRUE(m_user.messages().isEmpty());
}

// An image file that cannot be written is a failure that names the file and
// why (its callers tell it so rather than blame the parameters), and an
// earlier file there stays as it was: a disk that fills up part-way, and a
// read-only file for a user its permissions bind.
TEST_F(BinaryCalImage, AnImageThatCannotBeWrittenIsAFailureThatSaysWhy)
{
    const struct {
        const char* what;
        bool fullDisk;
        bool readOnly;
        const char* cause;
    } cases[] = {
        {"a full disk", true, false, "no space left on the device"},
        {"a read-only file", false, true, "the file is read-only"},
    };
    const CalibrationDataClass cal = SampleCorvo();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile earlier(Path());
        // A read-only pass leaves the file unwritable, so the owner's write permission is restored
        // before the file is filled again. On the first pass there is no file yet, and the call
        // has no effect.
        earlier.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        earlier.write("an earlier image");
        earlier.close();
        if (c.readOnly)
            earlier.setPermissions(QFileDevice::ReadOwner);
        OperationResult saved;
        {
            // The disk limit exists only for the row that asks for it, hence the optional. This
            // inner block also ends both guards before the checks, so FileBytes and the next pass
            // run under normal conditions.
            std::optional<ScopedFillingDisk> disk;
            if (c.fullDisk)
                disk.emplace(64);
            // On POSIX systems root may write to a file whatever its permission bits say, so
            // without this guard the read-only row could succeed in a run as root.
            const PermissionsBindingRoot bindingRoot;
            saved = SaveBinaryCalFile(cal, Path());
        }
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.message.toStdString(),
                  (Path() + " was not written: " + QLatin1String(c.cause) + ".").toStdString());
        // Neither a write that stops half-way nor one that is refused may cost the user the
        // earlier image.
        EXPECT_EQ(FileBytes(Path()), "an earlier image");
    }
}

TEST_F(BinaryCalImage, ReadingBackGivesTheCalibrationAtTheImagePrecision)
{
    CalibrationDataClass cal = SampleCorvo();
    // 0.5 is not what the c-Corvo computation gives, so finding it after the load would mean that
    // Sigma k1 was copied instead of recomputed.
    cal.SetSigma(0, 0, 0.5);
    ASSERT_TRUE(SaveBinaryCalFile(cal, Path()));

    CalibrationDataClass back;
    // The comment and the gain of channel 3 have no place in the image. They are set beforehand to
    // show that loading fills an existing calibration and does not reset it.
    back.Comment = QStringLiteral("kept");
    back.Setgain(3, 1, 7);
    ASSERT_TRUE(LoadBinaryCalFile(Path(), back));
    EXPECT_EQ(back.DeviceType, DeviceCCorvo);
    EXPECT_EQ(back.SerialNum, QStringLiteral("CV1505300"));
    EXPECT_EQ(back.MaxDepth, 1000);
    EXPECT_EQ(back.Label, QStringLiteral("Lab"));
    EXPECT_DOUBLE_EQ(back.CalTime, cal.CalTime);
    EXPECT_EQ(back.ConfigStr, QStringLiteral("40961"));
    EXPECT_FLOAT_EQ(back.DepthCal, Stored(0.0421));
    EXPECT_EQ(back.DepthOff, -12);
    EXPECT_FLOAT_EQ(back.KDepthCoeff(0, 0), 0.00015f);
    EXPECT_EQ(back.KDepthThresh(0, 0), 40000);
    EXPECT_FLOAT_EQ(back.KDepthCoeff(0, 1), -5e-05f);
    EXPECT_EQ(back.lambda(0), 650);
    EXPECT_EQ(back.bDeltaLambda(0), 20);
    EXPECT_DOUBLE_EQ(back.gain(0, 2), 9.88); // three digits of the decimal float
    EXPECT_DOUBLE_EQ(back.gain(0, 5), 9800);
    for (int g = 1; g <= 5; ++g)
        EXPECT_EQ(back.DarkOffset(0, g), cal.DarkOffset(0, g)) << g;
    EXPECT_FLOAT_EQ(back.Mu(0), Stored(0.00567));
    EXPECT_FLOAT_EQ(back.Sigma(0, 1), Stored(0.0421));
    EXPECT_NE(back.Sigma(0, 0), Stored(0.5)); // recomputed for a c-Corvo
    EXPECT_DOUBLE_EQ(back.bTempCoeff(0), -0.00123);
    EXPECT_FLOAT_EQ(back.bCalTemp, 22.5f);
    EXPECT_EQ(back.KLambda(0), 532);
    EXPECT_EQ(back.KDeltaLambda(0), 10);
    EXPECT_EQ(back.TrNought(0), -1);
    EXPECT_EQ(back.TrPure(0), 3456789);
    EXPECT_FLOAT_EQ(back.KCalTemp(0), 21.5f);
    EXPECT_FLOAT_EQ(back.KPath(0), 0.25f);
    // The stored single is a millionth of the value, so rounding is possible and the comparison
    // allows for it.
    EXPECT_NEAR(back.SigmaExp(0), 0.25, 1e-7);
    EXPECT_EQ(back.KChi(0, 0), 0); // not in the image
    EXPECT_FLOAT_EQ(back.KChi(0, 1), 0.0123f);
    EXPECT_FLOAT_EQ(back.KChi(0, 2), -0.00045f);
    EXPECT_EQ(back.KChi(0, 3), 0);
    EXPECT_DOUBLE_EQ(back.MuRho(0), 0.98);
    EXPECT_EQ(back.aPure(0), 0);
    EXPECT_FLOAT_EQ(back.betaPure(0), Stored(0.000235));
    EXPECT_FLOAT_EQ(back.KTempCoeff(0, 5), -0.00615f);
    // The channel names are not stored either; they are built from the model and the two
    // wavelengths, and lambda(1) below follows from its name.
    EXPECT_EQ(back.name(0), QStringLiteral("bb(650)"));
    EXPECT_EQ(back.name(1), QStringLiteral("c(532)"));
    EXPECT_EQ(back.name(2), QStringLiteral("k(532)"));
    EXPECT_EQ(back.lambda(1), 532);

    EXPECT_EQ(back.Comment, QStringLiteral("kept")); // the image holds no comment
    EXPECT_DOUBLE_EQ(back.gain(3, 1), 7);
}

TEST_F(BinaryCalImage, RoundTripOfAnACorvoWithTheDocumentedValues)
{
    CalibrationDataClass cal = SampleCorvo();
    cal.DeviceType = DeviceACorvo;
    cal.SerialNum = QStringLiteral("AV150542");
    // 100 is five whole steps of 20, so this depth survives exactly, unlike the sample's 1010.
    cal.MaxDepth = 100;
    ASSERT_TRUE(SaveBinaryCalFile(cal, Path()));
    CalibrationDataClass back;
    ASSERT_TRUE(LoadBinaryCalFile(Path(), back));
    EXPECT_EQ(back.DeviceType, DeviceACorvo);
    EXPECT_EQ(back.SerialNum, QStringLiteral("AV150542"));
    EXPECT_EQ(back.MaxDepth, 100);
    EXPECT_DOUBLE_EQ(back.MuRho(0), 0.98);
    EXPECT_EQ(back.aPure(0), 0);
    EXPECT_EQ(back.name(1), QStringLiteral("a(532)"));

    cal.SerialNum = QStringLiteral("AV150507"); // a unit number below 10
    ASSERT_TRUE(SaveBinaryCalFile(cal, Path()));
    // Loads into the calibration that already holds unit 42, which must be replaced.
    ASSERT_TRUE(LoadBinaryCalFile(Path(), back));
    EXPECT_EQ(back.SerialNum, QStringLiteral("AV150507"));
}

TEST_F(BinaryCalImage, AnXCorvoImageReadsBackWithoutAModel)
{
    CalibrationDataClass cal = SampleCorvo();
    cal.DeviceType = DeviceXCorvo;
    cal.SetSigma(0, 0, 0.5);
    ASSERT_TRUE(SaveBinaryCalFile(cal, Path()));
    // The model nibble follows DeviceType, not the serial's first letter: the sample's serial
    // still begins with C, yet the nibble is 0. Nothing in the image then tells the reader which
    // model wrote it.
    EXPECT_EQ(static_cast<uint8_t>(FileBytes(Path())[0]) >> 4, 0);
    CalibrationDataClass back;
    ASSERT_TRUE(LoadBinaryCalFile(Path(), back));
    EXPECT_EQ(back.DeviceType, DeviceUnknown);
    EXPECT_TRUE(back.SerialNum.startsWith(u'0'));
    EXPECT_FLOAT_EQ(back.Sigma(0, 0), 0.5f); // no type: the value read stays
    EXPECT_EQ(back.name(1), QStringLiteral("c(532)"));
}

// The model of the sensor an image came from, where the caller knows it, is
// the calibration's; with it come the channel names of that model (as its
// calibration files have them: none for an x-Corvo) and its recomputed Sigma
// k1. An image read on its own has the model it names.
TEST_F(BinaryCalImage, AnImageOfAKnownSensorTakesTheSensorsModel)
{
    // Each row gives the type the image is written as, the type passed to the reader and the type
    // that must result. DeviceUnknown as the sensor means the caller has no better knowledge, and
    // the image's own model decides.
    const struct {
        DeviceType written;
        DeviceType sensor;
        DeviceType read;
        std::array<const char*, 3> names;
        int attenuationLambda; // of channels 1 and 2, from their names
    } cases[] = {
        {DeviceXCorvo, DeviceUnknown, DeviceUnknown, {"bb(650)", "c(532)", "k(532)"}, 532},
        {DeviceXCorvo, DeviceXCorvo, DeviceXCorvo, {"", "", ""}, 0},
        {DeviceACorvo, DeviceUnknown, DeviceACorvo, {"bb(650)", "a(532)", "k(532)"}, 532},
        {DeviceACorvo, DeviceACorvo, DeviceACorvo, {"bb(650)", "a(532)", "k(532)"}, 532},
        {DeviceCCorvo, DeviceUnknown, DeviceCCorvo, {"bb(650)", "c(532)", "k(532)"}, 532},
        {DeviceCCorvo, DeviceCCorvo, DeviceCCorvo, {"bb(650)", "c(532)", "k(532)"}, 532},
        // The sensor's word counts.
        {DeviceCCorvo, DeviceACorvo, DeviceACorvo, {"bb(650)", "a(532)", "k(532)"}, 532},
        {DeviceACorvo, DeviceXCorvo, DeviceXCorvo, {"", "", ""}, 0},
    };
    const ScopedTestProcessingParams params; // pure water left out of the sigma factor
    for (const auto& c : cases) {
        SCOPED_TRACE(DeviceTypeName(c.written).toStdString() + " read for " +
                     DeviceTypeName(c.sensor).toStdString());
        CalibrationDataClass cal = SampleCorvo();
        cal.DeviceType = c.written;
        cal.SetSigma(0, 0, 0.5);
        // Large enough for the factor to show at three decimals. With the sample's 0.25 it would
        // be exp(-0.25 x 0.000286) = 0.99993, which rounds to 1.
        cal.SetSigmaExp(0, 50);
        ASSERT_TRUE(SaveBinaryCalFile(cal, Path()));
        // The same image goes through both entry points, from bytes in memory and from the file,
        // which must treat the sensor's model alike. Each pass starts from a new calibration, so
        // nothing is inherited from the other.
        for (const bool fromBytes : {false, true}) {
            SCOPED_TRACE(fromBytes ? "bytes" : "file");
            CalibrationDataClass back;
            if (fromBytes)
                ASSERT_TRUE(ReadBinaryCalImage(FileBytes(Path()), back, c.sensor));
            else
                ASSERT_TRUE(LoadBinaryCalFile(Path(), back, c.sensor));
            EXPECT_EQ(back.DeviceType, c.read);
            for (int chan = 0; chan < 3; ++chan)
                EXPECT_EQ(back.name(chan), QLatin1String(c.names[chan])) << chan;
            EXPECT_EQ(back.lambda(0), 650);
            EXPECT_EQ(back.lambda(1), c.attenuationLambda);
            EXPECT_EQ(back.lambda(2), c.attenuationLambda);
            // The image's serial number, whatever the sensor's model.
            EXPECT_EQ(back.SerialNum,
                      QString::number(ImageModelOf(c.written), 16).toUpper() + QStringLiteral("V1505300"));
            // Only a calibration of a model knows its channel, and so works out
            // Sigma k1 (at pure water, 650 nm, SigmaExp 50: kbb = 0.8 x bbw
            // with bbw = 8.03 x 0.000112 x (525 / 650)^4.32 = 0.000357, so
            // exp(-50 x 0.000286) = 0.98580, 0.986 to three decimals); the
            // image's 0.5 stays when the model is unknown.
            EXPECT_DOUBLE_EQ(back.Sigma(0, 0), c.read == DeviceUnknown ? 0.5 : 0.986);
        }
    }
}

// The label is text: the NULs that fill its field are the image's alone,
// neither kept in the calibration written nor read into one.
TEST_F(BinaryCalImage, TheLabelIsItsTextWithoutThePaddingOfItsField)
{
    // A label of sixteen characters fills the field with no NUL to end it, so the reader must stop
    // at the field's width. A seventeenth character is dropped without an error. The text is
    // Latin-1, where the accented e is the single byte 0xE9.
    const struct {
        QString label;
        QByteArray field;
        QString read;
    } cases[] = {
        {"Lab", QByteArray("Lab") + QByteArray(13, '\0'), "Lab"},
        {"", QByteArray(16, '\0'), ""},
        {"Sixteen letters!", "Sixteen letters!", "Sixteen letters!"},
        {"Seventeen letters", "Seventeen letter", "Seventeen letter"},
        {"caf\u00e9 12", QByteArray("caf\xe9 12") + QByteArray(9, '\0'), "caf\u00e9 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        CalibrationDataClass cal = SampleCorvo();
        cal.Label = c.label;
        ASSERT_TRUE(SaveBinaryCalFile(cal, Path()));
        // Padding and cutting must happen on a copy: the caller's label keeps its full length even
        // when the image holds less.
        EXPECT_EQ(cal.Label, c.label);
        const QByteArray image = FileBytes(Path());
        EXPECT_EQ(image.mid(4, 16), c.field);
        CalibrationDataClass back;
        ASSERT_TRUE(ReadBinaryCalImage(image, back));
        EXPECT_EQ(back.Label, c.read);
    }
}

TEST_F(BinaryCalImage, OlderImagesHoldThePureWaterAbsorption)
{
    CalibrationDataClass cal = SampleCorvo();
    ASSERT_TRUE(SaveBinaryCalFile(cal, Path()));
    QByteArray image = FileBytes(Path());
    // Puts 50 into the word where a new image has MuRho. The reader must recognise it as aPure, so
    // the MuRho of 0.98 expected below does not come from this word.
    qToLittleEndian<uint16_t>(static_cast<uint16_t>(EncodeDecimalFloat16(50)), image.data() + 100);
    qToLittleEndian<uint16_t>(0xFFFF, image.data() + 74);
    // With the word at 74 left at 0xFFFF, byte 77 supplies the lowest eight bits: 0xFFFFFE is -2.
    // Joining the parts in the other order would give -65537.
    image[77] = static_cast<char>(0xFE);
    ASSERT_TRUE(WriteFileBytes(Path(), image));
    CalibrationDataClass back;
    ASSERT_TRUE(LoadBinaryCalFile(Path(), back));
    EXPECT_EQ(back.aPure(0), 50);
    EXPECT_DOUBLE_EQ(back.MuRho(0), 0.98);
    EXPECT_EQ(back.TrNought(0), -2);
}

TEST_F(BinaryCalImage, ValuesTheImageCannotHoldStopTheWriteWithTheirFieldName)
{
    // Each row spoils one field of an otherwise valid sample, so the field named in the message
    // can only be due to that change. The depth is reported under Serial Number: 5110 / 20 = 255.5
    // goes to the even 256, one more than a byte holds. The year 2100 lies more than 2147483647
    // seconds after 1980.
    const struct {
        const char* field;
        std::function<void(CalibrationDataClass&)> change;
        // A whole number out of range is named with its value and range.
        const char* detail = "";
    } cases[] = {
        {"Serial Number", [](CalibrationDataClass& c) { c.SerialNum = QStringLiteral("CV15054096"); }},
        {"Serial Number", [](CalibrationDataClass& c) { c.SerialNum = QStringLiteral("CV200400"); }},
        {"Serial Number", [](CalibrationDataClass& c) { c.SerialNum = QStringLiteral("CV981107"); }},
        {"Serial Number", [](CalibrationDataClass& c) { c.MaxDepth = 5110; }},
        {"Serial Number", [](CalibrationDataClass& c) { c.MaxDepth = -20; }},
        {"Label", [](CalibrationDataClass& c) { c.Label = QStringLiteral("\u03BB"); }},
        {"Calibration Time", [](CalibrationDataClass& c) { c.CalTime = DateSerial(2100, 1, 1); }},
        {"Configuration", [](CalibrationDataClass& c) { c.ConfigStr = QStringLiteral("65536"); }},
        {"Depth Calibration", [](CalibrationDataClass& c) { c.DepthOff = 40000; }},
        {"K Depth Compensation", [](CalibrationDataClass& c) { c.SetKDepthThresh(0, 0, -1); },
         "DepthThresh is -1, but the calibration image holds 0 to 65535"},
        {"Lambda", [](CalibrationDataClass& c) { c.Setlambda(0, 1024); }},
        {"Gain", [](CalibrationDataClass& c) { c.Setgain(0, 3, 4096000); }},
        {"Offset", [](CalibrationDataClass& c) { c.SetDarkOffset(0, 2, 128); },
         "Offset 2 is 128, but the calibration image holds -128 to 127"},
        {"Mu", [](CalibrationDataClass& c) { c.SetMu(0, 0, -1); }},
        {"Sigma", [](CalibrationDataClass& c) { c.SetSigma(0, 2, -0.001); }},
        {"bb temperature coefficient", [](CalibrationDataClass& c) { c.SetbTempCoeff(0, 0.032768); }},
        {"Attenuation Lambda", [](CalibrationDataClass& c) { c.SetKDeltaLambda(0, 64); }},
        {"Purewater/air/nought Transmission", [](CalibrationDataClass& c) { c.SetTrPure(0, -1); },
         "Trans Pure is -1, but the calibration image holds 0 to 8388607"},
        {"Purewater/air/nought Transmission", [](CalibrationDataClass& c) { c.SetTrPure(0, 1 << 23); },
         "Trans Pure is 8388608, but the calibration image holds 0 to 8388607"},
        {"Purewater/air/nought Transmission",
         [](CalibrationDataClass& c) { c.SetTrNought(0, -(1 << 23) - 1); },
         "Trans Offset is -8388609, but the calibration image holds -8388608 to 8388607"},
        {"Attenuation chi", [](CalibrationDataClass& c) { c.SetSigmaExp(0, 1e300); }},
        {"Mu Rho", [](CalibrationDataClass& c) { c.SetMuRho(0, 0.1); }},
        {"Mu Rho", [](CalibrationDataClass& c) { c.SetMuRho(0, 0); }},
    };
    // Written once, before the loop: a refused save must leave the file as it is, so every later
    // row finds the same bytes.
    ASSERT_TRUE(WriteFileBytes(Path(), "previous image"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        CalibrationDataClass cal = SampleCorvo();
        c.change(cal);
        const OperationResult saved = SaveBinaryCalFile(cal, Path());
        EXPECT_FALSE(saved.ok);
        // The detail, where a row has one, comes after a colon and before the closing full stop;
        // other rows expect the sentence with the field name alone.
        EXPECT_EQ(
            saved.message,
            QStringLiteral("Storing of the calibration was interrupted because of an error saving the ") +
                QLatin1String(c.field) + QStringLiteral(" parameter(s)") +
                (*c.detail ? QStringLiteral(": ") + QLatin1String(c.detail) : QString()) + u'.');
        EXPECT_EQ(FileBytes(Path()), QByteArray("previous image"));
    }
}

TEST_F(BinaryCalImage, TheLimitsThemselvesCanBeStored)
{
    CalibrationDataClass cal = SampleCorvo();
    // The unit is stored as a number, so the extra leading zero is lost and the serial reads back
    // as CV20034095.
    cal.SerialNum = QStringLiteral("CV200304095");
    // 5100 / 20 = 255, the largest step a byte holds.
    cal.MaxDepth = 5100;
    cal.SetTrPure(0, (1 << 23) - 1);
    cal.SetTrNought(0, -(1 << 23));
    cal.SetbTempCoeff(0, -0.032767);
    cal.SetDarkOffset(0, 1, -128);
    // Just above 0.1, a value which the writer refuses.
    cal.SetMuRho(0, 0.1001);
    ASSERT_TRUE(SaveBinaryCalFile(cal, Path()));
    CalibrationDataClass back;
    ASSERT_TRUE(LoadBinaryCalFile(Path(), back));
    EXPECT_EQ(back.SerialNum, QStringLiteral("CV20034095"));
    EXPECT_EQ(back.MaxDepth, 5100);
    EXPECT_EQ(back.TrPure(0), (1 << 23) - 1);
    EXPECT_EQ(back.TrNought(0), -(1 << 23));
    EXPECT_DOUBLE_EQ(back.bTempCoeff(0), -0.032767);
    EXPECT_EQ(back.DarkOffset(0, 1), -128);
    EXPECT_NEAR(back.MuRho(0), 0.1001, 1e-7); // the word holds a single
}

TEST_F(BinaryCalImage, UnreadableOrShortFilesLeaveTheCalibrationAlone)
{
    // Filled in beforehand, so that a load which fails after changing some fields would show in
    // the serial number or the type.
    CalibrationDataClass cal = SampleCorvo();
    const QString missing = Path("absent.bin");
    OperationResult loaded = LoadBinaryCalFile(missing, cal);
    EXPECT_FALSE(loaded.ok);
    EXPECT_TRUE(loaded.message.startsWith("Error opening calibration file '" + missing + "': "));
    EXPECT_TRUE(loaded.message.endsWith(QStringLiteral(" (53).  Calibration data not valid.")));

    // The bytes are not zero, so decoding even the start of this short file would change the
    // calibration; the size has to be checked first.
    ASSERT_TRUE(WriteFileBytes(Path("short.bin"), QByteArray(100, '\x11')));
    loaded = LoadBinaryCalFile(Path("short.bin"), cal);
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.message, "Error reading calibration file '" + Path("short.bin") +
                                  "': it holds 100 bytes instead of 128.  Calibration data not valid.");
    EXPECT_TRUE(m_user.messages().isEmpty()); // the caller shows it
    EXPECT_EQ(cal.SerialNum, QStringLiteral("CV1505300"));
    EXPECT_EQ(cal.DeviceType, DeviceCCorvo);
}
