#pragma once
// A client's linked ledger company (business 2, general 3, freelance 5
// ledger) made from its card in one step: the folder from the client's code,
// the company made as the taxpayer list makes one, its firm record from the
// card, the box's values and the chosen accountant, the module's list
// rebuilt; and the firm data of a linked company copied back into the card.

#include "oto/core/OtoMukellefKart.h"

#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

namespace MdlOto {

// The values of the "Entegrasyon Bilgileri" box.
struct EntegrasyonBilgileri {
    QString hesapPlani;   // the chart template's folder (kind 3)
    int vergiTuru = 0;    // 0 income tax, 1 corporate tax (kind 3)
    int stokYontemi = 0;  // 0 average cost, 1 FIFO
    double geciciOran = 0;
    QString smmKodu;      // the accountant's SM Kullanıcı Kodu, "" none
};

// The new company's folder name with the module's extension: the code in
// ASCII upper case, "_000", "_001"… after it while that name is taken.
// "" for a kind without a ledger or a code that gives no plain name.
QString YeniMukellef_HedefDizinAl(const QString &code, int kind);

// 1 when a tax row of the integration (1 VAT, 2 withholding) does not track
// all of January to March, else 0.
int ucAylikDonem(const QList<KartVergisi> &vergiler, int entegrasyon);

// The firm record the card gives the company of `kind` in `workingYear`:
// names, tax office (its name cut to 25 for MUH_Firma, 255 otherwise),
// numbers, address, the accountant's fields when `accountant` holds them,
// the periods, the rate, the dates and the kind's tax and costing fields.
QVariantMap firmaKaydi(const QVariantMap &card, const QList<KartVergisi> &vergiler, int kind, const EntegrasyonBilgileri &b,
                       int workingYear, const QVariantMap &accountant);

// Repairs the new company's year file at `path` to its kind's schema and
// writes the firm record there (one row, made when the file has none).
[[nodiscard]] bool ps_xxx_mukellefBilgiNew(const QString &path, int kind, const EntegrasyonBilgileri &b, const QVariantMap &card,
                                           const QList<KartVergisi> &vergiler, int workingYear, QString *error);

// Makes the company and writes its firm record; `folder` its folder name
// (with extension) on success. Nothing is made on a refusal; the reason in
// `error`.
[[nodiscard]] bool ps_xxx_mukellefKayitNew(const QVariantMap &card, const QList<KartVergisi> &vergiler, int kind,
                                           const EntegrasyonBilgileri &b, int workingYear, QString *folder, QString *error);

// The linked company's firm record as card values ("Vergi Dairesi" for
// "Vergi Daire Kodu", "Soyadı (Ünvanı)" for "Soyadı", "Mesleki Kuruluş
// Sicil No" for "Ticaret Sicil No", the others by their names; Null as "").
// A missing year file: "Entegrasyon Yapılan <year><suffix> Dosyası Bulunamıyor.".
[[nodiscard]] bool MNU_EntFirmaBilgiKopyala(int kind, const QString &folder, int workingYear, QVariantMap *card, QString *error);

}  // namespace MdlOto
