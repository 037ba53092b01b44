#pragma once
// Two-column spectral tables ("x,y" per line, x the wavelength in nm,
// ascending) that may stand in for a sigma parameter.
//
// A table is read once and kept until its file changes on disk, so looking up
// every channel of every calibration costs no file access. The file is looked
// at again at most a few times a second.

#include <QString>
#include <QStringView>
#include <cstdint>

// The table's y at x, interpolated linearly between neighbouring lines and held
// at the first or last y outside them; positive infinity when the file is
// missing or its first two lines are not pairs. Reading stops at the first line
// after those that is not a pair.
float InterpolateFromFile(const QString& path, double x);

// As InterpolateFromFile, and the load count of the table the answer came from:
// it changes whenever the file is read again, so a caller can tell a new
// failure from one it has already reported.
struct WavelengthLookup {
    float value;
    uint64_t tableLoad;
};
WavelengthLookup LookUpWavelengthTable(const QString& path, double x);

// True with both numbers when the line is "x,y": the first comma has text on
// both sides and each side, trimmed, holds only digits, "+", "-", "e", "E" and
// "."; x and y are the leading numbers of the two sides.
bool ParseNumberPair(QStringView text, double& x, double& y);
