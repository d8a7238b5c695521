#include "ui/dialogs/PrpData.h"

#include "common/helpers/DialogSeams.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/CtlData.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
QString prpColKey(int c) { return QStringLiteral("COL_%1").arg(c, 3, 10, QLatin1Char('0')); }
}  // namespace

PrpData::PrpData(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PrpData"));
    setWindowTitle(QStringLiteral("Data"));
    auto *v = new QVBoxLayout(this);
    GridEX1 = new GridControl(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setDataMode(99);
    GridEX1->setAllowEdit(true);
    gridEX = new clsGridEX(this);
    gridEX->init(GridEX1);
    gridEX->setUbIsData(true);
    v->addWidget(GridEX1, 1);
    auto *bar = new QHBoxLayout;
    auto group = [this, bar](const QString &caption, const QString &kind) {
        auto *g = new QGroupBox(caption, this);
        auto *h = new QHBoxLayout(g);
        for (const QString &a : {QStringLiteral("Add"), QStringLiteral("Ins"), QStringLiteral("Del"),
                                 QStringLiteral("Copy"), QStringLiteral("Paste")}) {
            const QString text = a == QLatin1String("Ins") ? QStringLiteral("Insert")
                               : a == QLatin1String("Del") ? QStringLiteral("Delete")
                                                           : a;
            auto *b = new QPushButton(text, g);
            b->setObjectName(QStringLiteral("Cmd") + kind + a);
            h->addWidget(b);
        }
        bar->addWidget(g);
    };
    group(QStringLiteral("Column"), QStringLiteral("Col"));
    group(QStringLiteral("Row"), QStringLiteral("Row"));
    auto *arrows = new QGridLayout;
    const struct { const char *name; const char *text; int r, c; } arrowDefs[] = {
        {"CmdRowUp", "▲", 0, 1}, {"CmdRowDown", "▼", 2, 1}, {"CmdLeft", "◀", 1, 0}, {"CmdRight", "▶", 1, 2}};
    for (const auto &a : arrowDefs) {
        auto *b = new QPushButton(QString::fromUtf8(a.text), this);
        b->setObjectName(QLatin1String(a.name));
        b->setFixedWidth(28);
        arrows->addWidget(b, a.r, a.c);
    }
    bar->addLayout(arrows);
    auto *xls = new QPushButton(QStringLiteral("xls Data Copy"), this);
    xls->setObjectName(QStringLiteral("cmdXlsData"));
    bar->addWidget(xls);
    v->addLayout(bar);

    auto on = [this](const char *name, void (PrpData::*slot)()) {
        connect(button(QLatin1String(name)), &QPushButton::clicked, this, slot);
    };
    on("CmdRowAdd", &PrpData::CmdRowAdd);
    on("CmdRowIns", &PrpData::CmdRowIns);
    on("CmdRowDel", &PrpData::CmdRowDel);
    on("CmdRowUp", &PrpData::CmdRowUp);
    on("CmdRowDown", &PrpData::CmdRowDown);
    on("CmdColAdd", &PrpData::CmdColAdd);
    on("CmdColIns", &PrpData::CmdColIns);
    on("CmdColDel", &PrpData::CmdColDel);
    on("CmdLeft", &PrpData::CmdLeft);
    on("CmdRight", &PrpData::CmdRight);
    on("CmdRowCopy", &PrpData::CmdRowCopy);
    on("CmdColCopy", &PrpData::CmdColCopy);
    on("cmdXlsData", &PrpData::cmdXlsData);
    connect(button(QStringLiteral("CmdRowPaste")), &QPushButton::clicked, this,
            [this] { CmdRowPaste(QApplication::clipboard()->text()); });
    connect(button(QStringLiteral("CmdColPaste")), &QPushButton::clicked, this,
            [this] { CmdColPaste(QApplication::clipboard()->text()); });
    connect(GridEX1, &GridControl::cellChanged, this, [this](int) {
        if (!loading_)
            changed_ = true;
    });
    connect(gridEX, &clsGridEX::rowColChange, this, [this](int, int) { refreshButtons(); });
    rebuild(0, 0);
}

QPushButton *PrpData::button(const QString &name) const { return findChild<QPushButton *>(name); }

QString PrpData::cell(int row, int col) const { return rows_.value(row - 1).value(col - 1); }

int PrpData::currentRow() const
{
    const int r = gridEX->row();
    return r >= 1 && r <= rows_.size() ? r : 0;
}

int PrpData::currentCol() const
{
    const int c = gridEX->col();
    return c >= 1 && c <= cols_ ? c : 0;
}

void PrpData::commitEdit()
{
    (void)GridEX1->endCellEdit(true);  // a refused value was named and stays in its editor; the rows are the grid's
    for (int r = 0; r < rows_.size(); ++r)
        for (int c = 0; c < cols_; ++c)
            rows_[r][c] = gridEX->ubValues(prpColKey(c + 1), r + 1).toString();
}

void PrpData::rebuild(int row, int col)
{
    loading_ = true;
    while (GridEX1->columns().count() > 0)
        GridEX1->columns().remove(1);
    for (int c = 1; c <= cols_; ++c) {
        GridColumn *g = GridEX1->columns().add(prpColKey(c));
        g->setCaption(prpColKey(c));
        g->setDataField(prpColKey(c));
    }
    gridEX->xmlColumnsClear();
    gridEX->ubErase();
    for (const QStringList &r : rows_) {
        QVariantList values;
        for (const QString &s : r)
            values << s;
        gridEX->ubRowAdd(values);
    }
    (void)gridEX->rebindEX();  // unbound rows of its own: a failure was named by the grid
    if (row > 0 && row <= rows_.size())
        gridEX->setRow(row);
    if (col > 0 && col <= cols_)
        gridEX->setCol(col);
    loading_ = false;
    refreshButtons();
}

void PrpData::refreshButtons()
{
    const int r = currentRow(), c = currentCol();
    button(QStringLiteral("CmdLeft"))->setEnabled(c >= 2);
    button(QStringLiteral("CmdRight"))->setEnabled(c < cols_);
    for (const char *n : {"CmdColIns", "CmdColDel", "CmdColCopy", "CmdColPaste"})
        button(QLatin1String(n))->setEnabled(c > 0);
    button(QStringLiteral("CmdRowUp"))->setEnabled(r >= 2);
    button(QStringLiteral("CmdRowDown"))->setEnabled(r < rows_.size());
    for (const char *n : {"CmdRowIns", "CmdRowDel", "CmdRowCopy", "CmdRowPaste"})
        button(QLatin1String(n))->setEnabled(r > 0);
}

void PrpData::SelectionChanged(const QList<CtlData *> &selected)
{
    QX_TRACE("PrpData", "SelectionChanged");
    data_ = selected.isEmpty() ? nullptr : selected.first();
    rows_.clear();
    cols_ = 0;
    if (data_) {
        int rows = 0, cols = 0;
        CtlData::Table t;
        if (data_->GETValues(rows, cols, {}, t)) {
            cols_ = cols;
            for (int r = 1; r <= rows; ++r) {
                QStringList line;
                for (int c = 1; c <= cols; ++c)
                    line << t[c][r];
                rows_ << line;
            }
        }
    }
    rebuild(rows_.isEmpty() ? 0 : 1, cols_ > 0 ? 1 : 0);
    changed_ = false;
}

QString PrpData::valuesText() const
{
    if (!data_)
        return QString();
    QStringList lines;
    for (const QStringList &r : rows_)
        lines << r.join(data_->ColSep());
    return lines.join(data_->RowSep());
}

void PrpData::ApplyChanges()
{
    commitEdit();
    if (!data_)
        return;
    data_->setValues(valuesText());
    if (!changedProps_.contains(QStringLiteral("Values")))
        changedProps_ << QStringLiteral("Values");
    changed_ = false;
}

void PrpData::PageClosed()
{
    if (!changedProps_.contains(QStringLiteral("Values")))
        changedProps_ << QStringLiteral("Values");
}

void PrpData::CmdRowAdd()
{
    commitEdit();
    rows_.append(QStringList(QVector<QString>(cols_).toList()));
    changed_ = true;
    rebuild(int(rows_.size()), cols_ > 0 ? 1 : 0);
}

void PrpData::CmdRowIns()
{
    commitEdit();
    const int at = currentRow();
    if (at == 0)
        return;
    rows_.insert(at - 1, QStringList(QVector<QString>(cols_).toList()));
    changed_ = true;
    rebuild(at, currentCol());
}

void PrpData::CmdRowDel()
{
    commitEdit();
    const int at = currentRow();
    if (at == 0)
        return;
    rows_.removeAt(at - 1);
    changed_ = true;
    rebuild(qMin(at, int(rows_.size())), currentCol());
}

void PrpData::CmdRowUp()
{
    commitEdit();
    const int at = currentRow(), col = currentCol();
    if (at < 2)
        return;
    rows_.swapItemsAt(at - 1, at - 2);
    changed_ = true;
    rebuild(at - 1, col);
}

void PrpData::CmdRowDown()
{
    commitEdit();
    const int at = currentRow(), col = currentCol();
    if (at == 0 || at >= rows_.size())
        return;
    rows_.swapItemsAt(at - 1, at);
    changed_ = true;
    rebuild(at + 1, col);
}

void PrpData::CmdColAdd()
{
    commitEdit();
    ++cols_;
    for (QStringList &r : rows_)
        r.append(QString());
    changed_ = true;
    rebuild(currentRow(), cols_);
}

void PrpData::CmdColIns()
{
    commitEdit();
    const int at = currentCol();
    if (at == 0)
        return;
    ++cols_;
    for (QStringList &r : rows_)
        r.insert(at - 1, QString());
    changed_ = true;
    rebuild(currentRow(), at);
}

void PrpData::CmdColDel()
{
    commitEdit();
    const int at = currentCol();
    if (at == 0)
        return;
    --cols_;
    for (QStringList &r : rows_)
        r.removeAt(at - 1);
    changed_ = true;
    rebuild(currentRow(), qMin(at, cols_));
}

void PrpData::CmdLeft()
{
    commitEdit();
    const int at = currentCol();
    if (at < 2)
        return;
    for (QStringList &r : rows_)
        r.swapItemsAt(at - 1, at - 2);
    changed_ = true;
    rebuild(currentRow(), at - 1);
}

void PrpData::CmdRight()
{
    commitEdit();
    const int at = currentCol();
    if (at == 0 || at >= cols_)
        return;
    for (QStringList &r : rows_)
        r.swapItemsAt(at - 1, at);
    changed_ = true;
    rebuild(currentRow(), at + 1);
}

void PrpData::CmdRowCopy()
{
    commitEdit();
    const int at = currentRow();
    if (at > 0)
        (void)qx::putOnClipboard(rows_[at - 1].join(QLatin1Char('\t')));  // no clipboard leaves nothing to do
}

void PrpData::CmdColCopy()
{
    commitEdit();
    const int at = currentCol();
    if (at == 0)
        return;
    QStringList cells;
    for (const QStringList &r : rows_)
        cells << r[at - 1];
    (void)qx::putOnClipboard(cells.join(QLatin1Char('\r')));  // no clipboard leaves nothing to do
}

void PrpData::CmdRowPaste(const QString &clipboard)
{
    commitEdit();
    const int at = currentRow();
    if (at == 0 || !data_)
        return;
    const QString sep = data_->ColSep();
    QString text = QString(clipboard).replace(QLatin1Char('\t'), sep);
    if (text.endsWith(sep))
        text.chop(sep.size());
    const QStringList fields = text.split(sep);
    if (fields.size() != cols_) {
        qx::showMessage(QStringLiteral("Column Count Error!"), QString(), qx::MsgOk, qx::IconExclamation);
        return;
    }
    rows_[at - 1] = fields;
    changed_ = true;
    rebuild(at, currentCol());
}

void PrpData::CmdColPaste(const QString &clipboard)
{
    commitEdit();
    const int at = currentCol();
    if (at == 0 || !data_)
        return;
    const QString sep = data_->RowSep();
    QString text = QString(clipboard).replace(QRegularExpression(QStringLiteral("\r\n|\r|\n")), sep);
    if (text.endsWith(sep))
        text.chop(sep.size());
    const QStringList parts = text.split(sep);
    if (parts.size() != rows_.size()) {
        qx::showMessage(QStringLiteral("Row Count Error!"), QString(), qx::MsgOk, qx::IconExclamation);
        return;
    }
    for (int r = 0; r < rows_.size(); ++r)
        rows_[r][at - 1] = parts[r];
    changed_ = true;
    rebuild(1, at);
}

void PrpData::cmdXlsData()
{
    ApplyChanges();
    if (!data_)
        return;
    QString text = data_->Values();
    text.replace(data_->ColSep(), QStringLiteral("\"\t\""));
    text.replace(data_->RowSep(), QStringLiteral("\"\r\n\""));
    (void)qx::putOnClipboard(QLatin1Char('"') + text + QLatin1Char('"'));  // no clipboard leaves nothing to do
}

#include "moc_PrpData.cpp"
