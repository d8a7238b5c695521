/*
 * Shows one of the office's lists in a grid and lets the user maintain it or pick a row from it.
 * load() builds the menus, the grid and the optional month list, opens the database and binds the
 * rows; FormTip, formIslemTip, defKod and whereClause are read there, so they must be set before
 * it. Afterwards row changes lead to enableCommands(), while menu picks, Enter and double clicks
 * lead through menuClick() and activateRow() to the add, update and delete methods, which bind the
 * list again. Once mkb_ is set, commands go to the receipt methods first. pressedOK_ tells the
 * caller how a pick ended.
 */
#include "oto/FrmOtoKayit.h"

#include "oto/FrmOtoToolGrid.h"

#include "oto/MdlOto_Grid.h"
#include "oto/MdlOto_Kayit.h"
#include "oto/MdlOto_Pencere.h"
#include "oto/OtoRun.h"
#include "oto/frmotoEntegrasyon.h"
#include "oto/core/MdlOto.h"
#include "oto/core/OtoKurallar.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// One entry per FormTip: query, the titles and settings keys of record and pick mode, and the name
// of the column template. The position is the index, so the blank entry 4 must stay or the groups
// would no longer sit at 5.
struct Tur {
    const char *sql, *record, *pick, *recordKey, *pickKey, *sablon;
};
// By FormTip (4, the receipts, has a window of its own).
const Tur kTurler[] = {
    {"SELECT * FROM Vergi_Daireleri ", "Vergi Daireleri", "Vergi Daire Listesi", "Otomasyon\\Kayit\\VergiDaireleri",
     "Otomasyon\\Liste\\VergiDaireleri", "GridVrgDaire"},
    {"SELECT * FROM SSK_Mudurlukleri ", "SGK Müdürlükleri", "SGK Müdürlükleri Listesi", "Otomasyon\\Kayit\\SSKMudurlukleri",
     "Otomasyon\\Liste\\SSKMudurlukleri", "GridSskDaire"},
    {"SELECT * FROM [Vergi_Turleri] ", "Vergi Türleri", "Vergi Türleri Listesi", "Otomasyon\\Kayit\\VergiTurleri",
     "Otomasyon\\Liste\\VergiTurleri", "GridVergiTurleri"},
    {"SELECT * FROM Mukellef ", "Mükellef Kayıt İşlemleri", "Mükellef  Listesi", "Otomasyon\\Kayit\\MukellefKayitIslemleri",
     "Otomasyon\\Liste\\MukellefKayitIslemleri", "GridMukellef"},
    {"", "", "", "", "", ""},
    {"SELECT * FROM [Mukellef_Grup] WHERE [Kodu] <> '(Yok)'", "Grup Kayıtları", "Grup Kayıtları Listesi",
     "Otomasyon\\Kayit\\GrupKayitları", "Otomasyon\\Kayit\\GrupKayitları", "GridGrup"},
};

QString u8(const char *s) { return QString::fromUtf8(s); }

}  // namespace

// Sets only the name, module and size. The contents wait for load(), because they depend on public
// fields the caller fills in after construction.
FrmOtoKayit::FrmOtoKayit(QWidget *parent) : ModuleWindow(parent, OtoRun::modul())
{
    setObjectName(QStringLiteral("FrmOtoKayit"));
    setProperty("quxorModule", 6);
    resize(900, 560);
}

FrmOtoKayit::~FrmOtoKayit() { pressedOK_ = false; }

// The field that bind() sorts by, findQuick_bln() searches and secilenKod() reads, so it has to
// exist both in the kind's query and among its grid columns.
QString FrmOtoKayit::keyColumn() const
{
    return FormTip == 3 ? QStringLiteral("Mükellef Kodu") : FormTip == 4 ? QStringLiteral("RowId") : QStringLiteral("Kodu");
}

// Returns false as soon as a step fails. This can happen after menus and grid are already built,
// so the caller has to test the result before using the window.
bool FrmOtoKayit::load()
{
    QX_TRACE("FrmOtoKayit", "Form_Load");
    if (FormTip == 4 && formIslemTip == 0)
        return prVoucherFormLoad();
    // Keeps the index into kTurler within 0 to 5. FormTip 4 gets this far only when formIslemTip
    // is not 0, and its blank entry could not fill a list.
    if (FormTip < 0 || FormTip > 5 || FormTip == 4) {
        MdlWQForm::gNotInThisVersion(QStringLiteral("Fatura / Makbuz"), QStringLiteral("Muhasebe Ofis Otomasyonu"));
        return false;
    }
    const Tur &t = kTurler[FormTip];
    const bool pick = formIslemTip == 1;
    const QString settings = u8(pick ? t.pickKey : t.recordKey);
    setOptionsKey(settings, UserSettings);
    setWindowTitle(u8(pick ? t.pick : t.record));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(settings);
    QMenu *islem = chrome_->addMenu(QStringLiteral("&İşlemler"));
    addItem(islem, QStringLiteral("Kayıt_Ekle"), QStringLiteral("Kayıt Ekle"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    addItem(islem, QStringLiteral("Kayıt_Güncelle"), QStringLiteral("Kayıt Güncelle"), QKeySequence(Qt::CTRL | Qt::Key_G));
    if (!pick)
        addItem(islem, QStringLiteral("Kayıt_Sil"), QStringLiteral("Kayıt Sil"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2));
    if (!pick && FormTip == 3) {
        // The posting settings of the current client (or the office's own record).
        islem->addSeparator();
        addItem(islem, QStringLiteral("Entegrasyon_Parametreleri"), QStringLiteral("Entegrasyon Parametreleri"));
    }
    QMenu *araclar = chrome_->addMenu(QStringLiteral("&Araçlar"));
    addItem(araclar, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    addItem(araclar, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(araclar, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    if (FormTip != 5) {
        addItem(araclar, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));
        addItem(araclar, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));
    }
    auto *body = new QHBoxLayout;
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    body->addWidget(grid_, 1);
    if (isAySecim) {
        months_ = new QListWidget(this);
        months_->setObjectName(QStringLiteral("GridAy"));
        months_->setMaximumWidth(140);
        // The month names are Turkish like the rest of the window, whatever the system language
        // is.
        const QLocale tr(QLocale::Turkish, QLocale::Turkey);
        for (int m = 1; m <= 12; ++m) {
            auto *item = new QListWidgetItem(tr.monthName(m, QLocale::LongFormat), months_);
            // The month number travels with the item, so secilenAy() depends neither on the row
            // nor on the text.
            item->setData(Qt::UserRole, m);
        }
        // Rows count from 0 and months from 1: a baslangicAyi of 3 selects row 2, while 0 or 13
        // falls back to the current month.
        const int start = baslangicAyi >= 1 && baslangicAyi <= 12 ? baslangicAyi : QDate::currentDate().month();
        months_->setCurrentRow(start - 1);
        months_->installEventFilter(this);
        connect(months_, &QListWidget::itemDoubleClicked, this, [this] { TamamHallet(); });
        body->addWidget(months_);
    }
    lay->addLayout(body, 1);
    // Both buttons close the window in the same way, so pressedOK_, set before FormClosed(), is
    // what tells a choice from a cancel.
    if (pick) {
        OtoToolGrid::dugmeler(this, lay, QStringLiteral("Seç"), &Kmt1, &Kmt0);
        connect(Kmt1, &QPushButton::clicked, this, [this] {
            pressedOK_ = true;
            FormClosed(0);
        });
        connect(Kmt0, &QPushButton::clicked, this, [this] {
            pressedOK_ = false;
            FormClosed(0);
        });
    }
    finishChrome(QString());
    cn_ = OtoKayit::vergiDosyasi(windowTitle());
    if (!cn_)
        return false;
    // The columns of the kind's template, bound by their fields.
    for (const OtoGrid::Kolon &k : MdlOtoGrid::sablonKolonlari(u8(t.sablon))) {
        if (k.ayirac || k.gizli)
            continue;
        GridColumn *c = grid_->columns().add(k.alan);
        c->setDataField(k.alan);
        c->setCaption(k.baslik);
        if (k.tur == OtoGrid::Tur::Mantik)
            c->setColumnType(GridCodes::ColCheckBox);
        else if (k.tur == OtoGrid::Tur::Liste && !k.liste.startsWith(QLatin1String("SELECT"))) {
            // Only literal lists get here. A column whose list is a SELECT receives no value list
            // in this loop.
            c->setHasValueList(true);
            // The list shows a coded column by its name ("3 - 03-Aylık …"), not its number.
            c->setReplaceValues(true);
            // Items are "key=text" parted by bars: "3=Aylık|X=Yok" adds the integer 3 with "Aylık"
            // and the string "X" with "Yok". Whole-number keys are turned into integers, other
            // keys stay text, and empty items are dropped.
            for (const QString &item : k.liste.split(u'|', Qt::SkipEmptyParts)) {
                bool number = false;
                const int n = item.section(u'=', 0, 0).toInt(&number);
                c->valueList().add(number ? QVariant(n) : QVariant(item.section(u'=', 0, 0)), item.section(u'=', 1));
            }
        }
    }
    grid_->setDataMode(1);
    // Cells are read-only here; rows change through the cards that prRecordProcess() opens and
    // through kayitSil().
    grid_->setAllowEdit(false);

    grid_->setAllowAddNew(false);
    grid_->setAllowDelete(false);
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    if (FormTip == 2)
        for (const char *k : {"Tahakkuk Son Günü", "Ödeme Son Günü"})
            OtoKayit::VListRead_Days(gx_, u8(k));
    // whereClause holds the bare condition without the word WHERE. The queries of kinds 0 to 3 end
    // in a space, so "X = 1" for the clients gives "SELECT * FROM Mukellef WHERE X = 1". The group
    // query has its own WHERE, and a second one would break it, so kind 5 ignores the field.
    sql_ = u8(t.sql);
    if (FormTip <= 3 && !whereClause.trimmed().isEmpty())
        sql_ += QStringLiteral("WHERE ") + whereClause;
    if (!bind())
        return false;
    gx_->setIsSearchKey(true);
    if (!defKod.isEmpty())
        (void)gx_->findQuick_bln(keyColumn(), 0, defKod);
    // Enter and a double click update (record mode) or confirm (pick mode);
    // the Right arrow goes to the month list.
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        // Key combinations pass through untouched; only the bare keys are taken over.
        if (*shift != 0)
            return;
        if (*key == 13) {
            *key = 0;
            activateRow();
        } else if (*key == 39 && months_) {
            *key = 0;
            months_->setFocus();
        }
    });
    connect(gx_, &clsGridEX::dblClickCell, this, &FrmOtoKayit::activateRow);
    connect(grid_, &GridControl::rowChanged, this, [this](int) { enableCommands(); });
    connect(grid_, &GridControl::currentCellChanged, this, [this](int, int) { enableCommands(); });
    if (gx_->rowCount() > 0 && grid_->row() <= 0)
        grid_->setRow(1);
    enableCommands();
    grid_->setFocus();
    return true;
}

// Runs again after every change to the list, since the grid shows what was read at the last call.
// The reload does not keep the current row by itself; prRecordProcess() looks the key up again
// afterwards.
bool FrmOtoKayit::bind()
{
    link_ = std::make_unique<DbGridConnection>(cn_);
    // For the tax offices this adds " ORDER BY [Kodu]" to the query. FormTip 4 uses sql_ as it
    // stands.
    const QString sorted = FormTip == 4 ? sql_ : sql_ + QStringLiteral(" ORDER BY [") + keyColumn() + u']';
    grid_->setTag(sql_ + QStringLiteral(" · "));
    if (!gx_->rebindEX(link_.get(), sorted)) {
        qx::showMessage(QStringLiteral("'%1' listesi okunamadı.").arg(windowTitle()), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    return true;
}

// Also gives an empty string before load() has created the grid wrapper, so callers need just one
// test for "no row".
QString FrmOtoKayit::secilenKod() const
{
    return gx_ && gx_->rowCount() > 0 && grid_->row() > 0 ? gx_->valueC(keyColumn()).toString() : QString();
}

int FrmOtoKayit::secilenAy() const
{
    return months_ && months_->currentItem() ? months_->currentItem()->data(Qt::UserRole).toInt() : 0;
}

void FrmOtoKayit::enableCommands()
{
    if (mkb_) {
        prMenuDurumu();
        return;
    }
    const bool row = !secilenKod().isEmpty();
    // The office's own record cannot be updated from this list. prRecordProcess() repeats the
    // test, because Enter and double clicks reach it without going through the menu action.
    const bool own = FormTip == 3 && MdlOto::OTO_IsMaliMusavir(secilenKod());
    // Actions are found by key and may be missing: pick mode has no delete item, and the posting
    // settings exist only for clients in record mode.
    if (QAction *a = action(QStringLiteral("Kayıt_Güncelle")))
        a->setEnabled(row && !own);
    if (QAction *a = action(QStringLiteral("Kayıt_Sil")); a && FormTip != 3)
        a->setEnabled(row);
    if (QAction *a = action(QStringLiteral("Entegrasyon_Parametreleri")))
        a->setEnabled(row);
    if (Kmt1)
        Kmt1->setEnabled(gx_ && gx_->rowCount() > 0);
}

// Clicks the button instead of closing directly, so Enter and double clicks run the same handler.
// In record mode Kmt1 is null and nothing happens.
void FrmOtoKayit::TamamHallet()
{
    if (Kmt1 && Kmt1->isVisible() && Kmt1->isEnabled())
        Kmt1->click();
}

void FrmOtoKayit::prRecordProcess(bool add)
{
    QX_TRACE("FrmOtoKayit", "prRecordProcess");
    // The same variable goes to the card and is then used for the search after the reload. It
    // starts empty when adding.
    QString code = add ? QString() : secilenKod();
    if (!add && (code.isEmpty() || (FormTip == 3 && MdlOto::OTO_IsMaliMusavir(code))))
        return;
    bool done = false;
    switch (FormTip) {
    case 0:
    case 1:
    case 2:
        done = OtoKayit::KayitIslem_Diger(code, FormTip, chrome_ ? chrome_->form() : nullptr);
        break;
    case 3:
        done = OtoPencere::KayitIslem_Mukellef(code, add ? QStringLiteral("Mükellef Kartı (Yeni Kayıt)")
                                                        : QStringLiteral("Mükellef Kartı (Kayıt Güncelleme)"));
        break;
    case 5:
        done = OtoKayit::prGroupRecord_bln(code);
        break;
    default:
        break;
    }
    if (!done || MdlCtlForm::puQuit_bln())
        return;
    if (bind())
        (void)gx_->findQuick_bln(keyColumn(), 0, code);
    enableCommands();
}

// Asks once in general, then lets silmeKarari() judge this record. The verdict can stop silently,
// refuse with a message, report an error, ask a second question or allow the deletion at once.
void FrmOtoKayit::kayitSil()
{
    const QString code = secilenKod();
    if (code.isEmpty())
        return;
    const auto ask = [this](const QString &text, const QString &title) {
        qx::MessageRequest req;
        req.text = text;
        req.title = title.isEmpty() ? windowTitle() : title;
        req.buttons = qx::MsgYesNo;
        req.icon = qx::IconQuestion;
        req.source = objectName();
        return qx::showMessage(req) == qx::ResYes;
    };
    if (!ask(QStringLiteral("Seçili kayıt(lar) silinecek emin misiniz?"), QString()))
        return;
    // The extra connection is fetched for clients only; the other kinds pass null.
    const MdlOto::SilmeKarari k =
        MdlOto::silmeKarari(FormTip, code, mdlQuxorDB::puYil_int(), cn_, FormTip == 3 ? mdlQuxorDB::puCn_ado(7) : nullptr);
    switch (k.tur) {
    case MdlOto::SilmeKarari::SessizKalsin:
        return;
    case MdlOto::SilmeKarari::Reddet:
        if (k.kendiKapanir)
            MdlWQForm::gMsgWaitBox(k.metin, 2, true, windowTitle());
        else
            qx::showMessage(k.metin, k.baslik.isEmpty() ? windowTitle() : k.baslik, qx::MsgOk,
                            FormTip == 3 ? qx::IconExclamation : qx::IconCritical);
        return;
    case MdlOto::SilmeKarari::Hata:
        qx::showMessage(k.metin, windowTitle(), qx::MsgOk, qx::IconCritical);
        return;
    case MdlOto::SilmeKarari::Sor:
        if (!ask(k.metin, k.baslik))
            return;
        // A second yes leads to the same deletion as the verdict that needs no question.
        break;
    case MdlOto::SilmeKarari::Sil:
        break;
    }
    QString error;
    if (!MdlOto::kaydiSil(FormTip, code, cn_, &error)) {
        qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
        return;
    }
    (void)bind();
    enableCommands();
}

// The receipt menu gets the key first and ends the matter if it returns true. Each branch below
// releases the busy cursor before it opens a dialog, so the user does not work in it under a wait
// cursor.
void FrmOtoKayit::menuClick(const QString &key)
{
    if (makbuzMenu(key))
        return;
    WindowKit::BusyCursor busy;
    if (key == QStringLiteral("Kayıt_Ekle") || key == QStringLiteral("Kayıt_Güncelle")) {
        busy.release();
        prRecordProcess(key == QStringLiteral("Kayıt_Ekle"));
    } else if (key == QStringLiteral("Kayıt_Sil")) {
        busy.release();
        kayitSil();
    } else if (key == QStringLiteral("Entegrasyon_Parametreleri")) {
        busy.release();
        if (!secilenKod().isEmpty())
            frmotoEntegrasyon::ac(this, secilenKod());
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        busy.release();
        MdlWQForm::gAracAl(key);
    } else if (key == QStringLiteral("Alanlar ve Özellikler") || key == QLatin1String("Arama") || key == QLatin1String("Filtre")) {
        busy.release();
        MdlWQForm::gAracAl(key, gx_);
    }
}

// Pick mode is tested first, so a row in a pick list is confirmed and never opened for update.
void FrmOtoKayit::activateRow()
{
    if (formIslemTip == 1)
        TamamHallet();
    else if (mkb_)
        (void)makbuzMenu(QStringLiteral("Kayıt_Güncelle"));
    else if (gx_->rowCount() > 0)
        prRecordProcess(false);
}

// Returning true keeps the month list from handling the key itself. Left is the way back to the
// grid, the counterpart of the Right arrow set up in load().
bool FrmOtoKayit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == months_) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            TamamHallet();
            return true;
        }
        if (k->key() == Qt::Key_Left) {
            grid_->setFocus();
            return true;
        }
    }
    return ModuleWindow::eventFilter(watched, event);
}

#include "moc_FrmOtoKayit.cpp"
