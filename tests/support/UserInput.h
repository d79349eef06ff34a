#pragma once
// The user's mouse on a page of the real engine: a page's script cannot open
// windows by itself, so tests that open them click as the user would.

#include "platform/webengine/WebEngineHtmlControl.h"

#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <functional>
#include <optional>

namespace userinput {

constexpr int kTimeoutMs = 30000;

inline QVariant evaluateInTestWorld(platform::WebEngineHtmlControl *control, const QString &script)
{
    QVariant result;
    bool done = false;
    control->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, kTimeoutMs))
        return {};
    return result;
}

// The middle of the element with the id `id` in page coordinates, after
// `prelude` ran in the page (nothing when the element is missing).
inline std::optional<QPoint> elementCentre(platform::WebEngineHtmlControl *control, const QString &id,
                                           const QString &prelude = {})
{
    const QVariant centre = evaluateInTestWorld(
        control, QStringLiteral("(function () {%2"
                                "  var r = document.getElementById('%1').getBoundingClientRect();"
                                "  return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];"
                                "})()")
                     .arg(id, prelude));
    const QVariantList xy = centre.toList();
    if (xy.size() != 2)
        return std::nullopt;
    return QPoint(xy.at(0).toInt(), xy.at(1).toInt());
}

// Clicks the middle of the element with the id `id` with `button`, once the
// page is seen to take the pointer (the engine drops input while its surface
// is not ready), so that the page acts exactly once.
inline bool click(platform::WebEngineHtmlControl *control, const QString &id,
                  Qt::MouseButton button = Qt::LeftButton)
{
    const std::optional<QPoint> centre = elementCentre(
        control, id,
        QStringLiteral("  window.kvHovered = false;"
                       "  document.addEventListener('mousemove', function () { window.kvHovered = true; }, true);"));
    QWidget *surface = control->view()->focusProxy();
    if (!centre || !surface)
        return false;
    const QPoint at = *centre;
    for (int attempt = 0; attempt < 20; ++attempt) {
        QTest::mouseMove(surface, at + QPoint(attempt % 2, 0));
        const bool hovered = QTest::qWaitFor(
            [&] { return evaluateInTestWorld(control, QStringLiteral("window.kvHovered")).toBool(); }, 1500);
        if (hovered) {
            QTest::mouseClick(surface, button, {}, at);
            return true;
        }
    }
    return false;
}

// Moves the pointer onto the middle of the element with the id `id` until
// `reached` holds (the engine drops input while its surface is not ready).
inline bool hover(platform::WebEngineHtmlControl *control, const QString &id, const std::function<bool()> &reached)
{
    const std::optional<QPoint> centre = elementCentre(control, id);
    QWidget *surface = control->view()->focusProxy();
    if (!centre || !surface)
        return false;
    const QPoint at = *centre;
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Off the element and back, so that the engine sees the pointer arrive.
        QTest::mouseMove(surface, QPoint(1, 1));
        QTest::mouseMove(surface, at + QPoint(attempt % 2, 0));
        if (QTest::qWaitFor(reached, 1500))
            return true;
    }
    return false;
}

} // namespace userinput
