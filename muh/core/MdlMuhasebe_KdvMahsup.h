#pragma once
// The month-end VAT offset run: for every ticked VAT filing period the
// taxpayer's VAT offset template (the type-3 template, its lines under
// SihirbazRowID -1) is evaluated for the period's last day and its recorded
// lines with a result above 0 are posted as one voucher of source 3, unless
// the period already holds an active offset voucher. No widgets: the
// question and the one closing message go through the program's message
// seam, the template preparation through the request's callback.
//
// How the month-end window's VAT mode calls it:
//   period grid   <- kdvDonemSatirlari() (rebuilt on a taxpayer change);
//   editable rows <- kdvDonemDuzenlenebilir(row) on each row change;
//   voucher grid  <- kdvMahsupFisleri_sql(rows) on each tick change;
//   OK            -> KdvIstek r{rows, open-preparation, quit-flag};
//                    KDV_Islem(r, &res); refill the voucher grid when
//                    res.yenile. The run shows its message itself.

#include "common/data/DbConnection.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace MdlMuhasebe {

// One row of the period grid.
struct KdvDonem
{
    bool Check = false;
    int Ay = 0;  // 1..12 monthly, 1..4 quarterly
    QString Adi;
    QDate IlkTarih, SonTarih;
};

// The VAT filing periods of a year: setting 0 the twelve months ("Ocak"),
// 1 the four quarters ("Ocak - Mart"); any other setting none. Unticked.
QList<KdvDonem> kdvDonemSatirlari(int yil, int kdvDonem);
// The same for the working year and the firm's "Kdv Dönem".
QList<KdvDonem> kdvDonemSatirlari();

// Whether a period row may be ticked: it starts on or after both the year
// window's first day and the day after the official print date, and the
// window's last day is not before its end. Loads the window from `year`
// (the open year file when null).
[[nodiscard]] bool kdvDonemDuzenlenebilir(const KdvDonem &row, const qx::DbConnectionPtr &year = nullptr);

// The active offset vouchers of the ticked periods, by date (Referans No,
// Tarih, Açıklama, Borç, Alacak and the rest of the header); no row when
// none is ticked.
QString kdvMahsupFisleri_sql(const QList<KdvDonem> &rows);

// The work database (kind 0) with the VAT offset template evaluated for the
// day in its MUH_SihirbazHesap: balances and totals first (opening and
// period vouchers up to the day), then formulas in line order, so formulas
// see every balance and the earlier formulas' results; a result of 0 or
// below stays 0. Null with *error on a failure. Close it with
// mdlQuxorDB::puMuhFisTmpClose_obj.
qx::DbConnectionPtr prKdvTempCn_ado(const QDate &gun, const qx::DbConnectionPtr &year = nullptr, QString *error = nullptr);

struct KdvIstek
{
    QList<KdvDonem> donemler;  // the period grid; only ticked rows run, in order
    // Opens the template preparation in VAT mode after the user agreed to
    // prepare a missing template; unset, the run ends there.
    std::function<void()> sihirbazHazirla;
    // True once the module is to quit: no preparation window, the run stops
    // before the next period.
    std::function<bool()> cikis;
};

struct KdvSonuc
{
    QList<qint32> fisler;  // the vouchers posted, in period order
    QString mesaj;         // the message shown, "" when none
    int ikon = 0;          // its icon (qx::MsgIcon)
    bool dengesiz = false; // stopped at an unbalanced voucher
    bool yenile = false;   // the voucher grid is to be refilled
};

// The run on the working year's file. True when it ran to its end (nothing
// to post included); false when the template was missing and not prepared,
// an account of it is wrong, a voucher did not balance or could not be
// saved. Vouchers of earlier periods stay posted in every case.
[[nodiscard]] bool KDV_Islem(KdvIstek &r, KdvSonuc *out = nullptr);

}  // namespace MdlMuhasebe
