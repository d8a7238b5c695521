/*
 * Picks the firm table, settings name and return captions from the module kind or working year,
 * and brings activity-code lists into one form, with faaliyetKoduEkle building on
 * faaliyetKoduDuzenle.
 */
#include "isl/ortak/core/DftrBynFirma.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

namespace DftrBynFirma {

QString firmaTablosu(int moduleKind)
{
    return moduleKind == 2 ? QStringLiteral("ISL_firma") : moduleKind == 5 ? QStringLiteral("SMD_firma") : QString();
}

QString modulAdi(int moduleKind)
{
    return moduleKind == 2 ? QStringLiteral("İşletme") : moduleKind == 5 ? QStringLiteral("SMDefter") : QString();
}

QString faaliyetKoduDuzenle(const QString &text)
{
    // A mixed run of commas and blanks is one separator. The pattern is built on the first call
    // and kept for the later ones.
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    return text.split(separators, Qt::SkipEmptyParts).join(QLatin1Char(','));
}

QString faaliyetKoduEkle(const QString &cell, const QString &code)
{
    const QString c = code.trimmed();
    // Tidied before the blank check, so a blank pick still returns the cell in its normal form;
    // "471101, " with "471102" gives "471101,471102".
    const QString have = faaliyetKoduDuzenle(cell);
    if (c.isEmpty())
        return have;
    return have.isEmpty() ? c : have + QLatin1Char(',') + c;
}

void muhtasarBasligi(int year, QString *caption, QString *tooltip)
{
    if (year >= 2020) {
        *caption = QStringLiteral("Muhtasar ve Prim Hizmet Beyannamesi");
        *tooltip = QStringLiteral("Muhtasar ve Prim Hizmet (MuhSgk) beyannamesi değerler/döküm/XML işlemleri işlemleri ");
    } else {
        *caption = QStringLiteral("Gelir Stopaj Beyannamesi");
        *tooltip = QStringLiteral("Gelir stopaj (muhtasar) beyannamesi değerler/döküm/XML işlemleri işlemleri");
    }
}

}  // namespace DftrBynFirma
