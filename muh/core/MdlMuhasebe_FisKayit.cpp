/*
 * Stores an edited voucher from its work copy into the year file and logs the state it replaces.
 * prFisKayit logs the old lines, posts header and lines through ClsMUH, renumbers the work copy to
 * the stored ids and checks the stored sums before it ends the save. Two units run side by side,
 * the ClsMUH save on the year file and a transaction on the work copy, and the work copy is
 * committed last. Any failure before YA_saveEnd cancels the save, and the uncommitted work unit
 * leaves the copy as it was.
 */
#include "muh/core/MdlMuhasebe_FisKayit.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MdlMuhasebe_FisUret.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QLocale>

namespace MdlMuhasebe {

// Copies the voucher inside the database with INSERT ... SELECT, so it logs what is stored at the
// moment of the call and has to run before a save overwrites it. An empty lineIds logs all lines;
// headerOnly logs none. Without a connection it uses the broker's.
bool LOGSave(int kind, qint32 rowId, const qx::DbConnectionPtr &cnIn, const QList<qint32> &lineIds, bool headerOnly)
{
    QX_TRACE("MdlMuhasebe", "LOGSave");
    const qx::DbConnectionPtr cn = cnIn ? cnIn : mdlQuxorDB::puCn_ado(1);
    if (!cn)
        return false;
    // 0 means that no id could be had, and nothing is logged.
    const qint32 logId = puYeniRowId_lng(0, cn);
    if (logId == 0)
        return false;
    // To the minute, as the log window lists it.
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute()));
    qx::DbStatus st;
    if (!MuhDb::exec(cn,
                     QStringLiteral("INSERT INTO LOG_YevmiyeAna ( RowID, [İşlem Tarihi], [İşlem Tipi], Kontrol, [Referans No], "
                                    "[Yevmiye No], Tarih, [Açıklama], [Borç], [Alacak], [Özel Kod 1], [Özel Kod 2], "
                                    "[Özel Kod 3], [Fiş Tipi], [Kaynak Program], SpclTag, [Kayıt Sahibi] ) "
                                    "SELECT ?, ?, ?, Kontrol, [Referans No], [Yevmiye No], Tarih, [Açıklama], [Borç], "
                                    "[Alacak], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], [Fiş Tipi], [Kaynak Program], "
                                    "SpclTag, [Kayıt Sahibi] FROM MUH_YevmiyeAna WHERE ( RowID = ? )"),
                     {logId, qx::dayNumber(now), kind, rowId}, &st))
        return false;
    if (headerOnly)
        return true;
    // Stok is written as a constant 0, since the stock movements of the lines are not copied with
    // them.
    QString sql = QStringLiteral("INSERT INTO LOG_YevmiyeDetay ( YevmiyeRowID, Stok, [Hesap Kodu], [Evrak No], [Açıklama], BA, "
                                 "Tutar, [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], [Evrak Tarihi], [Evrak Türü], SpclTag ) "
                                 "SELECT ?, 0, [Hesap Kodu], [Evrak No], [Açıklama], BA, Tutar, [Özel Kod 1], "
                                 "[Özel Kod 2], [Özel Kod 3], [Evrak Tarihi], [Evrak Türü], SpclTag FROM MUH_YevmiyeDetay "
                                 "WHERE ( YevmiyeRowID = ? )");
    // The order follows the marks in the statement: the log's id for the SELECT list, then the
    // voucher's id for the WHERE, then any line ids.
    QVariantList params{logId, rowId};
    // Ids 12 and 15 add "AND ( RowID IN ( ?, ? ) )". The voucher condition stays in force, so an
    // id from another voucher logs nothing.
    if (!lineIds.isEmpty()) {
        QStringList marks;
        for (qint32 id : lineIds) {
            marks << QStringLiteral("?");
            params << id;
        }
        sql += QStringLiteral(" AND ( RowID IN ( %1 ) )").arg(marks.join(QStringLiteral(", ")));
    }
    sql += QStringLiteral(" ORDER BY RowID");
    return MuhDb::exec(cn, sql, params, &st);
}

// Only the value "1", spaces aside, turns the log on; an empty or different value leaves it off.
bool logSwitchOn()
{
    const QVariant v = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("MUH_LOG_FILE"),
                                               QStringLiteral("DEGISTIR"), MdlQuxorGenel::PrmCommonDefinitions, 0);
    return v.toString().trimmed() == QLatin1String("1");
}

namespace {

// One line of the work copy in memory. state holds the FisRowState values (0 unchanged, 1 new, 2
// changed, 3 deleted); ba is 0 for debit and 1 for credit; id is the work copy's RowID, which for
// a new line is not the id it will be stored under.
struct WorkLine {
    qint32 id = 0;
    int state = 0;
    QVariant evrakTarihi;
    QString hesapKodu;
    int evrakTuru = 5;
    QString evrakNo, aciklama, ok1, ok2, ok3, spclTag;
    int ba = 0;
    double tutar = 0;
    bool stok = false;
};

// Appends to out in RowID order, the order in which the lines are later posted. The values are
// read by position, so the SELECT list and the indexes below must change together. A NULL state
// counts as unchanged.
bool readLines(const qx::DbConnectionPtr &work, QList<WorkLine> &out)
{
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(work,
                     QStringLiteral("SELECT RowID, IIF( RowState IS NULL, 0, RowState ), [Evrak Tarihi], [Hesap Kodu], "
                                    "[Evrak Türü], [Evrak No], [Açıklama], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], "
                                    "SpclTag, BA, Tutar, Stok FROM MUH_YevmiyeDetay ORDER BY RowID"),
                     {}, &r, &st))
        return false;
    for (const auto &v : r.rows) {
        WorkLine l;
        l.id = v.at(0).toInt();
        l.state = v.at(1).toInt();
        l.evrakTarihi = v.at(2);
        l.hesapKodu = v.at(3).toString();
        l.evrakTuru = v.at(4).isNull() ? 5 : v.at(4).toInt();
        l.evrakNo = v.at(5).toString();
        l.aciklama = v.at(6).toString();
        l.ok1 = v.at(7).toString();
        l.ok2 = v.at(8).toString();
        l.ok3 = v.at(9).toString();
        l.spclTag = v.at(10).toString();
        l.ba = v.at(11).toInt();
        l.tutar = v.at(12).toDouble();
        l.stok = v.at(13).toInt() != 0;
        out << l;
    }
    return true;
}

bool askSourceChange()
{
    return qx::Messages(QStringLiteral("FrmMuhFisDetay.prFisKayit"))
        .ask(QStringLiteral("ilgili fiş başka kaynaktan oluşturulmuş.\r\nkaynak muhasebe olarak değiştirilsin mi?"), true);
}

// The save's failure in the user's words: what failed and why.
void showSaveFailure(const QString &why)
{
    qx::Messages(QStringLiteral("FrmMuhFisDetay.prFisKayit"))
        .say(why.isEmpty() ? QStringLiteral("Fiş kaydedilemedi.") : QStringLiteral("Fiş kaydedilemedi: ") + why,
             qx::IconCritical);
}

}  // namespace

// Returns the stored RowID, or 0 when nothing was stored. fisRowId is both input (0 for a new
// voucher) and output, and is written on success alone.
qint32 prFisKayit(const qx::DbConnectionPtr &mainDB, const qx::DbConnectionPtr &tempDB, qint32 &fisRowId,
                  const FisKayitProgress &progress)
{
    QX_TRACE("FrmMuhFisDetay", "prFisKayit");
    if (!mainDB || !tempDB) {
        showSaveFailure(QStringLiteral("veritabanı bağlantısı yok."));
        return 0;
    }
    QList<WorkLine> lines;
    if (!readLines(tempDB, lines)) {
        showSaveFailure(QStringLiteral("fişin çalışma kopyası okunamadı."));
        return 0;
    }
    if (progress)
        progress(0, int(lines.size()));

    // The stored state of what is about to change: changed and deleted lines.
    if (fisRowId != 0 && logSwitchOn()) {
        // Logged before YA_saveStart, while the year file still holds the old amounts. New lines
        // are left out because they have no stored state yet.
        QList<qint32> ids;
        for (const WorkLine &l : lines)
            if (l.state == 2 || l.state == 3)
                ids << l.id;
        if (!ids.isEmpty() && !LOGSave(0, fisRowId, mainDB, ids)) {
            showSaveFailure(QStringLiteral("değişiklik günlüğü yazılamadı."));
            return 0;
        }
    }

    qx::DbRows h;
    qx::DbStatus st;
    if (!MuhDb::rows(tempDB,
                     QStringLiteral("SELECT Kontrol, [Fiş Tipi], Tarih, [Kaynak Program], SpclTag, [Açıklama], [Özel Kod 1], "
                                    "[Özel Kod 2], [Özel Kod 3] FROM MUH_YevmiyeAna"),
                     {}, &h, &st) ||
        h.rows.empty()) {
        // Two cases share this exit: the statement failed, and its own message is shown, or it ran
        // and found no header row.
        showSaveFailure(st.ok() ? QStringLiteral("fişin başlığı çalışma kopyasında yok.") : st.message);
        return 0;
    }
    const QVector<QVariant> &hv = h.rows.front();

    ClsMUH m;
    m.setCN(mainDB);
    m.setCNHsp(mainDB);
    m.setYA_kontrol(hv.at(0).isNull() ? QVariant(true) : QVariant(hv.at(0).toInt() != 0));
    m.setYA_fTip(hv.at(1));
    m.setYA_tarih(hv.at(2).isNull() ? QVariant() : QVariant(hv.at(2).toDouble()));
    // A missing source counts as 1, accounting. For another source the user decides: if the change
    // is declined, source and SpclTag are carried over; if accepted, the source becomes 1 and the
    // tag is not passed on.
    const int kaynak = hv.at(3).isNull() ? 1 : hv.at(3).toInt();
    if (kaynak != 1 && !askSourceChange()) {
        m.setYA_kaynak(kaynak);
        m.setYA_spclTag(hv.at(4));
    } else {
        m.setYA_kaynak(1);
    }
    m.setYA_ack(hv.at(5));
    m.setYA_oKod1(hv.at(6));
    m.setYA_oKod2(hv.at(7));
    m.setYA_oKod3(hv.at(8));
    // From here a save is open on the year file, so every failure up to YA_saveEnd has to call
    // YA_saveCancel before it returns.
    const qint32 id = m.YA_saveStart(fisRowId, false, false, QString());
    if (id == 0) {
        showSaveFailure(m.lastStatus().message);
        return 0;
    }

    // Work-copy changes follow the posting: kept in one unit that is
    // committed only when the voucher was stored.
    ServiceDb::Transaction work(tempDB);
    if (!work.isActive()) {
        m.YA_saveCancel();
        qx::MessageRequest req;
        req.text = QStringLiteral("Fiş kaydedilmedi: çalışma kopyasında işlem başlatılamadı (%1).").arg(work.error());
        req.buttons = qx::MsgOk;
        req.icon = qx::IconExclamation;
        req.source = QStringLiteral("FrmMuhFisDetay.prFisKayit");
        qx::showMessage(req);
        return 0;
    }
    struct Move {
        qint32 from, to;
    };
    // Collects work id and stored id of each posted line. The work copy is renumbered after the
    // loop, because the stock movements are still looked up by the old ids inside it.
    QList<Move> moves;
    QList<qint32> gone;
    int done = 0;
    bool ok = true;
    QString declined;
    for (const WorkLine &l : lines) {
        // Unchanged lines are not written again, but their amounts must enter the totals. Without
        // them YA_tutarB and YA_tutarA would fall short of the stored sums and the comparison
        // further down would refuse the save.
        if (l.state == 0) {
            if (l.ba == 0)
                m.setYA_tutarB(m.YA_tutarB() + l.tutar);
            else if (l.ba == 1)
                m.setYA_tutarA(m.YA_tutarA() + l.tutar);
        } else if (l.state == 1 || l.state == 2) {
            // The work copy holds dates as day numbers, while the line setter is given a date;
            // NULL stays empty.
            m.setYD_tarih(l.evrakTarihi.isNull() ? QVariant() : QVariant(qx::dateOfDayNumber(l.evrakTarihi.toDouble())));
            m.setYD_hKod(l.hesapKodu);
            m.setYD_ba(l.ba);
            m.setYD_tutar(l.tutar);
            m.setYD_tur(l.evrakTuru);
            m.setYD_no(l.evrakNo);
            m.setYD_ack(l.aciklama);
            m.setYD_oKod1(l.ok1);
            m.setYD_oKod2(l.ok2);
            m.setYD_oKod3(l.ok3);
            m.setYD_stok(l.stok);
            m.setYD_spclTag(l.spclTag);
            // 0 asks for a new line, an id rewrites the stored one. The answer has three cases:
            // negative is a failure, 0 means the line was not stored, and a positive value is its
            // stored id.
            const qint32 lineId = m.YD_save(l.state == 1 ? 0 : l.id);
            if (lineId < 0) {
                ok = false;
                break;
            }
            if (lineId == 0) {
                if (l.tutar == 0 || l.hesapKodu.trimmed().isEmpty())
                    continue;  // no account or amount: not stored, kept as it is
                // The chart check left the line's account unusable (the user
                // declined to define it): the voucher is not stored without it.
                declined = l.hesapKodu.trimmed();
                ok = false;
                break;
            }
            // A changed line drops its stored movements first and gets them again from the work
            // copy below. Without this each save would add the same movements once more.
            if (l.state == 2 && m.STK() && !m.STK()->Delete(lineId)) {
                ok = false;
                break;
            }
            if (l.stok && m.STK()) {
                qx::DbRows s;
                if (!MuhDb::rows(tempDB,
                                 QStringLiteral("SELECT Kod, Miktar, [Birim Fiyat], Tip, [Toplam Tutar], [İade] FROM STK_Hareket "
                                                "WHERE ( [KayıtId] = ? ) ORDER BY RowID"),
                                 {l.id}, &s, &st)) {
                    ok = false;
                    break;
                }
                // The break in this loop leaves only the movements, so ok is tested again after it
                // to leave the line loop too.
                for (const auto &v : s.rows) {
                    ClsSTK *k = m.STK();
                    k->setKod(v.at(0));
                    k->setMiktar(v.at(1));
                    k->setBFiyat(v.at(2));
                    k->setTip(v.at(3));
                    k->setTutarT(v.at(4));
                    k->setIade(v.at(5).toInt() != 0);
                    if (k->Save() < 0) {
                        ok = false;
                        break;
                    }
                }
                if (!ok)
                    break;
            }
            // Recorded even when both ids are equal, as the renumbering also sets the line's
            // RowState back to 0.
            moves << Move{l.id, lineId};
        } else if (l.state == 3) {
            m.YD_delete(l.id);
            // Remembered so that the line and its movements also leave the work copy, inside the
            // work unit.
            gone << l.id;
        }
        if (progress)
            progress(++done, int(lines.size()));
    }
    if (!ok) {
        m.YA_saveCancel();
        if (!declined.isEmpty()) {
            qx::MessageRequest req;
            req.text = QStringLiteral("'%1' hesabı kullanılamıyor; satır ve fiş kaydedilmedi.").arg(declined);
            req.buttons = qx::MsgOk;
            req.icon = qx::IconExclamation;
            req.source = QStringLiteral("FrmMuhFisDetay.prFisKayit");
            qx::showMessage(req);
        } else {
            // The posting's own error goes first. If ClsMUH reports none, the failure came from
            // reading the work copy, and st holds its message.
            showSaveFailure(m.failed() ? m.lastStatus().message : st.message);
        }
        return 0;
    }
    // The work copy first, so that a failure there leaves the voucher unstored.
    // Identifiers move in two steps: a stored id may equal a work id not moved yet.
    constexpr qint64 kPark = -2000000000;
    // Cash twins keep pointing at their lines through the moves.
    const bool twins = kasaBagVar(tempDB);
    // Without cash links there is nothing to move and the step counts as done.
    const auto moveLink = [&](qint64 from, qint64 to) {
        return !twins || MuhDb::exec(tempDB, QStringLiteral("UPDATE MUH_YevmiyeDetay SET KasaRowID = ? WHERE ( KasaRowID = ? )"),
                                     {to, from}, &st);
    };
    for (int i = 0; ok && i < moves.size(); ++i)
        ok = MuhDb::exec(tempDB, QStringLiteral("UPDATE MUH_YevmiyeDetay SET RowID = ?, RowState = 0 WHERE ( RowID = ? )"),
                         {kPark + i, moves[i].from}, &st) &&
             MuhDb::exec(tempDB, QStringLiteral("UPDATE STK_Hareket SET [KayıtId] = ? WHERE ( [KayıtId] = ? )"),
                         {kPark + i, moves[i].from}, &st) &&
             moveLink(moves[i].from, kPark + i);
    // Uses the same index i as the first pass to find each parked line again, so moves must not
    // change between the two loops.
    for (int i = 0; ok && i < moves.size(); ++i)
        ok = MuhDb::exec(tempDB, QStringLiteral("UPDATE MUH_YevmiyeDetay SET RowID = ? WHERE ( RowID = ? )"),
                         {moves[i].to, kPark + i}, &st) &&
             MuhDb::exec(tempDB, QStringLiteral("UPDATE STK_Hareket SET [KayıtId] = ? WHERE ( [KayıtId] = ? )"),
                         {moves[i].to, kPark + i}, &st) &&
             moveLink(kPark + i, moves[i].to);
    for (qint32 g : gone)
        ok = ok && MuhDb::exec(tempDB, QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE ( RowID = ? )"), {g}, &st) &&
             MuhDb::exec(tempDB, QStringLiteral("DELETE FROM STK_Hareket WHERE ( [KayıtId] = ? )"), {g}, &st);
    // No WHERE is needed, as the work copy holds a single voucher. For a new one this replaces the
    // header's RowID 0 with the stored id.
    ok = ok && MuhDb::exec(tempDB, QStringLiteral("UPDATE MUH_YevmiyeDetay SET YevmiyeRowID = ?"), {id}, &st) &&
         MuhDb::exec(tempDB, QStringLiteral("UPDATE MUH_YevmiyeAna SET RowID = ?"), {id}, &st);
    if (!ok) {
        m.YA_saveCancel();
        showSaveFailure(st.message);
        return 0;
    }
    // The stored lines decide, inside the save's unit: they must balance and
    // be what the work copy showed (a copy older than another save would put
    // its old amounts into the totals).
    qx::DbRows sums;
    // Sums the two sides from the year file itself, not from the lines in memory, so that lines
    // changed there by others count too.
    if (!MuhDb::rows(mainDB,
                     QStringLiteral("SELECT %1, %2 FROM MUH_YevmiyeDetay WHERE ( YevmiyeRowID = ? )")
                         .arg(MuhDb::sideSum(QStringLiteral("[BA]"), QStringLiteral("[Tutar]"), 0),
                              MuhDb::sideSum(QStringLiteral("[BA]"), QStringLiteral("[Tutar]"), 1)),
                     {id}, &sums, &st)) {
        m.YA_saveCancel();
        showSaveFailure(st.message);
        return 0;
    }
    // Rounding to two decimals makes the plain comparisons below usable: 0.1 + 0.2 adds up to
    // 0.30000000000000004 in a double and would otherwise differ from 0.3. No result row counts as
    // 0.
    const double storedB = sums.rows.empty() ? 0 : mdlMainLibrary::gf_dbl_round(sums.rows.front().value(0).toDouble(), 2);
    const double storedA = sums.rows.empty() ? 0 : mdlMainLibrary::gf_dbl_round(sums.rows.front().value(1).toDouble(), 2);
    if (storedB != storedA) {
        m.YA_saveCancel();
        showSaveFailure(QStringLiteral("fişin satırları denk değil (borç %1, alacak %2).")
                            .arg(QLocale(QLocale::Turkish).toString(storedB, 'f', 2), QLocale(QLocale::Turkish).toString(storedA, 'f', 2)));
        return 0;
    }
    // A balanced voucher can still be out of date. If the copy shows 100 on each side as unchanged
    // and another save has since made both 120, the stored sums are 120 against totals of 100, and
    // the save stops.
    if (storedB != m.YA_tutarB() || storedA != m.YA_tutarA()) {
        m.YA_saveCancel();
        showSaveFailure(QStringLiteral("fiş, açıldıktan sonra başka bir yerde değiştirilmiş. Fişi kapatıp yeniden açın."));
        return 0;
    }
    const qint32 stored = m.YA_saveEnd();
    if (stored == 0) {
        // A 0 without a recorded failure ends the call without a message.
        if (m.failed())
            showSaveFailure(m.lastStatus().message);
        return 0;  // the work unit rolls back
    }
    // Committed after the voucher, not before. The other way round, a failing YA_saveEnd would
    // leave a work copy whose lines say unchanged although they were not stored.
    if (!work.commit()) {
        // The voucher is stored; the work copy could not follow. Re-reading it
        // from the year file keeps the editor on what was written; a copy that
        // fails too leaves the editor's lines as typed, which is what was stored.
        (void)MUH_FisKopyala(mainDB, tempDB, stored, 7, 0, 1);
    }
    // Set this late so that a failed first save leaves 0, and the next attempt starts again as a
    // new voucher.
    fisRowId = stored;
    return stored;
}

}  // namespace MdlMuhasebe
