/*
 * Keeps one list of sub-types in a three-column grid and carries out the menu commands on it.
 * load() wires the service client, the DftrBynAltTur list that works through that client, and the
 * grid, so it has to run before a command can. menuClick() hands each command to its handler,
 * which calls list_ and, where the stored list may have changed, refills the grid through oku().
 * The grid doubles as the selection state: the record to work on is found from the ref stored in
 * its current row.
 */
#include "isl/ortak/frmdftbynHzmtMal.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/Messages.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "isl/ortak/core/DftrBynAltTur.h"
#include "isl/ortak/core/clsDftrByn.h"
#include "isl/ortak/core/mdlDftrByn.h"
#include "ui/dialogs/MdlWQForm_InputBox.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/WindowKit.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {
// Item role under which column 0 carries the record's ref; oku() writes it and currentRef() reads
// it back.
constexpr int kAltTurRef = Qt::UserRole + 1;
}

// A kind other than 3 is taken as 2, so 7 also opens the service list; later tests can therefore
// compare with 3 alone.
frmdftbynHzmtMal::frmdftbynHzmtMal(QWidget *parent, int kind)
    : ModuleWindow(parent, ModuleWindow::Module()), kind_(kind == 3 ? 3 : 2)
{
    setObjectName(QStringLiteral("frmdftbynHzmtMal"));
    resize(560, 420);
    // Cancel gives nullopt and an emptied box gives an empty string; yeni() and guncelle() stop on
    // both. The trim belongs to this default only, so a function set through setNameAsk() has to
    // strip blanks itself.
    ask_ = [](const QString &title, const QString &caption, const QString &start) -> std::optional<QString> {
        bool cancelled = false;
        const QString got = MdlWQForm::gInputBox(caption, title, start, 0, QString(), cancelled);
        if (cancelled)
            return std::nullopt;
        return got.trimmed();
    };
}

// Defined here, where clsDftrByn and DftrBynAltTur are complete types; the header only
// forward-declares them and unique_ptr needs the full type to delete. list_ is declared after
// client_ and so is destroyed first, while the client it was built on still exists.
frmdftbynHzmtMal::~frmdftbynHzmtMal() = default;

bool frmdftbynHzmtMal::load()
{
    setWindowTitle(kind_ == 3 ? QStringLiteral("Ticari Mal alt türü işlemleri") : QStringLiteral("Hizmet Satışları alt türü işlemleri"));
    client_ = std::make_unique<clsDftrByn>();
    client_->setModulTip(mdldftrbynconst::gf_int_moduleKind());
    // The handler captures this, which holds because the window owns the client.
    client_->setErrorHandler([this](const QString &text) {
        (void)qx::Messages(QStringLiteral("frmdftbynHzmtMal"), windowTitle()).say(text, qx::IconExclamation, qx::MsgOk, 0, 2);
    });
    client_->puInit(mdlDftrByn::gf_str_smApiKey(), mdlDftrByn::gf_str_smApiSecret(), mdlDftrByn::gf_str_smVergiNo(),
                    mdlDftrByn::gf_str_mukVergiNo());
    client_->puSetConnections(mdlQuxorDB::puCn_ado(1), mdlQuxorDB::puCn_ado(2), mdlQuxorDB::puCn_ado(4), nullptr);
    // The list is built on a reference to the client, so client_ must be replaced or released only
    // together with list_.
    list_ = std::make_unique<DftrBynAltTur>(*client_, kind_, mdlQuxorDB::puCn_ado(4));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    // The name ends in ticMal or hzmtSts so that the two kinds do not share one chrome name.
    makeChrome(mdldftrbynconst::gf_str_moduleName() + (kind_ == 3 ? QStringLiteral("ticMal") : QStringLiteral("hzmtSts")));
    QMenu *menu = chrome()->addMenu(QStringLiteral("&İşlemler"));
    addItem(menu, QStringLiteral("itemYeni"), QStringLiteral("Yeni"), QKeySequence(Qt::Key_Insert));
    addItem(menu, QStringLiteral("itemGuncelle"), QStringLiteral("Güncelle"), QKeySequence(Qt::Key_F2));
    addItem(menu, QStringLiteral("itemSil"), QStringLiteral("Sil"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    addItem(menu, QStringLiteral("itemsEqual"), QStringLiteral("Eşitle"), QKeySequence(Qt::CTRL | Qt::Key_E));
    grid_ = new QTableWidget(0, 3, this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setHorizontalHeaderLabels({kind_ == 3 ? QStringLiteral("Ticari Mal alt türü") : QStringLiteral("Hizmet alt türü"),
                                      QStringLiteral("Kod"), QStringLiteral("Kimlik")});
    // Cells cannot be edited in place: a rename has to go through guncelle() so that list_ handles
    // it.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole-row, single selection keeps the current row equal to the one record that the commands
    // act on.
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid_->verticalHeader()->setVisible(false);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The right click pops up the same menu object as the menu bar, so enabled states set in oku()
    // hold for both. The signal gives viewport coordinates, hence the mapping through the viewport
    // and not the grid.
    connect(grid_, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint &at) { menu->popup(grid_->viewport()->mapToGlobal(at)); });
    lay->addWidget(grid_, 1);
    finishChrome(QString());
    oku();
    return true;
}

// Refills the grid from list_ and selects the record whose ref is current. With refs 5, 9 and 12,
// current 9 selects row 1; the default 0, or a ref no longer in the list, falls back to row 0. An
// empty list selects nothing.
void frmdftbynHzmtMal::oku(qint64 current)
{
    QList<DftrBynAltTur::Satir> rows;
    QString error;
    // A failed read is reported but does not end the method; the grid then shows what rows holds,
    // and load() still returns true.
    if (!list_->liste(&rows, &error))
        (void)qx::Messages(QStringLiteral("frmdftbynHzmtMal"), windowTitle())
            .say(QStringLiteral("Alt tür listesi okunamadı: ") + error, qx::IconExclamation);
    grid_->setRowCount(int(rows.size()));
    int at = rows.isEmpty() ? -1 : 0;
    for (int i = 0; i < rows.size(); ++i) {
        const DftrBynAltTur::Satir &r = rows.at(i);
        auto *name = new QTableWidgetItem(r.ad);
        name->setData(kAltTurRef, r.ref);
        // The table takes ownership of the items and deletes the one a cell held before, so a
        // refill needs no clearing first.
        grid_->setItem(i, 0, name);
        grid_->setItem(i, 1, new QTableWidgetItem(r.kod));
        // 0: the service does not know the sub-type yet.
        auto *len = new QTableWidgetItem(QString::number(r.id.trimmed().size()));
        len->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->setItem(i, 2, len);
        if (r.ref == current)
            at = i;
    }
    if (at >= 0)
        grid_->selectRow(at);
    // Update and delete need a record, so they are switched off for an empty list; adding and
    // synchronising stay available.
    for (const char *key : {"itemGuncelle", "itemSil"})
        if (QAction *a = action(QString::fromLatin1(key)))
            a->setEnabled(!rows.isEmpty());
}

// Gives 0 when no row is current or its first cell is missing; guncelle() and sil() take 0 as
// nothing to do, and oku() as no preference.
qint64 frmdftbynHzmtMal::currentRef() const
{
    const int row = grid_->currentRow();
    return row < 0 || !grid_->item(row, 0) ? 0 : grid_->item(row, 0)->data(kAltTurRef).toLongLong();
}

void frmdftbynHzmtMal::say(const QString &key, int icon) const
{
    (void)qx::Messages(QStringLiteral("frmdftbynHzmtMal"), windowTitle())
        .say(MdlQuxorGenel::APP_message(key), icon, qx::MsgOk, 0, 2);
}

// Keys that are not this window's own go to the base class, which keeps the inherited commands
// working.
void frmdftbynHzmtMal::menuClick(const QString &key)
{
    if (key == QLatin1String("itemYeni"))
        yeni();
    else if (key == QLatin1String("itemGuncelle"))
        guncelle();
    else if (key == QLatin1String("itemSil"))
        sil();
    else if (key == QLatin1String("itemsEqual"))
        esitle();
    else
        ModuleWindow::menuClick(key);
}

void frmdftbynHzmtMal::yeni()
{
    const QString caption = kind_ == 3 ? QStringLiteral("Ticari Mal alt türü") : QStringLiteral("Hizmet alt türü");
    const std::optional<QString> name = ask_(caption + QStringLiteral(" (yeni)"), caption, QString());
    if (!name || name->isEmpty())
        return;
    qint64 ref = 0;
    QString message;
    DftrBynAltTur::Sonuc r;
    {
        // The inner block ends the busy cursor before a message box can open; the other handlers
        // use the same pattern.
        WindowKit::BusyCursor busy;
        r = list_->yeni(*name, &ref, &message);
    }
    // Only Eklendi leaves the switch. The other results show their message and return without a
    // refill, so the grid and its selection stay as they were.
    switch (r) {
    case DftrBynAltTur::Sonuc::ZatenVar:
        say(QStringLiteral("kayitZatenVar"), qx::IconCritical);
        return;
    case DftrBynAltTur::Sonuc::Reddedildi:
        say(QStringLiteral("dftrbyn_notRecording"), qx::IconCritical);
        return;
    case DftrBynAltTur::Sonuc::Hata:
        (void)qx::Messages(QStringLiteral("frmdftbynHzmtMal"), windowTitle()).say(QStringLiteral("Alt tür eklenemedi: ") + message, qx::IconCritical);
        return;
    case DftrBynAltTur::Sonuc::Eklendi:
        break;
    }
    // The new record's ref, filled in by list_->yeni(), puts the selection on the added row
    // wherever the list order places it.
    oku(ref);
}

void frmdftbynHzmtMal::guncelle()
{
    const qint64 ref = currentRef();
    if (ref == 0)
        return;
    const QString caption = kind_ == 3 ? QStringLiteral("Ticari Mal alt türü") : QStringLiteral("Hizmet alt türü");
    // The current name is offered as the starting text, read from the same row that supplied ref.
    const std::optional<QString> name = ask_(caption + QStringLiteral(" (güncelle)"), caption, grid_->item(grid_->currentRow(), 0)->text());
    if (!name || name->isEmpty())
        return;
    QString message;
    {
        WindowKit::BusyCursor busy;
        // A refusal came through the client's error event; the new name stays.
        (void)list_->guncelle(ref, *name, &message);
    }
    oku(ref);
}

void frmdftbynHzmtMal::sil()
{
    const qint64 ref = currentRef();
    if (ref == 0)
        return;
    // One message object serves both the question and the result.
    const qx::Messages msg(QStringLiteral("frmdftbynHzmtMal"), windowTitle());
    if (!msg.ask(MdlQuxorGenel::APP_message(QStringLiteral("gridBeforeDeleteOne")), true))
        return;
    QString message;
    bool ok = false;
    {
        WindowKit::BusyCursor busy;
        ok = list_->sil(ref, &message);
    }
    // An empty message means nothing to report; otherwise ok picks only the icon, since the text
    // comes from list_.
    if (!message.isEmpty())
        (void)msg.say(message, ok ? qx::IconInformation : qx::IconExclamation, qx::MsgOk, 0, 2);
    // Refilled after a failure too, so the grid follows the stored list; with no ref passed, the
    // first row is selected.
    oku();
}

void frmdftbynHzmtMal::esitle()
{
    // Errors left from an earlier command would keep errorCount() above 0 and suppress the success
    // message below, so counting starts afresh.
    client_->clearErrors();
    int sent = 0;
    {
        WindowKit::BusyCursor busy;
        (void)list_->esitle(&sent);  // failures came through the error event
    }
    if (client_->errorCount() == 0)
        say(kind_ == 3 ? QStringLiteral("ticMalGuncelleOk") : QStringLiteral("hzmtStsGuncelleOk"), qx::IconInformation);
    // currentRef() is evaluated before oku() rebuilds the rows, so the selection survives the
    // refill.
    oku(currentRef());
}

#include "moc_frmdftbynHzmtMal.cpp"
