// A window's raw and calibrated logs hold the same lines however the logs
// open and whenever, as the user opens them against a Lumivane-6 on a
// pseudo-terminal that streams while the connection probes it (or stays
// quiet): every row of the calibrated log is what the program's own
// conversion of the raw log makes of its lines, row for row, and what the
// sensor sent before the logs opened (while it was probed, or before Start)
// reaches neither log, only the chart.

#include "ProgramWindowsFixture.h"
#include "SensorOnPortOne.h"

#include "calibration/CalibrationDataClass.h"
#include "datafiles/RawConverter.h"
#include "filecommands/LogFiles.h"
#include "instdialogs/forms/ConnectForm.h"
#include "instrument/WindowCalibration.h"
#include "instrument/link/SerialPorts.h"
#include "instrument/link/WindowLogs.h"
#include "processing/LineDecoder.h"
#include "support/ModalDriver.h"
#include "support/SimulatedSensor.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>

using namespace std::chrono_literals;

namespace {

bool IsDataLine(const QByteArray& line)
{
    RawSample sample{};
    return DecodeDataLine(QString::fromLatin1(line), DeviceLumivane6, sample);
}

// The data lines of a raw log, after its header.
QStringList RawDataLines(const QByteArray& body)
{
    QStringList lines;
    for (QByteArray line : body.split('\r')) {
        if (line.startsWith('\n'))
            line.remove(0, 1);
        if (IsDataLine(line))
            lines << QString::fromLatin1(line);
    }
    return lines;
}

// The rows of a calibrated log, after "[Data]".
QByteArray DatRows(const QByteArray& dat)
{
    const qsizetype data = dat.indexOf("[Data]\r\n");
    return data < 0 ? QByteArray("<no data section>") : dat.mid(data + 8);
}

// Where the first data line the sensor sent after position at begins.
qsizetype FirstDataLineAfter(const QByteArray& sent, qsizetype at)
{
    for (at = sent.indexOf("\r\n", at) + 2; at > 1 && at < sent.size();) {
        const qsizetype end = sent.indexOf("\r\n", at);
        if (end < 0)
            return -1;
        if (IsDataLine(sent.mid(at, end - at)))
            return at;
        at = end + 2;
    }
    return -1;
}

// What the sensor sent from its first data line after its last answer before
// the final "Stopped" on: its lines since a START, which has no answer, and
// that "Stopped".
QByteArray SentSinceStart(const QByteArray& sent)
{
    const qsizetype stopped = sent.lastIndexOf("Stopped\r\n");
    qsizetype from = 0;
    for (qsizetype at = 0; at < stopped;) {
        const qsizetype end = sent.indexOf("\r\n", at) + 2;
        if (!IsDataLine(sent.mid(at, end - 2 - at)))
            from = end;
        at = end;
    }
    return sent.mid(from);
}

class LogsOpeningTest : public ProgramWindowsFixture {
protected:
    void TearDown() override
    {
        EndCase();
        ProgramWindowsFixture::TearDown();
    }

    // A new window, and the Lumivane-6 serving on port 1, streaming or quiet.
    void WindowAndSensor(bool streaming)
    {
        sensor = std::make_unique<SimulatedSensor>(DeviceLumivane6);
        sensor->SetSerial(QStringLiteral("LV1042"));
        sensor->SetDataInterval(40ms);
        sensor->SetSampling(streaming);
        ASSERT_TRUE(port.Serve(*sensor));
        slot = OpenWindow();
        port.RecordReminders(Form(slot));
    }

    void EndCase()
    {
        if (slot >= 0) {
            ClosePort(Window(slot));
            CloseDataFiles(Window(slot), true);
        }
        slot = -1;
        port.Release();
        DiscardMainWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        user.ClearRecords();
    }

    // The connect dialog the command at hand opens: its Connect, the model
    // named instead of identified when named is set.
    static ModalStep ConnectInTheDialog(bool named = false)
    {
        return OnNextModal([named](QDialog* dialog) {
            auto* form = qobject_cast<ConnectForm*>(dialog);
            ASSERT_TRUE(form);
            if (named) {
                form->findChild<QCheckBox*>(QStringLiteral("NoQueryCheck"))->setChecked(true);
                form->findChild<QComboBox*>(QStringLiteral("Instrument_Box"))->setCurrentText("Lumivane-6");
            }
            form->ConnectClicked();
            if (form->isVisible())
                form->reject();
        });
    }

    // The menu item, or the button, as the user chooses it, and the
    // connect dialog it opens answered with Connect.
    void ConnectWith(const char* item, bool named = false)
    {
        const ModalStep connect = ConnectInTheDialog(named);
        if (QByteArray(item).endsWith("_Button")) {
            ASSERT_NO_FATAL_FAILURE(Click(item));
        } else {
            Choose(slot, item);
        }
        ASSERT_TRUE(connect.Done()) << item;
        ASSERT_TRUE(Window(slot).OnPort.IsOwnSensor()) << user.messages().join(u'\n').toStdString();
    }

    void Click(const char* name)
    {
        auto* button = qobject_cast<QAbstractButton*>(Form(slot).Control(QString::fromLatin1(name)));
        ASSERT_TRUE(button && button->isEnabled()) << name;
        button->click();
        QApplication::processEvents();
    }

    // Until the sensor sent that many more data lines.
    void WaitForSensorLines(int lines)
    {
        const int from = sensor->DataLinesSent();
        ASSERT_TRUE(PollUntil(
            [&] {
                QApplication::processEvents();
                return sensor->DataLinesSent() >= from + lines;
            },
            20s));
    }

    // The sensor samples (started by Start or still streaming) some more
    // lines; Stop, and once it is quiet every line it sent is read.
    void RecordAndStop(int lines)
    {
        ASSERT_NO_FATAL_FAILURE(WaitForSensorLines(lines));
        ASSERT_NO_FATAL_FAILURE(Click("Stop_Button"));
        ASSERT_TRUE(PollUntil([&] { return !sensor->IsSampling(); }, 10s));
        const WindowContext& window = Window(slot);
        ASSERT_TRUE(PollUntil(
            [&] {
                QApplication::processEvents();
                return !window.Record.InputBusy && window.Queue.size() == 0;
            },
            10s));
    }

    // The window holds the unsaved logs of another Lumivane-6.
    void LogsOfAnotherSensor()
    {
        WindowContext& window = Window(slot);
        ASSERT_TRUE(LoadCalFileForWindow(CalPath("lumivane6.cal"), window, true).ok);
        window.Record.Instrument.DeviceType = DeviceLumivane6;
        window.Record.Instrument.Serial = QStringLiteral("LV0999");
        ASSERT_EQ(OpenDataFiles(window, QStringLiteral("raw"), true), 1);
        ASSERT_TRUE(WriteToRawLog(window, QStringLiteral("*earlier sensor\r\n")).ok);
        window.Record.UnsavedData = true;
    }

    int Points() const { return Window(slot).Plot.PointIndex - 1; }
    const LogFileSet& Files() const { return Window(slot).Record.Files; }

    SensorOnPortOne port;
    std::unique_ptr<SimulatedSensor> sensor;
    int slot = -1;
};

// The ways the logs open, each with the sensor streaming during the probe
// and quiet: what the raw log then holds of what the sensor sent, and what
// the chart holds besides the calibrated log's rows. In every row the
// calibrated log is the conversion of the raw log, row for row.
enum class Way {
    StartWithoutConnection, // Start in a window without a connection: the connect dialog, Connect
    NewFileThenConnect,     // File > New File: the connect dialog, Connect; then Start
    ConnectThenStart,       // Ctrl+X: the connect dialog, Connect; then Start
    HandOverSaved,          // the window holds another sensor's unsaved logs; Ctrl+X, Yes; then Start
    HandOverDiscarded,      // the same, No
    ModelNamedThenStart,    // Ctrl+X: the model named, the port opened without identifying; then Start
    OwnSensorReconnects,    // connected and logging; Ctrl+X (This Window), Connect; then Start again
    CalibrationRunLog,      // Ctrl+X, Connect; a raw log opened as a calibration run opens it; then Start
};
// What the raw log holds after its header, of what the sensor sent.
enum class Raw {
    SinceStart,            // exactly what it sent from Start on (after it answered the connection)
    EndSinceLogsOpened,    // the end of it, from a line it sent after the port opened
    SinceFirstStartButGap, // from the first Start on, but a stretch before it said who it is again
};
struct Case {
    const char* what;
    Way way;
    bool streaming; // the sensor samples while the connection probes it (or the port opens)
    Raw raw;
    // The chart holds the calibrated log's rows, and may hold lines the
    // sensor sent before the logs opened.
    bool chartMayHoldMore;
    bool dat = true; // a calibrated log is written
};
const Case Cases[] = {
    {"Start without a connection, streaming", Way::StartWithoutConnection, true, Raw::SinceStart, true},
    {"New File then Connect, streaming", Way::NewFileThenConnect, true, Raw::SinceStart, true},
    {"Start without a connection, quiet", Way::StartWithoutConnection, false, Raw::SinceStart, false},
    {"New File then Connect, quiet", Way::NewFileThenConnect, false, Raw::SinceStart, false},
    {"Connect then Start, streaming", Way::ConnectThenStart, true, Raw::SinceStart, true},
    {"Connect then Start, quiet", Way::ConnectThenStart, false, Raw::SinceStart, false},
    {"a hand-over saving the earlier logs, streaming", Way::HandOverSaved, true, Raw::SinceStart, true},
    {"a hand-over saving the earlier logs, quiet", Way::HandOverSaved, false, Raw::SinceStart, false},
    {"a hand-over discarding the earlier logs, streaming", Way::HandOverDiscarded, true, Raw::SinceStart,
     true},
    {"a hand-over discarding the earlier logs, quiet", Way::HandOverDiscarded, false, Raw::SinceStart, false},
    {"the model named then Start, streaming", Way::ModelNamedThenStart, true, Raw::EndSinceLogsOpened, true},
    // Nothing came before Start.
    {"the model named then Start, quiet", Way::ModelNamedThenStart, false, Raw::SinceStart, false},
    {"the own sensor reconnecting, streaming", Way::OwnSensorReconnects, true, Raw::SinceFirstStartButGap,
     true},
    {"the own sensor reconnecting, quiet", Way::OwnSensorReconnects, false, Raw::SinceFirstStartButGap,
     false},
    // A calibration run keeps a raw log only; Start opens no other.
    {"a calibration run's log, streaming", Way::CalibrationRunLog, true, Raw::SinceStart, true, false},
    {"a calibration run's log, quiet", Way::CalibrationRunLog, false, Raw::SinceStart, false, false},
};

[[maybe_unused]] void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.what;
}

class LogsOpeningWays : public LogsOpeningTest, public ::testing::WithParamInterface<Case> {};

TEST_P(LogsOpeningWays, TheCalibratedLogIsTheConversionOfTheRawLog)
{
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(WindowAndSensor(c.streaming));
    WindowContext& window = Window(slot);
    qsizetype sentAtStart = 0; // what the sensor had sent when Start was pressed
    const QString earlier = temp.filePath(QStringLiteral("earlier"));

    switch (c.way) {
    case Way::StartWithoutConnection:
        ASSERT_NO_FATAL_FAILURE(ConnectWith("Start_Button"));
        break;
    case Way::NewFileThenConnect:
        ASSERT_NO_FATAL_FAILURE(ConnectWith("New_File_Menu"));
        ASSERT_TRUE(LogsOpen(Files()));
        ASSERT_NO_FATAL_FAILURE(Click("Start_Button"));
        break;
    case Way::ConnectThenStart:
    case Way::HandOverSaved:
    case Way::HandOverDiscarded:
        if (c.way != Way::ConnectThenStart) {
            ASSERT_NO_FATAL_FAILURE(LogsOfAnotherSensor());
            user.QueueAnswers({c.way == Way::HandOverSaved ? AnswerYes : AnswerNo});
            user.QueueFilesToSave({earlier});
        }
        ASSERT_NO_FATAL_FAILURE(ConnectWith("Connect_menu"));
        ASSERT_NO_FATAL_FAILURE(Click("Start_Button"));
        break;
    case Way::ModelNamedThenStart:
        ASSERT_TRUE(LoadCalFileForWindow(CalPath("lumivane6.cal"), window, true).ok);
        ASSERT_NO_FATAL_FAILURE(ConnectWith("Connect_menu", true));
        if (c.streaming) {
            // The chart shows the streaming sensor's lines meanwhile.
            ASSERT_TRUE(PollUntil(
                [&] {
                    QApplication::processEvents();
                    return Points() >= 3;
                },
                20s));
        }
        sentAtStart = sensor->Sent().size();
        ASSERT_NO_FATAL_FAILURE(Click("Start_Button"));
        break;
    case Way::CalibrationRunLog:
        ASSERT_NO_FATAL_FAILURE(ConnectWith("Connect_menu"));
        ASSERT_EQ(OpenDataFiles(window, QStringLiteral("raw"), false), 1);
        ASSERT_NO_FATAL_FAILURE(Click("Start_Button"));
        break;
    case Way::OwnSensorReconnects:
        ASSERT_NO_FATAL_FAILURE(ConnectWith("Connect_menu"));
        ASSERT_NO_FATAL_FAILURE(Click("Start_Button"));
        // Logging, the sensor connects again in its window, still
        // streaming or stopped first.
        if (c.streaming) {
            ASSERT_NO_FATAL_FAILURE(WaitForSensorLines(5));
        } else {
            ASSERT_NO_FATAL_FAILURE(RecordAndStop(5));
        }
        user.QueueAnswers({AnswerYes}); // This Window
        ASSERT_NO_FATAL_FAILURE(ConnectWith("Connect_menu"));
        ASSERT_NO_FATAL_FAILURE(Click("Start_Button"));
        break;
    }
    ASSERT_TRUE(LogsOpen(Files())) << user.messages().join(u'\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(RecordAndStop(5));
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join(u'\n').toStdString();

    const QByteArray sent = sensor->Sent();
    const QByteArray raw = ReadBytes(Files().RawTempFile);
    const QByteArray body = raw.mid(raw.indexOf("[EndHeader]\r\n") + 13);
    switch (c.raw) {
    case Raw::SinceStart:
        EXPECT_EQ(body.toStdString(), SentSinceStart(sent).toStdString());
        break;
    case Raw::EndSinceLogsOpened:
        EXPECT_TRUE(sent.endsWith(body)) << body.toStdString();
        EXPECT_TRUE(IsDataLine(body.left(body.indexOf("\r\n")))) << "its first line is whole";
        EXPECT_TRUE(body.endsWith(sent.mid(sentAtStart)));
        break;
    case Raw::SinceFirstStartButGap: {
        // From its first data line after the first connection stopped it
        // ("Stopped") and read its calibration out, for as long as the
        // window took what came as it came ...
        const qsizetype from = sent.indexOf(body.left(body.indexOf("\r\n") + 2));
        EXPECT_EQ(from, FirstDataLineAfter(sent, sent.indexOf("Stopped\r\n")));
        ASSERT_GE(from, 0);
        qsizetype taken = 0;
        while (taken < body.size() && from + taken < sent.size() && body[taken] == sent[from + taken])
            ++taken;
        // ... then, the port opened again by the attempt, from before
        // the sensor said who it is again to the end. A quiet sensor
        // sent nothing meanwhile: the raw log has no gap. A streaming one
        // leaves out what it sent while the port was closed, which on a
        // quick machine may fall between two of its lines.
        const QByteArray rest = body.mid(taken);
        EXPECT_TRUE(sent.endsWith(rest));
        const QByteArray gap = sent.mid(from + taken, sent.size() - rest.size() - from - taken);
        EXPECT_FALSE(gap.contains("Identification:"));
        if (!c.streaming) {
            EXPECT_TRUE(gap.isEmpty()) << gap.toStdString();
        }
        EXPECT_EQ(body.count("Identification:"), 1);
        break;
    }
    }
    const QStringList rawLines = RawDataLines(body);
    EXPECT_GE(rawLines.size(), 5);

    // The program's own conversion of the raw log gives the calibrated
    // log, row for row.
    const QString converted = temp.filePath(QStringLiteral("converted.dat"));
    const ConversionResult conversion = ConvertRawToDat(
        Files().RawTempFile, converted, EnsureCalibration(window.Record), CancellationToken(), false);
    EXPECT_EQ(conversion.error, ConversionOk) << conversion.message.toStdString();
    EXPECT_EQ(conversion.samplesWritten, rawLines.size());
    EXPECT_EQ(Files().DatFileNum != 0, c.dat);
    if (c.dat) {
        const QByteArray rows = DatRows(ReadBytes(Files().DatTempFile));
        EXPECT_EQ(rows.count("\r\n"), rawLines.size());
        EXPECT_EQ(rows.toStdString(), DatRows(ReadBytes(converted)).toStdString());
    }
    if (c.chartMayHoldMore) {
        EXPECT_GE(Points(), rawLines.size());
    } else {
        EXPECT_EQ(Points(), rawLines.size());
    }
    if (c.way == Way::HandOverSaved) {
        EXPECT_TRUE(ReadBytes(earlier + ".raw").endsWith("*earlier sensor\r\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LogsOpeningWays, ::testing::ValuesIn(Cases), [](const auto& info) {
    QString name = QString::fromLatin1(info.param.what);
    name.replace(QStringLiteral(", "), QStringLiteral("_")).replace(u' ', u'_').remove(u'-').remove(u'\'');
    return name.toStdString();
});

} // namespace
