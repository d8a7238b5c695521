#pragma once
// The office's tax calendar: the due dates and the covered period of one
// obligation (tax type × month × year), the due-day choices of a tax-type
// card, and the twelve obligation rows of every client a new tax type brings.

#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <array>
#include <functional>

namespace MdlOto {

struct VergiTarihleri {
    QDate tahakkuk;  // accrual (declaration) due date, moved off a weekend
    QDate odeme;     // payment due date, moved off a weekend
    QDate donemBaslangic, donemBitis;  // the period the obligation covers
};

// The dates of month `month` of `year` from a tax type's due days (1–29 that
// day, 100 the month's last; Null or 0 the 1st) and period kind (Null 1):
// 1 the year before, 2 the year, 3 the month before, 4 the month, 5 the three
// months before, another kind the two unshifted due days.
VergiTarihleri vergiTarihleri(const QVariant &tahakkukGunu, const QVariant &odemeGunu, const QVariant &donemi, int month,
                              int year);
// The same for the tax type of `taxCode` read from the tax file (`cn` empty:
// the broker's); false with `error` (Turkish) when it is missing or cannot be read.
[[nodiscard]] bool CodeToDate(const QString &taxCode, int month, int year, VergiTarihleri *out,
                              const ServiceDb::Connection &cn = {}, QString *error = nullptr);
// The four dates as the windows show them (the short date form), in the
// order accrual, payment, period start, period end.
QStringList tarihMetinleri(const VergiTarihleri &t);

// The due-day choices: 1–29 shown "01"…"29" and 100 "Ayın Son Günü".
struct VadeGunu {
    int value;
    QString text;
};
QList<VadeGunu> vadeGunleri();
bool vadeGunuGecerli(const QVariant &day);

// Writes the twelve rows of Vergi_Hareketleri of every client for a new tax
// type (ISIslem the month's flag, the stages 0) into the caller's open
// transaction, in client order, through one prepared statement batched;
// `progress` (done, total) a client at a time, not called when there are no
// clients. False with `error` when a row cannot be written (the caller rolls
// back); the number of rows in `written`.
[[nodiscard]] bool KayitIslem_VergiTurleri(const ServiceDb::Connection &cn, const QString &taxCode,
                                           const std::array<bool, 12> &months,
                                           const std::function<void(int done, int total)> &progress, int *written,
                                           QString *error);
// The twelve month flags of a Vergi_Turleri row by its field names
// ("01 - Ocak" … "12 - Aralık"), Null as false.
std::array<bool, 12> ayBayraklari(const std::function<QVariant(const QString &field)> &value);
const QStringList &ayAlanlari();

}  // namespace MdlOto
