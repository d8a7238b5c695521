#pragma once
// The stock state at a date in a temporary database: every movement of the
// controlled entries up to that date gathered in Stk_Hareket_Temp (read by
// the engine from the year's tables), quantities in and out per card in
// STK_Rpr_DrmEnv, and the unit cost of a remaining quantity by weighted average or FIFO. The
// caller owns the temporary database: it closes the connection and deletes
// the file (StockWorkDb does both).

#include "common/services/ServiceDb.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <optional>
#include <utility>

namespace MdlQuxorGenel {

// Costing methods of the firm value "Stok Maliyet Yöntemi".
enum StokMaliyetYontemi { MaliyetOrtalama = 0, MaliyetFifo = 1 };

// Builds the temporary stock database from `source` (default: the current
// taxpayer-year database) with the entries dated on or before `date`
// (default: 31 December of the working year). The file's path comes back in
// `path`; null on a failure (the file is removed then, and `error` says why).
ServiceDb::Connection gf_ado_stokCN(QString &path, const ServiceDb::DbRef &source = ServiceDb::DbRef(),
                                    const QVariant &date = QVariant(), QString *error = nullptr);

// A module's own builder of the temporary stock database, in
// gf_ado_stokCN's form: Stk_Hareket_Temp filled with the movements up to the
// date and a copy of STK_Stok beside it.
using StockBuilder = std::function<ServiceDb::Connection(QString &path, const ServiceDb::DbRef &source, const QVariant &date,
                                                         QString *error)>;

// The field list of Stk_Hareket_Temp (DBCreateTable's form).
QString stockMovementFields();

// In a database a StockBuilder gave: STK_Rpr_DrmEnv with every card of its
// STK_Stok and the quantities in and out of its Stk_Hareket_Temp, and an
// empty STK_Enflasyon, as gf_ado_stokCN leaves them.
[[nodiscard]] bool stockTotalsOfMovements(const ServiceDb::Connection &tmp, QString *error = nullptr);

// Makes sure a temporary database holding copies of the voucher tables has
// an opening voucher (type 1) and its line 0, to which opening stock
// movements (KayıtId 0) attach.
[[nodiscard]] bool ps_xxx_stkDonemBasiTemp(const ServiceDb::DbRef &tmp, qint16 year);

// Purchases up to the date that are not returns, of every card with
// movements: folded code -> (quantity, value), each sum rounded to 4 decimals.
using StockPurchases = QHash<QString, std::pair<double, double>>;

// The same temporary database without the movements (no Stk_Hareket_Temp):
// the totals of STK_Rpr_DrmEnv come from one grouped read of the year's
// tables, and `purchases` gets what a weighted average cost needs.
ServiceDb::Connection gf_ado_stokTotalsCN(QString &path, StockPurchases &purchases,
                                          const ServiceDb::DbRef &source = ServiceDb::DbRef(),
                                          const QVariant &date = QVariant(), QString *error = nullptr);

// Unit cost (4 decimals) of `remaining` units of a code as of a date from
// the purchases in Stk_Hareket_Temp of `source` (default: the current
// taxpayer-year database); with `detail`, the FIFO layers are appended to its
// STK_Enflasyon. Nothing when the movements could not be read.
[[nodiscard]] std::optional<double> STK_MaliyetHesapla(const QString &xv_str_StkKod, const QVariant &xv_dat_SonTrh,
                                                       int xv_enm_MlytTyp, double xv_dbl_Kalan,
                                                       const ServiceDb::DbRef &xv_var_KynkDB = ServiceDb::DbRef(),
                                                       const ServiceDb::DbRef &xv_var_DtyDB = ServiceDb::DbRef());

// The temporary stock database with its owner's duties: closes the
// connection and removes the file when it goes.
class StockWorkDb
{
public:
    StockWorkDb() = default;
    StockWorkDb(ServiceDb::Connection cn, QString path) : cn_(std::move(cn)), path_(std::move(path)) {}
    StockWorkDb(const StockWorkDb &) = delete;
    StockWorkDb &operator=(const StockWorkDb &) = delete;
    StockWorkDb(StockWorkDb &&o) noexcept { *this = std::move(o); }
    StockWorkDb &operator=(StockWorkDb &&o) noexcept;
    ~StockWorkDb() { release(); }

    const ServiceDb::Connection &connection() const { return cn_; }
    const QString &path() const { return path_; }
    explicit operator bool() const { return bool(cn_); }
    // Closes the connection (the file stays until release).
    void close();
    // Closes and deletes the file.
    void release();
    // Gives up the duties: the caller closes and deletes from now on.
    ServiceDb::Connection take();

private:
    ServiceDb::Connection cn_;
    QString path_;
};

// The day number of a date argument (QDate, day number, or text); 0 when empty.
qint32 stockDay(const QVariant &date);

}  // namespace MdlQuxorGenel
