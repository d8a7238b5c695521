// The firm cards the taxpayer list opens: the books' card up to 2018 (the
// period dates kept inside the year and the books, the activity codes
// tidied, each cell stored as it is left) and the e-ledger years' card
// (three pages, "&Kayıt", the question on leaving changes, the service
// secret kept under the field cipher).

#include "IslFixture.h"

#include "isl/FrmIslMukUpdate.h"
#include "isl/core/ClsISL.h"
#include "isl/ortak/frmdftbynmukupdate.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/mdlChlString.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "common/services/ServiceDb.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/clsGridEX.h"
#include "ui/grid/GridControl.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {

void typeChars(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// The card line of a column: the visible columns in their order.
int lineOf(GridControl *g, const QString &key)
{
    int line = 0;
    for (int i = 1; i <= g->columns().count(); ++i) {
        GridColumn *c = g->columns().item(i);
        if (c->key() == key)
            return line;
        if (c->visible())
            ++line;
    }
    return -1;
}

// Types into a card's line as a user does: a double click, the text, Enter.
void typeInto(GridControl *g, const QString &key, const QString &text)
{
    GridCardView *card = g->cardView();
    ASSERT_NE(card, nullptr);
    const int line = lineOf(g, key);
    ASSERT_GE(line, 0) << key.toStdString();
    QTest::mouseDClick(card, Qt::LeftButton, {}, card->valueRect(line).center());
    QWidget *ed = card->editor();
    ASSERT_NE(ed, nullptr) << key.toStdString();
    if (auto *combo = qobject_cast<QComboBox *>(ed); combo && combo->lineEdit())
        ed = combo->lineEdit();
    if (auto *le = ed->findChild<QLineEdit *>(); le && !qobject_cast<QLineEdit *>(ed))
        ed = le;
    if (auto *le = qobject_cast<QLineEdit *>(ed))
        le->selectAll();
    typeChars(ed, text);
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();
}

class FirmCards : public IslFixture
{
protected:
    qx::DbConnectionPtr open(int year)
    {
        qx::DbStatus st;
        qx::DbConnectionPtr cn = qx::DbConnection::open(mukDir() + yearFileName(year), engine(), &st);
        EXPECT_TRUE(cn) << st.message.toStdString();
        return cn;
    }
    QVariant firm(const qx::DbConnectionPtr &cn, const QString &field)
    {
        return ServiceDb::value(cn, QStringLiteral("SELECT [%1] FROM ISL_Firma").arg(field));
    }
};

TEST_P(FirmCards, TheBooksCardKeepsThePeriodInsideTheYearAndTheBooks)
{
    const qx::DbConnectionPtr cn = open(2018);
    ASSERT_TRUE(cn);
    mdlQuxorDB::puYilSet(2018);
    {
        // A book row of 10 February 2018 bounds the first date.
        ClsISL w;
        w.setCN(cn);
        w.setGD_Tarih(QDate(2018, 2, 10));
        ASSERT_GT(w.GD_Save(0, false), 0) << w.lastStatus().message.toStdString();
    }
    FrmIslMukUpdate card;
    card.setYil(2018);
    card.setCN(cn);
    card.setCaption(QStringLiteral("Örnek İşletme 2018"));
    ASSERT_TRUE(card.load());
    card.show();
    QApplication::processEvents();
    GridControl *g = card.firmGrid();
    const struct {
        const char *field, *typed;
        QDate stored;
    } dates[] = {
        {"Son Tarih", "30.11.2017", QDate(2018, 11, 30)},   // the year of the card
        {"İlk Tarih", "05.03.2018", QDate(2018, 2, 10)},    // not after the first book date
        {"Resmi Döküm Tarihi", "15.12.2018", QDate(2018, 11, 30)},  // not after the last date
    };
    for (const auto &d : dates) {
        typeInto(g, QString::fromUtf8(d.field), QString::fromUtf8(d.typed));
        QApplication::processEvents();
        EXPECT_EQ(qx::dateOfDayNumber(firm(cn, QString::fromUtf8(d.field)).toDouble()), d.stored) << d.field;
        // The card draws the corrected date, not the typed one.
        const QModelIndex ix = g->model()->index(g->modelRowOf(g->row()), lineOf(g, QString::fromUtf8(d.field)));
        EXPECT_EQ(ix.data(Qt::DisplayRole).toString(), d.stored.toString(QStringLiteral("dd.MM.yyyy"))) << d.field;
        // and no finished editor still shows the typed text over it.
        for (const QWidget *ed : g->cardView()->findChildren<QWidget *>()) {
            if (const auto *le = qobject_cast<const QLineEdit *>(ed))
                EXPECT_FALSE(le->isVisible()) << d.field << ": " << le->text().toStdString();
        }
    }
    typeInto(g, QStringLiteral("Faaliyet Kodu"), QStringLiteral(",,471101, ,471102,"));
    QApplication::processEvents();
    EXPECT_EQ(firm(cn, QStringLiteral("Faaliyet Kodu")).toString(), QStringLiteral("471101,471102"));
    saveScreenshot(&card, QStringLiteral("FrmIslMukUpdate"));
    // Esc on the card closes it (no agreement is without periods): the typed
    // cells are in the file, nothing is pending.
    QApplication::processEvents();
    EXPECT_FALSE(g->dataChanged());
    QTest::keyClick(g->cardView(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(card.isVisible());
    cn->close();
}

TEST_P(FirmCards, TheEledgerCardSavesByItsButtonAndKeepsTheSecretEnciphered)
{
    const qx::DbConnectionPtr cn = open(2024);
    ASSERT_TRUE(cn);
    // A secret an older version left in clear.
    ASSERT_TRUE(ServiceDb::exec(cn, QStringLiteral("UPDATE ISL_Firma SET [SM apiSecret] = 'eski-sır'")));
    qx::ScriptedMessages asked;
    {
        frmdftbynmukupdate card(2);
        card.setYil(2024);
        card.setCN(cn);
        card.setCaption(QStringLiteral("Örnek İşletme 2024"));
        ASSERT_TRUE(card.load());
        card.show();
        QApplication::processEvents();
        EXPECT_EQ(card.tabs()->count(), 3);
        EXPECT_EQ(card.tabs()->tabText(2), QStringLiteral("Defter Beyan Sistemi"));
        EXPECT_FALSE(card.grid(0)->columns().item(QStringLiteral("Gider İlk Sıra No"))->visible());
        // The kept secret shows as a mark, never as its text.
        EXPECT_EQ(card.wrapper(2)->valueC(QStringLiteral("SM apiSecret")).toString(), frmdftbynmukupdate::keptMark());
        typeInto(card.grid(0), QStringLiteral("Faaliyet Kodu"), QStringLiteral(",,471101, ,471102,"));
        typeInto(card.grid(0), QStringLiteral("Adı"), QStringLiteral("Ömer"));
        card.tabs()->setCurrentIndex(2);
        QApplication::processEvents();
        // Where the walks click: a field of the shown page, none of a hidden page.
        EXPECT_TRUE(card.cardCellRect(QStringLiteral("Adı")).isEmpty());
        const QRect key = card.cardCellRect(QStringLiteral("SM apiKey"));
        ASSERT_FALSE(key.isEmpty());
        QWidget *at = card.childAt(key.center());
        ASSERT_EQ(at, card.grid(2)->cardView());
        QTest::mouseClick(at, Qt::LeftButton, {}, at->mapFrom(&card, key.center()));
        ASSERT_NE(card.grid(2)->currentColumn(), nullptr);
        EXPECT_EQ(card.grid(2)->currentColumn()->key(), QStringLiteral("SM apiKey"));
        typeInto(card.grid(2), QStringLiteral("SM apiKey"), QStringLiteral("anahtar-1"));
        saveScreenshot(&card, QStringLiteral("frmdftbynmukupdate"));
        QTest::mouseClick(card.okButton(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(card.isVisible());
    }
    EXPECT_EQ(asked.count(), 0) << "no question after a save";
    EXPECT_EQ(firm(cn, QStringLiteral("Faaliyet Kodu")).toString(), QStringLiteral("471101,471102"));
    EXPECT_EQ(firm(cn, QStringLiteral("Adı")).toString(), QStringLiteral("Ömer"));
    EXPECT_EQ(firm(cn, QStringLiteral("SM apiKey")).toString(), QStringLiteral("anahtar-1"));
    const QString secret = firm(cn, QStringLiteral("SM apiSecret")).toString();
    EXPECT_TRUE(mdlChlString::puIsFieldCipher_bln(secret)) << secret.toStdString();
    EXPECT_EQ(MdlQuxorGenel::gs_xxx_sifreCoz(secret), QStringLiteral("eski-sır"));

    // Leaving changes asks; No keeps the card open, Yes closes it and stores nothing.
    frmdftbynmukupdate card(2);
    card.setYil(2024);
    card.setCN(cn);
    ASSERT_TRUE(card.load());
    card.show();
    QApplication::processEvents();
    typeInto(card.grid(0), QStringLiteral("Soyadı"), QStringLiteral("Değişti"));
    asked.answer(qx::ResNo);
    QTest::mouseClick(card.cancelButton(), Qt::LeftButton);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.lastText(), QStringLiteral("Değişiklikler iptal edilecek emin misiniz?"));
    EXPECT_TRUE(card.isVisible());
    asked.answer(qx::ResYes);
    QTest::mouseClick(card.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(card.isVisible());
    EXPECT_EQ(firm(cn, QStringLiteral("Soyadı")).toString(), QStringLiteral("İşletme"));
    cn->close();
}

QUXOR_ENGINE_SUITE(FirmCards);

}  // namespace
