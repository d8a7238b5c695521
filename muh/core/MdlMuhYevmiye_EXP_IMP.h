#pragma once
// Journal transfer files and the e-ledger data of a month.
//
// A journal file (".WQL", root "QuxorMuhasebe") carries a selection of one
// taxpayer year's vouchers with the accounts, stock cards, stock movements
// and parties they use, enciphered whole with the file cipher under the
// installation's file-cipher key. Every file is validated in memory against
// the schema of its version (three versions are read, the newest is written)
// before it is imported; the chosen file is never changed by a read. The
// import adds what the chart and the stock cards lack and posts every voucher
// of the working period as a new voucher through ClsMUH, one transaction
// each.
//
// The e-ledger build turns one month of the journal into the flat table an
// integrator expects (its columns from field definitions), after the balance
// check and the renumbering; the send goes to the integrator through the
// maker's web API, or the table is packed as a zip into a folder.

#include "common/data/DbConnection.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

namespace MdlMuhYevmiye_EXP_IMP {

inline constexpr const char *kWriteVersion = "01.00.00.0003";
inline constexpr int kKaynakProgram = 201;

// The three accepted versions and their schema files.
QString schemaFileOf(const QString &version);  // "" for an unknown version
QStringList schemaFiles();
// <data root>_data/_xml_transfer/
QString schemaFolder();
// Puts our schemas, enciphered, into the schema folder where one is missing;
// an installed file stays as it is. False when a file could not be written.
[[nodiscard]] bool puSemaKur(QString *error = nullptr);

// Progress of a run: (maximum, value, text, visible). The window binds its bar.
using ProgressHook = std::function<void(int maximum, int value, const QString &text, bool visible)>;
void XML_ProgressFormSet(ProgressHook hook);

// --- Export ------------------------------------------------------------------

// The vouchers of an export: confirmed, dated between the two days (both
// included), of the ticked types, with the special codes given.
struct ExportFilter {
    QDate first;
    QDate last;
    QList<int> types;       // 1 Açılış .. 5 Kapanış
    QString ozelKod[3];     // compared when not empty
};
// The selection over MUH_YevmiyeAna AS A (every value bound).
MdlQuxorGenel::BoundStatement prWqlExpSql_str(const ExportFilter &filter);

enum class ExportResult { Written, Empty, Failed };
// Writes the selected vouchers, the accounts and stock cards they use and
// their parties to `target` (replaced as a whole, never left half written).
// `selection` is a statement over MUH_YevmiyeAna AS A whose WHERE clause
// follows "WHERE"; an empty selection writes nothing.
ExportResult XML_Ver_Quxor(const MdlQuxorGenel::BoundStatement &selection, const QString &unvan,
                           const QString &ilkTarih, const QString &sonTarih, const QString &target,
                           QString *error = nullptr, const ServiceDb::Connection &yearCn = nullptr,
                           const ServiceDb::DbRef &parties = ServiceDb::DbRef::broker(4));
// The writer hands its text to the file in pieces of about this size, so
// that a year's file never lies whole in memory.
constexpr int kWritePieceBytes = 16 * 1024;

// Amount text of the file: rounded, "." decimals, no trailing zeros.
QString amountText(double value, int decimals);

// --- Validation ----------------------------------------------------------------

struct JournalDocument;
using JournalDocPtr = std::shared_ptr<JournalDocument>;

// The version of a file ("" when neither its text nor its deciphered text
// names one).
QString fileVersion(const QString &path);
// The schema of a version, deciphered in memory. False with the error text.
[[nodiscard]] bool GetSchemaFile(const QString &version, QByteArray &schema, QString &error);
// Validates the file against the schema of its version; the document, or
// nullptr with the error text ("Hatalı XML Dosyası." for an unknown version).
JournalDocPtr SET_DOMDoc_Validate(const QString &path, QString &error);
// An attribute of the document's root; "" when absent.
QString rootAttribute(const JournalDocPtr &doc, const char *name);

// The summary of the import page: the file's firm and dates, the dates the
// year takes, and the error ("" when the import may run).
struct ImportSummary {
    bool ok = false;
    QString firma, docTarih1, docTarih2, mukTarih1, mukTarih2, hata;
};
ImportSummary importSummary(const JournalDocPtr &doc, const QString &validationError,
                            const ServiceDb::Connection &yearCn = nullptr);

// --- Import --------------------------------------------------------------------

void XML_Al_AciklamaKayitSet(bool on);
[[nodiscard]] bool XML_Al_AciklamaKayit_bln();

struct ImportResult {
    bool ok = false;          // false when nothing was posted for a failure (error says which voucher and why)
    int posted = 0;           // vouchers posted
    int skipped = 0;          // vouchers outside the period or without a line to post
    int skippedLines = 0;     // lines without an amount or an account
    int refused = 0;          // 1 when the database refused a voucher: nothing was posted
    int accountsAdded = 0;
    int cardsAdded = 0;
    int partiesAdded = 0;
    QString error;
};
// Adds the missing accounts, then stock cards, then posts the vouchers in
// one transaction: all of them, or none when the database refuses one.
[[nodiscard]] ImportResult XML_Al_Quxor(const QString &path, const JournalDocPtr &doc, const ServiceDb::Connection &yearCn = nullptr,
                          const ServiceDb::DbRef &parties = ServiceDb::DbRef::broker(4));
// "n fiş aktarıldı." with the skipped count when there is one.
QString importResultText(const ImportResult &r);

// Cleaning of incoming texts.
QString cleanSetA(const QString &text);  // line breaks, tabs, * [ ' ] % ? ~ ! ^ " and char 30 removed
QString cleanSetC(const QString &text);  // ' % * · each a blank, trimmed
// One form for a code in the chart and on the lines.
QString journalAccountCode(const QString &text);
QString journalStockCode(const QString &text);

// --- E-ledger ------------------------------------------------------------------

// One row of the field definitions.
struct EDefterField {
    QString caption, sqlField, alias;
};
struct EDefterTanim {
    int version = 0;
    bool hasCsvData = false;
    QList<EDefterField> fields;
    QString dateFormat = QStringLiteral("yyyy-mm-dd");
};
// The definitions in force: the integrator's template when one is set, else
// the year's ("E-DEFTER", "DESIGN"). Cached until the next build.
const EDefterTanim &pf_obj_eDefterTanim();
// Reads a definition text (XML, or the older "©"/"®" text).
EDefterTanim parseEDefterTanim(const QString &text);
QString pf_str_eDefterSelectList(int mode);
// The work table with its running number and one column per definition row,
// as layer column definitions (name, type, size).
QList<QStringList> eDefterColumns(const ServiceDb::Connection &common = nullptr);
// A manual field (a quoted constant) is a "?" whose value goes to `params`:
// what the user typed never becomes part of the statement.
QString pf_str_eDefterInsertSql(const QString &vergiNo, const QString &tcKimlikNo, const QString &order,
                                const QString &dateFormat, const QString &date1, const QString &date2,
                                QVariantList *params = nullptr);
// The line order from ("Muhasebe", "Yevmiye İçeriği Sırala").
QString eDefterLineOrder();
// A date in one of the definition formats ("yyyy-mm-dd", "dd.mm.yyyy", …).
QString eDefterDateText(const QDate &d, const QString &format);

// Runs a statement; 1 when it ran, 0 with the error.
int pf_int_sqlExecute(const QString &sql, const ServiceDb::Connection &cn, bool flush, QString &error);
int pf_int_sqlExecute(const QString &sql, const QVariantList &params, const ServiceDb::Connection &cn, bool flush,
                      QString &error);

// What a build leaves for the window: its table and, on a stop, whether the
// voucher list should open when the window closes.
struct EDefterBuild {
    QString csvText;          // header and rows, ";" between fields, CR LF between rows
    QStringList columns;
    QList<QStringList> rows;
    bool openVoucherList = false;
    bool openFieldDefinitions = false;  // the user asked for the field definitions
    QString message;          // the stop's message ("" when none was shown)
};
using EDefterProgress = std::function<void(int value, int maximum, const QString &text)>;
// 1 when the table of the month was built, 0 when the run stopped.
int pf_int_eDefterVeriHazirla(int month, EDefterBuild &out, const EDefterProgress &progress = {});

// The status record ("E-DEFTER", "DURUM") of the year.
struct SendBook {
    QString id, date1, date2, log;
};
QList<SendBook> eDefterDurum(const ServiceDb::Connection &yearCn = nullptr);
[[nodiscard]] bool eDefterDurumYaz(const QString &id, const QDate &first, const QDate &last,
                     const ServiceDb::Connection &yearCn = nullptr);

// Sends; 1 on success with the reply's message.
int pf_int_eDefterGonderIce(const QString &csvText, int month, const QString &taxId, QString &message);
int pf_int_eDefterGonderUyumsoft(const QString &endPoint, const QString &csvText, int month, const QString &taxId,
                                 QString &message);
// Packs the table as <folder><base>.zip with the one entry <base>.csv (UTF-8)
// and copies it into the target folder when one is given; with the flag the
// official print date moves to the month's end. The archive's path, "" when
// it could not be written (error set).
QString ps_xxx_eDefterZip(const QString &csvText, int month, bool moveOfficialDate, const QString &folder,
                          const QString &baseName, const QString &targetFolder, QString *error = nullptr);
// The finishing step of the wizard: sends by the integrator code or packs
// into the chosen folder; the message to show.
struct EDefterSendResult {
    bool ok = false;
    QString message;
    QString zipPath;
};
EDefterSendResult prEdfExport(int month, bool moveOfficialDate, const QString &csvText, const QString &folder);

// The machine-wide setting that skips the balance check and the renumbering.
int edefterDebugMode();
void setEdefterDebugMode(int value);

}  // namespace MdlMuhYevmiye_EXP_IMP
