// The file dialogs on QFileDialog, offscreen: the file types the user reads,
// names matched in any letter case, the file type read back after the user
// confirmed, and no replace question of the dialog's own.

#include "util/forms/QtFileDialog.h"
#include "support/FormCheck.h"
#include "support/ModalDriver.h"
#include "util/FileDialogs.h"
#include "util/forms/QtUserServices.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Tells whether the dialog would show a name under a file type. The readable text has parentheses
// of its own, as in "(*.raw, *.dat)", so the patterns are taken from the last pair. Matching is
// case-sensitive on purpose: "CAST.RAW" can only pass through a pattern such as *.[rR][aA][wW].
bool Lists(const FileDialogFilter& filter, const QString& name)
{
    const QString qtFilter = QtNameFilter(filter);
    const QString patterns = qtFilter.mid(qtFilter.lastIndexOf(u'(') + 1).chopped(1);
    for (const QString& pattern : patterns.split(u' ')) {
        const QRegularExpression match = QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive);
        if (match.match(name).hasMatch())
            return true;
    }
    return false;
}

TEST(QtFileDialogTest, FileTypesMatchTheirExtensionInAnyCaseAndAllFilesEveryName)
{
    const QList<FileDialogFilter> open = FileDialogFilters(DialogOpenData, false);
    ASSERT_EQ(open.size(), 4);
    EXPECT_EQ(QtNameFilter(open[0]), "Raw or Calibrated Data (*.raw, *.dat) (*.[rR][aA][wW] *.[dD][aA][tT])");
    struct Case {
        int filter;
        const char* name;
        bool listed;
    };
    // The name "raw" is not listed because the pattern needs a dot before the extension, while the
    // last type takes names without any extension and hidden ones.
    const Case cases[] = {
        {0, "cast.raw", true}, {0, "CAST.RAW", true},  {0, "cast.Dat", true}, {0, "cast.txt", false},
        {0, "raw", false},     {1, "cast.dat", false}, {2, "cast.DAT", true}, {3, "README", true},
        {3, "cast.raw", true}, {3, ".hidden", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lists(open[c.filter], c.name), c.listed) << c.filter << " " << c.name;
}

TEST(QtFileDialogTest, TheFileTypeTheUserLeftSelectedIsReadBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // The inner block closes the file before the dialog runs.
        QFile existing(dir.filePath("data.raw"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    QtUserServices services;
    // The last number is the file type to start with, counted from 1, so 2 selects the combo box
    // entry at index 1.
    FileDialogRequest request{
        true, "Save As", dir.path() + u'/', "cast.raw", FileDialogFilters(DialogSaveRawData, true), 2};
    QStringList shownTypes;
    int selectedAtStart = -1;
    // The step is armed beforehand, since RunFileDialog returns only once the dialog has been
    // answered.
    const ModalStep modal = OnNextModal([&](QDialog* dialog) {
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(types && name);
        for (int i = 0; i < types->count(); ++i)
            shownTypes << types->itemText(i);
        selectedAtStart = types->currentIndex();
        SaveFormPicture(dialog, "QtFileDialog_save");
        types->setCurrentIndex(2);
        // Setting the index from code does not emit activated, which Qt sends only for a user's
        // choice, so the test sends it by hand.
        emit types->activated(2);
        name->setText("data");
        // QFileDialog's accept is protected, so it is called by name.
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    FileDialogChoice choice;
    ASSERT_TRUE(services.RunFileDialog(request, choice, nullptr));
    EXPECT_EQ(shownTypes, (QStringList{"Raw and Calibrated Data (*.raw, *.dat)", "Raw Data Only (*.raw)",
                                       "Calibrated Data Only (*.dat)"}));
    EXPECT_EQ(selectedAtStart, 1);
    // The typed name comes back as it is, with no extension added; the caller gets the file type
    // separately.
    EXPECT_EQ(choice.path, dir.filePath("data"));
    // Index 2 in the combo box is 3 when counted from 1.
    EXPECT_EQ(choice.filterIndex, 3);

    // An existing name is the program's to ask about, not the dialog's.
    QFileDialog dialog;
    // This dialog is configured directly and never shown, and accepting it with an existing file
    // must succeed without a question.
    ConfigureFileDialog(dialog, request);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    dialog.selectFile(dir.filePath("data.raw"));
    QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ReadFileDialogChoice(dialog).path, dir.filePath("data.raw"));
    EXPECT_EQ(ReadFileDialogChoice(dialog).filterIndex, 2);
}

TEST(QtFileDialogTest, CancellingTheDialogChoosesNothing)
{
    QtUserServices services;
    const ModalStep modal = OnNextModal([](QDialog* dialog) { dialog->reject(); });
    // Filled beforehand to show that cancelling leaves the caller's earlier choice untouched.
    FileDialogChoice choice{"kept", 4};
    EXPECT_FALSE(services.RunFileDialog(
        {false, "Select Data File", "/", "", FileDialogFilters(DialogOpenData, false), 1}, choice, nullptr));
    EXPECT_EQ(choice.path, "kept");
    EXPECT_EQ(choice.filterIndex, 4);
}

} // namespace
