// Reading a Corvo calibration image, from a file or as its bytes, into a
// calibration.

#include "calibration/BinaryCalImage.h"

#include "calibration/CalibrationDataClass.h"
#include "calibration/CorvoImageBytes.h"
#include "calibration/CorvoImageSerial.h"
#include "calibration/Windows1252.h"
#include "util/ConversionUtils.h"
#include "util/DateUtils.h"

#include <QFile>
#include <QFileInfo>
#include <exception>

using namespace CorvoImageBytes;

namespace {

// The numbers the program has always shown with file errors.
int FileErrorNumber(const QFile& file)
{
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return 53; // file not found
    if (!info.isReadable())
        return 70; // permission denied
    return 75;     // path/file access error
}

// A value whose conversion fails is skipped; the next one is still read.
template <typename Step> void ReadField(Step step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

// The model of the sensor the image came from, when known, else the one the
// image names.
DeviceType ModelOf(const QByteArray& image, DeviceType sensorModel)
{
    return IsCorvo(sensorModel) ? sensorModel : DeviceTypeFromImageModel(Byte(image, 0) >> 4);
}

void ReadIdentification(const QByteArray& image, CalibrationDataClass& cal, DeviceType sensorModel)
{
    ReadField([&] { cal.DeviceType = ModelOf(image, sensorModel); });
    ReadField([&] { cal.SerialNum = CorvoImageSerial(Byte(image, 0), Byte(image, 1), Byte(image, 3)); });
    ReadField([&] { cal.MaxDepth = Byte(image, 2) * 20.0f; });
    ReadField([&] { cal.Label = TrimAtNull(DecodeWindows1252(QByteArrayView(image.constData() + 4, 16))); });
    ReadField([&] { cal.CalTime = YearSecondsToDate(Long(image, 20), 1980); });
    ReadField([&] { cal.ConfigStr = QString::number(Byte(image, 24) * 256 + Byte(image, 25)); });
    ReadField([&] { cal.DepthCal = Decimal(image, 26); });
    ReadField([&] { cal.DepthOff = SignedWord(image, 28); });
    ReadField([&] { cal.SetKDepthCoeff(0, 0, static_cast<float>(SignedWord(image, 30) / 20000.0)); });
    ReadField([&] { cal.SetKDepthThresh(0, 0, Word(image, 32)); });
    ReadField([&] { cal.SetKDepthCoeff(0, 1, static_cast<float>(SignedWord(image, 34) / 20000.0)); });
}

void ReadScattering(const QByteArray& image, CalibrationDataClass& cal)
{
    for (int g = 1; g <= 5; ++g)
        ReadField([&] { cal.Setgain(0, g, Decimal(image, 40 + 2 * (g - 1))); });
    ReadField([&] { cal.SetDarkOffset(0, 1, static_cast<int8_t>(Byte(image, 50))); });
    ReadField([&] { cal.SetDarkOffset(0, 2, static_cast<int8_t>(Byte(image, 51))); });
    for (int g = 3; g <= 5; ++g)
        ReadField([&] { cal.SetDarkOffset(0, g, SignedWord(image, 52 + 2 * (g - 3))); });
    ReadField([&] { cal.SetMu(0, 0, Decimal(image, 58)); }); // gain setting 0: no renormalising
    for (int i = 0; i <= 2; ++i)
        ReadField([&] { cal.SetSigma(0, i, Decimal(image, 60 + 2 * i)); });
    ReadField([&] { cal.Setbeta2bb(0, Decimal(image, 66)); });
    ReadField([&] { cal.SetbTempCoeff(0, SignedWord(image, 68) / 1.0e6); });
    ReadField([&] { cal.bCalTemp = Decimal(image, 70); });
}

void ReadWavelengths(const QByteArray& image, CalibrationDataClass& cal)
{
    ReadField([&] {
        cal.SetKLambda(0, static_cast<int16_t>(Word(image, 72) % 1024));
        cal.SetKDeltaLambda(0, static_cast<int16_t>(Word(image, 72) / 1024));
    });
    ReadField([&] {
        cal.Setlambda(0, static_cast<int16_t>(Word(image, 38) % 1024));
        cal.SetbDeltaLambda(0, static_cast<int16_t>(Word(image, 38) / 1024));
    });
}

void ReadAttenuation(const QByteArray& image, CalibrationDataClass& cal)
{
    ReadField([&] { cal.SetTrNought(0, Signed24(Word(image, 74) * 256u + Byte(image, 77))); });
    ReadField([&] { cal.SetTrPure(0, Signed24(Byte(image, 76) * 65536u + Word(image, 78))); });
    ReadField([&] { cal.SetKCalTemp(0, Decimal(image, 80)); });
    ReadField([&] { cal.SetKPath(0, Decimal(image, 82)); });
    ReadField([&] { cal.SetSigmaExp(0, Single(image, 84) * 1.0e6); });
    ReadField([&] { cal.SetKChi(0, 0, 0); });
    ReadField([&] { cal.SetKChi(0, 1, Single(image, 88)); });
    ReadField([&] { cal.SetKChi(0, 2, Single(image, 92)); });
    ReadField([&] { cal.SetKChi(0, 3, 0); });
    ReadField([&] {
        // Older images hold the pure-water absorption here, newer ones MuRho x 1000.
        const float x = Decimal(image, 100);
        cal.SetMuRho(0, x > 100 ? x / 1000.0 : 0.98);
        cal.SetaPure(0, x > 100 ? 0.0f : x);
    });
    ReadField([&] { cal.SetbetaPure(0, Decimal(image, 102)); });
    for (int i = 0; i <= 5; ++i)
        ReadField([&] { cal.SetKTempCoeff(0, i, Single(image, 104 + 4 * i)); });
}

// The image holds no names; naming a channel also gives it its wavelength.
// The channels are named as the model's calibration files name them, and an
// x-Corvo's files name none: its calibration read from an image must match
// the same calibration read from a file.
void NameChannels(CalibrationDataClass& cal)
{
    const char* attenuationName = DeviceModelOf(cal.DeviceType).attenuationName;
    if (IsCorvo(cal.DeviceType) && !attenuationName)
        return;
    const QString attenuation = DoubleToText(cal.KLambda(0));
    // An image of a model no Corvo has names it as the c-Corvo does.
    const QLatin1String name(attenuationName ? attenuationName : DeviceModelOf(DeviceCCorvo).attenuationName);
    ReadField([&] { cal.Setname(0, "bb(" + DoubleToText(cal.lambda(0)) + ")"); });
    ReadField([&] { cal.Setname(1, name + "(" + attenuation + ")"); });
    ReadField([&] { cal.Setname(2, "k(" + attenuation + ")"); });
}

} // namespace

OperationResult LoadBinaryCalFile(const QString& path, CalibrationDataClass& cal, DeviceType sensorModel)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return OperationResult::Failed(
            "Error opening calibration file '" + path + "': " + file.errorString() + " (" +
            QString::number(FileErrorNumber(file)) + ").  Calibration data not valid.");
    const QByteArray image = file.read(CorvoImageSize);
    file.close();
    if (!ReadBinaryCalImage(image, cal, sensorModel))
        return OperationResult::Failed("Error reading calibration file '" + path + "': it holds " +
                                       QString::number(image.size()) + " bytes instead of " +
                                       QString::number(CorvoImageSize) + ".  Calibration data not valid.");
    return {};
}

bool ReadBinaryCalImage(const QByteArray& image, CalibrationDataClass& cal, DeviceType sensorModel)
{
    if (image.size() < CorvoImageSize)
        return false;
    ReadIdentification(image, cal, sensorModel);
    ReadScattering(image, cal);
    ReadWavelengths(image, cal);
    ReadAttenuation(image, cal);
    NameChannels(cal);
    ReadField([&] { cal.CheckAndUpdateAll(); });
    return true;
}
