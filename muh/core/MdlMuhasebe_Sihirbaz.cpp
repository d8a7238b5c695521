/*
 * Turns the formula text of a template line into an amount, checks a template's account codes
 * against the chart and sums the ledger for one account. The evaluator loads the working copy's
 * results into a map keyed by RowID, writes them into the formula as text and hands the finished
 * expression to gFormulHesapla. A line's result therefore has to be stored in MUH_SihirbazHesap
 * before a line that refers to it is evaluated. Functions with a connection argument resolve it
 * through SihCn, which lives as long as the call.
 */
#include "muh/core/MdlMuhasebe_Sihirbaz.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "muh/core/MdlMuhasebe_Enflasyon.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <cmath>
#include <QtSql/QSqlQuery>

namespace MdlMuhasebe {

namespace {

// Both prefixes end in a middle dot and kSihKapat begins with one, so a function call is
// recognised by its opening text, and stripping the two ends leaves the bare argument list.
const QString kSihHareketOrtalama = QStringLiteral("=puEnfKatsayiStokHareketOrtalama_dbl(") + QChar(0x00B7);
const QString kSihDevirHizi = QStringLiteral("=puEnfKatsayiStokDevirHizi_dbl(") + QChar(0x00B7);
const QString kSihKapat = QString(QChar(0x00B7)) + QStringLiteral(")");

// The connection of a call; one opened from a path is closed at the end.
class SihCn
{
public:
    explicit SihCn(const mdlDatabaseAdo::CnArg &arg)
    {
        // An argument with neither a connection nor text means the taxpayer-year file. opened_
        // stays false on this branch, so the destructor leaves that connection open.
        if (!arg.cn && !arg.isText)
            cn_ = mdlQuxorDB::puCn_ado(1);
        else
            cn_ = mdlDatabaseAdo::DBCNFromVar(arg, opened_);
    }
    ~SihCn()
    {
        if (opened_)
            mdlDatabaseAdo::DBCNClose(cn_);
    }
    SihCn(const SihCn &) = delete;
    SihCn &operator=(const SihCn &) = delete;
    const qx::DbConnectionPtr &get() const { return cn_; }
    bool ok() const { return cn_ && cn_->isOpen(); }

private:
    qx::DbConnectionPtr cn_;
    bool opened_ = false;
};

struct SihLine
{
    double value = 0;
    bool coefficient = false;
};

MdlQuxorGenel::FormulSonuc sihFailure(const QString &why, const QString &sablon, long satir)
{
    MdlQuxorGenel::FormulSonuc r;
    r.error = why;
    if (!sablon.isEmpty())
        r.error = MdlQuxorGenel::gFormulHataMetni(sablon, satir, r);
    return r;
}

QString sihWritten(const SihLine &l)
{
    // Coefficients keep their precision; amounts enter as the ledger keeps them.
    if (l.coefficient)
        return QString::number(l.value, 'f', 10);
    return QString::number(mdlMainLibrary::gf_dbl_round(l.value, 2), 'f', 2);
}

// Every "{…}" reference by the value of its line, in order of first appearance.
QString sihWithLines(QString text, const QHash<long, SihLine> &lines, bool *any)
{
    static const QRegularExpression ref(QStringLiteral("\\{[^}]+\\}"));
    QStringList refs;
    for (auto it = ref.globalMatch(text); it.hasNext();) {
        const QString r = it.next().captured(0);
        if (!refs.contains(r))
            refs << r;
    }
    // replace() changes every occurrence at once, so one pass per distinct reference is enough:
    // {1}+{2}-{1} with 10 and 4 becomes 10.00+4.00-10.00. Braces around something that is not a
    // number also give 0.00.
    for (const QString &r : refs) {
        bool ok = false;
        const long n = r.mid(1, r.size() - 2).toLong(&ok);
        text.replace(r, ok && lines.contains(n) ? sihWritten(lines.value(n)) : QStringLiteral("0.00"));
    }
    *any = !refs.isEmpty();
    return text;
}

}  // namespace

MdlQuxorGenel::FormulSonuc puWizardValue_dbl(const QString &formula, const mdlDatabaseAdo::CnArg &cn,
                                             const QVariant &date, clsEnfProcessList *list, const QString &sablon,
                                             long satir)
{
    QX_TRACE_ARGS("MdlMuhasebe", "puWizardValue_dbl", gf_str_traceParam("formula", formula));
    const bool hareket = formula.startsWith(kSihHareketOrtalama, Qt::CaseInsensitive);
    const bool devir = !hareket && formula.startsWith(kSihDevirHizi, Qt::CaseInsensitive);
    const QString text = formula.trimmed();
    SihCn c(cn);
    if (!c.ok())
        return sihFailure(QStringLiteral("şablon satırları okunamadı"), sablon, satir);
    QHash<long, SihLine> lines;
    {
        // A working copy without the kind column is still readable: the column is left out of the
        // SELECT, and every line then counts as an amount with 2 decimals.
        const bool kind = c.get()->tableExists(QStringLiteral("MUH_SihirbazHesap")) &&
                          c.get()->tableInfo(QStringLiteral("MUH_SihirbazHesap")) &&
                          c.get()->tableInfo(QStringLiteral("MUH_SihirbazHesap"))->columnIndex(QStringLiteral("fld_00_katsayiTipæ")) >= 0;
        QSqlQuery q;
        qx::DbStatus st;
        if (!c.get()->exec(QStringLiteral("SELECT RowID, [Sonuç]%1 FROM MUH_SihirbazHesap ORDER BY RowID")
                               .arg(kind ? QStringLiteral(", fld_00_katsayiTipæ") : QString()),
                           {}, &st, qx::ErrorPolicy::Report, &q))
            return sihFailure(st.message, sablon, satir);
        while (q.next()) {
            const long id = q.value(0).toLongLong();
            if (lines.contains(id))
                continue;  // the first row of a number counts
            lines.insert(id, SihLine{q.value(1).isNull() ? 0.0 : q.value(1).toDouble(), kind && q.value(2).toInt() != 0});
        }
    }
    MdlQuxorGenel::FormulSonuc r;
    // No amount is computed for this function and the value keeps its default. The rows have
    // already been read above, so an unreadable working copy is still reported as a failure.
    if (hareket) {
        r.ok = true;
        return r;
    }
    if (devir) {
        // Arguments written as {1},{2},{3} between the two ends split into three items. The split
        // runs before the references are filled in, and each item is evaluated by itself, so an
        // argument may be an expression such as {1}+{4}.
        QString inner = text;
        inner.remove(kSihDevirHizi, Qt::CaseInsensitive);
        inner.remove(kSihKapat);
        const QStringList items = inner.split(QLatin1Char(','));
        if (items.size() != 3) {
            r.ok = true;  // the function needs its three amounts; with others it gives 0
            return r;
        }
        double v[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            bool any = false;
            const MdlQuxorGenel::FormulSonuc a = MdlQuxorGenel::gFormulHesapla(sihWithLines(items.at(i), lines, &any));
            if (!a.ok)
                return sihFailure(a.error, sablon, satir);
            v[i] = a.value;
        }
        QString eksik;
        r.value = mdlMainLibrary::gf_dbl_round(puEnfKatsayiStokDevirHizi_dbl(date, v[0], v[1], v[2], list, &eksik), 2);
        if (!eksik.isEmpty())
            return sihFailure(eksik, sablon, satir);
        r.ok = true;
        return r;
    }
    bool any = false;
    QString expr = sihWithLines(text, lines, &any);
    if (any)
        expr.replace(QLatin1Char(','), QLatin1Char('.'));
    // Whatever precedes the first '=' is dropped with it, and the label is cut afterwards, so
    // =100+20`Toplam is evaluated as 100+20.
    const qsizetype eq = expr.indexOf(QLatin1Char('='));
    if (eq < 0)
        return sihFailure(QStringLiteral("formülde '=' yok"), sablon, satir);
    expr = expr.mid(eq + 1);
    const qsizetype label = expr.indexOf(QChar(0x0060));
    if (label >= 0)
        expr = expr.left(label);
    r = MdlQuxorGenel::gFormulHesapla(expr);
    if (!r.ok) {
        if (!sablon.isEmpty())
            r.error = MdlQuxorGenel::gFormulHataMetni(sablon, satir, r);
        return r;
    }
    r.value = mdlMainLibrary::gf_dbl_round(r.value, 2);
    return r;
}

QString puWizardCheckHKod_str(long rowId, const mdlDatabaseAdo::CnArg &cn)
{
    QX_TRACE_ARGS("MdlMuhasebe", "puWizardCheckHKod_str", gf_str_traceParam("rowId", qlonglong(rowId)));
    SihCn c(cn);
    if (!c.ok())
        return QString();
    QSqlQuery q;
    qx::DbStatus st;
    QStringList codes, chart;
    if (c.get()->exec(QStringLiteral("SELECT [Hesap Kodu] FROM MUH_SihirbazDetay WHERE SihirbazRowID = ? AND [Kayıt] = True "
                                     "ORDER BY [Hesap Kodu]"),
                      {qlonglong(rowId)}, &st, qx::ErrorPolicy::Report, &q))
        while (q.next())
            codes << q.value(0).toString();
    QSqlQuery h;
    if (c.get()->exec(QStringLiteral("SELECT [Hesap Kodu] FROM MUH_HesapPlani"), {}, &st, qx::ErrorPolicy::Report, &h))
        while (h.next())
            chart << h.value(0).toString();
    // With 100, 600|601 and 999 on posted lines and only 100 in the chart, the answer is 999. A
    // missing code used on two lines appears twice.
    const QSet<QString> known(chart.cbegin(), chart.cend());
    QStringList missing;
    for (const QString &code : codes)
        if (!code.contains(QLatin1Char('|')) && !known.contains(code))
            missing << code;
    return missing.join(QStringLiteral(", "));
}

bool SIH_KapanisManuelSqlUygula(const QString &hesapKodu, const mdlDatabaseAdo::CnArg &cn, const QVariant &date,
                                double &borc, double &alacak, double &bakiye)
{
    QX_TRACE_ARGS("MdlMuhasebe", "SIH_KapanisManuelSqlUygula", gf_str_traceParam("hesapKodu", hesapKodu));
    // Cleared before anything can fail, so the caller finds zeros and not old sums whenever the
    // function returns early.
    borc = alacak = bakiye = 0;
    SihCn c(cn);
    if (!c.ok())
        return false;
    QString code = hesapKodu.trimmed();
    // A group account takes every account under it: the pattern is bound, so
    // "%" and "_" of the code stay literal only as far as LIKE allows.
    const qint8 kind = MdlQuxorGenel::MUH_HesapKontrol(code, c.get());
    if (kind == MdlQuxorGenel::kHesapOkunamadi)
        return false;  // no sums on a chart that could not be read
    const bool group = kind == 1;
    QSqlQuery q;
    qx::DbStatus st;
    // The fraction of a day number is the time of day. Cutting it makes the limit a whole day:
    // 45000.75 asks for vouchers up to 45000.
    const double day = std::floor(qx::dayNumber(mdlMainLibrary::gf_dat_toDate(date)));
    if (!c.get()->exec(QStringLiteral("SELECT ROUND( SUM( IIF( YD.BA = 0, YD.Tutar, 0 ) ), 2 ) AS Borc, "
                                      "ROUND( SUM( IIF( YD.BA = 1, YD.Tutar, 0 ) ), 2 ) AS Alacak FROM MUH_YevmiyeDetay AS YD "
                                      "INNER JOIN MUH_YevmiyeAna AS YA ON YD.YevmiyeRowID = YA.RowID WHERE YA.Kontrol = True "
                                      "AND YA.Tarih <= ? AND YD.[Hesap Kodu] LIKE ?"),
                       {day, group ? code + QLatin1Char('%') : code}, &st, qx::ErrorPolicy::Report, &q) ||
        !q.next())
        return false;
    borc = mdlMainLibrary::gf_dbl_round(q.value(0).toDouble(), 2);
    alacak = mdlMainLibrary::gf_dbl_round(q.value(1).toDouble(), 2);
    bakiye = mdlMainLibrary::gf_dbl_round(borc - alacak, 2);
    // 500 debit against 500 credit leaves a balance of 0 but still counts as movement, so the two
    // sides are tested and not bakiye.
    return borc != 0 || alacak != 0;
}

bool puEvrSihirbazExist_bln()
{
    const qx::DbConnectionPtr c = mdlQuxorDB::puCn_ado(1);
    if (!c || !c->isOpen())
        return false;
    QSqlQuery q;
    qx::DbStatus st;
    // Type 1 is the journal kind, SihMahsup. Errors are swallowed, so when the count cannot be
    // read the answer is false without a message.
    return c->exec(QStringLiteral("SELECT COUNT(*) FROM MUH_SihirbazAna WHERE [Sihirbaz Tipi] = 1"), {}, &st,
                   qx::ErrorPolicy::Swallow, &q) &&
           q.next() && q.value(0).toLongLong() > 0;
}

}  // namespace MdlMuhasebe
