#pragma once

#include <optional>
// Options kept in tables instead of code: the parameter table PRM_Values of
// each taxpayer-year database and of the common definitions database, and the
// stored SQL and message texts of the common database with their named lookups.

#include "common/services/ServiceDb.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <utility>

namespace MdlQuxorGenel {

enum PrmOperation { PrmDelete = 0, PrmRead = 1, PrmWrite = 2 };
enum PrmLocation { PrmGivenDatabase = 0, PrmTaxpayerYear = 1, PrmCommonDefinitions = 2 };

// op 0 delete, 1 read, 2 write. location 0 the `database` argument (an open
// connection or a database path), 1 the current taxpayer-year database,
// 2 the common definitions database. Read returns the stored value (null as
// "") or `value` as default; write stores `value`; delete returns "". Any
// failure rolls the change back and returns an empty value (ok false).
QVariant PRMValue(qint32 op, const QString &section, const QString &key, qint32 location,
                  const QVariant &value = QVariant(), const ServiceDb::DbRef &database = ServiceDb::DbRef(),
                  bool *ok = nullptr);

// The section of a ledger year's PRM_Values that records the transfer files
// posted into that year, one key a file's fingerprint. It belongs to that
// year alone: a new year made from it starts without it.
inline QString prmPostedFilesSection() { return QStringLiteral("XMLTransfer"); }

// The stored text of `key` in `table` of the common database, "" (with the
// missing-text message) when not exactly one row holds it.
QString prSpecialQuery_str(const QString &key, const QString &table);
// The same without a message: "" when not exactly one row holds the text,
// nothing (with `error` set) when the common database cannot be read, so a
// caller for whom a missing text means "no check" does not pass a failed read.
[[nodiscard]] std::optional<QString> prSpecialQueryRead(const QString &key, const QString &table,
                                                        QString *error = nullptr);

// Stored SQL / message text with placeholders replaced pair by pair
// (placeholder, replacement). An odd count shows the parameter error and
// returns the stored text unchanged.
QString APP_query(const QString &key, const QStringList &pairs = QStringList());
QString APP_message(const QString &key, const QStringList &pairs = QStringList());

// Single-value lookups through stored queries. The arguments are bound as
// parameters of the stored statement, never spliced into it.
QString APP_parameter(const QString &section, const QString &key);
QString APP_gridUboundData(const QString &form, const QString &grid);
QString APP_libraryFormAndObject(const QString &form, const QString &object);
QString gsEntegratorSablon_str(const QString &entKod);
// The schema version of a declaration kind from ("beyanname", "byn_xmlVersion").
QString gsBynXmlVersion_str(const QString &kind);

// A statement text whose placeholders stand for values: a placeholder outside
// literals (with the quotes around it, when quoted) becomes a bound "?" with
// its value (a quoted one as text); inside a longer literal the value is
// written out with its quotes doubled.
struct BoundStatement {
    QString sql;
    QVariantList params;
};
BoundStatement bindPlaceholders(const QString &sql, const QList<std::pair<QString, QVariant>> &values);

// Runs a stored query whose placeholders stand for values: each placeholder
// (with the quotes around it, when quoted) becomes a bound parameter. Returns
// the first column when exactly one row comes back, else "".
QString storedQueryValue(const QString &queryKey, const QStringList &pairs);
// The same on another database (the stored text still comes from the common one).
QString storedQueryValueOn(const ServiceDb::DbRef &database, const QString &queryKey, const QStringList &pairs);

}  // namespace MdlQuxorGenel
