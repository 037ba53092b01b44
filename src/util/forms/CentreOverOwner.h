#pragma once
// Where a dialog or companion window opens when it has no stored place: over
// the window the user works in, not at the screen's corner.

class QWidget;

// Centres the window over its owner's window (over the screen's free area
// when there is no visible owner), at the size it was given or else its
// laid-out size, then moves it so that it lies wholly on that screen where
// it fits (its top left corner in view where it does not). A stored place
// restored afterwards replaces this.
void CentreOverOwner(QWidget* window, const QWidget* owner);
