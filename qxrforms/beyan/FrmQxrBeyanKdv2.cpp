// The second VAT declaration's pages in the workbench: the period's first
// page over the template's lines (a zero shows empty, a kind chosen fills
// its code, text and share) and its sellers.
#include "qxrforms/beyan/FrmQxrBeyan.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTracing.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

namespace {

QString kd(const char *s) { return QString::fromUtf8(s); }

GridColumn *kdKolon(GridControl *g, const QString &key, const QString &caption, int width, bool visible = true,
                    const QString &format = QString())
{
    GridColumn *c = g->columns().add(key);
    c->setCaption(caption);
    c->setDataField(key);
    c->setWidth(width);
    c->setVisible(visible);
    if (!format.isEmpty()) {
        c->setFormat(format);
        c->setTextAlignment(GridCodes::AlignRight);
    }
    return c;
}

}  // namespace

void FrmQxrBeyan::kdv2Kur()
{
    QX_TRACE("FrmQxrBeyan", "kdv2Kur");
    const QString tutar = QStringLiteral("#,##0.00");
    if (clsGridEX *gx = wrapper(QStringLiteral("Grid_Kdv2On"))) {
        GridControl *g = gx->gridObject();
        g->setDataMode(1);
        for (const char *h : {"Ref", "Level", "Baslik", "Enbl_Kod", "Enbl_Mtrh", "Enbl_Orn", "Enbl_Vrg", "IslmKod", "Tvkft_Oran"})
            kdKolon(g, kd(h), kd(h), 0, false);
        GridColumn *tur = kdKolon(g, QStringLiteral("IslmRef"), QStringLiteral("Kod"), 900);
        tur->setHasValueList(true);
        tur->setReplaceValues(true);
        tur->setEditType(GridCodes::EditDropDown);
        for (const QVariantList &r :
             ServiceDb::query(mdlQuxorDB::puCn_ado(2), kd("SELECT RowId, Kdv2_Kod, Kesir, [Açıklama], Tip, Oran FROM BYN_Tevkifat "
                                                          "ORDER BY Kdv2_Kod, RowId"))
                 .rows) {
            if (r.value(0).toInt() == 0)
                continue;
            tur->valueList().add(r.value(0), r.value(1).toString() + QStringLiteral(" (") + r.value(2).toString() + QStringLiteral(") ") +
                                                 r.value(3).toString());
            kdv2Turler_.insert(r.value(0).toInt(), {r.value(1).toString(), r.value(3).toString(), r.value(5).toString(),
                                                    r.value(2).toString()});
        }
        tur->valueListChanged();
        kdKolon(g, QStringLiteral("IslmAck"), kd("Açıklama"), 4600)->setEditType(GridCodes::EditNone);
        kdKolon(g, QStringLiteral("Tvkft_XML"), QStringLiteral("Tevkifat"), 800)->setEditType(GridCodes::EditNone);
        kdKolon(g, QStringLiteral("Matrah"), QStringLiteral("Matrah"), 1600, true, tutar);
        kdKolon(g, QStringLiteral("Oran"), QStringLiteral("Oran %"), 700, true, QStringLiteral("0.##"));
        kdKolon(g, QStringLiteral("Vergi"), QStringLiteral("Vergi"), 1600, true, tutar);
        GridFormatStyle &ttu = g->formatStyles().add(QStringLiteral("TTU_01"));
        ttu.backColor = 0xFFFFFF;
        GridFormatStyle &ktu = g->formatStyles().add(QStringLiteral("KTU_01"));
        ktu.backColor = 0xFFFFFF;
        GridFormatStyle &toplam = g->formatStyles().add(QStringLiteral("Toplam"));
        toplam.fontBold = 1;
        g->formatStyles().touch();
        g->setRowStyleHook([gx](int pos) {
            const GridControl *gc = gx->gridObject();
            const QString level = gc->value(pos, gc->columns().item(QStringLiteral("Level"))).toString();
            return level == QLatin1String("TTU_01") || level == QLatin1String("KTU_01") ? level : QStringLiteral("Toplam");
        });
        // Only the cells the line offers may be typed in.
        connect(g, &GridControl::beforeCellEdit, this, [gx, g](int colIndex, bool *cancel) {
            const GridColumn *c = g->columns().item(colIndex);
            const QString k = c ? c->key() : QString();
            const QString bayrak = k == QLatin1String("IslmRef") ? QStringLiteral("Enbl_Kod")
                                   : k == QLatin1String("Matrah") ? QStringLiteral("Enbl_Mtrh")
                                   : k == QLatin1String("Oran")   ? QStringLiteral("Enbl_Orn")
                                   : k == QLatin1String("Vergi")  ? QStringLiteral("Enbl_Vrg")
                                                                  : QString();
            if (bayrak.isEmpty() || gx->valueC(bayrak, 0).toInt() == 0)
                *cancel = true;
        });
        connect(gx, &clsGridEX::afterColUpdate, this, [this, gx](int colIndex) { Grid_Kd2_AfterColUpdate(gx, colIndex); });
    }
    if (clsGridEX *gx = wrapper(QStringLiteral("Grid_Kdv2Arka"))) {
        GridControl *g = gx->gridObject();
        g->setDataMode(1);
        for (const char *h : {"RowID", "Dönem", "Açıklama", "Tutar"})
            kdKolon(g, kd(h), kd(h), 0, false);
        kdKolon(g, kd("Soyadı"), kd("Soyadı / Ünvan"), 1800);
        kdKolon(g, kd("Adı"), kd("Adı"), 1500);
        kdKolon(g, QStringLiteral("TCKNo"), QStringLiteral("TC Kimlik No"), 1300);
        kdKolon(g, QStringLiteral("VRGNo"), QStringLiteral("Vergi Kimlik No"), 1300);
        GridColumn *islem = kdKolon(g, kd("fld_str_islemTuruæ"), kd("İşlem Türü"), 2600);
        islem->setHasValueList(true);
        islem->setReplaceValues(true);
        islem->setEditType(GridCodes::EditDropDown);
        for (const QVariantList &r :
             ServiceDb::query(mdlQuxorDB::puCn_ado(2), kd("SELECT Kdv2_Kod, MIN( [Açıklama] ) FROM BYN_Tevkifat WHERE ( Tip > 0 ) GROUP BY "
                                                          "Kdv2_Kod ORDER BY Kdv2_Kod"))
                 .rows)
            islem->valueList().add(r.value(0), QStringLiteral("KDV2_") + r.value(0).toString() + QStringLiteral(" - ") + r.value(1).toString());
        islem->valueListChanged();
        kdKolon(g, kd("fld_dbl_kdvOranæ"), QStringLiteral("Kdv %"), 700, true, QStringLiteral("0.##"));
        kdKolon(g, kd("fld_dbl_tevkifatOranæ"), QStringLiteral("Tevkifat Oranı"), 900, true, QStringLiteral("0.##"));
        kdKolon(g, QStringLiteral("Matrah"), QStringLiteral("Matrah"), 1500, true, tutar);
        kdKolon(g, QStringLiteral("Tevkifat KDV"), QStringLiteral("Tevkifat KDV"), 1400, true, tutar);
        GridColumn *odeme = kdKolon(g, kd("Ödeme Türü"), kd("Ödeme Türü"), 1600);
        odeme->setHasValueList(true);
        odeme->setReplaceValues(true);
        odeme->setEditType(GridCodes::EditDropDown);
        for (const QVariantList &r :
             ServiceDb::query(mdlQuxorDB::puCn_ado(2), kd("SELECT RowId, [Adı] FROM BYN_Kdv2_OdemeTur ORDER BY RowId")).rows)
            odeme->valueList().add(r.value(0), r.value(1).toString());
        odeme->valueListChanged();
    }
}

void FrmQxrBeyan::GridDonem_Kd2_RowChange()
{
    QX_TRACE("FrmQxrBeyan", "GridDonem_Kd2_RowChange");
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (!cn)
        return;
    if (!kdvLink_ || kdvLink_->connection() != cn)
        kdvLink_ = std::make_unique<DbGridConnection>(cn);
    const int p = DonemNo();
    const QString ortak = mdlQuxorDB::puDbnameOrtakROinQuery_str();
    if (clsGridEX *gx = wrapper(QStringLiteral("Grid_Kdv2On")))
        gx->rebindEX(kdvLink_.get(),
                     kd("SELECT K.Ref, K.IslmRef, K.IslmKod, K.IslmAck, K.Matrah, K.Oran, K.Vergi, S.Enbl_Kod, S.Enbl_Mtrh, S.Enbl_Orn, "
                        "S.Enbl_Vrg, K.Tvkft_Oran, K.Tvkft_XML, S.Level, S.[Açıklama] AS Baslik FROM Byn_Kdv2_On AS K INNER JOIN %1BYN_Kdv2_Sablon AS S ON "
                        "S.Ref = K.Ref WHERE ( K.[Dönem] = %2 ) ORDER BY S.SCR_Sort")
                         .arg(ortak.isEmpty() ? QString() : ortak + QLatin1Char('.'))
                         .arg(p));
    if (clsGridEX *gx = wrapper(QStringLiteral("Grid_Kdv2Arka"))) {
        gx->rebindEX(kdvLink_.get(), kd("SELECT * FROM Byn_Kdv2_Arka WHERE ( [Dönem] = %1 ) ORDER BY [Soyadı], [Adı]").arg(p));
        if (GridColumn *c = gx->gridObject()->columns().item(kd("Dönem")))
            c->setDefaultValue(p);
    }
    Grid2_Kd2_RowFormat();
}

// A base, rate or tax of 0 shows empty on the first page.
void FrmQxrBeyan::Grid2_Kd2_RowFormat()
{
    clsGridEX *gx = wrapper(QStringLiteral("Grid_Kdv2On"));
    if (!gx)
        return;
    GridControl *g = gx->gridObject();
    // Headings and totals show the template's caption.
    const GridColumn *level = g->columns().item(QStringLiteral("Level")), *baslik = g->columns().item(QStringLiteral("Baslik"));
    const GridColumn *ack = g->columns().item(QStringLiteral("IslmAck"));
    for (int r = 1; level && baslik && ack && r <= g->rowCount(); ++r) {
        const QString l = g->value(r, level).toString();
        if (l != QLatin1String("TTU_01") && l != QLatin1String("KTU_01"))
            g->setDisplayText(r, ack, g->value(r, baslik).toString());
    }
    for (const char *k : {"Matrah", "Oran", "Vergi"}) {
        const GridColumn *c = g->columns().item(QString::fromLatin1(k));
        for (int r = 1; c && r <= g->rowCount(); ++r) {
            const QVariant v = g->value(r, c);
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
    const int tur = gx->valueC(QStringLiteral("IslmRef"), 0).toInt();
    // The line's tax is not recomputed: only the kind's own texts follow it.
    if (tur == 0) {
        gx->setValueC(QStringLiteral("IslmRef"), QVariant());
        gx->setValueC(QStringLiteral("IslmKod"), QString(QLatin1String("")));
        gx->setValueC(QStringLiteral("IslmAck"), QString(QLatin1String("")));
        gx->setValueC(QStringLiteral("Tvkft_Oran"), QStringLiteral("0"));
        gx->setValueC(QStringLiteral("Tvkft_XML"), QString(QLatin1String("")));
        return;
    }
    const QStringList t = kdv2Turler_.value(tur);
    gx->setValueC(QStringLiteral("IslmKod"), t.value(0));
    gx->setValueC(QStringLiteral("IslmAck"), t.value(1));
    gx->setValueC(QStringLiteral("Tvkft_Oran"), t.value(2));
    gx->setValueC(QStringLiteral("Tvkft_XML"), t.value(3));
}
