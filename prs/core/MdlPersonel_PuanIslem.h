#pragma once
// The timesheet commands of a month: the list of the employer's employees
// with their timesheet count, the manual timesheet of one employee as one
// unit of work (prepare with the card, the allowance of the years up to
// 2021, calculate, save), and the single and bulk cancels. Every command that
// changes timesheets asks the month lock first.

#include "prs/core/MdlPersonel_Puantaj.h"

namespace quxor {
class MessageHistory;
}

namespace MdlPersonel {

// The refusal of a locked month.
QString puPuanKilitMesaj_str();

// The month's list: the stored query prs_puantaj_select (every employee) or
// prs_puantaj_whereSelect (those employed between the window's days), its
// placeholders bound. Each row's icon is 2 with a timesheet (puanCount not
// 0), else 1; a row is disabled when the entry lies after the window or the
// exit before it.
struct PuanListe {
    bool ok = false;
    QStringList columns;
    QList<QVariantList> rows;
    QList<int> icons;
    QList<bool> disabled;
    QString error;
};
// The list's statement: the stored query with its placeholders bound.
[[nodiscard]] bool puPuantajListeSorgu(int month, int puanNo, bool allEmployees, double firstDay, double lastDay,
                                       QString *sql, QVariantList *params, QString *error);
// A list row drawn grey: the entry after the window or the exit before it
// (dates as day numbers or dates; empty is none).
bool prPuanSatirPasif_bln(const QVariant &entry, const QVariant &exit, double firstDay, double lastDay);
[[nodiscard]] PuanListe puPuantajListe(const ServiceDb::Connection &cn, int month, int puanNo, bool allEmployees,
                                       double firstDay, double lastDay);
// The state of a list row: 0 none or disabled, 1 no timesheet, 2 one.
int prSatirDurum_int(bool hasRow, bool disabled, int icon);

// The manual timesheet of one employee: the month lock, then in one unit of
// work the preparation with the card (mode 1 for state 2, else 0), the
// allowance run of the employee for years up to 2021, the calculation and
// the save. A locked month (its message shown), a refused or cancelled
// preparation or a failed step rolls everything back and gives false.
[[nodiscard]] bool puPuanIslem_bln(const QString &code, int rowState, int puanNo, const ServiceDb::Connection &cn,
                                   quxor::MessageHistory *history, QString *error);

// Whether a failure of puPuanIslem_bln is still to be told: not the lock
// refusal, a cancelled card or a refusal the preparation showed itself.
bool puPuanIslemSoylenecek_bln(const QString &error);

// Deletes the employee's rows of the month and number.
[[nodiscard]] bool prPuanRemove(const ServiceDb::Connection &cn, int month, const QString &code, int puanNo,
                                QString *error);
// The single cancel: the lock, the question (No the default), the deletion.
// True when rows were deleted.
[[nodiscard]] bool puPuanIptal_bln(const QString &code, int month, int puanNo, const ServiceDb::Connection &cn,
                                   QString *error);
// The bulk cancel's question for keys puanIptal0 .. puanIptal3.
QString puPuanIptalSoru_str(const QString &key, int month);
// The bulk cancel: the lock, the question, every row of the month (keys 1 to
// 3: of that number), the count shown. True when the deletion ran;
// `deleted` the rows deleted.
[[nodiscard]] bool puPuanIptalToplu_bln(const QString &key, int month, const ServiceDb::Connection &cn, int *deleted,
                                        QString *error);

}  // namespace MdlPersonel
