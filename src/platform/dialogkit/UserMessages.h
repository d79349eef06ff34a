#pragma once

#include <QString>

#include <optional>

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

    // Asks where to save a file, in a save dialog that starts at
    // `suggestedPath` (its folder and name). Nothing when the user cancels.
    // Replacing an existing file is not asked here (see confirm).
    virtual std::optional<QString> askSavePath(QWidget *owner, const QString &caption,
                                               const QString &suggestedPath) = 0;
    // A yes/no question; true only for yes.
    virtual bool confirm(QWidget *owner, const QString &caption, const QString &text) = 0;
};

// The desktop's message box.
class DesktopUserMessages : public UserMessages {
public:
    void inform(QWidget *owner, const QString &caption, const QString &text) override;
    // The program's own (not the desktop's) file dialog, so that its texts are Chinese.
    std::optional<QString> askSavePath(QWidget *owner, const QString &caption,
                                       const QString &suggestedPath) override;
    bool confirm(QWidget *owner, const QString &caption, const QString &text) override;
};

} // namespace platform
