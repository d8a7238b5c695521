/*
 * Shows the records behind one summary figure in a grid with a print preview. The constructor only
 * keeps the query description and the period text; load builds the window, runs the query,
 * reshapes the result into an in-memory record set and binds that to the grid. menuClick works on
 * the grid and the grid helper that load creates, so load has to come first. The record set is
 * detached again when the window goes.
 */
#include "smd/FrmSmdDetay.h"

#include "smd/SmdRun.h"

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

FrmSmdDetay::FrmSmdDetay(const SmdHesapOzet::Detay &detay, const QString &donem, QWidget *parent)
    : ModuleWindow(parent, SmdRun::modul()), detay_(detay), donem_(donem)
{
    setObjectName(QStringLiteral("FrmSmdDetay"));
    setWindowTitle(detay.etiket);
    setProperty("quxorModule", 5);
}

FrmSmdDetay::~FrmSmdDetay()
{
    // The grid is a child widget, which Qt deletes in the base destructor, after the member rs_
    // has gone. Detaching here ends the binding while both still exist; grid_ is null when load
    // never ran.
    if (grid_)
        grid_->setRecordSet(nullptr);
}

bool FrmSmdDetay::load()
{
    auto *lay = new QVBoxLayout(this);
    makeChrome(QStringLiteral("SMDefter\\Raporlar\\Hesap Özeti\\Detay"));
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
    QVector<QVector<QVariant>> rows;
    for (const auto &row : r.rows) {
        // The date arrives as a day number whose fraction is dropped: 43101.75 becomes day 43101.
        // Null, unreadable text, zero and negative numbers leave the cell empty instead of giving
        // a date.
        const double d = row.value(1).toDouble();
        rows.append({row.value(0), d > 0 ? QVariant(qx::dateOfDayNumber(std::floor(d))) : QVariant(), row.value(2), row.value(3),
                     qx::isEmptyOrNull(row.value(4)) ? 0.0 : row.value(4).toDouble()});
    }
    // Names, types, widths and the values appended above belong together by position, so a new
    // column has to enter all four at the same index.
    const QStringList names{QStringLiteral("Toplam"), QStringLiteral("Tarih"), QStringLiteral("Evrak No"), QStringLiteral("Açıklama"),
                            QStringLiteral("Tutar")};
    rs_ = std::make_shared<GridRowsRecordSet>(
        names, QVector<int>{GridDataType::Text, GridDataType::Date, GridDataType::Text, GridDataType::Text, GridDataType::Double},
        rows, detay_.kaynak);
    const int widths[] = {1500, 1200, 1200, 3500, 2500};
    for (int i = 0; i < names.size(); ++i) {
        GridColumn *c = grid_->columns().add(names.at(i));
        c->setDataField(names.at(i));
        // Only the heading takes the source's name; the column is still bound and looked up as
        // "Tutar".
        c->setCaption(i == 4 ? detay_.kaynak : names.at(i));
        c->setWidth(widths[i]);
    }
    GridColumn *tutar = grid_->columns().item(QStringLiteral("Tutar"));
    tutar->setFormat(QStringLiteral("#,##0.00"));
    tutar->setTextAlignment(GridCodes::AlignRight);
    tutar->setAggregateFunction(2);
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
    // The label column is hidden only once grouping by it succeeded; with no rows, or when the
    // grouping is refused, it stays visible.
    if (!rows.isEmpty() && gx_->groupAdd(QStringLiteral("Toplam")))
        grid_->columns().item(QStringLiteral("Toplam"))->setVisible(false);
    return true;
}

void FrmSmdDetay::menuClick(const QString &key)
{
    if (key == QStringLiteral("Ön İzleme"))
        (void)SmdRun::gridOnIzleme(this, grid_, gx_);  // a failure was said
}

#include "moc_FrmSmdDetay.cpp"
