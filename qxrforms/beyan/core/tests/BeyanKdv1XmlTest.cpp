// The first VAT declaration's XML on both engines: the shipped export
// template against the element-by-element writer for fixture periods, both
// checked against our schema, and the writer's own edge cases.
#include "qxrforms/beyan/core/BeyanKdv1.h"
#include "qxrforms/beyan/core/BeyanKdv1Xml.h"
#include "qxrforms/beyan/core/clsBeyanExport.h"
#include "qxrforms/beyan/core/clsBeyanJson.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/formats/XsdKontrol.h"
#include "common/helpers/TextCodec.h"
#include "common/services/MdlQuxorGenel_Firm.h"

#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QXmlStreamReader>

namespace {

QString kx8(const char *s) { return QString::fromUtf8(s); }

// Every element as "path[attributes]=text" in document order.
QStringList duzlestir(const QString &xml)
{
    // The names in yol are the path from the root to the current element: pushed at a start tag,
    // popped at its end tag.
    QStringList out, yol;
    QXmlStreamReader r(xml);
    QString metin;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            yol << r.name().toString();
            QStringList a;
            for (const QXmlStreamAttribute &x : r.attributes())
                a << x.qualifiedName().toString() + QLatin1Char('=') + x.value().toString();
            // The order of attributes has no meaning in XML, so they are sorted to keep it from
            // showing up as a difference.
            a.sort();
            out << yol.join(QLatin1Char('/')) + (a.isEmpty() ? QString() : QLatin1Char('[') + a.join(QLatin1Char(',')) + QLatin1Char(']'));
            // Drops the line breaks and indentation in front of a child element, which would
            // otherwise run into the child's text.
            metin.clear();
        } else if (r.isCharacters()) {
            // The reader may hand over one text in several pieces, so they are collected until the
            // end tag.
            metin += r.text();
        } else if (r.isEndElement()) {
            // At the end of a leaf the last entry of out is that leaf, so the text belongs there.
            // After a child has closed, the parent normally has nothing but whitespace left, which
            // is skipped.
            if (!metin.trimmed().isEmpty())
                out.last() += QLatin1Char('=') + metin.trimmed();
            metin.clear();
            yol.removeLast();
        }
    }
    // The loop also ends at a syntax error, so without this check a broken document would pass as
    // a shorter list.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

// The first element where two documents part, "" when none.
QString farki(const QStringList &a, const QStringList &b)
{
    // Runs to the longer of the two lists; value(i) gives an empty string beyond the end, so extra
    // elements at the tail are reported as a difference too.
    for (int i = 0; i < qMax(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QString::number(i) + QStringLiteral(": ") + a.value(i) + QStringLiteral(" <> ") + b.value(i);
    return QString();
}

// Every leaf of a JSON text as path -> value; numbers, also those written
// as text, with two decimals, so that the two writers' figures compare.
void jsonDuz(const QJsonValue &v, const QString &yol, QMap<QString, QString> *out)
{
    // Objects extend the path with ".key" and arrays with "[i]", as in
    // matrah.tevkifatUygulanmayan[0].matrah. An empty object or array leaves no entry behind.
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            jsonDuz(it.value(), yol.isEmpty() ? it.key() : yol + QLatin1Char('.') + it.key(), out);
    } else if (v.isArray()) {
        const QJsonArray a = v.toArray();
        for (int i = 0; i < a.size(); ++i)
            jsonDuz(a.at(i), yol + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), out);
    } else if (v.isDouble()) {
        out->insert(yol, QString::number(v.toDouble(), 'f', 2));
    } else if (v.isBool()) {
        out->insert(yol, v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    } else {
        // Text that parses as a number is brought to the form of a number: the text "0.2" and the
        // number 0.2 both become 0.20. Other text stays as it is, and a JSON null ends up as an
        // empty string.
        bool sayi = false;
        const double x = v.toString().toDouble(&sayi);
        out->insert(yol, sayi ? QString::number(x, 'f', 2) : v.toString());
    }
}

QMap<QString, QString> jsonDuz(const QString &text)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(text.toUtf8(), &e);
    // Shows the text itself along with the parser's message, because the object of a document that
    // failed to parse is empty and would explain nothing.
    EXPECT_EQ(e.error, QJsonParseError::NoError) << e.errorString().toStdString() << text.toStdString();
    QMap<QString, QString> out;
    jsonDuz(d.object(), QString(), &out);
    return out;
}

QByteArray sema()
{
    QFile f(qEnvironmentVariable("QUXOR_SOURCE_DIR") + QStringLiteral("/data/xsd/KDV1_41.xsd"));
    // A fatal assertion cannot be used in a function that returns a value, so a missing schema is
    // recorded as a failure and an empty array is returned.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

class Kdv1Xml : public beyantest::YearTest
{
protected:
    void SetUp() override
    {
        YearTest::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone. Without
        // this check the statements below would run on a connection that may not be open.
        if (HasFatalFailure() || IsSkipped())
            return;
        exec(year, QStringLiteral("DELETE FROM MUH_Firma"));
        // The firm's row provides the sender's details that the documents contain. Its Turkish
        // letters also test the encoding, and the empty identity number leaves the tax number as
        // the one to use.
        exec(year, kx8("INSERT INTO MUH_Firma ( [Adı], [Soyadı], [Vergi Sicil No], [TC Kimlik No], [Vergi Daire Kodu], [Telefon Kod], "
                      "[Telefon No], [E-Posta], [SM Adı], [SM Soyadı], [SM TC Kimlik No], [SM Telefon Kod], [SM Telefon No] ) "
                      "VALUES ( 'Ayşe', 'Yıldız', '1234567890', '', '34250', '212', '5551234', 'ayse@example.com', 'İlker', "
                      "'Öztürk', '10000000146', '216', '3334455' )"));
        // Has to come after the insert, so that the firm values set for the program are those of
        // the row just written.
        MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx());
    }
    void TearDown() override
    {
        // A test that did not call kdv1GeciciDb has no temporary database and nothing to remove.
        // The engine is passed because the way of removing a database depends on it.
        if (!geciciYol.isEmpty())
            EXPECT_TRUE(qx::DbConnection::remove(geciciYol, mdlDBVersion::engine()));
        // The message callback is static and would otherwise outlive the test.
        clsBeyanExport::setMesajGoster({});
        YearTest::TearDown();
    }
    // Period 1 is fixed in the statement, since the fixture fills that period and no other.
    void set(int id, const QString &col, const QVariant &v)
    {
        exec(year, QStringLiteral("UPDATE Byn_Kdv SET %1 = ? WHERE Id = ? AND [Dönem] = 1").arg(col), {v, id});
    }
    // The VAT is 20 % of the amount and 9/10 of it is withheld, 18 % of the amount: 600 gives 120
    // and 108. The defaults describe a buyer with a tax number; for one with an identity number
    // pass tc and an empty vk.
    void tevkifat(const char *ad, double tutar, int cins = 1, const char *tc = "", const char *vk = "1234567890")
    {
        exec(year,
             kx8("INSERT INTO Byn_Kdv1_KsmTvk ( [Dönem], [TC Kimlik No], [Vergi Kimlik No], [Ünvanı], Tarih, [Sıra No], [Cinsi (İşlem "
                "Türü)], Tutar, [Kdv Oranı], Kdv, [Tvk Kesir], [Tvk Oran], [Tvk Tutar], fld_str_belgeTuræ ) VALUES ( 1, ?, ?, ?, "
                "?, 'A 17', ?, ?, 20, ?, '9/10', 0.9, ?, 'FTR2' )"),
             {kx8(tc), kx8(vk), kx8(ad), QDate(2024, 1, 5), cins, tutar, tutar * 0.2, tutar * 0.18});
    }
    // The fixture period: every block of the body has a line.
    void donem()
    {
        set(1, QStringLiteral("Matrah"), 1000);
        set(1, QStringLiteral("[Oran Kdv]"), 20);
        set(1, QStringLiteral("KodNo"), QStringLiteral("1100"));  // line 3 has no kind: its element is left out
        set(3, QStringLiteral("Matrah"), 250.5);
        set(3, QStringLiteral("[Oran Kdv]"), 10);
        set(11, QStringLiteral("Matrah"), 1000);
        set(11, QStringLiteral("[Oran Kdv]"), 20);
        set(11, QStringLiteral("[Oran Tevk]"), QStringLiteral("9/10"));
        set(11, QStringLiteral("KodNo"), QStringLiteral("601"));
        tevkifat("Alıcı Ticaret Limited Şirketi Anonim", 600);
        // Covers the other form of a buyer: kind 2, with an identity number in place of the tax
        // number.
        tevkifat("Kısa", 400, 2, "10000000146", "");
        set(22, QStringLiteral("Vergi"), 150);  // base 0: not written
        set(25, QStringLiteral("Vergi"), 150);  // tax only: written as 506
        set(34, QStringLiteral("Vergi"), 100);
        set(108, QStringLiteral("Vergi"), 50.25);
        set(1005, QStringLiteral("Matrah"), 500);
        set(1005, QStringLiteral("[Oran Kdv]"), 20);
        set(1005, QStringLiteral("Vergi"), 100);
        set(84, QStringLiteral("Matrah"), 300);
        set(84, QStringLiteral("[Oran Kdv]"), 20);
        set(84, QStringLiteral("KodNo"), QStringLiteral("701"));
        set(84, QStringLiteral("[YükVergi]"), 70);
        set(84, QStringLiteral("Vergi"), 60);
        set(46, QStringLiteral("Matrah"), 80);
        set(46, QStringLiteral("Vergi"), 8);
        set(46, QStringLiteral("KodNo"), QStringLiteral("311"));
        set(58, QStringLiteral("Matrah"), 90);
        set(58, QStringLiteral("Vergi"), 9);
        set(58, QStringLiteral("KodNo"), QStringLiteral("301"));
        // The three codes are sorted into different blocks: 409 among the partial withholding
        // transactions, 406 among the other refunds, and 417 in neither.
        for (const auto &[id, kod] : {std::pair{70, "409"}, std::pair{72, "406"}, std::pair{74, "417"}}) {
            set(id, QStringLiteral("Matrah"), 40);
            set(id, QStringLiteral("Vergi"), 4);
            set(id, QStringLiteral("KodNo"), QString::fromLatin1(kod));
        }
        set(45, QStringLiteral("Vergi"), 1234.5);
        BeyanKdv1::Degerler store;
        const auto r = BeyanKdv1::KdvCalc(year, 1, 20, BeyanKdv1::ozelMatrahToplami(ozel), &store);
        ASSERT_TRUE(r.ok) << r.hata.toStdString();
    }
    QString sablonla(bool beyanYok = false)
    {
        // The two CSV texts go into a temporary database, and the returned text is handed to the
        // template as a parameter. The path is kept in geciciYol for TearDown to remove.
        const QString q = BeyanKdv1::kdv1GeciciDb(ozel, k109, &geciciYol);
        EXPECT_FALSE(q.isEmpty());
        clsBeyanExport e;
        EXPECT_TRUE(e.pupConnection(year));
        // The second argument chooses the template: 0 gives the XML here, 1 the portal's JSON in
        // the last test.
        const QString out =
            e.export_str(0, 0, BeyanKdv1::kdv1Parametreleri(1, QDate(2024, 1, 1), QDate(2024, 1, 31), beyanYok, false, q));
        // The export reports its problems in the message history and still returns a text, so a
        // non-empty result alone would not be enough.
        EXPECT_TRUE(e.pupMssgHstry().isEmpty()) << e.pupMssgHstry().join(QLatin1Char('\n')).toStdString();
        return out;
    }
    // Takes the same two CSV texts and the same period as sablonla, so that a difference between
    // the documents comes from the writers and not from the input.
    QString yazarla(bool beyanYok, QStringList *mesajlar)
    {
        BeyanKdv1::XmlGirdi g;
        g.donem = 1;
        g.ay = 1;
        g.beyanYok = beyanYok;
        g.ozelMatrahCsv = ozel;
        g.kdv109Csv = k109;
        return BeyanKdv1::prKdv1Xml_str(year, common, g, QStringLiteral("KDV1_41"), *mesajlar);
    }

    // The first line is a full one: 1000 - 100 gives the base of 900, and 20 % of it the tax of
    // 180. The second has just the amount outside the special base, so its empty cells must be
    // accepted.
    QString ozel = kx8("fld_str_islemTuruæ;fld_dbl_islemBedeliæ;fld_dbl_matrahDusulecekTutaræ;fld_dbl_matrahæ;fld_dbl_kdvOranæ;"
                      "fld_dbl_vergiæ;fld_dbl_ozelMatrahaDahilOlmayanæ\r\nKDV1_ALTIN;1000;100;900;20;180;50\r\n"
                      "KDV_HESAPLAMAKSIZIN;;;;;;75");
    QString k109 = kx8("fld_int_odemeTuræ;fld_str_vergilendirmeDonemiæ;fld_dat_odemeMahsupDilekceTarihiæ;fld_dbl_tutaræ;"
                      "fld_str_mahsupVergiTuræ;fld_str_mahsupVergiDonemæ;fld_str_belgeNoæ;fld_str_iadeTalepDosyaNoæ\r\n"
                      "1;2023/12;15.01.2024;250.5;1;2023/12;B-1;");
    // Empty until kdv1GeciciDb has been called.
    QString geciciYol;
};

// Two independent ways lead from the same tables to the document. Comparing the flattened lists
// ignores layout but not the order of elements, and the schema then catches what both might get
// wrong alike.
TEST_P(Kdv1Xml, TheTemplateWritesTheWritersDocumentAndBothValidate)
{
    donem();
    // With beyanYok the document must say that there is nothing to declare, even though the period
    // has amounts.
    for (const bool beyanYok : {false, true}) {
        SCOPED_TRACE(beyanYok ? "no declaration" : "declaration");
        QStringList mesajlar;
        const QString yazar = yazarla(beyanYok, &mesajlar);
        // Ends the test before the comparison, because a writer with messages may return an empty
        // document.
        ASSERT_TRUE(mesajlar.isEmpty()) << mesajlar.join(QLatin1Char('\n')).toStdString();
        ASSERT_FALSE(yazar.isEmpty());
        const QString sablon = sablonla(beyanYok);
        ASSERT_FALSE(sablon.isEmpty());
        // Comparing with an empty string makes a failure print the first differing element with
        // its position.
        EXPECT_EQ(farki(duzlestir(sablon), duzlestir(yazar)), QString());
        for (const QString &doc : {yazar, sablon}) {
            // The validator works on bytes, so the document is encoded in ISO-8859-9 first, as for
            // delivery.
            const qx::formats::XsdSonuc v = qx::formats::xsdDogrula(qx::encodeText(doc, QStringLiteral("ISO-8859-9")), sema());
            EXPECT_TRUE(v.ok) << v.satir << " " << v.neden.toStdString() << " " << v.mesaj.toStdString();
        }
        const QStringList d = duzlestir(yazar);
        if (beyanYok) {
            EXPECT_TRUE(d.contains(QStringLiteral("beyanname/beyanimYok")));
            EXPECT_FALSE(d.join(QLatin1Char('\n')).contains(QStringLiteral("beyanname/ozel")));
            // The parts listed below belong to the body, which a document without a declaration
            // does not have.
            continue;
        }
        const QString t = d.join(QLatin1Char('\n'));
        // Fixed values guard against both writers drifting together. Among them are the 20.00 left
        // after withholding, amounts with two decimals, the invoice date as day, month and year
        // without separators, and the kind ALTIN without its KDV1_ prefix.
        for (const char *part : {
                 "beyanname/ozel/digerIslemler/digerIslem/islemTuru=506",
                 "beyanname/ozel/kismiTevkifatUygulananlar/kismiTevkifatUygulanan/vergi=20.00",
                 "beyanname/ozel/krediKarti=1234.50",
                 "beyanname/ozel/kanun7440OdenmesiGerekenKDV=0.00",
                 "beyanname/ozel/ekler/kismiTevkifatUygulananlarEk/kismiTevkifatUygulananEk/unvan=Alıcı Ticaret Limited Şirketi",
                 "beyanname/ozel/ekler/kismiTevkifatUygulananlarEk/kismiTevkifatUygulananEk/faturaBelgeTarihi=05012024",
                 "beyanname/ozel/ekler/kdv109sorumluSifatiylaOdenenBildirimler/kdv109sorumluSifatiylaOdenenBildirim/tutar=250.50",
                 "beyanname/ozel/ozelMatrahSekliTespitEdilenler/ozelMatrahSekliTespitEdilen/ozelMatrahSekliTespitIslemTuru=ALTIN",
                 "beyanname/ozel/kismiTevkifatIslemler/kismiTevkifatIslem/islemTuru=409",
                 "beyanname/ozel/digerIadeler/digerIade/islemTuru=406",
             })
            EXPECT_TRUE(t.contains(kx8(part))) << part << "\n" << t.toStdString();
        EXPECT_EQ(t.count(QStringLiteral("/digerIslem/islemTuru=")), 1) << "row 22 has no base";
        EXPECT_FALSE(t.contains(QStringLiteral("=417"))) << "code 417 is neither a withholding refund nor another one";
        EXPECT_FALSE(t.contains(QStringLiteral("Anonim")));
    }
}

TEST_P(Kdv1Xml, TheTemplatesDocumentIsTheGoldenFile)
{
    donem();
    const QString sablon = sablonla();
    ASSERT_FALSE(sablon.isEmpty());
    // Both sides pass through the same normalisation, so that the comparison does not depend on
    // the layout of the stored file.
    EXPECT_EQ(beyantest::xmlSade(sablon), beyantest::xmlSade(QString::fromUtf8(beyantest::kaynak(QStringLiteral("/qxrforms/beyan/core/tests/golden/kdv1-ocak.xml")))))
        << sablon.toStdString();
}

// The cases damage one withholding entry at a time; the writer must then return no document at all
// and exactly one message.
TEST_P(Kdv1Xml, WriterChecksTheWithholdingList)
{
    donem();
    const struct {
        const char *name;
        const char *sql;
        const char *mesaj;
    } cases[] = {
        {"empty name", "UPDATE Byn_Kdv1_KsmTvk SET [Ünvanı] = '  ' WHERE Tutar = 400",
         "Kısmi tevkifat 'ünvan' uzunluğu 1 ile 30 arasında olmalı!"},
        {"no kind", "UPDATE Byn_Kdv1_KsmTvk SET [Cinsi (İşlem Türü)] = 0 WHERE Tutar = 400", "Kısmi tevkifat 'işlem türü' seçilmeli!"},
        {"no date", "UPDATE Byn_Kdv1_KsmTvk SET Tarih = NULL WHERE Tutar = 400", "Kısmi tevkifat Tarih mutlaka girilmeli!"},
        {"bad identity", "UPDATE Byn_Kdv1_KsmTvk SET [TC Kimlik No] = '12345' WHERE Tutar = 400",
         "Kısmi tevkifat TC veya Vergi Kimlik Numarası Hatalı."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The list is built anew for each case, so that the damage of the previous one does not
        // add a second message.
        exec(year, QStringLiteral("DELETE FROM Byn_Kdv1_KsmTvk"));
        tevkifat("Alıcı", 600);
        tevkifat("Kısa", 400, 2, "10000000146", "");
        // Changes the entry of 400 and leaves the one of 600 valid, so the check has to go past
        // the first entry.
        exec(year, kx8(c.sql));
        QStringList mesajlar;
        EXPECT_EQ(yazarla(false, &mesajlar), QString());
        EXPECT_EQ(mesajlar, QStringList{kx8(c.mesaj)});
    }
}

TEST_P(Kdv1Xml, TheSchemaRefusesWhatTheFormDoesNotTake)
{
    donem();
    QStringList mesajlar;
    QString doc = yazarla(false, &mesajlar);
    ASSERT_FALSE(doc.isEmpty());
    // One decimal instead of two breaks the amount format while the XML stays well formed. If the
    // text were not found, nothing would be replaced and the document would still validate, which
    // the next check would report.
    doc.replace(QStringLiteral("<krediKarti>1234.50</krediKarti>"), QStringLiteral("<krediKarti>1234.5</krediKarti>"));
    const qx::formats::XsdSonuc v = qx::formats::xsdDogrula(qx::encodeText(doc, QStringLiteral("ISO-8859-9")), sema());
    EXPECT_FALSE(v.ok);
    // The message must name the element in words for the user, not repeat the schema's pattern.
    EXPECT_EQ(v.mesaj, QStringLiteral("'krediKarti' alanının kabul etmediği bir değer girilmiş."));
}

// The portal's JSON is produced twice, by the template and by clsBeyanJson, and compared leaf by
// leaf in both directions.
TEST_P(Kdv1Xml, ThePortalTemplateAndTheJsonBuilderAgreeOnThePeriodsFigures)
{
    donem();
    set(48, QStringLiteral("Matrah"), 20);
    set(48, QStringLiteral("Vergi"), 2);
    set(48, QStringLiteral("KodNo"), QStringLiteral("312"));
    int sorulan = 0;
    // Replaces the question to the user with a counter and answers with no value. This keeps the
    // test from waiting for input and shows whether anything was asked.
    clsBeyanExport::setGirisKutusu([&](const QString &, const QString &, const QString &, const QString &) {
        ++sorulan;
        return std::optional<QString>();
    });
    const QString q = BeyanKdv1::kdv1GeciciDb(ozel, k109, &geciciYol);
    QString portal;
    {
        clsBeyanExport e;
        ASSERT_TRUE(e.pupConnection(year));
        portal = e.export_str(0, 1, BeyanKdv1::kdv1Parametreleri(1, QDate(2024, 1, 1), QDate(2024, 1, 31), false, false, q));
        EXPECT_TRUE(e.pupMssgHstry().isEmpty()) << e.pupMssgHstry().join(QLatin1Char('\n')).toStdString();
    }
    ASSERT_FALSE(portal.isEmpty());
    clsBeyanJson b(year);
    // The dates are those passed to the template above. The builder receives the CSV texts
    // directly, without the temporary database.
    b.kdv1_init(1, QDate(2024, 1, 1), QDate(2024, 1, 31), k109, ozel);
    const QString json = b.kdv1_str();
    // The callback refers to the local counter, so it has to be taken out before the counter goes
    // out of scope.
    clsBeyanExport::setGirisKutusu({});
    EXPECT_EQ(sorulan, 0) << "line 26 has no tax: nothing is asked";
    const QMap<QString, QString> a = jsonDuz(portal), c = jsonDuz(json);
    QStringList fark;
    // The keys of both maps are walked, so that a leaf missing on either side is found. "(yok)"
    // tells a missing leaf from an empty one, and a key present in both is reported once.
    for (const QString &k : a.keys() + c.keys())
        if (a.value(k, QStringLiteral("(yok)")) != c.value(k, QStringLiteral("(yok)")) && !fark.contains(k))
            fark << k + QStringLiteral(": ") + a.value(k, QStringLiteral("(yok)")) + QStringLiteral(" <> ") + c.value(k, QStringLiteral("(yok)"));
    EXPECT_EQ(fark.join(QLatin1Char('\n')), QString());
    // Agreement alone would also hold for two empty results, so some leaves are checked by value:
    // code 312 becomes KDV1_312 and the invoice date has the form year-month-day.
    for (const auto &[yol, deger] : {std::pair{"matrah.tevkifatUygulanmayan[0].matrah", "1000.00"},
                                     std::pair{"istisnalar.kismiIstisna[1].istisnaTuru", "KDV1_312"},
                                     std::pair{"ekler.kismiTevkifat[0].faturaVeBenzeriBelge.tarih", "2024-01-05"},
                                     std::pair{"sifat.eposta", "ayse@example.com"}})
        EXPECT_EQ(c.value(QString::fromLatin1(yol)), QString::fromLatin1(deger)) << yol;
    EXPECT_FALSE(c.contains(QStringLiteral("duzenleyen.eposta"))) << "an empty e-mail is left out";
    // The builder's own forms: a rate as the text 0.2, a base as 1000.00, a zero stays a number.
    EXPECT_TRUE(json.contains(QStringLiteral("\"kdvOrani\": \"0.2\"")) || json.contains(QStringLiteral("\"kdvOrani\":\"0.2\"")))
        << json.toStdString();
    EXPECT_TRUE(json.contains(QStringLiteral("\"1000.00\"")));
    // The flattened maps hide the difference between a number and its text, so the spelling is
    // checked on the raw JSON.
    EXPECT_FALSE(json.contains(QStringLiteral("\"0.00\"")));
}

QUXOR_ENGINE_SUITE(Kdv1Xml);

}  // namespace
