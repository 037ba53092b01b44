// A download from a main window connected to a simulated sensor, and the
// main window closed while it runs: Close of the dialog stays disabled (Stop
// is the way out), the download ends as Stop ends it and says what it kept,
// and the main window closes after it with no question about the cast's
// files.

#include "MainWindowFixture.h"
#include "SensorWindowConnection.h"
#include "instdialogs/forms/TransferFilesForm.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace std::chrono_literals;

namespace {

QString Label(QWidget* form, const char* name)
{
    return form->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

class DownloadWindowCloseTest : public MainWindowFixture {
protected:
    // The window's Transfer dialog, the window connected to a Nerio-4 that
    // holds the casts (a line every 5 ms), once the dialog lists them; every
    // cast is chosen, to be saved under base. Null when any step failed.
    QPointer<TransferFilesForm> OpenDownload(int slot, SensorWindowConnection& connection,
                                             const QList<SimulatedCast>& casts, const QString& base)
    {
        SimulatedSensor& sensor = connection.Make(DeviceNerio4);
        sensor.SetCastPace(5ms);
        sensor.WithConversation([&](SensorConversation& conversation) { conversation.SetCasts(casts); });
        const ::testing::AssertionResult connected = connection.Connect(slot, &Form(slot));
        if (!connected) {
            ADD_FAILURE() << connected.message();
            return nullptr;
        }
        Choose(slot, "Transfer_menu");
        QPointer<TransferFilesForm> form =
            qobject_cast<TransferFilesForm*>(Window(slot).Companions.Download.data());
        if (!form || !PollUntil([&] { return Label(form, "Status") == " Loaded"; }, 10s)) {
            ADD_FAILURE() << "the Transfer dialog did not list the casts";
            return nullptr;
        }
        form->findChild<QTreeWidget*>("DirList")->selectAll();
        form->findChild<QLineEdit*>("FileName_text")->setText(base);
        return form;
    }
};

QPushButton* Button(QWidget* form, const char* name)
{
    return form->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Escape (the dialog's reject) while casts arrive does nothing: the download
// runs on to its end, the dialog stays, and Stop remains the way out.
TEST_F(DownloadWindowCloseTest, EscapeDuringADownloadNeitherStopsItNorClosesTheDialog)
{
    const int slot = OpenWindow();
    SensorWindowConnection connection;
    const QString base = temp.filePath("Esc");
    QPointer<TransferFilesForm> form = OpenDownload(slot, connection, {{1, 30}, {2, 40}}, base);
    ASSERT_TRUE(form);

    int escapes = 0;
    bool shownAfterEscape = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!Label(form, "Status").startsWith("Cast ")) // lines of a cast arrive
            return;
        watch.stop();
        QTest::keyClick(form, Qt::Key_Escape);
        ++escapes;
        shownAfterEscape = form->isVisible();
    });
    watch.start(2);
    Button(form, "transfer_button")->click();

    ASSERT_EQ(escapes, 1);
    EXPECT_TRUE(shownAfterEscape);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Label(form, "Status"), "Transfer Complete");
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('|').toStdString();
    for (const char* file : {"1.raw", "2.raw"})
        EXPECT_TRUE(ReadBytes(base + file).contains("End of cast")) << file;
    EXPECT_EQ(Button(form, "transfer_button")->text(), "Download");
    EXPECT_TRUE(Button(form, "CancelCmnd")->isEnabled());

    Button(form, "CancelCmnd")->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
}

TEST_F(DownloadWindowCloseTest, TheMainWindowClosedDuringADownloadEndsItWithWhatWasKept)
{
    const int slot = OpenWindow();
    SensorWindowConnection connection;
    const QString base = temp.filePath("Run");
    QPointer<TransferFilesForm> form = OpenDownload(slot, connection, {{1, 30}, {2, 400}}, base);
    ASSERT_TRUE(form);
    ASSERT_TRUE(Window(slot).Record.CalLoaded);

    bool closeEnabledMeanwhile = true;
    bool escapeClosed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!Label(form, "Status").startsWith("Cast 2:"))
            return;
        watch.stop();
        closeEnabledMeanwhile = Button(form, "CancelCmnd")->isEnabled();
        form->reject(); // Escape
        escapeClosed = !form->isVisible();
        user.QueueAnswers({AnswerNo}); // no sleep before disconnecting
        Form(slot).close();
    });
    watch.start(5);
    Button(form, "transfer_button")->click();
    connection.ForgetWindow(); // the window closes next

    EXPECT_FALSE(closeEnabledMeanwhile);
    EXPECT_FALSE(escapeClosed);
    ASSERT_EQ(user.messages().size(), 1) << user.messages().join('|').toStdString();
    EXPECT_EQ(user.messages().front(), "Transfer Cancelled: the main window closed during the download.\n\n"
                                       "Downloaded whole: " +
                                           base + "1.raw, " + base +
                                           "1.dat.\n"
                                           "Incomplete, holding what arrived: " +
                                           base + "2.raw, " + base + "2.dat.");
    EXPECT_TRUE(ReadBytes(base + "1.raw").contains("End of cast"));
    EXPECT_FALSE(ReadBytes(base + "2.raw").contains("End of cast"));
    EXPECT_GT(ReadBytes(base + "2.raw").size(), 0);

    // The main window closes after the download, asking nothing about files.
    EXPECT_TRUE(PollUntil([&] { return !WindowInUse(slot); }, 5s));
    for (const QString& question : user.questionTexts())
        EXPECT_FALSE(question.contains("unsaved data")) << question.toStdString();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
}

} // namespace
