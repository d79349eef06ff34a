#pragma once

#include <QString>

class QWidget;

namespace platform {

// Tells the user something in a message box with an OK button and waits
// until it is dismissed. Windows take this interface instead of showing
// boxes themselves, so that tests can record what the user would have read.
class UserMessages {
public:
    virtual ~UserMessages();

    // `owner` may be null (no owning window); `caption` is the box's title.
    virtual void inform(QWidget *owner, const QString &caption, const QString &text) = 0;
};

// The desktop's message box.
class DesktopUserMessages : public UserMessages {
public:
    void inform(QWidget *owner, const QString &caption, const QString &text) override;
};

} // namespace platform
