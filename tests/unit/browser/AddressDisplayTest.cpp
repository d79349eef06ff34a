// How addresses are shown: the readable form, the host to emphasise, and
// cutting in the middle.
#include "browser/AddressDisplay.h"

#include <gtest/gtest.h>

namespace {

struct Shown {
    const char *address;
    const char *text;   // UTF-8
    const char *host;   // "" when there is none to mark
    const char *aceHost;
};

const Shown kShown[] = {
    // Plain, with a decoded space, query and fragment.
    {"http://bank.test/a%20b?q=1#top", "http://bank.test/a b?q=1#top", "bank.test", ""},
    // The host is what counts, not what comes before an "@".
    {"http://www.bank.test@evil.test/login", "http://www.bank.test@evil.test/login", "evil.test", ""},
    {"http://127.0.0.1:8080/p", "http://127.0.0.1:8080/p", "127.0.0.1", ""},
    {"http://[::1]:8080/", "http://[::1]:8080/", "[::1]", ""},
    // International names in Unicode, whatever the top-level domain; the
    // encoded form is kept beside (a Cyrillic look-alike of a Latin name).
    {"https://xn--55qx5d.cn/", "https://公司.cn/", "公司.cn", "xn--55qx5d.cn"},
    {"https://xn--80ak6aa92e.com/", "https://аррӏе.com/", "аррӏе.com", "xn--80ak6aa92e.com"},
    // Encoded UTF-8 is shown as the characters it encodes...
    {"http://bank.test/%E4%B8%AD%E6%96%87", "http://bank.test/中文", "bank.test", ""},
    // ...except those that show nothing or turn the text around.
    {"http://bank.test/%E2%80%AEexe.pdf", "http://bank.test/%E2%80%AEexe.pdf", "bank.test", ""},
    {"http://bank.test/a%0Ab", "http://bank.test/a%0Ab", "bank.test", ""},
    // No host: shown as it is.
    {"javascript:window.history.go(-1);", "javascript:window.history.go(-1);", "", ""},
    {"mailto:a@bank.test", "mailto:a@bank.test", "", ""},
    {"file:///tmp/a%20b", "file:///tmp/a b", "", ""},
    {"not an address", "not an address", "", ""},
};

TEST(AddressDisplay, ShowsTheReadableFormAndMarksTheHost)
{
    for (const Shown &row : kShown) {
        SCOPED_TRACE(row.address);
        const AddressDisplay shown = AddressDisplay::of(QString::fromUtf8(row.address));
        EXPECT_EQ(shown.text, QString::fromUtf8(row.text));
        const QString host = QString::fromUtf8(row.host);
        if (host.isEmpty()) {
            EXPECT_EQ(shown.hostStart, -1);
        } else {
            ASSERT_GE(shown.hostStart, 0);
            EXPECT_EQ(shown.text.mid(shown.hostStart, shown.hostLength), host);
        }
        EXPECT_EQ(shown.aceHost, QString::fromUtf8(row.aceHost));
    }
}

TEST(AddressDisplay, RichTextEscapesEverythingAndEmboldensOnlyTheHost)
{
    AddressDisplay shown = AddressDisplay::of(QStringLiteral("http://bank.test/?q=%3Cb%3Ex%3C/b%3E&a=%26"));
    const QString html = shown.html();
    EXPECT_TRUE(html.startsWith(QStringLiteral("http://<b>bank.test</b>/?q="))) << html.toStdString();
    EXPECT_EQ(html.count(QStringLiteral("<b>")), 1) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<b>x"))) << html.toStdString();

    shown.text = QStringLiteral("<i>&\"");
    shown.hostStart = -1;
    EXPECT_EQ(shown.html(), QStringLiteral("&lt;i&gt;&amp;&quot;"));
}

TEST(AddressDisplay, ShortensInTheMiddle)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");   // two UTF-16 units
    const struct {
        QString text;
        qsizetype max;
        QString expected;
    } cases[] = {
        {QStringLiteral("abcdef"), 6, QStringLiteral("abcdef")},
        {QStringLiteral("abcdefghij"), 5, QString::fromUtf8("ab…ij")},
        {QStringLiteral("abcdefghij"), 6, QString::fromUtf8("abc…ij")},
        {QStringLiteral("abcdefghij"), 1, QString::fromUtf8("…")},
        {emoji + emoji + emoji + emoji, 4, emoji + QString::fromUtf8("…")},
        {emoji + emoji + emoji + emoji, 6, emoji + QString::fromUtf8("…") + emoji},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " to " + std::to_string(c.max));
        EXPECT_EQ(AddressDisplay::shortenMiddle(c.text, c.max), c.expected);
    }
}

TEST(AddressDisplay, ShorteningKeepsTheHostWholeWhenItCan)
{
    const QString path = QStringLiteral("/%1/end").arg(QString(200, u'a'));
    const AddressDisplay whole = AddressDisplay::of(QStringLiteral("https://bank.test") + path);
    const AddressDisplay cut = whole.shortened(40);
    EXPECT_EQ(cut.text.size(), 40);
    EXPECT_TRUE(cut.text.startsWith(QStringLiteral("https://bank.test/aaa"))) << cut.text.toStdString();
    EXPECT_TRUE(cut.text.endsWith(QString::fromUtf8("aa…") + QStringLiteral("aaaa/end")) ||
                cut.text.endsWith(QStringLiteral("/end")))
        << cut.text.toStdString();
    EXPECT_EQ(cut.text.count(QChar(0x2026)), 1);
    EXPECT_EQ(cut.text.mid(cut.hostStart, cut.hostLength), QStringLiteral("bank.test"));
    EXPECT_EQ(whole.shortened(whole.text.size()).text, whole.text);

    // A host too long to keep: cut in the middle, no host marked.
    const AddressDisplay longHost =
        AddressDisplay::of(QStringLiteral("https://%1.test/").arg(QString(60, u'b'))).shortened(40);
    EXPECT_EQ(longHost.text.size(), 40);
    EXPECT_EQ(longHost.hostStart, -1);
    EXPECT_TRUE(longHost.text.startsWith(QStringLiteral("https://bbb")));
    EXPECT_TRUE(longHost.text.endsWith(QStringLiteral("b.test/")));
}

} // namespace
