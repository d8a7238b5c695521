#pragma once
// Keeping a chart of accounts consistent with itself and with the voucher
// lines that name its accounts: the chart check repairs code case, empty
// codes and the detail-account flag and reports what it cannot repair
// (codes defined twice, lines on group accounts, lines whose account is
// missing); the code reformatting rewrites the last level of the detail
// codes below a group account and carries the new codes into the lines.
//
// Neither checks the user's write right: their callers in the ledger's
// windows do, before they run.

#include "common/services/ServiceDb.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace MdlMuhasebe {

using ServiceDb::DbRef;

// What the chart check shows while it runs and when it is done. Without one
// it repairs silently.
struct HesapOnarimGorunum
{
    std::function<void(int maximum)> progressStart;
    std::function<void(int value)> progressStep;
    std::function<void()> progressEnd;
    // The collected messages, titled "HESAP PLANI KONTROL".
    std::function<void(const QStringList &messages)> show;
};

// Appends one message per voucher line: the lines of the account `code`, or
// with an empty code the lines whose account is not in the chart; each ends
// with the suffix. False when the lines could not be read.
[[nodiscard]] bool HSPOnarSub(const DbRef &cn, QStringList &history, const QString &code, const QString &suffix);

// The chart check. Without a view the result is false; with one it is true
// when messages were found and shown. `messages` (when given) gets them in
// either case, `error` a failure's text (the repair is then rolled back).
[[nodiscard]] bool puHesapOnarim_bln(const DbRef &cn, const HesapOnarimGorunum *view = nullptr, QStringList *messages = nullptr,
                       QString *error = nullptr);

// The code reformatting below the group account `code`: the last level of
// every detail code filled with leading zeros to `width` digits, or (with
// `renumber`) numbered anew from 0 below each parent. Everything changes in
// one transaction: the chart, every voucher line of an old code and the
// document wizard's rows; a failure leaves the old codes everywhere.
enum class BicimSonuc { Tamam, KebirDegil, Hata };
struct BicimRapor
{
    BicimSonuc sonuc = BicimSonuc::Hata;
    int degisen = 0;       // accounts that got a new code
    QStringList mesajlar;  // accounts kept because their new code exists
    QString hata;
};
BicimRapor HesapKod_ReOrganize(const DbRef &cn, const QString &code, int width, bool renumber,
                               const std::function<void(int maximum)> &progressStart = {},
                               const std::function<void(int value)> &progressStep = {});

}  // namespace MdlMuhasebe
