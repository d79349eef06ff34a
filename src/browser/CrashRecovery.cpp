/*
 * Chooses between a reload and the stopped page by the time since the last reload.
 */
#include "browser/CrashRecovery.h"

CrashRecovery::Action CrashRecovery::afterCrash(Clock::time_point now)
{
    // A crash 59 seconds after a reload shows the stopped page; one at 60 seconds reloads again.
    if (!m_reloadsItself || (m_lastReload && now - *m_lastReload < kSettleTime))
        return Action::ShowStoppedPage;
    m_lastReload = now;
    return Action::Reload;
}
