/*
 * Opens a TLS connection to the pinned host and passes the served chain to ChainCheck for a
 * verdict. Success, a socket error and the timeout all lead to one finish step, and the first to
 * arrive decides the result. Each check has its own socket, while the anchor certificates are
 * shared between checks.
 */
#include "network/TlsKeyVerifier.h"

#include "pinning/ChainCheck.h"
#include "pinning/PemBundle.h"

#include <QSslCertificate>
#include <QSslSocket>
#include <QTimer>

#include <ctime>
#include <memory>

namespace network {

TlsKeyVerifier::TlsKeyVerifier(QString anchorsFile, std::chrono::milliseconds timeout, QObject *parent)
    : QObject(parent), m_anchorsFile(std::move(anchorsFile)), m_timeout(timeout)
{
}

const std::vector<std::string> &TlsKeyVerifier::anchors()
{
    // Even an empty result is kept, so later changes to the file are not seen by this object.
    if (!m_anchors)
        m_anchors = pinning::readPemBundle(m_anchorsFile.toStdString());
    return *m_anchors;
}

void TlsKeyVerifier::verify(const pinning::PinSet &pins, std::function<void(const Verdict &)> done)
{
    auto *socket = new QSslSocket(this);
    // The handshake must complete whatever the chain, so that the pin rule
    // can judge it; no data is ever written to the socket.
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    // The flag is shared because finish is copied into three handlers, and each copy must see that
    // another has ended the check.
    auto ended = std::make_shared<bool>(false);
    auto finish = [socket, ended, done = std::move(done)](const Verdict &verdict) {
        if (std::exchange(*ended, true))
            return;
        // The flag is already set, so signals raised by aborting cannot report twice. Deletion
        // waits because this can run inside the socket's own signal.
        socket->abort();
        socket->deleteLater();
        done(verdict);
    };
    connect(socket, &QSslSocket::encrypted, socket, [this, socket, pins, finish] {
        std::vector<std::string> served;
        for (const QSslCertificate &certificate : socket->peerCertificateChain()) {
            const QByteArray der = certificate.toDer();
            served.emplace_back(der.constData(), size_t(der.size()));
        }
        const pinning::ChainResult result
            = pinning::ChainCheck().check(served, pins.host, pins, std::time(nullptr), anchors());
        Verdict verdict;
        verdict.genuine = result.verdict == pinning::Verdict::Genuine;
        verdict.reason = QString::fromStdString(result.reason);
        for (const std::string &pin : result.servedPins)
            verdict.servedPins.append(QString::fromStdString(pin));
        finish(verdict);
    });
    connect(socket, &QAbstractSocket::errorOccurred, socket, [socket, finish](QAbstractSocket::SocketError) {
        finish({false, socket->errorString(), {}});
    });
    // With the socket as context, the timer's callback is dropped once the socket is deleted.
    QTimer::singleShot(m_timeout, socket, [finish] { finish({false, QStringLiteral("no answer in time"), {}}); });
    socket->connectToHostEncrypted(QString::fromStdString(pins.host), quint16(pins.port));
}

} // namespace network
