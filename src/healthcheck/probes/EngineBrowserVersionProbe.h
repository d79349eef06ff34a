#pragma once

#include "healthcheck/probes/BrowserVersionProbe.h"

#include <QMutex>
#include <QStringList>

#include <functional>

// The browser here is the web engine that shows the pages; its version is
// the version of the Chromium it is built on. Its package is the one whose
// file list (dpkg's var/lib/dpkg/info/*.list under the system root) holds the
// engine's library.
class EngineBrowserVersionProbe : public BrowserVersionProbe {
public:
    // `version` answers the version and `library` the path of the engine's
    // library; by default those of the engine linked into this program. An
    // empty version is read as "unreadable".
    explicit EngineBrowserVersionProbe(QString root = QStringLiteral("/"),
                                       std::function<QString()> version = engineVersion,
                                       std::function<QString()> library = engineLibrary);

    std::optional<QString> readVersion() override;
    std::optional<Package> enginePackage() override;

    static QString engineVersion();
    // The file the engine's code was loaded from; empty when unknown.
    static QString engineLibrary();
    // The installed package whose file list names `file` (or the same file
    // under the other spelling of a merged /usr); empty when none does.
    static QString owningPackage(const QString &root, const QString &file);

private:
    QString m_root;
    std::function<QString()> m_version;
    std::function<QString()> m_library;
    // The search reads every file list, so its answer is kept: the library
    // of a running program does not change.
    QMutex m_mutex;
    bool m_searched = false;
    std::optional<Package> m_package;
};
