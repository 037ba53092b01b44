#pragma once
// Which running copy this is. The first copy is 1; a copy started while
// another runs is one more than the copy started last ("App"/"Instance"),
// and never the number of a copy still running: the number names the copy's
// temporary files, and two copies must never share them. A lock file in the
// temporary folder holds each number, and one more says a copy runs.
//
// A copy that ended without closing (killed, or the computer lost its power)
// leaves its locks behind; the copy that takes its number over keeps the
// logs it left (filecommands/LogRecovery.h).

#include <QString>
#include <QStringList>
#include <memory>

class QLockFile;

class InstanceRegistration {
public:
    InstanceRegistration();
    ~InstanceRegistration();
    InstanceRegistration(const InstanceRegistration&) = delete;
    InstanceRegistration& operator=(const InstanceRegistration&) = delete;

    // Takes a number and stores it as "App"/"Instance" (plain digits).
    int Register();
    bool AnotherCopyRunning() const { return m_anotherCopyRunning; }
    // The folder that holds the number.
    const QString& Folder() const { return m_folder; }
    // The logs with data that the copy which held the number before left
    // when it ended without closing, under their new names.
    const QStringList& RecoveredLogs() const { return m_recoveredLogs; }

private:
    std::unique_ptr<QLockFile> m_programLock;
    std::unique_ptr<QLockFile> m_instanceLock;
    bool m_anotherCopyRunning = false;
    QString m_folder;
    QStringList m_recoveredLogs;
};

// The number a copy takes before any running copy's number is skipped: 1
// when it runs alone, else the stored number plus 1 (a stored text that is
// no number counts as 1, since the copy running has most likely that one).
int NextInstanceNumber(bool anotherCopyRunning, const QString& storedInstance);
