#pragma once
// Addresses are shown with bidirectional isolation marks around the host's
// labels and the path; tests compare what is read, without them.

#include <QString>

inline QString withoutIsolates(QString text)
{
    for (const char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'})
        text.remove(QChar(mark));
    return text;
}
