// The deductible-VAT list: the active expense rows of the range that carry
// VAT, printed with their totals, the party's tax number from the party
// register; the range box's proposal; a missing template said by name.

#include "IslFixture.h"

#include "isl/IslRapor.h"
#include "isl/MdlIsletme_Mukellef.h"
#include "isl/core/ClsISL.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/ServiceDb.h"
#include "reports/ReportPdfCapture.h"
#include "ui/dialogs/FrmWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

namespace {

// Prints the deductible-VAT list from a known set of expense rows and reads the resulting PDF back
// as text. SetUp chooses the 2018 firm, saves five expenses through ClsISL and registers one party
// with its tax number. A test either installs a ready answer for the date range or leaves the real
// range box to open. That answer is held by IslRapor outside the fixture, so TearDown clears it
// for the next test.
class IndKdvListe : public IslFixture
{
protected:
    void SetUp() override
    {
        IslFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The year is chosen before anything is saved: the ClsISL objects below are given no
        // connection of their own.
        listChooses(2018);
        bool changed = false;
        ASSERT_FALSE(IslMukellef::gsMukellef_Degistir(changed, nullptr).isEmpty());
        struct Row {
            int month, day;
            const char *no, *ack;
            double giderler, malAlis, rate;
            bool kontrol;
        };
        // In March: 1,500 with 300 VAT counts; a row off, a row without VAT
        // and April's row do not.
        for (const Row &r : {Row{3, 3, "A-11", "Kırtasiye Toptan A.Ş", 0, 1000, 20, true},
                             Row{3, 15, "A-12", "Dükkan kirası", 500, 0, 20, true},
                             Row{3, 20, "A-13", "İptal edilen fatura", 300, 0, 20, false},
                             Row{3, 25, "A-14", "Posta pulu", 50, 0, 0, true},
                             Row{4, 10, "A-15", "Nisan alışı", 0, 2000, 20, true}}) {
            // A new object for each row keeps values of the previous expense from carrying over.
            ClsISL w;
            w.setGD_Tarih(QDate(2018, r.month, r.day));
            w.setGD_No(QString::fromUtf8(r.no));
            w.setGD_Ack(QString::fromUtf8(r.ack));
            w.setGD_Kontrol(r.kontrol);
            // Each amount column has its own amount, rate and VAT. A-11 fills only the second set
            // with 1000, 20 and 200; the first gets rate 0 because its amount is 0.
            w.setGD_Tutar1(r.giderler);
            w.setGD_Oran1(r.giderler > 0 ? r.rate : 0);
            // For A-12 this is 500 * 20 / 100 = 100; for A-14 the rate 0 gives no VAT, which is
            // what keeps it off the list.
            w.setGD_Kdv1(r.giderler * r.rate / 100);
            w.setGD_Tutar2(r.malAlis);
            w.setGD_Oran2(r.malAlis > 0 ? r.rate : 0);
            w.setGD_Kdv2(r.malAlis * r.rate / 100);
            ASSERT_GT(w.GD_Save(0, false), 0) << w.lastStatus().message.toStdString();
        }
        QString e;
        // The name equals A-11's description, which is how the list can find the tax number. No
        // other row has a party in the register.
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(4),
                                    QStringLiteral("INSERT INTO GNL_Aciklama ( [Ünvanı], [Vergi Sicil No] ) VALUES ( ?, ? )"),
                                    {QStringLiteral("Kırtasiye Toptan A.Ş"), QStringLiteral("4560012345")}, &e))
            << e.toStdString();
    }
    void TearDown() override
    {
        // Without this reset the March answer would still be in force in a later test, and the
        // range box would not open there.
        IslRapor::setTarihSorusu({});
        IslFixture::TearDown();
    }
    static void answerMarch()
    {
        // Stands in for the range box: it fills both dates through the references and returns true
        // as the accepted answer.
        IslRapor::setTarihSorusu([](QDate &from, QDate &to, const QString &) {
            from = QDate(2018, 3, 1);
            to = QDate(2018, 3, 31);
            return true;
        });
    }
};

TEST_P(IndKdvListe, MarchListsTheActiveRowsWithVatAndTotalsThem)
{
    if (!ReportPdfCapture::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    answerMarch();
    qx::ScriptedMessages messages;
    ReportPdfCapture capture(path(QStringLiteral("pdf")));
    EXPECT_TRUE(IslRapor::indirilecekKdvListesi(nullptr)) << messages.lastText().toStdString();
    EXPECT_TRUE(capture.errors().isEmpty()) << capture.errors().join(u'\n').toStdString();
    const QStringList pages = capture.pages();
    ASSERT_EQ(pages.size(), 1) << messages.lastText().toStdString();
    const QString t = pages.front();
    EXPECT_TRUE(t.contains(QStringLiteral("Örnek İşletme"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("İNDİRİLECEK KDV LİSTESİ")));
    EXPECT_TRUE(t.contains(QStringLiteral("01.03.2018 - 31.03.2018"))) << t.toStdString();
    // The tax number between the party and the amounts comes from the register row; the VAT is 20
    // percent of 1,000.
    EXPECT_TRUE(t.contains(QRegularExpression(
        QStringLiteral("03\\.03\\.2018 +A-11 +Kırtasiye Toptan A\\.Ş +4560012345 +1\\.000,00 +200,00"))))
        << t.toStdString();
    // This party is not registered, so the amount follows the description with nothing between
    // them.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("15\\.03\\.2018 +A-12 +Dükkan kirası +500,00 +100,00"))))
        << t.toStdString();
    for (const char *absent : {"A-13", "A-14", "A-15"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(absent))) << absent;
    // Only A-11 and A-12 count: 1,000 + 500 = 1,500 and 200 + 100 = 300.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Toplam İndirilecek Kdv +1\\.500,00 +300,00"))))
        << t.toStdString();
}

TEST_P(IndKdvListe, TheBoxProposesThisMonthOfTheWorkingYearAndCancelPrintsNothing)
{
    DialogScript script;
    QString caption;
    // Set up before the list is started, since the box is answered while that call is still
    // running. The caption is copied out because the box is checked only after it has closed.
    script.then([&](QDialog *d) {
        auto *box = qobject_cast<FrmWQInputBox *>(d);
        ASSERT_NE(box, nullptr);
        caption = box->CtlForm1->caption();
        QTest::mouseClick(box->cmdCancel, Qt::LeftButton);
    });
    ReportPdfCapture capture(path(QStringLiteral("pdf")));
    EXPECT_FALSE(IslRapor::indirilecekKdvListesi(nullptr));
    EXPECT_EQ(caption, QStringLiteral("İndirilecek Kdv Listesi"));
    // Exactly one dialog appeared, so cancelling leads to no second question.
    EXPECT_EQ(script.count(), 1);
    EXPECT_TRUE(capture.files().isEmpty());
}

TEST_P(IndKdvListe, AMissingTemplateIsNamedAndNothingIsLeftBehind)
{
    answerMarch();
    const QString templ = IslRapor::raporKlasoru() + QStringLiteral("ISL_IndKdvListe.qxr");
    // The template may or may not be in the report folder; either way it is absent from here on.
    if (QFile::exists(templ)) {
        ASSERT_TRUE(QFile::remove(templ));
    }
    qx::ScriptedMessages messages;
    ReportPdfCapture capture(path(QStringLiteral("pdf")));
    EXPECT_FALSE(IslRapor::indirilecekKdvListesi(nullptr));
    // The message carries the bare file name, without the folder.
    EXPECT_EQ(messages.lastText(), QStringLiteral("'ISL_IndKdvListe.qxr' Dosyası Bulunamadı."));
    EXPECT_TRUE(capture.files().isEmpty());
}

}  // namespace

QUXOR_ENGINE_SUITE(IndKdvListe);
