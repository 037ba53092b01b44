#pragma once
// The header text a loaded file keeps for the file-header viewer, read the
// way each loader reads it:
// - a calibrated file: every line up to "[Data]" except the "[Header]" line
//   (the user's "[UserHeader]" lines as they stand, never read as a
//   section), with the comma-separated names of its "[Channels]" section (quoted names
//   lose the quotes and may hold commas) handed out one by one;
// - a raw file: the lines of a header block from the line after "[Header]"
//   up to the one that holds "[End" (the loader skips the user's lines
//   above it).
// The kept text is bounded by MaxLoadedHeaderChars: lines that would pass it
// are left out, each kept line ends with CR LF.

#include "filecommands/LoadLineReader.h"

#include <QString>
#include <QStringView>
#include <functional>

// The most header text a load keeps; a longer header is cut there.
inline constexpr qsizetype MaxLoadedHeaderChars = 1 << 20;

// A calibrated file holds the names of at most this many channels.
inline constexpr int MaxHeaderChannels = 8;

// Appends a line and CR LF unless that would pass the bound.
void AppendHeaderLine(QString& header, QStringView line);

// Reads a calibrated file's header from its first line up to and including
// "[Data]"; false when the file has none (the whole file is then header
// text). Each channel name goes to setChannelName with its channel (0 to
// MaxHeaderChannels - 1).
bool ReadDatFileHeader(LoadLineReader& lines, QString& header,
                       const std::function<void(int channel, const QString& name)>& setChannelName);

// Reads a raw file's header block after its "[Header]" line: its lines go
// to the header when keep is set, up to the one that holds "[End", which is
// left in line; line is empty when the file ends first.
void ReadRawHeaderBlock(LoadLineReader& lines, QString& line, QString& header, bool keep);
