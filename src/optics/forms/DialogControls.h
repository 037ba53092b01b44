#pragma once
// Small pieces the processing-parameter dialogs share: named controls sized
// in characters of the dialog's font, text boxes that select their whole text
// when they get the focus, and the frame of a fixed-size dialog.

#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QWidget;

// A text box with the control name objectName, wide enough for the given
// number of digits in the box's font.
QLineEdit* NewTextBox(QWidget* parent, const QString& objectName, int digits);

// A caption in rich text for the control buddy.
QLabel* NewCaption(const QString& richText, QWidget* buddy, QWidget* parent);

// The box selects its whole text each time it gets the focus, by the keyboard
// or the mouse.
void SelectAllOnFocus(QLineEdit* box);

// A dialog with a fixed border and no minimise or maximise button, sized by
// its layout.
void MakeFixedDialog(QDialog* dialog);

// Puts the dialog in the middle of its owner's window, or of the screen when
// it has none.
void CentreOnOwner(QDialog* dialog, const QWidget* owner);
