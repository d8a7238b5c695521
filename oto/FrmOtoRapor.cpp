/*
 * Builds a grid window from whatever fields an SQL text returns and then dresses it up for one
 * report kind. load runs the whole sequence: menus, grid, columns typed from the result's fields,
 * data binding, general number formats, and finally kurulum with the settings for the kind. The
 * later steps override the earlier ones, so their order matters. Right alignment and the calendar
 * edit type set on the columns in load also act as markers that SetColNumberFormat reads back.
 * After loading, menuClick routes the menu keys, and the preview refreshes the print header before
 * it hands the grid over.
 */
#include "oto/FrmOtoRapor.h"

#include "oto/OtoRun.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Lookups.h"
#include "reports/MdlGridToFrp.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/GridFormat.h"
#include "ui/grid/GridRowSource.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/services/ModuleMenu.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QVBoxLayout>

namespace {

// Decides which columns load aligns right, and through that alignment which columns
// SetColNumberFormat formats and totals. A type left out here is shown as plain text without a
// total.
bool isNumberType(int t)
{
    using namespace GridDataType;
    return t == SmallInt || t == Integer || t == Single || t == Double || t == Currency || t == Byte || t == BigInt;
}
bool isDateType(int t) { return t == GridDataType::Date || t == GridDataType::DBDate || t == GridDataType::DBTimeStamp; }

}  // namespace

FrmOtoRapor::FrmOtoRapor(QWidget *parent) : ModuleWindow(parent, OtoRun::modul())
{
    setObjectName(QStringLiteral("FrmOtoRapor"));
    setProperty("quxorModule", 6);
    resize(1000, 620);
}

// Defaulted here rather than in the header because DbGridConnection is only forward-declared
// there, and the unique_ptr members need the complete type to delete it.
FrmOtoRapor::~FrmOtoRapor() = default;

// gx_ is created only after the connection check and the query have succeeded, so gridWrapper() is
// still null when load returns false at either of those two points. The chrome and the grid
// already exist by then.
bool FrmOtoRapor::load()
{
    QX_TRACE("FrmOtoRapor", "Form_Load");
    const QString settings = QStringLiteral("Otomasyon\\Rapor");
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(settings);
    QMenu *rapor = chrome_->addMenu(QStringLiteral("&Rapor"));
    // The key has an underscore where the caption has a space. menuClick compares the key, so the
    // two texts are not interchangeable.
    addItem(rapor, QStringLiteral("Ön_İzleme"), QStringLiteral("Ön İzleme"));
    // The separator is stored under a key like the menu items, so that kurulum can hide it
    // together with its neighbours.
    actions_.insert(QStringLiteral("Sep1"), rapor->addSeparator());
    addItem(rapor, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    addItem(rapor, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));
    addItem(rapor, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));
    ModuleMenu::toolAndModuleMenus(chrome_, QStringLiteral("MDL_Otomasyon"),
                                   [this](QMenu *menu, const QString &key, const QString &caption, const QKeySequence &shortcut) {
                                       addItem(menu, key, caption, shortcut);
                                   });
    finishChrome(QString());

    GridEX1 = new GridControl(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    lay->addWidget(GridEX1, 1);
    setWindowTitle(FormCaption);
    GridEX1->setTag(FormSQL);
    if (!FormCN) {
        qx::showMessage(QStringLiteral("Raporun veritabanı bağlantısı yok."), FormCaption, qx::MsgOk, qx::IconCritical);
        return false;
    }
    // Kept as a member because rebindEX is given only a raw pointer to it.
    link_ = std::make_unique<DbGridConnection>(FormCN);
    // This record set supplies only the field names and types for the columns. The grid is bound
    // further down by rebindEX with the same SQL.
    auto rs = link_->openRecordSet(FormSQL, false);
    if (!rs) {
        qx::showMessage(QStringLiteral("Rapor okunamadı: ") + link_->lastError(), FormCaption, qx::MsgOk, qx::IconCritical);
        return false;
    }
    GridEX1->setDataMode(1);
    GridEX1->setAllowEdit(false);
    GridEX1->setAllowAddNew(false);
    GridEX1->setAllowDelete(false);
    // The columns are the result's fields, typed as the grid shows them.
    for (int f = 0; f < rs->fieldCount(); ++f) {
        const QString name = rs->fieldName(f);
        GridColumn *c = GridEX1->columns().add(name);
        c->setCaption(name);
        c->setDataField(name);
        const int type = rs->fieldType(f);
        // Types that match none of the three branches keep the column's default edit type, sorting
        // and alignment.
        if (type == GridDataType::Boolean) {
            c->setColumnType(GridCodes::ColCheckBox);
            c->setEditType(GridCodes::EditCheckBox);
        } else if (isDateType(type)) {
            c->setEditType(GridCodes::EditCalendar);
            c->setSortType(GridCodes::SortDate);
        } else if (isNumberType(type)) {
            c->setSortType(GridCodes::SortNumeric);
            c->setTextAlignment(GridCodes::AlignRight);
        }
    }
    gx_ = new clsGridEX(this);
    gx_->init(GridEX1, nullptr, this);
    gx_->setFormChrome(chrome_->form());
    if (!gx_->rebindEX(link_.get(), FormSQL))
        return false;  // the grid named its failure
    // Runs after the alignment and edit types are set, since it picks columns by them, and before
    // kurulum, so that a rule's own format replaces the general one.
    SetColNumberFormat();
    gx_->defaultInit();
    // When var is false the kind has no setup of its own, and the grid keeps field names as
    // captions, the general formats and the total row.
    const MdlOto::RaporAyari setup = MdlOto::raporAyari(FormTip, FormExtra, mdlQuxorDB::puYil_int());
    if (setup.var)
        kurulum(setup);
    GridEX1->setEmptyRows(false);
    if (gx_->rowCount() > 0)
        GridEX1->setRow(1);
    return true;
}

void FrmOtoRapor::SetColNumberFormat()
{
    const QString amount = GridFormat::userNumberFormat();
    // Builds three sections in the customary positive;negative;zero layout. With a user format of
    // #,##0.00 the text is "#,##0.00;(#,##0.00); ", so negatives stand in parentheses and zeros
    // show as a blank.
    const QString format = amount + QStringLiteral(";(") + amount + QStringLiteral("); ");
    for (int i = 1; i <= GridEX1->columns().count(); ++i) {
        GridColumn *c = GridEX1->columns().item(i);
        // Alignment stands in for the field type here, so whole-number fields get the amount
        // format too. Aligning a text column right before this runs would format and total it as
        // well.
        if (c->textAlignment() == GridCodes::AlignRight) {
            c->setFormat(format);
            c->setTotalRowFormat(format);
            c->setAggregateFunction(2);
        } else if (c->editType() == GridCodes::EditCalendar) {
            c->setFormat(QStringLiteral("dd/mm/yy"));
        }
    }
    GridEX1->setTotalRow(true);
}

// Both connections are created on the first call, even for an empty list, and kept as members
// because the list reads take raw pointers to them. A list name not handled below is skipped
// silently.
void FrmOtoRapor::degerListeleri(const QStringList &lists)
{
    if (!taxLink_)
        taxLink_ = std::make_unique<DbGridConnection>(mdlQuxorDB::puCn_ado(1));
    if (!commonLink_)
        commonLink_ = std::make_unique<DbGridConnection>(mdlQuxorDB::puCn_ado(2));
    for (const QString &l : lists) {
        if (l == QStringLiteral("Mükellef Kodu")) {
            // The first SELECT yields the same constant row once per table row, and UNION, which
            // drops duplicates, folds these into a single "(Hiçbiri)" entry. A code 12 with the
            // names AB and CD is labelled "(12) AB CD".
            gx_->VListRead(l, QStringLiteral("SELECT '', '(Hiçbiri)', 0 FROM [Mukellef] UNION SELECT [Mükellef Kodu], "
                                             "'(' & [Mükellef Kodu] & ') ' & [Soyadı (Ünvanı)] & ' ' & [Adı], 0 FROM [Mukellef] "),
                           taxLink_.get());
        } else if (l == QLatin1String("Vergi Kodu")) {
            gx_->VListRead(l, QStringLiteral("SELECT '', '(Hiçbiri)', 0 FROM [Vergi_Turleri] UNION SELECT [Kodu], "
                                             "'(' & [Kodu] & ') ' & [Adı], 0 FROM [Vergi_Turleri] "),
                           taxLink_.get());
        } else if (l == QLatin1String("Grup")) {
            gx_->VListRead(l, QStringLiteral("SELECT Kodu, [Grup Adı], 0 FROM Mukellef_Grup "), taxLink_.get());
        } else if (l == QLatin1String("KasaTipi") || l == QLatin1String("CariTipi")) {
            // Both names fill the list of the same column, Tipi, and differ only in the table
            // read, so a report should ask for one of them.
            gx_->VListRead(QStringLiteral("Tipi"),
                           QStringLiteral("SELECT RowId, Adı, 0 FROM ") +
                               (l == QLatin1String("KasaTipi") ? QStringLiteral("OTO_XX_KasaHareketTip ")
                                                              : QStringLiteral("OTO_XX_CariHareketTip ")),
                           commonLink_.get());
        }
    }
}

void FrmOtoRapor::kurulum(const MdlOto::RaporAyari &a)
{
    // A key without an action is passed over, so a setup may hide items that this window's menu
    // does not have.
    const auto hide = [this](const char *key) {
        if (QAction *x = action(QString::fromUtf8(key)))
            x->setVisible(false);
    };
    if (a.ucOgeGizli) {
        hide("Alanlar ve Özellikler");
        hide("Sep1");
        hide("Filtre");
    }
    if (a.aramaGizli)
        hide("Arama");
    if (a.grupKutusuKapali)
        GridEX1->setGroupByBoxVisible(false);
    if (a.aramaTusu)
        gx_->setIsSearchKey(true);
    if (a.yatay)
        GridEX1->printerProperties().orientation = 2;
    // Applied before the column loop, so the kind's rules have the last word over the stored
    // layout.
    if (!a.yerlesim.isEmpty())
        (void)gx_->lytLoad(a.yerlesim);  // none stored: the columns as built
    degerListeleri(a.degerListeleri);
    const auto taxName = [](const QString &code) { return MdlQuxorGenel::CodeToName(code, MdlQuxorGenel::CodeTaxKind); };
    QString previousOption;
    for (int i = 1; i <= GridEX1->columns().count(); ++i) {
        GridColumn *c = GridEX1->columns().item(i);
        const QString f = c->dataField();
        const MdlOto::RaporKolonu *rule = nullptr;
        // The first matching rule wins, by exact field name or by prefix, so a specific rule must
        // stand before a broader prefix rule. The empty check is needed because every field name
        // starts with an empty prefix.
        for (const MdlOto::RaporKolonu &k : a.kolonlar)
            if (k.alanlar.contains(f) || (!k.onek.isEmpty() && f.startsWith(k.onek))) {
                rule = &k;
                break;
            }
        if (rule) {
            if (!rule->baslik.isEmpty())
                c->setCaption(rule->baslik);
            // A negative width means the rule sets none, while 0 is applied as a width.
            if (rule->genislik >= 0)
                c->setWidth(rule->genislik);
            if (!rule->bicim.isEmpty())
                c->setFormat(rule->bicim);
            if (!rule->secenek.isEmpty())
                c->setTag(rule->secenek);
            // Three states: negative leaves visibility alone, 1 shows the column, and other values
            // from 0 up hide it.
            if (rule->gorunur >= 0)
                c->setVisible(rule->gorunur == 1);
            // A rule can only add a total. Without the flag, an aggregate set by
            // SetColNumberFormat stays.
            if (rule->toplam)
                c->setAggregateFunction(2);
            if (!rule->hucreStili.isEmpty())
                c->setCellStyle(rule->hucreStili);
            if (!rule->grupOneki.isEmpty())
                c->setGroupPrefix(rule->grupOneki);
            if (!rule->grupBicimi.isEmpty())
                c->setGroupFormat(rule->grupBicimi);
        } else if (a.vergiKolonlari) {
            // Here the caption is still the tax code: "0015" with a name X becomes "0015 - X". A
            // code without a name keeps its caption and width, and the two branches below are not
            // tried for it.
            if (const QString name = taxName(c->caption()); !name.isEmpty()) {
                c->setCaption(c->caption() + QStringLiteral(" - ") + name);
                c->setWidth(1100);
            }
        } else if (a.oncekiSecenek) {
            // Passes the tag on from the left neighbour. If column 1 gets the tag T from a rule
            // and columns 2 and 3 have no rule, both end up with T.
            c->setTag(previousOption);
        } else if (!a.digerSecenek.isEmpty()) {
            c->setTag(a.digerSecenek);
        }
        // The field-name captions of the kinds that name their columns by pattern.
        if (FormTip == 6) {
            // Runs after the rules, so a caption found here replaces theirs. The name must have at
            // least five characters with an underscore in fourth place: "Abc_1" qualifies, "Abc_"
            // does not. The length test must precede at(3), which requires a valid index.
            if (const QString cap = MdlOto::aylikDurumBasligi(f, taxName); !cap.isEmpty() && f.size() > 4 && f.at(3) == u'_')
                c->setCaption(cap);
        } else if (FormTip == 4) {
            if (const QString cap = MdlOto::yillikPlanBasligi(f); !cap.isEmpty())
                c->setCaption(cap);
            c->setAllowSizing(c->columnType() != 3);
        }
        previousOption = c->tag();
    }
    // Groups and sorts by field names ("-" descending).
    const auto keys = [this](const QStringList &names) {
        // Keeps the order of the names, which sets the order of the keys. "-Tarih" looks up Tarih
        // and gives direction -1, and a name with no column is dropped.
        QList<GridControl::SortKey> out;
        for (const QString &n : names) {
            const bool down = n.startsWith(u'-');
            if (GridColumn *c = gx_->dataField2clmn(down ? n.mid(1) : n))
                out << GridControl::SortKey{c->index(), down ? -1 : 1};
        }
        return out;
    };
    if (!a.gruplar.isEmpty())
        GridEX1->setGroups(keys(a.gruplar));
    if (!a.siralar.isEmpty())
        GridEX1->setSortKeys(keys(a.siralar));
    // Undoes the total row that SetColNumberFormat switched on for every report.
    if (a.toplamSatiriYok)
        GridEX1->setTotalRow(false);
    if (a.donukKolon > 0)
        GridEX1->setFrozenColumns(a.donukKolon);
    // Added only if absent, so a RowGroup style that already exists keeps its settings.
    if (GridEX1->formatStyles().item(QStringLiteral("RowGroup")) == nullptr) {
        GridFormatStyle &s = GridEX1->formatStyles().add(QStringLiteral("RowGroup"));
        s.fontBold = 1;
    }
    GridFormatStyle &bold = GridEX1->formatStyles().add(QStringLiteral("Toplam"));
    bold.fontBold = 1;
    if (!a.kalinSatirAlani.isEmpty()) {
        GridFormatStyle &row = GridEX1->formatStyles().add(QStringLiteral("RowFormat"));
        row.fontBold = 1;
        const QString field = a.kalinSatirAlani;
        // The field name is captured by value because the hook outlives the setup object, which is
        // a local variable of load. Rows whose flag field reads as false get no style name.
        GridEX1->setRowStyleHook([this, field](int pos) {
            return gx_->valueRC(pos, gx_->dataFieldToKey(field)).toBool() ? QStringLiteral("RowFormat") : QString();
        });
    }
}

void FrmOtoRapor::GridBaslikAta()
{
    MdlOto::RaporOzellik p;
    p.tip = FormTip;
    p.mukKod = FormMukKod;
    p.vrgKod = FormVrgKod;
    p.aitAy = FormAitAy;
    p.extra = FormExtra;
    p.asama = FormAsama;
    p.calismaYili = mdlQuxorDB::puYil_int();
    const MdlOto::RaporBasligi b = MdlOto::GridBaslikAta(
        p, [](const QString &c) { return MdlQuxorGenel::CodeToName(c, MdlQuxorGenel::CodeTaxKind); },
        [](const QString &c) { return MdlQuxorGenel::CodeToName(c, MdlQuxorGenel::CodeTaxpayer); });
    // Taken by reference, so the assignments below change the grid's own printer settings. All
    // three header texts are rewritten on each call, leaving nothing from an earlier preview.
    GridPrinterProperties &pp = GridEX1->printerProperties();
    pp.headerTexts[0] = b.baslik;
    pp.headerTexts[1] = b.altBaslik;
    pp.headerTexts[2] = b.tarih ? QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")) : QString();
    for (QString &t : pp.footerTexts)
        t.clear();
    pp.fitColumns = b.sayfayaSigdir;
}

void FrmOtoRapor::Rpr_Onizleme()
{
    if (gx_->rowCount() == 0) {
        qx::showMessage(QStringLiteral("Raporda önizlenecek kayıt yok."), windowTitle(), qx::MsgOk, qx::IconInformation);
        return;
    }
    // Set again for every preview, so a printed date and time is that of this preview and not of
    // the loading.
    GridBaslikAta();
    (void)MdlGridToFrp::puGridPrintPreview(this, GridEX1, gx_);  // a failed preview was named
}

void FrmOtoRapor::menuClick(const QString &key)
{
    // The tool is checked first, so a menu item whose tool is absent gives a message instead of a
    // call.
    const auto tool = [this](const QString &name, QObject *grid) {
        if (MdlWQForm::hasTool(name))
            MdlWQForm::gAracAl(name, grid, false, false);
        else
            MdlWQForm::gNotInThisVersion(name, windowTitle());
    };
    if (key == QStringLiteral("Ön_İzleme")) {
        Rpr_Onizleme();
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        tool(key, nullptr);
    } else if (key == QStringLiteral("Alanlar ve Özellikler") || key == QLatin1String("Arama") || key == QLatin1String("Filtre")) {
        // These tools work on the report's grid and are given the wrapper, while the notepad and
        // calculator above get none.
        tool(key, gx_);
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        // The window closes only when the module switch reports success. Otherwise the report
        // stays open.
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    }
}

#include "moc_FrmOtoRapor.cpp"
