#pragma once
// The party register of a taxpayer (GNL_Aciklama in its per-taxpayer file):
// saving a party with the duplicate test, looking a party up from a short
// key typed into a description ("-" and a tax number, an identity number or
// a title pattern), and the list window behind the choice. Every value
// reaches SQL as a bound parameter.

#include "common/services/ServiceDb.h"

#include <QtCore/QString>

#include <functional>
#include <utility>

namespace MdlAcklm {

struct Party {
    qint32 ref = 0;
    QString title, phone, fax, email, taxOffice, taxNo, idNo, address, addressNo;
    qint32 country = 0;
    qint32 babs = 2;
    qint32 mutabakat = 0;
};

// Line breaks, tabs, * [ ' ] % ? ~ ! ^ " and the record separator removed,
// cut to 255 characters.
QString clean(const QString &text);
// The tax numbers 1111111111, 2222222222 and the identity numbers
// 11111111111, 22222222222 never identify a party.
[[nodiscard]] bool isPlaceholder(const QString &number);

// The card's defaults text: title, phone, fax, e-mail, tax office, tax
// number, identity number, address, address number, country, BA BS and
// Mutabakat joined by "|".
QString cardDefaults(const Party &p);

// The card of an interactive save: true when confirmed (values replaced).
// The window layer binds it; without a binding the card counts as cancelled.
using CardHandler = std::function<bool(Party &party)>;
CardHandler setCardHandler(CardHandler handler);
// The list window (0 maintenance, 1 chooser): the chosen title, "" for none.
using ListHandler = std::function<QString(int listType, const QString &search, const ServiceDb::Connection &cn)>;
ListHandler setListHandler(ListHandler handler);

enum class SaveResult { Saved, Cancelled, Duplicate, Failed };

// Saves the party (Ref 0 adds; another Ref updates that row, or adds one when
// it is gone). Interactive: the card first, then the duplicate message. The
// title comes back cleaned. Without a connection the taxpayer's per-taxpayer
// file (connection kind 4) is used.
SaveResult save(Party &party, bool interactive, const ServiceDb::DbRef &database = ServiceDb::DbRef::broker(4));

// The same, in the register's own argument order; true when written.
[[nodiscard]] bool AcklmIslem(qint32 ref, bool interactive, QString &title, const QString &taxOffice, const QString &taxNo,
                const QString &idNo, const QString &address, qint32 country, qint32 babs, const QString &phone,
                const QString &fax, const QString &email, qint32 mutabakat, const QString &addressNo,
                const ServiceDb::DbRef &database = ServiceDb::DbRef::broker(4));

// The title for a description key: a key without a leading "-" comes back
// trimmed; "-" and 10 digits looks up the tax number, 11 digits the identity
// number (placeholders and other lengths: the key unchanged); "-" and a text
// looks the title up ("*" at either end decides begins/ends/contains).
// Missing: with `addWhenMissing` the card for a new party, else notFound.
QString AcklmBul(bool &notFound, const QString &key, bool addWhenMissing,
                 const ServiceDb::DbRef &database = ServiceDb::DbRef::broker(4));

// The list window; "" when nothing was chosen.
QString AcklmListe(int listType, const QString &search,
                   const ServiceDb::DbRef &database = ServiceDb::DbRef::broker(4));

// The chooser's sort column and search text for its search text: "-" and 10
// digits → ("Vergi Sicil No", digits), 11 digits → ("TC Kimlik No", digits),
// anything else → ("Ünvanı", the text).
std::pair<QString, QString> chooserSearch(const QString &search);

// The stored values of one party (Null read as "", country 52, BA BS 2,
// Mutabakat 0); false when there is no such party or it cannot be read.
[[nodiscard]] bool read(qint32 ref, Party *out, const ServiceDb::DbRef &database = ServiceDb::DbRef::broker(4));
// The parties with a title, for the choosers: Ref, title, tax and identity numbers.
QString titledListSql();

}  // namespace MdlAcklm
