#pragma once

namespace platform {

// Prepares the process environment for the HTML engine. Must run before the
// QApplication is constructed. The engine's sandbox cannot run as root, so it
// is switched off then (and only then); the engine's own background traffic
// (component updates, safe-browsing lists and the like) is switched off always,
// since the program talks to the bank and nobody else.
void prepareEngineEnvironment();

} // namespace platform
