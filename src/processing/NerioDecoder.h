#pragma once
// Decoder of the Fathra/Nerio decimal records: time, a signal and a reference
// count per channel, depth and three temperatures, and in the long records the
// supply voltage and transmission background.

#include "processing/RawSample.h"

#include <QStringView>
#include <cstdint>

// The channel count comes from the device type of the window or file, not from
// the line. False, writing nothing, when a field of the line is no number
// (AllFieldsAreNumbers) or a number its field cannot hold
// (DecimalFields::EveryValueFits); otherwise decoding stops at the line's
// last field.
bool DecodeNerioDecimalLine(QStringView line, RawSample& sample, DeviceType deviceType);
