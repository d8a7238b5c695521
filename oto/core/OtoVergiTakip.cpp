/*
 * Takes a client's monthly tax obligation through four stages: declaration, accrual, collection
 * and payment. VergiTakipSQL lists the rows of a stage, Islem_FormGridAyarla builds the card the
 * user fills in, and Islem_Tamam, TahsilBorclandir or Islem_Iptal turn card and row into an
 * IslemYazimi, a plain list of field values, postings and deletions. Nothing is stored until
 * islemYaz carries that list out in one unit of work. Cards and rows are looked up by their
 * Turkish captions and column names, so these texts tie the functions together. The rest decides
 * which commands and stages are open, counts progress and copies declared amounts from one month
 * to another.
 */
#include "oto/core/OtoVergiTakip.h"

#include "oto/core/MdlOto.h"
#include "oto/core/MdlOtoGecikme.h"
#include "oto/core/OtoKurallar.h"
#include "oto/core/OtoTakvim.h"

#include "common/data/DbUnitOfWork.h"
#include "common/data/SqlDialect.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_OfficePostings.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <QtCore/QLocale>

#include <cmath>

namespace MdlOto {

namespace {

ServiceDb::Connection vtTaxFile(const ServiceDb::Connection &cn) { return cn ? cn : mdlQuxorDB::puCn_ado(1); }
QString vtQ(const QString &text) { return qx::SqlDialect::quoteText(text); }
QString vtU8(const char *s) { return QString::fromUtf8(s); }
// Null counts as 0, and so does text that is no number, so sums over half-filled rows still work.
double vtNum(const QVariant &v) { return v.isNull() || !v.isValid() ? 0.0 : v.toDouble(); }
// Any number but 0 is set, so -1 as written by Islem_Tamam and a driver's true read the same.
bool vtFlag(const QVariant &v) { return v.isValid() && !v.isNull() && v.toInt() != 0; }
double vtAmount(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }

// A date as the tax file keeps it (a day number); Null for none.
QVariant vtDay(const QVariant &v)
{
    QDate d;
    // The type decides how the value is read: a date as it is, text strictly as dd.MM.yyyy,
    // anything else as a day number. Text in another form gives Null rather than a guessed date.
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        d = v.toDate();
    else if (v.typeId() == QMetaType::QString)
        d = QDate::fromString(v.toString().trimmed(), QStringLiteral("dd.MM.yyyy"));
    else if (v.isValid() && !v.isNull())
        d = qx::dateOfDayNumber(v.toDouble());
    return d.isValid() ? QVariant(qx::dayNumber(d)) : QVariant();
}
QString vtDateText(const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

// Ends in a comma and a blank because more columns normally follow; VergiTakipSQL cuts those two
// characters off when none do.
const char *const kClientColumns =
    "MK.[Mükellef Kodu], MK.[Soyadı (Ünvanı)] & ' ' & MK.[Adı] AS [Ünvanı], MK.[Yetkili], "
    "MK.[Telefon Kod] & ' ' & MK.[Telefon No] AS [Telefonu], MK.[Cep Telefon Kod] & ' ' & MK.[Cep Telefon No] AS [Cep Telefonu], "
    "MK.[Özel Kod 1], MK.[Özel Kod 2], MK.[Özel Kod 3], MK.[TC Kimlik No], MK.[Vergi Dairesi], MK.[Vergi Sicil No], "
    "MK.[Bağ-Kur Sicil No], MK.[SSK Müdürlüğü], MK.[SSK Sicil No], MK.[Bağlı Bulunduğu Mesleki Kuruluş], "
    "MK.[Mesleki Kuruluş Sicil No], ";

// Enabled_Kontrol, Islem_Tamam and Islem_Iptal_Asama look up several of these names in the row
// they are given, the four Id columns among them. The collected total includes the difference
// [Tahsilat Tutar Fark], while the accrued and paid totals leave it out. The text ends without a
// comma since FROM comes next.
const char *const kWindowColumns =
    "VH.[ISBeyan], VH.[ISTahakkuk], VH.[ISTahsilat], VH.[ISÖdeme], VH.[ISTahsilat_Odeme], VH.[Tahsilat Tutar Fark], "
    "VH.[Beyan Tutar], VH.[Beyan Tutar 1047], VH.[Beyan Tutar 1048], "
    "VH.[Beyan Tutar] + VH.[Beyan Tutar 1047] + VH.[Beyan Tutar 1048] AS [Toplam Tahakkuk Tutarı], "
    "VH.[Tahakkuk Tarihi], VH.[Tahakkuk No], VH.[Tahakkuk Açıklama], VH.[Tahsilat Tarihi], VH.[Tahsilat No], "
    "VH.[Tahsilat Açıklama], VH.[Tahsilat Tutar], VH.[Tahsilat Tutar 1047], VH.[Tahsilat Tutar 1048], "
    "VH.[Tahsilat Tutar] + VH.[Tahsilat Tutar 1047] + VH.[Tahsilat Tutar 1048] + VH.[Tahsilat Tutar Fark] "
    "AS [Yapılan Tahsilat Toplamı], VH.[Ödeme Tarihi], VH.[Ödeme No], VH.[Ödeme Açıklama], VH.[Ödeme Tutar], "
    "VH.[Ödeme Tutar 1047], VH.[Ödeme Tutar 1048], "
    "VH.[Ödeme Tutar] + VH.[Ödeme Tutar 1047] + VH.[Ödeme Tutar 1048] AS [Toplam Ödeme Tutarı], "
    "VH.[Tahsilat Cari Hareket Id], VH.[Ödeme Cari Hareket Id], VH.[Tahsilat Cari Karşılık Id], "
    "VH.[Ödeme Cari Karşılık Id] ";

// Has no alias and no brackets around it, so it can stand in a comparison, take a further summand
// or be given a column name by the caller.
const char *const kAccrued = "VH.[Beyan Tutar] + VH.[Beyan Tutar 1047] + VH.[Beyan Tutar 1048]";

}  // namespace

QString asamaAnahtari(int stage)
{
    switch (stage) {
    case AsamaYaz: return QStringLiteral("Islem_Yaz");
    case AsamaVer: return QStringLiteral("Islem_Ver");
    case AsamaTah: return QStringLiteral("Islem_Tah");
    case AsamaOde: return QStringLiteral("Islem_Ode");
    default: return QString();
    }
}

QString asamaBasligi(int stage)
{
    switch (stage) {
    case AsamaYaz: return QStringLiteral("Yazılacak");
    case AsamaVer: return QStringLiteral("Verilecek");
    case AsamaTah: return QStringLiteral("Yapılacak Tahsilat");
    case AsamaOde: return QStringLiteral("Yapılacak Ödeme");
    default: return QString();
    }
}

// The flag that is set once the stage is done. An unknown stage gives an empty name, which
// Enabled_Kontrol then finds in no row and reads as not done.
QString asamaBayragi(int stage)
{
    switch (stage) {
    case AsamaYaz: return QStringLiteral("ISBeyan");
    case AsamaVer: return QStringLiteral("ISTahakkuk");
    case AsamaTah: return QStringLiteral("ISTahsilat");
    case AsamaOde: return QStringLiteral("ISÖdeme");
    default: return QString();
    }
}

// Stage 1 gives the section ending in Beyan and stage 4 the one ending in Odeme; a number outside
// 1 to 4 gives the parent section instead of reading past the array.
QString asamaAyarBolumu(int stage)
{
    static const char *const parts[] = {"Beyan", "Tahakkuk", "Tahsilat", "Odeme"};
    return stage >= 1 && stage <= 4
        ? QStringLiteral("Otomasyon\\VergiTakipIslemleri\\Giris\\") + QLatin1String(parts[stage - 1])
        : QStringLiteral("Otomasyon\\VergiTakipIslemleri\\Giris");
}

bool vergiTuruOku(const QString &code, VergiTuru *out, const ServiceDb::Connection &given, QString *error)
{
    const ServiceDb::Connection cn = vtTaxFile(given);
    const ServiceDb::Rows r = ServiceDb::query(
        cn, QStringLiteral("SELECT Kodu, [Adı], Tipi, [1047 - Damga Vergisi], [1048 - 5035 Say Kn D V], [Gecikme Zammı], "
                           "[1047 - Varsayılan Tutar], [1048 - Varsayılan Tutar] FROM [Vergi_Turleri] WHERE ( [Kodu] = ? ) "),
        {code});
    // `out` is left untouched on failure, and a code that does not exist gets another message than
    // a query that failed.
    if (!r.ok || r.rows.isEmpty()) {
        if (error)
            *error = r.ok ? QStringLiteral("'%1' kodlu vergi türü bulunamadı.").arg(code)
                          : QStringLiteral("Vergi türü okunamadı: ") + r.error;
        return false;
    }
    const QVariantList &v = r.rows.front();
    *out = VergiTuru();
    out->kodu = v.value(0).toString();
    out->adi = v.value(1).toString();
    // Null and 0 both become type 1, so later code has to look out for 2 and 3 alone.
    out->tipi = v.value(2).isNull() || v.value(2).toInt() == 0 ? 1 : v.value(2).toInt();
    out->damga1047 = vtFlag(v.value(3));
    out->damga1048 = vtFlag(v.value(4));
    out->gecikmeZammi = vtFlag(v.value(5));
    out->varsayilan1047 = vtNum(v.value(6));
    out->varsayilan1048 = vtNum(v.value(7));
    return true;
}

// Builds the row filter of one stage. With `allRows` the condition that drops finished rows is
// left off, so calling it both ways gives the total and the waiting rows, as Islem_Istatistik_GNL
// does. An empty result means the cut-off date could not be read, and both callers here test for
// that.
QString VergiTakipWhereKosul(const QString &taxCode, int month, int stage, const QString &cutOffDate, bool allRows,
                             int taxTipi)
{
    const QDate cut = QDate::fromString(cutOffDate.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!cut.isValid())
        return QString();
    QString w = QStringLiteral("WHERE ( VH.[ISIslem] = -1 ) AND ( VH.[Vergi Kodu] = ") + vtQ(taxCode) +
                QStringLiteral(" ) AND ( VH.[Ay] = ") + QString::number(month) + QStringLiteral(" ) ");
    // A client without a registration date is always in; one registered at
    // any hour of the cut-off day too. The date is compared as stored, not
    // through a conversion per row, so the engine can use it as it is.
    w += QStringLiteral("AND ( MK.[Kayıt Tarihi (SM veya SMMM)] IS NULL OR MK.[Kayıt Tarihi (SM veya SMMM)] < ") +
         QString::number(qint64(qx::dayNumber(cut)) + 1) + QStringLiteral(" ) ");
    const QString amounts = QStringLiteral("AND ( ") + vtU8(kAccrued) + QStringLiteral(" > 0 ) ");
    // Kept apart from `w` so that the conditions for entering a stage stay in force even when
    // finished rows are shown as well.
    QString open;
    switch (stage) {
    case AsamaYaz: open = QStringLiteral("AND ( VH.[ISBeyan] = False ) "); break;
    case AsamaVer:
        w += QStringLiteral("AND ( VH.[ISBeyan] = True ) ");
        open = QStringLiteral("AND ( VH.[ISTahakkuk] = False ) ");
        break;
    // Collection needs a declared amount above 0 and a client whose money passes through the
    // office; it does not ask for the accrual flag.
    case AsamaTah:
        w += QStringLiteral("AND ( VH.[ISBeyan] = True ) ") + amounts + QStringLiteral("AND ( VH.[ISTahsilat_Odeme] = True ) ");
        open = QStringLiteral("AND ( VH.[ISTahsilat] = False ) ");
        break;
    case AsamaOde:
        w += QStringLiteral("AND ( VH.[ISTahsilat] = -1 ) ") + amounts + QStringLiteral("AND ( VH.[ISTahsilat_Odeme] = True ) ");
        // For type 2 asamaEtkin switches the accrual stage off, so payment must not wait for its
        // flag.
        if (taxTipi != 2)
            w += QStringLiteral("AND ( VH.[ISTahakkuk] = True ) ");
        open = QStringLiteral("AND ( VH.[ISÖdeme] = False ) ");
        break;
    default: break;
    }
    if (!allRows)
        w += open;
    // The dot marks where the base query ends and a user's own filter may begin.
    // Islem_Istatistik_FLT splits at it, and Islem_Istatistik_GNL swaps it for a blank before its
    // query runs.
    return w + QStringLiteral(" · ");
}

// Returns an empty text when the cut-off date is invalid. The result still carries the dot marker
// at its end, so whoever runs it has to deal with that first.
QString VergiTakipSQL(const VergiTuru &tax, int month, int stage, const QString &cutOffDate, bool allRows, bool report)
{
    const QString where = VergiTakipWhereKosul(tax.kodu, month, stage, cutOffDate, allRows, tax.tipi);
    if (where.isEmpty())
        return QString();
    QString columns = vtU8(kClientColumns);
    if (!report) {
        columns += vtU8(kWindowColumns);
    } else {
        // A report shows just the amounts its stage is about. Each piece but the last ends in a
        // comma and a blank, which lets the two stamp duty columns drop out when the tax type
        // lacks them.
        switch (stage) {
        case AsamaVer: columns += vtU8(kAccrued) + QStringLiteral(" AS [Beyan/Bildirge Tutarı] "); break;
        case AsamaTah:
            columns += vtU8(kAccrued) + QStringLiteral(" + VH.[Tahsilat Tutar Fark] AS [Tahsilat Tutarı] ");
            break;
        case AsamaOde:
            columns += QStringLiteral("VH.[Tahakkuk Tarihi], VH.[Tahakkuk No], VH.[Tahakkuk Açıklama], VH.[Beyan Tutar], ");
            if (tax.damga1047)
                columns += QStringLiteral("VH.[Beyan Tutar 1047], ");
            if (tax.damga1048)
                columns += QStringLiteral("VH.[Beyan Tutar 1048], ");
            columns += vtU8(kAccrued) + QStringLiteral(" AS [Toplam Tahakkuk Tutarı] ");
            break;
        default:
            columns.chop(2);  // the client part's trailing comma
            columns += u' ';
            break;
        }
    }
    return QStringLiteral("SELECT ") + columns +
           QStringLiteral("FROM [Vergi_Hareketleri] VH INNER JOIN [Mukellef] MK ON VH.[Mükellef Kodu] = MK.[Mükellef Kodu] ") +
           where;
}

// Mode 0 takes `codes` as client codes and mode 1 as group codes, both separated by commas. Any
// other mode, an empty list or groups without clients give a clause on the placeholder code '(-)',
// so the IN list is never empty. An empty return text means the groups could not be read; used as
// a filter it would let every client through, so callers must treat it as an error.
QString MukWhereClause(const QString &codes, int mode, const QString &alias, const ServiceDb::Connection &cn, QString *error)
{
    const QString list = codes.trimmed();
    QStringList quoted;
    if (!list.isEmpty() && (mode == 0 || mode == 1)) {
        QStringList parts;
        for (const QString &part : list.split(u','))
            parts << vtQ(part);  // blanks are part of a code
        if (mode == 0) {
            quoted = parts;
        } else {
            // The group codes were quoted one by one above, because the length of an IN list
            // varies and one placeholder cannot hold it.
            const ServiceDb::Rows r = ServiceDb::query(
                vtTaxFile(cn), QStringLiteral("SELECT [Mükellef Kodu] FROM [Mukellef] WHERE ( [Grup] IN ( ") +
                                 parts.join(QStringLiteral(", ")) + QStringLiteral(" ) ) "));
            if (!r.ok) {
                if (error)
                    *error = QStringLiteral("Grupların mükellefleri okunamadı: ") + r.error;
                return QString();
            }
            for (const QVariantList &row : r.rows)
                quoted << vtQ(row.value(0).toString());
        }
    }
    const QString in = quoted.isEmpty() ? QStringLiteral("'(-)'") : quoted.join(QStringLiteral(", "));
    return QStringLiteral("WHERE ( ") + alias + QStringLiteral(".[Mükellef Kodu] IN ( ") + in + QStringLiteral(" ) ) ");
}

// --- the stage card -------------------------------------------------------------

QVariantList IslemKarti::degerler() const
{
    QVariantList out;
    for (const KartKolonu &k : kolonlar)
        out << k.deger;
    return out;
}

// Walks kolonlar in the same order as degerler(), separators and hidden columns included, so
// column i of the template belongs to value i.
QList<OtoGrid::Kolon> IslemKarti::sablon() const
{
    QList<OtoGrid::Kolon> out;
    for (const KartKolonu &k : kolonlar)
        out << k.kolon;
    return out;
}

namespace {

// Appends columns to a list it does not own, in the order they appear on the card. The caption
// serves as field name too, which is why islemToplam and Islem_Tamam can find a value by the text
// the user sees.
struct KartYapici {
    QList<KartKolonu> *out;
    void add(const QString &field, OtoGrid::Tur kind, bool editable, const QVariant &value, bool hidden = false)
    {
        KartKolonu k;
        k.kolon.alan = field;
        k.kolon.baslik = field;
        k.kolon.tur = kind;
        k.kolon.gizli = hidden;
        k.duzenlenir = editable;
        k.deger = value;
        out->append(k);
    }
    void text(const char *f, const QVariant &v, bool editable = false) { add(vtU8(f), OtoGrid::Tur::Metin, editable, v); }
    void number(const char *f, double v, bool editable = false, bool hidden = false)
    {
        add(vtU8(f), OtoGrid::Tur::Sayi, editable, v, hidden);
    }
    // A separator carries no value but still takes a place in the list, so it counts in every
    // column index.
    void separator(const char *caption)
    {
        KartKolonu k;
        k.kolon.alan = vtU8(caption);
        k.kolon.baslik = vtU8(caption);
        k.kolon.ayirac = true;
        out->append(k);
    }
};

// The table name goes into the query text, so it has to be a fixed name from the code; the code
// itself goes through a placeholder. An empty code saves the query, and an unknown one ends as an
// empty text.
QString lookupName(const ServiceDb::Connection &cn, const char *table, const QVariant &code)
{
    if (code.toString().isEmpty())
        return QString();
    return ServiceDb::value(cn, QStringLiteral("SELECT [Adı] FROM [%1] WHERE ( Kodu = ? )").arg(QLatin1String(table)),
                            {code.toString()})
        .toString();
}

}  // namespace

// Reads the obligation together with its client and then the tax type, and fills the card from top
// to bottom: client, offices, registration numbers, then the part that belongs to the stage. `out`
// is reset once those reads have succeeded, but a later failure in the surcharge part leaves it
// half built, so use it only when the result is true.
bool Islem_FormGridAyarla(int stage, const QString &clientCode, int month, const QString &taxCode, const QDate &today,
                          IslemKarti *out, const ServiceDb::Connection &given, QString *error)
{
    const ServiceDb::Connection cn = vtTaxFile(given);
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const ServiceDb::Rows r = ServiceDb::query(
        cn, QStringLiteral("SELECT * FROM [Vergi_Hareketleri] AS VH, [Mukellef] AS MK WHERE ( VH.[Vergi Kodu] = ? ) "
                           "AND ( VH.[Mükellef Kodu] = ? ) AND ( VH.[Ay] = ? ) AND ( VH.[Mükellef Kodu] = MK.[Mükellef Kodu] ) "),
        {taxCode, clientCode, month});
    if (!r.ok)
        return fail(QStringLiteral("Mükellefin vergi hareketi okunamadı: ") + r.error);
    if (r.rows.isEmpty())
        return fail(QStringLiteral("'%1' kodlu mükellefin bu aya ait vergi hareketi bulunamadı.").arg(clientCode));
    // Both tables are selected whole and share [Mükellef Kodu]. The first column of a name wins,
    // which keeps the value of the obligation, as VH is listed first.
    QHash<QString, QVariant> row;
    for (int i = 0; i < r.columns.size(); ++i)
        if (!row.contains(r.columns[i]))
            row.insert(r.columns[i], r.rows.front().value(i));
    VergiTuru tax;
    // Passing `error` straight on keeps the message vergiTuruOku has already written.
    if (!vergiTuruOku(taxCode, &tax, cn, error))
        return false;

    *out = IslemKarti();
    out->gecikmeZammi = tax.gecikmeZammi;
    KartYapici b{&out->kolonlar};
    b.add(QStringLiteral("CardCaption"), OtoGrid::Tur::Metin, false, QString(), true);
    // Trimmed because either half of the name may be empty, which would leave a stray blank.
    const QString name = (row.value(vtU8("Soyadı (Ünvanı)")).toString() + u' ' + row.value(vtU8("Adı")).toString()).trimmed();
    b.text("Mükellef", clientCode + QStringLiteral(" - ") + name);
    b.separator("İlgili Kurumlar");
    b.text("Vergi Dairesi", lookupName(cn, "Vergi_Daireleri", row.value(vtU8("Vergi Dairesi"))));
    b.text("SGK Müdürlüğü", lookupName(cn, "SSK_Mudurlukleri", row.value(vtU8("SSK Müdürlüğü"))));
    b.text("Mesleki Kuruluş", row.value(vtU8("Bağlı Bulunduğu Mesleki Kuruluş")).toString());
    b.separator("İlgili Sicil Numaraları");
    b.text("TC Kimlik No", row.value(vtU8("TC Kimlik No")).toString());
    b.text("Vergi Sicil No", row.value(vtU8("Vergi Sicil No")).toString());
    b.text("SGK Sicil No", row.value(vtU8("SSK Sicil No")).toString());
    b.text("Bağ-Kur Sicil No", row.value(vtU8("Bağ-Kur Sicil No")).toString());
    b.text("Mesleki Kuruluş Sicil No", row.value(vtU8("Mesleki Kuruluş Sicil No")).toString());
    b.text("Bölge Çalışma Sicil No", row.value(vtU8("Bölge Çalışma Sicil No")).toString());

    // The difference is read here too but kept out of `accrued`; it belongs to the collection.
    const double d0 = vtNum(row.value(vtU8("Beyan Tutar"))), d1 = vtNum(row.value(vtU8("Beyan Tutar 1047"))),
                 d2 = vtNum(row.value(vtU8("Beyan Tutar 1048"))), fark = vtNum(row.value(vtU8("Tahsilat Tutar Fark")));
    const double accrued = vtAmount(d0 + d1 + d2);
    const auto stamps = [&](double v1047, double v1048, bool editable) {
        // a duty the tax type does not have is hidden and writes 0
        b.number("1047 - Damga Vergisi", tax.damga1047 ? v1047 : 0, editable, !tax.damga1047);
        b.number("1048 - Damga Vergisi", tax.damga1048 ? v1048 : 0, editable, !tax.damga1048);
    };
    // Month 3 gives "03. Ay". It is shown as a fixed special code, and Islem_Tamam hands it on to
    // both postings.
    const QString specialMonth = QStringLiteral("%1. Ay").arg(month, 2, 10, QLatin1Char('0'));
    QDate defaultDay = today;
    // The money stages take a date that gdtTrhONAR_MinMax has adjusted; if it returns no valid
    // date, today stays.
    if (stage == AsamaTah || stage == AsamaOde) {
        const QDate repaired = MdlQuxorGenel::gdtTrhONAR_MinMax(today, false);
        if (repaired.isValid())
            defaultDay = repaired;
    }
    // The amounts of a late collection or payment raised to the default date.
    double raised[3] = {d0, d1, d2};
    // Late surcharge runs from the tax type's payment due date to the default day worked out
    // above, not to a date the user picks later. Without the tax type's surcharge flag the
    // declared amounts stay as they are.
    if ((stage == AsamaTah || stage == AsamaOde) && tax.gecikmeZammi) {
        VergiTarihleri dates;
        if (!CodeToDate(taxCode, month, mdlQuxorDB::puYil_int(), &dates, cn, error))
            return false;
        QString rateError;
        const auto rates = ortakGecikmeTablosu(&rateError);
        if (!rates)
            return fail(rateError);
        const MdlOtoGecikme calc(rates);
        // Each of the three amounts is raised on its own, so the card can show them in separate
        // fields. The rate and the surcharge also come back from the call, but the raised amount
        // is all that is used.
        for (double &a : raised) {
            double rate = 0, surcharge = 0;
            a = calc.GecZamHesapla(dates.odeme, defaultDay, a, false, rate, surcharge);
        }
        // Filled in just for taxes with a surcharge; in other cases the field keeps its default.
        out->vadeTarih = vtDateText(dates.odeme);
    }
    const QVariant day = defaultDay;  // the card's calendar takes a date
    switch (stage) {
    case AsamaYaz:
        b.separator("Diğer Bilgiler");
        // The user types the main amount, so it starts at 0, while the duties start at the
        // defaults of the tax type.
        b.number("Tutar", 0, true);
        stamps(tax.varsayilan1047, tax.varsayilan1048, true);
        b.number("Tahsilat Farkı", fark, false, true);
        // Counts a duty's default under the same condition as `stamps`, so a hidden duty adds
        // nothing. With defaults of 45.30 and 20.00 and only the first duty in force the total is
        // 45.30.
        b.number("Toplam", vtAmount((tax.damga1047 ? tax.varsayilan1047 : 0) + (tax.damga1048 ? tax.varsayilan1048 : 0)));
        break;
    case AsamaVer:
        b.separator("Tahakkuk Bilgileri");
        b.add(vtU8("Tarih"), OtoGrid::Tur::Tarih, true, day);
        b.text("No", QString(), true);
        b.text("Açıklama", QString(), true);
        b.number("Tutar", d0);
        stamps(d1, d2, true);
        b.number("Toplam", accrued);
        break;
    case AsamaTah:
    case AsamaOde:
        b.separator("Tahakkuk Bilgileri");
        // Islem_Tamam reads this field back as the amount of the counterpart posting, so it has to
        // stay free of any surcharge.
        b.number("Tahakkuk Tutar", accrued);
        b.separator("Tahsilat Bilgileri");
        if (stage == AsamaOde) {
            b.number("Tahsilat Toplam", vtAmount(vtNum(row.value(vtU8("Tahsilat Tutar"))) + vtNum(row.value(vtU8("Tahsilat Tutar 1047"))) +
                                               vtNum(row.value(vtU8("Tahsilat Tutar 1048"))) + fark));
            b.separator("Ödeme Bilgileri");
        }
        b.add(vtU8("Tarih"), OtoGrid::Tur::Tarih, true, day);
        b.text("No", QString(), true);
        b.text("Açıklama", QString(), true);
        // The hidden three keep the declared amounts as they were before the surcharge, beside the
        // raised ones the user sees and edits.
        b.number("Tutar1", d0, false, true);
        b.number("Tutar2", d1, false, true);
        b.number("Tutar3", d2, false, true);
        b.number("Tutar", raised[0], true);
        stamps(raised[1], raised[2], true);
        if (stage == AsamaTah) {
            b.number("Tahsilat Farkı", fark);
            // Collection adds the difference and payment does not, the same rule as in
            // islemToplam. The two must change together, or the total would jump at the first
            // edit.
            b.number("Toplam", vtAmount(raised[0] + raised[1] + raised[2] + fark));
        } else {
            b.number("Toplam", vtAmount(raised[0] + raised[1] + raised[2]));
        }
        b.separator("Özel Kodlar");
        b.text("Özel Kod 1", specialMonth);
        b.text("Özel Kod 2", QString(), true);
        b.text("Özel Kod 3", QString(), true);
        break;
    default: break;
    }
    return true;
}

// Works the total out again from the values on the card. With 1000.00, a duty of 50.25 and a
// difference of -0.25, collection gives 1050.00 and the other stages 1050.25.
double islemToplam(int stage, const QHash<QString, QVariant> &card)
{
    double sum = vtNum(card.value(QStringLiteral("Tutar"))) + vtNum(card.value(vtU8("1047 - Damga Vergisi"))) +
                 vtNum(card.value(vtU8("1048 - Damga Vergisi")));
    if (stage == AsamaTah)
        sum += vtNum(card.value(vtU8("Tahsilat Farkı")));
    return vtAmount(sum);
}

// --- completing, debiting and cancelling ----------------------------------------

namespace {

// A start of 01.01, an end of 31.01 and a tax named KDV give "01.01-31.01 KDV Tahsilatı".
QString explanation(const DonemMetni &p, const VergiTuru &tax, bool collection)
{
    return p.baslangic + u'-' + p.bitis + u' ' + tax.adi + (collection ? vtU8(" Tahsilatı") : vtU8(" Ödemesi"));
}

// Shared by Islem_Tamam and OTO_VergiTutarKopyala, so a copied row carries the same explanation as
// one completed by hand.
const char *const kSelfPays = "Ödemesini Mükellef Yapıyor";

}  // namespace

// Translates a filled card into the fields and postings that finish the stage. It touches no
// database; islemYaz does the writing. `row` is the obligation as it stands before the change, and
// the keys of `alanlar` must be column names of Vergi_Hareketleri, since they go into the UPDATE
// as they are.
IslemYazimi Islem_Tamam(int stage, const QVariantMap &row, const QHash<QString, QVariant> &card, const VergiTuru &tax,
                        const DonemMetni &period, const QDate &today)
{
    IslemYazimi w;
    QVariantMap &f = w.alanlar;
    const auto c = [&](const char *caption) { return card.value(vtU8(caption)); };
    const double t0 = vtAmount(vtNum(c("Tutar"))), t1 = vtAmount(vtNum(c("1047 - Damga Vergisi"))),
                 t2 = vtAmount(vtNum(c("1048 - Damga Vergisi")));
    // Adds the parts after each was rounded, so the total equals the sum of what is stored. Two
    // parts of 10.004 are stored as 10.00 each and give 20.00, where rounding the raw sum would
    // give 20.01.
    const double stampSum = vtAmount(t0 + t1 + t2);
    switch (stage) {
    case AsamaYaz:
        f[vtU8("ISBeyan")] = -1;
        f[vtU8("Beyan Tutar")] = t0;
        f[vtU8("Beyan Tutar 1047")] = t1;
        f[vtU8("Beyan Tutar 1048")] = t2;
        // A client who pays the tax directly gets collection and payment closed together with the
        // declaration, or the row would wait in those lists for good. No dates are set for them,
        // so these two flags do not by themselves block a later cancel in Enabled_Kontrol.
        if (vtFlag(row.value(vtU8("ISTahsilat_Odeme")))) {
            f[vtU8("Tahsilat Tutar Fark")] = vtAmount(vtNum(c("Tahsilat Farkı")));
        } else {
            f[vtU8("ISTahsilat")] = -1;
            f[vtU8("Tahsilat Açıklama")] = vtU8(kSelfPays);
            f[vtU8("ISÖdeme")] = -1;
            f[vtU8("Ödeme Açıklama")] = vtU8(kSelfPays);
        }
        // Types 2 and 3 have no accrual stage in asamaEtkin, so it is marked as done here with
        // today's date.
        if (tax.tipi == 2 || tax.tipi == 3) {
            f[vtU8("ISTahakkuk")] = -1;
            f[vtU8("Tahakkuk Tarihi")] = qx::dayNumber(today);
            f[vtU8("Tahakkuk No")] = QString();
            f[vtU8("Tahakkuk Açıklama")] = vtU8("İlgili Vergi Tahakkuku Yok");
        }
        break;
    case AsamaVer:
        f[vtU8("ISTahakkuk")] = -1;
        f[vtU8("Tahakkuk Tarihi")] = vtDay(c("Tarih"));
        f[vtU8("Tahakkuk No")] = c("No").toString();
        f[vtU8("Tahakkuk Açıklama")] = c("Açıklama").toString();
        break;
    case AsamaTah:
    case AsamaOde: {
        // Collection and payment use columns that differ in their first word alone, so one branch
        // serves both by putting `p` in front.
        const bool collect = stage == AsamaTah;
        const QString p = collect ? vtU8("Tahsilat") : vtU8("Ödeme");
        f[collect ? vtU8("ISTahsilat") : vtU8("ISÖdeme")] = -1;
        f[p + vtU8(" Tarihi")] = vtDay(c("Tarih"));
        f[p + vtU8(" No")] = c("No").toString();
        f[p + vtU8(" Açıklama")] = c("Açıklama").toString();
        f[p + vtU8(" Tutar")] = t0;
        f[p + vtU8(" Tutar 1047")] = t1;
        f[p + vtU8(" Tutar 1048")] = t2;
        // On collection the difference comes from the card and is saved again; on payment the card
        // has no such field, so the value stored earlier is used.
        const double fark = collect ? vtAmount(vtNum(c("Tahsilat Farkı"))) : vtAmount(vtNum(row.value(vtU8("Tahsilat Tutar Fark"))));
        if (collect)
            f[vtU8("Tahsilat Tutar Fark")] = fark;
        // Holds what the two postings have in common: date, document number, explanation and
        // special codes. Each copy below adds its own amounts and side.
        CariKayit k;
        k.tarih = vtDay(c("Tarih"));
        k.evrakNo = c("No").toString();
        k.aciklama = explanation(period, tax, collect);
        k.ozelKod1 = c("Özel Kod 1").toString();
        k.ozelKod2 = c("Özel Kod 2").toString();
        k.ozelKod3 = c("Özel Kod 3").toString();
        CariKayit counterpart = k;
        // Names the column in which islemYaz stores the new posting's id. Islem_Iptal_Asama later
        // finds the posting to delete through it.
        counterpart.idAlani = p + vtU8(" Cari Karşılık Id");
        counterpart.tipi = 2;
        counterpart.ba = collect ? 0 : 1;
        // The accrued amount without surcharge. If 1000 was declared and 1030 collected, this
        // posting carries 1000 and the money posting 1030.
        counterpart.cariTutar = vtAmount(vtNum(c("Tahakkuk Tutar")));
        counterpart.kasaTutar = 0;
        counterpart.karsilik = 3;
        CariKayit money = k;
        money.idAlani = p + vtU8(" Cari Hareket Id");
        money.tipi = 4;
        // The opposite side of the counterpart: 0 and 1 on collection, 1 and 0 on payment.
        money.ba = collect ? 1 : 0;
        money.cariTutar = vtAmount(stampSum + fark);
        // With parts of 1000 and a difference of 5, collection moves 1005 in both amounts; payment
        // moves 1005 in the current account but 1000 in cash, as the difference is not paid on.
        money.kasaTutar = collect ? vtAmount(stampSum + fark) : stampSum;
        money.karsilik = 2;
        w.kayitlar << counterpart << money;
        break;
    }
    default: break;
    }
    return w;
}

// Closes the collection stage without any money coming in: the client is debited and no cash
// posting is made. The amounts come from the stored declaration, not from a card, so no late
// surcharge enters them.
IslemYazimi TahsilBorclandir(const QVariantMap &row, const VergiTuru &tax, const DonemMetni &period, const QDate &today)
{
    IslemYazimi w;
    QVariantMap &f = w.alanlar;
    const double a0 = vtAmount(vtNum(row.value(vtU8("Beyan Tutar")))), a1 = vtAmount(vtNum(row.value(vtU8("Beyan Tutar 1047")))),
                 a2 = vtAmount(vtNum(row.value(vtU8("Beyan Tutar 1048")))),
                 fark = vtAmount(vtNum(row.value(vtU8("Tahsilat Tutar Fark"))));
    f[vtU8("ISTahsilat")] = -1;
    f[vtU8("Tahsilat Tarihi")] = qx::dayNumber(today);
    f[vtU8("Tahsilat No")] = QString();
    f[vtU8("Tahsilat Açıklama")] = vtU8("Borçlandırıldı");
    f[vtU8("Tahsilat Tutar")] = a0;
    f[vtU8("Tahsilat Tutar 1047")] = a1;
    f[vtU8("Tahsilat Tutar 1048")] = a2;
    f[vtU8("Tahsilat Tutar Fark")] = fark;
    // There is no money posting here, and 0 tells Islem_Iptal_Asama that there is nothing to
    // delete.
    f[vtU8("Tahsilat Cari Hareket Id")] = 0;
    CariKayit k;
    k.idAlani = vtU8("Tahsilat Cari Karşılık Id");
    k.tipi = 2;
    k.ba = 0;
    // Includes the difference, unlike the counterpart in Islem_Tamam: 1000 declared with a
    // difference of 5 debits 1005.
    k.cariTutar = vtAmount(a0 + a1 + a2 + fark);
    k.karsilik = 3;
    k.tarih = qx::dayNumber(today);
    k.aciklama = explanation(period, tax, true);
    w.kayitlar << k;
    return w;
}

// The stages to undo, latest first, when the shown one is cancelled. Cancelling the accrual takes
// back the payment but not the collection, which fits VergiTakipWhereKosul: payment normally asks
// for the accrual flag and collection does not.
QList<int> iptalSirasi(int shownStage)
{
    switch (shownStage) {
    case AsamaYaz: return {4, 3, 2, 1};
    case AsamaVer: return {4, 2};
    case AsamaTah: return {4, 3};
    case AsamaOde: return {4};
    default: return {};
    }
}

// Adds to `out` instead of replacing it, so the stages of one cancel pile up in a single write.
// Each stage clears its own columns, and none overwrites those of another.
void Islem_Iptal_Asama(int stage, const QVariantMap &row, IslemYazimi *out)
{
    QVariantMap &f = out->alanlar;
    switch (stage) {
    case AsamaYaz:
        f[vtU8("ISBeyan")] = 0;
        f[vtU8("Beyan Tutar")] = 0.0;
        f[vtU8("Beyan Tutar 1047")] = 0.0;
        f[vtU8("Beyan Tutar 1048")] = 0.0;
        break;
    case AsamaVer:
        f[vtU8("ISTahakkuk")] = 0;
        f[vtU8("Tahakkuk Tarihi")] = QVariant();
        f[vtU8("Tahakkuk No")] = QString();
        f[vtU8("Tahakkuk Açıklama")] = QString();
        break;
    case AsamaTah:
    case AsamaOde: {
        const QString p = stage == AsamaTah ? vtU8("Tahsilat") : vtU8("Ödeme");
        f[stage == AsamaTah ? vtU8("ISTahsilat") : vtU8("ISÖdeme")] = 0;
        f[p + vtU8(" Tarihi")] = QVariant();
        f[p + vtU8(" No")] = QString();
        f[p + vtU8(" Açıklama")] = QString();
        f[p + vtU8(" Tutar")] = 0.0;
        f[p + vtU8(" Tutar 1047")] = 0.0;
        f[p + vtU8(" Tutar 1048")] = 0.0;
        for (const QString &id : {p + vtU8(" Cari Hareket Id"), p + vtU8(" Cari Karşılık Id")}) {
            // The id is noted before the field is cleared, as nothing else in the work would still
            // lead to the posting. A row lacking these columns reads as 0 and its posting would
            // stay, so `row` must contain them.
            const qint32 n = row.value(id).toInt();
            if (n != 0)
                out->silinecek << n;
            f[id] = 0;
        }
        break;
    }
    default: break;
    }
}

IslemYazimi Islem_Iptal(int shownStage, const QVariantMap &row)
{
    IslemYazimi w;
    for (int stage : iptalSirasi(shownStage))
        Islem_Iptal_Asama(stage, row, &w);
    return w;
}

// islemYaz reaches the current account through these two functions alone, so a caller can pass
// another pair in their place. `id` is a reference because the posting's new number comes back
// through it.
HareketYazici varsayilanHareketYazici()
{
    HareketYazici w;
    w.kayit = [](qint32 &id, const MdlQuxorGenel::OtoCariHareket &m, const MdlQuxorGenel::OtoMoneyFiles &files,
                 QString *error) { return MdlQuxorGenel::OTO_CariHareketKayit(files, id, m, error); };
    w.sil = [](qint32 id, const MdlQuxorGenel::OtoMoneyFiles &files, QString *error) {
        return MdlQuxorGenel::OTO_CariHareketSil(files, id, true, error);
    };
    return w;
}

// Reads the whole row under its plain column names, the form that Islem_Tamam and Islem_Iptal
// expect. An empty map is the sign of failure, with the reason in `error`.
QVariantMap yukumlulukOku(const QString &taxCode, const QString &clientCode, int month, const ServiceDb::Connection &cn,
                          QString *error)
{
    const ServiceDb::Rows r = ServiceDb::query(
        vtTaxFile(cn), QStringLiteral("SELECT * FROM [Vergi_Hareketleri] WHERE ( [Vergi Kodu] = ? ) AND ( [Mükellef Kodu] = ? ) "
                                    "AND ( [Ay] = ? ) "),
        {taxCode, clientCode, month});
    QVariantMap row;
    if (!r.ok || r.rows.isEmpty()) {
        if (error)
            *error = r.ok ? QStringLiteral("'%1' kodlu mükellefin bu aya ait vergi hareketi bulunamadı.").arg(clientCode)
                          : QStringLiteral("Vergi hareketi okunamadı: ") + r.error;
        return row;
    }
    for (int i = 0; i < r.columns.size(); ++i)
        row.insert(r.columns[i], r.rows.front().value(i));
    return row;
}

// Carries out the work in a fixed order: delete old postings, add new ones, then update the
// obligation with their ids and commit. Every failure returns before the commit. `work` is taken
// by value because the new ids are added to its fields on the way.
bool islemYaz(const QString &taxCode, const QString &clientCode, int month, IslemYazimi work, QString *error,
              const HareketYazici &writer)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    qx::DbStatus st;
    // The current account first: the postings run on the unit's connection.
    std::unique_ptr<qx::DbUnitOfWork> unit = mdlQuxorDB::puUnit({7, 1, 8}, &st);
    if (!unit)
        return fail(QStringLiteral("Kasa yılının cari hesap dosyası açılamadı; işlem yapılmadı.\n") + st.message);
    // The unit addresses its files by index. Each is looked up by path, so the code does not
    // depend on the order of the list above; a negative index means the file is not part of the
    // unit.
    const int taxIndex = unit->indexOf(mdlQuxorDB::puCn_ado(1)->path());
    if (taxIndex < 0 || !unit->begin(&st))
        return fail(QStringLiteral("İşlem başlatılamadı; işlem yapılmadı.\n") + st.message);
    const int cariIndex = unit->indexOf(mdlQuxorDB::puCn_ado(7)->path());
    const int logIndex = unit->indexOf(mdlQuxorDB::puCn_ado(8)->path());
    if (cariIndex < 0 || logIndex < 0)
        return fail(QStringLiteral("Kasa yılının cari hesap dosyası açılamadı; işlem yapılmadı."));
    const MdlQuxorGenel::OtoMoneyFiles files = MdlQuxorGenel::otoMoneyFiles(*unit, cariIndex, logIndex, taxIndex);
    QString why;
    // Deletions come first, and the first one that fails ends the whole work before anything is
    // posted.
    for (qint32 id : work.silinecek)
        if (!writer.sil(id, files, &why))
            return fail(QStringLiteral("Bağlı cari hareket silinemedi; işlem yapılmadı.") +
                        (why.isEmpty() ? QString() : QStringLiteral("\n") + why));
    for (const CariKayit &k : work.kayitlar) {
        // Starts at 0 for each posting, so a skipped one cannot inherit the id of the one before.
        qint32 id = 0;
        MdlQuxorGenel::OtoCariHareket m;
        m.mukKod = clientCode;
        m.vrgKod = taxCode;
        m.tarih = k.tarih;
        m.tipi = k.tipi;
        m.ba = k.ba;
        m.cariTutar = k.cariTutar;
        m.kasaTutar = k.kasaTutar;
        m.kasaHrktTip = k.karsilik;
        m.evrakNo = k.evrakNo;
        m.aciklama = k.aciklama;
        m.oKod1 = k.ozelKod1;
        m.oKod2 = k.ozelKod2;
        m.oKod3 = k.ozelKod3;
        m.otomatik = 3;
        // A movement of 0 or less is not posted; its id stays 0.
        if (k.cariTutar > 0 && !writer.kayit(id, m, files, &why))
            return fail(QStringLiteral("Cari hareket kaydedilemedi; işlem yapılmadı.") +
                        (why.isEmpty() ? QString() : QStringLiteral("\n") + why));
        // Stored even when it is 0, which overwrites an older id in that column and tells a later
        // cancel that no posting exists.
        work.alanlar[k.idAlani] = id;
    }
    QStringList sets;
    QVariantList values;
    // Names and values are gathered in one pass, so the placeholders line up with the values, and
    // the three keys follow for the WHERE part. `alanlar` must hold at least one field, or SET
    // would have nothing to set.
    for (auto it = work.alanlar.cbegin(); it != work.alanlar.cend(); ++it) {
        sets << QStringLiteral("[%1] = ?").arg(it.key());
        values << it.value();
    }
    values << taxCode << clientCode << month;
    // The commit is tried only if the UPDATE went through, and both share one message.
    if (!unit->exec(QStringLiteral("UPDATE ") + unit->table(taxIndex, QStringLiteral("Vergi_Hareketleri")) +
                        QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE ( [Vergi Kodu] = ? ) AND ( [Mükellef Kodu] = ? ) AND ( [Ay] = ? )"),
                    values, &st) ||
        !unit->commit(&st))
        return fail(QStringLiteral("Vergi hareketi yazılamadı; işlem yapılmadı.\n") + st.message);
    return true;
}

// --- the window's rules ------------------------------------------------------------

bool tarihAcik(const QVariant &date)
{
    // Text that is no date becomes Null here too and so counts as open.
    const QVariant d = vtDay(date);
    return d.isNull() || !OTO_DateCheck(d);
}

// Decides which commands the window offers for the selected row at the given stage. An empty row
// keeps the defaults and gets a general title.
IslemDurumu Enabled_Kontrol(int stage, const QVariantMap &row)
{
    IslemDurumu s;
    if (row.isEmpty()) {
        s.popupBaslik = QStringLiteral("Mükellef");
        return s;
    }
    s.popupBaslik = row.value(vtU8("Ünvanı")).toString().trimmed().left(50);  // a title without a name ends in a blank
    s.guncelle = !row.value(vtU8("Mükellef Kodu")).toString().isEmpty();
    const bool payOpen = tarihAcik(row.value(vtU8("Ödeme Tarihi")));
    // Follows iptalSirasi: cancelling the declaration or the collection also undoes the collection
    // and payment, so both dates must be open. The other two stages touch no collection, and the
    // payment date is enough.
    const bool changeable =
        (stage == AsamaYaz || stage == AsamaTah) ? payOpen && tarihAcik(row.value(vtU8("Tahsilat Tarihi"))) : payOpen;
    const bool done = vtFlag(row.value(asamaBayragi(stage)));
    s.iptal = done && changeable;
    // A finished stage can be cancelled but not completed again, and an open one the other way
    // round.
    s.tamam = s.borclandir = !done;
    s.popup = s.guncelle || s.iptal;
    return s;
}

// The index is the stage number, so entry 0 belongs to no stage and the list is padded to five.
// Type 2 loses the accrual, type 3 the accrual and the payment; an unknown type leaves stages 2 to
// 4 as they were.
QList<bool> asamaEtkin(int tipi, const QList<bool> &current)
{
    QList<bool> e = current;
    while (e.size() < 5)
        e << true;
    e[1] = true;
    if (tipi == 1 || tipi == 0) {
        e[2] = e[3] = e[4] = true;
    } else if (tipi == 2) {
        e[2] = false;
        e[3] = e[4] = true;
    } else if (tipi == 3) {
        e[2] = e[4] = false;
        e[3] = true;
    }
    return e;
}

// When a new tax type switches off the stage being shown, the window goes back to the first one:
// stage 2 under type 2 gives 1. A number outside the list comes back unchanged.
int asamaGeriDonus(int stage, const QList<bool> &enabled)
{
    return stage >= 1 && stage < enabled.size() && !enabled[stage] ? int(AsamaYaz) : stage;
}

// Uses the Turkish form whatever the system language is: 12345 becomes "12.345".
QString sayiMetni(qint64 n)
{
    QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return tr.toString(n);
}

Istatistik istatistik(qint64 total, qint64 waiting)
{
    Istatistik s;
    s.toplam = total;
    s.islenecek = waiting;
    s.islenen = total - waiting;
    // Rounded to two decimals first, so that a tiny binary error just under a whole number does
    // not cost a point, then cut down: 999 of 1000 is 99.9 and shows as 99. A total of 0 skips the
    // division.
    const double pct = total > 0 && s.islenen > 0 ? std::floor(mdlMainLibrary::gf_dbl_round(double(s.islenen) * 100.0 / double(total), 2)) : 0;
    s.yuzde = QStringLiteral("% ") + QString::number(qint64(pct));
    return s;
}

// Runs the same count twice, first over all rows of the stage and then over the waiting ones.
// `filter` is put into the query text between other conditions, so it is either empty or starts
// with its own AND, the form Islem_Istatistik_FLT extracts from such a record source.
bool Islem_Istatistik_GNL(const VergiTuru &tax, int month, int stage, const QString &cutOffDate, const QString &filter,
                          Istatistik *out, const ServiceDb::Connection &given, QString *error)
{
    const ServiceDb::Connection cn = vtTaxFile(given);
    qint64 counts[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        QString where = VergiTakipWhereKosul(tax.kodu, month, stage, cutOffDate, i == 0, tax.tipi);
        if (where.isEmpty()) {
            if (error)
                *error = QStringLiteral("Dönem sonu tarihi geçersiz: ") + cutOffDate;
            return false;
        }
        where.replace(QStringLiteral(" · "), QStringLiteral(" "));
        bool ok = false;
        const QVariant n = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM [Vergi_Hareketleri] AS VH, [Mukellef] AS MK ") +
                                                    where + filter + QStringLiteral(" AND ( VH.[Mükellef Kodu] = MK.[Mükellef Kodu] ) "),
                                            {}, 0, 0, &ok);
        if (!ok) {
            if (error)
                *error = QStringLiteral("İstatistik okunamadı.");
            return false;
        }
        counts[i] = n.toLongLong();
    }
    *out = istatistik(counts[0], counts[1]);
    return true;
}

// Gets the user's own filter back by removing the pieces of the base query from the record source.
// If the source is the base query followed by "AND ( x )", just that part remains. The base must
// occur in it word for word, or its text would be left in the result.
QString Islem_Istatistik_FLT(const QString &recordSource, const QString &baseSql)
{
    QString user = recordSource;
    user.remove(u';');
    for (const QString &part : baseSql.split(u'·')) {
        const QString p = part.trimmed();
        if (!p.isEmpty())
            user.replace(p, QString());
    }
    user.remove(u'·');
    return user.trimmed();
}

// Breaks the status text of durumMetni into lines for the print header: "[ Vergi : 1 - KDV ] - [
// Dönem : 03 - Mart ]" gives one line for the tax and one for the period, after the line with the
// stage.
QString Islem_OnIzle(const QString &stageCaption, const QString &statusText)
{
    QString header = QStringLiteral("İşlem : ") + stageCaption + QStringLiteral("\r\n");
    for (QString part : statusText.split(QStringLiteral("] - ["))) {
        part.remove(u'[');
        part.remove(u']');
        header += part.trimmed() + QStringLiteral("\r\n");
    }
    return header;
}

QString durumMetni(const QString &code, const QString &name, int month)
{
    // A month outside 1 to 12 leaves the period blank instead of indexing past the list. The "] -
    // [" between the two parts is where Islem_OnIzle splits.
    const QString m = month >= 1 && month <= 12 ? ayAlanlari().value(month - 1) : QString();
    return QStringLiteral("[ Vergi : ") + code + QStringLiteral(" - ") + name + QStringLiteral(" ] - [ Dönem : ") + m +
           QStringLiteral(" ]");
}

// --- copying declared amounts ---------------------------------------------------------

KopyaAylari kopyaAylari(const QDate &today)
{
    KopyaAylari m;
    const int now = today.month();
    // The target is normally the month just ended: May gives 4, copied from 3. January gives 12
    // from 11. February stays on 2, since a target of 1 would need month 0 as its source.
    m.hedef = now == 1 ? 12 : now == 2 ? 2 : now - 1;
    m.kaynak = m.hedef - 1;
    return m;
}

// Keeps the two choices consistent and says whether the copy may start. Accruals cannot be copied
// without amounts, so ticking "Ver" also ticks "Yaz" and clearing "Yaz" clears "Ver"; `changed`
// tells which one the user touched and so which one gives way.
bool kopyaOnay(const QString &taxCode, int source, int target, bool *yaz, bool *ver, const QString &changed)
{
    if (changed == QLatin1String("Ver") && *ver)
        *yaz = true;
    if (changed == QLatin1String("Yaz") && !*yaz)
        *ver = false;
    return !taxCode.isEmpty() && source >= 1 && source <= 12 && target >= 1 && target <= 12 && source != target &&
           (*yaz || *ver);
}

// Copies the declarations of the source month to the target month for every client with a source
// row, inside one transaction. With `verildi` the accrual details are copied as well. The counts
// in `out` are final only when the result is true, since a failure leaves before the commit.
bool OTO_VergiTutarKopyala(const QString &taxCode, int source, int target, bool verildi, const QDate &today,
                           KopyaSonucu *out, const ServiceDb::Connection &given, QString *error,
                           const std::function<void(int, int)> &progress)
{
    const ServiceDb::Connection cn = vtTaxFile(given);
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    VergiTuru tax;
    if (!vergiTuruOku(taxCode, &tax, cn, error))
        return false;
    const ServiceDb::Rows src = ServiceDb::query(
        cn, QStringLiteral("SELECT [Mükellef Kodu], ISBeyan, [Beyan Tutar], [Beyan Tutar 1047], [Beyan Tutar 1048], "
                           "ISTahsilat_Odeme, [Tahsilat Tutar Fark], ISTahakkuk, [Tahakkuk Tarihi], [Tahakkuk No], "
                           "[Tahakkuk Açıklama] FROM [Vergi_Hareketleri] WHERE ( [Ay] = ? ) AND ( [Vergi Kodu] = ? ) "),
        {source, taxCode});
    if (!src.ok)
        return fail(QStringLiteral("Kaynak ayın vergi hareketleri okunamadı: ") + src.error);
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive())
        return fail(QStringLiteral("İşlem başlatılamadı: ") + tx.error());
    *out = KopyaSonucu();
    const QString key = QStringLiteral(" WHERE ( [Mükellef Kodu] = ? ) AND ( [Vergi Kodu] = ? ) AND ( [Ay] = ? ) ");
    int done = 0;
    for (const QVariantList &r : src.rows) {
        const QString client = r.value(0).toString();
        const QVariantList where{client, taxCode, target};
        bool ok = false;
        // A target already collected or paid is not overwritten, as its amounts have been settled.
        // Clients who pay directly are left out of this test: their two flags are set by the
        // declaration itself and would lock the row against every later copy.
        const QVariant locked = ServiceDb::value(
            cn, QStringLiteral("SELECT COUNT(*) FROM [Vergi_Hareketleri]") + key +
                    QStringLiteral("AND ( ISTahsilat_Odeme = True ) AND ( ISTahsilat = True OR [ISÖdeme] = True ) "),
            where, 0, 0, &ok);
        if (!ok)
            return fail(QStringLiteral("Hedef ayın vergi hareketi okunamadı."));
        QString why;
        if (vtFlag(r.value(1))) {
            if (locked.toLongLong() > 0) {
                ++out->atlanan;
            } else {
                // The texts and the values grow side by side from here on, so each added "?" needs
                // its value at the same place. The three keys come last, in the order of `key`.
                QStringList sets{QStringLiteral("ISBeyan = True"), QStringLiteral("[Beyan Tutar] = ?"),
                                 QStringLiteral("[Beyan Tutar 1047] = ?"), QStringLiteral("[Beyan Tutar 1048] = ?")};
                QVariantList values{vtNum(r.value(2)), vtNum(r.value(3)), vtNum(r.value(4))};
                // The accrual is closed here for types without that stage, unless `verildi` leaves
                // it to the second UPDATE below.
                if (!verildi && (tax.tipi == 2 || tax.tipi == 3)) {
                    sets << QStringLiteral("ISTahakkuk = True") << QStringLiteral("[Tahakkuk Tarihi] = ?")
                         << QStringLiteral("[Tahakkuk No] = ?") << QStringLiteral("[Tahakkuk Açıklama] = ?");
                    values << qx::dayNumber(today) << QString() << vtU8("İlgili Vergi Tahakkuku Yok");
                }
                // The source row decides whether the client pays directly, and both branches
                // mirror what Islem_Tamam writes for a declaration.
                if (vtFlag(r.value(5))) {
                    sets << QStringLiteral("[Tahsilat Tutar Fark] = ?");
                    values << vtNum(r.value(6));
                } else {
                    sets << QStringLiteral("ISTahsilat = True") << QStringLiteral("[ISÖdeme] = True")
                         << QStringLiteral("[Tahsilat Açıklama] = ?") << QStringLiteral("[Ödeme Açıklama] = ?");
                    values << vtU8(kSelfPays) << vtU8(kSelfPays);
                }
                if (!ServiceDb::exec(cn, QStringLiteral("UPDATE [Vergi_Hareketleri] SET ") + sets.join(QStringLiteral(", ")) + key,
                                     values + where, &why))
                    return fail(QStringLiteral("Hedef ayın vergi hareketi yazılamadı: ") + why);
                ++out->guncellenen;
            }
        }
        // Looks at the source's accrual flag on its own, apart from the declaration above, but
        // respects the same lock. A locked client is not counted a second time.
        if (verildi && vtFlag(r.value(7)) && locked.toLongLong() == 0) {
            // An accrual without a date takes today's.
            const QVariant day = r.value(8).isNull() ? QVariant(qx::dayNumber(today)) : vtDay(r.value(8));
            if (!ServiceDb::exec(cn, QStringLiteral("UPDATE [Vergi_Hareketleri] SET ISTahakkuk = True, [Tahakkuk Tarihi] = ?, "
                                                    "[Tahakkuk No] = ?, [Tahakkuk Açıklama] = ?") + key,
                                 QVariantList{day, r.value(9).toString(), r.value(10).toString()} + where, &why))
                return fail(QStringLiteral("Hedef ayın tahakkuku yazılamadı: ") + why);
        }
        // Counts every client, skipped ones too, so the progress reaches the total.
        if (progress)
            progress(++done, int(src.rows.size()));
    }
    if (!tx.commit())
        return fail(QStringLiteral("Vergi tutarları kaydedilemedi: ") + tx.error());
    return true;
}

}  // namespace MdlOto
