/*
 * Opens the About box from the built-in resources, checks its texts, icon and size, and that OK
 * closes it as accepted.
 */
#include "app/CAboutDlg.h"
#include "resources/ResourceIds.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(AboutDialog, OpensWithNameVersionIconAndTemplateSize)
{
    const ResourceTable &resources = ResourceTable::builtIn();
    ASSERT_NE(resources.dialog(ids::dlg::About), nullptr);
    CAboutDlg dialog(resources);
    dialog.show();

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("关于Kestrelview"));
    auto *version = dialog.control<QLabel>(1007);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("Kestrelview1.0"));
    EXPECT_FALSE(dialog.windowIcon().pixmap(16, 16).isNull());
    // The expected size goes through the dialog's own units, because the pixel size depends on the
    // font.
    EXPECT_EQ(dialog.size(), dialog.units().toPixels(QSize(157, 68)));

    // The program icon is shown at the template's position.
    const QRect iconRect = dialog.units().toPixels(QRect(14, 14, 21, 20));
    // The icon is found by position rather than by id; 4 pixels inside the corner keeps the probe
    // off its edge.
    auto *icon = qobject_cast<QLabel *>(dialog.childAt(iconRect.topLeft() + QPoint(4, 4)));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
}

TEST(AboutDialog, OkClosesIt)
{
    CAboutDlg dialog(ResourceTable::builtIn());
    // Must be attached before the click, as a spy sees only later signals.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    auto *ok = dialog.control<QPushButton>(1);
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
}

} // namespace
