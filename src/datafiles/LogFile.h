#pragma once
// A file a window logs to while its sensor streams: the raw log takes the
// received text exactly as it arrived, the calibrated log one line per
// sample. Text is written as Latin-1, one byte per character, straight to the
// operating system, so a full disk or a removed drive shows at the write that
// meets it.
//
// The first failed write is remembered and ends the writing: the file then
// holds every write that completed before the failure and nothing of the
// failed one (a row cut by a full disk is taken back out), and its owner
// reports the failure once (FailureReported).

#include <QFile>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>

class LogFile {
public:
    explicit LogFile(const QString& path);
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens the file for writing, emptied (Truncate) or for appending (Append).
    // False with ErrorText when it cannot be opened. For the program's own
    // files (a window's temporary logs).
    bool Open(QIODevice::OpenMode mode);
    // The same for a name the user chose, which must be a file or a new name
    // (OpenStreamedFile in UserFileWriter.h): a name that is none is refused,
    // NotAFile says what it is, and a named pipe never holds the program up.
    // Opened without Truncate nor Append, the file stays as it was until
    // Empty.
    bool OpenChosenName(QIODevice::OpenMode mode);
    // Empties the open file; false, as a failed write, when it cannot be.
    bool Empty();
    bool IsOpen() const { return m_file && m_file->isOpen(); }
    void Close();
    QString FileName() const { return m_path; }

    // Writes the text as it is, no line end added. False once a write has
    // failed, this one or an earlier one.
    bool Write(QStringView text);
    // The text followed by CR LF.
    bool WriteLine(QStringView text);

    bool Failed() const { return m_failed; }
    // Why the file could not be opened or written, as the system says it.
    QString ErrorText() const { return m_errorText; }
    // What the chosen name stands for when it was refused for being no file
    // ("a named pipe", NotAFileKind); "" otherwise.
    QString NotAFile() const { return m_notAFile; }
    // Whether the owner has told the user of the failure; set by the owner.
    bool FailureReported = false;

private:
    void Reset();
    bool Fail(const QString& reason);

    QString m_path;
    std::unique_ptr<QFile> m_file;
    bool m_failed = false;
    QString m_errorText;
    QString m_notAFile;
};

// A file number for a newly opened log, never 0 (which means "no file").
int16_t NextLogFileNumber();
