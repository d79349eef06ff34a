#pragma once

#include <QLocale>

class QCoreApplication;

namespace platform {

// The interface is Chinese on every desktop: Qt's own texts (standard
// buttons, the print dialog, the text fields' menus), dates and calendars,
// whatever the desktop's locale.
class UiLanguage {
public:
    static QLocale locale() { return QLocale(QLocale::Chinese, QLocale::China); }

    // Makes the Chinese locale the default and loads Qt's Chinese translation
    // into `app`. Returns false when the translation is not installed (the
    // texts of Qt's own then stay English). Run before any window is made.
    static bool install(QCoreApplication &app);

    // Where Qt's translation is looked for, and its file name there.
    static QString translationDirectory();
    static QString translationName() { return QStringLiteral("qt_zh_CN"); }
};

} // namespace platform
