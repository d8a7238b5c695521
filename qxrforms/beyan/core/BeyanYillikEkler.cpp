/*
 * Writes the attachments of the annual declaration as XML: partners, non-deductible expenses,
 * beneficiaries and the workplace with its rents. Each writer reads its rows through the given
 * connection and appends elements through MdlXML, which is called without a document object, so a
 * writer must close each element it opened before it returns. Read errors go as text into
 * `mesajlar`, not into a return value, so the caller has to look there afterwards. Small helpers
 * look up columns by name, turn nulls into defaults and run the stored rent queries.
 */
#include "qxrforms/beyan/core/BeyanYillikEkler.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/MdlXML.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <cmath>
#include <utility>

namespace BeyanYillik {

namespace {

// The literals hold Turkish letters in UTF-8; decoding them as Latin-1 would break the column
// names looked up with them.
QString yeS(const char *s) { return QString::fromUtf8(s); }

// Every blank out, as identity and telephone numbers are written.
QString yeBosluksuz(const QVariant &v)
{
    static const QRegularExpression bosluk(QStringLiteral("\\s+"));
    return v.toString().remove(bosluk);
}

// Null is settled as 0 here, before the library conversion sees it.
double yeSayi(const QVariant &v) { return v.isNull() ? 0.0 : mdlMainLibrary::gf_dbl_toDouble(v); }

// Non-deductible expense rows (row: code) of the attachment's table.
const std::pair<long, const char *> kYeKkeg[] = {
    {5145, "1"},  {5146, "2"},  {5147, "3"},  {5148, "4"},  {5149, "5"},  {5151, "7"},
    {5153, "9"},  {5154, "10"}, {5155, "11"}, {5156, "12"}, {5182, "17"}, {5184, "18"},
    {5185, "19"}, {5206, "20"}, {5047, "21"}, {5049, "22"}, {5173, "23"}};
// Kept out of the table because it is written under an element of its own with a description and
// stays out of the total; yilEklerSatirlari adds it back for the query.
const long kYeKkegDiger = 5157;

// The named column of a row of `r`, or null when the table lacks it.
QVariant yeAlan(const ServiceDb::Rows &r, const QVariantList &row, const char *alan)
{
    // The engines may spell an alias as the column it names.
    const QString ad = yeS(alan);
    // The first column that matches wins. A row shorter than the column list yields an invalid
    // QVariant, which callers see as null.
    for (qsizetype i = 0; i < r.columns.size(); ++i)
        if (r.columns.at(i).compare(ad, Qt::CaseInsensitive) == 0)
            return row.value(i);
    return QVariant();
}

// A stored rent query with its values bound as parameters; "{demirbas.wdb}"
// names the taxpayer's fixed-assets file.
ServiceDb::Rows yeKiraSorgu(const ServiceDb::Connection &cn, const char *key,
                            const QList<std::pair<QString, QVariant>> &degerler, QStringList &mesajlar)
{
    ServiceDb::Rows r;
    QString sql = MdlQuxorGenel::APP_query(yeS(key));
    if (sql.trimmed().isEmpty()) {
        r.error = yeS("Kayıtlı sorgu bulunamadı: ") + yeS(key);
        mesajlar << r.error;
        return r;
    }
    if (sql.contains(QLatin1String("{demirbas.wdb}"))) {
        // Opening it copies a missing file from the template first.
        mdlQuxorDB::puDemirbas_ado(mdlQuxorDB::puMukDir_str(), mdlQuxorDB::moduleKind());
        // The file name goes into the text before the binding below, because a table's source
        // can't be a bound parameter, while the other braces stand for values.
        sql.replace(QLatin1String("{demirbas.wdb}"),
                    mdlQuxorDB::puDbnameInQuery_str(mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puDemirbasFile_str()));
    }
    // Bound values keep an apostrophe in an account's description from ending the SQL literal.
    const MdlQuxorGenel::BoundStatement b = MdlQuxorGenel::bindPlaceholders(sql, degerler);
    r = ServiceDb::queryReadOnly(cn, b.sql, b.params);
    if (!r.ok)
        mesajlar << yeS("Kira bilgileri okunamadı (") + yeS(key) + yeS("): ") + r.error;
    return r;
}

// Day, month and year without separators: 5 March 2024 gives "05032024". An invalid date gives an
// empty string.
QString yeTarih(const QDate &d) { return d.toString(QStringLiteral("ddMMyyyy")); }

}  // namespace

// Built from the table itself, so a row added there is also read by the query in
// Yil_XML_MUH_Kurum_Ekler_KKEG.
QList<long> yilEklerSatirlari()
{
    QList<long> out;
    for (const auto &p : kYeKkeg)
        out << p.first;
    out << kYeKkegDiger;
    return out;
}

// Writes one element per partner who has an identity or a tax number; rows with neither are
// skipped. Both early returns come before the first XML_Begin, so they leave no element open.
void Yil_XML_MUH_Kurum_Ekler_Ortk(const ServiceDb::Connection &cn, QStringList &mesajlar)
{
    QX_TRACE("FrmQxrBeyan", "Yil_XML_MUH_Kurum_Ekler_Ortk");
    const ServiceDb::Rows r = ServiceDb::query(cn, QStringLiteral("SELECT * FROM MUH_Ortaklar ORDER BY RowId"));
    if (!r.ok) {
        mesajlar << yeS("Ortak bilgileri okunamadı: ") + r.error;
        return;
    }
    if (r.rows.isEmpty()) {
        mesajlar << yeS("Ortak Bilgileri Girilmeli!.");
        return;
    }
    MdlXML::XML_Begin(QStringLiteral("kurumOrtaklariYKuruluUyeleri"));
    for (const QVariantList &row : r.rows) {
        const QString tckn = yeBosluksuz(yeAlan(r, row, "TC Kimlik No"));
        // The partners' list keeps the tax number as "Vergi Sicil No".
        const QString vkn = yeBosluksuz(yeAlan(r, row, "Vergi Sicil No"));
        if (tckn.isEmpty() && vkn.isEmpty())
            continue;
        MdlXML::XML_Begin(QStringLiteral("kurumOrtagi"));
        const std::pair<const char *, const char *> roller[] = {{"genelMudur", "Genel Müdür"},
                                                                {"yonetimKuruluUyesi", "Y Kurulu Üyesi"},
                                                                {"ortak", "Ortak"},
                                                                {"kanuniTemsilci", "Kanuni Temsilci"}};
        // A role that is not set leaves no element at all, rather than one with "0".
        for (const auto &[eleman, alan] : roller)
            if (yeAlan(r, row, alan).toBool())
                MdlXML::XML_Set(yeS(eleman), QStringLiteral("1"));
        // A residence that was never filled in counts as 1; a stored 0 is kept as 0.
        const QVariant mukim = yeAlan(r, row, "mukim");
        MdlXML::XML_Set(QStringLiteral("yurtIciYurtDisiMukimi"), QString::number(mukim.isNull() ? 1 : mukim.toInt()));
        if (!vkn.isEmpty())
            MdlXML::XML_Set(QStringLiteral("vkno"), vkn);
        MdlXML::XML_Set(QStringLiteral("unvani"), yeAlan(r, row, "Soyadı Ünvanı").toString());
        MdlXML::XML_Set(QStringLiteral("adi"), yeAlan(r, row, "Adı / Ünvanın Devamı").toString());
        MdlXML::XML_Set(QStringLiteral("adresi"), yeAlan(r, row, "İkametgah Adresi").toString());
        if (!tckn.isEmpty())
            MdlXML::XML_Set(QStringLiteral("tcKimlikNo"), tckn);
        MdlXML::XML_Set(QStringLiteral("irtibatTelNo"), yeBosluksuz(yeAlan(r, row, "İrtibat Telefon No")));
        const double hisse = yeSayi(yeAlan(r, row, "Hisse Oranı"));
        if (hisse > 0)
            MdlXML::XML_Set(QStringLiteral("hisseOrani"), hisse);
        MdlXML::XML_End();
    }
    MdlXML::XML_End();
}

// Reads the amounts into a hash first and then walks the table, so the output follows the codes
// and not the order in which the database returns the rows. With 5145 = 100, 5147 = 50.25 and 5157
// = 30 it writes code 1 with 100, code 3 with 50.25, code 14 with their total 150.25, and then 30
// in the separate element.
void Yil_XML_MUH_Kurum_Ekler_KKEG(const ServiceDb::Connection &cn, QStringList &mesajlar)
{
    QX_TRACE("FrmQxrBeyan", "Yil_XML_MUH_Kurum_Ekler_KKEG");
    QStringList refs;
    for (long ref : yilEklerSatirlari())
        refs << QString::number(ref);
    const ServiceDb::Rows r = ServiceDb::query(
        cn, QStringLiteral("SELECT Ref, Tutar FROM Byn_Yillik_20 WHERE ( Tutar <> 0 ) AND ( Ref IN ( ") + refs.join(QStringLiteral(", ")) +
                QStringLiteral(" ) )"));
    if (!r.ok) {
        mesajlar << yeS("Kanunen kabul edilmeyen giderler okunamadı: ") + r.error;
        return;
    }
    QHash<long, double> tutarlar;
    // The sign is dropped, so -1250.5 is written as 1250.5. If a Ref comes twice, the later row
    // replaces the earlier one.
    for (const QVariantList &row : r.rows)
        tutarlar.insert(long(row.value(0).toLongLong()), std::fabs(yeSayi(row.value(1))));
    double toplam = 0;
    int n = 0;
    MdlXML::XML_Begin(QStringLiteral("kanunenKabulEdilmeyenGiderler"));
    // In the order of the codes, as the form lists them.
    for (const auto &[satir, kod] : kYeKkeg) {
        // The query leaves out zero amounts, so a missing key means that there is nothing to
        // declare on this row.
        if (!tutarlar.contains(satir))
            continue;
        MdlXML::XML_Begin(QStringLiteral("kanunenKabulEdilmeyenGiderlerSatiri"));
        MdlXML::XML_Set(QStringLiteral("kod"), QString::fromLatin1(kod));
        MdlXML::XML_Set(QStringLiteral("tutar"), tutarlar.value(satir));
        MdlXML::XML_End();
        toplam += tutarlar.value(satir);
        ++n;
    }
    const double diger = tutarlar.value(kYeKkegDiger, 0);
    // The total row needs at least one row above it, and it covers the table's rows only.
    if (n > 0) {
        MdlXML::XML_Begin(QStringLiteral("kanunenKabulEdilmeyenGiderlerSatiri"));
        MdlXML::XML_Set(QStringLiteral("kod"), QStringLiteral("14"));
        MdlXML::XML_Set(QStringLiteral("tutar"), mdlMainLibrary::gf_dbl_round(toplam, 2));
        MdlXML::XML_End();
    }
    // The argument tells XML_End whether the element stayed without rows.
    MdlXML::XML_End(n == 0);
    // Does not depend on `n`: when only this row has an amount, the element is still written. It
    // comes after the list is closed, so the two are siblings.
    if (diger != 0) {
        MdlXML::XML_Begin(QStringLiteral("kanunenKabulEdilmeyenGiderlerDiger"));
        MdlXML::XML_Begin(QStringLiteral("kanunenKabulEdilmeyenGiderDiger"));
        MdlXML::XML_Set(QStringLiteral("diger"), QStringLiteral("13"));
        MdlXML::XML_Set(QStringLiteral("digerAciklama"), yeS("DİĞER"));
        MdlXML::XML_Set(QStringLiteral("digerGiderinTutari"), diger);
        MdlXML::XML_End();
        MdlXML::XML_End();
    }
}

// With `oncekiniKapsar` set, only the flag "1" is written and the database is not read. Otherwise
// each beneficiary's columns become elements, driven by the table's own description. There is no
// early return, so the outer element is closed on the error paths too.
void Yil_XML_Faydalanici(const ServiceDb::Connection &cn, bool oncekiniKapsar, QStringList &mesajlar)
{
    QX_TRACE("FrmQxrBeyan", "Yil_XML_Faydalanici");
    MdlXML::XML_Begin(QStringLiteral("gercekFaydalaniciBilgiler"));
    MdlXML::XML_Set(QStringLiteral("oncekiniKapsar"), oncekiniKapsar ? QStringLiteral("1") : QStringLiteral("0"));
    if (!oncekiniKapsar) {
        const QString tablo = yeS("tbl_bynFaydalaniciæ");
        // The description supplies the logical type and the counter mark that the query's rows are
        // not asked for; without it the columns can't be written, so it is required along with the
        // rows.
        const qx::DbTableInfo *info = cn ? cn->tableInfo(tablo) : nullptr;
        const ServiceDb::Rows r = ServiceDb::query(cn, yeS("SELECT * FROM tbl_bynFaydalaniciæ ORDER BY fld_00_refæ"));
        if (!r.ok || !info) {
            mesajlar << yeS("Faydalanıcı bilgileri okunamadı: ") + r.error;
        } else if (r.rows.isEmpty()) {
            // An empty table is told to the user directly, for 3 seconds, and adds nothing to
            // `mesajlar`.
            qx::MessageRequest m;
            m.text = yeS("Faydalanıcı bilgi(ler)i girilmelidir.");
            m.icon = qx::IconInformation;
            m.timeoutSeconds = 3;
            m.source = QStringLiteral("FrmQxrBeyan");
            qx::showMessage(m);
        } else {
            MdlXML::XML_Begin(QStringLiteral("gercekFaydalaniciBilgi"));
            for (const QVariantList &row : r.rows) {
                MdlXML::XML_Begin(QStringLiteral("gercekFaydalanici"));
                for (const qx::DbColumnInfo &c : info->columns) {
                    // The row's own counter is the list's key, not a field of the beneficiary.
                    if (c.autoIncrement)
                        continue;
                    // The temporary UTF-8 bytes live until the end of this statement, which covers
                    // the call; the pointer must not be kept beyond it.
                    const QVariant v = yeAlan(r, row, c.name.toUtf8().constData());
                    QString metin;
                    // Dates are stored as day numbers. The range is checked before the conversion,
                    // and 0 is treated like a missing date.
                    if (c.logicalType == QLatin1String("DATE")) {
                        // A missing date stays out rather than becoming today's.
                        const double gun = v.isNull() ? 0 : mdlMainLibrary::gf_dbl_toDouble(v);
                        if (gun != 0 && qx::dayNumberInRange(gun))
                            metin = yeTarih(qx::dateOfDayNumber(gun));
                    } else if (!v.isNull()) {
                        metin = v.toString().trimmed();
                    }
                    // The element takes the column's name, so renaming a column of the table
                    // changes the XML. Blank values leave no element.
                    if (!metin.isEmpty())
                        MdlXML::XML_Set(c.name, metin);
                }
                MdlXML::XML_End();
            }
            MdlXML::XML_End();
        }
    }
    MdlXML::XML_End();
}

// Chains four stored queries: the first lists the rents, and for each rent the second gives the
// amount paid, the third the landlords and the fourth the contract's period. The first runs before
// an element is opened, so its failure can return at once. With no rents the workplace is still
// written, with ownership "0" and no details.
void Yil_XML_IsyeriBilgileri(const ServiceDb::Connection &cn, int yil, QStringList &mesajlar)
{
    QX_TRACE("FrmQxrBeyan", "Yil_XML_IsyeriBilgileri");
    const ServiceDb::Rows kiralar = yeKiraSorgu(cn, "byn_yillikGelir_kiraBilgi1", {}, mesajlar);
    if (!kiralar.ok)
        return;
    const bool kira = !kiralar.rows.isEmpty();
    const QDate yilBasi(yil, 1, 1), yilSonu(yil, 12, 31);
    MdlXML::XML_Begin(QStringLiteral("isyeriBilgileri"));
    MdlXML::XML_Begin(QStringLiteral("isyeriBilgiler"));
    MdlXML::XML_Begin(QStringLiteral("isyeriBilgi"));
    MdlXML::XML_Set(QStringLiteral("sabitIsyeriFaaliyet"), QStringLiteral("1"));
    MdlXML::XML_Set(QStringLiteral("ticariAracFaaliyet"), QStringLiteral("0"));
    MdlXML::XML_Set(QStringLiteral("sabitIsyeriOlmadanFaaliyet"), QStringLiteral("0"));
    MdlXML::XML_Set(QStringLiteral("isyeriSahiplikDurumu"), kira ? QStringLiteral("1") : QStringLiteral("0"));
    if (kira) {
        MdlXML::XML_Begin(QStringLiteral("isyeriBilgiAyrintilar"));
        int n = 0;
        for (const QVariantList &k : kiralar.rows) {
            const QVariant hesap = yeAlan(kiralar, k, "loop_kaHspKod"), etiket = yeAlan(kiralar, k, "loop_kaSpclTag"),
                           aciklama = yeAlan(kiralar, k, "loop_kaAciklama"), id = yeAlan(kiralar, k, "loop_kaRowId");
            const ServiceDb::Rows odeme = yeKiraSorgu(
                cn, "byn_yillikGelir_kiraBilgi2",
                {{QStringLiteral("{loop_kaHspKod}"), hesap.toString()}, {QStringLiteral("{loop_kaSpclTag}"), etiket.toString()}},
                mesajlar);
            // The amount is the first column of the first row, whatever its name; no row, as after
            // a failed query, counts as 0.
            const double odenen = odeme.rows.isEmpty() ? 0.0 : yeSayi(odeme.rows.first().value(0));
            const ServiceDb::Rows sahipler = yeKiraSorgu(
                cn, "byn_yillikGelir_kiraBilgi3", {{QStringLiteral("{loop_kaAciklama}"), aciklama.toString()}}, mesajlar);
            // The contract's period, clamped to the working year; without
            // one no landlord of this rent is written.
            const ServiceDb::Rows donem = sahipler.rows.isEmpty()
                ? ServiceDb::Rows()
                : yeKiraSorgu(cn, "byn_yillikGelir_kiraBilgi4", {{QStringLiteral("{loop_kaRowId}"), id}}, mesajlar);
            // Covers two cases: no landlord was found, so the period was not even asked for, or
            // the contract has no row.
            if (donem.rows.isEmpty())
                continue;
            const QVariantList &d = donem.rows.first();
            // Null becomes an invalid date, which the isValid tests below pass over. Without the
            // null test it would turn into 0 and then into the date of day number 0.
            const auto gunu = [&](const char *alan) {
                const QVariant v = yeAlan(donem, d, alan);
                return v.isNull() ? QDate() : qx::dateOfDayNumber(yeSayi(v));
            };
            const QDate d1 = gunu("date1"), d2 = gunu("date2");
            QDate bas = yilBasi, son = yilSonu;
            // For 2024, a contract from 1 June 2023 to 30 September 2024 keeps 1 January as its
            // start and ends on 30 September, written as "01012024" and "30092024". The start must
            // be settled first, because the test of the end compares with it.
            if (d1.isValid() && d1 > yilBasi && d1 <= yilSonu)
                bas = d1;
            if (d2.isValid() && d2 >= bas && d2 < yilSonu)
                son = d2;
            // The amount and the period belong to the rent, so each of its landlords repeats them.
            for (const QVariantList &s : sahipler.rows) {
                MdlXML::XML_Begin(QStringLiteral("isyeriBilgiAyrinti"));
                for (const char *alan : {"tckn", "vkn", "adres"}) {
                    const QString v = yeAlan(sahipler, s, alan).toString().trimmed();
                    if (!v.isEmpty())
                        MdlXML::XML_Set(yeS(alan), v);
                }
                MdlXML::XML_Set(QStringLiteral("odenen"), odenen);
                MdlXML::XML_Set(QStringLiteral("baslangicTarihi"), yeTarih(bas));
                MdlXML::XML_Set(QStringLiteral("bitisTarihi"), yeTarih(son));
                MdlXML::XML_End();
                // Counts landlords written, not rents, so `n` stays 0 when the rents were all
                // skipped.
                ++n;
            }
        }
        MdlXML::XML_End(n == 0);
    }
    // These close isyeriBilgi, isyeriBilgiler and isyeriBilgileri, innermost first, with or
    // without rents.
    MdlXML::XML_End();
    MdlXML::XML_End();
    MdlXML::XML_End();
}

// Uses neither the connection nor the year, so a call leaves the XML as it was.
void Yil_XML_ISL_Ekler(const ServiceDb::Connection &cn, int yil)
{
    // The business ledger's account summary belongs to the business ledger,
    // which has no declaration workbench of its own yet: nothing to write.
    Q_UNUSED(cn);
    Q_UNUSED(yil);
}

}  // namespace BeyanYillik
