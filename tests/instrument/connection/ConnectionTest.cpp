// Connecting a window to a simulated sensor of each family: the probe on a
// chosen port and baud rate, the search over ports and baud rates, Stop, and
// the completion that reads the sensor's calibration out or checks the
// window's own calibration against the sensor.

#include "support/instrument/ConnectionFixture.h"

#include "calibration/BinaryCalImage.h"
#include "calibration/CalFile.h"
#include "calibration/CalibrationDataClass.h"
#include "datafiles/LogFile.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/ConnectAttempt.h"
#include "instrument/connection/ConnectView.h"
#include "instrument/connection/ConnectionCompletion.h"
#include "instrument/connection/InstrumentProbe.h"
#include "instrument/link/SerialPorts.h"
#include "support/FakeUserServices.h"
#include "support/SimulatedSensorCalibration.h"
#include "support/SimulatedSensorConversation.h"
#include "support/TestEnvironment.h"
#include "support/WhenReady.h"
#include "util/ProgramFolders.h"
#include "util/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The window's select-calibration command as the user runs it: the file the
// user picks (none: the choice was cancelled) is loaded into the window.
struct SelectingView : WindowView {
    explicit SelectingView(int slot) : slot(slot) {}
    int SelectCalibration() override
    {
        if (chosen.isEmpty())
            return AnswerCancel;
        return LoadCalFileForWindow(chosen, Window(slot), true) ? AnswerYes : AnswerCancel;
    }
    int slot;
    QString chosen;
};

class ConnectionTest : public ConnectionFixture {
protected:
    // The window's copy of a calibration read out of its sensor.
    static QString WindowCopyName()
    {
        return "temp" + QString::number(InstanceNumber) + QString::number(Slot) + ".cal";
    }

    // An attempt shows nothing itself: what it has to say comes back with it.
    ConnectResult Connect(ConnectView& asking, bool search)
    {
        const ConnectResult result = DoConnect(Window(Slot), asking, search);
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
        EXPECT_TRUE(user.questions().empty());
        return result;
    }
    ConnectResult Connect(bool search = false) { return Connect(view, search); }

    // The sensors the window announced as identified (SensorIdentified).
    void FollowIdentified()
    {
        QObject::connect(&Window(Slot), &WindowContext::SensorIdentified, &receiver,
                         [this](const InstrumentIdentity& sensor) { identified << sensor; });
    }
    QObject receiver;
    QList<InstrumentIdentity> identified;
};

// Each family identifies itself on the chosen port and baud rate; every
// family but the Lumivane is asked for its firmware version.
TEST_F(ConnectionTest, TheProbeIdentifiesASensorOfEachFamily)
{
    for (const DeviceType model : {DeviceLumivane6, DeviceACorvo, DeviceFathra2, DeviceNerio4}) {
        SCOPED_TRACE(DeviceTypeName(model).toStdString());
        ResetWindow(Slot);
        SimulatedSensor& sim = Sensor(model);
        QString errorText;
        Window(Slot).OnPort.AttemptBegun(); // a probe runs within a connection attempt
        ASSERT_EQ(ProbeInstrument(Window(Slot), 1, 19200, errorText, view), ProbeResult::Identified);
        // It said who it is; it becomes the window's once the connection completes.
        EXPECT_EQ(Window(Slot).OnPort.Current(), PortOwner::State::Identified);
        EXPECT_EQ(Window(Slot).OnPort.Sensor().Serial, sim.Serial());
        EXPECT_EQ(Record().Instrument.DeviceType, model);
        EXPECT_EQ(Record().CommPort, 1);
        EXPECT_EQ(Record().BaudRate, 19200);
        EXPECT_EQ(sim.LineBaudRate(), 19200);
        EXPECT_TRUE(Record().PendingCommand.isEmpty());
        EXPECT_TRUE(Window(Slot).fReportErrors);
        EXPECT_EQ(sim.Commands().contains("VER"), !IsLumivane(model));
        if (!IsLumivane(model)) {
            EXPECT_NE(Record().Instrument.Firmware, "0");
        }
        EXPECT_EQ(view.statuses.first(), " Searching");
        ClosePort(Window(Slot));
    }
}

// A sensor busy streaming data that does not answer is told to stop and
// asked once more, once.
TEST_F(ConnectionTest, AStreamingSensorIsStoppedAndAskedAgainOnce)
{
    SimulatedSensor& sim = Sensor(DeviceNerio2);
    sim.SetDataInterval(std::chrono::milliseconds(20));
    sim.SetSampling(true);
    sim.SetReply("ID", {});
    QString errorText;
    Window(Slot).OnPort.AttemptBegun();
    EXPECT_EQ(ProbeInstrument(Window(Slot), 1, 19200, errorText, view), ProbeResult::NobodyAnswered);
    EXPECT_EQ(sim.Commands(), (QStringList{"ID", "STOP", "ID"}));
    EXPECT_FALSE(sim.IsSampling());
    EXPECT_FALSE(Window(Slot).OnPort.SensorOnPort());
}

TEST_F(ConnectionTest, AProbeFailsOnAClosedPortAndOnSilence)
{
    QString errorText;
    SimulatedSensor& sim = Sensor(DeviceLumivane6);
    Window(Slot).OnPort.AttemptBegun();
    EXPECT_EQ(ProbeInstrument(Window(Slot), 9, 19200, errorText, view), ProbeResult::PortNotOpened);
    EXPECT_FALSE(errorText.isEmpty());
    EXPECT_FALSE(Window(Slot).OnPort.SensorOnPort());

    sim.SetSilent(true);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ProbeInstrument(Window(Slot), 1, 19200, errorText, view), ProbeResult::NobodyAnswered);
    EXPECT_GE(clock.elapsed(), ProbeReplyMs);
    EXPECT_FALSE(Window(Slot).OnPort.SensorOnPort());
    EXPECT_TRUE(Window(Slot).Link().PortOpen()) << "the caller closes it";
    EXPECT_TRUE(Window(Slot).fReportErrors);
}

// The search tries 19200 first, then 9600, where this sensor listens.
TEST_F(ConnectionTest, TheSearchFindsASensorAtAnotherBaudRate)
{
    SimulatedSensor& sim = Sensor(DeviceFathra2);
    sim.SetOnlyBaudRate(9600);
    Window(Slot).OnPort.AttemptBegun();
    QStringList portsGone;
    ASSERT_EQ(SearchForInstrument(Window(Slot), view, portsGone), ProbeResult::Identified);
    EXPECT_TRUE(portsGone.isEmpty());
    EXPECT_EQ(Record().BaudRate, 9600);
    EXPECT_EQ(Record().Instrument.DeviceType, DeviceFathra2);
    EXPECT_EQ(view.statuses.last(), " Fathra-2 found");
}

// Nothing answers anywhere: every baud rate is tried, in order, and the
// dialog tells the user; Stop ends a search at once and closes the port.
TEST_F(ConnectionTest, ASearchFindsNothingOrIsStopped)
{
    SimulatedSensor& sim = Sensor(DeviceLumivane4);
    sim.SetSilent(true);
    std::vector<int> bauds;
    struct BaudView : RecordingConnectView {
        std::vector<int>* seen;
        void ShowBaud(int32_t baud) override { seen->push_back(baud); }
    } searching;
    searching.seen = &bauds;
    const ConnectResult notFound = Connect(searching, true);
    EXPECT_EQ(notFound.outcome, ConnectOutcome::NotFound);
    EXPECT_EQ(bauds, (std::vector<int>{19200, 9600, 38400, 57600, 4800}));
    EXPECT_EQ(notFound.messages, QStringList{"No instrument was detected."});
    EXPECT_FALSE(Window(Slot).OnPort.SensorOnPort());
    EXPECT_EQ(Record().ConnectState, ConnectIdle);
    EXPECT_EQ(ConnectStatusText(Window(Slot)), " Port open, no instrument");

    // Stop while the first port and baud rate are probed.
    const auto shown = view.statuses.size();
    const WhenReady person([&] { return view.statuses.size() > shown; },
                           [] { InstInfo(Slot).ConnectState = ConnectIdle; });
    QElapsedTimer clock;
    clock.start();
    const ConnectResult stopped = Connect(true);
    EXPECT_EQ(stopped.outcome, ConnectOutcome::Stopped);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(stopped.messages.isEmpty());
    EXPECT_FALSE(Window(Slot).Link().PortOpen());
    EXPECT_EQ(ConnectStatusText(Window(Slot)), " No Connection");
}

// The window's own calibration is of another unit: the user may use it
// anyway, choose another (which is checked in turn), or give up, and no
// answer leaves the window with its port open and no connection.
TEST_F(ConnectionTest, ASerialNumberMismatchIsTheUsersCall)
{
    struct Case {
        const char* what;
        SerialMismatchChoice choice;
        bool chooses; // a calibration of the sensor's unit is chosen
        ConnectOutcome outcome;
        const char* serial; // of the window's calibration afterwards
    };
    const Case cases[] = {
        {"Use Current", SerialMismatchChoice::UseCurrent, false, ConnectOutcome::Connected, "LV999999"},
        {"Select Cal, the sensor's calibration", SerialMismatchChoice::SelectCalibration, true,
         ConnectOutcome::Connected, "LV120345"},
        {"Select Cal, cancelled", SerialMismatchChoice::SelectCalibration, false, ConnectOutcome::Stopped,
         "LV999999"},
        {"Cancel", SerialMismatchChoice::Stop, false, ConnectOutcome::Stopped, "LV999999"},
    };
    SimulatedSensor& sim = Sensor(DeviceLumivane6);
    sim.SetSerial("LV120345");
    SelectingView selecting(Slot);
    Window(Slot).SetView(&selecting);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWindow(Slot);
        user.ClearRecords();
        LoadWindowCalibration("cal/lumivane6.cal");
        Calibration().SerialNum = "LV999999";
        Calibration().Changed = 0;
        view.mismatches.clear();
        view.mismatchChoices = {c.choice};
        if (c.choice == SerialMismatchChoice::SelectCalibration)
            selecting.chosen = c.chooses ? dir.filePath("lumivane6.cal") : QString();
        view.closed = false;
        const ConnectResult result = DoConnect(Window(Slot), view, false);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_TRUE(result.messages.isEmpty());
        // Asked once; a calibration of the sensor's unit passes the check.
        EXPECT_EQ(view.mismatches, QStringList{"LV120345/LV999999"});
        EXPECT_TRUE(user.questions().empty());
        const bool connected = c.outcome == ConnectOutcome::Connected;
        EXPECT_EQ(Window(Slot).OnPort.IsOwnSensor(), connected);
        EXPECT_EQ(Window(Slot).Link().PortOpen(), connected);
        EXPECT_EQ(view.closed, connected);
        EXPECT_EQ(Record().ConnectState, ConnectIdle);
        EXPECT_EQ(Calibration().SerialNum, c.serial);
        ClosePort(Window(Slot));
    }
    Window(Slot).SetView(nullptr);
}

TEST_F(ConnectionTest, ACalibrationOfAnotherModelOrNoneIsRefused)
{
    FollowIdentified();
    Sensor(DeviceNerio2);
    const ConnectResult none = Connect();
    EXPECT_EQ(none.outcome, ConnectOutcome::Refused);
    LoadWindowCalibration("cal/lumivane6.cal");
    const ConnectResult another = Connect();
    EXPECT_EQ(another.outcome, ConnectOutcome::Refused);
    EXPECT_EQ(
        none.messages + another.messages,
        (QStringList{"No calibration file is loaded.  Load an appropriate calibration file, or select the "
                     "'Load Calibration from Instrument' option.",
                     "The current calibration file type (Lumivane-6) does not match the detected "
                     "instrument (Nerio-2).  Load an appropriate calibration file, or select the 'Load "
                     "Calibration from Instrument' option."}));
    EXPECT_FALSE(Window(Slot).OnPort.SensorOnPort());
    EXPECT_FALSE(Window(Slot).Link().PortOpen());
    EXPECT_TRUE(identified.isEmpty()) << "no sensor is announced for a refused connection";
}

// The read-out fills an object of its own; the window's calibration takes
// it over only when it is complete, labelled with the sensor's ID and kept
// as the temporary copy that becomes the last calibration file.
TEST_F(ConnectionTest, ACalibrationReadOutReplacesTheWindowsOnlyWhenComplete)
{
    Sensor(DeviceNerio2).SetSerial("N20918");
    LoadWindowCalibration("cal/lumivane6.cal");
    const auto held = Record().Calibration;
    std::vector<bool> results{false, false, true};
    view.readOut = [&](WindowContext& window) {
        EXPECT_NE(window.Record.Calibration, held) << "read into the window's calibration itself";
        EXPECT_FALSE(window.Record.CalLoaded);
        CalibrationDataClass read;
        read.SetSourceFile(TestDataPath("cal/nerio2.cal"));
        window.Record.Calibration->Copy(read);
        window.Record.Instrument.ID = "Nerio 2, unit//7";
        const bool ok = results.front();
        results.erase(results.begin());
        return ok;
    };
    view.loadCalibration = true;
    // Edited in the window's viewer, and data logged but not saved.
    Calibration().Changed = CalPartGain;
    Record().UnsavedData = true;

    // Failed, and the user gives up: the window keeps what it had.
    view.readOutRetries = {false};
    EXPECT_EQ(Connect().outcome, ConnectOutcome::CalibrationNotRead);
    EXPECT_EQ(view.readOutRetriesAsked, 1);
    EXPECT_EQ(Record().Calibration, held);
    EXPECT_EQ(Calibration().SerialNum, "LV120345");
    EXPECT_EQ(Calibration().Changed, CalPartGain);
    EXPECT_TRUE(Record().UnsavedData);
    EXPECT_TRUE(Record().CalLoaded);
    EXPECT_FALSE(Window(Slot).Link().PortOpen());

    // Failed, tried again, read.
    view.readOutRetries = {true};
    EXPECT_EQ(Connect().outcome, ConnectOutcome::Connected);
    EXPECT_EQ(view.readOutRetriesAsked, 2);
    EXPECT_EQ(Record().Calibration, held);
    EXPECT_EQ(Calibration().DeviceType, DeviceNerio2);
    EXPECT_EQ(Calibration().SerialNum, "N20918");
    EXPECT_EQ(Calibration().Label, "Nerio 2  unit  7");
    // What the sensor holds: nothing of it to save.
    EXPECT_EQ(Calibration().Changed, 0);
    EXPECT_FALSE(Record().UnsavedData);
    EXPECT_TRUE(Record().CalLoaded);
    EXPECT_TRUE(Window(Slot).OnPort.IsOwnSensor());
    EXPECT_EQ(CalFile, dir.filePath(WindowCopyName()));
    CalibrationDataClass copy;
    copy.SetSourceFile(CalFile);
    EXPECT_EQ(copy.Label, "Nerio 2  unit  7");
    EXPECT_EQ(copy.SerialNum, "N20918");
}

// The calibration read out of the sensor is what the window holds, with
// nothing of it to save, also when its copy cannot be kept in the temporary
// folder (which the connection says).
TEST_F(ConnectionTest, AReadOutLeavesNothingToSaveEvenWithoutItsCopy)
{
    Sensor(DeviceNerio2).SetSerial("N20918");
    LoadWindowCalibration("cal/lumivane6.cal");
    view.readOut = [](WindowContext& window) {
        CalibrationDataClass read;
        read.SetSourceFile(TestDataPath("cal/nerio2.cal"));
        window.Record.Calibration->Copy(read);
        return true;
    };
    view.loadCalibration = true;
    Calibration().Changed = CalPartGain;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(WindowCopyName()))); // where the copy would go
    const ConnectResult result = Connect();
    ASSERT_EQ(result.outcome, ConnectOutcome::Connected);
    // The folder in the copy's place refuses it, as a save refuses a folder.
    EXPECT_EQ(result.messages,
              QStringList{"The calibration read from the instrument could not be kept as " +
                          dir.filePath(WindowCopyName()) + ": " + dir.filePath(WindowCopyName()) +
                          " is a folder, not a file: nothing was written."});
    EXPECT_EQ(Calibration().SerialNum, "N20918");
    EXPECT_EQ(Calibration().Changed, 0);
    EXPECT_TRUE(Record().CalLoaded);
}

// "Load calibration from instrument": a connection to a sensor of each
// family reads the sensor's own calibration into the window and keeps a copy
// as the last calibration file.
TEST_F(ConnectionTest, ConnectingReadsTheSensorsOwnCalibration)
{
    FollowIdentified();
    UseTheFamilysReadOut();
    for (const auto& [model, serial] :
         {std::pair{DeviceLumivane6, "LV120345"}, std::pair{DeviceNerio4, "N40918"},
          std::pair{DeviceCCorvo, "CV12345"}}) {
        SCOPED_TRACE(DeviceTypeName(model).toStdString());
        Sensor(model).SetSerial(QString::fromLatin1(serial));
        LoadWindowCalibration("cal/nerio2.cal");
        view.loadCalibration = true;
        const ConnectResult result = Connect();
        ASSERT_EQ(result.outcome, ConnectOutcome::Connected) << result.messages.join('\n').toStdString();
        EXPECT_TRUE(result.messages.isEmpty()) << result.messages.join('\n').toStdString();
        const CalibrationDataClass& read = Calibration();
        EXPECT_EQ(read.DeviceType, model);
        EXPECT_EQ(read.SerialNum, serial);
        EXPECT_TRUE(Record().CalLoaded);
        EXPECT_TRUE(Window(Slot).OnPort.IsOwnSensor());
        // Whoever follows the window (the status dialog) learns the sensor once.
        ASSERT_EQ(identified.size(), 1);
        EXPECT_EQ(identified[0].DeviceType, model);
        EXPECT_EQ(identified[0].Serial, serial);
        identified.clear();
        // What the sensor holds: a Corvo its calibration image, the others
        // their calibration.
        CalibrationDataClass held;
        if (IsCorvo(model)) {
            const QString image = dir.filePath("sensor.bin");
            QFile file(image);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(sensor->CalibrationImage());
            file.close();
            ASSERT_TRUE(LoadBinaryCalFile(image, held));
        } else {
            sensor->WithConversation([&](SensorConversation& conversation) {
                held.Copy(conversation.Calibration().Calibration());
            });
        }
        for (int channel = 0; channel < NumChannels(model); ++channel)
            EXPECT_EQ(read.name(channel), held.name(channel)) << channel;
        CalibrationDataClass copy;
        copy.SetSourceFile(CalFile);
        EXPECT_EQ(copy.DeviceType, model);
        EXPECT_EQ(copy.SerialNum, serial);
        ClosePort(Window(Slot));
        ResetWindow(Slot);
    }
}

TEST_F(ConnectionTest, AnOldCorvoCannotGiveItsCalibration)
{
    Sensor(DeviceACorvo).SetSerial("AV123");
    view.loadCalibration = true;
    const ConnectResult result = Connect();
    EXPECT_EQ(result.outcome, ConnectOutcome::Refused);
    ASSERT_EQ(result.messages.size(), 1);
    EXPECT_TRUE(result.messages.front().startsWith("The detected instrument has older firmware"));
    EXPECT_FALSE(view.loadCalibration);
    EXPECT_FALSE(Window(Slot).OnPort.SensorOnPort());
    EXPECT_FALSE(Window(Slot).Link().PortOpen());
}

// An older c-Corvo with a window that holds a calibration of another model:
// the user is offered to choose a file (not sent back to the read-out that
// cannot work) and connects with it; declining ends with the menu named
// where the command is.
TEST_F(ConnectionTest, AnOldCorvoConnectsWithACalibrationFileTheUserChooses)
{
    struct ChoosingView : RecordingConnectView {
        bool ChooseCalibrationFile(const QString& reason) override
        {
            reasons << reason;
            return choose;
        }
        bool choose = true;
        QStringList reasons;
    };
    Sensor(DeviceCCorvo).SetSerial("CV150");
    QFile::copy(TestDataPath("cal/ccorvo.cal"), dir.filePath("ccorvo.cal"));
    SelectingView selecting(Slot);
    Window(Slot).SetView(&selecting);

    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "a file chosen" : "declined");
        ResetWindow(Slot);
        user.ClearRecords();
        LoadWindowCalibration("cal/lumivane6.cal");
        Calibration().Changed = 0;
        ChoosingView asking;
        asking.loadCalibration = true;
        asking.choose = choose;
        asking.mismatchChoices = {SerialMismatchChoice::UseCurrent};
        selecting.chosen = choose ? dir.filePath("ccorvo.cal") : QString();
        const ConnectResult result = DoConnect(Window(Slot), asking, false);
        EXPECT_FALSE(asking.loadCalibration) << "the read-out is not offered again";
        ASSERT_EQ(asking.reasons.size(), 1);
        EXPECT_TRUE(asking.reasons[0].endsWith("The window's calibration is for a Lumivane-6."))
            << asking.reasons[0].toStdString();
        if (choose) {
            EXPECT_EQ(result.outcome, ConnectOutcome::Connected);
            EXPECT_TRUE(Window(Slot).OnPort.IsOwnSensor());
            EXPECT_EQ(Calibration().DeviceType, DeviceCCorvo);
            EXPECT_EQ(asking.mismatches, QStringList{"CV150/CV1505042"});
        } else {
            EXPECT_EQ(result.outcome, ConnectOutcome::Refused);
            EXPECT_EQ(result.messages,
                      QStringList{"The detected instrument has older firmware that does not support internal "
                                  "calibration data.  Use the Select Calibration File command under the "
                                  "Processing menu to load a suitable calibration."});
            EXPECT_FALSE(Window(Slot).Link().PortOpen());
        }
        ClosePort(Window(Slot));
    }
    Window(Slot).SetView(nullptr);
}

TEST_F(ConnectionTest, AChosenPortOpensWithoutIdentification)
{
    SimulatedSensor& sim = Sensor(DeviceNerio2);
    struct ModelView : RecordingConnectView {
        QString ModelText() const override { return QStringLiteral("Nerio-2"); }
    } chosen;
    chosen.baud = "9600";
    LoadWindowCalibration("cal/nerio2.cal");
    EXPECT_EQ(ConnectToChosenPort(Window(Slot), chosen, true).outcome, ConnectOutcome::PortOpened);
    EXPECT_TRUE(Window(Slot).OnPort.IsOwnSensor());
    EXPECT_EQ(Record().Instrument.DeviceType, DeviceNerio2);
    EXPECT_EQ(Record().Instrument.Model, "Nerio-2");
    EXPECT_EQ(Record().BaudRate, 9600);
    EXPECT_EQ(sim.LineBaudRate(), 9600);
    EXPECT_TRUE(sim.Commands().isEmpty()) << "nothing is asked";
    EXPECT_TRUE(chosen.closed);

    chosen.port.clear();
    const ConnectResult refused = ConnectToChosenPort(Window(Slot), chosen, false);
    EXPECT_EQ(refused.outcome, ConnectOutcome::Refused);
    EXPECT_EQ(refused.messages, QStringList{"Please select a Com Port and Baud Rate, or click Search"});
    EXPECT_TRUE(user.messages().isEmpty());
}

// A window that shows another sensor's data is handed over to the sensor
// before the window's calibration is checked; an older Corvo, for which the
// user then chooses a calibration file, takes it over first too. A
// calibration that refuses the sensor outright (of its model but not loaded,
// as one chosen while a calibrated file is shown) leaves the data alone.
// Unconnected, the window is the sensor's whose data it still holds.
TEST_F(ConnectionTest, TheWindowIsHandedOverBeforeItsCalibrationIsChecked)
{
    struct HandOverView : SelectingView {
        using SelectingView::SelectingView;
        int CloseEarlierSensorData(const InstrumentIdentity& earlier) override
        {
            steps << "close the " + DeviceTypeName(earlier.DeviceType) + u' ' + earlier.Serial + " file";
            Window(slot).Record.Files.LoadedDatFile.clear();
            return AnswerYes;
        }
        int SelectCalibration() override
        {
            steps << QStringLiteral("choose a calibration");
            return SelectingView::SelectCalibration();
        }
        QStringList steps;
    };
    struct ChoosingView : RecordingConnectView {
        bool ChooseCalibrationFile(const QString& /*reason*/) override { return true; }
    };
    struct Case {
        const char* what;
        const char* serial; // the c-Corvo's; the c-Corvo calibration is CV1505042's
        const char* windowCalibration;
        bool calibrationLoaded;
        SerialMismatchChoice atMismatch;
        QStringList steps;
        ConnectOutcome outcome;
        QStringList told;
        DeviceType windowModel; // afterwards
        bool fileShown;         // afterwards
    };
    const QString close = QStringLiteral("close the Lumivane-6 LV120345 file");
    const Case cases[] = {
        {"an older c-Corvo, a calibration file chosen",
         "CV150",
         "cal/lumivane6.cal",
         true,
         SerialMismatchChoice::UseCurrent,
         {close, "choose a calibration"},
         ConnectOutcome::Connected,
         {},
         DeviceCCorvo,
         false},
        {"a c-Corvo, the window's calibration its own",
         "CV1505042",
         "cal/ccorvo.cal",
         true,
         SerialMismatchChoice::Stop,
         {close},
         ConnectOutcome::Connected,
         {},
         DeviceCCorvo,
         false},
        {"a c-Corvo of another unit, stopped at the serial number",
         "CV1600001",
         "cal/ccorvo.cal",
         true,
         SerialMismatchChoice::Stop,
         {close},
         ConnectOutcome::Stopped,
         {},
         DeviceCCorvo,
         false},
        {"a c-Corvo, a calibration of its model not loaded",
         "CV1505042",
         "cal/ccorvo.cal",
         false,
         SerialMismatchChoice::Stop,
         {},
         ConnectOutcome::Refused,
         {"No calibration file is loaded.  Load an appropriate calibration file, or select the 'Load "
          "Calibration from Instrument' option."},
         DeviceLumivane6,
         true},
    };
    ASSERT_TRUE(QFile::copy(TestDataPath("cal/ccorvo.cal"), dir.filePath("chosen.cal")));
    HandOverView windowView(Slot);
    windowView.chosen = dir.filePath("chosen.cal");
    Window(Slot).SetView(&windowView);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWindow(Slot);
        windowView.steps.clear();
        Sensor(DeviceCCorvo).SetSerial(QString::fromLatin1(c.serial));
        LoadWindowCalibration(c.windowCalibration);
        Record().CalLoaded = c.calibrationLoaded;
        InstrumentIdentity shown;
        shown.DeviceType = DeviceLumivane6;
        shown.Model = QStringLiteral("Lumivane-6");
        shown.Serial = QStringLiteral("LV120345");
        Record().Instrument = shown;
        Record().Files.LoadedInstrument = shown;
        Record().Files.LoadedDatFile = dir.filePath("shown.dat");
        ChoosingView asking;
        asking.mismatchChoices = {c.atMismatch};

        const ConnectResult result = DoConnect(Window(Slot), asking, false);

        EXPECT_EQ(windowView.steps, c.steps);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.messages, c.told);
        EXPECT_EQ(Window(Slot).OnPort.IsOwnSensor(), c.outcome == ConnectOutcome::Connected);
        EXPECT_EQ(Record().Instrument.DeviceType, c.windowModel);
        EXPECT_EQ(!Record().Files.LoadedDatFile.isEmpty(), c.fileShown);
        ClosePort(Window(Slot));
    }
    Window(Slot).SetView(nullptr);
}

// What the sensor sent while the attempt learned who it is goes to the
// window's raw log once the attempt knows it may. A raw log that can no
// longer be written is told once, also when the read-out failed and was
// tried again; when no sensor said who it is, nothing is written to it, and
// nothing is told.
TEST_F(ConnectionTest, ARawLogThatCannotTakeTheHeldTextIsToldOnce)
{
    const struct {
        const char* what;
        bool identifies;
        ConnectOutcome outcome;
        int told; // write failures told
    } cases[] = {
        {"no sensor identified", false, ConnectOutcome::NotFound, 0},
        {"the read-out tried again", true, ConnectOutcome::Connected, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWindow(Slot);
        SimulatedSensor& sim = Sensor(DeviceNerio2);
        sim.SetSerial("N20918");
        if (!c.identifies) {
            // Busy streaming, it sends data lines but never says who it is.
            sim.SetDataInterval(std::chrono::milliseconds(20));
            sim.SetSampling(true);
            sim.SetReply("ID", {});
        }
        LoadWindowCalibration("cal/nerio2.cal");
        Record().Instrument.Serial = QStringLiteral("N20918");
        Record().Files.LoggedInstrument = Record().Instrument;
        const QString path = dir.filePath("window.raw");
        auto log = std::make_shared<LogFile>(path);
        ASSERT_TRUE(log->Open(QIODevice::Truncate));
        AttachRawLog(Record().Files, log);
        log->Close(); // the drive is gone
        std::vector<bool> reads{false, true};
        RecordingConnectView asking;
        asking.loadCalibration = true;
        asking.readOutRetries = {true};
        asking.readOut = [&reads](WindowContext& window) {
            CalibrationDataClass read;
            read.SetSourceFile(TestDataPath("cal/nerio2.cal"));
            window.Record.Calibration->Copy(read);
            const bool ok = reads.front();
            reads.erase(reads.begin());
            return ok;
        };

        const ConnectResult result = DoConnect(Window(Slot), asking, false);

        EXPECT_EQ(result.outcome, c.outcome);
        ASSERT_EQ(result.messages.size(), c.told) << result.messages.join('\n').toStdString();
        for (const QString& message : result.messages)
            EXPECT_TRUE(message.startsWith("Error writing " + path + ": ")) << message.toStdString();
        ClosePort(Window(Slot));
        CloseRawLog(Record().Files);
    }
}

// A read-out leaves nothing of itself to save. But the sensor the window
// logs, connecting again, goes on with its logs, and what they hold unsaved
// stays unsaved whichever log is open, so closing them still asks.
TEST_F(ConnectionTest, AReadOutLeavesTheUnsavedDataOfItsSensorsLogsUnsaved)
{
    const struct {
        const char* what;
        bool rawLog;
        bool datLog;
        bool unsaved;
    } cases[] = {
        {"a raw and a calibrated log", true, true, true},
        {"a calibrated log only", false, true, true},
        {"no log", false, false, false},
    };
    view.loadCalibration = true;
    view.readOut = [](WindowContext& window) {
        CalibrationDataClass read;
        read.SetSourceFile(TestDataPath("cal/nerio2.cal"));
        window.Record.Calibration->Copy(read);
        return true;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWindow(Slot);
        Sensor(DeviceNerio2).SetSerial("N20918");
        LoadWindowCalibration("cal/nerio2.cal");
        Record().Instrument.Serial = QStringLiteral("N20918");
        Record().Files.LoggedInstrument = Record().Instrument;
        if (c.rawLog) {
            auto log = std::make_shared<LogFile>(dir.filePath("window.raw"));
            ASSERT_TRUE(log->Open(QIODevice::Truncate));
            AttachRawLog(Record().Files, log);
        }
        if (c.datLog) {
            auto log = std::make_shared<LogFile>(dir.filePath("window.dat"));
            ASSERT_TRUE(log->Open(QIODevice::Truncate));
            AttachDatLog(Record().Files, log);
        }
        Record().UnsavedData = true;

        EXPECT_EQ(Connect().outcome, ConnectOutcome::Connected);

        EXPECT_EQ(Record().UnsavedData, c.unsaved);
        ClosePort(Window(Slot));
        CloseRawLog(Record().Files);
        CloseDatLog(Record().Files);
    }
}

} // namespace
