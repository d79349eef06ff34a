// pin-check: for the people who keep the bank's pins.
//
//   pin-check [--pin [backup:]BASE64]... HOST[:PORT]
//
// Makes a TLS handshake with HOST (port 443 unless given; an IPv6 address in
// brackets when a port follows), through the system's proxy, without sending
// anything after it. The server's certificates are not judged by any trust
// store: the pins are the anchor, checked by the program's own rule. Prints
// the pin of every certificate sent, the verified path with subjects and pins,
// the verdict with its reason, and which pin matched. The machine's trust
// store, when present, only supplies roots the server did not send.
//
// Exit status: 0 a pin matched, 1 none did or the host could not be
// checked, 2 bad usage.

#include "pinning/ChainCheck.h"
#include "pinning/PemBundle.h"
#include "pinning/SpkiPin.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkProxyFactory>
#include <QSslCertificate>
#include <QSslSocket>
#include <QTextStream>
#include <QUrl>

#include <ctime>
#include <optional>

namespace {

constexpr int kTimeoutMs = 20000;
const char kAnchorBundle[] = "/etc/ssl/certs/ca-certificates.crt";
const char kUsage[] =
    "usage: pin-check [--pin [backup:]BASE64]... HOST[:PORT]\n"
    "\n"
    "  --pin  a pin to compare (base64 of the SHA-256 of a key), repeatable;\n"
    "         \"backup:\" marks a backup pin. Without pins the path is only shown.\n"
    "  HOST   a name or an address; an IPv6 address with a port as [::1]:8443.\n"
    "\n"
    "Exit status: 0 a pin matched, 1 none did or the host could not be checked,\n"
    "2 bad usage.\n";

struct Target {
    QString host;   // ASCII: the name's A-labels, or the address without brackets
    quint16 port = 443;
};

std::optional<Target> parseTarget(const QString &text)
{
    Target target;
    QString host = text;
    QString port;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0)
            return std::nullopt;
        host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(u':'))
                return std::nullopt;
            port = rest.mid(1);
        }
        if (QHostAddress(host).protocol() != QAbstractSocket::IPv6Protocol)
            return std::nullopt;
    } else if (text.count(u':') == 1) {
        host = text.section(u':', 0, 0);
        port = text.section(u':', 1);
    }
    if (!port.isNull()) {
        bool ok = false;
        const uint number = port.toUInt(&ok);
        if (!ok || number == 0 || number > 65535)
            return std::nullopt;
        target.port = static_cast<quint16>(number);
    }
    if (host.contains(u':')) {
        // More than one colon without brackets: an IPv6 address, port 443.
        if (QHostAddress(host).protocol() != QAbstractSocket::IPv6Protocol)
            return std::nullopt;
        target.host = host;
        return target;
    }
    target.host = QString::fromLatin1(QUrl::toAce(host));
    if (target.host.isEmpty())
        return std::nullopt;
    return target;
}

// Certificate subjects are the server's words: controls and reordering marks
// would rewrite the maintainer's terminal.
QString printable(const std::string &text)
{
    QString out;
    for (const QChar c : QString::fromUtf8(text)) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

std::optional<QList<QSslCertificate>> fetchChain(const Target &target, QString *error)
{
    QSslSocket socket;
    socket.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket.connectToHostEncrypted(target.host, target.port);
    if (!socket.waitForEncrypted(kTimeoutMs)) {
        *error = socket.errorString();
        return std::nullopt;
    }
    QList<QSslCertificate> chain = socket.peerCertificateChain();
    socket.disconnectFromHost();
    return chain;
}

int usage(QTextStream &err, const QString &problem)
{
    if (!problem.isEmpty())
        err << "pin-check: " << problem << "\n";
    err << kUsage;
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption pinOption(QStringLiteral("pin"), QString(), QStringLiteral("pin"));
    const QCommandLineOption helpOption(QStringLiteral("help"));
    parser.addOption(pinOption);
    parser.addOption(helpOption);
    if (!parser.parse(app.arguments()))
        return usage(err, parser.errorText());
    if (parser.isSet(helpOption)) {
        out << kUsage;
        return 0;
    }
    if (parser.positionalArguments().size() != 1)
        return usage(err, QString());
    const std::optional<Target> target = parseTarget(parser.positionalArguments().front());
    if (!target)
        return usage(err, QStringLiteral("not a host or port: %1").arg(parser.positionalArguments().front()));

    pinning::PinSet pins;
    pins.host = target->host.toStdString();
    pins.port = target->port;
    for (QString value : parser.values(pinOption)) {
        const bool backup = value.startsWith(QLatin1String("backup:"));
        if (backup)
            value.remove(0, 7);
        if (!pinning::looksLikePin(value.toStdString()))
            return usage(err, QStringLiteral("not a pin (base64 of 32 bytes): %1").arg(value));
        pins.pins.push_back({value.toStdString(), backup});
    }

    QNetworkProxyFactory::setUseSystemConfiguration(true);
    QString error;
    const auto chain = fetchChain(*target, &error);
    if (!chain) {
        err << "pin-check: no handshake with " << target->host << ":" << target->port << ": " << error << "\n";
        return 1;
    }
    std::vector<std::string> served;
    for (const QSslCertificate &certificate : *chain)
        served.push_back(certificate.toDer().toStdString());
    const pinning::ChainResult result = pinning::ChainCheck().check(
        served, target->host.toStdString(), pins, std::time(nullptr), pinning::readPemBundle(kAnchorBundle));

    for (std::size_t i = 0; i < result.servedPins.size(); ++i)
        out << "served " << i << " " << (result.servedPins[i].empty() ? "unreadable" : result.servedPins[i].c_str())
            << "\n";
    for (std::size_t i = 0; i < result.pathPins.size(); ++i)
        out << "path " << i << " " << result.pathPins[i].c_str() << " " << printable(result.pathSubjects[i]) << "\n";
    out << "verdict " << pinning::verdictName(result.verdict) << "\n";
    out << "reason " << printable(result.reason) << "\n";
    if (result.verdict == pinning::Verdict::Genuine)
        out << "matched " << result.matchedPin.c_str() << (result.matchedBackup ? " backup" : "") << "\n";
    else
        out << "matched none\n";
    return result.verdict == pinning::Verdict::Genuine ? 0 : 1;
}
