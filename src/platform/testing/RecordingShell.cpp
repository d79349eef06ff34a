/*
 * Records each request before answering it, so refused ones show too; program names must match an
 * installed entry exactly, including case.
 */
#include "platform/testing/RecordingShell.h"

namespace platform {

bool RecordingShell::openAddress(const QString &address)
{
    openedAddresses.append(address);
    return !addressesFail;
}

bool RecordingShell::startProgram(const QString &program, const QStringList &arguments)
{
    triedPrograms.append(program);
    if (!installedPrograms.contains(program))
        return false;
    startedPrograms.push_back({program, arguments});
    return true;
}

} // namespace platform
