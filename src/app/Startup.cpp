#include "app/Startup.h"

#include "util/ConversionUtils.h"
#include "util/ProgramFolders.h"
#include "util/ProgramVersion.h"
#include "util/SettingInteger.h"
#include "util/SettingsStore.h"
#include "util/UserServices.h"

#include <QLockFile>
#include <cmath>

namespace {

// A lock another live process holds; a lock left by a copy that died is
// taken over.
std::unique_ptr<QLockFile> TryLock(const QString& name)
{
    auto lock = std::make_unique<QLockFile>(GetTempFolder() + name);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

bool IsTrueText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return StartsWithNumber(trimmed) && LeadingNumber(trimmed) != 0;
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
    m_programLock = TryLock(QStringLiteral("keldavine.lock"));
    m_anotherCopyRunning = !m_programLock;
    int number = NextInstanceNumber(m_anotherCopyRunning, GetSetting(AppSection, QStringLiteral("Instance")));
    // Two copies must never share their temporary files.
    for (; number < 32767; ++number) {
        m_instanceLock = TryLock(QStringLiteral("instance-%1.lock").arg(number));
        if (m_instanceLock)
            break;
    }
    SaveSetting(AppSection, QStringLiteral("Instance"), QString::number(number));
    return number;
}

OperationResult OfferReleaseNotesOnce()
{
    OperationResult opened;
    const QString version = QString::fromLatin1(ProgramVersionText);
    if (!IsTrueText(GetSetting(AppSection, version, QStringLiteral("FALSE")))) {
        const int answer = AskYesNoCancel(QStringLiteral("This appears to be the first time you have run "
                                                         "Keldavine version ") +
                                              version +
                                              QStringLiteral(" on this computer.  Would you like to view the "
                                                             "release notes (will open a browser window)?"),
                                          QStringLiteral("Yes"), QStringLiteral("No"), QString(), AnswerYes);
        if (answer == AnswerYes)
            opened = ShowReleaseNotes();
    }
    SaveSetting(AppSection, QStringLiteral("Version"), version);
    SaveSetting(AppSection, version, QStringLiteral("TRUE"));
    return opened;
}

OperationResult ShowReleaseNotes()
{
    return ShowHelpFile(QStringLiteral("releasenotes.htm"));
}

int ConnectOnStartupSetting()
{
    const double mode =
        LeadingNumber(GetSetting(AppSection, QStringLiteral("ConnectOnStartup"), QStringLiteral("0")));
    return SettingInteger(std::nearbyint(mode), -32767, 32767).value_or(0);
}
