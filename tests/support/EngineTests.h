#pragma once
// Runs the tests that drive the real HTML engine: the engine's environment
// and the program's page scheme are set up before the QApplication, as the
// program does. A test that must prepare something first (a certificate
// store the engine reads when it starts) calls it from a main() of its own.
int runEngineTests(int argc, char **argv);
