#pragma once

namespace platform {

// The engine's start, in the order it needs, for the program and for every
// benchmark and test that shows real pages. Before the application object:
// the engine's environment (its switches, the sandbox, no files of its own)
// and the program's page scheme, which must be declared before the engine
// reads its schemes. Once the application object exists: how the pages are
// composited (EngineRendering). The engine itself starts with its profiles
// (EngineProfiles), which the program makes next.
class EngineStart {
public:
    // Before the QApplication is made.
    static void prepare();
    // After it is made and before the profiles, whose making starts the
    // engine itself (a good part of the program's start).
    static void start();
};

} // namespace platform
