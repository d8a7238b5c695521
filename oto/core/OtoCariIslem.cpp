/*
 * Prepares and saves the movement cards, runs the monthly fee accrual, and fills the report tables
 * of the balance list and the statements. Saves and the accrual go through one unit over the
 * money, tax and log files: it is begun, the shared postings write into it, and success is
 * reported only after its commit. Reports work the other way round: they read the money and tax
 * files, shape the rows in memory and put them into a table of the report database, which a
 * separate SQL text then selects. Row positions, field lists and query columns must therefore stay
 * in step.
 */
#include "oto/core/OtoCariIslem.h"

#include "oto/core/MdlOto.h"

#include "common/data/DbUnitOfWork.h"
#include "common/data/RecordSet.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QLocale>

#include <algorithm>
#include <memory>

namespace MdlOto {

namespace {

// Gives false in every case, so that a check can set its reason and leave in one statement;
// `error` may be null.
bool ciFail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

QString u8(const char *s) { return QString::fromUtf8(s); }

const char *const kAyAdlari[] = {"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran",
                                 "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};
// A month outside 1 to 12 gives an empty text instead of reading past the table.
QString ayAdi(int month) { return month >= 1 && month <= 12 ? u8(kAyAdlari[month - 1]) : QString(); }

// The money, log and tax files of the cash year in one unit, begun.
struct CariBirimi {
    // Null until ac() succeeds in opening it; `files` is filled from it last, so neither may be
    // used before ac() has returned true.
    std::unique_ptr<qx::DbUnitOfWork> unit;
    MdlQuxorGenel::OtoMoneyFiles files;
    int taxIndex = -1;

    // The places of the three files are looked up by path rather than taken from the order of the
    // kinds asked for. The table names are built from these places once the transaction has begun.
    bool ac(QString *error)
    {
        qx::DbStatus st;
        unit = mdlQuxorDB::puUnit({7, 1, 8}, &st);
        if (!unit)
            return ciFail(error, QStringLiteral("Kasa yılının cari hesap dosyaları açılamadı.\n") + st.message);
        const qx::DbConnectionPtr tax = mdlQuxorDB::puCn_ado(1), cari = mdlQuxorDB::puCn_ado(7), log = mdlQuxorDB::puCn_ado(8);
        taxIndex = tax ? unit->indexOf(tax->path()) : -1;
        const int cariIndex = cari ? unit->indexOf(cari->path()) : -1;
        const int logIndex = log ? unit->indexOf(log->path()) : -1;
        if (taxIndex < 0 || cariIndex < 0 || logIndex < 0)
            return ciFail(error, QStringLiteral("Kasa yılının cari hesap dosyaları açılamadı."));
        if (!unit->begin(&st))
            return ciFail(error, QStringLiteral("İşlem başlatılamadı.\n") + st.message);
        files = MdlQuxorGenel::otoMoneyFiles(*unit, cariIndex, logIndex, taxIndex);
        return true;
    }
    // Nothing may be reported as saved before this returns true.
    bool commit(QString *error)
    {
        qx::DbStatus st;
        if (!unit->commit(&st))
            return ciFail(error, QStringLiteral("Cari hesap dosyalarına yazılamadı.\n") + st.message);
        return true;
    }
};

// Returns as many values as it writes marks, at least one of each, so the caller can put the marks
// straight into an IN list and bind the values in the same order.
QVariantList kodlar(const QStringList &codes, QString *marks)
{
    QVariantList params;
    QStringList m;
    for (const QString &c : codes) {
        params << c;
        m << QStringLiteral("?");
    }
    if (params.isEmpty()) {
        params << QStringLiteral("(-)");  // no client matches nothing
        m << QStringLiteral("?");
    }
    *marks = m.join(QStringLiteral(", "));
    return params;
}

// Both expressions name the movement table as C, so each query that uses them must give it that
// alias. A joined row without a movement has a Null BA and falls to the ELSE, giving 0.
const char *const kBorc = "CASE WHEN C.BA = 0 THEN C.Tutar ELSE 0 END";
const char *const kAlacak = "CASE WHEN C.BA = 1 THEN C.Tutar ELSE 0 END";

}  // namespace

// --- the movement cards ------------------------------------------------------------

QDate kasaDonemineOnar(const QDate &day, const KasaDonemi &window)
{
    // A missing day opens on the window's first day, so that a new card always has a date that can
    // be saved.
    if (!day.isValid())
        return window.ilk;
    // With a window of 16.03.2024 to 31.12.2024, 02.01.2024 becomes 16.03.2024 and 05.01.2025
    // becomes 31.12.2024. The clamp needs ilk not after son, which kasaDonemi keeps.
    return std::clamp(day, window.ilk, window.son);
}

// Decides which fields a card starts with and which of them the user may change. `serbest` opens
// the choices; without it a new card is held to a credit with a cash counterpart.
HareketKartAcilisi cariKartAcilisi(int mode, bool serbest, bool mevcut, const QDate &today, const KasaDonemi &window)
{
    HareketKartAcilisi a;
    a.mevcut = mevcut;
    a.baslik = mevcut ? QStringLiteral("Cari Hareket Güncelle") : QStringLiteral("Yeni Cari Hareket");
    if (mevcut)
        return a;  // the row's own values, all changeable
    a.tarih = kasaDonemineOnar(today, window);
    // Any other mode leaves type and its lock at the defaults of the structure. A fee collection
    // keeps its type fixed even when `serbest` is true, since the type is what puts it in the fee
    // column.
    if (mode == KartTahsilat) {
        a.tipi = CariDiger;
        a.tipiSecilir = serbest;
    } else if (mode == KartUcretTahsilati) {
        a.tipi = CariMuhasebeUcreti;
        a.tipiSecilir = false;
    }
    a.karsilik = KasaCariKarsilik;
    a.karsilikSecilir = serbest;
    // A collection lowers what the client owes, hence the fixed credit side.
    if (!serbest) {
        a.ba = Alacak;
        a.baSecilir = false;
    }
    return a;
}

// The type is locked to the cash's own movements for new and existing rows alike; only a new card
// gets a proposed date, an existing one shows its own.
HareketKartAcilisi kasaKartAcilisi(bool mevcut, const QDate &today, const KasaDonemi &window)
{
    HareketKartAcilisi a;
    a.mevcut = mevcut;
    a.baslik = mevcut ? QStringLiteral("Kasa Hareket Güncelle") : QStringLiteral("Yeni Kasa Hareketi");
    a.tipi = KasaKendi;
    a.tipiSecilir = false;
    if (!mevcut)
        a.tarih = kasaDonemineOnar(today, window);
    return a;
}

// True with an empty map means there is no such movement, false means the read failed; the caller
// has to look at both.
bool hareketOku(bool kasa, qint32 rowId, QVariantMap *row, QString *error, const ServiceDb::Connection &given)
{
    row->clear();
    // 0 is the id of a card not saved yet, so there is nothing to read and no file is opened.
    if (rowId == 0)
        return true;
    const ServiceDb::Connection cn = given ? given : mdlQuxorDB::puCn_ado(7);
    if (!cn)
        return ciFail(error, QStringLiteral("Cari hesap dosyası açılamadı."));
    const ServiceDb::Rows r =
        ServiceDb::query(cn,
                         QStringLiteral("SELECT * FROM ") + (kasa ? QStringLiteral("[Kasa_Hareket]") : QStringLiteral("[Cari_Hareket]")) +
                             QStringLiteral(" WHERE ( RowID = ? ) "),
                         {rowId});
    if (!r.ok)
        return ciFail(error, QStringLiteral("Hareket okunamadı: ") + r.error);
    if (r.rows.isEmpty())
        return true;
    for (int i = 0; i < r.columns.size(); ++i)
        row->insert(r.columns[i], r.rows.front().value(i));
    return true;
}

bool cariKartYaz(qint32 &rowId, const MdlQuxorGenel::OtoCariHareket &m, QString *error)
{
    // The side is carried by BA and the balances take their sign from it, so an amount must be
    // positive. Both checks come before the files are opened, so a refused card starts no
    // transaction.
    if (m.cariTutar <= 0)
        return ciFail(error, QStringLiteral("Tutar sıfırdan büyük olmalı; cari hareket kaydedilmedi."));
    if (m.mukKod.trimmed().isEmpty())
        return ciFail(error, QStringLiteral("Mükellef kodu olmayan cari hareket kaydedilemez."));
    CariBirimi b;
    if (!b.ac(error))
        return false;
    // The posting works on a copy. The caller's `rowId` changes only after the commit, so that
    // after a failure it never names a row that was not stored.
    qint32 id = rowId;
    QString why;
    if (!MdlQuxorGenel::OTO_CariHareketKayit(b.files, id, m, &why))
        return ciFail(error, QStringLiteral("Cari hareket kaydedilemedi.\n") + why);
    if (!b.commit(error))
        return false;
    rowId = id;
    return true;
}

bool kasaKartYaz(qint32 &rowId, const KasaKartDegerleri &v, QString *error)
{
    // Unlike the current-account card, this one accepts an empty client code, since a cash
    // movement need not belong to a client.
    if (v.tutar <= 0)
        return ciFail(error, QStringLiteral("Tutar sıfırdan büyük olmalı; kasa hareketi kaydedilmedi."));
    CariBirimi b;
    if (!b.ac(error))
        return false;
    qint32 id = rowId;
    QString why;
    // Type and origin are fixed here as the cash's own, entered by hand; the card values have no
    // say in them.
    if (!MdlQuxorGenel::OTO_KasaHareketKayit(b.files, id, v.mukKod, v.vrgKod, v.tarih, v.ba, v.tutar, KasaKendi, v.evrakNo,
                                             v.aciklama, v.o1, v.o2, v.o3, OtoElle, true, &why))
        return ciFail(error, QStringLiteral("Kasa hareketi kaydedilemedi.\n") + why);
    if (!b.commit(error))
        return false;
    rowId = id;
    return true;
}

// --- the monthly accounting-fee accrual ---------------------------------------------

QDate tahakkukTarihi(int day, int month, int year)
{
    const QDate first(year, month, 1);
    const int last = first.daysInMonth();
    // A day the month does not have becomes its last one: 31 in April gives the 30th, 31 in
    // February 2024 the 29th, and 0 also gives the last day. A month outside 1 to 12 ends in an
    // invalid date, which muhTahakkukYap refuses.
    return QDate(year, month, day >= 1 && day <= last ? day : last);
}

QString tahakkukSorusu(int month)
{
    return QStringLiteral("Tüm mükelleflere ") + ayAdi(month) + QStringLiteral(" ayına ait \nmuhasebe tahakkukları yapılacak. Eminmisiniz?");
}

QString tahakkukSilmeSorusu(int month)
{
    return ayAdi(month) + QStringLiteral(" ayına ait \nönceki (eğer var ise) muhasebe tahakkukları silinecek.\nDevam etmek istiyormusunuz?");
}

int tahakkukGunu()
{
    // A failed read or a text that is no number gives day 1. A stored number is not checked
    // against a range here; tahakkukTarihi fits it into the month.
    bool ok = false;
    const QVariant v = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("Otomasyon\\Cari"), QStringLiteral("Muh Tahakkuk Gun"),
                                               MdlQuxorGenel::PrmCommonDefinitions, 1, {}, &ok);
    bool number = false;
    const int day = v.toString().trimmed().toInt(&number);
    return ok && number ? day : 1;
}

bool tahakkukGunuYaz(int day)
{
    // Only the success flag matters for a write, so the returned value is dropped.
    bool ok = false;
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("Otomasyon\\Cari"), QStringLiteral("Muh Tahakkuk Gun"),
                                  MdlQuxorGenel::PrmCommonDefinitions, day, {}, &ok);
    return ok;
}

// Replaces the month's accrual: the earlier rows are deleted and new ones written in the same
// unit, so a second run for a month does not double the fees. `step`, when given, is called after
// each written row.
bool muhTahakkukYap(int month, const QDate &date, TahakkukSonucu *out, QString *error,
                    const std::function<void(int, int)> &step)
{
    *out = TahakkukSonucu();
    if (month < 1 || month > 12 || !date.isValid())
        return ciFail(error, QStringLiteral("Tahakkuk ayı geçersiz."));
    CariBirimi b;
    if (!b.ac(error))
        return false;
    // The search covers `month` in the year of `date`: month 2 with 29.02.2024 looks from
    // 01.02.2024 to 29.02.2024. `date` should lie in that month, or a later run will not find the
    // rows written now.
    const QDate first(date.year(), month, 1);
    // The filter mirrors the side, type and origin set on `m` below, and leaves fees entered by
    // hand alone. If one of these changes, both places must change.
    const ServiceDb::Rows old = ServiceDb::query(
        b.files.cn,
        QStringLiteral("SELECT RowID FROM ") + b.files.cari +
            QStringLiteral(" WHERE ( BA = 0 ) AND ( Tipi = 3 ) AND ( Otomatik = 2 ) AND ( Tarih >= ? ) AND ( Tarih <= ? ) "),
        {first, QDate(date.year(), month, first.daysInMonth())});
    if (!old.ok)
        return ciFail(error, QStringLiteral("Önceki tahakkuklar okunamadı; işlem yapılmadı.\n") + old.error);
    QString why;
    for (const QVariantList &r : old.rows) {
        if (!MdlQuxorGenel::OTO_CariHareketSil(b.files, r.value(0).toInt(), true, &why))
            return ciFail(error, QStringLiteral("Önceki tahakkuk silinemedi; işlem yapılmadı.\n") + why);
        ++out->silinen;
    }
    // Only clients with the account-card mark and a fee above 0 take part, so no zero accrual
    // reaches the posting.
    const ServiceDb::Rows fees =
        ServiceDb::query(b.files.cn,
                         QStringLiteral("SELECT [Mükellef Kodu], [Muhasebe Ücreti 2] FROM ") + b.files.mukellef +
                             QStringLiteral(" WHERE ( [Muhasebe Hesap Kartı] = True ) AND ( [Muhasebe Ücreti 2] > 0 ) "
                                            "ORDER BY [Mükellef Kodu]"));
    if (!fees.ok)
        return ciFail(error, QStringLiteral("Mükelleflerin muhasebe ücretleri okunamadı; işlem yapılmadı.\n") + fees.error);
    // Shared by all clients of the run; the loop changes only the code and the amounts.
    MdlQuxorGenel::OtoCariHareket m;
    m.tarih = date;
    m.tipi = CariMuhasebeUcreti;
    m.ba = Borc;
    m.kasaHrktTip = KasaTahakkuk;
    m.aciklama = QStringLiteral("Muhasebe Ücreti");
    // The month is padded to two digits: 3 gives "03. Ay Tahakkuk".
    m.oKod1 = QStringLiteral("%1. Ay Tahakkuk").arg(month, 2, 10, QLatin1Char('0'));
    m.otomatik = OtoUcretTahakkuku;
    const int total = int(fees.rows.size());
    for (const QVariantList &r : fees.rows) {
        m.mukKod = r.value(0).toString();
        m.cariTutar = m.kasaTutar = r.value(1).toDouble();
        // Starts from 0 for each client, so that every fee is posted as a new row and not under
        // the id of the one before.
        qint32 id = 0;
        if (!MdlQuxorGenel::OTO_CariHareketKayit(b.files, id, m, &why))
            return ciFail(error, QStringLiteral("'%1' mükellefinin tahakkuku yazılamadı; işlem yapılmadı.\n").arg(m.mukKod) + why);
        ++out->yazilan;
        // Runs before the commit, so reaching the total does not yet mean that the rows are
        // stored.
        if (step)
            step(out->yazilan, total);
    }
    // The counts describe work that was not stored, so they are reset before the failure is
    // reported.
    if (!b.commit(error)) {
        *out = TahakkukSonucu();
        return false;
    }
    return true;
}

// --- the current-account window ------------------------------------------------------

bool hareketDegisebilir(const QVariant &tipi, const QVariant &tarih, const KasaDonemi &window)
{
    // Tax movements are closed to changes here, and so is a row without a type.
    if (tipi.isNull() || tipi.toInt() == CariVergi)
        return false;
    QDate d;
    // The date may come as a date, a date with time, or a day number; a Null leaves `d` invalid
    // and the row unchangeable.
    if (tarih.typeId() == QMetaType::QDate || tarih.typeId() == QMetaType::QDateTime)
        d = tarih.toDate();
    else if (!tarih.isNull() && tarih.isValid())
        d = qx::dateOfDayNumber(tarih.toDouble());
    // Both ends belong to the window: if it begins on 16.03.2024, a movement of that day can
    // change and one of 15.03.2024 cannot.
    return d.isValid() && d >= window.ilk && d <= window.son;
}

QString bakiyeMetni(double amount)
{
    // The sign is read after rounding, so -0.004 shows as "0,00" and not in brackets, while
    // -1234.5 shows as "(1.234,50)".
    const double rounded = mdlMainLibrary::gf_dbl_round(amount, 2);
    const QString text = QLocale(QLocale::Turkish, QLocale::Turkey).toString(std::abs(rounded), 'f', 2);
    return rounded < 0 ? u'(' + text + u')' : text;
}

WhereKosul hareketSorgusu(const QStringList &codes)
{
    // Movements of one day are ordered by RowID, which keeps the list's order the same from one
    // read to the next.
    WhereKosul w;
    QString marks;
    w.params = kodlar(codes, &marks);
    w.sql = QStringLiteral("SELECT C.RowID AS RowId, C.[Mükellef Kodu], C.Tarih, C.[Evrak No], C.[Açıklama], C.Tipi, "
                           "C.[Özel Kod 1], C.[Özel Kod 2], C.[Özel Kod 3], ") +
            u8(kBorc) + QStringLiteral(" AS [Borç], ") + u8(kAlacak) +
            QStringLiteral(" AS [Alacak], C.Otomatik FROM [Cari_Hareket] AS C WHERE ( C.[Mükellef Kodu] IN ( ") + marks +
            QStringLiteral(" ) ) ORDER BY C.Tarih, C.RowID");
    return w;
}

// --- the balance list ----------------------------------------------------------------

QStringList cariDurumAlanlari()
{
    // Each entry is a name and a type after a comma. The order is also the order in which
    // cariBakiyeListesiHazirla fills its rows, so a new field needs a value at the same place
    // there.
    return {QStringLiteral("Grup,TXT"),          QStringLiteral("Mükellef,TXT"),       QStringLiteral("Yetkili,TXT"),
            QStringLiteral("Adres,TXT"),         QStringLiteral("İl İlçe,TXT"),        QStringLiteral("Telefon Kod,TXT"),
            QStringLiteral("Telefon No,TXT"),    QStringLiteral("Fax No,TXT"),         QStringLiteral("Cep Telefon Kod,TXT"),
            QStringLiteral("Cep Telefon No,TXT"), QStringLiteral("Özel Kod 1,TXT"),    QStringLiteral("Özel Kod 2,TXT"),
            QStringLiteral("Özel Kod 3,TXT"),    QStringLiteral("Bilgi,MEMO"),         QStringLiteral("Diger,DBL"),
            QStringLiteral("Vergi,DBL"),         QStringLiteral("Muhasebe Ücreti,DBL"), QStringLiteral("Emanet,DBL"),
            QStringLiteral("Bakiye,DBL"),        QStringLiteral("Not,TXT,1")};
}

// Gives one entry for each client with movements, holding four net figures, debit less credit. A
// fee debit of 500 and a fee credit of 200 leave 300 in tip[2].
bool cariTipBakiyeleri(QList<CariTipBakiyesi> *out, QString *error, const ServiceDb::Connection &given)
{
    out->clear();
    const ServiceDb::Connection cn = given ? given : mdlQuxorDB::puCn_ado(7);
    if (!cn)
        return ciFail(error, QStringLiteral("Cari hesap dosyası açılamadı."));
    qx::DbStatus st;
    // The four types are named in the call, so their columns exist and keep their places even when
    // a type has no movement; type t+1 is always column t+1, after the client code in column 0.
    const qx::RecordSetPtr rs = qx::RecordSet::crosstab(
        cn, {QStringLiteral("[Mükellef Kodu]")}, QStringLiteral("Tipi"),
        QStringLiteral("SUM( CASE WHEN BA = 0 THEN Tutar ELSE 0 - Tutar END )"), QStringLiteral("FROM [Cari_Hareket]"),
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, &st);
    if (!rs || !rs->isOpen())
        return ciFail(error, QStringLiteral("Cari bakiyeler okunamadı: ") + st.message);
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        CariTipBakiyesi b;
        b.kod = rs->value(0).toString();
        for (int t = 0; t < 4; ++t)
            b.tip[t] = mdlMainLibrary::gf_dbl_round(rs->value(t + 1).toDouble(), 2);  // Null: no movement of the type
        out->append(b);
    }
    return true;
}

bool cariBakiyeListesiHazirla(const RaporDb &db, QString *error, const ServiceDb::Connection &cari, const ServiceDb::Connection &given)
{
    // The insert needs bare names, so the type after the first comma is cut off.
    QStringList fields;
    for (const QString &f : cariDurumAlanlari())
        fields << f.section(u',', 0, 0);
    if (!raporTablosu(db, QStringLiteral("Cari Durum Raporu"), cariDurumAlanlari(), error))
        return false;
    QList<CariTipBakiyesi> balances;
    if (!cariTipBakiyeleri(&balances, error, cari))
        return false;
    const ServiceDb::Connection tax = given ? given : mdlQuxorDB::puCn_ado(1);
    if (!tax)
        return ciFail(error, QStringLiteral("Çalışma yılının vergi dosyası açılamadı."));
    const ServiceDb::Rows clients = ServiceDb::query(
        tax, QStringLiteral("SELECT [Mükellef Kodu], Grup, [Soyadı (Ünvanı)] & ' ' & [Adı], Yetkili, Adres, fld_00_ilæ, fld_00_ilceæ, "
                            "fld_00_ulkeæ, [Telefon Kod], [Telefon No], [Fax No], [Cep Telefon Kod], [Cep Telefon No], "
                            "[Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM [Mukellef]"));
    if (!clients.ok)
        return ciFail(error, QStringLiteral("Mükellef kayıtları okunamadı: ") + clients.error);
    // Holds pointers into `clients.rows`, so that list must neither change nor go away while the
    // map is in use.
    QHash<QString, const QVariantList *> byCode;
    for (const QVariantList &r : clients.rows)
        byCode.insert(r.value(0).toString(), &r);
    const QVariantList none;
    QList<QVariantList> rows;
    for (const CariTipBakiyesi &b : balances) {
        // A client with a balance but no record in the tax file still gets a row, under its code
        // instead of a name and with the other texts empty, so its money does not drop out of the
        // list.
        const QVariantList &c = byCode.contains(b.kod) ? *byCode.value(b.kod) : none;
        const auto text = [&](int i) { return c.value(i).toString(); };
        // The numbers are column places of the client query above; 5 to 7 are joined into one
        // address text, and the empty texts fill Bilgi and Not.
        rows << QVariantList{text(1),  c.isEmpty() ? b.kod : text(2), text(3), text(4),
                             puAdresBirlestir_str(c.value(5), c.value(6), c.value(7)),
                             text(8),  text(9),  text(10), text(11), text(12), text(13), text(14), text(15), QString(),
                             b.tip[0], b.tip[1], b.tip[2], b.tip[3], mdlMainLibrary::gf_dbl_round(b.bakiye(), 2), QString()};
    }
    return raporSatirEkle(db, QStringLiteral("Cari Durum Raporu"), fields, rows, error);
}

// The table holds every client with movements; this shows only those who owe, leaving out zero and
// credit balances.
QString cariBakiyeListesiSQL() { return QStringLiteral("SELECT * FROM [Cari Durum Raporu] WHERE ( Bakiye > 0 ) "); }

// --- the statements ----------------------------------------------------------------

EkstreSorgusu ekstreSorgusu(const QStringList &codes, const QDate &ilk, const QDate &son, const QString &mukellef, const QString &cari)
{
    // Joins two reads: the movements of the period (Sira 1) and one carried-forward row for each
    // client (Sira 0) with the sums before `ilk`. The date test of the second stands in the ON of
    // its LEFT JOIN; in the WHERE it would drop clients without earlier movements, who now get a
    // row of zeros. Sira sorts the carried row ahead of the client's movements.
    EkstreSorgusu q;
    QString marks;
    const QVariantList params = kodlar(codes, &marks);
    const QString name = QStringLiteral("M.[Soyadı (Ünvanı)] & ' ' & M.[Adı]");
    q.sql = QStringLiteral("SELECT C.[Mükellef Kodu], ") + name +
            QStringLiteral(" AS [Mükellef], 1 AS Sira, C.Tarih, C.[Evrak No], C.[Açıklama], C.Tipi, ") + u8(kBorc) +
            QStringLiteral(" AS [Borç], ") + u8(kAlacak) +
            QStringLiteral(" AS [Alacak], C.[Özel Kod 1], C.[Özel Kod 2], C.[Özel Kod 3] FROM ") + cari +
            QStringLiteral(" AS C INNER JOIN ") + mukellef +
            QStringLiteral(" AS M ON ( M.[Mükellef Kodu] = C.[Mükellef Kodu] ) WHERE ( C.[Mükellef Kodu] IN ( ") + marks +
            QStringLiteral(" ) ) AND ( C.Tarih >= ? ) AND ( C.Tarih <= ? ) "
                           "UNION ALL SELECT M.[Mükellef Kodu], ") +
            name + QStringLiteral(", 0, NULL, '', 'Devreden', NULL, SUM( ") + u8(kBorc) + QStringLiteral(" ), SUM( ") + u8(kAlacak) +
            QStringLiteral(" ), '', '', '' FROM ") + mukellef + QStringLiteral(" AS M LEFT JOIN ") + cari +
            QStringLiteral(" AS C ON ( C.[Mükellef Kodu] = M.[Mükellef Kodu] ) AND ( C.Tarih < ? ) WHERE ( M.[Mükellef Kodu] IN ( ") +
            marks +
            QStringLiteral(" ) ) GROUP BY M.[Mükellef Kodu], M.[Soyadı (Ünvanı)], M.[Adı] "
                           "ORDER BY 2, 1, 3, 4, 6, 7");
    // The order follows the marks in the text: codes, `ilk`, `son`, then `ilk` for the earlier
    // sums, then the codes again. Codes A and B bind as A, B, ilk, son, ilk, A, B.
    q.params = params;
    q.params << ilk << son << ilk;
    q.params += params;
    return q;
}

namespace {
// The first twelve stand in the order of the statement query's columns and Sayi comes last. Tipi
// is a text here because the number read is replaced by its name.
QStringList ekstreAlanlari()
{
    return {QStringLiteral("Mükellef Kodu,TXT"), QStringLiteral("Mükellef,TXT"),   QStringLiteral("Sira,LNG"),
            QStringLiteral("Tarih,DATE"),        QStringLiteral("Evrak No,TXT"),   QStringLiteral("Açıklama,TXT"),
            QStringLiteral("Tipi,TXT"),          QStringLiteral("Borç,DBL"),       QStringLiteral("Alacak,DBL"),
            QStringLiteral("Özel Kod 1,TXT"),    QStringLiteral("Özel Kod 2,TXT"), QStringLiteral("Özel Kod 3,TXT"),
            QStringLiteral("Sayi,LNG")};
}
QStringList alanAdlari(const QStringList &fields)
{
    QStringList names;
    for (const QString &f : fields)
        names << f.section(u',', 0, 0);
    return names;
}
}  // namespace

// Reads the type names, then the movements through a unit that lets one query join the money and
// tax files, and only after that sets up the report table. A failed read thus leaves the report
// table untouched.
bool ekstreHazirla(const QStringList &codes, const QDate &ilk, const QDate &son, const RaporDb &db, QString *error)
{
    const ServiceDb::Rows types = ServiceDb::query(mdlQuxorDB::puCn_ado(2), QStringLiteral("SELECT RowId, [Adı] FROM [OTO_XX_CariHareketTip]"));
    if (!types.ok)
        return ciFail(error, QStringLiteral("Cari hareket tipleri okunamadı: ") + types.error);
    QHash<int, QString> typeName;
    for (const QVariantList &r : types.rows)
        typeName.insert(r.value(0).toInt(), r.value(1).toString());
    qx::DbStatus st;
    std::unique_ptr<qx::DbUnitOfWork> unit = mdlQuxorDB::puUnit({7, 1}, &st);
    const qx::DbConnectionPtr tax = mdlQuxorDB::puCn_ado(1);
    const int taxIndex = unit && tax ? unit->indexOf(tax->path()) : -1;
    if (!unit || taxIndex < 0 || !unit->begin(&st))
        return ciFail(error, QStringLiteral("Cari hesap dosyaları açılamadı.\n") + st.message);
    const int cariIndex = unit->indexOf(mdlQuxorDB::puCn_ado(7)->path());
    const EkstreSorgusu q = ekstreSorgusu(codes, ilk, son, unit->table(taxIndex, QStringLiteral("Mukellef")),
                                          unit->table(cariIndex, QStringLiteral("Cari_Hareket")));
    // The transaction is ended before the result is looked at, so a failed read does not leave it
    // open.
    const ServiceDb::Rows r = ServiceDb::query(unit->connection(), q.sql, q.params);
    (void)unit->rollback();  // a read only
    if (!r.ok)
        return ciFail(error, QStringLiteral("Cari hesap dökümü okunamadı: ") + r.error);
    const QStringList fields = ekstreAlanlari();
    if (!raporTablosu(db, QStringLiteral("CariEkstre"), fields, error))
        return false;
    QList<QVariantList> rows;
    int n = 0;
    // Each row is taken as a copy because its type and sums are rewritten.
    for (QVariantList row : r.rows) {
        // Only real movements get a type name; the carried-forward row gets an empty text. A type
        // number missing from the list also gives an empty text.
        if (row.value(2).toInt() == 1)
            row[6] = typeName.value(row.value(6).toInt());
        else
            row[6] = QString();
        row[7] = mdlMainLibrary::gf_dbl_round(row.value(7).toDouble(), 2);
        row[8] = mdlMainLibrary::gf_dbl_round(row.value(8).toDouble(), 2);
        row << ++n;  // the query's order kept for the template
        rows << row;
    }
    return raporSatirEkle(db, QStringLiteral("CariEkstre"), alanAdlari(fields), rows, error);
}

QString ekstreRaporSQL() { return QStringLiteral("SELECT * FROM [CariEkstre] ORDER BY Sayi"); }

// False has two meanings: with an empty `error` there is no report to make, because the folder or
// that year's money file is missing; with a text something failed.
bool yillikEkstreHazirla(const QString &officeDir, int year, const QString &code, const RaporDb &db, QString *error)
{
    // Cleared first, since the caller tells the two cases apart by this text and an old one would
    // look like a failure.
    if (error)
        error->clear();
    if (officeDir.isEmpty())
        return false;
    const QString dir = QDir(officeDir).absolutePath() + u'/';
    const QString cariPath = dir + cariDosyaAdi(year);
    const QString taxPath = dir + QString::number(year) + QStringLiteral("vergioto.wdb");
    const qx::DbEngine engine = ServiceDb::engine();
    if (!qx::DbConnection::exists(cariPath, engine))
        return false;  // a year without its file: no report
    // Once the money file exists the tax file is required too, as the query takes the group from
    // it.
    if (!qx::DbConnection::exists(taxPath, engine))
        return ciFail(error, QStringLiteral("%1 yılının vergi dosyası bulunamadı.").arg(year));
    qx::DbStatus st;
    const qx::DbConnectionPtr cn = qx::DbConnection::open(cariPath, engine, &st);
    if (!cn)
        return ciFail(error, QStringLiteral("%1 yılının cari hesap dosyası açılamadı.\n").arg(year) + st.message);
    // Declared outside the block so that the rows outlive the unit, which ends before the
    // connection is closed.
    ServiceDb::Rows r;
    {
        qx::DbUnitOfWork unit(cn, {cariPath, taxPath});
        if (!unit.begin(&st)) {
            cn->close();
            return ciFail(error, QStringLiteral("%1 yılının dosyaları açılamadı.\n").arg(year) + st.message);
        }
        // The table numbers 0 and 1 follow the order of the two paths given to the unit. Bakiye is
        // the signed amount of the single movement, not a running total: a credit of 200 gives
        // -200. The INNER JOIN leaves out movements whose client has no record in that year's tax
        // file.
        QString sql = QStringLiteral("SELECT M.Grup, C.[Mükellef Kodu], C.Tarih, C.[Evrak No], C.[Açıklama], C.Tipi, ") + u8(kBorc) +
                      QStringLiteral(" AS [Borç], ") + u8(kAlacak) +
                      QStringLiteral(" AS [Alacak], CASE WHEN C.BA = 0 THEN C.Tutar ELSE 0 - C.Tutar END AS Bakiye FROM ") +
                      unit.table(0, QStringLiteral("Cari_Hareket")) + QStringLiteral(" AS C INNER JOIN ") +
                      unit.table(1, QStringLiteral("Mukellef")) + QStringLiteral(" AS M ON ( M.[Mükellef Kodu] = C.[Mükellef Kodu] ) ");
        QVariantList params;
        // A blank code means all clients, so the condition and its value are added together or not
        // at all.
        if (!code.trimmed().isEmpty()) {
            sql += QStringLiteral("WHERE ( C.[Mükellef Kodu] = ? ) ");
            params << code.trimmed();
        }
        sql += QStringLiteral("ORDER BY C.Tarih, C.RowID");
        r = ServiceDb::query(cn, sql, params);
        (void)unit.rollback();
    }
    cn->close();
    if (!r.ok)
        return ciFail(error, QStringLiteral("%1 yılının cari hareketleri okunamadı: ").arg(year) + r.error);
    // The first nine stand in the order of the selected columns; Sayi takes the number appended to
    // each row below.
    const QStringList fields = {QStringLiteral("Grup,TXT"),    QStringLiteral("Mükellef Kodu,TXT"), QStringLiteral("Tarih,DATE"),
                                QStringLiteral("Evrak No,TXT"), QStringLiteral("Açıklama,TXT"),     QStringLiteral("Tipi,LNG"),
                                QStringLiteral("Borç,DBL"),     QStringLiteral("Alacak,DBL"),       QStringLiteral("Bakiye,DBL"),
                                QStringLiteral("Sayi,LNG")};
    if (!raporTablosu(db, QStringLiteral("CariYillik"), fields, error))
        return false;
    QList<QVariantList> rows;
    int n = 0;
    for (QVariantList row : r.rows) {
        // Numbering from 1 keeps the order of date and RowID, which the report query sorts by
        // since RowID itself is not stored.
        row << ++n;
        rows << row;
    }
    return raporSatirEkle(db, QStringLiteral("CariYillik"), alanAdlari(fields), rows, error);
}

QString yillikEkstreRaporSQL()
{
    // The columns are named one by one so that Sayi can set the order without appearing in the
    // result.
    return QStringLiteral("SELECT Grup, [Mükellef Kodu], Tarih, [Evrak No], [Açıklama], Tipi, [Borç], [Alacak], Bakiye "
                          "FROM [CariYillik] ORDER BY Sayi");
}

}  // namespace MdlOto
