/*
 * Runs the fixed-asset register of a taxpayer year in a modal window with three linked lists:
 * quarters, asset cards and the movements of the current card. The chosen quarter sets the date
 * that bulk runs, period deletes and menu states work with, and the current card decides which
 * movements are shown and which card columns are locked. Work on the register goes through the
 * mdlDemirbas functions, while purchases and sales go through the callbacks of the ledger passed
 * in. Most actions end in readCards or cardChanged, which bring lists, titles and menus back in
 * line. While reading_ is set, row changes caused by the code itself are ignored.
 */
#include "isl/ortak/FrmQxrDemirbas.h"

#include "isl/ortak/FrmQxrDemirbasTool.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/ServiceDb.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/mdlDemirbas.h"
#include "muh/core/mdlDemirbas_Defter.h"
#include "muh/core/mdlDemirbas_Kart.h"
#include "reports/ReportJob.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridMemoryRows.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/services/ModuleMainWindow.h"
#include "ui/services/ModuleMenu.h"

#include <QtCore/QFileInfo>
#include <QtGui/QShortcut>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

using namespace mdlDemirbas;

namespace {

// cardChanged makes these columns unselectable for a card that has depreciation or adjustment
// movements, and selectable again for one that has none.
const char *const kLocked[] = {"Tipi", "Ömrü", "Amortisman Oranı", "Amortisman Yöntemi", "Alış Tarihi", "Alış Tutarı"};

// The card list's columns: field, kind (t text, n amount, d date, b yes/no,
// l:<table> value list), visible.
struct CardColumn
{
    const char *field, *kind;
    bool visible;
};
// The order here is the field order of the card record set and of the query in readCards. Kodu has
// to stay first, because currentCode, setCurrentCode, readCards and print read the code from field
// 0.
const CardColumn kCardColumns[] = {
    {"Kodu", "t", true}, {"Satıldı", "b", true}, {"Adı", "t", true}, {"Tipi", "l:DBS_XX_DemirbasTip", true},
    {"Düzeltme", "b", true}, {"Ömrü", "n", true}, {"Amortisman Oranı", "n", true},
    {"Amortisman Yöntemi", "l:DBS_XX_AmortYontem", true}, {"Alış Tarihi", "d", true}, {"Alış Evrak No", "t", true},
    {"Alış Açıklama", "t", true}, {"Alış Tutarı", "n", true}, {"Alış Kdv Oranı", "n", true}, {"Alış Kdv Tutarı", "n", true},
    {"Kredi Faiz Toplamı", "n", true}, {"Kredi Son Tarihi", "d", true}, {"Özel Kod 1", "t", true}, {"Özel Kod 2", "t", true},
    {"Özel Kod 3", "t", true}, {"Satış Tarihi", "d", false}, {"Satış Evrak No", "t", false}, {"Satış Açıklama", "t", false},
    {"Satış Tutarı", "n", false}, {"Satış Kdv Oranı", "n", false}, {"Satış Kdv Tutarı", "n", false},
};

// A value-list column is an integer because the record holds the RowId and the grid shows the
// matching name. A kind that is not recognised falls back to text.
int typeOf(const char *kind)
{
    const QString k = QString::fromLatin1(kind);
    if (k == QLatin1String("n"))
        return GridDataType::Double;
    if (k == QLatin1String("d"))
        return GridDataType::Date;
    if (k == QLatin1String("b"))
        return GridDataType::Boolean;
    if (k.startsWith(QLatin1String("l:")))
        return GridDataType::Integer;
    return GridDataType::Text;
}

QString dmy(const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

// Each entry is both a menu key and an option name: load ticks the items from the stored options
// and saveOptions writes them back. A new checkable setting is remembered only if it is listed
// here.
const char *const kOptions[] = {"Entegrasyon", "Silme_Entegrasyon_Uyarısı", "groupsExpanded"};

}  // namespace

FrmQxrDemirbas::FrmQxrDemirbas(QWidget *parent, const Module &module, Defter defter)
    : ModuleWindow(parent, module), defter_(std::move(defter))
{
    setObjectName(QStringLiteral("FrmQxrDemirbas"));
    setWindowTitle(QStringLiteral("Demirbaş İşlemleri"));
}

FrmQxrDemirbas::~FrmQxrDemirbas() = default;

int FrmQxrDemirbas::say(const QString &text, int icon, int buttons, int defaultButton, int timeout) const
{
    return qx::Messages(objectName(), windowTitle()).say(text, icon, buttons, defaultButton, timeout);
}

// Builds one list and stores its grid, wrapper and rows under the same index: 0 periods, 1 cards,
// 2 movements. Each field name becomes the column's key, caption and data field, so columns can be
// looked up by field name. The fields and types lists must be equally long.
GridControl *FrmQxrDemirbas::makeGrid(const QString &name, const QStringList &fields, const QList<int> &types, int which)
{
    auto *g = new GridControl(this);
    g->setObjectName(name);
    for (int i = 0; i < fields.size(); ++i) {
        GridColumn *c = g->columns().add(fields.at(i));
        c->setCaption(fields.at(i));
        c->setDataField(fields.at(i));
        // Columns start without an editor; load gives editors to the card columns that may be
        // changed.
        c->setEditType(GridCodes::EditNone);
        if (types.at(i) == GridDataType::Double) {
            c->setFormat(QStringLiteral("#,##0.00"));
            c->setTextAlignment(GridCodes::AlignRight);
            c->setSortType(GridCodes::SortNumeric);
        } else if (types.at(i) == GridDataType::Date) {
            c->setSortType(GridCodes::SortDate);
        } else if (types.at(i) == GridDataType::Boolean) {
            c->setColumnType(GridCodes::ColCheckBox);
        }
    }
    rs_[which] = std::make_shared<GridMemoryRows>(fields, types);
    g->setDataMode(1);
    // The lists open read-only. Only the card list is opened for editing, by the guncelleIzni menu
    // item.
    g->setAllowEdit(false);
    gx_[which] = new clsGridEX(this);
    gx_[which]->init(g, nullptr, this);
    g->setRecordSet(rs_[which]);
    grids_[which] = g;
    return g;
}

// Builds the whole window first and reads data last, because the reading steps update grids,
// titles and menu items that must already exist. False means the window must not be run.
bool FrmQxrDemirbas::load()
{
    QX_TRACE("FrmQxrDemirbas", "Form_Load");
    const QString prefix = business() ? QStringLiteral("İşletme") : QStringLiteral("SMDefter");
    setProperty("helpContext", business() ? 207700 : 305200);
    // Has to come before the first call to option below, which reads under this key.
    setOptionsKey(QStringLiteral("Demirbas"), TaxpayerYear);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    makeChrome(prefix + QStringLiteral("\\demirbas"));
    QMenu *m = chrome_->addMenu(QStringLiteral("&Demirbaş"));
    addItem(m, QStringLiteral("Yeni_Demirbaş_Kartı"), QStringLiteral("Yeni Demirbaş Kartı"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    addItem(m, QStringLiteral("guncelleIzni"), QStringLiteral("Güncellemeye İzin Ver"), {}, true);
    m->addSeparator();
    addItem(m, QStringLiteral("Tefe_Oranları"), QStringLiteral("Yİ-ÜFE Oranları"));
    addItem(m, QStringLiteral("Ticari_Kredi_Faiz_Oranları"), QStringLiteral("Ticari Kredi Faiz Oranları"));
    addItem(m, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    QMenu *is = chrome_->addMenu(QStringLiteral("&İşlemler"));
    addItem(is, QStringLiteral("Alış"), QStringLiteral("Alış"));
    addItem(is, QStringLiteral("Düzeltme"), QStringLiteral("Düzeltme (Tümü)"), QKeySequence(Qt::CTRL | Qt::Key_D));
    addItem(is, QStringLiteral("Amortisman"), QStringLiteral("Amortisman (Tümü)"), QKeySequence(Qt::CTRL | Qt::Key_A));
    addItem(is, QStringLiteral("Satış"), QStringLiteral("Satış"));
    is->addSeparator();
    addItem(is, QStringLiteral("manuelAmortisman"), QStringLiteral("Birikmiş Amortisman... (Manuel)"));
    addItem(is, QStringLiteral("manuelDuzeltme"), QStringLiteral("Düzeltme... (Manuel)"));
    addItem(is, QStringLiteral("manuelDegerleme"), QStringLiteral("Yeniden Değerleme... (Manuel)"));
    is->addSeparator();
    addItem(is, QStringLiteral("Entegrasyon"), business() ? QStringLiteral("İşletme Entegrasyonu") : QStringLiteral("S.M.Defteri Entegrasyonu"),
            {}, true);
    addItem(is, QStringLiteral("Silme_Entegrasyon_Uyarısı"), QStringLiteral("Silme Entegrasyon Uyarısı"), {}, true);
    // Whatever its key suggests, this switch limits the movement list to the working year;
    // readMovements applies it.
    addItem(is, QStringLiteral("groupsExpanded"), QStringLiteral("Sadece Aktif Yıl Hareketi"), {}, true);
    QMenu *rp = chrome_->addMenu(QStringLiteral("&Raporlar"));
    rp->setObjectName(QStringLiteral("Raporlar"));
    addItem(rp, QStringLiteral("Demirbaş_Listesi"), QStringLiteral("Demirbaş Listesi"));
    addItem(rp, QStringLiteral("Demirbaş_Hareket_Listesi"), QStringLiteral("Demirbaş Hareket(leri) Listesi"));
    addItem(rp, QStringLiteral("Amortisman/Düzeltme_Tablosu"), QStringLiteral("Amortisman/Düzeltme Tablosu"), QKeySequence(Qt::CTRL | Qt::Key_T));
    // The books to go to after the window: the freelance ledger's books
    // are not opened from here, so it shows no such items.
    if (business()) {
        QMenu *sc = chrome_->addMenu(QStringLiteral("&Seçim"));
        addItem(sc, QStringLiteral("ModulYonlendir1"), QStringLiteral("Gider Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F2));
        addItem(sc, QStringLiteral("ModulYonlendir2"), QStringLiteral("Gelir Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    }
    ModuleMenu::toolAndModuleMenus(chrome_, business() ? QStringLiteral("MDL_İşletme") : QStringLiteral("MDL_SMDefter"),
                                   [this](QMenu *menu, const QString &key, const QString &caption, const QKeySequence &k) {
                                       addItem(menu, key, caption, k);
                                   });
    QMenu *araclar = chrome_->addMenu(QStringLiteral("&Liste"));
    addItem(araclar, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));
    addItem(araclar, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));
    // An option that was not stored yet counts as 1, so all three switches start ticked.
    for (const char *k : kOptions)
        if (QAction *a = action(QString::fromUtf8(k)))
            a->setChecked(option(QString::fromUtf8(k), 1).toInt() != 0);

    auto *split = new QSplitter(Qt::Horizontal, this);
    auto *right = new QSplitter(Qt::Vertical);
    const auto pane = [&](QWidget *parent, const QString &title, GridControl *g, int which) {
        auto *box = new QGroupBox(title, parent);
        auto *bl = new QVBoxLayout(box);
        bl->setContentsMargins(2, 2, 2, 2);
        // makeGrid created the grid as a child of the window; here it moves into its group box.
        // The box is kept in panes_ because setPeriod and cardChanged write their titles on it.
        g->setParent(box);
        bl->addWidget(g);
        panes_[which] = box;
        return box;
    };
    pane(split, QStringLiteral("Dönem"),
         makeGrid(QStringLiteral("GridDonem"), {QStringLiteral("Dönem"), QStringLiteral("Adı"), QStringLiteral("İlk Tarih"),
                                                QStringLiteral("Son Tarih"), QStringLiteral("Bilgi")},
                  {GridDataType::Integer, GridDataType::Text, GridDataType::Date, GridDataType::Date, GridDataType::Text}, 0),
         0)
        ->setMinimumWidth(200);
    panes_[0]->setMaximumWidth(300);
    split->addWidget(right);
    // Hidden but still filled: the visible Adı and Bilgi columns show the same quarter as text.
    for (const char *k : {"Dönem", "İlk Tarih", "Son Tarih"})
        periodGrid()->columns().item(QString::fromUtf8(k))->setVisible(false);
    periodGrid()->columns().item(QStringLiteral("Adı"))->setWidth(1400);
    periodGrid()->columns().item(QStringLiteral("Adı"))->setCaption(QStringLiteral("Dönem"));
    periodGrid()->columns().item(QStringLiteral("Bilgi"))->setWidth(2200);
    QStringList fields;
    QList<int> types;
    for (const CardColumn &c : kCardColumns) {
        fields << QString::fromUtf8(c.field);
        types << typeOf(c.kind);
    }
    pane(right, QStringLiteral("Demirbaş Listesi"), makeGrid(QStringLiteral("GridDemirbas"), fields, types, 1), 1);
    for (const CardColumn &c : kCardColumns) {
        GridColumn *col = cardGrid()->columns().item(QString::fromUtf8(c.field));
        col->setVisible(c.visible);
        const QString kind = QString::fromLatin1(c.kind);
        if (kind.startsWith(QLatin1String("l:"))) {
            col->setHasValueList(true);
            // The table name follows the two characters of the prefix, so "l:DBS_XX_DemirbasTip"
            // reads from DBS_XX_DemirbasTip. The list is filled once here, and later changes to
            // the table show up when the window is opened again.
            for (const auto &it : mdlQuxorDB::puValueListItems(QStringLiteral("SELECT RowId, [Adı] FROM ") + kind.mid(2), mdlQuxorDB::puCn_ado(2)))
                col->valueList().add(it.value, it.text);
        }
        // Kodu keeps the EditNone from makeGrid, because cardEdit finds the record to update by
        // the current code.
        if (kind == QLatin1String("d"))
            col->setEditType(GridCodes::EditCalendar);
        else if (kind == QLatin1String("b"))
            col->setEditType(GridCodes::EditCheckBox);
        else if (kind.startsWith(QLatin1String("l:")))
            col->setEditType(GridCodes::EditDropDown);
        else if (qstrcmp(c.field, "Kodu") != 0)
            col->setEditType(GridCodes::EditTextBox);
        for (const char *t : {"Alış Tutarı", "Alış Kdv Tutarı", "Kredi Faiz Toplamı"})
            if (qstrcmp(c.field, t) == 0)
                col->setAggregateFunction(2);
    }
    cardGrid()->setMultiSelect(true);
    // Movement fields are read by position elsewhere: 0 is the row id, 2 the date, 3 the type, 4
    // the amount, 7 the year and 8 the period. This order must also match the columns that
    // puDmrbsHareketListeDefter returns.
    pane(right, QString(),
         makeGrid(QStringLiteral("GridHareket"),
                  {QStringLiteral("RowID"), QStringLiteral("DemirbaşKodu"), QStringLiteral("Tarih"), QStringLiteral("Tipi"),
                   QStringLiteral("Tutar"), QStringLiteral("EntegRowID"), QStringLiteral("EntegRowID_Glr"), QStringLiteral("Yıl"),
                   QStringLiteral("Dönem")},
                  {GridDataType::Integer, GridDataType::Text, GridDataType::Date, GridDataType::Integer, GridDataType::Double,
                   GridDataType::Integer, GridDataType::Integer, GridDataType::Integer, GridDataType::Text},
                  2),
         2)
        ->setMinimumHeight(100);
    // RowID is hidden but needed, since deleteMovement identifies the record by it.
    for (const char *k : {"RowID", "DemirbaşKodu", "EntegRowID", "EntegRowID_Glr"})
        movementGrid()->columns().item(QString::fromUtf8(k))->setVisible(false);
    GridColumn *tip = movementGrid()->columns().item(QStringLiteral("Tipi"));
    tip->setHasValueList(true);
    tip->setEditType(GridCodes::EditDropDown);  // shows the names; the list itself is read-only
    movementGrid()->columns().item(QStringLiteral("Dönem"))->setWidth(2400);
    for (const auto &it : mdlQuxorDB::puValueListItems(QStringLiteral("SELECT RowId, [Adı] FROM DBS_XX_HareketTip"), mdlQuxorDB::puCn_ado(2)))
        tip->valueList().add(it.value, it.text);
    // Grouping by year adds group rows to the grid, so a grid position is not a record number; use
    // sourceRowAt and expect a negative result.
    movementGrid()->setGroups({{movementGrid()->columns().item(QStringLiteral("Yıl"))->index(), 1}});
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({280, 820});
    right->setSizes({330, 230});
    lay->addWidget(split, 1);
    finishChrome(QString());
    if (auto *main = qobject_cast<ModuleMainWindow *>(parentWidget()))
        chrome_->form()->setSBarCaption(main->statusCaption());

    // Connected after the grids are built. Source rows count from 0 and quarters from 1, so source
    // row 2 selects quarter 3.
    connect(gx_[0], &clsGridEX::rowColChange, this, [this](int, int) {
        const int r = periodGrid()->sourceRowAt(periodGrid()->row());
        if (r >= 0 && !reading_)
            setPeriod(r + 1);
    });
    connect(gx_[1], &clsGridEX::rowColChange, this, [this](int, int) {
        if (!reading_)
            cardChanged();
    });
    // cardEdit writes to the register before the grid accepts the value. When it returns false the
    // commit is cancelled, so the cell does not show a value that was not stored. It may also
    // replace the value through v.
    connect(cardGrid(), &GridControl::beforeCellCommit, this, [this](int, int colIndex, const QVariant &, QVariant *v, bool *cancel) {
        *cancel = !cardEdit(colIndex, v);
    });
    // The period list's popup: the deletes of the current quarter's movements.
    periodGrid()->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *popup = new QMenu(this);
    addItem(popup, QStringLiteral("xxDeleteDuzelt"), QStringLiteral("Tüm Düzeltme Hareketlerini Sil"));
    addItem(popup, QStringLiteral("xxDeleteAmort"), QStringLiteral("Tüm Amortisman Hareketlerini Sil"));
    connect(periodGrid(), &QWidget::customContextMenuRequested, this, [this, popup](const QPoint &p) {
        popup->popup(periodGrid()->mapToGlobal(p));
    });
    // The shortcut works only while the focus is inside its own grid, which lets the card list and
    // the movement list both use the Delete key.
    auto *delCard = new QShortcut(QKeySequence(Qt::Key_Delete), cardGrid(), nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(delCard, &QShortcut::activated, this, &FrmQxrDemirbas::deleteCard);
    auto *delMove = new QShortcut(QKeySequence(Qt::Key_Delete), movementGrid(), nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(delMove, &QShortcut::activated, this, &FrmQxrDemirbas::deleteMovement);
    resize(1100, 600);

    MdlQuxorGenel::MinMaxDate().month = 0;  // the whole period while the window is open
    // inPeriod compares against the limits read here, and fillPeriods already reaches it through
    // setPeriod and menuState, so this check has to come first.
    if (!MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(mdlQuxorDB::puCn_ado(1)), true))
        return false;  // the user was told what could not be read
    // The register connection must be open before the cards are read, as the later register calls
    // in this class use it.
    cnDbas_ = mdlQuxorDB::puCn_ado(4);
    if (!cnDbas_) {
        say(QStringLiteral("Demirbaş veritabanı açılamadı."), qx::IconCritical);
        return false;
    }
    // Sets period_ before the first cards arrive, because readCards ends in menuState, which
    // depends on the period's last day.
    fillPeriods();
    if (!readCards())
        return false;
    cardGrid()->setFocus();
    return true;
}

// Rebuilds the four quarters of the working year and chooses the one that contains today's month,
// whichever year is being worked on.
void FrmQxrDemirbas::fillPeriods()
{
    reading_ = true;
    auto &rs = *rs_[0];
    while (rs.recordCount() > 0)
        (void)rs.remove(0);
    const int y = mdlQuxorDB::puYil_int();
    for (int q = 1; q <= 4; ++q) {
        // The first month of quarter q is q * 3 - 2, so quarter 2 starts in month 4 and quarter 4
        // in month 10.
        const QDate from(y, q * 3 - 2, 1), to = puCastPeriod_dat(from);
        const int r = rs.addNew();
        (void)rs.setValue(r, 0, q);
        (void)rs.setValue(r, 1, QString::number(q) + QStringLiteral(". Cari Dönem"));
        (void)rs.setValue(r, 2, qx::dayNumber(from));
        (void)rs.setValue(r, 3, qx::dayNumber(to));
        (void)rs.setValue(r, 4, dmy(from) + QStringLiteral(" - ") + dmy(to));
    }
    periodGrid()->setRecordSet(rs_[0]);
    reading_ = false;
    // Integer division maps months to quarters: May gives (5 - 1) / 3 + 1 = 2, December gives (12
    // - 1) / 3 + 1 = 4.
    setPeriod((QDate::currentDate().month() - 1) / 3 + 1);
}

// Makes a quarter current for the whole window; values outside 1 to 4 are moved to the nearest
// end. The period rows must be filled, as the title is read from them. The cards are not read
// again, only the title and the menu states change.
void FrmQxrDemirbas::setPeriod(int quarter)
{
    period_ = std::clamp(quarter, 1, 4);
    if (periodGrid()->row() != period_) {
        // Moving the row would call this method again through rowColChange, so the handler is
        // switched off meanwhile. The flag ends up false, so callers should not rely on their own
        // reading_ across this call.
        reading_ = true;
        periodGrid()->setRow(period_);
        reading_ = false;
    }
    panes_[1]->setTitle(QStringLiteral("Demirbaş Listesi [ ") + rs_[0]->value(period_ - 1, 4).toString() + QStringLiteral(" ] "));
    menuState();
}

// Starts from the first day of the quarter's last month: period 3 passes 1 September to
// puCastPeriod_dat.
QDate FrmQxrDemirbas::periodEnd() const { return puCastPeriod_dat(QDate(mdlQuxorDB::puYil_int(), period_ * 3, 1)); }

QString FrmQxrDemirbas::cardTitle() const { return panes_[1]->title(); }
QString FrmQxrDemirbas::movementTitle() const { return panes_[2]->title(); }

// Returns an empty string when the list is empty or the current position has no record behind it.
// Callers take that as "no card".
QString FrmQxrDemirbas::currentCode() const
{
    const int r = cardGrid()->itemCount() > 0 ? cardGrid()->sourceRowAt(cardGrid()->row()) : -1;
    return r >= 0 ? rs_[1]->value(r, 0).toString() : QString();
}

// Searches the positions shown in the grid, so a card that is not among them is not found and the
// current one stays. The dependent parts are refreshed in either case.
void FrmQxrDemirbas::setCurrentCode(const QString &code)
{
    for (int p = 1; p <= cardGrid()->itemCount(); ++p)
        if (rs_[1]->value(cardGrid()->sourceRowAt(p), 0).toString() == code) {
            cardGrid()->setRow(p);
            cardGrid()->selectPositions({p});
            break;
        }
    cardChanged();
}

// The current card as a map from field name to value, or an empty map without a card. Looking up a
// missing name then gives an invalid QVariant, which the callers pass through their conversions.
QVariantMap FrmQxrDemirbas::card() const
{
    QVariantMap out;
    const int r = cardGrid()->itemCount() > 0 ? cardGrid()->sourceRowAt(cardGrid()->row()) : -1;
    if (r < 0)
        return out;
    for (int f = 0; f < rs_[1]->fieldCount(); ++f)
        out.insert(rs_[1]->fieldName(f), rs_[1]->value(r, f));
    return out;
}

// Reads the cards again and puts the cursor on positionOn, or on the previously current card if
// that is empty. The query runs before the list is cleared, so after a failed read the old cards
// stay visible.
bool FrmQxrDemirbas::readCards(const QString &positionOn)
{
    QStringList fields;
    for (const CardColumn &c : kCardColumns)
        fields << QString::fromUtf8(c.field);
    qx::DbRows rows;
    QString error;
    if (!puDmrbsListeDefter(DbasRef(cnDbas_), mdlQuxorDB::puYil_int(), fields, &rows, &error)) {
        say(QStringLiteral("Demirbaş kartları okunamadı: ") + error, qx::IconCritical);
        return false;
    }
    // Must be taken before the rows are removed, because currentCode reads from them.
    const QString keep = positionOn.isEmpty() ? currentCode() : positionOn;
    reading_ = true;
    auto &rs = *rs_[1];
    while (rs.recordCount() > 0)
        (void)rs.remove(0);
    for (const auto &row : rows.rows) {
        const int r = rs.addNew();
        for (int f = 0; f < row.size(); ++f)
            (void)rs.setValue(r, f, row.at(f));
    }
    cardGrid()->setRecordSet(rs_[1]);
    // The first card becomes current when the wanted code is no longer listed, for example after
    // deleteCard.
    int pos = 1;
    for (int p = 1; p <= cardGrid()->itemCount(); ++p)
        if (rs.value(cardGrid()->sourceRowAt(p), 0).toString() == keep)
            pos = p;
    if (cardGrid()->itemCount() > 0) {
        cardGrid()->setRow(pos);
        cardGrid()->selectPositions({pos});
    }
    // Row events were held back during the refill, so the dependent parts are brought up to date
    // once, by the cardChanged call below.
    reading_ = false;
    shownCode_.clear();
    cardChanged();
    return true;
}

// Refills the movement list for the current card. Without a card the list is emptied and disabled.
// It reads the groupsExpanded menu item, so the menus must exist.
void FrmQxrDemirbas::readMovements()
{
    const QString code = currentCode();
    auto &rs = *rs_[2];
    while (rs.recordCount() > 0)
        (void)rs.remove(0);
    if (!code.isEmpty()) {
        bool ok = true;
        const int y = mdlQuxorDB::puYil_int();
        const qx::DbRows rows = puDmrbsHareketListeDefter(cnDbas_, code, y, mdlDemirbas::puDmrbsTarih_dat(card().value(QStringLiteral("Alış Tarihi"))), &ok);
        if (!ok)
            say(QStringLiteral("Demirbaş hareketleri okunamadı."), qx::IconCritical);
        const bool onlyThisYear = action(QStringLiteral("groupsExpanded"))->isChecked();
        for (const auto &row : rows.rows) {
            // Field 7 holds the movement's year. In working year 2024 a movement of 2023 is
            // skipped while the switch is ticked.
            if (onlyThisYear && row.at(7).toInt() != y)
                continue;
            const int r = rs.addNew();
            // Type and year are converted to integers, the types declared for these two columns in
            // load.
            for (int f = 0; f < row.size(); ++f)
                (void)rs.setValue(r, f, f == 3 || f == 7 ? QVariant(row.at(f).toInt()) : row.at(f));
        }
    }
    movementGrid()->setRecordSet(rs_[2]);
    movementGrid()->setEnabled(!code.isEmpty());
}

// Lists the shown movements in grid order as date|type|amount|period, such as
// "31.03.2024|2|1500.5|" followed by the period text. Group rows have no source record and are
// left out.
QStringList FrmQxrDemirbas::movementRows() const
{
    QStringList out;
    for (int p = 1; p <= movementGrid()->itemCount(); ++p) {
        const int r = movementGrid()->sourceRowAt(p);
        if (r >= 0)
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(dmy(mdlDemirbas::puDmrbsTarih_dat(rs_[2]->value(r, 2))))
                       .arg(rs_[2]->value(r, 3).toInt())
                       .arg(rs_[2]->value(r, 4).toDouble())
                       .arg(rs_[2]->value(r, 8).toString());
    }
    return out;
}

// The common refresh after anything that may have changed the current card or its movements. The
// movements are read first, because the lock check looks at them, and the menu states come last.
void FrmQxrDemirbas::cardChanged()
{
    const QVariantMap c = card();
    const QString code = c.value(QStringLiteral("Kodu")).toString();
    shownCode_ = code;
    readMovements();
    panes_[2]->setTitle(code.isEmpty() ? QString()
                                       : QStringLiteral("Hareketler ( ") + code + QStringLiteral(" - ") +
                                             c.value(QStringLiteral("Adı")).toString() + QStringLiteral(" ) "));
    // A card with depreciation or adjustments keeps what they were worked out from.
    bool locked = false;
    // Looks through the listed movements first, so the register is asked only when none of them
    // locks the card.
    for (int r = 0; r < rs_[2]->recordCount(); ++r) {
        const int t = rs_[2]->value(r, 3).toInt();
        locked = locked || t == Amortisman || t == DuzeltmeDemirbas || t == DuzeltmeAmortisman;
    }
    if (!code.isEmpty() && !locked) {
        // The list may hide earlier years' movements: ask the register.
        QVariant n;
        qx::DbStatus st;
        if (DbStatements::scalar(cnDbas_, QStringLiteral("SELECT COUNT(*) FROM DBS_Hareketler WHERE [DemirbaşKodu] = ? AND Tipi IN ( 2, 3, 6 )"),
                                 {code}, &n, &st))
            locked = n.toLongLong() > 0;
    }
    // Selectability belongs to the column and not to the row, so it is set again for every card,
    // in both directions.
    for (const char *k : kLocked)
        cardGrid()->columns().item(QString::fromUtf8(k))->setSelectable(!locked);
    menuState();
}

// Both limits are inclusive. An invalid date is outside, so a card without a purchase date does
// not enable the purchase item.
bool FrmQxrDemirbas::inPeriod(const QDate &d) const
{
    if (!d.isValid())
        return false;
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    const qint32 day = qint32(qx::dayNumber(d));
    return day >= w.minDate && day <= w.maxDate;
}

// Decides what can be done with the current card in the current quarter. It has to run after a
// change of either, which setPeriod and cardChanged see to.
void FrmQxrDemirbas::menuState()
{
    if (!cardGrid())
        return;
    const bool cards = cardGrid()->itemCount() > 0;
    const QString code = currentCode();
    const QVariantMap c = card();
    const QDate end = periodEnd();
    const bool has = cards && !code.isEmpty();
    // Looks the item up by key and ignores a missing one.
    const auto enable = [this](const char *k, bool on) {
        if (QAction *a = action(QString::fromUtf8(k)))
            a->setEnabled(on);
    };
    enable("Alış", has && inPeriod(mdlDemirbas::puDmrbsTarih_dat(c.value(QStringLiteral("Alış Tarihi")))));
    // Bulk runs work up to the quarter's last day, so that day must lie within the permitted
    // dates.
    enable("Amortisman", has && inPeriod(end));
    enable("Düzeltme", has && inPeriod(end));
    // An unsold card can be sold, but a sold one can be reopened only if its sale date is within
    // the permitted dates. With limits of 1 January to 31 December 2024, a sale of 5 March 2024
    // can be changed and one of 5 March 2023 cannot.
    const bool sold = mdlMainLibrary::gf_bln_toBoolean(c.value(QStringLiteral("Satıldı")));
    // The freelance ledger records no sale here.
    enable("Satış", business() && has && !(sold && !inPeriod(mdlDemirbas::puDmrbsTarih_dat(c.value(QStringLiteral("Satış Tarihi"))))));
    for (const char *k : {"manuelAmortisman", "manuelDuzeltme", "manuelDegerleme"})
        enable(k, has);
    for (const char *k : {"Demirbaş_Listesi", "Demirbaş_Hareket_Listesi", "Amortisman/Düzeltme_Tablosu"})
        enable(k, cards);
    // The captions tell whether the action adds or updates: a non-zero movement total for the
    // period's end means there is already something to update. The total depends on the quarter,
    // so the same card can show different captions in different quarters.
    if (has && action(QStringLiteral("Alış"))) {
        const DbasRef reg(cnDbas_);
        action(QStringLiteral("Alış"))->setText(puDmrbsHrktTplm_dbl(reg, code, Alis, end) != 0 ? QStringLiteral("Alış Hareketi Güncelle")
                                                                                               : QStringLiteral("Yeni Alış Hareketi"));
        action(QStringLiteral("Satış"))->setText(puDmrbsHrktTplm_dbl(reg, code, Satis, end) != 0 ? QStringLiteral("Satış Hareketi Güncelle")
                                                                                                 : QStringLiteral("Satış Hareketi"));
    }
}

// Checks and stores one edited cell of the current card. It refuses when editing is not permitted
// by the menu or the position has no record. On success v holds the value the grid should take
// over, which may differ from what was typed.
bool FrmQxrDemirbas::cardEdit(int colIndex, QVariant *v)
{
    const GridColumn *c = cardGrid()->columns().item(colIndex);
    const int r = cardGrid()->sourceRowAt(cardGrid()->row());
    if (!c || r < 0 || !action(QStringLiteral("guncelleIzni"))->isChecked())
        return false;
    const QString key = c->key();
    QVariantMap changed;
    QVariant value = *v;
    // The entered date is adjusted against the card's purchase date and turned into a day number,
    // the form used for the grid as well. An emptied cell skips this step.
    if (key == QLatin1String("Kredi Son Tarihi") && !qx::isEmptyOrNull(value))
        value = qx::dayNumber(puDmrbsKrediSonTarih_dat(mdlDemirbas::puDmrbsTarih_dat(rs_[1]->value(r, rs_[1]->fieldIndex(QStringLiteral("Alış Tarihi")))),
                                                       mdlDemirbas::puDmrbsTarih_dat(value)));
    // The register gets a value of the field's own kind: boolean, date, number or text. Value-list
    // fields are integers here, so their RowId takes the number branch.
    if (c->columnType() == GridCodes::ColCheckBox || rs_[1]->fieldType(rs_[1]->fieldIndex(key)) == GridDataType::Boolean)
        changed.insert(key, mdlMainLibrary::gf_bln_toBoolean(value));
    else if (rs_[1]->fieldType(rs_[1]->fieldIndex(key)) == GridDataType::Date)
        changed.insert(key, mdlDemirbas::puDmrbsTarih_dat(value));
    else if (rs_[1]->fieldType(rs_[1]->fieldIndex(key)) == GridDataType::Double ||
             rs_[1]->fieldType(rs_[1]->fieldIndex(key)) == GridDataType::Integer)
        changed.insert(key, mdlMainLibrary::gf_dbl_toDouble(value));
    else
        changed.insert(key, value.toString());
    double rate = 0;
    // The depreciation rate follows from the useful life, so both are written in one update. A
    // life of 0 leaves the stored rate as it is.
    if (key == QStringLiteral("Ömrü") && mdlMainLibrary::gf_dbl_toDouble(value) != 0) {
        rate = puDmrbsOranOmur_dbl(mdlMainLibrary::gf_dbl_toDouble(value));
        changed.insert(QStringLiteral("Amortisman Oranı"), rate);
    }
    QString error;
    if (!puDmrbsKartGuncelle(DbasRef(cnDbas_), currentCode(), changed, &error)) {
        say(QStringLiteral("Demirbaş kartı yazılamadı: ") + error, qx::IconCritical);
        return false;
    }
    *v = value;
    // The grid takes over only the edited cell, so the derived rate is put into the row here to
    // keep the list equal to the register.
    if (rate > 0)
        (void)rs_[1]->setValue(r, rs_[1]->fieldIndex(QStringLiteral("Amortisman Oranı")), rate);
    return true;
}

// Opens the tool dialog in the given mode, used here for the rate tables. It runs only if setTool
// accepts the mode.
void FrmQxrDemirbas::tool(int mode)
{
    FrmQxrDemirbasTool t(this);
    t.setTarih(QDate::currentDate());
    t.setSonTarih(periodEnd());
    t.setUfeSelect(false);
    if (t.setTool(mode))
        t.runModal();
}

// Creates a card in steps: dialog, insert, reread, purchase, opening amounts. The insert is not
// undone if a later step fails or is cancelled, so the card remains without those movements.
void FrmQxrDemirbas::newCard()
{
    QVariantMap values;
    {
        // The dialog lives only in this block; its values are copied out before it is destroyed.
        FrmQxrDemirbasTool t(this);
        t.setKod(currentCode());
        t.setTarih(mdlDemirbas::puDmrbsTarih_dat(card().value(QStringLiteral("Alış Tarihi"))));
        t.setSonTarih(periodEnd());
        t.setGridCN(cnDbas_);
        if (!t.setTool(FrmQxrDemirbasTool::YeniKart))
            return;
        t.runModal();
        if (!t.isOK())
            return;
        values = t.csvValues();
    }
    // Every returned field that is a card field, by its name.
    QStringList cols, marks;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Names are matched without regard to case, but the column name put into the SQL comes
        // from puKartAlanlari and not from the dialog. Unknown and empty values are left out, so
        // those columns get the database's default.
        const auto known = std::find_if(puKartAlanlari().cbegin(), puKartAlanlari().cend(),
                                        [&](const QString &f) { return f.compare(it.key(), Qt::CaseInsensitive) == 0; });
        if (known == puKartAlanlari().cend() || qx::isEmptyOrNull(it.value()))
            continue;
        // Column, placeholder and parameter are added together, which keeps the three lists the
        // same length and in the same order.
        cols << QLatin1Char('[') + *known + QLatin1Char(']');
        marks << QStringLiteral("?");
        const QVariant v = it.value();
        // Dates are stored as day numbers and booleans in the form DbStatements::flag gives; other
        // values are passed on unchanged.
        params << (v.typeId() == QMetaType::QDate ? QVariant(qx::dayNumber(v.toDate()))
                   : v.typeId() == QMetaType::Bool ? QVariant(DbStatements::flag(v.toBool()))
                                                   : v);
    }
    const QString code = values.value(QStringLiteral("Kodu")).toString().trimmed();
    qx::DbStatus st;
    if (!DbStatements::exec(cnDbas_, QStringLiteral("INSERT INTO DBS_Demirbas ( ") + cols.join(QStringLiteral(", ")) +
                                         QStringLiteral(" ) VALUES ( ") + marks.join(QStringLiteral(", ")) + QStringLiteral(" )"),
                            params, &st)) {
        say(QStringLiteral("Demirbaş kartı yazılamadı: ") + st.message, qx::IconCritical);
        return;
    }
    // Makes the new card the current one. purchase works on currentCode and on the state of the
    // Alış item, and both must belong to the new card by then.
    if (!readCards(code))
        return;
    purchase();
    // The opening amounts an asset brings with it, dated on its purchase.
    MdlWQInputBox::InputXInit(false);
    MdlWQInputBox::InputXCaption(QStringLiteral("Yeni Demirbaş Kartı"));
    MdlWQInputBox::InputXEnterInLastCol(true);
    MdlWQInputBox::InputXElement(QStringLiteral("Amortisman (-)"), QStringLiteral("Amortisman"), 0.0, 0, 1, QStringLiteral("#,##0.00"));
    MdlWQInputBox::InputXElement(QStringLiteral("Düzeltme (+)"), QStringLiteral("Duzeltme"), 0.0, 0, 1, QStringLiteral("#,##0.00"));
    MdlWQInputBox::InputXElement(QStringLiteral("Yeniden Değerleme (+)"), QStringLiteral("Degerleme"), 0.0, 0, 1, QStringLiteral("#,##0.00"));
    QVariantList amounts;
    if (MdlWQInputBox::InputXResults(amounts)) {
        const QDate bought = mdlDemirbas::puDmrbsTarih_dat(values.value(QStringLiteral("Alış Tarihi")));
        // Matches the order of the three input elements above: the first amount is depreciation,
        // the second the adjustment, the third the revaluation. Change both together.
        const int types[] = {Amortisman, DuzeltmeDemirbas, YenidenDegerleme};
        // The amounts are written one by one, so an error in one is reported and the next is still
        // tried. An amount left at 0 is passed on as well.
        for (int i = 0; i < 3 && i < amounts.size(); ++i) {
            QString error;
            if (!puDmrbsHrktYaz(DbasRef(cnDbas_), 0, code, bought, types[i], mdlMainLibrary::gf_dbl_toDouble(amounts.at(i)), 0, 0, nullptr,
                                &error))
                say(QStringLiteral("Demirbaş hareketi yazılamadı: ") + error, qx::IconCritical);
        }
    }
    cardChanged();
}

void FrmQxrDemirbas::purchase()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    // Posting to the ledger needs both the integration switch and an enabled Alış item, which
    // menuState grants only for a purchase date within the permitted dates.
    const bool post = action(QStringLiteral("Entegrasyon"))->isChecked() && action(QStringLiteral("Alış"))->isEnabled();
    // For the freelance ledger nothing is recorded here; with integration switched on the user is
    // told why.
    if (!business()) {
        if (post)
            say(QStringLiteral("Defter-Beyan Sistemi için Entegrasyon yapılamıyor!.."), qx::IconCritical, qx::MsgOk, 0, 2);
        return;
    }
    QString error;
    WindowKit::BusyCursor busy;
    // The purchase callback runs even when post is false, so the ledger side receives the flag and
    // decides what to write.
    if (!defter_.alis(code, post, &error))
        say(QStringLiteral("Alış kaydedilemedi: ") + error, qx::IconCritical);
    cardChanged();
}

// Collects the sale details in the dialog, starting from what the card already holds, and gives
// them to the ledger's sale callback. It does nothing without a current card or outside the
// business ledger.
void FrmQxrDemirbas::sale()
{
    const QString code = currentCode();
    if (!business() || code.isEmpty())
        return;
    const QVariantMap c = card();
    QVariantMap values;
    // The account codes are not taken from the card, so they enter the dialog as empty strings
    // under their names.
    for (const char *k : {"Satış Muhasebe Kodu (B)", "Satış Matrah Muhasebe Kodu (A)", "Satış Muhasebe O Dışı Kar (A)",
                          "Satış Muhasebe O Dışı Zarar (B)", "Satış Muhasebe Kdv (A)"})
        values.insert(QString::fromUtf8(k), QString());
    for (const char *k : {"Satış Tarihi", "Satış Evrak No", "Satış Açıklama", "Satış Tutarı", "Satış Kdv Oranı", "Satış Kdv Tutarı"})
        values.insert(QString::fromUtf8(k), c.value(QString::fromUtf8(k)));
    // Replaces the raw value copied by the loop above with a real date.
    values.insert(QStringLiteral("Satış Tarihi"), mdlDemirbas::puDmrbsTarih_dat(c.value(QStringLiteral("Satış Tarihi"))));
    {
        FrmQxrDemirbasTool t(this);
        t.setKod(code);
        t.setTarih(mdlDemirbas::puDmrbsTarih_dat(c.value(QStringLiteral("Alış Tarihi"))));
        t.setSonTarih(periodEnd());
        // The values are handed over before setTool chooses the sale mode.
        t.setCsvValues(values);
        if (!t.setTool(FrmQxrDemirbasTool::Satis))
            return;
        t.setGridCN(cnDbas_);
        t.runModal();
        if (!t.isOK())
            return;
        values = t.csvValues();
    }
    QString error;
    bool ok = false;
    {
        WindowKit::BusyCursor busy;
        // Integration is passed as a plain flag. The cards are read again below whatever the
        // result, with the cursor back on the same card.
        ok = defter_.satis(code, values, action(QStringLiteral("Entegrasyon"))->isChecked(), &error);
    }
    if (!ok)
        say(error, qx::IconCritical);
    (void)readCards(code);
}

// Asks for a date and an amount and writes one movement of the given type for the current card.
// Types other than Amortisman and DuzeltmeDemirbas get the revaluation texts.
void FrmQxrDemirbas::manual(int type)
{
    const QVariantMap c = card();
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    const QString title = type == Amortisman      ? QStringLiteral("Birikmiş Amortisman (Manuel)")
                          : type == DuzeltmeDemirbas ? QStringLiteral("Düzeltme Demirbaş (Manuel)")
                                                     : QStringLiteral("Yeniden Değerleme (Manuel)");
    const QString amountCaption = type == Amortisman      ? QStringLiteral("Düşülecek Tutar")
                                  : type == DuzeltmeDemirbas ? QStringLiteral("D.baş Eklenecek Tutar")
                                                             : QStringLiteral("Eklenecek Tutar");
    // The proposed date differs: accumulated depreciation starts from the end of the period in
    // which the asset was bought, the other two from the end of the chosen quarter.
    const QDate start = type == Amortisman ? puCastPeriod_dat(mdlDemirbas::puDmrbsTarih_dat(c.value(QStringLiteral("Alış Tarihi")))) : periodEnd();
    MdlWQInputBox::InputXInit(false);
    MdlWQInputBox::InputXCaption(title);
    MdlWQInputBox::InputXEnterInLastCol(true);
    MdlWQInputBox::InputXElement(QStringLiteral("Tarih"), QStringLiteral("Tarih"), start, 0, 4, QString(), 0, true);
    MdlWQInputBox::InputXElement(amountCaption, QStringLiteral("Tutar"), 0.0, 0, 1, QStringLiteral("Standard"));
    QVariantList v;
    // Cancelling writes nothing. The values come back in the order of the elements, date first and
    // amount second.
    if (!MdlWQInputBox::InputXResults(v) || v.size() < 2)
        return;
    QString error;
    if (!puDmrbsHrktYaz(DbasRef(cnDbas_), 0, code, mdlDemirbas::puDmrbsTarih_dat(v.at(0)), type, mdlMainLibrary::gf_dbl_toDouble(v.at(1)), 0, 0, nullptr, &error))
        say(QStringLiteral("Demirbaş hareketi yazılamadı: ") + error, qx::IconCritical);
    cardChanged();
}

// Works out depreciation or adjustment for all cards for the chosen quarter, after a question.
// Calculation messages are collected and shown together with the count at the end.
void FrmQxrDemirbas::runAll(int type)
{
    chosenType_ = type;
    const QDate end = periodEnd();
    const QString what = type == Amortisman ? QStringLiteral("amortisman") : QStringLiteral("düzeltme");
    if (say(QStringLiteral("'") + dmy(end) + QStringLiteral("' dönemi için tüm demirbaşların ") + what +
                QStringLiteral(" hareketleri hesaplanacak.\r\nDevam etmek istiyor musunuz?"),
            qx::IconQuestion, qx::MsgYesNo, 1) != qx::ResYes)
        return;
    QStringList messages;
    int written = 0;
    {
        WindowKit::BusyCursor busy;
        // Counted as the movements of that type and day that the run leaves.
        const QString count = QStringLiteral("SELECT COUNT(*) FROM DBS_Hareketler WHERE Tipi = ? AND Tarih = ?");
        QVariant before, after;
        qx::DbStatus st;
        (void)DbStatements::scalar(cnDbas_, count, {type, qx::dayNumber(end)}, &before, &st);
        // The run covers the quarter from its first day: an end of 30 June gives month 6 - 2 = 4,
        // so 1 April. A negative result means failure, with the reasons in messages.
        if (puDmrbsDonemIslem(DbasRef(cnDbas_), type, QDate(end.year(), end.month() - 2, 1), end, false, messages) < 0) {
            say(messages.join(QStringLiteral("\n")), qx::IconCritical);
            return;
        }
        (void)DbStatements::scalar(cnDbas_, count, {type, qx::dayNumber(end)}, &after, &st);
        // With 4 such movements before and 10 after, 6 are reported. A repeated run that leaves
        // the same number reports 0, and a smaller number is shown as 0 too.
        written = int(after.toLongLong() - before.toLongLong());
    }
    messages.prepend(QStringLiteral("%1 adet %2 hareketi yazıldı.").arg(std::max(written, 0)).arg(what));
    say(messages.join(QStringLiteral("\n")), qx::IconInformation);
    cardChanged();
}

// Works on one card at a time; with several selected it does nothing.
void FrmQxrDemirbas::deleteCard()
{
    const QString code = currentCode();
    if (code.isEmpty() || cardGrid()->selectedPositions().size() > 1)
        return;
    if (say(QStringLiteral("Seçili demirbaş ve ona bağlı TÜM HAREKETLER silinecek.\r\nDevam etmek istiyor musunuz?"),
            qx::IconExclamation, qx::MsgYesNo, 1) != qx::ResYes)
        return;
    // Set by puDmrbsSil and used after the deletion, when the user is told that the integration
    // records remain, provided that warning is switched on.
    bool linked = false;
    QString error;
    if (!puDmrbsSil(DbasRef(cnDbas_), code, &linked, &error)) {
        say(QStringLiteral("Demirbaş silinemedi: ") + error, qx::IconCritical);
        return;
    }
    (void)readCards();
    if (linked && action(QStringLiteral("Silme_Entegrasyon_Uyarısı"))->isChecked())
        say(QStringLiteral("Entegrasyon kayıtları silinmedi!."), qx::IconExclamation);
}

// Deletes the movement under the cursor after a question. On a group row or an empty list there is
// no record and nothing happens.
void FrmQxrDemirbas::deleteMovement()
{
    const int r = movementGrid()->itemCount() > 0 ? movementGrid()->sourceRowAt(movementGrid()->row()) : -1;
    if (r < 0)
        return;
    if (say(QStringLiteral("Seçili Demirbaş Hareketi Silinecek.\r\nDevam Etmek İstiyor musunuz?"), qx::IconExclamation, qx::MsgYesNo, 1) !=
        qx::ResYes)
        return;
    int type = 0;
    // Returns the outcome and, through type, what kind of movement it was. A purchase movement is
    // refused, since it goes only with its card.
    const HareketSilSonuc done = puDmrbsHareketSil(DbasRef(cnDbas_), rs_[2]->value(r, 0).toInt(), &type);
    if (done == HareketSilSonuc::Hata)
        say(QStringLiteral("Demirbaş hareketi silinemedi."), qx::IconCritical);
    else if (done == HareketSilSonuc::AlisSilinmez)
        say(QStringLiteral("Alış hareketi silinemez; demirbaşı silebilirsiniz."), qx::IconExclamation);
    (void)readCards();
    // Only a deleted sale brings this reminder, because its ledger voucher is left in place.
    if (done == HareketSilSonuc::Silindi && type == Satis)
        say(QStringLiteral("Entegre muhasebe fişi silinmemiştir.\r\nLütfen kayıtlarınızı kontrol ediniz."), qx::IconExclamation, qx::MsgOk,
            0, 3);
}

// Deletes one kind of movement for the end date of the chosen quarter: kind 3 is depreciation, and
// the popup passes 2 for adjustments. A negative result from the delete means failure.
void FrmQxrDemirbas::deletePeriod(int kind)
{
    const QDate end = periodEnd();
    if (say(QStringLiteral("'") + dmy(end) +
                (kind == 3 ? QStringLiteral("' dönemine ait tüm amortisman") : QStringLiteral("' dönemine ait tüm düzeltme")) +
                QStringLiteral("\r\nhareketleri silinecek emin misiniz?"),
            qx::IconQuestion, qx::MsgYesNo, 1) != qx::ResYes)
        return;
    if (puDmrbsDonemHareketSil(DbasRef(cnDbas_), end, kind) < 0)
        say(QStringLiteral("Dönem hareketleri silinemedi."), qx::IconCritical);
    cardChanged();
}

// Prints one of three reports from a temporary work database. Selected cards are taken first, then
// the current card if nothing is selected; only the movement report refuses to run without a card.
void FrmQxrDemirbas::print(int kind)
{
    QStringList codes;
    for (int pos : cardGrid()->selectedPositions()) {
        const int r = cardGrid()->sourceRowAt(pos);
        if (r >= 0)
            codes << rs_[1]->value(r, 0).toString();
    }
    if (codes.isEmpty() && !currentCode().isEmpty())
        codes << currentCode();
    if (kind == RaporHareket && codes.isEmpty()) {
        say(QStringLiteral("Raporlanacak kayıt bulunamadı!"), qx::IconInformation, qx::MsgOk, 0, 1);
        return;
    }
    const int y = mdlQuxorDB::puYil_int();
    const QString templ = mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_rapor/_demirbas/") +
                          puDmrbsRaporSablon_str(RaporTuru(kind)) + QStringLiteral(".qxr");
    // Checked before the work database is built, so a missing template leaves nothing to clean up.
    if (!QFileInfo::exists(templ)) {
        say(QLatin1Char('\'') + QFileInfo(templ).fileName() + QStringLiteral("' Dosyası Bulunamadı."), qx::IconExclamation);
        return;
    }
    ReportJob job;
    job.templatePath = templ;
    job.connection = kind == RaporHareket ? QStringLiteral("Cn1") : QStringLiteral("CN01");
    job.missingText = QStringLiteral("'%1' Dosyası Bulunamadı.");
    QString why;
    {
        WindowKit::BusyCursor busy;
        // Fills a new database with the report's data and returns its path. An empty path means
        // failure, with the reason in why.
        job.database = puDmrbsRaporDb(RaporTuru(kind), cnDbas_, mdlQuxorDB::puCn_ado(2), codes, y, &why);
    }
    if (job.database.isEmpty()) {
        say(why, qx::IconCritical);
        return;
    }
    const auto firm = [](const char *k) { return MdlQuxorGenel::firmValue(QString::fromUtf8(k)).toString(); };
    job.variables = {{QStringLiteral("_Firma1"), firm("Adı")},
                     {QStringLiteral("_Firma2"), firm("Soyadı")},
                     {QStringLiteral("_Vergi1"), firm("Vergi Daire")},
                     {QStringLiteral("_Vergi2"), firm("Vergi Sicil No")}};
    // Each report expects one variable of its own: the list gets 31 December of the working year,
    // the movement report a page-break flag, the table the year.
    if (kind == RaporListe)
        job.variables.append({QStringLiteral("_SonTrh"), QDate(y, 12, 31)});
    else if (kind == RaporHareket)
        job.variables.append({QStringLiteral("_IsNewPage"), false});
    else
        job.variables.append({QStringLiteral("_Yil"), y});
    (void)runReport(job, this);  // it tells every failure
    qx::DbStatus st;
    // The work database goes once shown.
    (void)qx::DbConnection::remove(job.database, cnDbas_->engine(), &st);
}

// Receives the keys of the menus and of the period list's popup and passes each to its action.
// What is not known here goes to the base class, so a new key needs its own branch before the last
// one.
void FrmQxrDemirbas::menuClick(const QString &key)
{
    QX_TRACE("FrmQxrDemirbas", "menuClick");
    // An open cell editor is committed first, so that the action works with the value the user has
    // just typed, for example a changed purchase date before Alış.
    if (cardGrid() && cardGrid()->cellEditor())
        (void)cardGrid()->endCellEdit(true);
    // Keys with Turkish letters are compared as QStringLiteral, since QLatin1String would read
    // their UTF-8 bytes as separate characters. Plain ASCII keys can use either.
    if (key == QStringLiteral("Yeni_Demirbaş_Kartı")) {
        newCard();
    } else if (key == QLatin1String("guncelleIzni")) {
        cardGrid()->setAllowEdit(action(key)->isChecked());
    } else if (key == QStringLiteral("Tefe_Oranları")) {
        tool(FrmQxrDemirbasTool::Ufe);
    } else if (key == QStringLiteral("Ticari_Kredi_Faiz_Oranları")) {
        tool(FrmQxrDemirbasTool::Tkfo);
    } else if (key == QStringLiteral("Alış")) {
        purchase();
    } else if (key == QStringLiteral("Satış")) {
        sale();
    } else if (key == QLatin1String("Amortisman") || key == QStringLiteral("Düzeltme")) {
        runAll(key == QLatin1String("Amortisman") ? Amortisman : DuzeltmeDemirbas);
    } else if (key == QLatin1String("manuelAmortisman")) {
        manual(Amortisman);
    } else if (key == QLatin1String("manuelDuzeltme")) {
        manual(DuzeltmeDemirbas);
    } else if (key == QLatin1String("manuelDegerleme")) {
        manual(YenidenDegerleme);
    } else if (key == QLatin1String("groupsExpanded")) {
        // The switch needs no handling of its own: reading the movements again applies its new
        // state.
        cardChanged();
    } else if (key == QLatin1String("Entegrasyon") || key == QStringLiteral("Silme_Entegrasyon_Uyarısı")) {
        // read when used, kept at close
    } else if (key == QStringLiteral("Demirbaş_Listesi")) {
        print(RaporListe);
    } else if (key == QStringLiteral("Demirbaş_Hareket_Listesi")) {
        print(RaporHareket);
    } else if (key == QStringLiteral("Amortisman/Düzeltme_Tablosu")) {
        print(RaporAmrtDzltm);
    } else if (key == QLatin1String("xxDeleteDuzelt")) {
        // The popup's keys pass the kind that deletePeriod expects, 2 for adjustments and 3 for
        // depreciation.
        deletePeriod(2);
    } else if (key == QLatin1String("xxDeleteAmort")) {
        deletePeriod(3);
    } else if (key == QLatin1String("ModulYonlendir1") || key == QLatin1String("ModulYonlendir2")) {
        if (business())
            FormClosed(key.endsWith(QLatin1Char('1')) ? 1 : 2);
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası") || key == QLatin1String("Filtre") ||
               key == QLatin1String("Arama") || key == QStringLiteral("Alanlar ve Özellikler")) {
        // The list tools work on the card list, whichever grid has the focus.
        MdlWQForm::gAracAl(key, gx_[1]);
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        // The options are stored before the switch to another module is attempted; the window
        // closes only if the switch succeeds.
        saveOptions();
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    } else {
        ModuleWindow::menuClick(key);
    }
}

// Stores the three switches as 1 or 0, the form in which load reads them back.
void FrmQxrDemirbas::saveOptions()
{
    for (const char *k : kOptions)
        if (QAction *a = action(QString::fromUtf8(k)))
            setOption(QString::fromUtf8(k), a->isChecked() ? 1 : 0);
}

void FrmQxrDemirbas::closing()
{
    // Commits a cell that is still being edited, so that the last entry reaches cardEdit before
    // the window goes.
    if (cardGrid() && cardGrid()->cellEditor())
        (void)cardGrid()->endCellEdit(true);
}

// Opens the window modally and returns the code of where to go next. Zero also comes back when
// load failed, and the user has been told the reason by then.
int FrmQxrDemirbas::ac(QWidget *parent, const Module &module, Defter defter)
{
    FrmQxrDemirbas w(parent, module, std::move(defter));
    if (!w.load())
        return 0;
    w.runModal();
    return w.goToCode();
}

#include "moc_FrmQxrDemirbas.cpp"
