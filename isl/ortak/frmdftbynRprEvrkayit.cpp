/*
 * Shows the recorded documents in two grids, expense as side 0 and income as side 1, one row per
 * document line. load() hands the column tables to the base form, tags the columns and then lets
 * ps_xxx_readGrids() fill each side. That step joins the header and line tables through
 * evrakSql(), adds a computed month, binds the rows and calls degerListeleri() to turn codes into
 * readable text. The module kind, read once at construction, decides the tables, the visible
 * columns and the sub-type lists. The same side index selects the entry in grids_ and gx_, the SQL
 * and the value lists, so its meaning must stay the same everywhere.
 */
#include "isl/ortak/frmdftbynRprEvrkayit.h"

#include "isl/ortak/core/DftrBynRapor.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/ModuleMainWindow.h"

#include <cmath>

namespace {

// The keys and captions hold non-ASCII letters, so they have to be decoded as UTF-8; a Latin-1
// conversion would give names that match no column.
QString eu8(const char *s) { return QString::fromUtf8(s); }

// Columns of the report: key, caption, width, tag; amounts summed.
struct ERprKolon {
    const char *key, *caption;
    // Width 0 marks a technical column: load() derives the last flag of Kolon from it.
    int width;
    // Module kinds that may show the column: {s} is looked for under KindSMDefter and {i} under
    // the others. An empty tag matches neither, so the column is hidden for both.
    const char *tag;
    bool sum = false;
};

// Side 0. A key has to equal a field name of the joined query, apart from fld_02_monthæ, which is
// computed while reading.
const QList<ERprKolon> kGider = {
    {"fld_02_belgeTarihiæ", "Tarihi", 1100, "{i}{s}"},
    {"fld_02_monthæ", "Ay", 500, "{i}{s}"},
    {"fld_02_giderBelgeTuruKoduæ", "Belge Türü", 1800, "{i}{s}"},
    {"fld_02_belgeSeriNoæ", "Seri No", 800, "{i}{s}"},
    {"fld_02_belgeSiraNoæ", "Sıra No", 1100, "{i}{s}"},
    {"fld_02_tcknVknæ", "TC/Vergi kimlik no", 1300, "{i}{s}"},
    {"fld_02_soyadæ", "Soyadı (Ünvanı)", 1800, "{i}{s}"},
    {"fld_02_adæ", "Adı (Unvan devamı)", 1400, "{i}{s}"},
    {"fld_02_vergiDairesiKoduæ", "Vergi Dairesi", 1500, "{i}{s}"},
    {"fld_02_alisTuruKoduæ", "Alış Türü", 1800, "{i}{s}"},
    {"fld_02_giderKayitTuruKoduæ", "Kayıt Türü", 1800, "{i}{s}"},
    {"fld_02_giderKayitAltTuruKoduæ", "Kayıt Alt Türü", 1800, "{i}{s}"},
    {"fld_02_aciklamaæ", "Açıklama", 2400, "{i}{s}"},
    {"fld_02_tutaræ", "Tutar", 1300, "{i}{s}", true},
    {"fld_02_kdvOraniæ", "Kdv (%)", 700, "{i}{s}"},
    {"fld_02_kdvæ", "Kdv", 1100, "{i}{s}", true},
    {"fld_02_kismiTevkifatKoduæ", "Kısmi Tevkifat", 1500, "{i}{s}"},
    {"fld_00_kismiTevkifatTutariæ", "Tevkifat Tutarı", 1100, "{i}{s}", true},
    {"fld_02_stopajKoduæ", "Stopaj", 1500, "{i}{s}"},
    {"fld_02_stopajTutariæ", "Stopaj Tutarı", 1100, "{i}{s}", true},
    {"fld_00_dvTutariæ", "Damga Vergisi", 1100, "{i}{s}", true},
    {"fld_02_odemeTuruKoduæ", "Ödeme Türü", 1500, "{i}{s}"},
    {"fld_00_okod1æ", "Özel kod 1", 900, "{i}{s}"},
    {"fld_00_okod2æ", "Özel kod 2", 900, "{i}{s}"},
    {"fld_00_okod3æ", "Özel kod 3", 900, "{i}{s}"},
    {"fld_00_refæ", "", 0, ""},
    {"fld_02_idæ", "", 0, ""},
};

// Side 1. The columns tagged {i} alone, fld_02_nihaiTuketiciæ and fld_02_ozelMatrahIslemBedeliæ,
// disappear under KindSMDefter.
const QList<ERprKolon> kGelir = {
    {"fld_02_belgeTarihiæ", "Tarihi", 1100, "{i}{s}"},
    {"fld_02_monthæ", "Ay", 500, "{i}{s}"},
    {"fld_02_gelirBelgeTuruKoduæ", "Belge Türü", 1800, "{i}{s}"},
    {"fld_02_belgeSeriNoæ", "Seri No", 800, "{i}{s}"},
    {"fld_02_belgeSiraNoæ", "Sıra No", 1100, "{i}{s}"},
    {"fld_02_tcknVknæ", "TC/Vergi kimlik no", 1300, "{i}{s}"},
    {"fld_02_soyadæ", "Soyadı (Ünvanı)", 1800, "{i}{s}"},
    {"fld_02_adæ", "Adı (Unvan devamı)", 1400, "{i}{s}"},
    {"fld_02_vergiDairesiKoduæ", "Vergi Dairesi", 1500, "{i}{s}"},
    {"fld_02_nihaiTuketiciæ", "Nihai Tüketici", 800, "{i}"},
    {"fld_02_satisTuruKoduæ", "Satış Türü", 1800, "{i}{s}"},
    {"fld_02_gelirKayitTuruKoduæ", "Kayıt Türü", 1800, "{i}{s}"},
    {"fld_02_gelirKayitAltTuruKoduæ", "Kayıt Alt Türü", 1800, "{i}{s}"},
    {"fld_02_aciklamaæ", "Açıklama", 2400, "{i}{s}"},
    {"fld_02_tutaræ", "Tutar", 1300, "{i}{s}", true},
    {"fld_02_kdvOraniæ", "Kdv (%)", 700, "{i}{s}"},
    {"fld_02_kdvæ", "Kdv", 1100, "{i}{s}", true},
    {"fld_02_kismiTevkifatKoduæ", "Kısmi Tevkifat", 1500, "{i}{s}"},
    {"fld_02_stopajKoduæ", "Stopaj", 1500, "{i}{s}"},
    {"fld_02_stopajTutariæ", "Stopaj Tutarı", 1100, "{i}{s}", true},
    {"fld_02_kismiIstisnaKoduæ", "Kısmi İstisna", 1500, "{i}{s}"},
    {"fld_02_tamIstisnaKoduæ", "Tam İstisna", 1500, "{i}{s}"},
    {"fld_02_ihracKayitliTeslimKoduæ", "İhraç Kayıtlı Teslim", 1500, "{i}{s}"},
    {"fld_02_digerIslemlerKoduæ", "Diğer İşlemler", 1500, "{i}{s}"},
    {"fld_02_ozelMatrahIslemBedeliæ", "Özel Mat.İşl.Bedeli", 1100, "{i}", true},
    {"fld_02_krediKartiTutariæ", "Kredi Kartı Tutarı", 1100, "{i}{s}", true},
    {"fld_00_okod1æ", "Özel Kod 1", 900, "{i}{s}"},
    {"fld_00_okod2æ", "Özel Kod 2", 900, "{i}{s}"},
    {"fld_00_okod3æ", "Özel Kod 3", 900, "{i}{s}"},
    {"fld_00_refæ", "", 0, ""},
    {"fld_02_idæ", "", 0, ""},
};

// Common prefix of the report path in load() and of the two grid layouts, so all of them move
// together when the module name differs.
QString settingsRoot()
{
    return mdldftrbynconst::gf_str_moduleName();
}

// The constructor passes this to the base class by reference; the static object outlives every
// window that receives it.
const ModuleWindow::Module &rprModul()
{
    static const ModuleWindow::Module m{[](int) {}, QString(), {}};
    return m;
}

using DftrBynRapor::dacTablo;
using DftrBynRapor::macTablo;

// A list's items as "code-name" (the name alone for the tax offices); false when the read failed.
bool listeOku(const qx::DbConnectionPtr &cn, const QString &sql, bool kodlu, QList<mdlQuxorDB::ValueListItem> *items)
{
    // Both failure exits come before the first append, so a failed read leaves items as it was. A
    // successful one adds to the end without clearing, which lets degerListeleri() chain several
    // tables into one list.
    if (!cn)
        return false;
    const ServiceDb::Rows rows = ServiceDb::query(cn, sql);
    if (!rows.ok)
        return false;
    for (const QVariantList &r : rows.rows) {
        mdlQuxorDB::ValueListItem it;
        it.value = r.value(0);
        // The value stays the bare code, since that is what the rows store. A row of 12 and Kargo
        // gives the text "12-Kargo" with kodlu and "Kargo" without it.
        it.text = kodlu ? r.value(0).toString() + QLatin1Char('-') + r.value(1).toString() : r.value(1).toString();
        *items << it;
    }
    return true;
}

}  // namespace

// The module kind is fetched again for the base class argument because kind_ is initialised only
// after the base.
frmdftbynRprEvrkayit::frmdftbynRprEvrkayit(QWidget *parent)
    : FrmEvrakKayitRapor(parent, rprModul(),
                         mdldftrbynconst::gf_int_moduleKind() == mdldftrbynconst::KindSMDefter ? QStringLiteral("MDL_SMDefter")
                                                                                                : QStringLiteral("MDL_İşletme")),
      kind_(mdldftrbynconst::gf_int_moduleKind())
{
    setObjectName(QStringLiteral("frmdftbynRprEvrkayit"));
    setProperty("quxorModule", kind_);
}

frmdftbynRprEvrkayit::~frmdftbynRprEvrkayit() = default;

// Builds the SELECT for one side from the columns the two tables really have, and returns an empty
// string without a connection or when either table is missing. With header columns fld_00_refæ and
// fld_02_belgeTarihiæ, and line columns fld_00_refæ, fld_01_refæ and fld_02_tutaræ, it selects two
// from M and then D.fld_01_refæ and D.fld_02_tutaræ.
QString frmdftbynRprEvrkayit::evrakSql(const qx::DbConnectionPtr &cn, int moduleKind, int side)
{
    const QString mac = macTablo(moduleKind, side), dac = dacTablo(moduleKind, side);
    QStringList fields, names;
    // The header's fields, then the line's own (a name the header has stays the header's).
    for (const auto &[table, alias] : {std::pair{mac, QStringLiteral("M")}, std::pair{dac, QStringLiteral("D")}}) {
        const qx::DbTableInfo *info = cn ? cn->tableInfo(table) : nullptr;
        if (!info)
            return QString();
        for (const qx::DbColumnInfo &c : info->columns) {
            // Each name may appear once in the result, because later code finds fields by name.
            // The comparison ignores case. As M is walked first, fld_00_refæ is the document's
            // ref, and the lines of one document share it.
            if (names.contains(c.name, Qt::CaseInsensitive))
                continue;
            names << c.name;
            fields << alias + QStringLiteral(".[") + c.name + QLatin1Char(']');
        }
    }
    // The inner join gives a document with three lines three rows, and one without lines none.
    // Sorting by date, document ref and line ref keeps the lines of a document together, even
    // among documents of the same day.
    return QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM [") + mac +
           QStringLiteral("] AS M INNER JOIN [") + dac + QStringLiteral("] AS D ON M.[fld_00_refæ] = D.[fld_01_refæ] ") +
           QStringLiteral("ORDER BY M.[fld_02_belgeTarihiæ], M.[fld_00_refæ], D.[fld_00_refæ]");
}

// Returns false when the year file or one of the sides cannot be read. The tags must be set before
// ps_xxx_readGrids(), which hides columns by them.
bool frmdftbynRprEvrkayit::load()
{
    QX_TRACE("frmdftbynRprEvrkayit", "Form_Load");
    const auto kolonlar = [](const QList<ERprKolon> &src) {
        QList<Kolon> out;
        for (const ERprKolon &k : src)
            out.append({k.key, k.caption, k.width, k.sum, k.width == 0});
        return out;
    };
    // The order of the two grid descriptions fixes the side numbers: gridGider is 0 and gridGelir
    // is 1, as in the loop below.
    build(settingsRoot() + QStringLiteral("\\Raporlar\\Evrak"), {QStringLiteral("gridGider"), QStringLiteral("Gider:|-"), kolonlar(kGider)},
          {QStringLiteral("gridGelir"), QStringLiteral("Gelir:|-"), kolonlar(kGelir)}, {});
    for (int t = 0; t < 2; ++t)
        for (const ERprKolon &k : t == 0 ? kGider : kGelir) {
            GridColumn *c = grids_[t]->columns().item(eu8(k.key));
            c->setTag(eu8(k.tag));
            // Code columns are recognised by the end of their key. They are only prepared here;
            // degerListeleri() supplies the items, so a new key with this ending needs a list
            // there as well.
            if (QByteArray(k.key).endsWith("Koduæ")) {
                c->setEditType(GridCodes::EditDropDown);
                c->setHasValueList(true);
            }
            // Sorted as a date, because in dd.mm.yyyy text order 02.01.2024 would come before
            // 15.03.2023.
            if (QByteArray(k.key) == "fld_02_belgeTarihiæ") {
                c->setFormat(QStringLiteral("dd.mm.yyyy"));
                c->setSortType(GridCodes::SortDate);
            }
            // Numeric sorting puts month 2 before month 10, which text order would reverse.
            if (QByteArray(k.key) == "fld_02_monthæ")
                c->setSortType(GridCodes::SortNumeric);
        }
    // The grids are read only if yilDosyasi() succeeds; the && skips the second call otherwise.
    return yilDosyasi() && ps_xxx_readGrids();
}

// Fills side 0 and then side 1. The first side that cannot be opened is reported and ends the
// method, so after a failure on side 0 the income grid is not read.
bool frmdftbynRprEvrkayit::ps_xxx_readGrids()
{
    const WindowKit::BusyCursor wait;
    const QString marker = kind_ == mdldftrbynconst::KindSMDefter ? QStringLiteral("{s}") : QStringLiteral("{i}");
    for (int t = 0; t < 2; ++t) {
        (void)gx_[t]->lytLoad(settingsRoot() + (t == 0 ? QStringLiteral("\\evrKayitGider") : QStringLiteral("\\evrKayitGelir")));
        // Runs after the layout is loaded, so a column made visible by the layout is still hidden
        // when it does not belong to the module kind. Column positions count from 1.
        for (int i = 1; i <= grids_[t]->columns().count(); ++i) {
            GridColumn *c = grids_[t]->columns().item(i);
            if (!c->tag().contains(marker))
                c->setVisible(false);
        }
        const QString sql = evrakSql(cn_, kind_, t);
        // An empty query is never opened; the branch below tells the two causes apart, naming
        // missing tables or passing on the link's last error.
        auto base = sql.isEmpty() ? nullptr : link_->openRecordSet(sql, false);
        if (!base) {
            sayUnreadable(t, sql.isEmpty() ? QStringLiteral("Belge tabloları bulunamadı.") : link_->lastError());
            return false;
        }
        grids_[t]->setTag(sql + QStringLiteral(" ·"));
        // Looked up once per side and captured by value, since the lambda is called for rows after
        // this loop pass has moved on.
        const int tarih = base->fieldIndex(QStringLiteral("fld_02_belgeTarihiæ"));
        // Wraps the record set and adds the month as a further integer field, so the tables need
        // not store it and the grid can bind it like the rest.
        auto rows = std::make_shared<HesaplananAlanlar>(
            base, QList<HesaplananAlanlar::Alan>{{QStringLiteral("fld_02_monthæ"), GridDataType::Integer,
                                                  [tarih](const GridRecordSet &rs, int r) -> QVariant {
                                                      const QVariant v = rs.value(r, tarih);
                                                      // A line without a date gets an empty month instead
                                                      // of a number.
                                                      if (qx::isEmptyOrNull(v))
                                                          return QVariant();
                                                      // The date may arrive as a QDate or as a day number
                                                      // with the time as its fraction. A QDate of 15 March
                                                      // 2024 gives 3; a number such as 45000.75 is floored
                                                      // to 45000 before conversion, so the time of day
                                                      // does not matter.
                                                      const QDate d = v.typeId() == QMetaType::QDate
                                                                          ? v.toDate()
                                                                          : qx::dateOfDayNumber(std::floor(v.toDouble()));
                                                      return d.isValid() ? QVariant(d.month()) : QVariant();
                                                  }}});
        bindRows(t, rows);
        // Returns no result on purpose of the flow: unreadable lists cost only their texts, not
        // the report.
        degerListeleri(t);
    }
    return true;
}

// Gives the code columns of one side their value lists. Most come from the common connection; the
// taxpayer's own sub-types come from the other one.
void frmdftbynRprEvrkayit::degerListeleri(int side)
{
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2), own = mdlQuxorDB::puCn_ado(4);
    const bool isl = kind_ != mdldftrbynconst::KindSMDefter;
    struct Liste {
        // A null text selects the second query form, which builds the item from group and
        // description.
        const char *column, *table, *text;
        bool expense, income;
    };
    // fld_02_kismiTevkifatKoduæ stands here twice, with a different table for each side, while
    // fld_02_stopajKoduæ shares one table and has both flags set.
    static const Liste lists[] = {
        {"fld_02_giderBelgeTuruKoduæ", "tbl_giderBelgeTuruæ", "fld_02_giderBelgeTuruæ", true, false},
        {"fld_02_alisTuruKoduæ", "tbl_alisTuruæ", "fld_02_adæ", true, false},
        {"fld_02_giderKayitTuruKoduæ", "tbl_giderKayitTuruæ", "fld_02_kayitTuruæ", true, false},
        {"fld_02_kismiTevkifatKoduæ", "tbl_giderKismiTevkifatæ", nullptr, true, false},
        {"fld_02_stopajKoduæ", "tbl_muhtasaræ", "fld_02_aciklamaæ", true, true},
        {"fld_02_odemeTuruKoduæ", "tbl_odemeTuruæ", "fld_02_adæ", true, false},
        {"fld_02_gelirBelgeTuruKoduæ", "tbl_gelirBelgeTuruæ", "fld_02_gelirBelgeTuruæ", false, true},
        {"fld_02_satisTuruKoduæ", "tbl_satisTuruæ", "fld_02_aciklamaæ", false, true},
        {"fld_02_gelirKayitTuruKoduæ", "tbl_gelirKayitTuruæ", "fld_02_kayitTuruæ", false, true},
        {"fld_02_kismiTevkifatKoduæ", "tbl_gelirKismiTevkifatæ", nullptr, false, true},
        {"fld_02_kismiIstisnaKoduæ", "tbl_kismiIstisnaæ", "fld_02_aciklamaæ", false, true},
        {"fld_02_tamIstisnaKoduæ", "tbl_tamIstisnaæ", "fld_02_aciklamaæ", false, true},
        {"fld_02_ihracKayitliTeslimKoduæ", "tbl_ihracKayitliTeslimæ", "fld_02_aciklamaæ", false, true},
        {"fld_02_digerIslemlerKoduæ", "tbl_digerIslemleræ", "fld_02_aciklamaæ", false, true},
    };
    // A list that cannot be read leaves its column showing codes.
    QList<mdlQuxorDB::ValueListItem> items;
    // The offices are listed by name without the code, so they are also sorted by name, unlike the
    // lists ordered by code below.
    if (listeOku(common, QStringLiteral("SELECT [Kodu], [Adı] FROM [tbl_vergiDairesiæ] ORDER BY [Adı]"), false, &items))
        mdlQuxorDB::VListSet(gx_[side], eu8("fld_02_vergiDairesiKoduæ"), items);
    for (const Liste &l : lists) {
        if (side == 0 ? !l.expense : !l.income)
            continue;
        // listeOku() appends, so without this the items of the previous column would turn up in
        // this one.
        items.clear();
        // The withholding lists name their group and description.
        const QString sql = l.text ? QStringLiteral("SELECT [fld_02_kodæ], [%1] FROM [%2] ORDER BY [fld_02_kodæ]").arg(eu8(l.text), eu8(l.table))
                                   : QStringLiteral("SELECT [fld_02_kodæ], [fld_02_grupæ], [fld_02_aciklamaæ] FROM [%1] ORDER BY "
                                                    "[fld_02_kodæ]")
                                         .arg(eu8(l.table));
        if (l.text) {
            if (listeOku(common, sql, true, &items))
                mdlQuxorDB::VListSet(gx_[side], eu8(l.column), items);
            continue;
        }
        const ServiceDb::Rows rows = ServiceDb::query(common, sql);
        if (!rows.ok)
            continue;
        // Here the code stays out of the text: code 5, group A and description B show as "A-B",
        // with 5 as the value.
        for (const QVariantList &r : rows.rows)
            items.append({r.value(0), r.value(1).toString() + QLatin1Char('-') + r.value(2).toString()});
        mdlQuxorDB::VListSet(gx_[side], eu8(l.column), items);
    }
    // The record sub-types: the system's, then the taxpayer's goods
    // sub-types (business ledger only) and, for income, service sub-types.
    items.clear();
    const char *alt = side == 0 ? "tbl_giderKayitAltTuruæ" : "tbl_gelirKayitAltTuruæ";
    // From here ok links the reads: after one failure the rest are skipped and no list is set, so
    // the column never gets a partial one.
    bool ok = listeOku(common, QStringLiteral("SELECT [fld_02_kodæ], [fld_02_kayitTuruæ] FROM [%1] ORDER BY [fld_02_kodæ]").arg(eu8(alt)),
                       true, &items);
    // For expense the result is the system list, plus goods when isl is true. For income it is
    // system, goods when isl is true, then services. Each part is sorted by code within itself,
    // not across the whole list.
    if (ok && isl)
        ok = listeOku(own, QStringLiteral("SELECT [fld_02_kodæ], [fld_02_kayitTuruæ] FROM [tbl_ticariMalAltTuruæ] ORDER BY [fld_02_kodæ]"),
                      true, &items);
    if (ok && side == 1)
        ok = listeOku(own,
                      QStringLiteral("SELECT [fld_02_kodæ], [fld_02_kayitTuruæ] FROM [tbl_hizmetSatisiAltTuruæ] ORDER BY [fld_02_kodæ]"),
                      true, &items);
    if (ok)
        mdlQuxorDB::VListSet(gx_[side], side == 0 ? eu8("fld_02_giderKayitAltTuruKoduæ") : eu8("fld_02_gelirKayitAltTuruKoduæ"), items);
}

#include "moc_frmdftbynRprEvrkayit.cpp"
