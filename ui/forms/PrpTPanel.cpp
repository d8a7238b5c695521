#include "ui/forms/PrpTPanel.h"

#include "common/helpers/Separators.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QSet>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

// --- rows ------------------------------------------------------------------

void PrpTPanelRows::load(const QList<QStringList> &cols)
{
    rows_.clear();
    const int n = cols.isEmpty() ? 0 : int(cols.first().size());
    for (int r = 0; r < n; ++r) {
        QStringList row;
        for (int c = 0; c < 5; ++c)
            row << cols.value(c).value(r);
        rows_ << row;
    }
    current_ = rows_.isEmpty() ? 0 : 1;
}

bool PrpTPanelRows::apply(QString *itemText) const
{
    if (!rows_.isEmpty() && rows_.first().value(2) != QLatin1String("1"))
        return false;
    QSet<QString> keys;
    for (const QStringList &row : rows_) {
        const QString key = row.value(1);
        if (key.isEmpty())
            continue;
        if (keys.contains(key))  // letter case counts
            return false;
        keys.insert(key);
    }
    QStringList out;
    for (const QStringList &row : rows_)
        out << row.join(qx::kPackFieldSep);
    *itemText = out.join(qx::kPackRecordSep);
    return true;
}

void PrpTPanelRows::setCell(int row, int col, const QString &v)
{
    if (row < 1 || row > rowCount() || col < 1 || col > 5)
        return;
    rows_[row - 1][col - 1] = v;
    if (col == 1 && keyUpdate)
        rows_[row - 1][1] = QString(v).replace(QLatin1Char(' '), QLatin1Char('_'));
}

void PrpTPanelRows::add()
{
    // A new row repeats the caption and kind of the row before it; a new
    // table starts with a group.
    QStringList row{QString(), QString(), QStringLiteral("1"), QString(), QStringLiteral("0")};
    if (!rows_.isEmpty()) {
        row[0] = rows_.last().value(0);
        row[2] = rows_.last().value(2);
    }
    rows_ << row;
    current_ = rowCount();
}

// --- page "Items" ----------------------------------------------------------

PrpTPanel1::PrpTPanel1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PrpTPanel1"));
    setWindowTitle(QStringLiteral("Items"));
    auto *h = new QHBoxLayout(this);
    grid_ = new QTableWidget(0, 5, this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Caption"), QStringLiteral("Key"), QStringLiteral("Group"),
                                      QStringLiteral("ToolTip"), QStringLiteral("Icon")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    h->addWidget(grid_, 1);
    auto *frame = new QGroupBox(QStringLiteral("Item"), this);
    auto *v = new QVBoxLayout(frame);
    auto addButton = [&](const char *name, const QString &text, void (PrpTPanelRows::*action)()) {
        auto *b = new QPushButton(text, frame);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, [this, action] {
            (rows_.*action)();
            changed_ = true;
            fillGrid();
            grid_->setFocus();
        });
        buttons_ << b;
        v->addWidget(b);
    };
    addButton("CmdRowUp", QStringLiteral("\u2191"), &PrpTPanelRows::up);
    addButton("CmdRowDown", QStringLiteral("\u2193"), &PrpTPanelRows::down);
    addButton("CmdRowAdd", QStringLiteral("Add"), &PrpTPanelRows::add);
    addButton("CmdRowIns", QStringLiteral("Insert"), &PrpTPanelRows::insert);
    addButton("CmdRowDel", QStringLiteral("Delete"), &PrpTPanelRows::remove);
    keyUpdate_ = new QCheckBox(QStringLiteral("KeyUpdate"), frame);
    keyUpdate_->setObjectName(QStringLiteral("ChkKeyUpdate"));
    connect(keyUpdate_, &QCheckBox::toggled, this, [this](bool on) { rows_.keyUpdate = on; });
    v->addWidget(keyUpdate_);
    v->addStretch(1);
    h->addWidget(frame);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
        if (!filling_) {
            rows_.setCurrent(r + 1);
            updateButtons();
        }
    });
    connect(grid_, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (filling_)
            return;
        QString t = grid_->item(r, c)->text();
        if (c == 0 && rows_.cell(r + 1, 3) != QLatin1String("1"))
            t = t.trimmed();  // the indent is only shown
        if (c == 2)
            t = grid_->item(r, c)->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
        rows_.setCell(r + 1, c + 1, t);
        changed_ = true;
        fillGrid();
    });
    updateButtons();
}

QPushButton *PrpTPanel1::button(const QString &name) const { return findChild<QPushButton *>(name); }

void PrpTPanel1::selectionChanged(CtlTPanel *panel)
{
    if (panel_ || !panel)
        return;
    panel_ = panel;
    rows_.load(panel->getItems());
    fillGrid();
    changed_ = false;
}

bool PrpTPanel1::applyChanges()
{
    QString text;
    if (!rows_.apply(&text)) {
        MdlWQForm::MsgBoxEX(QStringLiteral("Error !.."), QString(), QString(), QString(), 0, 16);
        return false;
    }
    if (panel_)
        panel_->setItemText(text);
    changed_ = false;
    return true;
}

void PrpTPanel1::fillGrid()
{
    filling_ = true;
    grid_->setRowCount(rows_.rowCount());
    for (int r = 1; r <= rows_.rowCount(); ++r) {
        const bool group = rows_.cell(r, 3) == QLatin1String("1");
        for (int c = 1; c <= 5; ++c) {
            auto *item = new QTableWidgetItem;
            if (c == 3) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(group ? Qt::Checked : Qt::Unchecked);
                item->setText(rows_.cell(r, 3));
            } else {
                item->setText(c == 1 && !group ? QStringLiteral("  ") + rows_.cell(r, 1) : rows_.cell(r, c));
            }
            if (group) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            grid_->setItem(r - 1, c - 1, item);
        }
    }
    if (rows_.current() > 0)
        grid_->setCurrentCell(rows_.current() - 1, 0);
    filling_ = false;
    updateButtons();
}

void PrpTPanel1::updateButtons()
{
    button(QStringLiteral("CmdRowUp"))->setEnabled(rows_.upEnabled());
    button(QStringLiteral("CmdRowDown"))->setEnabled(rows_.downEnabled());
    button(QStringLiteral("CmdRowIns"))->setEnabled(rows_.insDelEnabled());
    button(QStringLiteral("CmdRowDel"))->setEnabled(rows_.insDelEnabled());
}

// --- page "Other" ----------------------------------------------------------

namespace {
const QStringList kLists[4] = {
    {QStringLiteral("xtpTaskPanelBehaviourExplorer"), QStringLiteral("xtpTaskPanelBehaviourList"),
     QStringLiteral("xtpTaskPanelBehaviourToolbox")},
    {QStringLiteral("xtpTaskPanelHeightlightDefault"), QStringLiteral("xtpTaskPanelHeightlightText"),
     QStringLiteral("xtpTaskPanelHeightlightImage"), QStringLiteral("xtpTaskPanelHeightlightItem"),
     QStringLiteral("xtpTaskPanelHeightlightNone")},
    {QStringLiteral("xtpTaskPanelItemLayoutDefault"), QStringLiteral("xtpTaskPanelItemLayoutImages"),
     QStringLiteral("xtpTaskPanelItemLayoutImagesWidthText"), QStringLiteral("xtpTaskPanelItemLayoutImagesWidthTextBellow")},
    {QStringLiteral("xtpTaskPanelThemeOffice2000"), QStringLiteral("xtpTaskPanelThemeOffice2003"),
     QStringLiteral("xtpTaskPanelThemeNativeWinXP"), QStringLiteral("xtpTaskPanelThemeOffice2000Plain"),
     QStringLiteral("xtpTaskPanelThemeOfficeXPPlain"), QStringLiteral("xtpTaskPanelThemeOffice2003Plain"),
     QStringLiteral("xtpTaskPanelThemeNativeWinXPPlain"), QStringLiteral("xtpTaskPanelThemeToolbox"),
     QStringLiteral("xtpTaskPanelThemeToolboxWhidbey"), QStringLiteral("xtpTaskPanelThemeListView"),
     QStringLiteral("xtpTaskPanelThemeListViewOfficeXP"), QStringLiteral("xtpTaskPanelThemeeListViewOffice2003"),
     QStringLiteral("xtpTaskPanelThemeShortcutBarOffice2003"), QStringLiteral("xtpTaskPanelThemeShortcutBarOffice2007")}};
const char *const kListCaptions[4] = {"Behaviour", "HotTrackStyle", "ItemLayout", "VisualTheme"};
const char *const kNumberCaptions[9] = {"Margin Left", "Margin Top", "Margin Right", "Margin Bottom", "Margin Middle",
                                        "Item IconSize X", "Item IconSize Y", "Group IconSize X", "Group IconSize Y"};
}  // namespace

PrpTPanel2::PrpTPanel2(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PrpTPanel2"));
    setWindowTitle(QStringLiteral("Other"));
    auto *form = new QFormLayout(this);
    for (int i = 0; i < 4; ++i) {
        auto *c = new QComboBox(this);
        c->addItems(kLists[i]);
        connect(c, &QComboBox::activated, this, [this] { changed_ = true; });
        lists_ << c;
        form->addRow(QString::fromLatin1(kListCaptions[i]), c);
    }
    for (int i = 0; i < 9; ++i) {
        auto *e = new QLineEdit(this);
        // Digits only: anything else typed is dropped.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        connect(e, &QLineEdit::textEdited, this, [this] { changed_ = true; });
        numbers_ << e;
        form->addRow(QString::fromLatin1(kNumberCaptions[i]), e);
    }
}

void PrpTPanel2::selectionChanged(CtlTPanel *panel)
{
    if (panel_ || !panel)
        return;
    panel_ = panel;
    const int looks[4] = {panel->behaviour(), panel->hotTrackStyle(), panel->itemLayout(), panel->visualTheme()};
    for (int i = 0; i < 4; ++i)
        lists_[i]->setCurrentIndex(qBound(0, looks[i], int(kLists[i].size()) - 1));
    const int nums[9] = {panel->marginL(), panel->marginT(), panel->marginR(), panel->marginB(), panel->marginM(),
                         panel->iconSizeX(), panel->iconSizeY(), panel->groupIconSizeX(), panel->groupIconSizeY()};
    for (int i = 0; i < 9; ++i)
        numbers_[i]->setText(QString::number(nums[i]));
    changed_ = false;
}

void PrpTPanel2::applyChanges()
{
    if (!panel_)
        return;
    auto n = [this](int i) { return numbers_[i]->text().toInt(); };
    panel_->setLook(QStringLiteral("Behaviour"), lists_[0]->currentIndex());
    panel_->setHotTrackStyle(lists_[1]->currentIndex());
    panel_->setItemLayout(lists_[2]->currentIndex());
    panel_->setVisualTheme(lists_[3]->currentIndex());
    panel_->setMarginL(n(0));
    panel_->setMarginT(n(1));
    panel_->setMarginR(n(2));
    panel_->setMarginB(n(3));
    panel_->setMarginM(n(4));
    panel_->setGroupIconSizeX(n(7));
    panel_->setGroupIconSizeY(n(8));
    panel_->setIconSizeX(n(5));
    panel_->setIconSizeY(n(6));
    changed_ = false;
}

#include "moc_PrpTPanel.cpp"
