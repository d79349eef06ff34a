#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <string_view>

// The service addresses of the bank, one slot per fixed key. The slot order is
// the order in which the loader compares keys, and it is part of the
// configuration format: do not reorder.
class SiteLinks {
public:
    enum Key {
        Index, FUNDS, STOCK, BRANCH, TOKAVA, ZADEZE, ZIRIVAR, Finance, LOGIN,
        ESOFTWARE, CHANGECER, ISLOGIN, ISLOGIN1, HELPNOTICE, HELPDEMO, HELPWIN7,
        AD, STOCKLEFT, ENDKESTREL, STARTCARD, TestUrl, SINA,
        KeyCount
    };

    static constexpr std::array<std::u16string_view, KeyCount> keyNames{
        u"Index", u"FUNDS", u"STOCK", u"BRANCH", u"TOKAVA", u"ZADEZE", u"ZIRIVAR",
        u"Finance", u"LOGIN", u"ESOFTWARE", u"CHANGECER", u"ISLOGIN", u"ISLOGIN1",
        u"HELPNOTICE", u"HELPDEMO", u"HELPWIN7", u"AD", u"STOCKLEFT", u"ENDKESTREL",
        u"STARTCARD", u"TestUrl", u"SINA"};

    // The first slot whose key equals `name` exactly (case-sensitive), or -1.
    static int indexOf(QStringView name)
    {
        for (int i = 0; i < KeyCount; ++i) {
            const auto key = keyNames[static_cast<size_t>(i)];
            if (name == QStringView(key.data(), qsizetype(key.size())))
                return i;
        }
        return -1;
    }

    // Values of these keys carry "&" written as "-amp" in the configuration.
    static constexpr bool replacesAmp(Key key)
    {
        return key == CHANGECER || key == ISLOGIN || key == ISLOGIN1 || key == ENDKESTREL
            || key == STARTCARD;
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
