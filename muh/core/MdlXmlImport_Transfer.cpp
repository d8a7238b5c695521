/*
 * Turns a staged transfer file into postings of the taxpayer-year database, in two phases that
 * meet in the staging database. First the code pages are filled from staging and the remembered
 * code map, and saving a page writes its accounts to that map and to the MuhKod_ columns of
 * staging. Then TransferBasla posts the checked rows with those columns inside one unit of work on
 * the year file. The posting steps share a TransferCalisma whose failed flag ends the run, since a
 * count of 0 can also mean there was nothing to post. Fingerprint and stamp belong to the document
 * read last, so the read must come first.
 */
#include "muh/core/MdlXmlImport_Transfer.h"

#include "common/data/DbUnitOfWork.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/ServiceDb.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MuhDb.h"
#include "qxrforms/core/MdlAcklm.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

namespace MdlXmlImport {
namespace {

// The code map and staging columns of a page kind.
struct XitKind {
    // Groups with Nz, so rows with a null code and rows with an empty one share a single page row
    // whose code is ''. The staging update of KodSayfasiKaydet compares with Nz as well; the two
    // must agree, or the accounts given to the '' row would miss the null rows.
    const char *listSql;      // code, name of the staging database
    const char *mapTable;
    const char *mapKey;
    const char *mapB;         // the code map's debit and credit columns; credit "" on the discount page
    const char *mapA;
    const char *stagingTable;
    const char *stagingKey;
    const char *stagingB;
    const char *stagingA;
};

// The index is not checked here: DiziDoldur and KodSayfasiKaydet refuse a kind outside
// AsamaCari..AsamaKasa before they ask.
const XitKind &xitKind(int kind)
{
    // Entry 0 is an empty filler so that a step number can be used as the index directly. The
    // order must follow the step numbers, as in kXitFillers. The VAT page lists just codes with a
    // rate above 0, and the cash page just 'Nakit' rows.
    static const XitKind kinds[] = {
        {},
        {"SELECT Nz([Cari Kod], '') AS Kod, MIN([Cari Unvan]) AS Ad FROM XML_Hareket_Ana GROUP BY Nz([Cari Kod], '') "
         "ORDER BY Nz([Cari Kod], '')",
         "TRF_Cari_Kod", "Kod", "Hesap Kod (B)", "Hesap Kod (A)", "XML_Hareket_Ana", "Cari Kod", "MuhKod_Cari_B",
         "MuhKod_Cari_A"},
        {"SELECT Nz([Stok Kodu], '') AS Kod, MIN([Stok Adı]) AS Ad FROM XML_Hareket_Detay GROUP BY Nz([Stok Kodu], '') "
         "ORDER BY Nz([Stok Kodu], '')",
         "TRF_Stok_Kod", "Kod", "Hesap Kod Stok (B)", "Hesap Kod Stok (A)", "XML_Hareket_Detay", "Stok Kodu",
         "MuhKod_Stok_B", "MuhKod_Stok_A"},
        {"SELECT Nz([Stok Kodu], '') AS Kod, MIN([Stok Adı]) AS Ad FROM XML_Hareket_Detay GROUP BY Nz([Stok Kodu], '') "
         "ORDER BY Nz([Stok Kodu], '')",
         "TRF_Stok_Kod", "Kod", "Hesap Kod Satis Iskonto (B)", "", "XML_Hareket_Detay", "Stok Kodu",
         "MuhKod_SatisIskonto_B", ""},
        {"SELECT Nz([Stok Kodu], '') AS Kod, MIN([Stok Adı]) AS Ad FROM XML_Hareket_Detay WHERE [Kdv Oran] > 0 "
         "GROUP BY Nz([Stok Kodu], '') ORDER BY Nz([Stok Kodu], '')",
         "TRF_Stok_Kod", "Kod", "Hesap Kod Kdv (B)", "Hesap Kod Kdv (A)", "XML_Hareket_Detay", "Stok Kodu",
         "MuhKod_Kdv_B", "MuhKod_Kdv_A"},
        {"SELECT Nz([Stok Kodu], '') AS Kod, MIN([Stok Adı]) AS Ad FROM XML_Hareket_Detay GROUP BY Nz([Stok Kodu], '') "
         "ORDER BY Nz([Stok Kodu], '')",
         "TRF_Stok_Kod", "Kod", "Hesap Kod Iade (B)", "Hesap Kod Iade (A)", "XML_Hareket_Detay", "Stok Kodu",
         "MuhKod_Iade_B", "MuhKod_Iade_A"},
        {"SELECT Nz([Stok Kodu], '') AS Kod, MIN([Stok Adı]) AS Ad FROM XML_Hareket_Detay GROUP BY Nz([Stok Kodu], '') "
         "ORDER BY Nz([Stok Kodu], '')",
         "TRF_Stok_Kod", "Kod", "Hesap Kod Iade Kdv (B)", "Hesap Kod Iade Kdv (A)", "XML_Hareket_Detay", "Stok Kodu",
         "MuhKod_IadeKdv_B", "MuhKod_IadeKdv_A"},
        {"SELECT Nz([Kasa Kodu], '') AS Kod, '' AS Ad FROM XML_Hareket_Ana WHERE Nakit_Fatura = 'Nakit' "
         "GROUP BY Nz([Kasa Kodu], '') ORDER BY Nz([Kasa Kodu], '')",
         "TRF_Kasa_Kod", "KasaKodu", "Hesap Kod (B)", "Hesap Kod (A)", "XML_Hareket_Ana", "Kasa Kodu", "MuhKod_Kasa_B",
         "MuhKod_Kasa_A"},
    };
    return kinds[kind];
}

// The tables hold column names as UTF-8 bytes, so names such as "Stok Adı" must be decoded as
// UTF-8.
QString xitL(const char *s) { return QString::fromUtf8(s); }
QString xitBr(const char *s) { return u'[' + xitL(s) + u']'; }

// Staged dates may arrive as a date, a text or a day number, and all end as a QDate; what cannot
// be read gives an invalid date rather than an error.
QDate xitDate(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return v.toDate();
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        // Only the first ten characters are compared, so a time behind the date does not matter:
        // "2026-12-18 00:00:00" matches the first format and "18.12.2026" the second.
        for (const char *f : {"yyyy-MM-dd", "dd.MM.yyyy"}) {
            const QDate d = QDate::fromString(t.left(10), QLatin1String(f));
            if (d.isValid())
                return d;
        }
        // A text in neither format may still be a day number written as text; an empty text fails
        // the conversion and gives an invalid date.
        bool ok = false;
        const double n = t.toDouble(&ok);
        return ok ? qx::dateOfDayNumber(n) : QDate();
    }
    default:
        return v.isNull() ? QDate() : qx::dateOfDayNumber(v.toDouble());
    }
}

QString xitText(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

void xitProgress(TransferCalisma &w, const QString &caption, int maximum, int value)
{
    if (w.progress)
        w.progress(caption, maximum, value);
}

// Keeps the first error: what fails afterwards is mostly a consequence and must not replace the
// cause. Returns false so that a caller can fail and return in one statement.
bool xitFail(TransferCalisma &w, const QString &text)
{
    if (!w.failed) {
        w.failed = true;
        w.error = text;
    }
    return false;
}

// A failed read marks the whole run as failed. The posting functions then return 0, which differs
// from an empty result only by w.failed.
bool xitRows(TransferCalisma &w, const QString &sql, const QVariantList &params, qx::DbRows *out)
{
    qx::DbStatus st;
    if (MuhDb::rows(w.staging, sql, params, out, &st))
        return true;
    return xitFail(w, QStringLiteral("Aktarım veritabanı okunamadı: ") + st.message);
}

// The voucher of the rows that share a voucher date (every row its own with n = 0).
class XitFis
{
public:
    // There is no destructor that saves: whoever builds an XitFis must call close() after the last
    // row, or the last voucher is never ended.
    XitFis(TransferCalisma &w, ClsMUH &m, int n, const QList<mdlTool::Period> &periods)
        : w_(w), m_(m), n_(n), periods_(periods)
    {
    }
    // Opens the row's voucher when its date needs a new one.
    bool row(const QDate &rowDate, const QString &ack, const QString &ok1, const QString &ok2, const QString &ok3)
    {
        // With grouping on, the voucher carries the end date of the row's period. If a period ends
        // on 31.01, rows of 05.01 and 20.01 both get the key "31.01." with the year and land in
        // one voucher.
        QDate d = rowDate;
        if (n_ > 0) {
            // A period end that is invalid or not after 30.12.1899, the zero of OLE day numbers,
            // counts as no period, and the row's own date is kept.
            const QDate end = mdlTool::PeriodEndOfDate(rowDate, periods_);
            if (end.isValid() && end > QDate(1899, 12, 30))
                d = end;
        }
        const QString key = d.toString(QStringLiteral("dd.MM.yyyy"));
        // Only the voucher opened last is remembered. The rows must therefore come sorted by date
        // within their group; a date that returns later would open a second voucher for the same
        // period. With n = 0 this test never holds and each row gets its own voucher.
        if (open_ && n_ > 0 && key == date_)
            return true;
        // The previous voucher has to be ended before the header fields are set, because both
        // vouchers go through the same ClsMUH.
        if (!close())
            return false;
        m_.setYA_kontrol(true);
        m_.setYA_fTip(4);
        m_.setYA_tarih(d);
        m_.setYA_kaynak(201);
        // Text and special codes come from the row that opens the voucher; rows that join it later
        // do not change the header.
        m_.setYA_ack(ack);
        m_.setYA_oKod1(ok1);
        m_.setYA_oKod2(ok2);
        m_.setYA_oKod3(ok3);
        // Here 0 means that the voucher could not be started. open_ is set only after this, so
        // close() does not try to end a voucher that never began.
        if (m_.YA_saveStart(0, false, true, QString()) == 0)
            return xitFail(w_, QStringLiteral("Fiş kaydı başlatılamadı: ") + m_.lastStatus().message);
        open_ = true;
        date_ = key;
        return true;
    }
    bool close()
    {
        if (!open_)
            return true;
        // Cleared before the save, so a voucher whose save failed is not ended a second time.
        open_ = false;
        // A result of 0 is a failure only together with failed(); 0 alone is accepted.
        if (m_.YA_saveEnd() == 0 && m_.failed())
            return xitFail(w_, QStringLiteral("Fiş kaydedilemedi: ") + m_.lastStatus().message);
        return true;
    }
    // A line; its RowID, 0 when it had no account or amount, -1 on failure.
    qint32 line(const QString &code, int ba, double amount, bool stock)
    {
        m_.setYD_hKod(code);
        m_.setYD_ba(ba);
        m_.setYD_tutar(amount);
        m_.setYD_stok(stock);
        const qint32 id = m_.YD_save(0);
        // The error is recorded here, so callers only have to leave their loops on a negative
        // result.
        if (id < 0)
            xitFail(w_, QStringLiteral("Fiş satırı yazılamadı: ") + m_.lastStatus().message);
        return id;
    }

private:
    TransferCalisma &w_;
    ClsMUH &m_;
    int n_;
    // Held by reference: the list made in Transfer_Muhasebe has to outlive the XitFis, and does,
    // as it lives until both posting functions have returned.
    const QList<mdlTool::Period> &periods_;
    bool open_ = false;
    QString date_;
};

void xitPoster(ClsMUH &m, const TransferCalisma &w)
{
    m.setCNHsp(w.year);
    m.setCN(w.year);
    m.setInteractive(false);
}

// One stock movement on the current line of `m`; every field is set, as the
// record is reused from save to save.
bool xitHareket(ClsMUH &m, const QString &kod, double miktar, double fiyat, double toplam, bool iade, int ba,
                QString *why)
{
    // The stock record belongs to the line saved last, so a movement has to be written right after
    // its line and before the next one.
    ClsSTK *k = m.STK();
    if (!k) {
        if (why)
            *why = QStringLiteral("Stok hareketi yazılamadı: fişin stok kaydı yok.");
        return false;
    }
    k->setKod(kod);
    k->setMiktar(miktar);
    k->setBFiyat(fiyat);
    k->setTutarT(toplam);
    k->setIade(iade);
    k->setBA(ba);
    k->setTip(1);
    // A negative result is the failure; 0 passes.
    if (k->Save() >= 0)
        return true;
    if (why)
        *why = QStringLiteral("Stok hareketi yazılamadı: ") + k->lastStatus().message;
    return false;
}

// The staged rows of a stock-movement writer, each as code, quantity, unit price, discount.
template <typename Fill>
bool xitHareketler(const QString &query, const qx::DbConnectionPtr &staging, QString *error, Fill fill)
{
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(staging, query, {}, &r, &st)) {
        if (error)
            *error = QStringLiteral("Aktarım veritabanı okunamadı: ") + st.message;
        return false;
    }
    const int cKod = r.column(QStringLiteral("Stok Kodu")), cMiktar = r.column(QStringLiteral("Miktar")),
              cFiyat = r.column(QStringLiteral("Birim Fiyat")), cIskonto = r.column(QString::fromUtf8("İskonto"));
    // The stock code column is required. Quantity, price and discount are optional, and a query
    // without one of them delivers 0 for it.
    if (cKod < 0) {
        if (error)
            *error = QStringLiteral("Aktarım sorgusunda \"Stok Kodu\" sütunu yok.");
        return false;
    }
    const auto at = [](const QVector<QVariant> &v, int c) { return c < 0 ? 0.0 : v.at(c).toDouble(); };
    for (const auto &v : r.rows) {
        if (!fill(xitText(v.at(cKod)).trimmed(), at(v, cMiktar), at(v, cFiyat), at(v, cIskonto), error))
            return false;
    }
    return true;
}

// Posts each checked cash record as two lines of equal amount, which keeps the voucher balanced. A
// collection of 250 credits the party with 250 and debits the cash account with 250; a payment
// credits the cash account and debits the party. Returns the number of records, not of vouchers.
qint32 xitNakit(TransferCalisma &w, int n, const QList<mdlTool::Period> &periods, bool tahsil)
{
    const QString kind = tahsil ? QStringLiteral("Tahsil") : QStringLiteral("Tediye");
    qx::DbRows r;
    // Sorted by date first because XitFis groups neighbouring rows. Within a date, records of the
    // same cash account stay together, and RowId settles the rest so that the order is repeatable.
    if (!xitRows(w,
                 QStringLiteral("SELECT Tarih, [Evrak No], [Açıklama], Tutar, [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], "
                                "MuhKod_Cari_A, MuhKod_Cari_B, MuhKod_Kasa_A, MuhKod_Kasa_B FROM XML_Hareket_Ana WHERE "
                                "Nakit_Fatura = 'Nakit' AND TahTed_AlsSts = ? AND Checked = True ORDER BY Tarih, ")
                     + (tahsil ? QStringLiteral("MuhKod_Kasa_B") : QStringLiteral("MuhKod_Kasa_A"))
                     + QStringLiteral(", RowId"),
                 {kind}, &r))
        return 0;
    if (r.rows.empty())
        return 0;
    const QString caption = tahsil ? QStringLiteral("Tahsil/Banka Yatan Hareketleri Muhasebeleştiriliyor.")
                                   : QStringLiteral("Ödeme/Banka Çekilen Hareketleri Muhasebeleştiriliyor.");
    const int count = int(r.rows.size());
    xitProgress(w, caption, count, 0);
    ClsMUH m;
    xitPoster(m, w);
    XitFis fis(w, m, n, periods);
    int done = 0;
    for (const auto &v : r.rows) {
        xitProgress(w, caption, count, ++done);
        const QDate date = xitDate(v.at(0));
        if (!fis.row(date, tahsil ? QStringLiteral("Tahsilatlarımız") : QStringLiteral("Ödemelerimiz"), xitText(v.at(4)),
                     xitText(v.at(5)), xitText(v.at(6))))
            break;
        m.setYD_tarih(date);
        m.setYD_tur(5);
        m.setYD_no(xitText(v.at(1)));
        m.setYD_ack(xitText(v.at(2)));
        m.setYD_oKod1(xitText(v.at(4)));
        m.setYD_oKod2(xitText(v.at(5)));
        m.setYD_oKod3(xitText(v.at(6)));
        const double amount = v.at(3).toDouble();
        if (tahsil) {
            // Column 7 is the party's credit account and column 10 the debit account of the cash
            // side. The second line is skipped when the first one fails.
            if (fis.line(xitText(v.at(7)), 1, amount, false) < 0 || fis.line(xitText(v.at(10)), 0, amount, false) < 0)
                break;
        } else if (fis.line(xitText(v.at(9)), 1, amount, false) < 0 || fis.line(xitText(v.at(8)), 0, amount, false) < 0) {
            // XitFis has already stored the error; the break only ends the loop.
            break;
        }
    }
    // After a failure the open voucher is left unended, as TransferBasla rolls back the whole unit
    // anyway.
    if (!w.failed)
        fis.close();
    // A maximum of -1 is the closing report of a step, sent after success and failure alike.
    xitProgress(w, caption, -1, 0);
    return w.failed ? 0 : count;
}

// One invoice line with its accounts already resolved. The suffix gives the side: B is the debit
// account, A the credit account. An empty iskontoB means that the discount is not posted
// separately.
struct XitDetay {
    QString stok;
    double miktar = 0, fiyat = 0, iskonto = 0, tutar = 0, kdvOran = 0;
    QString ozel[3];
    QString stokA, stokB, kdvA, kdvB, iadeA, iadeB, iadeKdvA, iadeKdvB, iskontoB;
};

// The line description of an invoice: the staged title, or with the option the register's title.
QString xitAciklama(const TransferCalisma &w, const QString &unvan, const QString &tckn, const QString &vkn,
                    const QString &vd, const QString &adres)
{
    if (!w.secenek.Aciklama)
        return unvan;
    // The register is searched by the most exact key at hand: an 11-character identity number,
    // else a 10-character tax number, else the title. A number of another length is ignored.
    const QString key = tckn.size() == 11 ? tckn : (vkn.size() == 10 ? vkn : unvan);
    bool notFound = false;
    const QString found = MdlAcklm::AcklmBul(notFound, u'-' + key, false);
    // A hit with a blank title counts as none, so the line never gets an empty description from
    // the register.
    if (!notFound && !found.trimmed().isEmpty())
        return found;
    QString title = unvan;
    // The title serves as read; a party the list could not take is only missing from the list.
    (void)MdlAcklm::AcklmIslem(0, false, title, vd, vkn, tckn, adres, 52, 2, QString(), QString(), QString(), 0, QString());
    return unvan;
}

}  // namespace

QString AsamaCaption(int step)
{
    switch (step) {
    case AsamaCari: return QStringLiteral("Cari Hesap Muhasebe Kod(lar)");
    case AsamaStok: return QStringLiteral("Stok Kartı Muhasebe Kod(lar)");
    case AsamaIskonto: return QStringLiteral("İskonto (İndirim) Muhasebe Kod(lar) [isteğe bağlı..]");
    case AsamaKdv: return QStringLiteral("Stok Kartı KDV Muhasebe Kod(lar)");
    case AsamaIade: return QStringLiteral("Stok İade Muhasebe Kod(lar)");
    case AsamaIadeKdv: return QStringLiteral("Stok İade Kdv Muhasebe Kod(lar)");
    case AsamaKasa: return QStringLiteral("Kasa/Banka Muhasebe Kod(lar)");
    case AsamaSecenek: return QStringLiteral("Transfer İşlemini Başlatmak İçin SON'u Tıklayın");
    case AsamaIslem: return QStringLiteral("Transfer İşlemi Yapılıyor. Lütfen Bekleyin");
    default: return QString();
    }
}

// Gives the row style of a page row: empty when every code passes, otherwise the style of the
// first code that does not. An empty code is refused without a lookup, and of the existing
// accounts only those of kind 2 are accepted.
QString HesapKodlariKontrol(const QStringList &codes, const qx::DbConnectionPtr &yearCn)
{
    for (const QString &c : codes) {
        if (c.trimmed().isEmpty())
            return QStringLiteral("Gecersiz");
        const qint8 kind = MdlQuxorGenel::MUH_HesapKontrol(c.trimmed(), yearCn);
        // An unreadable account plan gets a style of its own, so that it is not shown as a wrong
        // code. It is not empty either way, so IsCmdIleriEnabled can stay closed.
        if (kind == MdlQuxorGenel::kHesapOkunamadi)
            return kHesapPlaniOkunamadiStil;
        if (kind != 2)
            return QStringLiteral("Gecersiz");
    }
    return QString();
}

bool IsCmdIleriEnabled(int step, const KodDizi &list)
{
    // The discount page is optional, so faulty or missing codes on it do not hold the user back.
    if (step == AsamaIskonto)
        return true;
    if (step < AsamaCari || step > AsamaKasa)
        return false;
    // Any style blocks the step; an empty list passes. This rests on RowStyle being refreshed
    // whenever a code of the row changes.
    for (const KodSatiri &k : list)
        if (!k.RowStyle.isEmpty())
            return false;
    return true;
}

// Fills a page in two passes: the distinct codes of the staged file, then the accounts the year's
// code map holds for them under this program serial. Without a year connection the codes alone are
// a valid result. When the map cannot be read the function returns false, but the list still holds
// the codes.
bool DiziDoldur(int kind, const qx::DbConnectionPtr &staging, const qx::DbConnectionPtr &yearCn, const QString &serial,
                KodDizi &list)
{
    QX_TRACE("FrmQxrXMLImport", "DiziDoldur");
    list.clear();
    if (kind < AsamaCari || kind > AsamaKasa || !staging)
        return false;
    const XitKind &k = xitKind(kind);
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(staging, xitL(k.listSql), {}, &r, &st))
        return false;
    for (const auto &v : r.rows) {
        KodSatiri s;
        s.Kod = xitText(v.at(0));
        s.Adi = xitText(v.at(1));
        list << s;
    }
    if (list.isEmpty() || !yearCn)
        return true;
    // Only the discount page has no credit column.
    const bool credit = *k.mapA != 0;
    // The discount page selects '' in place of the credit account, so column 2 exists for every
    // kind and the reading below needs no special case.
    QString sql = QStringLiteral("SELECT ") + xitBr(k.mapKey) + QStringLiteral(", ") + xitBr(k.mapB) + QStringLiteral(", ")
        + (credit ? xitBr(k.mapA) : QStringLiteral("''"));
    // The VAT of returns falls back to the stock code's VAT accounts.
    if (kind == AsamaIadeKdv)
        sql += QStringLiteral(", [Hesap Kod Kdv (B)], [Hesap Kod Kdv (A)]");
    sql += QStringLiteral(" FROM ") + xitBr(k.mapTable) + QStringLiteral(" WHERE [Qux Program Seri No] = ?");
    qx::DbRows m;
    if (!MuhDb::rows(yearCn, sql, {serial}, &m, &st))
        return false;
    // Points into m.rows, which therefore must stay unchanged while the hash is in use. If a code
    // occurs twice in the map, the row read last wins.
    QHash<QString, const QVector<QVariant> *> byCode;
    for (const auto &v : m.rows)
        byCode.insert(xitText(v.at(0)), &v);
    for (KodSatiri &s : list) {
        const auto it = byCode.constFind(s.Kod);
        // A code without a map row keeps the defaults of KodSatiri.
        if (it == byCode.constEnd())
            continue;
        const QVector<QVariant> &v = **it;
        s.BorcHesapKodu = xitText(v.at(1));
        s.AlacakHesapKodu = xitText(v.at(2));
        // The fallback applies only when both return accounts are empty. With '' and '' beside VAT
        // accounts 191 and 391 the row shows 191 and 391; with '' and 391 in the return columns it
        // stays as it is, so a half-filled pair is not mixed with the other.
        if (kind == AsamaIadeKdv && s.BorcHesapKodu.isEmpty() && s.AlacakHesapKodu.isEmpty()) {
            s.BorcHesapKodu = xitText(v.at(3));
            s.AlacakHesapKodu = xitText(v.at(4));
        }
        // The row comes from the stored map, so KodSayfasiKaydet has nothing to write to the map
        // for it until an edit sets the flag.
        s.Kayit = false;
        // On the discount page only the debit account is judged; the missing credit account would
        // otherwise mark each row as invalid.
        s.RowStyle = HesapKodlariKontrol(credit ? QStringList{s.BorcHesapKodu, s.AlacakHesapKodu}
                                                : QStringList{s.BorcHesapKodu},
                                         yearCn);
    }
    return true;
}

// Gives each page a filler with the same plain signature, which the pointer table kXitFillers
// needs.
#define XIT_FILLER(name, kind)                                                                                  \
    bool name(const qx::DbConnectionPtr &staging, const qx::DbConnectionPtr &yearCn, const QString &serial,    \
              KodDizi &list)                                                                                   \
    {                                                                                                          \
        return DiziDoldur(kind, staging, yearCn, serial, list);                                                \
    }
XIT_FILLER(DiziDoldur_Cari, AsamaCari)
XIT_FILLER(DiziDoldur_Stok_Muh, AsamaStok)
XIT_FILLER(DiziDoldur_Iskonto, AsamaIskonto)
XIT_FILLER(DiziDoldur_Kdv, AsamaKdv)
XIT_FILLER(DiziDoldur_Iade_Muh, AsamaIade)
XIT_FILLER(DiziDoldur_IadeKdv_Muh, AsamaIadeKdv)
XIT_FILLER(DiziDoldur_Kasa, AsamaKasa)
#undef XIT_FILLER

namespace {
using XitFiller = bool (*)(const qx::DbConnectionPtr &, const qx::DbConnectionPtr &, const QString &, KodDizi &);
// Indexed by step number, with nullptr for the unused 0; the order must match xitKind.
const XitFiller kXitFillers[] = {nullptr,        DiziDoldur_Cari,     DiziDoldur_Stok_Muh,    DiziDoldur_Iskonto,
                                 DiziDoldur_Kdv, DiziDoldur_Iade_Muh, DiziDoldur_IadeKdv_Muh, DiziDoldur_Kasa};

// Fills the lists of the wanted pages and builds the sequence of steps. A page with no rows is
// left out: if only parties and cash accounts occur, the sequence is AsamaCari, AsamaKasa,
// AsamaSecenek, AsamaIslem.
bool xitDiziler(TransferDizileri &d, const QList<int> &kinds, const qx::DbConnectionPtr &staging,
                const qx::DbConnectionPtr &yearCn, const QString &serial)
{
    d.AsamaDizi.clear();
    bool ok = true;
    for (int kind = AsamaCari; kind <= AsamaKasa; ++kind) {
        // Cleared even when the page is not wanted, so no codes of a file read earlier remain.
        d.of(kind).clear();
        if (!kinds.contains(kind))
            continue;
        // The filler stands before `&& ok` on purpose: the other way round, one failed page would
        // keep the later pages from being filled.
        ok = kXitFillers[kind](staging, yearCn, serial, d.of(kind)) && ok;
        if (!d.of(kind).isEmpty())
            d.AsamaDizi << kind;
    }
    d.AsamaDizi << AsamaSecenek << AsamaIslem;
    return ok;
}
}  // namespace

bool DiziDoldur_XML(TransferDizileri &d, const qx::DbConnectionPtr &staging, const qx::DbConnectionPtr &yearCn,
                    const QString &serial)
{
    // Leaves out the discount and return pages; their lists end up empty.
    return xitDiziler(d, {AsamaCari, AsamaStok, AsamaKdv, AsamaKasa}, staging, yearCn, serial);
}

bool DiziDoldur_WQT(TransferDizileri &d, const qx::DbConnectionPtr &staging, const qx::DbConnectionPtr &yearCn,
                    const QString &serial)
{
    return xitDiziler(d, {AsamaCari, AsamaStok, AsamaIskonto, AsamaKdv, AsamaIade, AsamaIadeKdv, AsamaKasa}, staging,
                      yearCn, serial);
}

// Opens a stock card for each staged code the year file does not know yet, with prices and VAT
// rate 0. It starts no transaction of its own; cards that already exist are skipped when the step
// is repeated.
bool Stok_StokKart(const qx::DbConnectionPtr &staging, const qx::DbConnectionPtr &yearCn, const AdimProgress &progress)
{
    QX_TRACE("FrmQxrXMLImport", "Stok_StokKart");
    qx::DbRows r, cards;
    qx::DbStatus st;
    if (!MuhDb::rows(staging,
                     QStringLiteral("SELECT Nz([Stok Kodu], ''), [Stok Adı], Birimi FROM XML_Hareket_Detay "
                                    "ORDER BY Nz([Stok Kodu], '')"),
                     {}, &r, &st)
        || !MuhDb::rows(yearCn, QStringLiteral("SELECT Kodu FROM STK_Stok"), {}, &cards, &st))
        return false;
    // Holds the existing codes and grows with each insert. The query returns one row per invoice
    // line, so a code on five lines would otherwise be inserted five times.
    QSet<QString> known;
    for (const auto &v : cards.rows)
        known.insert(xitText(v.at(0)));
    const int count = int(r.rows.size());
    int done = 0;
    for (const auto &v : r.rows) {
        if (progress)
            progress(count, ++done);
        const QString code = xitText(v.at(0));
        // Lines without a stock code get no card.
        if (code.isEmpty() || known.contains(code))
            continue;
        // Name and unit come from the first line with the code, cut to 100 and 10 characters.
        if (!MuhDb::exec(yearCn,
                         QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], Birim, [Alış Fiyatı], [Satış Fiyatı], "
                                        "[Kdv Oranı (%)] ) VALUES ( ?, ?, ?, 0, 0, 0 )"),
                         {code, xitText(v.at(1)).left(100), xitText(v.at(2)).left(10)}, &st))
            return false;
        known.insert(code);
    }
    return true;
}

// Saves a page twice: changed rows into the year's code map, for the next file of the same
// program, and all rows into the staging columns that the posting reads. The map is committed
// first; if staging fails after that, the map keeps the new accounts and a repeated save simply
// updates them again.
bool KodSayfasiKaydet(int kind, const KodDizi &list, const qx::DbConnectionPtr &staging,
                      const qx::DbConnectionPtr &yearCn, const QString &serial, QString *error,
                      const AdimProgress &progress)
{
    QX_TRACE("FrmQxrXMLImport", "KodSayfasiKaydet");
    // A page that does not exist in this file has nothing to save, which counts as success.
    if (kind < AsamaCari || kind > AsamaKasa || list.isEmpty())
        return true;
    auto failed = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Muhasebe kodları kaydedilemedi: ") + why;
        return false;
    };
    if (!staging || !yearCn)
        return failed(QStringLiteral("bağlantı yok"));
    const XitKind &k = xitKind(kind);
    const bool credit = *k.mapA != 0;

    const QString set = xitBr(k.mapB) + QStringLiteral(" = ?") + (credit ? QStringLiteral(", ") + xitBr(k.mapA) + QStringLiteral(" = ?") : QString());
    const QString update = QStringLiteral("UPDATE ") + xitBr(k.mapTable) + QStringLiteral(" SET ") + set
        + QStringLiteral(" WHERE ( ") + xitBr(k.mapKey) + QStringLiteral(" = ? AND [Qux Program Seri No] = ? )");
    const QString insert = QStringLiteral("INSERT INTO ") + xitBr(k.mapTable) + QStringLiteral(" ( ") + xitBr(k.mapKey)
        + QStringLiteral(", [Qux Program Seri No], ") + xitBr(k.mapB)
        + (credit ? QStringLiteral(", ") + xitBr(k.mapA) + QStringLiteral(" ) VALUES ( ?, ?, ?, ? )")
                  : QStringLiteral(" ) VALUES ( ?, ?, ? )"));
    const QString stagingSet = xitBr(k.stagingB) + QStringLiteral(" = ?")
        + (credit ? QStringLiteral(", ") + xitBr(k.stagingA) + QStringLiteral(" = ?") : QString());
    // Writes by code, so one page row reaches every staged row that carries the code.
    const QString stagingUpdate = QStringLiteral("UPDATE ") + xitBr(k.stagingTable) + QStringLiteral(" SET ")
        + stagingSet + QStringLiteral(" WHERE ( Nz(") + xitBr(k.stagingKey) + QStringLiteral(", '') = ? )");

    // The page's map rows stand or fall together.
    ServiceDb::Transaction tx(yearCn);
    if (!tx.isActive())
        return failed(QStringLiteral("işlem başlatılamadı"));
    qx::DbStatus st;
    const int count = int(list.size());
    int done = 0;
    for (const KodSatiri &s : list) {
        if (progress)
            progress(count, ++done);
        // Rows taken unchanged from the map need no write here, but they do take part in the
        // staging loop further down.
        if (!s.Kayit)
            continue;
        // The value order follows the SET list: debit first, then credit if the page has one. An
        // update binds debit, credit, code, serial; an insert binds code, serial, debit, credit.
        QVariantList values{s.BorcHesapKodu.trimmed()};
        if (credit)
            values << s.AlacakHesapKodu.trimmed();
        int n = 0;
        if (!MuhDb::exec(yearCn, update, values + QVariantList{s.Kod, serial}, &st, &n))
            return failed(st.message);
        // No row touched by the update means that the code is new for this serial, and it is
        // inserted.
        if (n == 0 && !MuhDb::exec(yearCn, insert, QVariantList{s.Kod, serial} + values, &st))
            return failed(st.message);
    }
    if (!tx.commit())
        return failed(QStringLiteral("işlem tamamlanamadı"));
    ServiceDb::Transaction stx(staging);
    if (!stx.isActive())
        return failed(stx.error());
    // Deliberately without the Kayit test: accounts remembered from an earlier file must reach
    // staging too, or the posting would find empty MuhKod_ columns. An empty discount account is
    // written as well and makes Transfer_Muhasebe_Fatura post that line net.
    for (const KodSatiri &s : list) {
        QVariantList values{s.BorcHesapKodu.trimmed()};
        if (credit)
            values << s.AlacakHesapKodu.trimmed();
        if (!MuhDb::exec(staging, stagingUpdate, values + QVariantList{s.Kod}, &st))
            return failed(st.message);
    }
    if (!stx.commit())
        return failed(QStringLiteral("aktarım veritabanı yazılamadı"));
    return true;
}

// Each page function only binds its step number; the work is done in KodSayfasiKaydet.
#define XIT_PAGE(name, kind)                                                                                    \
    bool name(const KodSayfasi &p)                                                                             \
    {                                                                                                          \
        return KodSayfasiKaydet(kind, p.list, p.staging, p.yearCn, p.serial, p.error, p.progress);             \
    }
XIT_PAGE(Transfer_CariKart, AsamaCari)
XIT_PAGE(Transfer_Iskonto_Muh, AsamaIskonto)
XIT_PAGE(Transfer_StokKartKdv, AsamaKdv)
XIT_PAGE(Transfer_Iade_Muh, AsamaIade)
XIT_PAGE(Transfer_IadeKdv_Muh, AsamaIadeKdv)
XIT_PAGE(Transfer_Kasa, AsamaKasa)
#undef XIT_PAGE

bool Transfer_StokKart_Muh(const KodSayfasi &p)
{
    return KodSayfasiKaydet(AsamaStok, p.list, p.staging, p.yearCn, p.serial, p.error, p.progress);
}

// Saves the page the user is leaving. Steps without a code page, such as the options, have nothing
// to store and return true.
bool AsamaKaydet(int step, const KodSayfasi &p)
{
    switch (step) {
    case AsamaCari: return Transfer_CariKart(p);
    case AsamaStok:
        // The cards are opened before the accounts are saved; a failure here leaves the page's
        // codes unsaved.
        if (!p.list.isEmpty() && !Stok_StokKart(p.staging, p.yearCn, p.progress)) {
            if (p.error)
                *p.error = QStringLiteral("Muhasebe kodları kaydedilemedi: stok kartları açılamadı");
            return false;
        }
        return Transfer_StokKart_Muh(p);
    case AsamaIskonto: return Transfer_Iskonto_Muh(p);
    case AsamaKdv: return Transfer_StokKartKdv(p);
    case AsamaIade: return Transfer_Iade_Muh(p);
    case AsamaIadeKdv: return Transfer_IadeKdv_Muh(p);
    case AsamaKasa: return Transfer_Kasa(p);
    default: return true;
    }
}

qint32 CheckedMinTarih(const qx::DbConnectionPtr &staging)
{
    qint32 a = 0, b = 0;
    // A staging that cannot be read gives 0, outside every period: the caller refuses the run.
    (void)CheckedMinMaxTarih(staging, a, b);
    return a;
}

qint32 CheckedMaxTarih(const qx::DbConnectionPtr &staging)
{
    qint32 a = 0, b = 0;
    // A staging that cannot be read gives 0, outside every period: the caller refuses the run.
    (void)CheckedMinMaxTarih(staging, a, b);
    return b;
}

// Gives the day numbers of the first and last checked record. With nothing checked, MIN and MAX
// deliver nulls, the dates are invalid and both values stay 0 although the result is true; false
// means only that the read failed.
bool CheckedMinMaxTarih(const qx::DbConnectionPtr &staging, qint32 &minDay, qint32 &maxDay)
{
    // Set before the query so that a failed read also leaves defined values.
    minDay = maxDay = 0;
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(staging, QStringLiteral("SELECT MIN(Tarih), MAX(Tarih) FROM XML_Hareket_Ana WHERE Checked = True"),
                     {}, &r, &st))
        return false;
    if (!r.rows.empty()) {
        const QDate a = xitDate(r.rows.front().at(0)), b = xitDate(r.rows.front().at(1));
        minDay = a.isValid() ? qint32(qx::dayNumber(a)) : 0;
        maxDay = b.isValid() ? qint32(qx::dayNumber(b)) : 0;
    }
    return true;
}

qint32 Transfer_Muhasebe_Nakit_Tah(TransferCalisma &w, int n, const QList<mdlTool::Period> &periods)
{
    QX_TRACE("FrmQxrXMLImport", "Transfer_Muhasebe_Nakit_Tah");
    return xitNakit(w, n, periods, true);
}

qint32 Transfer_Muhasebe_Nakit_Tdy(TransferCalisma &w, int n, const QList<mdlTool::Period> &periods)
{
    QX_TRACE("FrmQxrXMLImport", "Transfer_Muhasebe_Nakit_Tdy");
    return xitNakit(w, n, periods, false);
}

qint32 Transfer_Muhasebe_Nakit(TransferCalisma &w, int n, const QList<mdlTool::Period> &periods)
{
    const qint32 a = Transfer_Muhasebe_Nakit_Tah(w, n, periods);
    if (w.failed)
        return 0;
    // If the payments fail, the sum still contains the collections, so the caller has to look at
    // w.failed before using it.
    return a + Transfer_Muhasebe_Nakit_Tdy(w, n, periods);
}

// Posts the checked invoices. Each invoice line becomes its own balanced group of base, optional
// discount, VAT and party line, so an invoice with three lines can give three party lines. Stock
// movements are attached to the base and discount lines. Returns the number of invoices.
qint32 Transfer_Muhasebe_Fatura(TransferCalisma &w, int n, const QList<mdlTool::Period> &periods)
{
    QX_TRACE("FrmQxrXMLImport", "Transfer_Muhasebe_Fatura");
    qx::DbRows h;
    // Sorted by kind and then by date, so that the invoices of one kind and period are neighbours
    // and XitFis can collect them in a voucher.
    if (!xitRows(w,
                 QStringLiteral("SELECT RowId, Tarih, [Açıklama], [Cari Unvan], [Evrak No], [Özel Kod 1], [Özel Kod 2], "
                                "[Özel Kod 3], TahTed_AlsSts, [Cari TC Kimlik No], [Cari Vergi Kimlik No], "
                                "[Cari Vergi Dairesi], [Cari Adresi], MuhKod_Cari_A, MuhKod_Cari_B FROM XML_Hareket_Ana "
                                "WHERE Nakit_Fatura = 'Fatura' AND Checked = True ORDER BY TahTed_AlsSts, Tarih, RowId"),
                 {}, &h))
        return 0;
    if (h.rows.empty())
        return 0;
    // The lines in the order they were staged, by their invoice.
    qx::DbRows d;
    if (!xitRows(w,
                 QStringLiteral("SELECT HareketAnaRowId, [Stok Kodu], Miktar, [Birim Fiyat], [İskonto], Tutar, "
                                "[Kdv Oran], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], MuhKod_Stok_A, MuhKod_Stok_B, "
                                "MuhKod_Kdv_A, MuhKod_Kdv_B, MuhKod_Iade_A, MuhKod_Iade_B, MuhKod_IadeKdv_A, "
                                "MuhKod_IadeKdv_B, MuhKod_SatisIskonto_B FROM XML_Hareket_Detay"),
                 {}, &d))
        return 0;
    // All lines are read at once and looked up by the RowId of their invoice, which saves a query
    // per invoice. Lines of unchecked invoices are loaded too but never looked up.
    QHash<qint64, QList<XitDetay>> lines;
    for (const auto &v : d.rows) {
        XitDetay x;
        x.stok = xitText(v.at(1)).trimmed();
        x.miktar = v.at(2).toDouble();
        x.fiyat = v.at(3).toDouble();
        x.iskonto = v.at(4).toDouble();
        x.tutar = v.at(5).toDouble();
        x.kdvOran = v.at(6).toDouble();
        for (int i = 0; i < 3; ++i)
            x.ozel[i] = xitText(v.at(7 + i));
        x.stokA = xitText(v.at(10)).trimmed();
        x.stokB = xitText(v.at(11)).trimmed();
        x.kdvA = xitText(v.at(12)).trimmed();
        x.kdvB = xitText(v.at(13)).trimmed();
        x.iadeA = xitText(v.at(14)).trimmed();
        x.iadeB = xitText(v.at(15)).trimmed();
        x.iadeKdvA = xitText(v.at(16)).trimmed();
        x.iadeKdvB = xitText(v.at(17)).trimmed();
        x.iskontoB = xitText(v.at(18)).trimmed();
        lines[v.at(0).toLongLong()] << x;
    }
    const QString caption = QStringLiteral("Faturalar Muhasebeleştiriliyor.");
    const int count = int(h.rows.size());
    xitProgress(w, caption, count, 0);
    ClsMUH m;
    xitPoster(m, w);
    XitFis fis(w, m, n, periods);
    int done = 0;
    for (const auto &v : h.rows) {
        xitProgress(w, caption, count, ++done);
        const QDate date = xitDate(v.at(1));
        const QString kind = xitText(v.at(8));
        // Only purchases and sales get a default text; a return without a description keeps an
        // empty one.
        QString header = xitText(v.at(2));
        if (header.isEmpty() && kind == u"Alis")
            header = QStringLiteral("Alış Faturaları");
        else if (header.isEmpty() && kind == u"Satis")
            header = QStringLiteral("Satış Faturaları");
        if (!fis.row(date, header, xitText(v.at(5)), xitText(v.at(6)), xitText(v.at(7))))
            break;
        const QString ack = xitAciklama(w, xitText(v.at(3)), xitText(v.at(9)).trimmed(), xitText(v.at(10)).trimmed(),
                                        xitText(v.at(11)), xitText(v.at(12)));
        const QString cariA = xitText(v.at(13)).trimmed(), cariB = xitText(v.at(14)).trimmed();
        const bool alis = kind == u"Alis", satis = kind == u"Satis", alisIade = kind == u"AlisIade",
                   satisIade = kind == u"SatisIade";
        if (!alis && !satis && !alisIade && !satisIade)
            continue;
        for (const XitDetay &x : lines.value(v.at(0).toLongLong())) {
            // VAT is taken from the rounded net amount. An amount of 100 with a discount of 10 and
            // a rate of 20 gives net 90 and VAT 18.
            const double net = mdlMainLibrary::gf_dbl_round(x.tutar - x.iskonto, 2);
            const double kdv = mdlMainLibrary::gf_dbl_round(net * x.kdvOran / 100.0, 2);
            // Only sales can show the discount on an account of its own, and only when the
            // discount page gave one.
            const bool ayriIskonto = satis && !x.iskontoB.isEmpty();
            QString baseCode, kdvCode, cariCode;
            int baseBa = 0, kdvBa = 0, cariBa = 0;
            double base = net;
            // Accounts and sides by kind, where 0 is debit and 1 credit. A purchase debits stock
            // and VAT and credits the party; a sale does the reverse. A purchase return runs like
            // a sale and a sales return like a purchase, but both with the return accounts.
            if (alis) {
                baseCode = x.stokB, kdvCode = x.kdvB, cariCode = cariA, cariBa = 1;
            } else if (satis) {
                baseCode = x.stokA, baseBa = 1, kdvCode = x.kdvA, kdvBa = 1, cariCode = cariB;
                // The base is then posted gross, because the discount follows as a separate debit
                // line; using net here would deduct it twice.
                if (ayriIskonto)
                    base = x.tutar;
            } else if (alisIade) {
                baseCode = x.iadeA, baseBa = 1, kdvCode = x.iadeKdvA, kdvBa = 1, cariCode = cariB;
            } else {
                baseCode = x.iadeB, kdvCode = x.iadeKdvB, cariCode = cariA, cariBa = 1;
            }
            const bool iade = alisIade || satisIade;
            const bool stock = !x.stok.isEmpty();
            // The value of the movement follows the same choice. With 4 pieces at 25 and a
            // discount of 10 it is 100 when the discount is posted separately, otherwise 90, which
            // makes the unit price 90 / 4 = 22.5 instead of 25.
            const double total = ayriIskonto ? mdlMainLibrary::gf_dbl_round(x.miktar * x.fiyat, 2)
                                             : mdlMainLibrary::gf_dbl_round(x.miktar * x.fiyat - x.iskonto, 2);
            // A quantity of 0 has no unit price.
            const double price = x.miktar != 0 ? ClsSTK::RoundBRM(total / x.miktar) : 0.0;

            m.setYD_tur(4);
            m.setYD_tarih(date);
            m.setYD_no(xitText(v.at(4)));
            m.setYD_ack(ack);
            m.setYD_oKod1(x.ozel[0]);
            m.setYD_oKod2(x.ozel[1]);
            m.setYD_oKod3(x.ozel[2]);
            const qint32 baseId = fis.line(baseCode, baseBa, base, stock);
            if (baseId < 0)
                break;
            // A movement belongs to a written line: none for a line that was not written.
            QString why;
            // Must stand before the next fis.line, because the stock record belongs to the current
            // line.
            if (baseId > 0 && stock && !xitHareket(m, x.stok, x.miktar, price, total, iade, baseBa, &why)) {
                xitFail(w, why);
                break;
            }
            // The discount goes to debit, against the gross credit. Its movement has quantity 0
            // and price 0 and carries only the amount, so the stock count does not change a second
            // time.
            if (ayriIskonto && x.iskonto > 0) {
                const qint32 id = fis.line(x.iskontoB, 0, x.iskonto, stock);
                if (id < 0)
                    break;
                if (id > 0 && stock && !xitHareket(m, x.stok, 0, 0, x.iskonto, false, 0, &why)) {
                    xitFail(w, why);
                    break;
                }
            }
            if (kdv > 0 && fis.line(kdvCode, kdvBa, kdv, false) < 0)
                break;
            // The party line takes the difference between the voucher's two totals, so it closes
            // whatever the lines before it left open. In the sale above, 100 and 18 in credit
            // against 10 in debit give 108; posted net, 90 and 18 give 108 as well. This needs a
            // voucher that was balanced before the line, which is why each line is closed
            // separately.
            if (fis.line(cariCode, cariBa, ClsMUH::Round(std::abs(m.YA_tutarA() - m.YA_tutarB())), false) < 0)
                break;
        }
        // The inner breaks leave only the lines of one invoice; this ends the run over the
        // invoices.
        if (w.failed)
            break;
    }
    if (!w.failed)
        fis.close();
    xitProgress(w, caption, -1, 0);
    return w.failed ? 0 : count;
}

// Writes sale movements at their gross value, quantity times price; the discount column is
// ignored. The side is the one already on the stock record of `m`, and without such a record
// xitHareket reports the failure.
bool Transfer_Stok_HareketSatis_MUH(const QString &query, const qx::DbConnectionPtr &staging, ClsMUH &m, bool iade,
                                    QString *error)
{
    QX_TRACE("FrmQxrXMLImport", "Transfer_Stok_HareketSatis_MUH");
    return xitHareketler(query, staging, error, [&](const QString &kod, double miktar, double fiyat, double, QString *why) {
        return xitHareket(m, kod, miktar, fiyat, miktar * fiyat, iade, m.STK() ? m.STK()->BA() : 0, why);
    });
}

bool Transfer_Stok_HareketIskonto_MUH(const QString &query, const qx::DbConnectionPtr &staging, ClsMUH &m,
                                      QString *error)
{
    QX_TRACE("FrmQxrXMLImport", "Transfer_Stok_HareketIskonto_MUH");
    // A discount movement carries only an amount: quantity and price are 0, the side is debit and
    // it is never a return.
    return xitHareketler(query, staging, error, [&](const QString &kod, double, double, double iskonto, QString *why) {
        return xitHareket(m, kod, 0, 0, iskonto, false, 0, why);
    });
}

bool Transfer_Stok_HareketDiger_MUH(const QString &query, const qx::DbConnectionPtr &staging, ClsMUH &m, bool iade,
                                    QString *error)
{
    QX_TRACE("FrmQxrXMLImport", "Transfer_Stok_HareketDiger_MUH");
    return xitHareketler(query, staging, error,
                         [&](const QString &kod, double miktar, double fiyat, double iskonto, QString *why) {
                             // The discount is deducted here and the unit price derived from what
                             // remains: 3 pieces at 10 with a discount of 6 give a total of 24 and
                             // a price of 8.
                             const double total = ClsSTK::RoundTTL(miktar * fiyat - ClsSTK::RoundTTL(iskonto));
                             // A quantity of 0 has no unit price.
                             const double price = miktar != 0 ? ClsSTK::RoundBRM(total / miktar) : 0.0;
                             return xitHareket(m, kod, miktar, price, total, iade, m.STK() ? m.STK()->BA() : 0, why);
                         });
}

qint32 Transfer_Muhasebe(TransferCalisma &w, const QDate &first, const QDate &last)
{
    QX_TRACE("FrmQxrXMLImport", "Transfer_Muhasebe");
    // A negative option is treated as 0, which gives each row its own voucher. The same n goes to
    // the period list and to XitFis, so both group alike.
    const int n = qMax(0, w.secenek.Tarih);
    const QList<mdlTool::Period> periods = mdlTool::gDatePeriods(first, last, n);
    const qint32 a = Transfer_Muhasebe_Nakit(w, n, periods);
    if (w.failed)
        return 0;
    const qint32 b = Transfer_Muhasebe_Fatura(w, n, periods);
    return w.failed ? 0 : a + b;
}

// Copies the checked other movements into the year's inventory tables, without vouchers. It needs
// the unit of work of TransferBasla, since a failure in the middle leaves rows behind that only
// the rollback removes.
qint32 Transfer_Sair_Hareket(TransferCalisma &w)
{
    QX_TRACE("FrmQxrXMLImport", "Transfer_Sair_Hareket");
    qx::DbRows h, d;
    if (!xitRows(w,
                 QStringLiteral("SELECT RowId, Tarih, [Açıklama], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM "
                                "XML_SairHareket_Ana WHERE Checked = True ORDER BY Tarih, RowId"),
                 {}, &h)
        || h.rows.empty())
        return 0;
    if (!xitRows(w, QStringLiteral("SELECT HareketAnaRowId, [Stok Kodu], BA, Miktar, [İade] FROM XML_SairHareket_Detay"),
                 {}, &d))
        return 0;
    // Keeps pointers into d.rows, which is not changed while they are used.
    QHash<qint64, QList<const QVector<QVariant> *>> lines;
    for (const auto &v : d.rows)
        lines[v.at(0).toLongLong()] << &v;
    const QString caption = QStringLiteral("Sair Hareketler Envantere İşleniyor.");
    const int count = int(h.rows.size());
    xitProgress(w, caption, count, 0);
    qx::DbStatus st;
    int done = 0;
    for (const auto &v : h.rows) {
        xitProgress(w, caption, count, ++done);
        // The new number becomes the RowID of the header and the link of its detail rows, so it is
        // fetched before either is written. A value of 0 or less means that none was given.
        const qint32 id = MdlMuhasebe::puYeniRowId_lng(3, w.year);
        if (id <= 0) {
            xitFail(w, QStringLiteral("Sair hareket numarası alınamadı."));
            break;
        }
        const QDate date = xitDate(v.at(1));
        // An invalid date is stored as null, and texts are cut to 100 and 25 characters. The
        // source number 201 is the same one the vouchers get in XitFis.
        if (!MuhDb::exec(w.year,
                         QStringLiteral("INSERT INTO STK_SairHareket_Ana ( RowID, Tarih, [Açıklama], [Özel Kod 1], "
                                        "[Özel Kod 2], [Özel Kod 3], [Kaynak Program] ) VALUES ( ?, ?, ?, ?, ?, ?, 201 )"),
                         {id, date.isValid() ? QVariant(qx::dayNumber(date)) : QVariant(), xitText(v.at(2)).left(100),
                          xitText(v.at(3)).left(25), xitText(v.at(4)).left(25), xitText(v.at(5)).left(25)},
                         &st)) {
            xitFail(w, QStringLiteral("Sair hareket yazılamadı: ") + st.message);
            break;
        }
        for (const QVector<QVariant> *l : lines.value(v.at(0).toLongLong())) {
            const qint32 lid = MdlMuhasebe::puYeniRowId_lng(4, w.year);
            if (lid <= 0) {
                xitFail(w, QStringLiteral("Sair hareket numarası alınamadı."));
                break;
            }
            // The flag may arrive as a number, a boolean or the text "true"; toInt gives 0 for
            // that text, hence the second test.
            const bool iade = l->at(4).toInt() != 0 || l->at(4).toString() == u"true";
            // Unit price and total are written as 0: these rows move quantities only.
            if (!MuhDb::exec(w.year,
                             QStringLiteral("INSERT INTO STK_SairHareket_Detay ( RowID, [KayıtID], Kod, BA, [Birim Fiyat], "
                                            "Miktar, [Toplam Tutar], Tip, [İade] ) VALUES ( ?, ?, ?, ?, 0, ?, 0, 1, ? )"),
                             {lid, id, xitText(l->at(1)), l->at(2).toInt(), l->at(3).toDouble(), MuhDb::flag(iade)},
                             &st)) {
                xitFail(w, QStringLiteral("Sair hareket satırı yazılamadı: ") + st.message);
                break;
            }
        }
        if (w.failed)
            break;
    }
    xitProgress(w, caption, -1, 0);
    return w.failed ? 0 : count;
}

// Runs the whole transfer: open staging, post everything in one unit, commit, close staging, stamp
// the file. On failure before the commit the year file stays as it was and both counts are 0. The
// file must have been read before, as the fingerprint and the stamp use the document read last.
TransferSonuc TransferBasla(int formType, const QString &filePath, const QString &stagingPath,
                            const TransferSecenek &secenek, const QDate &first, const QDate &last,
                            const qx::DbConnectionPtr &yearCn, const TransferProgress &progress, FirmaPanel *panel)
{
    QX_TRACE("FrmQxrXMLImport", "TransferBasla");
    TransferSonuc out;
    TransferCalisma w;
    w.year = yearCn;
    w.secenek = secenek;
    w.progress = progress;
    qx::DbStatus st;
    w.staging = qx::DbConnection::open(stagingPath, mdlDBVersion::engine(), &st);
    if (!w.staging || !w.year) {
        out.error = QStringLiteral("Aktarım veritabanı açılamadı: ") + st.message;
        return out;
    }
    {
        // Every voucher of the run, or none.
        qx::DbUnitOfWork unit(w.year);
        if (!unit.begin(&st)) {
            out.error = QStringLiteral("İşlem başlatılamadı: ") + st.message;
        } else {
            out.muhasebe = Transfer_Muhasebe(w, first, last);
            if (!w.failed)
                out.sair = Transfer_Sair_Hareket(w);
            // The file's posted record goes in with its postings: a kill
            // before the file is stamped still leaves the run's trace.
            const QString parmak = XML_Transfer_Parmak();
            // An empty fingerprint has nothing to record, and the run goes on without it.
            if (!w.failed && !parmak.isEmpty() && !XML_Transfer_KayitYaz(w.year, parmak, &st))
                xitFail(w, QStringLiteral("Transfer kaydı yazılamadı: ") + st.message);
            // A failed commit sets w.failed too, so it also leads to the rollback below.
            if (!w.failed && !unit.commit(&st))
                xitFail(w, QStringLiteral("Aktarım tamamlanamadı: ") + st.message);
            if (w.failed)
                unit.rollback();
            // Empty after a successful run; the test further down relies on that.
            out.error = w.error;
        }
    }
    w.staging->close();
    if (!out.error.isEmpty()) {
        out.muhasebe = out.sair = 0;
        return out;
    }
    // Comes after the commit because a file cannot be rolled back with the database. If the stamp
    // fails, the postings stay and the counts are kept, but ok remains false; XML_Transfer_Kontrol
    // can still recognise the file by the record written with the postings.
    if (!XML_Transfer_Ok(formType, filePath, panel)) {
        out.error = QStringLiteral("Kayıtlar muhasebeleştirildi, ancak transfer dosyası işaretlenemedi.");
        return out;
    }
    out.ok = true;
    return out;
}

}  // namespace MdlXmlImport
