/*
 * Maps process ids to socket paths in one folder and back, and asks the kernel who owns that
 * folder and who is at the other end of a connection. prepare() comes first, since the other
 * methods neither create nor check the folder. peerSockets() recognises instances by passing each
 * file name through pidOf(), so the name built in socketPathFor() and the pattern parsed here must
 * change together.
 */
#include "platform/system/InstanceChannel.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <limits>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

const QRegularExpression &socketNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^instance-(\\d+)\\.sock$"));
    return pattern;
}

// The kernel hands out process ids below 2^22.
constexpr qint64 kHighestPid = (qint64(1) << 22) - 1;

bool refuse(QString *problem, const QString &why)
{
    if (problem)
        *problem = why;
    return false;
}

// lstat looks at the entry itself, so a link pointing to a socket does not count.
bool isSocketFile(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace

QString InstanceChannel::defaultDirectory()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/kestrelview");
    return QStringLiteral("/tmp/kestrelview-%1").arg(::geteuid());
}

InstanceChannel::InstanceChannel(QString directory)
    : m_directory(std::move(directory))
{
}

// The length test uses the longest name, instance-4194303.sock, and its >= keeps a byte for the
// terminating zero: with Linux's 108-byte sun_path, a path of 107 bytes passes and one of 108 is
// refused.
bool InstanceChannel::prepare(QString *problem) const
{
    // Checked first so that a folder which could never carry a socket is
    // refused the same way by every start, whatever its state on disk.
    if (QFile::encodeName(socketPathFor(kHighestPid)).size() >= qsizetype(sizeof(sockaddr_un::sun_path)))
        return refuse(problem, QStringLiteral("its path is too long for a local socket"));

    const QByteArray path = QFile::encodeName(m_directory);
    if (::mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return refuse(problem, QStringLiteral("it cannot be created (%1)").arg(qt_error_string(errno)));

    // The folder may be older than this process, or /tmp may hold one that
    // someone else made for us: trust it only if it is really ours.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return refuse(problem, QStringLiteral("it cannot be examined (%1)").arg(qt_error_string(errno)));
    if (S_ISLNK(st.st_mode))
        return refuse(problem, QStringLiteral("it is a symbolic link"));
    if (!S_ISDIR(st.st_mode))
        return refuse(problem, QStringLiteral("it is not a folder"));
    if (st.st_uid != ::geteuid())
        return refuse(problem, QStringLiteral("it belongs to user id %1").arg(st.st_uid));
    // A folder of ours found at 0755, say, is tightened to 0700. The owner test has to come before
    // this, so that a foreign folder is refused and left unaltered.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(path.constData(), S_IRWXU) != 0)
        return refuse(problem, QStringLiteral("it cannot be made private (%1)").arg(qt_error_string(errno)));
    return true;
}

QString InstanceChannel::socketPathFor(qint64 pid) const
{
    return m_directory + QStringLiteral("/instance-%1.sock").arg(pid);
}

QStringList InstanceChannel::peerSockets() const
{
    const qint64 self = ::getpid();
    QList<std::pair<qint64, QString>> peers;
    // Qt lists sockets as system entries, so without QDir::System none would be found.
    const QStringList names = QDir(m_directory).entryList(QDir::System | QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const QString path = m_directory + u'/' + name;
        const std::optional<qint64> pid = pidOf(path);
        if (pid && *pid != self && isSocketFile(path))
            peers.append({*pid, path});
    }
    // Pairs compare by number first, so 900 precedes 1000; sorting the paths as text would reverse
    // them.
    std::sort(peers.begin(), peers.end());

    QStringList paths;
    for (const auto &peer : peers)
        paths.append(peer.second);
    return paths;
}

std::optional<qint64> InstanceChannel::pidOf(const QString &socketPath)
{
    const QString name = socketPath.section(u'/', -1);
    const QRegularExpressionMatch match = socketNamePattern().match(name);
    bool ok = false;
    const qint64 pid = match.hasMatch() ? match.captured(1).toLongLong(&ok) : 0;
    // ok stays false without a match and when the digits overflow. Zero is refused because kill()
    // takes it as the caller's process group, and the upper limit keeps the cast in
    // processIsGone() from changing the number.
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return std::nullopt;
    return pid;
}

// Signal 0 delivers nothing and just tests for the process; an id reused by another program counts
// as still there.
bool InstanceChannel::processIsGone(qint64 pid)
{
    // EPERM means the process exists but belongs to someone else.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool InstanceChannel::peerIsSameUser(qintptr socketDescriptor)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

} // namespace platform
