#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "unit/resources/QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

const int kDialogs[] = {ids::dlg::About, ids::dlg::Notes, ids::dlg::CustomZoom,
                        ids::dlg::Splash, ids::dlg::HealthCheck};

TEST(BuiltInDialogs, ControlsLieInsideTheirDialogWithUniqueIds)
{
    const ResourceTable &table = ResourceTable::builtIn();
    for (int id : kDialogs) {
        SCOPED_TRACE(id);
        const DialogTemplate *dialog = table.dialog(id);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->id, id);
        EXPECT_EQ(dialog->fontFamily, QLatin1String("MS Shell Dlg"));
        EXPECT_EQ(dialog->pointSize, 8);
        const QRect client(0, 0, dialog->rect.width(), dialog->rect.height());
        QSet<int> seen;
        for (const auto &control : dialog->controls) {
            SCOPED_TRACE(control.id);
            EXPECT_FALSE(control.kind.isEmpty());
            EXPECT_TRUE(client.contains(control.rect));
            if (control.id == ids::ctl::Unaddressed)
                continue;
            EXPECT_FALSE(seen.contains(control.id)) << "duplicate id";
            seen.insert(control.id);
        }
    }
}

TEST(BuiltInDialogs, PicturesNameExistingImages)
{
    const ResourceTable &table = ResourceTable::builtIn();
    for (int id : kDialogs) {
        for (const auto &control : table.dialog(id)->controls) {
            SCOPED_TRACE(control.id);
            const QString ref = control.text;
            const int image = ref.section(QLatin1Char(':'), 1).toInt();
            if (control.kind == QLatin1String("icon")) {
                EXPECT_TRUE(ref.startsWith(QLatin1String("icon:")));
                EXPECT_FALSE(table.iconPath(image).isEmpty());
            } else if (control.kind == QLatin1String("picture")) {
                EXPECT_TRUE(ref.startsWith(QLatin1String("bitmap:")));
                EXPECT_FALSE(table.bitmap(image).isNull());
            }
        }
    }
}

struct ControlCase {
    int id;
    const char *kind;
    QRect rect;
    const char *text;
};

TEST(BuiltInDialogs, AboutBoxLayout)
{
    const DialogTemplate *about = ResourceTable::builtIn().dialog(ids::dlg::About);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->rect.size(), QSize(157, 68));
    const ControlCase expected[] = {
        {-1, "icon", {14, 14, 21, 20}, "icon:128"},
        {1007, "static", {43, 14, 85, 16}, "Kestrelview1.0"},
        {-1, "static", {43, 35, 71, 8}, nullptr},
        {1, "defbutton", {88, 47, 50, 14}, "确定"},
    };
    ASSERT_EQ(about->controls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const DialogControl &c = about->controls[i];
        EXPECT_EQ(c.id, expected[i].id);
        EXPECT_EQ(c.kind, QLatin1String(expected[i].kind));
        EXPECT_EQ(c.rect, expected[i].rect);
        if (expected[i].text) {
            EXPECT_EQ(c.text, QString::fromUtf8(expected[i].text));
        }
    }
}

TEST(BuiltInDialogs, TemplateDetailsCodeReliesOn)
{
    const ResourceTable &table = ResourceTable::builtIn();
    const DialogTemplate *health = table.dialog(ids::dlg::HealthCheck);
    const DialogTemplate *notes = table.dialog(ids::dlg::Notes);
    const DialogTemplate *splash = table.dialog(ids::dlg::Splash);
    ASSERT_TRUE(health && notes && splash);

    EXPECT_EQ(health->controls.size(), 37u);   // with the rows of the bank's keys, of added certificates and of the program's updates, and the browser row's note of the releases' engines
    EXPECT_EQ(health->rect.size(), QSize(546, 392));   // taller by the browser row's note of the engine's support
    EXPECT_FALSE(health->styles.contains(QLatin1String("visible")));
    EXPECT_TRUE(health->control(ids::ctl::health::AntivirusRepair)->styles.contains(QLatin1String("hidden")));
    EXPECT_EQ(health->control(ids::ctl::health::Separator)->text, QString(128, QLatin1Char('-')));
    // The link captions keep their padding; it centres the text in the face.
    EXPECT_EQ(health->control(ids::ctl::health::BrowserRepair)->text,
              QString::fromUtf8("  立即修复    "));
    EXPECT_EQ(health->control(ids::ctl::health::IntegrityRepair)->text,
              QString::fromUtf8("  立即修复     "));
    EXPECT_EQ(health->control(ids::ctl::health::PatchList)->rect, QRect(24, 324, 336, 48));

    EXPECT_EQ(notes->rect.size(), QSize(414, 258));
    EXPECT_EQ(notes->control(ids::ctl::notes::AddModify)->kind, QLatin1String("defbutton"));
    for (int id : {ids::ctl::notes::Delete, ids::ctl::notes::Save, ids::ctl::notes::Discard,
                   ids::ctl::notes::Content})
        EXPECT_TRUE(notes->control(id)->styles.contains(QLatin1String("disabled"))) << id;
    EXPECT_EQ(notes->control(ids::ctl::notes::PreviousDay)->text, QString::fromUtf8("<-前一天(&P)"));
    EXPECT_EQ(notes->control(ids::ctl::notes::Calendar)->rect, QRect(137, 29, 153, 98));

    EXPECT_TRUE(splash->styles.contains(QLatin1String("visible")));
    EXPECT_FALSE(splash->styles.contains(QLatin1String("caption")));
    EXPECT_EQ(splash->control(ids::ctl::splash::Text)->rect, QRect(9, 179, 112, 11));
}

} // namespace
