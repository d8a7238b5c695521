#pragma once
// The book groups without their window: the name rule of the registration,
// the delete that hands the group's rows to group 1, the period-end columns
// of a date's quarter, and the group report's work database.

#include "common/data/DbConnection.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace IslGrup {

// Whether `name` may be stored for the group `rowId` (0 a new one): not
// empty once trimmed, and no other group of that name (compared as a value).
// False with the reason in *status when the read failed.
[[nodiscard]] bool adUygun(const ServiceDb::Connection &cn, const QString &name, qint32 rowId, bool *ok, qx::DbStatus *status);
// Gives the rows of both books in group `rowId` to group 1 and deletes the
// group, in one unit of work; a group that may not be deleted (`Silinebilir`
// False, group 1) is refused with false and no reason.
[[nodiscard]] bool grupSil(const ServiceDb::Connection &cn, qint32 rowId, qx::DbStatus *status);
// The period-end columns of the quarter of `sonTarih`: "Dönem Sonu n Sütun1", "… Sütun2".
QStringList donemSonuSutunlari(const QDate &sonTarih);

// The report's work database: `ISL_GrupDetay` (per group its opening
// figures, then per counted row up to `sonTarih` the expense columns as
// Sutun1/Sutun2 and the income columns as Sutun3/Sutun4), the groups, and the
// view `ISL_GrupSum` (per group SUMSutun1..4 and Sutun5, the difference of
// the expenses with the opening figures and the incomes; Toplam "Gruplar").
// "" with the reason when it could not be made (nothing is left then).
QString raporHazirla(const ServiceDb::Connection &cn, const QDate &sonTarih, qx::DbStatus *status);

// One group's rows for its detail print, up to `sonTarih` of `year`: an
// opening line on 1 January ("Dönembaşı", the group's opening figures) and
// the group's counted expense rows as "Gider Kayıtları" (a line repeated
// there shows once), then its counted income rows as "Gelir Kayıtları";
// columns Tarih, Evrak No, Açıklama, Sutun1, Sutun2 and Defter (the book;
// not "Grup", which the layer would read as the books' group number).
QString detaySql(qint32 group, int year, const QDate &sonTarih);

}  // namespace IslGrup
