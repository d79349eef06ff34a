#include "platform/system/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

namespace {

QClipboard::Mode qtMode(Clipboard::Mode mode)
{
    return mode == Clipboard::Mode::Selection ? QClipboard::Selection : QClipboard::Clipboard;
}

} // namespace

SystemClipboard::SystemClipboard(QObject *parent) : Clipboard(parent)
{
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

namespace platform {

bool SystemClipboard::isMarkedSecret(Mode mode) const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(qtMode(mode));
    return data && data->data(QString::fromLatin1(kSecretHintFormat)) == "secret";
}

// The content is copied whole (text, markup, whatever the page put there)
// and handed over again with the mark. This runs inside the change notice of
// the page's copy, before the event loop answers any other program's request
// for the content, so no manager sees it without the mark.
void SystemClipboard::markSecret(Mode mode)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!owns(mode) || isMarkedSecret(mode))
        return;
    const QMimeData *current = clipboard->mimeData(qtMode(mode));
    if (!current)
        return;
    auto *marked = new QMimeData;
    const QStringList formats = current->formats();
    for (const QString &format : formats)
        marked->setData(format, current->data(format));
    marked->setData(QString::fromLatin1(kSecretHintFormat), QByteArrayLiteral("secret"));
    clipboard->setMimeData(marked, qtMode(mode));
}

} // namespace platform
