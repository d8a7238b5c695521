// Template entry from the voucher editor (Ctrl+S), with real key events on
// its card: the fields it shows, the lines a template gives for the typed
// amounts, and an entry refused whole.

#include "MuhFixture.h"

#include "muh/FrmMuhFisDetay.h"
#include "muh/FrmMuhSihGiris.h"
#include "muh/FrmMuhStkHareket.h"
#include "muh/core/MdlMuhasebe_SihGiris.h"

#include "common/helpers/MessageSeam.h"
#include "ui/forms/DialogScript.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableView>

using namespace MdlMuhasebe;

namespace {

// The expected lists spell out the rules of sihGirisAlanSirasi: "Sihirbaz" comes first whether or
// not the stored text names it, unknown and repeated names are dropped, and the amount fields are
// kept even when the text has no place for them.
TEST(SihGirisAlanlar, TheStoredOrderPlacesTheFieldsInBothModes)
{
    // "{Manuel (SIH)}" is a placeholder, not a field: the names in `in` replace it at that spot,
    // in their own order.
    const QString def = QStringLiteral("Evrak Tarihi,Evrak Türü,Evrak No,Açıklama,{Manuel (SIH)},Özel Kod 1,Özel Kod 2,Özel Kod 3,Evrak Tipi");
    const QStringList in{QStringLiteral("Manuel_0001"), QStringLiteral("Manuel_0002")};
    // Mode 0 is the journal card and mode 1 the document card. "Evrak Tipi" is shown only in mode
    // 1, and there a stored order without "Evrak Tarihi" still gets the date, right after
    // "Sihirbaz".
    struct Case {
        const char *name;
        QString stored;
        int mode;
        QStringList shown;
    };
    for (const Case &c : {
             Case{"default, journal", def, 0,
                  {"Sihirbaz", "Evrak Tarihi", "Evrak Türü", "Evrak No", "Açıklama", "Manuel_0001", "Manuel_0002", "Özel Kod 1",
                   "Özel Kod 2", "Özel Kod 3"}},
             Case{"default, document", def, 1,
                  {"Sihirbaz", "Evrak Tarihi", "Evrak Türü", "Evrak No", "Açıklama", "Manuel_0001", "Manuel_0002", "Özel Kod 1",
                   "Özel Kod 2", "Özel Kod 3", "Evrak Tipi"}},
             Case{"no date, journal", QStringLiteral("Evrak No,{Manuel (SIH)},Açıklama"), 0,
                  {"Sihirbaz", "Evrak No", "Manuel_0001", "Manuel_0002", "Açıklama"}},
             Case{"no date, document", QStringLiteral("Evrak No,{Manuel (SIH)},Açıklama"), 1,
                  {"Sihirbaz", "Evrak Tarihi", "Evrak No", "Manuel_0001", "Manuel_0002", "Açıklama"}},
             Case{"template named, unknown and twice", QStringLiteral("Açıklama,Sihirbaz,Yok,Açıklama,{Manuel (SIH)}"), 0,
                  {"Sihirbaz", "Açıklama", "Manuel_0001", "Manuel_0002"}},
             Case{"the amounts' place lost", QStringLiteral("Evrak No"), 0, {"Sihirbaz", "Evrak No", "Manuel_0001", "Manuel_0002"}},
         }) {
        // The case name goes into the failure text because all the cases share this one line.
        EXPECT_EQ(sihGirisAlanSirasi(c.stored, c.mode, in), c.shown) << c.name;
    }
}

// Base of the TEST_P cases, which run per database engine. Each starts from a chart with two debit
// accounts and one credit account, and writes its own template with sablon() before it opens the
// editor.
class SihGiris : public quxor::testing::OnEngines<MuhFixture>
{
protected:
    void SetUp() override
    {
        MuhFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the database is used.
        if (HasFatalFailure())
            return;
        // The last value is 0 for the group accounts and -1 for the detail accounts that the
        // templates post to.
        ASSERT_NO_FATAL_FAILURE(voucherContext({{"770", "GENEL YÖNETİM GİDERLERİ", 0}, {"770.01", "KIRTASİYE", -1},
                                                {"191", "İNDİRİLECEK KDV", 0}, {"191.01", "KDV %20", -1},
                                                {"320", "SATICILAR", 0}, {"320.01", "SATICI A", -1}},
                                               QStringLiteral("Kırtasiye alımı")));
    }
    // A journal template: (line, account, side, value, own special code 1).
    static void sablon(int id, const char *name, const QList<std::tuple<int, const char *, int, const char *, const char *>> &lines)
    {
        yearExec(QStringLiteral("INSERT INTO MUH_SihirbazAna ( RowID, [Sihirbaz Adı], [Sihirbaz Tipi], [Evrak Tipi], [Evrak Türü] ) "
                                "VALUES ( ?, ?, 1, 1, 0 )"),
                 {id, QString::fromUtf8(name)});
        // The line number is stored as RowID, and formulas refer to it: "={1}" is the value of the
        // line inserted with number 1. Renumbering a template's lines therefore means changing its
        // formulas too.
        for (const auto &[row, code, ba, deger, ok1] : lines)
            yearExec(QStringLiteral("INSERT INTO MUH_SihirbazDetay ( RowID, SihirbazRowID, [Kayıt], [Hesap Kodu], BA, [Değer], "
                                    "[Özel Kod 1] ) VALUES ( ?, ?, True, ?, ?, ?, ? )"),
                     {row, id, QString::fromUtf8(code), ba, QString::fromUtf8(deger), QString::fromUtf8(ok1)});
    }
    // Pending events are handled before returning, so that callers can check the result on their
    // next line.
    static void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w, k, m);
        QApplication::processEvents();
    }
    // The card view counts only the fields it shows, so the column key is turned into a view index
    // first.
    static void type(FrmMuhSihGiris &s, const QString &colKey, const QString &text)
    {
        typeCardLine(s.card()->cardView(), s.card()->viewIndexOf(s.card()->columns().item(colKey)), text);
    }
};

// The amount typed once gives the template's three lines; a formula line at
// 0 gives none; a line's own special code wins over the card's; the card
// then gets the next document number and an empty amount, and the voucher
// saves with the lines.
TEST_P(SihGiris, ATemplatesLinesGoIntoTheOpenVoucherAndSave)
{
    sablon(1, "Kırtasiye", {{1, "770.01", 0, "Tutar", "SABLON"}, {2, "191.01", 0, "={1}*20/100", ""},
                            {3, "320.01", 1, "={1}+{2}", ""}, {4, "770.01", 0, "={1}-{1}", ""}});
    qx::ScriptedMessages msgs;
    DialogScript script;
    QStringList shown;
    QString caption, nextNo, amountAfter;
    qint32 id = 0;
    ASSERT_TRUE(editVoucher(id, 4, [&](FrmMuhFisDetay &w, const qx::DbConnectionPtr &) {
        EXPECT_TRUE(w.action(QStringLiteral("Mahsup_Sihirbazı"))->isVisible());
        // The handler has to be queued before Ctrl+S is sent: it drives the card while that key
        // call is still running, and the call goes on only once the card is closed.
        script.then([&](QDialog *d) {
            auto *s = qobject_cast<FrmMuhSihGiris *>(d);
            // An ASSERT inside a lambda leaves only the lambda; the rest of the test still runs.
            ASSERT_NE(s, nullptr);
            caption = s->windowTitle();
            shown = s->visibleFields();
            for (const char *k : {"Özel Kod 1", "Özel Kod 2", "Özel Kod 3"})
                EXPECT_EQ(s->card()->columns().item(QString::fromUtf8(k))->maxLength(), 25) << k;
            type(*s, QStringLiteral("Evrak No"), QStringLiteral("A-001"));
            type(*s, QStringLiteral("Açıklama"), QStringLiteral("Kırtasiye faturası"));
            type(*s, QStringLiteral("Manuel_0001"), QStringLiteral("1000"));
            type(*s, QStringLiteral("Özel Kod 1"), QStringLiteral("KART"));
            saveScreenshot(s, QStringLiteral("sihirbaz_giris.png"));
            // F5 hands the lines over but leaves the card open for a further entry, so its fresh
            // values are read before Escape.
            key(s->card()->cardView(), Qt::Key_F5);
            nextNo = s->cardSource()->valueC(QStringLiteral("Evrak No")).toString();
            amountAfter = s->cardSource()->valueC(QStringLiteral("Manuel_0001")).toString();
            key(s->card()->cardView(), Qt::Key_Escape);
        });
        key(w.lineGrid()->tableView(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(script.count(), 1);
        EXPECT_EQ(w.lineGrid()->rowCount(), 3);
        EXPECT_TRUE(w.action(QStringLiteral("Fiş_Kaydet"))->isEnabled());
        // Ctrl+K saves the voucher, which the query on MUH_YevmiyeDetay below depends on.
        key(w.lineGrid()->tableView(), Qt::Key_K, Qt::ControlModifier);
    }));
    EXPECT_EQ(caption, "Mahsup Sihirbazı");
    // Only the plain "Tutar" line asks for an amount; the three formula lines add no field, hence
    // a single "Manuel_0001".
    EXPECT_EQ(shown, (QStringList{"Sihirbaz", "Evrak Tarihi", "Evrak Türü", "Evrak No", "Açıklama", "Manuel_0001", "Özel Kod 1",
                                  "Özel Kod 2", "Özel Kod 3"}));
    EXPECT_EQ(nextNo, "A-002");
    EXPECT_EQ(amountAfter, "");
    // The expected text separates columns with "|" and rows with ";". BA is 0 for debit and 1 for
    // credit.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar, [Evrak No], [Açıklama], [Özel Kod 1] FROM MUH_YevmiyeDetay "
                                      "ORDER BY RowID")),
              "770.01|0|1000|A-001|Kırtasiye faturası|SABLON;191.01|0|200|A-001|Kırtasiye faturası|KART;"
              "320.01|1|1200|A-001|Kırtasiye faturası|KART");
    for (const auto &m : msgs.shown())
        ADD_FAILURE() << "unexpected message: " << m.text.toStdString();
}

// An entry whose lines do not balance is refused whole with the message; a
// template whose account the chart lacks writes nothing either.
TEST_P(SihGiris, AnUnbalancedEntryAndAMissingAccountWriteNothing)
{
    struct Case {
        const char *name;
        QList<std::tuple<int, const char *, int, const char *, const char *>> lines;
        const char *message;
    };
    // In the first case 500 typed gives 500 debit against 500/2 = 250 credit. In the second the
    // sides agree at 500, so the absent account 770.99 is the only reason to refuse.
    for (const Case &c : {Case{"unbalanced", {{1, "770.01", 0, "Tutar", ""}, {2, "320.01", 1, "={1}/2", ""}},
                               "Sihirbazınızı Kontrol Edin.\nB/A tutmuyor!\n'B-7' nolu evrak işlemi iptal edildi!.."},
                          Case{"missing account", {{1, "770.99", 0, "Tutar", ""}, {2, "320.01", 1, "={1}", ""}},
                               "'770.99' kodlu hesap(lar) bulunamadı!..\nSihirbazınızı kontrol edin."}}) {
        SCOPED_TRACE(c.name);
        // Both cases run in the same database and use template number 1, so the previous template
        // is removed first.
        yearExec(QStringLiteral("DELETE FROM MUH_SihirbazDetay"));
        yearExec(QStringLiteral("DELETE FROM MUH_SihirbazAna"));
        sablon(1, "Tek", c.lines);
        qx::ScriptedMessages msgs;
        DialogScript script;
        qint32 id = 0;
        QString amountKept;
        ASSERT_TRUE(editVoucher(id, 4, [&](FrmMuhFisDetay &w, const qx::DbConnectionPtr &) {
            script.then([&](QDialog *d) {
                auto *s = qobject_cast<FrmMuhSihGiris *>(d);
                ASSERT_NE(s, nullptr);
                type(*s, QStringLiteral("Evrak No"), QStringLiteral("B-7"));
                type(*s, QStringLiteral("Manuel_0001"), QStringLiteral("500"));
                key(s->card()->cardView(), Qt::Key_F5);
                // Read after the refused F5 and before Escape: the amount must still be there for
                // the user to correct.
                amountKept = s->cardSource()->valueC(QStringLiteral("Manuel_0001")).toString();
                key(s->card()->cardView(), Qt::Key_Escape);
            });
            key(w.lineGrid()->tableView(), Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(w.lineGrid()->rowCount(), 0);
        }));
        // Fatal, because the next line indexes the first message.
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.shown()[0].text, QString::fromUtf8(c.message));
        EXPECT_FALSE(amountKept.isEmpty()) << "the card keeps what was typed";
    }
}

// A stock line's amount takes its movements from its button; the entry hands
// them to the new voucher line, which the save writes with them. The
// amount's own link (-1) is never a line of the voucher.
TEST_P(SihGiris, AStockAmountsMovementsGoWithItsLineIntoTheVoucher)
{
    yearExec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap], [Stok Girişi] ) "
                            "VALUES ( '153.01', 'MAL A', -1, -1 )"));
    yearExec(QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], Birim ) VALUES ( 'KALEM', 'Kurşun kalem', 'Adet' )"));
    sablon(1, "Mal", {{1, "153.01", 0, "Mal Bedeli", ""}, {2, "320.01", 1, "={1}", ""}});
    yearExec(QStringLiteral("UPDATE MUH_SihirbazDetay SET Stok = True WHERE ( RowID = 1 )"));
    qx::ScriptedMessages msgs;
    DialogScript script;
    qint32 link = 0;
    // The two handlers are queued in the order their windows open. F8 in this one opens the
    // movements window, so the second handler runs while this one waits inside that key call.
    script.then([&](QDialog *d) {
        auto *s = qobject_cast<FrmMuhSihGiris *>(d);
        ASSERT_NE(s, nullptr);
        // Read before any movement exists, to catch the temporary link that the amount starts
        // with.
        link = s->inputStkId(QStringLiteral("Manuel_0001"));
        type(*s, QStringLiteral("Evrak No"), QStringLiteral("S-1"));
        // F8 acts on the current field, so the amount is made current first. setCol takes a number
        // one higher than viewIndexOf returns.
        s->card()->setCol(s->card()->viewIndexOf(s->card()->columns().item(QStringLiteral("Manuel_0001"))) + 1);
        key(s->card()->cardView(), Qt::Key_F8);
        key(s->card()->cardView(), Qt::Key_F5);
        key(s->card()->cardView(), Qt::Key_Escape);
    });
    script.then([&](QDialog *d) {
        auto *m = qobject_cast<FrmMuhStkHareket *>(d);
        ASSERT_NE(m, nullptr);
        GridControl &g = *m->grid();
        // The position is taken once, so that all three values go into the same new row.
        const int n = g.newRowPosition();
        typeInto(g, n, QStringLiteral("Kod"), QStringLiteral("KALEM"));
        typeInto(g, n, QStringLiteral("Miktar"), QStringLiteral("10"));
        typeInto(g, n, QStringLiteral("Birim Fiyat"), QStringLiteral("3"));
        key(g.tableView(), Qt::Key_F5);
        key(g.tableView(), Qt::Key_K, Qt::ControlModifier);
    });
    qint32 id = 0;
    ASSERT_TRUE(editVoucher(id, 4, [&](FrmMuhFisDetay &w, const qx::DbConnectionPtr &) {
        key(w.lineGrid()->tableView(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(w.lineGrid()->rowCount(), 2);
        key(w.lineGrid()->tableView(), Qt::Key_K, Qt::ControlModifier);
    }));
    EXPECT_EQ(link, -1);
    // The join finds a row only if the movement's KayıtId was changed from the temporary link to
    // the RowID of the saved voucher line.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT SH.Kod, SH.Miktar, SH.[Toplam Tutar], YD.[Hesap Kodu], YD.Tutar FROM STK_Hareket SH "
                                      "INNER JOIN MUH_YevmiyeDetay YD ON SH.[KayıtId] = YD.RowID")),
              "KALEM|10|30|153.01|30");
    // No movement may be left behind with the temporary negative link.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket WHERE ( [KayıtId] < 0 )")), "0");
    for (const auto &m : msgs.shown())
        ADD_FAILURE() << "unexpected message: " << m.text.toStdString();
}

// Without a journal template the editor asks whether to prepare one; No opens nothing.
TEST_P(SihGiris, WithoutATemplateTheEditorAsksToPrepareOne)
{
    qx::ScriptedMessages msgs;
    // The answer is queued before the key press, as the question comes up during it.
    msgs.answer(qx::ResNo);
    DialogScript script;
    qint32 id = 0;
    ASSERT_TRUE(editVoucher(id, 4, [&](FrmMuhFisDetay &w, const qx::DbConnectionPtr &) {
        key(w.lineGrid()->tableView(), Qt::Key_S, Qt::ControlModifier);
    }));
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_EQ(msgs.shown()[0].text, "Sihirbaz Hazırlanmamış. Hazırlamak İster misiniz?");
    // No handler was queued, and a count of 0 shows that no dialog came up after the No.
    EXPECT_EQ(script.count(), 0);
}

// The TEST_P bodies above run only through this instantiation; the plain TEST on the field order
// does not need it.
QUXOR_ENGINE_SUITE(SihGiris);

}  // namespace
