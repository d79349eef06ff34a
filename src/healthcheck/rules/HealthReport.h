#pragma once

#include "healthcheck/rules/AntivirusTree.h"
#include "healthcheck/probes/CHotfixesInfo.h"

#include <QList>
#include <QString>

enum class HealthRow { Browser, Firewall, Integrity, Antivirus, Patches, KeyPins, AddedRoots, ProgramUpdate };

// A check that could not find out what it asks warns; it never passes.
enum class RowResult { Pass, Warning, Fail };

// What one row of the health check shows.
struct RowState {
    RowResult result = RowResult::Pass;
    // The row's text: the engine's Chromium version and its year for the
    // browser row, the state for the firewall, integrity, antivirus, key,
    // certificate and program rows (the program's with its version), and for
    // the patch row the reason it could not check (empty when it could).
    QString status;
    // Why the row does not pass and what to do about it; empty when it passes.
    QString advice;
    // What else the row tells, whatever its result: for the browser row the
    // engine this system's release gives, what the distribution says of its
    // security support and what the program does about it, and a later
    // release's newer engine; empty when there is nothing to tell.
    QString note;
    bool repairOffered = false;
};

// The summary of the last run of the checks: every row's state and the lists
// behind the antivirus and patch rows.
struct HealthReport {
    RowState browser;
    RowState firewall;
    RowState integrity;
    RowState antivirus;
    RowState patches;
    RowState keyPins;
    RowState addedRoots;
    RowState programUpdate;
    AntivirusTree antivirusTree;
    QList<CHotfixesInfo> patchList;   // empty when the patch query could not check

    const RowState &row(HealthRow row) const;
    RowState &row(HealthRow row);
    // The worst result among the rows.
    RowResult overall() const;
};
