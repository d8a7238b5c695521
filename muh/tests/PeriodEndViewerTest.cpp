// The result viewer after a year-end run over the book fixture: the run's
// vouchers on top, the chosen voucher's lines below, debit lines first; a
// period the run posted nothing for shows two empty lists.
#include "BookFixture.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/FrmMuhDSonuFormsY.h"
#include "muh/core/MdlMuhasebe_DonemSonuIslem.h"
#include "ui/grid/clsGridEX.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

class PeriodEndViewer : public BookFixture
{
protected:
    static QStringList column(FrmMuhDSonuFormsY &w, int which, const QString &key)
    {
        QStringList out;
        for (int p = 1; p <= w.grid(which)->rowCount(); ++p)
            out << w.cGridEX(which)->valueRC(p, key).toString();
        return out;
    }
    static void open(FrmMuhDSonuFormsY &w, int kaynak)
    {
        w.setFormType(4);
        w.setFormCaption(QStringLiteral("01.01.2024 - 31.12.2024 Dönemi Kapanışları"));
        w.setCN(mdlQuxorDB::puCn_ado(1));
        w.setSql(QStringLiteral("SELECT * FROM MUH_YevmiyeAna WHERE ( [Kaynak Program] = ? ) AND ( Tarih = ? ) ORDER BY RowID"),
                 {kaynak, qx::dayNumber(QDate(2024, 12, 31))});
        ASSERT_TRUE(w.Form_Load());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
};

TEST_F(PeriodEndViewer, ShowsTheRunsVouchersWithTheLinesOfTheOneChosen)
{
    MdlMuhasebe::DsonuIstek r;
    r.ay = 4;
    ASSERT_TRUE(MdlMuhasebe::dsonuSatirlari(mdlQuxorDB::puCn_ado(1), 4, &r.satirlar));
    MdlMuhasebe::DsonuSonuc res;
    ASSERT_TRUE(MdlMuhasebe::DSONU_Islem(r, &res)) << res.mesajlar.join(u'\n').toStdString();
    FrmMuhDSonuFormsY w;
    open(w, 7);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("01.01.2024 - 31.12.2024 Dönemi Kapanışları"));
    EXPECT_EQ(w.grid(1)->objectName(), QStringLiteral("Grid_Kpns"));
    ASSERT_EQ(column(w, 1, QStringLiteral("Açıklama")), QStringList{QStringLiteral("Kapanış Fişimiz")});
    // The year's closing voucher rewritten in place: every balance reversed, debits first.
    EXPECT_EQ(column(w, 2, QStringLiteral("Hesap Kodu")),
              (QStringList{QStringLiteral("320.01"), QStringLiteral("391.01"), QStringLiteral("600.01"), QStringLiteral("100.01"),
                           QStringLiteral("120.10.001")}));
    saveScreenshot(&w, QStringLiteral("donem_sonu_sonuc.png"));

    FrmMuhDSonuFormsY none;
    open(none, 4);
    EXPECT_EQ(none.grid(1)->rowCount(), 0);
    EXPECT_EQ(none.grid(2)->rowCount(), 0);
}

}  // namespace
