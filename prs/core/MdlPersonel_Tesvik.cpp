#include "prs/core/MdlPersonel_Tesvik.h"

#include "prs/core/MdlPersonel_Sgk.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MessageHistory.h"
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

Record prPuanRsTesvikCopy_ado(const Record &row)
{
    Record copy = row;
    for (const char *f : {"Mesai Normal", "Mesai Ücretli İzin", "Mesai Hafta Tatil", "Mesai Genel Tatil", "Mesai Yıllık İzin",
                          "Kasa Tazminatı", "Eğitim Öğretim Tazminatı", "Günlük Yemek Bedeli", "Bireysel Emeklilik Primi",
                          "Özel Sağlık Primi", "Özel Hayat Primi", "Özel Sigorta Muafiyeti", "Kıdem Tazminatı",
                          "İhbar Tazminatı", "Aylık Yemek Bedeli", "Aile (Eş) Yardımı", "Çocuk Yardımı"})
        copy.insert(QString::fromUtf8(f), 0.0);
    for (int i = 1; i <= 15; ++i)
        copy.insert(QStringLiteral("EkOdeme_%1").arg(i, 2, 10, QLatin1Char('0')), 0.0);
    return copy;
}

bool prRsIsleTesvik_5510(Record &row, const ParamRow &param, qint64 tag, double *rate, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QString period;
    const double ceiling = pr5510oran_dbl(period);
    const ServiceDb::Connection c = common();
    const ServiceDb::Connection prs = mdlQuxorDB::puCn_ado(9);
    if (!c || !prs)
        return fail(noCommon());
    const ServiceDb::Rows types = ServiceDb::query(
        c, QStringLiteral("SELECT RowId FROM PRS_XXSigortaPrimTip WHERE fld_00_5510æ LIKE ? ORDER BY RowId"),
        {QStringLiteral("%{%1}%").arg(tag)});
    if (!types.ok)
        return fail(QStringLiteral("Prim türleri okunamadı: ") + types.error);
    double employerRate = 0;
    if (!types.rows.isEmpty()) {
        QStringList marks;
        QVariantList params;
        for (const QVariantList &t : types.rows) {
            marks << QStringLiteral("?");
            params << t.at(0);
        }
        params << puPuanNo(row) << num(row, QStringLiteral("Sigorta Kolu")) << param.value(QStringLiteral("RowID"));
        const ServiceDb::Rows r = ServiceDb::query(
            prs,
            QStringLiteral("SELECT [Oranİşveren] FROM PRS_ParametreDetayIsci WHERE ( SigortaPrimTip IN ( ")
                + marks.join(QStringLiteral(", "))
                + QStringLiteral(" ) ) AND ( PuanNo = ? ) AND ( SigortaKolTip = ? ) AND ( ParamDetayID = ? ) ORDER BY SigortaPrimTip"),
            params);
        if (!r.ok)
            return fail(QStringLiteral("İşveren prim oranı okunamadı: ") + r.error);
        if (!r.rows.isEmpty())
            employerRate = r.rows.first().at(0).toDouble();
    }
    const double used = std::min(employerRate, ceiling);
    if (rate)
        *rate = used;
    const double amount = puYuvarla2(dbl(row, QStringLiteral("SSK Matrahı")) * used / 100);
    if (amount > 0)
        row.insert(QStringLiteral("SSK Terkin Tutar"),
                   puYuvarla2(dbl(row, QStringLiteral("SSK Terkin Tutar"))
                              + std::min(amount, dbl(row, QStringLiteral("SSK İşveren Payı")))));
    return true;
}

namespace {

// The copy of the row at the minimum wage (daily), recalculated in mode 1.
bool tsMinimumWageCopy(const Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn, Record *copy,
                       QString *error, double wageTimes = 1, bool uninsured = false)
{
    *copy = prPuanRsTesvikCopy_ado(row);
    const QVariant minWage = records.param.value(QStringLiteral("Asgari Ücret"));
    if (minWage.isNull()) {
        if (error)
            *error = QStringLiteral("'%1' parametresinde asgari ücret tanımlı değil.").arg(records.param.code);
        return false;
    }
    const double hours = records.param.dailyHours > 0 ? records.param.dailyHours : 1;
    copy->insert(QStringLiteral("Birim Ücret"), puUcretTipCevirTutar_dbl(minWage.toDouble(), 4, 2, hours) * wageTimes);
    copy->insert(QStringLiteral("Ücret Tipi"), 2);
    if (uninsured)
        copy->insert(QStringLiteral("Sigorta Kolu"), 0);
    quxor::MessageHistoryList quiet;
    QString why;
    if (!puPuanRsIsle_bln(*copy, 1, records, cn, &quiet, &why)) {
        if (error)
            *error = QStringLiteral("Teşvik hesabı için asgari ücretli puantaj hesaplanamadı: ") + why;
        return false;
    }
    return true;
}

bool tsRates(const Record &row, HesapKayitlari &records, Oranlar *sgk, Oranlar *issiz, QString *error)
{
    const int branch = int(num(row, QStringLiteral("Sigorta Kolu")));
    *sgk = prOranIscIsv(0, records.param, records.employer, branch, puPuanNo(row));
    *issiz = prOranIscIsv(1, records.param, records.employer, branch, puPuanNo(row));
    if (!sgk->ok || !issiz->ok) {
        if (error)
            *error = sgk->ok ? issiz->error : sgk->error;
        return false;
    }
    return true;
}

}  // namespace

bool prRsIsleTesvik(Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const Count lawNo = puTesvikRowid2kanunNo_lng(num(row, QStringLiteral("İndirim Kanunu")));
    if (!lawNo.ok)
        return fail(lawNo.error);
    const qint64 L = lawNo.value;
    const auto among = [&](std::initializer_list<qint64> laws) { return std::find(laws.begin(), laws.end(), L) != laws.end(); };
    const ParamRow &param = records.param;
    QString why;
    double r5510 = 0;
    if (among({2828, 3294, 5746, 6111, 6645, 14447, 14857, 15921, 16322, 24447, 26322, 44447, 46486, 54857, 56486, 64447,
               66486, 84447})
        && !prRsIsleTesvik_5510(row, param, 5510, &r5510, &why))
        return fail(why);

    const double rs = dbl(row, QStringLiteral("İndirim Oranı (SGK)"));
    const double rg = dbl(row, QStringLiteral("İndirim Oranı (GV)"));
    const double sh = dbl(row, QStringLiteral("SSK İşveren Payı"));
    const double t = dbl(row, QStringLiteral("SSK Terkin Tutar"));
    const QString terkin = QStringLiteral("SSK Terkin Tutar");
    Record copy;
    Oranlar sgk, issiz;
    if (L == 2828 || L == 7316) {
        // The whole premium of the minimum wage; 2828 on top of the 5510 amount.
        if (!tsMinimumWageCopy(row, records, cn, &copy, &why) || !tsRates(row, records, &sgk, &issiz, &why))
            return fail(why);
        const double base = dbl(copy, QStringLiteral("SSK Gün")) * dbl(copy, QStringLiteral("Birim Ücret"));
        const double rates = sgk.employee + sgk.employer + issiz.employee + issiz.employer;
        const double x = L == 2828 ? t + base * (rates - r5510) / 100 : base * rates / 100;
        // Rounded like every amount of the row: it reaches the premium document and the ledger.
        if (x > 0)
            row.insert(terkin, puYuvarla2(x));
    } else if (L == 5510 || L == 6486 || L == 15510) {
        double used = 0;
        if (!prRsIsleTesvik_5510(row, param, L, &used, &why))
            return fail(why);
    } else if (L == 5746) {
        if (rs > 0)
            row.insert(terkin, puYuvarla2(t + mdlOlmazsaOlmaz::gDownRound((sh - t) * rs / 100, 2)));
        if (rg > 0) {
            if (!tsMinimumWageCopy(row, records, cn, &copy, &why, 40, true))
                return fail(why);
            const bool own = dbl(row, QStringLiteral("Gelir Vergisi Matrahı")) <= dbl(copy, QStringLiteral("Gelir Vergisi Matrahı"));
            const Record &from = own ? row : copy;
            const double m = dbl(from, QStringLiteral("Gelir Vergisi Matrahı"));
            const double tax = dbl(from, QStringLiteral("Gelir Vergisi"));
            row.insert(QStringLiteral("fld_dbl_argeTesvikAzamiUcretæ"), m);
            row.insert(QStringLiteral("fld_dbl_argeTesvikAzamiUcretGvæ"), tax);
            row.insert(QStringLiteral("GV Terkin Tutar"),
                       puYuvarla2(dbl(row, QStringLiteral("GV Terkin Tutar")) + puYuvarla2(tax * rg / 100)));
        }
    } else if (among({5921, 6645, 14447, 24447, 44447, 64447, 84447})) {
        if (!tsRates(row, records, &sgk, &issiz, &why))
            return fail(why);
        const double k = std::max(0.0, sgk.employer - r5510);
        if (rs > 0) {
            if (!tsMinimumWageCopy(row, records, cn, &copy, &why))
                return fail(why);
            const double a = puYuvarla2(dbl(copy, QStringLiteral("SSK Matrahı")) * k / 100);
            if (a > 0)
                row.insert(terkin, puYuvarla2(t + mdlOlmazsaOlmaz::gDownRound(std::min(a, sh) * rs / 100, 2)));
        }
    } else if (L == 6111) {
        if (rs > 0 && sh > 0)
            row.insert(terkin, puYuvarla2(t + mdlOlmazsaOlmaz::gDownRound(sh * rs / 100, 2)));
    } else if (L == 15921) {
        if (!tsMinimumWageCopy(row, records, cn, &copy, &why))
            return fail(why);
        const double k = std::max(0.0, dbl(records.employer, QStringLiteral("İş Kazaları")) - 1 - r5510);
        const double d = puYuvarla2(dbl(copy, QStringLiteral("SSK Matrahı İş Kaza")) * k / 100);
        const double p = dbl(copy, QStringLiteral("SSK İşveren Payı")) - d;
        const double u = std::min(dbl(copy, QStringLiteral("SSK İşçi Payı")), dbl(row, QStringLiteral("SSK İşçi Payı")));
        row.insert(QStringLiteral("SSK İşçi Payı"), dbl(row, QStringLiteral("SSK İşçi Payı")) - u);
        row.insert(terkin, puYuvarla2(t + p + u));
    } else if (L == 16322) {
        if (!tsMinimumWageCopy(row, records, cn, &copy, &why) || !tsRates(row, records, &sgk, &issiz, &why))
            return fail(why);
        const double b = dbl(copy, QStringLiteral("SSK Matrahı"));
        if (b > 0) {
            const double a = puYuvarla2(b * (sgk.employer - r5510) / 100);
            row.insert(terkin, std::min(puYuvarla2(t + a * rs / 100), sh));
        }
    } else if (L == 17256 || L == 27256) {
        const int year = mdlQuxorDB::puYil_int();
        const double perDay = year == 2020 ? 44.15 : year == 2021 ? 53.67 : 0;
        row.insert(terkin, puYuvarla2(dbl(row, QStringLiteral("SSK Gün")) * perDay));
    } else if (among({46486, 56486, 66486})) {
        if (rs > 0) {
            if (!tsMinimumWageCopy(row, records, cn, &copy, &why))
                return fail(why);
            const double a = puYuvarla2(dbl(copy, QStringLiteral("SSK Matrahı")) * rs / 100);
            if (a > 0)
                row.insert(terkin, puYuvarla2(t + std::min(a, sh)));
        }
    }

    if (among({687, 1687, 2828, 7316, 17103, 17256, 27103, 27256, 37103}))
        return true;
    const double cap = std::min(dbl(row, terkin), dbl(row, QStringLiteral("SSK İşveren Payı")));
    row.insert(QStringLiteral("SSK İşveren Payı"), puYuvarla2(dbl(row, QStringLiteral("SSK İşveren Payı")) - cap));
    row.insert(terkin, cap);
    return true;
}

}  // namespace MdlPersonel
