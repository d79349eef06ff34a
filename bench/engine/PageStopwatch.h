#pragma once
// Loads a page in an engine page and times it from the load's call, then
// reads what the page itself recorded. Every wait is on the engine's
// signals, ended with a message after a minute.

#include <QString>
#include <QUrl>
#include <QVariant>

class QWebEnginePage;

class PageStopwatch {
public:
    explicit PageStopwatch(QWebEnginePage &page);

    // Milliseconds from the load's call to the engine's load finished and,
    // given `doneTitle`, to the page's title becoming it (whichever is
    // later). A failed load ends the program.
    double load(const QUrl &url, const QString &doneTitle = QString());

    // The value of `script` in the page's own world.
    QVariant evaluate(const QString &script);

private:
    QWebEnginePage &m_page;
};
