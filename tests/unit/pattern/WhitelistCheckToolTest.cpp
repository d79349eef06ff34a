/*
 * Runs the whitelist-check program through the shell and compares its printed lines and exit
 * status. Input files go to the temporary directory through writeFile(), and run() collects the
 * output. A refused address still ends in status 0: 1 stands for an unreadable pattern file and 2
 * for wrong arguments.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct ToolRun {
    // Stays -1 when the pipe cannot be opened and is set to -1 when the shell did not exit
    // normally, so neither passes for a real exit status.
    int status = -1;
    std::string out;
};

// Runs a shell command line, capturing standard output and the exit status.
ToolRun run(const std::string &command)
{
    ToolRun r;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return r;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        r.out.append(buffer, n);
    // Waits for the shell, so the output has to be read to its end first: closing the pipe earlier
    // could end a writing child with SIGPIPE.
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string tool() { return std::string("'") + WHITELIST_CHECK_PATH + "'"; }

std::string writeFile(const std::string &name, const std::string &content)
{
    const std::string path = testing::TempDir() + name;
    // The temporary stream is flushed and closed at the end of this statement, before a tool is
    // started; binary mode keeps "\r\n" as written.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

} // namespace

TEST(WhitelistCheckTool, AddressesFromArguments)
{
    const std::string patterns = writeFile("wl-args.txt",
                                           "(broken\n"
                                           "^https://ebank\\.kestrel\\.example/\n"
                                           "^https?://www\\.kestrel\\.example(:\\z)?/\n");
    const ToolRun r = run(tool() + " --patterns '" + patterns
                      + "' https://ebank.kestrel.example/login http://www.kestrel.example:8080/"
                        " https://evil.example/?https://ebank.kestrel.example/");
    EXPECT_EQ(r.status, 0);
    // The malformed pattern keeps its number, so the admitting ones are 1 and 2. The last address
    // has the bank's address only in its query, where '^' does not match.
    EXPECT_EQ(r.out, "pattern 0 parse 3\n"
                     "pattern 1 parse 0\n"
                     "pattern 2 parse 0\n"
                     "admit 1 https://ebank.kestrel.example/login\n"
                     "admit 2 http://www.kestrel.example:8080/\n"
                     "refuse https://evil.example/?https://ebank.kestrel.example/\n");
}

TEST(WhitelistCheckTool, AddressesFromStandardInput)
{
    const std::string patterns = writeFile("wl-stdin.txt", "^https://ebank\\.kestrel\\.example/\r\n");
    const std::string addresses = writeFile("wl-addresses.txt",
                                            "https://ebank.kestrel.example/\r\n"
                                            "https://ebank.kestrel.example.evil.example/\n");
    const ToolRun r = run(tool() + " --patterns '" + patterns + "' < '" + addresses + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "pattern 0 parse 0\n"
                     "admit 0 https://ebank.kestrel.example/\n"
                     "refuse https://ebank.kestrel.example.evil.example/\n");
}

TEST(WhitelistCheckTool, OnlyTwentyPatternsAreConsulted)
{
    // Fills slots 0 to 19 with patterns that do not match; number 20 would match and is still
    // parsed and listed, but not consulted.
    std::string content;
    for (int i = 0; i < 20; ++i)
        content += "^nothing$\n";
    content += "ebank\n";
    const std::string patterns = writeFile("wl-many.txt", content);
    const ToolRun r = run(tool() + " --patterns '" + patterns + "' https://ebank.kestrel.example/ 2>/dev/null");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("pattern 20 parse 0\n"), std::string::npos);
    EXPECT_NE(r.out.find("refuse https://ebank.kestrel.example/\n"), std::string::npos);
}

TEST(WhitelistCheckTool, Explain)
{
    ToolRun r = run(tool() + " --explain '^{\\w}://{[^/]+}{:\\z}?' 'https://bank.example/x'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "parse 0\n"
                     "match 1 0 20\n"
                     "group 0 0 5\n"
                     "group 1 8 20\n"
                     "group 2 unset\n");

    r = run(tool() + " --explain 'ab|cd' 'cd'");
    // '|' joins single operands: this is a, then b or c, then d, which "cd" does not satisfy.
    EXPECT_EQ(r.out, "parse 0\nmatch 0\n");

    r = run(tool() + " --explain '[z-a]' 'x'");
    EXPECT_EQ(r.out, "parse 8\n");

    // Positions count UTF-16 code units: the emoji takes two.
    r = run(tool() + " --explain '^\xc3\xa9..$' '\xc3\xa9\xf0\x9f\x98\x80'");
    EXPECT_EQ(r.out, "parse 0\nmatch 1 0 3\n");
}

TEST(WhitelistCheckTool, BadUsage)
{
    for (const char *args : {"", " --explain onlyone", " --patterns", " --frobnicate x"}) {
        const ToolRun r = run(tool() + args + " 2>&1");
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.out.find("usage: whitelist-check"), std::string::npos) << args;
    }
    const ToolRun r = run(tool() + " --patterns /nonexistent/file 2>/dev/null");
    EXPECT_EQ(r.status, 1);
}
