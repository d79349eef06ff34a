/*
 * Builds setting values whose type tag matches the field filled in, and works out the stored size
 * of their text. The builders leave the fields their type does not use at the defaults, so values
 * built from equal input compare equal.
 */
#include "platform/system/InternetSettings.h"

namespace platform {

InternetSettings::~InternetSettings() = default;

InternetSettingValue InternetSettingValue::ofNumber(std::uint32_t value)
{
    InternetSettingValue v;
    v.type = Type::Number32;
    v.number = value;
    return v;
}

InternetSettingValue InternetSettingValue::ofString(const QString &text, Type type)
{
    InternetSettingValue v;
    v.type = type;
    v.strings = QStringList{text};
    return v;
}

InternetSettingValue InternetSettingValue::ofStrings(const QStringList &texts)
{
    InternetSettingValue v;
    v.type = Type::MultiString;
    v.strings = texts;
    return v;
}

InternetSettingValue InternetSettingValue::ofOther()
{
    return InternetSettingValue();
}

// The text "ab" gives 3, and a text value without strings counts as empty, giving 1. The list
// "ab", "c" gives 1 + 3 + 2 = 6.
qsizetype InternetSettingValue::storedLength() const
{
    switch (type) {
    case Type::String:
    case Type::ExpandableString:
        return strings.isEmpty() ? 1 : strings.front().size() + 1;
    case Type::MultiString: {
        qsizetype length = 1;
        for (const QString &s : strings)
            length += s.size() + 1;
        return length;
    }
    case Type::Number32:
    case Type::Other:
        break;
    }
    return 0;
}

} // namespace platform
