#pragma once
// What a Corvo answers while it takes a calibration image after "LOADCFG",
// read from the text the window received since the program last looked (the
// window's input side gathers it, SerialInput.h). The sensor echoes the
// command, asks for the block with "C", answers the block with ACK, NAK or
// CAN and, after EOT, says whether it kept the image.

#include <QString>

// The sensor's refusal of a block, and the program's end of a transfer.
constexpr char XmCan = 24;

// The receiver's request: "C" after whatever line the sensor sent before it
// (its echo of the command holds a "C" of its own, and may come in pieces).
bool CrcRequested(const QString& received);

enum class BlockAnswer {
    None,     // nothing yet
    Accepted, // ACK
    Refused,  // NAK or CAN, and no ACK
};
BlockAnswer AnswerToBlock(const QString& received);

enum class SaveAnswer {
    None,
    Saved,    // "Data saved"
    NotSaved, // "not saved", and no "Data saved"
};
SaveAnswer AnswerToSave(const QString& received);
