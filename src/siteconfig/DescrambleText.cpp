/*
 * Lets Qt code use the plain C++ scrambler: QStrings are converted on the way in and out, and both
 * directions use the same key.
 */
#include "siteconfig/DescrambleText.h"

#include "siteconfig/SiteConfigScramble.h"
#include "config/ScrambleKey.h"

namespace {
// Borrows the string's buffer, so `text` must outlive the view.
std::u16string_view units(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString toQString(const std::u16string &text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

QString DescrambleText(const QString &scrambled)
{
    return toQString(siteconfig::descramble(units(scrambled), siteconfig::kScrambleKey));
}

std::optional<QString> ScrambleText(const QString &plain)
{
    const auto letters = siteconfig::scramble(units(plain), siteconfig::kScrambleKey);
    if (!letters)
        return std::nullopt;
    return toQString(*letters);
}
