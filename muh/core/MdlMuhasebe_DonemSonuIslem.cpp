/*
 * Runs the steps of a period end in the order of their groups and then handles the vouchers they
 * left. dsonuSatirlari lists the steps, stored templates together with four built-in ones, and
 * DSONU_Islem walks the checked ones: it builds lines in the work database, saves them as a
 * voucher or reads a statement. The steps share one work database, one inflation list and one
 * message list, and the steps for the next year switch the program's working year, which is set
 * back after each row. Vouchers with an after-action are gathered on the way and passed to
 * DSONU_DigerIslem only when the run got to its end.
 */
#include "muh/core/MdlMuhasebe_DonemSonuIslem.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MdlMuhasebe_Sihirbaz.h"
#include "muh/core/MdlMuhasebe_Tablo.h"
#include "muh/core/MuhDb.h"
#include "muh/core/clsEnfProcessList.h"
#include "muh/core/mdlDemirbas.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include <algorithm>
#include <cmath>

namespace MdlMuhasebe {

namespace {

// Three ids give "?, ?, ?". An empty list gives an empty text and so an empty IN list, which is
// why DSONU_DigerIslem checks its lists before calling the functions that use this.
QString dsiYerler(int n)
{
    QStringList q;
    for (int i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return q.join(QStringLiteral(", "));
}

// Must be given the same list as dsiYerler, so that each placeholder gets exactly one value.
QVariantList dsiIds(const QList<qint32> &ids)
{
    QVariantList out;
    for (qint32 id : ids)
        out << id;
    return out;
}

// The working year of the taxpayer: its year file becomes the kind-1 connection.
bool dsiYil(int year)
{
    // Makes repeated calls cheap: DSONU_Islem sets the year back after each row, and mostly
    // nothing has changed.
    if (mdlQuxorDB::puYil_int() == year)
        return true;
    // The connection of the old year is closed before the year number changes. Pointers to it
    // fetched earlier should not be used after a switch; ask puCn_ado(1) again.
    mdlQuxorDB::APP_DBClose(1);
    mdlQuxorDB::puYilSet(year);
    return mdlQuxorDB::puMukDosSet(QString::number(year) + QStringLiteral("muh.wdb"));
}

bool dsiFail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

}  // namespace

// The numbers are also the running order, as the steps are sorted by them, and DSONU_Islem
// switches on the same values; a new group needs a case there too.
const QList<DsonuGrup> &puDsonuGrupListe_obj()
{
    static const QList<DsonuGrup> list = {{100, QStringLiteral("Gelir Tablosu öncesi (Cari Yıl)"), QStringLiteral("AnaGrup")},
                                          {150, QStringLiteral("Gelir Tablosu (Cari Yıl)"), QStringLiteral("AraGrup")},
                                          {200, QStringLiteral("Bilanço öncesi (Cari Yıl)"), QStringLiteral("AnaGrup")},
                                          {220, QStringLiteral("Bilanço (Cari Yıl)"), QStringLiteral("AraGrup")},
                                          {240, QStringLiteral("Kapanış fişi (Cari Yıl)"), QStringLiteral("AraGrup")},
                                          {260, QStringLiteral("Açılış fişi (Sonraki Yıl)"), QStringLiteral("AraGrup")},
                                          {300, QStringLiteral("Açılış fişi sonrası (Sonraki Yıl)"), QStringLiteral("AnaGrup")}};
    return list;
}

bool dsonuSatirlari(const qx::DbConnectionPtr &year, int ay, QList<DsonuSatir> *result, QString *error)
{
    QList<DsonuSatir> &out = *result;
    // Emptied first, so after a failed read the caller holds an empty list and not the steps of an
    // earlier call.
    out.clear();
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(year,
                     QStringLiteral("SELECT RowID, [Sihirbaz Adı], [Sihirbaz Grup], [Sıralama], fld_00_enflasyonTipæ, fld_00_digeræ "
                                    "FROM MUH_SihirbazAna WHERE ( [Sihirbaz Tipi] = 4 ) ORDER BY [Sihirbaz Grup], [Sıralama]"),
                     {}, &r, &st)) {
        if (error)
            *error = QStringLiteral("Dönem sonu sihirbazları okunamadı: ") + st.message;
        return false;
    }
    for (const auto &v : r.rows) {
        DsonuSatir s;
        s.RowID = v.value(0).toInt();
        s.Adi = v.value(1).toString();
        s.Grup = v.value(2).toInt();
        s.Siralama = v.value(3).toInt();
        s.enflasyonTip = v.value(4).toInt();
        s.diger = v.value(5).toInt();
        s.RowFormat = s.Grup == 3 ? QStringLiteral("YeniDonem") : QStringLiteral("Default");
        out << s;
    }
    // The built-in steps are not in the table. They get the ids -1 to -4, and their groups 150,
    // 220, 240 and 260 place them between the template groups 100, 200 and 300.
    const struct
    {
        qint32 id;
        const char *name;
        int grup;
    } fixed[] = {{-1, "Gelir Tablosu Oluştur", 150}, {-2, "Bilanço Oluştur", 220}, {-3, "Kapanış Fişi Oluştur", 240},
                 {-4, "Açılış Fişi Oluştur", 260}};
    for (const auto &f : fixed) {
        DsonuSatir s;
        s.RowID = f.id;
        s.Adi = QString::fromUtf8(f.name);
        s.Grup = f.grup;
        s.RowFormat = QStringLiteral("AraGrup");
        // The closing and opening steps start checked only in period 4. For period 2 the two
        // statements are checked, and groups 240 and 260 are not.
        s.Check = f.grup < 240 || ay == 4;
        out << s;
    }
    // Brings the built-in steps, appended last, to their places. Steps with the same group and
    // order number keep the order they were read in, so the run is the same each time.
    std::stable_sort(out.begin(), out.end(), [](const DsonuSatir &a, const DsonuSatir &b) {
        return a.Grup != b.Grup ? a.Grup < b.Grup : a.Siralama < b.Siralama;
    });
    return true;
}

// Binds the fixed-asset calls of the run to the real register. The first two lambdas fetch
// connection 4 when they are called, so the record can be made before that database is open.
DsonuDemirbas dsonuDemirbasKaydi()
{
    DsonuDemirbas d;
    d.tarihteKayit = [](const QDate &e) { return mdlDemirbas::puDmrbsTarihteKayit_lng(mdlQuxorDB::puCn_ado(4), e); };
    d.donemIslem = [](int type, const QDate &s, const QDate &e, QStringList &messages, clsEnfProcessList *list) {
        return mdlDemirbas::puDmrbsDonemIslem(mdlQuxorDB::puCn_ado(4), type, s, e, true, messages, list);
    };
    d.enf2023Karsilastir = [](const QDate &e) { return mdlDemirbas::puEnf2023Karsilastir_int(e); };
    return d;
}

bool DSONU_Islem(DsonuIstek &r, DsonuSonuc *out)
{
    QX_TRACE_ARGS("MdlMuhasebe", "DSONU_Islem", gf_str_traceParam("ay", r.ay));
    DsonuSonuc local;
    DsonuSonuc &res = out ? *out : local;
    // Kept for the whole run: later steps change the working year, and this is the year to go back
    // to.
    const int Y = mdlQuxorDB::puYil_int();
    // A period outside 1 to 4 is pulled to the nearest one, so 0 runs as 1. Period 2 then gives
    // source 5, by which DSonu_IslemSil later finds its vouchers.
    const int ay = qBound(1, r.ay, 4);
    const QDate E = tabloDonemSonu(Y, ay);
    const int kaynak = ay + 3;
    const QString N = mdlQuxorDB::puMukDir_str() + QString::number(Y + 1) + QStringLiteral("muh.wdb");
    const qx::DbConnectionPtr year = mdlQuxorDB::puCn_ado(1);
    const qx::DbEngine engine = year ? year->engine() : qx::DbEngine::Sqlite;
    // Looked up once, before any step. Without a file for the next year the steps of groups 260
    // and 300 do nothing.
    const bool nextThere = qx::DbConnection::exists(N, engine);
    const DsonuDemirbas &fa = r.demirbas;
    // False also when the request has no comparison function; the run then takes the balance sheet
    // by period.
    const bool T = fa.enf2023Karsilastir && fa.enf2023Karsilastir(E) == 0;
    QString err;
    qx::DbConnectionPtr work = DSONU_TmpfileOpen(year, &err);
    if (!work) {
        res.mesajlar << err;
        return false;
    }
    clsEnfProcessList list;
    QList<DsonuDigerSatir> diger;
    // The fixed-asset route, taken when the register holds assets on E.
    bool F = false;
    QDate S;
    // The order of the tests matters: the user is asked only when inflation adjustment is on and
    // the register reports at least one asset on E.
    if (r.enflasyonDuzeltmesi && fa.tarihteKayit && fa.tarihteKayit(E) >= 1 && r.demirbasSor &&
        r.demirbasSor(QStringLiteral("'Demirbaş İşlemleri' nde kayıtlara rastlandı. \r\nDüzeltme ve Amortisman işlemlerini \r\n"
                                     "'Demirbaş İşlemleri' nden yapalım mı?"))) {
        // The templates of type 1 are switched off in the caller's own list, because the
        // fixed-asset calls below do this work instead; leaving them checked would do it twice.
        for (DsonuSatir &s : r.satirlar)
            if (s.enflasyonTip == 1)
                s.Check = false;
        // The first day of the quarter: period 1 gives month 1, period 2 gives 4, period 4 gives
        // 10.
        S = QDate(Y, 3 * ay - 2, 1);
        F = true;
    }
    // With T set, operation 3 runs before any template; otherwise it waits until operation 2 has
    // run, at the first type 1 row in the loop.
    if (F && T && fa.donemIslem)
        fa.donemIslem(3, S, E, res.mesajlar, &list);
    // One context serves all rows. Only the template's name and group are set for each row, so
    // whoever replaces the work database must set `b.work` too.
    DsonuSihBaglam b;
    b.work = work;
    b.E = E;
    b.dsmSor = r.dsmSor;
    b.liste = &list;
    b.mesajlar = &res.mesajlar;
    b.hesapSec = r.hesapSec;
    b.sayiSor = r.sayiSor;
    b.manuelDegerler = r.manuelDegerler;
    bool balanceRead = false, ok = true;
    // True means the step is to be skipped. A missing account is reported under the template's
    // name and the run goes on with the next step, unlike a failure, which goes through `stop`.
    const auto codesMissing = [&](const DsonuSatir &s, const qx::DbConnectionPtr &cn) {
        const QString missing = puWizardCheckHKod_str(s.RowID, cn);
        if (missing.isEmpty())
            return false;
        res.mesajlar << dsonuSihirbazEtiketi(s.Adi) + QStringLiteral("'") + missing + QStringLiteral("' hesap kodu(ları) bulunamadı!.");
        return true;
    };
    // A failed step stops the run: the steps after it would build on what it did not write.
    const auto stop = [&](const DsonuSatir &s, const QString &why) {
        // Only notes the failure and clears `ok`; the caller still has to break, and the check
        // after the switch then ends the loop.
        res.mesajlar << QStringLiteral("'%1' adımı yapılamadı: %2").arg(s.Adi, why.isEmpty() ? QStringLiteral("bilinmeyen hata") : why)
                     << QStringLiteral("İşlem bu adımda durduruldu, sonraki adımlar yapılmadı.");
        res.hataAdim = s.Adi;
        ok = false;
    };
    const auto save = [&](const DsonuSatir &s, const qx::DbConnectionPtr &target, const QString &ack, const QDate &d, int tip,
                          int src, int digerTip, QList<DsonuDigerSatir> *dl) {
        err.clear();
        // Only a negative result is a failure. 0 means there was nothing to keep, and the run
        // continues.
        if (DSONU_SaveMainFile(work, target, ack, d, tip, src, digerTip, dl, &err) < 0)
            stop(s, err);
    };
    int row = 0;
    for (DsonuSatir &s : r.satirlar) {
        // Called for unchecked rows as well, so the count starts at 0 and reaches the last index
        // whatever was selected.
        if (r.ilerleme)
            r.ilerleme(row++);
        if (s.Check) {
            // Done once in a run, at the first checked template with an inflation type. The break
            // below is outside the switch, so it leaves the row loop itself.
            if (T && s.enflasyonTip != 0 && !balanceRead) {
                qx::DbStatus st;
                // before the first inflation template changes the accounts
                if (!Tablo_BilancoOku(ay, &st)) {
                    stop(s, st.message);
                    break;
                }
                balanceRead = true;
            }
            b.sablonAdi = s.Adi;
            b.grup = s.Grup;
            qx::DbStatus st;
            err.clear();
            switch (s.Grup) {
            case 100:
            case 200:
                if (codesMissing(s, year))
                    break;
                if (!DSONU_IslemSIH(year, s.RowID, E, b, &err)) {
                    stop(s, err);
                    break;
                }
                // Asked after the evaluation and before the save: stopping here leaves no voucher
                // for this step, while those of earlier steps stay.
                if (r.cikis && r.cikis()) {
                    res.durdu = true;
                    break;
                }
                // A negative choice in the request means the template's own setting: with period
                // 2, a choice of -1 and a template value of 3, the voucher is noted for deletion.
                // Period 4 passes 0, so its vouchers are kept without an after-action.
                save(s, year, s.Adi, E, 4, kaynak, ay < 4 ? (r.digerSecim < 0 ? s.diger : r.digerSecim) : 0, &diger);
                break;
            case 150:
                if (Tablo_GelirOku(ay, false, &st) < 0)
                    stop(s, st.message);
                break;
            case 220:
                // The income statement comes first, and the balance sheet is not read when it
                // fails. With T set the figures come from the inflation field, otherwise from the
                // period.
                if (Tablo_GelirOku(ay, true, &st) < 0 ||
                    !(T ? Tablo_BilancoOku(QStringLiteral("fld_00_enflasyonæ"), &st) : Tablo_BilancoOku(ay, &st)))
                    stop(s, st.message);
                break;
            case 240:
                if (ay != 4)
                    break;  // an interim run never closes the year
                // Replaces the work lines of the template before, so the closing voucher holds
                // only the reversed balances. It is saved as type 5, which rewrites a single
                // existing closing voucher.
                if (!DSONU_FisKpns(work, year, &err))
                    stop(s, err);
                else
                    save(s, year, QStringLiteral("Kapanış Fişimiz"), E, 5, kaynak, 0, nullptr);
                break;
            case 260: {
                if (ay != 4 || !nextThere)
                    break;
                // Must come before MUH_FisAcls, which takes both file names from the working year,
                // and before puCn_ado(1), which then gives the file of the next year.
                if (!dsiYil(Y + 1)) {
                    stop(s, QStringLiteral("%1 yılı açılamadı.").arg(Y + 1));
                    break;
                }
                const QDate D(Y + 1, 1, 1);
                const qx::DbConnectionPtr next = mdlQuxorDB::puCn_ado(1);
                const QString refused = DSONU_AcilisKontrol(next, D);
                // A refusal is not a failure: it is shown for two seconds and added to the
                // messages, no opening voucher is written, and the run goes on.
                if (!refused.isEmpty()) {
                    qx::MessageRequest m;
                    m.text = refused;
                    m.icon = qx::IconCritical;
                    m.timeoutSeconds = 2;
                    m.source = QStringLiteral("MdlMuhasebe.DSONU_Islem");
                    qx::showMessage(m);
                    res.mesajlar << refused;
                    break;
                }
                // The work database holds the chart of the closing year, so it is opened again
                // with the chart of the next one. The context gets the new pointer at once, as
                // templates of group 300 write through it.
                DSONU_TmpfileClose(work);
                work = DSONU_TmpfileOpen(next, &err);
                b.work = work;
                if (!work) {
                    stop(s, err);
                    break;
                }
                // The opening voucher is saved with source 1, outside the range 4 to 7, so
                // DSonu_IslemSil does not delete it with the period's vouchers.
                if (!MUH_FisAcls(work, &err))
                    stop(s, err);
                else
                    save(s, next, QStringLiteral("Açılış Fişimiz"), D, 1, 1, 0, nullptr);
                break;
            }
            case 300: {
                // Unlike the opening step this one does not depend on the period, only on the file
                // of the next year.
                if (!nextThere)
                    break;
                if (!dsiYil(Y + 1)) {
                    stop(s, QStringLiteral("%1 yılı açılamadı.").arg(Y + 1));
                    break;
                }
                const QDate D(Y + 1, 1, 1);
                const qx::DbConnectionPtr next = mdlQuxorDB::puCn_ado(1);
                // Nothing dated inside the next year's printed journal.
                QVariant printed;
                if (!MuhDb::scalar(next, QStringLiteral("SELECT MAX([Resmi Döküm Tarihi]) FROM MUH_Firma"), {}, &printed, &st)) {
                    stop(s, st.message);
                    break;
                }
                // 1 January itself counts as printed when the print date falls on it. Only this
                // step is left out, with a message; a null or 0 print date blocks nothing.
                if (!printed.isNull() && printed.toDouble() > 0 && std::floor(qx::dayNumber(D)) <= printed.toDouble()) {
                    res.mesajlar << dsonuSihirbazEtiketi(s.Adi) +
                                        QStringLiteral("%1 yılının resmi döküm tarihi içinde, işlem yapılamıyor!.").arg(Y + 1);
                    break;
                }
                if (codesMissing(s, next))
                    break;
                // The template is evaluated for 31 March, but its voucher below is dated 1
                // January. `b.E` still holds the end of the period being closed.
                if (!DSONU_IslemSIH(next, s.RowID, QDate(Y + 1, 3, 31), b, &err)) {
                    stop(s, err);
                    break;
                }
                if (r.cikis && r.cikis()) {
                    res.durdu = true;
                    break;
                }
                save(s, next, s.Adi, D, 4, 1, 0, nullptr);
                break;
            }
            default:
                break;
            }
            // Outside the switch, so this break ends the row loop; a step that failed or was
            // stopped is not marked as done.
            if (res.durdu || !ok)
                break;
            s.IslemTamam = true;
        }
        // Stands outside the check for selected rows on purpose: the type 1 rows were unchecked
        // above, and the fixed-asset work takes the place of the first of them in the sequence. F
        // is cleared so that it runs once. Operation 3 follows here only when it was not run
        // before the loop.
        if (F && s.enflasyonTip == 1 && fa.donemIslem) {
            fa.donemIslem(2, S, E, res.mesajlar, &list);
            if (!T)
                fa.donemIslem(3, S, E, res.mesajlar, &list);
            F = false;
        }
        // Each row starts in the closing year, even after a step that moved to the next one.
        dsiYil(Y);
    }
    // Back in the working year whatever happened; a year that cannot be opened again is named.
    if (!dsiYil(Y)) {
        res.mesajlar << QStringLiteral("%1 yılı yeniden açılamadı.").arg(Y);
        ok = false;
    }
    // The connection is asked for again, since a change of year closes the one fetched at the
    // start. After a stop or a failure the after-actions are left out, so the vouchers saved so
    // far stay as posted.
    if (!res.durdu && ok && !DSONU_DigerIslem(mdlQuxorDB::puCn_ado(1), diger, kaynak, &res))
        ok = false;
    // Reached on every path after the work database was first opened; a null pointer from a failed
    // reopening is accepted.
    DSONU_TmpfileClose(work);
    return ok && !res.durdu;
}

// Corrections are written at once, one voucher each, while cancels and deletions are gathered and
// done as one set each. A failure in one kind is reported and does not keep the others from
// running.
bool DSONU_DigerIslem(const qx::DbConnectionPtr &year, const QList<DsonuDigerSatir> &list, int kaynak, DsonuSonuc *out)
{
    QX_TRACE("MdlMuhasebe", "DSONU_DigerIslem");
    QList<qint32> cancel, remove;
    QDate last;
    QString err;
    bool ok = true;
    for (const DsonuDigerSatir &d : list) {
        if (d.digerTip == 1) {
            if (DSONU_DuzeltmeFisi(year, d.rowId, d.tarih, d.aciklama, d.ozelKod1, kaynak, &err) == 0) {
                ok = false;
                if (out)
                    out->mesajlar << err;
            }
        } else if (d.digerTip == 2) {
            cancel << d.rowId;
        } else if (d.digerTip == 3) {
            remove << d.rowId;
            // The last date names the backup file. In a run all noted vouchers are dated on the
            // period's end, so they share it.
            last = d.tarih;
        }
    }
    if (!cancel.isEmpty() && !DSONU_GeciciIptal(year, cancel, &err)) {
        ok = false;
        if (out)
            out->mesajlar << err;
    }
    if (!remove.isEmpty()) {
        const QString file = DSONU_FisSil(year, last, remove, &err);
        // An empty path is the only sign of failure; otherwise the path goes into the result so
        // that the user can be told where the backup is.
        if (file.isEmpty()) {
            ok = false;
            if (out)
                out->mesajlar << err;
        } else if (out) {
            out->yedekDosya = file;
        }
    }
    return ok;
}

// Writes a second voucher with the same date and amounts and each line on the opposite side, so
// the two cancel out: 100.00 on one side comes back as 100.00 on the other. The first voucher is
// left as it is.
qint32 DSONU_DuzeltmeFisi(const qx::DbConnectionPtr &year, qint32 rowId, const QDate &tarih, const QString &aciklama,
                          const QString &ozelKod1, int kaynak, QString *error)
{
    qx::DbRows lines;
    qx::DbStatus st;
    if (!MuhDb::rows(year,
                     QStringLiteral("SELECT [Evrak No], [Açıklama], [Hesap Kodu], BA, Tutar, [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] "
                                    "FROM MUH_YevmiyeDetay WHERE ( YevmiyeRowID = ? ) ORDER BY RowID"),
                     {rowId}, &lines, &st))
        return dsiFail(error, st.message), 0;
    ClsMUH m;
    m.setInteractive(false);
    m.setCN(year);
    m.setCNHsp(year);
    m.setYA_fTip(4);
    m.setYA_tarih(tarih);
    m.setYA_kaynak(kaynak);
    m.setYA_ack(aciklama + QStringLiteral(" ( Düzeltme Kaydı )"));
    m.setYA_oKod1(ozelKod1);
    m.setYA_oKod2(QStringLiteral("Düzeltme Kaydı"));
    // The reference 0 starts a new voucher, so a second call for the same voucher adds another
    // correction.
    if (m.YA_saveStart(0, false, true) == 0)
        return dsiFail(error, m.lastStatus().message), 0;
    for (const auto &l : lines.rows) {
        m.setYD_no(l.value(0));
        m.setYD_ack(l.value(1));
        m.setYD_hKod(l.value(2));
        m.setYD_ba(puBaTers_int(l.value(3).toInt()));
        m.setYD_tutar(l.value(4));
        m.setYD_oKod1(l.value(5));
        // Trimmed because the code is often empty: the mark then stands alone as "{DUZELTME}",
        // without a leading blank.
        m.setYD_oKod2((l.value(6).toString() + QStringLiteral(" {DUZELTME}")).trimmed());
        m.setYD_oKod3(l.value(7));
        m.setYD_Ref(0);
        if (m.YD_save(0) < 0) {
            const QString why = m.lastStatus().message;
            m.YA_saveCancel();
            return dsiFail(error, why), 0;
        }
    }
    const qint32 id = m.YA_saveEnd();
    // Here 0 is a failure in every case, unlike in DSONU_SaveMainFile, where it can mean that
    // nothing was kept.
    if (id == 0)
        dsiFail(error, m.lastStatus().message);
    return id;
}

// Clears Kontrol and keeps the vouchers with their lines, so queries that ask for Kontrol = True,
// such as the one in DSonu_IslemSil, pass over them. All ids change in one statement; the list
// must not be empty.
bool DSONU_GeciciIptal(const qx::DbConnectionPtr &year, const QList<qint32> &ids, QString *error)
{
    qx::DbStatus st;
    const bool ok = year->begin(&st) &&
                    MuhDb::exec(year, QStringLiteral("UPDATE MUH_YevmiyeAna SET Kontrol = False WHERE ( RowID IN ( %1 ) )").arg(dsiYerler(int(ids.size()))),
                                dsiIds(ids), &st) &&
                    year->commit(&st);
    if (!ok) {
        if (year->depth() > 0)
            year->rollback();
        return dsiFail(error, QStringLiteral("Fişler iptal edilemedi: %1").arg(st.message));
    }
    return true;
}

// The order protects the data: read the vouchers, write the file, read it back, and only then
// delete. Up to the deletion each failure returns an empty text with the vouchers untouched.
QString DSONU_FisSil(const qx::DbConnectionPtr &year, const QDate &tarih, const QList<qint32> &ids, QString *error)
{
    QX_TRACE("MdlMuhasebe", "DSONU_FisSil");
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(year,
                     QStringLiteral("SELECT YA.RowID, YA.Tarih, YA.[Açıklama], YA.[Kayıt Sahibi], YD.[Hesap Kodu], YD.[Açıklama], "
                                    "YD.BA, YD.Tutar FROM MUH_YevmiyeAna AS YA INNER JOIN MUH_YevmiyeDetay AS YD ON YA.RowID = "
                                    "YD.YevmiyeRowID WHERE ( YA.RowID IN ( %1 ) ) ORDER BY YA.RowID, YD.RowID")
                         .arg(dsiYerler(int(ids.size()))),
                     dsiIds(ids), &r, &st))
        return dsiFail(error, st.message), QString();
    // The fields are written without quotes, so a separator or line break inside a text would
    // shift the columns: "a;b" becomes "a,b", and line breaks become blanks.
    const auto cell = [](QString t) {
        t.replace(u';', u',').replace(u'\n', u' ').replace(u'\r', u' ');
        return t;
    };
    QString text = QStringLiteral("Fiş No;Tarih;Fiş Açıklama;Kayıt Sahibi;Hesap Kodu;Satır Açıklama;Borç;Alacak\r\n");
    for (const auto &v : r.rows) {
        // Two decimals with "." whatever the system's language. Side 0 fills the column Borç and
        // side 1 the column Alacak; the other one stays empty.
        const QString amount = QString::number(v.value(7).toDouble(), 'f', 2);
        text += QStringList{v.value(0).toString(), qx::dateOfDayNumber(v.value(1).toDouble()).toString(QStringLiteral("dd.MM.yyyy")),
                            cell(v.value(2).toString()), cell(v.value(3).toString()), cell(v.value(4).toString()),
                            cell(v.value(5).toString()), v.value(6).toInt() == 0 ? amount : QString(),
                            v.value(6).toInt() == 1 ? amount : QString()}
                    .join(u';') +
                QStringLiteral("\r\n");
    }
    // A name no earlier backup took: "kapanis 2024.03.csv", then "(2)", "(3)" …
    const QString base = mdlQuxorDB::puMukDir_str() + QStringLiteral("kapanis ") + tarih.toString(QStringLiteral("yyyy.MM"));
    QString path = base + QStringLiteral(".csv");
    // Counts up until a name is free, so a second deletion in the same month does not overwrite
    // the first backup.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QStringLiteral(" (%1).csv").arg(n);
    const QByteArray bytes = text.toUtf8();
    // QSaveFile writes to a temporary file and gives it the final name only on commit, so a
    // half-written backup never appears under `path`.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return dsiFail(error, QStringLiteral("'%1' yedek dosyası yazılamadı, fişler silinmedi.").arg(path)), QString();
    // The file is read again and compared byte by byte with what was meant to be written; the
    // deletion starts only when they are equal.
    QFile back(path);
    if (!back.open(QIODevice::ReadOnly) || back.readAll() != bytes)
        return dsiFail(error, QStringLiteral("'%1' yedek dosyası okunamadı, fişler silinmedi.").arg(path)), QString();
    back.close();
    bool ok = year->begin(&st);
    // After the first failure `ok` keeps the remaining calls from running. The lines go before the
    // voucher heads, and both are in one transaction.
    for (qint32 id : ids)
        ok = ok && MdlQuxorGenel::MUH_YevmiyeDetaylariSil(id, ServiceDb::DbRef(year));  // with their stock movements
    ok = ok &&
         MuhDb::exec(year, QStringLiteral("DELETE FROM MUH_YevmiyeAna WHERE ( RowID IN ( %1 ) )").arg(dsiYerler(int(ids.size()))),
                     dsiIds(ids), &st) &&
         year->commit(&st);
    // The rollback brings the vouchers back, but the backup file stays on disk; a later try takes
    // the next free name.
    if (!ok) {
        if (year->depth() > 0)
            year->rollback();
        return dsiFail(error, QStringLiteral("Fişler silinemedi: %1").arg(st.message)), QString();
    }
    return path;
}

}  // namespace MdlMuhasebe
