/*
 * Runs the save and open dialogs and turns what the user confirms into paths, raw and calibrated
 * flags and remembered folders. A source type selects the list from FileDialogFilters, and the
 * filter index chosen in it then drives ApplySaveChoice, which works out the files to be written
 * for ReplaceQuestion to check. SaveFileDialog repeats these steps until the choice is accepted or
 * the dialog is cancelled. The folders live in the shared SavePath, OpenPath and OpenCalPath, the
 * last file type of raw and live saves in the settings. No data file is written here.
 */
#include "util/FileDialogs.h"

#include "util/ConversionUtils.h"
#include "util/PathUtils.h"
#include "util/RememberedFolders.h"
#include "util/SettingInteger.h"
#include "util/SettingsStore.h"
#include "util/UserServices.h"

namespace {

FileDialogFilter Filter(const char* description, std::initializer_list<const char*> patterns)
{
    FileDialogFilter filter{QString::fromLatin1(description), {}};
    for (const char* pattern : patterns)
        filter.patterns << QString::fromLatin1(pattern);
    return filter;
}

// "All Files (*.*)" lists every file: names without a dot are files too.
FileDialogFilter AllFiles()
{
    return Filter("All Files (*.*)", {"*"});
}

// The setting that remembers the file type of a save dialog; "" for none.
QString FileTypeSetting(int32_t sourceType)
{
    if (sourceType == DialogSaveRawData)
        return QStringLiteral("SaveRawType");
    if (sourceType == DialogSaveLiveData)
        return QStringLiteral("SaveLiveType");
    return QString();
}

// A nonzero index from the caller wins for raw and live data; the stored type is asked only for 0.
// Their lists differ in length, 3 entries for raw and 2 for live, so a stored 3 is a listed type
// only for raw. Calibrated data and calibration have a single entry, hence 1.
int InitialSaveFilterIndex(int32_t sourceType, int filterIndex)
{
    switch (sourceType) {
    case DialogSaveRawData:
    case DialogSaveLiveData:
        if (filterIndex != 0)
            return filterIndex;
        // A type the dialog does not list starts it with the first.
        return SettingInteger(FirstNumberInText(
                                  GetSetting(AppSection, FileTypeSetting(sourceType), QStringLiteral("1"))),
                              1, int32_t(FileDialogFilters(sourceType, true).size()))
            .value_or(1);
    case DialogSaveDatData:
    case DialogCalibration:
        return 1;
    case DialogSavePicture:
        return filterIndex;
    default:
        return 0;
    }
}

// The picture list: bitmap, SVG (written for both Windows metafile types,
// which cannot be written here), and JPEG in three qualities.
QString PictureExtension(int filterIndex)
{
    // The cases follow the order of the picture list in FileDialogFilters. The three JPEG entries
    // share one extension, so their quality can be told only from the filter index.
    switch (filterIndex) {
    case 2:
        return QStringLiteral("svg");
    case 3:
    case 4:
    case 5:
        return QStringLiteral("jpg");
    default:
        return QStringLiteral("bmp");
    }
}

// The files a confirmed save choice writes, for the replace question: the
// raw name (or the one name of the other types) and the calibrated name;
// "" where there is none.
struct SaveTargets {
    QString first;
    QString second;
};

// Applies the confirmed file type to the flags and the path; the files the
// choice writes. False for a type the dialog does not serve.
bool ApplySaveChoice(int32_t sourceType, int filterIndex, QString& chosen, bool& raw, bool& dat,
                     SaveTargets& targets)
{
    switch (sourceType) {
    case DialogSaveRawData:
    case DialogSaveLiveData:
        // Index 1 is both files, 2 raw only, 3 calibrated only. The live list ends at 2, so 3 is
        // taken for raw data alone; an index outside these leaves the flags as the caller passed
        // them, and the targets follow the flags.
        if (filterIndex == 1) {
            raw = true;
            dat = true;
        } else if (filterIndex == 2) {
            raw = true;
            dat = false;
        } else if (filterIndex == 3 && sourceType == DialogSaveRawData) {
            raw = false;
            dat = true;
        }
        if (raw)
            targets.first = ChangeExtension(chosen, QStringLiteral("raw"));
        if (dat)
            targets.second = ChangeExtension(chosen, QStringLiteral("dat"));
        return true;
    case DialogSaveDatData:
        dat = true;
        targets.first = ChangeExtension(chosen, QStringLiteral("dat"));
        return true;
    case DialogCalibration:
        raw = dat = false;
        chosen = ChangeExtension(chosen, QStringLiteral("cal"));
        targets.first = chosen;
        return true;
    case DialogSavePicture:
        raw = dat = false;
        // The extension is put on before the replace question, so the name that is checked is the
        // one the caller gets.
        chosen = ChangeExtension(chosen, PictureExtension(filterIndex));
        targets.first = chosen;
        return true;
    default:
        return false;
    }
}

// The replace question when a file of the choice exists; "" when none does.
QString ReplaceQuestion(const SaveTargets& targets)
{
    const bool first = !targets.first.isEmpty() && FileExists(targets.first);
    const bool second = !targets.second.isEmpty() && FileExists(targets.second);
    if (first && second)
        return BreakablePath(targets.first) + QStringLiteral(" and ") + targets.second +
               QStringLiteral(" already exist.  Replace them?");
    if (first || second)
        return BreakablePath(first ? targets.first : targets.second) +
               QStringLiteral(" already exists.  Replace it?");
    return QString();
}

} // namespace

// The order is a contract: ApplySaveChoice, PictureExtension and the stored file types go by the
// position in the save lists. An entry put in the middle would change what a stored 2 means, so
// lists and cases must change together.
QList<FileDialogFilter> FileDialogFilters(int32_t sourceType, bool save)
{
    const FileDialogFilter rawAndDat = Filter("Raw and Calibrated Data (*.raw, *.dat)", {"*.raw", "*.dat"});
    const FileDialogFilter rawOnly = Filter("Raw Data Only (*.raw)", {"*.raw"});
    const FileDialogFilter calibration = Filter("Calibration File (*.cal)", {"*.cal"});
    if (save) {
        switch (sourceType) {
        case DialogSaveRawData:
            return {rawAndDat, rawOnly, Filter("Calibrated Data Only (*.dat)", {"*.dat"})};
        case DialogSaveDatData:
            return {Filter("Calibrated Data (*.dat)", {"*.dat"})};
        case DialogSaveLiveData:
            return {rawAndDat, rawOnly};
        case DialogCalibration:
            return {calibration};
        case DialogSavePicture:
            return {
                Filter("Bitmap (*.bmp)", {"*.bmp"}), Filter("Scalable Vector Graphics (*.svg)", {"*.svg"}),
                Filter("High Quality JPEG (*.jpg)", {"*.jpg"}), Filter("Med Quality JPEG (*.jpg)", {"*.jpg"}),
                Filter("Low Quality/Compact JPEG (*.jpg)", {"*.jpg"})};
        default:
            return {};
        }
    }
    switch (sourceType) {
    case DialogCalibration:
        return {calibration, Filter("Old Calibration File (*.ini)", {"*.ini"}), AllFiles()};
    case DialogOpenData:
        return {Filter("Raw or Calibrated Data (*.raw, *.dat)", {"*.raw", "*.dat"}),
                Filter("Raw Data File (*.raw)", {"*.raw"}), Filter("Calibrated Data File (*.dat)", {"*.dat"}),
                AllFiles()};
    case DialogOpenTable:
        return {Filter("Comma-separated Values File (*.csv)", {"*.csv"}), AllFiles()};
    default:
        return {};
    }
}

// After a refused replacement the dialog starts again at suggestedPath, not at the name just
// typed, but filterIndex now holds the type just confirmed. A cancel in a later round returns
// false with chosen, the flags, filterIndex and SavePath already changed, so callers must go by
// the result before using them.
bool SaveFileDialog(QObject* owner, const QString& suggestedPath, QString& chosen, int32_t sourceType,
                    bool& raw, bool& dat, int& filterIndex)
{
    for (;;) {
        FileDialogRequest request{true,
                                  QStringLiteral("Save As"),
                                  GetFolder(suggestedPath),
                                  GetFileName(suggestedPath),
                                  FileDialogFilters(sourceType, true),
                                  InitialSaveFilterIndex(sourceType, filterIndex)};
        FileDialogChoice choice;
        if (!RunFileDialog(request, choice, owner))
            return false;
        filterIndex = choice.filterIndex == 0 ? 1 : choice.filterIndex;
        chosen = choice.path;
        SavePath = GetFolder(chosen);
        const QString setting = FileTypeSetting(sourceType);
        // Stored before the replace question, so the type is remembered even when the user answers
        // No.
        if (!setting.isEmpty())
            SaveSetting(AppSection, setting, QString::number(filterIndex));
        SaveTargets targets;
        if (!ApplySaveChoice(sourceType, filterIndex, chosen, raw, dat, targets)) {
            ShowErrorMessage(QStringLiteral("Notify Varkon Labs: unknown source type in SaveFileDialog (") +
                             LeadingBlankNumberText(sourceType) + QStringLiteral(")."));
            return true;
        }
        const QString question = ReplaceQuestion(targets);
        if (question.isEmpty())
            return true;
        if (AskYesNoCancel(question, QStringLiteral("Yes"), QStringLiteral("No"), QString(), AnswerNo, false,
                           owner) == AnswerYes)
            return true;
    }
}

bool OpenFileDialog(QObject* owner, const QString& initialPath, QString& chosen, const QString& title,
                    int32_t sourceType)
{
    FileDialogRequest request{
        false, title, GetFolder(initialPath), GetFileName(initialPath), FileDialogFilters(sourceType, false),
        1};
    FileDialogChoice choice;
    if (!RunFileDialog(request, choice, owner))
        return false;
    chosen = choice.path;
    (sourceType == DialogCalibration ? OpenCalPath : OpenPath) = GetFolder(chosen);
    return true;
}

bool SelectCalibrationFile(QString& path, QObject* owner)
{
    QString chosen;
    if (!OpenFileDialog(owner, OpenCalPath, chosen, QStringLiteral("Select Calibration File"),
                        DialogCalibration))
        return false;
    path = chosen;
    // OpenCalPath is the initialPath of the next call, which OpenFileDialog splits into folder and
    // file name; it is therefore kept as a folder with no name after it.
    OpenCalPath = AddBackslash(GetFolder(chosen));
    return true;
}

// folder and name are joined as they are, so folder must end with its separator. A chosen file
// lends only its folder: the loop looks for name there and asks again if it is absent. folder
// keeps the last one tried even when the user then gives up.
int FindMissingFile(QString& folder, const QString& name)
{
    while (!FileExists(folder + name)) {
        // The word No stands in the place of cancel, so a refusal here and a cancelled open dialog
        // give the caller the same AnswerCancel.
        const int answer =
            AskYesNoCancel(QStringLiteral("The file ") + name +
                               QStringLiteral(" could not be found in the specified path.  "
                                              "Would you like to help find it?"),
                           QStringLiteral("Yes"), QString(), QStringLiteral("No"), AnswerYes, false, nullptr);
        if (answer != AnswerYes)
            return answer;
        QString chosen;
        if (!OpenFileDialog(nullptr, folder + name, chosen, QStringLiteral("Select File"), DialogOpenTable))
            return AnswerCancel;
        folder = GetFolder(chosen);
    }
    return 1;
}
