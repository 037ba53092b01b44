#include "app/CommandLine.h"

#include "app/AppSettings.h"
#include "calibration/CalibrationDataClass.h"
#include "datafiles/CutLineFilter.h"
#include "datafiles/DataFileProbes.h"
#include "datafiles/RawConverter.h"
#include "util/FileKind.h"
#include "util/InstUtils.h"
#include "util/PathUtils.h"
#include "util/ProgramVersion.h"
#include "util/SameFile.h"
#include "util/UserServices.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

// Messages and questions go to standard error whatever is installed, so that
// no box waits for a person; the progress window is the installed one.
class CommandLineUserServices final : public ConsoleUserServices {
public:
    explicit CommandLineUserServices(UserServices& progress) : m_progress(progress) {}

    void ShowProgress(const QString& caption, const QString& message, int maximum,
                      const CancellationToken& stop) override
    {
        m_progress.ShowProgress(caption, message, maximum, stop);
    }
    void SetProgress(int value, const QString& message) override { m_progress.SetProgress(value, message); }
    void HideProgress() override { m_progress.HideProgress(); }

private:
    UserServices& m_progress;
};

// Installs the command-line services for the lifetime of the object.
class ScopedCommandLineServices {
public:
    ScopedCommandLineServices() : m_services(CurrentUserServices())
    {
        m_previous = InstallUserServices(&m_services);
    }
    ~ScopedCommandLineServices() { InstallUserServices(m_previous); }
    ScopedCommandLineServices(const ScopedCommandLineServices&) = delete;
    ScopedCommandLineServices& operator=(const ScopedCommandLineServices&) = delete;

private:
    CommandLineUserServices m_services;
    UserServices* m_previous = nullptr;
};

int Fail(const QString& message, int status = CommandLineFailed)
{
    ShowErrorMessage(message);
    return status;
}

// Refuses a name that is a folder, a device or pipe, a loop of links, or
// nothing at all; what is "raw file" or "calibration file".
int CheckNamesAFile(const QString& path, const QString& what)
{
    if (FileExists(path))
        return CommandLineSuccess;
    // A loop of links is not there for QFileInfo, but it is no missing file.
    QString kind = NotAFileKind(path);
    if (kind.isEmpty() && QFileInfo::exists(path))
        kind = QStringLiteral("no plain file");
    if (!kind.isEmpty())
        return Fail(path + QStringLiteral(" is ") + kind + QStringLiteral(", not a ") + what + u'.');
    return Fail(what.left(1).toUpper() + what.mid(1) + QStringLiteral(" not found: ") + path);
}

// A file that cannot be opened is told with the reason: an unreadable raw
// file, read as an empty head, would pass for no raw file.
int CheckCanRead(const QString& path, const QString& what)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return CommandLineSuccess;
    return Fail(QStringLiteral("The ") + what + u' ' + path +
                QStringLiteral(" could not be read. Error opening file: ") + file.errorString() + u'.');
}

// Refuses a file named as the raw file that is none: a calibrated file, an
// empty file, the calibration itself, or any file whose head holds neither a
// raw file's header nor a sensor's data line. Converting such a file would
// only write a header.
int CheckIsRawFile(const ConversionRequest& request)
{
    QString fileType;
    InstrumentIdentity identity;
    ReadFileInstrumentInfo(request.RawFile, fileType, identity);
    if (fileType == QLatin1String("dat"))
        return Fail(request.RawFile + QStringLiteral(" is a calibrated data file, not a raw file."));
    QString serial;
    ProbeFileType(request.RawFile, fileType, serial);
    if (fileType == QLatin1String("raw") || fileType == QLatin1String("rmu"))
        return CommandLineSuccess;
    if (QFileInfo(request.RawFile).size() == 0)
        return Fail(request.RawFile + QStringLiteral(" is empty, not a raw file."));
    if (IsSameFile(request.RawFile, request.CalFile))
        return Fail(request.RawFile + QStringLiteral(" is the calibration file, not a raw file."));
    return Fail(request.RawFile + QStringLiteral(" is not a raw file: it starts with neither a raw file's "
                                                 "header nor a sensor's data line."));
}

// The named files as far as they can be told apart before the calibration is
// loaded. Whether the raw file's model fits the calibration is the
// conversion's own check.
int CheckInputFiles(const ConversionRequest& request)
{
    const QString raw = QStringLiteral("raw file");
    const QString calibration = QStringLiteral("calibration file");
    if (const int status = CheckNamesAFile(request.RawFile, raw))
        return status;
    if (const int status = CheckNamesAFile(request.CalFile, calibration))
        return status;
    if (const int status = CheckCanRead(request.RawFile, raw))
        return status;
    if (const int status = CheckCanRead(request.CalFile, calibration))
        return status;
    return CheckIsRawFile(request);
}

int Convert(const ConversionRequest& request, const CalibrationDataClass& calibration)
{
    const QString output = CommandLineOutputFile(request.RawFile);
    const CancellationToken stop;
    ShowProgress(QStringLiteral("Keldavine Processing"),
                 request.RawFile + QStringLiteral("; ") + request.CalFile, ConversionProgressMaximum, stop);
    // A raw file without data lines leaves no file: a calibrated file of its
    // header alone holds nothing a user or a script could use, and must not
    // replace an earlier conversion of the same name.
    const ConversionResult result =
        ConvertRawToDat(request.RawFile, output, calibration, stop, true, {}, WithoutDataLines::WriteNothing);
    HideProgress();
    if (!result.message.isEmpty())
        ShowErrorMessage(result.message);
    if (result.lastLineLeftOut)
        ShowErrorMessage(LastLineLeftOutText(request.RawFile));
    if (result.error != ConversionOk)
        return CommandLineFailed;
    if (result.stopped) {
        return Fail(QStringLiteral("The conversion was stopped; ") + output +
                    QStringLiteral(" holds the lines converted so far."));
    }
    if (result.samplesWritten == 0) {
        return Fail(QStringLiteral("No data lines were found in ") + request.RawFile + QStringLiteral("; ") +
                    output + QStringLiteral(" was not written."));
    }
    return CommandLineSuccess;
}

// The command line begins with "-" and names no files: an option this
// program does not know ("--help" and "--version" are taken before).
bool IsUnknownOption(const QString& commandLine, const ConversionRequest& request)
{
    return !request.HasSeparator && commandLine.trimmed().startsWith(u'-');
}

int RunConversion(const QString& commandLine)
{
    const ConversionRequest request = SplitCommandLine(commandLine);
    if (IsUnknownOption(commandLine, request)) {
        ShowErrorMessage(QStringLiteral("Unknown option ") + commandLine.trimmed().section(u' ', 0, 0) +
                         QStringLiteral("; keldavine --help tells how the program is called."));
        return Fail(UsageText(), CommandLineUsageError);
    }
    if (!request.HasSeparator || request.RawFile.isEmpty() || request.CalFile.isEmpty())
        return Fail(UsageText(), CommandLineUsageError);
    if (const int status = CheckInputFiles(request))
        return status;

    // The notices are told and the conversion goes on with the values as loaded.
    const AppSettingsLoad settings = LoadAppSettings();
    ShowResultMessage(settings.firstRun);
    ShowResultMessage(settings.sigmaFiles);
    const auto calibration = std::make_shared<CalibrationDataClass>();
    const OperationResult loaded = calibration->SetSourceFile(request.CalFile);
    if (!loaded) {
        // The reader's reason names the file; in one line.
        const QString reason = loaded.message.simplified();
        return Fail(reason.isEmpty() ? QStringLiteral("The calibration file ") + request.CalFile +
                                           QStringLiteral(" could not be read.")
                                     : reason);
    }
    ShowResultMessage(loaded);
    return Convert(request, *calibration);
}

} // namespace

QString UsageText()
{
    return QStringLiteral("The command line must name a raw file and a calibration file separated by \";\", "
                          "for example: keldavine 'cast1.raw;unit.cal'");
}

QString HelpText()
{
    return QStringLiteral(
        "Usage:\n"
        "  keldavine                          opens the main window\n"
        "  keldavine 'cast1.raw;unit.cal'     converts the raw file cast1.raw with the calibration\n"
        "                                     file unit.cal into cast1.dat in the current folder,\n"
        "                                     without opening a window\n"
        "  keldavine --help                   prints this text (also -h)\n"
        "  keldavine --version                prints the program's version\n"
        "\n"
        "Exit status of a conversion:\n"
        "  0  the calibrated file was written\n"
        "  1  it failed or converted nothing: a file missing or unreadable, a file that is no\n"
        "     raw file or holds no data line, a calibration file cut short or incomplete, a\n"
        "     calibration that does not fit the raw file, an output name taken by a folder,\n"
        "     a device, a named pipe, a socket or a loop of links, a file that cannot be\n"
        "     written (told in one line on standard error)\n"
        "  2  the command line does not name both files, or names an unknown option\n"
        "\n"
        "Environment:\n"
        "  KELDAVINE_PORTS  the serial device of each port number, for example\n"
        "                   1=/dev/ttyUSB0,3=/dev/pts/7 (by default the serial devices found,\n"
        "                   in a stable order)\n");
}

QString VersionText()
{
    return QStringLiteral("Keldavine ") + QString::fromLatin1(ProgramVersionText);
}

bool IsHelpRequest(const QString& commandLine)
{
    return commandLine == QLatin1String("--help") || commandLine == QLatin1String("-h");
}

bool IsVersionRequest(const QString& commandLine)
{
    return commandLine == QLatin1String("--version");
}

QString CommandLineText(const QStringList& arguments)
{
    return arguments.mid(1).join(u' ');
}

ConversionRequest SplitCommandLine(const QString& commandLine)
{
    ConversionRequest request;
    const qsizetype separator = commandLine.indexOf(u';');
    request.HasSeparator = separator >= 0;
    if (!request.HasSeparator) {
        request.RawFile = commandLine.trimmed();
        return request;
    }
    request.RawFile = commandLine.left(separator).trimmed();
    request.CalFile = commandLine.mid(separator + 1).trimmed();
    return request;
}

QString CommandLineOutputFile(const QString& rawFile)
{
    return GetBaseName(rawFile) + QStringLiteral(".dat");
}

int RunCommandLineConversion(const QString& commandLine)
{
    ScopedCommandLineServices services;
    try {
        return RunConversion(commandLine);
    } catch (const std::exception& error) {
        HideProgress();
        return Fail(QStringLiteral("The conversion failed: ") + QString::fromLocal8Bit(error.what()));
    }
}
