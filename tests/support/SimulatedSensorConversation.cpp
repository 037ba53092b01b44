/*
 * Turns one line of text heard by the simulated sensor into the bytes it replies with, and keeps
 * the state that lasts between lines: settings, clock, gains, files, casts and calibration.
 * Answer() gives an open memory prompt the first claim on a line, then treats empty lines, file
 * commands and captures, and looks up the rest in a table of handlers. An empty result means the
 * sensor says nothing. Image transfers and capture are only noted here: the caller has to fetch
 * the requests and hand over the captured lines. No lock is taken, so calls from several threads
 * need one outside.
 */
#include "support/SimulatedSensorConversation.h"

#include "calibration/CalibrationDataClass.h"
#include "support/SimulatedSensorLines.h"
#include "util/DateUtils.h"
#include "util/InstUtils.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

namespace {

QByteArray Lines(const QStringList& lines)
{
    return SensorLines::WireLines(lines);
}

QByteArray Line(const QString& line)
{
    return Lines({line});
}

// Prints whole numbers without a decimal part and fractions as short as they are: 1 gives "1",
// 0.25 gives "0.25".
QString SettingNumber(double value)
{
    return QString::number(value, 'g', 15);
}

QString Flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A missing, blank or non-numeric argument keeps the current value, which callers pass as
// fallback. So "LOG,,5" changes the start delay and leaves the period alone.
double NumberArgument(const QStringList& arguments, int index, double fallback)
{
    bool ok = false;
    const double value = arguments.value(index).trimmed().toDouble(&ok);
    return ok ? value : fallback;
}

// Any number but 0 counts as on. A word such as "on" is no number and leaves the flag as it was.
bool FlagArgument(const QStringList& arguments, int index, bool fallback)
{
    return NumberArgument(arguments, index, fallback ? 1 : 0) != 0;
}

} // namespace

// Members are initialised in the order of their declaration, so m_serial must be declared before
// m_calibration, which is built from it.
SensorConversation::SensorConversation(::DeviceType deviceType)
    : m_deviceType(deviceType), m_serial(SensorLines::DefaultSerial(deviceType)),
      m_config(SensorLines::DefaultConfig(deviceType)), m_firmware(SensorLines::DefaultFirmware(deviceType)),
      m_gains(SensorLines::DefaultGains(deviceType)), m_memory(deviceType),
      m_calibration(deviceType, m_serial), m_target(deviceType)
{
    m_settings.hexFormat = deviceType != DeviceXCorvo; // the x-Corvo sends decimal records
    // These models hold their calibration as a file, which "sendcal" sends and the file commands
    // can delete or replace.
    if (IsFathraOrNerio(deviceType))
        m_files.insert(QStringLiteral("cal.cal"), m_calibration.TextDump());
}

// The identification reply uses the first copy and the calibration listings the second, so both
// must change together.
void SensorConversation::SetSerial(const QString& serial)
{
    m_serial = serial;
    m_calibration.SetSerial(serial);
}

// Reading clears the flag, so one command starts one transfer however often the caller asks.
bool SensorConversation::TakeImageDumpRequest()
{
    return std::exchange(m_imageDumpRequested, false);
}

bool SensorConversation::TakeImageLoadRequest()
{
    return std::exchange(m_imageLoadRequested, false);
}

// Takes the line as it is. Captured text must not pass through Answer(), where a line that looks
// like a command would be carried out.
void SensorConversation::CaptureLine(const QString& line)
{
    m_captured << line;
}

// Replaces a file of the same name. The calibration is not reloaded here, even for "cal.cal";
// renaming a file onto that name does that.
void SensorConversation::EndCapture()
{
    m_files.insert(m_captureFile, m_captured);
    m_captureFile.clear();
    m_captured.clear();
}

// Does not resume sampling, which Sleep() switched off.
QByteArray SensorConversation::WakeUp()
{
    m_sleeping = false;
    return Line(QStringLiteral("Ready"));
}

// Uses the gains set at the moment of the call. CastLineMaker() comes through here too, so lines
// of older casts are also made with the present gains.
QString SensorConversation::DataLine(int sequence, qint64 unixMs, bool wrongChecksum) const
{
    return SensorLines::DataLine(m_deviceType, sequence, unixMs, wrongChecksum, m_gains);
}

QByteArray SensorConversation::Answer(const QString& line)
{
    const QString text = line.trimmed();
    // Must come first: while a question is open, the next line is its answer, even an empty one or
    // one that spells a command.
    if (m_memory.Prompting())
        return m_memory.AnswerPrompt(text);
    if (text.isEmpty()) {
        // A Corvo sends one sample on a lone CR; the others ignore it.
        return IsCorvo(m_deviceType) && !m_sampling ? Sample(text, {}) : QByteArray();
    }
    if (text.startsWith(u'\\'))
        return FileCommand(text, text.mid(1).simplified().split(u' '));
    // This command has a space before its argument, not a comma. Split at commas, the file name
    // would become part of the command name and no entry would match.
    if (text.section(u' ', 0, 0).compare(QLatin1String("capture"), Qt::CaseInsensitive) == 0)
        return Capture(text, {text.section(u' ', 1).trimmed()});
    // "gain,2,3" gives the name GAIN and the arguments 2 and 3. A bare "LOG" gives no arguments
    // and asks for the list, but "LOG," gives one empty argument and so counts as setting.
    QStringList arguments = text.split(u',');
    const QString name = arguments.takeFirst().trimmed().toUpper();
    const Handler handler = FindHandler(name);
    // An unknown command gets no reply, not an error text.
    return handler ? (this->*handler)(text, arguments) : QByteArray();
}

// Expects the name in upper case, as Answer() passes it. Whether the model knows the command is
// mostly left to the handler, which returns nothing if it does not.
SensorConversation::Handler SensorConversation::FindHandler(const QString& name) const
{
    struct Entry {
        const char* name;
        Handler handler;
    };
    static const Entry Entries[] = {
        {"ID", &SensorConversation::Identify},
        {"VER", &SensorConversation::Version},
        {"START", &SensorConversation::Start},
        {"STOP", &SensorConversation::Stop},
        {"SLEEP", &SensorConversation::Sleep},
        {"TIME", &SensorConversation::Time},
        {"BAUD", &SensorConversation::Baud},
        {"LOG", &SensorConversation::Log},
        {"SHUTTER", &SensorConversation::Shutter},
        {"STORELOG", &SensorConversation::Store},
        {"STOREFL", &SensorConversation::Store},
        {"STORECCL", &SensorConversation::StoreCalibration},
        {"STOREGCF", &SensorConversation::StoreCalibration},
        {"COF", &SensorConversation::ChannelOffsets},
        {"DATE", &SensorConversation::Date},
        {"LOADCFG", &SensorConversation::LoadImage},
        {"FL", &SensorConversation::Fluorescence},
        {"GAIN", &SensorConversation::SetGain},
        {"C", &SensorConversation::Sample},
        {"X", &SensorConversation::Quiet},
        {"AGAIN", &SensorConversation::Quiet},
        {"AM", &SensorConversation::Quiet},
        {"MODE", &SensorConversation::Quiet},
        {"POWER", &SensorConversation::Quiet},
        {"POWER1", &SensorConversation::Quiet},
        {"ECHOOFF", &SensorConversation::Quiet},
        {"ECHOON", &SensorConversation::Quiet},
        {"DATAFORMAT", &SensorConversation::CorvoSetting},
        {"PERIOD", &SensorConversation::CorvoSetting},
        {"STARTDELAY", &SensorConversation::CorvoSetting},
        {"BURST", &SensorConversation::CorvoSetting},
        {"BURSTLENGTH", &SensorConversation::CorvoSetting},
        {"BURSTCYCLE", &SensorConversation::CorvoSetting},
        {"DIR", &SensorConversation::Directory},
        {"DOWNLOAD", &SensorConversation::Download},
        {"DELCAST", &SensorConversation::DeleteCast},
        {"CLEARLOG", &SensorConversation::ClearLog},
        {"GCF", &SensorConversation::GlobalCal},
        {"CCL", &SensorConversation::ChannelCal},
        {"CCF", &SensorConversation::ChannelConfig},
        {"SENDCAL", &SensorConversation::TextDump},
        {"MAKEINI", &SensorConversation::TextDump},
        {"DUMPCFG", &SensorConversation::DumpImage},
    };
    // Compares whole names, so "FL470" does not stop at the entry for "FL" and goes on to the
    // patterns below.
    for (const Entry& entry : Entries) {
        if (name == QLatin1String(entry.name))
            return entry.handler;
    }
    // A Corvo's gain command carries its gain in the name ("gain3"), a
    // fluorescence mode its channel's wavelength ("fl470").
    static const QRegularExpression corvoGain(QStringLiteral("^GAIN\\d+$"));
    static const QRegularExpression flMode(QStringLiteral("^FL\\d+$"));
    // For other models a name such as "GAIN3" stays unknown; they give the gain as an argument.
    if (IsCorvo(m_deviceType) && corvoGain.match(name).hasMatch())
        return &SensorConversation::SetGain;
    if (flMode.match(name).hasMatch())
        return &SensorConversation::Fluorescence;
    return nullptr;
}

QByteArray SensorConversation::Identify(const QString&, const QStringList&)
{
    return Lines(SensorLines::IdentificationReply(m_deviceType, m_serial, m_config, m_firmware));
}

QByteArray SensorConversation::Version(const QString&, const QStringList&)
{
    return Line(SensorLines::VersionReply(m_firmware));
}

// Gives no acknowledgement; only the flag changes here.
QByteArray SensorConversation::Start(const QString&, const QStringList&)
{
    m_sampling = true;
    return QByteArray();
}

QByteArray SensorConversation::Stop(const QString&, const QStringList&)
{
    m_sampling = false;
    return Line(QStringLiteral("Stopped"));
}

// Sampling ends here as well, so that WakeUp() leaves a quiet sensor.
QByteArray SensorConversation::Sleep(const QString&, const QStringList&)
{
    m_sampling = false;
    m_sleeping = true;
    return Line(QStringLiteral("Sleeping"));
}

// The clock is kept as a distance from the computer's clock, so it runs on by itself after being
// set.
QString SensorConversation::ClockText() const
{
    const QDateTime now = QDateTime::currentDateTime().addMSecs(m_clockOffsetMs);
    return now.toString(QStringLiteral("MM/dd/yy HH:mm:ss"));
}

// "TIME" reports the clock; "TIME,mm/dd/yy hh:mm:ss" sets it first. The
// sensor reads the date month first, whatever the PC's regional order.
QByteArray SensorConversation::Time(const QString&, const QStringList& arguments)
{
    if (!arguments.isEmpty()) {
        QDateTime set =
            QDateTime::fromString(arguments.first().trimmed(), QStringLiteral("MM/dd/yy HH:mm:ss"));
        // A text that cannot be read leaves the clock as it was.
        if (!set.isValid())
            return Line(QStringLiteral("Invalid time"));
        // Qt reads a two-digit year as 19xx. So 24 comes out as 1924 and is moved to 2024, while
        // 70 to 99 stay in the last century.
        if (set.date().year() < 1970)
            set = set.addYears(100);
        // Positive when the new time is ahead of the computer: ten seconds ahead gives 10000.
        m_clockOffsetMs = QDateTime::currentDateTime().msecsTo(set);
    }
    return Line(ClockText());
}

// Only notes the rate; without a usable number the old one stays.
QByteArray SensorConversation::Baud(const QString&, const QStringList& arguments)
{
    m_baudRate = static_cast<int>(NumberArgument(arguments, 0, m_baudRate));
    return QByteArray();
}

QStringList SensorConversation::LogListing() const
{
    const SimulatedSampling& s = m_settings;
    QStringList lines{QStringLiteral("Sample period: ") + SettingNumber(s.period),
                      QStringLiteral("Start delay: %1").arg(s.startDelay)};
    // Log() reads an argument for this setting on the same models, so both places must agree on
    // who has it.
    if (IsLumivane(m_deviceType))
        lines << QStringLiteral("Sleep when memory full: ") + Flag(s.sleepWhenMemoryFills);
    lines << QStringLiteral("Start on power up: ") + Flag(s.startOnPowerUp)
          << QStringLiteral("Burst mode: ") + (s.burstMode ? QStringLiteral("on") : QStringLiteral("off"))
          << QStringLiteral("Warmup time: %1").arg(s.warmup)
          << QStringLiteral("Burst length: %1").arg(s.burstLength)
          << QStringLiteral("Burst cycle: ") + SettingNumber(s.burstInterval);
    // The total duration and the shutter lines below are for a Lumivane only.
    if (!IsLumivane(m_deviceType))
        return lines;
    lines << QStringLiteral("Total duration: ") + SettingNumber(s.totalDuration);
    // Whether there is a shutter is decided from the model and the configuration text, so changing
    // m_config can add or remove these lines.
    InstrumentIdentity identity;
    identity.DeviceType = m_deviceType;
    identity.Config = m_config;
    if (HasShutter(identity)) {
        lines << QStringLiteral("Shutter state: closed")
              << QStringLiteral("Shutter enabled: ") + Flag(s.shutterEnabled)
              << QStringLiteral("Close time: ") + SettingNumber(s.shutterTime)
              << QStringLiteral("Automatic open: ") + Flag(s.shutterAutomatic)
              << QStringLiteral("Shutter direction: ") +
                     (s.clockwise ? QStringLiteral("CW") : QStringLiteral("CCW"));
    }
    return lines;
}

// "LOG" lists the settings; "LOG,..." sets them: period, delay, [memory
// full,] power-up, burst, warm-up, burst length, interval[, total].
QByteArray SensorConversation::Log(const QString&, const QStringList& arguments)
{
    // A Corvo has a separate command for each setting, see CorvoSetting().
    if (IsCorvo(m_deviceType))
        return QByteArray();
    if (arguments.isEmpty())
        return Lines(LogListing());
    SimulatedSampling& s = m_settings;
    const bool lumivane = IsLumivane(m_deviceType);
    // The index moves on only when a field is read, so the optional one shifts those after it. In
    // "LOG,1,0,0,1" a Lumivane takes the last value as start on power-up; another model takes the
    // third for that and the fourth as burst mode.
    int i = 0;
    s.period = NumberArgument(arguments, i++, s.period);
    s.startDelay = static_cast<int>(NumberArgument(arguments, i++, s.startDelay));
    if (lumivane)
        s.sleepWhenMemoryFills = FlagArgument(arguments, i++, s.sleepWhenMemoryFills);
    s.startOnPowerUp = FlagArgument(arguments, i++, s.startOnPowerUp);
    s.burstMode = FlagArgument(arguments, i++, s.burstMode);
    s.warmup = static_cast<int>(NumberArgument(arguments, i++, s.warmup));
    s.burstLength = static_cast<int>(NumberArgument(arguments, i++, s.burstLength));
    s.burstInterval = NumberArgument(arguments, i++, s.burstInterval);
    if (lumivane)
        s.totalDuration = NumberArgument(arguments, i++, s.totalDuration);
    return QByteArray();
}

// "shutter,enabled,automatic,time,CW" (firmware 1.81 on) or
// "shutter,automatic,time," (older).
QByteArray SensorConversation::Shutter(const QString&, const QStringList& arguments)
{
    SimulatedSampling& s = m_settings;
    // The number of commas tells the two forms apart: "shutter,1,0,5,CW" has four arguments, while
    // "shutter,0,5," has three, the last one empty. The short form leaves the enabled flag and the
    // direction alone.
    if (arguments.size() >= 4) {
        s.shutterEnabled = FlagArgument(arguments, 0, s.shutterEnabled);
        s.shutterAutomatic = FlagArgument(arguments, 1, s.shutterAutomatic);
        s.shutterTime = NumberArgument(arguments, 2, s.shutterTime);
        // Everything except "CCW" means clockwise.
        s.clockwise = arguments[3].trimmed().compare(QLatin1String("CCW"), Qt::CaseInsensitive) != 0;
    } else {
        s.shutterAutomatic = FlagArgument(arguments, 0, s.shutterAutomatic);
        s.shutterTime = NumberArgument(arguments, 1, s.shutterTime);
    }
    return QByteArray();
}

// Settings take effect when they are sent; this only notes that they were stored and acknowledges
// it. A Corvo stays silent.
QByteArray SensorConversation::Store(const QString&, const QStringList&)
{
    if (!IsLumivane(m_deviceType) && !IsFathraOrNerio(m_deviceType))
        return QByteArray();
    m_settingsStored = true;
    return Line(QStringLiteral("..OK"));
}

// "FL" lists the two fluorescence channels' modes (no digit before the mode,
// which the program takes as the line's first number); "fl,0" and "fl,1"
// switch the fluorescence off and on; "fl<wavelength>,<mode>" sets the mode
// of the channel with that wavelength.
QByteArray SensorConversation::Fluorescence(const QString& line, const QStringList& arguments)
{
    if (m_deviceType != DeviceLumivane6)
        return QByteArray();
    const QString name = line.section(u',', 0, 0).trimmed();
    // Two characters mean the plain "fl" command; anything longer carries a wavelength.
    if (name.size() == 2) {
        if (arguments.isEmpty()) {
            return Lines({QStringLiteral("Fluorescence channel A status: %1").arg(m_flModes[0]),
                          QStringLiteral("Fluorescence channel B status: %1").arg(m_flModes[1])});
        }
        m_fluorescenceOn = FlagArgument(arguments, 0, m_fluorescenceOn);
        return QByteArray();
    }
    const int wavelength = name.mid(2).toInt();
    // A missing mode becomes -1, which the range test below rejects, so "fl470" alone changes
    // nothing.
    const int mode = static_cast<int>(NumberArgument(arguments, 0, -1));
    for (int i = 0; i < 2; ++i) {
        // Indexes 6 and 7 are the virtual channels 7 and 8, listed as A and B. A wavelength that
        // neither has is ignored without a reply.
        if (m_calibration.Calibration().lambda(6 + i) == wavelength && mode >= 0 && mode <= 2)
            m_flModes[i] = mode;
    }
    return QByteArray();
}

// Lumivane: "gain,<channel>,<gain>", channel 0 for all; Corvo: "gain<gain>".
QByteArray SensorConversation::SetGain(const QString& line, const QStringList& arguments)
{
    if (IsCorvo(m_deviceType)) {
        // The gain follows the four letters of the name, so "gain3" gives 3. It goes into the
        // first entry, the one Measure() reads for a Corvo.
        m_gains[0] = line.mid(4).section(u',', 0, 0).toInt();
        return QByteArray();
    }
    if (!IsLumivane(m_deviceType) || arguments.size() < 2)
        return QByteArray();
    const int channel = arguments[0].trimmed().toInt();
    const int gain = arguments[1].trimmed().toInt();
    for (int c = 0; c < NumChannels(m_deviceType); ++c) {
        // Channels count from 1 and gains from 0, so "gain,3,5" writes m_gains[2]. A number above
        // the model's channels matches nothing.
        if (channel == 0 || channel == c + 1)
            m_gains[c] = gain;
    }
    return QByteArray();
}

// The sample a request gets holds what the receivers see now, at each
// channel's gain. A Lumivane's decimal record counts its time in hundredths
// of a second since the sensor started.
QByteArray SensorConversation::Sample(const QString&, const QStringList&)
{
    // These models have no single-sample request and stay silent.
    if (IsFathraOrNerio(m_deviceType))
        return QByteArray();
    const SensorLines::MeasuredSample sample = Measure();
    // This record carries the time of the sensor's own clock in whole seconds, so setting the
    // clock shifts it.
    if (IsLumivane(m_deviceType) && m_vRecords)
        return Line(SensorLines::LumivaneVRecord(
            (QDateTime::currentMSecsSinceEpoch() + qint64(m_clockOffsetMs)) / 1000, sample));
    if (IsLumivane(m_deviceType)) {
        // A steady clock keeps the count from jumping when the computer's time is changed. 12345
        // ms count as 1234 hundredths.
        const auto elapsed = std::chrono::steady_clock::now() - m_started;
        const qint64 hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 10;
        return Line(SensorLines::LumivaneDecimalRecord(hundredths, sample));
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // "DATAFORMAT" switches between the two forms.
    return Line(m_settings.hexFormat ? SensorLines::CorvoHexRecord(m_deviceType, now, sample)
                                     : SensorLines::CorvoDecimalRecord(now, sample));
}

// Fills only the channels the model has; the others keep the values a new MeasuredSample starts
// with.
SensorLines::MeasuredSample SensorConversation::Measure()
{
    SensorLines::MeasuredSample sample;
    sample.temperature = m_target.Temperature();
    const int channels = IsCorvo(m_deviceType) ? 1 : NumChannels(m_deviceType);
    // The second bound keeps the loop inside the target's channels if a model should have more of
    // them.
    for (int c = 0; c < channels && c < SimulatedTarget::Channels; ++c) {
        const size_t i = static_cast<size_t>(c);
        sample.gains[i] = m_gains[i];
        sample.counts[i] = m_target.Measure(c, m_gains[i], Fluorescing(c));
    }
    return sample;
}

// With its fluorescence on, a Lumivane-6's excitation sources raise what
// their own channels read and light the fluorescence its virtual channels
// see; its calibration's channel links say which channels those are.
bool SensorConversation::Fluorescing(int channel) const
{
    if (m_deviceType != DeviceLumivane6 || !m_fluorescenceOn)
        return false;
    const CalibrationDataClass& cal = m_calibration.Calibration();
    // The second call gives 0 for a channel that excites nothing. Both answers rest on the channel
    // links, which the calibration sets anew each time it is read from text.
    return cal.IsVirtualChannel(channel) || cal.IsExcitationForChannel(channel) != 0;
}

// Serves commands that are known but have no effect here. To the caller the result is the same as
// for an unknown name.
QByteArray SensorConversation::Quiet(const QString&, const QStringList&)
{
    return QByteArray();
}

// A Corvo reports one setting per command, or sets it when given a value.
QByteArray SensorConversation::CorvoSetting(const QString& line, const QStringList& arguments)
{
    if (!IsCorvo(m_deviceType))
        return QByteArray();
    SimulatedSampling& s = m_settings;
    // Several commands share this handler, so the name is taken from the line again, in upper case
    // for the comparisons.
    const QString name = line.section(u',', 0, 0).trimmed().toUpper();
    // Setting is silent; the new value is seen by asking for it afterwards.
    if (!arguments.isEmpty()) {
        // Only "H" selects hex; any other value selects decimal.
        if (name == QLatin1String("DATAFORMAT"))
            s.hexFormat = arguments[0].trimmed().compare(QLatin1String("H"), Qt::CaseInsensitive) == 0;
        else if (name == QLatin1String("PERIOD"))
            s.period = NumberArgument(arguments, 0, s.period);
        else if (name == QLatin1String("STARTDELAY"))
            s.startDelay = static_cast<int>(NumberArgument(arguments, 0, s.startDelay));
        else if (name == QLatin1String("BURST"))
            s.burstMode = FlagArgument(arguments, 0, s.burstMode);
        else if (name == QLatin1String("BURSTLENGTH"))
            s.burstLength = static_cast<int>(NumberArgument(arguments, 0, s.burstLength));
        else if (name == QLatin1String("BURSTCYCLE"))
            s.burstInterval = NumberArgument(arguments, 0, s.burstInterval);
        return QByteArray();
    }
    if (name == QLatin1String("DATAFORMAT"))
        return Line(QStringLiteral("Data format: ") +
                    (s.hexFormat ? QStringLiteral("hex") : QStringLiteral("decimal")));
    if (name == QLatin1String("PERIOD"))
        return Line(QStringLiteral("Sample period: ") + SettingNumber(s.period));
    if (name == QLatin1String("STARTDELAY"))
        return Line(QStringLiteral("Start delay: %1").arg(s.startDelay));
    // This one query reports all three burst settings. "BURSTLENGTH" and "BURSTCYCLE" without a
    // value fall through to the empty reply.
    if (name == QLatin1String("BURST")) {
        return Lines(
            {QStringLiteral("Burst mode: ") + (s.burstMode ? QStringLiteral("on") : QStringLiteral("off")),
             QStringLiteral("Burst length: %1").arg(s.burstLength),
             QStringLiteral("Burst cycle: ") + SettingNumber(s.burstInterval)});
    }
    return QByteArray();
}

QByteArray SensorConversation::Directory(const QString&, const QStringList&)
{
    return m_memory.Directory();
}

// A missing or unreadable cast number is passed on as 0.
QByteArray SensorConversation::Download(const QString&, const QStringList& arguments)
{
    return m_memory.Download(arguments.value(0).trimmed().toInt(), CastLineMaker());
}

// Uses the same line maker as Download(), so both give the same data lines as long as the gains do
// not change between them.
QStringList SensorConversation::CastLines(int number) const
{
    return m_memory.CastLines(number, CastLineMaker());
}

// The returned function holds a pointer to this object and must not be kept beyond its life. Its
// lines are asked for with correct checksums, whatever is set for streaming.
CastLineMaker SensorConversation::CastLineMaker() const
{
    return [this](int sequence, qint64 unixMs) { return DataLine(sequence, unixMs, false); };
}

// If the memory asks for confirmation, Answer() hands it the next line.
QByteArray SensorConversation::DeleteCast(const QString&, const QStringList& arguments)
{
    return m_memory.DeleteCast(arguments.value(0).trimmed().toInt());
}

QByteArray SensorConversation::ClearLog(const QString&, const QStringList&)
{
    return m_memory.ClearLog();
}

// "gcf" lists the global calibration; "GCF,,<rate>" also makes a baud rate
// permanent, and lists it the same way.
QByteArray SensorConversation::GlobalCal(const QString&, const QStringList& arguments)
{
    if (!IsLumivane(m_deviceType))
        return QByteArray();
    // The "*" marks new coefficients. A line that SetGlobal() refuses gets no error reply, and
    // neither does an accepted one.
    if (!arguments.isEmpty() && arguments.first().trimmed() == QLatin1String("*")) {
        // The command name is put back in front because SetGlobal() counts its fields from there.
        m_calibration.SetGlobal(QStringList{QStringLiteral("gcf")} + arguments, SensorNow());
        return QByteArray();
    }
    // "GCF,,19200" has an empty argument and the rate; a last argument that is not a positive
    // number leaves the rate alone.
    if (arguments.size() >= 2 && arguments.last().trimmed().toInt() > 0)
        m_baudRate = arguments.last().trimmed().toInt();
    return Lines(m_calibration.GlobalReply(SensorLines::ModelText(m_deviceType), m_config, m_firmware));
}

QByteArray SensorConversation::ChannelCal(const QString&, const QStringList& arguments)
{
    if (!IsLumivane(m_deviceType) || arguments.isEmpty())
        return QByteArray();
    // One argument asks for a listing, more than one brings new coefficients. Those go unanswered,
    // accepted or not.
    if (arguments.size() > 1) {
        m_calibration.SetChannel(QStringList{QStringLiteral("ccl")} + arguments);
        return QByteArray();
    }
    // Text that is no number becomes channel 0, which the listing answers with "Invalid channel".
    return Lines(m_calibration.ChannelReply(arguments[0].trimmed().toInt()));
}

QByteArray SensorConversation::ChannelConfig(const QString&, const QStringList& arguments)
{
    if (m_deviceType != DeviceLumivane6 || arguments.isEmpty())
        return QByteArray();
    return Lines(m_calibration.ChannelConfigReply(arguments[0].trimmed().toInt()));
}

QByteArray SensorConversation::TextDump(const QString& line, const QStringList&)
{
    // Two commands lead here, each for its own kind of sensor: "sendcal" for a Fathra or Nerio,
    // "makeini" for a Lumivane. On the wrong model either is ignored.
    const bool sendcal = line.trimmed().compare(QLatin1String("sendcal"), Qt::CaseInsensitive) == 0;
    if (sendcal ? !IsFathraOrNerio(m_deviceType) : !IsLumivane(m_deviceType))
        return QByteArray();
    if (sendcal) {
        if (!HasFile(QStringLiteral("cal.cal")))
            return Line(QStringLiteral("File not found"));
        // Sends the file's own lines and not a new listing, so text that was captured comes back
        // unchanged.
        return Lines(File(QStringLiteral("cal.cal")));
    }
    return Lines(m_calibration.TextDump());
}

// The sensor echoes the command, then waits for the receiver's "C".
QByteArray SensorConversation::DumpImage(const QString& line, const QStringList&)
{
    if (!IsCorvo(m_deviceType))
        return QByteArray();
    // The handler can only return text, so the transfer is left to whoever calls
    // TakeImageDumpRequest() after sending this echo.
    m_imageDumpRequested = true;
    return Line(line.trimmed());
}

// The sensor echoes the command, then its receiver asks for the block.
QByteArray SensorConversation::LoadImage(const QString& line, const QStringList&)
{
    if (!IsCorvo(m_deviceType))
        return QByteArray();
    // Picked up through TakeImageLoadRequest() in the same way.
    m_imageLoadRequested = true;
    return Line(line.trimmed());
}

// Both store commands copy the whole calibration, not just the channel or global part. Other
// models skip that, and Store() decides whether they get an acknowledgement.
QByteArray SensorConversation::StoreCalibration(const QString& line, const QStringList& arguments)
{
    if (IsLumivane(m_deviceType))
        m_calibration.Store();
    return Store(line, arguments);
}

// No reply tells whether the offsets were taken.
QByteArray SensorConversation::ChannelOffsets(const QString&, const QStringList& arguments)
{
    if (IsLumivane(m_deviceType))
        m_calibration.SetOffsets(QStringList{QStringLiteral("cof")} + arguments);
    return QByteArray();
}

// Day numbers count in days, so the clock's offset is turned from milliseconds into a fraction of
// a day: twelve hours ahead adds 0.5.
double SensorConversation::SensorNow() const
{
    return NowDayNumber() + m_clockOffsetMs / (SecondsPerDay * 1000);
}

// "date,mm/dd/yy hh:mm:ss" sets the clock like "TIME,".
QByteArray SensorConversation::Date(const QString& line, const QStringList& arguments)
{
    // Unlike "TIME", a bare "date" does not report the clock.
    if (!IsLumivane(m_deviceType) || arguments.isEmpty())
        return QByteArray();
    return Time(line, arguments);
}

QByteArray SensorConversation::Capture(const QString&, const QStringList& arguments)
{
    if (!IsFathraOrNerio(m_deviceType) || arguments.value(0).isEmpty())
        return QByteArray();
    // A file name set here marks a capture as running until EndCapture() clears it. Names are kept
    // in lower case, here and in FileCommand(), so "CAL.CAL" and "cal.cal" are one file.
    m_captureFile = arguments[0].toLower();
    m_captured.clear();
    return QByteArray();
}

// "\ del <name>" and "\ ren <old> <new>"; renaming onto "cal.cal" makes the
// file the sensor's calibration.
QByteArray SensorConversation::FileCommand(const QString&, const QStringList& words)
{
    if (!IsFathraOrNerio(m_deviceType) || words.isEmpty())
        return QByteArray();
    const QString verb = words[0].toLower();
    // Names cannot contain spaces: an extra word changes the count and ends in "Bad command".
    if (verb == QLatin1String("del") && words.size() == 2) {
        if (m_files.remove(words[1].toLower()) == 0)
            return Line(QStringLiteral("File not found"));
        return QByteArray();
    }
    if (verb == QLatin1String("ren") && words.size() == 3) {
        const QString from = words[1].toLower();
        const QString to = words[2].toLower();
        // An existing file is not overwritten. To bring in a new calibration, "cal.cal" has to be
        // deleted before the captured file is renamed to it.
        if (!m_files.contains(from) || m_files.contains(to))
            return Line(QStringLiteral("Cannot rename"));
        m_files.insert(to, m_files.take(from));
        if (to == QLatin1String("cal.cal"))
            m_calibration.SetText(m_files.value(to));
        return QByteArray();
    }
    return Line(QStringLiteral("Bad command"));
}
