/*
 * Lists a month's employees with their timesheet state, calculates and saves one timesheet, and
 * cancels one or many. The list turns the rows of a stored query into parallel icon and grey
 * flags, which prSatirDurum_int reduces to the row state that puPuanIslem_bln takes. The calculate
 * and cancel commands pass the month lock first, and the calculation then does its steps inside
 * one transaction. The active period and the working year are shared state, read through
 * MinMaxDate and puYil_int. A failure comes back as false with a text, and
 * puPuanIslemSoylenecek_bln decides whether that text still has to be shown.
 */
#include "prs/core/MdlPersonel_PuanIslem.h"

#include "prs/core/MdlPersonel_Agi.h"
#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Hesap.h"
#include "prs/core/MdlPersonel_PuanHazirla.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <QtCore/QDate>

namespace MdlPersonel {

namespace {

// Returns false in every case, so a caller can store the reason and leave in one statement; a null
// error pointer just drops the text.
bool islemFail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The month lock asked on the year's connection; a lock that cannot be
// read refuses too.
bool islemAyAcik(const ServiceDb::Connection &cn, int month, QString *error)
{
    const MonthAnswer a = puPuanIzinMonth_bln(mdlQuxorDB::puYil_int(), month, ServiceDb::DbRef(cn));
    if (!a.ok)
        return islemFail(error, a.error);
    // A locked month is shown to the user here and also returned as the error text, which is how
    // puPuanIslemSoylenecek_bln later recognises that it was already told.
    if (!a.allowed) {
        (void)qx::showMessage(puPuanKilitMesaj_str(), QString(), qx::MsgOk, qx::IconExclamation);
        return islemFail(error, puPuanKilitMesaj_str());
    }
    return true;
}

}  // namespace

// This text doubles as an identifier, because failures are compared with it; build the lock
// refusal from this function and not from a copied literal.
QString puPuanKilitMesaj_str()
{
    return QStringLiteral("İşlem Yapılabilmesi için Puantaj Kilidinin Açılması Gerekiyor!.");
}

bool puPuantajListeSorgu(int month, int puanNo, bool allEmployees, double firstDay, double lastDay, QString *sql,
                         QVariantList *params, QString *error)
{
    const QString key = allEmployees ? QStringLiteral("prs_puantaj_select") : QStringLiteral("prs_puantaj_whereSelect");
    QString why;
    const std::optional<QString> text =
        MdlQuxorGenel::prSpecialQueryRead(key, QStringLiteral("tbl_wq_queriesæ"), &why);
    // A query that is missing and one that holds nothing but blanks are refused alike, with the
    // key and the reader's reason in the text.
    if (!text || text->trimmed().isEmpty())
        return islemFail(error, QStringLiteral("Puantaj listesinin kayıtlı sorgusu (%1) bulunamadı. %2").arg(key, why));
    // The values travel as bound parameters beside the statement, so the stored text keeps its
    // named placeholders and the numbers are not pasted into the SQL.
    const MdlQuxorGenel::BoundStatement st = MdlQuxorGenel::bindPlaceholders(
        *text, {{QStringLiteral("{month}"), month},
                {QStringLiteral("{puanNo}"), puanNo},
                {QStringLiteral("{date1}"), firstDay},
                {QStringLiteral("{date2}"), lastDay}});
    *sql = st.sql;
    *params = st.params;
    return true;
}

// Brings a list date to a day number counted from 30 December 1899, so 1 January 2024 becomes
// 45292. Null becomes 0, which the caller reads as no date, and a date with a time loses its time.
static double puListeGunu_dbl(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
        return double(QDate(1899, 12, 30).daysTo(v.toDate()));
    return v.toDouble();
}

bool prPuanSatirPasif_bln(const QVariant &entry, const QVariant &exit, double firstDay, double lastDay)
{
    // Both window days are inside. For a window of 45292 to 45322, an entry on 45323 or an exit on
    // 45291 greys the row, while an exit on 45292 does not.
    const double in = puListeGunu_dbl(entry), out = puListeGunu_dbl(exit);
    return (in > 0 && in > lastDay) || (out > 0 && out < firstDay);
}

PuanListe puPuantajListe(const ServiceDb::Connection &cn, int month, int puanNo, bool allEmployees, double firstDay,
                         double lastDay)
{
    PuanListe out;
    QString sql;
    QVariantList params;
    // On a failure here or in the query the result goes back with ok unset and the reason in its
    // error field.
    if (!puPuantajListeSorgu(month, puanNo, allEmployees, firstDay, lastDay, &sql, &params, &out.error))
        return out;
    const ServiceDb::Rows r = ServiceDb::query(cn, sql, params);
    if (!r.ok) {
        out.error = QStringLiteral("Puantaj listesi okunamadı: ") + r.error;
        return out;
    }
    out.columns = r.columns;
    out.rows = r.rows;
    // These names must match the captions the stored query gives its columns. A caption that is
    // not found yields -1, and the row then counts as having no timesheet or no such date.
    const int count = r.columns.indexOf(QStringLiteral("puanCount"));
    const int entry = r.columns.indexOf(QStringLiteral("Giriş Tarihi"));
    const int exit = r.columns.indexOf(QStringLiteral("Çıkış Tarihi"));
    for (const QVariantList &row : r.rows) {
        // Icons and grey flags are appended once per row, so the same index reads all three lists.
        out.icons << (count >= 0 && row.at(count).toLongLong() != 0 ? 2 : 1);
        out.disabled << prPuanSatirPasif_bln(entry >= 0 ? row.at(entry) : QVariant(),
                                             exit >= 0 ? row.at(exit) : QVariant(), firstDay, lastDay);
    }
    out.ok = true;
    return out;
}

// Grey wins over the icon: a disabled row gives 0 even when it has a timesheet.
int prSatirDurum_int(bool hasRow, bool disabled, int icon)
{
    if (!hasRow || disabled)
        return 0;
    return icon == 1 ? 1 : 2;
}

bool puPuanIslem_bln(const QString &codeIn, int rowState, int puanNo, const ServiceDb::Connection &cn,
                     quxor::MessageHistory *history, QString *error)
{
    // The month is the active period's, not an argument, so the period must be set before the
    // command runs.
    const int month = MdlQuxorGenel::MinMaxDate().month;
    if (!islemAyAcik(cn, month, error))
        return false;
    const QString code = codeIn.trimmed();
    // The lock is asked before the transaction starts, so its message box does not hold the unit
    // open. Every return before the commit below leaves the work uncommitted.
    ServiceDb::Transaction unit(cn);
    if (!unit.isActive())
        return islemFail(error, QStringLiteral("İşlem başlatılamadı: ") + unit.error());
    Record row;
    QString why;
    // Row state 2 means a timesheet exists and selects mode 1; the other states select mode 0. The
    // prepared record then passes through the calculation and the save.
    if (!puPuanRsHazirla_bln(code, rowState == 2 ? 1 : 0, true, &row, puanNo, cn, 0, ServiceDb::Connection(), history,
                             &why))
        return islemFail(error, why);
    // The allowance run must come before the calculation and stay on the same connection, so that
    // both belong to this unit of work.
    if (!puYil2022Sonrasi_bln()) {
        const QDate last = QDate(1899, 12, 30).addDays(MdlQuxorGenel::MinMaxDate().maxDate);
        // The employee's code is written as a literal with its quotes doubled.
        QString quoted = code;
        // A code such as A'1 becomes A''1, which keeps the quote inside the literal.
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        if (!puAgiHesapla(cn, last, history, QStringLiteral("WHERE ( Kodu = '%1' )").arg(quoted), &why))
            return islemFail(error, why);
    }
    HesapKayitlari records;
    if (!puPuanRsIsle_bln(row, 0, records, cn, history, &why))
        return islemFail(error, why);
    // The calculation works on the record in memory; this step writes it to the table.
    if (!puPuantajKaydet(cn, row, &why))
        return islemFail(error, QStringLiteral("Puantaj kaydedilemedi: ") + why);
    if (!unit.commit())
        return islemFail(error, QStringLiteral("Puantaj kaydedilemedi: ") + unit.error());
    return true;
}

// The comparison is by exact text, so a changed wording where one of these refusals is raised must
// be changed here too, or the user is told twice. An empty text is a silent refusal.
bool puPuanIslemSoylenecek_bln(const QString &error)
{
    return !error.isEmpty() && error != puPuanKilitMesaj_str() && error != QStringLiteral("Puantaj işlemi iptal edildi.")
           && error != QStringLiteral("Sigorta kolu hatalı girilmiş!...");
}

// Asks neither the lock nor the user; puPuanIptal_bln does both before it calls this. A row whose
// number is null is treated as timesheet 1.
bool prPuanRemove(const ServiceDb::Connection &cn, int month, const QString &code, int puanNo, QString *error)
{
    return ServiceDb::exec(cn,
                           QStringLiteral("DELETE FROM PRS_Puantaj WHERE ( [Ait Olduğu Ay] = ? ) AND ( [Personel Kodu] = ? ) "
                                          "AND ( COALESCE( [Puantaj No], 1 ) = ? )"),
                           {month, code.trimmed(), puanNo}, error);
}

bool puPuanIptal_bln(const QString &code, int month, int puanNo, const ServiceDb::Connection &cn, QString *error)
{
    if (!islemAyAcik(cn, month, error))
        return false;
    qx::MessageRequest ask;
    ask.text = QStringLiteral("'%1' Kodlu İşçinin '%2. Aya' Ait '%3. Puantajı' iptal edilecek! \nDevam etmek istiyor musunuz?..")
                   .arg(code)
                   .arg(month)
                   .arg(puanNo);
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconExclamation;
    ask.defaultButton = 1;
    // Declining is no failure: the result is false and the error text stays as the caller passed
    // it.
    if (qx::showMessage(ask) != qx::ResYes)
        return false;
    QString why;
    if (!prPuanRemove(cn, month, code, puanNo, &why))
        return islemFail(error, QStringLiteral("Puantaj iptal edilemedi: ") + why);
    return true;
}

QString puPuanIptalSoru_str(const QString &key, int month)
{
    // The last character of the key is the timesheet number. With puanIptal2 and month 5 the
    // question names month 5 and the 2nd timesheets; a key ending in 0 names no number.
    const QChar n = key.isEmpty() ? QLatin1Char('0') : key.back();
    const QString num = n == QLatin1Char('0') ? QString() : QString(n) + QLatin1Char('.');
    return QStringLiteral("Bu işverenin {month}. ayına ait\r\ntüm {num} puantajlar İPTAL edilecek! Emin misiniz?")
        .replace(QStringLiteral("{month}"), QString::number(month))
        .replace(QStringLiteral("{num}"), num);
}

bool puPuanIptalToplu_bln(const QString &key, int month, const ServiceDb::Connection &cn, int *deleted, QString *error)
{
    *deleted = 0;
    // An empty key counts as 0, which means all numbers. A last character that is no digit gives
    // -1 and is refused together with 4 to 9, before the lock is asked.
    const int number = key.isEmpty() ? 0 : key.back().digitValue();
    if (number < 0 || number > 3)
        return islemFail(error, QStringLiteral("Toplu iptal anahtarı geçersiz: ") + key);
    if (!islemAyAcik(cn, month, error))
        return false;
    qx::MessageRequest ask;
    ask.text = puPuanIptalSoru_str(key, month);
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconExclamation;
    ask.defaultButton = 1;
    if (qx::showMessage(ask) != qx::ResYes)
        return false;
    QString sql = QStringLiteral("DELETE FROM PRS_Puantaj WHERE ( [Ait Olduğu Ay] = ? )");
    QVariantList params{month};
    // Number 0 leaves the month as the sole condition; 1 to 3 narrow the deletion, with null again
    // read as 1.
    if (number > 0) {
        sql += QStringLiteral(" AND ( COALESCE( [Puantaj No], 1 ) = ? )");
        params << number;
    }
    QString why;
    // The deleted count was set to 0 at the start, so it is defined on the early returns as well.
    if (!ServiceDb::exec(cn, sql, params, &why, deleted))
        return islemFail(error, QStringLiteral("Puantajlar iptal edilemedi: ") + why);
    (void)qx::showMessage(QStringLiteral("%1 adet puantaj iptal edildi.").arg(*deleted), QString(), qx::MsgOk,
                          qx::IconInformation);
    return true;
}

}  // namespace MdlPersonel
