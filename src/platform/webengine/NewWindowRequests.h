#pragma once

#include <QObject>
#include <QString>

class QWebEngineNewWindowRequest;
class QWebEnginePage;

namespace platform {

// The new windows a page asks for. Script-opened windows are off; this
// takes whatever the engine still lets through, and only a request that
// answers the user's action: any other is dropped, and the page's
// window.open gets a closed window. A request is held while windowToOpen is
// raised, so that the control that opens the window takes it over there
// (takeFor: the engine's own new contents, a posted form's method and body
// included) and no window of the engine's own ever appears. A request
// nobody takes over is dropped the same way.
class NewWindowRequests : public QObject {
    Q_OBJECT
public:
    NewWindowRequests(QWebEnginePage &page, QObject *parent);

    // The request held now, if it is for `address`; either way none is held
    // after this.
    QWebEngineNewWindowRequest *takeFor(const QString &address);
    // No more requests are taken: the page is closing.
    void stop();

signals:
    // First whether a new window may open at all, then where it goes
    // ("about:blank" for a window without an address).
    void windowRequested(bool &cancel);
    void windowToOpen(const QString &address);

private:
    void take(QWebEngineNewWindowRequest &request);

    QWebEnginePage &m_page;
    QWebEngineNewWindowRequest *m_held = nullptr;   // while windowToOpen is raised
};

} // namespace platform
