#pragma once

#include "healthcheck/probes/AddedRootsProbe.h"
#include "healthcheck/probes/BrowserVersionProbe.h"
#include "healthcheck/probes/CFireWall.h"
#include "healthcheck/probes/CHotfixesInfoWUA.h"
#include "healthcheck/rules/HealthReport.h"
#include "healthcheck/probes/IntegrityProbe.h"
#include "healthcheck/probes/ProgramUpdateProbe.h"
#include "pinning/PinSet.h"
#include "platform/system/SecuritySupport.h"
#include "platform/system/SystemRelease.h"

#include <QDate>

#include <optional>
#include <vector>

class ResourceTable;
struct ReleaseEngine;

// What each row shows for what its probe found. A probe that could not find
// out what it asks gives a warning with the reason, never a pass.
class HealthRules {
public:
    // The outcome of the offline patch query.
    struct Patches {
        bool checked = false;            // false: the query could not run or failed
        QString reason;                  // why not, when not checked
        QList<CHotfixesInfo> pending;    // pending security updates, when checked
    };

    // `resources` must outlive the rules.
    explicit HealthRules(const ResourceTable &resources);

    Patches patchOutcome(const CHotfixesInfoWUA &query) const;

    // The engine passes when the system's offline package lists hold no
    // pending security update for its package (by binary or source package
    // name), fails when they do, and warns when that cannot be decided: the
    // engine is not from a package, or the patch query could not check.
    // Pages outside the sandbox make a passing row warn, and are named in
    // the advice of any row.
    //
    // The distribution's word on the engine's security support (`support`,
    // for its package's source) counts too: support that is limited, that
    // has ended by `today`, or that cannot be known (no data, or no package
    // to look for) makes a passing row warn, with advice. An end still to
    // come is only told.
    //
    // The row's text is the engine's Chromium version with the year it came
    // out (the resources' table; "unknown" for a version it lacks). Whatever
    // the result, the row's note names the engine that this system's release
    // gives (the release table of the resources), says what the distribution
    // says of its security support and that the program therefore shows only
    // the bank's content with the script compiler off, and, where a later
    // release of the same distribution gives a newer engine than both it and
    // the running one, names that release's, which upgrading the system
    // brings. A release not in the table, or none read, is not named. The
    // releases never change the result.
    RowState browser(const QString &version, const std::optional<BrowserVersionProbe::Package> &package,
                     const Patches &patches, const std::optional<platform::SystemRelease::Release> &release,
                     const platform::SecuritySupport::Support &support, QDate today,
                     bool sandboxed = true) const;
    RowState firewall(CFireWall::State state) const;
    RowState integrity(IntegrityProbe::Result result) const;
    // `unreadable`: some antivirus source could not be read; with no product
    // found elsewhere the row then warns instead of failing.
    RowState antivirus(const AntivirusTree &tree, bool unreadable) const;
    RowState patches(const Patches &patches) const;
    // Past a pin set's last day the program only warns about a host's
    // unknown keys, so the customer must update it: a set past its day, or
    // at most kKeyPinNoticeDays before it, warns, offering the program's
    // download page. The row names the earliest last day. Without pins
    // nothing can expire: the row passes, saying so.
    RowState keyPins(const std::vector<pinning::PinSet> &pins, QDate today) const;
    // Any root added beyond the distribution's warns, naming how many and
    // in which stores, its advice naming them (a few of each) and how to
    // remove them. A user's store that could not be read warns with the
    // reason, never passes.
    RowState addedRoots(const AddedRootsProbe::Found &found) const;
    // The program's package passes when it is the version the package
    // manager would install, naming it; another version waiting warns,
    // naming both and offering the updater. A program not installed from
    // its package gets no updates and warns so; a package manager that could
    // not answer warns with the reason, never passes.
    RowState programUpdate(const ProgramUpdateProbe::Found &found) const;

    static constexpr int kKeyPinNoticeDays = 30;
    // Names of added roots shown per store; the rest are counted.
    static constexpr int kAddedRootsNamed = 3;

private:
    // What the distribution's lists give the engine, worst first.
    enum class EngineSupport { Ended, Limited, NotPackaged, NoData, Ending, Regular };

    RowState engineUpdates(const std::optional<BrowserVersionProbe::Package> &package, const Patches &patches) const;
    QString versionText(const QString &version) const;
    static EngineSupport engineSupport(const std::optional<BrowserVersionProbe::Package> &package,
                                       const platform::SecuritySupport::Support &support, QDate today);
    QString supportNote(EngineSupport verdict, const platform::SecuritySupport::Support &support) const;
    QString supportAdvice(EngineSupport verdict, const platform::SecuritySupport::Support &support) const;
    const ReleaseEngine *releaseRow(const std::optional<platform::SystemRelease::Release> &release) const;
    const ReleaseEngine *newerRelease(const ReleaseEngine &current, const QString &version) const;
    QString engineOf(int stringId, const ReleaseEngine &release) const;
    QString text(int id) const;
    QString someOf(const QStringList &names) const;

    const ResourceTable &m_resources;
};
