/*
 * Posts the active payroll month into the books of the employer's linked company, then fills that
 * company's withholding lists. puEntIslem_bln drives the run: it settles connection, employer,
 * month and parameter row, has the linked file checked and repaired, and picks the posting by
 * integration kind. Accounting gets one balanced voucher; the business ledger gets expense and
 * income records. Identifiers of written records are kept in the payroll year file under keys of
 * month and company, and a later run hands them back to the writers. The lists come last; a
 * failing step stops those after it.
 */
#include "prs/core/MdlPersonel_Entegrasyon.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/PathNames.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/ClsVals.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTool.h"
#include "common/formats/CsvTable.h"
#include "common/data/DbUnitOfWork.h"
#include "common/services/MdlQuxorGenel_Formatters.h"
#include "prs/core/MdlPersonel_Tesvik.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Lookups.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "isl/core/ClsISL.h"
#include "muh/core/ClsMUH.h"
#include "prs/core/MdlPersonel_Hizmet.h"
#include "prs/core/MdlPersonel_Puantaj.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace MdlPersonel {

namespace {

// Section of the payroll year file's parameters that holds the posting identifiers. Reads, writes
// and deletes must use the same section: with another one, an already posted month would look as
// if it had never been posted.
const QString kEntSection = QStringLiteral("ENTEGRASYON");

// Text of a field, with a missing field and a null both giving an empty string, so callers can
// test isEmpty() alone. Nothing is trimmed here; callers that compare or look up a code trim it
// themselves.
QString entText(const ClsVals &v, const QString &key)
{
    const QVariant x = v.value(key);
    return x.isValid() && !x.isNull() ? x.toString() : QString();
}

QString entEmployerName(const ClsVals &employer)
{
    return entText(employer, QStringLiteral("Adı")) + u' ' + entText(employer, QStringLiteral("Soyadı"));
}

// The employer line that heads a posting's messages.
QString entEmployerLine(const ClsVals &employer)
{
    return mdlTool::TxtSpecialFormat(entEmployerName(employer), 25, 0, QStringLiteral("...")) + u' ' + QString(25, u' ');
}

// Amount for messages in Turkish notation with two decimals: 1234.5 becomes "1.234,50".
QString entMoney(double v) { return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v, 'f', 2); }

// Rounds to whole cents, halves away from zero (10.126 gives 10.13). Used after adding or
// multiplying doubles, so that the leftovers of binary fractions do not reach stored amounts or
// comparisons.
double entCents(double v) { return std::round(v * 100.0) / 100.0; }

// One line of the payroll plan: side, the employee's account field and the
// timesheet fields added up (each rounded), or a special amount.
enum class EntAmount { Fields, Gross, IncomeTax };
// `account` is the name of a column of PRS_Isci04, not an account code: prEntMuhasebe_bln puts it
// into its SELECT and reads the employee's own code from it. `fields` are timesheet columns and
// are ignored for the Gross and IncomeTax amounts.
struct EntPlanLine {
    int side;  // 0 debit, 1 credit
    QString account;
    QStringList fields;
    EntAmount amount = EntAmount::Fields;
    bool incentive = false;  // lines 27-28: only for law 2828/7316 or an account set
};

// The lines must balance for each employee, so a change on one side needs its counterpart on the
// other. Employer shares are debited on their own lines and credited together with the employee's
// share: with 140 from the employee and 205 from the employer, 205 is debited and 345 credited,
// the 140 being already part of the gross wage.
const QList<EntPlanLine> &entLinePlan()
{
    // Built once, on the first call, and shared afterwards; the returned reference stays valid for
    // the rest of the program.
    static const QList<EntPlanLine> plan = [] {
        QList<EntPlanLine> p;
        // `b` appends a debit line and `a` a credit line. They also add the "HKod ... (B)" or
        // "HKod ... (A)" wrapping, so the short name passed in must match the column name exactly,
        // Turkish letters included.
        const auto b = [&](const char *acc, QStringList f, EntAmount a = EntAmount::Fields, bool inc = false) {
            p.append({0, QStringLiteral("HKod %1 (B)").arg(QString::fromUtf8(acc)), f, a, inc});
        };
        const auto a = [&](const char *acc, QStringList f, EntAmount am = EntAmount::Fields, bool inc = false) {
            p.append({1, QStringLiteral("HKod %1 (A)").arg(QString::fromUtf8(acc)), f, am, inc});
        };
        b("Brüt Ücret", {}, EntAmount::Gross);
        b("SSK İşv Payı", {QStringLiteral("SSK İşveren Payı")});
        b("İşsz İşv Payı", {QStringLiteral("İşsizlik İşveren Payı")});
        b("Yemek Bedeli", {QStringLiteral("Aylık Yemek Bedeli")});
        b("Kasa Tazminatı", {QStringLiteral("Kasa Tazminatı")});
        b("Eğitim Öğretim Tazminatı", {QStringLiteral("Eğitim Öğretim Tazminatı")});
        b("Kıdem Tazminatı", {QStringLiteral("Kıdem Tazminatı")});
        b("İhbar Tazminatı", {QStringLiteral("İhbar Tazminatı")});
        b("Aile (Eş) Yardımı", {QStringLiteral("Aile (Eş) Yardımı")});
        b("Çocuk Yardımı", {QStringLiteral("Çocuk Yardımı")});
        b("AGİ", {QStringLiteral("Asgari Geçim İndirimi")});
        // The number is padded to two digits because the columns are named that way: i = 3 gives
        // the account field "HKod EkOdeme_03 (B)" and the amount field "EkOdeme_03".
        for (int i = 1; i <= 15; ++i)
            p.append({0, QStringLiteral("HKod EkOdeme_%1 (B)").arg(i, 2, 10, QLatin1Char('0')),
                      {QStringLiteral("EkOdeme_%1").arg(i, 2, 10, QLatin1Char('0'))}});
        // This line and the next take the same field on opposite sides, as do the GV pair below
        // and the two AGİ lines. Such a pair moves an amount between accounts without touching the
        // balance, so neither half can be dropped alone.
        b("Terkin Edilecek SSK", {QStringLiteral("SSK Terkin Tutar")}, EntAmount::Fields, true);
        a("Teşvik Geliri SSK", {QStringLiteral("SSK Terkin Tutar")}, EntAmount::Fields, true);
        b("Terkin Edilecek GV", {QStringLiteral("GV Terkin Tutar")});
        a("Teşvik Geliri GV", {QStringLiteral("GV Terkin Tutar")});
        a("AGİ", {QStringLiteral("Asgari Geçim İndirimi")});
        a("Öd SSK Primi", {QStringLiteral("SSK İşçi Payı"), QStringLiteral("SSK İşveren Payı")});
        a("Öd İşsz Primi", {QStringLiteral("İşsizlik İşçi Payı"), QStringLiteral("İşsizlik İşveren Payı")});
        a("BES", {QStringLiteral("BES Tutar")});
        a("Öd Glr Vergisi", {}, EntAmount::IncomeTax);
        // The tax on notice pay has its own credit line; the IncomeTax amount above leaves it out,
        // so the two together make up the full "Gelir Vergisi".
        a("İhbar Tazminatı GV", {QStringLiteral("İhbar Tazminatı GV")});
        a("Öd Damga Vergisi", {QStringLiteral("Damga Vergisi")});
        for (int i = 1; i <= 15; ++i)
            p.append({1, QStringLiteral("HKod EkKesinti_%1 (A)").arg(i, 2, 10, QLatin1Char('0')),
                      {QStringLiteral("EkKesinti_%1").arg(i, 2, 10, QLatin1Char('0'))}});
        a("Net Ücret", {QStringLiteral("Net Ücret")});
        return p;
    }();
    return plan;
}

// A voucher line before it is written: `account` is already a checked detail account code, `side`
// is 0 for debit and 1 for credit, and `amount` is positive whichever side it stands on.
struct EntVoucherLine {
    QString description, account;
    int side = 0;
    double amount = 0;
    QString code1, code2, code3;
};

// The work lines summarised by the integration type (1 each line, 2 per
// description, account, side and codes, 3 per account, side and code 3).
bool entSummarise(int type, const QList<EntVoucherLine> &lines, const QString &description, QList<EntVoucherLine> *out)
{
    // Cleared before the type is looked at, so an unknown type returns false with an empty list
    // and not with lines of an earlier call.
    out->clear();
    if (type == 1) {
        *out = lines;
        // A stable sort keeps lines that agree in description, account and side in the order they
        // were worked out, so the same data gives the same voucher on each run.
        std::stable_sort(out->begin(), out->end(), [](const EntVoucherLine &x, const EntVoucherLine &y) {
            return std::tie(x.description, x.account, x.side) < std::tie(y.description, y.account, y.side);
        });
        return true;
    }
    if (type != 2 && type != 3)
        return false;
    // The map merges lines with equal keys and also fixes the output order, by description first
    // for type 2 and by account first for type 3, where the description in the key is empty.
    std::map<std::tuple<QString, QString, int, QString, QString, QString>, double> sums;
    for (const EntVoucherLine &l : lines) {
        // Type 3 blanks the parts that must not keep lines apart. Two employees with net pay
        // 100.10 and 200.20 on one account, with the same side and code 3, give one line of
        // 300.30; under type 2 their names keep them as two lines.
        const auto key = type == 2 ? std::make_tuple(l.description, l.account, l.side, l.code1, l.code2, l.code3)
                                   : std::make_tuple(QString(), l.account, l.side, QString(), QString(), l.code3);
        sums[key] += l.amount;
    }
    for (const auto &[k, sum] : sums) {
        EntVoucherLine l;
        // Type 3 has no single employee to name, so the line takes the text passed in, which the
        // caller fills from the employer's first description.
        l.description = type == 2 ? std::get<0>(k) : description;
        l.account = std::get<1>(k);
        l.side = std::get<2>(k);
        l.code1 = std::get<3>(k);
        l.code2 = std::get<4>(k);
        l.code3 = std::get<5>(k);
        l.amount = entCents(sum);
        out->append(l);
    }
    return true;
}

// The linked company's firm row as a value reader.
std::function<QVariant(const QString &)> entFirmReader(const ServiceDb::Rows &r)
{
    // The rows are captured by value, so the reader may outlive the caller's result. Column names
    // match without regard to case, the first row is the one used, and an unknown name or an empty
    // result gives an invalid QVariant.
    return [r](const QString &name) -> QVariant {
        if (r.rows.isEmpty())
            return QVariant();
        for (int i = 0; i < r.columns.size(); ++i)
            if (r.columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return r.rows.front().value(i);
        return QVariant();
    };
}

// A connection this file opened is closed when the posting step ends.
struct EntCloseOpened {
    // `opened` is the flag ServiceDb::resolve sets. A connection that was already open belongs to
    // someone else and is left alone. Do not copy this object: each copy's destructor would close
    // the connection. Declare it before the objects that use the connection, so that they are
    // destroyed first.
    ServiceDb::Connection cn;
    bool opened;
    ~EntCloseOpened()
    {
        if (opened && cn)
            cn->close();
    }
};

// Calls the progress display's finish on every way out of a posting, early returns included, so
// finish may arrive without a start before it. Both a null progress and an unset callback are
// accepted.
struct EntProgressEnd {
    EntProgress *p;
    ~EntProgressEnd()
    {
        if (p && p->finish)
            p->finish();
    }
};

}  // namespace

// Builds the name under which a posted record's identifier is stored. For month 3, prefix "GD",
// number 2 and company "Abc Ltd" it gives "AY{03}_GD2{ABCLTD}"; with no prefix and number 0 it
// gives "AY{03}{ABCLTD}". Changing this format or the dropped characters cuts existing postings
// off from their stored identifiers.
QString prEntDftbynRowKey_str(int month, const ClsVals &employer, const QString &prefix, int number)
{
    QString company = entText(employer, QStringLiteral("Bağlantılı Firma"));
    // Besides path and quoting characters this drops spaces and braces, since braces delimit the
    // parts of the key. Names that differ in these characters or in letter case alone share one
    // key.
    static const QString drop = QStringLiteral("\\/ %*?'${}");
    company.removeIf([](QChar c) { return drop.contains(c); });
    QString key = QStringLiteral("AY{%1}").arg(month, 2, 10, QLatin1Char('0'));
    if (!prefix.isEmpty())
        key += u'_' + prefix;
    if (number > 0)
        key += QString::number(number);
    return key + u'{' + company.toUpper() + u'}';
}

// Lays a message out in fixed columns: a 20-wide heading, the employer's name cut or padded to 25,
// a 25-wide blank column, then the text. entEmployerLine uses the same widths for the last two, so
// keep them in step.
QString prEntMesaj_str(const ClsVals &employer, const QString &message)
{
    return mdlTool::TxtSpecialFormat(QStringLiteral("Entegrasyon"), 20, 0, QStringLiteral("...")) + u' ' +
           mdlTool::TxtSpecialFormat(entEmployerName(employer), 25, 0, QStringLiteral("...")) + u' ' + QString(25, u' ') +
           u' ' + message;
}

// Finds the linked company's year file and makes it ready for posting, from the cheapest check to
// the repair. The output strings are filled as soon as they are known, so they may hold values
// after a false return; use them only when the result is true.
bool prEntChecked_bln(int kind, const ClsVals &employer, quxor::MessageHistory &history, QString &folder,
                      QString &file, QString &moduleDir, QString &suffix)
{
    QX_TRACE("MdlPersonel", "prEntChecked_bln");
    moduleDir = mdlQuxorDB::puModulDir_str(kind);
    suffix = mdlQuxorDB::puModulDbFile_str(kind);
    // Returns false so that a check can report and leave in one statement.
    const auto say = [&](const QString &m) {
        history.add(prEntMesaj_str(employer, m));
        return false;
    };
    const QString company = entText(employer, QStringLiteral("Bağlantılı Firma")).trimmed();
    if (company.isEmpty())
        return say(QStringLiteral("Bağlantılı firma atanmamış!.."));
    // A linked name that is no plain folder name reaches no folder.
    folder = moduleDir + company + u'/';
    // The file is named after the working year, for example "2018" followed by the module's
    // suffix, so the company must already have a file for that same year.
    file = QString::number(mdlQuxorDB::puYil_int()) + suffix;
    // The name test stands first: with a name that is not plain, the short circuit keeps
    // folderExists from being asked about a path built from it.
    if (!PathNames::isSafeName(company) || !DbFiles::folderExists(folder))
        return say(QStringLiteral("Bağlantılı firma bulunamıyor!.."));
    if (!DbFiles::exists(folder + file))
        return say(QStringLiteral("Bağlantılı firmanın '%1' yılı bulunamıyor!..").arg(mdlQuxorDB::puYil_int()));
    if (MdlQuxorGenel::gf_str_naceKodlari(kind, ServiceDb::DbRef(folder + file)).isEmpty())
        return say(QStringLiteral("Bağlantılı firmanın 'Faaliyet Kodu' kontrol edilmeli!"));
    // Connections on the company's file are closed before the repair starts, as the repair is
    // given the file by its path. A result of 0 means success; anything else stops the run before
    // a posting touches the file.
    mdlQuxorDB::closeConnectionsUnder(folder + file);
    const int repaired = mdlQuxorDB::puDbRepair_lng(kind, 2, folder + file, mdlQuxorDB::puCn_ado(2), QStringLiteral("Repair"));
    if (repaired != 0)
        return say(QStringLiteral("Bağlantılı firmanın '%1' yılı onarılamadı (hata %2).").arg(file).arg(repaired));
    return true;
}

// Works in three stages: collect and check lines from the timesheet, summarise and balance them,
// then write the voucher. Nothing is written to the company before all accounts are accepted and
// the totals agree, so a refusal in the first two stages leaves its books as they were.
bool prEntMuhasebe_bln(const ServiceDb::DbRef &payroll, const ClsVals &employer, const ParamRow &param,
                       const QString &folder, const QString &file, quxor::MessageHistory &history, EntProgress *progress)
{
    QX_TRACE("MdlPersonel", "prEntMuhasebe_bln");
    EntProgressEnd progressEnd{progress};
    const auto &period = MdlQuxorGenel::MinMaxDate();
    const int month = period.month;
    const double lastDay = period.maxDate;
    bool headed = false;
    // The employer's heading goes into the history once, before the first message, so a run
    // without messages adds no heading. Line breaks become spaces to keep each message on one
    // history row.
    const auto say = [&](const QString &m) {
        if (!headed)
            history.add(entEmployerLine(employer));
        headed = true;
        history.add(QString(m).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        return false;
    };
    QString why;
    const ServiceDb::Connection cn = ServiceDb::resolve(payroll, nullptr, &why);
    if (!cn)
        return say(QStringLiteral("Personel yıl dosyası açılamadı: ") + why);
    bool companyOpened = false;
    const ServiceDb::Connection company = ServiceDb::resolve(ServiceDb::DbRef(folder + file), &companyOpened, &why);
    if (!company)
        return say(QStringLiteral("Bağlantılı firmanın yıl dosyası açılamadı: ") + why);
    // Declared ahead of `checker` and `voucher`, which use the connection, so it is destroyed
    // after them and closes the file last.
    EntCloseOpened closeCompany{company, companyOpened};

    const ServiceDb::Rows firm = ServiceDb::query(company, QStringLiteral("SELECT * FROM Muh_Firma"));
    if (!firm.ok)
        return say(QStringLiteral("Bağlantılı firmanın firma bilgileri okunamadı: ") + firm.error);
    // The voucher is dated the last day of the month, so it is that day which must lie within the
    // linked company's own period. A company file without a firm row is refused the same way.
    if (firm.rows.isEmpty() || !MdlQuxorGenel::gf_bln_DateInFirmPeriod(lastDay, entFirmReader(firm)))
        return say(QStringLiteral("Entegrasyon firma tarih aralıkları uygun değil!.."));

    QStringList accounts;
    // The employee's account columns are selected under their own names, which lets the loop below
    // read them by `l.account`. A plan entry that names no column of PRS_Isci04 makes the whole
    // query fail.
    for (const EntPlanLine &l : entLinePlan())
        accounts << QStringLiteral("PERS.[%1]").arg(l.account);
    // An employee can have several rows in one month, hence RowID as the second sort key. The
    // inner joins leave out timesheet rows without a matching record in PRS_Isci01 or PRS_Isci04.
    const ServiceDb::Rows rows = ServiceDb::query(
        cn, QStringLiteral("SELECT PUAN.*, NAMES.[Adı] AS prsAdi, NAMES.[Soyadı] AS prsSoyadi, %1, PERS.[Özel Kod 1] AS prsOkod1, "
                           "PERS.[Özel Kod 2] AS prsOkod2 FROM ( PRS_Puantaj PUAN INNER JOIN PRS_Isci01 NAMES ON PUAN.[Personel Kodu] = NAMES.Kodu ) "
                           "INNER JOIN PRS_Isci04 PERS ON PUAN.[Personel Kodu] = PERS.Kodu "
                           "WHERE ( PUAN.[Ait Olduğu Ay] = ? ) ORDER BY PUAN.[Personel Kodu], PUAN.RowID")
                .arg(accounts.join(QStringLiteral(", "))),
        {month});
    if (!rows.ok)
        return say(QStringLiteral("Puantaj kayıtları okunamadı: ") + rows.error);
    if (rows.rows.isEmpty())
        return say(QStringLiteral("Puantajlı personel bulunamadı!.."));

    // Each account is checked as the voucher writer checks it: a detail
    // account of the linked chart.
    ClsMUH checker(ClsMUH::Build::Payroll);
    checker.setCN(company);
    checker.setCNHsp(company);
    // Sets the code and reads it back: the getter's answer, not the typed text, is what goes on
    // the line, and an empty answer is treated as a refused account.
    const auto detailAccount = [&](const QString &code) {
        checker.setYD_hKod(code);
        return checker.YD_hKod();
    };

    if (progress && progress->start)
        progress->start(int(rows.rows.size()));
    QList<EntVoucherLine> work;
    bool refused = false;
    const int allKinds = EkSsk | EkGv | EkDv | EkHicbiri;
    for (const QVariantList &values : rows.rows) {
        Record row;
        for (int i = 0; i < rows.columns.size(); ++i)
            row.insert(rows.columns.at(i), values.value(i));
        const auto text = [&](const QString &f) {
            const QVariant v = row.value(f);
            return v.isNull() ? QString() : v.toString().trimmed();
        };
        const QString description = text(QStringLiteral("prsAdi")) + u' ' + text(QStringLiteral("prsSoyadi"));
        const QString wageKind = text(QStringLiteral("fld_str_turKodæ"));
        // Two wage kinds get a label in code 3 and the rest stay empty. As code 3 is part of the
        // key even for type 3, the summary keeps wages of the two kinds on separate lines.
        const QString code3 = wageKind == QLatin1String("011")   ? QStringLiteral("A.Ücret")
                              : wageKind == QLatin1String("012") ? QStringLiteral("D.Ücret")
                                                                 : QString();
        const qint64 law = num(row, QStringLiteral("İndirim Kanunu"));
        const auto r2 = [&](const QString &f) { return ClsMUH::Round(row.value(f)); };
        // For other laws the incentive pair appears when either of its two accounts is filled in.
        // Once one is set both lines are in play, so a positive amount with the other account
        // empty is reported as missing.
        const bool incentiveLines = law == 2828 || law == 7316 || !text(QStringLiteral("HKod Terkin Edilecek SSK (B)")).isEmpty()
                                    || !text(QStringLiteral("HKod Teşvik Geliri SSK (A)")).isEmpty();
        for (const EntPlanLine &l : entLinePlan()) {
            if (l.incentive && !incentiveLines)
                continue;
            double amount = 0;
            if (l.amount == EntAmount::Gross) {
                // The gross earnings contain payments that have debit lines of their own, so these
                // are taken out first or they would be debited twice. With earnings of 12000, meal
                // 500, severance 1000 and extra payments 700, the wage line gets 9800.
                amount = r2(QStringLiteral("Brüt Kazanç"));
                for (const char *f : {"Aylık Yemek Bedeli", "Kıdem Tazminatı", "İhbar Tazminatı", "Kasa Tazminatı",
                                      "Eğitim Öğretim Tazminatı", "Aile (Eş) Yardımı", "Çocuk Yardımı"})
                    amount -= r2(QString::fromUtf8(f));
                // All kinds of extra payment are subtracted, whatever deductions they are subject
                // to, because the EkOdeme_01 to EkOdeme_15 lines post them separately.
                amount = entCents(amount - puEkOdemeTplm_dbl(allKinds, text(QStringLiteral("grd_EkodeListe")), row));
            } else if (l.amount == EntAmount::IncomeTax) {
                // Income tax of 900 with 150 of it on notice pay gives 750 here; the other 150
                // goes to the "İhbar Tazminatı GV" line.
                amount = dbl(row, QStringLiteral("Gelir Vergisi")) - dbl(row, QStringLiteral("İhbar Tazminatı GV"));
            } else {
                for (const QString &f : l.fields)
                    amount += r2(f);
            }
            // Zero and negative amounts give no line, and the account is not looked at either: an
            // employee without a pension deduction needs no account for it. Written as a negated
            // test so that a not-a-number amount is skipped as well.
            if (!(amount > 0))
                continue;
            const QString asked = text(l.account);
            const QString code = detailAccount(asked);
            // The loop goes on after a bad account, so that all of this employee's faulty accounts
            // are reported together.
            if (code.isEmpty()) {
                refused = true;
                say(asked.isEmpty() ? QStringLiteral("%1 '%2' Hesap Kodu tanımlanmamış.").arg(description, l.account)
                                    : QStringLiteral("%1 '%2' tanımlı Hesap Kodu '%3' kontrol edin.").arg(description, l.account, asked));
                continue;
            }
            work.append({description, code, l.side, amount, text(QStringLiteral("prsOkod1")), text(QStringLiteral("prsOkod2")), code3});
        }
        if (progress && progress->step)
            progress->step(description);
        // Stops after the first employee with a refused account, before the summary and the
        // voucher.
        if (refused)
            break;
    }
    if (refused)
        return say(QStringLiteral("Entegrasyon işlemi yapılamıyor! \r\nLütfen hesap kodlarını kontrol ediniz..."));

    // The declaration stamp duty: the parameter times the month's distinct
    // (law, branch) pairs, on the employer's two accounts.
    const double multiplier = prDvCarpan_dbl(ServiceDb::DbRef(cn));
    // A negative multiplier is how the count reports that it could not be read; zero is a valid
    // answer and leads to no duty lines.
    if (multiplier < 0)
        return say(QStringLiteral("Damga vergisi çarpanı okunamadı."));
    const QVariant stampParam = param.value(QStringLiteral("Beyanname Damga Vergisi Tutarı"));
    // A missing parameter column stops the posting, whereas an amount that comes to zero simply
    // adds no lines.
    if (!stampParam.isValid())
        return say(QStringLiteral("Parametre 'Beyanname Damga Vergisi Tutarı' bulunamadı."));
    const double stamp = entCents(ClsMUH::Round(stampParam) * multiplier);
    if (stamp > 0) {
        const QString desc = QStringLiteral("Beyanname Damga Vergisi");
        // The same amount goes once to each side, so the duty never disturbs the balance. A duty
        // of 40.50 with multiplier 3 gives 121.50 debit and 121.50 credit, carrying the employer's
        // special codes and not an employee's.
        for (int side : {0, 1}) {
            const QString asked =
                entText(employer, side == 0 ? QStringLiteral("Bağlantılı Firma Beyan DV (B)") : QStringLiteral("Bağlantılı Firma Beyan DV (A)")).trimmed();
            const QString code = detailAccount(asked);
            if (code.isEmpty()) {
                say(asked.isEmpty() ? QStringLiteral("%1 '' Hesap Kodu tanımlanmamış.").arg(desc)
                                    : QStringLiteral("%1 '' tanımlı Hesap Kodu '%2' kontrol edin.").arg(desc, asked));
                return say(QStringLiteral("Entegrasyon işlemi yapılamıyor!\r\n'Beyanname D.V.(%1)' hesap kodunu kontrol ediniz...")
                               .arg(side == 0 ? QStringLiteral("B") : QStringLiteral("A")));
            }
            work.append({desc, code, side, stamp, entText(employer, QStringLiteral("Bağlantılı Firma Özel Kod 1")),
                         entText(employer, QStringLiteral("Bağlantılı Firma Özel Kod 2")), QString()});
        }
    }

    QList<EntVoucherLine> summary;
    // An empty or non-numeric setting becomes 0, which entSummarise refuses, so an unset
    // integration type ends in a message and not in a voucher.
    const int type = employer.value(QStringLiteral("Entegrasyon Tipi")).toInt();
    const QString ack1 = entText(employer, QStringLiteral("Bağlantılı Firma Açıklama 1"));
    if (!entSummarise(type, work, ack1, &summary))
        return say(QStringLiteral("Entegrasyon tipi '%1' tanımlı değil!..").arg(type));
    // A month with nothing to post counts as success. The stored identifier is neither read nor
    // changed, and the caller carries on with the withholding lists.
    if (summary.isEmpty())
        return true;
    double debit = 0, credit = 0;
    for (const EntVoucherLine &l : summary)
        (l.side == 0 ? debit : credit) += l.amount;
    // Compared in whole cents, because sums of doubles that should be equal can differ in their
    // last bits: 0.1 + 0.2 is not exactly 0.3, but both give 30 here.
    if (std::llround(debit * 100) != std::llround(credit * 100))
        return say(QStringLiteral("Entegrasyon işlemi yapılamıyor! Borç ve alacak toplamları eşit değil (%1 / %2).")
                       .arg(entMoney(debit), entMoney(credit)));

    const QString key = prEntDftbynRowKey_str(month, employer, QString(), 0);
    bool ok = false;
    // Identifier of the voucher written for this month and company before, or 0 when there is
    // none. Whether the read worked is told by `ok` alone; taking a failed read for 0 would post
    // the month as if for the first time.
    const qint32 stored = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, kEntSection, key, MdlQuxorGenel::PrmGivenDatabase, 0,
                                                  ServiceDb::DbRef(cn), &ok)
                              .toInt();
    if (!ok)
        return say(QStringLiteral("Entegrasyon anahtarı okunamadı: ") + key);
    // The display is started a second time, now counting voucher lines where it counted timesheet
    // rows before.
    if (progress && progress->start)
        progress->start(int(summary.size()));
    ClsMUH voucher(ClsMUH::Build::Payroll);
    voucher.setCN(company);
    voucher.setCNHsp(company);
    const QDate lastDate = qx::dateOfDayNumber(lastDay);
    voucher.setYA_tarih(lastDate);
    voucher.setYA_ack(ack1);
    voucher.setYA_oKod1(entText(employer, QStringLiteral("Bağlantılı Firma Özel Kod 1")));
    voucher.setYA_oKod2(entText(employer, QStringLiteral("Bağlantılı Firma Özel Kod 2")));
    voucher.setYA_oKod3(entText(employer, QStringLiteral("Bağlantılı Firma Özel Kod 3")));
    // The header values must be set before this call, which receives the earlier voucher's
    // identifier. A return of 0 means the voucher was not started, and no line may be saved after
    // that.
    if (voucher.YA_saveStart(stored, true, true) == 0)
        return say(QStringLiteral("Fiş kaydı başlatılamadı: ") + voucher.lastStatus().message);
    const QString lineNo = QString::number(month) + QStringLiteral(".Ay");
    for (const EntVoucherLine &l : summary) {
        voucher.setYD_tarih(lastDate);
        voucher.setYD_hKod(l.account);
        voucher.setYD_ba(l.side);
        voucher.setYD_tutar(l.amount);
        voucher.setYD_no(lineNo);
        voucher.setYD_ack(l.description);
        voucher.setYD_oKod1(l.code1);
        voucher.setYD_oKod2(l.code2);
        voucher.setYD_oKod3(l.code3);
        // The error text is fetched before the cancel, which could replace the writer's last
        // status. Cancelling abandons the started voucher; if the writer gave no text, the account
        // is named instead.
        if (voucher.YD_save(0) <= 0) {
            const QString m = voucher.lastStatus().message;
            voucher.YA_saveCancel();
            return say(QStringLiteral("Fiş satırı yazılamadı: ") + (m.isEmpty() ? l.account : m));
        }
        if (progress && progress->step)
            progress->step(l.description);
    }
    // The key is stored after the voucher is complete, as its identifier is known only then. If
    // storing fails the voucher exists already, which is why that message differs from the ones
    // above.
    const qint32 id = voucher.YA_saveEnd();
    if (id == 0)
        return say(QStringLiteral("Fiş kaydedilemedi: ") + voucher.lastStatus().message);
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, kEntSection, key, MdlQuxorGenel::PrmGivenDatabase, id,
                                  ServiceDb::DbRef(cn), &ok);
    if (!ok)
        return say(QStringLiteral("Fiş yazıldı, ancak entegrasyon anahtarı kaydedilemedi: ") + key);
    return true;
}

namespace {

// The posting key's stored identifier in the payroll year file (0 when none).
bool entKeyRead(const ServiceDb::Connection &cn, const QString &key, qint32 *id)
{
    // The value and the success of the read are reported apart: true with 0 means no record was
    // posted yet, false means that is not known and the caller must stop.
    bool ok = false;
    *id = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, kEntSection, key, MdlQuxorGenel::PrmGivenDatabase, 0, ServiceDb::DbRef(cn), &ok)
              .toInt();
    return ok;
}

// A positive identifier is stored; 0 or less removes the key, which is how callers mark that the
// record has been deleted.
bool entKeyWrite(const ServiceDb::Connection &cn, const QString &key, qint32 id)
{
    bool ok = false;
    (void)MdlQuxorGenel::PRMValue(id > 0 ? MdlQuxorGenel::PrmWrite : MdlQuxorGenel::PrmDelete, kEntSection, key,
                                  MdlQuxorGenel::PrmGivenDatabase, id, ServiceDb::DbRef(cn), &ok);
    return ok;
}

}  // namespace

// Adds the month's timesheet up into six expense slots and two incentive incomes, and keeps one
// ledger record for each that has an amount. Every record has its own key, so a later run can
// update it, or delete it when its amount has fallen to zero.
bool prEntIsletme_bln(const ServiceDb::DbRef &payroll, const ClsVals &employer, const ParamRow &param, int kind,
                      const QString &folder, const QString &file, quxor::MessageHistory &history, EntProgress *progress)
{
    QX_TRACE("MdlPersonel", "prEntIsletme_bln");
    EntProgressEnd progressEnd{progress};
    // Other kinds are turned away without a message; puEntIslem_bln sends no other kind here.
    if (kind != 2)
        return false;
    const auto say = [&](const QString &m) {
        history.add(m);
        return false;
    };
    const auto &period = MdlQuxorGenel::MinMaxDate();
    const int month = period.month;
    const QDate lastDate = qx::dateOfDayNumber(period.maxDate);
    QString why;
    const ServiceDb::Connection cn = ServiceDb::resolve(payroll, nullptr, &why);
    if (!cn)
        return say(QStringLiteral("Personel yıl dosyası açılamadı: ") + why);
    bool opened = false;
    const ServiceDb::Connection company = ServiceDb::resolve(ServiceDb::DbRef(folder + file), &opened, &why);
    if (!company)
        return say(QStringLiteral("Bağlantılı firmanın yıl dosyası açılamadı: ") + why);
    EntCloseOpened close{company, opened};
    const ServiceDb::Rows firm = ServiceDb::query(company, QStringLiteral("SELECT * FROM ISL_Firma"));
    if (!firm.ok)
        return say(QStringLiteral("Bağlantılı firmanın firma bilgileri okunamadı: ") + firm.error);
    if (firm.rows.isEmpty() || !MdlQuxorGenel::gf_bln_DateInFirmPeriod(period.maxDate, entFirmReader(firm)))
        return say(QStringLiteral("Entegrasyon firma tarih aralıkları uygun değil!.."));
    const ServiceDb::Rows rows = ServiceDb::query(
        cn, QStringLiteral("SELECT PUAN.*, PERS.IslEntTip AS prsIslEntTip, NAMES.[Adı] AS prsAdi, NAMES.[Soyadı] AS prsSoyadi "
                           "FROM ( PRS_Puantaj PUAN INNER JOIN PRS_Isci01 NAMES ON PUAN.[Personel Kodu] = NAMES.Kodu ) "
                           "INNER JOIN PRS_Isci04 PERS ON PUAN.[Personel Kodu] = PERS.Kodu WHERE ( PUAN.[Ait Olduğu Ay] = ? ) "
                           "ORDER BY PUAN.[Personel Kodu], PUAN.RowID"),
        {month});
    if (!rows.ok)
        return say(QStringLiteral("Puantaj kayıtları okunamadı: ") + rows.error);
    if (rows.rows.isEmpty())
        return say(QStringLiteral("Puantajlı personel bulunamadı!.."));
    const QVariant minWageParam = param.value(QStringLiteral("Asgari Ücret"));
    // The minimum wage decides the slot of each insured employee below, so the posting cannot
    // start without it.
    if (!minWageParam.isValid() || minWageParam.isNull())
        return say(QStringLiteral("Parametre 'Asgari Ücret' bulunamadı."));
    const double minWage = ClsMUH::Round(minWageParam);
    if (progress && progress->start)
        progress->start(int(rows.rows.size()));

    // Slots 1..6: the two expense columns, the income and stamp tax withheld.
    double column[7][2] = {}, incomeTax[7] = {}, stampTax[7] = {};
    for (const QVariantList &values : rows.rows) {
        Record row;
        for (int i = 0; i < rows.columns.size(); ++i)
            row.insert(rows.columns.at(i), values.value(i));
        const auto r2 = [&](const char *f) { return ClsMUH::Round(row.value(QString::fromUtf8(f))); };
        // Unit wages of different types are converted to one common type, using the daily hours of
        // the parameter row. The result is rounded to cents because it is tested for equality with
        // the rounded minimum wage further down.
        const double monthly = entCents(puUcretTipCevirTutar_dbl(dbl(row, QStringLiteral("Birim Ücret")),
                                                                 int(num(row, QStringLiteral("Ücret Tipi"))), 4, param.dailyHours));
        // Severance and notice pay are taken out since they have slots of their own. Earnings of
        // 10000 with 2000 severance and 1000 notice pay leave 7000 for the wage slot, 2000 for
        // slot 4 and 1000 for slot 5.
        const double wage = r2("Brüt Kazanç") - r2("Kıdem Tazminatı") - r2("İhbar Tazminatı");
        const double wageTax = r2("Gelir Vergisi") - r2("İhbar Tazminatı GV");
        // Insurance branch 0 goes to slot 6 whatever the wage. The others go to slot 1 when the
        // converted wage equals the minimum wage to the cent, and to slot 2 otherwise.
        const int slot = num(row, QStringLiteral("Sigorta Kolu")) == 0 ? 6 : (monthly == minWage ? 1 : 2);
        // Picks which of the ledger's two expense columns takes the employee's cost: 1 the first,
        // 2 the second. With any other value the employee adds nothing to the expense columns.
        const qint64 target = num(row, QStringLiteral("prsIslEntTip"));
        if (target == 1 || target == 2) {
            const int c = int(target) - 1;
            column[slot][c] += wage;
            column[4][c] += r2("Kıdem Tazminatı");
            column[5][c] += r2("İhbar Tazminatı");
            // Employer shares of all employees are gathered in slot 3, whichever wage slot the
            // employee belongs to.
            column[3][c] += r2("SSK İşveren Payı") + r2("İşsizlik İşveren Payı");
        }
        // Tax on notice pay follows the notice pay into slot 5, and the remaining income tax goes
        // with the wage. Slots 3 and 4 receive no tax, so their records carry zeros.
        incomeTax[5] += r2("İhbar Tazminatı GV");
        incomeTax[slot] += wageTax;
        stampTax[slot] += r2("Damga Vergisi");
        if (progress && progress->step)
            progress->step(row.value(QStringLiteral("prsAdi")).toString() + u' ' + row.value(QStringLiteral("prsSoyadi")).toString());
    }

    struct Slot {
        QString description;
        int documentType;
        int withholding;
    };
    const QString ack1 = entText(employer, QStringLiteral("Bağlantılı Firma Açıklama 1"));
    // Row 0 is an empty filler, so that the index equals the slot number used in `column`, in the
    // tax arrays and in the record key. Reordering these rows would put amounts under the wrong
    // description and document type.
    const Slot slotRows[7] = {{},
                           {ack1, 5, 11},
                           {ack1, 5, 12},
                           {entText(employer, QStringLiteral("Bağlantılı Firma Açıklama 2")), 6, 0},
                           {QStringLiteral("Kıdem Tazminatı"), 5, 13},
                           {QStringLiteral("İhber Tazminatı"), 5, 15},
                           {QStringLiteral("Huzur Hakkı"), 5, 14}};
    ClsISL isl(ClsISL::Build::Payroll);
    isl.setCN(company);
    const QString number = QString::number(month) + QStringLiteral(". Ay");
    // Each slot ends in one of three ways: an amount is saved under the stored identifier, a
    // stored record without an amount is deleted together with its key, and a slot with neither is
    // left alone.
    for (int n = 1; n <= 6; ++n) {
        const QString key = prEntDftbynRowKey_str(month, employer, QStringLiteral("GD"), n);
        qint32 stored = 0;
        if (!entKeyRead(cn, key, &stored))
            return say(QStringLiteral("Entegrasyon anahtarı okunamadı: ") + key);
        const double c1 = entCents(column[n][0]), c2 = entCents(column[n][1]);
        if (c1 > 0 || c2 > 0) {
            // All fields are set anew for each slot because the same writer object serves all of
            // them; a field left out would keep the previous slot's value.
            isl.setGD_Ref(0);
            isl.setGD_Tarih(lastDate);
            isl.setGD_No(number);
            isl.setGD_Ack(slotRows[n].description);
            isl.setGD_ETip(slotRows[n].documentType);
            isl.setGD_Stp(slotRows[n].withholding);
            isl.setGD_Tutar1(c1);
            isl.setGD_Tutar2(c2);
            isl.setGD_StpGV(incomeTax[n]);
            isl.setGD_StpDV(stampTax[n]);
            isl.setGD_OKod1(entText(employer, QStringLiteral("Bağlantılı Firma Özel Kod 1")));
            isl.setGD_OKod2(entText(employer, QStringLiteral("Bağlantılı Firma Özel Kod 2")));
            isl.setGD_OKod3(entText(employer, QStringLiteral("Bağlantılı Firma Özel Kod 3")));
            const qint32 id = isl.GD_Save(stored, true);
            if (id == 0)
                return say(QStringLiteral("Gider kaydı yazılamadı: ") + isl.lastStatus().message);
            // The identifier is stored right after its record and not after the loop, so that a
            // failure in a later slot does not leave this record without its key.
            if (!entKeyWrite(cn, key, id))
                return say(QStringLiteral("Entegrasyon anahtarı kaydedilemedi: ") + key);
        } else if (stored > 0) {
            // The delete reports failure with 1, unlike the save above, which reports it with 0.
            if (isl.GD_Delete(stored) == 1)
                return say(QStringLiteral("Gider kaydı silinemedi: ") + isl.lastStatus().message);
            if (!entKeyWrite(cn, key, 0))
                return say(QStringLiteral("Entegrasyon anahtarı silinemedi: ") + key);
        }
    }

    // The incentives: sums of the month's rows whose law is in a group.
    const auto sum = [&](const QString &field, const QList<qint64> &laws, bool *ok) -> double {
        // The law numbers are turned into a list of row identifiers for the IN clause. An empty
        // list adds 0 without running a query. `ok` can be set to false here but never back to
        // true, so one test after all the sums is enough.
        const Text ids = puTesvikkanunNo2rowids_str(laws);
        if (!ids.ok) {
            *ok = false;
            return 0;
        }
        if (ids.value.isEmpty())
            return 0;
        const ServiceDb::Rows r = ServiceDb::query(
            cn, QStringLiteral("SELECT SUM( [%1] ) FROM PRS_Puantaj WHERE ( [Ait Olduğu Ay] = ? ) AND ( [İndirim Kanunu] IN ( %2 ) )")
                    .arg(field, ids.value),
            {month});
        *ok = *ok && r.ok;
        return r.ok && !r.rows.isEmpty() ? ClsMUH::Round(r.rows.front().value(0)) : 0;
    };
    const QList<qint64> groupA{5746, 687, 1687, 17103, 27103, 37103};
    const QList<qint64> groupB{5084, 85084, 5350, 85350, 5615, 85615};
    const QList<qint64> social{17103, 27103, 37103, 687, 1687, 5084, 85084, 5350, 85350, 5615, 85615, 5746};
    bool ok = true;
    // For group B the minimum living allowance is taken off the remitted tax, for group A it is
    // not. With 300 remitted in group A, 500 in group B and an allowance of 200 in group B, the
    // income is 600.
    const double taxIncentive = entCents(sum(QStringLiteral("GV Terkin Tutar"), groupA, &ok) + sum(QStringLiteral("GV Terkin Tutar"), groupB, &ok)
                                         - sum(QStringLiteral("Asgari Geçim İndirimi"), groupB, &ok));
    // `social` holds the laws of both groups together; a law added to either group for the tax sum
    // is not picked up here by itself.
    const double socialIncentive = sum(QStringLiteral("SSK Terkin Tutar"), social, &ok);
    if (!ok)
        return say(QStringLiteral("Teşvik tutarları okunamadı."));
    const struct {
        int number;
        double amount;
        const char *description;
        int documentType;
    } incomes[] = {{1, taxIncentive, "Teşvik Geliri GV", 19}, {2, socialIncentive, "Teşvik Geliri SSK", 20}};
    // Same save, delete or leave-alone rule as for the expenses. The "GL" prefix keeps these keys
    // apart from the expense keys, which use the same numbers.
    for (const auto &in : incomes) {
        const QString key = prEntDftbynRowKey_str(month, employer, QStringLiteral("GL"), in.number);
        qint32 stored = 0;
        if (!entKeyRead(cn, key, &stored))
            return say(QStringLiteral("Entegrasyon anahtarı okunamadı: ") + key);
        if (in.amount > 0) {
            isl.setGL_Ref(0);
            isl.setGL_Tarih(lastDate);
            isl.setGL_No(QString::number(month));
            isl.setGL_Ack(QString::fromUtf8(in.description));
            isl.setGL_Tutar1(in.amount);
            isl.setGL_ETip(in.documentType);
            const qint32 id = isl.GL_Save(stored, true);
            if (id == 0)
                return say(QStringLiteral("Gelir kaydı yazılamadı: ") + isl.lastStatus().message);
            if (!entKeyWrite(cn, key, id))
                return say(QStringLiteral("Entegrasyon anahtarı kaydedilemedi: ") + key);
        } else if (stored > 0) {
            if (isl.GL_Delete(stored) == 1)
                return say(QStringLiteral("Gelir kaydı silinemedi: ") + isl.lastStatus().message);
            if (!entKeyWrite(cn, key, 0))
                return say(QStringLiteral("Entegrasyon anahtarı silinemedi: ") + key);
        }
    }
    return true;
}

namespace {

// Stored SQL with its text placeholders turned into bound values, in the
// order they stand in the text.
QString entBind(QString sql, const QList<QPair<QString, QVariant>> &values, QVariantList *params)
{
    // The placeholders are searched in the untouched text, since replacing one shifts the
    // positions of those behind it. A name that occurs twice is found twice and so gets two bound
    // values.
    QList<QPair<qsizetype, QVariant>> found;
    for (const auto &[name, value] : values)
        for (qsizetype at = sql.indexOf(name); at >= 0; at = sql.indexOf(name, at + 1))
            found.append({at, value});
    // Values bind to question marks by position, so they must follow the text and not the caller's
    // list. For "a = {hizmetAy_str} AND b = {prsPath_str}" the month comes first, even though the
    // list names the path first.
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // Values are appended to `params`, so callers pass in an empty list.
    for (const auto &f : found)
        params->append(f.second);
    for (const auto &[name, value] : values)
        sql.replace(name, QStringLiteral("?"));
    return sql;
}

}  // namespace

// Returns 1 when the month's rows were written, 0 when the check found employees to correct, and
// -1 when a database step failed. On 0 and -1 the reason is handed on, and puEntIslem_bln accepts
// nothing but 1.
int prEntMuhsgkBildirim_int(const ServiceDb::DbRef &payroll, const QString &folder, const QString &file,
                            quxor::MessageHistory &history, const EntCsvShow &show)
{
    QX_TRACE("MdlPersonel", "prEntMuhsgkBildirim_int");
    QString why;
    const ServiceDb::Connection cn = ServiceDb::resolve(payroll, nullptr, &why);
    if (!cn) {
        history.add(QStringLiteral("Personel yıl dosyası açılamadı: ") + why);
        return -1;
    }
    const int month = MdlQuxorGenel::MinMaxDate().month;
    const QString linked = folder + file;
    qx::DbStatus st;
    const auto failed = [&](const QString &what, const QString &detail) {
        history.add(QStringLiteral("Personel bildirim listesi %1: %2").arg(what, detail));
        return -1;
    };
    {
        // The check reads the payroll file with the common code lists beside it.
        qx::DbUnitOfWork read(cn, {cn->path(), mdlQuxorDB::puOrtakFile_str()});
        if (!read.begin(&st))
            return failed(QStringLiteral("denetlenemedi"), st.message);
        // The qualifier number is the file's place in the list given to the unit of work, counted
        // from 0, so 1 is the common file here. In the second unit below the list is longer and
        // the numbers differ.
        const QString check = MdlQuxorGenel::APP_query(QStringLiteral("prs_muhSgk_entIsciBildirim_check"),
                                                       {QStringLiteral("{ortakWdb_str}"), read.qualifier(1), QStringLiteral("{month_int}"),
                                                        QString::number(month)});
        if (check.isEmpty())
            return failed(QStringLiteral("denetlenemedi"), QStringLiteral("'prs_muhSgk_entIsciBildirim_check' sorgusu bulunamadı."));
        // Every row this query returns is a problem; an empty result means the month may be
        // written. The unit is ended straight after the read, before the result is examined, so
        // none of the returns below leaves it open.
        const ServiceDb::Rows problems = ServiceDb::query(cn, check);
        (void)read.rollback();
        if (!problems.ok)
            return failed(QStringLiteral("denetlenemedi"), problems.error);
        if (!problems.rows.isEmpty()) {
            qx::formats::CsvTable table;
            table.setDelimiter(u';');
            table.setHasColumnNames(true);
            for (int c = 0; c < problems.columns.size(); ++c)
                (void)table.setColumnName(c, problems.columns.at(c));
            for (int r = 0; r < problems.rows.size(); ++r)
                for (int c = 0; c < problems.columns.size(); ++c)
                    (void)table.setCell(r, c, problems.rows.at(r).value(c).toString());
            // With a viewer the whole table is shown; without one, its rows go to the history, so
            // that a run without a display still tells what is wrong.
            if (show) {
                show(QStringLiteral("Personel Entegrasyon Hatası"), table);
            } else {
                for (int r = 0; r < table.rowCount(); ++r)
                    history.add(table.row(r).join(QStringLiteral(" ")));
            }
            return 0;
        }
    }
    // The rows are written on the company's own file, so that the data layer
    // spells the target's columns by that file's tables.
    mdlQuxorDB::closeConnectionsUnder(linked);
    bool opened = false;
    const ServiceDb::Connection company = ServiceDb::resolve(ServiceDb::DbRef(linked), &opened, &why);
    if (!company)
        return failed(QStringLiteral("yazılamadı"), why);
    // Declared before `unit`, so the unit of work ends before the connection under it is closed.
    EntCloseOpened close{company, opened};
    qx::DbUnitOfWork unit(company, {linked, cn->path(), mdlQuxorDB::puOrtakFile_str()});
    if (!unit.begin(&st))
        return failed(QStringLiteral("yazılamadı"), st.message);
    // The payroll file's path part and the two-digit month ("03" for March) mark the rows that
    // belong to this payroll. The delete and the insert bind the same two values, so a repeated
    // run replaces its own rows and leaves those of other payroll files in place.
    const QString key = puDbYolParca_str(cn, 1);
    const QString mm = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    QVariantList params;
    const QString insert = entBind(
        MdlQuxorGenel::APP_query(QStringLiteral("prs_muhSgk_entIsciBildirim_insertInto"),
                                 {QStringLiteral("{year_int}"), QString::number(mdlQuxorDB::puYil_int()), QStringLiteral("{month_int}"),
                                  QString::number(month), QStringLiteral("{isveren.wdb}"), unit.qualifier(1),
                                  QStringLiteral("{ortakWdb_str}"), unit.qualifier(2)}),
        {{QStringLiteral("{prsPath_str}"), key}, {QStringLiteral("{hizmetAy_str}"), mm}}, &params);
    // Tested before the delete runs, so a missing stored query leaves the month's earlier rows
    // untouched.
    if (insert.isEmpty())
        return failed(QStringLiteral("yazılamadı"), QStringLiteral("'prs_muhSgk_entIsciBildirim_insertInto' sorgusu bulunamadı."));
    // The month's earlier rows go in the same unit as the new ones: a failed insert keeps them.
    if (!unit.exec(QStringLiteral("DELETE FROM tbl_bynMuhtasarIsciBildirimæ WHERE ( fld_00_prsPathæ = ? ) AND ( hizmetAy = ? )"),
                   {key, mm}, &st)
        || !unit.exec(insert, params, &st) || !unit.commit(&st))
        return failed(QStringLiteral("yazılamadı"), st.message);
    return 1;
}

// Replaces the linked company's list for law 5746 for this month and workplace. The work runs on
// the payroll connection with the company's file beside it, the reverse of
// prEntMuhsgkBildirim_int, so here qualifier 1 means the company.
bool prEntStopajArge5746(const ServiceDb::DbRef &payroll, const ClsVals &employer, const QString &folder,
                         const QString &file, quxor::MessageHistory &history)
{
    QX_TRACE("MdlPersonel", "prEntStopajArge5746");
    const auto failed = [&](const QString &detail) {
        history.add(QStringLiteral("Ar-Ge stopaj listesi yazılamadı: ") + detail);
        return false;
    };
    QString why;
    const ServiceDb::Connection cn = ServiceDb::resolve(payroll, nullptr, &why);
    if (!cn)
        return failed(why);
    const Text laws = puTesvikkanunNo2rowids_str({5746});
    if (!laws.ok)
        return failed(laws.error);
    const int month = MdlQuxorGenel::MinMaxDate().month;
    // The workplace number selects the rows to delete and is also bound into the insert. Both must
    // use this one value, or a repeated run would not find its own earlier rows.
    const QString workplace = puIsverenSicilno_str(&employer, QString(), true, false, false);
    const QString linked = folder + file;
    mdlQuxorDB::closeConnectionsUnder(linked);
    qx::DbUnitOfWork unit(cn, {cn->path(), linked});
    qx::DbStatus st;
    if (!unit.begin(&st))
        return failed(st.message);
    QVariantList params;
    // When law 5746 has no row identifiers, "-1" fills the place of the list, so the stored SQL
    // still has a value to compare with. The delete below runs in that case too and clears earlier
    // rows.
    const QString insert = entBind(
        MdlQuxorGenel::APP_query(QStringLiteral("prs_muhSgk_arge5746Insert"),
                                 {QStringLiteral("{month_int}"), QString::number(month), QStringLiteral("{year_int}"),
                                  QString::number(mdlQuxorDB::puYil_int()), QStringLiteral("{indKanun_str}"),
                                  laws.value.isEmpty() ? QStringLiteral("-1") : laws.value, QStringLiteral("{entDb.wdb}"), unit.qualifier(1)}),
        {{QStringLiteral("{isyeriSskNo_str}"), workplace}}, &params);
    if (insert.isEmpty())
        return failed(QStringLiteral("'prs_muhSgk_arge5746Insert' sorgusu bulunamadı."));
    // Delete, insert and commit are chained, so the first failure skips the rest and nothing is
    // committed: the month keeps its earlier list.
    if (!unit.exec(QStringLiteral("DELETE FROM %1 WHERE ( fld_int_periodæ = ? ) AND ( fld_str_isyeriSskNoæ = ? )")
                       .arg(unit.table(1, QStringLiteral("tbl_bynMuhtasarArge5746æ"))),
                   {month, workplace}, &st)
        || !unit.exec(insert, params, &st) || !unit.commit(&st))
        return failed(st.message);
    return true;
}

// True means that the posting and the lists due for the period all succeeded. A false after the
// posting does not undo it: the records stay with their identifiers, and the next run hands those
// identifiers back to the writers.
bool puEntIslem_bln(const ServiceDb::DbRef &payroll, const ClsVals *employer, EntProgress *progress,
                    quxor::MessageHistory &history, const EntCsvShow &show)
{
    QX_TRACE("MdlPersonel", "puEntIslem_bln");
    QString why;
    bool opened = false;
    const ServiceDb::Connection cn = ServiceDb::resolve(payroll, &opened, &why);
    // Set up before the null check, which is fine because the destructor tests the connection. It
    // stands ahead of `restore` and is therefore destroyed after it, when the taxpayer context is
    // back in place.
    EntCloseOpened close{cn, opened};
    if (!cn) {
        history.add(QStringLiteral("Personel yıl dosyası açılamadı: ") + why);
        return false;
    }
    // Owns the employer record read here. It must be declared outside the if block, since
    // `employer` points into it until the end of the function.
    std::shared_ptr<MdlQuxorGenel::FirmValues> read;
    if (!employer) {
        bool ok = false;
        read = MdlQuxorGenel::gFirmaBilgiEx(ServiceDb::DbRef(cn), &ok);
        if (!ok || !read) {
            history.add(QStringLiteral("İşveren bilgileri okunamadı."));
            return false;
        }
        employer = read.get();
    }
    const int kind = employer->value(QStringLiteral("Entegrasyon")).toInt();
    // No message here: an employer without one of these integration kinds or without a linked
    // company has nothing to post. The caller gets false with nothing added to the history.
    if ((kind != 2 && kind != 3 && kind != 5) || entText(*employer, QStringLiteral("Bağlantılı Firma")).trimmed().isEmpty())
        return false;

    // The linked company's work may move the taxpayer context: put it back on every path.
    struct Restore {
        QString dir = mdlQuxorDB::puMukDir_str();
        QString file = mdlQuxorDB::puMukDos_str();
        ~Restore()
        {
            if (mdlQuxorDB::puMukDir_str() != dir)
                (void)mdlQuxorDB::puMukDirSet(dir);
            if (mdlQuxorDB::puMukDos_str() != file)
                (void)mdlQuxorDB::puMukDosSet(file);
        }
    } restore;

    const auto &period = MdlQuxorGenel::MinMaxDate();
    // Month 0 stands for the whole activity range, which has no single voucher date or key, so one
    // month has to be chosen.
    if (period.month < 1 || period.month > 12) {
        history.add(prEntMesaj_str(*employer, QStringLiteral("Entegrasyon için bir ay seçilmelidir.")));
        return false;
    }
    // The empty code makes the lookup use the employer's own parameter code, for the last day of
    // the month. A day without a parameter row and a failed read get different messages below, as
    // the first is cured by entering a period.
    const ParamRow param = puParamRsOpen_ado(period.maxDate, QString(), ServiceDb::DbRef(cn), 1);
    if (param.status != ParamRow::Found) {
        history.add(prEntMesaj_str(*employer, param.status == ParamRow::None
                                                  ? puParamYokMesaj_str(entEmployerName(*employer), mdlQuxorDB::puYil_int(), period.month)
                                                  : param.error));
        return false;
    }
    QString folder, file, moduleDir, suffix;
    if (!prEntChecked_bln(kind, *employer, history, folder, file, moduleDir, suffix))
        return false;

    bool posted = false;
    // Kind 3 posts in any year. Kinds 2 and 5 are accepted up to 2018: for 2019 a business ledger
    // employer gets the message in the last branch and the run ends there.
    if (kind == 3) {
        posted = prEntMuhasebe_bln(ServiceDb::DbRef(cn), *employer, param, folder, file, history, progress);
    } else if (kind == 2 && mdlQuxorDB::puYil_int() <= 2018) {
        posted = prEntIsletme_bln(ServiceDb::DbRef(cn), *employer, param, kind, folder, file, history, progress);
    } else if (kind == 5 && mdlQuxorDB::puYil_int() <= 2018) {
        posted = true;  // the freelance ledger's books of those years take no payroll posting
    } else {
        history.add(prEntMesaj_str(*employer, QStringLiteral("İşletme defteri ve e-defter entegrasyonu bu sürümde bulunmuyor.")));
        posted = false;
    }
    if (!posted)
        return false;
    // Runs after the posting has succeeded, for kind 5 as well, where the posting itself had
    // nothing to do. Problems found by the check (0) stop the run just as a failure (-1) does.
    if (prEntMuhsgkBildirim_int(ServiceDb::DbRef(cn), folder, file, history, show) != 1)
        return false;
    // The research-and-development list only while law 5746 is in force for the period.
    QString start, end;
    if (!prIndKanunTarih(5746, &start, &end, &why)) {
        history.add(prEntMesaj_str(*employer, why));
        return false;
    }
    const QString periodText = MdlQuxorGenel::gsDonemAyYil_str(0, period.month);
    // A result of 0 is taken as inside the range, and "[]" counts both end periods as part of it.
    // Outside the range the list is skipped and the run still succeeds.
    if (mdlMainLibrary::Between(periodText, start, end, QStringLiteral("[]")) == 0
        && !prEntStopajArge5746(ServiceDb::DbRef(cn), *employer, folder, file, history))
        return false;

    // Reached once every step has succeeded. The notice carries a two-second timeout and its
    // answer is ignored, so it has no bearing on the result.
    qx::MessageRequest done;
    done.text = QStringLiteral("Entegrasyon işlemi tamamlandı.");
    done.icon = qx::IconNone;
    done.timeoutSeconds = 2;
    done.source = QStringLiteral("MdlPersonel");
    (void)qx::showMessage(done);
    return true;
}

}  // namespace MdlPersonel
