// Writing a calibration into a Corvo: its 128-byte image in one XMODEM-CRC
// block, after the sensor's receiver asked for it with "C". Once the sensor
// saved it, the window calibrates with what the image holds.

#include "calibration/BinaryCalImage.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowContext.h"
#include "instrument/caltransfer/CalSend.h"
#include "instrument/caltransfer/CalTransferWaits.h"
#include "instrument/caltransfer/CorvoLoadAnswers.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/CommandSenders.h"
#include "processing/XModemSender.h"
#include "util/ProgramFolders.h"

#include <QFile>
#include <QTemporaryFile>

namespace {

constexpr int RequestWaitMs = 12000;
constexpr int AnswerWaitMs = 3000;
constexpr int PauseBetweenAttemptsMs = 2000;
constexpr int Attempts = 4;
constexpr int SavedWaitMs = 12000;

const QString ParametersRefused = QStringLiteral(
    "The calibration was not sent to the instrument because of an error in the calibration parameters.");

QString OpenFailure(const QString& name, const QFile& file)
{
    return QStringLiteral("Error opening ") + name + QStringLiteral(": ") + file.errorString() + u'.';
}

// The image as it will go out: written by the image writer into a file of
// this program's own (two running copies never share one), and read back.
// Without it, messages says why.
std::optional<QByteArray> ImageOf(const CalibrationDataClass& cal, QStringList& messages)
{
    QTemporaryFile file(GetTempFolder() + QStringLiteral("xctemp-XXXXXX.bin"));
    if (!file.open()) {
        messages << OpenFailure(file.fileTemplate(), file);
        return std::nullopt;
    }
    file.close();
    const OperationResult saved = SaveBinaryCalFile(cal, file.fileName());
    if (!saved.message.isEmpty())
        messages << saved.message;
    if (!saved) {
        messages << ParametersRefused;
        return std::nullopt;
    }
    QFile written(file.fileName());
    if (!written.open(QIODevice::ReadOnly)) {
        messages << OpenFailure(written.fileName(), written);
        return std::nullopt;
    }
    const QByteArray image = written.read(CorvoImageSize);
    if (image.size() != CorvoImageSize) {
        messages << ParametersRefused;
        return std::nullopt;
    }
    return image;
}

class CorvoSend {
public:
    CorvoSend(WindowContext& window, const CalSendOptions& options)
        : m_window(window), m_record(window.Record), m_options(options)
    {
    }

    CalSendResult Run(const QByteArray& image)
    {
        if (!WaitForOutput(m_window, Stop()) || !SendInstrumentCommand(QStringLiteral("LOADCFG"), m_window) ||
            !WaitForOutput(m_window, Stop()))
            return Abandon(CalSendInterrupted);
        const WaitResult request = WaitForInput(CrcRequested, RequestWaitMs);
        if (request == WaitResult::Aborted)
            return Abandon(CalSendInterrupted);
        if (request == WaitResult::TimedOut) {
            m_record.PendingCommand.clear();
            return CalSendResult::Of(
                CalSendOutcome::Failed,
                QStringLiteral("The calibration could not be loaded because the instrument did not "
                               "respond to the calibration command."));
        }
        const XModemBlock block = MakeXModemBlock(image);
        int attempt = 0;
        while (true) {
            ++attempt;
            const std::optional<bool> accepted = SendBlock(block);
            if (!accepted)
                return Abandon(CalSendInterrupted);
            if (*accepted)
                break;
            if (attempt == Attempts) {
                return Abandon(QStringLiteral("The load failed in ") + QString::number(Attempts) +
                               QStringLiteral(" attempts due to an unknown error."));
            }
            if (IdleFor(PauseBetweenAttemptsMs, Stop()) == WaitResult::Aborted)
                return Abandon(CalSendInterrupted);
        }
        return ConfirmSaved();
    }

private:
    const CancellationToken& Stop() const { return m_options.stop; }
    QString& Received() { return m_record.XModem.Block; }

    WaitResult WaitForInput(bool (*found)(const QString&), int timeoutMs)
    {
        return WaitForTransfer([&] { return found(Received()); }, timeoutMs, Stop());
    }

    // True on ACK, false on any other answer or none, nullopt when the port
    // failed or the transfer was stopped.
    std::optional<bool> SendBlock(const XModemBlock& block)
    {
        Received().clear();
        if (!WriteToInstrument(m_window, QString::fromLatin1(block.header)) ||
            !WriteToInstrument(m_window, QString::fromLatin1(block.data)) ||
            !WriteToInstrument(m_window, QString::fromLatin1(block.crc)))
            return std::nullopt;
        const auto answered = [](const QString& received) {
            return AnswerToBlock(received) != BlockAnswer::None;
        };
        if (WaitForInput(answered, AnswerWaitMs) == WaitResult::Aborted)
            return std::nullopt;
        return AnswerToBlock(Received()) == BlockAnswer::Accepted;
    }

    CalSendResult ConfirmSaved()
    {
        if (!WriteToInstrument(m_window, QString(QChar(XmEot))))
            return Abandon(CalSendInterrupted);
        const auto answered = [](const QString& received) {
            return AnswerToSave(received) != SaveAnswer::None;
        };
        WaitForInput(answered, SavedWaitMs);
        const bool saved = AnswerToSave(Received()) == SaveAnswer::Saved;
        m_record.PendingCommand.clear();
        if (!saved) {
            return CalSendResult::Of(
                CalSendOutcome::LoadedNotStored,
                QStringLiteral("The instrument did not confirm the calibration was saved.  You may "
                               "need to send it again."));
        }
        return {CalSendOutcome::Stored,
                {},
                QStringLiteral("The calibration was successfully loaded and stored.")};
    }

    // Ends the sensor's receive so that it listens to commands again.
    CalSendResult Abandon(const QString& message)
    {
        m_record.PendingCommand.clear();
        WriteToInstrument(m_window, QString(QChar(XmCan)) + u'\r');
        return CalSendResult::Of(CalSendOutcome::Failed, message);
    }

    WindowContext& m_window;
    InstrumentRecord& m_record;
    const CalSendOptions& m_options;
};

// The sensor calibrates with the image it saved, and so does the window from
// now on: the window's calibration becomes the image read back as a read-out
// of the sensor would read it, of the sensor's model, so it holds what the
// sensor holds, to the rounding of the image's fields.
void KeepStoredImage(WindowContext& window, const QByteArray& image, QStringList& messages)
{
    CalibrationDataClass stored;
    ReadBinaryCalImage(image, stored, window.Record.Instrument.DeviceType);
    const OperationResult kept = KeepSensorCalibration(window, stored);
    if (!kept.message.isEmpty())
        messages << kept.message;
}

} // namespace

CalSendResult SendImageToXCorvo(const CalibrationDataClass& cal, WindowContext& window,
                                const CalSendOptions& options)
{
    const DeviceType sensor = window.Record.Instrument.DeviceType;
    if (!IsCorvo(cal.DeviceType) || cal.DeviceType != sensor) {
        return CalSendResult::Of(CalSendOutcome::Failed,
                                 QStringLiteral("The calibration (") + DeviceTypeName(cal.DeviceType) +
                                     QStringLiteral(") does not match the connected instrument (") +
                                     DeviceTypeName(sensor) + QStringLiteral("); it was not sent."));
    }
    CalSendResult refused;
    const std::optional<QByteArray> image = ImageOf(cal, refused.messages);
    if (!image)
        return refused;
    CalSendResult sent = CorvoSend(window, options).Run(*image);
    if (sent.outcome == CalSendOutcome::Stored)
        KeepStoredImage(window, *image, sent.messages);
    return sent;
}
