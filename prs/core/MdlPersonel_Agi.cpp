#include "prs/core/MdlPersonel_Agi.h"

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Vergi.h"

#include "common/data/DbUnitOfWork.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTool.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MessageHistory.h"

#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLocale>

#include <algorithm>

namespace MdlPersonel {

namespace {

QString fit(const QString &s, int width) { return mdlTool::TxtSpecialFormat(s, width, 0, QStringLiteral("...")); }

QString fullName(const QVariant &first, const QVariant &last)
{
    return (first.toString() + QLatin1Char(' ') + last.toString()).trimmed();
}

QString mm(int month) { return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')); }

}  // namespace

QDate prTarihDegeri(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    bool ok = false;
    const double n = v.toDouble(&ok);
    if (ok)
        return QDate(1899, 12, 30).addDays(qint64(n));
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

namespace {

const QString kFamilySql = QStringLiteral("SELECT [AGİ Oranı], [YakınTip], [Doğum Tarihi], [Adı], [Soyadı], [Açıklama], "
                                          "PrsKodu FROM PRS_Personel_Aile WHERE ");

// The family rate from the card's own rate and the relatives' rows (those
// with a rate above 0, columns as kFamilySql reads them; without a history
// the rate alone counts, and the row may hold only it and the code).
double familyRate(const QString &code, const QVariantList &card, const QList<QVariantList> &family, const QDate &date,
                  quxor::MessageHistory *history)
{
    double f = card.isEmpty() ? 0 : card.at(0).toDouble();
    if (f <= 0)
        return std::min(f, 85.0);
    for (const QVariantList &r : family) {
        f += r.at(0).toDouble();
        if (!history || r.at(1).toInt() != 1)
            continue;
        QString warning;
        const QDate born = prTarihDegeri(r.at(2));
        if (!born.isValid()) {
            warning = QStringLiteral("Doğum tarihi girilmemiş!...");
        } else {
            int age = date.year() - born.year();
            if (born.month() > date.month())
                --age;
            if (age > 18)
                warning = QStringLiteral("18 yaşından büyük!...");
        }
        if (!warning.isEmpty())
            history->add(fit(code, 10) + QLatin1Char(' ') + fit(fullName(card.at(1), card.at(2)), 5) + QLatin1Char(' ')
                         + fit(fullName(r.at(3), r.at(4)), 50) + QLatin1Char(' ') + fit(warning, 50) + QLatin1Char(' ')
                         + r.at(5).toString());
    }
    return std::min(f, 85.0);
}

}  // namespace

Amount prAgiOran_dbl(const ServiceDb::Connection &cn, const QString &employeeCode, const QDate &date,
                     quxor::MessageHistory *history)
{
    Amount out;
    const QString code = employeeCode.trimmed();
    if (code.isEmpty()) {
        out.ok = true;
        return out;
    }
    const ServiceDb::Rows emp =
        ServiceDb::query(cn, QStringLiteral("SELECT [AGİ Oranı], [Adı], [Soyadı] FROM PRS_Isci01 WHERE Kodu = ?"), {code});
    if (!emp.ok) {
        out.error = QStringLiteral("%1 kodlu personelin AGİ oranı okunamadı: %2").arg(code, emp.error);
        return out;
    }
    const QVariantList card = emp.rows.isEmpty() ? QVariantList() : emp.rows.first();
    ServiceDb::Rows fam;
    fam.ok = true;
    if (!card.isEmpty() && card.at(0).toDouble() > 0) {
        fam = ServiceDb::query(cn, kFamilySql + QStringLiteral("( PrsKodu = ? ) AND ( [AGİ Oranı] > 0 ) ORDER BY RowId"),
                               {code});
        if (!fam.ok) {
            out.error = QStringLiteral("%1 kodlu personelin aile bilgileri okunamadı: %2").arg(code, fam.error);
            return out;
        }
    }
    out.ok = true;
    out.value = familyRate(code, card, fam.rows, date, history);
    return out;
}

bool puAgiHesapla(const ServiceDb::Connection &cn, const QDate &date, quxor::MessageHistory *history,
                  const QString &extraCondition, QString *error, const std::function<void(int, int)> &progress,
                  int activeMonth)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (activeMonth <= 0)
        activeMonth = MdlQuxorGenel::MinMaxDate().month;
    if (activeMonth <= 0)
        activeMonth = date.month();
    if (history) {
        const QString ask = QLocale(QLocale::Turkish).toString(date, QStringLiteral("MMMM"))
                            + QStringLiteral(" ayı ve sonrasına asgari geçim indirimi tutarı\nyazılacaktır. Emin misiniz?");
        if (qx::showMessage(ask, QString(), qx::MsgYesNo, qx::IconExclamation) != qx::ResYes)
            return true;
    }
    const ParamRow p = puParamRsOpen_ado(double(QDate(1899, 12, 30).daysTo(QDate(date.year(), 1, 1))), QString(),
                                         ServiceDb::DbRef(), 1);
    if (p.status == ParamRow::Failed)
        return fail(p.error);
    const double base = p.value(QStringLiteral("AGİ Tutar")).toDouble();
    const double rate = p.value(QStringLiteral("AGİ Oran")).toDouble();

    // The cards come with the employees (their names only for the history's
    // lines); the relatives of a whole office in one read (a run for one
    // employee reads its own).
    const ServiceDb::Rows emps = ServiceDb::query(
        cn, (history ? QStringLiteral("SELECT Kodu, [AGİ Oranı], [Adı], [Soyadı] FROM [QUERY_Isci] ")
                     : QStringLiteral("SELECT Kodu, [AGİ Oranı] FROM [QUERY_Isci] "))
                + extraCondition);
    if (!emps.ok)
        return fail(QStringLiteral("Personel listesi okunamadı: ") + emps.error);
    constexpr int kFamilyByEmployee = 20;
    QHash<QString, QList<QVariantList>> families;
    if (emps.rows.size() > kFamilyByEmployee) {
        // Without a history only the rates count: the names and notes stay unread.
        const ServiceDb::Rows fam = ServiceDb::query(
            cn, (history ? kFamilySql : QStringLiteral("SELECT [AGİ Oranı], PrsKodu FROM PRS_Personel_Aile WHERE "))
                    + QStringLiteral("( [AGİ Oranı] > 0 ) ORDER BY RowId"));
        if (!fam.ok)
            return fail(QStringLiteral("Personellerin aile bilgileri okunamadı: ") + fam.error);
        for (const QVariantList &r : fam.rows)
            families[r.last().toString()].append(r);
    }
    // One unit that stands or falls whole: the cards' updates share its
    // savepoint instead of one each.
    qx::DbUnitOfWork unit(cn);
    unit.shareSavepoint();
    qx::DbStatus st;
    if (!unit.begin(&st))
        return fail(QStringLiteral("AGİ hesaplaması başlatılamadı: ") + st.message);
    QStringList sets;
    for (int m = activeMonth; m <= 12; ++m)
        sets << QStringLiteral("[AGİ Oran %1] = ?").arg(mm(m)) << QStringLiteral("[AGİ Tutar %1] = ?").arg(mm(m));
    const QString update =
        QStringLiteral("UPDATE PRS_Isci03 SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE Kodu = ?");
    int done = 0;
    QList<QVariantList> writes;
    writes.reserve(emps.rows.size());
    for (const QVariantList &e : emps.rows) {
        const QString code = e.at(0).toString();
        double f = 0;
        if (emps.rows.size() > kFamilyByEmployee) {
            f = familyRate(code.trimmed(), e.mid(1), families.value(code), date, history);
        } else {
            const Amount one = prAgiOran_dbl(cn, code, date, history);
            if (!one.ok)
                return fail(one.error);  // the unit rolls back
            f = one.value;
        }
        const double monthly = puYuvarla2(base * f / 100.0 * rate / 100.0 / 12.0);
        QVariantList params;
        for (int m = activeMonth; m <= 12; ++m)
            params << f << monthly;
        params << code;
        writes.append(params);
        if (progress)
            progress(++done, int(emps.rows.size()));
    }
    // One prepared statement for every card (a few round trips on PostgreSQL).
    int failed = -1;
    if (!cn->execMany(update, writes, &st, &failed)) {
        const QString who = failed >= 0 && failed < emps.rows.size() ? emps.rows.at(failed).at(0).toString() : QString();
        return fail(QStringLiteral("%1 kodlu personelin asgari geçim indirimi yazılamadı: %2").arg(who, st.message));
    }
    if (!unit.commit(&st))
        return fail(QStringLiteral("AGİ hesaplaması kaydedilemedi: ") + st.message);
    if (history)
        (void)qx::showMessage(QStringLiteral("Hesaplama işlemi tamamlandı."), QString(), qx::MsgOk, qx::IconExclamation);
    return true;
}

Amount prAgiToplam_dbl(const QString &employeeCode, int puanNo, const ServiceDb::Connection &cn, int month)
{
    Amount out;
    bool ok = false;
    const QVariant v = ServiceDb::value(
        cn,
        QStringLiteral("SELECT SUM( [Asgari Geçim İndirimi] ) FROM PRS_Puantaj WHERE ( [Personel Kodu] = ? ) AND "
                       "( [Ait Olduğu Ay] = ? ) AND ( COALESCE( [Puantaj No], 1 ) <> ? )"),
        {employeeCode, month, puanNo}, 0, 0, &ok);
    if (!ok) {
        out.error = QStringLiteral("Diğer puantajların asgari geçim indirimi okunamadı.");
        return out;
    }
    out.ok = true;
    out.value = puYuvarla2(v.toDouble());
    return out;
}

bool prAgiSatirIsle(Record &row, const Record &employee, int puanNo, const ServiceDb::Connection &cn, QString *error,
                    int year, int month)
{
    if (year <= 0)
        year = mdlQuxorDB::puYil_int();
    if (month <= 0)
        month = MdlQuxorGenel::MinMaxDate().month;
    const double tax = dbl(row, QStringLiteral("Gelir Vergisi"));
    if (puYil2022Sonrasi_bln(QVariant::fromValue(qint16(year)))) {
        row.insert(QStringLiteral("Asgari Geçim İndirimi"), 0.0);
        row.insert(QStringLiteral("AGİ Sonrası Gelir Vergisi"), tax);
        return true;
    }
    const Amount others = prAgiToplam_dbl(employee.value(QStringLiteral("Kodu")).toString(), puanNo, cn, month);
    if (!others.ok) {
        if (error)
            *error = others.error;
        return false;
    }
    const double a = std::min(dbl(employee, QStringLiteral("AGİ Tutar ") + mm(month)) - others.value, tax);
    row.insert(QStringLiteral("Asgari Geçim İndirimi"), a);
    row.insert(QStringLiteral("AGİ Sonrası Gelir Vergisi"), puYuvarla2(tax - a));
    return true;
}

Yanit prAgiTamAy_bln(const Record &row, const ServiceDb::Connection &cn, int year, int month)
{
    Yanit out;
    if (year <= 0)
        year = mdlQuxorDB::puYil_int();
    if (month <= 0)
        month = MdlQuxorGenel::MinMaxDate().month;
    if (puYil2022Sonrasi_bln(QVariant::fromValue(qint16(year)))) {
        out.ok = true;
        return out;
    }
    bool ok = false;
    const QVariant others = ServiceDb::value(
        cn,
        QStringLiteral("SELECT SUM( [SSK Gün] ) FROM PRS_Puantaj WHERE ( [Personel Kodu] = ? ) AND ( [Ait Olduğu Ay] = ? ) "
                       "AND ( COALESCE( [Puantaj No], 1 ) <> ? ) AND ( [Gelir Vergisine Tabi] = True ) "
                       "AND ( [Asgari Geçim İndirimi] > 0 ) AND ( [Sigorta Kolu] > 0 )"),
        {row.value(QStringLiteral("Personel Kodu")).toString(), month, puPuanNo(row)}, 0, 0, &ok);
    if (!ok) {
        out.error = QStringLiteral("Diğer puantajların AGİ gün sayısı okunamadı.");
        return out;
    }
    double days = others.toDouble();
    if (row.value(QStringLiteral("Gelir Vergisine Tabi")).toBool() && num(row, QStringLiteral("Sigorta Kolu")) > 0)
        days += dbl(row, QStringLiteral("SSK Gün"));
    out.ok = true;
    out.value = days == 30;
    return out;
}

Amount prAgiYamaKazanc_dbl(const Record &row, const ServiceDb::Connection &cn, int month)
{
    Amount out;
    if (month <= 0)
        month = MdlQuxorGenel::MinMaxDate().month;
    bool ok = false;
    const QVariant others = ServiceDb::value(
        cn,
        QStringLiteral("SELECT SUM( COALESCE( [Brüt Kazanç], 0 ) - COALESCE( [Kesinti Toplamı], 0 ) + "
                       "COALESCE( [BES Tutar], 0 ) + COALESCE( [Asgari Geçim İndirimi], 0 ) ) FROM PRS_Puantaj "
                       "WHERE ( [Personel Kodu] = ? ) AND ( [Ait Olduğu Ay] = ? ) AND ( COALESCE( [Puantaj No], 1 ) <> ? ) "
                       "AND ( [Sigorta Kolu] > 0 )"),
        {row.value(QStringLiteral("Personel Kodu")).toString(), month, puPuanNo(row)}, 0, 0, &ok);
    if (!ok) {
        out.error = QStringLiteral("Diğer puantajların AGİ dahil net ücreti okunamadı.");
        return out;
    }
    out.ok = true;
    out.value = puYuvarla2(others.toDouble() + dbl(row, QStringLiteral("Brüt Kazanç"))
                           - dbl(row, QStringLiteral("Kesinti Toplamı")) + dbl(row, QStringLiteral("BES Tutar"))
                           + dbl(row, QStringLiteral("Asgari Geçim İndirimi")));
    return out;
}

bool prAgiYamaIsle(Record &row, double gross, double deductions, const ParamRow &param, const Record &employer,
                   const ServiceDb::Connection &cn, QString *error, int year, int month, quxor::MessageHistory *history)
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
    const double allowance = dbl(row, QStringLiteral("Asgari Geçim İndirimi"));
    double r = 0;
    const bool firstKind = (year == 2016 && month >= 10) || (year == 2017 && month >= 11) || (year == 2018 && month <= 2);
    const bool secondKind = (year == 2018 && month >= 3) || (year >= 2019 && year <= 2021);
    if (firstKind) {
        r = puYuvarla2(gross - deductions);
        if (r > 0)
            r += allowance;
    } else if (secondKind) {
        // Only an employee whose plain base has passed the first bracket is
        // topped up.
        const int puanNo = puPuanNo(row);
        const Dilimler d = puVergiDilimleri(param, puanNo);
        if (!d.ok)
            return fail(d.error);
        double rate = 0;
        const Amount plain = puYalinGvMtrhTplm_dbl(param, employer, row.value(QStringLiteral("Personel Kodu")).toString(),
                                                   int(num(row, QStringLiteral("Sigorta Kolu"))), puanNo, month,
                                                   param.dailyHours, &rate, false, cn);
        if (!plain.ok)
            return fail(plain.error);
        const double cumulative =
            plain.value + prYalinAylikGvMatrah_dbl(dbl(row, QStringLiteral("SSK Gün")), dbl(row, QStringLiteral("Birim Ücret")),
                                                   param.dailyHours, int(num(row, QStringLiteral("Ücret Tipi"))), rate);
        if (d.rows.first().tavan < cumulative) {
            const Amount net = prAgiYamaKazanc_dbl(row, cn, month);
            if (!net.ok)
                return fail(net.error);
            r = net.value;
        }
    }
    r = std::max(r, 0.0);
    if (puYil2022Sonrasi_bln(QVariant::fromValue(qint16(year))))
        return true;

    const double n = prAgiAsgariNet_dbl(year, history);
    // The HICBIRI payments are no part of the gross in these years.
    double h = 0;
    const QString list = row.value(QStringLiteral("grd_EkodeListe")).toString();
    const qsizetype from = list.indexOf(QStringLiteral("<HICBIRI>"));
    const qsizetype to = list.indexOf(QStringLiteral("</HICBIRI>"));
    if (from >= 0 && to > from) {
        const QString inner = list.mid(from + 9, to - from - 9);
        for (const QString &slot : inner.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const QString column = QStringLiteral("EkOdeme_") + mm(slot.trimmed().toInt());
            h += dbl(row, column);
            row.insert(column, 0.0);
        }
    }
    const Yanit full = prAgiTamAy_bln(row, cn, year, month);
    if (!full.ok)
        return fail(full.error);
    if (full.value) {
        double t = r > 0 && r < n ? puYuvarla2(n - r) : 0.0;
        if (h > 0)
            t += h;
        row.insert(QStringLiteral("Asgari Geçim İndirimi"), puYuvarla2(t + allowance));
    }
    return true;
}

double prAgiAsgariNet_dbl(int year, quxor::MessageHistory *history)
{
    if (year > 2021)
        return 0;
    return prAgiAsgariNet_dbl(year, MdlQuxorGenel::APP_parameter(QStringLiteral("prsPuan"), QStringLiteral("prsAgiAsgari")),
                              history);
}

double prAgiAsgariNet_dbl(int year, const QString &jsonText, quxor::MessageHistory *history)
{
    if (year > 2021 || jsonText.trimmed().isEmpty())
        return 0;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(jsonText.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        if (history)
            history->add(QStringLiteral("AGİ asgari net tutarları (prsAgiAsgari) okunamadı: ") + err.errorString());
        return 0;
    }
    return doc.object().value(QStringLiteral("yil:%1").arg(year)).toDouble();
}

}  // namespace MdlPersonel
