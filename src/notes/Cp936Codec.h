#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace notes {

// Code page 936 (the simplified-Chinese code page of the notes file) to and
// from Qt strings, as Windows defines it: the C library's iconv tables, with
// Windows' euro sign, its byte 0xFF and its user-defined areas (in the
// Private Use Area, U+E000 to U+E765) added.
class Cp936Codec {
public:
    // `bytes` as UTF-8, for readers that work in UTF-8; null when `bytes`
    // is not valid code page 936 text. The result is not terminated; its
    // size is the text's.
    static std::optional<QByteArray> decodeToUtf8(QByteArrayView bytes);

    // Encodes XML text. A character the code page cannot hold is written as
    // a numeric character reference ("&#128512;"), which an XML reader turns
    // back into the character; this is only correct inside XML content and
    // attribute values, which is where such characters can occur. Null only
    // when the converter itself is unavailable.
    static std::optional<QByteArray> encodeXml(const QString &xml);
    // The same from UTF-8 bytes (valid UTF-8 assumed).
    static std::optional<QByteArray> encodeXmlUtf8(QByteArrayView utf8);
};

} // namespace notes
