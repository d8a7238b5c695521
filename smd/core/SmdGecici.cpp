/*
 * Supplies the provisional-tax reading with the freelance result of a quarter, taken from the
 * account summary at the quarter's last day.
 */
#include "smd/core/SmdGecici.h"

#include "smd/core/SmdHesapOzet.h"

#include "common/data/broker/mdlQuxorDB.h"

#include <QtCore/QDate>

namespace SmdGecici {

BeyanGecici::Tutar smKazanc(int donem)
{
    const int q = qBound(1, donem, 4);
    // Quarter 2 gives 1 June, then 1 July, then 30 June, so month lengths need no table.
    const QDate son = QDate(mdlQuxorDB::puYil_int(), q * 3, 1).addMonths(1).addDays(-1);
    BeyanGecici::Tutar t;
    QString error;
    t.ok = SmdHesapOzet::SMDHesapOzet(2, son.toString(QStringLiteral("dd.MM.yyyy")), nullptr, &t.value, nullptr, &error);
    if (!t.ok) {
        t.value = 0;
        t.error = QStringLiteral("Serbest meslek kazancı okunamadı: ") + error;
    }
    return t;
}

BeyanGecici::GecBaglam gecBaglam(int donem)
{
    BeyanGecici::GecBaglam b;
    b.cn = mdlQuxorDB::puCn_ado(1);
    b.donem = donem;
    // Only the function is handed over; no book is read here.
    b.kaynak.smKazanc = &smKazanc;
    return b;
}

}  // namespace SmdGecici
