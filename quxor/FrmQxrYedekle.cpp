/*
 * Shows the data folder's taxpayer lists in a grid and starts a zip job for each ticked one.
 * GridOku fills the grid from MdlQuxorYedek::listFolders, and MenuEnabled keeps the "Yedekle"
 * action usable only while at least one row is ticked. Yedekle then reads the module, list name
 * and folder back from the grid cells, so the grid is the only place the chosen lists are kept.
 * The program folder is shared by all instances and has to be set before Yedekle runs if the
 * application's own folder is not the right one.
 */
#include "quxor/FrmQxrYedekle.h"

#include "quxor/core/MdlQuxorYedek.h"
#include "quxor/core/ProgramState.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/services/MdlQuxorGenel_Backups.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QVBoxLayout>

namespace {

// Kept in a function-local static, which is created on first use. An empty string means no folder
// was set.
QString &yedekProgramFolder()
{
    static QString f;
    return f;
}

}  // namespace

void FrmQxrYedekle::setProgramFolder(const QString &folder)
{
    yedekProgramFolder() = folder;
}

// Builds the menu action before the grid and the grid before its wrapper, because GridOku at the
// end uses all three.
FrmQxrYedekle::FrmQxrYedekle(QWidget *parent) : QDialog(parent)
{
    QX_TRACE("FrmQxrYedekle", "Form_Load");
    setObjectName(QStringLiteral("FrmQxrYedekle"));
    setWindowTitle(QStringLiteral("Yedekleme İşlemleri (Mükellef)"));
    resize(720, 420);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 0, 3, 3);
    auto *bar = new QMenuBar(this);
    yedekle_ = bar->addAction(QStringLiteral("Yedekle"));
    yedekle_->setObjectName(QStringLiteral("ZIP_Islem"));
    yedekle_->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    // Starts disabled; MenuEnabled turns it on when a row is ticked.
    yedekle_->setEnabled(false);
    // Added to the dialog as well as to the menu bar, so the shortcut belongs to the window
    // itself.
    addAction(yedekle_);
    connect(yedekle_, &QAction::triggered, this, [this] { Yedekle(); });
    lay->setMenuBar(bar);
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    const struct { const char *key; int width; } cols[] = {
        {"Check", 500}, {"Modül", 2200}, {"Mükellef Listesi", 3000}, {"Kayıt Bölümü", 5000}};
    // The width of 500 also marks the check column: it decides the empty caption, the check box
    // type and the tooltip. Giving that column another width here without changing the tests below
    // would turn it into a read-only text column.
    for (const auto &c : cols) {
        GridColumn *col = grid_->columns().add(QString::fromUtf8(c.key));
        col->setCaption(c.width == 500 ? QString() : QString::fromUtf8(c.key));
        col->setWidth(c.width);
        if (c.width == 500) {
            col->setColumnType(GridCodes::ColCheckBox);
            col->setEditType(GridCodes::EditCheckBox);
            col->setHeaderToolTip(QStringLiteral("Tümünü seç / bırak"));
        } else {
            col->setEditType(GridCodes::EditNone);
        }
    }
    grid_->setDataMode(99);
    grid_->setMultiSelect(true);
    lay->addWidget(grid_, 1);
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->setUbIsData(true);
    connect(gx_, &clsGridEX::change, this, &FrmQxrYedekle::MenuEnabled);
    connect(gx_, &clsGridEX::columnHeaderClick, this, [this](GridColumn *c) {
        if (c && c->key() == QLatin1String("Check"))
            toggleAll();
    });
    GridOku();
}

// Replaces all rows, and every new row starts unticked. The values are added in column order:
// tick, module, list name, folder. MenuEnabled runs last because earlier ticks are gone.
void FrmQxrYedekle::GridOku()
{
    QX_TRACE("FrmQxrYedekle", "GridOku");
    gx_->ubErase();
    for (const MdlQuxorYedek::ListFolder &f : MdlQuxorYedek::listFolders(mdlQuxorDB::puDataRoot_str()))
        gx_->ubRowAdd({false, f.module, f.list, f.folder});
    (void)gx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    MenuEnabled();
}

// The direction comes from allOn_ and not from the ticks in the grid: the first click on the
// header ticks every row, the next one clears every row, whatever was changed by hand in between.
void FrmQxrYedekle::toggleAll()
{
    allOn_ = !allOn_;
    for (int r = 1; r <= gx_->ubItemCount(); ++r)
        gx_->setUbValues(QStringLiteral("Check"), r, allOn_);
    (void)gx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    MenuEnabled();
}

void FrmQxrYedekle::MenuEnabled()
{
    bool any = false;
    // Stops at the first ticked row, since one is enough. An empty grid leaves the action
    // disabled.
    for (int r = 1; r <= gx_->ubItemCount() && !any; ++r)
        any = gx_->ubValues(QStringLiteral("Check"), r).toBool();
    yedekle_->setEnabled(any);
}

QStringList FrmQxrYedekle::Yedekle()
{
    QX_TRACE("FrmQxrYedekle", "Yedekle");
    // An open cell editor is closed and the row committed before the ticks are read, otherwise a
    // tick just made might not be in the values yet.
    if (!grid_->endCellEdit(true))
        return {};  // the refused value stays in its editor, named by the grid
    if (!grid_->commitCurrentRow())
        return {};  // the refused row was named and stays: nothing runs
    // Worked out on each run, so a folder set after the dialog was opened still counts.
    const QString program = yedekProgramFolder().isEmpty() ? QCoreApplication::applicationDirPath() : yedekProgramFolder();
    QStringList started;
    QString problem;
    int notStarted = 0;
    for (int r = 1; r <= gx_->ubItemCount(); ++r) {
        if (!gx_->ubValues(QStringLiteral("Check"), r).toBool())
            continue;
        // The name is built for each list from its module, its name and the moment it is reached
        // in the loop.
        const QString zip = MdlQuxorYedek::listZipName(MdlQuxorGenel::backupFolder(), gx_->ubValues(QStringLiteral("Modül"), r).toString(),
                                                       gx_->ubValues(QStringLiteral("Mükellef Listesi"), r).toString(),
                                                       QDateTime::currentDateTime());
        QString why;
        const auto res = MdlQuxorYedek::puYedekMukellef_lng(zip, gx_->ubValues(QStringLiteral("Kayıt Bölümü"), r).toString() + u'/',
                                                            program, &why);
        // One list that does not start does not stop the others. With three ticked and one
        // refused, two zip names are returned and the message speaks of 1 list.
        if (res == MdlQuxorYedek::Started)
            started << zip;
        else {
            ++notStarted;
            // Only the first reason is kept, so the message stays short however many lists failed.
            if (problem.isEmpty())
                problem = why;
        }
    }
    if (notStarted > 0)
        MdlWQForm::MsgBoxEX(QStringLiteral("%1 liste için yedekleme başlatılmadı.").arg(notStarted)
                                + (problem.isEmpty() ? QString() : QStringLiteral("\r\n") + problem),
                            QString(), QString(), QString(), 0, 48, 7, std::nullopt, 3);
    return started;
}

#include "moc_FrmQxrYedekle.cpp"
