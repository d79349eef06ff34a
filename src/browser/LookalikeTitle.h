#pragma once

#include <QString>

// Whether a page's title would read, to a customer, as the protected login
// window's name. An exact comparison is not enough: a page can add characters
// that show nothing, spaces, marks stacked on a character, or use another
// code point that draws the same, and its window would pass for the login
// window. Anything a customer can see as an extra character (a letter, a
// digit, punctuation) still makes the title a different one.
class LookalikeTitle {
public:
    // `title` reduced to a form in which titles that read the same are equal:
    // canonical decomposition; characters that show nothing, whitespace and
    // non-spacing or enclosing marks dropped; compatibility forms folded
    // (NFKC); letter case folded; the protected title's traditional-character
    // forms folded to its simplified ones.
    static QString skeleton(const QString &title);

    // Whether `title` reads as `protectedTitle`. A protected title that
    // reduces to nothing protects nothing, so that an empty or blank title is
    // never taken for it.
    static bool looksLike(const QString &title, const QString &protectedTitle);
};
