// The monthly premium and service declaration without a database: the
// document against its golden file (ISO-8859-9, the order of elements and
// attributes, the optional attributes' conditions), the employer and person
// checks with their messages, the file name and the save.
#include "prs/core/MdlPrsAphb.h"

#include "common/helpers/ClsVals.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/TextCodec.h"
#include "testing/PrintQt.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace MdlPrsRapor;

// Builds the employer card that the checks and the file name read. Its defaults pass the checks
// for 2024, so a test states in `over` just the fields it wants broken; a key of `over` replaces
// the default or joins the map before anything is added to the ClsVals, which therefore gets each
// key once.
ClsVals firm(const QMap<QString, QString> &over = {})
{
    // The title is built for the cut: with its three inner blanks the first 50 characters end in
    // "Ş". Collapsing the blanks first would let "Şub" through, so the order of the two steps
    // shows in the result.
    QMap<QString, QString> v{{"Adı", "Akdeniz   Gıda Ticaret ve Sanayi Limited Şirketi Şube"}, {"Soyadı", "Ltd. Şti."},
                             {"Adres", "Liman Cad. No 7 Muratpaşa Antalya"}, {"Şube Adresi", ""},
                             {"Vergi Sicil No", ""}, {"TC Kimlik No", "10000000146"},
                             {"( SSK SİCİL NO ) M", "2"}, {"( SSK SİCİL NO ) İş Kolu", "1071"},
                             {"( SSK SİCİL NO ) Yeni", "01"}, {"( SSK SİCİL NO ) Eski", "01"},
                             {"( SSK SİCİL NO ) Sıra No", "1234567"}, {"( SSK SİCİL NO ) İl", "007"},
                             {"( SSK SİCİL NO ) İlçe", "01"}, {"( SSK SİCİL NO ) Kontrol", "41"},
                             {"( SSK SİCİL NO ) Aracı Kodu", "5"}};
    for (auto it = over.cbegin(); it != over.cend(); ++it)
        v[it.key()] = it.value();
    ClsVals f;
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        (void)f.Add(it.key(), it.value());
    return f;
}

double day(int y, int m, int d) { return double(qx::dayNumber(QDate(y, m, d))); }

// One person row with neutral defaults: 30 days, nothing missing, no leave. Tests overwrite single
// keys afterwards. An omitted entry or exit date stays a null QVariant, not day 0.
AphbKisi kisi(const char *tc, const char *sicil, const char *ad, const char *soyad, double pek, QVariant giris = {},
              QVariant cikis = {})
{
    return {{"TCKNO", QString::fromUtf8(tc)}, {"SIGORTALISICIL", QString::fromUtf8(sicil)}, {"AD", QString::fromUtf8(ad)},
            {"SOYAD", QString::fromUtf8(soyad)}, {"ILKSOYAD", QString()}, {"PEK", pek}, {"GUN", 30},
            {"PRIM_IKRAMIYE", 0}, {"UCRETLIIZINGUN", 0}, {"UIPEK", 0}, {"EKSIKGUNNEDENI", 0}, {"EKSIKGUNSAYISI", 0},
            {"MESLEKKOD", "7411.04"}, {"RAPCALISTI", 0}, {"GIRISTRH", giris}, {"CIKISTRH", cikis},
            {"ISTENCIKISNEDENI", QVariant()}};
}

// An unreadable file comes back as an empty array, so a caller has to test for emptiness before
// comparing. QUXOR_SOURCE_DIR must be a string literal, because it is joined to the path at
// compile time.
QByteArray golden(const char *name)
{
    QFile f(QStringLiteral(QUXOR_SOURCE_DIR "/prs/core/tests/golden/") + QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(PrsAphbDocument, TwoLawsOfOneBranchAndABranchWithoutOccupationsMatchTheGoldenFile)
{
    // A German default locale must not turn the decimal point into a comma.
    const QLocale before;
    // The default locale belongs to the whole process. `before` had to be taken first, since a
    // default-constructed QLocale copies the default in force at that moment.
    QLocale::setDefault(QLocale(QLocale::German));
    const ClsVals f = firm();
    AphbIsyeri w;
    QStringList history;
    // This call is more than a check: it also fills `w`, the employer part that aphbDocument
    // needs. The empty function means that no person rows are examined here.
    ASSERT_EQ(pf_lng_aphbKontrol(&f, 2024, {}, history, &w), 1) << history.join(u'\n').toStdString();
    AphbKisi hired = kisi("10000000146", "", "Ayşe", "Çelik", 1234.5, day(2024, 3, 1));
    hired[QStringLiteral("UCRETLIIZINGUN")] = 2;
    hired[QStringLiteral("UIPEK")] = 400;
    // No identity number, only a 14-digit registration number, and an exit on the last day of the
    // declared month.
    AphbKisi left = kisi("", "12345678901234", "Can", "Öz", 30000, day(2023, 6, 1), day(2024, 3, 31));
    left[QStringLiteral("EKSIKGUNNEDENI")] = 1;
    left[QStringLiteral("EKSIKGUNSAYISI")] = 3;
    left[QStringLiteral("ISTENCIKISNEDENI")] = 4;
    // Both dates fall just outside March (28 February and 1 April), the identity number is broken
    // up by blanks, and the amount has three decimals: each must be settled before the text equals
    // the golden file.
    AphbKisi earlier = kisi(" 100 000 001 46 ", "1234567890123", "Deniz", "Ak", 25000.456, day(2024, 2, 28), day(2024, 4, 1));
    earlier[QStringLiteral("ILKSOYAD")] = QStringLiteral("Kara ");
    earlier[QStringLiteral("PRIM_IKRAMIYE")] = 1500;
    // Branch 1 comes twice, under 0 and under 5510, and the last block has no persons.
    const QList<AphbBlok> blocks{{1, 0, {hired, left}}, {1, 5510, {earlier}}, {7, 0, {kisi("10000000146", "", "Ece", "Su", 10000)}},
                                 {2, 0, {}}};
    const QByteArray doc = aphbDocument(w, 3, 2024, blocks);
    // Put back as soon as the document exists, ahead of the ASSERT below, which could leave the
    // test.
    QLocale::setDefault(before);
    const QByteArray want = golden("aphb-2024-03.xml");
    ASSERT_FALSE(want.isEmpty());
    // Both sides are decoded so that a difference is printed as readable Turkish text; the bytes
    // themselves are looked at in the next check.
    EXPECT_EQ(qx::decodeIso88599(doc), qx::decodeIso88599(want));
    // In UTF-8 the letter would be the two bytes C5 9F, and FE never occurs there, so finding it
    // proves the encoding.
    EXPECT_TRUE(doc.contains("\xFE")) << "'ş' is one ISO-8859-9 byte";
}

TEST(PrsAphbChecks, EachFailureIsSaidAfterTheEmployerLine)
{
    struct Case {
        const char *what;
        int year;
        QMap<QString, QString> over;
        QStringList said;
    };
    const QString title = QStringLiteral("Akdeniz Gıda Ticaret ve Sanayi Limited Şirketi Ş");  // cut to 50, then blanks collapsed
    // The values 00 and 98 lie just outside the accepted 1 to 97. In the 2002 case the check
    // digits are wrong too but go unmentioned, because the year ends the checks. Seven empty parts
    // of the registration number give one message, and it comes before the one on the check
    // digits.
    const QList<Case> cases{
        {"year 2002: only the first", 2002, {{"Adı", ""}, {"( SSK SİCİL NO ) Kontrol", "00"}},
         {"işveren:", "Çalışılan yıl 2003 ile 2050 arasında olmalıdır."}},
        {"check digits 00", 2024, {{"( SSK SİCİL NO ) Kontrol", "00"}},
         {"işveren:" + title, "İşverene ait 'SSK Sicil No Kontrol' Alanı 1 ile 97 arasında bir değer olmalıdır."}},
        {"check digits 98 and no main part", 2024,
         {{"( SSK SİCİL NO ) Kontrol", "98"}, {"( SSK SİCİL NO ) M", ""}, {"( SSK SİCİL NO ) İş Kolu", ""},
          {"( SSK SİCİL NO ) Yeni", ""}, {"( SSK SİCİL NO ) Eski", ""}, {"( SSK SİCİL NO ) Sıra No", ""},
          {"( SSK SİCİL NO ) İl", ""}, {"( SSK SİCİL NO ) İlçe", ""}},
         {"işveren:" + title, "İşverene ait 'SSK Sicil No' Bilgisi Boş Bırakılamaz.",
          "İşverene ait 'SSK Sicil No Kontrol' Alanı 1 ile 97 arasında bir değer olmalıdır."}},
        {"no title, address or numbers", 2024, {{"Adı", " "}, {"Soyadı", ""}, {"Adres", ""}, {"TC Kimlik No", "12345678901"}},
         {"işveren:", "İşverene ait 'Adı' ve 'Soyadı' alanları boş bırakılamaz.",
          "İşverene ait 'Şube Adresi/Merkez Adresi' alanı boş bırakılamaz.",
          "İşverene ait 'Vergi No'/'TC Kimlik No' alanlarını kontrol edin!"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ClsVals f = firm(c.over);
        QStringList history;
        // Counts how often the rows are requested; the function is passed in so that the persons
        // need not be read for a failed employer.
        int asked = 0;
        EXPECT_EQ(pf_lng_aphbKontrol(&f, c.year, [&] { ++asked; return QList<QVariantMap>(); }, history, nullptr), 0);
        EXPECT_EQ(history, c.said);
        EXPECT_EQ(asked, 0) << "the persons are checked only for an employer that passed";
    }
    // The persons: an invalid identity number without a registration number, empty names.
    const ClsVals f = firm();
    QStringList history;
    // 12345678901 fails the identity number's checksum: (25 * 7 - 20) mod 10 is 5, but its tenth
    // digit is 0. A1 has nothing else and is reported; A2 is excused by its registration number
    // but lacks both names, a lone blank counting as empty; A3 passes silently.
    const QList<QVariantMap> rows{{{"KOD", "A1"}, {"TCKNO", "12345678901"}, {"SIGORTALISICIL", ""}, {"AD", "Ayşe"}, {"SOYAD", "Kaya"}},
                                  {{"KOD", "A2"}, {"TCKNO", "12345678901"}, {"SIGORTALISICIL", "12345"}, {"AD", ""}, {"SOYAD", " "}},
                                  {{"KOD", "A3"}, {"TCKNO", "10000000146"}, {"SIGORTALISICIL", ""}, {"AD", "Can"}, {"SOYAD", "Öz"}}};
    EXPECT_EQ(pf_lng_aphbKontrol(&f, 2024, [&] { return rows; }, history, nullptr), 0);
    EXPECT_EQ(history, QStringList({"işveren:" + title, " kod:A1-> 'TckNo' veya 'Sicil No' zorunlu!.", " kod:A2-> 'Adı' zorunlu!.",
                                    " kod:A2-> 'soyadı' zorunlu!."}));
}

TEST(PrsAphbFile, TheNameIsTheEmployerKindMonthAndFolderInAsciiAndTheSaveReplacesAWholeFile)
{
    QTemporaryDir dir;
    ClsVals f;
    (void)f.Add(QStringLiteral("Adı"), QStringLiteral("ÇİĞDEM GIDA"));
    (void)f.Add(QStringLiteral("Soyadı"), QString());
    const QString folder = dir.filePath(QStringLiteral("_data/_e-bildirge"));
    // Asking for the name also creates the missing folders, both levels of them. Blanks and the
    // dot of "0012.A" drop out of the name.
    const QString path = pf_str_xmlDosyaAdi(&f, QStringLiteral("0012.A"), folder, 0, 3, 2024);
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("CIGDEMGIDA_APHB_202403_0012A.xml"));
    EXPECT_TRUE(QDir(folder).exists()) << "the folder is made";
    // Kind 1 is asked for without month and year, and the name then carries today's date.
    EXPECT_EQ(QFileInfo(pf_str_xmlDosyaAdi(&f, QStringLiteral("0012.A"), folder, 1)).fileName(),
              QStringLiteral("CIGDEMGIDA_EGRS_%1_0012A.xml").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    QString why;
    ASSERT_TRUE(aphbSave(path, "eski", &why)) << why.toStdString();
    // The second save meets an existing file, which it has to replace completely.
    ASSERT_TRUE(aphbSave(path, "yeni içerik", &why)) << why.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("yeni içerik"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()}) << "no temporary file stays";
    // A folder that cannot hold the file: refused with its reason, nothing written.
    EXPECT_FALSE(aphbSave(dir.filePath(QStringLiteral("yok/yok.xml")), "x", &why));
    // Unlike the naming call, aphbSave creates no folder: "yok" does not exist, so the write fails
    // and the reason comes back in `why`.
    EXPECT_TRUE(why.startsWith(QStringLiteral("XML dosyası yazılamadı"))) << why.toStdString();
}

}  // namespace
