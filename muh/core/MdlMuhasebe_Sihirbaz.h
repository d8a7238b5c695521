#pragma once
// What the posting-template runs share: the value of a formula line over the
// working copy MUH_SihirbazHesap (line references "{n}", the label after a
// grave accent, the stock-turnover function), the check of a template's
// account codes against the chart, an account's debit and credit up to a
// date for the manual closing values, and whether journal templates exist.

#include "common/data/mdlDatabaseAdo.h"
#include "common/services/MdlQuxorGenel_Formula.h"
#include "muh/core/clsEnfProcessList.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

// The line's amount rounded to 2 decimals. A reference to a missing line
// counts as 0; an amount line enters with 2 decimals, a coefficient line
// (fld_00_katsayiTipæ not 0) at full precision. The formula is evaluated
// here, never by a database; text it cannot read is a failure whose error
// names the template and line when they are given.
[[nodiscard]] MdlQuxorGenel::FormulSonuc puWizardValue_dbl(const QString &formula, const mdlDatabaseAdo::CnArg &cn,
                                                           const QVariant &date = QVariant(),
                                                           clsEnfProcessList *list = nullptr,
                                                           const QString &sablon = QString(), long satir = 0);

// The codes of the template's posted lines that the chart lacks, joined by
// ", " (lists of codes "a|b" are skipped); "" when every code is there.
QString puWizardCheckHKod_str(long rowId, const mdlDatabaseAdo::CnArg &cn);

// An account's debit and credit over active vouchers up to the date (a
// group account with every account under it); true when either is not 0.
[[nodiscard]] bool SIH_KapanisManuelSqlUygula(const QString &hesapKodu, const mdlDatabaseAdo::CnArg &cn, const QVariant &date,
                                double &borc, double &alacak, double &bakiye);

// Whether the taxpayer-year file holds a journal template.
[[nodiscard]] bool puEvrSihirbazExist_bln();

}  // namespace MdlMuhasebe
