// A page window's view with the real HTML engine, against a server of the
// test's own on 127.0.0.1: it opens the pending page and takes the pending
// name as its title.
#include "core/AppData.h"
#include "browser/CKestrelOnlineBanking3Doc.h"
#include "browser/CKestrelOnlineBanking3View.h"
#include "resources/ResourceTable.h"
#include "sitehttp/StaticHttpServer.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Upper limit for each wait; qWaitFor returns as soon as its condition holds.
constexpr int kLoadTimeoutMs = 60000;
}

TEST(PageView, OpensThePendingPageWithThePendingName)
{
    sitehttp::StaticHttpServer server;
    server.addRoute(QStringLiteral("/login.html"),
                    "<html><head><title>Bank login</title></head><body>login</body></html>");
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();

    AppData app;
    app.currentPageUrl = server.url(QStringLiteral("/login.html")).toString();
    app.currentPageName = QStringLiteral("登录网银");
    auto *document = new CKestrelOnlineBanking3Doc(app, app.currentPageName);
    CKestrelOnlineBanking3View view(app, ResourceTable::builtIn(), document);
    // The view's constructor needs the document, so the parent can only be set afterwards. The
    // view then deletes the document, and does so before `app` is destroyed, as locals go in
    // reverse order.
    document->setParent(&view);
    // Must exist before OnInitialUpdate, or a request served early would go unrecorded.
    QSignalSpy served(&server, &sitehttp::StaticHttpServer::requestServed);

    view.OnInitialUpdate();
    EXPECT_EQ(document->title(), QStringLiteral("登录网银"));

    // Waiting for a served request as well keeps served.first() below from reading an empty list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.url().path() == QStringLiteral("/login.html")
                                             && !served.isEmpty(); },
                                kLoadTimeoutMs));
    // Once the page's own title has reached the view, the last check can show that it did not
    // replace the document's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.title() == QStringLiteral("Bank login"); },
                                kLoadTimeoutMs));
    EXPECT_EQ(served.first().at(1).toInt(), 200);
    EXPECT_EQ(document->title(), QStringLiteral("登录网银")) << "a fixed page keeps its name";
}
