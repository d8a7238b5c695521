/*
 * Edits one client on a card with a second grid for its tax types and their months. load() reads
 * the row named by MukKod, or opens a new card, fills both grids and connects cell commits to the
 * rules that lock, unlock or refill other columns. kaydet() collects both grids into a field map
 * and a tax list and hands them to the insert or the update. kind_ (0 new, 1 stored) and office_
 * are settled in load() and steer columns and saving. loaded_ holds back change tracking and
 * commit checks while the grids are filled, and changed_ decides whether reject() offers to save.
 */
#include "oto/FrmOtoKayitMuk.h"

#include "oto/FrmOtoToolGrid.h"
#include "oto/MdlOto_Grid.h"
#include "oto/MdlOto_Kayit.h"
#include "oto/MdlOto_Pencere.h"
#include "oto/OtoRun.h"
#include "oto/core/MdlOto.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/WindowKit.h"
#include "ui/services/FirmCard.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "qxrforms/core/ModelFirms.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "ui/grid/GridCardFitter.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

namespace {

// Pads to two digits: 3 gives "Ay03" and 12 gives "Ay12". The tax grid's month columns are
// created, ticked and read through this key, so a change here applies to all of them together.
QString monthKey(int m) { return QStringLiteral("Ay%1").arg(m, 2, 10, QLatin1Char('0')); }

// The columns the office's own record does not show, and those only it shows.
const char *const kNotOffice[] = {"Cari Hesap Kartı", "Cari Hesap Bakiyesi", "BA", "Muhasebe Hesap Kartı",
                                  "Muhasebe Ücreti 1", "Muhasebe Ücreti 2", "SepUcret"};
const char *const kOfficeOnly[] = {"SepEsmm", "fld_00_entegratoræ", "fld_00_userNameæ", "fld_00_userPasswordæ", "fld_00_apikeyæ"};
// Needs care wherever the card's values are moved: load() puts only a mark in this column, and
// kaydet() leaves it out of the ordinary fields.
const char *const kPassword = "fld_00_userPasswordæ";

QString text(const char *s) { return QString::fromUtf8(s); }

// Choice in the linked-company list that asks for a new company. It is no real folder: kaydet()
// has makeLinkedCompany() replace it before the client is stored.
const QString kYeni = QStringLiteral("|Yeni|");

// The box as the user meets it: the fields of the kind with their defaults.
bool entegrasyonKutusu(int kind, MdlOto::EntegrasyonBilgileri *b)
{
    MdlWQInputBox::InputXInit();
    MdlWQInputBox::InputXCaption(QStringLiteral("Entegrasyon Bilgileri"));
    MdlWQInputBox::InputXPosition(-1, -1, 400, -1);
    MdlWQInputBox::InputXEnterInLastCol(true);
    // A choice element takes two parallel lists, first the values it returns and then the texts it
    // shows, so both must have the same length and order.
    const auto list = [](const QVariantList &values, const QVariantList &texts) { return QVariant(QVariantList{values, texts}); };
    QVariantList charts, chartNames;
    for (const ModelFirms::Model &m : ModelFirms::list()) {
        // The value is the path relative to the models' root folder, and it ends up in hesapPlani;
        // the user sees the model's name.
        charts << QDir(ModelFirms::root()).relativeFilePath(m.path);
        chartNames << m.name;
    }
    if (kind == 3) {
        MdlWQInputBox::InputXElement(QStringLiteral("Hesap Planı"), QStringLiteral("plan"), list(charts, chartNames), 0, 1, QString(), 0,
                                     true, true, charts.value(0));
        MdlWQInputBox::InputXElement(QStringLiteral("Vergi Türü"), QStringLiteral("vergi"),
                                     list({0, 1}, {QStringLiteral("Gelir Vergisi"), QStringLiteral("Kurumlar Vergisi")}), 0, 1, QString(),
                                     0, true, true, 0);
    }
    MdlWQInputBox::InputXElement(QStringLiteral("Stok Maliyet Yöntemi"), QStringLiteral("stok"),
                                 list({0, 1}, {QStringLiteral("Ortalama Maliyet"), QStringLiteral("FIFO (İlk Giren İlk Çıkar)")}), 0, 1,
                                 QString(), 0, true, true, 0);
    MdlWQInputBox::InputXElement(QStringLiteral("Geçici Vergi Oranı"), QStringLiteral("oran"), b->geciciOran, 0, 1, QString(), 0, true,
                                 true, QVariant(), MdlWQInputBox::KindNumber);
    // The first entry pairs an empty code with "(Yok)", so the box can be confirmed without
    // choosing anyone.
    QVariantList codes{QString()}, names{QStringLiteral("(Yok)")};
    const ServiceDb::Rows r = ServiceDb::query(mdlQuxorDB::puCn_ado(3),
                                               QStringLiteral("SELECT [SM Kullanıcı Kodu], [SM Adı] & ' ' & [SM Soyadı] FROM SMM_Bilgileri"));
    for (const QVariantList &row : r.rows) {
        codes << row.value(0);
        names << row.value(1);
    }
    MdlWQInputBox::InputXElement(QStringLiteral("SMM Kodu"), QStringLiteral("smm"), list(codes, names), 0, 1, QString(), 0, false, true,
                                 QString());
    QVariantList v;
    // A cancelled box returns before anything is written to b.
    if (!MdlWQInputBox::InputXResults(v))
        return false;
    // Results come back by position, in the order the elements were added. Kind 3 gives plan 0,
    // tax 1, stock 2, rate 3 and code 4; other kinds give stock 0, rate 1 and code 2. An element
    // added above needs its reading at the same place here.
    int i = 0;
    if (kind == 3) {
        b->hesapPlani = v.value(i++).toString();
        b->vergiTuru = v.value(i++).toInt();
    }
    b->stokYontemi = v.value(i++).toInt();
    b->geciciOran = v.value(i++).toDouble();
    b->smmKodu = v.value(i++).toString();
    return true;
}

// Holds the replacement for the built-in box. While it is empty, makeLinkedCompany() uses
// entegrasyonKutusu().
FrmOtoKayitMuk::BilgiKutusu &bilgiKutusu()
{
    static FrmOtoKayitMuk::BilgiKutusu box;
    return box;
}

}  // namespace

// Returns the previous box so the caller can put it back later. The setting is shared by all
// cards, not kept per window.
FrmOtoKayitMuk::BilgiKutusu FrmOtoKayitMuk::setBilgiKutusu(BilgiKutusu box)
{
    BilgiKutusu old = bilgiKutusu();
    bilgiKutusu() = std::move(box);
    return old;
}

FrmOtoKayitMuk::FrmOtoKayitMuk(QWidget *parent) : ModuleWindow(parent, OtoRun::modul())
{
    setObjectName(QStringLiteral("FrmOtoKayitMuk"));
    setProperty("quxorModule", 6);
    resize(980, 620);
}

FrmOtoKayitMuk::~FrmOtoKayitMuk() = default;

// Must succeed before the card is used. A false return may come late, for instance when the tax
// list cannot be read, and loaded_ then stays false.
bool FrmOtoKayitMuk::load()
{
    QX_TRACE("FrmOtoKayitMuk", "Form_Load");
    const qx::DbConnectionPtr cn = OtoKayit::vergiDosyasi(QStringLiteral("Mükellef Kartı"));
    if (!cn)
        return false;
    // An existing client's row, or none: a code without a row opens as new.
    QStringList fields;
    QVariantList stored;
    // Three outcomes: a failed query reports and stops, a missing row clears MukKod and turns the
    // card into a new one, and a found row is kept for filling the cells below.
    if (!MukKod.isEmpty()) {
        const ServiceDb::Rows r = ServiceDb::query(cn, QStringLiteral("SELECT * FROM Mukellef WHERE ( [Mükellef Kodu] = ? )"), {MukKod});
        if (!r.ok) {
            qx::showMessage(QStringLiteral("'%1' mükellefi okunamadı: %2").arg(MukKod, r.error), QStringLiteral("Mükellef Kartı"), qx::MsgOk,
                            qx::IconCritical);
            return false;
        }
        if (r.rows.isEmpty()) {
            MukKod.clear();
        } else {
            fields = r.columns;
            stored = r.rows.front();
        }
    }
    // Must come after the lookup, because a code without a row has been cleared by then and counts
    // as new.
    kind_ = MukKod.isEmpty() ? 0 : 1;
    office_ = MdlOto::OTO_IsMaliMusavir(MukKod);
    setOptionsKey(QStringLiteral("Otomasyon\\Kayit\\MukellefKayitIslemleri\\Giris"), UserSettings);
    setWindowTitle(kind_ == 1 ? (FormCaption.isEmpty() ? QStringLiteral("Mükellef Kaydı Güncelle") : FormCaption)
                              : QStringLiteral("Yeni Mükellef Kaydı"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(QStringLiteral("Otomasyon\\Kayit\\MukellefKayitIslemleri\\Giris"));
    QMenu *islem = chrome_->addMenu(QStringLiteral("&İşlemler"));
    addItem(islem, QStringLiteral("Vergi_Dairesi_Ekle"), QStringLiteral("Vergi Dairesi Ekle"), QKeySequence(Qt::ALT | Qt::Key_D));
    addItem(islem, QStringLiteral("SSK_Müdürlüğü_Ekle"), QStringLiteral("SSK Müdürlüğü Ekle"), QKeySequence(Qt::ALT | Qt::Key_S));
    addItem(islem, QStringLiteral("Vergi_Ekle"), QStringLiteral("Vergi Ekle"), QKeySequence(Qt::ALT | Qt::Key_V));
    addItem(islem, QStringLiteral("Entegre_Firma_Bilgi_Kopyala"), QStringLiteral("Entegre Firma Bilgi Kopyala"));
    addItem(islem, QStringLiteral("Kmt(1)"), QStringLiteral("Kaydet"), QKeySequence(Qt::CTRL | Qt::Key_K));

    // The panes: the untitled card and "Vergi Listesi".
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("_OtoMukBilgi"));
    auto *cardBox = new QGroupBox(QStringLiteral("SİCİL BİLGİLERİ"), split);
    cardBox->setObjectName(QStringLiteral("CtlCont1"));
    auto *taxBox = new QGroupBox(QStringLiteral("Vergi Listesi"), split);
    taxBox->setObjectName(QStringLiteral("CtlCont2"));
    GridEX1 = new GridControl(cardBox);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    (new QVBoxLayout(cardBox))->addWidget(GridEX1);
    GridEX2 = new GridControl(taxBox);
    GridEX2->setObjectName(QStringLiteral("GridEX2"));
    (new QVBoxLayout(taxBox))->addWidget(GridEX2);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    lay->addWidget(split, 1);
    OtoToolGrid::dugmeler(this, lay, QStringLiteral("Kaydet"), &Kmt1, &Kmt0);
    connect(Kmt1, &QPushButton::clicked, this, [this] { (void)kaydet(); });
    // Cancelling closes at once, without the question that reject() asks about unsaved changes.
    connect(Kmt0, &QPushButton::clicked, this, [this] {
        pressedOK_ = false;
        FormClosed(0);
    });
    finishChrome(QString());

    // The card: the template's columns, one unbound row at their defaults.
    GridEX1->setDataMode(99);
    GridEX1->setView(1);
    GridEX1->setAllowEdit(true);
    new GridCardFitter(GridEX1);
    cGridEX1 = new clsGridEX(this);
    cGridEX1->init(GridEX1, nullptr, this);
    cGridEX1->setUbIsData(true);
    for (const OtoGrid::Kolon &k : MdlOtoGrid::sablonKolonlari(QStringLiteral("GridMukellef"))) {
        (void)OtoToolGrid::kartKolonu(GridEX1, k);
        // Remembers the template's order. The card's single row is built from this list, one value
        // per column, so both must stay in step.
        keys_ << k.alan;
    }
    MdlOtoGrid::VListRead_Muk(cGridEX1);
    // The integration kinds the office offers its clients; its own record
    // only those it may keep itself.
    mdlQuxorDB::VListRead(cGridEX1, QStringLiteral("Entegrasyon"),
                          QStringLiteral("SELECT fld_00_refæ, fld_00_infoæ, 0 FROM tbl_entegrasyonæ WHERE ( fld_00_moduleæ LIKE '%{6}%' )") +
                              (office_ ? QStringLiteral(" AND ( fld_00_moduleæ LIKE '%{musavir}%' )") : QString()) +
                              QStringLiteral(" ORDER BY fld_00_refæ"),
                          mdlQuxorDB::puCn_ado(2));
    // Gives the code cell a button; on a new card columnButton() answers it with a proposed code.
    GridEX1->columns().item(QStringLiteral("Mükellef Kodu"))->setButtonStyle(1);
    // What the card does not show: the year and the codes the save sets;
    // the opening balance only on a new card (it is given once, when the
    // client is made). The integrator password shows only its mark.
    if (GridColumn *c = GridEX1->columns().item(text(kPassword)))
        c->setTag(FirmCard::passwordTag());
    for (const char *k : {"Yıl", "fld_02_alisTuruKoduæ", "fld_02_giderBelgeTuruKoduæ", "fld_02_giderKayitTuruKoduæ",
                          "fld_02_giderKayitAltTuruKoduæ"})
        if (GridColumn *c = GridEX1->columns().item(text(k)))
            c->setVisible(false);
    for (const char *k : {"Cari Hesap Bakiyesi", "BA"})
        if (GridColumn *c = GridEX1->columns().item(text(k)))
            c->setVisible(kind_ == 0);
    // Combines with the visibility already set, so it has to follow the loop above. An existing
    // client's opening balance is hidden there and stays hidden here; in the reverse order the
    // balance columns would follow kind_ alone.
    for (const char *k : kNotOffice)
        if (GridColumn *c = GridEX1->columns().item(text(k)))
            c->setVisible(!office_ && c->visible());
    for (const char *k : kOfficeOnly)
        if (GridColumn *c = GridEX1->columns().item(text(k)))
            c->setVisible(office_);
    QVariantList values;
    for (const QString &key : keys_) {
        const GridColumn *c = GridEX1->columns().item(key);
        // The column's default applies unless the stored row has a field of that name, compared
        // without regard to case, with a value that is not null. A new card has no fields, so
        // every cell keeps its default.
        QVariant v = c->defaultValue();
        for (int j = 0; j < fields.size(); ++j)
            if (fields.at(j).compare(key, Qt::CaseInsensitive) == 0 && !stored.value(j).isNull())
                v = stored.value(j);
        // Cuts one trailing backslash, so a stored "C:\A\" appears as "C:\A".
        if (key == QStringLiteral("MUH Data Kaynağı") && v.toString().endsWith(u'\\'))
            v = v.toString().chopped(1);
        // The stored password does not enter the grid: a present one becomes the mark, a missing
        // one an empty cell.
        if (key == text(kPassword))
            v = v.toString().isEmpty() ? QVariant() : QVariant(FirmCard::keptMark());
        values << v;
    }
    cGridEX1->ubErase();
    cGridEX1->ubRowAdd(values);
    (void)cGridEX1->rebindEX();  // unbound rows of its own: a failure was named by the grid
    GridEX1->setRow(1);
    // The code is the key that kaydet() passes to the update, so it stays fixed once the client
    // exists.
    if (kind_ == 1)
        cGridEX1->setColSelectable(QStringLiteral("Mükellef Kodu"), false);
    // Each rule names a deciding column, a condition on its value and the columns that depend on
    // it. Both fee columns, for example, hang on the ledger account tick.
    cGridEX1->clmnEnbldAddEX(QStringLiteral("Muhasebe Hesap Kartı"), QStringLiteral("CBOOL(value())"),
                             {QStringLiteral("Muhasebe Ücreti 1"), QStringLiteral("Muhasebe Ücreti 2")});
    cGridEX1->clmnEnbldAddEX(QStringLiteral("Entegrasyon"), QStringLiteral("value() > 0"), {QStringLiteral("Entegrasyon Açıklama")});
    cGridEX1->clmnEnbldAddEX(QStringLiteral("Cari Hesap Kartı"), QStringLiteral("CBOOL(value())"),
                             {QStringLiteral("Cari Hesap Bakiyesi"), QStringLiteral("BA")});
    // Applies the rules once to the values just loaded. Later the commit handler runs them again
    // for the column that changed.
    cGridEX1->clmnEnbldProcessAll();
    // Both calls read values from the card, so they can only run once its row is in place.
    integratorRule();
    linkedList();
    FirmCard::holdTypedPasswords(GridEX1, &typed_, this);
    connect(GridEX1, &GridControl::beforeCellCommit, this,
            [this](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) { beforeCommit(colIndex, value, cancel); });
    connect(GridEX1, &GridControl::afterCellCommit, this, [this](int colIndex) {
        // Commits during load() leave the card unchanged, since loaded_ is still false; after it,
        // every commit marks the card as changed.
        changed_ = loaded_;
        if (const GridColumn *c = GridEX1->columns().item(colIndex)) {
            cGridEX1->clmnEnbldProcessEX(c->key(), value(c->key()));
            if (c->key() == QStringLiteral("fld_00_entegratoræ"))
                integratorRule();
            if (c->key() == QStringLiteral("Entegrasyon"))
                linkedList();
        }
        enableOk();
    });
    connect(cGridEX1, &clsGridEX::colButtonClick, this, &FrmOtoKayitMuk::columnButton);

    // The tax types with their months.
    GridEX2->setDataMode(99);
    GridEX2->setAllowEdit(true);
    cGridEX2 = new clsGridEX(this);
    cGridEX2->init(GridEX2, nullptr, this);
    cGridEX2->setUbIsData(true);
    for (const auto &[key, caption] : {std::pair{"Kodu", "Kodu"}, std::pair{"Adi", "Vergi"}, std::pair{"Check", "Tümü"}}) {
        GridColumn *c = GridEX2->columns().add(text(key));
        c->setCaption(text(caption));
        if (QLatin1String(key) == QLatin1String("Check")) {
            c->setColumnType(GridCodes::ColCheckBox);
            c->setDefaultValue(false);
        }
    }
    // Hidden, but vergiler() needs it to tell which tax each row belongs to.
    GridEX2->columns().item(QStringLiteral("Kodu"))->setVisible(false);
    static const char *const months[] = {"Oca", "Şub", "Mar", "Nis", "May", "Haz", "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"};
    for (int m = 1; m <= 12; ++m) {
        GridColumn *c = GridEX2->columns().add(monthKey(m));
        c->setCaption(text(months[m - 1]));
        c->setColumnType(GridCodes::ColCheckBox);
        c->setDefaultValue(false);
    }
    GridColumn *pay = GridEX2->columns().add(QStringLiteral("TahsilatOdeme"));
    pay->setCaption(QStringLiteral("Tahsilat/Ödeme"));
    pay->setColumnType(GridCodes::ColCheckBox);
    GridColumn *diff = GridEX2->columns().add(QStringLiteral("TahsilatFarki"));
    diff->setCaption(QStringLiteral("Tahsilat Farkı"));
    diff->setDefaultValue(0.0);
    // Not shown to the user; it carries the value from the loaded row through to vergiler().
    GridEX2->columns().add(QStringLiteral("Entegrasyon"))->setVisible(false);
    cGridEX2->setColSelectable(QStringLiteral("Adi"), false);
    // "Tümü" is a shortcut: committing it sets or clears the twelve month ticks of the current
    // row. Ticking a single month does not alter "Tümü".
    connect(GridEX2, &GridControl::afterCellCommit, this, [this](int colIndex) {
        changed_ = loaded_;
        const GridColumn *c = GridEX2->columns().item(colIndex);
        if (c && c->key() == QLatin1String("Check"))
            aylariIsaretle(GridEX2->row(), cGridEX2->valueC(QStringLiteral("Check")).toBool());
    });
    QList<MdlOto::KartVergisi> taxes;
    QString error;
    // A new card starts from the tax types on offer, a stored one from the client's own data.
    if (!(kind_ == 0 ? MdlOto::yeniKartVergileri(cn, &taxes, &error) : MdlOto::kayitliKartVergileri(cn, MukKod, &taxes, &error))) {
        qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    fillTaxes(taxes);
    enableOk();
    GridEX1->setFocus();
    // Set only after everything is filled, so the filling neither counts as a change nor runs the
    // checks in beforeCommit().
    loaded_ = true;
    changed_ = false;
    return true;
}

// Replaces the whole tax list. Used by load() and again after a tax type has been added from the
// menu.
void FrmOtoKayitMuk::fillTaxes(const QList<MdlOto::KartVergisi> &rows)
{
    cGridEX2->ubErase();
    for (const MdlOto::KartVergisi &v : rows) {
        // The cells must match the order in which load() adds the columns: code, name, "Tümü",
        // twelve months, then three more, 18 in all. "Tümü" is not part of the data and starts
        // cleared.
        QVariantList cells{v.kodu, v.adi, false};
        for (bool on : v.aylar)
            cells << on;
        cells << v.tahsilatOdeme << v.tahsilatFarki << v.entegrasyon;
        cGridEX2->ubRowAdd(cells);
    }
    (void)cGridEX2->rebindEX();  // unbound rows of its own: a failure was named by the grid
    if (!rows.isEmpty())
        GridEX2->setRow(1);
}

// Reads the rows back in grid order, as the counterpart of fillTaxes(). Open edits are not
// included, which is why kaydet() commits the grids first.
QList<MdlOto::KartVergisi> FrmOtoKayitMuk::vergiler() const
{
    QList<MdlOto::KartVergisi> out;
    for (int row = 1; row <= cGridEX2->rowCount(); ++row) {
        MdlOto::KartVergisi v;
        v.kodu = cGridEX2->ubValues(QStringLiteral("Kodu"), row).toString();
        v.adi = cGridEX2->ubValues(QStringLiteral("Adi"), row).toString();
        // Months count from 1 in the column keys and from 0 in the array, so "Ay01" goes to
        // aylar[0].
        for (int m = 1; m <= 12; ++m)
            v.aylar[size_t(m - 1)] = cGridEX2->ubValues(monthKey(m), row).toBool();
        v.tahsilatOdeme = cGridEX2->ubValues(QStringLiteral("TahsilatOdeme"), row).toBool();
        v.tahsilatFarki = cGridEX2->ubValues(QStringLiteral("TahsilatFarki"), row).toString().replace(u',', u'.').toDouble();
        v.entegrasyon = cGridEX2->ubValues(QStringLiteral("Entegrasyon"), row).toInt();
        out << v;
    }
    return out;
}

// Rows count from 1. A position outside the list is ignored, so a call without a current row does
// nothing.
void FrmOtoKayitMuk::aylariIsaretle(int row, bool on)
{
    if (row < 1 || row > cGridEX2->rowCount())
        return;
    for (int m = 1; m <= 12; ++m)
        (void)GridEX2->setValue(row, GridEX2->columns().item(monthKey(m)), on);
    GridEX2->update();
}

QVariant FrmOtoKayitMuk::value(const QString &key) const { return cGridEX1 ? cGridEX1->valueC(key) : QVariant(); }

// For values set by code and not typed. It marks the change and refreshes the save button itself;
// before the card exists it does nothing.
void FrmOtoKayitMuk::setValue(const QString &key, const QVariant &v)
{
    if (!cGridEX1)
        return;
    cGridEX1->setValueC(key, v);
    GridEX1->update();
    changed_ = loaded_;
    enableOk();
}

QRect FrmOtoKayitMuk::cardCellRect(const QString &field) const { return OtoToolGrid::kartHucresi(this, GridEX1, field); }

bool FrmOtoKayitMuk::gorunur(const QString &key) const
{
    const GridColumn *c = GridEX1 ? GridEX1->columns().item(key) : nullptr;
    return c && c->visible();
}

// Saving needs a client code that is not blank. Copying the linked company's data needs an
// integration kind other than 0 and a source that is not the "new company" choice.
void FrmOtoKayitMuk::enableOk()
{
    if (Kmt1)
        Kmt1->setEnabled(!value(QStringLiteral("Mükellef Kodu")).toString().trimmed().isEmpty());
    if (QAction *a = action(QStringLiteral("Entegre_Firma_Bilgi_Kopyala")))
        a->setEnabled(cGridEX1 && value(QStringLiteral("Entegrasyon")).toInt() != 0 &&
                      value(QStringLiteral("MUH Data Kaynağı")).toString() != kYeni);
}

// Checks a typed value before it enters the card; setting cancel refuses it. Nothing is checked
// until load() has finished, and an empty code or group passes here.
void FrmOtoKayitMuk::beforeCommit(int colIndex, QVariant *value, bool *cancel)
{
    const GridColumn *c = GridEX1->columns().item(colIndex);
    if (!c || !loaded_)
        return;
    const QString text = value->toString().trimmed();
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (c->key() == QStringLiteral("Mükellef Kodu") && !text.isEmpty() && cn) {
        // The code cell is locked on a stored client, so this concerns new cards, where any hit
        // means the code is taken.
        if (ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM Mukellef WHERE ( [Mükellef Kodu] = ? )"), {text}).toLongLong() > 0) {
            qx::showMessage(QStringLiteral("Bu kodda bir mükellef kaydı var!"), windowTitle(), qx::MsgOk, qx::IconCritical);
            *cancel = true;
        }
    } else if (c->key() == QLatin1String("Grup") && !text.isEmpty() && cn) {
        // A group that does not exist is refused without a word.
        if (ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM Mukellef_Grup WHERE ( Kodu = ? )"), {text}).toLongLong() == 0)
            *cancel = true;
    }
}

void FrmOtoKayitMuk::columnButton(int colIndex)
{
    const GridColumn *c = GridEX1->columns().item(colIndex);
    if (!c)
        return;
    // Codes are proposed for new cards only. An empty proposal counts as a failure and shows its
    // error, leaving the cell as it was.
    if (c->key() == QStringLiteral("Mükellef Kodu") && kind_ == 0) {
        QString error;
        const QString code = MdlOto::mukellefKodOnerisi(mdlQuxorDB::puCn_ado(1), QDate::currentDate(), &error);
        if (code.isEmpty())
            qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
        else
            setValue(c->key(), code);
    }
}

// The linked-company list of the chosen ledger: none, a new one, then the
// ledger's taxpayers by their list names.
void FrmOtoKayitMuk::linkedList()
{
    GridColumn *c = GridEX1->columns().item(QStringLiteral("MUH Data Kaynağı"));
    if (!c)
        return;
    c->setEditType(GridCodes::EditDropDown);
    c->setHasValueList(true);
    // Runs again whenever the integration kind changes, so the entries of the previous kind have
    // to go first.
    c->valueList().clear();
    c->valueList().add(QString(), QStringLiteral("( YOK )"));
    c->valueList().add(kYeni, QStringLiteral("( Yeni Mükellef )"));
    // Only kinds 2, 3 and 5 list companies; the others keep the two fixed choices. Of each row,
    // position 3 is stored and position 2 is shown. Rows with an empty position 3 are skipped,
    // since an empty value already means "( YOK )".
    const int kind = value(QStringLiteral("Entegrasyon")).toInt();
    if (kind == 2 || kind == 3 || kind == 5)
        for (const QVariantList &r : MdlQuxorGenel::MKLListEX(kind))
            if (!r.value(3).toString().isEmpty())
                c->valueList().add(r.value(3).toString(), r.value(2).toString());
}

// Creates the linked company while a save is under way and puts its folder in the row about to be
// stored. A false return makes kaydet() stop, so no client is written with the placeholder.
bool FrmOtoKayitMuk::makeLinkedCompany(QVariantMap *row)
{
    const int kind = row->value(QStringLiteral("Entegrasyon")).toInt();
    MdlOto::EntegrasyonBilgileri b;
    const bool confirmed = bilgiKutusu() ? bilgiKutusu()(kind, &b) : entegrasyonKutusu(kind, &b);
    if (!confirmed) {
        qx::showMessage(QStringLiteral("Entegrasyon bilgileri girilmedi; bağlantılı firma açılmadı, kayıt yapılmadı."), windowTitle(),
                        qx::MsgOk, qx::IconExclamation);
        return false;
    }
    QString folder, error;
    {
        WindowKit::BusyCursor busy;
        if (!MdlOto::ps_xxx_mukellefKayitNew(*row, vergiler(), kind, b, mdlQuxorDB::puYil_int(), &folder, &error)) {
            // The wait cursor has to go before the message appears, as the message waits for the
            // user.
            busy.release();
            qx::showMessage(error + QStringLiteral("\nKayıt yapılmadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
            return false;
        }
    }
    // The folder goes both into the row being saved and into the card. If the client's own save
    // then fails, the next try finds a folder in place of "|Yeni|" and does not create a second
    // company.
    row->insert(QStringLiteral("MUH Data Kaynağı"), folder);
    linkedList();
    cGridEX1->setValueC(QStringLiteral("MUH Data Kaynağı"), folder);
    return true;
}

// Fills the card from the linked company. Without a folder, or with the "new company" choice,
// there is nothing to read and it returns silently.
void FrmOtoKayitMuk::copyLinkedFirm()
{
    const QString folder = value(QStringLiteral("MUH Data Kaynağı")).toString();
    if (folder.trimmed().isEmpty() || folder == kYeni)
        return;
    QVariantMap firm;
    QString error;
    if (!MdlOto::MNU_EntFirmaBilgiKopyala(value(QStringLiteral("Entegrasyon")).toInt(), folder, mdlQuxorDB::puYil_int(), &firm,
                                         &error)) {
        qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
        return;
    }
    // The client's own code and the link itself are kept, and fields without a column on the card
    // are passed over.
    for (auto it = firm.cbegin(); it != firm.cend(); ++it)
        if (it.key() != QStringLiteral("Mükellef Kodu") && it.key() != QStringLiteral("MUH Data Kaynağı") &&
            GridEX1->columns().item(it.key()))
            cGridEX1->setValueC(it.key(), it.value());
    changed_ = true;
}

// Opens either the user name and password cells or the key cell, or whatever mix the chosen
// integrator's rule gives. Other clients do not show these columns, so the rule is skipped for
// them.
void FrmOtoKayitMuk::integratorRule()
{
    if (!office_)
        return;
    const MdlOto::EntegratorAlanlari a = MdlOto::entegratorKurali(value(QStringLiteral("fld_00_entegratoræ")).toString());
    for (const char *k : {"fld_00_userNameæ", kPassword})
        cGridEX1->setColSelectable(text(k), a.kullaniciParola);
    cGridEX1->setColSelectable(QStringLiteral("fld_00_apikeyæ"), a.apiKey);
}

// Commits the grids, builds the row, creates the linked company if asked and then stores the
// client. Every failure returns false with the window still open; success closes it.
bool FrmOtoKayitMuk::kaydet()
{
    // The menu item and reject() come here as well as the button, so the button's state is tested
    // here too.
    if (!Kmt1 || !Kmt1->isEnabled())
        return false;
    // The values are read from the committed rows, so an open cell edit has to be closed and the
    // row committed first. A refused edit, such as a code already taken, stops the save.
    if (!GridEX1->endCellEdit(true) || !GridEX2->endCellEdit(true))
        return false;
    if ((GridEX1->dataChanged() && !GridEX1->commitCurrentRow()) || (GridEX2->dataChanged() && !GridEX2->commitCurrentRow()))
        return false;
    if (MdlCtlForm::puQuit_bln())
        return false;
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    // The table's own column list decides which card values are collected, so the fields follow
    // the database and not the template.
    const qx::DbTableInfo *info = cn ? cn->tableInfo(QStringLiteral("Mukellef")) : nullptr;
    if (!info) {
        qx::showMessage(QStringLiteral("Ofis yıl dosyası açılamadı: mükellef kaydedilmedi."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    QStringList fields;
    for (const qx::DbColumnInfo &col : info->columns)
        if (col.name != text(kPassword))  // stored only enciphered, and only when typed
            fields << col.name;
    QVariantMap row;
    MdlOtoGrid::gs_xxx_setGridToRs(cGridEX1, fields, &row);
    // Without a newly typed password the row carries no password field at all, and the mark shown
    // in the cell is never mistaken for one.
    if (office_ && typed_.contains(text(kPassword))) {
        QString stored;
        if (!MdlOto::entegratorParolasi(typed_.value(text(kPassword)), &stored)) {
            qx::showMessage(QStringLiteral("Entegratör parolası şifrelenemedi; kayıt yapılmadı."), windowTitle(), qx::MsgOk,
                            qx::IconCritical);
            return false;
        }
        row.insert(text(kPassword), stored);
    }
    // These columns are hidden on the card, so their cells hold no input from the user and are
    // left out of the row.
    for (const char *k : {"Yıl", "fld_02_alisTuruKoduæ", "fld_02_giderBelgeTuruKoduæ", "fld_02_giderKayitTuruKoduæ",
                          "fld_02_giderKayitAltTuruKoduæ"})
        row.remove(text(k));
    if (row.value(QStringLiteral("MUH Data Kaynağı")).toString() == kYeni && !makeLinkedCompany(&row))
        return false;  // said; the card stays open with its values
    WindowKit::BusyCursor busy;
    CtlForm *chrome = chrome_ ? chrome_->form() : nullptr;
    // The first report, with done at 0, sets the bar's range and shows it; later ones only move
    // it. Without a chrome form the reports are ignored.
    const auto progress = [chrome](int done, int total) {
        if (!chrome)
            return;
        if (done == 0) {
            chrome->setProgress_Type(0);
            chrome->setProgress_MaxVal(total);
            chrome->setProgress_Visible(true);
        }
        chrome->setProgress_Val(done);
    };
    QString error;
    // A new client takes the trimmed code from the card, a stored one keeps the code it was opened
    // with.
    const QString code = kind_ == 0 ? row.value(QStringLiteral("Mükellef Kodu")).toString().trimmed() : MukKod;
    // The opening balance of a new current account, dated the registration
    // day or else the first day of the working period.
    MdlOto::AcilisBakiyesi bakiye;
    // Only a new client that is not the office itself and has the current account ticked gets a
    // balance. Otherwise bakiye is passed on as constructed.
    if (kind_ == 0 && !office_ && mdlMainLibrary::gf_bln_toBoolean(value(QStringLiteral("Cari Hesap Kartı")))) {
        bakiye.tutar = value(QStringLiteral("Cari Hesap Bakiyesi")).toDouble();
        // Any value other than 1 is taken as 0.
        bakiye.ba = value(QStringLiteral("BA")).toInt() == 1 ? 1 : 0;
        const QVariant day = row.value(QStringLiteral("Kayıt Tarihi (SM veya SMMM)"));
        bakiye.tarih = day.isNull() || day.toString().trimmed().isEmpty() ? MdlQuxorGenel::gdtTrhONAR_MinMax(QDate(1900, 1, 1), false)
                                                                          : MdlQuxorGenel::gdtTrhONAR_MinMax(day, false);
    }
    // Only the insert receives the year, the firm's integration setting, the opening balance and
    // the progress reports. The update finds its row by MukKod.
    const bool ok = kind_ == 0 ? MdlOto::yeniMukellefKaydet(row, vergiler(), mdlQuxorDB::puYil_int(),
                                                            MdlQuxorGenel::firmValue(QStringLiteral("Entegrasyon")).toInt(),
                                                            bakiye, progress, &error)
                               : MdlOto::mukellefGuncelle(cn, MukKod, row, vergiler(), &error);
    if (chrome)
        chrome->setProgress_Visible(false);
    busy.release();
    if (!ok) {
        qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
        // After a failed insert the cursor goes to the code cell. viewIndexOf() counts from 0 and
        // setViewCol() from 1, hence the added 1.
        if (kind_ == 0 && GridEX1->columns().item(QStringLiteral("Mükellef Kodu")))
            GridEX1->setViewCol(GridEX1->viewIndexOf(GridEX1->columns().item(QStringLiteral("Mükellef Kodu"))) + 1);
        return false;
    }
    // Leaves the stored code for the caller, and clears changed_ before the window closes.
    MukKod = code;
    changed_ = false;
    pressedOK_ = true;
    FormClosed(0);
    return true;
}

// Handles the card's own commands and leaves other keys to the base class. A new tax or
// social-security office makes the card's choice lists be read again, so it can be picked at once.
void FrmOtoKayitMuk::menuClick(const QString &key)
{
    if (key == QLatin1String("Kmt(1)")) {
        (void)kaydet();
    } else if (key == QLatin1String("Vergi_Dairesi_Ekle") || key == QStringLiteral("SSK_Müdürlüğü_Ekle")) {
        QString code;
        if (OtoKayit::KayitIslem_Diger(code, key == QLatin1String("Vergi_Dairesi_Ekle") ? 0 : 1, chrome_ ? chrome_->form() : nullptr))
            MdlOtoGrid::VListRead_Muk(cGridEX1);
    } else if (key == QLatin1String("Entegre_Firma_Bilgi_Kopyala")) {
        copyLinkedFirm();
    } else if (key == QLatin1String("Vergi_Ekle")) {
        QString code;
        // A cancelled or failed entry leaves the tax list alone. Otherwise the list is read anew
        // from the database, as in load(), so that the added type can appear.
        if (!OtoKayit::KayitIslem_Diger(code, 2, chrome_ ? chrome_->form() : nullptr))
            return;
        QList<MdlOto::KartVergisi> taxes;
        QString error;
        const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
        if (!(kind_ == 0 ? MdlOto::yeniKartVergileri(cn, &taxes, &error) : MdlOto::kayitliKartVergileri(cn, MukKod, &taxes, &error)))
            qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
        else
            fillTaxes(taxes);
    } else {
        ModuleWindow::menuClick(key);
    }
}

// Asks about unsaved changes only when a save is possible, that is when the code is filled in.
// After a yes, kaydet() closes the window itself on success; after a no, the changes are dropped
// and pressedOK_ stays false.
void FrmOtoKayitMuk::reject()
{
    if (changed_ && Kmt1 && Kmt1->isEnabled()) {
        qx::MessageRequest req;
        req.text = QStringLiteral("Yaptığınız Değişiklikler Kayıt Edilsin mi?");
        req.title = windowTitle();
        req.buttons = qx::MsgYesNo;
        req.icon = qx::IconQuestion;
        req.source = objectName();
        if (qx::showMessage(req) == qx::ResYes) {
            (void)kaydet();  // a failed save says why and keeps the card
            return;
        }
    }
    pressedOK_ = false;
    FormClosed(0);
}

void FrmOtoKayitMuk::keyPressEvent(QKeyEvent *event)
{
    // Escape acts as the cancel button. The open cell edit is ended first, with false where
    // kaydet() passes true, so the editor is gone before the window closes.
    if (event->key() == Qt::Key_Escape && Kmt0) {
        (void)GridEX1->endCellEdit(false);
        Kmt0->click();
        return;
    }
    ModuleWindow::keyPressEvent(event);
}

#include "moc_FrmOtoKayitMuk.cpp"
