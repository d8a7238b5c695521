#include "MuhTestSupport.h"

#include "testing/fixtures/TestTables.h"

#include "common/data/DbSchema.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MdlMuhasebe_Seams.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "testing/pg/PgDataLayer.h"

#include <QtCore/QDir>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

std::string muhEngineName(const ::testing::TestParamInfo<qx::DbEngine> &info)
{
    return info.param == qx::DbEngine::Postgres ? "Pg" : "Sqlite";
}

void MuhDbTest::SetUp()
{
    TempDirTest::SetUp();
    mdlQuxorDB::shutdown();
    mdlQuxorDB::resetContext();
    mdldftrbynconst::setModuleKind(3);
    mdlQuxorDB::setModuleKind(3);
    mdlQuxorDB::puYilSet(2024);
    mdlOlmazsaOlmaz::gTrhOnarYil_Set(2024);
    mdlOlmazsaOlmaz::gTrhOnarAy_Set(0);
    MdlQuxorGenel::MinMaxDate() = MdlQuxorGenel::MinMaxDateRecord();
    MdlQuxorGenel::setFirmValues(nullptr);
    MdlQuxorGenel::setRunMode(0);
    MdlQuxorGenel::puCalismaModuAta(1);
    MdlMuhasebe::resetLegalHesapList();
    mdlDBVersion::setEngine(GetParam());
    QDir().mkpath(root());
    qx::DbConnection::setDataRoot(root());
    mdlQuxorDB::puDataRootSet(root());
    mdlQuxorDB::setTempRoot(path(QStringLiteral("tmp")));
    if (pg()) {
        QUXOR_USE_PG_DATABASE(QStringLiteral("qxmuh"));
    }
    QString err;
    ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root(), {{3, "ABC", 2024}}, &err)) << err.toStdString();
    ASSERT_TRUE(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(3, QStringLiteral("ABC"))));
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb")));
    year_ = mdlQuxorDB::puCn_ado(1);
    ASSERT_TRUE(year_);
    yearPath_ = year_->path();
    run(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No] ) VALUES ( 'ABC', ?, ?, 1 )"),
        {day(2024, 1, 1), day(2024, 12, 31)});
    for (const auto &a : {std::make_tuple("100", "KASA", false), std::make_tuple("100.01", "TL KASASI", true),
                          std::make_tuple("120", "ALICILAR", true), std::make_tuple("153", "TİCARİ MALLAR", true),
                          std::make_tuple("320", "SATICILAR", false), std::make_tuple("320.01", "SATICI A", true),
                          std::make_tuple("320.02", "SATICI B", true), std::make_tuple("600", "YURT İÇİ SATIŞLAR", true)})
        account(QString::fromUtf8(std::get<0>(a)), QString::fromUtf8(std::get<1>(a)), std::get<2>(a));
}

void MuhDbTest::TearDown()
{
    year_.reset();
    MdlMuhasebe::setAccountPickHandler({});
    MdlMuhasebe::setAccountCardHandler({});
    MdlMuhasebe::setAccountDetailHandler({});
    MdlMuhasebe::setChartRepairHandler({});
    MdlMuhasebe::resetLegalHesapList();
    mdlQuxorDB::shutdown();
    mdlQuxorDB::resetContext();
    mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
}

void MuhDbTest::run(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params)
{
    ASSERT_TRUE(cn);
    qx::DbStatus st;
    ASSERT_TRUE(cn->exec(sql, params, &st)) << sql.toStdString() << ": " << st.message.toStdString();
}

void MuhDbTest::refuseInsert(const qx::DbConnectionPtr &cn, const QString &table, const QString &when)
{
    ASSERT_TRUE(cn);
    qx::DbStatus st;
    if (pg()) {
        ASSERT_TRUE(cn->execEngine(QStringLiteral("CREATE OR REPLACE FUNCTION qx_refused() RETURNS trigger LANGUAGE plpgsql AS "
                                                  "$$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$"),
                                   {}, &st))
            << st.message.toStdString();
        ASSERT_TRUE(cn->execEngine(QStringLiteral("CREATE TRIGGER qx_refused BEFORE INSERT ON \"%1\" FOR EACH ROW WHEN ( %2 ) "
                                                  "EXECUTE FUNCTION qx_refused()")
                                       .arg(table, when),
                                   {}, &st))
            << st.message.toStdString();
    } else {
        ASSERT_TRUE(cn->execEngine(QStringLiteral("CREATE TRIGGER qx_refused BEFORE INSERT ON \"%1\" WHEN %2 BEGIN "
                                                  "SELECT RAISE(ABORT, 'refused by the test'); END")
                                       .arg(table, when),
                                   {}, &st))
            << st.message.toStdString();
    }
}

void MuhDbTest::dropRefusal(const qx::DbConnectionPtr &cn, const QString &table)
{
    qx::DbStatus st;
    ASSERT_TRUE(cn->execEngine(QStringLiteral("DROP TRIGGER qx_refused") + (pg() ? QStringLiteral(" ON \"%1\"").arg(table) : QString()),
                               {}, &st))
        << st.message.toStdString();
}

QVariant MuhDbTest::value(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params)
{
    QSqlQuery q;
    qx::DbStatus st;
    EXPECT_TRUE(cn && cn->exec(sql, params, &st, qx::ErrorPolicy::Report, &q)) << sql.toStdString() << ": "
                                                                                 << st.message.toStdString();
    return q.next() ? q.value(0) : QVariant();
}

QString MuhDbTest::rows(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params)
{
    QSqlQuery q;
    qx::DbStatus st;
    EXPECT_TRUE(cn->exec(sql, params, &st, qx::ErrorPolicy::Report, &q)) << sql.toStdString() << ": "
                                                                             << st.message.toStdString();
    QStringList out;
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            f << (v.isNull() ? QStringLiteral("null") : v.toString());
        }
        out << f.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

void MuhDbTest::table(const qx::DbConnectionPtr &cn, const QString &name, const QString &columns)
{
    QString error;
    ASSERT_TRUE(quxor::testing::createTestTable(cn, name, columns, &error)) << error.toStdString();
}

void MuhDbTest::account(const QString &code, const QString &name, bool detail, bool stock)
{
    run(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap], [Stok Girişi] ) "
                       "VALUES ( ?, ?, ?, ? )"),
        {code, name, detail ? -1 : 0, stock ? -1 : 0});
}

void MuhDbTest::bankAccounts()
{
    account(QStringLiteral("102"), QStringLiteral("BANKALAR"), false);
    account(QStringLiteral("102.1"), QStringLiteral("BANKA 1"), false);
    account(QStringLiteral("102.1.01"), QStringLiteral("BANKA 1 TL"), true);
    account(QStringLiteral("102.10"), QStringLiteral("BANKA 10"), false);
    account(QStringLiteral("102.10.01"), QStringLiteral("BANKA 10 TL"), true);
}

void MuhDbTest::voucher(qint64 id, const QDate &date, int type, const QList<Line> &lines, bool active,
                        qint64 journalNo, int source)
{
    double b = 0, a = 0;
    for (const Line &l : lines)
        (l.ba == 0 ? b : a) += l.amount;
    b = mdlMainLibrary::gf_dbl_round(b, 2);
    a = mdlMainLibrary::gf_dbl_round(a, 2);
    run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, [Referans No], [Yevmiye No], Tarih, [Borç], [Alacak], "
                       "[Fiş Tipi], [Kaynak Program] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
        {id, active ? -1 : 0, id, journalNo, qx::dayNumber(date), b, a, type, source});
    static qint64 lineId = 900000;
    for (const Line &l : lines)
        run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ( ?, ?, ?, ?, ? )"),
            {++lineId, id, l.code, l.ba, l.amount});
}
