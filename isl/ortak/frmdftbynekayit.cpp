#include "isl/ortak/frmdftbynekayit.h"

#include "isl/ortak/DftrBynGiris.h"
#include "isl/ortak/frmdftbynekayitGiris.h"
#include "isl/ortak/core/mdlDftrByn.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Lookups.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtGui/QActionGroup>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

QString u8(const char *s) { return QString::fromUtf8(s); }

const char *const kAylar[] = {"Tüm Aylar", "Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran",
                              "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};

// Captions of the columns the register shows; the others stay hidden.
QString baslik(const QString &field)
{
    static const QHash<QString, QString> map = {
        {u8("fld_02_giderBelgeTuruKoduæ"), u8("Belge Türü")},
        {u8("fld_02_gelirBelgeTuruKoduæ"), u8("Belge Türü")},
        {u8("fld_02_belgeTarihiæ"), u8("Tarihi")},
        {u8("fld_02_belgeSeriNoæ"), u8("Seri No")},
        {u8("fld_02_belgeSiraNoæ"), u8("Sıra No")},
        {u8("fld_02_tcknVknæ"), u8("VKN/TCKN")},
        {u8("fld_02_adæ"), u8("Adı/Ünvanı")},
        {u8("fld_02_soyadæ"), u8("Soyadı")},
        {u8("fld_02_belgeTutariæ"), u8("Belge Tutarı")},
        {u8("fld_02_alisTuruKoduæ"), u8("Alış Türü")},
        {u8("fld_02_satisTuruKoduæ"), u8("Satış Türü")},
        {u8("fld_02_giderKayitTuruKoduæ"), u8("Kayıt Türü")},
        {u8("fld_02_gelirKayitTuruKoduæ"), u8("Kayıt Türü")},
        {u8("fld_02_giderKayitAltTuruKoduæ"), u8("Kayıt Alt Türü")},
        {u8("fld_02_gelirKayitAltTuruKoduæ"), u8("Kayıt Alt Türü")},
        {u8("fld_02_tutaræ"), u8("Tutar")},
        {u8("fld_02_kdvOraniæ"), u8("Kdv %")},
        {u8("fld_02_kdvæ"), u8("Kdv")},
        {u8("fld_02_kismiTevkifatKoduæ"), u8("Tevkifat Kodu")},
        {u8("fld_00_kismiTevkifatTutariæ"), u8("Tevkifat Tutarı")},
        {u8("fld_02_stopajKoduæ"), u8("Stopaj Kodu")},
        {u8("fld_02_stopajTutariæ"), u8("Stopaj Tutarı")},
        {u8("fld_02_aciklamaæ"), u8("Açıklama")},
        {u8("fld_00_okod1æ"), u8("Özel Kod 1")},
        {u8("fld_00_okod2æ"), u8("Özel Kod 2")},
        {u8("fld_00_okod3æ"), u8("Özel Kod 3")},
    };
    return map.value(field);
}

bool bosTarih(const QVariant &v)
{
    return qx::isEmptyOrNull(v) || v.toDouble() == 0;
}

}  // namespace

frmdftbynekayit::frmdftbynekayit(QWidget *parent, const ModuleWindow::Module &module)
    : ModuleWindow(parent, module), kind_(mdldftrbynconst::gf_int_moduleKind())
{
    setObjectName(QStringLiteral("frmdftbynekayit"));
    setProperty("quxorModule", kind_);
    resize(1100, 680);
}

frmdftbynekayit::~frmdftbynekayit() = default;

int frmdftbynekayit::belgeDurumu(const QVariant &deleted, const QVariant &uploadDate, const QVariant &updateDate)
{
    if (mdlMainLibrary::gf_bln_toBoolean(deleted))
        return 3;
    if (bosTarih(uploadDate))
        return 1;
    if (!bosTarih(updateDate) && uploadDate.toDouble() < updateDate.toDouble())
        return 2;
    return 0;
}

QString frmdftbynekayit::macTablo(int side) const
{
    const bool smd = kind_ == mdldftrbynconst::KindSMDefter;
    return mdldftrbynconst::gf_str_tableName(smd ? (side == 1 ? 22 : 24) : (side == 1 ? 45 : 47));
}

QString frmdftbynekayit::dacTablo(int side) const
{
    const bool smd = kind_ == mdldftrbynconst::KindSMDefter;
    return mdldftrbynconst::gf_str_tableName(smd ? (side == 1 ? 23 : 25) : (side == 1 ? 46 : 48));
}

void frmdftbynekayit::buildGrid(GridControl *g, int ref, bool header)
{
    if (header) {
        GridColumn *c = g->columns().add(QStringLiteral("uploaded"));
        c->setCaption(QStringLiteral("Durum"));
        c->setWidth(900);
        for (const char *k : {"fld_00_refæ", "fld_02_deletedæ", "fld_00_uploadDateæ", "fld_00_updateDateæ"}) {
            GridColumn *h = g->columns().add(u8(k));
            h->setDataField(u8(k));
            h->setVisible(false);
        }
    }
    for (const clsDftrByn::Alan &a : map_.alanlar(ref)) {
        if (g->columns().item(a.adoName))
            continue;
        GridColumn *c = g->columns().add(a.adoName);
        c->setDataField(a.adoName);
        const QString cap = baslik(a.adoName);
        c->setCaption(cap.isEmpty() ? a.adoName : cap);
        c->setVisible(!cap.isEmpty());
        if (a.dataType == QLatin1String("DATE")) {
            c->setSortType(GridCodes::SortDate);
            c->setFormat(QStringLiteral("dd.mm.yyyy"));
        } else if (a.dataType == QLatin1String("DBL")) {
            c->setFormat(QStringLiteral("#,##0.00"));
        } else if (a.dataType == QLatin1String("BOOLEAN")) {
            c->setColumnType(GridCodes::ColCheckBox);
        }
    }
    for (const char *k : {"fld_00_okod1æ", "fld_00_okod2æ", "fld_00_okod3æ"}) {
        if (g->columns().item(u8(k)))
            continue;
        GridColumn *c = g->columns().add(u8(k));
        c->setDataField(u8(k));
        c->setCaption(baslik(u8(k)));
    }
    g->setDataMode(1);
    g->setAllowEdit(false);
    g->setAllowAddNew(false);
    g->setAllowDelete(false);
    g->setMultiSelect(header);
    if (header) {
        g->formatStyles().add(QStringLiteral("create")).foreColor = 0xC00000;  // blue (0xBBGGRR)
        g->formatStyles().add(QStringLiteral("update")).foreColor = 0x0080C0;  // amber
        GridFormatStyle &del = g->formatStyles().add(QStringLiteral("delete"));
        del.foreColor = 0x0000C0;  // red
        del.fontStrikeout = 1;
        auto state = [g](int pos) {
            return belgeDurumu(g->value(pos, g->columns().item(u8("fld_02_deletedæ"))),
                               g->value(pos, g->columns().item(u8("fld_00_uploadDateæ"))),
                               g->value(pos, g->columns().item(u8("fld_00_updateDateæ"))));
        };
        g->setComputedHook([state](int pos, const GridColumn *c) -> QVariant {
            if (c->key() != QLatin1String("uploaded"))
                return QVariant();
            const int s = state(pos);
            return s == 0 ? QVariant() : QVariant(s);
        });
        g->setRowStyleHook([state](int pos) {
            switch (state(pos)) {
            case 1: return QStringLiteral("create");
            case 2: return QStringLiteral("update");
            case 3: return QStringLiteral("delete");
            default: return QString();
            }
        });
    }
}

bool frmdftbynekayit::load()
{
    QX_TRACE("frmdftbynekayit", "Form_Load");
    setWindowTitle(QStringLiteral("Gider/Gelir Kayıtları"));
    const QString section = mdldftrbynconst::gf_str_moduleName() + QStringLiteral("\\genel\\kayitlar");
    setOptionsKey(section, UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(section);
    QMenu *belge = chrome_->addMenu(QStringLiteral("&Belge İşlemleri"));
    addItem(belge, QStringLiteral("kayitYeni"), QStringLiteral("Belge (Yeni)"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    addItem(belge, QStringLiteral("kayitGuncelle"), QStringLiteral("Belge (Güncelle)"));
    addItem(belge, QStringLiteral("kayitSil"), QStringLiteral("Belge (Sil)"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2));
    addItem(belge, QStringLiteral("kayitSilIptal"), QStringLiteral("Silme işlemini iptal et"));
    belge->addSection(QStringLiteral("Defter-Beyan"));
    addItem(belge, QStringLiteral("menu_download_new"), QStringLiteral("Bilgi Al (download)"), QKeySequence(Qt::CTRL | Qt::Key_A));
    addItem(belge, QStringLiteral("menu_upload_new"), QStringLiteral("Bilgi Gönder (upload)"), QKeySequence(Qt::CTRL | Qt::Key_G));
    addItem(belge, QStringLiteral("menu_equal_new"), QStringLiteral("Eşitle"), QKeySequence(Qt::CTRL | Qt::Key_E));
    QMenu *aylar = chrome_->addMenu(QStringLiteral("&Aylar"));
    aylar_ = new QActionGroup(this);
    aylar_->setExclusive(true);
    for (int m = 0; m <= 12; ++m)
        aylar_->addAction(addItem(aylar, QStringLiteral("ay%1").arg(m, 2, 10, QLatin1Char('0')), u8(kAylar[m]), {}, true));
    QMenu *araclar = chrome_->addMenu(QStringLiteral("&Araçlar"));
    QMenu *alanlar = araclar->addMenu(QStringLiteral("Alanlar ve Özellikler"));
    addItem(alanlar, QStringLiteral("gridPropMac"), QStringLiteral("Başlık Bilgileri"));
    addItem(alanlar, QStringLiteral("gridPropDac"), QStringLiteral("Detay Bilgileri"));
    addItem(araclar, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(araclar, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));

    dock_ = new DockingPane(this);
    dock_->setObjectName(QStringLiteral("dockingPane"));
    dock_->setClientHidden(true);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("tabBelgeler"));
    gridMacGdr = new GridControl(tabs_);
    gridMacGdr->setObjectName(QStringLiteral("gridMacGdr"));
    gridMacGlr = new GridControl(tabs_);
    gridMacGlr->setObjectName(QStringLiteral("gridMacGlr"));
    tabs_->addTab(gridMacGdr, QStringLiteral("Gider Belgeleri"));
    tabs_->addTab(gridMacGlr, QStringLiteral("Gelir Belgeleri"));
    auto *detay = new QWidget;
    detay->setObjectName(QStringLiteral("detayAlani"));
    auto *dl = new QVBoxLayout(detay);
    dl->setContentsMargins(0, 0, 0, 0);
    gridDacGdr = new GridControl(detay);
    gridDacGdr->setObjectName(QStringLiteral("gridDacGdr"));
    gridDacGlr = new GridControl(detay);
    gridDacGlr->setObjectName(QStringLiteral("gridDacGlr"));
    dl->addWidget(gridDacGdr);
    dl->addWidget(gridDacGlr);
    paneBelgeler_ = dPaneCreate(dock_, DockingPane::DockTop, tabs_, DockingPane::NoCloseable, QStringLiteral("Belgeler"), nullptr, 1);
    paneDetay_ = dPaneCreate(dock_, DockingPane::DockBottom, detay, DockingPane::NoCloseable,
                             QStringLiteral("Detaylar (Ön İzleme)"), paneBelgeler_, 2);
    const QString saved = option(QStringLiteral("dpane"), QString()).toString();
    if (!saved.isEmpty())
        (void)dock_->loadStateFromString(saved);  // a layout of another build keeps the designed one
    connect(paneDetay_, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        if (shown)
            satirlariOku();
    });
    lay->addWidget(dock_, 1);
    finishChrome(QString());
    if (QObject *main = MdlQuxorGenel::puAnaForm_obj(); main && chrome_ && chrome_->form())
        chrome_->form()->setSBarCaption(main->property("statusCaption").toString());

    cn_ = mdlQuxorDB::puCn_ado(1);
    if (!cn_ || !cn_->isOpen()) {
        qx::showMessage(QStringLiteral("Mükellef yıl dosyası açılamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    map_.puSetConnections(cn_, mdlQuxorDB::puCn_ado(2), nullptr, nullptr);
    link_ = std::make_unique<DbGridConnection>(cn_);
    const auto refOf = [this](const QString &name) { return map_.tabloAnahtari(name).ref; };
    buildGrid(gridMacGdr, refOf(macTablo(0)), true);
    buildGrid(gridMacGlr, refOf(macTablo(1)), true);
    buildGrid(gridDacGdr, refOf(dacTablo(0)), false);
    buildGrid(gridDacGlr, refOf(dacTablo(1)), false);
    if (map_.errorCount() > 0) {
        qx::showMessage(map_.errorList().join(u'\n'), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    for (auto [g, gx] : {std::pair{gridMacGdr, &gxMacGdr_}, std::pair{gridMacGlr, &gxMacGlr_}, std::pair{gridDacGdr, &gxDacGdr_},
                         std::pair{gridDacGlr, &gxDacGlr_}}) {
        *gx = new clsGridEX(this);
        (*gx)->init(g, nullptr, this);
    }
    for (GridControl *g : {gridMacGdr, gridMacGlr}) {
        connect(g, &GridControl::rowChanged, this, [this] {
            satirlariOku();
            menuDurumu();
        });
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this, [this, belge] { belge->popup(QCursor::pos()); });
        g->setKeyHook([this](QWidget *, QKeyEvent *e) {
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
                // The hook sees the release too: one Enter opens one window.
                if (e->type() == QEvent::KeyPress)
                    menuClick(QStringLiteral("kayitGuncelle"));
                return true;  // swallowed
            }
            return false;
        });
    }
    for (clsGridEX *gx : {gxMacGdr_, gxMacGlr_})
        connect(gx, &clsGridEX::dblClickCell, this, [this] { menuClick(QStringLiteral("kayitGuncelle")); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int side) { setTab(side); });
    connect(belge, &QMenu::aboutToShow, this, [this] { menuDurumu(); });
    prGridRead();
    aySec(MdlQuxorGenel::MinMaxDate().month);
    setTab(0);
    return true;
}

int frmdftbynekayit::tab() const { return tabs_ && tabs_->currentIndex() == 1 ? 1 : 0; }

void frmdftbynekayit::setTab(int side)
{
    side = side == 1 ? 1 : 0;
    if (tabs_ && tabs_->currentIndex() != side)
        tabs_->setCurrentIndex(side);
    gridDacGdr->setVisible(side == 0);
    gridDacGlr->setVisible(side == 1);
    satirlariOku();
    if (baslikGrid(side)->isVisible())
        baslikGrid(side)->setFocus();
    menuDurumu();
}

qint64 frmdftbynekayit::guncelBelge(int side) const
{
    GridControl *g = baslikGrid(side);
    if (!g || g->rowCount() == 0 || g->row() < 1)
        return 0;
    return g->value(g->row(), g->columns().item(u8("fld_00_refæ"))).toLongLong();
}

QStringList frmdftbynekayit::durumlar(int side) const
{
    QStringList out;
    const GridControl *g = baslikGrid(side);
    for (int pos = 1; g && pos <= g->rowCount(); ++pos) {
        const GridFormatStyle *st = g->rowStyle(pos);
        out.append(g->value(pos, g->columns().item(u8("fld_02_belgeSiraNoæ"))).toString() + u':' +
                   (st ? st->key : QStringLiteral("normal")));
    }
    return out;
}

bool frmdftbynekayit::menuAcik(const QString &key) const
{
    const QAction *a = action(key);
    return a && a->isEnabled();
}

void frmdftbynekayit::prGridRead()
{
    if (!link_)
        return;
    const MdlQuxorGenel::MinMaxDateRecord w = MdlQuxorGenel::MinMaxDate();
    // Whole day numbers of the window; the marker takes a filter's condition.
    for (auto [gx, side] : {std::pair{gxMacGdr_, 0}, std::pair{gxMacGlr_, 1}}) {
        const QString sql = QStringLiteral("SELECT * FROM [%1] WHERE ( [fld_02_belgeTarihiæ] >= %2 AND [fld_02_belgeTarihiæ] < %3 + 1 ) · "
                                           "ORDER BY [fld_02_belgeTarihiæ], [fld_00_refæ]")
                                .arg(macTablo(side))
                                .arg(w.minDate)
                                .arg(w.maxDate);
        gx->setTag(sql);
        if (!gx->rebindEX(link_.get(), sql))
            qx::showMessage(QStringLiteral("E-defter belgeleri okunamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
        GridControl *g = baslikGrid(side);
        if (g->rowCount() > 0)
            g->setRow(g->rowCount());
    }
    satirlariOku();
    menuDurumu();
}

void frmdftbynekayit::satirlariOku()
{
    const int side = tab();
    GridControl *lines = satirGrid(side);
    clsGridEX *gx = side == 1 ? gxDacGlr_ : gxDacGdr_;
    if (!link_ || !gx || !lines->isVisibleTo(this))
        return;
    const qint64 ref = guncelBelge(side);
    if (!gx->rebindEX(link_.get(),
                      QStringLiteral("SELECT * FROM [%1] WHERE ( [fld_01_refæ] = ? ) ORDER BY [fld_00_refæ]").arg(dacTablo(side)),
                      QVariantList{ref}))
        qx::showMessage(QStringLiteral("Belge satırları okunamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
}

void frmdftbynekayit::menuDurumu()
{
    GridControl *g = baslikGrid(tab());
    const int n = g ? g->rowCount() : 0;
    const bool d = n > 0 && g->row() >= 1 &&
                   mdlMainLibrary::gf_bln_toBoolean(g->value(g->row(), g->columns().item(u8("fld_02_deletedæ"))));
    if (QAction *a = action(QStringLiteral("kayitSil")))
        a->setEnabled(n > 0);
    if (QAction *a = action(QStringLiteral("kayitGuncelle")))
        a->setEnabled(n > 0 && !d);
    if (QAction *a = action(QStringLiteral("kayitSilIptal")))
        a->setEnabled(n > 0 && d);
}

void frmdftbynekayit::gs_xxx_gridRefresh(int side, qint64 key)
{
    clsGridEX *gx = side == 1 ? gxMacGlr_ : gxMacGdr_;
    if (!gx || !gx->rebindEX(nullptr, QString(), true))
        return;
    GridControl *g = baslikGrid(side);
    for (int pos = 1; pos <= g->rowCount(); ++pos)
        if (g->value(pos, g->columns().item(u8("fld_00_refæ"))).toLongLong() == key) {
            g->setRow(pos);
            break;
        }
    satirlariOku();
    menuDurumu();
}

void frmdftbynekayit::aySec(int month)
{
    month = std::clamp(month, 0, 12);
    if (ay_ >= 0 && month == ay_)
        return;
    const int use = MdlQuxorGenel::MinMaxDateDefMonth(qint16(month), false);
    // The item clicked has already taken the group's mark: the month in
    // force tells which item carried it before.
    QAction *target = action(QStringLiteral("ay%1").arg(use, 2, 10, QLatin1Char('0')));
    if (ay_ >= 0 && ay_ != use)
        MdlWQForm::MsgBoxEX(QStringLiteral("Seçili ay '") + u8(kAylar[use]) + QStringLiteral("' olarak değiştirildi.!"), QString(), QString(),
                 windowTitle(), 0, 64, 1, std::nullopt, 1, true);
    if (target)
        target->setChecked(true);
    ay_ = use;
    MdlQuxorGenel::MinMaxDate().month = qint16(use);
    if (!MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(cn_), true))
        return;  // the user was told what could not be read
    prGridRead();
}

void frmdftbynekayit::yeniVeyaGuncelle(bool yeni)
{
    if (MdlQuxorGenel::gf_str_naceKodlari(kind_).isEmpty()) {
        qx::showMessage(QStringLiteral("mükellef 'Faaliyet Kodu' kontrol edilmeli!"), windowTitle(), qx::MsgOk, qx::IconExclamation);
        return;
    }
    if (!yeni) {
        QAction *a = action(QStringLiteral("kayitGuncelle"));
        if (!a || !a->isEnabled())
            return;
    }
    const int side = tab();
    const qint64 current = guncelBelge(side);
    std::unique_ptr<frmdftbynekayitGiris> w;
    if (side == 1)
        w = std::make_unique<frmdftbynekayitGlr>(this);
    else
        w = std::make_unique<frmdftbynekayitGdr>(this);
    w->setMeRef(yeni ? 0 : current);
    w->setParentForm(this);
    if (w->load())
        (void)w->runModal();  // the saves refreshed the register as they went
    gs_xxx_gridRefresh(side, w->meRef() != 0 ? w->meRef() : current);
    menuDurumu();
}

void frmdftbynekayit::belgeSil()
{
    const int side = tab();
    GridControl *g = baslikGrid(side);
    if (!g || g->rowCount() == 0)
        return;
    QList<int> picked = g->selectedPositions();
    if (picked.isEmpty() && g->row() >= 1)
        picked = {g->row()};
    qx::MessageRequest q;
    q.text = QStringLiteral("Seçili Belge(ler) silinecek emin misiniz?");
    q.title = windowTitle();
    q.buttons = qx::MsgYesNo;
    q.icon = qx::IconQuestion;
    q.source = objectName();
    if (qx::showMessage(q) != qx::ResYes)
        return;
    const QString mac = macTablo(side), dac = dacTablo(side);
    silinecekSayisi_ = 0;
    QString error;
    for (const int pos : picked) {
        auto cell = [&](const char *k) { return g->value(pos, g->columns().item(u8(k))); };
        const qint64 ref = cell("fld_00_refæ").toLongLong();
        const bool uploaded = !bosTarih(cell("fld_00_uploadDateæ"));
        const bool marked = mdlMainLibrary::gf_bln_toBoolean(cell("fld_02_deletedæ"));
        bool gone = !uploaded;
        if (uploaded && marked) {
            const QDate date = qx::dateOfDayNumber(std::floor(cell("fld_02_belgeTarihiæ").toDouble()));
            qx::MessageRequest again;
            again.text = date.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" tarihli '") + cell("fld_02_belgeSeriNoæ").toString() +
                         u'-' + cell("fld_02_belgeSiraNoæ").toString() +
                         QStringLiteral("' evrak nolu kayıt silinmek üzere işaretlenmiş.\nSilinir ise Defter-Beyan Sistemine silinme "
                                        "işlemi yapılamayacak eminmisiniz?");
            again.title = windowTitle();
            again.buttons = qx::MsgYesNo;
            again.icon = qx::IconQuestion;
            again.source = objectName();
            if (qx::showMessage(again) != qx::ResYes)
                continue;
            gone = true;
        }
        ServiceDb::Transaction tx(cn_);
        bool ok = tx.isActive();
        if (gone) {
            ok = ok && ServiceDb::exec(cn_, QStringLiteral("DELETE FROM [%1] WHERE [fld_01_refæ] = ?").arg(dac), {ref}, &error) &&
                 ServiceDb::exec(cn_, QStringLiteral("DELETE FROM [%1] WHERE [fld_00_refæ] = ?").arg(mac), {ref}, &error);
        } else {
            // The service still has it: kept and marked, the next upload deletes it there.
            ok = ok && ServiceDb::exec(cn_, QStringLiteral("UPDATE [%1] SET [fld_02_deletedæ] = True WHERE [fld_00_refæ] = ?").arg(mac),
                                       {ref}, &error) &&
                 ServiceDb::exec(cn_, QStringLiteral("UPDATE [%1] SET [fld_02_deletedæ] = True WHERE [fld_01_refæ] = ?").arg(dac),
                                 {ref}, &error);
        }
        if (!ok || !tx.commit()) {
            tx.rollback();
            qx::showMessage(QStringLiteral("Belge silinemedi: ") + (error.isEmpty() ? tx.error() : error), windowTitle(), qx::MsgOk,
                            qx::IconCritical);
            break;
        }
        if (!gone)
            ++silinecekSayisi_;
    }
    gs_xxx_gridRefresh(side, guncelBelge(side));
    if (silinecekSayisi_ > 0)
        MdlWQForm::MsgBoxEX(QStringLiteral("Bazı kayıtlar silinecek olarak işaretlendi."), QStringLiteral("Belge Silme"),
                 QStringLiteral("İşaretlenen '") + QString::number(silinecekSayisi_) + QStringLiteral("' belge"), windowTitle(), 0, 48, 1,
                 std::nullopt, 2, true);
    silinecekSayisi_ = 0;
    menuDurumu();
}

void frmdftbynekayit::silmeIptal()
{
    const int side = tab();
    const qint64 ref = guncelBelge(side);
    QAction *a = action(QStringLiteral("kayitSilIptal"));
    if (ref == 0 || !a || !a->isEnabled())
        return;
    QString error;
    // The lines took the mark with their document and give it up with it:
    // left marked, the next update would send the document without them.
    ServiceDb::Transaction tx(cn_);
    if (!tx.isActive() ||
        !ServiceDb::exec(cn_, QStringLiteral("UPDATE [%1] SET [fld_02_deletedæ] = False WHERE [fld_00_refæ] = ?").arg(macTablo(side)),
                         {ref}, &error) ||
        !ServiceDb::exec(cn_, QStringLiteral("UPDATE [%1] SET [fld_02_deletedæ] = False WHERE [fld_01_refæ] = ?").arg(dacTablo(side)),
                         {ref}, &error) ||
        !tx.commit()) {
        tx.rollback();
        if (error.isEmpty())
            error = tx.error();
        qx::showMessage(QStringLiteral("Silme işareti kaldırılamadı: ") + error, windowTitle(), qx::MsgOk, qx::IconCritical);
        return;
    }
    gs_xxx_gridRefresh(side, ref);
}

void frmdftbynekayit::servis(const QString &key)
{
    const int side = tab();
    bool ok = false;
    if (key == QLatin1String("menu_upload_new"))
        ok = mdlDftrByn::gf_bln_upload(this, side);
    else
        ok = mdlDftrByn::gf_bln_download(this, side, key == QLatin1String("menu_equal_new") ? 1 : 0);
    if (ok)
        prGridRead();
}

void frmdftbynekayit::alanOzellikleri(bool satir)
{
    const int side = tab();
    clsGridEX *gx = satir ? (side == 1 ? gxDacGlr_ : gxDacGdr_) : (side == 1 ? gxMacGlr_ : gxMacGdr_);
    MdlWQForm::gAracAl(QStringLiteral("Alanlar ve Özellikler"), gx);
    GridControl *g = satir ? satirGrid(side) : baslikGrid(side);
    QStringList members;
    for (int i = 1; i <= 3; ++i) {
        const GridColumn *c = g->columns().item(QStringLiteral("fld_00_okod%1æ").arg(i));
        members.append(QStringLiteral("\"okod%1\":%2").arg(i).arg(c && c->visible() ? QStringLiteral("true") : QStringLiteral("false")));
    }
    const QString key = QStringLiteral("cGrid") + (satir ? QStringLiteral("Dac") : QStringLiteral("Mac")) +
                        (side == 1 ? QStringLiteral("Glr") : QStringLiteral("Gdr"));
    bool stored = false;
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("okodvisible"), key, MdlQuxorGenel::PrmGivenDatabase,
                                  u'{' + members.join(u',') + u'}', ServiceDb::DbRef(cn_), &stored);
    if (!stored)
        qx::showMessage(QStringLiteral("Özel kod görünümü kaydedilemedi."), windowTitle(), qx::MsgOk, qx::IconExclamation);
}

void frmdftbynekayit::menuClick(const QString &key)
{
    if (key == QLatin1String("kayitYeni")) {
        yeniVeyaGuncelle(true);
    } else if (key == QLatin1String("kayitGuncelle")) {
        yeniVeyaGuncelle(false);
    } else if (key == QLatin1String("kayitSil")) {
        belgeSil();
    } else if (key == QLatin1String("kayitSilIptal")) {
        silmeIptal();
    } else if (key == QLatin1String("menu_upload_new") || key == QLatin1String("menu_download_new") ||
               key == QLatin1String("menu_equal_new")) {
        servis(key);
    } else if (key == QLatin1String("gridPropMac") || key == QLatin1String("gridPropDac")) {
        alanOzellikleri(key == QLatin1String("gridPropDac"));
    } else if (key.size() == 4 && key.startsWith(QLatin1String("ay"))) {
        aySec(key.mid(2).toInt());
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(key, tab() == 1 ? gxMacGlr_ : gxMacGdr_);
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    } else {
        ModuleWindow::menuClick(key);
    }
}

void frmdftbynekayit::saveOptions()
{
    if (dock_)
        setOption(QStringLiteral("dpane"), dock_->saveStateToString());
}

#include "moc_frmdftbynekayit.cpp"
