/*
 * Gives a fuzzing process a closed environment and the helpers its harnesses share. libFuzzer
 * calls LLVMFuzzerInitialize first, which points the settings, cache, home and temporary folders
 * at one sandbox folder, creates the Qt application and silences dialogs and log messages. After
 * that, harnesses turn input bytes into text or sandbox files, install fake serial links and load
 * calibration fixtures. Objects handed to the program by pointer are static, so they outlive the
 * call that installs them.
 */
#include "FuzzSupport.h"
#include "FuzzFixtures.h"

#include "util/UserServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

// Nothing reaches a person: a fuzzed input may raise thousands of messages a
// second, and a question box would stop the run.
class SilentUserServices final : public UserServices {
public:
    void ShowErrorMessage(const QString&) override {}
    int AskYesNoCancel(const QString&, const QString&, const QString&, const QString&, int defaultAnswer,
                       bool, QObject*) override
    {
        // The answer is stored as well as returned, so code that reads DialogAnswer afterwards
        // sees the same default.
        DialogAnswer = defaultAnswer;
        return defaultAnswer;
    }
    void ShowProgress(const QString&, const QString&, int, const CancellationToken&) override {}
    void SetProgress(int, const QString&) override {}
    void HideProgress() override {}
    bool ShellOpen(const QString&, QObject*) override { return true; }
};

void IgnoreQtMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

QString SandboxParent()
{
    // On Linux this folder is held in memory, which spares the disk when every input writes a
    // file.
    const QString memory = QStringLiteral("/dev/shm");
    return QFileInfo(memory).isDir() && QFileInfo(memory).isWritable() ? memory : QDir::tempPath();
}

QTemporaryDir& Sandbox()
{
    // Created on the first call and the same folder from then on. Qt replaces the XXXXXX with
    // random letters, so processes running side by side do not share files.
    static QTemporaryDir sandbox(SandboxParent() + QStringLiteral("/keldavine-fuzz-XXXXXX"));
    return sandbox;
}

} // namespace

QString Latin1Text(const uint8_t* data, size_t size)
{
    // Latin-1 maps each byte to one character of the same value, 0xE9 to U+00E9, and the explicit
    // size keeps zero bytes, so no part of the input is lost.
    return QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

QString FuzzSandbox()
{
    return Sandbox().path();
}

QString WriteFuzzFile(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = FuzzSandbox() + u'/' + name;
    QFile file(path);
    // Truncating matters because names are reused: a shorter input must not keep the tail of a
    // longer one. The path is returned even if the open fails.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}

void PrepareFuzzEnvironment()
{
    static bool prepared = false;
    // Qt allows one application object per process, so a second call must stop here.
    if (prepared)
        return;
    prepared = true;
    // This creates the sandbox before TMPDIR changes below, so its parent folder is still chosen
    // from the original environment.
    const QByteArray sandbox = QFile::encodeName(FuzzSandbox());
    // The user's settings, temporary, cache and home folders are the sandbox.
    qputenv("XDG_CONFIG_HOME", sandbox);
    qputenv("TMPDIR", sandbox);
    qputenv("XDG_CACHE_HOME", sandbox);
    qputenv("HOME", sandbox);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    // Never destroyed: the run ends with exit() from inside libFuzzer.
    static int argc = 1;
    // QCoreApplication keeps using argc and argv after its constructor returns, so they must be
    // static.
    static char name[] = "keldavine-fuzz";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Keldavine"));
    QCoreApplication::setOrganizationName(QStringLiteral("Keldavine"));
    static SilentUserServices silent;
    InstallUserServices(&silent);
    qInstallMessageHandler(IgnoreQtMessages);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PrepareFuzzEnvironment();
    return 0;
}

QString FuzzFixturePath(const QString& relative)
{
    return QStringLiteral(KELDAVINE_TEST_DATA "/") + relative;
}

void InstallFuzzWindowLinks()
{
    static QuietMessageSink sink;
    // The static initializer runs the lambda once, which makes repeated calls harmless.
    static const bool installed = [] {
        InstallSerialLinkFactory([] { return std::make_unique<FuzzSerialLink>(); });
        InstallInstrumentMessageSink(&sink);
        return true;
    }();
    (void)installed;
}

std::vector<std::unique_ptr<CalibrationDataClass>> LoadFixtureCalibrations()
{
    std::vector<std::unique_ptr<CalibrationDataClass>> calibrations;
    // Callers rely on this order to tell the models apart, so it must match the list in the
    // header.
    for (const char* name : {"lumivane6", "lumivane4", "lumivane2", "acorvo", "ccorvo", "xcorvo", "fathra2",
                             "nerio2", "nerio4", "nerio6", "nerio8"}) {
        auto cal = std::make_unique<CalibrationDataClass>();
        const QString path = FuzzFixturePath(QStringLiteral("cal/%1.cal").arg(QLatin1String(name)));
        cal->SetSourceFile(path);
        // A source file that differs from the requested path is taken as a failed load. Aborting
        // keeps a run from going on without one of its models.
        if (cal->SourceFile() != path) {
            std::fprintf(stderr, "cannot load the calibration fixture %s\n", qPrintable(path));
            std::abort();
        }
        calibrations.push_back(std::move(cal));
    }
    return calibrations;
}
