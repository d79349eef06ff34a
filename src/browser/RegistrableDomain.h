#pragma once

#include <QString>

// The part of a host that one owner registered ("evil.example" in
// "ebank.kestrel.example.evil.example", "ebank.com.cn" in "www.ebank.com.cn"):
// what a customer must see to know whose site a link leads to.
//
// The public suffix list decides, as the distribution ships it (its package
// keeps the list current; the copy built into the library is the fallback).
// A host whose last label is on no list, an IP address, or a host that is
// itself a public suffix counts whole.
class RegistrableDomain {
public:
    // How many labels at the end of `asciiHost` (the host in its encoded,
    // lower-case form, without brackets) form its registrable domain; every
    // label when the host counts whole.
    static qsizetype labelCount(const QString &asciiHost);
};
