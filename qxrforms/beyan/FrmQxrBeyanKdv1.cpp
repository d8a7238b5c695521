// The first VAT declaration's five pages in the workbench: the front and
// back lines of the period, its partial-withholding list, and the 109 and
// special-base pages kept as packed texts per period; their cell rules, the
// VAT work database of the form and the temporary export database.
#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "qxrforms/beyan/BeyanSayfaKolon.h"
#include "qxrforms/beyan/core/BeyanKdv2.h"

#include "qxrforms/beyan/core/BeyanKdv1.h"
#include "qxrforms/beyan/core/BeyanKdv1Xml.h"
#include "qxrforms/beyan/core/clsBeyanExport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/formats/CsvTable.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtWidgets/QDockWidget>

namespace {

using BeyanSayfa::kolon;

// Sets up the five grids once in kdv1Kur and refills them for a period in GridDonem_Kdv_RowChange.
// Three grids are bound to tables through kdvLink_. The other two hold rows of their own, which
// are saved as semicolon texts under a key of year and period and must be saved before another
// period is loaded. For the export, prExportKdv1_str compares the withholding totals, builds a
// temporary database from the two packed pages, runs the exporter on it and removes it again.
QString k1(const char *s) { return QString::fromUtf8(s); }

const QString kTutar = BeyanSayfa::tutarBicimi();

// The editable cell of a page 1 or 2 line: its flag column, "" when none.
QString bayrak(const QString &key)
{
    if (key == QLatin1String("Matrah"))
        return QStringLiteral("Enbl_Matrah");
    if (key == QLatin1String("Oran Kdv"))
        return QStringLiteral("Enbl_OranKdv");
    if (key == QLatin1String("Oran Tevk"))
        return QStringLiteral("Enbl_OranTevk");
    if (key == QLatin1String("Vergi"))
        return QStringLiteral("Enbl_Vergi");
    // The column key has the Turkish letter, the flag field does not; the two cannot be derived
    // from each other.
    if (key == k1("YükVergi"))
        return QStringLiteral("Enbl_YukVergi");
    // An empty name makes the edit lock refuse the cell, so a column not listed here cannot be
    // typed in.
    return QString();
}

}  // namespace

void FrmQxrBeyan::kdv1Kur()
{
    QX_TRACE("FrmQxrBeyan", "kdv1Kur");
    // Builds the front and the back page from one column list. The back page shows the ID and adds
    // MaddeNo and YükVergi; the front page has Oran Tevk in their stead.
    const auto satirSayfasi = [this](const QString &name, bool arka) {
        clsGridEX *gx = wrapper(name);
        if (!gx)
            return;
        GridControl *g = gx->gridObject();
        g->setDataMode(1);
        kolon(g, QStringLiteral("ID"), QStringLiteral("No"), 500, arka);
        kolon(g, k1("Açıklama"), k1("Açıklama"), 4800);
        kolon(g, QStringLiteral("KodNo"), QStringLiteral("Kod"), 700);
        if (arka)
            kolon(g, QStringLiteral("MaddeNo"), QStringLiteral("Madde"), 800);
        kolon(g, QStringLiteral("Matrah"), QStringLiteral("Matrah"), 1500, true, kTutar);
        kolon(g, QStringLiteral("Oran Kdv"), k1("Oran %"), 700, true, QStringLiteral("0.##"));
        if (!arka)
            kolon(g, QStringLiteral("Oran Tevk"), QStringLiteral("Tevkifat"), 800);
        kolon(g, QStringLiteral("Vergi"), QStringLiteral("Vergi"), 1500, true, kTutar);
        if (arka)
            kolon(g, k1("YükVergi"), k1("Yüklenilen KDV"), 1500, true, kTutar);
        // These columns are never seen but must exist: the style hook and the edit lock read the
        // line's values from them.
        for (const char *h : {"RowFormat", "Enbl_Matrah", "Enbl_OranKdv", "Enbl_OranTevk", "Enbl_Vergi", "Enbl_YukVergi"})
            kolon(g, k1(h), k1(h), 0, false);
        // The front page has no MaddeNo, so the lookup can give null, which the test below passes
        // over.
        for (GridColumn *c : {g->columns().item(QStringLiteral("ID")), g->columns().item(k1("Açıklama")),
                              g->columns().item(QStringLiteral("KodNo")), g->columns().item(QStringLiteral("MaddeNo"))})
            if (c)
                c->setEditType(GridCodes::EditNone);
        GridFormatStyle &toplam = g->formatStyles().add(QStringLiteral("Toplam"));
        toplam.fontBold = 1;
        GridFormatStyle &sonuc = g->formatStyles().add(QStringLiteral("Sonuc"));
        sonuc.fontBold = 1;
        sonuc.foreColor = 0x800000;  // dark blue (blue, green, red)
        g->formatStyles().touch();
        g->setRowStyleHook([this, gx](int pos) { return Grid_Kdv_RowFormat(gx, pos, false); });
        // Only the cells the line offers may be typed in.
        connect(g, &GridControl::beforeCellEdit, this, [gx, g](int colIndex, bool *cancel) {
            const GridColumn *c = g->columns().item(colIndex);
            const QString f = c ? bayrak(c->key()) : QString();
            // The flag is read from the current row, so the same column can be open on one line
            // and locked on the next.
            if (f.isEmpty() || !mdlMainLibrary::gf_bln_toBoolean(gx->valueC(f)))
                *cancel = true;
        });
        // On the front page only, a typed 0 or 0.00 is committed as null. An empty or blank entry
        // is left as it is and not converted.
        if (!arka)
            connect(g, &GridControl::beforeCellCommit, this,
                    [](int, int, const QVariant &, QVariant *value, bool *) {
                        // A zero leaves the cell empty.
                        if (!value->isNull() && value->toString().trimmed() != QLatin1String("") && value->toDouble() == 0)
                            *value = QVariant();
                    });
        connect(gx, &clsGridEX::afterColUpdate, this, [this, gx](int colIndex) { Grid_Kdv_AfterColUpdate(gx, colIndex); });
    };
    satirSayfasi(QStringLiteral("Grid_KdvOn"), false);
    satirSayfasi(QStringLiteral("Grid_KdvArka"), true);

    if (clsGridEX *gx = wrapper(QStringLiteral("Grid_KdvTvk"))) {
        GridControl *g = gx->gridObject();
        g->setDataMode(1);
        // Unlike the two line pages, whose rows are given, the user keeps this list and may add
        // and delete rows.
        g->setAllowAddNew(true);
        g->setAllowDelete(true);
        kolon(g, QStringLiteral("RowID"), QStringLiteral("RowID"), 0, false);
        kolon(g, k1("Dönem"), k1("Dönem"), 0, false);
        kolon(g, k1("Ünvanı"), k1("Ünvanı"), 3000);
        kolon(g, QStringLiteral("TC Kimlik No"), QStringLiteral("TC Kimlik No"), 1300);
        kolon(g, QStringLiteral("Vergi Kimlik No"), QStringLiteral("Vergi Kimlik No"), 1300);
        kolon(g, QStringLiteral("Tarih"), QStringLiteral("Tarih"), 1100);
        kolon(g, k1("Sıra No"), k1("Sıra No"), 1000);
        GridColumn *cins = kolon(g, k1("Cinsi (İşlem Türü)"), k1("Cinsi (İşlem Türü)"), 2400);
        kolon(g, QStringLiteral("Tutar"), QStringLiteral("Tutar"), 1400, true, kTutar);
        kolon(g, k1("Kdv Oranı"), k1("Kdv %"), 700, true, QStringLiteral("0.##"));
        kolon(g, QStringLiteral("Kdv"), QStringLiteral("Kdv"), 1300, true, kTutar);
        // Fraction and rate are locked because Grid_Kdv_AfterColUpdate fills them from the chosen
        // kind.
        kolon(g, QStringLiteral("Tvk Kesir"), QStringLiteral("Tvk Kesir"), 800)->setEditType(GridCodes::EditNone);
        kolon(g, QStringLiteral("Tvk Oran"), QStringLiteral("Tvk Oran"), 800)->setEditType(GridCodes::EditNone);
        kolon(g, QStringLiteral("Tvk Tutar"), QStringLiteral("Tvk Tutar"), 1300, true, kTutar);
        kolon(g, k1("fld_str_belgeTuræ"), k1("Belge Türü"), 900);
        // The withholding kinds the first declaration offers, as the list of the column.
        const ServiceDb::Rows kinds = ServiceDb::query(
            mdlQuxorDB::puCn_ado(2), k1("SELECT RowId, Kod, Kesir, Oran, [Açıklama] FROM BYN_Tevkifat WHERE ( Tip = 0 OR "
                                      "Tip = 2 ) AND ( Kdv2_Kod IS NULL OR Kdv2_Kod <> '250' ) AND ( RowId <> 0 ) ORDER BY Kod"));
        cins->setHasValueList(true);
        cins->setEditType(GridCodes::EditDropDown);
        for (const QVariantList &r : kinds.rows) {
            // The cell stores the RowId while the list shows code, fraction and name: code 601
            // with fraction 4/10 is shown as "601 (4/10) " and the name.
            cins->valueList().add(r.value(0).toInt(), r.value(1).toString() + QStringLiteral(" (") + r.value(2).toString() +
                                                          QStringLiteral(") ") + r.value(4).toString());
            // Fraction and rate are kept under the same RowId the cell stores, so the choice of a
            // kind needs no further query.
            tevkifat_.insert(r.value(0).toInt(), {r.value(2).toString(), r.value(3).toDouble()});
        }
        // Announced once, after all items are in.
        cins->valueListChanged();
        connect(gx, &clsGridEX::afterColUpdate, this, [this, gx](int colIndex) { Grid_Kdv_AfterColUpdate(gx, colIndex); });
    }

    if (clsGridEX *gx = wrapper(QStringLiteral("grid_kdv109"))) {
        GridControl *g = gx->gridObject();
        // No data mode is set for this grid or the next: their rows come from a packed text and
        // not from a table.
        g->setAllowAddNew(true);
        g->setAllowDelete(true);
        // The columns are the elements the declaration's attachment names.
        const auto liste = [](GridColumn *c, const QList<std::pair<QVariant, const char *>> &items) {
            c->setHasValueList(true);
            c->setEditType(GridCodes::EditDropDown);
            for (const auto &[v, t] : items)
                c->valueList().add(v, QString::fromUtf8(t));
            c->valueListChanged();
        };
        liste(kolon(g, k1("fld_int_odemeTuræ"), k1("Ödeme Türü"), 2400),
              {{1, "ödendi"}, {2, "Emanetteki Tutardan Mahsuben Ödendi"}, {3, "İade Dosyasından Mahsup Talep Edildi"}});
        kolon(g, k1("fld_str_vergilendirmeDonemiæ"), k1("Vergi Dönemi"), 1100);
        kolon(g, k1("fld_dat_odemeMahsupDilekceTarihiæ"), k1("Öd.Mahsp Dilekçe Tarihi"), 1400);
        kolon(g, k1("fld_dbl_tutaræ"), k1("Tutar"), 1400, true, kTutar);
        liste(kolon(g, k1("fld_str_mahsupVergiTuræ"), k1("Mahsup Vergi Türü"), 1500),
              {{QString(), "(Yok)"}, {QStringLiteral("1"), "Kdv"}, {QStringLiteral("2"), "Ötv"},
               {QStringLiteral("3"), "Gelir Vergisi"}, {QStringLiteral("4"), "Kurumlar Vergisi"}, {QStringLiteral("5"), "Diğer"}});
        kolon(g, k1("fld_str_mahsupVergiDonemæ"), k1("Mahsup Vergi Dnm"), 1100);
        kolon(g, k1("fld_str_belgeNoæ"), k1("Belge No"), 1100);
        kolon(g, k1("fld_str_iadeTalepDosyaNoæ"), k1("İade Talep Dosya No"), 1400);
        // The key code travels by pointer, so what the handler writes goes back to the sender of
        // the signal.
        connect(gx, &clsGridEX::keyPress, this, [this](int *code) { cGridKdv109_keyPress(*code); });
    }
    if (clsGridEX *gx = wrapper(QStringLiteral("grid_kdvOzelMatrah"))) {
        GridControl *g = gx->gridObject();
        g->setAllowAddNew(true);
        g->setAllowDelete(true);
        GridColumn *tur = kolon(g, k1("fld_str_islemTuruæ"), k1("İşlem Türü"), 3000);
        kolon(g, k1("fld_dbl_islemBedeliæ"), k1("İşlem Bedeli"), 1400, true, kTutar);
        kolon(g, k1("fld_dbl_matrahDusulecekTutaræ"), k1("Matrahtan Düşülecek"), 1400, true, kTutar);
        kolon(g, k1("fld_dbl_matrahæ"), k1("Matrah"), 1400, true, kTutar);
        kolon(g, k1("fld_dbl_kdvOranæ"), k1("Kdv %"), 700, true, QStringLiteral("0.##"));
        kolon(g, k1("fld_dbl_vergiæ"), k1("Vergi"), 1400, true, kTutar);
        kolon(g, k1("fld_dbl_ozelMatrahaDahilOlmayanæ"), k1("Matraha Dahil Olmayan"), 1500, true, kTutar);
        const ServiceDb::Rows kinds = ServiceDb::query(
            mdlQuxorDB::puCn_ado(2), k1("SELECT fld_str_kodæ, fld_str_adæ FROM tbl_bynKdv1ozelMatrahIslemTuruæ ORDER BY fld_str_kodæ"));
        tur->setHasValueList(true);
        tur->setEditType(GridCodes::EditDropDown);
        // The codes are text here, not numbers as in the withholding list, so the stored value
        // keeps its form, leading zeros included.
        for (const QVariantList &r : kinds.rows)
            tur->valueList().add(r.value(0).toString(), r.value(1).toString());
        tur->valueListChanged();
    }
}

// The style name comes from the row itself, as the VAT lines carry their own RowFormat field; null
// gives no style.
QString FrmQxrBeyan::Grid_Kdv_RowFormat(clsGridEX *gx, int pos, bool hideId)
{
    Q_UNUSED(hideId);
    GridControl *g = gx->gridObject();
    const QVariant v = g->value(pos, g->columns().item(QStringLiteral("RowFormat")));
    return v.isNull() ? QString() : v.toString();
}

void FrmQxrBeyan::GridDonem_Kdv_RowChange()
{
    QX_TRACE("FrmQxrBeyan", "GridDonem_Kdv_RowChange");
    // Creates or renews kdvLink_, which the bindings below use.
    if (!sayfaBaglantisi())
        return;
    const int p = DonemNo();
    // One field list serves both line pages; the page marker inside Level decides which lines go
    // where. The alias ID matches the column key.
    const QString alanlar = k1("SELECT Id AS ID, [Açıklama], KodNo, MaddeNo, Matrah, [Oran Kdv], [Oran Tevk], Vergi, [YükVergi], "
                               "RowFormat, Enbl_Matrah, Enbl_OranKdv, Enbl_OranTevk, Enbl_Vergi, Enbl_YukVergi FROM Byn_Kdv ");
    const QString donem = QStringLiteral("WHERE ( [Dönem] = %1 ) ").arg(p);
    if (clsGridEX *gx = wrapper(QStringLiteral("Grid_KdvOn")))
        (void)gx->rebindEX(kdvLink_.get(), alanlar + donem + k1("AND ( Level LIKE '%Sayfa01%' ) ORDER BY [Sırala]"));  // the grid named its failure; the list stays as it was
    if (clsGridEX *gx = wrapper(QStringLiteral("Grid_KdvArka")))
        (void)gx->rebindEX(kdvLink_.get(), alanlar + donem + k1("AND ( Level LIKE '%Sayfa02%' ) ORDER BY [Sırala]"));  // the grid named its failure; the list stays as it was
    if (clsGridEX *gx = wrapper(QStringLiteral("Grid_KdvTvk"))) {
        (void)gx->rebindEX(kdvLink_.get(), QStringLiteral("SELECT * FROM Byn_Kdv1_KsmTvk ") + donem + k1("ORDER BY [Ünvanı]"));  // the grid named its failure; the list stays as it was
        // A new row takes the period from the hidden column; without it the row would not belong
        // to this period's selection.
        if (GridColumn *c = gx->gridObject()->columns().item(k1("Dönem")))
            c->setDefaultValue(p);
    }
    // The packed pages come last. Each of the two calls saves the page it is about to replace.
    kdv_sayfa04_oku(p);
    prKdv1ozelMatrahReadXml2grid(p);
}

// Serves three grids and tells them apart by object name. The withholding list works out its
// amounts, the front page clears the mark for no declaration, and the back page needs nothing.
void FrmQxrBeyan::Grid_Kdv_AfterColUpdate(clsGridEX *gx, int colIndex)
{
    GridControl *g = gx->gridObject();
    const GridColumn *c = g->columns().item(colIndex);
    if (!c)
        return;
    const QString key = c->key();
    // The comparison relies on the grid's object name being the name its wrapper is found under.
    if (g->objectName() == QLatin1String("Grid_KdvTvk")) {
        const QString cins = k1("Cinsi (İşlem Türü)");
        if (key == cins) {
            // A kind that is not in the map gives an empty fraction and the rate 0, so the
            // withheld amount becomes 0 as well.
            const auto t = tevkifat_.value(gx->valueC(cins).toInt());
            gx->setValueC(QStringLiteral("Tvk Kesir"), t.first);
            gx->setValueC(QStringLiteral("Tvk Oran"), t.second);
        }
        // The kind's rate has to be set before this step, which reads it back from the row. A
        // change to Kdv or Tvk Tutar does not lead here, so a figure typed there stays until the
        // kind, the amount or the VAT rate changes.
        if (key == cins || key == QLatin1String("Tutar") || key == k1("Kdv Oranı")) {
            // The VAT rate is a percentage, the withholding rate a plain factor. An amount of 1000
            // at 20 gives 1000 * 20 / 100 = 200.00; with the factor 0.4 the withheld part is
            // 80.00.
            const double kdv = mdlMainLibrary::gf_dbl_round(
                gx->valueC(QStringLiteral("Tutar"), 0).toDouble() * gx->valueC(k1("Kdv Oranı"), 0).toDouble() / 100, 2);
            gx->setValueC(QStringLiteral("Kdv"), kdv);
            // Calculated from the rounded VAT, so it agrees with the figure shown in the row.
            gx->setValueC(QStringLiteral("Tvk Tutar"),
                          mdlMainLibrary::gf_dbl_round(kdv * gx->valueC(QStringLiteral("Tvk Oran"), 0).toDouble(), 2));
        }
        return;
    }
    if (g->objectName() == QLatin1String("Grid_KdvOn")) {
        // A figure typed on the front page means the period has a declaration.
        const QVariant v = gx->valueC(key);
        // An empty or zero cell leaves the mark alone; only a real figure clears it.
        if (!v.isNull() && v.toDouble() != 0)
            if (QAction *a = action(QStringLiteral("menu_beyanyokBuChecked")))
                a->setChecked(false);
    }
}

void FrmQxrBeyan::cGridKdv109_keyPress(int &keyCode)
{
    clsGridEX *gx = wrapper(QStringLiteral("grid_kdv109"));
    const GridColumn *c = gx ? gx->gridObject()->columns().item(gx->col()) : nullptr;
    // Code 45 is refused in the tax period column alone. keyCode refers to the signal's own
    // variable, so the 0 reaches the sender.
    if (keyCode == 45 && c && c->key() == k1("fld_str_vergilendirmeDonemiæ"))
        keyCode = 0;
}

namespace {

// Loads a packed page into an unbound grid, keeping the key for the save.
void sayfaYukle(clsGridEX *gx, const QString &key, int version, const QStringList &columns)
{
    const QString csv = BeyanKdv1::sayfaOku(mdlQuxorDB::puCn_ado(1), key, version);
    auto t = std::make_shared<qx::formats::CsvTable>();
    // Header and delimiter have to be set before the text is loaded, and the semicolon has to
    // match the one sayfaKaydet writes with.
    t->setHasColumnNames(true);
    t->setDelimiter(QLatin1Char(';'));
    if (!csv.isEmpty())
        t->loadText(csv);
    // A period without a stored page gives a table without columns. It takes the grid's keys as
    // names, so rows can be entered and later saved under the same headings.
    if (t->columnCount() == 0)
        for (int i = 0; i < columns.size(); ++i)
            t->setColumnName(i, columns.at(i));
    (void)gx->rebindEX(t, QString(), true);  // unbound rows of its own: a failure was named by the grid  // the page's own columns and captions stay
    // The tag remembers which year and period the rows belong to; sayfaKaydet writes under it even
    // after the form has moved to another period.
    gx->setSpecialTag(key);
    // Loading is not a change by the user. Reset after the binding, or an untouched page could be
    // written back.
    gx->setUbDataChanged(false);
}

// Writes the page back under the key it was loaded with. True also stands for nothing to do; false
// comes with a text in error.
bool sayfaKaydet(clsGridEX *gx, int version, QString *error)
{
    const QString key = gx->specialTag().toString();
    // Before the first load there is no key, and an unchanged page needs no write.
    if (key.isEmpty() || !gx->ubDataChanged())
        return true;
    // Takes over the row still being edited before the text is made, so the saved page includes
    // it.
    if (!gx->rebindBefore()) {
        if (error)
            *error = QStringLiteral("Sayfadaki satır değişikliği kaydedilemedi.");  // the grid named the row
        return false;
    }
    if (!BeyanKdv1::sayfaYaz(mdlQuxorDB::puCn_ado(1), key, gx->csvSaveToString(QStringLiteral(";")), version, error))
        return false;
    // Cleared only after the write succeeded; a failed one leaves the page marked as changed.
    gx->setUbDataChanged(false);
    return true;
}

// Lists the column keys in the grid's order, counted from 1; an empty page takes them as its
// headings.
QStringList kolonlar(clsGridEX *gx)
{
    QStringList out;
    const GridColumns &cols = gx->gridObject()->columns();
    for (int i = 1; i <= cols.count(); ++i)
        out << cols.item(i)->key();
    return out;
}

}  // namespace

void FrmQxrBeyan::kdv_sayfa04_oku(int donem)
{
    QX_TRACE("FrmQxrBeyan", "kdv_sayfa04_oku");
    clsGridEX *gx = wrapper(QStringLiteral("grid_kdv109"));
    if (!gx)
        return;
    // Has to run before the load. Going from period 3 to 4, the grid still holds the rows and the
    // key of 3, so they are stored under 3 before those of 4 replace them.
    kdv_sayfa04_yaz();
    sayfaYukle(gx, BeyanKdv1::sayfa109Anahtari(mdlQuxorDB::puYil_int(), donem), BeyanKdv1::kSayfa109Surum, kolonlar(gx));
}

void FrmQxrBeyan::kdv_sayfa04_yaz()
{
    clsGridEX *gx = wrapper(QStringLiteral("grid_kdv109"));
    QString err;
    if (gx && !sayfaKaydet(gx, BeyanKdv1::kSayfa109Surum, &err))
        hata(err);
}

// Follows the same order as the 109 page: the rows on screen are saved under their old key first,
// then the page of the new period is loaded.
void FrmQxrBeyan::prKdv1ozelMatrahReadXml2grid(int donem)
{
    QX_TRACE("FrmQxrBeyan", "prKdv1ozelMatrahReadXml2grid");
    clsGridEX *gx = wrapper(QStringLiteral("grid_kdvOzelMatrah"));
    if (!gx)
        return;
    prKdv1ozelMatrahSaveGrid2xml();
    sayfaYukle(gx, BeyanKdv1::ozelMatrahAnahtari(mdlQuxorDB::puYil_int(), donem), BeyanKdv1::kOzelMatrahSurum, kolonlar(gx));
}

void FrmQxrBeyan::prKdv1ozelMatrahSaveGrid2xml()
{
    clsGridEX *gx = wrapper(QStringLiteral("grid_kdvOzelMatrah"));
    QString err;
    if (gx && !sayfaKaydet(gx, BeyanKdv1::kOzelMatrahSurum, &err))
        hata(err);
}

// Makes sure kdvLink_ wraps the current connection. It is replaced only when the connection is
// another one, since grids are given its bare pointer; after a replacement they have to be bound
// again, as the RowChange methods do. False means there is no connection, and kdvLink_ may then be
// null.
bool FrmQxrBeyan::sayfaBaglantisi()
{
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (!cn)
        return false;
    if (!kdvLink_ || kdvLink_->connection() != cn)
        kdvLink_ = std::make_unique<DbGridConnection>(cn);
    return true;
}

void FrmQxrBeyan::KdvTmpFile()
{
    QX_TRACE("FrmQxrBeyan", "KdvTmpFile");
    QString path;
    kdvTmp_ = mdlDatabaseAdo::DBTempCreate(path);
    // The path is kept only along with an open database, so kdvTmpKapat does not try to remove a
    // file that was never made.
    kdvTmpYol_ = kdvTmp_ ? path : QString();
    // VAT 2's reader fills its work table there.
    if (tip_ == 4)
        BeyanKdv2::setIsVeritabani(kdvTmp_);
}

void FrmQxrBeyan::kdvTmpKapat()
{
    if (!kdvTmp_)
        return;
    // The VAT 2 reader gives up the connection first, so it is not left with a closed one.
    if (tip_ == 4)
        BeyanKdv2::setIsVeritabani({});
    // Closed and released before the removal below, because an open database file may not be
    // removable.
    kdvTmp_->close();
    kdvTmp_.reset();
    // Both kinds that open it (VAT 1 and VAT 2) leave no work database behind.
    if (!kdvTmpYol_.isEmpty())
        // a work database left behind is made again at the next open
        (void)qx::DbConnection::remove(kdvTmpYol_, mdlDBVersion::engine());
    kdvTmpYol_.clear();
}

// Gives the grid's rows as semicolon text, with the edit in progress taken over first. A page that
// does not exist gives an empty text.
QString FrmQxrBeyan::sayfaCsv(const QString &grid)
{
    clsGridEX *gx = wrapper(grid);
    if (!gx)
        return QString();
    (void)gx->rebindBefore();  // a refused row was named; the values are read as the grid holds them
    return gx->csvSaveToString(QStringLiteral(";"));
}

QString FrmQxrBeyan::prKdv1tempCreate_str()
{
    QX_TRACE("FrmQxrBeyan", "prKdv1tempCreate_str");
    // kdvIhracYol_ holds one path, so the earlier database has to go before its path is
    // overwritten.
    prKdv1tempDelete();
    const QString q = BeyanKdv1::kdv1GeciciDb(sayfaCsv(QStringLiteral("grid_kdvOzelMatrah")), sayfaCsv(QStringLiteral("grid_kdv109")),
                                              &kdvIhracYol_);
    // The builder may have set the path before it failed; this clears both the file and the path.
    if (q.isEmpty())
        prKdv1tempDelete();
    return q;
}

// Does nothing without a path, so it can be called before, after and on failure without further
// tests.
void FrmQxrBeyan::prKdv1tempDelete()
{
    if (kdvIhracYol_.isEmpty())
        return;
    // a work database left behind is made again at the next open
    (void)qx::DbConnection::remove(kdvIhracYol_, mdlDBVersion::engine());
    kdvIhracYol_.clear();
}

// Compares the base of the Tablo02 lines with the total of the withholding list and returns 1 when
// they agree. Otherwise it shows a message and returns 0, and both export methods then stop.
int FrmQxrBeyan::prKdv1exportChecked_int()
{
    QX_TRACE("FrmQxrBeyan", "prKdv1exportChecked_int");
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    const int p = DonemNo();
    bool ok1 = false, ok2 = false;
    // A sum over no rows is null and converts to 0, so a period with neither lines nor list
    // entries has equal totals.
    const QVariant a = ServiceDb::value(cn, k1("SELECT ROUND( SUM( Matrah ), 2 ) FROM Byn_Kdv WHERE ( [Dönem] = ? ) AND ( Level "
                                               "LIKE '%<Tablo02/>%' )"),
                                        {p}, 0, 0, &ok1);
    const QVariant b =
        ServiceDb::value(cn, k1("SELECT ROUND( SUM( Tutar ), 2 ) FROM Byn_Kdv1_KsmTvk WHERE ( [Dönem] = ? )"), {p}, 0, 0, &ok2);
    // Both sides are rounded again to two decimals, so the doubles can be compared exactly:
    // 1250.50 against 1250.50 passes, against 1250.51 it does not. A query that failed counts as
    // no agreement.
    if (ok1 && ok2 && mdlMainLibrary::gf_dbl_round(a.toDouble(), 2) == mdlMainLibrary::gf_dbl_round(b.toDouble(), 2))
        return 1;
    MdlWQForm::MsgBoxEX(k1("Kısmi tevkifat alanları, Kısmi tevkifat sayfası ile tutmuyor!..."), QString(), QString(), windowTitle(),
                        0, 48);
    return 0;
}

QString FrmQxrBeyan::prExportKdv1_str(int hedef)
{
    QX_TRACE("FrmQxrBeyan", "prExportKdv1_str");
    if (prKdv1exportChecked_int() != 1)
        return QString();
    const QString temp = prKdv1tempCreate_str();
    // The exporter gets the path of this database in its parameters, so without it there is
    // nothing to run.
    if (temp.isEmpty()) {
        hata(k1("Beyannamenin geçici veritabanı oluşturulamadı."));
        return QString();
    }
    const QAction *yok = action(QStringLiteral("menu_beyanyokBuChecked"));
    const QAction *duzeltme = action(QStringLiteral("menu_duzeltmeChecked"));
    const clsBeyanExport::Parametreler p = BeyanKdv1::kdv1Parametreleri(
        DonemNo(), DonemIlkTarih(), DonemSonTarih(), yok && yok->isChecked(), duzeltme && duzeltme->isChecked(), temp);
    QString out;
    {
        // The exporter lives in a scope of its own, so it is gone before the temporary database is
        // removed below.
        clsBeyanExport e;
        // When the connection is not accepted, the text stays empty and the cleanup still runs.
        if (e.pupConnection(mdlQuxorDB::puCn_ado(1)))
            out = e.export_str(0, hedef, p);
    }
    // The pages' database goes whatever the export gave.
    prKdv1tempDelete();
    return out;
}
