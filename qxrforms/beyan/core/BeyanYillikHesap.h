#pragma once
// The annual declaration's reading and calculation over the definition table
// Byn_Yil_Tanim_20 and the amounts Byn_Yillik_20, without windows: special
// expressions with the stamp-duty and statement markers, the read rows from
// the ledger's account sums (which come in from the caller), the value store
// and the formula rows with the income-tax scale and the corporate rate.

#include "common/services/ServiceDb.h"
#include "qxrforms/beyan/core/BeyanDongu.h"
#include "qxrforms/beyan/core/BeyanGeciciHesap.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <functional>

namespace BeyanYillik {

// One statement value: kind 0 the income statement, 1 the balance sheet, by
// the template's account code.
using TabloDeger = std::function<BeyanGecici::Tutar(int tur, const QString &kod)>;

// "Gelir" (0) or "Kurum" (1).
QString yilVaryantMetni(int varyant);

// Every `marker` of the expression replaced by the stamp duty of `bolum` in
// force for the year's declaration; read only when the marker occurs. None
// defined: the expression unchanged and the message in `hata`.
QString prYilSpecialDV_str(const QString &ifade, const QString &marker, const QString &bolum, QString *hata);
// Every statement marker of the kind ("[·GT!<code>·]" 0, "[·BL!<code>·]" 1)
// replaced by its value with "." as the decimal point; a failed read is a failure.
QString prYilTabloMarker_str(const QString &ifade, int tur, const TabloDeger &deger, QString *hata = nullptr);
// Every remaining "[·…·]" becomes "0".
QString prYilSpecialClear_str(const QString &ifade);

struct OzelSonuc
{
    double value = 0;
    bool ok = false;
    bool tanimHatali = false;  // "Yıllık beyanname tanım dosyası hatalı!.."
    QString error;
};
// The value of a special expression of the variant, rounded to 2 decimals.
OzelSonuc prYilSpecial_dbl(const QString &ifade, int varyant, const TabloDeger &deger);

// One value of the working year's statements in the statement-templates
// database (connection kind 6) for `donem`: 0 without a code, a template row,
// a table or a value.
BeyanGecici::Tutar prYilTabloDeger_dbl(int tur, const QString &kod, int yil, int donem);

// The read rows of the variant into Byn_Yillik_20: special expressions (with
// "·" or "(") by prYilSpecial_dbl, every other by the account sum over
// opening vouchers and types 2 to 4 within the days; the sign rule then
// makes the amount its absolute value times the rule. A faulty expression
// shows the definition message once and reads 0; reading goes on.
BeyanDongu::Sonuc prYilRead(const ServiceDb::Connection &cn, int varyant, qint32 ilk, qint32 son,
                            const BeyanGecici::HesapTutar &hesap, const TabloDeger &deger);

// The variant's amounts into the value store (an empty amount is 0).
[[nodiscard]] bool Yillik_DiziDoldur(const ServiceDb::Connection &cn, int varyant, QHash<long, double> *deger, QString *hata = nullptr);

// The formula rows of the variant in one transaction, in their order, each
// seeing the rows before it; the computed rows start from 0. A missing
// income-tax scale is told once and taxes 0. With `yeniMukellef` (under three
// years in business) the domestic minimum corporate tax rows are 0 before any
// formula reads them.
BeyanDongu::Sonuc prYearCalc(const ServiceDb::Connection &cn, int varyant, int yil, double kurumOrani,
                             QHash<long, double> *deger, bool yeniMukellef = false);

// "[YearN]" in a row's caption (the caption's second character starts
// "Year") shows the working year less N; any other caption as it is.
QString yilBaslik(const QString &aciklama, int yil);

}  // namespace BeyanYillik
