// The tool grid's modes with rules of their own: the receipt and invoice
// card (1) keeping its amounts in step, the late-payment surcharge
// calculator (3) and the accounting-fee update (4).
#include "oto/FrmOtoToolGrid.h"

#include "oto/OtoRun.h"
#include "oto/core/MdlOto.h"
#include "oto/core/MdlOtoGecikme.h"
#include "oto/core/OtoMakbuz.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Lookups.h"
#include "ui/forms/CtlForm.h"
#include "ui/dialogs/MdlWQForm_InputBox.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDateTime>
#include <QtGui/QAction>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// These names serve twice: they tell which columns fall under the amount rule, and they are the
// fields copied to it and back. They are UTF-8 bytes, so each use has to go through fromUtf8.
const char *const kTutarlar[] = {"Brüt Tutar", "Kdv Oran", "Kdv Tutar", "Stopaj Oran", "Stopaj Tutar", "Toplam"};

}  // namespace

// --- mode 1: the receipt and invoice card ------------------------------------

void FrmOtoToolGrid::makbuzKartiHazirla()
{
    // Needs mode 1 and a loaded grid; otherwise it returns without touching anything.
    if (ToolGridTip != 1 || !cGridUbound)
        return;
    const QString code = value(QStringLiteral("Mükellef Kodu")).toString();
    // The title is derived from the code, so any title passed in with the values is replaced when
    // a code is present.
    if (!code.isEmpty() && keys_.contains(QStringLiteral("Ünvanı")))
        cGridUbound->setValueC(QStringLiteral("Ünvanı"), MdlQuxorGenel::CodeToName(code, MdlQuxorGenel::CodeTaxpayer));
    // A gross amount above zero is treated as if it had just been typed, which brings the other
    // amounts in step. With zero or an empty cell the loaded amounts stay as they are.
    if (value(QStringLiteral("Brüt Tutar")).toDouble() > 0)
        makbuzSonra(QStringLiteral("Brüt Tutar"));
    // The two columns exclude each other: the result 1 shows the send type and hides the serial
    // number, any other result does the reverse.
    const bool integrator = MdlOto::puEntegratorVar_int() == 1;
    if (GridColumn *c = GridUbound->columns().item(QStringLiteral("fld_02_belgeSeriNoæ")))
        c->setVisible(!integrator);
    if (GridColumn *c = GridUbound->columns().item(QStringLiteral("fld_00_sendTypeæ")))
        c->setVisible(integrator);
    checkOK();
}

// A trial run of the amount rule before the commit. It works on a copy and writes nothing to the
// card; makbuzSonra runs the rule again once the value is stored. Columns outside kTutarlar pass
// at once.
bool FrmOtoToolGrid::makbuzOnce(const QString &key, const QVariant &typed)
{
    bool amount = false;
    for (const char *k : kTutarlar)
        amount = amount || key == QString::fromUtf8(k);
    if (!amount)
        return true;
    QHash<QString, QVariant> card;
    for (const char *k : kTutarlar)
        card.insert(QString::fromUtf8(k), value(QString::fromUtf8(k)));
    // The grid still holds the old value at this point, so the typed one must go in after the
    // loop. With 1000 in the cell and 1500 typed, the rule has to see 1500.
    card.insert(key, typed);
    const MdlOto::TutarSonucu r = MdlOto::makbuzTutarKurali(Entegrasyon, key, &card);
    if (r.reddedildi) {
        qx::showMessage(r.metin, windowTitle(), qx::MsgOk, qx::IconExclamation);
        return false;
    }
    return true;
}

// Runs after the commit and so reads everything, including the changed column, from the card.
// afterCommit passes every column's key, and it is the rule's result that decides whether amounts
// are written.
void FrmOtoToolGrid::makbuzSonra(const QString &key)
{
    // A changed taxpayer code sets the title, or empties it when the code was cleared. The call
    // below then goes one level deep only, because "Brüt Tutar" does not enter this branch again.
    if (key == QStringLiteral("Mükellef Kodu")) {
        const QString code = value(key).toString();
        if (keys_.contains(QStringLiteral("Ünvanı")))
            cGridUbound->setValueC(QStringLiteral("Ünvanı"),
                                   code.isEmpty() ? QString() : MdlQuxorGenel::CodeToName(code, MdlQuxorGenel::CodeTaxpayer));
        // The fee the lookup filled in gives the other amounts.
        makbuzSonra(QStringLiteral("Brüt Tutar"));
        return;
    }
    QHash<QString, QVariant> card;
    for (const char *k : kTutarlar)
        card.insert(QString::fromUtf8(k), value(QString::fromUtf8(k)));
    // When the rule reports that it wrote nothing, the copy is dropped and the card keeps its
    // amounts.
    if (!MdlOto::makbuzTutarKurali(Entegrasyon, key, &card).yazildi)
        return;
    for (const char *k : kTutarlar) {
        const QString name = QString::fromUtf8(k);
        // A card template may leave out some of the amounts, so only columns it really has are
        // written.
        if (keys_.contains(name) && card.contains(name))
            cGridUbound->setValueC(name, card.value(name));
    }
}

// --- mode 3: the surcharge calculator ---------------------------------------------

bool FrmOtoToolGrid::loadGecikme()
{
    // This mode makes no OK or cancel button. Kmt1 stays null, and therefore checkOK and pressOK
    // return at once.
    const QString settings = QStringLiteral("Otomasyon\\Servis\\GecikmeZammi");
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(settings);
    QMenu *islem = chrome_->addMenu(QStringLiteral("&İşlemler"));
    addItem(islem, QStringLiteral("Ön İzleme"), QStringLiteral("Ön İzleme"));
    addItem(islem, QStringLiteral("Temizle"), QStringLiteral("Temizle"), QKeySequence(Qt::CTRL | Qt::Key_T));
    GridUbound = new GridControl(this);
    GridUbound->setObjectName(QStringLiteral("GridUbound"));
    lay->addWidget(GridUbound, 1);
    finishChrome(QString());
    GridUbound->setDataMode(99);
    GridUbound->setView(0);
    GridUbound->setAllowEdit(true);
    // Unlike the card, this grid holds many rows, which the user adds and deletes freely.
    GridUbound->setAllowAddNew(true);
    GridUbound->setAllowDelete(true);
    cGridUbound = new clsGridEX(this);
    cGridUbound->init(GridUbound, nullptr, this);
    cGridUbound->setUbIsData(true);
    // The order here is the order of the grid's columns, of keys_ and of each row in store_.
    // Counted from 0, "Tutar" is value 4 and "Toplam" value 6, so moving an entry also shifts what
    // readers of gecikmeDeposu() get.
    const struct {
        const char *key;
        int kind;  // 0 text, 1 check, 2 date, 3 amount
        bool editable;
    } columns[] = {{"Vergi Adı", 0, true},        {"3505'e Tabi", 1, true},      {"Vadesi", 2, true},
                   {"Ödeme Tarihi", 2, true},     {"Tutar", 3, true},            {"Gecikme Zammı", 3, false},
                   {"Toplam", 3, false}};
    for (const auto &k : columns) {
        GridColumn *c = GridUbound->columns().add(QString::fromUtf8(k.key));
        c->setCaption(QString::fromUtf8(k.key));
        c->setWidth(k.kind == 1 ? 1000 : 1350);
        if (k.kind == 1) {
            c->setColumnType(GridCodes::ColCheckBox);
            c->setDefaultValue(true);
        } else if (k.kind == 2) {
            c->setEditType(GridCodes::EditCalendar);
            c->setSortType(GridCodes::SortDate);
            c->setFormat(QStringLiteral("dd.mm.yyyy"));
            // The date is taken once, when the window is loaded, and then serves as the default
            // for new rows.
            if (QString::fromUtf8(k.key) == QStringLiteral("Ödeme Tarihi"))
                c->setDefaultValue(QDate::currentDate());
        } else if (k.kind == 3) {
            c->setFormat(QStringLiteral("#,##0.00"));
            c->setTextAlignment(2);
            c->setDefaultValue(0.0);
        }
        // The surcharge and the total are calculated, so the user can neither edit nor select
        // them.
        if (!k.editable) {
            c->setEditType(GridCodes::EditNone);
            c->setSelectable(false);
        }
        keys_ << c->key();
    }
    cGridUbound->colSum_SET(QStringLiteral("Toplam"), {QStringLiteral("Tutar"), QStringLiteral("Gecikme Zammı")});
    store_.clear();
    connect(GridUbound, &GridControl::afterCellCommit, this, [this](int colIndex) {
        const GridColumn *c = GridUbound->columns().item(colIndex);
        if (!c)
            return;
        // The column just committed is left out of the defaults below, so what the user entered
        // there is not overwritten, even if it was emptied.
        const QString key = c->key();
        // A new row starts ticked and paid today.
        if (GridUbound->isNewRowPosition(GridUbound->row()))
            for (const QString &k : {QStringLiteral("3505'e Tabi"), QStringLiteral("Ödeme Tarihi")})
                if (k != key && qx::isEmptyOrNull(value(k)))
                    cGridUbound->setValueC(k, GridUbound->columns().item(k)->defaultValue());
        // Only these four inputs affect the surcharge; changing the tax name starts no
        // calculation.
        if (key == QStringLiteral("Tutar") || key == QStringLiteral("3505'e Tabi") || key == QStringLiteral("Vadesi") ||
            key == QStringLiteral("Ödeme Tarihi"))
            gecikmeSatiri(GridUbound->row());
    });
    // The store follows the grid: rows added, updated or deleted.
    const auto follow = [this] {
        // The store is rebuilt in full each time, so a deleted row needs no index bookkeeping.
        // Grid row r, counted from 1, lands at index r - 1.
        store_.clear();
        for (int r = 1; r <= cGridUbound->ubItemCount(); ++r) {
            QVariantList row;
            for (const QString &k : std::as_const(keys_))
                row << cGridUbound->ubValues(k, r);
            store_ << row;
        }
        // Nothing to clear on an empty store.
        if (QAction *a = action(QStringLiteral("Temizle")))
            a->setEnabled(!store_.isEmpty());
    };
    connect(GridUbound, &GridControl::rowChanged, this, follow);
    connect(GridUbound, &GridControl::afterRowCommit, this, follow);
    setCaption(QStringLiteral("Gecikme Zammı Hesaplama"));
    (void)cGridUbound->rebindEX();
    // Called once by hand, so that the "Temizle" item is already disabled when the window opens
    // empty.
    follow();
    pressedOK_ = false;
    return true;
}

void FrmOtoToolGrid::gecikmeSatiri(int row)
{
    // Row 0 is skipped. For any other number the values are read and written through the current
    // row, so `row` must be the current one.
    if (row == 0)
        return;
    const QVariant due = value(QStringLiteral("Vadesi"));
    // Without a due date the surcharge stays 0 and the total equals the amount. That also resets a
    // row whose due date was cleared.
    double surcharge = 0;
    if (due.isValid() && !due.toString().isEmpty()) {
        QString error;
        const auto rates = MdlOto::ortakGecikmeTablosu(&error);
        // Without a rate table the function leaves before writing, so the row keeps its former
        // surcharge and total.
        if (!rates) {
            qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
            return;
        }
        // The calculation also hands back the rate, which is not used here; only the surcharge
        // goes into the row.
        double rate = 0;
        (void)MdlOto::MdlOtoGecikme(rates).GecZamHesapla(due, value(QStringLiteral("Ödeme Tarihi")),
                                                        value(QStringLiteral("Tutar")).toDouble(),
                                                        value(QStringLiteral("3505'e Tabi")).toBool(), rate, surcharge);
    }
    // A row without its due day has no surcharge yet.
    cGridUbound->setValueC(QStringLiteral("Gecikme Zammı"), surcharge);
    // An amount of 1000 with a surcharge of 45.50 gives 1045.50.
    cGridUbound->setValueC(QStringLiteral("Toplam"), value(QStringLiteral("Tutar")).toDouble() + surcharge);
    // With 3 stored rows, row 3 replaces index 2 and row 4 is appended. Row 5 would leave a gap
    // and is not stored here; the next rebuild from the grid picks it up. Negative row numbers are
    // calculated but not stored.
    if (row > 0 && row - 1 <= store_.size()) {
        QVariantList values;
        for (const QString &k : std::as_const(keys_))
            values << value(k);
        if (row - 1 < store_.size())
            store_[row - 1] = values;
        else
            store_ << values;
    }
}

void FrmOtoToolGrid::gecikmeOnIzleme()
{
    bool cancelled = false;
    const QString name =
        MdlWQForm::gInputBox(QStringLiteral("Ünvanı Giriniz."), QStringLiteral("Gecikme Zammı"), QString(), 0, QString(), cancelled);
    // Cancelling leaves the header texts as they were. An empty name that was confirmed still goes
    // on to the preview.
    if (cancelled)
        return;
    // `p` is a reference to the grid's own properties, so the three header texts must be set
    // before the preview is opened and remain there until the next one replaces them.
    GridPrinterProperties &p = GridUbound->printerProperties();
    p.headerTexts[0] = QStringLiteral("Gecikme Zammı Dökümü");
    p.headerTexts[1] = QStringLiteral("Ünvanı : ") + name;
    p.headerTexts[2] = QStringLiteral("Tarih : ") + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    MdlWQForm::gAracAl(QStringLiteral("Ön İzleme"), cGridUbound);
}

bool FrmOtoToolGrid::gecikmeMenu(const QString &key)
{
    // The mode is tested first, because the code below uses the card grid, which the list modes do
    // not have. The result tells menuClick whether the key was handled here.
    if (ToolGridTip != 3)
        return false;
    if (key == QStringLiteral("Ön İzleme")) {
        gecikmeOnIzleme();
    } else if (key == QStringLiteral("Temizle")) {
        (void)GridUbound->endCellEdit(false);
        // The open edit is ended before the rows go, then the grid is bound again to show the
        // empty state. The store is cleared directly, without waiting for a signal from the grid.
        cGridUbound->ubErase();
        (void)cGridUbound->rebindEX();  // an empty unbound store
        store_.clear();
        if (QAction *a = action(QStringLiteral("Temizle")))
            a->setEnabled(false);
    } else {
        return false;
    }
    return true;
}

// --- mode 4: the accounting-fee update ------------------------------------------------

bool FrmOtoToolGrid::loadUcret()
{
    // The settings path is fixed here, so RegAdres has no effect in this mode.
    const QString settings = QStringLiteral("Otomasyon\\Servis\\MuhasebeUcretleriGuncelleme");
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(settings);
    GridAdo = new GridControl(this);
    GridAdo->setObjectName(QStringLiteral("GridAdo"));
    lay->addWidget(GridAdo, 1);
    OtoToolGrid::dugmeler(this, lay, QStringLiteral("Tamam"), &Kmt1, &Kmt0);
    // dugmeler always makes both buttons. Hiding this one also makes pressOK refuse, so the window
    // is never reported as confirmed.
    Kmt1->hide();
    connect(Kmt0, &QPushButton::clicked, this, [this] { FormClosed(0); });
    Kmt0->setText(QStringLiteral("Kapat"));
    finishChrome(QString());
    setCaption(QStringLiteral("Muhasebe Ücretleri Güncelleme"));
    GridAdo->setDataMode(1);
    // The field name binds the column to the table, and the caption is only what the user sees:
    // "Muhasebe Ücreti 1" appears as "Ücret 1".
    const struct {
        const char *field, *caption;
        bool editable;
    } columns[] = {{"Mükellef Kodu", "Mükellef Kodu", false},
                   {"Adı", "Adı", false},
                   {"Soyadı (Ünvanı)", "Soyadı (Ünvanı)", false},
                   {"Muhasebe Ücreti 1", "Ücret 1", true},
                   {"Muhasebe Ücreti 2", "Ücret 2", true}};
    for (const auto &k : columns) {
        GridColumn *c = GridAdo->columns().add(QString::fromUtf8(k.field));
        c->setDataField(QString::fromUtf8(k.field));
        c->setCaption(QString::fromUtf8(k.caption));
        // Of the five columns only the two fees get the amount format, a width and an alignment of
        // their own.
        if (k.editable) {
            c->setFormat(QStringLiteral("#,##0.00"));
            c->setWidth(1500);
            c->setTextAlignment(2);
        }
    }
    // Existing rows can be changed, but none added or deleted, because each stands for a taxpayer
    // record.
    GridAdo->setAllowEdit(true);
    GridAdo->setAllowAddNew(false);
    GridAdo->setAllowDelete(false);
    cGridAdo = new clsGridEX(this);
    cGridAdo->init(GridAdo, nullptr, this);
    // The three columns that identify the taxpayer cannot be selected, which leaves the two fee
    // columns for entry.
    for (const char *k : {"Mükellef Kodu", "Adı", "Soyadı (Ünvanı)"})
        cGridAdo->setColSelectable(QString::fromUtf8(k), false);
    listCn_ = mdlQuxorDB::puCn_ado(1);
    // Both the connection and the link are members, since the grid keeps working on the rows after
    // this function has returned.
    link_ = std::make_unique<DbGridConnection>(listCn_);
    // The connection is tested before the binding, so a null one ends in the same message as a
    // failed query. Only taxpayers flagged as having an accounting card are listed, in the order
    // of their code.
    if (!listCn_ || !cGridAdo->rebindEX(link_.get(), QStringLiteral("SELECT * FROM Mukellef WHERE ( [Muhasebe Hesap Kartı] = True ) "
                                                                     "ORDER BY [Mükellef Kodu]"))) {
        qx::showMessage(QStringLiteral("Muhasebe kartı olan mükellefler okunamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    pressedOK_ = false;
    return true;
}
