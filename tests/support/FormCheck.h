#pragma once
// Looking at a form the way a person would: render it to a picture, and check
// that nothing in it is cut off or lies on top of something else. Every
// window's screenshot test uses these, at the default font and at a larger
// one, and its pictures are kept for a person to look at.

#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

// Scales the application font for the lifetime of the object; forms made
// meanwhile take the larger font, as they would on a system set so.
class ScopedFontScale {
public:
    explicit ScopedFontScale(double factor);
    ~ScopedFontScale();
    ScopedFontScale(const ScopedFontScale&) = delete;
    ScopedFontScale& operator=(const ScopedFontScale&) = delete;

private:
    double m_previousPointSize;
};

// Where a picture for a person to look at goes: fileName in the screenshot
// folder of the build (build/<type>/screenshots/), or in the folder that
// KELDAVINE_SCREENSHOT_DIR in the environment names. The folder is made when
// it is missing, so a test that runs alone or first finds it; "" when it
// cannot be made.
QString ScreenshotPath(const QString& fileName);

// Writes the form as shown into the screenshot folder (<name>.png) and
// returns the file's path, or "" when it could not be written.
QString SaveFormPicture(QWidget* form, const QString& name);

// What is wrong with the form's layout, one line per fault (empty when all is
// well): a visible control that reaches outside its parent, two visible
// controls that overlap, a label whose text needs more room than it has, a
// button too small for its caption.
QStringList LayoutFaults(QWidget* form);

// The cells of the form's visible grids whose text does not fit its column,
// one line each (empty when every text shows whole), and the columns that
// reach past a grid without a horizontal scroll bar.
QStringList CutTableCells(QWidget* form);

// A white picture of an A4 sheet at 100 dpi, to draw a printed page into and
// keep for a person to look at.
QImage A4PagePicture();
