#include "browser/PinnedHosts.h"

#include <QPointer>
#include <QUrl>

namespace {

QString hostPort(const pinning::PinSet &set)
{
    return QStringLiteral("%1:%2").arg(QString::fromStdString(set.host)).arg(set.port);
}

std::chrono::sys_days dayOf(const QDateTime &when)
{
    const QDate date = when.date();
    return std::chrono::sys_days{std::chrono::year_month_day{
        std::chrono::year{date.year()}, std::chrono::month{unsigned(date.month())},
        std::chrono::day{unsigned(date.day())}}};
}

} // namespace

QString pinnedHostPort(const QUrl &address)
{
    const QString scheme = address.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("wss"))
        return {};
    return QStringLiteral("%1:%2").arg(address.host().toLower()).arg(address.port(443));
}

PinnedHosts::PinnedHosts(std::vector<pinning::PinSet> pins, HostVerifier &verifier, Clock now, QObject *parent)
    : QObject(parent), m_pins(std::move(pins)), m_verifier(verifier), m_now(std::move(now))
{
    m_recheck.setInterval(kRecheckEvery);
    connect(&m_recheck, &QTimer::timeout, this, [this] {
        for (const pinning::PinSet &set : m_pins)
            if (!expired(set))
                start(set);
    });
}

const pinning::PinSet *PinnedHosts::setFor(const QUrl &address) const
{
    const QString wanted = pinnedHostPort(address);
    if (wanted.isEmpty())
        return nullptr;
    for (const pinning::PinSet &set : m_pins)
        if (hostPort(set) == wanted)
            return &set;
    return nullptr;
}

bool PinnedHosts::expired(const pinning::PinSet &set) const
{
    return set.expiredOn(dayOf(m_now()));
}

PinnedHosts::Identity PinnedHosts::identityOf(const QUrl &address) const
{
    const pinning::PinSet *set = setFor(address);
    if (!set || expired(*set))
        return Identity::NotPinned;
    const auto state = m_states.constFind(hostPort(*set));
    if (state == m_states.cend())
        return Identity::Pending;
    if (state->refused)
        return Identity::Refused;
    const bool fresh = state->confirmedAt.isValid()
                       && state->confirmedAt.msecsTo(m_now()) < std::chrono::milliseconds(kFreshFor).count();
    return fresh ? Identity::Confirmed : Identity::Pending;
}

void PinnedHosts::verify(const QUrl &address)
{
    if (const pinning::PinSet *set = setFor(address); set && !expired(*set))
        start(*set);
}

void PinnedHosts::watch()
{
    m_recheck.start();
    for (const pinning::PinSet &set : m_pins)
        if (!expired(set))
            start(set);
}

void PinnedHosts::start(const pinning::PinSet &set)
{
    const QString key = hostPort(set);
    State &state = m_states[key];
    if (state.checking || state.refused)
        return;
    state.checking = true;
    QPointer<PinnedHosts> alive(this);
    m_verifier.verify(set, [this, alive, key](const HostVerifier::Verdict &verdict) {
        if (!alive)
            return;
        State &ended = m_states[key];
        ended.checking = false;
        ended.servedPins = verdict.servedPins;
        if (verdict.genuine)
            ended.confirmedAt = m_now();
        else
            ended.refused = true;   // for the rest of the session
        emit verdictReached(key, verdict.genuine);
    });
}

QStringList PinnedHosts::expiredHosts() const
{
    QStringList hosts;
    for (const pinning::PinSet &set : m_pins)
        if (expired(set))
            hosts.append(hostPort(set));
    return hosts;
}

QStringList PinnedHosts::servedPins(const QUrl &address) const
{
    return m_states.value(pinnedHostPort(address)).servedPins;
}
