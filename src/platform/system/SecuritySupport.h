#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace platform {

// What the distribution says of its security support for one source
// package: regular support, support limited to some use, or support that ends
// before the release's own end. The data is the distribution's; whether an
// end has come is the caller's to judge against today.
class SecuritySupport {
public:
    struct End {
        QString lastVersion;   // the last version with support, as the list names it
        QDate date;            // the day support ends or ended
        QString details;       // the list's own words; may be empty
    };
    struct Support {
        // False when there is no data to read (the distribution's list is not
        // installed, or not for this release): nothing is known then.
        bool known = false;
        // Listed as limited, with the list's own words (which may be empty).
        std::optional<QString> limited;
        // Listed as ending before the release does.
        std::optional<End> end;
    };

    virtual ~SecuritySupport();

    // The support for `sourcePackage`, by its source package's name. Called
    // from a worker thread.
    virtual Support read(const QString &sourcePackage) = 0;
};

} // namespace platform
