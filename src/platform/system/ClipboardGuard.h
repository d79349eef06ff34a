#pragma once

#include "platform/system/Clipboard.h"

#include <QObject>

#include <array>
#include <functional>
#include <optional>

namespace platform {

// Makes the clipboard forget, when the program ends, what was copied from
// the program's pages (an account number, a one-time code), so that it does
// not outlive the session; X11 would otherwise hand it to the desktop's
// clipboard manager for every program to read.
//
// The guard watches every change of the clipboard and of the selection. A
// change counts as a page's copy when the program owns the content right
// after it and `copyFromPage` says so (the program passes whether a page has
// the focus: a page copies only while it has it, and so does its text
// selection). Any other change (another program's copy, the program's own
// text fields) forgets the earlier page's copy. At the end, each of the two
// is cleared only when it still holds a page's copy: owned by the program
// and with the same text as when copied. Text copied in other programs is
// never touched. A page's copy is marked secret as it is made, so that the
// desktop's clipboard history does not keep it either.
class ClipboardGuard : public QObject {
    Q_OBJECT
public:
    ClipboardGuard(Clipboard &clipboard, std::function<bool()> copyFromPage, QObject *parent = nullptr);

    // At the program's end, while the display connection is still open.
    void forgetPageCopies();

    // Whether the clipboard's (or the selection's) content is a page's copy.
    bool holdsPageCopy(Clipboard::Mode mode) const;

private:
    void onChanged(Clipboard::Mode mode);

    Clipboard &m_clipboard;
    std::function<bool()> m_copyFromPage;
    std::array<std::optional<QString>, 2> m_pageCopies;   // by mode
};

} // namespace platform
