/*
 * Acts as a sensor at the far end of a pseudo-terminal: the program under test opens the slave by
 * its path, while a thread here serves the master. Serve waits for bytes or a due time, passes
 * what came to HandleBytes, which routes each byte by the current state, and then lets SendDue
 * write whatever is due. Commands are answered by the conversation object, while the image
 * transfers run here as XMODEM state machines. The test's thread sets faults and reads counters
 * under m_mutex, which the serving thread holds whenever it handles bytes or sends. Setters that
 * change what is due also wake the thread.
 */
#include "support/SimulatedSensor.h"

#include "processing/XModemReceiver.h"
#include "support/SimulatedSensorLines.h"
#include "util/InstUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Upper limit of one sleep in poll. Times that NextWaitMs leaves out, such as those of an image
// load, are therefore noticed at most about this much late.
constexpr int MaxIdleWaitMs = 200;
constexpr int MaxLineLength = 4096;
constexpr int MaxXModemAttempts = 10;
constexpr auto XModemWait = std::chrono::seconds(10);
// Shorter than a whole frame of 133 bytes (3 header, 128 data, 2 CRC), so the receiver is left
// waiting for the rest.
constexpr int TruncatedBlockLength = 100;
constexpr auto CrcRequestInterval = std::chrono::seconds(1);
constexpr char Can = 24;
constexpr char Etx = 3;

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

SimulatedSensor::SimulatedSensor(::DeviceType deviceType)
    : m_deviceType(deviceType), m_conversation(deviceType)
{
}

SimulatedSensor::~SimulatedSensor()
{
    // The thread uses all four descriptors, so it has to be joined before they are closed.
    StopThread();
    CloseFd(m_master);
    CloseFd(m_slave);
    CloseFd(m_wakeRead);
    CloseFd(m_wakeWrite);
}

bool SimulatedSensor::Start()
{
    // A second call while the thread is there changes nothing and keeps the same device path.
    if (m_thread.joinable())
        return true;
    if (::openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0) {
        m_error = QStringLiteral("No pseudo-terminal: ") + QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    // Raw from the start: no echo of what the sensor sends, no line editing
    // of what the program sends, before and between the program's opens.
    termios settings{};
    ::tcgetattr(m_slave, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(m_slave, TCSANOW, &settings);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    char name[256] = {};
    if (::ttyname_r(m_slave, name, sizeof(name)) != 0) {
        m_error = QStringLiteral("No name for the pseudo-terminal");
        return false;
    }
    m_devicePath = QString::fromLocal8Bit(name);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
        m_error = QStringLiteral("No wake-up pipe");
        return false;
    }
    m_wakeRead = pipeFds[0];
    m_wakeWrite = pipeFds[1];
    m_nextData = Clock::now();
    // Started last, since Serve uses the master and the wake-up pipe without checking them.
    // Descriptors from a start that failed halfway are closed by the destructor.
    m_thread = std::thread([this] { Serve(); });
    return true;
}

void SimulatedSensor::Wake()
{
    if (m_wakeWrite >= 0) {
        const char byte = 1;
        // The result can be ignored: the pipe does not block, and if it is full, the bytes already
        // in it wake the poll anyway.
        [[maybe_unused]] const ssize_t written = ::write(m_wakeWrite, &byte, 1);
    }
}

void SimulatedSensor::StopThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    Wake();
    if (m_thread.joinable())
        m_thread.join();
}

// Reads the rate the program set on its own open of the device, since all opens of one terminal
// share their settings. Gives 0 without a slave or for a rate not in the table. Takes no lock, so
// Write and HandleBytes can call it while holding m_mutex.
int SimulatedSensor::LineBaudRate() const
{
    // The B constants are codes on Linux, not the rates themselves, so they need a table.
    static const QMap<speed_t, int> rates{{B1200, 1200},   {B2400, 2400},    {B4800, 4800},
                                          {B9600, 9600},   {B19200, 19200},  {B38400, 38400},
                                          {B57600, 57600}, {B115200, 115200}};
    termios settings{};
    if (m_slave < 0 || ::tcgetattr(m_slave, &settings) != 0)
        return 0;
    return rates.value(::cfgetospeed(&settings), 0);
}

void SimulatedSensor::HangUp()
{
    // Before the lock, not under it: the thread needs m_mutex to see m_stopping, so joining it
    // with the mutex held would never end.
    StopThread();
    std::lock_guard lock(m_mutex);
    // Closing the master hangs up every open of the slave. The simulator's
    // own slave stays open until it is destroyed, so the pty's number is not
    // handed to another process while the program still holds its lock on
    // the device path.
    CloseFd(m_master);
}

// The time until the nearest due event, at most MaxIdleWaitMs. With a data line due in 350 ms it
// gives 200; the loop then finds nothing due and waits the remaining 150. Past times give 0. The
// caller holds m_mutex.
int SimulatedSensor::NextWaitMs(Clock::time_point now) const
{
    auto until = [now](Clock::time_point when) {
        return static_cast<int>(std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(when - now).count()));
    };
    int wait = MaxIdleWaitMs;
    if (!m_silent && !m_pacedLines.isEmpty())
        wait = std::min(wait, until(m_nextPacedLine));
    if (m_xmState != XmSend::Idle)
        wait = std::min(wait, until(m_xmDeadline));
    else if (!m_silent && (m_conversation.Sampling() || m_garbage))
        wait = std::min(wait, until(m_nextData));
    return wait;
}

void SimulatedSensor::Serve()
{
    for (;;) {
        int wait = 0;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            wait = NextWaitMs(Clock::now());
        }
        // Polling and reading happen without the lock, so a test can change settings meanwhile.
        // The simulator's own open slave keeps the master from reporting a hang-up whenever the
        // program closes the port.
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        if (::poll(fds, 2, wait) < 0 && errno != EINTR)
            return;
        char drain[64];
        // Empties the pipe until the non-blocking read finds nothing; a byte left behind would end
        // every later poll at once.
        while (::read(m_wakeRead, drain, sizeof(drain)) > 0) {
        }
        QByteArray bytes;
        if (fds[0].revents & POLLIN) {
            char buffer[4096];
            ssize_t count = 0;
            while ((count = ::read(m_master, buffer, sizeof(buffer))) > 0)
                bytes.append(buffer, count);
        }
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        if (!bytes.isEmpty())
            HandleBytes(bytes);
        SendDue(Clock::now());
        // Wakes the WaitFor methods after each turn, with the turn's changes already made under
        // the same lock; they check their own condition again.
        m_changed.notify_all();
    }
}

void SimulatedSensor::HandleBytes(const QByteArray& bytes)
{
    // Recorded before any fault applies, so Received also shows what a silent sensor or one at
    // another rate ignored.
    m_received += bytes;
    if (m_silent)
        return;
    // At a wrong rate the whole chunk is dropped and its lines never reach Commands. Noise answers
    // only a chunk with a CR in it, as a sensor would react to the end of a command.
    if (m_onlyBaud != 0 && LineBaudRate() != m_onlyBaud) {
        if (m_noiseAtOtherRates && bytes.contains('\r'))
            Write(Noise(24));
        return;
    }
    if (m_loopback) {
        Write(bytes);
        return;
    }
    // The state is looked up anew for every byte, because one read can hold a command and the
    // first bytes of the phase it starts. The order of the branches decides which phase gets the
    // byte.
    for (const char byte : bytes) {
        if (m_loadState != XmReceive::Idle) {
            HandleImageLoadByte(byte);
        } else if (m_conversation.Capturing()) {
            HandleCaptureByte(byte);
        } else if (m_xmState != XmSend::Idle) {
            HandleXModemByte(byte);
        } else if (m_conversation.Sleeping()) {
            // Asleep, the sensor hears nothing but the CR that wakes it.
            if (byte == '\r')
                Write(m_conversation.WakeUp());
        } else if (byte == '\r') {
            const QString line = m_line;
            m_line.clear();
            HandleLine(line);
        } else if (byte != '\n' && m_line.size() < MaxLineLength) {
            // Through uint8_t, so that a byte from 0x80 up keeps its value: 0xB0 becomes U+00B0
            // and is not sign-extended.
            m_line += QChar(static_cast<char16_t>(static_cast<uint8_t>(byte)));
        }
    }
}

void SimulatedSensor::HandleLine(const QString& line)
{
    const QString text = line.trimmed();
    if (!text.isEmpty())
        m_commands << text;
    // Garbage comes before the canned replies and the conversation, so a command is still listed
    // in m_commands but has no other effect.
    if (m_garbage) {
        if (!text.isEmpty())
            Write(Noise(24));
        return;
    }
    // The name is what stands before the first comma, in upper case: "ds, 1" gives "DS".
    const QString name = text.section(u',', 0, 0).trimmed().toUpper();
    // A canned reply replaces the conversation's answer entirely, so the command does not change
    // the conversation's state either.
    if (!text.isEmpty() && m_replies.contains(name)) {
        WriteLines(m_replies.value(name));
        return;
    }
    if (name == QLatin1String("STOP") || text.startsWith(QChar(3)))
        m_pacedLines.clear();
    const bool wasSampling = m_conversation.Sampling();
    // With a pace set, the answer is cut after each line feed and queued for SendDue: "a\r\nb"
    // becomes "a\r\n" and "b". A last piece without a line feed is kept too.
    if (name == QLatin1String("DOWNLOAD") && m_castPace.count() > 0) {
        m_pacedLines.clear();
        const QByteArray cast = m_conversation.Answer(line);
        for (qsizetype from = 0; from < cast.size();) {
            const qsizetype end = cast.indexOf('\n', from);
            const qsizetype next = end < 0 ? cast.size() : end + 1;
            m_pacedLines << cast.mid(from, next - from);
            from = next;
        }
        m_nextPacedLine = Clock::now();
        return;
    }
    Write(m_conversation.Answer(line));
    // Only when this command started the sampling is the first data line due at once; otherwise
    // the running schedule stays.
    if (m_conversation.Sampling() && !wasSampling)
        m_nextData = Clock::now();
    if (m_conversation.TakeImageLoadRequest())
        StartImageLoad();
    if (m_conversation.TakeImageDumpRequest()) {
        m_xmState = XmSend::WaitCrcRequest;
        m_xmAttempts = 0;
        m_xmDeadline = Clock::now() + XModemWait;
    }
}

// The sending side of an image dump: the block goes out on the receiver's CRC request, then an EOT
// once it is acknowledged, and the dump counts as completed when the EOT is acknowledged too. Each
// byte, even one the state ignores, renews the deadline.
void SimulatedSensor::HandleXModemByte(char byte)
{
    m_xmDeadline = Clock::now() + XModemWait;
    switch (m_xmState) {
    case XmSend::WaitCrcRequest:
        if (byte == XmCrcRequest) {
            SendBlock();
            m_xmState = XmSend::WaitBlockAck;
        }
        break;
    case XmSend::WaitBlockAck:
        if (byte == XmAck) {
            Write(QByteArray(1, XmEot));
            m_xmState = XmSend::WaitEotAck;
            m_xmAttempts = 0;
        } else if (byte == XmNak) {
            // The first send and nine repeats: the tenth NAK ends the dump without counting it as
            // completed.
            if (++m_xmAttempts >= MaxXModemAttempts)
                m_xmState = XmSend::Idle;
            else
                SendBlock();
        }
        break;
    case XmSend::WaitEotAck:
        if (byte == XmAck) {
            m_xmState = XmSend::Idle;
            ++m_completedDumps;
        } else if (byte == XmNak) {
            if (++m_xmAttempts >= MaxXModemAttempts)
                m_xmState = XmSend::Idle;
            else
                Write(QByteArray(1, XmEot));
        }
        break;
    case XmSend::Idle:
        break;
    }
}

// Sends the one block of a dump: SOH, block number 1, its complement 254, the data and the CRC,
// high byte first. Bad CRCs are used up before cut blocks, so SetXModemFaults(1, 1) gives a bad
// CRC, then a cut block, then a good one.
void SimulatedSensor::SendBlock()
{
    // The default is stored once made, so a later change of the serial number no longer alters it.
    // The serial comes from m_conversation because Serial() would lock m_mutex again.
    if (m_image.size() != XModemDataSize)
        m_image = SensorLines::DefaultCorvoImage(m_deviceType, m_conversation.Serial());
    const int32_t crc = XModemCrc16(m_image);
    QByteArray frame;
    frame.append(XmSoh).append(char(1)).append(char(254)).append(m_image);
    char high = static_cast<char>(crc >> 8);
    char low = static_cast<char>(crc & 0xFF);
    const bool corrupt = m_badCrcLeft > 0;
    const bool cutShort = !corrupt && m_truncatedLeft > 0;
    if (corrupt) {
        --m_badCrcLeft;
        // Swapping spoils the CRC unless both bytes are equal: 0x1234 goes out as 34 12, while
        // 0x5555 would stay the same and goes out as 55 AA.
        std::swap(high, low);
        if (high == low)
            low = static_cast<char>(~low);
    } else if (cutShort) {
        --m_truncatedLeft;
    }
    frame.append(high).append(low);
    if (cutShort)
        frame.truncate(TruncatedBlockLength);
    ++m_blockSends;
    Write(frame);
}

// Text typed into a file goes there line by line; an ETX ends the file,
// and whatever follows it on the line is a command again.
void SimulatedSensor::HandleCaptureByte(char byte)
{
    if (byte == Etx) {
        if (!m_line.isEmpty())
            m_conversation.CaptureLine(m_line);
        m_line.clear();
        m_conversation.EndCapture();
    } else if (byte == '\r') {
        // An empty line belongs to the file, so it is passed on here, while ETX passes on only a
        // rest that is not empty: "a\r\rb" and ETX give "a", "" and "b".
        m_conversation.CaptureLine(m_line);
        m_line.clear();
    } else if (byte != '\n' && m_line.size() < MaxLineLength) {
        m_line += QChar(static_cast<char16_t>(static_cast<uint8_t>(byte)));
    }
}

// The sensor is the receiver here: it asks for CRC blocks, and SendDue repeats the request every
// second until a block begins to arrive.
void SimulatedSensor::StartImageLoad()
{
    m_loadState = XmReceive::WaitBlock;
    m_loadBuffer.clear();
    m_blockSeen = false;
    Write(QByteArray(1, XmCrcRequest));
    m_nextCrcRequest = Clock::now() + CrcRequestInterval;
    m_loadDeadline = Clock::now() + XModemWait;
}

void SimulatedSensor::HandleImageLoadByte(char byte)
{
    m_loadDeadline = Clock::now() + XModemWait;
    if (m_loadState == XmReceive::WaitEot) {
        if (byte == XmEot) {
            Write(QByteArray(1, XmAck));
            if (m_notSaved) {
                WriteLines({QStringLiteral("Data not saved")});
            } else {
                // The image replaces the old one only after the EOT; a load that is cancelled,
                // times out or is set not to save leaves m_image as it was.
                m_image = m_loadedImage;
                ++m_savedImages;
                WriteLines({QStringLiteral("Data saved")});
            }
            m_loadState = XmReceive::Idle;
        } else if (byte == Can) {
            m_loadState = XmReceive::Idle;
        }
        return;
    }
    // A CAN cancels only where a frame would begin, as the same value can occur in the data or the
    // CRC.
    if (m_loadBuffer.isEmpty() && byte == Can) {
        m_loadState = XmReceive::Idle;
        return;
    }
    m_loadBuffer.append(byte);
    if (m_loadBuffer.size() == XModemFrameSize)
        HandleBlock();
}

void SimulatedSensor::HandleBlock()
{
    m_blockSeen = true;
    // Emptied before the check, so that after a NAK the repeated block is collected from its first
    // byte.
    const QByteArray frame = std::exchange(m_loadBuffer, QByteArray());
    const QByteArray data = frame.mid(3, XModemDataSize);
    const int32_t crc = (static_cast<uint8_t>(frame[131]) << 8) | static_cast<uint8_t>(frame[132]);
    const bool good = frame[0] == XmSoh && frame[1] == 1 && static_cast<uint8_t>(frame[2]) == 254 &&
                      XModemCrc16(data) == crc;
    // Only good blocks use up the NAKs asked for: with 2 set, two good blocks are refused and the
    // third is accepted, however many bad ones come between.
    if (!good || m_nakBlocksLeft > 0) {
        if (good)
            --m_nakBlocksLeft;
        Write(QByteArray(1, XmNak));
        return;
    }
    m_loadedImage = data;
    Write(QByteArray(1, XmAck));
    m_loadState = XmReceive::WaitEot;
}

// Does what is due at this turn, with m_mutex held. A transfer in either direction returns early,
// which keeps data lines and noise out of its bytes; paced lines go first, one a turn.
void SimulatedSensor::SendDue(Clock::time_point now)
{
    if (!m_silent && !m_pacedLines.isEmpty() && now >= m_nextPacedLine) {
        Write(m_pacedLines.takeFirst());
        m_nextPacedLine = now + m_castPace;
    }
    if (m_loadState != XmReceive::Idle) {
        if (now >= m_loadDeadline) {
            m_loadState = XmReceive::Idle; // the sender went away
        } else if (!m_blockSeen && m_loadBuffer.isEmpty() && now >= m_nextCrcRequest) {
            Write(QByteArray(1, XmCrcRequest));
            m_nextCrcRequest = now + CrcRequestInterval;
        }
        return;
    }
    if (m_xmState != XmSend::Idle) {
        if (now >= m_xmDeadline)
            m_xmState = XmSend::Idle; // the receiver went away
        return;
    }
    if (m_silent || !(m_conversation.Sampling() || m_garbage) || now < m_nextData)
        return;
    if (m_garbage) {
        Write(Noise(40));
    } else {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        WriteLines({m_conversation.DataLine(m_dataLines, now, m_wrongChecksums)});
        ++m_dataLines;
    }
    // Counted from the due time, not from now, so small delays do not add up. With an interval of
    // 100, a line due at 1000 and sent at 1030 is followed at 1100; sent at 1350, the missed lines
    // are skipped and the next is due at 1450.
    m_nextData += m_interval;
    if (m_nextData < now)
        m_nextData = now + m_interval;
}

void SimulatedSensor::Write(const QByteArray& bytes)
{
    // Nobody reading (port closed) fills the pty; the rest is lost, as on a
    // real line.
    if (const int rate = LineBaudRate(); rate != m_writeRate) {
        m_writeRate = rate;
        // Where in m_sent the writing at this rate began. Going back to an earlier rate overwrites
        // its entry, so SentSinceRate starts at the latest switch to that rate.
        m_rateStarts[rate] = m_sent.size();
    }
    qsizetype offset = 0;
    while (m_master >= 0 && offset < bytes.size()) {
        const ssize_t count = ::write(m_master, bytes.constData() + offset, bytes.size() - offset);
        if (count <= 0)
            break;
        offset += count;
    }
    // Only what the terminal took is recorded, so Sent never holds bytes that were lost.
    m_sent += bytes.left(offset);
}

void SimulatedSensor::WriteLines(const QStringList& lines)
{
    Write(SensorLines::WireLines(lines));
}

// A linear congruential generator: the bytes follow from the seed alone, so runs from the same
// seed repeat them, while successive calls go on to new ones.
QByteArray SimulatedSensor::Noise(int length)
{
    QByteArray bytes;
    for (int i = 0; i < length; ++i) {
        m_noiseSeed = m_noiseSeed * 1103515245u + 12345u;
        bytes.append(static_cast<char>((m_noiseSeed >> 16) & 0xFF));
    }
    return bytes;
}

void SimulatedSensor::SetSerial(const QString& serial)
{
    std::lock_guard lock(m_mutex);
    m_conversation.SetSerial(serial);
}

QString SimulatedSensor::Serial() const
{
    std::lock_guard lock(m_mutex);
    return m_conversation.Serial();
}

void SimulatedSensor::SetConfig(const QString& config)
{
    std::lock_guard lock(m_mutex);
    m_conversation.SetConfig(config);
}

void SimulatedSensor::SetFirmware(const QString& firmware)
{
    std::lock_guard lock(m_mutex);
    m_conversation.SetFirmware(firmware);
}

// The callback runs with m_mutex held, so it can change the conversation between two turns of the
// thread, but must not call methods here that take the lock.
void SimulatedSensor::WithConversation(const std::function<void(SensorConversation&)>& use)
{
    std::lock_guard lock(m_mutex);
    use(m_conversation);
}

void SimulatedSensor::WithTarget(const std::function<void(SimulatedTarget&)>& use)
{
    std::lock_guard lock(m_mutex);
    use(m_conversation.Target());
}

// Applies from the next DOWNLOAD: with 0 its answer is written in one go. Lines already queued
// stay queued and take the new pace after the next one.
void SimulatedSensor::SetCastPace(std::chrono::milliseconds pace)
{
    {
        std::lock_guard lock(m_mutex);
        m_castPace = pace;
    }
    Wake();
}

void SimulatedSensor::SetDataInterval(std::chrono::milliseconds interval)
{
    {
        std::lock_guard lock(m_mutex);
        // An interval of 0 would make a line due at every turn, and the thread would never sleep.
        m_interval = std::max(interval, std::chrono::milliseconds(1));
        m_nextData = Clock::now();
    }
    Wake();
}

void SimulatedSensor::SetSampling(bool sampling)
{
    {
        std::lock_guard lock(m_mutex);
        m_conversation.SetSampling(sampling);
        m_nextData = Clock::now();
    }
    Wake();
}

bool SimulatedSensor::IsSampling() const
{
    std::lock_guard lock(m_mutex);
    return m_conversation.Sampling();
}

void SimulatedSensor::SetCalibrationImage(const QByteArray& image)
{
    std::lock_guard lock(m_mutex);
    // Always exactly one block of data: 100 bytes are filled up with 28 zeros, and longer input is
    // cut.
    m_image = image.left(XModemDataSize).leftJustified(XModemDataSize, '\0');
}

QByteArray SimulatedSensor::CalibrationImage() const
{
    std::lock_guard lock(m_mutex);
    if (m_image.size() != XModemDataSize)
        return SensorLines::DefaultCorvoImage(m_deviceType, m_conversation.Serial());
    return m_image;
}

int SimulatedSensor::SavedImages() const
{
    std::lock_guard lock(m_mutex);
    return m_savedImages;
}

void SimulatedSensor::SetImageLoadFaults(int nakBlocks, bool notSaved)
{
    std::lock_guard lock(m_mutex);
    m_nakBlocksLeft = nakBlocks;
    m_notSaved = notSaved;
}

void SimulatedSensor::SetReply(const QString& command, const QStringList& lines)
{
    std::lock_guard lock(m_mutex);
    // Stored the way HandleLine looks it up, so the command has to be the bare name, without a
    // comma and parameters.
    m_replies.insert(command.trimmed().toUpper(), lines);
}

void SimulatedSensor::SetSilent(bool silent)
{
    {
        std::lock_guard lock(m_mutex);
        m_silent = silent;
    }
    Wake();
}

void SimulatedSensor::SetOnlyBaudRate(int baud)
{
    std::lock_guard lock(m_mutex);
    // With 0, every rate is understood.
    m_onlyBaud = baud;
}

void SimulatedSensor::SetNoiseAtOtherRates(bool noise)
{
    std::lock_guard lock(m_mutex);
    m_noiseAtOtherRates = noise;
}

void SimulatedSensor::SetGarbage(bool garbage)
{
    {
        std::lock_guard lock(m_mutex);
        m_garbage = garbage;
        m_nextData = Clock::now();
    }
    Wake();
}

void SimulatedSensor::SetWrongChecksums(bool wrong)
{
    std::lock_guard lock(m_mutex);
    m_wrongChecksums = wrong;
}

void SimulatedSensor::SetXModemFaults(int badCrc, int truncated)
{
    std::lock_guard lock(m_mutex);
    m_badCrcLeft = std::max(0, badCrc);
    m_truncatedLeft = std::max(0, truncated);
}

void SimulatedSensor::SetLoopback(bool loopback)
{
    std::lock_guard lock(m_mutex);
    m_loopback = loopback;
}

// Writes from the caller's thread; the lock keeps the bytes from mixing with an answer being sent.
void SimulatedSensor::Send(const QByteArray& bytes)
{
    std::lock_guard lock(m_mutex);
    Write(bytes);
}

QByteArray SimulatedSensor::Received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

QByteArray SimulatedSensor::Sent() const
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}

QByteArray SimulatedSensor::SentSinceRate(int baud) const
{
    std::lock_guard lock(m_mutex);
    if (!m_rateStarts.contains(baud))
        return {};
    return m_sent.mid(m_rateStarts.value(baud));
}

QStringList SimulatedSensor::Commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

int SimulatedSensor::DataLinesSent() const
{
    std::lock_guard lock(m_mutex);
    return m_dataLines;
}

int SimulatedSensor::BlockSends() const
{
    std::lock_guard lock(m_mutex);
    return m_blockSends;
}

int SimulatedSensor::CompletedDumps() const
{
    std::lock_guard lock(m_mutex);
    return m_completedDumps;
}

// Looks through all commands since the start, so one that came before the call counts at once. The
// whole trimmed line has to match, parameters included, in any case.
bool SimulatedSensor::WaitForCommand(const QString& command, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] {
        for (const QString& line : m_commands) {
            if (line.compare(command, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    });
}

// The size counts all bytes since the start, not those that come after the call.
bool SimulatedSensor::WaitForReceivedSize(qsizetype size, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_received.size() >= size; });
}

bool SimulatedSensor::WaitForCompletedDumps(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_completedDumps >= count; });
}

// Two ports give a value such as "1=/dev/pts/3,2=/dev/pts/4", in the order of their numbers.
// Whether the variable was set is kept apart, as qgetenv gives an empty value for an unset one
// too.
ScopedPortTable::ScopedPortTable(const QMap<int, QString>& ports)
    : m_wasSet(qEnvironmentVariableIsSet("KELDAVINE_PORTS")), m_previous(qgetenv("KELDAVINE_PORTS"))
{
    QStringList items;
    for (auto it = ports.cbegin(); it != ports.cend(); ++it)
        items << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    qputenv("KELDAVINE_PORTS", items.join(u',').toLocal8Bit());
}

ScopedPortTable::~ScopedPortTable()
{
    if (m_wasSet)
        qputenv("KELDAVINE_PORTS", m_previous);
    else
        qunsetenv("KELDAVINE_PORTS");
}

bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Lets queued signals and timers of the calling thread run, which the condition may depend
        // on.
        QCoreApplication::processEvents();
        if (done())
            return true;
        // Checked after the condition, so it is tried at least once even with a timeout of 0.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
