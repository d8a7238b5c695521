/*
 * Hands out temporary link ids for unsaved voucher lines, answers balance and card questions for
 * one stock code, and carries the previous year's remaining stock into a new year database. The
 * two lookups return their figures through reference parameters. STK_DevirYaz is the only writer:
 * it first reads what it needs from a work database, then replaces the opening movements through
 * ClsSTK inside one transaction on the target.
 */
#include "muh/core/MdlMuhasebe_Stok.h"

#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_StockReports.h"
#include "muh/core/ClsSTK.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MuhDb.h"

#include <atomic>
#include <cmath>

namespace MdlMuhasebe {

qint32 STK_TmpKayitID()
{
    QX_TRACE("MdlMuhasebe", "STK_TmpKayitID");
    // Windows of one session may share a temporary database; a clock-seeded
    // random id could repeat there (and could be 0, an opening-stock link).
    static std::atomic<qint32> next{kStkTmpKayitIlk};
    // fetch_sub returns the value before the step: the first call gives -100001, the next -100002,
    // also when threads call at once.
    return next.fetch_sub(1);
}

bool STK_StokBakiye(const QString &code, double &giren, double &cikan, double &kalan, const ServiceDb::DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "STK_StokBakiye");
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    qx::DbRows r;
    // UNION ALL keeps equal rows; a plain UNION would merge two movements of the same BA and
    // quantity into one and lower the sums. On failure the three outputs stay as they were.
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT ROUND( SUM( IIF( BA = 0, Miktar, 0 ) ), 2 ), ROUND( SUM( IIF( BA = 1, Miktar, 0 ) ), 2 ) "
                                    "FROM ( SELECT BA, Miktar FROM STK_Hareket WHERE ( Kod = ? ) UNION ALL "
                                    "SELECT BA, Miktar FROM STK_SairHareket_Detay WHERE ( Kod = ? ) ) AS H"),
                     {code, code}, &r, nullptr))
        return false;
    giren = r.rows.empty() ? 0 : mdlMainLibrary::gf_dbl_toDouble(r.rows.front().value(0));
    cikan = r.rows.empty() ? 0 : mdlMainLibrary::gf_dbl_toDouble(r.rows.front().value(1));
    // Rounded again because a difference of rounded doubles can carry a residue: 0.3 - 0.1 comes
    // out just under 0.2.
    kalan = mdlMainLibrary::gf_dbl_round(giren - cikan, 2);
    return true;
}

QString STK_StokAdiBul(const QString &code, double &price, double &vatRate, int priceKind, const ServiceDb::DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "STK_StokAdiBul");
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    qx::DbRows r;
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT TOP 1 [Adı], [Alış Fiyatı], [Satış Fiyatı], [Kdv Oranı (%)] FROM STK_Stok "
                                    "WHERE ( Kodu = ? )"),
                     {code}, &r, nullptr) ||
        r.rows.empty())
        return notFoundText();
    const auto &row = r.rows.front();
    // Reached only when a card was found; otherwise price and vatRate keep the caller's values.
    if (priceKind == 0 || priceKind == 1)
        price = mdlMainLibrary::gf_dbl_toDouble(row.value(1));
    else if (priceKind == 2)
        price = mdlMainLibrary::gf_dbl_toDouble(row.value(2));
    vatRate = mdlMainLibrary::gf_dbl_toDouble(row.value(3));
    return row.value(0).isNull() ? QString() : row.value(0).toString();
}

int STK_DevirYaz(const QString &previousYearFile, const qx::DbConnectionPtr &target, QString *error)
{
    QX_TRACE("MdlMuhasebe", "STK_DevirYaz");
    const auto failed = [error](const QString &text) {
        if (error)
            *error = text;
        return -1;
    };
    if (!target)
        return failed(QStringLiteral("Yeni yıl dosyası açık değil."));
    MdlQuxorGenel::StockWorkDb state = MdlQuxorGenel::STK_Devir(previousYearFile, error);
    if (!state)
        return -1;
    // The cards are read before the transaction opens, so a failure up to here leaves the target
    // untouched. state holds the work database and must live until the rows are in cards.
    const ServiceDb::Rows cards = ServiceDb::query(
        state.connection(),
        QStringLiteral("SELECT Kodu, [Stokta Kalan], [Ortalama Maliyet] FROM STK_Rpr_DrmEnv WHERE ( [Stokta Kalan] > 0 ) "
                       "ORDER BY Kodu"));
    if (!cards.ok)
        return failed(cards.error);
    ServiceDb::Transaction tx(target);
    if (!tx.isActive())
        return failed(QStringLiteral("Yeni yıl dosyasında işlem başlatılamadı."));
    ClsSTK stk;
    stk.setCN(target);
    // Link 0 marks the opening stock. A repeated run therefore replaces the earlier result, and
    // with no card to carry it still clears the old movements and returns 0.
    if (!stk.Delete(0))
        return failed(stk.lastStatus().message);
    int written = 0;
    for (const QVariantList &c : cards.rows) {
        const double qty = mdlMainLibrary::gf_dbl_toDouble(c.value(1));
        const double cost = mdlMainLibrary::gf_dbl_toDouble(c.value(2));
        stk.setKod(c.value(0));
        stk.setYD_Ref(0);
        stk.setBA(0);
        stk.setIade(false);
        stk.setMiktar(qty);
        stk.setBFiyat(cost);
        stk.setTutarT(qty * cost);
        // Returning here skips the commit, so neither the delete nor the lines saved so far are
        // kept.
        if (stk.Save() <= 0)
            return failed(stk.lastStatus().message);
        ++written;
    }
    if (!tx.commit())
        return failed(QStringLiteral("Dönembaşı stokları yazılamadı."));
    return written;
}

}  // namespace MdlMuhasebe
