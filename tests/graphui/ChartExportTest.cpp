// Exporting a chart as a picture file through the save dialog.

#include "graphui/forms/ChartExport.h"
#include "ChartOutputFixture.h"
#include "graphui/ExportPictureTypes.h"
#include "support/PermissionsBindingRoot.h"
#include "util/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSvgRenderer>

namespace {

using ChartExportTest = ChartOutputFixture;

TEST(ExportPictureTypesTest, TheListShowsSvgOnceAndKeepsTheTypeNumbers)
{
    struct Case {
        int number;
        int position;
        int back; // the number the position stores
    };
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 2, 2}, {4, 3, 4},
                          {5, 4, 5}, {6, 5, 6}, {7, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PictureListPosition(c.number), c.position) << c.number;
        EXPECT_EQ(PictureNumberAt(c.position), c.back) << c.number;
    }
    EXPECT_EQ(PictureTypeOf(5).jpegQuality, 50);
    EXPECT_TRUE(PictureTypeOf(3).svg);
}

TEST_F(ChartExportTest, EachTypeIsWrittenAndTheNextExportProposesTheLastType)
{
    MainWindow().Record.Files.LoadedRawFile = "/casts/cast01.raw";
    struct Case {
        int position;
        const char* file;
        int stored;
    };
    const Case cases[] = {{1, "a.bmp", 1}, {3, "b.jpg", 4}, {5, "c.jpg", 6}, {2, "d.svg", 2}};
    int proposed = 0; // nothing stored yet: the dialog's first type, the bitmap
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        user.ClearRecords();
        user.QueueFileToSave(Path(c.file), c.position);
        ExportGraph(false, Window(Slot), *view, nullptr);
        ASSERT_EQ(user.saveRequests().size(), 1u);
        EXPECT_EQ(user.saveRequests()[0].filterIndex, proposed);
        EXPECT_EQ(user.saveRequests()[0].proposedName, "cast01");
        EXPECT_EQ(user.saveRequests()[0].filters.size(), 5);
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join(u'\n').toStdString();
        EXPECT_EQ(GetSetting("App", "GraphicsExportType"), QString::number(c.stored));
        proposed = c.position;
        if (QString(c.file).endsWith(".svg")) {
            QSvgRenderer svg(Path(c.file));
            EXPECT_TRUE(svg.isValid());
        } else {
            const QImage picture(Path(c.file));
            EXPECT_EQ(picture.size(), view->size());
        }
    }
    EXPECT_EQ(ExportFileName, Path("d.svg"));
}

TEST_F(ChartExportTest, AFailedWriteIsReportedAndLeavesWhatWasThereWhole)
{
    // A folder of the chosen name is not replaced by a picture: refused in
    // the words every saved file gets.
    const QString blocked = Path("blocked.bmp");
    ASSERT_TRUE(QDir().mkpath(blocked + "/inside"));
    user.QueueFileToSave(blocked, 1);
    ExportGraph(false, Window(Slot), *view, nullptr);
    EXPECT_EQ(user.messages(), QStringList{blocked + " is a folder, not a file: nothing was written."});
    EXPECT_TRUE(user.questions().empty());
    EXPECT_TRUE(QFileInfo(blocked + "/inside").isDir());

    // A folder that is not there.
    const QString gone = Path("gone/chart.bmp");
    user.ClearRecords();
    user.QueueFileToSave(gone, 1);
    ExportGraph(false, Window(Slot), *view, nullptr);
    EXPECT_EQ(user.messages(), QStringList{gone + " was not written: the folder does not exist."});
    EXPECT_FALSE(QFileInfo::exists(Path("gone")));

    // A folder that may not be written (its permissions bind the superuser
    // too while the test runs) takes no new picture, and says so; its old
    // picture, which the user may write, is written over where it is.
    const QString target = Path("kept.bmp");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    const PermissionsBindingRoot bindingRoot;
    if (!WritingIsRefused(folder.path())) {
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        FAIL() << bindingRoot.NotRefusedText();
    }
    const QString added = Path("added.bmp");
    user.ClearRecords();
    user.QueueFileToSave(added, 1);
    ExportGraph(false, Window(Slot), *view, nullptr);
    user.QueueFileToSave(target, 1);
    user.QueueAnswers({AnswerYes}); // replace it
    ExportGraph(false, Window(Slot), *view, nullptr);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(user.messages(), QStringList{added + " was not written: the folder is read-only."});
    EXPECT_FALSE(QFileInfo::exists(added));
    EXPECT_EQ(QImage(target).size(), view->size());
}

TEST_F(ChartExportTest, CancelWritesNothingAndKeepsTheStoredType)
{
    SaveSetting("App", "GraphicsExportType", "5");
    ExportGraph(false, Window(Slot), *view, nullptr); // nothing queued: cancelled
    ASSERT_EQ(user.saveRequests().size(), 1u);
    EXPECT_EQ(user.saveRequests()[0].filterIndex, 4); // "Med Quality JPEG"
    EXPECT_EQ(GetSetting("App", "GraphicsExportType"), "5");
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

} // namespace
