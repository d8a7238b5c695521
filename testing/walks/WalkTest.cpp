// The main road of the general ledger, walked through the real program:
// the first start sets the program's password, a second start logs in, the
// main window opens the general ledger, the taxpayer list shows the office's
// taxpayer, the ledger's window shows it with its year and tax-kind captions,
// two balanced journal vouchers are typed and saved and a third is left
// unsaved, the voucher list and the trial balance show them, and the way back leads to
// the launcher and out of the program with exit code 0. Every screen is
// checked and saved under build/screenshots/walk/.
#include "testing/CupsPdfQueue.h"
#include "testing/fixtures/EngineTest.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "testing/fixtures/DemoIsletme.h"
#include "testing/fixtures/DemoLedger.h"
#include "testing/fixtures/DemoOffice.h"
#include "testing/fixtures/DemoSmd.h"
#include "testing/fixtures/TransferFiles.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include "common/data/DbConnection.h"
#include "common/helpers/QxCore.h"

#include <QtCore/QThread>
#include <QtCore/QDate>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLocale>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtGui/QTextDocumentFragment>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/FormatsSettings.h"
#include "common/formats/NetDataStruct.h"
#include "common/helpers/MdlReg.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "common/services/ServiceDb.h"
#include "testing/fakes/FakeDefterBeyanService.h"
#include "quxor/core/MdlNewWQKur.h"
#include "quxor/core/ProgramState.h"
#include "testing/fakes/FakeMihsapService.h"
#include "testing/fakes/MainMachineLink.h"
#include "testing/pg/PgDataLayer.h"
#include "testing/pg/PgTestServer.h"


#include <algorithm>
#include <iostream>
#include <memory>

#include <gtest/gtest.h>

#include <tuple>

#include <ostream>

namespace {

using quxor::testing::DataRootBuilder;
using quxor::testing::MainMachineLink;

// The office's main machine for the workstations: proves the office secret
// to each one and answers its handshake with the data root, and sends its
// close order to all of them.
class MainMachine : public QObject
{
public:
    QString dataRoot;
    bool listen() { return server_.listen(QHostAddress::LocalHost); }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }
    int ready() const
    {
        int n = 0;
        for (const auto &l : links_)
            n += l->ready();
        return n;
    }
    void sendAll(const QString &command, const QString &info = QString())
    {
        for (int i = 0; i < clients_.size(); ++i)
            if (QTcpSocket *s = clients_.at(i); s->state() == QAbstractSocket::ConnectedState) {
                s->write(links_.at(i)->wire({command, info}));
                s->flush();
            }
    }
    MainMachine()
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server_.nextPendingConnection()) {
                clients_ << s;
                auto link = std::make_shared<MainMachineLink>();
                link->dataRoot = dataRoot;
                links_ << link;
                auto reader = std::make_shared<NetFrameReader>();
                connect(s, &QTcpSocket::readyRead, this, [s, reader, link] {
                    reader->feed(s->readAll());
                    QByteArray payload;
                    while (reader->next(&payload) == NetFrameReader::Frame) {
                        NetDataStruct r;
                        if (!r.fromFixedText(NetWire::unscramble(QString::fromUtf8(payload))))
                            continue;
                        for (const MainMachineLink::Record &out : link->answer(r))
                            s->write(link->wire(out));
                    }
                });
                s->write(link->wire(link->greeting()));
            }
        });
    }

private:
    QTcpServer server_;
    QList<QTcpSocket *> clients_;
    QList<std::shared_ptr<MainMachineLink>> links_;
};

// The one engine fixture on SQLite without a data root: the walks build their
// offices, on the server too (serverOffice).
class WalkTest : public quxor::testing::EngineFixture
{
protected:
    struct Run;  // one run of the program under a walk, below
    DataRoot dataRoot() const override { return DataRoot::None; }
    void SetUp() override
    {
        EngineFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // A program folder of its own: the program keeps its users document
        // beside itself, under this installation's key.
        program_ = installProgram(path(QStringLiteral("prog")));
        ASSERT_FALSE(program_.isEmpty());
        const QString build = qEnvironmentVariable("QUXOR_BUILD_DIR");
        shotsBase_ = (build.isEmpty() ? path(QStringLiteral("shots")) : build + QStringLiteral("/screenshots")) +
                     QStringLiteral("/walk");
        pdf_ = path(QStringLiteral("mizan.pdf"));
    }
    void TearDown() override
    {
        if (xserver_) {
            xserver_->terminate();
            xserver_->waitForFinished(5000);
            xserver_.reset();
        }
        EngineFixture::TearDown();
    }
    // An X server of the test's own (Xvfb): the program runs on it and the
    // walk types through it with the Turkish Q layout, Shift and AltGr as a
    // keyboard sends them. Its display goes into `env`.
    void xServer(QMap<QString, QString> &env)
    {
        xserver_ = std::make_unique<QProcess>();
        xserver_->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                 QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                                 QStringLiteral("tcp")});
        ASSERT_TRUE(xserver_->waitForStarted(10000)) << "Xvfb does not start (scripts/deps installs xvfb)";
        QByteArray display;
        QElapsedTimer t;
        t.start();
        while (!display.contains('\n') && t.elapsed() < 20000 && xserver_->waitForReadyRead(1000))
            display += xserver_->readAllStandardOutput();
        ASSERT_TRUE(display.trimmed().toInt() > 0 || display.trimmed() == "0") << "Xvfb named no display";
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display.trimmed()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QUXOR_WALK_XKEYS"), QStringLiteral("1"));
    }
    // The pictures of this walk go to their own folder, emptied first.
    void pictures(const QString &sub)
    {
        shots_ = sub.isEmpty() ? shotsBase_ : shotsBase_ + QLatin1Char('/') + sub;
        QDir dir(shots_);
        for (const QString &f : dir.entryList({QStringLiteral("*.png")}, QDir::Files))
            dir.remove(f);
    }
    // The demo office of ./run in root_, built by its own builder as ./run
    // builds it, not copied from the tests' cache of roots.
    void buildDemoOffice()
    {
        root_ = path(QStringLiteral("demo-data")) + QLatin1Char('/');
        QProcess builder;
        builder.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment benv = QProcessEnvironment::systemEnvironment();
        benv.remove(QStringLiteral("QUXOR_ROOT_CACHE"));
        builder.setProcessEnvironment(benv);
        builder.start(QStringLiteral(QUXOR_WALK_DEMO_BUILDER), {root_});
        ASSERT_TRUE(builder.waitForFinished(300000));
        ASSERT_EQ(builder.exitCode(), 0) << builder.readAll().toStdString();
    }
    // The 2024 year file of a demo taxpayer in root_, "" when there is none.
    QString demoYearFile(const QString &name) const
    {
        for (QDirIterator it(root_, {QStringLiteral("2024muh.wdb")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString f = it.next();
            qx::DbConnectionPtr cn = qx::DbConnection::open(f, qx::DbEngine::Sqlite);
            const bool found = cn && ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_Firma WHERE [Adı] = ?"),
                                                      {quxor::testing::demoFirmTitle(name)})
                                             .toInt() > 0;
            if (cn)
                cn->close();
            if (found)
                return f;
        }
        return QString();
    }
    // The office of the main walk: one general-ledger taxpayer with its 2024 year.
    void buildOffice()
    {
        root_ = path(QStringLiteral("veri")) + QLatin1Char('/');
        QDir().mkpath(root_);
        qx::DbConnection::setDataRoot(root_);
        const DataRootBuilder::Taxpayer t{3, taxpayer(), 2024};
        QString err;
        ASSERT_TRUE(DataRootBuilder::build(root_, {t}, &err)) << err.toStdString();
        yearFile_ = DataRootBuilder::yearFile(root_, t);
        newYearFile_ = DataRootBuilder::yearFile(root_, {3, newTaxpayer(), 2024});
        qx::DbConnectionPtr cn = qx::DbConnection::open(yearFile_, qx::DbEngine::Sqlite);
        ASSERT_TRUE(cn);
        qx::DbStatus st;
        ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No], "
                                            "[Vergi Türü] ) VALUES ( ?, ?, ?, 1, 1 )"),
                             {taxpayer(), qx::dayNumber(QDate(2024, 1, 1)),
                              qx::dayNumber(QDate(2024, 12, 31))},
                             &st))
            << st.message.toStdString();
        cn->close();
        extra_ = {{QStringLiteral("QUXOR_WALK_NEW_TAXPAYER"), newTaxpayer()},
                  {QStringLiteral("QUXOR_WALK_YEAR_FILE"), newYearFile_},
                  // A new taxpayer has no tax kind yet: its yearly declaration is the income tax one.
                  {QStringLiteral("QUXOR_WALK_YEARLY_DECLARATION"), QStringLiteral("Gelir Vergisi Beyannamesi")}};
    }
    // The office of the keyboard walk: the taxpayer's year with a small chart
    // of main and detail accounts to post to.
    static void writeChart(qx::DbConnection &cn)
    {
        const struct { const char *code, *name; int detail; } accounts[] = {
            {"100", "KASA", 0}, {"100.01", "MERKEZ KASA", -1}, {"120", "ALICILAR", 0}, {"120.01", "ALICI A", -1},
            {"153", "TİCARİ MALLAR", 0}, {"153.01", "GIDA ÜRÜNLERİ", -1}, {"191", "İNDİRİLECEK KDV", 0},
            {"191.01", "KDV %20", -1}, {"320", "SATICILAR", 0}, {"320.01", "SATICI A", -1},
            {"391", "HESAPLANAN KDV", 0}, {"391.01", "KDV %20", -1}, {"600", "YURT İÇİ SATIŞLAR", 0},
            {"600.01", "GIDA SATIŞLARI", -1}, {"770", "GENEL YÖNETİM GİDERLERİ", 0}, {"770.01", "KİRA GİDERLERİ", -1}};
        for (const auto &a : accounts) {
            qx::DbStatus st;
            ASSERT_TRUE(cn.exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) "
                                               "VALUES ( ?, ?, ? )"),
                                {QString::fromUtf8(a.code), QString::fromUtf8(a.name), a.detail}, &st))
                << st.message.toStdString();
        }
    }
    void buildKeyboardOffice()
    {
        ASSERT_NO_FATAL_FAILURE(buildOffice());
        qx::DbConnectionPtr cn = qx::DbConnection::open(yearFile_, qx::DbEngine::Sqlite);
        ASSERT_TRUE(cn);
        ASSERT_NO_FATAL_FAILURE(writeChart(*cn));
        cn->close();
        voucherPdf_ = path(QStringLiteral("fis.pdf"));
        extra_ = {{QStringLiteral("QUXOR_WALK_YEAR_FILE"), yearFile_},
                  {QStringLiteral("QUXOR_WALK_VOUCHER_PDF"), voucherPdf_},
                  {QStringLiteral("QUXOR_WALK_SYNC"), path(QString())}};
    }
    // The lines of the keyboard walk's voucher after its second save, as stored and as printed.
    static QString keyboardVoucherLines()
    {
        return QStringLiteral("100.01|0|2500.00;100.01|1|600.90;120.01|0|10000.00;120.01|1|2500.00;153.01|0|3000.75;"
                              "191.01|0|300.00;191.01|0|600.15;320.01|0|1234.56;320.01|1|1534.56;320.01|1|3000.00;"
                              "391.01|1|1525.42;600.01|1|8474.58;770.01|0|1234.56;770.01|1|1234.56");
    }
    static QString rowsText(qx::DbConnection &cn, const QString &sql)
    {
        QSqlQuery q;
        qx::DbStatus st;
        if (!cn.exec(sql, {}, &st, qx::ErrorPolicy::Report, &q))
            return st.message;
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1|%2|%3").arg(q.value(0).toString()).arg(q.value(1).toInt())
                       .arg(QString::number(q.value(2).toDouble(), 'f', 2));
        out.sort();
        return out.join(QLatin1Char(';'));
    }
    // What the keyboard walk leaves: its voucher's lines and header, the two PDFs and their sums.
    // "code=description" of every stored line.
    static QString storedTexts(qx::DbConnection &cn)
    {
        QSqlQuery q;
        qx::DbStatus st;
        QStringList out;
        if (cn.exec(QStringLiteral("SELECT [Hesap Kodu], [Açıklama] FROM MUH_YevmiyeDetay ORDER BY RowID"), {}, &st,
                    qx::ErrorPolicy::Report, &q))
            while (q.next())
                out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        return out.join(QStringLiteral("; "));
    }
    void expectTheKeyboardVoucher(qx::DbConnection &cn, const Run &road)
    {
        EXPECT_EQ(rowsText(cn, QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay")), keyboardVoucherLines());
        QSqlQuery q;
        qx::DbStatus st;
        ASSERT_TRUE(cn.exec(QStringLiteral("SELECT COUNT(*), SUM(Borç), SUM(Alacak), MIN([Açıklama]), MIN(Tarih) FROM MUH_YevmiyeAna"),
                            {}, &st, qx::ErrorPolicy::Report, &q))
            << st.message.toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        EXPECT_NEAR(q.value(1).toDouble(), 18870.02, 0.001);
        EXPECT_NEAR(q.value(2).toDouble(), 18870.02, 0.001);
        EXPECT_EQ(q.value(3).toString(), QStringLiteral("MART KİRA DENEME"));
        EXPECT_EQ(qx::dateOfDayNumber(q.value(4).toDouble()), QDate(2024, 3, 15));
        const QLocale tr(QLocale::Turkish, QLocale::Turkey);
        // The trial balance leaves out the rent account, whose balance the closing brought to zero.
        const QString trialSum = tr.toString(q.value(1).toDouble() - 1234.56, 'f', 2);
        q.finish();
        // The printed voucher: its header and every stored line's amount.
        const QString voucher = pdfText(voucherPdf_);
        EXPECT_TRUE(voucher.contains(QStringLiteral("Fiş Tarihi : 15/03/2024"))) << voucher.toStdString();
        EXPECT_TRUE(voucher.contains(QStringLiteral("MART KİRA DENEME"))) << voucher.toStdString();
        for (const QString &line : keyboardVoucherLines().split(QLatin1Char(';'))) {
            const QStringList f = line.split(QLatin1Char('|'));
            EXPECT_TRUE(voucher.contains(f.at(0) + QLatin1Char(' ')) && voucher.contains(tr.toString(f.at(2).toDouble(), 'f', 2)))
                << line.toStdString() << " not in\n" << voucher.toStdString();
        }
        // The printed trial balance: the stored sums on both sides, but for the closed account.
        const QString trial = pdfText(pdf_);
        EXPECT_TRUE(trial.contains(QStringLiteral("TOPLAM %1 %1").arg(trialSum))) << trialSum.toStdString() << " not in\n"
                                                                            << trial.toStdString();
        EXPECT_EQ(road.value(QStringLiteral("fis_kaydedildi_2"), QStringLiteral("typed")), keyboardVoucherLines());
        // The descriptions typed with Shift and AltGr, stored as typed.
        for (const auto &[code, desc] : {std::pair{"770.01", "KİRA (MART) %20: Ş İ Ç Ö Ü Ğ / &"},
                                         std::pair{"320.01", "SATICI Ş/İ: ÇÖÜĞ (A&B) ışığı"},
                                         std::pair{"600.01", "SATIŞ %20 (İADE: YOK) a@b #1"}}) {
            QSqlQuery d;
            ASSERT_TRUE(cn.exec(QStringLiteral("SELECT [Hesap Kodu] FROM MUH_YevmiyeDetay WHERE [Açıklama] = ?"),
                                {QString::fromUtf8(desc)}, &st, qx::ErrorPolicy::Report, &d))
                << st.message.toStdString();
            QStringList codes;
            while (d.next())
                codes << d.value(0).toString();
            // A later line may start with the description of the line before.
            EXPECT_TRUE(codes.contains(QString::fromUtf8(code)))
                << desc << " on " << codes.join(QLatin1Char(',')).toStdString() << "; stored: " << storedTexts(cn).toStdString();
        }
    }
    // The office on the shared server: the walk's taxpayer with its 2024 year
    // (or the taxpayers given);
    // the data layer points at a database of the test's own (its name in
    // *database). Skips when there is no server.
    void serverOffice(const QString &prefix, QString *database, QList<DataRootBuilder::Taxpayer> taxpayers = {})
    {
        if (taxpayers.isEmpty())
            taxpayers = {{3, taxpayer(), 2024}};
        auto &server = quxor::testing::PgTestServer::instance();
        if (!server.available())
            GTEST_SKIP() << server.skipReason().toStdString();
        *database = server.createDatabase(prefix);
        ASSERT_FALSE(database->isEmpty());
        quxor::testing::usePgDatabase(*database);
        mdlDBVersion::setEngine(qx::DbEngine::Postgres);
        ServiceDb::setEngine(qx::DbEngine::Postgres);
        // The office folder keeps the taxpayers' folders; the databases are on the server.
        root_ = path(QStringLiteral("ofis")) + QLatin1Char('/');
        QDir().mkpath(root_);
        qx::DbConnection::setDataRoot(root_);
        mdlQuxorDB::puDataRootSet(root_);
        QString err;
        ASSERT_TRUE(DataRootBuilder::build(root_, taxpayers, &err)) << err.toStdString();
        // A root taken from the builder's cache lives in a copy of its template
        // database: the program must be pointed at that one, not the empty one.
        *database = qx::DbConnection::pgServer().database;
    }
    // A single-user installation whose settings ("ayarlar") name the office
    // on the server: the data folder root_ and the database.
    void serverInstallation(const QString &database)
    {
        const auto &addr = quxor::testing::PgTestServer::instance().address();
        const QString settings = path(QStringLiteral("ayarlar")), oldFolder = MdlReg::storeFolder(),
                      oldRoot = MdlReg::settingsRoot();
        MdlReg::setStoreFolder(settings);
        MdlReg::setSettingsRoot(ProgramState::programKey());
        for (const auto &[key, value] :
             {std::pair{"UseMode", QVariant(1)}, std::pair{"InstallDir", QVariant(QFileInfo(program_).absolutePath() + '/')},
              std::pair{"DataSource", QVariant(root_)}, std::pair{"DBTur", QVariant(1)},
              std::pair{"PgHost", QVariant(addr.host)}, std::pair{"PgPort", QVariant(addr.port)},
              std::pair{"PgUser", QVariant(addr.user)}, std::pair{"PgDatabase", QVariant(database)}})
            MdlReg::RegValue(MdlReg::RegWrite, QString(), QLatin1String(key), value, MdlReg::HKEY_LOCAL_MACHINE);
        MdlReg::setSettingsRoot(oldRoot);
        MdlReg::setStoreFolder(oldFolder);
    }
    static void expectTheOfficeWalk(const Run &road, const QString &office, const QString &other);
    static void expectTheTaxWork(const Run &road);
    static void expectTheFreelanceWalk(const Run &road, const QString &yearFile, qx::DbEngine engine, bool print);
    // The business-ledger road's steps and what it left in the 2018 year file on `engine`.
    void expectTheBusinessLedgerWalk(const Run &road, qx::DbEngine engine);
    // The business-ledger walk's settings: its taxpayer, the PDF files of its
    // reports and the book, the print queue when there is one.
    void businessLedgerWalkEnv()
    {
        extra_ = {{QStringLiteral("QUXOR_WALK_TAXPAYER"), demoStationer()},
                  {QStringLiteral("QUXOR_WALK_EVRAK_PDF"), path(QStringLiteral("evrak.pdf"))},
                  {QStringLiteral("QUXOR_WALK_EEVRAK_PDF"), path(QStringLiteral("eevrak.pdf"))},
                  {QStringLiteral("QUXOR_WALK_DEFTER_ALT_PDF"), path(QStringLiteral("defter-alt.pdf"))},
                  {QStringLiteral("QUXOR_WALK_DEFTER_YAN_PDF"), path(QStringLiteral("defter-yan.pdf"))},
                  {QStringLiteral("QUXOR_WALK_PRINT"),
                   quxor::testing::CupsPdfQueue::missing().isEmpty() ? QStringLiteral("1") : QStringLiteral("0")}};
    }
    // The e-ledger register's exchange with a stand-in of the service, on an office of `engine`.
    void eServiceWalk(qx::DbEngine engine);
    static QString demoStationer() { return QStringLiteral("Yılmaz Kırtasiye - Ahmet Yılmaz"); }
    static QString taxpayer() { return QStringLiteral("Akdeniz Gıda Ticaret Ltd. Şti"); }
    static QString newTaxpayer() { return QStringLiteral("Ege Tekstil Sanayi Ltd Şti"); }
    static QString transferTaxpayer() { return QStringLiteral("Boğaziçi Danışmanlık A.Ş"); }

    struct Run {
        int exitCode = -1;
        bool finished = false;
        QList<QJsonObject> lines;
        QString output;
        QStringList steps() const
        {
            QStringList s;
            for (const QJsonObject &o : lines)
                if (o.value(QStringLiteral("ok")).toBool())
                    s << o.value(QStringLiteral("step")).toString();
            return s;
        }
        // The walk's own failure text, or "" when it had none.
        QString failure() const
        {
            for (const QJsonObject &o : lines)
                if (o.contains(QStringLiteral("fail")))
                    return o.value(QStringLiteral("step")).toString() + QStringLiteral(": ") +
                           o.value(QStringLiteral("fail")).toString();
            return QString();
        }
        QString value(const QString &step, const QString &key) const
        {
            for (const QJsonObject &o : lines)
                if (o.value(QStringLiteral("step")).toString() == step && o.contains(key))
                    return o.value(key).toString();
            return QString();
        }
    };

    // The PDF's text with runs of blanks as one, "" when it cannot be read.
    static QString pdfText(const QString &file)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\t]+")),
                                                                   QStringLiteral(" "));
    }

    // The walk's year file holds its two balanced vouchers only, 6,180.00 on each side.
    // The vouchers of the condition: how many, each side's total.
    static void expectVouchers(qx::DbConnection &cn, const QString &where, int count, double total)
    {
        QSqlQuery q;
        qx::DbStatus st;
        ASSERT_TRUE(cn.exec(QStringLiteral("SELECT COUNT(*), SUM(Borç), SUM(Alacak) FROM MUH_YevmiyeAna ") + where, {}, &st,
                            qx::ErrorPolicy::Report, &q))
            << st.message.toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), count) << where.toStdString();
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), total) << where.toStdString();
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), total) << where.toStdString();
    }
    static void expectTheTwoBalancedVouchers(qx::DbConnection &cn)
    {
        QSqlQuery q;
        qx::DbStatus st;
        ASSERT_TRUE(cn.exec(QStringLiteral("SELECT COUNT(*), SUM(Borç), SUM(Alacak) FROM MUH_YevmiyeAna"), {}, &st,
                            qx::ErrorPolicy::Report, &q))
            << st.message.toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 2);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 6180.0);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 6180.0);
    }

    struct Workstation {
        QString program;    // the program's path in its own installation
        QString settings;   // its settings folder
    };
    // An installation in workstation mode on the office server of `database`.
    Workstation workstation(const QString &name, const MainMachine &main, const QString &database)
    {
        const auto &addr = quxor::testing::PgTestServer::instance().address();
        Workstation ws{installProgram(path(name)), path(name + QStringLiteral("/ayarlar"))};
        const QString oldFolder = MdlReg::storeFolder(), oldRoot = MdlReg::settingsRoot();
        MdlReg::setStoreFolder(ws.settings);
        MdlReg::setSettingsRoot(ProgramState::programKey());
        for (const auto &[key, value] :
             {std::pair{"UseMode", QVariant(0)}, std::pair{"InstallDir", QVariant(QFileInfo(ws.program).absolutePath() + '/')},
              std::pair{"DataSource", QVariant(main.address())}, std::pair{"DBTur", QVariant(1)},
              std::pair{"PgHost", QVariant(addr.host)}, std::pair{"PgPort", QVariant(addr.port)},
              std::pair{"PgUser", QVariant(addr.user)}, std::pair{"PgDatabase", QVariant(database)}})
            MdlReg::RegValue(MdlReg::RegWrite, QString(), QLatin1String(key), value, MdlReg::HKEY_LOCAL_MACHINE);
        MdlReg::setSettingsRoot(oldRoot);
        MdlReg::setStoreFolder(oldFolder);
        // The office's secret, copied to the workstation as the README tells.
        EXPECT_TRUE(quxor::testing::writeOfficeSecret(ws.settings));
        return ws;
    }
    // The office's users document, in the shared data folder where the
    // workstations read it, with the program's password; sealed with the
    // office's key, which every installation holds.
    void usersDocument(const Workstation &a, const QList<Workstation> &others)
    {
        const QString oldFolder = MdlReg::storeFolder();
        MdlReg::setStoreFolder(a.settings);
        qx::formats::setSettingsFolder(a.settings);
        MDLCreateWqkur::puPathAta(root_);
        MDLCreateWqkur::puModuleMaskAta(31);
        MDLCreateWqkur::puProgramVersionAta(ProgramState::programVersionText());
        MDLCreateWqkur::puVersionAta(QStringLiteral("01.02"));
        ASSERT_EQ(MDLCreateWqkur::WQKurCreateFile(root_ + QStringLiteral("wqkur.wq")), 0);
        MdlNewWQKur::SET_WQKur_Server(1, QStringLiteral("DEMO1234"), root_ + QStringLiteral("wqkur.wq"));
        // The two users of the office, with every module.
        MdlNewWQKur::WQKur_User_Add(QStringLiteral("AYŞE"), QStringLiteral("AYSE1234"), root_ + QStringLiteral("wqkur.wq"));
        MdlNewWQKur::WQKur_User_Add(QStringLiteral("MEHMET"), QStringLiteral("MEHMET12"), root_ + QStringLiteral("wqkur.wq"));
        qx::formats::setSettingsFolder(QString());
        MdlReg::setStoreFolder(oldFolder);
        const QDir keys(a.settings + QStringLiteral("/keys"));
        ASSERT_FALSE(keys.entryList(QDir::Files).isEmpty());
        for (const Workstation &b : others) {
            QDir().mkpath(b.settings + QStringLiteral("/keys"));
            for (const QString &f : keys.entryList(QDir::Files))
                if (!QFileInfo::exists(b.settings + QStringLiteral("/keys/") + f))
                    ASSERT_TRUE(QFile::copy(keys.filePath(f), b.settings + QStringLiteral("/keys/") + f));
        }
    }
    // Starts the program with the driver; its report is <which>.jsonl.
    std::unique_ptr<QProcess> start(const QString &which, const Workstation &ws, const QMap<QString, QString> &extra,
                                    const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUXOR_WALK_DRIVER));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUXOR_SETTINGS_DIR"), ws.settings);
        env.remove(QStringLiteral("QUXOR_INSTANCE_MARK"));
        // The crawl and the transfer walks answer the program's choosers themselves.
        if (which == QLatin1String("crawl") || which == QLatin1String("onmuhasebe") || which == QLatin1String("mihsap"))
            env.remove(QStringLiteral("QUXOR_UNATTENDED"));
        env.insert(QStringLiteral("QUXOR_WALK"), which);
        env.insert(QStringLiteral("QUXOR_WALK_REPORT"), path(which + QStringLiteral(".jsonl")));
        env.insert(QStringLiteral("QUXOR_WALK_SHOTS"), shots_);
        env.insert(QStringLiteral("QUXOR_WALK_ROOT"), root_);
        env.insert(QStringLiteral("QUXOR_WALK_USER"), QStringLiteral("DEMO"));
        env.insert(QStringLiteral("QUXOR_WALK_PASSWORD"), QStringLiteral("demo1234"));
        env.insert(QStringLiteral("QUXOR_WALK_TAXPAYER"), taxpayer());
        env.insert(QStringLiteral("QUXOR_WALK_PDF"), pdf_);
        env.insert(QStringLiteral("QUXOR_WALK_BILANCO_PDF"), path(QStringLiteral("bilanco.pdf")));
        env.insert(QStringLiteral("QUXOR_WALK_BEYAN_PDF"), path(QStringLiteral("beyan.pdf")));
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            env.insert(it.key(), it.value());
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(ws.program, args);
        return p;
    }
    // What the walk of <which> reported so far.
    QList<QJsonObject> reported(const QString &which) const
    {
        QList<QJsonObject> lines;
        QFile f(path(which + QStringLiteral(".jsonl")));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    lines << QJsonDocument::fromJson(line).object();
        return lines;
    }
    // Waits for the process to end (killed after `ms`) and reads its report.
    Run finish(QProcess &p, const QString &which, int ms = 150000)
    {
        Run r;
        r.finished = p.state() == QProcess::NotRunning || p.waitForFinished(ms);
        if (!r.finished) {
            p.kill();
            p.waitForFinished();
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.output = QString::fromLocal8Bit(p.readAll());
        r.lines = reported(which);
        // The longest waits of the run, for the limits: "walk <which>: step=ms …".
        QList<std::pair<qint64, QString>> waits;
        for (const QJsonObject &o : r.lines)
            if (o.contains(QStringLiteral("ms")))
                waits.append({qint64(o.value(QStringLiteral("ms")).toDouble()), o.value(QStringLiteral("step")).toString()});
        std::sort(waits.begin(), waits.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        QStringList longest;
        for (qsizetype i = 0; i < waits.size() && i < 3; ++i)
            longest << QStringLiteral("%1=%2").arg(waits[i].second).arg(waits[i].first);
        std::cout << "walk " << which.toStdString() << ": " << longest.join(u' ').toStdString() << std::endl;
        return r;
    }
    // `installed`: the program finds its office through the installation's
    // settings (serverInstallation), not through a data-root argument.
    Run walk(const QString &which, bool installed = false)
    {
        std::unique_ptr<QProcess> p = start(which, {program_, path(QStringLiteral("ayarlar"))}, extra_,
                                            installed ? QStringList() : QStringList{QStringLiteral("--data-root"), root_});
        if (!p->waitForStarted(10000))
            return Run();
        return finish(*p, which);
    }
    // A copy of the program with its client library and modules in <dir>.
    QString installProgram(const QString &dir)
    {
        const QFileInfo program(QStringLiteral(QUXOR_WALK_PROGRAM));
        const QString target = dir + QStringLiteral("/quxor/quxor");
        QDir().mkpath(dir + QStringLiteral("/quxor"));
        QDir().mkpath(dir + QStringLiteral("/modules"));
        if (!QFile::copy(program.absoluteFilePath(), target))
            return QString();
        QFile::setPermissions(target, QFile::permissions(program.absoluteFilePath()));
        QFile::copy(program.absolutePath() + QStringLiteral("/quxor_istemci.so"), dir + QStringLiteral("/quxor/quxor_istemci.so"));
        // The updater beside the program, where an installation has it (the backups run it).
        if (QFile::copy(program.absolutePath() + QStringLiteral("/quxor_downloader"), dir + QStringLiteral("/quxor/quxor_downloader")))
            QFile::setPermissions(dir + QStringLiteral("/quxor/quxor_downloader"),
                                  QFile::permissions(program.absolutePath() + QStringLiteral("/quxor_downloader")));
        const QDir modules(program.absolutePath() + QStringLiteral("/../modules"));
        for (const QString &f : modules.entryList({QStringLiteral("*.so")}, QDir::Files))
            if (!QFile::copy(modules.filePath(f), dir + QStringLiteral("/modules/") + f))
                return QString();
        return target;
    }

    QString root_, yearFile_, newYearFile_, pdf_, voucherPdf_, shotsBase_, shots_, program_;
    QMap<QString, QString> extra_;
    std::unique_ptr<QProcess> xserver_;
};

TEST_F(WalkTest, FromTheFirstStartThroughTheLedgerBackToTheLauncherAndOut)
{
    ASSERT_NO_FATAL_FAILURE(buildOffice());
    pictures(QString());
    const Run first = walk(QStringLiteral("first"));
    ASSERT_EQ(first.failure(), QString()) << first.output.toStdString();
    ASSERT_TRUE(first.finished) << "the first start did not end; steps: " << first.steps().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(first.exitCode, 0) << first.output.toStdString();
    EXPECT_EQ(first.steps(), QStringList({QStringLiteral("ilk_baslangic_parola"), QStringLiteral("ana_pencere_ilk")}));

    const Run road = walk(QStringLiteral("main"));
    ASSERT_EQ(road.failure(), QString()) << road.output.toStdString() << road.value(QStringLiteral("yeni_mukellef_listede"), QStringLiteral("sql_error")).toStdString();
    ASSERT_TRUE(road.finished) << "the program did not end; steps: " << road.steps().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(road.exitCode, 0) << road.output.toStdString();
    // Module entry, timed by the road: the click to the painted taxpayer
    // list, the chosen taxpayer to the painted ledger window (the figures of
    // the benchmark report; a loaded machine decides them here).
    const QString list = road.value(QStringLiteral("mukellef_listesi"), QStringLiteral("entry_list_ms"));
    const QString ledger = road.value(QStringLiteral("genel_muhasebe"), QStringLiteral("entry_ledger_ms"));
    EXPECT_GE(list.toInt(), 0) << "the list's paint was not seen";
    EXPECT_GE(ledger.toInt(), 0) << "the ledger window's paint was not seen";
    std::printf("module entry: taxpayer list %s ms, ledger window %s ms\n", qPrintable(list), qPrintable(ledger));
    EXPECT_EQ(road.steps(), QStringList({QStringLiteral("giris"), QStringLiteral("ana_pencere"),
                                         QStringLiteral("mukellef_listesi"), QStringLiteral("yeni_mukellef"),
                                         QStringLiteral("yeni_mukellef_dolu"), QStringLiteral("yeni_mukellef_kart"),
                                         QStringLiteral("yeni_mukellef_listede"), QStringLiteral("mukellef_karti"),
                                         QStringLiteral("mukellef_karti_kapandi"),
                                         QStringLiteral("genel_muhasebe"),
                                         QStringLiteral("hesap_plani_menu"), QStringLiteral("hesap_plani_ac"),
                                         QStringLiteral("hesap_plani"), QStringLiteral("sihirbaz_gruplari_menu"),
                                         QStringLiteral("sihirbaz_gruplari_servis"), QStringLiteral("sihirbaz_gruplari_ac"),
                                         QStringLiteral("sihirbaz_gruplari"), QStringLiteral("fis_siralama_menu"),
                                         QStringLiteral("fis_siralama_servis"), QStringLiteral("fis_siralama_ac"),
                                         QStringLiteral("fis_siralama"), QStringLiteral("toplu_yeni_yil_menu"),
                                         QStringLiteral("toplu_yeni_yil_donemsonu"), QStringLiteral("toplu_yeni_yil_ac"),
                                         QStringLiteral("toplu_yeni_yil"), QStringLiteral("toplu_yeni_yil_liste"),
                                         QStringLiteral("toplu_yeni_yil_son"), QStringLiteral("toplu_yeni_yil_tamam"),
                                         QStringLiteral("fis_islemleri_menu"),
                                         QStringLiteral("fis_islemleri_genel"), QStringLiteral("fis_islemleri_ac"),
                                         QStringLiteral("fis_listesi"), QStringLiteral("fis_1_bilgi"),
                                         QStringLiteral("fis_1"), QStringLiteral("fis_1_liste"),
                                         QStringLiteral("fis_2_bilgi"), QStringLiteral("fis_2"),
                                         QStringLiteral("fis_2_kayit_girisi"),
                                         QStringLiteral("fis_2_liste"), QStringLiteral("fis_3_kaydedilmeyen_bilgi"),
                                         QStringLiteral("fis_3_kaydedilmeyen"), QStringLiteral("fis_3_kaydedilmeyen_soru"),
                                         QStringLiteral("fis_3_kaydedilmeyen_liste"), QStringLiteral("fis_yazdir"),
                                         QStringLiteral("fis_cogalt"), QStringLiteral("fis_cogalt_bilgi"),
                                         QStringLiteral("fis_cogalt_liste"), QStringLiteral("beyan_kdv1_ac"),
                                         QStringLiteral("beyan_kdv1"), QStringLiteral("beyan_kdv1_oku_tumu"),
                                         QStringLiteral("beyan_kdv1_hesapla"), QStringLiteral("beyan_kdv1_hesapla_tumu"),
                                         QStringLiteral("beyan_kdv1_sonuc"), QStringLiteral("beyan_kdv1_onizleme"),
                                         QStringLiteral("beyan_kdv1_pdf_dosya"), QStringLiteral("beyan_kdv1_pdf"),
                                         QStringLiteral("beyan_kdv1_kapat"), QStringLiteral("genel_muhasebe_rapor"),
                                         QStringLiteral("mizan"), QStringLiteral("mizan_sonuc"),
                                         QStringLiteral("mizan_onizleme"), QStringLiteral("mizan_pdf_dosya"),
                                         QStringLiteral("mizan_pdf"), QStringLiteral("mizan_kapat"),
                                         QStringLiteral("bilanco_ac"), QStringLiteral("bilanco"), QStringLiteral("bilanco_soru"),
                                         QStringLiteral("bilanco_okundu"), QStringLiteral("bilanco_yazdir"),
                                         QStringLiteral("bilanco_onizleme"), QStringLiteral("bilanco_pdf_dosya"),
                                         QStringLiteral("bilanco_pdf"), QStringLiteral("bilanco_kapat"),
                                         QStringLiteral("kullanici_raporu"), QStringLiteral("kullanici_raporu_tasarim"),
                                         QStringLiteral("kullanici_raporu_ad"), QStringLiteral("kullanici_raporu_kaydedildi"),
                                         QStringLiteral("kullanici_raporu_menu"), QStringLiteral("kullanici_raporu_gorunum"),
                                         QStringLiteral("donem_sonu_menu"), QStringLiteral("donem_sonu_donemsonu"),
                                         QStringLiteral("donem_sonu_ac"), QStringLiteral("donem_sonu"),
                                         QStringLiteral("donem_sonu_sonuc"), QStringLiteral("donem_sonu_kapat"),
                                         QStringLiteral("genel_muhasebe_kapat"),
                                         QStringLiteral("baslaticiya_donus")}));
    EXPECT_EQ(road.value(QStringLiteral("genel_muhasebe"), QStringLiteral("status")), newTaxpayer() + QStringLiteral(" [2024]"));
    EXPECT_EQ(road.value(QStringLiteral("mukellef_listesi"), QStringLiteral("rows")), taxpayer() + QStringLiteral("|2024"));
    EXPECT_EQ(road.value(QStringLiteral("yeni_mukellef"), QStringLiteral("model")), QStringLiteral("Tekdüzen Hesap Planı"));
    // The new year's chart from the ledger menu, and what its journal templates
    // offer: group 1 and the three voucher types a template posts.
    EXPECT_GT(road.value(QStringLiteral("hesap_plani"), QStringLiteral("rows")).toInt(), 200);
    EXPECT_EQ(road.value(QStringLiteral("sihirbaz_gruplari"), QStringLiteral("rows")), QStringLiteral("Genel"));
    EXPECT_EQ(road.value(QStringLiteral("fis_siralama"), QStringLiteral("rows")),
              QStringLiteral("Tahsil Fişi;Tediye Fişi;Mahsup Fişi"));
    // The bulk new year lists the new taxpayer among those that can get 2025.
    EXPECT_TRUE(road.value(QStringLiteral("toplu_yeni_yil_liste"), QStringLiteral("rows"))
                    .split(QLatin1Char(';'))
                    .contains(newTaxpayer()))
        << road.value(QStringLiteral("toplu_yeni_yil_liste"), QStringLiteral("rows")).toStdString();
    // The VAT 1 declaration of the new taxpayer: monthly periods and its five pages.
    EXPECT_EQ(road.value(QStringLiteral("beyan_kdv1"), QStringLiteral("periods")).split(QLatin1Char(';')).size(), 12);
    const QStringList pages = road.value(QStringLiteral("beyan_kdv1"), QStringLiteral("pages")).split(QLatin1Char(';'));
    EXPECT_EQ(pages.size(), 5);
    EXPECT_TRUE(pages.contains(QStringLiteral("109 Sorumlu Sıfatıyla Ödenen Kdv")));
    // Its front page previewed by the menu's key and saved as PDF: the window and
    // page, the taxpayer, the period and the page's lines.
    const QString declaration = pdfText(path(QStringLiteral("beyan.pdf")));
    for (const QString &line : {QStringLiteral("Kdv1 Beyannamesi ( Matrah ) ") + newTaxpayer(), QStringLiteral("01.01.2024 - 31.01.2024"),
                                QStringLiteral("Toplam Matrah 0,00"), QStringLiteral("Hesaplanan Katma Değer Vergisi 0,00"),
                                QStringLiteral("Sonraki Döneme Devreden Katma Değer Vergisi")})
        EXPECT_TRUE(declaration.contains(line)) << line.toStdString() << " not in\n" << declaration.toStdString();
    // The voucher list after each save: one row, two rows, and still two
    // after the voucher left unsaved.
    EXPECT_EQ(road.value(QStringLiteral("fis_1_liste"), QStringLiteral("rows")), QStringLiteral("1"));
    EXPECT_EQ(road.value(QStringLiteral("fis_2_liste"), QStringLiteral("rows")), QStringLiteral("2"));
    EXPECT_EQ(road.value(QStringLiteral("fis_3_kaydedilmeyen_liste"), QStringLiteral("rows")), QStringLiteral("2"));
    // The trial balance of the two vouchers on the model chart's accounts.
    const QStringList trial =
        road.value(QStringLiteral("mizan_sonuc"), QStringLiteral("rows")).split(QLatin1Char(';'));
    for (const char *row : {"102=5.000,00/0,00", "120=0,00/5.000,00", "191=180,00/0,00", "320=0,00/1.180,00",
                            "770=1.000,00/0,00"})
        EXPECT_TRUE(trial.contains(QString::fromUtf8(row))) << row << " in " << trial.join(QLatin1Char(' ')).toStdString();
    // The printed trial balance: every account with its name and sums, and the totals.
    const QString printed = pdfText(pdf_);
    for (const char *line : {"102 BANKALAR 5.000,00 0,00 5.000,00 0,00", "120 ALICILAR 0,00 5.000,00 0,00 5.000,00",
                             "191 İNDİRİLECEK KDV 180,00 0,00 180,00 0,00", "320 SATICILAR 0,00 1.180,00 0,00 1.180,00",
                             "770 GENEL YÖNETİM GİDERLERİ 1.000,00 0,00 1.000,00 0,00",
                             "TOPLAM 6.180,00 6.180,00 6.180,00 6.180,00"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(line))) << line << " not in\n" << printed.toStdString();
    // The user report designed over the voucher lines, saved under its name
    // and run from the ledger's list by that name, with the same rows.
    EXPECT_GT(road.value(QStringLiteral("kullanici_raporu_tasarim"), QStringLiteral("rows")).toInt(), 0);
    EXPECT_EQ(road.value(QStringLiteral("kullanici_raporu_gorunum"), QStringLiteral("rows")).split(QLatin1Char(';')).size(),
              road.value(QStringLiteral("kullanici_raporu_tasarim"), QStringLiteral("rows")).toInt());
    const QStringList reportRows =
        road.value(QStringLiteral("kullanici_raporu_gorunum"), QStringLiteral("rows")).split(QLatin1Char(';'));
    for (const char *row : {"102=5.000,00", "120=5.000,00", "191=180,00", "320=1.180,00", "770=1.000,00"})
        EXPECT_TRUE(reportRows.contains(QString::fromUtf8(row))) << row << " in " << reportRows.join(QLatin1Char(' ')).toStdString();
    // The balance sheet of the year end from the ledger, printed.
    EXPECT_TRUE(road.value(QStringLiteral("bilanco_soru"), QStringLiteral("donem")) == QStringLiteral("31.12.2024"));
    const QString balance = pdfText(path(QStringLiteral("bilanco.pdf")));
    EXPECT_TRUE(balance.contains(QStringLiteral("BİLANÇO"))) << balance.toStdString();
    EXPECT_TRUE(balance.contains(QRegularExpression(QStringLiteral("BANKALAR +0,00 +5\\.000,00")))) << balance.toStdString();
    EXPECT_TRUE(balance.contains(QRegularExpression(QStringLiteral("SATICILAR +0,00 +1\\.180,00")))) << balance.toStdString();
    // The year end of 2024 from the period-end window, after the bulk new year made 2025:
    // the full-year period, the viewer's closing voucher balanced.
    EXPECT_EQ(road.value(QStringLiteral("donem_sonu"), QStringLiteral("donem")), QStringLiteral("Ocak-Aralık"));
    EXPECT_EQ(road.value(QStringLiteral("donem_sonu_sonuc"), QStringLiteral("title")),
              QStringLiteral("01.01.2024 - 31.12.2024 Dönemi Kapanışları"));
    EXPECT_EQ(road.value(QStringLiteral("donem_sonu_sonuc"), QStringLiteral("rows")), QStringLiteral("Kapanış Fişimiz=6.180,00/6.180,00"));
    EXPECT_EQ(road.value(QStringLiteral("donem_sonu_kapat"), QStringLiteral("tamam")), QStringLiteral("0")) << "the year is closed now";
    // The new taxpayer's year file holds the two balanced vouchers and the
    // closing voucher that reverses every balance.
    qx::DbConnectionPtr cn = qx::DbConnection::open(newYearFile_, qx::DbEngine::Sqlite);
    ASSERT_TRUE(cn);
    ASSERT_NO_FATAL_FAILURE(expectVouchers(*cn, QStringLiteral("WHERE [Fiş Tipi] <> 5"), 2, 6180.0));
    ASSERT_NO_FATAL_FAILURE(expectVouchers(*cn, QStringLiteral("WHERE [Fiş Tipi] = 5 AND [Kaynak Program] = 7"), 1, 6180.0));
    cn->close();
    // 2025 opens with the balances the closing voucher took.
    const QString next = QString(newYearFile_).replace(QStringLiteral("2024muh.wdb"), QStringLiteral("2025muh.wdb"));
    ASSERT_TRUE(QFileInfo::exists(next)) << next.toStdString();
    qx::DbConnectionPtr nx = qx::DbConnection::open(next, qx::DbEngine::Sqlite);
    ASSERT_TRUE(nx);
    ASSERT_NO_FATAL_FAILURE(expectVouchers(*nx, QStringLiteral("WHERE [Fiş Tipi] = 1 AND Kontrol <> 0"), 1, 6180.0));
    nx->close();
    // A picture of every screen passed.
    const QStringList shots = QDir(shots_).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    EXPECT_EQ(shots.size(), first.steps().size() + road.steps().size()) << shots.join(QLatin1Char(' ')).toStdString();
}

// The keyboard walk: keys only where the focus is, clicks only on what shows.
// A wrong password ends the program with 1 (no crash); then a voucher of
// twelve lines is typed in one go, saved, reopened, two lines changed and
// saved again, printed, and the trial balance printed; after each save the
// stored lines are those typed, and the PDFs show the stored sums.
TEST_F(WalkTest, KeyboardWalkTypesAVoucherOnSqlite)
{
    ASSERT_NO_FATAL_FAILURE(buildKeyboardOffice());
    pictures(QStringLiteral("klavye"));
    const Run first = walk(QStringLiteral("first"));
    ASSERT_EQ(first.failure(), QString()) << first.output.toStdString();
    ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();

    const Run refused = walk(QStringLiteral("yanlis_parola"));
    ASSERT_EQ(refused.failure(), QString()) << refused.output.toStdString();
    EXPECT_TRUE(refused.finished);
    EXPECT_EQ(refused.exitCode, 1) << "a refused login ends with 1, not a crash\n" << refused.output.toStdString();
    EXPECT_EQ(refused.steps(), QStringList({QStringLiteral("giris"), QStringLiteral("yanlis_parola_mesaji")}));

    ASSERT_NO_FATAL_FAILURE(xServer(extra_));
    const Run road = walk(QStringLiteral("klavye"));
    ASSERT_EQ(road.failure(), QString()) << road.output.toStdString();
    ASSERT_TRUE(road.finished) << "steps: " << road.steps().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(road.exitCode, 0) << "steps: " << road.steps().join(QLatin1Char(' ')).toStdString() << "\n"
                                << road.output.toStdString();
    qx::DbConnectionPtr cn = qx::DbConnection::open(yearFile_, qx::DbEngine::Sqlite);
    ASSERT_TRUE(cn);
    ASSERT_NO_FATAL_FAILURE(expectTheKeyboardVoucher(*cn, road));
    cn->close();
}

// The module switch and the program's end from the ledger's declaration
// workbench: a switch to another module lands in the launcher with that
// module's code, the ledger opens again from there, the end question is the
// program's, and a yes ends the program with 0.
TEST_F(WalkTest, TheWorkbenchSwitchesThroughTheLauncherAndEndsTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(buildKeyboardOffice());
    pictures(QStringLiteral("modul_gecis"));
    const Run first = walk(QStringLiteral("first"));
    ASSERT_EQ(first.failure(), QString()) << first.output.toStdString();
    const Run road = walk(QStringLiteral("modul_gecis"));
    ASSERT_EQ(road.failure(), QString()) << road.output.toStdString();
    ASSERT_TRUE(road.finished) << "steps: " << road.steps().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(road.exitCode, 0) << road.output.toStdString();
    EXPECT_EQ(road.value(QStringLiteral("baslatici_smdefter"), QStringLiteral("module")), QStringLiteral("5"))
        << "the freelance ledger's taxpayer list";
    EXPECT_EQ(road.steps(),
              QStringList({QStringLiteral("giris"), QStringLiteral("ana_pencere"), QStringLiteral("mukellef_listesi"),
                           QStringLiteral("genel_muhasebe"), QStringLiteral("beyan"), QStringLiteral("beyan_Modüller"),
                           QStringLiteral("beyan_S. M. Defteri"), QStringLiteral("baslatici_smdefter"),
                           QStringLiteral("baslaticiya_donus"), QStringLiteral("mukellef_listesi_yeniden"),
                           QStringLiteral("genel_muhasebe_yeniden"), QStringLiteral("beyan_yeniden"),
                           QStringLiteral("beyan_yeniden_Modüller"), QStringLiteral("beyan_yeniden_Programdan Çıkış"),
                           QStringLiteral("program_sonlandirma")}));
}

// The fixed-asset walk: a purchase with VAT typed into the entry form, the
// first quarter's depreciation run by its keys, and both vouchers in the
// voucher list.
TEST_F(WalkTest, AFixedAssetBoughtAndDepreciatedShowsBothVouchersInTheList)
{
    ASSERT_NO_FATAL_FAILURE(buildKeyboardOffice());
    {
        qx::DbConnectionPtr cn = qx::DbConnection::open(yearFile_, qx::DbEngine::Sqlite);
        ASSERT_TRUE(cn);
        for (const auto &[code, name, detail] : {std::make_tuple("255", "DEMİRBAŞLAR", 0), std::make_tuple("255.01", "BÜRO MAKİNELERİ", -1),
                                                 std::make_tuple("257", "BİRİKMİŞ AMORTİSMANLAR", 0),
                                                 std::make_tuple("257.01", "DEMİRBAŞ AMORTİSMANI", -1)}) {
            qx::DbStatus st;
            ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, ?, ? )"),
                                 {QString::fromUtf8(code), QString::fromUtf8(name), detail}, &st))
                << st.message.toStdString();
        }
        cn->close();
    }
    pictures(QStringLiteral("demirbas"));
    const Run first = walk(QStringLiteral("first"));
    ASSERT_EQ(first.failure(), QString()) << first.output.toStdString();
    const Run road = walk(QStringLiteral("demirbas"));
    ASSERT_EQ(road.failure(), QString()) << road.output.toStdString();
    ASSERT_TRUE(road.finished) << "steps: " << road.steps().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(road.exitCode, 0) << road.output.toStdString();
    EXPECT_EQ(road.value(QStringLiteral("demirbas_alindi"), QStringLiteral("rows")), QStringLiteral("1"));
    EXPECT_EQ(road.value(QStringLiteral("demirbas_alindi"), QStringLiteral("period")), QStringLiteral("1.Dönem (01 Ocak-03 Mart)"));
    EXPECT_EQ(road.value(QStringLiteral("demirbas_amortisman"), QStringLiteral("moves")), QStringLiteral("2"));
    // The list shows the purchase (cost and VAT) and the quarter's depreciation.
    const QStringList rows = road.value(QStringLiteral("fis_listesi"), QStringLiteral("rows")).split(QLatin1Char(';'));
    ASSERT_EQ(rows.size(), 2) << rows.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(rows.at(0).endsWith(QStringLiteral("=1.200,00")) || rows.at(1).endsWith(QStringLiteral("=1.200,00")))
        << rows.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(rows.at(0).endsWith(QStringLiteral("=62,50")) || rows.at(1).endsWith(QStringLiteral("=62,50")))
        << rows.join(QLatin1Char(' ')).toStdString();
    qx::DbConnectionPtr cn = qx::DbConnection::open(yearFile_, qx::DbEngine::Sqlite);
    ASSERT_TRUE(cn);
    EXPECT_EQ(rowsText(*cn, QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay")),
              QStringLiteral("191.01|0|200.00;255.01|0|1000.00;257.01|1|62.50;320.01|1|1200.00;770.01|0|62.50"));
    cn->close();
}

// A front-office transfer from the ledger's menu: a sealed .WQT of version 2
// read through the open dialog, its codes mapped page by page as typed, the
// posting from the last page, and its three vouchers in the voucher list.
TEST_F(WalkTest, AFrontOfficeTransferIsReadMappedPostedAndListed)
{
    ASSERT_NO_FATAL_FAILURE(buildKeyboardOffice());
    const QString file = path(QStringLiteral("onmuhasebe.wqt"));
    extra_.insert(QStringLiteral("QUXOR_WALK_TRANSFER_FILE"), file);
    pictures(QStringLiteral("onmuhasebe"));
    const Run first = walk(QStringLiteral("first"));
    ASSERT_EQ(first.failure(), QString()) << first.output.toStdString();
    // Sealed with the file-cipher key the first start gave the installation.
    quxor::testing::TransferFileSpec spec;
    spec.version = 2;
    spec.withCash = false;
    qx::formats::setSettingsFolder(path(QStringLiteral("ayarlar")));
    const bool sealed = quxor::testing::writeTransferFile(file, quxor::testing::transferXml(spec), true);
    qx::formats::setSettingsFolder(QString());
    ASSERT_TRUE(sealed);
    const Run road = walk(QStringLiteral("onmuhasebe"));
    ASSERT_EQ(road.failure(), QString()) << road.output.toStdString();
    ASSERT_TRUE(road.finished) << "steps: " << road.steps().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(road.exitCode, 0) << road.output.toStdString();
    // Three invoices under their four group rows.
    EXPECT_EQ(road.value(QStringLiteral("onmuhasebe_belgeler"), QStringLiteral("rows")), QStringLiteral("7"));
    EXPECT_EQ(road.value(QStringLiteral("onmuhasebe_cari"), QStringLiteral("rows")), QStringLiteral("2"));
    EXPECT_EQ(road.value(QStringLiteral("onmuhasebe_stok"), QStringLiteral("rows")), QStringLiteral("3"));
    // The list shows the three vouchers of the file, by their texts.
    const QString rows = road.value(QStringLiteral("fis_listesi"), QStringLiteral("rows"));
    for (const char *text : {"Mal satışı", "Mal alışı", "Satıştan iade"})
        EXPECT_TRUE(rows.contains(QString::fromUtf8(text))) << rows.toStdString();
    qx::DbConnectionPtr cn = qx::DbConnection::open(yearFile_, qx::DbEngine::Sqlite);
    ASSERT_TRUE(cn);
    const auto text = [&cn](const QString &sql) {
        QSqlQuery q;
        qx::DbStatus st;
        if (!cn->exec(sql, {}, &st, qx::ErrorPolicy::Report, &q))
            return st.message;
        QStringList out;
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < q.record().count(); ++i)
                f << q.value(i).toString();
            out << f.join(u'|');
        }
        return out.join(u';');
    };
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE [Kaynak Program] = 201 AND "
                                  "ABS([Borç] - [Alacak]) < 0.005")),
              QStringLiteral("3"));
    EXPECT_EQ(text(QStringLiteral("SELECT Kod, [Hesap Kod (B)], [Hesap Kod (A)] FROM TRF_Cari_Kod ORDER BY Kod")),
              QStringLiteral("C01|120.01|320.01;C02|120.01|320.01"));
    EXPECT_EQ(text(QStringLiteral("SELECT Kod, [Hesap Kod Stok (B)], [Hesap Kod Stok (A)], [Hesap Kod Kdv (B)], "
                                  "[Hesap Kod Iade (B)], [Hesap Kod Iade Kdv (A)] FROM TRF_Stok_Kod ORDER BY Kod")),
              QStringLiteral("A1|153.01|600.01|191.01|600.01|391.01;S1|153.01|600.01|191.01|600.01|391.01;"
                             "S2|153.01|600.01|191.01|600.01|391.01"));
    cn->close();
}

// The document service: the month's one invoice fetched from a fake of the
// maker's web API through the wizard and posted as a voucher.
TEST_F(WalkTest, ADocumentServiceInvoiceIsFetchedAndPosted)
{
    ASSERT_NO_FATAL_FAILURE(buildKeyboardOffice());
    pictures(QStringLiteral("mihsap"));
    const Run first = walk(QStringLiteral("first"));
    ASSERT_EQ(first.failure(), QString()) << first.output.toStdString();
    const QString user = QStringLiteral("ofis.mihsap"), pass = QStringLiteral("Gizli;Şifre-42");
    quxor::testing::FakeMihsapService fake(user, pass);
    ASSERT_TRUE(fake.start());
    fake.setDocuments(QStringLiteral("fatura"),
                      {QStringLiteral("fld_str_mihsapIDæ;fld_str_quxorIDæ;fld_str_eTuræ;fld_dat_trhæ;fld_str_eNoæ;fld_str_firmaæ;"
                                      "fld_str_ackæ;fld_str_vNoæ;fld_str_tckNoæ\nM1;Q1;Alış Faturası;05.03.2024;A-1;Deniz Ltd;"
                                      "Mal alımı;1234567890;\n"),
                       QStringLiteral("fld_str_mihsapIDæ;fld_str_hKodæ;fld_dbl_brcæ;fld_dbl_alcæ\nM1;153.01;1000;0\n"
                                      "M1;191.01;200;0\nM1;320.01;0;1200\n"),
                       QStringLiteral("fld_str_hKodæ;fld_str_hAdiæ\n"), QString()});
    // The installation's own settings: the service's address, and the
    // accountant's account enciphered with the installation's field key.
    MdlReg::setStoreFolder(path(QStringLiteral("ayarlar")));
    const QString root = MdlReg::settingsRoot();
    MdlReg::setSettingsRoot(ProgramState::programKey());
    qx::formats::setSettingsFolder(path(QStringLiteral("ayarlar")));
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), fake.address());
    MdlReg::setSettingsRoot(root);
    const QString stored = MdlQuxorGenel::gs_xxx_sifreYaz(pass);
    MdlReg::setStoreFolder(QString());
    // The fake opens the credentials with the installation's key: the
    // folder stays the program's until the walk is over.
    struct Back {
        ~Back() { qx::formats::setSettingsFolder(QString()); }
    } back;
    ASSERT_FALSE(stored.isEmpty());
    mdlQuxorDB::puDataRootSet(root_);
    {
        qx::DbConnectionPtr defs = mdlQuxorDB::puCn_ado(3);
        ASSERT_TRUE(defs);
        qx::DbStatus st;
        ASSERT_TRUE(defs->exec(QStringLiteral("INSERT INTO SMM_Bilgileri ( [SM Kullanıcı Kodu], [SM Adı], [mihsap user], [mihsap password] ) "
                                              "VALUES ( 'SM1', 'Ayşe', ?, ? )"),
                               {user, stored}, &st))
            << st.message.toStdString();
    }
    mdlQuxorDB::shutdown();
    {
        qx::DbConnectionPtr cn = qx::DbConnection::open(yearFile_, qx::DbEngine::Sqlite);
        ASSERT_TRUE(cn);
        qx::DbStatus st;
        ASSERT_TRUE(cn->exec(QStringLiteral("UPDATE MUH_Firma SET [Vergi Sicil No] = '1234567890', [SM Kullanıcı Kodu] = 'SM1'"), {}, &st))
            << st.message.toStdString();
        cn->close();
    }
    const Run road = walk(QStringLiteral("mihsap"));
    QStringList asked;
    for (const auto &c : fake.calls())
        asked << c.command + (c.accepted ? QStringLiteral(" kabul") : QStringLiteral(" ret"));
    ASSERT_EQ(road.failure(), QString()) << "service calls: " << asked.join(QStringLiteral(", ")).toStdString() << "; "
                                         << road.value(QStringLiteral("mihsap_evraklar"), QStringLiteral("mesaj")).toStdString() << "\n"
                                         << road.output.toStdString();
    ASSERT_TRUE(road.finished) << "steps: " << road.steps().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(road.exitCode, 0) << road.output.toStdString();
    EXPECT_EQ(road.value(QStringLiteral("mihsap_evraklar"), QStringLiteral("rows")), QStringLiteral("1"));
    qx::DbConnectionPtr cn = qx::DbConnection::open(yearFile_, qx::DbEngine::Sqlite);
    ASSERT_TRUE(cn);
    QSqlQuery q;
    qx::DbStatus st;
    ASSERT_TRUE(cn->exec(QStringLiteral("SELECT COUNT(*), SUM([Borç]), SUM([Alacak]), MIN([Açıklama]) FROM MUH_YevmiyeAna"), {}, &st,
                         qx::ErrorPolicy::Report, &q))
        << st.message.toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_NEAR(q.value(1).toDouble(), 1200, 0.001);
    EXPECT_NEAR(q.value(2).toDouble(), 1200, 0.001);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("Alış Faturası"));
    q.finish();
    cn->close();
    EXPECT_EQ(fake.dataOf(QStringLiteral("mihsap[feedbackFatura]")), QStringList({QStringLiteral("[M1]")}));
}

// The keyboard walk on a workstation of an office on PostgreSQL: the same
// voucher, the rows read on the server after each save while the walk waits.
TEST_F(WalkTest, KeyboardWalkTypesAVoucherOnPg)
{
    auto &server = quxor::testing::PgTestServer::instance();
    if (!server.available())
        GTEST_SKIP() << server.skipReason().toStdString();
    const QString database = server.createDatabase(QStringLiteral("qxkeys"));
    ASSERT_FALSE(database.isEmpty());
    quxor::testing::usePgDatabase(database);
    mdlDBVersion::setEngine(qx::DbEngine::Postgres);
    ServiceDb::setEngine(qx::DbEngine::Postgres);
    struct Back {
        ~Back()
        {
            mdlQuxorDB::shutdown();
            mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
            ServiceDb::setEngine(qx::DbEngine::Sqlite);
        }
    } back;
    root_ = path(QStringLiteral("ofis")) + QLatin1Char('/');
    QDir().mkpath(root_);
    qx::DbConnection::setDataRoot(root_);
    mdlQuxorDB::puDataRootSet(root_);
    QString err;
    const DataRootBuilder::Taxpayer t{3, taxpayer(), 2024};
    ASSERT_TRUE(DataRootBuilder::build(root_, {t}, &err)) << err.toStdString();
    yearFile_ = DataRootBuilder::yearFile(root_, t);
    {
        qx::DbStatus st;
        qx::DbConnectionPtr cn = qx::DbConnection::open(yearFile_, qx::DbEngine::Postgres, &st);
        ASSERT_TRUE(cn) << st.message.toStdString();
        ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No], "
                                            "[Vergi Türü] ) VALUES ( ?, ?, ?, 1, 1 )"),
                             {taxpayer(), qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))}, &st))
            << st.message.toStdString();
        ASSERT_NO_FATAL_FAILURE(writeChart(*cn));
        cn->close();
    }
    mdlQuxorDB::shutdown();
    MainMachine main;
    main.dataRoot = root_;
    ASSERT_TRUE(main.listen());
    // A root from the builder's cache lives in a copy of its template database.
    const Workstation a = workstation(QStringLiteral("ws1"), main, qx::DbConnection::pgServer().database);
    ASSERT_FALSE(a.program.isEmpty());
    ASSERT_NO_FATAL_FAILURE(usersDocument(a, {}));
    voucherPdf_ = path(QStringLiteral("fis.pdf"));
    const QString sync = path(QStringLiteral("sync"));
    QDir().mkpath(sync);
    QMap<QString, QString> env = {{QStringLiteral("QUXOR_WALK_ENGINE"), QStringLiteral("pg")},
                                        {QStringLiteral("QUXOR_WALK_USER"), QStringLiteral("AYŞE")},
                                        {QStringLiteral("QUXOR_WALK_PASSWORD"), QStringLiteral("ayse1234")},
                                        {QStringLiteral("QUXOR_WALK_VOUCHER_PDF"), voucherPdf_},
                                        {QStringLiteral("QUXOR_WALK_SYNC"), sync}};
    pictures(QStringLiteral("klavye-pg"));
    ASSERT_NO_FATAL_FAILURE(xServer(env));
    std::unique_ptr<QProcess> p = start(QStringLiteral("klavye"), a, env, {});
    ASSERT_TRUE(p->waitForStarted(10000));
    // Each save: the rows on the server against what the walk typed.
    const QStringList saves = {QStringLiteral("fis_kaydedildi"), QStringLiteral("fis_kaydedildi_2")};
    QElapsedTimer timer;
    timer.start();
    bool ended = false;
    while (timer.elapsed() < 240000 && p->state() != QProcess::NotRunning && !ended) {
        for (const QString &save : saves) {
            QFile typed(sync + QLatin1Char('/') + save + QStringLiteral(".saved"));
            QFile checked(sync + QLatin1Char('/') + save + QStringLiteral(".checked"));
            if (!typed.exists() || checked.exists() || !typed.open(QIODevice::ReadOnly))
                continue;
            const QString wanted = QString::fromUtf8(typed.readAll());
            qx::DbConnectionPtr cn = qx::DbConnection::open(yearFile_, qx::DbEngine::Postgres);
            const QString seen = cn ? rowsText(*cn, QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay"))
                                    : QStringLiteral("sunucudaki yıl açılamadı");
            if (cn)
                cn->close();
            checked.open(QIODevice::WriteOnly);
            if (seen != wanted)
                checked.write(QStringLiteral("\"%1\" bekleniyordu, \"%2\" görüldü").arg(wanted, seen).toUtf8());
        }
        for (const QJsonObject &o : reported(QStringLiteral("klavye")))
            ended = ended || (o.value(QStringLiteral("step")).toString() == QLatin1String("kapat_bekleniyor"));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        p->waitForFinished(50);
    }
    main.sendAll(QStringLiteral("KAPAT"));
    const Run road = finish(*p, QStringLiteral("klavye"), 60000);
    ASSERT_EQ(road.failure(), QString()) << road.output.toStdString();
    ASSERT_TRUE(ended) << "steps: " << road.steps().join(QLatin1Char(' ')).toStdString() << road.output.toStdString();
    EXPECT_TRUE(road.finished);
    EXPECT_EQ(road.exitCode, 0) << road.output.toStdString();
    EXPECT_TRUE(road.steps().contains(QStringLiteral("fis_kaydedildi_2_sunucu")));
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::open(yearFile_, qx::DbEngine::Postgres, &st);
    ASSERT_TRUE(cn) << st.message.toStdString();
    ASSERT_NO_FATAL_FAILURE(expectTheKeyboardVoucher(*cn, road));
    cn->close();
}

// The demo office of ./run, made by its own builder: the demo user sets the
// password at the first start, then opens the general ledger on the first
// demo taxpayer and prints the trial balance of its demo year.
TEST_F(WalkTest, DemoOfficeOpensTheLedgerAndPrintsTheTrialBalanceOfTheDemoYear)
{
    ASSERT_NO_FATAL_FAILURE(buildDemoOffice());
    pictures(QStringLiteral("demo"));
    // The demo taxpayer's year file, for the walk's checks of the declaration it calculates.
    const QString demoYear = demoYearFile(taxpayer());
    ASSERT_FALSE(demoYear.isEmpty());
    extra_ = {{QStringLiteral("QUXOR_WALK_VOUCHERS"), QStringLiteral("0")},
              {QStringLiteral("QUXOR_WALK_YEAR_FILE"), demoYear},
              {QStringLiteral("QUXOR_WALK_RENUMBER"), QStringLiteral("1")},
              {QStringLiteral("QUXOR_WALK_YEARLY_DECLARATION"), QStringLiteral("Kurumlar Vergisi Beyannamesi")},
              {QStringLiteral("QUXOR_WALK_TRANSFER"), transferTaxpayer()},
              {QStringLiteral("QUXOR_WALK_TRANSFER_FILE"), path(QStringLiteral("akdeniz.WQL"))}};

    const Run first = walk(QStringLiteral("first"));
    ASSERT_EQ(first.failure(), QString()) << first.output.toStdString();
    EXPECT_EQ(first.exitCode, 0) << first.output.toStdString();
    const Run road = walk(QStringLiteral("main"));
    ASSERT_EQ(road.failure(), QString()) << road.output.toStdString();
    EXPECT_EQ(road.exitCode, 0) << road.output.toStdString();
    EXPECT_EQ(road.steps(), QStringList({QStringLiteral("giris"), QStringLiteral("ana_pencere"),
                                         QStringLiteral("mukellef_listesi"), QStringLiteral("genel_muhasebe"),
                                         QStringLiteral("numaralama_soru"), QStringLiteral("numaralama_ilerleme"),
                                         QStringLiteral("numaralama_bitti"), QStringLiteral("beyan_kdv1_ac"),
                                         QStringLiteral("beyan_kdv1"), QStringLiteral("beyan_kdv1_oku_tumu"),
                                         QStringLiteral("beyan_kdv1_hesapla"), QStringLiteral("beyan_kdv1_hesapla_tumu"),
                                         QStringLiteral("beyan_kdv1_sonuc"), QStringLiteral("beyan_kdv1_xml"),
                                         QStringLiteral("beyan_kdv1_kapat"), QStringLiteral("beyan_muhsgk_ac"),
                                         QStringLiteral("beyan_muhsgk"), QStringLiteral("beyan_muhsgk_oku"),
                                         QStringLiteral("beyan_muhsgk_hesapla"), QStringLiteral("beyan_muhsgk_hesapla_donem"),
                                         QStringLiteral("beyan_muhsgk_sonuc"), QStringLiteral("beyan_muhsgk_xml"),
                                         QStringLiteral("beyan_muhsgk_kapat"), QStringLiteral("beyan_kdv2_ac"),
                                         QStringLiteral("beyan_kdv2"), QStringLiteral("beyan_kdv2_oku"),
                                         QStringLiteral("beyan_kdv2_hesapla"), QStringLiteral("beyan_kdv2_hesapla_donem"),
                                         QStringLiteral("beyan_kdv2_sonuc"), QStringLiteral("beyan_kdv2_xml"),
                                         QStringLiteral("beyan_kdv2_kapat"), QStringLiteral("gelir_tablosu_ac"),
                                         QStringLiteral("gelir_tablosu"), QStringLiteral("gelir_tablosu_soru"),
                                         QStringLiteral("gelir_tablosu_okundu"), QStringLiteral("gelir_tablosu_kapat"),
                                         QStringLiteral("beyan_gecici_ac"),
                                         QStringLiteral("beyan_gecici"), QStringLiteral("beyan_gecici_oku"),
                                         QStringLiteral("beyan_gecici_hesapla"), QStringLiteral("beyan_gecici_hesapla_donem"),
                                         QStringLiteral("beyan_gecici_sonuc"), QStringLiteral("beyan_gecici_dipnot"),
                                         QStringLiteral("beyan_gecici_faydalanici"), QStringLiteral("beyan_gecici_xml"),
                                         QStringLiteral("beyan_gecici_kapat"),
                                         QStringLiteral("iptal_fis_ac"), QStringLiteral("iptal_fis_izin"), QStringLiteral("iptal_fis_sec"),
                                         QStringLiteral("iptal_fis_kayit"), QStringLiteral("gelir_tablosu_ac_iptal"), QStringLiteral("gelir_tablosu_iptal"),
                                         QStringLiteral("gelir_tablosu_soru_iptal"), QStringLiteral("gelir_tablosu_okundu_iptal"), QStringLiteral("gelir_tablosu_kapat_iptal"),
                                         QStringLiteral("beyan_gecici_ac_iptal"), QStringLiteral("beyan_gecici_iptal"), QStringLiteral("beyan_gecici_oku_iptal"),
                                         QStringLiteral("beyan_gecici_hesapla_iptal"), QStringLiteral("beyan_gecici_hesapla_donem_iptal"), QStringLiteral("beyan_gecici_sonuc_iptal"),
                                         QStringLiteral("iptal_kdv1_ac"), QStringLiteral("iptal_kdv1"), QStringLiteral("iptal_kdv1_oku_tumu"),
                                         QStringLiteral("iptal_kdv1_hesapla"), QStringLiteral("iptal_kdv1_hesapla_tumu"), QStringLiteral("iptal_kdv1_sonuc"),
                                         QStringLiteral("iptal_geri_ac"), QStringLiteral("iptal_geri_izin"), QStringLiteral("iptal_geri_sec"),
                                         QStringLiteral("iptal_geri_kayit"), QStringLiteral("iptal_geri_kapat_izin"), QStringLiteral("iptal_geri_kapat"),
                                         QStringLiteral("genel_muhasebe_rapor"), QStringLiteral("mizan"),
                                         QStringLiteral("mizan_sonuc"), QStringLiteral("mizan_onizleme"),
                                         QStringLiteral("mizan_pdf_dosya"), QStringLiteral("mizan_pdf"),
                                         QStringLiteral("mizan_kapat"), QStringLiteral("bilanco_ac"), QStringLiteral("bilanco"), QStringLiteral("bilanco_soru"),
                                         QStringLiteral("bilanco_okundu"), QStringLiteral("bilanco_yazdir"),
                                         QStringLiteral("bilanco_onizleme"), QStringLiteral("bilanco_pdf_dosya"),
                                         QStringLiteral("bilanco_pdf"), QStringLiteral("bilanco_kapat"),
                                         QStringLiteral("kullanici_raporu"), QStringLiteral("kullanici_raporu_tasarim"),
                                         QStringLiteral("kullanici_raporu_ad"), QStringLiteral("kullanici_raporu_kaydedildi"),
                                         QStringLiteral("kullanici_raporu_menu"), QStringLiteral("kullanici_raporu_gorunum"),
                                         QStringLiteral("aktarim_ver_ac"),
                                         QStringLiteral("aktarim_ver_is"), QStringLiteral("aktarim_ver_dosya"),
                                         QStringLiteral("aktarim_ver_ileri"), QStringLiteral("aktarim_ver_basla"),
                                         QStringLiteral("aktarim_ver_bitti"), QStringLiteral("aktarim_mukellef_degis"),
                                         QStringLiteral("aktarim_mukellef_listesi"), QStringLiteral("aktarim_al_ac"),
                                         QStringLiteral("aktarim_al_is"), QStringLiteral("aktarim_al_dosya"),
                                         QStringLiteral("aktarim_al_ileri"), QStringLiteral("aktarim_al_ozet"),
                                         QStringLiteral("aktarim_al_basla"), QStringLiteral("aktarim_al_bitti"),
                                         QStringLiteral("genel_muhasebe_kapat"),
                                         QStringLiteral("baslaticiya_donus")}));
    EXPECT_EQ(road.value(QStringLiteral("genel_muhasebe"), QStringLiteral("status")), taxpayer() + QStringLiteral(" [2024]"));
    // The journal file of the first demo taxpayer went into the second one:
    // every active voucher of the one is a transferred voucher of the other.
    {
        const int posted = road.value(QStringLiteral("aktarim_al_bitti"), QStringLiteral("posted")).toInt();
        qx::DbConnectionPtr source = qx::DbConnection::open(demoYear, qx::DbEngine::Sqlite);
        ASSERT_TRUE(source);
        EXPECT_EQ(posted, ServiceDb::value(source, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE Kontrol <> 0")).toInt());
        source->close();
        const QString target = demoYearFile(transferTaxpayer());
        ASSERT_FALSE(target.isEmpty());
        qx::DbConnectionPtr cn = qx::DbConnection::open(target, qx::DbEngine::Sqlite);
        ASSERT_TRUE(cn);
        EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE [Kaynak Program] = 201")).toInt(), posted);
        cn->close();
    }
    // The demo year sells more than it buys: some months have VAT to pay.
    EXPECT_GT(road.value(QStringLiteral("beyan_kdv1_sonuc"), QStringLiteral("kdv1_odenecek")).toInt(), 0);
    // January's declaration file, written by its shortcut key.
    EXPECT_TRUE(road.value(QStringLiteral("beyan_kdv1_xml"), QStringLiteral("files")).endsWith(QStringLiteral("-KDV1_41-01.01.2024-31.01.2024.xml")))
        << road.value(QStringLiteral("beyan_kdv1_xml"), QStringLiteral("files")).toStdString();
    // January's withholding declaration file, with the month's rent withholding.
    EXPECT_TRUE(road.value(QStringLiteral("beyan_muhsgk_xml"), QStringLiteral("files")).endsWith(QStringLiteral("-MUHSGK_1-01.01.2024-31.01.2024.xml")))
        << road.value(QStringLiteral("beyan_muhsgk_xml"), QStringLiteral("files")).toStdString();
    // January's second VAT declaration file, with the freight's withheld VAT.
    EXPECT_TRUE(road.value(QStringLiteral("beyan_kdv2_xml"), QStringLiteral("files")).endsWith(QStringLiteral("-KDV2_1-01.01.2024-31.01.2024.xml")))
        << road.value(QStringLiteral("beyan_kdv2_xml"), QStringLiteral("files")).toStdString();
    // The first quarter's provisional declaration of the corporate demo firm, written by its menu key.
    EXPECT_TRUE(road.value(QStringLiteral("beyan_gecici_xml"), QStringLiteral("files")).endsWith(QStringLiteral("-KGECICI_1-01.01.2024-31.03.2024.xml")))
        << road.value(QStringLiteral("beyan_gecici_xml"), QStringLiteral("files")).toStdString();
    // The renumbering ran under the progress window (its picture is
    // build/screenshots/walk/demo/…numaralama_ilerleme.png).
    EXPECT_EQ(road.value(QStringLiteral("numaralama_ilerleme"), QStringLiteral("caption")), QStringLiteral("Lütfen bekleyin..."));
    EXPECT_EQ(road.value(QStringLiteral("numaralama_bitti"), QStringLiteral("moving")), QStringLiteral("1"))
        << "the bar was never seen moving";
    // The whole year on the printed trial balance: the main accounts of the
    // everyday vouchers and totals that balance.
    const QString printed = pdfText(pdf_);
    for (const char *account : {"100 KASA", "102 BANKALAR", "120 ALICILAR", "191 İNDİRİLECEK KDV", "320 SATICILAR",
                                "391 HESAPLANAN KDV", "600 YURT İÇİ SATIŞLAR"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(account))) << account << " not in\n" << printed.toStdString();
    const QRegularExpressionMatch total =
        QRegularExpression(QStringLiteral("TOPLAM ([0-9.]+,[0-9]{2}) ([0-9.]+,[0-9]{2})")).match(printed);
    ASSERT_TRUE(total.hasMatch()) << printed.toStdString();
    EXPECT_EQ(total.captured(1), total.captured(2));
    EXPECT_GT(QString(total.captured(1)).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(),
              100000.0);
}

// The official journal of January on the demo office, walked under an X
// server of its own: the book's window from the ledger's panel (its vouchers
// numbered on the way), the last day typed, "Yevmiye Defteri (Resmi)" from
// the window's menu; in the real preview the book saved as PDF and printed
// through the print dialog on the CUPS "PDF" queue; the question of its date
// answered yes. The date is stored, and a new voucher typed for 15 January
// gets the first day after the printed month.
TEST_F(WalkTest, TheOfficialJournalOfJanuaryPrintedClosesJanuaryToNewVouchers)
{
    if (const QString missing = quxor::testing::CupsPdfQueue::missing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    ASSERT_NO_FATAL_FAILURE(buildDemoOffice());
    pictures(QStringLiteral("resmi_defter"));
    const QString year = demoYearFile(taxpayer());
    ASSERT_FALSE(year.isEmpty());
    extra_ = {{QStringLiteral("QUXOR_WALK_YEAR_FILE"), year}};
    const Run setUp = walk(QStringLiteral("first"));
    ASSERT_EQ(setUp.failure(), QString()) << setUp.output.toStdString();
    quxor::testing::CupsPdfQueue queue;
    ASSERT_NO_FATAL_FAILURE(xServer(extra_));
    const Run road = walk(QStringLiteral("resmi_defter"));
    ASSERT_EQ(road.failure(), QString()) << road.output.toStdString();
    ASSERT_TRUE(road.finished) << "steps: " << road.steps().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(road.exitCode, 0) << road.output.toStdString();
    EXPECT_EQ(road.value(QStringLiteral("yevmiye_defteri_ocak"), QStringLiteral("ilk")), QStringLiteral("01.01.2024"));
    EXPECT_EQ(road.value(QStringLiteral("resmi_yazici"), QStringLiteral("printer")), QStringLiteral("PDF"));
    EXPECT_TRUE(road.value(QStringLiteral("resmi_soru"), QStringLiteral("text"))
                    .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
                    .contains(QStringLiteral("'31.01.2024' Tarihini Resmi Döküm Tarihi Olarak Onaylıyor musunuz?")))
        << road.value(QStringLiteral("resmi_soru"), QStringLiteral("text")).toStdString();
    // The book as the preview saved it: the firm and January's vouchers, no later month.
    const QString book = pdfText(pdf_);
    EXPECT_TRUE(book.contains(taxpayer())) << book.toStdString();
    EXPECT_TRUE(book.contains(QStringLiteral("31.01.2024")) || book.contains(QStringLiteral("31/01/2024"))) << book.toStdString();
    EXPECT_FALSE(book.contains(QStringLiteral(".02.2024")) || book.contains(QStringLiteral("/02/2024"))) << book.toStdString();
    // The print on the queue: as many pages as the saved book.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf_});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(pages.hasMatch());
    EXPECT_FALSE(queue.waitForPages(pages.captured(1).toInt()).isEmpty())
        << "CUPS wrote no " << pages.captured(1).toStdString() << "-page PDF into "
        << quxor::testing::CupsPdfQueue::folder().toStdString();
    // The date is the book's, and January takes no new voucher.
    qx::DbConnectionPtr cn = qx::DbConnection::open(year, qx::DbEngine::Sqlite);
    ASSERT_TRUE(cn);
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Resmi Döküm Tarihi] FROM MUH_Firma")).toDouble(), qx::dayNumber(QDate(2024, 1, 31)));
    cn->close();
    const QString card = road.value(QStringLiteral("fis_bilgi_ocak"), QStringLiteral("kart"));
    const QStringList fields = card.split(u'|');
    const auto holds = [&fields](const QDate &d) {
        return fields.contains(d.toString(QStringLiteral("dd.MM.yyyy"))) ||
               fields.contains(QString::number(qx::dayNumber(d)));
    };
    EXPECT_TRUE(holds(QDate(2024, 2, 1)) && !holds(QDate(2024, 1, 15))) << card.toStdString();
}

// A backup of the demo office taken from the launcher's menu under an X
// server: the backup folder chosen in its dialog, the general backup handed
// to the updater, its zip; then the demo taxpayer's year end run from the
// ledger's menu: the expenses reflected and the income statement closed to
// 590, whose profit the closing voucher carries away. The office restored from
// the zip as the README tells (the data folder replaced by the zip's) has the
// year open again.
TEST_F(WalkTest, TheDemoYearEndClosesTo590AndTheBackupRestoredTakesItBack)
{
    ASSERT_NO_FATAL_FAILURE(buildDemoOffice());
    pictures(QStringLiteral("yedek"));
    const QString year = demoYearFile(taxpayer());
    ASSERT_FALSE(year.isEmpty());
    const QString backups = path(QStringLiteral("yedekler"));
    ASSERT_TRUE(QDir().mkpath(backups));
    extra_ = {{QStringLiteral("QUXOR_WALK_YEAR_FILE"), year}, {QStringLiteral("QUXOR_WALK_BACKUP_DIR"), backups}};
    const Run setUp = walk(QStringLiteral("first"));
    ASSERT_EQ(setUp.failure(), QString()) << setUp.output.toStdString();
    ASSERT_NO_FATAL_FAILURE(xServer(extra_));
    const Run road = walk(QStringLiteral("yedek"));
    ASSERT_EQ(road.failure(), QString()) << road.output.toStdString();
    ASSERT_TRUE(road.finished) << "steps: " << road.steps().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(road.exitCode, 0) << road.output.toStdString();
    EXPECT_EQ(road.value(QStringLiteral("yedek_dizini"), QStringLiteral("title")), QStringLiteral("Yedeklenecek Klasörü Seçin:"));
    EXPECT_TRUE(road.value(QStringLiteral("yedek_dizini_bildirim"), QStringLiteral("text")).contains(QStringLiteral("Yedekleme Dizini Başarıyla Değiştirildi.")))
        << road.value(QStringLiteral("yedek_dizini_bildirim"), QStringLiteral("text")).toStdString();
    EXPECT_TRUE(road.value(QStringLiteral("yedek_genel_ileti"), QStringLiteral("text")).contains(QStringLiteral("Yedekleme başlatıldı.")))
        << road.value(QStringLiteral("yedek_genel_ileti"), QStringLiteral("text")).toStdString();
    const QFileInfoList zips = QDir(backups + QStringLiteral("/_Genel")).entryInfoList({QStringLiteral("*.zip")}, QDir::Files);
    ASSERT_EQ(zips.size(), 1);
    // The year end: one closing voucher without income-statement accounts (the
    // cost accounts 7xx close there against their reflections), whose 590 line
    // carries the year's profit: the income less the expenses of the everyday vouchers.
    const auto figures = [](const QString &file) {
        struct Figures { int closings = 0, incomeLinesInClosing = -1; double profit = 0, closed590 = 0; };
        Figures f;
        qx::DbConnectionPtr cn = qx::DbConnection::open(file, qx::DbEngine::Sqlite);
        if (!cn)
            return f;
        f.closings = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE [Fiş Tipi] = 5 AND Kontrol <> 0")).toInt();
        f.incomeLinesInClosing = ServiceDb::value(cn, QStringLiteral(
            "SELECT COUNT(*) FROM MUH_YevmiyeDetay AS D INNER JOIN MUH_YevmiyeAna AS A ON A.RowID = D.YevmiyeRowID "
            "WHERE A.[Fiş Tipi] = 5 AND A.Kontrol <> 0 AND D.[Hesap Kodu] LIKE '6%'")).toInt();
        f.closed590 = ServiceDb::value(cn, QStringLiteral(
            "SELECT COALESCE( SUM( CASE WHEN D.BA = 0 THEN D.Tutar ELSE -D.Tutar END ), 0 ) FROM MUH_YevmiyeDetay AS D "
            "INNER JOIN MUH_YevmiyeAna AS A ON A.RowID = D.YevmiyeRowID WHERE A.[Fiş Tipi] = 5 AND A.Kontrol <> 0 "
            "AND D.[Hesap Kodu] LIKE '590%'")).toDouble();
        f.profit = ServiceDb::value(cn, QStringLiteral(
            "SELECT COALESCE( SUM( CASE WHEN D.BA = 1 THEN D.Tutar ELSE -D.Tutar END ), 0 ) FROM MUH_YevmiyeDetay AS D "
            "INNER JOIN MUH_YevmiyeAna AS A ON A.RowID = D.YevmiyeRowID WHERE A.Kontrol <> 0 AND A.[Kaynak Program] <> 7 "
            "AND ( D.[Hesap Kodu] LIKE '6%' OR D.[Hesap Kodu] LIKE '7%' ) AND D.[Hesap Kodu] NOT LIKE '69%'")).toDouble();
        cn->close();
        return f;
    };
    const auto closed = figures(year);
    EXPECT_EQ(closed.closings, 1);
    EXPECT_EQ(closed.incomeLinesInClosing, 0) << "the income statement went into the closing voucher, not to 590";
    EXPECT_GT(closed.profit, 0.0);
    EXPECT_NEAR(closed.closed590, closed.profit, 0.005) << "590 does not carry the year's profit";
    // The first quarter's income statement after the year end shows its expenses.
    const QString statement = pdfText(path(QStringLiteral("bilanco.pdf")));
    EXPECT_TRUE(statement.contains(QRegularExpression(QStringLiteral("G[İI]DERLER[İI][^\\n]*[1-9][0-9.]*,[0-9]{2}"))))
        << statement.toStdString();
    // Restored as the README tells: the program closed, the data folder
    // replaced by the one in the zip.
    QProcess list;
    list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zips.first().absoluteFilePath()});
    ASSERT_TRUE(list.waitForFinished(60000));
    const bool withFolder = QString::fromUtf8(list.readAllStandardOutput()).startsWith(QStringLiteral("_data/"));
    ASSERT_TRUE(QDir().rename(root_ + QStringLiteral("_data"), root_ + QStringLiteral("_data.before")));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-q"), zips.first().absoluteFilePath(), QStringLiteral("-d"),
                                          withFolder ? root_ : root_ + QStringLiteral("_data")});
    ASSERT_TRUE(unzip.waitForFinished(120000));
    ASSERT_EQ(unzip.exitCode(), 0) << unzip.readAll().toStdString();
    const auto restored = figures(year);
    EXPECT_EQ(restored.closings, 0) << "the restored year still has its closing voucher";
    EXPECT_NEAR(restored.profit, closed.profit, 0.005) << "the everyday vouchers changed";
}

// The menu crawl on the demo office, on either engine, in shards: each
// shard crawls a slice of one place's entries (the launcher, the ledger
// window, the voucher list, the voucher editor), activated the way a user
// reaches them (menu bar, the chrome's menu, task panel, shortcut key), and
// then every entry of each window they open (depth 2). What each entry did
// is a row of build/menu-crawl/<shard>.tsv (…-pg.tsv on PostgreSQL), and
// all shards' rows with their counts are build/menu-crawl.tsv
// (menu-crawl-pg.tsv). An entry that does nothing fails, and so does one
// that says its window is not in this version; both by their keys.
// The walk's own process stays on SQLite while it installs the program; the
// office is put on the server by serverOffice().
struct CrawlCase {
    const char *shard;   // the shard's name, the test's prefix
    const char *places;  // QUXOR_WALK_CRAWL_PLACES: "place[:k/n],…"
    qx::DbEngine engine;
};
void PrintTo(const CrawlCase &c, std::ostream *os) { *os << c.shard << " (" << c.places << ")"; }
std::string crawlCaseName(const ::testing::TestParamInfo<CrawlCase> &info)
{
    return info.param.engine == qx::DbEngine::Postgres ? "Pg" : "Sqlite";
}
class MenuCrawlTest : public WalkTest, public ::testing::WithParamInterface<CrawlCase>
{
protected:
    bool pg() const { return GetParam().engine == qx::DbEngine::Postgres; }
    // The demo office on the server: the walk's taxpayer with a year of vouchers,
    // and a single-user installation whose settings name the server.
    void pgOffice()
    {
        QString database;
        serverOffice(QStringLiteral("qxcrawl"), &database);
        if (HasFatalFailure() || IsSkipped())
            return;
        QString err;
        quxor::testing::DemoLedgerSpec spec;
        spec.mukDir = mdlQuxorDB::puMukDirOf_str(3, taxpayer());
        spec.yearFile = QStringLiteral("2024muh.wdb");
        spec.firmName = taxpayer();
        spec.taxKind = 1;
        spec.salesPerMonth = 3;
        spec.purchasesPerMonth = 2;
        ASSERT_GT(quxor::testing::buildDemoLedger(spec, &err), 0) << err.toStdString();
        mdlQuxorDB::shutdown();
        serverInstallation(database);
    }
    void TearDown() override
    {
        if (pg()) {
            mdlQuxorDB::shutdown();
            mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
            ServiceDb::setEngine(qx::DbEngine::Sqlite);
        }
        WalkTest::TearDown();
    }
    // The columns of a crawl table's row.
    static QStringList columns() { return {QStringLiteral("pencere"), QStringLiteral("yer"), QStringLiteral("derinlik"),
                                           QStringLiteral("giriş"), QStringLiteral("anahtar"), QStringLiteral("yol"),
                                           QStringLiteral("sonuç"), QStringLiteral("metin"), QStringLiteral("açtığı"),
                                           QStringLiteral("satırlar"), QStringLiteral("süre (ms)")}; }
    // The counts line of a crawl table, from its rows (columns() each).
    static QString summary(const QList<QStringList> &rows)
    {
        QMap<QString, int> outcomes;
        int notInVersion = 0, modulesNotBuilt = 0, windows = 0, deepEntries = 0, shared = 0, entries = 0;
        for (const QStringList &r : rows) {
            const QString &outcome = r.at(6), &text = r.at(7);
            if (outcome == QLatin1String("ortak")) {
                shared += text.toInt();
                continue;
            }
            ++entries;
            ++outcomes[outcome];
            // A module this build does not make says so; any other entry that
            // says it is not in this version has no window yet.
            if (text.contains(QStringLiteral("modülü bu sürümde bulunmuyor")))
                ++modulesNotBuilt;
            else if (text.contains(QStringLiteral("bu sürümde bulunmuyor")))
                ++notInVersion;
            if (r.at(2) != QLatin1String("1"))
                ++deepEntries;
            // A window crawled in its turn: the row that opened it names it as its own place.
            if (!r.at(8).isEmpty() && r.at(8) == r.at(1) + QStringLiteral(" › ") + r.at(4))
                ++windows;
        }
        return QStringLiteral("# %1 giriş (%10 açılan %11 pencerenin içinde): %2 pencere açıyor, %3 \"bu sürümde "
                              "bulunmuyor\" diyor, %9 \"modülü bu sürümde bulunmuyor\" diyor, %4 başka ileti gösteriyor, "
                              "%5 işaret değiştiriyor, %6 seçili, %7 kapalı, %8 tepkisiz; açılan pencerelerin %12 ortak "
                              "girişi (Modüller) yalnız birinci düzeyde")
            .arg(entries)
            .arg(outcomes.value(QStringLiteral("pencere")) + outcomes.value(QStringLiteral("kapandı")) +
                 outcomes.value(QStringLiteral("değişti")) + outcomes.value(QStringLiteral("çıkış")))
            .arg(notInVersion)
            .arg(outcomes.value(QStringLiteral("ileti")) - notInVersion - modulesNotBuilt)
            .arg(outcomes.value(QStringLiteral("işaret")))
            .arg(outcomes.value(QStringLiteral("seçili")))
            .arg(outcomes.value(QStringLiteral("kapalı")))
            .arg(outcomes.value(QStringLiteral("yok")))
            .arg(modulesNotBuilt)
            .arg(deepEntries)
            .arg(windows)
            .arg(shared);
    }
    // A table file written whole under a temporary name, then renamed.
    static bool writeTable(const QString &file, const QList<QStringList> &rows)
    {
        QStringList lines{summary(rows), columns().join(QLatin1Char('\t'))};
        for (const QStringList &r : rows)
            lines << r.join(QLatin1Char('\t'));
        const QString temp = file + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
        QFile f(temp);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0)
            return false;
        f.close();
        QFile::remove(file);
        return QFile::rename(temp, file);
    }
    // The rows of every shard's table in `dir` of this engine, in the shards' order.
    static QList<QStringList> shardRows(const QString &dir, bool pg)
    {
        QList<QStringList> rows;
        const QDir d(dir);
        for (const QString &f : d.entryList({pg ? QStringLiteral("*-pg.tsv") : QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
            if (!pg && f.endsWith(QStringLiteral("-pg.tsv")))
                continue;
            QFile in(d.filePath(f));
            if (!in.open(QIODevice::ReadOnly))
                continue;
            const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (qsizetype i = 2; i < lines.size(); ++i)
                if (const QStringList r = lines[i].split(QLatin1Char('\t')); r.size() == columns().size())
                    rows << r;
        }
        return rows;
    }
};

// A window's lists (their row counts, "12,0") all empty; "" is a window without one.
bool emptyList(const QString &rows)
{
    return !rows.isEmpty() && QRegularExpression(QStringLiteral("^0(,0)*$")).match(rows).hasMatch();
}

// The modules whose windows are still being built: their entries without a
// window yet say "bu sürümde bulunmuyor", which the crawl counts and lets pass.
bool inModuleBeingBuilt(const QString &place)
{
    for (const char *w : {"FrmIsl_Ana", "FrmSmd_Ana"})
        if (place.startsWith(QLatin1String(w)))
            return true;
    return false;
}

// The office's entries whose windows later office work builds, by key: only
// these may say "bu sürümde bulunmuyor" (the list shrinks as they land).
QSet<QString> officeNotYetBuilt()
{
    static const char *const keys[] = {
        // Receipts and invoices, the surcharge calculator, the fee entry.
        "Ctrl+M", "panel: Gecikme Zammı Hesaplama", "panel: Toplu Muhasebe Ücret Girişi",
        // Current account and cash.
        "Ctrl+K", "Ctrl+T", "panel: Kasa Yıl Devri", "panel: Otomatik Dönem Başı Kayıtları (Kasa - Cari)",
    };
    QSet<QString> out;
    for (const char *k : keys)
        out.insert(QStringLiteral("FrmOto_Ana › ") + QString::fromUtf8(k));
    return out;
}

// The payroll's entries whose windows later payroll work builds, by key:
// only these may say "bu sürümde bulunmuyor".
QSet<QString> payrollNotYetBuilt()
{
    static const char *const keys[] = {
        // The bulk operations over every employer and their reports.
        "Alt › Raporlar › Toplu Raporlar", "panel: Toplu Raporlar (Tüm İşverenler)", "Ctrl+Shift+F3",
        "panel: Toplu Tazminat Maliyeti Raporu", "panel: Toplu XML Oluşturma (E-Bildirge)", "panel: Toplu İşlemler (Tümü)",
        // The user-defined report designer of the framework.
        "panel: Kullanıcı Tanımlı Rapor Oluştur",
        // Inside the employee list, the timesheets and the employer list.
        "Shift+F2 › Alt › Görünüm › Toplu Güncellemeye İzin Ver", "Shift+F3 › Ctrl+F3", "Shift+F5 › Alt › İşveren Listesi (csv)",
    };
    QSet<QString> out;
    for (const char *k : keys)
        out.insert(QStringLiteral("FrmPrs_Ana › ") + QString::fromUtf8(k));
    return out;
}

// The windows an entry opens whose lists stay empty on the demo office, by
// the key of the entry that opens them, with why: the demo has nothing of
// that kind, or the window fills its list on a command of its own.
QHash<QString, QString> emptyKnown()
{
    static const char *const keys[][2] = {
        {"FrmWQ_Ana › E-Devlet › E-Beyanname İşlemleri", "the demo office records no accountant (S.M./S.M.M.M.), and the window says so"},
        {"FrmPrs_Ana › panel: Ücret Pusulası", "the payroll pickers list the demo employer's March: no timesheet of March is made"},
        {"FrmPrs_Ana › panel: İşe Giriş Bildirgesi", "nobody of the first demo employer starts in March"},
        {"FrmPrs_Ana › panel: İşten Ayrılma Bildirgesi", "nobody of the first demo employer leaves in March"},
        {"FrmPrs_Ana › panel: İbraname", "nobody of the first demo employer leaves in March"},
        {"FrmPrs_Ana › panel: İstifa Dilekçesi", "nobody of the first demo employer leaves in March"},
        {"FrmWQ_Ana › Servis › S.M. / S.M.M.M. Bilgileri", "the demo office records no accountant (S.M./S.M.M.M.)"},
        {"FrmMuh_Ana › panel: Model Firma İşlemleri", "the office on the server has no model firm (the demo builder ships them on SQLite)"},
        {"FrmMuh_Ana › panel: Silinen/Değiştirilen Kayıtlar", "nothing of the demo year was deleted or changed"},
        {"FrmMuh_Ana › panel: Evrak Sihirbazı", "the demo office defines no document wizard"},
        {"FrmMuh_Ana › panel: Demirbaş İşlemleri", "the demo taxpayer keeps no fixed assets"},
        {"FrmMuh_Ana › panel: Fiş Başlık Açıklama İşlemleri", "the demo office defines no voucher header texts"},
        {"FrmMuh_Ana › panel: Stok Sair Hareket İşlemleri", "the demo taxpayer keeps no stock"},
        {"FrmMuh_Ana › panel: Stok Muhasebe Hareket İşlemleri", "the demo taxpayer keeps no stock"},
        {"FrmMuh_Ana › panel: Stok Kartı İşlemleri", "the demo taxpayer keeps no stock"},
        {"FrmMuh_Ana › panel: Transfer Cari Kodları Düzenleme İşlemleri", "the demo office has imported no transfer file"},
        {"FrmMuh_Ana › panel: Mizan", "the trial balance is listed by its own key once its range is chosen"},
        {"FrmMuhFisAna › Ctrl+F", "a new filter has no conditions yet"},
        {"FrmOto_Ana › panel: Gecikme Zammı Hesaplama", "the surcharge calculator starts without rows: the user types them"},
        {"FrmOto_Ana › panel: Cari Hareket Tahakkukları", "the demo office posted no accrual outside the cash (the fee accruals come with the current accounts)"},
        {"FrmOto_Ana › panel: Silinen - Değiştirilen Kayıtlar ( Cari )", "nothing of the demo's current accounts was deleted or changed"},
        {"FrmOto_Ana › panel: Silinen - Değiştirilen Kayıtlar ( Kasa )", "nothing of the demo's cash was deleted or changed"},
        {"FrmIsl_Ana 2018 › panel: Açıklama Kayıt İşlemleri", "the demo's 2018 books keep no description records"},
        {"FrmIsl_Ana 2018 › panel: Kullanıcı Tanımlı Rapor Oluştur", "the demo office saved no business-ledger user report"},
        {"FrmIsl_Ana 2024 › panel: Hizmet Satışları alt türü işlemleri", "the demo taxpayer registered no service sub-type"},
        {"FrmIsl_Ana 2024 › panel: Ticari Mal alt türü işlemleri", "the demo taxpayer registered no goods sub-type"},
        {"FrmPrs_Ana › panel: Ücret Bordrosu (İşveren)", "the demo employers have no timesheets yet, so March's register has no rows"},
    };
    QHash<QString, QString> out;
    for (const auto &k : keys)
        out.insert(QString::fromUtf8(k[0]), QString::fromUtf8(k[1]));
    return out;
}

// The entries the crawl finds quiet that are known, by their keys (place ›
// key). Each is a fault of its window not mended yet, reported in the
// crawl's table; the test fails on any other.
QSet<QString> quietKnown()
{
    static const char *const keys[] = {
        // Nothing is selected in the list and the command says nothing.
        "… › panel: Açıklama Düzenleme İşlemleri › düğme: İleri",
        "FrmMuh_Ana › panel: Evrak Türü Düzenleme İşlemleri › düğme: İleri",
        // The voucher line's card stores an empty new line: nothing to store.
        "FrmMuhFisDetay › Ctrl+R › F5",
        // The taxpayer list (in every module) read again shows the same list;
        // the employer list's update key opens no card.
        "… › Shift+F5 › F5", "FrmPrs_Ana › Shift+F5 › Ctrl+G",
        // A preview or print with nothing to show and no message saying so.
        "FrmMuh_Ana › panel: Ba/Bs Bildirimi › Alt › Bildirim › Mutabakat",
        "FrmMuh_Ana › panel: Stok Sair Hareket İşlemleri › Alt › Raporlar › Fiş Dökümü",
        "FrmMuh_Ana › panel: Gelir Tablosu › Ctrl+V",
        // A new user report over the empty one shows the same empty design.
        "… › panel: Kullanıcı Tanımlı Rapor Oluştur › Alt › Dosya › Yeni",
        // A declaration's figures read and calculated again show what they showed.
        "FrmMuh_Ana › panel: Kdv1 Beyannamesi › düğme: Oku", "FrmMuh_Ana › panel: Kdv1 Beyannamesi › düğme: Hesapla",
        "FrmMuh_Ana › panel: Kdv2 Beyannamesi › düğme: Oku", "FrmMuh_Ana › panel: Kdv2 Beyannamesi › düğme: Hesapla",
        "FrmMuh_Ana › panel: Kdv4 Beyannamesi › düğme: Oku", "FrmMuh_Ana › panel: Kdv4 Beyannamesi › düğme: Hesapla",
        "FrmMuh_Ana › panel: Muhtasar ve Prim Hizmet Beyannamesi › düğme: Oku",
        "FrmMuh_Ana › panel: Muhtasar ve Prim Hizmet Beyannamesi › düğme: Hesapla",
        "FrmMuh_Ana › panel: Geçici Vergi Beyannamesi › düğme: Oku",
        "FrmMuh_Ana › panel: Geçici Vergi Beyannamesi › düğme: Hesapla",
        "FrmMuh_Ana › panel: Kurumlar Vergisi Beyannamesi › düğme: Hesapla",
        "FrmIsl_Ana 2018 › panel: Kdv-1 › düğme: Oku", "FrmIsl_Ana 2018 › panel: Kdv-1 › düğme: Hesapla",
        "FrmIsl_Ana 2018 › panel: Kdv-2 › düğme: Oku", "FrmIsl_Ana 2018 › panel: Kdv-2 › düğme: Hesapla",
        "FrmIsl_Ana 2018 › panel: Gelir Stopaj Beyannamesi › düğme: Oku",
        "FrmIsl_Ana 2018 › panel: Gelir Stopaj Beyannamesi › düğme: Hesapla",
        "FrmIsl_Ana 2018 › panel: Geçici Vergi › düğme: Oku", "FrmIsl_Ana 2018 › panel: Geçici Vergi › düğme: Hesapla",
        "FrmIsl_Ana 2024 › panel: Muhtasar ve Prim Hizmet Beyannamesi › düğme: Oku",
        "FrmIsl_Ana 2024 › panel: Muhtasar ve Prim Hizmet Beyannamesi › düğme: Hesapla",
        // The calculator showing 0 (in every window that has it): its clear,
        // memory, copy and operator keys change nothing a person sees.
        "… › Ctrl+F9 › düğme: MC", "… › Ctrl+F9 › düğme: MR", "… › Ctrl+F9 › düğme: MS", "… › Ctrl+F9 › düğme: M+",
        "… › Ctrl+F9 › düğme: M-", "… › Ctrl+F9 › düğme: ←", "… › Ctrl+F9 › düğme: CE", "… › Ctrl+F9 › düğme: C",
        "… › Ctrl+F9 › düğme: +/-", "… › Ctrl+F9 › düğme: √", "… › Ctrl+F9 › düğme: /", "… › Ctrl+F9 › düğme: .",
        "… › Ctrl+F9 › düğme: +", "… › Ctrl+F9 › düğme: Kopyala",
        // The note page's bold key with no text chosen.
        "… › Ctrl+F8 › Ctrl+K",
        // The petition editor's left alignment on text that is left-aligned already.
        "FrmOto_Ana › panel: Dilekçe Dizaynı › düğme: Sola Hizala",
    };
    QSet<QString> out;
    for (const char *k : keys)
        out.insert(QString::fromUtf8(k));
    return out;
}
// A key on a known list: by itself, or by its end where the list names one
// as "… › <end>" (the same window in every place).
bool onList(const QSet<QString> &known, const QString &key)
{
    if (known.contains(key))
        return true;
    for (qsizetype at = key.indexOf(QStringLiteral(" › ")); at >= 0; at = key.indexOf(QStringLiteral(" › "), at + 1))
        if (known.contains(QStringLiteral("…") + key.mid(at)))
            return true;
    return false;
}

TEST_P(MenuCrawlTest, ActivatesEveryEntryAndEveryEntryOfTheWindowsTheyOpen)
{
    // On two cores the PostgreSQL crawl's first start has missed the walk's
    // 60 s limit while the other PostgreSQL walks ran; until that wait is
    // understood it runs where there are cores to spare.
    if (pg() && QThread::idealThreadCount() < 4 && qEnvironmentVariableIsEmpty("QUXOR_WALK_CRAWL_PG"))
        GTEST_SKIP() << "PostgreSQL crawl needs 4 cores or QUXOR_WALK_CRAWL_PG=1";
    if (pg()) {
        ASSERT_NO_FATAL_FAILURE(pgOffice());
        if (IsSkipped())
            return;
    } else {
        root_ = path(QStringLiteral("demo-data")) + QLatin1Char('/');
        QProcess builder;
        builder.setProcessChannelMode(QProcess::MergedChannels);
        builder.start(QStringLiteral(QUXOR_WALK_DEMO_BUILDER), {root_});
        ASSERT_TRUE(builder.waitForFinished(300000));
        ASSERT_EQ(builder.exitCode(), 0) << builder.readAll().toStdString();
    }
    const QString shard = QString::fromUtf8(GetParam().shard);
    pictures((pg() ? QStringLiteral("crawl-pg/") : QStringLiteral("crawl/")) + shard);
    const QStringList args = pg() ? QStringList() : QStringList{QStringLiteral("--data-root"), root_};
    std::unique_ptr<QProcess> f = start(QStringLiteral("first"), {program_, path(QStringLiteral("ayarlar"))}, extra_, args);
    ASSERT_TRUE(f->waitForStarted(10000));
    const Run first = finish(*f, QStringLiteral("first"));
    ASSERT_EQ(first.failure(), QString()) << first.output.toStdString();

    extra_.insert(QStringLiteral("QUXOR_WALK_CRAWL_PLACES"), QString::fromUtf8(GetParam().places));
    extra_.insert(QStringLiteral("QUXOR_WALK_CRAWL_DEPTH"), QStringLiteral("2"));
    // Its prints go to the test queue, which CUPS writes into /dev/null
    // (scripts/print-queue makes it), never to a real printer or ~/PDF;
    // without the queue there is no default printer and a print says so.
    for (const char *var : {"PRINTER", "LPDEST"})
        extra_.insert(QLatin1String(var), QStringLiteral("QUXOR-TEST"));
    std::unique_ptr<QProcess> p = start(QStringLiteral("crawl"), {program_, path(QStringLiteral("ayarlar"))}, extra_, args);
    ASSERT_TRUE(p->waitForStarted(10000));
    const Run crawl = finish(*p, QStringLiteral("crawl"), 900000);
    ASSERT_TRUE(crawl.finished) << crawl.output.toStdString();

    // The shard's table: one row per entry.
    QMap<QString, int> planned, listed;
    QList<QStringList> rows;
    QStringList nothing, notInVersion, empty;
    const QSet<QString> officeLater = officeNotYetBuilt() + payrollNotYetBuilt();
    for (const QJsonObject &o : crawl.lines) {
        const QString place = o.value(QStringLiteral("place")).toString();
        if (o.contains(QStringLiteral("planned"))) {
            planned[place] += o.value(QStringLiteral("planned")).toInt();
            continue;
        }
        if (o.contains(QStringLiteral("shared"))) {
            // The shared group a window that an entry opened has, not run there again.
            rows << QStringList{QString(), place, QStringLiteral("2"), QStringLiteral("Modüller"), QStringLiteral("Alt › Modüller"),
                                QStringLiteral("menü"), QStringLiteral("ortak"),
                                QString::number(o.value(QStringLiteral("shared")).toInt()), QString(), QString(), QString()};
            continue;
        }
        if (!o.contains(QStringLiteral("outcome")) || !o.value(QStringLiteral("counted")).toBool(true))
            continue;
        const QString outcome = o.value(QStringLiteral("outcome")).toString();
        const QString text = o.value(QStringLiteral("text")).toString();
        const QString key = place + QStringLiteral(" › ") + o.value(QStringLiteral("key")).toString();
        ++listed[place];
        if (outcome == QLatin1String("yok"))
            nothing << key;
        if (text.contains(QStringLiteral("bu sürümde bulunmuyor")) && !text.contains(QStringLiteral("modülü bu sürümde bulunmuyor")) &&
            !inModuleBeingBuilt(place) && !officeLater.contains(key))
            notInVersion << key;
        if (o.contains(QStringLiteral("rows")) && emptyList(o.value(QStringLiteral("rows")).toString()))
            empty << key;
        QStringList r;
        for (const char *field : {"window", "place", "depth", "entry", "key", "via", "outcome", "text", "deep", "rows", "took"}) {
            const QJsonValue v = o.value(QLatin1String(field));
            r << (v.isDouble() ? QString::number(v.toInt()) : v.toString()).simplified();
        }
        rows << r;
    }
    const QString build = qEnvironmentVariable("QUXOR_BUILD_DIR");
    const QString dir = (build.isEmpty() ? path(QString()) : build) + QStringLiteral("/menu-crawl");
    QDir().mkpath(dir);
    ASSERT_TRUE(writeTable(dir + QLatin1Char('/') + shard + (pg() ? QStringLiteral("-pg.tsv") : QStringLiteral(".tsv")), rows));
    // Every shard's rows so far, in one table with its counts.
    ASSERT_TRUE(writeTable(dir + (pg() ? QStringLiteral("/../menu-crawl-pg.tsv") : QStringLiteral("/../menu-crawl.tsv")),
                           shardRows(dir, pg())));

    EXPECT_EQ(crawl.failure(), QString()) << crawl.output.toStdString();
    EXPECT_EQ(crawl.exitCode, 0) << crawl.output.toStdString();
    // An entry that does nothing, or says its window is not in this version,
    // fails by its key unless it is one of the known ones below; a known one
    // that works now is named, to be taken off.
    const QSet<QString> known = quietKnown();
    QStringList newlyQuiet, mended;
    for (const QString &key : nothing + notInVersion)
        if (!onList(known, key))
            newlyQuiet << key;
    for (const QStringList &r : rows)
        if ((known.contains(r.at(1) + QStringLiteral(" › ") + r.at(4)) || officeLater.contains(r.at(1) + QStringLiteral(" › ") + r.at(4))) &&
            r.at(6) != QLatin1String("yok") && !r.at(7).contains(QStringLiteral("bu sürümde bulunmuyor")))
            mended << r.at(1) + QStringLiteral(" › ") + r.at(4);
    EXPECT_EQ(newlyQuiet, QStringList()) << summary(rows).toStdString();
    // A window whose lists all stay empty on the demo office fails the same
    // way, unless the demo has nothing for it (emptyKnown()).
    const QHash<QString, QString> emptyOk = emptyKnown();
    QStringList newlyEmpty;
    for (const QString &key : empty)
        if (!emptyOk.contains(key))
            newlyEmpty << key;
    EXPECT_EQ(newlyEmpty, QStringList()) << "windows whose lists stay empty on the demo office";
    if (!mended.isEmpty())
        std::cout << "known quiet or unbuilt entries that reacted in this run (take them off quietKnown(), officeNotYetBuilt() or payrollNotYetBuilt()): "
                  << mended.join(QStringLiteral("; ")).toStdString() << std::endl;
    // Every planned entry has its row, in the shard's places and in the windows they opened.
    for (const QString &part : QString::fromUtf8(GetParam().places).split(QLatin1Char(','))) {
        const QString place = part.section(QLatin1Char(':'), 0, 0);
        EXPECT_GT(planned.value(place), 0) << place.toStdString();
    }
    for (auto it = planned.cbegin(); it != planned.cend(); ++it)
        EXPECT_EQ(listed.value(it.key()), it.value()) << it.key().toStdString();
    std::cout << shard.toStdString() << ": " << summary(rows).toStdString() << std::endl;
}

// The other modules' places on SQLite: their demo books (testing/fixtures/
// quxor_demo_root) are built there only; the office on the server carries
// the general ledger's demo year. Defined first, the longest first: with
// equal costs CTest starts tests in this order, and a long shard started
// last is the whole run's tail.
#define QUXOR_CRAWL_SHARD_SQLITE(name, places)                                                                 \
    INSTANTIATE_TEST_SUITE_P(Crawl##name, MenuCrawlTest,                                                        \
                             ::testing::Values(CrawlCase{#name, places, qx::DbEngine::Sqlite}), crawlCaseName)
QUXOR_CRAWL_SHARD_SQLITE(Prs0, "FrmPrs_Ana:0/3");
QUXOR_CRAWL_SHARD_SQLITE(Prs1, "FrmPrs_Ana:1/3");
QUXOR_CRAWL_SHARD_SQLITE(Prs2, "FrmPrs_Ana:2/3");
QUXOR_CRAWL_SHARD_SQLITE(Isl2018a, "FrmIsl_Ana 2018:0/3");
QUXOR_CRAWL_SHARD_SQLITE(Isl2018b, "FrmIsl_Ana 2018:1/3");
QUXOR_CRAWL_SHARD_SQLITE(Isl2018c, "FrmIsl_Ana 2018:2/3");
QUXOR_CRAWL_SHARD_SQLITE(Isl2024a, "FrmIsl_Ana 2024:0/2");
QUXOR_CRAWL_SHARD_SQLITE(Isl2024b, "FrmIsl_Ana 2024:1/2");
QUXOR_CRAWL_SHARD_SQLITE(Smd0, "FrmSmd_Ana:0/2");
QUXOR_CRAWL_SHARD_SQLITE(Smd1, "FrmSmd_Ana:1/2");
QUXOR_CRAWL_SHARD_SQLITE(Oto0, "FrmOto_Ana:0/2");
QUXOR_CRAWL_SHARD_SQLITE(Oto1, "FrmOto_Ana:1/2");
QUXOR_CRAWL_SHARD_SQLITE(OtoVrg, "FrmOtoVrgIslem");

// The shards: each one place's entries, or a slice of them (k/n: those whose
// index is k modulo n), with the windows they open; each runs in a couple of
// minutes. A module's crawl adds its place to MenuCrawl.cpp's table and its
// shards here.
#define QUXOR_CRAWL_SHARD(name, places)                                                                        \
    INSTANTIATE_TEST_SUITE_P(Crawl##name, MenuCrawlTest,                                                        \
                             ::testing::Values(CrawlCase{#name, places, qx::DbEngine::Sqlite},                 \
                                               CrawlCase{#name, places, qx::DbEngine::Postgres}),              \
                             crawlCaseName)
QUXOR_CRAWL_SHARD(Launcher, "FrmWQ_Ana");
QUXOR_CRAWL_SHARD(Ledger0, "FrmMuh_Ana:0/12");
QUXOR_CRAWL_SHARD(Ledger1, "FrmMuh_Ana:1/12");
QUXOR_CRAWL_SHARD(Ledger2, "FrmMuh_Ana:2/12");
QUXOR_CRAWL_SHARD(Ledger3, "FrmMuh_Ana:3/12");
QUXOR_CRAWL_SHARD(Ledger4, "FrmMuh_Ana:4/12");
QUXOR_CRAWL_SHARD(Ledger5, "FrmMuh_Ana:5/12");
QUXOR_CRAWL_SHARD(Ledger6, "FrmMuh_Ana:6/12");
QUXOR_CRAWL_SHARD(Ledger7, "FrmMuh_Ana:7/12");
QUXOR_CRAWL_SHARD(Ledger8, "FrmMuh_Ana:8/12");
QUXOR_CRAWL_SHARD(Ledger9, "FrmMuh_Ana:9/12");
QUXOR_CRAWL_SHARD(Ledger10, "FrmMuh_Ana:10/12");
QUXOR_CRAWL_SHARD(Ledger11, "FrmMuh_Ana:11/12");
QUXOR_CRAWL_SHARD(VoucherList0, "FrmMuhFisAna:0/4");
QUXOR_CRAWL_SHARD(VoucherList1, "FrmMuhFisAna:1/4");
QUXOR_CRAWL_SHARD(VoucherList2, "FrmMuhFisAna:2/4");
QUXOR_CRAWL_SHARD(VoucherList3, "FrmMuhFisAna:3/4");
QUXOR_CRAWL_SHARD(VoucherEditor, "FrmMuhFisDetay");

// The walk in workstation mode on PostgreSQL: two programs of two
// installations against one main machine. The first makes the taxpayer, types
// the vouchers, prints the trial balance and keeps the first voucher open; the
// second is refused that voucher with the first one's name; the main machine's
// "KAPAT" then ends both programs with 0.
TEST_F(WalkTest, TwoWorkstationsOnPgShareTheLedgerAndEndWithTheMainMachine)
{
    QString database;
    serverOffice(QStringLiteral("qxwalk"), &database);
    if (HasFatalFailure() || IsSkipped())
        return;
    newYearFile_ = DataRootBuilder::yearFile(root_, {3, newTaxpayer(), 2024});
    mdlQuxorDB::shutdown();

    MainMachine main;
    main.dataRoot = root_;
    ASSERT_TRUE(main.listen());
    // Two installations in workstation mode on the office server.
    const Workstation a = workstation(QStringLiteral("ws1"), main, database), b = workstation(QStringLiteral("ws2"), main, database);
    ASSERT_FALSE(a.program.isEmpty());
    ASSERT_FALSE(b.program.isEmpty());
    ASSERT_NO_FATAL_FAILURE(usersDocument(a, {b}));

    const QMap<QString, QString> common = {{QStringLiteral("QUXOR_WALK_ENGINE"), QStringLiteral("pg")},
                                           {QStringLiteral("QUXOR_WALK_YEARLY_DECLARATION"),
                                            QStringLiteral("Gelir Vergisi Beyannamesi")}};
    QMap<QString, QString> first = common, second = common;
    first.insert(QStringLiteral("QUXOR_WALK_NEW_TAXPAYER"), newTaxpayer());
    first.insert(QStringLiteral("QUXOR_WALK_USER"), QStringLiteral("AYŞE"));
    first.insert(QStringLiteral("QUXOR_WALK_PASSWORD"), QStringLiteral("ayse1234"));
    second.insert(QStringLiteral("QUXOR_WALK_TAXPAYER"), newTaxpayer());
    second.insert(QStringLiteral("QUXOR_WALK_USER"), QStringLiteral("MEHMET"));
    second.insert(QStringLiteral("QUXOR_WALK_PASSWORD"), QStringLiteral("mehmet12"));
    const auto waitedFor = [this](const QString &which, const QString &step, QProcess &p, int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && p.state() != QProcess::NotRunning) {
            for (const QJsonObject &o : reported(which))
                if (o.value(QStringLiteral("step")).toString() == step && o.value(QStringLiteral("ok")).toBool())
                    return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            p.waitForFinished(50);
        }
        return false;
    };
    pictures(QStringLiteral("pg-1"));
    std::unique_ptr<QProcess> pa = start(QStringLiteral("ws_a"), a, first, {});
    ASSERT_TRUE(pa->waitForStarted(10000));
    const bool held = waitedFor(QStringLiteral("ws_a"), QStringLiteral("kapat_bekleniyor"), *pa, 240000);
    std::unique_ptr<QProcess> pb;
    bool refused = false;
    if (held) {
        pictures(QStringLiteral("pg-2"));
        pb = start(QStringLiteral("ws_b"), b, second, {});
        EXPECT_TRUE(pb->waitForStarted(10000));
        refused = waitedFor(QStringLiteral("ws_b"), QStringLiteral("kapat_bekleniyor"), *pb, 120000);
    }
    // The close order, to both.
    main.sendAll(QStringLiteral("KAPAT"));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000 &&
           (pa->state() != QProcess::NotRunning || (pb && pb->state() != QProcess::NotRunning)))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const Run ra = finish(*pa, QStringLiteral("ws_a"), 1000);
    ASSERT_EQ(ra.failure(), QString()) << ra.output.toStdString();
    ASSERT_TRUE(held) << "steps: " << ra.steps().join(QLatin1Char(' ')).toStdString() << ra.output.toStdString();
    ASSERT_TRUE(pb);
    const Run rb = finish(*pb, QStringLiteral("ws_b"), 1000);
    ASSERT_EQ(rb.failure(), QString()) << rb.output.toStdString();
    EXPECT_TRUE(refused) << "steps: " << rb.steps().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(main.ready(), 2);
    // Both programs ended by the close order, with 0.
    EXPECT_TRUE(ra.finished && rb.finished);
    EXPECT_EQ(ra.exitCode, 0) << ra.output.toStdString();
    EXPECT_EQ(rb.exitCode, 0) << rb.output.toStdString();
    // The second was refused the voucher with the holder's name.
    const QString told = rb.value(QStringLiteral("fis_kullanimda"), QStringLiteral("text")).replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    EXPECT_TRUE(told.contains(QStringLiteral("İlgili fiş 'AYŞE' tarafından kullanımda!"))) << told.toStdString();
    const QStringList refs = rb.value(QStringLiteral("fis_listesi"), QStringLiteral("refs")).split(QLatin1Char(' '));
    EXPECT_TRUE(refs.contains(QStringLiteral("0000001")) && refs.contains(QStringLiteral("0000002"))) << refs.join(QLatin1Char(' ')).toStdString();
    // The first one's walk: the vouchers, the trial balance and its print.
    EXPECT_EQ(ra.value(QStringLiteral("fis_2_liste"), QStringLiteral("rows")), QStringLiteral("2"));
    EXPECT_EQ(ra.value(QStringLiteral("fis_3_kaydedilmeyen_liste"), QStringLiteral("rows")), QStringLiteral("2"));
    const QStringList trial = ra.value(QStringLiteral("mizan_sonuc"), QStringLiteral("rows")).split(QLatin1Char(';'));
    for (const char *row : {"102=5.000,00/0,00", "120=0,00/5.000,00", "191=180,00/0,00", "320=0,00/1.180,00",
                            "770=1.000,00/0,00"})
        EXPECT_TRUE(trial.contains(QString::fromUtf8(row))) << row << " in " << trial.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(pdfText(pdf_).contains(QStringLiteral("TOPLAM 6.180,00 6.180,00 6.180,00 6.180,00"))) << pdfText(pdf_).toStdString();
    // The rows on the server: the model's chart, the period and the two balanced vouchers.
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::open(newYearFile_, qx::DbEngine::Postgres, &st);
    ASSERT_TRUE(cn) << st.message.toStdString();
    ASSERT_NO_FATAL_FAILURE(expectTheTwoBalancedVouchers(*cn));
    QSqlQuery q;
    ASSERT_TRUE(cn->exec(QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani"), {}, &st, qx::ErrorPolicy::Report, &q));
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toInt(), 200);
    q.finish();
    cn->close();
    mdlQuxorDB::shutdown();
    mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
    ServiceDb::setEngine(qx::DbEngine::Sqlite);
}

// The payroll module of the demo office, walked under an X server of its
// own: the launcher's "Personel Takip", an employer and March chosen in the
// employer list, the main window with the employer and month in its status
// bar, its timesheet window (Shift+F3) listing the employees and switched to
// the second timesheets (Ctrl+2), the general parameters (a range added by
// Ctrl+T, its card and a tax bracket typed, its exemption table built by
// Ctrl+I), the other
// employer chosen from the task panel's "İşveren Kayıt İşlemleri", and out
// through the launcher.
TEST_F(WalkTest, PayrollOpensForAnEmployerAndSwitchesToTheOther)
{
    ASSERT_NO_FATAL_FAILURE(buildDemoOffice());
    pictures(QStringLiteral("personel"));
    const QString first = QStringLiteral("Akdeniz Gıda Ticaret Ltd. Şti");
    const QString second = QStringLiteral("Boğaziçi Danışmanlık A.Ş");
    // The demo employer's March timesheets: the register prints them, or says it has none.
    QString file;
    for (QDirIterator it(root_, {QStringLiteral("2024prs.wdb")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString f = it.next();
        if (f.contains(QStringLiteral("Akdeniz")))
            file = f;
    }
    qx::DbConnectionPtr year = qx::DbConnection::open(file, qx::DbEngine::Sqlite);
    ASSERT_TRUE(year) << file.toStdString();
    const int march = ServiceDb::value(year, QStringLiteral("SELECT COUNT(*) FROM PRS_Puantaj WHERE [Ait Olduğu Ay] = 3")).toInt();
    year->close();
    extra_ = {{QStringLiteral("QUXOR_WALK_EMPLOYER"), first}, {QStringLiteral("QUXOR_WALK_EMPLOYER_2"), second},
              {QStringLiteral("QUXOR_WALK_BORDRO_PDF"), path(QStringLiteral("bordro.pdf"))},
              {QStringLiteral("QUXOR_WALK_BORDRO_ROWS"), QString::number(march)},
              // The sick-leave client's stand-in: its key and where it records its calls.
              {QStringLiteral("QUXOR_FAKE_VIZITE_KEY"), QStringLiteral("walk-signing-key")},
              {QStringLiteral("QUXOR_FAKE_VIZITE_RECORD"), path(QStringLiteral("e-vizite.txt"))},
              {QStringLiteral("QUXOR_WALK_WAGE"), QStringLiteral("40000")},
              {QStringLiteral("QUXOR_WALK_DILIM"), QStringLiteral("8000000")},
              {QStringLiteral("QUXOR_WALK_EKODEME"), QStringLiteral("Yol Yardımı")},
              {QStringLiteral("QUXOR_WALK_KAZA"), QStringLiteral("1,5")}};
    // The stand-in in the program folder, the signing key in the installation's settings.
    ASSERT_TRUE(QFile::link(QStringLiteral(QUXOR_FAKE_VIZITE),
                            QFileInfo(program_).absolutePath() + QStringLiteral("/quxor_sgkViziteClient")));
    {
        const QString oldFolder = MdlReg::storeFolder(), oldRoot = MdlReg::settingsRoot();
        MdlReg::setStoreFolder(path(QStringLiteral("ayarlar")));
        MdlReg::setSettingsRoot(ProgramState::programKey());
        MdlReg::RegValue(MdlReg::RegWrite, QStringLiteral("Personel"), QStringLiteral("EViziteImzaAnahtari"),
                         QStringLiteral("walk-signing-key"), MdlReg::HKEY_LOCAL_MACHINE);
        MdlReg::setSettingsRoot(oldRoot);
        MdlReg::setStoreFolder(oldFolder);
    }
    const Run setUp = walk(QStringLiteral("first"));
    ASSERT_EQ(setUp.failure(), QString()) << setUp.output.toStdString();
    ASSERT_NO_FATAL_FAILURE(xServer(extra_));
    const Run road = walk(QStringLiteral("personel"));
    ASSERT_EQ(road.failure(), QString()) << road.output.toStdString();
    ASSERT_TRUE(road.finished) << "steps: " << road.steps().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(road.exitCode, 0) << road.output.toStdString();
    const QStringList steps = QStringList{QStringLiteral("giris"), QStringLiteral("ana_pencere"),
                                         QStringLiteral("isveren_listesi"), QStringLiteral("personel"),
                                         QStringLiteral("puantaj"), QStringLiteral("puantaj_no_2"),
                                         QStringLiteral("personel_geri"), QStringLiteral("bordro")}
                  + (march > 0 ? QStringList({QStringLiteral("bordro_yazdir_onizleme"), QStringLiteral("bordro_yazdir_pdf_dosya"),
                                              QStringLiteral("bordro_yazdir_pdf")})
                               : QStringList({QStringLiteral("bordro_yazdir_bos")}))
                  + QStringList({QStringLiteral("bordro_kapat"), QStringLiteral("personel_pdf"), QStringLiteral("pdf_liste"),
                                 QStringLiteral("pdf_ikinci"), QStringLiteral("pdf_birinci"), QStringLiteral("pdf_sayfa"),
                                 QStringLiteral("pdf_sil"), QStringLiteral("pdf_sil_Dosyalar"), QStringLiteral("pdf_sil_Dosya Sil"),
                                 QStringLiteral("pdf_sil_soru"), QStringLiteral("pdf_kapat"), QStringLiteral("personel_vizite"),
                                 QStringLiteral("vizite_secim"), QStringLiteral("vizite_onizleme"), QStringLiteral("personel_ortalama"),
                                 QStringLiteral("ortalama_personel"), QStringLiteral("personel_parametre"),
                                 QStringLiteral("parametre"), QStringLiteral("parametre_kart"),
                                 QStringLiteral("parametre_istisna"), QStringLiteral("personel_kilit"), QStringLiteral("kilit"),
                                 QStringLiteral("personel_ekodeme"), QStringLiteral("ekodeme"),
                                 QStringLiteral("personel_isveren"), QStringLiteral("isveren_listesi_kart"),
                                 QStringLiteral("isveren_kart"), QStringLiteral("tatil_gunleri"), QStringLiteral("isveren_kart_2"),
                                 QStringLiteral("isveren_listesi_2"), QStringLiteral("personel_2"), QStringLiteral("e_vizite"),
                                 QStringLiteral("personel_3"), QStringLiteral("e_vizite_kapandi"),
                                 QStringLiteral("baslaticiya_donus"), QStringLiteral("programdan_cikis")});
    EXPECT_EQ(road.steps(), steps);
    // The sick-leave paper's date as typed into its picker.
    EXPECT_EQ(road.value(QStringLiteral("vizite_secim"), QStringLiteral("date")), QStringLiteral("20.03.2024"));
    // The first employer's counts of the year; the client started once, its call signed.
    const QString counts = road.value(QStringLiteral("ortalama_personel"), QStringLiteral("text"));
    EXPECT_TRUE(counts.contains(QStringLiteral("Personel sayısı (2024)")) &&
                counts.contains(QStringLiteral("Toplam Personel :")) &&
                counts.contains(QStringLiteral("Ortalama Personel :")) &&
                counts.contains(QStringLiteral("4447 sayılı kanunun geçici 19. ve 20. maddeleri gereğince")) &&
                (march == 0 || counts.contains(QStringLiteral("Mart :"))))
        << counts.toStdString();
    EXPECT_TRUE(road.value(QStringLiteral("e_vizite"), QStringLiteral("text")).contains(QStringLiteral("E-Vizite istemcisi başlatıldı.")))
        << road.value(QStringLiteral("e_vizite"), QStringLiteral("text")).toStdString();
    QFile started(path(QStringLiteral("e-vizite.txt")));
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    const QStringList calls = QString::fromUtf8(started.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].section(u'\t', 1, 1), QStringLiteral("ok")) << calls[0].toStdString();
    // Module entry, timed by the road as the ledger's.
    const QString list = road.value(QStringLiteral("isveren_listesi"), QStringLiteral("entry_list_ms"));
    const QString main = road.value(QStringLiteral("personel"), QStringLiteral("entry_main_ms"));
    EXPECT_GE(list.toInt(), 0) << "the list's paint was not seen";
    EXPECT_GE(main.toInt(), 0) << "the main window's paint was not seen";
    std::printf("module entry: employer list %s ms, payroll window %s ms\n", qPrintable(list), qPrintable(main));
    EXPECT_TRUE(road.value(QStringLiteral("isveren_listesi"), QStringLiteral("rows")).split(u';').contains(second));
    EXPECT_EQ(road.value(QStringLiteral("personel"), QStringLiteral("status")), first + QStringLiteral(" [2024 - Mart]"));
    EXPECT_EQ(road.value(QStringLiteral("personel"), QStringLiteral("groups")),
              QStringLiteral("Genel;Raporlar;Kullanıcı Raporu;E-Devlet;Servis;Dönemsonu"));
    EXPECT_TRUE(road.value(QStringLiteral("personel_2"), QStringLiteral("status")).startsWith(second + QStringLiteral(" [2024")))
        << road.value(QStringLiteral("personel_2"), QStringLiteral("status")).toStdString();
    // The register of March: a header item ticked with Space is stored by "Uygula", the print is a PDF with the page texts.
    EXPECT_EQ(road.value(QStringLiteral("bordro"), QStringLiteral("ticked")), QStringLiteral("1"));
    qx::DbConnectionPtr common = qx::DbConnection::open(QDir(root_).filePath(QStringLiteral("_data/ortaktnm.wdb")), qx::DbEngine::Sqlite);
    ASSERT_TRUE(common);
    const QString stored =
        ServiceDb::value(common, QStringLiteral("SELECT [Value] FROM PRM_Values WHERE [Key] = 'bordro_headerLeft_isvrn'")).toString();
    common->close();
    EXPECT_TRUE(stored.contains(QStringLiteral("vdaire"))) << stored.toStdString();
    if (march > 0) {
        const QString printed = pdfText(path(QStringLiteral("bordro.pdf")));
        EXPECT_TRUE(printed.contains(QStringLiteral("Vergi Dairesi")) && printed.contains(QStringLiteral("ÜCRET BORDROSU")))
            << printed.toStdString();
    } else {
        EXPECT_TRUE(road.value(QStringLiteral("bordro_yazdir_bos"), QStringLiteral("text")).contains(QStringLiteral("Ön izlemede gösterilecek kayıt yok.")));
    }
    // The PDF browser: both demo documents, the arrows moving between them, PageDown paging the two-page one, No keeping it.
    EXPECT_EQ(road.value(QStringLiteral("pdf_liste"), QStringLiteral("files")),
              QStringLiteral("HL_2024_03-Mart_[1].pdf;TF_2024_03-Mart_[1].pdf"));
    EXPECT_EQ(road.value(QStringLiteral("pdf_birinci"), QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EQ(road.value(QStringLiteral("pdf_sayfa"), QStringLiteral("page")), QStringLiteral("2/2"));
    EXPECT_TRUE(road.value(QStringLiteral("pdf_sil_soru"), QStringLiteral("text")).contains(QStringLiteral("Seçili dosya(lar) silinecek. Eminmisiniz?")));
    QStringList kept;
    for (QDirIterator it(root_, {QStringLiteral("*_2024_03-Mart_[[]1].pdf")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        kept << QFileInfo(it.next()).fileName();
    EXPECT_EQ(kept.size(), 2) << "'Dosya Sil' answered No removed a file: " << kept.join(u' ').toStdString();
    // The range added in the parameters window keeps what was typed (the
    // ceiling copied from the range before) and its exemption table.
    EXPECT_EQ(road.value(QStringLiteral("parametre_istisna"), QStringLiteral("rows")), QStringLiteral("48"));
    qx::DbConnectionPtr prm = qx::DbConnection::open(root_ + QStringLiteral("_data/_personel/prsortak.wdb"), qx::DbEngine::Sqlite);
    ASSERT_TRUE(prm);
    const ServiceDb::Rows last = ServiceDb::query(
        prm, QStringLiteral("SELECT [Asgari Ücret], [SSK Taban], [SSK Tavan], fld_00_gvIstisnaæ, RowID FROM PRS_ParametreDetay WHERE "
                            "PuanNo = 1 AND ParametreKodu = 'GENEL' ORDER BY [İlk Tarih] DESC"));
    ASSERT_FALSE(last.rows.isEmpty()) << last.error.toStdString();
    // Its brackets: the copied open top closed by the typed ceiling, the
    // typed bracket starting there (its floor is not typed), open again.
    const ServiceDb::Rows brackets = ServiceDb::query(
        prm, QStringLiteral("SELECT [Tutar Taban], [Tutar Tavan], Oran FROM PRS_VergiDilimleri WHERE ParamDetayID = ? AND PuanNo = 1 "
                            "ORDER BY RowId"),
        {last.rows.front().at(4)});
    prm->close();
    EXPECT_DOUBLE_EQ(last.rows.front().at(0).toDouble(), 40000.0);
    EXPECT_DOUBLE_EQ(last.rows.front().at(1).toDouble(), 40000.0);
    EXPECT_DOUBLE_EQ(last.rows.front().at(2).toDouble(), 297270.0);
    EXPECT_TRUE(last.rows.front().at(3).toString().startsWith(QStringLiteral("<gvIstisna><period:0_1>")));
    EXPECT_EQ(road.value(QStringLiteral("parametre_kart"), QStringLiteral("dilimler")), QStringLiteral("6"));
    ASSERT_EQ(brackets.rows.size(), 6) << brackets.error.toStdString();
    const QList<QList<double>> tops = {{1500000, 5300000, 35}, {5300000, 8000000, 40}, {8000000, 0, 42}};
    for (int i = 0; i < tops.size(); ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(brackets.rows.at(3 + i).at(c).toDouble(), tops[i][c]) << "bracket " << 4 + i << " column " << c;
    // The employer's settings: May locked by its tick (January to May), the
    // fifth extra payment named with its base turned, the card's accident
    // rate and Sunday toggled among the rest days.
    year = qx::DbConnection::open(file, qx::DbEngine::Sqlite);
    ASSERT_TRUE(year);
    EXPECT_EQ(ServiceDb::value(year, QStringLiteral("SELECT [Value] FROM PRM_Values WHERE [Section] = 'Personel' AND [Key] = '2024_Puantaj_Izin'")).toString(),
              QStringLiteral("111110000000"));
    const ServiceDb::Rows def = ServiceDb::query(year, QStringLiteral("SELECT [Uygula], [Adı], [SSK Matrah] FROM PRS_EkOdeme WHERE RowId = 5"));
    ASSERT_EQ(def.rows.size(), 1) << def.error.toStdString();
    EXPECT_TRUE(def.rows.front().at(0).toBool());
    EXPECT_EQ(def.rows.front().at(1).toString(), QStringLiteral("Yol Yardımı"));
    EXPECT_FALSE(def.rows.front().at(2).toBool()) << "the delivered base tick was turned";
    EXPECT_EQ(road.value(QStringLiteral("ekodeme"), QStringLiteral("column")), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(ServiceDb::value(year, QStringLiteral("SELECT [İş Kazaları] FROM PRS_Firma")).toDouble(), 1.5);
    QString days = road.value(QStringLiteral("isveren_kart"), QStringLiteral("days"));
    days = days.contains(u'1') ? days.remove(u'1') : QStringLiteral("1") + days;
    EXPECT_EQ(road.value(QStringLiteral("isveren_kart_2"), QStringLiteral("days")), days);
    EXPECT_EQ(ServiceDb::value(year, QStringLiteral("SELECT [Haftasonu Tatil Günleri] FROM PRS_Firma")).toString(), days);
    year->close();
}

// The employee card of the demo office under an X server of its own: from
// the timesheet window's "Personel Kartını Güncelle", a surname with Turkish
// letters typed over the stored one and the birth date into the identity
// card, Ctrl+K; the stored card holds what was typed.
TEST_F(WalkTest, TheEmployeeCardFromTheTimesheetsStoresWhatWasTyped)
{
    ASSERT_NO_FATAL_FAILURE(buildDemoOffice());
    pictures(QStringLiteral("personel_kart"));
    const QString employer = QStringLiteral("Akdeniz Gıda Ticaret Ltd. Şti");
    extra_ = {{QStringLiteral("QUXOR_WALK_EMPLOYER"), employer},
              {QStringLiteral("QUXOR_WALK_SURNAME"), QStringLiteral("Öztürkoğlu")},
              {QStringLiteral("QUXOR_WALK_BIRTH"), QStringLiteral("14.02.1988")},
              {QStringLiteral("QUXOR_WALK_DAYS"), QStringLiteral("20")},
              // The timesheet window names the current employee in its item.
              {QStringLiteral("QUXOR_WALK_CARD_ITEM"), QStringLiteral("Personel Güncelle (Mehmet Aydın)")},
              {QStringLiteral("QUXOR_WALK_NEW_NAME"), QStringLiteral("Gülşen")},
              {QStringLiteral("QUXOR_WALK_NEW_CODE"), QStringLiteral("P900")},
              {QStringLiteral("QUXOR_WALK_NEW_ENTRY"), QStringLiteral("04.03.2024")},
              {QStringLiteral("QUXOR_WALK_NEW_TC"), QStringLiteral("10000000900")},
              {QStringLiteral("QUXOR_WALK_NEW_DEP"), QStringLiteral("Lojistik")},
              {QStringLiteral("QUXOR_WALK_DEP_ACCOUNT"), QStringLiteral("770.02")},
              {QStringLiteral("QUXOR_WALK_PDKS_FILE"), path(QStringLiteral("pdks-mart.txt"))},
              {QStringLiteral("QUXOR_WALK_XML_DIR"), root_ + QStringLiteral("_data/_e-giris/")},
              {QStringLiteral("QUXOR_WALK_APHB_DIR"), root_ + QStringLiteral("_data/_e-bildirge/")}};
    QString file;
    for (QDirIterator it(root_, {QStringLiteral("2024prs.wdb")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString f = it.next();
        if (f.contains(QStringLiteral("Akdeniz")))
            file = f;
    }
    ASSERT_FALSE(file.isEmpty());
    // The time clock's March file of the five employees: code;days;overtime hours.
    {
        QFile pdks(path(QStringLiteral("pdks-mart.txt")));
        ASSERT_TRUE(pdks.open(QIODevice::WriteOnly));
        pdks.write("P001;21;4\r\nP002;20;6\r\nP003;19;0\r\nP004;18;2,5\r\nP005;22;1\r\n");
    }
    // Two hires of the days to come whose start notices are due, and the
    // employer's workplace number the notice carries.
    qx::DbConnectionPtr cn = qx::DbConnection::open(file, qx::DbEngine::Sqlite);
    ASSERT_TRUE(cn);
    {
        qx::DbStatus st;
        const auto run = [&](const QString &sql, const QVariantList &params = {}) { ASSERT_TRUE(cn->exec(sql, params, &st)) << st.message.toStdString(); };
        run(QStringLiteral("UPDATE PRS_Firma SET [( SSK SİCİL NO ) M] = '2', [( SSK SİCİL NO ) İş Kolu] = '1071', "
                           "[( SSK SİCİL NO ) Sıra No] = '1234567', [( SSK SİCİL NO ) İl] = '007', "
                           "[( SSK SİCİL NO ) Aracı Kodu] = '000', [CSGBIskolu] = 2"));
        const double today = double(qx::dayNumber(QDate::currentDate()));
        for (const auto &[code, name, tc] : {std::tuple{"G901", "Deniz", "10000000900"}, std::tuple{"G902", "Ece", "10000000980"}}) {
            run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [E-Giriş], [Meslek Kodu (İşkur)] ) "
                               "VALUES ( ?, ?, 'Kaya', ?, 1, 241101 )"),
                {QString::fromLatin1(code), QString::fromUtf8(name), today + 3});
            run(QStringLiteral("INSERT INTO PRS_Isci02 ( Kodu, [TC Kimlik No] ) VALUES ( ?, ? )"), {QString::fromLatin1(code), QString::fromLatin1(tc)});
            for (const char *t : {"PRS_Isci03", "PRS_Isci04"})
                run(QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( ? )").arg(QString::fromLatin1(t)), {QString::fromLatin1(code)});
            for (int m = 1; m <= 12; ++m)
                run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Sigorta Kolu] ) VALUES ( ?, ?, 1, '1' )"),
                    {QString::fromLatin1(code), m});
        }
    }
    cn->close();
    const Run setUp = walk(QStringLiteral("first"));
    ASSERT_EQ(setUp.failure(), QString()) << setUp.output.toStdString();
    ASSERT_NO_FATAL_FAILURE(xServer(extra_));
    const Run road = walk(QStringLiteral("personel_kart"));
    ASSERT_EQ(road.failure(), QString()) << road.output.toStdString();
    ASSERT_TRUE(road.finished) << "steps: " << road.steps().join(QLatin1Char(' ')).toStdString();
    const QString code = road.value(QStringLiteral("sicil_karti"), QStringLiteral("code"));
    ASSERT_FALSE(code.isEmpty());
    cn = qx::DbConnection::open(file, qx::DbEngine::Sqlite);
    ASSERT_TRUE(cn);
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Soyadı] FROM PRS_Isci01 WHERE Kodu = ?"), {code}).toString(),
              QStringLiteral("Öztürkoğlu"));
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Doğum Tarihi] FROM PRS_Isci02 WHERE Kodu = ?"), {code}).toDouble(),
              qx::dayNumber(QDate(1988, 2, 14)));
    EXPECT_TRUE(road.value(QStringLiteral("entegrasyon_sorusu"), QStringLiteral("text")).contains(QStringLiteral("entegrasyonunun")));
    // The manual timesheet of March 2024 typed on the card, calculated on the year's figures.
    // The demo's March row is there: the card updates it.
    EXPECT_EQ(road.value(QStringLiteral("puantaj_karti"), QStringLiteral("title")), QStringLiteral("1. Puantajı Güncelle"));
    const ServiceDb::Rows sheet = ServiceDb::query(
        cn, QStringLiteral("SELECT [Normal Gün], [Brüt Kazanç], [Net Ücret] FROM PRS_Puantaj WHERE [Personel Kodu] = ? AND "
                           "[Ait Olduğu Ay] = 3 AND [Puantaj No] = 1"),
        {code});
    ASSERT_EQ(sheet.rows.size(), 1) << sheet.error.toStdString();
    EXPECT_EQ(sheet.rows.front().at(0).toInt(), 20);
    EXPECT_GT(sheet.rows.front().at(1).toDouble(), 0);
    EXPECT_GT(sheet.rows.front().at(2).toDouble(), 0);
    // The employee list: the card's "Ekle" listed a new employee, whose
    // delete, answered Yes, removed every row of it.
    const QString added = QStringLiteral("P900");
    EXPECT_TRUE(road.value(QStringLiteral("sicil_listesi_2"), QStringLiteral("rows")).split(u';').contains(added))
        << road.value(QStringLiteral("sicil_listesi_2"), QStringLiteral("rows")).toStdString();
    EXPECT_FALSE(road.value(QStringLiteral("sicil_listesi_3"), QStringLiteral("rows")).split(u';').contains(added));
    EXPECT_TRUE(road.value(QStringLiteral("sil_sorusu"), QStringLiteral("text")).contains(QStringLiteral("Seçili personel kayıt(lar)ı silinecek!")))
        << road.value(QStringLiteral("sil_sorusu"), QStringLiteral("text")).toStdString();
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM PRS_PuanDef WHERE Kodu = ?"), {added}).toInt(), 0);
    EXPECT_EQ(road.value(QStringLiteral("departmanlar"), QStringLiteral("rows")), QStringLiteral("(Genel);Üretim;Muhasebe"));
    EXPECT_EQ(road.value(QStringLiteral("departman_karti"), QStringLiteral("title")), QStringLiteral("Departman İşlemleri"));
    // "Departman (Yeni)" typed and confirmed: a fourth department with its account.
    EXPECT_EQ(road.value(QStringLiteral("departmanlar_2"), QStringLiteral("rows")), QStringLiteral("(Genel);Üretim;Muhasebe;Lojistik"));
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [HKod Brüt Ücret (B)] FROM PRS_Departman WHERE [Adı] = 'Lojistik'")).toString(),
              QStringLiteral("770.02"));
    // "Giriş XML'i oluştur": the second hire unticked by Space, the file of
    // the first written under _e-giris, only its flag cleared.
    EXPECT_EQ(road.value(QStringLiteral("xml_giris"), QStringLiteral("title")), QStringLiteral("Toplu giriş XML işlemleri"));
    const QStringList xmls = QDir(root_ + QStringLiteral("_data/_e-giris/")).entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_EQ(xmls.size(), 1) << road.value(QStringLiteral("xml_giris_dosya"), QStringLiteral("files")).toStdString();
    QFile xml(root_ + QStringLiteral("_data/_e-giris/") + xmls.first());
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray notice = xml.readAll();
    EXPECT_TRUE(notice.startsWith("<?xml version='1.0' encoding='ISO-8859-9'?>")) << notice.left(80).toStdString();
    EXPECT_TRUE(notice.contains("10000000900") && !notice.contains("10000000980")) << notice.toStdString();
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [E-Giriş] FROM PRS_Isci01 WHERE Kodu = 'G901'")).toInt(), 0);
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [E-Giriş] FROM PRS_Isci01 WHERE Kodu = 'G902'")).toInt(), 1);
    // The attendance definition typed page by page, and the time clock's
    // file imported into the second timesheets of March: each employee's
    // overtime as in the file (the days share the month with the first
    // timesheets), the first timesheets as the card left them.
    const ServiceDb::Rows prm = ServiceDb::query(cn, QStringLiteral("SELECT [Value] FROM PRM_Values WHERE [Section] = 'PDKS' AND [Key] = 'FIELDS'"));
    ASSERT_EQ(prm.rows.size(), 1) << prm.error.toStdString();
    EXPECT_EQ(prm.rows.front().at(0).toString(), QStringLiteral("Kodu©1©203|000©1®001©2®007©3"));
    EXPECT_TRUE(road.value(QStringLiteral("pdks_tamam"), QStringLiteral("text")).contains(QStringLiteral("Puantajlama tamamlandı.")))
        << road.value(QStringLiteral("pdks_tamam"), QStringLiteral("text")).toStdString();
    EXPECT_EQ(road.value(QStringLiteral("pdks_liste"), QStringLiteral("rows")), QStringLiteral("P001;P002;P003;P004;P005"));
    const ServiceDb::Rows second = ServiceDb::query(
        cn, QStringLiteral("SELECT [Personel Kodu], [Mesai Normal] FROM PRS_Puantaj WHERE [Ait Olduğu Ay] = 3 AND [Puantaj No] = 2 ORDER BY 1"));
    QStringList hours;
    for (const QVariantList &r : second.rows)
        hours << r.at(0).toString() + u'=' + QString::number(r.at(1).toDouble());
    EXPECT_EQ(hours.join(u';'), QStringLiteral("P001=4;P002=6;P003=0;P004=2.5;P005=1")) << second.error.toStdString();
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Normal Gün] FROM PRS_Puantaj WHERE [Personel Kodu] = ? AND [Ait Olduğu Ay] = 3 "
                                                  "AND [Puantaj No] = 1"),
                               {code})
                  .toInt(),
              20);
    cn->close();
    // "XML Oluşturma (E-Bildirge)": the month's premium and service file,
    // byte for byte the golden one (the card's 20 days and their rest days
    // in Mehmet's row); the second run's No keeps it and says so.
    EXPECT_TRUE(road.value(QStringLiteral("aphb_yazildi"), QStringLiteral("text")).contains(QStringLiteral("XML dosyası başarıyla kaydedildi.")))
        << road.value(QStringLiteral("aphb_yazildi"), QStringLiteral("text")).toStdString();
    EXPECT_TRUE(road.value(QStringLiteral("aphb_uzerine_yaz"), QStringLiteral("text")).contains(QStringLiteral("Böyle bir dosya zaten var.")));
    EXPECT_TRUE(road.value(QStringLiteral("aphb_olusturulmadi"), QStringLiteral("text")).contains(QStringLiteral("XML oluşturulamadı.")))
        << road.value(QStringLiteral("aphb_olusturulmadi"), QStringLiteral("text")).toStdString();
    const QString aphbName = QStringLiteral("AKDENIZGIDATICARETLTDSTI_APHB_202403_AKDENIZGIDATICARETLTDSTIPRS.xml");
    EXPECT_EQ(road.value(QStringLiteral("aphb_yazildi"), QStringLiteral("files")), aphbName);
    QFile aphb(root_ + QStringLiteral("_data/_e-bildirge/") + aphbName),
        golden(qEnvironmentVariable("QUXOR_SOURCE_DIR") + QStringLiteral("/testing/walks/golden/aphb-akdeniz-2024-03.xml"));
    ASSERT_TRUE(aphb.open(QIODevice::ReadOnly) && golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
    EXPECT_EQ(aphb.readAll(), golden.readAll());
    // "Ücret Pusulası": two employees chosen by a click and Shift+Down, their payslips previewed.
    EXPECT_EQ(road.value(QStringLiteral("pusula_iki"), QStringLiteral("codes")).split(u';').size(), 2)
        << road.value(QStringLiteral("pusula_iki"), QStringLiteral("codes")).toStdString();
}

// The business ledger of the demo office, walked under an X server of its
// own: the launcher's "İşletme Defteri", the demo taxpayer's 2018 year chosen
// in the taxpayer list, the main window with that year in its status bar, a
// click on the status bar back to the list for the 2024 year, and out
// through the launcher.
TEST_F(WalkTest, BusinessLedgerOpensTheDemoTaxpayerIn2018AndSwitchesTo2024FromTheStatusBar)
{
    ASSERT_NO_FATAL_FAILURE(buildDemoOffice());
    pictures(QStringLiteral("isletme"));
    businessLedgerWalkEnv();
    const Run setUp = walk(QStringLiteral("first"));
    ASSERT_EQ(setUp.failure(), QString()) << setUp.output.toStdString();
    ASSERT_NO_FATAL_FAILURE(xServer(extra_));
    const Run road = walk(QStringLiteral("isletme"));
    ASSERT_NO_FATAL_FAILURE(expectTheBusinessLedgerWalk(road, qx::DbEngine::Sqlite));
}

// The same road on the server: the stationer's 2018 and 2024 years made in
// the office's database as the demo builder makes them, a single-user
// installation naming it.
TEST_F(WalkTest, BusinessLedgerOnPgOpensTheDemoTaxpayerIn2018AndSwitchesTo2024FromTheStatusBar)
{
    QString database;
    serverOffice(QStringLiteral("qxislwalk"), &database,
                 {{2, demoStationer(), 2024}, {2, demoStationer(), 2018}, {2, demoStationer(), 2017}});
    if (HasFatalFailure() || IsSkipped())
        return;
    for (const int y : {2017, 2018, 2024}) {
        quxor::testing::DemoIsletmeSpec spec;
        spec.mukDir = mdlQuxorDB::puMukDirOf_str(2, demoStationer());
        spec.year = y;
        spec.name = QStringLiteral("Ahmet");
        spec.surname = QStringLiteral("Yılmaz");
        spec.accountant = y > 2018;
        QString err;
        ASSERT_GE(quxor::testing::buildDemoIsletme(spec, &err), 0) << err.toStdString();
    }
    mdlQuxorDB::shutdown();
    serverInstallation(database);
    pictures(QStringLiteral("isletme-pg"));
    businessLedgerWalkEnv();
    const Run setUp = walk(QStringLiteral("first"), true);
    ASSERT_EQ(setUp.failure(), QString()) << setUp.output.toStdString();
    ASSERT_NO_FATAL_FAILURE(xServer(extra_));
    const Run road = walk(QStringLiteral("isletme"), true);
    ASSERT_NO_FATAL_FAILURE(expectTheBusinessLedgerWalk(road, qx::DbEngine::Postgres));
    mdlQuxorDB::shutdown();
    mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
    ServiceDb::setEngine(qx::DbEngine::Sqlite);
}

void WalkTest::expectTheBusinessLedgerWalk(const Run &road, qx::DbEngine engine)
{
    const QString taxpayer = demoStationer();
    ASSERT_EQ(road.failure(), QString()) << road.output.toStdString();
    ASSERT_TRUE(road.finished) << "steps: " << road.steps().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(road.exitCode, 0) << road.output.toStdString();
    const bool print = extra_.value(QStringLiteral("QUXOR_WALK_PRINT")) == QLatin1String("1");
    EXPECT_EQ(road.steps(), QStringList({QStringLiteral("giris"), QStringLiteral("ana_pencere"),
                                         QStringLiteral("kart_2018_ac"), QStringLiteral("kart_2018"),
                                         QStringLiteral("kart_2018_kapandi"),
                                         QStringLiteral("mukellef_listesi"), QStringLiteral("isletme_2018"),
                                         QStringLiteral("ay"), QStringLiteral("ay_Aylar"), QStringLiteral("ay_Mart"),
                                         QStringLiteral("gider"), QStringLiteral("gider_tekrar"), QStringLiteral("tekrar_sorusu"),
                                         QStringLiteral("gider_vazgec"), QStringLiteral("gider_degistir"),
                                         QStringLiteral("gider_nisan"), QStringLiteral("gider_sil"), QStringLiteral("silme_sorusu"),
                                         QStringLiteral("gider_kapat"),
                                         QStringLiteral("isletme_2018_2"), QStringLiteral("gelir"),
                                         QStringLiteral("gelir_tasinacak"), QStringLiteral("gelir_tasinacak_2"), QStringLiteral("tasi"), QStringLiteral("tasi_İşlemler"), QStringLiteral("tasi_Taşı"),
                                         QStringLiteral("tasi_pencere"), QStringLiteral("tasi_gider"), QStringLiteral("tasi_gider_Taşıma"),
                                         QStringLiteral("tasi_gider_Gelir --> Gider"), QStringLiteral("tasi_sorusu"),
                                         QStringLiteral("tasi_pencere_2"), QStringLiteral("tasi_yil"), QStringLiteral("tasi_yil_Taşıma"),
                                         QStringLiteral("tasi_yil_Başka Mükellefe/Yıla Taşı"), QStringLiteral("tasi_hedef"),
                                         QStringLiteral("tasi_sorusu_2"), QStringLiteral("tasi_kapat"), QStringLiteral("gelir_kapat"),
                                         QStringLiteral("log"), QStringLiteral("log_Servis"),
                                         QStringLiteral("log_Silinen/Değiştirilen Kayıtlar"), QStringLiteral("log_silinen"),
                                         QStringLiteral("log_sec"), QStringLiteral("geri_al_sorusu"), QStringLiteral("log_tasinan"),
                                         QStringLiteral("log_tasinan_gelir"), QStringLiteral("log_kapat"),
                                         QStringLiteral("stok"), QStringLiteral("stok_Stok"),
                                         QStringLiteral("stok_Stok Kartı İşlemleri"), QStringLiteral("stok_kart"),
                                         QStringLiteral("stok_yeni"), QStringLiteral("stok_kart_2"), QStringLiteral("stok_durumu"),
                                         QStringLiteral("stok_detay"), QStringLiteral("stok_yillik"),
                                         QStringLiteral("stok_yillik_onizleme"), QStringLiteral("stok_kart_kapat"),
                                         QStringLiteral("isletme_2018_stok"), QStringLiteral("gider_mal"), QStringLiteral("stok_satir"),
                                         QStringLiteral("stok_satir_kapat"), QStringLiteral("gider_mal_kaydet"),
                                         QStringLiteral("gider_mal_kapat"), QStringLiteral("devir"), QStringLiteral("devir_Dönembaşı"),
                                         QStringLiteral("devir_Otomatik Dönembaşı İşlemleri (Grup-Stok-Kdv)"),
                                         QStringLiteral("devir_sorusu"), QStringLiteral("devir_sorusu_2"), QStringLiteral("devir_tamam"),
                                         QStringLiteral("evrak"), QStringLiteral("evrak_Raporlar"), QStringLiteral("evrak_Evrak Kayıt Raporları"), QStringLiteral("evrak_alan"), QStringLiteral("evrak_alan_İşlemler"), QStringLiteral("evrak_alan_Alanlar ve Özellikler"), QStringLiteral("evrak_grup"), QStringLiteral("evrak_gruplu"), QStringLiteral("evrak_onizleme"), QStringLiteral("evrak_pdf_dosya"), QStringLiteral("evrak_pdf"), QStringLiteral("evrak_kapat"),
                                         QStringLiteral("defter"), QStringLiteral("defter_Raporlar"), QStringLiteral("defter_İşletme Defteri"),
                                         QStringLiteral("defter_kart"), QStringLiteral("defter_alt_onizleme"), QStringLiteral("defter_alt_pdf_dosya"),
                                         QStringLiteral("defter_alt_pdf"), QStringLiteral("defter_yan"), QStringLiteral("defter_yan_onizleme"),
                                         QStringLiteral("defter_yan_pdf_dosya"), QStringLiteral("defter_yan_pdf")}) +
                                    (print ? QStringList({QStringLiteral("defter_resmi"), QStringLiteral("defter_resmi_onizleme"),
                                                          QStringLiteral("defter_yazici"), QStringLiteral("defter_yazici_yazdirildi"),
                                                          QStringLiteral("defter_soru")})
                                           : QStringList()) +
                                    QStringList({QStringLiteral("defter_kapat"), QStringLiteral("ozet"), QStringLiteral("ozet_Raporlar"),
                                         QStringLiteral("ozet_Hesap Özeti"), QStringLiteral("ozet_pencere"), QStringLiteral("ozet_kayit"),
                                         QStringLiteral("ozet_kapat"),
                                         QStringLiteral("isletme_2018_3"),
                                         QStringLiteral("mukellef_listesi_2"), QStringLiteral("isletme_2024"),
                                         QStringLiteral("eevrak"), QStringLiteral("eevrak_Raporlar"), QStringLiteral("eevrak_Evrak Kayıt Raporları"), QStringLiteral("eevrak_alan"), QStringLiteral("eevrak_alan_İşlemler"), QStringLiteral("eevrak_alan_Alanlar ve Özellikler"), QStringLiteral("eevrak_grup"), QStringLiteral("eevrak_gruplu"), QStringLiteral("eevrak_onizleme"), QStringLiteral("eevrak_pdf_dosya"), QStringLiteral("eevrak_pdf"), QStringLiteral("eevrak_kapat"),
                                         QStringLiteral("isletme_2024_2"),
                                         QStringLiteral("baslaticiya_donus"), QStringLiteral("programdan_cikis")}));
    // Both years of the demo taxpayer are offered.
    const QStringList years = road.value(QStringLiteral("mukellef_listesi"), QStringLiteral("years")).split(u';');
    EXPECT_TRUE(years.contains(QStringLiteral("2018")) && years.contains(QStringLiteral("2024"))) << years.join(u';').toStdString();
    EXPECT_TRUE(road.value(QStringLiteral("isletme_2018"), QStringLiteral("status")).startsWith(taxpayer + QStringLiteral(" [2018")))
        << road.value(QStringLiteral("isletme_2018"), QStringLiteral("status")).toStdString();
    EXPECT_TRUE(road.value(QStringLiteral("isletme_2024"), QStringLiteral("status")).startsWith(taxpayer + QStringLiteral(" [2024")))
        << road.value(QStringLiteral("isletme_2024"), QStringLiteral("status")).toStdString();
    // F6 of a card: its year's movements in the shared report's preview.
    EXPECT_FALSE(road.value(QStringLiteral("stok_yillik_onizleme"), QStringLiteral("page")).isEmpty());
    // The row typed in March 2018: its VAT shown and stored, a number of its own, once.
    EXPECT_EQ(road.value(QStringLiteral("gider"), QStringLiteral("vat")), QStringLiteral("180,00"));
    EXPECT_TRUE(road.value(QStringLiteral("tekrar_sorusu"), QStringLiteral("text"))
                    .contains(QStringLiteral("İlgili Kayıta Rastlandı. Devam Etmek İstiyor musunuz?")))
        << road.value(QStringLiteral("tekrar_sorusu"), QStringLiteral("text")).toStdString();
    qx::DbConnection::setDataRoot(root_);
    mdlQuxorDB::puDataRootSet(root_);
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::open(mdlQuxorDB::puMukDirOf_str(2, taxpayer) + QStringLiteral("2018isl.wdb"),
                                                    engine, &st);
    ASSERT_TRUE(cn) << st.message.toStdString();
    // Changed to 1200 (VAT 216,00), deleted, restored: one row again, under
    // a number of its own; the log keeps the state before the change (action
    // 0) and the deleted one (action 1).
    EXPECT_EQ(road.value(QStringLiteral("gider_degistir"), QStringLiteral("vat")), QStringLiteral("216,00"));
    EXPECT_TRUE(road.value(QStringLiteral("silme_sorusu"), QStringLiteral("text")).contains(QStringLiteral("Seçili Kayıt Silinecek Emin misiniz?")))
        << road.value(QStringLiteral("silme_sorusu"), QStringLiteral("text")).toStdString();
    const auto one = [&](const QString &sql) {
        QSqlQuery q;
        EXPECT_TRUE(cn->exec(sql, {}, &st, qx::ErrorPolicy::Report, &q) && q.next()) << sql.toStdString() << st.message.toStdString();
        return q.value(0);
    };
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM ISL_Gider WHERE [Evrak No] = 'W-1'")).toInt(), 1);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT [Kdv Tutar1] FROM ISL_Gider WHERE [Evrak No] = 'W-1'")).toDouble(), 216);
    EXPECT_EQ(qint32(one(QStringLiteral("SELECT Tarih FROM ISL_Gider WHERE [Evrak No] = 'W-1'")).toDouble()),
              qint32(qx::dayNumber(QDate(2018, 3, 15))));
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT Giderler FROM LOG_Gider WHERE [Evrak No] = 'W-1' AND [İşlem Tipi] = 0")).toDouble(), 1000);
    const int deletedId = one(QStringLiteral("SELECT RowID FROM LOG_Gider WHERE [Evrak No] = 'W-1' AND [İşlem Tipi] = 1")).toInt();
    EXPECT_GE(deletedId, 1);
    EXPECT_NE(one(QStringLiteral("SELECT RowID FROM ISL_Gider WHERE [Evrak No] = 'W-1'")).toInt(), deletedId);
    // The card typed into the new-card window, over the proposed one's name.
    EXPECT_EQ(one(QStringLiteral("SELECT [Adı] FROM STK_Stok WHERE Kodu = 'WLK-01'")).toString(), QStringLiteral("Walk Silgisi"));
    // Its purchase typed through "Mal Alış": one line of 3 on the stored row,
    // whose amount is the line's total.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket AS H INNER JOIN ISL_Gider AS G ON H.[KayıtId] = G.RowID "
                                 "WHERE G.[Evrak No] = 'W-3' AND H.Kod = 'WLK-01' AND H.BA = 0 AND H.Tip = 1 AND H.Miktar = 3"))
                  .toInt(),
              1);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT G.[Mal Alış] - H.[Toplam Tutar] FROM STK_Hareket AS H INNER JOIN ISL_Gider AS G "
                                        "ON H.[KayıtId] = G.RowID WHERE G.[Evrak No] = 'W-3'"))
                         .toDouble(),
                     0);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket WHERE [KayıtId] < 0")).toInt(), 0) << "no line left unlinked";
    // The opening carried from 2017: the demo's two stocked cards with what
    // 2017 left of them (the pens were only sold), no longer the 40 notebooks
    // the 2018 demo opened with.
    EXPECT_TRUE(road.value(QStringLiteral("devir_tamam"), QStringLiteral("text")).contains(QStringLiteral("Otomatik Dönembaşı İşlemleri Tamamlandı...")))
        << road.value(QStringLiteral("devir_tamam"), QStringLiteral("text")).toStdString();
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket WHERE Tip = 0 AND [KayıtId] = 0 AND Kod IN ( 'DFT-01', 'KGT-01' )")).toInt(),
              2);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket WHERE Tip = 0")).toInt(), 2);
    EXPECT_GT(one(QStringLiteral("SELECT Miktar FROM STK_Hareket WHERE Tip = 0 AND Kod = 'DFT-01'")).toDouble(), 40);
    // The card's cells as typed into the 2018 firm row: the official print
    // date, the activity codes tidied.
    // The official book printed to the queue moved it to the book's last day.
    EXPECT_EQ(qint32(one(QStringLiteral("SELECT [Resmi Döküm Tarihi] FROM ISL_Firma")).toDouble()),
              qint32(qx::dayNumber(print ? QDate(2018, 12, 31) : QDate(2018, 1, 31))));
    EXPECT_EQ(one(QStringLiteral("SELECT [Faaliyet Kodu] FROM ISL_Firma")).toString(), QStringLiteral("471101,471102"));
    // Typed as 05.04.2018 in March: stored on 31 March.
    EXPECT_EQ(qint32(one(QStringLiteral("SELECT Tarih FROM ISL_Gider WHERE [Evrak No] = 'W-2'")).toDouble()),
              qint32(qx::dayNumber(QDate(2018, 3, 31))));
    // The sale of 20 March in the month the expense book left: VAT 40,00.
    EXPECT_EQ(road.value(QStringLiteral("gelir"), QStringLiteral("vat")), QStringLiteral("40,00"));
    QSqlQuery g;
    ASSERT_TRUE(cn->exec(QStringLiteral("SELECT COUNT(*), SUM([Kdv Tutar2]), MIN(Tarih) FROM ISL_Gelir WHERE [Evrak No] = '1001'"),
                         {}, &st, qx::ErrorPolicy::Report, &g) && g.next())
        << st.message.toStdString();
    EXPECT_EQ(g.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(g.value(1).toDouble(), 40);
    EXPECT_EQ(qint32(g.value(2).toDouble()), qint32(qx::dayNumber(QDate(2018, 3, 20))));
    // "Taşı": the fee 1002 now an expense, logged as moved and listed under
    // "Taşınan"; 1003 in the 2024 file on the same day and month.
    const QString toExpense = road.value(QStringLiteral("tasi_pencere"), QStringLiteral("evrak"));
    const QString toYear = road.value(QStringLiteral("tasi_pencere_2"), QStringLiteral("evrak"));
    ASSERT_EQ(toExpense, QStringLiteral("1002"));
    ASSERT_EQ(toYear, QStringLiteral("1003"));
    EXPECT_TRUE(road.value(QStringLiteral("tasi_sorusu"), QStringLiteral("text")).contains(QStringLiteral("Seçilen kayıt(lar) taşınacak.")))
        << road.value(QStringLiteral("tasi_sorusu"), QStringLiteral("text")).toStdString();
    const auto count = [&](const char *sql, const QString &no) {
        QSqlQuery q;
        EXPECT_TRUE(cn->exec(QString::fromUtf8(sql), {no}, &st, qx::ErrorPolicy::Report, &q) && q.next()) << sql << st.message.toStdString();
        return q.value(0).toInt();
    };
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gelir WHERE [Evrak No] = ?", toExpense), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gider WHERE [Evrak No] = ?", toExpense), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOG_Gelir WHERE [Evrak No] = ? AND [İşlem Tipi] = 2", toExpense), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gelir WHERE [Evrak No] = ?", toYear), 0);
    const QStringList listed = road.value(QStringLiteral("log_tasinan_gelir"), QStringLiteral("rows")).split(u';');
    EXPECT_TRUE(listed.contains(toExpense) && listed.contains(toYear)) << listed.join(u';').toStdString();
    const QDate day = QDate::fromString(road.value(QStringLiteral("tasi_pencere_2"), QStringLiteral("tarih")), QStringLiteral("dd.MM.yyyy"));
    ASSERT_TRUE(day.isValid()) << road.value(QStringLiteral("tasi_pencere_2"), QStringLiteral("tarih")).toStdString();
    {
        qx::DbConnectionPtr y2024 = qx::DbConnection::open(mdlQuxorDB::puMukDirOf_str(2, taxpayer) + QStringLiteral("2024isl.wdb"),
                                                           engine, &st);
        ASSERT_TRUE(y2024) << st.message.toStdString();
        QSqlQuery q;
        ASSERT_TRUE(y2024->exec(QStringLiteral("SELECT COUNT(*), MIN(Tarih) FROM ISL_Gelir WHERE [Evrak No] = ?"), {toYear}, &st,
                                qx::ErrorPolicy::Report, &q) && q.next())
            << st.message.toStdString();
        EXPECT_EQ(q.value(0).toInt(), 1);
        EXPECT_EQ(qint32(q.value(1).toDouble()), qint32(qx::dayNumber(QDate(2024, day.month(), day.day()))));
        y2024->close();
    }
    // Both registration reports printed grouped by month under their title
    // with the taxpayer; January's expenses total 9.950,00 (7.500 + 950 + 1.500).
    const QString old = pdfText(path(QStringLiteral("evrak.pdf")));
    const QString eledger = pdfText(path(QStringLiteral("eevrak.pdf")));
    for (const QString &t : {old, eledger}) {
        EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("G ?İ ?D ?E ?R +K ?A ?Y ?I ?T ?L ?A ?R ?I")))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Adı : Ahmet"))) << t.toStdString();
    }
    EXPECT_TRUE(old.contains(QStringLiteral("Aylar : 03-Mart")) && old.contains(QStringLiteral("21.03.2018 1002 Danışmanlık")))
        << old.toStdString();
    EXPECT_TRUE(old.contains(QStringLiteral("9.950,00"))) << old.toStdString();
    EXPECT_TRUE(eledger.contains(QStringLiteral("Ay : 3")) && eledger.contains(QStringLiteral("Kağıt Sanayi A.Ş."))) << eledger.toStdString();
    // The book from the day after the official print date, both layouts as drafts.
    EXPECT_EQ(road.value(QStringLiteral("defter_kart"), QStringLiteral("ilk")), QStringLiteral("01.02.2018"));
    const QString alt = pdfText(path(QStringLiteral("defter-alt.pdf")));
    const QString yan = pdfText(path(QStringLiteral("defter-yan.pdf")));
    // January's four expense rows (9.950,00 of expenses, 6.200,00 of goods)
    // and three income rows carried; the year's last rows numbered on from them.
    for (const char *line : {"Devreden Gider 9.950,00 6.200,00 3.200,00", "Devreden Gelir 600,00 12.700,00 2.240,00",
                             "\n 5 Gider 01.02.2018 A109 Dükkan kirası", "\n 41 Gelir 25.12.2018 S172 Fotokopi hizmeti", "TASLAK"})
        EXPECT_TRUE(alt.contains(QString::fromUtf8(line))) << line << "\n" << alt.toStdString();
    for (const char *line : {"Devreden 9.950,00 6.200,00 3.200,00 Devreden 600,00 12.700,00 2.240,00",
                             "\n 5 01.02.2018 A109 Dükkan kirası 7.650,00 1.530,00 4 05.02.2018 S107 Perakende satışlar"})
        EXPECT_TRUE(yan.contains(QString::fromUtf8(line))) << line << "\n" << yan.toStdString();
    // The expense rows numbered on from 5 without a gap, the year's last one
    // (the December fee) the highest, the same in both layouts.
    QList<int> numbers;
    const QRegularExpression expense(QStringLiteral("\n (\\d+) Gider \\d\\d\\.\\d\\d\\.2018"));
    for (auto it = expense.globalMatch(alt); it.hasNext();)
        numbers << it.next().captured(1).toInt();
    ASSERT_GE(numbers.size(), 40) << alt.toStdString();
    for (int i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers.at(i), 5 + i);
    const QString last = QString::number(numbers.last());
    EXPECT_TRUE(alt.contains(QStringLiteral("\n ") + last + QStringLiteral(" Gider 28.12.2018 SM12 Mali müşavirlik ücreti 1.600,00 288,00")))
        << alt.toStdString();
    EXPECT_TRUE(yan.contains(QStringLiteral("\n ") + last + QStringLiteral(" 28.12.2018 SM12 Mali müşavirlik ücreti 1.600,00 288,00")))
        << yan.toStdString();
    // The first period's summary balances, and its result went into the
    // provisional tax return's first quarter.
    const QStringList totals = road.value(QStringLiteral("ozet_pencere"), QStringLiteral("toplam")).split(u'|');
    ASSERT_EQ(totals.size(), 2);
    EXPECT_EQ(totals.at(0), totals.at(1));
    EXPECT_FALSE(totals.at(0).isEmpty());
    EXPECT_TRUE(road.value(QStringLiteral("ozet_kayit"), QStringLiteral("text"))
                    .contains(QStringLiteral("Geçici Vergi İçin Bulunan Tutarlar 1. Döneme Kaydedildi")))
        << road.value(QStringLiteral("ozet_kayit"), QStringLiteral("text")).toStdString();
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const double result = tr.toDouble(road.value(QStringLiteral("ozet_pencere"), QStringLiteral("kar"))) -
                          tr.toDouble(road.value(QStringLiteral("ozet_pencere"), QStringLiteral("zarar")));
    EXPECT_NE(result, 0);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT Tutar FROM Byn_Gec_On_20 WHERE Ref = 31 AND [Dönem] = 1")).toDouble(), result);
    if (print) {
        const QString asked = road.value(QStringLiteral("defter_soru"), QStringLiteral("text"));
        EXPECT_TRUE(asked.contains(QStringLiteral("31.12.2018")) &&
                    asked.contains(QStringLiteral("Tarihini resmi döküm tarihi olarak onaylıyor musunuz?")))
            << asked.toStdString();
    }
}

// The e-ledger register of the demo taxpayer's 2024 year, opened from the
// main menu: each document's state, February chosen through "&Aylar" and its
// never-uploaded document deleted with its line, March, an uploaded document
// marked for the service's delete and the mark undone; an income document
// of two lines with its withholdings typed into the income window and stored.
TEST_F(WalkTest, EDocumentRegisterShowsTheStatesDeletesANewDocumentAndMarksAnUploadedOne)
{
    ASSERT_NO_FATAL_FAILURE(buildDemoOffice());
    pictures(QStringLiteral("ekayit"));
    const QString taxpayer = QStringLiteral("Yılmaz Kırtasiye - Ahmet Yılmaz");
    extra_ = {{QStringLiteral("QUXOR_WALK_TAXPAYER"), taxpayer}};
    {
        // The demo's income combination (document, sale and record type 1) in the rule table, which ships empty.
        qx::DbConnection::setDataRoot(root_);
        mdlQuxorDB::puDataRootSet(root_);
        qx::DbStatus st;
        qx::DbConnectionPtr common = qx::DbConnection::open(mdlQuxorDB::puOrtakFile_str(), qx::DbEngine::Sqlite, &st);
        ASSERT_TRUE(common) << st.message.toStdString();
        ASSERT_TRUE(common->exec(QString::fromUtf8("INSERT INTO tbl_om_vlistGelirIslæ ( fld_02_gelirBelgeTuruKoduæ, fld_02_satisTuruKoduæ, "
                                                   "fld_02_gelirKayitTuruKoduæ ) VALUES ( '1', '1', '1' )"),
                                 {}, &st))
            << st.message.toStdString();
        common->close();
    }
    const Run setUp = walk(QStringLiteral("first"));
    ASSERT_EQ(setUp.failure(), QString()) << setUp.output.toStdString();
    ASSERT_NO_FATAL_FAILURE(xServer(extra_));
    const Run road = walk(QStringLiteral("ekayit"));
    ASSERT_EQ(road.failure(), QString()) << road.output.toStdString();
    ASSERT_TRUE(road.finished) << "steps: " << road.steps().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(road.exitCode, 0) << road.output.toStdString();
    EXPECT_EQ(road.value(QStringLiteral("kayitlar_acik"), QStringLiteral("gider")),
              QStringLiteral("000101:create;2024-03:normal;000214:update;000377:delete"));
    const QString month = road.value(QStringLiteral("subat_bildirim"), QStringLiteral("text"));
    EXPECT_TRUE(month.contains(QStringLiteral("Seçili ay")) && month.contains(QStringLiteral("Şubat")) &&
                month.contains(QStringLiteral("olarak değiştirildi.!")))
        << month.toStdString();
    EXPECT_EQ(road.value(QStringLiteral("sil_yeni"), QStringLiteral("gider")), QStringLiteral("000101:create"));
    EXPECT_TRUE(road.value(QStringLiteral("sil_yeni_soru"), QStringLiteral("text")).contains(QStringLiteral("silinecek emin misiniz?")));
    EXPECT_EQ(road.value(QStringLiteral("isaretle"), QStringLiteral("gider")),
              QStringLiteral("2024-03:normal;000214:update;000377:delete"));
    EXPECT_TRUE(road.value(QStringLiteral("isaretle_bildirim"), QStringLiteral("text"))
                    .contains(QStringLiteral("Bazı kayıtlar silinecek olarak işaretlendi.")))
        << road.value(QStringLiteral("isaretle_bildirim"), QStringLiteral("text")).toStdString();
    EXPECT_EQ(road.value(QStringLiteral("isaretli"), QStringLiteral("gider")),
              QStringLiteral("2024-03:normal;000214:delete;000377:delete"));
    EXPECT_EQ(road.value(QStringLiteral("isaretli"), QStringLiteral("guncelle")), QStringLiteral("0"));
    EXPECT_EQ(road.value(QStringLiteral("isaretli"), QStringLiteral("iptal")), QStringLiteral("1"));
    EXPECT_EQ(road.value(QStringLiteral("geri_alindi"), QStringLiteral("gider")),
              QStringLiteral("2024-03:normal;000214:update;000377:delete"));
    EXPECT_EQ(road.value(QStringLiteral("geri_alindi"), QStringLiteral("guncelle")), QStringLiteral("1"));
    // What the walk did is what the year holds: the new document gone with
    // its line, the uploaded one kept without its mark.
    qx::DbConnection::setDataRoot(root_);
    mdlQuxorDB::puDataRootSet(root_);
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::open(mdlQuxorDB::puMukDirOf_str(2, taxpayer) + QStringLiteral("2024isl.wdb"),
                                                    qx::DbEngine::Sqlite, &st);
    ASSERT_TRUE(cn) << st.message.toStdString();
    QSqlQuery q;
    ASSERT_TRUE(cn->exec(QString::fromUtf8("SELECT ( SELECT COUNT(*) FROM tbl_isl_giderMacæ WHERE fld_00_refæ = 1 ), "
                                           "( SELECT COUNT(*) FROM tbl_isl_giderDacæ WHERE fld_01_refæ = 1 ), "
                                           "( SELECT fld_02_deletedæ FROM tbl_isl_giderMacæ WHERE fld_00_refæ = 2 )"),
                         {}, &st, qx::ErrorPolicy::Report, &q) &&
                q.next())
        << st.message.toStdString();
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toInt(), 0);
    // The typed income: the counterparty from its card, 150,00 + 27,00 VAT − 1,00 withheld − 4,50 VAT withheld,
    // stored with its two lines and shown as never uploaded.
    EXPECT_EQ(road.value(QStringLiteral("gelir_giris"), QStringLiteral("unvan")), QStringLiteral("Okul Aile Birliği"));
    EXPECT_EQ(road.value(QStringLiteral("gelir_giris"), QStringLiteral("kdv")), QStringLiteral("9,00"));
    EXPECT_TRUE(road.value(QStringLiteral("gelir_giris"), QStringLiteral("stopaj")).startsWith(QStringLiteral("041-")))
        << road.value(QStringLiteral("gelir_giris"), QStringLiteral("stopaj")).toStdString();
    EXPECT_EQ(road.value(QStringLiteral("gelir_kaydedildi"), QStringLiteral("gelir")),
              QStringLiteral("000042:normal;000044:create;000043:create"));
    QSqlQuery g;
    ASSERT_TRUE(cn->exec(QString::fromUtf8("SELECT m.fld_02_tcknVknæ, m.fld_02_belgeTutariæ, COUNT(*), SUM( d.fld_02_kdvæ ), "
                                           "SUM( d.fld_02_stopajTutariæ ), SUM( d.fld_00_kismiTevkifatTutariæ ) FROM tbl_isl_gelirMacæ m "
                                           "INNER JOIN tbl_isl_gelirDacæ d ON d.fld_01_refæ = m.fld_00_refæ "
                                           "WHERE m.fld_02_belgeSiraNoæ = '000044' GROUP BY m.fld_02_tcknVknæ, m.fld_02_belgeTutariæ"),
                         {}, &st, qx::ErrorPolicy::Report, &g) &&
                g.next())
        << st.message.toStdString();
    EXPECT_EQ(g.value(0).toString(), QStringLiteral("4567890123"));
    EXPECT_DOUBLE_EQ(g.value(1).toDouble(), 171.5);
    EXPECT_EQ(g.value(2).toInt(), 2);
    EXPECT_DOUBLE_EQ(g.value(3).toDouble(), 27.0);
    EXPECT_DOUBLE_EQ(g.value(4).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(g.value(5).toDouble(), 4.5);
    // The demo contract typed from March on at 12.000,00 with copying on, and
    // March booked by the monthly run: one rent document of 12.000,00 less
    // 20 % withheld.
    EXPECT_EQ(road.value(QStringLiteral("kira_liste"), QStringLiteral("kontrat")), QStringLiteral("1"));
    EXPECT_EQ(road.value(QStringLiteral("kira_kaydedildi"), QStringLiteral("success")), QStringLiteral("1"));
    EXPECT_EQ(road.value(QStringLiteral("otokira_mukellef"), QStringLiteral("mukellef")), QStringLiteral("1"));
    EXPECT_TRUE(road.value(QStringLiteral("otokira_soru"), QStringLiteral("text")).contains(QStringLiteral("Mart ayına ait kira kayıtları")));
    QSqlQuery k;
    ASSERT_TRUE(cn->exec(QString::fromUtf8("SELECT ( SELECT SUM( fld_02_tutaræ ) FROM tbl_kiraDacæ ), "
                                           "( SELECT fld_02_stopajTutariæ FROM tbl_kiraDacæ WHERE fld_00_monthæ = 12 ), "
                                           "( SELECT COUNT(*) FROM tbl_isl_giderMacæ WHERE fld_00_specialæ LIKE 'kira:%' ), "
                                           "( SELECT SUM( fld_02_belgeTutariæ ) FROM tbl_isl_giderMacæ WHERE fld_00_specialæ LIKE 'kira:%' )"),
                         {}, &st, qx::ErrorPolicy::Report, &k) &&
                k.next())
        << st.message.toStdString();
    EXPECT_EQ(k.value(0).toDouble(), 2 * 10000.0 + 10 * 12000.0);
    EXPECT_EQ(k.value(1).toDouble(), 2400.0);
    EXPECT_EQ(k.value(2).toInt(), 1);
    EXPECT_EQ(k.value(3).toDouble(), 9600.0);
    cn->close();
}

// The e-ledger register against a stand-in of the ledger-declaration
// service: "Bilgi Gönder (upload)" with its defaults sends the never-uploaded
// February document (create), the changed one (update) and the marked one
// (delete, refused first with an HTTP 500 and an empty body, then accepted);
// "Bilgi Al (download)" brings a document entered on the service's site, and
// "Eşitle" leaves the register as it is.
TEST_F(WalkTest, EDocumentsGoToTheServiceAndComeBackFromIt) { eServiceWalk(qx::DbEngine::Sqlite); }

// The same on an office of the server: the demo taxpayer's 2024 year made by
// the demo's own builder on PostgreSQL, its documents exchanged and the year
// read back from the server.
TEST_F(WalkTest, EDocumentsOnPgGoToTheServiceAndComeBackFromIt)
{
    eServiceWalk(qx::DbEngine::Postgres);
    mdlQuxorDB::shutdown();
    mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
    ServiceDb::setEngine(qx::DbEngine::Sqlite);
}

void WalkTest::eServiceWalk(qx::DbEngine engine)
{
    const bool pg = engine == qx::DbEngine::Postgres;
    const QString taxpayer = demoStationer();
    QString database;
    if (pg) {
        serverOffice(QStringLiteral("qxeservis"), &database, {{2, taxpayer, 2024}});
        if (HasFatalFailure() || IsSkipped())
            return;
        quxor::testing::DemoIsletmeSpec spec;
        spec.mukDir = mdlQuxorDB::puMukDirOf_str(2, taxpayer);
        spec.year = 2024;
        spec.name = QStringLiteral("Ahmet");
        spec.surname = QStringLiteral("Yılmaz");
        spec.accountant = true;
        QString err;
        ASSERT_GE(quxor::testing::buildDemoIsletme(spec, &err), 0) << err.toStdString();
    } else {
        ASSERT_NO_FATAL_FAILURE(buildDemoOffice());
    }
    pictures(pg ? QStringLiteral("eservis-pg") : QStringLiteral("eservis"));
    extra_ = {{QStringLiteral("QUXOR_WALK_TAXPAYER"), taxpayer}};

    quxor::testing::FakeDefterBeyanService fake;
    ASSERT_TRUE(fake.start());
    fake.setDefterler({{"d-2024", "is", "2024-01-01", true, false}});
    fake.addMukellef(QStringLiteral("9876543210"));
    for (const char *id : {"demo-gd-2", "demo-gd-3", "demo-gd-4"})
        (void)fake.addBelge(QStringLiteral("gider"), QJsonObject{{"id", QString::fromLatin1(id)}});
    const QString web = fake.addBelge(
        QStringLiteral("gider"),
        QJsonObject{{"belgeTarihi", "2024-02-20"}, {"kayitTarihi", "2024-02-20"}, {"giderBelgeTuruKodu", "1"},
                    {"belgeSeriNo", "W"}, {"belgeSiraNo", "9001"}, {"tcknVkn", "4567890123"}, {"ad", "Web Ltd."},
                    {"belgeTutari", 300},
                    {"giderBelgeDetay", QJsonArray{QJsonObject{{"alisTuruKodu", "1"}, {"giderKayitTuruKodu", "3"}, {"tutar", 300}}}}});
    fake.failNext("/gider/delete", quxor::testing::FakeReply::text("", 500));
    qx::DbConnection::setDataRoot(root_);
    mdlQuxorDB::puDataRootSet(root_);
    {
        qx::DbStatus st;
        qx::DbConnectionPtr common = qx::DbConnection::open(mdlQuxorDB::puOrtakFile_str(), engine, &st);
        ASSERT_TRUE(common) << st.message.toStdString();
        QList<QPair<QString, QString>> urls = quxor::testing::FakeDefterBeyanService::paths();
        urls.append({QStringLiteral("urlBaseTest"), fake.baseTest()});
        urls.append({QStringLiteral("urlBaseReal"), fake.baseReal()});
        for (const auto &[key, url] : urls)
            ASSERT_TRUE(common->exec(QString::fromUtf8("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = ? WHERE fld_00_keyæ = ?"),
                                     {url, key}, &st))
                << st.message.toStdString();
        common->close();
    }
    if (pg) {
        mdlQuxorDB::shutdown();
        serverInstallation(database);
    }
    const Run setUp = walk(QStringLiteral("first"), pg);
    ASSERT_EQ(setUp.failure(), QString()) << setUp.output.toStdString();
    ASSERT_NO_FATAL_FAILURE(xServer(extra_));
    const Run road = walk(QStringLiteral("eservis"), pg);
    ASSERT_EQ(road.failure(), QString()) << road.output.toStdString();
    ASSERT_TRUE(road.finished) << "steps: " << road.steps().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(road.exitCode, 0) << road.output.toStdString();
    EXPECT_EQ(road.value(QStringLiteral("kayitlar_acik"), QStringLiteral("gider")),
              QStringLiteral("000101:create;2024-03:normal;000214:update;000377:delete"));
    // The expense typed in its entry window: the counterparty from its card, VAT 200,00, stored as never uploaded.
    EXPECT_EQ(road.value(QStringLiteral("gider_giris"), QStringLiteral("tckn")), QStringLiteral("1234567890"));
    EXPECT_EQ(road.value(QStringLiteral("gider_giris"), QStringLiteral("unvan")), QStringLiteral("Kırtasiye Toptan Ltd. Şti."));
    EXPECT_EQ(road.value(QStringLiteral("gider_giris"), QStringLiteral("kdv")), QStringLiteral("200,00"));
    EXPECT_EQ(road.value(QStringLiteral("gider_kaydedildi"), QStringLiteral("gider")),
              QStringLiteral("000101:create;2024-03:normal;000214:update;000377:delete;G-0001:create"));
    const QString refused = road.value(QStringLiteral("gonder1_hata"), QStringLiteral("text"));
    EXPECT_TRUE(refused.contains(QStringLiteral("numaralı belge gönderilemedi")) && refused.contains(QStringLiteral("HTTP 500")))
        << refused.toStdString();
    EXPECT_EQ(road.value(QStringLiteral("gonder1_sonra"), QStringLiteral("gider")),
              QStringLiteral("000101:normal;2024-03:normal;000214:normal;000377:delete;G-0001:normal"));
    // Changed after its upload: 1.100,00 with VAT 220,00, shown as changed since the upload.
    EXPECT_EQ(road.value(QStringLiteral("degistir_giris"), QStringLiteral("kdv")), QStringLiteral("220,00"));
    EXPECT_EQ(road.value(QStringLiteral("degistirildi"), QStringLiteral("gider")),
              QStringLiteral("000101:normal;2024-03:normal;000214:normal;000377:delete;G-0001:update"));
    EXPECT_EQ(road.value(QStringLiteral("gonder2_sonra"), QStringLiteral("gider")),
              QStringLiteral("000101:normal;2024-03:normal;000214:normal;G-0001:normal"));
    EXPECT_EQ(road.value(QStringLiteral("indir_sonra"), QStringLiteral("gider")),
              QStringLiteral("000101:normal;9001:normal;2024-03:normal;000214:normal;G-0001:normal"));
    EXPECT_EQ(road.value(QStringLiteral("esitle_sonra"), QStringLiteral("gider")), road.value(QStringLiteral("indir_sonra"), QStringLiteral("gider")));

    // The first upload's exchange: the token chain, then the create of the
    // one new document with its one line.
    QStringList calls;
    QByteArray created;
    QJsonArray docs;
    for (const quxor::testing::FakeRequest &r : fake.http.requests()) {
        calls.append(QString::fromLatin1(r.path.mid(r.path.indexOf('/', 1))));
        if (r.path.endsWith("/gider/create")) {
            if (created.isEmpty())
                created = r.body;
            for (const QJsonValue &d : QJsonDocument::fromJson(r.body).object().value("giderBelge").toArray())
                docs.append(d);
        }
    }
    const QStringList chain = {"/login", "/smmToken", "/userChange/9876543210", "/defterList", "/defterChange/d-2024", "/gider/create"};
    EXPECT_EQ(calls.mid(0, chain.size()), chain) << calls.join(u' ').toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("/logout"))) << calls.join(u' ').toStdString();
    // The demo's never-uploaded February document and the one typed, each with its one line of 1.000,00 and 200,00 VAT.
    ASSERT_EQ(docs.size(), 2) << created.toStdString();
    QStringList dates;
    for (const QJsonValue &d : docs) {
        const QJsonObject doc = d.toObject();
        dates << doc.value("belgeTarihi").toString();
        const QJsonArray lines = doc.value("giderBelgeDetay").toArray();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_DOUBLE_EQ(lines.at(0).toObject().value("tutar").toDouble(), 1000.0);
        EXPECT_DOUBLE_EQ(lines.at(0).toObject().value("kdv").toDouble(), 200.0);
    }
    dates.sort();
    EXPECT_EQ(dates, QStringList({QStringLiteral("2024-02-10"), QStringLiteral("2024-03-20")}));
    // The second upload sent the typed expense again as an update, with its new amount.
    bool updated = false;
    for (const quxor::testing::FakeRequest &r : fake.http.requests())
        if (r.path.endsWith("/gider/update") && r.body.contains("G-0001"))
            updated = QString::fromUtf8(r.body).contains(QRegularExpression(QStringLiteral("\"tutar\":\\s*1100\\.00\\b")));
    EXPECT_TRUE(updated) << calls.join(u' ').toStdString();
    // Amounts travel with their two decimals.
    EXPECT_TRUE(QString::fromUtf8(created).contains(QRegularExpression(QStringLiteral("\"tutar\":\\s*1000\\.00\\b"))))
        << created.toStdString();
    EXPECT_FALSE(fake.belgeler().contains(QStringLiteral("demo-gd-3")));

    qx::DbConnection::setDataRoot(root_);
    mdlQuxorDB::puDataRootSet(root_);
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::open(mdlQuxorDB::puMukDirOf_str(2, taxpayer) + QStringLiteral("2024isl.wdb"),
                                                    engine, &st);
    ASSERT_TRUE(cn) << st.message.toStdString();
    QSqlQuery q;
    ASSERT_TRUE(cn->exec(QString::fromUtf8("SELECT m.fld_02_idæ, d.fld_02_idæ FROM tbl_isl_giderMacæ m "
                                           "INNER JOIN tbl_isl_giderDacæ d ON d.fld_01_refæ = m.fld_00_refæ WHERE m.fld_00_refæ = 1"),
                         {}, &st, qx::ErrorPolicy::Report, &q) &&
                q.next())
        << st.message.toStdString();
    EXPECT_TRUE(fake.belgeler().contains(q.value(0).toString())) << q.value(0).toString().toStdString();
    EXPECT_FALSE(q.value(1).toString().isEmpty());
    ASSERT_TRUE(cn->exec(QString::fromUtf8("SELECT COUNT(*) FROM tbl_isl_giderMacæ WHERE fld_02_idæ = ? AND fld_02_belgeSiraNoæ = '9001'"),
                         {web}, &st, qx::ErrorPolicy::Report, &q) &&
                q.next())
        << st.message.toStdString();
    EXPECT_EQ(q.value(0).toInt(), 1);
    // The typed expense: its header with the card's counterparty and total, its one line, and the service's id.
    ASSERT_TRUE(cn->exec(QString::fromUtf8("SELECT m.fld_02_giderBelgeTuruKoduæ, m.fld_02_tcknVknæ, m.fld_02_belgeTutariæ, m.fld_02_belgeTarihiæ, "
                                           "d.fld_02_alisTuruKoduæ, d.fld_02_giderKayitTuruKoduæ, d.fld_02_tutaræ, d.fld_02_kdvæ, m.fld_02_idæ "
                                           "FROM tbl_isl_giderMacæ m INNER JOIN tbl_isl_giderDacæ d ON d.fld_01_refæ = m.fld_00_refæ "
                                           "WHERE m.fld_02_belgeTarihiæ = ?"),
                         {qx::dayNumber(QDate(2024, 3, 20))}, &st, qx::ErrorPolicy::Report, &q) &&
                q.next())
        << st.message.toStdString();
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("8"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("1234567890"));
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 1320.0);
    EXPECT_EQ(q.value(4).toString() + u'|' + q.value(5).toString(), QStringLiteral("1|4"));
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 1100.0);
    EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 220.0);
    EXPECT_TRUE(fake.belgeler().contains(q.value(8).toString())) << q.value(8).toString().toStdString();
    EXPECT_FALSE(q.next()) << "one line";
    cn->close();
}

// The freelance ledger of the demo office, walked under an X server of its
// own: the launcher's "S. M. Defteri", the demo doctor's 2017 year, the
// income book typed through its cells (withholding, the partly withheld
// VAT kind, the VAT-inclusive key, a duplicate refused), the month "Mart",
// the expense book with a rent of a withholding kind, and out. The stored
// rows are the figures worked by hand.
TEST_F(WalkTest, FreelanceLedgerTypesTheDemoDoctorsIncomeAndExpenseRowsOf2017)
{
    ASSERT_NO_FATAL_FAILURE(buildDemoOffice());
    pictures(QStringLiteral("smdefter"));
    const QString taxpayer = QStringLiteral("Dr. Can Öztürk");
    // The official book goes to the print queue where there is one.
    const bool print = quxor::testing::CupsPdfQueue::missing().isEmpty();
    extra_ = {{QStringLiteral("QUXOR_WALK_TAXPAYER"), taxpayer}, {QStringLiteral("QUXOR_WALK_PRINT"), print ? "1" : "0"}};
    const Run setUp = walk(QStringLiteral("first"));
    ASSERT_EQ(setUp.failure(), QString()) << setUp.output.toStdString();
    ASSERT_NO_FATAL_FAILURE(xServer(extra_));
    const Run road = walk(QStringLiteral("smdefter"));
    expectTheFreelanceWalk(road, DataRootBuilder::yearFile(root_, {5, taxpayer, 2017}), qx::DbEngine::Sqlite, print);
}

// The same walk on the office on the shared server, its freelance taxpayer
// made by the demo's own builder.
TEST_F(WalkTest, FreelanceLedgerOnPgTypesTheDemoDoctorsRowsAndPrintsItsBook)
{
    const QString taxpayer = QStringLiteral("Dr. Can Öztürk");
    QString database;
    serverOffice(QStringLiteral("qxsmdwalk"), &database, {{5, taxpayer, 2017}});
    if (HasFatalFailure() || IsSkipped())
        return;
    struct Back {
        ~Back()
        {
            mdlQuxorDB::shutdown();
            mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
            ServiceDb::setEngine(qx::DbEngine::Sqlite);
        }
    } back;
    quxor::testing::DemoSmdSpec spec;
    spec.mukDir = mdlQuxorDB::puMukDirOf_str(5, taxpayer);
    spec.year = 2017;
    spec.name = QStringLiteral("Can");
    spec.surname = QStringLiteral("Öztürk");
    QString err;
    ASSERT_GT(quxor::testing::buildDemoSmd(spec, &err), 0) << err.toStdString();
    mdlQuxorDB::shutdown();
    serverInstallation(database);
    pictures(QStringLiteral("smdefter-pg"));
    const bool print = quxor::testing::CupsPdfQueue::missing().isEmpty();
    extra_ = {{QStringLiteral("QUXOR_WALK_TAXPAYER"), taxpayer}, {QStringLiteral("QUXOR_WALK_PRINT"), print ? "1" : "0"}};
    const Run setUp = walk(QStringLiteral("first"), true);
    ASSERT_EQ(setUp.failure(), QString()) << setUp.output.toStdString();
    ASSERT_NO_FATAL_FAILURE(xServer(extra_));
    const Run road = walk(QStringLiteral("smdefter"), true);
    expectTheFreelanceWalk(road, DataRootBuilder::yearFile(root_, {5, taxpayer, 2017}), qx::DbEngine::Postgres, print);
}

// What the freelance walk saw and what it stored in the year file on its
// engine: the figures worked by hand from the demo's books and the typed rows.
void WalkTest::expectTheFreelanceWalk(const Run &road, const QString &file, qx::DbEngine engine, bool print)
{
    const QString taxpayer = QStringLiteral("Dr. Can Öztürk");
    ASSERT_EQ(road.failure(), QString()) << road.output.toStdString();
    ASSERT_TRUE(road.finished) << "steps: " << road.steps().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(road.exitCode, 0) << road.output.toStdString();
    EXPECT_TRUE(road.value(QStringLiteral("smdefter"), QStringLiteral("status")).startsWith(taxpayer + QStringLiteral(" [2017")))
        << road.value(QStringLiteral("smdefter"), QStringLiteral("status")).toStdString();
    EXPECT_TRUE(road.value(QStringLiteral("tekrar_sorusu"), QStringLiteral("text"))
                    .contains(QStringLiteral("İlgili Kayıta Rastlandı. Devam Etmek İstiyor musunuz?")))
        << road.value(QStringLiteral("tekrar_sorusu"), QStringLiteral("text")).toStdString();
    // The demo's year holds 36 receipts, shown with the new row under them;
    // March, closed by the official print date of 31 March, shows its 3 and
    // no new row; the whole year again shows the 3 typed.
    EXPECT_EQ(road.value(QStringLiteral("kesinti_onizleme"), QStringLiteral("page")), QStringLiteral("1"))
        << "the first quarter's withholding list previewed";
    EXPECT_EQ(road.value(QStringLiteral("gelir"), QStringLiteral("rows")), QStringLiteral("37"));
    EXPECT_EQ(road.value(QStringLiteral("mart"), QStringLiteral("rows")), QStringLiteral("3"));
    EXPECT_EQ(road.value(QStringLiteral("gelir_kapat"), QStringLiteral("rows")), QStringLiteral("40"));
    // The third quarter's summary, read off the window, and the rows behind
    // its general expenses.
    // Revenue: 13,700 a month grown by 1 % a month over nine months (13,700 ×
    // 9.36 = 128,232) less August's cancelled 6,955, plus the 4,000 typed in
    // June. Deductible: 5,720 a month the same way (53,539.20) plus the
    // typed rent of 5,000. Behind the general expenses: 4 rows a month and
    // the rent, under their group row.
    EXPECT_EQ(road.value(QStringLiteral("ozet_f8"), QStringLiteral("hasilat")), QStringLiteral("125.277,00"));
    EXPECT_EQ(road.value(QStringLiteral("ozet_f8"), QStringLiteral("indirilecek")), QStringLiteral("58.539,20"));
    EXPECT_EQ(road.value(QStringLiteral("ozet_detay"), QStringLiteral("rows")), QStringLiteral("38"));
    // The register's income tab: the year's counted receipts (36 less the
    // cancelled August one, plus the three typed) and its preview's first page.
    EXPECT_EQ(road.value(QStringLiteral("evrak_gelir"), QStringLiteral("rows")), QStringLiteral("38"));
    EXPECT_EQ(road.value(QStringLiteral("evrak_onizleme"), QStringLiteral("page")), QStringLiteral("1"));
    // The book starts the day after the official print date of 31 March.
    EXPECT_EQ(road.value(QStringLiteral("defter"), QStringLiteral("ilk")), QStringLiteral("01.04.2017"));
    EXPECT_EQ(road.value(QStringLiteral("defter_onizleme"), QStringLiteral("page")), QStringLiteral("1"));
    if (print) {
        EXPECT_TRUE(road.value(QStringLiteral("defter_soru"), QStringLiteral("text"))
                        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
                        .contains(QStringLiteral("'31.12.2017' tarihini resmi döküm tarihi olarak onaylıyor musunuz?")))
            << road.value(QStringLiteral("defter_soru"), QStringLiteral("text")).toStdString();
    }

    qx::DbConnectionPtr cn = qx::DbConnection::open(file, engine);
    ASSERT_TRUE(cn) << file.toStdString();
    const double june5 = qx::dayNumber(QDate(2017, 6, 5));
    // 1000 at 18 % VAT and 20 % withholding: 180 and 200. 2000 of kind 18
    // with 601 (4/10 withheld): VAT 360 less 144 = 216, withholding 400.
    // 1180 split by the key: 1000, 180 and 200 on the net.
    const ServiceDb::Rows in = ServiceDb::query(
        cn, QStringLiteral("SELECT Tarih, [Evrak No], [Evrak Tipi], Tevkifat, [Brüt Tutar], [Kdv Oran1], [Kdv Tutar1], "
                           "[Stopaj Oran], [Stopaj Tutar] FROM SMD_Gelir WHERE [Açıklama] LIKE 'Yürüyüş%' ORDER BY RowID"));
    ASSERT_TRUE(in.ok) << in.error.toStdString();
    QStringList got;
    for (const QVariantList &r : in.rows) {
        QStringList f;
        f << QString::number(r.value(0).toDouble() - june5);
        for (int i = 1; i < r.size(); ++i)
            f << QString::number(r.value(i).toDouble(), 'f', 2);
        got << f.join(u'|');
    }
    EXPECT_EQ(got, QStringList({QStringLiteral("0|901.00|14.00|0.00|1000.00|18.00|180.00|20.00|200.00"),
                                QStringLiteral("0|902.00|18.00|1.00|2000.00|18.00|216.00|20.00|400.00"),
                                QStringLiteral("0|903.00|14.00|0.00|1000.00|18.00|180.00|20.00|200.00")}));
    // The rent: 5000 without VAT, 20 % income tax withheld as kind 041 orders.
    const ServiceDb::Rows out = ServiceDb::query(
        cn, QStringLiteral("SELECT [Evrak No], [Evrak Tipi], Giderler, [Kdv Tutar1], Stopaj, [Stopaj (Gelir Vergisi)], "
                           "[Stopaj (Damga Vergisi)] FROM SMD_Gider WHERE [Açıklama] = 'Yürüyüş kira'"));
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    ASSERT_EQ(out.rows.size(), 1);
    const QVariantList &g = out.rows.front();
    EXPECT_EQ(g.value(0).toString(), QStringLiteral("G-77"));
    EXPECT_EQ(g.value(1).toInt(), 3);
    EXPECT_DOUBLE_EQ(g.value(2).toDouble(), 5000);
    EXPECT_DOUBLE_EQ(g.value(3).toDouble(), 0);
    EXPECT_EQ(g.value(4).toInt(), 41);
    EXPECT_DOUBLE_EQ(g.value(5).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(g.value(6).toDouble(), 0);
    // The printed official book's last day confirmed, or the demo's date kept without a queue.
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Resmi Döküm Tarihi] FROM SMD_Firma")).toDouble(),
              qx::dayNumber(print ? QDate(2017, 12, 31) : QDate(2017, 3, 31)));
    cn->close();
}

// The office module of the demo office, walked under an X server of its
// own: the launcher's "Muhasebe Ofis Otomasyon", the demo office's 2024 year,
// keys through the task panel and "Hakkında", the status bar's click to the
// other office and back, a new working year and 2025 before the cash
// carry-over, and out through the launcher.
// What the office walk saw: the demo office's status, its receipts item and
// enabled groups, the panel walked by Ctrl+Tab, "Hakkında", the other
// office's invoices item, 2025 offered after the new year and its cash
// warning with "Genel" and "Raporlar" greyed.
void WalkTest::expectTheOfficeWalk(const Run &road, const QString &office, const QString &other)
{
    ASSERT_EQ(road.failure(), QString()) << road.output.toStdString();
    ASSERT_TRUE(road.finished) << "steps: " << road.steps().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(road.exitCode, 0) << road.output.toStdString();
    EXPECT_EQ(road.value(QStringLiteral("otomasyon"), QStringLiteral("status")), office + QStringLiteral(" [2024]"));
    EXPECT_EQ(road.value(QStringLiteral("otomasyon"), QStringLiteral("fatura")), QStringLiteral("Makbuz İşlemleri"));
    EXPECT_EQ(road.value(QStringLiteral("otomasyon"), QStringLiteral("genel")), QStringLiteral("1/1"));
    EXPECT_EQ(road.value(QStringLiteral("otomasyon"), QStringLiteral("panel")),
              QStringLiteral("Vergi_Takip;Toplu_Tahsilat_İşlemleri;Fatura_/_Makbuz"));
    EXPECT_TRUE(road.value(QStringLiteral("hakkinda_kutusu"), QStringLiteral("text")).contains(QStringLiteral("Muhasebe Ofis Otomasyonu")))
        << road.value(QStringLiteral("hakkinda_kutusu"), QStringLiteral("text")).toStdString();
    EXPECT_EQ(road.value(QStringLiteral("diger_ofis"), QStringLiteral("fatura")), QStringLiteral("Fatura İşlemleri"));
    // The receipts: the demo's three, the new one typed into its card.
    EXPECT_EQ(road.value(QStringLiteral("makbuz_liste"), QStringLiteral("title")), QStringLiteral("Serbest Meslek Makbuzu"));
    EXPECT_EQ(road.value(QStringLiteral("makbuz_liste"), QStringLiteral("rows")), QStringLiteral("3"));
    EXPECT_EQ(road.value(QStringLiteral("makbuz_karti"), QStringLiteral("title")), QStringLiteral("Makbuz Girişi (Yeni Kayıt)"));
    EXPECT_EQ(road.value(QStringLiteral("makbuz_karti"), QStringLiteral("unvani")).trimmed(), QStringLiteral("Akdeniz Gıda Ticaret Ltd. Şti"));
    EXPECT_EQ(road.value(QStringLiteral("makbuz_karti"), QStringLiteral("ucret")), QStringLiteral("2500"));
    EXPECT_EQ(road.value(QStringLiteral("makbuz_karti"), QStringLiteral("Kdv Tutar")), QStringLiteral("700"));
    EXPECT_EQ(road.value(QStringLiteral("makbuz_karti"), QStringLiteral("Stopaj Tutar")), QStringLiteral("700"));
    EXPECT_EQ(road.value(QStringLiteral("makbuz_karti"), QStringLiteral("Toplam")), QStringLiteral("3500"));
    EXPECT_EQ(road.value(QStringLiteral("makbuz_kaydedildi"), QStringLiteral("rows")), QStringLiteral("4"));
    EXPECT_TRUE(road.value(QStringLiteral("dokum_sorusu"), QStringLiteral("text")).contains(QStringLiteral("Daha Önce Dökümü Alınanlar")));
    // A petition typed, its field inserted from "Alanlar", saved, listed and printed for two clients.
    EXPECT_EQ(road.value(QStringLiteral("dilekce_dizayn"), QStringLiteral("title")), QStringLiteral("Dilekçe Dizaynı"));
    EXPECT_EQ(road.value(QStringLiteral("dilekce_kaydet"), QStringLiteral("text")), QStringLiteral("Sayin [MK.\"Vergi Daire Adı\"]"));
    EXPECT_EQ(road.value(QStringLiteral("dilekce_listede"), QStringLiteral("item")), QStringLiteral("Walk Dilekcesi"));
    EXPECT_EQ(road.value(QStringLiteral("dilekce_yazdir"), QStringLiteral("title")), QStringLiteral("Dilekçe İşlemleri"));
    EXPECT_EQ(road.value(QStringLiteral("dilekce_onizleme"), QStringLiteral("pages")), QStringLiteral("Sayfa 1 - 2")) << "one page a client";
    // A notary added through its card and the certification form of one ticked client.
    EXPECT_EQ(road.value(QStringLiteral("noter_pencere"), QStringLiteral("title")), QStringLiteral("Noter Form Dökümü (D.Tasdik)"));
    EXPECT_EQ(road.value(QStringLiteral("noter_pencere"), QStringLiteral("rows")), QStringLiteral("2")) << "the demo's notaries";
    EXPECT_EQ(road.value(QStringLiteral("noter_karti"), QStringLiteral("title")), QStringLiteral("Noter Bilgileri"));
    EXPECT_EQ(road.value(QStringLiteral("noter_karti"), QStringLiteral("tamam")), QStringLiteral("0")) << "OK waits for the notary's name";
    EXPECT_TRUE(road.value(QStringLiteral("noter_kaydedildi"), QStringLiteral("notaries")).split(u';').contains(QStringLiteral("ALİ VELİ")))
        << road.value(QStringLiteral("noter_kaydedildi"), QStringLiteral("notaries")).toStdString();
    EXPECT_EQ(road.value(QStringLiteral("noter_onizleme"), QStringLiteral("pages")), QStringLiteral("Sayfa 1 - 1"));
    // Page numbers printed on the PDF queue.
    EXPECT_EQ(road.value(QStringLiteral("sayfa_no_kutusu"), QStringLiteral("title")), QStringLiteral("Sayfa Numaralama"));
    EXPECT_EQ(road.value(QStringLiteral("sayfa_no_yazici"), QStringLiteral("printer")), QStringLiteral("PDF"));
    const QStringList years = road.value(QStringLiteral("ofis_listesi_2025"), QStringLiteral("years")).split(u';');
    EXPECT_TRUE(years.contains(QStringLiteral("2025"))) << years.join(u';').toStdString();
    const QString warning = QTextDocumentFragment::fromHtml(road.value(QStringLiteral("kasa_uyarisi"), QStringLiteral("text"))
                                                                .replace(QStringLiteral("apos;"), QStringLiteral("'")))
                                .toPlainText();
    EXPECT_TRUE(warning.contains(QStringLiteral("'2025' yılına 'Makbuz/Fatura'")) &&
                warning.contains(QStringLiteral("Öncelikle 'Kasa Devri' yapılmalı...")))
        << warning.toStdString();
    EXPECT_EQ(road.value(QStringLiteral("otomasyon_2025"), QStringLiteral("genel")), QStringLiteral("0/0"));
    EXPECT_EQ(road.value(QStringLiteral("otomasyon_2025"), QStringLiteral("raporlar")), QStringLiteral("0/0"));
    EXPECT_EQ(road.value(QStringLiteral("vergi_turleri_liste"), QStringLiteral("title")), QStringLiteral("Vergi Türleri"));
    EXPECT_EQ(road.value(QStringLiteral("vergi_turu_karti"), QStringLiteral("title")), QStringLiteral("Vergi Türleri (Yeni Kayıt)"));
    EXPECT_EQ(road.value(QStringLiteral("vergi_turu_karti"), QStringLiteral("tamam")), QStringLiteral("0")) << "OK waits for a code";
    EXPECT_TRUE(road.value(QStringLiteral("vergi_turleri_kaydedildi"), QStringLiteral("rows")).split(u';').contains(QStringLiteral("KONAKLAMA VERGİSİ BEYANI")))
        << road.value(QStringLiteral("vergi_turleri_kaydedildi"), QStringLiteral("rows")).toStdString();
    EXPECT_TRUE(road.value(QStringLiteral("vergi_dairesi_sil"), QStringLiteral("rows")).split(u';').contains(QStringLiteral("POLATLI")))
        << road.value(QStringLiteral("vergi_dairesi_sil"), QStringLiteral("rows")).toStdString();
    const QString refused = QTextDocumentFragment::fromHtml(road.value(QStringLiteral("silme_reddi"), QStringLiteral("text"))
                                                                .replace(QStringLiteral("apos;"), QStringLiteral("'")))
                                .toPlainText();
    EXPECT_TRUE(refused.contains(QStringLiteral("'034250' Kodlu Vergi Dairesine Kayıtlı Mükellef Bulunuyor.İlgili Kayıt Silinemiyor.")))
        << refused.toStdString();
    EXPECT_TRUE(road.value(QStringLiteral("vergi_daireleri_kapat"), QStringLiteral("rows")).split(u';').contains(QStringLiteral("ÇAPA")))
        << "the refused office stays listed";
    EXPECT_EQ(road.value(QStringLiteral("grup_karti"), QStringLiteral("title")), QStringLiteral("Grup Kayıtları (Yeni Kayıt)"));
    EXPECT_EQ(road.value(QStringLiteral("mukellef_karti"), QStringLiteral("title")), QStringLiteral("Yeni Mükellef Kaydı"));
}

// M001's March VAT through the stages window, as the files held it after
// each step; the figures worked by hand: 5,000.00 declared with a 21.45
// stamp duty typed as "21,45" over its default 18.55 is 5,021.45 accrued; the
// collection (22.03, before the 26.03 due date: no surcharge) debits the
// accrual and credits the money, its cash twin a receipt; the payment
// credits the accrual and debits the money, its cash twin a payment; the
// demo's 24 movements came first. Cancelling the collection takes the
// payment and the four movements back into the log.
void WalkTest::expectTheTaxWork(const Run &road)
{
    const auto v = [&road](const char *step, const char *key) { return road.value(QString::fromUtf8(step), QString::fromUtf8(key)); };
    EXPECT_EQ(v("vergi_takip", "title"), QStringLiteral("Vergi Takip İşlemleri ' Yazılacak '"));
    EXPECT_TRUE(v("vergi_takip", "rows").split(u';').contains(QStringLiteral("M001"))) << v("vergi_takip", "rows").toStdString();
    EXPECT_FALSE(v("vergi_takip", "rows").split(u';').contains(QStringLiteral("M002"))) << "the demo declared M002's March";
    EXPECT_EQ(v("beyan_karti", "toplam"), QStringLiteral("5018.55")) << "the typed amount and the duty's default";
    // Before its date is typed the card stands on its default day, late, with the surcharge.
    EXPECT_GT(v("tahsilat_karti", "toplam").toDouble(), 5021.45) << v("tahsilat_karti", "toplam").toStdString();
    const struct {
        const char *step, *vh, *cari, *kasa, *log;
    } steps[] = {
        {"vergi_takip", "0|0|0|0||0|0|0|0|0|0|0|0", "", "", "0|0"},
        {"beyan_yazildi", "-1|5000|21.45|0||0|0|0|0|0|0|0|0", "", "", "0|0"},
        {"tahakkuk_yazildi", "-1|5000|21.45|-1|TH-3|0|0|0|0|0|0|0|0", "", "", "0|0"},
        {"tahsilat_yazildi", "-1|5000|21.45|-1|TH-3|-1|5000|21.45|25|26|0|0|0", "2|0|5021.45|3|3|0;4|1|5021.45|2|3|1", "0|5021.45", "0|0"},
        {"odeme_yazildi", "-1|5000|21.45|-1|TH-3|-1|5000|21.45|25|26|-1|27|28", "2|0|5021.45|3|3|0;4|1|5021.45|2|3|1;2|1|5021.45|3|3|0;4|0|5021.45|2|3|1",
         "0|5021.45;1|5021.45", "0|0"},
        {"iptal_edildi", "-1|5000|21.45|-1|TH-3|0|0|0|0|0|0|0|0", "", "", "4|2"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        EXPECT_EQ(v(s.step, "vh"), QString::fromUtf8(s.vh));
        EXPECT_EQ(v(s.step, "cari"), QString::fromUtf8(s.cari));
        EXPECT_EQ(v(s.step, "kasa"), QString::fromUtf8(s.kasa));
        EXPECT_EQ(v(s.step, "log"), QString::fromUtf8(s.log));
    }
    EXPECT_TRUE(v("iptal_sorusu", "text").contains(QStringLiteral("İlgili İşlem ve Bağlantılı Tüm İşlemler İptal Edilecek Eminmisiniz")))
        << v("iptal_sorusu", "text").toStdString();
}

// What the office walk wrote into the office's 2024 tax file: the tax type
// typed with its twelve rows for every client, the picked tax office, the
// refused one kept, the typed group.
void expectTheOfficeRecords(const qx::DbConnectionPtr &cn)
{
    ASSERT_TRUE(cn);
    const auto rows = [&cn](const char *sql) {
        const ServiceDb::Rows r = ServiceDb::query(cn, QString::fromUtf8(sql));
        QStringList out;
        for (const QVariantList &row : r.rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << v.toString();
            out << cells.join(u'|');
        }
        return r.ok ? out.join(u';') : r.error;
    };
    EXPECT_EQ(rows("SELECT [Adı], [Tahakkuk Son Günü], [Ödeme Son Günü], [Dönemi], Tipi, [1047 - Varsayılan Tutar] FROM Vergi_Turleri "
                   "WHERE ( Kodu = 'GIB-0059' ) AND ( [01 - Ocak] = True ) AND ( [04 - Nisan] = True ) AND ( [02 - Şubat] = False ) "
                   "AND ( [1047 - Damga Vergisi] = True )"),
              QStringLiteral("KONAKLAMA VERGİSİ BEYANI|26|100|3|1|28"));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Vergi_Hareketleri WHERE ( [Vergi Kodu] = 'GIB-0059' )"),
              QString::number(12 * rows("SELECT COUNT(*) FROM Mukellef").toInt()));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Vergi_Hareketleri WHERE ( [Vergi Kodu] = 'GIB-0059' ) AND ( ISIslem = True )"),
              QString::number(2 * rows("SELECT COUNT(*) FROM Mukellef").toInt()));
    EXPECT_EQ(rows("SELECT Kodu, [Adı] FROM Vergi_Daireleri WHERE ( Kodu IN ( '006205', '034250' ) ) ORDER BY Kodu"),
              QStringLiteral("006205|POLATLI;034250|ÇAPA"));
    EXPECT_EQ(rows("SELECT Kodu, [Grup Adı] FROM Mukellef_Grup WHERE ( Kodu = 'C' )"), QStringLiteral("C|Kamu Kurumları"));
    // The client typed into its card: its row of the year and twelve
    // obligation rows per tax type, every stage 0.
    EXPECT_EQ(rows("SELECT [Soyadı (Ünvanı)], [Yıl], [Cari Hesap Kartı] FROM Mukellef WHERE ( [Mükellef Kodu] = 'M010' )"),
              QStringLiteral("KARA YAPI LTD. ŞTİ.|2024|-1"));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Vergi_Hareketleri WHERE ( [Mükellef Kodu] = 'M010' ) AND ( ISBeyan = False ) "
                   "AND ( ISTahakkuk = False ) AND ( ISTahsilat = False ) AND ( [ISÖdeme] = False )"),
              QString::number(12 * rows("SELECT COUNT(*) FROM Vergi_Turleri").toInt()));
}

TEST_F(WalkTest, OfficeOpensTheDemoOfficeWalksItsPanelSwitchesOfficesAndMakesTheNextYear)
{
    ASSERT_NO_FATAL_FAILURE(buildDemoOffice());
    pictures(QStringLiteral("otomasyon"));
    const QString office = QStringLiteral("Örnek Mali Müşavirlik Bürosu");
    const QString other = QStringLiteral("Yıldız Mali Müşavirlik");
    const QString receipt = path(QStringLiteral("makbuz.pdf"));
    extra_ = {{QStringLiteral("QUXOR_WALK_OFFICE"), office}, {QStringLiteral("QUXOR_WALK_OFFICE_2"), other},
              {QStringLiteral("QUXOR_WALK_MAKBUZ_PDF"), receipt},
              {QStringLiteral("QUXOR_WALK_OFFICE_DIR"), root_ + QStringLiteral("_data/_otomasyon/") + office + QStringLiteral(".oto/")}};
    const Run setUp = walk(QStringLiteral("first"));
    ASSERT_EQ(setUp.failure(), QString()) << setUp.output.toStdString();
    ASSERT_NO_FATAL_FAILURE(xServer(extra_));
    quxor::testing::CupsPdfQueue queue;
    const Run road = walk(QStringLiteral("otomasyon"));
    ASSERT_NO_FATAL_FAILURE(expectTheOfficeWalk(road, office, other));
    expectTheTaxWork(road);
    // Page numbers 1 to 3: three sheets came out of the queue.
    if (quxor::testing::CupsPdfQueue::missing().isEmpty())
        EXPECT_FALSE(queue.waitForPages(3).isEmpty())
            << "CUPS wrote no three-page PDF into " << quxor::testing::CupsPdfQueue::folder().toStdString()
            << "; new files: " << queue.others().join(QStringLiteral(", ")).toStdString();
    // The new receipt printed: its client, number and amounts on the form.
    const QString form = pdfText(receipt);
    for (const char *want : {"SERBEST MESLEK MAKBUZU", "Akdeniz Gıda Ticaret Ltd. Şti", "3.500,00", "700,00"})
        EXPECT_TRUE(form.contains(QString::fromUtf8(want))) << want << "\n" << form.toStdString();
    qx::DbStatus st;
    qx::DbConnectionPtr year = qx::DbConnection::open(root_ + QStringLiteral("_data/_otomasyon/") + office + QStringLiteral(".oto/2024vergioto.wdb"),
                                                      qx::DbEngine::Sqlite, &st);
    ASSERT_TRUE(year) << st.message.toStdString();
    expectTheOfficeRecords(year);
    year->close();
}

// The same walk on the server: the demo offices made in the office's
// database, a single-user installation naming it, the new year 2025 made
// there.
TEST_F(WalkTest, OfficeOnPgOpensTheDemoOfficeWalksItsPanelSwitchesOfficesAndMakesTheNextYear)
{
    QString database;
    serverOffice(QStringLiteral("qxotowalk"), &database);
    if (HasFatalFailure() || IsSkipped())
        return;
    QString err;
    ASSERT_TRUE(quxor::testing::buildDemoOffices(2024, &err)) << err.toStdString();
    mdlQuxorDB::shutdown();
    serverInstallation(database);
    pictures(QStringLiteral("otomasyon-pg"));
    const QString office = QStringLiteral("Örnek Mali Müşavirlik Bürosu");
    const QString other = QStringLiteral("Yıldız Mali Müşavirlik");
    extra_ = {{QStringLiteral("QUXOR_WALK_OFFICE"), office}, {QStringLiteral("QUXOR_WALK_OFFICE_2"), other},
              {QStringLiteral("QUXOR_WALK_MAKBUZ_PDF"), path(QStringLiteral("makbuz.pdf"))}};
    const Run setUp = walk(QStringLiteral("first"), true);
    ASSERT_EQ(setUp.failure(), QString()) << setUp.output.toStdString();
    ASSERT_NO_FATAL_FAILURE(xServer(extra_));
    const Run road = walk(QStringLiteral("otomasyon"), true);
    // The new year is the server's, with the office's own record carried.
    qx::DbStatus st;
    qx::DbConnectionPtr next =
        qx::DbConnection::open(mdlQuxorDB::puMukDirOf_str(6, office) + QStringLiteral("2025vergioto.wdb"), qx::DbEngine::Postgres, &st);
    EXPECT_TRUE(next && ServiceDb::value(next, QStringLiteral("SELECT COUNT(*) FROM Mukellef WHERE ( [Mükellef Kodu] = ? )"),
                                         {QStringLiteral("( MALİ MÜŞAVİR )")})
                                .toInt() == 1)
        << st.message.toStdString();
    if (next)
        next->close();
    {
        qx::DbConnectionPtr year = qx::DbConnection::open(mdlQuxorDB::puMukDirOf_str(6, office) + QStringLiteral("2024vergioto.wdb"),
                                                          qx::DbEngine::Postgres, &st);
        EXPECT_TRUE(year) << st.message.toStdString();
        if (year) {
            expectTheOfficeRecords(year);
            year->close();
        }
    }
    mdlQuxorDB::shutdown();
    mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
    ServiceDb::setEngine(qx::DbEngine::Sqlite);
    ASSERT_NO_FATAL_FAILURE(expectTheOfficeWalk(road, office, other));
}

}  // namespace
