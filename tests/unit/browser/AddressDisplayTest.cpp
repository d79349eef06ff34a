// How addresses are shown: what must always be visible (the registrable
// domain, whole and marked), what never is (a user part), how a long
// address is cut, and that no right-to-left text can reorder the host.
#include "browser/AddressDisplay.h"
#include "support/Isolates.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QChar kEllipsis(0x2026);

QString repeated(char c, int count)
{
    return QString(count, QLatin1Char(c));
}

struct Row {
    QString address;
    qsizetype room;                 // 0: shown whole
    QString domain;                 // the marked registrable domain; empty: none
    std::vector<QString> visible;   // must be in the text shown
    std::vector<QString> hidden;    // must not
    QString ace = {};               // the encoded host shown beside, when an international name
};

std::vector<Row> rows()
{
    return {
        // A long host: its left labels give way; the registrable domain and
        // the path's start and end stay.
        {QStringLiteral("https://ebank.kestrel.example.") + repeated('a', 180) + QStringLiteral(".evil.com.cn/")
             + repeated('p', 300) + QStringLiteral("/end"),
         80, QStringLiteral("evil.com.cn"),
         {QStringLiteral("https://") + kEllipsis + QStringLiteral("aaa"), QStringLiteral("aaa.evil.com.cn/ppp"),
          QStringLiteral("p/end")},
         {QStringLiteral("ebank.kestrel")}},
        // Under a name no list knows, the host counts whole: never cut.
        {QStringLiteral("https://ebank.kestrel.example.") + repeated('a', 180) + QStringLiteral(".evil.example/")
             + repeated('p', 300),
         80, QStringLiteral("ebank.kestrel.example.") + repeated('a', 180) + QStringLiteral(".evil.example"),
         {QStringLiteral("https://ebank.kestrel.example.aaa"), QStringLiteral("aaa.evil.example")}, {}},
        // A long user part is never shown, whatever the room.
        {QStringLiteral("https://ebank.kestrel.example") + repeated('a', 300) + QStringLiteral("@evil.example/login"),
         0, QStringLiteral("evil.example"), {QString::fromUtf8("https://…@evil.example/login")},
         {QStringLiteral("ebank.kestrel")}},
        {QStringLiteral("https://user:secret@bank.test/"), 0, QStringLiteral("bank.test"),
         {QString::fromUtf8("https://…@bank.test/")}, {QStringLiteral("user"), QStringLiteral("secret")}},
        // International names in Unicode whatever the form asked for, the
        // encoded form beside; mixed scripts too (a Cyrillic "а" in paypal).
        {QStringLiteral("https://xn--55qx5d.cn/"), 0, QString::fromUtf8("公司.cn"), {QString::fromUtf8("https://公司.cn/")},
         {}, QStringLiteral("xn--55qx5d.cn")},
        {QString::fromUtf8("https://www.例子.中国/"), 0, QString::fromUtf8("例子.中国"),
         {QString::fromUtf8("https://www.例子.中国/")}, {}, QStringLiteral("www.xn--fsqu00a.xn--fiqs8s")},
        {QString::fromUtf8("https://www.pаypal.com/"), 0, QString::fromUtf8("pаypal.com"), {QStringLiteral("www.")},
         {}, QStringLiteral("www.xn--pypal-4ve.com")},
        // Right-to-left letters: in the path, and as a host's label.
        {QString::fromUtf8("https://bank.com.cn/שלום/123"), 0, QStringLiteral("bank.com.cn"),
         {QString::fromUtf8("/שלום/123")}, {}},
        {QString::fromUtf8("https://login.אבג.com/"), 0, QString::fromUtf8("אבג.com"), {QStringLiteral("login.")}, {},
         QStringLiteral("login.xn--4dbcd.com")},
        // What reorders or hides stays encoded.
        {QStringLiteral("http://bank.test/%E2%80%AEexe.pdf"), 0, QStringLiteral("bank.test"),
         {QStringLiteral("/%E2%80%AEexe.pdf")}, {}},
        // Addresses by number count whole.
        {QStringLiteral("http://127.0.0.1:8731/p"), 0, QStringLiteral("127.0.0.1"),
         {QStringLiteral("http://127.0.0.1:8731/p")}, {}},
        {QStringLiteral("http://[::1]:8080/"), 0, QStringLiteral("[::1]"), {QStringLiteral("http://[::1]:8080/")}, {}},
        // Suffixes of two labels; a host that is itself a suffix, or under a
        // name no list knows, counts whole.
        {QStringLiteral("https://www.ebank.com.cn/"), 0, QStringLiteral("ebank.com.cn"), {QStringLiteral("www.")}, {}},
        {QStringLiteral("https://a.b.gov.cn/"), 0, QStringLiteral("b.gov.cn"), {QStringLiteral("https://a.b.gov.cn/")}, {}},
        {QStringLiteral("https://com.cn/"), 0, QStringLiteral("com.cn"), {}, {}},
        {QStringLiteral("http://ebank.kestrel.internal/"), 0, QStringLiteral("ebank.kestrel.internal"), {}, {}},
        // A registrable domain longer than the room is still shown whole.
        {QStringLiteral("https://www.") + repeated('b', 100) + QStringLiteral(".com/x"), 20,
         repeated('b', 100) + QStringLiteral(".com"), {QStringLiteral("https://")}, {QStringLiteral("www")}},
        // A long path is cut in its middle.
        {QStringLiteral("https://bank.com.cn/") + repeated('a', 200) + QStringLiteral("/end"), 60,
         QStringLiteral("bank.com.cn"), {QStringLiteral("https://bank.com.cn/aaa"), QStringLiteral("a/end"), kEllipsis},
         {}},
        // No host of their own.
        {QStringLiteral("data:text/html,<h1>") + repeated('x', 200), 40, {}, {QStringLiteral("data:text/html,<h1>")}, {}},
        {QStringLiteral("about:blank"), 0, {}, {QStringLiteral("about:blank")}, {}},
        {QStringLiteral("javascript:window.history.go(-1);"), 0, {}, {QStringLiteral("javascript:window.history.go(-1);")}, {}},
        // A blob names the origin that made it.
        {QStringLiteral("blob:https://ebank.kestrel.com.cn/0f1e2d"), 0, QStringLiteral("kestrel.com.cn"),
         {QStringLiteral("blob:https://ebank.kestrel.com.cn/0f1e2d")}, {}},
    };
}

TEST(AddressDisplay, ShowsWhatMustBeSeenAndHidesWhatMustNot)
{
    for (const Row &row : rows()) {
        SCOPED_TRACE(row.address.left(120).toStdString());
        const AddressDisplay whole = AddressDisplay::of(row.address);
        const AddressDisplay shown = row.room > 0 ? whole.shortened(row.room) : whole;
        const QString text = shown.text();
        EXPECT_EQ(shown.domain, row.domain);
        if (!row.domain.isEmpty()) {
            EXPECT_TRUE(text.contains(row.domain)) << text.toStdString();
        }
        for (const QString &part : row.visible)
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
        for (const QString &part : row.hidden)
            EXPECT_FALSE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
        if (row.room > 0) {
            const qsizetype least = shown.lead.size() + shown.domain.size() + shown.port.size() + 2;
            EXPECT_LE(text.size(), std::max(row.room, least)) << text.toStdString();
        }
        EXPECT_EQ(shown.aceHost, row.ace);
        // Isolation adds marks and nothing else.
        EXPECT_EQ(withoutIsolates(shown.isolated()), text);
    }
}

// Right-to-left text cannot move the host: each label and the path sit in
// their own isolates, inside a left-to-right one.
TEST(AddressDisplay, IsolatesEveryLabelAndThePath)
{
    const AddressDisplay shown = AddressDisplay::of(QString::fromUtf8("https://login.אבג.com/שלום/123"));
    EXPECT_EQ(shown.isolated(), QString::fromUtf8("\u2066https://\u2068login\u2069.\u2068אבג\u2069.\u2068com\u2069"
                                                  "\u2066/שלום/123\u2069\u2069"));
    const AddressDisplay::Pieces pieces = shown.isolatedPieces();
    EXPECT_EQ(pieces.domain, QString::fromUtf8("\u2068אבג\u2069.\u2068com\u2069"));
    EXPECT_EQ(pieces.before + pieces.domain + pieces.after + QChar(0x2069), shown.isolated().mid(1));
}

TEST(AddressDisplay, RichTextEscapesEverythingAndEmboldensOnlyTheRegistrableDomain)
{
    const AddressDisplay shown = AddressDisplay::of(QStringLiteral("http://www.bank.com.cn/?q=%3Cb%3Ex%3C/b%3E&a=%26"));
    const QString html = withoutIsolates(shown.html());
    EXPECT_TRUE(html.startsWith(QStringLiteral("http://www.<b>bank.com.cn</b>/?q="))) << html.toStdString();
    EXPECT_EQ(html.count(QStringLiteral("<b>")), 1) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;x"))) << html.toStdString();
    EXPECT_EQ(withoutIsolates(AddressDisplay::of(QStringLiteral("<i>&\"")).html()), QStringLiteral("&lt;i&gt;&amp;&quot;"));
}

TEST(AddressDisplay, NamesASiteByHostAndPort)
{
    EXPECT_EQ(withoutIsolates(AddressDisplay::of(QStringLiteral("https://u:p@www.bank.com.cn:8443/a?b")).site(60)),
              QStringLiteral("www.bank.com.cn:8443"));
    const QString longSite = withoutIsolates(
        AddressDisplay::of(QStringLiteral("https://ebank.kestrel.example.") + repeated('a', 100)
                           + QStringLiteral(".evil.com.cn/")).site(40));
    EXPECT_TRUE(longSite.endsWith(QStringLiteral("aaa.evil.com.cn"))) << longSite.toStdString();
    EXPECT_TRUE(longSite.startsWith(kEllipsis)) << longSite.toStdString();
    EXPECT_TRUE(AddressDisplay::of(QStringLiteral("data:text/plain,x")).site(40).isEmpty());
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

} // namespace
