#pragma once

#include "healthcheck/probes/CHotfixesInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {
class CommandRunner;
}

// The patch query: asks the package manager, offline and without root, which
// installed packages have a pending update from a security origin, using only
// the package lists already on the machine. Keeps one record per update.
class CHotfixesInfoWUA {
public:
    // Failure codes, printed with the diagnostic line "Error:%d, ret = %x".
    enum Error {
        NoError = 0,
        CannotStart = -1,        // the package manager is not there
        NoPackageDatabase = -2,  // the installed-package database cannot be read
        SearchFailed = -4,       // the simulated upgrade failed, timed out or was interrupted
        BadUpdate = -6,          // an update line could not be understood
    };

    // `packageManager` runs the package manager and must outlive the query;
    // files are read under `root`.
    explicit CHotfixesInfoWUA(platform::CommandRunner &packageManager, QString root = QStringLiteral("/"));
    virtual ~CHotfixesInfoWUA() = default;

    // Replaces the records; returns their number (the records gathered
    // before a failure stay).
    int QueryMissingSecurityUpdates();

    const QList<CHotfixesInfo> &records() const { return m_records; }
    // How the last query ended: NoError, or the code it stopped with and the
    // value printed beside it (for SearchFailed the exit code, -1 when the
    // package manager did not finish).
    Error lastError() const { return m_lastError; }
    long long lastErrorValue() const { return m_lastErrorValue; }

    // The page that tells about a security update of `sourcePackage`, for the
    // distribution that labels the origin; empty when unknown.
    static QString infoAddress(const QString &originLabel, const QString &sourcePackage);

    // What the package manager's answer depends on: its database of
    // installed packages, its package lists and its configuration (names,
    // sizes and times of change). While it stays the same, the last answer
    // is used again instead of asking the package manager, which can take
    // seconds.
    static QByteArray packageStateFingerprint(const QString &root);

private:
    int fail(int code, long long ret);

    platform::CommandRunner &m_packageManager;
    QString m_root;
    QList<CHotfixesInfo> m_records;
    Error m_lastError = NoError;
    long long m_lastErrorValue = 0;
    QByteArray m_answeredFingerprint;
    QByteArray m_answer;
};
