/*
 * Shows a table of monthly index figures, one row per year, where months can be typed in and, in
 * pick mode, one month is chosen for a caller. bind() installs the handler through which
 * mdlDemirbas opens the window; the handler sets the pick state, description and date before
 * exec(), because loading reads them. load() runs once, fills the grid and only then connects its
 * signals. Year is column 1 and the months are columns 2 to 13, so the month number is the column
 * index minus one throughout. confirm() leaves the figure and the date in members for the handler
 * to return.
 */
#include "muh/FrmMuhYiufe.h"

#include "common/formats/CsvTable.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "muh/core/mdlDemirbas.h"
#include "ui/forms/CtlForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

// Calendar order matters: the names serve as column keys and are looked up by month minus one.
const char *const yfMonths[] = {"Ocak", "Şubat", "Mart",  "Nisan", "Mayıs", "Haziran",
                                "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};

}  // namespace

FrmMuhYiufe::FrmMuhYiufe(QWidget *parent) : ModuleWindow(parent, {})
{
    setObjectName(QStringLiteral("FrmMuhYiufe"));
    setProperty("quxorModule", 3);
    resize(900, 420);
    setMinimumSize(4005 / 15, 4005 / 15);
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    gx_ = new clsGridEX(this);
    ok_ = new QPushButton(QStringLiteral("Kayıt [Ctrl+K]"), this);
    ok_->setObjectName(QStringLiteral("Kmt_1"));
    // Push buttons in a dialog would otherwise react to Enter by themselves; here Enter is handled
    // by the grid's key handler in load().
    ok_->setAutoDefault(false);
    cancel_ = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel_->setObjectName(QStringLiteral("Kmt_0"));
    cancel_->setAutoDefault(false);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("lbl_ufe"));
    label_->setTextFormat(Qt::RichText);
    // The chrome and the layout before the window first shows: a chrome made
    // while the window shows would stay hidden.
    setWindowTitle(QStringLiteral("Yİ-Üfe Oranları"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    lay->setSpacing(3);
    makeChrome(QStringLiteral("Muhasebe\\Demirbaş\\Ufe"));
    lay->addWidget(grid_, 1);
    // Pick mode: the chosen month's line and the two buttons under the table.
    auto *row = new QHBoxLayout;
    row->addWidget(label_, 1);
    row->addWidget(ok_);
    row->addWidget(cancel_);
    for (QPushButton *b : {ok_, cancel_})
        b->setMinimumWidth(120);
    lay->addLayout(row);
    finishChrome(QString());
    connect(ok_, &QPushButton::clicked, this, &FrmMuhYiufe::confirm);
    connect(cancel_, &QPushButton::clicked, this, &FrmMuhYiufe::reject);
    auto *k = new QAction(this);
    k->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    k->setShortcutContext(Qt::WindowShortcut);
    addAction(k);
    // A shortcut on the window works even when the button is hidden, so the button's own state is
    // checked: hidden outside pick mode, disabled on the year column.
    connect(k, &QAction::triggered, this, [this] {
        if (ok_->isVisible() && ok_->isEnabled())
            confirm();
    });
}

FrmMuhYiufe::~FrmMuhYiufe() = default;

// Loading first means the rows and the start cell are ready before the window appears. The result
// follows isOK_, which only confirm() sets, so closing in another way counts as rejected.
int FrmMuhYiufe::exec()
{
    load();
    runModal();
    return isOK_ ? QDialog::Accepted : QDialog::Rejected;
}

// Covers a window shown without exec(); after exec() this load() returns at once.
void FrmMuhYiufe::showEvent(QShowEvent *e)
{
    load();
    QDialog::showEvent(e);
    grid_->setFocus();
}

void FrmMuhYiufe::load()
{
    if (loaded_)
        return;
    // Set before the work starts, because a second pass would add the columns again and connect
    // every handler twice.
    loaded_ = true;
    QX_TRACE("FrmMuhYiufe", "Form_Load");
    gx_->init(grid_, nullptr, this);
    gx_->setFormChrome(chrome_->form());
    gx_->setUbIsData(true);
    prQxrFormLoad();
    connect(gx_, &clsGridEX::rowColChange, this, [this](int, int) { showLabel(); });
    connect(gx_, &clsGridEX::dblClickCell, this, [this] {
        if (ufeSelect_)
            confirm();
    });
    // Column 1 gives month 0 and is refused before the index lookup runs. For a real month the
    // edit is refused when puUfeEndeksGonderildi reports it as shipped for that row's year.
    connect(gx_, &clsGridEX::beforeColEdit, this, [this](int colIndex, bool *cancel) {
        const int month = colIndex - 1;
        *cancel = month < 1 || month > 12 ||
                  mdlDemirbas::puUfeEndeksGonderildi(gx_->valueC(QStringLiteral("YIL")).toInt(), month);
    });
    connect(gx_, &clsGridEX::afterColUpdate, this, [this](int colIndex) { saveTyped(colIndex); });
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        // In pick mode Enter confirms only while OK is enabled; outside it, Enter closes the
        // window from any cell. An Enter not used here keeps its value and goes on to the grid.
        if (*key == 13 && *shift == 0 && (!ufeSelect_ || ok_->isEnabled())) {
            *key = 0;
            confirm();
        }
    });
}

void FrmMuhYiufe::prQxrFormLoad()
{
    QX_TRACE("FrmMuhYiufe", "prQxrFormLoad");
    ok_->setVisible(ufeSelect_);
    cancel_->setVisible(ufeSelect_);
    label_->setVisible(ufeSelect_);
    // Two label texts split by "|": showLabel() takes the first when there is no description and
    // the second when there is one.
    label_->setProperty("tag", QStringLiteral("dönem : <b>{YIL}.{AY}</b>|<b>{KOD}</b> {NAME} - "
                                              "<b><span style=\"color:#c00000\">{YIL}.{AY}</span></b>"));
    GridColumn *yil = grid_->columns().add(QStringLiteral("YIL"));
    yil->setCaption(QStringLiteral("YIL"));
    yil->setEditType(GridCodes::EditNone);
    yil->setWidth(700);
    for (const char *m : yfMonths) {
        GridColumn *c = grid_->columns().add(QString::fromUtf8(m));
        c->setCaption(c->key());
        // A month the program does not ship is the office's to type.
        c->setEditType(GridCodes::EditTextBox);
        c->setFormat(QStringLiteral("Standard"));
        c->setTextAlignment(GridCodes::AlignRight);
        c->setWidth(1000);  // "5.998,51": the indices since 2023 have four digits
    }
    grid_->setDataMode(99);
    // Keeps the year in view while the user scrolls to the later months.
    grid_->setFrozenColumns(1);
    grid_->setAllowEdit(true);
    qx::formats::CsvTable t;
    t.setDelimiter(QLatin1Char(';'));
    t.setHasColumnNames(true);
    t.loadText(MdlQuxorGenel::APP_parameter(QStringLiteral("tcmb"), QStringLiteral("yi-üfe ratio")));
    gx_->ubErase();
    for (int r = 0; r < t.rowCount(); ++r) {
        // The text supplies only the list of years, from its first column. The figures come from
        // prUfeEndeksOku_dbl, the same read that restores a cell after a refused edit.
        const int year = t.cell(r, 0).trimmed().toInt();
        QVariantList row{year};
        for (int m = 1; m <= 12; ++m) {
            const double v = mdlDemirbas::prUfeEndeksOku_dbl(year, m);
            // No figure above zero means the month has none, and the cell stays empty instead of
            // showing 0.
            row << (v > 0 ? QVariant(v) : QVariant());
        }
        gx_->ubRowAdd(row);
    }
    gx_->setItemCount(gx_->ubItemCount());
    (void)gx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    // For a date in March 2024 this finds the 2024 row and takes yfMonths[2], "Mart", which is
    // column 4. A year not in the table leaves the cursor where it was.
    if (ufeSelect_ && tarih_.isValid()) {
        for (int r = 1; r <= gx_->rowCount(); ++r)
            if (gx_->valueRC(r, QStringLiteral("YIL")).toInt() == tarih_.year()) {
                gx_->setRow(r);
                gx_->setCol(grid_->columns().item(QString::fromUtf8(yfMonths[tarih_.month() - 1]))->index());
                break;
            }
    }
    // The row and column signal is not connected yet during the first load, so the label and the
    // OK button are set here by hand.
    showLabel();
}

// A typed month is kept at once; a refused one shows why and goes back.
void FrmMuhYiufe::saveTyped(int colIndex)
{
    const int month = colIndex - 1, year = gx_->valueC(QStringLiteral("YIL")).toInt();
    if (month < 1 || month > 12)
        return;
    const QString key = QString::fromUtf8(yfMonths[month - 1]);
    const QVariant v = gx_->valueC(key);
    // An emptied cell is passed on as empty text. A number is written with a point and two
    // decimals whatever the locale, so 5998.51 goes out as "5998.51"; text is passed as typed,
    // without outer spaces.
    QString text = v.isNull() ? QString() : v.toString().trimmed();
    if (v.typeId() == QMetaType::Double)
        text = QString::number(v.toDouble(), 'f', 2);
    QString why;
    if (!mdlDemirbas::puUfeEndeksYaz(year, month, text, &why)) {
        qx::showMessage(why, windowTitle(), qx::MsgOk, qx::IconCritical);
        // The stored figure is read again, so the cell shows what is really kept and not the
        // refused entry.
        const double old = mdlDemirbas::prUfeEndeksOku_dbl(year, month);
        gx_->setValueC(key, old > 0 ? QVariant(old) : QVariant());
    }
    showLabel();
}

void FrmMuhYiufe::showLabel()
{
    if (!ufeSelect_)
        return;
    const QStringList tags = label_->property("tag").toString().split(QLatin1Char('|'));
    const int month = grid_->col() - 1;
    QString text = description_.isEmpty() ? tags.value(0) : tags.value(1);
    // Year and month go in before the description, so braces inside a description are not taken
    // for these two marks. March appears as "03", and the year column as "--".
    text.replace(QLatin1String("{YIL}"), gx_->valueC(QStringLiteral("YIL")).toString());
    text.replace(QLatin1String("{AY}"), month >= 1 && month <= 12 ? QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'))
                                                                  : QStringLiteral("--"));
    // The description is a code and a name split at the first "|"; without one, all of it is the
    // code and the name is empty. Both are escaped because the label renders rich text, where a
    // "<" would start markup.
    const qsizetype bar = description_.indexOf(QLatin1Char('|'));
    text.replace(QLatin1String("{KOD}"), (bar >= 0 ? description_.left(bar) : description_).toHtmlEscaped());
    text.replace(QLatin1String("{NAME}"), (bar >= 0 ? description_.mid(bar + 1) : QString()).toHtmlEscaped());
    label_->setText(text);
    // The year column holds no month to take.
    ok_->setEnabled(month >= 1 && month <= 12);
}

void FrmMuhYiufe::confirm()
{
    const int month = grid_->col() - 1;
    // A double click gets here without looking at the OK button, so the year column is turned away
    // again.
    if (ufeSelect_ && (month < 1 || month > 12))
        return;
    if (month >= 1 && month <= 12) {
        ufeKatsayi_ = gx_->valueC(QString::fromUtf8(yfMonths[month - 1])).toDouble();
        // A month is handed back as its first day: column 4 in the 2024 row gives 1 March 2024.
        tarih_ = QDate(gx_->valueC(QStringLiteral("YIL")).toInt(), month, 1);
    }
    // Has to be set before the window closes, since exec() and the handler judge the outcome by
    // it.
    isOK_ = true;
    FormClosed(0);
}

void FrmMuhYiufe::bind()
{
    // A null date opens the table for viewing and typing only; a date pointer turns on pick mode
    // and gives the start cell. On cancel the result is 0.0 and the caller's date is left
    // unchanged.
    mdlDemirbas::setUfeWindowHandler([](const QString &description, QDate *date) {
        FrmMuhYiufe w(qobject_cast<QWidget *>(MdlQuxorGenel::puAnaForm_obj()));
        w.setUfeSelect(date != nullptr);
        w.setDescription(description);
        if (date)
            w.setTarih(*date);
        w.exec();
        if (!w.isOK())
            return 0.0;
        if (date)
            *date = w.tarih();
        return w.ufeKatsayi();
    });
}

#include "moc_FrmMuhYiufe.cpp"
