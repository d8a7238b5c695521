#pragma once
// A voucher is edited on a work copy: a small database of its kind under the
// temporary folder holding its header, its lines (with their row state and
// visibility) and the stock movements of its stock lines. Here the work copy
// is prepared and filled, the voucher locked while the editor has it, the
// header of a new voucher asked for (and remembered between calls), and a
// voucher copied between databases.

#include "common/data/DbConnection.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QString>

#include <functional>

namespace MdlMuhasebe {

// Kinds: 1 opening, 2 collection, 3 payment, 4 journal, 5 closing (0 unknown).
// Row states of the work copy's lines.
enum FisRowState { RowUnchanged = 0, RowNew = 1, RowChanged = 2, RowDeleted = 3 };

// The header fields the header dialog asks for; the date as "dd/MM/yyyy".
struct FisBaslik {
    QString tarih, aciklama, ozelKod1, ozelKod2, ozelKod3;
};
// What the header dialog remembers between calls (empty at module start).
FisBaslik &fisBaslikHafiza();
void fisBaslikHafizaSifirla();
// The defaults of a new voucher of a kind, as the dialog is called with them.
FisBaslik fisBaslikVarsayilan(int kind);

// The header dialog (the tool grid window in its header mode): the values
// in, the entered values out; true when confirmed. Without a binding it
// answers as cancelled.
using FisBaslikHandler = std::function<bool(int kind, bool dateSelectable, FisBaslik &values)>;
FisBaslikHandler setFisBaslikHandler(FisBaslikHandler handler);
// Every non-empty argument replaces the remembered value; the remembered
// date (today when empty) is repaired into the working period; then the
// dialog. True when confirmed (and the module not quitting): the arguments
// and the memory hold the entered values, the date repaired again.
[[nodiscard]] bool MUH_YA_AcklmAL(int kind, bool dateSelectable, QString &tarih, QString &aciklama, QString &ozelKod1,
                    QString &ozelKod2, QString &ozelKod3);
// The module-quit flag the dialogs and the opener look at (bound by the module).
void setQuitCheck(std::function<bool()> quit);
[[nodiscard]] bool quitting();

// Copies voucher `rowId` from one database into another: parts 1 header,
// 2 lines (with the row state and visibility given; the cash side of a
// collection or payment voucher hidden; the line counter of the target
// seeded), 4 stock movements of its stock lines. Each part first empties
// its table in the target. False when a statement failed (the target is
// then left as it was).
[[nodiscard]] bool MUH_FisKopyala(const ServiceDb::DbRef &source, const ServiceDb::DbRef &target, qint32 rowId, int parts,
                    int rowState, int rowVisible);

// The work copy's own columns (row state, visibility, the amount by side),
// added when the template lacks them.
[[nodiscard]] bool fisIsKolonlari(const qx::DbConnectionPtr &work);

// The kind read back from the last four characters of a work file's path.
int fisTipiDosyadan(const QString &path);

// What the opener hands the editor, and what it reads back.
struct FisEditorIstek {
    qint32 fisRowId = 0;       // 0 a voucher not stored yet; the editor writes the stored RowID back
    int fisTip = 4;
    qx::DbConnectionPtr tempDB;
    qx::DbConnectionPtr mainDB;
};
// Shows the editor modally; bound by the module's windows.
using FisEditorHandler = std::function<void(FisEditorIstek &)>;
FisEditorHandler setFisEditorHandler(FisEditorHandler handler);

// Opens a voucher for editing: asks the header of a new one, prepares the
// work copy (afresh, or resumed from a leftover work file), takes the record
// lock of a stored one, shows the editor and deletes the work copy when it
// returns. rowId: 0 new, -1 the half voucher of the leftover file, else a
// stored voucher; on return the RowID the editor reports. False when the
// editor was not shown (busy, cancelled, no work copy, locked by another).
bool lv_int_oldYear(int kind, qint32 &rowId, const QString &leftoverPath = QString());
// True while lv_int_oldYear runs.
[[nodiscard]] bool fisIsMesgul();

}  // namespace MdlMuhasebe
