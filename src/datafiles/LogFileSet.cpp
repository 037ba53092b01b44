/*
 * Swaps a window's raw and calibrated logs in and out through one helper, which keeps each log's
 * pointer, its file number and the shared Opening in step.
 */
#include "datafiles/LogFileSet.h"

#include "datafiles/LogFile.h"

namespace {

uint64_t NextOpening()
{
    static uint64_t last = 0;
    return ++last;
}

void Attach(LogFileSet& files, std::shared_ptr<LogFile>& held, int16_t& number, std::shared_ptr<LogFile> log)
{
    if (held)
        held->Close();
    held = std::move(log);
    number = held ? NextLogFileNumber() : 0;
    // Comes after the number is set, because LogsOpen reads the numbers: with the raw log closed
    // and DatFileNum still 4, Opening stays; it becomes 0 with the last log.
    if (held)
        files.Opening = NextOpening();
    else if (!LogsOpen(files))
        files.Opening = 0;
}

} // namespace

void AttachRawLog(LogFileSet& files, std::shared_ptr<LogFile> log)
{
    Attach(files, files.RawLog, files.RawFileNum, std::move(log));
}

void AttachDatLog(LogFileSet& files, std::shared_ptr<LogFile> log)
{
    Attach(files, files.DatLog, files.DatFileNum, std::move(log));
}

void CloseRawLog(LogFileSet& files)
{
    Attach(files, files.RawLog, files.RawFileNum, nullptr);
}

void CloseDatLog(LogFileSet& files)
{
    Attach(files, files.DatLog, files.DatFileNum, nullptr);
}

bool LogsOpen(const LogFileSet& files)
{
    return files.RawFileNum != 0 || files.DatFileNum != 0;
}
