#pragma once
// The employer's departments (PRS_Departman of the employer-year database)
// and what the employee list does with them: the department write with its
// name test, the free name of a copy, the delete that moves the
// department's employees to department 1 in the same transaction, the copy
// into another employer, and the department account codes handed to every
// employee. Codes, names and values are bound; column names are taken only
// when they are columns of the table.

#include "prs/core/MdlPersonel_Puantaj.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace MdlPersonel {

// The general department every employee starts in; never deleted.
constexpr qint64 kGenelDepartman = 1;

// A department's row (every column by name); `found` false when there is none.
[[nodiscard]] bool prDepOku(const ServiceDb::Connection &cn, qint64 code, Record *row, bool *found, QString *error);

// The old name when no department of `cn` has it, else the first free of
// name-1, name-2, ...
[[nodiscard]] Text prNewName_str(const QString &oldName, const ServiceDb::Connection &cn);

// The department write of the card: "New" and "Copy" insert a row under the
// next free code, "Update" changes the row of `code` (its RowId kept). The
// entered name must be unused by the other departments.
enum class DepIslem { New, Update, Copy };
struct DepYazSonuc {
    enum Kind { Written, NameUsed, Failed } kind = Failed;
    qint64 code = 0;  // the written department's code
    QString error;
};
[[nodiscard]] DepYazSonuc prDepYaz(const ServiceDb::Connection &cn, DepIslem islem, qint64 code, const Record &values);
// The refusal of a used name.
QString puDepGirisHata_str();

// Deletes the department and moves its employees to department 1 in one
// transaction; department 1 itself is refused. `moved` the employees moved.
[[nodiscard]] bool prDepDelete(const ServiceDb::Connection &cn, qint64 code, int *moved, QString *error);
// How many employees the department has.
[[nodiscard]] Count puDepPersonelSayisi(const ServiceDb::Connection &cn, qint64 code);

// Copies the department of `source` into `target`: department 1 overwrites
// the target's department 1 (its RowId kept, the source's name and codes),
// any other becomes a new department of the target under a free code and a
// free name. A target without department 1 gets nothing. One transaction.
[[nodiscard]] bool prDepIsvCopy(const ServiceDb::Connection &source, qint64 code, const ServiceDb::Connection &target,
                                const QString &targetName, qint64 *newCode, QString *error);

// Whether the table has a column of that name (compared without case).
bool prFieldExists_bln(const ServiceDb::Connection &cn, const QString &table, const QString &field);
// The account-code fields to assign: the "HKod" columns of PRS_Departman
// that PRS_Isci04 has too, in the department table's order.
[[nodiscard]] bool prDepHesapAlanlari(const ServiceDb::Connection &cn, QStringList *fields, QString *error);
// Every employee of an existing department gets the department's account
// codes (a null as empty text), in one transaction. `employees` the rows set.
[[nodiscard]] bool puDepHesapKodAta(const ServiceDb::Connection &cn, int *employees, QString *error);

}  // namespace MdlPersonel
