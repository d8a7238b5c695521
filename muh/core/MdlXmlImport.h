#pragma once
// Front-office transfer files: an XML document with the root "Transfer"
// (versions "01.00.0001" and "02.00.0000"; the second may come enciphered
// with the file cipher as a .WQT). A read validates the file in memory
// against the schema of its version, stages its cash records, invoices and
// lines into a new temporary staging database and hands back its path. The
// chosen file is never written by a read; only XML_Transfer_Ok changes it,
// by the posted stamp.

#include "common/data/DbConnection.h"

#include <QtCore/QMap>
#include <QtCore/QString>

#include <array>
#include <functional>

namespace MdlXmlImport {

inline constexpr const char *kVersion1 = "01.00.0001";
inline constexpr const char *kVersion2 = "02.00.0000";

// The "Total" column of the window's summary grid: Tahsil, Tediye, Alis,
// Satis, AlisIade, SatisIade, their sum (rows 1..7).
struct GenelBilgiOzet {
    std::array<int, 7> total{};
    int bindCount = 0;  // how often the grid was rebound
};

// One printed item of the firm panel, positions in twips.
struct FirmaPanelItem {
    int x = 0;
    int y = 0;
    QString text;
    bool bold = false;
};
struct FirmaPanel {
    QList<FirmaPanelItem> items;
    // The value printed beside a caption ("Transfer Tarihi" -> "18.12.2026").
    QString valueOf(const QString &caption) const;
};

// Progress of a read: maximum, value, visible. The window binds its bar.
using ProgressHook = std::function<void(int maximum, int value, bool visible)>;
void setProgressHook(ProgressHook hook);

// Reads the file for form type 0 (version 1, plain) or 1 (version 2, plain
// or enciphered). The path of the new staging database, or "" with `error`
// set and no staging database left. `yearCn` is the taxpayer-year database
// whose approved vouchers mark documents posted before (version 2); nullptr
// takes the open taxpayer's.
QString XML_Quxor_Other(int formType, const QString &path, GenelBilgiOzet *summary, FirmaPanel *panel,
                        QString &error, const qx::DbConnectionPtr &yearCn = nullptr);

// The attributes of the last file read.
QString XmlVersiyon();
QString XmlProgramSeriNo();
QString XmlOlusturulmaTarihi();

// The schema of a form type's version, and the text of the file to load
// (deciphered when the raw file has no "Versiyon"). False with the error text.
[[nodiscard]] bool GetSchemaFile(int formType, const QString &path, QByteArray &schemaText, QByteArray &fileText,
                   QString &error);

// Writes the shipped schemas into the data root's _data/_xml_transfer/
// where one is missing or says otherwise (a sealed copy is compared by its
// plain text); files that already match are not touched.
[[nodiscard]] bool installSchemas();

// When the file was posted: the "ImportTarihi" of its source firm, or else
// the record a run left in the year file (`yearCn`, nullptr the open
// taxpayer's) when it posted the file and could not stamp it; "" when
// neither says so or the file is unreadable.
QString XML_Transfer_Kontrol(const QString &path, const qx::DbConnectionPtr &yearCn = nullptr);
// The content of the document read last apart from its posted stamp, as a
// SHA-256 text: the key of its record in the year file.
QString XML_Transfer_Parmak();
// The date a run recorded for the fingerprint in the year file; "" when none.
QString XML_Transfer_Kayit(const qx::DbConnectionPtr &year, const QString &fingerprint);
// Records the fingerprint as posted today; a run writes it in the unit of its postings.
[[nodiscard]] bool XML_Transfer_KayitYaz(const qx::DbConnectionPtr &year, const QString &fingerprint, qx::DbStatus *status);
// Stamps the document read last as posted today and saves it over `path`
// (enciphered again for form type 1, header type "API"). False when nothing
// was read or the file could not be written; the old file then stays.
[[nodiscard]] bool XML_Transfer_Ok(int formType, const QString &path, FirmaPanel *panel);

void FirmaBilgi_Caption(FirmaPanel *panel);

// Staging database (new temporary file) and its reader connection.
QString Create_XML_Database(const QString &version, const qx::DbConnectionPtr &yearCn = nullptr);
[[nodiscard]] bool prCreateEvrakTable(const qx::DbConnectionPtr &yearCn = nullptr);
[[nodiscard]] bool prEvrakExist_bln(const QString &dateText, const QString &number, const QString &description);

// Value conversions of the reader.
QString cleanText(const QString &text);
double leadingNumber(const QString &text);

}  // namespace MdlXmlImport
