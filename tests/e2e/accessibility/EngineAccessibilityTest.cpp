// The real engine (offscreen) with Qt's accessibility active, as it is when
// a screen reader runs: the page's form is on the accessibility interface,
// the refusal page's reason is text, and the engine speaks Chinese.
#include "support/EngineTests.h"
#include "support/RecordingHttpServer.h"

#include "platform/dialogkit/UiLanguage.h"
#include "platform/webengine/WebEngineHtmlControl.h"
#include "resources/ResourceIds.h"

#include <QAccessible>
#include <QApplication>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int kTimeoutMs = 60000;

using Match = std::function<bool(QAccessibleInterface *)>;

// Depth first through what a screen reader would see under `root`.
QAccessibleInterface *find(QAccessibleInterface *root, const Match &match, int depth = 0)
{
    if (!root || !root->isValid() || depth > 60)
        return nullptr;
    if (match(root))
        return root;
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface *found = find(root->child(i), match, depth + 1))
            return found;
    }
    return nullptr;
}

bool says(QAccessibleInterface *iface, const QString &text)
{
    return iface->text(QAccessible::Name).contains(text) || iface->text(QAccessible::Value).contains(text);
}

// Runs before the suite below makes Qt's accessibility active: a screen
// reader that starts after the page has loaded still gets the page's tree
// (the engine builds it from the moment Qt's accessibility turns active).
TEST(EngineAccessibilityLater, AScreenReaderStartedAfterTheLoadReadsThePage)
{
    ASSERT_FALSE(QAccessible::isActive()) << "this case must run first";
    RecordingHttpServer server;
    ASSERT_TRUE(server.listen());
    server.page(QStringLiteral("/LOGIN.html"),
                QByteArrayLiteral("<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>登录"
                                  "</title></head><body><form><label for=\"user\">用户名</label>"
                                  "<input id=\"user\" type=\"text\"></form></body></html>"));
    platform::WebEngineHtmlControl control{engineProfiles()};
    control.resize(800, 600);
    control.show();
    int completed = 0;
    QObject::connect(&control, &platform::HtmlControl::DocumentComplete, &control, [&] { ++completed; });
    control.Navigate2(server.url(QStringLiteral("/LOGIN.html")).toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed > 0; }, kTimeoutMs));

    QAccessible::setActive(true);
    QAccessibleInterface *field = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            field = find(QAccessible::queryAccessibleInterface(&control), [](QAccessibleInterface *iface) {
                return iface->role() == QAccessible::EditableText
                       && iface->text(QAccessible::Name) == QStringLiteral("用户名");
            });
            return field != nullptr;
        },
        kTimeoutMs));
}

class EngineAccessibility : public ::testing::Test {
protected:
    // As the program: Chinese before the engine starts; Qt's accessibility
    // active as when an assistive technology is.
    static void SetUpTestSuite()
    {
        platform::UiLanguage::install(*qApp);
        QAccessible::setActive(true);
    }

    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        control = std::make_unique<platform::WebEngineHtmlControl>(engineProfiles());
        control->resize(800, 600);
        control->show();
        QObject::connect(control.get(), &platform::HtmlControl::DocumentComplete, control.get(),
                         [this] { ++completed; });
    }

    void load(const std::function<void()> &start)
    {
        const int before = completed;
        start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return completed > before; }, kTimeoutMs));
    }

    // Waits for the engine to put an object matching `match` on the
    // accessibility interface of the control.
    QAccessibleInterface *waitFor(const Match &match)
    {
        QAccessibleInterface *found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                found = find(QAccessible::queryAccessibleInterface(control.get()), match);
                return found != nullptr;
            },
            kTimeoutMs);
        return found;
    }

    RecordingHttpServer server;
    std::unique_ptr<platform::WebEngineHtmlControl> control;
    int completed = 0;
};

TEST_F(EngineAccessibility, LoginFormLabelIsReadAndTheBankHearsChinese)
{
    server.page(QStringLiteral("/LOGIN.html"),
                QByteArrayLiteral("<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>登录"
                                  "</title></head><body><form><label for=\"user\">用户名</label>"
                                  "<input id=\"user\" type=\"text\"><label for=\"pin\">登录密码</label>"
                                  "<input id=\"pin\" type=\"password\"></form></body></html>"));
    load([&] { control->Navigate2(server.url(QStringLiteral("/LOGIN.html")).toString()); });

    QAccessibleInterface *field = waitFor([](QAccessibleInterface *iface) {
        return iface->role() == QAccessible::EditableText && iface->text(QAccessible::Name) == QStringLiteral("用户名");
    });
    ASSERT_NE(field, nullptr) << "the user name field is read with its label";
    EXPECT_TRUE(field->state().focusable);

    ASSERT_FALSE(server.received().isEmpty());
    EXPECT_TRUE(server.received().first().acceptLanguage.startsWith("zh-CN"))
        << "Accept-Language: " << server.received().first().acceptLanguage.toStdString();
}

TEST_F(EngineAccessibility, RefusalPageStatesItsReasonAsText)
{
    load([&] { control->LoadFromResource(ids::html::Refusal); });
    EXPECT_NE(waitFor([](QAccessibleInterface *iface) {
                  return says(iface, QStringLiteral("该网址不在允许访问的范围内"));
              }),
              nullptr);
    EXPECT_NE(waitFor([](QAccessibleInterface *iface) { return says(iface, QStringLiteral("返回上一页")); }),
              nullptr);
}

TEST_F(EngineAccessibility, EngineErrorPagesAreChinese)
{
    // A port that nobody answers on: the engine shows its error page.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    load([&] { control->Navigate2(QStringLiteral("http://127.0.0.1:%1/").arg(port)); });
    EXPECT_NE(waitFor([](QAccessibleInterface *iface) { return says(iface, QStringLiteral("无法访问")); }), nullptr);
}

} // namespace
