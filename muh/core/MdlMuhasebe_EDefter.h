#pragma once
// The e-ledger field definition of a taxpayer year (parameter "E-DEFTER" /
// "DESIGN"): which journal fields the e-ledger export writes, in which order
// and under which column names, and the date format. Stored as an XML text
// whose csvData element holds the rows as packed tab-separated text; an
// older plain form ("©" between columns, "®" between rows) is converted on
// reading. Also the check that no voucher of a range carries more than one
// document before an export.

#include "common/formats/CsvTable.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <utility>

namespace MdlMuhasebe {

// One row of the definition.
struct EDefterAlan {
    QString caption;
    QString sqlField;  // the SQL expression, or a manual field's quoted constant
    QString alias;     // the export column name
    bool operator==(const EDefterAlan &o) const
    {
        return caption == o.caption && sqlField == o.sqlField && alias == o.alias;
    }
};

// The older packed text as the XML document; "" when the text is empty or
// already looks like XML.
QString puEDefterTanimXml_str(const QString &text);

// The definition's rows of a stored text (either form). A text that is no
// definition, or whose csvData has no positive version, gives no rows and,
// when not empty, `readable` false.
QList<EDefterAlan> eDefterAlanlar(const QString &stored, bool *readable = nullptr);
// The stored date format, "yyyy-mm-dd" when none.
QString eDefterTarihBicimi(const QString &stored);
// The stored text with these rows; the stored date format is kept.
QString eDefterTanimYaz(const QList<EDefterAlan> &rows, const QString &stored = QString());
// The stored text with this date format; the rows stay as stored. False when
// the stored text cannot be read as a definition.
[[nodiscard]] bool eDefterTarihBicimiYaz(QString &stored, const QString &format);
// Tab-separated with a header line of the column names.
QString eDefterCsv(const QList<EDefterAlan> &rows);

// The nine date formats: stored value and the text the user picks.
const QList<std::pair<QString, QString>> &eDefterTarihBicimleri();

// The next numbered form of an alias: A → A_000, A_000 → A_001, A_5xy →
// A_006; "" when no number up to 999 is left.
QString eDefterAliasSonraki(const QString &alias);
// The alias made unique among the taken ones (letter case ignored); "" when
// none is left.
QString eDefterAliasTekil(const QString &alias, const QStringList &taken);
// A manual field's content as the stored quoted constant: trimmed, doubled
// apostrophes made single, one apostrophe taken off each end, quotes around.
QString eDefterManuelSql(const QString &typed);
// The manual field's caption: caption + " (" + the constant fitted to 15 + ")".
QString eDefterManuelCaption(const QString &caption, const QString &quoted);
// True for a stored manual field (a quoted constant).
[[nodiscard]] bool eDefterManuel(const QString &sqlField);

// The select list of the export: each row as "<expression> AS [<alias>]";
// a manual field is a bound value (its text between the quotes), never SQL.
struct EDefterSecim {
    QString sql;
    QVariantList params;
};
EDefterSecim eDefterSecimListesi(const QList<EDefterAlan> &rows);

// The stored definition of the open taxpayer year, or of the database given.
QString eDefterTanimOku(const ServiceDb::DbRef &database = ServiceDb::DbRef(), bool *ok = nullptr);
[[nodiscard]] bool eDefterTanimKaydet(const QString &text, const ServiceDb::DbRef &database = ServiceDb::DbRef());

// The vouchers of the range that carry more than one document: the table
// shown to the user (first row the column layouts), empty when none.
struct EDefterEvrKontrol {
    bool ok = true;       // false when the query failed
    QString error;
    qx::formats::CsvTable table;
    int vouchers = 0;
};
EDefterEvrKontrol eDefterEvrKontrol(const ServiceDb::DbRef &database, qint32 date1, qint32 date2);

// The window that shows the voucher table (the message-history list); the
// ledger library binds it.
using EDefterListeHandler =
    std::function<void(const QString &caption, const QString &title, const qx::formats::CsvTable &table)>;
void setEDefterListeHandler(EDefterListeHandler handler);
// True when the range passes (or there is no stored query to check with);
// false when vouchers were listed or the check failed (with its message).
[[nodiscard]] bool puEDefterEvrKontrol_bln(const ServiceDb::DbRef &database, qint32 date1, qint32 date2);

}  // namespace MdlMuhasebe
