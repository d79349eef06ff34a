#pragma once

#include "platform/system/Shell.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

// Shell double: remembers every address opened and every program started,
// in order. Programs start only when listed as installed; addresses open
// unless told to fail.
class RecordingShell : public Shell {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };

    bool openAddress(const QString &address) override;
    bool startProgram(const QString &program, const QStringList &arguments = {}) override;

    QStringList openedAddresses;
    std::vector<Start> startedPrograms;    // successful starts only
    QStringList triedPrograms;             // every attempt, started or not
    QSet<QString> installedPrograms;
    bool addressesFail = false;
};

} // namespace platform
