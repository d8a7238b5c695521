#include "muh/FrmMuh_Ana.h"

#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"

#include "muh/MdlMuhasebe_Islem.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhChrome.h"
#include "muh/MuhMenu.h"
#include "qxrforms/core/MdlAcklm.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/clsQuxorForm.h"
#include "ui/menus/cPopupMenu.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QShortcut>
#include <QtGui/QTextDocumentFragment>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

QString u(const char *s) { return s ? QString::fromUtf8(s) : QString(); }

FrmMuh_Ana::GoToOpener &goToOverride(int code)
{
    static FrmMuh_Ana::GoToOpener openers[2] = {nullptr, nullptr};
    return openers[code == 1 ? 0 : 1];
}

// One menu-text item: caption, key, shortcut, level, item data (1 check),
// reserved, enabled, visible, ticked, image.
QString menuRow(const QString &caption, const QString &key, const QString &shortcut, int level, bool check, int image)
{
    return QStringLiteral("%1,%2,%3,%4,%5,0,-1,-1,0,%6,")
        .arg(caption, key, shortcut)
        .arg(level)
        .arg(check ? 1 : 0)
        .arg(image);
}

// Small drawn glyphs for the panel's groups and items, by image number.
QIcon drawIcon(int n)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor colours[] = {QColor(52, 101, 164), QColor(78, 154, 6),  QColor(196, 160, 0),
                                     QColor(117, 80, 123), QColor(206, 92, 0),  QColor(32, 140, 150),
                                     QColor(164, 0, 0),    QColor(85, 87, 83)};
    p.setBrush(colours[qAbs(n) % 8]);
    p.setPen(QColor(40, 40, 40));
    if (n % 2)
        p.drawEllipse(3, 3, 10, 10);
    else
        p.drawRoundedRect(3, 3, 10, 10, 2, 2);
    return QIcon(pm);
}

QIcon panelIcon(int n)
{
    static QHash<int, QIcon> made;
    auto it = made.find(n);
    if (it == made.end())
        it = made.insert(n, drawIcon(n));
    return *it;
}

// Groups the panel greys as a whole without the write right.
const char *const kDataGroups[] = {"Genel", "Ay_Sonu", "Transfer", "Demirbaş", "Dönembaşı", "Dönemsonu"};

}  // namespace

QString FrmMuh_Ana::menuText()
{
    QString t;
    const auto &groups = MuhMenu::groups();
    for (int g = 0; g < groups.size(); ++g) {
        t += menuRow(u(groups[g].caption), u(groups[g].menuKey), QString(), 0, false, groups[g].image);
        bool inNumbering = false;
        for (const MuhMenu::Item &it : MuhMenu::items()) {
            if (it.group != g)
                continue;
            const QString key = u(it.key);
            const bool sub = it.flags & MuhMenu::SubItem;
            if (inNumbering && !sub)
                inNumbering = false;
            const int level = sub ? 2 : 1;
            if (key == QLatin1String("Yevmiye_Numaralama"))
                t += menuRow(QStringLiteral("-Yevmiye"), QString(), QString(), 2, false, 0);
            else if (key == QLatin1String("Referans_Numaralama"))
                t += menuRow(QStringLiteral("-Referans"), QString(), QString(), 2, false, 0);
            else if (it.flags & MuhMenu::SepBefore)
                t += menuRow(QStringLiteral("-"), QString(), QString(), level, false, 0);
            if (key == QLatin1String("Numaralamalar"))
                inNumbering = true;
            t += menuRow(u(it.caption), key, u(it.shortcut), level, it.flags & MuhMenu::Check, groups[g].image);
        }
    }
    return t;
}

QString FrmMuh_Ana::panelText()
{
    const QString f = QStringLiteral("©");
    QStringList rows;
    const auto &groups = MuhMenu::groups();
    for (int g = 0; g < groups.size(); ++g) {
        if (!*groups[g].panelKey)
            continue;
        const QString caption = groups[g].panelCaption ? u(groups[g].panelCaption) : u(groups[g].caption);
        rows << caption + f + u(groups[g].panelKey) + f + QStringLiteral("1") + f
                    + (groups[g].panelTip ? u(groups[g].panelTip) : caption) + f + QString::number(groups[g].image);
        for (const MuhMenu::Item &it : MuhMenu::items()) {
            if (it.group != g || !(it.flags & MuhMenu::OnPanel))
                continue;
            QString caption = it.panelCaption ? u(it.panelCaption) : u(it.caption);
            caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
            rows << caption + f + u(it.key) + f + QStringLiteral("0") + f + (it.tip ? u(it.tip) : caption) + f
                        + QString::number(groups[g].image);
        }
    }
    return rows.join(QStringLiteral("®"));
}

FrmMuh_Ana::FrmMuh_Ana(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMuh_Ana"));
    setWindowTitle(QStringLiteral("Genel Muhasebe"));
    resize(1000, 660);

    CtlForm1 = new CtlForm(this);
    QVariantMap look = MuhChrome::windowProperties(QStringLiteral("Genel Muhasebe"));
    look.insert(QStringLiteral("MenuText"), menuText());
    CtlForm1->ReadProperties(look);

    // The docking frame: pane 1 the task panel, pane 2 (centre) the content.
    DPane1 = new DockingPane(this);
    DPane1->setObjectName(QStringLiteral("DPane1"));
    DPane1->setTag(QStringLiteral("02.00.0000"));
    CtlCont1 = new QWidget(DPane1);
    CtlCont1->setObjectName(QStringLiteral("CtlCont1"));
    auto *cv = new QVBoxLayout(CtlCont1);
    title_ = new QLabel(QStringLiteral("Genel Muhasebe"), CtlCont1);
    title_->setObjectName(QStringLiteral("lblBaslik"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setStyleSheet(QStringLiteral("color: #7890a8; font-size: 22pt; font-weight: bold;"));
    cv->addStretch(1);
    cv->addWidget(title_);
    cv->addStretch(2);
    DPane1->setCentralWidget(CtlCont1);

    CtlPanel1 = new CtlTPanel(this);
    CtlPanel1->setObjectName(QStringLiteral("CtlPanel1"));
    CtlPanel1->setIconProvider(&panelIcon);
    CtlPanel1->ReadProperties({{QStringLiteral("ItemText"), panelText()},
                               {QStringLiteral("ShortKeys"), true},
                               {QStringLiteral("IsShortKeyCaption"), false},
                               {QStringLiteral("Version"), QStringLiteral("01.00.0000")},
                               {QStringLiteral("fontSize"), 9}});
    CtlPanel1->setLook(QStringLiteral("Expantable"), true);
    dPaneCreate(DPane1, DockingPane::DockLeft, CtlPanel1, DockingPane::NoCloseable, QStringLiteral("Görevler"), nullptr,
                1, 230);
    for (const char *g : {"Genel", "Raporlar"})
        CtlPanel1->setGroupExpanded(u(g), true);

    cQuxorForm = new clsQuxorForm(this);
    cQuxorForm->Init_TPanel(CtlPanel1);
    cQuxorForm->Init_DPane(DPane1, QStringLiteral("Muhasebe\\FrmMuh_Ana\\dpane"));
    cQuxorForm->init(CtlForm1, QStringLiteral("Muhasebe\\FrmMuh_Ana"));
    DPane1->loadStateFromString(cQuxorForm->DPaneRead());
    CtlForm1->InitMenu();

    connect(CtlForm1, &CtlForm::Resize, this, &FrmMuh_Ana::layoutContent);
    connect(CtlForm1, &CtlForm::MenuClick, this, [this](const QString &key, int) { menuClick(key); });
    // The companion re-enables the rights-bound entries before each showing
    // of the menu; the key table's own state comes after it.
    connect(CtlForm1, &CtlForm::BeforeMenuShow, this, &FrmMuh_Ana::applyRights);
    connect(CtlForm1, &CtlForm::Init, this, &FrmMuh_Ana::applyRights);
    connect(CtlForm1, &CtlForm::CloseClick, this, &QDialog::reject);
    connect(CtlForm1, &CtlForm::SBarClick, this, [this]() { menuClick(QStringLiteral("Mükellef_Kayıt_İşlemleri")); });
    connect(CtlPanel1, &CtlTPanel::ItemClick, this, [this](CtlTPanelItem *item) { menuClick(item->key()); });
    buildShortcuts();
    applyRights();
    layoutContent();
}

FrmMuh_Ana::~FrmMuh_Ana() = default;

void FrmMuh_Ana::buildShortcuts()
{
    for (const MuhMenu::Item &it : MuhMenu::items()) {
        if (!it.shortcut || !*it.shortcut)
            continue;
        const QString key = u(it.key);
        auto *s = new QShortcut(QKeySequence(u(it.shortcut)), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this, key]() { menuClick(key); });
    }
}

void FrmMuh_Ana::layoutContent()
{
    DPane1->setGeometry(CtlForm1->FrameLeft(), CtlForm1->FrameTop(), CtlForm1->FrameWidth(), CtlForm1->FrameHeight());
}

void FrmMuh_Ana::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    layoutContent();
}

void FrmMuh_Ana::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    MdlQuxorGenel::gKulTnmRapor_Doldur(this);
    applyRights();
    layoutContent();
}

void FrmMuh_Ana::setItemSelected(const QString &key, bool on) { CtlPanel1->setItemSelected(key, on); }

void FrmMuh_Ana::clearGroup(const QString &groupKey)
{
    if (cPopupMenu *m = CtlForm1->menu(); m && m->IsMenuItemExist(groupKey))
        m->ClearSubMenusOfItem(groupKey);
    CtlPanel1->groupItemsClear(groupKey);
}

void FrmMuh_Ana::addMenuItem(const QString &caption, const QString &parentKey, int icon, const QString &key)
{
    if (cPopupMenu *m = CtlForm1->menu(); m && m->IsMenuItemExist(parentKey))
        m->addItem(caption, QString(), 0, m->IndexForKey(parentKey), icon, false, true, key);
}

void FrmMuh_Ana::addPanelItem(const QString &key, const QString &caption, const QString &groupKey,
                              const QString &toolTip, int kind, int icon)
{
    CtlPanel1->itemAdd(key, caption, groupKey, toolTip, kind, icon);
}

void FrmMuh_Ana::menuClick(const QString &key)
{
    if (key.startsWith(QLatin1String("KulRpr_"))) {
        // A saved user report, in view mode.
        lastItemKey_ = key;
        setItemSelected(key, true);
        MdlQuxorGenel::gKulTnmRapor_Goster(key.mid(7), true);
        ModulYonlendir();
        if (!MdlCtlForm::puQuit_bln()) {
            setItemSelected(key, false);
            lastItemKey_.clear();
        } else {
            hide();
        }
        return;
    }
    const MuhMenu::Item *it = MuhMenu::find(key);
    if (!it) {
        // The user-report group's entries are the office's saved reports; it is
        // an entry of its own only while there is none.
        if (key == QLatin1String("group_kullanici_old")) {
            MdlWQForm::MsgBoxEX(QStringLiteral("Kayıtlı kullanıcı tanımlı rapor yok.\nRaporlar Servis menüsündeki "
                                               "'Kullanıcı Tanımlı Rapor Oluştur' ile tasarlanır."),
                                QString(), QString(), QStringLiteral("Genel Muhasebe"), 0, 64);
            return;
        }
        // A group with no entries in this version is an entry of the menu itself.
        const auto &groups = MuhMenu::groups();
        for (int g = 0; g < groups.size(); ++g) {
            if (key != u(groups[g].menuKey))
                continue;
            bool empty = true;
            for (const MuhMenu::Item &i : MuhMenu::items())
                empty = empty && i.group != g;
            if (empty)
                MdlWQForm::MsgBoxEX(MuhMenu::notInThisVersion(u(groups[g].caption)), QString(), QString(),
                                    QStringLiteral("Genel Muhasebe"), 0, 64);
        }
        return;
    }
    // A key the user may not use does nothing, whichever path it came by; a
    // module's key says why.
    if (!keyEnabled(key)) {
        if (key.startsWith(QLatin1String("MDL_")) && !MdlQuxorGenel::moduleOffered(key))
            MdlQuxorGenel::gModulDegistir(key);
        return;
    }
    lastItemKey_ = key;
    setItemSelected(key, true);
    if (it->open)
        it->open(*this);
    else
        MdlWQForm::MsgBoxEX(MuhMenu::notInThisVersion(u(it->caption)), QString(), QString(),
                            QStringLiteral("Genel Muhasebe"), 0, 64);
    if (!MdlCtlForm::puQuit_bln()) {
        // The go-to loop may have marked another item meanwhile.
        setItemSelected(key, false);
        setItemSelected(lastItemKey_, false);
        lastItemKey_.clear();
    }
    if (MdlCtlForm::puQuit_bln())
        hide();
}

void FrmMuh_Ana::setStatusCaption(const QString &text)
{
    CtlForm1->setSBarCaption(text);
    title_->setText(text.isEmpty() ? QStringLiteral("Genel Muhasebe") : QStringLiteral("Genel Muhasebe\n") + text);
}
QString FrmMuh_Ana::statusCaption() const { return CtlForm1->SBarCaption(); }

void FrmMuh_Ana::setKeyEnabled(const QString &key, bool on)
{
    firmEnabled_[key] = on;
    applyRights();
}

bool FrmMuh_Ana::keyEnabled(const QString &key) const
{
    if (!firmEnabled_.value(key, true))
        return false;
    if (!MuhRun::writeRight()) {
        // The data-changing keys and those the companion binds to the same
        // sub-module right.
        static const QStringList bound = clsQuxorForm::subMenuKeys(3);
        if (MuhMenu::changesData(key) || bound.contains(key))
            return false;
    }
    return MdlQuxorGenel::moduleOffered(key);
}

void FrmMuh_Ana::applyRights()
{
    cPopupMenu *menu = CtlForm1->menu();
    for (const MuhMenu::Item &it : MuhMenu::items()) {
        const QString key = u(it.key);
        const bool on = keyEnabled(key);
        if (menu && menu->IndexForKey(key) > 0)
            menu->setEnabled(key, on);
        // The panel redraws itself on every change: only real changes.
        if (CtlPanel1->findItem(key) && CtlPanel1->itemEnabled(key) != on)
            CtlPanel1->setItemEnabled(key, on);
    }
    for (const char *g : kDataGroups) {
        if (CtlPanel1->findGroup(u(g)) && CtlPanel1->groupEnabled(u(g)) != MuhRun::writeRight())
            CtlPanel1->setGroupEnabled(u(g), MuhRun::writeRight());
        if (menu && menu->IndexForKey(u(g)) > 0)
            menu->setEnabled(u(g), MuhRun::writeRight());
    }
}

QString FrmMuh_Ana::menuCaption(const QString &key) const
{
    cPopupMenu *menu = CtlForm1->menu();
    if (!menu || menu->IndexForKey(key) <= 0)
        return QString();
    // The menu caption carries the shortcut after a tab.
    return menu->caption(key).section(QLatin1Char('\t'), 0, 0);
}

QString FrmMuh_Ana::panelCaption(const QString &key) const
{
    // What the item shows: the first line of its drawn caption (the short
    // key label may follow).
    QWidget *w = panelWidget(key);
    if (!w)
        return QString();
    for (QLabel *l : w->findChildren<QLabel *>())
        if (!l->text().isEmpty()) {
            const QString plain = QTextDocumentFragment::fromHtml(l->text()).toPlainText().trimmed();
            return plain.section(QLatin1Char('\n'), 0, 0).trimmed();
        }
    return QString();
}

bool FrmMuh_Ana::menuEnabled(const QString &key) const
{
    cPopupMenu *menu = CtlForm1->menu();
    return menu && menu->IndexForKey(key) > 0 && menu->enabled(key);
}

bool FrmMuh_Ana::panelEnabled(const QString &key) const
{
    return CtlPanel1->findItem(key) && CtlPanel1->itemEnabled(key);
}

bool FrmMuh_Ana::panelSelected(const QString &key) const
{
    CtlTPanelItem *it = CtlPanel1->findItem(key);
    return it && it->selected();
}

QStringList FrmMuh_Ana::menuKeys() const
{
    QStringList out;
    const auto &groups = MuhMenu::groups();
    const QString numbering = menuCaption(QStringLiteral("Numaralamalar"));
    for (const MuhMenu::Item &it : MuhMenu::items()) {
        const QString key = u(it.key);
        if (key == QLatin1String("Numaralamalar"))
            continue;
        QStringList path{u(groups[it.group].caption)};
        if (it.flags & MuhMenu::SubItem)
            path << numbering;
        path << menuCaption(key);
        out << key + QLatin1Char('\t') + path.join(QLatin1Char('|')) + QLatin1Char('\t') + u(it.shortcut);
    }
    return out;
}

bool FrmMuh_Ana::menuChecked(const QString &key) const
{
    cPopupMenu *menu = CtlForm1->menu();
    return menu && menu->IndexForKey(key) > 0 && menu->checked(key);
}

void FrmMuh_Ana::setMenuChecked(const QString &key, bool on)
{
    if (cPopupMenu *menu = CtlForm1->menu(); menu && menu->IndexForKey(key) > 0)
        menu->setChecked(key, on);
}

QWidget *FrmMuh_Ana::panelWidget(const QString &key) const
{
    CtlTPanelItem *it = CtlPanel1->findItem(key);
    return it ? it->widget() : nullptr;
}

void FrmMuh_Ana::gs_xxx_design()
{
    const auto set = [this](const QString &key, const QString &caption, const QString &tip) {
        if (cPopupMenu *menu = CtlForm1->menu(); menu && menu->IndexForKey(key) > 0)
            menu->setCaption(key, caption);
        if (CtlPanel1->findItem(key)) {
            CtlPanel1->setItemCaption(key, caption);
            CtlPanel1->setItemToolTip(key, tip);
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
    setMenuChecked(QStringLiteral("YevnumHspbakim"), MdlMuhasebe::puYevNumHspBakim_bln());
}

void FrmMuh_Ana::setGoToOpener(int code, GoToOpener open) { goToOverride(code) = open; }

void FrmMuh_Ana::ModulYonlendir()
{
    while (MuhRun::goTo() != 0 && !MdlCtlForm::puQuit_bln()) {
        if (!lastItemKey_.isEmpty())
            setItemSelected(lastItemKey_, false);
        const int code = MuhRun::goTo();
        const QString key = code == 1 ? QStringLiteral("Hesap_Planı") : QStringLiteral("Fiş_İşlemleri");
        lastItemKey_ = key;
        setItemSelected(key, true);
        MuhRun::setGoTo(0);
        GoToOpener open = goToOverride(code);
        if (!open)
            open = MuhMenu::goToWindow(code);
        if (open) {
            open(*this);  // the window leaves the next code behind
        } else {
            const MuhMenu::Item *it = MuhMenu::find(key);
            MdlWQForm::MsgBoxEX(MuhMenu::notInThisVersion(u(it->caption)), QString(), QString(),
                                QStringLiteral("Genel Muhasebe"), 0, 64);
        }
    }
}

bool FrmMuh_Ana::event(QEvent *e)
{
    // Ctrl+Tab walks the panel's groups instead of the focus chain.
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && (k->modifiers() & Qt::ControlModifier)) {
            if (e->type() == QEvent::KeyPress) {
                if (k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier))
                    CtlPanel1->groupPrevious();
                else
                    CtlPanel1->groupNext();
            }
            e->accept();
            return true;
        }
    }
    return QDialog::event(e);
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

// The party register's maintenance list; what it gives back is not used.
void aciklamaKayit(FrmMuh_Ana &) { (void)MdlAcklm::AcklmListe(0, QString()); }

void yevmiyeNumaralama(FrmMuh_Ana &) { MuhIslem::numarala(0); }
void referansNumaralama(FrmMuh_Ana &) { MuhIslem::numarala(1); }

void yevnumHspBakim(FrmMuh_Ana &w)
{
    // The chrome ticked or unticked the item before the click came here.
    const bool on = w.menuChecked(QStringLiteral("YevnumHspbakim"));
    if (!MuhIslem::hesapBakimiAyarla(on))
        w.setMenuChecked(QStringLiteral("YevnumHspbakim"), !on);
}

void fisToplamDegerleri(FrmMuh_Ana &) { MuhIslem::fisToplamlariYenile(); }

void hakkinda(FrmMuh_Ana &)
{
    MdlWQForm::MsgBoxEX(QStringLiteral("QUXOR Genel Muhasebe"), QString(), QString(), QStringLiteral("Hakkında"), 0, 64);
}

void modulDegistir(FrmMuh_Ana &w) { MdlQuxorGenel::gModulDegistir(w.runningKey()); }

}  // namespace MuhAction

#include "moc_FrmMuh_Ana.cpp"
