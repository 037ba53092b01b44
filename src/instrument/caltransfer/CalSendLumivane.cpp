// Writing a calibration into a Lumivane: coefficient lines, the global values
// with the calibration time, a read-back compared with what was sent, and on
// the user's word (asked by the caller between the two steps) the store in
// the sensor's non-volatile memory.

#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "instrument/caltransfer/CalSend.h"
#include "instrument/caltransfer/CalTransferWaits.h"
#include "instrument/caltransfer/LumivaneCalLines.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/CommandSenders.h"
#include "util/ConversionUtils.h"
#include "util/DateUtils.h"
#include "util/UserServices.h"

#include <QElapsedTimer>
#include <cmath>

namespace {

const QString NotCompletelyLoaded = QStringLiteral(
    "The calibration was not completely loaded.  You should send it again or reset the instrument "
    "to restore its internal calibration.");
const QString StoreNotConfirmed = QStringLiteral(
    "The instrument did not confirm the calibration was saved.  You may need to send it again.");

constexpr int ReadBackRuns = 5;
constexpr int StoreBarMaximum = 16;
// The sensor stamps the calibration with its clock when the global line
// arrives, a moment after the clock was set to the calibration time.
constexpr qint64 CalTimeToleranceSeconds = 60;
// Read-back differences outside the calibration's part bits: beta2bb, bb2c,
// the third sigma coefficient and the calibration time.
constexpr int32_t OtherCoefficientsDiffer = 0x2000;

// The sensor keeps two-digit years: the read-back's century is the one
// nearest the calibration time.
bool SameCalTime(double sent, double readBack)
{
    const QDateTime a = DayNumberToDateTime(sent);
    QDateTime b = DayNumberToDateTime(readBack);
    const int centuries = static_cast<int>(std::lround((a.date().year() - b.date().year()) / 100.0));
    b = b.addYears(centuries * 100);
    return std::llabs(a.secsTo(b)) <= CalTimeToleranceSeconds;
}

int32_t CompareReadBack(const CalibrationDataClass& sent, const CalibrationDataClass& readBack)
{
    int32_t parts = CalPartMu | CalPartFlMu | CalPartReference | CalPartExpSigma | CalPartPolySigma |
                    CalPartDepth | CalPartGain | CalPartTempCoeff;
    if (sent.HasOffsets())
        parts |= CalPartOffset;
    int32_t differ = sent.Compare(readBack, parts);
    bool others = !SameCalTime(sent.CalTime, readBack.CalTime);
    for (int c = 0; c < NumChannels(sent.DeviceType); ++c) {
        others = others || !SameToSixDigits(sent.beta2bb(c), readBack.beta2bb(c)) ||
                 sent.bb2c(c) != readBack.bb2c(c) || !SameToSixDigits(sent.Sigma(c, 2), readBack.Sigma(c, 2));
    }
    return others ? differ | OtherCoefficientsDiffer : differ;
}

class LumivaneLoad {
public:
    LumivaneLoad(const CalibrationDataClass& cal, WindowContext& window, const CalSendOptions& options)
        : m_sent(cal), m_window(window), m_record(window.Record), m_options(options),
          m_channels(NumChannels(cal.DeviceType))
    {
    }

    CalSendResult Run()
    {
        if (!SendCoefficients() || !ReadBack())
            return Fail(NotCompletelyLoaded);
        // The read-back brings the derived values (the first sigma coefficient
        // among them) up to date; so does the comparison's copy of what was sent.
        CalibrationDataClass expected = m_sent;
        expected.CheckAndUpdateAll();
        const int32_t differ = CompareReadBack(expected, EnsureCalibration(m_record));
        HideProgress();
        if (differ & ~CalPartComment) {
            return CalSendResult::Of(CalSendOutcome::Failed,
                                     QStringLiteral("The calibration did not load properly (error code ") +
                                         QString::number(differ) + QStringLiteral(").") +
                                         QStringLiteral("  Please try again."));
        }
        return CalSendResult::Of(CalSendOutcome::LoadedNotStored);
    }

private:
    const CancellationToken& Stop() const { return m_options.stop; }

    CalSendResult Fail(const QString& message)
    {
        m_record.VerifyingCal = false;
        HideProgress();
        return CalSendResult::Of(CalSendOutcome::Failed, message);
    }

    bool Queue(const QString& line)
    {
        QueueToInstrument(m_window, line);
        return WaitForOutput(m_window, Stop()) && WaitForQuietInput(m_window, Stop());
    }

    bool SendCoefficients()
    {
        ShowProgress(QStringLiteral("Sending Calibration Data"), QString(), 2 * m_channels, Stop());
        if (!Queue(QStringLiteral("\r")))
            return false;
        for (int c = 0; c < m_channels; ++c) {
            SetProgress(2 * c + 1, QStringLiteral("Sending channel") + QString::number(c + 1));
            if (!Queue(ChannelCalLine(m_sent, c)))
                return false;
            SetProgress(2 * c + 2);
            if (m_sent.HasOffsets() && !Queue(OffsetLine(m_sent, c)))
                return false;
        }
        SetProgress(2 * m_channels, QStringLiteral("Sending global information"));
        if (!ReadSensorClock())
            return false;
        // The sensor stamps the global values with its clock: it runs at the
        // calibration time just for that line, and gets its own time back
        // even when the transfer stops there.
        QueueToInstrument(m_window, ClockLine(m_sent.CalTime));
        const bool sent = Queue(GlobalCalLine(m_sent));
        QueueToInstrument(m_window, ClockLine(NowDayNumber() + m_record.ClockOffset));
        return sent;
    }

    bool ReadSensorClock()
    {
        m_record.ClockReceived = false;
        if (!SendInstrumentCommand(QStringLiteral("GETTIME"), m_window))
            return false;
        return WaitForTransfer([this] { return m_record.ClockReceived; }, CalTransferLimits::ClockReplyMs,
                               Stop()) == WaitResult::Condition;
    }

    // The caller decides, while the progress window stays up, whether five
    // more runs follow five failed ones.
    bool ReadBack()
    {
        ShowProgress(QStringLiteral("Comparing Calibration"), QStringLiteral("Retrieving..."), m_channels + 1,
                     Stop());
        SetProgress(1);
        BeginVerifyProgress(m_window, m_channels + 1, 1);
        m_record.VerifyingCal = true;
        bool connected = false;
        while (!connected && !Stop().IsCancelled()) {
            for (int run = 0; run < ReadBackRuns && !connected && !Stop().IsCancelled(); ++run)
                connected = ReconnectForReadBack(m_window, Stop());
            if (!connected && !Stop().IsCancelled() && !TryReadBackAgain())
                break;
        }
        m_record.VerifyingCal = false;
        return connected && !Stop().IsCancelled();
    }

    bool TryReadBackAgain() const { return m_options.tryReadBackAgain && m_options.tryReadBackAgain(); }

    const CalibrationDataClass m_sent; // a copy: the read-back may overwrite the calibration it was called on
    WindowContext& m_window;
    InstrumentRecord& m_record;
    const CalSendOptions& m_options;
    const int m_channels;
};

// The bar moves once a second while the sensor writes its memory.
bool StoreAndConfirm(WindowContext& window, const QString& command, const bool& confirmed,
                     const CancellationToken& stop)
{
    if (!SendInstrumentCommand(command, window))
        return false;
    QElapsedTimer clock;
    clock.start();
    qint64 shownSecond = 0;
    int bar = 0;
    const auto done = [&] {
        if (clock.elapsed() / 1000 != shownSecond) {
            shownSecond = clock.elapsed() / 1000;
            bar = bar >= StoreBarMaximum ? 1 : bar + 1;
            SetProgress(bar);
        }
        return confirmed;
    };
    return WaitForTransfer(done, CalTransferLimits::StoreConfirmMs, stop) == WaitResult::Condition;
}

} // namespace

CalSendResult LoadCalIntoLV(const CalibrationDataClass& cal, WindowContext& window,
                            const CalSendOptions& options)
{
    const DeviceType sensor = window.Record.Instrument.DeviceType;
    if (!IsLumivane(cal.DeviceType) || cal.DeviceType != sensor) {
        return CalSendResult::Of(CalSendOutcome::Failed,
                                 QStringLiteral("The calibration (") + DeviceTypeName(cal.DeviceType) +
                                     QStringLiteral(") does not match the connected instrument (") +
                                     DeviceTypeName(sensor) + QStringLiteral("); it was not sent."));
    }
    const QString problem = LumivaneSendProblem(cal);
    if (!problem.isEmpty())
        return CalSendResult::Of(CalSendOutcome::Failed, problem);
    return LumivaneLoad(cal, window, options).Run();
}

CalSendResult StoreCalInLV(WindowContext& window, const CalSendOptions& options)
{
    InstrumentRecord& record = window.Record;
    const CalSendResult notStored = CalSendResult::Of(CalSendOutcome::LoadedNotStored, StoreNotConfirmed);
    ShowProgress(QStringLiteral("Saving nonvolatile data"), QStringLiteral("Storing channel data"),
                 StoreBarMaximum, options.stop);
    if (!StoreAndConfirm(window, QStringLiteral("storeccl"), record.CCLReceived, options.stop)) {
        HideProgress();
        return notStored;
    }
    SetProgress(0, QStringLiteral("Storing global data"));
    if (!StoreAndConfirm(window, QStringLiteral("storegcf"), record.GCFReceived, options.stop)) {
        HideProgress();
        return notStored;
    }
    HideProgress();
    return CalSendResult::Of(CalSendOutcome::Stored);
}
