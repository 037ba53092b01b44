#pragma once
// Lets test messages and failed expectations name a device type
// ("Nerio-4 (8)") instead of printing its bytes.

#include "util/InstUtils.h"

#include <ostream>

inline std::ostream& operator<<(std::ostream& out, DeviceType type)
{
    return out << DeviceTypeName(type).toStdString() << " (" << DeviceTypeCode(type) << ")";
}
