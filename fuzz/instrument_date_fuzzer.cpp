// Dates and numbers that sensors send in their replies.
#include "FuzzSupport.h"
#include "util/ConversionUtils.h"
#include "util/DateUtils.h"
#include "util/InstUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Latin1Text(data, size);
    for (DeviceType type : {DeviceLumivane6, DeviceACorvo, DeviceUnknown})
        ParseInstrumentDateTime(text, type);
    LeadingNumber(text);
    FirstNumberInText(text);
    NumberAfterLastSpace(text);
    TextInLastParens(text);
    // An odd length leaves the extra character in the second part: five characters split into two
    // and three, and an empty input compares two empty serial numbers.
    const qsizetype half = text.size() / 2;
    SerialNumbersMatch(text.left(half), text.mid(half));
    return 0;
}
