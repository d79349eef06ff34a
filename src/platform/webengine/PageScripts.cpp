#include "platform/webengine/PageScripts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform::pagescripts {

QString stringLiteral(const QString &text)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

QString follow(const QString &address)
{
    return QStringLiteral("location.href = %1;").arg(stringLiteral(address));
}

QString refetch(const QString &address, const QString &token)
{
    return QStringLiteral(
               "(function (address, token) {"
               "  window.kvRefetch = {token: token, state: 'pending'};"
               "  fetch(address, {credentials: 'same-origin', redirect: 'error', cache: 'force-cache'})"
               "    .then(function (r) { if (!r.ok) throw new Error(r.status); return r.arrayBuffer(); })"
               "    .then(function (buffer) {"
               "      var bytes = new Uint8Array(buffer), text = '';"
               "      for (var i = 0; i < bytes.length; i += 0x8000)"
               "        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));"
               "      window.kvRefetch = {token: token, state: 'done', bytes: btoa(text)};"
               "    })"
               "    .catch(function () { window.kvRefetch = {token: token, state: 'failed'}; });"
               "})(%1, %2);")
        .arg(stringLiteral(address), stringLiteral(token));
}

QString refetchResult(const QString &token)
{
    return QStringLiteral("window.kvRefetch && window.kvRefetch.token === %1 ? window.kvRefetch : null")
        .arg(stringLiteral(token));
}

QString fill(const QHash<QString, QString> &texts)
{
    QJsonObject object;
    for (auto it = texts.begin(); it != texts.end(); ++it)
        object.insert(it.key(), it.value());
    return QStringLiteral("(function (texts) {"
                          "  for (var id in texts) {"
                          "    var e = document.getElementById(id);"
                          "    if (!e) continue;"
                          "    e.textContent = texts[id];"
                          "    for (; e; e = e.parentElement) e.removeAttribute('hidden');"
                          "  }"
                          "  return document.title;"
                          "})(%1)")
        .arg(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

} // namespace platform::pagescripts
