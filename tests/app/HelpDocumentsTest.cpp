// Every help button of the program, pressed in the build: the Help menu, the
// About buttons of the backscattering and both sigma dialogs, and the help
// button of the calibration dialog on each of its tabs. Each finds its
// document in "Help Files" beside the built program.

#include "ProgramWindowsFixture.h"

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/forms/CalMasterForm.h"
#include "optics/ProcessingParams.h"
#include "support/ClickButton.h"
#include "support/ModalDriver.h"
#include "support/TestProcessingParams.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>

namespace {

class HelpDocumentsTest : public ProgramWindowsFixture {
protected:
    void SetUp() override
    {
        ProgramWindowsFixture::SetUp();
        CurrentSigmaParams = TestSigmaParams();
    }
    void TearDown() override
    {
        if (CalMasterForm* dialog = CalMasterForm::Instance())
            dialog->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CurrentSigmaParams = m_savedSigma;
        ProgramWindowsFixture::TearDown();
    }

    // Opens the dialog of a menu item and presses its About button; the name
    // of the dialog that came up.
    QString PressAboutIn(int slot, const char* item)
    {
        QString shown;
        const ModalStep modal = OnNextModal([&shown](QDialog* dialog) {
            shown = dialog->objectName();
            if (auto* about = dialog->findChild<QPushButton*>(QStringLiteral("AboutButton")))
                ClickButton(about);
            dialog->reject();
        });
        Choose(slot, item);
        return shown;
    }

private:
    const SigmaParams m_savedSigma = CurrentSigmaParams;
};

TEST_F(HelpDocumentsTest, EveryHelpButtonFindsItsDocumentBesideTheBuiltProgram)
{
    const QString programFolder = QDir(QCoreApplication::applicationDirPath() + "/..").canonicalPath() + "/";
    ASSERT_TRUE(QFileInfo(programFolder + "keldavine").isFile());
    const int slot = OpenWindow();
    SaveSetting("App", "Path", programFolder);
    CalibrationDataClass& calibration = EnsureCalibration(InstInfo(slot));
    ASSERT_TRUE(calibration.SetSourceFile(TestDataPath("cal/lumivane6.cal")).ok);
    InstInfo(slot).Instrument.DeviceType = calibration.DeviceType;
    InstInfo(slot).CalLoaded = true;
    int pressed = 0;

    for (const char* item : {"QuickStart_menu", "ReleaseNotesMenu", "UsersManualItem"}) {
        Choose(slot, item);
        ++pressed;
    }

    EXPECT_EQ(PressAboutIn(slot, "bbParamsItem"), "bbParamsForm");
    ++pressed;
    EXPECT_EQ(PressAboutIn(slot, "SigmaParamsItem"), "SigmaParamsFormNew");
    ++pressed;
    CurrentSigmaParams.includePurewater = true;
    EXPECT_EQ(PressAboutIn(slot, "SigmaParamsItem"), "SigmaParamsFormOld");
    ++pressed;

    CalMasterForm* calDialog = ShowCalibrationDialog(Window(slot), &Form(slot));
    auto* tabs = calDialog->findChild<QTabWidget*>();
    auto* help = calDialog->findChild<QPushButton*>(QStringLiteral("AboutButton"));
    ASSERT_TRUE(tabs && help);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        ClickButton(help);
        ++pressed;
    }

    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join(u'\n').toStdString();
    const QStringList opened = user.openedTargets();
    EXPECT_EQ(opened.size(), pressed) << opened.join(u'\n').toStdString();
    for (const QString& target : opened) {
        EXPECT_TRUE(target.startsWith(programFolder + "Help Files/")) << target.toStdString();
        EXPECT_TRUE(QFileInfo(target).isFile()) << target.toStdString();
    }
}

} // namespace
