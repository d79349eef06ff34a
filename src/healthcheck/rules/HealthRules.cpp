#include "healthcheck/rules/HealthRules.h"

#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QVersionNumber>

#include <algorithm>

namespace {

// The enumeration comma between the items of a Chinese list.
const QString kListSeparator = QStringLiteral("、");

QDate dateOf(std::chrono::sys_days day)
{
    const std::chrono::year_month_day ymd{day};
    return QDate(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())));
}

std::chrono::sys_days dayOf(QDate date)
{
    return std::chrono::sys_days{std::chrono::year_month_day{
        std::chrono::year{date.year()}, std::chrono::month{unsigned(date.month())},
        std::chrono::day{unsigned(date.day())}}};
}

// The day as the rows write days.
QString shownDay(QDate day)
{
    return day.toString(QStringLiteral("yyyy年M月d日"));
}

void addAdvice(RowState &row, const QString &advice)
{
    row.advice = row.advice.isEmpty() ? advice : row.advice + u'\n' + advice;
}

bool isLater(const ReleaseEngine &row, const ReleaseEngine &than)
{
    return row.distribution == than.distribution
        && QVersionNumber::fromString(row.version) > QVersionNumber::fromString(than.version);
}

} // namespace

HealthRules::HealthRules(const ResourceTable &resources)
    : m_resources(resources)
{
}

QString HealthRules::text(int id) const
{
    return m_resources.string(id);
}

HealthRules::Patches HealthRules::patchOutcome(const CHotfixesInfoWUA &query) const
{
    Patches outcome;
    switch (query.lastError()) {
    case CHotfixesInfoWUA::NoError:
        outcome.checked = true;
        outcome.pending = query.records();
        return outcome;
    case CHotfixesInfoWUA::CannotStart:
        outcome.reason = text(ids::str::PatchNoPackageManager);
        break;
    case CHotfixesInfoWUA::NoPackageDatabase:
        outcome.reason = text(ids::str::PatchNoPackageDatabase);
        break;
    case CHotfixesInfoWUA::SearchFailed:
        outcome.reason = query.lastErrorValue() < 0
                           ? text(ids::str::PatchSearchUnfinished)
                           : text(ids::str::PatchSearchFailed).arg(query.lastErrorValue());
        break;
    case CHotfixesInfoWUA::BadUpdate:
        // The updates read before the line not understood are not the whole
        // answer, so none is shown.
        outcome.reason = text(ids::str::PatchBadOutput);
        break;
    }
    return outcome;
}

RowState HealthRules::browser(const QString &version, const std::optional<BrowserVersionProbe::Package> &package,
                              const Patches &patches, const std::optional<platform::SystemRelease::Release> &release,
                              const platform::SecuritySupport::Support &support, QDate today, bool sandboxed) const
{
    RowState row = engineUpdates(package, patches);
    row.status = versionText(version);

    // The system's updates bring the fixes the distribution makes; where it
    // makes none for the engine, or may not, being current proves nothing.
    const EngineSupport verdict = engineSupport(package, support, today);
    if (const QString advice = supportAdvice(verdict, support); !advice.isEmpty()) {
        if (row.result == RowResult::Pass)
            row.result = RowResult::Warning;
        row.repairOffered = true;
        addAdvice(row, advice);
    }
    if (!sandboxed) {
        if (row.result == RowResult::Pass)
            row.result = RowResult::Warning;
        addAdvice(row, text(ids::str::PagesUnsandboxedAdvice));
    }

    const ReleaseEngine *current = releaseRow(release);
    const ReleaseEngine *newer = current ? newerRelease(*current, version) : nullptr;
    if (current)
        row.note += engineOf(ids::str::BrowserReleaseEngine, *current);
    row.note += supportNote(verdict, support);
    if (newer)
        row.note += engineOf(ids::str::BrowserNewerRelease, *newer);
    return row;
}

QString HealthRules::versionText(const QString &version) const
{
    if (version.isEmpty())
        return {};
    // The version is the Chromium one; its first number is the major version.
    if (const auto year = m_resources.chromiumYear(version.section(u'.', 0, 0).toInt()))
        return text(ids::str::BrowserChromium).arg(version, QString::number(*year));
    return text(ids::str::BrowserChromiumYearUnknown).arg(version);
}

HealthRules::EngineSupport HealthRules::engineSupport(const std::optional<BrowserVersionProbe::Package> &package,
                                                      const platform::SecuritySupport::Support &support, QDate today)
{
    if (!package)
        return EngineSupport::NotPackaged;
    if (!support.known)
        return EngineSupport::NoData;
    // An end whose day cannot be read may have come already.
    if (support.end && (!support.end->date.isValid() || support.end->date <= today))
        return EngineSupport::Ended;
    if (support.limited)
        return EngineSupport::Limited;
    return support.end ? EngineSupport::Ending : EngineSupport::Regular;
}

QString HealthRules::supportNote(EngineSupport verdict, const platform::SecuritySupport::Support &support) const
{
    switch (verdict) {
    case EngineSupport::Ended:
        return (support.end->date.isValid() ? text(ids::str::BrowserSupportEnded).arg(shownDay(support.end->date))
                                            : text(ids::str::BrowserSupportEndedUndated))
             + text(ids::str::BrowserBankContentOnlyTherefore);
    case EngineSupport::Limited:
        return text(ids::str::BrowserSupportLimited) + text(ids::str::BrowserBankContentOnlyTherefore);
    case EngineSupport::NotPackaged:
        return text(ids::str::BrowserSupportNotPackaged) + text(ids::str::BrowserBankContentOnlyTherefore);
    case EngineSupport::NoData:
        return text(ids::str::BrowserSupportNoData) + text(ids::str::BrowserBankContentOnlyTherefore);
    case EngineSupport::Ending:
        return text(ids::str::BrowserSupportEnding).arg(shownDay(support.end->date))
             + text(ids::str::BrowserBankContentOnly);
    case EngineSupport::Regular:
        return text(ids::str::BrowserSupportRegular) + text(ids::str::BrowserBankContentOnly);
    }
    return {};
}

QString HealthRules::supportAdvice(EngineSupport verdict, const platform::SecuritySupport::Support &support) const
{
    const auto words = [this](const QString &details) {
        return details.isEmpty() ? QString() : text(ids::str::BrowserSupportWords).arg(details);
    };
    switch (verdict) {
    case EngineSupport::Ended:
        return text(ids::str::BrowserEndedAdvice).arg(words(support.end->details));
    case EngineSupport::Limited:
        return text(ids::str::BrowserLimitedAdvice).arg(words(*support.limited));
    case EngineSupport::NoData:
        return text(ids::str::BrowserSupportUnknownAdvice);
    case EngineSupport::NotPackaged:
        // The row warns already that the engine is none of the system's.
    case EngineSupport::Ending:
    case EngineSupport::Regular:
        break;
    }
    return {};
}

RowState HealthRules::engineUpdates(const std::optional<BrowserVersionProbe::Package> &package,
                                    const Patches &patches) const
{
    RowState row;
    if (!package || !patches.checked) {
        row.result = RowResult::Warning;
        row.advice = text(ids::str::BrowserUndecided)
                         .arg(!package ? text(ids::str::BrowserNotPackaged) : patches.reason);
        row.repairOffered = true;
        return row;
    }
    const QString name = package->name.section(u':', 0, 0);
    for (const CHotfixesInfo &update : patches.pending) {
        if (update.package.section(u':', 0, 0) == name
            || (!package->source.isEmpty() && update.sourcePackage == package->source)) {
            row.result = RowResult::Fail;
            row.advice = text(ids::str::BrowserUpdatePending).arg(update.package);
            row.repairOffered = true;
            return row;
        }
    }
    return row;
}

// This machine's row of the release table. A release is named only when its
// version is the row's: a testing or unstable release carries a codename but
// no version, and its engine changes from week to week. A codename that
// contradicts the version names no row either.
const ReleaseEngine *HealthRules::releaseRow(const std::optional<platform::SystemRelease::Release> &release) const
{
    if (!release)
        return nullptr;
    for (const ReleaseEngine &row : m_resources.releaseEngines()) {
        if (row.distribution == release->id && row.version == release->versionId
            && (release->codename.isEmpty() || row.codename.isEmpty() || row.codename == release->codename))
            return &row;
    }
    return nullptr;
}

const ReleaseEngine *HealthRules::newerRelease(const ReleaseEngine &current, const QString &version) const
{
    // An engine of its own that is already as new as a later release's gains
    // nothing from the upgrade. The version is the Chromium one; its first
    // number is the major version (0 when unreadable).
    const int newerThan = std::max(current.chromium, version.section(u'.', 0, 0).toInt());
    // The newest engine of the later releases, from the first release that
    // gives it.
    const ReleaseEngine *newer = nullptr;
    for (const ReleaseEngine &row : m_resources.releaseEngines()) {
        if (!isLater(row, current) || row.chromium <= newerThan)
            continue;
        if (!newer || row.chromium > newer->chromium || (row.chromium == newer->chromium && isLater(*newer, row)))
            newer = &row;
    }
    return newer;
}

QString HealthRules::engineOf(int stringId, const ReleaseEngine &release) const
{
    return text(stringId).arg(release.name, release.engine, QString::number(release.chromium));
}

RowState HealthRules::firewall(CFireWall::State state) const
{
    RowState row;
    switch (state) {
    case CFireWall::State::On:
        row.status = text(ids::str::FirewallOn);
        break;
    case CFireWall::State::Off:
        row.result = RowResult::Fail;
        row.status = text(ids::str::FirewallOff);
        row.advice = text(ids::str::FirewallAdvice);
        row.repairOffered = true;
        break;
    case CFireWall::State::Unknown:
        row.result = RowResult::Warning;
        row.status = text(ids::str::FirewallUnknown);
        row.advice = text(ids::str::FirewallUnknownAdvice);
        row.repairOffered = true;
        break;
    }
    return row;
}

RowState HealthRules::integrity(IntegrityProbe::Result result) const
{
    RowState row;
    switch (result) {
    case IntegrityProbe::Result::Intact:
        row.status = text(ids::str::IntegrityOk);
        break;
    case IntegrityProbe::Result::Changed:
        row.result = RowResult::Fail;
        row.status = text(ids::str::IntegrityBroken);
        row.advice = text(ids::str::IntegrityAdvice);
        row.repairOffered = true;
        break;
    case IntegrityProbe::Result::Unreadable:
        row.result = RowResult::Warning;
        row.status = text(ids::str::IntegrityUnknown);
        row.advice = text(ids::str::IntegrityUnknownAdvice);
        break;
    }
    return row;
}

RowState HealthRules::antivirus(const AntivirusTree &tree, bool unreadable) const
{
    RowState row;
    if (tree.count > 0) {
        row.status = text(ids::str::AntivirusFound);
        return row;
    }
    row.result = unreadable ? RowResult::Warning : RowResult::Fail;
    row.status = text(unreadable ? ids::str::AntivirusUnknown : ids::str::NoAntivirus);
    row.advice = text(ids::str::AntivirusAdvice);
    row.repairOffered = true;
    return row;
}

RowState HealthRules::patches(const Patches &patches) const
{
    RowState row;
    if (!patches.checked) {
        row.result = RowResult::Warning;
        row.status = text(ids::str::PatchCheckFailed).arg(patches.reason);
        row.advice = row.status;
        // The updater may still work where the query does not.
        row.repairOffered = true;
        return row;
    }
    if (!patches.pending.isEmpty()) {
        row.result = RowResult::Fail;
        row.advice = text(ids::str::PatchAdvice);
        row.repairOffered = true;
    }
    return row;
}

RowState HealthRules::keyPins(const std::vector<pinning::PinSet> &pins, QDate today) const
{
    RowState row;
    if (pins.empty()) {
        row.status = text(ids::str::KeyPinsNone);
        return row;
    }
    const pinning::PinSet &first = *std::min_element(
        pins.begin(), pins.end(), [](const auto &a, const auto &b) { return a.expires < b.expires; });
    const QString day = dateOf(first.expires).toString(QStringLiteral("yyyy年M月d日"));
    const std::chrono::sys_days now = dayOf(today);
    if (first.expiredOn(now)) {
        row.result = RowResult::Warning;
        row.status = text(ids::str::KeyPinsExpired).arg(day);
        row.advice = text(ids::str::KeyPinsExpiredAdvice).arg(day, text(ids::str::ProgramDownloadUrl));
    } else if (first.expires - now <= std::chrono::days{kKeyPinNoticeDays}) {
        row.result = RowResult::Warning;
        row.status = text(ids::str::KeyPinsExpiring).arg(day);
        row.advice = text(ids::str::KeyPinsExpiringAdvice).arg(day, text(ids::str::ProgramDownloadUrl));
    } else {
        row.status = text(ids::str::KeyPinsValid).arg(day);
    }
    row.repairOffered = row.result != RowResult::Pass;
    return row;
}

QString HealthRules::someOf(const QStringList &names) const
{
    if (names.size() <= kAddedRootsNamed)
        return names.join(kListSeparator);
    return text(ids::str::AddedRootsMore)
        .arg(names.first(kAddedRootsNamed).join(kListSeparator), QString::number(names.size()));
}

RowState HealthRules::addedRoots(const AddedRootsProbe::Found &found) const
{
    using UserStore = AddedRootsProbe::UserStore;
    RowState row;
    const bool unreadable = found.userStore == UserStore::NoReader || found.userStore == UserStore::ReadFailed;
    if (found.count() == 0 && !unreadable) {
        row.status = text(ids::str::AddedRootsNone);
        return row;
    }
    row.result = RowResult::Warning;
    row.repairOffered = true;

    QStringList stores;
    QStringList advice;
    if (!found.userRoots.isEmpty()) {
        stores.append(text(ids::str::AddedRootsUserStore));
        advice.append(text(ids::str::AddedRootsUserListed).arg(found.userStorePath, someOf(found.userRoots)));
    }
    if (!found.machineRoots.isEmpty()) {
        stores.append(text(ids::str::AddedRootsMachineStore));
        advice.append(text(ids::str::AddedRootsMachineListed).arg(someOf(found.machineRoots)));
    }
    if (unreadable)
        advice.append(text(found.userStore == UserStore::NoReader ? ids::str::AddedRootsNoCertutil
                                                                  : ids::str::AddedRootsCertutilFailed)
                          .arg(found.userStorePath));
    if (found.count() > 0) {
        row.status = text(unreadable ? ids::str::AddedRootsFoundUnreadable : ids::str::AddedRootsFound)
                         .arg(QString::number(found.count()), stores.join(kListSeparator));
        advice.append(text(ids::str::AddedRootsAdvice));
    } else {
        row.status = text(ids::str::AddedRootsUnreadable);
    }
    row.advice = advice.join(u'\n');
    return row;
}

RowState HealthRules::programUpdate(const ProgramUpdateProbe::Found &found) const
{
    using State = ProgramUpdateProbe::State;
    RowState row;
    row.result = RowResult::Warning;
    QString reason;
    switch (found.state) {
    case State::Current:
        row.result = RowResult::Pass;
        row.status = text(ids::str::ProgramCurrent).arg(found.installed);
        return row;
    case State::UpdateWaiting:
        row.status = text(ids::str::ProgramUpdateWaiting).arg(found.installed, found.candidate);
        row.advice = text(ids::str::ProgramUpdateAdvice).arg(found.installed, found.candidate);
        row.repairOffered = true;
        return row;
    case State::NotPackaged:
        row.status = text(ids::str::ProgramNotPackaged);
        row.advice = text(ids::str::ProgramNotPackagedAdvice).arg(text(ids::str::ProgramDownloadUrl));
        return row;
    case State::NoTool:
        reason = text(ids::str::ProgramNoAptCache);
        break;
    case State::ToolFailed:
        reason = found.exitCode < 0 ? text(ids::str::ProgramAptCacheUnfinished)
                                    : text(ids::str::ProgramAptCacheFailed).arg(found.exitCode);
        break;
    case State::Unreadable:
        reason = text(ids::str::ProgramAptCacheBadOutput);
        break;
    }
    row.status = text(ids::str::ProgramUndecided);
    row.advice = text(ids::str::ProgramUndecidedAdvice).arg(reason);
    return row;
}
