#pragma once
// The connect dialog's choices, kept between runs in the settings section
// "Connection": the port ("Port", the port list's text), the baud rate
// ("Baud", default "9600") and whether the calibration is read out of the
// sensor ("LoadCal", "1" ticked, "0" not; ticked by default).

#include <QString>

struct ConnectionSettings {
    QString Port; // "" until a connection was made
    QString Baud = QStringLiteral("9600");
    bool LoadCal = true;
};

ConnectionSettings LoadConnectionSettings();
void SaveConnectionSettings(const ConnectionSettings& settings);
