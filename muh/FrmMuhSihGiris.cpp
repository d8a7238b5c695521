/*
 * Fills voucher lines from a wizard template and the few values typed on a one-row card. With
 * formType_ 0 the lines go into the voucher open in parent_, with 1 they become a staged document
 * listed in evrak_. load builds the menu and picks the first template; prSihirbazSec loads a
 * template into the work database and buildCard makes a column for each amount it asks for.
 * Posting reads the card through kartOku, generates the lines, writes them and resets the card for
 * the next entry. Typed values live in the grid and, by column key, in values_, which carries them
 * over a rebuild.
 */
#include "muh/FrmMuhSihGiris.h"

#include "ui/forms/MdlCtlForm.h"
#include "muh/FrmMuhEvrakSih.h"
#include "muh/FrmMuhFisDetay.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MdlMuhasebe_Sihirbaz.h"
#include "muh/MdlMuhasebe_StokPencere.h"
#include "muh/FrmMuhToolFrame.h"
#include "muh/MuhPencere.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/MdlMuhasebe_EvrakSih.h"
#include "muh/core/MuhDb.h"
#include "qxrforms/core/MdlAcklm.h"
#include "muh/core/MdlMuhasebe_DonemSonu.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MdlMuhasebe_Sihirbaz.h"
#include "muh/core/MdlMuhasebe_Sirala.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/GridCardFitter.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QActionGroup>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

using namespace MdlMuhasebe;

namespace {

// One opener is shared by all windows of this kind. As a static inside a function it is created on
// first use, so it can be set early without depending on the order in which globals are
// initialised.
std::function<void(QWidget *, int)> &sgHazirla()
{
    static std::function<void(QWidget *, int)> f;
    return f;
}

// Each row holds the option's key, its menu caption and its default as text. The key names both
// the menu action and the stored option, and resetCard asks for the actions by the same texts.
const char *const sgOptions[][3] = {{"EvrakNoArttır", "'Evrak No' Arttır", "1"},
                                    {"EvrakTarihiSil", "'Evrak Tarihi' Temizle", "1"},
                                    {"AçıklamaSil", "'Açıklama' Temizle", "0"},
                                    {"TutarSil", "'Tutar' Temizle", "1"},
                                    {"OKod1Sil", "'Özel Kod 1' Temizle", "1"},
                                    {"OKod2Sil", "'Özel Kod 2' Temizle", "1"},
                                    {"OKod3Sil", "'Özel Kod 3' Temizle", "1"},
                                    {"BA_Kontrol", "'B/A' Kontrol Et", "1"}};

bool sgIsInput(const QString &key) { return key.startsWith(QLatin1String("Manuel_")); }
// Turns a position counted from 0 into a column key counted from 1 with four digits: 0 gives
// "Manuel_0001", 11 gives "Manuel_0012". stokButon undoes this, so the two must change together.
QString sgInputKey(int i) { return QStringLiteral("Manuel_%1").arg(i + 1, 4, 10, QLatin1Char('0')); }

// An amount's column tag: the grid wrapper's twelve flags, then its stock
// mark, the temporary link of its movements and its template line.
QString sgTag(int stk, qint32 stkId, qint32 sihId)
{
    return QStringLiteral("000000000000<STK>%1</STK><STKID>%2</STKID><SIHID>%3</SIHID>").arg(stk).arg(stkId).arg(sihId);
}
// Reads one number out of a tag and gives 0 when the mark is absent or not numeric. The closing
// bracket is part of the search, so "STK" doesn't hit "<STKID>". From
// "<STK>1</STK><STKID>-2</STKID>" the name "STKID" gives -2.
qint32 sgTagNum(const QString &tag, const QString &name)
{
    const QString open = QLatin1Char('<') + name + QLatin1Char('>'), close = QStringLiteral("</") + name + QLatin1Char('>');
    const qsizetype a = tag.indexOf(open);
    const qsizetype b = a < 0 ? -1 : tag.indexOf(close, a);
    return a < 0 || b < 0 ? 0 : tag.mid(a + open.size(), b - a - open.size()).trimmed().toInt();
}

// The position is the month number, with 0 for the whole year, so ayMenu can use its counter both
// as index and as part of the menu key.
const char *const sgAylar[] = {"Tüm Aylar", "Ocak",  "Şubat",   "Mart",  "Nisan",  "Mayıs",  "Haziran",
                               "Temmuz",    "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};

}  // namespace

FrmMuhSihGiris::FrmMuhSihGiris(QWidget *parent) : ModuleWindow(parent, MuhPencere::modul())
{
    setObjectName(QStringLiteral("FrmMuhSihGiris"));
    setProperty("quxorModule", 3);
    setMinimumSize(4000 / 15, 2500 / 15);
    resize(520, 560);
}

FrmMuhSihGiris::~FrmMuhSihGiris() = default;

// The opener is put in from outside, so this window needs no direct tie to the one that edits
// templates. Setting an empty function takes it away again, and hazirla then shows a notice
// instead.
void FrmMuhSihGiris::setHazirlaOpener(std::function<void(QWidget *, int)> opener) { sgHazirla() = std::move(opener); }
bool FrmMuhSihGiris::hazirlaVar() { return bool(sgHazirla()); }
void FrmMuhSihGiris::hazirla(QWidget *parent, int kind)
{
    if (sgHazirla())
        sgHazirla()(parent, kind);
    else
        MdlWQForm::gNotInThisVersion(QStringLiteral("Sihirbaz Hazırla"), QStringLiteral("Mahsup Sihirbazı"));
}

// Prepares the window and returns false when there is no template to work with. mainDB_ is needed
// from here on, and the connections are made before the first template is chosen, so the card's
// first build already runs with them in place.
bool FrmMuhSihGiris::load()
{
    QX_TRACE("FrmMuhSihGiris", "load");
    mainDB_ = mdlQuxorDB::puCn_ado(1);
    const QString path = formType_ == 1 ? QStringLiteral("Muhasebe\\Genel\\Evrak Sihirbazı\\Giriş")
                                        : QStringLiteral("Muhasebe\\Genel\\Fişler\\Detay\\Mahsup Sihirbazı\\Giriş");
    makeChrome(path);
    // The key must be set before option() is read for the menu below. It differs by window type,
    // so the two wizards keep separate choices.
    setOptionsKey(path, UserSettings);
    setWindowTitle(formType_ == 1 ? QStringLiteral("Evrak Sihirbazı") : QStringLiteral("Mahsup Sihirbazı"));
    setProperty("helpContextId", formType_ == 1 ? 101400 : 101350);

    QMenu *m = chrome_->addMenu(QStringLiteral("Sihirbaz"));
    addItem(m, QStringLiteral("SihAktar"), QStringLiteral("Sihirbaz Satırlarını Fişe Aktar"), QKeySequence(Qt::Key_F5));
    addItem(m, QStringLiteral("Sihirbaz_Hazırla"), QStringLiteral("Sihirbaz Hazırla..."), QKeySequence(Qt::CTRL | Qt::Key_S));
    addItem(m, QStringLiteral("Sihirbaz_Giriş_Alanlarını_Sırala"), QStringLiteral("Sihirbaz Giriş Alanlarını Sırala ..."));
    QMenu *o = m->addMenu(QStringLiteral("Seçenekler"));
    for (const auto &opt : sgOptions) {
        const QString key = QString::fromUtf8(opt[0]);
        QAction *a = addItem(o, key, QString::fromUtf8(opt[1]), {}, true);
        a->setChecked(option(key, QString::fromUtf8(opt[2]).toInt()).toInt() != 0);
    }
    if (formType_ == 1) {
        // The balance is always checked for a staged document.
        QAction *ba = action(QStringLiteral("BA_Kontrol"));
        ba->setChecked(true);
        ba->setVisible(false);
    }
    if (formType_ == 1)
        ayMenu();
    QMenu *arac = chrome_->addMenu(QStringLiteral("&Araç"));
    addItem(arac, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    addItem(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));

    auto *lay = new QVBoxLayout(this);
    card_ = new GridControl(this);
    card_->setObjectName(QStringLiteral("GridEX1"));
    lay->addWidget(card_);
    cx_ = new clsGridEX(this);
    cx_->init(card_, nullptr, this);
    cx_->setFormChrome(chrome_->form());

    // The status separates two causes of an empty list: with a message the read failed, without
    // one no template has been prepared.
    qx::DbStatus st;
    sablonlar_ = sihGirisSablonlari(mainDB_, &st);
    if (sablonlar_.isEmpty()) {
        message(st.message.isEmpty() ? QStringLiteral("Sihirbaz hazırlanmamış.") : st.message, qx::IconCritical, 0);
        return false;
    }
    values_.insert(QStringLiteral("Sihirbaz"), sablonlar_.first().rowId);
    connect(cx_, &clsGridEX::afterColUpdate, this, [this](int colIndex) {
        GridColumn *c = card_->columns().item(colIndex);
        // Changes made while the card is rebuilt or the window closes are not a user's choice.
        // Comparing with sihId_ also avoids loading the template that is already in use.
        if (c && c->key() == QStringLiteral("Sihirbaz") && !rebuilding_ && !closing_) {
            const qint32 id = cx_->valueC(QStringLiteral("Sihirbaz")).toInt();
            if (id != sihId_ && id > 0)
                prSihirbazSec(id);
        } else if (c && c->key() == QStringLiteral("Açıklama") && !rebuilding_) {
            // "-" and a tax or identity number or a title finds the party (or registers it).
            const QString typed = cx_->valueC(c->key()).toString();
            if (typed.startsWith(QLatin1Char('-'))) {
                bool notFound = false;
                const QString title = MdlAcklm::AcklmBul(notFound, typed, true);
                if (!title.isEmpty() && title != typed)
                    cx_->setValueC(c->key(), title);
            }
        } else if (c && c->key() == QStringLiteral("Evrak Tarihi") && formType_ == 1 && !rebuilding_) {
            // A staged document's date lies in the working period, after the printed journal.
            // The card keeps a typed date as its day number.
            const QVariant typed = cx_->valueC(c->key());
            bool number = false;
            const double day = typed.toString().toDouble(&number);
            // The cell may hold a real date or a day number. Anything else gives an invalid date
            // and is left alone, and the cell is written back only when the check has moved the
            // date.
            const QDate was = typed.typeId() == QMetaType::QDate ? typed.toDate() : number ? qx::dateOfDayNumber(day) : QDate();
            if (was.isValid()) {
                const QDate d = MdlQuxorGenel::gdtTrhONAR_MinMax(was, true, ServiceDb::DbRef(mainDB_));
                if (d.isValid() && d != was)
                    cx_->setValueC(c->key(), qx::dayNumber(d));
            }
        }
        postState();
    });
    connect(cx_, &clsGridEX::colChange, this, [this](int) { postState(); });
    connect(card_, &GridControl::beforeCellCommit, this,
            [this](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
                GridColumn *c = card_->columns().item(colIndex);
                // An empty template is refused: the card always stands on one.
                if (c && c->key() == QStringLiteral("Sihirbaz") && value->toInt() <= 0)
                    *cancel = true;
            });
    connect(cx_, &clsGridEX::colButtonClick, this, [this](int colIndex) {
        GridColumn *c = card_->columns().item(colIndex);
        if (!c)
            return;
        // The buttons below read the cell's stored value, so an open editor has to hand over its
        // text first. Otherwise the number would be raised, or the party looked up, from the older
        // value.
        if (card_->cellEditor())
            if (!card_->endCellEdit(true))
                return;  // the refused value stays in its editor, named by the grid
        if (c->key() == QStringLiteral("Evrak No")) {
            bool ok = false;
            const QString next = MdlQuxorGenel::gsEvrakNoArtir(cx_->valueC(c->key()), &ok);
            if (ok)
                cx_->setValueC(c->key(), next);
        } else if (c->key() == QStringLiteral("Açıklama")) {
            // The party list: the chosen title becomes the description.
            const QString title = MdlAcklm::AcklmListe(0, cx_->valueC(c->key()).toString());
            activateWindow();
            card_->setFocus();
            if (!title.isEmpty())
                cx_->setValueC(c->key(), title);
        } else if (sgIsInput(c->key())) {
            stokButon(c->key());
        }
    });
    // Enter in the last column posts the entry when posting is allowed. The grid's own jump to the
    // first column is cancelled then, because the end of the post places the cursor itself.
    connect(cx_, &clsGridEX::enterInLastCol, this, [this](bool *moveFirstCancel) {
        if (QAction *a = action(QStringLiteral("SihAktar")); a && a->isEnabled()) {
            *moveFirstCancel = true;
            post();
        }
    });
    connect(cx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        // The column key is copied into both functions, so reading and writing concern the column
        // that was current when the key was pressed.
        const QString colKey = card_->currentColumn() ? card_->currentColumn()->key() : QString();
        MdlQuxorGenel::gEvrakNoGridKeyDown(
            colKey, qint16(mdlQuxorDB::puYil_int()), *key, *shift, [this, colKey] { return cx_->valueC(colKey); },
            [this, colKey](const QVariant &v) { cx_->setValueC(colKey, v); });
    });
    chrome_->finish();
    prSihirbazSec(sablonlar_.first().rowId);
    return true;
}

// Copies the row into values_ under the column keys, since positions change with the field order.
// An open editor is ended first, so a value still being typed is included. Without columns it does
// nothing, which is the state at the first build.
void FrmMuhSihGiris::cardValuesKeep()
{
    if (!cx_ || card_->columns().count() == 0)
        return;
    if (card_->cellEditor())
        (void)card_->endCellEdit(true);  // a refused row was named; the values are read as the grid holds them
    for (int i = 1; i <= card_->columns().count(); ++i)
        values_.insert(card_->columns().item(i)->key(), cx_->ubValues(i, 1));
}

// The grid's value comes first because it is the newest; values_ answers for a field that has no
// column at the moment.
QVariant FrmMuhSihGiris::fieldValue(const QString &key) const
{
    return cx_ && cx_->isColumsExist(key) ? cx_->valueC(key) : values_.value(key);
}

// Writes to both places, so the value is seen on the card now and is still known when the columns
// are made again.
void FrmMuhSihGiris::setFieldValue(const QString &key, const QVariant &v)
{
    values_.insert(key, v);
    if (cx_ && cx_->isColumsExist(key))
        cx_->setValueC(key, v);
}

// Makes the columns and the single row anew. The general fields get their kept values back, while
// the amount columns start empty with a stock mark of 0, because they belong to the template just
// loaded. Columns are cleared after the values have been kept, not before.
void FrmMuhSihGiris::buildCard()
{
    rebuilding_ = true;
    cardValuesKeep();
    QStringList inputs;
    for (int i = 0; i < girdiler_.size(); ++i)
        inputs << sgInputKey(i);
    QString stored;
    (void)siralamaOku(SiralamaSihirbaz, &stored);  // an order that cannot be read leaves the default one
    const QStringList order = sihGirisAlanSirasi(stored, formType_, inputs);
    card_->columns().clear();
    const auto add = [&](const QString &key, bool visible) {
        GridColumn *c = card_->columns().add(key);
        c->setCaption(key);
        c->setDataField(key);
        c->setVisible(visible);
        return c;
    };
    // Fields left out of the chosen order are still created, just hidden. fieldValue and
    // setFieldValue thereby find a column for them, and their values take part in the entry.
    QStringList all = order;
    for (const QString &k : sihGirisSabitAlanlar())
        if (!all.contains(k))
            all << k;
    for (const QString &k : inputs)
        if (!all.contains(k))
            all << k;
    for (const QString &key : all) {
        GridColumn *c = add(key, order.contains(key));
        if (key == QStringLiteral("Sihirbaz")) {
            c->setEditType(GridCodes::EditDropDown);
            c->setHasValueList(true);
            for (const SihSablon &s : sablonlar_)
                c->valueList().add(s.rowId, s.ad);
        } else if (key == QStringLiteral("Evrak Türü")) {
            c->setEditType(GridCodes::EditDropDown);
            c->setHasValueList(true);
            c->valueList().add(0, QString());
            for (const auto &it : mdlQuxorDB::puValueListItems(
                     QStringLiteral("SELECT [Ref], [Adı] FROM GNL_EvrakTur ORDER BY [Ref]"), mdlQuxorDB::puCn_ado(3)))
                c->valueList().add(it.value, it.text);
        } else if (key == QStringLiteral("Evrak Tipi")) {
            c->setEditType(GridCodes::EditDropDown);
        } else if (key == QStringLiteral("Evrak Tarihi")) {
            c->setEditType(GridCodes::EditCalendar);
            c->setSortType(GridCodes::SortDate);
        } else if (key == QStringLiteral("Evrak No")) {
            c->setMaxLength(16);
            c->setButtonStyle(1);
        } else if (key == QStringLiteral("Açıklama")) {
            c->setMaxLength(100);
            c->setButtonStyle(1);
        } else if (key.startsWith(QStringLiteral("Özel Kod"))) {
            c->setMaxLength(25);
        } else if (sgIsInput(key)) {
            // The index is taken from inputs, not from the display order. inputs was built in step
            // with girdiler_, so "Manuel_0002" leads to entry 1 wherever its column stands.
            const SihGirdi &g = girdiler_.at(inputs.indexOf(key));
            c->setCaption(g.etiket.trimmed());
            c->setSortType(GridCodes::SortNumeric);
            c->setFormat(QStringLiteral("#,##0.00"));
            c->setTextAlignment(GridCodes::AlignRight);
            // The link stays -1, -2, …: the voucher editor's own temporary
            // links are far below, so no movement of a new line is taken for an amount's.
            c->setTag(sgTag(0, -(inputs.indexOf(key) + 1), g.rowId));
            if (g.stok)
                c->setButtonStyle(1);
        }
    }
    if (formType_ == 1)
        VListRead_ETip(cx_, QStringLiteral("Evrak Tipi"));
    card_->setDataMode(99);
    card_->setView(1);
    // buildCard runs many times on the same grid, so the fitter is added only if none is there
    // yet.
    if (!card_->findChild<GridCardFitter *>())
        new GridCardFitter(card_);
    // Lines put into an open voucher can't carry a document date later than the voucher's own
    // date, so the calendar is limited to it.
    if (formType_ == 0 && parent_) {
        const QDate d = parent_->fisTarih();
        if (d.isValid())
            cx_->setMaxDate(d);
    }
    cx_->setUbIsData(true);
    cx_->ubErase();
    // The values must follow the order of the columns, so the row is built from the same list. The
    // row holds copies, and values_ remains the store for the next rebuild.
    QVariantList row;
    for (const QString &key : all)
        row << (sgIsInput(key) ? QVariant() : values_.value(key));
    cx_->ubRowAdd(row);
    (void)cx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    card_->setRow(1);
    rebuilding_ = false;
    postState();
}

// Loads a template into the work database and fits the card to it. An id of 0 or less means the
// current template once more, which is how it is reloaded after it was edited. Nothing happens
// when there is no current one or the window is closing.
void FrmMuhSihGiris::prSihirbazSec(qint32 sihId)
{
    QX_TRACE("FrmMuhSihGiris", "prSihirbazSec");
    if (sihId <= 0)
        sihId = sihId_;
    if (sihId <= 0 || closing_)
        return;
    qx::DbStatus stk;
    if (formType_ == 1 && !MuhDb::exec(cnTmp_, QStringLiteral("DELETE FROM STK_Hareket"), {}, &stk)) {
        // The old template's movements would go with the new one's lines.
        message(QStringLiteral("Çalışma veritabanının stok hareketleri silinemedi: ") + stk.message, qx::IconCritical, 0);
        return;
    }
    QString err;
    if (!DSONU_SihirbazYukle(mainDB_, cnTmp_, sihId, &err)) {
        message(err, qx::IconCritical, 0);
        return;
    }
    cardValuesKeep();
    // The current template changes only after the load has succeeded, so sihId_ doesn't name one
    // whose lines are not in the work database.
    sihId_ = sihId;
    values_.insert(QStringLiteral("Sihirbaz"), sihId);
    for (const SihSablon &s : sablonlar_)
        if (s.rowId == sihId) {
            values_.insert(QStringLiteral("Evrak Türü"), s.evrakTuru);
            values_.insert(QStringLiteral("Evrak Tipi"), s.evrakTipi);
        }
    qx::DbStatus st;
    const QList<SihGirdi> inputs = sihGirisGirdileri(mainDB_, sihId, &st);
    // A template without amounts to ask for keeps the card as it is.
    if (!inputs.isEmpty() || card_->columns().count() == 0) {
        girdiler_ = inputs;
        buildCard();
        cx_->colMoveFirst();
    } else {
        // The card isn't rebuilt on this path, so the two values set above stand in values_ alone
        // and have to be written into their columns.
        setFieldValue(QStringLiteral("Evrak Türü"), values_.value(QStringLiteral("Evrak Türü")));
        setFieldValue(QStringLiteral("Evrak Tipi"), values_.value(QStringLiteral("Evrak Tipi")));
    }
    toFieldAfterTemplate();
}

QStringList FrmMuhSihGiris::visibleFields() const
{
    QStringList out;
    for (GridColumn *c : card_->viewColumns())
        out << c->key();
    return out;
}

// Decides whether posting is possible: a template is loaded and the cursor isn't on the template
// field. A staged document also needs a date and a document type other than 0. It has to be called
// after changes of value or column, since nothing else refreshes the action.
void FrmMuhSihGiris::postState()
{
    QAction *a = action(QStringLiteral("SihAktar"));
    if (!a || !card_)
        return;
    const GridColumn *c = card_->currentColumn();
    bool on = sihId_ > 0 && (!c || c->key() != QStringLiteral("Sihirbaz"));
    if (formType_ == 1)
        on = on && !qx::isEmptyOrNull(fieldValue(QStringLiteral("Evrak Tarihi"))) &&
             fieldValue(QStringLiteral("Evrak Tipi")).toInt() != 0;
    a->setEnabled(on);
}

// Puts the cursor on the first field to type in, the one shown right after the template. If the
// template field is hidden or stands last, the column stays where it is and only the focus returns
// to the card.
void FrmMuhSihGiris::toFieldAfterTemplate()
{
    const QStringList shown = visibleFields();
    const int at = shown.indexOf(QStringLiteral("Sihirbaz"));
    if (at >= 0 && at + 1 < shown.size())
        card_->setCol(card_->viewIndexOf(card_->columns().item(shown.at(at + 1))) + 1);
    card_->setFocus();
    postState();
}

void FrmMuhSihGiris::message(const QString &text, int icon, int seconds)
{
    qx::Messages(QStringLiteral("FrmMuhSihGiris")).say(text, icon, qx::MsgOk, 0, seconds);
}

// Marks a post as running for as long as the object lives. Questions asked during a post still let
// events through, and busy_ keeps a second post from starting inside them. Ending the editor here
// makes the last typed amount count.
FrmMuhSihGiris::PostRun::PostRun(FrmMuhSihGiris *w) : w_(w)
{
    w_->busy_ = true;
    if (w_->card_->cellEditor())
        (void)w_->card_->endCellEdit(true);  // the refused value stays in its editor, named by the grid
}

// Runs on each way out of a post, failed or not, so the busy mark can't be left behind and the
// cursor returns to the entry fields.
FrmMuhSihGiris::PostRun::~PostRun()
{
    w_->busy_ = false;
    w_->toFieldAfterTemplate();
}

bool FrmMuhSihGiris::accountsKnown()
{
    // Every posted code of the template must be in the chart.
    const QString missing = puWizardCheckHKod_str(sihId_, mainDB_);
    if (missing.isEmpty())
        return true;
    if (formType_ == 1)
        message(missing + QStringLiteral(" kodlu hesap(lar) bulunamadı!..\nSihirbazınızı kontrol edin."), qx::IconCritical, 0);
    else
        message(QStringLiteral("'") + missing + QStringLiteral("' kodlu hesap(lar) bulunamadı!..\nSihirbazınızı kontrol edin."),
                qx::IconCritical, 2);
    // Opens the template editor straight away if one is installed and the program isn't quitting.
    // The answer is false even if the user adds the account there, so the post has to be started
    // again.
    if (!MdlCtlForm::puQuit_bln() && hazirlaVar())
        hazirla(this, 1);
    return false;
}

// Posts into the open voucher inside one transaction on the work database. Lines are inserted one
// by one, and a write error, a refused duplicate, a failed balance or an entry without lines rolls
// all of them back. The voucher window is told after the commit.
bool FrmMuhSihGiris::ps_xxx_islmMhsp()
{
    QX_TRACE("FrmMuhSihGiris", "ps_xxx_islmMhsp");
    if (busy_ || !parent_ || !cnTmp_ || sihId_ <= 0)
        return false;
    const PostRun run(this);
    if (!accountsKnown())
        return false;
    // Read after the PostRun object exists, because that one has just closed the open cell.
    const SihGirisKart kart = kartOku();
    QList<FisUretSatir> lines;
    QStringList degerler;
    QString err;
    if (!sihGirisSatirlari(cnTmp_, kart, &lines, &err, &degerler)) {
        message(err, qx::IconCritical, 0);
        return false;
    }
    if (lines.isEmpty())
        return false;  // nothing to post says nothing
    qx::DbStatus st;
    if (!cnTmp_->begin(&st)) {
        message(st.message, qx::IconCritical, 0);
        return false;
    }
    const qint32 fisId = parent_->fisRowId();
    double borc = 0, alacak = 0;
    int written = 0;
    bool stop = false;
    for (int li = 0; li < lines.size(); ++li) {
        FisUretSatir s = lines.at(li);
        // The check works on a copy of the code and may put a detail account in its place. A line
        // whose check reports a problem, or whose code ends up blank, is skipped and the others go
        // on; the balance test below then sees the sums without it.
        QString code = s.hesapKodu;
        // A main account or a list of codes asks which detail account.
        if (MUH_HesapKodKontrol(code, mainDB_, kart.aciklama, true) || code.trimmed().isEmpty())
            continue;
        s.hesapKodu = code;
        QList<qint32> ids;
        // One line is passed at a time, so ids holds just its new row id. That id is needed for
        // the duplicate question and for moving the stock movements.
        if (!fisSatirEkle(cnTmp_, fisId, {s}, &ids, &st)) {
            cnTmp_->rollback();
            message(QStringLiteral("Satırlar yazılamadı.\n") + st.message, qx::IconCritical, 0);
            return false;
        }
        ++written;
        (s.ba == 0 ? borc : alacak) += s.tutar;
        // The question comes after the insert because it is given the new row's id. A refusal ends
        // the loop, and the rollback below also takes back the lines written before it.
        if (parent_->DblRec_Checked() && !parent_->dblRecDevamMi(ids.value(0), s)) {
            stop = true;
            break;
        }
        // The amount's movements belong to its new line now.
        if (const qint32 link = stokBag(degerler.value(li)); link != 0 &&
            !MuhDb::exec(cnTmp_, QStringLiteral("UPDATE STK_Hareket SET [KayıtId] = ? WHERE ( [KayıtId] = ? )"), {ids.value(0), link},
                         &st)) {
            cnTmp_->rollback();
            message(QStringLiteral("Satırlar yazılamadı.\n") + st.message, qx::IconCritical, 0);
            return false;
        }
    }
    // Both sums are rounded to two places before they are compared, since adding fractions can
    // leave tiny differences: 0.1 + 0.2 is not exactly 0.3 in a double. The test is left out when
    // the user has switched it off or has already stopped the entry.
    bool balanced = true;
    if (!stop && written > 0 && action(QStringLiteral("BA_Kontrol"))->isChecked() &&
        mdlMainLibrary::gf_dbl_round(borc, 2) != mdlMainLibrary::gf_dbl_round(alacak, 2)) {
        balanced = false;
        message(QStringLiteral("Sihirbazınızı Kontrol Edin.\nB/A tutmuyor!\n'") + kart.evrakNo +
                    QStringLiteral("' nolu evrak işlemi iptal edildi!.."),
                qx::IconNone, 2);
    }
    if (written == 0 || stop || !balanced) {
        cnTmp_->rollback();
        return false;
    }
    if (!cnTmp_->commit(&st)) {
        message(st.message, qx::IconCritical, 0);
        return false;
    }
    // The voucher shows the new lines only once they are committed. The card is reset last, so a
    // failed post leaves the typed values in place for another try.
    parent_->sihirbazSatirlari();
    resetCard();
    return true;
}

void FrmMuhSihGiris::post()
{
    // Each names its own failure; nothing follows a post here.
    if (formType_ == 1)
        (void)ps_xxx_islmEvrk();
    else
        (void)ps_xxx_islmMhsp();
}

// Collects the card into the form the line generator takes. Dates leave here as day numbers even
// if the cell holds a real date, and an empty date stays unset.
SihGirisKart FrmMuhSihGiris::kartOku() const
{
    SihGirisKart kart;
    const QVariant date = fieldValue(QStringLiteral("Evrak Tarihi"));
    if (!qx::isEmptyOrNull(date))
        kart.evrakTarihi = date.typeId() == QMetaType::QDate ? QVariant(qx::dayNumber(date.toDate())) : date;
    kart.evrakTuru = fieldValue(QStringLiteral("Evrak Türü")).toInt();
    kart.evrakNo = fieldValue(QStringLiteral("Evrak No")).toString();
    kart.aciklama = fieldValue(QStringLiteral("Açıklama")).toString().trimmed();
    kart.ozelKod1 = fieldValue(QStringLiteral("Özel Kod 1")).toString();
    kart.ozelKod2 = fieldValue(QStringLiteral("Özel Kod 2")).toString();
    kart.ozelKod3 = fieldValue(QStringLiteral("Özel Kod 3")).toString();
    for (int i = 0; i < girdiler_.size(); ++i) {
        const QString key = sgInputKey(i);
        // Amounts are filed under the row id of their template line, not under their position, so
        // the generator can match them whatever order the card shows.
        kart.girdi.insert(girdiler_.at(i).rowId, sihGirisTutar(fieldValue(key)));
        kart.stok.insert(girdiler_.at(i).rowId, inputStk(key) != 0);
    }
    return kart;
}

int FrmMuhSihGiris::inputStk(const QString &key) const
{
    const GridColumn *c = card_ ? card_->columns().item(key) : nullptr;
    return c ? sgTagNum(c->tag(), QStringLiteral("STK")) : 0;
}

qint32 FrmMuhSihGiris::inputStkId(const QString &key) const
{
    const GridColumn *c = card_ ? card_->columns().item(key) : nullptr;
    return c ? sgTagNum(c->tag(), QStringLiteral("STKID")) : 0;
}

// The tag is one text, so changing the mark means writing it whole. The link and the template line
// are read back from the old tag first, otherwise they would be lost.
void FrmMuhSihGiris::setInputStk(const QString &key, int stk)
{
    if (GridColumn *c = card_ ? card_->columns().item(key) : nullptr)
        c->setTag(sgTag(stk, sgTagNum(c->tag(), QStringLiteral("STKID")), sgTagNum(c->tag(), QStringLiteral("SIHID"))));
}

// Finds the temporary link of the movements behind a line by comparing the amount's label with the
// text delivered beside the line. Only an amount marked as having movements counts. The second
// amount gives -2; 0 means there is nothing to link.
qint32 FrmMuhSihGiris::stokBag(const QString &deger) const
{
    for (int i = 0; i < girdiler_.size(); ++i)
        if (girdiler_.at(i).etiket.trimmed() == deger.trimmed() && inputStk(sgInputKey(i)) == 1)
            return inputStkId(sgInputKey(i));
    return 0;
}

void FrmMuhSihGiris::stokButon(const QString &key)
{
    // "Manuel_" is seven characters long, so "Manuel_0003" leaves "0003", and 3 - 1 gives entry 2.
    // A key without a number gives -1 and is refused by the range test.
    const int i = key.mid(7).toInt() - 1;
    if (i < 0 || i >= girdiler_.size() || !girdiler_.at(i).stok || !cnTmp_)
        return;
    bool hasRows = false;
    double total = 0;
    const bool changed = MUH_STOKHareket(hasRows, total, 1, inputStkId(key), cnTmp_, QString(), this);
    // Back on the card, where the entry goes on.
    activateWindow();
    card_->setFocus();
    if (!changed)
        return;
    // The total of the movements replaces the typed amount. The mark follows whether rows remain,
    // so deleting the last movement turns the amount back into an ordinary one.
    setFieldValue(key, mdlMainLibrary::gf_dbl_round(total, 2));
    setInputStk(key, hasRows ? 1 : 0);
    postState();
}

void FrmMuhSihGiris::ayMenu()
{
    QMenu *m = chrome_->addMenu(QStringLiteral("A&ylar"));
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    // The month is taken from the shared period, so the menu opens on the month already in force
    // there. The group is exclusive: checking one entry clears the other.
    const int current = MdlQuxorGenel::MinMaxDate().month;
    for (int n = 0; n <= 12; ++n) {
        QAction *a = addItem(m, QStringLiteral("Ay%1").arg(n), QString::fromUtf8(sgAylar[n]), {}, true);
        group->addAction(a);
        if (n == current)
            a->setChecked(true);
    }
}

// Posts as a staged document. Unlike the voucher post it first gathers the accepted lines, then
// leaves writing and balance checking to evrakSihYaz in one call. The card is reset only after
// success.
bool FrmMuhSihGiris::ps_xxx_islmEvrk()
{
    QX_TRACE("FrmMuhSihGiris", "ps_xxx_islmEvrk");
    if (busy_ || !evrak_ || !cnTmp_ || sihId_ <= 0)
        return false;
    const PostRun run(this);
    if (!accountsKnown())
        return false;
    const SihGirisKart kart = kartOku();
    QList<FisUretSatir> lines;
    QStringList degerler;
    QString err;
    qx::DbStatus st;
    // The work database's movements go whatever the outcome; the amounts stay.
    const auto dropWorkStock = [this] {
        qx::DbStatus dropped;
        if (!MuhDb::exec(cnTmp_, QStringLiteral("DELETE FROM STK_Hareket"), {}, &dropped))
            message(QStringLiteral("Çalışma veritabanının stok hareketleri silinemedi: ") + dropped.message, qx::IconCritical, 0);
    };
    if (!sihGirisSatirlari(cnTmp_, kart, &lines, &err, &degerler)) {
        message(err, qx::IconCritical, 0);
        return false;
    }
    EvrakSihGiris g;
    g.evrakTipi = fieldValue(QStringLiteral("Evrak Tipi")).toInt();
    for (int i = 0; i < lines.size(); ++i) {
        FisUretSatir s = lines.at(i);
        QString code = s.hesapKodu;
        if (MUH_HesapKodKontrol(code, mainDB_, kart.aciklama, true) || code.trimmed().isEmpty())
            continue;
        s.hesapKodu = code;
        const qint32 link = stokBag(degerler.value(i));
        s.stok = s.stok && link != 0;
        g.satirlar << s;
        g.stokBag << link;
    }
    if (g.satirlar.isEmpty()) {
        dropWorkStock();
        return false;
    }
    const EvrakSihDblRec dbl = evrakSihDblRecOf(dblRecHKods_, dblRecQuery_);
    if (evrak_->DblRec_Checked() && !dbl.HKodQuery.isEmpty()) {
        // Up to one matching record passes without a question; from two on the user decides, and a
        // "no" stops the writing. The function refers to local variables of this method, so it
        // must not be called after the method has returned.
        g.devam = [&](int i, qint32) {
            if (evrakSihDblRecSay(mainDB_, dbl, g.satirlar.at(i)) < 2)
                return true;
            qx::MessageRequest q;
            q.text = QStringLiteral("Bu Fişte İlgili Kayıta Rastlandı.\nİşleme Devam Etmek İstiyor musunuz?");
            q.buttons = qx::MsgYesNo;
            q.icon = qx::IconCritical;
            q.defaultButton = 1;
            q.source = QStringLiteral("FrmMuhSihGiris");
            return qx::showMessage(q) == qx::ResYes;
        };
    }
    qint32 doc = 0;
    bool unbalanced = false, stopped = false;
    const bool ok = evrakSihYaz(mainDB_, cnTmp_, g, &doc, &unbalanced, &st, &stopped);
    dropWorkStock();
    // A stop was the user's own choice and gets no message. A failed balance and a failed write
    // are told apart by the flags, and in each case the card keeps what was typed.
    if (!ok) {
        if (unbalanced && !stopped)
            message(QStringLiteral("Sihirbazınızı Kontrol Edin.\nBorç-Alacak Tutmuyor!\n'") + kart.evrakNo +
                        QStringLiteral("' nolu evrak işlemi iptal edildi!.."),
                    qx::IconNone, 2);
        else if (!stopped && !st.ok())
            message(QStringLiteral("Evrak kaydedilemedi.\n") + st.message, qx::IconCritical, 0);
        return false;
    }
    // The list row is made from the values read before posting, and comes before the reset that
    // may raise the number and clear the fields.
    evrak_->Grid1RowAdd(doc, kart.evrakTarihi, kart.evrakNo, kart.aciklama, g.evrakTipi, kart.evrakTuru);
    resetCard();
    return true;
}

// Prepares the card for the next entry according to the menu options. A field whose option is off
// keeps its value, which suits a series of similar documents. The number is replaced only if it
// could be raised.
void FrmMuhSihGiris::resetCard()
{
    const auto on = [this](const char *k) { return action(QString::fromUtf8(k))->isChecked(); };
    if (on("EvrakNoArttır")) {
        bool ok = false;
        const QString next = MdlQuxorGenel::gsEvrakNoArtir(fieldValue(QStringLiteral("Evrak No")), &ok);
        if (ok)
            setFieldValue(QStringLiteral("Evrak No"), next);
    }
    if (on("EvrakTarihiSil"))
        setFieldValue(QStringLiteral("Evrak Tarihi"), QVariant());
    if (on("AçıklamaSil"))
        setFieldValue(QStringLiteral("Açıklama"), QVariant());
    // One counter forms both names, "OKod2Sil" for the option and "Özel Kod 2" for the field. The
    // temporary text passed to on() lives until the call has ended, so the raw pointer is valid
    // there.
    for (int i = 1; i <= 3; ++i)
        if (on(QStringLiteral("OKod%1Sil").arg(i).toUtf8().constData()))
            setFieldValue(QStringLiteral("Özel Kod %1").arg(i), QVariant());
    const bool amounts = on("TutarSil");
    for (int i = 0; i < girdiler_.size(); ++i) {
        const QString key = sgInputKey(i);
        // An amount with stock movements never stays: its movements went with the entry.
        if (amounts || inputStk(key) != 0)
            setFieldValue(key, QVariant());
        // Just the mark is cleared. The temporary link stays in the tag, so the next entry's
        // movements for this amount use the same one.
        setInputStk(key, 0);
    }
    // The changes above come from the program, so the row shouldn't count as edited by the user.
    cx_->setUbDataChanged(false);
}

void FrmMuhSihGiris::menuClick(const QString &key)
{
    if (key == QStringLiteral("SihAktar")) {
        if (action(key)->isEnabled())
            post();
    } else if (key.startsWith(QLatin1String("Ay")) && key.size() <= 4 && formType_ == 1) {
        MdlQuxorGenel::MinMaxDate().month = qint16(key.mid(2).toInt());
        // It says what failed and clears the period, so no line passes on other dates.
        (void)MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(mainDB_), true);
    } else if (key == QStringLiteral("Sihirbaz_Hazırla")) {
        // Templates may have been added, renamed or deleted meanwhile, so the list is read again
        // before it is used. With none left the window closes; otherwise 0 is passed to load the
        // current template afresh.
        hazirla(this, 1);
        if (MdlCtlForm::puQuit_bln())
            return;
        sablonlar_ = sihGirisSablonlari(mainDB_);
        if (sablonlar_.isEmpty()) {
            message(QStringLiteral("Tüm sihirbazlar silinmiş. Buradaki işleminize son veriliyor..."), qx::IconCritical, 0);
            FormClosed(0);
            return;
        }
        prSihirbazSec(0);
    } else if (key == QStringLiteral("Sihirbaz_Giriş_Alanlarını_Sırala")) {
        MuhToolFrame::icerikSiralama(this, SiralamaSihirbaz);
        // The new order takes effect by reading it again while the columns are rebuilt. Amounts
        // typed so far are not carried into the new row.
        buildCard();
        toFieldAfterTemplate();
    } else if (key == QStringLiteral("Alanlar ve Özellikler") || key == QStringLiteral("Not Sayfası") ||
               key == QStringLiteral("Hesap Makinası")) {
        if (MdlWQForm::hasTool(key))
            MdlWQForm::gAracAl(key, cx_);
        else
            MdlWQForm::gNotInThisVersion(key, windowTitle());
    }
}

void FrmMuhSihGiris::saveOptions()
{
    for (const auto &opt : sgOptions) {
        const QString key = QString::fromUtf8(opt[0]);
        // This action was forced on when the menu was made, so its state is not a choice of the
        // user and isn't stored.
        if (formType_ == 1 && key == QStringLiteral("BA_Kontrol"))
            continue;
        if (QAction *a = action(key))
            setOption(key, a->isChecked() ? 1 : 0);
    }
}

// From here on prSihirbazSec returns at once, so a late cell change can't load a template into a
// work database that is being given up.
void FrmMuhSihGiris::closing()
{
    closing_ = true;
}

#include "moc_FrmMuhSihGiris.cpp"
