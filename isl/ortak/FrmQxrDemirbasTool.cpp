/*
 * Runs a dialog whose mode, set once by setTool(), decides which grid is built, which menu items
 * and buttons show and what confirm() hands back. The card modes keep one row in memory:
 * cellRule() alters a value before the grid takes it, committed_ carries it on to dependentRule(),
 * which fills the cells worked out from it, and enableRule() then decides whether Kayıt can be
 * pressed. The rate table writes each edit straight to the database, and the index table is
 * read-only. Only confirm() sets ok_, so every other way of closing leaves it false. The date, the
 * pick flag and the sale values must be set before setTool(), which reads them while building.
 */
#include "isl/ortak/FrmQxrDemirbasTool.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/ServiceDb.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/mdlDemirbas.h"
#include "muh/core/mdlDemirbas_Defter.h"
#include "muh/core/mdlDemirbas_Kart.h"
#include "qxrforms/core/MdlAcklm.h"
#include "reports/MdlGridToFrp.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/GridMemoryRows.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtGui/QShortcut>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Tells the two ledgers apart: the settings prefix, the help context and the description list's
// button all depend on it.
bool smd() { return mdldftrbynconst::gf_int_moduleKind() == 5; }

QString prefix() { return smd() ? QStringLiteral("SMDefter") : QStringLiteral("İşletme"); }

// Blanks count as empty, so a code of three spaces keeps Kayıt disabled.
bool filled(const QVariant &v) { return !qx::isEmptyOrNull(v) && !v.toString().trimmed().isEmpty(); }

// Date cells hold day numbers rather than QDate; an invalid date becomes an empty variant, not a
// number.
QVariant dayOf(const QDate &d) { return d.isValid() ? QVariant(qx::dayNumber(d)) : QVariant(); }

// The card rows: field, caption, kind (t text, n number, d date, b yes/no,
// l:<table> a value list of the common database, a a text with the list button).
const QList<QStringList> kYeniKart = {
    {"Kodu", "Kodu", "t"},
    {"Adı", "Adı", "t"},
    {"Tipi", "Tipi", "l:DBS_XX_DemirbasTip"},
    {"Düzeltme", "Düzeltme", "b"},
    {"Ömrü", "Ömrü", "n"},
    {"Amortisman Oranı", "Amortisman Oranı", "n"},
    {"Amortisman Yöntemi", "Amortisman Yöntemi", "l:DBS_XX_AmortYontem"},
    {"Alış Tarihi", "Tarihi", "d"},
    {"Alış Evrak No", "Evrak No", "t"},
    {"Alış Açıklama", "Açıklama", "a"},
    {"Alış Tutarı", "Tutarı", "n"},
    {"Alış Kdv Oranı", "Alış Kdv Oranı", "n"},
    {"Alış Kdv Tutarı", "Kdv Tutarı", "n"},
    {"Kredi Faiz Toplamı", "Kredi Faiz Toplamı", "n"},
    {"Kredi Son Tarihi", "Kredi Son Tarihi", "d"},
};
// The field names double as keys of the csvValues() map, so renaming one breaks both the prefill
// in buildCard() and what confirm() returns.
const QList<QStringList> kSatis = {
    {"Satış Tarihi", "Tarihi", "d"},
    {"Satış Evrak No", "Evrak No", "t"},
    {"Satış Açıklama", "Açıklama", "a"},
    {"Satış Tutarı", "Tutarı", "n"},
    {"Satış Kdv Oranı", "Kdv (%)", "n"},
    {"Satış Kdv Tutarı", "Kdv Tutarı", "n"},
};

}  // namespace

FrmQxrDemirbasTool::FrmQxrDemirbasTool(QWidget *parent) : ModuleWindow(parent, ModuleWindow::Module())
{
    setObjectName(QStringLiteral("FrmQxrDemirbasTool"));
    setWindowTitle(QStringLiteral("Demirbaş Tool"));
}

// A virtual call made from here still reaches this class's settleEdits(); from the base destructor
// it no longer would.
FrmQxrDemirbasTool::~FrmQxrDemirbasTool() { settleBeforeDelete(); }

void FrmQxrDemirbasTool::settleEdits()
{
    // Only the rate table stores edits as they are made. What is typed in a card mode counts
    // solely through confirm(), so there is nothing to settle there.
    if (tool_ == Tkfo)
        settleRows({grid_});
}

void FrmQxrDemirbasTool::warn(const QString &text, bool error)
{
    qx::MessageRequest req;
    req.text = text;
    req.title = windowTitle();
    req.icon = error ? qx::IconCritical : qx::IconExclamation;
    req.source = objectName();
    qx::showMessage(req);
}

QVariant FrmQxrDemirbasTool::value(const QString &field) const { return gx_ ? gx_->valueC(field) : QVariant(); }

QRect FrmQxrDemirbasTool::cardCellRect(const QString &field) const { return GridCardView::fieldRect(this, grid_, field); }

bool FrmQxrDemirbasTool::setTool(int mode)
{
    QX_TRACE("FrmQxrDemirbasTool", "Form_Load");
    // One build per window: a second call is refused once grid_ exists, even after buildTkfo()
    // failed, because the grid is made before it runs. A retry needs a new window.
    if (mode < Ufe || mode > Satis || grid_)
        return false;
    tool_ = mode;
    // Indexed by mode, as is folders below, so both must keep the order of the Tool enum.
    static const char *const captions[] = {"Yİ-Üfe Oranları", "Ticari Kredi Faiz Oranları", "Yeni Demirbaş Kartı",
                                           "Demirbaş Satış İşlemi"};
    static const char *const folders[] = {"Ufe", "Tkfo", "Yeni", "Satış İşlemi"};
    setWindowTitle(QString::fromUtf8(captions[mode]));
    // For a sale in the freelance ledger this gives "SMDefter\Demirbaş\Satış İşlemi", so each mode
    // of each ledger keeps its own settings.
    const QString settings = prefix() + QStringLiteral("\\Demirbaş\\") + QString::fromUtf8(folders[mode]);
    setOptionsKey(settings, UserSettings);
    setProperty("helpContext", smd() ? (mode == YeniKart ? 305210 : 305200) : (mode == YeniKart ? 207710 : 207700));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    makeChrome(settings);
    QMenu *menu = chrome_->addMenu(QStringLiteral("&İşlem"));
    if (mode != YeniKart) {
        addItem(menu, QStringLiteral("Ön İzleme"), QStringLiteral("Yazdır"), QKeySequence(Qt::CTRL | Qt::Key_Y));
        menu->addSeparator();
        addItem(menu, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
        addItem(menu, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));
    }
    addItem(menu, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    period_ = new QLabel(this);
    period_->setObjectName(QStringLiteral("lblDonem"));
    period_->setVisible(mode == Ufe && ufeSelect_);
    lay->addWidget(period_);
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    lay->addWidget(grid_, 1);
    finishChrome(QString());
    gx_ = new clsGridEX(this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    kayit_ = new QPushButton(QStringLiteral("Kayıt [Ctrl+K]"), this);
    kayit_->setObjectName(QStringLiteral("YVS_CmdOK"));
    vazgec_ = new QPushButton(QStringLiteral("Vazgeç"), this);
    vazgec_->setObjectName(QStringLiteral("YVS_CmdCancel"));
    for (QPushButton *b : {kayit_, vazgec_}) {
        // Keeps Enter in the dialog from pressing a button while the user moves through the cells.
        b->setAutoDefault(false);
        // The rate table has no Kayıt because its edits are already stored, and the index table
        // needs it only when a month is being picked.
        b->setVisible(mode >= YeniKart || (mode == Ufe && ufeSelect_));
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    connect(kayit_, &QPushButton::clicked, this, &FrmQxrDemirbasTool::confirm);
    connect(vazgec_, &QPushButton::clicked, this, [this] { FormClosed(0); });
    auto *ctrlK = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
    connect(ctrlK, &QShortcut::activated, this, [this] {
        // A shortcut works without its button, so the button's state is checked here; otherwise
        // Ctrl+K would confirm a half-filled card.
        if (kayit_->isVisible() && kayit_->isEnabled())
            confirm();
    });

    if (mode == Ufe) {
        buildUfe();
    } else if (mode == Tkfo) {
        if (!buildTkfo())
            return false;
    } else {
        buildCard(mode == YeniKart ? kYeniKart : kSatis);
    }
    enableRule();
    grid_->setFocus();
    adjustSize();
    // The tables open at 720 by 420 or larger and can be resized; the cards are fixed at their
    // size hint, but no smaller than 400 by 300.
    if (mode <= Tkfo)
        resize(std::max(width(), 720), std::max(height(), 420));
    else
        setFixedSize(sizeHint().expandedTo(QSize(400, 300)));
    return true;
}

// Makes one column per field triple, then a record set with a single row for the card view. The
// columns, names and types grow in step, because setValue() addresses a field by its position in
// names.
void FrmQxrDemirbasTool::buildCard(const QList<QStringList> &fields)
{
    QStringList names;
    QList<int> types;
    for (const QStringList &f : fields) {
        const QString key = f.at(0), kind = f.at(2);
        GridColumn *c = grid_->columns().add(key);
        c->setCaption(f.at(1));
        c->setDataField(key);
        int type = GridDataType::Text;
        if (kind == QLatin1String("n")) {
            type = GridDataType::Double;
            c->setFormat(QStringLiteral("#,##0.00"));
            c->setTextAlignment(GridCodes::AlignRight);
            c->setSortType(GridCodes::SortNumeric);
        } else if (kind == QLatin1String("d")) {
            type = GridDataType::Date;
            c->setEditType(GridCodes::EditCalendar);
            c->setSortType(GridCodes::SortDate);
        } else if (kind == QLatin1String("b")) {
            type = GridDataType::Boolean;
            c->setEditType(GridCodes::EditCheckBox);
            c->setColumnType(GridCodes::ColCheckBox);
        } else if (kind.startsWith(QLatin1String("l:"))) {
            type = GridDataType::Integer;
            c->setEditType(GridCodes::EditDropDown);
            c->setHasValueList(true);
            // kind.mid(2) drops the "l:" and leaves the table name, DBS_XX_DemirbasTip for Tipi.
            // It goes into the SQL as plain text, so it must only come from the constant tables
            // above.
            for (const auto &it : mdlQuxorDB::puValueListItems(QStringLiteral("SELECT RowId, [Adı] FROM ") + kind.mid(2) +
                                                                   QStringLiteral(" ORDER BY RowId"),
                                                               mdlQuxorDB::puCn_ado(2)))
                c->valueList().add(it.value, it.text);
        } else if (kind == QLatin1String("a")) {
            c->setButtonStyle(1);
            c->setMaxLength(255);
        } else {
            c->setMaxLength(key == QStringLiteral("Adı") ? 255 : 50);
        }
        c->setWidth(3000);
        names << key;
        types << type;
    }
    rs_ = std::make_shared<GridMemoryRows>(names, types);
    const int r = rs_->addNew();
    // Fields not listed here start empty, so the code, name, life, purchase date and amount have
    // to be entered before enableRule() lets the card through.
    if (tool_ == YeniKart) {
        for (const auto &[k, v] : {std::pair<const char *, QVariant>{"Tipi", 1}, {"Düzeltme", false}, {"Amortisman Yöntemi", 1},
                                   {"Alış Kdv Oranı", 0}, {"Alış Kdv Tutarı", 0}, {"Kredi Faiz Toplamı", 0}})
            (void)rs_->setValue(r, int(names.indexOf(QString::fromUtf8(k))), v);
    } else {
        // The card's current sale values.
        for (int f = 0; f < names.size(); ++f) {
            // A field the caller left out reads as an empty variant and gives an empty cell.
            const QVariant v = csv_.value(names.at(f));
            (void)rs_->setValue(r, f, types.at(f) == GridDataType::Date ? dayOf(mdlDemirbas::puDmrbsTarih_dat(v)) : v);
        }
    }
    // Integer division: 5500 / 15 gives a width of 366, and 3800 / 15 a height of 253 for the sale
    // card.
    grid_->setMinimumSize(5500 / 15, tool_ == YeniKart ? 430 : 3800 / 15);
    grid_->setView(1);
    grid_->setDataMode(1);
    grid_->setAllowEdit(true);
    gx_->init(grid_, nullptr, this);
    grid_->setRecordSet(rs_);
    grid_->setRow(1);
    grid_->setCol(1);

    connect(grid_, &GridControl::beforeCellCommit, this, [this](int, int colIndex, const QVariant &, QVariant *v, bool *) {
        if (const GridColumn *c = grid_->columns().item(colIndex)) {
            cellRule(c->key(), v);
            // Taken after cellRule(), so dependentRule() works with the corrected value and not
            // with what was typed.
            committed_ = *v;
        }
    });
    connect(gx_, &clsGridEX::change, this, &FrmQxrDemirbasTool::enableRule);
    connect(grid_, &GridControl::cellChanged, this, [this](int) { enableRule(); });
    // This signal brings only the column, which is why the value has to come from committed_.
    connect(grid_, &GridControl::afterCellCommit, this, [this](int colIndex) {
        if (const GridColumn *c = grid_->columns().item(colIndex))
            dependentRule(c->key(), committed_);
        enableRule();
    });
    connect(gx_, &clsGridEX::enterInLastCol, this, [this](bool *) {
        if (kayit_->isVisible() && kayit_->isEnabled())
            confirm();
    });
    connect(gx_, &clsGridEX::colButtonClick, this, [this](int colIndex) {
        const GridColumn *c = grid_->columns().item(colIndex);
        // The description list belongs to the business ledger's parties.
        if (!c || smd() || !c->key().endsWith(QStringLiteral("Açıklama")))
            return;
        // The cell's present text is handed in, and an empty answer leaves it as it was.
        const QString chosen = MdlAcklm::AcklmListe(1, gx_->valueC(c->key()).toString());
        if (!chosen.isEmpty())
            gx_->setValueC(c->key(), chosen);
    });
}

// Before a cell takes its value: the value itself (a date repaired, the
// credit end clamped, a typed VAT replaced by the computed one).
void FrmQxrDemirbasTool::cellRule(const QString &key, QVariant *v)
{
    // The cell being committed still shows its old value in the grid, so this may only be used for
    // the other cells; the new value is in *v.
    const auto number = [this](const char *f) { return mdlMainLibrary::gf_dbl_toDouble(gx_->valueC(QString::fromUtf8(f))); };
    if (key == QStringLiteral("Alış Tarihi") && !qx::isEmptyOrNull(*v)) {
        // When no date can be read, d is invalid and dayOf() below empties the cell.
        QDate d = mdlDemirbas::puDmrbsTarih_dat(*v);
        // From the working year on the day is repaired into the taxpayer's
        // period; an earlier year's purchase is only read.
        if (d.isValid() && d.year() >= mdlQuxorDB::puYil_int()) {
            // If the repair gives no valid date, the parsed one stays. With 2024 as the working
            // year, a day in 2023 skips this step while one in 2024 or 2025 goes through it.
            const QDate repaired = MdlQuxorGenel::gdtTrhONAR_MinMax(d, true);
            if (repaired.isValid())
                d = repaired;
        }
        *v = dayOf(d);
    } else if (key == QLatin1String("Kredi Son Tarihi") && !qx::isEmptyOrNull(*v)) {
        *v = dayOf(mdlDemirbas::puDmrbsKrediSonTarih_dat(mdlDemirbas::puDmrbsTarih_dat(gx_->valueC(QStringLiteral("Alış Tarihi"))),
                                                         mdlDemirbas::puDmrbsTarih_dat(*v)));
    } else if (key == QStringLiteral("Alış Kdv Tutarı")) {
        *v = mdlDemirbas::puDmrbsKdv_dbl(number("Alış Tutarı"), number("Alış Kdv Oranı"));
    } else if (key == QStringLiteral("Satış Kdv Tutarı")) {
        *v = mdlDemirbas::puDmrbsKdv_dbl(number("Satış Tutarı"), number("Satış Kdv Oranı"));
    } else if (key == QStringLiteral("Satış Tarihi") && !qx::isEmptyOrNull(*v)) {
        *v = dayOf(mdlDemirbas::puDmrbsTarih_dat(*v));
    }
}

// After a cell took its value: the cells worked out from it.
void FrmQxrDemirbasTool::dependentRule(const QString &key, const QVariant &value)
{
    // The committed cell reads its new value: the grid shows it only after this step.
    const auto get = [&](const char *f) { return key == QString::fromUtf8(f) ? value : gx_->valueC(QString::fromUtf8(f)); };
    const auto put = [this](const char *f, const QVariant &v) { gx_->setValueC(QString::fromUtf8(f), v); };
    const auto number = [&](const char *f) { return mdlMainLibrary::gf_dbl_toDouble(get(f)); };
    if (key == QStringLiteral("Alış Tarihi")) {
        // A new purchase date sends the credit end through the same clamp as typing it would, so
        // the two stay consistent. An empty credit end is left empty.
        const QDate credit = mdlDemirbas::puDmrbsTarih_dat(get("Kredi Son Tarihi"));
        if (credit.isValid())
            put("Kredi Son Tarihi", dayOf(mdlDemirbas::puDmrbsKrediSonTarih_dat(mdlDemirbas::puDmrbsTarih_dat(get("Alış Tarihi")), credit)));
    } else if (key == QStringLiteral("Ömrü")) {
        // Works one way only: the life sets the rate, but a typed rate does not change the life. A
        // life of zero leaves the rate alone, and enableRule() refuses such a card.
        if (number("Ömrü") != 0)
            put("Amortisman Oranı", mdlDemirbas::puDmrbsOranOmur_dbl(number("Ömrü")));
    } else if (key == QStringLiteral("Alış Tutarı") || key == QStringLiteral("Alış Kdv Oranı")) {
        // Typing 1000 into Alış Tutarı with 20 in the rate cell calls puDmrbsKdv_dbl(1000, 20):
        // get() takes the 1000 from value and the 20 from the grid.
        put("Alış Kdv Tutarı", mdlDemirbas::puDmrbsKdv_dbl(number("Alış Tutarı"), number("Alış Kdv Oranı")));
    } else if (key == QStringLiteral("Satış Tutarı") || key == QStringLiteral("Satış Kdv Oranı")) {
        put("Satış Kdv Tutarı", mdlDemirbas::puDmrbsKdv_dbl(number("Satış Tutarı"), number("Satış Kdv Oranı")));
    }
    grid_->update();
}

// Only the card modes change the button. In the index table it stays enabled, and confirm() checks
// the picked cell itself.
void FrmQxrDemirbasTool::enableRule()
{
    if (!kayit_ || !rs_)
        return;
    // While a cell is typed, its editor's value counts.
    const auto current = [this](const char *f) {
        const QString key = QString::fromUtf8(f);
        const GridColumn *c = grid_->columns().item(grid_->col());
        // Applies just to a line edit in the column asked for; check boxes, lists and the other
        // columns give their stored value.
        if (auto *editor = qobject_cast<QLineEdit *>(grid_->cellEditor()); editor && c && c->key() == key)
            return QVariant(editor->text());
        return gx_->valueC(key);
    };
    const auto num = [&](const char *f) { return mdlMainLibrary::gf_dbl_toDouble(current(f)); };
    // A purchase amount only has to differ from zero, so a negative one passes, while a sale
    // amount must be above zero.
    if (tool_ == YeniKart)
        kayit_->setEnabled(filled(current("Kodu")) && filled(current("Adı")) && num("Amortisman Oranı") > 0 && num("Ömrü") > 0 &&
                           mdlDemirbas::puDmrbsTarih_dat(current("Alış Tarihi")).isValid() && num("Alış Tutarı") != 0);
    else if (tool_ == Satis)
        kayit_->setEnabled(num("Satış Tutarı") > 0 && mdlDemirbas::puDmrbsTarih_dat(current("Satış Tarihi")).isValid());
}

// Field 0 is the year and field m is month m. Grid columns count from one, so March is field 3 but
// grid column 4; ufePeriod() and confirm() undo this with col() - 1.
void FrmQxrDemirbasTool::buildUfe()
{
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    QStringList names{QStringLiteral("YIL")};
    QList<int> types{GridDataType::Integer};
    GridColumn *yil = grid_->columns().add(QStringLiteral("YIL"));
    yil->setCaption(QStringLiteral("YIL"));
    yil->setDataField(QStringLiteral("YIL"));
    yil->setWidth(800);
    for (int m = 1; m <= 12; ++m) {
        // The name comes from a fixed Turkish locale and also serves as column key and field name,
        // so the system language does not affect it.
        const QString name = tr.standaloneMonthName(m);
        GridColumn *c = grid_->columns().add(name);
        c->setCaption(name);
        c->setDataField(name);
        c->setFormat(QStringLiteral("#,##0.00"));
        c->setTextAlignment(GridCodes::AlignRight);
        c->setWidth(1100);
        names << name;
        types << GridDataType::Double;
    }
    rs_ = std::make_shared<GridMemoryRows>(names, types);
    // Every year the table holds from its first up to the working year.
    const int last = std::max<int>(mdlQuxorDB::puYil_int(), tarih_.isValid() ? tarih_.year() : 0);
    for (int y = 2003; y <= last; ++y) {
        const int r = rs_->addNew();
        (void)rs_->setValue(r, 0, y);
        for (int m = 1; m <= 12; ++m) {
            // Months without a positive index stay empty instead of showing a zero.
            const double v = mdlDemirbas::prUfeEndeksOku_dbl(y, m);
            if (v > 0)
                (void)rs_->setValue(r, m, v);
        }
    }
    grid_->setDataMode(1);
    grid_->setAllowEdit(false);
    gx_->init(grid_, nullptr, this);
    grid_->setRecordSet(rs_);
    connect(grid_, &GridControl::currentCellChanged, this, [this](int, int) { ufePeriod(); });
    if (ufeSelect_) {
        connect(gx_, &clsGridEX::dblClickCell, this, &FrmQxrDemirbasTool::confirm);
        if (tarih_.isValid()) {
            for (int r = 0; r < rs_->recordCount(); ++r)
                if (rs_->value(r, 0).toInt() == tarih_.year()) {
                    // Grid rows count from one as well. A date in March 2005 is found at r = 2,
                    // the third year from 2003, and selects row 3, column 4.
                    grid_->setRow(r + 1);
                    grid_->setCol(tarih_.month() + 1);
                    break;
                }
        }
        // Called directly as well, so the label is right even if the selection above changed no
        // cell.
        ufePeriod();
    }
}

void FrmQxrDemirbasTool::ufePeriod()
{
    if (!period_ || !ufeSelect_ || !rs_)
        return;
    // Sorting or filtering can make the shown row differ from the record's row, so the position is
    // translated first; a negative result means no record is there.
    const int r = grid_->sourceRowAt(grid_->row());
    const int month = grid_->col() - 1;
    // The year column gives month 0, so standing on it clears the label.
    if (r < 0 || month < 1 || month > 12) {
        period_->clear();
        return;
    }
    // The month is padded to two digits: March 2024 reads 2024.03.
    period_->setText(QStringLiteral("<b>dönem : %1.%2</b>").arg(rs_->value(r, 0).toInt()).arg(month, 2, 10, QLatin1Char('0')));
}

bool FrmQxrDemirbasTool::buildTkfo()
{
    const qx::DbConnectionPtr defs = mdlQuxorDB::puCn_ado(3);
    QString error;
    const int y = mdlQuxorDB::puYil_int();
    // A negative result means failure; the user is told here and the mode does not open.
    if (mdlDemirbas::puDmrbsTkfoHazirla(defs, y, &error) < 0) {
        warn(error);
        return false;
    }
    // Reads two years, the working year and the one before: 2023 and 2024 for 2024.
    const ServiceDb::Rows rows = ServiceDb::query(defs, QStringLiteral("SELECT [Yıl], Ay, Oran FROM DBS_TKFO WHERE [Yıl] IN ( ?, ? ) "
                                                                       "ORDER BY [Yıl], Ay"),
                                                  {y - 1, y});
    if (!rows.ok) {
        warn(QStringLiteral("Ticari kredi faiz oranları okunamadı: ") + rows.error);
        return false;
    }
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const QStringList names{QStringLiteral("Yıl"), QStringLiteral("Ay"), QStringLiteral("Dönem"), QStringLiteral("Oran")};
    for (const QString &k : names) {
        GridColumn *c = grid_->columns().add(k);
        c->setCaption(k);
        c->setDataField(k);
        c->setWidth(2400);
        c->setEditType(k == QLatin1String("Oran") ? GridCodes::EditTextBox : GridCodes::EditNone);
        c->setSelectable(k == QLatin1String("Oran"));
    }
    // Hidden but needed: year and month are the key of the UPDATE below, and the list is grouped
    // by year.
    grid_->columns().item(QStringLiteral("Yıl"))->setVisible(false);
    grid_->columns().item(QStringLiteral("Ay"))->setVisible(false);
    GridColumn *oran = grid_->columns().item(QStringLiteral("Oran"));
    oran->setFormat(QStringLiteral("#,##0.00"));
    oran->setTextAlignment(GridCodes::AlignRight);
    rs_ = std::make_shared<GridMemoryRows>(names, QList<int>{GridDataType::Integer, GridDataType::Integer, GridDataType::Text,
                                                             GridDataType::Double});
    for (const QVariantList &v : rows.rows) {
        // The month is clamped to 1-12 only to find its name; field 1 keeps the stored number, so
        // the UPDATE still matches the row.
        const int r = rs_->addNew();
        (void)rs_->setValue(r, 0, v.value(0).toInt());
        (void)rs_->setValue(r, 1, v.value(1).toInt());
        (void)rs_->setValue(r, 2, tr.standaloneMonthName(std::clamp(v.value(1).toInt(), 1, 12)) + QStringLiteral(" - ") +
                                      v.value(0).toString());
        (void)rs_->setValue(r, 3, v.value(2).toDouble());
    }
    grid_->setDataMode(1);
    grid_->setAllowEdit(true);
    gx_->init(grid_, nullptr, this);
    grid_->setRecordSet(rs_);
    grid_->setGroups({{grid_->columns().item(QStringLiteral("Yıl"))->index(), 1}});
    // A rate goes into the table as it is typed.
    connect(grid_, &GridControl::beforeCellCommit, this, [this, defs](int pos, int colIndex, const QVariant &, QVariant *v, bool *cancel) {
        const GridColumn *c = grid_->columns().item(colIndex);
        // The list is grouped, so a shown position is not a record number; a position without a
        // record is skipped.
        const int r = grid_->sourceRowAt(pos);
        if (!c || c->key() != QLatin1String("Oran") || r < 0)
            return;
        qx::DbStatus st;
        // Runs before the grid takes the value. A failed write cancels the commit, so the list
        // does not show a rate the table lacks.
        if (!DbStatements::exec(defs, QStringLiteral("UPDATE DBS_TKFO SET Oran = ? WHERE [Yıl] = ? AND Ay = ?"),
                                {mdlMainLibrary::gf_dbl_toDouble(*v), rs_->value(r, 0), rs_->value(r, 1)}, &st)) {
            warn(QStringLiteral("Oran yazılamadı: ") + st.message);
            *cancel = true;
        }
    });
    return true;
}

// Reached from the button, Ctrl+K, Enter in the last card cell and a double click while a month is
// picked. It commits the open editor, checks again, fills the result and only then sets ok_ and
// closes.
void FrmQxrDemirbasTool::confirm()
{
    // A second call can arrive while the editor commits or a message is open. The flag drops it
    // and also keeps reject() from closing the window meanwhile.
    if (confirming_)
        return;
    confirming_ = true;
    // Clears the flag on every way out, early returns included; left set, it would leave Kayıt and
    // Escape dead.
    struct Done
    {
        bool &flag;
        ~Done() { flag = false; }
    } done{confirming_};
    if (grid_->cellEditor() && !grid_->endCellEdit(true))
        return;  // a refused value stays in its editor, named by the grid
    // The commit above may have changed or emptied cells, so the button's state is worked out anew
    // before it is relied on.
    enableRule();
    if (tool_ == Ufe) {
        if (!ufeSelect_)
            return;
        const int r = grid_->sourceRowAt(grid_->row());
        const int month = grid_->col() - 1;
        if (r < 0 || month < 1 || month > 12)
            return;
        ufe_ = mdlMainLibrary::gf_dbl_toDouble(rs_->value(r, month));
    } else if (tool_ == YeniKart || tool_ == Satis) {
        if (!kayit_->isEnabled())
            return;
        if (tool_ == YeniKart) {
            bool exists = false;
            QString error;
            const QString code = gx_->valueC(QStringLiteral("Kodu")).toString().trimmed();
            // Looks the code up in the register given by setGridCN(), or else through puCn_ado(4).
            // A failed lookup stops here too, so an unread register does not pass for a free code.
            if (!mdlDemirbas::puDmrbsKodVar_bln(mdlDemirbas::DbasRef(gridCN_ ? gridCN_ : mdlQuxorDB::puCn_ado(4)), code, &exists,
                                                &error)) {
                warn(QStringLiteral("Demirbaş kartları okunamadı: ") + error);
                return;
            }
            if (exists) {
                warn(QStringLiteral("Aynı koda sahip başka bir kayıt var."));
                // Column 1 is Kodu, the first field of kYeniKart, so the user lands on the cell to
                // correct.
                grid_->setCol(1);
                return;
            }
        }
        // A sale starts from the caller's map, so keys that are not on the card survive; a new
        // card returns only its own fields.
        QVariantMap out = tool_ == Satis ? csv_ : QVariantMap();
        for (int f = 0; f < rs_->fieldCount(); ++f) {
            const QVariant v = gx_->valueC(rs_->fieldName(f));
            // Dates leave as QDate, not as the grid's day numbers; an empty date cell becomes an
            // invalid QDate.
            out.insert(rs_->fieldName(f), rs_->fieldType(f) == GridDataType::Date ? QVariant(mdlDemirbas::puDmrbsTarih_dat(v)) : v);
        }
        csv_ = out;
    } else {
        return;
    }
    ok_ = true;
    FormClosed(0);
}

void FrmQxrDemirbasTool::reject()
{
    // The chrome's close and Escape cancel: isOK stays false.
    if (!confirming_)
        FormClosed(0);
}

void FrmQxrDemirbasTool::keyPressEvent(QKeyEvent *e)
{
    // Enter belongs to the grid, never to a default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    ModuleWindow::keyPressEvent(e);
}

void FrmQxrDemirbasTool::menuClick(const QString &key)
{
    // Commits a value still being typed, so the preview or filter works with it. The result is
    // ignored: a refused value does not hold up the menu.
    if (grid_ && grid_->cellEditor())
        (void)grid_->endCellEdit(true);
    if (key == QStringLiteral("Ön İzleme")) {
        const auto firm = MdlQuxorGenel::firmValues();
        // Without firm values each text is empty, and the preview still opens with blank header
        // lines.
        const auto fv = [&](const char *k) { return firm ? firm->value(QString::fromUtf8(k)).toString() : QString(); };
        GridPrinterProperties &pp = grid_->printerProperties();
        pp.headerTexts[0] = QStringLiteral("Amortisman Tablosu\n") + sonTarih_.toString(QStringLiteral("dd.MM.yyyy"));
        pp.headerTexts[1] = fv("Adı") + QLatin1Char('\n') + fv("Soyadı");
        pp.headerTexts[2] = fv("Vergi Daire") + QLatin1Char('\n') + fv("Vergi Sicil No");
        (void)MdlGridToFrp::puGridPrintPreview(this, grid_, gx_, true);  // a failure was said
    } else if (key == QStringLiteral("Alanlar ve Özellikler") || key == QLatin1String("Filtre") ||
               key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(key, gx_);
    } else {
        ModuleWindow::menuClick(key);
    }
}

#include "moc_FrmQxrDemirbasTool.cpp"
