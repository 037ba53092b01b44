#include "support/ActingAsUser.h"

#include <cerrno>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

// The system calls themselves: the C library's wrappers of some change every
// thread of the program, these change the calling thread only. The file
// system's user and group are what the kernel checks files against.
namespace {

long FileSystemUser(long user)
{
    return ::syscall(SYS_setfsuid, user);
}

long FileSystemGroup(long group)
{
    return ::syscall(SYS_setfsgid, group);
}

bool SetGroups(const std::vector<gid_t>& groups)
{
    return ::syscall(SYS_setgroups, groups.size(), groups.data()) == 0;
}

} // namespace

ActingAsUser::ActingAsUser(uid_t user, gid_t group, const std::vector<gid_t>& groups)
{
    if (::geteuid() != 0) {
        m_problem = "only the superuser may act as another user";
        return;
    }
    const long count = ::syscall(SYS_getgroups, 0, nullptr);
    m_groupsBefore.resize(count > 0 ? std::size_t(count) : 0);
    if (count < 0 || ::syscall(SYS_getgroups, m_groupsBefore.size(), m_groupsBefore.data()) != count) {
        m_problem = std::string("the groups could not be read: ") + std::strerror(errno);
        return;
    }
    // Each call returns the earlier value, and gives the new one only when
    // the thread may: asked again, it tells which it kept.
    m_groupBefore = FileSystemGroup(-1);
    m_userBefore = FileSystemUser(-1);
    if (!SetGroups(groups)) {
        m_problem = std::string("the groups could not be given: ") + std::strerror(errno);
        return;
    }
    FileSystemGroup(group);
    FileSystemUser(user);
    m_acting = FileSystemGroup(-1) == long(group) && FileSystemUser(-1) == long(user);
    if (!m_acting) {
        m_problem = "the file system's user and group could not be given";
        Restore();
    }
}

ActingAsUser::~ActingAsUser()
{
    if (m_acting)
        Restore();
}

void ActingAsUser::Restore()
{
    // The user first: it takes the capabilities back, the groups need one.
    FileSystemUser(m_userBefore);
    FileSystemGroup(m_groupBefore);
    SetGroups(m_groupsBefore);
}
