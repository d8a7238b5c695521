/*
 * Fills a period's withholding tables from the year database, calculates their totals and compares
 * front and back page. The reading steps store source figures in Byn_Stp_On or run the stored
 * back-page statements; StpCalc then derives rows 17 to 25 and Table 2. Its steps depend on their
 * order, as each reads rows or stored values the one before it has written. Amounts are added as
 * whole kuruş and turned back to lira only for writing. A step stops at its first failure and
 * returns the reason, and none starts a transaction itself. TarafSozlugu separately turns a
 * party's text into name, address and numbers.
 */
#include "qxrforms/beyan/core/BeyanMuhsgk.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "qxrforms/beyan/core/BeyanKdv1Xml.h"

#include <QtCore/QMap>
#include <QtCore/QRegularExpression>

#include <cmath>

namespace BeyanMuhsgk {

namespace {

// Stands in for a name, surname or address that could not be found, so those fields are never
// empty.
const QString kStpYok = QStringLiteral("Bulunamadı");

QString stpU(const char *s) { return QString::fromUtf8(s); }

// Rounding matters because a product such as 12.34 * 100 can fall just short of 1234 as a double,
// and a plain cast would lose a kuruş. Whole numbers also make sums exact and directly comparable.
qint64 stpKurus(const QVariant &v) { return qint64(std::llround(mdlMainLibrary::gf_dbl_toDouble(v) * 100)); }
double stpTl(qint64 kurus) { return double(kurus) / 100.0; }
double stpYuvarla(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }

// Titles compare as the register's LIKE does: without case, Turkish dotted
// and dotless I kept apart.
QString stpKatla(QString s)
{
    s.replace(QChar(0x0130), QLatin1Char('i')).replace(QLatin1Char('I'), QChar(0x0131));
    return s.toLower();
}

BeyanDongu::Sonuc stpHata(const QString &ne, const QString &neden) { return BeyanDongu::Sonuc::basarisiz(ne + QStringLiteral(": ") + neden); }

bool stpExec(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &p, QString *err)
{
    return ServiceDb::exec(cn, sql, p, err);
}

// The value of one column of a front-page row; an empty cell reads 0.
bool stpSatir(const ServiceDb::Connection &cn, int donem, const char *level, int no, const char *kolon, double *out, QString *err)
{
    bool ok = false;
    // Column names cannot be bound as parameters, so `kolon` goes into the text; callers pass
    // literals. The `ok` flag tells a failed query from an empty cell.
    const QVariant v = ServiceDb::value(
        cn, QStringLiteral("SELECT %1 FROM Byn_Stp_On WHERE ( [Dönem] = ? ) AND ( Level = ? ) AND ( [No] = ? )").arg(stpU(kolon)),
        {donem, stpU(level), no}, 0, 0, &ok);
    if (!ok) {
        *err = QStringLiteral("%1. satır okunamadı.").arg(no);
        return false;
    }
    *out = stpYuvarla(mdlMainLibrary::gf_dbl_toDouble(v));
    return true;
}

// Rounds to the kuruş and only updates: the row must already exist for the period, since nothing
// is inserted here.
bool stpYaz(const ServiceDb::Connection &cn, int donem, const char *level, int no, const char *kolon, double v, QString *err)
{
    return stpExec(cn,
                   QStringLiteral("UPDATE Byn_Stp_On SET %1 = ? WHERE ( [Dönem] = ? ) AND ( Level = ? ) AND ( [No] = ? )")
                       .arg(stpU(kolon)),
                   {stpYuvarla(v), donem, stpU(level), no}, err);
}

// Dates are compared with the table's date column as day numbers, so both ends of a range pass
// through here.
qint32 stpGun(const QDate &d) { return qint32(qx::dayNumber(d)); }

}  // namespace

bool okumaVar(int donemAyari, int readType)
{
    if (donemAyari == 0 || donemAyari == 1)
        return true;
    // Setting 4 reads for read type 1 only; a setting other than 0, 1 and 4 reads nothing.
    return donemAyari == 4 && readType == 1;
}

QString pf_str_stpTxt2Kod(const ServiceDb::Connection &ortak, int kod)
{
    // Codes of 0 or below and a missing connection give an empty description rather than an error,
    // so a table row can still be written without one.
    if (kod <= 0 || !ortak)
        return QString();
    const ServiceDb::Rows r = ServiceDb::query(ortak, stpU("SELECT fld_02_kodæ, fld_02_aciklamaæ FROM tbl_muhtasaræ"));
    for (const QVariantList &row : r.rows) {
        bool ok = false;
        // Compared as numbers, so a stored "041" matches 41. The text is cut to 100 characters.
        if (row.value(0).toString().trimmed().toInt(&ok) == kod && ok)
            return row.value(1).toString().left(100);
    }
    return QString();
}

// ---------------------------------------------------------------- parties

bool TarafSozlugu::ac(const ServiceDb::Connection &cn, QString *hata)
{
    // All three go together: tam_ holds indexes into kayitlar_, and the remembered results were
    // built from the old records.
    kayitlar_.clear();
    tam_.clear();
    sonuclar_.clear();
    // No connection counts as success with an empty register; lookups then work from the given
    // text alone.
    if (!cn)
        return true;
    const ServiceDb::Rows r = ServiceDb::query(
        cn, stpU("SELECT [Ünvanı], Adres, [Adres No], [TC Kimlik No], [Vergi Sicil No], [Ülkesi] FROM GNL_Aciklama ORDER BY Ref"));
    if (!r.ok) {
        if (hata)
            *hata = r.error;
        return false;
    }
    kayitlar_.reserve(r.rows.size());
    for (const QVariantList &row : r.rows) {
        Kayit k;
        k.unvan = row.value(0).toString();
        k.adres = row.value(1).toString().trimmed();
        k.adresNo = row.value(2).toString().trimmed();
        k.tckNo = row.value(3).toString();
        k.vkNo = row.value(4).toString();
        k.ulke = row.value(5).toInt();
        const QString anahtar = stpKatla(k.unvan);
        // The query sorts by Ref, so among titles that fold to the same key the lowest Ref wins.
        // The size before the append is the index the record is about to get.
        if (!tam_.contains(anahtar))
            tam_.insert(anahtar, int(kayitlar_.size()));
        kayitlar_ << k;
    }
    return true;
}

const TarafSozlugu::Kayit *TarafSozlugu::bul(const QString &aciklama) const
{
    const QString k = stpKatla(aciklama);
    // Without a percent sign one hash lookup is enough. Only patterns walk the whole register. The
    // pointer returned goes into kayitlar_ and holds until the next ac.
    if (!k.contains(QLatin1Char('%'))) {
        const auto it = tam_.constFind(k);
        return it == tam_.cend() ? nullptr : &kayitlar_.at(it.value());
    }
    // Each part is escaped before joining, so dots and brackets in a title stay literal: "a.b%c"
    // becomes a pattern for "a.b", any run of characters, then "c". Anchoring makes it cover the
    // whole title.
    QStringList parcalar = k.split(QLatin1Char('%'));
    for (QString &p : parcalar)
        p = QRegularExpression::escape(p);
    const QRegularExpression re(QRegularExpression::anchoredPattern(parcalar.join(QStringLiteral(".*"))),
                                QRegularExpression::DotMatchesEverythingOption);
    // Several titles may fit; the first in Ref order is taken.
    for (const Kayit &kayit : kayitlar_)
        if (re.match(stpKatla(kayit.unvan)).hasMatch())
            return &kayit;
    return nullptr;
}

Taraf TarafSozlugu::ps_xxx_muhDataReadAciklama(const QString &aciklama)
{
    // Results are remembered under the text exactly as passed, including texts that found nothing,
    // so a pattern search runs once per spelling.
    const auto onceki = sonuclar_.constFind(aciklama);
    if (onceki != sonuclar_.cend())
        return onceki.value();
    Taraf t;
    t.adi = t.soyadi = t.adres = kStpYok;
    // "%%" would match every title and so return the first record of the register. Like an empty
    // text, it keeps the placeholders instead.
    if (!aciklama.isEmpty() && aciklama != QLatin1String("%%")) {
        QString metin = aciklama;
        // With no record found, the text itself still supplies the name below; only address and
        // numbers stay unfilled.
        if (const Kayit *k = bul(aciklama)) {
            metin = k->unvan;
            t.adres = k->adres;
            t.adresNo = k->adresNo;
            t.tckNo = k->tckNo;
            t.vkNo = k->vkNo;
            t.ulke = k->ulke;
        }
        const QStringList kelimeler = metin.remove(QLatin1Char('%')).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The last word is the surname and the rest the name: "A B C" gives "A B" and "C". A
        // single word cannot be split, so both keep the placeholder.
        if (kelimeler.size() >= 2) {
            t.soyadi = kelimeler.last().trimmed();
            t.adi = kelimeler.mid(0, kelimeler.size() - 1).join(QLatin1Char(' ')).trimmed();
        }
        t.adi = t.adi.left(20);
        t.soyadi = t.soyadi.left(20);
        t.adres = t.adres.left(100);
        // Only the length is tested: 11 characters here, 10 for the two numbers below. Any other
        // length is cleared, so no partial number is passed on.
        if (t.tckNo.size() != 11)
            t.tckNo.clear();
        if (t.vkNo.size() != 10)
            t.vkNo.clear();
        if (t.adresNo.size() != 10)
            t.adresNo.clear();
        // A record may have an empty address, which has overwritten the placeholder; this puts it
        // back.
        for (QString *s : {&t.adi, &t.soyadi, &t.adres})
            if (s->isEmpty())
                *s = kStpYok;
    }
    sonuclar_.insert(aciklama, t);
    return t;
}

// ---------------------------------------------------------------- reading

BeyanDongu::Sonuc Stp_Tablo01_Kisim1_Oku(const ServiceDb::Connection &yil, const ServiceDb::Connection &ortak, const Donem &d,
                                         bool defterBeyan)
{
    QX_TRACE("FrmQxrBeyan", "Stp_Tablo01_Kisim1_Oku");
    QString err;
    // Clearing comes before the test of `oku`, so a period that is not read ends with empty Table
    // 1 rows. The other readers leave their rows as they are in that case.
    if (!stpExec(yil,
                 stpU("UPDATE Byn_Stp_On SET Kod = '0', [Açıklama] = '', Matrah = Null, Vergi = Null WHERE ( [Dönem] = ? ) "
                      "AND ( Level = 'TBL11' )"),
                 {d.no}, &err))
        return stpHata(QStringLiteral("Tablo 1 temizlenemedi"), err);
    if (!d.oku)
        return {};
    const qint32 ilk = stpGun(d.ilk), son = stpGun(d.son);
    const ServiceDb::Rows r = ServiceDb::query(
        yil,
        stpU("SELECT fld_00_stopajKoduæ, SUM( KURUS( fld_00_tutaræ ) ), SUM( KURUS( fld_00_stopajTutariæ ) ), SUM( KURUS( "
             "fld_00_dvTutariæ ) ) FROM tbl_bynMuhtasarDataæ WHERE ( fld_00_tarihæ BETWEEN ? AND ? ) GROUP BY "
             "fld_00_stopajKoduæ"),
        {ilk, son});
    // Nothing has been filled yet at this point, so a failed read leaves the cleared rows behind
    // unless the caller undoes them.
    if (!r.ok)
        return stpHata(QStringLiteral("Stopaj belgeleri okunamadı"), r.error);
    // By the code as a number: "41" and "041" are one code.
    QMap<int, std::pair<qint64, qint64>> gruplar;
    qint64 ucretMatrah = 0, ucretDamga = 0;
    for (const QVariantList &row : r.rows) {
        const int kod = row.value(0).toString().trimmed().toInt();
        auto &g = gruplar[kod];
        g.first += row.value(1).toLongLong();
        g.second += row.value(2).toLongLong();
        // Codes 11 to 15 are also summed apart, their base together with the fld_00_dvTutariæ
        // amounts, for row 302 below.
        if (kod >= 11 && kod <= 15) {
            ucretMatrah += row.value(1).toLongLong();
            ucretDamga += row.value(3).toLongLong();
        }
    }
    QList<std::tuple<int, qint64, qint64>> sira;
    for (auto it = gruplar.cbegin(); it != gruplar.cend(); ++it)
        sira.append({it.key(), it.value().first, it.value().second});
    // Goes last and is added even when both sums are 0. It repeats a base already counted under 11
    // to 15, which is why the total of row 17 leaves this code out.
    if (defterBeyan)
        sira.append({302, ucretMatrah, ucretDamga});
    const ServiceDb::Rows yuvalar = ServiceDb::query(
        yil, QStringLiteral("SELECT [No] FROM Byn_Stp_On WHERE ( [Dönem] = ? ) AND ( Level = 'TBL11' ) ORDER BY SCR_Sort, [No]"), {d.no});
    if (!yuvalar.ok)
        return stpHata(QStringLiteral("Tablo 1 satırları okunamadı"), yuvalar.error);
    // The slots are existing rows filled in screen order with ascending codes. Taking the smaller
    // count keeps both lists in range, and slots left over stay cleared.
    const int n = int(qMin(yuvalar.rows.size(), sira.size()));
    for (int i = 0; i < n; ++i) {
        const auto &[kod, matrah, vergi] = sira.at(i);
        // For these codes the tax cell is written as Null, not 0.
        const bool vergisiz = kod == 13 || kod == 16 || kod == 17;
        // The code is stored with three digits, 41 as "041".
        if (!stpExec(yil,
                     stpU("UPDATE Byn_Stp_On SET Kod = ?, [Açıklama] = ?, Matrah = ?, Vergi = ? WHERE ( [Dönem] = ? ) AND ( "
                          "Level = 'TBL11' ) AND ( [No] = ? )"),
                     {QStringLiteral("%1").arg(kod, 3, 10, QLatin1Char('0')), pf_str_stpTxt2Kod(ortak, kod), stpTl(matrah),
                      vergisiz ? QVariant() : QVariant(stpTl(vergi)), d.no, yuvalar.rows.at(i).value(0)},
                     &err))
            return stpHata(QStringLiteral("Tablo 1 yazılamadı"), err);
    }
    return {};
}

BeyanDongu::Sonuc Stp_Tablo01_Kisim2_Oku(const ServiceDb::Connection &yil, const Donem &d)
{
    QX_TRACE("FrmQxrBeyan", "Stp_Tablo01_Kisim2_Oku");
    if (!d.oku)
        return {};
    bool ok = false;
    // The source table is keyed by month number, so only the months of the two days count: 1 April
    // to 30 June reads months 4 to 6. Both days are taken to lie in the year of the database.
    const QVariant v = ServiceDb::value(yil,
                                        stpU("SELECT SUM( KURUS( fld_dbl_gvTerkinTutaræ ) ) FROM tbl_bynMuhtasarArge5746æ WHERE "
                                             "( fld_int_periodæ BETWEEN ? AND ? )"),
                                        {d.ilk.month(), d.son.month()}, 0, 0, &ok);
    QString err;
    if (!ok)
        return stpHata(QStringLiteral("Ar-Ge terkin tutarları okunamadı"), QStringLiteral("sorgu çalışmadı"));
    // A sum over no rows is null and converts to 0, so an amount from an earlier reading is
    // overwritten.
    if (!stpYaz(yil, d.no, "TBL12", 24, "Vergi", stpTl(v.toLongLong()), &err))
        return stpHata(QStringLiteral("24. satır yazılamadı"), err);
    return {};
}

BeyanDongu::Sonuc Stp_Tablo02_Oku(const ServiceDb::Connection &yil, const Donem &d, double damga206)
{
    QX_TRACE("FrmQxrBeyan", "Stp_Tablo02_Oku");
    if (!d.oku)
        return {};
    QString err;
    // The caller supplies the amount ready. Stp_Tablo02_Hesapla does not write row 206, so the
    // value survives a later calculation.
    if (!stpYaz(yil, d.no, "TBL2", 206, "Matrah", damga206, &err))
        return stpHata(QStringLiteral("206. satır yazılamadı"), err);
    return {};
}

BeyanDongu::Sonuc Stp_ArkaSayfa_Oku(const ServiceDb::Connection &yil, const Donem &d)
{
    QX_TRACE("FrmQxrBeyan", "Stp_ArkaSayfa_Oku");
    if (!d.oku)
        return {};
    const QString metin = MdlQuxorGenel::APP_query(QStringLiteral("byn_muhSgk_readData_arkaSayfa"));
    // A missing query text is an error, since passing over it would leave the back page unread
    // without notice.
    if (metin.trimmed().isEmpty())
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Arka sayfa sorgusu (byn_muhSgk_readData_arkaSayfa) bulunamadı."));
    // One text may hold several statements, run in their order. The first failure ends the run,
    // with the earlier statements already carried out. A blank piece, as after a closing
    // separator, is skipped.
    for (QString parca : metin.split(QStringLiteral("<|>"))) {
        if (parca.trimmed().isEmpty())
            continue;
        // The period and the days are the program's own numbers.
        parca.replace(QStringLiteral("{period}"), QString::number(d.no))
            .replace(QStringLiteral("{date1}"), QString::number(stpGun(d.ilk)))
            .replace(QStringLiteral("{date2}"), QString::number(stpGun(d.son)));
        QString err;
        if (!stpExec(yil, parca, {}, &err))
            return stpHata(QStringLiteral("Arka sayfa okunamadı"), err);
    }
    return {};
}

// ---------------------------------------------------------------- calculation

BeyanDongu::Sonuc Stp_Tablo01_Kisim1_Hesapla(const ServiceDb::Connection &yil, int donem)
{
    const ServiceDb::Rows r = ServiceDb::query(
        yil, QStringLiteral("SELECT Kod, Matrah, Vergi FROM Byn_Stp_On WHERE ( [Dönem] = ? ) AND ( Level = 'TBL11' )"), {donem});
    if (!r.ok)
        return stpHata(QStringLiteral("Tablo 1 okunamadı"), r.error);
    qint64 matrah = 0, vergi = 0;
    for (const QVariantList &row : r.rows) {
        const int kod = row.value(0).toString().trimmed().toInt();
        // Codes 301 to 303 stay out of the total; 302, for one, repeats the base of codes 11 to 15
        // and would count it twice.
        if (kod >= 301 && kod <= 303)
            continue;
        matrah += stpKurus(row.value(1));
        vergi += stpKurus(row.value(2));
    }
    QString err;
    // Both cells of row 17 have to be stored before the next steps, which read them back from the
    // database instead of receiving them.
    if (!stpYaz(yil, donem, "TBL11_TPLM", 17, "Matrah", stpTl(matrah), &err) ||
        !stpYaz(yil, donem, "TBL11_TPLM", 17, "Vergi", stpTl(vergi), &err))
        return stpHata(QStringLiteral("17. satır yazılamadı"), err);
    return {};
}

BeyanDongu::Sonuc Stp_Tablo01_Kisim2_Hesapla(const ServiceDb::Connection &yil, int donem, BeyanKdv1::Degerler *s)
{
    QString err;
    double v17 = 0, v24 = 0, v20 = 0, v21 = 0, v22 = 0, v25 = 0;
    // The chain stops at the first row that cannot be read, and `err` then names that row.
    if (!stpSatir(yil, donem, "TBL11_TPLM", 17, "Vergi", &v17, &err) || !stpSatir(yil, donem, "TBL12", 24, "Vergi", &v24, &err) ||
        !stpSatir(yil, donem, "TBL12", 20, "Vergi", &v20, &err) || !stpSatir(yil, donem, "TBL12", 21, "Vergi", &v21, &err) ||
        !stpSatir(yil, donem, "TBL12", 22, "Vergi", &v22, &err) || !stpSatir(yil, donem, "TBL12", 25, "Vergi", &v25, &err))
        return BeyanDongu::Sonuc::basarisiz(err);
    s->prCellValueSet(17, v17);
    s->prCellValueSet(24, v24);
    // The difference is stored with its sign: 1000.00 - 1200.00 keeps -200.00 in `s`, while the
    // table row gets 0 below. Table 2 needs the sign.
    s->prCellValueSet(19, stpYuvarla(v17 - v24));
    s->prCellValueSet(20, v20);
    s->prCellValueSet(21, v21);
    // A deduction typed into row 22 counts in the total like the others.
    s->prCellValueSet(22, v22);
    s->prCellValueSet(25, v25);
    s->prCellValueSet(23, stpYuvarla(v20 + v21 + v22 + v25));
    // Not above 0 is written as 0: an earlier period's tax never stays behind.
    for (int no : {19, 23})
        if (!stpYaz(yil, donem, "TBL12", no, "Vergi", qMax(0.0, s->prCellValueGet_dbl(no)), &err))
            return stpHata(QStringLiteral("%1. satır yazılamadı").arg(no), err);
    return {};
}

BeyanDongu::Sonuc Stp_Tablo02_Hesapla(const ServiceDb::Connection &yil, int donem, double damga, const BeyanKdv1::Degerler &s)
{
    QString err;
    double m17 = 0;
    if (!stpSatir(yil, donem, "TBL11_TPLM", 17, "Matrah", &m17, &err))
        return BeyanDongu::Sonuc::basarisiz(err);
    const double v19 = s.prCellValueGet_dbl(19), v23 = s.prCellValueGet_dbl(23);
    // Rows 204 and 205 are the same difference in opposite directions, and the write below cuts
    // negatives to 0, so at most one is filled. With 900.00 in row 19 and 250.00 in row 23, row
    // 204 gets 650.00 and row 205 gets 0; with -200.00 and 100.00, row 204 gets 0 and row 205 gets
    // 300.00.
    const std::pair<int, double> satirlar[] = {
        {201, m17}, {202, v19}, {203, v23}, {204, v19 - v23}, {205, v23 - v19}, {207, damga},
    };
    for (const auto &[no, v] : satirlar)
        if (!stpYaz(yil, donem, "TBL2", no, "Matrah", qMax(0.0, stpYuvarla(v)), &err))
            return stpHata(QStringLiteral("%1. satır yazılamadı").arg(no), err);
    return {};
}

BeyanDongu::Sonuc StpCalc(const ServiceDb::Connection &yil, int donem, double damga, BeyanKdv1::Degerler *degerler)
{
    QX_TRACE("FrmQxrBeyan", "StpCalc");
    BeyanKdv1::Degerler yerel;
    // A caller that passes its own store can read the row values afterwards; without one a local
    // store serves the steps and is discarded.
    BeyanKdv1::Degerler &s = degerler ? *degerler : yerel;
    // Removes values of an earlier run, so the store holds nothing but this period's rows.
    s.prCellValuesClear();
    BeyanDongu::Sonuc r = Stp_Tablo01_Kisim1_Hesapla(yil, donem);
    if (r.ok)
        r = Stp_Tablo01_Kisim2_Hesapla(yil, donem, &s);
    if (r.ok)
        r = Stp_Tablo02_Hesapla(yil, donem, damga, s);
    return r;
}

// ---------------------------------------------------------------- checks

bool Stp_OnArkaKontrol_bln(const ServiceDb::Connection &yil, int donem, QStringList *mesajlar)
{
    // Only these codes are compared; rows with other codes are ignored on both pages.
    static const QList<int> kodlar = {21, 22, 31, 32, 41, 42, 91, 92, 93, 94, 95, 96};
    using Toplam = QMap<int, std::pair<qint64, qint64>>;
    // Adds the rows of one page by code as whole kuruş, so several back-page rows of a code can
    // match one front row. Returns false when the query failed.
    const auto topla = [&](const QString &sql, Toplam *t) {
        const ServiceDb::Rows r = ServiceDb::query(yil, sql, {donem});
        for (const QVariantList &row : r.rows) {
            const int kod = row.value(0).toString().trimmed().toInt();
            if (!kodlar.contains(kod))
                continue;
            auto &g = (*t)[kod];
            g.first += stpKurus(row.value(1));
            g.second += stpKurus(row.value(2));
        }
        return r.ok;
    };
    Toplam on, arka;
    const bool ok = topla(QStringLiteral("SELECT Kod, Matrah, Vergi FROM Byn_Stp_On WHERE ( [Dönem] = ? ) AND ( [No] BETWEEN 8 AND 16 )"),
                          &on) &&
                    topla(stpU("SELECT [Tür Kodu], [Gayrı Safi Tutar], [Gelir Vergisi] FROM Byn_Stp_Arka WHERE ( [Dönem] = ? )"), &arka);
    // The maps must agree in their codes as well as in their sums: a code with 0 amounts on one
    // page only already counts as a mismatch. A failed read gives the same message and result.
    if (ok && on == arka)
        return true;
    if (mesajlar)
        *mesajlar << stpU("Tablo1 bilgileri, arka sayfa bilgileriyle uyuşmuyor!");
    return false;
}

bool odemeTurZorunlu(int turKodu)
{
    // Differs from the list of the page comparison: 41 and 42 are not in it, while 221, 231, 232,
    // 241 and 242 are.
    static const QList<int> kodlar = {21, 22, 31, 32, 91, 92, 93, 94, 95, 96, 221, 231, 232, 241, 242};
    return kodlar.contains(turKodu);
}

// `isciAyi` is a month number apart from the period: 3 gives "03", while 0 or 13 gives "00".
clsBeyanExport::Parametreler stpParametreleri(int donem, const QDate &ilk, const QDate &son, bool beyanYokSonraki, bool duzeltme,
                                              int isciAyi)
{
    // The declaration's state: 1 declared, 2 none from the next period on.
    clsBeyanExport::Parametreler p =
        BeyanKdv1::donemParametreleri(QStringLiteral("MUHSGK"), donem, ilk, son, beyanYokSonraki ? 2 : 1, duzeltme);
    // The worker notifications are kept by service month as two digits; "00"
    // is no month.
    p.append({QStringLiteral("{isciAy_str}"),
              QString::number(isciAyi >= 1 && isciAyi <= 12 ? isciAyi : 0).rightJustified(2, QLatin1Char('0'))});
    return p;
}

}  // namespace BeyanMuhsgk
