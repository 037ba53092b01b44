/*
 * Drops two capabilities from the calling thread's effective set through the raw capget and capset
 * calls, and raises them again on destruction. A failed call leaves its reason in m_problem, which
 * NotRefusedText adds to the message. The two probe functions try the real operation, so they show
 * what the kernel decides for this thread.
 */
#include "support/PermissionsBindingRoot.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Both fall in the first 32 capabilities, the first word of the sets.
constexpr quint32 OverridingPermissions = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

struct Capabilities {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0}; // 0: this thread
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

bool Get(Capabilities& caps)
{
    return ::syscall(SYS_capget, &caps.header, caps.data) == 0;
}

bool Set(Capabilities& caps)
{
    return ::syscall(SYS_capset, &caps.header, caps.data) == 0;
}

QString SystemError(const char* what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

PermissionsBindingRoot::PermissionsBindingRoot()
{
    Capabilities caps;
    if (!Get(caps)) {
        m_problem = SystemError("the capabilities could not be read");
        return;
    }
    // Nothing to give up, for another user or inside a second such object; m_given stays false, so
    // the destructor raises nothing.
    if ((caps.data[0].effective & OverridingPermissions) == 0)
        return;
    // Kept in the permitted set, so that they can be taken back.
    caps.data[0].effective &= ~OverridingPermissions;
    if (!Set(caps)) {
        m_problem = SystemError("the capabilities could not be given up");
        return;
    }
    m_given = true;
}

PermissionsBindingRoot::~PermissionsBindingRoot()
{
    Capabilities caps;
    if (!m_given || !Get(caps))
        return;
    // The kernel refuses an effective capability that is not permitted, hence the mask.
    caps.data[0].effective |= OverridingPermissions & caps.data[0].permitted;
    Set(caps);
}

std::string PermissionsBindingRoot::NotRefusedText() const
{
    std::string text = "the permissions do not refuse this user";
    if (!m_problem.isEmpty())
        text += " (" + m_problem.toStdString() + ')';
    return text;
}

bool ReadingIsRefused(const QString& file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    if (fd >= 0)
        ::close(fd);
    // Only EACCES counts as a refusal; a missing file gives ENOENT and so false.
    return fd < 0 && errno == EACCES;
}

bool WritingIsRefused(const QString& folder)
{
    const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/permission-probe"));
    // O_EXCL makes an existing file of that name fail with EEXIST, so the unlink below removes
    // only a file made here.
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.constData());
    }
    return fd < 0 && errno == EACCES;
}
