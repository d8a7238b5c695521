#pragma once
// The special values of the provisional declaration ("[·key·]" in the
// definitions), the previous quarters' computed tax, the firm's rate and age,
// the earnings-distribution check and the stamp duty put into every quarter.
// What only a ledger knows (its commercial or freelance result) comes in
// from the ledger; a value that cannot be read is a failure, never a 0.

#include "common/services/ServiceDb.h"
#include "qxrforms/beyan/core/BeyanDongu.h"
#include "qxrforms/beyan/core/BeyanGeciciHesap.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

namespace BeyanGecici {

// The ledger's own results up to the quarter's last day; empty: 0.
struct OzelKaynak
{
    std::function<Tutar(int donem)> ticariKazanc;
    std::function<Tutar(int donem)> smKazanc;
    std::function<Tutar()> gecDnmZarari;
};

struct GecBaglam
{
    ServiceDb::Connection cn;
    int donem = 1;
    int varyant = 0;
    OzelKaynak kaynak;
};

// A firm value as trimmed text ("" when missing), and the digits of a text.
QString firmaMetni(const QString &alan);
QString rakamlar(const QString &metin);

// The firm's "Geçici Vergi Oranı" rounded to 2 decimals; 0 when missing.
double Gec_VergiOranAl();
double Gec_VergiOranAl(const QVariant &firmaDegeri);

// Minus the largest amount of line 50 (income) or 137 (corporate) in the
// quarters before `donem`; 0 in the first quarter or when none.
Tutar Gec_ODHGV(const ServiceDb::Connection &cn, int donem, int varyant);

// The value of one key written with its markers; any other key is 0.
Tutar Gec_GetSpecialValue(const QString &key, const GecBaglam &b);

// Every key's value of the quarter read once, for a whole read or calculation.
BeyanDongu::Sonuc gecOzelDegerler(const GecBaglam &b, QHash<QString, double> *out);
OzelDeger ozelDeger(const QHash<QString, double> &degerler);

// "2" when the working year is less than three years after the year of the
// business start date, else "1" (also without a date).
QString prGecKurumEskiYeniMukellef_str(int yil, const QVariant &iseBaslama);
QString prGecKurumEskiYeniMukellef_str();

// The earnings-distribution lines 150 to 152 of the quarter with an activity code.
int Gec_KazancDagilimCheck(const ServiceDb::Connection &cn, int donem);

// The stamp duty into every quarter's lines read from "[·DamgaVergisi·]".
BeyanDongu::Sonuc Gec_BeyanDV_Oku(const ServiceDb::Connection &cn, double tutar);

}  // namespace BeyanGecici
