#include "muh/core/MdlMuhasebe_FisUret.h"

#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/ServiceDb.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MuhDb.h"

#include <cmath>

namespace MdlMuhasebe {
namespace {

double fuR2(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }

const QString &fuInsertSql()
{
    static const QString sql = QStringLiteral(
        "INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, Stok, [Hesap Kodu], [Evrak Türü], [Evrak Tarihi], "
        "[Evrak No], [Açıklama], BA, Tutar, [Borç], [Alacak], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], RowState, "
        "RowVisible, SpclTag, KasaRowID ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ? )");
    return sql;
}

// Runs `body` in one transaction of the work copy; a failure rolls all of it back.
bool fuInTransaction(const qx::DbConnectionPtr &work, const std::function<bool(qx::DbStatus *)> &body,
                     qx::DbStatus *status)
{
    qx::DbStatus local;
    qx::DbStatus *st = status ? status : &local;
    if (!work || !work->begin(st))
        return false;
    if (!body(st)) {
        work->rollback();
        return false;
    }
    return work->commit(st);
}

FisUretSatir fuKasaIkizi(const FisUretSatir &line, qint32 lineId, const QString &kasaHesap)
{
    FisUretSatir c = line;
    c.hesapKodu = kasaHesap;
    c.ba = puBaTers_int(line.ba);
    c.stok = false;
    c.gorunur = false;
    c.kasaRowId = lineId;
    return c;
}

}  // namespace

bool kasaBagVar(const qx::DbConnectionPtr &work)
{
    const qx::DbTableInfo *info = work ? work->tableInfo(QStringLiteral("MUH_YevmiyeDetay")) : nullptr;
    return info && info->columnIndex(kasaBagKolonu()) >= 0;
}

bool fisSatirEkle(const qx::DbConnectionPtr &work, qint32 fisRowId, const QList<FisUretSatir> &lines,
                  QList<qint32> *ids, qx::DbStatus *status)
{
    for (const FisUretSatir &l : lines) {
        const qint32 id = puYeniRowId_lng(1, work);
        if (id == 0) {
            if (status)
                *status = qx::DbStatus::error(qx::DbFailed, QStringLiteral("Satır numarası alınamadı."));
            return false;
        }
        const double t = fuR2(std::fabs(l.tutar));
        const QVariantList params{id,
                                  fisRowId,
                                  MuhDb::flag(l.stok),
                                  l.hesapKodu,
                                  l.evrakTuru,
                                  l.evrakTarihi.isNull() || !l.evrakTarihi.isValid() ? QVariant() : l.evrakTarihi,
                                  l.evrakNo,
                                  l.aciklama,
                                  l.ba,
                                  t,
                                  l.ba == 0 ? t : 0.0,
                                  l.ba == 1 ? t : 0.0,
                                  l.ozelKod1,
                                  l.ozelKod2,
                                  l.ozelKod3,
                                  l.gorunur ? 1 : 0,
                                  l.spclTag,
                                  l.kasaRowId};
        if (!MuhDb::exec(work, fuInsertSql(), params, status))
            return false;
        if (ids)
            *ids << id;
    }
    return true;
}

// --- VAT split --------------------------------------------------------------------

KdvAyrim kdvAyir(double tutar, double oran, int islemTipi)
{
    KdvAyrim out;
    if (islemTipi == 0) {
        out.net = fuR2(tutar / (1 + oran / 100));
        out.kdv = fuR2(tutar - out.net);
    } else {
        out.net = fuR2(tutar);
        out.kdv = fuR2(tutar * oran / 100);
    }
    return out;
}

bool fisKdvAyir(const qx::DbConnectionPtr &work, qint32 fisRowId, const FisUretSatir &typed, const KdvAyrim &amounts,
                const QString &kdvHesap, const QString &kasaHesap, qint32 tmpStokKey, qx::DbStatus *status)
{
    QX_TRACE("FrmMuhFisDetay", "gf_bln_kdvIslem");
    return fuInTransaction(
        work,
        [&](qx::DbStatus *st) {
            FisUretSatir net = typed;
            net.tutar = amounts.net;
            net.gorunur = true;
            net.kasaRowId = 0;
            QList<qint32> ids;
            if (!fisSatirEkle(work, fisRowId, {net}, &ids, st) ||
                !prStokNewRecordUpdate(work, tmpStokKey, ids.front(), net.stok))
                return false;
            if (!kasaHesap.isEmpty() && !fisSatirEkle(work, fisRowId, {fuKasaIkizi(net, ids.front(), kasaHesap)}, nullptr, st))
                return false;
            if (amounts.kdv > 0) {
                FisUretSatir kdv = net;
                kdv.stok = false;
                kdv.hesapKodu = kdvHesap;
                kdv.tutar = amounts.kdv;
                ids.clear();
                if (!fisSatirEkle(work, fisRowId, {kdv}, &ids, st))
                    return false;
                if (!kasaHesap.isEmpty() &&
                    !fisSatirEkle(work, fisRowId, {fuKasaIkizi(kdv, ids.front(), kasaHesap)}, nullptr, st))
                    return false;
            }
            return true;
        },
        status);
}

// --- cash twins ---------------------------------------------------------------------

int kasaTarafi(int fisTip) { return fisTip == 3 ? 1 : 0; }

QList<QPair<QString, QString>> kasaHesaplari(const qx::DbConnectionPtr &mainDB)
{
    QList<QPair<QString, QString>> out;
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(mainDB,
                     QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı] FROM MUH_HesapPlani WHERE ( [Muavin Hesap] = True ) "
                                    "AND ( [Hesap Kodu] LIKE '100%' ) ORDER BY [Hesap Kodu]"),
                     {}, &r, &st))
        return out;
    for (const auto &v : r.rows)
        out.append({v.at(0).toString(), v.at(1).toString()});
    return out;
}

QString fisKasaHesabi(const qx::DbConnectionPtr &mainDB, qint32 fisRowId, int fisTip)
{
    if (fisRowId <= 0)
        return QString();
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(mainDB, QStringLiteral("SELECT [Hesap Kodu] FROM MUH_YevmiyeDetay WHERE ( YevmiyeRowID = ? ) AND ( BA = ? )"),
                     {fisRowId, kasaTarafi(fisTip)}, &r, &st) ||
        r.rows.size() != 1)
        return QString();
    return r.rows.front().at(0).toString();
}

namespace {
// The fields a twin shares with its line, in one order for both.
const char *const kFuIkizAlanlari = "[Evrak No], [Açıklama], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], Tutar, "
                                    "[Evrak Türü], SpclTag, [Evrak Tarihi]";

bool fuAyniDeger(const QVariant &a, const QVariant &b)
{
    const bool an = a.isNull() || !a.isValid() || a.toString().isEmpty();
    const bool bn = b.isNull() || !b.isValid() || b.toString().isEmpty();
    if (an || bn)
        return an == bn;
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return fuR2(a.toDouble()) == fuR2(b.toDouble());
}
}  // namespace

bool kasaIkizEslestir(const qx::DbConnectionPtr &work)
{
    qx::DbRows vis, hid;
    qx::DbStatus st;
    const QString f = QString::fromUtf8(kFuIkizAlanlari);
    if (!MuhDb::rows(work,
                     QStringLiteral("SELECT RowID, %1 FROM MUH_YevmiyeDetay WHERE ( RowVisible = 1 ) ORDER BY RowID").arg(f),
                     {}, &vis, &st) ||
        !MuhDb::rows(work,
                     QStringLiteral("SELECT RowID, %1 FROM MUH_YevmiyeDetay WHERE ( RowVisible = 0 ) AND ( KasaRowID = 0 ) "
                                    "ORDER BY RowID")
                         .arg(f),
                     {}, &hid, &st))
        return false;
    QSet<qint32> bound;
    qx::DbRows taken;
    if (!MuhDb::rows(work, QStringLiteral("SELECT KasaRowID FROM MUH_YevmiyeDetay WHERE ( KasaRowID <> 0 )"), {}, &taken, &st))
        return false;
    for (const auto &t : taken.rows)
        bound.insert(t.at(0).toInt());
    for (const auto &h : hid.rows) {
        for (const auto &v : vis.rows) {
            const qint32 id = v.at(0).toInt();
            if (bound.contains(id))
                continue;
            bool same = true;
            for (int i = 1; same && i < int(v.size()); ++i)
                same = fuAyniDeger(v.at(i), h.at(i));
            if (!same)
                continue;
            if (!MuhDb::exec(work, QStringLiteral("UPDATE MUH_YevmiyeDetay SET KasaRowID = ? WHERE ( RowID = ? )"),
                             {id, h.at(0)}, &st))
                return false;
            bound.insert(id);
            break;
        }
    }
    return true;
}

bool kasaIkizYaz(const qx::DbConnectionPtr &work, qint32 lineRowId, const QString &kasaHesap, int kasaBA)
{
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(work,
                     QStringLiteral("SELECT [Evrak No], [Açıklama], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], Tutar, "
                                    "[Evrak Türü], SpclTag, [Evrak Tarihi], RowState FROM MUH_YevmiyeDetay WHERE ( RowID = ? )"),
                     {lineRowId}, &r, &st) ||
        r.rows.empty())
        return false;
    const auto &v = r.rows.front();
    QVariant twin;
    if (!MuhDb::scalar(work, QStringLiteral("SELECT RowID FROM MUH_YevmiyeDetay WHERE ( KasaRowID = ? )"), {lineRowId}, &twin, &st))
        return false;
    if (!twin.isValid()) {
        // A stored line whose cash side never matched keeps it as it is (the
        // totals show the difference); a new line gets its twin.
        if (v.at(9).toInt() != RowNew)
            return true;
        FisUretSatir c;
        c.evrakNo = v.at(0).toString();
        c.aciklama = v.at(1).toString();
        c.ozelKod1 = v.at(2).toString();
        c.ozelKod2 = v.at(3).toString();
        c.ozelKod3 = v.at(4).toString();
        c.tutar = v.at(5).toDouble();
        c.evrakTuru = v.at(6).toInt();
        c.spclTag = v.at(7).toString();
        c.evrakTarihi = v.at(8);
        c.hesapKodu = kasaHesap;
        c.ba = kasaBA;
        c.gorunur = false;
        c.kasaRowId = lineRowId;
        QVariant fis;
        if (!MuhDb::scalar(work, QStringLiteral("SELECT YevmiyeRowID FROM MUH_YevmiyeDetay WHERE ( RowID = ? )"), {lineRowId}, &fis,
                           &st) ||
            !fis.isValid())
            return false;
        return fisSatirEkle(work, fis.toInt(), {c}, nullptr, &st);
    }
    const double t = fuR2(v.at(5).toDouble());
    // A stored twin follows as changed; a new one stays new, so the save inserts it.
    return MuhDb::exec(work,
                       QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Evrak No] = ?, [Açıklama] = ?, [Özel Kod 1] = ?, "
                                      "[Özel Kod 2] = ?, [Özel Kod 3] = ?, Tutar = ?, [Evrak Türü] = ?, SpclTag = ?, "
                                      "[Evrak Tarihi] = ?, Stok = 0, BA = ?, [Borç] = ?, [Alacak] = ?, "
                                      "RowState = IIF( RowState = 1, 1, 2 ) WHERE ( RowID = ? )"),
                       {v.at(0), v.at(1), v.at(2), v.at(3), v.at(4), t, v.at(6), v.at(7), v.at(8), kasaBA,
                        kasaBA == 0 ? t : 0.0, kasaBA == 1 ? t : 0.0, twin},
                       &st);
}

bool kasaHesapDegistir(const qx::DbConnectionPtr &work, const QString &kasaHesap)
{
    qx::DbStatus st;
    return MuhDb::exec(work,
                       QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Hesap Kodu] = ?, RowState = IIF( RowState = 0, 2, RowState ) "
                                      "WHERE ( RowVisible = 0 ) AND ( RowState <> 3 )"),
                       {kasaHesap}, &st);
}

// --- stock lines ----------------------------------------------------------------

int stokHareketTipi(int fisTip, int ba)
{
    switch (fisTip) {
    case 2:
        return 2;
    case 3:
        return 1;
    case 4:
        return ba == 0 ? 1 : 2;
    default:
        return 0;
    }
}

QString stokVarsayilanKod(const QString &hesapKodu)
{
    const int dot = hesapKodu.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : hesapKodu.mid(dot + 1);
}

bool prStokNewRecordUpdate(const qx::DbConnectionPtr &work, qint32 tmpKey, qint32 newRowId, bool keep)
{
    qx::DbStatus st;
    if (keep)
        return MuhDb::exec(work, QStringLiteral("UPDATE STK_Hareket SET [KayıtId] = ? WHERE ( [KayıtId] = ? )"),
                           {newRowId, tmpKey}, &st);
    return MuhDb::exec(work, QStringLiteral("DELETE FROM STK_Hareket WHERE ( [KayıtId] = ? )"), {tmpKey}, &st);
}

bool stokOnizleme(const qx::DbConnectionPtr &work, const qx::DbConnectionPtr &mainDB, qint32 lineRowId, QList<QVariantList> *out,
                  QString *error)
{
    out->clear();
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(work,
                     QStringLiteral("SELECT Kod, Miktar, [Birim Fiyat], [Toplam Tutar] FROM STK_Hareket WHERE ( [KayıtId] = ? ) "
                                    "ORDER BY RowID"),
                     {lineRowId}, &r, &st))
        return !error || (*error = QStringLiteral("Satırın stok hareketleri okunamadı: ") + st.message, false);
    for (const auto &v : r.rows) {
        QVariant name;
        if (!MuhDb::scalar(mainDB, QStringLiteral("SELECT [Adı] FROM STK_Stok WHERE ( Kodu = ? )"), {v.at(0)}, &name, &st)) {
            out->clear();
            return !error || (*error = QStringLiteral("'%1' stok kartı okunamadı: %2").arg(v.at(0).toString(), st.message), false);
        }
        out->append({v.at(0), name.toString(), v.at(1), v.at(2), v.at(3)});
    }
    return true;
}

// --- balance closing --------------------------------------------------------------

QString bakiyeKapamaEtiketi(const QString &label) { return QStringLiteral("bakiyeKapama{") + label + QLatin1Char('}'); }

bool bakiyeKapamaSatirlari(const qx::DbConnectionPtr &mainDB, const BakiyeKapamaIstek &req, const HedefSecici &pick,
                           QList<FisUretSatir> &out, bool *stopped)
{
    QX_TRACE("FrmMuhFisDetay", "prBakiyeKapamaIslem");
    if (stopped)
        *stopped = false;
    // A leaf is closed alone, a group with every account below it; anything else matches nothing.
    const int kind = MdlQuxorGenel::MUH_HesapKontrol(req.kaynak, ServiceDb::DbRef(mainDB));
    if (kind == MdlQuxorGenel::kHesapOkunamadi)
        return false;
    if (kind != 1 && kind != 2)
        return true;
    QVariantList params{req.sonTarih, req.kaynak};
    QString cond = QStringLiteral("( D.[Hesap Kodu] = ? )");
    if (kind == 1) {
        const QString prefix = req.kaynak + QLatin1Char('.');
        cond = QStringLiteral("( ( D.[Hesap Kodu] = ? ) OR ( LEFT( D.[Hesap Kodu], %1 ) = ? ) )").arg(prefix.size());
        params << prefix;
    }
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(mainDB,
                     QStringLiteral("SELECT D.[Hesap Kodu], %1 FROM MUH_YevmiyeDetay AS D INNER JOIN MUH_YevmiyeAna AS A "
                                    "ON D.YevmiyeRowID = A.RowID WHERE ( A.Kontrol = True ) AND ( A.Tarih <= ? ) AND %2 "
                                    "GROUP BY D.[Hesap Kodu] ORDER BY D.[Hesap Kodu]")
                         .arg(MuhDb::balanceSum(QStringLiteral("D.BA"), QStringLiteral("D.Tutar")), cond),
                     params, &r, &st))
        return false;
    const int hedefTur = req.hedef.isEmpty() ? 0 : MdlQuxorGenel::MUH_HesapKontrol(req.hedef, ServiceDb::DbRef(mainDB));
    if (hedefTur == MdlQuxorGenel::kHesapOkunamadi)
        return false;
    for (const auto &v : r.rows) {
        const QString code = v.at(0).toString();
        const double bal = fuR2(v.at(1).toDouble());
        if (bal == 0 || (bal > 0 && !req.borcBakiye) || (bal < 0 && !req.alacakBakiye))
            continue;
        FisUretSatir l;
        l.hesapKodu = code;
        l.evrakTarihi = req.evrakTarihi;
        l.evrakNo = req.evrakNo;
        l.aciklama = req.aciklama;
        l.ozelKod1 = req.ozelKod1;
        l.ozelKod2 = req.ozelKod2;
        l.ozelKod3 = req.ozelKod3;
        l.spclTag = req.etiket;
        l.ba = bal > 0 ? 1 : 0;
        l.tutar = std::fabs(bal);
        out << l;
        if (req.hedef.isEmpty())
            continue;
        QString target = req.hedef;
        if (hedefTur == 1) {
            target = pick ? pick(code, MUH_HesapADI(code, nullptr, ServiceDb::DbRef(mainDB))) : QString();
            if (target.isEmpty()) {
                if (stopped)
                    *stopped = true;
                return true;
            }
        } else if (hedefTur != 2) {
            // A target that is no account of the chart would post the balance back
            // onto the closed account: no counter line then.
            continue;
        }
        FisUretSatir t = l;
        t.hesapKodu = target;
        t.ba = puBaTers_int(l.ba);
        out << t;
    }
    return true;
}

bool bakiyeKapamaDuzeltmeSatirlari(const qx::DbConnectionPtr &yearDb, const QString &etiket, QList<FisUretSatir> &out)
{
    QX_TRACE("FrmMuhFisDetay", "prBakiyeKapamaDuzeltmeIslem");
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(yearDb,
                     QStringLiteral("SELECT [Hesap Kodu], [Evrak Tarihi], [Evrak No], [Açıklama], [Özel Kod 1], [Özel Kod 2], "
                                    "[Özel Kod 3], Tutar, BA FROM MUH_YevmiyeDetay WHERE ( SpclTag = ? ) ORDER BY RowID"),
                     {etiket}, &r, &st))
        return false;
    for (const auto &v : r.rows) {
        FisUretSatir l;
        l.hesapKodu = v.at(0).toString();
        l.evrakTarihi = v.at(1);
        l.evrakNo = v.at(2).toString();
        l.aciklama = v.at(3).toString();
        l.ozelKod1 = v.at(4).toString();
        l.ozelKod2 = v.at(5).toString();
        l.ozelKod3 = v.at(6).toString();
        l.tutar = v.at(7).toDouble();
        l.ba = puBaTers_int(v.at(8).toInt());
        out << l;
    }
    return true;
}

QList<QPair<QString, QString>> bakiyeKapamaEtiketleri(const qx::DbConnectionPtr &yearDb)
{
    QList<QPair<QString, QString>> out;
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(yearDb,
                     QStringLiteral("SELECT DISTINCT SpclTag FROM MUH_YevmiyeDetay WHERE ( SpclTag LIKE 'bakiyeKapama{%}' ) "
                                    "ORDER BY SpclTag"),
                     {}, &r, &st))
        return out;
    for (const auto &v : r.rows) {
        const QString tag = v.at(0).toString();
        const int open = tag.indexOf(QLatin1Char('{')), close = tag.lastIndexOf(QLatin1Char('}'));
        out.append({tag, open >= 0 && close > open ? tag.mid(open + 1, close - open - 1) : tag});
    }
    return out;
}

// --- closing and opening vouchers -------------------------------------------------

bool kapanisSatirlari(const qx::DbConnectionPtr &mainDB, QList<FisUretSatir> &out)
{
    QX_TRACE("FrmMuhFisDetay", "MENU_Kapanis");
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(mainDB,
                     QStringLiteral("SELECT D.[Hesap Kodu], %1 FROM MUH_YevmiyeDetay AS D INNER JOIN MUH_YevmiyeAna AS A "
                                    "ON D.YevmiyeRowID = A.RowID WHERE ( A.Kontrol = True ) AND ( A.[Fiş Tipi] <> 5 ) "
                                    "GROUP BY D.[Hesap Kodu] ORDER BY D.[Hesap Kodu]")
                         .arg(MuhDb::balanceSum(QStringLiteral("D.BA"), QStringLiteral("D.Tutar"))),
                     {}, &r, &st))
        return false;
    for (const auto &v : r.rows) {
        const double bal = fuR2(v.at(1).toDouble());
        if (bal == 0)
            continue;
        FisUretSatir l;
        l.hesapKodu = v.at(0).toString();
        l.ba = bal < 0 ? 0 : 1;
        l.tutar = std::fabs(bal);
        l.aciklama = l.ozelKod1 = QStringLiteral("KAPANIŞ FİŞİMİZ");
        out << l;
    }
    return true;
}

bool puAcilisSatirlari_obj(const mdlDatabaseAdo::CnArg &closingYear, const mdlDatabaseAdo::CnArg &target, QString *table,
                           QString *error)
{
    QX_TRACE("MdlMuhasebe", "puAcilisSatirlari_obj");
    const QString header = QStringLiteral("Hesap Kodu;BA;Tutar");
    *table = header;
    bool openedSrc = false, openedDst = false;
    const qx::DbConnectionPtr src = mdlDatabaseAdo::DBCNFromVar(closingYear, openedSrc);
    const qx::DbConnectionPtr dst = mdlDatabaseAdo::DBCNFromVar(target, openedDst);
    const auto done = [&](bool ok, const QString &why = QString()) {
        if (openedSrc)
            mdlDatabaseAdo::DBCNClose(src);
        if (openedDst)
            mdlDatabaseAdo::DBCNClose(dst);
        if (!ok) {
            *table = header;
            if (error)
                *error = why;
        }
        return ok;
    };
    if (!src)
        return done(false, QStringLiteral("Kapanış fişinin yılı açılamadı."));
    if (!dst)
        return done(false, QStringLiteral("Açılış fişinin yılı açılamadı."));
    QVariant id;
    qx::DbStatus st;
    if (!MuhDb::scalar(src, QStringLiteral("SELECT TOP 1 RowID FROM MUH_YevmiyeAna WHERE ( Kontrol = True ) AND ( [Fiş Tipi] = 5 ) "
                                           "ORDER BY RowID"),
                       {}, &id, &st))
        return done(false, QStringLiteral("Kapanış fişi okunamadı: ") + st.message);
    if (!id.isValid())
        return done(true);
    qx::DbRows lines;
    if (!MuhDb::rows(src, QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay WHERE ( YevmiyeRowID = ? ) ORDER BY RowID"),
                     {id}, &lines, &st))
        return done(false, QStringLiteral("Kapanış fişinin satırları okunamadı: ") + st.message);
    const ServiceDb::DbRef srcRef(src), dstRef(dst);
    for (const auto &v : lines.rows) {
        const QString source = v.at(0).toString();
        QString code = source;
        QString why;
        switch (MdlQuxorGenel::MUH_HesapKontrol(code, dstRef, &why)) {
        case MdlQuxorGenel::kHesapOkunamadi:
            return done(false, why);
        case 2:
            break;
        case 1: {
            QString leaf;
            if (!ACL_AltHesapBul(dstRef, source, &leaf, &why))
                return done(false, why);
            code = leaf;
            break;
        }
        case 0: {
            // The account is opened, and must be a detail account afterwards.
            code = ACL_YeniHesapAc(code, srcRef, dstRef);
            const qint8 opened = MdlQuxorGenel::MUH_HesapKontrol(code, dstRef, &why);
            if (opened == MdlQuxorGenel::kHesapOkunamadi)
                return done(false, why);
            if (opened != 2)
                return done(false, QStringLiteral("'%1' hesabı açılış fişinin yılında açılamadı.").arg(source));
            break;
        }
        default:
            code.clear();
        }
        // A group without a detail account under it takes no line.
        if (code.isEmpty())
            continue;
        *table += QLatin1Char('\n') + code + QLatin1Char(';') + QString::number(puBaTers_int(v.at(1).toInt())) +
                  QLatin1Char(';') + QString::number(v.at(2).toDouble(), 'f', 2);
    }
    return done(true);
}

QList<FisUretSatir> acilisSatirlariOku(const QString &table)
{
    QList<FisUretSatir> out;
    const QStringList rows = table.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 1; i < rows.size(); ++i) {
        const QStringList f = rows.at(i).split(QLatin1Char(';'));
        if (f.size() < 3)
            continue;
        FisUretSatir l;
        l.hesapKodu = f.at(0);
        l.ba = f.at(1).toInt();
        l.tutar = f.at(2).toDouble();
        l.aciklama = l.ozelKod1 = QStringLiteral("AÇILIŞ FİŞİMİZ");
        out << l;
    }
    return out;
}

namespace {
bool fuYaz(const qx::DbConnectionPtr &work, qint32 fisRowId, const QList<FisUretSatir> &lines,
           const std::function<void(int, int)> &progress, qx::DbStatus *st)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (!fisSatirEkle(work, fisRowId, {lines.at(i)}, nullptr, st))
            return false;
        if (progress)
            progress(i + 1, int(lines.size()));
    }
    return true;
}
}  // namespace

bool fisSatirlariDegistir(const qx::DbConnectionPtr &work, qint32 fisRowId, const QList<FisUretSatir> &lines,
                          const std::function<void(int, int)> &progress, qx::DbStatus *status)
{
    return fuInTransaction(
        work,
        [&](qx::DbStatus *st) {
            // Stored lines stay as deleted rows, so that the save deletes them.
            if (!MuhDb::exec(work,
                             QStringLiteral("DELETE FROM STK_Hareket WHERE [KayıtId] IN ( SELECT RowID FROM MUH_YevmiyeDetay "
                                            "WHERE ( RowState = 1 ) )"),
                             {}, st) ||
                !MuhDb::exec(work, QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE ( RowState = 1 ) OR ( ? = 0 )"),
                             {fisRowId}, st) ||
                !MuhDb::exec(work, QStringLiteral("UPDATE MUH_YevmiyeDetay SET RowState = 3, RowVisible = 0"), {}, st))
                return false;
            return fuYaz(work, fisRowId, lines, progress, st);
        },
        status);
}

bool fisSatirlariEkle(const qx::DbConnectionPtr &work, qint32 fisRowId, const QList<FisUretSatir> &lines,
                      qx::DbStatus *status)
{
    return fuInTransaction(work, [&](qx::DbStatus *st) { return fuYaz(work, fisRowId, lines, {}, st); }, status);
}

}  // namespace MdlMuhasebe
