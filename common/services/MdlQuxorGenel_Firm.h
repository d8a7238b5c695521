#pragma once
// The firm record of the running library's taxpayer-year database, loaded as
// the module-wide firm values after each taxpayer or year choice.

#include "common/helpers/ClsVals.h"
#include "common/helpers/Dictionary.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace MdlQuxorGenel {

using FirmValues = ClsVals;   // field name → value, names compared without case

// Firm table of the running library ("OTO_Firma" in office automation, "" for
// other kinds).
QString puFirmaTablo_str();

// Every field of the firm record by name. Null (ok false) when the record is
// missing or the database cannot be read. Payroll pads the registration-number
// parts to their column width first and stores them so.
std::shared_ptr<FirmValues> gFirmaBilgiEx(const ServiceDb::DbRef &database = ServiceDb::DbRef(), bool *ok = nullptr);
// The same as a dictionary with the user password deciphered; empty when the
// record is missing.
qx::Dictionary gFirmaBilgi_dic(const ServiceDb::DbRef &database = ServiceDb::DbRef());
// Adds the fields of one row (null texts as "").
void ps_xxx_setField2clsVals(FirmValues &values, const QStringList &columns, const QVariantList &row);
void ps_xxx_setField2dic(qx::Dictionary &values, const QStringList &columns, const QVariantList &row);

// The module-wide firm values the taxpayer-change routines keep.
void setFirmValues(std::shared_ptr<FirmValues> values);
std::shared_ptr<FirmValues> firmValues();
// One firm value; Empty when nothing is loaded or the field is missing.
QVariant firmValue(const QString &field);

// Settings of the installation that name the ledger-declaration service's test
// environment (section "EDefter", keys "TestApiKey" and "TestApiSecret"). The
// secret is kept under the field cipher: one found in clear is sealed in place
// when it is read.
QString testApiKeySetting();
QString testApiSecretSetting();
// The integrator's own pair of the service (keys "EntegratorApiKey" and
// "EntegratorApiSecret" of the same section), the secret sealed the same way.
QString integratorApiKeySetting();
QString integratorApiSecretSetting();

}  // namespace MdlQuxorGenel
