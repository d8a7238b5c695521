#pragma once
// Small services of the payroll module without windows: the employer switch's
// bookkeeping, the workplace registration number, the attendance field
// definition, the insurance-branch list of the active month, the declaration
// count, the folder key of a database and the module's settings.

#include "common/helpers/ClsVals.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace MdlPersonel {

// Go-to code of the module run: 0 none, 1 the employee list, 2 the timesheets.
qint16 YonlendirKodu();
void setYonlendirKodu(qint16 code);

// The department commands' switch: the employer posts into a general ledger
// (Entegrasyon 3) whose linked company has its year file for `year`.
bool puDepEnable_bln(const ClsVals *firm, int year);

// What the taxpayer list gave back, and what the switch did with it.
struct EmployerChoice {
    QString tag;          // "Mükellef Seçildi", "Sonlandır", "" or "Dizin Bulunamadı"
    int year = 0;
    QString mukDir;
    QString mukDos;
    qint16 month = 0;
    QString statusText;   // AktifMUK with year and month
};
struct EmployerSwitch {
    bool ok = true;       // false: the firm record could not be read (error)
    bool changed = false; // the employer key changed
    bool firmLoaded = false;
    QString statusText;   // "" when none was chosen
    QString error;
};
// Steps 4 to 6 of the switch after the list closed: the broker gets the
// choice; another employer's "*.inc" go and its "_pdf" folder is made; the
// firm values are reloaded and the month set (`writeBack` gets a clamped one).
// `before` is the employer key (folder + year file) and month before the list.
[[nodiscard]] EmployerSwitch puIsverenSecimUygula(const EmployerChoice &choice, const QString &before,
                                                  qint16 monthBefore, const std::function<void(qint16)> &writeBack = {});
// The key the switch compares: folder followed by year file.
QString puIsverenAnahtar_str();

// The workplace registration number from the firm values' nine parts.
QString puIsverenSicilno_str(const ClsVals *firm, const QString &separator, bool withMain, bool withCheck,
                             bool withIntermediary);

// One part of "PDKS"/"FIELDS" ("a|b"): the first with `firstPart`, else the
// second; "" when not set. ok false when the database could not be read.
[[nodiscard]] QString puPdksTnmValue_str(const ServiceDb::DbRef &database, bool firstPart, bool *ok);

// "{0}{id}…" of the insurance branches valid in the active month, and whether
// a list item's value stays visible.
struct BranchList {
    bool ok = false;
    QString text;
    QString error;
};
[[nodiscard]] BranchList puVlistRestoreSKol_str();
bool puVlistSKolVisible(const QString &branchText, const QVariant &itemValue);
// A column's list of branches restricted to those of the active month: each
// item's visibility set; false (nothing changed) when the list cannot be read.
struct BranchItem {
    QVariant value;
    bool visible = true;
};
[[nodiscard]] bool puVlistRestoreSKol(QList<BranchItem> &items);

// The number of social-security declarations of the active month; -1 on a fault.
[[nodiscard]] double prDvCarpan_dbl(const ServiceDb::DbRef &cn);

// The folder of the database's file: mode 0 its name, mode 1 the key of an
// employer's posted rows (extension cut, file-name safe, Latin capitals).
QString puDbYolParca_str(const ServiceDb::Connection &cn, int mode);

// The settings of the module.
QString puNetBrutBes_str();
[[nodiscard]] bool puNetBrutBesKaydet(const QString &text);
[[nodiscard]] bool puIstirahatCalistiKaydet(double value);
int puEGirisCikisCheck_int();

// The four secrets of PRS_Firma: stored only as the field cipher's text.
const QStringList &puFirmaSifreAlanlari();
[[nodiscard]] bool puFirmaSifreYaz(const ServiceDb::DbRef &yearDb, const QString &field, const QString &plain);
// The deciphered secret; ok false when the field is no secret or unreadable.
[[nodiscard]] QString puFirmaSifreOku(const ServiceDb::DbRef &yearDb, const QString &field, bool *ok);

}  // namespace MdlPersonel
