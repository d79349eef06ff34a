#pragma once
// A program started as separate processes, the way a user starts it, in a
// home of the test's own: its runtime, configuration, data and cache
// folders are private, so it meets neither other tests' instances nor the
// user's browser. The instance channel answers what it shows.

#include "platform/system/InstanceChannel.h"
#include "platform/system/LocalSocketWindowFinder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

class ProgramUnderTest {
public:
    static constexpr int kStartTimeoutMs = 60000;

    // `extra` is added to the environment of every start.
    explicit ProgramUnderTest(QString executable, QProcessEnvironment extra = {})
        : m_executable(std::move(executable)), m_extra(std::move(extra))
    {
        for (const char *dir : {"runtime", "config", "data", "cache"})
            QDir(m_home.path()).mkpath(QString::fromLatin1(dir));
        QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    ~ProgramUnderTest()
    {
        for (auto &process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(10000);
            }
        }
    }

    QString runtimeDir() const { return m_home.filePath(QStringLiteral("runtime")); }
    QString configDir() const { return m_home.filePath(QStringLiteral("config")); }

    // Its standard error is kept (see standardError) rather than forwarded.
    QProcess &start(const QStringList &arguments = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(m_extra);
        process->setProcessEnvironment(env);
        QProcess *raw = process.get();
        QObject::connect(raw, &QProcess::readyReadStandardError, raw,
                         [this, raw] { m_errors += QString::fromUtf8(raw->readAllStandardError()); });
        process->start(m_executable, arguments);
        EXPECT_TRUE(process->waitForStarted(kStartTimeoutMs)) << process->errorString().toStdString();
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }

    // Whether a running instance shows this title, asked over its socket.
    bool someInstanceShows(const QString &title) const
    {
        using namespace std::chrono_literals;
        platform::InstanceChannel channel(channelPath());
        platform::LocalSocketWindowFinder finder(channel, 2000ms);
        return finder.findWindow(title).has_value();
    }

    bool waitForTitle(const QString &title) const
    {
        return QTest::qWaitFor([&] { return someInstanceShows(title); }, kStartTimeoutMs);
    }

    int runningInstances() const
    {
        platform::InstanceChannel channel(channelPath());
        return int(channel.peerSockets().size());
    }

    // Everything the started processes wrote to their standard error.
    const QString &standardError() const { return m_errors; }

private:
    QString channelPath() const { return runtimeDir() + QStringLiteral("/kestrelview"); }

    QString m_executable;
    QProcessEnvironment m_extra;
    QTemporaryDir m_home;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QString m_errors;
};
