// Writing a calibration file into a Fathra/Nerio: the sensor captures the
// typed lines into a file of its own, which replaces its calibration file
// only when every line went out; the calibration is then read back and
// compared with the file.

#include "calibration/CalFileLayouts.h"
#include "calibration/CalFileReader.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "instrument/caltransfer/CalSend.h"
#include "instrument/caltransfer/CalTransfer.h"
#include "instrument/caltransfer/CalTransferWaits.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/CommandSenders.h"
#include "util/UserServices.h"

#include <QElapsedTimer>
#include <QFile>
#include <optional>

namespace {

// Lines beyond these are not counted; such a file is never complete.
constexpr int MaxCountedLines = 501;
constexpr char Etx = 3;

QString FileRefused(const QString& path, const QString& why)
{
    return QStringLiteral("The calibration file ") + path + QStringLiteral(" was not sent: ") + why;
}

// The file's lines as bytes, one character per byte, without line ends;
// without them, messages says why.
std::optional<QStringList> ReadLines(const QString& path, QStringList& messages)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        messages << QStringLiteral("Error opening ") + path + QStringLiteral(": ") + file.errorString() +
                        u'.';
        return std::nullopt;
    }
    QStringList lines;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        lines << QString::fromLatin1(line);
    }
    return lines;
}

// A control character would reach the sensor's command line: an ETX ends
// the capture, and the rest of the file would run as commands.
int LineWithControlCharacter(const QStringList& lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        for (const QChar c : lines[i]) {
            if (c.unicode() < 32 || c.unicode() == 127)
                return i + 1;
        }
    }
    return 0;
}

// The file must be a calibration of the connected sensor; when it is not,
// messages says why.
bool CheckFile(const QString& path, const QStringList& lines, const InstrumentIdentity& sensor,
               QStringList& messages)
{
    QString serial;
    OperationResult opened;
    const DeviceType type = GetCalFileDeviceType(path, serial, opened);
    if (!opened.message.isEmpty())
        messages << opened.message;
    if (type != sensor.DeviceType) {
        messages << FileRefused(path, QStringLiteral("it is not a calibration of the connected ") +
                                          DeviceTypeName(sensor.DeviceType) + u'.');
        return false;
    }
    if (!SerialNumbersMatch(serial, sensor.Serial)) {
        messages << FileRefused(path, QStringLiteral("it is the calibration of serial number ") + serial +
                                          QStringLiteral(", not of the connected instrument (") +
                                          sensor.Serial + QStringLiteral(")."));
        return false;
    }
    if (const int line = LineWithControlCharacter(lines)) {
        messages << FileRefused(path, QStringLiteral("line %1 holds a control character, which the "
                                                     "instrument would take as a command.")
                                          .arg(line));
        return false;
    }
    return true;
}

// A calibration text read the way a read-out reads the sensor's dump.
void ReadCalibrationText(CalibrationDataClass& cal, DeviceType type, const QStringList& lines)
{
    cal.Clear();
    cal.DeviceType = type;
    QString heading;
    for (const QString& line : lines)
        cal.ParseLineIntoCalClass(line, heading);
    cal.CheckAndUpdateAll();
}

class PlurexSend {
public:
    PlurexSend(WindowContext& window, const CalSendOptions& options)
        : m_window(window), m_record(window.Record), m_options(options)
    {
    }

    CalSendResult Run(const QStringList& lines)
    {
        const int counted = std::min<int>(lines.size(), MaxCountedLines);
        ShowProgress(QStringLiteral("Sending Calibration File"), QString(), counted, Stop());
        const bool complete = SendLines(lines, counted);
        if (!complete || !ReplaceCalibrationFile()) {
            HideProgress();
            return CalSendResult::Of(CalSendOutcome::Failed, CalSendInterrupted);
        }
        return ReadBack(lines);
    }

private:
    const CancellationToken& Stop() const { return m_options.stop; }

    bool Queue(const QString& text)
    {
        QueueToInstrument(m_window, text);
        return WaitForOutput(m_window, Stop());
    }

    // Whether every counted line went out and the file held no more.
    bool SendLines(const QStringList& lines, int counted)
    {
        bool complete = Queue(QStringLiteral("capture tmp.tmp\r"));
        for (int n = 0; complete && n <= counted; ++n) {
            if (Stop().IsCancelled() || n == lines.size())
                break;
            complete = Queue(lines[n] + u'\r');
            SetProgress(n);
        }
        complete = complete && !Stop().IsCancelled() && lines.size() <= counted;
        // The capture ends whatever happened, so the sensor listens to
        // commands again; a Stop must not cut this short.
        QueueToInstrument(m_window, QString(QChar(Etx)));
        complete = WaitForOutput(m_window, CancellationToken()) && complete;
        return complete;
    }

    // The sensor's calibration file is deleted and the captured one takes its
    // name; once the deletion is on its way the rename follows, Stop or not.
    bool ReplaceCalibrationFile()
    {
        ShowProgress(QStringLiteral("Saving file"), QString(), 10, Stop());
        SetProgress(0);
        QElapsedTimer clock;
        clock.start();
        if (IdleFor(1000, Stop()) == WaitResult::Aborted)
            return false;
        QueueToInstrument(m_window, QStringLiteral("\\ del cal.cal\r"));
        PassUntil(clock, 5);
        QueueToInstrument(m_window, QStringLiteral("\\ ren tmp.tmp cal.cal\r"));
        PassUntil(clock, 10);
        WaitForOutput(m_window, CancellationToken());
        return true;
    }

    static void PassUntil(const QElapsedTimer& clock, int seconds)
    {
        while (clock.elapsed() < seconds * 1000) {
            IdleFor(static_cast<int>(std::min<qint64>(1000, seconds * 1000 - clock.elapsed())));
            SetProgress(static_cast<int>(clock.elapsed() / 1000));
        }
    }

    // The window keeps the calibration it had; the sensor's is read into it
    // only for the comparison.
    CalSendResult ReadBack(const QStringList& lines)
    {
        CalibrationDataClass& windowCal = EnsureCalibration(m_record);
        const CalibrationDataClass before = windowCal;
        const bool loadedBefore = m_record.CalLoaded;
        SetProgress(10, QStringLiteral("Comparing Calibration"));
        // The read-out's waits end when the window's connection is idle (the
        // connect dialog's Stop), which it is once a connection completed:
        // the read-back is a connection step of its own while it runs.
        const ConnectStateCode connectState = m_record.ConnectState;
        m_record.ConnectState = ConnectBusy;
        const bool readBack = UploadCalFromPlurex(m_window, Stop());
        m_record.ConnectState = connectState;
        const CalibrationDataClass sensorCal = windowCal;
        windowCal = before;
        m_record.CalLoaded = loadedBefore;
        HideProgress();

        CalibrationDataClass fileCal;
        ReadCalibrationText(fileCal, m_record.Instrument.DeviceType, lines);
        if (!readBack) {
            return CalSendResult::Of(
                CalSendOutcome::Failed,
                QStringLiteral("The instrument did not send its calibration back, so the transfer "
                               "could not be checked.  You may need to send it again."));
        }
        if (CalFileLines(sensorCal) != CalFileLines(fileCal)) {
            return CalSendResult::Of(
                CalSendOutcome::Failed,
                QStringLiteral("The calibration read back from the instrument differs from the file "
                               "that was sent.  You should send it again."));
        }
        return CalSendResult::Of(CalSendOutcome::Stored);
    }

    WindowContext& m_window;
    InstrumentRecord& m_record;
    const CalSendOptions& m_options;
};

} // namespace

void PrepareSendToPlurex(WindowContext& window)
{
    SendInstrumentCommand(QStringLiteral("STOP"), window);
}

CalSendResult SendCalFileToPlurex(WindowContext& window, const CalSendOptions& options)
{
    const QString& path = options.calibrationFile;
    CalSendResult refused;
    if (path.isEmpty())
        return refused;
    const std::optional<QStringList> lines = ReadLines(path, refused.messages);
    if (!lines || !CheckFile(path, *lines, window.Record.Instrument, refused.messages))
        return refused;
    return PlurexSend(window, options).Run(*lines);
}
