#pragma once
// The general parameters' maintenance on the payroll common database
// (connection kind 9): parameter sets and their date ranges added and
// deleted, each in one transaction; the gross-wage update of the employers'
// monthly defaults after a range moved the minimum wage, floor or ceiling;
// the parameter file download, checked before it replaces anything.

#include "common/services/ServiceDb.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace MdlPersonel {

// The range after [first, last] (day numbers): it starts the day after and
// lasts as many calendar months.
void prTarihAralikKaydir(double &first, double &last);

// The add-set command: `ask` shows the code prompt with its default and
// gives the typed code (the default when cancelled). An existing code is
// said and asked again; an empty one ends without a set. On success *code
// is the new set's, its first range added.
enum class ParametreEkle { Bos, Eklendi, Hata };
using KodSor = std::function<QString(const QString &defaultCode)>;
[[nodiscard]] ParametreEkle prParametreEkle(const KodSor &ask, QString *code, QString *error);

// A new range of the set after its latest one (the first range of a set:
// 1 January - 30 June of `clockYear`), its three timesheet rows, rates and
// brackets in one transaction. *rowId is the new range's.
[[nodiscard]] bool prDetayEkle(const QString &code, int clockYear, qint64 *rowId, QString *error);
// The rates and brackets of range `previous` copied to `rowId` (previous
// not above 0: zero rates of every branch and premium type, no brackets),
// on the caller's transaction.
[[nodiscard]] bool prSgkOranEkle(const ServiceDb::Connection &prs, qint64 previous, qint64 rowId, QString *error);
[[nodiscard]] bool prVergiDilimEkle(const ServiceDb::Connection &prs, qint64 previous, qint64 rowId, QString *error);

// The range delete after its question; true when deleted. A failure
// leaves every row in place and *error says why.
[[nodiscard]] bool prDetaySil_bln(qint64 rowId, QString *error);
// The set delete: refused while an employer's year database names it, then
// its question; true when the set, its ranges, rates and brackets went.
[[nodiscard]] bool prParametreSil_bln(const QString &code, QString *error);
// The employers' year databases ("*####prs.wdb" under the payroll data
// folder, sub-folders included) whose employer names the set.
[[nodiscard]] bool prParametreKullanan(const QString &code, QStringList *files, QString *error);

// The gross-wage update of the monthly defaults of every employer of the
// set in `year`.
struct KartGuncelle {
    QString code;            // the parameter set
    int puanNo = 1;
    double first = 0, last = 0;  // the range (day numbers)
    int year = 0;
    bool asgari = false, taban = false, tavan = false;
    double asgari0 = 0, asgari1 = 0, taban0 = 0, taban1 = 0, tavan0 = 0, tavan1 = 0;
    double dailyHours = 7.5;
};
// The confirmation page's markup.
QString prIsciKartGuncelleMetin_str(const KartGuncelle &in);
// The two questions, then each employer in one transaction; `progress`
// gets (done, count). The closing notes (missing year files, failures) are
// in *notes, one a line ("<employer>\t<text>"). False when the questions
// stopped it (nothing changed).
[[nodiscard]] bool prIsciKartGuncelle2(const KartGuncelle &in, const std::function<void(int, int)> &progress,
                                       QStringList *notes, int *updatedRows = nullptr);
// The new unit wage of one default: the ceiling, then the floor, then the
// minimum wage rule, both sides to the cent; unchanged otherwise.
double prYeniBirimUcret_dbl(double wage, int wageType, const KartGuncelle &in);

// The download address: the "url" element of the "prsParam"/"download"
// parameter; empty when none is set.
QString prDownloadUrl_str();
// The checksum the parameter gives ("sha256" element), empty when none.
QString prDownloadSha256_str();
// Replaces the parameter database at `path` with the file at `url`: 1 done,
// 0 the download or its check failed (nothing replaced), -1 stopped (in use).
// The old database is kept as "prsortak_<yyyymmdd>[_n].wdb" beside it.
[[nodiscard]] int prDownloadParamFile_int(const QString &url, const QString &path, QString *error,
                                          int timeoutMs = 50000, const QString &sha256 = QString());
// The command: the two questions (both Yes), the download into the data
// root's parameter database and its closing message. The result as above;
// -2 when a question stopped it.
[[nodiscard]] int prDownloadParam(int timeoutMs = 50000);
// The tables a parameter file must hold.
QStringList prParametreTablolari();

}  // namespace MdlPersonel
