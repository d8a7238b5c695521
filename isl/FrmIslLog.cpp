/*
 * Reads the change log of the expense and income books into two read-only grids and puts deleted
 * or moved rows back into their book. The kind of change (option_) and the tab (page_) steer the
 * window: setOption and setPage bring them into range, keep radio buttons and tabs in step and
 * call bind, which reads both grids again and ends in commandState. That sets whether the restore
 * command is enabled, and geriAl obeys it. load has to succeed before the window runs, since it
 * creates the grids, the connection link and the grid helpers that the other methods use.
 */
#include "isl/FrmIslLog.h"

#include "isl/FrmIslDefter.h"
#include "isl/IslRapor.h"
#include "isl/IslRun.h"
#include "isl/core/IslDefter.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

FrmIslLog::FrmIslLog(QWidget *parent) : ModuleWindow(parent, IslRun::modul())
{
    setObjectName(QStringLiteral("FrmIslLog"));
    setProperty("quxorModule", 2);
    resize(1000, 620);
}

FrmIslLog::~FrmIslLog() = default;

// Builds the menus, radio buttons and grids first and opens the data last, so a failed connection
// can still be reported under the window's title. On false link_ stays null, bind does nothing and
// ac does not run the window.
bool FrmIslLog::load()
{
    QX_TRACE("FrmIslLog", "Form_Load");
    setWindowTitle(QStringLiteral("Silinen ve Değiştirilen Kayıtlar"));
    const QString settings = QStringLiteral("İşletme\\Servis\\Silinen-Değiştirilen Kayıtlar");
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(settings);
    QMenu *islem = chrome_->addMenu(QStringLiteral("&İşlemler"));
    addItem(islem, QStringLiteral("Silinen_Kaydı_Geri_Al"), QStringLiteral("Silinen/Taşınan Kaydı Geri Al"),
            QKeySequence(Qt::CTRL | Qt::Key_G));
    addItem(islem, QStringLiteral("Ön İzleme"), QStringLiteral("Ön İzleme"), QKeySequence(Qt::CTRL | Qt::Key_O));
    addItem(islem, QStringLiteral("Ön İzlemede Sayfaya Sığdır"), QStringLiteral("Ön İzlemede Sayfaya Sığdır"), {}, true);
    keepChecked(QStringLiteral("Ön İzlemede Sayfaya Sığdır"));
    QMenu *git = chrome_->addMenu(QStringLiteral("&Defterler"));
    addItem(git, QStringLiteral("Gider_Kayıtları"), QStringLiteral("Gider Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F2));
    addItem(git, QStringLiteral("Gelir_Kayıtları"), QStringLiteral("Gelir Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    QMenu *araclar = chrome_->addMenu(QStringLiteral("&Araçlar"));
    addItem(araclar, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(araclar, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    addItem(araclar, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));
    addItem(araclar, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));

    auto *box = new QGroupBox(this);
    auto *bl = new QHBoxLayout(box);
    const char *const captions[] = {"Değiştirilen Kayıtlar", "Silinen Kayıtlar", "Taşınan Kayıtlar"};
    for (int i = 0; i < 3; ++i) {
        OptTip[i] = new QRadioButton(QString::fromUtf8(captions[i]), box);
        OptTip[i]->setObjectName(QStringLiteral("OptTip%1").arg(i));
        bl->addWidget(OptTip[i]);
        // Changing the choice toggles two buttons, the old one off and the new one on. Acting on
        // the one switched on gives setOption the new index and ignores the other signal.
        connect(OptTip[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                setOption(i);
        });
    }
    bl->addStretch(1);
    lay->addWidget(box);
    tabs_ = new QTabWidget(this);
    GridGider = new GridControl(tabs_);
    GridGider->setObjectName(QStringLiteral("GridGider"));
    GridGelir = new GridControl(tabs_);
    GridGelir->setObjectName(QStringLiteral("GridGelir"));
    tabs_->addTab(GridGider, QStringLiteral("Gider Kayıtları"));
    tabs_->addTab(GridGelir, QStringLiteral("Gelir Kayıtları"));
    lay->addWidget(tabs_, 1);
    finishChrome(QString());
    cn_ = mdlQuxorDB::puCn_ado(1);
    if (!cn_ || !cn_->isOpen()) {
        qx::showMessage(QStringLiteral("Mükellef yıl dosyası açılamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    link_ = std::make_unique<DbGridConnection>(cn_);
    // Both grids get the same set-up from one loop. The tuple carries the address of the helper
    // field, so the clsGridEX made in the loop ends up in giderGx_ or gelirGx_, where bind and
    // menuClick look for it.
    for (auto [g, gx, side] : {std::tuple{GridGider, &giderGx_, IslDefter::Gider}, std::tuple{GridGelir, &gelirGx_, IslDefter::Gelir}}) {
        // The log has the columns of its book plus two of its own, the date and the kind of the
        // change. The column name serves as key, data field and caption at once, and geriAl later
        // uses the key as the field name of the record it builds.
        for (const QString &key : IslDefter::sutunlar(side) + QStringList{QStringLiteral("İşlem Tarihi"), QStringLiteral("İşlem Tipi")}) {
            GridColumn *c = g->columns().add(key);
            c->setDataField(key);
            c->setCaption(key);
            if (key == QStringLiteral("Tarih") || key == QStringLiteral("İşlem Tarihi")) {
                c->setSortType(GridCodes::SortDate);
                c->setFormat(QStringLiteral("dd.mm.yyyy"));
            }
            if (key == QStringLiteral("Kontrol") || key == QStringLiteral("Stok"))
                c->setColumnType(GridCodes::ColCheckBox);
            else if (key.contains(QStringLiteral("Tutar")) || key == QStringLiteral("Giderler") || key == QStringLiteral("Mal Alış") ||
                     key == QStringLiteral("Diğer Gelirler") || key == QStringLiteral("Mal Satışları") || key.startsWith(QStringLiteral("Stopaj (")))
                c->setFormat(QStringLiteral("#,##0.00"));
            // The RowID column is hidden but not left out: geriAl goes through the hidden columns
            // too, so its value still travels with a restored row.
            c->setVisible(key != QStringLiteral("RowID"));
        }
        g->setDataMode(1);
        g->setAllowEdit(false);
        g->setAllowAddNew(false);
        g->setAllowDelete(false);
        g->setMultiSelect(true);
        *gx = new clsGridEX(this);
        (*gx)->init(g, nullptr, this);
        g->setRecordNavigatorString(side == IslDefter::Gider ? QStringLiteral("Gider:|-") : QStringLiteral("Gelir:|-"));
    }
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) { setPage(page); });
    OptTip[0]->setChecked(true);
    bind();
    return true;
}

// An option outside the range is pulled to its nearest end, for example 5 to 2 and -1 to 0.
// Checking the button comes back here through its toggled signal; the isChecked test then finds it
// checked and the nesting ends there.
void FrmIslLog::setOption(int option)
{
    option_ = std::clamp(option, 0, 2);
    if (OptTip[option_] && !OptTip[option_]->isChecked())
        OptTip[option_]->setChecked(true);
    bind();
}

// Page 1 is income and any other number counts as expense, so -1 gives 0. The comparison with the
// current tab keeps the currentChanged signal from calling back without end.
void FrmIslLog::setPage(int page)
{
    page_ = page == 1 ? 1 : 0;
    if (tabs_ && tabs_->currentIndex() != page_)
        tabs_->setCurrentIndex(page_);
    bind();
}

// Reads both grids again, not just the visible one, so a change of tab finds the other grid on the
// same option. Without link_ it returns before commandState, which needs the grids to exist.
void FrmIslLog::bind()
{
    if (!link_)
        return;
    // The option is a number of ours; the marker takes the filter dialog's condition.
    for (auto [gx, side] : {std::pair{giderGx_, IslDefter::Gider}, std::pair{gelirGx_, IslDefter::Gelir}}) {
        // For option 1 the condition becomes [İşlem Tipi] = 1, so the radio button's index is also
        // the value stored in the log. The order of the buttons in load must therefore keep to
        // these numbers.
        const QString sql = QStringLiteral("SELECT * FROM [%1] WHERE ( [İşlem Tipi] = %2 ) · ORDER BY [İşlem Tarihi]")
                                .arg(IslDefter::logTablosu(side))
                                .arg(option_);
        gx->setTag(sql);
        if (!gx->rebindEX(link_.get(), sql))
            qx::showMessage(QStringLiteral("Değişiklik kayıtları okunamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
    }
    commandState();
}

void FrmIslLog::commandState()
{
    // Restoring needs deleted or moved rows (option 1 or 2), the right to write and at least one
    // row on the current page. With option 0 the command stays disabled even when the grid has
    // rows.
    const bool on = (option_ == 1 || option_ == 2) && IslRun::writeRight() && grid(page_)->rowCount() > 0;
    if (QAction *a = actions_.value(QStringLiteral("Silinen_Kaydı_Geri_Al")))
        a->setEnabled(on);
    grid(page_)->setFocus();
}

// Asks first, copies the selected rows out of the grid, has them restored and then selects them
// again in the newly read log. No, or a failed restore, returns before bind and leaves the grid as
// it is.
void FrmIslLog::geriAl()
{
    QX_TRACE("FrmIslLog", "Silinen_Kaydı_Geri_Al");
    // geriAl is public, so the conditions of commandState are checked here through the state of
    // the action and not only by the menu.
    if (QAction *a = actions_.value(QStringLiteral("Silinen_Kaydı_Geri_Al")); !a || !a->isEnabled())
        return;
    qx::MessageRequest req;
    req.text = QStringLiteral("Seçilen Tüm ") + (page_ == 0 ? QStringLiteral("Gider") : QStringLiteral("Gelir")) +
               QStringLiteral(" Kayıtları Geri Alınacak. Emin misiniz?");
    req.title = QStringLiteral("Silinen Değiştirilen Kayıtlar");
    req.buttons = qx::MsgYesNo;
    req.icon = qx::IconQuestion;
    req.source = objectName();
    if (qx::showMessage(req) != qx::ResYes)
        return;
    GridControl *g = grid(page_);
    const QList<int> picked = g->selectedPositions();
    QList<IslDefter::Satir> rows;
    // Each row becomes a record of column key and value. The columns count from 1, hence the loop
    // from 1 up to and including count. The records keep the order of picked, which the skipped
    // indexes rely on below.
    for (const int pos : picked) {
        IslDefter::Satir r;
        for (int i = 1; i <= g->columns().count(); ++i)
            r.insert(g->columns().item(i)->key(), g->value(pos, g->columns().item(i)));
        rows << r;
    }
    const int side = page_ == 0 ? IslDefter::Gider : IslDefter::Gelir;
    QList<int> skipped;
    qx::DbStatus st;
    bool ok;
    {
        // The inner block ends the busy cursor before a message box can open; ok is declared
        // outside it because the result is needed afterwards.
        WindowKit::BusyCursor c;
        ok = IslDefter::geriAl(cn_, side, rows, &skipped, &st);
    }
    if (!ok) {
        qx::showMessage(st.message.isEmpty() ? QStringLiteral("Kayıtlar geri alınamadı.") : st.message, windowTitle(), qx::MsgOk,
                        qx::IconCritical);
        return;
    }
    bind();
    // The log keeps its rows: the restored ones are selected again, the
    // skipped ones (their date outside the period) not.
    QList<int> keep;
    // skipped holds indexes into rows, not grid positions. With positions 2, 5 and 7 picked and
    // index 1 skipped, rows 2 and 7 are selected again and row 5 is not.
    for (int i = 0; i < picked.size(); ++i)
        if (!skipped.contains(i))
            keep << picked.at(i);
    g->selectPositions(keep);
}

void FrmIslLog::menuClick(const QString &key)
{
    if (key == QStringLiteral("Silinen_Kaydı_Geri_Al")) {
        geriAl();
    } else if (key == QStringLiteral("Gider_Kayıtları") || key == QStringLiteral("Gelir_Kayıtları")) {
        // The window closes with 1 for the expense book or 2 for the income book; the redirect in
        // ac runs after that.
        FormClosed(key == QStringLiteral("Gider_Kayıtları") ? 1 : 2);  // the pending book code
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası") || key == QStringLiteral("Filtre") ||
               key == QStringLiteral("Arama")) {
        MdlWQForm::gAracAl(key, page_ == 1 ? gelirGx_ : giderGx_);
    } else if (key == QStringLiteral("Ön İzleme")) {
        // Moved rows print under the book's name alone.
        const QString book = page_ == 1 ? QStringLiteral("GELİR KAYITLARI") : QStringLiteral("GİDER KAYITLARI");
        // Option 1 on the income page gives "SİLİNEN GELİR KAYITLARI", option 2 on the same page
        // just "GELİR KAYITLARI".
        const QString title = option_ == 0 ? QStringLiteral("DEĞİŞTİRİLEN ") + book
                              : option_ == 1 ? QStringLiteral("SİLİNEN ") + book
                                             : book;
        QAction *fit = actions_.value(QStringLiteral("Ön İzlemede Sayfaya Sığdır"));
        (void)IslRapor::gIslOnIzle(this, grid(page_), page_ == 1 ? gelirGx_ : giderGx_, title, fit && fit->isChecked());  // a failure was said
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        // The window closes only if the module switch reports success; otherwise it stays open
        // with its selection.
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    } else {
        ModuleWindow::menuClick(key);
    }
}

void FrmIslLog::ac(QWidget *parent)
{
    {
        FrmIslLog w(parent);
        if (w.load())
            w.runModal();
    }
    // The block above has already destroyed the log window, so the book opens over parent and not
    // over a window that is going away. The call is made after a failed load as well.
    FrmIslDefter::ModulYonlendir(parent);
}

#include "moc_FrmIslLog.cpp"
