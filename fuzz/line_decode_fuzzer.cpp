// Sensor lines as the serial link or a raw file delivers them: every line is
// classified, checked, decoded for a window of each device type and used to
// guess the model. One record per device type is reused from line to line, as
// a window reuses its own, so values an "*I" line leaves behind meet the next.
#include "FuzzSupport.h"
#include "processing/LineDecoder.h"
#include "processing/LineTypes.h"
#include "processing/RawSample.h"
#include "util/InstUtils.h"

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr int32_t TypeCount = DeviceTypeCode(DeviceUnmatched) + 1;
    std::array<RawSample, TypeCount> samples{};
    ForEachLine(Latin1Text(data, size), [&](QStringView line) {
        GetLineType(line);
        VerifyLineChecksum(line);
        IdentifyInstrumentFromLine(line);
        for (int32_t code = 0; code < TypeCount; ++code)
            DecodeDataLine(line, DeviceTypeFromCode(code), samples[code]);
    });
    return 0;
}
