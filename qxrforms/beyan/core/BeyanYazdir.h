#pragma once
// What the printed declarations take, without windows: the report folder
// and the pane's template choice, the period and taxpayer variables, the
// provisional page's amounts by line, the withholding front page's amounts,
// and the small database the second VAT declaration's pages are printed
// from (the period's lines with their template, or its sellers with the
// payment kinds).

#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <utility>

namespace BeyanYazdir {

using Degiskenler = QList<std::pair<QString, QVariant>>;

// "<data root>_data/_rapor/_beyanname/".
QString sablonKlasoru();
// The templates of a pane: its tag followed by "*.qxr".
QString sablonDeseni(const QString &etiket);
// The selection list's title by kind (0 "Kdv", 4 "Kdv2", 1 "Stopaj", 2 by variant); other kinds "".
QString secimBasligi(int tip, int vergiTur);

// The template among the folder's files like the pattern: none tells
// "Dosya Bulunamadı!.." and gives ""; one is taken; several go to `secici`
// (folder, pattern, title → the chosen name without extension, "" when
// cancelled).
using Secici = std::function<QString(const QString &klasor, const QString &desen, const QString &baslik)>;
QString sablonSec(const QString &klasor, const QString &desen, const QString &baslik, const Secici &secici);

// The period variables: "Byn_Yil"; with setting 0 "Byn_Tip_Ay" 0 and the
// month's "Byn_Ay_MM" true; with 1 or 4 "Byn_Tip_Ay" 1 and the quarter's
// three months true; the other months false.
Degiskenler donemDegiskenleri(int yil, int donemAyari, int donemNo);
// The taxpayer's variables from the firm values (`deger` reads one by name).
Degiskenler firmaDegiskenleri(const std::function<QVariant(const QString &)> &deger, int vergiTur);

// The provisional page's amounts of quarter `donem` ("GEC_<Ref>_Tutar",
// "_Tutar1"/"_Tutar2" by the line's sign rule); false with the reason.
[[nodiscard]] bool geciciDegiskenleri(const ServiceDb::Connection &yil, int donem, int vergiTur, Degiskenler *out, QString *hata);

// The withholding front page's variables of period `donem`.
[[nodiscard]] bool stopajOnDegiskenleri(const ServiceDb::Connection &yil, int donem, bool sonrakiAylarYok, Degiskenler *out, QString *hata);
// The detail report's query over the withholding documents of one code and span.
QString stopajDetaySql(int kod, qint32 ilk, qint32 son);

// The printed pages' database of the second VAT declaration: page 1 the
// period's lines (Byn_Kdv2_On) with the template's (BYN_Kdv2_Sablon),
// page 2 the period's sellers (Byn_Kdv2_Arka) with the payment kinds
// (BYN_Kdv2_OdemeTur). On failure nothing is left behind; `yol` keeps the
// path the database had.
struct BaskiDb {
    bool ok = false;
    QString yol;
    ServiceDb::Connection cn;
    QString hata;
    double ilaveKdv = 0;  // line 37's tax (page 1)
};
BaskiDb kdv2BaskiDb(const ServiceDb::Connection &yil, const ServiceDb::Connection &ortak, int donem, int sayfa);
// Closes and deletes it (also when it is half made); `yol` stays.
void kdv2BaskiDbSil(BaskiDb &db);

}  // namespace BeyanYazdir
