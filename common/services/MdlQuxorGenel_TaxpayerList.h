#pragma once
// The taxpayer list document of each module ("_muh_mukliste.xml" …): one
// entry per taxpayer folder with its list name and year files, kept up to
// date by node operations and rebuilt from the folders on request. The list
// name of a taxpayer lives in "mukellef.xml" inside its folder.

#include "common/services/ServiceDb.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

namespace MdlQuxorGenel {

// Node operations on the running library's list document; 1 done, 0 not.
// Folder names are matched exactly (never as patterns).
qint32 MKLNodeInsert(const QString &folder, const QString &listName, qint16 year, const QString &yearFile,
                     const QString &version);
qint32 MKLNodeUpdate(const QString &folder, qint32 year, const QString &attribute, const QString &value);
qint32 MKLNodeDelete(const QString &folder, qint32 year);

// The module's list document read whole, in its order: each taxpayer's folder,
// list name, hidden mark and year entries. ok is false when a document is there
// but cannot be read; a missing one is empty.
struct MklListYear {
    int year = 0;
    QString file;
    QString version;
};
struct MklListEntry {
    QString folder;
    QString listName;
    bool hidden = false;
    QList<MklListYear> years;
};
QList<MklListEntry> MKLRead(int moduleKind, bool *ok = nullptr);

// Rows 0..n of four columns; row 0 and columns 0 and 1 stay empty, column 2
// the list name, column 3 the folder name. Conditions come in groups of four
// (attribute "@Name", operator, value, joining word "and"/"or"/""), values
// compared exactly. `ok` is false for a malformed condition.
QList<QVariantList> MKLListEX(int moduleKind, const QVariantList &conditions = QVariantList(), bool *ok = nullptr);

// Rebuilds the module's list document from its folders (with date control
// only when the file is older than nine minutes or from an earlier day).
void MKLProcess(int moduleKind, qint16 dateControl, qint16 resetNames);
void ps_xxx_chlMklRead(const QString &listPath, const QString &moduleDir, const QString &extension,
                       const QString &yearPattern, qint16 resetNames, int moduleKind);

QString gf_str_mukListeAdi(const QString &folderPath, int moduleKind);
QString gf_str_mukellefXmlOku(const QString &folderPath);
qint32 gf_lng_mukellefXmlKaydet(const QString &folderPath, const QString &listName);
qint32 gMukellefXmlYaz(const QString &folderPath, int moduleKind, const QString &listName);
QString gf_str_listeAdiOku(const QString &folderPath, int moduleKind);

// The list name of a payroll employer folder from its old "ListeAdi.Prs",
// "Bilinmiyor !" when missing.
QString EntKontrol_ListeAdi(const QString &folderName);
// The code when the taxpayer is active in the office register of the year
// after the official print date, else "".
QString MukellefAktif(const QString &code, qint16 year);
// The connection of a database argument, or the current taxpayer-year one.
ServiceDb::Connection gf_ado_muk2cn(bool useCurrent, const ServiceDb::DbRef &database, bool *openedHere);

// Keeps the list's version of a year file when the broker opens (and so
// repairs) it.
void bindTaxpayerListVersionUpdates();

// The year-based taxpayer-list export: rebuilds the running module's list
// document, then shows the export wizard modally. The window layer binds
// the wizard; without it the command says it is not in this version.
void gMukListSihirbaz();
using MukListSihirbazHandler = std::function<void()>;
void setMukListSihirbazHandler(MukListSihirbazHandler handler);

}  // namespace MdlQuxorGenel
