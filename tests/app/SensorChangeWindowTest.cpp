// One window used for one sensor after another, as the user goes about it:
// an a-Corvo connects, records and is disconnected, then another sensor
// connects in the same window. The a-Corvo's logs keep its header and its
// lines only (saved, or discarded, as the user answers the question about
// them), the chart starts empty, and the new sensor's Start opens logs with
// its own header. The a-Corvo connecting again goes on with its logs.

#include "ProgramWindowsFixture.h"
#include "SensorWindowConnection.h"

#include "chart/ChannelLegend.h"
#include "chartcontrol/ChartControl.h"
#include "filecommands/LogFiles.h"
#include "graphui/forms/SpectrumGraphForm.h"
#include "instdialogs/forms/TermulatorForm.h"
#include "instrument/commands/InstrumentCommands.h"
#include "instrument/link/SerialPorts.h"
#include "support/FormCheck.h"
#include "support/TestProcessingParams.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace std::chrono_literals;

// Found by the test macros, beside ChartRange.
static bool operator==(const ChartRange& a, const ChartRange& b)
{
    return a.min == b.min && a.max == b.max;
}

[[maybe_unused]] static void PrintTo(const ChartRange& r, std::ostream* os)
{
    *os << r.min << ".." << r.max;
}

namespace {

const QString SerialA = QStringLiteral("AV150542");

// The value of the header line "key=value", "" when none.
QString HeaderValue(const QByteArray& bytes, const char* key)
{
    const QString start = QString::fromLatin1(key) + u'=';
    for (const QString& line : QString::fromLatin1(bytes).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(start))
            return line.mid(start.size());
    }
    return QString();
}

// The data lines of a calibrated log, behind "[Data]".
int DatLines(const QByteArray& bytes)
{
    const qsizetype data = bytes.indexOf("[Data]\r\n");
    return data < 0 ? -1 : int(bytes.mid(data + 8).count("\r\n"));
}

class SensorChangeWindowTest : public ProgramWindowsFixture {
protected:
    void Click(const char* name)
    {
        auto* button = qobject_cast<QAbstractButton*>(Form(slot).Control(QString::fromLatin1(name)));
        ASSERT_TRUE(button && button->isEnabled()) << name;
        button->click();
    }

    // Start, at least `points` more points, Stop; returns once the sensor is
    // quiet and every line it sent is plotted (and so logged).
    void Record(SimulatedSensor& sensor, int points)
    {
        const PlotState& plot = Window(slot).Plot;
        const int sent = sensor.DataLinesSent();
        ASSERT_NO_FATAL_FAILURE(Click("Start_Button"));
        const int from = plot.PointIndex; // the chart starts empty with new logs
        ASSERT_TRUE(PollUntil([&] { return plot.PointIndex >= from + points; }, 20s));
        ASSERT_NO_FATAL_FAILURE(Click("Stop_Button"));
        ASSERT_TRUE(PollUntil([&] { return !sensor.IsSampling(); }, 10s));
        ASSERT_NO_FATAL_FAILURE(WaitUntilQuiet());
        EXPECT_EQ(plot.PointIndex - from, sensor.DataLinesSent() - sent) << "a point for every line";
    }

    // Until what the sensor sent has been read, plotted and taken by the
    // terminal's refresh (so the panels show its last line).
    void WaitUntilQuiet()
    {
        const WindowContext& window = Window(slot);
        ASSERT_TRUE(PollUntil(
            [&] {
                return !window.Record.InputBusy && window.Queue.size() == 0 &&
                       window.TerminalQueue.size() == 0;
            },
            10s));
    }

    // Until the panels show what they must (they follow at the window's
    // ticks); true when they do.
    bool PanelsShow(const QStringList& expected)
    {
        return PollUntil([&] { return Panels(slot) == expected; }, 10s);
    }

    // Instrument > Disconnect, not putting the sensor to sleep (an answer
    // queued for a question that does not come would answer the next one).
    void Disconnect()
    {
        if (OfferBeforeDisconnect(Window(slot)) != DisconnectOffer::None)
            user.QueueAnswers({AnswerNo});
        Choose(slot, "Disconnect_menu");
        ASSERT_FALSE(Window(slot).Link().PortOpen());
        user.ClearRecords();
    }

    // What the user sees of the window, its channels shown, laid out cleanly.
    void Picture(const char* name)
    {
        MainForm& form = Form(slot);
        form.OpenChannelView();
        form.resize(1000, 700);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::processEvents();
        EXPECT_EQ(LayoutFaults(&form).join(u'\n').toStdString(), "");
        EXPECT_FALSE(SaveFormPicture(&form, QString::fromLatin1(name)).isEmpty());
    }

    // A new window connects to the Nerio-4 N40108, records, and is
    // disconnected: its logs hold the Nerio-4's unsaved data.
    void WindowWithUnsavedNerio4Data()
    {
        slot = OpenWindow();
        SensorWindowConnection connection;
        SimulatedSensor& nerio = connection.Make(DeviceNerio4);
        nerio.SetSerial(QStringLiteral("N40108"));
        nerio.SetDataInterval(20ms);
        ASSERT_TRUE(connection.Connect(slot, &Form(slot))) << user.messages().join('\n').toStdString();
        ASSERT_NO_FATAL_FAILURE(WaitUntilQuiet());
        ASSERT_NO_FATAL_FAILURE(Record(nerio, 5));
        ASSERT_NO_FATAL_FAILURE(Disconnect());
    }

    // The window goes, its logs with it, before the next case's window.
    void EndCase(SensorWindowConnection& connection)
    {
        ClosePort(Window(slot));
        CloseDataFiles(Window(slot), true);
        connection.Release();
        DiscardMainWindows();
    }

    // The status bar's Elapsed Time, Depth, Voltage, Temp. and Start Time.
    static QStringList Panels(int in)
    {
        QStringList texts;
        for (int index = 2; index <= 6; ++index)
            texts << Form(in).findChild<QLabel*>(QStringLiteral("StatusPanel_%1").arg(index))->text();
        return texts;
    }
    static ChartRange Range(int in, ChartAxisId id)
    {
        const ChartAxis& axis = Window(in).Plot.Chart->Axis(id);
        return {axis.Min().Value(), axis.Max().Value()};
    }

    // The spectrum window's slice, point by point.
    static std::vector<double> Slice(const SpectrumGraphForm& spectrum)
    {
        const ChartGroup& group = spectrum.Chart().Group(1);
        std::vector<double> values;
        for (int p = 1; p <= group.NumPoints(1); ++p)
            values.push_back(group.Y(1, p));
        return values;
    }

    int Points() const { return Window(slot).Plot.PointIndex - 1; }
    const LogFileSet& Files() const { return Window(slot).Record.Files; }

    int slot = 0;

private:
    // Processing parameters that give every channel its values.
    ScopedTestProcessingParams m_params;
};

TEST_F(SensorChangeWindowTest, AnotherSensorNeverWritesIntoTheEarlierSensorsLogs)
{
    enum class EarlierLogs {
        SavedAtTheQuestion, // a.raw and a.dat hold them; the window's logs are closed
        Discarded,          // the temporary logs are gone; the window's logs are closed
        SavedBefore,        // no question; a.raw and a.dat hold them; the window's logs are closed
        KeptOpen,           // the window still logs into them, as they were
        AppendedTo,         // the same sensor: the window goes on logging into them
    };
    struct Case {
        const char* what;
        DeviceType type;
        const char* serial;
        bool saveBefore;    // Save As "a" once the a-Corvo stopped
        QList<int> answers; // to the questions of the connection
        QStringList asked;  // every question of the connection
        QStringList told;   // every message of the connection
        bool connected;
        EarlierLogs earlier;
        bool chartKept;      // the chart keeps the a-Corvo's points
        int probeSamples;    // and adds the samples an a-Corvo sends for the probe's two lone CRs
        bool readOut = true; // "Load Calibration From Instrument"
    };
    const QString unsaved =
        "The graph contains unsaved data from a-Corvo " + SerialA + ".  Save the data before proceeding?";
    const Case cases[] = {
        {"another family, saved at the question",
         DeviceLumivane4,
         "L4030117",
         false,
         {AnswerYes},
         {unsaved},
         {},
         true,
         EarlierLogs::SavedAtTheQuestion,
         false,
         0},
        {"another model of the family, discarded",
         DeviceCCorvo,
         "CV1505042",
         false,
         {AnswerNo},
         {unsaved},
         {},
         true,
         EarlierLogs::Discarded,
         false,
         0},
        {"the same model with another serial, kept",
         DeviceACorvo,
         "AV160542",
         false,
         {AnswerCancel},
         {unsaved},
         {"The a-Corvo AV160542 was not connected: this window keeps the data of the a-Corvo " + SerialA +
          ".  Save or close them first, or connect the a-Corvo in a new window."},
         false,
         EarlierLogs::KeptOpen,
         true,
         0},
        {"the same model with another serial, saved before",
         DeviceACorvo,
         "AV160542",
         true,
         {},
         {},
         {},
         true,
         EarlierLogs::SavedBefore,
         false,
         0},
        {"another model, the window's calibration refuses it",
         DeviceCCorvo,
         "CV1505042",
         false,
         {},
         {},
         {"The current calibration file type (a-Corvo) does not match the detected instrument (c-Corvo).  "
          "Load an appropriate calibration file, or select the 'Load Calibration from Instrument' option."},
         false,
         EarlierLogs::KeptOpen,
         true,
         0,
         false},
        {"the same sensor again",
         DeviceACorvo,
         "AV150542",
         false,
         {},
         {},
         {},
         true,
         EarlierLogs::AppendedTo,
         true,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user.ClearRecords();
        slot = OpenWindow();
        const QString savedAs = temp.filePath(QStringLiteral("a%1").arg(&c - cases));

        // The a-Corvo records, stops and is disconnected.
        QByteArray rawA;
        QByteArray datA;
        int pointsA = 0;
        {
            SensorWindowConnection connection;
            SimulatedSensor& sensor = connection.Make(DeviceACorvo);
            sensor.SetSerial(SerialA);
            sensor.SetDataInterval(20ms);
            ASSERT_TRUE(connection.Connect(slot, &Form(slot))) << user.messages().join('\n').toStdString();
            ASSERT_NO_FATAL_FAILURE(WaitUntilQuiet());
            ASSERT_NO_FATAL_FAILURE(Record(sensor, 5));
            if (c.saveBefore) {
                user.QueueFilesToSave({savedAs});
                Choose(slot, "SaveAsItem");
                ASSERT_FALSE(Window(slot).Record.UnsavedData);
            }
            ASSERT_NO_FATAL_FAILURE(Disconnect());
            rawA = ReadBytes(Files().RawTempFile);
            datA = ReadBytes(Files().DatTempFile);
            pointsA = Points();
            ASSERT_EQ(HeaderValue(rawA, "DeviceType"), "a-Corvo");
            ASSERT_EQ(HeaderValue(rawA, "Serial"), SerialA);
            ASSERT_EQ(DatLines(datA), pointsA);
        }
        const QString rawTemp = Files().RawTempFile;
        const QString datTemp = Files().DatTempFile;

        // The next sensor connects in the same window.
        SensorWindowConnection connection;
        SimulatedSensor& sensor = connection.Make(c.type);
        sensor.SetSerial(QString::fromLatin1(c.serial));
        sensor.SetDataInterval(20ms);
        for (const int answer : c.answers)
            user.QueueAnswers({answer});
        if (c.earlier == EarlierLogs::SavedAtTheQuestion)
            user.QueueFilesToSave({savedAs});
        const bool connected = bool(connection.Connect(slot, &Form(slot), c.readOut));
        ASSERT_NO_FATAL_FAILURE(WaitUntilQuiet());

        EXPECT_EQ(connected, c.connected);
        EXPECT_EQ(user.questionTexts(), c.asked);
        EXPECT_EQ(user.messages(), c.told);
        if (c.earlier == EarlierLogs::SavedAtTheQuestion) {
            ASSERT_EQ(user.saveRequests().size(), 1u);
            EXPECT_EQ(user.saveRequests()[0].proposedName, SerialA) << "the save names the a-Corvo's data";
        }
        const bool savedAsA =
            c.earlier == EarlierLogs::SavedAtTheQuestion || c.earlier == EarlierLogs::SavedBefore;
        EXPECT_EQ(ReadBytes(savedAs + ".raw"), savedAsA ? rawA : "<missing>");
        EXPECT_EQ(ReadBytes(savedAs + ".dat"), savedAsA ? datA : "<missing>");
        const bool open = c.earlier == EarlierLogs::KeptOpen || c.earlier == EarlierLogs::AppendedTo;
        EXPECT_EQ(Files().RawFileNum != 0, open);
        EXPECT_EQ(Files().DatFileNum != 0, open);
        if (c.earlier == EarlierLogs::Discarded) {
            EXPECT_FALSE(QFile::exists(rawTemp));
            EXPECT_FALSE(QFile::exists(datTemp));
        } else if (c.earlier != EarlierLogs::AppendedTo) {
            EXPECT_EQ(ReadBytes(rawTemp), rawA) << "nothing of the new sensor reached the a-Corvo's raw log";
            EXPECT_EQ(ReadBytes(datTemp), datA);
        }
        EXPECT_EQ(Points(), c.chartKept ? pointsA + c.probeSamples : 0);
        // Unconnected, the window is still the a-Corvo's.
        EXPECT_EQ(Window(slot).Record.Instrument.DeviceType, c.connected ? c.type : DeviceACorvo);
        EXPECT_EQ(Window(slot).Record.Instrument.Serial,
                  c.connected ? QString::fromLatin1(c.serial) : SerialA);
        // Logs that stay open still hold the a-Corvo's unsaved lines, and
        // closing them must ask.
        EXPECT_EQ(Window(slot).Record.UnsavedData,
                  c.earlier == EarlierLogs::KeptOpen || c.earlier == EarlierLogs::AppendedTo);
        if (!connected) {
            EndCase(connection);
            continue;
        }
        if (&c == &cases[0]) {
            ASSERT_NO_FATAL_FAILURE(Picture("MainForm_sensor_changed"));
        }

        // The new sensor records: logs of its own, or the same sensor's
        // logs going on; the chart holds what the logs hold.
        ASSERT_NO_FATAL_FAILURE(Record(sensor, 3));
        if (&c == &cases[0]) {
            ASSERT_NO_FATAL_FAILURE(Picture("MainForm_sensor_changed_recorded"));
        }
        const QByteArray raw = ReadBytes(Files().RawTempFile);
        const QByteArray dat = ReadBytes(Files().DatTempFile);
        EXPECT_EQ(raw.count("[Header]"), 1);
        EXPECT_EQ(HeaderValue(raw, "DeviceType"), DeviceTypeName(c.type));
        EXPECT_EQ(HeaderValue(raw, "Serial"), QString::fromLatin1(c.serial));
        EXPECT_EQ(HeaderValue(dat, "DeviceType"), DeviceTypeName(c.type));
        EXPECT_EQ(DatLines(dat), Points());
        if (c.earlier == EarlierLogs::AppendedTo) {
            EXPECT_TRUE(raw.startsWith(rawA));
            EXPECT_TRUE(dat.startsWith(datA));
            EXPECT_EQ(Points(), pointsA + c.probeSamples + sensor.DataLinesSent());
        } else {
            EXPECT_EQ(Points(), sensor.DataLinesSent());
        }
        EndCase(connection);
    }
}

// The new sensor's cable comes loose while the user reads the question about
// the earlier sensor's unsaved data. The loss names the device that was on
// the port (the new sensor), and once the question is answered the attempt
// ends there: nothing more is asked of the gone port, and nothing is handed
// over to a sensor that is gone, whatever the answer. The window keeps the
// earlier sensor's logs open as they were (saved under the chosen name when
// the user said Save), its chart, legend and panels, and the user is told
// that the new sensor was not connected, with nothing about connecting a
// sensor that is gone.
TEST_F(SensorChangeWindowTest, APortLostDuringTheQuestionAboutTheEarlierDataKeepsThemWhateverTheAnswer)
{
    struct Case {
        const char* what;
        int answer;  // to "Save the data before proceeding?"
        bool saveAs; // Yes: the Save As dialog names "n4-" + the case's number (else it is cancelled)
        bool unsaved;
        QString title;
    };
    const Case cases[] = {
        {"Yes, saved", AnswerYes, true, false, "n4-0 (raw, dat) - Keldavine"},
        {"Yes, the Save As cancelled", AnswerYes, false, true, "untitled - Keldavine"},
        {"No", AnswerNo, false, true, "untitled - Keldavine"},
        {"Cancel", AnswerCancel, false, true, "untitled - Keldavine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(WindowWithUnsavedNerio4Data());
        ASSERT_EQ(slot, 0) << "the window's logs are \"untitled\"";
        const QString rawTemp = Files().RawTempFile;
        const QString datTemp = Files().DatTempFile;
        const QByteArray rawBefore = ReadBytes(rawTemp);
        const QByteArray datBefore = ReadBytes(datTemp);
        ASSERT_GT(DatLines(datBefore), 0);
        const QStringList nerioPanels = Panels(slot);
        const int pointsBefore = Points();
        QStringList legendBefore;
        const ChannelLegend& legend = *Window(slot).Plot.Legend;
        for (int row = 0; row < LegendChannelCount; ++row)
            legendBefore << legend.ChannelText(row) + u'=' + legend.DataBoxText(row);

        SensorWindowConnection connection;
        SimulatedSensor& lumivane = connection.Make(DeviceLumivane6);
        lumivane.SetSerial(QStringLiteral("LV120345"));
        bool lostMeanwhile = false;
        user.OnQuestion([&](const QString&) {
            lumivane.HangUp();
            lostMeanwhile = PollUntil([&] { return Window(slot).Record.State == StateConnectionLost; }, 10s);
        });
        user.QueueAnswers({c.answer});
        const QString savedAs = temp.filePath(QStringLiteral("n4-%1").arg(&c - cases));
        if (c.saveAs)
            user.QueueFilesToSave({savedAs});
        EXPECT_FALSE(connection.Connect(slot, &Form(slot)));
        user.OnQuestion({});
        QApplication::processEvents();

        EXPECT_TRUE(lostMeanwhile);
        EXPECT_EQ(user.questionTexts(),
                  QStringList{"The graph contains unsaved data from Nerio-4 N40108.  Save the data before "
                              "proceeding?"});
        EXPECT_EQ(user.saveRequests().size(), c.answer == AnswerYes ? 1u : 0u);
        // What the attempt says comes as it returns; the window's tick tells
        // the loss, once.
        const QString told =
            "The Lumivane-6 LV120345 was not connected: this window keeps the data of the Nerio-4 N40108.\n"
            "The window \"untitled\" lost its connection to the Lumivane-6 LV120345 on Com 1 (" +
            lumivane.DevicePath() +
            "): the device is gone (a cable or adapter may have come loose).  Connect again once the sensor "
            "is back.";
        EXPECT_EQ(user.messages().join(u'\n').toStdString(), told.toStdString());
        // The logs: open, as they were, saved only when asked.
        EXPECT_NE(Files().RawFileNum, 0);
        EXPECT_NE(Files().DatFileNum, 0);
        EXPECT_EQ(ReadBytes(rawTemp), rawBefore);
        EXPECT_EQ(ReadBytes(datTemp), datBefore);
        EXPECT_EQ(ReadBytes(savedAs + ".raw"), c.saveAs ? rawBefore : "<missing>");
        EXPECT_EQ(ReadBytes(savedAs + ".dat"), c.saveAs ? datBefore : "<missing>");
        const InstrumentRecord& record = Window(slot).Record;
        EXPECT_EQ(record.UnsavedData, c.unsaved);
        EXPECT_EQ(Form(slot).windowTitle(), c.title);
        // The window as the Nerio-4 left it: its chart, legend and panels.
        EXPECT_EQ(Points(), pointsBefore);
        QStringList legendAfter;
        for (int row = 0; row < LegendChannelCount; ++row)
            legendAfter << legend.ChannelText(row) + u'=' + legend.DataBoxText(row);
        EXPECT_EQ(legendAfter, legendBefore);
        EXPECT_TRUE(PanelsShow(nerioPanels)) << Panels(slot).join(" | ").toStdString();
        // Unconnected, with the loss shown, the window is the Nerio-4's.
        EXPECT_FALSE(Window(slot).OnPort.SensorOnPort());
        EXPECT_FALSE(Window(slot).Link().PortOpen());
        EXPECT_EQ(record.State, StateConnectionLost);
        EXPECT_EQ(record.ConnectState, ConnectIdle);
        EXPECT_EQ(record.Instrument.DeviceType, DeviceNerio4);
        EXPECT_EQ(record.Instrument.Serial, "N40108");
        EndCase(connection);
        user.ClearRecords();
    }
}

// The user searches from a window whose logs hold a Nerio-4's unsaved data,
// and the search finds a Lumivane-2 that was left sampling. Its lines reach
// the terminal, but the window's panels are its own sensor's: the user
// who keeps the Nerio-4's data finds them as they were; the user who lets
// them go finds what a new window of the Lumivane-2 shows before its first
// line.
TEST_F(SensorChangeWindowTest, ASearchThatFindsAnotherSensorLeavesThePanelsToTheWindowsSensor)
{
    const QStringList newWindowPanels{"Elapsed Time", "0 m", "---", "0 C", "Start Time"};
    struct Case {
        const char* what;
        int answer; // to "Save the data before proceeding?"
        bool kept;
        QStringList told;
    };
    const Case cases[] = {
        {"the earlier data kept",
         AnswerCancel,
         true,
         {"The Lumivane-2 L21044 was not connected: this window keeps the data of the Nerio-4 N40108.  Save "
          "or close them first, or connect the Lumivane-2 in a new window."}},
        {"the earlier data let go", AnswerNo, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(WindowWithUnsavedNerio4Data());
        const QStringList nerioPanels = Panels(slot);
        ASSERT_NE(nerioPanels, newWindowPanels);

        SensorWindowConnection connection;
        SimulatedSensor& lumivane = connection.Make(DeviceLumivane2);
        lumivane.SetSerial(QStringLiteral("L21044"));
        lumivane.SetDataInterval(20ms);
        lumivane.SetSampling(true);
        user.QueueAnswers({c.answer});
        ASSERT_TRUE(connection.Search(slot, &Form(slot)));
        QApplication::processEvents();

        EXPECT_EQ(user.questionTexts(),
                  QStringList{"The graph contains unsaved data from Nerio-4 N40108.  Save the data before "
                              "proceeding?"});
        EXPECT_EQ(user.messages(), c.told) << user.messages().join('\n').toStdString();
        EXPECT_EQ(Window(slot).OnPort.IsOwnSensor(), !c.kept);
        EXPECT_GT(lumivane.DataLinesSent(), 0) << "it sampled while the search probed it";
        EXPECT_TRUE(PanelsShow(c.kept ? nerioPanels : newWindowPanels))
            << Panels(slot).join(" | ").toStdString();
        EndCase(connection);
        user.ClearRecords();
    }
}

// What the window shows of its sensor besides its data, when the next sensor
// has connected: in the window after a Disconnect, or in a window opened from
// it (New Window). Another sensor finds what a new window of its own shows:
// no spectrum window for a sensor without spectral data and an empty one
// (then its own channels) for another Lumivane, no elapsed time, depth,
// voltage, temperature or start time of the earlier sensor, and the Y axes
// of the graph defaults instead of the earlier model's range. The same
// sensor connecting again finds all of that as it left it.
TEST_F(SensorChangeWindowTest, TheNextSensorFindsTheWindowAsANewWindowWouldShowIt)
{
    // The Y axes of a new window: below anything the first sensors plot.
    SaveSetting("GraphDefaults", "DataMax", "0.02");
    SaveSetting("GraphDefaults", "DataMax2", "0.3");
    const QStringList newWindowPanels{"Elapsed Time", "0 m", "---", "0 C", "Start Time"};
    enum class Spectrum { None, Closed, Emptied, Kept };
    struct Case {
        const char* what;
        DeviceType first;
        const char* firstSerial;
        bool newWindow = false; // the next sensor connects in a window opened from the first one's
        DeviceType next;
        const char* nextSerial;
        Spectrum spectrum;             // the first sensor's spectrum window, opened while it recorded
        std::vector<float> channels{}; // the spectrum's wavelengths once the next sensor records
        bool fresh; // the panels and Y axes are a new window's, else as the first left them
    };
    const Case cases[] = {
        {.what = "a Nerio-4 after a Lumivane-4",
         .first = DeviceLumivane4,
         .firstSerial = "L4030117",
         .next = DeviceNerio4,
         .nextSerial = "N40108",
         .spectrum = Spectrum::Closed,
         .fresh = true},
        {.what = "a Lumivane-2 after a Lumivane-6",
         .first = DeviceLumivane6,
         .firstSerial = "L6040117",
         .next = DeviceLumivane2,
         .nextSerial = "L2030117",
         .spectrum = Spectrum::Emptied,
         .channels = {470, 700},
         .fresh = true},
        {.what = "the same Lumivane-4 again",
         .first = DeviceLumivane4,
         .firstSerial = "L4030117",
         .next = DeviceLumivane4,
         .nextSerial = "L4030117",
         .spectrum = Spectrum::Kept,
         .fresh = false},
        {.what = "a Lumivane-6 in a window opened from a Nerio-4's",
         .first = DeviceNerio4,
         .firstSerial = "N40108",
         .newWindow = true,
         .next = DeviceLumivane6,
         .nextSerial = "L6040117",
         .spectrum = Spectrum::None,
         .fresh = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user.ClearRecords();
        slot = OpenWindow();

        // The first sensor records with "Live Update" ticked in its spectrum
        // window, stops and is disconnected (or its window left as it is).
        QPointer<SpectrumGraphForm> spectrum;
        QStringList panelsBefore;
        ChartRange yBefore;
        ChartRange y2Before;
        std::vector<double> sliceBefore;
        {
            SensorWindowConnection connection;
            SimulatedSensor& sensor = connection.Make(c.first);
            sensor.SetSerial(QString::fromLatin1(c.firstSerial));
            sensor.SetDataInterval(20ms);
            ASSERT_TRUE(connection.Connect(slot, &Form(slot))) << user.messages().join('\n').toStdString();
            ASSERT_NO_FATAL_FAILURE(WaitUntilQuiet());
            if (c.spectrum != Spectrum::None) {
                Choose(slot, "Vs_Channel_menu");
                spectrum = qobject_cast<SpectrumGraphForm*>(Window(slot).Companions.Spectrum.data());
                ASSERT_TRUE(spectrum);
                spectrum->findChild<QCheckBox*>(QStringLiteral("LiveUpdateCheck"))->click();
            }
            ASSERT_NO_FATAL_FAILURE(Record(sensor, 5));
            if (spectrum) {
                ASSERT_EQ(spectrum->Chart().Group(1).NumPoints(1), SpectrumChannelCount(c.first));
                sliceBefore = Slice(*spectrum);
            }
            if (c.newWindow) {
                ClosePort(Window(slot));
            } else {
                ASSERT_NO_FATAL_FAILURE(Disconnect());
            }
            panelsBefore = Panels(slot);
            yBefore = Range(slot, ChartAxisId::Y);
            y2Before = Range(slot, ChartAxisId::Y2);
            ASSERT_NE(panelsBefore, newWindowPanels);
            ASSERT_NE(yBefore, (ChartRange{0, 0.02})) << "the first sensor's values moved the Y axis";
        }
        int shown = slot;
        if (c.newWindow) {
            Choose(slot, "NewWindow_Menu");
            shown = slot == 0 ? 1 : 0;
            ASSERT_TRUE(WindowInUse(shown));
            ASSERT_EQ(Range(shown, ChartAxisId::Y), yBefore) << "the new window takes the first one's axes";
        }

        // The next sensor connects; another sensor's logs are discarded.
        SensorWindowConnection connection;
        SimulatedSensor& sensor = connection.Make(c.next);
        sensor.SetSerial(QString::fromLatin1(c.nextSerial));
        sensor.SetDataInterval(20ms);
        const bool takesOver = !c.newWindow && QString::fromLatin1(c.nextSerial) != c.firstSerial;
        if (takesOver)
            user.QueueAnswers({AnswerNo});
        ASSERT_TRUE(connection.Connect(shown, &Form(shown))) << user.messages().join('\n').toStdString();
        const int previous = slot;
        slot = shown;
        ASSERT_NO_FATAL_FAILURE(WaitUntilQuiet());
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(user.questionTexts().size(), takesOver ? 1u : 0u) << "the question about the earlier logs";
        EXPECT_EQ(Panels(shown), c.fresh ? newWindowPanels : panelsBefore);
        EXPECT_EQ(TerminalOf(Window(shown))->findChild<QLabel*>(QStringLiteral("StatusPanel_2"))->text(),
                  c.fresh ? newWindowPanels[0] : panelsBefore[0]);
        EXPECT_EQ(Range(shown, ChartAxisId::Y), (c.fresh ? ChartRange{0, 0.02} : yBefore));
        EXPECT_EQ(Range(shown, ChartAxisId::Y2), (c.fresh ? ChartRange{0, 0.3} : y2Before));
        EXPECT_EQ(spectrum.isNull(), c.spectrum == Spectrum::Closed || c.spectrum == Spectrum::None);
        if (c.spectrum == Spectrum::Closed) {
            Choose(shown, "Vs_Channel_menu");
            EXPECT_EQ(user.messages(), QStringList{"No spectral data available to display."});
        }
        if (c.spectrum == Spectrum::Kept && spectrum) {
            EXPECT_EQ(Slice(*spectrum), sliceBefore);
        }
        if (&c == &cases[0]) {
            ASSERT_NO_FATAL_FAILURE(Picture("MainForm_sensor_changed_panels"));
        }
        if (c.spectrum == Spectrum::Emptied && spectrum) {
            EXPECT_EQ(spectrum->Chart().Group(1).NumPoints(1), 0) << "no channel of the earlier sensor";
            EXPECT_EQ(spectrum->windowTitle(), Window(shown).SlotInfo.Caption);
            EXPECT_EQ(spectrum->windowTitle(), QString::fromLatin1(c.nextSerial) + " - Keldavine");
            ASSERT_TRUE(QTest::qWaitForWindowExposed(spectrum));
            EXPECT_EQ(LayoutFaults(spectrum).join(u'\n').toStdString(), "");
            EXPECT_FALSE(SaveFormPicture(spectrum, "SpectrumGraphForm_sensor_changed").isEmpty());

            // It follows the next sensor's data, on that sensor's channels.
            ASSERT_NO_FATAL_FAILURE(Record(sensor, 3));
            const ChartGroup& group = spectrum->Chart().Group(1);
            std::vector<float> wavelengths;
            for (int p = 1; p <= group.NumPoints(1); ++p)
                wavelengths.push_back(float(group.X(1, p)));
            EXPECT_EQ(wavelengths, c.channels);
            EXPECT_FALSE(SaveFormPicture(spectrum, "SpectrumGraphForm_sensor_changed_recorded").isEmpty());
        }
        delete spectrum.data();
        if (c.newWindow) {
            CloseDataFiles(Window(previous), true);
        }
        EndCase(connection);
    }
}

} // namespace
