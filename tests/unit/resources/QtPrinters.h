#pragma once

#include <QKeySequence>
#include <QString>

#include <ostream>

// Readable failure messages: gtest would otherwise dump QString as raw bytes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QKeySequence &keys, std::ostream *os)
{
    *os << keys.toString(QKeySequence::PortableText).toStdString();
}
