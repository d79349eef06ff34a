#include "platform/system/StartupTrace.h"

#include <QByteArray>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>

#include <chrono>
#include <ctime>
#include <unistd.h>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcStartup, "kestrel.startup", QtWarningMsg)

// How long the process had lived when it was first asked: boot time now
// minus the process's start in clock ticks since boot (field 22 of its stat
// line, after the command name in parentheses).
double processAgeMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    constexpr int kStartTimeAfterName = 22 - 3;
    if (fields.size() <= kStartTimeAfterName)
        return 0;
    const double startedMs = fields[kStartTimeAfterName].toDouble() * 1000.0 / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - startedMs;
}

struct Trace {
    QMutex mutex;
    std::chrono::steady_clock::time_point origin;
    double originAgeMs = 0;
    double lastMs = 0;
    double lastCpuMs = 0;
    QSet<QByteArray> seen;
    bool started = false;
};

Trace &trace()
{
    static Trace t;
    return t;
}

// CPU time the calling thread has used. Beside the time since the step
// before, it tells work from waiting: the engine's start, for one, spends
// most of its time waiting for its helper processes.
double threadCpuMs()
{
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return double(cpu.tv_sec) * 1000.0 + double(cpu.tv_nsec) / 1e6;
}

} // namespace

bool StartupTrace::enabled()
{
    return lcStartup().isInfoEnabled();
}

void StartupTrace::step(const char *name)
{
    if (!enabled())
        return;
    Trace &t = trace();
    const QMutexLocker lock(&t.mutex);
    if (t.seen.contains(name))
        return;
    t.seen.insert(name);
    const auto now = std::chrono::steady_clock::now();
    if (!t.started) {
        t.started = true;
        t.origin = now;
        t.originAgeMs = processAgeMs();
        t.lastMs = t.originAgeMs;
    }
    const double ms = t.originAgeMs + std::chrono::duration<double, std::milli>(now - t.origin).count();
    const double cpuMs = threadCpuMs();
    qCInfo(lcStartup, "%8.1f ms  (+%6.1f)  thread CPU %6.1f ms  (+%5.1f)  %s", ms, ms - t.lastMs, cpuMs,
           cpuMs - t.lastCpuMs, name);
    t.lastMs = ms;
    t.lastCpuMs = cpuMs;
}

} // namespace platform
