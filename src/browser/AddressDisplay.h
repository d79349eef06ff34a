#pragma once

#include <QString>

// How an address is shown to the customer (the link overlay, the refusal
// pages, the status field, the dialogs that name a site): readable rather
// than encoded, and such that no address can pass for another.
//
// - The host's registrable domain (RegistrableDomain) is always shown whole
//   and is the part that is marked; when space is short, the cut falls in
//   the labels left of it (their left end goes first) and inside the path,
//   never across it.
// - A user part ("name:password@") is never shown: it reads as a host to the
//   unwary; "…@" before the host says there was one.
// - The host is shown in its Unicode form, whatever Qt's list of trusted
//   top-level domains says; when that differs from the host asked for (an
//   international name), `aceHost` keeps the encoded form to show beside it.
// - The rest is percent-decoded as far as that stays unambiguous; characters
//   that show nothing or reorder the text (controls, format characters such
//   as the right-to-left override, line and paragraph separators) stay
//   percent-encoded.
// - For display, each host label and the path are bidirectionally isolated
//   (`isolated`, `html`), so right-to-left letters anywhere cannot move the
//   host's labels or carry text across them. `text` is the same without the
//   isolation marks, for screen readers and tests.
// - An address that does not parse is shown as it is, without a host.
struct AddressDisplay {
    QString lead;        // "https://", "…@"; everything when there is no host
    QString subdomain;   // the labels left of the registrable domain, with their dot
    QString domain;      // the registrable domain; the whole host when it counts whole
    QString port;        // ":8731" when the address names one
    QString rest;        // path, query and fragment
    QString aceHost;     // empty unless the host is an international name

    static AddressDisplay of(const QString &address);

    bool hasHost() const { return !domain.isEmpty(); }
    QString host() const { return subdomain + domain; }
    QString text() const { return lead + subdomain + domain + port + rest; }

    // At most `maxLength` characters where that is possible without cutting
    // the scheme, the user part's mark, the registrable domain or the port.
    AddressDisplay shortened(qsizetype maxLength) const;

    // The longest site name a dialog's caption or heading shows; a longer
    // one loses labels left of its registrable domain.
    static constexpr qsizetype kDialogSiteLength = 60;

    // The site alone, host and port, as dialogs and pages name it: at most
    // `maxLength` characters where the registrable domain allows, isolated.
    QString site(qsizetype maxLength = kDialogSiteLength) const;

    // `text` cut to at most `maxLength` characters by replacing its middle
    // with "…"; never splits a surrogate pair.
    static QString shortenMiddle(const QString &text, qsizetype maxLength);

    // For display as plain text: left to right, with every host label and
    // the path isolated.
    QString isolated() const;
    // The isolated text in three pieces (before the registrable domain, the
    // domain, after it), each balanced on its own, for pages that mark the
    // domain in their own markup.
    struct Pieces {
        QString before;
        QString domain;
        QString after;
    };
    Pieces isolatedPieces() const;

    // As rich text: everything escaped, isolated, the registrable domain in
    // bold. A host has no place where a line may break; `breakAfterDots`
    // adds one after each of its dots (zero-width spaces), so that a host
    // wider than the room wraps instead of running out of sight.
    QString html(bool breakAfterDots = false) const;

private:
    static AddressDisplay ofUnparsed(const QString &address);
    void setHost(const QString &encodedHost);
};
