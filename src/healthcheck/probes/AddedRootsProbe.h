#pragma once

#include <QString>
#include <QStringList>

// Root certificates added to this computer beyond those its distribution
// ships: any of them lets whoever holds its key pass as any site in the HTML
// engine (an intercepting proxy, antivirus HTTPS scanning, a company's
// inspection). Looking changes nothing.
class AddedRootsProbe {
public:
    enum class UserStore {
        Absent,       // no store of the user's own: nothing added there
        Read,
        NoReader,     // the store exists, but its reader (certutil) is not installed
        ReadFailed,   // the store exists, but its reader failed on it
    };

    struct Found {
        UserStore userStore = UserStore::Absent;
        QString userStorePath;     // the user's store, when it exists
        QStringList userRoots;     // its certificates trusted to vouch for sites
        QStringList machineRoots;  // the machine's added certificates, as files

        int count() const { return int(userRoots.size() + machineRoots.size()); }
    };

    virtual ~AddedRootsProbe();

    virtual Found find() = 0;
};
