/*
 * Builds a server's TLS settings from two PEM files, stopping at the first step that fails. The
 * certificates are read before the key because the key is then compared with the first of them.
 * Each failure leaves through one helper that fills in the reason and yields an empty result.
 */
#include "sitehttp/ServerTls.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

namespace sitehttp {

std::optional<QSslConfiguration> loadServerTls(const QString &chainFile, const QString &keyFile,
                                               QString *error)
{
    // The caller may pass a null `error` when it does not need the reason.
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (!QSslSocket::supportsSsl())
        return fail(QStringLiteral("this Qt has no TLS backend"));

    QFile chain(chainFile);
    if (!chain.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(chainFile, chain.errorString()));
    const QList<QSslCertificate> certificates = QSslCertificate::fromDevice(&chain, QSsl::Pem);
    if (certificates.isEmpty() || certificates.first().isNull())
        return fail(QStringLiteral("%1 holds no PEM certificate").arg(chainFile));

    QFile keyData(keyFile);
    if (!keyData.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(keyFile, keyData.errorString()));
    // Read into memory once, because both attempts below parse the same bytes.
    const QByteArray pem = keyData.readAll();
    // QSslKey has to be told the algorithm and is null when the data does not fit it, so EC is
    // tried first and RSA second.
    QSslKey key(pem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    if (key.isNull())
        key = QSslKey(pem, QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey);
    if (key.isNull())
        return fail(QStringLiteral("%1 holds no unencrypted EC or RSA private key in PEM").arg(keyFile));
    if (key.algorithm() != certificates.first().publicKey().algorithm())
        return fail(QStringLiteral("the key in %1 is not the key of the first certificate in %2")
                        .arg(keyFile, chainFile));

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(certificates);
    tls.setPrivateKey(key);
    // A web server: clients present no certificate.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

} // namespace sitehttp
