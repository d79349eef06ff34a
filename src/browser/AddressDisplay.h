#pragma once

#include <QString>

// How an address is shown to the user (the link overlay, the refusal page):
// readable rather than encoded, so that a look-alike host can be spotted.
//
// - The host is shown in its Unicode form, whatever Qt's list of trusted
//   top-level domains says; when that differs from the host actually asked
//   for (an international name), `aceHost` keeps the encoded form, which the
//   overlay shows beside it.
// - The rest is percent-decoded as far as that stays unambiguous (Qt's
//   pretty form); characters that show nothing or reorder the text (controls,
//   format characters such as the right-to-left override, line and paragraph
//   separators) stay percent-encoded, so that nothing hides in the display.
// - `hostStart`/`hostLength` mark the host in `text`, for emphasis.
// - An address that does not parse is shown as it is, without a host.
struct AddressDisplay {
    QString text;
    qsizetype hostStart = -1;
    qsizetype hostLength = 0;
    QString aceHost;   // empty unless the host is an international name

    static AddressDisplay of(const QString &address);

    // At most `maxLength` characters: what is after the host is cut in its
    // middle ("…"), so that the scheme and host stay whole; when they alone
    // are too long, the whole text is cut in its middle and loses its host
    // mark.
    AddressDisplay shortened(qsizetype maxLength) const;

    // `text` cut to at most `maxLength` characters by replacing its middle
    // with "…"; never splits a surrogate pair.
    static QString shortenMiddle(const QString &text, qsizetype maxLength);

    // As rich text: everything escaped, the host in bold.
    QString html() const;
};
