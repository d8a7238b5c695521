#pragma once
// The business ledger's module run: the start contract, the host with the
// taxpayer switch and the main window, the run end; and the taxpayer link
// the payroll library asks of a business-ledger taxpayer.

#include <QtCore/QString>
#include <QtCore/QVariantList>

namespace IslGiris {

// The module entry: the next-module code (0 end, 1 launcher, 2..6 a module,
// -1 e-declarations).
int QUXOR_MDLIsletme(const QString &xv_str_key, const QVariantList &xv_var_params);

// The office-automation link of a taxpayer-year file: 0 both found, 1 year
// file missing, 2 no firm record, 3 both empty, 4 code empty, 5 folder empty.
int EntInfo(qint16 xDBTur, const QString &xMukDir, const QString &xMukDos, QString &xOtoPath, QString &xOtoMukKod);

}  // namespace IslGiris
