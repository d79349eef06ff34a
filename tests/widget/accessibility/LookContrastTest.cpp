/*
 * Checks colour contrast by calculation, without showing a window. It first pins down the measure
 * itself, then applies it to the palette LookApplier makes for each look and to the fixed colours
 * of ButtonLook.
 */
#include "frame/LookApplier.h"
#include "frame/VisualStyle.h"
#include "platform/dialogkit/Contrast.h"
#include "widgets/ButtonLook.h"

#include <gtest/gtest.h>

namespace {

using platform::Contrast;

TEST(ContrastRule, MeasuresAsTheGuidelinesDo)
{
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance, so white on black
    // gives 1.05 / 0.05 = 21 and equal colours give 1.
    EXPECT_NEAR(Contrast::ratio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(Contrast::ratio(Qt::white, Qt::white), 1.0, 0.001);
    EXPECT_NEAR(Contrast::ratio(QColor("#767676"), Qt::white), 4.54, 0.01);
    // Raising a colour to a minimum keeps one that already meets it.
    EXPECT_EQ(Contrast::atLeast(Qt::black, Qt::white), QColor(Qt::black));
    for (const char *background : {"#ffffff", "#bfdbff", "#3b3b3b", "#000000"}) {
        // No minimum is passed, so the default must reach 3.0. This orange has about 1.7 on white
        // and has to change, but about 12.6 on black, where it already meets it.
        const QColor raised = Contrast::atLeast(QColor("#ffbd4c"), QColor(background));
        EXPECT_GE(Contrast::ratio(raised, QColor(background)), 3.0) << background;
    }
}

// In every look, the focus frame (drawn in the highlight colour) and the text
// of disabled controls stand out from the backgrounds at 3:1 at least, and a
// disabled text is not the enabled one.
TEST(LookContrast, FocusAndDisabledStatesShowInEveryLook)
{
    VisualStyleTable table;
    // Both ends are included, so a look added inside the range is checked without touching this
    // test.
    for (int id = ids::cmd::LookFirst; id <= ids::cmd::LookLast; ++id) {
        const VisualStyle style = table.resolve(id);
        const QPalette palette = LookApplier::paletteFor(style);
        for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) {
            const QColor background = palette.color(QPalette::Active, role);
            EXPECT_GE(Contrast::ratio(palette.color(QPalette::Active, QPalette::Highlight), background), 3.0)
                << id << " focus on " << role;
        }
        const struct {
            QPalette::ColorRole text;
            QPalette::ColorRole background;
        } pairs[] = {{QPalette::ButtonText, QPalette::Button},
                     {QPalette::WindowText, QPalette::Window},
                     {QPalette::Text, QPalette::Base}};
        for (const auto &pair : pairs) {
            const QColor disabled = palette.color(QPalette::Disabled, pair.text);
            // The disabled text is measured against the background of the disabled group, which
            // may differ from the active one.
            EXPECT_GE(Contrast::ratio(disabled, palette.color(QPalette::Disabled, pair.background)), 3.0)
                << id << " disabled " << pair.text;
            EXPECT_NE(disabled, palette.color(QPalette::Active, pair.text)) << id << " disabled looks enabled";
        }
    }
}

TEST(LookContrast, FlatButtonStates)
{
    // The face is tried plain and shifted by 30, and the same two colours must stand out on both.
    for (const QColor face : {ButtonLook::kFaceColour, ButtonLook::shifted(ButtonLook::kFaceColour, 30)}) {
        EXPECT_GE(Contrast::ratio(ButtonLook::kFocusColour, face), 3.0);
        EXPECT_GE(Contrast::ratio(ButtonLook::kDisabledTextColour, face), 3.0);
    }
}

} // namespace
