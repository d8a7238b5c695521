#include "prs/core/MdlPersonel_Vergi.h"

#include "prs/core/MdlPersonel_Donem.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <algorithm>

namespace MdlPersonel {

namespace {

qint64 paramRowId(const ParamRow &param) { return param.value(QStringLiteral("RowID")).toLongLong(); }

}  // namespace

Dilimler puVergiDilimleri(const ParamRow &param, int puanNo)
{
    Dilimler out;
    const ServiceDb::Connection prs = mdlQuxorDB::puCn_ado(9);
    if (!prs) {
        out.error = QStringLiteral("Gelir vergisi dilimleri için bordro ortak veri dosyası açılamadı.");
        return out;
    }
    const ServiceDb::Rows r = ServiceDb::query(
        prs,
        QStringLiteral("SELECT [Tutar Taban], [Tutar Tavan], [Oran] FROM PRS_VergiDilimleri "
                       "WHERE ( ParamDetayID = ? ) AND ( PuanNo = ? ) ORDER BY [Tutar Taban]"),
        {paramRowId(param), puanNo});
    if (!r.ok) {
        out.error = QStringLiteral("Gelir vergisi dilimleri okunamadı: ") + r.error;
        return out;
    }
    for (const QVariantList &d : r.rows) {
        if (d.at(0).isNull() || d.at(2).isNull()) {
            out.error = QStringLiteral("'%1' parametresinin %2. puantaj gelir vergisi dilimlerinde alt sınırı ya da oranı "
                                       "boş bir dilim var. Genel Parametreler bölümünden tanımlayınız.")
                            .arg(param.code)
                            .arg(puanNo);
            return out;
        }
        out.rows.append({d.at(0).toDouble(), d.at(1).toDouble(), d.at(2).toDouble()});
    }
    if (out.rows.isEmpty()) {
        out.error = QStringLiteral("'%1' parametresinin %2. puantaj için gelir vergisi dilimleri tanımlı değil. Genel "
                                   "Parametreler bölümünden tanımlayınız.")
                        .arg(param.code)
                        .arg(puanNo);
        return out;
    }
    out.ok = true;
    return out;
}

double prGvMatrah2gv_dbl(double base, const QList<VergiDilim> &dilimler)
{
    double tax = 0;
    double rest = base;
    for (const VergiDilim &d : dilimler) {
        if (base > d.tavan && d.tavan > 0) {
            tax += (d.tavan - d.taban) * d.oran / 100.0;
            rest -= d.tavan - d.taban;
            continue;
        }
        return tax + rest * d.oran / 100.0;
    }
    return tax;
}

Amount prDamgaOran_dbl(const ParamRow &param, int puanNo)
{
    Amount out;
    const ServiceDb::Connection prs = mdlQuxorDB::puCn_ado(9);
    if (!prs) {
        out.error = QStringLiteral("Damga vergisi oranı için bordro ortak veri dosyası açılamadı.");
        return out;
    }
    const ServiceDb::Rows r = ServiceDb::query(
        prs, QStringLiteral("SELECT [Damga Vergisi] FROM PRS_ParametreDetay WHERE ( RowID = ? ) AND ( PuanNo = ? )"),
        {paramRowId(param), puanNo});
    if (!r.ok) {
        out.error = QStringLiteral("Damga vergisi oranı okunamadı: ") + r.error;
        return out;
    }
    if (r.rows.isEmpty() || r.rows.first().at(0).isNull()) {
        out.error = QStringLiteral("'%1' parametresinin %2. puantaj için damga vergisi oranı tanımlı değil. Genel "
                                   "Parametreler bölümünden tanımlayınız.")
                        .arg(param.code)
                        .arg(puanNo);
        return out;
    }
    out.ok = true;
    out.value = mdlMainLibrary::gf_dbl_round(r.rows.first().at(0).toDouble() / 100.0, 5);
    return out;
}

bool prPuanRsIsleDv_bln(Record &row, const ParamRow &param, const ServiceDb::Connection &cn, QString *error, int year,
                        int month)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (year <= 0)
        year = mdlQuxorDB::puYil_int();
    if (month <= 0)
        month = MdlQuxorGenel::MinMaxDate().month;
    row.insert(QStringLiteral("DV Matrahı"), 0.0);
    row.insert(QStringLiteral("Damga Vergisi"), 0.0);
    if (!row.value(QStringLiteral("Damga Vergisine Tabi")).toBool())
        return true;
    const Amount rate = prDamgaOran_dbl(param, puPuanNo(row));
    if (!rate.ok)
        return fail(rate.error);

    // From December 2022 only the meal above its daily income-tax exemption
    // bears stamp tax; before, the whole meal.
    double daily = dbl(row, QStringLiteral("Günlük Yemek Bedeli"));
    if (year > 2022 || (year == 2022 && month == 12)) {
        const QVariant exempt = param.value(QStringLiteral("Günlük Yemek Muafiyeti (Gelir)"));
        if (daily > 0 && exempt.isNull())
            return fail(QStringLiteral("'%1' parametresinde günlük yemek muafiyeti (gelir) tanımlı değil. Genel "
                                       "Parametreler bölümünden tanımlayınız.")
                            .arg(param.code));
        daily -= exempt.toDouble();
    }
    const double meal = puYuvarla2(std::max(daily, 0.0) * dbl(row, QStringLiteral("Yemek Gün Sayısı")));

    const Amount cuts = prEkKesintiTplm_dbl(EkDv, row, cn);
    if (!cuts.ok)
        return fail(cuts.error);
    double base = dbl(row, QStringLiteral("Brüt Kazanç"));
    for (const char *f : {"Kasa Tazminatı", "Kıdem Tazminatı", "İhbar Tazminatı", "Eğitim Öğretim Tazminatı",
                          "Aile (Eş) Yardımı", "Çocuk Yardımı"})
        base += dbl(row, QString::fromUtf8(f));
    base += puEkOdemeTplm_dbl(EkDv, row.value(QStringLiteral("grd_EkodeListe")).toString(), row) - cuts.value + meal;

    const bool from2022 = puYil2022Sonrasi_bln(QVariant::fromValue(qint16(year)));
    if (!from2022) {
        const qint64 law = num(row, QStringLiteral("İndirim Kanunu"));
        if (law == 687 || law == 1687 || law == 17103 || law == 27103 || law == 37103) {
            const QVariant wage = param.value(QStringLiteral("Asgari Ücret"));
            if (wage.isNull())
                return fail(QStringLiteral("'%1' parametresinde asgari ücret tanımlı değil. Genel Parametreler "
                                           "bölümünden tanımlayınız.")
                                .arg(param.code));
            base -= puYuvarla2(dbl(row, QStringLiteral("SSK Gün")) * wage.toDouble() / 30.0);
        }
    }
    if (base > 0) {
        row.insert(QStringLiteral("DV Matrahı"), puYuvarla2(base));
        const double computed = puYuvarla2(base * rate.value);
        double exemption = dbl(row, QStringLiteral("fld_00_asgUcrDvIstTutariæ"));
        double due = computed;
        if (from2022) {
            if (exemption < computed) {
                due = computed - exemption;
            } else {
                due = 0;
                exemption = computed;
            }
        }
        row.insert(QStringLiteral("fld_00_dvHesaplananæ"), computed);
        row.insert(QStringLiteral("fld_00_dvIndirimæ"), puYuvarla2(exemption));
        row.insert(QStringLiteral("Damga Vergisi"), puYuvarla2(due));
    }
    return true;
}

}  // namespace MdlPersonel
