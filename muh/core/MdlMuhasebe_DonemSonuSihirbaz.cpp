// The evaluation of one period-end template into the work lines: the
// template's lines copied into the working table, each line's amount by its
// kind (a formula, a balance or total, values typed by hand), a coefficient
// where the line asks for one, its result written before the next line reads
// it; inflation templates expanded over the detail accounts of their base.
#include "muh/core/MdlMuhasebe_DonemSonu.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "muh/core/MdlMuhasebe_Enflasyon.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MdlMuhasebe_Sihirbaz.h"
#include "muh/core/MdlMuhasebe_TabloRapor.h"
#include "muh/core/MuhDb.h"
#include "muh/core/clsEnfProcessList.h"
#include "muh/core/mdlDemirbas.h"

#include <cmath>
#include <vector>

namespace MdlMuhasebe {

namespace {

// One line of MUH_SihirbazHesap held in memory while the template is evaluated. The copy is
// changeable on purpose: when a group is narrowed to one account, hKod and ok3 of the later lines
// are rewritten here, and the working table keeps the old codes.
struct DssSatir
{
    qint64 rowId = 0;
    // False keeps the line as a calculation step: its amount is still worked out and stored in
    // [Sonuç], but no voucher line is written for it.
    bool kayit = true;
    QString hKod, deger, ok1, ok2, ok3;
    // ba is the posting side, 0 debit and 1 credit. tutarTipi picks the amount: 1 formula, 2 to 5
    // account totals as in prTutarToplam_dbl, 6 typed by hand, anything else no amount of its own.
    // katsayiTipi 0 means no coefficient.
    int ba = 0, tutarTipi = 0, katsayiTipi = 0;
};

// The process-wide fallback for typed values, used by dssManuel when the context brings no handler
// of its own. Being a function-local static, it is built on first use, so setting it does not
// depend on the start-up order of other globals.
DsonuManuelHandler &dssManuelHandler()
{
    static DsonuManuelHandler h;
    return h;
}

// Amounts are held to two decimals, and the ratios worked out in this namespace to five. Comparing
// a rounded balance with 0 also keeps floating-point residue from counting as a balance.
double dssR2(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }
double dssR5(double v) { return mdlMainLibrary::gf_dbl_round(v, 5); }

// A label counts only with the backtick in front of it, so the same word in the ordinary text of
// [Değer] does not switch anything on.
bool dssEtiketli(const QString &deger, const QString &etiket) { return deger.contains(u'`' + etiket, Qt::CaseInsensitive); }

void dssMesaj(DsonuSihBaglam &b, const QString &text)
{
    if (b.mesajlar)
        b.mesajlar->append(dsonuSihirbazEtiketi(b.sablonAdi) + text);
}

// Keeps the first failure of the evaluation; `ok` as it came.
bool dssHata(DsonuSihBaglam &b, bool ok, const QString &what)
{
    // Later failures are often consequences of the first, so only an empty b.hata is filled.
    // dssDegerlendir looks at it after each line, which lets the amount functions return a plain
    // number and still stop the template.
    if (!ok && b.hata.isEmpty())
        b.hata = what;
    return ok;
}

// The detail accounts of a group: the code itself or everything below it
// after a ".", so that 120.1 never takes 120.10's accounts.
QStringList dssAltHesaplar(const qx::DbConnectionPtr &cn, const QString &code, DsonuSihBaglam &b)
{
    qx::DbRows r;
    qx::DbStatus st;
    QStringList out;
    if (!dssHata(b,
                 MuhDb::rows(cn,
                             QStringLiteral("SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE ( [Muavin Hesap] = True ) AND ( [Hesap Kodu] "
                                            "LIKE ? ) ORDER BY [Hesap Kodu]"),
                             {code + QStringLiteral(".%")}, &r, &st),
                 QStringLiteral("'%1' hesabının alt hesapları okunamadı: %2").arg(code, st.message)))
        return out;
    for (const auto &row : r.rows)
        out << row.value(0).toString();
    return out;
}

// The account of the template's line labelled Enf_Matrah.
bool dssEnfMatrah(const qx::DbConnectionPtr &year, long rowId, QString *base, QString *error)
{
    // MIN makes the choice definite when several lines carry the label: the lowest code wins.
    // Without a labelled line the base comes out empty.
    QVariant v;
    qx::DbStatus st;
    if (!MuhDb::scalar(year,
                       QStringLiteral("SELECT MIN([Hesap Kodu]) FROM MUH_SihirbazDetay WHERE ( [Değer] LIKE ? ) AND ( SihirbazRowID = ? )"),
                       {QStringLiteral("%`Enf_Matrah%"), qint64(rowId)}, &v, &st))
        return !error || (*error = QStringLiteral("Sihirbazın düzeltme matrahı hesabı okunamadı: ") + st.message, false);
    *base = v.toString().trimmed();
    return true;
}

// The text shown beside an account choice, "[code] - name" of the line's Özel Kod 3, so the user
// sees which counterpart the choice is for. An empty code gives no text.
QString dssAciklama(const qx::DbConnectionPtr &cn, const QString &ok3)
{
    if (ok3.trimmed().isEmpty())
        return QString();
    return QStringLiteral("[") + ok3 + QStringLiteral("] - ") + MUH_HesapADI(ok3, nullptr, ServiceDb::DbRef(cn));
}

// Asks for one detail account of a group. The context's callback goes first, which lets a caller
// answer without the selection window; the window is the fallback.
QString dssSec(const qx::DbConnectionPtr &cn, DsonuSihBaglam &b, const QString &group, const QString &ok3)
{
    const QString desc = dssAciklama(cn, ok3);
    if (b.hesapSec)
        return b.hesapSec(group, desc);
    return MUH_HesapKebirSec(group, ServiceDb::DbRef(cn), QString(), desc, true);
}

// Writes one voucher line into the work database with the side and the special codes of the
// template line. A failure is reported twice, in *error and in b.hata; the second is what ends the
// evaluation, since the callers hand back only an amount.
bool dssYaz(DsonuSihBaglam &b, const QString &code, double amount, const DssSatir &l, QString *error)
{
    QString why;
    const bool ok = DSONU_TmpYDRecord(b.work, code, amount, l.ba, l.ok1, l.ok2, l.ok3, QString(), b.grup, &why);
    if (!ok && error)
        *error = why;
    return dssHata(b, ok, why.isEmpty() ? QStringLiteral("Fiş satırı yazılamadı.") : why);
}

// Evaluates a formula line and posts its value when it is positive. The value is returned whether
// or not it was posted, because it becomes the line's [Sonuç], which later formulas can read from
// the work database.
double dssFormul(const qx::DbConnectionPtr &year, DsonuSihBaglam &b, DssSatir &l, const QDate &D, QString *error)
{
    QX_TRACE("MdlMuhasebe", "DSONU_IslemSIH_Formul");
    const MdlQuxorGenel::FormulSonuc r = puWizardValue_dbl(l.deger, b.work, D, b.liste, b.sablonAdi, long(l.rowId));
    // A formula that cannot be worked out is only a message: the line counts as 0 and the template
    // goes on, unlike an account that cannot be read below.
    if (!r.ok) {
        dssMesaj(b, r.error);
        return 0;
    }
    const double v = r.value;
    if (b.liste && dssEtiketli(l.deger, QStringLiteral("düzeltme farkı")))
        b.liste->puSatirEkle(false, {{QStringLiteral("düzeltme farkı"), v}});
    // Zero and negative values make no voucher line, but they are still handed back as the line's
    // result.
    if (v <= 0)
        return v;
    QString code = l.hKod.trimmed();
    // A formula beginning with =puEnfKatsayi yields a coefficient, not money, so it must not reach
    // the voucher; only its value is returned.
    if (!l.deger.trimmed().startsWith(QLatin1String("=puEnfKatsayi"), Qt::CaseInsensitive)) {
        QString why;
        // The answers used throughout this evaluation: 2 is a detail account that can be posted
        // to, 1 a group with accounts below it, 0 an unknown code, and other values a code that
        // cannot be used, such as a pattern. kHesapOkunamadi means the check itself failed.
        switch (MdlQuxorGenel::MUH_HesapKontrol(code, ServiceDb::DbRef(year), &why)) {
        case MdlQuxorGenel::kHesapOkunamadi:
            b.hata = why;  // stops the template at this line
            return 0;
        case 2:
            break;
        case 1:
            code = dssSec(year, b, code, l.ok3);
            break;
        // An unknown or unusable code is cleared, not skipped: the amount still goes to dssYaz
        // under an empty account. A line that had no code to begin with gets there without a
        // message.
        case 0:
            if (!code.isEmpty())
                dssMesaj(b, QStringLiteral("'%1' hesap kodu bulunamadı!.").arg(code));
            code.clear();
            break;
        default:
            dssMesaj(b, QStringLiteral("'%1' hesap kod(ları) kullanılamaz!.").arg(code));
            code.clear();
            break;
        }
        if (l.kayit && !dssYaz(b, code, v, l, error))
            return v;
    }
    return v;
}

// The amount of a balance or total line. A detail account is read directly; a group is either
// narrowed to one chosen account, handed back in *picked for the following lines, or read account
// by account.
double dssBakiye(const qx::DbConnectionPtr &year, DsonuSihBaglam &b, DssSatir &l, QString *picked, QString *error)
{
    QX_TRACE("MdlMuhasebe", "DSONU_IslemSIH_Bakiye");
    const QString code = l.hKod.trimmed();
    if (code.isEmpty())
        return 0;
    const bool basi = l.deger.contains(QLatin1String("{donemBasi}"), Qt::CaseInsensitive);
    const bool ici = l.deger.contains(QLatin1String("{donemIci}"), Qt::CaseInsensitive);
    // A bit set for prTutarToplam_dbl: 1 opening vouchers only, 2 the other voucher types only, 3
    // both. Having both markers or neither means the same, 3.
    const int set = basi && !ici ? 1 : ici && !basi ? 2 : 3;
    // A next-year template sees the opening voucher of 1 January.
    const QDate date = b.grup <= 240 ? b.E : b.E.addDays(2);
    QStringList accounts;
    QString why;
    switch (MdlQuxorGenel::MUH_HesapKontrol(code, ServiceDb::DbRef(year), &why)) {
    case MdlQuxorGenel::kHesapOkunamadi:
        b.hata = why;  // stops the template at this line
        return 0;
    case 0:
        dssMesaj(b, QStringLiteral("'%1' hesap kodu bulunamadı!.").arg(code));
        return 0;
    case 2:
        accounts << code;
        break;
    case 1:
        // With the label the user picks one account of the group; without it all detail accounts
        // below the group are used. Picking none gives 0 and leaves *picked empty, so the
        // following lines keep the group code.
        if (dssEtiketli(l.deger, QStringLiteral("tek_hesap"))) {
            const QString one = dssSec(year, b, code, l.ok3);
            if (one.isEmpty())
                return 0;
            *picked = one;
            accounts << one;
        } else {
            accounts = dssAltHesaplar(year, code, b);
        }
        break;
    default:
        return 0;
    }
    double sum = 0;
    // Each account with a positive total gets its own voucher line. Other totals write nothing but
    // still enter the sum: totals of 100 and -30 write one line of 100 and return 70.
    for (const QString &a : accounts) {
        double c = 0;
        QString why;
        // The text goes to dssHata by reference, so it holds whatever the call has just put into
        // it.
        if (!dssHata(b, prTutarToplam_dbl(a, date, l.tutarTipi, set, year, &c, &why), why))
            return sum;
        if (c > 0 && b.liste && dssEtiketli(l.deger, QStringLiteral("Enf_Matrah")))
            b.liste->puSatirEkle(true, {{QStringLiteral("kod"), a}, {QStringLiteral("tutar"), c}});
        if (c > 0 && l.kayit && !dssYaz(b, a, c, l, error))
            return sum;
        sum += c;
    }
    return sum;
}

// The amount of a line typed by hand: a single number when the line has no account, otherwise one
// value per account under the line's code, each posted separately and summed.
double dssManuel(const qx::DbConnectionPtr &year, DsonuSihBaglam &b, DssSatir &l, QString *error)
{
    QX_TRACE("MdlMuhasebe", "DSONU_IslemSIH_Manuel");
    QString code = l.hKod.trimmed();
    // Without an account there is nothing to post to, so the number only becomes the line's
    // result. [Değer] is itself the question, and a cancelled or missing dialog counts as 0.
    if (code.isEmpty()) {
        double v = 0;
        return b.sayiSor && b.sayiSor(l.deger, dsonuSihirbazEtiketi(b.sablonAdi).trimmed(), &v) ? v : 0;
    }
    const qx::DbConnectionPtr work = b.work;
    QString why;
    const QString pattern = DSM_HesapDeseni(year, code, &why);
    if (!why.isEmpty()) {
        b.hata = why;  // stops the template at this line
        return 0;
    }
    if (pattern.isEmpty()) {
        dssMesaj(b, QStringLiteral("'%1' hesap kodu bulunamadı!.").arg(code));
        return 0;
    }
    // With dsmSor set, the user is not asked about accounts that have no approved entry up to the
    // period end; the line is then 0.
    if (b.dsmSor) {
        QVariant n;
        qx::DbStatus st;
        if (!dssHata(b,
                     MuhDb::scalar(year,
                                   QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna AS YA INNER JOIN MUH_YevmiyeDetay AS YD ON YA.RowID = "
                                                  "YD.YevmiyeRowID WHERE ( YA.Kontrol = True ) AND ( YA.Tarih <= ? ) AND ( YD.[Hesap Kodu] "
                                                  "LIKE ? )"),
                                   {qx::dayNumber(b.E), pattern}, &n, &st),
                     QStringLiteral("'%1' hesaplarının hareketleri okunamadı: %2").arg(code, st.message)))
            return 0;
        if (n.toLongLong() == 0)
            return 0;
    }
    // The handler of the context wins over the process-wide one, so one run can answer its own
    // questions without changing the shared handler.
    const DsonuManuelHandler ask = b.manuelDegerler ? b.manuelDegerler : dssManuelHandler();
    if (!ask)
        return 0;
    double sum = 0;
    for (const DsonuManuelDeger &d : ask(pattern, b.E, b.dsmSor)) {
        // Zero and negative entries count as not filled in: they are neither summed nor posted.
        if (d.deger <= 0)
            continue;
        sum += d.deger;
        // Leaving the loop is enough here, as dssYaz has already put the reason into b.hata and
        // the evaluation stops on it.
        if (l.kayit && !dssYaz(b, d.kodu, d.deger, l, error))
            break;
    }
    return sum;
}

// The coefficient of the line's kind; a missing index is `eksik`, not a value.
double DSONU_IslemSIH_Enf(const qx::DbConnectionPtr &year, DsonuSihBaglam &b, const QString &base, int kind, QString *eksik)
{
    // The dates of the coefficients run to the period end b.E, not to the voucher date D that the
    // formulas receive.
    const QVariant e(b.E);
    switch (kind) {
    case 100:
        // The manual coefficient is asked for under a caption built from the base, its code, then
        // "|-" and its name in quotes, so the user can tell which account the question is about.
        return puEnfKatsayiManuel_dbl(base + QStringLiteral("|-'") + MUH_HesapADI(base, nullptr, ServiceDb::DbRef(year)) + u'\'', e,
                                      b.liste, eksik);
    case 200:
        return puEnfKatsayiOncekiDonem_dbl(e, b.liste, eksik);
    case 250:
        return puEnfKatsayiSonKayit_dbl(e, year, b.liste, eksik);
    case 300:
        return puEnfKatsayiStokBasitOrtalama_dbl(e, b.liste, false, year, eksik);
    case 350:
        return puEnfKatsayiStokBasitOrtalama_dbl(e, b.liste, true, year, eksik);
    // The only kind here that can fail on a database read. The failure lands in b.hata and the 0
    // returned is not used, since the caller checks b.hata before storing the result.
    case 500: {
        double k = 0;
        QString why;
        return dssHata(b, DSONU_IslemSIH_StokHrkOrt(base, b.E, year, &k, b.liste, eksik, &why), why) ? k : 0;
    }
    default:
        return 0;
    }
}

// Works through the lines in RowID order, carrying `result` and the base account from one line to
// the next. A line may rely on those above it, so reordering the rows of a template changes its
// amounts.
bool dssDegerlendir(const qx::DbConnectionPtr &year, DsonuSihBaglam &b, const QDate &D, QString *error)
{
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(b.work,
                     QStringLiteral("SELECT RowID, [Kayıt], [Hesap Kodu], BA, [Tutar Tipi], fld_00_katsayiTipæ, [Değer], [Özel Kod 1], "
                                    "[Özel Kod 2], [Özel Kod 3] FROM MUH_SihirbazHesap ORDER BY RowID"),
                     {}, &r, &st))
        return !error || (*error = st.message, false);
    // The lines are copied out before any is evaluated, because the loop below updates the same
    // table and also rewrites codes of lines still to come.
    std::vector<DssSatir> lines;
    for (const auto &v : r.rows) {
        DssSatir l;
        l.rowId = v.value(0).toLongLong();
        // Accepts both a real boolean and a number, for instance a True stored as -1.
        l.kayit = v.value(1).toBool() || v.value(1).toInt() != 0;
        l.hKod = v.value(2).toString();
        l.ba = v.value(3).toInt();
        l.tutarTipi = v.value(4).toInt();
        l.katsayiTipi = v.value(5).toInt();
        l.deger = v.value(6).toString();
        l.ok1 = v.value(7).toString();
        l.ok2 = v.value(8).toString();
        l.ok3 = v.value(9).toString();
        lines.push_back(l);
    }
    QString base;
    double result = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        DssSatir &l = lines[i];
        // The base set here serves the coefficient of this line and of those below it until
        // another labelled line replaces it, so the labelled line must not come after a line that
        // needs its account.
        if (dssEtiketli(l.deger, QStringLiteral("Enf_Matrah")))
            base = l.hKod.trimmed();
        QString picked;
        switch (l.tutarTipi) {
        case 1:
            result = dssFormul(year, b, l, D, error);
            break;
        case 2:
        case 3:
        case 4:
        case 5:
            result = dssBakiye(year, b, l, &picked, error);
            break;
        case 6:
            result = dssManuel(year, b, l, error);
            break;
        default:
            break;  // no amount: the result stays the line before's
        }
        // Rounding comes before the coefficient step: amounts get two decimals, while a
        // coefficient such as 1.41667 is stored with its full precision.
        result = dssR2(result);
        // The coefficient replaces the amount as the line's result; the two are not multiplied
        // here. Voucher lines already written for the amount stay as they are.
        if (l.katsayiTipi != 0) {
            QString eksik;
            result = DSONU_IslemSIH_Enf(year, b, base, l.katsayiTipi, &eksik);
            // A read failure is looked at before a missing index, as a coefficient that could not
            // be read says nothing about the index.
            if (!b.hata.isEmpty())
                return !error || (*error = b.hata, false);
            if (!eksik.isEmpty())
                return !error || (*error = eksik + QString::fromUtf8("; enflasyon düzeltmesi yapılmadı."), false);
        }
        // Checked before the update, so the 0 or partial sum of a failed line does not become its
        // [Sonuç].
        if (!b.hata.isEmpty())
            return !error || (*error = b.hata, false);
        if (!MuhDb::exec(b.work, QStringLiteral("UPDATE MUH_SihirbazHesap SET [Sonuç] = ? WHERE RowID = ?"), {result, l.rowId}, &st))
            return !error || (*error = st.message, false);
        // The group picked once stands for the following lines too.
        if (!picked.isEmpty()) {
            // Copied out first because the loop starts at the current line and overwrites the very
            // code it compares with. If 102 was narrowed to 102.01, later lines on 102, or with
            // 102 in Özel Kod 3, now use 102.01 and the group is not asked for again.
            const QString group = l.hKod.trimmed();
            for (size_t j = i; j < lines.size(); ++j) {
                if (lines[j].hKod.trimmed() == group)
                    lines[j].hKod = picked;
                if (lines[j].ok3.trimmed() == group)
                    lines[j].ok3 = picked;
            }
        }
    }
    return true;
}

}  // namespace

// The average restatement coefficient of a stock account. With indexes of 100 for last December,
// 120 for March and 150 for E, an opening of 1000 becomes 1500 and a March debit of 500 becomes
// 625, so the coefficient is 2125 / 1500 = 1.41667.
bool DSONU_IslemSIH_StokHrkOrt(const QString &base, const QDate &E, const qx::DbConnectionPtr &year, double *result,
                               clsEnfProcessList *list, QString *eksik, QString *error)
{
    QX_TRACE("MdlMuhasebe", "DSONU_IslemSIH_StokHrkOrt");
    // The opening at the prices of the year before's end, each month's
    // debits at that month's: their restated sum over the plain one.
    const QDate P(E.year() - 1, 12, 31);
    const double I0 = mdlDemirbas::puUfeEndeksTarih_dbl(P), IE = mdlDemirbas::puUfeEndeksTarih_dbl(E);
    // An index of 0 gives a ratio of 0 instead of a division by zero. Such a result is not usable,
    // which is why the missing index is reported in *eksik further down.
    const auto oran = [IE](double i) { return i != 0 ? dssR5(IE / i) : 0.0; };
    double T0 = 0;
    // Kind 4 with set 1 takes the debit side of the opening vouchers alone; the query below covers
    // the other voucher types, so no debit is counted twice.
    if (!prTutarToplam_dbl(base, E, 4, 1, year, &T0, error))
        return false;
    double adjusted = dssR2(T0 * oran(I0)), plain = T0;
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(year,
                QStringLiteral("SELECT MONTH( YA.Tarih ) AS xxAy, SUM( YD.Tutar ) AS xxTutar1 FROM MUH_YevmiyeAna AS YA INNER JOIN "
                               "MUH_YevmiyeDetay AS YD ON YA.RowID = YD.YevmiyeRowID WHERE ( YA.Tarih <= ? ) AND ( YA.Kontrol = True ) "
                               "AND ( YA.[Fiş Tipi] IN ( 4, 2, 3 ) ) AND ( YD.[Hesap Kodu] = ? ) AND ( YD.BA = 0 ) "
                               "GROUP BY MONTH( YA.Tarih )"),
                {std::floor(qx::dayNumber(E)), base}, &r, &st))
        return !error || (*error = QStringLiteral("'%1' hesabının aylık borç toplamları okunamadı: %2").arg(base, st.message), false);
    // The query groups by month only and returns no year, so the working year supplies it for the
    // index lookups.
    const int yil = mdlQuxorDB::puYil_int();
    // Every month a debit restates from, and both ends, need their index.
    if (eksik && eksik->isEmpty()) {
        // The first missing index is enough to refuse the coefficient, and a text already in
        // *eksik is kept. The function still finishes and returns true, so a caller must look at
        // *eksik before using the result.
        QList<QDate> needed{P, E};
        // The bounds keep the date valid whatever month number the row holds.
        for (const auto &v : r.rows)
            needed << QDate(yil, qBound(1, v.value(0).toInt(), 12), 1);
        for (const QDate &d : needed)
            if (const QString m = mdlDemirbas::puUfeEksik_str(d); !m.isEmpty()) {
                *eksik = m;
                break;
            }
    }
    for (const auto &v : r.rows) {
        const double amount = v.value(1).toDouble();
        adjusted += dssR2(amount * oran(mdlDemirbas::puUfeEndeks_dbl(yil, v.value(0).toInt())));
        plain += amount;
    }
    // Without any debit there is nothing to average, and the coefficient falls back to 1, which
    // leaves an amount unchanged.
    double k = plain != 0 ? dssR5(adjusted / plain) : 0;
    if (k == 0)
        k = 1;
    if (list)
        list->puSatirEkle(false, {{QStringLiteral("tarih1"), P},
                                  {QStringLiteral("oran1"), QStringLiteral("**SHO**")},
                                  {QStringLiteral("tarih2"), E},
                                  {QStringLiteral("oran2"), QStringLiteral("**SHO**")},
                                  {QStringLiteral("katsayı"), k}});
    *result = k;
    return true;
}

// Restates an account movement by movement instead of by its balance. Each movement's positive
// difference is posted on the account itself, and a single line on the counter account closes the
// voucher. The template only supplies the two accounts and the side; its lines are not evaluated.
bool DSONU_IslemSIH_HrktLoop(const qx::DbConnectionPtr &year, long rowId, const QDate &D, DsonuSihBaglam &b, QString *error)
{
    QX_TRACE("MdlMuhasebe", "DSONU_IslemSIH_HrktLoop");
    QString base;
    if (!dssEnfMatrah(year, rowId, &base, error))
        return false;
    QVariant side, counterV;
    qx::DbStatus st;
    if (!MuhDb::scalar(year,
                       QStringLiteral("SELECT BA FROM MUH_SihirbazDetay WHERE ( [Hesap Kodu] = ? ) AND ( [Kayıt] = True ) AND "
                                      "( SihirbazRowID = ? ) ORDER BY RowID"),
                       {base, qint64(rowId)}, &side, &st) ||
        !MuhDb::scalar(year,
                       QStringLiteral("SELECT [Hesap Kodu] FROM MUH_SihirbazDetay WHERE ( [Hesap Kodu] <> ? ) AND ( [Kayıt] = True ) "
                                      "AND ( SihirbazRowID = ? ) ORDER BY RowID"),
                       {base, qint64(rowId)}, &counterV, &st))
        return !error || (*error = QStringLiteral("Sihirbazın satırları okunamadı: ") + st.message, false);
    // S is the side of the first recorded template line on the base account, and K the account of
    // the first recorded line on any other; RowID order decides which is first.
    const int S = side.toInt();
    const QString K = counterV.toString().trimmed();
    QString why;
    switch (MdlQuxorGenel::MUH_HesapKontrol(base, ServiceDb::DbRef(year), &why)) {
    case MdlQuxorGenel::kHesapOkunamadi:
        return !error || (*error = why, false);
    case 2:
        break;
    // An account that does not exist or is not a detail account skips the template with a message
    // and returns true, so it does not count as a failed step.
    case 0:
        dssMesaj(b, QStringLiteral("'%1' hesap kodu bulunamadı!.").arg(base));
        return true;
    case 1:
        dssMesaj(b, QStringLiteral("'%1' hesap kodu 'Muavin' düzeyinde olmalı!.").arg(base));
        return true;
    default:
        dssMesaj(b, QStringLiteral("'%1' hesap kod(ları) kullanılamaz!.").arg(base));
        return true;
    }
    // Whole days only, so the comparison does not depend on a time of day in D.
    const double day = std::floor(qx::dayNumber(D));
    QVariant bal;
    if (!MuhDb::scalar(year,
                       QStringLiteral("SELECT ") + MuhDb::balanceSum(QStringLiteral("YD.BA"), QStringLiteral("YD.Tutar")) +
                           QStringLiteral(" FROM MUH_YevmiyeAna AS YA INNER JOIN MUH_YevmiyeDetay AS YD ON YA.RowID = YD.YevmiyeRowID "
                                          "WHERE ( YA.Kontrol = True ) AND ( YA.Tarih <= ? ) AND ( YD.[Hesap Kodu] = ? )"),
                       {day, base}, &bal, &st))
        return !error || (*error = st.message, false);
    // An account whose balance is zero on that day has nothing left to restate, even if it had
    // movements.
    if (dssR2(bal.toDouble()) == 0)
        return true;
    // The account is a chart code, checked above; a quote in it still stays text.
    QString code = base;
    code.replace(u'\'', QStringLiteral("''"));
    const QString sql = MdlQuxorGenel::APP_query(QStringLiteral("muh_enf_digerHrktLoop"),
                                                 {QStringLiteral("{hKod_str}"), code, QStringLiteral("{tarih_str}"),
                                                  QString::number(qint64(day))});
    if (sql.isEmpty())
        return true;  // the missing stored text has been reported
    qx::DbRows r;
    if (!MuhDb::rows(year, sql, {}, &r, &st))
        return !error || (*error = QStringLiteral("Hareket bazlı düzeltme sorgusu çalışmadı: %1").arg(st.message), false);
    // The query text is stored outside the code, so its columns are looked up by name. The date
    // and the amount are required; the document number may be absent and is then left empty.
    const int cT = r.column(QStringLiteral("xxTarih")), cA = r.column(QStringLiteral("xxTutar")), cE = r.column(QStringLiteral("Evrak No"));
    if (cT < 0 || cA < 0)
        return !error || (*error = QStringLiteral("Hareket bazlı düzeltme sorgusu xxTarih ve xxTutar alanlarını vermiyor."), false);
    // Every movement's month and D need their index: none is adjusted with a
    // coefficient of 0.
    for (const QDate &d : [&] {
             QList<QDate> out{D};
             for (const auto &v : r.rows)
                 out << qx::dateOfDayNumber(v.value(cT).toDouble());
             return out;
         }())
        if (const QString m = mdlDemirbas::puUfeEksik_str(d); !m.isEmpty())
            return !error || (*error = m + QString::fromUtf8("; hareket bazlı düzeltme yapılmadı."), false);
    double sum = 0;
    QString last;
    for (const auto &v : r.rows) {
        const double amount = dssR2(v.value(cA).toDouble());
        const QString evrak = cE >= 0 ? v.value(cE).toString() : QString();
        if (b.liste)
            b.liste->puSatirEkle(true, {{QStringLiteral("kod"), evrak}, {QStringLiteral("tutar"), amount}});
        const double k = puEnfKatsayi_dbl(qx::dateOfDayNumber(v.value(cT).toDouble()), D, b.liste);
        // Only the increase is posted: 1000 with a coefficient of 1.25 gives 250. Both terms are
        // rounded together, so each line has at most two decimals and the counter line can match
        // their sum.
        const double diff = dssR2(amount * k - amount);
        if (b.liste)
            b.liste->puSatirEkle(false, {{QStringLiteral("düzeltme farkı"), diff}});
        // Taken before the skip below, so the counter line carries the document number of the last
        // movement read, even when that movement itself made no line.
        last = evrak;
        if (diff <= 0)
            continue;
        if (!DSONU_TmpYDRecord(b.work, base, diff, S, QString(), kEnfEtiket, K, evrak, b.grup, error))
            return false;
        sum += diff;
    }
    // The counter line takes the opposite side with the sum of the posted differences, which
    // balances the voucher. When no difference was positive, nothing is written at all.
    if (dssR2(sum) > 0 && !DSONU_TmpYDRecord(b.work, K, dssR2(sum), puBaTers_int(S), QString(), kEnfEtiket, base, last, b.grup, error))
        return false;
    return true;
}

// Replaces the shared handler for evaluations whose context has none. Setting an empty one makes
// typed account lines count as 0 again.
void setDsonuManuelHandler(DsonuManuelHandler handler) { dssManuelHandler() = std::move(handler); }

// The label is brought to 70 characters so the texts after it line up in the message list. A name
// of 60 characters makes 73 with the ending and is cut to 67 plus "..."; a shorter one is padded,
// which dssManuel trims off for its dialog title.
QString dsonuSihirbazEtiketi(const QString &name)
{
    const QString t = name + QStringLiteral(" sihirbazında");
    return t.size() > 70 ? t.left(67) + QStringLiteral("...") : t.leftJustified(70);
}

// The total of one account up to and including a date, from approved vouchers. With debits of 500
// and credits of 200, kind 2 gives 300, kind 3 gives -300, kind 4 gives 500 and kind 5 gives 200.
// The code is matched exactly, so a group does not include its detail accounts.
bool prTutarToplam_dbl(const QString &code, const QDate &date, int kind, int set, const qx::DbConnectionPtr &cn, double *total,
                       QString *error)
{
    *total = 0;
    QString types;
    // Each bit of `set` adds its voucher types to the IN list: 3 gives "1, 4, 2, 3". The list is
    // put together from these fixed texts alone, while the code and the date are bound as
    // parameters.
    if (set & 1)
        types = QStringLiteral("1");
    if (set & 2)
        types += QString(types.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("4, 2, 3");
    // No voucher type, or a kind outside 2 to 5, is not an error: the total stays 0. This check is
    // also what lets the last case below stand for kind 5.
    if (types.isEmpty() || kind < 2 || kind > 5)
        return true;
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT ") + MuhDb::sideSum(QStringLiteral("YD.BA"), QStringLiteral("YD.Tutar"), 0) + QStringLiteral(", ") +
                         MuhDb::sideSum(QStringLiteral("YD.BA"), QStringLiteral("YD.Tutar"), 1) +
                         QStringLiteral(" FROM MUH_YevmiyeAna AS YA INNER JOIN MUH_YevmiyeDetay AS YD ON YA.RowID = YD.YevmiyeRowID "
                                        "WHERE ( YA.Kontrol = True ) AND ( YA.Tarih <= ? ) AND ( YA.[Fiş Tipi] IN ( %1 ) ) AND "
                                        "( YD.[Hesap Kodu] = ? )")
                             .arg(types),
                     {std::floor(qx::dayNumber(date)), code}, &r, &st))
        return !error || (*error = QStringLiteral("'%1' hesabının toplamları okunamadı: %2").arg(code, st.message), false);
    if (r.rows.empty())
        return true;
    const double borc = dssR2(r.rows.front().value(0).toDouble()), alacak = dssR2(r.rows.front().value(1).toDouble());
    switch (kind) {
    case 2: *total = dssR2(borc - alacak); break;
    case 3: *total = dssR2(alacak - borc); break;
    case 4: *total = borc; break;
    default: *total = alacak; break;
    }
    return true;
}

// Copies the template's lines from the year file into the work database, replacing those of the
// template or account before. The rows are carried over in memory because the two are separate
// connections.
bool DSONU_SihirbazYukle(const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &work, long rowId, QString *error)
{
    QX_TRACE("MdlMuhasebe", "DSONU_SihirbazYukle");
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(year,
                     QStringLiteral("SELECT RowID, [Hesap Kodu], [Özel Kod 3], SihirbazRowID, [Kayıt], Stok, [Tutar Tipi], "
                                    "fld_00_katsayiTipæ, BA, [Değer], [Özel Kod 1], [Özel Kod 2], fld_00_kaynakæ FROM MUH_SihirbazDetay "
                                    "WHERE ( SihirbazRowID = ? ) ORDER BY RowID"),
                     {qint64(rowId)}, &r, &st))
        return !error || (*error = st.message, false);
    std::vector<QVariantList> rows;
    // Values travel by position, so the SELECT above and the column list of the insert must name
    // the same columns in the same order.
    for (const auto &v : r.rows)
        rows.push_back(QVariantList(v.begin(), v.end()));
    // Deleting and inserting share one transaction, so a failed insert does not leave the table
    // empty or half filled. The chain stops at the first failing step, and `st` then holds that
    // step's message.
    const bool ok = work->begin(&st) && MuhDb::exec(work, QStringLiteral("DELETE FROM MUH_SihirbazHesap"), {}, &st) &&
                    MuhDb::insertRows(work, QStringLiteral("MUH_SihirbazHesap"),
                                      {QStringLiteral("RowID"), QStringLiteral("Hesap Kodu"), QStringLiteral("Özel Kod 3"),
                                       QStringLiteral("SihirbazRowID"), QStringLiteral("Kayıt"), QStringLiteral("Stok"),
                                       QStringLiteral("Tutar Tipi"), QStringLiteral("fld_00_katsayiTipæ"), QStringLiteral("BA"),
                                       QStringLiteral("Değer"), QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"),
                                       QStringLiteral("fld_00_kaynakæ")},
                                      rows, &st) &&
                    work->commit(&st);
    if (!ok) {
        // The chain can also fail in begin itself, and then there is no transaction to roll back.
        if (work->depth() > 0)
            work->rollback();
        return !error || (*error = QStringLiteral("Sihirbaz satırları okunamadı: %1").arg(st.message), false);
    }
    return true;
}

// Runs one template and leaves its voucher lines in the work database's MUH_YevmiyeDetay. That
// table is emptied at the start of each call, so the caller has to take the lines over before
// running the next template; after a failure it may hold lines written before the stop.
bool DSONU_IslemSIH(const qx::DbConnectionPtr &year, long rowId, const QDate &D, DsonuSihBaglam &b, QString *error)
{
    QX_TRACE("MdlMuhasebe", "DSONU_IslemSIH");
    qx::DbStatus st;
    if (!b.work || !MuhDb::exec(b.work, QStringLiteral("DELETE FROM MUH_YevmiyeDetay"), {}, &st))
        return !error || (*error = QStringLiteral("Fiş çalışma veritabanı açık değil."), false);
    // The context is reused from template to template; an old failure left here would stop this
    // one at its first line.
    b.hata.clear();
    QVariant tip;
    if (!MuhDb::scalar(year, QStringLiteral("SELECT fld_00_enflasyonTipæ FROM MUH_SihirbazAna WHERE ( RowID = ? )"), {qint64(rowId)},
                       &tip, &st))
        return !error || (*error = QStringLiteral("Sihirbazın enflasyon tipi okunamadı: ") + st.message, false);
    // The template's inflation type picks the route: 0 evaluates the lines as they stand, 4 goes
    // movement by movement, and other values repeat the template over the detail accounts of its
    // base.
    const int path = tip.toInt();
    if (path == 0)
        return DSONU_SihirbazYukle(year, b.work, rowId, error) && dssDegerlendir(year, b, D, error);
    if (path == 4)
        return DSONU_IslemSIH_HrktLoop(year, rowId, D, b, error);
    QString base;
    if (!dssEnfMatrah(year, rowId, &base, error))
        return false;
    QString why;
    switch (MdlQuxorGenel::MUH_HesapKontrol(base, ServiceDb::DbRef(year), &why)) {
    case MdlQuxorGenel::kHesapOkunamadi:
        return !error || (*error = why, false);
    case 2:
        // The base is already a detail account, so there is nothing to expand and the template
        // runs once.
        return DSONU_SihirbazYukle(year, b.work, rowId, error) && dssDegerlendir(year, b, D, error);
    case 1:
        break;
    default:
        return true;  // a missing base or a pattern: nothing to post
    }
    // Every detail account under the base with a balance on D, in turn; the
    // lines of them all make one voucher.
    qx::DbRows r;
    if (!MuhDb::rows(year,
                     QStringLiteral("SELECT YD.[Hesap Kodu], ") + MuhDb::balanceSum(QStringLiteral("YD.BA"), QStringLiteral("YD.Tutar")) +
                         QStringLiteral(" FROM MUH_YevmiyeAna AS YA INNER JOIN MUH_YevmiyeDetay AS YD ON YA.RowID = YD.YevmiyeRowID "
                                        "INNER JOIN MUH_HesapPlani AS H ON H.[Hesap Kodu] = YD.[Hesap Kodu] WHERE ( YA.Kontrol = True ) "
                                        "AND ( YA.Tarih <= ? ) AND ( H.[Muavin Hesap] = True ) AND ( YD.[Hesap Kodu] LIKE ? ) "
                                        "GROUP BY YD.[Hesap Kodu] ORDER BY YD.[Hesap Kodu]"),
                     {std::floor(qx::dayNumber(D)), base + QStringLiteral(".%")}, &r, &st))
        return !error || (*error = st.message, false);
    for (const auto &v : r.rows) {
        // Accounts whose debits and credits cancel out by D are passed over, so no questions are
        // asked and no lines are made for them.
        if (dssR2(v.value(1).toDouble()) == 0)
            continue;
        const QString a = v.value(0).toString();
        // The template is loaded afresh for each account, because the updates that follow
        // overwrite the base code and would find nothing to replace the second time. Özel Kod 3 is
        // changed too, so counter lines point to the same account, and [Sonuç] is set to 0 before
        // evaluation starts. MUH_YevmiyeDetay is not emptied in between.
        if (!DSONU_SihirbazYukle(year, b.work, rowId, error) ||
            !MuhDb::exec(b.work, QStringLiteral("UPDATE MUH_SihirbazHesap SET [Hesap Kodu] = ? WHERE ( [Hesap Kodu] = ? )"), {a, base}, &st) ||
            !MuhDb::exec(b.work, QStringLiteral("UPDATE MUH_SihirbazHesap SET [Özel Kod 3] = ? WHERE ( [Özel Kod 3] = ? )"), {a, base}, &st) ||
            !MuhDb::exec(b.work, QStringLiteral("UPDATE MUH_SihirbazHesap SET [Sonuç] = 0"), {}, &st) ||
            !dssDegerlendir(year, b, D, error))
            return !error || (error->isEmpty() ? (*error = st.message, false) : false);
    }
    return true;
}

}  // namespace MdlMuhasebe
