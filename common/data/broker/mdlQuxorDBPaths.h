#pragma once

#include <QtCore/QString>

// Module folders, extensions and year-file suffixes of the data folder, and the
// taxpayer/year context (MukDIR, MukDOS, AktifYIL) of the running module.
// Paths use '/' and folders carry one trailing '/'; `_data` is lower case.
namespace mdlQuxorDB {

// --- data root -------------------------------------------------------------
QString puDataRoot_str();
void puDataRootSet(const QString &folder);

// --- module names and folders (module kinds 1..6) ---------------------------
QString puModulDir_str(int moduleKind);
QString puModulExt_str(int moduleKind);
QString puModulDbFile_str(int moduleKind);
QString puModulAdi_str(int moduleKind, const QString &format = QString());
QString puMukListeFile_str(int moduleKind);
// The module's sub-folder name under `_data/` ("_muhasebe" …); "" for others.
QString moduleFolderName(int moduleKind);

// The module kind whose year-file suffix puYilSet uses (set at module start).
int moduleKind();
void setModuleKind(int moduleKind);

// --- taxpayer and year context ----------------------------------------------
QString puMukDir_str();
// Sets the taxpayer folder; refuses (false, nothing changed) a folder whose
// last component is not a plain name. A change closes the taxpayer connections.
[[nodiscard]] bool puMukDirSet(const QString &folder);
QString puMukDos_str();
// Sets the year file name (a plain name); a change takes the working year from
// its first four characters and closes the taxpayer connections.
[[nodiscard]] bool puMukDosSet(const QString &fileName);
short puYil_int();
void puYilSet(int year);
QString puMukFolder_str();
QString puMukPdfDir_str();
// <module folder><Kayıt Bölümü><ext>/ ; "" when the name is not a plain name.
QString puMukDirOf_str(int moduleKind, const QString &kayitBolumu);
// The working month (AktifAY), kept beside the year for the modules.
int puAy_int();
void puAySet(int month);

// Deletes the "*.inc" counter files of the taxpayer folder, silently.
void puMukIncFilesDelete();

// --- fixed names of the data folder -----------------------------------------
QString puDataDir_str();            // <root>_data/
QString puOrtakFile_str();          // <root>_data/ortak.wdb
QString puOrtakTanimFile_str();     // <root>_data/ortaktnm.wdb
QString puLockFile_str();           // <root>_data/lockchck.wdb
QString puDemirbasTemplate_str();   // <root>_data/demirbas.wdb
QString puDemirbasFile_str();       // "demirbas.wdb"
QString puPrsOrtakFile_str();       // <root>_data/_personel/prsortak.wdb
QString puMuhTmpTemplate_str();     // <root>_data/_muhasebe/_muhkaynak/muh_tmp.wdb
QString puIslTmpTemplate_str();     // <root>_data/_isletme/_islkaynak/isl_tmp.wdb (the business ledger's stock work file)
QString puCariOtoTemplate_str();    // <root>_data/_otomasyon/_otokaynak/xxxxcarioto.wdb
QString puLogOtoTemplate_str();     // <root>_data/_otomasyon/_otokaynak/XXXXlogoto.wdb
QString puTablolarFile_str();       // <MukDIR>tablolar.wdb

// --- work copies and temporary names ----------------------------------------
// The temporary folder every work file of this program goes to.
QString tempRoot();
void setTempRoot(const QString &folder);
// The two-digit number of this running program in work-file names: the
// lowest one no other running program of this computer holds (0 when it
// runs alone), unless set.
int sessionNumber();
// A number to use instead; -1 goes back to the claimed one.
void setSessionNumber(int n);
QString puMuhFisTmpfilePrefix_str();
QString prMuhFisTmpFilename_str(int fisKind);

// Resets every value above (tests and module end).
void resetContext();

// Called by the context setters when the taxpayer connections must go; the
// broker binds it (kept as a hook so that paths need no database code).
using CloseHook = void (*)(int what);
void setCloseHook(CloseHook hook);

}  // namespace mdlQuxorDB
