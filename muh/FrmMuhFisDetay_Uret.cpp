// The voucher editor's own generators and panes: the cash pane of collection
// and payment vouchers, the stock preview pane, the balance closing with its
// correction, and the closing and opening voucher lines. The rules live in
// muh/core (MdlMuhasebe_FisUret); here they are asked for and shown.

#include "ui/forms/MdlCtlForm.h"
#include "muh/FrmMuhFisDetay.h"

#include "muh/FrmMuhToolGrid.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhKartKaydi.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MuhDb.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace MdlMuhasebe;

namespace {

// Returns the button that was pressed. replaceAsk() compares it with qx::ResYes; the callers that
// only inform ignore it. With the defaults the box has a single OK button.
int fdMesaj(const QString &text, int icon, int buttons = qx::MsgOk, int defaultButton = 0, int seconds = 0)
{
    return qx::Messages(QStringLiteral("FrmMuhFisDetay")).say(text, icon, buttons, defaultButton, seconds);
}

// The key doubles as the data field name, so it has to equal a field of the record set the grid is
// given: "Hesap Kodu" here matches the first field built in prKasaGridRead(). Passing a format
// also right-aligns the column, as suits quantities and amounts. The column is returned so that a
// caller can chain one more setting.
GridColumn *fdCol(GridControl *g, const QString &key, const QString &caption, int width, const QString &format = QString())
{
    GridColumn *c = g->columns().add(key);
    c->setCaption(caption);
    c->setDataField(key);
    c->setWidth(width);
    c->setEditType(GridCodes::EditNone);
    if (!format.isEmpty()) {
        c->setFormat(format);
        c->setTextAlignment(GridCodes::AlignRight);
    }
    return c;
}

}  // namespace

// --- panes ----------------------------------------------------------------------------

void FrmMuhFisDetay::buildPanes(QLayout *lay)
{
    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("FrameGrid"));
    auto *fl = new QHBoxLayout(frame);
    fl->setContentsMargins(0, 0, 0, 0);
    // The cash pane exists for voucher types 2 and 3 alone. For other types kasa_ is not created
    // here, which is why prTahsilTediyeBasla() and kasaHesap() test the pointer before using it.
    if (fisTip_ == 2 || fisTip_ == 3) {
        auto *box = new QWidget(frame);
        auto *bl = new QVBoxLayout(box);
        bl->setContentsMargins(0, 0, 0, 0);
        kasaTitle_ = new QLabel(QStringLiteral("Kasa Hesap(lar)ı"), box);
        kasaTitle_->setObjectName(QStringLiteral("kasaTitle"));
        bl->addWidget(kasaTitle_);
        kasa_ = new GridControl(box);
        kasa_->setObjectName(QStringLiteral("GridKasa"));
        fdCol(kasa_, QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Kodu"), 1500);
        fdCol(kasa_, QStringLiteral("Hesap Adı"), QStringLiteral("Hesap Adı"), 3000);
        kasa_->setDataMode(1);
        kasa_->setAllowEdit(false);
        kasa_->tableView()->horizontalHeader()->hide();
        kasa_->setMinimumHeight(30);
        kasa_->setMaximumHeight(96);
        kx_ = new clsGridEX(this);
        kx_->init(kasa_);
        bl->addWidget(kasa_);
        fl->addWidget(box, 1);
        // kasaRow_ holds the row that was last applied. An event before loaded_ is set, a repeat
        // of that row, or a row below 1 ends at the test, so refilling or repositioning the list
        // does not mark the voucher as changed.
        connect(kx_, &clsGridEX::rowChange, this, [this](int) {
            // Only a real choice after opening moves the cash side.
            if (!loaded_ || kasa_->row() == kasaRow_ || kasa_->row() < 1)
                return;
            kasaRow_ = kasa_->row();
            changed_ = true;
            kasaTitle_->setText(QStringLiteral("Kasa Hesabı (") + kasaHesap() + QStringLiteral(" - ") +
                                kx_->valueC(QStringLiteral("Hesap Adı")).toString() + QLatin1Char(')'));
            // The lines of the voucher being edited sit in tempDB_, so the newly chosen account is
            // written there at once rather than when the voucher is saved.
            if (!kasaHesapDegistir(tempDB_, kasaHesap()))
                fdMesaj(QStringLiteral("Kasa hesabı fişin satırlarına yazılamadı."), qx::IconCritical);
            chckSvEnbld();
        });
        connect(kx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
            // The handler gets pointers to key and shift. Once it has moved the focus it sets both
            // to zero, so the keystroke is not seen as the same key after it returns.
            if ((*key == 13 && *shift == 0) || (*key == 40 && *shift == 2)) {
                focusHeader();
                *key = 0;
                *shift = 0;
            }
        });
    }
    auto *box = new QWidget(frame);
    auto *bl = new QVBoxLayout(box);
    bl->setContentsMargins(0, 0, 0, 0);
    stokPane_ = new QToolButton(box);
    stokPane_->setObjectName(QStringLiteral("stokPane"));
    stokPane_->setText(QStringLiteral("Stok Hareketleri (Ön İzleme)"));
    stokPane_->setCheckable(true);
    stokPane_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    stokPane_->setArrowType(Qt::RightArrow);
    // A click on the button leaves the keyboard focus where it was, so unfolding the preview does
    // not pull the user out of the lines.
    stokPane_->setFocusPolicy(Qt::NoFocus);
    bl->addWidget(stokPane_);
    stok_ = new GridControl(box);
    stok_->setObjectName(QStringLiteral("GridStok"));
    fdCol(stok_, QStringLiteral("Kod"), QStringLiteral("Stok Kodu"), 1400);
    fdCol(stok_, QStringLiteral("Adı"), QStringLiteral("Adı"), 2600)->setSelectable(false);
    fdCol(stok_, QStringLiteral("Miktar"), QStringLiteral("Miktar"), 1200, QStringLiteral("#,##0.0000"));
    fdCol(stok_, QStringLiteral("Birim Fiyat"), QStringLiteral("Birim Fiyat"), 1200, QStringLiteral("#,##0.0000"));
    fdCol(stok_, QStringLiteral("Toplam Tutar"), QStringLiteral("Toplam Tutar"), 1400, QStringLiteral("#,##0.00"));
    stok_->setDataMode(1);
    stok_->setAllowEdit(false);
    stok_->setMinimumHeight(50);
    stok_->setMaximumHeight(96);
    stok_->hide();  // auto-hidden until expanded
    bl->addWidget(stok_);
    bl->addStretch(0);
    // Stretch 2 against the cash box's 1: with both present the stock preview takes about two
    // thirds of the width, and without a cash box it fills the frame.
    fl->addWidget(box, 2);
    // Runs for unfolding and folding alike. The arrow and the visibility follow the checked state
    // first, then prStokGridRead() is called.
    connect(stokPane_, &QToolButton::toggled, this, [this](bool on) {
        stokPane_->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
        stok_->setVisible(on);
        prStokGridRead();
    });
    // The lines keep the room: the panes below them stay small.
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    lay->addWidget(frame);
}

// --- cash pane -------------------------------------------------------------------------

void FrmMuhFisDetay::prKasaGridRead()
{
    // The list is built in memory. Field 0 is the code and field 1 the name; prTahsilTediyeBasla()
    // and kasaHesap() read the code by that number, so the order must not change.
    kasaRs_ = std::make_shared<MuhKartKaydi>(QStringList{QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Adı")},
                                             QList<int>{GridDataType::Text, GridDataType::Text});
    for (const auto &[code, name] : kasaHesaplari(mainDB_)) {
        const int r = kasaRs_->addNew();
        kasaRs_->setValue(r, 0, code);
        kasaRs_->setValue(r, 1, name);
    }
    kasa_->setRecordSet(kasaRs_);
}

// Opening step of the cash pane: fill the list, select the account the voucher was stored with,
// then pair the cash lines. The stored account is read from mainDB_, while the pairing works on
// tempDB_, so the working lines have to be there before this is called.
void FrmMuhFisDetay::prTahsilTediyeBasla()
{
    if (!kasa_)
        return;
    prKasaGridRead();
    // Grid rows count from 1 and record set rows from 0, so a stored account at index 2 selects
    // row 3. With no stored account, or one that is no longer in the list, row 1 stays selected.
    kasaRow_ = 1;
    const QString stored = fisKasaHesabi(mainDB_, fisRowId_, fisTip_);
    for (int r = 0; !stored.isEmpty() && r < kasaRs_->recordCount(); ++r)
        if (kasaRs_->value(r, 0).toString() == stored)
            kasaRow_ = r + 1;
    // kasaRow_ already has this value, so the rowChange handler takes the move for a repeat and
    // rewrites nothing.
    kasa_->setRow(kasaRow_);
    // A stored voucher's cash lines come without their link: bound once here.
    if (fisRowId_ > 0 && !kasaIkizEslestir(tempDB_))
        fdMesaj(QStringLiteral("Fişin kasa satırları eşleştirilemedi."), qx::IconCritical);
}

// The code of the selected cash account, or an empty string when there is no list or it has no
// rows.
QString FrmMuhFisDetay::kasaHesap() const
{
    if (!kasaRs_ || kasaRs_->recordCount() == 0)
        return QString();
    // The grid row is turned into a record index and held inside the list. With three accounts,
    // row 5 gives index 4, which is cut to 2, the last one; a row below 1 counts as row 1 and
    // gives index 0.
    const int r = qBound(0, (kasa_ && kasa_->row() >= 1 ? kasa_->row() : 1) - 1, kasaRs_->recordCount() - 1);
    return kasaRs_->value(r, 0).toString();
}

// --- balance closing ---------------------------------------------------------------------

void FrmMuhFisDetay::MENU_BakiyeKapama()
{
    if (fisTip_ != 4)
        return;
    if (!commitPending())
        return;  // the refused value or row was named by its grid and stays
    // Stays invalid when the voucher header can't be read or has no row. The dialog is then given
    // the invalid date, and the label further down is built from an empty string.
    QDate date;
    {
        qx::DbRows r;
        qx::DbStatus st;
        if (MuhDb::rows(tempDB_, QStringLiteral("SELECT Tarih FROM MUH_YevmiyeAna"), {}, &r, &st) && !r.rows.empty())
            date = FrmMuhToolGrid::asDate(r.rows.front().at(0));
    }
    BakiyeKapamaIstek req;
    const bool chosen = MuhToolGrid::bakiyeKapa(this, date, req);
    // Window and focus are restored before the answer is looked at, so a cancelled dialog also
    // returns the user to the lines.
    activateWindow();
    grid_->tableView()->setFocus();
    if (!chosen)
        return;
    req.etiket = bakiyeKapamaEtiketi(date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    prBakiyeKapamaIslem(req);
}

void FrmMuhFisDetay::prBakiyeKapamaIslem(const BakiyeKapamaIstek &request)
{
    QX_TRACE("FrmMuhFisDetay", "prBakiyeKapamaIslem");
    // The lines are collected in memory first. Nothing reaches the voucher until the whole read
    // has succeeded and generatedAppend() is called, so a failed read leaves it as it was.
    QList<FisUretSatir> lines;
    bool stopped = false;
    // A group target: a leaf picked for every closed account.
    const QString group = request.hedef;
    const auto pick = [this, group](const QString &code, const QString &name) {
        return MUH_HesapListe(group, true, name, code + QStringLiteral(" - ") + name, mainDB_);
    };
    WindowKit::BusyCursor busy;
    const bool read = bakiyeKapamaSatirlari(mainDB_, request, pick, lines, &stopped);
    // Released here and not at the end of the method, so that the message below does not appear
    // under a wait cursor.
    busy.release();
    if (!read) {
        fdMesaj(QStringLiteral("Hesap bakiyeleri okunamadı."), qx::IconCritical);
        return;
    }
    generatedAppend(lines);
}

void FrmMuhFisDetay::MENU_BakiyeKapamaDuzeltme()
{
    if (fisTip_ != 4)
        return;
    if (!commitPending())
        return;  // the refused value or row was named by its grid and stays
    QString yil, fis;
    const bool chosen = MuhToolGrid::bakiyeKapaDuzelt(this, yil, fis);
    activateWindow();
    grid_->tableView()->setFocus();
    if (!chosen)
        return;
    // The two parts are joined without a separator: puMukDir_str() has to end with one, and yil
    // has to carry the rest of the path to the year's database.
    prBakiyeKapamaDuzeltmeIslem(mdlQuxorDB::puMukDir_str() + yil, fis);
}

void FrmMuhFisDetay::prBakiyeKapamaDuzeltmeIslem(const QString &yearDbPath, const QString &tag)
{
    QX_TRACE("FrmMuhFisDetay", "prBakiyeKapamaDuzeltmeIslem");
    qx::DbStatus st;
    // A file that does not exist gives a null connection without an attempt to open it. The test
    // below then stops before the read, so a missing year and a failed read end in the same
    // message.
    const qx::DbConnectionPtr year = qx::DbConnection::exists(yearDbPath, mdlDBVersion::engine())
                                         ? qx::DbConnection::open(yearDbPath, mdlDBVersion::engine(), &st)
                                         : nullptr;
    QList<FisUretSatir> lines;
    if (!year || !bakiyeKapamaDuzeltmeSatirlari(year, tag, lines)) {
        fdMesaj(QStringLiteral("Bakiye kapama kayıtları okunamadı."), qx::IconCritical);
        return;
    }
    generatedAppend(lines);
}

// Last step of both balance commands. An empty list returns at once and leaves the voucher
// unmarked, so a run that finds nothing to close does not call for a save.
void FrmMuhFisDetay::generatedAppend(const QList<FisUretSatir> &lines)
{
    if (lines.isEmpty())
        return;
    qx::DbStatus st;
    // Appended as new lines: what the voucher holds stays as it is.
    if (!fisSatirlariEkle(tempDB_, fisRowId_, lines, &st)) {
        fdMesaj(QStringLiteral("Satırlar yazılamadı.") + (st.message.isEmpty() ? QString() : QLatin1Char('\n') + st.message),
                qx::IconCritical);
        return;
    }
    // The lines went straight into tempDB_, past the grid, so the grid has to read them again
    // before it can show them.
    reloadLines();
    changed_ = true;
    chckSvEnbld();
}

// --- closing and opening vouchers ----------------------------------------------------------

std::function<void(int, int)> FrmMuhFisDetay::progressBar()
{
    // Without a form an empty std::function is returned. Calling an empty one throws, so whoever
    // receives it must test it first.
    CtlForm *f = chrome() ? chrome()->form() : nullptr;
    if (!f)
        return {};
    return [f](int done, int total) {
        // Reaching the total takes the bar away: 3 of 10 shows the bar at 3, 10 of 10 hides it,
        // and so does a total of 0.
        if (done >= total) {
            f->setProgress_Visible(false);
            return;
        }
        f->setProgress_MaxVal(total);
        f->setProgress_Val(done);
        f->setProgress_Visible(true);
        // Lets the bar repaint during the write but holds back keys and clicks, so no second
        // command can start on a half-written voucher.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

// True when the lines may be replaced. An empty voucher has nothing to lose and is not asked
// about; otherwise any answer but Yes keeps the old lines.
bool FrmMuhFisDetay::replaceAsk()
{
    if (grid_->rowCount() == 0)
        return true;
    return fdMesaj(QStringLiteral("Eski kayıtlar silinecek eminmisiniz?"), qx::IconNone, qx::MsgYesNo, 1) == qx::ResYes;
}

void FrmMuhFisDetay::generated(const QString &doneText)
{
    reloadLines();
    fdMesaj(doneText, qx::IconInformation, qx::MsgOk, 0, 1);
    // Tested after the message, which may have been open while the program was told to quit. An
    // empty result is not marked as a change either.
    if (!MdlCtlForm::puQuit_bln() && grid_->rowCount() > 0) {
        changed_ = true;
        chckSvEnbld();
    }
}

void FrmMuhFisDetay::MENU_Kapanis()
{
    QX_TRACE("FrmMuhFisDetay", "MENU_Kapanis");
    if (fisTip_ != 5)
        return;
    if (!commitPending())
        return;  // the refused value or row was named by its grid and stays
    if (!replaceAsk())
        return;
    WindowKit::BusyCursor busy;
    QList<FisUretSatir> lines;
    qx::DbStatus st;
    // The && matters: the old lines are replaced only after the closing lines were read
    // completely. A failed read therefore never reaches the step that removes anything.
    const bool ok = kapanisSatirlari(mainDB_, lines) && fisSatirlariDegistir(tempDB_, fisRowId_, lines, progressBar(), &st);
    busy.release();
    if (!ok) {
        fdMesaj(QStringLiteral("Kapanış fişi oluşturulamadı."), qx::IconCritical);
        // Shows what tempDB_ holds after the failure, whatever the grid displayed before.
        reloadLines();
        return;
    }
    generated(QStringLiteral("Kapanış fişi tamamlandı."));
}

void FrmMuhFisDetay::MUH_FisAcls()
{
    QX_TRACE("FrmMuhFisDetay", "MUH_FisAcls");
    if (fisTip_ != 1)
        return;
    if (!commitPending())
        return;  // the refused value or row was named by its grid and stays
    // The opening lines come from the year before the open one: in 2024 the path is the taxpayer
    // folder, then 2023, then the module's file name. Its existence is checked before
    // replaceAsk(), so the user is not asked to give up lines for a year that isn't there.
    const int previous = mdlQuxorDB::puYil_int() - 1;
    const QString path = mdlQuxorDB::puMukDir_str() + QString::number(previous) + mdlQuxorDB::puModulDbFile_str(3);
    if (!qx::DbConnection::exists(path, mdlDBVersion::engine())) {
        fdMesaj(QStringLiteral("'") + QString::number(previous) + QStringLiteral("' yılı bulunamadı!.."), qx::IconCritical);
        return;
    }
    if (!replaceAsk())
        return;
    WindowKit::BusyCursor busy;
    QString table, failed;
    const bool read = puAcilisSatirlari_obj(path, mainDB_, &table, &failed);
    busy.release();
    if (!read) {
        fdMesaj(QStringLiteral("Açılış fişi satırları oluşturulamadı: ") + failed, qx::IconCritical);
        return;
    }
    // An empty list is reported as a missing closing voucher. The old lines are still in place
    // here, since replacing them starts further down.
    const QList<FisUretSatir> lines = acilisSatirlariOku(table);
    if (lines.isEmpty()) {
        fdMesaj(QStringLiteral("'") + QString::number(previous) + QStringLiteral("' yılı kapanış fişi bulunamadı!.."),
                qx::IconCritical);
        return;
    }
    // A second wait cursor for the write, because the first was released to let the messages above
    // appear normally.
    WindowKit::BusyCursor writing;
    qx::DbStatus st;
    const bool ok = fisSatirlariDegistir(tempDB_, fisRowId_, lines, progressBar(), &st);
    writing.release();
    if (!ok) {
        fdMesaj(QStringLiteral("Açılış fişi oluşturulamadı."), qx::IconCritical);
        reloadLines();
        return;
    }
    generated(QStringLiteral("Açılış fişi tamamlandı."));
}
