#pragma once
// The bench's course: it serves the demo site's pages on the demo
// configuration's port (so that the site's whitelist admits them) with the
// bench's own pages beside them, and runs the engine's side (engine_pages)
// one process at a time, each in a fresh home folder, while it serves. The
// server runs in this process, apart from the engine's, so that serving
// takes nothing from the thread the engine asks its gate on.

#include "sitehttp/StaticHttpServer.h"

#include <QString>
#include <QStringList>
#include <QUrl>

class EngineCourse {
public:
    // `www`: the demo site's pages; `fixtures`: bench/engine/pages;
    // `pagesProgram`: engine_pages.
    EngineCourse(quint16 port, const QString &www, const QString &fixtures, QString pagesProgram);

    QUrl address(const QString &path) const;

    // Runs engine_pages with `arguments` and returns the lines it printed on
    // standard output. Ends the bench with a message when it fails or
    // takes ten minutes.
    QStringList run(const QStringList &arguments);

    // The requests page's pictures served since the last call.
    int takePicturesServed();

private:
    sitehttp::StaticHttpServer m_server;
    QString m_program;
    int m_pictures = 0;
};
