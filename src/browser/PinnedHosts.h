#pragma once

#include "network/HostVerifier.h"
#include "pinning/PinSet.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

class QUrl;

// What the session knows of the pinned hosts' identity. A page of the
// protected family talks to a pinned host only while a fresh verdict of the
// program's own connection says its key is the bank's; a host found not
// genuine, or that could not be verified, stays refused for the session.
// Past a set's expiry date a failed check only warns, so that a stale
// install does not lock the customer out.
class PinnedHosts : public QObject {
    Q_OBJECT
public:
    enum class Identity {
        NotPinned,   // no pins for it (or the pins have expired): the whitelist alone decides
        Confirmed,   // a fresh verdict says it is the bank
        Pending,     // no fresh verdict yet: nothing may be sent
        Refused,     // not the bank, or could not be verified: nothing is sent this session
    };

    // A verdict older than this is not fresh; the background check comes
    // round well within it.
    static constexpr std::chrono::minutes kFreshFor{10};
    static constexpr std::chrono::minutes kRecheckEvery{4};

    using Clock = std::function<QDateTime()>;
    PinnedHosts(std::vector<pinning::PinSet> pins, HostVerifier &verifier, Clock now,
                QObject *parent = nullptr);

    Identity identityOf(const QUrl &address) const;
    // Starts a check of the address's host unless one runs already or the
    // host is refused for the session. Not pinned hosts are left alone.
    void verify(const QUrl &address);
    // Checks every pinned host now and again every kRecheckEvery.
    void watch();

    // The pin sets past their expiry date, as "host:port": the program must
    // be updated.
    QStringList expiredHosts() const;
    // The pins the host last served, for the maintainers' log.
    QStringList servedPins(const QUrl &address) const;

signals:
    // A check of `hostPort` ("host:port") has ended.
    void verdictReached(const QString &hostPort, bool genuine);

private:
    struct State {
        bool checking = false;
        bool refused = false;
        QDateTime confirmedAt;
        QStringList servedPins;
    };
    const pinning::PinSet *setFor(const QUrl &address) const;
    bool expired(const pinning::PinSet &set) const;
    void start(const pinning::PinSet &set);

    std::vector<pinning::PinSet> m_pins;
    HostVerifier &m_verifier;
    Clock m_now;
    QHash<QString, State> m_states;
    QTimer m_recheck;
};

// "host:port" of an address as the pins name it: https and wss on 443 unless given.
QString pinnedHostPort(const QUrl &address);
