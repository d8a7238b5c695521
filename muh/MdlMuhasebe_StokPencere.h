#pragma once
// The stock windows as the ledger's module routines: the movement list of a
// voucher line, the card picker, the new-card dialog with its save, the
// monthly detail of a code, and the openers of the main window's stock keys.

#include "common/data/DbConnection.h"
#include "muh/core/MdlMuhasebe_StokIslem.h"

#include <QtCore/QString>
#include <QtGui/QKeySequence>

#include <functional>

class FrmMuh_Ana;
class QMenu;
class QWidget;

namespace MdlMuhasebe {

// The movements of one voucher line (or of a template entry's input) in
// the movement list over `cn`: kind 0 opening stock, 1 in, 2 out (also the
// price a card proposes: purchase for 0 and 1, sale for 2); `linkId` the
// line's row id; `defaultCode` proposed for the first row when it names a
// card. True when something was written or deleted; then `hasRows` tells
// whether the line has movements and `total` is their amount. While the
// module quits: false, the outputs as they came.
[[nodiscard]] bool MUH_STOKHareket(bool &hasRows, double &total, int kind, qint32 linkId, const qx::DbConnectionPtr &cn,
                     const QString &defaultCode = QString(), QWidget *parent = nullptr);

// The card list as a picker, searching `startCode` ("*" first: among the
// names); the chosen code, "" when cancelled.
QString MUH_STOKListe(const QString &startCode, QWidget *parent = nullptr);

// The new-card dialog with the card's values; true (values replaced) on OK.
[[nodiscard]] bool STK_YeniKartAL(StokKart &card, bool codeEditable, QWidget *parent = nullptr);
// Saves a card (after the dialog, when asked for); a code already taken is
// refused with "Bu Kodda Bir Stok Var!" when the dialog was shown.
[[nodiscard]] bool STK_StokKartKAYIT(const qx::DbConnectionPtr &cn, StokKart &card, bool codeEditable, bool withDialog,
                       QWidget *parent = nullptr);

// The monthly detail window of a code (nothing for an empty code).
void STK_DetayDeger(const QString &code, QWidget *parent = nullptr);

}  // namespace MdlMuhasebe

namespace MuhStokPencere {
// A message of the stock windows through the program's message seam; the
// button's result (qx::MsgResult).
int mesaj(const QString &text, int buttons, int icon, int defaultButton = 0, int seconds = 0,
          const QString &title = QString());

// The tools menu of the stock windows (notes, calculator, with `filter` the
// filter, and search); `add` makes one keyed item of the window.
using MenuItemAdder = std::function<void(QMenu *, const QString &key, const QKeySequence &shortcut)>;
void aracMenusu(QMenu *menu, const MenuItemAdder &add, bool filter);

// The main window's stock keys.
void stokKartlari(FrmMuh_Ana &main);
void sairHareketler(FrmMuh_Ana &main);
void muhasebeHareketleri(FrmMuh_Ana &main);
void donembasiStok(FrmMuh_Ana &main);
}  // namespace MuhStokPencere
