/*
 * Runs one small grid window in five modes chosen by formTip_: two rate tables, a stock card form,
 * a monthly movement table with a chart, and a stock transfer form. load builds the columns, rows,
 * buttons and signal links of the mode, so formTip_, defValues_ and extraProp_ must be set before
 * it. The rate tables are bound to the database through link_, while the other modes hold their
 * rows in memory in rs_, filled from the text in defValues_. enableRule keeps the OK button in
 * step with the cells. Buttons, keys and reject meet in Kmt_Click, which records the answer in
 * tag_ before closing.
 */
#include "isl/FrmIslToolGrid.h"

#include "isl/IslRapor.h"
#include "isl/IslRun.h"
#include "isl/IslStok.h"
#include "isl/core/IslStokKart.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/ServiceDb.h"
#include "muh/core/MdlMuhasebe_StokIslem.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/GridMemoryRows.h"
#include "ui/grid/clsGridEX.h"

#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtGui/QKeyEvent>
#include <QtGui/QShortcut>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The texts are UTF-8 and need fromUtf8 when read. settings serves both as the options key and as
// the path given to the window chrome.
struct Mode
{
    const char *caption, *settings, *grid;
};
// Indexed by formTip_, so the order here must stay that of the modes tested throughout the class.
const Mode kModes[] = {{"Stopaj Oranları", "İşletme\\Servis\\Stopaj Oran", "Grid_StpOrn"},
                       {"Tevkifat Oranları", "İşletme\\Genel\\Gelir\\Tevkifat Oran", "Grid_TvkOrn"},
                       {"Yeni Stok Kartı", "İşletme\\Stok\\Kart\\Yeni-Güncelle", "Grid_StkYeni"},
                       {"Stok Detay Değerleri", "İşletme\\Stok\\Detay", "Grid_StkDty"},
                       {"Stok Taşıma", "İşletme\\Stok\\Stok Taşı", "Grid_HesTasi"}};

// Text made only of blanks counts as not filled, which keeps OK disabled for a code of spaces.
bool filled(const QVariant &v) { return !qx::isEmptyOrNull(v) && !v.toString().trimmed().isEmpty(); }

// A cell of the default-values text as its column's value: dates in the
// regional text form, numbers with either decimal mark.
QVariant cellValue(const QString &cell, int type)
{
    const QString t = cell.trimmed();
    // Accepts "31.12.2024" or "31/12/2024" and yields a day number. Other text gives an empty
    // value instead of a wrong date.
    if (type == GridDataType::Date) {
        QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid())
            d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? QVariant(qx::dayNumber(d)) : QVariant();
    }
    // The text must come without thousands marks: "12,5" gives 12.5, but "1.234,50" turns into
    // "1.234.50", which is no number, and leaves the cell empty.
    if (type == GridDataType::Double) {
        bool ok = false;
        const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    // Other types keep the text as given, blanks included.
    return cell;
}

}  // namespace

FrmIslToolGrid::FrmIslToolGrid(QWidget *parent) : ModuleWindow(parent, IslRun::modul())
{
    setObjectName(QStringLiteral("FrmIslToolGrid"));
    setProperty("quxorModule", 2);
}

// Called while grid_, link_ and this class's own settleEdits still exist; from the base destructor
// none of them could be reached.
FrmIslToolGrid::~FrmIslToolGrid() { settleBeforeDelete(); }

// Only the rate tables have a link and so rows to settle. Rows in memory wait for OK and are left
// alone.
void FrmIslToolGrid::settleEdits()
{
    if (link_)
        settleRows({grid_});
}

void FrmIslToolGrid::warn(const QString &text)
{
    qx::MessageRequest req;
    req.text = text;
    req.title = windowTitle();
    req.icon = qx::IconExclamation;
    req.source = objectName();
    qx::showMessage(req);
}

// Reads the current row; before load has made the wrapper the result is an empty value.
QVariant FrmIslToolGrid::value(const QString &key) const { return gx_ ? gx_->valueC(key) : QVariant(); }

QRect FrmIslToolGrid::cardCellRect(const QString &field) const { return GridCardView::fieldRect(this, grid_, field); }

// A date cell can hold a date, a date with time, or the day number that cellValue puts there. All
// three come out as a QDate; an empty cell or a number of 0 or less gives an invalid one.
QDate FrmIslToolGrid::dateValue(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    bool ok = false;
    const double day = v.toDouble(&ok);
    return ok && day > 0 ? qx::dateOfDayNumber(day) : QDate();
}

bool FrmIslToolGrid::load()
{
    QX_TRACE("FrmIslToolGrid", "Form_Load");
    // Guards the index into kModes below.
    if (formTip_ < 0 || formTip_ > 4)
        return false;
    const Mode &m = kModes[formTip_];
    setWindowTitle(QString::fromUtf8(m.caption));
    setOptionsKey(QString::fromUtf8(m.settings), UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    makeChrome(QString::fromUtf8(m.settings));
    QMenu *araclar = chrome_->addMenu(QStringLiteral("&Araçlar"));
    addItem(araclar, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    addItem(araclar, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    grid_ = new GridControl(this);
    grid_->setObjectName(QString::fromUtf8(m.grid));
    lay->addWidget(grid_, 1);
    finishChrome(QString());
    gx_ = new clsGridEX(this);

    QStringList fields;
    QList<int> types;
    // Adds a column and notes its field and type in the same step. The call order therefore fixes
    // the column index in rs_, and grafik and detay read by such fixed indexes: a column put in
    // between shifts them.
    auto add = [&](const QString &key, int edit, int type, int maxLength = 0) {
        GridColumn *c = grid_->columns().add(key);
        c->setCaption(key);
        c->setDataField(key);
        c->setEditType(edit);
        c->setSortType(type == GridDataType::Text ? GridCodes::SortText
                       : type == GridDataType::Date ? GridCodes::SortDate
                                                    : GridCodes::SortNumeric);
        c->setMaxLength(maxLength);
        if (type == GridDataType::Double) {
            c->setFormat(QStringLiteral("#,##0.00"));
            c->setTextAlignment(GridCodes::AlignRight);
        }
        fields << key;
        types << type;
        return c;
    };
    auto bound = [&](const char *key, int type, int maxLength = 0) {
        GridColumn *c = add(QString::fromUtf8(key), GridCodes::EditTextBox, type, maxLength);
        c->setWidth(type == GridDataType::Text ? 4200 : 2200);
        return c;
    };
    // The hidden number column must be present, since the rule in bindTable tests and fills it
    // when a new row is stored.
    if (formTip_ == 0) {
        bound("RowId", GridDataType::Integer)->setVisible(false);
        bound("Adı", GridDataType::Text, 255);
        bound("Stopaj (Gelir Vergisi) Oran", GridDataType::Double);
        bound("Stopaj (Damga Vergisi) Oran", GridDataType::Double);
        gx_->init(grid_, nullptr, this);
        bindTable(QStringLiteral("SELECT * FROM [ISLSMD_Stopaj] WHERE ( [RowID] > 0 ) ORDER BY [RowID]"), mdlQuxorDB::puCn_ado(3));
    } else if (formTip_ == 1) {
        bound("RowID", GridDataType::Integer)->setVisible(false);
        bound("Oran", GridDataType::Text, 20)->setWidth(2400);
        gx_->init(grid_, nullptr, this);
        // The '(Yok)' row stays out of the list and cannot be edited here. It still counts in the
        // queries for the highest number and for a rate in use, which have no such filter.
        bindTable(QStringLiteral("SELECT * FROM [ISL_TevkOran] WHERE [Oran]<>'(Yok)' ORDER BY [RowID]"), mdlQuxorDB::puCn_ado(1));
    } else if (formTip_ == 2) {
        add(QStringLiteral("Kodu"), GridCodes::EditTextBox, GridDataType::Text, 25);
        add(QStringLiteral("Adı"), GridCodes::EditTextBox, GridDataType::Text, 100);
        add(QStringLiteral("Birim"), GridCodes::EditTextBox, GridDataType::Text, 10);
        for (const char *k : {"Alış Fiyatı", "Satış Fiyatı", "Kdv Oranı (%)"})
            add(QString::fromUtf8(k), GridCodes::EditTextBox, GridDataType::Double);
        // Integer division: 4700 / 15 gives a width of 313 and 2400 / 15 a height of 160.
        grid_->setMinimumSize(4700 / 15, 2400 / 15);
        grid_->setView(1);
        gx_->init(grid_, nullptr, this);
        setDefRows(fields, types);
        // Kodu can be entered only when extraProp_ is true or "1". Kmt_Click looks at the same
        // setting, so a card whose code is locked is not refused for its own code.
        gx_->setColSelectable(QStringLiteral("Kodu"), extraProp_.toBool() || extraProp_.toString() == QLatin1String("1"));
    } else if (formTip_ == 3) {
        add(QStringLiteral("Grup"), GridCodes::EditNone, GridDataType::Text)->setVisible(false);
        add(QStringLiteral("Aylar"), GridCodes::EditNone, GridDataType::Text)->setWidth(1700);
        for (const char *k : {"Borç", "Alacak", "Aylık Bakiye", "Devreden Bakiye"})
            add(QString::fromUtf8(k), GridCodes::EditNone, GridDataType::Double)->setWidth(1700);
        // Only the captions change; the keys stay Borç and Alacak for lookups.
        grid_->columns().item(QStringLiteral("Borç"))->setCaption(QStringLiteral("Giren"));
        grid_->columns().item(QStringLiteral("Alacak"))->setCaption(QStringLiteral("Çıkan"));
        // The two dates are hidden and typed as numbers, so defValues_ must carry them as day
        // numbers. "45292" arrives as 45292 and detay passes it on; "01.01.2024" would leave the
        // cell empty.
        add(QStringLiteral("İlk Tarih"), GridCodes::EditNone, GridDataType::Double)->setVisible(false);
        add(QStringLiteral("Son Tarih"), GridCodes::EditNone, GridDataType::Double)->setVisible(false);
        grid_->setMinimumSize(11045 / 15, 3995 / 15);
        grid_->setAllowEdit(false);
        gx_->init(grid_, nullptr, this);
        setDefRows(fields, types);
        // Comes after setDefRows because the chart is drawn once, from the rows then in rs_.
        grafik();
    } else {
        for (const char *k : {"Kaynak", "Hedef"}) {
            GridColumn *c = add(QString::fromUtf8(k), GridCodes::EditDropDown, GridDataType::Text, 25);
            c->setHasValueList(true);
        }
        add(QStringLiteral("İlk Tarih"), GridCodes::EditCalendar, GridDataType::Date);
        add(QStringLiteral("Son Tarih"), GridCodes::EditCalendar, GridDataType::Date);
        grid_->setMinimumSize(4120 / 15, 1600 / 15);
        grid_->setView(1);
        gx_->init(grid_, nullptr, this);
        setDefRows(fields, types);
        // Both ends are stock cards, offered as "code - name".
        const ServiceDb::Rows cards =
            ServiceDb::query(mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT [Kodu] AS Kod, [Adı]  AS Ad FROM [STK_Stok] ORDER BY [Kodu]"));
        // A failed read is told, but the window still opens.
        if (!cards.ok)
            warn(QStringLiteral("Stok kartları okunamadı: ") + cards.error);
        // The list stores the bare code and shows the longer text, so enableRule and the opener
        // read a code from the cell and not "code - name".
        for (const char *k : {"Kaynak", "Hedef"})
            for (const QVariantList &r : cards.rows)
                grid_->columns().item(QString::fromUtf8(k))->valueList().add(r.value(0).toString(),
                                                                            r.value(0).toString() + QStringLiteral(" - ") + r.value(1).toString());
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    preview_ = new QPushButton(QStringLiteral("Ön İzleme"), this);
    preview_->setObjectName(QStringLiteral("KmtOnIzle"));
    ok_ = new QPushButton(formTip_ == 3 ? QStringLiteral("Detay [Ctrl+D]") : QStringLiteral("Tamam [Ctrl+T]"), this);
    ok_->setObjectName(QStringLiteral("Kmt1"));
    cancel_ = new QPushButton(QStringLiteral("Kapat"), this);
    cancel_->setObjectName(QStringLiteral("Kmt0"));
    for (QPushButton *b : {preview_, ok_, cancel_}) {
        // In a dialog a push button is auto-default unless told otherwise, and Enter in the grid
        // could then press it.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    preview_->setVisible(formTip_ == 3);
    // The rate tables store as they are edited: nothing to confirm.
    ok_->setVisible(formTip_ >= 2);
    cancel_->setVisible(formTip_ >= 2);
    connect(ok_, &QPushButton::clicked, this, [this] { Kmt_Click(1); });
    connect(cancel_, &QPushButton::clicked, this, [this] { Kmt_Click(0); });
    connect(preview_, &QPushButton::clicked, this, [this] { (void)IslRapor::gIslOnIzle(this, grid_, gx_, windowTitle()); });
    // The visibility test matters because click() also works on a hidden button: without it Ctrl+T
    // would close a rate table, where OK is not shown.
    const auto shortcut = [this](const QKeySequence &key, QPushButton *b) {
        auto *sc = new QShortcut(key, this);
        connect(sc, &QShortcut::activated, b, [b] {
            if (b->isVisible() && b->isEnabled())
                b->click();
        });
    };
    shortcut(QKeySequence(Qt::CTRL | (formTip_ == 3 ? Qt::Key_D : Qt::Key_T)), ok_);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_O), preview_);

    // Three signals lead to the same rule, so OK follows a change in the wrapper, a move to
    // another cell and a committed value.
    connect(gx_, &clsGridEX::change, this, &FrmIslToolGrid::enableRule);
    connect(grid_, &GridControl::cellChanged, this, [this](int) { enableRule(); });
    connect(grid_, &GridControl::afterCellCommit, this, [this](int) { enableRule(); });
    // Checks a value before the cell takes it; setting cancel refuses it. Rates of 0 and 100 pass,
    // while 100.5 and -1 are refused with a warning.
    connect(grid_, &GridControl::beforeCellCommit, this, [this](int, int colIndex, const QVariant &, QVariant *v, bool *cancel) {
        const GridColumn *c = grid_->columns().item(colIndex);
        // An empty value skips the checks, so a cell can be cleared.
        if (!c || qx::isEmptyOrNull(*v))
            return;
        if (formTip_ == 2 && c->key() == QLatin1String("Kodu"))
            *cancel = kodKullanilmis(v->toString());
        else if (formTip_ == 1 && c->key() == QLatin1String("Oran"))
            *cancel = oranKullanilmis(v->toString());
        else if (formTip_ == 0 && c->key().startsWith(QLatin1String("Stopaj")) &&
                 (mdlMainLibrary::gf_dbl_toDouble(*v) > 100 || mdlMainLibrary::gf_dbl_toDouble(*v) < 0)) {
            warn(QStringLiteral("Oran 0 ile 100 arasında olmalı."));
            *cancel = true;
        }
    });
    // Finishing the last column acts as OK in the modes that show the button; in the rate tables
    // nothing happens here.
    connect(gx_, &clsGridEX::enterInLastCol, this, [this](bool *) {
        if (ok_->isVisible() && ok_->isEnabled())
            Kmt_Click(1);
    });
    // In the monthly table plain Enter opens the detail. Setting the key to 0 tells the sender
    // that it has been used up.
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*key == 13 && *shift == 0 && formTip_ == 3 && ok_->isEnabled()) {
            *key = 0;
            Kmt_Click(1);
        }
    });
    if (formTip_ == 3)
        connect(gx_, &clsGridEX::dblClickCell, this, [this] { Kmt_Click(1); });
    // The default rows were filled before the signals were connected, so the button's first state
    // has to be worked out here.
    enableRule();
    grid_->setFocus();
    adjustSize();
    // The rate tables set no minimum grid size, so the window gets at least 640 by 360. A larger
    // size is kept.
    if (formTip_ <= 1)
        resize(std::max(width(), 640), std::max(height(), 360));
    return true;
}

// Builds the rows in memory from defValues_: "·" parts rows and "|" parts cells, in column order.
// For a stock card "A1|Kalem|Adet" fills Kodu, Adı and Birim and leaves the prices empty. Surplus
// cells are dropped, and neither mark may occur inside a value. An empty text gives no row at all.
void FrmIslToolGrid::setDefRows(const QStringList &fields, const QList<int> &types)
{
    rs_ = std::make_shared<GridMemoryRows>(fields, types);
    grid_->setDataMode(1);
    if (!defValues_.isEmpty()) {
        for (const QString &row : defValues_.split(QString::fromUtf8("·"))) {
            const int r = rs_->addNew();
            const QStringList cells = row.split(QLatin1Char('|'));
            for (int i = 0; i < cells.size() && i < fields.size(); ++i)
                (void)rs_->setValue(r, i, cellValue(cells.at(i), types.at(i)));
        }
    }
    grid_->setRecordSet(rs_);
    // The grid counts rows and columns from 1, rs_ from 0; with no record there is no cell to
    // stand on.
    if (rs_->recordCount() > 0) {
        grid_->setRow(1);
        grid_->setCol(1);
    }
}

// Binds a rate table for direct editing. gx_ must be initialised by then. A failed read is told
// and leaves out the numbering rule, but load carries on.
void FrmIslToolGrid::bindTable(const QString &sql, const qx::DbConnectionPtr &cn)
{
    grid_->setDataMode(1);
    grid_->setAllowEdit(true);
    grid_->setAllowAddNew(true);
    grid_->setAllowDelete(true);
    link_ = std::make_unique<DbGridConnection>(cn);
    if (!cn || !gx_->rebindEX(link_.get(), sql)) {
        warn(QStringLiteral("'%1' okunamadı.").arg(windowTitle()));
        return;
    }
    // A new rate takes the next number of its table.
    const QString table = formTip_ == 0 ? QStringLiteral("ISLSMD_Stopaj") : QStringLiteral("ISL_TevkOran");
    connect(grid_, &GridControl::beforeRowCommit, this, [this, cn, table](bool *cancel) {
        const QString id = formTip_ == 0 ? QStringLiteral("RowId") : QStringLiteral("RowID");
        // A row that already has a number keeps it; only a new one goes on to be numbered.
        if (mdlMainLibrary::gf_lng_toLong(gx_->valueC(id)) > 0)
            return;
        bool ok = false;
        // On an empty table MAX is null, which counts as 0, so the first rate gets 1; with 7 as
        // the highest the next gets 8. ok tells that case from a failed query, which cancels the
        // commit.
        const QVariant top = ServiceDb::value(cn, QStringLiteral("SELECT MAX( [RowID] ) FROM [%1]").arg(table), {}, 0, 0, &ok);
        if (!ok) {
            warn(QStringLiteral("Yeni oranın numarası alınamadı."));
            *cancel = true;
            return;
        }
        gx_->setValueC(id, std::max<qint64>(0, top.toLongLong()) + 1);
    });
}

// Tells whether a stock code is taken and warns if so. A failed read also returns true: the code
// is refused rather than accepted unchecked.
bool FrmIslToolGrid::kodKullanilmis(const QString &code)
{
    bool failed = false;
    // The second handle sees cards committed past a transaction of the first.
    const bool used = MdlMuhasebe::STK_KodVar(code.trimmed(), &failed, ServiceDb::DbRef::broker(10));
    if (failed) {
        warn(QStringLiteral("Stok kartları okunamadı."));
        return true;
    }
    if (used)
        warn(QStringLiteral("Bu Kod Kullanılmış!"));
    return used;
}

// Same contract as kodKullanilmis, for a withholding rate: true means refuse, whether the rate
// exists or the count could not be read. The text is compared without its outer blanks.
bool FrmIslToolGrid::oranKullanilmis(const QString &rate)
{
    bool ok = false;
    const QVariant n = ServiceDb::value(mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT COUNT(*) FROM [ISL_TevkOran] WHERE ( [Oran] = ? )"),
                                        {rate.trimmed()}, 0, 0, &ok);
    if (!ok) {
        warn(QStringLiteral("Tevkifat oranları okunamadı."));
        return true;
    }
    if (n.toLongLong() > 0) {
        warn(QStringLiteral("Bu Oran Kullanılmış!"));
        return true;
    }
    return false;
}

// Only the stock card and the transfer have conditions; in the other modes the button keeps its
// state. A transfer needs both dates and two different cards, so "A1" to "A1" leaves OK disabled.
void FrmIslToolGrid::enableRule()
{
    if (!ok_)
        return;
    if (formTip_ == 2) {
        ok_->setEnabled(filled(value(QStringLiteral("Kodu"))) && filled(value(QStringLiteral("Adı"))));
    } else if (formTip_ == 4) {
        const QString source = value(QStringLiteral("Kaynak")).toString().trimmed();
        const QString target = value(QStringLiteral("Hedef")).toString().trimmed();
        ok_->setEnabled(!source.isEmpty() && !target.isEmpty() && source != target && filled(value(QStringLiteral("İlk Tarih"))) &&
                        filled(value(QStringLiteral("Son Tarih"))));
    }
}

void FrmIslToolGrid::grafik()
{
    // Entries (Borç) as series 0, exits (Alacak) as series 1, a point a row.
    auto *chart = new QChart;
    auto *in = new QLineSeries(chart), *out = new QLineSeries(chart);
    in->setName(QStringLiteral("Giren"));
    out->setName(QStringLiteral("Çıkan"));
    // Columns 2 and 3 are Borç and Alacak by the order of the add calls in load. The x value is
    // the row index, starting at 0.
    for (int r = 0; r < rs_->recordCount(); ++r) {
        in->append(r, rs_->value(r, 2).toDouble());
        out->append(r, rs_->value(r, 3).toDouble());
    }
    chart->addSeries(in);
    chart->addSeries(out);
    // Default axes are made from the series already in the chart, so this must follow both
    // addSeries calls.
    chart->createDefaultAxes();
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The view takes ownership of the chart and is itself a child of this window, so neither needs
    // a delete.
    auto *view = new QChartView(chart, this);
    view->setObjectName(QStringLiteral("ctrlChart1"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(200);
    chart_ = view;
    // Places the chart directly under the grid. The cast holds because load gave the window a
    // QVBoxLayout before calling here.
    static_cast<QVBoxLayout *>(layout())->insertWidget(layout()->indexOf(grid_) + 1, view);
}

// Opens the movement detail for the current row. The stock code comes from the hidden Grup column
// of the first record; without records or a code nothing opens.
void FrmIslToolGrid::detay()
{
    const QString code = rs_ && rs_->recordCount() > 0 ? MdlMuhasebe::STK_GrupKodu(rs_->value(0, 0).toString()) : QString();
    if (code.isEmpty())
        return;
    // By the row: the heading or the total the whole year, the opening its
    // lines, a month its own dates.
    const int r = grid_->sourceRowAt(grid_->row());
    // sourceRowAt turns the grid position into a record index, and below 0 the position has no
    // record behind it. Columns 6 and 7 are İlk Tarih and Son Tarih; without a record both dates
    // go in as 0.
    if (r < 0)
        (void)IslStok::STK_RprHareketDetay(code, 0, 0, 3);  // each tells what failed
    else if (r == 0)
        (void)IslStok::STK_RprHareketDetay(code, rs_->value(r, 6).toInt(), rs_->value(r, 7).toInt(), 1);
    else
        (void)IslStok::STK_RprHareketDetay(code, rs_->value(r, 6).toInt(), rs_->value(r, 7).toInt(), 2);
}

// Handles OK (1) and close (0) for the buttons, the keys and reject. An open editor is ended
// first, so the later checks see the last typed value. Each early return must clear clicking_, or
// the window would stop answering.
void FrmIslToolGrid::Kmt_Click(int index)
{
    // A message box or the end of an edit can run events that lead back here; the second call is
    // dropped.
    if (clicking_)
        return;
    clicking_ = true;
    // A refused value stays in its editor, named by the grid: the button waits for it.
    if (grid_->cellEditor() && !grid_->endCellEdit(index == 1)) {
        clicking_ = false;
        return;
    }
    // The flag is cleared before the detail opens, and tag_ stays empty because the window has not
    // been answered.
    if (index == 1 && formTip_ == 3) {
        clicking_ = false;
        detay();  // the window stays open
        return;
    }
    // A code that came in through defValues_ has not passed the check made on cell commit, so it
    // is tested here once more.
    if (index == 1 && formTip_ == 2 && gx_->colSelectable(QStringLiteral("Kodu")) && kodKullanilmis(value(QStringLiteral("Kodu")).toString())) {
        clicking_ = false;
        return;
    }
    // Ending the edit may have changed the cells and, through enableRule, the button. A caller
    // that found it enabled earlier is therefore not enough.
    if (index == 1 && !ok_->isEnabled()) {
        clicking_ = false;
        return;
    }
    if (index == 1 && rs_)
        (void)grid_->commitCurrentRow();  // the typed row is what the opener reads
    // Set before closing: a reject that arrives during the close then goes to the base class
    // instead of starting another Kmt_Click(0).
    tag_ = QString::number(index);
    clicking_ = false;
    FormClosed(0);
}

void FrmIslToolGrid::reject()
{
    // The close button and Escape press Kmt(0).
    if (tag_.isEmpty() && !clicking_) {
        // The window can stay open after this, when the grid refuses to end the current edit.
        Kmt_Click(0);
        return;
    }
    ModuleWindow::reject();
}

// Return and Enter end here; passed on, the dialog's own handling could press a default button.
void FrmIslToolGrid::keyPressEvent(QKeyEvent *e)
{
    // Enter belongs to the grid, never to a default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    ModuleWindow::keyPressEvent(e);
}

// Handles the two tools this window adds to its menu; other keys go on to the base class.
void FrmIslToolGrid::menuClick(const QString &key)
{
    if (key == QStringLiteral("Hesap Makinası") || key == QStringLiteral("Alanlar ve Özellikler"))
        MdlWQForm::gAracAl(key, gx_);
    else
        ModuleWindow::menuClick(key);
}

#include "moc_FrmIslToolGrid.cpp"
