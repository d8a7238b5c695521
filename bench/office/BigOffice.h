#pragma once
// The big office the benchmarks share: a data root of data files with
// `taxpayers` general-ledger taxpayers, each with the year files of `years`
// years from `firstYear`, every year file the master schema's own. One
// taxpayer is built through the fixtures' data-root builder; the others are
// file copies of its folder under their own codes, so that 1,500 year files
// take seconds. Data files (SQLite) only: the server keeps no folders.

#include "common/data/DbConnection.h"

#include <QtCore/QString>

namespace bigoffice {

struct Size
{
    int taxpayers = 500;
    int years = 3;
    int firstYear = 2022;
};

// The default size, with QUXOR_BENCH_OFFICE_TAXPAYERS taxpayers when set.
Size sizeFromEnvironment();

// The code of taxpayer `i` (0-based): "T0000", "T0001", ...
QString code(int i);

// Builds what is missing under `root` (a folder ending in "/"); false with
// the reason.
bool make(const QString &root, const Size &size, QString *error);

// The year files of the office, in taxpayer and year order.
QStringList yearFiles(const QString &root, const Size &size);

// The ledger of a year file, through the data layer on its engine, in one
// transaction: a chart of 10 main, 50 sub and kLeafAccounts detail accounts
// (codes "1xx", "1xx.s", "1xx.s.ll") and `vouchers` vouchers of 4 lines
// spread over the year, every 50th an opening voucher (type 1), numbered in
// the journal from 1. False with the reason.
constexpr int kLeafAccounts = 500;
QString leafCode(int i);
bool fillLedger(const qx::DbConnectionPtr &cn, int vouchers, int year, QString *error);

}  // namespace bigoffice
