#pragma once
// The database engine of an installation, kept as machine-wide values of the
// program key: "DBTur" (0 data files, 1 PostgreSQL) and, for PostgreSQL, the
// office server "PgHost", "PgPort", "PgUser" and "PgDatabase". No password is
// kept there: libpq takes it from the user's password file (PGPASSFILE,
// ~/.pgpass) or the server trusts the machine. For data files,
// "SqliteCacheMB" and "SqliteMmapMB" size the page cache and the memory map
// of each open file (the data layer's defaults when not set).

#include <QtCore/QString>

namespace ServerSettings {

// The engine kind the values give: 1 only when "DBTur" is 1, else 0.
int engineKind();
// Points the data layer at the engine of `kind`, and for 1 at the server the
// values name. False with the reason when 1 is asked and no database is named.
[[nodiscard]] bool apply(int kind, QString *error = nullptr);

}  // namespace ServerSettings
