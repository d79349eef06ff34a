#pragma once

#include <QObject>
#include <QString>

namespace platform {

// The desktop's clipboard and, on X11, its selection (what is selected is
// pasted with the middle button): what the program reads of them and the
// one thing it does to them, clearing. `changed` is raised whenever either
// changes hands or content, whoever changed it.
class Clipboard : public QObject {
    Q_OBJECT
public:
    enum class Mode { Clipboard, Selection };

    using QObject::QObject;
    ~Clipboard() override;

    virtual bool supports(Mode mode) const = 0;
    // Whether this program put the content there (and nobody has since).
    virtual bool owns(Mode mode) const = 0;
    virtual QString text(Mode mode) const = 0;
    virtual void clear(Mode mode) = 0;

signals:
    void changed(platform::Clipboard::Mode mode);
};

} // namespace platform
