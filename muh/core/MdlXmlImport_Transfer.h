#pragma once
// What follows the read of a front-office transfer file: the code maps of
// the sending program (TRF_Cari_Kod, TRF_Kasa_Kod, TRF_Stok_Kod of the
// taxpayer year, keyed by its serial number), the lists and steps of the
// code-map wizard, the save of each page into the maps and the staging rows,
// and the posting of the checked staging rows: cash movements and invoices
// as journal vouchers through ClsMUH, other movements into the stock sheets.
// The whole posting is one unit of work on the year file: each voucher is a
// transaction of its own inside it, and a failure anywhere leaves no voucher
// of the run and the transfer file unstamped.

#include "common/data/DbConnection.h"
#include "common/helpers/mdlTool.h"
#include "muh/core/MdlXmlImport.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <functional>

class ClsMUH;

namespace MdlXmlImport {

// One row of a code-map page (the columns of the wizard's code grid).
struct KodSatiri {
    QString Kod;
    QString Adi;
    QString BorcHesapKodu;
    QString AlacakHesapKodu;
    bool Kayit = true;  // written into the code map when the page is left
    QString RowStyle = QStringLiteral("Gecersiz");
};
using KodDizi = QList<KodSatiri>;

// Step codes: 1 counterparties, 2 stock accounts, 3 sales discounts, 4 VAT,
// 5 returns, 6 VAT of returns, 7 cash and bank, 8 options, 9 posting.
enum Asama : int { AsamaCari = 1, AsamaStok, AsamaIskonto, AsamaKdv, AsamaIade, AsamaIadeKdv, AsamaKasa,
                   AsamaSecenek, AsamaIslem };

// The lists of one transfer (CariDizi .. KasaDizi by step code) and the steps.
struct TransferDizileri {
    std::array<KodDizi, 10> dizi;  // index 1..7 (8 and 9 stay empty)
    QList<int> AsamaDizi;
    KodDizi &of(int kind) { return dizi[size_t(kind)]; }
    const KodDizi &of(int kind) const { return dizi[size_t(kind)]; }
};

QString AsamaCaption(int step);
// The row style of codes the chart could not be read for: the codes stay as
// typed and the step waits, but nothing calls them invalid.
inline const QString kHesapPlaniOkunamadiStil = QStringLiteral("HesapPlaniOkunamadi");
inline const QString kHesapPlaniOkunamadiMetni = QStringLiteral("Hesap planı okunamadı: hesap kodları denetlenemedi. Yazılan kodlar duruyor.");
// "Gecersiz" at the first code that is empty or not a detail account of the
// chart, kHesapPlaniOkunamadiStil when the chart could not be read; "" when all are.
QString HesapKodlariKontrol(const QStringList &codes, const qx::DbConnectionPtr &yearCn);
// Next may be pressed on the step with this list: every row valid; always in 3, never in 8 and 9.
[[nodiscard]] bool IsCmdIleriEnabled(int step, const KodDizi &list);

// Fills one list from the staging database with the accounts of the map of `serial`.
[[nodiscard]] bool DiziDoldur(int kind, const qx::DbConnectionPtr &staging, const qx::DbConnectionPtr &yearCn,
                const QString &serial, KodDizi &list);
// The lists and steps of a version "01.00.0001" file (kinds 1, 2, 4, 7) and of a "02.00.0000" one (1 to 7).
// The list fillers of each kind (DiziDoldur of 1 to 7).
[[nodiscard]] bool DiziDoldur_Cari(const qx::DbConnectionPtr &staging, const qx::DbConnectionPtr &yearCn, const QString &serial,
                     KodDizi &list);
[[nodiscard]] bool DiziDoldur_Stok_Muh(const qx::DbConnectionPtr &staging, const qx::DbConnectionPtr &yearCn, const QString &serial,
                         KodDizi &list);
[[nodiscard]] bool DiziDoldur_Iskonto(const qx::DbConnectionPtr &staging, const qx::DbConnectionPtr &yearCn, const QString &serial,
                        KodDizi &list);
[[nodiscard]] bool DiziDoldur_Kdv(const qx::DbConnectionPtr &staging, const qx::DbConnectionPtr &yearCn, const QString &serial,
                    KodDizi &list);
[[nodiscard]] bool DiziDoldur_Iade_Muh(const qx::DbConnectionPtr &staging, const qx::DbConnectionPtr &yearCn, const QString &serial,
                         KodDizi &list);
[[nodiscard]] bool DiziDoldur_IadeKdv_Muh(const qx::DbConnectionPtr &staging, const qx::DbConnectionPtr &yearCn,
                            const QString &serial, KodDizi &list);
[[nodiscard]] bool DiziDoldur_Kasa(const qx::DbConnectionPtr &staging, const qx::DbConnectionPtr &yearCn, const QString &serial,
                     KodDizi &list);
[[nodiscard]] bool DiziDoldur_XML(TransferDizileri &d, const qx::DbConnectionPtr &staging, const qx::DbConnectionPtr &yearCn,
                    const QString &serial);
[[nodiscard]] bool DiziDoldur_WQT(TransferDizileri &d, const qx::DbConnectionPtr &staging, const qx::DbConnectionPtr &yearCn,
                    const QString &serial);

using AdimProgress = std::function<void(int maximum, int value)>;
// Stock cards for the staged stock codes that have none (the first name of a code wins).
[[nodiscard]] bool Stok_StokKart(const qx::DbConnectionPtr &staging, const qx::DbConnectionPtr &yearCn,
                   const AdimProgress &progress = {});
// The save of one code-map page: the edited rows into the map of `serial`,
// every row's accounts into the staging rows of its code. False with
// `error` when a statement failed.
[[nodiscard]] bool KodSayfasiKaydet(int kind, const KodDizi &list, const qx::DbConnectionPtr &staging,
                      const qx::DbConnectionPtr &yearCn, const QString &serial, QString *error = nullptr,
                      const AdimProgress &progress = {});
// The page saves of each kind; the stock page opens the missing stock cards first.
struct KodSayfasi {
    const KodDizi &list;
    qx::DbConnectionPtr staging;
    qx::DbConnectionPtr yearCn;
    QString serial;
    QString *error = nullptr;
    AdimProgress progress;
};
[[nodiscard]] bool Transfer_CariKart(const KodSayfasi &p);
[[nodiscard]] bool Transfer_StokKart_Muh(const KodSayfasi &p);
[[nodiscard]] bool Transfer_Iskonto_Muh(const KodSayfasi &p);
[[nodiscard]] bool Transfer_StokKartKdv(const KodSayfasi &p);
[[nodiscard]] bool Transfer_Iade_Muh(const KodSayfasi &p);
[[nodiscard]] bool Transfer_IadeKdv_Muh(const KodSayfasi &p);
[[nodiscard]] bool Transfer_Kasa(const KodSayfasi &p);
// What leaving the page of `step` with Next runs (nothing for 8 and 9).
[[nodiscard]] bool AsamaKaydet(int step, const KodSayfasi &p);

// The earliest and latest date of the ticked documents as whole day numbers; 0 for no ticked one.
[[nodiscard]] bool CheckedMinMaxTarih(const qx::DbConnectionPtr &staging, qint32 &minDay, qint32 &maxDay);
qint32 CheckedMinTarih(const qx::DbConnectionPtr &staging);
qint32 CheckedMaxTarih(const qx::DbConnectionPtr &staging);

// The options of the posting (the wizard's options grid).
struct TransferSecenek {
    int Tarih = 0;          // days per voucher period; 0 one voucher per document
    bool Aciklama = false;  // line descriptions from the party register
};

// Progress of a posting step: caption and maximum at its start (value 0),
// then each value; maximum -1 when the step ends.
using TransferProgress = std::function<void(const QString &caption, int maximum, int value)>;

// One posting run on the year connection.
struct TransferCalisma {
    qx::DbConnectionPtr staging;
    qx::DbConnectionPtr year;
    TransferSecenek secenek;
    TransferProgress progress;
    QString error;  // the first failure
    bool failed = false;
};

qint32 Transfer_Muhasebe_Nakit_Tah(TransferCalisma &w, int n, const QList<mdlTool::Period> &periods);
qint32 Transfer_Muhasebe_Nakit_Tdy(TransferCalisma &w, int n, const QList<mdlTool::Period> &periods);
qint32 Transfer_Muhasebe_Nakit(TransferCalisma &w, int n, const QList<mdlTool::Period> &periods);
qint32 Transfer_Muhasebe_Fatura(TransferCalisma &w, int n, const QList<mdlTool::Period> &periods);
// Cash, then invoices, grouped by the option Tarih over the period first..last.
qint32 Transfer_Muhasebe(TransferCalisma &w, const QDate &first, const QDate &last);
qint32 Transfer_Sair_Hareket(TransferCalisma &w);

// Stock movements of the staged detail rows a query selects ([Stok Kodu],
// Miktar, [Birim Fiyat], [İskonto]), put on the current line of `m` without
// writing voucher lines. False with `error` at the first failed read or save;
// the movements saved before it stay inside the caller's transaction.
// Satis: quantity, unit price and their product as total.
[[nodiscard]] bool Transfer_Stok_HareketSatis_MUH(const QString &query, const qx::DbConnectionPtr &staging, ClsMUH &m,
                                                  bool iade, QString *error = nullptr);
// Iskonto: the discount as total, on the debit side, no quantity.
[[nodiscard]] bool Transfer_Stok_HareketIskonto_MUH(const QString &query, const qx::DbConnectionPtr &staging, ClsMUH &m,
                                                    QString *error = nullptr);
// Diger: quantity × unit price less the discount, its unit price derived.
[[nodiscard]] bool Transfer_Stok_HareketDiger_MUH(const QString &query, const qx::DbConnectionPtr &staging, ClsMUH &m,
                                                  bool iade, QString *error = nullptr);

struct TransferSonuc {
    bool ok = false;
    QString error;
    qint32 muhasebe = 0;  // cash and invoice rows posted
    qint32 sair = 0;      // other movements copied
};
// The whole run in one unit of work with the file's posted record (see
// XML_Transfer_Kontrol), then the posted stamp on the file.
[[nodiscard]] TransferSonuc TransferBasla(int formType, const QString &filePath, const QString &stagingPath,
                            const TransferSecenek &secenek, const QDate &first, const QDate &last,
                            const qx::DbConnectionPtr &yearCn, const TransferProgress &progress = {},
                            FirmaPanel *panel = nullptr);

}  // namespace MdlXmlImport
