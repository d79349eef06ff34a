#pragma once

#include <QString>

namespace platform {

// True when `currentDesktop`, a value of XDG_CURRENT_DESKTOP ("GNOME",
// "ubuntu:GNOME", "KDE", ...), names KDE among its desktops. KDE's own
// settings then come before GNOME's.
bool isKdeDesktop(const QString &currentDesktop);

} // namespace platform
