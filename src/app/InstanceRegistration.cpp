#include "app/InstanceRegistration.h"

#include "filecommands/LogRecovery.h"
#include "util/ConversionUtils.h"
#include "util/ProgramFolders.h"
#include "util/SettingInteger.h"
#include "util/SettingsStore.h"

#include <QDateTime>
#include <QLockFile>
#include <utility>

namespace {

struct LockAttempt {
    std::unique_ptr<QLockFile> lock; // while held
    bool takenOver = false;          // from a process that ended without releasing it
};

// A lock another live process holds is not had; one left by a process that
// died is taken over.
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
        attempt.lock = std::move(lock);
        attempt.takenOver = leftBefore;
    }
    return attempt;
}

} // namespace

InstanceRegistration::InstanceRegistration() = default;
InstanceRegistration::~InstanceRegistration() = default;

int NextInstanceNumber(bool anotherCopyRunning, const QString& storedInstance)
{
    if (!anotherCopyRunning)
        return 1;
    return SettingInteger(LeadingNumber(storedInstance), 1, 32766).value_or(1) + 1;
}

int InstanceRegistration::Register()
{
    m_folder = GetTempFolder();
    m_programLock = TryLock(m_folder + QStringLiteral("keldavine.lock")).lock;
    m_anotherCopyRunning = !m_programLock;
    int number = NextInstanceNumber(m_anotherCopyRunning, GetSetting(AppSection, QStringLiteral("Instance")));
    for (; number < 32767; ++number) {
        LockAttempt instance = TryLock(m_folder + QStringLiteral("instance-%1.lock").arg(number));
        if (!instance.lock)
            continue;
        m_instanceLock = std::move(instance.lock);
        if (instance.takenOver)
            m_recoveredLogs = KeepAbandonedLogs(m_folder, number, QDateTime::currentDateTime());
        break;
    }
    SaveSetting(AppSection, QStringLiteral("Instance"), QString::number(number));
    return number;
}
