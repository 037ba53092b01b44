#pragma once
// The picture types of a chart export and how the choice is kept. The types
// keep their numbers from 1 to 6 ("App"/"GraphicsExportType"): 1 bitmap,
// 2 and 3 the two metafiles, 4 to 6 JPEG at qualities 100, 50 and 25. No
// Windows metafile is written: both metafile numbers write SVG, which the
// save dialog lists once, so its list positions and the numbers differ.

#include <QString>

class WindowContext;

// The picture file a chart export writes.
struct ExportPictureType {
    int number = 0;
    bool bitmap = false;
    bool svg = false;
    int jpegQuality = 0; // 100, 50 or 25 for JPEG
};

// The type of a number 1 .. 6; number 0 for any other.
ExportPictureType PictureTypeOf(int number);
// The save dialog's list position (from 1) of a type number, and back; a
// number the list has no place for gives 0 (the dialog's first type), a
// position outside the list 0.
int PictureListPosition(int number);
int PictureNumberAt(int position);

// The type chosen last ("GraphicsExportType"; 0 until an export was made).
int StoredPictureType();
void StorePictureType(int number);

// The name an export proposes: the save folder and the base name of the
// window's data (the file it shows, else the sensor's serial number).
QString ProposedExportPath(const WindowContext& window);
