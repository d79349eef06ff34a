#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The per-user folder where every running instance listens on a local socket
// named after its process id, and the small line protocol spoken there.
//
// Only the user may enter the folder (mode 0700, owned by the user, not a
// link); on top of that both ends check the peer's user id with SO_PEERCRED,
// so a socket planted by someone else is never trusted.
class InstanceChannel {
public:
    // Requests, one line each. The title reply is percent-encoded UTF-8 so a
    // title can never break the line framing; "raise" is answered with "ok".
    static constexpr auto kTitleRequest = "title";
    static constexpr auto kRaiseRequest = "raise";
    static constexpr auto kRaiseReply = "ok";
    static constexpr int kMaxLine = 4096;

    // $XDG_RUNTIME_DIR/kestrelview, else /tmp/kestrelview-<uid>.
    static QString defaultDirectory();

    explicit InstanceChannel(QString directory = defaultDirectory());

    const QString &directory() const { return m_directory; }

    // Creates the folder if it is missing and makes sure it is private to the
    // user. False when it cannot be made safe, or when its sockets would not
    // fit a socket address; the channel is then unusable and `problem`, if
    // given, tells why in a few words for a log line.
    bool prepare(QString *problem = nullptr) const;

    QString socketPathFor(qint64 pid) const;
    // Socket files of the other instances, lowest process id first.
    QStringList peerSockets() const;
    static std::optional<qint64> pidOf(const QString &socketPath);
    static bool processIsGone(qint64 pid);

    // Whether the other end of a connected local socket runs as this user.
    static bool peerIsSameUser(qintptr socketDescriptor);

private:
    QString m_directory;
};

} // namespace platform
