#pragma once
// Pressing a button by its access letter without Alt: while the focus is on a
// button (or check box or option button), typing the letter after "&" in a
// button's caption presses that button, as the question box's users expect.

#include <QString>

class QEvent;
class QWidget;

// Returns 0 when the key pressed a button (the key is used up), otherwise the
// key's character code unchanged.
int HandleAccessKey(QWidget* form, int keyAscii);

// For a form's event filter on its buttons: true when event is a key press of
// one printable character without Ctrl, Alt or Meta that pressed one of the
// form's buttons, so the filter uses the key up; otherwise false.
bool HandleAccessKeyPress(QWidget* form, const QEvent* event);

// The character after the first single "&" of a caption, or 0 when it has none.
int AccessLetter(const QString& caption);
