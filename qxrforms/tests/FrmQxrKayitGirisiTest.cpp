// The record-entry pop-up's card over a parent that is no ledger window: what
// it shows of the parent's columns, and which of its items each ledger gets.

#include "qxrforms/FrmQxrKayitGirisi.h"

#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <gtest/gtest.h>

namespace {

// A line grid with a typed code, a fetched name, a fetched icon, a
// read-only amount with a button and a hidden flag.
class kgFakeParent : public QDialog, public KayitGirisiEbeveyn
{
public:
    // Key, caption and data field are one and the same text for each column, so a test can find a
    // column on the card by the key used here. The order counts too: kgOpen types into column 1,
    // which has to stay "Hesap Kodu".
    explicit kgFakeParent(bool business) : business_(business)
    {
        grid_ = new GridControl(this);
        const auto add = [&](const char *key) {
            GridColumn *c = grid_->columns().add(QString::fromUtf8(key));
            c->setCaption(QString::fromUtf8(key));
            c->setDataField(QString::fromUtf8(key));
            return c;
        };
        add("Hesap Kodu");
        add("Hesap Adı")->setFetchData(true);
        add("Simge")->setFetchIcon(true);
        GridColumn *amount = add("Tutar");
        // Not selectable and with button style 1, both unlike the starting values in kgShown, so
        // the test can tell that the card took the settings over from the parent.
        amount->setSelectable(false);
        amount->setButtonStyle(1);
        add("Stok")->setVisible(false);
        gx_ = new clsGridEX(this);
        gx_->init(grid_);
    }
    GridControl *GridEX1() const override { return grid_; }
    clsGridEX *clsGridSource() const override { return gx_; }
    QWidget *parentWindow() override { return this; }
    bool isletmeDefteri() const override { return business_; }
    // Only the key is kept, in call order, so the test sees which report ran first.
    void hesapRaporu(const QString &key, const QString &) override { reports << key; }
    // This and GenelAyar keep the pointer they are handed. It stays null if the card never calls
    // them, and kgOpen compares it with the card's own source.
    void ActvGrid(clsGridEX *g) override { actv = g; }
    void GenelAyar(clsGridEX *g) override { settings = g; }

    QStringList reports;
    clsGridEX *actv = nullptr, *settings = nullptr;

private:
    bool business_;
    GridControl *grid_;
    clsGridEX *gx_;
};

// A copy of what the card shows, taken while it is open and compared after the modal call is over.
// amountSelectable, amountButton and captionColumn start at the opposite of what the test expects,
// so a step that stopped early can't pass.
struct kgShown {
    QString caption;
    QStringList visible;
    bool amountSelectable = true;
    int amountButton = 0;
    bool captionColumn = false;
    QStringList items;  // the ledger's own items that show
    bool actvIsCard = false, settingsOnCard = false;
};

// Opens the card for one ledger type and returns what it showed. gKayitGir blocks while the card
// is open, so the step that inspects it is queued in the script beforehand.
kgShown kgOpen(kgFakeParent &parent, qint16 type)
{
    FrmQxrKayitGirisi::bind();
    DialogScript script;
    kgShown out;
    script.then([&](QDialog *d) {
        auto *p = qobject_cast<FrmQxrKayitGirisi *>(d);
        // A failed ASSERT leaves only this lambda. kgOpen goes on and returns the starting values
        // of kgShown.
        ASSERT_NE(p, nullptr);
        out.caption = p->windowTitle();
        GridControl *card = p->card();
        // Columns are counted from 1, so the loop runs up to and including count().
        for (int i = 1; i <= card->columns().count(); ++i)
            if (card->columns().item(i)->visible())
                out.visible << card->columns().item(i)->key();
        GridColumn *amount = card->columns().item(QStringLiteral("Tutar"));
        out.amountSelectable = amount->selectable();
        out.amountButton = amount->buttonStyle();
        GridColumn *cap = card->columns().item(QStringLiteral("CardCaption"));
        // The caption column has to exist, carry the card caption flag and stay hidden, which is
        // why it is missing from the visible list.
        out.captionColumn = cap && cap->cardCaption() && !cap->visible();
        for (const char *k : {"Kdv_Hesaplama", "İşlem", "Sep1"})
            if (p->action(QString::fromUtf8(k))->isVisible())
                out.items << QString::fromUtf8(k);
        out.actvIsCard = parent.actv == p->cardSource();
        out.settingsOnCard = parent.settings == p->cardSource();
        // An account typed on the card, then its two reports: F6 and F7 do
        // nothing where their items are hidden.
        GridCardView *cv = card->cardView();
        // valueRect wants the index in the view, not the column number, so the column goes through
        // viewIndexOf first. The double click has to open an editor, or there is nothing to type
        // into.
        QTest::mouseDClick(cv, Qt::LeftButton, {}, cv->valueRect(card->viewIndexOf(card->columns().item(1))).center());
        QWidget *ed = cv->editor();
        ASSERT_NE(ed, nullptr);
        QTest::keyClicks(ed, QStringLiteral("100"));
        QTest::keyClick(ed, Qt::Key_Return);
        // Work queued by the Return key gets its turn before F6 and F7 ask for the account.
        QApplication::processEvents();
        QTest::keyClick(card->cardView(), Qt::Key_F6);
        QTest::keyClick(card->cardView(), Qt::Key_F7);
        QApplication::processEvents();
    });
    MdlQuxorGenel::gKayitGir(type, &parent);
    EXPECT_EQ(script.count(), 1);
    // The handler outlives this call, so it is emptied and the next test starts with none bound.
    MdlQuxorGenel::setRecordEntryHandler({});
    return out;
}

TEST(KayitGirisiCard, FetchedColumnsAreHiddenButTheAccountNameInTheGeneralLedger)
{
    struct Case {
        bool business;
        qint16 type;
        const char *caption;
        QStringList visible, items;
        bool actv, settings;
        QStringList reports;
    };
    // "Simge" is fetched and "Stok" is hidden in the parent, so neither is in these lists. The
    // fetched "Hesap Adı" is the only difference between them.
    const QStringList withName{"Hesap Kodu", "Hesap Adı", "Tutar"}, withoutName{"Hesap Kodu", "Tutar"};
    for (const Case &c : {Case{false, 0, "Fiş Detay Girişi", withName, {"Kdv_Hesaplama", "İşlem", "Sep1"}, false, false,
                               {"Kebir/Muavin_Dökümü", "Aylık_Hesap_Detay_Değerleri"}},
                          Case{true, 0, "Gelir Kaydı Girişi", withoutName, {}, true, true, {}},
                          Case{true, 1, "Gider Kaydı Girişi", withoutName, {}, false, true, {}}}) {
        // A new parent for each case, so reports and the two pointers start out empty.
        kgFakeParent parent(c.business);
        const kgShown s = kgOpen(parent, c.type);
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(s.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(s.visible, c.visible);
        EXPECT_FALSE(s.amountSelectable);
        EXPECT_EQ(s.amountButton, 1);
        EXPECT_TRUE(s.captionColumn);
        EXPECT_EQ(s.items, c.items);
        EXPECT_EQ(s.actvIsCard, c.actv);
        EXPECT_EQ(s.settingsOnCard, c.settings);
        // F6 comes first and F7 second in the general ledger. In the other two cases the list is
        // empty, as the items behind the keys are hidden.
        EXPECT_EQ(parent.reports, c.reports);
    }
}

// Without a window bound nothing opens; a parent that offers nothing gets no window.
// The account reports of the general ledger's card want an account: without
// one typed they say so and run nothing.
TEST(KayitGirisiCard, TheAccountReportsWithoutAnAccountSaySo)
{
    // The general ledger is used because its card shows the report items, so both keys have
    // something to act on.
    kgFakeParent parent(false);
    FrmQxrKayitGirisi::bind();
    MdlWQForm::ScriptedMsgBox box;
    DialogScript script;
    script.then([&](QDialog *d) {
        auto *p = qobject_cast<FrmQxrKayitGirisi *>(d);
        ASSERT_NE(p, nullptr);
        for (Qt::Key k : {Qt::Key_F6, Qt::Key_F7})
            QTest::keyClick(p->card()->cardView(), k);
        QApplication::processEvents();
    });
    MdlQuxorGenel::gKayitGir(0, &parent);
    MdlQuxorGenel::setRecordEntryHandler({});
    EXPECT_EQ(script.count(), 1);
    EXPECT_TRUE(parent.reports.isEmpty()) << parent.reports.join(u',').toStdString();
    // One message for each key, F6 and F7.
    ASSERT_EQ(box.count(), 2);
    for (const MdlWQForm::MsgBoxCall &c : box.calls())
        EXPECT_EQ(c.content, QStringLiteral("Önce kartta bir hesap kodu giriniz."));
}

TEST(KayitGirisiCard, AnObjectThatIsNoParentGetsNoWindow)
{
    FrmQxrKayitGirisi::bind();
    DialogScript script;
    // The step does nothing. It is there so that count() would be 1 if a window opened after all.
    script.then([](QDialog *) {});
    QObject plain;
    MdlQuxorGenel::gKayitGir(0, &plain);
    EXPECT_EQ(script.count(), 0);
    MdlQuxorGenel::setRecordEntryHandler({});
}

}  // namespace
