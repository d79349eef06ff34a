// main() for tests that drive the real HTML engine.
#include "support/EngineTests.h"

int main(int argc, char **argv)
{
    return runEngineTests(argc, argv);
}
