#pragma once

#include <QString>

#include <optional>

namespace platform {

// Which release of which distribution this machine runs, as its os-release
// file names it.
class SystemRelease {
public:
    struct Release {
        QString id;          // ID: the distribution, in lower case ("debian")
        QString versionId;   // VERSION_ID ("12"); empty on a testing or rolling release
        QString codename;    // VERSION_CODENAME ("bookworm"); may be empty
    };

    virtual ~SystemRelease();

    // Nothing when the release cannot be read at all. A field the file does
    // not set is empty.
    virtual std::optional<Release> read() = 0;
};

} // namespace platform
