#include "platform/system/ProcessCommandRunner.h"

#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

QByteArray shellSays(platform::ProcessCommandRunner &runner, const QString &script)
{
    const auto result = runner.run(QStringLiteral("sh"), {QStringLiteral("-c"), script}, 10000);
    EXPECT_TRUE(result.started && result.finished && result.exitCode == 0);
    return result.output;
}

} // namespace

// A command runs in the environment the runner was made with, in the C
// locale: a run on a worker thread reads nothing of the process environment,
// which the engine changes on the interface thread as it starts.
TEST(ProcessCommandRunnerTest, CommandsRunInTheEnvironmentOfTheRunnersMaking)
{
    qputenv("KV_RUNNER_PROBE", "at the making");
    platform::ProcessCommandRunner runner;
    qputenv("KV_RUNNER_PROBE", "changed later");
    qputenv("KV_RUNNER_LATER", "set later");

    EXPECT_EQ(shellSays(runner, QStringLiteral("printf '%s|%s|%s' \"$KV_RUNNER_PROBE\" \"$KV_RUNNER_LATER\" \"$LC_ALL\"")),
              QByteArray("at the making||C"));
    qunsetenv("KV_RUNNER_PROBE");
    qunsetenv("KV_RUNNER_LATER");
}
