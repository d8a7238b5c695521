/*
 * Books rent contracts for chosen months of the working year. FrmIslKira shows the months and the
 * contracts as two lists of ticks; its button stays off until both hold a tick, and KiraIslem()
 * passes the ticked month numbers and contract ids to IslKira. For a contract that IslKira
 * announces, FrmIslKira1 opens over the window with that contract's detail rows, editable on the
 * same connection. A book asked for from the menu is opened by ac() after the window is gone.
 */
#include "isl/FrmIslKira.h"

#include "isl/FrmIslDefter.h"
#include "isl/IslRun.h"
#include "isl/core/IslKira.h"
#include "isl/core/MdlIsletme.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/services/ModuleMainWindow.h"
#include "ui/services/ModuleMenu.h"

#include <QtCore/QLocale>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

FrmIslKira::FrmIslKira(QWidget *parent) : ModuleWindow(parent, IslRun::modul())
{
    setObjectName(QStringLiteral("FrmIslKira"));
    setProperty("quxorModule", 2);
}

FrmIslKira::~FrmIslKira() = default;

// Builds both lists first and fills them after the period check. False means the connection, the
// period window or the contracts could not be read, and ac() then does not show the window.
bool FrmIslKira::load()
{
    QX_TRACE("FrmIslKira", "Form_Load");
    setWindowTitle(QStringLiteral("Otomatik Kira Kayıtları"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    makeChrome(QStringLiteral("İşletme\\Ay Sonu\\Kira"));
    QMenu *git = chrome_->addMenu(QStringLiteral("&Defterler"));
    addItem(git, QStringLiteral("Gider_Kayıtları"), QStringLiteral("Gider Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F2));
    addItem(git, QStringLiteral("Gelir_Kayıtları"), QStringLiteral("Gelir Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    ModuleMenu::toolAndModuleMenus(chrome_, QStringLiteral("MDL_İşletme"), [this](QMenu *menu, const QString &key, const QString &caption,
                                                                             const QKeySequence &k) { addItem(menu, key, caption, k); });
    auto *lists = new QHBoxLayout;
    lay->addLayout(lists, 1);
    for (int l = 0; l < 2; ++l) {
        auto *g = new GridControl(this);
        g->setObjectName(l == 0 ? QStringLiteral("GridEX1") : QStringLiteral("GridEX2"));
        // The second list has a hidden RowID ahead of Check, so its row values start with the
        // contract's id, while those of the month list start with the tick.
        if (l == 1) {
            GridColumn *id = g->columns().add(QStringLiteral("RowID"));
            id->setVisible(false);
        }
        GridColumn *check = g->columns().add(QStringLiteral("Check"));
        check->setCaption(QString());
        check->setEditType(GridCodes::EditCheckBox);
        check->setColumnType(GridCodes::ColCheckBox);
        check->setWidth(400);
        const QStringList texts = l == 0 ? QStringList{QStringLiteral("Ay"), QStringLiteral("Adı")} : QStringList{QStringLiteral("Açıklama")};
        for (const QString &k : texts) {
            GridColumn *c = g->columns().add(k);
            c->setCaption(k);
            // The texts cannot be entered, which leaves Check as the one column the user can
            // change.
            c->setSelectable(false);
            c->setWidth(k == QLatin1String("Ay") ? 500 : 2400);
        }
        GridFormatStyle &bold = g->formatStyles().add(QStringLiteral("Secili"));
        bold.fontBold = 1;
        auto *gx = new clsGridEX(this);
        // The style is worked out from the tick at painting time and named by its key, so "Secili"
        // must match the style added above.
        g->setRowStyleHook([gx](int pos) {
            return mdlMainLibrary::gf_bln_toBoolean(gx->ubValues(QStringLiteral("Check"), pos)) ? QStringLiteral("Secili") : QString();
        });
        g->setDataMode(99);
        g->setAllowEdit(true);
        gx->init(g, nullptr, this);
        gx->setUbIsData(true);
        gx->setFormChrome(chrome_->form());
        // A tick changes the look of its row and perhaps the state of the button, so both are
        // refreshed here.
        connect(gx, &clsGridEX::changeCheck, this, [this, g](QString *, bool *) {
            g->update();
            KmtKontrol();
        });
        grid_[l] = g;
        gx_[l] = gx;
        lists->addWidget(g, l == 0 ? 2 : 3);
    }
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("&TAMAM"), this);
    ok_->setObjectName(QStringLiteral("Kmt"));
    row->addWidget(ok_);
    lay->addLayout(row);
    connect(ok_, &QPushButton::clicked, this, &FrmIslKira::KiraIslem);
    finishChrome(QString());
    // The caption is taken over only when the parent is the module's main window; under another
    // parent the status bar is left alone.
    if (auto *main = qobject_cast<ModuleMainWindow *>(parentWidget()))
        chrome_->form()->setSBarCaption(main->statusCaption());
    resize(640, 420);

    cn_ = mdlQuxorDB::puCn_ado(1);
    // MinMaxDate() is a record shared outside this window, and the month has to be set before
    // MinMaxDateCheck() works with it.
    MdlQuxorGenel::MinMaxDate().month = 0;  // the whole year while the window is open
    if (!cn_ || !MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(cn_), true))
        return false;  // the user was told what could not be read
    // The months, none ticked; the contracts, all ticked.
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // March becomes {0, "03", "Mart"}, in the order of the columns. Months are added from 1 to 12
    // so that a row's position is its month number, which isaretliler() relies on.
    for (int m = 1; m <= 12; ++m)
        gx_[0]->ubRowAdd({0, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')), tr.standaloneMonthName(m)});
    gx_[0]->setItemCount(12);
    const ServiceDb::Rows rows = ServiceDb::query(cn_, QStringLiteral("SELECT [RowId], [Açıklama] FROM [ISL_KiraAna] ORDER BY [RowId]"));
    if (!rows.ok) {
        qx::showMessage(QStringLiteral("Kira kontratları okunamadı:\n") + rows.error, windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    // The values follow RowID, Check, Açıklama; -1 is the ticked state, as in isaretle().
    for (const QVariantList &r : rows.rows)
        gx_[1]->ubRowAdd({r.value(0), -1, r.value(1)});
    gx_[1]->setItemCount(int(rows.rows.size()));
    for (clsGridEX *gx : gx_)
        (void)gx->rebindEX();  // unbound rows of its own: a failure was named by the grid
    // No month is ticked yet, so the button starts disabled.
    KmtKontrol();
    return true;
}

// For months the position itself is the result, for contracts the hidden id: ticks on month rows 1
// and 3 give 1 and 3, a tick on the second contract with RowID 7 gives 7.
QList<int> FrmIslKira::isaretliler(int list) const
{
    QList<int> out;
    for (int pos = 1; pos <= grid_[list]->itemCount(); ++pos)
        if (mdlMainLibrary::gf_bln_toBoolean(gx_[list]->ubValues(QStringLiteral("Check"), pos)))
            out << (list == 0 ? pos : gx_[1]->ubValues(QStringLiteral("RowID"), pos).toInt());
    return out;
}

// Sets a tick from code and does the same refresh as the changeCheck handler. Rows count from 1.
void FrmIslKira::isaretle(int list, int row, bool on)
{
    gx_[list]->setUbValues(QStringLiteral("Check"), row, on ? -1 : 0);
    grid_[list]->update();
    KmtKontrol();
}

// ok_ is created after both lists, so testing it also keeps a tick signal during the building from
// reading a list that is not there yet.
void FrmIslKira::KmtKontrol()
{
    if (ok_)
        ok_->setEnabled(!isaretliler(0).isEmpty() && !isaretliler(1).isEmpty());
}

// The button state is tested again because the method can also be called without a click.
void FrmIslKira::KiraIslem()
{
    if (!ok_->isEnabled())
        return;
    // Closes an open cell edit first, so that a tick still being entered is in the lists read
    // below.
    for (GridControl *g : grid_)
        (void)g->endCellEdit(true);
    IslKira::Sonuc r;
    qx::DbStatus st;
    // IslKira gets the contract window only as this callback, with the contract's id and its
    // description for the title.
    const auto announce = [this](qint32 kira, const QString &aciklama) { KIRA_KontratGoster(kira, aciklama); };
    if (!IslKira::KiraIslem(cn_, mdlQuxorDB::puYil_int(), isaretliler(0), isaretliler(1), &r, &st, announce)) {
        qx::showMessage(QStringLiteral("Kira kayıtları yapılamadı; hiçbiri yazılmadı.\n") + st.message, windowTitle(), qx::MsgOk,
                        qx::IconCritical);
        return;
    }
    QString text = QStringLiteral("Seçilen aylara kira kayıtları yapıldı ...");
    // Contracts without a rent period for a chosen month do not make the run fail: the rest is
    // booked, these are listed under the success text and the icon changes to an exclamation mark.
    if (!r.kapsanmayan.isEmpty())
        text += QStringLiteral("\n\nKira dönemi bulunmadığından kaydedilmeyenler:\n") + r.kapsanmayan.join(QLatin1Char('\n'));
    qx::showMessage(text, windowTitle(), qx::MsgOk, r.kapsanmayan.isEmpty() ? qx::IconInformation : qx::IconExclamation);
}

// The notice carries a two-second limit, after which the contract window opens modally.
void FrmIslKira::KIRA_KontratGoster(qint32 kiraId, const QString &aciklama)
{
    qx::MessageRequest m;
    m.text = QStringLiteral("Kira Kontratı Yenileme Tarihi. Yeni Kaydı Kontrol Edin!...");
    m.title = windowTitle();
    m.icon = qx::IconInformation;
    m.timeoutSeconds = 2;
    m.source = objectName();
    qx::showMessage(m);
    // Tested after the notice, since the program may have begun to quit while it was shown; a
    // modal window would then hold it up.
    if (MdlCtlForm::puQuit_bln())
        return;
    FrmIslKira1 w(cn_, this);
    if (w.load(kiraId, aciklama))
        w.runModal();
}

// The connection comes from the caller, so the contract is read and edited on the one the rent run
// uses.
FrmIslKira1::FrmIslKira1(const qx::DbConnectionPtr &cn, QWidget *parent) : ModuleWindow(parent, IslRun::modul()), cn_(cn)
{
    setObjectName(QStringLiteral("FrmIslKira1"));
    setProperty("quxorModule", 2);
}

// Edits are settled here and not left to the base destructor, because by then the settleEdits() of
// this class and its members are gone.
FrmIslKira1::~FrmIslKira1() { settleBeforeDelete(); }

void FrmIslKira1::settleEdits() { settleRows({grid_}); }

// Shows the detail rows of one contract for correction; they can be changed but not added or
// deleted. False means the rows could not be read, and the caller then skips the window.
bool FrmIslKira1::load(qint32 kiraId, const QString &aciklama)
{
    setWindowTitle(aciklama);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    makeChrome(QStringLiteral("İşletme\\Ay Sonu\\Kira\\Kontrat"));
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    lay->addWidget(grid_, 1);
    const struct {
        const char *key, *caption;
        int width;
    } cols[] = {{"İlk Tarih", "İlk Tarih", 1100},   {"Son Tarih", "Son Tarih", 1100},     {"Artış Oranı", "Artış (%)", 800},
                {"Giderler", "Giderler", 1300},     {"Kdv Oran1", "Kdv (%)", 700},        {"Kdv Tutar1", "Gider Kdv", 1100},
                {"Mal Alış", "Mal Alış", 1300},     {"Kdv Oran2", "Kdv (%)", 700},        {"Kdv Tutar2", "Mal Alış Kdv", 1100},
                {"Evrak Tipi", "Evrak Tipi", 1800}, {"Özel Kod 1", "Özel Kod 1", 900},    {"Özel Kod 2", "Özel Kod 2", 900},
                {"Özel Kod 3", "Özel Kod 3", 900},  {"Grup", "Grup", 1200},              {"Stopaj", "Stopaj", 1800},
                {"Stopaj (Gelir Vergisi)", "Stopaj (Gelir Vergisi)", 1200},
                {"Stopaj (Damga Vergisi)", "Stopaj (Damga Vergisi)", 1200},
                {"RowID", "RowID", 0},              {"KiraID", "KiraID", 0},              {"Kaynak Modül", "Kaynak Modül", 0}};
    for (const auto &c : cols) {
        GridColumn *col = grid_->columns().add(QString::fromUtf8(c.key));
        col->setDataField(QString::fromUtf8(c.key));
        col->setCaption(QString::fromUtf8(c.caption));
        col->setWidth(c.width);
        // A width of 0 marks a field that is bound but not shown: RowID, KiraID and Kaynak Modül.
        col->setVisible(c.width > 0);
    }
    for (const char *k : {"İlk Tarih", "Son Tarih"})
        grid_->columns().item(QString::fromUtf8(k))->setFormat(QStringLiteral("dd.mm.yyyy"));
    // These three are marked as having a value list here and get its entries from the VListRead_
    // calls at the end, so the keys must agree in both places.
    for (const char *k : {"Evrak Tipi", "Grup", "Stopaj"}) {
        GridColumn *c = grid_->columns().item(QString::fromUtf8(k));
        c->setEditType(GridCodes::EditDropDown);
        c->setHasValueList(true);
    }
    grid_->setDataMode(1);
    grid_->setAllowEdit(true);
    grid_->setAllowAddNew(false);
    grid_->setAllowDelete(false);
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->setFormChrome(chrome_->form());
    finishChrome(QString());
    resize(900, 300);
    link_ = std::make_unique<DbGridConnection>(cn_);
    // Rows come in the order of their first date, so the contract's periods read from oldest to
    // newest.
    if (!gx_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM [ISL_KiraDetay] WHERE ( [KiraID] = ? ) ORDER BY [İlk Tarih]"),
                       QVariantList{kiraId}))
        return false;  // the grid named its failure
    MdlIsletme::VListRead_Stopaj(gx_, QStringLiteral("Stopaj"));
    MdlIsletme::VListRead_ETip(gx_, 0, QStringLiteral("Evrak Tipi"));
    MdlIsletme::VListRead_Grp(gx_, 0, QStringLiteral("Grup"), ServiceDb::DbRef(cn_));
    grid_->setFocus();
    return true;
}

// The books are passed on as 1 for expense and 2 for income, the codes
// FrmIslDefter::ModulYonlendir() works with.
void FrmIslKira::menuClick(const QString &key)
{
    if (key == QStringLiteral("Gider_Kayıtları") || key == QStringLiteral("Gelir_Kayıtları"))
        FormClosed(key == QStringLiteral("Gider_Kayıtları") ? 1 : 2);
    else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası"))
        MdlWQForm::gAracAl(key);
    else if (key.startsWith(QLatin1String("MDL_"))) {
        // The window closes only if the change of module went through; otherwise it stays open as
        // it was.
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    } else
        ModuleWindow::menuClick(key);
}

// The inner block destroys the rent window before the next book opens, so the two do not stand
// over each other. ModulYonlendir() is called even when load() failed and opens nothing unless a
// book is pending.
void FrmIslKira::ac(QWidget *parent)
{
    {
        FrmIslKira w(parent);
        if (w.load())
            w.runModal();
    }
    FrmIslDefter::ModulYonlendir(parent);
}

#include "moc_FrmIslKira.cpp"
