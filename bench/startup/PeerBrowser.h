#pragma once
// The peer in the start-up race: Debian's Chromium in app mode, a window
// that shows one site with no browser around it, which is what the program
// is to its customer too.

#include "Contestant.h"

#include <QString>

class PeerBrowser {
public:
    // `program` is Debian's launcher (/usr/bin/chromium), started as a user
    // starts it; `address` the page its window opens.
    static Contestant contestant(const QString &program, const QString &address);

    // Its switches for a run whose fresh home folder is `home`, on the
    // display platform the race runs on (QT_QPA_PLATFORM).
    static QStringList arguments(const QString &address, const QString &home);
};
