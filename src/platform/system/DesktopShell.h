#pragma once

#include "platform/system/Shell.h"

namespace platform {

// The shell of the Linux desktop: addresses go to the desktop's default
// handler (xdg-open and friends, through Qt), programs are looked up on the
// search path and started detached.
class DesktopShell : public Shell {
public:
    bool openAddress(const QString &address) override;
    bool startProgram(const QString &program, const QStringList &arguments = {}) override;
};

} // namespace platform
