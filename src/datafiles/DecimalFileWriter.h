#pragma once
// The decimal file (".dec"): a heading line and one line of decoded,
// uncalibrated values per hexadecimal data record, optionally with the
// sensor's housekeeping values. Nothing in the program reads these files back.

#include "processing/LVHousekeeping.h"
#include "processing/RawSample.h"

#include <QByteArray>
#include <QStringView>
#include <cstdint>

// What the decimal lines carry from one line to the next: "*H" lines fill the
// housekeeping record and "*I" lines the auxiliary Corvo values, which the
// following data lines are written with. Each conversion starts with a fresh
// state, so no file is written with values left over from another.
struct DecimalDecoderState {
    RawSample sample;
    LVHousekeeping housekeeping;
};

// The heading line. Lumivane: Time, Pressure, the normalised signal of every
// channel (with housekeeping each followed by its offsets), the gains, (the
// backgrounds), Temp, (the supply monitors), Error. Corvo: Time, Beta, Gain,
// Trans, Pressure, Temp (with housekeeping also the auxiliary values). Other
// models: "Time," alone, without a line end.
void WriteDecimalHeader(QByteArray& text, DeviceType deviceType, bool housekeeping);

// Appends the decimal line of one raw line, or nothing: "*D" and "*T" records
// give a Lumivane line, "*A" and "*C" records a Corvo line; "*H", "*I" and
// decimal Corvo records only update the state; every other line, and every
// record with a wrong checksum, is ignored.
void WriteDecimalLine(QStringView line, QByteArray& text, DeviceType deviceType, bool housekeeping,
                      DecimalDecoderState& state);
