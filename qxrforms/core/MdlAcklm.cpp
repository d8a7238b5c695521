/*
 * Stores, finds and reads the party cards of GNL_Aciklama. save() is the one writer: AcklmIslem()
 * wraps it for callers with loose values, and AcklmBul() calls it to add a party that a search did
 * not find. The card and list windows are reached through two handlers, which must be set
 * beforehand; without a card handler an interactive save ends as Cancelled, and without a list
 * handler AcklmListe() returns an empty text. Searches and the duplicate test share
 * isPlaceholder(), so dummy numbers identify nobody in either.
 */
#include "qxrforms/core/MdlAcklm.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"

namespace MdlAcklm {

namespace {

// The static inside the function is created at first use, so a handler may be set even during the
// start-up of another module. It stays empty until setCardHandler() is called.
CardHandler &cardHandler()
{
    static CardHandler h;
    return h;
}
ListHandler &listHandler()
{
    static ListHandler h;
    return h;
}

// Accepts the digits 0 to 9 only; QChar::isDigit would also take digits of other scripts. An empty
// text is not a number.
bool numeric(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// A number that takes part in the duplicate test and the look-ups.
bool identifies(const QString &number) { return !number.trimmed().isEmpty() && !isPlaceholder(number.trimmed()); }

}  // namespace

// Characters are dropped first and the cut to 255 comes last, so removed ones do not use up the
// length. "A*B [C]" becomes "AB C"; blanks are kept.
QString clean(const QString &text)
{
    static const QString drop = QStringLiteral("\n\r\t*['[]%?~!^\"") + QChar(30);
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!drop.contains(c))
            out += c;
    }
    return out.left(255);
}

// Two dummy values of 10 digits and two of 11, the lengths that AcklmBul() takes for a tax number
// and an identity number. Many cards may carry them, so they must not count as duplicates.
bool isPlaceholder(const QString &number)
{
    static const QStringList placeholders = {QStringLiteral("1111111111"), QStringLiteral("2222222222"),
                                             QStringLiteral("11111111111"), QStringLiteral("22222222222")};
    return placeholders.contains(number);
}

// Joins the fields in a fixed order with "|" between them; a reader that splits the text depends
// on that order. ref is not part of it.
QString cardDefaults(const Party &p)
{
    return QStringList{p.title,   p.phone,     p.fax,     p.email,
                       p.taxOffice, p.taxNo,   p.idNo,    p.address,
                       p.addressNo, QString::number(p.country), QString::number(p.babs), QString::number(p.mutabakat)}
        .join(QLatin1Char('|'));
}

// Hands back the previous handler, so a caller can install its own for a while and then restore
// the old one.
CardHandler setCardHandler(CardHandler handler)
{
    CardHandler old = std::move(cardHandler());
    cardHandler() = std::move(handler);
    return old;
}

ListHandler setListHandler(ListHandler handler)
{
    ListHandler old = std::move(listHandler());
    listHandler() = std::move(handler);
    return old;
}

// Changes p as it goes: a country of 0 becomes 52, the card handler may edit the fields, and the
// title is cleaned. After the duplicate test the row is updated or inserted inside a transaction.
// The other texts are cleaned only in the stored values, not in p.
SaveResult save(Party &p, bool interactive, const ServiceDb::DbRef &database)
{
    QX_TRACE("MdlAcklm", "AcklmIslem");
    const ServiceDb::Connection cn = ServiceDb::resolve(database);
    if (!cn)
        return SaveResult::Failed;
    if (p.country == 0)
        p.country = 52;
    if (interactive) {
        if (!cardHandler() || !cardHandler()(p))
            return SaveResult::Cancelled;
        // Repeated because the card handler works on p and may have set the country back to 0.
        if (p.country == 0)
            p.country = 52;
    }
    // Cleaned before the duplicate test, so the comparison uses the very text that would be
    // stored.
    p.title = clean(p.title);
    // For ref 7, title ABC and tax number 1234567890 the condition is Ref <> ? AND ( [Ünvanı] = ?
    // OR [Vergi Sicil No] = ? ), bound to 7, ABC and 1234567890. The parentheses are needed
    // because AND binds tighter than OR: without them a match by number would find the card
    // itself.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM GNL_Aciklama WHERE ");
    QVariantList params;
    if (p.ref != 0) {
        sql += QStringLiteral("Ref <> ? AND ");
        params << p.ref;
    }
    sql += QStringLiteral("( [Ünvanı] = ?");
    params << p.title;
    if (identifies(p.taxNo)) {
        sql += QStringLiteral(" OR [Vergi Sicil No] = ?");
        params << p.taxNo.trimmed();
    }
    if (identifies(p.idNo)) {
        sql += QStringLiteral(" OR [TC Kimlik No] = ?");
        params << p.idNo.trimmed();
    }
    sql += QStringLiteral(" )");
    bool ok = false;
    const QVariant count = ServiceDb::value(cn, sql, params, 0, 0, &ok);
    if (!ok || !count.isValid())
        return SaveResult::Failed;
    if (count.toLongLong() > 0) {
        // Only an interactive save tells the user; other callers learn of the duplicate from the
        // result.
        if (interactive) {
            qx::MessageRequest m;
            m.text = QStringLiteral("Bu 'Ünvan/Vergi Sicil No/TC Kimlik No' daha önce kayıt edilmiş!..");
            m.buttons = qx::MsgOk;
            m.icon = qx::IconNone;
            m.timeoutSeconds = 2;
            m.source = QStringLiteral("MdlAcklm");
            qx::showMessage(m);
        }
        return SaveResult::Duplicate;
    }
    // The order must match the column lists of both the UPDATE and the INSERT below; a new column
    // has to be added at the same position in all three.
    const QVariantList values = {p.title,
                                 clean(p.phone),
                                 clean(p.fax),
                                 clean(p.email),
                                 clean(p.taxOffice),
                                 clean(p.taxNo),
                                 clean(p.idNo),
                                 clean(p.address),
                                 clean(p.addressNo),
                                 p.country,
                                 p.babs,
                                 p.mutabakat};
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive())
        return SaveResult::Failed;
    // A ref that no longer has a row leads to the INSERT, which does not carry the ref over. An
    // UPDATE would match nothing there and still report success.
    bool exists = false;
    if (p.ref != 0) {
        const QVariant n = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM GNL_Aciklama WHERE Ref = ?"), {p.ref},
                                            0, 0, &ok);
        if (!ok)
            return SaveResult::Failed;
        exists = n.toLongLong() > 0;
    }
    QString error;
    if (exists) {
        QVariantList up = values;
        // Appended last because the WHERE placeholder follows the twelve column values.
        up << p.ref;
        ok = ServiceDb::exec(cn,
                             QStringLiteral("UPDATE GNL_Aciklama SET [Ünvanı] = ?, Telefon = ?, Faks = ?, [E-Posta] = ?, "
                                            "[Vergi Dairesi] = ?, [Vergi Sicil No] = ?, [TC Kimlik No] = ?, Adres = ?, "
                                            "[Adres No] = ?, [Ülkesi] = ?, [BA BS] = ?, Mutabakat = ? WHERE Ref = ?"),
                             up, &error);
    } else {
        ok = ServiceDb::exec(cn,
                             QStringLiteral("INSERT INTO GNL_Aciklama ([Ünvanı], Telefon, Faks, [E-Posta], [Vergi Dairesi], "
                                            "[Vergi Sicil No], [TC Kimlik No], Adres, [Adres No], [Ülkesi], [BA BS], "
                                            "Mutabakat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             values, &error);
    }
    // Never left open on the shared connection: the guard rolls back.
    if (!ok || !tx.commit())
        return SaveResult::Failed;
    return SaveResult::Saved;
}

bool AcklmIslem(qint32 ref, bool interactive, QString &title, const QString &taxOffice, const QString &taxNo,
                const QString &idNo, const QString &address, qint32 country, qint32 babs, const QString &phone,
                const QString &fax, const QString &email, qint32 mutabakat, const QString &addressNo,
                const ServiceDb::DbRef &database)
{
    Party p;
    p.ref = ref;
    p.title = title;
    p.taxOffice = taxOffice;
    p.taxNo = taxNo;
    p.idNo = idNo;
    p.address = address;
    p.country = country;
    p.babs = babs;
    p.phone = phone;
    p.fax = fax;
    p.email = email;
    p.mutabakat = mutabakat;
    p.addressNo = addressNo;
    const SaveResult r = save(p, interactive, database);
    // After a cancelled card the caller's title stays untouched. For a duplicate or a failure it
    // still gets the title as save() left it, possibly cleaned or edited.
    if (r != SaveResult::Cancelled)
        title = p.title;
    return r == SaveResult::Saved;
}

// A key without a leading "-" is already a title and comes back trimmed. After the dash, 10 digits
// search the tax number, 11 the identity number, and other text the title. Digits of another
// length, placeholders and texts that clean to nothing return the key unchanged, with notFound
// still false.
QString AcklmBul(bool &notFound, const QString &key, bool addWhenMissing, const ServiceDb::DbRef &database)
{
    QX_TRACE("MdlAcklm", "AcklmBul");
    notFound = false;
    if (!key.startsWith(QLatin1Char('-')))
        return key.trimmed();
    const QString rest = key.mid(1).trimmed();
    QString sql;
    QVariant value;
    Party fresh;
    fresh.country = 52;
    fresh.babs = 2;
    if (numeric(rest)) {
        if (isPlaceholder(rest) || (rest.size() != 10 && rest.size() != 11))
            return key;
        sql = rest.size() == 10 ? QStringLiteral("SELECT [Ünvanı] FROM GNL_Aciklama WHERE [Vergi Sicil No] = ?")
                                : QStringLiteral("SELECT [Ünvanı] FROM GNL_Aciklama WHERE [TC Kimlik No] = ?");
        value = rest;
        (rest.size() == 10 ? fresh.taxNo : fresh.idNo) = rest;
    } else {
        // The stars must be read from rest, since clean() removes them. They place the wildcard:
        // "ABC*" gives ABC%, "*ABC" gives %ABC, and both "ABC" and "*ABC*" give %ABC%.
        const bool lead = rest.startsWith(QLatin1Char('*'));
        const bool trail = rest.size() > 1 && rest.endsWith(QLatin1Char('*'));
        const QString text = clean(rest);
        if (text.trimmed().isEmpty())
            return key;
        const QString p = mdlTool::gsSqlLikeText(text);
        QString pattern;
        if (lead == trail)
            pattern = QLatin1Char('%') + p + QLatin1Char('%');
        else if (lead)
            pattern = QLatin1Char('%') + p;
        else
            pattern = p + QLatin1Char('%');
        sql = QStringLiteral("SELECT [Ünvanı] FROM GNL_Aciklama WHERE [Ünvanı] LIKE ? ORDER BY [Ünvanı]");
        value = pattern;
        fresh.title = text;
    }
    const ServiceDb::Connection cn = ServiceDb::resolve(database);
    if (cn) {
        const ServiceDb::Rows rows = ServiceDb::query(cn, sql, {value});
        // Several titles may fit a pattern; the ORDER BY makes the choice repeatable, the first in
        // title order.
        if (rows.ok && !rows.rows.isEmpty())
            return rows.rows.first().value(0).toString().trimmed();
    }
    // Saving interactively lets the user complete or refuse the card, and passing cn keeps it on
    // the database just searched. The title returned is the one save() left in fresh, not the
    // typed text. A cancelled, duplicate or failed save ends as not found.
    if (addWhenMissing && cn && save(fresh, true, ServiceDb::DbRef(cn)) == SaveResult::Saved)
        return fresh.title;
    notFound = true;
    return QString();
}

QString AcklmListe(int listType, const QString &search, const ServiceDb::DbRef &database)
{
    QX_TRACE("MdlAcklm", "AcklmListe");
    const ServiceDb::Connection cn = ServiceDb::resolve(database);
    if (!cn || !listHandler())
        return QString();
    return listHandler()(listType, search, cn);
}

// "-1234567890" selects the tax number column, and the same with 11 digits the identity number.
// Anything else searches the title with the text as given, so "-123" keeps its dash. Unlike
// AcklmBul(), blanks are not trimmed, and "- 1234567890" is therefore a title search.
std::pair<QString, QString> chooserSearch(const QString &search)
{
    if (search.startsWith(QLatin1Char('-'))) {
        const QString rest = search.mid(1);
        if (numeric(rest) && rest.size() == 10)
            return {QStringLiteral("Vergi Sicil No"), rest};
        if (numeric(rest) && rest.size() == 11)
            return {QStringLiteral("TC Kimlik No"), rest};
    }
    return {QStringLiteral("Ünvanı"), search};
}

// *out is reset before the first test, so after false it holds a default Party and no data of an
// earlier read.
bool read(qint32 ref, Party *out, const ServiceDb::DbRef &database)
{
    QX_TRACE("MdlAcklm", "read");
    *out = Party();
    if (ref <= 0)
        return false;
    const ServiceDb::Connection cn = ServiceDb::resolve(database);
    const ServiceDb::Rows r = ServiceDb::query(
        cn,
        QStringLiteral("SELECT [Ünvanı], [Vergi Dairesi], [Vergi Sicil No], [TC Kimlik No], Adres, Telefon, Faks, [E-Posta], "
                       "[Adres No], [Ülkesi], [BA BS], Mutabakat FROM GNL_Aciklama WHERE Ref = ?"),
        {ref});
    if (!r.ok || r.rows.isEmpty())
        return false;
    const QVariantList &v = r.rows.first();
    // The index is the position in the SELECT above; a column inserted there shifts the numbers
    // that follow.
    const auto text = [&v](int i) { return v.value(i).isNull() ? QString() : v.value(i).toString(); };
    out->ref = ref;
    out->title = text(0);
    out->taxOffice = text(1);
    out->taxNo = text(2);
    out->idNo = text(3);
    out->address = text(4);
    out->phone = text(5);
    out->fax = text(6);
    out->email = text(7);
    out->addressNo = text(8);
    // Null in the numeric columns becomes 52, 2 and 0. The first two are the values AcklmBul()
    // gives a new card, so an old row with gaps reads like a fresh one.
    out->country = v.value(9).isNull() ? 52 : v.value(9).toInt();
    out->babs = v.value(10).isNull() ? 2 : v.value(10).toInt();
    out->mutabakat = v.value(11).isNull() ? 0 : v.value(11).toInt();
    return true;
}

// Gives the statement text alone, with nothing to bind; the caller chooses the connection and runs
// it.
QString titledListSql()
{
    return QStringLiteral("SELECT Ref, [Ünvanı], [Vergi Sicil No], [TC Kimlik No] FROM GNL_Aciklama WHERE [Ünvanı] IS NOT NULL "
                          "AND [Ünvanı] <> '' ORDER BY [Ünvanı]");
}

}  // namespace MdlAcklm
