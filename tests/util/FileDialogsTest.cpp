// The save and open dialogs as the program uses them: which files a choice
// writes, the replace question, the remembered folders and file types, and
// the help to find a missing table file. The dialogs are scripted.

#include "util/FileDialogs.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "util/PathUtils.h"
#include "util/RememberedFolders.h"
#include "util/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test an empty folder and a scripted user. The remembered folders and the settings are
// global and outlive a test, so SetUp resets them; otherwise a folder or file type kept by one
// test would steer the next.
class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearAllSettings();
        ASSERT_TRUE(m_dir.isValid());
        // A folder that no test creates, so a changed value shows which of the three variables a
        // dialog has written.
        SavePath = OpenPath = OpenCalPath = QStringLiteral("/start/");
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    void Touch(const QString& name) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The remembered folders end with a slash, which QTemporaryDir::path() leaves off.
    QString Folder() const { return m_dir.path() + u'/'; }

    QTemporaryDir m_dir;
    FakeUserServices m_user;
};

TEST_F(FileDialogsTest, ASaveChoiceWritesTheFilesOfItsTypeAndAsksBeforeReplacingThem)
{
    // One confirmed save: the name typed and type chosen, the files already there, and the raw and
    // dat flags and question that must follow. The filter index counts from 1; for raw data 1
    // means both files, 2 raw only and 3 calibrated only.
    struct Case {
        const char* what;
        int source;
        const char* typed;
        int filterIndex;
        std::vector<const char*> existing;
        bool raw, dat;
        const char* question; // "" none; %1 the folder
    };
    // Only files that the chosen type would write may raise the question. So data.dat does not
    // matter to "raw only", and a data.txt that exists does not matter when "data.txt" is typed,
    // because data.raw and data.dat are written instead.
    const Case cases[] = {
        {"both types, nothing there", DialogSaveRawData, "data", 1, {}, true, true, ""},
        {"a typed extension is replaced", DialogSaveRawData, "data.txt", 1, {"data.txt"}, true, true, ""},
        {"raw only", DialogSaveRawData, "data", 2, {"data.dat"}, true, false, ""},
        {"calibrated only",
         DialogSaveRawData,
         "data",
         3,
         {"data.dat"},
         false,
         true,
         "%1data.dat already exists.  Replace it?"},
        {"both there",
         DialogSaveRawData,
         "data",
         1,
         {"data.raw", "data.dat"},
         true,
         true,
         "%1data.raw and %2data.dat already exist.  Replace them?"},
        {"a calibrated file shown",
         DialogSaveDatData,
         "copy",
         1,
         {"copy.dat"},
         false,
         true,
         "%1copy.dat already exists.  Replace it?"},
        {"live data, raw only",
         DialogSaveLiveData,
         "cast",
         2,
         {"cast.raw"},
         true,
         false,
         "%1cast.raw already exists.  Replace it?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each row, so that files made for an earlier row cannot raise a question
        // in this one.
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        for (const char* name : c.existing) {
            QFile file(folder + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        m_user.ClearRecords();
        // Queued for rows without a question too. An answer left over does no harm, as each row
        // queues the same Yes.
        m_user.QueueAnswers({AnswerYes});
        m_user.QueueFileToSave(folder + c.typed, c.filterIndex);
        QString chosen;
        bool raw = false, dat = false;
        int index = 0;
        ASSERT_TRUE(SaveFileDialog(nullptr, "/data/cast.raw", chosen, c.source, raw, dat, index));
        EXPECT_EQ(chosen, folder + c.typed); // the caller puts the extensions on
        EXPECT_EQ(raw, c.raw);
        EXPECT_EQ(dat, c.dat);
        EXPECT_EQ(index, c.filterIndex);
        EXPECT_EQ(SavePath, folder);
        const QString breakable = BreakablePath(folder);
        // Only the first path in the question is in its breakable form; the second, in the
        // question about two files, is the plain folder.
        const QString expected = QString(c.question).replace("%1", breakable).replace("%2", folder);
        EXPECT_EQ(m_user.questionTexts(), expected.isEmpty() ? QStringList() : QStringList{expected});
        if (!expected.isEmpty()) {
            EXPECT_EQ(m_user.questions()[0].captions, (QStringList{"Yes", "No", ""}));
            // No is the default, so that pressing Enter by habit does not replace a file.
            EXPECT_EQ(m_user.questions()[0].defaultAnswer, AnswerNo);
            EXPECT_FALSE(m_user.questions()[0].centreOnOwner);
        }
    }
    // Each use stores its type under its own key: the last raw data row chose type 1 and the live
    // data row chose type 2.
    EXPECT_EQ(GetSetting("App", "SaveRawType"), "1");
    EXPECT_EQ(GetSetting("App", "SaveLiveType"), "2");
}

TEST_F(FileDialogsTest, NoToTheReplaceQuestionReopensTheDialogWithTheLastType)
{
    Touch("data.raw");
    Touch("data.dat");
    m_user.QueueAnswers({AnswerNo});
    m_user.QueueFileToSave(Path("data"), 1);
    QString chosen = "untouched";
    bool raw = false, dat = false;
    int index = 0;
    EXPECT_FALSE(SaveFileDialog(nullptr, "/data/cast.raw", chosen, DialogSaveRawData, raw, dat, index));
    // After "No" the dialog opens again by itself. Only one file was queued, so the second showing
    // counts as cancelled and the whole call returns false.
    ASSERT_EQ(m_user.saveRequests().size(), 2u);
    // The second showing goes back to the caller's suggestion, not to the name just refused; only
    // the file type is carried over.
    EXPECT_EQ(m_user.saveRequests()[1].proposedName, "cast.raw");
    EXPECT_EQ(m_user.saveRequests()[1].startFolder, "/data/");
    EXPECT_EQ(m_user.saveRequests()[1].filterIndex, 1);
    // What the first confirmation set stays.
    EXPECT_EQ(SavePath, Folder());
    EXPECT_EQ(GetSetting("App", "SaveRawType"), "1");
    // The caller's index is changed although the call returned false, so a caller cannot take
    // false to mean that its index is as before.
    EXPECT_EQ(index, 1);

    // Reopened after "No" with another type chosen, then confirmed.
    m_user.ClearRecords();
    // Answers and files wait in separate queues, so only the order within each counts: file type
    // 1, No, file type 3, Yes. Type 3 writes data.dat, which exists as well, hence the second
    // question.
    m_user.QueueAnswers({AnswerNo});
    m_user.QueueFileToSave(Path("data"), 1);
    m_user.QueueFileToSave(Path("data"), 3);
    m_user.QueueAnswers({AnswerYes});
    index = 0;
    EXPECT_TRUE(SaveFileDialog(nullptr, "/data/cast.raw", chosen, DialogSaveRawData, raw, dat, index));
    EXPECT_EQ(m_user.questions().size(), 2u);
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(raw);
    EXPECT_TRUE(dat);
    EXPECT_EQ(GetSetting("App", "SaveRawType"), "3");
}

TEST_F(FileDialogsTest, TheDialogStartsWithTheSuggestionAndTheFileTypeOfItsUse)
{
    // The stored types differ from each other and from the first type, so a row that reads the
    // wrong key or none starts with a visibly wrong index.
    SaveSetting("App", "SaveRawType", "3");
    SaveSetting("App", "SaveLiveType", "2");
    // What the dialog must be opened with for a given suggestion. An incoming filterIndex of 0
    // means the caller has no wish and the stored type is used; with 3 stored, 0 starts at 3 while
    // 2 starts at 2.
    struct Case {
        const char* what;
        int source;
        const char* suggestion;
        int filterIndex;
        const char* folder;
        const char* name;
        int startIndex;
        int types;
    };
    // A suggestion without a folder, such as a serial number, gives an empty start folder and
    // becomes the name. The calibrated file row passes 3 to a dialog that has one type, and it
    // must start with 1.
    const Case cases[] = {
        {"shown raw file, stored type", DialogSaveRawData, "/data/cast.raw", 0, "/data/", "cast.raw", 3, 3},
        {"shown raw file, caller's type", DialogSaveRawData, "/data/cast.raw", 2, "/data/", "cast.raw", 2, 3},
        {"connected sensor: its serial", DialogSaveLiveData, "LV6-123", 0, "", "LV6-123", 2, 2},
        {"nothing suggested", DialogSaveLiveData, "", 0, "", "", 2, 2},
        {"calibrated file", DialogSaveDatData, "/d/a.dat", 3, "/d/", "a.dat", 1, 1},
        {"calibration", DialogCalibration, "/c/x.cal", 0, "/c/", "x.cal", 1, 1},
        {"picture", DialogSavePicture, "/p/chart", 4, "/p/", "chart", 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_user.ClearRecords();
        QString chosen = "untouched";
        // Set to true and false, not both alike, so that clearing raw or setting dat on a cancel
        // would be noticed.
        bool raw = true, dat = false;
        int index = c.filterIndex;
        const QString savePath = SavePath;
        // No file is queued, so the dialog is cancelled after recording its request.
        EXPECT_FALSE(SaveFileDialog(nullptr, c.suggestion, chosen, c.source, raw, dat, index));
        ASSERT_EQ(m_user.saveRequests().size(), 1u);
        const FakeUserServices::FileRequest& request = m_user.saveRequests()[0];
        EXPECT_EQ(request.title, "Save As");
        EXPECT_EQ(request.startFolder, c.folder);
        EXPECT_EQ(request.proposedName, c.name);
        EXPECT_EQ(request.filterIndex, c.startIndex);
        EXPECT_EQ(request.filters.size(), c.types);
        // Cancelled at once: nothing changes.
        EXPECT_EQ(chosen, "untouched");
        EXPECT_TRUE(raw);
        EXPECT_FALSE(dat);
        EXPECT_EQ(index, c.filterIndex);
        EXPECT_EQ(SavePath, savePath);
    }
    EXPECT_EQ(GetSetting("App", "SaveRawType"), "3");
    // The records are cleared for each row, so this request is the one of the last row, the
    // picture. List positions count from 0 and types from 1: filters[1] is type 2 and filters[3]
    // is type 4.
    EXPECT_EQ(m_user.saveRequests()[0].filters[1], "Scalable Vector Graphics (*.svg)");
    EXPECT_EQ(m_user.saveRequests()[0].filters[3], "Med Quality JPEG (*.jpg)");
}

// A hand-edited file type that the dialog does not list (or no number at
// all) starts the dialog with its first type.
TEST_F(FileDialogsTest, AStoredFileTypeOutsideTheListStartsWithTheFirst)
{
    // The stored text is read leniently, then checked against the list. "2.9" is cut to 2 and
    // "type 2" gives 2, while a number too large for an int or a double falls back to 1. The limit
    // depends on the use: "3" is valid for raw data with its three types, but not for live data
    // with two.
    const struct {
        const char* stored;
        int source;
        int startIndex;
    } cases[] = {
        {"3", DialogSaveRawData, 3},           {"2.9", DialogSaveRawData, 2},
        {"99999999999", DialogSaveRawData, 1}, {"-99999999999", DialogSaveRawData, 1},
        {"4", DialogSaveRawData, 1},           {"3", DialogSaveLiveData, 1},
        {"0", DialogSaveLiveData, 1},          {"type 2", DialogSaveLiveData, 2},
        {"none", DialogSaveLiveData, 1},       {"1e400", DialogSaveRawData, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SaveSetting("App", c.source == DialogSaveRawData ? "SaveRawType" : "SaveLiveType", c.stored);
        m_user.ClearRecords();
        QString chosen;
        bool raw = false, dat = false;
        // Zero lets the stored type decide; any valid index here would hide it.
        int index = 0;
        EXPECT_FALSE(SaveFileDialog(nullptr, "/data/cast.raw", chosen, c.source, raw, dat, index));
        ASSERT_EQ(m_user.saveRequests().size(), 1u);
        EXPECT_EQ(m_user.saveRequests()[0].filterIndex, c.startIndex);
    }
}

TEST_F(FileDialogsTest, CalibrationsAndPicturesGetTheExtensionOfTheirType)
{
    // Unlike data files, whose extensions the caller adds, these come back with a complete path.
    struct Case {
        int source;
        const char* typed;
        int filterIndex;
        const char* path;
    };
    // An extension already typed is replaced, whatever its case: "chart.JPG" saved as type 1
    // becomes chart.bmp, not chart.JPG.bmp. Types 3 and 5 share the extension .jpg, so the index
    // must come back too; the path alone cannot tell them apart.
    const Case cases[] = {
        {DialogCalibration, "unit.txt", 1, "unit.cal"}, {DialogCalibration, "unit", 1, "unit.cal"},
        {DialogSavePicture, "chart", 5, "chart.jpg"},   {DialogSavePicture, "chart.bmp", 2, "chart.svg"},
        {DialogSavePicture, "chart", 3, "chart.jpg"},   {DialogSavePicture, "chart.JPG", 1, "chart.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_user.QueueFileToSave(Path(c.typed), c.filterIndex);
        QString chosen;
        // Both start as true to show that a confirmed calibration or picture clears them.
        bool raw = true, dat = true;
        int index = 0;
        ASSERT_TRUE(SaveFileDialog(nullptr, "", chosen, c.source, raw, dat, index));
        EXPECT_EQ(chosen, Path(c.path));
        EXPECT_EQ(index, c.filterIndex);
        EXPECT_FALSE(raw);
        EXPECT_FALSE(dat);
    }
    // The user types "unit" but the question names unit.cal. The extension has to be added before
    // the check, or the existing file would be replaced without asking.
    Touch("unit.cal");
    m_user.QueueFileToSave(Path("unit"), 1);
    m_user.QueueAnswers({AnswerYes});
    QString chosen;
    bool raw = false, dat = false;
    int index = 1;
    ASSERT_TRUE(SaveFileDialog(nullptr, "", chosen, DialogCalibration, raw, dat, index));
    EXPECT_EQ(m_user.questionTexts(),
              QStringList{BreakablePath(Path("unit.cal")) + " already exists.  Replace it?"});
}

TEST_F(FileDialogsTest, AnUnknownUseIsReportedAndItsPathReturnedUnchecked)
{
    // The file exists, yet no question may follow: without a known use, the dialog cannot tell
    // which files would be written.
    Touch("x.raw");
    m_user.QueueFileToSave(Path("x.raw"), 0);
    QString chosen;
    bool raw = false, dat = false;
    int index = 0;
    EXPECT_TRUE(SaveFileDialog(nullptr, "", chosen, 3, raw, dat, index));
    EXPECT_EQ(chosen, Path("x.raw"));
    EXPECT_EQ(index, 1); // a dialog without file types reports none
    EXPECT_EQ(m_user.messages(),
              QStringList{"Notify Varkon Labs: unknown source type in SaveFileDialog ( 3)."});
    EXPECT_TRUE(m_user.questions().empty());
}

TEST_F(FileDialogsTest, TheOpenDialogRemembersTheFolderOfWhatItOpened)
{
    m_user.QueueFilesToOpen({Path("a.raw"), Path("unit.cal"), ""});
    QString chosen;
    ASSERT_TRUE(OpenFileDialog(nullptr, "/data/", chosen, "Select Data File", DialogOpenData));
    EXPECT_EQ(chosen, Path("a.raw"));
    EXPECT_EQ(OpenPath, Folder());
    // Data and calibration files keep separate folders, so opening a data file must not move the
    // place where calibrations are looked for.
    EXPECT_EQ(OpenCalPath, "/start/");

    QString calibration = "kept";
    ASSERT_TRUE(SelectCalibrationFile(calibration));
    EXPECT_EQ(calibration, Path("unit.cal"));
    EXPECT_EQ(OpenCalPath, Folder());
    // The third queued choice acts as a cancel: the call returns false and the path chosen before
    // stays.
    EXPECT_FALSE(SelectCalibrationFile(calibration));
    EXPECT_EQ(calibration, Path("unit.cal"));

    ASSERT_EQ(m_user.fileRequests().size(), 3u);
    const FakeUserServices::FileRequest& data = m_user.fileRequests()[0];
    EXPECT_EQ(data.title, "Select Data File");
    EXPECT_EQ(data.startFolder, "/data/");
    EXPECT_EQ(data.proposedName, "");
    EXPECT_EQ(data.filters, (QStringList{"Raw or Calibrated Data (*.raw, *.dat)", "Raw Data File (*.raw)",
                                         "Calibrated Data File (*.dat)", "All Files (*.*)"}));
    const FakeUserServices::FileRequest& cal = m_user.fileRequests()[1];
    EXPECT_EQ(cal.title, "Select Calibration File");
    EXPECT_EQ(cal.startFolder, "/start/");
    EXPECT_EQ(cal.filters,
              (QStringList{"Calibration File (*.cal)", "Old Calibration File (*.ini)", "All Files (*.*)"}));
    // The request was made after unit.cal had been chosen, so it starts in that file's folder
    // instead of /start/.
    EXPECT_EQ(m_user.fileRequests()[2].startFolder, Folder());
}

TEST_F(FileDialogsTest, AMissingTableIsLookedForUntilAFileOfItsNameIsFound)
{
    QDir(m_dir.path()).mkdir("tables");
    Touch("tables/aStar.csv");
    Touch("other.csv");
    QString folder = Folder();
    // Two rounds: other.csv has the wrong name, so the question and the dialog come again, and
    // aStar.csv in the subfolder ends the search. The folder passed in is then changed to the one
    // where the file was found.
    m_user.QueueAnswers({AnswerYes, AnswerYes});
    m_user.QueueFilesToOpen({Path("other.csv"), Path("tables/aStar.csv")});
    EXPECT_EQ(FindMissingFile(folder, "aStar.csv"), 1);
    EXPECT_EQ(folder, Path("tables/"));
    EXPECT_EQ(OpenPath, Path("tables/"));
    ASSERT_EQ(m_user.questions().size(), 2u);
    EXPECT_EQ(
        m_user.questionTexts()[0],
        "The file aStar.csv could not be found in the specified path.  Would you like to help find it?");
    // "No" is on the third button and the second is left out, so refusing gives AnswerCancel, not
    // AnswerNo. That is why the refusal further down is queued as AnswerCancel.
    EXPECT_EQ(m_user.questions()[0].captions, (QStringList{"Yes", "", "No"}));
    EXPECT_EQ(m_user.questions()[0].defaultAnswer, AnswerYes);
    ASSERT_EQ(m_user.fileRequests().size(), 2u);
    EXPECT_EQ(m_user.fileRequests()[0].title, "Select File");
    EXPECT_EQ(m_user.fileRequests()[0].startFolder, Folder());
    EXPECT_EQ(m_user.fileRequests()[0].proposedName, "aStar.csv");

    // Found where it is: nothing asked.
    m_user.ClearRecords();
    EXPECT_EQ(FindMissingFile(folder, "aStar.csv"), 1);
    EXPECT_TRUE(m_user.questions().empty());

    // "No", or the dialog cancelled, gives up.
    QString nowhere = Folder();
    m_user.QueueAnswers({AnswerCancel});
    EXPECT_EQ(FindMissingFile(nowhere, "bTilde.csv"), -1);
    // Agrees to help, but no file is queued, so this time it is the dialog that is cancelled. Both
    // ways out return -1 and leave the folder as it was.
    m_user.QueueAnswers({AnswerYes});
    EXPECT_EQ(FindMissingFile(nowhere, "bTilde.csv"), -1);
    EXPECT_EQ(nowhere, Folder());
}

} // namespace
