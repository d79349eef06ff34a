#pragma once

#include "platform/InstanceChannel.h"

#include <QLockFile>

#include <memory>

namespace platform {

// Serialises starts of the program for one user: a start holds it from before
// it looks for a running instance until it can be found itself, so starts
// made at the same moment see each other and exactly one of them stays. The
// lock file lives in the instance channel's private folder; a lock left by a
// program that died is taken over.
class StartLock {
public:
    explicit StartLock(const InstanceChannel &channel = InstanceChannel());
    ~StartLock();

    StartLock(const StartLock &) = delete;
    StartLock &operator=(const StartLock &) = delete;

    // Waits up to `timeoutMs` for the lock. False when it could not be had in
    // that time (or its folder is unusable): the start then goes on without it.
    bool acquire(int timeoutMs);
    void release();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace platform
