/*
 * Finds the accounts whose balance stands on the unexpected side and can store them in a small
 * temporary database. tersBakiyeListe takes the expected side of each main account from the common
 * database and the debit and credit sums from the year's database, then compares the two in
 * memory. tersBakiyeHazirla runs that list first and writes it out only when it succeeded, so a
 * read error creates no work file. Neither source database is written to.
 */
#include "muh/core/MdlMuhasebe_TersBakiye.h"

#include "common/data/DbSchema.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QHash>

#include <vector>

namespace MdlMuhasebe {

namespace {

qx::DbColumnInfo tbkColumn(const char *name, const char *type, int size = 0)
{
    qx::DbColumnInfo c;
    c.name = QString::fromUtf8(name);
    c.logicalType = QString::fromUtf8(type);
    c.size = size;
    return c;
}

// Fills the reason, with a general text when the given one is empty, and returns false in every
// case so that a caller can report and leave in one statement.
bool tbkFail(QString *error, const QString &why)
{
    if (error)
        *error = why.isEmpty() ? QStringLiteral("Ters bakiye listesi hazırlanamadı.") : why;
    return false;
}

}  // namespace

// With bilanco and gider ticked and gelir not, the result is "[123457]%". tersBakiyeListe tests
// the same digits against the first character of a code.
QString tersBakiyeDesen(const TersBakiyeKart &k)
{
    return QStringLiteral("[") + (k.bilanco ? QStringLiteral("12345") : QString()) +
           (k.gelir ? QStringLiteral("6") : QString()) + (k.gider ? QStringLiteral("7") : QString()) +
           QStringLiteral("]%");
}

bool tersBakiyeListe(const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &common, const TersBakiyeKart &k,
                     QList<TersBakiyeSatir> *out, QString *error)
{
    QX_TRACE("MdlMuhasebe", "tersBakiyeListe");
    // Emptied before the first check, so a failed call or a card with no class leaves an empty
    // list and not the rows of an earlier call. The pointer must not be null.
    out->clear();
    if (!year || !common)
        return tbkFail(error, QStringLiteral("Ters bakiye listesi hazırlanamadı: veritabanı açık değil."));
    // The classes the card ticks; no class lists nothing.
    QString classes;
    if (k.bilanco)
        classes += QStringLiteral("12345");
    if (k.gelir)
        classes += QLatin1Char('6');
    if (k.gider)
        classes += QLatin1Char('7');
    if (classes.isEmpty())
        return true;
    qx::DbStatus st;
    qx::DbRows sides;
    if (!MuhDb::rows(common, QStringLiteral("SELECT HKod, [BA Karakter] FROM MUH_Hesap_BA_Karakter ORDER BY HKod"), {},
                     &sides, &st))
        return tbkFail(error, st.message);
    // Main account code to the sign its balance should have: 1 for debit, -1 for credit. Rows with
    // any other character are left out, and their accounts are then never listed.
    QHash<QString, int> expected;
    for (const auto &r : sides.rows) {
        const QString ba = r.value(1).toString().trimmed().toUpper();
        if (ba == QLatin1String("B") || ba == QLatin1String("A"))
            expected.insert(r.value(0).toString().trimmed(), ba == QLatin1String("B") ? 1 : -1);
    }
    // One grouped read of every detail account's lines up to the date.
    qx::DbRows sums;
    // The inner joins drop accounts without a counted line. Column 2 is the debit sum and column 3
    // the credit sum; the loop below relies on that order.
    if (!MuhDb::rows(year,
                     QStringLiteral("SELECT HP.[Hesap Kodu], HP.[Hesap Adı], ") +
                         MuhDb::sideSum(QStringLiteral("YD.BA"), QStringLiteral("YD.Tutar"), 0) + QStringLiteral(", ") +
                         MuhDb::sideSum(QStringLiteral("YD.BA"), QStringLiteral("YD.Tutar"), 1) +
                         QStringLiteral(" FROM ( MUH_HesapPlani AS HP INNER JOIN MUH_YevmiyeDetay AS YD ON "
                                        "YD.[Hesap Kodu] = HP.[Hesap Kodu] ) INNER JOIN MUH_YevmiyeAna AS YA ON "
                                        "YA.RowID = YD.YevmiyeRowID WHERE ( HP.[Muavin Hesap] = True AND YA.Kontrol = True "
                                        "AND YA.[Fiş Tipi] IN ( 1, 2, 3, 4 ) AND YA.Tarih <= ? ) "
                                        "GROUP BY HP.[Hesap Kodu], HP.[Hesap Adı] ORDER BY HP.[Hesap Kodu]"),
                     {qx::dayNumber(k.tarih)}, &sums, &st))
        return tbkFail(error, st.message);
    for (const auto &r : sums.rows) {
        const QString code = r.value(0).toString();
        // The empty test must come first, because at(0) needs at least one character.
        if (code.isEmpty() || !classes.contains(code.at(0)))
            continue;
        // The main account is the first three characters: "320.01.005" looks up "320". An account
        // whose main account has no expected side is skipped, as there is nothing to compare with.
        const auto side = expected.constFind(code.left(3));
        if (side == expected.constEnd())
            continue;
        TersBakiyeSatir s;
        s.hKod = code;
        s.hAd = r.value(1).toString();
        s.borc = mdlMainLibrary::gf_dbl_round(r.value(2).isNull() ? 0.0 : r.value(2).toDouble(), 2);
        s.alck = mdlMainLibrary::gf_dbl_round(r.value(3).isNull() ? 0.0 : r.value(3).toDouble(), 2);
        if (s.borc <= 0 && s.alck <= 0)
            continue;
        // Rounded again, because the difference of two rounded doubles can still carry a tiny
        // remainder that would pass the zero test below.
        s.baky = mdlMainLibrary::gf_dbl_round(s.borc - s.alck, 2);
        // Only a balance with the opposite sign stays. With "320" expected on the credit side
        // (-1), 1500.00 debit and 1200.00 credit give 300.00, sign 1, and the account is listed;
        // 1000.00 debit gives -200.00, sign -1, and it is skipped.
        if (s.baky == 0 || (s.baky > 0 ? 1 : -1) == *side)
            continue;
        out->append(s);
    }
    return true;
}

QString tersBakiyeHazirla(const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &common, const TersBakiyeKart &k,
                          QString *error)
{
    QX_TRACE("MdlMuhasebe", "tersBakiyeHazirla");
    QList<TersBakiyeSatir> list;
    if (!tersBakiyeListe(year, common, k, &list, error))
        return QString();
    QString path;
    qx::DbConnectionPtr work = mdlDatabaseAdo::DBTempCreate(path);
    if (!work) {
        tbkFail(error, mdlDatabaseAdo::DBLastStatus().message);
        return QString();
    }
    const std::vector<qx::DbColumnInfo> cols = {tbkColumn("HKod", "TXT", 25), tbkColumn("HAd", "TXT", 100),
                                                tbkColumn("Borc", "DBL"),      tbkColumn("Alck", "DBL"),
                                                tbkColumn("Baky", "DBL"),      tbkColumn("BA", "INT")};
    std::vector<QVariantList> rows;
    rows.reserve(size_t(list.size()));
    // The values follow the order of the column names given to insertRows below; BA is written as
    // 0 in every row.
    for (const TersBakiyeSatir &s : list)
        rows.push_back({s.hKod, s.hAd, s.borc, s.alck, s.baky, 0});
    qx::DbStatus st;
    // The chain stops at the first step that fails, so st still holds that step's message when it
    // is reported below.
    const bool ok = work->begin(&st) && qx::createTable(work, QStringLiteral("CHK_HPlan"), cols, &st) &&
                    MuhDb::insertRows(work, QStringLiteral("CHK_HPlan"),
                                      {QStringLiteral("HKod"), QStringLiteral("HAd"), QStringLiteral("Borc"),
                                       QStringLiteral("Alck"), QStringLiteral("Baky"), QStringLiteral("BA")},
                                      rows, &st) &&
                    work->commit(&st);
    // Read while the connection exists; the removal below needs the engine after work has been
    // reset.
    const qx::DbEngine engine = work->engine();
    // Depth is zero when begin itself failed, and then there is nothing to roll back.
    if (!ok && work->depth() > 0)
        work->rollback();
    // Closed on both paths before the file is removed or its path is handed to the caller.
    work->close();
    work.reset();
    if (!ok) {
        // the failure below is what the caller hears; the work file is a best-try removal
        (void)qx::DbConnection::remove(path, engine);
        tbkFail(error, st.message);
        return QString();
    }
    return path;
}

}  // namespace MdlMuhasebe
