/*
 * Shows the records behind one summary figure, using the query, parameters and captions carried by
 * the OzetDetay it is given. The constructor only stores these; load builds the menu and grid,
 * runs the query and binds the result, so it has to succeed before the window is run or previewed.
 * The preview prints the same grid, with the header texts that load prepared.
 */
#include "isl/ortak/FrmOzetDetay.h"

#include "reports/MdlGridToFrp.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/GridConnection.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QVBoxLayout>

OzetDetayWindow::OzetDetayWindow(const DefterDokum::OzetDetay &detay, const QString &donem, const ModuleWindow::Module &module,
                                 const QString &objectName, const QString &section, QWidget *parent)
    : ModuleWindow(parent, module), detay_(detay), donem_(donem), section_(section)
{
    setObjectName(objectName);
    setWindowTitle(detay.etiket);
}

OzetDetayWindow::~OzetDetayWindow()
{
    // The grid outlives rs_, since child widgets are deleted in the QWidget base destructor, so it
    // lets go of the rows here. It is null if load was not called.
    if (grid_)
        grid_->setRecordSet(nullptr);
}

// Call it once per window, since it creates the layout and adds the columns. The query must return
// label, day number, document number, description and amount in that order, with a second amount
// sixth when kaynak2 is filled.
bool OzetDetayWindow::load()
{
    auto *lay = new QVBoxLayout(this);
    makeChrome(section_);
    QMenu *m = chrome_->addMenu(QStringLiteral("&İşlemler"));
    addItem(m, QStringLiteral("Ön İzleme"), QStringLiteral("Ön İzleme"), QKeySequence(Qt::CTRL | Qt::Key_O));
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    lay->addWidget(grid_);
    finishChrome(QString());
    resize(760, 480);

    qx::DbRows r;
    qx::DbStatus st;
    if (!DbStatements::rows(mdlQuxorDB::puCn_ado(1), detay_.sql, detay_.degerler, &r, &st)) {
        qx::MessageRequest msg;
        msg.text = QStringLiteral("Detay kayıtları okunamadı:\r\n") + st.message;
        msg.title = windowTitle();
        msg.icon = qx::IconCritical;
        msg.source = objectName();
        qx::showMessage(msg);
        return false;
    }
    const bool iki = !detay_.kaynak2.isEmpty();
    // A null or empty amount becomes 0.0, so the amount columns hold numbers throughout.
    const auto tutar = [](const QVariant &v) { return qx::isEmptyOrNull(v) ? 0.0 : v.toDouble(); };
    QVector<QVector<QVariant>> rows;
    for (const auto &row : r.rows) {
        // The fraction of the day number is dropped, so 45000.75 is read as day 45000. Null, zero
        // or negative values leave the date cell empty.
        const double d = row.value(1).toDouble();
        QVector<QVariant> line{row.value(0), d > 0 ? QVariant(qx::dateOfDayNumber(std::floor(d))) : QVariant(), row.value(2),
                               row.value(3), tutar(row.value(4))};
        if (iki)
            line.append(tutar(row.value(5)));
        rows.append(line);
    }
    QStringList names{QStringLiteral("Toplam"), QStringLiteral("Tarih"), QStringLiteral("Evrak No"), QStringLiteral("Açıklama"),
                      QStringLiteral("Tutar")};
    QVector<int> types{GridDataType::Text, GridDataType::Date, GridDataType::Text, GridDataType::Text, GridDataType::Double};
    if (iki) {
        names << QStringLiteral("Tutar2");
        types << GridDataType::Double;
    }
    rs_ = std::make_shared<GridRowsRecordSet>(names, types, rows, detay_.kaynak);
    // One width per possible column; the sixth is used only when there is a second amount.
    const int widths[] = {1500, 1200, 1200, 3500, 2500, 2500};
    for (int i = 0; i < names.size(); ++i) {
        GridColumn *c = grid_->columns().add(names.at(i));
        c->setDataField(names.at(i));
        // The amount columns show their source names as captions, while their keys stay Tutar and
        // Tutar2.
        c->setCaption(i == 4 ? detay_.kaynak : i == 5 ? detay_.kaynak2 : names.at(i));
        c->setWidth(widths[i]);
        if (i >= 4) {
            c->setFormat(QStringLiteral("#,##0.00"));
            c->setTextAlignment(GridCodes::AlignRight);
            c->setAggregateFunction(2);
        }
    }
    grid_->columns().item(QStringLiteral("Tarih"))->setFormat(QStringLiteral("dd.mm.yyyy"));
    grid_->setTotalRow(true);
    const auto firm = [](const char *f) { return MdlQuxorGenel::firmValue(QString::fromUtf8(f)).toString(); };
    GridPrinterProperties &pp = grid_->printerProperties();
    pp.headerTexts[0] = detay_.etiket + QStringLiteral("\n") + donem_;
    pp.headerTexts[1] = QStringLiteral("Adı : ") + firm("Adı") + QStringLiteral("\nSoyadı : ") + firm("Soyadı");
    pp.headerTexts[2] =
        QStringLiteral("Vergi Daire : ") + firm("Vergi Daire") + QStringLiteral("\nSicil No : ") + firm("Vergi Sicil No");
    gx_ = new clsGridEX(this);
    gx_->init(grid_);
    grid_->setRecordSet(rs_);
    // Grouping comes after the rows are bound and is skipped for an empty list. The label column
    // is hidden only if the grouping succeeded, otherwise the label would be shown nowhere.
    if (!rows.isEmpty() && gx_->groupAdd(QStringLiteral("Toplam")))
        grid_->columns().item(QStringLiteral("Toplam"))->setVisible(false);
    return true;
}

bool OzetDetayWindow::onIzle() { return MdlGridToFrp::puGridPrintPreview(this, grid_, gx_); }

void OzetDetayWindow::menuClick(const QString &key)
{
    if (key == QStringLiteral("Ön İzleme"))
        (void)onIzle();  // a failure was said
}

#include "moc_FrmOzetDetay.cpp"
