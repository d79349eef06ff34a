#include "healthcheck/probes/LinuxProgramUpdate.h"

#include "platform/system/CommandRunner.h"

#include <QList>
#include <QRegularExpression>

#include <optional>
#include <utility>

namespace {

// apt-cache rebuilds its cache in memory when the lists changed since it was
// last written, which takes a few seconds on a large system.
constexpr int kTimeoutMs = 60000;

const QString kNone = QStringLiteral("(none)");

// [epoch:]upstream[-revision]: anything else was not written by apt, and is
// never shown as a version.
bool isVersion(const QString &text)
{
    static const QRegularExpression version(QStringLiteral("^[0-9][A-Za-z0-9.+~:-]*$"));
    return version.match(text).hasMatch();
}

} // namespace

LinuxProgramUpdate::LinuxProgramUpdate(platform::CommandRunner &commands)
    : m_commands(commands)
{
}

bool LinuxProgramUpdate::isPackageName(const QString &name)
{
    static const QRegularExpression package(QStringLiteral("^[a-z0-9][a-z0-9+.-]+$"));
    return package.match(name).hasMatch();
}

ProgramUpdateProbe::Found LinuxProgramUpdate::parsePolicy(const QByteArray &output)
{
    std::optional<QString> installed;
    std::optional<QString> candidate;
    bool inBlock = false;
    for (QByteArray line : output.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        if (!line.startsWith(' ') && !line.startsWith('\t')) {
            // "<package>:" opens a block; the next package's block ends the
            // first, whose lines alone are read.
            if (inBlock || !line.endsWith(':'))
                break;
            inBlock = true;
            continue;
        }
        if (!inBlock)
            break;
        const QString text = QString::fromUtf8(line).trimmed();
        for (auto [key, field] : {std::pair{QLatin1String("Installed:"), &installed},
                                  std::pair{QLatin1String("Candidate:"), &candidate}}) {
            if (text.startsWith(key) && !*field)
                *field = text.mid(key.size()).trimmed();
        }
    }

    Found found;
    if (!inBlock) {
        if (output.trimmed().isEmpty())
            found.state = State::NotPackaged;
        return found;
    }
    if (!installed || !candidate)
        return found;
    if (*installed == kNone) {
        found.state = State::NotPackaged;
        return found;
    }
    // A version installed but "(none)" to install is a pin that forbids the
    // package: apt then says nothing of whether the installed one is the
    // newest.
    if (!isVersion(*installed) || !isVersion(*candidate))
        return found;
    found.installed = *installed;
    found.candidate = *candidate;
    found.state = found.installed == found.candidate ? State::Current : State::UpdateWaiting;
    return found;
}

ProgramUpdateProbe::Found LinuxProgramUpdate::check(const QString &package)
{
    // A program without a package name to ask for was not installed from one.
    if (!isPackageName(package))
        return Found{State::NotPackaged, {}, {}, -1};
    // The runner starts apt-cache in the C locale, so the field names are
    // apt's own and not translated.
    const auto run = m_commands.run(QStringLiteral("apt-cache"), {QStringLiteral("policy"), package}, kTimeoutMs);
    if (!run.started)
        return Found{State::NoTool, {}, {}, -1};
    if (!run.finished || run.exitCode != 0)
        return Found{State::ToolFailed, {}, {}, run.finished ? run.exitCode : -1};
    return parsePolicy(run.output);
}
