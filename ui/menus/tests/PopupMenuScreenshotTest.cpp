/*
 * Shows one popup menu in four looks and saves a picture of each under the build folder. For each
 * look a MenuDriver gets its steps first, then ShowPopupAbsolute puts the menu up; the steps press
 * keys, grab the menu into the shared image and press Escape. The same menu object goes through
 * all four, so each look starts from the settings the last one left.
 */
#include "ui/menus/ClsTAVOImageList.h"
#include "ui/menus/cPopupMenu.h"
#include "MenuDriver.h"

#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

namespace {

// Three 16-pixel cells side by side. Each shape stays inside its own cell (x from 2, 18 and 34),
// so cutting the strip at 16 and 32 splits none of them.
QImage shotIcons()
{
    QImage img(16 * 3, 16, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(30, 110, 200));
    p.setPen(QColor(20, 60, 120));
    p.drawRect(QRect(2, 2, 11, 12));
    p.setBrush(QColor(240, 190, 40));
    p.setPen(QColor(150, 110, 10));
    p.drawEllipse(QRect(18, 2, 12, 12));
    p.setBrush(QColor(60, 170, 80));
    p.setPen(QColor(30, 100, 40));
    p.drawPolygon(QPolygon({QPoint(34, 14), QPoint(40, 2), QPoint(46, 14)}));
    return img;
}

// The ASSERT ends only this helper: after a failed save the test counts as failed but goes on to
// the next look.
void saveShot(const QImage &img, const QString &name)
{
    const QString dir = QStringLiteral(QUXOR_BUILD_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    ASSERT_TRUE(img.save(dir + QLatin1Char('/') + name));
}

}  // namespace

TEST(PopupMenuScreenshot, HeaderIconsCheckedDisabledAndShortcuts)
{
    QWidget owner;
    owner.resize(420, 320);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    // Declared before the menu that gets its address, so it is destroyed after the menu.
    ClsTAVOImageList icons;
    ASSERT_TRUE(icons.Create());
    ASSERT_TRUE(icons.AddFromHandle(shotIcons(), ClsTAVOImageList::TypeBitmap, QString(), 255));

    cPopupMenu menu;
    menu.setHWndOwner(&owner);
    menu.setMenuBackgroundColor(0xF4F4F4);
    menu.setImageList(&icons);
    menu.addItem(QStringLiteral("- Fiş İşlemleri"));
    menu.addItem(QStringLiteral("&Yeni Fiş\tCtrl+N"), {}, 0, 0, 0);
    const int save = menu.addItem(QStringLiteral("&Kaydet\tCtrl+K"), {}, 0, 0, 1);
    menu.addItem(QStringLiteral("Sil\tShift+Del"), {}, 0, 0, 2, false, false);
    menu.addItem(QStringLiteral("-"));
    menu.addItem(QStringLiteral("Ayrıntıları Göster"), {}, 1, 0, -1, true);
    const int radio = menu.addItem(QStringLiteral("Tarihe Göre Sırala"), {}, 2);
    menu.setRadioCheck(radio, true);
    menu.addItem(QStringLiteral("Yazdır...\tF9"));
    menu.addItem(QStringLiteral("Çıkış\tEsc"));
    menu.setDefault(save, true);

    QImage shot;
    {
    // The steps capture shot by reference; the closing brace ends this driver before the next
    // showing makes its own.
    MenuDriver drive({[&](QMenu *m) {
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Down);
        // Runs the event loop for a moment so that the repaint after the key presses can happen
        // before the grab.
        QTest::qWait(20);
        shot = m->grab().toImage();
        QTest::keyClick(m, Qt::Key_Escape);
    }});
    menu.ShowPopupAbsolute(40, 40, 1);
    }
    ASSERT_FALSE(shot.isNull());
    saveShot(shot, QStringLiteral("popup-menu.png"));
    EXPECT_GT(shot.width(), 150);
    // Nine entries are added and eight of them are more than a bare dash, so the menu must be
    // taller than eight text lines.
    EXPECT_GT(shot.height(), 8 * menu.textHeight());

    // The classic look with a caption-bar header.
    menu.setOfficeXpStyle(false);
    menu.setMenuBackgroundColor(-1);
    {
        MenuDriver drive2({[&](QMenu *m) {
            QTest::keyClick(m, Qt::Key_Down);
            QTest::qWait(20);
            shot = m->grab().toImage();
            QTest::keyClick(m, Qt::Key_Escape);
        }});
        // Emptied first, so the null check below fails if this showing grabs nothing, instead of
        // passing on the last picture.
        shot = QImage();
        menu.ShowPopupAbsolute(40, 40, 1);
    }
    ASSERT_FALSE(shot.isNull());
    saveShot(shot, QStringLiteral("popup-menu-classic.png"));

    // A tiled background picture (its faded copy under the highlight) and
    // a gradient highlight.
    QImage paper(24, 24, QImage::Format_RGB32);
    paper.fill(qRgb(236, 232, 220));
    // Diagonal lines eight pixels apart; 24 is a multiple of 8, so they meet across the tile
    // edges.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if ((x + y) % 8 == 0)
                paper.setPixel(x, y, qRgb(214, 208, 190));
    menu.setOfficeXpStyle(true);
    menu.setBackgroundPicture(paper);
    {
        MenuDriver drive3({[&](QMenu *m) {
            QTest::keyClick(m, Qt::Key_Down);
            QTest::qWait(20);
            shot = m->grab().toImage();
            QTest::keyClick(m, Qt::Key_Escape);
        }});
        shot = QImage();
        menu.ShowPopupAbsolute(40, 40, 1);
    }
    ASSERT_FALSE(shot.isNull());
    saveShot(shot, QStringLiteral("popup-menu-picture.png"));
    menu.ClearBackgroundPicture();
    menu.setGradientHighlight(true);
    {
        MenuDriver drive4({[&](QMenu *m) {
            QTest::keyClick(m, Qt::Key_Down);
            QTest::qWait(20);
            shot = m->grab().toImage();
            QTest::keyClick(m, Qt::Key_Escape);
        }});
        shot = QImage();
        menu.ShowPopupAbsolute(40, 40, 1);
    }
    ASSERT_FALSE(shot.isNull());
    saveShot(shot, QStringLiteral("popup-menu-gradient.png"));
}
