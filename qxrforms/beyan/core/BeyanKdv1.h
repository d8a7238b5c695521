#pragma once
// The first VAT declaration's rules that need no ledger: the carry-over
// queries, the calculation of a period's computed lines over Byn_Kdv, the
// value store it fills, and the packed page texts the 109 and special-base
// pages keep per period in PRM_Values "BEYAN".

#include "qxrforms/beyan/core/BeyanDongu.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace BeyanKdv1 {

// The declaration value store: a numeric key is kept as "[n]"; a missing
// key reads 0.
class Degerler
{
public:
    double prCellValueGet_dbl(const QString &key) const { return v_.value(key, 0.0); }
    double prCellValueGet_dbl(int key) const { return prCellValueGet_dbl(anahtar(key)); }
    void prCellValueSet(const QString &key, double value) { v_.insert(key, value); }
    void prCellValueSet(int key, double value) { prCellValueSet(anahtar(key), value); }
    void prCellValuesClear() { v_.clear(); }
    static QString anahtar(int key) { return QLatin1Char('[') + QString::number(key) + QLatin1Char(']'); }
    int count() const { return int(v_.size()); }

private:
    QHash<QString, double> v_;
};

struct [[nodiscard]] Tutar {
    bool ok = true;
    double deger = 0;
    QString hata;
};

// The VAT carried into period `donem`: `donembasi` for period 1, else line
// 41 of the period before (missing or null 0).
Tutar Kdv_DevirAL(const ServiceDb::Connection &cn, int donem, double donembasi);
// Line 43 summed over periods 1 .. `donem`, rounded to the kuruş.
Tutar Kdv_KumulatifAL(const ServiceDb::Connection &cn, int donem);

// The special-base page's totals of base and VAT.
struct OzelMatrahToplam {
    double matrah = 0, vergi = 0;
};

// A withholding fraction "a/b" as a number; false when it is no such
// division or b is 0.
[[nodiscard]] bool kesir(const QString &text, double *value);

// Calculates period `donem`'s computed lines in the order the results need
// (tables 1 and 2, the totals, deductions, tables 7 to 9, export-registered
// deferral, other information, results, the deferral's rest). The caller
// holds the transaction; a failure names the line in Turkish.
BeyanDongu::Sonuc KdvCalc(const ServiceDb::Connection &cn, int donem, double donembasi, const OzelMatrahToplam &ozel,
                          Degerler *degerler);

// ---- packed page texts

// "KDV109:" / "KDVOZELMATRAH:" + year + the period in two digits.
QString sayfa109Anahtari(int yil, int donem);
QString ozelMatrahAnahtari(int yil, int donem);

// The page's CSV text packed under `key` with the grid layout's `version`.
QString pf_str_veriPaketle(const QString &csv, const QString &key, int version);
// The CSV text of a packed page; "" when the text cannot be read, has no
// "data" element, or was packed with another version (-1 accepts any).
QString pf_str_veriCoz(const QString &packed, int version);

// The stored page of a key in PRM_Values "BEYAN" of `cn`, unpacked.
QString sayfaOku(const ServiceDb::Connection &cn, const QString &key, int version);
// Writes the page (replacing what was there); false with `error`.
[[nodiscard]] bool sayfaYaz(const ServiceDb::Connection &cn, const QString &key, const QString &csv, int version, QString *error = nullptr);

// The totals of the columns fld_dbl_matrahæ and fld_dbl_vergiæ of a page's CSV text.
OzelMatrahToplam ozelMatrahToplami(const QString &csv);

// The layout versions of the two pages' grids.
constexpr int kSayfa109Surum = 1;
constexpr int kOzelMatrahSurum = 1;

}  // namespace BeyanKdv1
