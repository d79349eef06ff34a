#pragma once
// The fixed keys of the site link table, in plain C++ so that the build-time
// configuration checker (which has no Qt) reads the table exactly as the
// program does. SiteLinks takes its key list from here.

#include <array>
#include <cstddef>
#include <string_view>

namespace sitelinks {

// The slot order is the order in which the loader compares keys, and it is
// part of the configuration format: do not reorder.
enum Key {
    Index, FUNDS, STOCK, BRANCH, TOKAVA, ZADEZE, ZIRIVAR, Finance, LOGIN,
    ESOFTWARE, CHANGECER, ISLOGIN, ISLOGIN1, HELPNOTICE, HELPDEMO, HELPWIN7,
    AD, STOCKLEFT, ENDKESTREL, STARTCARD, TestUrl, SINA,
    KeyCount
};

inline constexpr std::array<std::u16string_view, KeyCount> keyNames{
    u"Index", u"FUNDS", u"STOCK", u"BRANCH", u"TOKAVA", u"ZADEZE", u"ZIRIVAR",
    u"Finance", u"LOGIN", u"ESOFTWARE", u"CHANGECER", u"ISLOGIN", u"ISLOGIN1",
    u"HELPNOTICE", u"HELPDEMO", u"HELPWIN7", u"AD", u"STOCKLEFT", u"ENDKESTREL",
    u"STARTCARD", u"TestUrl", u"SINA"};

// The first slot whose key equals `name` exactly (case-sensitive), or -1.
constexpr int indexOf(std::u16string_view name)
{
    for (std::size_t i = 0; i < keyNames.size(); ++i) {
        if (keyNames[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Values of these keys carry "&" written as "-amp" in the configuration.
constexpr bool replacesAmp(Key key)
{
    return key == CHANGECER || key == ISLOGIN || key == ISLOGIN1 || key == ENDKESTREL
        || key == STARTCARD;
}

} // namespace sitelinks
