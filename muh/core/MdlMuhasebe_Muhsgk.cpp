#include "muh/core/MdlMuhasebe_Muhsgk.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "muh/core/MdlMuhasebe_Beyan.h"
#include "muh/core/MuhDb.h"
#include "qxrforms/beyan/core/BeyanMuhsgk.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>

#include <cmath>
#include <iterator>
#include <vector>

namespace MdlMuhasebe {

namespace {

BeyanDongu::Sonuc msgHata(const QString &ne, const QString &neden)
{
    return BeyanDongu::Sonuc::basarisiz(ne + QStringLiteral(": ") + neden);
}

// The grouped lines of one expression on one side over the span as a
// subquery: voucher (with its date and the document date for the base),
// document type, number and description, the amount in kuruş; the
// special-code filters as bound values appended to `p`.
QString msgGrupSql(const QString &kosul, int ba, const QString (&ozel)[3], qint32 ilk, qint32 son, bool belgeTarihiyle,
                   QVariantList *p)
{
    const QString anahtar = QStringLiteral("COALESCE( YD.[Evrak Türü], 0 ), COALESCE( YD.[Evrak No], '' ), "
                                           "COALESCE( YD.[Açıklama], '' )");
    const QString grup = (belgeTarihiyle ? QStringLiteral("YA.RowID, YA.Tarih, YD.[Evrak Tarihi], ") : QStringLiteral("YA.RowID, ")) +
                         anahtar;
    QString sql = (belgeTarihiyle ? QStringLiteral("SELECT YA.RowID AS RowID, YA.Tarih AS Tarih, YD.[Evrak Tarihi] AS BelgeTarihi, ")
                                  : QStringLiteral("SELECT YA.RowID AS RowID, ")) +
                  QStringLiteral("COALESCE( YD.[Evrak Türü], 0 ) AS Tur, COALESCE( YD.[Evrak No], '' ) AS BelgeNo, "
                                 "COALESCE( YD.[Açıklama], '' ) AS Ack, SUM( KURUS( YD.Tutar ) ) AS Kurus FROM MUH_YevmiyeDetay AS "
                                 "YD INNER JOIN MUH_YevmiyeAna AS YA ON YA.RowID = YD.YevmiyeRowID WHERE ( YA.Kontrol = True ) AND "
                                 "( YA.Tarih BETWEEN ? AND ? ) AND ( YA.[Fiş Tipi] IN ( 2, 3, 4 ) ) AND ( YD.BA = ? ) AND ( ") +
                  kosul + QStringLiteral(" ) ");
    *p << ilk << son << ba;
    for (int i = 0; i < 3; ++i)
        if (!ozel[i].isEmpty()) {
            sql += QStringLiteral("AND ( YD.[Özel Kod %1] = ? ) ").arg(i + 1);
            *p << ozel[i];
        }
    return sql + QStringLiteral("GROUP BY ") + grup;
}

// A missing text is stored as an empty one, never as NULL.
QString msgMetin(const QString &s) { return s.isNull() ? QString(QLatin1String("")) : s; }

// One withholding document of the reading.
struct MsgBelge {
    QVariant tarih, kod, tutar;
    QString belgeNo, ack;
    int odemeTur = 0;
    double stopaj = 0;
    BeyanMuhsgk::Taraf taraf;
};

// Voucher, document type, number and description (folded) of a line group.
struct MsgAnahtar {
    qint64 rowId, tur;
    QString belgeNo, ack;
    bool operator==(const MsgAnahtar &o) const
    {
        return rowId == o.rowId && tur == o.tur && belgeNo == o.belgeNo && ack == o.ack;
    }
};
size_t qHash(const MsgAnahtar &k, size_t seed = 0) { return qHashMulti(seed, k.rowId, k.tur, k.belgeNo, k.ack); }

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

void msgDegerler(const MsgBelge &d, QVariantList *out)
{
    *out = {d.tarih,
            d.belgeNo,
            msgMetin(d.taraf.adi),
            msgMetin(d.taraf.soyadi),
            msgMetin(d.taraf.tckNo),
            msgMetin(d.taraf.vkNo),
            msgMetin(d.taraf.adres),
            msgMetin(d.taraf.adresNo),
            d.odemeTur,
            0,
            d.taraf.ulke,
            d.kod,
            d.tutar,
            d.stopaj,
            d.ack};
}

// One PostgreSQL array literal element: a text quoted, a number as digits
// that read back the same; NULL for a Null or a number that is none.
void msgDizi(QByteArray *out, const QVariant &v)
{
    if (out->size() > 1)
        *out += ',';
    if (!v.isValid() || v.isNull()) {
        *out += "NULL";
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        *out += QByteArray::number(v.toLongLong());
        return;
    case QMetaType::Double: {
        const double d = v.toDouble();
        *out += std::isfinite(d) ? QByteArray::number(d, 'g', QLocale::FloatingPointShortest) : QByteArray("NULL");
        return;
    }
    default: {
        QString t = v.toString();
        t.remove(QChar(0));  // the server refuses NUL in texts
        *out += '"';
        for (const char c : t.toUtf8()) {
            if (c == '"' || c == '\\')
                *out += '\\';
            *out += c;
        }
        *out += '"';
    }
    }
}

// SQLite takes a row a statement on the file's own handle, prepared once:
// a statement of many rows journals every index page it touches, and the
// description's index is touched all over. PostgreSQL takes them all in one
// statement, a column an array, in one round trip.
bool msgYaz(const ServiceDb::Connection &cn, const std::vector<MsgBelge> &belgeler, qx::DbStatus *st)
{
    if (belgeler.empty())
        return true;
    const QString sql = QString::fromUtf8("INSERT INTO tbl_bynMuhtasarDataæ ( ") + msgKolonlar().join(QStringLiteral(", ")) +
                        QStringLiteral(" ) VALUES ( ") + QStringList(msgKolonlar().size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                        QStringLiteral(" )");
    QString motor;
    if (!cn->rewrite(sql, &motor, st))
        return false;
    QVariantList degerler;
    if (cn->engine() == qx::DbEngine::Sqlite) {
        for (const MsgBelge &d : belgeler) {
            msgDegerler(d, &degerler);
            if (!cn->execSqliteWrite(motor, degerler, nullptr, st))
                return false;
        }
        return true;
    }
    // The statement's own column list, its values as arrays: the dates and
    // amounts double precision, the kinds and country integers, the rest texts.
    const qsizetype values = motor.lastIndexOf(QLatin1String("VALUES"), -1, Qt::CaseInsensitive);
    if (values < 0) {
        *st = qx::DbStatus::error(qx::DbFailed, QStringLiteral("Stopaj belgelerinin yazma komutu kurulamadı"));
        return false;
    }
    static const char *const tipler[] = {"float8[]", "text[]", "text[]", "text[]", "text[]", "text[]", "text[]", "text[]",
                                         "int8[]",   "int8[]", "int8[]", "text[]", "float8[]", "float8[]", "text[]"};
    QStringList diziler;
    for (const char *t : tipler)
        diziler << QStringLiteral("CAST(? AS %1)").arg(QLatin1String(t));
    const QString dizili = motor.left(values) + QStringLiteral("SELECT * FROM unnest(") + diziler.join(QStringLiteral(", ")) +
                           QLatin1Char(')');
    std::vector<QByteArray> kolonlar(std::size(tipler), QByteArray("{"));
    for (const MsgBelge &d : belgeler) {
        msgDegerler(d, &degerler);
        for (size_t k = 0; k < kolonlar.size(); ++k)
            msgDizi(&kolonlar[k], degerler[qsizetype(k)]);
    }
    QVariantList p;
    for (QByteArray &k : kolonlar)
        p << QString::fromUtf8(k + '}');
    return cn->execEngine(dizili, p, st);
}

}  // namespace

BeyanDongu::Sonuc ps_xxx_stpMuhDataRead(const StpBaglam &b, qint32 ilk, qint32 son)
{
    QX_TRACE("FrmQxrBeyan", "ps_xxx_stpMuhDataRead");
    const QString tanimSql = MdlQuxorGenel::APP_query(QStringLiteral("byn_muhSgk_tanimOku_tablo11"));
    if (tanimSql.trimmed().isEmpty())
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Tablo 11 tanım sorgusu (byn_muhSgk_tanimOku_tablo11) bulunamadı."));
    const ServiceDb::Rows tanimlar = ServiceDb::query(b.yil, tanimSql);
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
    if (!ServiceDb::exec(b.yil, QString::fromUtf8("DELETE FROM tbl_bynMuhtasarDataæ WHERE ( fld_00_tarihæ BETWEEN ? AND ? )"),
                         {ilk, son}, &err))
        return msgHata(QStringLiteral("Stopaj belgeleri silinemedi"), err);
    // The documents are made here, each with its party, and then written:
    // writing them first and each party after would rewrite every row.
    std::vector<MsgBelge> belgeler;
    qx::DbStatus st;
    for (const QVariantList &t : tanimlar.rows) {
        const QString kod = QString::number(t.value(0).toInt()).rightJustified(3, QLatin1Char('0'));
        const QString ozel[3] = {t.value(5).toString().trimmed(), t.value(6).toString().trimmed(), t.value(7).toString().trimmed()};
        // An empty expression or one that names no account of the chart adds nothing.
        const QString matrahKosul = puHesapIfadeSql_str(t.value(1).toString(), QStringLiteral("YD.[Hesap Kodu]"), 0, b.yil);
        if (matrahKosul == QLatin1String("False"))
            continue;
        const QString vergiKosul = puHesapIfadeSql_str(t.value(3).toString(), QStringLiteral("YD.[Hesap Kodu]"), 0, b.yil);
        const QString hata = QStringLiteral("%1 kodunun belgeleri okunamadı").arg(kod);
        // The tax of each voucher, document and description, matched to the
        // base groups here as the engine's join would (texts by the Turkish
        // rule, case aside): two grouped reads instead of a join of two
        // grouped subqueries, which the engine matches by the collation.
        QHash<MsgAnahtar, qint64> vergiler;
        if (vergiKosul != QLatin1String("False")) {
            QVariantList p;
            const QString vergi = msgGrupSql(vergiKosul, t.value(4).toInt(), ozel, ilk, son, false, &p);
            qx::DbReader r;
            if (!b.yil->read(vergi, p, &r, &st))
                return msgHata(hata, st.message);
            while (r.next())
                if (!r.isNull(4))
                    vergiler.insert({r.toLongLong(0), r.toLongLong(1), qx::foldTr(r.toString(2)), qx::foldTr(r.toString(3))},
                                    r.toLongLong(4));
            if (!r.status().ok())
                return msgHata(hata, r.status().message);
        }
        QVariantList p;
        const QString matrah = msgGrupSql(matrahKosul, t.value(2).toInt(), ozel, ilk, son, true, &p);
        qx::DbReader r;
        if (!b.yil->read(matrah, p, &r, &st))
            return msgHata(hata, st.message);
        const QVariant kodDegeri(kod);
        while (r.next()) {
            MsgBelge d;
            // The document's date, else the voucher's.
            const int tarihKolonu = !r.isNull(2) && r.toDouble(2) > 0 ? 2 : 1;
            if (!r.isNull(tarihKolonu))
                d.tarih = r.isReal(tarihKolonu) ? QVariant(r.toDouble(tarihKolonu)) : QVariant(r.toLongLong(tarihKolonu));
            const qint64 tur = r.toLongLong(3);
            d.belgeNo = msgMetin(r.toString(4));
            d.ack = msgMetin(r.toString(5));
            d.odemeTur = odemeTuru.value(tur, 0);
            d.kod = kodDegeri;
            // Whole kuruş over 100 is the amount rounded to 2 decimals.
            if (!r.isNull(6))
                d.tutar = double(r.toLongLong(6)) / 100.0;
            const auto v = vergiler.constFind({r.toLongLong(0), tur, qx::foldTr(d.belgeNo), qx::foldTr(d.ack)});
            d.stopaj = v == vergiler.cend() ? 0.0 : double(*v) / 100.0;
            d.taraf = taraflar.ps_xxx_muhDataReadAciklama(d.ack);
            belgeler.push_back(std::move(d));
        }
        if (!r.status().ok())
            return msgHata(hata, r.status().message);
    }
    if (!msgYaz(b.yil, belgeler, &st))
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
