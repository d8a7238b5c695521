#pragma once
// The rules of the office's tool grid and list windows, without windows: the
// OK rule of a card's controlled columns, the uniqueness check of a new key,
// the lookup fill, the surcharge columns of a stage card, and what deleting
// a row of an office list may do.

#include "common/services/ServiceDb.h"
#include "oto/core/MdlOtoGecikme.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <functional>

namespace MdlOto {

// A controlled column's value passes when a number above 0, a date written
// in ten characters ("dd.mm.yyyy"; a date column's typed text too), or a text
// that is not empty (blanks count); anything else (Empty, Null, a 0) fails.
// OK is usable when every value passes.
bool kontrolDegeriGecerli(const QVariant &value, bool dateColumn = false);
bool KmtEnabled_Kontrol(const QVariantList &controlledValues, const QList<bool> &dateColumns = {});

// The rows of `source` (a table name or a select, a trailing ";" dropped)
// whose `field` holds `value` compared as text, counted on `cn`: 0 none, -1
// when the count cannot be read (`error`).
qint64 ISKodVar(const ServiceDb::Connection &cn, const QString &source, const QString &field, const QVariant &value,
                QString *error = nullptr);
// The message of a used key: "<caption> Alanı Daha Önce Kullanılmış!.".
QString kullanilmisMesaji(const QString &caption);

// The lookup fill: the first row of `rows` (field names in `columns`) whose
// `key` field equals `value` (texts as text, others as values); its fields
// that are columns of the card (`cardColumns`) into `card`. False, the card
// untouched, when none matches.
bool listedenDoldur(const QStringList &columns, const QList<QVariantList> &rows, const QString &key, const QVariant &value,
                    const QStringList &cardColumns, QHash<QString, QVariant> *card);

// The surcharge columns of a stage card once "Tarih" is the payment day:
// "Tutar" = principal plus surcharge of "Tutar1", "1047 - Damga Vergisi" and
// "1048 - Damga Vergisi" the same of "Tutar2" and "Tutar3", each only where
// the card has the column; nothing without a due day.
void gecikmeSutunlari(const MdlOtoGecikme &calc, const QString &vadeTarih, const QVariant &tarih,
                      QHash<QString, QVariant> *card);

// --- deleting a row of an office list (FrmOtoKayit's kinds) ------------------

enum ListeTipi { VergiDaireleri = 0, SskMudurlukleri = 1, VergiTurleri = 2, Mukellefler = 3, Gruplar = 5 };

struct SilmeKarari {
    enum Tur { Sil, Sor, Reddet, SessizKalsin, Hata } tur = Sil;
    QString metin;   // the refusal, the question or the failure
    QString baslik;  // the box's title
    bool kendiKapanir = false;  // the refusal closes by itself (2 s)
};
// What deleting the row of `code` may do: refused with its text while
// something uses it, a question for a tax type or client whose obligation
// rows go with it, kept without a word for the office's own record, a
// failure when a check cannot be read. `cari` is the current-account file of
// the cash year (client movements).
SilmeKarari silmeKarari(int listeTipi, const QString &code, int workingYear, const ServiceDb::Connection &taxFile,
                        const ServiceDb::Connection &cari = {});
// Deletes the row and, for a tax type or client, its obligation rows, in one
// transaction on the tax file; false with `error` (nothing deleted).
[[nodiscard]] bool kaydiSil(int listeTipi, const QString &code, const ServiceDb::Connection &taxFile, QString *error);

// --- writing the row of an office list's card ------------------------------

// Writes a card's row into `table` (Vergi_Daireleri, SSK_Mudurlukleri,
// Vergi_Turleri, Mukellef_Grup) by its `Kodu`, in one transaction on the tax
// file: a new key checked again (a used one refused with its message),
// the row inserted, or updated under `oldCode`; a new tax type's twelve
// rows of every client with it (`progress` as KayitIslem_VergiTurleri's).
// False with `error`, nothing written.
[[nodiscard]] bool listeKaydiYaz(const ServiceDb::Connection &cn, const QString &table, const QVariantMap &record, bool exists,
                                 const QString &oldCode, const std::function<void(int done, int total)> &progress,
                                 QString *error);

}  // namespace MdlOto
