/*
 * Holds settings in a map under one joined key and journals deletes, reads and writes in call
 * order. The journal outlives deleteTree, which lets deletedBeforeAnyRead judge the order
 * afterwards.
 */
#include "platform/testing/MemorySettingsStore.h"

namespace platform {

namespace {

QString key(const QString &section, const QString &name)
{
    return section + u'/' + name;
}

} // namespace

void MemorySettingsStore::seed(const QString &section, const QString &name, int value)
{
    m_values.insert(key(section, name), value);
}

void MemorySettingsStore::deleteTree()
{
    m_calls.append(QStringLiteral("deleteTree"));
    m_values.clear();
}

int MemorySettingsStore::readInt(const QString &section, const QString &name, int defaultValue)
{
    m_calls.append(QStringLiteral("read ") + key(section, name));
    // A missing value yields the default without storing it, so contains stays false.
    return m_values.value(key(section, name), defaultValue);
}

void MemorySettingsStore::writeInt(const QString &section, const QString &name, int value)
{
    m_calls.append(QStringLiteral("write ") + key(section, name) + u'=' + QString::number(value));
    m_values.insert(key(section, name), value);
}

bool MemorySettingsStore::contains(const QString &section, const QString &name) const
{
    return m_values.contains(key(section, name));
}

// The first delete or read in the journal decides and writes are skipped: write, deleteTree, read
// gives true. An empty journal gives false.
bool MemorySettingsStore::deletedBeforeAnyRead() const
{
    for (const QString &call : m_calls) {
        if (call == u"deleteTree")
            return true;
        if (call.startsWith(u"read "))
            return false;
    }
    return false;
}

} // namespace platform
