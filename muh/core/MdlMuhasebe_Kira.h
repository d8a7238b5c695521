#pragma once
// The month-end rent run: one rent voucher per ticked contract and month
// (source 2, tagged "[KR:<contract>]"), the rent from the contract's period
// covering the voucher date, a period added by the yearly increase when none
// covers it. Contract-months already posted are left alone. No widgets: the
// window gives the contract's period list and the progress as callbacks,
// and what was skipped goes into the run's message history.

#include "common/data/DbConnection.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace MdlMuhasebe {

struct KiraIstek
{
    QList<int> aylar;        // the ticked months 1..12
    QList<qint32> kiralar;   // the ticked contracts (MUH_KiraAna.rowId)
    // The contract's periods for checking after one was added, where the
    // user may correct them (the result viewer's rent mode in the program).
    std::function<void(qint32 kiraId, const QString &caption)> kontratGoster;
    std::function<void(int month)> ilerleme;  // once per month
    // True once the module is to quit: the run stops before the next contract.
    std::function<bool()> cikis;
};

struct KiraSonuc
{
    int yapilan = 0;          // contract-months done (posted, or nothing to post)
    QList<qint32> fisler;     // the vouchers posted
    QStringList mesajlar;     // contract-months skipped, and why
    bool durdu = false;
};

// The run over the open year file; the closing message when any
// contract-month was done. False when it stopped, the file is not open or
// the contract's vouchers could not be read (said in `mesajlar`).
[[nodiscard]] bool KIRA_Islem(const KiraIstek &r, KiraSonuc *out = nullptr);

// Whether the contract has an active rent voucher in the month; false (with
// `error`) when the vouchers could not be read.
[[nodiscard]] bool KIRA_KayitVarMi(int month, qint32 kiraId, const qx::DbConnectionPtr &year, bool *exists,
                                   QString *error = nullptr);

// Posts the contract's voucher of the month on `day`; false only when a wrong
// expense or counter account stopped it (nothing of it is saved).
[[nodiscard]] bool KIRA_Detay(qint32 kiraId, int day, int month, const KiraIstek &r = {}, KiraSonuc *out = nullptr);

// The month's rent of the contract on `date`, 0 when the month lies before
// the year's window or inside the printed journal. A period is added when
// none covers the date, once: -1 when that still gives none (the message is
// in the history).
double KIRA_Tutar(qint32 kiraId, int month, const QDate &date, const QString &aciklama, const KiraIstek &r,
                  KiraSonuc *out = nullptr);

// Adds the period after the latest one (raised by its increase), or the one
// before the earliest one (the increase taken back), in one transaction;
// false when there is none to follow or it has no amount.
[[nodiscard]] bool KIRA_Save(const qx::DbConnectionPtr &year, qint32 kiraId, bool backward, QString *error = nullptr);

// Tells the user to check the new period and shows the contract's periods.
void KIRA_View(qint32 kiraId, const QString &caption, const KiraIstek &r);

// Whether the open year file holds any rent contract.
[[nodiscard]] bool MUH_KiraVarMi();

}  // namespace MdlMuhasebe
