#pragma once

#include <QObject>
#include <QString>

namespace platform {

// The desktop's clipboard and, on X11, its selection (what is selected is
// pasted with the middle button): what the program reads of them and the
// two things it does to them, marking its own content secret and clearing.
// `changed` is raised whenever either changes hands or content, whoever
// changed it.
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
    // Offers the program's content again with the mark that clipboard
    // history managers honour for passwords, so that they do not keep it.
    // Nothing happens when the program does not own it or it is marked.
    virtual void markSecret(Mode mode) = 0;
    virtual bool isMarkedSecret(Mode mode) const = 0;

signals:
    void changed(platform::Clipboard::Mode mode);
};

} // namespace platform
