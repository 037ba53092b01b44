// The batch dialog, the header viewer and the save notice (also as the notice
// of logs recovered from a run that ended without closing them) rendered as a person
// sees them, at the system's font and at one half again as large: nothing may
// be cut off or overlap, and the pictures are kept in build/<type>/screenshots/.

#include "BatchFolder.h"
#include "filecommands/BatchRunner.h"
#include "filecommands/LogFiles.h"
#include "filecommands/LogRecovery.h"
#include "filecommands/forms/FileHeaderForm.h"
#include "filecommands/forms/ProcessFilesForm.h"
#include "filecommands/forms/SaveErrorAlert.h"
#include "instrument/WindowContext.h"
#include "mainwindows/FakeMainWindows.h"
#include "support/FakeUserServices.h"
#include "support/FormCheck.h"
#include "util/RememberedFolders.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct FormCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
};

TEST(FileCommandsScreenshotTest, WindowsLayOutCleanlyAtTwoFontSizes)
{
    ClearAllSettings();
    FakeUserServices user;
    FakeMainWindows windows;
    const BatchFolder folder;
    windows.Open(0);
    SetActiveMainForm(0);
    CurrentWindowIndex = 0;
    Window(0).CurrentCalFile = ConversionFixture("lumivane6.cal");
    Window(0).SlotInfo.Caption = "cast7.raw - Keldavine";
    Window(0).Record.Files.LoadedHeader = ReadBytes(ConversionFixture("lumivane6.dat.expected")).left(900);
    const QString openPath = OpenPath;
    OpenPath = folder.SourceFolder();

    const FormCase forms[] = {
        {"ProcessFilesForm", [] { return std::make_unique<ProcessFilesForm>(Window(0).CurrentCalFile); }},
        {"ProcessFilesForm_decimal",
         [] {
             auto form = std::make_unique<ProcessFilesForm>(Window(0).CurrentCalFile);
             form->findChild<QRadioButton*>("ProcessOptionButton_1")->click();
             return form;
         }},
        {"ProcessFilesForm_done",
         [] {
             // What a batch with a failed file says beside the buttons.
             auto form = std::make_unique<ProcessFilesForm>(Window(0).CurrentCalFile);
             form->findChild<QLabel*>("ResultLabel")
                 ->setText(BatchSummaryText(3, {"station 12 cast 7.raw", "run.1.raw"}, "", 2));
             return form;
         }},
        {"ProcessFilesForm_stopped",
         [] {
             // What a batch stopped while a file was cut short says.
             auto form = std::make_unique<ProcessFilesForm>(Window(0).CurrentCalFile);
             form->findChild<QLabel*>("ResultLabel")
                 ->setText(BatchSummaryText(3, {"station 12 cast 7.raw"}, "station 12 cast 9.dat", 4));
             return form;
         }},
        {"ProcessFilesForm_lastLinesLeftOut",
         [] {
             // What a batch says of files whose last line had no line end.
             auto form = std::make_unique<ProcessFilesForm>(Window(0).CurrentCalFile);
             form->findChild<QLabel*>("ResultLabel")
                 ->setText(BatchSummaryText(5, {"run.1.raw"}, "", 0,
                                            {"station 12 cast 7.raw", "station 12 cast 8.raw",
                                             "station 12 cast 9.raw", "run.2.raw"}));
             return form;
         }},
        {"FileHeaderForm", [] { return std::make_unique<FileHeaderForm>(Window(0)); }},
        {"SaveErrorAlert",
         [&] {
             return std::make_unique<SaveErrorAlert>("Error copying the log file to /media/card/cruise "
                                                     "2015/station 12/cast7.raw: No space left on "
                                                     "device.  Your data are kept in the temporary folder.",
                                                     folder.SourceFolder());
         }},
        // Save refused a name taken by a named pipe: the refusal every saved
        // file gets, then where the data are kept.
        {"SaveErrorAlert_refused",
         [&] {
             return std::make_unique<SaveErrorAlert>(
                 SaveFileErrorText(CopyFailure{75, "it is a named pipe, not a file", "a named pipe"},
                                   "/media/card/cruise 2015/station 12/cast7.raw",
                                   folder.SourceFolder() + "/untitled10.raw"),
                 folder.SourceFolder());
         }},
        // Save could not replace a read-only file: the sentence every writer
        // gives, with the error number, then where the data are kept.
        {"SaveErrorAlert_readOnly",
         [&] {
             return std::make_unique<SaveErrorAlert>(
                 SaveFileErrorText(CopyFailure{75, "the file is read-only", ""},
                                   "/media/card/cruise 2015/station 12/cast7.raw",
                                   folder.SourceFolder() + "/untitled10.raw"),
                 folder.SourceFolder());
         }},
        {"SaveErrorAlert_recovered",
         [&] {
             const QString stem = folder.SourceFolder() + "/untitled1";
             return std::make_unique<SaveErrorAlert>(
                 RecoveredLogsNotice({stem + "0-recovered-2026-12-16-1733.raw",
                                      stem + "0-recovered-2026-12-16-1733.dat",
                                      stem + "3-recovered-2026-12-16-1733.raw"}),
                 folder.SourceFolder(), nullptr, "Recovered Logs");
         }},
    };
    for (const FormCase& form : forms) {
        for (const double scale : {1.0, 1.5}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2x font").arg(form.name).arg(scale).toStdString());
            ScopedFontScale font(scale);
            const std::unique_ptr<QWidget> shown = form.make();
            shown->show();
            shown->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
            EXPECT_EQ(LayoutFaults(shown.get()).join(u'\n').toStdString(), "");
            EXPECT_FALSE(
                SaveFormPicture(shown.get(), QStringLiteral("%1@%2x").arg(form.name).arg(scale)).isEmpty());
        }
    }
    OpenPath = openPath;
}

} // namespace
