// The withholding deduction list: the payers' check (trimmed descriptions,
// payers missing from the register or in it twice, the rows never examined),
// the work database's view, and the command from the date question to the
// printed list, its refusal and its cancellation.

#include "SmdFixture.h"

#include "smd/FrmSmd_Ana.h"
#include "smd/MdlSMDefter_Giris.h"
#include "smd/SmdRun.h"
#include "smd/core/SmdKesinti.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "reports/ReportPdfCapture.h"
#include "ui/dialogs/FrmWQInputBox.h"
#include "ui/forms/DialogScript.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>

#include <memory>

namespace {

// Two databases work together here: the year's books on connection 1, where gelir() writes, and
// the taxpayer's register of payers on connection 4, where register_() writes. The code under test
// matches the description of an income row against the name in the register.
class SmdKesintiTest : public SmdYearFixture
{
protected:
    void SetUp() override
    {
        SmdYearFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Asserted before the first register_ call, because each of them writes through this
        // connection.
        ASSERT_TRUE(mdlQuxorDB::puCn_ado(4)) << "the taxpayer's register file";
        register_("Acme Danışmanlık Ltd", "Kadıköy", "1234567890");
        register_("Beta Hukuk", "Beşiktaş", "2222222222");
        // The padding around the name is what the check has to trim. This is RowID 1, the row
        // firstName() reads back, so it must stay the first one written.
        gelir(true, 14, " Acme Danışmanlık Ltd  ", 1000, 200, QDate(2017, 2, 10));
        gelir(true, 14, "Beta Hukuk", 500, 100, QDate(2017, 3, 1));
        gelir(true, 18, "Kayıtsız Yapı", 2000, 400, QDate(2017, 4, 1));  // not examined, listed without numbers
        gelir(false, 14, "İptal Edilmiş", 300, 60, QDate(2017, 4, 2));
        // No tax was withheld, so neither the check nor the list takes this row, although its
        // payer is not in the register.
        gelir(true, 14, "Stopajsız", 700, 0, QDate(2017, 4, 3));
    }
    void register_(const char *name, const char *office, const char *no)
    {
        qx::DbStatus st;
        ASSERT_TRUE(DbStatements::exec(mdlQuxorDB::puCn_ado(4),
                                       QStringLiteral("INSERT INTO GNL_Aciklama ( [Ünvanı], [Vergi Dairesi], [Vergi Sicil No] ) VALUES ( ?, ?, ? )"),
                                       {QString::fromUtf8(name), QString::fromUtf8(office), QString::fromUtf8(no)}, &st))
            << st.message.toStdString();
    }
    void gelir(bool kontrol, int kind, const char *name, double brut, double stopaj, QDate d)
    {
        // The document number follows the RowID, as id_ + 1 is evaluated before putRow raises it:
        // the third row is "M-3", and the printed list is searched for that.
        putRow("SMD_Gelir", {{"Kontrol", kontrol ? -1 : 0},
                             {"Tarih", d},
                             {"Evrak Tipi", kind},
                             {"Açıklama", QString::fromUtf8(name)},
                             {"Brüt Tutar", brut},
                             {"Stopaj Tutar", stopaj},
                             {"Evrak No", QStringLiteral("M-%1").arg(id_ + 1)}});
    }
    // A true result from kontrol means only that the check could run. What it found is in the
    // list, which is empty when the payers are in order.
    QStringList check()
    {
        QStringList m;
        QString error;
        EXPECT_TRUE(SmdKesinti::kontrol(mdlQuxorDB::puCn_ado(1), mdlQuxorDB::puCn_ado(4), &m, &error)) << error.toStdString();
        return m;
    }
    QString firstName()
    {
        // Read back from the table and not from a result of the check, so it shows whether the
        // trimmed text was really stored.
        QVariant v;
        qx::DbStatus st;
        EXPECT_TRUE(DbStatements::scalar(mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT [Açıklama] FROM SMD_Gelir WHERE RowID = 1"), {},
                                         &v, &st));
        return v.toString();
    }
    // Answers the date question with the typed range (or cancels it).
    void dates(DialogScript &script, const char *from, const char *to, bool ok = true)
    {
        // The step runs later, when the dialog opens and dates() has already returned, so it
        // captures by value. The range pointers are kept as they are and must outlive the script,
        // as string literals do.
        script.then([=](QDialog *d) {
            auto *in = qobject_cast<FrmWQInputBox *>(d);
            ASSERT_TRUE(in);
            // Leaves before the dates are parsed, so a cancelling caller can pass empty texts.
            if (!ok) {
                in->cmdCancel_Click();
                return;
            }
            in->gridEX->setValueC(QStringLiteral("IlkTarih"), QDate::fromString(QString::fromUtf8(from), QStringLiteral("dd.MM.yyyy")));
            in->gridEX->setValueC(QStringLiteral("SonTarih"), QDate::fromString(QString::fromUtf8(to), QStringLiteral("dd.MM.yyyy")));
            in->cmdOK_Click();
        });
    }
};

TEST_P(SmdKesintiTest, TheCheckTrimsTheDescriptionsAndNamesThePayersTheRegisterLacksOrHoldsTwice)
{
    EXPECT_EQ(check(), QStringList()) << "the trimmed payer matches; kind 18, cancelled and unwithheld rows are not examined";
    EXPECT_EQ(firstName(), "Acme Danışmanlık Ltd") << "stored trimmed";
    // One example of each finding is added to books that passed a moment ago: an unknown payer, an
    // empty description and a name held twice.
    gelir(true, 14, "Bilinmeyen Ortaklık", 100, 20, QDate(2017, 5, 1));
    gelir(true, 14, "", 100, 20, QDate(2017, 5, 2));
    register_("Beta Hukuk", "Şişli", "3333333333");
    // The order is fixed: missing descriptions, then unknown payers, then repeated names, the last
    // two under a heading and a rule. The empty description is reported once and not again among
    // the unknown payers.
    EXPECT_EQ(check(), (QStringList{QStringLiteral("Açıklaması olmayan Kayıtlar Var!"), QStringLiteral("Açıklama Kaydında Olmayan Gelir Kayıtları"),
                                    QStringLiteral("-----------------------------------------"), QStringLiteral("Bilinmeyen Ortaklık"),
                                    QStringLiteral("Açıklama Kaydında Tekrar Eden Açıklama(lar) Var!"),
                                    QStringLiteral("-----------------------------------------"), QStringLiteral("Beta Hukuk")}));
}

TEST_P(SmdKesintiTest, TheWorkDatabaseListsTheWithheldRowsWithTheirPayersNumbers)
{
    // Run first because it stores the descriptions trimmed, and the expected rows carry the
    // trimmed name.
    ASSERT_EQ(check(), QStringList());
    QString error;
    // The range is passed as day numbers, the form in which the books hold their dates. An empty
    // path means failure, with the reason in error.
    const QString path = SmdKesinti::hazirla(mdlQuxorDB::puCn_ado(1), mdlQuxorDB::puCn_ado(4), qint32(qx::dayNumber(QDate(2017, 1, 1))),
                                             qint32(qx::dayNumber(QDate(2017, 3, 31))), &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    {
        qx::DbConnectionPtr work = qx::DbConnection::open(path, mdlQuxorDB::puCn_ado(1)->engine());
        ASSERT_TRUE(work);
        qx::DbRows r;
        qx::DbStatus st;
        ASSERT_TRUE(DbStatements::rows(work, QStringLiteral("SELECT * FROM Kesinti_Listesi"), {}, &r, &st)) << st.message.toStdString();
        QStringList got;
        for (const auto &row : r.rows) {
            // Fields are joined with bars so that an empty one still shows, as between the tax
            // number and the date. Doubles go through QString::number, which gives 1000 with no
            // decimals.
            QStringList f;
            for (const QVariant &v : row)
                f << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
            got << f.join(u'|');
        }
        EXPECT_EQ(got, (QStringList{QStringLiteral("Acme Danışmanlık Ltd|Kadıköy|1234567890||10.02.2017|M-1|1000|200"),
                                    QStringLiteral("Beta Hukuk|Beşiktaş|2222222222||01.03.2017|M-2|500|100")}))
            << "April's kind-18 row is outside the range";
        // The connection is closed before the file behind it is removed.
        work->close();
    }
    (void)qx::DbConnection::remove(path, mdlQuxorDB::puCn_ado(1)->engine());
}

// The three parts depend on their order: cancelling must find the description still padded, which
// a completed check would have trimmed, and the repeated register entry would stop the good
// printout if it came earlier.
TEST_P(SmdKesintiTest, TheCommandPrintsTheListForTheTypedRangeOrStopsAndChangesNothing)
{
    // Cancelled: nothing printed, the descriptions stay as they were.
    {
        DialogScript script;
        dates(script, "", "", false);
        ReportPdfCapture none(path(QStringLiteral("smd-kes-none")));
        qx::ScriptedMessages said;
        main_->menuClick(QStringLiteral("menu_rprkesinti_old"));
        EXPECT_TRUE(none.files().isEmpty());
        EXPECT_EQ(said.count(), 0);
        // The padding is still there, so a cancelled question ends the command before the check
        // touches the rows.
        EXPECT_EQ(firstName(), " Acme Danışmanlık Ltd  ");
    }
    // A condition and not a skip: without pdftotext only the reading of the printout is left out,
    // and the refusal below is still tested.
    if (ReportPdfCapture::havePdfToText()) {
        DialogScript script;
        dates(script, "01.01.2017", "30.04.2017");
        QStringList pages;
        {
            ReportPdfCapture capture(path(QStringLiteral("smd-kes")));
            qx::ScriptedMessages said;
            main_->menuClick(QStringLiteral("menu_rprkesinti_old"));
            for (const QString &e : capture.errors())
                ADD_FAILURE() << e.toStdString();
            pages = capture.pages();
            EXPECT_EQ(said.count(), 0) << said.lastText().toStdString();
        }
        ASSERT_EQ(pages.size(), 1);
        const QString t = pages.front();
        // The range now takes in April: 1,000 + 500 + 2,000 = 3,500 and 200 + 100 + 400 = 700. The
        // payer that is not registered has its date directly after its name, with no office or
        // number between.
        for (const char *row : {"2017 YILI KESİNTİ LİSTESİ", "01.01.2017 - 30.04.2017", "Acme Danışmanlık Ltd +Kadıköy +1234567890 +10.02.2017 +M-1 +1.000,00 +200,00",
                                "Kayıtsız Yapı +01.04.2017 +M-3 +2.000,00 +400,00", "TOPLAM +3.500,00 +700,00"})
            EXPECT_TRUE(t.contains(QRegularExpression(QString::fromUtf8(row)))) << row << "\n" << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("İptal"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("Stopajsız"))) << t.toStdString();
    }
    // Two register entries of one name stop the list with the name.
    register_("Beta Hukuk", "Şişli", "3333333333");
    DialogScript script;
    dates(script, "01.01.2017", "30.04.2017");
    QStringList listed;
    script.then([&](QDialog *d) { listed << d->objectName(); });
    ReportPdfCapture none(path(QStringLiteral("smd-kes-stop")));
    qx::ScriptedMessages said;
    main_->menuClick(QStringLiteral("menu_rprkesinti_old"));
    ASSERT_GE(said.count(), 1);
    EXPECT_EQ(said.shown().first().text, "Açıklama kayıtlarında HATA!");
    // Two dialogs in all: the date question, and the one that follows it when the check has
    // findings.
    EXPECT_EQ(script.count(), 2) << script.shown().join(u' ').toStdString();
    EXPECT_TRUE(none.files().isEmpty());
}

}  // namespace

QUXOR_ENGINE_SUITE(SmdKesintiTest);
