#pragma once
// The office's money files: the codes of its current-account and cash
// movements, the cash year and date window from the last closing day, the
// log copy of a movement before it changes or goes (LOGSave, bound into the
// shared postings), the balance of a client restriction (CariMhsbBKY), and
// the collection-receipt counter of a calendar year.

#include "common/services/MdlQuxorGenel_OfficePostings.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariantList>

namespace MdlOto {

// Cari_Hareket.Tipi: the balance list's columns.
enum CariTipi { CariDiger = 1, CariVergi = 2, CariMuhasebeUcreti = 3, CariEmanet = 4 };
// BA of both tables: 0 debit (the client owes; money into the cash), 1 credit.
enum BorcAlacak { Borc = 0, Alacak = 1 };
// Kasa_Hareket.Tipi, and Cari_Hareket.Karşılık (2 and 3).
enum KasaTipi { KasaKendi = 1, KasaCariKarsilik = 2, KasaTahakkuk = 3 };
// Otomatik of both tables: who wrote the row.
enum Otomatik { OtoElle = 0, OtoAcilis = 1, OtoUcretTahakkuku = 2, OtoVergiIslem = 3 };
// Balance groups of CariMhsbBKY: bit 1 types 2, 4, 1; bit 2 type 3.
enum BakiyeGrubu { GrupGenel = 1, GrupUcret = 2, GrupTumu = 3 };

// The cash year's date window: from the later of 1 January and the day after
// the closing day, to 31 December.
struct KasaDonemi {
    int yil = 0;
    QDate ilk, son;
};
KasaDonemi kasaDonemi(qint32 lastClosingDay);
// "<year>carioto.wdb" and "<year>logoto.wdb".
QString cariDosyaAdi(int cashYear);
QString logDosyaAdi(int cashYear);
// Money work is allowed while the working year is not later than the cash year.
bool cariKontrol(int workingYear, int cashYear);

// Copies the present state of movement `rowId` (kind 0 current account, 1
// cash) into its log table, with Mükellef = code + " - " + the client's name
// and, for cash, Vergi = tax code + " - " + the tax type's name (each cut to
// 255), Silindi and Log Tarihi = today. Nothing when the row does not exist.
// Names are read in the unit when it holds the tax file, else through the
// broker's tax file. False with `error` when the copy was not written.
[[nodiscard]] bool LOGSave(const MdlQuxorGenel::OtoMoneyFiles &files, qint32 rowId, int kind, bool deleted, QString *error);
// The day a log row carries (today unless a test sets another; invalid: today).
void setLogTarihi(const QDate &day);
// Binds LOGSave into the shared postings (the office library's module start).
void bindLogSave();

// The client restriction: `list` comma-separated client codes (mode 0) or
// group codes whose clients it means (mode 1, read from the tax file `tax`),
// as "WHERE ( <alias>.[Mükellef Kodu] IN ( ?, … ) ) " with the codes bound;
// no codes match no client ("'(-)'"). False with `error` on a failed read.
struct WhereKosul {
    QString sql;
    QVariantList params;
};
[[nodiscard]] bool MukWhereClause(const QString &list, int mode, const QString &alias, WhereKosul *out,
                                  const ServiceDb::Connection &tax = {}, QString *error = nullptr);

// The debit and credit sums (each rounded to 2) of the restriction's
// movements of the balance groups and their difference (debit minus credit,
// rounded to 2), in one grouped read. `cari` empty: the cash year's file
// (kind 7); `tax` empty: the tax file (kind 1). False with `error`.
struct CariBakiye {
    double borc = 0, alacak = 0, bakiye = 0;
};
[[nodiscard]] bool CariMhsbBKY(int mode, const QString &list, int groups, CariBakiye *out, QString *error = nullptr,
                               const ServiceDb::Connection &cari = {}, const ServiceDb::Connection &tax = {});

// The next collection-receipt number of `today`'s calendar year from the
// office folder's "<yyyy>MKB.OTO" ("2024-000001" for the first); handed out
// only once the counter file holds it. False with the Turkish reason.
[[nodiscard]] bool tahsilatMakbuzNo(const QString &officeDir, const QDate &today, QString *number, QString *error = nullptr);

}  // namespace MdlOto
