// A raw mu file read back by the mu tab of the calibration dialog: the
// samples of the sensor's model among its lines, their mean temperature as
// the tab shows it, and the gain codes of the last sample. The first byte
// picks the model (one of the 11, as a number modulo 11); the rest is the
// file. Besides the sanitizers, the harness checks that every line gives at
// most one sample and that the gain codes, remainders by 8, lie between -7
// and 7 (a malformed line's negative code stays negative).
#include "FuzzSupport.h"
#include "datafiles/MuRawFile.h"
#include "util/ConversionUtils.h"

#include <array>

namespace {

constexpr std::array<DeviceType, 11> Models{DeviceLumivane6, DeviceLumivane4, DeviceLumivane2, DeviceACorvo,
                                            DeviceCCorvo,    DeviceXCorvo,    DeviceFathra2,   DeviceNerio2,
                                            DeviceNerio4,    DeviceNerio6,    DeviceNerio8};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const DeviceType model = Models[data[0] % Models.size()];
    const QString path = WriteFuzzFile(QStringLiteral("fuzz.rmu"), data + 1, size - 1);
    const MuRawFileSamples read = ReadMuRawFile(path, model);
    const QByteArray file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    // CR, LF and CR LF each end a line.
    FUZZ_CHECK(read.samples >= 0 && read.samples <= file.count('\r') + file.count('\n') + 1);
    for (const int gain : read.gains)
        FUZZ_CHECK(gain >= -7 && gain <= 7);
    if (read.samples > 0)
        (void)DoubleToText(RoundHalfEven(read.temperatureSum / read.samples, 2));
    return 0;
}
