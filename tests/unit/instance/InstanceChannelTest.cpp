/*
 * Checks the folder in which running instances keep their sockets, and the finder that looks
 * through those sockets for a window. prepare() has to succeed before the folder is used: it makes
 * the folder with mode 0700, or refuses and gives a reason. The tests plant links, plain files and
 * dead sockets under a temporary folder, then check both the answer and what is left on disk.
 */
#include "platform/system/InstanceChannel.h"
#include "platform/system/LocalSocketWindowFinder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace {

// A socket file with nobody listening, as a process that was killed leaves it.
void leaveSocketFile(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // Strictly less, so that at least one zero byte of the cleared address remains after the name
    // and ends it.
    ASSERT_LT(static_cast<size_t>(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    // bind() creates the file and closing the descriptor does not remove it. Without listen(), a
    // connection to it is refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
}

// lstat() looks at a link itself, not at its target. The mask drops the file type bits, and a
// failed call leaves the cleared struct, so the result is then 0.
mode_t modeOf(const QString &path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

// Process ids never go this high (the kernel's limit is 2^22).
constexpr qint64 kDeadPid = 99999999;

class InstanceChannelTest : public ::testing::Test {
protected:
    // Must stay declared before channel, whose initialiser reads its path; the folder is also
    // removed only after channel is gone.
    QTemporaryDir runtime;
    platform::InstanceChannel channel{runtime.path() + QStringLiteral("/kestrelview")};
};

TEST_F(InstanceChannelTest, FolderIsMadePrivateToTheUser)
{
    ASSERT_TRUE(channel.prepare());
    EXPECT_EQ(modeOf(channel.directory()), 0700u);

    ::chmod(QFile::encodeName(channel.directory()).constData(), 0755);
    // A second prepare() on an existing folder has to tighten its mode again, here from 0755 back
    // to 0700.
    ASSERT_TRUE(channel.prepare());
    EXPECT_EQ(modeOf(channel.directory()), 0700u);
}

TEST_F(InstanceChannelTest, LinkedFolderIsNotTrusted)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), channel.directory()));
    EXPECT_FALSE(channel.prepare());

    platform::LocalSocketWindowFinder finder(channel);
    // In a usable folder the finder would delete this socket, since its process is dead. Behind
    // the link it has to stay, which shows that the finder does not clean up through the link.
    leaveSocketFile(elsewhere.path() + QStringLiteral("/instance-%1.sock").arg(kDeadPid));
    EXPECT_FALSE(finder.findWindow(QStringLiteral("Kestrelview - 登录网银")));
    EXPECT_TRUE(QFile::exists(elsewhere.path() + QStringLiteral("/instance-%1.sock").arg(kDeadPid)));
}

// What a refusal leaves behind matters as much as the refusal: nothing is
// made or changed through a link or in a stranger's place.
TEST_F(InstanceChannelTest, UnusableFolderIsRefusedWithItsReason)
{
    // "/instance-4194303.sock" follows the folder; with the final zero byte
    // a socket address holds 108.
    const QString prefix = runtime.path() + u'/';
    // The longest usable folder path has 85 bytes: 85 plus the 22 of the socket name plus the zero
    // byte make 108. A temporary path of 85 or more would leave nothing to pad.
    ASSERT_LT(prefix.size(), 85);
    const QString fits = prefix + QString(85 - prefix.size(), u'x');
    QTemporaryDir target;
    ::chmod(QFile::encodeName(target.path()).constData(), 0755);

    struct Case {
        const char *what;
        QString directory;
        std::function<void(const QString &)> make;
        const char *reason; // nullptr: the folder is used
    };
    const Case cases[] = {
        {"link to a folder of ours", runtime.path() + QStringLiteral("/link"),
         [&](const QString &path) { QFile::link(target.path(), path); }, "symbolic link"},
        {"file in its place", runtime.path() + QStringLiteral("/file"),
         [](const QString &path) {
             QFile file(path);
             file.open(QIODevice::WriteOnly);
         },
         "not a folder"},
        {"parent missing", runtime.path() + QStringLiteral("/gone/kestrelview"), {}, "cannot be created"},
        {"longest path a socket fits", fits, {}, nullptr},
        {"one byte longer", fits + u'y', {}, "too long"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.make)
            c.make(c.directory);
        // exists() follows links and says false for one whose target is gone, so isSymLink() is
        // asked as well. The same expression after the refusal shows that nothing was created or
        // removed at that path.
        const bool existed = QFileInfo::exists(c.directory) || QFileInfo(c.directory).isSymLink();
        QString problem;
        EXPECT_EQ(platform::InstanceChannel(c.directory).prepare(&problem), c.reason == nullptr);
        if (!c.reason)
            continue;
        EXPECT_TRUE(problem.contains(QLatin1String(c.reason))) << problem.toStdString();
        EXPECT_EQ(QFileInfo::exists(c.directory) || QFileInfo(c.directory).isSymLink(), existed);
    }
    // Had prepare() changed the mode through the link of the first case, this would read 0700.
    EXPECT_EQ(modeOf(target.path()), 0755u);
}

TEST_F(InstanceChannelTest, PeersAreTheSocketsOfOtherProcessesInPidOrder)
{
    ASSERT_TRUE(channel.prepare());
    leaveSocketFile(channel.socketPathFor(300));
    leaveSocketFile(channel.socketPathFor(20));
    // Of the five files made here, three must be left out: the socket of this very process, one
    // whose name has another prefix, and a plain file whose name fits but which is no socket.
    leaveSocketFile(channel.socketPathFor(::getpid()));
    leaveSocketFile(channel.directory() + QStringLiteral("/other-7.sock"));
    QFile plain(channel.socketPathFor(5));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));

    EXPECT_EQ(channel.peerSockets(), (QStringList{channel.socketPathFor(20), channel.socketPathFor(300)}));
}

TEST_F(InstanceChannelTest, FinderRemovesSocketsOfDeadProcessesOnly)
{
    ASSERT_TRUE(channel.prepare());
    const QString dead = channel.socketPathFor(kDeadPid);
    // Process 1 always exists; its file may belong to a server that is just
    // starting, so it must stay although nobody answers on it.
    const QString alive = channel.socketPathFor(1);
    leaveSocketFile(dead);
    leaveSocketFile(alive);

    platform::LocalSocketWindowFinder finder(channel);
    EXPECT_FALSE(finder.findWindow(QStringLiteral("Kestrelview - 登录网银")));

    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_TRUE(QFileInfo::exists(alive));
}

} // namespace
