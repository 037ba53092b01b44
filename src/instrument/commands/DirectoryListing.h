#pragma once
// The sensor's memory directory, line by line: which line is the column
// heading, which the free-memory line that ends the listing, and which a
// cast; and the two numbers of a cast's line, its cast number and its count
// of data lines. The listing is outside input: a number that is not what
// it must be reads as 0, and a cast numbered 0 is never downloaded or deleted.

#include <QString>
#include <cstdint>

enum class DirectoryLineKind {
    Header, // holds "duration": the list's column heading
    Memory, // holds "free" or "memory": shown apart, and ends the listing
    Cast,   // any other line after the heading
    Dropped // any other line before it (the echo, prompts, blank lines)
};

DirectoryLineKind ClassifyDirectoryLine(const QString& line, bool headerSeen);

// The line as shown: without a leading apostrophe.
QString ShownDirectoryLine(const QString& line);

// A list item's text: a blank, then the cast's line.
QString CastItemText(const QString& line);

// The cast number: the number from the item's first digit to the next
// blank, when it is a whole number from 1 to 32767; else 0.
int16_t CastNumberOf(const QString& itemText);

// The cast's count of data lines: the number after the item's last blank,
// rounded; 0 when negative, not finite or beyond 32 bits.
int32_t ExpectedLinesOf(const QString& itemText);
