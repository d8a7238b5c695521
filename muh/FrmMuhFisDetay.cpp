/*
 * Edits one voucher on a work copy (tempDB_) and stores it in the main database (mainDB_) only on
 * save. The setters must run before open(), which builds the menu and grids, binds the header and
 * line record sets and reads the lines. A committed row goes to the work copy at once, and
 * chckSvEnbld then takes the totals from there and decides whether saving is possible. changed_
 * records that something is unsaved, and saving, closing and quitting all go by it. A line not yet
 * inserted is known by a temporary key, to which its stock movements are tied until it gets a real
 * RowID.
 */
#include "muh/FrmMuhFisDetay.h"
#include "ui/forms/MdlCtlForm.h"
#include "muh/FrmMuhToolFrame_Servis.h"

#include "muh/FrmMuhFisAna.h"
#include "muh/FrmMuhSihGiris.h"
#include "muh/FrmMuhToolGrid.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhMenu.h"
#include "muh/MuhPencere.h"
#include "muh/MuhRapor.h"
#include "muh/MdlMuhasebe_Muavin.h"
#include "muh/MdlMuhasebe_StokPencere.h"
#include "muh/MuhKartKaydi.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/ServiceDb.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MdlMuhasebe_FisKayit.h"
#include "muh/core/MdlMuhasebe_FisKilit.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MdlMuhasebe_Sihirbaz.h"
#include "muh/core/MdlMuhasebe_Stok.h"
#include "muh/core/MuhDb.h"
#include "reports/MdlGridToFrp.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QLocale>
#include <QtGui/QActionGroup>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

using namespace MdlMuhasebe;

namespace {

// Fields of the line records, in the work copy's names; "Hesap Adı" is read
// from the chart, never stored.
const QStringList &lineFields()
{
    // The order has to match enum LF, whose values index this list and the record vectors. "RowID"
    // must stay first and "Hesap Adı" last: the SQL loops stop at fHesapAdi to leave the name out,
    // and update() relies on RowID being field 0.
    static const QStringList f{QStringLiteral("RowID"),      QStringLiteral("YevmiyeRowID"), QStringLiteral("Stok"),
                               QStringLiteral("Hesap Kodu"), QStringLiteral("Evrak Türü"),   QStringLiteral("Evrak Tarihi"),
                               QStringLiteral("Evrak No"),   QStringLiteral("Açıklama"),     QStringLiteral("BA"),
                               QStringLiteral("Tutar"),      QStringLiteral("Borç"),         QStringLiteral("Alacak"),
                               QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"),   QStringLiteral("Özel Kod 3"),
                               QStringLiteral("RowState"),   QStringLiteral("RowVisible"),   QStringLiteral("SpclTag"),
                               QStringLiteral("Hesap Adı")};
    return f;
}
enum LF { fRowID, fYevmiye, fStok, fHesap, fTur, fEvrakTarihi, fEvrakNo, fAck, fBA, fTutar, fBorc, fAlacak, fOK1, fOK2,
          fOK3, fState, fVisible, fTag, fHesapAdi, fCount };

// Amounts are rounded here before they are stored or compared with zero, so a typed 0.004 counts
// as 0 and its line is refused.
double r2(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }

// Key codes of the grid wrapper's key events.
constexpr int kVkUp = 38, kVkDown = 40;

}  // namespace

// The visible lines of the work copy. A written record goes to the work copy
// at once: new lines take a RowID of the work copy's counter (their stock
// movements move from the temporary key to it), stored lines become changed.
class FisSatirKayitlari : public BufferedRecordSet
{
public:
    FisSatirKayitlari(qx::DbConnectionPtr work, qx::DbConnectionPtr main) : work_(std::move(work)), main_(std::move(main)) {}

    // Collection and payment vouchers: every written line keeps its cash twin.
    int fisTip = 4;
    // Set by setupType for types 2 and 3 only and empty otherwise, so update() tests it before
    // use. It is called for each written line, so the line gets the cash account valid at that
    // moment.
    std::function<QString()> kasaHesap;

    // Lines with RowVisible = 0 stay in the work copy but never reach the grid. The buffer is
    // emptied before the query, so a failed read leaves no lines rather than old ones.
    bool load()
    {
        recs_.clear();
        qx::DbRows r;
        qx::DbStatus st;
        QStringList cols;
        for (int i = 0; i < fHesapAdi; ++i)
            cols << QLatin1Char('[') + lineFields().at(i) + QLatin1Char(']');
        if (!MuhDb::rows(work_,
                         QStringLiteral("SELECT %1 FROM MUH_YevmiyeDetay WHERE ( RowVisible = 1 ) ORDER BY RowID")
                             .arg(cols.join(QStringLiteral(", "))),
                         {}, &r, &st))
            return false;
        for (const auto &v : r.rows) {
            Record rec;
            // One slot longer than the query's result: the last one, the account name, stays null
            // and is answered by value().
            rec.v = QVector<QVariant>(fCount);
            for (int i = 0; i < fHesapAdi; ++i)
                rec.v[i] = v.at(i);
            recs_ << rec;
        }
        return true;
    }
    int fieldCount() const override { return fCount; }
    QString fieldName(int f) const override { return lineFields().value(f); }
    int fieldType(int f) const override
    {
        switch (f) {
        case fTutar:
        case fBorc:
        case fAlacak:
            return GridDataType::Double;
        case fEvrakTarihi:
            return GridDataType::Date;
        case fRowID:
        case fYevmiye:
        case fTur:
        case fBA:
        case fState:
        case fVisible:
            return GridDataType::Integer;
        case fStok:
            return GridDataType::Boolean;
        default:
            return GridDataType::Text;
        }
    }
    // The account name is worked out from the code in the same row, so it follows a code that was
    // just typed. Each code is looked up in the chart once and then kept for the life of this
    // record set; the cache is mutable because reading is const.
    QVariant value(int r, int f) const override
    {
        if (!has(r))
            return QVariant();
        if (f == fHesapAdi) {
            const QString code = get(r, fHesap).toString();
            if (code.isEmpty())
                return QString();
            auto it = names_.constFind(code);
            if (it == names_.constEnd())
                it = names_.insert(code, MUH_HesapADI(code, nullptr, main_));
            return *it;
        }
        return get(r, f);
    }
    // The account's name is looked up, never stored.
    bool setValue(int r, int f, const QVariant &v) override { return f == fHesapAdi || BufferedRecordSet::setValue(r, f, v); }
    // Takes a row from the buffer to the work copy. The pending values are laid over a copy of the
    // record, and the buffer itself changes only after the commit. Each failure sets error_ and
    // returns false with the pending values untouched, so the user's typing survives a refused
    // write.
    bool update(int r) override
    {
        const Record &rec = recs_[r];
        QVector<QVariant> v = rec.v;
        for (auto it = rec.pending.constBegin(); it != rec.pending.constEnd(); ++it)
            v[it.key()] = it.value();
        // The mirrored amount columns follow the side.
        const int ba = v[fBA].toInt();
        // The side decides which mirror is filled: BA = 1 with 12.344 stores Tutar 12.34, Borç 0
        // and Alacak 12.34. A value typed into Borç or Alacak is therefore overwritten here unless
        // it agrees with BA and Tutar.
        const double tutar = r2(v[fTutar].toDouble());
        v[fTutar] = tutar;
        v[fBorc] = ba == 0 ? tutar : 0.0;
        v[fAlacak] = ba == 1 ? tutar : 0.0;
        qx::DbStatus st;
        QVariantList params;
        // Holds each stored field except RowID, so field f sits at index f - 1. The stock flag is
        // stored as -1 or 0.
        for (int i = 0; i < fHesapAdi; ++i)
            if (i != fRowID)
                params << (i == fStok ? QVariant(v[i].toBool() || v[i].toInt() != 0 ? -1 : 0) : v[i]);
        // The line, its stock movements and its cash twin land together or not at all.
        ServiceDb::Transaction tx(work_);
        if (!tx.isActive()) {
            error_ = QStringLiteral("Satır yazılamadı: ") + tx.error();
            return false;
        }
        const bool cash = (fisTip == 2 || fisTip == 3) && kasaHesap;
        if (rec.isNew) {
            // Read before RowID is overwritten, because the stock movements can be found only
            // under this key.
            const qint32 tempKey = v[fRowID].toInt();
            // Taken inside the transaction; 0 means that no number could be had.
            const qint32 id = puYeniRowId_lng(1, work_);
            if (id == 0) {
                error_ = QStringLiteral("Satır numarası alınamadı.");
                return false;
            }
            v[fRowID] = id;
            v[fState] = RowNew;
            v[fVisible] = 1;
            // params was built before these two fields were set in v, so they are set here again
            // at their shifted index.
            params[fState - 1] = RowNew;
            params[fVisible - 1] = 1;
            QStringList cols, marks;
            for (int i = 0; i < fHesapAdi; ++i) {
                cols << QLatin1Char('[') + lineFields().at(i) + QLatin1Char(']');
                marks << QStringLiteral("?");
            }
            // The INSERT names the columns in field order with RowID first, so the new id goes in
            // front of the other values.
            QVariantList all{id};
            all << params;
            if (!MuhDb::exec(work_,
                             QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( %1 ) VALUES ( %2 )")
                                 .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                             all, &st)) {
                error_ = st.message;
                return false;
            }
            // Stock movements typed under the temporary key belong to the line now.
            const bool stok = v[fStok].toBool() || v[fStok].toInt() != 0;
            // The movements are moved to the real id first, then the cash twin is written for that
            // id; if either fails, the function returns without a commit.
            if (!prStokNewRecordUpdate(work_, tempKey, id, stok) ||
                (cash && !kasaIkizYaz(work_, id, kasaHesap(), kasaTarafi(fisTip)))) {
                error_ = QStringLiteral("Satır yazılamadı.");
                return false;
            }
        } else {
            // Only an unchanged line becomes changed. A line that is still new keeps that state
            // however often it is edited, since the main database doesn't hold it yet.
            if (v[fState].toInt() == RowUnchanged)
                v[fState] = RowChanged;
            params[fState - 1] = v[fState];
            QStringList sets;
            for (int i = 0; i < fHesapAdi; ++i)
                if (i != fRowID)
                    sets << QLatin1Char('[') + lineFields().at(i) + QStringLiteral("] = ?");
            // RowID goes last, for the placeholder in the WHERE clause.
            params << v[fRowID];
            if (!MuhDb::exec(work_,
                             QStringLiteral("UPDATE MUH_YevmiyeDetay SET %1 WHERE ( RowID = ? )").arg(sets.join(QStringLiteral(", "))),
                             params, &st) ||
                (cash && !kasaIkizYaz(work_, v[fRowID].toInt(), kasaHesap(), kasaTarafi(fisTip)))) {
                error_ = st.message.isEmpty() ? QStringLiteral("Satır yazılamadı.") : st.message;
                return false;
            }
        }
        if (!tx.commit()) {
            error_ = QStringLiteral("Satır yazılamadı.");
            return false;
        }
        // Comes after the commit on purpose: taken over earlier, the grid would show values that a
        // failed commit had not stored.
        written(r, v);
        return true;
    }
    // A record that is still new in the buffer has no row in the work copy and is simply dropped.
    // For the others the database goes first, so a failed delete leaves the line visible.
    bool remove(int r) override
    {
        if (!has(r))
            return false;
        if (!recs_[r].isNew && !fisSatirSil(work_, {recs_[r].v[fRowID].toInt()})) {
            error_ = QStringLiteral("Satır silinemedi.");
            return false;
        }
        recs_.removeAt(r);
        return true;
    }
    QString source() const override { return QStringLiteral("MUH_YevmiyeDetay"); }

private:
    qx::DbConnectionPtr work_, main_;
    mutable QHash<QString, QVariant> names_;
};

// The one header row of the work copy.
class FisBaslikKaydi : public GridRecordSet
{
public:
    explicit FisBaslikKaydi(qx::DbConnectionPtr work) : work_(std::move(work)) {}
    static const QStringList &fields()
    {
        static const QStringList f{QStringLiteral("Tarih"), QStringLiteral("Açıklama"), QStringLiteral("Özel Kod 1"),
                                   QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3")};
        return f;
    }
    // The columns have to be selected in the order of fields(), because the row is used by index.
    // Without a header row it returns false, and recordCount() stays 0 on a set that was never
    // filled.
    bool load()
    {
        qx::DbRows r;
        qx::DbStatus st;
        if (!MuhDb::rows(work_,
                         QStringLiteral("SELECT Tarih, [Açıklama], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM MUH_YevmiyeAna"),
                         {}, &r, &st) ||
            r.rows.empty())
            return false;
        v_ = r.rows.front();
        pending_.clear();
        return true;
    }
    int fieldCount() const override { return 5; }
    QString fieldName(int f) const override { return fields().value(f); }
    int fieldType(int f) const override { return f == 0 ? GridDataType::Date : GridDataType::Text; }
    int recordCount() const override { return v_.isEmpty() ? 0 : 1; }
    // A pending value wins over the stored one. The row number is ignored, since there is just one
    // record.
    QVariant value(int, int f) const override { return pending_.contains(f) ? pending_.value(f) : v_.value(f); }
    bool setValue(int, int f, const QVariant &v) override
    {
        pending_[f] = v;
        return true;
    }
    bool isDirty(int) const override { return !pending_.isEmpty(); }
    bool update(int) override
    {
        for (auto it = pending_.constBegin(); it != pending_.constEnd(); ++it)
            v_[it.key()] = it.value();
        pending_.clear();
        qx::DbStatus st;
        // The statement has no WHERE clause: the work copy holds a single header row. On a table
        // with several vouchers it would overwrite them all.
        return MuhDb::exec(work_,
                           QStringLiteral("UPDATE MUH_YevmiyeAna SET Tarih = ?, [Açıklama] = ?, [Özel Kod 1] = ?, "
                                          "[Özel Kod 2] = ?, [Özel Kod 3] = ?"),
                           {v_.value(0), v_.value(1), v_.value(2), v_.value(3), v_.value(4)}, &st);
    }
    void cancelUpdate(int) override { pending_.clear(); }
    // The voucher has exactly one header, so adding and removing are refused.
    int addNew() override { return -1; }
    bool remove(int) override { return false; }
    QString source() const override { return QStringLiteral("MUH_YevmiyeAna"); }

private:
    qx::DbConnectionPtr work_;
    QVector<QVariant> v_;
    QHash<int, QVariant> pending_;
};

namespace {

// Widths are in twips, not pixels. Numeric sorting also brings right alignment, so the amount
// columns need no separate call for it.
GridColumn *col(GridControl *g, const QString &key, const QString &caption, const QString &field, int width,
                int editType = GridCodes::EditTextBox, int sortType = GridCodes::SortText, const QString &format = QString())
{
    GridColumn *c = g->columns().add(key);
    c->setCaption(caption);
    c->setDataField(field);
    c->setWidth(width);
    c->setEditType(editType);
    c->setSortType(sortType);
    c->setFormat(format);
    if (sortType == GridCodes::SortNumeric)
        c->setTextAlignment(GridCodes::AlignRight);
    return c;
}

}  // namespace

// Builds no grids and reads no data, because the voucher id, its type and both databases arrive
// through setters between construction and open().
FrmMuhFisDetay::FrmMuhFisDetay(QWidget *parent) : ModuleWindow(parent, MuhPencere::modul())
{
    setObjectName(QStringLiteral("FrmMuhFisDetay"));
    setProperty("quxorModule", 3);
    setWindowTitle(QStringLiteral("Fiş İşlemleri"));
    setMinimumSize(495, 105);
    resize(1000, 620);
    makeChrome(QStringLiteral("Muhasebe\\genel\\fisler"));
}

FrmMuhFisDetay::~FrmMuhFisDetay() { settleBeforeDelete(); }

void FrmMuhFisDetay::settleEdits()
{
    // A window closed already settled its edits: saved, or given up by the user.
    if (!closing_)
        settleVoucher();
}

// The way out when nobody can be asked: it writes what can be written and reports the rest as
// dropped. An unfinished entry that the grids refuse is cancelled first, because an unwritten row
// would keep saving disabled and lose the whole voucher along with it.
void FrmMuhFisDetay::settleVoucher()
{
    // The window may go away without open() ever having built the grids.
    if (!grid_ || !header_)
        return;
    bool dropped = false;
    if (!commitPending()) {
        grid_->cancelRowEdit();
        dropped = true;
    }
    if (changed_) {
        // The action's state may date from before the row was committed or cancelled, so the
        // totals are checked again before it is trusted.
        chckSvEnbld();
        QAction *save = actions_.value(QStringLiteral("Fiş_Kaydet"));
        if (save && save->isEnabled() && MuhRun::puYazmaYetkisi_bln() && prFisKayit(mainDB_, tempDB_, fisRowId_) != 0)
            changed_ = false;
        else
            dropped = true;
    }
    if (dropped)
        tellRowsDropped();
}

// The order matters: the menu fills actions_, which the grid handlers, setupType and paramRead
// use; the balance bar must exist before paramRead shows or hides it; and setupType creates rs_,
// which readLines fills and binds.
void FrmMuhFisDetay::open()
{
    QX_TRACE("FrmMuhFisDetay", "open");
    auto *lay = new QVBoxLayout(this);
    buildMenu();
    paneTitle_ = new QLabel(this);
    paneTitle_->setObjectName(QStringLiteral("paneTitle"));
    QFont bold = paneTitle_->font();
    bold.setBold(true);
    paneTitle_->setFont(bold);
    lay->addWidget(paneTitle_);
    buildGrids();
    lay->addWidget(header_);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("messageBar"));
    lay->addWidget(message_);
    lay->addWidget(grid_, 1);

    balanceBar_ = new QWidget(this);
    balanceBar_->setObjectName(QStringLiteral("Resizer1"));
    auto *bl = new QHBoxLayout(balanceBar_);
    bl->setContentsMargins(0, 0, 0, 0);
    lblHAdi_ = new QLabel(balanceBar_);
    lblHAdi_->setObjectName(QStringLiteral("LblHAdi"));
    bl->addWidget(lblHAdi_, 1);
    // The largest amount a line takes, with its sign, fits every total box whole.
    const QString widest = QStringLiteral("-999.999.999.999,99");
    const auto fitWidth = [&widest](const QFont &f, int padding) { return QFontMetrics(f).horizontalAdvance(widest) + padding; };
    // Runs over the addresses of the members, so the three boxes are created alike and assigned in
    // one pass.
    for (QLabel **l : {&lblBorc_, &lblAlacak_, &lblBakiye_}) {
        *l = new QLabel(balanceBar_);
        (*l)->setMinimumWidth(fitWidth(bold, 9 + 2 + 4));  // padding, border, a little air
        (*l)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*l)->setStyleSheet(QStringLiteral("QLabel { background: #4a5a6a; color: white; font-weight: bold; "
                                           "border: 1px solid #767676; padding: 0 2px 0 7px; }"));
        bl->addWidget(*l);
    }
    lblBorc_->setObjectName(QStringLiteral("LblBorc"));
    lblAlacak_->setObjectName(QStringLiteral("LblAlacak"));
    lblBakiye_->setObjectName(QStringLiteral("LblBakiye"));
    lay->addWidget(balanceBar_);

    auto *sbar = new QWidget(this);
    sbar->setObjectName(QStringLiteral("statusBar"));
    auto *sl = new QHBoxLayout(sbar);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addStretch(1);
    for (const QString &k : {QStringLiteral("Borç"), QStringLiteral("Alacak"), QStringLiteral("Bakiye")}) {
        auto *cap = new QLabel(k, sbar);
        cap->setFixedWidth(60);
        auto *val = new QLabel(sbar);
        val->setObjectName(QStringLiteral("status_") + k);
        val->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        val->setFont(bold);
        val->setFrameShape(QFrame::StyledPanel);
        // Frame and margin are taken from the label itself, so the widest amount still fits where
        // a style draws a thicker frame.
        val->setFixedWidth(fitWidth(bold, 2 * val->frameWidth() + 2 * val->margin() + 6));
        sl->addWidget(cap);
        sl->addWidget(val);
        status_.insert(k, val);
    }
    lay->addWidget(sbar);
    // The window never gets narrower than its total boxes side by side.
    setMinimumWidth(qMax(minimumWidth(), sbar->minimumSizeHint().width() + lay->contentsMargins().left() +
                                             lay->contentsMargins().right()));

    buildPanes(lay);
    setupType();
    paramRead();
    if (fisTip_ == 2 || fisTip_ == 3)
        prTahsilTediyeBasla();
    readLines();
    updateTitle();
    chckSvEnbld();
    // The call before is wanted for the totals in the status bar; a voucher that has just been
    // opened has nothing to save, whatever the check says.
    actions_.value(QStringLiteral("Fiş_Kaydet"))->setEnabled(false);
    chrome_->finish();
    // Reset last, because filling and selecting rows can raise the same signals as typing, and
    // their handlers set the flag. Left set, it would make an untouched voucher ask about changes
    // on closing.
    changed_ = false;
    loaded_ = true;
    grid_->tableView()->setFocus();
}

// Creates the actions and registers each in actions_ by its key, through which the rest of the
// window finds it. The generators for all voucher types are created here, and setupType then shows
// the fitting ones.
void FrmMuhFisDetay::buildMenu()
{
    QMenu *m = chrome_->addMenu(QStringLiteral("Fiş"));
    auto add = [&](QMenu *menu, const QString &caption, const QString &key, const QKeySequence &sc = QKeySequence()) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(key);
        if (!sc.isEmpty()) {
            a->setShortcut(sc);
            // The action is also added to the window itself, so its shortcut works in the whole
            // window and doesn't hang on the menu.
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
        actions_.insert(key, a);
        return a;
    };
    QAction *save = add(m, QStringLiteral("Fiş Kaydet"), QStringLiteral("Fiş_Kaydet"), QKeySequence(Qt::CTRL | Qt::Key_K));
    save->setEnabled(false);
    connect(save, &QAction::triggered, this, &FrmMuhFisDetay::MENU_FisKaydet);
    QMenu *modes = m->addMenu(QStringLiteral("Kayıt Seçenekleri"));
    // Exclusive by default: Save0 keeps the window open after a save, Save1 closes it. Save1 is
    // only the starting choice, which paramRead may replace.
    auto *group = new QActionGroup(this);
    for (const auto &[caption, key] : {std::pair{"Kaydet", "Save0"}, std::pair{"Kaydet --> Çık", "Save1"}}) {
        QAction *a = add(modes, QString::fromUtf8(caption), QString::fromUtf8(key));
        a->setCheckable(true);
        group->addAction(a);
    }
    actions_.value(QStringLiteral("Save1"))->setChecked(true);
    QAction *del = add(m, QStringLiteral("Satır Sil"), QStringLiteral("Satır_Sil"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2));
    connect(del, &QAction::triggered, this, [this] {
        if (!gx_)
            return;
        // The line being typed is not a saved line: the key says so rather
        // than doing nothing.
        if (gx_->row() < 1 || gx_->isNewRow()) {
            MuhRapor::mesaj(this, QStringLiteral("Silinecek satır seçili değil!"));
            return;
        }
        (void)gx_->Delete();  // a refused delete was named (rowDeleteRefused) or by the handler that cancelled it
    });
    QAction *entry = add(m, QStringLiteral("Kayıt Girişi"), QStringLiteral("Kayıt_Girişi"), QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(entry, &QAction::triggered, this, &FrmMuhFisDetay::MENU_KayitGirisi);
    QAction *print = add(m, QStringLiteral("Fiş Yazdır"), QStringLiteral("Fiş_Yazdır"));
    connect(print, &QAction::triggered, this, &FrmMuhFisDetay::MENU_FisYazdir);
    QAction *fields = add(m, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    connect(fields, &QAction::triggered, this, &FrmMuhFisDetay::MENU_AlanlarVeOzellikler);
    QAction *vat = add(m, QStringLiteral("Kdv Hesaplama"), QStringLiteral("Kdv_Hesaplama"), QKeySequence(Qt::CTRL | Qt::Key_H));
    vat->setEnabled(false);
    connect(vat, &QAction::triggered, this, &FrmMuhFisDetay::MENU_KdvIslem);
    m->addSeparator();
    QAction *bal = add(m, QStringLiteral("Hesap Bakiyeleri"), QStringLiteral("Hesap_Bakiyeleri"));
    bal->setCheckable(true);
    bal->setChecked(true);
    connect(bal, &QAction::toggled, this, [this](bool on) {
        if (balanceBar_)
            balanceBar_->setVisible(on);
        if (on) {
            // prHesapToplam skips an account it has already shown. Forgetting it here makes the
            // bar fill again for the same account when it is switched back on.
            lastAccount_.clear();
            prHesapToplam();
        }
    });
    QMenu *dbl = m->addMenu(QStringLiteral("Tekrarlanan Kayıt"));
    QAction *chk = add(dbl, QStringLiteral("Kontrol Et"), QStringLiteral("DblRec_Check"));
    chk->setCheckable(true);
    // Enabled only through the toggled signal of the check entry, so ticking that entry from
    // paramRead enables this one too.
    QAction *codes = add(dbl, QStringLiteral("Hesap Kodları"), QStringLiteral("DblRec_HKod"));
    codes->setEnabled(false);
    connect(chk, &QAction::toggled, codes, &QAction::setEnabled);
    connect(codes, &QAction::triggered, this, [this] {
        bool ok = false;
        const QString text = MuhToolGrid::inputText(this, QStringLiteral("Tekrarlanan Kayıt Kontrol Hesap Kodları"),
                                                    QStringLiteral("Hesap Kodları"), dblRec_.text, &ok);
        // A cancelled input keeps the present codes. A confirmed one is parsed again, because
        // dblRec_ holds both the typed text and the prefixes made from it.
        if (ok)
            dblRec_ = dblRecHazirla(text);
    });
    // The generators of the voucher types; setupType shows those of the type.
    m->addSeparator();
    connect(add(m, QStringLiteral("Açılış Fişi Oluştur"), QStringLiteral("Açılış_Fişi_Oluştur")), &QAction::triggered, this,
            &FrmMuhFisDetay::MUH_FisAcls);
    connect(add(m, QStringLiteral("Kapanış Fişi Oluştur"), QStringLiteral("Kapanış_Fişi_Oluştur")), &QAction::triggered, this,
            &FrmMuhFisDetay::MENU_Kapanis);
    connect(add(m, QStringLiteral("Bakiye Kapama Sihirbazı"), QStringLiteral("Bakiye_Kapama_Sihirbazı"),
                QKeySequence(Qt::CTRL | Qt::Key_B)),
            &QAction::triggered, this, &FrmMuhFisDetay::MENU_BakiyeKapama);
    connect(add(m, QStringLiteral("Bakiye Kapama (Düzeltme) İşlemleri"), QStringLiteral("Bakiye_Kapama_Düzeltme")),
            &QAction::triggered, this, &FrmMuhFisDetay::MENU_BakiyeKapamaDuzeltme);
    connect(add(m, QStringLiteral("Mahsup Sihirbazı"), QStringLiteral("Mahsup_Sihirbazı"), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, &FrmMuhFisDetay::MENU_Sihirbaz);
}

// Builds the header card and the line grid and connects them to the rules of this window. The
// header is bound here already; the lines are bound later in readLines, because their record set
// depends on the voucher type.
void FrmMuhFisDetay::buildGrids()
{
    header_ = new GridControl(this);
    header_->setObjectName(QStringLiteral("GridBaslik"));
    col(header_, QStringLiteral("Tarih"), QStringLiteral("Tarih"), QStringLiteral("Tarih"), 1500, GridCodes::EditCalendar,
        GridCodes::SortDate);
    col(header_, QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), 4000)->setMaxLength(100);
    for (const QString &k : {QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3")})
        col(header_, k, k, k, 1500)->setMaxLength(25);
    header_->setDataMode(1);
    header_->setView(1);
    header_->setCardWidth(6000);
    header_->setFixedHeight(165);
    hx_ = new clsGridEX(this);
    hx_->init(header_);
    // A description names a rate as "%20": the voucher keeps the sign.
    hx_->setIllegalChars(hx_->illegalChars().remove(QLatin1Char('%')));
    hx_->setDateYearChecked(true);
    headerRs_ = std::make_shared<FisBaslikKaydi>(tempDB_);
    headerRs_->load();
    header_->setRecordSet(headerRs_);
    header_->setRow(1);
    // Moves a typed date into the period allowed by the main database before the cell takes it,
    // and stores it as a day number. An empty value, or one that yields no valid date, goes on
    // unchanged.
    connect(header_, &GridControl::beforeCellCommit, this,
            [this](int, int colIndex, const QVariant &, QVariant *value, bool *) {
                if (header_->columns().item(colIndex)->key() != QLatin1String("Tarih") || qx::isEmptyOrNull(*value))
                    return;
                QVariant in = *value;
                // A day number has to become a date first, since the cell can hand over either
                // form.
                if (in.typeId() == QMetaType::Double || in.typeId() == QMetaType::Int || in.typeId() == QMetaType::LongLong)
                    in = qx::dateOfDayNumber(in.toDouble());
                const QDate d = MdlQuxorGenel::gdtTrhONAR_MinMax(in, true, mainDB_);
                if (d.isValid())
                    *value = qx::dayNumber(d);
            });
    connect(hx_, &clsGridEX::afterColUpdate, this, &FrmMuhFisDetay::headerChanged);
    // Zeroing key and shift swallows the key, so the card doesn't act on it as well. Without a
    // cash grid only shift is cleared and the key goes on as a plain Up. A header row that can't
    // be committed keeps the focus where it is.
    connect(hx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*shift == 2 && *key == kVkDown) {
            if (!header_->commitCurrentRow())
                return;  // the refused row was named and stays: nothing runs
            grid_->tableView()->setFocus();
            *key = 0;
            *shift = 0;
        } else if (*shift == 2 && *key == kVkUp) {
            // Up to the cash accounts where there are any; elsewhere a plain Up.
            if (kasa_) {
                if (!header_->commitCurrentRow())
                    return;  // the refused row was named and stays: nothing runs
                kasa_->tableView()->setFocus();
                *key = 0;
            }
            *shift = 0;
        }
    });
    connect(hx_, &clsGridEX::enterInLastCol, this, [this](bool *) {
        if (!header_->commitCurrentRow())
            return;  // the refused row was named and stays: nothing runs
        grid_->tableView()->setFocus();
    });
    // The description's button picks a ready-made header description with its codes.
    header_->columns().item(QStringLiteral("Açıklama"))->setButtonStyle(1);
    connect(hx_, &clsGridEX::colButtonClick, this, [this](int colIndex) {
        if (header_->columns().item(colIndex)->key() != QStringLiteral("Açıklama"))
            return;
        if (header_->cellEditor())
            if (!header_->endCellEdit(true))
                return;  // the refused value stays in its editor, named by the grid
        // The present description goes in as the starting text, while the three codes start empty
        // and come back from the choice.
        QString text = headerRs_->value(0, 1).toString(), k1, k2, k3;
        if (!MdlMuhasebe::puFisAciklamaSec_bln(this, fisTip_, text, k1, k2, k3))
            return;
        // In the order of the header's fields 1 to 4, hence i + 1 below; field 0 is the date,
        // which the choice doesn't touch.
        const QStringList values{text, k1, k2, k3};
        for (int i = 0; i < values.size(); ++i)
            headerRs_->setValue(0, i + 1, values.at(i));
        header_->rebind(true);
        header_->setRow(1);
        // The values were set past the grid, so no column event follows. This call commits them to
        // the work copy and marks the voucher as changed.
        headerChanged(colIndex);
    });

    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    col(grid_, QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Kodu"), 1500)->setMaxLength(25);
    GridColumn *name = col(grid_, QStringLiteral("Hesap Adı"), QStringLiteral("Hesap Adı"), QStringLiteral("Hesap Adı"), 2600);
    // The name is looked up from the code and never stored, so the cursor skips it.
    name->setSelectable(false);
    GridColumn *tur = col(grid_, QStringLiteral("Evrak Türü"), QStringLiteral("Türü"), QStringLiteral("Evrak Türü"), 1100,
                          GridCodes::EditDropDown);
    tur->setHasValueList(true);
    tur->valueList().add(0, QString());  // a line without a document type
    for (const auto &it : mdlQuxorDB::puValueListItems(QStringLiteral("SELECT [Ref], [Adı] FROM GNL_EvrakTur ORDER BY [Ref]"),
                                                       mdlQuxorDB::puCn_ado(3)))
        tur->valueList().add(it.value, it.text);
    col(grid_, QStringLiteral("Evrak Tarihi"), QStringLiteral("Evrak Tarihi"), QStringLiteral("Evrak Tarihi"), 1200,
        GridCodes::EditCalendar, GridCodes::SortDate)
        ->setHeaderToolTip(QStringLiteral("Evraka ait tarih  girilir."));
    col(grid_, QStringLiteral("Evrak No"), QStringLiteral("Evrak No"), QStringLiteral("Evrak No"), 1200)->setMaxLength(16);
    col(grid_, QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), 3000)->setMaxLength(100);
    GridColumn *ba = col(grid_, QStringLiteral("BA"), QStringLiteral("Borç/Alacak"), QStringLiteral("BA"), 1100,
                         GridCodes::EditDropDown, GridCodes::SortText);
    ba->setHasValueList(true);
    // This coding runs through the whole window: 0 is debit and fills Borç, 1 is credit and fills
    // Alacak.
    ba->valueList().add(0, QStringLiteral("Borç"));
    ba->valueList().add(1, QStringLiteral("Alacak"));
    ba->setHeaderToolTip(QStringLiteral("'B' Borç, 'A' Alacak seçimi"));
    const QString tip = QStringLiteral("'-' fiş bakiyesini kapat, '+' hesap bakiyesini kapat, [F8] stok hareketleri");
    // The largest amount a line takes shows whole in its cell, with the cell's padding.
    const int amountTw = qMax(1400, GridControl::pxToTwips(QFontMetrics(grid_->tableView()->font())
                                                               .horizontalAdvance(QStringLiteral("999.999.999.999,99")) + 14));
    for (const QString &k : {QStringLiteral("Tutar"), QStringLiteral("Borç"), QStringLiteral("Alacak")})
        col(grid_, k, k, k, amountTw, GridCodes::EditTextBox, GridCodes::SortNumeric, QStringLiteral("#,##0.00"))
            ->setHeaderToolTip(tip);
    for (const QString &k : {QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3")})
        col(grid_, k, k, k, 1100)->setMaxLength(25);
    // The stock flag is kept with the line, shown by the amount button.
    col(grid_, QStringLiteral("Stok"), QStringLiteral("Stok"), QStringLiteral("Stok"), 300)->setVisible(false);
    grid_->columns().item(1)->setHeaderToolTip(QStringLiteral("'*XXX' [F8] hesap adına göre hesap listesi"));
    grid_->columns().item(1)->setButtonStyle(1);
    grid_->setDataMode(1);
    grid_->setAllowAddNew(true);
    grid_->setAllowDelete(true);
    grid_->setNewRowPos(1);
    grid_->setMultiSelect(true);
    grid_->setRecordNavigatorString(QStringLiteral("KAYIT :|-"));
    gx_ = new clsGridEX(this);
    gx_->init(grid_);
    gx_->setIllegalChars(gx_->illegalChars().remove(QLatin1Char('%')));

    connect(grid_, &GridControl::beforeCellCommit, this,
            [this](int, int colIndex, const QVariant &old, QVariant *value, bool *cancel) {
                grid_beforeColUpdate(gx_, colIndex, old, value, cancel);
            });
    connect(gx_, &clsGridEX::afterColUpdate, this, [this](int colIndex) { lineAfterColUpdate(colIndex); });
    connect(gx_, &clsGridEX::colButtonClick, this, [this](int colIndex) { grid_colButtonClick(gx_, colIndex, nullptr); });
    // A line that fails the checks cancels the commit, so the record set's update() runs only for
    // lines that have a code and an amount.
    connect(gx_, &clsGridEX::beforeUpdate, this, [this](bool *cancel) { *cancel = !lineBeforeUpdate(); });
    // Runs after the row has reached the work copy, which is where chckSvEnbld reads the totals,
    // so the new line is already counted.
    connect(gx_, &clsGridEX::afterUpdate, this, [this] {
        changed_ = true;
        chckSvEnbld();
    });
    // The line just committed becomes the pattern for the next new one.
    connect(grid_, &GridControl::rowCommitted, this, [this](int pos) { prDefaultSet(pos); });
    // Each typed change marks the voucher at once; the save action goes off at the same time,
    // because the row being typed is not written yet.
    connect(gx_, &clsGridEX::change, this, [this] {
        changed_ = true;
        chckSvEnbld();
    });
    // A line given up leaves nothing unwritten: the save state follows at once.
    connect(grid_, &GridControl::rowEditCancelled, this, &FrmMuhFisDetay::chckSvEnbld);
    connect(gx_, &clsGridEX::cancelUpdate, this, &FrmMuhFisDetay::chckSvEnbld);
    // Everything that depends on the current line follows here: the pattern for a new line, the
    // account balance, the stock buttons, the stock preview and the VAT entry.
    connect(gx_, &clsGridEX::rowChange, this, [this](int) {
        prDefaultSet();
        prHesapToplam();
        amountButtons();
        prStokGridRead();
        actions_.value(QStringLiteral("Kdv_Hesaplama"))->setEnabled(gf_bln_kdvEnabled(gx_->valueC(QStringLiteral("Tutar")).toDouble()));
    });
    connect(grid_, &GridControl::afterCellCommit, this, [this](int) {
        actions_.value(QStringLiteral("Kdv_Hesaplama"))->setEnabled(gf_bln_kdvEnabled(gx_->valueC(QStringLiteral("Tutar")).toDouble()));
    });
    // The amount as it is typed in the cell: Ctrl+H works before Enter too.
    connect(grid_, &GridControl::editorOpened, this, [this](QWidget *editor, int colIndex) {
        GridColumn *c = grid_->columns().item(colIndex);
        // The editor may be the line edit itself or a widget that contains one.
        auto *le = qobject_cast<QLineEdit *>(editor);
        if (!le && editor)
            le = editor->findChild<QLineEdit *>();
        if (!c || !le || (c->key() != QLatin1String("Tutar") && c->key() != QStringLiteral("Borç") && c->key() != QLatin1String("Alacak")) ||
            le->property("kdvWatched").toBool())
            return;
        le->setProperty("kdvWatched", true);  // an editor the grid reuses is watched once
        connect(le, &QLineEdit::textChanged, this, [this](const QString &text) {
            // Typed text uses Turkish notation: "1.250,50" is 1250.5. Text that doesn't parse yet
            // counts as 0, which turns the VAT entry off.
            const QLocale tr(QLocale::Turkish, QLocale::Turkey);
            bool ok = false;
            const double v = tr.toDouble(text.trimmed(), &ok);
            actions_.value(QStringLiteral("Kdv_Hesaplama"))->setEnabled(gf_bln_kdvEnabled(ok ? v : 0));
        });
    });
    connect(gx_, &clsGridEX::colChange, this, [this](int last) { grid_colChange(gx_, last); });
    // The question is asked for stored lines only; clearing the new row passes without one.
    connect(gx_, &clsGridEX::beforeDelete, this, [this](bool *cancel) {
        if (gx_->isNewRow())
            return;
        qx::MessageRequest req;
        req.text = QStringLiteral("Bu kayıt(lar) silinecek. Emin misiniz?");
        req.buttons = qx::MsgYesNo;
        req.icon = qx::IconExclamation;
        req.defaultButton = 1;
        *cancel = qx::showMessage(req) != qx::ResYes;
    });
    connect(gx_, &clsGridEX::afterDelete, this, [this] {
        changed_ = true;
        chckSvEnbld();
    });
    connect(gx_, &clsGridEX::keyPress, this, [this](int *ch) { grid_keyPress(gx_, nullptr, ch); });
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        const QString k = grid_->currentColumn() ? grid_->currentColumn()->key() : QString();
        // Both branches zero the key, so the grid doesn't also move the cursor: one goes up to the
        // header, the other sets the side, Up for debit and Down for credit.
        if (*shift == 2 && *key == kVkUp) {
            focusHeader();
            *key = 0;
            *shift = 0;
        } else if (*shift == 0 && k == QLatin1String("BA") && (*key == kVkUp || *key == kVkDown)) {
            setColumnValue(QStringLiteral("BA"), *key == kVkDown ? 1 : 0);
            // A value set from code needs this call by hand, so that the amount moves to the
            // column of the new side.
            lineAfterColUpdate(grid_->currentColumn()->index());
            *key = 0;
        }
    });
}

// Fits the finished menu and grid to the voucher type and creates the line record set with the
// values a new line starts from. A type outside 1 to 5 gets the general caption.
void FrmMuhFisDetay::setupType()
{
    static const char *const captions[] = {"Fiş İşlemleri", "Açılış Fişi", "Tahsil Fişi", "Tediye Fişi", "Mahsup Fişi",
                                           "Kapanış Fişi"};
    setWindowTitle(QString::fromUtf8(captions[fisTip_ >= 1 && fisTip_ <= 5 ? fisTip_ : 0]));
    // Entry by side and amount; the mirrored columns show the result.
    gx_->setColSelectable(QStringLiteral("Borç"), false);
    gx_->setColSelectable(QStringLiteral("Alacak"), false);
    if (fisTip_ == 2 || fisTip_ == 3)
        gx_->setColSelectable(QStringLiteral("BA"), false);
    // An entry that doesn't fit the type is both hidden and disabled, so neither the menu nor its
    // shortcut can start it.
    const auto show = [this](const char *key, bool on) {
        if (QAction *a = actions_.value(QString::fromUtf8(key))) {
            a->setVisible(on);
            a->setEnabled(on);
        }
    };
    show("Açılış_Fişi_Oluştur", fisTip_ == 1);
    show("Kapanış_Fişi_Oluştur", fisTip_ == 5);
    show("Bakiye_Kapama_Sihirbazı", fisTip_ == 4);
    show("Bakiye_Kapama_Düzeltme", fisTip_ == 4);
    show("Mahsup_Sihirbazı", fisTip_ == 4);
    rs_ = std::make_shared<FisSatirKayitlari>(tempDB_, mainDB_);
    rs_->fisTip = fisTip_;
    if (fisTip_ == 2 || fisTip_ == 3)
        rs_->kasaHesap = [this] { return kasaHesap(); };
    // Collection lines (type 2) are credit, all others start as debit. For types 2 and 3 the side
    // column can't be entered, so this default is also the final side.
    rs_->defaults.insert(fBA, fisTip_ == 2 ? 1 : 0);
    rs_->defaults.insert(fState, RowNew);
    rs_->defaults.insert(fVisible, 1);
    rs_->defaults.insert(fYevmiye, fisRowId_);
    rs_->defaults.insert(fTur, 0);
    rs_->defaults.insert(fStok, 0);
    rs_->defaults.insert(fTutar, 0.0);
}

// Gives the new row a temporary key before the lines are bound, so that stock movements can be
// entered for it before it has a RowID. The cursor ends on the new row, ready for typing.
void FrmMuhFisDetay::readLines()
{
    rs_->defaults.insert(fRowID, STK_TmpKayitID());
    rs_->load();
    grid_->setRecordSet(rs_);
    grid_->setRow(grid_->newRowPosition());
    grid_->setCol(1);
}

void FrmMuhFisDetay::focusHeader()
{
    // The header is a card: the keys go to the card, not to its hidden table.
    if (header_->cardView())
        header_->cardView()->setFocus();
    else
        header_->setFocus();
}

// Unlike readLines, it keeps the bound record set and the present temporary key. A caller that has
// used up that key has to set a new one first, as gf_bln_kdvIslem does.
void FrmMuhFisDetay::reloadLines()
{
    rs_->load();
    grid_->rebind(true);
    grid_->setRow(grid_->newRowPosition());
    grid_->setCol(1);
    // Back from a dialog: the keyboard is the line grid's again.
    activateWindow();
    grid_->tableView()->setFocus();
}

void FrmMuhFisDetay::prDefaultSet(int pos)
{
    // A new line starts as a copy of the line the user stands on, without its amount.
    if (pos == 0)
        pos = grid_->row();
    const int r = grid_->sourceRowAt(pos);
    // The new row has no source row. Stepping onto it leaves the defaults of the line visited
    // last, which is what makes the new line a copy of that one.
    if (r < 0 || !rs_)
        return;
    // Amount and stock flag are left out on purpose: the flag belongs to movements the new line
    // doesn't have.
    for (int f : {int(fHesap), int(fEvrakTarihi), int(fTur), int(fEvrakNo), int(fAck), int(fBA), int(fOK1), int(fOK2),
                  int(fOK3)})
        rs_->defaults.insert(f, rs_->get(r, f));
    // A fresh key, so movements left under the earlier one don't attach to the next new line.
    rs_->defaults.insert(fRowID, STK_TmpKayitID());
}

// The last check before a line is written; false keeps the row in the grid. The gaps are filled
// first, so the tests below see the line as it would be stored and not as it was typed.
bool FrmMuhFisDetay::lineBeforeUpdate()
{
    // A new line is a copy of the line it was started from, without the amount:
    // what the user left empty comes from there.
    if (grid_->isNewRowPosition(grid_->row())) {
        for (auto it = rs_->defaults.constBegin(); it != rs_->defaults.constEnd(); ++it) {
            const QString key = lineFields().at(it.key());
            // Fields without a column in the grid, such as the state, are passed over, and so is a
            // cell the user has filled.
            if (GridColumn *c = grid_->columns().item(key); c && qx::isEmptyOrNull(gx_->valueC(key)) &&
                                                            !qx::isEmptyOrNull(it.value()))
                (void)grid_->setValue(grid_->row(), c, it.value());  // a default the line refuses leaves the cell empty; the line's checks below name it
        }
        // A code taken from the defaults didn't pass through lineAfterColUpdate, so its name is
        // fetched here.
        const QString code = gx_->valueC(QStringLiteral("Hesap Kodu")).toString();
        if (!code.isEmpty() && qx::isEmptyOrNull(gx_->valueC(QStringLiteral("Hesap Adı"))))
            setColumnValue(QStringLiteral("Hesap Adı"), MUH_HesapADI(code, nullptr, mainDB_));
    }
    const QString code = gx_->valueC(QStringLiteral("Hesap Kodu")).toString().trimmed();
    // Rounded before the test, so an amount that would be stored as 0.00 doesn't pass as a line.
    const double tutar = r2(gx_->valueC(QStringLiteral("Tutar")).toDouble());
    if (code.isEmpty() || tutar == 0)
        return false;
    if (DblRec_Checked()) {
        const int r = grid_->sourceRowAt(grid_->row());
        // 0 for a line that has no record yet; an existing line passes its own id along with its
        // values.
        const qint32 lineId = r >= 0 ? rs_->get(r, fRowID).toInt() : 0;
        QVariant ba = gx_->valueC(QStringLiteral("BA"));
        if (qx::isEmptyOrNull(ba))
            ba = rs_->defaults.value(fBA);
        DblRecSorgu display;
        const int n = MUH_DblRec_Check(display, fisRowId_, lineId, code, gx_->valueC(QStringLiteral("Evrak No")).toString(),
                                       gx_->valueC(QStringLiteral("Açıklama")).toString(), ba.toInt(), tutar, dblRec_,
                                       tempDB_, mainDB_);
        if (!dblRecDevam(n, display))
            return false;
    }
    return true;
}

// Lets the line rules work on two targets. With the pop-up's wrapper the value goes to its card,
// and a column the card lacks is ignored; otherwise it goes to the current row of the line grid.
void FrmMuhFisDetay::setColumnValue(const QString &key, const QVariant &v, clsGridEX *g)
{
    if (g && g != gx_) {
        if (g->isColumsExist(key))
            g->setValueC(key, v);
        return;
    }
    if (GridColumn *c = grid_->columns().item(key))
        (void)grid_->setValue(grid_->row(), c, v);  // a refused value leaves the cell as it was, for the line's checks to name
}

// --- the line grid's rules, on the line grid or on the pop-up's card ------------------

void FrmMuhFisDetay::grid_beforeColUpdate(clsGridEX *g, int colIndex, const QVariant &, QVariant *value, bool *cancel)
{
    GridColumn *col = g->gridObject()->columns().item(colIndex);
    if (!col)
        return;
    const QString key = col->key();
    const bool amount = key == QLatin1String("Tutar") || key == QStringLiteral("Borç") || key == QLatin1String("Alacak");
    // Types 2 and 3 refuse a negative amount here, before the cell takes it. The other types let
    // it through, and lineAfterColUpdate turns it into a positive amount on the other side.
    if (amount && (fisTip_ == 2 || fisTip_ == 3) && !qx::isEmptyOrNull(*value) && value->toDouble() < 0) {
        // The side of a collection or payment line is fixed: no other side to take.
        qx::MessageRequest req;
        req.text = QStringLiteral("%1 fişinde tutar eksi olamaz.")
                       .arg(fisTip_ == 2 ? QStringLiteral("Tahsil") : QStringLiteral("Tediye"));
        req.buttons = qx::MsgOk;
        req.icon = qx::IconExclamation;
        req.source = QStringLiteral("FrmMuhFisDetay.GridEX1");
        qx::showMessage(req);
        *cancel = true;
        return;
    }
    // An empty code is no error at this point: lineBeforeUpdate takes the one from the defaults or
    // refuses the line.
    if (key != QLatin1String("Hesap Kodu") || qx::isEmptyOrNull(*value) || value->toString().trimmed().isEmpty())
        return;
    // The check works on a copy and may replace it, for instance with a chosen sub-account. A
    // result of true refuses the entry; otherwise the copy is what the cell gets.
    QString code = value->toString();
    // The chart check may offer to define the account or pick a leaf.
    if (MUH_HesapKodKontrol(code, mainDB_, QString(), true)) {
        *cancel = true;
        return;
    }
    *value = code;
}

void FrmMuhFisDetay::grid_colButtonClick(clsGridEX *g, int colIndex, QWidget *)
{
    // The same button handler serves the line grid and the pop-up's card. The amount button acts
    // only in the line grid, because the movements need a line key; the account button works in
    // both.
    GridControl *grid = g->gridObject();
    const QString key = grid->columns().item(colIndex)->key();
    if (key == QLatin1String("Tutar") || key == QStringLiteral("Borç") || key == QLatin1String("Alacak")) {
        // The stock movements belong to the line grid's own line.
        if (g == gx_)
            prTutarButtonClick(key);
        return;
    }
    if (key != QLatin1String("Hesap Kodu"))
        return;
    // The account picker, positioned on the typed code; a cancelled pick changes nothing.
    const QString code = MUH_HesapListe(g->valueC(QStringLiteral("Hesap Kodu")).toString(), false, QString(), QString(),
                                        mainDB_);
    if (code.isEmpty())
        return;
    // The open editor is given up before the picked code is set; closed later, it would write its
    // old text over the pick.
    if (grid->cellEditor())
        (void)grid->endCellEdit(false);  // a cancel is never refused
    setColumnValue(QStringLiteral("Hesap Kodu"), code, g);
    // Called directly, so the name, the stock flag and the balance bar follow the picked code as
    // they would a typed one.
    lineAfterColUpdate(colIndex, g);
}

// In an amount column, '-' closes the balance of the voucher and '+' that of the account. Types 2
// and 3 are left out. Setting *ch to 0 keeps the character itself out of the cell.
void FrmMuhFisDetay::grid_keyPress(clsGridEX *g, QWidget *, int *ch)
{
    GridControl *grid = g->gridObject();
    const QString key = grid->currentColumn() ? grid->currentColumn()->key() : QString();
    const bool amount = key == QLatin1String("Tutar") || key == QStringLiteral("Borç") || key == QLatin1String("Alacak");
    if (!amount || (fisTip_ != 1 && fisTip_ != 4 && fisTip_ != 5))
        return;
    if (*ch == '-' || *ch == '+') {
        quickAmount(*ch == '-', g);
        *ch = 0;
    }
}

void FrmMuhFisDetay::grid_colChange(clsGridEX *g, int)
{
    if (GridColumn *c = g->gridObject()->currentColumn(); c && g == gx_)
        message_->setText(c->headerToolTip().isEmpty() ? c->caption() : c->headerToolTip());
}

QDate FrmMuhFisDetay::fisTarih() const
{
    return headerRs_ ? FrmMuhToolGrid::asDate(headerRs_->value(0, 0)) : QDate();
}

void FrmMuhFisDetay::hesapRaporu(const QString &key, const QString &hesapKodu)
{
    if (key == QStringLiteral("Kebir/Muavin_Dökümü"))
        MdlMuhasebe::MUH_RprMuavin(hesapKodu, QString(), QString(), mainDB_, 7, {}, QApplication::activeWindow());
    else if (key == QStringLiteral("Aylık_Hesap_Detay_Değerleri"))
        MdlMuhasebe::MUH_DetayDeger(hesapKodu, mainDB_);
}

// The duplicate check of lineBeforeUpdate for a line that comes from a generator and not from the
// grid, with the same account prefixes and the same question to the user.
bool FrmMuhFisDetay::dblRecDevamMi(qint32 lineRowId, const FisUretSatir &s)
{
    DblRecSorgu display;
    const int n = MUH_DblRec_Check(display, fisRowId_, lineRowId, s.hesapKodu, s.evrakNo, s.aciklama, s.ba, s.tutar, dblRec_,
                                   tempDB_, mainDB_);
    return dblRecDevam(n, display);
}

// Lines written straight to the work copy are unknown to the buffered record set, so they are read
// again before the totals and the save state are worked out.
void FrmMuhFisDetay::sihirbazSatirlari()
{
    reloadLines();
    changed_ = true;
    chckSvEnbld();
}

void FrmMuhFisDetay::MENU_Sihirbaz()
{
    QX_TRACE("FrmMuhFisDetay", "MENU_Sihirbaz");
    if (fisTip_ != 4 || !grid_)
        return;
    // The wizard works on the work copy, so the line being typed has to get there first; a refused
    // entry ends the command.
    if (grid_->cellEditor())
        if (!grid_->endCellEdit(true))
            return;  // the refused value stays in its editor, named by the grid
    if (grid_->dataChanged() && !grid_->commitCurrentRow())
        return;
    // Repeats until wizard definitions exist. A "no" or a program shutdown leaves the command. If
    // hazirlaVar() is false, the preparation opens once and the command ends; if it is true, the
    // test runs again after the preparation closes.
    while (!puEvrSihirbazExist_bln()) {
        qx::MessageRequest q;
        q.text = QStringLiteral("Sihirbaz Hazırlanmamış. Hazırlamak İster misiniz?");
        q.buttons = qx::MsgYesNo;
        q.icon = qx::IconQuestion;
        q.defaultButton = 1;
        q.source = QStringLiteral("FrmMuhFisDetay.MENU_Sihirbaz");
        if (qx::showMessage(q) != qx::ResYes || MdlCtlForm::puQuit_bln())
            return;
        if (!FrmMuhSihGiris::hazirlaVar()) {
            FrmMuhSihGiris::hazirla(this, 1);
            return;
        }
        FrmMuhSihGiris::hazirla(this, 1);
        if (MdlCtlForm::puQuit_bln())
            return;
    }
    CtlForm *form = chrome_ ? chrome_->form() : nullptr;
    // The window's transparency is switched off while the wizard is open and put back to what it
    // was, not simply to on.
    const bool transparent = form && form->isFormTransparency();
    if (form)
        form->setIsFormTransparency(false);
    {
        // The block ends the wizard's life before the transparency is restored and the focus
        // returns to the lines.
        FrmMuhSihGiris w(this);
        w.setFormType(0);
        w.setCNTmp(tempDB_);
        w.setParentForm(this);
        w.setDblRec(dblRec_.prefixes, dblRec_.text);
        if (w.load()) {
            if (DialogScript::active())
                execDialog(&w);
            else
                w.runModal();
        }
    }
    if (form)
        form->setIsFormTransparency(transparent);
    // During a shutdown the grid is left alone; settleVoucher deals with what is open.
    if (MdlCtlForm::puQuit_bln())
        return;
    if (grid_->rowCount() > 0)
        grid_->setRow(grid_->rowCount());
    chckSvEnbld();
    activateWindow();
    grid_->tableView()->setFocus();
}

void FrmMuhFisDetay::MENU_KayitGirisi()
{
    QX_TRACE("FrmMuhFisDetay", "MENU_KayitGirisi");
    if (!grid_)
        return;
    // The pop-up starts from what is stored: an unwritten change of the line is given up.
    if (grid_->cellEditor())
        (void)grid_->endCellEdit(false);  // a cancel is never refused
    if (grid_->dataChanged())
        grid_->cancelRowEdit();
    CtlForm *form = chrome_ ? chrome_->form() : nullptr;
    // The same handling of the transparency as around the wizard: remembered, switched off for the
    // pop-up and restored.
    const bool transparent = form && form->isFormTransparency();
    if (form)
        form->setIsFormTransparency(false);
    MdlQuxorGenel::gKayitGir(0, this);
    if (form)
        form->setIsFormTransparency(transparent);
    if (MdlCtlForm::puQuit_bln())
        return;
    chckSvEnbld();
    activateWindow();
    grid_->tableView()->setFocus();
}

// Keeps the dependent cells in step after a column was changed, in the line grid or on the
// pop-up's card. A changed code brings the name; a changed side or amount sets all four amount
// cells together. Other columns have no effect.
void FrmMuhFisDetay::lineAfterColUpdate(int colIndex, clsGridEX *g)
{
    if (!g)
        g = gx_;
    const bool own = g == gx_;
    const QString key = g->gridObject()->columns().item(colIndex)->key();
    if (key == QLatin1String("Hesap Kodu")) {
        const QString code = g->valueC(key).toString();
        bool stock = false;
        setColumnValue(QStringLiteral("Hesap Adı"), code.isEmpty() ? QString() : MUH_HesapADI(code, &stock, mainDB_), g);
        // Stock flag, movements and balance bar belong to the line grid's own row, so the pop-up's
        // card stops here.
        if (!own)
            return;
        if (!stock && gx_->valueC(QStringLiteral("Stok")).toInt() != 0) {
            // An account without stock keeps no movements.
            setColumnValue(QStringLiteral("Stok"), 0);
            const int r = grid_->sourceRowAt(grid_->row());
            // A line without a record keeps its movements under the temporary key, so the delete
            // has to look there.
            const qint32 key = r >= 0 ? rs_->get(r, fRowID).toInt() : rs_->defaults.value(fRowID).toInt();
            qx::DbStatus st;
            if (!MuhDb::exec(tempDB_, QStringLiteral("DELETE FROM STK_Hareket WHERE ( [KayıtId] = ? )"), {key}, &st))
                MuhRapor::mesaj(this, QStringLiteral("Satırın stok hareketleri silinemedi: ") + st.message);
        }
        amountButtons();
        prHesapToplam();
        return;
    }
    // On a new row the side may still be empty; the default is what the line would get.
    QVariant baV = g->valueC(QStringLiteral("BA"));
    if (qx::isEmptyOrNull(baV))
        baV = rs_->defaults.value(fBA);
    int ba = baV.toInt();
    double tutar = g->valueC(QStringLiteral("Tutar")).toDouble();
    // Typing in a mirrored column chooses the side as well, so its amount replaces the one in
    // Tutar.
    if (key == QStringLiteral("Borç")) {
        ba = 0;
        tutar = g->valueC(QStringLiteral("Borç")).toDouble();
    } else if (key == QLatin1String("Alacak")) {
        ba = 1;
        tutar = g->valueC(QStringLiteral("Alacak")).toDouble();
    } else if (key != QLatin1String("Tutar") && key != QLatin1String("BA")) {
        return;
    }
    // A negative amount is the same amount on the other side; "Tutar" stays positive.
    if (tutar < 0)
        ba = ba == 0 ? 1 : 0;
    // Traced: -50 typed in Borç first gives side 0, the sign turns it to 1, and the cells become
    // Tutar 50, Borç 0 and Alacak 50.
    tutar = r2(std::fabs(tutar));
    setColumnValue(QStringLiteral("BA"), ba, g);
    setColumnValue(QStringLiteral("Tutar"), tutar, g);
    setColumnValue(QStringLiteral("Borç"), ba == 0 ? tutar : 0.0, g);
    setColumnValue(QStringLiteral("Alacak"), ba == 1 ? tutar : 0.0, g);
}

// Fills the side and amount that close a balance: of the voucher, from the work copy, or of the
// line's account, from the main database. The second needs an account code. If there is nothing to
// change, the line stays as it is.
void FrmMuhFisDetay::quickAmount(bool balance, clsGridEX *g)
{
    if (!g)
        g = gx_;
    const int r = grid_->sourceRowAt(grid_->row());
    const qint32 current = r >= 0 ? rs_->get(r, fRowID).toInt() : rs_->defaults.value(fRowID).toInt();
    SatirTutar t;
    if (balance) {
        t = fisBakiyeTutari(tempDB_, current);
    } else {
        const QString code = g->valueC(QStringLiteral("Hesap Kodu")).toString();
        if (code.isEmpty())
            return;
        t = hesapKapatmaTutari(code, mainDB_);
    }
    if (!t.change)
        return;
    // The editor that received the '-' or '+' is still open; it is cancelled so that its text
    // doesn't replace the computed amount.
    if (g->gridObject()->cellEditor())
        (void)g->gridObject()->endCellEdit(false);  // a cancel is never refused
    setColumnValue(QStringLiteral("BA"), t.ba, g);
    setColumnValue(QStringLiteral("Tutar"), t.tutar, g);
    setColumnValue(QStringLiteral("Borç"), t.ba == 0 ? t.tutar : 0.0, g);
    setColumnValue(QStringLiteral("Alacak"), t.ba == 1 ? t.tutar : 0.0, g);
    chckSvEnbld();
}

// Negative amounts are shown in brackets, not with a minus sign: -1250.5 becomes "(1.250,50)".
QString FrmMuhFisDetay::money(double v) const
{
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const QString s = tr.toString(std::fabs(v), 'f', 2);
    return v < 0 ? QLatin1Char('(') + s + QLatin1Char(')') : s;
}

// Works from the work copy and not from the grid, so a line still being typed is missing from the
// totals. That is why saving also requires that the grid has no unwritten row. It has to be called
// after each step that writes to the work copy or gives up a row.
void FrmMuhFisDetay::chckSvEnbld()
{
    QAction *save = actions_.value(QStringLiteral("Fiş_Kaydet"));
    double b = 0, a = 0;
    if (!prFisToplam(tempDB_, fisTip_, b, a)) {
        // Totals that cannot be read save nothing; said in the window's message line.
        message_->setText(QStringLiteral("Fiş toplamları okunamadı."));
        save->setEnabled(false);
        return;
    }
    status_.value(QStringLiteral("Borç"))->setText(money(b));
    status_.value(QStringLiteral("Alacak"))->setText(money(a));
    // Rounded because the difference of two sums can leave a tiny negative rest, which would be
    // shown as "(0,00)".
    status_.value(QStringLiteral("Bakiye"))->setText(money(r2(b - a)));
    // An unwritten line: nothing can be saved yet.
    save->setEnabled(!grid_->dataChanged() && fisKaydetEnabled(b, a, changed_));
}

// The printed lines come from the grid, the header from the work copy; unsaved but committed
// changes are therefore printed.
void FrmMuhFisDetay::MENU_FisYazdir()
{
    if (grid_->cellEditor())
        if (!grid_->endCellEdit(true))
            return;  // the refused value stays in its editor, named by the grid
    QString ref = QStringLiteral("(Yeni Fiş)"), date, text, codes[3];
    const ServiceDb::Rows r = ServiceDb::query(
        tempDB_, QStringLiteral("SELECT [Referans No], Tarih, [Açıklama], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM MUH_YevmiyeAna"));
    if (r.ok && !r.rows.isEmpty()) {
        const QVariantList &h = r.rows.first();
        // A reference number is padded to six digits, 42 to 000042. With 0 the text for a new
        // voucher stays.
        if (h.value(0).toInt() != 0)
            ref = QStringLiteral("%1").arg(h.value(0).toInt(), 6, 10, QLatin1Char('0'));
        const QDate d = FrmMuhToolGrid::asDate(h.value(1));
        date = d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        text = h.value(2).toString();
        for (int i = 0; i < 3; ++i)
            codes[i] = h.value(3 + i).toString();
    }
    const auto firm = [](const char *f) { return MdlQuxorGenel::firmValue(QString::fromUtf8(f)).toString(); };
    MdlGridToFrp::GridPrintSource src = MdlGridToFrp::puGridSource(grid_, gx_);
    src.fitColumns = true;
    src.headerTexts[0] = windowTitle() + QLatin1Char('\n') + firm("Adı") + QLatin1Char(' ') + firm("Soyadı") + QLatin1Char('\n') +
                         firm("Vergi Daire") + QLatin1Char(' ') + firm("Vergi Sicil No");
    src.headerTexts[1] = QStringLiteral("Fiş Tarihi : ") + date + QStringLiteral("\nReferans No : ") + ref +
                         QStringLiteral("\nAçıklama : ") + text;
    src.headerTexts[2] = QStringLiteral("Özel Kod [1] : %1\nÖzel Kod [2] : %2\nÖzel Kod [3] : %3").arg(codes[0], codes[1], codes[2]);
    src.footerTexts[0] = QStringLiteral("Yetkili\nİmza");
    src.footerTexts[1].clear();
    MdlGridToFrp::puGridFastReport_lng(src, 1);
}

// Lets the user choose columns and then decides from their visibility how amounts are entered: by
// side and amount when BA is visible, otherwise directly in Borç and Alacak.
void FrmMuhFisDetay::MENU_AlanlarVeOzellikler()
{
    MdlWQForm::gAracAl(QStringLiteral("Alanlar ve Özellikler"), gx_, false, true, true, true, true, true, false);
    // What can be typed follows the amount columns the user left visible.
    GridColumn *ba = grid_->columns().item(QStringLiteral("BA"));
    GridColumn *borc = grid_->columns().item(QStringLiteral("Borç"));
    // With both columns hidden there is nothing to decide by, so the present way of entry stays.
    if (!ba || !borc || (!ba->visible() && !borc->visible()))
        return;
    const bool byAmount = ba->visible();  // both visible: by side and amount
    const auto on = [this](const char *key, bool yes) { gx_->setColSelectable(QString::fromUtf8(key), yes); };
    // The side of these vouchers is fixed, so BA stays closed, and direct entry opens only the
    // column of their side: Borç for type 3, Alacak for type 2.
    if (fisTip_ == 2 || fisTip_ == 3) {
        on("BA", false);
        on("Tutar", byAmount);
        on("Borç", !byAmount && fisTip_ == 3);
        on("Alacak", !byAmount && fisTip_ == 2);
    } else {
        on("BA", byAmount);
        on("Tutar", byAmount);
        on("Borç", !byAmount);
        on("Alacak", !byAmount);
    }
    grid_->model()->refreshAll();
}

QString FrmMuhFisDetay::statusText(const QString &which) const
{
    QLabel *l = status_.value(which);
    return l ? l->text() : QString();
}

QString FrmMuhFisDetay::balanceBarText() const
{
    return lblHAdi_->text() + QLatin1Char('|') + lblBorc_->text() + QLatin1Char('|') + lblAlacak_->text() +
           QLatin1Char('|') + lblBakiye_->text();
}

bool FrmMuhFisDetay::DblRec_Checked() const
{
    QAction *a = actions_.value(QStringLiteral("DblRec_Check"));
    return a && a->isChecked();
}

// Shows the balance of the current line's account. The first use reads the sums of all accounts in
// one query, and later lines are answered from balances_. Only vouchers with a non-zero Kontrol
// count. balanceBusy_ keeps a nested call out, so each way out has to clear it.
void FrmMuhFisDetay::prHesapToplam()
{
    if (balanceBusy_)
        return;
    balanceBusy_ = true;
    updateTitle();
    const QString code = gx_->valueC(QStringLiteral("Hesap Kodu")).toString();
    // A hidden bar costs no query, and moving between lines of the same account shows nothing
    // anew.
    if (balanceBar_ && balanceBar_->isVisibleTo(this) && !code.isEmpty() && code != lastAccount_) {
        if (!balancesRead_) {
            WindowKit::BusyCursor busy;
            qx::DbRows rows;
            qx::DbStatus st;
            const bool read =
                MuhDb::rows(mainDB_,
                            QStringLiteral("SELECT D.[Hesap Kodu], %1, %2 FROM MUH_YevmiyeDetay AS D "
                                           "INNER JOIN MUH_YevmiyeAna AS A ON D.YevmiyeRowID = A.RowID WHERE ( A.Kontrol <> 0 ) "
                                           "GROUP BY D.[Hesap Kodu]")
                                .arg(MuhDb::sideSum(QStringLiteral("D.BA"), QStringLiteral("D.Tutar"), 0),
                                     MuhDb::sideSum(QStringLiteral("D.BA"), QStringLiteral("D.Tutar"), 1)),
                            {}, &rows, &st);
            busy.release();
            if (!read) {
                // No balance is shown as 0: the bar says it could not read them, and reads again next time.
                lblHAdi_->setText(QStringLiteral(" Hesap bakiyeleri okunamadı: ") + st.message);
                lblBorc_->clear();
                lblAlacak_->clear();
                lblBakiye_->clear();
                lastAccount_.clear();
                balanceBusy_ = false;
                return;
            }
            for (const auto &r : rows.rows)
                balances_.insert(r.at(0).toString(), {r.at(1).toDouble(), r.at(2).toDouble()});
            balancesRead_ = true;
        }
        // An account without entries isn't in the map and gives 0 for both sides.
        const QPair<double, double> v = balances_.value(code);
        lblHAdi_->setText(QStringLiteral(" (%1) - %2").arg(code, MUH_HesapADI(code, nullptr, mainDB_)));
        lblBorc_->setText(money(v.first));
        lblAlacak_->setText(money(v.second));
        lblBakiye_->setText(money(r2(v.first - v.second)));
        lastAccount_ = code;
    }
    balanceBusy_ = false;
}

void FrmMuhFisDetay::updateTitle()
{
    const QVariant d = headerRs_ ? headerRs_->value(0, 0) : QVariant();
    const QDate dd = FrmMuhToolGrid::asDate(d);
    const QString date = dd.isValid() ? dd.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    // The description is cut at 50 characters to keep the title on one line.
    paneTitle_->setText(date + QStringLiteral(" - ") + (headerRs_ ? headerRs_->value(0, 1).toString().left(50) : QString()));
}

// The header is committed to the work copy first, because the steps after it read the new values
// from there or from the record set.
void FrmMuhFisDetay::headerChanged(int colIndex)
{
    if (!header_->commitCurrentRow())
        return;  // the refused row was named and stays: nothing runs
    if (header_->columns().item(colIndex)->key() == QLatin1String("Tarih")) {
        const double day = qx::dayNumber(FrmMuhToolGrid::asDate(headerRs_->value(0, 0)));
        // The voucher's date becomes the upper limit for the dates typed in the lines.
        gx_->setMaxDate(day);
        // Applies the same limit to lines already in the work copy. Only if that changed something
        // are they read again, and the cursor goes back to its row and column.
        if (fisEvrakTarihiSinirla(tempDB_, day)) {
            const int row = grid_->row(), c = grid_->col();
            rs_->load();
            grid_->rebind(true);
            grid_->setRow(row);
            grid_->setCol(c);
        }
    }
    updateTitle();
    changed_ = true;
    chckSvEnbld();
}

// Closes the entry in progress, header before lines, and stops at the first refusal. Both saving
// and settling call it first, because the save reads the work copy and would miss anything still
// in an editor.
bool FrmMuhFisDetay::commitPending()
{
    if (header_->cardView() && header_->cardView()->isEditing())
        if (!header_->cardView()->finishEdit(true))
            return false;  // the refused value stays in its editor, named by the grid
    if (!header_->commitCurrentRow())
        return false;  // the refused row was named and stays: nothing runs
    if (grid_->cellEditor())
        if (!grid_->endCellEdit(true))
            return false;  // the refused value stays in its editor, named by the grid
    if (grid_->dataChanged() && !grid_->commitCurrentRow())
        return false;
    return true;
}

void FrmMuhFisDetay::MENU_FisKaydet()
{
    QX_TRACE("FrmMuhFisDetay", "MENU_FisKaydet");
    // A commit can open a message box that keeps handling events, so a second save could start
    // before the first has ended. Each return below has to clear the flag again.
    if (saving_)
        return;
    saving_ = true;
    if (!MuhRun::puYazmaYetkisi_bln()) {
        saving_ = false;
        return;
    }
    if (!commitPending()) {
        saving_ = false;  // the refused value or row was named by its grid and stays
        return;
    }
    // The state shown so far was worked out with the line still unwritten; after the commit it has
    // to be checked anew.
    chckSvEnbld();
    if (!actions_.value(QStringLiteral("Fiş_Kaydet"))->isEnabled()) {
        saving_ = false;
        return;
    }
    WindowKit::BusyCursor busy;
    const qint32 stored = prFisKayit(mainDB_, tempDB_, fisRowId_);
    busy.release();
    saving_ = false;
    if (stored == 0)
        return;
    // Cleared before the window may close, so no question about changes follows a successful save.
    changed_ = false;
    // New lines carry the voucher's id, which is set again here after the save.
    rs_->defaults.insert(fYevmiye, fisRowId_);
    readLines();
    if (actions_.value(QStringLiteral("Save1"))->isChecked()) {
        finishClose();
        return;
    }
    chckSvEnbld();
    prHesapToplam();
    prStokGridRead();
}

// Returns true when the window may close. A voucher without changes closes without a question, one
// that can be saved offers saving, and one that can't asks whether to discard. A half-typed line
// counts as not savable.
bool FrmMuhFisDetay::askClose()
{
    if (grid_->cellEditor())
        if (!grid_->endCellEdit(true))
            return false;  // the refused value stays in its editor, named by the grid
    const bool pending = grid_->dataChanged();
    if (!changed_ && !pending)
        return true;
    if (!pending)
        chckSvEnbld();
    if (!pending && actions_.value(QStringLiteral("Fiş_Kaydet"))->isEnabled()) {
        qx::MessageRequest req;
        req.text = QStringLiteral("Çıkmadan önce\r\nDeğişiklikler kayıt edilsin mi?");
        req.buttons = qx::MsgYesNoCancel;
        req.icon = qx::IconQuestion;
        req.defaultButton = 1;
        const int a = qx::showMessage(req);
        if (a == qx::ResCancel)
            return false;
        if (a == qx::ResYes) {
            // With Save1 ticked the save closes the window itself; the finishClose that reject()
            // calls afterwards then finds closing_ set and does nothing.
            actions_.value(QStringLiteral("Save1"))->setChecked(true);
            MENU_FisKaydet();
            // The flag still being set means that the save didn't go through, so the window stays
            // open.
            return changed_ ? false : true;
        }
        return true;
    }
    qx::MessageRequest req;
    req.text = QStringLiteral("Değişiklikler iptal edilecek emin misiniz?");
    req.buttons = qx::MsgYesNo;
    req.icon = qx::IconQuestion;
    req.defaultButton = 1;
    return qx::showMessage(req) == qx::ResYes;
}

// The single way out for saving, cancelling and quitting; a second call has no effect. On a
// program shutdown the voucher is settled without a question. Otherwise the settings are stored
// and the voucher's lock is released.
void FrmMuhFisDetay::finishClose()
{
    if (closing_)
        return;
    if (MdlCtlForm::puQuit_bln())
        settleVoucher();
    // Set before the dialog is rejected, so that a close event or another reject() arriving from
    // there passes straight through.
    closing_ = true;
    if (!MdlCtlForm::puQuit_bln()) {
        paramWrite();
        // No pending line is written on the way out.
        grid_->cancelRowEdit();
        MuhFisKilit::release(fisRowId_);
    }
    QDialog::reject();
}

void FrmMuhFisDetay::reject()
{
    // The decision has already been made, so nothing is asked again.
    if (closing_) {
        QDialog::reject();
        return;
    }
    if (MdlCtlForm::puQuit_bln() || askClose())
        finishClose();
}

void FrmMuhFisDetay::closeEvent(QCloseEvent *e)
{
    if (closing_) {
        e->accept();
        return;
    }
    // The close event is refused and reject() takes over, so the window's close button asks the
    // same question as Esc.
    e->ignore();
    reject();
}

void FrmMuhFisDetay::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FrmMuhFisDetay::paramRead()
{
    using namespace MdlQuxorGenel;
    const QVariant checked = PRMValue(PrmRead, QStringLiteral("DBL_REC"), QStringLiteral("CHECKED"), PrmTaxpayerYear, 0);
    // Ticking the entry raises toggled, which also enables the entry for the account codes.
    actions_.value(QStringLiteral("DblRec_Check"))->setChecked(checked.toInt() != 0);
    dblRec_ = dblRecHazirla(PRMValue(PrmRead, QStringLiteral("DBL_REC"), QStringLiteral("HESAPKOD"), PrmTaxpayerYear,
                                     QString()).toString());
    const QString mode = PRMValue(PrmRead, QStringLiteral("FISDETAY"), QStringLiteral("SAVEQUIT"), PrmTaxpayerYear,
                                  QStringLiteral("Save1")).toString();
    // Anything other than "Save0" counts as Save1.
    actions_.value(mode == QLatin1String("Save0") ? QStringLiteral("Save0") : QStringLiteral("Save1"))->setChecked(true);
    const QVariant bal = PRMValue(PrmRead, QStringLiteral("FIS_DETAY"), QStringLiteral("Hesap_Bakiyeleri"), PrmTaxpayerYear, 1);
    actions_.value(QStringLiteral("Hesap_Bakiyeleri"))->setChecked(bal.toString() != QLatin1String("0"));
    // Set directly as well, because setChecked raises no signal when the state stays the same, and
    // the entry already starts ticked.
    balanceBar_->setVisible(bal.toString() != QLatin1String("0"));
}

void FrmMuhFisDetay::paramWrite()
{
    using namespace MdlQuxorGenel;
    // Sections, keys and scope must be those of paramRead, or the settings are not found again at
    // the next opening.
    PRMValue(PrmWrite, QStringLiteral("DBL_REC"), QStringLiteral("CHECKED"), PrmTaxpayerYear, DblRec_Checked() ? 1 : 0);
    PRMValue(PrmWrite, QStringLiteral("DBL_REC"), QStringLiteral("HESAPKOD"), PrmTaxpayerYear, dblRec_.text);
    PRMValue(PrmWrite, QStringLiteral("FISDETAY"), QStringLiteral("SAVEQUIT"), PrmTaxpayerYear,
             actions_.value(QStringLiteral("Save0"))->isChecked() ? QStringLiteral("Save0") : QStringLiteral("Save1"));
    PRMValue(PrmWrite, QStringLiteral("FIS_DETAY"), QStringLiteral("Hesap_Bakiyeleri"), PrmTaxpayerYear,
             actions_.value(QStringLiteral("Hesap_Bakiyeleri"))->isChecked() ? 1 : 0);
}

// --- VAT split ------------------------------------------------------------------------

bool FrmMuhFisDetay::gf_bln_kdvEnabled(double xv_dbl_tutar) const
{
    // Only the new row can be split: the typed row is dropped and its parts are written in its
    // place, which would not work for a line already stored.
    return xv_dbl_tutar > 0 && grid_ && grid_->isNewRowPosition(grid_->row());
}

void FrmMuhFisDetay::MENU_KdvIslem()
{
    if (!actions_.value(QStringLiteral("Kdv_Hesaplama"))->isEnabled())
        return;
    gf_bln_kdvIslem(gx_);
}

bool FrmMuhFisDetay::prKdvIslemGet_bln(QString &hesap, double &oran, int &tip)
{
    return MuhToolGrid::kdvBilgi(this, hesap, oran, tip, fisTip_);
}

bool FrmMuhFisDetay::gf_bln_kdvIslem(clsGridEX *xv_cls_grid)
{
    QX_TRACE("FrmMuhFisDetay", "gf_bln_kdvIslem");
    if (kdvBusy_ || !xv_cls_grid)
        return false;
    kdvBusy_ = true;
    // Clears the flag on each of the many returns below, so a refused or cancelled split doesn't
    // block the next one.
    struct Reset {
        bool &b;
        ~Reset() { b = false; }
    } reset{kdvBusy_};
    GridControl *g = xv_cls_grid->gridObject();
    if (g->cellEditor())
        if (!g->endCellEdit(true))
            return false;  // the refused value stays in its editor, named by the grid
    // The dialog starts from the last choice. It works on copies, so a cancel leaves the
    // remembered values alone.
    QString hesap = kdvHesap_;
    double oran = kdvOran_;
    int tip = kdvTip_;
    const bool chosen = prKdvIslemGet_bln(hesap, oran, tip);
    activateWindow();
    g->tableView()->setFocus();
    if (!chosen)
        return false;
    kdvHesap_ = hesap;
    kdvOran_ = oran;
    kdvTip_ = tip;
    // The typed row: its own values, the new-row defaults for what was left empty.
    const auto val = [&](const QString &key, int field) {
        const QVariant v = xv_cls_grid->valueC(key);
        return qx::isEmptyOrNull(v) && xv_cls_grid == gx_ ? rs_->defaults.value(field) : v;
    };
    FisUretSatir typed;
    typed.hesapKodu = val(QStringLiteral("Hesap Kodu"), fHesap).toString().trimmed();
    typed.stok = val(QStringLiteral("Stok"), fStok).toInt() != 0;
    typed.evrakNo = val(QStringLiteral("Evrak No"), fEvrakNo).toString();
    typed.evrakTuru = val(QStringLiteral("Evrak Türü"), fTur).toInt();
    typed.evrakTarihi = val(QStringLiteral("Evrak Tarihi"), fEvrakTarihi);
    typed.aciklama = val(QStringLiteral("Açıklama"), fAck).toString();
    typed.ba = val(QStringLiteral("BA"), fBA).toInt();
    typed.ozelKod1 = val(QStringLiteral("Özel Kod 1"), fOK1).toString();
    typed.ozelKod2 = val(QStringLiteral("Özel Kod 2"), fOK2).toString();
    typed.ozelKod3 = val(QStringLiteral("Özel Kod 3"), fOK3).toString();
    typed.spclTag = val(QStringLiteral("SpclTag"), fTag).toString();
    // The amount has no fallback to the defaults: it has to be typed in the row itself.
    const double tutar = r2(xv_cls_grid->valueC(QStringLiteral("Tutar")).toDouble());
    if (typed.hesapKodu.isEmpty() || tutar <= 0)
        return false;
    const KdvAyrim amounts = kdvAyir(tutar, oran, tip);
    if (DblRec_Checked()) {
        DblRecSorgu display;
        // Checked with the net amount, since that is what the line will carry after the split. The
        // id is 0 because the line doesn't exist yet.
        const int n = MUH_DblRec_Check(display, fisRowId_, 0, typed.hesapKodu, typed.evrakNo, typed.aciklama, typed.ba,
                                       amounts.net, dblRec_, tempDB_, mainDB_);
        if (!dblRecDevam(n, display))
            return false;
    }
    // Read before the row is cancelled and before new defaults are set; the typed row's stock
    // movements wait under this key.
    const qint32 tmpKey = rs_->defaults.value(fRowID).toInt();
    // The typed row is not written itself: its split is.
    g->cancelRowEdit();
    qx::DbStatus st;
    // Only collection and payment vouchers pass a cash account; the others pass an empty one.
    const QString kasa = fisTip_ == 2 || fisTip_ == 3 ? kasaHesap() : QString();
    if (!fisKdvAyir(tempDB_, fisRowId_, typed, amounts, hesap, kasa, tmpKey, &st)) {
        MuhRapor::mesaj(this, QStringLiteral("Kdv satırları yazılamadı.") +
                                  (st.message.isEmpty() ? QString() : QLatin1Char('\n') + st.message));
        return false;
    }
    // The next line starts as the typed one did, without an amount.
    for (const auto &[f, v] : {std::pair{int(fHesap), QVariant(typed.hesapKodu)}, std::pair{int(fTur), QVariant(typed.evrakTuru)},
                               std::pair{int(fEvrakNo), QVariant(typed.evrakNo)}, std::pair{int(fEvrakTarihi), typed.evrakTarihi},
                               std::pair{int(fAck), QVariant(typed.aciklama)}, std::pair{int(fBA), QVariant(typed.ba)},
                               std::pair{int(fOK1), QVariant(typed.ozelKod1)}, std::pair{int(fOK2), QVariant(typed.ozelKod2)},
                               std::pair{int(fOK3), QVariant(typed.ozelKod3)}, std::pair{int(fTag), QVariant(typed.spclTag)}})
        rs_->defaults.insert(f, v);
    // The old key has been used by the split, so the next new line gets its own.
    rs_->defaults.insert(fRowID, STK_TmpKayitID());
    reloadLines();
    changed_ = true;
    chckSvEnbld();
    grid_->tableView()->scrollToBottom();
    return true;
}

// --- stock lines ------------------------------------------------------------------------

void FrmMuhFisDetay::amountButtons()
{
    // The stock button isn't offered in opening and closing vouchers; prTutarButtonClick refuses
    // the same two types.
    if (!grid_ || fisTip_ == 1 || fisTip_ == 5)
        return;
    const QString code = gx_->valueC(QStringLiteral("Hesap Kodu")).toString();
    // The lookup is made for its second result, whether the account keeps stock; the name is not
    // used here.
    bool stock = false;
    if (!code.isEmpty())
        MUH_HesapADI(code, &stock, mainDB_);
    for (const QString &k : {QStringLiteral("Tutar"), QStringLiteral("Borç"), QStringLiteral("Alacak")})
        if (GridColumn *c = grid_->columns().item(k))
            c->setButtonStyle(stock ? 1 : 0);
}

// Opens the stock movements of the current line and takes their total as the line's amount. Only
// accounts that keep stock get this far. The movements are stored in the work copy under the
// line's key, before the line itself is written.
void FrmMuhFisDetay::prTutarButtonClick(const QString &colKey)
{
    QX_TRACE("FrmMuhFisDetay", "prTutarButtonClick");
    if (fisTip_ == 1 || fisTip_ == 5)
        return;
    const QString code = gx_->valueC(QStringLiteral("Hesap Kodu")).toString();
    bool stock = false;
    // The comma operator runs the lookup first, which sets stock, and then tests it; for an empty
    // code it isn't run.
    if (code.isEmpty() || (MUH_HesapADI(code, &stock, mainDB_), !stock)) {
        MuhRapor::mesaj(this, QStringLiteral("Stok hareketleri yalnız stok girişli hesaplarda girilir."));
        return;
    }
    const int r = grid_->sourceRowAt(grid_->row());
    const qint32 key = r >= 0 ? rs_->get(r, fRowID).toInt() : rs_->defaults.value(fRowID).toInt();
    QVariant baV = gx_->valueC(QStringLiteral("BA"));
    if (qx::isEmptyOrNull(baV))
        baV = rs_->defaults.value(fBA);
    // The clicked column can fix the side: Borç gives 0 and Alacak 1, while Tutar keeps the line's
    // own.
    const int ba = colKey == QStringLiteral("Borç") ? 0 : colKey == QLatin1String("Alacak") ? 1 : baV.toInt();
    if (grid_->cellEditor())
        if (!grid_->endCellEdit(true))
            return;  // the refused value stays in its editor, named by the grid
    bool hasRows = false;
    double total = 0;
    const bool confirmed = MUH_STOKHareket(hasRows, total, stokHareketTipi(fisTip_, ba), key, tempDB_, stokVarsayilanKod(code), this);
    activateWindow();
    grid_->tableView()->setFocus();
    if (!confirmed)
        return;
    setColumnValue(QStringLiteral("Stok"), hasRows ? -1 : 0);
    // Without movements only the flag is cleared; the amount typed by hand stays.
    if (hasRows) {
        setColumnValue(QStringLiteral("BA"), ba);
        setColumnValue(QStringLiteral("Tutar"), r2(total));
        setColumnValue(QStringLiteral("Borç"), ba == 0 ? r2(total) : 0.0);
        setColumnValue(QStringLiteral("Alacak"), ba == 1 ? r2(total) : 0.0);
    }
    prStokGridRead();
    chckSvEnbld();
}

void FrmMuhFisDetay::prStokGridRead()
{
    // The preview is read only while its pane is visible.
    if (!stok_ || !stok_->isVisibleTo(this))
        return;
    const int r = grid_->sourceRowAt(grid_->row());
    const qint32 key = r >= 0 ? rs_->get(r, fRowID).toInt() : rs_->defaults.value(fRowID).toInt();
    stokRs_ = std::make_shared<MuhKartKaydi>(
        QStringList{QStringLiteral("Kod"), QStringLiteral("Adı"), QStringLiteral("Miktar"), QStringLiteral("Birim Fiyat"),
                    QStringLiteral("Toplam Tutar")},
        QList<int>{GridDataType::Text, GridDataType::Text, GridDataType::Double, GridDataType::Double, GridDataType::Double});
    // The new row's movements wait under the temporary key and show too.
    QList<QVariantList> moves;
    QString why;
    if (!stokOnizleme(tempDB_, mainDB_, key, &moves, &why))
        MuhRapor::mesaj(this, why);
    // Each movement becomes a row in a set that lives only for this display; nothing typed there
    // reaches the work copy from here.
    for (const QVariantList &v : std::as_const(moves)) {
        const int i = stokRs_->addNew();
        for (int f = 0; f < v.size(); ++f)
            stokRs_->setValue(i, f, v.at(f));
    }
    stok_->setRecordSet(stokRs_);
}

namespace MuhFisPencere {

// Has to run before other code asks for the voucher editor or the header dialog, because they
// reach this window through the handlers registered here.
void bind()
{
    FrmMuh_Ana::setGoToOpener(2, &openFisAna);
    setFisEditorHandler([](FisEditorIstek &r) {
        FrmMuhFisDetay w(QApplication::activeWindow());
        // All four values are needed before open(), which builds the menu, the record sets and the
        // first read from them.
        w.setFisRowId(r.fisRowId);
        w.setFisTip(r.fisTip);
        w.setTempDB(r.tempDB);
        w.setMainDB(r.mainDB);
        w.open();
        w.runModal();
        // A new voucher may have been given its id during the save, so the request carries it back
        // to the caller.
        r.fisRowId = w.fisRowId();
    });
    setFisBaslikHandler([](int kind, bool dateSelectable, FisBaslik &v) {
        return MuhToolGrid::fisBilgi(QApplication::activeWindow(), kind, dateSelectable, v);
    });
}

}  // namespace MuhFisPencere

#include "moc_FrmMuhFisDetay.cpp"
