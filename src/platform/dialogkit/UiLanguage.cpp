#include "platform/dialogkit/UiLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

QString UiLanguage::translationDirectory()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool UiLanguage::install(QCoreApplication &app)
{
    QLocale::setDefault(locale());
    // One translator per process: a second install (tests build several
    // windows in one run) finds it in place.
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    auto *candidate = new QTranslator(&app);
    // "qt_zh_CN" loads the module catalogues it names (qtbase among them).
    if (!candidate->load(translationName(), translationDirectory())) {
        delete candidate;
        return false;
    }
    app.installTranslator(candidate);
    translator = candidate;
    return true;
}

} // namespace platform
