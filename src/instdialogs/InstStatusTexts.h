#pragma once
// The boxes of the instrument status dialog for one window: which sensor,
// port and calibration it uses.

#include <QString>

class WindowContext;

struct InstStatusTexts {
    QString Status; // the window's status box
    QString Device; // model name
    QString Serial;
    QString MaxDepth; // rated depth in the regional format, "unknown" when 0
    QString BaudRate;
    QString ComPort;
    QString Firmware; // its number, "." as decimal point
    QString Shutter;  // "Yes" or "No"
    QString CalDate;  // the calibration's date, "Short Date"
};

// The texts of the window; statusText is what its status box shows. The
// window's calibration is made empty when it has none.
InstStatusTexts StatusTextsOf(WindowContext& window, const QString& statusText);
