#include "platform/webengine/ControlledPage.h"

namespace platform {

ControlledPage::ControlledPage(QWebEngineProfile *profile, Hooks hooks, QObject *parent)
    : QWebEnginePage(profile, parent), m_hooks(std::move(hooks))
{
}

bool ControlledPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    return m_hooks.navigation(url, type, isMainFrame);
}

QWebEnginePage *ControlledPage::createWindow(WebWindowType)
{
    // The owner learns of the request through newWindowRequested and opens
    // its own page window; the engine's contents for it are dropped.
    return nullptr;
}

void ControlledPage::javaScriptAlert(const QUrl &, const QString &msg)
{
    m_hooks.alert(msg);
}

bool ControlledPage::javaScriptConfirm(const QUrl &, const QString &msg)
{
    return m_hooks.confirm(msg);
}

bool ControlledPage::javaScriptPrompt(const QUrl &, const QString &msg, const QString &defaultValue,
                                      QString *result)
{
    return m_hooks.prompt(msg, defaultValue, result);
}

void ControlledPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                              const QString &)
{
    // Script errors and console output stay inside the page.
}

} // namespace platform
