#pragma once
// Pressing a button by its access letter without Alt: while the focus is on a
// button (or check box or option button), typing the letter after "&" in a
// button's caption presses that button, as the question box's users expect.

#include <QString>

class QWidget;

// Returns 0 when the key pressed a button (the key is used up), otherwise the
// key's character code unchanged.
int HandleAccessKey(QWidget* form, int keyAscii);

// The character after the first single "&" of a caption, or 0 when it has none.
int AccessLetter(const QString& caption);
