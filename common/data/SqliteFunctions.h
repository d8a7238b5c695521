#pragma once
// The functions and the collation the layer dialect needs on SQLite, registered
// on every connection right after it opens (and on raw handles of tools and
// benchmarks, so that files using TR_CI stay readable there).

struct sqlite3;

namespace qx {

// Registers like() (Jet pattern, Turkish case rule), jet_round, jet_clng,
// jet_cint, jet_cat, jet_year/month/day, jet_dateserial, jet_upper/lower and
// the TR_CI collation. Returns the SQLite result code (0 on success).
int registerSqliteFunctions(sqlite3 *db);

}  // namespace qx
