/*
 * Holds a lock file object only if the channel's folder could be prepared; otherwise acquiring
 * fails at once and releasing does nothing.
 */
#include "platform/StartLock.h"

namespace platform {

StartLock::StartLock(const InstanceChannel &channel)
{
    if (channel.prepare())
        m_lock = std::make_unique<QLockFile>(channel.directory() + QStringLiteral("/start.lock"));
}

StartLock::~StartLock() = default;

bool StartLock::acquire(int timeoutMs)
{
    return m_lock && m_lock->tryLock(timeoutMs);
}

void StartLock::release()
{
    if (m_lock)
        m_lock->unlock();
}

} // namespace platform
