#include "platform/system/ClipboardGuard.h"

namespace platform {

namespace {

size_t slot(Clipboard::Mode mode)
{
    return mode == Clipboard::Mode::Selection ? 1 : 0;
}

constexpr Clipboard::Mode kModes[] = {Clipboard::Mode::Clipboard, Clipboard::Mode::Selection};

} // namespace

ClipboardGuard::ClipboardGuard(Clipboard &clipboard, std::function<bool()> copyFromPage, QObject *parent)
    : QObject(parent), m_clipboard(clipboard), m_copyFromPage(std::move(copyFromPage))
{
    connect(&m_clipboard, &Clipboard::changed, this, &ClipboardGuard::onChanged);
}

void ClipboardGuard::onChanged(Clipboard::Mode mode)
{
    auto &copy = m_pageCopies[slot(mode)];
    if (m_clipboard.owns(mode) && m_copyFromPage && m_copyFromPage()) {
        // Marking offers the content again, which comes back here once more,
        // already marked.
        m_clipboard.markSecret(mode);
        copy = m_clipboard.text(mode);
    } else {
        copy.reset();
    }
}

bool ClipboardGuard::holdsPageCopy(Clipboard::Mode mode) const
{
    const auto &copy = m_pageCopies[slot(mode)];
    return copy && m_clipboard.supports(mode) && m_clipboard.owns(mode) && m_clipboard.text(mode) == *copy;
}

void ClipboardGuard::forgetPageCopies()
{
    for (const Clipboard::Mode mode : kModes) {
        if (holdsPageCopy(mode))
            m_clipboard.clear(mode);
        m_pageCopies[slot(mode)].reset();
    }
}

} // namespace platform
