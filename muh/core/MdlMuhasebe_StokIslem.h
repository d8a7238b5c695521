#pragma once
// What the stock windows do to the taxpayer-year database: cards (save,
// delete check), moving a code's movements to another code, the monthly
// detail of a code, the arithmetic and the modes of the movement list, the
// voucher lines that carry movements with the delete of them all, and the
// other-movement sheets. Every code and day travels as a bound value; every
// change of more than one statement is one transaction.

#include "common/services/ServiceDb.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

using ServiceDb::DbRef;

// --- cards -------------------------------------------------------------------------
struct StokKart
{
    QString kodu, adi, birim;
    double alis = 0, satis = 0, kdv = 0;
};

enum class KartKayit { Kaydedildi, KodVar, Hata };
// True when a card with the code exists; `failed` tells an unreadable table.
[[nodiscard]] bool STK_KodVar(const QString &code, bool *failed = nullptr, const DbRef &cn = DbRef());
// Appends the card in its own transaction; KodVar when the code is taken.
KartKayit STK_KartYaz(const StokKart &card, const DbRef &cn = DbRef());

enum class KartSilme { Silinebilir, HareketVar, Hata };
// A card that any movement names stays: voucher movements, the document
// wizard's staged ones and other-movement lines all count.
KartSilme STK_KartSilinebilir(const QString &code, const DbRef &cn = DbRef());
// The delete check and the delete of the card, together.
KartSilme STK_KartSil(const QString &code, const DbRef &cn = DbRef());

// --- code move -----------------------------------------------------------------------
// Gives the movements of `source` dated between the two days (inclusive) the
// code `target`: those of active vouchers and those of other-movement sheets,
// in one transaction (a failure leaves both as they were). Opening stock
// (link 0) and cancelled vouchers keep their code. The rows changed, or -1.
int STK_StokTasi(const QString &source, const QString &target, qint32 firstDay, qint32 lastDay,
                 const DbRef &cn = DbRef());

// --- monthly detail --------------------------------------------------------------------
struct StokDetaySatir
{
    QString grup, ay;
    double giren = 0, cikan = 0, aylik = 0, devreden = 0;
    qint32 ilkGun = 0, sonGun = 0;
};
// The opening row and the twelve months of a code over the temporary stock
// database (active vouchers and other movements up to the year's end).
// False when the code is empty or the state could not be built.
[[nodiscard]] bool STK_DetayDegerSatirlari(const QString &code, QList<StokDetaySatir> &rows, QString *error = nullptr,
                             const DbRef &cn = DbRef());
// The same rows as the tool grid's default-values text (cells "|", rows "·").
QString STK_DetayDegerMetni(const QList<StokDetaySatir> &rows);
// The code of a group label "(code) name".
QString STK_GrupKodu(const QString &label);

// --- the movement list -----------------------------------------------------------------
enum StkKolon { StkMiktar, StkFiyat, StkTutar };
struct StkDeger
{
    double miktar = 0, fiyat = 0, tutar = 0;
};
// Quantity, price and amount after an edit of one of them.
StkDeger STK_MiktarFiyatTutar(StkDeger v, StkKolon edited);
// The VAT taken out of an amount: false (nothing to do) unless quantity,
// amount and rate are all above 0.
[[nodiscard]] bool STK_KdvAyir(double miktar, double tutar, double oran, double &net, double &birimFiyat);
// A row is written only with a code and a quantity or an amount.
[[nodiscard]] bool STK_SatirYazilir(const QString &code, double miktar, double tutar);

// Source 0 (STK_Hareket: kind 0 opening stock, 1 in, 2 out), 1 other movements.
struct StkHareketModu
{
    QString tablo, ayarYolu, baslik, sql;
    QVariantList params;
    qint32 ba = 0, tip = 1, kayitId = 0;
    bool iadeGoster = false, kayitGoster = false, baGoster = false;
    int yardim = 0;
};
StkHareketModu STK_HareketModu(int source, int kind, qint32 linkId);
// A new movement row's id: other movements and voucher movements through the
// module's reservation, opening stock in (R)STK_Hareket of the connection.
// 0 when none could be reserved.
qint32 STK_YeniHareketId(int source, int kind, const DbRef &cn, const DbRef &yearCn = DbRef());
// The amount of the linked movements (2 decimals; 0 without any); `ok`
// tells an unreadable table apart from a total of 0.
double STK_KayitToplam(int source, qint32 linkId, bool &ok, const DbRef &cn = DbRef());

// --- stock movements of voucher lines ------------------------------------------------------
QString STK_MuhSatirSql();
QString STK_MuhHareketSql();  // one bound value: the line's RowID
struct StkSilSonuc
{
    int satir = 0, hareket = 0;
};
// Deletes every movement (opening stock included) and clears every line's
// stock flag, together; a failure leaves both as they were.
[[nodiscard]] bool STK_MuhHareketSil(StkSilSonuc &result, QString *error = nullptr, const DbRef &cn = DbRef());

// --- other movements ---------------------------------------------------------------------
struct SairFis
{
    qint32 rowId = 0;
    double tarih = 0;
    QString aciklama, ozelKod1, ozelKod2, ozelKod3;
};
// Reads a sheet; false when it does not exist.
[[nodiscard]] bool STK_SairFisOku(qint32 id, SairFis &sheet, const DbRef &cn = DbRef());
// Writes the sheet (a new id is reserved for id 0 and set), source program 9,
// inside whatever transaction the caller holds; false on a failure.
[[nodiscard]] bool STK_SairFisYaz(SairFis &sheet, const DbRef &cn = DbRef());
// Deletes the sheet and its lines together.
[[nodiscard]] bool STK_SairFisSil(qint32 id, const DbRef &cn = DbRef());
// The lines of a sheet with their card's name (lines without a card left out).
QString STK_SairSatirSql();  // one bound value: the sheet's RowID
// A temporary report database with STK_Stok, the sheets and their lines and
// the view RPR_StokSair over the chosen sheets; its path, "" on a failure.
QString STK_SairRaporDb(const QList<qint32> &ids, QString *error = nullptr, const DbRef &cn = DbRef());

}  // namespace MdlMuhasebe
