#pragma once
// The vouchers of the period-end run: built line by line in the voucher work
// database (kind 0, with a copy of the year's chart) and saved as one voucher
// into a year file through the posting class; the closing lines that reverse
// every balance of the year; the next year's opening lines from the year
// before's closing voucher (puAcilisSatirlari_obj, MdlMuhasebe_FisUret.h); the
// guard against an opening voucher inside the next year's official print
// date; the cancel of a period's vouchers. No widgets: messages go through
// the program's message seam.

#include "common/data/DbConnection.h"
#include "common/data/mdlDatabaseAdo.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

namespace MdlMuhasebe {

// The work database of the run with the chart of `year` (the open year
// file when null) copied into it, its work lines emptied; null with the
// reason in *error.
qx::DbConnectionPtr DSONU_TmpfileOpen(const qx::DbConnectionPtr &year = nullptr, QString *error = nullptr);
// Closes the work database and deletes its file.
void DSONU_TmpfileClose(qx::DbConnectionPtr &work);

// One work line: the absolute amount to 2 decimals (0 writes nothing) on the
// given side, on the other side when the amount is negative. An empty
// document number becomes "KPN-GRP:" and the group.
bool DSONU_TmpYDRecord(const qx::DbConnectionPtr &work, const QString &code, double amount, int ba, const QString &ozelKod1,
                       const QString &ozelKod2, const QString &ozelKod3, const QString &evrakNo, int grup = 0,
                       QString *error = nullptr);

// A voucher the run saved with an after-action (kind 1 correction, 2
// temporary cancel, 3 delete with a backup).
struct DsonuDigerSatir
{
    qint32 rowId = 0;
    QDate tarih;
    QString aciklama, ozelKod1;
    int digerTip = 0;
};

// Saves the work lines as one voucher of the type into the target year
// file. Types 1 and 5 rewrite the file's single voucher of that type in
// place (its lines replaced, its journal number reset to 0); other types
// start a new voucher. The voucher's RowID; 0 when nothing was kept (no
// line, both totals 0) or on a failure (*error says why; nothing is
// half-written).
qint32 DSONU_SaveMainFile(const qx::DbConnectionPtr &work, const qx::DbConnectionPtr &target, const QString &aciklama,
                          const QDate &tarih, int fisTipi, int kaynak, int digerTip = 0,
                          QList<DsonuDigerSatir> *diger = nullptr, QString *error = nullptr);

// The closing lines of the year into the work lines: every account's
// balance over the active vouchers other than closing ones, reversed.
bool DSONU_FisKpns(const qx::DbConnectionPtr &work, const qx::DbConnectionPtr &year, QString *error = nullptr);

// The opening lines of the working year into the work lines, from the year
// file of the year before ("'2023' yılı bulunamadı!..", "'2023' yılı kapanış
// fişi bulunamadı!.." when it has none); false when nothing was written.
bool MUH_FisAcls(const qx::DbConnectionPtr &work, QString *error = nullptr);

// Whether the opening voucher of a year file (the next year's) may be
// written on `date`: refused when the date lies on or before the file's
// official print date, or when the file holds more than one active opening
// voucher. "" when allowed, else the Turkish reason.
QString DSONU_AcilisKontrol(const qx::DbConnectionPtr &nextYear, const QDate &date);

// Deletes the active vouchers of a period's source (Ay + 3, 4..7) with their
// lines in one transaction; the number of vouchers deleted, -1 on a failure.
int DSonu_IslemSil(const qx::DbConnectionPtr &year, int ay, QString *error = nullptr);

}  // namespace MdlMuhasebe
