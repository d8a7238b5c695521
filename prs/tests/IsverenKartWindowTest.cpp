// The payroll employer card over the first employer's 2024 file: what it
// shows of the stored record, the link rules, the checks while editing, the
// rest days by name, the copy from the linked company, and what the close
// writes (nothing without an edit; the secrets enciphered).
#include "PrsFixture.h"

#include "prs/FrmPrsForms.h"
#include "prs/FrmPrsMukUpdate.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

namespace {

class IsverenKartWindow : public PrsEmployerFixture
{
protected:
    QString field(const QString &f) { return ServiceDb::value(cn(), QStringLiteral("SELECT [%1] FROM PRS_Firma").arg(f), {}, 0).toString(); }
    // The whole record as text, to tell whether a close wrote anything.
    QString record()
    {
        const ServiceDb::Rows r = ServiceDb::query(cn(), QStringLiteral("SELECT * FROM PRS_Firma"));
        QStringList out;
        for (const QVariantList &row : r.rows)
            for (const QVariant &v : row)
                out << v.toString();
        return out.join(u'|');
    }
    void open()
    {
        w_ = std::make_unique<FrmPrsMukUpdate>();
        w_->Yil = 2024;
        w_->CN = cn();
        ASSERT_TRUE(w_->load());
        w_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w_.get()));
    }
    QVariant shown(const QString &key) const { return w_->cGridEX1()->valueC(key); }
    bool type(const QString &key, const QString &text) { return gridtest::typeIntoCard(*w_->card(), key, text); }
    void close()
    {
        QTest::keyClick(w_->card()->cardView(), Qt::Key_Escape);
        QApplication::processEvents();
    }

    std::unique_ptr<FrmPrsMukUpdate> w_;
    MdlWQForm::ScriptedMsgBox box_;
};

// The card's data paths on both engines.
class IsverenKartWindowDb : public quxor::testing::OnEngines<IsverenKartWindow>
{
};

TEST_P(IsverenKartWindowDb, OpeningAndClosingWithoutAnEditWritesNothingAndAZeroLeaveDateIsEmpty)
{
    exec(QStringLiteral("UPDATE PRS_Firma SET [İşi Bırakma Tarihi] = 0, [Haftasonu Tatil Günleri] = '17', [Sistem Şifresi] = ?"),
         {MdlQuxorGenel::gs_xxx_sifreYaz(QStringLiteral("gizli-1"))});
    const QString before = record();
    open();
    EXPECT_TRUE(shown(QStringLiteral("İşi Bırakma Tarihi")).isNull());
    EXPECT_EQ(shown(QStringLiteral("Haftasonu Tatil Günleri")).toString(), QStringLiteral("Pazar,Cumartesi"));
    EXPECT_EQ(shown(QStringLiteral("Sistem Şifresi")).toString(), QStringLiteral("gizli-1")) << "deciphered in the card";
    EXPECT_TRUE(w_->cGridEX1()->colIsPassword(QStringLiteral("Sistem Şifresi")));
    EXPECT_EQ(shown(QStringLiteral("Bağlantılı Firma")).toString(), linked() + QStringLiteral(".muh"));
    saveScreenshot(w_.get(), QStringLiteral("FrmPrsMukUpdate.png"));
    close();
    EXPECT_FALSE(w_->isVisible());
    // Only the zero leave date became empty, when the card opened.
    EXPECT_TRUE(ServiceDb::value(cn(), QStringLiteral("SELECT [İşi Bırakma Tarihi] FROM PRS_Firma"), {}, 0).isNull());
    QString expected = before;
    exec(QStringLiteral("UPDATE PRS_Firma SET [İşi Bırakma Tarihi] = 0"));
    EXPECT_EQ(record(), expected);
    EXPECT_EQ(box_.count(), 0) << (box_.count() ? box_.calls().first().content.toStdString() : std::string());
}

TEST_P(IsverenKartWindowDb, AnEmptyRecordShowsAnEmptyCardAndAnEditedCloseSaysTheSaveFailed)
{
    exec(QStringLiteral("DELETE FROM PRS_Firma"));
    open();
    EXPECT_TRUE(shown(QStringLiteral("Adı")).toString().isEmpty());
    ASSERT_TRUE(type(QStringLiteral("Adı"), QStringLiteral("Yeni")));
    close();
    ASSERT_FALSE(box_.calls().isEmpty());
    EXPECT_EQ(box_.calls().last().content, QStringLiteral("Kayıt edilirken bir hata oluştu!..."));
    EXPECT_EQ(ServiceDb::value(cn(), QStringLiteral("SELECT COUNT(*) FROM PRS_Firma")).toInt(), 0);
}

TEST_P(IsverenKartWindowDb, TheChecksRefuseAZeroAccidentRateAndTheCloseStoresTheRulesAndTheSecretsEnciphered)
{
    struct Case {
        const char *key, *typed;
        bool taken;
    };
    open();
    const Case cases[] = {{"İş Kazaları", "0", false}, {"İş Kazaları", "0,00", false}, {"İş Kazaları", "2,5", true},
                          {"Bağlantılı Firma Beyan DV (B)", "999.99", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.typed);
        const QString key = QString::fromUtf8(c.key);
        const QVariant before = shown(key);
        const int boxes = box_.count();
        ASSERT_TRUE(type(key, QString::fromUtf8(c.typed)));
        if (c.taken) {
            EXPECT_EQ(box_.count(), boxes);
        } else {
            EXPECT_EQ(box_.count(), boxes + 1);
            (void)w_->card()->cardView()->finishEdit(false);
            EXPECT_EQ(shown(key), before);
        }
    }
    ASSERT_TRUE(type(QStringLiteral("( SSK SİCİL NO ) Aracı Kodu"), QStringLiteral("001")));
    ASSERT_TRUE(type(QStringLiteral("İşkur Şifre"), QStringLiteral("açık-metin")));
    ASSERT_TRUE(type(QStringLiteral("Faaliyet Kodu(NACE Kodu)"), QStringLiteral("471101")));
    close();
    EXPECT_FALSE(w_->isVisible());
    EXPECT_EQ(field(QStringLiteral("İş Kazaları")).toDouble(), 2.5);
    EXPECT_EQ(field(QStringLiteral("İşveren Tipi")), QStringLiteral("1"));
    const QString sealed = field(QStringLiteral("İşkur Şifre"));
    EXPECT_FALSE(sealed.isEmpty());
    EXPECT_FALSE(sealed.contains(QStringLiteral("açık")));
    EXPECT_EQ(MdlQuxorGenel::gs_xxx_sifreCoz(sealed), QStringLiteral("açık-metin"));
}

TEST_P(IsverenKartWindowDb, AnotherLinkedModuleEmptiesTheLinkAndOnlyTheGeneralLedgerTakesAccountCodes)
{
    exec(QStringLiteral("UPDATE PRS_Firma SET [Entegrasyon Tipi] = 1, [Bağlantılı Firma Açıklama 1] = 'Maaş', "
                        "[Bağlantılı Firma Özel Kod 2] = 'X'"));
    open();
    clsGridEX *gx = w_->cGridEX1();
    EXPECT_TRUE(gx->colSelectable(QStringLiteral("Bağlantılı Firma Beyan DV (B)")));
    EXPECT_EQ(gx->colCaption(QStringLiteral("Bağlantılı Firma Açıklama 1")), QStringLiteral("Bağlantılı Firma Fiş Açıklaması"));
    GridColumn *kinds = w_->card()->columns().item(QStringLiteral("Entegrasyon"));
    ASSERT_GE(kinds->valueList().count(), 3) << "the shipped ledger kinds tagged for payroll";
    ASSERT_TRUE(type(QStringLiteral("Entegrasyon"), QStringLiteral("İşletme")));
    EXPECT_EQ(shown(QStringLiteral("Entegrasyon")).toInt(), 2);
    EXPECT_TRUE(shown(QStringLiteral("Bağlantılı Firma")).toString().isEmpty());
    EXPECT_TRUE(shown(QStringLiteral("Bağlantılı Firma Açıklama 1")).toString().isEmpty());
    EXPECT_TRUE(shown(QStringLiteral("Bağlantılı Firma Özel Kod 2")).toString().isEmpty());
    EXPECT_EQ(shown(QStringLiteral("Entegrasyon Tipi")).toInt(), 2);
    EXPECT_FALSE(gx->colSelectable(QStringLiteral("Bağlantılı Firma Beyan DV (B)")));
    EXPECT_TRUE(gx->colSelectable(QStringLiteral("Bağlantılı Firma")));
    EXPECT_EQ(gx->colCaption(QStringLiteral("Bağlantılı Firma Açıklama 1")), QStringLiteral("Bağlantılı Firma Brüt Tutar"));
    // The link copy without a linked company says so.
    w_->menuClick(QStringLiteral("Entegre_Firma_Bilgi_Kopyala"));
    ASSERT_FALSE(box_.calls().isEmpty());
    EXPECT_EQ(box_.calls().last().content, QStringLiteral("Öncelikle bağlantılı firma seçilmelidir!"));
}

TEST_P(IsverenKartWindowDb, TheLinkCopyTakesTheLedgerFirmsFieldsOrSaysItsYearFileIsMissing)
{
    // The general ledger's firm row of the linked company.
    {
        const QString file = mdlQuxorDB::puModulDir_str(3) + linked() + QStringLiteral(".muh/2024muh.wdb");
        const ServiceDb::Connection muh = ServiceDb::resolve(ServiceDb::DbRef(file));
        ASSERT_TRUE(muh);
        QString e;
        ASSERT_TRUE(ServiceDb::exec(muh, QStringLiteral("DELETE FROM MUH_Firma"), {}, &e)) << e.toStdString();
        ASSERT_TRUE(ServiceDb::exec(muh, QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [Vergi Sicil No] ) VALUES ( 'Akdeniz', '1234567890' )"), {}, &e))
            << e.toStdString();
    }
    open();
    w_->menuClick(QStringLiteral("Entegre_Firma_Bilgi_Kopyala"));
    ASSERT_FALSE(box_.calls().isEmpty());
    EXPECT_EQ(box_.calls().last().content, QStringLiteral("Bilgiler kaynağından alındı."));
    EXPECT_EQ(shown(QStringLiteral("Vergi Sicil No")).toString(), QStringLiteral("1234567890"));
    w_->Yil = 2023;
    w_->menuClick(QStringLiteral("Entegre_Firma_Bilgi_Kopyala"));
    EXPECT_EQ(box_.calls().last().content, QStringLiteral("Bağlantı yapılan 2023muh.wdb dosyası bulunamıyor!"));
}

TEST_P(IsverenKartWindowDb, TheRestDaysArePickedInTheirWindowAndStoredAsDigits)
{
    exec(QStringLiteral("UPDATE PRS_Firma SET [Haftasonu Tatil Günleri] = '7'"));
    open();
    EXPECT_EQ(shown(QStringLiteral("Haftasonu Tatil Günleri")).toString(), QStringLiteral("Cumartesi"));
    // The picker, once it is the active window: Monday... Sunday ticked by Space, Enter.
    auto *poll = new QTimer(w_.get());
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        auto *f = qobject_cast<FrmPrsForms *>(QApplication::activeModalWidget());
        if (!f || !f->isVisible())
            return;
        if (!f->isActiveWindow()) {
            f->activateWindow();
            return;
        }
        poll->stop();
        f->grid()->tableView()->setFocus();
        f->grid()->tableView()->setCurrentIndex(gridtest::cellIndex(*f->grid(), 1, QStringLiteral("Checked")));
        QTest::keyClick(f->grid()->tableView(), Qt::Key_Space);
        QTest::keyClick(f->grid()->tableView(), Qt::Key_Return);
    });
    poll->start();
    // F2 on the line shows the read-only box over it with the day names, F8 in
    // it opens the picker.
    GridCardView *card = w_->card()->cardView();
    const QRect cell = card->valueRect(gridtest::cardLineOf(*w_->card(), QStringLiteral("Haftasonu Tatil Günleri")));
    QTest::mouseClick(card, Qt::LeftButton, {}, cell.center());
    QTest::keyClick(card, Qt::Key_F2);
    QLineEdit *box = w_->TxtTatilGun();
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->text(), QStringLiteral("Cumartesi"));
    EXPECT_TRUE(cell.contains(box->geometry().center())) << "placed over the cell";
    QTest::keyClick(box, Qt::Key_A);
    EXPECT_EQ(box->text(), QStringLiteral("Cumartesi")) << "nothing is typed into it";
    QTest::keyClick(box, Qt::Key_F8);
    EXPECT_FALSE(poll->isActive()) << "the picker was answered";
    EXPECT_EQ(w_->tatilGunleri(), QStringLiteral("17"));
    EXPECT_EQ(box->text(), QStringLiteral("Pazar,Cumartesi"));
    EXPECT_EQ(shown(QStringLiteral("Haftasonu Tatil Günleri")).toString(), QStringLiteral("Pazar,Cumartesi"));
    // Enter leaves the box for the next line, Up comes back to the days.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_NE(w_->card()->currentColumn()->key(), QStringLiteral("Haftasonu Tatil Günleri"));
    QTest::keyClick(card, Qt::Key_Up);
    EXPECT_EQ(w_->card()->currentColumn()->key(), QStringLiteral("Haftasonu Tatil Günleri"));
    EXPECT_EQ(shown(QStringLiteral("Haftasonu Tatil Günleri")).toString(), QStringLiteral("Pazar,Cumartesi"));
    close();
    EXPECT_EQ(field(QStringLiteral("Haftasonu Tatil Günleri")), QStringLiteral("17"));
}

TEST_P(IsverenKartWindowDb, TheAccountantEntriesFollowTheCardsMenuAndCopyTheChosenAccountantWithoutHisPassword)
{
    QString e;
    ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(3),
                                QStringLiteral("INSERT INTO SMM_Bilgileri ( [SM Kullanıcı Kodu], [SM Adı], [SM Soyadı], [SM Vergi Sicil No], "
                                               "[SM Şifre] ) VALUES ( '07', 'Ayşe', 'Kaya', '1234567890', 'gizli' )"),
                                {}, &e))
        << e.toStdString();
    open();
    QStringList titles;
    for (const QMenu *m : w_->chrome()->menus())
        titles << m->title();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("İşlemler"), QStringLiteral("Araç"), QStringLiteral("S.M./S.M.M.M. Bilgileri")}));
    QAction *accountant = w_->action(QStringLiteral("SM07"));
    ASSERT_TRUE(accountant);
    EXPECT_EQ(accountant->text(), QStringLiteral("Ayşe Kaya"));
    ASSERT_TRUE(w_->action(QStringLiteral("SM_Islem")));
    accountant->trigger();
    EXPECT_EQ(shown(QStringLiteral("SM Adı")).toString(), QStringLiteral("Ayşe"));
    EXPECT_EQ(shown(QStringLiteral("SM Vergi Sicil No")).toString(), QStringLiteral("1234567890"));
    close();
    EXPECT_EQ(field(QStringLiteral("SM Soyadı")), QStringLiteral("Kaya"));
    EXPECT_EQ(field(QStringLiteral("SM Vergi Sicil No")), QStringLiteral("1234567890"));
}

QUXOR_ENGINE_SUITE(IsverenKartWindowDb);

}  // namespace
