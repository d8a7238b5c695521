// The second VAT declaration's pages in the workbench: the period's first
// page over the template's lines (a zero shows empty, a kind chosen fills
// its code, text and share, a line's kind list offers its group's kinds)
// and its sellers, and the declaration after the page check.
#include "qxrforms/beyan/FrmQxrBeyan.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "qxrforms/beyan/BeyanSayfaKolon.h"
#include "qxrforms/beyan/core/BeyanKdv2.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>

namespace {

// The narrow literals holding Turkish letters are read as UTF-8, so a column key such as "Dönem"
// matches the field name the queries return.
QString kd(const char *s) { return QString::fromUtf8(s); }

}  // namespace

// Prepares both grids and reads the lookup lists once, over connection 2. GridDonem_Kd2_RowChange
// orders its rows by kdv2Sira_ and the row style, caption and edit checks look lines up in
// kdv2Sablon_, so this has to run before a period is shown.
void FrmQxrBeyan::kdv2Kur()
{
    QX_TRACE("FrmQxrBeyan", "kdv2Kur");
    using BeyanSayfa::kolon;
    const QString tutar = BeyanSayfa::tutarBicimi();
    const ServiceDb::Connection ortak = mdlQuxorDB::puCn_ado(2);
    if (clsGridEX *gx = wrapper(QStringLiteral("Grid_Kdv2On"))) {
        GridControl *g = gx->gridObject();
        g->setDataMode(1);
        // These stay in the grid though hidden: Ref is the key into kdv2Sablon_, and
        // Grid_Kd2_AfterColUpdate writes IslmKod and Tvkft_Oran through their columns.
        for (const char *h : {"Ref", "IslmKod", "Tvkft_Oran"})
            kolon(g, kd(h), kd(h), 0, false);
        // The template's lines: their order, level, caption and the cells each offers.
        kdv2Sablon_.clear();
        // Appending to an uncleared list would repeat every Ref if the setup ran again.
        kdv2Sira_.clear();
        for (const QVariantList &r : ServiceDb::query(ortak, kd("SELECT Ref, Level, [Açıklama], Enbl_Kod, Enbl_Mtrh, Enbl_Orn, Enbl_Vrg "
                                                               "FROM BYN_Kdv2_Sablon ORDER BY SCR_Sort, Ref"))
                                         .rows) {
            kdv2Sira_ << r.value(0).toLongLong();
            // Ref is cut off, so positions shift by one: 0 is Level, 1 the caption, 2 Enbl_Kod, 3
            // Enbl_Mtrh, 4 Enbl_Orn, 5 Enbl_Vrg. The edit check below and Grid2_Kd2_RowFormat rely
            // on these positions, so a new column in the SELECT belongs at its end.
            kdv2Sablon_.insert(r.value(0).toInt(), r.mid(1));
        }
        // The empty kind first: choosing it empties the line's kind.
        QList<QVariantList> turler{{0, QString()}};
        for (const QVariantList &r :
             ServiceDb::query(ortak, kd("SELECT RowId, Kdv2_Kod, Kesir, [Açıklama], Tip, Oran FROM BYN_Tevkifat ORDER BY Kdv2_Kod, RowId"))
                 .rows) {
            // 0 is already taken by the empty kind, which Grid_Kd2_AfterColUpdate reads as "clear
            // the line".
            if (r.value(0).toInt() == 0)
                continue;
            // The stored value is RowId and the text is put together: code 700, fraction 5/10 and
            // caption Example show as "700 (5/10) Example".
            turler << QVariantList{r.value(0), r.value(1).toString() + QStringLiteral(" (") + r.value(2).toString() + QStringLiteral(") ") +
                                                   r.value(3).toString()};
            // The order is code, caption, Oran, Kesir, not that of the SELECT.
            // Grid_Kd2_AfterColUpdate reads the entry by position into IslmKod, IslmAck,
            // Tvkft_Oran and Tvkft_XML, so both places must change together.
            kdv2Turler_.insert(r.value(0).toInt(), {r.value(1).toString(), r.value(3).toString(), r.value(5).toString(),
                                                    r.value(2).toString()});
        }
        BeyanSayfa::liste(kolon(g, QStringLiteral("IslmRef"), QStringLiteral("Kod"), 900), turler);
        kolon(g, QStringLiteral("IslmAck"), kd("Açıklama"), 4600)->setEditType(GridCodes::EditNone);
        kolon(g, QStringLiteral("Tvkft_XML"), QStringLiteral("Tevkifat"), 800)->setEditType(GridCodes::EditNone);
        kolon(g, QStringLiteral("Matrah"), QStringLiteral("Matrah"), 1600, true, tutar);
        kolon(g, QStringLiteral("Oran"), QStringLiteral("Oran %"), 700, true, QStringLiteral("0.##"));
        kolon(g, QStringLiteral("Vergi"), QStringLiteral("Vergi"), 1600, true, tutar);
        GridFormatStyle &ttu = g->formatStyles().add(QStringLiteral("TTU_01"));
        ttu.backColor = 0xFFFFFF;
        GridFormatStyle &ktu = g->formatStyles().add(QStringLiteral("KTU_01"));
        ktu.backColor = 0xFFFFFF;
        GridFormatStyle &toplam = g->formatStyles().add(QStringLiteral("Toplam"));
        toplam.fontBold = 1;
        g->formatStyles().touch();
        // The two level names double as style names, so the level itself can be returned. Any
        // other level, and a Ref the template does not know, falls to the bold "Toplam".
        g->setRowStyleHook([this, gx](int pos) {
            const GridControl *gc = gx->gridObject();
            const QString level = kdv2Sablon_.value(gc->value(pos, gc->columns().item(QStringLiteral("Ref"))).toInt()).value(0).toString();
            return level == QLatin1String("TTU_01") || level == QLatin1String("KTU_01") ? level : QStringLiteral("Toplam");
        });
        // Only the cells the line offers may be typed in.
        connect(g, &GridControl::beforeCellEdit, this, [this, gx, g](int colIndex, bool *cancel) {
            const GridColumn *c = g->columns().item(colIndex);
            const QString k = c ? c->key() : QString();
            // Maps the column to its flag's position in the kdv2Sablon_ entry: Matrah gives 3,
            // which is Enbl_Mtrh. Columns without a flag give -1 and are refused whatever the line
            // is.
            const int bayrak = k == QLatin1String("IslmRef") ? 2
                               : k == QLatin1String("Matrah") ? 3
                               : k == QLatin1String("Oran")   ? 4
                               : k == QLatin1String("Vergi")  ? 5
                                                              : -1;
            // The flag is read for the current row's Ref. A null flag or a Ref missing from the
            // template converts to 0, so the cell stays closed.
            if (bayrak < 0 || kdv2Sablon_.value(gx->valueC(QStringLiteral("Ref"), 0).toInt()).value(bayrak).toInt() == 0)
                *cancel = true;
        });
        connect(gx, &clsGridEX::afterColUpdate, this, [this, gx](int colIndex) { Grid_Kd2_AfterColUpdate(gx, colIndex); });
        // Moving to another row renews kdv2Liste_ for that row's Ref, which the editorOpened
        // handler below then uses; each move costs a query.
        connect(gx, &clsGridEX::rowColChange, this, [this, gx](int, int) { prKdv2IslmRefFilter(gx->valueC(QStringLiteral("Ref"), 0).toInt()); });
        // The kind list of a line offers its group's kinds only; the cells keep the texts of all.
        connect(g, &GridControl::editorOpened, this, [this, g](QWidget *editor, int colIndex) {
            const GridColumn *c = g->columns().item(colIndex);
            auto *cb = qobject_cast<QComboBox *>(editor);
            if (!cb || !c || c->key() != QLatin1String("IslmRef"))
                return;
            // Runs from the end because removeItem shifts the later items down; counting upwards
            // would skip the item after each one removed. The empty kind is kept only if
            // kdv2Liste_ holds 0.
            for (int i = cb->count() - 1; i >= 0; --i)
                if (!kdv2Liste_.contains(cb->itemData(i).toInt()))
                    cb->removeItem(i);
        });
    }
    if (clsGridEX *gx = wrapper(QStringLiteral("Grid_Kdv2Arka"))) {
        GridControl *g = gx->gridObject();
        g->setDataMode(1);
        // Dönem has to exist as a column even though it is hidden, since GridDonem_Kd2_RowChange
        // sets the period as its default value.
        for (const char *h : {"RowID", "Dönem", "Açıklama", "Tutar"})
            kolon(g, kd(h), kd(h), 0, false);
        kolon(g, kd("Soyadı"), kd("Soyadı / Ünvan"), 1800);
        kolon(g, kd("Adı"), kd("Adı"), 1500);
        kolon(g, QStringLiteral("TCKNo"), QStringLiteral("TC Kimlik No"), 1300);
        kolon(g, QStringLiteral("VRGNo"), QStringLiteral("Vergi Kimlik No"), 1300);
        QList<QVariantList> islemler;
        // Several kinds can share a Kdv2_Kod, so grouping gives one entry per code and MIN takes
        // the caption that sorts first.
        for (const QVariantList &r : ServiceDb::query(ortak, kd("SELECT Kdv2_Kod, MIN( [Açıklama] ) FROM BYN_Tevkifat WHERE ( Tip > 0 ) "
                                                               "GROUP BY Kdv2_Kod ORDER BY Kdv2_Kod"))
                                         .rows)
            islemler << QVariantList{r.value(0), QStringLiteral("KDV2_") + r.value(0).toString() + QStringLiteral(" - ") + r.value(1).toString()};
        // Here the cell stores the code itself, unlike IslmRef on the first page, which stores the
        // kind's RowId. Code 700 shows as "KDV2_700 - " followed by its caption.
        BeyanSayfa::liste(kolon(g, kd("fld_str_islemTuruæ"), kd("İşlem Türü"), 2600), islemler);
        kolon(g, kd("fld_dbl_kdvOranæ"), QStringLiteral("Kdv %"), 700, true, QStringLiteral("0.##"));
        kolon(g, kd("fld_dbl_tevkifatOranæ"), QStringLiteral("Tevkifat Oranı"), 900, true, QStringLiteral("0.##"));
        kolon(g, QStringLiteral("Matrah"), QStringLiteral("Matrah"), 1500, true, tutar);
        kolon(g, QStringLiteral("Tevkifat KDV"), QStringLiteral("Tevkifat KDV"), 1400, true, tutar);
        BeyanSayfa::liste(kolon(g, kd("Ödeme Türü"), kd("Ödeme Türü"), 1600),
                          ServiceDb::query(ortak, kd("SELECT RowId, [Adı] FROM BYN_Kdv2_OdemeTur ORDER BY RowId")).rows);
    }
}

void FrmQxrBeyan::GridDonem_Kd2_RowChange()
{
    QX_TRACE("FrmQxrBeyan", "GridDonem_Kd2_RowChange");
    // Without a page connection both lists are left untouched, as the rebinds below go through
    // kdvLink_.
    if (!sayfaBaglantisi())
        return;
    const int p = DonemNo();
    // One table, so that typed cells are written back; the template's order by its lines.
    if (clsGridEX *gx = wrapper(QStringLiteral("Grid_Kdv2On")))
        (void)gx->rebindEX(kdvLink_.get(),
                     BeyanSayfa::satirlar(kd("SELECT Ref, IslmRef, IslmKod, IslmAck, Matrah, Oran, Vergi, Tvkft_Oran, Tvkft_XML FROM "
                                             "Byn_Kdv2_On WHERE ( [Dönem] = %1 ) ")
                                              .arg(p),
                                          kdv2Sira_));  // the grid named its failure; the list stays as it was
    if (clsGridEX *gx = wrapper(QStringLiteral("Grid_Kdv2Arka"))) {
        (void)gx->rebindEX(kdvLink_.get(), kd("SELECT * FROM Byn_Kdv2_Arka WHERE ( [Dönem] = %1 ) ORDER BY [Soyadı], [Adı]").arg(p));  // the grid named its failure; the list stays as it was
        // A row added by hand gets the shown period from this default. It must be renewed on every
        // period change, or new rows would go to the earlier period and drop out of the WHERE
        // above.
        if (GridColumn *c = gx->gridObject()->columns().item(kd("Dönem")))
            c->setDefaultValue(p);
    }
    // Has to follow the rebind, because the display texts are worked out from the values of the
    // rows now in the list.
    Grid2_Kd2_RowFormat();
    // Sets the kinds for the row the new list stands on; an empty list asks with Ref 0.
    if (clsGridEX *gx = wrapper(QStringLiteral("Grid_Kdv2On")))
        prKdv2IslmRefFilter(gx->rowCount() > 0 ? gx->valueC(QStringLiteral("Ref"), 0).toInt() : 0);
}

// A base, rate or tax of 0 shows empty on the first page.
void FrmQxrBeyan::Grid2_Kd2_RowFormat()
{
    clsGridEX *gx = wrapper(QStringLiteral("Grid_Kdv2On"));
    if (!gx)
        return;
    GridControl *g = gx->gridObject();
    // Headings and totals show the template's caption.
    const GridColumn *ref = g->columns().item(QStringLiteral("Ref")), *ack = g->columns().item(QStringLiteral("IslmAck"));
    // Rows count from 1 up to and including rowCount. If either column is missing the loop does
    // not run.
    for (int r = 1; ref && ack && r <= g->rowCount(); ++r) {
        const QVariantList sablon = kdv2Sablon_.value(g->value(r, ref).toInt());
        const QString l = sablon.value(0).toString();
        // Only the shown text changes; IslmAck keeps its stored value. A Ref without a template
        // line has an empty level, so it too lands here and shows an empty caption.
        if (l != QLatin1String("TTU_01") && l != QLatin1String("KTU_01"))
            g->setDisplayText(r, ack, sablon.value(1).toString());
    }
    for (const char *k : {"Matrah", "Oran", "Vergi"}) {
        const GridColumn *c = g->columns().item(QString::fromLatin1(k));
        for (int r = 1; c && r <= g->rowCount(); ++r) {
            const QVariant v = g->value(r, c);
            // The cell's value remains 0 and only its text is blanked, so nothing is altered in
            // the table. Nulls are passed over.
            if (!v.isNull() && v.toDouble() == 0)
                g->setDisplayText(r, c, QString());
        }
    }
}

void FrmQxrBeyan::Grid_Kd2_AfterColUpdate(clsGridEX *gx, int colIndex)
{
    const GridColumn *c = gx->gridObject()->columns().item(colIndex);
    if (!c || c->key() != QLatin1String("IslmRef"))
        return;
    // Reads the current row, the one just edited. A null kind also converts to 0 and takes the
    // clearing branch.
    const int tur = gx->valueC(QStringLiteral("IslmRef"), 0).toInt();
    // The line's tax is not recomputed: only the kind's own texts follow it.
    if (tur == 0) {
        // The kind goes back to null rather than 0, while the share below is set to "0".
        gx->setValueC(QStringLiteral("IslmRef"), QVariant());
        gx->setValueC(QStringLiteral("IslmKod"), QString(QLatin1String("")));
        gx->setValueC(QStringLiteral("IslmAck"), QString(QLatin1String("")));
        gx->setValueC(QStringLiteral("Tvkft_Oran"), QStringLiteral("0"));
        gx->setValueC(QStringLiteral("Tvkft_XML"), QString(QLatin1String("")));
        return;
    }
    // A kind not in kdv2Turler_ gives an empty list, and value() then returns empty strings
    // instead of reading past the end, so the four texts are emptied.
    const QStringList t = kdv2Turler_.value(tur);
    gx->setValueC(QStringLiteral("IslmKod"), t.value(0));
    gx->setValueC(QStringLiteral("IslmAck"), t.value(1));
    gx->setValueC(QStringLiteral("Tvkft_Oran"), t.value(2));
    gx->setValueC(QStringLiteral("Tvkft_XML"), t.value(3));
}

// Replaces kdv2Liste_ as a whole; the open editor is not touched, only the next one to open sees
// the new kinds.
void FrmQxrBeyan::prKdv2IslmRefFilter(int ref) { kdv2Liste_ = BeyanKdv2::prKdv2IslmRefFilter(mdlQuxorDB::puCn_ado(2), ref); }

// Works from connection 1 and the period, not from the grid's cells. The declaration text is
// returned even when a message was shown, so a message alone does not tell the caller that the
// result is empty.
QString FrmQxrBeyan::prExportKdv2_str(int hedef)
{
    QX_TRACE("FrmQxrBeyan", "prExportKdv2_str");
    // Either action may be absent from the menu; it then counts as not checked.
    const QAction *yok = action(QStringLiteral("menu_beyanyokBuChecked"));
    const QAction *duzeltme = action(QStringLiteral("menu_duzeltmeChecked"));
    QString mesaj;
    const QString out = BeyanKdv2::prExportKdv2_str(mdlQuxorDB::puCn_ado(1), DonemNo(), DonemIlkTarih(), DonemSonTarih(),
                                                    yok && yok->isChecked(), duzeltme && duzeltme->isChecked(), hedef, &mesaj);
    // The export reports through mesaj and shows nothing itself; an empty text means no box
    // appears.
    if (!mesaj.isEmpty()) {
        qx::MessageRequest q;
        q.text = mesaj;
        q.title = windowTitle();
        q.icon = qx::IconExclamation;
        q.source = objectName();
        qx::showMessage(q);
    }
    return out;
}
