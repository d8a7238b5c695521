#pragma once
// The employer's employee counts of the working year from its timesheets,
// for the incentives that depend on the average number of employees, and the
// styled message content that shows them.

#include "common/services/ServiceDb.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace MdlPersonel {

struct EmployeeCounts {
    bool ok = false;
    QString error;
    int total = 0;  // distinct employees of the year
    struct Month {
        int month = 0;
        int employees = 0;
    };
    QList<Month> months;  // the months with timesheets, ascending
    int average() const;
};

// Total / months rounded to the nearest whole number, halves to the even
// neighbour; 0 without months.
int puOrtalama_int(int total, int months);

// The counts of PRS_Puantaj in the year database, in one grouped reading.
[[nodiscard]] EmployeeCounts puOrtalamaIsciSayilari(const ServiceDb::DbRef &yearDb = ServiceDb::DbRef());

// The message box's content (window markup), its title and its footer.
QString puOrtalamaIcerik_str(const EmployeeCounts &counts);
QString puOrtalamaBaslik_str(int year);
QString puOrtalamaAltBilgi_str();

}  // namespace MdlPersonel
