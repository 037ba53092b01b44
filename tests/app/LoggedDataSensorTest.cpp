// The Logged Data dialog belongs to the sensor it was opened for: A, a
// Nerio-2 N20107 with two casts. Whatever happens to the window while the
// dialog is open (another sensor connected after a Disconnect, the window
// handed over to another sensor, A back, A's cable coming loose while the
// dialog is idle, deletes or downloads), each row states what the dialog
// shows then, and what A and B (a Lumivane-2 L21044 with three casts that
// can delete single casts) hear while every button is pressed: a cast is
// selected before Delete (with the question answered Delete) and before
// Download. Where its buttons are disabled, the dialog's actions are run
// as well, as a button would run them.

#include "CompanionWindowFixture.h"
#include "instdialogs/forms/TransferFilesForm.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace std::chrono_literals;

namespace {

enum class Happening {
    OtherSensorAfterDisconnect,
    HandedOverToOtherSensor,
    SameSensorBack,
    LossWhileIdle,
    LossWhileDeleting,
    LossWhileDownloading,
};

QString Label(QWidget* form, const char* name)
{
    return form->findChild<QLabel*>(QString::fromLatin1(name))->text();
}
QPushButton* Button(QWidget* form, const char* name)
{
    return form->findChild<QPushButton*>(QString::fromLatin1(name));
}
QTreeWidget* List(QWidget* form)
{
    return form->findChild<QTreeWidget*>(QStringLiteral("DirList"));
}
QStringList Casts(QWidget* form)
{
    QStringList casts;
    for (int i = 0; i < List(form)->topLevelItemCount(); ++i)
        casts << List(form)->topLevelItem(i)->text(0).simplified().section(u' ', 0, 0);
    return casts;
}
// Only that cast selected.
void SelectCast(QWidget* form, const QString& number)
{
    List(form)->clearSelection();
    for (int i = 0; i < List(form)->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = List(form)->topLevelItem(i);
        if (item->text(0).simplified().section(u' ', 0, 0) == number)
            item->setSelected(true);
    }
}
QList<int> CastNumbers(SimulatedSensor& sensor)
{
    QList<int> numbers;
    sensor.WithConversation([&](SensorConversation& conversation) {
        for (const SimulatedCast& cast : conversation.Casts())
            numbers << cast.number;
    });
    return numbers;
}

class LoggedDataSensorTest : public ::testing::Test, public CompanionWindowFixture {
protected:
    void TearDown() override
    {
        if (QObject* form = Window(Slot).Companions.Download.data())
            delete form;
        Stop();
    }

    // The dialog opened for A, once it lists A's casts.
    QPointer<TransferFilesForm> OpenForA()
    {
        TransferCommand(Window(Slot), nullptr);
        QPointer<TransferFilesForm> form =
            qobject_cast<TransferFilesForm*>(Window(Slot).Companions.Download.data());
        if (!form || !PollUntil([&] { return Label(form, "Status") == " Loaded"; }, 10s))
            return nullptr;
        form->findChild<QLineEdit*>("FileName_text")->setText(folder.filePath("Cast"));
        return form;
    }
};

TEST_F(LoggedDataSensorTest, TheDialogAsksOnlyTheSensorItWasOpenedForWhileItIsTheWindows)
{
    const QString belongs = "This dialog belongs to the Nerio-2 N20107; the window now holds another sensor, "
                            "the Lumivane-2 L21044.";
    const QString notConnected = "The Nerio-2 N20107 is not connected.";
    const QString lost = "lost its connection to the Nerio-2 N20107 on Com 1";
    struct Row {
        const char* what;
        Happening happening;
        // What the dialog shows once it happened.
        QString status;
        bool asks; // Load Directory, Delete and (a cast selected) Download enabled
        QStringList casts;
        QString lossTold; // in the one message the user was shown; "" none
        // While every button is pressed.
        QStringList aHears;
        QStringList bHears;
        QStringList asked;
        QString statusAfter;
        QList<int> aCastsAfter;
    };
    const Row rows[] = {
        {"Disconnect, then the Lumivane-2 connected",
         Happening::OtherSensorAfterDisconnect,
         belongs,
         false,
         {"1", "2"},
         "",
         {},
         {},
         {},
         belongs,
         {1, 2}},
        {"the window, logging A, handed over to the Lumivane-2",
         Happening::HandedOverToOtherSensor,
         belongs,
         false,
         {"1", "2"},
         "",
         {},
         {},
         {},
         belongs,
         {1, 2}},
        {"Disconnect, then A connected again",
         Happening::SameSensorBack,
         " Loaded",
         true,
         {"1", "2"},
         "",
         {"DIR", "DELCAST, 2", "DIR", "DOWNLOAD,1", "\x03"},
         {},
         {"Permanently delete cast 2 from the Nerio-2 N20107?"},
         "Transfer Complete",
         {1}},
        {"A's cable loose while the dialog is idle",
         Happening::LossWhileIdle,
         notConnected,
         false,
         {"1", "2"},
         lost,
         {},
         {},
         {},
         notConnected,
         {1, 2}},
        {"A's cable loose while cast 2 is deleted",
         Happening::LossWhileDeleting,
         notConnected,
         false,
         {"1", "2"},
         lost,
         {},
         {},
         {},
         notConnected,
         {2}},
        {"A's cable loose while cast 1 downloads",
         Happening::LossWhileDownloading,
         "Transfer Failed",
         false,
         {"1", "2"},
         lost,
         {},
         {},
         {},
         "Transfer Failed",
         {1, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const QString& file : QDir(folder.path()).entryList({"Cast*"}, QDir::Files))
            QFile::remove(folder.filePath(file));
        ASSERT_TRUE(StartWithA());
        if (row.happening == Happening::HandedOverToOtherSensor) {
            ASSERT_TRUE(OpenLogs());
        }
        QPointer<TransferFilesForm> form = OpenForA();
        ASSERT_TRUE(form);
        ASSERT_EQ(Casts(form), (QStringList{"1", "2"}));

        switch (row.happening) {
        case Happening::OtherSensorAfterDisconnect:
        case Happening::HandedOverToOtherSensor:
            Disconnect();
            ASSERT_TRUE(Connect(2));
            break;
        case Happening::SameSensorBack:
            Disconnect();
            ASSERT_TRUE(Connect(1));
            break;
        case Happening::LossWhileIdle:
            ASSERT_TRUE(LoseA());
            break;
        case Happening::LossWhileDeleting: {
            // A falls silent once cast 1 is gone, and goes while the
            // dialog waits for cast 2 to be deleted.
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (CastNumbers(*a) == QList<int>{2})
                    a->SetSilent(true);
                if (Label(form, "Status") == "Deleting cast 2") {
                    a->HangUp();
                    watch.stop();
                }
            });
            watch.start(1);
            List(form)->selectAll();
            user.QueueAnswers({AnswerYes});
            Button(form, "ClearButton")->click();
            ASSERT_TRUE(TakeLoss());
            break;
        }
        case Happening::LossWhileDownloading: {
            a->SetCastPace(5ms);
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (Label(form, "Status").startsWith("Cast 1:")) {
                    a->HangUp();
                    watch.stop();
                }
            });
            watch.start(1);
            SelectCast(form, "1");
            Button(form, "transfer_button")->click();
            ASSERT_TRUE(TakeLoss());
            break;
        }
        }
        if (row.happening == Happening::HandedOverToOtherSensor) {
            EXPECT_EQ(view.asked, QStringList{"Nerio-2 " + SerialA});
        }

        // What the dialog shows.
        EXPECT_EQ(form->windowTitle(), "Nerio-2 Logged Data");
        EXPECT_EQ(Label(form, "Status"), row.status);
        EXPECT_EQ(Casts(form), row.casts);
        SelectCast(form, "1");
        for (const char* name : {"RefreshButton", "ClearButton", "transfer_button"})
            EXPECT_EQ(Button(form, name)->isEnabled(), row.asks) << name;
        for (const char* name : {"SelectAllButton", "BrowseButton", "CancelCmnd"})
            EXPECT_TRUE(Button(form, name)->isEnabled()) << name;
        ASSERT_LE(user.messages().size(), 1) << user.messages().join(u'\n').toStdString();
        EXPECT_EQ(user.messages().value(0).contains(lost), !row.lossTold.isEmpty())
            << user.messages().value(0).toStdString();

        // What the sensors hear while every button is pressed.
        const qsizetype aBefore = a->Commands().size();
        const qsizetype bBefore = b->Commands().size();
        user.ClearRecords();
        Button(form, "RefreshButton")->click();
        if (row.asks) {
            ASSERT_TRUE(PollUntil([&] { return Label(form, "Status") == " Loaded"; }, 10s));
        }
        SelectCast(form, "2");
        user.QueueAnswers({AnswerYes});
        Button(form, "ClearButton")->click();
        if (row.asks) {
            ASSERT_TRUE(PollUntil([&] { return Label(form, "Status") == " Loaded"; }, 10s));
        }
        SelectCast(form, "1");
        form->findChild<QLineEdit*>("FileName_text")->setText(folder.filePath("Cast"));
        Button(form, "transfer_button")->click();
        Button(form, "SelectAllButton")->click();
        if (!row.asks) {
            form->Refresh();
            SelectCast(form, "2");
            user.QueueAnswers({AnswerYes});
            form->Delete();
            SelectCast(form, "1");
            form->Download();
            EXPECT_EQ(Window(Slot).OutgoingText, QString()); // nothing waits to go out
        }
        EXPECT_TRUE(PollUntil([&] { return a->Commands().mid(aBefore) == row.aHears; }, 5s))
            << a->Commands().mid(aBefore).join(u'|').toStdString();
        EXPECT_EQ(b->Commands().mid(bBefore), row.bHears);
        EXPECT_EQ(user.questionTexts(), row.asked);
        EXPECT_EQ(user.messages(), QStringList());
        EXPECT_EQ(view.connectDialogs, 0);
        EXPECT_EQ(Label(form, "Status"), row.statusAfter);
        EXPECT_EQ(CastNumbers(*a), row.aCastsAfter);
        EXPECT_EQ(CastNumbers(*b), (QList<int>{1, 2, 3}));
        const QStringList castFiles{"Cast1.dat", "Cast1.raw"};
        const bool downloaded =
            row.happening == Happening::SameSensorBack || row.happening == Happening::LossWhileDownloading;
        EXPECT_EQ(QDir(folder.path()).entryList({"Cast*"}, QDir::Files),
                  downloaded ? castFiles : QStringList());

        // Close closes it, asking nothing more.
        Button(form, "CancelCmnd")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(form);
        EXPECT_EQ(a->Commands().size(), aBefore + row.aHears.size());
        Stop();
        view = HandingOverView{};
    }
}

// Get Data From Instrument lists the memory of the sensor the window has
// now: with no sensor it brings the open dialog forward (saying its sensor
// is not connected), or offers the connect dialog and opens none; the
// dialog another sensor left gives way to one for the window's.
TEST_F(LoggedDataSensorTest, GetDataOpensTheDialogOfTheSensorTheWindowHasNow)
{
    ASSERT_TRUE(StartWithA());
    QPointer<TransferFilesForm> forA = OpenForA();
    ASSERT_TRUE(forA);
    Disconnect();

    TransferCommand(Window(Slot), nullptr);
    EXPECT_EQ(view.connectDialogs, 0);
    EXPECT_EQ(Window(Slot).Companions.Download.data(), forA.data());
    EXPECT_EQ(Label(forA, "Status"), "The Nerio-2 N20107 is not connected.");
    forA->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(forA);
    TransferCommand(Window(Slot), nullptr);
    EXPECT_EQ(view.connectDialogs, 1);
    EXPECT_FALSE(Window(Slot).Companions.Download);

    ASSERT_TRUE(Connect(1));
    forA = OpenForA();
    ASSERT_TRUE(forA);
    Disconnect();
    ASSERT_TRUE(Connect(2));
    const qsizetype aHeard = a->Commands().size();
    TransferCommand(Window(Slot), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forA);
    auto* forB = qobject_cast<TransferFilesForm*>(Window(Slot).Companions.Download.data());
    ASSERT_TRUE(forB);
    ASSERT_TRUE(PollUntil([&] { return Label(forB, "Status") == " Loaded"; }, 10s));
    EXPECT_EQ(forB->windowTitle(), "Lumivane-2 Logged Data");
    EXPECT_EQ(Casts(forB), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(a->Commands().size(), aHeard);
    EXPECT_EQ(view.connectDialogs, 1);
}

} // namespace
