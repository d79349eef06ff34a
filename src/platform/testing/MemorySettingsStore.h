#pragma once

#include "platform/system/SettingsStore.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace platform {

// A settings store in memory for tests. It keeps a journal of the calls made
// on it ("deleteTree", "read Workspace/ApplicationLook",
// "write Workspace/ApplicationLook=210"), so a test can check their order.
class MemorySettingsStore : public SettingsStore {
public:
    // Stands for a value left by an earlier run; not journalled.
    void seed(const QString &section, const QString &name, int value);

    void deleteTree() override;
    int readInt(const QString &section, const QString &name, int defaultValue) override;
    void writeInt(const QString &section, const QString &name, int value) override;

    const QStringList &calls() const { return m_calls; }
    bool contains(const QString &section, const QString &name) const;

    // True when the store was deleted and nothing was read before that.
    bool deletedBeforeAnyRead() const;

private:
    QMap<QString, int> m_values;
    QStringList m_calls;
};

} // namespace platform
