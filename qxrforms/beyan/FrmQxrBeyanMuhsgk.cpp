// The withholding and social-security declaration's pages in the workbench:
// the front page of the period with its row styles, the back page with the
// type-code rules of its lists, the worker notifications and the R&D rows of
// the period's month, and the declaration through the exporter.
#include "qxrforms/beyan/FrmQxrBeyan.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "qxrforms/beyan/BeyanSayfaKolon.h"
#include "qxrforms/beyan/core/BeyanMuhsgk.h"
#include "qxrforms/beyan/core/clsBeyanExport.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QAction>
#include <QtWidgets/QDockWidget>

namespace {

QString sg(const char *s) { return QString::fromUtf8(s); }

const QString kStpTutar = BeyanSayfa::tutarBicimi();

QList<QVariantList> stpSatirlar(const QString &sql)
{
    return ServiceDb::query(mdlQuxorDB::puCn_ado(2), sql).rows;
}

}  // namespace

// Sets up the columns of the four withholding grids. It loads no period rows; those arrive later
// through the rebinds in Stp_OnArkaGridOku, Stp_IsciBildirimOku and Stp_Arge5746Oku. A grid
// without a wrapper is skipped, so each block stands alone. Column keys must match the field names
// of the queries, since values, defaults and styles are looked up by key.
void FrmQxrBeyan::stpKur()
{
    QX_TRACE("FrmQxrBeyan", "stpKur");
    if (clsGridEX *gx = wrapper(QStringLiteral("Grid_StpOn"))) {
        GridControl *g = gx->gridObject();
        g->setDataMode(1);
        // "Detay Göster" (F8) follows the row in front, not only the menu's opening.
        connect(gx, &clsGridEX::rowChange, this, [this](int) { MenuEnabled(); });
        // Hidden columns still carry data: Level and No decide the row style in
        // Grid2_Stp_RowFormat, and Level marks the person-count rows for stpSayilar. Removing one
        // because it is not visible would break those lookups.
        for (const char *h : {"Dönem", "No", "Level", "SCR_Sort"})
            BeyanSayfa::kolon(g, sg(h), sg(h), 0, false);
        GridColumn *kod = BeyanSayfa::kolon(g, QStringLiteral("Kod"), QStringLiteral("Kod"), 700);
        // A free slot's code 0 shows as nothing.
        kod->setHasValueList(true);
        kod->setReplaceValues(true);
        kod->valueList().add(QStringLiteral("0"), QString());
        kod->valueListChanged();
        BeyanSayfa::kolon(g, sg("Açıklama"), sg("Açıklama"), 5200);
        BeyanSayfa::kolon(g, QStringLiteral("Matrah"), QStringLiteral("Matrah"), 1700, true, kStpTutar);
        BeyanSayfa::kolon(g, QStringLiteral("Vergi"), QStringLiteral("Vergi"), 1700, true, kStpTutar);
        // Code and description are fixed on the front page; the two amount columns keep their
        // default edit type.
        for (const char *k : {"Kod", "Açıklama"})
            g->columns().item(sg(k))->setEditType(GridCodes::EditNone);
        GridFormatStyle &tbl2 = g->formatStyles().add(QStringLiteral("TBL2"));
        tbl2.foreColor = 0x800000;
        // TBL11 is added without any attribute of its own. prGridRenkAyarla looks it up by name
        // and gives it a background derived from the grid's colour, so the name must exist here.
        g->formatStyles().add(QStringLiteral("TBL11"));
        GridFormatStyle &tplm = g->formatStyles().add(QStringLiteral("TPLM"));
        tplm.fontBold = 1;
        GridFormatStyle &prs = g->formatStyles().add(QStringLiteral("PRS"));
        prs.foreColor = 0x006400;
        g->formatStyles().touch();
        // The row hook names one style for the whole row, while the cell hook below adds PRS to
        // two cells only. Both look at the row's Level when they are called, so they need no
        // update after a rebind.
        g->setRowStyleHook([this, gx](int pos) { return Grid2_Stp_RowFormat(gx, pos); });
        g->setCellStyleHook([gx](int pos, const GridColumn *c) {
            const GridControl *gc = gx->gridObject();
            // In a PRS row only the description and the Matrah cell take the style; the row's
            // other cells, and all cells of other rows, get an empty name.
            const bool prsSatiri = gc->value(pos, gc->columns().item(QStringLiteral("Level"))).toString() == QLatin1String("PRS");
            return prsSatiri && c && (c->key() == sg("Açıklama") || c->key() == QLatin1String("Matrah")) ? QStringLiteral("PRS")
                                                                                                        : QString();
        });
    }
    if (clsGridEX *gx = wrapper(QStringLiteral("Grid_StpArka"))) {
        GridControl *g = gx->gridObject();
        g->setDataMode(1);
        // Dönem is hidden but matters for new rows: Stp_OnArkaGridOku gives it the current period
        // as default value.
        for (const char *h : {"RowID", "Dönem", "Kod", "Matrah", "Vergi"})
            BeyanSayfa::kolon(g, sg(h), sg(h), 0, false);
        BeyanSayfa::liste(BeyanSayfa::kolon(g, sg("Tür Kodu"), sg("Türü"), 3200),
                 stpSatirlar(sg("SELECT fld_02_kodæ, fld_02_aciklamaæ FROM tbl_muhtasaræ ORDER BY fld_02_kodæ")), true);
        // The full list is kept in a member because stpTurKurali rebuilds the column's list from
        // it on each row change, at times without the first entry. The order by RowId therefore
        // matters: the entry for "no kind" has to come first.
        stpOdemeTurleri_ = stpSatirlar(sg("SELECT RowId, [Adı] FROM BYN_Stp_OdemeTur ORDER BY RowId"));
        BeyanSayfa::liste(BeyanSayfa::kolon(g, QStringLiteral("OdemeTur"), sg("Ödeme Türü"), 1500), stpOdemeTurleri_, false);
        BeyanSayfa::liste(BeyanSayfa::kolon(g, QStringLiteral("kdvTevkifati"), sg("KDV Tevkifatı"), 1100),
                 stpSatirlar(sg("SELECT RowId, [Adı] FROM BYN_Stp_KdvTevkifat ORDER BY RowId")), false);
        BeyanSayfa::liste(BeyanSayfa::kolon(g, sg("Ödeme Yapılanın Mukimi Olduğu Ülke Kodu"), sg("Ülke"), 1300),
                 stpSatirlar(sg("SELECT Kodu, [Adı] FROM BYN_UlkeKodlari ORDER BY Kodu")), false);
        BeyanSayfa::kolon(g, sg("Adı"), sg("Adı"), 1500);
        BeyanSayfa::kolon(g, sg("Soyadı"), sg("Soyadı"), 1500);
        BeyanSayfa::kolon(g, QStringLiteral("TC Kimlik No"), QStringLiteral("TC Kimlik No"), 1300);
        BeyanSayfa::kolon(g, QStringLiteral("Vergi Kimlik No"), QStringLiteral("Vergi Kimlik No"), 1300);
        BeyanSayfa::kolon(g, QStringLiteral("Adres"), QStringLiteral("Adres"), 2500);
        BeyanSayfa::kolon(g, QStringLiteral("Adres No"), QStringLiteral("Adres No"), 1100);
        BeyanSayfa::kolon(g, sg("Gayrı Safi Tutar"), sg("Gayrı Safi Tutar"), 1500, true, kStpTutar);
        BeyanSayfa::kolon(g, QStringLiteral("Gelir Vergisi"), QStringLiteral("Gelir Vergisi"), 1400, true, kStpTutar);
        // Two signals lead to the same rule with different rights. Choosing another type code may
        // change values in the row, while merely moving to a row only adapts the lists and edit
        // types.
        connect(gx, &clsGridEX::changeList, this, [this](GridColumn *c, int listIndex, const QVariant &value) {
            Grid3_Stp_ChangeList(c ? c->key() : QString(), listIndex, value);
        });
        connect(gx, &clsGridEX::rowColChange, this, [this](int, int) { stpArkaSatiri(); });
    }
    if (clsGridEX *gx = wrapper(QStringLiteral("Grid_StpIsci"))) {
        GridControl *g = gx->gridObject();
        g->setDataMode(1);
        for (const char *h : {"fld_00_refæ", "fld_00_prsPathæ", "hizmetYil"})
            BeyanSayfa::kolon(g, sg(h), sg(h), 0, false);
        BeyanSayfa::kolon(g, QStringLiteral("hizmetAy"), QStringLiteral("Ay"), 500);
        BeyanSayfa::kolon(g, QStringLiteral("tcKimlikNo"), QStringLiteral("TC Kimlik No"), 1300);
        BeyanSayfa::kolon(g, QStringLiteral("adi"), sg("Adı"), 1400);
        BeyanSayfa::kolon(g, QStringLiteral("soyadi"), sg("Soyadı"), 1400);
        BeyanSayfa::kolon(g, QStringLiteral("meslekKod"), QStringLiteral("Meslek Kodu"), 1100);
        BeyanSayfa::kolon(g, QStringLiteral("Kanun"), QStringLiteral("Kanun"), 900);
        BeyanSayfa::kolon(g, QStringLiteral("belgeTuru"), sg("Belge Türü"), 800);
        BeyanSayfa::kolon(g, QStringLiteral("primGun"), sg("Prim Günü"), 800, true, QStringLiteral("0"));
        BeyanSayfa::kolon(g, QStringLiteral("hakEdilenUcret"), sg("Hak Edilen Ücret"), 1400, true, kStpTutar);
        BeyanSayfa::kolon(g, QStringLiteral("primIkramiye"), sg("Prim, İkramiye"), 1300, true, kStpTutar);
        BeyanSayfa::kolon(g, QStringLiteral("gvMatrah"), QStringLiteral("GV Matrah"), 1300, true, kStpTutar);
        BeyanSayfa::kolon(g, QStringLiteral("gvKesinti"), QStringLiteral("GV Kesinti"), 1200, true, kStpTutar);
    }
    if (clsGridEX *gx = wrapper(QStringLiteral("grid_stpArge5746"))) {
        GridControl *g = gx->gridObject();
        g->setDataMode(1);
        BeyanSayfa::kolon(g, sg("fld_00_refæ"), sg("fld_00_refæ"), 0, false);
        BeyanSayfa::kolon(g, sg("fld_int_periodæ"), QStringLiteral("Ay"), 600);
        BeyanSayfa::kolon(g, sg("fld_02_kodæ"), QStringLiteral("Kod"), 900);
        BeyanSayfa::kolon(g, sg("fld_dbl_gvTerkinTutaræ"), sg("Terkin Edilecek Gelir Vergisi"), 2200, true, kStpTutar);
    }
}

// Maps a front row's Level to a style name. TBL2 and TBL11 use the Level itself, TBL11_TPLM is a
// total, and so is the TBL12 row whose No is 23: TBL12 with No 23 gives TPLM, with No 22 an empty
// name. PRS rows also get an empty name here, because their style is set per cell.
QString FrmQxrBeyan::Grid2_Stp_RowFormat(clsGridEX *gx, int pos)
{
    const GridControl *g = gx->gridObject();
    const QString level = g->value(pos, g->columns().item(QStringLiteral("Level"))).toString();
    if (level == QLatin1String("TBL2") || level == QLatin1String("TBL11"))
        return level;
    if (level == QLatin1String("TBL11_TPLM") ||
        (level == QLatin1String("TBL12") && g->value(pos, g->columns().item(QStringLiteral("No"))).toInt() == 23))
        return QStringLiteral("TPLM");
    return QString();
}

// A count of persons shows as a whole number, nothing for 0.
void FrmQxrBeyan::stpSayilar()
{
    clsGridEX *gx = wrapper(QStringLiteral("Grid_StpOn"));
    if (!gx)
        return;
    GridControl *g = gx->gridObject();
    const GridColumn *level = g->columns().item(QStringLiteral("Level")), *matrah = g->columns().item(QStringLiteral("Matrah"));
    // Grid rows count from 1 to rowCount inclusive.
    for (int r = 1; r <= g->rowCount(); ++r)
        if (g->value(r, level).toString() == QLatin1String("PRS")) {
            // Only the display text is replaced; the cell keeps its number. A stored 3.0 shows as
            // "3" instead of in the amount format, and 0 shows as an empty cell.
            const qint64 n = qRound64(g->value(r, matrah).toDouble());
            g->setDisplayText(r, matrah, n == 0 ? QString() : QString::number(n));
        }
}

// Binds the front and back pages to the period and then applies what depends on their rows.
// Nothing happens without the page connection, as both binds run on kdvLink_.
void FrmQxrBeyan::Stp_OnArkaGridOku(int donem)
{
    if (!sayfaBaglantisi())
        return;
    // Fetches the query text by its key, fills in the period and rebinds the grid. The wrapper is
    // returned even when the query text is empty or the rebind failed, so the caller can still set
    // column defaults; it is null only when the grid has no wrapper.
    const auto bagla = [&](const char *grid, const char *anahtar) {
        clsGridEX *gx = wrapper(QString::fromLatin1(grid));
        QString sql = MdlQuxorGenel::APP_query(QString::fromLatin1(anahtar));
        // The period number is the program's own.
        sql.replace(QStringLiteral("{period_int}"), QString::number(donem));
        if (gx && !sql.trimmed().isEmpty())
            (void)gx->rebindEX(kdvLink_.get(), sql);  // the grid named its failure; the list stays as it was
        return gx;
    };
    bagla("Grid_StpOn", "byn_muhSgk_gridOn");
    // A row added on the back page takes the period from this default, since the Dönem column is
    // hidden and cannot be typed.
    if (clsGridEX *arka = bagla("Grid_StpArka", "byn_muhSgk_gridArka"))
        if (GridColumn *c = arka->gridObject()->columns().item(sg("Dönem")))
            c->setDefaultValue(donem);
    // Both calls read rows of the grids just bound, so they must stay after the binds: the first
    // rewrites the person counts of the new front rows, the second fits the lists to the current
    // back row.
    stpSayilar();
    stpArkaSatiri();
}

// Shows the worker notifications of the period's month. With bagla false, or without a valid first
// day, the month becomes an empty text; the grid is then rebound to a filter on that empty month
// instead of keeping the previous period's rows.
void FrmQxrBeyan::Stp_IsciBildirimOku(bool bagla)
{
    clsGridEX *gx = wrapper(QStringLiteral("Grid_StpIsci"));
    if (!gx || !kdvLink_)
        return;
    const QDate ilk = DonemIlkTarih(0);
    // The month is compared as text, so it is padded to two digits: March becomes "03", and a
    // plain "3" would not match it.
    const QString ay = bagla && ilk.isValid() ? QString::number(ilk.month()).rightJustified(2, QLatin1Char('0')) : QString();
    // The month is the program's own two digits (or nothing); the rows stay editable.
    (void)gx->rebindEX(kdvLink_.get(), sg("SELECT * FROM tbl_bynMuhtasarIsciBildirimæ WHERE ( hizmetAy = '%1' ) ORDER BY hizmetAy, "
                                    "meslekKod")
                                     .arg(ay));  // the grid named its failure; the list stays as it was
    GridControl *g = gx->gridObject();
    // Rows typed in the grid take month and year from these defaults. Without the month a new row
    // would fall outside the filter and vanish at the next read.
    if (GridColumn *c = g->columns().item(QStringLiteral("hizmetAy")))
        c->setDefaultValue(ay);
    if (GridColumn *c = g->columns().item(QStringLiteral("hizmetYil")))
        c->setDefaultValue(mdlQuxorDB::puYil_int());
}

// Same pattern as the worker notifications, but the month is compared as a number here: March is
// 3, not "03", and 0 stands for no month.
void FrmQxrBeyan::Stp_Arge5746Oku(bool bagla)
{
    clsGridEX *gx = wrapper(QStringLiteral("grid_stpArge5746"));
    if (!gx || !kdvLink_)
        return;
    const QDate ilk = DonemIlkTarih(0);
    const int ay = bagla && ilk.isValid() ? ilk.month() : 0;
    (void)gx->rebindEX(kdvLink_.get(), sg("SELECT * FROM tbl_bynMuhtasarArge5746æ WHERE ( fld_int_periodæ = %1 )").arg(ay));  // the grid named its failure; the list stays as it was
    if (GridColumn *c = gx->gridObject()->columns().item(sg("fld_int_periodæ")))
        c->setDefaultValue(ay);
}

// Runs when another period is selected. It decides from the mode and the row which pages are
// usable, then reloads the lists and resets the two declaration marks.
void FrmQxrBeyan::GridDonem_Stp_RowChange()
{
    QX_TRACE("FrmQxrBeyan", "GridDonem_Stp_RowChange");
    const int r = donemGrid_->row();
    // The grid row counts from 1 and the list from 0, so row 1 reads entry 0. A row outside the
    // list gives readType 0, which in mode 4 leaves the pages off.
    const int readType = r >= 1 && r <= donemler_.size() ? donemler_.at(r - 1).readType : 0;
    bool sayfalar = false, isci = false;
    // Mode 0 opens the pages and the worker lists, mode 1 the pages alone. In mode 4 the worker
    // lists are on for every row, but the pages only where readType is 1. Any other mode leaves
    // both off.
    switch (donemAyari_) {
    case 0: sayfalar = isci = true; break;
    case 1: sayfalar = true; break;
    case 4:
        sayfalar = readType == 1;
        isci = true;
        break;
    default: break;
    }
    // The SGK page keeps the year and province rule on top of the mode's.
    const QDockWidget *sgk = panes_.value(3);
    prSayfaEnabled(sayfalar, isci && sgk && sgk->isEnabled());
    if (QDockWidget *on = panes_.value(1))
        on->setEnabled(sayfalar);
    MenuEnabled();
    Stp_OnArkaGridOku(DonemNo());
    // The lists follow the mode's flag alone, not the state of pane 3. A false flag still calls
    // both readers, so that the rows of the previously selected period do not stay on screen.
    Stp_IsciBildirimOku(isci);
    Stp_Arge5746Oku(isci);
    // Both marks apply to one period and are read by prExportStp_str. Clearing them on each row
    // change keeps a mark set for one period from being exported with the next.
    for (const char *k : {"menu_duzeltmeChecked", "menu_beyanyokSonrakiChecked"})
        if (QAction *a = action(QString::fromLatin1(k)))
            a->setChecked(false);
}

// The back row's lists follow its type code.
void FrmQxrBeyan::stpArkaSatiri()
{
    clsGridEX *gx = wrapper(QStringLiteral("Grid_StpArka"));
    if (!gx || gx->rowCount() == 0)
        return;
    // The false flag means nothing was chosen by the user, so browsing through the rows never
    // writes into them.
    stpTurKurali(gx->valueC(sg("Tür Kodu")).toString().trimmed().toInt(), false);
}

// Applies the rules of a type code to the current back row: whether a payment kind is required and
// whether the VAT withholding may be edited. Values are changed only when degisti is true; lists
// and edit types are set in both cases, because they belong to the whole column and have to be
// refitted for each row.
void FrmQxrBeyan::stpTurKurali(int kod, bool degisti)
{
    clsGridEX *gx = wrapper(QStringLiteral("Grid_StpArka"));
    if (!gx)
        return;
    GridControl *g = gx->gridObject();
    GridColumn *odeme = g->columns().item(QStringLiteral("OdemeTur"));
    GridColumn *kdv = g->columns().item(QStringLiteral("kdvTevkifati"));
    const bool zorunlu = BeyanMuhsgk::odemeTurZorunlu(kod);
    // Where a kind is required and the row has none, 5 is filled in. A kind already chosen is
    // kept.
    if (degisti && zorunlu && gx->valueC(QStringLiteral("OdemeTur"), 0).toInt() == 0)
        gx->setValueC(QStringLiteral("OdemeTur"), 5);
    if (odeme) {
        // The first entry (no kind) is not offered where a kind must be given.
        QList<QVariantList> liste = stpOdemeTurleri_;
        // Works on a copy, so the member keeps its first entry for the next row whose code does
        // not require a kind.
        if (zorunlu && !liste.isEmpty())
            liste.removeFirst();
        BeyanSayfa::liste(odeme, liste, false);
    }
    if (kdv) {
        // Only code 21 takes a VAT withholding. Changing a row from 21 to another code resets a
        // value left over from before; a row already at 0 is not written again.
        if (kod != 21 && degisti && gx->valueC(QStringLiteral("kdvTevkifati"), 0).toInt() != 0)
            gx->setValueC(QStringLiteral("kdvTevkifati"), 0);
        kdv->setEditType(kod == 21 ? GridCodes::EditDropDown : GridCodes::EditNone);
    }
}

void FrmQxrBeyan::Grid3_Stp_ChangeList(const QString &kolon, int listIndex, const QVariant &value)
{
    Q_UNUSED(listIndex);
    if (kolon != sg("Tür Kodu"))
        return;
    // The code is taken from the signal's value instead of the cell, so the rule does not depend
    // on whether the cell already holds the new choice.
    stpTurKurali(value.toString().trimmed().toInt(), true);
}

// Collects the period, its date range and the two menu marks, and returns the exporter's result
// unchanged. A menu action that does not exist counts as not checked.
QString FrmQxrBeyan::prExportStp_str(int hedef)
{
    QX_TRACE("FrmQxrBeyan", "prExportStp_str");
    const QAction *sonraki = action(QStringLiteral("menu_beyanyokSonrakiChecked"));
    const QAction *duzeltme = action(QStringLiteral("menu_duzeltmeChecked"));
    // The worker notifications of the row's month, in the modes that keep them.
    const QDate ay = DonemIlkTarih(0);
    // Month 0 tells the parameters that there are no worker notifications. Modes 0 and 4 pass the
    // month; these are also the modes in which GridDonem_Stp_RowChange turns the worker lists on.
    const int isciAyi = (donemAyari_ == 0 || donemAyari_ == 4) && ay.isValid() ? ay.month() : 0;
    return clsBeyanExport::ihrac(mdlQuxorDB::puCn_ado(1), 1, hedef,
                                 BeyanMuhsgk::stpParametreleri(DonemNo(), DonemIlkTarih(1), DonemSonTarih(1),
                                                               sonraki && sonraki->isChecked(), duzeltme && duzeltme->isChecked(),
                                                               isciAyi));
}

// The row styles of the front grid a shade lighter than the grid itself.
void FrmQxrBeyan::prGridRenkAyarla()
{
    QStringList anahtarlar;
    QString grid;
    if (tip_ == 1) {
        anahtarlar = {QStringLiteral("TBL11")};
        grid = QStringLiteral("Grid_StpOn");
    } else if (tip_ == 4) {
        anahtarlar = {QStringLiteral("TTU_01"), QStringLiteral("KTU_01")};
        grid = QStringLiteral("Grid_Kdv2On");
    }
    // Only kinds 1 and 4 name a grid; for the others the name stays empty and nothing is coloured.
    clsGridEX *gx = grid.isEmpty() ? nullptr : wrapper(grid);
    if (!gx)
        return;
    GridControl *g = gx->gridObject();
    const long long taban = g->color(GridControl::BackColor);
    // A system colour (outside 0 .. 0xFFFFFF) stays as it is.
    if (taban < 0 || taban > 0xFFFFFF)
        return;
    // Adds 20 to one colour byte and caps it at 255, as an overflow would carry into the
    // neighbouring byte. A base of 0xFFF0E0 gives 0xFFFFF4: E0 becomes F4, F0 would pass 255 and
    // stops at FF, and FF stays.
    const auto kanal = [taban](int kaydir) { return qMin(255LL, ((taban >> kaydir) & 0xFF) + 20) << kaydir; };
    const long long acik = kanal(0) | kanal(8) | kanal(16);
    for (const QString &k : std::as_const(anahtarlar))
        if (GridFormatStyle *st = g->formatStyles().item(k))
            st->backColor = acik;
    g->formatStyles().touch();
}

// Deletes the worker notifications of the period's months after the question.
void FrmQxrBeyan::Stp_IsciBildirimSifirla(const QString &soru)
{
    QX_TRACE("FrmQxrBeyan", "Stp_IsciBildirimSifirla");
    qx::MessageRequest q;
    q.text = soru;
    q.title = sg("DİKKAT !...");
    q.buttons = qx::MsgYesNo;
    q.icon = qx::IconCritical;
    q.defaultButton = 1;
    // A question that starts with "<" is shown as markup, any other as plain text.
    q.isMarkup = soru.trimmed().startsWith(QLatin1Char('<'));
    q.source = objectName();
    if (qx::showMessage(q) != qx::ResYes)
        return;
    QStringList aylar;
    // In mode 0 the period number is itself the month. In the other modes the months are collected
    // from the date range: a period from 1 January to 31 March gives 01, 02 and 03. An invalid
    // start date gives no month at all.
    if (donemAyari_ == 0) {
        aylar << QString::number(DonemNo()).rightJustified(2, QLatin1Char('0'));
    } else {
        const QDate ilk = DonemIlkTarih(1), son = DonemSonTarih(1);
        for (QDate d = ilk; d.isValid() && d <= son; d = d.addMonths(1))
            aylar << QString::number(d.month()).rightJustified(2, QLatin1Char('0'));
    }
    // Without a month the IN list below would be empty, which is not valid SQL.
    if (aylar.isEmpty())
        return;
    QVariantList p;
    for (const QString &a : std::as_const(aylar))
        p << a;
    QString err;
    // One placeholder is written per month, so the count matches the bound values: three months
    // give "?, ?, ?".
    if (!ServiceDb::exec(mdlQuxorDB::puCn_ado(1),
                         sg("DELETE FROM tbl_bynMuhtasarIsciBildirimæ WHERE ( hizmetAy IN ( %1 ) )")
                             .arg(QStringList(aylar.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                         p, &err)) {
        hata(sg("İşçi bildirimleri silinemedi.\n") + err);
        return;
    }
    // Reached only after a successful delete; the pages are reloaded before the confirmation, so
    // the message appears over the current rows.
    sayfalariYenile();
    qx::MessageRequest ok;
    ok.text = MdlQuxorGenel::APP_message(QStringLiteral("stopajiscisayisiSifirlaOK"));
    ok.title = windowTitle();
    ok.timeoutSeconds = 2;
    ok.source = objectName();
    qx::showMessage(ok);
}
