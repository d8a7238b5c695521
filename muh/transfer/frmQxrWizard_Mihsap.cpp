/*
 * Carries a document-service transfer through three hidden-tab pages: a one-row settings card, the
 * fetched documents with their lines, and a page that reports the posting. load() builds the
 * widgets and has to come first; the wizard then drives stepChange(), which fetches on the way
 * from step 0 to step 1 and afterwards reads the staged tables through transfer_. Ticks go
 * straight into those tables, while the settings live in the card and are read back by ayar()
 * whenever they are needed. finish() posts, reports and ends in closing(), which keeps the
 * settings and releases transfer_. busy_ is raised while the service is at work, because events
 * are processed in the meantime.
 */
#include "muh/transfer/frmQxrWizard_Mihsap.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/CsvTable.h"
#include "common/formats/clsHttpEvents.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/clsMihsap.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlWizard.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/clsQuxorForm.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridCardFitter.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <string_view>

namespace {

// Each constant serves as both column key and data field on the settings card, and card() and
// setValueC() find their cells by it.
const QString kMwMonth = QStringLiteral("month");
const QString kMwDate1 = QStringLiteral("date1");
const QString kMwDate2 = QStringLiteral("date2");
const QString kMwType = QStringLiteral("type");
const QString kMwInterval = QStringLiteral("dateInterval");
const QString kMwAck = QStringLiteral("yaAciklama");
const QString kMwAck2 = QStringLiteral("yaAciklama2");
const QString kMwEmpty = QStringLiteral("bos");
const QString kMwParty = QStringLiteral("aciklama");
const QString kMwCaption = QStringLiteral("Mihsap Transfer İşlemleri");

QString mwDate(const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

// Reverses mwDate() for typed text and also takes a real QDate. Text that does not parse gives an
// invalid date, which fitDates() replaces with a default day.
QDate mwDateOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return QDate::fromString(v.toString().trimmed(), QStringLiteral("dd.MM.yyyy"));
}

// Null and invalid values become an empty string, so callers can compare or trim without testing
// first.
QString mwText(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

// The first half of a pair is the value the cell holds, the second the text listed for it: the
// month column holds 3 and offers "Mart". The change is announced once, after the list is
// complete.
GridColumn *mwList(GridControl *g, const QString &key, const QString &caption, const QList<std::pair<QVariant, QString>> &items)
{
    GridColumn *c = g->columns().add(key);
    c->setCaption(caption);
    c->setDataField(key);
    c->setEditType(GridCodes::EditDropDown);
    c->setHasValueList(true);
    for (const auto &i : items)
        c->valueList().add(i.first, i.second);
    c->valueListChanged();
    return c;
}

// The text put in place of %1 is read as HTML, so plain text has to be escaped before it goes in,
// as progress() does.
const QString kMwResult = QStringLiteral("<table align=\"center\" border=\"1\" cellspacing=\"0\" cellpadding=\"14\" "
                                         "style=\"border-color: #808080; background-color: #e6e6e6;\"><tr><td>%1</td></tr></table>");

}  // namespace

frmQxrWizardMihsap::frmQxrWizardMihsap(frmQxrWizard &window) : QObject(&window), w_(window) {}

frmQxrWizardMihsap::~frmQxrWizardMihsap() = default;

void frmQxrWizardMihsap::load()
{
    QX_TRACE("frmQxrWizard", "prMihsapQuxorFormLoad");
    w_.companion()->init(w_.chrome(), QStringLiteral("transferMihsap"));
    w_.chrome()->setCaption(kMwCaption);
    w_.TControlMuklist()->setVisible(false);
    transfer_ = std::make_unique<clsMihsapTransfer>(mdlQuxorDB::puCn_ado(1));
    events_ = std::make_unique<clsHttpEvents>();
    // These handlers move the chrome's progress bar during the fetch. The events object is handed
    // to prMihsapDataBegin_int(), so it has to outlive that call.
    connect(events_.get(), &clsHttpEvents::BeginReceive, this, [this] {
        w_.chrome()->setProgress_MaxVal(15);
        w_.chrome()->setProgress_Visible(true);
    });
    connect(events_.get(), &clsHttpEvents::PercentDone, this, [this](int percent, bool *) { w_.chrome()->setProgress_Val(percent); });
    connect(events_.get(), &clsHttpEvents::ProgressInfo, this,
            [this](const QString &, const QString &) { w_.chrome()->setProgress_Val(w_.chrome()->Progress_Val() + 1); });
    connect(events_.get(), &clsHttpEvents::EndReceive, this, [this](bool) { w_.chrome()->setProgress_Visible(false); });

    tabs_ = new QTabWidget(w_.content());
    tabs_->setObjectName(QStringLiteral("TControlMihsap"));
    // With the tab bar hidden the user cannot click from page to page. Tab indexes 0, 1 and 2
    // match the wizard steps and are set from stepChange() and finish().
    tabs_->tabBar()->hide();
    auto *page1 = new QWidget;
    page1->setObjectName(QStringLiteral("TPageMihsap1"));
    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("TPageMihsap2"));
    auto *page3 = new QWidget;
    page3->setObjectName(QStringLiteral("TPageMihsap3"));
    tabs_->addTab(page1, QStringLiteral("Ayarlar"));
    tabs_->addTab(page2, QStringLiteral("Evraklar"));
    tabs_->addTab(page3, QStringLiteral("Kayıt"));
    grid1_ = new GridControl(page1);
    grid1_->setObjectName(QStringLiteral("gridMihsap1"));
    (new QVBoxLayout(page1))->addWidget(grid1_);

    auto *lay2 = new QVBoxLayout(page2);
    lay2->setContentsMargins(0, 0, 0, 0);
    dpane_ = new DockingPane(page2);
    dpane_->setObjectName(QStringLiteral("DPaneMihsap"));
    dpane_->setClientHidden(true);
    lay2->addWidget(dpane_);
    gridYA_ = new GridControl(dpane_);
    gridYA_->setObjectName(QStringLiteral("gridMihsapYA"));
    gridYD_ = new GridControl(dpane_);
    gridYD_->setObjectName(QStringLiteral("gridMihsapYD"));
    QDockWidget *top = dPaneCreate(dpane_, DockingPane::DockTop, gridYA_, DockingPane::NoCloseable, QStringLiteral("Evrak Listesi"),
                                   nullptr, 1);
    dPaneCreate(dpane_, DockingPane::DockBottom, gridYD_, DockingPane::NoCloseable, QStringLiteral("Evrak İçeriği"), top, 2);
    w_.companion()->Init_DPane(dpane_, QStringLiteral("transferMihsap\\dpane"));
    // The kept arrangement is applied after both panes have been created, so that it has them to
    // arrange.
    const QString saved = w_.companion()->DPaneRead();
    if (!saved.isEmpty())
        (void)dpane_->loadStateFromString(saved);  // none kept, or damaged: the default arrangement

    result_ = new QLabel(page3);
    result_->setObjectName(QStringLiteral("lblMihsap"));
    result_->setTextFormat(Qt::RichText);
    result_->setAlignment(Qt::AlignCenter);
    result_->setWordWrap(true);
    (new QVBoxLayout(page3))->addWidget(result_);
    tabs_->setCurrentIndex(0);
    tabs_->show();

    gx1_ = new clsGridEX(this);
    gxYA_ = new clsGridEX(this);
    gxYD_ = new clsGridEX(this);
    CtlWizard *wiz = w_.wiz1();
    wiz->setStepCount(2);
    wiz->setStep(0);
    wiz->refresh();
    // The card is filled before the grid signals are connected below, so loading the kept settings
    // does not run settingChanged() and overwrite them.
    prMihsapGridRead1();

    // A pick from a list and a finished cell edit both end in settingChanged(), which works by
    // column key; an index without a column is ignored.
    connect(gx1_, &clsGridEX::listSelected, this, [this](int col, int, const QVariant &) {
        if (GridColumn *c = grid1_->columns().item(col))
            settingChanged(c->key());
    });
    connect(gx1_, &clsGridEX::afterColUpdate, this, [this](int col) {
        if (GridColumn *c = grid1_->columns().item(col))
            settingChanged(c->key());
    });
    // Enter in the last column of the card or of the document list acts as the wizard's Next
    // button.
    for (clsGridEX *gx : {gx1_, gxYA_})
        connect(gx, &clsGridEX::enterInLastCol, this, [this](bool *) { w_.wiz1()->Press_Next(); });
    connect(gxYA_, &clsGridEX::rowColChange, this, [this](int, int) { prMihsapGridRead2B(); });
    // A tick is written to the staging database at once, under the document id of the current row.
    // The posting works from transfer_, not from the grid, so a tick that stays in the grid alone
    // would not reach it. A null value pointer counts as unticked.
    connect(gxYA_, &clsGridEX::changeCheck, this, [this](QString *key, bool *value) {
        if (!key || *key != QLatin1String("xxCheck"))
            return;
        const int r = gxYA_->row();
        if (!transfer_->setChecked(mwText(gxYA_->valueRC(r, QStringLiteral("fld_str_mihsapIDæ"))), value && *value))
            qx::showMessage(QStringLiteral("Seçim aktarım veritabanına yazılamadı."), QString(), qx::MsgOk, qx::IconCritical);
        prMihsapWizButtonNextEnabled();
    });
    connect(gxYA_, &clsGridEX::columnHeaderClick, this, [this](GridColumn *c) {
        if (!c || c->key() != QLatin1String("xxCheck"))
            return;
        // The flag starts as true, so the first click on the heading clears every tick and the
        // second sets them all again. Single ticks do not change it.
        allChecked_ = !allChecked_;
        if (!transfer_->setAllChecked(allChecked_))
            qx::showMessage(QStringLiteral("Seçimler aktarım veritabanına yazılamadı."), QString(), qx::MsgOk, qx::IconCritical);
        // Rereading the list puts the cursor on row 1, so the former row is remembered and chosen
        // again if it still exists.
        const int keep = gxYA_->row();
        prMihsapGridRead2A();
        if (keep > 0 && keep <= gxYA_->rowCount())
            gxYA_->setRow(keep);
        prMihsapWizButtonNextEnabled();
    });
    w_.chrome()->refresh();
}

void frmQxrWizardMihsap::shown()
{
    if (tabs_ && tabs_->currentIndex() == 0)
        grid1_->setFocus();
}

// Sets up the card's columns and its single row from the kept settings. The order in which columns
// are added matters, because the row's values are given by position.
void frmQxrWizardMihsap::prMihsapGridRead1()
{
    QX_TRACE("frmQxrWizard", "prMihsapGridRead1");
    // The working year counts; the calendar year stands in when none is set (0). fitDates() and
    // settingChanged() use the same rule, and the three have to agree.
    const int year = mdlQuxorDB::puYil_int() != 0 ? mdlQuxorDB::puYil_int() : QDate::currentDate().year();
    const MihsapAyar a = clsMihsapTransfer::prMihsapAyarOku(year, QDate::currentDate());
    const char *const months[12] = {"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran",
                                    "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};
    QList<std::pair<QVariant, QString>> monthItems;
    for (int m = 1; m <= 12; ++m)
        monthItems.append({m, QString::fromUtf8(months[m - 1])});
    mwList(grid1_, kMwMonth, QStringLiteral("Dönem"), monthItems);
    for (const auto &k : {std::make_pair(kMwDate1, QStringLiteral("İlk Tarih")), std::make_pair(kMwDate2, QStringLiteral("Son Tarih"))}) {
        GridColumn *c = grid1_->columns().add(k.first);
        c->setCaption(k.second);
        c->setDataField(k.first);
        c->setEditType(GridCodes::EditTextBox);
    }
    mwList(grid1_, kMwType, QStringLiteral("Veri Türü"),
           {{QStringLiteral("fatura"), QStringLiteral("fatura")}, {QStringLiteral("banka"), QStringLiteral("banka")}});
    // The value 0 gives each document a slip of its own, 1 to 31 group by that many days.
    // lockDescriptions() depends on 0 having this meaning.
    QList<std::pair<QVariant, QString>> days{{0, QStringLiteral("her evrak ayrı fiş")}};
    for (int d = 1; d <= 31; ++d)
        days.append({d, QStringLiteral("%1 gün").arg(d)});
    mwList(grid1_, kMwInterval, QStringLiteral("Fiş Tarih Aralığı"), days);
    mwList(grid1_, kMwAck, QStringLiteral("Fiş Açıklaması"),
           {{0, QStringLiteral("evrak türü")}, {1, QStringLiteral("cari ünvan")}, {2, QStringLiteral("evrak açıklaması")}});
    mwList(grid1_, kMwAck2, QStringLiteral("Açıklama Boşsa"),
           {{0, QStringLiteral("boş")}, {1, QStringLiteral("evrak türü")}, {2, QStringLiteral("cari ünvan")}});
    // A blank, unselectable spacer on the card. It still takes a place in the row, hence the empty
    // string among the values of ubRowAdd() below.
    GridColumn *empty = grid1_->columns().add(kMwEmpty);
    empty->setCaption(QString());
    empty->setDataField(kMwEmpty);
    empty->setEditType(GridCodes::EditNone);
    empty->setSelectable(false);
    GridColumn *party = grid1_->columns().add(kMwParty);
    party->setCaption(QStringLiteral("Cari Açıklama Kaydı"));
    party->setDataField(kMwParty);
    party->setEditType(GridCodes::EditCheckBox);
    party->setColumnType(3);
    grid1_->setDataMode(99);
    grid1_->setView(1);
    grid1_->setCardWidth(420 * 15);
    grid1_->setCardSpacing(5 * 15);
    new GridCardFitter(grid1_);
    gx1_->init(grid1_, nullptr, &w_);
    gx1_->setFormChrome(w_.chrome());
    gx1_->setUbIsData(true);
    gx1_->ubErase();
    // Nine values for nine columns, in the order the columns were added. The check box takes -1
    // for on and 0 for off.
    gx1_->ubRowAdd({a.month, mwDate(a.date1), mwDate(a.date2), a.type, a.dateInterval, a.yaAciklama, a.yaAciklama2, QString(),
                    a.aciklama ? -1 : 0});
    gx1_->setItemCount(1);
    (void)gx1_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    gx1_->setRow(1);
    lockDescriptions();
}

// The card has one row, so a setting is addressed by its key alone, in row 1.
QVariant frmQxrWizardMihsap::card(const QString &key) const { return gx1_->valueRC(1, key); }

// Gathers the card into the settings used by the fetch, the posting and closing(). A cell still
// being edited is taken over first, so what was typed last counts. Dates come back invalid when
// their text cannot be read.
MihsapAyar frmQxrWizardMihsap::ayar() const
{
    (void)gx1_->rebindBefore();  // a refused row was named; the values are read as the grid holds them
    MihsapAyar a;
    a.month = card(kMwMonth).toInt();
    a.date1 = mwDateOf(card(kMwDate1));
    a.date2 = mwDateOf(card(kMwDate2));
    a.type = mwText(card(kMwType)).trimmed();
    // A blank type counts as "fatura"; lockDescriptions() agrees, since it treats whatever is not
    // "banka" as invoices.
    if (a.type.isEmpty())
        a.type = QStringLiteral("fatura");
    a.dateInterval = card(kMwInterval).toInt();
    a.yaAciklama = card(kMwAck).toInt();
    a.yaAciklama2 = card(kMwAck2).toInt();
    a.aciklama = mdlMainLibrary::gf_bln_toBoolean(card(kMwParty));
    return a;
}

// Keeps dependent settings consistent: one that does not apply is set to 0 and locked. With an
// interval of 7 both description choices go to 0. With interval 0 and description 1 the first
// stays open and the second is reset; with description 2 both are open.
void frmQxrWizardMihsap::lockDescriptions()
{
    const int interval = card(kMwInterval).toInt();
    if (interval != 0) {
        gx1_->setValueC(kMwAck, 0);
        gx1_->setValueC(kMwAck2, 0);
    }
    gx1_->setColSelectable(kMwAck, interval == 0);
    const bool second = interval == 0 && card(kMwAck).toInt() == 2;
    if (!second)
        gx1_->setValueC(kMwAck2, 0);
    gx1_->setColSelectable(kMwAck2, second);
    // The party description applies to invoices, so choosing "banka" clears and locks its check
    // box.
    const bool invoices = mwText(card(kMwType)) != QLatin1String("banka");
    if (!invoices)
        gx1_->setValueC(kMwParty, 0);
    gx1_->setColSelectable(kMwParty, invoices);
}

// Moves both dates into the chosen month of the working year, keeping their day where the month
// has it. With month 2 of 2023, 31.01.2023 has day 31, which is cut to 28 and gives 28.02.2023.
void frmQxrWizardMihsap::fitDates()
{
    const int year = mdlQuxorDB::puYil_int() != 0 ? mdlQuxorDB::puYil_int() : QDate::currentDate().year();
    // An empty month reads as 0 and is raised to 1, so the QDate built from it is valid.
    const int month = qBound(1, card(kMwMonth).toInt(), 12);
    const QDate first(year, month, 1);
    const auto &w = MdlQuxorGenel::MinMaxDate();
    // A bound that is not set (0 or less) falls back to the first or last day of the working year.
    const QDate lo = w.minDate > 0 ? qx::dateOfDayNumber(w.minDate) : QDate(year, 1, 1);
    const QDate hi = w.maxDate > 0 ? qx::dateOfDayNumber(w.maxDate) : QDate(year, 12, 31);
    for (const QString &k : {kMwDate1, kMwDate2}) {
        QDate d = mwDateOf(card(k));
        // An unreadable date becomes the first day of the month for the start and the last day for
        // the end.
        const int day = d.isValid() ? d.day() : (k == kMwDate1 ? 1 : first.daysInMonth());
        d = QDate(year, month, qMin(day, first.daysInMonth()));
        // The permitted period is applied last and wins over the month. If it begins on 15.03,
        // choosing February puts both dates on 15.03.
        d = qBound(lo, d, hi);
        gx1_->setValueC(k, mwDate(d));
    }
}

// Carries one changed setting over to those that depend on it. The pending edit has to be accepted
// first, because the branches read the new value back through card().
void frmQxrWizardMihsap::settingChanged(const QString &key)
{
    if (!gx1_->rebindBefore())
        return;  // the refused row was named and stays: nothing runs
    if (key == kMwMonth) {
        const int year = mdlQuxorDB::puYil_int() != 0 ? mdlQuxorDB::puYil_int() : QDate::currentDate().year();
        const QDate first(year, qBound(1, card(kMwMonth).toInt(), 12), 1);
        // A new month replaces both dates with its full span, for April 01.04 to 30.04 (first day
        // plus 29), before fitDates() trims them to the permitted period.
        gx1_->setValueC(kMwDate1, mwDate(first));
        gx1_->setValueC(kMwDate2, mwDate(first.addDays(first.daysInMonth() - 1)));
        fitDates();
    } else if (key == kMwDate1 || key == kMwDate2) {
        fitDates();
    } else if (key == kMwType) {
        // The interval is remembered per type, so a change of type brings back the one kept for
        // it. The branch below stores a new interval immediately, under the type then shown.
        gx1_->setValueC(kMwInterval, clsMihsapTransfer::prMihsapAralik(mwText(card(kMwType))));
    } else if (key == kMwInterval) {
        clsMihsapTransfer::prMihsapAralikYaz(mwText(card(kMwType)), card(kMwInterval).toInt());
    }
    // Runs after the branches because they may have changed the interval, on which the locks
    // depend.
    lockDescriptions();
    (void)gx1_->rebindBefore();  // a refused row was named; the values are read as the grid holds them
}

bool frmQxrWizardMihsap::stepChange(int step, int previous) { return prMihsapStepChange_bln(step, previous); }

// Returns true when the step is not to be taken: the fetch gave 0 on the way from step 0 to step
// 1, and the settings page stays up. In the other cases the page is turned and false returned.
bool frmQxrWizardMihsap::prMihsapStepChange_bln(int step, int previous)
{
    QX_TRACE_ARGS("frmQxrWizard", "prMihsapStepChange_bln", gf_str_traceParam("step", step),
                  gf_str_traceParam("previous", previous));
    if (step == 0) {
        tabs_->setCurrentIndex(0);
        grid1_->setFocus();
        return false;
    }
    if (step == 1) {
        // Only a move forward from the settings fetches. Coming back from the last step rereads
        // the staged documents, so the ticks already made survive.
        if (previous == 0 && prMihsapDataBegin_int() == 0)
            return true;
        prMihsapGridRead2A();
        tabs_->setCurrentIndex(1);
        gridYA_->setFocus();
        // Queued so that the button is set after this call has returned to the wizard, not in the
        // middle of its step change.
        QTimer::singleShot(0, this, [this] { prMihsapWizButtonNextEnabled(); });
        return false;
    }
    result_->setText(kMwResult.arg(QStringLiteral("Kayıt için <b>[Kaydet]</b> butonuna basın.")));
    tabs_->setCurrentIndex(2);
    return false;
}

// Blank text shows no box, so callers can pass on a service message without testing it.
void frmQxrWizardMihsap::message(const QString &text, int icon, int seconds)
{
    if (text.trimmed().isEmpty())
        return;
    qx::MessageRequest m;
    m.text = text.trimmed();
    m.title = kMwCaption;
    m.icon = icon;
    m.timeoutSeconds = seconds;
    m.source = QStringLiteral("frmQxrWizard");
    qx::showMessage(m);
}

// Fetches the documents for the card's settings into the staging tables. 1 is success and may come
// with a notice; another result is reported as an error, with a general sentence if the service
// gave no text. Without an account object the service is not asked and the result is 0.
int frmQxrWizardMihsap::prMihsapDataBegin_int()
{
    WindowKit::BusyCursor busy;
    // Esc does not close the window while the service is asked.
    busy_ = true;
    CtlForm *chrome = w_.chrome();
    chrome->setProgress_Text(QStringLiteral("Mihsap'tan veri alınıyor..."));
    chrome->refresh();
    // Lets the caption and progress text be painted before the fetch holds the thread. busy_ is
    // already set, since a key press can be handled here too.
    QCoreApplication::processEvents();
    const auto who = MdlMuhasebe::puMihsap_obj();
    QString text;
    const int rc = who ? transfer_->prMihsapDataBegin_int(ayar(), *who, text, events_.get()) : 0;
    // Lowered before the messages below, so the window does not count as busy while one of them is
    // open.
    busy_ = false;
    chrome->setProgress_Visible(false);
    chrome->setProgress_Text(QString());
    if (rc == 1 && !transfer_->notice().isEmpty())
        message(transfer_->notice(), qx::IconInformation, 0);
    if (rc != 1)
        message(text.isEmpty() ? QStringLiteral("Veri alımında hata oluştu.") : text, qx::IconCritical, 2);
    return rc;
}

// Rebuilds the document list from the staging table, by date and then number, and ends with the
// lines of the first document. Without a staging connection the list has headings but no rows.
void frmQxrWizardMihsap::prMihsapGridRead2A()
{
    QX_TRACE("frmQxrWizard", "prMihsapGridRead2A");
    auto table = std::make_shared<qx::formats::CsvTable>();
    table->setDelimiter(QLatin1Char(';'));
    table->setHasColumnNames(true);
    // The heading order must match the SELECT below: cells are filled by position, 0 for the tick
    // and 3 for the date.
    table->loadText(QStringLiteral("xxCheck;fld_str_mihsapIDæ;fld_str_eTuræ;fld_dat_trhæ;fld_str_eNoæ;fld_str_firmaæ;fld_str_ackæ"));
    const auto cn = transfer_->temp();
    const auto rs = cn ? ServiceDb::query(cn, QStringLiteral("SELECT xxCheck, fld_str_mihsapIDæ, fld_str_eTuræ, fld_dat_trhæ, fld_str_eNoæ, "
                                                            "fld_str_firmaæ, fld_str_ackæ FROM tbl_mihsapYAæ ORDER BY fld_dat_trhæ, "
                                                            "fld_str_eNoæ"))
                       : ServiceDb::Rows{};
    for (const QVariantList &r : rs.rows) {
        const int row = table->rowCount();
        table->setCell(row, 0, mdlMainLibrary::gf_bln_toBoolean(r.value(0)) ? QStringLiteral("-1") : QStringLiteral("0"));
        for (int c = 1; c < 7; ++c) {
            QString v = mwText(r.value(c));
            // The date may arrive as a QDate or as a day number; both are shown as dd.MM.yyyy, and
            // a null stays blank.
            if (c == 3 && r.value(c).isValid() && !r.value(c).isNull())
                v = mwDate(r.value(c).typeId() == QMetaType::QDate ? r.value(c).toDate() : qx::dateOfDayNumber(r.value(c).toDouble()));
            table->setCell(row, c, v);
        }
    }
    // The grid is initialised on the first call; later calls only bind a new table.
    if (!gxYA_->gridObject()) {
        gridYA_->setDataMode(99);
        gxYA_->init(gridYA_, nullptr, &w_);
        gxYA_->setFormChrome(w_.chrome());
        gxYA_->setAllowDelete(false);
        gxYA_->setAllowAddnew(false);
    }
    (void)gxYA_->rebindEX(table, QString(), false);  // the grid named its failure; the list stays as it was
    // The table gives the columns; their captions, kinds and widths here.
    const struct {
        const char *key, *caption;
        int width;
    } columns[] = {{"xxCheck", "Seç", 500},           {"fld_str_mihsapIDæ", "", 0},      {"fld_str_eTuræ", "Evrak Türü", 1500},
                   {"fld_dat_trhæ", "Tarih", 1200},   {"fld_str_eNoæ", "Evrak No", 1300}, {"fld_str_firmaæ", "Cari Ünvan", 2600},
                   {"fld_str_ackæ", "Açıklama", 2400}};
    for (const auto &c : columns)
        if (GridColumn *col = gridYA_->columns().item(QString::fromUtf8(c.key))) {
            col->setCaption(QString::fromUtf8(c.caption));
            // Width 0 hides the document id. The column has to stay in the grid, because the tick
            // handler and prMihsapGridRead2B() read the id from it.
            col->setVisible(c.width > 0);
            if (c.width > 0)
                col->setWidth(c.width);
            const bool check = col->key() == QLatin1String("xxCheck");
            if (check)
                col->setColumnType(GridCodes::ColCheckBox);
            col->setEditType(check ? GridCodes::EditCheckBox : GridCodes::EditNone);
        }
    if (gxYA_->rowCount() > 0)
        gxYA_->setRow(1);
    prMihsapGridRead2B();
}

// Shows the account lines of the document the cursor is on. It runs on each change of row and
// after the list is reread; with no current row or no staging connection the table is bound empty,
// which clears the previous document's lines.
void frmQxrWizardMihsap::prMihsapGridRead2B()
{
    auto table = std::make_shared<qx::formats::CsvTable>();
    table->setDelimiter(QLatin1Char(';'));
    table->setHasColumnNames(true);
    table->loadText(QStringLiteral("Hesap Kodu;Borç;Alacak"));
    const int r = gxYA_->row();
    const auto cn = transfer_->temp();
    if (cn && r > 0 && r <= gxYA_->rowCount()) {
        const auto rs = ServiceDb::query(cn, QStringLiteral("SELECT fld_str_hKodæ, fld_dbl_brcæ, fld_dbl_alcæ FROM tbl_mihsapYDæ "
                                                            "WHERE fld_str_mihsapIDæ = ?"),
                                         {gxYA_->valueRC(r, QStringLiteral("fld_str_mihsapIDæ"))});
        for (const QVariantList &l : rs.rows) {
            const int row = table->rowCount();
            // Null amounts read as 0, and a zero is left blank below. Other amounts are written
            // the Turkish way: 1234.5 becomes 1.234,50.
            const double debit = l.value(1).toDouble(), credit = l.value(2).toDouble();
            // Credit lines stand indented under the debits.
            table->setCell(row, 0, (debit == 0 && credit != 0 ? QStringLiteral("   ") : QString()) + mwText(l.value(0)));
            table->setCell(row, 1, debit != 0 ? QLocale(QLocale::Turkish).toString(debit, 'f', 2) : QString());
            table->setCell(row, 2, credit != 0 ? QLocale(QLocale::Turkish).toString(credit, 'f', 2) : QString());
        }
    }
    if (!gxYD_->gridObject()) {
        gridYD_->setDataMode(99);
        gxYD_->init(gridYD_, nullptr, &w_);
        gxYD_->setFormChrome(w_.chrome());
    }
    (void)gxYD_->rebindEX(table, QString(), false);  // the grid named its failure; the list stays as it was
    gxYD_->setAllowEdit(false);
    for (const char *k : {"Hesap Kodu", "Borç", "Alacak"})
        if (GridColumn *col = gridYD_->columns().item(QString::fromUtf8(k))) {
            // The key is a plain char pointer, so string_view is used to compare the text; ==
            // between two pointers would compare addresses.
            col->setWidth(k == std::string_view("Hesap Kodu") ? 2200 : 1500);
            if (k != std::string_view("Hesap Kodu"))
                col->setTextAlignment(GridCodes::AlignRight);
        }
}

// Next depends on the number of documents, not on the ticks. transfer_ is tested because the call
// queued in step 1 may arrive after closing() has released it.
void frmQxrWizardMihsap::prMihsapWizButtonNextEnabled()
{
    // Unchecking every document still lets the user go on: the posting then
    // creates nothing and reports an empty list.
    w_.wiz1()->setButtonNext_Enabled(transfer_ && transfer_->documentCount() > 0);
}

// Called back by the posting for each advance it reports. The text is escaped since the label
// shows HTML, and a maximum of 0 is raised to 1. Processing events repaints the page while the
// posting still holds the thread.
void frmQxrWizardMihsap::progress(const QString &text, int value, int maximum)
{
    result_->setText(kMwResult.arg(QStringLiteral("<font color=\"blue\"><b>Yeni</b></font> ") + text.toHtmlEscaped()));
    w_.chrome()->setProgress_MaxVal(qMax(1, maximum));
    w_.chrome()->setProgress_Val(value);
    w_.chrome()->setProgress_Visible(true);
    QCoreApplication::processEvents();
}

// Posts with the settings as they stand on the card now, read anew rather than kept from the
// fetch. Returns 0 without posting if there is no account object.
int frmQxrWizardMihsap::prMihsapDataEnd_int(QString &text)
{
    WindowKit::BusyCursor busy;
    busy_ = true;
    const auto who = MdlMuhasebe::puMihsap_obj();
    const int rc = who ? transfer_->prMihsapDataEnd_int(ayar(), *who, text,
                                                        [this](const QString &t, int v, int m) { progress(t, v, m); })
                       : 0;
    busy_ = false;
    w_.chrome()->setProgress_Visible(false);
    return rc;
}

// Posts, reports and closes the window whatever the result; a result other than 0 counts as
// success and gives Accepted. The order matters: closing() releases transfer_, so the posting has
// to be over by then.
void frmQxrWizardMihsap::finish()
{
    QString text;
    const int rc = prMihsapDataEnd_int(text);
    if (rc != 0) {
        w_.wiz1()->setStep(0);
        tabs_->setCurrentIndex(0);
    }
    message(text, rc != 0 ? qx::IconInformation : qx::IconCritical, 2);
    closing();
    w_.done(rc != 0 ? QDialog::Accepted : QDialog::Rejected);
}

// May be reached more than once, for example from finish() and again as the window goes; closed_
// lets the work run once. The settings are saved after a cancel as well.
void frmQxrWizardMihsap::closing()
{
    if (closed_)
        return;
    closed_ = true;
    // gx1_ is null if load() never ran, and then there is no card to read.
    if (gx1_)
        clsMihsapTransfer::prMihsapAyarYaz(ayar());
    // From here on transfer() gives null, so neither a fetch nor a posting may be started.
    transfer_.reset();
    w_.hide();
}

// The tab widget is given its place by hand from the area passed in; before load() there is none
// to place.
void frmQxrWizardMihsap::resize(const QRect &area)
{
    if (tabs_)
        tabs_->setGeometry(area);
}

// Registers the factory for these steps, so it has to run before such a wizard is opened. Each
// window gets its own object, handed over as a unique_ptr.
void frmQxrWizardMihsap::bind()
{
    frmQxrWizard::setDocumentServiceSteps([](frmQxrWizard &w) { return std::make_unique<frmQxrWizardMihsap>(w); });
}

#include "moc_frmQxrWizard_Mihsap.cpp"
