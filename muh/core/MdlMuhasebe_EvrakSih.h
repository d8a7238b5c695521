#pragma once
// Staged documents: a template entry in document mode waits in the year
// file's TMP_EvrakSih (its stock lines in TMP_StkHareket) until the posting
// run turns the documents of the chosen wizard groups into journal vouchers
// (source 8), one voucher per document or per n-day period of a group. Each
// voucher is its own transaction together with the removal of its staged
// rows; a voucher refused or dated into a closed period leaves its documents
// staged.

#include "muh/core/MdlMuhasebe_FisUret.h"

#include "common/data/DbConnection.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>

namespace MdlMuhasebe {

// One document entry: its lines (accounts checked), the document group and,
// per line, the work database's stock link whose STK_Hareket rows go with it
// (0 none). All lines or none, and only when debit and credit balance: false
// with `unbalanced` set then, or with the status when a statement failed.
struct EvrakSihGiris {
    int evrakTipi = 0;
    QList<FisUretSatir> satirlar;
    QList<qint32> stokBag;
    // Asked after each staged line (its index and RowID) inside the entry's
    // transaction; false stops the entry and nothing stays (`stopped` set).
    std::function<bool(int index, qint32 rowId)> devam;
};
[[nodiscard]] bool evrakSihYaz(const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &work, const EvrakSihGiris &g, qint32 *evrakId,
                 bool *unbalanced, qx::DbStatus *status = nullptr, bool *stopped = nullptr);

// The duplicate-line check of staged documents, from the account codes kept
// as "DBL_REC"/"HESAPKOD": "+", "-", "*," and ",*" separate codes as "," does,
// each code a prefix. `HKods` are the codes as patterns ("120*"), `HKodQuery`
// the condition on YD.[Hesap Kodu] with one LIKE marker a code, its values in
// `params` (never spliced into the text). No code: no pattern, no condition,
// and the check never fires.
struct EvrakSihDblRec {
    QStringList HKods;
    QString HKodQuery;
    QVariantList params;
};
EvrakSihDblRec evrakSihDblRecHazirla(const QString &hesapKod);
// The check for patterns and their condition as a window is handed them:
// the condition's values are the patterns' codes as prefixes.
EvrakSihDblRec evrakSihDblRecOf(const QStringList &HKods, const QString &HKodQuery);
[[nodiscard]] bool evrakSihDblRecEslesir(const QStringList &HKods, const QString &hesapKodu);
// The staged rows (the new one included) with the line's document number,
// description, side and amount whose account meets the condition; 0 when
// the line's account is not checked. -1 when the count failed.
int evrakSihDblRecSay(const qx::DbConnectionPtr &year, const EvrakSihDblRec &d, const FisUretSatir &s,
                      qx::DbStatus *status = nullptr);

// The staged documents: one row per document of the year file.
struct EvrakSihBelge {
    qint32 evrakId = 0;
    QVariant tarih;  // day number
    QString evrakNo, aciklama;
    int evrakTipi = 0, evrakTuru = 0;
};
[[nodiscard]] bool evrakSihListe(const qx::DbConnectionPtr &year, QList<EvrakSihBelge> *out, qx::DbStatus *status = nullptr);
// A document's lines: RowID, Stok (-1 when it carries stock lines), Hesap
// Kodu, Hesap Adı, BA, Tutar, Özel Kod 1..3.
[[nodiscard]] bool evrakSihSatirlar(const qx::DbConnectionPtr &year, qint32 evrakId, qx::DbRows *out, qx::DbStatus *status = nullptr);
// A document's header values written on every line of it.
[[nodiscard]] bool evrakSihBelgeGuncelle(const qx::DbConnectionPtr &year, const EvrakSihBelge &b, qx::DbStatus *status = nullptr);
// A line's special codes (its account, side and amount stay as staged).
[[nodiscard]] bool evrakSihSatirKodlari(const qx::DbConnectionPtr &year, qint32 rowId, const QString &ozelKod1, const QString &ozelKod2,
                          const QString &ozelKod3, qx::DbStatus *status = nullptr);
// A document with its stock lines, in one transaction.
[[nodiscard]] bool evrakSihBelgeSil(const qx::DbConnectionPtr &year, qint32 evrakId, qx::DbStatus *status = nullptr);

struct EvrakMuhGrup {
    qint32 ref = 0;
    QString aciklama, ozelKod1, ozelKod2, ozelKod3;
    QString adi;
};
// The wizard groups of the common definitions, by Ref.
[[nodiscard]] bool evrakMuhGruplari(const qx::DbConnectionPtr &definitions, QList<EvrakMuhGrup> *out, qx::DbStatus *status = nullptr);
struct EvrakMuhSecim {
    QDate ilk, son;
    int aralik = 0;               // 0 every document its own voucher; n days share one
    bool evrakAciklama = false;   // interval 0: the voucher takes the document's description
    QList<EvrakMuhGrup> gruplar;  // in list order
};
struct EvrakMuhSonuc {
    int fis = 0, satir = 0;
    // Documents left staged by a closed date: "group|date" each.
    QStringList kapaliDonem;
    int reddedilen = 0;
};
// The choices the selection dialog starts from, kept in the year file's
// "EVRSIH" section: "GUN" the interval, "REF_" + a group's Ref whether it was
// chosen in the last run (0 when missing).
struct EvrakMuhVarsayilan {
    int gun = 0;
    QList<int> secili;  // per group, in the order given
};
EvrakMuhVarsayilan evrakMuhVarsayilanOku(const qx::DbConnectionPtr &year, const QList<qint32> &refs);
// "first|last|interval" (dates "dd.mm.yyyy") and the groups' choices joined by "|".
QString evrakMuhDefVal1(const QDate &ilk, const QDate &son, int gun);
QString evrakMuhDefVal2(const QList<int> &secili);
// The interval and every group's choice (1 ticked, 0 not), in one transaction.
[[nodiscard]] bool evrakMuhSecimKaydet(const qx::DbConnectionPtr &year, int gun, const QList<QPair<qint32, bool>> &gruplar,
                         qx::DbStatus *status = nullptr);

// A staged row before its voucher is written (RowID, Hesap Kodu, Evrak No,
// Açıklama, BA, Tutar): false refuses the voucher. Without one, a voucher
// whose account the chart lacks is refused.
using EvrakMuhKontrol = std::function<bool(const QVariantList &row)>;
// False only when a statement failed (`status`); refused vouchers are counted.
[[nodiscard]] bool puEvrakMuhasebelestir(const qx::DbConnectionPtr &year, const EvrakMuhSecim &secim, const EvrakMuhKontrol &kontrol,
                           const std::function<void(int done, int total)> &progress, EvrakMuhSonuc *sonuc,
                           qx::DbStatus *status = nullptr);

}  // namespace MdlMuhasebe
