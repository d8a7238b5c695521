/*
 * Turns the office's tax file, and for client balances the current-account file, into rows of work
 * tables in a temporary database, and builds SELECT texts for lists read without such preparation.
 * A filling function creates its table through raporTablosu, reads its sources in a few grouped or
 * joined queries, assembles the rows in memory and writes them with rpEkle. RaporDb::ac must have
 * opened the work database first, except for pf_str_AylkOdmDB, which opens it itself. Rows are
 * plain value lists, so the order of the field specs, of the SELECT columns and of the values put
 * into a row must be changed together. Failures come back as false with a text in the caller's
 * error string.
 */
#include "oto/core/OtoRapor.h"

#include "oto/core/MdlOtoGecikme.h"
#include "oto/core/OtoCari.h"
#include "oto/core/OtoTakvim.h"
#include "oto/core/OtoVergiTakip.h"

#include "common/data/SqlDialect.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include <QtCore/QMap>

#include <array>
#include <map>

namespace MdlOto {
namespace {

// A null connection stands for the broker's tax file (kind 1), so callers can pass none; the
// report functions resolve it once and use the result for their tax queries.
ServiceDb::Connection rpTax(const ServiceDb::Connection &cn) { return cn ? cn : mdlQuxorDB::puCn_ado(1); }
QString rpQ(const QString &text) { return qx::SqlDialect::quoteText(text); }
QString rpU8(const char *s) { return QString::fromUtf8(s); }
// Null and invalid values read as 0, so a sum that SQL returns as null becomes an amount of 0
// instead of needing a check at each caller.
double rpNum(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toDouble() : 0.0; }
// Any non-zero number is true, which covers both the -1 of an Access yes/no field and the 1 of
// other sources.
bool rpFlag(const QVariant &v) { return v.isValid() && !v.isNull() && v.toDouble() != 0; }
double rpR2(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }
// Returns false itself so a failing branch can be written as one return statement; a caller that
// passed no error string just gets the false.
bool rpFail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The chosen codes of a "," list, trimmed, empty ones dropped, order kept.
QStringList kodListesi(const QString &codes)
{
    // Repeated codes are dropped as well: "A, B,,A" gives A and B. The callers make one column or
    // column group per code, and a repeated code would ask for the same column name twice.
    QStringList out;
    for (const QString &c : codes.split(u','))
        if (const QString t = c.trimmed(); !t.isEmpty() && !out.contains(t))
            out << t;
    return out;
}
// Builds the inside of an IN ( ... ) from quoted literals. Without codes it yields one empty
// literal, because IN ( ) with nothing inside is not valid SQL.
QString inListesi(const QStringList &codes)
{
    QStringList quoted;
    for (const QString &c : codes)
        quoted << rpQ(c);
    return quoted.isEmpty() ? QStringLiteral("''") : quoted.join(QStringLiteral(", "));
}

// The accrued amount is held in three columns that count together. The text is pasted into larger
// statements, so each of them has to name Vergi_Hareketleri with the alias VH.
const char *const kRpAccrued = "VH.[Beyan Tutar] + VH.[Beyan Tutar 1047] + VH.[Beyan Tutar 1048]";

// Rows inserted into a work table through one prepared statement.
bool rpEkle(const RaporDb &db, const QString &table, const QStringList &fields, const QList<QVariantList> &rows, QString *error)
{
    // A report without data is a success: the table stays empty and no transaction is opened.
    if (rows.isEmpty())
        return true;
    // Takes bare column names, not the "name,type,size" specs used to create the table; callers
    // cut the specs first.
    QStringList names, marks;
    for (const QString &f : fields) {
        names << u'[' + f + u']';
        marks << QStringLiteral("?");
    }
    // Only names go into the text, the values are bound. The arg() call with three arguments fills
    // all markers in one pass, so a "%1" inside a field name would not be replaced again.
    const QString sql = QStringLiteral("INSERT INTO [%1] ( %2 ) VALUES ( %3 )").arg(table, names.join(QStringLiteral(", ")),
                                                                                   marks.join(QStringLiteral(", ")));
    // All rows in one transaction through the layer's bulk insert.
    ServiceDb::Transaction tr(db.cn());
    if (!tr.isActive())
        return rpFail(error, QStringLiteral("Rapor veritabanına yazılamadı: ") + tr.error());
    qx::DbStatus st;
    if (!db.cn()->insertRows(sql, rows, &st))
        return rpFail(error, QStringLiteral("'%1' rapor tablosuna yazılamadı: ").arg(table) + st.message);
    // Reached only when the whole batch went in, so a failed insert never commits part of a
    // report.
    if (!tr.commit())
        return rpFail(error, QStringLiteral("Rapor veritabanına yazılamadı: ") + tr.error());
    return true;
}

// The client's display fields read once per report.
struct MukellefSatiri {
    QString unvan, adi, telefon, grup, ozel1, ozel2, ozel3;
    bool cariKart = false;
    // Trimmed because a company often has only the first field and a missing part would leave a
    // blank at the edge.
    QString gorunen() const { return (unvan + u' ' + adi).trimmed(); }
};
// Fills a hash for lookups by code and, when `order` is given, the codes in sorted order, since
// the hash keeps none. `where` is pasted between the FROM part and ORDER BY: it must use the alias
// MK and end in a blank, as the text of rpKisit does. `out` is added to, not cleared.
bool mukellefler(const ServiceDb::Connection &tax, QHash<QString, MukellefSatiri> *out, QStringList *order, QString *error,
                 const QString &where = QString(), const QVariantList &params = {})
{
    const ServiceDb::Rows r = ServiceDb::query(
        tax,
        QStringLiteral("SELECT MK.[Mükellef Kodu], MK.[Soyadı (Ünvanı)], MK.[Adı], MK.[Telefon Kod], MK.[Telefon No], MK.Grup, "
                       "MK.[Özel Kod 1], MK.[Özel Kod 2], MK.[Özel Kod 3], MK.[Cari Hesap Kartı] FROM [Mukellef] AS MK ") +
            where + QStringLiteral("ORDER BY MK.[Mükellef Kodu]"),
        params);
    if (!r.ok)
        return rpFail(error, QStringLiteral("Mükellefler okunamadı: ") + r.error);
    for (const QVariantList &row : r.rows) {
        MukellefSatiri m;
        m.unvan = row.value(1).toString();
        m.adi = row.value(2).toString();
        // Area code and number are joined with a slash even when both are empty, so a client
        // without a phone shows "/".
        m.telefon = row.value(3).toString() + u'/' + row.value(4).toString();
        m.grup = row.value(5).toString();
        m.ozel1 = row.value(6).toString();
        m.ozel2 = row.value(7).toString();
        m.ozel3 = row.value(8).toString();
        m.cariKart = rpFlag(row.value(9));
        const QString code = row.value(0).toString();
        out->insert(code, m);
        if (order)
            *order << code;
    }
    return true;
}
// Callers look names up with value(), so a code that has no row here shows an empty name instead
// of stopping the report.
bool vergiAdlari(const ServiceDb::Connection &tax, QHash<QString, QString> *out, QString *error)
{
    const ServiceDb::Rows r = ServiceDb::query(tax, QStringLiteral("SELECT Kodu, [Adı] FROM [Vergi_Turleri]"));
    if (!r.ok)
        return rpFail(error, QStringLiteral("Vergi türleri okunamadı: ") + r.error);
    for (const QVariantList &row : r.rows)
        out->insert(row.value(0).toString(), row.value(1).toString());
    return true;
}
bool grupAdlari(const ServiceDb::Connection &tax, QHash<QString, QString> *out, QString *error)
{
    const ServiceDb::Rows r = ServiceDb::query(tax, QStringLiteral("SELECT Kodu, [Grup Adı] FROM [Mukellef_Grup]"));
    if (!r.ok)
        return rpFail(error, QStringLiteral("Mükellef grupları okunamadı: ") + r.error);
    for (const QVariantList &row : r.rows)
        out->insert(row.value(0).toString(), row.value(1).toString());
    return true;
}

// An invalid date gives an empty text.
QString rpDayText(const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

// The clients of a code list (type 0 client codes, 1 group codes) as a WHERE
// text on `alias` with the codes bound; a group's clients through a subquery,
// so a large group travels as one code. No codes match no client.
WhereKosul rpKisit(int type, const QString &codes, const QString &alias)
{
    // Marks and parameters grow together, one pair per non-blank piece, so their counts match when
    // the statement is run.
    QStringList marks;
    QVariantList params;
    for (const QString &c : codes.split(u','))
        if (!c.trimmed().isEmpty()) {
            marks << QStringLiteral("?");
            params << c;  // blanks are part of a code
        }
    WhereKosul w;
    // With no codes a fixed literal takes the place of the marks, which keeps the IN list valid
    // and leaves nothing to bind.
    const QString in = marks.isEmpty() ? QStringLiteral("'(-)'") : marks.join(QStringLiteral(", "));
    // The text starts with WHERE and ends in a blank, so callers append "AND ( ... )", GROUP BY or
    // ORDER BY directly. For type 0, codes "A1,B2" and alias VH it is "WHERE ( VH.[Mükellef Kodu]
    // IN ( ?, ? ) ) " with A1 and B2 bound; for type 1 the same marks sit in the subquery on Grup.
    w.sql = type == 1 ? QStringLiteral("WHERE ( %1.[Mükellef Kodu] IN ( SELECT G.[Mükellef Kodu] FROM [Mukellef] AS G WHERE G.[Grup] IN ( %2 ) ) ) ")
                            .arg(alias, in)
                      : QStringLiteral("WHERE ( %1.[Mükellef Kodu] IN ( %2 ) ) ").arg(alias, in);
    w.params = params;
    return w;
}

}  // namespace

// --- lists ---------------------------------------------------------------------

bool VergiDiziAl(DiziListe *out, const ServiceDb::Connection &tax, QString *error)
{
    *out = DiziListe();
    const ServiceDb::Rows r = ServiceDb::query(rpTax(tax), QStringLiteral("SELECT Kodu, [Adı] FROM [Vergi_Turleri] ORDER BY Kodu"));
    if (!r.ok)
        return rpFail(error, QStringLiteral("Vergi türleri okunamadı: ") + r.error);
    for (const QVariantList &row : r.rows) {
        // Values and texts are parallel lists: the entry at one index in both belongs to the same
        // item, so they are always appended in pairs.
        out->degerler << row.value(0);
        out->metinler << row.value(0).toString() + QStringLiteral(" - ") + row.value(1).toString();
    }
    return true;
}

DiziListe VergiAsamaDiziAl()
{
    // The position in the list carries the pairing, so a stage added to the numbers needs its text
    // at the same place.
    return {{1, 2, 3, 4},
            {QStringLiteral("Yazılacak Beyan - Bildirge"), QStringLiteral("Verilecek Beyan - Bildirge ( Alınacak Tahakkuk )"),
             QStringLiteral("Yapılacak Tahsilat"), QStringLiteral("Yapılacak Ödeme")}};
}

bool MukellefDiziAl(DiziListe *out, const ServiceDb::Connection &tax, QString *error)
{
    *out = DiziListe();
    const ServiceDb::Rows r = ServiceDb::query(
        rpTax(tax),
        QStringLiteral("SELECT [Mükellef Kodu], [Soyadı (Ünvanı)], [Adı] FROM [Mukellef] ORDER BY [Mükellef Kodu]"));
    if (!r.ok)
        return rpFail(error, QStringLiteral("Mükellefler okunamadı: ") + r.error);
    for (const QVariantList &row : r.rows) {
        out->degerler << row.value(0);
        out->metinler << row.value(0).toString() + QStringLiteral(" - ") + row.value(1).toString() + u' ' +
                             row.value(2).toString();
    }
    return true;
}

DiziListe ayDizisi()
{
    DiziListe d;
    for (int m = 1; m <= 12; ++m) {
        d.degerler << m;
        // The month names are counted from 0, so month 1 is read at index 0.
        d.metinler << ayAlanlari().value(m - 1);
    }
    return d;
}

// --- the work database ------------------------------------------------------------

bool RaporDb::ac(QString *error)
{
    // An open work database is kept with the tables it holds, so a second call does no harm to
    // rows already written.
    if (cn_)
        return true;
    QString path;
    qx::DbConnectionPtr cn = mdlDatabaseAdo::DBTempCreate(path);
    if (!cn) {
        // The path can be filled although no connection came back; the file it names is then
        // removed so that a failed start leaves no leftover. The result of the removal does not
        // matter, the failure is reported anyway.
        if (!path.isEmpty())
            (void)qx::DbConnection::remove(path, ServiceDb::engine());
        return rpFail(error, QStringLiteral("Geçici rapor veritabanı oluşturulamadı: ") + mdlDatabaseAdo::DBLastStatus().message);
    }
    cn_ = cn;
    path_ = path;
    return true;
}

void RaporDb::kapat()
{
    if (!cn_)
        return;
    // The engine is needed to remove the file but can only be asked while the connection still
    // exists, so it is read before the reset.
    const qx::DbEngine engine = cn_->engine();
    // The connection is closed and released before the removal, because Windows refuses to delete
    // a database file that is still held open.
    cn_->close();
    cn_.reset();
    (void)qx::DbConnection::remove(path_, engine);  // a work file; nothing else to tell
    path_.clear();
}

bool raporSatirEkle(const RaporDb &db, const QString &table, const QStringList &fields, const QList<QVariantList> &rows,
                    QString *error)
{
    // Gives code outside this file the same batch insert: `fields` are bare column names and every
    // row has its values in that order.
    return rpEkle(db, table, fields, rows, error);
}

bool raporTablosu(const RaporDb &db, const QString &table, const QStringList &fields, QString *error)
{
    // Checked first so that a missing call of ac() gives its own message instead of a failure from
    // the table creation.
    if (!db.acik())
        return rpFail(error, QStringLiteral("Geçici rapor veritabanı açık değil."));
    // The specs travel as one text joined with "|", so a column name may contain neither that sign
    // nor a comma, which ends the name within a spec.
    if (!mdlDatabaseAdo::DBCreateTable(db.cn(), table, fields.join(u'|'), true))
        return rpFail(error, QStringLiteral("'%1' rapor tablosu oluşturulamadı: ").arg(table) + mdlDatabaseAdo::DBLastError());
    return true;
}

// --- straight SQL ----------------------------------------------------------------------

QString VergiDurumSQL(const QString &taxCode, int month)
{
    // The tax code is written in as a quoted literal because only text is returned and there is
    // nowhere to hand over bound values. ISIslem = -1 is how Access stores true, so only tracked
    // months are listed. The & operator treats a null first name as empty, where + would make the
    // whole name null.
    return QStringLiteral("SELECT MK.[Mükellef Kodu], MK.[Soyadı (Ünvanı)] &  ' ' & MK.[Adı] AS [Ünvanı], ") + rpU8(kRpAccrued) +
           QStringLiteral(" AS [Tahakkuk Tutarı], VH.[Tahakkuk Tarihi], VH.[Tahakkuk Açıklama], "
                          "VH.[Tahsilat Tutar] + VH.[Tahsilat Tutar 1047] + VH.[Tahsilat Tutar 1048] AS [Tahsilat Tutarı], "
                          "VH.[Tahsilat Tarihi], VH.[Tahsilat Açıklama], "
                          "VH.[Ödeme Tutar] + VH.[Ödeme Tutar 1047] + VH.[Ödeme Tutar 1048] AS [Ödeme Tutarı],"
                          "VH.[Ödeme Tarihi], VH.[Ödeme Açıklama], MK.[Özel Kod 1], MK.[Özel Kod 2], MK.[Özel Kod 3] "
                          "FROM [Vergi_Hareketleri] AS VH, [Mukellef] AS MK "
                          "WHERE ( MK.[Mükellef Kodu] = VH.[Mükellef Kodu] ) AND ( VH.[Vergi Kodu] = ") +
           rpQ(taxCode) + QStringLiteral(" ) AND ( VH.[Ay] = ") + QString::number(month) +
           QStringLiteral(" ) AND ( VH.[ISIslem] = -1 ) ");
}

QString kasaTahakkukSQL()
{
    // One amount is spread over two columns by its side: a row of 100 with BA 1 shows 0 under Borç
    // and 100 under Alacak. The text ends in a "·" mark that is not SQL, so it cannot be sent to
    // the database as it stands; whoever uses it has to deal with the mark first.
    return QStringLiteral("SELECT [RowId], [Mükellef Kodu], [Vergi Kodu], [Tipi], [Tarih], [Evrak No], [Açıklama], "
                          "IIF ( [BA] = 0, [Tutar], 0 ) AS [Borç], IIF ( [BA] = 1, [Tutar], 0 ) AS [Alacak], "
                          "[Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM [Kasa_Hareket] WHERE ( [Tipi] IN ( 3 ) ) · ");
}

namespace {
// Serves both deletion and change lists: the cash log has a tax column and is limited to types 1
// and 2, the current-account log has neither. The "·" mark therefore follows a WHERE condition in
// the cash text but directly follows FROM in the other, which matters to anyone adding a condition
// there.
QString logSql(bool cash)
{
    return QStringLiteral("SELECT [Log Tarihi], [Silindi], [Mükellef], ") + (cash ? QStringLiteral("[Vergi], ") : QString()) +
           QStringLiteral("[Tarih], [Evrak No], [Açıklama], [Tipi], IIF( [BA] = 0, [Tutar], 0 ) AS [Borç], "
                          "IIF( [BA] = 1, [Tutar], 0 ) AS [Alacak], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] ") +
           (cash ? QStringLiteral("FROM [Kasa_Hareket_Log] WHERE ( [Tipi] IN ( 2, 1 ) ) · ")
                 : QStringLiteral("FROM [Cari_Hareket_Log] · "));
}
}  // namespace

QString silDegisCariSQL() { return logSql(false); }
QString silDegisKasaSQL() { return logSql(true); }

// --- kind 2 ------------------------------------------------------------------------------

bool TahTahOde_Hazirla(const QString &clientCode, const QDate &paymentDate, const RaporDb &db, const ServiceDb::Connection &given,
                       QString *error)
{
    const ServiceDb::Connection tax = rpTax(given);
    // Tested before the table is created, so a wrong date leaves the work database untouched.
    if (!paymentDate.isValid())
        return rpFail(error, QStringLiteral("Ödeme tarihi geçerli bir tarih değil."));
    // These twenty specs set the order for the row built below; the column names of the insert are
    // cut from the same list, so a new column needs a value at the same place in the row.
    const QStringList fields{QStringLiteral("Ay,TXT,25"),          QStringLiteral("B,BOOL"),
                             QStringLiteral("Thk Trh,DATE"),       QStringLiteral("Thk No,TXT,25"),
                             QStringLiteral("Thk Açk,TXT,50"),     QStringLiteral("Thk Tutar,DBL"),
                             QStringLiteral("Ths Trh,DATE"),       QStringLiteral("Ths No,TXT,25"),
                             QStringLiteral("Ths Açk,TXT,50"),     QStringLiteral("Ths Tutar,DBL"),
                             QStringLiteral("Öde Trh,DATE"),       QStringLiteral("Öde No,TXT,25"),
                             QStringLiteral("Öde Açk,TXT,50"),     QStringLiteral("Öde Tutar,DBL"),
                             QStringLiteral("Gck Oran,DBL"),       QStringLiteral("Gck Tutar,DBL"),
                             QStringLiteral("Toplam,DBL"),         QStringLiteral("ISÖdeme,BOOL"),
                             QStringLiteral("Vergi Kodu,TXT,25"),  QStringLiteral("Vergi Adı,TXT,255")};
    if (!raporTablosu(db, QStringLiteral("TahTahOde"), fields, error))
        return false;
    // The values are read by position further down: 5 is the accrued sum, 9 the collected and 13
    // the paid sum, 14 the paid flag, 17 to 19 the day and period settings of the tax type. The
    // left join keeps an obligation whose tax type has no row; it then appears with an empty name.
    const ServiceDb::Rows r = ServiceDb::query(
        tax,
        QStringLiteral("SELECT VH.Ay, VH.ISBeyan, VH.[Tahakkuk Tarihi], VH.[Tahakkuk No], VH.[Tahakkuk Açıklama], ") + rpU8(kRpAccrued) +
            QStringLiteral(", VH.[Tahsilat Tarihi], VH.[Tahsilat No], VH.[Tahsilat Açıklama], "
                           "VH.[Tahsilat Tutar] + VH.[Tahsilat Tutar 1047] + VH.[Tahsilat Tutar 1048], "
                           "VH.[Ödeme Tarihi], VH.[Ödeme No], VH.[Ödeme Açıklama], "
                           "VH.[Ödeme Tutar] + VH.[Ödeme Tutar 1047] + VH.[Ödeme Tutar 1048], VH.[ISÖdeme], VH.[Vergi Kodu], "
                           "VT.[Adı], VT.[Tahakkuk Son Günü], VT.[Ödeme Son Günü], VT.[Dönemi] "
                           "FROM [Vergi_Hareketleri] AS VH LEFT JOIN [Vergi_Turleri] AS VT ON VT.Kodu = VH.[Vergi Kodu] "
                           "WHERE ( VH.[ISIslem] = True ) AND ( VH.[Mükellef Kodu] = ? ) ORDER BY VH.[Vergi Kodu], VH.Ay"),
        {clientCode});
    if (!r.ok)
        return rpFail(error, QStringLiteral("Mükellefin vergi hareketleri okunamadı: ") + r.error);
    // Loaded at the first unpaid month with an accrual and then shared by the later ones. A client
    // who has paid everything needs no rates, so a rate table that cannot be read does not stop
    // that report.
    std::shared_ptr<const GecikmeTablosu> rates;
    QList<QVariantList> rows;
    const int year = mdlQuxorDB::puYil_int();
    for (const QVariantList &v : r.rows) {
        const int month = v.value(0).toInt();
        const double accrued = rpR2(rpNum(v.value(5)));
        const bool paid = rpFlag(v.value(14));
        double rate = 0, surcharge = 0, total = 0;
        // Three cases fill the total. A paid month shows what was paid, with rate and surcharge 0:
        // 1000 accrued and 1020 paid gives 1020. An unpaid month with an accrual gets the
        // calculator's total up to the payment date. An unpaid month without an accrual stays at
        // 0.
        if (paid) {
            total = rpR2(rpNum(v.value(13)));
        } else if (accrued > 0) {
            if (!rates) {
                QString why;
                rates = ortakGecikmeTablosu(&why);
                if (!rates)
                    return rpFail(error, why);
            }
            // The due date is not stored with the obligation; it is worked out from the settings
            // of the tax type for this month of the working year.
            const VergiTarihleri dates = vergiTarihleri(v.value(17), v.value(18), v.value(19), month, year);
            MdlOtoGecikme calc(rates);
            // The call also fills rate and surcharge, so the rounding of all three has to come
            // after it.
            total = calc.GecZamHesapla(dates.odeme, paymentDate, accrued, false, rate, surcharge);
            rate = rpR2(rate);
            surcharge = rpR2(surcharge);
            total = rpR2(total);
        }
        // The month is stored as its name, so the order by tax and month must come from the query;
        // the text column could not restore it.
        rows << QVariantList{ayAlanlari().value(month - 1), rpFlag(v.value(1)), v.value(2), v.value(3), v.value(4), accrued,
                             v.value(6), v.value(7), v.value(8), rpR2(rpNum(v.value(9))), v.value(10), v.value(11), v.value(12),
                             rpR2(rpNum(v.value(13))), rate, surcharge, total, paid, v.value(15),
                             v.value(15).toString() + QStringLiteral(" - ") + v.value(16).toString()};
    }
    QStringList names;
    // A spec such as "Thk Trh,DATE" is cut at its first comma to give the column name.
    for (const QString &f : fields)
        names << f.section(u',', 0, 0);
    return rpEkle(db, QStringLiteral("TahTahOde"), names, rows, error);
}

// --- kind 6 ------------------------------------------------------------------------------

bool AylikDurumCn(const QString &taxCodes, int month, const RaporDb &db, const ServiceDb::Connection &given, QString *error)
{
    const ServiceDb::Connection tax = rpTax(given);
    // The cleaned list decides the columns, the IN condition and the place of each code in a row,
    // so all three have to use this same list.
    const QStringList codes = kodListesi(taxCodes);
    QStringList fields{QStringLiteral("Mükellef Kodu,TXT,25"), QStringLiteral("Ünvanı,TXT,255")};
    QStringList names{QStringLiteral("Mükellef Kodu"), QStringLiteral("Ünvanı")};
    // The order of these prefixes has to match the four counted flags in the query: ISBeyan,
    // ISTahakkuk, ISTahsilat, ISÖdeme.
    static const char *const kStages[] = {"Yaz_", "Ver_", "Tah_", "Ode_"};
    for (const QString &c : codes) {
        // Each code brings five columns, one amount and four stage flags; code "X" gives Ttr_X,
        // Yaz_X, Ver_X, Tah_X and Ode_X.
        fields << QStringLiteral("Ttr_") + c + QStringLiteral(",DBL");
        names << QStringLiteral("Ttr_") + c;
        for (const char *s : kStages) {
            fields << QString::fromLatin1(s) + c + QStringLiteral(",BOOL");
            names << QString::fromLatin1(s) + c;
        }
    }
    for (int i = 1; i <= 3; ++i) {
        fields << QStringLiteral("Özel Kod %1,TXT,25").arg(i);
        names << QStringLiteral("Özel Kod %1").arg(i);
    }
    if (!raporTablosu(db, QStringLiteral("Aylik_Durum"), fields, error))
        return false;
    // One grouped read; the inner join drops codes without a client row.
    const ServiceDb::Rows r = ServiceDb::query(
        tax,
        QStringLiteral("SELECT VH.[Mükellef Kodu], VH.[Vergi Kodu], SUM( ") + rpU8(kRpAccrued) +
            QStringLiteral(" ), SUM( IIF( VH.ISBeyan = True, 1, 0 ) ), SUM( IIF( VH.ISTahakkuk = True, 1, 0 ) ), "
                           "SUM( IIF( VH.ISTahsilat = True, 1, 0 ) ), SUM( IIF( VH.[ISÖdeme] = True, 1, 0 ) ), "
                           "MIN( MK.[Soyadı (Ünvanı)] ), MIN( MK.[Adı] ), MIN( MK.[Özel Kod 1] ), MIN( MK.[Özel Kod 2] ), "
                           "MIN( MK.[Özel Kod 3] ) "
                           "FROM [Vergi_Hareketleri] AS VH INNER JOIN [Mukellef] AS MK ON MK.[Mükellef Kodu] = VH.[Mükellef Kodu] "
                           "WHERE ( VH.[Vergi Kodu] IN ( ") +
            inListesi(codes) + QStringLiteral(" ) ) AND ( VH.Ay = ") + QString::number(month) +
            QStringLiteral(" ) GROUP BY VH.[Mükellef Kodu], VH.[Vergi Kodu] ORDER BY VH.[Mükellef Kodu]"));
    if (!r.ok)
        return rpFail(error, QStringLiteral("Aylık durum okunamadı: ") + r.error);
    std::map<QString, QVariantList> byClient;
    QStringList order;
    for (const QVariantList &v : r.rows) {
        const QString client = v.value(0).toString();
        const QString name = (v.value(7).toString() + u' ' + v.value(8).toString()).trimmed();
        // A client whose two name fields are both blank is left out of the report.
        if (name.isEmpty())
            continue;
        auto it = byClient.find(client);
        // The first row met for a client creates its full line with 0 and false for every code. A
        // tax the client does not have that month returns no row and simply keeps these values.
        if (it == byClient.end()) {
            QVariantList row{client, name};
            for (qsizetype i = 0; i < codes.size(); ++i)
                row << 0.0 << false << false << false << false;
            row << v.value(9) << v.value(10) << v.value(11);
            it = byClient.emplace(client, row).first;
            order << client;
        }
        // Two leading columns, then five per code: the second code has index 1 and starts at 2 + 1
        // * 5 = 7, its amount there and its flags at 8 to 11.
        const qsizetype at = 2 + codes.indexOf(v.value(1).toString()) * 5;
        it->second[at] = rpR2(rpNum(v.value(2)));
        // The query counts rows with the flag set, so a stage shows as done when at least one row
        // of the group has it.
        for (int s = 0; s < 4; ++s)
            it->second[at + 1 + s] = rpNum(v.value(3 + s)) > 0;
    }
    QList<QVariantList> rows;
    for (const QString &c : order)
        rows << byClient[c];
    return rpEkle(db, QStringLiteral("Aylik_Durum"), names, rows, error);
}

// --- kind 7 ------------------------------------------------------------------------------

QString Genel_Durum_TmpTable(int month, int part)
{
    // Every part returns the tax code and one figure, which lets the caller handle all six results
    // alike. Parts 0 to 4 count obligations, part 5 adds up money.
    const QString where = QStringLiteral("WHERE ( [Ay] = ") + QString::number(month) + QStringLiteral(" ) ");
    const QString group = QStringLiteral("GROUP BY [Vergi Kodu] ");
    switch (part) {
    case 0:
        return QStringLiteral("SELECT [Vergi Kodu] , COUNT(*) AS [Toplam] FROM [Vergi_Hareketleri] ") + where +
               QStringLiteral("AND ( [ISIslem] = True ) ") + group;
    case 1:
        return QStringLiteral("SELECT [Vergi Kodu], COUNT(*) AS [Yazılacak] FROM [Vergi_Hareketleri] ") + where +
               QStringLiteral("AND ( [ISIslem] = True ) AND ( [ISBeyan] = False) ") + group;
    case 2:
        // Parts 2 to 4 go by the stage flags alone, without ISIslem. They can also overlap: an
        // obligation with ISBeyan set and neither ISTahakkuk nor ISTahsilat counts in part 2 and
        // in part 3, so the columns need not add up to Toplam.
        return QStringLiteral("SELECT [Vergi Kodu], COUNT(*) AS [Verilecek]  FROM [Vergi_Hareketleri] ") + where +
               QStringLiteral("AND ( [ISBeyan] = True) AND ( [ISTahakkuk] = False) ") + group;
    case 3:
        return QStringLiteral("SELECT [Vergi Kodu], COUNT(*) AS [Tahsilat]  FROM [Vergi_Hareketleri] ") + where +
               QStringLiteral("AND ( [ISBeyan] = True) AND ( [ISTahsilat] = False) ") + group;
    case 4:
        return QStringLiteral("SELECT [Vergi Kodu], COUNT(*) AS [Ödenecek]  FROM [Vergi_Hareketleri] ") + where +
               QStringLiteral("AND ( [ISTahsilat] = True) AND ( [ISÖdeme] = False) ") + group;
    case 5:
        // Adds what was collected for tracked obligations that are not yet marked as paid.
        return QStringLiteral("SELECT [Vergi Kodu], SUM( [Tahsilat Tutar] + [Tahsilat Tutar 1047] + [Tahsilat Tutar 1048] ) AS "
                              "[Emanet Para] FROM [Vergi_Hareketleri] ") +
               where + QStringLiteral("AND ( [ISÖdeme] = False ) AND ( [ISIslem] = True ) ") + group;
    default: return QString();
    }
}

bool Genel_Durum_RaporuCn(int month, const RaporDb &db, const ServiceDb::Connection &given, QString *error)
{
    const ServiceDb::Connection tax = rpTax(given);
    // Column 0 is the tax, and the figure of part p goes to column p + 1, so part 0 fills Toplam
    // and part 5 Emanet Para. The order of the middle columns must follow the part numbers.
    const QStringList fields{QStringLiteral("Vergi,TXT,255"),     QStringLiteral("Toplam,LNG"),   QStringLiteral("Yazılacak,LNG"),
                             QStringLiteral("Verilecek,LNG"),     QStringLiteral("Tahsilat,LNG"), QStringLiteral("Ödenecek,LNG"),
                             QStringLiteral("Emanet Para,DBL"),   QStringLiteral("Parent,TXT,50")};
    if (!raporTablosu(db, QStringLiteral("Durum"), fields, error))
        return false;
    QHash<QString, QString> names;
    if (!vergiAdlari(tax, &names, error))
        return false;
    // The six grouped reads by tax; the first decides which taxes show.
    QMap<QString, QVariantList> byTax;
    // Part 0 has to run first, because the later parts only fill rows that it created.
    for (int part = 0; part <= 5; ++part) {
        const ServiceDb::Rows r = ServiceDb::query(tax, Genel_Durum_TmpTable(month, part));
        if (!r.ok)
            return rpFail(error, QStringLiteral("Genel durum okunamadı: ") + r.error);
        for (const QVariantList &v : r.rows) {
            const QString code = v.value(0).toString();
            // The row starts with zeros since a grouped count returns nothing for a tax with no
            // matching obligation; that figure then stays 0.
            if (part == 0)
                byTax.insert(code, QVariantList{code + u' ' + names.value(code), 0, 0, 0, 0, 0, 0.0, ayAlanlari().value(month - 1)});
            // Part 0 passes here too and finds the row it has just inserted, which takes its own
            // count at position 1.
            auto it = byTax.find(code);
            if (it == byTax.end())
                continue;
            (*it)[part + 1] = part == 5 ? QVariant(rpR2(rpNum(v.value(1)))) : QVariant(v.value(1).toLongLong());
        }
    }
    QStringList cols;
    for (const QString &f : fields)
        cols << f.section(u',', 0, 0);
    // The map hands its rows over in order of the tax code.
    return rpEkle(db, QStringLiteral("Durum"), cols, byTax.values(), error);
}

// --- kind 8 ------------------------------------------------------------------------------

bool cariBakiyeleri(QHash<QString, IkiBakiye> *out, const ServiceDb::Connection &given, QString *error)
{
    // Emptied before anything can fail, so a caller never goes on with balances of an earlier
    // read.
    out->clear();
    const ServiceDb::Connection cn = given ? given : mdlQuxorDB::puCn_ado(7);
    if (!cn)
        return rpFail(error, QStringLiteral("Cari hesap dosyası açılamadı."));
    // One read gives two balances per client: type 3 is group 2, types 1, 2 and 4 are group 1.
    // Each is the side BA 0 minus the side BA 1, so 500 against 200 gives 300, and a negative
    // result means the BA 1 side is larger.
    const ServiceDb::Rows r = ServiceDb::query(
        cn, QStringLiteral("SELECT [Mükellef Kodu], IIF( Tipi = 3, 2, 1 ) AS G, "
                           "SUM( CASE WHEN BA = 0 THEN Tutar ELSE 0 END ) - SUM( CASE WHEN BA = 1 THEN Tutar ELSE 0 END ) "
                           "FROM [Cari_Hareket] WHERE Tipi IN ( 1, 2, 3, 4 ) GROUP BY [Mükellef Kodu], IIF( Tipi = 3, 2, 1 )"));
    if (!r.ok)
        return rpFail(error, QStringLiteral("Cari hesap bakiyeleri okunamadı: ") + r.error);
    for (const QVariantList &v : r.rows) {
        // Group 2 goes to the fee balance and group 1 to the general one; both results of a client
        // land in the same entry.
        IkiBakiye &b = (*out)[v.value(0).toString()];
        (v.value(1).toInt() == 2 ? b.ucret : b.genel) = rpR2(rpNum(v.value(2)));
    }
    return true;
}

bool xxTplThslCN(const QString &taxCodes, int month, bool balances, const RaporDb &db, const ServiceDb::Connection &given,
                 const ServiceDb::Connection &cari, QString *error)
{
    const ServiceDb::Connection tax = rpTax(given);
    const QStringList codes = kodListesi(taxCodes);
    QStringList fields{QStringLiteral("Mükellef Kodu,TXT,25"), QStringLiteral("Özel Kod 1,TXT,25"), QStringLiteral("Özel Kod 2,TXT,25"),
                       QStringLiteral("Özel Kod 3,TXT,25"),    QStringLiteral("Mükellef,TXT"),      QStringLiteral("Telefon,TXT")};
    // Here the code itself is the column name, without a prefix. The code columns stand between
    // the six client columns and the balances, and the row function below follows the same order.
    for (const QString &c : codes)
        fields << c + QStringLiteral(",DBL");
    if (balances)
        fields << QStringLiteral("Cari,DOUBLE") << QStringLiteral("Muhasebe,DOUBLE");
    fields << QStringLiteral("Toplam,DOUBLE");
    if (!raporTablosu(db, QStringLiteral("TopluTahsilRaporu"), fields, error))
        return false;
    QHash<QString, MukellefSatiri> clients;
    QStringList order;
    if (!mukellefler(tax, &clients, &order, error))
        return false;
    QHash<QString, IkiBakiye> money;
    // The current-account file is only touched when balances are wanted, so the report without
    // them works even if that file cannot be opened.
    if (balances && !cariBakiyeleri(&money, cari, error))
        return false;
    // Adds the accrual and the collection difference of what is declared but not yet collected:
    // 1000 accrued with a difference of 50 counts as 1050.
    const ServiceDb::Rows r = ServiceDb::query(
        tax, QStringLiteral("SELECT [Mükellef Kodu], [Vergi Kodu], SUM( [Beyan Tutar] + [Beyan Tutar 1047] + [Beyan Tutar 1048] + "
                            "[Tahsilat Tutar Fark] ) FROM [Vergi_Hareketleri] WHERE ( [Vergi Kodu] IN ( ") +
                 inListesi(codes) + QStringLiteral(" ) ) AND ( [Ay] = ") + QString::number(month) +
                 QStringLiteral(" ) AND ( [ISTahsilat] = False ) AND ( [ISBeyan] = True ) GROUP BY [Mükellef Kodu], [Vergi Kodu]"));
    if (!r.ok)
        return rpFail(error, QStringLiteral("Tahsil edilecek tutarlar okunamadı: ") + r.error);
    // Sorted by client code and holding only clients with an open tax; the remaining ones are
    // added later from the client list.
    QMap<QString, QHash<QString, double>> open;
    for (const QVariantList &v : r.rows)
        open[v.value(0).toString()].insert(v.value(1).toString(), rpR2(rpNum(v.value(2))));
    // Builds one line for both kinds of client. Without `phone` the telephone column is null, and
    // a code that has no client row gets empty name fields.
    const auto row = [&](const QString &code, const QHash<QString, double> &amounts, bool phone) {
        const MukellefSatiri m = clients.value(code);
        QVariantList out{code, m.ozel1, m.ozel2, m.ozel3, m.unvan + u' ' + m.adi, phone ? QVariant(m.telefon) : QVariant()};
        double total = 0;
        // Walks the code list rather than the amounts, so each amount stands under its own column
        // and a tax without one gives 0.
        for (const QString &c : codes) {
            const double a = amounts.value(c);
            out << a;
            total += a;
        }
        if (balances) {
            const IkiBakiye b = money.value(code);
            // A balance below 0 counts as 0 and does not reduce the taxes to collect. Taxes of
            // 300, a general balance of -50 and a fee balance of 120 give 0 and 120 in the two
            // columns and a total of 420.
            const double genel = b.genel > 0 ? b.genel : 0, ucret = b.ucret > 0 ? b.ucret : 0;
            out << genel << ucret;
            total += genel + ucret;
        }
        out << rpR2(total);
        return out;
    };
    QList<QVariantList> rows;
    for (auto it = open.cbegin(); it != open.cend(); ++it)
        rows << row(it.key(), it.value(), true);
    // Clients who owe no open tax but have a positive balance follow in code order after the
    // others. The test for `open` keeps a client from being listed twice.
    if (balances)
        for (const QString &code : order) {
            if (open.contains(code))
                continue;
            const IkiBakiye b = money.value(code);
            if (b.genel > 0 || b.ucret > 0)
                rows << row(code, {}, false);
        }
    QStringList names;
    for (const QString &f : fields)
        names << f.section(u',', 0, 0);
    return rpEkle(db, QStringLiteral("TopluTahsilRaporu"), names, rows, error);
}

QString topluTahsilSQL()
{
    // Runs on the work database after xxTplThslCN has filled the table. The "·" mark sits before
    // ORDER BY, so text put in its place still belongs to the WHERE part.
    return QStringLiteral("SELECT * FROM [TopluTahsilRaporu] WHERE ( [Toplam] > 0 ) · ORDER BY [Mükellef] ");
}

// --- payment plans -----------------------------------------------------------------------

QString aylikPlanNotu(const ServiceDb::Connection &tax)
{
    // The note is a parameter kept in the tax file itself. Reading and writing must use the same
    // two key texts, otherwise a saved note is not found again.
    return MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("OTO"), QStringLiteral("AylikPlanNot"),
                                   MdlQuxorGenel::PrmGivenDatabase, QString(), ServiceDb::DbRef(rpTax(tax)))
        .toString();
}

bool aylikPlanNotuYaz(const QString &note, const ServiceDb::Connection &tax, QString *error)
{
    // Starts as false, so a write that does not report success is treated as failed.
    bool ok = false;
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("OTO"), QStringLiteral("AylikPlanNot"),
                                  MdlQuxorGenel::PrmGivenDatabase, note, ServiceDb::DbRef(rpTax(tax)), &ok);
    // rpFail returns false, so the expression sets the error text only when the write failed and
    // is true otherwise.
    return ok || rpFail(error, QStringLiteral("Aylık ödeme planı notu kaydedilemedi."));
}

namespace {
const QStringList &planAlanlari()
{
    // Shared by the tax table and the balance table, so rows of both have the same nine values.
    // The due date is kept as text, and its ten characters are exactly the length of "dd.MM.yyyy".
    static const QStringList f{QStringLiteral("Grup,TXT,25"),    QStringLiteral("Mükellef Kodu,Txt,25"), QStringLiteral("Mükellef,TXT,255"),
                               QStringLiteral("Vergi Kodu,TXT,25"), QStringLiteral("Vergi,TXT,255"),   QStringLiteral("Vade,TXT,10"),
                               QStringLiteral("Tutar,DOUBLE"),   QStringLiteral("IsTahsilat,BOOL"),     QStringLiteral("Tahsil,DOUBLE")};
    return f;
}
QStringList rpAdlar(const QStringList &fields)
{
    QStringList n;
    // "Vergi Kodu,TXT,25" becomes "Vergi Kodu".
    for (const QString &f : fields)
        n << f.section(u',', 0, 0).trimmed();
    return n;
}
}  // namespace

bool pf_str_AylkOdmDB(int type, const QString &codes, int month, RaporDb &db, const ServiceDb::Connection &given,
                      const ServiceDb::Connection &cari, QString *error, const std::function<QString(const QString &)> &notMetni)
{
    const ServiceDb::Connection tax = rpTax(given);
    const WhereKosul where = rpKisit(type, codes, QStringLiteral("VH"));
    // A database that is already open is taken as one filled here before: its three tables are
    // emptied instead of created. One RaporDb can thus serve repeated plans, but one opened for
    // another report lacks these tables and fails at the first DELETE.
    if (db.acik()) {
        for (const char *t : {"Aylik_Odeme", "Aylik_Odeme_Cari", "Aylik_Odeme_Not"}) {
            QString why;
            if (!ServiceDb::exec(db.cn(), QStringLiteral("DELETE FROM ") + QString::fromLatin1(t), {}, &why))
                return rpFail(error, QStringLiteral("Ödeme planı veritabanı boşaltılamadı: ") + why);
        }
    } else {
        // The steps stop at the first failure, so the error text is that of the step that failed.
        if (!db.ac(error) || !raporTablosu(db, QStringLiteral("Aylik_Odeme"), planAlanlari(), error) ||
            !raporTablosu(db, QStringLiteral("Aylik_Odeme_Cari"), planAlanlari(), error) ||
            !raporTablosu(db, QStringLiteral("Aylik_Odeme_Not"), {QStringLiteral("Notlar,MEMO")}, error))
            return false;
    }
    QHash<QString, MukellefSatiri> clients;
    QHash<QString, QString> groups;
    if (!grupAdlari(tax, &groups, error))
        return false;
    // The same restriction is needed a second time because the client query uses the alias MK
    // where the obligations use VH.
    const WhereKosul mk = rpKisit(type, codes, QStringLiteral("MK"));
    QStringList order;
    if (!mukellefler(tax, &clients, &order, error, mk.sql, mk.params))
        return false;
    // The group is shown only when the plan was asked for by group codes; otherwise the column
    // stays empty.
    const auto grupText = [&](const QString &client) {
        if (type != 1)
            return QString();
        const QString g = clients.value(client).grup;
        return g + u' ' + groups.value(g);
    };
    const auto clientText = [&](const QString &client) {
        const MukellefSatiri m = clients.value(client);
        return client + u' ' + m.unvan + u' ' + m.adi;
    };
    // The amount to collect is the accrual plus the collection difference. The same text serves as
    // the selected value and in the condition, so a row that comes to 0 or less is not planned.
    const QString amount = rpU8(kRpAccrued) + QStringLiteral(" + VH.[Tahsilat Tutar Fark]");
    // The restriction supplies the WHERE, so the join of the two tables and the other conditions
    // are appended with AND, and the only bound values are the codes.
    const ServiceDb::Rows r = ServiceDb::query(
        tax,
        QStringLiteral("SELECT VH.[Mükellef Kodu], VT.[Kodu], VT.[Kodu] & ' ' & VT.[Adı], ") + amount +
            QStringLiteral(", VH.[IsTahsilat], VT.[Tahakkuk Son Günü], VT.[Ödeme Son Günü], VT.[Dönemi] "
                           "FROM [Vergi_Hareketleri] AS VH, [Vergi_Turleri] VT ") +
            where.sql +
            QStringLiteral("AND ( VH.[Vergi Kodu] = VT.[Kodu] ) AND ( VH.[ISIslem] = True ) AND ( VH.[ISBeyan] = True ) AND ( ") +
            amount + QStringLiteral(" > 0 ) AND ( VH.[Ay] = ") + QString::number(month) +
            QStringLiteral(" ) ORDER BY VH.[Mükellef Kodu], VT.[Kodu]"),
        where.params);
    if (!r.ok)
        return rpFail(error, QStringLiteral("Ödeme planının vergileri okunamadı: ") + r.error);
    const int year = mdlQuxorDB::puYil_int();
    QList<QVariantList> taxes;
    for (const QVariantList &v : r.rows) {
        const QString client = v.value(0).toString();
        const double a = rpR2(rpNum(v.value(3)));
        const bool collected = rpFlag(v.value(4));
        const QDate due = vergiTarihleri(v.value(5), v.value(6), v.value(7), month, year).odeme;
        // Tutar shows the full amount in any case, Tahsil only what is still to collect: 750
        // already collected gives 750 and 0, not yet collected 750 and 750.
        taxes << QVariantList{grupText(client), client, clientText(client), v.value(1), v.value(2), rpDayText(due), a, collected,
                              collected ? 0.0 : a};
    }
    QList<QVariantList> money;
    bool anyCard = false;
    // Balances are read only when at least one chosen client has the current-account flag, so a
    // plan without such clients does not need the current-account file.
    for (const QString &c : order)
        anyCard = anyCard || clients.value(c).cariKart;
    QHash<QString, IkiBakiye> balances;
    if (anyCard && !cariBakiyeleri(&balances, cari, error))
        return false;
    for (const QString &c : order) {
        if (!clients.value(c).cariKart)
            continue;
        const IkiBakiye b = balances.value(c);
        // Only positive balances are planned, the general one and the fee each as a row of its
        // own. They are not tied to the chosen month and have no due date, so Vade stays empty.
        if (b.genel > 0)
            money << QVariantList{grupText(c), c, clientText(c), QStringLiteral("( Cari )"), QStringLiteral("Cari Hesap"), QString(),
                                  b.genel, false, b.genel};
        if (b.ucret > 0)
            money << QVariantList{grupText(c), c, clientText(c), QStringLiteral("( Muhasebe )"), QStringLiteral("Muhasebe Ücreti"),
                                  QString(), b.ucret, false, b.ucret};
    }
    const QStringList cols = rpAdlar(planAlanlari());
    // Each call is a transaction of its own and the chain stops at the first failure; tables
    // written before it keep their rows, so a false result means the plan must not be used. The
    // note table gets exactly one row, even for an empty note, passed through `notMetni` when one
    // is given.
    return rpEkle(db, QStringLiteral("Aylik_Odeme"), cols, taxes, error) &&
           rpEkle(db, QStringLiteral("Aylik_Odeme_Cari"), cols, money, error) &&
           rpEkle(db, QStringLiteral("Aylik_Odeme_Not"), {QStringLiteral("Notlar")}, {{notMetni ? notMetni(aylikPlanNotu(tax)) : aylikPlanNotu(tax)}}, error);
}

bool Yillik_Odeme_Plani_Hazirla(int type, const QString &codes, const RaporDb &db, const ServiceDb::Connection &given,
                                QString *error)
{
    const ServiceDb::Connection tax = rpTax(given);
    QStringList fields{QStringLiteral("Grup,TXT,255"), QStringLiteral("Vergi,TXT,255"), QStringLiteral("Mukellef,TXT,255")};
    // Twelve pairs of amount and paid flag, in the order in which the months are appended to a row
    // below.
    for (int m = 1; m <= 12; ++m)
        fields << QStringLiteral("Tutar_%1,DBL").arg(m) << QStringLiteral("Odeme_%1,BOOL").arg(m);
    fields << QStringLiteral("Tahakuk Toplamı,DBL") << QStringLiteral("Ödenecek Toplam,DBL") << QStringLiteral("RowFormat,BOOL");
    if (!raporTablosu(db, QStringLiteral("YillikOdemePlan"), fields, error))
        return false;
    // The clients and their obligations are restricted by the same codes under two aliases, so
    // both reads cover the same clients.
    const WhereKosul mk = rpKisit(type, codes, QStringLiteral("MK"));
    QHash<QString, MukellefSatiri> clients;
    QStringList order;
    QHash<QString, QString> groups, taxNames;
    if (!mukellefler(tax, &clients, &order, error, mk.sql, mk.params) || !grupAdlari(tax, &groups, error) ||
        !vergiAdlari(tax, &taxNames, error))
        return false;
    const WhereKosul vh = rpKisit(type, codes, QStringLiteral("VH"));
    // One grouped read of every client's months.
    const ServiceDb::Rows r = ServiceDb::query(
        tax,
        QStringLiteral("SELECT VH.[Mükellef Kodu], VH.[Vergi Kodu], VH.Ay, SUM( ") + rpU8(kRpAccrued) +
            QStringLiteral(" ), SUM( IIF( VH.[ISÖdeme] = True, 1, 0 ) ) FROM [Vergi_Hareketleri] AS VH ") + vh.sql +
            QStringLiteral("GROUP BY VH.[Mükellef Kodu], VH.[Vergi Kodu], VH.Ay"),
        vh.params);
    if (!r.ok)
        return rpFail(error, QStringLiteral("Yıllık ödeme planı okunamadı: ") + r.error);
    struct Ay {
        double tutar = 0;
        bool odendi = false;
    };
    // Client, then tax, then month; the sorted inner map puts the taxes in code order. A month
    // without a row keeps 0 and unpaid.
    std::map<QString, std::map<QString, std::array<Ay, 12>>> plan;
    for (const QVariantList &v : r.rows) {
        const int m = v.value(2).toInt();
        // The month becomes an array index, so a value outside 1 to 12 is skipped instead of
        // reaching past the twelve places.
        if (m < 1 || m > 12)
            continue;
        Ay &a = plan[v.value(0).toString()][v.value(1).toString()][m - 1];
        a.tutar = rpR2(rpNum(v.value(3)));
        // The count of paid rows is tested, so one paid row is enough to mark the month as paid.
        a.odendi = rpNum(v.value(4)) > 0;
    }
    QList<QVariantList> rows;
    for (const QString &code : order) {
        // Clients come in code order from the client list; one without obligations gets no rows,
        // not even totals.
        const auto it = plan.find(code);
        if (it == plan.end())
            continue;
        const QString group = type == 1 ? codes.trimmed() + u' ' + groups.value(codes.trimmed()) : codes.trimmed() + u' ';
        const QString client = code + u' ' + clients.value(code).gorunen();
        // Kept per client and per month across its taxes, while the two sums inside the loop run
        // across the months of one tax.
        std::array<double, 12> accruedTotals{}, toPayTotals{};
        for (const auto &[taxCode, months] : it->second) {
            QVariantList row{group, taxCode + QStringLiteral(" - ") + taxNames.value(taxCode), client};
            double accrued = 0, toPay = 0;
            for (int m = 0; m < 12; ++m) {
                row << months[m].tutar << months[m].odendi;
                accrued += months[m].tutar;
                accruedTotals[m] += months[m].tutar;
                // A paid month counts as accrued but not as still to pay: January 100 paid and
                // February 200 unpaid give 300 and 200.
                if (!months[m].odendi) {
                    toPay += months[m].tutar;
                    toPayTotals[m] += months[m].tutar;
                }
            }
            // The last value is RowFormat, false for a tax row and true for a totals row, which
            // tells the two apart in the table.
            row << rpR2(accrued) << rpR2(toPay) << false;
            rows << row;
        }
        // Two rows close each client, first the accrued and then the unpaid sums per month. Their
        // paid flags are false and their two year totals null, yet both must be present to keep
        // the later columns in place.
        for (int t = 0; t < 2; ++t) {
            QVariantList row{group, t == 0 ? QStringLiteral("( Tahakkuk Toplamı )") : QStringLiteral("( Ödenecek Toplamı )"), client};
            for (int m = 0; m < 12; ++m)
                row << rpR2(t == 0 ? accruedTotals[m] : toPayTotals[m]) << false;
            row << QVariant() << QVariant() << true;
            rows << row;
        }
    }
    return rpEkle(db, QStringLiteral("YillikOdemePlan"), rpAdlar(fields), rows, error);
}

}  // namespace MdlOto
