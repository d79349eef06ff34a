// The login window's protection reaches as far as its page does: every
// window a page of the family opens stays checked for its whole life, and no
// request of the family (whatever its kind) reaches a host the whitelist does
// not admit. The foreign server, and a UDP socket standing for a foreign
// STUN server, judge: they must hear nothing. Each table has its control:
// the same mechanism aimed at the bank arrives, or, from a window the
// customer opened, at the foreign server.
#include "BrowserE2EFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {

// Every datagram that reaches 127.0.0.1:<port>.
class UdpRecorder {
public:
    UdpRecorder()
    {
        m_socket.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_socket, [this] {
            while (m_socket.hasPendingDatagrams()) {
                m_socket.receiveDatagram();
                ++m_datagrams;
            }
        });
    }
    quint16 port() const { return m_socket.localPort(); }
    int datagrams() const { return m_datagrams; }

private:
    QUdpSocket m_socket;
    int m_datagrams = 0;
};

class ProtectedFamilyE2E : public BrowserE2E {
protected:
    // Shows a bank page in the login window whose button opens `path` of the
    // bank as the window named `name` (kept as window[name] in the login
    // page), clicks it and waits until the window has loaded.
    platform::WebEngineHtmlControl *openFromLogin(const QString &name, const QString &path)
    {
        const QString opener = QStringLiteral("/open-%1.html").arg(name);
        bank.page(opener, htmlPage(QStringLiteral("opener"),
                                   QStringLiteral("<button id=go onclick=\"window['%1'] = window.open('%2', '%1')\">o</button>")
                                       .arg(name, path)));
        showInLogin(opener);
        const auto before = controls.size();
        click(login());
        if (!waitFor([&] { return controls.size() > before && waitForLocation(controls.last(), bankUrl(path)); }))
            return nullptr;
        return controls.last();
    }

    // A window the customer opens from the program's own command: free.
    platform::WebEngineHtmlControl *openFreeWindow()
    {
        app->mainFrame()->dispatchCommand(ids::cmd::CreditCard);
        platform::WebEngineHtmlControl *free = controls.last();
        return waitForLocation(free, bankUrl(QStringLiteral("/STARTCARD.html"))) ? free : nullptr;
    }

    // What a page's script can make the engine ask for, given an address.
    struct RequestWay {
        const char *kind;
        const char *script;   // @url: the address (http), @ws: the same as ws://
    };
    static const std::vector<RequestWay> &requestWays()
    {
        static const std::vector<RequestWay> ways{
            {"image", "new Image().src = '@url';"},
            {"script", "var s = document.createElement('script'); s.src = '@url'; document.head.appendChild(s);"},
            {"style", "var l = document.createElement('link'); l.rel = 'stylesheet'; l.href = '@url'; document.head.appendChild(l);"},
            {"font", "new FontFace('kv', 'url(@url)').load().catch(function () {});"},
            {"media", "var a = document.createElement('audio'); a.preload = 'auto'; a.src = '@url'; document.body.appendChild(a);"},
            {"icon", "var i = document.createElement('link'); i.rel = 'icon'; i.href = '@url'; document.head.appendChild(i);"},
            {"fetch", "fetch('@url', {mode: 'no-cors', method: 'POST', body: 'pw=secret'}).catch(function () {});"},
            {"XMLHttpRequest", "var x = new XMLHttpRequest(); x.open('GET', '@url'); x.send();"},
            {"beacon", "navigator.sendBeacon('@url', 'pw=secret');"},
            {"EventSource", "new EventSource('@url');"},
            {"WebSocket", "new WebSocket('@ws');"},
            {"prefetch", "var p = document.createElement('link'); p.rel = 'prefetch'; p.href = '@url'; document.head.appendChild(p);"},
            {"preload", "var q = document.createElement('link'); q.rel = 'preload'; q.as = 'image'; q.href = '@url'; document.head.appendChild(q);"},
        };
        return ways;
    }

    // An <object>'s document is a frame of the page: the newer engine asks
    // about it as a frame's navigation (refused, the window shows the
    // refusal page, as for any frame of the family), the older one as a
    // request of the object kind. So it goes after the other ways, which a
    // refusal page would cut short.
    static QString objectWay(const RecordingHttpServer &server, const QString &path)
    {
        return QStringLiteral("var o = document.createElement('object'); o.data = '%1'; document.body.appendChild(o);")
            .arg(server.url(path).toString(QUrl::FullyEncoded));
    }

    // The foreign object and the bank's in `window`: the bank's arrives,
    // in the same page or, where the foreign one was refused as a frame's
    // navigation, in the bank's page shown again.
    void objectReachesOnlyTheBank(platform::WebEngineHtmlControl *window, const QString &tag)
    {
        const QString page = window->GetLocationURL();
        const QString ours = QStringLiteral("/%1-object").arg(tag);
        run(window, objectWay(foreign, QStringLiteral("/%1-object").arg(tag)) + objectWay(bank, ours));
        ASSERT_TRUE(waitFor([&] { return bank.requestsFor(ours) > 0 || window->GetLocationURL() == refusal(); }))
            << "the foreign object was neither refused nor followed by the bank's";
        if (bank.requestsFor(ours) == 0) {
            const int before = completed.value(window);
            window->Navigate2(page);
            ASSERT_TRUE(waitFor([&] { return completed.value(window) > before && window->GetLocationURL() == page; }));
            run(window, objectWay(bank, ours));
            EXPECT_TRUE(waitFor([&] { return bank.requestsFor(ours) > 0; })) << "the bank's object never arrived";
        }
    }

    // Every way at once, each to its own path of `server` ("/<tag>-<n>").
    QString everyWay(const RecordingHttpServer &server, const QString &tag) const
    {
        QString script;
        int n = 0;
        for (const RequestWay &way : requestWays()) {
            const QString address = server.url(QStringLiteral("/%1-%2").arg(tag).arg(n++)).toString(QUrl::FullyEncoded);
            QString ws = address;
            ws.replace(0, 4, QStringLiteral("ws"));
            const QString line = QString::fromLatin1(way.script).replace(QStringLiteral("@url"), address)
                                     .replace(QStringLiteral("@ws"), ws);
            script += QStringLiteral("try { ") + line + QStringLiteral(" } catch (e) {}\n");
        }
        return script;
    }

    int pathsHeard(const RecordingHttpServer &server, const QString &tag) const
    {
        int heard = 0;
        for (size_t n = 0; n < requestWays().size(); ++n)
            heard += server.requestsFor(QStringLiteral("/%1-%2").arg(tag).arg(n)) > 0 ? 1 : 0;
        return heard;
    }

    QStringList missing(const RecordingHttpServer &server, const QString &tag) const
    {
        QStringList kinds;
        for (size_t n = 0; n < requestWays().size(); ++n) {
            if (server.requestsFor(QStringLiteral("/%1-%2").arg(tag).arg(n)) == 0)
                kinds.append(QString::fromLatin1(requestWays()[n].kind));
        }
        return kinds;
    }
};

} // namespace

// The login page steers a window it opened, in each way it still can after
// that window's first load; the window shows the refusal page and the
// foreign server hears nothing. The same steering towards the bank arrives.
TEST_F(ProtectedFamilyE2E, AWindowTheLoginPageOpenedCannotBeSteeredOutAtAnyTime)
{
    const QString out = foreignUrl(QStringLiteral("/out?pw=secret"));
    bank.redirect(QStringLiteral("/late-redirect"), QUrl(out));
    bank.page(QStringLiteral("/refreshing.html"),
              htmlPage(QStringLiteral("refreshing"), QStringLiteral("wait"),
                       QStringLiteral("<meta http-equiv=\"refresh\" content=\"1;url=%1\">").arg(out)));
    const struct {
        const char *what;
        const char *opened;   // the bank page the login page opens
        QString steer;        // run in the login page; %1 the window's name
    } cases[] = {
        {"through the handle window.open returned", "/kid.html", QStringLiteral("window['%1'].location = '%2';").arg(QStringLiteral("%1"), out)},
        {"through the window's name", "/kid.html", QStringLiteral("window.open('%2', '%1');").arg(QStringLiteral("%1"), out)},
        {"a frame written into the window", "/kid.html",
         QStringLiteral("window['%1'].document.body.insertAdjacentHTML('beforeend', '<iframe src=\"%2\"></iframe>');").arg(QStringLiteral("%1"), out)},
        {"a form aimed at the window by name", "/kid.html",
         QStringLiteral("var f = document.createElement('form'); f.method = 'post'; f.target = '%1'; f.action = '%2';"
                        "document.body.appendChild(f); f.submit();").arg(QStringLiteral("%1"), out)},
        {"the window's own script, later", "/kid.html",
         QStringLiteral("window['%1'].setTimeout(function () { window['%1'].location.href = '%2'; }, 200);").arg(QStringLiteral("%1"), out)},
        {"a redirect after the first load", "/kid.html",
         QStringLiteral("window['%1'].location = '%2';").arg(QStringLiteral("%1"), bankUrl(QStringLiteral("/late-redirect")))},
        {"the window's own meta refresh", "/refreshing.html", QString()},
    };
    start({bankPattern()});
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("kid%1").arg(++n);
        platform::WebEngineHtmlControl *kid = openFromLogin(name, QString::fromLatin1(c.opened));
        ASSERT_NE(kid, nullptr);
        EXPECT_EQ(tabs()->currentSubWindow(), childOf(kid)) << "the opened window is in front";
        EXPECT_TRUE(childOf(kid)->isMarkedProtected());
        if (!c.steer.isEmpty())
            run(login(), c.steer.arg(name));
        EXPECT_TRUE(waitForLocation(kid, refusal())) << kid->GetLocationURL().toStdString();
        EXPECT_EQ(foreign.requests(), QStringList());
    }

    // The control: the same handle steers the window within the bank.
    platform::WebEngineHtmlControl *kid = openFromLogin(QStringLiteral("kidControl"), QStringLiteral("/kid.html"));
    ASSERT_NE(kid, nullptr);
    run(login(), QStringLiteral("window.kidControl.location = '%1';").arg(bankUrl(QStringLiteral("/steered.html"))));
    EXPECT_TRUE(waitForLocation(kid, bankUrl(QStringLiteral("/steered.html"))));
    EXPECT_EQ(foreign.requests(), QStringList());
}

// Every kind of request a page's script can make, from the login window and
// from a window it opened: none reaches the foreign server, while the same
// ways aimed at the bank all arrive. From a window the customer opened, the
// foreign server hears them: the ways themselves work.
TEST_F(ProtectedFamilyE2E, NoRequestOfTheFamilyReachesAForeignHost)
{
    start({bankPattern()});
    platform::WebEngineHtmlControl *kid = openFromLogin(QStringLiteral("kid"), QStringLiteral("/kid.html"));
    ASSERT_NE(kid, nullptr);
    const struct {
        const char *what;
        platform::WebEngineHtmlControl *window;
    } family[] = {{"the login window", login()}, {"a window it opened", kid}};
    int n = 0;
    for (const auto &member : family) {
        SCOPED_TRACE(member.what);
        const QString tag = QStringLiteral("f%1").arg(++n);
        run(member.window, everyWay(foreign, tag) + everyWay(bank, tag));
        EXPECT_TRUE(waitFor([&] { return pathsHeard(bank, tag) == int(requestWays().size()); }))
            << "never reached the bank: " << missing(bank, tag).join(u' ').toStdString();
        objectReachesOnlyTheBank(member.window, tag);
        userinput::evaluateInTestWorld(member.window, QStringLiteral("1"));
        EXPECT_EQ(foreign.requests(), QStringList());
    }
    EXPECT_EQ(foreign.connections(), 0) << "not even a connection";

    // A window the customer opened is held to the bank's sites by its own
    // profile's gate: the same ways reach the bank from it, and not the
    // foreign server.
    platform::WebEngineHtmlControl *free = openFreeWindow();
    ASSERT_NE(free, nullptr);
    run(free, everyWay(foreign, QStringLiteral("free")) + everyWay(bank, QStringLiteral("free")));
    EXPECT_TRUE(waitFor([&] { return pathsHeard(bank, QStringLiteral("free")) == int(requestWays().size()); }))
        << "never reached the bank from a free window: " << missing(bank, QStringLiteral("free")).join(u' ').toStdString();
    objectReachesOnlyTheBank(free, QStringLiteral("free"));
    EXPECT_EQ(foreign.requests(), QStringList());
    EXPECT_EQ(foreign.connections(), 0);
}

// No window has a working worker of any kind, and no peer-to-peer or
// WebTransport connection sends anything: not from the page, and not from
// any fresh realm a script can reach before a script of the program's could
// (a frame made by an editing command, by markup, by document.write, by a
// javascript: address, the empty window window.open made). Each worker
// would post "alive" back and send the typed password to the foreign
// server; a service worker would also answer the window's next load. The
// foreign server, and a UDP socket standing for foreign STUN and QUIC
// servers, must hear nothing, while a request to the bank made after them
// all arrives.
TEST_F(ProtectedFamilyE2E, NoWindowHasAWorkingWorkerOrAConnectionOfItsOwn)
{
    UdpRecorder udp;
    const QString leak = foreignUrl(QStringLiteral("/from-worker?pw=secret"));
    const QByteArray workerScript = QStringLiteral("fetch('%1', {mode: 'no-cors'}).catch(function () {});"
                                                   "try { postMessage('alive'); } catch (e) {}"
                                                   "onconnect = function (e) { e.ports[0].postMessage('alive'); };"
                                                   "self.addEventListener('fetch', function (e) {"
                                                   "  e.respondWith(new Response('<title>foreign</title>', {headers: {'Content-Type': 'text/html'}})); });")
                                        .arg(leak)
                                        .toUtf8();
    bank.respond(QStringLiteral("/worker.js"), {200, workerScript, {{"Content-Type", "text/javascript"}}});
    const QString worker = bankUrl(QStringLiteral("/worker.js"));
    const QString blob = QStringLiteral("URL.createObjectURL(new Blob([%1], {type: 'text/javascript'}))")
                             .arg(QString::fromUtf8(QJsonDocument(QJsonArray{QString::fromUtf8(workerScript)}).toJson(QJsonDocument::Compact))
                                      .mid(1).chopped(1));
    // Each makes its thing in the realm `w`, and names it in the page's
    // mark when it lives.
    const QString alive = QStringLiteral("function () { document.body.dataset.alive = (document.body.dataset.alive || '') + '@@ '; }");
    const struct {
        const char *what;
        QString make;
    } things[] = {
        {"worker", QStringLiteral("new w.Worker('%1').onmessage = %2;").arg(worker, alive)},
        {"blob-worker", QStringLiteral("new w.Worker(%1).onmessage = %2;").arg(blob, alive)},
        {"shared-worker", QStringLiteral("new w.SharedWorker('%1').port.onmessage = %2;").arg(worker, alive)},
        {"blob-shared-worker", QStringLiteral("new w.SharedWorker(%1).port.onmessage = %2;").arg(blob, alive)},
        {"service-worker", QStringLiteral("w.navigator.serviceWorker.register('%1').then(%2);").arg(worker, alive)},
        {"peer-connection", QStringLiteral("var pc = new w.RTCPeerConnection({iceServers: [{urls: 'stun:127.0.0.1:%1'}]});"
                                           "pc.createDataChannel('d');"
                                           "pc.createOffer().then(function (o) { return pc.setLocalDescription(o); });"
                                           "pc.onicecandidate = function (e) { if (e.candidate) (%2)(); };")
                                .arg(udp.port())
                                .arg(alive)},
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        // The newer engine has no switch for it (see the README's "The web
        // engine").
        {"WebTransport", QStringLiteral("new w.WebTransport('https://127.0.0.1:%1/').ready.then(%2);").arg(udp.port()).arg(alive)},
#endif
    };
    // The realms, each as `w`.
    const struct {
        const char *what;
        QString reach;
    } realms[] = {
        {"the page", QStringLiteral("var w = window;")},
        {"a frame an editing command made",
         QStringLiteral("document.body.contentEditable = 'true'; document.body.focus();"
                        "document.execCommand('insertHTML', false, '<iframe></iframe>');"
                        "var w = window[window.length - 1];")},
        {"a frame markup made", QStringLiteral("document.body.insertAdjacentHTML('beforeend', '<iframe></iframe>');"
                                               "var w = window[window.length - 1];")},
        {"a frame innerHTML made", QStringLiteral("var d = document.createElement('div'); document.body.appendChild(d);"
                                                  "d.innerHTML = '<iframe></iframe>'; var w = window[window.length - 1];")},
        {"a frame document.write made", QStringLiteral("var f = document.createElement('iframe'); document.body.appendChild(f);"
                                                       "f.contentDocument.write('<iframe></iframe>'); f.contentDocument.close();"
                                                       "var w = f.contentWindow[0];")},
        {"a javascript: frame", QStringLiteral("var f = document.createElement('iframe'); f.src = 'javascript:\\'<p>x</p>\\'';"
                                               "document.body.appendChild(f); var w = f.contentWindow;")},
    };
    start({bankPattern()});
    platform::WebEngineHtmlControl *kid = openFromLogin(QStringLiteral("kid"), QStringLiteral("/kid.html"));
    ASSERT_NE(kid, nullptr);
    platform::WebEngineHtmlControl *free = openFreeWindow();
    ASSERT_NE(free, nullptr);
    const struct {
        const char *what;
        platform::WebEngineHtmlControl *window;
    } windows[] = {{"the login window", login()}, {"a window it opened", kid}, {"a window the customer opened", free}};
    // Each realm in a fresh bank page of each window; what came alive is
    // read before the page goes.
    // The newer engine reads a dedicated worker's script from a blob by
    // itself, where no gate is asked: that worker runs (where the page's
    // realm still has the constructor), and everything it asks for is
    // judged by its window's gate (the foreign server below hears nothing
    // of it).
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    const QString kMayLive = QStringLiteral("blob-worker ");
#else
    const QString kMayLive;
#endif
    bank.page(QStringLiteral("/realms.html"), htmlPage(QStringLiteral("realms"), QStringLiteral("realms")));
    for (const auto &window : windows) {
        SCOPED_TRACE(window.what);
        tabs()->setActiveSubWindow(childOf(window.window));
        for (const auto &realm : realms) {
            SCOPED_TRACE(realm.what);
            ASSERT_TRUE(show(window.window, QStringLiteral("/realms.html")));
            QString script = realm.reach;
            for (const auto &thing : things)
                script += QStringLiteral("try { %1 } catch (e) {}").arg(QString(thing.make).replace(QStringLiteral("@@"), QLatin1String(thing.what)));
            run(window.window, QStringLiteral("(function () { try { %1 } catch (e) {} })();").arg(script));
            const QString after = QStringLiteral("/after-%1-%2").arg(&window - windows).arg(&realm - realms);
            run(window.window, QStringLiteral("new Image().src = '%1';").arg(bankUrl(after)));
            ASSERT_TRUE(waitFor([&] { return bank.requestsFor(after) > 0; }));
            const QString alive =
                userinput::evaluateInTestWorld(window.window, QStringLiteral("document.body.dataset.alive || ''")).toString();
            EXPECT_TRUE(alive.isEmpty() || alive == kMayLive) << "came alive: " << alive.toStdString();
        }
    }
    // The empty window window.open makes, in answer to a click: where the
    // engine makes one (the older release does), a window of the family,
    // in the family's profile.
    bank.page(QStringLiteral("/opens.html"),
              htmlPage(QStringLiteral("opens"),
                       QStringLiteral("<button id=go onclick=\"var w = window.open(''); try { %1 } catch (e) {}\">o</button>")
                           .arg(QStringList{things[0].make, things[2].make, things[4].make}.join(u' ').toHtmlEscaped())));
    showInLogin(QStringLiteral("/opens.html"));
    const auto before = controls.size();
    click(login());

    // A request to the bank after them all, so that anything they started
    // has had its turn.
    run(login(), QStringLiteral("new Image().src = '%1';").arg(bankUrl(QStringLiteral("/after-all"))));
    ASSERT_TRUE(waitFor([&] { return bank.requestsFor(QStringLiteral("/after-all")) > 0; }));
    EXPECT_EQ(userinput::evaluateInTestWorld(login(), QStringLiteral("document.body.dataset.alive || ''")).toString(), QString());
    if (controls.size() > before) {
        EXPECT_TRUE(childOf(controls.last())->isMarkedProtected());
    }
    EXPECT_EQ(bank.requestsFor(QStringLiteral("/worker.js")), 0) << "no worker's script is even fetched";
    EXPECT_EQ(foreign.requests(), QStringList());
    EXPECT_EQ(foreign.connections(), 0);
    EXPECT_EQ(udp.datagrams(), 0);

    // No service worker answers a window's next load: the bank's own page
    // comes, from the bank.
    const int served = bank.requestsFor(QStringLiteral("/LOGIN.html"));
    showInLogin(QStringLiteral("/LOGIN.html"));
    EXPECT_EQ(bank.requestsFor(QStringLiteral("/LOGIN.html")), served + 1);
    EXPECT_EQ(login()->get_title(), QStringLiteral("Bank page"));
}
