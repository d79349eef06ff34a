#pragma once

#include <QHash>
#include <QString>

namespace platform::pagescripts {

// The scripts the HTML control runs in the page's world of the program's
// own, made from the program's data: every text goes in as a string literal.

// `text` as a script's string literal, quotes and escapes included.
QString stringLiteral(const QString &text);

// Sends the top document to `address`, as a link followed by the page would.
QString follow(const QString &address);

// Asks again for `address` (never following a redirect) and keeps its bytes,
// base64-encoded, under `token`: {state: "done", bytes: ...} or
// {state: "failed"}; refetchResult(token) reads it back, or null while it
// is on its way.
QString refetch(const QString &address, const QString &token);
QString refetchResult(const QString &token);

// Fills the elements named by `texts` with their texts as plain text, shows
// them and their hidden ancestors, and answers the document's title.
QString fill(const QHash<QString, QString> &texts);

} // namespace platform::pagescripts
