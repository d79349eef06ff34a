// When the print dialog may open: the customer's command, or a page's
// print() in answer to the customer in the window in front; one at a time.
#include "browser/PrintRequests.h"

#include <gtest/gtest.h>

namespace {

using Origin = PrintRequests::Origin;

TEST(PrintRequests, TheCommandAlwaysAndAPageOnlyForTheCustomerInFront)
{
    const struct {
        Origin origin;
        bool followsUserAction;
        bool inFront;
        bool admitted;
    } cases[] = {
        {Origin::Command, false, false, true},
        {Origin::Command, false, true, true},
        {Origin::Page, true, true, true},
        {Origin::Page, false, true, false},   // by itself (a loop, a timer)
        {Origin::Page, true, false, false},   // a window behind
        {Origin::Page, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.origin == Origin::Command ? "command" : "page")
                                        << " acted " << c.followsUserAction << " in front " << c.inFront);
        PrintRequests prints;
        const PrintRequests::Request request{c.origin, c.followsUserAction, c.inFront};
        EXPECT_EQ(prints.admits(request), c.admitted);
        int shown = 0;
        EXPECT_EQ(prints.ask(request, [&] { ++shown; }), c.admitted);
        EXPECT_EQ(shown, c.admitted ? 1 : 0);
    }
}

TEST(PrintRequests, WhileTheDialogIsOpenNothingElseOpensOne)
{
    PrintRequests prints;
    const PrintRequests::Request command{Origin::Command, false, true};
    const PrintRequests::Request page{Origin::Page, true, true};
    int shown = 0;
    EXPECT_TRUE(prints.ask(page, [&] {
        ++shown;
        EXPECT_TRUE(prints.dialogOpen());
        EXPECT_FALSE(prints.ask(page, [&] { ++shown; }));
        EXPECT_FALSE(prints.ask(command, [&] { ++shown; }));
    }));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(prints.dialogOpen());
    EXPECT_TRUE(prints.ask(command, [&] { ++shown; })) << "answered, the next may open";
    EXPECT_EQ(shown, 2);
}

} // namespace
