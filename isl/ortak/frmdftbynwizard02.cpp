#include "isl/ortak/frmdftbynwizard02.h"

#include "isl/ortak/DftrBynGiris.h"
#include "isl/ortak/core/DftrBynGirisKural.h"
#include "isl/ortak/core/mdlDftrByn.h"
#include "isl/ortak/frmdftbynekayitGiris.h"
#include "isl/ortak/mdlDftrBynGrid.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace ewiz {

QString u8(const char *s) { return QString::fromUtf8(s); }

enum Kind { Code, Check, Date, Text, Button, Amount, Hidden, Sep };

struct Col {
    const char *key, *caption;
    Kind kind;
    const char *tag;
    int maxLength = 0;
};

constexpr const char *kHdr = "{mac}{i}{s}{all}{menuclear}";
constexpr const char *kLine = "{dac}{sel}{i}{s}";

const Col kGider[] = {
    {"fld_02_giderBelgeTuruKoduæ", "Belge Türü", Code, "{mac}{i}{s}{sel}"},
    {"fld_00_refæ", "Sihirbaz", Code, "{i}{s}"},
    {"sep_belge", "Belge", Sep, "{i}{s}"},
    {"fld_02_belgeTarihiæ", "Tarihi", Date, kHdr},
    {"fld_02_belgeSeriNoæ", "Seri No", Text, kHdr},
    {"fld_02_belgeSiraNoæ", "Sıra No", Text, kHdr, 16},
    {"sep_cari", "Cari Kart", Sep, "{i}{s}"},
    {"fld_02_tcknVknæ", "TC/Vergi kimlik no", Button, kHdr, 11},
    {"fld_02_vergiDairesiKoduæ", "Vergi Dairesi", Button, kHdr},
    {"fld_02_soyadæ", "Soyadı (Ünvanı)", Text, kHdr},
    {"fld_02_adæ", "Adı (Ünvan devamı)", Text, kHdr},
    {"fld_02_adresBilgisiæ", "Adres", Text, kHdr},
    {"sep_aciklama", "", Sep, "{i}{s}"},
    {"fld_02_aciklamaæ", "Açıklama", Text, "{dac}{i}{s}{all}"},
    {"fld_02_kdvsizIslemæ", "Kdvsiz işlem", Check, kLine},
    {"fld_02_kdvOraniæ", "Kdv (%)", Code, kLine},
    {"fld_02_tutaræ", "Tutar", Amount, "{dac}{i}{s}{all}"},
    {"sep_tutar", "", Sep, "{i}{s}"},
    {"fld_02_kdvæ", "", Hidden, "{dac}"},
    {"fld_02_kismiTevkifatOraniæ", "", Hidden, "{dac}"},
    {"fld_00_kismiTevkifatTutariæ", "", Hidden, "{dac}"},
    {"fld_02_alisTuruKoduæ", "Alış Türü", Code, kLine},
    {"fld_02_giderKayitTuruKoduæ", "Kayıt Türü", Code, kLine},
    {"fld_02_giderKayitAltTuruKoduæ", "Kayıt Alt Türü", Code, kLine},
    {"fld_02_kismiTevkifatKoduæ", "Kısmi tevkifat", Code, kLine},
    {"fld_str_plakaNoæ", "Plaka No", Text, kLine},
    {"fld_bln_finansalKiralamaæ", "Finansal Kiralama", Check, kLine},
    {"fld_02_stopajKoduæ", "Stopaj", Code, kLine},
    {"fld_02_stopajOraniæ", "", Hidden, "{dac}{sel}"},
    {"fld_02_stopajTutariæ", "Stopaj Tutarı", Amount, kLine},
    {"fld_02_odemeTuruKoduæ", "Ödeme Türü", Code, kLine},
};

const Col kGelir[] = {
    {"fld_00_refæ", "Sihirbaz", Code, "{i}{s}"},
    {"fld_02_gelirBelgeTuruKoduæ", "Belge Türü", Code, "{mac}{i}{s}{sel}"},
    {"fld_02_nihaiTuketiciæ", "Nihai Tüketici", Check, kHdr},
    {"sep_belge", "Belge", Sep, ""},
    {"fld_02_belgeTarihiæ", "Tarihi", Date, kHdr},
    {"fld_02_belgeSeriNoæ", "Seri No", Text, kHdr},
    {"fld_02_belgeSiraNoæ", "Sıra No", Button, kHdr, 16},
    {"sep_cari", "Cari Kart", Sep, "{i}{s}"},
    {"fld_02_tcknVknæ", "TC/Vergi kimlik no", Button, kHdr, 11},
    {"fld_02_vergiDairesiKoduæ", "Vergi Dairesi", Button, kHdr},
    {"fld_02_soyadæ", "Soyadı (Ünvanı)", Text, kHdr},
    {"fld_02_adæ", "Adı (Ünvan devamı)", Text, kHdr},
    {"fld_02_adresBilgisiæ", "Adres", Text, kHdr},
    {"fld_02_krediKartiTutariæ", "Kredi kartı tutarı", Amount, kHdr},
    {"sep_aciklama", "", Sep, "{i}{s}"},
    {"fld_02_aciklamaæ", "Açıklama", Text, "{dac}{i}{s}{all}"},
    {"fld_02_kdvsizIslemæ", "Kdvsiz işlem", Check, kLine},
    {"fld_02_kdvOraniæ", "Kdv (%)", Code, kLine},
    {"fld_02_kdvæ", "", Hidden, "{dac}"},
    {"fld_02_tutaræ", "Tutar", Amount, "{dac}{i}{s}{all}"},
    {"sep_tutar", "", Sep, "{i}{s}"},
    {"fld_02_satisTuruKoduæ", "Satış Türü", Code, kLine},
    {"fld_02_gelirKayitTuruKoduæ", "Kayıt Türü", Code, kLine},
    {"fld_02_gelirKayitAltTuruKoduæ", "Kayıt Alt Türü", Code, kLine},
    {"fld_02_kismiTevkifatKoduæ", "kısmi tevkifat", Code, kLine},
    {"fld_02_kismiTevkifatOraniæ", "", Hidden, "{dac}"},
    {"fld_00_kismiTevkifatTutariæ", "", Hidden, "{dac}"},
    {"fld_02_stopajKoduæ", "Stopaj", Code, kLine},
    {"fld_02_stopajOraniæ", "", Hidden, "{dac}{sel}"},
    {"fld_02_stopajTutariæ", "Stopaj Tutarı", Amount, kLine},
    {"sep_istisna", "", Sep, ""},
    {"fld_02_kismiIstisnaKoduæ", "Kısmi istisna", Code, kLine},
    {"fld_02_tamIstisnaKoduæ", "Tam istisna", Code, kLine},
    {"fld_02_digerIslemlerKoduæ", "Diğer işlemler", Code, kLine},
    {"fld_02_ihracKayitliTeslimKoduæ", "İhraç kayıtlı satış", Code, kLine},
    {"fld_02_tevkifatUygulanmayanKoduæ", "Tevkifat Uygulanmayan", Code, kLine},
};

const QString kRef = u8("fld_00_refæ");
const QString kTarih = u8("fld_02_belgeTarihiæ");
const QString kAciklama = u8("fld_02_aciklamaæ");
const QString kTutar = u8("fld_02_tutaræ");
const QString kKdvsiz = u8("fld_02_kdvsizIslemæ");
const QString kKdvOrani = u8("fld_02_kdvOraniæ");
const QString kKdv = u8("fld_02_kdvæ");
const QString kStopajKodu = u8("fld_02_stopajKoduæ");
const QString kStopajTutari = u8("fld_02_stopajTutariæ");

// The check items kept in the settings, with their design ticks.
const struct {
    const char *key;
    bool income;
    bool tick;
} kChecks[] = {{"wzrdMacClear", false, false},      {"wzrdAckClear", false, false},        {"wzrdTutarClear", false, false},
               {"wzrdSelectable", false, true},     {"wzrdBelgeNoArttir", true, false},   {"wzrdBelgeTarihArttir", true, false}};

}  // namespace ewiz

frmdftbynwizard02::frmdftbynwizard02(QWidget *parent)
    : ModuleWindow(parent, ModuleWindow::Module()), kind_(mdldftrbynconst::gf_int_moduleKind())
{
    setObjectName(QStringLiteral("frmdftbynwizard02"));
    resize(430, 720);
}

frmdftbynwizard02::~frmdftbynwizard02() = default;

QString frmdftbynwizard02::typeColumn() const
{
    return type_ == 1 ? ewiz::u8("fld_02_gelirBelgeTuruKoduæ") : ewiz::u8("fld_02_giderBelgeTuruKoduæ");
}

QVariant frmdftbynwizard02::deger(const QString &column) const
{
    return card_ && card_->columns().item(column) ? gx_->valueC(column) : QVariant();
}

bool frmdftbynwizard02::ticked(const char *key) const
{
    const QAction *a = action(ewiz::u8(key));
    return a && a->isChecked();
}

bool frmdftbynwizard02::satirVar() const { return parent_ && parent_->lineCount() > 0; }

bool frmdftbynwizard02::load()
{
    code_ = DftrBynSihirbaz::tabloKodu(kind_, type_);
    section_ = mdldftrbynconst::gf_str_moduleName() + QStringLiteral("wzrdGdrPrcs");
    setWindowTitle(type_ == 1 ? QStringLiteral("Gelir Sihirbazı") : QStringLiteral("Gider Sihirbazı"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(section_);
    buildMenu();
    if (code_ == 0 || !mdlQuxorDB::puCn_ado(4)) {
        finishChrome(QString());
        qx::showMessage(QStringLiteral("Sihirbaz tablosu açılamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    buildCard();
    lay->addWidget(card_, 1);
    finishChrome(QString());
    // Income alone moves its number and date on after a save.
    for (const char *k : {"wzrdSep01", "wzrdBelgeNoArttir", "wzrdBelgeTarihArttir"})
        if (QAction *a = action(ewiz::u8(k)))
            a->setVisible(type_ == 1);
    // One empty card row with the entry window's document type.
    busy_ = true;
    gx_->ubErase();
    gx_->setUbIsData(true);
    QVariantList blank;
    for (int i = 1; i <= card_->columns().count(); ++i)
        blank << QVariant();
    gx_->ubRowAdd(blank);
    (void)gx_->rebindEX();  // the grid named a failure
    card_->setRow(1);
    if (parentMac_)
        gx_->setValueC(typeColumn(), parentMac_->valueC(typeColumn()));
    busy_ = false;
    prRegRead();
    prWizardFill();
    const QString letter = kind_ == mdldftrbynconst::KindSMDefter ? QStringLiteral("{s}") : QStringLiteral("{i}");
    for (int i = 1; i <= card_->columns().count(); ++i) {
        GridColumn *c = card_->columns().item(i);
        c->setVisible(DftrBynSihirbaz::etiketVar(tags_.value(c->key()), letter));
    }
    // Every "{all}" column waits for a template.
    for (int i = 1; i <= card_->columns().count(); ++i)
        if (GridColumn *c = card_->columns().item(i); DftrBynSihirbaz::etiketVar(tags_.value(c->key()), QStringLiteral("{all}")))
            c->setSelectable(false);
    if (autoUnvan_ != 0)
        card_->columns().item(ewiz::kAciklama)->setButtonStyle(1);
    if (parentMac_ && parentMac_->gridObject())
        parentMac_->gridObject()->setCol(0);
    card_->setFocus();
    return true;
}

void frmdftbynwizard02::buildMenu()
{
    QMenu *m = chrome_->addMenu(QStringLiteral("&Sihirbaz"));
    addItem(m, QStringLiteral("wzrdSave"), QStringLiteral("Belgeyi Kayıt Et"), QKeySequence(Qt::CTRL | Qt::Key_K));
    addItem(m, QStringLiteral("wzrdAddRow"), QStringLiteral("Sihirbaz Satırını Belgeye Aktar"), QKeySequence(Qt::Key_F5));
    m->addSeparator();
    addItem(m, QStringLiteral("wzrdNew"), QStringLiteral("Sihirbaz Hazırla..."));
    addItem(m, QStringLiteral("wzrdChange"), QStringLiteral("Sihirbaz Değiştir"), QKeySequence(Qt::CTRL | Qt::Key_S));
    m->addSeparator();
    addItem(m, QStringLiteral("wzrdMacClear"), QStringLiteral("Belge Bilgilerini Temizle"), {}, true);
    addItem(m, QStringLiteral("wzrdAckClear"), QStringLiteral("Açıklamayı Temizle"), {}, true);
    addItem(m, QStringLiteral("wzrdTutarClear"), QStringLiteral("Tutarı Temizle"), {}, true);
    QAction *sep = m->addSection(QStringLiteral("Kayıttan sonra"));
    sep->setObjectName(QStringLiteral("wzrdSep01"));
    addItem(m, QStringLiteral("wzrdBelgeTarihArttir"), QStringLiteral("Belge Tarihi arttır"), {}, true);
    addItem(m, QStringLiteral("wzrdBelgeNoArttir"), QStringLiteral("Belge No arttır"), {}, true);
    m->addSeparator();
    addItem(m, QStringLiteral("wzrdSelectable"), QStringLiteral("Sihirbaz Alanları (Aktif)"), {}, true);
}

void frmdftbynwizard02::buildCard()
{
    client_.puSetConnections(mdlQuxorDB::puCn_ado(1), mdlQuxorDB::puCn_ado(2), mdlQuxorDB::puCn_ado(4), mdlQuxorDB::puCn_ado(3));
    card_ = new GridControl(this);
    card_->setObjectName(type_ == 1 ? QStringLiteral("gridCardGlr") : QStringLiteral("gridCardGdr"));
    const auto addCols = [this](const auto &cols) {
        for (const ewiz::Col &d : cols) {
            const QString key = ewiz::u8(d.key);
            GridColumn *c = card_->columns().add(key);
            c->setCaption(ewiz::u8(d.caption));
            tags_.insert(key, ewiz::u8(d.tag));
            if (!key.startsWith(QLatin1String("sep_")))
                c->setDataField(key);
            switch (d.kind) {
            case ewiz::Code:
                c->setEditType(GridCodes::EditDropDown);
                c->setHasValueList(true);
                break;
            case ewiz::Check:
                c->setColumnType(GridCodes::ColCheckBox);
                break;
            case ewiz::Date:
                c->setEditType(GridCodes::EditCalendar);
                c->setSortType(GridCodes::SortDate);
                c->setFormat(QStringLiteral("dd.mm.yyyy"));
                break;
            case ewiz::Button: c->setButtonStyle(1); break;
            case ewiz::Amount:
                c->setFormat(QStringLiteral("#,##0.00"));
                c->setTextAlignment(2);
                if (key == ewiz::kTutar)
                    c->setButtonStyle(1);
                break;
            case ewiz::Hidden: c->setVisible(false); break;
            case ewiz::Sep:
                c->setTag(QStringLiteral("000001"));
                c->setSelectable(false);
                break;
            case ewiz::Text: break;
            }
            if (d.maxLength > 0)
                c->setMaxLength(d.maxLength);
        }
    };
    if (type_ == 1)
        addCols(ewiz::kGelir);
    else
        addCols(ewiz::kGider);
    card_->setDataMode(99);
    card_->setView(1);
    card_->setAllowEdit(true);
    gx_ = new clsGridEX(this);
    gx_->init(card_, nullptr, this);
    gx_->setObjectName(QStringLiteral("gridnumCard"));
    gx_->setUbIsData(true);
    gx_->setDateYearChecked(true);
    if (type_ == 1)
        gx_->clmnEnbldAddEX(ewiz::u8("fld_02_nihaiTuketiciæ"), ewiz::u8("NOT CBOOL( value(fld_02_nihaiTuketiciæ) )"),
                            {ewiz::u8("fld_02_tcknVknæ"), ewiz::u8("fld_02_vergiDairesiKoduæ"), ewiz::u8("fld_02_adresBilgisiæ")});
    gx_->clmnEnbldAddEX(ewiz::kKdvsiz, ewiz::u8("NOT CBOOL( value(fld_02_kdvsizIslemæ) )"), {ewiz::kKdvOrani, ewiz::kKdv});
    // The lists of the header's and the lines' fields, from the entry tables' mapping.
    const bool smd = kind_ == mdldftrbynconst::KindSMDefter;
    for (const int table : {smd ? (type_ == 1 ? 22 : 24) : (type_ == 1 ? 45 : 47), smd ? (type_ == 1 ? 23 : 25) : (type_ == 1 ? 46 : 48)}) {
        const int ref = client_.tabloAnahtari(mdldftrbynconst::gf_str_tableName(table)).ref;
        if (ref > 0)
            mdlDftrByn::gs_xxx_clmnVListFill(client_, card_, ref);
    }

    connect(gx_, &clsGridEX::beforeColEdit, this, [this](int colIndex, bool *) {
        const GridColumn *c = card_->columns().item(colIndex);
        if (!c || !c->hasValueList() || c->key() == ewiz::kRef)
            return;
        if (type_ == 1)
            mdlDftrByn::gs_xxx_vListItemsGelir(client_, card_, card_, c->key());
        else
            mdlDftrByn::gs_xxx_vListItemsGider(client_, card_, card_, c->key());
    });
    connect(gx_, &clsGridEX::changeCheck, this, [this](QString *colKey, bool *value) {
        if (*colKey == ewiz::kKdvsiz && *value) {
            gx_->setValueC(ewiz::kKdvOrani, 0);
            gx_->setValueC(ewiz::kKdv, 0.0);
        }
    });
    connect(gx_, &clsGridEX::afterColUpdate, this, [this](int colIndex) {
        const GridColumn *c = card_->columns().item(colIndex);
        if (!c || busy_)
            return;
        busy_ = true;
        const QString key = c->key();
        if (key == ewiz::kRef) {
            busy_ = false;
            prWizardChange();
            return;
        }
        mdlDftrByn::gs_xxx_clmnRateFromCode(card_, key);
        mdlDftrByn::gs_xxx_clmnCalc(client_, card_, key);
        if (key == ewiz::kTarih) {
            // The card keeps a typed date as its day number, text or number.
            QVariant typed = gx_->valueC(key);
            bool number = false;
            if (const double day = typed.toDouble(&number); number && day > 0)
                typed = qx::dateOfDayNumber(day);
            const QDate d = MdlQuxorGenel::gdtTrhONAR_MinMax(typed, true);
            if (d.isValid())
                gx_->setValueC(key, d);
        } else if (key == typeColumn()) {
            mdlDftrByn::gs_xxx_clmnClearUnselectable(card_);
            baslikKurallari();
            if (type_ == 1) {
                mdlDftrByn::belgeSeriSiraYaz(gx_, deger(key).toInt());
                mdlDftrByn::gs_xxx_belgeSiraArttir(ticked("wzrdBelgeNoArttir"), gx_);
            }
        } else if (key == ewiz::kStopajKodu) {
            stopajKurali(deger(key).toString());
        } else if (key == ewiz::u8("fld_02_soyadæ") || key == ewiz::u8("fld_02_adæ")) {
            mdlDftrByn::gs_xxx_cariAdSoyadSet(deger(ewiz::u8("fld_02_adæ")).toString(), deger(ewiz::u8("fld_02_soyadæ")).toString());
        } else if (c->hasValueList()) {
            mdlDftrByn::Kodlar k;
            k.belgeTuru = deger(typeColumn()).toString();
            k.tur = deger(type_ == 1 ? ewiz::u8("fld_02_satisTuruKoduæ") : ewiz::u8("fld_02_alisTuruKoduæ")).toString();
            k.kayitTuru = deger(type_ == 1 ? ewiz::u8("fld_02_gelirKayitTuruKoduæ") : ewiz::u8("fld_02_giderKayitTuruKoduæ")).toString();
            QStringList columns;
            for (int i = 1; i <= card_->columns().count(); ++i)
                columns << card_->columns().item(i)->key();
            mdlDftrByn::Secilebilir rules;
            const bool ok = type_ == 1 ? mdlDftrByn::puSelectablesGelirDac(client_, k, columns, &rules)
                                       : mdlDftrByn::puSelectablesGiderDac(client_, k, columns, &rules);
            if (ok)
                mdlDftrByn::secilebilirUygula(card_, rules, ticked("wzrdSelectable"));
        }
        busy_ = false;
        card_->update();
    });
    connect(gx_, &clsGridEX::colButtonClick, this, [this](int colIndex) {
        const GridColumn *c = card_->columns().item(colIndex);
        if (!c)
            return;
        QString extra;
        if (c->key() == ewiz::u8("fld_02_tcknVknæ"))
            extra = type_ == 1 ? ewiz::u8("fld_02_krediKartiTutariæ") : ewiz::kAciklama;
        else if (c->key() == ewiz::kAciklama)
            extra = QString::number(autoUnvan_);
        mdlDftrByn::gs_xxx_clmnButtonClick(gx_, c->key(), extra);
    });
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        const QString col = card_->currentColumn() ? card_->currentColumn()->key() : QString();
        if (kind_ == mdldftrbynconst::KindIsletme)
            MdlQuxorGenel::gEvrakNoGridKeyDown(
                col, qint16(mdlQuxorDB::puYil_int()), *key, *shift, [this, col] { return gx_->valueC(col); },
                [this, col](const QVariant &v) { gx_->setValueC(col, v); });
    });
    connect(gx_, &clsGridEX::enterInLastCol, this, [this](bool *cancel) {
        *cancel = true;
        prWizardAddRow();
    });
}

void frmdftbynwizard02::prRegRead()
{
    using namespace MdlQuxorGenel;
    for (const auto &c : ewiz::kChecks) {
        QAction *a = action(ewiz::u8(c.key));
        if (!a || (c.income && type_ != 1))
            continue;
        const QString v = PRMValue(PrmRead, section_, ewiz::u8(c.key), PrmCommonDefinitions, QString()).toString();
        a->setChecked(v.isEmpty() ? c.tick : v.toInt() == 1);
    }
    prMenuSelectable();
}

void frmdftbynwizard02::prRegWrite()
{
    using namespace MdlQuxorGenel;
    bool all = true;
    for (const auto &c : ewiz::kChecks) {
        if (c.income && type_ != 1)
            continue;
        bool ok = true;
        (void)PRMValue(PrmWrite, section_, ewiz::u8(c.key), PrmCommonDefinitions, ticked(c.key) ? QStringLiteral("1") : QStringLiteral("0"),
                       {}, &ok);
        all = all && ok;
    }
    if (!all)
        qx::showMessage(QStringLiteral("Pencere ayarları kaydedilemedi."), windowTitle(), qx::MsgOk, qx::IconExclamation);
}

QList<QPair<qint64, QString>> frmdftbynwizard02::sablonlar() const
{
    QList<QPair<qint64, QString>> out;
    const GridColumn *c = card_ ? card_->columns().item(ewiz::kRef) : nullptr;
    for (int i = 0; c && i < c->valueList().count(); ++i)
        out.append({c->valueList().item(i).value.toLongLong(), c->valueList().item(i).text});
    return out;
}

void frmdftbynwizard02::prWizardFill()
{
    // A document with lines keeps its type: only its templates are offered.
    const bool all = !satirVar();
    if (GridColumn *t = card_->columns().item(typeColumn()))
        t->setSelectable(all && ticked("wzrdSelectable"));
    prWizardFillSub(all, parentMac_ ? parentMac_->valueC(typeColumn()).toString() : QString());
}

void frmdftbynwizard02::prWizardFillSub(bool all, const QString &type)
{
    GridColumn *c = card_->columns().item(ewiz::kRef);
    c->valueList().clear();
    const QString tc = typeColumn();
    const ServiceDb::Rows rows = ServiceDb::query(
        mdlQuxorDB::puCn_ado(4),
        QStringLiteral("SELECT [fld_00_refæ], [fld_00_aciklamaæ], [%1] FROM [%2] ORDER BY [fld_00_aciklamaæ]").arg(tc, DftrBynSihirbaz::tabloAdi(code_)));
    if (!rows.ok) {
        qx::showMessage(QStringLiteral("Sihirbaz listesi okunamadı: ") + rows.error, windowTitle(), qx::MsgOk, qx::IconCritical);
        return;
    }
    for (const QVariantList &r : rows.rows) {
        if (!all && r.value(2).toString().trimmed() != type.trimmed())
            continue;
        (void)c->valueList().add(r.value(0).toLongLong(), r.value(1).toString());
    }
}

void frmdftbynwizard02::sablonSec(qint64 ref)
{
    gx_->setValueC(ewiz::kRef, ref == 0 ? QVariant() : QVariant(ref));
    prWizardChange();
}

void frmdftbynwizard02::prWizardChange()
{
    const qint64 ref = deger(ewiz::kRef).toLongLong();
    busy_ = true;
    if (ref > 0) {
        const ServiceDb::Rows rows =
            ServiceDb::query(mdlQuxorDB::puCn_ado(4), QStringLiteral("SELECT * FROM [%1] WHERE [fld_00_refæ] = ?").arg(DftrBynSihirbaz::tabloAdi(code_)), {ref});
        if (!rows.ok) {
            busy_ = false;
            qx::showMessage(QStringLiteral("Sihirbaz okunamadı: ") + rows.error, windowTitle(), qx::MsgOk, qx::IconCritical);
            return;
        }
        for (int f = 0; !rows.rows.isEmpty() && f < rows.columns.size(); ++f) {
            const QString field = rows.columns.at(f);
            const QString tag = tags_.value(field);
            if (field == ewiz::kRef || !(DftrBynSihirbaz::etiketVar(tag, QStringLiteral("{mac}")) || DftrBynSihirbaz::etiketVar(tag, QStringLiteral("{dac}"))))
                continue;
            gx_->setValueC(field, rows.rows.first().value(f));
        }
    }
    stopajKurali(deger(ewiz::kStopajKodu).toString());
    for (int i = 1; i <= card_->columns().count(); ++i)
        if (GridColumn *c = card_->columns().item(i); DftrBynSihirbaz::etiketVar(tags_.value(c->key()), QStringLiteral("{all}")))
            c->setSelectable(ref > 0);
    mdlDftrByn::gs_xxx_clmnRateFromCode(card_, ewiz::kStopajKodu);
    gx_->clmnEnbldProcessAll();
    baslikKurallari();
    busy_ = false;
    card_->update();
}

void frmdftbynwizard02::stopajKurali(const QString &code)
{
    const bool amount = mdlDftrByn::gf_int_stopajTutarVar(code) == 1;
    if (GridColumn *t = card_->columns().item(ewiz::kStopajTutari))
        t->setSelectable(amount && ticked("wzrdSelectable"));
    if (!amount)
        gx_->setValueC(ewiz::kStopajTutari, 0.0);
}

void frmdftbynwizard02::baslikKurallari()
{
    QStringList columns;
    for (int i = 1; i <= card_->columns().count(); ++i)
        columns << card_->columns().item(i)->key();
    mdlDftrByn::Secilebilir rules;
    if (mdlDftrByn::puSelectablesMac(client_, deger(typeColumn()).toString(), type_, columns, &rules))
        mdlDftrByn::secilebilirUygula(card_, rules, ticked("wzrdSelectable"));
}

void frmdftbynwizard02::prMenuSelectable()
{
    if (!card_)
        return;
    const bool on = ticked("wzrdSelectable");
    card_->setCol(0);
    for (int i = 1; i <= card_->columns().count(); ++i) {
        GridColumn *c = card_->columns().item(i);
        if (DftrBynSihirbaz::etiketVar(tags_.value(c->key()), QStringLiteral("{sel}"))) {
            bool sel = on;
            if (c->key() == ewiz::kStopajTutari)
                sel = sel && mdlDftrByn::gf_int_stopajTutarVar(deger(ewiz::kStopajKodu).toString()) == 1;
            if (c->key() == typeColumn())
                sel = sel && !satirVar();
            c->setSelectable(sel);
        } else if (c->tag() == QLatin1String("000001")) {
            c->setSelectable(false);
        }
    }
    card_->update();
}

void frmdftbynwizard02::prWizardSetMac()
{
    GridControl *h = parentMac_ ? parentMac_->gridObject() : nullptr;
    if (!h)
        return;
    for (int i = 1; i <= card_->columns().count(); ++i) {
        const QString key = card_->columns().item(i)->key();
        if (DftrBynSihirbaz::etiketVar(tags_.value(key), QStringLiteral("{mac}")) && h->columns().item(key))
            parentMac_->setValueC(key, deger(key));
    }
}

bool frmdftbynwizard02::prWizardSetDac()
{
    const auto notice = [this](const QString &text) {
        (void)MdlWQForm::MsgBoxEX(text, windowTitle(), QString(), windowTitle(), 0, 48, 1, std::nullopt, 2, true);
    };
    if (deger(ewiz::kRef).toLongLong() <= 0) {
        notice(QStringLiteral("Bir sihirbaz seçilmeli."));
        return false;
    }
    if (mdlMainLibrary::gf_dbl_toDouble(deger(ewiz::kTutar)) == 0.0) {
        notice(QStringLiteral("Tutar girilmeli."));
        return false;
    }
    GridControl *g = parentDac_ ? parentDac_->gridObject() : nullptr;
    if (!g)
        return false;
    g->setRow(g->newRowPosition());
    QDate date = deger(ewiz::kTarih).toDate();
    bool number = false;
    if (const double day = deger(ewiz::kTarih).toDouble(&number); number && day > 0)
        date = qx::dateOfDayNumber(day);
    for (int i = 1; i <= card_->columns().count(); ++i) {
        const QString key = card_->columns().item(i)->key();
        const GridColumn *target = g->columns().item(key);
        if (!DftrBynSihirbaz::etiketVar(tags_.value(key), QStringLiteral("{dac}")) || !target || target->dataField().isEmpty())
            continue;
        QVariant v = deger(key);
        if (key == ewiz::kAciklama)
            v = DftrBynSihirbaz::prAciklama_str(v.toString(), date);
        parentDac_->setValueC(key, v);
    }
    if (!g->commitCurrentRow())
        return false;  // the entry window's rules named what is missing
    g->setRow(g->newRowPosition());
    if (ticked("wzrdAckClear"))
        gx_->setValueC(ewiz::kAciklama, QVariant());
    if (ticked("wzrdTutarClear"))
        gx_->setValueC(ewiz::kTutar, 0.0);
    return true;
}

void frmdftbynwizard02::prWizardAddRow()
{
    (void)card_->endCellEdit(true);
    if (card_->dataChanged())
        (void)card_->commitCurrentRow();  // an unbound row of its own values is always taken
    prWizardSetMac();
    (void)prWizardSetDac();  // a refusal was shown; the header took the card's values
    if (GridControl *h = parentMac_ ? parentMac_->gridObject() : nullptr; h && h->dataChanged())
        (void)h->commitCurrentRow();
    prWizardFill();
    prMenuSelectable();
    card_->setCol(card_->columns().item(ewiz::kAciklama)->colPosition());
}

void frmdftbynwizard02::prWizardSave()
{
    if (!parent_ || !satirVar())
        return;
    (void)parent_->puSaveRecord(true);  // a refusal was shown by the entry window; the card moves on all the same
    DftrBynSihirbaz::Satir values;
    for (int i = 1; i <= card_->columns().count(); ++i) {
        const QString key = card_->columns().item(i)->key();
        values.insert(key, deger(key));
    }
    DftrBynSihirbaz::SeriAyari s;
    s.macClear = ticked("wzrdMacClear");
    s.belgeNoArttir = type_ == 1 && ticked("wzrdBelgeNoArttir");
    s.tarihArttir = type_ == 1 && ticked("wzrdBelgeTarihArttir");
    DftrBynSihirbaz::seriIlerlet(values, tags_, type_, s);
    busy_ = true;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (card_->columns().item(it.key()) && !it.key().startsWith(QLatin1String("sep_")))
            gx_->setValueC(it.key(), it.value());
    busy_ = false;
    card_->setCol(0);
    prWizardFill();
    prMenuSelectable();
}

void frmdftbynwizard02::menuClick(const QString &key)
{
    if (key == QLatin1String("wzrdSave")) {
        prWizardSave();
    } else if (key == QLatin1String("wzrdAddRow")) {
        prWizardAddRow();
    } else if (key == QLatin1String("wzrdNew")) {
        mdlDftrByn::gs_xxx_wizardList(this, type_);
        prWizardFill();
    } else if (key == QLatin1String("wzrdChange")) {
        card_->setFocus();
        card_->setCol(card_->columns().item(ewiz::kRef)->colPosition());
        // In edit mode, as F2 opens it.
        if (QWidget *f = QApplication::focusWidget(); f && isAncestorOf(f))
            QCoreApplication::postEvent(f, new QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier));
    } else if (key == QLatin1String("wzrdMacClear") || key == QLatin1String("wzrdAckClear") || key == QLatin1String("wzrdTutarClear") ||
               key == QLatin1String("wzrdSelectable")) {
        prMenuSelectable();
    } else {
        ModuleWindow::menuClick(key);  // the check items keep their own state
    }
}

void frmdftbynwizard02::reject()
{
    if (closing_)
        return;
    closing_ = true;
    prRegWrite();
    FormClosed(0);
}

#include "moc_frmdftbynwizard02.cpp"
