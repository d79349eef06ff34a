// kestrel-demo-site [--root DIR] [--port N]: serves the demo bank's pages on
// 127.0.0.1 until it is stopped. The defaults are the pages in the source tree
// and the port the demo configuration was built with.
#include "sitehttp/StaticHttpServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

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
    parser.addOption(rootOption);
    parser.addOption(portOption);
    parser.process(app);

    QTextStream err(stderr);
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535 || !parser.positionalArguments().isEmpty()) {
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
    if (!server.listen(static_cast<quint16>(port))) {
        err << "kestrel-demo-site: cannot listen on 127.0.0.1:" << port << ": "
            << server.errorString() << '\n';
        return 1;
    }
    QTextStream(stdout) << server.serverUrl().toString() << Qt::endl;
    return app.exec();
}
