#pragma once
// Reading the stored graph defaults (section "GraphDefaults", written by the
// graph properties dialog). The values are text, as a person may also have
// edited them; a value that does not convert, does not fit its type or is
// not finite gives the key's default, so a bad entry never reaches a chart.

#include <QString>
#include <cstdint>
#include <optional>

extern const QString GraphDefaultsSection; // "GraphDefaults"

// A per-channel key: the word, a blank and the channel digit ("DataColor 0").
QString ChannelKey(const char* word, int channel);

// The number a text starts with: leading blanks, an optional sign, digits
// with "." as the decimal point and an optional exponent; the first other
// character ends it. A text without a number reads 0; a number beyond the
// range of a double gives none.
std::optional<double> ReadLeadingNumber(const QString& text);
// A colour number: a whole number in the regional format, or "&H" and up to
// eight hexadecimal digits (so &H8000000F is the automatic marker); none
// when the text is neither or does not fit 32 bits.
std::optional<int32_t> ReadColorNumber(const QString& text);
// A flag: "True" or "False" in any letter case, or a number (non-zero true).
std::optional<bool> ReadFlag(const QString& text);

// The values of keys in "GraphDefaults", each with its default.
double DefaultsNumber(const QString& key, double defaultValue);
// Rounded to the nearest integer (halves to even) within lowest..highest;
// a number that does not fit 16 (32) bits gives the default.
int32_t DefaultsInt16(const QString& key, int32_t defaultValue);
int32_t DefaultsInt32(const QString& key, int32_t defaultValue);
// A colour 0 to &HFFFFFF, or the automatic marker where allowMarker.
int32_t DefaultsColor(const QString& key, int32_t defaultValue, bool allowMarker = false);
bool DefaultsFlag(const QString& key, bool defaultValue);
QString DefaultsText(const QString& key, const QString& defaultValue);

// Earlier versions of the graph properties dialog stored the second axis's
// range as "AutoData2Min", "AutoData2Max", "Data2Min" and "Data2Max", which
// the chart never read. Each such key is moved to the name the chart reads
// ("AutoDataMin2", ...), unless that name is already stored, and removed.
void MigrateSecondAxisDefaults();
