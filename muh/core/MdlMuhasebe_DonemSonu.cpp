/*
 * Builds voucher lines in a work database and then posts them as one voucher into a year file. A
 * run opens the work database with DSONU_TmpfileOpen, fills its MUH_YevmiyeDetay table, saves with
 * DSONU_SaveMainFile and ends with DSONU_TmpfileClose. That table is the state the steps share:
 * DSONU_TmpYDYaz, which the closing and opening builders end in, replaces its content, while
 * DSONU_TmpYDRecord adds one line to it. DSONU_AcilisKontrol and DSonu_IslemSil work on a year
 * file directly and need no work database.
 */
#include "muh/core/MdlMuhasebe_DonemSonu.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MdlMuhasebe_FisUret.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QFileInfo>

#include <cmath>
#include <vector>

namespace MdlMuhasebe {

namespace {

// The result is false in every case, so a bool function can return the call itself; functions with
// another result type write `return dsFail(...), -1`, where the comma drops the false.
bool dsFail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

void dsHata(const QString &text)
{
    qx::Messages(QStringLiteral("MdlMuhasebe.DSONU")).say(text, qx::IconCritical);
}

// The order must match the SELECT in DSONU_TmpfileOpen: its rows are handed to insertRows by
// position, so a column moved in one place only would put values under the wrong heading.
const QStringList kDsChartCols = {QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Adı"), QStringLiteral("Muavin Hesap"),
                                  QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3"),
                                  QStringLiteral("Stok Girişi")};

}  // namespace

// Replaces the work lines by (code, side, amount) rows in one transaction.
bool DSONU_TmpYDYaz(const qx::DbConnectionPtr &work, const QList<FisUretSatir> &lines, const QString &text, QString *error)
{
    qx::DbStatus st;
    // When the begin or the delete fails, `ok` is false before the loop, which then leaves on its
    // first pass and falls through to the rollback.
    bool ok = work->begin(&st) && MuhDb::exec(work, QStringLiteral("DELETE FROM MUH_YevmiyeDetay"), {}, &st);
    qint64 id = 0;
    for (const FisUretSatir &l : lines) {
        if (!ok)
            break;
        const QString &code = l.hesapKodu;
        const int ba = l.ba;
        const double amount = l.tutar;
        // Rounded before the test for 0, so 0.004 is left out. The sign is kept apart: -12.50 is
        // written as 12.50 on the side puBaTers_int gives for `ba`.
        const double t = mdlMainLibrary::gf_dbl_round(std::fabs(amount), 2);
        // A line left out uses up no number, because `id` only rises inside the insert; the RowIDs
        // run 1, 2, 3 without gaps and keep the order of the list.
        if (t == 0 || code.trimmed().isEmpty())
            continue;
        ok = MuhDb::exec(work,
                         QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, Stok, [Hesap Kodu], [Evrak No], "
                                        "[Açıklama], BA, Tutar, [Özel Kod 1] ) VALUES ( ?, 0, ?, ?, '', ?, ?, ?, ? )"),
                         {++id, MuhDb::flag(false), code, text, amount < 0 ? puBaTers_int(ba) : ba, t, text}, &st);
    }
    if (ok)
        ok = work->commit(&st);
    if (!ok) {
        // The begin itself may be what failed; without an open transaction there is nothing to
        // roll back.
        if (work->depth() > 0)
            work->rollback();
        return dsFail(error, QStringLiteral("Fiş satırları yazılamadı: %1").arg(st.message));
    }
    return true;
}

qx::DbConnectionPtr DSONU_TmpfileOpen(const qx::DbConnectionPtr &year, QString *error)
{
    QX_TRACE("MdlMuhasebe", "DSONU_TmpfileOpen");
    const qx::DbConnectionPtr src = year ? year : mdlQuxorDB::puCn_ado(1);
    qx::DbConnectionPtr work = mdlQuxorDB::puMuhFisTmp_ado(0);
    if (!src || !work) {
        dsFail(error, QStringLiteral("Fiş çalışma veritabanı açılamadı."));
        return nullptr;
    }
    qx::DbRows chart;
    qx::DbStatus st;
    if (!MuhDb::rows(src, QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı], [Muavin Hesap], [Özel Kod 1], [Özel Kod 2], "
                                         "[Özel Kod 3], [Stok Girişi] FROM MUH_HesapPlani ORDER BY [Hesap Kodu]"),
                     {}, &chart, &st)) {
        dsFail(error, QStringLiteral("Hesap planı okunamadı: %1").arg(st.message));
        return nullptr;
    }
    std::vector<QVariantList> rows;
    rows.reserve(chart.rows.size());
    // The query row is copied into the list type insertRows takes, still in the column order of
    // kDsChartCols.
    for (const auto &r : chart.rows)
        rows.push_back(QVariantList(r.begin(), r.end()));
    // Emptying both tables and copying the chart form one transaction, so a work database never
    // keeps lines of an earlier voucher beside a new chart.
    const bool ok = work->begin(&st) && MuhDb::exec(work, QStringLiteral("DELETE FROM MUH_HesapPlani"), {}, &st) &&
                    MuhDb::exec(work, QStringLiteral("DELETE FROM MUH_YevmiyeDetay"), {}, &st) &&
                    MuhDb::insertRows(work, QStringLiteral("MUH_HesapPlani"), kDsChartCols, rows, &st) && work->commit(&st);
    if (!ok) {
        if (work->depth() > 0)
            work->rollback();
        dsFail(error, QStringLiteral("Hesap planı çalışma veritabanına kopyalanamadı: %1").arg(st.message));
        // The reason is taken from `st` before this call. It also resets `work`, so the function
        // returns nullptr explicitly.
        DSONU_TmpfileClose(work);
        return nullptr;
    }
    return work;
}

// Takes the pointer by reference and leaves it null, so the caller cannot go on using a closed
// database; a pointer that is already null is accepted, which DSONU_Islem relies on when reopening
// failed.
void DSONU_TmpfileClose(qx::DbConnectionPtr &work)
{
    if (work)
        mdlQuxorDB::puMuhFisTmpClose_obj(work);
    work.reset();
}

bool DSONU_TmpYDRecord(const qx::DbConnectionPtr &work, const QString &code, double amount, int ba, const QString &ozelKod1,
                       const QString &ozelKod2, const QString &ozelKod3, const QString &evrakNo, int grup, QString *error)
{
    const double t = mdlMainLibrary::gf_dbl_round(std::fabs(amount), 2);
    // An amount of 0 counts as done, not as a failure: the caller goes on and the table has no
    // line for it.
    if (t == 0)
        return true;
    qx::DbStatus st;
    QVariant id;
    // On an empty table MAX gives null, which reads as 0, so the first line gets RowID 1;
    // otherwise numbering continues after the existing lines. The number is read in the same
    // transaction as the insert. With group 100 and a blank document number the line carries
    // "KPN-GRP:100".
    bool ok = work->begin(&st) && MuhDb::scalar(work, QStringLiteral("SELECT MAX(RowID) FROM MUH_YevmiyeDetay"), {}, &id, &st) &&
              MuhDb::exec(work,
                          QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, Stok, [Hesap Kodu], [Evrak No], "
                                         "[Açıklama], BA, Tutar, [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] ) "
                                         "VALUES ( ?, 0, ?, ?, ?, '', ?, ?, ?, ?, ? )"),
                          {id.toLongLong() + 1, MuhDb::flag(false), code.trimmed(),
                           evrakNo.trimmed().isEmpty() ? QStringLiteral("KPN-GRP:%1").arg(grup) : evrakNo,
                           amount < 0 ? puBaTers_int(ba) : ba, t, ozelKod1, ozelKod2, ozelKod3},
                          &st) &&
              work->commit(&st);
    if (!ok) {
        if (work->depth() > 0)
            work->rollback();
        return dsFail(error, QStringLiteral("Fiş satırı yazılamadı: %1").arg(st.message));
    }
    return true;
}

qint32 DSONU_SaveMainFile(const qx::DbConnectionPtr &work, const qx::DbConnectionPtr &target, const QString &aciklama,
                          const QDate &tarih, int fisTipi, int kaynak, int digerTip, QList<DsonuDigerSatir> *diger,
                          QString *error)
{
    QX_TRACE_ARGS("MdlMuhasebe", "DSONU_SaveMainFile", gf_str_traceParam("fisTipi", fisTipi), gf_str_traceParam("kaynak", kaynak));
    const QString ok1 = fisTipi == 1 ? QStringLiteral("Açılış") : fisTipi == 5 ? QStringLiteral("Kapanış") : QString();
    qx::DbStatus st;
    qint32 ref = 0;
    // Only opening (1) and closing (5) vouchers are looked up for rewriting. `ref` is set when
    // exactly one exists; with none or several it stays 0 and a new voucher is started. The query
    // does not look at Kontrol, so an inactive voucher is found as well.
    if (fisTipi == 1 || fisTipi == 5) {
        qx::DbRows r;
        if (!MuhDb::rows(target, QStringLiteral("SELECT RowID FROM MUH_YevmiyeAna WHERE ( [Fiş Tipi] = ? )"), {fisTipi}, &r, &st))
            return dsFail(error, st.message), -1;
        if (r.rows.size() == 1)
            ref = r.rows.front().value(0).toInt();
    }
    qx::DbRows lines;
    if (!MuhDb::rows(work,
                     QStringLiteral("SELECT [Evrak No], [Hesap Kodu], BA, Tutar, [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] "
                                    "FROM MUH_YevmiyeDetay ORDER BY RowID"),
                     {}, &lines, &st))
        return dsFail(error, st.message), -1;
    // Leaves before the posting class touches the target: with no work lines an existing opening
    // or closing voucher stays as it is.
    if (lines.rows.empty())
        return 0;
    ClsMUH m;
    m.setInteractive(false);
    m.setCN(target);
    m.setCNHsp(target);
    m.setYA_fTip(fisTipi);
    m.setYA_tarih(tarih);
    m.setYA_kaynak(kaynak);
    m.setYA_ack(aciklama);
    m.setYA_oKod1(ok1);
    if (m.YA_saveStart(ref, false, true) == 0)
        return dsFail(error, m.lastStatus().message), -1;
    // The indexes 0 to 6 follow the SELECT above, so a column added there must go to the end. The
    // description comes from `aciklama`, not from the work line.
    for (const auto &l : lines.rows) {
        m.setYD_no(l.value(0));
        m.setYD_ack(aciklama);
        m.setYD_hKod(l.value(1));
        m.setYD_ba(l.value(2));
        m.setYD_tutar(l.value(3));
        m.setYD_oKod1(l.value(4));
        m.setYD_oKod2(l.value(5));
        m.setYD_oKod3(l.value(6));
        m.setYD_Ref(0);
        if (m.YD_save(0) < 0) {
            // The message is copied first, since the cancel works on the same object and may
            // change its last status.
            const QString why = m.lastStatus().message;
            m.YA_saveCancel();
            return dsFail(error, why), -1;
        }
    }
    const qint32 id = m.YA_saveEnd();
    // An id of 0 has two meanings: nothing was kept, or the save failed. Only failed() tells them
    // apart, and only the second becomes -1.
    if (id == 0 && m.failed())
        return dsFail(error, m.lastStatus().message), -1;
    // Only vouchers that were really kept and have an after-action are noted; DSONU_DigerIslem
    // works through this list at the end of the run.
    if (id > 0 && digerTip != 0 && diger)
        diger->append({id, tarih, aciklama, ok1, digerTip});
    return id;
}

bool DSONU_FisKpns(const qx::DbConnectionPtr &work, const qx::DbConnectionPtr &year, QString *error)
{
    QX_TRACE("MdlMuhasebe", "DSONU_FisKpns");
    // Kuruş sums: a balance that rounds to 0 gives no line.
    QList<FisUretSatir> lines;
    if (!kapanisSatirlari(year, lines))
        return dsFail(error, QStringLiteral("Hesap bakiyeleri okunamadı."));
    // Called for an empty list too: the lines of the step before are then cleared, and
    // DSONU_SaveMainFile finds nothing and returns 0.
    return DSONU_TmpYDYaz(work, lines, QStringLiteral("KAPANIŞ FİŞİMİZ"), error);
}

bool MUH_FisAcls(const qx::DbConnectionPtr &work, QString *error)
{
    QX_TRACE("MdlMuhasebe", "MUH_FisAcls");
    // The file names come from the working year, so the caller must have switched to the year that
    // gets the opening voucher. With 2025 set, the lines are read from "2024muh.wdb" for
    // "2025muh.wdb".
    const int c = mdlQuxorDB::puYil_int() - 1;
    const QString dir = mdlQuxorDB::puMukDir_str();
    const QString closing = dir + QString::number(c) + QStringLiteral("muh.wdb");
    const QString targetFile = dir + QString::number(c + 1) + QStringLiteral("muh.wdb");
    const qx::DbConnectionPtr year = mdlQuxorDB::puCn_ado(1);
    if (!qx::DbConnection::exists(closing, year ? year->engine() : qx::DbEngine::Sqlite)) {
        const QString why = QStringLiteral("'%1' yılı bulunamadı!..").arg(c);
        dsHata(why);
        return dsFail(error, why);
    }
    QString table, failed;
    // The target goes in as the open connection when there is one, and as a file name otherwise.
    if (!puAcilisSatirlari_obj(closing, year ? mdlDatabaseAdo::CnArg(year) : mdlDatabaseAdo::CnArg(targetFile), &table,
                               &failed)) {
        const QString why = QStringLiteral("Açılış fişi satırları oluşturulamadı: ") + failed;
        dsHata(why);
        return dsFail(error, why);
    }
    const QList<FisUretSatir> lines = acilisSatirlariOku(table);
    // Refused before DSONU_TmpYDYaz is called, so the work lines are not emptied for an opening
    // voucher that cannot be built.
    if (lines.isEmpty()) {
        const QString why = QStringLiteral("'%1' yılı kapanış fişi bulunamadı!..").arg(c);
        dsHata(why);
        return dsFail(error, why);
    }
    return DSONU_TmpYDYaz(work, lines, QStringLiteral("AÇILIŞ FİŞİMİZ"), error);
}

QString DSONU_AcilisKontrol(const qx::DbConnectionPtr &nextYear, const QDate &date)
{
    qx::DbRows r;
    QVariant print;
    // A failed read gives a reason as well, because an empty result would mean that writing is
    // allowed.
    if (!MuhDb::rows(nextYear, QStringLiteral("SELECT Tarih FROM MUH_YevmiyeAna WHERE ( Kontrol = True ) AND ( [Fiş Tipi] = 1 )"), {}, &r,
                     nullptr) ||
        !MuhDb::scalar(nextYear, QStringLiteral("SELECT MAX([Resmi Döküm Tarihi]) FROM MUH_Firma"), {}, &print, nullptr))
        return QStringLiteral("Sonraki yılın fişleri okunamadı.");
    const int yil = date.year();
    if (r.rows.size() > 1)
        return QStringLiteral("%1 yılında birden fazla açılış fişi var, açılış fişi yazılamıyor!.").arg(yil);
    // Neither the new opening voucher nor the one it would rewrite may lie
    // inside the printed journal.
    const double printed = print.isNull() ? 0 : print.toDouble();
    // At most one row is left here, as several were refused above; 0 stands for no existing
    // voucher.
    const double existing = r.rows.empty() ? 0 : r.rows.front().value(0).toDouble();
    // Day numbers are compared and the print day itself counts as printed. With a print day of
    // 45322, a new date of 45292 is refused, and so is a new date of 45330 when the existing
    // voucher lies on 45300. A print day of 0 locks nothing.
    if (printed > 0 && (std::floor(qx::dayNumber(date)) <= printed || (existing > 0 && existing <= printed)))
        return QStringLiteral("%1'a ait açılış fişi resmi döküm tarihi içinde.\r\nişlem yapılamıyor!.").arg(yil);
    return QString();
}

int DSonu_IslemSil(const qx::DbConnectionPtr &year, int ay, QString *error)
{
    QX_TRACE("MdlMuhasebe", "DSonu_IslemSil");
    // Period 1 gives source 4 and period 4 gives 7; a period of 0 gives 3 and is refused, so
    // vouchers of other sources are not touched.
    const int kaynak = ay + 3;
    if (kaynak < 4 || kaynak > 7)
        return dsFail(error, QStringLiteral("Dönem seçilmedi.")), -1;
    qx::DbStatus st;
    qx::DbRows r;
    if (!MuhDb::rows(year, QStringLiteral("SELECT RowID FROM MUH_YevmiyeAna WHERE ( [Kaynak Program] = ? ) AND ( Kontrol = True )"),
                     {kaynak}, &r, &st))
        return dsFail(error, st.message), -1;
    bool ok = year->begin(&st);
    for (const auto &row : r.rows) {
        if (!ok)
            break;
        // The lines go before their voucher, and the first failure ends the loop; the rollback
        // then brings back the vouchers already deleted in this call.
        ok = MdlQuxorGenel::MUH_YevmiyeDetaylariSil(row.value(0).toInt(), ServiceDb::DbRef(year)) &&
             MuhDb::exec(year, QStringLiteral("DELETE FROM MUH_YevmiyeAna WHERE RowID = ?"), {row.value(0)}, &st);
    }
    if (ok)
        ok = year->commit(&st);
    if (!ok) {
        if (year->depth() > 0)
            year->rollback();
        return dsFail(error, QStringLiteral("Dönem sonu fişleri silinemedi: %1").arg(st.message)), -1;
    }
    // 0 means the period had no active voucher, which is a success and differs from -1.
    return int(r.rows.size());
}

}  // namespace MdlMuhasebe
