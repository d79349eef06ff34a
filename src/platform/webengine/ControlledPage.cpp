#include "platform/webengine/ControlledPage.h"

#include <QCoreApplication>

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

QString ControlledPage::leavePageQuestion()
{
    return QCoreApplication::translate(
        "QWebEnginePage", "Are you sure you want to leave this page? Changes that you made may not be saved.");
}

bool ControlledPage::ask(ScriptDialog &dialog)
{
    if (m_hooks.dialog)
        m_hooks.dialog(dialog);
    return dialog.accepted;
}

void ControlledPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    ScriptDialog dialog;
    dialog.origin = securityOrigin;
    dialog.text = msg;
    ask(dialog);
}

// A page's own confirm and the leave question arrive here alike; the leave
// question comes with the engine's fixed words, never the page's.
bool ControlledPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    const bool leaving = msg == leavePageQuestion();
    ScriptDialog dialog;
    dialog.kind = leaving ? ScriptDialog::Kind::LeavePage : ScriptDialog::Kind::Confirm;
    dialog.origin = securityOrigin;
    dialog.text = leaving ? QString() : msg;
    return ask(dialog);
}

bool ControlledPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                                      QString *result)
{
    ScriptDialog dialog;
    dialog.kind = ScriptDialog::Kind::Prompt;
    dialog.origin = securityOrigin;
    dialog.text = msg;
    dialog.defaultValue = defaultValue;
    if (!ask(dialog))
        return false;
    if (result)
        *result = dialog.value;
    return true;
}

void ControlledPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                              const QString &)
{
    // Script errors and console output stay inside the page.
}

} // namespace platform
