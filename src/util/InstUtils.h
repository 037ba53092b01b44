#pragma once
// The device-type catalogue: the one place that knows the sensor models, their
// families and channel counts, and the tests made on a sensor's configuration
// string and serial number.

#include <QString>
#include <cstdint>

enum DeviceType : int32_t {
    DeviceLumivane6 = 0,
    DeviceLumivane4 = 1,
    DeviceLumivane2 = 2,
    DeviceACorvo = 3,
    DeviceCCorvo = 4,
    DeviceXCorvo = 5,
    DeviceFathra2 = 6,
    DeviceNerio2 = 7,
    DeviceNerio4 = 8,
    DeviceNerio6 = 9,
    DeviceNerio8 = 10,
    DeviceUnknown = 11,   // no sensor or no type known; the initial and reset value
    DeviceUnmatched = 12, // a model name that matches no model; behaves like 11
};

// Identity of a sensor or of the sensor named in a data file.
struct InstrumentIdentity {
    int32_t DeviceType = DeviceUnknown;
    QString Model;
    QString Serial;
    QString Config;   // configuration string; "T" = shutter (unless "T0"), "F" = can delete casts
    QString ID;
    QString Firmware; // "0" while the version query waits; "" when not identified

    bool operator==(const InstrumentIdentity&) const = default;
};

QString DeviceTypeName(int32_t code);
int32_t DeviceTypeFromName(const QString& name);

bool IsLumivane(int32_t code);
bool IsCorvo(int32_t code);
bool IsFathraOrNerio(int32_t code);

int32_t NumChannels(int32_t code);
int32_t NumPrimaryChannels(int32_t code);
int32_t NumNerioChannels(int32_t code);
float MuCalConstant(int32_t code);

bool HasShutter(const InstrumentIdentity& identity);
bool CanDeleteCasts(const InstrumentIdentity& identity);

// Characters of waiting command text a window sends per 50 ms tick.
int OutputCharsPerTick(const InstrumentIdentity& identity);

// True when two serial numbers may name the same unit: either unknown, or the
// same two-letter prefix and the same unit number.
bool SerialNumbersMatch(const QString& first, const QString& second);
