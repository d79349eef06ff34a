#pragma once
// Runs the tests that drive the real HTML engine: the engine's environment
// and the program's page scheme are set up before the QApplication, as the
// program does, and the engine's profiles after it. A test that must prepare
// something first (a certificate store the engine reads when it starts)
// calls it from a main() of its own.
namespace platform {
class EngineProfiles;
}

int runEngineTests(int argc, char **argv);

// The profiles of the run, made by runEngineTests. Their gates admit every
// request until a test (or the program under test) sets its own.
platform::EngineProfiles &engineProfiles();
