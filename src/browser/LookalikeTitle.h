#pragma once

#include <QString>

// Whether a page's title would read, to a customer, as the protected login
// window's name. An exact comparison is not enough: a page can add characters
// that show nothing, spaces, marks stacked on a character, or use another
// code point that draws the same, and its window would pass for the login
// window. A lock, an emoji or a bracket put beside the name does not make it
// another name either ("🔒 登录网银", "【登录网银】"), nor does a separator
// put inside it ("登录·网银"). Only a letter or a digit a customer can see
// makes the title a different one.
class LookalikeTitle {
public:
    // `title` reduced to a form in which titles that read the same are equal:
    // canonical decomposition; characters that show nothing, whitespace and
    // non-spacing or enclosing marks dropped; symbols, punctuation and emoji
    // (keycaps included) dropped wherever they stand, and so are characters
    // the program's character tables do not know yet (a newer emoji) or that
    // are private (a font may draw an icon there); compatibility forms folded
    // (NFKC); letter case folded; the protected title's traditional-character
    // forms folded to its simplified ones.
    static QString skeleton(const QString &title);

    // Whether `title` reads as `protectedTitle`. A protected title that
    // reduces to nothing protects nothing, so that an empty or blank title is
    // never taken for it.
    static bool looksLike(const QString &title, const QString &protectedTitle);
};
