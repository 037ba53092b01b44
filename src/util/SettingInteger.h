#pragma once
// A number read from the settings, as an integer. The settings file can be
// edited by hand, so a number may be any size (or no finite number at all),
// and turning a double outside an integer's range into that integer is
// undefined: every integer setting goes through here before it becomes one.

#include <cstdint>
#include <optional>

// The value with its fraction dropped, as a conversion drops it, when that
// lies within lowest..highest; nothing otherwise (also for NaN and the
// infinities), so the caller takes its default. A caller that rounds passes
// the rounded value.
std::optional<int32_t> SettingInteger(double value, int32_t lowest, int32_t highest);
