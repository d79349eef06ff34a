#pragma once

#include "network/HostVerifier.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace network {

// Checks a pinned host over a connection of the program's own, through the
// application proxy the pages use: a TLS handshake only, after which the
// connection is dropped without a byte of its own. The chain the host served
// is judged by the pin rule alone (the pins are the anchor; the engine keeps
// its own certificate checks), with the machine's trust store offered as the
// certificates a path may end in when the host does not send its root.
class TlsKeyVerifier : public QObject, public HostVerifier {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kDefaultTimeout{10};

    explicit TlsKeyVerifier(QString anchorsFile = QStringLiteral("/etc/ssl/certs/ca-certificates.crt"),
                            std::chrono::milliseconds timeout = kDefaultTimeout, QObject *parent = nullptr);

    void verify(const pinning::PinSet &pins, std::function<void(const Verdict &)> done) override;

private:
    const std::vector<std::string> &anchors();

    QString m_anchorsFile;
    std::chrono::milliseconds m_timeout;
    std::optional<std::vector<std::string>> m_anchors;   // read at the first check
};

} // namespace network
