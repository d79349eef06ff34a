#include "healthcheck/probes/LinuxFireWall.h"

#include "platform/system/CommandRunner.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

namespace {

constexpr int kCommandTimeoutMs = 10000;

} // namespace

LinuxFireWall::LinuxFireWall(platform::CommandRunner &commands, QString root)
    : m_commands(commands)
    , m_root(std::move(root))
{
}

bool LinuxFireWall::ufwEnabled(const QByteArray &ufwConf)
{
    // The last assignment wins, as when the shell sources the file.
    bool enabled = false;
    static const QRegularExpression line(QStringLiteral(R"(^\s*ENABLED\s*=\s*["']?(\w+)["']?\s*(#.*)?$)"));
    for (const QByteArray &raw : ufwConf.split('\n')) {
        const auto match = line.match(QString::fromUtf8(raw));
        if (match.hasMatch())
            enabled = match.captured(1).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    }
    return enabled;
}

bool LinuxFireWall::nftFiltersInput(const QByteArray &ruleset)
{
    // A chain hooked on input filters when its policy drops or any of its
    // rules drops or rejects.
    bool inInputChain = false;
    int depth = 0;
    int chainDepth = -1;
    for (const QByteArray &raw : ruleset.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("chain ")) {
            chainDepth = depth;
            inInputChain = false;
        }
        if (chainDepth >= 0 && line.contains("hook input"))
            inInputChain = true;
        if (inInputChain && (line.contains("policy drop") || line.contains("policy reject")))
            return true;
        if (inInputChain && !line.startsWith("type ")
            && (line.endsWith(" drop") || line == "drop" || line.contains(" reject") || line.startsWith("reject")))
            return true;
        depth += int(line.count('{')) - int(line.count('}'));
        if (chainDepth >= 0 && depth <= chainDepth) {
            chainDepth = -1;
            inInputChain = false;
        }
    }
    return false;
}

bool LinuxFireWall::iptablesFiltersInput(const QByteArray &rules)
{
    for (const QByteArray &raw : rules.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line == "-P INPUT DROP" || line == "-P INPUT REJECT")
            return true;
        if (line.startsWith("-A INPUT ") && (line.contains("-j DROP") || line.contains("-j REJECT")))
            return true;
    }
    return false;
}

CFireWall::State LinuxFireWall::state()
{
    bool anythingRead = false;

    QFile ufw(QDir(m_root).filePath(QStringLiteral("etc/ufw/ufw.conf")));
    if (ufw.open(QIODevice::ReadOnly)) {
        anythingRead = true;
        if (ufwEnabled(ufw.readAll()))
            return State::On;
    }

    // "firewall-cmd --state" prints "running" (exit 0) or "not running".
    const auto firewalld = m_commands.run(QStringLiteral("firewall-cmd"), {QStringLiteral("--state")}, kCommandTimeoutMs);
    if (firewalld.started && firewalld.finished) {
        anythingRead = true;
        if (firewalld.exitCode == 0 && firewalld.output.trimmed() == "running")
            return State::On;
    }

    // Reading the kernel's rules needs privileges that a normal user lacks;
    // where they can be read, they decide.
    const auto nft = m_commands.run(QStringLiteral("nft"), {QStringLiteral("list"), QStringLiteral("ruleset")},
                                    kCommandTimeoutMs);
    if (nft.started && nft.finished && nft.exitCode == 0) {
        anythingRead = true;
        if (nftFiltersInput(nft.output))
            return State::On;
    }
    const auto iptables = m_commands.run(QStringLiteral("iptables"), {QStringLiteral("-S"), QStringLiteral("INPUT")},
                                         kCommandTimeoutMs);
    if (iptables.started && iptables.finished && iptables.exitCode == 0) {
        anythingRead = true;
        if (iptablesFiltersInput(iptables.output))
            return State::On;
    }

    if (!anythingRead) {
        std::printf("FirewallState failed: no ufw configuration, firewall-cmd, nft or iptables could be read\n");
        std::fflush(stdout);
        return State::Unknown;
    }
    return State::Off;
}
