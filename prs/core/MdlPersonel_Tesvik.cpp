#include "prs/core/MdlPersonel_Tesvik.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"

namespace MdlPersonel {

namespace {

ServiceDb::Connection common() { return mdlQuxorDB::puCn_ado(2); }

QString noCommon() { return QStringLiteral("Teşvik kanunları için ortak veri dosyası açılamadı."); }

// The law type's row (RowId) read from the common database.
ServiceDb::Rows lawRow(qint64 rowId, const QString &columns)
{
    const ServiceDb::Connection cn = common();
    if (!cn) {
        ServiceDb::Rows r;
        r.error = noCommon();
        return r;
    }
    return ServiceDb::query(cn, QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM PRS_XXIndirimKanunTip WHERE RowId = ?"),
                            {rowId});
}

}  // namespace

double pr5510oran_dbl(QString &period)
{
    return pr5510oran_dbl(period, MdlQuxorGenel::firmValue(QStringLiteral("Faaliyet Kodu(NACE Kodu)")).toString());
}

double pr5510oran_dbl(QString &period, const QString &activityCode)
{
    if (period.isEmpty())
        period = QStringLiteral("%1.%2")
                     .arg(mdlQuxorDB::puYil_int())
                     .arg(MdlQuxorGenel::MinMaxDate().month, 2, 10, QLatin1Char('0'));
    const QString two = activityCode.trimmed().left(2);
    if (two.size() == 2 && two >= QLatin1String("10") && two <= QLatin1String("33"))
        return 5;
    if (period < QLatin1String("2025.02"))
        return 5;
    if (period <= QLatin1String("2025.12"))
        return 4;
    return 2;
}

Amount puIndirimOran_dbl(qint64 lawRowId, int kind)
{
    Amount out;
    const ServiceDb::Rows r = lawRow(lawRowId, kind == 0 ? QStringLiteral("[Oran (SGK)]") : QStringLiteral("[Oran (GV)]"));
    if (!r.ok) {
        out.error = QStringLiteral("Teşvik kanununun indirim oranı okunamadı: ") + r.error;
        return out;
    }
    out.ok = true;
    out.value = r.rows.isEmpty() ? 0.0 : r.rows.first().at(0).toDouble();
    return out;
}

Count puTesvikRowid2kanunNo_lng(qint64 lawRowId)
{
    Count out;
    if (lawRowId == 0) {
        out.ok = true;
        return out;
    }
    const ServiceDb::Rows r = lawRow(lawRowId, QStringLiteral("[XML Kanun No]"));
    if (!r.ok) {
        out.error = QStringLiteral("Teşvik kanununun numarası okunamadı: ") + r.error;
        return out;
    }
    out.ok = true;
    out.value = r.rows.isEmpty() ? 0 : r.rows.first().at(0).toLongLong();
    return out;
}

Text puTesvikkanunNo2rowids_str(const QList<qint64> &lawNumbers)
{
    Text out;
    if (lawNumbers.isEmpty()) {
        out.ok = true;
        return out;
    }
    const ServiceDb::Connection cn = common();
    if (!cn) {
        out.error = noCommon();
        return out;
    }
    QStringList marks;
    QVariantList params;
    for (qint64 n : lawNumbers) {
        marks << QStringLiteral("?");
        params << n;
    }
    const ServiceDb::Rows r = ServiceDb::query(
        cn,
        QStringLiteral("SELECT RowId FROM PRS_XXIndirimKanunTip WHERE [XML Kanun No] IN ( ") + marks.join(QStringLiteral(", "))
            + QStringLiteral(" ) ORDER BY RowId"),
        params);
    if (!r.ok) {
        out.error = QStringLiteral("Teşvik kanunları okunamadı: ") + r.error;
        return out;
    }
    QStringList ids;
    for (const QVariantList &v : r.rows)
        ids << v.at(0).toString();
    out.ok = true;
    out.value = ids.join(QStringLiteral(", "));
    return out;
}

bool prIndKanunTarih(qint64 lawNumber, QString *start, QString *end, QString *error)
{
    const ServiceDb::Connection cn = common();
    if (!cn) {
        if (error)
            *error = noCommon();
        return false;
    }
    const ServiceDb::Rows r = ServiceDb::query(
        cn, QStringLiteral("SELECT startDate, endDate FROM PRS_XXIndirimKanunTip WHERE [XML Kanun No] = ? ORDER BY RowId"),
        {lawNumber});
    if (!r.ok) {
        if (error)
            *error = QStringLiteral("Teşvik kanununun geçerlilik tarihleri okunamadı: ") + r.error;
        return false;
    }
    if (!r.rows.isEmpty()) {
        *start = r.rows.first().at(0).toString();
        *end = r.rows.first().at(1).toString();
    }
    return true;
}

Text puIndKanunSql_str(bool withNone, const QString &condition)
{
    Text out;
    const QString none = withNone ? MdlQuxorGenel::APP_query(QStringLiteral("prs_indirimKanunSql1")) : QString();
    const QString laws = MdlQuxorGenel::APP_query(QStringLiteral("prs_indirimKanunSql2"));
    if (laws.isEmpty() || (withNone && none.isEmpty())) {
        out.error = QStringLiteral("Teşvik kanunu listesinin kayıtlı sorgusu (prs_indirimKanunSql%1) bulunamadı.")
                        .arg(laws.isEmpty() ? 2 : 1);
        return out;
    }
    out.ok = true;
    out.value = QStringLiteral("SELECT * FROM ( ") + (withNone ? none + QStringLiteral(" UNION ") : QString()) + laws
                + QStringLiteral(" ") + condition + QStringLiteral(" ) ") + QStringLiteral(" ORDER BY [Sort] ");
    return out;
}

bool prIndirimKanunKontrol(Record &row, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const ServiceDb::Connection cn = common();
    if (!cn)
        return fail(noCommon());
    QString allowed;
    const qint64 branch = num(row, QStringLiteral("Sigorta Kolu"));
    const ServiceDb::Rows b =
        ServiceDb::query(cn, QStringLiteral("SELECT [Kanun] FROM PRS_XXSigortaKolTip WHERE RowId = ?"), {branch});
    if (!b.ok)
        return fail(QStringLiteral("Sigorta kolunun teşvik kanunları okunamadı: ") + b.error);
    if (!b.rows.isEmpty())
        allowed = b.rows.first().at(0).toString();
    const Count law = puTesvikRowid2kanunNo_lng(num(row, QStringLiteral("İndirim Kanunu")));
    if (!law.ok)
        return fail(law.error);
    // The number is ours, never typed text.
    const Text sql = puIndKanunSql_str(false, QStringLiteral("WHERE ( [XML Kanun No] = %1 ) ").arg(law.value));
    if (!sql.ok)
        return fail(sql.error);
    const ServiceDb::Rows l = ServiceDb::query(cn, sql.value);
    if (!l.ok)
        return fail(QStringLiteral("Teşvik kanunu listesi okunamadı: ") + l.error);
    const QString listValue = l.rows.size() == 1 ? l.rows.first().at(0).toString() : QString();
    if (!allowed.contains(listValue)) {
        row.insert(QStringLiteral("İndirim Kanunu"), 0);
        row.insert(QStringLiteral("İndirim Oranı (SGK)"), 0.0);
        row.insert(QStringLiteral("İndirim Oranı (GV)"), 0.0);
    }
    return true;
}

}  // namespace MdlPersonel
