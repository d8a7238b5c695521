#pragma once
// Form BA (purchases) and Form BS (sales): a month's counterparties summed
// from the vouchers into Byn_Frm, classified against the office's amount
// threshold and the party register, written as the declaration XML; and the
// final trial balance notification, one row per main account 100-799 in
// Byn_KesinMizan with its check against the expected side. No widgets and no
// state: the windows call these with their connections.

#include "common/data/DbConnection.h"

#include <optional>
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

// The two lists: 0 Form BA (purchases, debit side), 1 Form BS (sales, credit side).
enum BaBsListe : qint32 { BaBsAlis = 0, BaBsSatis = 1 };

// The list codes of `AS`: the list's code above and below the threshold.
QString babsUstKod(qint32 liste);   // "1" / "2"
QString babsAltKod(qint32 liste);   // "3" / "4"

// An account expression as stored: trimmed, trailing "+" and "-" cut off
// again and again.
QString babsIfadeTemizle(const QString &expression);

// The account condition of the expression's "+" items (kind 0) or "-" items
// (kind 1) on YD.[Hesap Kodu], built only from codes of the chart; "" when the
// expression has no item of that kind; nothing when the chart could not be read.
[[nodiscard]] std::optional<QString> prBaBsHspQuery_str(const QString &expression, qint32 kind,
                                                        const qx::DbConnectionPtr &year);

// One party of the register as the build reads it.
struct BaBsCari {
    QString unvan;
    qint32 baBs = 2;  // 0 never listed, 1 always below the threshold, else by the threshold
    QString vergiNo, tcNo, telefon, faks, ePosta;
    qint32 ulke = 52;
    qint32 mutabakat = 0;
};

// The register by title, compared the Turkish way without regard to case;
// the first party of a title answers.
class BaBsCariListesi
{
public:
    // Reads GNL_Aciklama of the taxpayer's shared file (read only).
    bool oku(const qx::DbConnectionPtr &shared, QString *error);
    void ekle(const BaBsCari &c);
    const BaBsCari *bul(const QString &unvan) const;
    // The first party whose title's first 60 characters are these.
    const BaBsCari *bul60(const QString &unvan60) const;
    bool bos() const { return list_.isEmpty(); }

private:
    QList<BaBsCari> list_;
    QHash<QString, int> byTitle_, byTitle60_;
};

// 0 not listed, 1 below the threshold, 2 above (an amount equal to the
// threshold is above); the register's flag of the title decides first.
qint32 prBaBsAcklm_enm(const BaBsCariListesi &cariler, const QString &unvan, double limit, double tutarTaban);

// What a month's build did.
struct [[nodiscard]] BaBsOkuma {
    bool ok = false;
    QString error;   // Turkish, for the message box
    int satir = 0;   // rows written
};

// Replaces the month's rows of the list (its two codes and the older "A" and
// "S") by the counterparties of the vouchers dated firstDay..lastDay: one
// transaction on `year`; a failure leaves the month's earlier rows.
BaBsOkuma prAutomaticRead(qint32 liste, qint32 firstDay, qint32 lastDay, qint32 month, const QString &expression,
                          double tutarTaban, const qx::DbConnectionPtr &year, const BaBsCariListesi &cariler);

// The voucher lines behind one counterparty of the list in firstDay..lastDay:
// active vouchers, the list's side on the expression's "+" accounts and the
// other side (its returns) on the "-" accounts, the line description equal
// to the title. Columns Ref, Tarih, FisAciklama, Hesap Kodu, Hesap Adı,
// Evrak Tarihi, Evrak No, Borç, Alacak, by document number and account.
// False with `error` when the expression has no "+" item or the read fails.
bool babsBelgeler(qint32 liste, qint32 firstDay, qint32 lastDay, const QString &expression, const QString &unvan,
                  const qx::DbConnectionPtr &year, qx::DbRows *out, QString *error);

// The declaration file of one list and month.
struct BaBsXml {
    QByteArray icerik;        // ISO-8859-9, no byte-order mark
    QString dosyaAdi;         // the name under _data/_e-beyanname/xml/
    QStringList hatalar;      // firm or accountant data: nothing may be written
    QStringList uyarilar;     // counterparties' numbers: reported, the file is still written
};

// The file name: accountant code, "Muhasebe", list name, tax office, identity
// or tax number, version, first and last day, in ASCII capitals.
QString babsXmlDosyaAdi(const QString &version, qint32 firstDay, qint32 lastDay);
// Builds the file of the list for the month from the current firm values; the
// rows are the month's rows above the threshold.
BaBsXml babsXmlHazirla(qint32 liste, qint32 month, qint32 firstDay, qint32 lastDay, bool gonderen,
                       const qx::DbConnectionPtr &year);
// Writes the file through a temporary name; the full path, or "" with `error`.
QString babsXmlYaz(const BaBsXml &xml, QString *error);

// Check code and status text of a final trial balance row.
struct KesinMizanDurum {
    qint32 kod = 0;   // 0 in order, 1 reverse balance, 2 must be closed, 3 cannot be reported
    QString metin;
};
KesinMizanDurum kesinMizanDurum(const QVariant &borc, const QVariant &alacak, const QVariant &ba);

// Rebuilds Byn_KesinMizan for the working year from the vouchers (opening,
// collection, payment and journal vouchers; main accounts 100-799), each
// row's expected side from MUH_Byn_KesinMizan of `common`. One transaction.
bool BynRead(qint32 year, const qx::DbConnectionPtr &yearCn, const qx::DbConnectionPtr &common, QString *error);

}  // namespace MdlMuhasebe
