#pragma once

#include "platform/htmlcontrol/ScriptDialog.h"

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
        // Every script dialog, and the question before a page is left.
        std::function<void(ScriptDialog &dialog)> dialog;
    };

    ControlledPage(QWebEngineProfile *profile, Hooks hooks, QObject *parent);

    // The words the engine hands to javaScriptConfirm when a page with a
    // beforeunload handler is left: it has no call of its own for that.
    static QString leavePageQuestion();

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
    bool ask(ScriptDialog &dialog);

    Hooks m_hooks;
};

} // namespace platform
