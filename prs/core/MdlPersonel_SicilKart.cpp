/*
 * Loads an employee's card from its database tables into memory, applies the rules for dates,
 * family rows and monthly pay, writes the card back and runs the entry and exit notices that may
 * follow a save. The card's mode steers both directions: 1 opens and updates an existing employee,
 * 0 starts a blank one, and 2 and 3 copy one and save it as new rows. prSave_int runs the table
 * savers inside one transaction, with PRS_Isci01 first, because that step settles the code the
 * others use as their key. Dates travel as day counts from 30 December 1899, and an empty value or
 * 0 means no date. Failures come back as false, a non-zero code or a status, mostly with a Turkish
 * text.
 */
#include "prs/core/MdlPersonel_SicilKart.h"

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Hesap.h"
#include "prs/core/MdlPersonel_PuanHazirla.h"
#include "prs/core/MdlPersonel_Vergi.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/mdlQuxSelenium.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <QtCore/QDate>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

namespace MdlPersonel {

namespace {

// These texts serve both as record keys and, through kartKomut, as column names in the SQL, so a
// changed letter here breaks the lookup and the statement alike.
const QString kKodu = QStringLiteral("Kodu");
const QString kGiris = QStringLiteral("Giriş Tarihi");
const QString kCikis = QStringLiteral("Çıkış Tarihi");
const QString kNeden = QStringLiteral("İşten Çıkış Nedeni");
const QString kHizmet = QStringLiteral("fld_00_hizmetIndirimiæ");
const QString kPuanNo = QStringLiteral("fld_00_puanNoæ");

// The floor drops a time of day before the days are added: 45292 and 45292.75 both give 1 January
// 2024. kartGun is the way back and yields whole days.
QDate kartTarih(double day) { return QDate(1899, 12, 30).addDays(qint64(std::floor(day))); }
double kartGun(const QDate &d) { return double(QDate(1899, 12, 30).daysTo(d)); }
bool kartTarihVar(const QVariant &v) { return v.isValid() && !v.isNull() && !v.toString().isEmpty() && v.toDouble() != 0; }

void kartHata(QString *error, const QString &text)
{
    // A caller may pass no error pointer; the text is then dropped, and the false or the code it
    // gets back still tells of the failure.
    if (error)
        *error = text;
}

// The card's error box that closes by itself after `seconds`.
void kartUyari(const QString &text, int seconds, const QString &title = QString())
{
    qx::MessageRequest m;
    m.text = text;
    m.title = title;
    m.icon = qx::IconCritical;
    m.timeoutSeconds = seconds;
    m.source = QStringLiteral("Personel");
    (void)qx::showMessage(m);
}

// The columns of a table on this connection, in its spelling.
const qx::DbTableInfo *kartTablo(const ServiceDb::Connection &cn, const QString &table) { return cn->tableInfo(table); }

// The record's value of a column, found without regard to case.
bool kartAlan(const Record &r, const QString &column, QVariant *value)
{
    // An exact key wins and saves the scan, also when another key differs from it in case alone.
    // The scan covers a record whose keys are spelled otherwise than the table's columns. On false
    // the output value stays untouched.
    const auto exact = r.constFind(column);
    if (exact != r.constEnd()) {
        *value = *exact;
        return true;
    }
    for (auto it = r.cbegin(); it != r.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0) {
            *value = it.value();
            return true;
        }
    return false;
}

// The statement that writes a row of the record's fields that are columns
// of the table (a field that is no column never reaches SQL). `keys` name
// the WHERE of an update; an insert names them as columns like the others.
// An update without a field to set gives no statement.
bool kartKomut(const ServiceDb::Connection &cn, const QString &table, const Record &r, const QStringList &keys,
               bool insert, QString *sqlOut, QVariantList *valuesOut, QString *error)
{
    const qx::DbTableInfo *t = kartTablo(cn, table);
    if (!t) {
        kartHata(error, table + QStringLiteral(" tablosu bulunamadı."));
        return false;
    }
    QStringList names;
    QVariantList values;
    QVariantList keyValues;
    // The key values are gathered first and in the order of `keys`, since the WHERE parts and the
    // insert columns are later built in that same order. A key the record lacks stops the
    // statement here, because an update without it would reach more rows than the one meant.
    for (const QString &k : keys) {
        QVariant v;
        if (!kartAlan(r, k, &v)) {
            kartHata(error, table + QStringLiteral(": ") + k + QStringLiteral(" değeri yok."));
            return false;
        }
        keyValues << v;
    }
    // The walk follows the table's columns, not the record's fields, so two records with the same
    // fields give the same SQL text. kartEkleCok compares those texts to decide which rows can
    // share a batch.
    for (const qx::DbColumnInfo &c : t->columns) {
        const bool isKey = std::any_of(keys.cbegin(), keys.cend(),
                                       [&](const QString &k) { return k.compare(c.name, Qt::CaseInsensitive) == 0; });
        if (isKey)
            continue;
        QVariant v;
        // A column the record does not hold is left out altogether: an update keeps the stored
        // value and an insert leaves the column to the database. A field that is present but null
        // is written as null.
        if (!kartAlan(r, c.name, &v))
            continue;
        names << c.name;
        values << v;
    }
    // The values must follow the question marks. With key Kodu = A1 and field Adı = Ali, the
    // insert reads ( [Kodu], [Adı] ) VALUES ( ?, ? ) and takes A1, Ali; the update reads SET [Adı]
    // = ? WHERE [Kodu] = ? and takes Ali, A1. That is why the key values go in front in one branch
    // and at the end in the other.
    QString sql;
    if (insert) {
        QStringList cols, marks;
        for (const QString &k : keys)
            cols << QLatin1Char('[') + k + QLatin1Char(']');
        for (const QString &n : names)
            cols << QLatin1Char('[') + n + QLatin1Char(']');
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" ( ") + cols.join(QStringLiteral(", ")) +
              QStringLiteral(" ) VALUES ( ") + marks.join(QStringLiteral(", ")) + QStringLiteral(" )");
        values = keyValues + values;
    } else {
        // Without this exit the update would read SET followed directly by WHERE, which is no
        // valid statement. The empty text with a true result tells kartYaz that there is nothing
        // to run.
        if (names.isEmpty()) {
            sqlOut->clear();
            valuesOut->clear();
            return true;
        }
        QStringList sets, where;
        for (const QString &n : names)
            sets << QLatin1Char('[') + n + QStringLiteral("] = ?");
        for (const QString &k : keys)
            where << QLatin1Char('[') + k + QStringLiteral("] = ?");
        sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
              QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
        values += keyValues;
    }
    *sqlOut = sql;
    *valuesOut = values;
    return true;
}

// A row written as kartKomut makes it; `affected` gets the rows an update
// touched (1 for an update with nothing to set).
bool kartYaz(const ServiceDb::Connection &cn, const QString &table, const Record &r, const QStringList &keys,
              bool insert, QString *error, int *affected = nullptr)
{
    QString sql;
    QVariantList values;
    if (!kartKomut(cn, table, r, keys, insert, &sql, &values, error))
        return false;
    // Reporting one row here lets the savers keep their test for exactly one touched row; a record
    // that holds nothing but keys would otherwise look like a missing row.
    if (sql.isEmpty()) {
        if (affected)
            *affected = 1;
        return true;
    }
    QString err;
    int n = 0;
    if (!ServiceDb::exec(cn, sql, values, &err, &n)) {
        kartHata(error, table + QStringLiteral(" yazılamadı: ") + err);
        return false;
    }
    if (affected)
        *affected = n;
    return true;
}

// New rows of one table: rows of the same columns go in one batch (one COPY
// inside the transaction on PostgreSQL), others one by one.
bool kartEkleCok(const ServiceDb::Connection &cn, const QString &table, const QList<Record> &rows, const QStringList &keys,
                 QString *error)
{
    QString batchSql;
    QList<QVariantList> batch;
    for (const Record &r : rows) {
        QString sql;
        QVariantList values;
        if (!kartKomut(cn, table, r, keys, true, &sql, &values, error))
            return false;
        // The first row's statement becomes the batch's, and rows with another statement run at
        // once, ahead of the batch. With statements A, B, A the second row is written first and
        // the other two together after it, so the order of `rows` is not the order of writing. An
        // empty list writes nothing and succeeds. If a later write fails, the rows already written
        // are taken back by the caller's transaction, not here.
        if (batch.isEmpty() || sql == batchSql) {
            batchSql = sql;
            batch << values;
            continue;
        }
        QString err;
        if (!ServiceDb::exec(cn, sql, values, &err)) {
            kartHata(error, table + QStringLiteral(" yazılamadı: ") + err);
            return false;
        }
    }
    for (const QVariantList &values : std::as_const(batch))
        ServiceDb::record(cn, batchSql, values);  // as each row's statement, for a recorder
    qx::DbStatus st;
    if (!batch.isEmpty() && !cn->insertRows(batchSql, batch, &st)) {
        kartHata(error, table + QStringLiteral(" yazılamadı: ") + st.message);
        return false;
    }
    return true;
}

// The default row of a table: each column's default, a null without one.
Record kartVarsayilanSatir(const ServiceDb::Connection &cn, const QString &table, const QStringList &skip = QStringList())
{
    Record r;
    // An unknown table gives an empty record and no error, which is why prKartVarsayilan checks
    // its tables before it asks for defaults.
    if (const qx::DbTableInfo *t = kartTablo(cn, table))
        for (const qx::DbColumnInfo &c : t->columns) {
            if (skip.contains(c.name, Qt::CaseInsensitive))
                continue;
            r.insert(c.name, c.defaultValue.isValid() ? c.defaultValue : QVariant());
        }
    return r;
}

// Reads the fields of the first row of `sql` into the record's fields of the
// same name (a field the row lacks keeps its value); false on a fault.
bool kartOku(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &params, Record &into,
              bool *found, QString *error)
{
    Record row;
    if (!puIlkKayit(cn, sql, params, &row, found, error))
        return false;
    // Values are laid over what the record already holds, so the defaults put in earlier survive
    // for columns the source table does not have. A true result says only that the query ran;
    // whether a row was there is told by `found`.
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        into.insert(it.key(), it.value());
    return true;
}

// prKartOku copies into a month only the fields its default row already has, so a column skipped
// here is not read from PRS_PuanDef either. The key columns come back in prSavePuandef_int, which
// adds code, month and number to each row it writes.
const QStringList &puanDefSkip()
{
    // The key columns and the daily hours, which the card does not show.
    static const QStringList s{QStringLiteral("Kodu"), QStringLiteral("Ay"), QStringLiteral("fld_00_puanNoæ"),
                               QStringLiteral("Günlük Saat")};
    return s;
}

}  // namespace

// --- Employer window -----------------------------------------------------------

IsverenPencere prSetDate(const ServiceDb::Connection &target)
{
    IsverenPencere w;
    Record f;
    bool found = false;
    if (!puIlkKayit(target, QStringLiteral("SELECT [İşe Başlama Tarihi], [İşi Bırakma Tarihi] FROM PRS_Firma"), {}, &f,
                    &found, &w.error))
        return w;
    const QVariant first = f.value(QStringLiteral("İşe Başlama Tarihi"));
    const QVariant last = f.value(QStringLiteral("İşi Bırakma Tarihi"));
    // An employer without a start date gets 0 and one without an end date gets 31 December 3000,
    // so the window is open on that side and the clamping code needs no special case. The caller
    // must test `ok` before using the bounds.
    w.first = kartTarihVar(first) ? std::floor(first.toDouble()) : 0;
    w.last = kartTarihVar(last) ? std::floor(last.toDouble()) : kartGun(QDate(3000, 12, 31));
    w.ok = true;
    return w;
}

// Moves a day to the nearest bound of the window. For a window of 45292 to 45322, the day 45290
// becomes 45292 and 45400 becomes 45322. A day of 0, meaning no date, becomes the window's first
// day, or stays 0 when the employer has no start date.
double prPencereIci(double day, const IsverenPencere &w)
{
    if (day < w.first)
        return w.first;
    if (day > w.last)
        return w.last;
    return day;
}

// --- Reading -------------------------------------------------------------------

bool prKartVarsayilan(SicilKart &card, const ServiceDb::Connection &target, QString *error)
{
    // The tables are checked before the card is touched, so a missing one leaves the card as it
    // was. The loads that follow rely on the defaults being complete.
    for (const char *t : {"PRS_Isci01", "PRS_Isci02", "PRS_Isci04", "PRS_PuanDef"})
        if (!kartTablo(target, QString::fromLatin1(t))) {
            kartHata(error, QString::fromLatin1(t) + QStringLiteral(" tablosu bulunamadı."));
            return false;
        }
    card.isci01 = kartVarsayilanSatir(target, QStringLiteral("PRS_Isci01"));
    card.isci02 = kartVarsayilanSatir(target, QStringLiteral("PRS_Isci02"));
    // The photograph is kept out of the record because it lives in card.resim; prSaveIsci04_int
    // puts it back into the row it writes.
    card.isci04 = kartVarsayilanSatir(target, QStringLiteral("PRS_Isci04"), {QStringLiteral("Resim")});
    for (Record *r : {&card.isci01, &card.isci02, &card.isci04})
        r->insert(kKodu, QString());
    card.resim.clear();
    card.aile.clear();
    card.aileSilinen.clear();
    Record month = kartVarsayilanSatir(target, QStringLiteral("PRS_PuanDef"), puanDefSkip());
    // Every field of a month starts as 0, not null, and prKartOku keeps to this by turning a null
    // it reads into 0. The few fields with another starting value are set after this loop, which
    // would wipe them otherwise.
    for (auto it = month.begin(); it != month.end(); ++it)
        it.value() = 0;
    month.insert(QStringLiteral("Gün"), 30);
    month.insert(QStringLiteral("Net_Brüt"), 2);
    month.insert(QStringLiteral("Ücret Tipi"), 2);
    month.insert(QStringLiteral("fld_00_asgUcrVrgIstUygulaæ"), true);
    // The first index is the timesheet number less one and the second the month less one, so
    // puanDef[0][0] is January of timesheet 1. Only the first of the three timesheets starts with
    // insurance branch 1; the other two start with 0, which prSavePuandef_int and sigortali read
    // as not insured.
    for (int n = 0; n < 3; ++n)
        for (int m = 0; m < 12; ++m) {
            Record r = month;
            r.insert(QStringLiteral("Sigorta Kolu"), n == 0 ? 1 : 0);
            card.puanDef[n][m] = r;
        }
    return true;
}

// Gives what is left of an amount after the use recorded in the source, not below zero: 1000 with
// 350.50 used leaves 649.50, and 1000 with 1200 used leaves 0. When the sum of the use cannot be
// read, that failed result is handed on with its error.
Amount prHizmetKalan_dbl(double amount, const QString &code, const ServiceDb::Connection &source)
{
    Amount used = puGvAskIndrmTplm_dbl(0, code, source, 0);
    if (!used.ok)
        return used;
    Amount out;
    out.ok = true;
    out.value = std::max(0.0, puYuvarla2(amount - used.value));
    return out;
}

// Fills the card in layers: the target's defaults first, the source's rows over them, and last the
// changes a new or copied employee needs. The card is altered in place, so after a false result it
// may be half filled and must not be saved.
bool prKartOku(SicilKart &card, const KartAcma &how, const ServiceDb::Connection &source,
               const ServiceDb::Connection &target, QString *error)
{
    QX_TRACE("MdlPersonel", "prKartOku");
    if (!prKartVarsayilan(card, target, error))
        return false;
    card.mode = how.mode;
    card.code = how.mode == 0 ? QString() : how.code;
    card.changed01 = card.changed02 = card.changed04 = card.changedAile = card.changedPuanDef = false;
    const IsverenPencere w = prSetDate(target);
    if (!w.ok) {
        kartHata(error, QStringLiteral("İşveren bilgileri okunamadı: ") + w.error);
        return false;
    }
    // The day is clamped to the target employer's window, since the card will be saved there; it
    // becomes the entry date of a new or copied employee further down.
    const double today = prPencereIci(how.today, w);
    if (!card.code.isEmpty()) {
        bool found = false;
        if (!kartOku(source, QStringLiteral("SELECT * FROM PRS_Isci01 WHERE Kodu = ?"), {card.code}, card.isci01,
                      &found, error))
            return false;
        if (!found) {
            kartHata(error, QStringLiteral("Personel bulunamadı (") + card.code + QStringLiteral(")."));
            return false;
        }
        // A missing PRS_Isci01 row ends the load, but here and for PRS_Isci04 only a fault does:
        // without a row the card opens with the defaults in those fields.
        if (!kartOku(source, QStringLiteral("SELECT * FROM PRS_Isci02 WHERE Kodu = ?"), {card.code}, card.isci02,
                      &found, error))
            return false;
        Record r04;
        if (!puIlkKayit(source, QStringLiteral("SELECT * FROM PRS_Isci04 WHERE Kodu = ?"), {card.code}, &r04, &found,
                        error))
            return false;
        if (found) {
            // Department, special codes and account codes stay with their
            // employer: a copy keeps the defaults; the photograph goes along.
            if (how.mode != 3)
                for (auto it = r04.cbegin(); it != r04.cend(); ++it)
                    if (it.key().compare(QStringLiteral("Resim"), Qt::CaseInsensitive) != 0)
                        card.isci04.insert(it.key(), it.value());
            card.resim = r04.value(QStringLiteral("Resim")).toByteArray();
        }
        const ServiceDb::Rows fam = ServiceDb::query(
            source, QStringLiteral("SELECT * FROM PRS_Personel_Aile WHERE PrsKodu = ? ORDER BY RowID"), {card.code});
        if (!fam.ok) {
            kartHata(error, QStringLiteral("Aile bilgileri okunamadı: ") + fam.error);
            return false;
        }
        for (const QVariantList &row : fam.rows) {
            Record r;
            for (int i = 0; i < fam.columns.size(); ++i)
                r.insert(fam.columns.at(i), row.at(i));
            // RowID 0 marks a family row as new for prSaveIsciAile_int. With the old number kept,
            // saving a copy would go through the update path and aim at the original employee's
            // row instead of adding one.
            if (how.mode == 2 || how.mode == 3)
                r.insert(QStringLiteral("RowID"), 0);
            card.aile << r;
        }
        for (int n = 1; n <= 3; ++n) {
            const ServiceDb::Rows pd = ServiceDb::query(
                source, QStringLiteral("SELECT * FROM PRS_PuanDef WHERE Kodu = ? AND fld_00_puanNoæ = ? ORDER BY Ay"),
                {card.code, n});
            if (!pd.ok) {
                kartHata(error, QStringLiteral("Aylık puantaj bilgileri okunamadı: ") + pd.error);
                return false;
            }
            const int ay = int(pd.columns.indexOf(QStringLiteral("Ay")));
            for (const QVariantList &row : pd.rows) {
                // The month comes from the data and is used as an array index, so rows outside 1
                // to 12 are passed over. A result without the column Ay gives month 0 for each row
                // and leaves the defaults in place.
                const int m = ay >= 0 ? row.at(ay).toInt() : 0;
                if (m < 1 || m > 12)
                    continue;
                Record &into = card.puanDef[n - 1][m - 1];
                for (int i = 0; i < pd.columns.size(); ++i)
                    if (into.contains(pd.columns.at(i)))
                        into.insert(pd.columns.at(i), row.at(i).isNull() ? QVariant(0) : row.at(i));
            }
        }
    }
    Record &g = card.isci01;
    // A blank card and both kinds of copy begin a new employment, so the code and all traces of an
    // exit are cleared. Mode 3 always takes today's clamped date as entry; modes 0 and 2 do so
    // only with autoDate and otherwise keep the default or the copied date.
    if (how.mode == 0 || how.mode == 2 || how.mode == 3) {
        g.insert(kKodu, QString());
        g.insert(kCikis, QVariant());
        g.insert(kNeden, 0);
        g.insert(QStringLiteral("İşe Giriş Tipi"), 2);
        g.insert(QStringLiteral("E-Çıkış"), 0);
        if (how.mode == 3 || how.autoDate)
            g.insert(kGiris, today);
    }
    if (how.mode == 2 || (how.mode == 3 && how.carryTotals)) {
        // The person is named by how.code because the record's own code was emptied a few lines
        // above. Mode 3 without carryTotals skips this and keeps the full amount it read.
        const Amount left = prHizmetKalan_dbl(dbl(g, kHizmet), how.code, source);
        if (!left.ok) {
            kartHata(error, left.error);
            return false;
        }
        g.insert(kHizmet, left.value);
    }
    if (how.mode == 3) {
        if (how.carryTotals) {
            // The totals are worked out from the source, where the employee's earlier months are.
            // All four are put into the card only after each query has succeeded, so a failure on
            // the way leaves no mixed set of totals behind.
            const Amount gv = puGvMtrhTplm_dbl(source, how.code, 0, 0);
            if (!gv.ok) {
                kartHata(error, gv.error);
                return false;
            }
            const MdlQuxorGenel::MinMaxDateRecord &mm = MdlQuxorGenel::MinMaxDate();
            const int yil = mdlQuxorDB::puYil_int();
            // The parameters are looked up by the first day of the active month; a month outside 1
            // to 12 falls back to January. Both a missing parameter row and a failed lookup stop
            // the load, as the plain-wage base below depends on it.
            const double firstOfMonth = kartGun(QDate(yil, mm.month >= 1 && mm.month <= 12 ? mm.month : 1, 1));
            const ParamRow param = puParamRsOpen_ado(firstOfMonth, QString(), ServiceDb::DbRef(source), 1);
            if (param.status != ParamRow::Found) {
                kartHata(error, param.status == ParamRow::None
                                ? QStringLiteral("Kaynak işverenin parametre kaydı bulunamadı.")
                                : param.error);
                return false;
            }
            Record firm;
            bool found = false;
            if (!puIlkKayit(source, QStringLiteral("SELECT * FROM PRS_Firma"), {}, &firm, &found, error))
                return false;
            bool ok = false;
            const QVariant branch = ServiceDb::value(
                source, QStringLiteral("SELECT [Sigorta Kolu] FROM PRS_PuanDef WHERE Kodu = ? AND Ay = 1 AND fld_00_puanNoæ = 1"),
                {how.code}, 0, 0, &ok);
            if (!ok) {
                kartHata(error, QStringLiteral("Aylık puantaj bilgileri okunamadı."));
                return false;
            }
            double rate = 0;
            const Amount plain = puYalinGvMtrhTplm_dbl(param, firm, how.code, branch.toInt(), 1, 0, param.dailyHours,
                                                       &rate, false, source);
            if (!plain.ok) {
                kartHata(error, plain.error);
                return false;
            }
            const IstisnaAySayi n = puAsgUcrIstisnaAySay(source, how.code, 0);
            if (!n.ok) {
                kartHata(error, n.error);
                return false;
            }
            g.insert(QStringLiteral("Gelir Vergisi Matrahı Toplamı"), gv.value);
            g.insert(QStringLiteral("Yalın Ücret GV Matrah Toplamı"), plain.value);
            g.insert(QStringLiteral("fld_00_asgUcrVrgIstDbasiæ"), n.h1);
            g.insert(QStringLiteral("fld_00_asgUcrVrgIstDbasi2æ"), n.h2);
        } else {
            g.insert(QStringLiteral("Gelir Vergisi Matrahı Toplamı"), 0);
            g.insert(QStringLiteral("Yalın Ücret GV Matrah Toplamı"), 0);
            g.insert(QStringLiteral("fld_00_asgUcrVrgIstDbasiæ"), 0);
        }
    }
    (void)prCikisNeden(g);
    return true;
}

// --- Saving --------------------------------------------------------------------

void prCodeProcess(SicilKart &card)
{
    // Spreads the typed code to the records that hang on it. The savers put card.code over these
    // keys again, after prSaveIsci01_int has trimmed it, so blanks typed around the code do not
    // reach the tables.
    const QString code = card.isci01.value(kKodu).toString();
    card.isci02.insert(kKodu, code);
    card.isci04.insert(kKodu, code);
    for (Record &r : card.aile)
        r.insert(QStringLiteral("PrsKodu"), code);
}

// The eighteenth birthday itself no longer counts as under age: for a birth on 15 June 2006 the
// result is true on 14 June 2024 and false on 15 June 2024. An unknown birth date, given as 0,
// yields false.
bool prYas18Alti(double birth, double day)
{
    if (birth == 0)
        return false;
    return kartTarih(birth).addYears(18) > kartTarih(day);
}

double prAktifAySonGun()
{
    const int yil = mdlQuxorDB::puYil_int();
    const int m = MdlQuxorGenel::MinMaxDate().month;
    // The last day is reached by going to the first of the next month and one day back, which
    // handles month lengths and leap years: 2024 with month 2 gives 29 February. A month outside 1
    // to 12 is taken as December, so the result is then the year's last day.
    const QDate first(yil, m >= 1 && m <= 12 ? m : 12, 1);
    return kartGun(first.addMonths(1).addDays(-1));
}

// Takes the digits at the start of the text, after any blanks: "2411 - abc" gives 2411 and "abc"
// gives 0, as does a number too long for 64 bits. A value that is already a plain number comes out
// unchanged, so a card read from the table can be saved again and again.
qint64 prMeslekKod(const QVariant &text)
{
    static const QRegularExpression lead(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch m = lead.match(text.toString());
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

int prSaveIsci01_int(SicilKart &card, const ServiceDb::Connection &target, QString *error)
{
    const bool isNew = card.mode != 1;
    // A new card is keyed by the typed code, an existing one by the code it was opened with. As
    // that key is also written over the record's own code below, an update cannot rename an
    // employee.
    const QString code = isNew ? card.isci01.value(kKodu).toString().trimmed() : card.code;
    if (code.isEmpty()) {
        kartHata(error, QStringLiteral("Personel kodu boş."));
        return 3;
    }
    bool ok = false;
    const QVariant have =
        ServiceDb::value(target, QStringLiteral("SELECT COUNT(*) FROM PRS_Isci01 WHERE Kodu = ?"), {code}, 0, 0, &ok);
    if (!ok) {
        kartHata(error, QStringLiteral("PRS_Isci01 okunamadı."));
        return 4;
    }
    // A new code must be free and an existing one must be there exactly once. Both cases show the
    // same text, so the return value, 1 or 2, is what tells them apart.
    if ((isNew && have.toInt() > 0) || (!isNew && have.toInt() != 1)) {
        kartUyari(QStringLiteral("Bu kodda bir kayıt var!. kayıt yapılamaz.."), 2);
        kartHata(error, QStringLiteral("Bu kodda bir kayıt var!. kayıt yapılamaz.."));
        return isNew ? 1 : 2;
    }
    // The row is a copy, so the occupation text on the card stays as the user typed it while its
    // leading number goes to the table.
    Record row = card.isci01;
    row.insert(kKodu, code);
    row.insert(QStringLiteral("Meslek Kodu (İşkur)"), prMeslekKod(row.value(QStringLiteral("Meslek Kodu (İşkur)"))));
    if (!kartYaz(target, QStringLiteral("PRS_Isci01"), row, {kKodu}, isNew, error))
        return 5;
    // A new employee also gets a row in PRS_Isci03 with 24 zero amounts. The month is padded to
    // two digits because the column names run from "AGİ Oran 01" to "AGİ Oran 12", and likewise
    // for "AGİ Tutar".
    if (isNew) {
        Record r03;
        r03.insert(kKodu, code);
        for (int m = 1; m <= 12; ++m) {
            const QString mm = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
            r03.insert(QStringLiteral("AGİ Oran ") + mm, 0);
            r03.insert(QStringLiteral("AGİ Tutar ") + mm, 0);
        }
        if (!kartYaz(target, QStringLiteral("PRS_Isci03"), r03, {kKodu}, true, error))
            return 6;
    }
    // From here on card.code is the key for the other savers. For a new card they must therefore
    // run after this one.
    card.code = code;
    return 0;
}

int prSaveIsci02_int(SicilKart &card, const ServiceDb::Connection &target, QString *error)
{
    Record row = card.isci02;
    row.insert(kKodu, card.code);
    int n = 0;
    if (!kartYaz(target, QStringLiteral("PRS_Isci02"), row, {kKodu}, card.mode != 1, error, &n))
        return 1;
    // An update that touches no row raises no database error, so the count is checked here;
    // otherwise the user's changes would be lost while the save reported success.
    if (card.mode == 1 && n != 1) {
        kartHata(error, QStringLiteral("PRS_Isci02 kaydı bulunamadı (") + card.code + QStringLiteral(")."));
        return 2;
    }
    const QVariant birth = row.value(QStringLiteral("Doğum Tarihi"));
    // This is a notice only and does not stop the save. The age is taken on the last day of the
    // active month, so an employee who turns 18 within that month brings up no box.
    if (kartTarihVar(birth) && prYas18Alti(birth.toDouble(), prAktifAySonGun())) {
        kartUyari(QStringLiteral("İşçi 18 yaşından küçük."), 2, QStringLiteral("DİKKAT !"));
    }
    return 0;
}

int prSaveIsci04_int(SicilKart &card, const ServiceDb::Connection &target, QString *error)
{
    Record row = card.isci04;
    row.insert(kKodu, card.code);
    // Without a photograph the column gets a null that still carries the byte-array type, not an
    // empty array, so that saving also clears a picture that was removed from the card.
    row.insert(QStringLiteral("Resim"), card.resim.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(card.resim));
    int n = 0;
    if (!kartYaz(target, QStringLiteral("PRS_Isci04"), row, {kKodu}, card.mode != 1, error, &n))
        return 1;
    if (card.mode == 1 && n != 1) {
        kartHata(error, QStringLiteral("PRS_Isci04 kaydı bulunamadı (") + card.code + QStringLiteral(")."));
        return 2;
    }
    // The flag is cleared on the copy prSave_int works with. The user's card sees the change only
    // when the whole save has been committed.
    card.changed04 = false;
    return 0;
}

bool prGrid4RowDeleted(const SicilKart &card, const ServiceDb::Connection &target, QString *error)
{
    // An empty list must leave here, because the statement would otherwise hold an empty IN list.
    // The condition on PrsKodu, whose value comes last among the parameters, keeps the deletion to
    // rows of this employee even if a number belongs to someone else's.
    if (card.aileSilinen.isEmpty())
        return true;
    QStringList marks;
    QVariantList ids;
    for (qint64 id : card.aileSilinen) {
        marks << QStringLiteral("?");
        ids << id;
    }
    ids << card.code;
    QString err;
    if (!ServiceDb::exec(target,
                         QStringLiteral("DELETE FROM PRS_Personel_Aile WHERE RowID IN ( ") + marks.join(QStringLiteral(", ")) +
                             QStringLiteral(" ) AND PrsKodu = ?"),
                         ids, &err)) {
        kartHata(error, QStringLiteral("Aile kayıtları silinemedi: ") + err);
        return false;
    }
    return true;
}

int prSaveIsciAile_int(SicilKart &card, const ServiceDb::Connection &target, QString *error)
{
    // Rows deleted on the card go inside the save's unit, so a failure keeps them.
    if (card.mode == 1 && !prGrid4RowDeleted(card, target, error))
        return 1;
    // The new rows' numbers in one take from the counter; the new rows go in
    // one batch after the updated ones.
    qint64 next = 0;
    QList<Record> yeni;
    // The count uses the same test, RowID equal to 0, as the loop below, so the numbers taken
    // match the numbers handed out. Should the counter give 501 for three new rows, they receive
    // 501, 502 and 503 in the order of the card.
    const qint32 yeniSatir = qint32(std::count_if(card.aile.cbegin(), card.aile.cend(),
                                                  [](const Record &r) { return num(r, QStringLiteral("RowID")) == 0; }));
    if (yeniSatir > 0) {
        const MdlQuxorGenel::RowId ids = MdlQuxorGenel::glYeniRowIDs(8, yeniSatir, ServiceDb::DbRef(target));
        if (!ids.ok()) {
            kartHata(error, QStringLiteral("Aile kaydına numara verilemedi: ") + ids.error);
            return 2;
        }
        next = ids.id;
    }
    for (Record &r : card.aile) {
        r.insert(QStringLiteral("PrsKodu"), card.code);
        const int kind = int(num(r, QStringLiteral("YakınTip")));
        // The same kinds are barred from child aid in prAileSatirKontrol while editing; repeating
        // it here also covers rows that came from the database or from a copy and were not edited.
        if (kind >= 2 && kind <= 4)
            r.insert(QStringLiteral("Çocuk Yardımı"), false);
        r.insert(QStringLiteral("AGİ Oranı"), dbl(r, QStringLiteral("AGİ Oranı")));
        qint64 id = num(r, QStringLiteral("RowID"));
        const bool isNew = id == 0;
        if (isNew) {
            id = next++;
            r.insert(QStringLiteral("RowID"), id);
        }
        if (isNew) {
            yeni << r;
            continue;
        }
        int n = 0;
        if (!kartYaz(target, QStringLiteral("PRS_Personel_Aile"), r, {QStringLiteral("RowID")}, false, error, &n))
            return 3;
        // A row that has vanished since the card was opened ends the save with an error, and the
        // rollback in prSave_int then takes back the rows written before it.
        if (n != 1) {
            kartHata(error, QStringLiteral("Aile kaydı bulunamadı (") + QString::number(id) + QStringLiteral(")."));
            return 4;
        }
    }
    if (!kartEkleCok(target, QStringLiteral("PRS_Personel_Aile"), yeni, {QStringLiteral("RowID")}, error))
        return 3;
    card.aileSilinen.clear();
    card.changedAile = false;
    return 0;
}

int prSavePuandef_int(SicilKart &card, const ServiceDb::Connection &target, QString *error)
{
    const int yil = mdlQuxorDB::puYil_int();
    Record firm;
    bool found = false;
    if (!puIlkKayit(target, QStringLiteral("SELECT [Parametre Kodu] FROM PRS_Firma"), {}, &firm, &found, error))
        return 1;
    const QString paramCode = firm.value(QStringLiteral("Parametre Kodu")).toString();
    const bool isNew = card.mode != 1;
    QList<Record> yeni;
    for (int n = 1; n <= 3; ++n) {
        // A month whose last day lies in the range of the month before takes
        // that range's row: the earliest-starting range holding a day holds
        // every later day up to its end.
        ParamRow p;
        for (int m = 1; m <= 12; ++m) {
            Record &row = card.puanDef[n - 1][m - 1];
            if (num(row, QStringLiteral("Net_Brüt")) == 2 && num(row, QStringLiteral("Sigorta Kolu")) > 0) {
                const double last = kartGun(QDate(yil, m, 1).addMonths(1).addDays(-1));
                // One parameter row usually serves several months, so it is looked up again only
                // when the month's last day falls outside its range. The held row starts afresh
                // for each timesheet number, because that number is part of the lookup.
                const bool same = p.status == ParamRow::Found && last >= p.value(QStringLiteral("İlk Tarih")).toDouble() &&
                                  last <= p.value(QStringLiteral("Son Tarih")).toDouble();
                if (!same)
                    p = puParamRsOpen_ado(last, paramCode, ServiceDb::DbRef(target), n);
                if (p.status == ParamRow::Failed) {
                    kartHata(error, p.error);
                    return 2;
                }
                if (p.status == ParamRow::Found) {
                    // The minimum wage is converted to the row's own pay type before the
                    // comparison. With a converted floor of 20000, a unit wage of 18000 is raised
                    // to 20000 and one of 25000 stays. When no parameter row exists the wage is
                    // left as typed and the save goes on; only a failed lookup stops it.
                    const double floor = puUcretTipCevirTutar_dbl(p.value(QStringLiteral("Asgari Ücret")).toDouble(), 4,
                                                                  int(num(row, QStringLiteral("Ücret Tipi"))), p.dailyHours);
                    if (dbl(row, QStringLiteral("Birim Ücret")) < floor)
                        row.insert(QStringLiteral("Birim Ücret"), floor);
                }
            }
            // The raised wage above goes into the card, as `row` is a reference, but the key
            // columns go into this copy, so the card's months stay free of them.
            Record w = row;
            w.insert(kKodu, card.code);
            w.insert(QStringLiteral("Ay"), m);
            w.insert(kPuanNo, n);
            if (isNew) {
                yeni << w;
                continue;
            }
            int affected = 0;
            if (!kartYaz(target, QStringLiteral("PRS_PuanDef"), w, {kKodu, QStringLiteral("Ay"), kPuanNo}, false, error, &affected))
                return 3;
            if (affected != 1) {
                kartHata(error, QStringLiteral("Aylık puantaj bilgisi bulunamadı (%1. puantaj, %2. ay).").arg(n).arg(m));
                return 4;
            }
        }
    }
    // For a new card the 36 rows, three timesheets of twelve months, are written together here;
    // for an existing one each month has already been updated in the loop.
    if (isNew && !kartEkleCok(target, QStringLiteral("PRS_PuanDef"), yeni, {kKodu, QStringLiteral("Ay"), kPuanNo}, error))
        return 3;
    card.changedPuanDef = false;
    return 0;
}

int prSave_int(SicilKart &card, const ServiceDb::Connection &target, QString *error)
{
    QX_TRACE("MdlPersonel", "prSave_int");
    // The savers work on a copy: a rolled-back save leaves the card as typed
    // (no row numbers of rows that were never written).
    SicilKart work = card;
    QString why;
    int rc = 0;
    {
        // The inner block ends the transaction before the closing error box opens, so the failed
        // work is already undone while the user reads it. A transaction that cannot start gives -1
        // and a failed commit -2; positive codes come from the savers.
        ServiceDb::Transaction t(target);
        if (!t.isActive()) {
            why = t.error();
            rc = -1;
        } else if (work.mode != 1) {
            // A new card is written in full or not at all, and changed01 decides which: if it is
            // not set, nothing is written and the result is still 0. The other flags do not matter
            // here, since each table needs its row for the new code.
            if (work.changed01) {
                prCodeProcess(work);
                rc = prSaveIsci01_int(work, target, &why);
                if (rc == 0)
                    rc = prSaveIsci02_int(work, target, &why);
                if (rc == 0)
                    rc = prSaveIsci04_int(work, target, &why);
                if (rc == 0)
                    rc = prSaveIsciAile_int(work, target, &why);
                if (rc == 0)
                    rc = prSavePuandef_int(work, target, &why);
            }
        } else {
            // An existing card writes just the parts marked as changed. If PRS_Isci01 is not among
            // them, the later savers rely on the card.code that prKartOku set.
            if (work.changed01)
                rc = prSaveIsci01_int(work, target, &why);
            if (rc == 0 && work.changed02)
                rc = prSaveIsci02_int(work, target, &why);
            if (rc == 0 && work.changed04)
                rc = prSaveIsci04_int(work, target, &why);
            if (rc == 0 && work.changedAile)
                rc = prSaveIsciAile_int(work, target, &why);
            if (rc == 0 && work.changedPuanDef)
                rc = prSavePuandef_int(work, target, &why);
        }
        if (rc == 0 && t.isActive() && !t.commit()) {
            why = t.error();
            rc = -2;
        }
        if (rc != 0)
            t.rollback();
    }
    if (rc != 0) {
        qx::MessageRequest m;
        m.text = QStringLiteral("Kayıt sırasında hata !..");
        m.icon = qx::IconNone;
        m.source = QStringLiteral("Personel");
        (void)qx::showMessage(m);
        kartHata(error, why);
        return rc;
    }
    // Reached only after the commit. The copy now holds the new row numbers, the raised wages and
    // the final code, and replaces the caller's card in one assignment.
    work.changed01 = work.changed02 = work.changed04 = work.changedAile = work.changedPuanDef = false;
    work.aileSilinen.clear();
    card = work;
    return 0;
}

// --- Editing rules -------------------------------------------------------------

bool prCikisNeden(Record &isci01)
{
    // Keeps exit date and reason in step: with a date, a reason of 0 becomes 22 while one already
    // chosen stays; without a date the reason goes back to 0. The result tells whether the
    // employee has an exit date.
    if (kartTarihVar(isci01.value(kCikis))) {
        if (num(isci01, kNeden) == 0)
            isci01.insert(kNeden, 22);
        return true;
    }
    isci01.insert(kNeden, 0);
    return false;
}

double prGirisTarihi(const QVariant &typed, const QVariant &exit, const IsverenPencere &w)
{
    // The exit date limits the entry first and the employer's window has the last word. An entry
    // of 45310 with an exit of 45300 becomes 45300, and is moved again if that lies outside the
    // window. An empty entry counts as 0 and so ends up on the window's first day.
    double d = kartTarihVar(typed) ? std::floor(typed.toDouble()) : 0;
    if (kartTarihVar(exit) && exit.toDouble() < d)
        d = std::floor(exit.toDouble());
    return prPencereIci(d, w);
}

QVariant prCikisTarihi(const QVariant &typed, const QVariant &entry, const IsverenPencere &w)
{
    // Unlike the entry date, an empty exit stays empty, because it means the employee still works
    // there. A given one may not precede the entry or the window's start, whichever is later. With
    // entry 45300 and a window of 45292 to 45322, 45295 becomes 45300 and 45400 becomes 45322.
    if (!kartTarihVar(typed))
        return QVariant();
    double d = std::floor(typed.toDouble());
    const double lower = std::max(kartTarihVar(entry) ? std::floor(entry.toDouble()) : 0.0, w.first);
    if (d < lower)
        d = lower;
    if (d > w.last)
        d = w.last;
    return d;
}

int prECikisBayrak(const QVariant &exit) { return kartTarihVar(exit) ? 1 : 0; }

Text prPrsAutoCode_str(const ServiceDb::Connection &target, double today)
{
    Text out;
    // The code is the day, a dash and a running number of at least four digits. If 20240115-0007
    // and 20240115-0009 exist, the next is 20240115-0010; codes whose ending is not a number are
    // passed over. Nothing is reserved here, so two open cards can be offered the same code, and
    // the count in prSaveIsci01_int turns the second one down.
    const QString prefix = kartTarih(today).toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-');
    const ServiceDb::Rows r =
        ServiceDb::query(target, QStringLiteral("SELECT Kodu FROM PRS_Isci01 WHERE Kodu LIKE ?"), {prefix + QLatin1Char('%')});
    if (!r.ok) {
        out.error = QStringLiteral("Personel kodları okunamadı: ") + r.error;
        return out;
    }
    // One above the day's highest number: a deleted code of the day never
    // makes the next one collide with a kept one.
    qint64 high = 0;
    for (const QVariantList &row : r.rows) {
        const QString code = row.value(0).toString();
        if (!code.startsWith(prefix))
            continue;
        bool ok = false;
        const qint64 n = code.mid(prefix.size()).toLongLong(&ok);
        if (ok)
            high = std::max(high, n);
    }
    out.ok = true;
    out.value = prefix + QStringLiteral("%1").arg(high + 1, 4, 10, QLatin1Char('0'));
    return out;
}

QList<int> prAsgUcrIstisnaListe(const QVariant &entry, int workingYear)
{
    // The choices run from 0 to 6, or only to the entry month when the employee started in the
    // working year: an entry in March gives 0 to 3, one in August 0 to 6. Without an entry date
    // the list is the full one.
    int top = 6;
    if (kartTarihVar(entry)) {
        const QDate d = kartTarih(entry.toDouble());
        if (d.year() == workingYear)
            top = std::min(6, d.month());
    }
    QList<int> out;
    for (int i = 0; i <= top; ++i)
        out << i;
    return out;
}

bool prAileSatirKontrol(const QList<Record> &rows, Record &row, int index)
{
    const int kind = int(num(row, QStringLiteral("YakınTip")));
    if (kind >= 2 && kind <= 4) {
        // A negative index stands for a row being added, and only then is a second one of the same
        // kind looked for. A row already in the list would otherwise find itself and be refused.
        if (index < 0)
            for (const Record &other : rows)
                if (num(other, QStringLiteral("YakınTip")) == kind) {
                    kartUyari(QStringLiteral("Anne, baba veya eş, en fazla bir kayıt olmalı!."), 2);
                    return false;
                }
        row.insert(QStringLiteral("Çocuk Yardımı"), false);
    }
    return true;
}

int prAileCinsiyet(int kind) { return kind == 2 || kind == 3 ? 2 : 1; }

void prPuantajDongu(std::array<Record, 12> &months, int month, const QString &column, const QVariant &value)
{
    // These columns hold whole numbers, so a fraction is cut off, not rounded: 30.7 becomes 30.
    static const QStringList whole{QStringLiteral("Gün"), QStringLiteral("Yemek Gün Sayısı"), QStringLiteral("Net_Brüt"),
                                   QStringLiteral("Ücret Tipi")};
    QVariant v;
    if (whole.contains(column))
        v = qint64(std::trunc(value.toDouble()));
    else if (column == QStringLiteral("fld_00_asgUcrVrgIstUygulaæ"))
        v = value.toBool();
    else if (column == QStringLiteral("Sigorta Kolu"))
        v = value.toString();
    else
        v = value.toDouble();
    // The value is carried from the given month through December, and earlier months stay as they
    // are. The month counts from 0, so 3 fills April to December; a negative one would index
    // outside the array.
    for (int m = month; m < 12; ++m)
        months[m].insert(column, v);
}

// --- The notices after a saved card closed ---------------------------------------

namespace {

bool sigortali(const SicilKart &card, const QVariant &date)
{
    if (!kartTarihVar(date))
        return false;
    // Insurance is judged by the month of the given date in the first timesheet; a branch above 0
    // there counts as insured.
    const int m = kartTarih(date.toDouble()).month();
    return num(card.puanDef[0][m - 1], QStringLiteral("Sigorta Kolu")) > 0;
}

bool soruEvet(const SicilKart &card, const QString &islem)
{
    qx::MessageRequest m;
    // `islem` is placed inside markup as it is, so it must hold no markup characters; both callers
    // pass fixed words.
    m.text = QStringLiteral("<TextBlock FontFamily='Verdana' FontSize='14'><Run FontWeight='Bold'>") + islem +
             QStringLiteral("</Run> işlemi yapılacak emin misiniz?</TextBlock>");
    m.isMarkup = true;
    m.title = card.isci01.value(QStringLiteral("Adı")).toString() + QLatin1Char(' ') +
              card.isci01.value(QStringLiteral("Soyadı")).toString();
    m.buttons = qx::MsgYesNo;
    m.icon = qx::IconQuestion;
    m.defaultButton = 1;
    m.source = QStringLiteral("Personel");
    return qx::showMessage(m) == qx::ResYes;
}

// The module's employer, year file and active period, put back on leaving.
class ModulBaglami
{
public:
    ModulBaglami()
        : dir_(mdlQuxorDB::puMukDir_str()), dos_(mdlQuxorDB::puMukDos_str()), firm_(MdlQuxorGenel::firmValues()),
          period_(MdlQuxorGenel::MinMaxDate())
    {
    }
    // Runs on each way out of prPuantaj, failures included, so the rest of the program finds the
    // employer, year file and period it had before.
    ~ModulBaglami()
    {
        (void)mdlQuxorDB::puMukDirSet(dir_);  // the folder and file were the module's own a moment ago
        (void)mdlQuxorDB::puMukDosSet(dos_);
        MdlQuxorGenel::setFirmValues(firm_);
        MdlQuxorGenel::MinMaxDate() = period_;
    }

private:
    QString dir_, dos_;
    // Holding the shared pointer keeps the former employer values alive while prPuantaj installs
    // others in their place.
    std::shared_ptr<MdlQuxorGenel::FirmValues> firm_;
    MdlQuxorGenel::MinMaxDateRecord period_;
};

}  // namespace

// An entry notice is due while its flag is 1, the employee is insured in the entry month and the
// entry is today or later. sigortali also rejects a missing date, so the comparison at the end
// works on a real one.
bool prEGirisVar(const SicilKart &card, double today)
{
    const QVariant entry = card.isci01.value(kGiris);
    return sigortali(card, entry) && num(card.isci01, QStringLiteral("E-Giriş")) == 1 && std::floor(entry.toDouble()) >= std::floor(today);
}

bool prECikisVar(const SicilKart &card, double today)
{
    const QVariant exit = card.isci01.value(kCikis);
    if (!sigortali(card, exit) || num(card.isci01, QStringLiteral("E-Çıkış")) != 1)
        return false;
    const double d = std::floor(exit.toDouble()), t = std::floor(today);
    // The exit notice is due from the exit day until ten days after it. With today at 45322, exits
    // from 45312 to 45322 qualify, while 45311 is too old and 45323 still lies ahead.
    return d >= t - 10 && d <= t;
}

int prCsgbIskoluCheck_int(const ServiceDb::Connection &target)
{
    bool ok = false;
    const QVariant branch = ServiceDb::value(target, QStringLiteral("SELECT [CSGBIskolu] FROM PRS_Firma"), {}, 0, 0, &ok);
    // The count stays 0 when the employer cannot be read, has no code, or the common database or
    // its table is not there. Each of these ends in the same warning and a result of 1, which
    // stops the notice before the automation starts.
    int found = 0;
    const ServiceDb::Connection common = mdlQuxorDB::puCn_ado(2);
    if (ok && !branch.isNull() && common && common->tableInfo(QStringLiteral("PRS_CSGBIskolu")))
        found = ServiceDb::value(common, QStringLiteral("SELECT COUNT(*) FROM PRS_CSGBIskolu WHERE RowId = ?"), {branch}, 0)
                    .toInt();
    if (found > 0)
        return 0;
    kartUyari(QStringLiteral("İşveren 'Çal.sos.güv.bak.işkolu' bilgisi geçerli değil!..."), 3);
    return 1;
}

bool prPuantaj(const QString &code, int month, const ServiceDb::Connection &target, QString *error)
{
    QX_TRACE("MdlPersonel", "prPuantaj");
    // Declared first so that it is destroyed last: the transaction further down is closed before
    // the module goes back to its former employer and period.
    ModulBaglami saved;
    const QFileInfo file(target->path());
    if (!mdlQuxorDB::puMukDirSet(file.absolutePath() + QLatin1Char('/')) || !mdlQuxorDB::puMukDosSet(file.fileName())) {
        kartHata(error, QStringLiteral("İşverenin yıl dosyasına geçilemedi."));
        return false;
    }
    bool ok = false;
    auto firm = MdlQuxorGenel::gFirmaBilgiEx(ServiceDb::DbRef(target), &ok);
    if (!ok || !firm) {
        kartHata(error, QStringLiteral("İşveren bilgileri okunamadı."));
        return false;
    }
    MdlQuxorGenel::setFirmValues(firm);
    // The month is not among the arguments of the calculation calls below; it is set only here, as
    // the module's active period. This must therefore come before the row is prepared.
    puAktifAyAyarla(MdlQuxorGenel::MinMaxDateDefMonth(qint16(month), false));
    // Prepared without the manual card and computed in the normal mode; the
    // row is written only when both held.
    ServiceDb::Transaction unit(target);
    if (!unit.isActive()) {
        kartHata(error, unit.error());
        return false;
    }
    Record row;
    HesapKayitlari records;
    QString why;
    // The steps run in order and the first that fails skips the rest, so a row is not saved unless
    // it was both prepared and computed. A failed commit leaves `why` empty, in which case the
    // transaction's own text is reported.
    if (!puPuanRsHazirla_bln(code, 0, false, &row, 1, target, 0, ServiceDb::Connection(), nullptr, &why) ||
        !puPuanRsIsle_bln(row, 0, records, target, nullptr, &why) || !puPuantajKaydet(target, row, &why) || !unit.commit()) {
        unit.rollback();
        kartHata(error, why.isEmpty() ? unit.error() : why);
        return false;
    }
    return true;
}

Bildirim prEGiris(SicilKart &card, bool dateCheck, int noticeCheck, const ServiceDb::Connection &target, QObject *chrome,
                  double today)
{
    if (noticeCheck != 1)
        return BildirimYok;
    // Without dateCheck both the due test and the question are skipped and the notice goes ahead,
    // subject to the employer's branch check.
    if (dateCheck) {
        if (!prEGirisVar(card, today))
            return BildirimYok;
        if (!soruEvet(card, QStringLiteral("E-Giriş")))
            return BildirimVazgecildi;
    }
    if (prCsgbIskoluCheck_int(target) != 0)
        return IskoluGecersiz;
    (void)mdlQuxSelenium::puEdevletPrsSelenium(0, {card.code}, chrome, target->path());  // the automation says what it did
    // Marks the notice as dealt with on the card in memory, so prEGirisVar no longer finds it due;
    // no table is written here.
    card.isci01.insert(QStringLiteral("E-Giriş"), 0);
    return BildirimCalisti;
}

Bildirim prECikis(SicilKart &card, int noticeCheck, const ServiceDb::Connection &target, QObject *chrome, double today)
{
    if (noticeCheck != 1 || !prECikisVar(card, today))
        return BildirimYok;
    if (!soruEvet(card, QStringLiteral("E-Çıkış")))
        return BildirimVazgecildi;
    // prECikisVar has already made sure that an exit date exists, so its month can be taken
    // without another test.
    const int m = kartTarih(card.isci01.value(kCikis).toDouble()).month();
    bool ok = false;
    const QVariant have = ServiceDb::value(
        target, QStringLiteral("SELECT COUNT(*) FROM PRS_Puantaj WHERE [Personel Kodu] = ? AND [Ait Olduğu Ay] = ?"),
        {card.code, m}, 0, 0, &ok);
    // A count that could not be read is treated like a missing timesheet: the user is asked, and
    // declining ends the notice.
    if (!ok || have.toInt() == 0) {
        qx::MessageRequest q;
        q.text = QStringLiteral("Personelin ") + QString::number(m) + QStringLiteral(" ayına ait ") +
                 QStringLiteral("puantajına rastlanmadı. Puantaj yapılsın mı?");
        q.buttons = qx::MsgYesNo;
        q.icon = qx::IconQuestion;
        q.defaultButton = 1;
        q.source = QStringLiteral("Personel");
        if (qx::showMessage(q) != qx::ResYes)
            return PuantajVazgecildi;
        QString why;
        // prPuantaj commits in its own transaction, so the timesheet stays even if the branch
        // check below then stops the notice.
        if (!prPuantaj(card.code, m, target, &why)) {
            kartUyari(QStringLiteral("Puantaj yapılamadı: ") + why, 0);
            return PuantajYapilamadi;
        }
    }
    if (prCsgbIskoluCheck_int(target) != 0)
        return IskoluGecersiz;
    (void)mdlQuxSelenium::puEdevletPrsSelenium(2, {card.code}, chrome, target->path());  // the automation says what it did
    card.isci01.insert(QStringLiteral("E-Çıkış"), 0);
    return BildirimCalisti;
}

}  // namespace MdlPersonel
