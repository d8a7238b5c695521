#pragma once
// Module identity: which module this build runs as, the module names, folders,
// file suffixes and rights, and the table and field codes of the mapping tables.

#include <QtCore/QString>
#include <functional>

namespace mdldftrbynconst {

enum ModuleKind {
    KindMainProgram = 1,
    KindIsletme = 2,
    KindMuhasebe = 3,
    KindPersonel = 4,
    KindSMDefter = 5,
    KindOtomasyon = 6,
};

struct ModuleInfo
{
    int kind = 0;
    QString name;          // "Muhasebe"
    QString title;         // "Genel Muhasebe"
    QString folder;        // "_data/_muhasebe/", relative to the data root
    QString extension;     // ".muh"
    QString dbFile;        // "muh.wdb"
    QString taxpayerList;  // "_muh_mukliste.xml"
    int rightBit = 0;      // 1, 2, 4, 8, 16
};
// The row of a kind 2..6; kind 1 (and 0) the main program with empty texts and
// the data root itself as folder (""); other kinds an empty row with kind 0.
ModuleInfo moduleInfo(int kind);

// Each deliverable sets its kind once at start (the main program keeps 1).
void setModuleKind(int kind);
int gf_int_moduleKind();
// "İşletme", "Muhasebe", "Personel", "SMDefter", "Otomasyon"; "" for other kinds.
QString gf_str_moduleName();
QString moduleNameOf(int kind);

// Table and field names by mapping code, bracketed when asked; "" for other codes.
QString gf_str_tableName(int code, bool bracket = false);
QString gf_str_fieldName(int code, bool bracket = false);

// -1 before 2018, 0 for 2018, 1 after; 0 means the working year.
int gf_int_yearVs2018(int year = 0);
// The working year the data layer holds (set through the provider); the
// current year when none is installed.
void setWorkingYearProvider(std::function<int()> provider);
int workingYear();

// 1 when the module's firm record holds an accountant user code or password.
// The data layer installs the check; without it the answer is 0.
void setSmUserExistsProvider(std::function<int()> provider);
int gf_int_smUserExists();

}  // namespace mdldftrbynconst
