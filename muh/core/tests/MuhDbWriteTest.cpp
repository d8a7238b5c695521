// The ledger's statements on both engines: a typed number or date without a
// value (what a NULL column reads back as) is written as NULL, a zero as zero.
#include "MuhTestSupport.h"

#include "muh/core/MuhDb.h"

#include <QtCore/QDate>

namespace {

class MuhDbWrites : public MuhDbTest
{
};

TEST_P(MuhDbWrites, ATypedNullIsWrittenAsNullAndAZeroAsZero)
{
    table(year(), QStringLiteral("TST_Bos"), QStringLiteral("Kod TXT(10), Tutar DBL, Adet LNG, Bayrak BOOLEAN, Tarih DATE"));
    const struct {
        const char *kod;
        QVariant value;
        const char *column;
        bool null;
    } cases[] = {
        {"dbl", QVariant(QMetaType::fromType<double>()), "Tutar", true},
        {"int", QVariant(QMetaType::fromType<int>()), "Adet", true},
        {"lng", QVariant(QMetaType::fromType<qlonglong>()), "Adet", true},
        {"bool", QVariant(QMetaType::fromType<bool>()), "Bayrak", false},  // a flag is never NULL: False
        {"date", QVariant(QMetaType::fromType<QDate>()), "Tarih", true},
        {"dbl0", QVariant(0.0), "Tutar", false},
        {"int0", QVariant(0), "Adet", false},
        {"false", QVariant(false), "Bayrak", false},
    };
    for (const auto &c : cases) {
        qx::DbStatus st;
        ASSERT_TRUE(MuhDb::exec(year(), QStringLiteral("INSERT INTO TST_Bos ( Kod, [%1] ) VALUES ( ?, ? )").arg(QString::fromUtf8(c.column)),
                                {QString::fromUtf8(c.kod), c.value}, &st))
            << c.kod << ": " << st.message.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TST_Bos WHERE Kod = ? AND [%1] IS NULL").arg(QString::fromUtf8(c.column)),
                        {QString::fromUtf8(c.kod)}),
                  c.null ? 1 : 0)
            << c.kod;
    }
    // A NULL read back and written again stays NULL: nothing turns into 0 on its way through.
    qx::DbRows r;
    qx::DbStatus st;
    ASSERT_TRUE(MuhDb::rows(year(), QStringLiteral("SELECT Tutar FROM TST_Bos WHERE Kod = 'dbl'"), {}, &r, &st));
    ASSERT_EQ(r.rows.size(), 1u);
    ASSERT_TRUE(MuhDb::exec(year(), QStringLiteral("INSERT INTO TST_Bos ( Kod, Tutar ) VALUES ( 'kopya', ? )"), {r.rows.front().value(0)}, &st))
        << st.message.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TST_Bos WHERE Kod = 'kopya' AND Tutar IS NULL")), 1);
}

}  // namespace

QUXOR_ENGINE_SUITE(MuhDbWrites);
