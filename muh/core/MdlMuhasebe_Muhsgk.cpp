#include "muh/core/MdlMuhasebe_Muhsgk.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "muh/core/MdlMuhasebe_Beyan.h"
#include "muh/core/MuhDb.h"
#include "qxrforms/beyan/core/BeyanMuhsgk.h"

#include <QtCore/QHash>

#include <algorithm>
#include <bit>
#include <iterator>
#include <vector>

namespace MdlMuhasebe {

namespace {

BeyanDongu::Sonuc msgHata(const QString &ne, const QString &neden)
{
    return BeyanDongu::Sonuc::basarisiz(ne + QStringLiteral(": ") + neden);
}

// The lines of both expressions of a definition over the span, grouped by
// voucher, its date, the document date, document type, number and
// description, in one scan: the base and the tax in kuruş, each summed over
// its own side and accounts (a line without an amount counts as 0, so that
// a group has a base exactly when it has base lines). The special-code
// filters go as bound values appended to `p`.
QString msgGrupSql(const QString &matrahKosul, int matrahBa, const QString &vergiKosul, int vergiBa, const QString (&ozel)[3],
                   qint32 ilk, qint32 son, QVariantList *p)
{
    const QString matrah = QStringLiteral("( YD.BA = %1 ) AND ( %2 )").arg(matrahBa).arg(matrahKosul);
    const bool vergili = vergiKosul != QLatin1String("False");
    const QString vergi = QStringLiteral("( YD.BA = %1 ) AND ( %2 )").arg(vergiBa).arg(vergiKosul);
    QString sql = QStringLiteral("SELECT YA.RowID AS RowID, YA.Tarih AS Tarih, YD.[Evrak Tarihi] AS BelgeTarihi, "
                                 "COALESCE( YD.[Evrak Türü], 0 ) AS Tur, COALESCE( YD.[Evrak No], '' ) AS BelgeNo, "
                                 "COALESCE( YD.[Açıklama], '' ) AS Ack, SUM( IIF( %1, KURUS( COALESCE( YD.Tutar, 0 ) ), NULL ) ) AS Matrah, ")
                      .arg(matrah) +
                  (vergili ? QStringLiteral("SUM( IIF( %1, KURUS( YD.Tutar ), NULL ) ) AS Vergi ").arg(vergi)
                           : QStringLiteral("NULL AS Vergi ")) +
                  QStringLiteral("FROM MUH_YevmiyeDetay AS YD INNER JOIN MUH_YevmiyeAna AS YA ON YA.RowID = YD.YevmiyeRowID "
                                 "WHERE ( YA.Kontrol = True ) AND ( YA.Tarih BETWEEN ? AND ? ) AND ( YA.[Fiş Tipi] IN ( 2, 3, 4 ) ) "
                                 "AND ( ( ") +
                  matrah + (vergili ? QStringLiteral(" ) OR ( ") + vergi : QString()) + QStringLiteral(" ) ) ");
    *p << ilk << son;
    for (int i = 0; i < 3; ++i)
        if (!ozel[i].isEmpty()) {
            sql += QStringLiteral("AND ( YD.[Özel Kod %1] = ? ) ").arg(i + 1);
            *p << ozel[i];
        }
    return sql + QStringLiteral("GROUP BY YA.RowID, YA.Tarih, YD.[Evrak Tarihi], COALESCE( YD.[Evrak Türü], 0 ), "
                                "COALESCE( YD.[Evrak No], '' ), COALESCE( YD.[Açıklama], '' )");
}

// A missing text is stored as an empty one, never as NULL.
QString msgMetin(const QString &s) { return s.isNull() ? QString(QLatin1String("")) : s; }

// One line group of the scan.
struct MsgGrup {
    qint64 rowId = 0, tur = 0, vergi = 0;
    QVariant tarih, matrah;
    QString belgeNo, ack;
    bool belge = false;  // has base lines
};

// Texts of one key by the engine's rule: the same, or the same by the Turkish rule.
bool msgAyni(const QString &a, const QString &b) { return a == b || qx::equalsTr(a, b); }

const QStringList &msgKolonlar()
{
    static const QStringList k = {
        QString::fromUtf8("fld_00_tarihæ"),    QString::fromUtf8("fld_00_belgeNoæ"),    QString::fromUtf8("fld_00_adiæ"),
        QString::fromUtf8("fld_00_soyadiæ"),   QString::fromUtf8("fld_00_tckNoæ"),      QString::fromUtf8("fld_00_vkNoæ"),
        QString::fromUtf8("fld_00_adresæ"),    QString::fromUtf8("fld_00_adresNoæ"),    QString::fromUtf8("fld_00_odemeTuræ"),
        QString::fromUtf8("fld_00_kdvTevkifatiæ"), QString::fromUtf8("fld_00_ulkeKoduæ"), QString::fromUtf8("fld_00_stopajKoduæ"),
        QString::fromUtf8("fld_00_tutaræ"),    QString::fromUtf8("fld_00_stopajTutariæ"), QString::fromUtf8("fld_00_aciklamaæ")};
    return k;
}

// Which of the written columns hold texts (the rest numbers).
constexpr bool kMsgMetin[] = {false, true, true, true, true, true, true, true, false, false, false, true, false, false, true};

// A 128-bit print of one document's values as stored (texts exactly, case
// too; numbers by value; NULL apart from every value), for comparing what a
// reading would write with what the span holds without keeping either.
class MsgIz
{
public:
    void bos() { ekle(quint64(0x6e756c6cU)); }
    void sayi(double d) { ekle(quint64(qHash(d, 0x5bd1e995U))); }
    void metin(const QString &s) { ekle(quint64(qHash(s, 0x27d4eb2fU)) ^ quint64(s.size())); }
    std::pair<quint64, quint64> deger() const { return {a_, b_}; }

private:
    void ekle(quint64 v)
    {
        a_ = (a_ ^ v) * 0x100000001b3ULL;
        b_ = std::rotl(b_ + v * 0x9e3779b97f4a7c15ULL, 27) * 0xff51afd7ed558ccdULL;
    }
    quint64 a_ = 0xcbf29ce484222325ULL, b_ = 0x94d049bb133111ebULL;
};

// The print of one document whose values come through `bos`, `metin` and `sayi` by column.
template <typename Bos, typename Metin, typename Sayi>
std::pair<quint64, quint64> msgIzi(const Bos &bos, const Metin &metin, const Sayi &sayi)
{
    MsgIz iz;
    for (int i = 0; i < int(std::size(kMsgMetin)); ++i) {
        if (bos(i))
            iz.bos();
        else if (kMsgMetin[i])
            iz.metin(metin(i));
        else
            iz.sayi(sayi(i));
    }
    return iz.deger();
}

// Whether the span holds exactly the documents `satirlar` (their values in
// the order of msgKolonlar(), the stamp tax at its default 0): the same
// rows, in any order.
bool msgAyniBelgeler(const ServiceDb::Connection &cn, qint32 ilk, qint32 son, const QList<QVariantList> &satirlar, bool *ayni,
                     qx::DbStatus *st)
{
    *ayni = false;
    constexpr int n = int(std::size(kMsgMetin));
    // The span first: an empty one, or one of another size, needs no print of the reading's.
    std::vector<std::pair<quint64, quint64>> eski, yeni;
    eski.reserve(size_t(satirlar.size()));
    qx::DbReader r;
    if (!cn->read(QString::fromUtf8("SELECT ") + msgKolonlar().join(QStringLiteral(", ")) +
                      QString::fromUtf8(", fld_00_dvTutariæ FROM tbl_bynMuhtasarDataæ WHERE ( fld_00_tarihæ BETWEEN ? AND ? )"),
                  {ilk, son}, &r, st))
        return false;
    while (r.next()) {
        // A document the e-ledger reading gave a stamp tax is not one this
        // reading writes; more documents than the reading's differ anyway.
        if (r.isNull(n) || r.toDouble(n) != 0 || qsizetype(eski.size()) == satirlar.size())
            return true;
        eski.push_back(msgIzi([&](int i) { return r.isNull(i); }, [&](int i) { return r.toString(i); },
                              [&](int i) { return r.toDouble(i); }));
    }
    if (!r.status().ok()) {
        *st = r.status();
        return false;
    }
    if (qsizetype(eski.size()) != satirlar.size())
        return true;
    yeni.reserve(eski.size());
    for (const QVariantList &satir : satirlar)
        yeni.push_back(msgIzi([&](int i) { return !satir[i].isValid() || satir[i].isNull(); },
                              [&](int i) { return satir[i].toString(); }, [&](int i) { return satir[i].toDouble(); }));
    std::sort(yeni.begin(), yeni.end());
    std::sort(eski.begin(), eski.end());
    *ayni = yeni == eski;
    return true;
}

}  // namespace

BeyanDongu::Sonuc ps_xxx_stpMuhDataRead(const StpBaglam &b, qint32 ilk, qint32 son)
{
    QX_TRACE("FrmQxrBeyan", "ps_xxx_stpMuhDataRead");
    const QString tanimSql = MdlQuxorGenel::APP_query(QStringLiteral("byn_muhSgk_tanimOku_tablo11"));
    if (tanimSql.trimmed().isEmpty())
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Tablo 11 tanım sorgusu (byn_muhSgk_tanimOku_tablo11) bulunamadı."));
    // A stored text from the shared database: it may only read.
    const ServiceDb::Rows tanimlar = ServiceDb::queryReadOnly(b.yil, tanimSql);
    if (!tanimlar.ok)
        return msgHata(QStringLiteral("Muhtasar tanımları okunamadı"), tanimlar.error);
    BeyanMuhsgk::TarafSozlugu taraflar;
    QString err;
    if (!taraflar.ac(b.taraf, &err))
        return msgHata(QStringLiteral("Açıklama listesi okunamadı"), err);
    // The payment kind of each document type, as numbers of the program.
    QHash<qint64, int> odemeTuru;
    if (b.tanim) {
        const ServiceDb::Rows t = ServiceDb::query(b.tanim, QStringLiteral("SELECT Ref, [Stopaj] FROM GNL_EvrakTur"));
        if (!t.ok)
            return msgHata(QStringLiteral("Evrak türleri okunamadı"), t.error);
        for (const QVariantList &r : t.rows) {
            // The shipped withholding documents carry -1 as a bare flag: no kind is named.
            const int tur = r.value(1).toInt();
            const qint64 ref = r.value(0).toInt();
            if (tur > 0 && !odemeTuru.contains(ref))
                odemeTuru.insert(ref, tur);
        }
    }
    QList<QVariantList> satirlar;  // the documents, their values in the order of msgKolonlar()
    qx::DbStatus st;
    for (const QVariantList &t : tanimlar.rows) {
        const QString kod = QString::number(t.value(0).toInt()).rightJustified(3, QLatin1Char('0'));
        const QString ozel[3] = {t.value(5).toString().trimmed(), t.value(6).toString().trimmed(), t.value(7).toString().trimmed()};
        // An empty expression or one that names no account of the chart adds nothing.
        const QString matrahKosul = puHesapIfadeSql_str(t.value(1).toString(), QStringLiteral("YD.[Hesap Kodu]"), 0, b.yil);
        const QString vergiKosul = puHesapIfadeSql_str(t.value(3).toString(), QStringLiteral("YD.[Hesap Kodu]"), 0, b.yil);
        const QString hata = QStringLiteral("%1 kodunun belgeleri okunamadı").arg(kod);
        if (matrahKosul.isEmpty() || vergiKosul.isEmpty())
            return msgHata(hata, QStringLiteral("hesap planı okunamadı"));
        if (matrahKosul == QLatin1String("False"))
            continue;
        QVariantList p;
        const QString sql = msgGrupSql(matrahKosul, t.value(2).toInt(), vergiKosul, t.value(4).toInt(), ozel, ilk, son, &p);
        qx::DbReader r;
        if (!b.yil->read(sql, p, &r, &st))
            return msgHata(hata, st.message);
        std::vector<MsgGrup> gruplar;
        while (r.next()) {
            MsgGrup g;
            g.rowId = r.toLongLong(0);
            g.tur = r.toLongLong(3);
            g.belgeNo = msgMetin(r.toString(4));
            g.ack = msgMetin(r.toString(5));
            g.belge = !r.isNull(6);
            if (!r.isNull(7))
                g.vergi = r.toLongLong(7);
            if (g.belge) {
                // The document's date, else the voucher's.
                const int tarihKolonu = !r.isNull(2) && r.toDouble(2) > 0 ? 2 : 1;
                if (!r.isNull(tarihKolonu))
                    g.tarih = r.isReal(tarihKolonu) ? QVariant(r.toDouble(tarihKolonu)) : QVariant(r.toLongLong(tarihKolonu));
                // Whole kuruş over 100 is the amount rounded to 2 decimals.
                g.matrah = double(r.toLongLong(6)) / 100.0;
            }
            gruplar.push_back(std::move(g));
        }
        if (!r.status().ok())
            return msgHata(hata, r.status().message);
        // The tax of a base group is that of every group of its voucher with
        // its document type, number and description, whatever their document
        // dates (texts by the Turkish rule, case aside). The groups of one
        // voucher side by side; most vouchers have one.
        std::vector<qsizetype> sira(gruplar.size());
        for (size_t i = 0; i < sira.size(); ++i)
            sira[i] = qsizetype(i);
        std::stable_sort(sira.begin(), sira.end(), [&](qsizetype x, qsizetype y) { return gruplar[x].rowId < gruplar[y].rowId; });
        std::vector<qint64> vergiler(gruplar.size(), 0);
        for (size_t i = 0; i < sira.size();) {
            size_t j = i + 1;
            while (j < sira.size() && gruplar[sira[j]].rowId == gruplar[sira[i]].rowId)
                ++j;
            for (size_t x = i; x < j; ++x) {
                const MsgGrup &g = gruplar[sira[x]];
                if (!g.belge)
                    continue;
                qint64 v = 0;
                for (size_t y = i; y < j; ++y) {
                    const MsgGrup &h = gruplar[sira[y]];
                    if (y == x || (h.tur == g.tur && msgAyni(h.belgeNo, g.belgeNo) && msgAyni(h.ack, g.ack)))
                        v += h.vergi;
                }
                vergiler[sira[x]] = v;
            }
            i = j;
        }
        const QVariant kodDegeri(kod);
        for (size_t i = 0; i < gruplar.size(); ++i) {
            MsgGrup &g = gruplar[i];
            if (!g.belge)
                continue;
            const BeyanMuhsgk::Taraf t = taraflar.ps_xxx_muhDataReadAciklama(g.ack);
            satirlar.append({std::move(g.tarih), std::move(g.belgeNo), msgMetin(t.adi), msgMetin(t.soyadi), msgMetin(t.tckNo),
                             msgMetin(t.vkNo), msgMetin(t.adres), msgMetin(t.adresNo), odemeTuru.value(g.tur, 0), 0, t.ulke, kodDegeri,
                             std::move(g.matrah), double(vergiler[i]) / 100.0, g.ack});
        }
    }
    // A span read again from an unchanged journal keeps its documents: the
    // same rows rewritten would only churn the file (and, on the server,
    // leave as many dead rows behind).
    bool ayni = false;
    if (!msgAyniBelgeler(b.yil, ilk, son, satirlar, &ayni, &st))
        return msgHata(QStringLiteral("Stopaj belgeleri okunamadı"), st.message);
    if (ayni)
        return {};
    if (!ServiceDb::exec(b.yil, QString::fromUtf8("DELETE FROM tbl_bynMuhtasarDataæ WHERE ( fld_00_tarihæ BETWEEN ? AND ? )"),
                         {ilk, son}, &err))
        return msgHata(QStringLiteral("Stopaj belgeleri silinemedi"), err);
    if (!b.yil->insertRows(QString::fromUtf8("INSERT INTO tbl_bynMuhtasarDataæ ( ") + msgKolonlar().join(QStringLiteral(", ")) +
                               QStringLiteral(" ) VALUES ( ") +
                               QStringList(msgKolonlar().size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QStringLiteral(" )"),
                           satirlar, &st))
        return msgHata(QStringLiteral("Stopaj belgeleri yazılamadı"), st.message);
    return {};
}

BeyanDongu::Sonuc stpDamga206(const ServiceDb::Connection &yil, qint32 ilk, qint32 son, double *tutar)
{
    *tutar = 0;
    const ServiceDb::Rows t = ServiceDb::query(
        yil, QStringLiteral("SELECT [HKod Vergi], [BA Vergi], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM Byn_Stp_Tanim WHERE "
                            "( [Tablo No] = 2 ) AND ( Kod = 6 ) ORDER BY RowId"));
    if (!t.ok)
        return msgHata(QStringLiteral("Tablo 2 tanımı okunamadı"), t.error);
    if (t.rows.isEmpty() || t.rows.first().value(0).toString().trimmed().isEmpty())
        return {};
    const QVariantList &r = t.rows.first();
    const BynTutar v = puBynHesapTutar_dbl(r.value(0).toString().trimmed(), r.value(1).toInt(), r.value(2).toString().trimmed(),
                                           r.value(3).toString().trimmed(), r.value(4).toString().trimmed(), BynDonemIci, ilk, son,
                                           yil);
    if (!v.ok)
        return msgHata(QStringLiteral("Damga vergisi okunamadı"), v.error);
    *tutar = mdlMainLibrary::gf_dbl_round(v.value, 2);
    return {};
}

BeyanDongu::Sonuc prStpRead(const StpBaglam &b, const BeyanMuhsgk::Donem &d)
{
    QX_TRACE("FrmQxrBeyan", "prStpRead");
    const qint32 ilk = qint32(qx::dayNumber(d.ilk)), son = qint32(qx::dayNumber(d.son));
    BeyanDongu::Sonuc r = ps_xxx_stpMuhDataRead(b, ilk, son);
    if (r.ok)
        r = BeyanMuhsgk::Stp_Tablo01_Kisim1_Oku(b.yil, b.ortak, d);
    if (r.ok)
        r = BeyanMuhsgk::Stp_Tablo01_Kisim2_Oku(b.yil, d);
    double damga = 0;
    if (r.ok && d.oku)
        r = stpDamga206(b.yil, ilk, son, &damga);
    if (r.ok)
        r = BeyanMuhsgk::Stp_Tablo02_Oku(b.yil, d, damga);
    if (r.ok)
        r = BeyanMuhsgk::Stp_ArkaSayfa_Oku(b.yil, d);
    return r;
}

}  // namespace MdlMuhasebe
