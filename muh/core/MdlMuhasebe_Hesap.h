#pragma once
// The chart of accounts of a taxpayer-year database (MUH_HesapPlani): code
// rules, the legal main codes, name lookups, validation of a typed code with
// the offer to create it, resolving a group or a pattern to one detail
// account, balances, the monthly detail, and adding and deleting accounts.
//
// A database argument left empty means the current taxpayer-year database.
// Codes and names always reach SQL as bound values. A group account covers
// itself and the codes below it by level: 120.1 covers 120.1.x, never 120.10.

#include "common/services/ServiceDb.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

using ServiceDb::DbRef;

// The text of a code that is not in the chart.
QString notFoundText();  // "·(Bulunamadı)·"

// --- code rules ---------------------------------------------------------------
QString MUH_HesapAnaKod(const QString &code);     // the normalised code up to its first "."
QString puHesapUstKod_str(const QString &code);   // the normalised code up to its last "."
// 0 not legal or empty, 1 legal main code, 2 the code has levels (not tested).
int MUH_HesapLegal(const QString &code);
// The legal main codes, each followed by the separator (rebuilt from the
// common file); the getter builds the "|" list once per module run.
QString GetLegalHesapList(const QString &separator = QStringLiteral("|"));
QString puLegalHesapList_str();
void resetLegalHesapList();  // module start: the next use reads the table again
// True when the user refused to define a main code that is not legal.
[[nodiscard]] bool MUH_HesapLegalQuery(const QString &code, bool interactive);

// --- lookups ------------------------------------------------------------------
// The account's name (the code as given, not normalised); notFoundText() when
// there is no such account, "" for an empty code. `stock` gets Stok Girişi.
QString MUH_HesapADI(const QString &code, bool *stock = nullptr, const DbRef &cn = DbRef());
// True when the code is still unusable; false when it names a detail account
// (the code may have been replaced by one) or is empty. `unreadable` is set
// when the chart could not be read: the code was not judged and stays as given.
[[nodiscard]] bool MUH_HesapKodKontrol(QString &code, const DbRef &cn, const QString &nameHint, bool interactive,
                                       bool *unreadable = nullptr);
// One detail account below the code ("" when none or cancelled).
QString MUH_HesapKebirSec(const QString &code, const DbRef &cn, const QString &nameHint, const QString &description,
                          bool interactive);
// One detail account matching a pattern of codes joined by "|".
QString prHesapMultiSec_str(const QString &pattern, const DbRef &cn, const QString &nameHint, bool interactive);
// The account picker: a code (or a list query beginning with SELECT); the
// chosen code, "" when cancelled.
QString MUH_HesapListe(const QString &codeOrQuery, bool wizard, const QString &nameHint,
                       const QString &description, const DbRef &cn = DbRef());
// The first detail account below the code into `found` ("" when none);
// false when the chart could not be read (`error` says so, in Turkish).
[[nodiscard]] bool ACL_AltHesapBul(const DbRef &cn, const QString &code, QString *found, QString *error = nullptr);

// Debit, credit and balance of an account over the vouchers of the kinds
// ("A" opening, "D" period, "K" closing; none: every kind) between two dates
// (a date, a day number or a "dd.mm.yyyy" text; empty: the working year).
// Returns 1 when computed, 0 when the account does not exist (outputs left
// as they came), -1 when the database could not be read (outputs left too).
int MUH_HesapBakiye(const QString &code, double &debit, double &credit, double &balance, const QString &kinds,
                    const DbRef &cn = DbRef(), const QVariant &firstDate = QVariant(),
                    const QVariant &lastDate = QVariant());
// The monthly detail rows of an account (opening, twelve months, closing)
// as the detail window takes them; "" when there is nothing to show.
QString MUH_DetayDegerRows(const QString &code, const DbRef &cn, QString *caption = nullptr,
                           QString *extraProp = nullptr);
void MUH_DetayDeger(const QString &code, const DbRef &cn = DbRef());

// Account-expression helpers.
QString IlkHesapKodu_Dondur(const QString &text, int position, const QString &separators);
void gHesKod_ArtiEksi(const QString &expression, QString &plusCondition, QString &minusCondition);

// --- adding and deleting ---------------------------------------------------------
// The account card; true when confirmed (the six values replaced).
[[nodiscard]] bool MUH_HesapYeniAL(QString &code, QString &name, QString &ozelKod1, QString &ozelKod2, QString &ozelKod3,
                     bool &stock, bool codeEditable, bool nameEditable, bool ok1Editable, bool ok2Editable,
                     bool ok3Editable, const QString &caption = QString());
// Adds a detail account (below a detail parent: the parent becomes a group
// and its lines move to the new account). True when added.
[[nodiscard]] bool MUH_HesapKAYIT(QString &code, const QString &name, const QString &ozelKod1, const QString &ozelKod2,
                    const QString &ozelKod3, bool stock, bool codeEditable, const DbRef &cn = DbRef(),
                    bool interactive = true);
// Creates the missing levels above a code; true when done.
[[nodiscard]] bool MUH_AraHesaplarAc(const QString &code, const DbRef &cn);
// Copies an account with its levels from one chart into another.
QString ACL_YeniHesapAc(const QString &code, const DbRef &source, const DbRef &target);
// True when the caller may delete the account's row.
[[nodiscard]] bool gf_bln_isHesapSil(const QString &code, bool message, const DbRef &cn = DbRef());

}  // namespace MdlMuhasebe
