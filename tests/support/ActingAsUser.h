#pragma once
// Files met as another user, by a test run by the superuser: for as long as
// this object lives, the thread that made it makes files as that user and
// group, and the permissions bind it as they bind that user, a member of the
// groups given. The superuser's power over permissions goes with it: the
// capabilities that override permissions and that give files away leave the
// thread while it acts as another user, and come back after. Threads it
// starts meanwhile start as that user too; the rest of the test program is
// left as it was.
//
// Only the superuser may act as another user: for anyone else Acting() is
// false and nothing changes.

#include <string>
#include <sys/types.h>
#include <vector>

class ActingAsUser {
public:
    ActingAsUser(uid_t user, gid_t group, const std::vector<gid_t>& groups);
    ~ActingAsUser(); // the thread as it was
    ActingAsUser(const ActingAsUser&) = delete;
    ActingAsUser& operator=(const ActingAsUser&) = delete;

    bool Acting() const { return m_acting; }
    // Why the thread does not act as the user, for a test that skips.
    std::string NotActingText() const { return m_problem; }

private:
    void Restore();

    bool m_acting = false;
    std::string m_problem;
    std::vector<gid_t> m_groupsBefore;
    long m_userBefore = -1;
    long m_groupBefore = -1;
};
