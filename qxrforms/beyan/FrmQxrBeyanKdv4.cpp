// The fourth VAT declaration's page in the workbench: the period's lines of
// tbl_bynKdv4æ through the stored grid query, results in bold.
#include "qxrforms/beyan/FrmQxrBeyan.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTracing.h"
#include "qxrforms/beyan/BeyanSayfaKolon.h"
#include "qxrforms/beyan/core/BeyanKdv4.h"
#include "qxrforms/beyan/core/clsBeyanExport.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QAction>

// Sets up the columns and the bold result style only; rows arrive with GridDonem_Kd4_RowChange.
void FrmQxrBeyan::kdv4Kur()
{
    QX_TRACE("FrmQxrBeyan", "kdv4Kur");
    clsGridEX *gx = wrapper(QStringLiteral("grid_kdv4"));
    if (!gx)
        return;
    GridControl *g = gx->gridObject();
    g->setDataMode(1);
    // Hidden, but needed: prGrid2kdv4rowFormat recognises the exempt lines by this column.
    BeyanSayfa::kolon(g, QString::fromUtf8("fld_str_refæ"), QString::fromUtf8("fld_str_refæ"), 0, false);
    BeyanSayfa::kolon(g, QString::fromUtf8("fld_str_infoæ"), QString::fromUtf8("Açıklama"), 4200)->setEditType(GridCodes::EditNone);
    BeyanSayfa::kolon(g, QString::fromUtf8("fld_dbl_matrahæ"), QStringLiteral("Matrah"), 1600, true, BeyanSayfa::tutarBicimi());
    // Unlike the amount columns this one is given no number format; on exempt lines it shows a
    // word instead of a rate.
    BeyanSayfa::kolon(g, QString::fromUtf8("fld_dbl_oranæ"), QStringLiteral("Kdv (%)"), 800)->setTextAlignment(GridCodes::AlignRight);
    BeyanSayfa::kolon(g, QString::fromUtf8("fld_dbl_kdvæ"), QStringLiteral("Kdv"), 1500, true, BeyanSayfa::tutarBicimi());
    BeyanSayfa::kolon(g, QString::fromUtf8("fld_dbl_hasilatæ"), QString::fromUtf8("Hasılat"), 1600, true, BeyanSayfa::tutarBicimi());
    GridColumn *sonuc = BeyanSayfa::kolon(g, QString::fromUtf8("fld_dbl_sonucæ"), QString::fromUtf8("Sonuç"), 1600, true, BeyanSayfa::tutarBicimi());
    // The style is registered under the name "Sonuc" and the column refers to it by that name, so
    // the two strings must stay equal.
    GridFormatStyle &kalin = g->formatStyles().add(QStringLiteral("Sonuc"));
    kalin.fontBold = 1;
    g->formatStyles().touch();
    sonuc->setCellStyle(QStringLiteral("Sonuc"));
}

void FrmQxrBeyan::GridDonem_Kd4_RowChange()
{
    QX_TRACE("FrmQxrBeyan", "GridDonem_Kd4_RowChange");
    clsGridEX *gx = wrapper(QStringLiteral("grid_kdv4"));
    // The grid is tested first, so the connection is not asked for when the page has no grid.
    if (!gx || !sayfaBaglantisi())
        return;
    // The period number is the program's own; the stored text names it "{period_int}".
    QString sql = MdlQuxorGenel::APP_query(QStringLiteral("byn_kdv4_gridSql"));
    // Replaces every occurrence in the stored text: for period 3, "= {period_int}" becomes "= 3".
    // A text without the placeholder is run as it is.
    sql.replace(QStringLiteral("{period_int}"), QString::number(DonemNo()));
    // With no stored text the rebind is skipped, and the loop below formats whatever rows the grid
    // already holds.
    if (!sql.trimmed().isEmpty())
        (void)gx->rebindEX(kdvLink_.get(), sql);  // the grid named its failure; the list stays as it was
    GridControl *g = gx->gridObject();
    // Display texts are set row by row after the rebind, since they depend on each new row's
    // reference.
    for (int r = 1; r <= g->rowCount(); ++r)
        prGrid2kdv4rowFormat(gx, r);
}

void FrmQxrBeyan::prGrid2kdv4rowFormat(clsGridEX *gx, int pos)
{
    GridControl *g = gx->gridObject();
    // The reference is compared exactly, including case. Only the shown text of the rate changes,
    // the value beneath it stays.
    const QString ref = g->value(pos, g->columns().item(QString::fromUtf8("fld_str_refæ"))).toString();
    // The exempt lines have no rate: their rate cell says so.
    if (ref == QLatin1String("hasilat01") || ref == QLatin1String("yapilandirma01"))
        g->setDisplayText(pos, g->columns().item(QString::fromUtf8("fld_dbl_oranæ")), QString::fromUtf8("İstisna"));
}

QString FrmQxrBeyan::prExportKdv4_str(int hedef)
{
    QX_TRACE("FrmQxrBeyan", "prExportKdv4_str");
    const QAction *yok = action(QStringLiteral("menu_beyanyokBuChecked"));
    const QAction *duzeltme = action(QStringLiteral("menu_duzeltmeChecked"));
    // The flags and period dates travel as one parameter set built by BeyanKdv4, and the result
    // goes straight back to the caller. No message is collected here, in contrast to
    // prExportKdv2_str. A missing menu action counts as not checked.
    return clsBeyanExport::ihrac(mdlQuxorDB::puCn_ado(1), 5, hedef,
                                 BeyanKdv4::kdv4Parametreleri(DonemNo(), DonemIlkTarih(), DonemSonTarih(), yok && yok->isChecked(),
                                                              duzeltme && duzeltme->isChecked()));
}
