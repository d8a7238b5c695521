/*
 * Keeps log copies of current-account and cash movements, turns a client restriction into SQL,
 * sums balances under it, and hands out receipt numbers. The log copy and the two name lookups it
 * makes run on the connection of the caller's open unit, so the copy belongs to the same work as
 * the change it precedes. The balance read builds its WHERE text first and then queries the money
 * file, taking the broker's connections where none is given. The log day is the one piece of state
 * shared by the whole process. Failures come back as false with a Turkish reason.
 */
#include "oto/core/OtoCari.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "common/services/MdlQuxorGenel_Lookups.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace MdlOto {

namespace {

// Returns false in every case, so a failing branch can set the reason and leave in one statement;
// a null `error` only drops the text.
bool cariFail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

QDate &logDay()
{
    // One value for the process, invalid until it is set; LOGSave then takes the current date
    // afresh at each call.
    static QDate d;
    return d;
}

// "code - name" cut to 255, the name read where the unit reads the tax file.
bool codeAndName(const MdlQuxorGenel::OtoMoneyFiles &files, const QString &code, bool tax, QString *out, QString *error)
{
    // The name stays empty for an empty code or a code without a row, which is no failure: the
    // text is then "120 - ", or " - " without a code. Only a failed read returns false.
    QString name;
    if (!code.isEmpty()) {
        bool ok = true;
        const QString table = tax ? files.vergiTurleri : files.mukellef;
        if (table.isEmpty()) {
            name = MdlQuxorGenel::CodeToName(code, tax ? MdlQuxorGenel::CodeTaxKind : MdlQuxorGenel::CodeTaxpayer, &ok);
        } else {
            const QString sql = tax ? QStringLiteral("SELECT [Adı] FROM ") + table + QStringLiteral(" WHERE ( Kodu = ? )")
                                    : QStringLiteral("SELECT [Soyadı (Ünvanı)] & ' ' & [Adı] FROM ") + table +
                                          QStringLiteral(" WHERE ( [Mükellef Kodu] = ? )");
            const ServiceDb::Rows r = ServiceDb::query(files.cn, sql, {code});
            ok = r.ok;
            if (ok && !r.rows.isEmpty())
                name = r.rows.front().value(0).toString();
        }
        if (!ok)
            return cariFail(error, QStringLiteral("'%1' kodunun adı okunamadı.").arg(code));
    }
    *out = (code + QStringLiteral(" - ") + name).left(255);
    return true;
}

}  // namespace

KasaDonemi kasaDonemi(qint32 lastClosingDay)
{
    KasaDonemi d;
    // The year is that of the day after the closing, not of the closing itself: closed on
    // 31.12.2023 the window is 01.01.2024 to 31.12.2024, closed on 15.03.2024 it is 16.03.2024 to
    // 31.12.2024.
    const QDate next = qx::dateOfDayNumber(double(lastClosingDay) + 1);
    d.yil = next.year();
    d.ilk = std::max(QDate(d.yil, 1, 1), next);
    d.son = QDate(d.yil, 12, 31);
    return d;
}

QString cariDosyaAdi(int cashYear) { return QString::number(cashYear) + QStringLiteral("carioto.wdb"); }
QString logDosyaAdi(int cashYear) { return QString::number(cashYear) + QStringLiteral("logoto.wdb"); }
bool cariKontrol(int workingYear, int cashYear) { return workingYear <= cashYear; }

void setLogTarihi(const QDate &day) { logDay() = day; }

bool LOGSave(const MdlQuxorGenel::OtoMoneyFiles &files, qint32 rowId, int kind, bool deleted, QString *error)
{
    const bool kasa = kind == MdlQuxorGenel::OtoLogKasa;
    const QString source = kasa ? files.kasa : files.cari;
    const QString log = kasa ? files.kasaLog : files.cariLog;
    // A missing log table fails the call instead of skipping the copy, so the caller learns that
    // no trace was kept.
    if (!files.cn || source.isEmpty() || log.isEmpty())
        return cariFail(error, QStringLiteral("Cari hesap kayıt defteri açık değil."));
    const ServiceDb::Rows r =
        ServiceDb::query(files.cn, QStringLiteral("SELECT * FROM ") + source + QStringLiteral(" WHERE ( RowID = ? ) "), {rowId});
    if (!r.ok)
        return cariFail(error, r.error);
    if (r.rows.isEmpty())
        return true;
    const QVariantList &row = r.rows.front();
    QStringList names;
    QVariantList values;
    int codeAt = -1, taxAt = -1;
    // Columns go over under their own names, so the log table must have every column of the source
    // besides the ones added below. The positions of the client and tax codes are noted on the way
    // for the name lookups.
    for (int i = 0; i < r.columns.size(); ++i) {
        const QString c = r.columns[i];
        if (c.compare(QStringLiteral("Mükellef Kodu"), Qt::CaseInsensitive) == 0)
            codeAt = i;
        if (c.compare(QStringLiteral("Vergi Kodu"), Qt::CaseInsensitive) == 0)
            taxAt = i;
        names << u'[' + c + u']';
        values << row.value(i);
    }
    QString mukellef;
    if (!codeAndName(files, codeAt < 0 ? QString() : row.value(codeAt).toString(), false, &mukellef, error))
        return false;
    names << QStringLiteral("[Mükellef]") << QStringLiteral("Silindi") << QStringLiteral("[Log Tarihi]");
    const QDate day = logDay().isValid() ? logDay() : QDate::currentDate();
    values << mukellef << deleted << day;
    if (kasa) {
        QString vergi;
        if (!codeAndName(files, taxAt < 0 ? QString() : row.value(taxAt).toString(), true, &vergi, error))
            return false;
        names << QStringLiteral("[Vergi]");
        values << vergi;
    }
    QStringList marks;
    // One mark for each value, so this must stay after the last append to `values`, the cash-only
    // tax text included.
    marks.fill(QStringLiteral("?"), int(values.size()));
    QString why;
    if (!ServiceDb::exec(files.cn,
                         QStringLiteral("INSERT INTO ") + log + QStringLiteral(" ( ") + names.join(QStringLiteral(", ")) +
                             QStringLiteral(" ) VALUES ( ") + marks.join(QStringLiteral(", ")) + QStringLiteral(" )"),
                         values, &why))
        return cariFail(error, why);
    return true;
}

void bindLogSave() { MdlQuxorGenel::setOtoLogSaveHandler(&LOGSave); }

bool MukWhereClause(const QString &list, int mode, const QString &alias, WhereKosul *out, const ServiceDb::Connection &given,
                    QString *error)
{
    QVariantList codes;
    const QString trimmed = list.trimmed();
    // A blank list or another mode adds no codes and ends in the placeholder below, so a wrong
    // mode selects nobody rather than everybody.
    if (!trimmed.isEmpty() && (mode == 0 || mode == 1)) {
        // Parts are bound exactly as split, so a code has to follow its comma without a space.
        const QStringList parts = trimmed.split(u',');
        if (mode == 0) {
            for (const QString &p : parts)
                codes << p;
        } else {
            const ServiceDb::Connection tax = given ? given : mdlQuxorDB::puCn_ado(1);
            QStringList marks;
            QVariantList groups;
            for (const QString &p : parts) {
                marks << QStringLiteral("?");
                groups << p;
            }
            const ServiceDb::Rows r = ServiceDb::query(
                tax, QStringLiteral("SELECT [Mükellef Kodu] FROM [Mukellef] WHERE ( [Grup] IN ( ") + marks.join(QStringLiteral(", ")) +
                         QStringLiteral(" ) ) "),
                groups);
            if (!r.ok)
                return cariFail(error, QStringLiteral("Grubun mükellefleri okunamadı: ") + r.error);
            for (const QVariantList &row : r.rows)
                codes << row.value(0).toString();
        }
    }
    // Also reached when the groups have no clients. The placeholder keeps the IN list from being
    // empty, which would not be valid SQL.
    if (codes.isEmpty())
        codes << QStringLiteral("(-)");
    QStringList marks;
    marks.fill(QStringLiteral("?"), int(codes.size()));
    // The text ends in a space so that a caller can append "AND ( … )" directly, as CariMhsbBKY
    // does.
    out->sql = QStringLiteral("WHERE ( ") + alias + QStringLiteral(".[Mükellef Kodu] IN ( ") + marks.join(QStringLiteral(", ")) +
               QStringLiteral(" ) ) ");
    out->params = codes;
    return true;
}

bool CariMhsbBKY(int mode, const QString &list, int groups, CariBakiye *out, QString *error, const ServiceDb::Connection &given,
                 const ServiceDb::Connection &tax)
{
    *out = CariBakiye();
    // The groups are bits: 3 sets both and gives the type list "2, 4, 1, 3"; with neither bit the
    // answer is a zero balance without a read.
    QStringList types;
    if (groups & GrupGenel)
        types << QStringLiteral("2, 4, 1");
    if (groups & GrupUcret)
        types << QStringLiteral("3");
    if (types.isEmpty())
        return true;
    // The alias must be the one the query below gives to Cari_Hareket.
    WhereKosul where;
    if (!MukWhereClause(list, mode, QStringLiteral("CH"), &where, tax, error))
        return false;
    const ServiceDb::Connection cn = given ? given : mdlQuxorDB::puCn_ado(7);
    if (!cn)
        return cariFail(error, QStringLiteral("Cari hesap dosyası açılamadı."));
    // Sums without GROUP BY return one row even when no movement matches, with Null sums that read
    // as 0. No row at all therefore counts as a failed read.
    const ServiceDb::Rows r = ServiceDb::query(
        cn,
        QStringLiteral("SELECT SUM( CASE WHEN CH.BA = 0 THEN CH.Tutar ELSE 0 END ) AS [Borç], "
                       "SUM( CASE WHEN CH.BA = 1 THEN CH.Tutar ELSE 0 END ) AS [Alacak] FROM [Cari_Hareket] AS CH ") +
            where.sql + QStringLiteral("AND ( CH.Tipi IN ( ") + types.join(QStringLiteral(", ")) + QStringLiteral(" ) ) "),
        where.params);
    if (!r.ok || r.rows.isEmpty())
        return cariFail(error, QStringLiteral("Cari hesap bakiyesi okunamadı: ") + r.error);
    using mdlMainLibrary::gf_dbl_round;
    out->borc = gf_dbl_round(r.rows.front().value(0).toDouble(), 2);
    out->alacak = gf_dbl_round(r.rows.front().value(1).toDouble(), 2);
    // Taken from the rounded sums, so the three figures agree with each other: 100.25 and 40.10
    // give 60.15.
    out->bakiye = gf_dbl_round(out->borc - out->alacak, 2);
    return true;
}

bool tahsilatMakbuzNo(const QString &officeDir, const QDate &today, QString *number, QString *error)
{
    // Cleared first, so that no failure leaves an earlier number in the caller's hands.
    number->clear();
    if (officeDir.isEmpty() || !QFileInfo(officeDir).isDir())
        return cariFail(error, QStringLiteral("Makbuz numarası verilemedi: ofis klasörü bulunamadı."));
    const QString file = QString::number(today.year()).rightJustified(4, u'0') + QStringLiteral("MKB.OTO");
    const QString path = QDir(officeDir).filePath(file);
    // The file holds the last number given: 12 there gives 13, stored before the text
    // "2024-000013" is built. A failed write returns no number.
    const qint32 n = MdlQuxorGenel::FileReadLngNumber(path) + 1;
    if (!MdlQuxorGenel::FileSaveLngNumber(path, n))
        return cariFail(error, QStringLiteral("Makbuz numarası verilemedi: '%1' dosyası yazılamadı.").arg(QDir::toNativeSeparators(path)));
    *number = QString::number(today.year()) + u'-' + QString::number(n).rightJustified(6, u'0');
    return true;
}

}  // namespace MdlOto
