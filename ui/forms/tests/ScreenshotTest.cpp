// Saves pictures of a themed window and of a message box under the build
// folder so a person can look at them; the checks only make sure something
// was drawn.

#include "ChromeTestSkin.h"

#include "ui/forms/CtlForm.h"
#include "ui/forms/FrmWQTools.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <gtest/gtest.h>

namespace {

// Builds the file's path and makes the folder first, since saving an image does not. The name is
// read as Latin-1, so it should stay plain ASCII.
QString shotPath(const char *name)
{
    const QString dir = QStringLiteral(QUXOR_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + QLatin1String(name);
}

TEST(Screenshots, ThemedWindowWithMenuAndProgress)
{
    QDialog w;
    w.setObjectName(QStringLiteral("FrmMukellefListesi"));
    w.resize(640, 400);
    auto *chrome = new CtlForm(&w);
    // The menu text has ten fields to a record with the level in the fourth: one top entry with
    // five records below it, of which one is a separator.
    chrome->ReadProperties({{"Caption", QStringLiteral("Mükellef Listesi — Ayşe & Oğlu Ltd. Şti.")},
                            {"SBarCaption", QStringLiteral("Kayıtlar aktarılıyor...")},
                            {"MenuText", QStringLiteral("Dosya,Dosya,,0,0,0,-1,-1,0,0,"
                                                        "Yeni Mükellef,Yeni_Mukellef,Ctrl+N,1,0,0,-1,-1,0,1,"
                                                        "Sihirbaz Hazırla,Sihirbaz_Hazirla,Ctrl+S,1,0,-1,-1,-1,0,6,"
                                                        "-,Ayrac,,1,0,0,-1,-1,0,0,"
                                                        "Pasifleri Göster,Pasif_Goster,,1,1,0,-1,-1,-1,0,"
                                                        "Kapat,Kapat,Esc,1,0,0,-1,-1,0,0,")}});
    auto *body = new QWidget(&w);
    auto *grid = new QGridLayout(body);
    auto *group = new QGroupBox(QStringLiteral("Mükellef bilgileri"), body);
    auto *g2 = new QGridLayout(group);
    g2->addWidget(new QLabel(QStringLiteral("Unvan:"), group), 0, 0);
    g2->addWidget(new QLineEdit(QStringLiteral("Ayşe & Oğlu Ltd. Şti."), group), 0, 1);
    g2->addWidget(new QLabel(QStringLiteral("Vergi No:"), group), 1, 0);
    g2->addWidget(new QLineEdit(QStringLiteral("1234567890"), group), 1, 1);
    // This label paints its own background, so the picture also shows how an opaque widget sits on
    // the themed window.
    auto *opaque = new QLabel(QStringLiteral("Çalışma yılı: 2026"), group);
    opaque->setAutoFillBackground(true);
    g2->addWidget(opaque, 2, 0, 1, 2);
    grid->addWidget(group, 0, 0, 1, 2);
    grid->addWidget(new QPushButton(QStringLiteral("&Kaydet"), body), 1, 0);
    grid->addWidget(new QPushButton(QStringLiteral("İ&ptal"), body), 1, 1);
    // Seven pictures of 16 by 16 pixels side by side, 112 pixels wide. The format has no alpha
    // channel, so one colour has to stand for transparent, and none of the drawn shapes may use
    // pure red.
    QImage strip(16 * 7, 16, QImage::Format_RGB32);
    strip.fill(Qt::red);  // the transparent colour of the strip
    {
        // The painter lives in its own block so that it has let go of the image before the strip
        // is copied further down.
        QPainter p(&strip);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colours[] = {QColor(60, 120, 200), QColor(40, 160, 90), QColor(230, 160, 30), QColor(120, 80, 180),
                                  QColor(200, 70, 60), QColor(30, 150, 170), QColor(240, 200, 40)};
        for (int i = 0; i < 7; ++i) {
            p.setPen(QPen(QColor(40, 40, 40), 1));
            p.setBrush(colours[i]);
            // Circles and rounded squares take turns, so neighbours are easy to tell apart.
            // Picture 3, for example, starts at x = 48 and its shape at 50.5; the half pixel puts
            // the one-pixel outline on whole pixels.
            if (i % 2)
                p.drawEllipse(QRectF(i * 16 + 2.5, 2.5, 11, 11));
            else
                p.drawRoundedRect(QRectF(i * 16 + 2.5, 2.5, 11, 11), 2, 2);
        }
    }
    chrome->init(chrometest::drawnSkin(), SkinSlices::builtInMeasures(), chrometest::colorText(), nullptr,
                 std::make_shared<ClsFormPicture>(strip));
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    // Activation arrives through the event loop, so it is polled for instead of being read once.
    QTRY_VERIFY(w.isActiveWindow());
    // The picture must show the window without the mask, so the test waits up to three seconds for
    // it to go.
    QTRY_VERIFY_WITH_TIMEOUT(!chrome->maskVisible(), 3000);
    // The body is in no layout of the window and is placed by hand inside the chrome's frame.
    // Taking 16 from the width and height leaves 8 pixels free on each side.
    body->setGeometry(chrome->FrameLeft() + 8, chrome->FrameTop() + 8, chrome->FrameWidth() - 16,
                      chrome->FrameHeight() - 16);
    chrome->setProgress_Visible(true);
    chrome->setProgress_MaxVal(100);
    chrome->setProgress_Val(60);
    chrome->setProgress_Text(QStringLiteral("Kayıtlar aktarılıyor: 60 / 100"));
    QApplication::processEvents();

    // Taken before the menu opens: it is the base of the composed picture and also what that
    // picture is compared with.
    const QImage window = w.grab().toImage();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window.save(shotPath("forms-themed-window.png")));

    // The window with its menu open.
    QImage composed;
    // The timer has to be started before showMenu, which holds the test until the menu closes. The
    // callback runs inside that wait, takes the picture and closes the popup so that showMenu can
    // return. Without a popup the copy stays equal to the plain window, and the last check fails.
    QTimer::singleShot(150, [&] {
        QWidget *popup = QApplication::activePopupWidget();
        composed = window.copy();
        if (popup) {
            QPainter p(&composed);
            // A popup is a window of its own and is missing from the grab of w, so it is painted
            // in. The difference of the screen positions gives the place: a popup at (130, 140)
            // over a window at (100, 100) is drawn at (30, 40).
            p.drawImage(popup->mapToGlobal(QPoint(0, 0)) - w.mapToGlobal(QPoint(0, 0)), popup->grab().toImage());
            p.end();
            popup->close();
        }
    });
    chrome->showMenu(chrome->FrameLeft(), chrome->FrameTop(), QStringLiteral("Yeni_Mukellef"), 0, 0, 0, 0, true);
    ASSERT_FALSE(composed.isNull());
    EXPECT_TRUE(composed.save(shotPath("forms-themed-window-menu.png")));
    EXPECT_NE(composed, window);  // the menu was drawn over it
}

TEST(Screenshots, MessageBoxWithMarkup)
{
    FrmWQTools frm;
    frm.setTools_msgBoxType(4);
    frm.setTools_msgBoxIcons(48);
    frm.setTools_msgBoxDefButton(7);
    frm.setTools_msgBoxWinTitle(QString());
    // The title starts as plain text and is turned into markup here, while the content below is
    // already markup. Its ampersand, apostrophes and angle brackets must therefore be written as
    // entities.
    frm.setTools_msgBoxTitleText(MdlWQForm::plainTextToMarkup(QStringLiteral("Fiş silinecek"), QStringLiteral("Consolas"),
                                                               QStringLiteral("18"), QStringLiteral("Bold"), QString(),
                                                               QStringLiteral("Red")));
    frm.setTools_msgBoxContentText(QStringLiteral(
        "<StackPanel>"
        "<TextBlock FontFamily='Consolas' FontSize='15' Foreground='DarkBlue' Text='Ayşe &amp; Oğlu &apos;Ltd&apos; &lt;Merkez&gt;'/>"
        "<Border Background='#FFF8DC' BorderBrush='Gray' BorderThickness='1' Padding='6'>"
        "<StackPanel><TextBlock Text='Fiş no: '><Run FontWeight='Bold' Foreground='Red' Text='2026/0148'/></TextBlock>"
        "<TextBlock Text='Tutar: '><Run FontWeight='Bold' Text='12.450,75 TL'/></TextBlock></StackPanel></Border>"
        "<TextBlock FontSize='13' Foreground='Gray' Text='Silinen fiş geri alınamaz. Devam edilsin mi?'/>"
        "</StackPanel>"));
    frm.setTools_msgBoxSecond(5);
    // Comes after the setters and before show, so that the box is built from the values given
    // above.
    frm.prepareMessageBox();
    frm.show();
    QApplication::processEvents();
    // The test drives the countdown by hand instead of waiting for a clock. Two reports come
    // before the first picture and three after it, five in all, matching the five set above, so
    // both pictures show a fixed state.
    frm.countdownReport(800);
    frm.countdownReport(800);
    QApplication::processEvents();
    const QImage shot = frm.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(shotPath("forms-message-box.png")));
    frm.countdownReport(800);
    frm.countdownReport(800);
    frm.countdownReport(800);
    QApplication::processEvents();
    EXPECT_TRUE(frm.grab().toImage().save(shotPath("forms-message-box-ready.png")));
    frm.reject();
    // Closing the box without a choice gives the default button set above as the result.
    EXPECT_EQ(frm.Tools_msgBoxResult(), 7);
}

}  // namespace

namespace {
// The file dialog as the PDF button opens it: Qt's own dialog in Turkish.
TEST(Screenshots, TheFileDialogSpeaksTurkish)
{
    // Stands before the guard, so a failed load leaves the test with nothing to undo.
    ASSERT_TRUE(MdlWQForm::loadQtTranslations()) << "Qt's Turkish translations are not installed";
    // The translations hold for the whole application, so they must go again even when an ASSERT
    // leaves the test early; a destructor covers that. The guard is declared before the dialog and
    // so outlives it.
    struct Unload {
        ~Unload() { MdlWQForm::unloadQtTranslations(); }
    } unload;
    QFileDialog d(nullptr, QStringLiteral("PDF Olarak Kaydet"), QDir::tempPath(), QStringLiteral("PDF (*.pdf)"));
    // A native dialog has no Qt buttons or labels as children, so the searches below would find
    // nothing to read.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.resize(720, 440);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QStringList buttons, labels;
    // Hidden buttons are left out, since only what the user can see has to be in Turkish.
    for (QPushButton *b : d.findChildren<QPushButton *>())
        if (b->isVisible())
            buttons << b->text();
    for (QLabel *l : d.findChildren<QLabel *>())
        if (l->isVisible())
            labels << l->text();
    // The text may come with or without the mnemonic mark, so both spellings pass; on failure all
    // the button texts are printed.
    EXPECT_TRUE(buttons.contains(QStringLiteral("&Kaydet")) || buttons.contains(QStringLiteral("Kaydet")))
        << buttons.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("İptal")) || buttons.contains(QStringLiteral("&İptal")))
        << buttons.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(labels.join(QLatin1Char('|')).contains(QStringLiteral("File name"))) << labels.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(d.grab().save(shotPath("file-dialog-tr.png")));
}
}  // namespace
