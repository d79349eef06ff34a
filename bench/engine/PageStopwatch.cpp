#include "PageStopwatch.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>

namespace {

constexpr int kTimeoutMs = 60000;

// Runs `loop` until it is quit, or ends the program after the timeout.
void waitIn(QEventLoop &loop, const char *what, const QUrl &url)
{
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    timeout.start(kTimeoutMs);
    if (loop.exec() != 0)
        qFatal("%s: %s timed out", qPrintable(url.toString()), what);
}

} // namespace

PageStopwatch::PageStopwatch(QWebEnginePage &page)
    : m_page(page)
{
}

double PageStopwatch::load(const QUrl &url, const QString &doneTitle)
{
    QEventLoop loop;
    bool finished = false;
    bool titled = doneTitle.isEmpty();
    QElapsedTimer clock;
    const auto check = [&] {
        if (finished && titled)
            loop.quit();
    };
    const QMetaObject::Connection loaded =
        QObject::connect(&m_page, &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
            if (!ok)
                qFatal("%s did not load", qPrintable(url.toString()));
            finished = true;
            check();
        });
    const QMetaObject::Connection title =
        QObject::connect(&m_page, &QWebEnginePage::titleChanged, &loop, [&](const QString &now) {
            titled = titled || now == doneTitle;
            check();
        });
    clock.start();
    m_page.load(url);
    waitIn(loop, "the load", url);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    QObject::disconnect(loaded);
    QObject::disconnect(title);
    return ms;
}

QVariant PageStopwatch::evaluate(const QString &script)
{
    QEventLoop loop;
    QVariant result;
    m_page.runJavaScript(script, [&](const QVariant &value) {
        result = value;
        loop.quit();
    });
    waitIn(loop, "a script", m_page.url());
    return result;
}
