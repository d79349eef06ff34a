#pragma once
// What a running program needs of the system, in Debian's terms: the
// libraries its processes have mapped (plugins that no linker-based tool
// sees included), the packages that own them, and whether a package's
// dependencies lead to each of those packages on this machine.

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace packagecheck {

// `pid` and every process below it.
QList<qint64> processTree(qint64 pid);

// The command lines of `pid`'s process tree, arguments joined by spaces.
QStringList commandLines(qint64 pid);

// The shared objects and executables mapped by `pid` and every process it
// started (the engine's helper processes), as absolute paths; files below
// `ignoredRoot` (the package's own, installed there) are left out. A process
// whose map this user may not read (a sandboxed helper, unless root) adds
// nothing.
QStringList mappedLibraries(qint64 pid, const QString &ignoredRoot);

struct Owners {
    QMap<QString, QString> packageOf;   // library -> owning package (no architecture)
    QStringList unowned;                // libraries no installed package holds
    QString error;                      // dpkg-query could not be run
};

// Asks dpkg which packages own `libraries`. A path the kernel shows below
// /usr is also looked up without it, since merged-/usr systems register
// /lib/... in dpkg's database.
Owners owningPackages(const QStringList &libraries);

// The package names a Depends-style field names, every alternative of each
// entry included, without versions or architecture qualifiers.
QStringList namesInField(const QString &field);

// The installed packages with their Depends and Pre-Depends, and who
// provides each virtual package.
struct InstalledPackages {
    QHash<QString, QStringList> dependenciesOf;
    QHash<QString, QStringList> providersOf;
    QString error;

    static InstalledPackages read();

    // Every installed package that `roots` lead to: each named package (or
    // an installed provider of it), and what those depend on, in turn. Of
    // alternatives, every installed one counts.
    QSet<QString> reachableFrom(const QStringList &roots) const;
};

} // namespace packagecheck
