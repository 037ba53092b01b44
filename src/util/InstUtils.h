#pragma once
// The device-type catalogue: the one place that knows the sensor models. Each
// model has one row in the model table (DeviceModelOf) with every fact that
// depends on the model alone: its name and family, its channel counts, the
// serial-number codes that name it, how its calibration image marks it, how
// fast the program may send it commands, which configuration letters it
// reports, what its calibrated data file holds and whether its data make a
// spectrum. Code elsewhere asks the table instead of testing models itself.
// The tests made on a sensor's configuration string and serial number are
// here too.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The model of a sensor, data file or calibration. Files, settings and the
// sensors carry it as a number (DeviceTypeCode, DeviceTypeFromCode); the
// program passes it as this type, so it never mixes with other numbers.
enum class DeviceType : int32_t {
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
using enum DeviceType; // the catalogue's names, DeviceLumivane6 ..., need no prefix

enum class DeviceFamily { None, Lumivane, Corvo, FathraNerio };

// How the fluorescence channels after the backscattering ones are built.
enum class FluorescenceLayout {
    None,
    // Channel 2 shares channels 0 and 1's light path and follows channel 1's gain (Lumivane-2).
    SharedPath,
    // Channels 6 and 7 are virtual channels linked to the channels whose
    // receiver and light source they share, with dark offsets of their own (Lumivane-6).
    LinkedChannels,
};

// Whether a sensor may delete the casts in its memory.
enum class CastDeletion { Never, WhenConfigHasF, Always };

// What a calibrated data file (".dat") of the model holds after the time and
// depth: its channel headings and the values of each line.
enum class DatForm {
    None,             // nothing: the model has no values of its own there
    Lumivane,         // bb corrected and uncorrected (and beta) of every channel
    CorvoAbsorption,  // bb corrected and uncorrected, k and absorption (a-Corvo)
    CorvoAttenuation, // bb corrected and uncorrected and attenuation (c-Corvo)
    Attenuation,      // the attenuation of every channel and the inner temperature
};

struct DeviceModel {
    DeviceType type;
    const char* name;
    DeviceFamily family;
    int32_t channels;        // optical channels of its data
    int32_t primaryChannels; // backscattering channels among them, first; the others are fluorescence
    int32_t nerioChannels;   // attenuation channels
    FluorescenceLayout fluorescence;
    // The sensor switches its fluorescence channels off and on by command
    // ("fl,0", "fl,1").
    bool fluorescenceSwitch;
    float muCalConstant; // of the mu calibration; -1 without one
    // Two-letter codes that name the model inside a serial number.
    std::array<const char*, 2> serialCodes;
    // The high four bits of the first byte of a Corvo calibration image; 0 for none.
    uint8_t imageModel;
    // The name of a Corvo's attenuation channel before its wavelength ("a(650)").
    const char* attenuationName;
    // Characters of waiting command text sent per 50 ms tick; a sensor whose
    // firmware version is above newFirmwareAbove takes newFirmwareCharsPerTick.
    int charsPerTick;
    int newFirmwareCharsPerTick; // 0: no faster firmware
    double newFirmwareAbove;
    bool shutterInConfig; // a "T" in its configuration (but no "T0") means a shutter
    CastDeletion castDeletion;
    DatForm datForm;
    int headerChannels; // channel names listed in a calibrated data file's header
    // The fastest baud rate the program may switch the sensor to.
    int32_t highestBaudRate;
    // Its backscattering channels measure at wavelengths across the spectrum:
    // its window offers the spectrum window, which plots them by wavelength.
    bool spectralData;
};

// The model's row; DeviceUnknown's for DeviceUnmatched.
const DeviceModel& DeviceModelOf(DeviceType type);
DeviceFamily FamilyOf(DeviceType type);

// The number files and settings hold, and back: any number outside 0..12
// behaves like 12.
constexpr int32_t DeviceTypeCode(DeviceType type)
{
    return static_cast<int32_t>(type);
}
constexpr DeviceType DeviceTypeFromCode(int32_t code)
{
    return code >= 0 && code <= DeviceTypeCode(DeviceUnmatched) ? static_cast<DeviceType>(code)
                                                                : DeviceUnmatched;
}

// Identity of a sensor or of the sensor named in a data file.
struct InstrumentIdentity {
    ::DeviceType DeviceType = DeviceUnknown;
    QString Model;
    QString Serial;
    QString Config; // configuration string; "T" = shutter (unless "T0"), "F" = can delete casts
    QString ID;
    QString Firmware; // "0" while the version query waits; "" when not identified

    bool operator==(const InstrumentIdentity&) const = default;
};

QString DeviceTypeName(DeviceType type);
DeviceType DeviceTypeFromName(const QString& name);

// Whether the serial number names a sensor: it does not when it is empty,
// or "unknown" as a file's header or a calibration may say.
bool KnownSerial(const QString& serial);
// The model and serial number, as the user reads them: "Nerio-2 N20107", or
// the model alone when no serial number is known.
QString SensorName(const InstrumentIdentity& sensor);
// Whether both name the same sensor: the same model and the same serial
// number (as a sensor says it, whatever the letters' case and the blanks
// around it), an unknown serial number matching only an unknown one. What a
// window asks on behalf of one sensor goes to no sensor this does not hold
// for.
bool IsSameSensor(const InstrumentIdentity& first, const InstrumentIdentity& second);

bool IsLumivane(DeviceType type);
bool IsCorvo(DeviceType type);
bool IsFathraOrNerio(DeviceType type);
bool HasSpectralData(DeviceType type);

int32_t NumChannels(DeviceType type);
int32_t NumPrimaryChannels(DeviceType type);
int32_t NumNerioChannels(DeviceType type);
float MuCalConstant(DeviceType type);

bool HasShutter(const InstrumentIdentity& identity);
bool CanDeleteCasts(const InstrumentIdentity& identity);

// Characters of waiting command text a window sends per 50 ms tick.
int OutputCharsPerTick(const InstrumentIdentity& identity);

// The model that the two-letter codes in a serial number name, searched
// anywhere in it, the last code of the table found winning (a calibration
// file's reader); current when none is found.
DeviceType DeviceTypeFromSerialCodes(const QString& serial, DeviceType current);
// The model whose code the serial number starts with (a calibration file's
// probe); none when it starts with no code.
std::optional<DeviceType> DeviceTypeFromSerialPrefix(const QString& serial);

// The model a Corvo calibration image names by the high four bits of its
// first byte (model 0..15), and back; DeviceUnknown, and 0, for anything else.
DeviceType DeviceTypeFromImageModel(int model);
int ImageModelOf(DeviceType type);

// True when two serial numbers may name the same unit: either unknown, or the
// same two-letter prefix and the same unit number.
bool SerialNumbersMatch(const QString& first, const QString& second);
