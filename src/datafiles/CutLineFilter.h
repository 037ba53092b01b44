#pragma once
// The last line of a raw file may be cut short by the end of the file: a
// download that hung up in the middle of a line, or a file opened while it is
// still written. A decimal record is told by its comma count, so a cut one
// reads as a shorter record of another kind and would give a sample of wrong
// values. The last line, when no line end closes it, is therefore read only
// when it is whole:
// - a "*" record whose checksum holds (the checksum shows it whole);
// - a record of the type of the last record before it;
// - any line when no record came before it: nothing tells what a whole one
//   would be.
// Every line that a line end closes is read as it is.
//
// Every reader of raw files puts its lines through one of these.

#include "processing/LineTypes.h"

#include <QStringView>

class CutLineFilter {
public:
    // Whether the line just read is to be read; false for a last line that the
    // end of the file has cut short.
    bool Passes(QStringView line, bool lineEnded);

private:
    LineType m_lastRecord = LineNotData;
};
