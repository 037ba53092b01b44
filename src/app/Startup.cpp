/*
 * Turns stored settings into two start-up choices. A flag kept under the version's own name
 * decides whether the release-notes question is asked, and another setting's text is read as a
 * number to give the connect mode. Both reads supply a default for a setting not yet stored.
 */
#include "app/Startup.h"

#include "util/ConversionUtils.h"
#include "util/ProgramFolders.h"
#include "util/ProgramVersion.h"
#include "util/SettingInteger.h"
#include "util/SettingsStore.h"
#include "util/UserServices.h"

#include <cmath>

namespace {

// "True" and "False" count in any letter case and with spaces around them. Other text is true only
// when it starts with a number other than zero, so "1" is true while "0" and "yes" are false.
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
    // Saved whatever the answer was, and even when the notes failed to open, so the question does
    // not come back for this version.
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
    // nearbyint rounds halves to the even number by default: 0.5 gives 0 and 1.5 gives 2. When
    // SettingInteger yields no value, 0 takes its place and nothing connects.
    return SettingInteger(std::nearbyint(mode), -32767, 32767).value_or(0);
}
