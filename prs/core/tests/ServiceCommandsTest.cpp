// The payroll module's service commands without windows: the employee counts
// of the year, the sick-leave service client's call and its processes, and
// the picture effects with the digit reader.
#include "PrsTestSupport.h"

#include "prs/core/MdlGrphcsEffects.h"
#include "prs/core/MdlOcrImp.h"
#include "prs/core/MdlPersonel_Ortalama.h"
#include "prs/core/mdlPrsEvizite.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QPainter>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using namespace MdlPersonel;

// --- the employee counts ------------------------------------------------------

class PrsEmployeeCount : public PrsDbTest
{
protected:
    void timesheet(int id, const char *employee, int month, int number = 1)
    {
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No] ) "
                           "VALUES ( ?, ?, ?, ? )"),
            {id, QString::fromUtf8(employee), month, number});
    }
};

TEST_P(PrsEmployeeCount, AYearWithoutTimesheetsShowsNoughtsInTheMessage)
{
    const EmployeeCounts c = puOrtalamaIsciSayilari(year());
    ASSERT_TRUE(c.ok) << c.error.toStdString();
    EXPECT_EQ(c.total, 0);
    EXPECT_TRUE(c.months.isEmpty());
    const QString golden = QStringLiteral(
        "<Border Padding='4' BorderThickness='1' BorderBrush='#767676' Background='#e4ecf7'>"
        "<StackPanel TextBlock.FontFamily='Verdana' TextBlock.FontSize='15'  HorizontalAlignment='Center' >"
        "<Grid><Grid.ColumnDefinitions><ColumnDefinition Width='auto'/><ColumnDefinition Width='auto'/>"
        "</Grid.ColumnDefinitions><Grid.RowDefinitions>"
        "<RowDefinition/><RowDefinition/><RowDefinition/><RowDefinition/><RowDefinition/><RowDefinition/>"
        "<RowDefinition/><RowDefinition/><RowDefinition/><RowDefinition/><RowDefinition/><RowDefinition/>"
        "<RowDefinition/><RowDefinition/><RowDefinition/><RowDefinition/><RowDefinition/>"
        "</Grid.RowDefinitions>"
        "<TextBlock Grid.Row='0' Grid.Column='0' Padding='2'/>"
        "<TextBlock Grid.Row='1' Grid.Column='0' Padding='2' TextAlignment='Right' FontWeight='normal' "
        "Text='Toplam Personel :'/>"
        "<TextBlock Grid.Row='1' Grid.Column='1' Padding='2' TextAlignment='Right' FontWeight='normal' Text='0'/>"
        "<TextBlock Grid.Row='2' Grid.Column='0' Padding='2' TextAlignment='Right' FontWeight='normal' "
        "Text='Toplam Ay :'/>"
        "<TextBlock Grid.Row='2' Grid.Column='1' Padding='2' TextAlignment='Right' FontWeight='normal' Text='0'/>"
        "<TextBlock Grid.Row='3' Grid.Column='0' Padding='2'/>"
        "<TextBlock Grid.Row='4' Grid.Column='0' Padding='2' TextAlignment='Right' FontWeight='bold' "
        "Text='Ortalama Personel :'/>"
        "<TextBlock Grid.Row='4' Grid.Column='1' Padding='2' TextAlignment='Right' FontWeight='bold' Text='0'/>"
        "</Grid></StackPanel></Border>");
    EXPECT_EQ(puOrtalamaIcerik_str(c), golden);
    EXPECT_EQ(puOrtalamaBaslik_str(2025), QStringLiteral("Personel sayısı (2025)"));
}

TEST_P(PrsEmployeeCount, AnEmployeeCountsOnceInTheYearAndOnceInEachOfHisMonths)
{
    timesheet(1, "P1", 1);
    timesheet(2, "P1", 2);
    timesheet(3, "P1", 3);
    timesheet(4, "P2", 2);
    timesheet(5, "P2", 2, 2);  // a second timesheet of the month
    timesheet(6, "P3", 3);
    const EmployeeCounts c = puOrtalamaIsciSayilari(year());
    ASSERT_TRUE(c.ok) << c.error.toStdString();
    EXPECT_EQ(c.total, 3);
    ASSERT_EQ(c.months.size(), 3);
    EXPECT_EQ(c.months[0].month, 1);
    EXPECT_EQ(c.months[0].employees, 1);
    EXPECT_EQ(c.months[1].employees, 2);
    EXPECT_EQ(c.months[2].month, 3);
    EXPECT_EQ(c.months[2].employees, 2);
    EXPECT_EQ(c.average(), 1);
    const QString text = puOrtalamaIcerik_str(c);
    EXPECT_TRUE(text.contains(QStringLiteral("Grid.Row='1' Grid.Column='0' Padding='2' TextAlignment='Right' "
                                             "FontWeight='normal' Text='Şubat :'/><TextBlock Grid.Row='1' "
                                             "Grid.Column='1' Padding='2' TextAlignment='Right' FontWeight='normal' "
                                             "Text='2'/>")));
    EXPECT_TRUE(text.contains(QStringLiteral("Grid.Row='7' Grid.Column='0' Padding='2' TextAlignment='Right' "
                                             "FontWeight='bold' Text='Ortalama Personel :'/>")));
}

QUXOR_ENGINE_SUITE(PrsEmployeeCount);

TEST(PrsEmployeeCountAverage, RoundsHalvesToTheEvenNeighbour)
{
    const struct {
        int total, months, average;
    } cases[] = {{5, 2, 2}, {7, 2, 4}, {0, 0, 0}, {9, 0, 0}, {1, 2, 0}, {3, 2, 2}, {10, 4, 2}, {14, 4, 4}, {9, 4, 2},
                 {11, 4, 3}, {60, 12, 5}};
    for (const auto &c : cases)
        EXPECT_EQ(puOrtalama_int(c.total, c.months), c.average) << c.total << " / " << c.months;
}

// --- the sick-leave service client ----------------------------------------------

using namespace mdlPrsEvizite;

TEST(PrsViziteCall, SignsWithHmacSha256AndQuotesValuesWithBlanksOrQuotes)
{
    // RFC 4231, test case 2.
    EXPECT_EQ(puImza_str("Jefe", QStringLiteral("what do ya want for nothing?")),
              QStringLiteral("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"));
    const struct {
        const char *value, *quoted;
    } q[] = {{"Ali", "Ali"}, {"Ali Veli", "\"Ali Veli\""}, {"a\"b", "\"a\"\"b\""}, {"", ""}, {"{A-B}", "{A-B}"}};
    for (const auto &c : q)
        EXPECT_EQ(Q(QString::fromUtf8(c.value)), QString::fromUtf8(c.quoted)) << c.value;
    EXPECT_EQ(puTs(QDateTime(QDate(1970, 1, 1), QTime(0, 0, 10))), 10);
    EXPECT_EQ(puTs(QDateTime(QDate(2024, 1, 1), QTime(0, 0))), 1704067200);
    const QString nonce = puNonce_str();
    EXPECT_TRUE(nonce.startsWith(u'{') && nonce.endsWith(u'}') && nonce == nonce.toUpper() && nonce.size() == 38)
        << nonce.toStdString();
    EXPECT_NE(nonce, puNonce_str());
    EXPECT_EQ(puImzaMetni_str(QStringLiteral("Ali Veli"), QStringLiteral("123"), QStringLiteral("p w"), 5,
                              QStringLiteral("{N}")),
              QStringLiteral("kullaniciAdi=Ali Veli&isyeriKodu=123&isyeriSifresi=p w&ts=5&nonce={N}"));
    EXPECT_EQ(puKomutSatiri(QStringLiteral("Ali Veli"), QStringLiteral("123"), 5, QStringLiteral("{N}")),
              (QStringList{QStringLiteral("kullaniciAdi=\"Ali Veli\""), QStringLiteral("isyeriKodu=123"),
                           QStringLiteral("ts=5"), QStringLiteral("nonce={N}")}));
}

// The real processes with the stand-in client in a program folder of the test.
class PrsVizite : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString record;
    Employer ali{QStringLiteral("Ali Veli"), QStringLiteral("0042"), QStringLiteral("gizli şifre")};

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::link(QStringLiteral(QUXOR_FAKE_VIZITE), dir.filePath(clientFileName())));
        record = dir.filePath(QStringLiteral("record.txt"));
        qputenv("QUXOR_FAKE_VIZITE_KEY", "test-key-of-21-chars!");
        qputenv("QUXOR_FAKE_VIZITE_RECORD", record.toLocal8Bit());
        qunsetenv("QUXOR_FAKE_VIZITE_EXIT");
        puImzaAnahtariYaz(QStringLiteral("test-key-of-21-chars!"));
    }
    void TearDown() override
    {
        setProcessService(nullptr);
        puViziteClientKapat();
        (void)waitFor([] { return running().isEmpty(); });
        puImzaAnahtariYaz(QString());
        qunsetenv("QUXOR_FAKE_VIZITE_EXIT");
    }
    static QList<Process> running()
    {
        QList<Process> mine;
        for (const Process &p : processService().processes())
            if (p.name == clientFileName() && p.session == processService().currentSession())
                mine << p;
        return mine;
    }
    template <typename F>
    static bool waitFor(F done)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > 10000)
                return false;
            QTest::qWait(10);
        }
        return true;
    }
    QStringList lines() const
    {
        QFile f(record);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
};

TEST_F(PrsVizite, TheClientTakesTheSignedCallOnceAndEndsWithTheModule)
{
    EXPECT_EQ(puViziteClientBaslat(ali, dir.path()), Start::Started);
    ASSERT_TRUE(waitFor([&] { return lines().size() == 1; }));
    const QStringList f = lines().first().split(u'\t');
    ASSERT_EQ(f.size(), 6);
    EXPECT_EQ(f[1], QStringLiteral("ok")) << "the client refused the signature";
    EXPECT_EQ(f[2], QStringLiteral("kullaniciAdi=\"Ali Veli\""));
    EXPECT_EQ(f[3], QStringLiteral("isyeriKodu=0042"));
    EXPECT_FALSE(lines().first().contains(QStringLiteral("şifre"))) << "the password is on the command line";
    EXPECT_FALSE(lines().first().contains(QStringLiteral("sig="))) << "the signature is on the command line";

    // Running in this session: nothing more starts.
    ASSERT_EQ(running().size(), 1);
    EXPECT_EQ(puViziteClientBaslat(ali, dir.path()), Start::Running);
    QTest::qWait(50);
    EXPECT_EQ(lines().size(), 1);

    puViziteClientKapat();
    EXPECT_TRUE(waitFor([] { return running().isEmpty(); })) << "the client outlived the module";
}

// Hands the real service's start a call whose signature lost a character.
class Tampered final : public ProcessService
{
public:
    std::unique_ptr<ProcessService> real;
    QList<Process> processes() const override { return real->processes(); }
    long currentSession() const override { return real->currentSession(); }
    bool start(const QString &program, const QStringList &arguments, const QByteArray &input) override
    {
        QByteArray changed = input;
        changed[changed.size() - 2] = changed[changed.size() - 2] == 'a' ? 'b' : 'a';
        return real->start(program, arguments, changed);
    }
    void terminate(qint64 pid) override { real->terminate(pid); }
};

TEST_F(PrsVizite, TheClientRefusesACallChangedByOneCharacter)
{
    auto t = std::make_unique<Tampered>();
    t->real = systemProcessService();
    setProcessService(std::move(t));
    qputenv("QUXOR_FAKE_VIZITE_EXIT", "1");
    EXPECT_EQ(puViziteClientBaslat(ali, dir.path()), Start::Started);
    ASSERT_TRUE(waitFor([&] { return lines().size() == 1; }));
    EXPECT_EQ(lines()[0].split(u'\t').value(1), QStringLiteral("refused"));
}

// A service whose processes the test says, and which records what it is asked.
class Scripted final : public ProcessService
{
public:
    QList<Process> list;
    long session = 7;
    QStringList started;
    QList<qint64> ended;
    QList<Process> processes() const override { return list; }
    long currentSession() const override { return session; }
    bool start(const QString &program, const QStringList &, const QByteArray &) override
    {
        started << program;
        return true;
    }
    void terminate(qint64 pid) override { ended << pid; }
};

TEST_F(PrsVizite, AClientOfAnotherSessionNeitherBlocksTheStartNorEnds)
{
    auto s = std::make_unique<Scripted>();
    Scripted *seen = s.get();
    seen->list = {{100, 8, clientFileName()}, {101, 7, QStringLiteral("bash")}};
    setProcessService(std::move(s));
    EXPECT_EQ(puViziteClientBaslat(ali, dir.path()), Start::Started);
    EXPECT_EQ(seen->started.size(), 1);
    seen->list.append({102, 7, clientFileName()});
    EXPECT_EQ(puViziteClientBaslat(ali, dir.path()), Start::Running);
    EXPECT_EQ(seen->started.size(), 1);
    puViziteClientKapat();
    EXPECT_EQ(seen->ended, (QList<qint64>{102}));
}

TEST_F(PrsVizite, WithoutKeyOrProgramNothingStartsAndAClientThatEndsAtOnceIsStartedAgain)
{
    auto s = std::make_unique<Scripted>();
    Scripted *seen = s.get();
    setProcessService(std::move(s));
    puImzaAnahtariYaz(QString());
    EXPECT_EQ(puViziteClientBaslat(ali, dir.path()), Start::NoKey);
    EXPECT_EQ(puBaslatMesaj_str(Start::NoKey), QStringLiteral("E-Vizite istemcisi için imza anahtarı tanımlı değil."));
    puImzaAnahtariYaz(QStringLiteral("k"));
    QTemporaryDir empty;
    EXPECT_EQ(puViziteClientBaslat(ali, empty.path()), Start::NotInstalled);
    EXPECT_TRUE(seen->started.isEmpty());
    setProcessService(nullptr);

    // The real client, ending at once: each start tries again.
    puImzaAnahtariYaz(QStringLiteral("test-key-of-21-chars!"));
    qputenv("QUXOR_FAKE_VIZITE_EXIT", "1");
    EXPECT_EQ(puViziteClientBaslat(ali, dir.path()), Start::Started);
    ASSERT_TRUE(waitFor([&] { return lines().size() == 1 && running().isEmpty(); }));
    EXPECT_EQ(puViziteClientBaslat(ali, dir.path()), Start::Started);
    EXPECT_TRUE(waitFor([&] { return lines().size() == 2; }));
}

}  // namespace

// --- the picture effects and the digit reader ------------------------------------

namespace {

using namespace MdlGrphcsEffects;

QImage picture(int w, int h, const QColor &fill = Qt::white)
{
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(fill);
    return img;
}

QColor at(const QImage &img, int x, int y) { return img.pixelColor(x, y); }

TEST(PrsImageEffects, GreyStrideSpecklesReplacementAndBrightness)
{
    // Grey: (77 r + 152 g + 28 b) / 256, whole-number division.
    const struct {
        QColor in;
        int grey;
    } greys[] = {{QColor(255, 255, 255), 255}, {QColor(255, 0, 0), 76}, {QColor(0, 255, 0), 151},
                 {QColor(0, 0, 255), 27},      {QColor(10, 20, 30), 18}, {QColor(0, 0, 0), 0}};
    for (const auto &g : greys) {
        QImage out;
        gGrayScale(picture(1, 1, g.in), out);
        EXPECT_EQ(at(out, 0, 0), QColor(g.grey, g.grey, g.grey)) << g.in.name().toStdString();
    }
    EXPECT_EQ(gDibStride(1), 4);
    EXPECT_EQ(gDibStride(3), 12);
    EXPECT_EQ(gDibStride(4), 12);
    EXPECT_EQ(gDibBytes(picture(1, 2, QColor(1, 2, 3))), QByteArray("\x03\x02\x01\x00\x03\x02\x01\x00", 8));

    // An isolated black pixel goes; one with a black neighbour and those of the border stay.
    QImage s = picture(5, 4);
    s.setPixelColor(1, 1, Qt::black);
    s.setPixelColor(3, 1, Qt::black);
    s.setPixelColor(3, 2, Qt::black);
    s.setPixelColor(0, 2, Qt::black);
    QImage clean;
    gRemoveSpeckles(s, clean);
    EXPECT_EQ(at(clean, 1, 1), QColor(Qt::white));
    EXPECT_EQ(at(clean, 3, 1), QColor(Qt::black));
    EXPECT_EQ(at(clean, 3, 2), QColor(Qt::black));
    EXPECT_EQ(at(clean, 0, 2), QColor(Qt::black));

    // Colours as numbers: red in the lowest byte.
    EXPECT_EQ(gColorOf(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(gColorOf(0xFF0000), QColor(0, 0, 255));
    QImage two = picture(2, 1, QColor(255, 0, 0));
    two.setPixelColor(1, 0, QColor(0, 255, 0));
    QImage replaced;
    gColorReplace(two, replaced, 0x0000FF, 0xFF0000);
    EXPECT_EQ(at(replaced, 0, 0), QColor(0, 0, 255));
    EXPECT_EQ(at(replaced, 1, 0), QColor(0, 255, 0));

    // Brightness is kept within 0…255 at both ends (a sum above 255 wrapped into a dark colour).
    QImage b = picture(1, 1, QColor(250, 100, 5));
    QImage lighter, darker;
    gBrightness(b, lighter, 10);
    gBrightness(b, darker, -10);
    EXPECT_EQ(at(lighter, 0, 0), QColor(255, 110, 15));
    EXPECT_EQ(at(darker, 0, 0), QColor(240, 90, 0));
}

TEST(PrsImageEffects, TheShadowLiesUnderThePictureAtItsOffset)
{
    QImage src = picture(4, 4);  // the top-left white is the transparent colour
    src.setPixelColor(1, 1, Qt::red);
    QImage out;
    gShadow(src, out, 1, 1, 0x808080);
    EXPECT_EQ(at(out, 1, 1), QColor(Qt::red)) << "the picture is drawn over its shadow";
    EXPECT_EQ(at(out, 2, 2), QColor(128, 128, 128));
    EXPECT_EQ(at(out, 3, 3), QColor(Qt::white));
    EXPECT_EQ(out.size(), src.size());
}

TEST(PrsImageEffects, ARotationBy90DegreesMapsThePixelsAsTheFormulaSays)
{
    // 3 × 2, made square 3 × 3 (the new row white); target (j, i) takes the
    // source at (3 − i, j) for 90°, which leaves the first row empty.
    QImage src = picture(3, 2);
    const QColor c[2][3] = {{Qt::red, Qt::green, Qt::blue}, {Qt::cyan, Qt::magenta, Qt::yellow}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            src.setPixelColor(x, y, c[y][x]);
    QImage out;
    gRotate(out, src, 90, 0, 0, Qt::white);
    ASSERT_EQ(out.size(), QSize(3, 3));
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(at(out, j, 0), QColor(Qt::white)) << j;
    EXPECT_EQ(at(out, 0, 1), c[0][2]);  // source (2, 0)
    EXPECT_EQ(at(out, 1, 1), c[1][2]);  // source (2, 1)
    EXPECT_EQ(at(out, 2, 1), QColor(Qt::white));  // source (2, 2): the new row
    EXPECT_EQ(at(out, 0, 2), c[0][1]);
    EXPECT_EQ(at(out, 1, 2), c[1][1]);
}

// Templates of digits drawn as solid bars: digit d is 2 + d pixels wide with a
// notch at row d, every column holding black, so no blank column splits it.
QImage digit(int d)
{
    QImage img = picture(2 + d, 22, QColor(240, 240, 240));
    QPainter p(&img);
    p.fillRect(0, 2, 2 + d, 18, Qt::black);
    p.fillRect(0, 2 + d, 1, 1, QColor(240, 240, 240));
    return img;
}

TEST(PrsImageEffects, TheReaderReadsTheDigitsOfItsTemplatesAndMarksACellItDoesNotKnow)
{
    MdlOcrImp::TemplatePictures form;
    for (int set = 0; set < 4; ++set)
        for (int d = 0; d < 10; ++d)
            form.imgNum[set][d] = digit(d);
    form.imgSpc = picture(1, 22, QColor(240, 240, 240));
    const MdlOcrImp::Templates t = MdlOcrImp::puOcrTemplatesLoad(form, 24);

    auto number = [&](const QList<QImage> &cells) {
        QImage img = picture(100, 22, QColor(240, 240, 240));
        QPainter p(&img);
        int x = 2;
        for (const QImage &c : cells) {
            p.drawImage(x, 0, c);
            x += c.width() + 3;
        }
        return img;
    };
    EXPECT_EQ(MdlOcrImp::puOcrRecognize(t, number({digit(2), digit(0), digit(2), digit(4)})), QStringLiteral("2024"));

    QImage strange = picture(5, 22, QColor(240, 240, 240));
    QPainter(&strange).fillRect(0, 0, 5, 22, Qt::black);
    EXPECT_EQ(MdlOcrImp::puOcrRecognize(t, number({digit(1), strange, digit(9), digit(7)})), QStringLiteral("1?97"));

    // A depth the templates cannot be compared in matches nothing.
    EXPECT_EQ(MdlOcrImp::puOcrRecognize(MdlOcrImp::puOcrTemplatesLoad(form, 0), number({digit(1)})).count(u'?'), 4);
    EXPECT_EQ(MdlOcrImp::puColourDepth(65536), 16);
    EXPECT_EQ(MdlOcrImp::puColourDepth(16777216), 24);
    EXPECT_EQ(MdlOcrImp::puColourDepth(4294967296LL), 32);
    EXPECT_EQ(MdlOcrImp::puColourDepth(256), 0);
}

}  // namespace
