// What a page asks of the machine beyond its window is refused at once, on
// the real engine (offscreen): the page learns "denied" and nothing is
// granted. Left unanswered, the page's questions would never be answered.
#include "support/EngineTests.h"
#include "support/PageScript.h"
#include "support/RecordingHttpServer.h"

#include "platform/htmlcontrol/ResourceAddress.h"
#include "platform/webengine/WebEngineHtmlControl.h"

#include <QTest>
#include <QWebEnginePage>

#include <gtest/gtest.h>

namespace {

constexpr int kTimeoutMs = 60000;

using pagescript::evaluateInPage;

} // namespace

TEST(PagePermissions, EveryQuestionOfAPageIsAnsweredNo)
{
    RecordingHttpServer site;
    ASSERT_TRUE(site.listen());
    site.page(QStringLiteral("/ask.html"), QByteArrayLiteral("<html><body>ask</body></html>"));
    platform::WebEngineHtmlControl control{engineProfiles()};
    control.resize(800, 600);
    control.show();
    int completed = 0;
    QObject::connect(&control, &platform::HtmlControl::DocumentComplete, &control, [&] { ++completed; });
    const QString page = site.url(QStringLiteral("/ask.html")).toString();
    control.Navigate2(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed > 0 && control.GetLocationURL() == page; }, kTimeoutMs));

    // Each question, and what the page must learn: refused, not waiting.
    const struct {
        const char *what;
        QString ask;       // sets window.answer[what]
        QString refused;
    } questions[] = {
        {"position", QStringLiteral("navigator.geolocation.getCurrentPosition("
                                    "function () { done('granted'); }, function (e) { done('error ' + e.code); });"),
         QStringLiteral("error 1")},
        // A fresh frame's realm asks through the same page.
        {"position, from a frame", QStringLiteral("var f = document.createElement('iframe'); document.body.appendChild(f);"
                                                  "f.contentWindow.navigator.geolocation.getCurrentPosition("
                                                  "function () { done('granted'); }, function (e) { done('error ' + e.code); });"),
         QStringLiteral("error 1")},
        // Notifications are not even offered: an engine switch.
        {"notifications", QStringLiteral("done(typeof Notification);"), QStringLiteral("undefined")},
        {"pointer lock", QStringLiteral("document.addEventListener('pointerlockerror', function () { done('refused'); });"
                                        "document.addEventListener('pointerlockchange', function () { done('locked'); });"
                                        "document.body.requestPointerLock();"),
         QStringLiteral("refused")},
    };
    for (const auto &q : questions) {
        SCOPED_TRACE(q.what);
        const QString key = QString::fromLatin1(q.what);
        evaluateInPage(control, QStringLiteral("window.answer = window.answer || {};"
                                         "(function () { var done = function (v) { window.answer['%1'] = String(v); }; %2 })();")
                              .arg(key, q.ask));
        const QString read = QStringLiteral("window.answer['%1'] || ''").arg(key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !evaluateInPage(control, read).toString().isEmpty(); }, kTimeoutMs))
            << "the page's question was never answered";
        EXPECT_EQ(evaluateInPage(control, read).toString(), q.refused);
    }
}
