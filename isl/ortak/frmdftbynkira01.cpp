/*
 * Lists rent contracts with their monthly lines and edits one contract at a time, one class
 * playing both windows. The type set before load() decides which: 0 builds the list with read-only
 * lines below it, 1 builds the card. The list opens a second instance of the class modally as the
 * card and rereads itself when that card reports a save. In the card, the contract and its lines
 * live in kartVerisi_; each accepted line edit goes into it at once and the grid is repainted from
 * it, while the contract's own fields are collected when saving. Reading, writing and the line
 * rules are left to DftrBynKira, and guard_ keeps the window's own repainting from being taken for
 * typing.
 */
#include "isl/ortak/frmdftbynkira01.h"

#include "isl/ortak/DftrBynGiris.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/Messages.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "ui/forms/ModuleChrome.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Field keys end in a non-ASCII letter, so they have to be decoded as UTF-8; a Latin-1 conversion
// would give keys that match nothing.
QString ku8(const char *s) { return QString::fromUtf8(s); }

// One column of the lines or one row of the card. The type steers both directions, hucre() when
// showing a value and hucreDegeri() when reading it back, so the two must treat each type alike.
struct Sutun {
    const char *field;
    const char *caption;
    enum Tur { Metin, Sayi, Tutar, Onay } tur;
};

// The monthly line columns after the hidden contract key.
const Sutun kSatir[] = {
    {"fld_00_monthæ", "Ay", Sutun::Metin},
    {"fld_00_stateæ", "Durum", Sutun::Onay},
    {"fld_00_dayæ", "Kayıt Günü", Sutun::Sayi},
    {"fld_02_giderBelgeTuruKoduæ", "Belge Türü", Sutun::Metin},
    {"fld_02_alisTuruKoduæ", "Alış Türü", Sutun::Metin},
    {"fld_02_giderKayitTuruKoduæ", "Kayıt Türü", Sutun::Metin},
    {"fld_02_giderKayitAltTuruKoduæ", "Kayıt Alt Türü", Sutun::Metin},
    {"fld_02_aciklamaæ", "Açıklama", Sutun::Metin},
    {"fld_02_tutaræ", "Kira bedeli", Sutun::Tutar},
    {"fld_02_kdvsizIslemæ", "Kdv'siz", Sutun::Onay},
    {"fld_02_kdvOraniæ", "Kdv (%)", Sutun::Sayi},
    {"fld_02_kdvæ", "Kdv", Sutun::Tutar},
    {"fld_02_stopajKoduæ", "Stopaj kodu", Sutun::Metin},
    {"fld_02_stopajOraniæ", "Stopaj (%)", Sutun::Sayi},
    {"fld_02_stopajTutariæ", "Stopaj Tutarı", Sutun::Tutar},
    {"fld_00_okod1æ", "Ö.Kod 1", Sutun::Metin},
    {"fld_00_okod2æ", "Ö. Kod 2", Sutun::Metin},
    {"fld_00_okod3æ", "Ö. Kod 3", Sutun::Metin},
};

// The contract's fields, in the card's order ("" a section heading).
const Sutun kKart[] = {
    {"fld_00_stateæ", "Durum", Sutun::Onay},
    {"", "Cari Kart", Sutun::Metin},
    {"fld_02_tcknVknæ", "TC/Vergi Kimlik No", Sutun::Metin},
    {"fld_02_vergiDairesiKoduæ", "V.Dairesi", Sutun::Metin},
    {"fld_02_soyadæ", "Soyadı (Ünvanı)", Sutun::Metin},
    {"fld_02_adæ", "Adı (Ünvan devamı)", Sutun::Metin},
    {"fld_02_adresBilgisiæ", "Adres", Sutun::Metin},
    {"fld_00_adresNoæ", "Adres No", Sutun::Metin},
    {"", "ÖZEL KODLAR", Sutun::Metin},
    {"fld_00_okod1æ", "Ö.Kod 1", Sutun::Metin},
    {"fld_00_okod2æ", "Ö.Kod 2", Sutun::Metin},
    {"fld_00_okod3æ", "Ö.Kod 3", Sutun::Metin},
};

// The list's columns: the key hidden, then the card's fields without the headings and the address number.
const char *const kListe[] = {"fld_00_refæ",   "fld_00_stateæ", "fld_02_tcknVknæ", "fld_02_vergiDairesiKoduæ",
                              "fld_02_soyadæ", "fld_02_adæ",    "fld_02_adresBilgisiæ", "fld_00_okod1æ",
                              "fld_00_okod2æ", "fld_00_okod3æ"};
// Paired with kListe by position: a field added to one needs its caption at the same place in the
// other. The first caption is blank because that column is hidden.
const char *const kListeBaslik[] = {"",      "Durum", "TC/Vergi Kimlik No", "V.Dairesi", "Soyadı (Ünvanı)", "Adı (Ünvan devamı)",
                                    "Adres", "Ö.Kod 1", "Ö.Kod 2", "Ö.Kod 3"};

// Null and empty values count as unchecked before any conversion is tried.
bool dogru(const QVariant &v) { return !qx::isEmptyOrNull(v) && mdlMainLibrary::gf_bln_toBoolean(v); }

// An empty value stays an empty cell instead of turning into 0. Under a Turkish locale an amount
// of 1234.5 becomes "1.234,50", while a plain number keeps up to 12 significant digits and no
// padding, so 20 stays "20".
QString sayiMetni(const QVariant &v, Sutun::Tur t)
{
    if (qx::isEmptyOrNull(v) || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return QString();
    const double d = mdlMainLibrary::gf_dbl_toDouble(v);
    return t == Sutun::Tutar ? QLocale().toString(d, 'f', 2) : QLocale().toString(d, 'g', 12);
}

// Builds a detached cell. The caller owns it until a grid takes it through setItem, and must
// delete it otherwise.
QTableWidgetItem *hucre(const QVariant &v, Sutun::Tur t, bool editable)
{
    auto *item = new QTableWidgetItem;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A check cell carries its value in the check state and gets no text; without the
    // user-checkable flag it still shows its box but cannot be toggled.
    if (t == Sutun::Onay) {
        f |= editable ? Qt::ItemIsUserCheckable : Qt::NoItemFlags;
        item->setCheckState(dogru(v) ? Qt::Checked : Qt::Unchecked);
    } else {
        if (editable)
            f |= Qt::ItemIsEditable;
        item->setText(t == Sutun::Metin ? (v.isNull() ? QString() : v.toString()) : sayiMetni(v, t));
        if (t != Sutun::Metin)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    item->setFlags(f);
    return item;
}

// The way back from hucre(). A missing cell or a blank number gives a null value, so "not filled
// in" stays distinct from 0.
QVariant hucreDegeri(const QTableWidgetItem *item, Sutun::Tur t)
{
    if (!item)
        return QVariant();
    if (t == Sutun::Onay)
        return item->checkState() == Qt::Checked;
    if (t == Sutun::Metin)
        return item->text();  // a description keeps its blanks
    const QString text = item->text().trimmed();
    if (text.isEmpty())
        return QVariant();
    bool ok = false;
    // The text is parsed with the same locale sayiMetni() wrote it in, so "1.234,50" comes back as
    // 1234.5 under a Turkish locale. Only text the locale rejects goes to the library's own
    // conversion.
    const double d = QLocale().toDouble(text, &ok);
    return ok ? d : mdlMainLibrary::gf_dbl_toDouble(text);
}

// Used by load() to read the copy option and by closeEvent() to write it; both must use the same
// path or the option would not be remembered.
QString kartYolu() { return mdldftrbynconst::gf_str_moduleName() + QStringLiteral("\\kira\\card"); }

}  // namespace

// Creates no grids or menus. The window type and, for a card, the key have to be set before
// load(), which builds everything from them.
frmdftbynkira01::frmdftbynkira01(QWidget *parent)
    : ModuleWindow(parent, ModuleWindow::Module()), kind_(mdldftrbynconst::gf_int_moduleKind())
{
    setObjectName(QStringLiteral("frmdftbynkira01"));
    resize(980, 560);
}

frmdftbynkira01::~frmdftbynkira01() = default;

// The position in kSatir is also the grid column, so reordering that table moves the columns with
// it. An unknown field gives -1.
int frmdftbynkira01::satirSutunu(const QString &field) const
{
    for (int i = 0; i < int(std::size(kSatir)); ++i)
        if (ku8(kSatir[i].field) == field)
            return i;
    return -1;
}

// Headings have an empty field and are skipped, so looking up an empty name gives -1 and not the
// first heading.
int frmdftbynkira01::kartSatiri(const QString &field) const
{
    for (int i = 0; i < int(std::size(kKart)); ++i)
        if (*kKart[i].field && ku8(kKart[i].field) == field)
            return i;
    return -1;
}

// Called once, after the type and key are set. It returns false only when an existing contract
// cannot be read; the caller must then not run the window.
bool frmdftbynkira01::load()
{
    setWindowTitle(QStringLiteral("Kira İşlemleri"));
    QString error;
    // A failure is shown but the window still opens. rates_ is what satirDegisti() checks
    // withholding codes against, so a code missing from it is refused there.
    if (!DftrBynKira::stopajOranlari(mdlQuxorDB::puCn_ado(2), kind_, &rates_, &error))
        (void)qx::Messages(QStringLiteral("frmdftbynkira01"), windowTitle()).say(error, qx::IconExclamation);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    // List and card get separate names here, although they are the same class.
    makeChrome(mdldftrbynconst::gf_str_moduleName() + (type_ == 1 ? QStringLiteral("kiraCard") : QStringLiteral("kiraList")));
    QMenu *menu = chrome()->addMenu(QStringLiteral("&İşlemler"));
    if (type_ == 0) {
        addItem(menu, QStringLiteral("mnu_addnew_list"), QStringLiteral("Kayıt (Yeni)"), QKeySequence(Qt::CTRL | Qt::Key_Y));
        addItem(menu, QStringLiteral("mnu_update_list"), QStringLiteral("Kayıt (Güncelle)"), QKeySequence(Qt::CTRL | Qt::Key_G));
        addItem(menu, QStringLiteral("mnu_delete_list"), QStringLiteral("Kayıt (Sil)"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2));
    } else {
        addItem(menu, QStringLiteral("mnu_save_card"), QStringLiteral("Kayıt"), QKeySequence(Qt::CTRL | Qt::Key_K));
        QAction *copy = addItem(menu, QStringLiteral("mnu_copy_card"), QStringLiteral("Kontrat bilgilerini kopyala"), {}, true);
        // Only a stored "1" switches copying on; with nothing stored the default "0" leaves it
        // off.
        copy->setChecked(DftrBynKira::ps_xxx_regRead(kartYolu(), QStringLiteral("mnu_copy_card"), QStringLiteral("0")) ==
                         QLatin1String("1"));
    }
    auto *split = new QSplitter(Qt::Vertical, this);
    lay->addWidget(split, 1);
    lines_ = new QTableWidget(0, int(std::size(kSatir)), this);
    lines_->setObjectName(QStringLiteral("gridDac"));
    QStringList heads;
    for (const Sutun &s : kSatir)
        heads.append(ku8(s.caption));
    // This column shows the month names and stands in for the hidden row header, so it goes
    // without its caption.
    heads[0] = QString();
    lines_->setHorizontalHeaderLabels(heads);
    lines_->verticalHeader()->setVisible(false);
    if (type_ == 0) {
        list_ = new QTableWidget(0, int(std::size(kListe)), this);
        list_->setObjectName(QStringLiteral("gridMac"));
        QStringList lh;
        for (const char *h : kListeBaslik)
            lh.append(ku8(h));
        list_->setHorizontalHeaderLabels(lh);
        list_->setColumnHidden(0, true);
        list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list_->setSelectionBehavior(QAbstractItemView::SelectRows);
        list_->setSelectionMode(QAbstractItemView::SingleSelection);
        list_->verticalHeader()->setVisible(false);
        list_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list_, &QWidget::customContextMenuRequested, this,
                [this, menu](const QPoint &at) { menu->popup(list_->viewport()->mapToGlobal(at)); });
        // Moving to another contract rereads its lines. Column changes within a row fire this too,
        // as the signal is per cell.
        connect(list_, &QTableWidget::currentCellChanged, this, [this] { detayOku(); });
        connect(list_, &QTableWidget::cellDoubleClicked, this, [this] { kartAc(false); });
        // The filter is what makes Enter open the selected contract.
        list_->installEventFilter(this);
        lines_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        ps_xxx_dpaneListGet(split);
        finishChrome(QString());
        // Comes last because it fills both grids and enables or disables menu items, all of which
        // must exist by now.
        listeOku();
        list_->setFocus();
        return true;
    }
    setObjectName(QStringLiteral("frmdftbynkira01Kart"));  // the walks tell the card from the list it opened over
    card_ = new QTableWidget(int(std::size(kKart)), 1, this);
    card_->setObjectName(QStringLiteral("gridCard"));
    card_->horizontalHeader()->setVisible(false);
    card_->horizontalHeader()->setStretchLastSection(true);
    QStringList rows;
    for (const Sutun &s : kKart)
        rows.append(ku8(s.caption));
    card_->setVerticalHeaderLabels(rows);
    card_->installEventFilter(this);
    lines_->installEventFilter(this);
    ps_xxx_dpaneCardGet(split);
    finishChrome(QString());
    // No key and the blank key both mean a new contract, which starts from the defaults of
    // yeniKart() and reads no database record.
    if (ref_.isEmpty() || ref_ == DftrBynKira::bosAnahtar()) {
        ref_ = DftrBynKira::bosAnahtar();
        kartVerisi_ = DftrBynKira::yeniKart(kind_);
    } else if (!DftrBynKira::kartOku(mdlQuxorDB::puCn_ado(1), ref_, &kartVerisi_, &error)) {
        (void)qx::Messages(QStringLiteral("frmdftbynkira01"), windowTitle()).say(error, qx::IconExclamation);
        return false;
    }
    kartGoster();
    // Connected after kartGoster(), so the first filling cannot mark the card as changed; guard_
    // covers the later repaints.
    connect(card_, &QTableWidget::itemChanged, this, [this] {
        if (!guard_)
            changed_ = true;
    });
    connect(lines_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) { satirDegisti(item); });
    return true;
}

// The list's two panes: the contracts, and their lines under "Detay Bilgileri".
void frmdftbynkira01::ps_xxx_dpaneListGet(QSplitter *split)
{
    split->addWidget(list_);
    auto *detail = new QWidget(this);
    auto *dl = new QVBoxLayout(detail);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(new QLabel(QStringLiteral("Detay Bilgileri"), detail));
    dl->addWidget(lines_, 1);
    split->addWidget(detail);
}

// The card's two panes: the contract, and its twelve lines taking most of the height.
void frmdftbynkira01::ps_xxx_dpaneCardGet(QSplitter *split)
{
    split->addWidget(card_);
    split->addWidget(lines_);
    split->setStretchFactor(1, 2);
}

// Fills the whole card from kartVerisi_ and declares it unchanged. The row headers must already be
// labelled, since the headings set their font on the existing header items.
void frmdftbynkira01::kartGoster()
{
    guard_ = true;
    for (int i = 0; i < int(std::size(kKart)); ++i) {
        if (!*kKart[i].field) {
            auto *head = new QTableWidgetItem;
            // Enabled only: a heading row can be neither selected nor edited, and its caption
            // stands in the row header.
            head->setFlags(Qt::ItemIsEnabled);
            QFont bold = card_->font();
            bold.setBold(true);
            card_->verticalHeaderItem(i)->setFont(bold);
            card_->setItem(i, 0, head);
            continue;
        }
        card_->setItem(i, 0, hucre(kartVerisi_.mac.value(ku8(kKart[i].field)), kKart[i].tur, true));
    }
    satirlariGoster(lines_, kartVerisi_.satirlar, true);
    guard_ = false;
    changed_ = false;
}

// Shared by the list, which shows lines read-only, and the card. Grid row r always shows
// lines.at(r), which is what lets satirDegisti() use the row number as an index into kartVerisi_.
void frmdftbynkira01::satirlariGoster(QTableWidget *grid, const QList<DftrBynKira::Satir> &lines, bool editable)
{
    // The earlier value is restored at the end instead of false, because kartGoster() calls this
    // with the guard already up and still needs it.
    const bool was = guard_;
    guard_ = true;
    // Cells are rewritten in place: an edit being committed keeps its item.
    const bool same = grid->rowCount() == lines.size();
    // The row counts were compared before this line; afterwards they would always agree and new
    // rows would be taken for filled ones.
    grid->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r)
        for (int c = 0; c < int(std::size(kSatir)); ++c) {
            const QVariant v = lines.at(r).value(ku8(kSatir[c].field));
            // The month column is never editable, even in the card.
            QTableWidgetItem *fresh = hucre(v, kSatir[c].tur, editable && c > 0);
            if (c == 0) {
                // The cell shows the month's name while its number stays in the user data: for
                // month 3 the text is the name and the data is 3. satirOku() reads the number from
                // there, as the name could not be turned back.
                fresh->setText(mdlMainLibrary::monthNameTr(v.toInt()));
                fresh->setData(Qt::UserRole, v);
            }
            QTableWidgetItem *item = same ? grid->item(r, c) : nullptr;
            if (!item) {
                grid->setItem(r, c, fresh);
                continue;
            }
            if (kSatir[c].tur == Sutun::Onay)
                item->setCheckState(fresh->checkState());
            else
                item->setText(fresh->text());
            item->setData(Qt::UserRole, fresh->data(Qt::UserRole));
            item->setFlags(fresh->flags());
            // Here the grid never took the new cell, it only lent its contents, so it has to be
            // freed.
            delete fresh;
        }
    if (editable)
        for (int r = 0; r < lines.size(); ++r) {
            // Runs after the cells are written, because writing them has just reset their flags. A
            // line marked "Kdv'siz" loses editing on its rate and VAT cells; clearing the mark
            // gives it back on the next repaint.
            const bool vat = !dogru(lines.at(r).value(ku8("fld_02_kdvsizIslemæ")));
            for (const char *f : {"fld_02_kdvOraniæ", "fld_02_kdvæ"}) {
                QTableWidgetItem *item = grid->item(r, satirSutunu(ku8(f)));
                item->setFlags(vat ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
            }
        }
    // Widths are fitted only when the number of rows changed, so widths the user has dragged
    // survive an ordinary edit.
    if (!same)
        grid->resizeColumnsToContents();
    guard_ = was;
}

// Starts from the stored line and lays the visible cells over it, so values without a column of
// their own are carried along and not lost on the next store.
DftrBynKira::Satir frmdftbynkira01::satirOku(int row) const
{
    DftrBynKira::Satir s = row < kartVerisi_.satirlar.size() ? kartVerisi_.satirlar.at(row) : DftrBynKira::Satir();
    for (int c = 0; c < int(std::size(kSatir)); ++c) {
        if (c == 0) {
            s.insert(ku8(kSatir[c].field), lines_->item(row, c)->data(Qt::UserRole));
            continue;
        }
        s.insert(ku8(kSatir[c].field), hucreDegeri(lines_->item(row, c), kSatir[c].tur));
    }
    return s;
}

// Takes one edited cell through check, store, rule and repaint. Nothing reaches kartVerisi_ before
// the checks pass, which is what makes a refusal reversible.
void frmdftbynkira01::satirDegisti(QTableWidgetItem *item)
{
    // The repaint below changes cells itself; without the guard each of those changes would come
    // back in here.
    if (guard_ || !item)
        return;
    changed_ = true;
    const int row = item->row(), col = item->column();
    const QString field = ku8(kSatir[col].field);
    DftrBynKira::Satir now = satirOku(row);
    // Codes are compared and looked up exactly, so surrounding blanks are cut: " 01 " is stored as
    // "01". Other text, such as the description, keeps its blanks.
    if (field.endsWith(ku8("Koduæ")))
        now.insert(field, now.value(field).toString().trimmed());
    const QVariant value = now.value(field);
    // Checks that refuse the edit: the record day within the month, the sub-type of the record type.
    bool refused = false;
    // The checks depend on the field edited. A sub-type must belong to the line's present record
    // type, a record type must have a sub-type, and a withholding code may be emptied but
    // otherwise has to be in rates_.
    if (field == ku8("fld_00_dayæ"))
        refused = !DftrBynKira::gunGecerli(mdlQuxorDB::puYil_int(), now.value(ku8("fld_00_monthæ")).toInt(),
                                            int(mdlMainLibrary::gf_dbl_toDouble(value)));
    else if (field == ku8("fld_02_giderKayitAltTuruKoduæ"))
        refused = DftrBynKira::turOfAltTur(value.toString()) != now.value(ku8("fld_02_giderKayitTuruKoduæ")).toString().trimmed();
    else if (field == ku8("fld_02_giderKayitTuruKoduæ"))
        refused = DftrBynKira::altTurOf(value.toString()).isEmpty();
    else if (field == ku8("fld_02_stopajKoduæ"))
        refused = !value.toString().trimmed().isEmpty() && !rates_.contains(value.toString().trimmed());
    // kartVerisi_ still holds the line as it was, so repainting from it puts the old value back in
    // the cell.
    if (refused) {
        QApplication::beep();
        satirlariGoster(lines_, kartVerisi_.satirlar, true);
        return;
    }
    // The edit is stored first, since the rules below work on the stored lines and not on the
    // grid.
    kartVerisi_.satirlar[row] = now;
    const QAction *copy = action(QStringLiteral("mnu_copy_card"));
    // With copying on, the whole list and the edited row are handed over, so other months may
    // change too; otherwise only this line is. Either way further fields can change, hence the
    // full repaint.
    if (copy && copy->isChecked())
        DftrBynKira::asagiKopyala(kartVerisi_.satirlar, row, field, value, rates_);
    else
        DftrBynKira::satirKurali(kartVerisi_.satirlar[row], field, rates_);
    satirlariGoster(lines_, kartVerisi_.satirlar, true);
}

// Writes the card through DftrBynKira and returns false after showing any refusal, leaving the
// typed values in place. In the list window there is no card and it does nothing.
bool frmdftbynkira01::kaydet()
{
    if (!card_)
        return false;
    // A pending edit ends as the focus goes back to its grid.
    if (QWidget *editor = QApplication::focusWidget(); editor && editor != card_ && card_->isAncestorOf(editor))
        card_->setFocus();
    else if (editor && editor != lines_ && lines_->isAncestorOf(editor))
        lines_->setFocus();
    // Only the contract's fields are gathered here; the lines are already current through
    // satirDegisti(). Entries of the record that have no card row, such as its key, stay as they
    // are.
    for (int i = 0; i < int(std::size(kKart)); ++i)
        if (*kKart[i].field)
            kartVerisi_.mac.insert(ku8(kKart[i].field), hucreDegeri(card_->item(i, 0), kKart[i].tur));
    QString error;
    if (!DftrBynKira::kartKaydet(mdlQuxorDB::puCn_ado(1), kartVerisi_, &error)) {
        (void)qx::Messages(QStringLiteral("frmdftbynkira01"), windowTitle()).say(error, qx::IconExclamation);
        return false;
    }
    // The key is taken from the record after saving, so the caller can find and select this
    // contract in the list.
    ref_ = kartVerisi_.mac.value(ku8("fld_00_refæ")).toString();
    // Stays set once a save has worked, so the list is refreshed even if later changes are then
    // dropped on closing.
    success_ = 1;
    changed_ = false;
    return true;
}

// The key sits as text in the hidden first column. With no list or no current row the result is
// empty, which callers take as "nothing selected".
QString frmdftbynkira01::currentRef() const
{
    const int row = list_ ? list_->currentRow() : -1;
    return row < 0 || !list_->item(row, 0) ? QString() : list_->item(row, 0)->text();
}

// Changing and deleting need a contract, so they are off while the list is empty. kartAc() relies
// on this state as well.
void frmdftbynkira01::menuDurumu()
{
    const bool any = list_ && list_->rowCount() > 0;
    for (const char *key : {"mnu_update_list", "mnu_delete_list"})
        if (QAction *a = action(QString::fromLatin1(key)))
            a->setEnabled(any);
}

// Rereads all contracts and selects the one with the given key. Without a key, or when it is not
// found, the first row is selected.
void frmdftbynkira01::listeOku(const QString &ref)
{
    const ServiceDb::Rows r = ServiceDb::query(mdlQuxorDB::puCn_ado(1), ku8("SELECT * FROM tbl_kiraMacæ ORDER BY fld_02_soyadæ, fld_00_refæ"));
    if (!r.ok)
        (void)qx::Messages(QStringLiteral("frmdftbynkira01"), windowTitle())
            .say(QStringLiteral("Kira kayıtları okunamadı: ") + r.error, qx::IconExclamation);
    // Refilling would otherwise fire the current-cell signal and read lines for rows in passing.
    // As it stays blocked to the end of the method, the lines are read once by the explicit call
    // below.
    const QSignalBlocker quiet(list_);
    list_->setRowCount(int(r.rows.size()));
    int at = r.rows.isEmpty() ? -1 : 0;
    const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < r.rows.size(); ++i) {
        QHash<QString, QVariant> row;
        for (int c = 0; c < r.columns.size(); ++c)
            row.insert(r.columns.at(c), r.rows.at(i).value(c));
        const bool on = dogru(row.value(ku8("fld_00_stateæ")));
        for (int c = 0; c < int(std::size(kListe)); ++c) {
            QVariant v;
            // Names are compared with equalsTr() one by one, since an exact lookup would miss a
            // column name spelled differently but counted as equal. A field without a matching
            // column leaves an empty cell.
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                if (qx::equalsTr(it.key(), ku8(kListe[c])))
                    v = it.value();
            QTableWidgetItem *item = hucre(v, c == 1 ? Sutun::Onay : Sutun::Metin, false);
            // Contracts whose state is off stay in the list but are greyed across the whole row.
            if (!on)
                item->setForeground(grey);
            list_->setItem(i, c, item);
        }
        if (!ref.isEmpty() && list_->item(i, 0)->text() == ref)
            at = i;
    }
    list_->resizeColumnsToContents();
    // Column 1 is the first visible one, as the key column is hidden.
    if (at >= 0)
        list_->setCurrentCell(at, 1);
    menuDurumu();
    detayOku();
}

// Shows the lines of the selected contract. With nothing selected, or when reading fails, a blank
// record is shown, so the lines of the previous contract never remain under another one.
void frmdftbynkira01::detayOku()
{
    if (!list_)
        return;
    const QString ref = currentRef();
    DftrBynKira::Kart k;
    QString error;
    if (!ref.isEmpty() && !DftrBynKira::kartOku(mdlQuxorDB::puCn_ado(1), ref, &k, &error))
        k = DftrBynKira::Kart();
    satirlariGoster(lines_, k.satirlar, false);
}

void frmdftbynkira01::kartAc(bool yeni)
{
    if (!yeni) {
        // Enter and double-click arrive here without passing through the menu, so its disabled
        // state has to be checked by hand.
        const QAction *u = action(QStringLiteral("mnu_update_list"));
        if (!u || !u->isEnabled())
            return;
    }
    // The card lives only for this call. Its type and key go in before load(), which reads both.
    frmdftbynkira01 card(this);
    card.setMeType(1);
    card.setCardRef(yeni ? DftrBynKira::bosAnahtar() : currentRef());
    if (!card.load())
        return;
    (void)card.runModal();
    // A card closed without any save leaves the list and its selection untouched.
    if (card.success() == 1)
        listeOku(card.cardRef());
}

// Deletes the selected contract after a confirmation. The list is reread even when deleting fails,
// so it shows what the database holds, and the selection goes back to the first row.
void frmdftbynkira01::sil()
{
    const QString ref = currentRef();
    if (ref.isEmpty())
        return;
    if (!qx::Messages(objectName(), windowTitle()).ask(QStringLiteral("Seçili kira kaydı silinecek. Emin misiniz?"), true))
        return;
    QString error;
    if (!DftrBynKira::kartSil(mdlQuxorDB::puCn_ado(1), ref, &error))
        (void)qx::Messages(QStringLiteral("frmdftbynkira01"), windowTitle()).say(error, qx::IconExclamation);
    listeOku();
}

// List and card items share this dispatcher, as each window only builds its own half of the menu.
// Unknown keys go on to the base class.
void frmdftbynkira01::menuClick(const QString &key)
{
    if (key == QLatin1String("mnu_addnew_list"))
        kartAc(true);
    else if (key == QLatin1String("mnu_update_list"))
        kartAc(false);
    else if (key == QLatin1String("mnu_delete_list"))
        sil();
    else if (key == QLatin1String("mnu_save_card"))
        (void)kaydet();  // a refusal was shown
    else
        ModuleWindow::menuClick(key);
}

// Watches the list in one window and the card and line grids in the other. Returning true keeps
// the key from the grid, which would otherwise act on it too.
bool frmdftbynkira01::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Auto-repeat is left out so that holding Enter down does not open the card again and
        // again.
        if (watched == list_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !k->isAutoRepeat()) {
            kartAc(false);
            return true;
        }
        // Ctrl+Right goes from the contract to its lines and Ctrl+Left back. On the first visit
        // the cursor lands in column 1, because the month column cannot be edited.
        if (k->modifiers() == Qt::ControlModifier && k->key() == Qt::Key_Right && watched == card_) {
            lines_->setFocus();
            if (lines_->currentRow() < 0 && lines_->rowCount() > 0)
                lines_->setCurrentCell(0, 1);
            return true;
        }
        if (k->modifiers() == Qt::ControlModifier && k->key() == Qt::Key_Left && watched == lines_ && card_) {
            card_->setFocus();
            return true;
        }
        // F4 works only on the tax number row, whose present text is passed to the picker.
        if (watched == card_ && k->key() == Qt::Key_F4 && card_->currentRow() == kartSatiri(ku8("fld_02_tcknVknæ"))) {
            const auto picked = mdlDftrByn::gf_scr_cariList(this, card_->item(card_->currentRow(), 0)->text());
            if (picked) {
                // Only picked fields that have a row on the card are taken over; others give -1
                // and are skipped. These texts are set without the guard, so they mark the card as
                // changed just as typing does.
                for (auto it = picked->cbegin(); it != picked->cend(); ++it)
                    if (const int r = kartSatiri(it.key()); r >= 0)
                        card_->item(r, 0)->setText(it.value());
                card_->setCurrentCell(kartSatiri(ku8("fld_00_okod1æ")), 0);
            }
            // The key is used up even when nothing was picked.
            return true;
        }
    }
    return ModuleWindow::eventFilter(watched, event);
}

// Only a changed card asks. Cancel, or Yes followed by a refused save, keeps the window open with
// everything typed; No closes it and drops the changes.
void frmdftbynkira01::closeEvent(QCloseEvent *event)
{
    if (type_ == 1 && changed_) {
        qx::MessageRequest q;
        q.text = QStringLiteral("Değişiklikler kayıt edilecek emin misiniz?");
        q.title = windowTitle();
        q.buttons = qx::MsgYesNoCancel;
        q.icon = qx::IconQuestion;
        q.defaultButton = 1;
        const int answer = qx::showMessage(q);
        if (answer == qx::ResCancel || (answer == qx::ResYes && !kaydet())) {
            event->ignore();
            return;
        }
    }
    // Reached only when the card really closes. The copy option is stored whether or not the
    // contract was saved, since it belongs to the window and not to the record.
    if (type_ == 1) {
        const QAction *copy = action(QStringLiteral("mnu_copy_card"));
        (void)DftrBynKira::ps_xxx_regWrite(kartYolu(), QStringLiteral("mnu_copy_card"),
                                           copy && copy->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));  // an option lost is no harm
    }
    ModuleWindow::closeEvent(event);
}

#include "moc_frmdftbynkira01.cpp"
