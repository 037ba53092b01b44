#include "datafiles/RawConverter.h"

#include "calibration/CalibrationDataClass.h"
#include "datafiles/ConversionOutput.h"
#include "datafiles/CutLineFilter.h"
#include "datafiles/DatFileHeader.h"
#include "datafiles/DatFileWriter.h"
#include "datafiles/DataFileProbes.h"
#include "datafiles/DecimalFileWriter.h"
#include "datafiles/RawFileReader.h"
#include "datafiles/UserHeader.h"
#include "optics/ProcessingParams.h"
#include "processing/CalibratedSample.h"
#include "processing/CalibrationConstants.h"
#include "processing/LineDecoder.h"
#include "processing/SampleCalibration.h"
#include "util/InstUtils.h"
#include "util/SameFile.h"
#include "util/UserServices.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QThread>

namespace {

constexpr int LinesPerYield = 300;

ConversionResult Failure(int16_t error, const QString& message, const QString& cause = QString())
{
    ConversionResult result;
    result.error = error;
    result.message = message;
    result.cause = cause.isEmpty() ? message : cause;
    return result;
}

// Windows live on the thread of the application object; without one the
// program has no windows and this is its only thread.
bool OnUserInterfaceThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

// One conversion's files: the raw file read line by line and the output
// collected in blocks, committed under its final name only when complete.
class Conversion {
public:
    Conversion(const QString& rawPath, const QString& outPath, const ConversionProgressSink& progress,
               bool yieldToEvents)
        : m_rawPath(rawPath), m_outPath(outPath), m_raw(rawPath), m_out(outPath), m_reader(m_raw),
          m_progress(progress), m_onUserInterfaceThread(OnUserInterfaceThread()),
          m_yieldToEvents(yieldToEvents && m_onUserInterfaceThread && QCoreApplication::instance())
    {
    }

    // The error and its message, or a result without error once both files are open.
    ConversionResult Open(const QString& otherInput)
    {
        if (!m_raw.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            return Failure(m_raw.exists() ? ErrorPathAccess : ErrorFileNotFound,
                           QStringLiteral("Error opening ") + m_rawPath + QStringLiteral(": ") +
                               m_raw.errorString());
        }
        if (IsSameFile(m_outPath, m_rawPath) || IsSameFile(m_outPath, otherInput)) {
            const QString cause = QStringLiteral("it is an input of the conversion and is left unchanged");
            return Failure(ErrorPathAccess, NotWrittenText(m_outPath, NotDone::Written, cause), cause);
        }
        if (!m_out.Open())
            return OutputFailure(ErrorPathAccess);
        m_rawSize = m_raw.size();
        Report(0);
        return {};
    }

    QByteArray& Output() { return m_out.Text(); }

    // The next raw line, past the user's own header lines; every 300 lines
    // also moves the progress bar and lets pending events run. None once a
    // write has failed: the output cannot be kept anyway.
    bool NextLine(QString& line)
    {
        while (!m_out.Failed() && NextFileLine(line)) {
            if (!m_userHeader.Skip(line))
                return true;
        }
        return false;
    }

    qint64 LineNumber() const { return m_lineCount; }
    // The raw file's last line had no line end and was left out.
    bool LeftOutLastLine() const { return m_cutLine.LeftOutLastLine(); }

    // Commits the output, or tells why it cannot be; an output not to be
    // kept is discarded, never committed.
    ConversionResult Finish(bool keep = true)
    {
        if (m_reader.HasError()) {
            m_out.Discard();
            return Failure(ErrorDeviceIO, QStringLiteral("Error reading ") + m_rawPath +
                                              QStringLiteral(": ") + m_reader.ErrorString());
        }
        if (!keep)
            m_out.Discard();
        else if (!m_out.Commit())
            return OutputFailure(m_out.Failure().NotAFile().isEmpty() ? ErrorDeviceIO : ErrorPathAccess);
        Report(ConversionProgressMaximum);
        return {};
    }

private:
    // Why the output was not written, in the words of every file written at
    // a name the user chose.
    ConversionResult OutputFailure(int16_t error) const
    {
        const UserFileWriter& failure = m_out.Failure();
        ConversionResult result =
            Failure(error, failure.FailureText(m_outPath, NotDone::Written), failure.Cause());
        result.notAFile = failure.NotAFile();
        return result;
    }

    bool NextFileLine(QString& line)
    {
        if (++m_lineCount % LinesPerYield == 0) {
            Report(int(double(m_reader.Position()) * ConversionProgressMaximum / double(m_rawSize + 128)));
            if (m_yieldToEvents)
                QCoreApplication::processEvents();
        }
        m_out.WriteFullBlock();
        return m_reader.ReadLine(line) && m_cutLine.Passes(line, m_reader.LineEnded());
    }

    void Report(int value)
    {
        if (m_progress)
            m_progress(value);
        else if (m_onUserInterfaceThread)
            SetProgress(value);
    }

    QString m_rawPath;
    QString m_outPath;
    QFile m_raw;
    ConversionOutput m_out;
    RawFileReader m_reader;
    CutLineFilter m_cutLine;
    UserHeaderSection m_userHeader;
    ConversionProgressSink m_progress;
    const bool m_onUserInterfaceThread;
    const bool m_yieldToEvents;
    qint64 m_rawSize = 0;
    qint64 m_lineCount = 0;
};

// Whether a conversion that ended keeps its output: a stopped one asks.
bool KeepsOutput(bool stopped, const KeepStoppedOutput& keepStopped)
{
    return !stopped || !keepStopped || keepStopped();
}

// What a finished conversion says about its stop.
void TellStop(ConversionResult& result, bool stopped, bool kept)
{
    result.stopped = stopped;
    result.partial = stopped && kept;
}

// A raw file of a model the calibration does not fit, told with both files.
ConversionResult CheckRawFileFits(const QString& rawPath, const CalibrationDataClass& calibration)
{
    QString fileType;
    QString serial;
    const DeviceType rawType = ProbeFileType(rawPath, fileType, serial);
    if (DeviceTypesMatch(rawType, calibration.DeviceType))
        return {};
    const QString calFile = calibration.SourceFile();
    return Failure(ErrorCalibrationMismatch,
                   QStringLiteral("The raw file ") + rawPath + QStringLiteral(" holds ") +
                       DeviceTypeName(rawType) + QStringLiteral(" data, but the calibration") +
                       (calFile.isEmpty() ? QString() : QStringLiteral(" file ") + calFile) +
                       QStringLiteral(" is for the ") + DeviceTypeName(calibration.DeviceType) + u'.');
}

} // namespace

ConversionResult ConvertRawToDat(const QString& rawPath, const QString& datPath,
                                 const CalibrationDataClass& calibration, const CancellationToken& stop,
                                 bool yieldToEvents, const ConversionProgressSink& progress,
                                 WithoutDataLines withoutDataLines, const KeepStoppedOutput& keepStopped)
{
    if (ConversionResult failure = CheckRawFileFits(rawPath, calibration); failure.error != ConversionOk)
        return failure;
    Conversion conversion(rawPath, datPath, progress, yieldToEvents);
    if (ConversionResult failure = conversion.Open(calibration.SourceFile()); failure.error != ConversionOk)
        return failure;
    const DeviceType deviceType = calibration.DeviceType;
    const LineSource source = LineSourceOfFile(rawPath);
    const bool includeBeta = BbPrefsInUse().IncludeBetaInDatFiles;
    const CalibrationConstants constants(calibration, SigmaParamsInUse(), BbPrefsInUse());
    conversion.Output() += DatHeaderText(calibration, rawPath, QDateTime::currentDateTime());

    QString line;
    CalibratedSample sample;
    qint64 samples = 0;
    qint64 failedLines = 0;
    qint64 firstFailedLine = 0;
    bool stopped = false;
    while (conversion.NextLine(line)) {
        try {
            RawSample raw{};
            LineType type = LineNotData;
            if (DecodeDataLine(line, deviceType, raw, type, source) &&
                CalibrateSample(raw, calibration, constants, sample)) {
                AppendDatLine(conversion.Output(), sample, deviceType, includeBeta);
                ++samples;
            }
        } catch (const std::exception&) {
            if (failedLines++ == 0)
                firstFailedLine = conversion.LineNumber();
        }
        if (stop.IsCancelled()) {
            stopped = true;
            break;
        }
    }
    const bool keep = KeepsOutput(stopped, keepStopped) &&
                      (samples > 0 || stopped || withoutDataLines == WithoutDataLines::WriteHeader);
    ConversionResult result = conversion.Finish(keep);
    if (result.error != ConversionOk)
        return result;
    // Lines of an output thrown away after a stop are nobody's concern.
    const bool thrownAway = stopped && !keep;
    result.samplesWritten = thrownAway ? 0 : samples;
    TellStop(result, stopped, keep);
    result.lastLineLeftOut = conversion.LeftOutLastLine();
    if (failedLines > 0 && !thrownAway) {
        result.error = ErrorLineNotConverted;
        result.message = QStringLiteral("%1 line(s) of %2 could not be converted, the first at line %3.")
                             .arg(failedLines)
                             .arg(rawPath)
                             .arg(firstFailedLine);
    }
    return result;
}

ConversionResult ConvertRawToDecimal(const QString& rawPath, const QString& decPath,
                                     const CancellationToken& stop, bool yieldToEvents, bool housekeeping,
                                     const ConversionProgressSink& progress,
                                     const KeepStoppedOutput& keepStopped)
{
    QString fileType;
    QString serial;
    const DeviceType deviceType = ProbeFileType(rawPath, fileType, serial);
    Conversion conversion(rawPath, decPath, progress, yieldToEvents);
    if (ConversionResult failure = conversion.Open(QString()); failure.error != ConversionOk)
        return failure;
    WriteDecimalHeader(conversion.Output(), deviceType, housekeeping);

    QString line;
    DecimalDecoderState state;
    bool stopped = false;
    while (conversion.NextLine(line)) {
        WriteDecimalLine(line, conversion.Output(), deviceType, housekeeping, state);
        if (stop.IsCancelled()) {
            stopped = true;
            break;
        }
    }
    const bool keep = KeepsOutput(stopped, keepStopped);
    ConversionResult result = conversion.Finish(keep);
    if (result.error == ConversionOk) {
        TellStop(result, stopped, keep);
        result.lastLineLeftOut = conversion.LeftOutLastLine();
    }
    return result;
}
