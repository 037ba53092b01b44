// SaveBinaryCalFile: a calibration as the Corvo calibration image.

#include "calibration/BinaryCalImage.h"
#include "calibration/CalibrationDataClass.h"
#include "calibration/CorvoImageBytes.h"
#include "calibration/CorvoImageSerial.h"
#include "calibration/Windows1252.h"
#include "util/DateUtils.h"
#include "util/UserFileWriter.h"

#include <exception>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace CorvoImageBytes;

namespace {

constexpr int ImageLabelLength = 16;

// Raised by a field whose value the image cannot hold.
[[noreturn]] void Unrepresentable()
{
    // The same exception type the number conversions use, so it ends in the general handler of
    // SaveBinaryCalFile, which names the field but gives no value.
    throw ConversionError(ConversionError::Overflow, "overflow");
}

// A whole number out of its field's range: the user is told which value and
// what the field takes.
class OutOfImageRange : public std::runtime_error {
public:
    // what() carries only a fixed text; the wording for the user travels as a QString in Detail().
    explicit OutOfImageRange(const QString& detail) : std::runtime_error("out of range"), m_detail(detail) {}
    const QString& Detail() const { return m_detail; }

private:
    QString m_detail;
};

int32_t InRange(double value, int32_t low, int32_t high)
{
    // Rounding comes before the check, so 65535.4 still passes a limit of 65535.
    const int32_t rounded = RoundToInt32(value);
    if (rounded < low || rounded > high)
        Unrepresentable();
    return rounded;
}

// The field's value as the viewer names it ("Offset 1", "Trans Pure").
int32_t InImageRange(int64_t value, CorvoImageRange range, const QString& field)
{
    // The value arrives as 64 bits, so a count is compared before anything narrows it.
    if (value < range.lowest || value > range.highest) {
        throw OutOfImageRange(field + QStringLiteral(" is ") + QString::number(value) +
                              QStringLiteral(", but the calibration image holds ") +
                              QString::number(range.lowest) + QStringLiteral(" to ") +
                              QString::number(range.highest));
    }
    // Nothing is lost here: both limits are 32-bit numbers and the value lies between them.
    return static_cast<int32_t>(value);
}

// Bits 9-0 wavelength, bits 15-10 band width.
void PutWavelength(QByteArray& image, int offset, int16_t lambda, int16_t deltaLambda)
{
    if (lambda < 0 || lambda > 1023 || deltaLambda < 0 || deltaLambda > 63)
        Unrepresentable();
    // The low byte goes first. A wavelength of 700 with a band width of 20 gives 700 % 256 = 188,
    // then 700 / 256 + 4 * 20 = 82; together they are the word 21180 = 20 * 1024 + 700, which the
    // reader splits again with % and / 1024.
    PutByte(image, offset, lambda % 256);
    PutByte(image, offset + 1, lambda / 256 + 4 * deltaLambda);
}

void PutIdentification(QByteArray& image, const CalibrationDataClass& cal)
{
    const std::optional<CorvoSerialFields> serial = CorvoSerialToImageFields(cal.SerialNum);
    if (!serial)
        Unrepresentable();
    // The model takes the upper four bits, where the reader looks for it, and the top of the unit
    // number the lower four. Unit 300 puts 1 beside the model here and 44 in the next byte.
    PutByte(image, 0, ImageModelOf(cal.DeviceType) * 16 + serial->unitNumber / 256);
    PutByte(image, 1, serial->unitNumber % 256);
    // Depths between two steps do not survive: 505 m is stored as 25 and reads back as 500 m.
    PutByte(image, 2, RoundToUInt8(cal.MaxDepth / 20.0)); // steps of 20 m
    PutByte(image, 3, serial->monthCount);
}

// A shorter label leaves the rest of its field NUL, as the image starts.
void PutLabel(QByteArray& image, const CalibrationDataClass& cal)
{
    QByteArray label;
    // Only the first 16 characters are stored; a longer label is cut without an error. A character
    // that cannot be encoded fails the whole field.
    if (!EncodeWindows1252(QStringView(cal.Label).left(ImageLabelLength), label))
        Unrepresentable();
    for (int i = 0; i < label.size(); ++i)
        image[4 + i] = label[i];
}

void PutDepthCompensation(QByteArray& image, const CalibrationDataClass& cal)
{
    // The reader divides by 20000, so 0.5 is stored as 10000. A signed word thus holds about
    // -1.638 to 1.638 in steps of 0.00005. The cast to unsigned only keeps the bit pattern: -0.5
    // becomes -10000, stored as 55536 and read back as signed.
    PutWord(image, 30, static_cast<uint16_t>(RoundToInt16(cal.KDepthCoeff(0, 0) * 20000.0)));
    PutWord(image, 32,
            static_cast<uint16_t>(
                InImageRange(cal.KDepthThresh(0, 0), CorvoDepthThreshRange, QStringLiteral("DepthThresh"))));
    PutWord(image, 34, static_cast<uint16_t>(RoundToInt16(cal.KDepthCoeff(0, 1) * 20000.0)));
}

void PutOffsets(QByteArray& image, const CalibrationDataClass& cal)
{
    // Bytes 50 and 51, one for each gain.
    for (int g = 1; g <= 2; ++g)
        PutByte(image, 49 + g,
                ToSignedByte(static_cast<int16_t>(InImageRange(cal.DarkOffset(0, g), CorvoByteOffsetRange,
                                                               QStringLiteral("Offset %1").arg(g)))));
    // Words at 52, 54 and 56. The cast keeps the bits of a negative offset, which the reader takes
    // back as signed.
    for (int g = 3; g <= 5; ++g)
        PutWord(image, 52 + 2 * (g - 3), static_cast<uint16_t>(cal.DarkOffset(0, g)));
}

// The reader takes a signed 24-bit number for both counts, so TrPure must stay
// below 2^23 to read back as written.
void PutTransmissions(QByteArray& image, const CalibrationDataClass& cal)
{
    // The mask keeps the low 24 bits of the two's complement: -2 becomes 0xFFFFFE, and the reader
    // restores the sign from the top bit.
    const auto nought = static_cast<uint32_t>(InImageRange(cal.TrNought(0), CorvoTrNoughtRange,
                                                           QStringLiteral("Trans Offset"))) &
                        0xFFFFFF;
    const auto pure =
        static_cast<uint32_t>(InImageRange(cal.TrPure(0), CorvoTrPureRange, QStringLiteral("Trans Pure")));
    // The two counts interlock in bytes 74 to 79: the first has its upper 16 bits at 74 and its
    // low byte at 77, the second its top byte at 76 and its lower 16 bits at 78. A pure-water
    // count of 70000 gives 1 at 76 and 4464 at 78.
    PutWord(image, 74, static_cast<uint16_t>(nought >> 8));
    PutByte(image, 77, static_cast<int>(nought & 0xFF));
    PutByte(image, 76, static_cast<int>(pure >> 16));
    PutWord(image, 78, static_cast<uint16_t>(pure & 0xFFFF));
}

// At or below 100 the reader takes this word as the pure-water absorption.
void PutMuRho(QByteArray& image, const CalibrationDataClass& cal)
{
    // Stored times 1000: 0.98 goes in as 980 and the reader divides it back.
    PutDecimal(image, 100, cal.MuRho(0) * 1000.0);
    // Tests the word as it reads back, after the rounding of its format, not the value that went
    // in. A MuRho of 0.1 gives 100 and is refused; the negated comparison would refuse a NaN too.
    if (!(Decimal(image, 100) > 100))
        Unrepresentable();
}

// One step of the writing: the name the user sees if it fails, and the function that fills its
// bytes. A step may cover several values.
struct ImageField {
    const char* name;
    std::function<void(QByteArray&, const CalibrationDataClass&)> put;
};

using Cal = CalibrationDataClass;

const std::vector<ImageField>& ImageFields()
{
    // Built on the first call and kept. The steps write separate bytes, so their order matters
    // only for which failure is reported first. No step writes bytes 36, 37 and 96 to 99, which
    // stay 0.
    static const std::vector<ImageField> fields = {
        {"Serial Number", PutIdentification},
        {"Label", PutLabel},
        {"Calibration Time",
         [](QByteArray& m, const Cal& c) { PutLong(m, 20, DateToYearSeconds(c.CalTime, 1980)); }},
        {"Configuration",
         [](QByteArray& m, const Cal& c) {
             // The configuration is text in the calibration but a number here, high byte first:
             // 1000 is stored as 3 and 232.
             const int32_t config = InRange(LeadingNumber(c.ConfigStr), 0, 65535);
             PutByte(m, 24, config / 256);
             PutByte(m, 25, config % 256);
         }},
        {"Depth Calibration",
         [](QByteArray& m, const Cal& c) {
             PutDecimal(m, 26, c.DepthCal);
             // The offset is a whole number in the image, so 12.3 comes back as 12.
             PutWord(m, 28, static_cast<uint16_t>(RoundToInt16(c.DepthOff)));
         }},
        {"K Depth Compensation", PutDepthCompensation},
        {"Lambda", [](QByteArray& m, const Cal& c) { PutWavelength(m, 38, c.lambda(0), c.bDeltaLambda(0)); }},
        {"Gain",
         [](QByteArray& m, const Cal& c) {
             for (int g = 1; g <= 5; ++g)
                 PutDecimal(m, 40 + 2 * (g - 1), c.gain(0, g));
         }},
        {"Offset", PutOffsets},
        {"Mu", [](QByteArray& m, const Cal& c) { PutDecimal(m, 58, c.Mu(0)); }},
        {"Sigma",
         [](QByteArray& m, const Cal& c) {
             for (int i = 0; i <= 2; ++i)
                 PutDecimal(m, 60 + 2 * i, c.Sigma(0, i));
         }},
        {"bb coefficient", [](QByteArray& m, const Cal& c) { PutDecimal(m, 66, c.beta2bb(0)); }},
        {"bb temperature coefficient",
         [](QByteArray& m, const Cal& c) {
             // Held in millionths: 0.0012 is stored as 1200, and the signed word ends at 0.032767.
             PutWord(m, 68, static_cast<uint16_t>(RoundToInt16(c.bTempCoeff(0) * 1.0e6)));
         }},
        {"bb calibration temperature", [](QByteArray& m, const Cal& c) { PutDecimal(m, 70, c.bCalTemp); }},
        {"Attenuation Lambda",
         [](QByteArray& m, const Cal& c) { PutWavelength(m, 72, c.KLambda(0), c.KDeltaLambda(0)); }},
        {"Purewater/air/nought Transmission", PutTransmissions},
        {"Attenuation calibration temperature",
         [](QByteArray& m, const Cal& c) { PutDecimal(m, 80, c.KCalTemp(0)); }},
        {"Attenuation path length", [](QByteArray& m, const Cal& c) { PutDecimal(m, 82, c.KPath(0)); }},
        {"Attenuation chi",
         [](QByteArray& m, const Cal& c) {
             // The reader multiplies by 1.0e6 again. KChi 0 and 3 have no place in the image; the
             // reader sets both to 0.
             PutSingle(m, 84, CheckedSingle(c.SigmaExp(0) / 1.0e6));
             PutSingle(m, 88, c.KChi(0, 1));
             PutSingle(m, 92, c.KChi(0, 2));
         }},
        {"Mu Rho", PutMuRho},
        {"Beta pure", [](QByteArray& m, const Cal& c) { PutDecimal(m, 102, c.betaPure(0)); }},
        {"Attenuation temperature coefficient",
         [](QByteArray& m, const Cal& c) {
             // Six four-byte numbers from 104 to 127, the end of the image. The seventh
             // coefficient of the record is not stored.
             for (int i = 0; i <= 5; ++i)
                 PutSingle(m, 104 + 4 * i, c.KTempCoeff(0, i));
         }},
    };
    return fields;
}

} // namespace

OperationResult SaveBinaryCalFile(const CalibrationDataClass& cal, const QString& path)
{
    QByteArray image(CorvoImageSize, '\0');
    // The whole image is built in memory before the file is opened, so a value that does not fit
    // leaves the file at path untouched.
    for (const ImageField& field : ImageFields()) {
        try {
            field.put(image, cal);
        } catch (const OutOfImageRange& range) {
            // This handler must stand before the general one: OutOfImageRange is a std::exception
            // too, and its detail would be lost there.
            return OperationResult::Failed(
                QStringLiteral("Storing of the calibration was interrupted because of an error saving the ") +
                QLatin1String(field.name) + QStringLiteral(" parameter(s): ") + range.Detail() + u'.');
        } catch (const std::exception&) {
            return OperationResult::Failed(
                QStringLiteral("Storing of the calibration was interrupted because of an error saving the ") +
                QLatin1String(field.name) + QStringLiteral(" parameter(s)."));
        }
    }
    UserFileWriter file(path);
    // Each step runs only if the one before succeeded, and the failure text comes from the writer
    // itself.
    if (file.Open() && file.Write(image) && file.Commit())
        return {};
    return OperationResult::Failed(file.FailureText(path, NotDone::Written));
}
