/*
 * Shows the accountants as a list or one of them as a card, both with the same class: the list
 * opens a second instance of it as the card. load() runs once at the first show and picks the mode
 * from smmType_, so the setters must be called before that. Menu, buttons and keys meet in
 * menuClick(). In the card the password cells hold nothing but a mark; the cipher text is in
 * stored_, failed encipherings are in unstored_, and cardSave() joins them with the visible
 * values. A successful save sets smmOK_, which tells the list to read again.
 */
#include "qxrforms/FrmQxrSmBilgi.h"

#include "ui/grid/GridCardFitter.h"
#include "qxrforms/core/AccountantStore.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/MdlQuxorGenel_GridColumns.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

using AccountantStore::Field;
using AccountantStore::FieldKind;

namespace {

// Key of the code column. The list reads it to know which record to open or delete, and the card
// locks it for an existing record.
const QString kCode = QStringLiteral("SM Kullanıcı Kodu");

// The tag is how the card's commit handler recognises a password column, so the Password text here
// must stay equal to the one compared in buildCard(). Digits and Port share one tag; a kind
// without a case gets an empty one.
QString tagOf(FieldKind k)
{
    switch (k) {
    case FieldKind::TaxNo: return QStringLiteral("000000V");
    case FieldKind::IdNo: return QStringLiteral("000000T");
    case FieldKind::Digits:
    case FieldKind::Port: return QStringLiteral("0000003");
    case FieldKind::Password: return QStringLiteral("0000005");
    case FieldKind::Separator: return QStringLiteral("000001");
    default: return QString();
    }
}

// Separators have no name, so they take a key from their position: index 4 gives "Sep4". This
// keeps their column keys apart.
QString keyOf(int i, const Field &f)
{
    return f.name.isEmpty() ? QStringLiteral("Sep%1").arg(i) : f.name;
}

}  // namespace

QString FrmQxrSmBilgi::keptMark()
{
    return QStringLiteral("********");
}

FrmQxrSmBilgi::FrmQxrSmBilgi(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmQxrSmBilgi"));
    resize(640, 420);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 0, 3, 3);
    auto *bar = new QMenuBar(this);
    // The key serves as object name, as key in actions_ and as the command menuClick() tests. Its
    // prefix, lst or crd, decides in load() which mode shows the action.
    const struct { const char *caption, *key, *shortcut; } items[] = {
        {"Yeni", "lst_new", "Ctrl+Y"}, {"Güncelle", "lst_update", "Ctrl+G"}, {"Sil", "lst_delete", "Ctrl+Shift+F2"},
        {"Kayıt", "crd_save", "Ctrl+K"}};
    for (const auto &it : items) {
        QAction *a = bar->addAction(QString::fromUtf8(it.caption));
        const QString key = QString::fromUtf8(it.key);
        a->setObjectName(key);
        a->setShortcut(QKeySequence(QString::fromUtf8(it.shortcut)));
        a->setShortcutContext(Qt::WindowShortcut);
        // Added to the window as well as to the bar, so the shortcut belongs to the dialog itself.
        addAction(a);
        connect(a, &QAction::triggered, this, [this, key] { menuClick(key); });
        actions_.insert(key, a);
    }
    lay->setMenuBar(bar);
    frames_ = new QStackedWidget(this);
    lay->addWidget(frames_);

    auto *frameList = new QWidget(frames_);
    frameList->setObjectName(QStringLiteral("frameList"));
    auto *ll = new QVBoxLayout(frameList);
    ll->setContentsMargins(0, 0, 0, 0);
    gridList_ = new GridControl(frameList);
    gridList_->setObjectName(QStringLiteral("gridList"));
    ll->addWidget(gridList_);
    // The list must be added first and the card second: load() selects them by index 0 and 1.
    frames_->addWidget(frameList);

    auto *frameCard = new QWidget(frames_);
    frameCard->setObjectName(QStringLiteral("frameCard"));
    auto *cl = new QVBoxLayout(frameCard);
    cl->setContentsMargins(0, 0, 0, 0);
    gridCard_ = new GridControl(frameCard);
    gridCard_->setObjectName(QStringLiteral("gridCard"));
    cl->addWidget(gridCard_, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    cmdCardOk_ = new QPushButton(QStringLiteral("&Kayıt"), frameCard);
    cmdCardOk_->setObjectName(QStringLiteral("cmdCardOk"));
    cmdCardOk_->setAutoDefault(false);
    // Takes the same path as the menu entry, so the button and the shortcut save alike.
    connect(cmdCardOk_, &QPushButton::clicked, this, [this] { menuClick(QStringLiteral("crd_save")); });
    row->addWidget(cmdCardOk_);
    cl->addLayout(row);
    frames_->addWidget(frameCard);
    listGx_ = new clsGridEX(this);
    cardGx_ = new clsGridEX(this);
}

FrmQxrSmBilgi::~FrmQxrSmBilgi() = default;

void FrmQxrSmBilgi::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!loaded_)
        load();
}

void FrmQxrSmBilgi::load()
{
    QX_TRACE("FrmQxrSmBilgi", "Form_Load");
    // Set first, so that showing the window again does not add the columns and connections a
    // second time.
    loaded_ = true;
    cn_ = mdlQuxorDB::puCn_ado(3);
    const bool list = smmType_ == 0;
    // Hiding an action also closes its command, because menuClick() refuses an action that is not
    // visible.
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it)
        it.value()->setVisible(it.key().startsWith(list ? QLatin1String("lst") : QLatin1String("crd")));
    if (list) {
        setWindowTitle(QStringLiteral("S.M./S.M.M.M. Bilgileri"));
        frames_->setCurrentIndex(0);
        const QList<Field> fs = AccountantStore::fields(mainProgramBuild_);
        QList<Field> shown;
        // The code is left out here and added by the next loop without asking inList, so the list
        // has a code column whenever the field exists.
        for (const Field &f : fs)
            if (f.inList && f.name != kCode)
                shown << f;
        for (const Field &f : fs)
            if (f.name == kCode)
                shown << f;  // the code comes last
        for (const Field &f : shown) {
            GridColumn *c = gridList_->columns().add(f.name);
            c->setCaption(f.caption);
            c->setDataField(f.name);
            c->setWidth(f.name == QLatin1String("SM Adresi") ? 3000 : 1500);
        }
        gridList_->setDataMode(99);
        gridList_->setAllowEdit(false);
        gridList_->setAllowDelete(true);
        listGx_->init(gridList_, nullptr, this);
        listGx_->setUbIsData(true);
        // The grid asks before it removes a row itself; the row goes only if beforeDelete() leaves
        // cancel unset.
        connect(listGx_, &clsGridEX::beforeDelete, this, [this](bool *cancel) { beforeDelete(cancel); });
        connect(listGx_, &clsGridEX::afterDelete, this, [this] { enableList(); });
        connect(listGx_, &clsGridEX::dblClickCell, this, [this] {
            if (actions_.value(QStringLiteral("lst_update"))->isEnabled())
                menuClick(QStringLiteral("lst_update"));
        });
        connect(listGx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *) {
            if ((*key == Qt::Key_Return || *key == Qt::Key_Enter) && actions_.value(QStringLiteral("lst_update"))->isEnabled()) {
                *key = 0;
                menuClick(QStringLiteral("lst_update"));
            }
        });
        // The popup shows the same action objects as the menu bar, so their enabled state and
        // handlers hold here too.
        connect(listGx_, &clsGridEX::popupMenuShow, this, [this](int x, int y, int) {
            QMenu m(this);
            for (const char *k : {"lst_new", "lst_update", "lst_delete"})
                m.addAction(actions_.value(QString::fromLatin1(k)));
            m.exec(gridList_->mapToGlobal(QPoint(x, y)));
        });
        // Must come after the columns are made: loadList() builds its rows from the column keys.
        loadList();
        MdlQuxorGenel::GridColFormat({gridList_});
        gridList_->setFocus();
    } else {
        setWindowTitle(QStringLiteral("S.M./S.M.M.M. Bilgisi"));
        frames_->setCurrentIndex(1);
        buildCard();
        gridCard_->setFocus();
    }
}

void FrmQxrSmBilgi::loadList()
{
    QX_TRACE("FrmQxrSmBilgi", "loadList");
    listGx_->ubErase();
    qx::DbRows rows;
    qx::DbStatus st;
    // A failed read is told and the list is still rebuilt, from whatever rows were returned, so
    // the old rows do not stay on the screen.
    if (!AccountantStore::listRows(cn_, &rows, QString(), &st))
        MdlWQForm::gMsgBox(st.message, QString(), 0, 16);
    for (const auto &r : rows.rows) {
        QVariantList vals;
        // Grid columns count from 1. Each value is looked up by the column's key, so the order of
        // the fields in the result does not matter.
        for (int i = 1; i <= gridList_->columns().count(); ++i)
            vals << r.at(rows.column(gridList_->columns().item(i)->key()));
        listGx_->ubRowAdd(vals);
    }
    (void)listGx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    if (listGx_->ubItemCount() > 0)
        gridList_->setRow(1);
    // The count may have changed with the reading, and the commands depend on it.
    enableList();
}

void FrmQxrSmBilgi::enableList()
{
    const int n = listGx_->ubItemCount();
    // Adding stops when the count reaches the limit; changing and deleting need at least one row.
    actions_.value(QStringLiteral("lst_new"))->setEnabled(n < AccountantStore::kMaxAccountants);
    actions_.value(QStringLiteral("lst_update"))->setEnabled(n >= 1);
    actions_.value(QStringLiteral("lst_delete"))->setEnabled(n >= 1);
}

void FrmQxrSmBilgi::buildCard()
{
    const QList<Field> fs = AccountantStore::fields(mainProgramBuild_);
    // There is one column per field, separators included, and the value row further down is filled
    // in this same order; leaving a field out of one of them would shift the values.
    for (int i = 0; i < fs.size(); ++i) {
        const Field &f = fs.at(i);
        GridColumn *c = gridCard_->columns().add(keyOf(i, f));
        c->setCaption(f.caption);
        c->setTag(tagOf(f.kind));
        // The grid gets no limit for a password, because the cell also has to hold the mark. The
        // commit handler checks the typed length itself.
        if (f.maxLength > 0)
            c->setMaxLength(f.kind == FieldKind::Password ? 0 : f.maxLength);
        if (f.kind == FieldKind::Phone)
            c->setFormat(QStringLiteral("### ## ##"));
        if (f.kind == FieldKind::Port)
            c->setSortType(GridCodes::SortNumeric);
    }
    gridCard_->setDataMode(99);
    gridCard_->setView(1);
    new GridCardFitter(gridCard_);
    cardGx_->init(gridCard_, nullptr, this);
    cardGx_->setUbIsData(true);
    // Values are bound, never spliced into statements: any character may stand
    // in a code, a name or a password.
    cardGx_->setIllegalChars(QString(QChar(u'\n')));
    // Passwords: the cell shows that a value is kept; typing replaces it.
    connect(gridCard_, &GridControl::beforeCellCommit, this,
            [this, fs](int, int colIndex, const QVariant &, QVariant *value, bool *) {
                GridColumn *c = gridCard_->columns().item(colIndex);
                if (!c || c->tag() != QLatin1String("0000005"))
                    return;
                const QString typed = value->toString();
                // The mark coming back means the field was opened and left unchanged, so the kept
                // cipher text is not touched.
                if (typed == keptMark())
                    return;
                // With a limit of 20, a text of 21 characters is refused: stored_ keeps its value
                // and the cell shows the mark again, or nothing if no value was kept.
                for (const Field &f : fs)
                    if (f.name == c->key() && f.maxLength > 0 && typed.size() > f.maxLength) {
                        MdlWQForm::gMsgWaitBox(QStringLiteral("En fazla %1 karakter girilebilir.").arg(f.maxLength), 2, true);
                        *value = c->key().isEmpty() ? QVariant() : QVariant(stored_.value(c->key()).isEmpty() ? QString() : keptMark());
                        return;
                    }
                QString sealed, why;
                if (!AccountantStore::encipherTyped(typed, &sealed, &why)) {
                    // What was kept stays kept, and the card cannot be saved
                    // as if the typed value had been stored.
                    unstored_.insert(c->key(), why);
                    MdlWQForm::gMsgBox(AccountantStore::cipherFailureText(why), QString(), 0, 16);
                    *value = stored_.value(c->key()).isEmpty() ? QString() : keptMark();
                    return;
                }
                // A successful entry clears an earlier failure of the same field; otherwise
                // cardSave() would go on refusing the card.
                unstored_.remove(c->key());
                // From here on the typed text is held as cipher text, and the cell gets the mark
                // in its place.
                stored_.insert(c->key(), sealed);
                *value = typed.isEmpty() ? QString() : keptMark();
            });
    QVariantList vals;
    // A code means an existing record is opened; an empty one gives a blank card for a new
    // accountant.
    if (!smmKod_.isEmpty()) {
        qx::DbRows rows;
        qx::DbStatus st;
        if (!AccountantStore::listRows(cn_, &rows, smmKod_, &st))
            MdlWQForm::gMsgBox(st.message, QString(), 0, 16);
        const bool found = !rows.rows.empty();
        for (int i = 0; i < fs.size(); ++i) {
            const Field &f = fs.at(i);
            QVariant v;
            if (found && !f.name.isEmpty())
                v = rows.rows.front().at(rows.column(f.name));
            // The cipher text goes to stored_ and the cell learns no more than whether there is
            // one. Filling stored_ here lets an untouched password be saved back as it was.
            if (f.kind == FieldKind::Password) {
                stored_.insert(f.name, v.toString());
                v = v.toString().isEmpty() ? QVariant() : QVariant(keptMark());
            }
            vals << v;
        }
        // The code of an existing record is locked, as smmKod_ is what cardSave() hands over to
        // name that record.
        GridColumn *code = gridCard_->columns().item(kCode);
        code->setEditType(GridCodes::EditNone);
        code->setSelectable(false);
    } else {
        for (int i = 0; i < fs.size(); ++i)
            vals << QVariant();
    }
    cardGx_->ubRowAdd(vals);
    (void)cardGx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    gridCard_->setRow(1);
}

// Asks and then deletes the record itself, with cancel as its answer. It serves both the grid's
// own deletion and the menu command.
void FrmQxrSmBilgi::beforeDelete(bool *cancel)
{
    if (listGx_->ubItemCount() == 0) {
        *cancel = true;
        return;
    }
    const int ans = MdlWQForm::MsgBoxEX(QStringLiteral("Seçili kayıt silinecek eminmisiniz?"), QString(), QString(), QString(),
                                        4, 32, 7);
    // Any answer but 6 keeps the record.
    if (ans != 6) {
        *cancel = true;
        return;
    }
    const QString code = listGx_->valueRC(qMax(1, listGx_->row()), kCode).toString();
    qx::DbStatus st;
    // A negative count is a failure and is told; 0 means that no record went. In both cases cancel
    // is set, so the grid does not lose a row whose record still exists.
    const int n = AccountantStore::remove(cn_, code, &st);
    if (n < 0)
        MdlWQForm::gMsgBox(st.message, QString(), 0, 16);
    // The grid keeps its row when no record went.
    *cancel = n <= 0;
}

// An empty code opens a new card. The build flag is handed on so that list and card work with the
// same set of fields, and the list is read again only if the card was saved.
void FrmQxrSmBilgi::openCard(const QString &code)
{
    FrmQxrSmBilgi card(this);
    card.setMainProgramBuild(mainProgramBuild_);
    card.setSmmType(1);
    card.setSmmKod(code);
    card.exec();
    if (card.smmOK())
        loadList();
}

void FrmQxrSmBilgi::menuClick(const QString &key)
{
    QX_TRACE("FrmQxrSmBilgi", "menuClick");
    // An unknown key finds no action, passes this test and then matches no command.
    if (QAction *a = actions_.value(key); a && (!a->isEnabled() || !a->isVisible()))
        return;
    if (key == QLatin1String("lst_new"))
        openCard(QString());
    else if (key == QLatin1String("lst_update")) {
        if (listGx_->ubItemCount() > 0)
            openCard(listGx_->valueRC(qMax(1, listGx_->row()), kCode).toString());
    } else if (key == QLatin1String("lst_delete")) {
        // No row is removed by the grid on this path, so the list is read again after the
        // deletion.
        bool cancel = false;
        beforeDelete(&cancel);
        if (!cancel)
            loadList();
    } else if (key == QLatin1String("crd_save")) {
        (void)cardSave();  // a card it refused stays open, its message shown
    }
}

bool FrmQxrSmBilgi::cardSave()
{
    QX_TRACE("FrmQxrSmBilgi", "cardSave");
    // The open editor and then the row must be committed before anything is collected: the commit
    // is what enciphers a password still being typed and records a failure in unstored_.
    if (!gridCard_->endCellEdit(true))
        return false;  // the refused value stays in its editor, named by the grid
    if (!gridCard_->commitCurrentRow())
        return false;  // the refused row was named by the grid and stays
    // One failed field is enough to hold back the card. The message gives the cause of the first
    // entry found.
    if (!unstored_.isEmpty()) {
        MdlWQForm::gMsgBox(AccountantStore::cipherFailureText(unstored_.cbegin().value()), QString(), 0, 16);
        return false;
    }
    QMap<QString, QVariant> values;
    const QList<Field> fs = AccountantStore::fields(mainProgramBuild_);
    for (int i = 0; i < fs.size(); ++i) {
        const Field &f = fs.at(i);
        if (f.name.isEmpty())
            continue;
        // The cell holds just the mark, so the value must come from stored_; taking it from the
        // grid would save the asterisks as the password.
        if (f.kind == FieldKind::Password)
            values.insert(f.name, stored_.value(f.name));
        else
            values.insert(f.name, cardGx_->ubValues(f.name, 1));
    }
    qx::DbStatus st;
    // An empty smmKod_ stands for a new record. Saved is the one result that closes the card; the
    // others leave it open with what was typed.
    switch (AccountantStore::save(cn_, smmKod_, values, &st)) {
    case AccountantStore::Saved:
        // Set before accept(), because openCard() reads it as soon as exec() returns.
        smmOK_ = true;
        accept();
        return true;
    case AccountantStore::DuplicateCode:
        MdlWQForm::gMsgWaitBox(AccountantStore::kDuplicateText, 2, true);
        return false;
    case AccountantStore::EmptyCode:
        MdlWQForm::gMsgWaitBox(AccountantStore::kEmptyCodeText, 2, true);
        return false;
    case AccountantStore::BadCode:
        MdlWQForm::gMsgWaitBox(AccountantStore::kBadCodeText, 2, true);
        return false;
    default:
        MdlWQForm::gMsgBox(st.message, QString(), 0, 16);
        return false;
    }
}

namespace MdlQuxorGenel {

void gSmBilgiGoster(QWidget *parent)
{
    QX_TRACE("MdlQuxorGenel", "gSmBilgiGoster");
    // The build flag keeps its default of false here, so the fields of the ledger libraries are
    // included.
    FrmQxrSmBilgi w(parent);
    w.setSmmType(0);
    execDialog(&w);
}

}  // namespace MdlQuxorGenel

#include "moc_FrmQxrSmBilgi.cpp"
