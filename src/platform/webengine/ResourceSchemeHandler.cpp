#include "platform/webengine/ResourceSchemeHandler.h"

#include "platform/htmlcontrol/ResourceAddress.h"
#include "resources/ResourceTable.h"

#include <QBuffer>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace platform {

ResourceSchemeHandler::ResourceSchemeHandler(const ResourceTable &resources, QObject *parent)
    : QWebEngineUrlSchemeHandler(parent), m_resources(resources)
{
}

void ResourceSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    if (job->requestMethod() != QByteArrayLiteral("GET")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const int id = resourceIdOf(job->requestUrl());
    const QByteArray data = id < 0 ? QByteArray() : m_resources.html(id);
    if (data.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The type follows the file the resource was made from (the refusal page
    // is XHTML, its picture an image).
    QByteArray type = QMimeDatabase()
                          .mimeTypeForFile(QFileInfo(m_resources.htmlPath(id)),
                                           QMimeDatabase::MatchExtension)
                          .name()
                          .toUtf8();
    if (type == "application/xhtml+xml" || type.isEmpty() || type == "application/octet-stream")
        type = "text/html";
    auto *body = new QBuffer(job);
    body->setData(data);
    body->open(QIODevice::ReadOnly);
    job->reply(type, body);
}

void ResourceSchemeHandler::registerScheme()
{
    if (QWebEngineUrlScheme::schemeByName(resourceScheme).name() == resourceScheme)
        return;
    QWebEngineUrlScheme scheme(resourceScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void ResourceSchemeHandler::installOn(QWebEngineProfile *profile)
{
    if (profile->urlSchemeHandler(resourceScheme))
        return;
    profile->installUrlSchemeHandler(resourceScheme,
                                     new ResourceSchemeHandler(ResourceTable::builtIn(), profile));
}

} // namespace platform
