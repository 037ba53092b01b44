#pragma once
// Remembering where a window was and what its input controls held, in the
// settings store. Positions and sizes are pixels; width and height are kept
// only for windows the user can resize. Controls are found by their object
// name; an element "Name_3" of a control group is stored under "Name 3".

#include <QString>

class QWidget;

// Writes "Top" and "Left" (and "Width", "Height" for a sizable window) while
// the window is in its normal state; a minimised or maximised window keeps
// the position stored before.
void SaveWindowPosition(QWidget* form, const QString& section);
// Reads them back, keeping the present value for a missing or unreadable key
// (the window does not move when neither is stored), then pulls the window
// onto the screen.
void RestoreWindowPosition(QWidget* form, const QString& section);

// The position (whatever the window state) and every input control's value,
// under the section named after the form.
void SaveFormSettings(QWidget* form);
void RestoreFormSettings(QWidget* form);

// True unless the window has a fixed size.
bool IsSizableWindow(const QWidget* form);
// The settings key of a control: its object name, with a group index after a
// blank instead of "_".
QString ControlSettingKey(const QString& objectName);
