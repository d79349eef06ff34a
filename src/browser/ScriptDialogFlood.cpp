#include "browser/ScriptDialogFlood.h"

ScriptDialogFlood::Verdict ScriptDialogFlood::next(const QString &site, Clock::time_point now) const
{
    if (m_stopped.contains(site))
        return Verdict::Drop;
    const bool quick = m_lastClosed && site == m_lastSite && now - *m_lastClosed < kQuickSuccession;
    return quick ? Verdict::ShowWithStop : Verdict::Show;
}

void ScriptDialogFlood::closed(const QString &site, Clock::time_point now, bool stop)
{
    if (stop)
        m_stopped.insert(site);
    m_lastSite = site;
    m_lastClosed = now;
}

void ScriptDialogFlood::reset()
{
    m_stopped.clear();
    m_lastSite.clear();
    m_lastClosed.reset();
}
