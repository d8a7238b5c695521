#pragma once
// The employee list of an employer and year without its window: its
// statement (every field of the employee view with the wage unit of the
// month's first-timesheet default, the exit mark `Fetch`, and with "only
// those employed in the month" the two date conditions), the removal of
// chosen employees each with every dependent row, and the counts the
// employment agency's monthly workforce task needs first. Days are day
// numbers and every value is bound.

#include "prs/core/MdlPersonel_Puantaj.h"

#include <QtCore/QStringList>

namespace MdlPersonel {

// Fetch: 0 no exit date, 1 an exit inside the active month, 2 any other exit.
enum SicilFetch { FetchYok = 0, FetchBuDonem = 1, FetchFarkliDonem = 2 };
int prSicilFetch_int(const QVariant &exitDate, double firstDay, double lastDay);

struct SicilSorgu {
    int month = 0;          // the active month (PRS_PuanDef.Ay)
    double firstDay = 0;    // the active period's first and last day
    double lastDay = 0;
    bool onlyJob = false;   // only the employees employed in the period
};
// The statement and its values.
void prSicilListeSorgu(const SicilSorgu &ask, QString *sql, QVariantList *params);

// Deletes every chosen employee with its seven kinds of rows, each employee
// in a transaction of its own; stops at the first that fails (its rows all
// kept) with the reason. `deleted` the employees removed before.
[[nodiscard]] bool puPersonelSilListe(const ServiceDb::Connection &cn, const QStringList &codes, int *deleted,
                                      QString *error);

// The monthly workforce check: the month's timesheet rows, and those of
// insured employees (branch above 0) without an occupation code.
struct IsgucuSayim {
    bool ok = false;
    qint64 puantaj = 0;
    qint64 meslekKoduYok = 0;
    QString error;
};
[[nodiscard]] IsgucuSayim prIsgucuSayim(const ServiceDb::Connection &cn, int month);
QString puIsgucuPuantajYok_str();
QString puIsgucuMeslekKodu_str();

}  // namespace MdlPersonel
