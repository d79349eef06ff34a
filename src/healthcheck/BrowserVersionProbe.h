#pragma once

#include <QString>

#include <optional>

// Which browser engine shows the bank's pages, by its version.
class BrowserVersionProbe {
public:
    enum class Class { Pass, Warning, Fail };

    virtual ~BrowserVersionProbe();

    // The version text; empty when the version is there but unreadable;
    // nothing when there is no browser to ask (the caller then keeps what it
    // read before).
    virtual std::optional<QString> readVersion() = 0;

    // The bank's rule, by the first character only: "8" or "9" pass, "7"
    // warns, anything else (the empty text included) fails.
    static Class classify(const QString &version);
};
