/*
 * One window class has three uses, chosen by form_: 0 lists the fixed assets with the movements
 * and card of the current one, 1 enters a purchase, 2 a sale. In the main mode menuClick leads to
 * the period runs, deletions, reports and openEntry, which runs a second instance and then reads
 * the list again. readList swaps the record set and ends in rowChanged, which refreshes movements,
 * card and menu state. In the entry modes editors_ maps field names to widgets, entryValues reads
 * them, entryChanged derives dependent fields and saveEntry stores the result.
 */
#include "muh/FrmMuhDemirbas.h"

#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MuhGridColumn.h"
#include "ui/services/ModuleMenu.h"
#include "muh/MuhPencere.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "muh/core/MuhDb.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "reports/ReportJob.h"
#include "muh/core/mdlDemirbas.h"
#include "muh/core/mdlDemirbas_Defter.h"
#include "muh/core/mdlDemirbas_Kart.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridConnection.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtGui/QActionGroup>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

using namespace mdlDemirbas;

namespace {

// Serves twice: as the label text while no period is chosen, and, read back from that label, as
// the message of the commands that need a period.
const QString kNoPeriod = QStringLiteral("dönem seçilmeli!...");

using MuhGrid::col;

// Makes a column show the names of a lookup table in place of its numeric keys: RowId is the
// stored value, Adı the text. The table name goes into the SQL as it stands, so callers pass fixed
// names. The lookup tables are read from connection 2, not from the asset database.
void dmValueList(GridColumn *c, const QString &table)
{
    c->setHasValueList(true);
    c->setReplaceValues(true);
    for (const auto &it : mdlQuxorDB::puValueListItems(QStringLiteral("SELECT RowId, [Adı] FROM ") + table +
                                                           QStringLiteral(" ORDER BY RowId"),
                                                       mdlQuxorDB::puCn_ado(2)))
        c->valueList().add(it.value, it.text);
}

// Yes is the value -1 here, not 1. A 1 in the data would match neither entry of the list.
void dmYesNo(GridColumn *c)
{
    c->setHasValueList(true);
    c->setReplaceValues(true);
    c->valueList().add(-1, QStringLiteral("Evet"));
    c->valueList().add(0, QStringLiteral("Hayır"));
}

// Turns a query result into a record set the grids can show. The columns are all declared as Text,
// so number and date handling rests on the sort type and format given to the grid columns. An
// empty result gives a record set without rows, which is how showMovements clears its grid.
std::shared_ptr<GridRowsRecordSet> dmRecords(const qx::DbRows &rows, const QString &source)
{
    QVector<QVector<QVariant>> data;
    data.reserve(int(rows.rows.size()));
    for (const auto &r : rows.rows)
        data << r;
    return std::make_shared<GridRowsRecordSet>(rows.columns, QVector<int>(rows.columns.size(), GridDataType::Text),
                                               std::move(data), source);
}

// One way to the message box for the whole window, with the arguments in a different order from
// sayTitled: here timeout comes before defaultButton. The return value is the button pressed and
// matters only for the Yes/No questions.
int dmMessage(const QString &text, int icon = qx::IconInformation, int buttons = qx::MsgOk, int timeout = 0,
              int defaultButton = 0, const QString &title = QString())
{
    return qx::Messages(QStringLiteral("FrmMuhDemirbas")).sayTitled(title, text, icon, buttons, defaultButton, timeout);
}

// An amount or rate the Turkish way: "1.234,50".
QString dmAmountText(const QVariant &v)
{
    return QLocale(QLocale::Turkish).toString(mdlMainLibrary::gf_dbl_toDouble(v), 'f', 2);
}

// Dates are held as day numbers. Anything below 1, such as the 0 of an unset date, gives an empty
// text instead of a date nobody entered.
QString dmDateText(const QVariant &day)
{
    const double d = mdlMainLibrary::gf_dbl_toDouble(day);
    return d >= 1 ? qx::dateOfDayNumber(d).toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

}  // namespace

// --- construction ------------------------------------------------------------------

FrmMuhDemirbas::FrmMuhDemirbas(int form, QWidget *parent) : ModuleWindow(parent, MuhPencere::modul()), form_(form)
{
    QX_TRACE("FrmMuhDemirbas", "Form_Load");
    setObjectName(QStringLiteral("FrmMuhDemirbas"));
    setProperty("quxorModule", 3);
    setWindowTitle(QStringLiteral("Demirbaş İşlemleri"));
    cnMuk_ = mdlQuxorDB::puCn_ado(1);
    cnDbas_ = mdlQuxorDB::puCn_ado(4);
    setOptionsKey(QStringLiteral("Demirbas"), TaxpayerYear);
    // The order matters here. setPeriod writes to the period label and switches menu items, and
    // readList ends in rowChanged, which needs the grids, the card label and the actions, so menu
    // and body must both be built first.
    if (form_ == 0) {
        resize(1150, 680);
        makeChrome(QStringLiteral("Muhasebe\\servis\\demirbas"));
        buildMainMenu();
        buildMain();
        chrome_->finish();
        setPeriod(0);
        readList();
        list_->tableView()->setFocus();
    } else {
        resize(640, 480);
        // Form 1 is the purchase; any other value but 0 builds the sale. The menu keys differ
        // between the two, and saveAction picks the matching one.
        makeChrome(form_ == 1 ? QStringLiteral("Muhasebe\\servis\\demirbas\\alis")
                              : QStringLiteral("Muhasebe\\servis\\demirbas\\satis"));
        const bool alis = form_ == 1;
        QMenu *m = chrome_->addMenu(alis ? QStringLiteral("Alış") : QStringLiteral("Satış"));
        addItem(m, alis ? QStringLiteral("keyMenuAlisKayit") : QStringLiteral("keyMenuSatisKayit"), QStringLiteral("&Kayıt"),
                QKeySequence(Qt::CTRL | Qt::Key_K));
        addItem(m, alis ? QStringLiteral("keyMenuAlisVazgec") : QStringLiteral("keyMenuSatisVazgec"), QStringLiteral("&Vazgeç"));
        addItem(m, alis ? QStringLiteral("keyCalcAlis") : QStringLiteral("keyCalcSatis"), QStringLiteral("Hesap Makinası"),
                QKeySequence(Qt::CTRL | Qt::Key_F9));
        buildEntry();
        chrome_->finish();
    }
}

FrmMuhDemirbas::~FrmMuhDemirbas() = default;

// Gives the save item of the entry modes only. updateSaveEnabled and saveEntry both allow for a
// null result.
QAction *FrmMuhDemirbas::saveAction() const
{
    return action(form_ == 1 ? QStringLiteral("keyMenuAlisKayit") : QStringLiteral("keyMenuSatisKayit"));
}

// Stores the asset code and, in the sale mode, loads that asset's card into the editors. In the
// purchase mode it only keeps the code. The editors already exist at this point, since the
// constructor builds them.
void FrmMuhDemirbas::setPupDmrbsKod(const QString &code)
{
    kod_ = code;
    if (form_ != 2 || !cnDbas_)
        return;
    // The sale entry shows the asset it sells.
    qx::DbRows r;
    qx::DbStatus st;
    // Cleared before the read, so a failed or empty query leaves no fields of a card loaded
    // earlier; the loop below then skips every editor.
    saleCard_.clear();
    if (MuhDb::rows(cnDbas_, QStringLiteral("SELECT * FROM DBS_Demirbas WHERE Kodu = ?"), {code}, &r, &st) &&
        !r.rows.empty()) {
        for (int c = 0; c < r.columns.size(); ++c)
            saleCard_.insert(r.columns.at(c), r.rows.front().at(c));
    }
    // Holds entryChanged back while the fields are filled. Without it, setting an amount or a rate
    // would recalculate the VAT amount over the value just loaded.
    loading_ = true;
    for (auto it = editors_.cbegin(); it != editors_.cend(); ++it) {
        if (!saleCard_.contains(it.key()))
            continue;
        const QVariant v = saleCard_.value(it.key());
        // Only line edits take card values; check boxes and combo boxes keep the state buildEntry
        // gave them.
        if (auto *e = qobject_cast<QLineEdit *>(it.value())) {
            // The kind set by entryPage decides the text form. A card amount of 1234.5 in a number
            // field is written as "1.234,50", the form entryValues reads back. Dates are told by
            // the field name's ending instead, because the card holds them as day numbers.
            const QString kind = e->property("kind").toString();
            if (it.key().endsWith(QLatin1String("Tarihi")))
                e->setText(dmDateText(v));
            else if (v.isNull())
                e->clear();
            else if (kind == QLatin1String("n") || kind == QLatin1String("m"))
                e->setText(dmAmountText(v));
            else
                e->setText(v.toString());
        }
    }
    loading_ = false;
    if (pages_)
        pages_->setTabText(0, code + QStringLiteral(" - ") + saleCard_.value(QStringLiteral("Adı")).toString());
    // entryChanged was held back during the fill, so the save item is brought up to date here.
    updateSaveEnabled();
}

// Creates the actions of the main mode with the keys that menuClick compares. The keys are
// case-sensitive and some begin with a capital K, so a key changed here must change there and in
// each action() lookup too.
void FrmMuhDemirbas::buildMainMenu()
{
    QMenu *islem = chrome_->addMenu(QStringLiteral("İşlemler"));
    islem->setObjectName(QStringLiteral("keyIslemler"));
    addItem(islem, QStringLiteral("keyAlis"), QStringLiteral("Demirbaş Alış"));
    islem->addSeparator();
    addItem(islem, QStringLiteral("keyDuzeltme"), QStringLiteral("Düzeltme işlemi (İlgili Tüm Demirbaşlar)"),
            QKeySequence(Qt::CTRL | Qt::Key_D));
    addItem(islem, QStringLiteral("keyAmortisman"), QStringLiteral("Amortisman işlemi (İlgili Tüm Demirbaşlar)"),
            QKeySequence(Qt::CTRL | Qt::Key_A));
    addItem(islem, QStringLiteral("keySatis"), QStringLiteral("Satış işlemi (Seçili Demirbaş)"));
    islem->addSeparator();
    QMenu *sil = islem->addMenu(QStringLiteral("Döneme ait tüm hareketleri SİL"));
    addItem(sil, QStringLiteral("KeyTumPeriodSilDuzeltme"), QStringLiteral("Düzeltme hareketlerini SİL"));
    addItem(sil, QStringLiteral("KeyTumPeriodSilAmortisman"), QStringLiteral("Amortisman hareketlerini SİL"));
    QMenu *manuel = islem->addMenu(QStringLiteral("Manuel İşlemler"));
    manuel->setObjectName(QStringLiteral("keyManuel"));
    addItem(manuel, QStringLiteral("keyDuzeltManuel"), QStringLiteral("Düzeltme işlemi... (Seçili Demirbaş)"));
    addItem(manuel, QStringLiteral("keyAmortManuel"), QStringLiteral("Birikmiş Amortisman... (Seçili Demirbaş)"));
    addItem(manuel, QStringLiteral("keyDegerlemeManuel"), QStringLiteral("Yeniden Değerleme işlemi... (Seçili Demirbaş)"))
        ->setVisible(false);
    islem->addSeparator();
    // The last argument makes a check item. This one and the next are not commands: runPeriod
    // reads their state when it starts a run.
    addItem(islem, QStringLiteral("keyEntegrasyon"), QStringLiteral("Muhasebe Entegrasyonu"), {}, true);
    // Left out of the stored options below, so it starts unticked in each new window.
    addItem(islem, QStringLiteral("keyAmortimanOmurSonu"), QStringLiteral("Ömrü biten demirbaşın amortismanını sıfırla"),
            {}, true);

    periodMenu_ = chrome_->addMenu(QStringLiteral("&Dönemler"));
    periodMenu_->setObjectName(QStringLiteral("keyPeriod"));
    // The group is exclusive, so choosing one period unticks the one before it.
    auto *group = new QActionGroup(this);
    const char *const captions[] = {"1.Dönem (01 Ocak-03 Mart)", "2.Dönem (01 Ocak-06 Haziran)",
                                    "3.Dönem (01 Ocak-09 Eylül)", "4.Dönem (01 Ocak-12 Aralık)"};
    const Qt::Key keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4};
    for (int n = 1; n <= 4; ++n) {
        // The number between the brackets is the period, and menuClick reads it back out of the
        // key. The caption also becomes the text of the period label, so changing it changes both.
        QAction *a = addItem(periodMenu_, QStringLiteral("keyPeriod[%1]").arg(n), QString::fromUtf8(captions[n - 1]),
                             QKeySequence(Qt::CTRL | keys[n - 1]), true);
        group->addAction(a);
    }

    QMenu *rapor = chrome_->addMenu(QStringLiteral("Raporlar"));
    rapor->setObjectName(QStringLiteral("keyRapor"));
    addItem(rapor, QStringLiteral("keyRprDemirbas"), QStringLiteral("Demirbaş Listesi"));
    addItem(rapor, QStringLiteral("keyRprDemirbasHareket"), QStringLiteral("Demirbaş işlem(leri) Listesi"));
    addItem(rapor, QStringLiteral("keyRprTefe"), QStringLiteral("Yİ-ÜFE Oranları"));
    addItem(rapor, QStringLiteral("keyRprAmortisman"), QStringLiteral("Amortisman/Düzeltme Tablosu"),
            QKeySequence(Qt::CTRL | Qt::Key_T));
    rapor->addSeparator();
    addItem(rapor, QStringLiteral("keyHrktGrup"), QStringLiteral("Sadece &Aktif Yıl Hareketi"), {}, true);
    addItem(rapor, QStringLiteral("keySilEntUyari"), QStringLiteral("Silme Entegrasyon Uyarısı"), {}, true);

    QMenu *secim = chrome_->addMenu(QStringLiteral("&Seçim"));
    secim->setObjectName(QStringLiteral("keySecim"));
    addItem(secim, QStringLiteral("keyHspPlan"), QStringLiteral("Hesap Planı"), QKeySequence(Qt::SHIFT | Qt::Key_F2));
    addItem(secim, QStringLiteral("keyFisIslem"), QStringLiteral("Fiş İşlemleri"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    addItem(secim, QStringLiteral("keyMukSecim"), QStringLiteral("Mükellef Seçimi"), QKeySequence(Qt::SHIFT | Qt::Key_F5));

    // The popups of the list and of the movements.
    listPopup_ = new QMenu(this);
    addItem(listPopup_, QStringLiteral("keyDuzeltmeTekPopup"), QStringLiteral("Düzeltme işlemi (Seçili Demirbaş)"));
    addItem(listPopup_, QStringLiteral("keyAmortismanTekPopup"), QStringLiteral("Amortisman işlemi  (Seçili Demirbaş)"));
    QMenu *pm = listPopup_->addMenu(QStringLiteral("Manuel işlemler"));
    addItem(pm, QStringLiteral("KeyDuzeltmeManuelPopup"), QStringLiteral("Düzeltme işlemi... (Seçili Demirbaş)"));
    addItem(pm, QStringLiteral("KeyAmortismanManuelPopup"), QStringLiteral("Birikmiş Amortisman... (Seçili Demirbaş)"));
    addItem(pm, QStringLiteral("KeyDegerlemeManuelPopup"), QStringLiteral("Yeniden Değerleme işlemi... (Seçili Demirbaş)"))
        ->setVisible(false);
    movesPopup_ = new QMenu(this);
    addItem(movesPopup_, QStringLiteral("keyPopupHareketSil"), QStringLiteral("İşlem Sil"));

    // The three stored options, default on.
    for (const char *k : {"keyEntegrasyon", "keySilEntUyari", "keyHrktGrup"})
        action(QString::fromLatin1(k))->setChecked(option(QString::fromLatin1(k), 1).toInt() != 0);
}

// Writes back the same three options that buildMainMenu reads. The entry modes do not create these
// items, hence the early return before action() is dereferenced.
void FrmMuhDemirbas::saveOptions()
{
    if (form_ != 0)
        return;
    for (const char *k : {"keyEntegrasyon", "keySilEntUyari", "keyHrktGrup"})
        setOption(QString::fromLatin1(k), action(QString::fromLatin1(k))->isChecked() ? 1 : 0);
}

void FrmMuhDemirbas::buildMain()
{
    auto *lay = qobject_cast<QVBoxLayout *>(layout());
    if (!lay)
        lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Dönem:"), this));
    period_ = new QLabel(kNoPeriod, this);
    period_->setObjectName(QStringLiteral("LblPeriod"));
    // The label also carries the period number as a property; setPeriod keeps it equal to
    // periodNo_.
    period_->setProperty("Tag", 0);
    period_->setStyleSheet(QStringLiteral("QLabel { color: #a00000; font-weight: bold; text-decoration: underline; }"));
    period_->setCursor(Qt::PointingHandCursor);
    period_->setMinimumWidth(320);
    // A label has no click signal of its own, so eventFilter watches for the mouse release.
    period_->installEventFilter(this);
    top->addWidget(period_);
    top->addStretch(1);
    lay->addLayout(top);

    auto *split = new QSplitter(Qt::Horizontal, this);
    QFont bold = font();
    bold.setBold(true);
    // Makes a titled pane and returns the widget with its layout. The title label comes back
    // through the reference, which lets the movement and card panes keep theirs as members and
    // rewrite them for each asset.
    auto pane = [&](QWidget *parent, QLabel *&title, const QString &caption) {
        auto *w = new QWidget(parent);
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        title = new QLabel(caption, w);
        title->setFont(bold);
        l->addWidget(title);
        return std::make_pair(w, l);
    };
    QLabel *listTitle = nullptr;
    auto [listPane, listLay] = pane(split, listTitle, QStringLiteral("Liste"));
    list_ = new GridControl(listPane);
    list_->setObjectName(QStringLiteral("GridList"));
    col(list_, QStringLiteral("Kodu"), QStringLiteral("Kodu"), 1500);
    col(list_, QStringLiteral("Adı"), QStringLiteral("Adı"), 2600);
    dmValueList(col(list_, QStringLiteral("Tipi"), QStringLiteral("Tipi"), 1700), QStringLiteral("DBS_XX_DemirbasTip"));
    dmYesNo(col(list_, QStringLiteral("Düzeltme"), QStringLiteral("Düzeltme"), 900));
    dmYesNo(col(list_, QStringLiteral("fld_00_amortismanæ"), QStringLiteral("Amortisman"), 1000));
    col(list_, QStringLiteral("Ömrü"), QStringLiteral("Ömrü"), 600, GridCodes::SortNumeric);
    dmYesNo(col(list_, QStringLiteral("Satıldı"), QStringLiteral("Satıldı"), 800));
    for (int i = 1; i <= 3; ++i)
        col(list_, QStringLiteral("Özel Kod %1").arg(i), QStringLiteral("Özel Kod %1").arg(i), 900);
    col(list_, QStringLiteral("Alış Tarihi"), QStringLiteral("Alış tarihi"), 1200, GridCodes::SortDate);
    list_->setDataMode(1);
    list_->setAllowEdit(false);
    // The popup runs and the reports work on all selected rows, while the movements, the card and
    // the sale follow the current row alone.
    list_->setMultiSelect(true);
    listLay->addWidget(list_, 1);
    gxList_ = new clsGridEX(this);
    gxList_->init(list_);

    auto *right = new QSplitter(Qt::Vertical, split);
    auto [movePane, moveLay] = pane(right, movesTitle_, QStringLiteral("İşlem [YOK]"));
    moves_ = new GridControl(movePane);
    moves_->setObjectName(QStringLiteral("GridHareket"));
    // Hidden, yet part of the record set; deleteMovement takes the key of the chosen movement from
    // that column.
    col(moves_, QStringLiteral("RowID"), QStringLiteral("RowID"), 100)->setVisible(false);
    col(moves_, QStringLiteral("DemirbaşKodu"), QStringLiteral("DemirbaşKodu"), 100)->setVisible(false);
    col(moves_, QStringLiteral("Tarih"), QStringLiteral("Tarih"), 1200, GridCodes::SortDate);
    dmValueList(col(moves_, QStringLiteral("Tipi"), QStringLiteral("Tipi"), 2200), QStringLiteral("DBS_XX_HareketTip"));
    col(moves_, QStringLiteral("Tutar"), QStringLiteral("Tutar"), 1400, GridCodes::SortNumeric, QStringLiteral("#,##0.00"));
    col(moves_, QStringLiteral("EntegRowID"), QStringLiteral("Fiş"), 700, GridCodes::SortNumeric);
    col(moves_, QStringLiteral("Yıl"), QStringLiteral("Yıl"), 600, GridCodes::SortNumeric);
    col(moves_, QStringLiteral("Dönem"), QStringLiteral("Dönem"), 1000);
    moves_->setDataMode(1);
    moves_->setAllowEdit(false);
    moveLay->addWidget(moves_, 1);
    gxMoves_ = new clsGridEX(this);
    gxMoves_->init(moves_);

    auto [cardPane, cardLay] = pane(right, cardTitle_, QStringLiteral("Kart [YOK]"));
    card_ = new QLabel(cardPane);
    card_->setObjectName(QStringLiteral("LblKart"));
    card_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    card_->setTextFormat(Qt::RichText);
    card_->setWordWrap(true);
    cardLay->addWidget(card_, 1);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    split->addWidget(listPane);
    split->addWidget(right);
    split->setSizes({600, 550});
    lay->addWidget(split, 1);

    // Connected after the grids exist but before the first readList, so rowChanged can also run
    // while a list is being loaded. It therefore has to cope with an empty list.
    connect(gxList_, &clsGridEX::rowChange, this, [this](int) { rowChanged(); });
    // Two codes count as Delete here, the second only without a shift state. The key is set to 0
    // before the deletion, so the grid gets nothing back to act on.
    connect(gxList_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*key == Qt::Key_Delete || (*key == 46 && *shift == 0)) {
            *key = 0;
            deleteAsset();
        }
    });
    connect(gxList_, &clsGridEX::popupMenuShow, this, [this](int, int, int) { listPopup_->popup(QCursor::pos()); });
    connect(gxMoves_, &clsGridEX::popupMenuShow, this, [this](int, int, int) { movesPopup_->popup(QCursor::pos()); });
    connect(gxMoves_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*key == Qt::Key_Delete || (*key == 46 && *shift == 0)) {
            *key = 0;
            deleteMovement();
        }
    });
}

// --- main mode -------------------------------------------------------------------

QDate FrmMuhDemirbas::periodEnd() const
{
    // Without a chosen period the date is invalid, so callers test periodNo_ first.
    if (periodNo_ < 1 || periodNo_ > 4)
        return QDate();
    // The start is the first day of the period's last month: period 2 gives month 2 * 3 = 6, thus
    // 1 June of the working year. puCastPeriod_dat makes the period's date out of it.
    return puCastPeriod_dat(QDate(mdlQuxorDB::puYil_int(), periodNo_ * 3, 1));
}

// Takes 1 to 4, or 0 for none. It only records the choice and updates label and menu; no movements
// are read or run. For 0 there is no action of that key, so the label falls back to the text
// asking for a period.
void FrmMuhDemirbas::setPeriod(int n)
{
    periodNo_ = n;
    period_->setProperty("Tag", n);
    QAction *a = action(QStringLiteral("keyPeriod[%1]").arg(n));
    period_->setText(a ? a->text().remove(QLatin1Char('&')) : kNoPeriod);
    // Deleting a whole period's movements needs a date, so both items are off until a period is
    // chosen.
    for (const char *k : {"KeyTumPeriodSilDuzeltme", "KeyTumPeriodSilAmortisman"})
        action(QString::fromLatin1(k))->setEnabled(n > 0);
}

// Gives the code of the current row, or an empty string when there is no list or no source row
// behind the position. Column 0 of the record set must stay the code, as the selection, the search
// in readList and the reports read it there too.
QString FrmMuhDemirbas::currentCode() const
{
    if (!list_ || !listRs_)
        return QString();
    const int r = list_->sourceRowAt(list_->row());
    return r >= 0 ? listRs_->value(r, 0).toString() : QString();
}

// Builds the list for an SQL IN clause: each code in single quotes, with a quote inside doubled,
// parted by commas. The codes A1 and B'2 give 'A1','B''2'. Positions without a source row are left
// out.
QString FrmMuhDemirbas::selectedCodes() const
{
    QStringList codes;
    for (int pos : list_->selectedPositions()) {
        const int r = list_->sourceRowAt(pos);
        if (r >= 0)
            codes << QLatin1Char('\'') + listRs_->value(r, 0).toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
                         QLatin1Char('\'');
    }
    return codes.join(QLatin1Char(','));
}

// Reads the assets of the working year again and places the cursor on positionOn. If that code is
// no longer there, or none is given, the first row becomes current. Called after deletions and
// entries, since the rows and their flags may have changed.
void FrmMuhDemirbas::readList(const QString &positionOn)
{
    bool ok = true;
    const qx::DbRows rows = puDmrbsListe(cnDbas_, mdlQuxorDB::puYil_int(), &ok);
    // listRs_ is replaced before the grid gets it, because a row change raised by setRecordSet
    // would already read the codes through listRs_.
    listRs_ = dmRecords(rows, QStringLiteral("DBS_Demirbas"));
    list_->setRecordSet(listRs_);
    int pos = 1;  // grid positions count from 1
    if (!positionOn.isEmpty()) {
        for (int p = 1; p <= list_->itemCount(); ++p)
            if (listRs_->value(list_->sourceRowAt(p), 0).toString() == positionOn)
                pos = p;
    }
    if (list_->itemCount() > 0) {
        // The row is made current and also selected, so commands on the selection and those on the
        // current row start out on the same asset.
        list_->setRow(pos);
        list_->selectPositions({pos});
    }
    // Forgetting the shown code makes rowChanged read the movements again even when the cursor
    // lands on the same asset, whose movements may have changed.
    shownMoves_.clear();
    rowChanged();
}

// Brings everything that depends on the current asset into line with it. Runs on each row change
// and at the end of readList, also for an empty list, where it clears both panes and switches the
// asset commands off.
void FrmMuhDemirbas::rowChanged()
{
    showMovements();
    showCard();
    const int r = list_->sourceRowAt(list_->row());
    const bool has = r >= 0 && list_->itemCount() > 0;
    // Position 6 of the record set is the sold flag, so the column order of the list query matters
    // here. An asset already sold cannot be sold a second time.
    const bool sold = has && mdlMainLibrary::gf_bln_toBoolean(listRs_->value(r, 6));
    action(QStringLiteral("keySatis"))->setEnabled(has && !sold);
    for (const char *k : {"keyDuzeltManuel", "keyAmortManuel"})
        action(QString::fromLatin1(k))->setEnabled(has);
}

// Shows the movements of the current asset. A row change to the same code costs no query; force is
// for callers that changed the movements or the year filter, where the code is the same but the
// rows are not.
void FrmMuhDemirbas::showMovements(bool force)
{
    const QString code = list_->itemCount() > 0 ? currentCode() : QString();
    if (code.isEmpty()) {
        movesTitle_->setText(QStringLiteral("İşlem [YOK]"));
        // The old record set is replaced by an empty one rather than left in place, so
        // deleteMovement finds no row of an asset that is gone.
        movesRs_ = dmRecords(qx::DbRows(), QStringLiteral("DBS_Hareketler"));
        moves_->setRecordSet(movesRs_);
        shownMoves_.clear();
        return;
    }
    movesTitle_->setText(QStringLiteral("İşlem [") + code + QLatin1Char(']'));
    if (code == shownMoves_ && !force)
        return;
    shownMoves_ = code;
    qx::DbRows rows = puDmrbsHareketListe(cnDbas_, code, mdlQuxorDB::puYil_int());
    // With "Sadece Aktif Yıl Hareketi" the earlier years are left folded away.
    if (action(QStringLiteral("keyHrktGrup"))->isChecked()) {
        // Keeps the rows of the working year and, whatever its year, the purchase. With 2024 as
        // the working year, a 2022 depreciation row drops out while the 2022 purchase stays.
        // Position 3 is the movement type, as in deleteMovement.
        const int y = rows.column(QStringLiteral("Yıl"));
        std::vector<QVector<QVariant>> kept;
        for (auto &r : rows.rows)
            if (r.at(y).toInt() == mdlQuxorDB::puYil_int() || r.at(3).toInt() == Alis)
                kept.push_back(r);
        rows.rows.swap(kept);
    }
    movesRs_ = dmRecords(rows, QStringLiteral("DBS_Hareketler"));
    moves_->setRecordSet(movesRs_);
}

// Reads the card from the database each time instead of taking it from the list, as the list holds
// only some of its fields. If the read fails or finds nothing, the title still names the asset and
// the card is left blank.
void FrmMuhDemirbas::showCard()
{
    const QString code = list_->itemCount() > 0 ? currentCode() : QString();
    cardTitle_->setText(code.isEmpty() ? QStringLiteral("Kart [YOK]") : QStringLiteral("Kart [") + code + QLatin1Char(']'));
    if (code.isEmpty()) {
        card_->clear();
        return;
    }
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(cnDbas_, QStringLiteral("SELECT * FROM DBS_Demirbas WHERE Kodu = ?"), {code}, &r, &st) ||
        r.rows.empty()) {
        card_->clear();
        return;
    }
    // value() is used rather than at(), so an index outside the row gives a null value instead of
    // stopping the program.
    auto v = [&](const char *f) { return r.rows.front().value(r.column(QString::fromUtf8(f))); };
    auto money = [&](const char *f) { return dmAmountText(v(f)); };
    QString html = QStringLiteral("<table cellspacing='2'>");
    // Caption and value are escaped because the label shows rich text: a name such as "A<B" would
    // otherwise be taken for markup.
    auto row = [&](const QString &caption, const QString &value) {
        html += QStringLiteral("<tr><td><b>") + caption.toHtmlEscaped() + QStringLiteral("</b></td><td>") +
                value.toHtmlEscaped() + QStringLiteral("</td></tr>");
    };
    row(QStringLiteral("Adı"), v("Adı").toString());
    row(QStringLiteral("Ömrü / Amortisman (%)"), QString::number(mdlMainLibrary::gf_dbl_toDouble(v("Ömrü"))) + QStringLiteral(" / ") + money("Amortisman Oranı"));
    row(QStringLiteral("Alış"), dmDateText(v("Alış Tarihi")) + QStringLiteral("  ") + money("Alış Tutarı") +
                                    QStringLiteral("  Kdv ") + money("Alış Kdv Tutarı"));
    if (mdlMainLibrary::gf_bln_toBoolean(v("Satıldı")))
        row(QStringLiteral("Satış"), dmDateText(v("Satış Tarihi")) + QStringLiteral("  ") + money("Satış Tutarı"));
    row(QStringLiteral("Demirbaş (B)"), v("Alış Muhasebe Kodu (B)").toString());
    row(QStringLiteral("Amortisman (A)"), v("Amort Amortisman Kodu (A)").toString());
    row(QStringLiteral("Amortisman Karşılığı (B)"), v("Amort Gider Kodu (B)").toString());
    row(QStringLiteral("Düzeltme (A)"), v("Düzeltme Muhasebe Kodu (A)").toString());
    html += QStringLiteral("</table>");
    card_->setText(html);
}

// Runs the adjustment or the depreciation for the chosen period. codes is the quoted list from
// selectedCodes, or empty when the main menu starts the run for all assets concerned. The work
// itself is done in puDmrbsDonemIslem; this method supplies the options and shows what came back.
void FrmMuhDemirbas::runPeriod(int type, const QString &codes)
{
    // The label holds the request to choose a period at this point, so its text is the message.
    if (periodNo_ == 0) {
        dmMessage(period_->text(), qx::IconInformation, qx::MsgOk, 1);
        return;
    }
    const QString title = type == DuzeltmeDemirbas ? QStringLiteral("Düzeltme İşlemleri") : QStringLiteral("Amortisman İşlemleri");
    QStringList messages;
    clsEnfProcessList process;
    WindowKit::BusyCursor busy;
    // The range starts on 1 January whatever the period, so the periods overlap: period 3 covers
    // January to September, not July to September. Only the adjustment is given a process list to
    // fill.
    puDmrbsDonemIslem(cnDbas_, type, QDate(mdlQuxorDB::puYil_int(), 1, 1), periodEnd(),
                      action(QStringLiteral("keyEntegrasyon"))->isChecked(), messages,
                      type == DuzeltmeDemirbas ? &process : nullptr, {}, codes,
                      action(QStringLiteral("keyAmortimanOmurSonu"))->isChecked());
    // The wait cursor goes before the messages, or it would stay on while the user has to press a
    // button.
    busy.release();
    if (!messages.isEmpty())
        dmMessage(messages.join(QLatin1Char('\n')), qx::IconExclamation, qx::MsgOk, 0, 0, title);
    if (type == DuzeltmeDemirbas && process.Adet() > 0) {
        QStringList lines;
        for (const QStringList &r : process.Liste())
            lines << r.join(QStringLiteral(" | "));
        lines.removeFirst();
        lines.prepend(clsEnfProcessList::columns().join(QStringLiteral(" | ")));
        dmMessage(lines.join(QLatin1Char('\n')), qx::IconInformation, qx::MsgOk, 0, 0, QStringLiteral("Düzeltme Tablosu"));
    }
    // The code is unchanged after a run, so without force the new movements would not show.
    showMovements(true);
}

// kind is 2 for the adjustments and 3 for the depreciation; it chooses the word in the question
// and is passed on to the deletion. It reaches the movements of all assets on the period's date,
// not only the selected ones.
void FrmMuhDemirbas::deletePeriodMoves(int kind)
{
    if (periodNo_ == 0)
        return;
    const QDate d = periodEnd();
    const QString what = kind == 2 ? QStringLiteral("Düzeltme") : QStringLiteral("Amortisman");
    if (dmMessage(QStringLiteral("'") + d.toString(QStringLiteral("dd.MM.yyyy")) +
                      QStringLiteral("' tarihindeki Tüm Demirbaşlara ait '") + what + QStringLiteral("'\r\n") +
                      QStringLiteral("hareketler silinecek emin misiniz?"),
                  qx::IconQuestion, qx::MsgYesNo, 2, 1) != qx::ResYes)
        return;
    // A negative result is a failure. Zero is accepted silently, as when there was nothing to
    // delete.
    if (puDmrbsDonemHareketSil(cnDbas_, d, kind) < 0)
        dmMessage(QStringLiteral("Hareketler silinemedi."), qx::IconCritical);
    showMovements(true);
}

// Deletes the current asset with its movements after a confirmation. It goes by the current row,
// so a selection of several rows still deletes one asset.
void FrmMuhDemirbas::deleteAsset()
{
    const QString code = currentCode();
    if (code.isEmpty() || list_->itemCount() == 0)
        return;
    if (dmMessage(QStringLiteral("Seçili demirbaş ve ona bağlı TÜM İŞLEMLER silinecek.\r\nDevam etmek istiyor musunuz?"),
                  qx::IconExclamation, qx::MsgYesNo, 0, 1) != qx::ResYes)
        return;
    bool linked = false;
    QString why;
    if (!puDmrbsSil(cnDbas_, code, &linked, &why)) {
        dmMessage(why, qx::IconCritical);
        return;
    }
    // linked tells that the asset had accounting entries, which stay after the deletion. The
    // reminder can be switched off in the menu.
    if (linked && action(QStringLiteral("keySilEntUyari"))->isChecked())
        dmMessage(QStringLiteral("Entegrasyon kayıtları silinmedi!."), qx::IconExclamation);
    readList();
}

// Deletes the current movement after a confirmation. It returns without a word when there is no
// movement or when the row is the purchase.
void FrmMuhDemirbas::deleteMovement()
{
    if (!movesRs_ || moves_->itemCount() == 0)
        return;
    const int r = moves_->sourceRowAt(moves_->row());
    if (r < 0)
        return;
    const qint32 rowId = movesRs_->value(r, 0).toInt();
    if (movesRs_->value(r, 3).toInt() == Alis)
        return;  // the purchase goes only with its card
    if (dmMessage(QStringLiteral("Seçili Demirbaş İşlemi Silinecek.\r\nDevam Etmek İstiyor musunuz?"), qx::IconExclamation,
                  qx::MsgYesNo, 0, 1) != qx::ResYes)
        return;
    int type = 0;
    const HareketSilSonuc res = puDmrbsHareketSil(cnDbas_, rowId, &type);
    // Only this result stops the method with an error. Other results go on to the refresh below,
    // and the note about the voucher appears only when a sale was really deleted.
    if (res == HareketSilSonuc::Hata) {
        dmMessage(QStringLiteral("Hareket silinemedi."), qx::IconCritical);
        return;
    }
    if (res == HareketSilSonuc::Silindi && type == Satis)
        dmMessage(QStringLiteral("Entegre muhasebe fişi (var ise) silinmemiştir.\r\nLütfen kayıtlarınızı kontrol ediniz."),
                  qx::IconInformation, qx::MsgOk, 3);
    // The whole list is read, not just the movements, because a deleted sale also bears on the
    // asset's sold flag. currentCode() is evaluated before readList swaps the record set, so the
    // cursor returns to the same asset.
    readList(currentCode());
}

// Opens a second window of this class as the entry form, 1 for a purchase and 2 for a sale, and
// waits for it. The entry works on this window's connections.
void FrmMuhDemirbas::openEntry(int form)
{
    FrmMuhDemirbas entry(form, this);
    // The connections go in before the code, since setPupDmrbsKod reads the card as soon as it is
    // called.
    entry.setPupCNmuk(cnMuk_);
    entry.setPupCNdbas(cnDbas_);
    if (form == 2)
        entry.setPupDmrbsKod(currentCode());
    entry.runModal();
    // A saved purchase returns the new code, so the list moves to the asset just entered.
    // Cancelling clears the code, and the cursor then stays on the asset it was on.
    const QString code = entry.pupDmrbsKod();
    readList(code.isEmpty() ? currentCode() : code);
    showMovements(true);
}

// --- reports -----------------------------------------------------------------------

void FrmMuhDemirbas::printReport(const QString &key)
{
    QX_TRACE("FrmMuhDemirbas", "printReport");
    // The reports take the codes as a plain list, without the quotes that selectedCodes adds for
    // SQL.
    QStringList codes;
    for (int pos : list_->selectedPositions()) {
        const int r = list_->sourceRowAt(pos);
        if (r >= 0)
            codes << listRs_->value(r, 0).toString();
    }
    const bool list = key == QLatin1String("keyRprDemirbas");
    const bool moves = key == QLatin1String("keyRprDemirbasHareket");
    // Only the movement report insists on a selection; the other two go on with an empty list of
    // codes.
    if (moves && codes.isEmpty()) {
        dmMessage(QStringLiteral("Raporlanacak kayıt bulunamadı!"), qx::IconInformation, qx::MsgOk, 1);
        return;
    }
    const int y = mdlQuxorDB::puYil_int();
    const mdlDemirbas::RaporTuru kind = list ? mdlDemirbas::RaporListe : moves ? mdlDemirbas::RaporHareket : mdlDemirbas::RaporAmrtDzltm;
    const QString templ = mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_rapor/_demirbas/") +
                          mdlDemirbas::puDmrbsRaporSablon_str(kind) + QStringLiteral(".qxr");
    // Checked before the work database is built, so a missing template costs no time and leaves
    // nothing behind.
    if (!QFileInfo::exists(templ)) {
        dmMessage(QLatin1Char('\'') + QFileInfo(templ).fileName() + QStringLiteral("' Dosyası Bulunamadı."),
                  qx::IconExclamation);
        return;
    }
    // The wait cursor is set for all but the asset list. Each way out between here and the report
    // must take it off under the same condition, as the calls stack and one left over would keep
    // the cursor.
    if (!list)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    ReportJob job;
    job.templatePath = templ;
    job.connection = moves ? QStringLiteral("Cn1") : QStringLiteral("CN01");
    QString why;
    // Builds a database of its own for the report from the asset data and the lookup connection.
    // An empty path means failure, with the reason in why.
    job.database = mdlDemirbas::puDmrbsRaporDb(kind, cnDbas_, mdlQuxorDB::puCn_ado(2), codes, y, &why);
    if (job.database.isEmpty()) {
        if (!list)
            QApplication::restoreOverrideCursor();
        dmMessage(why, qx::IconCritical);
        return;
    }
    job.missingText = QStringLiteral("'%1' Dosyası Bulunamadı.");
    job.variables = {{QStringLiteral("_Firma1"), MdlQuxorGenel::firmValue(QStringLiteral("Adı")).toString()},
                     {QStringLiteral("_Firma2"), MdlQuxorGenel::firmValue(QStringLiteral("Soyadı")).toString()},
                     {QStringLiteral("_Vergi1"), MdlQuxorGenel::firmValue(QStringLiteral("Vergi Daire")).toString()},
                     {QStringLiteral("_Vergi2"), MdlQuxorGenel::firmValue(QStringLiteral("Vergi Sicil No")).toString()}};
    // Each template gets its own extra variable: the list the last day of the working year, the
    // movement report the switch for new pages, the depreciation table the year.
    if (list)
        job.variables.append({QStringLiteral("_SonTrh"), QDate(y, 12, 31)});
    else if (moves)
        job.variables.append({QStringLiteral("_IsNewPage"), false});
    else
        job.variables.append({QStringLiteral("_Yil"), y});
    if (!list)
        QApplication::restoreOverrideCursor();
    if (job.database.isEmpty()) {
        dmMessage(mdlDatabaseAdo::DBLastError(), qx::IconExclamation);
        return;
    }
    (void)runReport(job, this);  // it tells every failure
    // The work database is removed with the engine DBTur() tells, Postgres for 1 and Sqlite
    // otherwise. st takes a status that is not looked at.
    qx::DbStatus st;
    // the report's work database goes when shown; one left behind is replaced by the next report
    (void)qx::DbConnection::remove(job.database, mdlDatabaseAdo::DBTur() == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite, &st);
}

// A common answer for menu items without a function here; it names the item by its caption.
void FrmMuhDemirbas::notInVersion(const QString &caption)
{
    dmMessage(ModuleMenu::notInThisVersion(caption), qx::IconInformation, qx::MsgOk, 0, 0, QStringLiteral("Genel Muhasebe"));
}

// Handles all menu and popup keys of the three modes in one chain, and the first match wins. Exact
// report keys therefore have to stand before the test for the prefix "keyRpr", which takes the
// remaining ones.
void FrmMuhDemirbas::menuClick(const QString &key)
{
    QX_TRACE("FrmMuhDemirbas", "menuClick");
    QAction *a = action(key);
    // The ampersand marks the shortcut letter in a menu text and is taken out for messages.
    const QString caption = a ? a->text().remove(QLatin1Char('&')) : key;
    if (key == QLatin1String("keyMenuAlisKayit") || key == QLatin1String("keyMenuSatisKayit")) {
        // A refused or failed save has already told why, and the window stays open with the typed
        // values.
        if (saveEntry())
            FormClosed(0);
    } else if (key == QLatin1String("keyMenuAlisVazgec") || key == QLatin1String("keyMenuSatisVazgec")) {
        // The empty code tells openEntry that nothing was entered or sold.
        kod_.clear();
        FormClosed(0);
    } else if (key.startsWith(QLatin1String("keyPeriod["))) {
        // "keyPeriod[" is 10 characters long, so position 10 is the digit: "keyPeriod[3]" gives 3.
        setPeriod(key.mid(10, 1).toInt());
    } else if (key == QLatin1String("keyDuzeltme")) {
        runPeriod(DuzeltmeDemirbas, QString());
    } else if (key == QLatin1String("keyAmortisman")) {
        runPeriod(Amortisman, QString());
    } else if (key == QLatin1String("KeyTumPeriodSilDuzeltme")) {
        deletePeriodMoves(2);
    } else if (key == QLatin1String("KeyTumPeriodSilAmortisman")) {
        deletePeriodMoves(3);
    } else if (key == QLatin1String("keyAlis")) {
        openEntry(1);
    } else if (key == QLatin1String("keySatis")) {
        if (!currentCode().isEmpty())
            openEntry(2);
    } else if (key == QLatin1String("keyHrktGrup")) {
        showMovements(true);
    } else if (key == QLatin1String("keyHspPlan")) {
        // The codes 1 and 2 close this window and ask for another one. The main window acts on
        // that only after this one has gone.
        FormClosed(1);
    } else if (key == QLatin1String("keyFisIslem")) {
        FormClosed(2);
    } else if (key == QLatin1String("keyDuzeltmeTekPopup") || key == QLatin1String("keyAmortismanTekPopup")) {
        // The popup differs from the main menu in passing the selected codes.
        runPeriod(key == QLatin1String("keyDuzeltmeTekPopup") ? DuzeltmeDemirbas : Amortisman, selectedCodes());
    } else if (key == QLatin1String("keyPopupHareketSil")) {
        deleteMovement();
    } else if (key == QLatin1String("keyMukSecim")) {
        // open() gives the main window as the parent; under a different parent the taxpayer cannot
        // be chosen from here.
        auto *main = qobject_cast<FrmMuh_Ana *>(parentWidget());
        if (!main) {
            notInVersion(caption);
        } else if (MuhMukellef::gMukSecim(main)) {
            // The connections belong to the chosen taxpayer. They must be fetched anew before
            // readList, which would otherwise show the assets of the one before.
            cnMuk_ = mdlQuxorDB::puCn_ado(1);
            cnDbas_ = mdlQuxorDB::puCn_ado(4);
            readList();
        }
    } else if (key == QLatin1String("keyDuzeltManuel") || key == QLatin1String("keyAmortManuel") ||
               key == QLatin1String("keyDegerlemeManuel") || key == QLatin1String("KeyDuzeltmeManuelPopup") ||
               key == QLatin1String("KeyAmortismanManuelPopup") || key == QLatin1String("KeyDegerlemeManuelPopup")) {
        // A missing period is reported first, as in runPeriod, and only then the missing function.
        if (periodNo_ == 0)
            dmMessage(period_->text(), qx::IconInformation, qx::MsgOk, 1);
        else
            notInVersion(caption);
    } else if (key == QLatin1String("keyEntegrasyon") || key == QLatin1String("keySilEntUyari") ||
               key == QLatin1String("keyAmortimanOmurSonu")) {
        // check items: read when used
    } else if (key == QLatin1String("keyCalcAlis") || key == QLatin1String("keyCalcSatis")) {
        // The calculator is an optional tool, so its presence is asked before it is called.
        if (MdlWQForm::hasTool(QStringLiteral("Hesap Makinası")))
            MdlWQForm::gAracAl(QStringLiteral("Hesap Makinası"));
        else
            notInVersion(caption);
    } else if (key == QLatin1String("keyRprDemirbas") || key == QLatin1String("keyRprDemirbasHareket") ||
               key == QLatin1String("keyRprAmortisman")) {
        printReport(key);
    } else if (key == QLatin1String("keyRprTefe")) {
        mdlDemirbas::puDmrbsUfeOranTablosu_dbl(QString());
    } else if (key.startsWith(QLatin1String("keyRpr"))) {
        notInVersion(caption);
    } else {
        // Keys not known here belong to the base window.
        ModuleWindow::menuClick(key);
    }
}

bool FrmMuhDemirbas::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the period label opens the period menu.
    if (watched == period_ && event->type() == QEvent::MouseButtonRelease) {
        // Opens the menu at the label's lower left corner, like a drop-down.
        periodMenu_->popup(period_->mapToGlobal(QPoint(0, period_->height())));
        return true;
    }
    return ModuleWindow::eventFilter(watched, event);
}

// --- entry modes -----------------------------------------------------------------

// Fields: {key, caption, kind}; kinds t text, n number, d date, b yes/no,
// a account, k code, r read-only, m a read-only amount, l:<table> value list, h the opening date list.
QWidget *FrmMuhDemirbas::entryPage(const QString &title, const QList<QStringList> &fields)
{
    // Turns a table of fields into a tab of editors. Each widget is registered in editors_ under
    // its field name, and its change signal leads to entryChanged with that name. The names must
    // be unique across the tabs of one form, as a second one would replace the first in the map.
    auto *page = new QWidget(pages_);
    auto *form = new QFormLayout(page);
    for (const QStringList &f : fields) {
        const QString key = f.at(0), caption = f.at(1), kind = f.at(2);
        // The mark in the caption is what makes a field required; updateSaveEnabled works from
        // this list. "Tarih (*)" is required, "Kdv (%)" is not.
        if (caption.endsWith(QLatin1String("(*)")))
            required_ << key;
        QWidget *w = nullptr;
        if (kind == QLatin1String("b")) {
            auto *c = new QCheckBox(page);
            connect(c, &QCheckBox::toggled, this, [this, key] { entryChanged(key); });
            w = c;
        } else if (kind.startsWith(QLatin1String("l:")) || kind == QLatin1String("h")) {
            auto *c = new QComboBox(page);
            // The table name follows the two characters "l:", so "l:DBS_XX_DemirbasTip" reads
            // DBS_XX_DemirbasTip. The kind "h" starts empty and is filled by entryChanged from the
            // purchase date.
            if (kind.startsWith(QLatin1String("l:")))
                for (const auto &it : mdlQuxorDB::puValueListItems(QStringLiteral("SELECT RowId, [Adı] FROM ") + kind.mid(2) +
                                                                       QStringLiteral(" ORDER BY RowId"),
                                                                   mdlQuxorDB::puCn_ado(2)))
                    c->addItem(it.text, it.value);
            // Connected after the items are in. Adding the first item already selects it, and the
            // signal for that would come while the form is half built.
            connect(c, &QComboBox::currentIndexChanged, this, [this, key] { entryChanged(key); });
            w = c;
        } else {
            auto *e = new QLineEdit(page);
            if (kind == QLatin1String("d"))
                e->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
            if (kind == QLatin1String("n") || kind == QLatin1String("m"))
                e->setAlignment(Qt::AlignRight);
            if (kind == QLatin1String("r") || kind == QLatin1String("m"))
                e->setReadOnly(true);
            // Kept on the widget because entryValues and setPupDmrbsKod choose their conversion by
            // it.
            e->setProperty("kind", kind);
            connect(e, &QLineEdit::textChanged, this, [this, key] { entryChanged(key); });
            if (kind == QLatin1String("a")) {
                // A typed account must be a detail account of the year's chart.
                connect(e, &QLineEdit::editingFinished, this, [this, e] {
                    const QString code = e->text().trimmed();
                    if (code.isEmpty())
                        return;
                    QString why;
                    // Of the possible answers only 2, a detail account, is accepted. An unreadable
                    // chart is told apart so that the user sees the real reason. In both cases the
                    // field is emptied, so a refused code cannot be saved.
                    const qint8 kind = MdlQuxorGenel::MUH_HesapKontrol(code, cnMuk_, &why);
                    if (kind == MdlQuxorGenel::kHesapOkunamadi) {
                        dmMessage(why, qx::IconCritical, qx::MsgOk);
                        e->clear();
                    } else if (kind != 2) {
                        dmMessage(QStringLiteral("Muavin düzeyinde bir hesap tanımlanmalı!..."), qx::IconExclamation,
                                  qx::MsgOk, 1);
                        e->clear();
                    }
                });
            }
            // The code field needs a button beside it, so the edit and the button share a small
            // row widget. The button fills in a suggested code, which the user may still change.
            if (kind == QLatin1String("k")) {
                auto *row = new QWidget(page);
                auto *h = new QHBoxLayout(row);
                h->setContentsMargins(0, 0, 0, 0);
                e->setParent(row);
                h->addWidget(e, 1);
                auto *b = new QPushButton(QStringLiteral("..."), row);
                b->setObjectName(QStringLiteral("BtnKodOner"));
                b->setToolTip(QStringLiteral("Kod öner"));
                b->setMaximumWidth(30);
                h->addWidget(b);
                connect(b, &QPushButton::clicked, this,
                        [this, e] {
                            QString code, why;
                            if (puDmrbsKodOner_str(cnDbas_, QDate::currentDate(), &code, &why))
                                e->setText(code);
                            else
                                dmMessage(why, qx::IconCritical);
                        });
                // Registers the line edit, not the row around it, because editors_ must hold the
                // widget with the value. The rest of the loop is skipped, as w is still null here.
                form->addRow(caption, row);
                editors_.insert(key, e);
                continue;
            }
            w = e;
        }
        w->setObjectName(key);
        form->addRow(caption, w);
        editors_.insert(key, w);
    }
    pages_->addTab(page, title);
    return page;
}

// Lays out the tabs of the purchase or the sale and sets their starting values. Field names equal
// to card columns are what lets saveEntry and setPupDmrbsKod move values between form and card
// without a table of their own.
void FrmMuhDemirbas::buildEntry()
{
    auto *lay = qobject_cast<QVBoxLayout *>(layout());
    if (!lay)
        lay = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("TabPages"));
    lay->addWidget(pages_, 1);
    const QString t = QStringLiteral("t"), n = QStringLiteral("n"), d = QStringLiteral("d"), b = QStringLiteral("b"),
                  a = QStringLiteral("a"), r = QStringLiteral("r");
    if (form_ == 1) {
        entryPage(QStringLiteral("Kart"),
                  {{"Kodu", "Kodu (*)", "k"}, {"Adı", "Adı", t}, {"Tipi", "Tipi", "l:DBS_XX_DemirbasTip"},
                   {"Düzeltme", "Düzeltme", b}, {"fld_00_amortismanæ", "Amortisman", b}, {"Ömrü", "Ömrü (*)", n},
                   {"Amortisman Oranı", "Amortisman (%)", n}, {"Amortisman Yöntemi", "Amortisman Yöntemi", "l:DBS_XX_AmortYontem"},
                   {"Özel Kod 1", "Özel Kod 1", t}, {"Özel Kod 2", "Özel Kod 2", t}, {"Özel Kod 3", "Özel Kod 3", t}});
        entryPage(QStringLiteral("Alış"),
                  {{"Alış Tarihi", "Tarih (*)", d}, {"Alış Tutarı", "Tutarı (*)", n}, {"Alış Evrak No", "Evrak No", t},
                   {"Alış Açıklama", "Açıklama", t}, {"Alış Kdv Oranı", "Kdv (%)", n}, {"Alış Kdv Tutarı", "Kdv", n},
                   {"Kredi Faiz Toplamı", "Kredi Faizi", n}, {"Kredi Son Tarihi", "Kredi Son Tarihi", d},
                   {"Hareket Tarihi", "Hareket Tarihi", "h"}, {"duzeltDbas", "Düzeltme [Demirbaş] (+)", n},
                   {"Amortisman", "Birikmiş Amortisman (-)", n}, {"duzeltAmort", "Düzeltme [Amortisman] (+)", n}});
        entryPage(QStringLiteral("Hesaplar"),
                  {{"Entegrasyon", "Entegrasyon", b}, {"Alış Muhasebe Kodu (B)", "Demirbaş (B)", a},
                   {"Alış Muhasebe Kdv Kodu (B)", "Kdv (B)", a}, {"Alış Muhasebe Karşılık Hesabı (A)", "Cari/Kasa (A)", a},
                   {"Amort Amortisman Kodu (A)", "Amortisman (A)", a}, {"Amort Gider Kodu (B)", "Amortisman Karşılığı (B)", a},
                   {"Düzeltme Muhasebe Kodu (A)", "Düzeltme (A)", a}});
        qobject_cast<QCheckBox *>(editor(QStringLiteral("fld_00_amortismanæ")))->setChecked(true);
        // Called by hand because no text has changed yet. It gives the opening fields their first
        // enabled state, worked out from the empty purchase date.
        entryChanged(QStringLiteral("Alış Tarihi"));
    } else {
        // Code, name and purchase amount are read-only here and come from the card. They only show
        // which asset is being sold.
        entryPage(QStringLiteral("Satış"),
                  {{"Kodu", "Kodu", r}, {"Adı", "Adı", r}, {"Alış Tutarı", "Alış Tutarı", "m"},
                   {"Satış Tarihi", "Tarih (*)", d}, {"Satış Tutarı", "Tutarı (*)", n}, {"Satış Evrak No", "Evrak No", t},
                   {"Satış Açıklama", "Açıklama", t}, {"Satış Kdv Oranı", "Kdv (%)", n}, {"Satış Kdv Tutarı", "Kdv", n}});
        entryPage(QStringLiteral("Hesaplar"),
                  {{"Entegrasyon", "Entegrasyon", b}, {"Alış Muhasebe Kodu (B)", "Alış (B)", a},
                   {"Satış Muhasebe Kodu (B)", "Satış (B)", a}, {"Satış Matrah Muhasebe Kodu (A)", "Matrah (A)", a},
                   {"Satış Muhasebe O Dışı Kar (A)", "O.Dışı Kar (A)", a},
                   {"Satış Muhasebe O Dışı Zarar (B)", "O.Dışı Zarar (B)", a}, {"Satış Muhasebe Kdv (A)", "Kdv (A)", a},
                   {"Amort Amortisman Kodu (A)", "Amortisman", a}});
    }
    // Both forms have this field, so posting to accounting is on unless the user unticks it.
    qobject_cast<QCheckBox *>(editor(QStringLiteral("Entegrasyon")))->setChecked(true);
    updateSaveEnabled();
}

// Collects the editors into typed values: truth values, list keys, numbers, dates or trimmed text.
// Blank text fields and lists without a choice are left out, so contains() tells a blank number
// from a typed 0, while value() of a missing one reads as 0 or as an invalid date.
QVariantMap FrmMuhDemirbas::entryValues() const
{
    QVariantMap out;
    for (auto it = editors_.cbegin(); it != editors_.cend(); ++it) {
        if (auto *c = qobject_cast<QCheckBox *>(it.value())) {
            out.insert(it.key(), c->isChecked());
        } else if (auto *c = qobject_cast<QComboBox *>(it.value())) {
            if (c->currentIndex() >= 0)
                out.insert(it.key(), c->currentData());
        } else if (auto *e = qobject_cast<QLineEdit *>(it.value())) {
            const QString text = e->text().trimmed();
            if (text.isEmpty())
                continue;
            const QString kind = e->property("kind").toString();
            if (kind == QLatin1String("n")) {
                // "1.250,50" or "1.000" the Turkish way, as the program shows
                // amounts; else a lone dot is the decimal one ("1250.50").
                double amount = 0;
                if (!qx::parseAmount(text, &amount)) {
                    // Reached when parseAmount refuses the text. With a comma present the dots are
                    // thousands marks and go first, then the comma becomes the decimal dot:
                    // "12.345,6" turns into "12345.6". The other way round, the new decimal dot
                    // would be removed as well.
                    QString t = text;
                    if (t.contains(QLatin1Char(',')))
                        t = t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
                    amount = mdlMainLibrary::gf_dbl_toDouble(t);
                }
                out.insert(it.key(), amount);
            }
            else if (kind == QLatin1String("d"))
                out.insert(it.key(), mdlMainLibrary::gf_dat_toDate(text));
            else
                out.insert(it.key(), text);
        }
    }
    return out;
}

// Recalculates what depends on the field just changed and then checks the save item. Called by the
// editors' signals, with the field's name, for each keystroke, so half-typed values pass through
// here too.
void FrmMuhDemirbas::entryChanged(const QString &field)
{
    if (loading_)
        return;
    // Writing to the dependent editors raises their own change signals. The flag turns those calls
    // away at the top and so keeps the method from calling itself in circles.
    loading_ = true;
    const QVariantMap v = entryValues();
    auto setText = [&](const QString &f, double value) {
        if (auto *e = qobject_cast<QLineEdit *>(editor(f)))
            e->setText(dmAmountText(value));
    };
    // The rate follows the useful life. A blank life or one of 0 leaves the rate as it stands, and
    // a rate typed afterwards stays until the life changes again.
    if (field == QStringLiteral("Ömrü") && v.value(field).toDouble() > 0)
        setText(QStringLiteral("Amortisman Oranı"), puDmrbsOranOmur_dbl(v.value(field).toDouble()));
    // The VAT amount follows amount and rate, with a blank one counting as 0. It can be corrected
    // by hand, but the next change to either of the two overwrites it.
    if (field == QStringLiteral("Alış Tutarı") || field == QStringLiteral("Alış Kdv Oranı"))
        setText(QStringLiteral("Alış Kdv Tutarı"),
                puDmrbsKdv_dbl(v.value(QStringLiteral("Alış Tutarı")).toDouble(), v.value(QStringLiteral("Alış Kdv Oranı")).toDouble()));
    if (field == QStringLiteral("Satış Tutarı") || field == QStringLiteral("Satış Kdv Oranı"))
        setText(QStringLiteral("Satış Kdv Tutarı"),
                puDmrbsKdv_dbl(v.value(QStringLiteral("Satış Tutarı")).toDouble(), v.value(QStringLiteral("Satış Kdv Oranı")).toDouble()));
    if (field == QStringLiteral("Alış Tarihi") && form_ == 1) {
        // Rebuilds the choice of opening dates from the purchase date and the working year. The
        // items carry the date itself as data, which is what entryValues hands to saveEntry.
        auto *c = qobject_cast<QComboBox *>(editor(QStringLiteral("Hareket Tarihi")));
        c->clear();
        const QList<QDate> dates = puDmrbsHareketTarihleri(v.value(field).toDate(), mdlQuxorDB::puYil_int());
        for (const QDate &d : dates)
            c->addItem(d.toString(QStringLiteral("dd.MM.yyyy")), d);
        // Selects the last date. For an empty list the index is 0 - 1 = -1, which is Qt's value
        // for no choice, so entryValues leaves the field out.
        c->setCurrentIndex(int(dates.size()) - 1);
        // The opening amounts belong to an asset bought before the working year.
        for (const char *k : {"Hareket Tarihi", "duzeltDbas", "Amortisman", "duzeltAmort"})
            editor(QString::fromUtf8(k))->setEnabled(!dates.isEmpty());
    }
    // Released before the save item is checked, so the next keystroke is handled again.
    loading_ = false;
    updateSaveEnabled();
}

// The save item is on only while each required field holds some value. A number typed as 0 counts
// as filled, since it reads as the text "0".
void FrmMuhDemirbas::updateSaveEnabled()
{
    QAction *save = saveAction();
    if (!save)
        return;
    const QVariantMap v = entryValues();
    bool all = true;
    for (const QString &f : required_)
        all = all && v.contains(f) && !v.value(f).toString().isEmpty();
    save->setEnabled(all);
}

// Stores the purchase or the sale; true means that the window may close. Each refusal after the
// first check shows its reason and changes nothing in the form.
bool FrmMuhDemirbas::saveEntry()
{
    // Covers a call that does not come through the menu item, which would be disabled by then.
    if (!saveAction() || !saveAction()->isEnabled())
        return false;
    const QVariantMap v = entryValues();
    QString why;
    if (form_ == 1) {
        const QString code = v.value(QStringLiteral("Kodu")).toString();
        bool taken = false;
        // A failed lookup and a code in use are kept apart: the return value tells whether the
        // question could be answered, taken holds the answer.
        if (!puDmrbsKodVar_bln(cnDbas_, code, &taken, &why)) {
            dmMessage(why, qx::IconCritical);
            return false;
        }
        if (taken) {
            dmMessage(QStringLiteral("Aynı koda sahip başka bir kayıt var."), qx::IconCritical);
            return false;
        }
        // updateSaveEnabled looks only for some text; here the value itself must be a valid date.
        if (!v.value(QStringLiteral("Alış Tarihi")).toDate().isValid()) {
            dmMessage(QStringLiteral("Tarihi kontrol edin!..."), qx::IconCritical);
            return false;
        }
        AlisKaydi r;
        // Passes on only fields the card knows. Form-only ones such as Entegrasyon and the opening
        // amounts travel in their own members, and blank fields are not passed at all.
        for (const QString &f : puKartAlanlari())
            if (v.contains(f))
                r.card.insert(f, v.value(f));
        r.post = v.value(QStringLiteral("Entegrasyon")).toBool();
        r.openingDate = v.value(QStringLiteral("Hareket Tarihi")).toDate();
        // Amounts typed before the purchase date was changed may still stand in the disabled
        // editors. Testing one editor is enough, as entryChanged switches the four together.
        if (editor(QStringLiteral("Amortisman"))->isEnabled()) {
            r.openingDepreciation = v.value(QStringLiteral("Amortisman")).toDouble();
            r.openingAssetAdjustment = v.value(QStringLiteral("duzeltDbas")).toDouble();
            r.openingDepreciationAdjustment = v.value(QStringLiteral("duzeltAmort")).toDouble();
        }
        if (!puDmrbsAlisKaydet(cnDbas_, r, nullptr, &why)) {
            dmMessage(why, qx::IconCritical);
            return false;
        }
        // Set only after the save succeeded, because openEntry uses the code to find the new asset
        // in the list.
        kod_ = code;
        return true;
    }
    if (!v.value(QStringLiteral("Satış Tarihi")).toDate().isValid()) {
        dmMessage(QStringLiteral("Satış tarihini kontrol edin!..."), qx::IconCritical);
        return false;
    }
    SatisKaydi s;
    // Taken from the code the caller set, not from the read-only field on the form.
    s.code = kod_;
    s.post = v.value(QStringLiteral("Entegrasyon")).toBool();
    // The three display fields are held back: they describe the asset and are no part of the sale.
    // The purchase amount is also mere text at this point, such as "1.234,50", because its kind is
    // not converted by entryValues.
    for (const QString &f : puKartAlanlari())
        if (v.contains(f) && f != QLatin1String("Kodu") && f != QStringLiteral("Adı") && f != QStringLiteral("Alış Tutarı"))
            s.sale.insert(f, v.value(f));
    if (!puDmrbsSatisKaydet(cnDbas_, s, nullptr, &why)) {
        dmMessage(why, qx::IconCritical);
        return false;
    }
    return true;
}

namespace MuhDemirbasPencere {

// Entry point from the main window: shows the asset list modally and then lets the main window go
// on to whatever was asked for at closing.
void open(FrmMuh_Ana &main)
{
    // Without the asset database there is nothing to show, so the window is not even built.
    if (!mdlQuxorDB::puCn_ado(4))
        return;  // the broker told why
    FrmMuhDemirbas w(0, &main);
    w.runModal();
    main.ModulYonlendir();
}

}  // namespace MuhDemirbasPencere

#include "moc_FrmMuhDemirbas.cpp"
