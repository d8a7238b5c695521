#include "ui/forms/PrpCtlformPage.h"

#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

PrpCtlformPage::PrpCtlformPage(PrpCtlformRows::Kind kind, QWidget *parent)
    : QWidget(parent), kind_(kind), rows_(kind)
{
    setObjectName(kind == PrpCtlformRows::Menu ? QStringLiteral("PrpCtlformMenu") : QStringLiteral("PrpCtlformShortkey"));
    setWindowTitle(kind == PrpCtlformRows::Menu ? QStringLiteral("Menus") : QStringLiteral("Shortkeys"));
    auto *v = new QVBoxLayout(this);
    grid_ = new QTableWidget(0, rows_.columnCount(), this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setHorizontalHeaderLabels(PrpCtlformRows::columnCaptions(kind));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    if (kind == PrpCtlformRows::Menu)
        grid_->setColumnHidden(3, true);  // the level moves with the indent buttons
    v->addWidget(grid_, 1);
    auto *row = new QHBoxLayout;
    auto addButton = [&](const char *name, const QString &text, auto action) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, [this, action] {
            (rows_.*action)();
            fillGrid();
            edited();
            grid_->setFocus();
        });
        buttons_ << b;
        row->addWidget(b);
    };
    addButton("CmdAdd", QStringLiteral("Add"), &PrpCtlformRows::add);
    addButton("CmdIns", QStringLiteral("Insert"), &PrpCtlformRows::insert);
    addButton("CmdDel", QStringLiteral("Delete"), &PrpCtlformRows::remove);
    addButton("CmdUp", QStringLiteral("\u2191"), &PrpCtlformRows::up);
    addButton("CmdDown", QStringLiteral("\u2193"), &PrpCtlformRows::down);
    if (kind == PrpCtlformRows::Menu) {
        addButton("CmdLeft", QStringLiteral("\u2190"), &PrpCtlformRows::left);
        addButton("CmdRight", QStringLiteral("\u2192"), &PrpCtlformRows::right);
        hide_ = new QCheckBox(QStringLiteral("Hide Items"), this);
        hide_->setObjectName(QStringLiteral("ChkHideItems"));
        keyUpdate_ = new QCheckBox(QStringLiteral("KeyUpdate"), this);
        keyUpdate_->setObjectName(QStringLiteral("ChkKeyUpdate"));
        auto *frame = new QGroupBox(QStringLiteral("Sep. Header"), this);
        auto *fh = new QHBoxLayout(frame);
        headerCaption_ = new QRadioButton(QStringLiteral("Caption Bar"), frame);
        headerSep_ = new QRadioButton(QStringLiteral("Seperator"), frame);
        fh->addWidget(headerCaption_);
        fh->addWidget(headerSep_);
        row->addWidget(hide_);
        row->addWidget(keyUpdate_);
        row->addWidget(frame);
        connect(hide_, &QCheckBox::toggled, this, [this](bool on) {
            if (chrome_ && !filling_)
                chrome_->setMenuHideItems(on);
            if (!filling_)
                edited();
        });
        connect(keyUpdate_, &QCheckBox::toggled, this, [this](bool on) { rows_.keyUpdate = on; });
        for (auto *r : {headerCaption_, headerSep_})
            connect(r, &QRadioButton::toggled, this, [this](bool on) {
                if (!on || filling_)
                    return;
                if (chrome_)
                    chrome_->setMenuHeaderStyle(headerSep_->isChecked() ? 1 : 0);
                edited();
            });
    }
    row->addStretch(1);
    v->addLayout(row);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
        if (!filling_) {
            rows_.setCurrent(r + 1);
            updateButtons();
        }
    });
    connect(grid_, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (filling_)
            return;
        rows_.setCell(r + 1, c + 1, grid_->item(r, c)->text());
        fillGrid();
        edited();
    });
    // The grid's own delete key deletes through the page.
    grid_->installEventFilter(this);
    updateButtons();
}

QPushButton *PrpCtlformPage::button(const QString &name) const { return findChild<QPushButton *>(name); }

bool PrpCtlformPage::eventFilter(QObject *o, QEvent *e)
{
    // The grid's own delete key deletes through the page.
    if (o == grid_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete) {
        button(QStringLiteral("CmdDel"))->click();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void PrpCtlformPage::selectionChanged(CtlForm *chrome)
{
    if (chrome_ || !chrome)
        return;
    chrome_ = chrome;
    load();
}

void PrpCtlformPage::load()
{
    rows_.load(kind_ == PrpCtlformRows::Menu ? chrome_->MenuText() : chrome_->shortKeys());
    filling_ = true;
    if (kind_ == PrpCtlformRows::Menu) {
        hide_->setChecked(chrome_->MenuHideItems());
        (chrome_->MenuHeaderStyle() == 0 ? headerCaption_ : headerSep_)->setChecked(true);
    }
    filling_ = false;
    fillGrid();
    changed_ = false;
}

bool PrpCtlformPage::applyChanges()
{
    QString text;
    if (!rows_.apply(&text)) {
        MdlWQForm::MsgBoxEX(QStringLiteral("Error..."), QString(), QString(), QString(), 0, 0);
        return false;
    }
    if (chrome_) {
        if (kind_ == PrpCtlformRows::Menu)
            chrome_->setMenuText(text);
        else
            chrome_->setShortKeys(text);
    }
    changed_ = false;
    return true;
}

void PrpCtlformPage::fillGrid()
{
    filling_ = true;
    grid_->setRowCount(rows_.rowCount());
    for (int r = 1; r <= rows_.rowCount(); ++r) {
        const int level = rows_.cell(r, 4).toInt();
        for (int c = 1; c <= rows_.columnCount(); ++c) {
            QString t = rows_.cell(r, c);
            if (kind_ == PrpCtlformRows::Menu && c == 1)
                t = QString(level * 2, QLatin1Char(' ')) + t;  // the level as indent
            auto *item = new QTableWidgetItem(t);
            if (kind_ == PrpCtlformRows::Menu && rows_.cell(r, 1).startsWith(QLatin1Char('-')))
                item->setForeground(Qt::gray);  // separators
            grid_->setItem(r - 1, c - 1, item);
        }
    }
    if (rows_.current() > 0)
        grid_->setCurrentCell(rows_.current() - 1, 0);
    filling_ = false;
    updateButtons();
}

void PrpCtlformPage::updateButtons()
{
    button(QStringLiteral("CmdUp"))->setEnabled(rows_.upEnabled());
    button(QStringLiteral("CmdDown"))->setEnabled(rows_.downEnabled());
    button(QStringLiteral("CmdIns"))->setEnabled(rows_.insDelEnabled());
    button(QStringLiteral("CmdDel"))->setEnabled(rows_.insDelEnabled());
}

void PrpCtlformPage::edited() { changed_ = true; }

#include "moc_PrpCtlformPage.cpp"
