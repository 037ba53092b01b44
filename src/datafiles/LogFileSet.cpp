#include "datafiles/LogFileSet.h"

#include "datafiles/LogFile.h"

namespace {

void Attach(std::shared_ptr<LogFile>& held, int16_t& number, std::shared_ptr<LogFile> log)
{
    if (held)
        held->Close();
    held = std::move(log);
    number = held ? NextLogFileNumber() : 0;
}

} // namespace

void AttachRawLog(LogFileSet& files, std::shared_ptr<LogFile> log)
{
    Attach(files.RawLog, files.RawFileNum, std::move(log));
}

void AttachDatLog(LogFileSet& files, std::shared_ptr<LogFile> log)
{
    Attach(files.DatLog, files.DatFileNum, std::move(log));
}

void CloseRawLog(LogFileSet& files)
{
    Attach(files.RawLog, files.RawFileNum, nullptr);
}

void CloseDatLog(LogFileSet& files)
{
    Attach(files.DatLog, files.DatFileNum, nullptr);
}

bool LogsOpen(const LogFileSet& files)
{
    return files.RawFileNum != 0 || files.DatFileNum != 0;
}
