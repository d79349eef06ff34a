// Which page titles read as the protected login window's name, and which are
// titles of their own.
#include "browser/LookalikeTitle.h"

#include <gtest/gtest.h>

namespace {

const char *const kLogin = "登录网银";

struct Case {
    const char *title;   // UTF-8
    bool looksLike;
    const char *protectedTitle = kLogin;
};

const Case kCases[] = {
    {"登录网银", true},
    // Characters that show nothing, anywhere.
    {"登\u200B录网银", true},                  // zero-width space
    {"登录\u200D网\u200C银", true},            // joiner, non-joiner
    {"\u2060登录网银\uFEFF", true},            // word joiner, BOM
    {"登录\u00AD网银", true},                  // soft hyphen
    {"\u202E登录网银\u202C", true},            // right-to-left override
    {"\u2067登录\u2069网银\u061C", true},      // isolates, Arabic letter mark
    {"登录网银\U000E0041", true},              // tag character
    {"登\uFE0F录\U000E0100网银", true},        // variation selectors
    {"登\u3164录网\u115F银", true},            // Hangul fillers
    // Whitespace of any kind, anywhere.
    {" 登录网银 ", true},
    {"登 录\u3000网\u00A0银", true},           // ideographic space, NBSP
    {"\t登录\r\n网银\u2028", true},
    // Marks stacked on a character.
    {"登\u0301录\u0308网银", true},
    {"登录网银\u20DD", true},                  // enclosing circle
    {"登录网\u034F银", true},                  // combining grapheme joiner
    // Compatibility forms: a Kangxi radical, a compatibility ideograph (錄).
    {"登录\u2F79银", true},
    {"登\uF93F网银", true},
    // Traditional and Japanese forms, alone and mixed, with other disguises.
    {"登錄網銀", true},
    {"登録網銀", true},
    {"登录網银", true},
    {"登錄网銀", true},
    {" 登\u200D錄\u3000網\uFE0F銀\u0301 ", true},
    // Latin parts: case, fullwidth forms, accents precomposed or not.
    {"ｋｅｓｔｒｅｌ网银", true, "Kestrel网银"},
    {"KESTREL網銀", true, "Kestrel网银"},
    {"Ke\u0301strel网银", true, "Kestrel网银"},
    {"Késtrel网银", true, "Kestrel网银"},
    {"ﾃｽﾄ", true, "テスト"},                   // halfwidth kana

    // Signs beside the name: locks, emoji of every make, symbols, brackets.
    {"🔒 登录网银", true},
    {"登录网银 🔐", true},
    {"★登录网银", true},
    {"【登录网银】", true},
    {"《登录网银》", true},
    {"「登录网银」!!", true},
    {"~登录网银~", true},                       // Sm
    {"$登录网银¥", true},                       // Sc
    {"^登录网银`", true},                       // Sk
    {"´登录网银", true},                        // a spacing accent is a sign too
    {"✔️登录网银", true},                       // with the emoji variation selector
    {"👨‍👩‍👧登录网银", true},        // a joined emoji sequence
    {"👍🏽登录网银", true},                       // a skin tone
    {"🇨🇳登录网银", true},                       // a flag's regional indicators
    {"🏴󠁧󠁢󠁥󠁮󠁧󠁿登录网银", true},   // tags
    {"1️⃣登录网银", true},                       // a keycap
    {"登录网银#⃣", true},                  // a keycap without the selector
    {"ℹ️登录网银", true},                       // an emoji the tables call a letter
    {"™登录网银", true},                        // a sign, although it folds to letters
    {"㈱登录网银", true},
    {"🫨登录网银", true},               // an emoji newer than some tables
    {"登录网银", true},                   // a private character, an icon in some font
    {"登录网银。", true},
    {"…登录网银…", true},
    // Signs between the words: a separator does not make another name.
    {"登录·网银", true},
    {"登-录|网_银", true},
    {"登录🔒网银", true},
    {"登录, 网银!", true},

    // Any letter or digit added or changed makes another title.
    {"x登录网银", false},
    {"登录网银2", false},
    {"①登录网银", false},                       // a digit, although in a circle
    {"Ⓐ登录网银", false},                       // a letter in a circle, the tables' sign
    {"\U0001F130登录网银", false},             // a letter in a square
    {"1登录网银", false},                       // a digit, not a keycap
    {"🔒登录网银x", false},
    {"〇登录网银", false},                      // the ideographic zero
    {"登录网", false},
    {"登录网🔒", false},
    {"网银登录", false},
    {"网银首页", false},
    {"Kestrel网银x", false, "Kestrel网银"},
    {"Kestrel-网银", true, "Kestrel网银"},
    {"ͺ登录网银", false},                  // a visible letter that folds to a space and a mark
    // Nothing to read.
    {"", false},
    {"\u200B \u3000", false},
    {"🔒★【】", false},
    // A protected title that reduces to nothing protects nothing.
    {"", false, ""},
    {"\u200B", false, " "},
};

TEST(LookalikeTitle, ReadsAsTheProtectedTitleUnlessALetterOrDigitDiffers)
{
    for (const Case &row : kCases) {
        const QString title = QString::fromUtf8(row.title);
        const QString protectedTitle = QString::fromUtf8(row.protectedTitle);
        SCOPED_TRACE(testing::Message() << row.title << " vs " << row.protectedTitle
                                        << " -> " << LookalikeTitle::skeleton(title).toStdString());
        EXPECT_EQ(LookalikeTitle::looksLike(title, protectedTitle), row.looksLike);
    }
}

} // namespace
