#pragma once
// Which running copy this is. The first copy is 1; a copy started while
// another runs is one more than the copy started last ("App"/"Instance"),
// and never the number of a copy still running: the number names the copy's
// temporary files, and two copies must never share them. A lock file in the
// temporary folder holds each number, and one more says a copy runs.
//
// A copy that ended without closing (killed, or the computer lost its power)
// leaves its locks behind; the copy that takes its number over recovers the
// logs it left (filecommands/LogRecovery.h). A temporary folder where no lock
// can be made is told, and the copy runs on another one, or keeps no files
// under its number when none can be written.

#include <QString>
#include <QStringList>
#include <memory>

class QLockFile;

class InstanceRegistration {
public:
    // folders, when given, are the temporary folders to try in their order;
    // else the one GetTempFolder chooses, then the others it could choose
    // (OtherTempFolders).
    explicit InstanceRegistration(QStringList folders = {});
    ~InstanceRegistration();
    InstanceRegistration(const InstanceRegistration&) = delete;
    InstanceRegistration& operator=(const InstanceRegistration&) = delete;

    // Takes a number in the first folder where its lock can be made and
    // stores it as "App"/"Instance" (plain digits); that folder is the
    // temporary folder while the registration lives. 0 when no folder could
    // be written: nothing is stored, and the copy writes no files under a
    // number (InstanceFilesRefusal) until the registration ends.
    int Register();
    bool AnotherCopyRunning() const { return m_anotherCopyRunning; }
    // The folder that holds the number ("" when none does).
    const QString& Folder() const { return m_folder; }
    // The recovered logs of the number that the user has not been told of
    // yet, under their new names: those with data that the copy which held
    // the number before left when it ended without closing, and those an
    // earlier copy recovered but ended before its user had read of them.
    const QStringList& RecoveredLogs() const { return m_recoveredLogs; }
    // Once the user has read of them: the next copy does not tell them again.
    void RecoveredLogsTold();
    // For the user: the folders that could not be written and why, and where
    // the temporary files go instead; "" when every folder tried was fine.
    const QString& TempFolderNotice() const { return m_tempFolderNotice; }

private:
    QString TakeNumberIn(const QString& folder);
    void Settle(const QStringList& unwritable);

    QStringList m_folders;
    std::unique_ptr<QLockFile> m_programLock;
    std::unique_ptr<QLockFile> m_instanceLock;
    bool m_anotherCopyRunning = false;
    int m_number = 0;
    QString m_folder;
    QStringList m_recoveredLogs;
    QString m_tempFolderNotice;
    bool m_keptFolder = false;
    bool m_refused = false;
};

// The number a copy takes before any running copy's number is skipped: 1
// when it runs alone, else the stored number plus 1 (a stored text that is
// no number counts as 1, since the copy running has most likely that one).
int NextInstanceNumber(bool anotherCopyRunning, const QString& storedInstance);
