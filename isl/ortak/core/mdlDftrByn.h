#pragma once
// The column rules of the e-ledger grids over plain rows (column → value),
// shared by the business and freelance ledgers and branching on the module
// kind: which codes a drop-down offers, which columns a document may fill,
// the rate a code carries, the amounts computed after an edit, the column
// writer and its formulas; and the four firm values the service needs.

#include "isl/ortak/core/clsDftrByn.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace mdlDftrByn {

using Satir = QHash<QString, QVariant>;

// Sides: 0 expense, 1 income.
enum Taraf { Gider = 0, Gelir = 1 };

// ---- module state ----
// Copies "SM apiKey", "SM apiSecret", "SM Vergi Sicil No" and "Vergi Sicil No"
// (the tax numbers digits only) from the firm values; empty without them.
void gs_xxx_firmaDegerleriAl(const std::function<QVariant(const QString &)> &firmValue);
QString gf_str_smApiKey();
QString gf_str_smApiSecret();
QString gf_str_smVergiNo();
QString gf_str_mukVergiNo();
// The register's month (0 the whole year), kept while the library is loaded.
int registerAyi();
void setRegisterAyi(int month);

// 1 when a withholding code carries an amount: neither empty nor "013".
int gf_int_stopajTutarVar(const QString &code);
// "{tg}" → "g" in real mode, "t" in the service's test mode.
QString pf_str_setTestRealInQuery(const QString &query);

// ---- code lists ----
// The codes a column offers ("*" all, "" none, else "a,b,c") for the
// document's codes: doc type, sale/purchase type, record type, sub-type.
struct Kodlar {
    QString belgeTuru, tur, kayitTuru, altTuru;
};
// Columns of the rule tables read the module's vlist table through the
// client's common connection ("{mal}"/"{hzmt}" replaced from the
// per-taxpayer file); the other columns follow fixed rules. False (with the
// error in the client) when a table cannot be read. `ruled` false: no rule
// names the column (the withholding code, NACE), its list is not restricted.
[[nodiscard]] bool kodListesi(clsDftrByn &client, int side, const QString &column, const Kodlar &k, QString *codes,
                              bool *ruled = nullptr);
// Fixed rules alone (no database): other transactions, export-registered,
// special base, no-withholding codes, the "*" columns. Empty for a column
// they do not know; `known` tells.
QString sabitKodListesi(int side, const QString &column, const Kodlar &k, bool *known = nullptr);
// The withholding-code list of the module kind (neither dispatcher asks it).
QString stopajKodListesi(int moduleKind, int side, const Kodlar &k);
// Whether an item value belongs to a code list (braces: "{a}{b}" test).
bool listedeVar(const QString &codes, const QString &value);
// The visibility of each item value under a code list; "*" shows all.
QList<bool> gorunurler(const QString &codes, const QStringList &values);
// The angle-bracket form: "{·allItems·}" shows all and counts 0; otherwise
// the number shown.
int gf_lng_itemsVisible(const QString &codes, const QStringList &values, QList<bool> *visible);

// ---- selectability ----
// column → may be filled, for the columns of a grid (its keys).
using Secilebilir = QHash<QString, bool>;
[[nodiscard]] bool puSelectablesMac(clsDftrByn &client, const QString &docType, int side, const QStringList &columns,
                                    Secilebilir *out);
[[nodiscard]] bool puSelectablesGiderDac(clsDftrByn &client, const Kodlar &k, const QStringList &columns, Secilebilir *out);
[[nodiscard]] bool puSelectablesGelirDac(clsDftrByn &client, const Kodlar &k, const QStringList &columns, Secilebilir *out);
[[nodiscard]] bool puSelectablesGelirDac2(clsDftrByn &client, const QString &subType, bool noVat, const QStringList &columns,
                                          Secilebilir *out);
bool puSelectablesGelirDacTevkUygulanmayan(const QString &saleType);
// A column's final selectability: a "{sel}" tag takes the template flag.
bool prSelectable(const QString &tag, bool rule, bool templateFlag);

// ---- rates, formulas, calculations ----
// The rate column a code column fills from its item number; "" for others.
QString oranSutunu(const QString &codeColumn);

// A formula over a source row and a target row; a pending editor value of
// the current column counts instead of the cell.
struct FormulBaglami {
    const Satir *kaynak = nullptr;
    const Satir *hedef = nullptr;
    QStringList kaynakSutunlari;  // column order of the source (its keys by default)
    QStringList hedefSutunlari;
    bool ayniGrid = true;
    QString aktifSutun;
    bool editorGorunur = false;
    QVariant editorDegeri;
};
// The formula's value, or an empty QVariant when a field it names is in
// neither row or it does not evaluate.
QVariant prFormulaValue_var(const QString &formula, const FormulBaglami &ctx);
// The column writer: kind 0 the value, 1 the source cell named by the value,
// 2 the query's single field on the common database, 3 a formula. Writes the
// result into the target row when it has the column and returns it.
QVariant ps_xxx_clmnValue(clsDftrByn &client, FormulBaglami ctx, Satir &target, const QString &column, const QVariant &value,
                          int kind);
// The amounts after an edit of `column` in one row, in the rules' order.
void gs_xxx_clmnCalc(clsDftrByn &client, Satir &row, const QString &column, const FormulBaglami &editor = FormulBaglami());

// ---- document version ----
// The version of a document of that collection dated on `day`, from the
// "version"/"defterBeyan" parameter; 0 when no entry covers the month.
int belgeVersiyonu(const QString &parameterXml, int moduleKind, const QString &jsonCollection, double day);

}  // namespace mdlDftrByn
