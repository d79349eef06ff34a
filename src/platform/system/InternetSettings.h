#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace platform {

// One value of the system's Internet settings, with its stored type.
struct InternetSettingValue {
    enum class Type {
        Number32,          // a 32-bit number
        String,            // a text
        ExpandableString,  // a text that may name environment variables (not expanded here)
        MultiString,       // a list of texts
        Other,             // anything else (binary data, 64-bit numbers, ...)
    };

    Type type = Type::Other;
    std::uint32_t number = 0;   // Number32
    QStringList strings;        // String/ExpandableString: one text; MultiString: all of them
    // Whether the stored text ends with its terminating zero. Settings kept as
    // raw data may lack it; readers must then not trust the text.
    bool terminated = true;

    static InternetSettingValue ofNumber(std::uint32_t value);
    static InternetSettingValue ofString(const QString &text, Type type = Type::String);
    static InternetSettingValue ofStrings(const QStringList &texts);
    static InternetSettingValue ofOther();

    // The size of the stored data in UTF-16 code units, terminating zeros
    // included (a list ends with one more). 0 for numbers and other types.
    qsizetype storedLength() const;

    bool operator==(const InternetSettingValue &) const = default;
};

// The user's system-wide Internet settings, by value name ("ProxyEnable",
// "ProxyServer").
using InternetSettingValues = QHash<QString, InternetSettingValue>;

// Reads the user's system-wide Internet settings. Each call reads them afresh,
// so a change the user makes while the program runs is seen at the next call.
class InternetSettings {
public:
    virtual ~InternetSettings();

    // All values, or nothing when the settings cannot be read at all.
    virtual std::optional<InternetSettingValues> read() const = 0;

    // Starts, beside the caller, whatever part of the next read() is slow,
    // so that the read finds its answer ready; the answer is the same.
    virtual void prepare() const {}
};

} // namespace platform
