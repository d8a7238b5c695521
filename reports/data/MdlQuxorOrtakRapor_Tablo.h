#pragma once
// The values of a taxpayer's statements joined with their line templates:
// the year's values tables of the statements database ("tablolar.wdb",
// connection kind 6) with MUH_GlrTablo_Sablon / MUH_Bilanco_Sablon of the
// common database. The record sets are updatable through the values table
// (rows keyed by XMLKod); the template's columns are read-only.

#include "common/data/DbConnection.h"
#include "common/data/RecordSet.h"

#include <QtCore/QString>

namespace MdlQuxorOrtakRapor {

// The income-statement rows of `yil`: "Dönem 1".."Dönem 4" of the values
// (alias GTV) with MUHKod, XMLKod, Açıklama, Formül, İşlem, RowStyle and
// AfterColUpdate_Tutar of the template (alias GTS), ordered by MUHKod.
// `kosul` filters over those aliases ("GTS.MUHKod = '690'"); callers build
// it from texts of their own. A template line without a values row is left
// out. Null when the year's table is missing (a Turkish message naming the
// year in *status) or on a database error. `cn` defaults to kind 6.
qx::RecordSetPtr MUH_Tablo_GelirRS(int yil, const QString &kosul, qx::DbStatus *status = nullptr,
                                  const qx::DbConnectionPtr &cn = nullptr);

// Both balance-sheet record sets: `onceki` the previous year's values (alias
// BLV1), `cari` those of `yil` (BLV2), each with fld_00_enflasyonæ and the
// template's columns with AP (alias BLS), ordered by MUHKod. An `oncekiYil`
// of 0 takes the year before `yil` and gives `onceki` without rows (but with
// every column). False, with both null and the reason in *status, when a
// values table is missing or a query fails.
[[nodiscard]] bool MUH_Tablo_BilancoRS(qx::RecordSetPtr &onceki, qx::RecordSetPtr &cari, int oncekiYil, int yil,
                         const QString &kosul, qx::DbStatus *status = nullptr,
                         const qx::DbConnectionPtr &cn = nullptr);

// The values tables of a year: "2024_GelirTablosu", "2024_Bilanco".
QString gelirTablosuAdi(int yil);
QString bilancoAdi(int yil);

}  // namespace MdlQuxorOrtakRapor
