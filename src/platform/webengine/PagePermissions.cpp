#include "platform/webengine/PagePermissions.h"

#include <QWebEnginePage>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif

namespace platform {

void PagePermissions::refuseAll(QWebEnginePage &page)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // The engine's permission object covers every kind it has, the ones
    // added after this program was written too.
    QObject::connect(&page, &QWebEnginePage::permissionRequested, &page,
                     [](QWebEnginePermission permission) { permission.deny(); });
#else
    QObject::connect(&page, &QWebEnginePage::featurePermissionRequested, &page,
                     [&page](const QUrl &origin, QWebEnginePage::Feature feature) {
                         page.setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
                     });
#endif
}

} // namespace platform
