#pragma once
// How far the input side has already searched a window's InputBuffer, so each
// tick looks only at the text that is new since the last one. A sensor at the
// wrong baud rate, or line noise, can send text that never holds a CR; with
// the searches starting where they stopped, such text costs each tick only its
// own share, however much of it waits.
//
// All positions count from the front of InputBuffer. The state belongs to one
// window (WindowContext::InputScan) and is trusted only while InputBuffer is
// as the input side left it: other code that empties or replaces the buffer
// (the end of an XMODEM transfer, a reply parser) changes its length, and the
// next tick then searches the buffer afresh once.

#include <QString>

// Received text kept for a window: the newest 64 KiB of InputBuffer (text no
// CR has ended yet), of ResponseText and of a calibration upload's reply. No
// sensor line comes near it, so only text that never ends a line is cut.
constexpr qsizetype ReceivedTextCap = 64 * 1024;

// Appends received text, keeping only the newest ReceivedTextCap characters.
// Returns how many characters left the front. (Removing from the front of a
// QString moves no text, so this costs only the text appended.)
qsizetype AppendKeepingNewest(QString& text, const QString& chunk);

// The messages of a line the sensor has not finished, first row first.
enum class UnfinishedLineMessage { None, OpeningShutter, ClosingShutter, Done };

struct InputScanState {
    // Length of InputBuffer when the input side last left it.
    qsizetype BufferLength = 0;
    // InputBuffer holds no CR before this position.
    qsizetype NoCrBefore = 0;
    // The start of the line at the front was looked at, and its one leading
    // LF (of a CR LF) dropped; a further LF belongs to the line, in whatever
    // tick it arrives.
    bool LineStartSeen = false;
    // The unfinished line was searched for its messages up to here, and the
    // first of them found so far.
    qsizetype MessagesScanned = 0;
    UnfinishedLineMessage Message = UnfinishedLineMessage::None;
    // While a cast downloads: InputBuffer was searched for the end of the cast
    // up to here. 0 while no cast downloads, so a download that starts looks
    // at everything already waiting.
    qsizetype CastEndScanned = 0;

    // The text before position count left the front of InputBuffer.
    void DropFront(qsizetype count);
    // A line and its CR left the front: what remains is a new line.
    void TakeLine(qsizetype countWithCr);
    // The input side leaves InputBuffer at this length.
    void Leave(qsizetype length);
};
