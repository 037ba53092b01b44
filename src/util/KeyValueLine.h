#pragma once
// The "Key=value" lines with "[Heading]" sections of the program's text files:
// calibration files and the heads of raw and calibrated data files.

#include <QString>

// Splits one line. A line holding "[" resets key and value and takes the
// heading from between the first "[" and the first "]" after it (the heading
// stays when no such "]" follows). A line holding "=" gives the key (the text
// before the first "=", untrimmed) and the value: the text after it up to a
// control character, "//" or ",", trimmed of blanks. Other lines give "" and "".
void ParseKeyValueLine(const QString& line, QString& key, QString& value, QString& heading);
