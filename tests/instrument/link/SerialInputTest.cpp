// What a window makes of the bytes its sensor sends: lines split at CR in
// whatever pieces they arrive, the input-busy flag, the states the sensor's
// messages announce, reply lines, the XMODEM and calibration-upload
// diversions, and text that never ends a line.

#include "SerialInputTestSupport.h"

#include "datafiles/LogFile.h"
#include "instrument/link/WindowXModem.h"
#include "processing/LineTestLines.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace testlines;

namespace {

// A stream as a Lumivane and a Nerio might send it: a message, a data line,
// a "!" message, a decimal line, a line ended by a CR alone, an empty line.
const QByteArray Stream =
    "Ready\r\n" + StarD.toLatin1() + "\r\n!Battery low\r\n" + Nerio4Long.toLatin1() + "\r\nS>\r\r\nDone.\r\n";
// Traced from Stream: in "S>\r\r\n" the first CR ends "S>", the second ends an empty line, and the
// LF left over is dropped from the start of "Done.".
const QStringList StreamLines{"Ready", StarD, "!Battery low", Nerio4Long, "S>", "", "Done."};
const QStringList StreamDataLines{StarD, Nerio4Long};

// A way to cut a stream. The pieces must join up to the input again, in order, or the expected
// lines no longer apply; the name marks the failing pass.
struct Chunking {
    const char* name;
    std::function<QList<QByteArray>(const QByteArray&)> split;
};

// An unreadable file yields a marker text rather than empty bytes, so a comparison with an empty
// log cannot pass by mistake.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

// The last piece may be shorter: 16 bytes cut by 7 give 7, 7 and 2. Empty input gives no pieces.
// The size must be above zero, or the loop never advances.
QList<QByteArray> Pieces(const QByteArray& bytes, qsizetype size)
{
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < bytes.size(); at += size)
        pieces << bytes.mid(at, size);
    return pieces;
}

// Cut between every CR and the LF after it.
QList<QByteArray> InsideCrLf(const QByteArray& bytes)
{
    QList<QByteArray> pieces;
    qsizetype start = 0;
    for (qsizetype at = bytes.indexOf("\r\n"); at >= 0; at = bytes.indexOf("\r\n", at + 1)) {
        // The piece ends with the CR, and the LF opens the next one: "A\r\nB\r\n" becomes "A\r",
        // "\nB\r" and "\n".
        pieces << bytes.mid(start, at + 1 - start);
        start = at + 1;
    }
    pieces << bytes.mid(start);
    return pieces;
}

const Chunking Chunkings[] = {
    {"all at once", [](const QByteArray& b) { return QList<QByteArray>{b}; }},
    {"one byte a tick", [](const QByteArray& b) { return Pieces(b, 1); }},
    {"seven bytes a tick, inside records", [](const QByteArray& b) { return Pieces(b, 7); }},
    {"between CR and LF", InsideCrLf},
};

} // namespace

TEST_F(SerialInputTest, LinesArriveWholeHoweverTheBytesAreCut)
{
    for (const Chunking& chunking : Chunkings) {
        SCOPED_TRACE(chunking.name);
        for (const QByteArray& piece : chunking.split(Stream))
            Tick(piece);
        EXPECT_EQ(TerminalLines(), StreamLines);
        EXPECT_EQ(QueuedLines(), StreamDataLines);
        // The last LF must be gone as well, even where a cutting brings it alone in a tick after
        // its CR. Anything left here would also run into the next pass, since the window is not
        // reset between passes.
        EXPECT_EQ(window.Record.InputBuffer, "");
    }
}

TEST_F(SerialInputTest, ALineFinishedInALaterTickLosesOnlyItsLeadingLineFeed)
{
    Tick("Ready\r\nSl");
    EXPECT_EQ(TerminalLines(), QStringList{"Ready"});
    // The LF after "Ready" is already removed, so the waiting text starts with the first real
    // character of the next line.
    EXPECT_EQ(window.Record.InputBuffer, "Sl");
    Tick("eeping\r");
    EXPECT_EQ(TerminalLines(), QStringList{"Sleeping"});
    EXPECT_EQ(window.Record.State, StateSleeping);
    // Only the first LF of a line goes, and only at its start, whichever tick
    // brings the next one.
    Tick("\n\nA\nB\r");
    EXPECT_EQ(TerminalLines(), QStringList{"\nA\nB"});
    Tick("C\r\n");
    // The LF that closed "C" went in the tick before. This one is therefore a second LF and stays
    // as text, although it is the first byte of its tick.
    Tick("\nD\r");
    EXPECT_EQ(TerminalLines(), (QStringList{"C", "\nD"}));
}

TEST_F(SerialInputTest, ReceivedTextIsKeptForTheTerminalAndMarksTheWindow)
{
    InstrumentRecord& record = window.Record;
    Tick();
    EXPECT_FALSE(record.UnsavedData);
    EXPECT_EQ(record.LastActivityTime, 0);
    Tick("S>");
    EXPECT_TRUE(record.UnsavedData);
    EXPECT_GT(record.LastActivityTime, 40000);
    // ResponseText keeps the CR and LF bytes, unlike the terminal lines, and goes on growing
    // across ticks.
    Tick("\r\nok\r\n");
    EXPECT_EQ(record.ResponseText, "S>\r\nok\r\n") << "no sensor record came to clear it";
}

TEST_F(SerialInputTest, InputStaysBusyUntilTwoTicksFindNothingWaiting)
{
    // A reference, so each check below reads the field as the latest tick left it.
    bool& busy = window.Record.InputBusy;
    Tick("Ready\r\n");
    EXPECT_TRUE(busy);
    Tick("S>\r\n");
    EXPECT_TRUE(busy);
    // One empty tick is not enough, as a sensor may pause in the middle of its output; the second
    // in a row clears the flag.
    Tick();
    EXPECT_TRUE(busy);
    Tick();
    EXPECT_FALSE(busy);
    Tick();
    EXPECT_FALSE(busy);
    // After three empty ticks the count reads -1, so it is no running total of them.
    EXPECT_EQ(window.InputCounters.IdleTicks, -1);
    // Half a line keeps it busy, however long its end takes.
    Tick("Sleep");
    for (int tick = 0; tick < 5; ++tick)
        Tick();
    EXPECT_TRUE(busy);
}

TEST_F(SerialInputTest, TheSensorsMessagesSetTheState)
{
    // Each row starts from StateNoData and a countdown of 7. Those values in the last two columns
    // therefore mean that the line changed nothing.
    struct Case {
        const char* line;
        bool downloading;
        InstState state;
        int16_t countdown;
    };
    // The countdown drops the fraction, so 2.5 gives 2 and -.5 gives 0, and a start message
    // without a number also gives 0. 99999 does not fit the 16-bit field, whose largest value is
    // 32767.
    const Case cases[] = {
        {"Starting in 30 seconds", false, StateStarting, 30},
        {"Sampling starts in 2.5 s", false, StateStarting, 2},
        {"starts in -.5", false, StateStarting, 0},
        {"Starting in a moment", false, StateStarting, 0},
        {"Starting in 99999 s", false, StateStarting, 7}, // too large: the countdown stays
        {"Sleeping... ready to wake", false, StateSleeping, 7},
        {"STOPPED", false, StateStopped, 7},
        {"Log abort", false, StateStopped, 7},
        {"Woke up", false, StateStopped, 7},
        {"Ready", false, StateStopped, 7},
        {"Turning on lamp", false, StateWaking, 7},
        {"Shutter..done", false, StateStopped, 7},
        {"Opening shutter", false, StateOpenShutter, 7},
        {"Closing Shutter", false, StateCloseShutter, 7},
        {"12,1,2,3,4,5", false, StateSampling, 7},
        {"12,1,2,3,4,5", true, StateDownloading, 7},
        {"12,1,2,3,4", false, StateNoData, 7}, // four commas: no data line
        {"x12,1,2,3,4,5", false, StateNoData, 7},
        {"Battery 12.1 V", false, StateNoData, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Without these resets a row could pass on what the row before it left behind.
        window.Record.State = StateNoData;
        window.Record.StartCountdown = 7;
        window.Record.Downloading = c.downloading;
        Tick(QByteArray(c.line) + "\r\n");
        EXPECT_EQ(window.Record.State, c.state);
        EXPECT_EQ(window.Record.StartCountdown, c.countdown);
    }
}

TEST_F(SerialInputTest, RecordsSetSamplingOrDownloadingWhateverTheyHold)
{
    // The record's own text contains "sleeping", a word that sets StateSleeping in an ordinary
    // message. Being a record must decide first, or measured data could change the state.
    Tick(WithChecksum("*Dsleeping").toLatin1() + "\r");
    EXPECT_EQ(window.Record.State, StateSampling);
    window.Record.Downloading = true;
    Tick(StarD.toLatin1() + "\r");
    EXPECT_EQ(window.Record.State, StateDownloading);
}

TEST_F(SerialInputTest, AShutterMessageCountsWhileItIsStillArriving)
{
    InstrumentRecord& record = window.Record;
    record.State = StateStopSent;
    const QByteArray message = "Opening shutter...";
    for (qsizetype at = 0; at < message.size(); ++at) {
        Tick(message.mid(at, 1));
        // at + 1 is the number of bytes received so far. The phrase has 15 characters, so the
        // state must change at index 14, with the dots still to come and no CR in sight.
        const bool complete = at + 1 >= qsizetype(strlen("Opening shutter"));
        EXPECT_EQ(record.State, complete ? StateOpenShutter : StateStopSent) << at;
    }
    // While the line waits for its end, every tick says so again.
    record.State = StatePending;
    Tick();
    EXPECT_EQ(record.State, StateOpenShutter);
    // An earlier row wins over a later one, whichever arrives first.
    Tick("..done");
    EXPECT_EQ(record.State, StateOpenShutter);
    // The finished line goes through the whole table, and the next line starts
    // with nothing found.
    Tick("\r\nClosing");
    EXPECT_EQ(record.State, StateStopped);
    Tick(" shutter");
    EXPECT_EQ(record.State, StateCloseShutter);
    Tick("\r\nReady\r\nDone soon..");
    EXPECT_EQ(record.State, StateStopped);
    // Moved away from StateStopped, so that the check after "DONE" proves this tick set it and not
    // the earlier "Ready".
    record.State = StateSampling;
    Tick("DONE");
    EXPECT_EQ(record.State, StateStopped);
}

TEST_F(SerialInputTest, ACastEndsOnItsClosingWordsWhereverTheyStand)
{
    InstrumentRecord& record = window.Record;
    const char* endings[] = {"End of cast\r\n", "Cast 3 'Done'\r\n"};
    for (const char* ending : endings) {
        SCOPED_TRACE(ending);
        record.CastEnded = false;
        record.Downloading = true;
        Tick(StarD.toLatin1() + "\r\n");
        // Three bytes a tick cut the closing words apart: "End", " of", " ca", "st\r", "\n". A
        // search in each piece alone would miss them.
        TickInPieces(ending, 3);
        EXPECT_TRUE(record.CastEnded);
    }
    // Text that waited before the download began counts too.
    record.Downloading = false;
    record.CastEnded = false;
    Tick("end of ca");
    EXPECT_FALSE(record.CastEnded);
    record.Downloading = true;
    // There is no CR yet: the words count as soon as they are complete, before the line ends.
    Tick("st");
    EXPECT_TRUE(record.CastEnded);
    // Nothing is looked for while no cast downloads.
    record.Downloading = false;
    record.CastEnded = false;
    // The leading CR LF finishes the "end of cast" still waiting from above, so two closing lines
    // pass here and neither may set the flag.
    Tick("\r\nEnd of cast\r\n");
    EXPECT_FALSE(record.CastEnded);
}

TEST_F(SerialInputTest, DownloadedLinesAreCountedByType)
{
    InstrumentRecord& record = window.Record;
    record.Downloading = true;
    Tick(StarD.toLatin1() + "\r\n" + StarV.toLatin1() + "\r\n" + StarH.toLatin1() + "\r\n" + "S>\r\n");
    // Of the four lines only StarD raises this count. StarV is queued as data but not counted
    // here, and StarH and "S>" are neither.
    EXPECT_EQ(record.DownloadLineCount, 1);
    EXPECT_EQ(record.State, StateDownloading);
    EXPECT_EQ(QueuedLines(), (QStringList{StarD, StarV}));
}

TEST_F(SerialInputTest, ReplyLinesAreKeptWhileACommandIsPending)
{
    InstrumentRecord& record = window.Record;
    Tick("before\r\n");
    EXPECT_EQ(record.ReplyCount, 0);
    record.PendingCommand = "VER";
    // The "\r\r\n" ends two empty lines, which the terminal shows and the reply leaves out. "S>"
    // has no CR, so it stays waiting and reaches neither.
    TickInPieces("VER\r\n\r\nFirmware 1.81\r\n\r\r\nS>", 4);
    ASSERT_EQ(record.ReplyCount, 2) << "empty lines are not kept";
    EXPECT_EQ(record.ReplyLines[0], "VER");
    EXPECT_EQ(record.ReplyLines[1], "Firmware 1.81");
    EXPECT_EQ(TerminalLines(), (QStringList{"before", "VER", "", "Firmware 1.81", "", ""}));
}

TEST_F(SerialInputTest, AReplyKeepsItsFirstTwoHundredLines)
{
    InstrumentRecord& record = window.Record;
    record.PendingCommand = "DIR";
    QByteArray reply;
    for (int i = 0; i < 205; ++i)
        reply += "line " + QByteArray::number(i) + "\r\n";
    TickInPieces(reply, 500);
    EXPECT_EQ(record.ReplyCount, MaxStoredReplyLines);
    EXPECT_EQ(record.ReplyLines[199], "line 199");
    EXPECT_EQ(record.ReplyLines[200], "") << "the last index is never filled here";
    EXPECT_EQ(TerminalLines().size(), 205) << "the terminal still sees every line";
}

TEST_F(SerialInputTest, ACalibrationUploadsReplyBypassesTheLines)
{
    InstrumentRecord& record = window.Record;
    record.PendingCommand = "LOADCFG";
    // Text from before the upload must not survive it, or the "Ready" further down would arrive as
    // "halfReady".
    record.InputBuffer = "half";
    Tick("LOADCFG\r\nC");
    Tick("C");
    // The block gathers the bytes of both ticks with CR and LF untouched, because the upload needs
    // them as sent and not as lines.
    EXPECT_EQ(record.XModem.Block, "LOADCFG\r\nCC");
    EXPECT_EQ(record.InputBuffer, "");
    EXPECT_EQ(record.ReplyCount, 0);
    EXPECT_TRUE(TerminalLines().isEmpty());
    EXPECT_TRUE(QueuedLines().isEmpty());
    EXPECT_EQ(record.ResponseText, "LOADCFG\r\nCC");
    // Once the reply is in, lines split as before, from a clean start.
    record.PendingCommand.clear();
    Tick("Ready\r\n");
    EXPECT_EQ(TerminalLines(), QStringList{"Ready"});
}

TEST_F(SerialInputTest, AnXModemTransferTakesTheInputUntilItEnds)
{
    InstrumentRecord& record = window.Record;
    record.XModemActive = true;
    // In this state the next tick makes the receiver send "C", by which XMODEM asks for blocks
    // with a CRC.
    record.XModem.State = XmStart;
    Tick("dumpcfg\r\n");
    EXPECT_EQ(Sensor().TakeWritten(), "C") << "the receiver asks for the first block";
    EXPECT_TRUE(TerminalLines().isEmpty());
    // The CR LF would normally end a line. During the transfer the text stays whole in the buffer,
    // and cancelling must remove it before lines are split again.
    EXPECT_EQ(record.InputBuffer, "dumpcfg\r\n");
    XModemCancel(window);
    Tick("Ready\r\n");
    EXPECT_EQ(TerminalLines(), QStringList{"Ready"}) << "the cancelled transfer left nothing behind";
}

TEST_F(SerialInputTest, AFullWindowQueueDropsItsOldestLinesAndCountsThem)
{
    QByteArray lines;
    for (int i = 0; i < WindowQueueSize + 5; ++i)
        lines += CommaLine(8, QString::number(i)).toLatin1() + "\r\n";
    TickInPieces(lines, 4096);
    // The queue holds one line fewer than WindowQueueSize. With five lines beyond that size, 5 + 1
    // = 6 are dropped, numbers 0 to 5, and number 6 becomes the oldest.
    EXPECT_EQ(window.InputCounters.DroppedDataLines, 6);
    const QStringList queued = QueuedLines();
    ASSERT_EQ(queued.size(), WindowQueueSize - 1);
    EXPECT_TRUE(queued.front().startsWith("6,")) << "the newest lines stay";
}

TEST_F(SerialInputTest, TextThatNeverEndsALineIsHeldInBoundedMemory)
{
    InstrumentRecord& record = window.Record;
    // A megabyte of noise, as from a sensor at the wrong baud rate.
    QByteArray noise(1024 * 1024, ' ');
    // Every third byte is 0xE9, outside ASCII; the others run from 0x20 to 0x7E. No CR or LF can
    // occur, so no line ever ends.
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = i % 3 == 0 ? '\xe9' : char(0x20 + (i * 37) % 0x5F);
    TickInPieces(noise, 4096);
    EXPECT_EQ(record.InputBuffer.size(), ReceivedTextCap);
    EXPECT_EQ(record.ResponseText.size(), ReceivedTextCap);
    // Latin-1 turns each byte into one character, so the cap in characters matches the same number
    // of bytes from the end of the noise.
    EXPECT_EQ(record.InputBuffer, QString::fromLatin1(noise.right(ReceivedTextCap)))
        << "the newest text stays";
    EXPECT_TRUE(record.InputBusy);
    EXPECT_TRUE(TerminalLines().isEmpty());
    // The sensor recovers: the noise ends as one line, and the lines after it
    // arrive as they should.
    Tick("\r\nOpening shutter\r\n" + StarD.toLatin1() + "\r\n");
    const QStringList lines = TerminalLines();
    ASSERT_EQ(lines.size(), 3);
    // The text that arrives with the closing CR pushes some of the oldest noise out before the
    // line is split off. The line is therefore a little shorter than the cap, hence the allowance
    // of 100.
    EXPECT_GT(lines[0].size(), ReceivedTextCap - 100);
    EXPECT_TRUE(QString::fromLatin1(noise).endsWith(lines[0]));
    EXPECT_EQ(lines.mid(1), (QStringList{"Opening shutter", StarD}));
    // Lines take effect in order, so the data line after "Opening shutter" has the last word.
    EXPECT_EQ(record.State, StateSampling);
}

TEST_F(SerialInputTest, InputThatOthersEmptiedIsSearchedAfresh)
{
    InstrumentRecord& record = window.Record;
    Tick("Opening shutter");
    EXPECT_EQ(record.State, StateOpenShutter);
    // A reply parser takes the waiting text away and leaves something else.
    record.InputBuffer = "xy";
    record.State = StateStopped;
    Tick("z\r\n");
    EXPECT_EQ(TerminalLines(), QStringList{"xyz"});
    EXPECT_EQ(record.State, StateStopped);
}

TEST_F(SerialInputTest, AVanishedLinkReadsAsNothingReceived)
{
    Tick("Rea");
    Sensor().Vanish();
    Tick();
    // Losing the link neither drops nor ends the half line, and the flag stays set because that
    // line is still waiting.
    EXPECT_EQ(window.Record.InputBuffer, "Rea");
    EXPECT_TRUE(window.Record.InputBusy);
}

TEST_F(SerialInputTest, EverySlotHasItsOwnInputAndOnlyMainWindowSlotsExist)
{
    WindowContext& other = Window(5);
    other.ResetForNewWindow();
    other.Link().SetCommPort(2);
    other.Link().SetPortOpen(true);
    other.OnPort.SensorBecameOwn(other.Record.Instrument);
    AsFake(other.Link()).Receive("Slee");
    // Both windows now hold half a line, "Slee" in one and "Sto" in the other. A buffer or search
    // position shared between slots would mix them up.
    Tick("Ready\r\nSto");
    ProcessSerialInput(Window(5));
    AsFake(other.Link()).Receive("ping\r");
    Tick("pped\r");
    ProcessSerialInput(Window(5));
    EXPECT_EQ(TerminalLines(), (QStringList{"Ready", "Stopped"}));
    EXPECT_EQ(Drain(other.TerminalQueue), QStringList{"Sleeping"});
    EXPECT_EQ(other.Record.State, StateSleeping);
    other.ResetForNewWindow();
    // Slot 5 worked above; the next number must throw rather than reach past the windows.
    EXPECT_THROW(ProcessSerialInput(Window(6)), std::out_of_range);
}

TEST_F(SerialInputTest, TheRawLogHoldsEveryByteAsItArrived)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("untitled12.raw");
    auto log = std::make_shared<LogFile>(path);
    ASSERT_TRUE(log->Open(QIODevice::Truncate));
    AttachRawLog(window.Record.Files, log);
    QByteArray bytes = Stream;
    // All 256 values, zero, CR and LF included, so any text conversion or line-end translation on
    // the way to the log would show.
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    TickInPieces(bytes, 5);
    // This command diverts the input away from the lines, but the byte must still reach the log.
    window.Record.PendingCommand = "LOADCFG";
    Tick("C");
    // The log is still open while the file is read, so the bytes must already have left its write
    // buffer.
    EXPECT_EQ(Contents(path), bytes + "C");
}

TEST_F(SerialInputTest, ARawLogThatCannotBeWrittenIsToldOnceAndTheLinesGoOn)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("untitled12.raw");
    auto log = std::make_shared<LogFile>(path);
    ASSERT_TRUE(log->Open(QIODevice::Truncate));
    AttachRawLog(window.Record.Files, log);
    Tick("Ready\r\n");
    // The record still holds the closed log, so the next write to it fails.
    log->Close(); // the drive is gone
    Tick(StarD.toLatin1() + "\r\n");
    Tick("S>\r\n");
    // Two ticks brought bytes after the close, but only the first failure is reported.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith("Error writing " + path + ": ")) << told[0].toStdString();
    EXPECT_TRUE(
        told[0].endsWith(". The raw log keeps what was received before; nothing more is written to it."))
        << told[0].toStdString();
    EXPECT_EQ(Contents(path), "Ready\r\n");
    EXPECT_EQ(TerminalLines(), (QStringList{"Ready", StarD, "S>"}));
    EXPECT_EQ(QueuedLines(), QStringList{StarD});

    // A full disk, reported with the system's reason.
    told.clear();
    // On Linux this device opens normally and refuses each write for lack of space, so the failure
    // comes at the write and not at Open.
    auto full = std::make_shared<LogFile>(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full->Open(QIODevice::Append));
    AttachRawLog(window.Record.Files, full);
    Tick("Ready\r\n");
    Tick("Ready\r\n");
    // A newly attached log gets a report of its own despite the earlier failure, and again only
    // one for two ticks.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("/dev/full: " + full->ErrorText()));
    // Lets anything posted to the event loop run first, so a message box shown late would be
    // caught too.
    QCoreApplication::processEvents();
    EXPECT_TRUE(user.messages().isEmpty()); // the window's tick shows it
}
