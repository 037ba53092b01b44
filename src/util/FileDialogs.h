#pragma once
// The program's open and save dialogs with the file types, titles and
// remembered folders of every use; the help to find a table file that is
// missing. The dialogs themselves are a user service (UserServices.h).

#include <QList>
#include <QString>
#include <cstdint>

class QObject;
struct FileDialogFilter;

// What a dialog is for. The first three are the window data-source codes
// (WindowQueries.h), so Save As passes a window's source unchanged.
enum FileDialogSourceType : int32_t {
    DialogSaveRawData = 0,  // save: a raw file is shown; as raw and/or calibrated data
    DialogSaveDatData = 1,  // save: a calibrated file is shown
    DialogSaveLiveData = 2, // save: live data in the window's temporary logs
    DialogCalibration = 4,  // save and open: a calibration file
    DialogOpenData = 5,     // open: a raw or calibrated data file
    DialogOpenTable = 6,    // open: a comma-separated table
    DialogSavePicture = 7,  // save: a chart picture
};

// The file types a dialog lists, in order (the first has filter index 1);
// none for a type the dialog does not serve.
QList<FileDialogFilter> FileDialogFilters(int32_t sourceType, bool save);

// The save dialog ("Save As"), proposing the suggested path (its folder is
// where the dialog starts; "" leaves that to the dialog). Types 0 and 2
// start with filterIndex, or when it is 0 with the type last confirmed
// ("App"/"SaveRawType", "SaveLiveType"); 1 and 4 with the first; 7 with
// filterIndex.
//
// On confirmation: filterIndex is the file type in use, SavePath the chosen
// folder, and for types 0 to 2 the raw and dat flags say which files the
// choice writes (the path is returned as typed: the caller puts the
// extensions on). Types 4 and 7 return the path with the extension of their
// file type and clear both flags. When a file the choice writes exists, the
// user is asked whether to replace it (one question for both files); "No"
// opens the dialog again. False when the user cancelled the dialog.
bool SaveFileDialog(QObject* owner, const QString& suggestedPath, QString& chosen, int32_t sourceType,
                    bool& raw, bool& dat, int& filterIndex);

// The open dialog with a title, starting at initialPath (its folder, and
// its file name proposed). On confirmation the chosen folder becomes
// OpenCalPath (calibrations) or OpenPath (everything else). False when
// cancelled.
bool OpenFileDialog(QObject* owner, const QString& initialPath, QString& chosen, const QString& title,
                    int32_t sourceType);

// "Select Calibration File", starting in OpenCalPath. On confirmation path
// is the chosen file; else it is left as it was.
bool SelectCalibrationFile(QString& path, QObject* owner = nullptr);

// While folder + name is not a file, offers to help find it and lets the
// user choose a file of that name elsewhere; the folder then becomes the
// chosen one's. 1 once the file exists, -1 when the user gave up.
int FindMissingFile(QString& folder, const QString& name);
