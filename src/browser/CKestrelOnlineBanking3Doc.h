#pragma once

#include <QObject>
#include <QString>

struct AppData;

// The document of one page window. It holds no page data; its title is the
// page's short name (or, for pages opened on a page's request, the HTML
// title) and decides whether its window may close.
class CKestrelOnlineBanking3Doc : public QObject {
    Q_OBJECT
public:
    // `permanentPage`: the short name of the page that stays open all run.
    CKestrelOnlineBanking3Doc(AppData &app, QString permanentPage, QObject *parent = nullptr);

    QString title() const { return m_title; }
    // The first title a document gets is the short name its page was opened
    // with; pages opened on a page's request retitle themselves later.
    void SetTitle(const QString &title);
    QString shortName() const { return m_shortName; }

    // Asked when the user closes the page window. The login page stays open
    // for the whole run; every other fixed page leaves the open-page list so
    // that it can be opened again. Returns whether the document closed.
    bool OnCloseDocument();

signals:
    void titleChanged(const QString &title);

private:
    AppData &m_app;
    QString m_permanentPage;
    QString m_shortName;
    QString m_title;
};
