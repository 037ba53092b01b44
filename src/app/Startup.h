#pragma once
// The parts of the program's start that need no window: which running copy
// this is, the release-notes question once per program version, and what
// the preferences ask to connect at start-up.

#include "util/OperationResult.h"

#include <QString>
#include <memory>

class QLockFile;

// Which running copy this is. The first copy is 1; a copy started while
// another runs is one more than the copy started last ("App"/"Instance"),
// and never the number of a copy still running: the number names the
// copy's temporary files. Holds the number until it is destroyed.
class InstanceRegistration {
public:
    InstanceRegistration();
    ~InstanceRegistration();
    InstanceRegistration(const InstanceRegistration&) = delete;
    InstanceRegistration& operator=(const InstanceRegistration&) = delete;

    // Takes a number and stores it as "App"/"Instance" (plain digits).
    int Register();
    bool AnotherCopyRunning() const { return m_anotherCopyRunning; }

private:
    std::unique_ptr<QLockFile> m_programLock;
    std::unique_ptr<QLockFile> m_instanceLock;
    bool m_anotherCopyRunning = false;
};

// The number a copy takes before any running copy's number is skipped: 1
// when it runs alone, else the stored number plus 1 (a stored text that is
// no number counts as 1, since the copy running has most likely that one).
int NextInstanceNumber(bool anotherCopyRunning, const QString& storedInstance);

// Asks once per program version whether to open the release notes, then
// remembers that this version has started ("App"/"Version" and the key
// named after the version, "TRUE"). Fails with the message for the user when
// the notes were asked for and are missing.
OperationResult OfferReleaseNotesOnce();
// Opens the help document "releasenotes.htm" (ShowHelpFile).
OperationResult ShowReleaseNotes();

// "App"/"ConnectOnStartup" as a whole number: 0 nothing, 1 connect with the
// connection settings of last time, any other value search for a sensor.
int ConnectOnStartupSetting();
