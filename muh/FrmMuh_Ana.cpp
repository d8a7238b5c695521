#include "muh/FrmMuh_Ana.h"

#include "muh/MdlMuhasebe_Islem.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhMenu.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "ui/forms/MdlWQForm.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

QString u(const char *s) { return s ? QString::fromUtf8(s) : QString(); }

FrmMuh_Ana::GoToOpener &goToOpener(int code)
{
    static FrmMuh_Ana::GoToOpener openers[3] = {nullptr, nullptr, nullptr};
    return openers[code == 1 ? 1 : 2];
}

}  // namespace

FrmMuh_Ana::FrmMuh_Ana(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMuh_Ana"));
    setWindowTitle(QStringLiteral("Genel Muhasebe"));
    setMinimumSize(495, 105);
    setSizeGripEnabled(true);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("CtlForm1"));
    lay->setMenuBar(menuBar_);

    auto *split = new QSplitter(Qt::Horizontal, this);
    panel_ = new QTreeWidget(split);
    panel_->setObjectName(QStringLiteral("CtlPanel1"));
    panel_->setHeaderHidden(true);
    panel_->setMinimumWidth(150);
    panel_->setMaximumWidth(250);
    auto *content = new QLabel(QStringLiteral("Genel Muhasebe"), split);
    content->setObjectName(QStringLiteral("CtlCont1"));
    content->setAlignment(Qt::AlignCenter);
    content->setStyleSheet(QStringLiteral("color: #8090a0; font-size: 20pt;"));
    split->setStretchFactor(1, 1);
    lay->addWidget(split, 1);

    status_ = new QPushButton(this);
    status_->setObjectName(QStringLiteral("SBarCaption"));
    status_->setFlat(true);
    status_->setFocusPolicy(Qt::NoFocus);
    status_->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 8px; border-top: 1px solid #b0b8c0;"));
    status_->setToolTip(QStringLiteral("Mükellef seçmek için tıklayınız"));
    lay->addWidget(status_);
    connect(status_, &QPushButton::clicked, this,
            [this]() { menuClick(QStringLiteral("Mükellef_Kayıt_İşlemleri")); });

    buildMenu();
    buildPanel();
    connect(panel_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *it) {
        const QString key = it->data(0, Qt::UserRole).toString();
        if (!key.isEmpty() && (it->flags() & Qt::ItemIsEnabled))
            menuClick(key);
    });
    applyRights();
    resize(900, 600);
}

FrmMuh_Ana::~FrmMuh_Ana() = default;

void FrmMuh_Ana::buildMenu()
{
    const auto &groups = MuhMenu::groups();
    QList<QMenu *> menus;
    for (const auto &g : groups)
        menus << menuBar_->addMenu(u(g.caption));
    QMenu *numbering = nullptr;
    for (const auto &it : MuhMenu::items()) {
        QMenu *m = menus.at(it.group);
        const QString key = u(it.key);
        if (it.flags & MuhMenu::SubItem) {
            if (!numbering)
                continue;
            m = numbering;
        }
        if (it.flags & MuhMenu::SepBefore)
            m->addSeparator();
        if (key == QLatin1String("Numaralamalar")) {
            numbering = m->addMenu(u(it.caption));
            numbering->addSection(QStringLiteral("Yevmiye"));
            continue;
        }
        if (key == QLatin1String("Referans_Numaralama"))
            m->addSection(QStringLiteral("Referans"));
        QAction *a = m->addAction(u(it.caption));
        a->setData(key);
        if (it.shortcut && *it.shortcut)
            a->setShortcut(QKeySequence(u(it.shortcut)));
        if (it.flags & MuhMenu::Check)
            a->setCheckable(true);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, key]() { menuClick(key); });
        actions_[key].append(a);
    }
}

void FrmMuh_Ana::buildPanel()
{
    const auto &groups = MuhMenu::groups();
    QList<QTreeWidgetItem *> tops;
    for (const auto &g : groups) {
        if (!*g.panelKey) {
            tops << nullptr;
            continue;
        }
        auto *t = new QTreeWidgetItem(panel_, {g.panelCaption ? u(g.panelCaption) : u(g.caption)});
        QFont f = t->font(0);
        f.setBold(true);
        t->setFont(0, f);
        if (g.panelTip)
            t->setToolTip(0, u(g.panelTip));
        panelGroups_.insert(u(g.panelKey), t);
        tops << t;
    }
    for (const auto &it : MuhMenu::items()) {
        QTreeWidgetItem *top = tops.at(it.group);
        if (!top || !(it.flags & MuhMenu::OnPanel))
            continue;
        auto *p = new QTreeWidgetItem(top, {it.panelCaption ? u(it.panelCaption) : u(it.caption)});
        p->setData(0, Qt::UserRole, u(it.key));
        p->setToolTip(0, it.tip ? u(it.tip) : u(it.caption));
        panelItems_.insert(u(it.key), p);
    }
    if (panel_->topLevelItemCount() > 0)
        panel_->topLevelItem(0)->setExpanded(true);
}

void FrmMuh_Ana::setItemSelected(const QString &key, bool on)
{
    if (QTreeWidgetItem *p = panelItems_.value(key))
        p->setSelected(on);
}

void FrmMuh_Ana::menuClick(const QString &key)
{
    const MuhMenu::Item *it = MuhMenu::find(key);
    if (!it)
        return;
    // A key the user may not use does nothing, whichever path it came by.
    if (!keyEnabled(key))
        return;
    lastItemKey_ = key;
    setItemSelected(key, true);
    if (it->open)
        it->open(*this);
    else
        MdlWQForm::MsgBoxEX(MuhMenu::notInThisVersion(u(it->caption)), QString(), QString(),
                            QStringLiteral("Genel Muhasebe"), 0, 64);
    if (!MuhRun::quitFlag()) {
        // The go-to loop may have marked another item meanwhile.
        setItemSelected(key, false);
        setItemSelected(lastItemKey_, false);
        lastItemKey_.clear();
    }
    if (MuhRun::quitFlag())
        hide();
}

void FrmMuh_Ana::setStatusCaption(const QString &text) { status_->setText(text); }
QString FrmMuh_Ana::statusCaption() const { return status_->text(); }

void FrmMuh_Ana::setKeyEnabled(const QString &key, bool on)
{
    firmEnabled_[key] = on;
    applyRights();
}

bool FrmMuh_Ana::keyEnabled(const QString &key) const
{
    if (!firmEnabled_.value(key, true))
        return false;
    if (MuhMenu::changesData(key) && !MuhRun::writeRight())
        return false;
    static const QHash<QString, int> moduleBits = {{QStringLiteral("MDL_İşletme"), 1},
                                                   {QStringLiteral("MDL_Muhasebe"), 2},
                                                   {QStringLiteral("MDL_SMDefter"), 8},
                                                   {QStringLiteral("MDL_Personel"), 4},
                                                   {QStringLiteral("MDL_Otomasyon"), 16}};
    if (const int bit = moduleBits.value(key))
        return (MuhRun::moduleRights() & bit) != 0;
    return true;
}

void FrmMuh_Ana::applyRights()
{
    for (auto i = actions_.cbegin(); i != actions_.cend(); ++i)
        for (QAction *a : i.value())
            a->setEnabled(keyEnabled(i.key()));
    for (auto i = panelItems_.cbegin(); i != panelItems_.cend(); ++i) {
        Qt::ItemFlags f = i.value()->flags();
        i.value()->setFlags(keyEnabled(i.key()) ? (f | Qt::ItemIsEnabled) : (f & ~Qt::ItemIsEnabled));
    }
    // Groups that only change data go grey as a whole without the write right.
    for (const char *g : {"Genel", "Ay_Sonu", "Transfer", "Demirbaş", "Dönembaşı", "Dönemsonu"})
        if (QTreeWidgetItem *t = panelGroups_.value(u(g))) {
            Qt::ItemFlags f = t->flags();
            t->setFlags(MuhRun::writeRight() ? (f | Qt::ItemIsEnabled) : (f & ~Qt::ItemIsEnabled));
        }
}

void FrmMuh_Ana::gs_xxx_design()
{
    const auto set = [this](const QString &key, const QString &caption, const QString &tip) {
        for (QAction *a : actions_.value(key))
            a->setText(caption);
        if (QTreeWidgetItem *p = panelItems_.value(key)) {
            p->setText(0, caption);
            p->setToolTip(0, tip);
        }
    };
    const QVariant kind = MdlQuxorGenel::firmValue(QStringLiteral("Vergi Türü"));
    // A firm without the setting counts as an income-tax payer.
    const int vt = kind.isValid() && !kind.isNull() ? kind.toInt() : 0;
    if (vt == 0)
        set(QStringLiteral("Kurumlar_Gelir_Vergisi_Beyannamesi"), QStringLiteral("Gelir Vergisi Beyannamesi"),
            QStringLiteral("Yıllık (Gelir Vergisi) beyannamesi değerler/döküm/XML işlemleri"));
    else if (vt == 1)
        set(QStringLiteral("Kurumlar_Gelir_Vergisi_Beyannamesi"), QStringLiteral("Kurumlar Vergisi Beyannamesi"),
            QStringLiteral("Yıllık (Kurumlar Vergisi) beyannamesi değerler/döküm/XML işlemleri"));
    else
        set(QStringLiteral("Kurumlar_Gelir_Vergisi_Beyannamesi"), QStringLiteral("Kurumlar / Gelir Vergisi Beyannamesi"),
            QStringLiteral("Kurumlar / Gelir Vergisi Beyannamesi"));
    if (mdlQuxorDB::puYil_int() >= 2020)
        set(QStringLiteral("Gelir_Stopaj_Beyannamesi"), QStringLiteral("Muhtasar ve Prim Hizmet Beyannamesi"),
            QStringLiteral("Muhtasar ve Prim Hizmet (MuhSgk) beyannamesi değerler/döküm/XML işlemleri işlemleri "));
    else
        set(QStringLiteral("Gelir_Stopaj_Beyannamesi"), QStringLiteral("Gelir Stopaj Beyannamesi"),
            QStringLiteral("Gelir stopaj (muhtasar) beyannamesi değerler/döküm/XML işlemleri işlemleri"));
    const bool tick = MdlMuhasebe::puYevNumHspBakim_bln();
    for (QAction *a : actions_.value(QStringLiteral("YevnumHspbakim"))) {
        const QSignalBlocker b(a);
        a->setChecked(tick);
    }
}

void FrmMuh_Ana::setGoToOpener(int code, GoToOpener open) { goToOpener(code) = open; }

void FrmMuh_Ana::ModulYonlendir()
{
    while (MuhRun::goTo() != 0 && !MuhRun::quitFlag()) {
        if (!lastItemKey_.isEmpty())
            setItemSelected(lastItemKey_, false);
        const int code = MuhRun::goTo();
        const QString key = code == 1 ? QStringLiteral("Hesap_Planı") : QStringLiteral("Fiş_İşlemleri");
        lastItemKey_ = key;
        setItemSelected(key, true);
        MuhRun::setGoTo(0);
        if (GoToOpener open = goToOpener(code)) {
            open(*this);  // the window leaves the next code behind
        } else {
            const MuhMenu::Item *it = MuhMenu::find(key);
            MdlWQForm::MsgBoxEX(MuhMenu::notInThisVersion(u(it->caption)), QString(), QString(),
                                QStringLiteral("Genel Muhasebe"), 0, 64);
        }
    }
}

void FrmMuh_Ana::moveGroup(int step)
{
    const int n = panel_->topLevelItemCount();
    if (n == 0)
        return;
    QTreeWidgetItem *cur = panel_->currentItem();
    while (cur && cur->parent())
        cur = cur->parent();
    int i = cur ? panel_->indexOfTopLevelItem(cur) : -1;
    i = ((i + step) % n + n) % n;
    for (int k = 0; k < n; ++k)
        panel_->topLevelItem(k)->setExpanded(k == i);
    panel_->setCurrentItem(panel_->topLevelItem(i));
}

bool FrmMuh_Ana::event(QEvent *e)
{
    // Ctrl+Tab walks the panel's groups instead of the focus chain.
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && (k->modifiers() & Qt::ControlModifier)) {
            if (e->type() == QEvent::KeyPress)
                moveGroup((k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier)) ? -1 : 1);
            e->accept();
            return true;
        }
    }
    return QDialog::event(e);
}

void FrmMuh_Ana::keyPressEvent(QKeyEvent *e)
{
    // Esc closes like the close button: the module ends with its code (1).
    QDialog::keyPressEvent(e);
}

namespace MuhAction {

void hesapPlani(FrmMuh_Ana &w)
{
    MuhRun::setGoTo(1);
    w.ModulYonlendir();
}

void fisIslemleri(FrmMuh_Ana &w)
{
    MuhRun::setGoTo(2);
    w.ModulYonlendir();
}

void mukellefKayit(FrmMuh_Ana &w) { MuhMukellef::gMukSecim(&w); }

void yevmiyeNumaralama(FrmMuh_Ana &) { MuhIslem::numarala(0); }
void referansNumaralama(FrmMuh_Ana &) { MuhIslem::numarala(1); }

void yevnumHspBakim(FrmMuh_Ana &w)
{
    const QList<QAction *> a = w.menuActions(QStringLiteral("YevnumHspbakim"));
    const bool on = !a.isEmpty() && a.first()->isChecked();
    if (!MuhIslem::hesapBakimiAyarla(on))
        for (QAction *x : a) {
            const QSignalBlocker b(x);
            x->setChecked(!on);
        }
}

void fisToplamDegerleri(FrmMuh_Ana &) { MuhIslem::fisToplamlariYenile(); }

void hakkinda(FrmMuh_Ana &)
{
    MdlWQForm::MsgBoxEX(QStringLiteral("QUXOR Genel Muhasebe"), QString(), QString(), QStringLiteral("Hakkında"), 0, 64);
}

void modulDegistir(FrmMuh_Ana &w)
{
    const QString key = w.runningKey();
    if (key == QLatin1String("MDL_Desktop")) {
        w.showMinimized();
        return;
    }
    if (key == QLatin1String("MDL_None")) {
        if (MdlWQForm::MsgBoxEX(QStringLiteral("Programdan çıkmak istediğinize emin misiniz?"), QString(), QString(),
                                QStringLiteral("Çıkış"), 4, 32, 7) != 6)
            return;
        MuhRun::setNextModule(0);
        MuhRun::setQuitFlag(true);
        return;
    }
    static const QHash<QString, int> codes = {{QStringLiteral("MDL_İşletme"), 2},
                                              {QStringLiteral("MDL_Muhasebe"), 3},
                                              {QStringLiteral("MDL_Personel"), 4},
                                              {QStringLiteral("MDL_SMDefter"), 5},
                                              {QStringLiteral("MDL_Otomasyon"), 6}};
    MuhRun::setNextModule(codes.value(key, 1));
    MuhRun::setQuitFlag(true);
}

}  // namespace MuhAction
