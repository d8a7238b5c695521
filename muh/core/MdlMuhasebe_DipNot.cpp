/*
 * Keeps the footnotes of the income table (GB 1) and the balance sheet (GB 2) in MUH_Dipnot and
 * prints them as fixed-width text. A note starts as a Grid01 row holding a catalogue code; its
 * detail lines go to Grid02 to Grid05 by kind, their cells joined with "|" in the one Values
 * column. Rows of period 0 hold the column captions instead of figures. Names are not stored with
 * the notes but looked up by code in the catalogue on connection 2, so the report texts combine
 * two databases. Packing, unpacking, captions and printing rely on the same cell count and order
 * per kind. Writes run in a transaction that is rolled back when a step fails.
 */
#include "muh/core/MdlMuhasebe_DipNot.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QHash>

#include <cmath>

namespace MdlMuhasebe {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Always returns false, so a caller can report and leave in one statement. The database message,
// when there is one, follows in parentheses; `error` may be null.
bool dnFail(QString *error, const qx::DbStatus &st, const QString &what)
{
    if (error)
        *error = st.message.isEmpty() ? what : what + QStringLiteral(" (") + st.message + u')';
    return false;
}

// The whole catalogue once per text: code → name.
QHash<QString, QString> dnKatalog()
{
    QHash<QString, QString> out;
    qx::DbRows r;
    if (MuhDb::rows(mdlQuxorDB::puCn_ado(2), QStringLiteral("SELECT Kodu, [Adı] FROM MUH_XX_DipNot ORDER BY GB, [SıraNo]"), {},
                    &r, nullptr))
        for (const auto &row : r.rows) {
            // Codes are trimmed here, so lookups must trim theirs too. The first row of a repeated
            // code wins, in the same order DipNot_CodeToName reads. A failed query leaves the map
            // empty, and names then print as blanks.
            const QString code = row.value(0).toString().trimmed();
            if (!out.contains(code))
                out.insert(code, row.value(1).toString());
        }
    return out;
}

int dnYuvarla(double v) { return int(std::nearbyint(v)); }  // halves to even

// A cell of blanks alone counts as empty, just like null.
bool dnBos(const QVariant &v) { return qx::isEmptyOrNull(v) || v.toString().trimmed().isEmpty(); }

// Writes an amount with a decimal point and no trailing zeros, the form dipNotSatirAc parses.
// "12,50" becomes 12.5, then "12.500000", then "12.5". Text that is not a number is returned
// unchanged.
QString dnTutarYaz(const QVariant &v)
{
    if (dnBos(v))
        return QString();
    bool ok = false;
    const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().replace(u',', u'.').toDouble(&ok) : v.toDouble(&ok);
    if (!ok)
        return v.toString();
    // Six fixed decimals guarantee a point in the text, so trimming zeros stops there: 100 gives
    // "100.000000", "100." and then "100", keeping its own zeros.
    QString t = QString::number(d, 'f', 6);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    // A tiny negative such as -0.0000001 rounds to "-0.000000" and would otherwise be left as
    // "-0".
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

}  // namespace

// Returns exactly `width` characters, which keeps the report columns aligned; a width of 0 or less
// gives an empty text. Alignment 1 is right, 2 centred, anything else left. Overlong text loses
// its end to "...": "Toplam Tutar" in 10 becomes "Toplam ...".
QString dipNotSigdir(const QString &text, int width, int alignment)
{
    if (width <= 0)
        return QString();
    if (text.size() > width)
        return width > 3 ? text.left(width - 3) + QStringLiteral("...") : text.left(width);
    const int pad = width - int(text.size());
    if (alignment == 1)
        return QString(pad, u' ') + text;
    // An odd blank goes to the right: 6 characters in 23 get 8 blanks before and 9 after.
    if (alignment == 2)
        return QString(pad / 2, u' ') + text + QString(pad - pad / 2, u' ');
    return text + QString(pad, u' ');
}

// `name` must not be null and is cleared first, so a code without a name yields an empty text
// together with true.
bool DipNot_CodeToName(const QString &code, QString *name, QString *error)
{
    QVariant v;
    qx::DbStatus st;
    name->clear();
    if (!MuhDb::scalar(mdlQuxorDB::puCn_ado(2), QStringLiteral("SELECT [Adı] FROM MUH_XX_DipNot WHERE Kodu = ? ORDER BY GB, [SıraNo]"),
                       {code.trimmed()}, &v, &st))
        return !error || (*error = QStringLiteral("Dipnot kataloğu okunamadı: ") + st.message, false);
    if (v.isValid() && !v.isNull())
        *name = v.toString();
    return true;
}

QString GelirTablo_DipNotText(int period, int width)
{
    QX_TRACE("MdlMuhasebe", "GelirTablo_DipNotText");
    // The value gets about a third of the line, and the name the rest less one for the colon.
    // Width 60 gives 59 / 3 = 19.67, so 20 for the value and 39 for the name: 39 + 1 + 20 = 60.
    const int c = dnYuvarla((width - 1) / 3.0);
    qx::DbRows r;
    if (!MuhDb::rows(mdlQuxorDB::puCn_ado(1),
                     QStringLiteral("SELECT Kodu, [Values] FROM MUH_Dipnot WHERE [Dönem] = ? AND GB = 1 ORDER BY [SıraNo], RowID"),
                     {period}, &r, nullptr))
        return QString();
    const QHash<QString, QString> names = dnKatalog();
    QString out;
    for (const auto &row : r.rows) {
        // Notes without a value take no line at all.
        if (dnBos(row.value(1)))
            continue;
        out += dipNotSigdir(names.value(row.value(0).toString().trimmed()), width - c - 1, 0) + u':' +
               dipNotSigdir(row.value(1).toString(), c, 1) + kCrLf;
    }
    return out;
}

QString Bilanco_DipNotText(int period, const QString &sep, const QString &fill)
{
    QX_TRACE("MdlMuhasebe", "Bilanco_DipNotText");
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    qx::DbRows heads, r;
    if (!MuhDb::rows(cn, QStringLiteral("SELECT [Values] FROM MUH_Dipnot WHERE [Dönem] = 0 AND GB = 2 ORDER BY RowID"), {}, &heads,
                     nullptr) ||
        !MuhDb::rows(cn,
                     QStringLiteral("SELECT Kodu, Tipi, [Values] FROM MUH_Dipnot WHERE [Dönem] = ? AND GB = 2 "
                                    "ORDER BY [SıraNo], RowID"),
                     {period}, &r, nullptr))
        return QString();
    QHash<int, QStringList> heading;  // kind 2..5 → captions
    // Captions are matched to kinds by position in RowID order, not by Tipi: the first row is kind
    // 2, the fourth kind 5. This depends on dipNotBasliklariYaz deleting the old set and inserting
    // the kinds in ascending order.
    for (size_t i = 0; i < heads.rows.size() && i < 4; ++i)
        heading.insert(int(i) + 2, heads.rows[i].value(0).toString().split(u'|'));
    // Column width for n cells, leaving room for a one-character separator after each. Four cells
    // give 91 / 4 = 22.75, so 23, and 4 × 23 + 4 = 96, the length of the rule with a one-character
    // `fill`. No cells give 0 instead of a division by zero.
    const auto width = [](qsizetype n) { return n > 0 ? dnYuvarla(double(95 - n) / double(n)) : 0; };
    const QHash<QString, QString> names = dnKatalog();
    QString out;
    const auto append = [&out](const QString &piece) {
        if (!piece.isEmpty())
            out += piece + kCrLf;
    };
    for (const auto &row : r.rows) {
        const QString name = names.value(row.value(0).toString().trimmed());
        const int tur = dipNotTur(row.value(1).toString());
        const QString value = row.value(2).toString();
        // Kind 1 is a single name and value on one line of 60 + 1 + 33 = 94 characters; it is left
        // out while blank.
        if (tur == 1) {
            if (!dnBos(value))
                append(dipNotSigdir(name, 60, 0) + u':' + dipNotSigdir(value, 33, 1));
            continue;
        }
        // For the other kinds a blank value marks the note's own row rather than a detail line, so
        // it opens the table with the name, a rule and the captions. The detail rows that follow
        // print their cells alone.
        if (dnBos(value)) {
            append(dipNotSigdir(name, 60, 0));
            const QStringList caps = heading.value(tur);
            const int w = width(caps.size());
            QString second = fill.repeated(96) + kCrLf;
            for (const QString &cap : caps)
                second += dipNotSigdir(cap, w, 2) + sep;
            append(second);
        } else {
            const QStringList cells = value.split(u'|');
            const int w = width(cells.size());
            QString first;
            for (const QString &cell : cells)
                first += dipNotSigdir(cell, w, 0) + sep;
            append(first);
        }
    }
    return out;
}

// Takes the kind from the last character, so "dipnot3" gives 3. The case conversion does not
// depend on the locale, so "DIPNOT3" matches on a Turkish system too. Anything else, including
// "dipnot6", gives 0, which callers treat as unknown.
int dipNotTur(const QString &tipi)
{
    const QString t = tipi.trimmed().toLower();
    if (t.size() == 7 && t.startsWith(QLatin1String("dipnot")) && t.at(6) >= u'1' && t.at(6) <= u'5')
        return t.at(6).digitValue();
    return 0;
}

// Must agree with the number of captions in dipNotBasliklari and with the indexes in
// dipNotTutarHucresi. Rows already stored with another count would no longer open in
// dipNotSatirAc. Kind 1 has no cells and gives 0 like an unknown kind.
int dipNotHucreSayisi(int tur)
{
    switch (tur) {
    case 2: return 4;
    case 3: return 5;
    case 4: return 3;
    case 5: return 4;
    default: return 0;
    }
}

// Cell indexes start at 0. Amount cells are normalised on packing and parsed to numbers on
// opening; the others stay plain text, as the count in cell 2 of kind 3 does.
bool dipNotTutarHucresi(int tur, int cell)
{
    switch (tur) {
    case 2: return cell >= 1 && cell <= 3;
    case 3: return cell == 4;
    case 4: return cell == 1 || cell == 2;
    case 5: return cell >= 1 && cell <= 3;
    default: return false;
    }
}

QStringList dipNotBasliklari(int tur)
{
    switch (tur) {
    case 2:
        return {QStringLiteral("Döviz Cinsi"), QStringLiteral("Miktar"), QStringLiteral("TL Kuru"), QStringLiteral("Toplam Tutar")};
    case 3:
        return {QStringLiteral("Türü"), QStringLiteral("Tertibi"), QStringLiteral("Adedi"), QStringLiteral("Üsleri"),
                QStringLiteral("Toplam Tutar")};
    case 4:
        return {QStringLiteral("Adı"), QStringLiteral("Pay Oranı"), QStringLiteral("Pay Tutarı")};
    case 5:
        return {QStringLiteral("Adı"), QStringLiteral("Pay Oranı"), QStringLiteral("Toplam Sermayesi"),
                QStringLiteral("Son Dönem Karı")};
    default:
        return {};
    }
}

// Always writes the full number of parts for the kind; cells missing from a short list become
// empty parts. For kind 4, "A", "12,50" and 1000 give "A|12.5|1000".
QString dipNotSatirPaketle(int tur, const QVariantList &cells)
{
    QStringList parts;
    for (int i = 0; i < dipNotHucreSayisi(tur); ++i) {
        const QVariant v = cells.value(i);
        parts << (dipNotTutarHucresi(tur, i) ? dnTutarYaz(v) : (qx::isEmptyOrNull(v) ? QString() : v.toString()));
    }
    return parts.join(u'|');
}

QVariantList dipNotSatirAc(int tur, const QString &values)
{
    const QStringList parts = values.split(u'|');
    const int n = dipNotHucreSayisi(tur);
    // The part count must match exactly, otherwise the list is empty rather than shifted. Empty
    // parts do count: "USD|||" still opens as four cells.
    if (n == 0 || parts.size() != n)
        return {};
    QVariantList out;
    for (int i = 0; i < n; ++i) {
        if (!dipNotTutarHucresi(tur, i)) {
            out << parts.at(i);
            continue;
        }
        bool ok = false;
        const double d = parts.at(i).trimmed().toDouble(&ok);
        // A blank or non-numeric amount opens as an invalid variant, so it can be told from a real
        // 0.
        out << (ok ? QVariant(d) : QVariant());
    }
    return out;
}

bool dipNotKullanilmis(const qx::DbConnectionPtr &cn, const QString &kodu, int gb, int donem, bool *used, QString *error)
{
    QVariant v;
    qx::DbStatus st;
    if (!MuhDb::scalar(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_Dipnot WHERE Kodu = ? AND GB = ? AND [Dönem] = ?"),
                       {kodu, gb, donem}, &v, &st))
        return !error || (*error = QStringLiteral("Dönemin dipnotları okunamadı: ") + st.message, false);
    *used = v.toLongLong() > 0;
    return true;
}

DipNotSonuc dipNotEkle(const qx::DbConnectionPtr &cn, int gb, int donem, const DipNotKatalog &k, QString *error)
{
    QX_TRACE("MdlMuhasebe", "xxDipNotAdd");
    bool used = false;
    if (!dipNotKullanilmis(cn, k.kodu, gb, donem, &used, error))
        return DipNotSonuc::Hata;
    if (used) {
        if (error)
            *error = QStringLiteral("Bu dipnot daha önce kullanılmış!");
        return DipNotSonuc::Kullanilmis;
    }
    // The new row has no Values yet, which is what makes Bilanco_DipNotText print it as a table
    // heading for kinds 2 to 5.
    qx::DbStatus st;
    const bool ok = cn->begin(&st) &&
                    MuhDb::exec(cn,
                                QStringLiteral("INSERT INTO MUH_Dipnot ( [SıraNo], [Dönem], Tipi, Kodu, Grid, GB ) "
                                               "VALUES ( ?, ?, ?, ?, 'Grid01', ? )"),
                                {k.siraNo, donem, k.tipi, k.kodu, gb}, &st) &&
                    cn->commit(&st);
    if (!ok) {
        // The failure may have been in begin itself, so rollback is called only while a
        // transaction is open.
        if (cn->depth() > 0)
            cn->rollback();
        dnFail(error, st, QStringLiteral("Dipnot eklenemedi."));
        return DipNotSonuc::Hata;
    }
    return DipNotSonuc::Tamam;
}

bool dipNotSil(const qx::DbConnectionPtr &cn, qint64 rowId, QString *error)
{
    QX_TRACE("MdlMuhasebe", "DipNot_BeforeDelete");
    qx::DbStatus st;
    qx::DbRows r;
    if (!MuhDb::rows(cn, QStringLiteral("SELECT Kodu, [Dönem], GB FROM MUH_Dipnot WHERE RowID = ?"), {rowId}, &r, &st))
        return dnFail(error, st, QStringLiteral("Dipnot silinemedi."));
    // A row that is already gone counts as deleted.
    if (r.rows.empty())
        return true;
    const auto &n = r.rows.front();
    // The detail rows are found through the code, period and GB of the row, so these are read
    // before anything is deleted. Both deletes share one transaction, so a failure cannot leave a
    // note without its details. Period 0 is excluded from the first delete to keep the caption
    // rows.
    const bool ok = cn->begin(&st) &&
                    MuhDb::exec(cn,
                                QStringLiteral("DELETE FROM MUH_Dipnot WHERE Kodu = ? AND Grid <> 'Grid01' AND [Dönem] = ? AND "
                                               "GB = ? AND [Dönem] <> 0"),
                                {n.value(0), n.value(1), n.value(2)}, &st) &&
                    MuhDb::exec(cn, QStringLiteral("DELETE FROM MUH_Dipnot WHERE RowID = ?"), {rowId}, &st) && cn->commit(&st);
    if (!ok) {
        if (cn->depth() > 0)
            cn->rollback();
        return dnFail(error, st, QStringLiteral("Dipnot silinemedi."));
    }
    return true;
}

// Stores the text as given, without packing or normalising it; a value of several cells must
// already be joined with "|".
bool dipNotDegerYaz(const qx::DbConnectionPtr &cn, qint64 rowId, const QString &value, QString *error)
{
    qx::DbStatus st;
    const bool ok = cn->begin(&st) &&
                    MuhDb::exec(cn, QStringLiteral("UPDATE MUH_Dipnot SET [Values] = ? WHERE RowID = ?"), {value, rowId}, &st) &&
                    cn->commit(&st);
    if (!ok) {
        if (cn->depth() > 0)
            cn->rollback();
        return dnFail(error, st, QStringLiteral("Dipnot değeri kaydedilemedi."));
    }
    return true;
}

// Replaces the whole caption set of one GB in a single transaction, so a failed insert brings the
// old captions back. `captions` starts at kind 2.
bool dipNotBasliklariYaz(const qx::DbConnectionPtr &cn, int gb, const QList<QStringList> &captions, QString *error)
{
    QX_TRACE("MdlMuhasebe", "xxDBCaptionAdd");
    qx::DbStatus st;
    bool ok = cn->begin(&st) && MuhDb::exec(cn, QStringLiteral("DELETE FROM MUH_Dipnot WHERE [Dönem] = 0 AND GB = ?"), {gb}, &st);
    for (int k = 2; ok && k <= 5; ++k) {
        // Index 0 is kind 2. A list that is too short falls back to the standard captions for the
        // rest, but an empty entry inside it is taken as it is.
        const QStringList caps = captions.value(k - 2, dipNotBasliklari(k));
        ok = MuhDb::exec(cn,
                         QStringLiteral("INSERT INTO MUH_Dipnot ( [SıraNo], [Dönem], Tipi, Grid, GB, [Values] ) "
                                        "VALUES ( 0, 0, ?, ?, ?, ? )"),
                         {QStringLiteral("dipnot%1").arg(k), QStringLiteral("Grid0%1").arg(k), gb, caps.join(u'|')}, &st);
    }
    if (ok)
        ok = cn->commit(&st);
    if (!ok) {
        if (cn->depth() > 0)
            cn->rollback();
        return dnFail(error, st, QStringLiteral("Dipnot başlıkları yazılamadı."));
    }
    return true;
}

// Saves one detail line of kinds 2 to 5 and updates `row` as it goes: missing cells are added, the
// kind 2 total is filled in, and a new row receives its RowID.
DipNotSonuc dipNotSatirKaydet(const qx::DbConnectionPtr &cn, DipNotSatir &row, QString *error)
{
    QX_TRACE("MdlMuhasebe", "DipNot_BeforeUpdate");
    const int tur = dipNotTur(row.tipi);
    if (dipNotHucreSayisi(tur) == 0) {
        if (error)
            *error = QStringLiteral("Dipnot tablosu tanınmadı (%1).").arg(row.tipi);
        return DipNotSonuc::Hata;
    }
    while (row.cells.size() < dipNotHucreSayisi(tur))
        row.cells << QVariant();
    qx::DbStatus st;
    if (tur == 2) {
        // The total is recomputed from quantity and rate, replacing whatever the caller put in
        // cell 3: 100 × 32.5 gives 3250. A zero total ends the save before any database access,
        // with its own result and no error text.
        const double total = mdlMainLibrary::gf_dbl_round(row.cells.value(1).toDouble() * row.cells.value(2).toDouble(), 2);
        row.cells[3] = total;
        if (total == 0)
            return DipNotSonuc::Sifir;
        if (dnBos(row.cells.value(0))) {
            if (error)
                *error = QStringLiteral("Döviz cinsi seçilmelidir!");
            return DipNotSonuc::Hata;
        }
        // The "|" makes the prefix test compare the whole first cell, so "USD" does not match a
        // row beginning with "USDT|".
        const QString currency = row.cells.value(0).toString().trimmed() + u'|';
        qx::DbRows r;
        if (!MuhDb::rows(cn, QStringLiteral("SELECT RowID, [Values] FROM MUH_Dipnot WHERE Kodu = ? AND [Dönem] = ?"),
                         {row.kodu, row.donem}, &r, &st)) {
            dnFail(error, st, QStringLiteral("Dipnot satırı kaydedilemedi."));
            return DipNotSonuc::Hata;
        }
        // The row's own RowID is skipped, otherwise saving an existing line again would be refused
        // as a duplicate of itself.
        for (const auto &other : r.rows)
            if (other.value(0).toLongLong() != row.rowId && other.value(1).toString().startsWith(currency)) {
                if (error)
                    *error = QStringLiteral("Bu döviz kuru daha önce kullanılmış!");
                return DipNotSonuc::DovizKullanilmis;
            }
    }
    const QString values = dipNotSatirPaketle(tur, row.cells);
    // Remembered now because the insert branch overwrites row.rowId, and the failure path needs to
    // know which case it was.
    const bool isNew = row.rowId <= 0;
    bool ok = cn->begin(&st);
    if (ok && row.rowId > 0) {
        ok = MuhDb::exec(cn, QStringLiteral("UPDATE MUH_Dipnot SET [Values] = ? WHERE RowID = ?"), {values, row.rowId}, &st);
    } else if (ok) {
        ok = MuhDb::exec(cn,
                         QStringLiteral("INSERT INTO MUH_Dipnot ( [SıraNo], [Dönem], GB, Kodu, Tipi, Grid, [Values] ) "
                                        "VALUES ( ?, ?, ?, ?, ?, ?, ? )"),
                         {row.siraNo, row.donem, row.gb, row.kodu, row.tipi, QStringLiteral("Grid0%1").arg(tur), values}, &st);
        // Reads back the id of the inserted row as the highest one for this code, period, GB and
        // grid, inside the same transaction and before commit.
        QVariant id;
        if (ok)
            ok = MuhDb::scalar(cn,
                               QStringLiteral("SELECT MAX(RowID) FROM MUH_Dipnot WHERE Kodu = ? AND [Dönem] = ? AND GB = ? AND "
                                              "Grid = ?"),
                               {row.kodu, row.donem, row.gb, QStringLiteral("Grid0%1").arg(tur)}, &id, &st);
        row.rowId = id.toLongLong();
    }
    if (ok)
        ok = cn->commit(&st);
    if (!ok) {
        if (cn->depth() > 0)
            cn->rollback();
        // After a rollback the id just read belongs to no row; keeping it would turn the next
        // attempt into an update instead of an insert.
        if (isNew)
            row.rowId = 0;
        dnFail(error, st, QStringLiteral("Dipnot satırı kaydedilemedi."));
        return DipNotSonuc::Hata;
    }
    return DipNotSonuc::Tamam;
}

}  // namespace MdlMuhasebe
