/*
 * Clamps a credit date into the year of a reference date and works out one rounded carry
 * coefficient. The remaining functions ignore their arguments and answer with constants, so no
 * recordset or connection is touched here.
 */
#include "common/services/MdlQuxorGenel_CreditDates.h"

#include <QtCore/QString>

#include <cmath>

namespace MdlQuxorGenel {

namespace {

// Half away from zero at `decimals` places on the decimal digits of the
// value (nine places of it), not on its binary form: 1.000005 gives 1.00001.
double cdRoundDecimal(double x, int decimals)
{
    const QString text = QString::number(std::fabs(x), 'f', 9);
    const int dot = int(text.indexOf(QLatin1Char('.')));
    // 1.000005 at five places has the text "1.000005000": the kept digits are 100000, the next
    // digit 5 raises them to 100001, and the division gives 1.00001. With more than 8 decimals the
    // deciding digit would lie past the end of the text.
    const QString kept = text.left(dot) + text.mid(dot + 1, decimals);
    const bool up = text.at(dot + 1 + decimals) >= QLatin1Char('5');
    const double scaled = kept.toDouble() + (up ? 1.0 : 0.0);
    const double r = scaled / std::pow(10.0, decimals);
    return x < 0 ? -r : r;
}

}  // namespace

QDate gf_dat_dmrbsKrediTarih(const QDate &date, const QDate &reference)
{
    // A missing date on either side leaves nothing to clamp, so the date comes back as given.
    if (!date.isValid() || !reference.isValid())
        return date;
    if (date < reference)
        return reference;
    const QDate yearEnd(reference.year(), 12, 31);
    return date > yearEnd ? yearEnd : date;
}

double gTasimaKatsayiBul(const QDate &, double startIndex, double endIndex, const QDate &, const QDate &)
{
    if (startIndex == 0.0)
        return 0.0;
    return cdRoundDecimal(endIndex / startIndex, 5);
}

double gTefeOranBul(QDate &) { return 0.0; }

bool gTefeIslemHallet(double &, double &, const QDate &) { return true; }

double gDuzeltmeTutari(double, const QDate &, const QDate &, const QDate &, double) { return 0.0; }

// Both row numbers keep the values the caller passed in.
void gAmortDuzelt_RowIDAta(qint32 &, qint32 &, const qx::RecordSetPtr &, const QDate &, const QString &) {}

QVariant gHareketToplam(const QString &, qint16, const qx::DbConnectionPtr &, const QDate &, const QDate &)
{
    return QVariant();
}

double gf_dat_dmrbsHareketSonTarih(const QString &, const QVariant &) { return 0.0; }

}  // namespace MdlQuxorGenel
