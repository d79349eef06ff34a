/*
 * Passes the clipboard interface through to Qt's application clipboard, translating between the
 * two mode enumerations. Nothing is cached: queries ask Qt afresh, and its change signal is raised
 * again as changed. The QGuiApplication must exist first, since the constructor connects to its
 * clipboard.
 */
#include "platform/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

namespace {

QClipboard::Mode qtMode(Clipboard::Mode mode)
{
    return mode == Clipboard::Mode::Selection ? QClipboard::Selection : QClipboard::Clipboard;
}

} // namespace

SystemClipboard::SystemClipboard(QObject *parent) : Clipboard(parent)
{
    // Qt has a third mode, the find buffer of macOS, which this interface lacks; its changes are
    // dropped.
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            emit changed(Mode::Clipboard);
        else if (mode == QClipboard::Selection)
            emit changed(Mode::Selection);
    });
}

bool SystemClipboard::supports(Mode mode) const
{
    return mode == Mode::Clipboard || QGuiApplication::clipboard()->supportsSelection();
}

bool SystemClipboard::owns(Mode mode) const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return mode == Mode::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
}

QString SystemClipboard::text(Mode mode) const
{
    return QGuiApplication::clipboard()->text(qtMode(mode));
}

void SystemClipboard::clear(Mode mode)
{
    QGuiApplication::clipboard()->clear(qtMode(mode));
}

} // namespace platform
