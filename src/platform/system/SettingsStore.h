#pragma once

#include <QString>

namespace platform {

// The per-user store where the program keeps its window settings between runs.
// Values live under an organisation ("Kestrel2"), an application and a section
// (e.g. "Workspace"); start-up wipes the whole organisation so that every run
// begins from the defaults.
class SettingsStore {
public:
    virtual ~SettingsStore();

    // Removes everything stored under the organisation, for all of its
    // applications. Failures are not reported: a store that cannot be deleted
    // simply keeps its old values.
    virtual void deleteTree() = 0;

    virtual int readInt(const QString &section, const QString &name, int defaultValue) = 0;
    virtual void writeInt(const QString &section, const QString &name, int value) = 0;
};

} // namespace platform
