#include "quxor/FrmWQ_EBynTool.h"

#include "quxor/core/DeclarationPackage.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlTracing.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

FrmWQ_EBynTool::FrmWQ_EBynTool(const QString &kulKod, const QString &statusText, QWidget *parent)
    : QDialog(parent), kulKod_(kulKod)
{
    QX_TRACE("FrmWQ_EBynTool", "Form_Load");
    setObjectName(QStringLiteral("FrmWQ_EBynTool"));
    setWindowTitle(QStringLiteral("Paket Seçimi"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(420, 320);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    const struct { const char *key; int width; bool visible; } cols[] = {
        {"FileName", 3000, false}, {"Tarih", 2200, true}, {"Saat", 1800, true}};
    for (const auto &c : cols) {
        GridColumn *col = grid_->columns().add(QString::fromLatin1(c.key));
        col->setCaption(QString::fromLatin1(c.key));
        col->setWidth(c.width);
        col->setVisible(c.visible);
        col->setEditType(GridCodes::EditNone);
        if (QLatin1String(c.key) == QLatin1String("Tarih"))
            col->setFormat(QStringLiteral("dd.MM.yyyy"));
    }
    grid_->setDataMode(99);
    grid_->setAllowEdit(false);
    lay->addWidget(grid_, 1);
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->setUbIsData(true);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    cmd_ = new QPushButton(QStringLiteral("&Paket Gönder"), this);
    cmd_->setObjectName(QStringLiteral("Cmd"));
    row->addWidget(cmd_);
    lay->addLayout(row);
    status_ = new QLabel(statusText, this);
    status_->setObjectName(QStringLiteral("StatusBar"));
    lay->addWidget(status_);
    connect(cmd_, &QPushButton::clicked, this, &FrmWQ_EBynTool::choose);
    connect(gx_, &clsGridEX::dblClickCell, this, &FrmWQ_EBynTool::PaketGonder_Hallet);
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*key == 13) {
            *key = 0;
            *shift = 0;
            PaketGonder_Hallet();
        }
    });
    PaketYenile();
    grid_->setFocus();
}

QString FrmWQ_EBynTool::statusText() const
{
    return status_->text();
}

void FrmWQ_EBynTool::PaketYenile()
{
    QX_TRACE("FrmWQ_EBynTool", "PaketYenile");
    gx_->ubErase();
    const QString folder = DeclarationPackage::packageFolder(mdlQuxorDB::puDataRoot_str());
    for (const DeclarationPackage::PackageRow &r : DeclarationPackage::packages(folder, kulKod_))
        gx_->ubRowAdd({r.fileName, r.date.isValid() ? QVariant(r.date) : QVariant(), r.time});
    (void)gx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    if (gx_->ubItemCount() > 0)
        grid_->setRow(1);
    cmd_->setEnabled(gx_->ubItemCount() > 0);
}

void FrmWQ_EBynTool::PaketGonder_Hallet()
{
    if (cmd_->isEnabled())
        cmd_->click();
}

void FrmWQ_EBynTool::choose()
{
    const int r = grid_->row();
    if (r < 1 || r > gx_->ubItemCount())
        return;
    paketAdi_ = gx_->ubValues(QStringLiteral("FileName"), r).toString();
    tag_ = QString::number(-1);
    accept();
}

#include "moc_FrmWQ_EBynTool.cpp"
