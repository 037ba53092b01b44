#pragma once
// The named commands of SendInstrumentCommand: for each, the sensor families
// that understand it, its wire text for each family, how the text is
// delivered, and what it does to the window's record. A name that matches no
// row is sent as it was passed, followed by its arguments and CR.

#include "util/InstUtils.h"

#include <QString>
#include <optional>

struct InstrumentRecord;
class WindowContext;

enum class Delivery { Append, Replace, Direct };

struct WireCommand {
    QString text;
    Delivery delivery = Delivery::Append;

    bool operator==(const WireCommand&) const = default;
};

// One call of a command: the name as the caller passed it (some wire texts
// carry it in its own letter case), the arguments, and the window with its
// record.
struct CommandCall {
    QString name;
    QString arguments;
    WindowContext& window;
    InstrumentRecord& record;
};

// Sensor families, as bits of a row's families.
enum CommandFamily : unsigned {
    FamilyLumivane = 1,
    FamilyCorvo = 2,
    FamilyNerio = 4, // Fathra and Nerio
    AllFamilies = FamilyLumivane | FamilyCorvo | FamilyNerio,
};

// The family bit of a device type; 0 for an unknown type.
unsigned CommandFamilyOf(DeviceType deviceType);

struct CommandRow {
    const char* name;
    const char* otherName; // a second name the row answers to, or nullptr
    unsigned families;     // AllFamilies: every sensor, also one of unknown type
    // The wire text; nullopt when the arguments are refused and nothing is sent.
    std::optional<WireCommand> (*wire)(const CommandCall&);
    // Runs before the family test, whether or not anything is then sent.
    void (*prepare)(InstrumentRecord&) = nullptr;
    // Decides whether the command may go out at all (START); shows nothing.
    bool (*mayGo)(const CommandCall&) = nullptr;
    // What sending does to the record; runs just before the text is delivered.
    void (*effects)(CommandCall&) = nullptr;
    // The status display is refreshed at once after the text is delivered.
    bool refreshStatus = false;
};

// The row of an upper-case command name; the row for any other name when none matches.
const CommandRow& FindCommandRow(const QString& upperName);
