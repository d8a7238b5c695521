/*
 * Maintains the payroll parameter sets in the shared parameter database and carries their changes
 * into the employers' year files. A set has date ranges; a range is three rows under one RowID, to
 * which insurance rates and tax brackets are tied by ParamDetayID, so adding and deleting treat
 * them together in a transaction. New ranges are made by copying the latest one and moving its
 * dates. The wage update visits the employers one by one and commits each on its own. The download
 * part checks a fetched file, keeps a copy of the current one and then replaces it, or on
 * PostgreSQL replaces the tables.
 */
#include "prs/core/MdlPersonel_Parametre.h"

#include "prs/core/MdlPersonel_Puantaj.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/HttpClient.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>

#include <cmath>

namespace MdlPersonel {

namespace {

// The social-security reform: no range spans 1 October 2008.
const double kReform = 39722;  // 01.10.2008
// The day before the reform, where `prDetayEkle` ends a range that would otherwise run across it.
const double kBeforeReform = 39721;

QString dbError(const QString &what, const QString &why) { return what + QStringLiteral(": ") + why; }

// Returns false so that a failing step can set the text and leave in one statement. A null `error`
// is allowed and drops the text.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Brings amounts to two decimals. Two values rounded this way to the same amount are the same
// double, which lets `prYeniBirimUcret_dbl` compare them with ==.
double prmR2(double v) { return std::round(v * 100.0) / 100.0; }

QString bracketed(const QString &column) { return QLatin1Char('[') + column + QLatin1Char(']'); }

// Inserts a copy of each row with the columns that are not null, `set`
// overriding some (the columns of `rows` are the table's).
bool insertCopies(const ServiceDb::Connection &cn, const QString &table, const ServiceDb::Rows &rows,
                  const QHash<QString, QVariant> &set, QString *error)
{
    for (const QVariantList &row : rows.rows) {
        QStringList cols, marks;
        QVariantList values;
        for (int c = 0; c < rows.columns.size(); ++c) {
            const QString &name = rows.columns.at(c);
            const QVariant v = set.contains(name) ? set.value(name) : row.at(c);
            // Leaving a Null column out of the INSERT lets the table's own default apply. An
            // override that is Null drops its column in the same way. Overrides are found by the
            // exact column name, and a name that is not among the columns read has no effect.
            if (v.isNull())
                continue;
            cols << bracketed(name);
            marks << QStringLiteral("?");
            values << v;
        }
        QString e;
        if (!ServiceDb::exec(cn,
                             QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )")
                                 .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                             values, &e))
            return fail(error, dbError(table, e));
    }
    return true;
}

// Sets the error text itself, so callers can return at once when the connection is null.
ServiceDb::Connection prsCn(QString *error)
{
    ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(9);
    if (!cn && error)
        *error = QStringLiteral("Personel ortak parametre veritabanı açılamadı.");
    return cn;
}

// Returns the trimmed text of the first element named `key` in the stored XML. The compare is
// case-sensitive. A missing element gives an empty text, and so does XML that breaks off before
// it, because the reader also reports its end after an error.
QString paramOf(const QString &key)
{
    const QString xml = MdlQuxorGenel::APP_parameter(QStringLiteral("prsParam"), QStringLiteral("download"));
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == key)
            return r.readElementText().trimmed();
    }
    return QString();
}

}  // namespace

// Moves a range to the one that follows it without a gap, with the same length in months. January
// to June counts (6 - 1) + 1 = 6 months; the new start is the day after June, and six months less
// one day later is the end of December. The ranges are taken to cover whole months, since days
// within a month do not enter the count.
void prTarihAralikKaydir(double &first, double &last)
{
    const QDate f = qx::dateOfDayNumber(first);
    const QDate l = qx::dateOfDayNumber(last);
    const int months = (l.year() - f.year()) * 12 + (l.month() - f.month()) + 1;
    const QDate nf = l.addDays(1);
    first = qx::dayNumber(nf);
    last = qx::dayNumber(nf.addMonths(months).addDays(-1));
}

ParametreEkle prParametreEkle(const KodSor &ask, QString *code, QString *error)
{
    QX_TRACE("MdlPersonel", "prParametreEkle");
    // Kept between calls so the question can offer the last typed code again, above all after a
    // duplicate. An empty answer is stored as well and so clears it.
    static QString lastCode;
    const ServiceDb::Connection prs = prsCn(error);
    if (!prs)
        return ParametreEkle::Hata;
    // Repeats only for a code that is already taken; every other outcome returns. Without an `ask`
    // function the code stays empty, which ends as `Bos` and not as an endless loop.
    for (;;) {
        const QString typed = ask ? ask(lastCode).trimmed() : QString();
        lastCode = typed;
        if (typed.isEmpty())
            return ParametreEkle::Bos;
        bool ok = false;
        const int n = ServiceDb::value(prs, QStringLiteral("SELECT COUNT(*) FROM PRS_ParametreAna WHERE Kodu = ?"), {typed}, 0, 0,
                                       &ok)
                          .toInt();
        if (!ok) {
            (void)fail(error, QStringLiteral("Parametre listesi okunamadı."));
            return ParametreEkle::Hata;
        }
        if (n > 0) {
            qx::MessageRequest m;
            m.text = QStringLiteral("Aynı koda sahip başka bir parametre zaten var!\nLütfen farklı bir kod giriniz...");
            m.icon = qx::IconCritical;
            (void)qx::showMessage(m);
            continue;
        }
        // The set and its first range are one unit: a set without ranges is
        // not usable.
        ServiceDb::Transaction tx(prs);
        if (!tx.isActive()) {
            (void)fail(error, tx.error());
            return ParametreEkle::Hata;
        }
        QString e;
        qint64 rowId = 0;
        if (!ServiceDb::exec(prs, QStringLiteral("INSERT INTO PRS_ParametreAna ( Kodu ) VALUES ( ? )"), {typed}, &e)) {
            (void)fail(error, dbError(QStringLiteral("PRS_ParametreAna"), e));
            return ParametreEkle::Hata;
        }
        // `prDetayEkle` opens its own transaction while this one is still active. The year of
        // today's date is passed because a new set has no earlier range to continue from.
        if (!prDetayEkle(typed, QDate::currentDate().year(), &rowId, error))
            return ParametreEkle::Hata;
        if (!tx.commit()) {
            (void)fail(error, tx.error());
            return ParametreEkle::Hata;
        }
        // Handed over after the commit, so the caller never receives the code of a set that was
        // not stored.
        if (code)
            *code = typed;
        return ParametreEkle::Eklendi;
    }
}

// Adds the next date range to a set: one row for each PuanNo 1..3, then the rates and brackets
// that belong to it. The three rows share one new RowID, which is why later steps can reach the
// whole range through a single number.
bool prDetayEkle(const QString &code, int clockYear, qint64 *rowId, QString *error)
{
    QX_TRACE("MdlPersonel", "prDetayEkle");
    const ServiceDb::Connection prs = prsCn(error);
    if (!prs)
        return false;
    ServiceDb::Transaction tx(prs);
    if (!tx.isActive())
        return fail(error, tx.error());
    const MdlQuxorGenel::RowId id = MdlQuxorGenel::glYeniRowID(10, ServiceDb::DbRef(prs));
    if (!id.ok())
        return fail(error, QStringLiteral("Yeni tarih aralığı numarası alınamadı: ") + id.error);
    const qint64 n = id.id;
    // Holds the RowID of the range being continued, or -1 when there is none. Each pass overwrites
    // it, so the value of PuanNo 3 is the one that decides below whether rates and brackets are
    // copied.
    qint64 previous = -1;
    for (int puanNo = 1; puanNo <= 3; ++puanNo) {
        const ServiceDb::Rows last = ServiceDb::query(
            prs, QStringLiteral("SELECT TOP 1 * FROM PRS_ParametreDetay WHERE PuanNo = ? AND ParametreKodu = ? "
                                "ORDER BY [İlk Tarih] DESC"),
            {puanNo, code});
        if (!last.ok)
            return fail(error, dbError(QStringLiteral("PRS_ParametreDetay"), last.error));
        QString e;
        // The set has no range yet for this PuanNo: it starts with the first half of `clockYear`.
        // Later ranges then follow in steps of six months, because the shift keeps the length.
        if (last.rows.isEmpty()) {
            previous = -1;
            if (!ServiceDb::exec(prs,
                                 QStringLiteral("INSERT INTO PRS_ParametreDetay ( RowID, ParametreKodu, [İlk Tarih], "
                                                "[Son Tarih], PuanNo ) VALUES ( ?, ?, ?, ?, ? )"),
                                 {n, code, qx::dayNumber(QDate(clockYear, 1, 1)), qx::dayNumber(QDate(clockYear, 6, 30)),
                                  puanNo},
                                 &e))
                return fail(error, dbError(QStringLiteral("PRS_ParametreDetay"), e));
            continue;
        }
        const QVariantList &row = last.rows.front();
        const auto col = [&](const char *name) { return row.at(last.columns.indexOf(QString::fromUtf8(name))); };
        previous = col("RowID").toLongLong();
        // The day numbers may carry a time of day as a fraction. `floor` removes it, so the shift
        // and the compare with the reform day work on whole days.
        double first = std::floor(qx::dayNumber(prTarihDegeri(col("İlk Tarih"))));
        double lastDay = std::floor(qx::dayNumber(prTarihDegeri(col("Son Tarih"))));
        prTarihAralikKaydir(first, lastDay);
        // A range that starts before the reform and reaches it ends the day before. July to
        // December of that year is cut to July to September; the next call then counts three
        // months and gives October to December. That range starts on the reform day itself, and
        // the strict compare leaves it whole.
        if (kReform > first && kReform <= lastDay)
            lastDay = kBeforeReform;
        if (!insertCopies(prs, QStringLiteral("PRS_ParametreDetay"), last,
                          {{QStringLiteral("RowID"), n},
                           {QString::fromUtf8("İlk Tarih"), first},
                           {QString::fromUtf8("Son Tarih"), lastDay},
                           {QStringLiteral("PuanNo"), puanNo}},
                          error))
            return false;
    }
    // Runs after the three detail rows and inside the same transaction, so a range is not
    // committed without its rates and brackets.
    if (!prSgkOranEkle(prs, previous, n, error) || !prVergiDilimEkle(prs, previous, n, error))
        return false;
    if (!tx.commit())
        return fail(error, tx.error());
    // Set after the commit; on a failure the caller's variable keeps its old value.
    if (rowId)
        *rowId = n;
    return true;
}

// Gives a new range its insurance rates. With an earlier range the database copies its rows in one
// statement, changing only ParamDetayID. Without one, rows with zero rates are laid out for the
// user to fill in.
bool prSgkOranEkle(const ServiceDb::Connection &prs, qint64 previous, qint64 rowId, QString *error)
{
    QString e;
    if (previous > 0) {
        if (!ServiceDb::exec(prs,
                             QStringLiteral("INSERT INTO PRS_ParametreDetayIsci ( ParamDetayID, PuanNo, SigortaKolTip, "
                                            "SigortaPrimTip, [Oranİşçi], [Oranİşveren] ) SELECT ?, PuanNo, SigortaKolTip, "
                                            "SigortaPrimTip, [Oranİşçi], [Oranİşveren] FROM PRS_ParametreDetayIsci "
                                            "WHERE ParamDetayID = ?"),
                             {rowId, previous}, &e))
            return fail(error, dbError(QStringLiteral("PRS_ParametreDetayIsci"), e));
        return true;
    }
    const ServiceDb::Connection common = mdlQuxorDB::puCn_ado(2);
    if (!common)
        return fail(error, QStringLiteral("Ortak veri dosyası açılamadı."));
    // Takes the insurance branches whose marker column contains "before" or "after"; other
    // branches get no rate rows.
    const ServiceDb::Rows branches = ServiceDb::query(
        common, QStringLiteral("SELECT RowId FROM PRS_XXSigortaKolTip WHERE ( fld_00_5510æ LIKE '%before%' ) "
                               "OR ( fld_00_5510æ LIKE '%after%' ) ORDER BY RowId"));
    const ServiceDb::Rows types =
        ServiceDb::query(common, QStringLiteral("SELECT RowId FROM PRS_XXSigortaPrimTip ORDER BY RowId"));
    if (!branches.ok || !types.ok)
        return fail(error, QStringLiteral("Sigorta kolu ve prim türleri okunamadı: ") + (branches.ok ? types.error : branches.error));
    // Every branch is combined with every premium type and the three PuanNo values: 2 branches and
    // 4 types make 2 * 4 * 3 = 24 rows, all with 0 for both rates.
    QList<QVariantList> rows;
    for (const QVariantList &b : branches.rows)
        for (const QVariantList &t : types.rows)
            for (int puanNo = 1; puanNo <= 3; ++puanNo)
                rows.append({rowId, puanNo, b.at(0), t.at(0), 0, 0});
    qx::DbStatus st;
    // With no branches or no types there is nothing to insert, and the method still succeeds.
    // Otherwise the rows go to the connection in one call.
    if (!rows.isEmpty()
        && !prs->insertRows(QStringLiteral("INSERT INTO PRS_ParametreDetayIsci ( ParamDetayID, PuanNo, SigortaKolTip, "
                                           "SigortaPrimTip, [Oranİşçi], [Oranİşveren] ) VALUES ( ?, ?, ?, ?, ?, ? )"),
                            rows, &st))
        return fail(error, dbError(QStringLiteral("PRS_ParametreDetayIsci"), st.message));
    return true;
}

// Copies the tax brackets of range `previous` to range `rowId`. Unlike the insurance rates, a
// first range gets no starting rows: without an earlier range, or with one that has no brackets,
// this is a success that writes nothing.
bool prVergiDilimEkle(const ServiceDb::Connection &prs, qint64 previous, qint64 rowId, QString *error)
{
    if (previous <= 0)
        return true;
    const ServiceDb::Rows r =
        ServiceDb::query(prs, QStringLiteral("SELECT * FROM PRS_VergiDilimleri WHERE ParamDetayID = ? ORDER BY PuanNo, Oran"),
                         {previous});
    if (!r.ok)
        return fail(error, dbError(QStringLiteral("PRS_VergiDilimleri"), r.error));
    if (r.rows.isEmpty())
        return true;
    // Takes as many numbers as there are brackets in one request. Row i uses the first number plus
    // i, so three brackets starting at 50 become 50, 51 and 52.
    const MdlQuxorGenel::RowId first = MdlQuxorGenel::glYeniRowIDs(11, qint32(r.rows.size()), ServiceDb::DbRef(prs));
    if (!first.ok())
        return fail(error, QStringLiteral("Vergi dilimi numarası alınamadı: ") + first.error);
    const int idCol = int(r.columns.indexOf(QStringLiteral("RowId")));
    // `insertCopies` applies one set of overrides to all rows it is given. Each bracket needs its
    // own RowId, so the rows are passed one at a time.
    for (int i = 0; i < r.rows.size(); ++i) {
        ServiceDb::Rows one;
        one.columns = r.columns;
        one.rows = {r.rows.at(i)};
        if (!insertCopies(prs, QStringLiteral("PRS_VergiDilimleri"), one,
                          {{r.columns.at(idCol), qint64(first.id) + i}, {QStringLiteral("ParamDetayID"), rowId}}, error))
            return false;
    }
    return true;
}

// Asks before it deletes. A refusal returns false without touching `error`, which is how a caller
// can tell it from a failure.
bool prDetaySil_bln(qint64 rowId, QString *error)
{
    QX_TRACE("MdlPersonel", "prDetaySil_bln");
    qx::MessageRequest ask;
    ask.text = QStringLiteral("İlgili tarih aralığı silinecek! Emin misiniz?");
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconExclamation;
    ask.defaultButton = 1;
    if (qx::showMessage(ask) != qx::ResYes)
        return false;
    const ServiceDb::Connection prs = prsCn(error);
    if (!prs)
        return false;
    ServiceDb::Transaction tx(prs);
    if (!tx.isActive())
        return fail(error, tx.error());
    QString e;
    // One RowID covers the rows of all three PuanNo values, so the first statement removes the
    // whole range. The chain stops at the first failing statement, and without the commit below
    // the deletion is not completed.
    if (!ServiceDb::exec(prs, QStringLiteral("DELETE FROM PRS_ParametreDetay WHERE RowID = ?"), {rowId}, &e)
        || !ServiceDb::exec(prs, QStringLiteral("DELETE FROM PRS_ParametreDetayIsci WHERE ParamDetayID = ?"), {rowId}, &e)
        || !ServiceDb::exec(prs, QStringLiteral("DELETE FROM PRS_VergiDilimleri WHERE ParamDetayID = ?"), {rowId}, &e))
        return fail(error, QStringLiteral("Tarih aralığı silinemedi: ") + e);
    if (!tx.commit())
        return fail(error, tx.error());
    return true;
}

// Collects the year files whose employer uses the set `code`. Any folder or file that cannot be
// read makes the whole search fail, because a skipped file could hold a user of the set and
// `prParametreSil_bln` would then delete it. Paths are appended to `files` without clearing it
// first.
bool prParametreKullanan(const QString &code, QStringList *files, QString *error)
{
    const QString base = mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_personel/");
    // The list is also the work queue: subfolders are appended while the index loop runs, so
    // deeper levels get their turn too. Each entry ends with a slash, because names are joined to
    // it directly.
    QStringList folders{base};
    qx::DbStatus st;
    // The employer folders lie under the payroll folder; walk them all.
    for (int i = 0; i < folders.size(); ++i) {
        const QStringList subs = DbFiles::folders(folders.at(i), &st);
        if (!st.ok())
            return fail(error, st.message);
        for (const QString &s : subs)
            folders << folders.at(i) + s + QLatin1Char('/');
    }
    for (const QString &folder : folders) {
        const QStringList names = DbFiles::list(folder, {QStringLiteral("*####prs.wdb")}, &st);
        if (!st.ok())
            return fail(error, st.message);
        for (const QString &name : names) {
            const QString path = folder + name;
            // Tells whether `resolve` opened the file for this call. A connection that was already
            // open belongs to someone else and is left open.
            bool openedHere = false;
            QString why;
            const ServiceDb::Connection cn = ServiceDb::resolve(ServiceDb::DbRef(path), &openedHere, &why);
            if (!cn)
                return fail(error, QStringLiteral("'%1' açılamadı: %2").arg(QDir::toNativeSeparators(path), why));
            bool ok = false;
            const QString used =
                ServiceDb::value(cn, QStringLiteral("SELECT TOP 1 [Parametre Kodu] FROM PRS_Firma"), {}, 0, 0, &ok)
                    .toString();
            if (openedHere)
                cn->close();
            if (!ok)
                return fail(error, QStringLiteral("'%1' işveren bilgisi okunamadı.").arg(QDir::toNativeSeparators(path)));
            // An exact compare: a code that differs in case or has extra blanks counts as another
            // set.
            if (used == code && files)
                files->append(path);
        }
    }
    return true;
}

// Looks for users of the set before asking, so the question appears only for a set that may go.
// False covers a set in use, a refusal and a failure; `error` is written only in the last case.
bool prParametreSil_bln(const QString &code, QString *error)
{
    QX_TRACE("MdlPersonel", "prParametreSil_bln");
    QStringList users;
    if (!prParametreKullanan(code, &users, error))
        return false;
    if (!users.isEmpty()) {
        qx::MessageRequest m;
        m.text = QStringLiteral("Kullanımda olan bir parametreyi silemezsiniz!..");
        m.icon = qx::IconCritical;
        (void)qx::showMessage(m);
        return false;
    }
    qx::MessageRequest ask;
    ask.text = QStringLiteral("'%1' Kodlu parametre silinecek! emin misiniz?").arg(code);
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconExclamation;
    ask.defaultButton = 1;
    if (qx::showMessage(ask) != qx::ResYes)
        return false;
    const ServiceDb::Connection prs = prsCn(error);
    if (!prs)
        return false;
    ServiceDb::Transaction tx(prs);
    if (!tx.isActive())
        return fail(error, tx.error());
    QString e;
    // The brackets and rates know their set only through the range rows, so they are found by this
    // subquery. PRS_ParametreDetay must therefore be deleted last; earlier, the subquery would
    // find nothing and the dependent rows would stay behind.
    const QString ranges = QStringLiteral("SELECT RowID FROM PRS_ParametreDetay WHERE ParametreKodu = ?");
    if (!ServiceDb::exec(prs, QStringLiteral("DELETE FROM PRS_ParametreAna WHERE Kodu = ?"), {code}, &e)
        || !ServiceDb::exec(prs, QStringLiteral("DELETE FROM PRS_VergiDilimleri WHERE ParamDetayID IN ( %1 )").arg(ranges),
                            {code}, &e)
        || !ServiceDb::exec(prs, QStringLiteral("DELETE FROM PRS_ParametreDetayIsci WHERE ParamDetayID IN ( %1 )").arg(ranges),
                            {code}, &e)
        || !ServiceDb::exec(prs, QStringLiteral("DELETE FROM PRS_ParametreDetay WHERE ParametreKodu = ?"), {code}, &e))
        return fail(error, QStringLiteral("Parametre silinemedi: ") + e);
    if (!tx.commit())
        return fail(error, tx.error());
    return true;
}

// Builds the markup of the confirm question, with one line per chosen change: ceiling, floor and
// minimum wage each appear only when their flag is set. Amounts are written with two decimals in
// the default locale.
QString prIsciKartGuncelleMetin_str(const KartGuncelle &in)
{
    const QLocale loc;
    const auto money = [&](double v) { return loc.toString(v, 'f', 2); };
    QString s = QStringLiteral("<StackPanel TextBlock.FontFamily='Verdana' TextBlock.FontSize='13' ><TextBlock "
                               "Margin='2, 2, 3, 10'>Bu parametreye bağlı <Run FontWeight='Bold'>TÜM </Run> işverenlerin "
                               "<Run Foreground='Red' FontWeight='Bold'> '{YIL}' </Run> yılı dosyalarında:</TextBlock>")
                    .replace(QStringLiteral("{YIL}"), QString::number(in.year));
    // Shared by the first two lines, old amount then new amount. `arg` returns a new text, so the
    // template is unchanged for its second use.
    const QString line = QStringLiteral("<TextBlock FontWeight='Bold'> Eski ücreti <Run Foreground='Red' "
                                        "FontWeight='Normal'> %1 TL. </Run> olanlar <Run Foreground='Red'FontWeight='Normal'> "
                                        "%2 TL. </Run> ye</TextBlock>");
    if (in.tavan)
        s += line.arg(money(in.tavan0), money(in.tavan1));
    if (in.taban)
        s += line.arg(money(in.taban0), money(in.taban1));
    // The same amount appears twice here, as the limit and as the new wage; one `arg` call fills
    // both places marked %1.
    if (in.asgari)
        s += QStringLiteral("<TextBlock FontWeight='Bold'><Run Foreground='Red' FontWeight='Normal'> %1 TL. </Run> den "
                            "küçük olanlar <Run Foreground='Red' FontWeight='Normal'> %1 TL. </Run> ye</TextBlock>")
                 .arg(money(in.asgari1));
    s += QStringLiteral("<TextBlock Margin='2, 10, 2, 2'>güncellenecektir. <Run FontWeight='Bold'>Emin "
                        "misiniz?</Run></TextBlock></StackPanel>");
    return s;
}

// Gives the new wage for one stored wage. The amounts in `in` are monthly and are first converted
// to the card's wage type. The rules run in order and the first that fits wins. If the converted
// minimum is 100.00, a wage of 99.99 becomes 100.00 and one of 100.00 stays.
double prYeniBirimUcret_dbl(double wage, int wageType, const KartGuncelle &in)
{
    // Stored wages have two decimals; the conversions are rounded the same
    // way before they are compared and written.
    const auto c = [&](double monthly) { return prmR2(puUcretTipCevirTutar_dbl(monthly, 4, wageType, in.dailyHours)); };
    const double w = prmR2(wage);
    if (in.tavan && w == c(in.tavan0))
        return c(in.tavan1);
    if (in.taban && w == c(in.taban0))
        return c(in.taban1);
    if (in.asgari && w < c(in.asgari1))
        return c(in.asgari1);
    // Returns the stored value itself, not the rounded one, so the caller's test for an unchanged
    // wage holds exactly when no rule fits.
    return wage;
}

// Raises the wages on the cards of all employers that use the set, in the files of `in.year`.
// Trouble with one employer goes to `notes` and the next one is taken, so true means the run took
// place, not that every file was changed. False means that the user declined, and `updatedRows` is
// then not written.
bool prIsciKartGuncelle2(const KartGuncelle &in, const std::function<void(int, int)> &progress, QStringList *notes,
                         int *updatedRows)
{
    QX_TRACE("MdlPersonel", "prIsciKartGuncelle2");
    qx::MessageRequest ask;
    ask.text = prIsciKartGuncelleMetin_str(in) + QStringLiteral("\nNot:Sadece brüt ücretli personel kartları işlenecektir.");
    ask.isMarkup = true;
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconCritical;
    ask.defaultButton = 1;
    if (qx::showMessage(ask) != qx::ResYes)
        return false;
    qx::MessageRequest cancel;
    cancel.text = QStringLiteral("İşlemi iptal etmek istiyormusunuz?");
    cancel.buttons = qx::MsgYesNo;
    cancel.icon = qx::IconCritical;
    cancel.defaultButton = 1;
    // The second question is put the other way round: it asks whether to cancel, so the work goes
    // on only with No. Simply answering Yes twice stops it.
    if (qx::showMessage(cancel) != qx::ResNo)
        return false;

    bool listOk = false;
    const QList<MdlQuxorGenel::MklListEntry> list = MdlQuxorGenel::MKLRead(4, &listOk);
    if (!listOk && notes)
        notes->append(QStringLiteral("İşveren listesi okunamadı."));
    // Keeps the visible employers that have the wanted year. Collecting them first gives the total
    // for the progress display before any file is opened.
    QList<MdlQuxorGenel::MklListEntry> employers;
    for (const auto &e : list) {
        if (e.hidden)
            continue;
        for (const auto &y : e.years)
            if (y.year == in.year) {
                employers << e;
                // One matching year is enough; going on could add the employer again if the year
                // were listed twice.
                break;
            }
    }
    // The year files store months as plain numbers, so the range is reduced to them: July to
    // December becomes 7 and 12. Both dates must lie in the same year, since BETWEEN with a larger
    // first month matches nothing.
    const int firstMonth = qx::dateOfDayNumber(in.first).month();
    const int lastMonth = qx::dateOfDayNumber(in.last).month();
    const QString base = mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_personel/");
    int done = 0, changed = 0;
    for (const auto &emp : employers) {
        const QString name = emp.listName.isEmpty() ? emp.folder : emp.listName;
        const QString path = base + emp.folder + QLatin1Char('/') + QString::number(in.year) + QStringLiteral("prs.wdb");
        const auto note = [&](const QString &text) {
            if (notes)
                notes->append(name + QLatin1Char('\t') + text);
        };
        // Has to be called on every way out of an employer's turn, the skipped ones included, so
        // that the progress ends at the full number of employers.
        const auto next = [&]() {
            if (progress)
                progress(++done, int(employers.size()));
        };
        qx::DbStatus st;
        if (!DbFiles::exists(path, &st)) {
            // A missing file and a failed test are told apart: with a good status the file is not
            // there, otherwise the status explains the trouble.
            note(st.ok() ? QDir::toNativeSeparators(path) + QStringLiteral(" bulunamadı!") : st.message);
            next();
            continue;
        }
        bool openedHere = false;
        QString why;
        const ServiceDb::Connection cn = ServiceDb::resolve(ServiceDb::DbRef(path), &openedHere, &why);
        if (!cn) {
            note(why);
            next();
            continue;
        }
        const auto close = [&]() {
            if (openedHere)
                cn->close();
        };
        bool ok = false;
        const QString used =
            ServiceDb::value(cn, QStringLiteral("SELECT TOP 1 [Parametre Kodu] FROM PRS_Firma"), {}, 0, 0, &ok)
                .toString();
        if (!ok) {
            note(QStringLiteral("işveren bilgisi okunamadı."));
            close();
            next();
            continue;
        }
        // An employer on another parameter set is no error and gets no note; it still counts for
        // the progress.
        if (used != in.code) {
            close();
            next();
            continue;
        }
        // One employer is one unit: all of its months or none.
        bool good = false;
        QString e;
        int rowsHere = 0;
        {
            // The block ends the transaction's life before `close()` may close the connection it
            // works on.
            ServiceDb::Transaction tx(cn);
            if (tx.isActive()) {
                const ServiceDb::Rows r = ServiceDb::query(
                    cn, QStringLiteral("SELECT Kodu, Ay, fld_00_puanNoæ, [Birim Ücret], [Ücret Tipi] FROM PRS_PuanDef "
                                       "WHERE ( [Net_Brüt] = 2 ) AND ( Ay BETWEEN ? AND ? ) AND ( fld_00_puanNoæ = ? )"),
                    {firstMonth, lastMonth, in.puanNo});
                good = r.ok;
                e = r.error;
                // The new wage depends on the stored wage and its unit alone:
                // the rows of one stored wage and unit change in one statement
                // (a Null of either matched as Null).
                struct Grup {
                    // Wage and unit as stored, where an invalid value stands for Null; `now` is
                    // the new wage and `rows` the number of cards in the group.
                    QVariant wage, unit;
                    double now = 0;
                    int rows = 0;
                };
                QList<Grup> groups;
                // Maps the key of a wage and unit to the group's position in `groups`. A position
                // stays right when the list grows, which a pointer into it might not.
                QHash<QString, qsizetype> at;
                for (int i = 0; good && i < r.rows.size(); ++i) {
                    const QVariantList &row = r.rows.at(i);
                    const double wage = row.at(3).toDouble();
                    const double now = prYeniBirimUcret_dbl(wage, row.at(4).toInt(), in);
                    // Cards that keep their wage form no group, so no statement is sent for them.
                    if (now == wage)
                        continue;
                    // A Null wage counts as 0 in the calculation above but is remembered as Null
                    // here, so that the update can find the row again.
                    const QVariant w = row.at(3).isNull() ? QVariant() : QVariant(wage);
                    const QVariant u = row.at(4).isNull() ? QVariant() : QVariant(row.at(4).toInt());
                    // Seventeen significant digits tell any two doubles apart, so different wages
                    // cannot share a key. A wage of 1500 with unit 4 gives "1500|4", and a Null
                    // wage with that unit gives "-|4".
                    const QString key = (w.isValid() ? QString::number(wage, 'g', 17) : QStringLiteral("-")) + u'|' +
                                        (u.isValid() ? QString::number(u.toInt()) : QStringLiteral("-"));
                    auto it = at.constFind(key);
                    if (it == at.constEnd()) {
                        it = at.insert(key, groups.size());
                        groups.append({w, u, now, 0});
                    }
                    ++groups[*it].rows;
                }
                for (const Grup &g : std::as_const(groups)) {
                    if (!good)
                        break;
                    // The order follows the marks in the statement: the new wage in SET, then the
                    // months and the PuanNo. The loop below adds its own marks and values
                    // together, behind these.
                    QVariantList params{g.now, firstMonth, lastMonth, in.puanNo};
                    QString sql = QStringLiteral("UPDATE PRS_PuanDef SET [Birim Ücret] = ? WHERE ( [Net_Brüt] = 2 ) AND ( Ay BETWEEN ? AND ? ) "
                                                 "AND ( fld_00_puanNoæ = ? )");
                    for (const auto &[column, value] : {std::pair{QStringLiteral("Birim Ücret"), g.wage},
                                                        std::pair{QStringLiteral("Ücret Tipi"), g.unit}}) {
                        // In SQL, "= ?" is never true for a Null, so a Null wage or unit needs its
                        // own IS NULL condition and binds no value.
                        if (!value.isValid()) {
                            sql += QStringLiteral(" AND ( [%1] IS NULL )").arg(column);
                            continue;
                        }
                        sql += QStringLiteral(" AND ( [%1] = ? )").arg(column);
                        params << value;
                    }
                    good = ServiceDb::exec(cn, sql, params, &e);
                    // Counted from the cards read into the group, not from the statement. It joins
                    // the overall total only after this employer's commit has succeeded.
                    rowsHere += g.rows;
                }
                if (good && !tx.commit()) {
                    good = false;
                    e = tx.error();
                }
                // Covers a failed reading, a failed update and a failed commit alike, so the
                // employer's file keeps its old wages.
                if (!good)
                    tx.rollback();
            } else {
                e = tx.error();
            }
        }
        if (good)
            changed += rowsHere;
        else
            note(e);
        close();
        next();
    }
    if (updatedRows)
        *updatedRows = changed;
    return true;
}

// Both values come from the same stored XML and are read anew on each call; an element that is not
// there gives an empty text.
QString prDownloadUrl_str() { return paramOf(QStringLiteral("url")); }
QString prDownloadSha256_str() { return paramOf(QStringLiteral("sha256")); }

// The one list of tables that make up the parameters. `checkParamFile` demands all of them from a
// downloaded file, and `replaceTables` empties and fills them in this order, the sets first.
QStringList prParametreTablolari()
{
    return {QStringLiteral("PRS_ParametreAna"), QStringLiteral("PRS_ParametreDetay"), QStringLiteral("PRS_ParametreDetayIsci"),
            QStringLiteral("PRS_VergiDilimleri")};
}

namespace {

// A downloaded parameter file is used only when it opens as a SQLite
// database holding every parameter table with at least one set.
bool checkParamFile(const QString &file, QString *error)
{
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::open(file, qx::DbEngine::Sqlite, &st);
    if (!cn)
        return fail(error, QStringLiteral("İndirilen dosya bir veritabanı değil: ") + st.message);
    bool good = true;
    QString why;
    for (const QString &t : prParametreTablolari()) {
        bool ok = false;
        const int n = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM ") + t, {}, 0, 0, &ok).toInt();
        // Counting fails when the table does not exist, so one query tests both presence and
        // content. Only the table of sets must have rows; the other three may be empty.
        if (!ok || (t == QLatin1String("PRS_ParametreAna") && n == 0)) {
            good = false;
            why = t;
            break;
        }
    }
    // Closed on the good and the bad path, before the caller goes on to copy the file.
    cn->close();
    if (!good)
        return fail(error, QStringLiteral("İndirilen dosyada '%1' tablosu yok ya da boş.").arg(why));
    return true;
}

// The kept copy's name: "prsortak_<yyyymmdd>.wdb", a numbered one when a
// copy of the day is already there.
QString datedName(const QString &path, QString *error)
{
    const QFileInfo fi(path);
    const QString stem = fi.absolutePath() + QStringLiteral("/prsortak_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // The first copy of a day has no number, the next ones get "_2", "_3" and so on up to "_999".
    // After that an empty name with an error text is returned, and the caller stops before
    // replacing anything.
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = n == 1 ? stem + QStringLiteral(".wdb") : stem + QStringLiteral("_%1.wdb").arg(n);
        qx::DbStatus st;
        const bool there = DbFiles::exists(candidate, &st);
        // A failed test must not be read as "not there", or an existing copy could be chosen as
        // the target.
        if (!st.ok()) {
            (void)fail(error, st.message);
            return QString();
        }
        if (!there)
            return candidate;
    }
    (void)fail(error, QStringLiteral("Parametre dosyasının yedek adı bulunamadı."));
    return QString();
}

// PostgreSQL: the parameter tables of the schema replaced from the file in
// one transaction.
bool replaceTables(const QString &file, QString *error)
{
    qx::DbStatus st;
    qx::DbConnectionPtr src = qx::DbConnection::open(file, qx::DbEngine::Sqlite, &st);
    if (!src)
        return fail(error, st.message);
    const ServiceDb::Connection prs = mdlQuxorDB::puCn_ado(9);
    if (!prs) {
        src->close();
        return fail(error, QStringLiteral("Personel ortak parametre veritabanı açılamadı."));
    }
    bool good = true;
    {
        ServiceDb::Transaction tx(prs);
        good = tx.isActive();
        if (!good)
            (void)fail(error, tx.error());
        for (const QString &t : prParametreTablolari()) {
            if (!good)
                break;
            // A condition that is never true brings back the column names without rows, which
            // shows what the target table can take.
            const ServiceDb::Rows have = ServiceDb::query(prs, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t));
            const ServiceDb::Rows rows = ServiceDb::query(src, QStringLiteral("SELECT * FROM ") + t);
            if (!have.ok || !rows.ok) {
                good = fail(error, dbError(t, have.ok ? rows.error : have.error));
                break;
            }
            QStringList cols, marks;
            // Positions in the source rows of the columns that both sides have, compared without
            // regard to case. A column known to one side only is left out, so file and schema may
            // differ in their columns.
            QList<int> at;
            for (int c = 0; c < rows.columns.size(); ++c)
                if (have.columns.contains(rows.columns.at(c), Qt::CaseInsensitive)) {
                    cols << bracketed(rows.columns.at(c));
                    marks << QStringLiteral("?");
                    at << c;
                }
            QList<QVariantList> values;
            for (const QVariantList &r : rows.rows) {
                QVariantList v;
                for (int c : at)
                    v << r.at(c);
                values << v;
            }
            QString e;
            // The old rows go and the new ones come in the same transaction, so a failure later in
            // the list brings back the tables already emptied. A table without rows in the file
            // ends up empty.
            good = ServiceDb::exec(prs, QStringLiteral("DELETE FROM ") + t, {}, &e);
            if (good && !values.isEmpty())
                good = prs->insertRows(QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )")
                                           .arg(t, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                       values, &st);
            // `e` is filled when the DELETE failed. If it is empty, the insert was the failing
            // step and its status has the text.
            if (!good)
                (void)fail(error, dbError(t, e.isEmpty() ? st.message : e));
        }
        if (good && !tx.commit())
            good = fail(error, tx.error());
        if (!good)
            tx.rollback();
    }
    src->close();
    return good;
}

}  // namespace

// Fetches the parameter file from `url` and puts it in place of `path`. Returns 1 when done, 0 on
// a failure described in `error`, and -1 when the file is in use. The current parameters stay as
// they are until the download has been written, opened as a database and the kept copy made.
int prDownloadParamFile_int(const QString &url, const QString &path, QString *error, int timeoutMs, const QString &sha256)
{
    QX_TRACE("MdlPersonel", "prDownloadParamFile_int");
    // This program's own connection to the parameters is closed first, so that it does not count
    // as a user in the test that follows.
    mdlQuxorDB::APP_DBClose(9);
    qx::DbStatus st;
    if (DbFiles::inUse(path, &st)) {
        qx::MessageRequest m;
        m.text = QStringLiteral("parametre dosyası açık.\ndosyayı kullananlar var!...");
        m.title = QStringLiteral("D İ K K A T !");
        m.icon = qx::IconNone;
        (void)qx::showMessage(m);
        // The user has just been told, so `error` stays empty and `prDownloadParam` shows nothing
        // more for this result.
        return -1;
    }
    if (url.trimmed().isEmpty()) {
        (void)fail(error, QStringLiteral("Parametre indirme adresi tanımlı değil."));
        return 0;
    }
    qx::formats::HttpRequest req;
    req.url = url.trimmed();
    req.timeoutMs = timeoutMs;
    req.allowPlainHttp = true;
    qx::formats::HttpClient http;
    const qx::formats::HttpResult res = http.send(req);
    // Without a transport error text the server's status is the only thing to report, for example
    // "HTTP 404".
    if (!res.ok()) {
        (void)fail(error, res.error.isEmpty() ? QStringLiteral("HTTP %1").arg(res.status) : res.error);
        return 0;
    }
    if (!sha256.isEmpty()
        && QCryptographicHash::hash(res.body, QCryptographicHash::Sha256).toHex() != sha256.trimmed().toLower().toLatin1()) {
        (void)fail(error, QStringLiteral("İndirilen dosyanın özeti tutmuyor."));
        return 0;
    }
    // The folder and the file in it are removed when `tmp` goes out of scope, on each of the
    // returns below.
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/prsparam-XXXXXX"));
    if (!tmp.isValid()) {
        (void)fail(error, QStringLiteral("Geçici klasör açılamadı."));
        return 0;
    }
    const QString file = tmp.filePath(QStringLiteral("prsortak.wdb"));
    {
        QSaveFile out(file);
        // A short write is a failure too, hence the compare with the body's size. `commit()` puts
        // the file under its final name only after it was written in full.
        if (!out.open(QIODevice::WriteOnly) || out.write(res.body) != res.body.size() || !out.commit()) {
            (void)fail(error, QStringLiteral("İndirilen dosya yazılamadı."));
            return 0;
        }
    }
    if (!checkParamFile(file, error))
        return 0;
    // The old parameters are kept under the day's name before the new ones
    // take their place.
    const QString dated = datedName(path, error);
    if (dated.isEmpty())
        return 0;
    // Must succeed before anything is replaced; it is the copy the user can go back to.
    st = DbFiles::copy(path, dated);
    if (!st.ok()) {
        (void)fail(error, st.message);
        return 0;
    }
    // On PostgreSQL the parameters live in tables of the schema, so the file's rows are carried
    // over. With the other engine the file is the database and is replaced itself. When either way
    // fails, the kept copy is removed again, since the parameters did not change.
    if (ServiceDb::engine() == qx::DbEngine::Postgres) {
        if (!replaceTables(file, error)) {
            (void)DbFiles::remove(dated);
            return 0;
        }
    } else {
        // The copy appears under the name only when whole: one rename.
        st = DbFiles::copy(file, path, true);
        if (!st.ok()) {
            (void)DbFiles::remove(dated);
            (void)fail(error, st.message);
            return 0;
        }
    }
    // Closed once more because a connection may have been opened since, as `replaceTables` does.
    // The next use then opens the new parameters.
    mdlQuxorDB::APP_DBClose(9);
    return 1;
}

// The dialogue around the download: two confirmations, the download, then a message. Returns -2
// when the user declines, otherwise the result of `prDownloadParamFile_int`.
int prDownloadParam(int timeoutMs)
{
    QX_TRACE("MdlPersonel", "prDownloadParam");
    qx::MessageRequest ask;
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconNone;
    ask.defaultButton = 1;
    ask.text = QStringLiteral("Parametre dosyası program üreticisinin web adresinden indirilecek.\nDevam etmek istiyor musunuz?");
    if (qx::showMessage(ask) != qx::ResYes)
        return -2;
    // The same request is used again with a new text. It needs its own consent because the whole
    // parameter file is replaced, including sets the user defined.
    ask.text = QStringLiteral("özel parametre tanımladıysanız, \nbu işlem özel parametre(ler)i silecek emin misiniz?");
    if (qx::showMessage(ask) != qx::ResYes)
        return -2;
    QString error;
    const int r = prDownloadParamFile_int(prDownloadUrl_str(), mdlQuxorDB::puPrsOrtakFile_str(), &error, timeoutMs,
                                          prDownloadSha256_str());
    qx::MessageRequest m;
    m.title = QStringLiteral("parametre indirme");
    // Only 0 and 1 are reported here; for -1 the message about the file in use was already shown.
    if (r == 0) {
        m.text = QStringLiteral("indirme işlemi işlemi sırasında bir hata oluştu.\nLütfen daha sonra tekrar deneyin.");
        if (!error.isEmpty())
            m.text += QStringLiteral("\n") + error;
        m.icon = qx::IconCritical;
        (void)qx::showMessage(m);
    } else if (r == 1) {
        m.text = QStringLiteral("indirme işlemi başarı ile tamamlandı.");
        m.icon = qx::IconInformation;
        (void)qx::showMessage(m);
    }
    return r;
}

}  // namespace MdlPersonel
