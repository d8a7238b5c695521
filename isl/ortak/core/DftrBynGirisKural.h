#pragma once
// The e-ledger entry windows' rules that need no widget: the store of the
// last document numbers per document type, the number increment, the
// visibility of the special-code columns, change detection over a row's
// pending changes, the document total, gross to net, the description from
// the remembered counterparty name and the counterparty search by number.

#include "common/services/ServiceDb.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <array>
#include <functional>
#include <optional>

namespace mdlDftrByn {

// ---- the document-number store (PRM_Values key "belge" of a section) ----
// The section the income entry window names (module name + "\genel\ekayitGelirGiris").
void gs_xxx_belgeDizinSet(const QString &section);
QString belgeDizini();
// Series and sequence last used for a document type: the root "details"
// holds an element "belge:" + the type in three digits with "seriNo" and
// "siraNo". A type without an entry gives two empty texts. The store is
// read from the taxpayer-year database on first use; false when it cannot be.
struct SeriSira {
    QString seri, sira;
};
[[nodiscard]] bool gs_xxx_belgeSeriSiraGet(int belgeTuru, SeriSira *out);
// Records a type's series and sequence in the loaded store (read first when needed).
[[nodiscard]] bool belgeSeriSiraSet(int belgeTuru, const SeriSira &value);
// Writes the store back and drops it, so the next use reads it again.
[[nodiscard]] bool gs_xxx_belgeSave();
// The store's XML text as it stands ("" before the first use).
QString gf_xml_belge();

// The text read as a number plus one, zero-padded to the text's length
// ("0099" → "0100"); a leading prefix that is not digits stays ("A-0099" →
// "A-0100"). A text without trailing digits comes back as it is.
QString pf_str_noArttir(const QString &text);

// ---- special codes ----
// The visibility of okod1..3 from the "okodvisible" value of a grid: every
// column visible when the value is empty or not a JSON object; a member
// that is missing keeps its column visible.
std::array<bool, 3> okodGorunur(const QString &json);
// The separator column shows while any of the three does.
inline bool sepGorunur(const std::array<bool, 3> &v) { return v[0] || v[1] || v[2]; }
// The settings key of a side's header or line grid ("cGridMacGdr", …); "" for another side.
QString okodAnahtari(int side, bool lines);

// ---- change detection ----
// 0 nothing changed, 1 only special codes (fld_00_okod1æ..3) changed, 2
// anything else (or `change` 2, for deleted lines) changed.
int gf_int_gridChanged(const QStringList &changedColumns, int change = 0);

// ---- amounts ----
struct SatirTutari {
    double tutar = 0, kdv = 0, stopajTutari = 0, kismiTevkifatTutari = 0;
};
// Σ amount + VAT − withholding − partial VAT withholding, to 2 decimals.
double belgeToplami(const QList<SatirTutari> &lines);
// The net of a VAT-inclusive amount: ROUND(gross / (1 + rate / 100), 2).
double brutNet(double gross, double rate);

// ---- the counterparty ----
// The remembered first name and surname of the header (set on every change).
void gs_xxx_cariAdSoyadSet(const QString &ad, const QString &soyad);
// The description button: 1 surname + blank + first name, 2 first name +
// blank + surname, trimmed; nothing for another setting.
std::optional<QString> aciklamaAdSoyad(int setting);
// The first card whose number contains the text, literally (quotes and
// wildcards are text), as field → value text without fld_00_refæ; none when
// no card matches. False when the cards cannot be read.
[[nodiscard]] bool gf_bln_cariFindTckn(const ServiceDb::Connection &cn, const QString &text,
                                       std::optional<QHash<QString, QString>> *card, QString *error = nullptr);

// The identity lookup of the counterparty card: a client of the module's
// four firm values asks the service; the four values are written only when
// the service knows the number (true then), else left as they were.
struct Kimlik {
    QString ad, soyad, adresBilgisi, vergiDairesiKodu;
};
bool gs_xxx_adresToTckno(const QString &number, Kimlik *person, const std::function<void(const QString &)> &onError = {});

}  // namespace mdlDftrByn
