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
};
bool evrakSihYaz(const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &work, const EvrakSihGiris &g, qint32 *evrakId,
                 bool *unbalanced, qx::DbStatus *status = nullptr);

struct EvrakMuhGrup {
    qint32 ref = 0;
    QString aciklama, ozelKod1, ozelKod2, ozelKod3;
};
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
// A staged row before its voucher is written (RowID, Hesap Kodu, Evrak No,
// Açıklama, BA, Tutar): false refuses the voucher. Without one, a voucher
// whose account the chart lacks is refused.
using EvrakMuhKontrol = std::function<bool(const QVariantList &row)>;
// False only when a statement failed (`status`); refused vouchers are counted.
bool puEvrakMuhasebelestir(const qx::DbConnectionPtr &year, const EvrakMuhSecim &secim, const EvrakMuhKontrol &kontrol,
                           const std::function<void(int done, int total)> &progress, EvrakMuhSonuc *sonuc,
                           qx::DbStatus *status = nullptr);

}  // namespace MdlMuhasebe
