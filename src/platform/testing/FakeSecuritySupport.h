#pragma once

#include "platform/system/SecuritySupport.h"

#include <QStringList>

namespace platform {

// The support a test names, for every package; nothing known until it
// names some. It notes the packages it was asked about.
class FakeSecuritySupport : public SecuritySupport {
public:
    Support read(const QString &sourcePackage) override
    {
        asked.append(sourcePackage);
        return support;
    }

    Support support;
    QStringList asked;
};

} // namespace platform
