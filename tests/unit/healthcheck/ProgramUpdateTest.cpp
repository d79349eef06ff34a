/*
 * Gives the program update probe scripted apt-cache answers and checks the state, the two
 * versions, the exit code and the command that was run. A check goes through three stages, each of
 * which can end it with a state of its own: the package name has to be acceptable, apt-cache has
 * to run and succeed, and its output has to hold a complete answer for that package.
 */
#include "healthcheck/probes/LinuxProgramUpdate.h"
#include "platform/testing/ScriptedCommandRunner.h"

#include <gtest/gtest.h>

namespace {

using State = ProgramUpdateProbe::State;

// Lets a failed comparison print words instead of enum numbers. Unreadable leaves the switch by
// break and gets the final return.
const char *name(State state)
{
    switch (state) {
    case State::Current: return "current";
    case State::UpdateWaiting: return "update waiting";
    case State::NotPackaged: return "not packaged";
    case State::NoTool: return "no apt-cache";
    case State::ToolFailed: return "apt-cache failed";
    case State::Unreadable: break;
    }
    return "unreadable";
}

// What becomes of the command: it answers with the exit code and output of the case, it is not
// there, or it ends without an exit code.
enum class AptCache { Answers, Missing, Killed };

} // namespace

// apt-cache's answer in the C locale, from its installed version and its
// candidate; whatever is not plainly that answer never passes for it.
TEST(ProgramUpdateTest, AptCachePolicyYieldsInstalledVersionAndCandidate)
{
    // Both versions are expected only for Current and UpdateWaiting. Where one line was readable
    // but the answer as a whole was not, the version already read is dropped too: Installed:
    // 1.4.0-1 without a candidate gives two empty strings.
    const struct {
        const char *name;
        const char *package;
        // False where the name itself is refused: an empty one, or one starting with a dash, which
        // apt-cache would take for an option. No command may run then.
        bool asked;
        AptCache aptCache;
        // Used only when the command answers; the cases for a missing and a killed apt-cache leave
        // it at 0.
        int exitCode;
        const char *output;
        // Equal versions mean Current, here 1.4.0-1 twice. A candidate that differs means
        // UpdateWaiting, and its epoch, tilde and plus sign must come through unchanged. (none) as
        // installed version means NotPackaged, but (none) as candidate for an installed package is
        // Unreadable. A candidate counts only inside the block of the package asked for, not in
        // the i386 block after it.
        State state;
        const char *installed;
        const char *candidate;
        // Expected exit code, compared for ToolFailed only: 100 when apt-cache reported it, -1
        // when it was killed and had none to report.
        int failure;
    } cases[] = {
        {"current", "kestrelview", true, AptCache::Answers, 0,
         "kestrelview:\n  Installed: 1.4.0-1\n  Candidate: 1.4.0-1\n  Version table:\n"
         " *** 1.4.0-1 500\n        500 https://apt.kestrelbank.example stable/main amd64 Packages\n"
         "        100 /var/lib/dpkg/status\n",
         State::Current, "1.4.0-1", "1.4.0-1", -1},
        {"update waiting", "kestrelview", true, AptCache::Answers, 0,
         "kestrelview:\n  Installed: 1.4.0-1\n  Candidate: 1:1.5.0~rc1-2+deb12u1\n  Version table:\n"
         "     1:1.5.0~rc1-2+deb12u1 500\n        500 https://apt.kestrelbank.example stable/main amd64 Packages\n"
         " *** 1.4.0-1 100\n        100 /var/lib/dpkg/status\n",
         State::UpdateWaiting, "1.4.0-1", "1:1.5.0~rc1-2+deb12u1", -1},
        {"known to apt, not installed", "kestrelview", true, AptCache::Answers, 0,
         "kestrelview:\n  Installed: (none)\n  Candidate: 1.5.0-1\n  Version table:\n     1.5.0-1 500\n",
         State::NotPackaged, "", "", -1},
        {"unknown to apt: a build of its own", "kestrelview", true, AptCache::Answers, 0, "", State::NotPackaged, "", "", -1},
        {"no name to ask for", "", false, AptCache::Answers, 0, "", State::NotPackaged, "", "", -1},
        {"a name that would be an option", "-oDir::Cache=/tmp/x", false, AptCache::Answers, 0, "", State::NotPackaged, "",
         "", -1},
        {"apt-cache not installed", "kestrelview", true, AptCache::Missing, 0, "", State::NoTool, "", "", -1},
        {"apt-cache fails", "kestrelview", true, AptCache::Answers, 100, "", State::ToolFailed, "", "", 100},
        {"apt-cache killed or out of time", "kestrelview", true, AptCache::Killed, 0, "", State::ToolFailed, "", "", -1},
        {"translated field names", "kestrelview", true, AptCache::Answers, 0,
         "kestrelview:\n  已安装：1.4.0-1\n  候选：1.5.0-1\n", State::Unreadable, "", "", -1},
        {"no candidate line", "kestrelview", true, AptCache::Answers, 0, "kestrelview:\n  Installed: 1.4.0-1\n",
         State::Unreadable, "", "", -1},
        {"the candidate only in the next package's block", "kestrelview", true, AptCache::Answers, 0,
         "kestrelview:\n  Installed: 1.4.0-1\n  Version table:\nkestrelview:i386:\n  Installed: (none)\n"
         "  Candidate: 1.5.0-1\n",
         State::Unreadable, "", "", -1},
        {"installed, but pinned so that nothing is a candidate", "kestrelview", true, AptCache::Answers, 0,
         "kestrelview:\n  Installed: 1.4.0-1\n  Candidate: (none)\n", State::Unreadable, "", "", -1},
        {"a version that is no version", "kestrelview", true, AptCache::Answers, 0,
         "kestrelview:\n  Installed: 1.4.0-1\n  Candidate: <b>9.9</b>\n", State::Unreadable, "", "", -1},
        {"lines before any package", "kestrelview", true, AptCache::Answers, 0,
         "Package files:\n 100 /var/lib/dpkg/status\n", State::Unreadable, "", "", -1},
    };
    for (const auto &c : cases) {
        platform::ScriptedCommandRunner commands;
        // Missing matches neither branch and leaves the runner without an answer for apt-cache.
        if (c.aptCache == AptCache::Answers)
            commands.answer(QStringLiteral("apt-cache"), c.exitCode, c.output);
        else if (c.aptCache == AptCache::Killed)
            commands.crash(QStringLiteral("apt-cache"));
        const QString package = QString::fromUtf8(c.package);
        const ProgramUpdateProbe::Found found = LinuxProgramUpdate(commands).check(package);
        // Compared as text, so the message of a failing case names both states.
        EXPECT_STREQ(name(found.state), name(c.state)) << c.name;
        EXPECT_EQ(found.installed, QString::fromUtf8(c.installed)) << c.name;
        EXPECT_EQ(found.candidate, QString::fromUtf8(c.candidate)) << c.name;
        if (c.state == State::ToolFailed) {
            EXPECT_EQ(found.exitCode, c.failure) << c.name;
        }
        // The package is one argument of its own, never a command line for a
        // shell, and only a package name is asked for.
        EXPECT_EQ(commands.calls(),
                  c.asked ? QStringList{QStringLiteral("apt-cache policy ") + package} : QStringList())
            << c.name;
    }
}
