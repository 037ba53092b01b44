#include "app/InstanceRegistration.h"

#include "filecommands/LogRecovery.h"
#include "util/ConversionUtils.h"
#include "util/PathUtils.h"
#include "util/ProgramFolders.h"
#include "util/SettingInteger.h"
#include "util/SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <utility>

namespace {

// Instance numbers are 16-bit.
constexpr int HighestInstanceNumber = 32767;

enum class LockOutcome { Held, Taken, Failed };

struct LockAttempt {
    LockOutcome outcome = LockOutcome::Failed;
    std::unique_ptr<QLockFile> lock; // while held
    bool takenOver = false;          // from a process that ended without releasing it
};

// A lock another live process holds is taken; one left by a process that
// died is taken over. Any other failure to make the lock file says that the
// folder cannot be written.
LockAttempt TryLock(const QString& path)
{
    LockAttempt attempt;
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    qint64 pid = 0;
    QString host;
    QString application;
    const bool leftBefore = lock->getLockInfo(&pid, &host, &application);
    if (lock->tryLock(0)) {
        attempt.outcome = LockOutcome::Held;
        attempt.lock = std::move(lock);
        attempt.takenOver = leftBefore;
    } else if (lock->error() == QLockFile::LockFailedError) {
        attempt.outcome = LockOutcome::Taken;
    }
    return attempt;
}

// Why the lock file could not be made, as the system says when it refuses a
// file of a name like it (the lock's own error has no reason).
QString WriteProblem(const QString& lockPath)
{
    QFile probe(lockPath + u'-' + QString::number(QCoreApplication::applicationPid()));
    QString problem;
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return probe.errorString();
    if (probe.write("-", 1) != 1 || !probe.flush())
        problem = probe.errorString();
    probe.close();
    probe.remove();
    return problem.isEmpty() ? QStringLiteral("its lock file could not be written") : problem;
}

} // namespace

InstanceRegistration::InstanceRegistration(QStringList folders) : m_folders(std::move(folders)) {}

InstanceRegistration::~InstanceRegistration()
{
    if (m_keptFolder)
        KeepTempFolderForThisRun(QString());
    if (m_refused)
        SetInstanceFilesRefusal(QString());
}

void InstanceRegistration::RecoveredLogsTold()
{
    ForgetUntoldLogs(m_folder, m_number);
    m_recoveredLogs.clear();
}

int NextInstanceNumber(bool anotherCopyRunning, const QString& storedInstance)
{
    if (!anotherCopyRunning)
        return 1;
    return SettingInteger(LeadingNumber(storedInstance), 1, 32766).value_or(1) + 1;
}

int InstanceRegistration::Register()
{
    const bool ownChoice = m_folders.isEmpty();
    QStringList folders = ownChoice ? QStringList{GetTempFolder()} : m_folders;
    QStringList unwritable;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QString folder = AddBackslash(folders[i]);
        const QString problem = TakeNumberIn(folder);
        if (problem.isEmpty())
            break;
        unwritable << folder + QStringLiteral(" (") + problem + u')';
        if (ownChoice && i == 0)
            folders << OtherTempFolders(folder);
    }
    Settle(unwritable);
    return m_number;
}

// "" once the folder holds this copy's locks, else why it cannot.
QString InstanceRegistration::TakeNumberIn(const QString& folder)
{
    // A folder where even this lock cannot be made fails at the first
    // number's, with the reason.
    LockAttempt program = TryLock(folder + QStringLiteral("keldavine.lock"));
    const bool another = !program.lock;
    const int first = NextInstanceNumber(another, GetSetting(AppSection, QStringLiteral("Instance")));
    // From the first number up, then from 1. A lock file that cannot be made
    // for another reason than a copy holding it ends the search: no other
    // number would fare better.
    for (int i = 0; i < HighestInstanceNumber; ++i) {
        const int number = (first - 1 + i) % HighestInstanceNumber + 1;
        const QString instanceLock = folder + QStringLiteral("instance-%1.lock").arg(number);
        LockAttempt instance = TryLock(instanceLock);
        if (instance.outcome == LockOutcome::Failed)
            return WriteProblem(instanceLock);
        if (instance.outcome == LockOutcome::Taken)
            continue;
        m_programLock = std::move(program.lock);
        m_instanceLock = std::move(instance.lock);
        m_anotherCopyRunning = another;
        m_number = number;
        m_folder = folder;
        const QStringList recovered =
            instance.takenOver ? RecoverLogs(folder, number, QDateTime::currentDateTime()) : QStringList();
        m_recoveredLogs = NoteUntoldLogs(folder, number, recovered);
        return {};
    }
    return QStringLiteral("every instance number is taken");
}

// Stores the number, makes its folder the temporary folder, or, with no
// number, stops the files named after one.
void InstanceRegistration::Settle(const QStringList& unwritable)
{
    const QString couldNot = QStringLiteral("Keldavine could not write to the temporary folder ") +
                             unwritable.join(QStringLiteral(", nor to ")) + QStringLiteral(".  ");
    if (!m_folder.isEmpty()) {
        SaveSetting(AppSection, QStringLiteral("Instance"), QString::number(m_number));
        if (m_folder != GetTempFolder()) {
            KeepTempFolderForThisRun(m_folder);
            m_keptFolder = true;
        }
        if (!unwritable.isEmpty())
            m_tempFolderNotice = couldNot +
                                 QStringLiteral("Until it ends, it keeps its temporary files in ") +
                                 m_folder + QStringLiteral(" instead.");
        return;
    }
    SetInstanceFilesRefusal(
        QStringLiteral("Keldavine could not write to a temporary folder when it started"));
    m_refused = true;
    m_tempFolderNotice =
        couldNot + QStringLiteral("It keeps no logs and no copy of a calibration read from an "
                                  "instrument until it is started again with a temporary "
                                  "folder it can write to.");
}
