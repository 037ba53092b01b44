// keldavine-sensor-sim: a simulated sensor on a pseudo-terminal, to try the
// program without hardware. It prints the device path it serves on the first
// line of its output and runs until interrupted.

#include "support/SimulatedSensor.h"
#include "util/InstUtils.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <ctime>

namespace {

// The options have to be declared before parser.process runs, because process rejects options it
// does not know and ends the program itself for --help. An entry with a value name takes an
// argument; one without is a plain switch that Configure reads with isSet. Model and rate have a
// default, so parser.value gives usable text for them even when the command line leaves them out.
void AddOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Simulated sensor for Keldavine. Serves a pseudo-terminal, prints its path on the\n"
                       "first line, and answers like a sensor of the chosen model until interrupted.\n"
                       "Point Keldavine at it with KELDAVINE_PORTS, e.g. KELDAVINE_PORTS=1=/dev/pts/7."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("model"),
         QStringLiteral(
             "Sensor model: Lumivane-6, Lumivane-4, Lumivane-2, a-Corvo, c-Corvo, x-Corvo, Fathra-2, "
             "Nerio-2, Nerio-4, Nerio-6 or Nerio-8 (default Lumivane-6)."),
         QStringLiteral("name"), QStringLiteral("Lumivane-6")},
        {QStringLiteral("serial"), QStringLiteral("Serial number to report (default depends on the model)."),
         QStringLiteral("text")},
        {QStringLiteral("firmware"), QStringLiteral("Firmware version to report."),
         QStringLiteral("version")},
        {QStringLiteral("config"), QStringLiteral("Configuration string to report."), QStringLiteral("text")},
        {QStringLiteral("rate"), QStringLiteral("Data lines per second while sampling (default 1)."),
         QStringLiteral("lines"), QStringLiteral("1")},
        {QStringLiteral("sampling"), QStringLiteral("Stream data from the start, as after START.")},
        {QStringLiteral("image"), QStringLiteral("128-byte calibration image a Corvo sends on dumpcfg."),
         QStringLiteral("file")},
        {QStringLiteral("calibration"),
         QStringLiteral(
             "Calibration file (.cal) the sensor keeps, in place of the test calibration of its "
             "model; a Lumivane lists it on gcf, ccl and ccf, a Fathra/Nerio sends it on sendcal."),
         QStringLiteral("file")},
        {QStringLiteral("silent"), QStringLiteral("Answer nothing and send nothing.")},
        {QStringLiteral("garbage"), QStringLiteral("Answer and stream noise, as at a wrong baud rate.")},
        {QStringLiteral("wrong-checksums"), QStringLiteral("Send \"*\" records whose checksum is wrong.")},
        {QStringLiteral("hang-up-after"), QStringLiteral("Drop the line after this many seconds."),
         QStringLiteral("seconds")},
        {QStringLiteral("only-baud"),
         QStringLiteral("Understand the program only at this baud rate; at any other rate ignore what "
                        "arrives (with --sampling: a device that streams and never answers)."),
         QStringLiteral("rate")},
    });
}

// Carries the parsed options over to the sensor, before main starts it. The first bad value fills
// error and returns false; settings made up to then stay, but main exits without starting the
// sensor. Serial, firmware, configuration, image, calibration and baud rate are passed on when
// given, and otherwise the sensor keeps what it was built with.
bool Configure(const QCommandLineParser& parser, SimulatedSensor& sim, QString& error)
{
    bool ok = false;
    const double rate = parser.value(QStringLiteral("rate")).toDouble(&ok);
    // The upper limit keeps the interval below from being cut to 0 ms: 1000 lines per second give
    // 1 ms, 1001 would give 0. Zero is refused because the rate is a divisor.
    if (!ok || rate <= 0 || rate > 1000) {
        error = QStringLiteral("--rate needs a number of lines per second above 0 and up to 1000");
        return false;
    }
    // Whole milliseconds make the real rate a little higher than asked for some values: 3 lines
    // per second become 333 ms, and 600 become 1 ms.
    sim.SetDataInterval(std::chrono::milliseconds(static_cast<int>(1000 / rate)));
    if (parser.isSet(QStringLiteral("serial")))
        sim.SetSerial(parser.value(QStringLiteral("serial")));
    if (parser.isSet(QStringLiteral("firmware")))
        sim.SetFirmware(parser.value(QStringLiteral("firmware")));
    if (parser.isSet(QStringLiteral("config")))
        sim.SetConfig(parser.value(QStringLiteral("config")));
    if (parser.isSet(QStringLiteral("image"))) {
        QFile file(parser.value(QStringLiteral("image")));
        // The size is asked for after a successful open, since || stops at the first failure. 128
        // bytes are the data of one XMODEM block.
        if (!file.open(QIODevice::ReadOnly) || file.size() != 128) {
            error = QStringLiteral("--image needs a readable file of exactly 128 bytes");
            return false;
        }
        sim.SetCalibrationImage(file.readAll());
    }
    if (parser.isSet(QStringLiteral("calibration"))) {
        QFile file(parser.value(QStringLiteral("calibration")));
        // Text mode turns CR LF into LF, so the split below leaves no CR at the end of a line.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            error = QStringLiteral("--calibration needs a readable calibration file");
            return false;
        }
        // Latin-1 maps each byte to one character, so no byte sequence can fail to decode. A file
        // that ends in a line break gives an empty last entry.
        const QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n');
        sim.WithConversation([&](SensorConversation& sensor) { sensor.Calibration().SetText(lines); });
    }
    if (parser.isSet(QStringLiteral("only-baud"))) {
        // toInt takes whole numbers alone, so "9600x" and "9600.5" are refused here too.
        const int baud = parser.value(QStringLiteral("only-baud")).toInt(&ok);
        if (!ok || baud <= 0) {
            error = QStringLiteral("--only-baud needs a baud rate");
            return false;
        }
        sim.SetOnlyBaudRate(baud);
    }
    // The switches are passed on whether given or not, as isSet gives false for an absent one.
    sim.SetSampling(parser.isSet(QStringLiteral("sampling")));
    sim.SetSilent(parser.isSet(QStringLiteral("silent")));
    sim.SetGarbage(parser.isSet(QStringLiteral("garbage")));
    sim.SetWrongChecksums(parser.isSet(QStringLiteral("wrong-checksums")));
    return true;
}

// Blocks until SIGINT, SIGTERM or SIGHUP, or until the given seconds passed
// (negative: no limit). Returns true when a signal ended the wait.
bool WaitForSignal(const sigset_t& stopSignals, double seconds)
{
    if (seconds < 0) {
        // sigwait needs the signals to be blocked already, which main sees to. It insists on a
        // place for the signal number, but the three signals are treated alike, so the number is
        // not used.
        int received = 0;
        sigwait(&stopSignals, &received);
        return true;
    }
    // timespec wants whole seconds and the rest in nanoseconds: 2.5 becomes 2 s and 500000000 ns.
    timespec limit{static_cast<time_t>(seconds),
                   static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
    // The result is the signal's number when one arrives and -1 when the time runs out.
    return sigtimedwait(&stopSignals, nullptr, &limit) > 0;
}

} // namespace

// Exits with 2 for an option value refused here, 1 when the sensor cannot start, and 0 after a
// signal or a dropped line.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("keldavine-sensor-sim"));
    QCommandLineParser parser;
    AddOptions(parser);
    parser.process(app);

    const DeviceType model = DeviceTypeFromName(parser.value(QStringLiteral("model")));
    // The test relies on the order of the enumeration: the models run from DeviceLumivane6 up to,
    // but not including, DeviceUnknown.
    if (model < DeviceLumivane6 || model >= DeviceUnknown) {
        std::fprintf(stderr, "Unknown model \"%s\"; see --help.\n",
                     qPrintable(parser.value(QStringLiteral("model"))));
        return 2;
    }
    // A negative value makes WaitForSignal wait without limit. 0 is accepted from the command line
    // and drops the line right after the start.
    double hangUpAfter = -1;
    if (parser.isSet(QStringLiteral("hang-up-after"))) {
        bool ok = false;
        hangUpAfter = parser.value(QStringLiteral("hang-up-after")).toDouble(&ok);
        if (!ok || hangUpAfter < 0) {
            std::fprintf(stderr, "--hang-up-after needs a number of seconds.\n");
            return 2;
        }
    }

    // The serving thread inherits this mask, so the stopSignals reach sigwait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    // This has to come before the sensor starts. A thread created earlier would leave the signals
    // unblocked, and their default action would end the process without main returning.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    SimulatedSensor sim(model);
    QString error;
    if (!Configure(parser, sim, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    if (!sim.Start()) {
        std::fprintf(stderr, "%s\n", qPrintable(sim.ErrorText()));
        return 1;
    }
    std::printf("%s\n", qPrintable(sim.DevicePath()));
    // Output to a pipe is buffered, so without the flush a script waiting for the path would see
    // nothing until the program ends. The hints go to stderr to keep them out of that output.
    std::fflush(stdout);
    std::fprintf(stderr, "Simulated %s, serial %s, on %s.\nTry: KELDAVINE_PORTS=1=%s scripts/run\n",
                 qPrintable(DeviceTypeName(model)), qPrintable(sim.Serial()), qPrintable(sim.DevicePath()),
                 qPrintable(sim.DevicePath()));

    if (!WaitForSignal(stopSignals, hangUpAfter)) {
        sim.HangUp();
        std::fprintf(stderr, "Line dropped.\n");
    }
    return 0;
}
