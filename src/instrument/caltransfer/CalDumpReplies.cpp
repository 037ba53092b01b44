#include "instrument/caltransfer/CalDumpReplies.h"

#include "calibration/BinaryCalImage.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/ReplyDispatcher.h"

namespace {

constexpr int MakeIniMinLines = 54;
constexpr int LinesAfterLastChannel = 17; // "[Channel8]" and the 16 lines of its section

void ReadCalibrationText(InstrumentRecord& record)
{
    CalibrationDataClass& cal = EnsureCalibration(record);
    QString heading;
    const int count = StoredReplyCount(record);
    for (int i = 0; i < count; ++i)
        cal.ParseLineIntoCalClass(record.ReplyLines[i], heading);
    record.PendingCommand.clear();
}

bool MakeIniComplete(const InstrumentRecord& record)
{
    const int count = StoredReplyCount(record);
    for (int i = 0; i < count; ++i) {
        const QString& line = record.ReplyLines[i];
        if (line.contains(QLatin1String("[End]")) && count >= MakeIniMinLines)
            return true;
        if (line.contains(QLatin1String("[Channel8]")) && count >= i + LinesAfterLastChannel)
            return true;
    }
    return false;
}

bool HasEndLine(const InstrumentRecord& record)
{
    const int count = StoredReplyCount(record);
    for (int i = 0; i < count; ++i) {
        if (record.ReplyLines[i].contains(QLatin1String("[End]")))
            return true;
    }
    return false;
}

bool SensorEchoedDumpCommand(const InstrumentRecord& record)
{
    const int count = StoredReplyCount(record);
    for (int i = 0; i < count; ++i) {
        if (record.ReplyLines[i].toUpper() == QLatin1String("DUMPCFG"))
            return true;
    }
    return false;
}

// Phase 1 holds while the window's receiver runs for a pending "DUMPCFG". A
// phase the window no longer holds (the read-out gave up and sent another
// command) would keep its next dump from starting.
bool HoldsImageDump(const InstrumentRecord& record)
{
    return record.XModemActive &&
           record.PendingCommand.compare(QLatin1String("DUMPCFG"), Qt::CaseInsensitive) == 0;
}

void StartReceiving(WindowContext& window)
{
    window.Record.XModem.State = XmStart;
    window.Record.XModemActive = true;
    window.ReadOut.DumpPhase = 1;
}

// The received block becomes the window's calibration, of the model the
// sensor identified itself as (an x-Corvo's image names none). It is read
// where it arrived, in memory: a connection needs no temporary folder to read
// the sensor's calibration, and the copy the window keeps of it is told apart
// when it cannot be written. A block too short for an image leaves
// CalDumpDone false: the read-out then fails instead of keeping an empty
// calibration. Why a block could not be loaded is for the user, at once: the
// read-out itself only sees that it did not arrive when its time runs out.
void LoadReceivedImage(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    const QByteArray image = record.XModem.Block.toLatin1();
    const bool loaded = ReadBinaryCalImage(image, EnsureCalibration(record), record.Instrument.DeviceType);
    if (!loaded)
        window.ReadOut.ImageLoad = OperationResult::Failed(
            QStringLiteral("The calibration image the instrument sent holds ") +
            QString::number(image.size()) + QStringLiteral(" bytes instead of ") +
            QString::number(CorvoImageSize) + QStringLiteral(".  Calibration data not valid."));
    record.CalDumpDone = loaded;
    record.XModem.BlockReady = false;
    window.ReadOut.DumpPhase = 2;
    record.XModemActive = false;
}

} // namespace

void ParseMakeIniReply(InstrumentRecord& record)
{
    if (MakeIniComplete(record))
        record.CalDumpDone = true;
    if (record.CalDumpDone)
        ReadCalibrationText(record);
}

void ParsePlurexCalReply(InstrumentRecord& record)
{
    if (HasEndLine(record))
        record.CalLoaded = true;
    if (record.CalLoaded)
        ReadCalibrationText(record);
}

void StepImageDump(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    int16_t& phase = window.ReadOut.DumpPhase;
    if (phase == 1 && !HoldsImageDump(record))
        phase = 0;
    switch (phase) {
    case 0:
        if (record.XModem.State == XmIdle && SensorEchoedDumpCommand(record))
            StartReceiving(window);
        break;
    case 1:
        if (record.XModem.State != XmIdle)
            break; // the block is still arriving
        if (record.XModem.BlockReady)
            LoadReceivedImage(window);
        else
            AbandonCalibrationDump(window); // the receiver gave up
        break;
    case 2:
        phase = 3;
        break;
    default:
        record.PendingCommand.clear();
        phase = 0;
        break;
    }
}
