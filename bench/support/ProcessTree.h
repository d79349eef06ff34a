#pragma once
// What the benchmarks read of a process tree under /proc: which processes
// are below a process, and how much memory each holds (PSS, which shares
// the pages processes have in common fairly among them).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMultiHash>
#include <QString>

// Kilobytes of PSS in /proc/<pid>/smaps_rollup; 0 when it cannot be read.
inline qint64 pssKbOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    // Files under /proc have no size: read to the end, not while !atEnd().
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// `root` and every process below it, `root` first.
inline QList<qint64> processTree(qint64 root)
{
    QMultiHash<qint64, qint64> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": the name may hold spaces, the last ')' ends it.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1)
            children.insert(rest.at(1).toLongLong(), pid);
    }
    QList<qint64> tree{root};
    for (qsizetype i = 0; i < tree.size(); ++i)
        tree += children.values(tree.at(i));
    return tree;
}

inline qint64 treePssKb(qint64 root)
{
    qint64 total = 0;
    for (const qint64 pid : processTree(root))
        total += pssKbOf(pid);
    return total;
}
