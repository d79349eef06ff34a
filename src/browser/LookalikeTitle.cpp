#include "browser/LookalikeTitle.h"

#include <QList>

namespace {

// Code points that Unicode asks renderers to draw as nothing although they
// are neither format characters nor marks: the Hangul fillers, and the
// ranges kept for future invisible characters (which a renderer that does
// not know them yet already draws as nothing). The braille blank is a
// visible-width gap with no ink, so it reads as a space.
bool isOtherInvisible(char32_t c)
{
    return c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0
        || c == 0x2800
        || c == 0x2065 || (c >= 0xFFF0 && c <= 0xFFF8)
        || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool readsAsNothing(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:      // tabs, line breaks, and what shows nothing
    case QChar::Other_Format:       // zero-width characters, BOM, soft hyphen, bidi, emoji joiners and tags
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Mark_NonSpacing:    // includes the variation selectors
    case QChar::Mark_Enclosing:     // includes the keycap
        return true;
    default:
        return isOtherInvisible(c);
    }
}

// What stands beside or between the words as a sign rather than as a word:
// a lock, a star, an emoji, a currency sign, a bracket, a dash, a stop. A
// customer reads the name past them, so they are no part of it. A character
// the tables do not know is taken for a sign too: new emoji come first among
// new characters, and a font that knows one draws it as a picture. A private
// character may be drawn as an icon by the font that has it.
bool isSign(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:    // includes the emoji skin tones
    case QChar::Symbol_Other:       // includes pictographs and the flags' regional indicators
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return true;
    default:
        return false;
    }
}

// A sign as the customer sees it. Some are drawn as one letter or digit,
// perhaps in a frame (a Kangxi radical as its character, Ⓐ, 🄰), and read
// as it, as ① reads as 1: their compatibility form is that one character.
// ™ or ㈱ stays a sign, although it folds to letters. ℹ is an emoji that the
// tables call a letter.
bool readsAsSign(char32_t c)
{
    if (c == 0x2139)
        return true;
    if (!isSign(c))
        return false;
    const QList<uint> folded = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KC).toUcs4();
    return !(folded.size() == 1 && (QChar::isLetter(folded[0]) || QChar::isNumber(folded[0])));
}

bool isKeycapBase(char32_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'#' || c == u'*';
}

bool isVariationSelector(char32_t c)
{
    return c == 0xFE0E || c == 0xFE0F;
}

// A digit drawn in a keycap (1️⃣) is an emoji, not the digit: the keycap
// follows it, with or without a variation selector between.
bool isKeycap(const QList<uint> &text, qsizetype at)
{
    if (!isKeycapBase(text[at]))
        return false;
    qsizetype next = at + 1;
    if (next < text.size() && isVariationSelector(text[next]))
        ++next;
    return next < text.size() && text[next] == 0x20E3;
}

// NFKC has no simplified/traditional folding, yet 登錄網銀 reads as the login
// window's name to the bank's customers. A general converter would fold far
// more than this check needs (and drag in its tables), so the fold is limited
// to the characters of the protected title: the traditional forms, and the
// Japanese form of 錄 that differs from it by one stroke. 登 is written the
// same in both scripts.
char32_t simplifiedForm(char32_t c)
{
    switch (c) {
    case 0x9304: // 錄
    case 0x9332: // 録
        return 0x5F55; // 录
    case 0x7DB2: // 網
        return 0x7F51; // 网
    case 0x9280: // 銀
        return 0x94F6; // 银
    default:
        return c;
    }
}

} // namespace

QString LookalikeTitle::skeleton(const QString &title)
{
    // Decomposed first, so that a precomposed letter and the same letter with
    // a combining mark lose the mark alike (é reads as e; a kana's voicing
    // mark goes too, which no Chinese-character title can notice). What shows
    // nothing and the signs go before the compatibility fold, judged as the
    // customer sees them (see readsAsSign).
    const QList<uint> decomposed = title.normalized(QString::NormalizationForm_D).toUcs4();
    QString visible;
    visible.reserve(title.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const char32_t c = decomposed[i];
        if (!readsAsNothing(c) && !readsAsSign(c) && !isKeycap(decomposed, i))
            visible += QString::fromUcs4(&c, 1);
    }
    // NFKC again after case folding, which can leave a string that NFKC would
    // still change. The fold can make signs of a letter or digit of its own
    // (⑴ is "(1)"), which go as well. It also makes a space and a mark of a
    // few letters that are visible (ͺ); those stay, as the letters would.
    const QString folded = visible.normalized(QString::NormalizationForm_KC)
                               .toCaseFolded()
                               .normalized(QString::NormalizationForm_KC);
    QString out;
    out.reserve(folded.size());
    for (char32_t c : folded.toUcs4()) {
        if (isSign(c))
            continue;
        const char32_t s = simplifiedForm(c);
        out += QString::fromUcs4(&s, 1);
    }
    return out;
}

bool LookalikeTitle::looksLike(const QString &title, const QString &protectedTitle)
{
    const QString protectedSkeleton = skeleton(protectedTitle);
    return !protectedSkeleton.isEmpty() && skeleton(title) == protectedSkeleton;
}
