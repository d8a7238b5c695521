#pragma once
// The e-ledger status of the months sent to the Uyumsoft integrator: the
// year's status record ("E-DEFTER", "DURUM") as a table for the status
// window, the integrator's log as columns, and the status query that renews
// a month's log or drops a month the integrator no longer holds.

#include "common/formats/CsvTable.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QString>

#include <memory>

namespace MdlMuhasebe {

// The log as a tab-separated table: tabs taken out, ";" fields as columns,
// the heading line dropped.
QString prLogCsv_str(const QString &log);

// The status record as the window's table: columns id, date1, date2
// (dd.mm.yyyy) and csvData (the log through prLogCsv_str), one row a sent
// month; an empty or unreadable record gives no rows.
std::shared_ptr<qx::formats::CsvTable> prDurumCsv_obj(const QString &recordText);

// The record text of the year ("" when there is none).
QString eDefterDurumKaydi_str(const ServiceDb::Connection &yearCn = nullptr);

// The integrator's end point of the status query: "uyumbilgi",
// "uyumkurumsal", "" for any other integrator (nothing is asked then).
QString eDefterDurumEndPoint_str(const QString &integratorCode);

struct EDefterDurumSonuc {
    int status = 0;        // the reply's status: 1 new log, 2 the month is gone, else nothing changes
    QString message;       // to show, when not empty
    bool recordChanged = false;
};

// Asks the integrator for the month sent under `reference` with the firm's
// account; status 1 puts the reply's log items into the month's entry,
// status 2 removes the entry.
EDefterDurumSonuc puEDefterDurumSorgu(const QString &endPoint, const QString &userName, const QString &password,
                                      const QString &reference, const ServiceDb::Connection &yearCn = nullptr);

}  // namespace MdlMuhasebe
