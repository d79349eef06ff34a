/*
 * Checks that pictures gain pixels with the screen's density while keeping their logical size,
 * first on the image functions and then on a real navigation button. A last test checks the size a
 * main window has before anything resizes it.
 */
#include "FrameFixture.h"

#include "navigation/COutlookBar.h"
#include "navigation/OutlookPageStack.h"
#include "platform/dialogkit/ResourceImages.h"
#include "platform/dialogkit/ScreenFit.h"
#include "resources/ResourceIds.h"

#include <QToolButton>

namespace {

// Pictures are drawn for the screen's density from their vector source, not
// blown up from their plain size.
TEST(SharpPictures, DrawnWithTheDevicePixels)
{
    const ResourceTable &resources = ResourceTable::builtIn();
    for (const int id : {ids::bitmap::Pass, ids::bitmap::HealthBackground, ids::bitmap::Splash}) {
        const QImage plain = resources.bitmap(id);
        ASSERT_FALSE(plain.isNull()) << id;
        const QImage dense = platform::sharpBitmap(resources, id, 2.0);
        // At density 2.0 the pixels double each way, while the device-independent size, pixels
        // divided by density, stays the plain one.
        EXPECT_EQ(dense.size(), plain.size() * 2) << id;
        EXPECT_EQ(dense.deviceIndependentSize().toSize(), plain.size()) << id;
    }
    const QImage fitted = platform::sharpBitmap(resources, ids::bitmap::HealthBackground, 1.5, QSize(400, 300));
    // The requested size is logical: 400 x 300 times 1.5 gives 600 x 450 pixels.
    EXPECT_EQ(fitted.size(), QSize(600, 450));
}

using NavigationImages = FrameFixture;

TEST_F(NavigationImages, PageImagesHaveDoubleDensityPixmaps)
{
    QToolButton *button = frame->navigationPane()->pageContainer()->pageButton(0);
    ASSERT_NE(button, nullptr);
    const QSize logical = button->iconSize();
    const QPixmap dense = button->icon().pixmap(logical, 2.0);
    EXPECT_EQ(dense.size(), logical * 2);
    EXPECT_EQ(dense.devicePixelRatio(), 2.0);
}

TEST_F(NavigationImages, MainWindowOpensWithinTheScreen)
{
    // A second frame is needed because SetUp has already resized the fixture's own to 1366 x 740.
    CMainFrame fresh(app, spy, frameServices());
    const QSize screen = platform::ScreenFit::availableArea(&fresh).size();
    EXPECT_LE(fresh.width(), screen.width());
    EXPECT_LE(fresh.height(), screen.height());
    EXPECT_LE(fresh.width(), 1200);
    EXPECT_LE(fresh.height(), 800);
}

} // namespace
