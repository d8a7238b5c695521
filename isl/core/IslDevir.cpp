/*
 * Reads the old year's stock and groups before opening a transaction on the new year's file, so a
 * failed read there changes nothing. ISL_DonemBasiDevir then replaces the stock lines of Tip 0,
 * updates the groups and hands both connections to DBasi_KesinDevir, with the commit last. Its
 * failures leave through devirFail before that commit. The two VAT functions stand apart from the
 * run and share one yearly parameter, which the writer reads before it writes.
 */
#include "isl/core/IslDevir.h"

#include "isl/core/IslStokKart.h"
#include "isl/core/MdlIsletme.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_NewYear.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_StockReports.h"

#include <QtCore/QDate>
#include <QtCore/QFileInfo>

namespace MdlIsletme {

namespace {

using mdlMainLibrary::gf_dbl_round;
using mdlMainLibrary::gf_dbl_toDouble;

// Returns false in each case, so a caller can report and leave in one return; without an error
// pointer the text is dropped. ISL_DonemBasiKdvYaz turns that false into -1 with the comma
// operator.
bool devirFail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

}  // namespace

QString oncekiYilDosyasi()
{
    // For the working year 2024 this is the taxpayer's folder followed by 2023isl.wdb; no
    // separator is put in between, so the folder text has to bring its own.
    return mdlQuxorDB::puMukDir_str() + QString::number(mdlQuxorDB::puYil_int() - 1) + QStringLiteral("isl.wdb");
}

bool ISL_DonemBasiDevir(const QString &previousFile, DevirSonuc &out, QString *error, const ServiceDb::DbRef &cnRef,
                        const std::function<bool()> &afterDelete)
{
    QX_TRACE("MdlIsletme", "DBasi_YilDevri");
    // Cleared before the first check, so an early failure leaves zeros. stok and grup are filled
    // before the commit, so they count as results only when true comes back.
    out = {};
    const int year = mdlQuxorDB::puYil_int();
    QString e;
    bool opened = false;
    const ServiceDb::Connection old = qx::DbConnection::exists(previousFile, ServiceDb::engine())
                                          ? ServiceDb::resolve(ServiceDb::DbRef(previousFile), &opened, &e)
                                          : nullptr;
    if (!old)
        return devirFail(error, QString::number(year - 1) + QStringLiteral(" Yılına Ait Dosya Bulunamadı !.."));
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef, nullptr, &e);
    if (!cn)
        return devirFail(error, e.isEmpty() ? QStringLiteral("Mükellef yıl dosyası açılamadı.") : e);
    // What each card has left at the previous year's end and its unit cost
    // by the firm's costing method, over the lines this ledger counts.
    const MdlQuxorGenel::StockWorkDb state = MdlQuxorGenel::STK_Devir(previousFile, &e, StkTmp_CN);
    const ServiceDb::Rows cards =
        state ? ServiceDb::query(state.connection(),
                                 QStringLiteral("SELECT Kodu, [Stokta Kalan], [Ortalama Maliyet] FROM STK_Rpr_DrmEnv ORDER BY Kodu"))
              : ServiceDb::Rows{};
    if (!state || !cards.ok)
        return devirFail(error, QStringLiteral("Önceki yılın stokları okunamadı: ") + (state ? cards.error : e));
    const ServiceDb::Rows groups = ServiceDb::query(
        old, QStringLiteral("SELECT RowId, [Dönem Sonu 4 Sütun1], [Dönem Sonu 4 Sütun2] FROM ISL_Grup ORDER BY RowId"));
    if (!groups.ok)
        return devirFail(error, QStringLiteral("Önceki yılın grupları okunamadı: ") + groups.error);

    ServiceDb::Transaction tx(cn);
    if (!tx.isActive())
        return devirFail(error, tx.error());
    // The Tip 0 lines go before new ones are added, so running the opening again replaces them and
    // does not double the stock.
    if (!ServiceDb::exec(cn, QStringLiteral("DELETE FROM STK_Hareket WHERE ( Tip = 0 )"), {}, &e))
        return devirFail(error, e);
    if (afterDelete && !afterDelete())
        return devirFail(error, QStringLiteral("Dönembaşı işlemi kesildi."));
    // Each line its reserved number; the lines in one prepared statement.
    QList<QVariantList> lines;
    for (const QVariantList &c : cards.rows) {
        // Rounded before the test, so a remainder of 0.00004 becomes 0 and brings no line.
        const double left = gf_dbl_round(gf_dbl_toDouble(c.value(1)), 4);
        if (left <= 0)
            continue;  // nothing, or less than nothing, to carry
        const double cost = gf_dbl_toDouble(c.value(2));
        qx::DbStatus st;
        const qint32 id = puYeniRowId_lng(4, ServiceDb::DbRef(cn), &st);
        if (id <= 0)
            return devirFail(error, st.message);
        // The values follow the question marks of the INSERT below. The cost is stored unrounded
        // and the total rounded: 12.5 left at 3.333 gives 41.6625, stored as 41.66.
        lines.append({id, c.value(0), left, cost, gf_dbl_round(left * cost, 2)});
    }
    qx::DbStatus written;
    if (!lines.isEmpty() &&
        !cn->execMany(QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Tip, Miktar, [Birim Fiyat], "
                                     "[Toplam Tutar], [İade] ) VALUES ( ?, 0, ?, 0, 0, ?, ?, ?, False )"),
                      lines, &written))
        return devirFail(error, written.message);
    out.stok = int(lines.size());
    // Each previous group by its own number; a group only this year has keeps its figures.
    for (const QVariantList &g : groups.rows) {
        // Receives the number of rows the update hit: a group missing from this year's file adds 0
        // and is no error.
        int n = 0;
        if (!ServiceDb::exec(cn,
                             QStringLiteral("UPDATE ISL_Grup SET [Dönem Başı Sütun1] = ?, [Dönem Başı Sütun2] = ? WHERE ( RowId = ? )"),
                             {gf_dbl_toDouble(g.value(1)), gf_dbl_toDouble(g.value(2)), g.value(0)}, &e, &n))
            return devirFail(error, e);
        out.grup += n;
    }
    if (!MdlQuxorGenel::DBasi_KesinDevir(ServiceDb::DbRef(old), ServiceDb::DbRef(cn)))
        return devirFail(error, QStringLiteral("Önceki yılın devreden KDV'si aktarılamadı."));
    if (!tx.commit())
        return devirFail(error, tx.error().isEmpty() ? QStringLiteral("Dönembaşı değerleri yazılamadı.") : tx.error());
    return true;
}

double ISL_DonemBasiKdv(bool *ok)
{
    bool read = false;
    const QVariant v = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("DONEMBASI"), QStringLiteral("KDV"),
                                               MdlQuxorGenel::PrmTaxpayerYear, QStringLiteral("0"), ServiceDb::DbRef(), &read);
    if (ok)
        *ok = read;
    // A decimal comma is accepted, so 1250,75 reads as 1250.75; text that is no number becomes 0,
    // while ok still tells whether the read worked.
    return QString(v.toString()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

int ISL_DonemBasiKdvYaz(double value, QString *error)
{
    bool ok = false;
    const double stored = ISL_DonemBasiKdv(&ok);
    // A failed read stops here, so a stored figure that could not be compared is not overwritten.
    if (!ok)
        return devirFail(error, QStringLiteral("Dönembaşı KDV okunamadı.")), -1;
    if (stored == value)
        return 0;
    bool written = false;
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("DONEMBASI"), QStringLiteral("KDV"), MdlQuxorGenel::PrmTaxpayerYear,
                            QString::number(value, 'g', 15), ServiceDb::DbRef(), &written);
    if (!written)
        return devirFail(error, QStringLiteral("Dönembaşı KDV yazılamadı.")), -1;
    return 1;
}

}  // namespace MdlIsletme
