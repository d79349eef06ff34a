// The notes files come from Windows: what its code page 936 holds beyond the
// C library's must read, and be written back with the same bytes.
#include "notes/Cp936Codec.h"

#include <gtest/gtest.h>

namespace {

using notes::Cp936Codec;

TEST(Cp936Codec, WindowsCodesReadAndWriteBack)
{
    const struct {
        QByteArray bytes;
        char16_t unit;
    } cases[] = {
        {"\x80", u'\u20AC'},     {"\xFF", u'\uF8F5'},
        // The user-defined areas, one after the other from U+E000.
        {"\xAA\xA1", u'\uE000'}, {"\xAF\xFE", u'\uE233'}, // first: AAA1-AFFE
        {"\xF8\xA1", u'\uE234'}, {"\xFE\xFE", u'\uE4C5'}, // second: F8A1-FEFE
        {"\xA1\x40", u'\uE4C6'}, {"\xA1\x7E", u'\uE504'}, // third: A140-A7A0, without trail 0x7F
        {"\xA1\x80", u'\uE505'}, {"\xA7\xA0", u'\uE765'},
        // Characters of the C library's page stay as they were.
        {"\xB4\xB0", u'\u7A97'}, {"\xA1\xA1", u'\u3000'},
    };
    for (const auto &c : cases) {
        const QString character(QChar(c.unit));
        EXPECT_EQ(Cp936Codec::decodeToUtf8(c.bytes), character.toUtf8()) << c.bytes.toHex().toStdString();
        EXPECT_EQ(Cp936Codec::encodeXml(character), c.bytes) << c.bytes.toHex().toStdString();
    }
}

TEST(Cp936Codec, WhatThePageDoesNotHold)
{
    // Past the user-defined areas, a character is written as a reference.
    EXPECT_EQ(Cp936Codec::encodeXml(QStringLiteral("a\uE766b")), QByteArray("a&#59238;b"));
    // 0x7F is never a trail byte, a cell the page leaves empty reads as
    // nothing, and a lead byte needs its trail.
    for (const QByteArray &bytes : {QByteArray("\xA1\x7F"), QByteArray("\xA2\xAB"), QByteArray("a\x81")})
        EXPECT_FALSE(Cp936Codec::decodeToUtf8(bytes)) << bytes.toHex().toStdString();
}

} // namespace
