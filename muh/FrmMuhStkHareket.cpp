/*
 * A modal grid window in which the stock movements of one source, kind and link are typed, priced
 * and stored. load() asks STK_HareketModu for the mode (table, query, columns, defaults), and the
 * window and StokHareketKayitlari then both work from that mode. A typed code passes kodGirildi
 * and is filled by kodDoldur, amounts go through degerHesapla, and leaving the row ends in
 * StokHareketKayitlari::update. MUH_STOKHareket runs the window and hands back its result. The
 * flags changed_ and confirmed_ decide in kapat() whether the user is asked and what isOK()
 * reports.
 */
#include "muh/FrmMuhStkHareket.h"

#include "ui/forms/MdlCtlForm.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MdlMuhasebe_StokPencere.h"
#include "reports/StokRapor.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "muh/core/ClsSTK.h"
#include "muh/core/MdlMuhasebe_Stok.h"
#include "muh/core/MdlMuhasebe_StokIslem.h"
#include "muh/core/MuhDb.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtCore/QTimer>
#include <QtWidgets/QVBoxLayout>

using namespace MdlMuhasebe;

namespace {

// The names are both the record set's field names and, through setDataField, the keys the grid
// columns bind to. Renaming one here means renaming it in the column table of load() and in the
// cell() and setCell() calls.
const QStringList &stokFields()
{
    // The order must match enum SF, because a field is addressed by its position in either one.
    static const QStringList f{QStringLiteral("RowID"), QStringLiteral("KayıtID"),     QStringLiteral("Kod"),
                               QStringLiteral("Adı"),   QStringLiteral("BA"),          QStringLiteral("Miktar"),
                               QStringLiteral("Birim Fiyat"), QStringLiteral("Tip"), QStringLiteral("Toplam Tutar"),
                               QStringLiteral("İade")};
    return f;
}
// These values index Record::v, the pending map and the defaults. sCount has to stay last, since
// it sizes each record and ends the field loops.
enum SF { sRowID, sKayit, sKod, sAdi, sBA, sMiktar, sFiyat, sTip, sTutar, sIade, sCount };

}  // namespace

// The movements of the window's mode. A written row goes to its table at
// once; a new row takes its RowID from the mode's reservation. "Adı" is the
// card's name, never stored.
class StokHareketKayitlari : public BufferedRecordSet
{
public:
    StokHareketKayitlari(qx::DbConnectionPtr cn, StkHareketModu mode, int source, int kind)
        : cn_(std::move(cn)), mode_(std::move(mode)), source_(source), kind_(kind)
    {
    }

    // Reads the mode's query into memory. The old rows are dropped first, so a failed read leaves
    // the set empty with the reason in error_.
    bool load()
    {
        recs_.clear();
        qx::DbRows r;
        qx::DbStatus st;
        if (!MuhDb::rows(cn_, mode_.sql, mode_.params, &r, &st)) {
            error_ = st.message;
            return false;
        }
        for (const auto &row : r.rows) {
            Record rec;
            // The vector has a slot for the name though the query does not deliver one, so the
            // positions shift by one after it: BA is field 4 here but column 3 of the query, and
            // İade is field 9 from column 8. A mode's query must keep this column order.
            rec.v = QVector<QVariant>(sCount);
            // The query's fields are ours less the name.
            for (int i = 0, j = 0; i < sCount; ++i)
                if (i != sAdi)
                    rec.v[i] = row.value(j++);
            recs_ << rec;
        }
        return true;
    }
    int fieldCount() const override { return sCount; }
    QString fieldName(int f) const override { return stokFields().value(f); }
    int fieldType(int f) const override
    {
        // The amounts are doubles so that the grid sorts and formats them as numbers. The ids, BA
        // and Tip fall to the default as integers.
        switch (f) {
        case sMiktar:
        case sFiyat:
        case sTutar:
            return GridDataType::Double;
        case sKod:
        case sAdi:
            return GridDataType::Text;
        case sIade:
            return GridDataType::Boolean;
        default:
            return GridDataType::Integer;
        }
    }
    // Counts rows that exist in the table. With two stored rows and one just begun the result is
    // 2, while recordCount() may count the new one as well.
    int writtenCount() const
    {
        int n = 0;
        for (const Record &r : recs_)
            n += r.isNew ? 0 : 1;
        return n;
    }
    // A row out of range gives an invalid QVariant. The name is worked out from the current code
    // unless one was set during typing, so it follows the code without being loaded.
    QVariant value(int r, int f) const override
    {
        if (!has(r))
            return QVariant();
        if (f == sAdi && !recs_.at(r).pending.contains(sAdi)) {
            const QString code = get(r, sKod).toString().trimmed();
            return code.isEmpty() ? QString() : name(code);
        }
        return get(r, f);
    }
    // Looks the code up once and answers from the cache afterwards, as the grid asks for the name
    // on each paint. The not-found text is cached too, which is why forgetName() must be called
    // once a card has been created for the code.
    QString name(const QString &code) const
    {
        auto it = names_.constFind(code);
        if (it == names_.constEnd()) {
            double price = 0, rate = 0;
            it = names_.insert(code, STK_StokAdiBul(code, price, rate, 3));
        }
        return *it;
    }
    // Makes the next name() call look the card up again.
    void forgetName(const QString &code) { names_.remove(code); }
    // setValue keeps the name too, for the row being typed; it is never written.
    bool update(int r) override
    {
        // The pending edits are laid over a copy, so a failed statement leaves the record and its
        // pending values as they were for another attempt.
        const Record &rec = recs_[r];
        QVector<QVariant> v = rec.v;
        for (auto it = rec.pending.constBegin(); it != rec.pending.constEnd(); ++it)
            v[it.key()] = it.value();
        // The code is cut to the same 25 characters the grid column accepts. Rounding happens here
        // as well as in the cells, so the stored figures are rounded whichever way they reached
        // the row.
        v[sKod] = v[sKod].toString().trimmed().left(25);
        v[sMiktar] = ClsSTK::RoundBRM(v[sMiktar]);
        v[sFiyat] = ClsSTK::RoundBRM(v[sFiyat]);
        v[sTutar] = ClsSTK::RoundTTL(v[sTutar]);
        v[sIade] = mdlMainLibrary::gf_bln_toBoolean(v[sIade]);
        qx::DbStatus st;
        // Both statements take these eight values in this order. The INSERT puts the RowID in
        // front of them and the UPDATE adds it behind for its WHERE clause, so a new column has to
        // be added to the list and to both texts at the same position.
        const QVariantList values{v[sKayit], v[sKod], v[sBA], v[sMiktar], v[sFiyat], v[sTip], v[sTutar], MuhDb::flag(v[sIade].toBool())};
        if (rec.isNew) {
            // The number is drawn before the INSERT because the RowID is supplied by this code.
            // Zero or less means none could be had, and the row then stays new.
            const qint32 id = STK_YeniHareketId(source_, kind_, cn_, mdlQuxorDB::puCn_ado(1));
            if (id <= 0) {
                error_ = QStringLiteral("Stok hareketine numara alınamadı.");
                return false;
            }
            if (!MuhDb::exec(cn_,
                             QStringLiteral("INSERT INTO ") + mode_.tablo +
                                 QStringLiteral(" ( RowID, [KayıtID], Kod, BA, Miktar, [Birim Fiyat], Tip, [Toplam Tutar], [İade] ) "
                                                "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                             QVariantList{id} + values, &st)) {
                error_ = st.message;
                return false;
            }
            v[sRowID] = id;
        } else if (!MuhDb::exec(cn_,
                                QStringLiteral("UPDATE ") + mode_.tablo +
                                    QStringLiteral(" SET [KayıtID] = ?, Kod = ?, BA = ?, Miktar = ?, [Birim Fiyat] = ?, Tip = ?, "
                                                   "[Toplam Tutar] = ?, [İade] = ? WHERE ( RowID = ? )"),
                                values + QVariantList{v[sRowID]}, &st)) {
            error_ = st.message;
            return false;
        }
        // Reached after the statement has succeeded; from here the record holds the trimmed and
        // rounded values and, for a new row, its RowID.
        written(r, v);
        return true;
    }
    bool remove(int r) override
    {
        if (!has(r))
            return false;
        qx::DbStatus st;
        // A row that was never written has nothing in the table and is just dropped from memory.
        // For a stored row the DELETE comes first, so a failure keeps it in the list.
        if (!recs_[r].isNew &&
            !MuhDb::exec(cn_, QStringLiteral("DELETE FROM ") + mode_.tablo + QStringLiteral(" WHERE ( RowID = ? )"),
                         {recs_[r].v[sRowID]}, &st)) {
            error_ = st.message;
            return false;
        }
        recs_.removeAt(r);
        return true;
    }
    QString source() const override { return mode_.tablo; }

private:
    qx::DbConnectionPtr cn_;
    StkHareketModu mode_;
    int source_, kind_;
    // Mutable because the const value() and name() fill it while the grid is reading.
    mutable QHash<QString, QString> names_;
};

FrmMuhStkHareket::FrmMuhStkHareket(QWidget *parent) : ModuleWindow(parent, {})
{
    setObjectName(QStringLiteral("FrmMuhStkHareket"));
    setProperty("quxorModule", 3);
}

FrmMuhStkHareket::~FrmMuhStkHareket()
{
    // Edits are settled while the grid, the record set and the connection still exist. After that
    // the order is grid, rows, connection, each letting go of the next.
    settleBeforeDelete();
    // The rows let go of the opener's connection with the window.
    if (grid_) {
        grid_->cancelRowEdit();
        grid_->setRecordSet(nullptr);
    }
    rs_.reset();
    cn_.reset();
}

void FrmMuhStkHareket::settleEdits() { settleRows({grid_}); }

// A row that was begun but not stored does not count, so the caller learns whether the table holds
// movements.
bool FrmMuhStkHareket::hasRows() const { return rs_ && rs_->writtenCount() > 0; }

void FrmMuhStkHareket::buildMenu()
{
    QMenu *m = chrome_->addMenu(QStringLiteral("&İşlem"));
    // The save and return items and their separator are created hidden in every mode. load() shows
    // the ones the mode wants, and it looks them up by key, so they have to exist even where they
    // are never seen.
    addItem(m, QStringLiteral("Kayıt"), QStringLiteral("Kayıt"), QKeySequence(Qt::CTRL | Qt::Key_K))->setVisible(false);
    addItem(m, QStringLiteral("İade"), QStringLiteral("İade"), QKeySequence(), true)->setVisible(false);
    QAction *sep = m->addSeparator();
    sep->setVisible(false);
    actions_.insert(QStringLiteral("Sep1"), sep);
    addItem(m, QStringLiteral("Ön İzleme"), QStringLiteral("Ön İzleme"));
    QMenu *r = chrome_->addMenu(QStringLiteral("&Raporlar"));
    addItem(r, QStringLiteral("Yıllık Stok Hareketleri"), QStringLiteral("Yıllık Stok Hareketleri"), QKeySequence(Qt::Key_F6));
    addItem(r, QStringLiteral("Aylık Stok Hareketleri"), QStringLiteral("Aylık Stok Hareketleri"), QKeySequence(Qt::Key_F7));
    MuhStokPencere::aracMenusu(
        chrome_->addMenu(QStringLiteral("&Araç")),
        [this](QMenu *m, const QString &key, const QKeySequence &shortcut) { addItem(m, key, key, shortcut); }, false);
}

// Builds the window and reads the rows; the source, kind, link and connection must be set before
// the call, as the mode is derived from them. Without a connection it returns false before
// anything is built.
bool FrmMuhStkHareket::load()
{
    QX_TRACE("FrmMuhStkHareket", "Form_Load");
    if (!cn_)
        return false;
    const StkHareketModu mode = STK_HareketModu(source_, kind_, link_);
    setWindowTitle(mode.baslik);
    auto *lay = new QVBoxLayout(this);
    // The chrome has to exist before buildMenu(), which adds its menus to it.
    makeChrome(mode.ayarYolu);
    chrome_->form()->setSBarVisible(false);
    buildMenu();

    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    const struct {
        const char *key, *caption, *format;
        int width;
        bool shown;
    } cols[] = {{"RowID", "RowID", "", 800, false},
                {"KayıtID", "KayıtID", "", 800, false},
                {"Kod", "Stok Kodu", "", 1800, true},
                {"Adı", "Adı", "", 3200, true},
                {"BA", "Giriş/Çıkış", "", 1100, mode.baGoster},
                {"Miktar", "Miktar", "#,##0.0000", 1300, true},
                {"Birim Fiyat", "Birim Fiyat", "#,##0.0000", 1300, true},
                {"Tip", "Tip", "", 600, false},
                {"Toplam Tutar", "Toplam Tutar", "#,##0.00", 1500, true},
                {"İade", "İade", "", 600, false}};
    for (const auto &c : cols) {
        GridColumn *col = grid_->columns().add(QString::fromUtf8(c.key));
        col->setCaption(QString::fromUtf8(c.caption));
        col->setDataField(QString::fromUtf8(c.key));
        col->setWidth(c.width);
        col->setVisible(c.shown);
        // A non-empty format marks a figure column, which then also gets numeric sorting and right
        // alignment.
        if (*c.format) {
            col->setFormat(QString::fromUtf8(c.format));
            col->setSortType(GridCodes::SortNumeric);
            col->setTextAlignment(GridCodes::AlignRight);
        }
    }
    // The cell buttons of the code and the total arrive in colButtonClick below: the first opens
    // the card list, the second takes the VAT out of the total.
    grid_->columns().item(QStringLiteral("Kod"))->setButtonStyle(1);
    grid_->columns().item(QStringLiteral("Kod"))->setMaxLength(25);
    grid_->columns().item(QStringLiteral("Toplam Tutar"))->setButtonStyle(1);
    // Where the mode hides the direction column, no list is needed and new rows take the direction
    // from mode.ba.
    if (mode.baGoster) {
        GridColumn *ba = grid_->columns().item(QStringLiteral("BA"));
        ba->setEditType(GridCodes::EditDropDown);
        ba->setHasValueList(true);
        ba->valueList().add(0, QStringLiteral("Giren"));
        ba->valueList().add(1, QStringLiteral("Çıkan"));
    }
    grid_->setDataMode(1);
    grid_->setAllowAddNew(true);
    grid_->setAllowDelete(true);
    grid_->setFrozenColumns(2);
    grid_->setRecordNavigatorString(QStringLiteral("KAYIT:|-"));
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->setFormChrome(chrome_->form());
    gx_->setColSelectable(QStringLiteral("Adı"), false);
    lay->addWidget(grid_);

    rs_ = std::make_shared<StokHareketKayitlari>(cn_, mode, source_, kind_);
    // A new row starts with the mode's own Tip and KayıtID. iadeDegistir() updates by exactly
    // these two fields, so a row with other values would miss the return flag.
    rs_->defaults.insert(sBA, mode.ba);
    rs_->defaults.insert(sTip, mode.tip);
    rs_->defaults.insert(sKayit, mode.kayitId);
    rs_->defaults.insert(sIade, false);
    rs_->defaults.insert(sMiktar, 0.0);
    rs_->defaults.insert(sFiyat, 0.0);
    rs_->defaults.insert(sTutar, 0.0);
    action(QStringLiteral("Kayıt"))->setVisible(mode.kayitGoster);
    action(QStringLiteral("İade"))->setVisible(mode.iadeGoster);
    action(QStringLiteral("Sep1"))->setVisible(mode.kayitGoster || mode.iadeGoster);

    // The code is checked before the cell accepts it, and cancel refuses it. An empty code is let
    // through here; the row test in beforeUpdate holds such a row back.
    connect(grid_, &GridControl::beforeCellCommit, this,
            [this](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
                GridColumn *c = grid_->columns().item(colIndex);
                if (c && c->key() == QLatin1String("Kod") && !qx::isEmptyOrNull(*value) && !value->toString().trimmed().isEmpty()) {
                    *value = value->toString().trimmed();
                    kodGirildi(value->toString(), cancel);
                }
            });
    // A new code proposes price, quantity and total, while a changed figure recalculates the
    // others. Both need the value already in the cell, hence after the update.
    connect(gx_, &clsGridEX::afterColUpdate, this, [this](int colIndex) {
        const QString key = grid_->columns().item(colIndex)->key();
        if (key == QLatin1String("Kod"))
            kodDoldur();
        else
            degerHesapla(key);
    });
    connect(gx_, &clsGridEX::colButtonClick, this, [this](int colIndex) {
        const QString key = grid_->columns().item(colIndex)->key();
        if (key == QLatin1String("Kod"))
            kodListe();
        else if (key == QLatin1String("Toplam Tutar"))
            kdvAyir();
    });
    connect(gx_, &clsGridEX::beforeUpdate, this, [this](bool *cancel) {
        // A row without a code, or without quantity and amount, stays unwritten.
        if (!STK_SatirYazilir(cell(QStringLiteral("Kod")).toString(), cell(QStringLiteral("Miktar")).toDouble(),
                              cell(QStringLiteral("Toplam Tutar")).toDouble()))
            *cancel = true;
    });
    // changed_ is raised once a row is really stored, not while it is typed, so an abandoned row
    // does not bring up the question in kapat().
    connect(gx_, &clsGridEX::afterUpdate, this, [this] {
        changed_ = true;
        gx_->colMoveFirst();
    });
    // Delete on a row (not while a cell is typed in): the mode's rules, then the question.
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*key != 46 || *shift != 0 || grid_->cellEditor())
            return;
        *key = 0;
        satirSil();
    });
    connect(gx_, &clsGridEX::rowColChange, this, [this](int, int) { raporMenu(); });
    chrome_->finish();
    // Comes last because readRows() needs the record set, the grid and the menu actions in place.
    if (!readRows())
        return false;
    resize(820, 360);
    return true;
}

bool FrmMuhStkHareket::readRows()
{
    if (!rs_->load()) {
        MuhStokPencere::mesaj(QStringLiteral("Stok hareketleri okunamadı.\n") + rs_->lastError(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    grid_->setRecordSet(rs_);
    // Source 0: the return flag of the first row is the list's.
    if (source_ == 0 && rs_->recordCount() > 0) {
        const bool iade = mdlMainLibrary::gf_bln_toBoolean(rs_->value(0, sIade));
        rs_->defaults.insert(sIade, iade);
        action(QStringLiteral("İade"))->setChecked(iade);
    }
    raporMenu();
    return true;
}

// The window can be shown more than once, but start() must run a single time. The zero timer puts
// it off until the event loop is reached, after this show event has been handled.
void FrmMuhStkHareket::showEvent(QShowEvent *e)
{
    ModuleWindow::showEvent(e);
    if (started_)
        return;
    started_ = true;
    QTimer::singleShot(0, this, [this] { start(); });
}

// Places the cursor on the code column and, when the list is empty, opens a new row with the
// caller's default code. A list that already has rows is left alone, and an unknown code leaves
// the new row blank without a question.
void FrmMuhStkHareket::start()
{
    grid_->setCol(grid_->columns().item(QStringLiteral("Kod"))->colPosition());
    const QString code = kodDef_.trimmed();
    kodDef_.clear();
    if (!code.isEmpty() && rs_->recordCount() == 0) {
        grid_->setRow(grid_->newRowPosition());
        double price = 0, rate = 0;
        if (STK_StokAdiBul(code, price, rate, kind_) != notFoundText()) {
            setCell(QStringLiteral("Kod"), code);
            kodDoldur();
        }
    }
    grid_->setFocus();
}

QVariant FrmMuhStkHareket::cell(const QString &key) const { return gx_->valueC(key); }

void FrmMuhStkHareket::setCell(const QString &key, const QVariant &v)
{
    if (GridColumn *c = grid_->columns().item(key))
        (void)grid_->setValue(grid_->row(), c, v);  // a refused value leaves the cell as it was
}

// Accepts a known code. For an unknown one it offers to define a card, and cancel is set when the
// user declines or the card is not saved.
void FrmMuhStkHareket::kodGirildi(const QString &code, bool *cancel)
{
    double price = 0, rate = 0;
    fillPending_ = false;
    if (STK_StokAdiBul(code, price, rate, kind_) != notFoundText()) {
        fillPending_ = true;
        return;
    }
    if (MuhStokPencere::mesaj(QStringLiteral("Bu kodda bir kayıt bulunamadı!\rtanımlamak ister misiniz?"), qx::MsgYesNo, qx::IconQuestion) ==
        qx::ResYes) {
        StokKart card;
        card.kodu = code;
        if (STK_StokKartKAYIT(mdlQuxorDB::puCn_ado(1), card, false, true, this)) {
            // The name of this code may already be cached as not found; without this the row would
            // go on showing that text.
            rs_->forgetName(code);
            fillPending_ = true;
            return;
        }
    }
    *cancel = true;
}

// Fills the row from the card but keeps a price or quantity that is already there. With a card
// price of 12.5, an empty row becomes quantity 1, price 12.5, total 12.5; if 4 was already entered
// as quantity, the total is 50.
void FrmMuhStkHareket::kodDoldur()
{
    // A known card proposes its price, one unit, and their product.
    const QString code = cell(QStringLiteral("Kod")).toString().trimmed();
    double price = 0, rate = 0;
    if (code.isEmpty() || STK_StokAdiBul(code, price, rate, kind_) == notFoundText())
        return;
    fillPending_ = false;
    setCell(QStringLiteral("Adı"), rs_->name(code));
    double m = cell(QStringLiteral("Miktar")).toDouble(), p = cell(QStringLiteral("Birim Fiyat")).toDouble();
    // The assignment inside the call also updates p, so the total below uses the proposed price.
    // The quantity is handled the same way.
    if (p == 0)
        setCell(QStringLiteral("Birim Fiyat"), p = ClsSTK::RoundBRM(price));
    if (m == 0)
        setCell(QStringLiteral("Miktar"), m = 1.0);
    setCell(QStringLiteral("Toplam Tutar"), ClsSTK::RoundTTL(m * p));
    grid_->update();
}

// Passes the three figures and the edited one to STK_MiktarFiyatTutar and takes over its result.
// Columns other than these three return at once.
void FrmMuhStkHareket::degerHesapla(const QString &key)
{
    StkKolon edited;
    if (key == QLatin1String("Miktar"))
        edited = StkMiktar;
    else if (key == QLatin1String("Birim Fiyat"))
        edited = StkFiyat;
    else if (key == QLatin1String("Toplam Tutar"))
        edited = StkTutar;
    else
        return;
    const StkDeger before{cell(QStringLiteral("Miktar")).toDouble(), cell(QStringLiteral("Birim Fiyat")).toDouble(),
                          cell(QStringLiteral("Toplam Tutar")).toDouble()};
    const StkDeger after = STK_MiktarFiyatTutar(before, edited);
    // Each figure is written back only if it differs, so untouched cells are not set again.
    if (after.miktar != before.miktar)
        setCell(QStringLiteral("Miktar"), after.miktar);
    if (after.fiyat != before.fiyat)
        setCell(QStringLiteral("Birim Fiyat"), after.fiyat);
    if (after.tutar != before.tutar)
        setCell(QStringLiteral("Toplam Tutar"), after.tutar);
}

// Replaces a total that includes VAT with the net amount and the matching unit price, using the
// rate of the row's card. It changes nothing when the code is empty or STK_KdvAyir returns false.
void FrmMuhStkHareket::kdvAyir()
{
    double t = cell(QStringLiteral("Toplam Tutar")).toDouble();
    // The button can be pressed while the total is still being typed. The editor is closed first
    // and the cell read again, otherwise the split would use the old figure.
    if (QWidget *ed = grid_->cellEditor(); ed && grid_->currentColumn() &&
                                           grid_->currentColumn()->key() == QLatin1String("Toplam Tutar")) {
        if (!grid_->endCellEdit(true))
            return;  // the refused value stays in its editor, named by the grid
        t = cell(QStringLiteral("Toplam Tutar")).toDouble();
    }
    const QString code = cell(QStringLiteral("Kod")).toString().trimmed();
    double price = 0, rate = 0, net = 0, unit = 0;
    if (code.isEmpty())
        return;
    STK_StokAdiBul(code, price, rate, 3);
    if (!STK_KdvAyir(cell(QStringLiteral("Miktar")).toDouble(), t, rate, net, unit))
        return;
    setCell(QStringLiteral("Toplam Tutar"), net);
    setCell(QStringLiteral("Birim Fiyat"), unit);
    grid_->update();
}

// Lets the user pick a card from the list; an empty result means none was chosen and the row stays
// as it is.
void FrmMuhStkHareket::kodListe()
{
    const QString code = MUH_STOKListe(cell(QStringLiteral("Kod")).toString(), this);
    if (code.isEmpty())
        return;
    // The half-typed text is discarded, since the picked code takes its place.
    if (grid_->cellEditor())
        (void)grid_->endCellEdit(false);  // a cancel is never refused
    GridColumn *c = grid_->columns().item(QStringLiteral("Kod"));
    if (grid_->isNewRowPosition(grid_->row()) || grid_->row() > 0) {
        bool cancel = false;
        // The picked code goes through the same check as a typed one before it is put in the cell.
        kodGirildi(code, &cancel);
        if (cancel)
            return;
        if (!grid_->setValue(grid_->row(), c, code))
            return;  // the row refused the code: nothing is filled from it
        kodDoldur();
    }
}

// Writes the flag straight to the table for all rows of this Tip and KayıtID, then reads the list
// again. When the statement fails, the default for new rows and changed_ stay as they were.
void FrmMuhStkHareket::iadeDegistir(bool on)
{
    // Every row takes the flag, and new rows start with it.
    if (!grid_->endCellEdit(true))
        return;  // the refused value stays in its editor, named by the grid
    // The row position is noted because setting the record set again can move it; it is restored
    // if it still lies within the list.
    const int pos = grid_->row();
    qx::DbStatus st;
    const StkHareketModu mode = STK_HareketModu(source_, kind_, link_);
    if (!MuhDb::exec(cn_,
                     QStringLiteral("UPDATE ") + mode.tablo + QStringLiteral(" SET [İade] = ? WHERE ( Tip = ? ) AND ( [KayıtID] = ? )"),
                     {MuhDb::flag(on), mode.tip, mode.kayitId}, &st))
        return;
    rs_->defaults.insert(sIade, on);
    if (rs_->recordCount() > 0)
        changed_ = true;
    rs_->load();
    grid_->setRecordSet(rs_);
    if (pos > 0 && pos <= grid_->itemCount())
        grid_->setRow(pos);
}

// Deletes the current row after a question; group rows, the new-row line and positions without a
// record are passed over.
void FrmMuhStkHareket::satirSil()
{
    if (grid_->sourceRowAt(grid_->row()) < 0 || grid_->isNewRowPosition(grid_->row()))
        return;
    // A sheet keeps at least one line: its last one goes without a word.
    if (source_ == 1 && rs_->writtenCount() < 2)
        return;
    if (MuhStokPencere::mesaj(QStringLiteral("Seçili Kayıt Silinecek. Emin misiniz?"), qx::MsgYesNo, qx::IconExclamation) !=
        qx::ResYes)
        return;
    if (gx_->Delete())
        changed_ = true;
}

// The stock reports need a code and are off while the cursor is in the code column, where the code
// may be about to change.
void FrmMuhStkHareket::raporMenu()
{
    const QString code = cell(QStringLiteral("Kod")).toString().trimmed();
    const GridColumn *c = grid_->currentColumn();
    const bool on = !code.isEmpty() && !(c && c->key() == QLatin1String("Kod"));
    action(QStringLiteral("Yıllık Stok Hareketleri"))->setEnabled(on);
    action(QStringLiteral("Aylık Stok Hareketleri"))->setEnabled(on);
}

// Sets the page headers and footer afresh for each preview. Without firm values the labels are
// printed with nothing after them.
void FrmMuhStkHareket::onIzleme()
{
    GridPrinterProperties &pp = grid_->printerProperties();
    const auto firm = MdlQuxorGenel::firmValues();
    auto fv = [&](const char *k) { return firm ? firm->value(QString::fromUtf8(k)).toString() : QString(); };
    pp.headerTexts[0] = QStringLiteral("Adı : ") + fv("Adı") + QStringLiteral("\nSoyadı : ") + fv("Soyadı");
    pp.headerTexts[1] = windowTitle();
    pp.headerTexts[2] = QStringLiteral("Vergi Daire : ") + fv("Vergi Daire") + QStringLiteral("\nSicil No : ") + fv("Vergi Sicil No");
    pp.footerTexts[1] = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    MdlWQForm::gAracAl(QStringLiteral("Ön İzleme"), gx_);
}

void FrmMuhStkHareket::menuClick(const QString &key)
{
    if (key == QStringLiteral("Kayıt")) {
        if (!grid_->endCellEdit(true))
            return;  // the refused value stays in its editor, named by the grid
        // A failed commit stops the save only if the row still holds unsaved changes; otherwise
        // there was nothing to write and the window may close.
        if (!grid_->commitCurrentRow() && grid_->dataChanged())
            return;
        // confirmed_ spares the user the question in kapat(). For source 0, kapat() sets isOK_
        // again from changed_.
        isOK_ = confirmed_ = true;
        kapat();
    } else if (key == QStringLiteral("İade")) {
        iadeDegistir(action(key)->isChecked());
    } else if (key == QStringLiteral("Ön İzleme")) {
        onIzleme();
    } else if (key == QStringLiteral("Yıllık Stok Hareketleri") || key == QStringLiteral("Aylık Stok Hareketleri")) {
        // The enabled state is otherwise refreshed on cursor moves, and a code can change without
        // one, so it is worked out again before the report runs.
        raporMenu();
        if (!action(key)->isEnabled())
            return;
        const QString code = cell(QStringLiteral("Kod")).toString().trimmed();
        if (key.startsWith(QStringLiteral("Yıllık")))
            StokRapor::STK_RprHareketDetay(code, 0, 0, 3);
        else
            STK_DetayDeger(code, this);
    } else {
        MdlWQForm::gAracAl(key, gx_);
    }
}

// Settles the row being typed, reads the total, decides isOK_ and closes. closing_ keeps a second
// call from going through it again.
void FrmMuhStkHareket::kapat()
{
    if (closing_)
        return;
    // The row being typed is written as leaving it would (or stays unwritten when refused).
    if (grid_) {
        (void)grid_->endCellEdit(true);  // a refused value goes with the window; the row's commit below decides
        if (grid_->dataChanged() && !grid_->commitCurrentRow())
            grid_->cancelRowEdit();
    }
    bool ok = false;
    // Read after the last row has been written or dropped, so that the total matches the table.
    toplam_ = STK_KayitToplam(source_, source_ == 1 ? link_ : STK_HareketModu(source_, kind_, link_).kayitId, ok, cn_);
    // Source 0 reports simply whether something changed. Otherwise the user is asked: Cancel
    // returns before closing_ is set and the window stays usable, while Yes and No decide isOK_
    // alone, as the rows were already written by update().
    if (source_ == 0) {
        isOK_ = changed_;
    } else if (changed_ && !confirmed_) {
        const int a = MuhStokPencere::mesaj(QStringLiteral("Çıkmadan önce\ndeğişiklikler kayıt edilsin mi?"), qx::MsgYesNoCancel, qx::IconQuestion);
        if (a == qx::ResCancel)
            return;
        isOK_ = a == qx::ResYes;
    }
    closing_ = true;
    FormClosed(0);
}

namespace MdlMuhasebe {

// Runs the window modally and returns isOK(). hasRows and total are left untouched when load()
// fails or puQuit_bln() is true; after a normal close both are set, even if the result is false.
bool MUH_STOKHareket(bool &hasRows, double &total, int kind, qint32 linkId, const qx::DbConnectionPtr &cn,
                     const QString &defaultCode, QWidget *parent)
{
    QX_TRACE("MdlMuhasebe", "MUH_STOKHareket");
    FrmMuhStkHareket w(parent);
    // The values have to be handed over before load(), which derives the mode from them and
    // refuses to start without a connection.
    w.setStokHareketTip(kind);
    w.setStokLinkId(linkId);
    w.setStokKodDef(defaultCode);
    w.setCN(cn);
    if (!w.load())
        return false;
    execDialog(&w);
    if (MdlCtlForm::puQuit_bln())
        return false;
    hasRows = w.hasRows();
    total = w.StokKayitToplam();
    return w.isOK();
}

}  // namespace MdlMuhasebe

#include "moc_FrmMuhStkHareket.cpp"
