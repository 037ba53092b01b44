#pragma once
// The general preferences: how the program connects when it starts, whether
// a window recalls the last calibration, whether log files are named when
// they are created, the most points a graph holds, and the user's header
// that every data file starts with. The dialog (app/forms/PreferencesForm)
// shows and edits them; the values live in section "App" of the settings
// store, and MaxGraphPoints and TuroEnabled in memory as well.

#include <QString>
#include <QStringView>
#include <cstdint>

// The connect choices at start-up, in the order the dialog lists them.
enum ConnectOnStartupChoice : int {
    ConnectNever = 0,
    ConnectAsLastTime = 1,
    ConnectBySearching = 2,
};

// The longest user header the dialog takes, in characters.
constexpr int MaxUserHeaderLength = 128;

struct PreferenceValues {
    int connectOnStartup = ConnectNever;
    bool recallLastCal = true;
    bool nameFilesOnOpen = false;
    QString userHeader;
    // The text of the maximum-samples box: read, rounded and clamped when
    // the preferences are stored.
    QString maxGraphPointsText;
    bool turoEnabled = false;
};

// The values as stored, and the globals in memory. A hand-edited connect
// choice outside 0 to 2, or a check value other than 0 or 1, reads as its
// default.
PreferenceValues LoadPreferenceValues();

// Stores the values in this order: "NameFilesOnOpen", "UserHeader",
// "RecallLastCal", MaxGraphPoints (in memory and in "MaxGraphPoints"),
// "ConnectOnStartup"; then TuroEnabled in memory (it is stored at exit).
void StorePreferenceValues(const PreferenceValues& values);

// A check value of the preferences: "1" ticked, "0" clear, anything else (or
// nothing) the default.
bool PreferenceFlag(const QString& key, bool defaultValue);

// The number a preference text starts with: blanks skipped, then an
// optional sign, digits with "." as the only decimal point and an optional
// exponent; the first other character ends it. No number reads as 0; a
// number too large for a double reads as an infinity of its sign.
double PreferenceNumber(QStringView text);

// The points a graph holds for a typed or stored text: the leading number,
// rounded to the nearest integer (halves to even), limited to 1000 to
// 100000 before it becomes an integer, so no text can overflow it.
int32_t MaxGraphPointsFromText(QStringView text);
