// kestrel-demo-site [--root DIR] [--port N] [--tls-port N] [--tls-cert FILE]
// [--tls-key FILE]: serves the demo bank's pages on 127.0.0.1 until it is
// stopped, over HTTP and, with the certificate chain and key, over HTTPS. The
// defaults are the pages in the source tree, the ports the demo configuration
// was built with and the TLS material the build made (see DemoTls.cmake).
//
// Once it listens it prints its addresses on standard output in one write,
// the HTTP one first, then the HTTPS one. HTTPS is a bonus to the pages: when
// it cannot be served, the site says why on standard error and serves HTTP.
#include "sitehttp/ServerTls.h"
#include "sitehttp/StaticHttpServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <optional>

namespace {

std::optional<quint16> portValue(const QString &text)
{
    bool ok = false;
    const uint port = text.toUInt(&ok);
    if (!ok || port > 65535)
        return std::nullopt;
    return static_cast<quint16>(port);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kestrel-demo-site"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves the demo bank site on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption rootOption(QStringLiteral("root"), QStringLiteral("Folder of the pages."),
                                        QStringLiteral("DIR"), QStringLiteral(KV_DEMO_SITE_ROOT));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("TCP port, 0 for any free one."),
                                        QStringLiteral("N"), QString::number(KV_DEMO_SITE_PORT));
    const QCommandLineOption tlsPortOption(QStringLiteral("tls-port"),
                                           QStringLiteral("TCP port of HTTPS, 0 for any free one."),
                                           QStringLiteral("N"), QString::number(KV_DEMO_SITE_TLS_PORT));
    const QCommandLineOption certOption(QStringLiteral("tls-cert"),
                                        QStringLiteral("PEM file of the HTTPS certificate chain, the site's own first."),
                                        QStringLiteral("FILE"), QStringLiteral(KV_DEMO_SITE_TLS_CERT));
    const QCommandLineOption keyOption(QStringLiteral("tls-key"),
                                       QStringLiteral("PEM file of the HTTPS private key."),
                                       QStringLiteral("FILE"), QStringLiteral(KV_DEMO_SITE_TLS_KEY));
    parser.addOptions({rootOption, portOption, tlsPortOption, certOption, keyOption});
    parser.process(app);

    QTextStream err(stderr);
    const auto port = portValue(parser.value(portOption));
    const auto tlsPort = portValue(parser.value(tlsPortOption));
    if (!port || !tlsPort || !parser.positionalArguments().isEmpty()) {
        err << "kestrel-demo-site: bad arguments\n" << parser.helpText();
        return 2;
    }
    const QString root = parser.value(rootOption);
    if (!QFileInfo(root).isDir()) {
        err << "kestrel-demo-site: no such folder: " << root << '\n';
        return 1;
    }

    sitehttp::StaticHttpServer server;
    server.setRoot(root);
    if (!server.listen(*port)) {
        err << "kestrel-demo-site: cannot listen on 127.0.0.1:" << *port << ": "
            << server.errorString() << '\n';
        return 1;
    }
    QString addresses = server.serverUrl().toString() + QLatin1Char('\n');

    sitehttp::StaticHttpServer secureServer;
    secureServer.setRoot(root);
    QString why;
    if (const auto tls = sitehttp::loadServerTls(parser.value(certOption), parser.value(keyOption), &why)) {
        secureServer.setTlsConfiguration(*tls);
        if (secureServer.listen(*tlsPort))
            addresses += secureServer.serverUrl().toString() + QLatin1Char('\n');
        else
            why = QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(*tlsPort).arg(secureServer.errorString());
    }
    if (!secureServer.isListening())
        err << "kestrel-demo-site: no HTTPS (" << why << "); serving HTTP only\n" << Qt::flush;

    // One write: a reader that stops after the first line has the second too.
    QTextStream(stdout) << addresses << Qt::flush;
    return app.exec();
}
