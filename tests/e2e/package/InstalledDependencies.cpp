/*
 * Reads from /proc which shared libraries a process and its descendants have mapped, and asks
 * dpkg-query which packages own them and what the installed packages depend on. The process tree
 * feeds both the command lines and the library list, and the library list is the input for the
 * owner lookup. Package names lose their architecture suffix on both sides, so an owner can be
 * looked up directly among the names reached through dependencies. A dpkg-query that does not run
 * to its end is reported in an error text, while an unreadable /proc file counts as empty.
 */
#include "InstalledDependencies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <queue>

namespace packagecheck {

namespace {

constexpr int kQueryTimeoutMs = 120000;

QByteArray readProcFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct QueryResult {
    bool ran = false;
    QByteArray output;
    QString error;
};

// A nonzero exit code still counts as having run, because the search for owners exits that way
// when only some paths are unknown. Only a failed start, a timeout or a crash gives ran = false.
QueryResult query(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("dpkg-query"), arguments);
    if (!process.waitForFinished(kQueryTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return {false, {}, QStringLiteral("dpkg-query did not finish: ") + process.errorString()};
    return {true, process.readAllStandardOutput(), {}};
}

QString withoutArchitecture(QString name)
{
    const qsizetype colon = name.indexOf(u':');
    return colon < 0 ? name : name.left(colon);
}

} // namespace

// Collects the children of every process in one pass over /proc, then walks down from pid. The
// result starts with pid itself, even if it has already ended.
QList<qint64> processTree(qint64 pid)
{
    QHash<qint64, QList<qint64>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 child = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const QByteArray stat = readProcFile(QStringLiteral("/proc/%1/stat").arg(child));
        // The last ')' ends the name: "42 (a) b) S 7 1" leaves "S 7 1", so field 0 is the state
        // and field 1 the parent, 7.
        const qsizetype end = stat.lastIndexOf(')');
        const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
        if (end < 0 || fields.size() < 2)
            continue;
        children[fields.at(1).toLongLong()].append(child);
    }
    QList<qint64> tree{pid};
    // The list grows while it is walked, so grandchildren are reached too; an index stays valid
    // across append where an iterator might not.
    for (qsizetype i = 0; i < tree.size(); ++i)
        tree.append(children.value(tree.at(i)));
    return tree;
}

QStringList commandLines(qint64 pid)
{
    QStringList lines;
    for (const qint64 process : processTree(pid)) {
        QByteArray line = readProcFile(QStringLiteral("/proc/%1/cmdline").arg(process));
        // The kernel separates arguments with NUL bytes, which would otherwise end up inside the
        // string.
        line.replace('\0', ' ');
        lines.append(QString::fromLocal8Bit(line.trimmed()));
    }
    return lines;
}

QStringList mappedLibraries(qint64 pid, const QString &ignoredRoot)
{
    // Captures the permissions and the path. Anonymous mappings and entries such as [heap] have no
    // path starting with '/' and do not match.
    static const QRegularExpression mapping(QStringLiteral(R"(^\S+\s+(\S+)\s+\S+\s+\S+\s+\S+\s+(/.*)$)"));
    static const QRegularExpression sharedObject(QStringLiteral(R"(\.so(\.\d+)*$)"));
    // The trailing slash keeps a root /opt/app from also hiding /opt/application.
    const QString ignored = QDir::cleanPath(ignoredRoot) + u'/';
    QSet<QString> found;
    for (const qint64 process : processTree(pid)) {
        const QString maps = QString::fromUtf8(readProcFile(QStringLiteral("/proc/%1/maps").arg(process)));
        for (const QString &line : maps.split(u'\n', Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = mapping.match(line);
            if (!match.hasMatch())
                continue;
            const QString path = match.captured(2);
            const bool executable = match.captured(1).contains(u'x');
            if (path.endsWith(QLatin1String(" (deleted)")) || path.startsWith(QLatin1String("/memfd:"))
                || path.startsWith(QLatin1String("/dev/")) || path.startsWith(ignored))
                continue;
            // A library may show up through a non-executable mapping, so its name is enough; an
            // executable mapping counts under any name, which includes the program itself.
            if ((executable || sharedObject.match(path).hasMatch()) && QFileInfo(path).isFile())
                found.insert(path);
        }
    }
    QStringList libraries(found.begin(), found.end());
    libraries.sort();
    return libraries;
}

// On systems where /lib is a link into /usr/lib, the package database may list a file under either
// path. Each /usr path is therefore asked for twice, and the full spelling wins.
Owners owningPackages(const QStringList &libraries)
{
    Owners owners;
    QStringList paths;
    for (const QString &library : libraries) {
        paths.append(library);
        if (library.startsWith(QLatin1String("/usr/")))
            paths.append(library.mid(4));
    }
    if (paths.isEmpty())
        return owners;
    // Exit status 1 only says that some path has no owner.
    const QueryResult result = query(QStringList{QStringLiteral("-S")} + paths);
    if (!result.ran) {
        owners.error = result.error;
        return owners;
    }
    QHash<QString, QString> byPath;
    for (const QString &line : QString::fromUtf8(result.output).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("diversion by ")))
            continue;
        // In "libc6:amd64: /lib/libc.so.6" the first colon belongs to the architecture, so only a
        // colon followed by " /" separates packages from path.
        const qsizetype separator = line.indexOf(QLatin1String(": /"));
        if (separator < 0)
            continue;
        const QString packages = line.left(separator);
        byPath.insert(line.mid(separator + 2), withoutArchitecture(packages.section(u',', 0, 0).trimmed()));
    }
    for (const QString &library : libraries) {
        QString package = byPath.value(library);
        if (package.isEmpty() && library.startsWith(QLatin1String("/usr/")))
            package = byPath.value(library.mid(4));
        if (package.isEmpty())
            owners.unowned.append(library);
        else
            owners.packageOf.insert(library, package);
    }
    return owners;
}

// Keeps every alternative, not just the first: "libc6 (>= 2.34), a:any | b" gives libc6, a and b.
QStringList namesInField(const QString &field)
{
    static const QRegularExpression qualifiers(QStringLiteral(R"(\([^)]*\)|\[[^\]]*\]|<[^>]*>)"));
    QStringList names;
    for (const QString &entry : field.split(u',', Qt::SkipEmptyParts)) {
        for (QString alternative : entry.split(u'|', Qt::SkipEmptyParts)) {
            alternative.remove(qualifiers);
            const QString name = withoutArchitecture(alternative.trimmed().section(u' ', 0, 0));
            if (!name.isEmpty())
                names.append(name);
        }
    }
    return names;
}

InstalledPackages InstalledPackages::read()
{
    InstalledPackages installed;
    const QueryResult result =
        query({QStringLiteral("-W"),
               QStringLiteral("-f=${db:Status-Abbrev}\\t${Package}\\t${Provides}\\t${Depends}, ${Pre-Depends}\\n")});
    if (!result.ran) {
        installed.error = result.error;
        return installed;
    }
    for (const QString &line : QString::fromUtf8(result.output).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        // Empty fields survive the split, so a complete line has four even without dependencies.
        // "ii" means wanted and fully installed; removed packages with leftover configuration are
        // dropped.
        if (fields.size() != 4 || !fields.at(0).startsWith(QLatin1String("ii")))
            continue;
        const QString &package = fields.at(1);
        installed.dependenciesOf[package] += namesInField(fields.at(3));   // one entry per architecture, merged
        for (const QString &provided : namesInField(fields.at(2))) {
            if (!installed.providersOf.value(provided).contains(package))
                installed.providersOf[provided].append(package);
        }
    }
    return installed;
}

// Breadth-first walk over names, which may be real or virtual. A virtual name is not in the result
// itself, but its installed providers are; a name that is neither installed nor provided adds
// nothing. The two sets make dependency cycles end.
QSet<QString> InstalledPackages::reachableFrom(const QStringList &roots) const
{
    QSet<QString> reached;
    QSet<QString> seenNames;
    std::queue<QString> names;
    for (const QString &root : roots)
        names.push(root);
    while (!names.empty()) {
        const QString name = names.front();
        names.pop();
        if (seenNames.contains(name))
            continue;
        seenNames.insert(name);
        QStringList packages = providersOf.value(name);
        // Having an entry, even an empty one, marks a package as installed, which is why read()
        // creates one for packages without dependencies.
        if (dependenciesOf.contains(name))
            packages.prepend(name);
        for (const QString &package : packages) {
            if (reached.contains(package))
                continue;
            reached.insert(package);
            for (const QString &dependency : dependenciesOf.value(package))
                names.push(dependency);
        }
    }
    return reached;
}

} // namespace packagecheck
