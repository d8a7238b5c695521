#pragma once
// Quick-entry templates of the e-ledger without widgets: their tables by
// ledger and side, the card's tag words, the month words of a description,
// the card after a saved document of a series, a template stored from its
// card and the copies of a template (in its own table, or into another
// taxpayer's file under its own name).

#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace DftrBynSihirbaz {

using Satir = QHash<QString, QVariant>;

// Table code by module kind (2 business, 5 freelance) and side (0 expense,
// 1 income): 49/50 and 39/40; 0 for another kind.
int tabloKodu(int moduleKind, int side);
// The table of a code: tbl_islGdrWizardæ …; "" for another code.
QString tabloAdi(int code);

// Whether a column's tag text holds a word ("{mac}", "{dac}", "{sel}",
// "{all}", "{menuclear}", "{i}", "{s}").
bool etiketVar(const QString &tag, const QString &word);
// Whether a column of that tag is shown in the ledger: "{i}" business, "{s}" freelance.
bool gorunur(const QString &tag, int moduleKind);

// "{{ay01}}" → the month in two digits, "{{ay02}}" → its full name, in any
// case; the month is the card's document date's.
QString prAciklama_str(const QString &text, const QDate &documentDate);

// The card's settings that move it on after a save.
struct SeriAyari {
    bool macClear = false;       // "wzrdMacClear": the "{menuclear}" columns emptied
    bool belgeNoArttir = false;  // "wzrdBelgeNoArttir" (income): the next sequence number
    bool tarihArttir = false;    // "wzrdBelgeTarihArttir" (income): the date one day on
};
// The card after a save: `tags` column → tag text. The sequence number and
// the date are worked out before the emptying and written back after it.
void seriIlerlet(Satir &card, const QHash<QString, QString> &tags, int side, const SeriAyari &settings);

// Stores a template from its card: the row of `ref` (0 a new one) takes
// every field of the table the card has a value for. Its key, 0 (with the
// error) on a failure.
[[nodiscard]] qint64 kaydet(const ServiceDb::Connection &cn, int code, qint64 ref, const Satir &card, QString *error);
// A duplicate in the same table named "(kopya) " + its name; its key.
[[nodiscard]] qint64 cogalt(const ServiceDb::Connection &cn, int code, qint64 ref, QString *error);
// A copy into the table of another taxpayer's file under its own name; the
// target file is brought to the schema first by the caller. Only the name,
// the description, the document type, the purchase or sale kind, the record
// type and sub-type, the VAT rate, the withholding code and (expense) the
// payment kind go over.
[[nodiscard]] qint64 baskaMukellefe(const ServiceDb::Connection &source, const ServiceDb::Connection &target, int code,
                                    qint64 ref, QString *error);
// The copy to the taxpayer of folder `targetFolder` from the current one
// (`currentFolder`): nothing when both are the same folder (false, no
// error); else the target's "demirbas.wdb" repaired and the copy made.
[[nodiscard]] bool baskaMukellefeKopyala(const ServiceDb::Connection &source, int moduleKind, int code, qint64 ref,
                                         const QString &currentFolder, const QString &targetFolder, QString *error);

}  // namespace DftrBynSihirbaz
