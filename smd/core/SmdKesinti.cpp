/*
 * Checks the income book against the party register and builds the work database of the
 * withholding list. kontrol first trims the book's descriptions, then compares them with the
 * register's names and collects messages. hazirla copies the income rows of the range and the
 * whole register into one temporary database and lays the view of gorunumSql over them. The copy
 * is needed because the two sources sit behind separate connections, while the view joins them by
 * name in one statement.
 */
#include "smd/core/SmdKesinti.h"

#include "isl/ortak/core/RaporDb.h"

#include "common/data/DbSchema.h"
#include "common/data/DbStatements.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QDate>
#include <QtCore/QSet>

#include <cmath>

namespace SmdKesinti {
namespace {

// Stores the reason when the caller passed a place for it and gives false, so a bool function can
// return it directly. hazirla drops that false and returns an empty path itself.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Decodes the name as UTF-8, which column names such as "Ünvanı" need to arrive whole.
qx::DbColumnInfo kolon(const char *name, const char *type, int size = 0) { return RaporDb::kolon(QString::fromUtf8(name), type, size); }

const char *const kAyrac = "-----------------------------------------";

}  // namespace

// Works in the order trim, count, compare. The trim is committed before the reads and stays even
// when a later read fails. A finding is not a failure: the result is still true and the finding
// stands in `messages`, which is empty when nothing was found.
bool kontrol(const ServiceDb::Connection &year, const ServiceDb::Connection &kayit, QStringList *messages, QString *error)
{
    QX_TRACE("FrmSmd_Ana", "prRaporKesintiListeKontrol_lng");
    // Cleared before the first test, so a failed check leaves no messages of an earlier run.
    // `messages` must not be null.
    messages->clear();
    if (!year || !year->isOpen() || !kayit || !kayit->isOpen())
        return fail(error, QStringLiteral("Mükellef dosyaları açık değil; kesinti listesi denetlenemedi."));
    qx::DbStatus st;
    // Trimmed first because the later steps compare texts exactly: "Ada " would be missing from a
    // register that holds "Ada", and a description of blanks becomes '' and is counted as empty
    // below. A Null description fails the <> test and stays Null.
    const bool trimmed = year->begin(&st) &&
                         DbStatements::exec(year,
                                            QStringLiteral("UPDATE SMD_Gelir SET [Açıklama] = TRIM([Açıklama]) "
                                                           "WHERE [Açıklama] <> TRIM([Açıklama])"),
                                            {}, &st) &&
                         year->commit(&st);
    if (!trimmed) {
        // When begin itself failed there is no transaction to undo, hence the look at the depth.
        if (year->depth() > 0)
            year->rollback();
        return fail(error, QStringLiteral("Gelir kayıtlarının açıklamaları düzeltilemedi: ") + st.message);
    }
    QVariant bos;
    // COALESCE makes Null and '' count alike.
    if (!DbStatements::scalar(year,
                              QStringLiteral("SELECT COUNT(*) FROM SMD_Gelir WHERE ( Kontrol = True ) AND ( [Stopaj Tutar] > 0 ) "
                                             "AND ( COALESCE([Açıklama], '') = '' ) AND ( [Evrak Tipi] = 14 )"),
                              {}, &bos, &st))
        return fail(error, QStringLiteral("Gelir kayıtları okunamadı: ") + st.message);
    if (bos.toLongLong() > 0)
        *messages << QStringLiteral("Açıklaması olmayan Kayıtlar Var!");
    qx::DbRows names, regs;
    if (!DbStatements::rows(year,
                            QStringLiteral("SELECT DISTINCT [Açıklama] FROM SMD_Gelir WHERE ( Kontrol = True ) AND ( [Evrak Tipi] = 14 ) "
                                           "AND ( [Stopaj Tutar] > 0 ) AND ( COALESCE([Açıklama], '') <> '' ) ORDER BY [Açıklama]"),
                            {}, &names, &st))
        return fail(error, QStringLiteral("Gelir kayıtları okunamadı: ") + st.message);
    // Grouped by name, so a name held three times comes back as one row with count 3 and is
    // reported once.
    if (!DbStatements::rows(kayit, QStringLiteral("SELECT [Ünvanı], COUNT(*) FROM GNL_Aciklama GROUP BY [Ünvanı] ORDER BY [Ünvanı]"),
                            {}, &regs, &st))
        return fail(error, QStringLiteral("Açıklama kayıtları okunamadı: ") + st.message);
    // The register lives in another file: its names are compared here, as
    // the texts are, exactly.
    QSet<QString> known;
    QStringList twice;
    for (const auto &r : regs.rows) {
        known.insert(r.value(0).toString());
        if (r.value(1).toLongLong() > 1)
            twice << r.value(0).toString();
    }
    // Keeps the order of the sorted query; DISTINCT there lets a payer with many rows appear once.
    QStringList missing;
    for (const auto &r : names.rows)
        if (!known.contains(r.value(0).toString()))
            missing << r.value(0).toString();
    if (!missing.isEmpty())
        *messages << QStringLiteral("Açıklama Kaydında Olmayan Gelir Kayıtları") << QString::fromLatin1(kAyrac) << missing;
    if (!twice.isEmpty())
        *messages << QStringLiteral("Açıklama Kaydında Tekrar Eden Açıklama(lar) Var!") << QString::fromLatin1(kAyrac) << twice;
    return true;
}

// The LEFT JOIN keeps an income row whose payer is not in the register, with empty office and
// numbers. A name held twice in the register would list each of its income rows twice, which is
// why kontrol reports such names. `Kontrol` and the date range are not tested here: hazirla has
// already applied both, and the work table has no `Kontrol` column.
QString gorunumSql()
{
    return QStringLiteral("SELECT G.[Açıklama], A.[Vergi Dairesi], A.[Vergi Sicil No], A.[TC Kimlik No], G.Tarih, G.[Evrak No], "
                          "G.[Brüt Tutar], G.[Stopaj Tutar] FROM SMD_Gelir AS G LEFT JOIN GNL_Aciklama AS A ON A.[Ünvanı] = G.[Açıklama] "
                          "WHERE ( G.[Evrak Tipi] IN ( 14, 18 ) ) AND ( G.[Stopaj Tutar] > 0 ) ORDER BY G.[Açıklama], A.[Vergi Dairesi]");
}

// Both sources are read completely before the work database is created, so a failed read returns
// "" with nothing to remove. The range includes both end days.
QString hazirla(const ServiceDb::Connection &year, const ServiceDb::Connection &kayit, qint32 ilk, qint32 son, QString *error)
{
    QX_TRACE("FrmSmd_Ana", "prKesintiOld");
    qx::DbRows rows, regs;
    qx::DbStatus st;
    if (!DbStatements::rows(year,
                            QStringLiteral("SELECT [Açıklama], Tarih, [Evrak No], [Brüt Tutar], [Stopaj Tutar], [Evrak Tipi] FROM SMD_Gelir "
                                           "WHERE ( Kontrol = True ) AND ( Tarih BETWEEN ? AND ? ) AND ( [Evrak Tipi] IN ( 14, 18 ) ) "
                                           "AND ( [Stopaj Tutar] > 0 ) ORDER BY Tarih, RowID"),
                            {double(ilk), double(son)}, &rows, &st)) {
        fail(error, QStringLiteral("Gelir kayıtları okunamadı: ") + st.message);
        return QString();
    }
    if (!DbStatements::rows(kayit,
                            QStringLiteral("SELECT [Ünvanı], [Vergi Dairesi], [Vergi Sicil No], [TC Kimlik No] FROM GNL_Aciklama ORDER BY Ref"),
                            {}, &regs, &st)) {
        fail(error, QStringLiteral("Açıklama kayıtları okunamadı: ") + st.message);
        return QString();
    }
    std::vector<QVariantList> gelir, kayitlar;
    for (const auto &r : rows.rows) {
        // A Null or zero date gives an empty text. floor drops a time of day, so a day number
        // ending in .75 prints as the same day; the text fills the ten characters of the work
        // column.
        const double d = r.value(1).toDouble();
        // The date as the list prints it.
        gelir.push_back({r.value(0), d > 0 ? qx::dateOfDayNumber(std::floor(d)).toString(QStringLiteral("dd.MM.yyyy")) : QString(),
                         r.value(2), r.value(3), r.value(4), r.value(5)});
    }
    for (const auto &r : regs.rows)
        kayitlar.push_back({r.value(0), r.value(1), r.value(2), r.value(3)});
    return RaporDb::yeni(
        [&](const qx::DbConnectionPtr &work, qx::DbStatus *st) {
            // The chain stops at the first step that fails. The view comes last since its
            // statement names both tables, and the values of each row must stay in the order of
            // the column list beside it.
            return qx::createTable(work, QStringLiteral("SMD_Gelir"),
                                   {kolon("Açıklama", "TXT", 255), kolon("Tarih", "TXT", 10), kolon("Evrak No", "TXT", 255),
                                    kolon("Brüt Tutar", "DBL"), kolon("Stopaj Tutar", "DBL"), kolon("Evrak Tipi", "LNG")},
                                   st) &&
                   qx::createTable(work, QStringLiteral("GNL_Aciklama"),
                                   {kolon("Ünvanı", "TXT", 255), kolon("Vergi Dairesi", "TXT", 255), kolon("Vergi Sicil No", "TXT", 20),
                                    kolon("TC Kimlik No", "TXT", 20)},
                                   st) &&
                   DbStatements::insertRows(work, QStringLiteral("SMD_Gelir"),
                                            {QStringLiteral("Açıklama"), QStringLiteral("Tarih"), QStringLiteral("Evrak No"),
                                             QStringLiteral("Brüt Tutar"), QStringLiteral("Stopaj Tutar"), QStringLiteral("Evrak Tipi")},
                                            gelir, st) &&
                   DbStatements::insertRows(work, QStringLiteral("GNL_Aciklama"),
                                            {QStringLiteral("Ünvanı"), QStringLiteral("Vergi Dairesi"), QStringLiteral("Vergi Sicil No"),
                                             QStringLiteral("TC Kimlik No")},
                                            kayitlar, st) &&
                   DbStatements::exec(work, QStringLiteral("CREATE VIEW Kesinti_Listesi AS ") + gorunumSql(), {}, st);
        },
        error);
}

}  // namespace SmdKesinti
