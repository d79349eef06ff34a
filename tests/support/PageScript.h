#pragma once
// A script run in a page of the real engine, in the page's own world (where
// its globals and the engine's features are), waited for with its answer.

#include "platform/webengine/WebEngineHtmlControl.h"

#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

namespace pagescript {

constexpr int kTimeoutMs = 60000;

// The script's value (an invalid one for undefined, or when the page
// never answered: callers wait on what the script leaves behind).
inline QVariant evaluateInPage(platform::WebEngineHtmlControl &control, const QString &script)
{
    QVariant result;
    bool done = false;
    control.page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, kTimeoutMs))
        return {};
    return result;
}

} // namespace pagescript
