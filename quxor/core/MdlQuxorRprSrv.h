#pragma once
// Ledger reports of one taxpayer and period as packed text tables for a
// report service that shows them as HTML: fields by "©", rows by "®", the
// title record ended by "ø". Also finds the year database a requesting
// client may ask about.

#include <QtCore/QString>

namespace MdlQuxorRprSrv {

// Module numbers of the client lookup.
enum RprModule { RprIsletme = 1, RprMuhasebe = 2, RprPersonel = 3 };

// True when the client may get reports: out is then the year database's
// path. Otherwise out is the firm's message, or the standard advice when no
// database of that year holds the client.
bool gsQuxSeriNo_To_QuxorPath(const QString &clientId, int year, int module, QString &out);

// The packed trial balance of the year database (its path) between the two
// dates ("dd.mm.yyyy"); "" for an empty path or a database error.
QString gsMUH_MizanHallet(const QString &yearDb, int year, const QString &fromDate, const QString &toDate);

// "&nbsp;" count times.
QString Html_Space(int count);

// An amount in the "Standard" form of the Turkish locale: "1.234,56".
QString standardNumber(double value);

}  // namespace MdlQuxorRprSrv
