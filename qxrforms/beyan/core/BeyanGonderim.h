#pragma once
// Delivering a declaration: the declaration file's name, folder and bytes,
// the pilot rule between the file and the portal post, the portal's codes
// and API key, and the amounts and ids posted into office automation.

#include "common/formats/XmlNode.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QString>

namespace BeyanGonderim {

// The eight parts of a declaration file name, before they are cleaned.
struct DosyaAdi {
    QString smKodu;       // "SM Kullanıcı Kodu"
    QString modulAdi;     // "Muhasebe", "İşletme", "SMDefter"
    QString mukKodu;      // the active taxpayer's code
    QString vdKodu;       // "Vergi Daire Kodu"
    QString tcKimlikNo;   // "TC Kimlik No"
    QString vergiNo;      // "Vergi Sicil No"
    QString surum;        // the schema version or declaration code
    QDate ilk, son;
};

// The parts of the running module's firm, taxpayer and period.
DosyaAdi dosyaAdiFirmadan(const QString &modulAdi, const QString &surum, const QDate &ilk, const QDate &son);
// "<sm>-<modül>-<mükellef>-<vd 000000>-<kimlik 0000000000>-<sürüm>-<ilk>-<son>.<uzantı>".
QString dosyaAdi(const DosyaAdi &d, const QString &uzanti = QStringLiteral("xml"));
// <data root>_data/_e-beyanname/xml/
QString klasor();
// Writes `text` in ISO-8859-9 without byte-order mark into `path` through a
// temporary file renamed at the end, making the folder; a failure leaves no
// file (an earlier one of that name stays) and names the fault in Turkish.
[[nodiscard]] bool dosyaYaz(const QString &path, const QString &text, QString *error);

// The portal's code of a kind ("kdv1", "muhsgk", "kdv2", "kdv4"); "" for the others.
QString portalKodu(int tip);
// "XML" or "menu_jsonPost" for the kind, the tax office and the period
// ("yyyy.mm" of the year and period number) by the pilot-province document.
QString pf_str_gonderimMenu(int tip, const qx::formats::XmlNode &pilot, const QString &vdKodu, int yil, int donemNo);
// The accountant's portal API key (deciphered) from SMM_Bilgileri of the
// common definitions database; "" when none.
QString pf_str_eBeyanApiKey(const QString &smKodu);

// The amount a declaration posts into office automation (kind, the filer's
// tax kind of the annual declaration, period row); a missing value is 0.
double BeyanTutar(const ServiceDb::Connection &cn, int tip, int vergiTur, int donem, bool ikinci);
// The office-automation integration id of a kind.
int otoEntegrasyonId(int tip, int vergiTur);

}  // namespace BeyanGonderim
