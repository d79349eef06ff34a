/*
 * Turns the text of a simulated upgrade into records, and picks the security origin out of a
 * record. Parsing stops at the first "Inst" line that does not fit the pattern and returns what
 * was gathered before it, so a caller must look at malformedLine to know whether the list is
 * complete.
 */
#include "healthcheck/probes/AptSimulation.h"

#include <QRegularExpression>

AptSimulation::Result AptSimulation::parse(const QByteArray &output)
{
    // Inst <package> [<installed>] (<new> <origins> [<arch>])
    static const QRegularExpression inst(
        QStringLiteral(R"(^Inst (\S+)(?: \[([^\]]*)\])? \((\S+) (.*?)(?: \[[^\]]*\])?\)(?: \[.*\])?$)"));
    Result result;
    const QList<QByteArray> lines = output.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.startsWith("Inst "))
            continue;
        const auto match = inst.match(QString::fromUtf8(line));
        if (!match.hasMatch()) {
            result.malformedLine = int(i + 1);
            return result;
        }
        Upgrade upgrade;
        upgrade.package = match.captured(1);
        // Without the bracketed part the capture is empty, which marks a package that is not
        // installed yet.
        upgrade.installedVersion = match.captured(2);
        upgrade.newVersion = match.captured(3);
        for (const QString &origin : match.captured(4).split(QStringLiteral(", "), Qt::SkipEmptyParts))
            upgrade.origins.append(origin.trimmed());
        result.upgrades.push_back(std::move(upgrade));
    }
    return result;
}

QString AptSimulation::securityOrigin(const Upgrade &upgrade)
{
    for (const QString &origin : upgrade.origins) {
        // "Debian-Security:12/stable-security" gives "stable-security". An origin without a slash
        // would come back whole, hence the contains test below.
        const QString suite = origin.section(u'/', -1);
        if (origin.contains(u'/') && suite.endsWith(QLatin1String("-security")))
            return origin;
    }
    return {};
}
