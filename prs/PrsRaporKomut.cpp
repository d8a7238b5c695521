/*
 * Carries out the main window's commands that need a pick, a template or a check before their
 * work. prRaporSecimli finds the key's row in kSecimler, builds a condition for the active period,
 * runs the matching picker and gives the codes to the routine registered for the key. prBankaListe
 * chooses a template, lets prBankaListeJob assemble variables and query, and runs the job.
 * prEdevletIskurAylikIsgucu counts first and starts its browser task only when the counts allow
 * it. The registered routines live in one shared table that setPrsRapor changes.
 */
#include "prs/PrsRaporKomut.h"

#include "prs/FrmPrsRaporTool.h"
#include "prs/FrmPrs_Ana.h"
#include "prs/MdlPersonel_Pencere.h"
#include "prs/PrsRapor.h"
#include "prs/core/MdlPersonel_Hizmet.h"
#include "prs/core/MdlPersonel_SicilListe.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/mdlQuxSelenium.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"
#include "reports/ReportJob.h"
#include "reports/data/MdlQuxorOrtakRapor_Personel.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/services/ModuleMenu.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>

namespace MdlPersonel {

namespace {

// The report routines behind the pickers' keys; a test may put its own in place.
QHash<QString, PrsRapor> raporlarIlk()
{
    QHash<QString, PrsRapor> r;
    using Form = int (*)(int, const QString &, const QString &, quxor::MessageHistory *, const QString &, QWidget *);
    // Wraps a form function as a picker routine: mode 1 (print), an empty template path so that
    // the choice is left to the frame, no message history, and the picker's window as owner. The
    // form's result code is dropped here.
    const auto bind = [&r](const char *key, Form form) {
        // The pickers give the codes quoted for the IN list already.
        r.insert(QString::fromUtf8(key), [form](FrmPrs_Ana &w, const QStringList &codes) {
            (void)form(1, QString(), codes.join(QStringLiteral(", ")), nullptr, QString(), &w);
        });
    };
    bind("Ücret_Pusulası", &MdlPrsRapor::FRP_Pusula);
    bind("İşe_Giriş_Bildirgesi", &MdlPrsRapor::FRP_IGB);
    bind("İşten_Ayrılma_Bildirgesi", &MdlPrsRapor::FRP_IAB);
    bind("RPR_Ibraname", &MdlPrsRapor::FRP_Ibraname);
    bind("RPR_Istifa", &MdlPrsRapor::FRP_Istifa);
    return r;
}

// The table is filled on the first call and handed out by reference, so a change made through
// setPrsRapor holds for the later commands of the same run.
QHash<QString, PrsRapor> &raporlar()
{
    static QHash<QString, PrsRapor> r = raporlarIlk();
    return r;
}

void rkSay(const QString &text, int icon, const QString &title)
{
    qx::MessageRequest r;
    r.text = text;
    r.title = title;
    r.icon = icon;
    r.source = QStringLiteral("FrmPrs_Ana");
    (void)qx::showMessage(r);
}

// A picker command: its menu key, the status text shown in the picker, and which picker to open. A
// key without a row here does nothing in prRaporSecimli.
struct Secim {
    const char *key, *status;
    int picker;  // 0 the employee picker, 5 the timesheet picker
};
// A key added here gets the exit-date condition in prRaporSecimli unless it is given a branch of
// its own there.
const Secim kSecimler[] = {
    {"İşe_Giriş_Bildirgesi", "İşe Giriş Bildirgesi", 0},
    {"İşten_Ayrılma_Bildirgesi", "İşten Ayrılma Bildirgesi", 0},
    {"RPR_Ibraname", "İbraname", 0},
    {"RPR_Istifa", "İstifa dilekçesi", 0},
    {"Ücret_Pusulası", "Ücret Pusulası", 5},
};

}  // namespace

// A kind other than the two tested here gives the salary list. In the payment lists an employee's
// timesheets of the month are summed into one row and a zero total drops out: 1000 and 500 give
// one row of 1500, while 200 and -200 give none.
QString prBankaListeSql_str(const QString &kind, int month)
{
    // The month is the only value and a whole number: written into the text.
    const QString m = QString::number(month);
    // DISTINCT keeps an employee with several timesheets in the month to one row; there is no
    // amount to sum in this list.
    if (kind == QStringLiteral("kisaCalismaListesi"))
        return QStringLiteral("SELECT DISTINCT q.Kodu, q.[Adı], q.[Soyadı], q.[TC Kimlik No], q.[Giriş Tarihi], q.[Çıkış Tarihi] "
                              "FROM PRS_Puantaj p INNER JOIN QUERY_Isci q ON q.Kodu = p.[Personel Kodu] "
                              "WHERE p.[Ait Olduğu Ay] = ")
               + m + QStringLiteral(" ORDER BY q.Kodu");
    const QString amount = kind == QStringLiteral("bankaBes") ? QStringLiteral("[BES Tutar]") : QStringLiteral("[Net Ödenen Tutar]");
    return QStringLiteral("SELECT q.Kodu, q.[Adı], q.[Soyadı], q.[TC Kimlik No], q.[IBAN (Banka)] AS IBAN, SUM( p.") + amount
           + QStringLiteral(" ) AS Tutar FROM PRS_Puantaj p INNER JOIN QUERY_Isci q ON q.Kodu = p.[Personel Kodu] "
                            "WHERE p.[Ait Olduğu Ay] = ")
           + m + QStringLiteral(" GROUP BY q.Kodu, q.[Adı], q.[Soyadı], q.[TC Kimlik No], q.[IBAN (Banka)] HAVING SUM( p.") + amount
           + QStringLiteral(" ) <> 0 ORDER BY q.Kodu");
}

// When the module quits, `codes` and `date` keep their old values. On a cancel `codes` is still
// overwritten, so the return value decides whether it may be used. `date` is written only if it
// was asked for.
bool prPrsSelectPuan_bln(QWidget *owner, const QString &condition, const QVariantList &values, const QString &statusText,
                         QStringList &codes, bool withDate, double &date, bool multiSelect)
{
    QX_TRACE("FrmPrs_Ana", "prPrsSelectPuan_bln");
    PrsSelection ask;
    ask.where = condition;
    ask.params = values;
    ask.statusText = statusText;
    ask.withDate = withDate;
    ask.multiSelect = multiSelect;
    const bool ok = FrmPrsRaporTool::personelSec(owner, ask, 5);
    if (MdlCtlForm::puQuit_bln())
        return false;
    codes = ask.codes;
    if (withDate)
        date = ask.date;
    return ok;
}

// The parts are joined without a separator, so the data folder has to end with its own.
QString puPrsRaporKlasoru_str() { return mdlQuxorDB::puDataDir_str() + QStringLiteral("_rapor/_personel/_normal/"); }

// The core routine looks for the templates and decides whether to ask; the function passed to it
// only shows the list window. Its result code goes back unchanged, and a reason it gives is shown
// here first.
long puRprtFileSelect_lng(QString &path, const QString &folder, const QString &kind, bool useDefault, QWidget *owner)
{
    QX_TRACE("MdlPersonel", "puRprtFileSelect_lng");
    QString why;
    const long r = prRprtFileSelect_lng(
        path, folder, kind, useDefault,
        [owner](const QStringList &files, const QString &stored, QString &chosen) {
            FrmPrsRaporTool w(owner);
            w.formType = 1;
            w.Rpr_List = files;
            w.Rpr_Secilen_Dosya = stored;
            if (!w.load())
                return false;
            (void)w.runModal();
            // A quit, a cancel and an empty pick all count as no choice and leave `chosen` as it
            // was.
            if (MdlCtlForm::puQuit_bln() || !w.Tamama_Basildi || w.Rpr_Secilen_Dosya.isEmpty())
                return false;
            chosen = w.Rpr_Secilen_Dosya;
            return true;
        },
        &why);
    if (!why.isEmpty())
        rkSay(why, qx::IconCritical, QStringLiteral("Personel"));
    return r;
}

// The built-in routine is taken from a freshly made table, because the shared one may already hold
// a replacement. Emptying RPR_Istifa thus brings FRP_Istifa back, while a key without a built-in
// routine is removed and its command then reports that it is not in this version.
void setPrsRapor(const QString &key, PrsRapor report)
{
    if (report)
        raporlar().insert(key, std::move(report));
    else if (const PrsRapor own = raporlarIlk().value(key))
        raporlar().insert(key, own);
    else
        raporlar().remove(key);
}

void prRaporSecimli(FrmPrs_Ana &w, const QString &key)
{
    const Secim *s = nullptr;
    for (const Secim &c : kSecimler)
        if (key == QString::fromUtf8(c.key))
            s = &c;
    if (!s)
        return;
    const MdlQuxorGenel::MinMaxDateRecord &d = MdlQuxorGenel::MinMaxDate();
    QString condition;
    QVariantList values;
    // The values are bound to the question marks in order. Entry notices go by entry date,
    // payslips by the timesheet month, and the other three keys by exit date.
    if (key == QStringLiteral("İşe_Giriş_Bildirgesi")) {
        condition = QStringLiteral("( [Giriş Tarihi] BETWEEN ? AND ? ) ");
        values = {d.minDate, d.maxDate};
    } else if (key == QStringLiteral("Ücret_Pusulası")) {
        condition = QStringLiteral("( [Ait Olduğu Ay] = ? ) ");
        values = {d.month};
    } else {
        // The space at the end of the condition keeps the part added for RPR_Istifa apart from it.
        condition = QStringLiteral("( [Çıkış Tarihi] BETWEEN ? AND ? ) ");
        values = {d.minDate, d.maxDate};
        if (key == QStringLiteral("RPR_Istifa"))
            condition += QStringLiteral("AND   ( [İşten Çıkış Nedeni] IN ( 2, 3 ) ) ");
    }
    QStringList codes;
    double date = 0;
    bool ok = false;
    // The payslip's condition names the month column of the timesheets, so it needs the timesheet
    // picker; the other conditions use employee columns.
    if (s->picker == 5) {
        ok = prPrsSelectPuan_bln(&w, condition, values, QString::fromUtf8(s->status), codes, false, date, true);
    } else {
        PrsSelection ask;
        ask.where = condition;
        ask.params = values;
        ask.statusText = QString::fromUtf8(s->status);
        ask.multiSelect = true;
        ok = puPrsSelect_bln(&w, ask);
        codes = ask.codes;
    }
    if (!ok)
        return;
    const auto it = raporlar().constFind(key);
    if (it != raporlar().constEnd()) {
        (*it)(w, codes);
        return;
    }
    // The message shows the command's menu caption, or the bare key when the menu table has no row
    // for it.
    const ModuleMenu::Item *row = w.table().find(key);
    ModuleMenu::sayNotInThisVersion(row ? QString::fromUtf8(row->caption) : key, w.caption());
}

// Builds the job without running it. Without firm values the name variables are empty, and without
// a connection the database path stays empty; the job is returned all the same.
ReportJob prBankaListeJob(const QString &kind, const QString &path)
{
    const bool kisa = kind == QStringLiteral("kisaCalismaListesi");
    const auto firm = MdlQuxorGenel::firmValues();
    const auto fv = [&](const char *k) { return firm ? firm->value(QString::fromUtf8(k)).toString() : QString(); };
    const MdlQuxorGenel::MinMaxDateRecord &d = MdlQuxorGenel::MinMaxDate();
    ReportJob job;
    job.templatePath = path;
    job.connection = QStringLiteral("cn01");
    if (const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1))
        job.database = cn->path();
    job.variables = {{QStringLiteral("xv_str_firma1"), fv("Adı")}, {QStringLiteral("xv_str_firma2"), fv("Soyadı")}};
    // The short-time list carries the period's first and last day and the employer's registration
    // numbers, the payment lists month and year. The month variable and the query below use the
    // same period record, so heading and rows agree.
    if (kisa) {
        job.variables << QPair<QString, QVariant>{QStringLiteral("xv_dat_minDate"), qx::dateOfDayNumber(d.minDate)}
                      << QPair<QString, QVariant>{QStringLiteral("xv_dat_maxDate"), qx::dateOfDayNumber(d.maxDate)}
                      << QPair<QString, QVariant>{QStringLiteral("xv_str_sgkNo"),
                                                  puIsverenSicilno_str(firm.get(), QStringLiteral("-"), true, true, true)}
                      << QPair<QString, QVariant>{QStringLiteral("xv_str_iskurNo"), fv("İşkur No")};
    } else {
        job.variables << QPair<QString, QVariant>{QStringLiteral("xv_int_month"), d.month}
                      << QPair<QString, QVariant>{QStringLiteral("xv_int_year"), mdlQuxorDB::puYil_int()};
    }
    job.queries = {{QStringLiteral("RS1"), prBankaListeSql_str(kind, d.month)}};
    return job;
}

void prBankaListe(FrmPrs_Ana &w, const QString &key)
{
    QX_TRACE("FrmPrs_Ana", key.toUtf8().constData());
    const bool kisa = key == QStringLiteral("kisaCalismaListesi");
    // The menu key is not the kind: bankaBesOdemeList becomes bankaBes. The kind then selects both
    // the template files and the query, so the two always belong together.
    const QString kind = kisa ? QStringLiteral("kisaCalismaListesi")
                         : key == QStringLiteral("bankaBesOdemeList") ? QStringLiteral("bankaBes")
                                                                       : QStringLiteral("bankaOdeme");
    QString path;
    const long found = puRprtFileSelect_lng(path, puPrsRaporKlasoru_str(), kind,
                                            MdlQuxorOrtakRapor::gSonSecileniDirektAc_bln(), &w);
    if (found == 2) {
        rkSay(QStringLiteral("Rapor dosyası bulunamadı!"), qx::IconCritical, w.caption());
        return;
    }
    // What is left besides 0 is a cancelled choice, which ends without a message.
    if (found != 0)
        return;
    (void)runReport(prBankaListeJob(kind, path), &w);  // a failure was told by the driver
}

// The checks run in order and the first that fails ends the command with its message: the count
// itself, then no timesheets, then missing occupation codes. With 12 timesheets and a
// meslekKoduYok of 1 the user sees the last message and the browser task is not started.
void prEdevletIskurAylikIsgucu(FrmPrs_Ana &w)
{
    QX_TRACE("FrmPrs_Ana", "prEdevletIskurAylikIsgucu");
    const IsgucuSayim s = prIsgucuSayim(mdlQuxorDB::puCn_ado(1), MdlQuxorGenel::MinMaxDate().month);
    if (!s.ok) {
        rkSay(s.error, qx::IconCritical, w.caption());
        return;
    }
    if (s.puantaj == 0) {
        rkSay(puIsgucuPuantajYok_str(), qx::IconExclamation, w.caption());
        return;
    }
    if (s.meslekKoduYok > 0) {
        rkSay(puIsgucuMeslekKodu_str(), qx::IconExclamation, w.caption());
        return;
    }
    (void)mdlQuxSelenium::puEdevletPrsSelenium(7, QStringList(), w.CtlForm1);
}

}  // namespace MdlPersonel
