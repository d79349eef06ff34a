#pragma once

#include <QByteArray>

namespace platform {

// Prepares the process environment for the HTML engine. Must run before the
// QApplication is constructed. The engine's sandbox cannot run as root, so it
// is switched off then (and only then); the engine's own background traffic
// (component updates, safe-browsing lists and the like) is switched off always,
// since the program talks to the bank and nobody else.
//
// The engine speaks Chinese (its own error pages, and Accept-Language zh-CN),
// as the rest of the interface does. Its pages are on the accessibility bus
// whenever Qt's accessibility is active, which it is as soon as an assistive
// technology is (the desktop's org.a11y.Status IsEnabled or
// ScreenReaderEnabled). The pages' accessible tree is always built.
void prepareEngineEnvironment();

// The engine's command-line flags the program adds (tests check them).
QByteArray engineFlags();

} // namespace platform
