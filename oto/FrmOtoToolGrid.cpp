/*
 * Builds a window around a single grid, either a card with one editable row or a read-only pick
 * list, and lets it close as confirmed only through pressOK. load() chooses the grid from
 * ToolGridTip, so the mode must be set first, and columns, values and lookups can only go in after
 * it. On a card, a typed value passes beforeCommit, which may change or refuse it, then
 * afterCommit, which works out the dependent columns. Both rely on keys_, the column order that
 * the value lists also follow. checkOK keeps the OK button in step with the controlled columns. A
 * card's column button opens a second instance of the same window as a pick list and copies the
 * chosen row back.
 */
#include "oto/FrmOtoToolGrid.h"

#include "oto/OtoRun.h"
#include "oto/core/MdlOto.h"
#include "oto/core/OtoKurallar.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/grid/GridCardFitter.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace OtoToolGrid {

// A null grid, an unknown or hidden column and a hidden card view all give an empty rectangle.
// `window` must be an ancestor of the card view, because mapTo needs that.
QRect kartHucresi(const QWidget *window, GridControl *grid, const QString &field)
{
    GridCardView *card = grid ? grid->cardView() : nullptr;
    const GridColumn *c = grid ? grid->columns().item(field) : nullptr;
    if (!card || !c || !c->visible() || !card->isVisible())
        return {};
    const QRect r = card->valueRect(grid->viewIndexOf(c));
    // A value scrolled wholly out of the card counts as not shown. One that is partly in view is
    // returned at full size, not clipped to the card.
    return r.isEmpty() || !card->rect().intersects(r) ? QRect() : QRect(card->mapTo(window, r.topLeft()), r.size());
}

// The separator flag is tested before the kind, so a heading gets no editor, check box or list
// whatever its kind says.
GridColumn *kartKolonu(GridControl *grid, const OtoGrid::Kolon &k)
{
    GridColumn *c = grid->columns().add(k.alan);
    c->setCaption(k.baslik);
    c->setVisible(!k.gizli);
    if (k.ayirac) {
        c->setTag(QStringLiteral("000001"));  // a heading of the card
    } else if (k.tur == OtoGrid::Tur::Mantik) {
        c->setColumnType(GridCodes::ColCheckBox);
        c->setDefaultValue(false);
    } else if (k.tur == OtoGrid::Tur::Tarih) {
        c->setEditType(GridCodes::EditCalendar);
    } else if (k.tur == OtoGrid::Tur::Sayi) {
        c->setDefaultValue(0.0);
    } else if (k.tur == OtoGrid::Tur::Liste) {
        c->setEditType(GridCodes::EditDropDown);
        c->setHasValueList(true);
        // The text of the list decides its source: one that starts with SELECT, in any letter
        // case, is run at once. Anything else is read as fixed items.
        if (k.liste.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
            // Only the value 2 selects the second connection; any other number falls back to the
            // first.
            for (const mdlQuxorDB::ValueListItem &v : mdlQuxorDB::puValueListItems(k.liste, mdlQuxorDB::puCn_ado(k.listeBaglanti == 2 ? 2 : 1)))
                c->valueList().add(v.value, v.text);
        } else {
            // Items are parted by '|' and empty ones dropped. "1=Evet" gives the value 1 shown as
            // "Evet", while "Nakit" without '=' is both value and text. Only the first '=' splits,
            // so "a=b=c" shows "b=c".
            for (const QString &item : k.liste.split(u'|', Qt::SkipEmptyParts)) {
                const QString v = item.section(u'=', 0, 0), text = item.contains(u'=') ? item.section(u'=', 1) : item;
                bool number = false;
                // A value that reads as a whole number is stored as an int, not as text, so "01"
                // becomes 1.
                const int n = v.toInt(&number);
                c->valueList().add(number ? QVariant(n) : QVariant(v), text);
            }
        }
    }
    // This comes last so that a default given in the template replaces the false or 0.0 set above
    // for its kind.
    if (!k.varsayilan.isEmpty())
        c->setDefaultValue(k.varsayilan);
    return c;
}

// With the columns Kodu and Adı, a click on Kodu sorts by Kodu when the cell holds "12" and by Adı
// when it is empty. A null cell counts as empty, and a list without columns gives an empty key.
QString siralama(const QStringList &listColumns, const QString &clickedKey, const QVariant &cellValue)
{
    if (listColumns.isEmpty())
        return QString();
    if (!cellValue.toString().isEmpty())
        return listColumns.contains(clickedKey) ? clickedKey : listColumns.front();
    return listColumns.contains(QStringLiteral("Adı")) ? QStringLiteral("Adı") : listColumns.front();
}

void dugmeler(QWidget *window, QBoxLayout *layout, const QString &okCaption, QPushButton **kmt1, QPushButton **kmt0)
{
    auto *buttons = new QHBoxLayout;
    // The stretch takes the spare width and so pushes both buttons to the right edge.
    buttons->addStretch(1);
    *kmt1 = new QPushButton(okCaption, window);
    (*kmt1)->setObjectName(QStringLiteral("Kmt1"));
    *kmt0 = new QPushButton(QStringLiteral("Vazgeç"), window);
    (*kmt0)->setObjectName(QStringLiteral("Kmt0"));
    buttons->addWidget(*kmt1);
    buttons->addWidget(*kmt0);
    layout->addLayout(buttons);
}

}  // namespace OtoToolGrid

// Only the name and size are set here. The grid waits for load(), because the mode is not known
// until the caller has set ToolGridTip.
FrmOtoToolGrid::FrmOtoToolGrid(QWidget *parent) : ModuleWindow(parent, OtoRun::modul())
{
    setObjectName(QStringLiteral("FrmOtoToolGrid"));
    setProperty("quxorModule", 6);
    resize(620, 560);
}

FrmOtoToolGrid::~FrmOtoToolGrid() { FormTag.clear(); }

bool FrmOtoToolGrid::load()
{
    QX_TRACE("FrmOtoToolGrid", "Form_Load");
    // Modes 3 and 4 build their whole window themselves, so nothing below runs for them.
    if (ToolGridTip == 3)
        return loadGecikme();
    if (ToolGridTip == 4)
        return loadUcret();
    // An unsupported mode is turned away before any widget is made; the caller must not show the
    // window after false.
    if (ToolGridTip != 0 && ToolGridTip != 1 && ToolGridTip != 2 && ToolGridTip != 99) {
        MdlWQForm::gNotInThisVersion(QStringLiteral("Araç Tablosu"), QStringLiteral("Muhasebe Ofis Otomasyonu"));
        return false;
    }
    // With RegAdres "X" the settings live under "X\Giris" in mode 0 and "X\Liste" in mode 2. Modes
    // 1 and 99 use "X" itself.
    const QString settings = RegAdres + (ToolGridTip == 0 ? QStringLiteral("\\Giris") : ToolGridTip == 2 ? QStringLiteral("\\Liste") : QString());
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(settings);
    // Ctrl+K presses OK, as the chrome's short key "Kmt(1)".
    QMenu *islem = chrome_->addMenu(QStringLiteral("&İşlemler"));
    addItem(islem, QStringLiteral("Kmt(1)"), QStringLiteral("Tamam"), QKeySequence(Qt::CTRL | Qt::Key_K));
    const bool card = ToolGridTip != 2;
    auto *grid = new GridControl(this);
    grid->setObjectName(card ? QStringLiteral("GridUbound") : QStringLiteral("GridAdo"));
    lay->addWidget(grid, 1);
    OtoToolGrid::dugmeler(this, lay, card ? QStringLiteral("Tamam") : QStringLiteral("TAMAM"), &Kmt1, &Kmt0);
    connect(Kmt1, &QPushButton::clicked, this, &FrmOtoToolGrid::pressOK);
    connect(Kmt0, &QPushButton::clicked, this, [this] {
        pressedOK_ = false;
        FormClosed(0);
    });
    finishChrome(QString());
    auto *gx = new clsGridEX(this);
    if (card) {
        GridUbound = grid;
        cGridUbound = gx;
        grid->setDataMode(99);
        grid->setView(1);
        grid->setAllowEdit(true);
        new GridCardFitter(grid);
        gx->init(grid, nullptr, this);
        gx->setUbIsData(true);
        // The value and the cancel flag come as pointers, so beforeCommit can rewrite the entry in
        // place or veto it.
        connect(grid, &GridControl::beforeCellCommit, this,
                [this](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) { beforeCommit(colIndex, value, cancel); });
        connect(grid, &GridControl::afterCellCommit, this, &FrmOtoToolGrid::afterCommit);
        connect(grid, &GridControl::cellChanged, this, [this](int) { checkOK(); });
        // Typing alone commits nothing, so each user edit in a line editor rechecks OK, which then
        // reads the unfinished text through pendingValue. textEdited does not fire when the
        // program sets the text.
        connect(grid, &GridControl::editorOpened, this, [this](QWidget *editor, int) {
            editor->setObjectName(QStringLiteral("ctrlGridText1"));  // the card's in-cell editor
            if (auto *line = qobject_cast<QLineEdit *>(editor))
                connect(line, &QLineEdit::textEdited, this, [this] { checkOK(); });
        });
        connect(gx, &clsGridEX::colButtonClick, this, &FrmOtoToolGrid::columnButton);
        // Enter in the last column presses OK.
        connect(gx, &clsGridEX::enterInLastCol, this, [this](bool *cancel) {
            *cancel = true;
            pressOK();
        });
    } else {
        GridAdo = grid;
        cGridAdo = gx;
        grid->setDataMode(1);
        grid->setAllowEdit(false);
        gx->init(grid, nullptr, this);
        gx->setIsSearchKey(true);
        connect(gx, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
            // Key code 13 without modifiers and a double click both go through pressOK, so a
            // disabled OK button stops them too.
            if (*key == 13 && *shift == 0) {
                *key = 0;
                pressOK();
            }
        });
        connect(gx, &clsGridEX::dblClickCell, this, &FrmOtoToolGrid::pressOK);
    }
    pressedOK_ = false;
    return true;
}

void FrmOtoToolGrid::setCaption(const QString &caption)
{
    // The window title also heads the message boxes of this class. Before load() there is no
    // chrome yet, and only the title is set.
    setWindowTitle(caption);
    if (chrome_ && chrome_->form())
        chrome_->form()->setCaption(caption);
}

void FrmOtoToolGrid::kolonlar(const QList<OtoGrid::Kolon> &columns)
{
    // Without a card grid, that is before load() or in a list mode, the call does nothing.
    if (!GridUbound)
        return;
    for (const OtoGrid::Kolon &k : columns) {
        GridColumn *c = OtoToolGrid::kartKolonu(GridUbound, k);
        // The button of this column does not open a list; columnButton uses it to fetch the next
        // document number.
        if (k.alan == QLatin1String("Evrak No"))
            c->setButtonStyle(1);
        keys_ << k.alan;
    }
    // The card starts with one row made of the column defaults, taken in keys_ order.
    QVariantList defaults;
    for (const QString &key : keys_)
        defaults << GridUbound->columns().item(key)->defaultValue();
    setUBValues(defaults);
}

// Replaces the card's only row. The values must stand in the order of keys_, since they are
// matched by position and not by name.
void FrmOtoToolGrid::setUBValues(const QVariantList &values)
{
    if (!cGridUbound)
        return;
    cGridUbound->ubErase();
    cGridUbound->ubRowAdd(values);
    (void)cGridUbound->rebindEX();  // unbound rows of its own: a failure was named by the grid
    // The new row is made current before the columns are processed and OK is checked, as both work
    // on the current row's values. Rows count from 1.
    GridUbound->setRow(1);
    cGridUbound->clmnEnbldProcessAll();
    checkOK();
}

// Gives the values back in the same order setUBValues takes them, so a list read here can be put
// in again. It reads through value(), not pendingValue().
QVariantList FrmOtoToolGrid::UBValues() const
{
    QVariantList out;
    for (const QString &key : keys_)
        out << value(key);
    return out;
}

QVariant FrmOtoToolGrid::value(const QString &key) const
{
    // The card goes before the list when both could answer. Before load() neither exists and the
    // result is an invalid QVariant.
    clsGridEX *gx = cGridUbound ? cGridUbound : cGridAdo;
    return gx ? gx->valueC(key) : QVariant();
}

void FrmOtoToolGrid::setValue(const QString &key, const QVariant &v)
{
    // A key the card does not have is ignored without a message, so callers can offer values for
    // columns their template leaves out.
    if (cGridUbound && keys_.contains(key)) {
        cGridUbound->setValueC(key, v);
        checkOK();
    }
}

QVariant FrmOtoToolGrid::chosen(const QString &key) const { return cGridAdo ? cGridAdo->valueC(key) : QVariant(); }

void FrmOtoToolGrid::setRsKontrol(const qx::DbConnectionPtr &cn, const QString &source)
{
    // The source is only remembered here. pressOK searches it later, and only if a column is
    // controlled as well.
    rsCn_ = cn;
    rsSource_ = source;
}

void FrmOtoToolGrid::KontrolColumn(const QString &key)
{
    controlled_ << key;
    checkOK();
}

// The rows are kept in lookups_, so beforeCommit checks typed codes against them without another
// query. The pick list runs the stored SQL again when its button is pressed.
bool FrmOtoToolGrid::Liste(const QString &key, const qx::DbConnectionPtr &cn, const QString &sql)
{
    const ServiceDb::Rows r = ServiceDb::query(cn, sql);
    if (!r.ok) {
        qx::showMessage(QStringLiteral("'%1' listesi okunamadı: %2").arg(key, r.error), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    lookups_.append({key, sql, cn, r.columns, r.rows});
    // The button can only be put on a column that exists, so the columns must be added before
    // their lookups.
    if (GridUbound)
        if (GridColumn *c = GridUbound->columns().item(key))
            c->setButtonStyle(1);
    return true;
}

bool FrmOtoToolGrid::bindList(const qx::DbConnectionPtr &cn, const QString &sql)
{
    if (!cGridAdo)
        return false;
    listCn_ = cn;
    // The connection object is a member because the grid is bound through a raw pointer to it,
    // which must stay valid after this call.
    link_ = std::make_unique<DbGridConnection>(cn);
    // A list without columns of its own shows the fields of its rows.
    if (GridAdo->columns().count() == 0) {
        // This first opening only serves to learn the field names; the rows themselves come with
        // rebindEX below.
        auto rs = link_->openRecordSet(sql, false);
        if (!rs) {
            qx::showMessage(QStringLiteral("Liste okunamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
            return false;
        }
        for (int f = 0; f < rs->fieldCount(); ++f) {
            GridColumn *c = GridAdo->columns().add(rs->fieldName(f));
            c->setCaption(rs->fieldName(f));
            c->setDataField(rs->fieldName(f));
        }
        cGridAdo->xmlColumnsClear();
    }
    if (!cGridAdo->rebindEX(link_.get(), sql)) {
        qx::showMessage(QStringLiteral("Liste okunamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    // An empty list leaves OK disabled, so no pick can be confirmed without a row.
    Kmt1->setEnabled(cGridAdo->rowCount() > 0);
    // The start text is looked for in the first column. Not finding it is no failure, and the list
    // then simply opens.
    if (!IlkBulunacak.isEmpty() && GridAdo->columns().count() > 0)
        (void)cGridAdo->findQuick_bln(GridColRef(0), 1, IlkBulunacak);
    return true;
}

bool FrmOtoToolGrid::isDateColumn(const QString &key) const
{
    const GridColumn *c = GridUbound ? GridUbound->columns().item(key) : nullptr;
    // The editor type marks a date column, not its name or content. An unknown key gives false.
    return c && c->editType() == GridCodes::EditCalendar;
}

QVariant FrmOtoToolGrid::pendingValue(const QString &key) const
{
    // Text still being typed counts only if a visible line editor has the focus and stands in the
    // column asked for. If the cell holds "12" and the user has just emptied the editor, the
    // result is an invalid QVariant instead of "12".
    if (GridUbound) {
        const GridColumn *cur = GridUbound->currentColumn();
        if (auto *line = qobject_cast<QLineEdit *>(GridUbound->cellEditor());
            line && line->isVisible() && line->hasFocus() && cur && cur->key() == key) {
            const QString text = line->text();
            return text.isEmpty() ? QVariant() : QVariant(text);
        }
    }
    return value(key);
}

bool FrmOtoToolGrid::okEnabled() const { return Kmt1 && Kmt1->isEnabled(); }

QRect FrmOtoToolGrid::cardCellRect(const QString &field) const { return OtoToolGrid::kartHucresi(this, GridUbound, field); }

void FrmOtoToolGrid::checkOK()
{
    // Without controlled columns the button keeps the state it has. The pick list has no card
    // grid, and bindList sets its button.
    if (!Kmt1 || controlled_.isEmpty() || !GridUbound)
        return;
    // The two lists run in parallel: entry i of `dates` tells whether entry i of `values` belongs
    // to a date column.
    QVariantList values;
    QList<bool> dates;
    for (const QString &key : controlled_) {
        values << pendingValue(key);
        dates << isDateColumn(key);
    }
    Kmt1->setEnabled(MdlOto::KmtEnabled_Kontrol(values, dates));
}

// The steps run in a fixed order: date repair, lookup, amount rule. Each later one sees the value
// as the earlier ones left it.
void FrmOtoToolGrid::beforeCommit(int colIndex, QVariant *value, bool *cancel)
{
    const GridColumn *c = GridUbound->columns().item(colIndex);
    if (!c)
        return;
    const QString key = c->key();
    // The date rule: into the working period.
    if (TarihKontrol && c->editType() == GridCodes::EditCalendar && value->isValid() && !value->toString().isEmpty()) {
        // If no valid date comes back, the typed value goes on unchanged.
        const QDate repaired = MdlQuxorGenel::gdtTrhONAR_MinMax(*value, false);
        if (repaired.isValid())
            *value = repaired;
    }
    // The lookup rule: a code found fills the card's same-named columns.
    for (const Lookup &l : std::as_const(lookups_)) {
        // An emptied cell skips the lookup, so a code can always be cleared.
        if (l.key != key || value->toString().isEmpty())
            continue;
        QHash<QString, QVariant> filled;
        // Only mode 1 refuses a code that is not in the list. The other modes accept it and just
        // fill nothing.
        if (!MdlOto::listedenDoldur(l.columns, l.rows, key, *value, keys_, &filled)) {
            if (ToolGridTip == 1) {
                *cancel = true;
                qx::showMessage(QStringLiteral("'%1' kodu listede bulunamadı.").arg(value->toString()), windowTitle(), qx::MsgOk,
                                qx::IconExclamation);
            }
            continue;
        }
        // Only a controlled column fills its neighbours; for other columns a found code changes
        // nothing else.
        if (!controlled_.contains(key))
            continue;
        // The edited column itself is left out, because the running commit stores its value.
        for (auto it = filled.cbegin(); it != filled.cend(); ++it)
            if (it.key() != key)
                cGridUbound->setValueC(it.key(), it.value());
    }
    // The amount rule is skipped after an earlier refusal, so the user is not told twice about one
    // entry.
    if (ToolGridTip == 1 && !*cancel && !makbuzOnce(key, *value))
        *cancel = true;
}

void FrmOtoToolGrid::afterCommit(int colIndex)
{
    const GridColumn *c = GridUbound->columns().item(colIndex);
    // By now the new value is stored, so value() returns it. The surcharge is worked out only when
    // the caller has given a due date and the "Tarih" column was the one changed.
    if (c && ToolGridTip == 99 && !VadeTarih.isEmpty() && c->key() == QLatin1String("Tarih")) {
        QString error;
        const auto rates = MdlOto::ortakGecikmeTablosu(&error);
        // Without a rate table the user is told, but the committed date stays and the steps below
        // still run.
        if (!rates) {
            qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
        } else {
            // The calculation works on a copy of the card. Of its results only the three columns
            // named below are written back, and only those the card has.
            QHash<QString, QVariant> card;
            for (const QString &k : keys_)
                card.insert(k, value(k));
            MdlOto::gecikmeSutunlari(MdlOto::MdlOtoGecikme(rates), VadeTarih, value(QStringLiteral("Tarih")), &card);
            for (const char *k : {"Tutar", "1047 - Damga Vergisi", "1048 - Damga Vergisi"})
                if (keys_.contains(QString::fromUtf8(k)) && card.contains(QString::fromUtf8(k)))
                    cGridUbound->setValueC(QString::fromUtf8(k), card.value(QString::fromUtf8(k)));
        }
    }
    if (c && ToolGridTip == 1)
        makbuzSonra(c->key());
    if (c)
        cGridUbound->clmnEnbldProcessEX(c->key(), value(c->key()));
    checkOK();
}

void FrmOtoToolGrid::columnButton(int colIndex)
{
    const GridColumn *c = GridUbound ? GridUbound->columns().item(colIndex) : nullptr;
    if (!c)
        return;
    const QString key = c->key();
    // The next number is derived from the one in the cell. If that fails, the cell stays as it is.
    if (key == QLatin1String("Evrak No")) {
        bool ok = false;
        const QString next = MdlOto::puSonrakiBelgeNo_str(value(key).toString(), {}, &ok);
        if (ok)
            setValue(key, next);
        return;
    }
    for (const Lookup &l : std::as_const(lookups_)) {
        if (l.key != key)
            continue;
        // ColButtonClick_Values: a second window as the pick list of the column.
        FrmOtoToolGrid pick(this);
        // The mode, the settings path and the start text must be in place before load() and
        // bindList() read them.
        pick.ToolGridTip = 2;
        pick.RegAdres = RegAdres;
        pick.IlkBulunacak = value(key).toString();
        if (!pick.load())
            return;
        pick.setCaption(windowTitle());
        // A sort is added only if the SQL has none: with an empty cell and a column Adı the text
        // gains " ORDER BY [Adı]". An ORDER BY anywhere in the SQL leaves it untouched.
        const QString sort = OtoToolGrid::siralama(l.columns, key, value(key));
        if (!pick.bindList(l.cn, l.sql.contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive)
                                     ? l.sql
                                     : l.sql + QStringLiteral(" ORDER BY [") + sort + u']'))
            return;
        (void)pick.runModal();
        // Up to here the card has not been changed, so leaving without a confirmed pick has no
        // effect on it.
        if (MdlCtlForm::puQuit_bln() || !pick.isPressedOK())
            return;
        (void)GridUbound->endCellEdit(false);
        // Columns are matched by name, and those of the list that the card lacks are passed over.
        // The values are read while `pick` still exists, as it is destroyed on return.
        for (const QString &col : l.columns)
            if (keys_.contains(col))
                cGridUbound->setValueC(col, pick.chosen(col));
        checkOK();
        return;
    }
}

void FrmOtoToolGrid::pressOK()
{
    // A hidden button refuses as well as a disabled one, so a mode that hides or lacks Kmt1 cannot
    // be confirmed by menu or key.
    if (!Kmt1 || !Kmt1->isVisible() || !Kmt1->isEnabled())
        return;
    if (GridUbound) {
        // The open cell is committed first, because the commit may change the value and the checks
        // below read the stored one. A refused commit keeps the window open.
        if (!GridUbound->endCellEdit(true))
            return;
        if (!controlled_.isEmpty() && rsCn_ && !rsSource_.isEmpty()) {
            const QString key = controlled_.front();
            QString error;
            // Zero means the key is free, a negative result is a failed search with its text in
            // `error`, and a positive one means the key is in use. Both of the latter stop the
            // closing.
            const qint64 used = MdlOto::ISKodVar(rsCn_, rsSource_, key, value(key), &error);
            if (used != 0) {
                const GridColumn *c = GridUbound->columns().item(key);
                qx::showMessage(used < 0 ? error : MdlOto::kullanilmisMesaji(c ? c->caption() : key), windowTitle(), qx::MsgOk,
                                qx::IconCritical);
                // The cursor goes to the key column, where the entry has to be changed.
                if (c)
                    GridUbound->setCol(c->colPosition());
                return;
            }
        }
        // The row is committed before the caller's own check, so that OnayDenetimi sees the final
        // values. An empty text from it means consent.
        if (GridUbound->dataChanged() && !GridUbound->commitCurrentRow())
            return;
        if (OnayDenetimi) {
            const QString refused = OnayDenetimi();
            if (!refused.isEmpty()) {
                qx::showMessage(refused, windowTitle(), qx::MsgOk, qx::IconCritical);
                return;
            }
        }
    }
    // This is the only place that sets the flag, after all checks have passed and before the
    // window closes, so the caller can read it afterwards.
    pressedOK_ = true;
    FormClosed(0);
}

void FrmOtoToolGrid::menuClick(const QString &key)
{
    if (key == QLatin1String("Kmt(1)")) {
        pressOK();
        return;
    }
    // The calculator's own items are tried next; keys it does not handle go on to the base class.
    if (gecikmeMenu(key))
        return;
    ModuleWindow::menuClick(key);
}

#include "moc_FrmOtoToolGrid.cpp"
