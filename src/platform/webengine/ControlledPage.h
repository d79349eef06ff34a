#pragma once

#include <QWebEnginePage>

#include <functional>

namespace platform {

// The engine's page with every decision it would take on its own handed to
// its owner: whether a navigation may go ahead, what a page script's dialogs
// answer, and new windows (never made here).
class ControlledPage : public QWebEnginePage {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool(const QUrl &url, NavigationType type, bool isMainFrame)> navigation;
        std::function<void(const QString &text)> alert;
        std::function<bool(const QString &text)> confirm;
        std::function<bool(const QString &text, const QString &defaultValue, QString *value)> prompt;
    };

    ControlledPage(QWebEngineProfile *profile, Hooks hooks, QObject *parent);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                          const QString &defaultValue, QString *result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;

private:
    Hooks m_hooks;
};

} // namespace platform
