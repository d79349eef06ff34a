#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "widgets/StartLoad.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8
        && std::abs(a.blue() - b.blue()) < 8;
}

} // namespace

TEST(SplashTest, PictureStretchesOverTheWholeClientArea)
{
    const ResourceTable &resources = ResourceTable::builtIn();
    const QImage picture = resources.bitmap(ids::bitmap::Splash);
    ASSERT_EQ(picture.size(), QSize(454, 340));
    StartLoad splash(resources);
    for (const QSize size : {QSize(454, 340), QSize(200, 100), QSize(800, 300)}) {
        splash.setFixedSize(size);
        const QImage shown = splash.grab().toImage();
        ASSERT_EQ(shown.size(), size);
        // Proportional points of the picture land on proportional points of
        // the window, in both directions.
        for (const QPointF f : {QPointF(0.02, 0.02), QPointF(0.98, 0.05), QPointF(0.5, 0.96), QPointF(0.1, 0.7)}) {
            const QColor want = picture.pixelColor(int(f.x() * 454), int(f.y() * 340));
            const QColor got = shown.pixelColor(int(f.x() * size.width()), int(f.y() * size.height()));
            EXPECT_TRUE(near(want, got)) << size.width() << "x" << size.height() << " at " << f.x() << "," << f.y();
        }
    }
}

TEST(SplashTest, TextLineAtTheLowerLeftShowsEachStep)
{
    StartLoad splash(ResourceTable::builtIn());
    auto *line = splash.control<QLabel>(ids::ctl::splash::Text);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().isEmpty());
    EXPECT_LT(line->x(), splash.width() / 4);
    EXPECT_GT(line->y(), splash.height() * 3 / 4);

    splash.create();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    splash.showText(QStringLiteral("检测IE......"));
    EXPECT_EQ(line->text(), QStringLiteral("检测IE......"));
    splash.destroy();
    EXPECT_FALSE(splash.isVisible());
    splash.create();   // the next opening shows it again
    EXPECT_TRUE(splash.isVisible());
}
