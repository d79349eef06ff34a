#pragma once

#include "platform/system/InstanceChannel.h"
#include "platform/system/WindowFinder.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

namespace platform {

// Finds running instances through the sockets of their instance servers. The
// calls block, with a time limit per peer: start-up asks before any event loop
// runs. A window handle is the path of the owning instance's socket.
class LocalSocketWindowFinder : public WindowFinder {
public:
    static constexpr std::chrono::milliseconds kDefaultPeerTimeout{2000};

    explicit LocalSocketWindowFinder(InstanceChannel channel = InstanceChannel(),
                                     std::chrono::milliseconds peerTimeout = kDefaultPeerTimeout);

    std::optional<Handle> findWindow(const QString &title) override;
    void switchToThisWindow(const Handle &window) override;

private:
    std::optional<QString> titleOf(const QString &socketPath);
    std::optional<QByteArray> ask(const QString &socketPath, const char *request);
    void forgetIfStale(const QString &socketPath);

    InstanceChannel m_channel;
    std::chrono::milliseconds m_peerTimeout;
    // Peers that let a request time out; a hung instance must not cost the
    // full time limit once for every title searched.
    QSet<QString> m_unresponsive;
    // Titles already answered, by socket: a finder serves one start-up's search.
    QHash<QString, QString> m_titles;
};

} // namespace platform
