#pragma once
// The provisional declaration's reading and calculation of one quarter over
// the definition table Byn_Gec_Tanim_20 and the amounts Byn_Gec_On_20,
// without windows: the ledger's account sums and the special values come in
// from the caller, the formulas go through our evaluator.

#include "common/services/ServiceDb.h"
#include "qxrforms/beyan/core/BeyanDongu.h"
#include "qxrforms/beyan/core/BeyanGecici.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <functional>

namespace BeyanGecici {

// The quarter's row of the period list: cumulative span from 1 January
// (`ilk`) to the quarter's end (`son`); `ceyrekIlk` the quarter's first day.
struct GecDonem
{
    int donem = 1;
    qint32 ilk = 0, son = 0, ceyrekIlk = 0;
};

// An account sum of the ledger, or why none could be read.
struct Tutar
{
    double value = 0;
    bool ok = false;
    QString error;
};
// Expression, side, special codes 1-3, period flags (1 opening, 2 types 2-4
// within the days), first and last day.
using HesapTutar = std::function<Tutar(const QString &ifade, int ba, const QString &oz1, const QString &oz2,
                                       const QString &oz3, int flags, qint32 ilk, qint32 son)>;

// "Gelir" (variant 0) or "Kurum" (1).
QString varyantMetni(int varyant);

// The read lines of tables 1-3 of the variant into the quarter's amounts,
// then the earnings distribution (lines 150-153).
BeyanDongu::Sonuc prGecRead(const ServiceDb::Connection &cn, const GecDonem &d, int varyant, const HesapTutar &hesap,
                            const OzelDeger &ozel);
BeyanDongu::Sonuc Gec_Muh_KazancDagilim(const ServiceDb::Connection &cn, const GecDonem &d, const HesapTutar &hesap);

// The computed lines of the variant for the quarter in one transaction;
// `deger` is the value store, left holding the quarter. With `yeniMukellef`
// (under three years in business) the domestic minimum corporate tax lines are 0
// before any formula reads them.
BeyanDongu::Sonuc GecCalc(const ServiceDb::Connection &cn, int donem, int varyant, bool yeniMukellef,
                          const OzelDeger &ozel, QHash<long, double> *deger);

}  // namespace BeyanGecici
