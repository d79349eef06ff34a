#pragma once
// The race's course: it serves the demo site's pages on the demo
// configuration's port, with a sentinel picture added to the end of the
// login page, and runs one contestant at a time from the moment its process
// is started to the sentinel's request (the login page's last). Teardown is
// not counted: the process tree is killed once the sentinel arrived, after
// its memory was read.

#include "Contestant.h"
#include "StartupRun.h"
#include "sitehttp/StaticHttpServer.h"

#include <QElapsedTimer>
#include <QString>

class RaceCourse {
public:
    RaceCourse(quint16 port, const QString &www);

    QString loginAddress() const;

    // One start in a fresh home folder (HOME and the XDG folders in it).
    // Ends the race with a message when the process ends or takes a minute
    // before its sentinel.
    StartupRun run(const Contestant &contestant);

private:
    sitehttp::StaticHttpServer m_server;
    bool m_arrived = false;
    QElapsedTimer m_clock;
    qint64 m_pageAskedNs = 0;
};
