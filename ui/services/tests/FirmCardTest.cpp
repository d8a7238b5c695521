// The firm cards' shared values: a stored day number shows as its date and
// goes back as the same number, a kept password never shows, an emptied
// text is stored as null.

#include "ui/services/FirmCard.h"

#include "common/helpers/QxCore.h"
#include "testing/PrintQt.h"

#include <QtCore/QDate>

#include <gtest/gtest.h>

namespace {

using FirmCard::Field;

TEST(FirmCard, StoredValuesShowAsTheCardShowsThemAndGoBackUnchanged)
{
    const Field date{"İlk Tarih", "İlk Tarih", FirmCard::Date};
    const Field text{"Adı", "Adı"};
    const QDate day(2024, 1, 1);
    const int number = int(qx::dayNumber(day));
    struct Case {
        const Field &field;
        QVariant stored, shown;
    } cases[] = {
        {date, number, day},                   // a day number is a date on the card
        {date, QString::number(number), day},  // read as text on either engine
        {date, 0, 0},                          // no day is no date
        {date, QVariant(), QVariant()},
        {date, QVariant(QMetaType::fromType<qlonglong>()), QVariant()},  // PostgreSQL's NULL comes typed
        {text, QVariant(QMetaType::fromType<int>()), QVariant()},
        {text, QStringLiteral("Yılmaz"), QStringLiteral("Yılmaz")},
    };
    for (const Case &c : cases) {
        const QVariant shown = FirmCard::shown(c.field, c.stored, nullptr);
        EXPECT_EQ(shown, c.shown) << c.stored.toString().toStdString();
    }
    EXPECT_EQ(FirmCard::stored(date, day).toLongLong(), number);
    EXPECT_EQ(FirmCard::stored(date, QStringLiteral("01.01.2024")).toLongLong(), number);
    EXPECT_TRUE(FirmCard::stored(text, QString()).isNull());
    EXPECT_EQ(FirmCard::stored(text, QStringLiteral("Yılmaz")), QStringLiteral("Yılmaz"));
}

TEST(FirmCard, AKeptPasswordShowsAsTheMarkAndIsHeldApart)
{
    const Field password{"Parola", "Parola", FirmCard::Password};
    QHash<QString, QString> kept;
    EXPECT_EQ(FirmCard::shown(password, QStringLiteral("xyz-cipher"), &kept), FirmCard::keptMark());
    EXPECT_EQ(kept.value(QStringLiteral("Parola")), QStringLiteral("xyz-cipher"));
    EXPECT_TRUE(FirmCard::shown(password, QString(), &kept).isNull());
    EXPECT_TRUE(kept.value(QStringLiteral("Parola")).isEmpty());
}

}  // namespace
