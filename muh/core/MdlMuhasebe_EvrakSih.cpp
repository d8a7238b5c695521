#include "muh/core/MdlMuhasebe_EvrakSih.h"

#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MuhDb.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_RunState.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QPair>

namespace MdlMuhasebe {

namespace {

QDate esDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return qx::dateOfDayNumber(d);
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

qint32 esDay(const QDate &d) { return qint32(qx::dayNumber(d)); }

const QString kEsCols = QStringLiteral("RowID, [Hesap Kodu], [Evrak No], [Açıklama], BA, Tutar, Tarih, [Evrak Türü], Stok, "
                                       "[Özel Kod 1], [Özel Kod 2], [Özel Kod 3]");

}  // namespace

bool evrakSihYaz(const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &work, const EvrakSihGiris &g, qint32 *evrakId,
                 bool *unbalanced, qx::DbStatus *status)
{
    QX_TRACE("MdlMuhasebe", "evrakSihYaz");
    qx::DbStatus st;
    if (unbalanced)
        *unbalanced = false;
    double borc = 0, alacak = 0;
    for (const FisUretSatir &s : g.satirlar)
        (s.ba == 0 ? borc : alacak) += s.tutar;
    if (g.satirlar.isEmpty() || mdlMainLibrary::gf_dbl_round(borc, 2) != mdlMainLibrary::gf_dbl_round(alacak, 2)) {
        if (unbalanced)
            *unbalanced = !g.satirlar.isEmpty();
        return false;
    }
    const auto fail = [&] {
        if (year->depth() > 0)
            year->rollback();
        if (status)
            *status = st;
        return false;
    };
    if (!year->begin(&st))
        return fail();
    const qint32 doc = puYeniRowId_lng(6, year);
    if (doc == 0) {
        st = qx::DbStatus::error(qx::DbFailed, QStringLiteral("Evrak numarası ayrılamadı."));
        return fail();
    }
    for (int i = 0; i < g.satirlar.size(); ++i) {
        const FisUretSatir &s = g.satirlar.at(i);
        const qint32 id = puYeniRowId_lng(5, year);
        if (id == 0) {
            st = qx::DbStatus::error(qx::DbFailed, QStringLiteral("Evrak satırına numara verilemedi."));
            return fail();
        }
        if (!MuhDb::exec(year,
                         QStringLiteral("INSERT INTO TMP_EvrakSih ( RowID, EvrakID, Tarih, [Hesap Kodu], [Evrak Türü], [Evrak No], "
                                        "[Açıklama], [Evrak Tipi], Stok, BA, Tutar, [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] ) "
                                        "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                         {id, doc, s.evrakTarihi.isNull() ? QVariant() : QVariant(qint32(s.evrakTarihi.toDouble())), s.hesapKodu,
                          s.evrakTuru, s.evrakNo, s.aciklama, g.evrakTipi, MuhDb::flag(s.stok), s.ba, s.tutar, s.ozelKod1,
                          s.ozelKod2, s.ozelKod3},
                         &st))
            return fail();
        const qint32 link = g.stokBag.value(i);
        if (!s.stok || link == 0 || !work)
            continue;
        qx::DbRows mv;
        if (!MuhDb::rows(work,
                         QStringLiteral("SELECT Kod, BA, [Birim Fiyat], Tip, [Toplam Tutar], Miktar, [İade] FROM STK_Hareket "
                                        "WHERE ( [KayıtId] = ? ) ORDER BY RowID"),
                         {link}, &mv, &st))
            return fail();
        for (const auto &m : mv.rows) {
            const qint32 mid = puYeniRowId_lng(7, year);
            if (mid == 0) {
                st = qx::DbStatus::error(qx::DbFailed, QStringLiteral("Stok satırına numara verilemedi."));
                return fail();
            }
            QVariantList p{mid, id};
            for (const QVariant &v : m)
                p << v;
            if (!MuhDb::exec(year,
                             QStringLiteral("INSERT INTO TMP_StkHareket ( RowID, [KayıtId], Kod, BA, [Birim Fiyat], Tip, [Toplam Tutar], "
                                            "Miktar, [İade] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                             p, &st))
                return fail();
        }
    }
    if (!year->commit(&st))
        return fail();
    if (evrakId)
        *evrakId = doc;
    return true;
}

namespace {

struct EsRun {
    qx::DbConnectionPtr year;
    const EvrakMuhSecim &secim;
    const EvrakMuhKontrol &kontrol;
    const std::function<void(int, int)> &progress;
    EvrakMuhSonuc &out;
    qx::DbStatus st;
    int done = 0, total = 0;
    // Whether a code is in the chart, asked once a run.
    QHash<QString, bool> chart;

    // A voucher date inside the working period and after the printed journal.
    bool open(const QDate &d) const
    {
        const MdlQuxorGenel::MinMaxDateRecord w = MdlQuxorGenel::MinMaxDate();
        const double S = qx::dayNumber(d);
        return d.isValid() && S >= w.minDate && S <= w.maxDate && !(w.officialDate > 0 && S <= w.officialDate);
    }

    bool accepted(const qx::DbRows &rows)
    {
        for (const auto &r : rows.rows) {
            const QVariantList row{r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5)};
            if (kontrol) {
                if (!kontrol(row))
                    return false;
                continue;
            }
            const QString code = r.value(1).toString();
            auto known = chart.constFind(code);
            if (known == chart.constEnd()) {
                QVariant n;
                if (!MuhDb::scalar(year, QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani WHERE ( [Hesap Kodu] = ? )"), {code},
                                   &n, &st))
                    return false;
                known = chart.insert(code, n.toLongLong() > 0);
            }
            if (!*known)
                return false;
        }
        return true;
    }

    // One voucher of the rows; false only when a statement failed.
    bool write(const qx::DbRows &rows, const QDate &date, const QString &desc, const EvrakMuhGrup &g)
    {
        if (rows.rows.empty())
            return true;
        if (!accepted(rows)) {
            ++out.reddedilen;
            return st.ok();
        }
        ClsMUH m;
        m.setInteractive(false);
        m.setCN(year);
        m.setCNHsp(year);
        m.setYA_fTip(4);
        m.setYA_kaynak(8);
        m.setYA_tarih(date);
        m.setYA_ack(desc);
        m.setYA_oKod1(g.ozelKod1);
        m.setYA_oKod2(g.ozelKod2);
        m.setYA_oKod3(g.ozelKod3);
        if (m.YA_saveStart(0, false, false, MdlQuxorGenel::APP_UserName()) == 0) {
            st = m.lastStatus();
            return false;
        }
        int lines = 0;
        QVariantList ids;
        for (const auto &r : rows.rows) {
            const bool stok = r.value(8).toBool() || r.value(8).toInt() != 0;
            m.setYD_hKod(r.value(1));
            m.setYD_no(r.value(2));
            m.setYD_ack(r.value(3));
            m.setYD_ba(r.value(4));
            m.setYD_tutar(r.value(5));
            m.setYD_tarih(r.value(6).isNull() ? QVariant() : QVariant(esDate(r.value(6))));
            m.setYD_tur(r.value(7));
            m.setYD_stok(stok);
            m.setYD_oKod1(r.value(9));
            m.setYD_oKod2(r.value(10));
            m.setYD_oKod3(r.value(11));
            m.setYD_Ref(0);
            const qint32 line = m.YD_save(0);
            if (line < 0) {
                st = m.lastStatus();
                m.YA_saveCancel();
                return false;
            }
            ++lines;
            if (stok && m.STK()) {
                qx::DbRows mv;
                if (!MuhDb::rows(year,
                                 QStringLiteral("SELECT Kod, Miktar, [Birim Fiyat], [İade], [Toplam Tutar], Tip FROM TMP_StkHareket "
                                                "WHERE ( [KayıtId] = ? ) ORDER BY RowID"),
                                 {r.value(0)}, &mv, &st)) {
                    m.YA_saveCancel();
                    return false;
                }
                for (const auto &s : mv.rows) {
                    m.STK()->setYD_Ref(line);
                    m.STK()->setKod(s.value(0));
                    m.STK()->setMiktar(s.value(1));
                    m.STK()->setBFiyat(s.value(2));
                    m.STK()->setIade(s.value(3));
                    m.STK()->setTutarT(s.value(4));
                    m.STK()->setTip(s.value(5));
                    if (m.STK()->Save() <= 0) {
                        st = m.STK()->lastStatus();
                        m.YA_saveCancel();
                        return false;
                    }
                }
            }
            if (stok && !MuhDb::exec(year, QStringLiteral("DELETE FROM TMP_StkHareket WHERE ( [KayıtId] = ? )"), {r.value(0)}, &st)) {
                m.YA_saveCancel();
                return false;
            }
            ids << r.value(0);
        }
        // The staged rows go in the voucher's own transaction, a few hundred a statement.
        for (qsizetype at = 0; at < ids.size(); at += 500) {
            const QVariantList part = ids.mid(at, 500);
            QStringList marks;
            for (qsizetype i = 0; i < part.size(); ++i)
                marks << QStringLiteral("?");
            if (!MuhDb::exec(year,
                             QStringLiteral("DELETE FROM TMP_EvrakSih WHERE ( RowID IN ( %1 ) )").arg(marks.join(QStringLiteral(", "))),
                             part, &st)) {
                m.YA_saveCancel();
                return false;
            }
        }
        done += int(rows.rows.size());
        if (progress)
            progress(done, total);
        if (m.YA_saveEnd() != 0) {
            ++out.fis;
            out.satir += lines;
        }
        return true;
    }
};

}  // namespace

bool puEvrakMuhasebelestir(const qx::DbConnectionPtr &year, const EvrakMuhSecim &secim, const EvrakMuhKontrol &kontrol,
                           const std::function<void(int, int)> &progress, EvrakMuhSonuc *sonuc, qx::DbStatus *status)
{
    QX_TRACE("MdlMuhasebe", "puEvrakMuhasebelestir");
    EvrakMuhSonuc local;
    EvrakMuhSonuc &out = sonuc ? *sonuc : local;
    out = EvrakMuhSonuc();
    // The working period and the printed journal as the year file holds them now.
    MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(year), true);
    EsRun run{year, secim, kontrol, progress, out, {}, 0, 0};
    const auto fail = [&] {
        if (status)
            *status = run.st;
        return false;
    };
    const qint32 ilk = esDay(secim.ilk), son = esDay(secim.son);
    QVariant n;
    QStringList refs;
    QVariantList refParams{ilk, son};
    for (const EvrakMuhGrup &g : secim.gruplar) {
        refs << QStringLiteral("?");
        refParams << g.ref;
    }
    if (refs.isEmpty())
        return true;
    if (!MuhDb::scalar(year,
                       QStringLiteral("SELECT COUNT(*) FROM TMP_EvrakSih WHERE ( Tarih BETWEEN ? AND ? ) AND ( [Evrak Tipi] IN ( %1 ) )")
                           .arg(refs.join(QStringLiteral(", "))),
                       refParams, &n, &run.st))
        return fail();
    run.total = n.toInt();
    for (const EvrakMuhGrup &g : secim.gruplar) {
        if (secim.aralik <= 0) {
            // The group's rows once, then document by document in the order
            // of their descriptions.
            qx::DbRows all;
            if (!MuhDb::rows(year,
                             QStringLiteral("SELECT %1, EvrakID FROM TMP_EvrakSih WHERE ( [Evrak Tipi] = ? ) AND ( Tarih BETWEEN ? AND ? ) "
                                            "ORDER BY Tarih, [Evrak No], RowID")
                                 .arg(kEsCols),
                             {g.ref, ilk, son}, &all, &run.st))
                return fail();
            QMap<QPair<QString, qint64>, qx::DbRows> docs;
            for (const auto &r : all.rows) {
                qx::DbRows &d = docs[{r.value(3).toString(), r.value(12).toLongLong()}];
                d.rows.push_back(r);
            }
            for (auto it = docs.cbegin(); it != docs.cend(); ++it) {
                const qx::DbRows &rows = it.value();
                const QDate date = esDate(rows.rows.front().value(6));
                // A document dated into a closed period stays staged, as a period's would.
                if (!run.open(date)) {
                    out.kapaliDonem << QStringLiteral("%1|%2").arg(g.ref).arg(date.toString(QStringLiteral("dd.MM.yyyy")));
                    continue;
                }
                const QString desc = secim.evrakAciklama ? it.key().first : g.aciklama;
                if (!run.write(rows, date, desc, g))
                    return fail();
            }
            continue;
        }
        for (const mdlString::DatePeriod &p : mdlString::datePeriods(secim.ilk, secim.son, secim.aralik)) {
            qx::DbRows rows;
            if (!MuhDb::rows(year,
                             QStringLiteral("SELECT %1 FROM TMP_EvrakSih WHERE ( [Evrak Tipi] = ? ) AND ( Tarih BETWEEN ? AND ? ) "
                                            "ORDER BY Tarih, [Evrak No], RowID")
                                 .arg(kEsCols),
                             {g.ref, esDay(p.start), esDay(p.end)}, &rows, &run.st))
                return fail();
            if (rows.rows.empty())
                continue;
            if (!run.open(p.end)) {
                out.kapaliDonem << QStringLiteral("%1|%2").arg(g.ref).arg(p.end.toString(QStringLiteral("dd.MM.yyyy")));
                continue;
            }
            if (!run.write(rows, p.end, g.aciklama, g))
                return fail();
        }
    }
    return true;
}

}  // namespace MdlMuhasebe
