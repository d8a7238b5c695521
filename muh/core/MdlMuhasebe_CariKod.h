#pragma once
// The front-office counterparty-code map of the year (TRF_Cari_Kod) as a
// "qck" file: an ISO-8859-9 XML document with the firm and, per code, the
// debit and credit accounts it is posted to.

#include "common/data/DbConnection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace MdlMuhasebe {

// The distinct front-office serial numbers of the map, in order.
QStringList transferCariSeriler(const qx::DbConnectionPtr &cn);

// The document for one serial: `firm` gives the firm's fields by name
// ("Adres", "Vergi Daire", "Vergi Sicil No", "TC Kimlik No", "Telefon Kod",
// "Telefon No"). Only codes whose two accounts exist in the chart are listed.
QByteArray cariKodXml(const qx::DbConnectionPtr &cn, const QString &serial,
                      const std::function<QString(const QString &)> &firm, int *codes = nullptr, QString *error = nullptr);

// Writes the document to `path` through a temporary file (".qck" is added
// unless the path ends with it). False when it could not be written.
[[nodiscard]] bool cariKodDosyasiYaz(const qx::DbConnectionPtr &cn, const QString &serial,
                       const std::function<QString(const QString &)> &firm, QString &path, QString *error = nullptr);

}  // namespace MdlMuhasebe
