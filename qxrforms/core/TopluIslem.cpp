/*
 * Runs three bulk jobs over ledger year files: opening a new year for many taxpayers, replacing
 * chosen descriptions and giving voucher lines another document type. Both edits start from a
 * Suzgec, which filtre turns into SQL text with its bound values; the description list, the
 * description edit and the preview share that condition, so they select rows alike. The document
 * type goes in two calls: evrakOnizleme fills a work table, and evrakTuruDegistir later writes
 * what stands in that table without looking at the filter again. Writes to the year file happen
 * inside a TiUnit, which undoes them on any early return.
 */
#include "qxrforms/core/TopluIslem.h"

#include "common/data/DbSchema.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>

namespace TopluIslem {

namespace {

// Bound values a statement: below the oldest SQLite limit of 999.
constexpr int tiChunk = 900;

// Translates the layer SQL with the connection's rewrite and runs it only if that succeeded, so
// one status carries the message of whichever step failed. The result is emptied first, so a
// failed call leaves no rows of an earlier one behind. The error text is touched on failure alone.
bool tiRows(const qx::DbConnectionPtr &cn, const QString &layerSql, const QVariantList &params, qx::DbRows *out,
            QString *error)
{
    qx::DbStatus st;
    QString sql;
    out->clear();
    if (!cn || !cn->isOpen()) {
        if (error)
            *error = QStringLiteral("Mükellef dosyası açık değil.");
        return false;
    }
    if (cn->rewrite(layerSql, &sql, &st) && cn->execRows(sql, params, out, &st))
        return true;
    if (error)
        *error = st.message;
    return false;
}

// Gives the marks of an IN list: 3 becomes "?, ?, ?". Zero would give empty brackets in the SQL;
// the callers here pass the size of a non-empty chunk or of the column list.
QString tiMarks(int n) { return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")); }

// An empty text is the sign of failure, so callers test the returned text and not the error. The
// pairs are placeholder and replacement in turn, as in "{where}" followed by the condition.
QString tiStored(const char *key, const QStringList &pairs, QString *error)
{
    const QString sql = MdlQuxorGenel::APP_query(QString::fromLatin1(key), pairs);
    if (sql.isEmpty() && error)
        *error = QStringLiteral("'%1' sorgusu ortak dosyada bulunamadı.").arg(QString::fromLatin1(key));
    return sql;
}

// The stored texts of the filtered rows: a listed (trimmed) description
// stands for every stored spelling of it.
bool tiStoredTexts(const qx::DbConnectionPtr &cn, int moduleKind, const Suzgec &s, QStringList *out, QString *error)
{
    out->clear();
    const Kosul k = filtre(moduleKind, s);
    QString sql;
    QVariantList params;
    if (moduleKind == 3) {
        sql = tiStored("topluIslem_ackOkuMUH", {QStringLiteral("{where}"), k.sql}, error);
        params = k.params;
    } else {
        QStringList parts;
        const QString one = tiStored("topluIslem_ackOkuDefter", {}, error);
        if (one.isEmpty())
            return false;
        // Each ticked book gets its own copy of the query and of the condition, so the values must
        // be repeated per copy. With two dates and one special code, two books need 2 x 3 = 6
        // values in the order of the copies.
        for (const QString &book : defterler(moduleKind, s)) {
            parts << QString(one).replace(QStringLiteral("{table}"), book).replace(QStringLiteral("{where}"), k.sql);
            params += k.params;
        }
        // With no book ticked there is nothing to read, which counts as success with an empty
        // list.
        if (parts.isEmpty())
            return true;
        sql = parts.join(QStringLiteral(" UNION "));
    }
    if (sql.isEmpty())
        return false;
    qx::DbRows rows;
    if (!tiRows(cn, sql, params, &rows, error))
        return false;
    for (const auto &r : rows.rows)
        if (!r.isEmpty() && !r.front().isNull())
            out->append(r.front().toString());
    return true;
}

// Maps ticked labels back to the exact spellings in the file, which the IN lists of the statements
// need. Both sides are trimmed and upper-cased before comparing, so a ticked "Mal" brings back
// "MAL " and " mal" as they are stored. The key must stay the same as the one aciklamalar uses to
// merge spellings, or a ticked label would miss some of its rows.
QStringList tiRawOf(const QStringList &stored, const QStringList &ticked)
{
    QSet<QString> want;
    for (const QString &t : ticked)
        want.insert(qx::upperTr(t.trimmed()));
    QStringList raw;
    for (const QString &v : stored)
        if (want.contains(qx::upperTr(v.trimmed())))
            raw << v;
    // A fixed order: the statements of a long list are the same each time.
    std::sort(raw.begin(), raw.end(), [](const QString &a, const QString &b) { return qx::compareTr(a, b) < 0; });
    return raw;
}

}  // namespace

// --- new working year ------------------------------------------------------------------

QList<YeniYilSatir> yeniYilListesi(int moduleKind, int newYear, bool *ok)
{
    QX_TRACE("TopluIslem", "YeniYil_Grid2Read");
    bool good = true;
    // The entries in force from the list; the year entries of each from the
    // document read whole.
    const QList<QVariantList> listed =
        MdlQuxorGenel::MKLListEX(moduleKind, {QStringLiteral("@GeciciIptal"), QStringLiteral("="), QStringLiteral("0"), QString()}, &good);
    bool read = true;
    const QList<MdlQuxorGenel::MklListEntry> entries = MdlQuxorGenel::MKLRead(moduleKind, &read);
    // Both reads must succeed for a true answer. The list is still built from whatever came back,
    // so a caller has to look at the flag before taking an empty or short list as the real state.
    if (ok)
        *ok = good && read;
    QHash<QString, bool> previous;
    // Only the year just before counts: for a new year 2025 a folder needs an entry for 2024, and
    // one whose last entry is 2023 is left out.
    for (const auto &e : entries)
        for (const auto &y : e.years)
            if (y.year == newYear - 1)
                previous.insert(e.folder, true);
    QList<YeniYilSatir> out;
    // Taxpayers are read from index 1 on; row 0 is skipped. Column 2 holds the list name and
    // column 3 the folder, which is the key into the set built above. Rows start unticked.
    for (int i = 1; i < listed.size(); ++i) {
        const QString folder = listed.at(i).value(3).toString();
        if (!previous.value(folder))
            continue;
        out.append({listed.at(i).value(2).toString(), folder, false});
    }
    return out;
}

QString yeniYilNotu(const QString &listeAdi, int newYear)
{
    return listeAdi + QLatin1Char('(') + QString::number(newYear) + QLatin1Char(')');
}

YeniYilCalisma yeniYilCalistir(const QString &moduleDir, const QList<YeniYilSatir> &rows, int newYear, bool overwrite,
                               QObject *parent, quxor::MessageHistory *history,
                               const std::function<void(int, const YeniYilSatir &)> &beforeRow,
                               const std::function<bool()> &cancelled)
{
    QX_TRACE("TopluIslem", "YeniYil_FinishProcess");
    YeniYilCalisma run;
    const int mode = overwrite ? 1 : 2;
    // The repair popup setting is shared by the whole program, so it is remembered here, switched
    // to 0 for the run and put back at the end. The loop leaves by break and not by return for
    // that reason; a new exit must restore the setting too.
    const int popup = mdlQuxorDB::puRepairPopup_int();
    mdlQuxorDB::puRepairPopupSet(0);
    for (int i = 0; i < rows.size(); ++i) {
        const YeniYilSatir &row = rows.at(i);
        if (beforeRow)
            beforeRow(i + 1, row);
        if (row.check) {
            const auto result = MdlQuxorGenel::puCreateNewYear(mode, row.listeAdi, qint16(newYear - 1), qint16(newYear),
                                                               moduleDir + row.path, parent, history);
            // A kept file is a taxpayer the run did nothing for.
            if (result == MdlQuxorGenel::NewYearResult::Declined && mode == 2 && history)
                history->add(yeniYilNotu(row.listeAdi, newYear));
            run.islenen.append({row.listeAdi, result});
        }
        if (cancelled && cancelled()) {
            // A cancel after the last row stopped nothing, so it is not reported as one: with 3
            // rows, a cancel at i = 2 gives 3 < 3, false, while at i = 1 it gives 2 < 3, true.
            run.iptal = i + 1 < rows.size();
            break;
        }
    }
    mdlQuxorDB::puRepairPopupSet(popup);
    return run;
}

// --- the filter -------------------------------------------------------------------------

QStringList hesapParcalari(const QString &text)
{
    QStringList out;
    QString part;
    for (const QChar ch : text.trimmed()) {
        // Plus and minus are both plain separators. "120-320" means the two prefixes 120 and 320,
        // not the accounts between them and not a subtraction.
        if (ch == QLatin1Char('+') || ch == QLatin1Char('-')) {
            if (!part.trimmed().isEmpty())
                out << part.trimmed();
            part.clear();
        } else {
            part += ch;
        }
    }
    // The last part has no separator behind it and is added here; without this "120+320" would
    // lose 320.
    if (!part.trimmed().isEmpty())
        out << part.trimmed();
    return out;
}

QList<int> fisTipleri(const Suzgec &s)
{
    QList<int> out;
    if (s.acilis)
        out << 1;
    if (s.mahsup)
        out << 4;
    if (s.tahsil)
        out << 2;
    if (s.tediye)
        out << 3;
    if (s.kapanis)
        out << 5;
    return out;
}

// Conditions and values grow side by side because the marks are filled by position: dates first,
// then special codes, then accounts. A new condition with a mark must append its value at the same
// point. Callers put their own values before or after the whole block, never inside it.
Kosul filtre(int moduleKind, const Suzgec &s)
{
    const bool muh = moduleKind == 3;
    const QString line = muh ? QStringLiteral("YD.") : QString();
    const QString head = muh ? QStringLiteral("YA.") : QString();
    QStringList parts;
    Kosul k;
    parts << QStringLiteral("( %1Kontrol = True )").arg(head);
    parts << QStringLiteral("( %1RowID > 0 )").arg(head);
    parts << QStringLiteral("( %1[Açıklama] IS NOT NULL )").arg(line) << QStringLiteral("( %1[Açıklama] <> '' )").arg(line);
    // A whole last day: entries with a time of day on it count too.
    parts << QStringLiteral("( %1Tarih >= ? )").arg(head) << QStringLiteral("( %1Tarih < ? )").arg(head);
    // The upper bound is the day after, excluded. For first and last day 45000 the condition is >=
    // 45000 and < 45001, so an entry at 45000.75 is still found.
    k.params << s.ilkTarih << s.sonTarih + 1;
    for (int i = 0; i < 3; ++i) {
        if (s.ozelKod[i].isEmpty())
            continue;
        parts << QStringLiteral("( %1[Özel Kod %2] LIKE ? )").arg(line).arg(i + 1);
        k.params << s.ozelKod[i];
    }
    // Accounts, sides and voucher types exist only in the general ledger; the books are filtered
    // by date, special codes and the common conditions above.
    if (muh) {
        const QStringList accounts = hesapParcalari(s.hesapKodu);
        // No account text means no condition, so every account passes. Otherwise each part is a
        // prefix: "120" is bound as "120%" and also finds "120.01". The OR group needs its
        // brackets, since the parts are joined with AND later.
        if (!accounts.isEmpty()) {
            QStringList any;
            for (const QString &a : accounts) {
                any << QStringLiteral("YD.[Hesap Kodu] LIKE ?");
                k.params << a + QLatin1Char('%');
            }
            parts << QStringLiteral("( ") + any.join(QStringLiteral(" OR ")) + QStringLiteral(" )");
        }
        QStringList sides;
        if (s.borc)
            sides << QStringLiteral("0");
        if (s.alacak)
            sides << QStringLiteral("1");
        // Unlike an empty account text, no ticked side selects nothing. The false condition stands
        // in for an IN list with empty brackets, which would not be valid SQL everywhere; the
        // voucher types below follow the same rule.
        parts << (sides.isEmpty() ? QStringLiteral("( 1 = 0 )")
                                  : QStringLiteral("( YD.BA IN ( %1 ) )").arg(sides.join(QStringLiteral(", "))));
        QStringList types;
        for (int t : fisTipleri(s))
            types << QString::number(t);
        parts << (types.isEmpty() ? QStringLiteral("( 1 = 0 )")
                                  : QStringLiteral("( YA.[Fiş Tipi] IN ( %1 ) )").arg(types.join(QStringLiteral(", "))));
    }
    k.sql = parts.join(QStringLiteral(" AND "));
    return k;
}

// Without a ticked book, or for another module kind, the list is empty; aciklamaDegistir then
// finds no descriptions and ends with zero rows changed, not with an error.
QStringList defterler(int moduleKind, const Suzgec &s)
{
    QStringList out;
    if (moduleKind == 2) {
        if (s.gider)
            out << QStringLiteral("ISL_Gider");
        if (s.gelir)
            out << QStringLiteral("ISL_Gelir");
    } else if (moduleKind == 5) {
        if (s.gider)
            out << QStringLiteral("SMD_Gider");
        if (s.gelir)
            out << QStringLiteral("SMD_Gelir");
    }
    return out;
}

bool tarihlerDonemde(const QDate &ilk, const QDate &son, const qx::DbConnectionPtr &cn)
{
    // gdtTrhONAR_MinMax returns the date moved into the allowed range, so a date is accepted only
    // when it comes back unchanged. Equal first and last days pass the final comparison.
    for (const QDate &d : {ilk, son})
        if (!d.isValid() || MdlQuxorGenel::gdtTrhONAR_MinMax(d, true, ServiceDb::DbRef(cn)) != d)
            return false;
    return ilk <= son;
}

bool aciklamalar(const qx::DbConnectionPtr &cn, int moduleKind, const Suzgec &s, QStringList *out, QString *error)
{
    QX_TRACE("TopluIslem", "AckDuz_AckOku");
    out->clear();
    QStringList stored;
    if (!tiStoredTexts(cn, moduleKind, s, &stored, error))
        return false;
    QSet<QString> seen;
    for (const QString &v : std::as_const(stored)) {
        const QString t = v.trimmed();
        // Spellings that differ only in case or outer blanks become one label, and the first one
        // read is the one shown. Texts of blanks alone are dropped here, since the SQL condition
        // excludes only null and empty ones.
        if (t.isEmpty() || seen.contains(qx::upperTr(t)))
            continue;
        seen.insert(qx::upperTr(t));
        out->append(t);
    }
    std::sort(out->begin(), out->end(), [](const QString &a, const QString &b) { return qx::compareTr(a, b) < 0; });
    return true;
}

// --- the edits --------------------------------------------------------------------------

namespace {

// Starts from a fresh result, so a row count gathered before the failure is not reported for
// statements that are rolled back.
Duzeltme tiFail(const QString &why)
{
    Duzeltme d;
    d.sonuc = Sonuc::Hata;
    d.hata = why;
    return d;
}

// One unit of work on the year file: rolled back unless committed.
class TiUnit
{
public:
    explicit TiUnit(const qx::DbConnectionPtr &cn) : cn_(cn) { open_ = cn_ && cn_->begin(&st_); }
    ~TiUnit()
    {
        if (open_)
            cn_->rollback();
    }
    TiUnit(const TiUnit &) = delete;
    TiUnit &operator=(const TiUnit &) = delete;
    bool open() const { return open_; }
    bool commit()
    {
        // Cleared before the commit is tried: after this point the destructor must not roll back,
        // neither a finished commit nor one whose failure is already rolled back here. That
        // rollback gets no status, so error() still tells why the commit failed.
        open_ = false;
        if (cn_->commit(&st_))
            return true;
        cn_->rollback();
        return false;
    }
    QString error() const { return st_.message; }

private:
    qx::DbConnectionPtr cn_;
    qx::DbStatus st_;
    bool open_ = false;
};

}  // namespace

Duzeltme aciklamaDegistir(const qx::DbConnectionPtr &cn, int moduleKind, const Suzgec &s, const QStringList &ticked,
                          const QString &target, const YazmaYetkisi &yetki)
{
    QX_TRACE("TopluIslem", "AckDuz_FinishProcess");
    Duzeltme d;
    // A missing permission function counts as a refusal. The question comes before the other
    // checks, so an unauthorised call does not read the file.
    if (!yetki || !yetki()) {
        d.sonuc = Sonuc::Yetkisiz;
        return d;
    }
    const QString title = target.trimmed();
    if (ticked.isEmpty() || title.isEmpty()) {
        d.sonuc = Sonuc::Bos;
        return d;
    }
    QString why;
    QStringList stored;
    if (!tiStoredTexts(cn, moduleKind, s, &stored, &why))
        return tiFail(why);
    const QStringList raw = tiRawOf(stored, ticked);
    // One unit spans all chunks and tables. Each return below leaves through its destructor, so a
    // failure in the second chunk also undoes the first.
    TiUnit unit(cn);
    if (!unit.open())
        return tiFail(unit.error());
    const Kosul k = filtre(moduleKind, s);
    QStringList tables;
    if (moduleKind == 3)
        tables << QStringLiteral("MUH_YevmiyeDetay");
    else
        tables = defterler(moduleKind, s);
    // 2000 spellings run as 900, 900 and 200. The chunk size leaves room for the other values of
    // the statement: in the general ledger the title, two dates and up to three special codes make
    // 906, plus one for each account prefix.
    for (int from = 0; from < raw.size(); from += tiChunk) {
        const QStringList part = raw.mid(from, tiChunk);
        for (const QString &table : std::as_const(tables)) {
            QString sql;
            QVariantList params{title};
            if (moduleKind == 3) {
                // The lines of the filter, found through their headers.
                sql = QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Açıklama] = ? WHERE RowID IN ( SELECT YD.RowID FROM "
                                     "MUH_YevmiyeDetay AS YD INNER JOIN MUH_YevmiyeAna AS YA ON YA.RowID = YD.YevmiyeRowID "
                                     "WHERE %1 AND YD.[Açıklama] IN ( %2 ) )")
                          .arg(k.sql, tiMarks(int(part.size())));
            } else {
                sql = QStringLiteral("UPDATE [%1] SET [Açıklama] = ? WHERE %2 AND [Açıklama] IN ( %3 )")
                          .arg(table, k.sql, tiMarks(int(part.size())));
            }
            // The order follows the marks in the statement: the new title in SET, the filter's
            // values, then the spellings of the IN list.
            params += k.params;
            for (const QString &v : part)
                params << v;
            qx::DbRows out;
            if (!tiRows(cn, sql, params, &out, &why))
                return tiFail(why);
            d.sayi += out.affected;
        }
    }
    if (!unit.commit())
        return tiFail(unit.error());
    d.sonuc = Sonuc::Tamam;
    return d;
}

// The order is a contract: the type list in tiWorkTable matches it by index, the preview query has
// to return its columns in it for the insert, and the preview's sort reads the date at index 1 and
// the account code at index 3. Moving a name means changing all of these.
QStringList evrakTabloAlanlari()
{
    return {QStringLiteral("RowID"),       QStringLiteral("Tarih"),      QStringLiteral("YA_Ack"),
            QStringLiteral("Hesap Kodu"),  QStringLiteral("Hesap Adı"),  QStringLiteral("Kaynak Program"),
            QStringLiteral("Evrak Türü"),  QStringLiteral("Evrak Tarihi"), QStringLiteral("Evrak No"),
            QStringLiteral("YD_Ack"),      QStringLiteral("xTutarB"),    QStringLiteral("xTutarA"),
            QStringLiteral("Özel Kod 1"),  QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3")};
}

namespace {

bool tiWorkTable(const qx::DbConnectionPtr &work, QString *error)
{
    qx::DbStatus st;
    // An existing table is only emptied and keeps the columns it was made with.
    if (work->tableExists(kEvrakTablo)) {
        if (work->exec(QStringLiteral("DELETE FROM [%1]").arg(kEvrakTablo), {}, &st))
            return true;
    } else {
        std::vector<qx::DbColumnInfo> cols;
        const QStringList names = evrakTabloAlanlari();
        // One type for each name, by position: index 0 is the number RowID, indexes 10 and 11 are
        // the two amounts.
        const char *types[] = {"LNG", "DATE", "TXT", "TXT", "TXT", "LNG", "LNG", "DATE", "TXT",
                               "TXT", "DBL", "DBL", "TXT", "TXT", "TXT"};
        for (int i = 0; i < names.size(); ++i) {
            qx::DbColumnInfo c;
            (void)qx::parseColumnType(QString::fromLatin1(types[i]), QString(), &c);  // known types
            c.name = names.at(i);
            // RowID is the primary key, so a voucher line can stand in the preview only once; a
            // query returning it twice would make the insert fail.
            c.primaryKey = i == 0;
            cols.push_back(c);
        }
        if (qx::createTable(work, kEvrakTablo, cols, &st))
            return true;
    }
    if (error)
        *error = st.message;
    return false;
}

}  // namespace

bool evrakOnizleme(const qx::DbConnectionPtr &cn, const qx::DbConnectionPtr &work, const Suzgec &s,
                   const QStringList &ticked, const QList<int> &modules, int newType, int *rows, QString *error)
{
    QX_TRACE("TopluIslem", "EvrDuz_Grid6Read");
    *rows = 0;
    if (!work || !work->isOpen()) {
        if (error)
            *error = QStringLiteral("Çalışma dosyası açılamadı.");
        return false;
    }
    // Emptied before anything is read, so a preview that fails or finds nothing leaves no older
    // lines for evrakTuruDegistir to write.
    if (!tiWorkTable(work, error))
        return false;
    QStringList stored;
    if (!tiStoredTexts(cn, 3, s, &stored, error))
        return false;
    const QStringList raw = tiRawOf(stored, ticked);
    // Nothing to look for is a valid, empty preview. Going on would build an IN list without
    // marks.
    if (raw.isEmpty() || modules.isEmpty())
        return true;
    const Kosul k = filtre(3, s);
    const QString base = tiStored("topluIslem_evrOnizleme", {}, error);
    if (base.isEmpty())
        return false;
    QStringList mods;
    QVariantList modParams;
    for (int m : modules) {
        mods << QStringLiteral("?");
        modParams << m;
    }
    QList<QVariantList> all;
    for (int from = 0; from < raw.size(); from += tiChunk) {
        const QStringList part = raw.mid(from, tiChunk);
        const QString where = k.sql + QStringLiteral(" AND ( YD.[Açıklama] IN ( %1 ) ) AND ( YA.[Kaynak Program] IN ( %2 ) )")
                                          .arg(tiMarks(int(part.size())), mods.join(QStringLiteral(", ")));
        // The new type is an integer and goes into the text directly. The stored query may hold
        // {where} only once, because the values of the condition are bound once, in the order
        // filter, descriptions, modules.
        const QString sql = QString(base)
                                .replace(QStringLiteral("{yeniTur}"), QString::number(newType))
                                .replace(QStringLiteral("{where}"), where);
        QVariantList params = k.params;
        for (const QString &v : part)
            params << v;
        params += modParams;
        qx::DbRows out;
        if (!tiRows(cn, sql, params, &out, error))
            return false;
        for (auto &r : out.rows)
            all.append(QVariantList(r.begin(), r.end()));
    }
    if (raw.size() > tiChunk) {
        // Chunks come back each in order; the preview's order is over all.
        const auto less = [](const QVariantList &a, const QVariantList &b) {
            if (a.at(1).toDouble() != b.at(1).toDouble())
                return a.at(1).toDouble() < b.at(1).toDouble();
            return qx::compareTr(a.at(3).toString(), b.at(3).toString()) < 0;
        };
        // Sorts by date, then by account code in Turkish order; the stable sort leaves lines equal
        // in both as they were read. Up to 900 spellings make a single chunk, which keeps the
        // query's own order.
        std::stable_sort(all.begin(), all.end(), less);
    }
    const QStringList cols = evrakTabloAlanlari();
    QStringList quoted;
    for (const QString &c : cols)
        quoted << QLatin1Char('[') + c + QLatin1Char(']');
    qx::DbStatus st;
    bool ok = work->begin(&st);
    ok = ok && work->execMany(QStringLiteral("INSERT INTO [%1] ( %2 ) VALUES ( %3 )")
                                  .arg(kEvrakTablo, quoted.join(QStringLiteral(", ")), tiMarks(int(cols.size()))),
                              all, &st);
    ok = ok && work->commit(&st);
    if (!ok) {
        // A failed begin leaves no transaction to undo, hence the depth test. The rollback is
        // given no status, so the message of the failed step survives for the caller.
        if (work->depth() > 0)
            work->rollback();
        if (error)
            *error = st.message;
        return false;
    }
    *rows = int(all.size());
    return true;
}

Duzeltme evrakTuruDegistir(const qx::DbConnectionPtr &cn, const qx::DbConnectionPtr &work, const YazmaYetkisi &yetki)
{
    QX_TRACE("TopluIslem", "EvrDuz_FinishProcessMUH");
    Duzeltme d;
    if (!yetki || !yetki()) {
        d.sonuc = Sonuc::Yetkisiz;
        return d;
    }
    QString why;
    qx::DbRows counted;
    // A missing work table means that no preview was made, which is reported as nothing to do and
    // not as an error.
    if (!work || !work->tableExists(kEvrakTablo)) {
        d.sonuc = Sonuc::Bos;
        return d;
    }
    if (!tiRows(work, QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(kEvrakTablo), {}, &counted, &why))
        return tiFail(why);
    const int previewed = counted.rows.empty() ? 0 : counted.rows.front().value(0).toInt();
    if (previewed == 0) {
        d.sonuc = Sonuc::Bos;
        return d;
    }
    // A work table of the same engine is reached from the year file: one
    // statement per type. Otherwise the pairs go in statements of many keys.
    const QString ref = work->engine() == cn->engine() ? mdlDatabaseAdo::DBExtTableRef(work, kEvrakTablo, QStringLiteral("xTmp"))
                                                       : QString();
    // The year file lets the work file go again once the edit is over.
    struct Release {
        qx::DbConnectionPtr cn;
        QString path;
        ~Release() { cn->releaseAttachment(path); }
    } release{cn, work->path()};
    qx::DbRows types;
    // A failing query here is not an error: no text is asked for, and the edit takes the second
    // way, which reads the pairs through the work connection.
    const bool linked = !ref.isEmpty() &&
                        tiRows(cn, QStringLiteral("SELECT DISTINCT xTmp.[Evrak Türü] FROM %1 WHERE xTmp.[Evrak Türü] IS NOT NULL").arg(ref),
                               {}, &types, nullptr);
    // Declared after release and therefore destroyed first: the transaction is finished or rolled
    // back before the work file is let go.
    TiUnit unit(cn);
    if (!unit.open())
        return tiFail(unit.error());
    if (linked) {
        // The same type is bound twice, as the new value and as the key that picks its lines.
        // Lines with an emptied type were left out of the type list, so no statement reaches them.
        for (const auto &r : types.rows) {
            qx::DbRows out;
            if (!tiRows(cn,
                        QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Evrak Türü] = ? WHERE RowID IN ( SELECT xTmp.RowID FROM %1 "
                                       "WHERE xTmp.[Evrak Türü] = ? )")
                            .arg(ref),
                        {r.value(0), r.value(0)}, &out, &why))
                return tiFail(why);
        }
    } else {
        qx::DbRows pairs;
        if (!tiRows(work, QStringLiteral("SELECT RowID, [Evrak Türü] FROM [%1] ORDER BY [Evrak Türü], RowID").arg(kEvrakTablo), {},
                    &pairs, &why))
            return tiFail(why);
        // A hash has no fixed order of its keys, so the types are also listed as they first
        // appear. With the sorted query above, the updates run in the same order each time.
        QHash<qint64, QList<QVariant>> byType;
        QList<qint64> order;
        for (const auto &r : pairs.rows) {
            // An emptied type means that the voucher line keeps the one it has.
            if (r.value(1).isNull() || r.value(1).toString().trimmed().isEmpty())
                continue;
            const qint64 t = r.value(1).toLongLong();
            if (!byType.contains(t))
                order << t;
            byType[t] << r.value(0);
        }
        for (qint64 t : std::as_const(order)) {
            const QList<QVariant> &ids = byType[t];
            for (int from = 0; from < ids.size(); from += tiChunk) {
                const QList<QVariant> part = ids.mid(from, tiChunk);
                QVariantList params{t};
                params += part;
                qx::DbRows out;
                if (!tiRows(cn,
                            QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Evrak Türü] = ? WHERE RowID IN ( %1 )")
                                .arg(tiMarks(int(part.size()))),
                            params, &out, &why))
                    return tiFail(why);
            }
        }
    }
    if (!unit.commit())
        return tiFail(unit.error());
    d.sonuc = Sonuc::Tamam;
    d.sayi = previewed;
    return d;
}

}  // namespace TopluIslem
