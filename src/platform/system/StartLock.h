#pragma once

#include "platform/system/InstanceChannel.h"

#include <QLockFile>

#include <functional>
#include <memory>

namespace platform {

// Serialises starts of the program for one user: a start holds it from before
// it looks for a running instance until it can be found itself, so starts
// made at the same moment see each other and exactly one of them stays. The
// lock file lives in the instance channel's private folder; a lock left by a
// program that died is taken over.
//
// When that folder is refused (another user made it first, it is a link, it
// cannot be made private...), no start can find a running instance, so the
// lock moves under the user's home and is kept for the whole run instead:
// then a start that finds it held must end, and only one instance runs. The
// refusal is reported, since the user loses the hand-over and should know
// that someone may have tampered with the folder.
class StartLock {
public:
    enum class Turn {
        Taken,
        // Not had in time, or no lock could be made: the start goes on as if
        // it were alone.
        NotTaken,
        // The channel is refused and a running instance holds the lock kept
        // in its place; it cannot be handed over to, so this start must end.
        AnotherInstanceRuns,
    };
    using Report = std::function<void(const QString &line)>;

    // $XDG_STATE_HOME/kestrelview/instance.lock, by default under
    // ~/.local/state.
    static QString homeLockPath();
    // Standard error (the terminal, or the session's log when started from
    // the desktop) and the system log.
    static void reportOnTerminalAndInLog(const QString &line);

    explicit StartLock(const InstanceChannel &channel = InstanceChannel(), QString homeLock = homeLockPath(),
                       Report report = reportOnTerminalAndInLog);
    ~StartLock();

    StartLock(const StartLock &) = delete;
    StartLock &operator=(const StartLock &) = delete;

    // Waits up to `timeoutMs` for the lock in the channel's folder; the lock
    // under the home is only tried, as its holder is a running instance and
    // not another start.
    Turn acquire(int timeoutMs);
    // Ends this start's turn. The lock under the home stays until the lock
    // object goes, at the end of the run.
    void release();

private:
    Turn acquireForTheRun();

    Report m_report;
    std::unique_ptr<QLockFile> m_lock;
    bool m_forTheRun = false;
};

} // namespace platform
