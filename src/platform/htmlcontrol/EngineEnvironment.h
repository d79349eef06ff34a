#pragma once

#include <QByteArray>
#include <QStringList>

namespace platform {

// Prepares the process environment for the HTML engine. Must run before the
// QApplication is constructed. The engine's sandbox cannot run as root, so it
// is switched off then (and only then); the engine's own background traffic
// (component updates, safe-browsing lists and the like) is switched off always,
// since the program talks to the bank and nobody else.
//
// The engine's settings are the program's own: flags inherited in
// QTWEBENGINE_CHROMIUM_FLAGS (one line in a session's environment could switch
// certificate checks off) and a remote-debugging port (which controls every
// page) are dropped, each with a line on standard error. QUIC is off, so that
// the engine reaches a host over the same TCP and TLS the program's own
// connections use.
//
// The engine speaks Chinese (its own error pages, and Accept-Language zh-CN),
// as the rest of the interface does. Its pages are on the accessibility bus
// whenever Qt's accessibility is active, which it is as soon as an assistive
// technology is (the desktop's org.a11y.Status IsEnabled or
// ScreenReaderEnabled). The pages' accessible tree is always built.
void prepareEngineEnvironment();

// Whether the engine's pages run inside its sandbox: not when the program
// runs as root, or when the environment switched the sandbox off.
bool pagesRunInSandbox();

// The engine's command-line flags the program sets (tests check them).
QByteArray engineFlags();

// The engine also takes switches from the program's command line, which
// anyone who can edit a desktop entry or a launcher sets. Called once the
// QApplication has taken its own options: removes every remaining argument
// that starts with '-' from argv (the program's own switches start with '/'),
// and returns the removed ones for the log.
QStringList dropEngineSwitches(int &argc, char **argv);

} // namespace platform
