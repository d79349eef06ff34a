#pragma once

#include "core/SiteLinkKeys.h"

#include <QString>
#include <QStringView>

#include <array>
#include <string_view>

// The service addresses of the bank, one slot per fixed key (the keys and
// their order are in SiteLinkKeys.h).
class SiteLinks {
public:
    using Key = sitelinks::Key;
    using enum sitelinks::Key;
    static constexpr const auto &keyNames = sitelinks::keyNames;

    // The first slot whose key equals `name` exactly (case-sensitive), or -1.
    static int indexOf(QStringView name)
    {
        return sitelinks::indexOf(std::u16string_view(name.utf16(), static_cast<size_t>(name.size())));
    }

    // Values of these keys carry "&" written as "-amp" in the configuration.
    static constexpr bool replacesAmp(Key key)
    {
        return sitelinks::replacesAmp(key);
    }

    QString &operator[](Key key) { return m_slots[static_cast<size_t>(key)]; }
    const QString &operator[](Key key) const { return m_slots[static_cast<size_t>(key)]; }

    // Looks a value up by its key name; empty when the name is not a key.
    QString value(QStringView name) const
    {
        const int i = indexOf(name);
        return i < 0 ? QString() : m_slots[static_cast<size_t>(i)];
    }

private:
    std::array<QString, KeyCount> m_slots;
};
