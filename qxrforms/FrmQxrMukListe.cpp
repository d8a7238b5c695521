#include "qxrforms/FrmQxrMukListe.h"
#include "common/services/ServiceDb.h"

#include "qxrforms/FrmQxrYeniMukellef.h"
#include "qxrforms/core/QxrModule.h"
#include "qxrforms/core/TaxpayerMaintenance.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlNewWQKur.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/clsQuxorForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/menus/cPopupMenu.h"

#include <QtCore/QFileInfo>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kChosen = QStringLiteral("Mükellef Seçildi");
const QString kEnd = QStringLiteral("Sonlandır");

std::function<int(int)> &rightsProvider()
{
    static std::function<int(int)> p;
    return p;
}
std::function<bool(QWidget *, FrmQxrMukListe::NewTaxpayerValues &)> &newAsker()
{
    static std::function<bool(QWidget *, FrmQxrMukListe::NewTaxpayerValues &)> a;
    return a;
}
std::function<void(QWidget *, const QString &, const QString &)> &cardOpener()
{
    static std::function<void(QWidget *, const QString &, const QString &)> o;
    return o;
}

QString item(const QString &caption, const QString &key, int level, const QString &shortcut = QString(),
             bool visible = true)
{
    return QStringLiteral("%1,%2,%3,%4,0,0,-1,%5,0,0,").arg(caption, key, shortcut).arg(level).arg(visible ? -1 : 0);
}

QString menuText()
{
    return item(QStringLiteral("Seçenekler"), QStringLiteral("Genel"), 0) +
           item(QStringLiteral("Mükellef Yeni"), QStringLiteral("Mükellef_Yeni"), 1, QStringLiteral("Ctrl+Y")) +
           item(QStringLiteral("Mükellef Güncelle"), QStringLiteral("Mükellef_Güncelle"), 1, QStringLiteral("Ctrl+G")) +
           item(QStringLiteral("Mükellef Sil"), QStringLiteral("Mükellef_Sil"), 1) +
           item(QStringLiteral("Yıl Sil"), QStringLiteral("Yıl_Sil"), 1) +
           item(QStringLiteral("Geçici İptal Listesine Ata"), QStringLiteral("Rezerve"), 0) +
           item(QStringLiteral("-"), QStringLiteral("Sep1"), 0) +
           item(QStringLiteral("Listeyi Yenile"), QStringLiteral("Listeyi_Yenile"), 0, QStringLiteral("F5")) +
           item(QStringLiteral("-"), QStringLiteral("Sep2"), 0) +
           item(QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"), 0) +
           item(QStringLiteral("-"), QStringLiteral("Sep3"), 0) +
           item(QStringLiteral("Ön İzleme"), QStringLiteral("Ön İzleme"), 0) +
           item(QStringLiteral("Yıl Bazlı Mükellef Listesi (csv)"), QStringLiteral("mukList_csv"), 0) +
           item(QStringLiteral("-"), QStringLiteral("SepParam"), 0, QString(), false) +
           item(QStringLiteral("Genel Parametreler"), QStringLiteral("Genel_Parametreler"), 0, QStringLiteral("Ctrl+P"), false) +
           item(QStringLiteral("Popup1"), QStringLiteral("Popup1"), 0, QString(), false) +
           item(QStringLiteral("Geri Al"), QStringLiteral("Geri_Al"), 1);
}

QString panelText(const QString &entity)
{
    const QString f = QStringLiteral("©"), r = QStringLiteral("®");
    auto row = [&](const QString &caption, const QString &key, int kind, int icon) {
        return caption + f + key + f + QString::number(kind) + f + caption + f + QString::number(icon);
    };
    const QString e = qx::upperTr(entity.left(1)) + entity.mid(1);
    return QStringList{row(QStringLiteral("Seçenekler"), QStringLiteral("Seçenekler"), 1, 0),
                       row(e + QStringLiteral(" (Yeni)"), QStringLiteral("Mükellef_Yeni"), 0, 1),
                       row(e + QStringLiteral(" (Güncelle)"), QStringLiteral("Mükellef_Güncelle"), 0, 2),
                       row(e + QStringLiteral(" (Sil)"), QStringLiteral("Mükellef_Sil"), 0, 3),
                       row(QStringLiteral("Yıl Sil"), QStringLiteral("Yıl_Sil"), 0, 4),
                       row(QStringLiteral("Geçici İptal Listesine Ata"), QStringLiteral("Rezerve"), 0, 5)}
        .join(r);
}

GridColumn *addColumn(GridControl *g, const QString &key, int widthPx, bool visible = true)
{
    GridColumn *c = g->columns().add(key);
    c->setCaption(key);
    c->setDataField(key);
    c->setWidth(widthPx * 15);
    c->setVisible(visible);
    c->setEditType(0);
    return c;
}

GridControl *makeGrid(QWidget *parent, const QString &name)
{
    auto *g = new GridControl(parent);
    g->setObjectName(name);
    g->setDataMode(99);
    g->setAllowAddNew(false);
    g->setAllowDelete(false);
    g->setAllowEdit(false);
    return g;
}

}  // namespace

static std::function<void(QWidget *, bool)> &parameterOpener()
{
    static std::function<void(QWidget *, bool)> o;
    return o;
}

void FrmQxrMukListe::setRightsProvider(std::function<int(int)> provider) { rightsProvider() = std::move(provider); }
void FrmQxrMukListe::setNewTaxpayerAsker(std::function<bool(QWidget *, NewTaxpayerValues &)> asker)
{
    newAsker() = std::move(asker);
}
void FrmQxrMukListe::setCardOpener(std::function<void(QWidget *, const QString &, const QString &)> opener)
{
    cardOpener() = std::move(opener);
}
void FrmQxrMukListe::setParameterOpener(std::function<void(QWidget *, bool)> opener) { parameterOpener() = std::move(opener); }

QString FrmQxrMukListe::entityCaption() const
{
    const QString e = QxrModule::of(kind_).entityWord;
    return qx::upperTr(e.left(1)) + e.mid(1);
}

FrmQxrMukListe::FrmQxrMukListe(int moduleKind, QWidget *parent) : QDialog(parent), kind_(moduleKind)
{
    QX_TRACE("FrmQxrMukListe", "Form_Load");
    setObjectName(QStringLiteral("FrmQxrMukListe"));
    const QxrModule::Constants c = QxrModule::of(kind_);
    settingsKey_ = c.settingsWord + QStringLiteral("\\servis\\") + c.entityWord;
    resize(860, 520);

    chrome_ = new CtlForm(this);
    chrome_->ReadProperties({{QStringLiteral("Caption"), entityCaption() + QStringLiteral(" Kayıt İşlemleri")},
                             {QStringLiteral("MenuText"), menuText()},
                             {QStringLiteral("Sizable"), true},
                             {QStringLiteral("SBarVisible"), true}});
    content_ = new QWidget(this);
    auto *lay = new QHBoxLayout(content_);
    lay->setContentsMargins(2, 2, 2, 2);
    auto *split = new QSplitter(Qt::Horizontal, content_);
    split->setObjectName(QStringLiteral("DPane1"));
    lay->addWidget(split);

    auto *bbar = new QWidget(split);
    bbar->setObjectName(QStringLiteral("CtlContBBar"));
    auto *bl = new QVBoxLayout(bbar);
    bl->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(bbar);
    tabs_->setObjectName(QStringLiteral("TabControl1"));
    panel_ = new CtlTPanel(tabs_);
    panel_->setObjectName(QStringLiteral("CtlPanel1"));
    panel_->ReadProperties({{QStringLiteral("ItemText"), panelText(c.entityWord)}, {QStringLiteral("fontSize"), 9},
                            {QStringLiteral("ShortKeys"), false}});
    tabs_->addTab(panel_, QStringLiteral("Seçenekler"));
    auto *hiddenPage = new QWidget(tabs_);
    auto *hl = new QVBoxLayout(hiddenPage);
    hl->setContentsMargins(0, 0, 0, 0);
    gGizli_ = makeGrid(hiddenPage, QStringLiteral("GridGizli"));
    hl->addWidget(gGizli_);
    tabs_->addTab(hiddenPage, QStringLiteral("Geçici İptal"));
    bl->addWidget(tabs_, 1);
    chkEdit_ = new QPushButton(QStringLiteral("Liste Adlarını Düzenle"), bbar);
    chkEdit_->setObjectName(QStringLiteral("ChkEdit"));
    chkEdit_->setCheckable(true);
    bl->addWidget(chkEdit_);

    auto *cmuk = new QWidget(split);
    cmuk->setObjectName(QStringLiteral("CtlContMuk"));
    auto *ml = new QVBoxLayout(cmuk);
    ml->setContentsMargins(0, 0, 0, 0);
    gMuk_ = makeGrid(cmuk, QStringLiteral("GridMuk"));
    ml->addWidget(gMuk_, 1);
    label_ = new QLabel(cmuk);
    label_->setObjectName(QStringLiteral("CtlLabel1"));
    ml->addWidget(label_);

    auto *ccmd = new QWidget(split);
    ccmd->setObjectName(QStringLiteral("CtlContCmd"));
    auto *cl = new QVBoxLayout(ccmd);
    cl->setContentsMargins(0, 0, 0, 0);
    gYil_ = makeGrid(ccmd, QStringLiteral("GridYil"));
    cl->addWidget(gYil_, 1);
    if (kind_ == 4) {
        gAy_ = makeGrid(ccmd, QStringLiteral("GridAy"));
        cl->addWidget(gAy_, 1);
    }
    kmt_ = new QPushButton(QStringLiteral("Seç"), ccmd);
    kmt_->setObjectName(QStringLiteral("Kmt"));
    cl->addWidget(kmt_);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 0);
    split->setSizes({200, 400, 260});

    buildGrids();

    companion_ = new clsQuxorForm(this);
    companion_->Init_TPanel(panel_);
    companion_->init(chrome_, settingsKey_);
    chrome_->InitMenu();
    // Item captions carry the entity word.
    if (cPopupMenu *m = chrome_->menu()) {
        const QString e = qx::upperTr(c.entityWord.left(1)) + c.entityWord.mid(1);
        m->setCaption(QStringLiteral("Mükellef_Yeni"), e + QStringLiteral(" (Yeni)"));
        m->setCaption(QStringLiteral("Mükellef_Güncelle"), e + QStringLiteral(" (Güncelle)"));
        m->setCaption(QStringLiteral("Mükellef_Sil"), e + QStringLiteral(" (Sil)"));
        m->setCaption(QStringLiteral("mukList_csv"), e + QStringLiteral(" Listesi (csv)"));
    }
    if (cPopupMenu *m = chrome_->menu()) {
        if (kind_ == 4) {
            m->setVisible(QStringLiteral("SepParam"), true);
            m->setVisible(QStringLiteral("Genel_Parametreler"), true);
        } else if (kind_ == 6) {
            m->setVisible(QStringLiteral("mukList_csv"), false);
        }
    }
    connect(chrome_, &CtlForm::MenuClick, this, [this](const QString &key, int) { menuClick(key); });
    connect(chrome_, &CtlForm::CloseClick, this, &FrmQxrMukListe::closeClick);
    connect(chrome_, &CtlForm::Resize, this, &FrmQxrMukListe::layoutContent);
    connect(chrome_, &CtlForm::ShortKeyClick, this, [this](const QString &key, ClsShortKey *) {
        if (key.compare(QLatin1String("CTRL+F5"), Qt::CaseInsensitive) == 0)
            rebuild(true);
    });
    connect(panel_, &CtlTPanel::ItemClick, this, [this](CtlTPanelItem *it) { chrome_->MenuEmulateClick(it->key()); });
    connect(kmt_, &QPushButton::clicked, this, &FrmQxrMukListe::choose);
    connect(chkEdit_, &QPushButton::toggled, this, &FrmQxrMukListe::editMode);

    searchTimer_ = new QTimer(this);
    searchTimer_->setSingleShot(true);
    searchTimer_->setInterval(500);
    connect(searchTimer_, &QTimer::timeout, this, [this] { typed_.clear(); });

    moduleDir_ = mdlQuxorDB::puModulDir_str(kind_);
    version_ = mdlQuxorDB::puPrmVersion_str();
    if (kind_ == 4)
        prAyOku();
    chrome_->setSBarCaption(QDir::toNativeSeparators(moduleDir_));
    restoreLayout();
    layoutContent();
}

FrmQxrMukListe::~FrmQxrMukListe() { saveLayout(); }

void FrmQxrMukListe::buildGrids()
{
    addColumn(gMuk_, QStringLiteral("Kayıt Bölümü"), 150);
    addColumn(gMuk_, QStringLiteral("Açıklama"), 260);
    addColumn(gYil_, QStringLiteral("İkon"), 34);
    addColumn(gYil_, QStringLiteral("Yıl"), 50);
    addColumn(gYil_, QStringLiteral("Dosya"), 100);
    addColumn(gYil_, QStringLiteral("Sürüm"), 80);
    addColumn(gGizli_, QStringLiteral("Kayıt Bölümü"), 90);
    addColumn(gGizli_, QStringLiteral("Açıklama"), 120);
    if (gAy_) {
        addColumn(gAy_, QStringLiteral("ID"), 34);
        addColumn(gAy_, QStringLiteral("Ay"), 120);
        cGridAy_ = new clsGridEX(this);
        cGridAy_->init(gAy_);
        cGridAy_->setUbIsData(true);
        cGridAy_->setFormChrome(chrome_);
    }
    cGridMuk_ = new clsGridEX(this);
    cGridYil_ = new clsGridEX(this);
    cGridGizli_ = new clsGridEX(this);
    for (auto [g, w] : {std::pair{gMuk_, cGridMuk_}, std::pair{gYil_, cGridYil_}, std::pair{gGizli_, cGridGizli_}}) {
        w->init(g);
        w->setUbIsData(true);
        w->setFormChrome(chrome_);
    }

    connect(cGridMuk_, &clsGridEX::rowChange, this, [this](int) {
        if (yearGate_)
            fillYears();
    });
    connect(cGridYil_, &clsGridEX::rowChange, this, [this](int) { updateStates(); });
    auto press = [this] {
        if (kmt_->isEnabled() && kmt_->isVisible())
            choose();
    };
    connect(cGridMuk_, &clsGridEX::dblClickCell, this, press);
    connect(cGridYil_, &clsGridEX::dblClickCell, this, [this, press] {
        if (cGridYil_->rowCount() > 0)
            press();
    });
    connect(cGridMuk_, &clsGridEX::keyPressBefore, this, [this](int *ch) {
        if (!editing_ && ch && *ch > 31) {
            quickSearch(*ch);
            *ch = 0;
        }
    });
    connect(cGridMuk_, &clsGridEX::keyDownBefore, this, [this, press](int *key, int *shift) {
        if (*shift != 0 || editing_)
            return;
        if (*key == 13) {
            *key = 0;
            press();
        } else if (*key == 39) {
            *key = 0;
            gYil_->setFocus();
        } else if (*key == 46) {
            *key = 0;
            if (commandEnabled(QStringLiteral("Mükellef_Sil")))
                deleteTaxpayer(false);
        }
    });
    connect(cGridYil_, &clsGridEX::keyDownBefore, this, [this, press](int *key, int *shift) {
        if (*shift != 0)
            return;
        if (*key == 13) {
            *key = 0;
            press();
        } else if (*key == 37) {
            *key = 0;
            gMuk_->setFocus();
        } else if (*key == 46) {
            *key = 0;
            if (commandEnabled(QStringLiteral("Yıl_Sil")))
                deleteYear();
        }
    });
    connect(cGridGizli_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*shift == 0 && *key == 46) {
            *key = 0;
            if (!picker_ && (rights_ & 1) && cGridGizli_->rowCount() > 0)
                deleteTaxpayer(true);
        }
    });
    // Context menus outside picker mode.
    connect(cGridMuk_, &clsGridEX::popupMenuShow, this, [this](int, int, int) {
        if (!picker_)
            chrome_->menuPopupShow(QStringLiteral("Genel"), QCursor::pos().x(), QCursor::pos().y());
    });
    connect(cGridGizli_, &clsGridEX::popupMenuShow, this, [this](int, int, int) {
        if (picker_ || cGridGizli_->rowCount() == 0)
            return;
        QMenu m(this);
        QAction *a = m.addAction(QStringLiteral("Geri Al"));
        a->setEnabled(rights_ & 1);
        if (m.exec(QCursor::pos()) == a)
            menuClick(QStringLiteral("Geri_Al"));
    });
    connect(cGridYil_, &clsGridEX::popupMenuShow, this, [this](int, int, int) {
        if (picker_ || cGridYil_->rowCount() == 0)
            return;
        QMenu m(this);
        QAction *a = m.addAction(QStringLiteral("Yıl Sil"));
        a->setEnabled(commandEnabled(QStringLiteral("Yıl_Sil")));
        if (m.exec(QCursor::pos()) == a)
            menuClick(QStringLiteral("Yıl_Sil"));
    });
    // A list name edited in the grid goes to the list entry, then the name file.
    connect(cGridMuk_, &clsGridEX::beforeUpdate, this, [this](bool *cancel) {
        if (!editing_)
            return;
        const QString folder = currentFolder();
        const QString name = cGridMuk_->valueC(QStringLiteral("Açıklama")).toString().trimmed();
        if (name.isEmpty() ||
            MdlQuxorGenel::MKLNodeUpdate(folder, 0, QStringLiteral("Aciklama"), name) != 1) {
            *cancel = true;
            return;
        }
        MdlQuxorGenel::gMukellefXmlYaz(moduleDir_ + folder, kind_, name);
    });
}

void FrmQxrMukListe::layoutContent()
{
    content_->setGeometry(chrome_->FrameLeft(), chrome_->FrameTop(), chrome_->FrameWidth(), chrome_->FrameHeight());
}

void FrmQxrMukListe::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    layoutContent();
}

// --- the layout of the taxpayer grid in the per-user settings ----------------

void FrmQxrMukListe::saveLayout()
{
    if (!gMuk_ || !gMuk_->tableView())
        return;
    QStringList widths;
    const QHeaderView *h = gMuk_->tableView()->horizontalHeader();
    for (int i = 0; i < h->count(); ++i)
        widths << QString::number(h->sectionSize(i));
    MdlReg::RegValue(1, QxrModule::of(kind_).settingsWord + QStringLiteral("\\servis\\mukliste"),
                     QStringLiteral("Widths"), widths.join(QLatin1Char(',')));
    MdlReg::RegXmlSave();  // on disk now, not only when the program ends
}

void FrmQxrMukListe::restoreLayout()
{
    const QString text = MdlReg::RegValue(0, QxrModule::of(kind_).settingsWord + QStringLiteral("\\servis\\mukliste"),
                                          QStringLiteral("Widths"), QString())
                             .toString();
    const QStringList widths = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int i = 0; i < widths.size() && i < gMuk_->columns().count(); ++i) {
        const int px = widths.at(i).toInt();
        if (px > 0)
            gMuk_->columns().item(i + 1)->setWidth(px * 15);
    }
}

// --- filling ------------------------------------------------------------------

void FrmQxrMukListe::fillTaxpayers()
{
    yearGate_ = false;
    cGridMuk_->ubErase();
    const QList<QVariantList> rows = MdlQuxorGenel::MKLListEX(
        kind_, {QStringLiteral("@GeciciIptal"), QStringLiteral("="), QStringLiteral("0"), QString()});
    for (int r = 1; r < rows.size(); ++r)
        cGridMuk_->ubRowAdd({rows.at(r).value(3), rows.at(r).value(2)});
    cGridMuk_->setItemCount(cGridMuk_->ubItemCount());
    cGridMuk_->rebind();
    if (!remFolder_.isEmpty())
        positionOnFolder(remFolder_);
    yearGate_ = true;
    fillYears();
}

void FrmQxrMukListe::fillHidden()
{
    cGridGizli_->ubErase();
    const QList<QVariantList> rows = MdlQuxorGenel::MKLListEX(
        kind_, {QStringLiteral("@GeciciIptal"), QStringLiteral("="), QStringLiteral("1"), QString()});
    for (int r = 1; r < rows.size(); ++r)
        cGridGizli_->ubRowAdd({rows.at(r).value(3), rows.at(r).value(2)});
    cGridGizli_->setItemCount(cGridGizli_->ubItemCount());
    cGridGizli_->rebind();
}

void FrmQxrMukListe::fillYears()
{
    bool found = false;
    const QList<TaxpayerMaintenance::Year> years = TaxpayerMaintenance::yearsOf(kind_, currentFolder(), &found);
    if (found || cGridMuk_->rowCount() == 0) {
        cGridYil_->ubErase();
        for (const auto &y : years) {
            const int icon = y.version.compare(version_, Qt::CaseInsensitive) == 0 ? 3 : 1;
            cGridYil_->ubRowAdd({icon == 3 ? QStringLiteral("✔") : QStringLiteral("•"), QString::number(y.year), y.file,
                                 y.version});
        }
        cGridYil_->setItemCount(cGridYil_->ubItemCount());
        cGridYil_->rebind();
    }
    updateStates();
    int pos = cGridYil_->rowCount();
    for (int r = 1; r <= cGridYil_->rowCount(); ++r) {
        if (!remFile_.isEmpty() && cGridYil_->valueRC(r, QStringLiteral("Dosya")).toString() == remFile_)
            pos = r;
    }
    if (pos > 0)
        cGridYil_->setRow(pos);
}

int FrmQxrMukListe::yearIcon(int row) const
{
    return cGridYil_->valueRC(row, QStringLiteral("Sürüm")).toString().compare(version_, Qt::CaseInsensitive) == 0 ? 3
                                                                                                                : 1;
}

QStringList FrmQxrMukListe::taxpayerNames() const
{
    QStringList out;
    for (int r = 1; r <= cGridMuk_->rowCount(); ++r)
        out << cGridMuk_->valueRC(r, QStringLiteral("Açıklama")).toString();
    return out;
}

void FrmQxrMukListe::positionOnFolder(const QString &folder)
{
    for (int r = 1; r <= cGridMuk_->rowCount(); ++r) {
        if (cGridMuk_->valueRC(r, QStringLiteral("Kayıt Bölümü")).toString() == folder) {
            cGridMuk_->setRow(r);
            return;
        }
    }
}

void FrmQxrMukListe::positionOnName(const QString &listName)
{
    for (int r = 1; r <= cGridMuk_->rowCount(); ++r) {
        if (cGridMuk_->valueRC(r, QStringLiteral("Açıklama")).toString() == listName) {
            cGridMuk_->setRow(r);
            fillYears();
            return;
        }
    }
}

QString FrmQxrMukListe::currentFolder(bool hiddenGrid) const
{
    const clsGridEX *g = hiddenGrid ? cGridGizli_ : cGridMuk_;
    return g->rowCount() > 0 && g->row() > 0 ? g->valueC(QStringLiteral("Kayıt Bölümü")).toString() : QString();
}

QString FrmQxrMukListe::currentName(bool hiddenGrid) const
{
    const clsGridEX *g = hiddenGrid ? cGridGizli_ : cGridMuk_;
    return g->rowCount() > 0 && g->row() > 0 ? g->valueC(QStringLiteral("Açıklama")).toString() : QString();
}

void FrmQxrMukListe::RefResh_MUK()
{
    QX_TRACE("FrmQxrMukListe", "RefResh_MUK");
    if (!QFileInfo(moduleDir_).isDir()) {
        MdlWQForm::MsgBoxEX(QStringLiteral("Dizin bulunamadı!..."), QString(), QString(), chrome_->caption(), 0, 16);
        if (!MdlCtlForm::puQuit_bln())
            tag_ = QStringLiteral("Dizin Bulunamadı");
        return;
    }
    if (tag_ == QStringLiteral("Dizin Bulunamadı"))
        tag_.clear();
    // A module folder without its list document (a new office, a copied
    // data folder): the list is made from the folders first.
    if (!QFileInfo::exists(mdlQuxorDB::puMukListeFile_str(kind_)))
        MdlQuxorGenel::MKLProcess(kind_, 0, 0);
    if (rightsProvider())
        rights_ = rightsProvider()(kind_);
    else
        rights_ = MdlNewWQKur::GET_WQKur_User_Sub_Modules(QxrModule::rightBit(kind_), MdlQuxorGenel::APP_UserId());
    fillTaxpayers();
    if (cGridAy_ && month_ > 0)
        cGridAy_->setRow(month_);
    const QString caption = picker_ ? pickerCaption_ : entityCaption() + QStringLiteral(" Kayıt İşlemleri");
    chrome_->setCaption(caption);
    setWindowTitle(caption);
    if (!picker_)
        fillHidden();
    updateStates();
}

void FrmQxrMukListe::DataCopyOrMove(bool picker, const QString &caption)
{
    picker_ = picker;
    pickerCaption_ = picker ? caption : QString();
    if (picker)
        tag_.clear();
    chrome_->setButtonMenu(!picker);
    tabs_->setVisible(!picker);
    chkEdit_->setVisible(!picker);
    if (picker)
        chrome_->setCaption(caption);
}

bool FrmQxrMukListe::commandEnabled(const QString &key) const
{
    const bool add = !picker_ && (rights_ & 1);
    const bool change = add && cGridMuk_->rowCount() > 0;
    if (key == QStringLiteral("Mükellef_Yeni"))
        return add;
    if (key == QStringLiteral("Yıl_Sil"))
        return change && cGridYil_->rowCount() > 0;
    if (key == QStringLiteral("Mükellef_Sil") || key == QStringLiteral("Mükellef_Güncelle") || key == QLatin1String("Rezerve"))
        return change;
    if (key == QLatin1String("Geri_Al"))
        return add && cGridGizli_->rowCount() > 0;
    return true;
}

void FrmQxrMukListe::updateStates()
{
    for (const QString &key : {QStringLiteral("Mükellef_Yeni"), QStringLiteral("Mükellef_Güncelle"),
                               QStringLiteral("Mükellef_Sil"), QStringLiteral("Yıl_Sil"), QStringLiteral("Rezerve"),
                               QStringLiteral("Geri_Al")}) {
        const bool on = commandEnabled(key);
        if (chrome_->menu())
            chrome_->menu()->setEnabled(key, on);
        panel_->setItemEnabled(key, on);
    }
    const bool add = !picker_ && (rights_ & 1);
    chkEdit_->setEnabled(add);
    if (!add && chkEdit_->isChecked())
        chkEdit_->setChecked(false);
    kmt_->setEnabled(cGridMuk_->rowCount() > 0);
    if (kind_ == 6)
        showCashDate();
    else
        label_->setText(QStringLiteral(" Kayıt Sayısı : ") + QLocale(QLocale::Turkish).toString(cGridMuk_->rowCount()));
}

// --- choosing and closing -------------------------------------------------------

QString FrmQxrMukListe::MukDIR() const
{
    if (picker_) {
        const QString f = currentFolder();
        return f.isEmpty() ? QString() : moduleDir_ + f + QLatin1Char('/');
    }
    return remFolder_.isEmpty() ? QString() : moduleDir_ + remFolder_ + QLatin1Char('/');
}

QString FrmQxrMukListe::MukDOS() const
{
    if (picker_)
        return cGridYil_->rowCount() > 0 ? cGridYil_->valueC(QStringLiteral("Dosya")).toString() : QString();
    return remFile_;
}

qint16 FrmQxrMukListe::AktifYIL() const
{
    if (picker_)
        return cGridYil_->rowCount() > 0 ? qint16(cGridYil_->valueC(QStringLiteral("Yıl")).toInt()) : qint16(0);
    return remYear_;
}

QString FrmQxrMukListe::AktifMUK(bool withYear) const
{
    const QString name = picker_ ? currentName() : remName_;
    if (!withYear)
        return name;
    return name + QStringLiteral(" [") + QString::number(AktifYIL()) + QLatin1Char(']');
}

void FrmQxrMukListe::choose()
{
    QX_TRACE("FrmQxrMukListe", "Kmt_Click");
    if (!picker_) {
        if (cGridMuk_->rowCount() > 0) {
            remFolder_ = currentFolder();
            remName_ = currentName();
        }
        if (cGridYil_->rowCount() > 0) {
            remFile_ = cGridYil_->valueC(QStringLiteral("Dosya")).toString();
            remYear_ = qint16(cGridYil_->valueC(QStringLiteral("Yıl")).toInt());
        }
        if (kind_ == 4) {
            if (cGridAy_->rowCount() > 0)
                month_ = qint16(cGridAy_->valueC(QStringLiteral("ID")).toInt());
            prPrsParametreKoduDuzelt();
            if (!prPrsDonemKontrol_bln()) {
                MdlWQForm::MsgBoxEX(QStringLiteral("Bu Mükellefin Bağlı Olduğu Parametre Kaydında,\r\n"
                                                   "Seçili Yıl ve Aya Denk Düşen Bir Tarih Aralığı Bulunamıyor."),
                                    QString(), QString(), chrome_->caption(), 0, 16);
                if (!MdlCtlForm::puQuit_bln())
                    tag_ = QString();
                finishShow();
                return;
            }
            setPrsRememberedMonth(month_);
        }
    }
    tag_ = kChosen;
    pickerCaption_ = picker_ ? pickerCaption_ : QString();
    if (chkEdit_->isChecked())
        chkEdit_->setChecked(false);
    finishShow();
}

void FrmQxrMukListe::closeClick()
{
    if (cGridMuk_->rowCount() == 0 || cGridMuk_->row() <= 0 || mdlQuxorDB::puMukDir_str().isEmpty())
        tag_ = kEnd;
    if (chkEdit_->isChecked())
        chkEdit_->setChecked(false);
    finishShow();
}

void FrmQxrMukListe::finishShow()
{
    saveLayout();
    hide();
    modal_.end();
}

int FrmQxrMukListe::exec()
{
    inExec_ = true;
    updateStates();
    gMuk_->setFocus();
    // A modal show of our own: the window only hides at the end, so nothing
    // of it (grids, remembered choice) goes with a close.
    modal_.run(this);
    const int rc = tag_ == kChosen ? 1 : 0;
    inExec_ = false;
    QCoreApplication::processEvents();
    return rc;
}

void FrmQxrMukListe::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        closeClick();
        return;
    }
    if (e->key() == Qt::Key_F5) {
        if (e->modifiers() & Qt::ControlModifier)
            rebuild(true);
        else
            menuClick(QStringLiteral("Listeyi_Yenile"));
        return;
    }
    if ((e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_Y) {
        menuClick(QStringLiteral("Mükellef_Yeni"));
        return;
    }
    if ((e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_G) {
        menuClick(QStringLiteral("Mükellef_Güncelle"));
        return;
    }
    QDialog::keyPressEvent(e);
}

void FrmQxrMukListe::closeEvent(QCloseEvent *e)
{
    e->ignore();
    closeClick();
}

// --- type-ahead and list-name editing ------------------------------------------------

void FrmQxrMukListe::quickSearch(int ch)
{
    typed_ += QChar(ch);
    searchTimer_->start();
    const QString key = qx::foldTr(typed_);
    for (int r = 1; r <= cGridMuk_->rowCount(); ++r) {
        if (qx::foldTr(cGridMuk_->valueRC(r, QStringLiteral("Açıklama")).toString()).startsWith(key)) {
            cGridMuk_->setRow(r);
            fillYears();
            return;
        }
    }
}

void FrmQxrMukListe::editMode(bool on)
{
    editing_ = on;
    cGridMuk_->setAllowEdit(on);
    if (GridColumn *c = gMuk_->columns().item(2))
        c->setEditType(on ? 1 : 0);
    cGridMuk_->colMoveFirst();
    gMuk_->setFocus();
}

// --- commands ---------------------------------------------------------------------------

void FrmQxrMukListe::menuClick(const QString &key)
{
    QX_TRACE("FrmQxrMukListe", "CtlForm1_MenuClick");
    panel_->setItemSelected(key, true);
    if (!commandEnabled(key) && key != QLatin1String("Listeyi_Yenile")) {
        panel_->setItemSelected(key, false);
        return;
    }
    if (key == QStringLiteral("Mükellef_Yeni") && kind_ == 4) {
        (void)prPrsParametreKontrol_bln();  // the new employer follows whatever it answers
        PRS_MukAddNew();
    } else if (key == QStringLiteral("Mükellef_Yeni") && kind_ == 6)
        OTO_MukAddNew();
    else if (key == QStringLiteral("Mükellef_Yeni"))
        newTaxpayer();
    else if (key == QStringLiteral("Mükellef_Güncelle") && kind_ == 6) {
        const QString file = choiceYearFile();
        if (file.isEmpty())
            return;
        if (file.compare(mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str(), Qt::CaseInsensitive) != 0)
            mdlQuxorDB::puCnMukRepair(kind_, file);
        prOfisKartAc(moduleDir_ + currentFolder() + QLatin1Char('/'), QFileInfo(file).fileName());
    } else if (key == QStringLiteral("Mükellef_Güncelle")) {
        if (kind_ == 4)
            prPrsParametreKoduDuzelt();
        updateCard();
    } else if (key == QStringLiteral("Genel_Parametreler") && kind_ == 4) {
        if (parameterOpener())
            parameterOpener()(this, false);
        else
            MdlWQForm::gNotInThisVersion(QStringLiteral("Genel Parametreler"), chrome_->caption());
    }
    else if (key == QStringLiteral("Mükellef_Sil"))
        deleteTaxpayer(false);
    else if (key == QStringLiteral("Yıl_Sil"))
        deleteYear();
    else if (key == QLatin1String("Rezerve")) {
        moveTaxpayer(1);
        tabs_->setCurrentIndex(1);
    } else if (key == QLatin1String("Geri_Al"))
        moveTaxpayer(0);
    else if (key == QLatin1String("Listeyi_Yenile"))
        rebuild(false);
    else if (key == QLatin1String("mukList_csv"))
        MdlQuxorGenel::gMukListSihirbaz();
    else if (key == QStringLiteral("Ön İzleme") || key == QStringLiteral("Alanlar ve Özellikler"))
        MdlWQForm::gAracAl(key, cGridMuk_);
    if (!MdlCtlForm::puQuit_bln()) {
        panel_->setItemSelected(key, false);
        gMuk_->setFocus();
    }
}

bool FrmQxrMukListe::askNewValues(NewTaxpayerValues &v, const QString &caption)
{
    v.year = QDate::currentDate().year();
    bool ok = false;
    if (newAsker()) {
        ok = newAsker()(this, v);
    } else {
        FrmQxrYeniMukellef card(this, kind_);
        if (!caption.isEmpty())
            card.chrome()->setCaption(caption);
        card.setDefaults(QString(), QString(), v.year);
        ok = card.exec() == QDialog::Accepted;
        if (ok) {
            v.listName = card.listName();
            v.folderName = card.folderName();
            v.year = card.year();
        }
    }
    return ok && !MdlCtlForm::puQuit_bln();
}

void FrmQxrMukListe::newTaxpayer()
{
    QX_TRACE("FrmQxrMukListe", "MUH_MukAddNew");
    NewTaxpayerValues v;
    bool ok = false;
    if (kind_ != 3 || newAsker()) {
        ok = askNewValues(v);
    } else {
        v.year = QDate::currentDate().year();
        FrmQxrYeniMukellef card(this);
        card.setDefaults(QString(), QString(), v.year);
        ok = card.exec() == QDialog::Accepted && card.Tag() != QLatin1String("0");
        if (ok) {
            v.listName = card.listName();
            v.folderName = card.folderName();
            v.modelFolder = card.modelFolder();
            v.taxOffice = card.taxOffice();
            v.taxNumber = card.taxNumber();
            v.year = card.year();
        }
    }
    if (!ok || MdlCtlForm::puQuit_bln())
        return;
    const TaxpayerMaintenance::Result r =
        kind_ == 3 ? TaxpayerMaintenance::newGeneralLedger(v.listName, v.folderName, v.modelFolder, v.year,
                                                                  v.taxOffice, v.taxNumber)
                   : TaxpayerMaintenance::newLedger(kind_, v.listName, v.folderName, v.year);
    if (!r.ok()) {
        MdlWQForm::MsgBoxEX(r.message, QString(), QString(), chrome_->caption(), 0, 16);
        return;
    }
    if (kind_ == 3 && cardOpener())
        cardOpener()(this, moduleDir_ + r.folder + QLatin1Char('/') + r.yearFile, v.listName.trimmed());
    RefResh_MUK();
    positionOnName(v.listName.trimmed());
}

void FrmQxrMukListe::updateCard()
{
    if (!cardOpener() || cGridYil_->rowCount() == 0)
        return;
    const QString file = cGridYil_->valueC(QStringLiteral("Yıl")).toString() + QxrModule::of(kind_).yearSuffix;
    const QString path = moduleDir_ + currentFolder() + QLatin1Char('/') + file;
    if (path.compare(mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str(), Qt::CaseInsensitive) != 0)
        mdlQuxorDB::puCnMukRepair(kind_, path);
    cardOpener()(this, path, currentName());
}

void FrmQxrMukListe::deleteTaxpayer(bool hiddenGrid)
{
    QX_TRACE("FrmQxrMukListe", "GridMuk_BeforeDelete");
    const QString folder = currentFolder(hiddenGrid);
    const QString name = currentName(hiddenGrid);
    if (folder.isEmpty())
        return;
    const QString e = QxrModule::of(kind_).entityWord;
    const QString title = chrome_->caption();
    if (hiddenGrid) {
        if (MdlWQForm::MsgBoxEX(QStringLiteral("Seçili '") + name + QStringLiteral("' Kayıtları Silinecek. Emin misiniz?"),
                                QString(), QString(), title, 4, 48, 7) != 6 ||
            MdlWQForm::MsgBoxEX(QStringLiteral("Seçili '") + name + QStringLiteral("' kayıtlarına\nbir daha erişilemeyecek. Emin misiniz?"),
                                QString(), QString(), title, 4, 48, 7) != 6)
            return;
    } else if (cGridYil_->rowCount() > 0) {
        if (MdlWQForm::MsgBoxEX(QStringLiteral("Seçili '") + name + QStringLiteral("' adlı ") + e +
                                    QStringLiteral(" silinecek. Emin misiniz?"),
                                QString(), QString(), title, 4, 48, 7) != 6 ||
            MdlWQForm::MsgBoxEX(QStringLiteral("Seçili '") + name + QStringLiteral("' adlı ") + e +
                                    QStringLiteral(" bilgilerine\nbir daha erişilemeyecek. Emin misiniz?"),
                                QString(), QString(), title, 4, 48, 7) != 6)
            return;
    }
    const TaxpayerMaintenance::Result r = TaxpayerMaintenance::deleteTaxpayer(kind_, folder);
    if (r.status == TaxpayerMaintenance::InUse) {
        MdlWQForm::MsgBoxEX(QStringLiteral("Seçili '") + name + QStringLiteral("' adlı ") + e + QStringLiteral(" silinemez."),
                            QString(), QString(), title, 0, 16, 7, std::nullopt, 1, true);
    } else if (r.status == TaxpayerMaintenance::BackupFailed) {
        MdlWQForm::MsgBoxEX(r.message, QString(), QString(), title, 0, 16);
    } else if (!r.ok()) {
        MdlWQForm::MsgBoxEX(hiddenGrid ? QStringLiteral("Seçili kayıt silinemiyor!")
                                       : QStringLiteral("Seçili ") + e + QStringLiteral(" silinemiyor!"),
                            QString(), QString(), title, 0, 16, 7, std::nullopt, 2, true);
    }
    RefResh_MUK();
}

void FrmQxrMukListe::deleteYear()
{
    QX_TRACE("FrmQxrMukListe", "GridYil_BeforeDelete");
    if (cGridYil_->rowCount() == 0)
        return;
    const QString folder = currentFolder();
    const QString name = currentName();
    const QString year = cGridYil_->valueC(QStringLiteral("Yıl")).toString();
    const QString e = QxrModule::of(kind_).entityWord;
    const QString title = chrome_->caption();
    // The taxpayer is named too: the list may stand behind a window that shows another one.
    if (MdlWQForm::MsgBoxEX(QStringLiteral("Seçili '") + name + QStringLiteral("' adlı ") + e + QStringLiteral("in '") +
                                year + QStringLiteral("' Yılı Silinecek. Emin misiniz?"),
                            QString(), QString(), title, 4, 48, 7) != 6 ||
        MdlWQForm::MsgBoxEX(QStringLiteral("'") + name + QStringLiteral("' adlı ") + e + QStringLiteral("in '") + year +
                                QStringLiteral("' yılına ait\nbilgilere bir daha ulaşamayacaksınız. Emin misiniz?"),
                            QString(), QString(), title, 4, 48, 7) != 6) {
        MdlWQForm::MsgBoxEX(QStringLiteral("Seçili '") + year + QStringLiteral("' yıl Silinemez."), QString(), QString(),
                            title, 0, 16, 7, std::nullopt, 1, true);
        return;
    }
    const TaxpayerMaintenance::Result r = TaxpayerMaintenance::deleteYear(kind_, folder, year.toInt());
    if (r.status == TaxpayerMaintenance::InUse) {
        MdlWQForm::MsgBoxEX(QStringLiteral("Seçili '") + year + QStringLiteral("' yıl Silinemez."), QString(), QString(),
                            title, 0, 16, 7, std::nullopt, 1, true);
        return;
    }
    if (r.status == TaxpayerMaintenance::BackupFailed) {
        MdlWQForm::MsgBoxEX(r.message, QString(), QString(), title, 0, 16);
        return;
    }
    if (!r.ok()) {
        MdlWQForm::MsgBoxEX(QStringLiteral("Seçili '") + year + QStringLiteral("' yıl silinemez."), QString(), QString(),
                            title, 0, 48, 7, std::nullopt, 1, true);
        RefResh_MUK();
        return;
    }
    RefResh_MUK();
    positionOnFolder(folder);
    fillYears();
    // The last year gone: the taxpayer goes too, without a question.
    if (currentFolder() == folder && cGridYil_->rowCount() == 0)
        deleteTaxpayer(false);
}

void FrmQxrMukListe::moveTaxpayer(int direction)
{
    QX_TRACE("FrmQxrMukListe", "prMukellefTasi");
    const bool hidden = direction == 0;
    const QString folder = currentFolder(hidden);
    const QString name = currentName(hidden);
    if (folder.isEmpty())
        return;
    const QString title = chrome_->caption();
    const int dot = folder.lastIndexOf(QLatin1Char('.'));
    const QxrModule::Constants c = QxrModule::of(kind_);
    const QString target = folder.left(dot + 1) + (direction == 1 ? c.hiddenExt : c.ext);
    if (dot < 0 || QFileInfo::exists(moduleDir_ + target)) {
        MdlWQForm::MsgBoxEX(QStringLiteral("Bu firma taşınamıyor!"), QString(), QString(), title, 0, 48, 7, std::nullopt, 2,
                            true);
        return;
    }
    if (MdlWQForm::MsgBoxEX(name + QLatin1Char(' ') + c.entityWord + QStringLiteral("ini taşımak istediğinize emin misiniz?"),
                            QString(), QString(), title, 4, 32, 7) != 6)
        return;
    const TaxpayerMaintenance::Result r = TaxpayerMaintenance::moveTaxpayer(kind_, folder, direction);
    if (!r.ok())
        MdlWQForm::MsgBoxEX(QStringLiteral("Bu firma taşınamıyor!"), QString(), QString(), title, 0, 48, 7, std::nullopt, 2,
                            true);
    RefResh_MUK();
}

void FrmQxrMukListe::rebuild(bool resetNames)
{
    QX_TRACE("FrmQxrMukListe", "prMenuYenile");
    if (picker_)
        return;
    if (resetNames &&
        MdlWQForm::MsgBoxEX(QStringLiteral("Liste, klasör isimleri ile yenilenecek. Emin misiniz?"),
                            QStringLiteral("D İ K K A T !..."), QStringLiteral("Liste adları geri alınamayacak."),
                            chrome_->caption(), 4, 16, 7, std::nullopt, 5) != 6)
        return;
    MdlQuxorGenel::MKLProcess(kind_, 0, resetNames ? 1 : 0);
    RefResh_MUK();
}

// --- payroll and office-automation variants -----------------------------------------

namespace {

qint16 &prsMonth()
{
    static qint16 m = 0;
    return m;
}

}  // namespace

qint16 FrmQxrMukListe::prsRememberedMonth()
{
    if (prsMonth() >= 1 && prsMonth() <= 12)
        return prsMonth();
    const int now = QDate::currentDate().month();
    return qint16(now == 1 ? 1 : now - 1);
}

void FrmQxrMukListe::setPrsRememberedMonth(qint16 month) { prsMonth() = month; }

QString FrmQxrMukListe::choiceYearFile() const
{
    if (cGridMuk_->rowCount() == 0 || cGridYil_->rowCount() == 0)
        return QString();
    return moduleDir_ + currentFolder() + QLatin1Char('/') + cGridYil_->valueC(QStringLiteral("Dosya")).toString();
}

void FrmQxrMukListe::prAyOku()
{
    cGridAy_->ubErase();
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    for (int m = 1; m <= 12; ++m)
        cGridAy_->ubRowAdd({QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')), tr.monthName(m, QLocale::LongFormat)});
    cGridAy_->setItemCount(cGridAy_->ubItemCount());
    cGridAy_->rebind();
    month_ = prsRememberedMonth();
    cGridAy_->setRow(month_);
}

bool FrmQxrMukListe::prPrsParametreKontrol_bln()
{
    QX_TRACE("FrmQxrMukListe", "prPrsParametreKontrol_bln");
    const int state = TaxpayerMaintenance::payrollParameters();
    if (state == 0)
        return true;
    MdlWQForm::MsgBoxEX(state == 1 ? QStringLiteral("Öncelikle Bir Genel Parametre Kaydı Yapmalısınız.")
                                   : QStringLiteral("Genel Parametre Kaydı, En Az Bir Tarih Aralığı İçermelidir."),
                        QString(), QString(), chrome_->caption(), 0, 48);
    // The payroll parameters window is the payroll library's own: it opens
    // (with a new set when there is none) and the check is made again.
    if (MdlCtlForm::puQuit_bln())
        return false;
    if (!parameterOpener()) {
        MdlWQForm::gNotInThisVersion(QStringLiteral("Genel Parametreler"), chrome_->caption());
        return false;
    }
    parameterOpener()(this, state == 1);
    return !MdlCtlForm::puQuit_bln() && TaxpayerMaintenance::payrollParameters() == 0;
}

bool FrmQxrMukListe::prPrsDonemKontrol_bln()
{
    const QString file = moduleDir_ + remFolder_ + QLatin1Char('/') + remFile_;
    const int month = cGridAy_->rowCount() > 0 ? cGridAy_->row() : month_;
    const QDate first(remYear_, qBound(1, month, 12), 1);
    return first.isValid() && TaxpayerMaintenance::payrollPeriodCovered(file, qint32(qx::dayNumber(first)));
}

void FrmQxrMukListe::prPrsParametreKoduDuzelt()
{
    const QString file = picker_ || remFile_.isEmpty() ? choiceYearFile()
                                                       : moduleDir_ + remFolder_ + QLatin1Char('/') + remFile_;
    if (!file.isEmpty() && !TaxpayerMaintenance::payrollFixParameterCode(file))
        MdlWQForm::MsgBoxEX(QStringLiteral("'%1' dosyasında işveren kaydının parametre kodu düzeltilemedi.").arg(file), QString(),
                            QString(), chrome_->caption(), 0, 16);
}

void FrmQxrMukListe::PRS_MukAddNew()
{
    QX_TRACE("FrmQxrMukListe", "PRS_MukAddNew");
    NewTaxpayerValues v;
    if (!askNewValues(v))
        return;
    // The employer starts on the chosen parameter set, else on the first one.
    const QVariant code = !v.parameterCode.isEmpty()
                              ? QVariant(v.parameterCode)
                              : ServiceDb::value(mdlQuxorDB::puCn_ado(9),
                                                 QStringLiteral("SELECT Kodu FROM PRS_ParametreAna ORDER BY Kodu"), {}, 0);
    const TaxpayerMaintenance::Result r =
        TaxpayerMaintenance::newPayroll(v.listName, v.folderName, v.year, code.isValid() ? code : QVariant());
    if (!r.ok()) {
        MdlWQForm::MsgBoxEX(r.message, QString(), QString(), chrome_->caption(), 0, 16);
        return;
    }
    if (cardOpener())
        cardOpener()(this, moduleDir_ + r.folder + QLatin1Char('/') + r.yearFile, v.listName.trimmed());
    RefResh_MUK();
    positionOnName(v.listName.trimmed());
}

void FrmQxrMukListe::OTO_MukAddNew()
{
    QX_TRACE("FrmQxrMukListe", "OTO_MukAddNew");
    NewTaxpayerValues v;
    if (!askNewValues(v, QStringLiteral("Yeni ofis kaydı")))
        return;
    mdlQuxorDB::puYilSet(v.year);
    const TaxpayerMaintenance::Result r = TaxpayerMaintenance::newOffice(v.listName, v.folderName, v.year);
    if (!r.ok()) {
        MdlWQForm::MsgBoxEX(r.message, QString(), QString(), chrome_->caption(), 0, 16);
        return;
    }
    prOfisKartAc(moduleDir_ + r.folder + QLatin1Char('/'), r.yearFile);
    RefResh_MUK();
    positionOnName(v.listName.trimmed());
}

void FrmQxrMukListe::prOfisKartAc(const QString &folder, const QString &yearFile)
{
    const QString oldDir = mdlQuxorDB::puMukDir_str(), oldFile = mdlQuxorDB::puMukDos_str();
    const bool switched = folder.compare(oldDir) != 0 || yearFile.compare(oldFile) != 0;
    if (switched && !(mdlQuxorDB::puMukDirSet(folder) && mdlQuxorDB::puMukDosSet(yearFile))) {
        // Put back what the refused name may have half changed.
        (void)mdlQuxorDB::puMukDirSet(oldDir);
        (void)mdlQuxorDB::puMukDosSet(oldFile);
        MdlWQForm::MsgBoxEX(QStringLiteral("'%1%2' mükellef dosyası açılamadı: geçersiz klasör ya da dosya adı.")
                                .arg(folder, yearFile),
                            QString(), QString(), chrome_->caption(), 0, 16);
        return;
    }
    // The office card of '( MALİ MÜŞAVİR )' belongs to the office-automation library.
    if (cardOpener())
        cardOpener()(this, folder + yearFile, QStringLiteral("Ofis Kaydı Güncelle"));
    else
        MdlWQForm::gNotInThisVersion(QStringLiteral("Ofis Kaydı Güncelle"), chrome_->caption());
    if (switched) {
        // Puts back the names in force before, which were accepted then.
        (void)mdlQuxorDB::puMukDirSet(oldDir);
        (void)mdlQuxorDB::puMukDosSet(oldFile);
    }
}

void FrmQxrMukListe::showCashDate()
{
    if (cGridMuk_->rowCount() == 0) {
        label_->clear();
        return;
    }
    const QString dir = moduleDir_ + currentFolder() + QLatin1Char('/');
    qint32 day = TaxpayerMaintenance::ofisKasaTarihi(dir);
    if (day == 0 && cGridYil_->rowCount() > 0) {
        // As a new office: the cash window opens on 1 January of its first
        // year, so the closing day is the 31 December before it.
        int first = 0;
        for (int r = 1; r <= cGridYil_->rowCount(); ++r) {
            const int y = cGridYil_->valueRC(r, QStringLiteral("Yıl")).toInt();
            if (y > 0 && (first == 0 || y < first))
                first = y;
        }
        if (first > 0) {
            day = qint32(qx::dayNumber(QDate(first - 1, 12, 31)));
            if (!TaxpayerMaintenance::ofisKasaTarihiYaz(dir, day)) {
                label_->setText(QStringLiteral(" Kasa Tarihi : 'kasa.oto' yazılamadı"));
                return;
            }
        }
    }
    label_->setText(QStringLiteral(" Kasa Tarihi : ") +
                    (day > 0 ? qx::dateOfDayNumber(day).toString(QStringLiteral("dd.MM.yyyy")) : QString()));
}

#include "moc_FrmQxrMukListe.cpp"
