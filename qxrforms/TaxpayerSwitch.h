#pragma once
// A module's taxpayer list shown modally and what it gave back, the copy or
// move target picker over it, and the ledgers' taxpayer switch: the one list
// window of a run for every module (ui/services/ModuleStart.h is the rest of
// a module's entry).

#include <QtCore/QString>

#include <functional>

namespace quxor {

// One showing of a module's taxpayer list.
struct TaxpayerChoice {
    QString tag;       // "Mükellef Seçildi", "Sonlandır", "Dizin Bulunamadı" or ""
    QString mukDir;    // the taxpayer folder (with trailing "/")
    QString mukDos;    // the year file name
    int year = 0;      // AktifYIL
    QString aktifMuk;  // the taxpayer's list name
    int month = 0;     // AktifAY (0 the whole period)
};
// What answers instead of the list window (tests); returns the one before.
using TaxpayerListHandler = std::function<TaxpayerChoice(bool copyMode, const QString &caption)>;
TaxpayerListHandler setTaxpayerListHandler(TaxpayerListHandler handler);
// A handler that always chooses that taxpayer's year ("Mükellef Seçildi").
TaxpayerListHandler choosesTaxpayer(const QString &mukDir, const QString &mukDos, int year, const QString &name);
// The module's list window, kept for the run (its remembered choice lives in
// it); copyMode with its caption picks a copy or move target.
TaxpayerChoice showTaxpayerList(int kind, bool copyMode = false, const QString &caption = QString());
// The list window goes (the run's end does it too).
void closeTaxpayerList();
// The copy or move target: the chosen taxpayer's name, its folder and file
// in the arguments; "" (arguments kept) when nothing was chosen.
QString pickTaxpayer(int kind, QString &folder, QString &file, const QString &caption);

// The ledgers' switch: the list, the choice taken over (year, folder, file;
// each setter closes the taxpayer's connections on a change), the firm values
// and the period window reloaded on every return but "Sonlandır", the
// counter files dropped only when the folder or file changed. The
// status-bar text "<taxpayer> [<year>]", "" when none was chosen.
struct TaxpayerSwitch {
    int kind = 0;
    // The period window's month goes back to the whole period while the
    // list shows, and comes back with the working month when it is closed
    // without a choice.
    bool periodMonthFollows = false;
    // The period window comes from the year file's firm row (the ledgers');
    // off for a module whose window is its own (the office's working year).
    bool firmPeriod = true;
    // The module's own after the firm values were loaded (main window rules).
    std::function<void()> firmLoaded;
    // After a choice (not a list closed without one), once the firm values
    // were loaded; `changed` is known by then.
    std::function<void(bool changed)> chosen;
};
QString switchTaxpayer(bool &changed, const TaxpayerSwitch &how);

}  // namespace quxor
