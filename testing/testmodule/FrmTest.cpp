/*
 * Builds the two dialogs of the test module. The main window holds a docking pane with a work
 * area, a task panel and two more panes, all inside a content widget fitted to the frame area that
 * CtlForm reports. Menu clicks and the work area's button end in menuClick with a key, and panel
 * clicks are handed to the menu by key. Keys beginning with "MDL_" go to gMenu_MDLIslem, while
 * "Alt" opens the second dialog modally, which can open further ones, each a level deeper.
 */
#include "testing/testmodule/FrmTest.h"

#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/clsQuxorForm.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace {
// Makes one menu record; the trailing comma lets menuText simply concatenate them. Caption
// "Personel", key "MDL_Personel" and level 1 give "Personel,MDL_Personel,,1,0,0,-1,-1,0,0,".
// Nothing is escaped, so a caption or key must not contain a comma.
QString menuItem(const QString &caption, const QString &key, int level, int icon = 0)
{
    return QStringLiteral("%1,%2,,%3,0,0,-1,-1,0,%4,").arg(caption, key).arg(level).arg(icon);
}

// Draws the icon instead of loading it: n % 5 picks the colour and the parity picks the shape.
// Icons 1 and 6 share a colour, but 1 is a circle and 6 a rounded square. n must not be negative,
// because it indexes the colour array.
QIcon panelIcon(int n)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(52, 101, 164), QColor(78, 154, 6), QColor(196, 160, 0), QColor(117, 80, 123),
                              QColor(206, 92, 0)};
    p.setBrush(colours[n % 5]);
    p.setPen(QColor(40, 40, 40));
    if (n % 2)
        p.drawEllipse(2, 2, 12, 12);
    else
        p.drawRoundedRect(2, 2, 12, 12, 3, 3);
    return QIcon(pm);
}
}  // namespace

QString FrmTest_Ana::menuText()
{
    return menuItem(QStringLiteral("Modüller"), QStringLiteral("Moduller"), 0)
         + menuItem(QStringLiteral("İşletme Defteri"), QStringLiteral("MDL_İşletme"), 1)
         + menuItem(QStringLiteral("Genel Muhasebe"), QStringLiteral("MDL_Muhasebe"), 1)
         + menuItem(QStringLiteral("Personel"), QStringLiteral("MDL_Personel"), 1)
         + menuItem(QStringLiteral("Serbest Meslek"), QStringLiteral("MDL_SMDefter"), 1)
         + menuItem(QStringLiteral("Büro Otomasyonu"), QStringLiteral("MDL_Otomasyon"), 1)
         + menuItem(QStringLiteral("E-Beyanname"), QStringLiteral("MDL_EBeyan"), 1)
         + menuItem(QStringLiteral("Programı Kapat"), QStringLiteral("MDL_None"), 1)
         + menuItem(QStringLiteral("İşlemler"), QStringLiteral("Genel"), 0)
         + menuItem(QStringLiteral("Alt Pencere"), QStringLiteral("Alt"), 1);
}

// Fields are joined by © and rows by ®, so the Personel row reads
// "Personel©MDL_Personel©0©Personel©3". The third field is 1 for the two group headings and 0 for
// the entries under them. Each key here also occurs in menuText and has to stay the same in both,
// because a panel click is passed on to the menu by its key.
QString FrmTest_Ana::panelText()
{
    const QString f = QStringLiteral("©"), r = QStringLiteral("®");
    auto row = [&](const QString &caption, const QString &key, int kind, const QString &tip, int icon) {
        return caption + f + key + f + QString::number(kind) + f + tip + f + QString::number(icon);
    };
    return QStringList{row(QStringLiteral("Modüller"), QStringLiteral("Moduller"), 1, QStringLiteral("Modüller"), 0),
                       row(QStringLiteral("İşletme Defteri"), QStringLiteral("MDL_İşletme"), 0, QStringLiteral("İşletme"), 1),
                       row(QStringLiteral("Genel Muhasebe"), QStringLiteral("MDL_Muhasebe"), 0, QStringLiteral("Muhasebe"), 2),
                       row(QStringLiteral("Personel"), QStringLiteral("MDL_Personel"), 0, QStringLiteral("Personel"), 3),
                       row(QStringLiteral("Serbest Meslek"), QStringLiteral("MDL_SMDefter"), 0, QStringLiteral("SM Defter"), 4),
                       row(QStringLiteral("Büro Otomasyonu"), QStringLiteral("MDL_Otomasyon"), 0, QStringLiteral("Otomasyon"), 5),
                       row(QStringLiteral("İşlemler"), QStringLiteral("Genel"), 1, QStringLiteral("Genel işlemler"), 0),
                       row(QStringLiteral("Alt Pencere"), QStringLiteral("Alt"), 0, QStringLiteral("İkinci pencere"), 6)}
        .join(r);
}

FrmTest_Ana::FrmTest_Ana(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTest_Ana"));
    resize(980, 640);
    CtlForm1 = new CtlForm(this);
    CtlForm1->ReadProperties({{QStringLiteral("Caption"), QStringLiteral("QUXOR Test Modülü")},
                              {QStringLiteral("MenuText"), menuText()}});
    // The dialog has no layout of its own, so nothing but layoutContent places this widget; the
    // layout below only arranges what is inside it.
    content_ = new QWidget(this);
    auto *v = new QVBoxLayout(content_);
    v->setContentsMargins(0, 0, 0, 0);
    DPane1 = new DockingPane(content_);
    DPane1->setTag(QStringLiteral("1"));
    v->addWidget(DPane1);
    auto *work = new QWidget(DPane1);
    auto *wv = new QVBoxLayout(work);
    info = new QLabel(QStringLiteral("Çalışma alanı"), work);
    auto *alt = new QPushButton(QStringLiteral("Alt pencere"), work);
    alt->setObjectName(QStringLiteral("btnAlt"));
    wv->addWidget(info);
    wv->addWidget(alt);
    wv->addStretch(1);
    DPane1->setCentralWidget(work);
    // The button calls menuClick directly and does not pass through the menu.
    connect(alt, &QPushButton::clicked, this, [this] { menuClick(QStringLiteral("Alt")); });

    TPanel1 = new CtlTPanel(this);
    TPanel1->setIconProvider(&panelIcon);
    TPanel1->ReadProperties({{QStringLiteral("ItemText"), panelText()}, {QStringLiteral("ShortKeys"), true},
                             {QStringLiteral("fontSize"), 9}});
    dPaneCreate(DPane1, DockingPane::DockLeft, TPanel1, 0, QStringLiteral("Görevler"), nullptr, 1, 220);
    auto *notes = new QTextEdit(this);
    notes->setPlainText(QStringLiteral("Notlar: mükellef ve yıl seçildi."));
    QDockWidget *notesPane = dPaneCreate(DPane1, DockingPane::DockBottom, notes, 0, QStringLiteral("Notlar"), nullptr, 2, 0, 0, 70);
    auto *props = new QLabel(QStringLiteral("Bilgi bölmesi"), this);
    props->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    props->setMargin(8);
    dPaneCreate(DPane1, DockingPane::DockRight, props, 0, QStringLiteral("Bilgi"), nullptr, 3, 180);

    // This default height is set before any kept arrangement is loaded below, so that a loaded one
    // has the last word.
    DPane1->resizeDocks({notesPane}, {110}, Qt::Vertical);
    cQuxorForm = new clsQuxorForm(this);
    cQuxorForm->Init_TPanel(TPanel1);
    cQuxorForm->Init_DPane(DPane1, QStringLiteral("TestModul\\FrmTest_Ana\\dpane"));
    cQuxorForm->init(CtlForm1, QStringLiteral("TestModul\\FrmTest_Ana"));
    (void)DPane1->loadStateFromString(cQuxorForm->DPaneRead());  // none kept, or damaged: the default arrangement
    CtlForm1->InitMenu();
    connect(CtlForm1, &CtlForm::Resize, this, &FrmTest_Ana::layoutContent);
    connect(CtlForm1, &CtlForm::MenuClick, this, [this](const QString &key, int) { menuClick(key); });
    // The panel does not act on the key itself but replays it on the menu, so that a panel entry
    // and its menu item behave alike.
    connect(TPanel1, &CtlTPanel::ItemClick, this, [this](CtlTPanelItem *item) {
        CtlForm1->MenuEmulateClick(item->key());
    });
    // Resize was connected only after InitMenu, so the first fit is made by hand; later ones
    // follow the signal.
    layoutContent();
}

void FrmTest_Ana::layoutContent()
{
    content_->setGeometry(CtlForm1->FrameLeft(), CtlForm1->FrameTop(), CtlForm1->FrameWidth(), CtlForm1->FrameHeight());
}

void FrmTest_Ana::menuClick(const QString &key)
{
    // The prefix is enough here: "MDL_None" is passed on like any module key. The heading keys
    // "Moduller" and "Genel" match neither test and do nothing.
    if (key.startsWith(QLatin1String("MDL_"))) {
        MdlQuxorGenel::gMenu_MDLIslem(key);
        return;
    }
    if (key == QLatin1String("Alt")) {
        // The dialog lives on the stack: exec blocks in a nested event loop until it closes, and
        // it is destroyed before menuClick returns.
        FrmTest_Alt alt(1, this);
        alt.exec();
    }
}

FrmTest_Alt::FrmTest_Alt(int level, QWidget *parent) : QDialog(parent), level_(level)
{
    // The level is part of the name, so stacked windows can be told apart: the second one is
    // "FrmTest_Alt2". HideRecorder relies on the "FrmTest_" prefix.
    setObjectName(QStringLiteral("FrmTest_Alt%1").arg(level));
    resize(420, 260);
    CtlForm1 = new CtlForm(this);
    CtlForm1->ReadProperties({{QStringLiteral("Caption"), QStringLiteral("Alt Pencere %1").arg(level)}});
    auto *box = new QWidget(this);
    auto *v = new QVBoxLayout(box);
    auto *more = new QPushButton(QStringLiteral("Bir pencere daha"), box);
    // The main window's button has the same object name, and this dialog is its descendant when
    // opened from there, so a search by name should start at the window that is meant.
    more->setObjectName(QStringLiteral("btnAlt"));
    auto *personel = new QPushButton(QStringLiteral("Personel modülüne geç"), box);
    personel->setObjectName(QStringLiteral("btnPersonel"));
    auto *none = new QPushButton(QStringLiteral("Programı kapat"), box);
    none->setObjectName(QStringLiteral("btnNone"));
    v->addWidget(more);
    v->addWidget(personel);
    v->addWidget(none);
    // The next window runs inside this one's own exec, so the event loops nest one per level and
    // unwind from the topmost window down.
    connect(more, &QPushButton::clicked, this, [this] {
        FrmTest_Alt next(level_ + 1, this);
        next.exec();
    });
    connect(personel, &QPushButton::clicked, this, [] { MdlQuxorGenel::gMenu_MDLIslem(QStringLiteral("MDL_Personel")); });
    connect(none, &QPushButton::clicked, this, [] { MdlQuxorGenel::gMenu_MDLIslem(QStringLiteral("MDL_None")); });
    cQuxorForm = new clsQuxorForm(this);
    // The key carries no level, so windows of all levels share it.
    cQuxorForm->init(CtlForm1, QStringLiteral("TestModul\\FrmTest_Alt"));
    // With box as the context object the connection ends when box is destroyed, so the lambda
    // cannot run with a dangling pointer.
    connect(CtlForm1, &CtlForm::Resize, box, [this, box] {
        box->setGeometry(CtlForm1->FrameLeft(), CtlForm1->FrameTop(), CtlForm1->FrameWidth(), CtlForm1->FrameHeight());
    });
    box->setGeometry(CtlForm1->FrameLeft(), CtlForm1->FrameTop(), CtlForm1->FrameWidth(), CtlForm1->FrameHeight());
}

#include "moc_FrmTest.cpp"
