// What the clipboard and the selection forget at the program's end: a page's
// copy only, and only while it is still there.
#include "platform/system/ClipboardGuard.h"
#include "platform/testing/FakeClipboard.h"

#include <QSignalBlocker>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Mode = platform::Clipboard::Mode;

// One scenario: what happens to the clipboard while the guard watches, and whether the guard has
// to clear it at the end.
struct Step {
    const char *what;
    // Plays the desktop: `fromPage` is whether a page has the focus.
    std::function<void(platform::FakeClipboard &, bool &fromPage)> play;
    bool cleared;   // whether the end clears the clipboard
};

// The flag is true just while the content is set, as if the focus left the page right after the
// copy. A guard that asked about the focus only at the end would miss the copy. The last argument
// of setContent tells whether the content is this program's own.
void pageCopies(platform::FakeClipboard &clipboard, bool &fromPage, const QString &text = QStringLiteral("6222 0201"))
{
    fromPage = true;
    clipboard.setContent(Mode::Clipboard, text, true);
    fromPage = false;
}

TEST(ClipboardGuard, ClearsAtTheEndOnlyWhatAPageCopiedAndIsStillThere)
{
    // Two things must hold together for a clear: the content is the program's own and a page had
    // the focus when it was set. The rows "note" and "z" each lack one of them, and the rows with
    // a later foreign or text field copy show that the latest change decides.
    const Step steps[] = {
        {"a page's copy", [](auto &c, bool &p) { pageCopies(c, p); }, true},
        {"a page's copy, copied again from a page",
         [](auto &c, bool &p) { pageCopies(c, p); pageCopies(c, p, QStringLiteral("123456")); }, true},
        {"copied in another program", [](auto &c, bool &) { c.setContent(Mode::Clipboard, QStringLiteral("x"), false); }, false},
        {"a page's copy, then another program's",
         [](auto &c, bool &p) { pageCopies(c, p); c.setContent(Mode::Clipboard, QStringLiteral("y"), false); }, false},
        {"a page's copy, then the program's own text field's",
         [](auto &c, bool &p) { pageCopies(c, p); c.setContent(Mode::Clipboard, QStringLiteral("note"), true); }, false},
        {"the program's text field while no page has the focus",
         [](auto &c, bool &) { c.setContent(Mode::Clipboard, QStringLiteral("note"), true); }, false},
        {"another program's copy made while a page had the focus",
         [](auto &c, bool &p) { p = true; c.setContent(Mode::Clipboard, QStringLiteral("z"), false); }, false},
        {"nothing copied", [](auto &, bool &) {}, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        // A new clipboard and guard for each scenario, so no counts or remembered copies carry
        // over. The guard is made before the step is played, since it has to notice the changes as
        // they happen.
        platform::FakeClipboard clipboard;
        bool fromPage = false;
        platform::ClipboardGuard guard(clipboard, [&] { return fromPage; });
        step.play(clipboard, fromPage);
        // Looked at before forgetPageCopies(), while a page's copy is still on the clipboard.
        EXPECT_EQ(clipboard.isMarkedSecret(Mode::Clipboard), step.cleared)
            << "a page's copy, and only that, is offered as a secret";
        // Kept so that the rows without a clear can show that the text is left as it was, not just
        // that no clear was counted.
        const QString held = clipboard.text(Mode::Clipboard);
        guard.forgetPageCopies();
        // Index 0 counts clears of the clipboard, index 1 those of the selection. Two page copies
        // in a row still lead to a single clear.
        EXPECT_EQ(clipboard.clears[0], step.cleared ? 1 : 0);
        EXPECT_EQ(clipboard.text(Mode::Clipboard), step.cleared ? QString() : held);
        EXPECT_EQ(clipboard.clears[1], 0) << "the selection held nothing of a page";
    }
}

// A missed change notice must not make the guard clear something else.
TEST(ClipboardGuard, NeverClearsTextThatIsNotThePagesCopy)
{
    platform::FakeClipboard clipboard;
    bool fromPage = false;
    platform::ClipboardGuard guard(clipboard, [&] { return fromPage; });
    pageCopies(clipboard, fromPage);
    EXPECT_TRUE(guard.holdsPageCopy(Mode::Clipboard));
    {
        // Blocks the clipboard's signals, so the guard gets no notice of the new text. The content
        // is marked as the program's own, which leaves the differing text as the sign that the
        // page's copy is gone.
        const QSignalBlocker unnoticed(clipboard);
        clipboard.setContent(Mode::Clipboard, QStringLiteral("changed unnoticed"), true);
    }
    // The guard's last notice was the page's copy, so this holds only if it compares with what the
    // clipboard has now.
    EXPECT_FALSE(guard.holdsPageCopy(Mode::Clipboard));
    guard.forgetPageCopies();
    EXPECT_EQ(clipboard.clears[0], 0);
}

TEST(ClipboardGuard, TheSelectionIsGuardedOnItsOwnWhereThereIsOne)
{
    // The page's selection is made in both rounds; where the clipboard reports no selection
    // support, no clear of it may be attempted.
    for (const bool supported : {true, false}) {
        SCOPED_TRACE(supported ? "with a selection" : "without one");
        platform::FakeClipboard clipboard;
        clipboard.selectionSupported = supported;
        bool fromPage = false;
        platform::ClipboardGuard guard(clipboard, [&] { return fromPage; });
        fromPage = true;
        clipboard.setContent(Mode::Selection, QStringLiteral("selected on a page"), true);
        fromPage = false;
        // A foreign copy to the clipboard comes after the page's selection. It must not make the
        // guard forget the selection, so the two are tracked apart.
        clipboard.setContent(Mode::Clipboard, QStringLiteral("another program's"), false);
        guard.forgetPageCopies();
        EXPECT_EQ(clipboard.clears[1], supported ? 1 : 0);
        EXPECT_EQ(clipboard.clears[0], 0);
        EXPECT_EQ(clipboard.text(Mode::Clipboard), QStringLiteral("another program's"));
    }
}

} // namespace
