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
    case QChar::Other_Format:       // zero-width characters, BOM, soft hyphen, bidi
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Mark_NonSpacing:    // includes the variation selectors
    case QChar::Mark_Enclosing:
        return true;
    default:
        return isOtherInvisible(c);
    }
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
    // mark goes too, which no Chinese-character title can notice). The
    // invisible characters go before the compatibility fold: a visible spacing
    // accent (´, ¨) folds to a space and a mark, and must not vanish with them.
    QString visible;
    visible.reserve(title.size());
    for (char32_t c : title.normalized(QString::NormalizationForm_D).toUcs4()) {
        if (!readsAsNothing(c))
            visible += QString::fromUcs4(&c, 1);
    }
    // NFKC again after case folding, which can leave a string that NFKC would
    // still change.
    const QString folded = visible.normalized(QString::NormalizationForm_KC)
                               .toCaseFolded()
                               .normalized(QString::NormalizationForm_KC);
    QString out;
    out.reserve(folded.size());
    for (char32_t c : folded.toUcs4()) {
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
