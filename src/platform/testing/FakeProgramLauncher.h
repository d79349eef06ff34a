#pragma once

#include "platform/system/ProgramLauncher.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace platform {

// A make-believe machine: the files and environment a test declares, and a
// journal of the programs started.
class FakeProgramLauncher : public ProgramLauncher {
public:
    QString environmentValue(const QString &name) const override { return environment.value(name); }
    bool fileExists(const QString &path) const override { return files.contains(path); }
    bool start(const QString &path) override
    {
        started.append(path);
        return startSucceeds;
    }

    QHash<QString, QString> environment;
    QSet<QString> files;
    QStringList started;
    bool startSucceeds = true;
};

} // namespace platform
