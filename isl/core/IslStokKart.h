#pragma once
// The business ledger's stock register as its windows read it: a card's
// name and prices, its quantities (entries, exits, balance) and monthly
// detail as of the working year's end, the card insert and the move of a
// card's lines to another card. A book line belongs to its book by its side
// (entries of expense rows, exits of income rows); rows with Kontrol False
// do not count, the opening lines (row 0) always do, at the year's start;
// other stock movements count whatever their document. Read straight from
// the year file: no temporary copy of its tables.

#include "common/services/ServiceDb.h"
#include "muh/core/MdlMuhasebe_StokIslem.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace MdlIsletme {

// The temporary stock database as of `date` (default: 31 December of the
// working year): a copy of the template isl_tmp under a new ".Stk" name
// holding copies of the books, the cards, the stock lines and the other
// movements of `source` (default: the taxpayer-year file), the opening row
// rebuilt as counted and dated 1 January of the date's year, and
// Stk_Hareket_Temp with every counted line up to the date ("Gider", "Gelir",
// "Sair Hareket"). The caller closes the connection and deletes `path`
// (MdlQuxorGenel::StockWorkDb does both); null with `error` on a failure,
// nothing left behind then. The stock reports' builder of this module.
ServiceDb::Connection StkTmp_CN(QString &path, const ServiceDb::DbRef &source = ServiceDb::DbRef(),
                                const QVariant &date = QVariant(), QString *error = nullptr);

// The card's name, or "·(Bulunamadı)·" without a card (the outs then stay).
// Price kind 0 or 1 gives the purchase price, 2 the sale price, any other
// leaves `price`; the VAT rate is the card's (Null as 0).
QString STK_AdiBul(const QString &code, double &price, double &vatRate, int priceKind,
                   const ServiceDb::DbRef &cn = ServiceDb::DbRef());

// Entries, exits and their difference for one card up to 31 December of the
// working year; all 0 for a card without lines. False when unreadable.
[[nodiscard]] bool STK_StokBakiye(const QString &code, double &giren, double &cikan, double &kalan,
                                  const ServiceDb::DbRef &cn = ServiceDb::DbRef(), QString *error = nullptr);

// The opening record ("Dönembaşı": the lines of kind 0) and the twelve months
// of the working year (lines of the period, sums rounded to 2 decimals, the
// running balance) of one card. False for an empty code or unreadable lines.
[[nodiscard]] bool STK_DetayDegerSatirlari(const QString &code, QList<MdlMuhasebe::StokDetaySatir> &rows,
                                           QString *error = nullptr, const ServiceDb::DbRef &cn = ServiceDb::DbRef());

// Writes a new card in its own transaction: KodVar ("Bu kodda bir stok var!")
// when a card has the code, Hata when it could not be written (`error`).
// Without a connection on the year file's second handle, so the card stands
// whatever becomes of a book row being typed on the first.
MdlMuhasebe::KartKayit STK_KartYaz(const MdlMuhasebe::StokKart &card, const ServiceDb::DbRef &cn = ServiceDb::DbRef::broker(10),
                                   QString *error = nullptr);

// Gives the lines of card `source` the code `target` where their row is
// dated between the two days (both included): exits of income rows, entries
// of expense rows and lines of other movements, in one transaction. The
// number of lines changed, or -1 (nothing changed, `error` says why).
int STK_StokTasi(const QString &source, const QString &target, qint32 firstDay, qint32 lastDay,
                 const ServiceDb::DbRef &cn = ServiceDb::DbRef(), QString *error = nullptr);

}  // namespace MdlIsletme
