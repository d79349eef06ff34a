// What the engine leaves out for every page, on the real engine (offscreen):
// no compiler to machine code (and with it no WebAssembly), no WebGL, in the
// page, in a fresh frame's realm and in a worker; and a PDF is offered as a
// download instead of being shown by the engine's own viewer.
#include "support/EngineTests.h"
#include "support/PageScript.h"
#include "support/RecordingHttpServer.h"

#include "platform/htmlcontrol/Download.h"
#include "platform/webengine/WebEngineHtmlControl.h"

#include <QTest>
#include <QWebEnginePage>

#include <gtest/gtest.h>

namespace {

constexpr int kTimeoutMs = 60000;

class EngineFeatures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.listen());
        site.page(QStringLiteral("/page.html"), QByteArrayLiteral("<html><body>page</body></html>"));
        control.resize(800, 600);
        control.show();
        QObject::connect(&control, &platform::HtmlControl::DocumentComplete, &control, [this] { ++completed; });
    }

    bool show(const QString &path)
    {
        const int before = completed;
        const QString address = site.url(path).toString();
        control.Navigate2(address);
        return QTest::qWaitFor([&] { return completed > before && control.GetLocationURL() == address; }, kTimeoutMs);
    }

    QString evaluate(const QString &script)
    {
        return pagescript::evaluateInPage(control, script).toString();
    }

    RecordingHttpServer site;
    platform::WebEngineHtmlControl control{engineProfiles()};
    int completed = 0;
};

} // namespace

TEST_F(EngineFeatures, NoCompiledScriptAndNoWebGlInAnyRealm)
{
    ASSERT_TRUE(show(QStringLiteral("/page.html")));
    const QString frame = QStringLiteral("var f = document.createElement('iframe'); document.body.appendChild(f);"
                                         "var w = f.contentWindow;");
    const struct {
        const char *what;
        QString script;
        QString expected;
    } cases[] = {
        {"WebAssembly", QStringLiteral("typeof WebAssembly"), QStringLiteral("undefined")},
        {"WebAssembly in a frame's realm", frame + QStringLiteral("typeof w.WebAssembly"), QStringLiteral("undefined")},
        {"WebGL", QStringLiteral("String(document.createElement('canvas').getContext('webgl'))"), QStringLiteral("null")},
        {"WebGL 2", QStringLiteral("String(document.createElement('canvas').getContext('webgl2'))"), QStringLiteral("null")},
        {"WebGL in a frame's realm", frame + QStringLiteral("String(w.document.createElement('canvas').getContext('webgl'))"),
         QStringLiteral("null")},
        // The control: the same way to a context the pages keep.
        {"a 2D canvas", QStringLiteral("String(document.createElement('canvas').getContext('2d') !== null)"),
         QStringLiteral("true")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(evaluate(c.script), c.expected) << c.what;

    // A worker's realm runs on the same script engine.
    evaluate(QStringLiteral("var blob = new Blob(['postMessage(typeof WebAssembly)'], {type: 'text/javascript'});"
                            "new Worker(URL.createObjectURL(blob)).onmessage = function (e) { window.fromWorker = e.data; };"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !evaluate(QStringLiteral("window.fromWorker || ''")).isEmpty(); }, kTimeoutMs))
        << "the worker never answered";
    EXPECT_EQ(evaluate(QStringLiteral("window.fromWorker")), QStringLiteral("undefined"));
}

TEST_F(EngineFeatures, APdfIsOfferedAsADownload)
{
    site.respond(QStringLiteral("/statement.pdf"),
                 {200, QByteArrayLiteral("%PDF-1.4\n%%EOF\n"), {{"Content-Type", "application/pdf"}}});
    ASSERT_TRUE(show(QStringLiteral("/page.html")));
    QString offered;
    QObject::connect(&control, &platform::HtmlControl::DownloadRequested, &control,
                     [&](platform::Download *download) {
                         offered = download->suggestedFileName();
                         download->cancel();
                     });
    control.Navigate2(site.url(QStringLiteral("/statement.pdf")).toString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !offered.isEmpty(); }, kTimeoutMs)) << "the engine showed the PDF itself";
    EXPECT_EQ(offered, QStringLiteral("statement.pdf"));
}
