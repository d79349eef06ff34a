// The engine's settings come from the program alone: whatever the session's
// environment or the command line add is dropped before the engine starts.
#include "platform/htmlcontrol/EngineEnvironment.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(EngineEnvironment, InheritedFlagsAndTheDebuggingPortAreDropped)
{
    // Both variables are set beforehand, as a session might leave them, so the checks below show
    // them replaced or removed and not merely absent.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--ignore-certificate-errors  --lang=en --proxy-server=evil:1");
    qputenv("QTWEBENGINE_REMOTE_DEBUGGING", "9222");

    platform::prepareEngineEnvironment();

    // Equality, not containment: flags added to the inherited ones would fail here.
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), platform::engineFlags());
    EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_REMOTE_DEBUGGING"));
    const QList<QByteArray> flags = platform::engineFlags().split(' ');
    EXPECT_TRUE(flags.contains("--disable-quic")) << "the engine's transport is the one the program's checks use";
    EXPECT_TRUE(flags.contains("--lang=zh-CN"));
}

TEST(EngineEnvironment, OnlyTheProgramsOwnArgumentsStayOnTheCommandLine)
{
    struct Case {
        std::vector<std::string> line;
        std::vector<std::string> kept;
        int dropped;
    };
    // Whatever starts with a dash goes, with one dash or two, even a bare "-" or "--"; the
    // program's name and other arguments stay in order. In the third row argc falls from 3 to 2,
    // "/a" moves to index 1 and the null to index 2.
    const std::vector<Case> cases = {
        {{"kv"}, {"kv"}, 0},
        {{"kv", "/a"}, {"kv", "/a"}, 0},
        {{"kv", "--remote-debugging-port=9222", "/a"}, {"kv", "/a"}, 1},
        {{"kv", "-ignore-certificate-errors", "--remote-debugging-pipe", "page"}, {"kv", "page"}, 2},
        {{"kv", "--", "-"}, {"kv"}, 2},
    };
    for (const Case &c : cases) {
        // argv needs writable characters, so it points into a copy of the row. The copy must not
        // change in size while those pointers are in use.
        std::vector<std::string> storage = c.line;
        std::vector<char *> argv;
        for (std::string &argument : storage)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int argc = int(storage.size());

        const QStringList dropped = platform::dropEngineSwitches(argc, argv.data());

        // Reads only the first argc entries, the count as dropEngineSwitches() left it.
        std::vector<std::string> kept(argv.begin(), argv.begin() + argc);
        EXPECT_EQ(kept, c.kept) << c.line.size();
        EXPECT_EQ(argv[argc], nullptr) << "argv stays terminated";
        EXPECT_EQ(dropped.size(), c.dropped);
    }
}
