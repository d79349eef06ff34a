#pragma once

#include "platform/system/Clipboard.h"

#include <array>

namespace platform {

// Clipboard double: a test plays the desktop, setting what each mode holds
// and who owns it (setContent raises `changed`, as the desktop would).
class FakeClipboard : public Clipboard {
    Q_OBJECT
public:
    struct Content {
        QString text;
        bool ownedByProgram = false;
        bool secret = false;
    };

    bool supports(Mode mode) const override { return mode == Mode::Clipboard || selectionSupported; }
    bool owns(Mode mode) const override { return content(mode).ownedByProgram; }
    QString text(Mode mode) const override { return content(mode).text; }
    void clear(Mode mode) override
    {
        slot(mode) = {};
        ++clears[index(mode)];
    }

    void markSecret(Mode mode) override
    {
        if (!owns(mode) || isMarkedSecret(mode))
            return;
        // The desktop sees a new offer, as with the real clipboard.
        slot(mode).secret = true;
        emit changed(mode);
    }
    bool isMarkedSecret(Mode mode) const override { return content(mode).secret; }

    void setContent(Mode mode, const QString &text, bool ownedByProgram)
    {
        slot(mode) = {text, ownedByProgram, false};
        emit changed(mode);
    }

    bool selectionSupported = true;
    std::array<int, 2> clears{};   // by mode: Clipboard, Selection

    static size_t index(Mode mode) { return mode == Mode::Selection ? 1 : 0; }

private:
    const Content &content(Mode mode) const { return m_contents[index(mode)]; }
    Content &slot(Mode mode) { return m_contents[index(mode)]; }
    std::array<Content, 2> m_contents;
};

} // namespace platform
