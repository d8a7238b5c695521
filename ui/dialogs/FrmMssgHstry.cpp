#include "ui/dialogs/FrmMssgHstry.h"

#include "common/helpers/DialogSeams.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QString hintOf(const QString &cell, const char *name)
{
    const QRegularExpression re(QLatin1String(name) + QStringLiteral(":\\[([^\\]]*)\\]"),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(cell);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

}  // namespace

FrmMssgHstry::FrmMssgHstry(QWidget *parent) : QDialog(parent)
{
    QX_TRACE("FrmMssgHstry", "Form_Load");
    setObjectName(QStringLiteral("FrmMssgHstry"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(4896 / 15, 3156 / 15);
    auto *v = new QVBoxLayout(this);
    lblHeader = new QLabel(this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setTextFormat(Qt::PlainText);
    lblHeader->setFont(QFont(QStringLiteral("Fixedsys")));
    v->addWidget(lblHeader);
    GridEX1 = new GridControl(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setAllowEdit(false);
    GridEX1->setMultiSelect(true);
    GridEX1->setFont(QFont(QStringLiteral("Consolas")));
    GridEX1->setGridLines(1);
    GridEX1->setDataMode(99);
    v->addWidget(GridEX1, 1);
    auto *h = new QHBoxLayout;
    cmdKopyala = new QPushButton(QStringLiteral("&Kopyala"), this);
    cmdKopyala->setObjectName(QStringLiteral("cmdKopyala"));
    cmdOK = new QPushButton(QStringLiteral("TAMAM"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    h->addWidget(cmdKopyala);
    h->addStretch(1);
    h->addWidget(cmdOK);
    v->addLayout(h);
    gridEX = new clsGridEX(this);
    gridEX->init(GridEX1);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdKopyala, &QPushButton::clicked, this, &FrmMssgHstry::cmdKopyala_Click);
}

FrmMssgHstry::~FrmMssgHstry() = default;

void FrmMssgHstry::fill()
{
    qx::formats::CsvTable table;
    table.setDelimiter(QLatin1Char(';'));
    table.setHasColumnNames(true);
    QList<int> align, width;
    QStringList format;
    if (!csv_) {
        // One field per message, so a message holding ";" keeps its whole text.
        table.loadText(QStringLiteral("column1"));
        for (int r = 0; r < items_.size(); ++r)
            table.setCell(r, 0, items_[r]);
        headers_ = false;
    } else {
        table = *csv_;
        headers_ = true;
        // The first data row carries the layout when a column has an align hint.
        bool hints = false;
        if (table.rowCount() > 0)
            for (int c = 0; c < table.columnCount(); ++c)
                if (!hintOf(table.cell(0, c), "align").isEmpty())
                    hints = true;
        if (hints) {
            for (int c = 0; c < table.columnCount(); ++c) {
                const QString cell = table.cell(0, c);
                const QString a = hintOf(cell, "align").toUpper();
                align << (a == QLatin1String("R") ? GridCodes::AlignRight
                          : a == QLatin1String("C") ? GridCodes::AlignCenter
                                                    : GridCodes::AlignLeft);
                width << hintOf(cell, "width").toInt();
                format << hintOf(cell, "format");
            }
            table.deleteRow(0);
        }
    }
    while (GridEX1->columns().count() > 0)
        GridEX1->columns().remove(1);
    for (int c = 0; c < table.columnCount(); ++c) {
        GridColumn *col = GridEX1->columns().add(table.columnName(c));
        col->setCaption(table.columnName(c));
        col->setDataField(table.columnName(c));
        col->setEditType(0);
        if (c < align.size()) {
            col->setTextAlignment(align[c]);
            if (width[c] > 0)
                col->setWidth(width[c] * 100);
            if (!format[c].isEmpty())
                col->setFormat(format[c]);
        }
    }
    gridEX->xmlColumnsClear();
    gridEX->setUbIsData(true);
    gridEX->setUbCsvData(table);
    (void)gridEX->rebindEX();  // unbound rows of its own: a failure was named by the grid
    GridEX1->tableView()->horizontalHeader()->setVisible(headers_);
    // A message list is one column over the whole width; long lines read in full.
    GridEX1->tableView()->horizontalHeader()->setStretchLastSection(!csv_);
}

void FrmMssgHstry::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (caption_.isEmpty())
        caption_ = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    fill();
    setWindowTitle(caption_);
    lblHeader->setText(title_);
}

QString FrmMssgHstry::copyText() const
{
    QStringList lines;
    const int cols = GridEX1->columns().count();
    auto quoted = [](const QString &s) { return qx::formats::CsvTable::quoteCell(s, QLatin1Char(';')); };
    if (headers_) {
        QStringList names;
        for (int c = 1; c <= cols; ++c)
            names << quoted(GridEX1->columns().item(c)->caption());
        lines << names.join(QLatin1Char(';'));
    }
    for (int r = 1; r <= gridEX->rowCount(); ++r) {
        QStringList fields;
        for (int c = 1; c <= cols; ++c)
            fields << quoted(gridEX->valueRC(r, c).toString());
        lines << fields.join(QLatin1Char(';'));
    }
    return lines.join(QStringLiteral("\r\n"));
}

void FrmMssgHstry::cmdKopyala_Click()
{
    (void)qx::putOnClipboard(copyText());  // no clipboard (no desktop session) leaves nothing to do
    MdlWQForm::MsgBoxEX(QStringLiteral("Liste, belleğe kopyalandı."), QString(), QString(), QString(), 0, 0, 7,
                        std::nullopt, 1, true);
}

#include "moc_FrmMssgHstry.cpp"
