#pragma once
// The viewer's lock: a button that stays down while the calibration's values
// are locked, with a closed padlock, and shows an open padlock when it is up
// and the values may be edited.

class QToolButton;
class QWidget;

QToolButton* NewLockToggle(QWidget* parent);
