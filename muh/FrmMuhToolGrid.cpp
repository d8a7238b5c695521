/*
 * Runs the small entry and list dialogs of the ledger around one grid, whose shape is chosen by
 * formTip_. A function in MuhToolGrid sets the mode, the default values and the extra value, calls
 * load, runs the window modally and, unless it was cancelled, copies the cells into the caller's
 * variables. load builds columns, record set, grid wrapper, rows and buttons in that order and
 * then wires the signals. While the user types, enableRule keeps the OK button in step with the
 * cells, and Kmt_Click decides whether the window may close and leaves the answer in tag_. Modes
 * 10 to 12 work differently: they are bound to a database table and store a change as it is made.
 */
#include "muh/FrmMuhToolGrid.h"
#include "ui/forms/MdlCtlForm.h"
#include "muh/MuhKartKaydi.h"

#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MuhDb.h"
#include "common/helpers/mdlMainLibrary.h"
#include "ui/forms/DialogScript.h"
#include "muh/MdlMuhasebe_Muavin.h"
#include "muh/MuhRapor.h"
#include "reports/StokRapor.h"
#include "muh/core/MdlMuhasebe_StokIslem.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "muh/core/MdlMuhasebe_Defter.h"
#include "muh/core/MdlMuhasebe_HesapIslem.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/helpers/MessageSeam.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "muh/core/MdlMuhasebe_Stok.h"
#include "qxrforms/core/ModelFirms.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "common/data/broker/mdlDBVersion.h"

#include <QtCharts/QChart>
#include <QtCore/QTimer>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>

#include <QtCore/QDate>
#include <QtGui/QKeyEvent>
#include <QtGui/QShortcut>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// A list the dialog offers could not be read: it stays empty and says so.
void tgOkunamadi(const QString &what, const qx::DbStatus &st)
{
    qx::MessageRequest req;
    req.text = what + QStringLiteral(" okunamadı: ") + st.message;
    req.icon = qx::IconCritical;
    req.source = QStringLiteral("FrmMuhToolGrid");
    qx::showMessage(req);
}

}  // namespace

FrmMuhToolGrid::FrmMuhToolGrid(QWidget *parent) : ModuleWindow(parent, {})
{
    setObjectName(QStringLiteral("FrmMuhToolGrid"));
    setProperty("quxorModule", 3);
}

FrmMuhToolGrid::~FrmMuhToolGrid() = default;

// A date cell may hold a real date or a day number, and both end as a QDate. Null, zero, a
// negative number or text that is no number gives an invalid date, which callers test with
// isValid. Text such as 12.05.2024 is not a number either, so whoever holds typed text must parse
// it before coming here.
QDate FrmMuhToolGrid::asDate(const QVariant &v)
{
    if (qx::isEmptyOrNull(v))
        return QDate();
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate();
    bool ok = false;
    const double day = v.toDouble(&ok);
    return ok && day > 0 ? qx::dateOfDayNumber(day) : QDate();
}

// Rows are parted by the middle dot and cells by the bar, so a|b·c|d becomes two rows of two
// cells. Empty text still gives one row with one empty cell, because split returns a single empty
// part. SetDefValues relies on that: it is how a dialog without defaults gets a row to type in.
QList<QStringList> FrmMuhToolGrid::parseDefValues(const QString &text)
{
    QList<QStringList> out;
    for (const QString &row : text.split(QStringLiteral("·")))
        out << row.split(QLatin1Char('|'));
    return out;
}

// The button is the context of the connection, so the key goes dead together with its button.
// Several keys may be tied to one button, as load does with ok_.
void FrmMuhToolGrid::addShortcut(const QKeySequence &key, QPushButton *button)
{
    auto *sc = new QShortcut(key, this);
    connect(sc, &QShortcut::activated, button, [button] {
        // A shortcut presses its button only while the button can be pressed.
        if (button->isVisible() && button->isEnabled())
            button->click();
    });
}

// Builds the window for the mode in formTip_. The mode, the default values, the extra value and
// the caption must be set before, since they are read here. False means that the window could not
// be prepared, and the functions in MuhToolGrid then leave without showing it.
bool FrmMuhToolGrid::load()
{
    QX_TRACE("FrmMuhToolGrid", "Form_Load");
    // Modes 14 and 15 leave before the grid and the buttons below are made; a mode outside 1 to 17
    // is refused. The code further down can therefore rely on the other fifteen modes.
    if (formTip_ == 14 || formTip_ == 15)
        return FormLoad_Manuel();
    if (formTip_ < 1 || formTip_ > 17)
        return false;
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    grid_ = new GridControl(this);
    // Mode 6 takes names[5], Grid_HesYeni, and mode 13 takes later[3], Grid_OrnekYeni. Modes 16
    // and 17 are tested first, since they would index past the four entries of later.
    static const char *const names[] = {"Grid_StkYeni", "Grid_StkDty",  "Grid_StkTasi", "Grid_FisYeni", "Grid_FisKdv",
                                        "Grid_HesYeni", "Grid_HesTasi", "Grid_HesDty",  "Grid_HesapTemizle"};
    static const char *const later[] = {"Grid_TrfStkKod", "Grid_TrfCariKod", "Grid_TrfKasaKod", "Grid_OrnekYeni"};
    grid_->setObjectName(formTip_ == 16   ? QStringLiteral("Grid_BakiyeKapa")
                         : formTip_ == 17 ? QStringLiteral("Grid_BakiyeKapaDuzelt")
                                          : QString::fromUtf8(formTip_ >= 10 ? later[formTip_ - 10] : names[formTip_ - 1]));
    QStringList fields;
    QList<int> types;
    // Adds a column and, in the same step, the field behind it. The key serves as caption, data
    // field and field name, and because fields and types grow together with the columns, column
    // order is also field order in rs_. Code that addresses fields by number and the callers'
    // default values depend on this order.
    auto add = [&](const QString &key, int editType, int sortType, int maxLength, int type) {
        GridColumn *c = grid_->columns().add(key);
        c->setCaption(key);
        c->setDataField(key);
        c->setEditType(editType);
        c->setSortType(sortType);
        c->setMaxLength(maxLength);
        fields << key;
        types << type;
        return c;
    };
    // The monthly detail of an account (mode 8) or a stock code (mode 2): the
    // group, the month, in (debit) and out (credit) summed, the month's and the
    // running balance, and the month's hidden first and last day.
    auto monthlyColumns = [&](int monthWidth) {
        // The order fixes the field numbers that other methods use: 0 is the group, 1 the month, 2
        // and 3 the two sides drawn by GrafikOKU, 6 and 7 the first and last day that the detail
        // openers pass on. A column put in between would shift them.
        add(QStringLiteral("Grup"), GridCodes::EditNone, GridCodes::SortText, 0, GridDataType::Text)->setVisible(false);
        add(QStringLiteral("Aylar"), GridCodes::EditNone, GridCodes::SortText, 0, GridDataType::Text)->setWidth(monthWidth);
        for (const QString &k : {QStringLiteral("Borç"), QStringLiteral("Alacak"), QStringLiteral("Aylık Bakiye"),
                                 QStringLiteral("Devreden Bakiye")}) {
            GridColumn *c = add(k, GridCodes::EditNone, GridCodes::SortNumeric, 0, GridDataType::Double);
            c->setFormat(QStringLiteral("#,##0.00"));
            c->setTextAlignment(GridCodes::AlignRight);
            c->setWidth(1700);
            // The two balance columns are left out here: adding up running balances would give a
            // figure without meaning.
            if (k == QLatin1String("Alacak") || k == QStringLiteral("Borç"))
                c->setAggregateFunction(2);
        }
        add(QStringLiteral("İlk Tarih"), GridCodes::EditNone, GridCodes::SortNumeric, 0, GridDataType::Double)->setVisible(false);
        add(QStringLiteral("Son Tarih"), GridCodes::EditNone, GridCodes::SortNumeric, 0, GridDataType::Double)->setVisible(false);
    };
    // A move dialog (modes 3 and 7): source and target offered as "code - name"
    // from the query's rows, and the date range.
    auto moveColumns = [&](const QString &sql) {
        qx::DbRows rows;
        qx::DbStatus st;
        // A failed read is reported and the dialog still opens, with empty lists for source and
        // target.
        if (!MuhDb::rows(mdlQuxorDB::puCn_ado(1), sql, {}, &rows, &st))
            tgOkunamadi(QStringLiteral("Kaynak ve hedef listesi"), st);
        // The cell holds the code alone and the list shows code and name: code 100 with the name
        // Kasa is offered as 100 - Kasa.
        for (const QString &k : {QStringLiteral("Kaynak"), QStringLiteral("Hedef")}) {
            GridColumn *c = add(k, GridCodes::EditDropDown, GridCodes::SortText, 25, GridDataType::Text);
            c->setHasValueList(true);
            for (const auto &r : rows.rows)
                c->valueList().add(r.at(0).toString(), r.at(0).toString() + QStringLiteral(" - ") + r.at(1).toString());
        }
        // The codes are kept apart from the value lists so that Change_HesapTasi can tell a listed
        // code from one that was merely typed.
        detailCodes_.clear();
        for (const auto &r : rows.rows)
            detailCodes_ << r.at(0).toString();
        add(QStringLiteral("İlk Tarih"), GridCodes::EditCalendar, GridCodes::SortDate, 10, GridDataType::Date);
        add(QStringLiteral("Son Tarih"), GridCodes::EditCalendar, GridCodes::SortDate, 10, GridDataType::Date);
        grid_->setMinimumSize(4120 / 15, 1600 / 15);
    };
    if (formTip_ == 1) {
        setWindowTitle(QStringLiteral("Yeni Stok Kartı"));
        // The six columns stand in the order in which stokKart joins its default values; the two
        // must be changed together.
        add(QStringLiteral("Kodu"), GridCodes::EditTextBox, GridCodes::SortText, 25, GridDataType::Text);
        add(QStringLiteral("Adı"), GridCodes::EditTextBox, GridCodes::SortText, 100, GridDataType::Text);
        add(QStringLiteral("Birim"), GridCodes::EditTextBox, GridCodes::SortText, 10, GridDataType::Text);
        for (const QString &k : {QStringLiteral("Alış Fiyatı"), QStringLiteral("Satış Fiyatı"), QStringLiteral("Kdv Oranı (%)")}) {
            GridColumn *c = add(k, GridCodes::EditTextBox, GridCodes::SortNumeric, 0, GridDataType::Double);
            c->setFormat(QStringLiteral("#,##0.00"));
            c->setTextAlignment(GridCodes::AlignRight);
        }
        grid_->setMinimumSize(4700 / 15, 2300 / 15);
    } else if (formTip_ == 2) {
        setWindowTitle(QStringLiteral("Stok Detay Değerleri"));
        monthlyColumns(1700);
        // Just the captions change. The keys stay Borç and Alacak, so the code shared with mode 8
        // still finds the columns.
        grid_->columns().item(QStringLiteral("Borç"))->setCaption(QStringLiteral("Giren"));
        grid_->columns().item(QStringLiteral("Alacak"))->setCaption(QStringLiteral("Çıkan"));
        grid_->setMinimumSize(11045 / 15, 3995 / 15);
    } else if (formTip_ == 3) {
        setWindowTitle(QStringLiteral("Stok Taşıma"));
        // Both ends are stock cards.
        moveColumns(QStringLiteral("SELECT Kodu, [Adı] FROM STK_Stok ORDER BY Kodu"));
    } else if (formTip_ == 4) {
        setWindowTitle(QStringLiteral("Fiş Bilgileri"));
        // The same five fields in the same order as the text that fisBilgi passes in.
        add(QStringLiteral("Tarih"), GridCodes::EditCalendar, GridCodes::SortDate, 10, GridDataType::Date);
        add(QStringLiteral("Açıklama"), GridCodes::EditTextBox, GridCodes::SortText, 100, GridDataType::Text);
        for (const QString &k : {QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3")})
            add(k, GridCodes::EditTextBox, GridCodes::SortText, 25, GridDataType::Text);
        grid_->setMinimumSize(6200 / 15, 1950 / 15);
    } else if (formTip_ == 6) {
        // A caller may bring its own title; without one the title for a new account is used.
        setWindowTitle(formCaption_.isEmpty() ? QStringLiteral("Yeni Hesap Kaydı") : formCaption_);
        add(QStringLiteral("Hesap Kodu"), GridCodes::EditTextBox, GridCodes::SortText, 25, GridDataType::Text);
        add(QStringLiteral("Hesap Adı"), GridCodes::EditTextBox, GridCodes::SortText, 100, GridDataType::Text);
        for (const QString &k : {QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3")})
            add(k, GridCodes::EditTextBox, GridCodes::SortText, 25, GridDataType::Text);
        // The key is Stok İşlem while the user reads Stok Girişi. hesapYeni fetches the value
        // under the key, so the caption can change freely.
        GridColumn *stock = add(QStringLiteral("Stok İşlem"), GridCodes::EditCheckBox, GridCodes::SortNumeric, 0,
                                GridDataType::Boolean);
        stock->setCaption(QStringLiteral("Stok Girişi"));
        stock->setColumnType(GridCodes::ColCheckBox);
        grid_->setMinimumSize(6200 / 15, 2150 / 15);
    } else if (formTip_ == 7) {
        setWindowTitle(QStringLiteral("Hesap Taşıma"));
        // Both ends are detail accounts.
        moveColumns(QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı] FROM MUH_HesapPlani WHERE ( [Muavin Hesap] = True ) "
                                   "ORDER BY [Hesap Kodu]"));
    } else if (formTip_ == 8) {
        setWindowTitle(QStringLiteral("Hesap Detay Değerleri"));
        monthlyColumns(1500);
        grid_->setMinimumSize(11045 / 15, 4195 / 15);
    } else if (formTip_ >= 10 && formTip_ <= 12) {
        static const char *const captions[] = {"Transfer Stok Hesap Kodları", "Transfer Cari Hesap Kodları",
                                               "Transfer Kasa Hesap Kodları"};
        setWindowTitle(QString::fromUtf8(captions[formTip_ - 10]));
        setWindowFlag(Qt::WindowMaximizeButtonHint, true);
        setSizeGripEnabled(true);
        GridColumn *source = add(QStringLiteral("Qux Program Seri No"), GridCodes::EditDropDown, GridCodes::SortText, 20,
                                 GridDataType::Text);
        source->setCaption(QStringLiteral("Transfer Kaynağı"));
        source->setWidth(2500);
        QStringList accounts;
        // The three transfer modes share this branch but not their columns: mode 10 has code, name
        // and four account columns, mode 11 has the code and two account columns, mode 12 has the
        // two account columns alone.
        if (formTip_ == 10) {
            add(QStringLiteral("Kod"), GridCodes::EditTextBox, GridCodes::SortText, 50, GridDataType::Text)->setWidth(1800);
            add(QStringLiteral("Adı"), GridCodes::EditNone, GridCodes::SortText, 100, GridDataType::Text)->setWidth(3000);
            accounts = {QStringLiteral("Hesap Kod Stok (B)"), QStringLiteral("Hesap Kod Stok (A)"),
                        QStringLiteral("Hesap Kod Kdv (B)"), QStringLiteral("Hesap Kod Kdv (A)")};
        } else {
            if (formTip_ == 11)
                add(QStringLiteral("Kod"), GridCodes::EditTextBox, GridCodes::SortText, 50, GridDataType::Text)->setWidth(1800);
            accounts = {QStringLiteral("Hesap Kod (B)"), QStringLiteral("Hesap Kod (A)")};
        }
        for (const QString &k : accounts) {
            GridColumn *c = add(k, GridCodes::EditTextBox, GridCodes::SortText, 25, GridDataType::Text);
            // The button style does more than show a button: trfBagla recognizes the account
            // columns by the value 1, both for the colouring and for the picker.
            c->setButtonStyle(1);  // the account picker
            c->setWidth(1900);
        }
        grid_->setMinimumSize(9000 / 15, 4000 / 15);
    } else if (formTip_ == 13) {
        QX_TRACE("FrmMuhToolGrid", "FormLoad_YeniOrnekHesap");
        setWindowTitle(QStringLiteral("Yeni Model Firma"));
        add(QStringLiteral("Liste Adı"), GridCodes::EditTextBox, GridCodes::SortText, 100, GridDataType::Text);
        add(QStringLiteral("Kayıt Bölümü"), GridCodes::EditTextBox, GridCodes::SortText, 25, GridDataType::Text);
        add(QStringLiteral("Hesap Planı"), GridCodes::EditDropDown, GridCodes::SortText, 100, GridDataType::Text);
        grid_->setMinimumSize(4000 / 15, 1300 / 15);
    } else if (formTip_ == 16) {
        QX_TRACE("FrmMuhToolGrid", "FormLoad_BakiyeKapa");
        setWindowTitle(QStringLiteral("Bakiye Kapama İşlemleri"));
        // Twelve columns that match the twelve cells of bakiyeKapa one by one. The separator is
        // the sixth, so taking it out would push every later default one field to the left.
        add(QStringLiteral("Son Tarih"), GridCodes::EditCalendar, GridCodes::SortDate, 25, GridDataType::Date);
        for (const QString &k : {QStringLiteral("Kaynak Hesap"), QStringLiteral("Hedef Hesap")})
            add(k, GridCodes::EditTextBox, GridCodes::SortText, 25, GridDataType::Text)->setButtonStyle(1);
        for (const QString &k : {QStringLiteral("Borç Bakiye"), QStringLiteral("Alacak Bakiye")})
            add(k, GridCodes::EditCheckBox, GridCodes::SortNumeric, 0, GridDataType::Boolean)->setColumnType(GridCodes::ColCheckBox);
        // The card's separator: no value, nothing to type.
        GridColumn *sep = add(QStringLiteral("Ayraç"), GridCodes::EditNone, GridCodes::SortText, 0, GridDataType::Text);
        sep->setCaption(QString());
        sep->setSelectable(false);
        sep->setTag(QStringLiteral("000001"));
        add(QStringLiteral("Evrak Tarihi"), GridCodes::EditCalendar, GridCodes::SortDate, 10, GridDataType::Date);
        add(QStringLiteral("Evrak No"), GridCodes::EditTextBox, GridCodes::SortText, 10, GridDataType::Text);
        add(QStringLiteral("Açıklama"), GridCodes::EditTextBox, GridCodes::SortText, 100, GridDataType::Text);
        for (const QString &k : {QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3")})
            add(k, GridCodes::EditTextBox, GridCodes::SortText, 25, GridDataType::Text);
        grid_->setMinimumSize(4900 / 15, 3800 / 15);
    } else if (formTip_ == 17) {
        QX_TRACE("FrmMuhToolGrid", "FormLoad_BakiyeKapaDuzelt");
        setWindowTitle(QStringLiteral("Bakiye Kapama (Düzeltme) İşlemleri"));
        GridColumn *yil = add(QStringLiteral("Yil"), GridCodes::EditDropDown, GridCodes::SortText, 10, GridDataType::Text);
        yil->setCaption(QStringLiteral("Kaynak Yıl"));
        yil->setHasValueList(true);
        GridColumn *fis = add(QStringLiteral("Fis"), GridCodes::EditDropDown, GridCodes::SortText, 25, GridDataType::Text);
        fis->setCaption(QStringLiteral("Kaynak Kayıt"));
        fis->setHasValueList(true);
        // Needs nothing but the grid's columns, so it can run before rs_ exists. The voucher list
        // has to wait for the default year and is filled further down.
        prBakiyeKapaDuzeltVListYear();
        grid_->setMinimumSize(4900 / 15, 1000 / 15);
        grid_->setMaximumHeight(1000 / 15 + 8);
    } else if (formTip_ == 9) {
        setWindowTitle(QStringLiteral("Hesap Planı Temizleme İşlemleri"));
        GridColumn *check = add(QStringLiteral("Check"), GridCodes::EditCheckBox, GridCodes::SortNumeric, 0, GridDataType::Boolean);
        check->setCaption(QStringLiteral("✔"));
        check->setColumnType(GridCodes::ColCheckBox);
        check->setWidth(400);
        add(QStringLiteral("Hesap Kodu"), GridCodes::EditNone, GridCodes::SortText, 25, GridDataType::Text)->setWidth(1800);
        add(QStringLiteral("Hesap Adı"), GridCodes::EditNone, GridCodes::SortText, 100, GridDataType::Text)->setWidth(4500);
        grid_->setMinimumSize(7000 / 15, 5000 / 15);
    } else {
        setWindowTitle(QStringLiteral("Kdv İşlemleri"));
        // This branch is left for mode 5 alone, as the other modes that reach this point are taken
        // above.
        GridColumn *acc = add(QStringLiteral("Kdv Hesap Kodu"), GridCodes::EditDropDown, GridCodes::SortText, 25,
                              GridDataType::Text);
        acc->setHasValueList(true);
        // The pattern in the query accepts a 1 or a 3 followed by 91, so 191.01 and 391.18 are
        // listed and 291 is not. When the read fails, the list stays empty and the message says
        // why.
        qx::DbRows rows;
        qx::DbStatus st;
        // Detail accounts of deductible and payable VAT only.
        if (!MuhDb::rows(mdlQuxorDB::puCn_ado(1),
                         QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı] FROM MUH_HesapPlani WHERE ( [Muavin Hesap] <> 0 ) "
                                        "AND ( [Hesap Kodu] LIKE '[13]91%' ) ORDER BY [Hesap Adı]"),
                         {}, &rows, &st))
            tgOkunamadi(QStringLiteral("Kdv hesapları"), st);
        for (const auto &r : rows.rows)
            acc->valueList().add(r.at(0).toString(), r.at(0).toString() + QStringLiteral(" - ") + r.at(1).toString());
        GridColumn *rate = add(QStringLiteral("Kdv Oranı (%)"), GridCodes::EditTextBox, GridCodes::SortNumeric, 99,
                               GridDataType::Double);
        rate->setFormat(QStringLiteral("#,##0.00"));
        rate->setTextAlignment(GridCodes::AlignRight);
        // The cell holds 0 for an amount that includes the tax and 1 for one that does not;
        // kdvBilgi returns this number to its caller.
        GridColumn *kind = add(QStringLiteral("İşlem Tipi"), GridCodes::EditDropDown, GridCodes::SortText, 25,
                               GridDataType::Integer);
        kind->setHasValueList(true);
        kind->valueList().add(0, QStringLiteral("Dahil (Kdv)"));
        kind->valueList().add(1, QStringLiteral("Hariç (Kdv)"));
        grid_->setMinimumSize(4700 / 15, 1350 / 15);
    }
    grid_->setDataMode(1);
    // The entry dialogs, modes 1, 3 to 7, 13, 16 and 17, get view 1. The lists, modes 2, 8, 9 and
    // 10 to 12, keep the grid's default view.
    if ((formTip_ < 8 && formTip_ != 2) || formTip_ == 13 || formTip_ >= 16)
        grid_->setView(1);
    // The monthly figures are there to be read and opened, not changed.
    if (formTip_ == 8 || formTip_ == 2)
        grid_->setAllowEdit(false);
    gx_ = new clsGridEX(this);
    // The wrapper is tied to the grid after the columns are in place, and from here on value and
    // the handlers go through it.
    gx_->init(grid_);
    gx_->setDateYearChecked(true);
    // Created now because both lists are complete only after the column branch has run.
    rs_ = std::make_shared<MuhKartKaydi>(fields, types);
    // The rows come from one of three places: the bound table in modes 10 to 12, the unused
    // accounts in mode 9, and the default values in the rest. If the table cannot be read, load
    // ends with false.
    if (formTip_ >= 10 && formTip_ <= 12) {
        if (!trfBagla())
            return false;
    } else if (formTip_ == 9) {
        FormLoad_HesapTemizle();
    } else {
        SetDefValues();
    }
    if (formTip_ == 13) {
        // Must follow SetDefValues: the function writes the first model into the current record,
        // and without a record it would leave the cell empty.
        MuhToolGrid::vListRead_ornekHesap(grid_, QStringLiteral("Hesap Planı"));
        // Change_YeniOrnekHesap: the folder name follows the list name.
        connect(grid_, &GridControl::afterCellCommit, this, [this](int colIndex) {
            GridColumn *c = grid_->columns().item(colIndex);
            if (c && c->key() == QStringLiteral("Liste Adı")) {
                // Each commit of the list name overwrites the folder name, including one typed by
                // hand. To keep a different folder name the user enters it after the list name.
                gx_->setValueC(QStringLiteral("Kayıt Bölümü"), value(QStringLiteral("Liste Adı")));
                grid_->rebind(true);
            }
            enableRule();
        });
    }
    if (formTip_ == 16) {
        // The account cells' picker on the typed text; a choice replaces the cell.
        connect(gx_, &clsGridEX::colButtonClick, this, [this](int colIndex) {
            GridColumn *c = grid_->columns().item(colIndex);
            if (!c)
                return;
            // An open editor is closed first, because value reads the stored cell and the picker
            // should start from what was just typed.
            if (grid_->cellEditor())
                if (!grid_->endCellEdit(true))
                    return;  // the refused value stays in its editor, named by the grid
            const QString code = MdlMuhasebe::MUH_HesapListe(value(c->key()).toString(), false, QString(), QString(),
                                                             mdlQuxorDB::puCn_ado(1));
            if (code.isEmpty())
                return;
            gx_->setValueC(c->key(), code);
            grid_->rebind(true);
            enableRule();
        });
    }
    if (formTip_ == 17) {
        // Run after SetDefValues, which supplies the year. The call resets the voucher cell, so a
        // change of year also drops a voucher chosen for the year before.
        prBakiyeKapaDuzeltVListFis(value(QStringLiteral("Yil")).toString());
        connect(grid_, &GridControl::afterCellCommit, this, [this](int colIndex) {
            GridColumn *c = grid_->columns().item(colIndex);
            if (c && c->key() == QLatin1String("Yil"))
                prBakiyeKapaDuzeltVListFis(value(QStringLiteral("Yil")).toString());
            enableRule();
        });
    }
    if (formTip_ == 8 || formTip_ == 2)
        FormLoad_HesapDetay();
    if (formTip_ == 6)
        FormLoad_HesapYeni();
    if (formTip_ == 1) {
        // The code of a card can be typed when the extra value is the text 1, which stokKart
        // passes for an editable code. Otherwise the column is locked.
        gx_->setColSelectable(QStringLiteral("Kodu"), extraProp_.toString() == QLatin1String("1"));
        // A code another card has is refused as it is typed.
        connect(grid_, &GridControl::beforeCellCommit, this,
                [this](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
                    GridColumn *c = grid_->columns().item(colIndex);
                    if (c && c->key() == QLatin1String("Kodu") && !qx::isEmptyOrNull(*value) && stokKoduKullanilmis(value->toString()))
                        *cancel = true;
                });
    }
    lay->addWidget(grid_, 1);
    // The chart is appended to the window's layout, so this call has to stand between adding the
    // grid and adding the buttons for the chart to appear between them.
    if (formTip_ == 8 || formTip_ == 2)
        GrafikOKU();
    if (formTip_ == 9) {
        auto *status = new QLabel(QStringLiteral("[%1] Yılı İçinde Silinecek Kullanılmamış Hesapların Listesi")
                                      .arg(mdlQuxorDB::puYil_int()),
                                  this);
        status->setObjectName(QStringLiteral("SBar"));
        lay->addWidget(status);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    preview_ = new QPushButton(QStringLiteral("Yazdır [Ctrl+Y]"), this);
    preview_->setObjectName(QStringLiteral("KmtOnIzle"));
    preview_->hide();
    // One button with four captions; what it does is decided by the mode in Kmt_Click, not by its
    // text.
    ok_ = new QPushButton(formTip_ == 5                     ? QStringLiteral("Kayıt [Ctrl+K]")
                          : formTip_ == 8 || formTip_ == 2 ? QStringLiteral("Detay [Ctrl+D]")
                          : formTip_ == 9 ? QStringLiteral("Sil [Ctrl+S]")
                                          : QStringLiteral("Tamam [Ctrl+T]"),
                          this);
    ok_->setObjectName(QStringLiteral("Kmt1"));
    cancel_ = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel_->setObjectName(QStringLiteral("Kmt0"));
    // Neither button may become the automatic default of the dialog, because Enter is meant for
    // the grid.
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    buttons->addWidget(preview_);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    lay->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] { Kmt_Click(1); });
    connect(cancel_, &QPushButton::clicked, this, [this] { Kmt_Click(0); });
    // All four keys press the same button, whichever letter its caption names. In mode 9, for
    // example, Ctrl+T deletes just as Ctrl+S does, after the same question.
    for (Qt::Key k : {Qt::Key_T, Qt::Key_D, Qt::Key_S, Qt::Key_K})
        addShortcut(QKeySequence(Qt::CTRL | k), ok_);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), preview_);
    // The account detail offers a printed report, and a double click on a row acts like the detail
    // button.
    if (formTip_ == 8) {
        preview_->show();
        connect(preview_, &QPushButton::clicked, this, [this] { HesapDetay_Rapor(); });
        connect(gx_, &clsGridEX::dblClickCell, this, [this] { Kmt_Click(1); });
    }
    if (formTip_ == 2) {
        preview_->setText(QStringLiteral("Ön İzleme"));
        preview_->show();
        connect(preview_, &QPushButton::clicked, this, [this] {
            // Mode 2 prints the grid itself, so the window title is placed in the page header
            // before the preview is opened. Mode 8 uses a report template instead.
            grid_->printerProperties().headerTexts[1] = windowTitle();
            MdlWQForm::gAracAl(QStringLiteral("Ön İzleme"), gx_);
        });
        connect(gx_, &clsGridEX::dblClickCell, this, [this] { Kmt_Click(1); });
    }

    // Two signals lead to the same rule, which only reads the cells, so running it twice for one
    // change does no harm.
    connect(gx_, &clsGridEX::change, this, &FrmMuhToolGrid::enableRule);
    connect(grid_, &GridControl::cellChanged, this, [this](int) { enableRule(); });
    connect(grid_, &GridControl::beforeCellCommit, this,
            [this](int, int colIndex, const QVariant &, QVariant *value, bool *) {
                // Mode 4: the typed date is repaired into the working period; never refused.
                if (formTip_ != 4 || grid_->columns().item(colIndex)->key() != QLatin1String("Tarih") ||
                    qx::isEmptyOrNull(*value))
                    return;
                // A cell may deliver its date as a day number. It is turned into a date for the
                // repair and the result goes back as a day number. If the repair gives no valid
                // date, the typed value is left as it was.
                QVariant in = *value;
                if (in.typeId() == QMetaType::Double || in.typeId() == QMetaType::Int || in.typeId() == QMetaType::LongLong)
                    in = qx::dateOfDayNumber(in.toDouble());
                const QDate d = MdlQuxorGenel::gdtTrhONAR_MinMax(in, true, ServiceDb::DbRef::broker(1));
                if (d.isValid())
                    *value = qx::dayNumber(d);
            });
    if (formTip_ == 7)
        FormLoad_HesapTasi();
    // Enter in the last column counts as OK, but only while the button could be pressed, so it
    // cannot get round enableRule.
    connect(gx_, &clsGridEX::enterInLastCol, this, [this](bool *) {
        if (ok_->isEnabled() && ok_->isVisible())
            Kmt_Click(1);
    });
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        // Esc cancels in every mode that gets here. Enter opens the detail in modes 2 and 8 alone;
        // elsewhere the key is left to the grid, which needs it for entry.
        if (*key == 27 && *shift == 0) {  // Esc
            *key = 0;
            Kmt_Click(0);
        } else if (*key == 13 && *shift == 0 && (formTip_ == 8 || formTip_ == 2)) {  // Enter opens the detail
            *key = 0;
            Kmt_Click(1);
        }
    });
    // Sets the button's first state from the default values. Earlier calls would have no effect,
    // as ok_ did not exist.
    enableRule();
    // The transfer lists have no result to hand back, hence a fixed size and no buttons; the other
    // dialogs shrink or grow to fit their content.
    if (formTip_ >= 10 && formTip_ <= 12) {
        // Changes are stored as they are made; the window closes by its close button.
        ok_->hide();
        cancel_->hide();
        resize(900, 480);
    } else {
        adjustSize();
    }
    return true;
}

// Names the format style for a cell holding account codes, or gives an empty string when there is
// nothing to mark. The first value with a problem decides and the rest are not looked at. The
// names returned are those that trfBagla registers.
QString FrmMuhToolGrid::SetCellStyle(const QVariantList &values)
{
    for (const QVariant &v : values) {
        const QString code = v.toString().trimmed();
        // A blank account is marked just like an invalid one, without asking the chart.
        if (code.isEmpty())
            return QStringLiteral("Gecersiz");
        // The grid asks for the style again and again while it paints. The kinds already found are
        // kept by code, so a code that stands in many rows is looked up once.
        auto it = kinds_.constFind(code);
        if (it == kinds_.constEnd()) {
            const qint8 kind = MdlQuxorGenel::MUH_HesapKontrol(code, ServiceDb::DbRef::broker(1));
            // A chart that could not be read marks the row apart (the code is
            // not called invalid), says so once, and is asked again next time.
            if (kind == MdlQuxorGenel::kHesapOkunamadi) {
                // One message for the life of the window, however many cells meet the same
                // failure.
                if (!chartUnreadSaid_) {
                    chartUnreadSaid_ = true;
                    // Not from inside the grid's painting.
                    QTimer::singleShot(0, this, [] {
                        qx::MessageRequest m;
                        m.text = QStringLiteral("Hesap planı okunamadı: hesap kodları denetlenemedi. Yazılan kodlar duruyor.");
                        m.icon = qx::IconCritical;
                        m.source = QStringLiteral("FrmMuhToolGrid");
                        qx::showMessage(m);
                    });
                }
                return QStringLiteral("HesapPlaniOkunamadi");
            }
            // Reached only with a real answer from the chart; a failed read returned above and is
            // not remembered.
            it = kinds_.insert(code, kind);
        }
        // Kind 2 is the one that passes unmarked; a code of another kind is coloured even if the
        // chart knows it.
        if (it.value() != 2)
            return QStringLiteral("Gecersiz");
    }
    return QString();
}

// Prepares modes 10 to 12: styles, link, table, locked columns, colouring and the account picker.
// It returns false when the table cannot be read, and the caller then gives up the window. The
// link is a member because the grid stays bound to it while the window is open.
bool FrmMuhToolGrid::trfBagla()
{
    // Both lists are indexed by formTip_ minus 10, so mode 11 gives index 1 and the table
    // TRF_Cari_Kod.
    static const char *const tables[] = {"TRF_Stok_Kod", "TRF_Cari_Kod", "TRF_Kasa_Kod"};
    static const char *const loads[] = {"FormLoad_QuxTransfer_Stok", "FormLoad_QuxTransfer_Cari", "FormLoad_QuxTransfer_Kasa"};
    QX_TRACE("FrmMuhToolGrid", loads[formTip_ - 10]);
    // The style names must be the same as the strings returned by SetCellStyle.
    GridFormatStyle &bad = grid_->formatStyles().add(QStringLiteral("Gecersiz"));
    bad.backColor = 0xD0D0FF;  // a light red (BGR)
    bad.foreColor = 0x0000C0;
    GridFormatStyle &unread = grid_->formatStyles().add(QStringLiteral("HesapPlaniOkunamadi"));
    unread.backColor = 0xB0E8FF;  // amber: not invalid, only not judged
    unread.foreColor = 0x004080;
    grid_->formatStyles().touch();
    // Rows are neither added nor removed in this window; what can be changed is the accounts of
    // the codes already there.
    grid_->setAllowAddNew(false);
    grid_->setAllowDelete(false);
    link_ = std::make_unique<DbGridConnection>(mdlQuxorDB::puCn_ado(1));
    const QString table = QString::fromUtf8(tables[formTip_ - 10]);
    if (!gx_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM [%1]").arg(table))) {
        qx::MessageRequest req;
        req.text = QStringLiteral("'%1' tablosu okunamadı.").arg(table);
        req.icon = qx::IconCritical;
        req.source = QStringLiteral("FrmMuhToolGrid");
        qx::showMessage(req);
        return false;
    }
    // The column stores the RowId of the source, and the list shows its name in place of the
    // number.
    gx_->VListRead(QStringLiteral("Qux Program Seri No"), QStringLiteral("SELECT RowId, [Adı] FROM Qux_Seri_No ORDER BY [Adı]"),
                   link_.get());
    gx_->setColSelectable(QStringLiteral("Qux Program Seri No"), false);
    // Mode 12 has no code column, so there is none to lock.
    if (formTip_ != 12)
        gx_->setColSelectable(QStringLiteral("Kod"), false);
    if (formTip_ == 10) {
        gx_->setColSelectable(QStringLiteral("Adı"), false);
        // The stock card's name of each row's code.
        GridColumn *name = grid_->columns().item(QStringLiteral("Adı"));
        // Grid positions count from 1. The name is put in as display text for each row; the price
        // and rate that the lookup also fills are not used here.
        for (int p = 1; p <= grid_->itemCount(); ++p) {
            double price = 0, rate = 0;
            grid_->setDisplayText(p, name,
                                  MdlMuhasebe::STK_StokAdiBul(gx_->valueRC(p, QStringLiteral("Kod")).toString(), price,
                                                              rate, 0, ServiceDb::DbRef::broker(1)));
        }
    }
    grid_->setCellStyleHook([this](int pos, const GridColumn *c) {
        // Columns without the account button are left in their normal look.
        if (!c || c->buttonStyle() != 1)
            return QString();
        return SetCellStyle({gx_->valueRC(pos, c->key())});
    });
    connect(gx_, &clsGridEX::colButtonClick, this, [this](int colIndex) {
        GridColumn *c = grid_->columns().item(colIndex);
        // The picker is a handler set elsewhere. If none is registered, the button does nothing.
        const auto pick = MdlMuhasebe::accountPickHandler();
        if (!c || c->buttonStyle() != 1 || !pick)
            return;
        MdlMuhasebe::AccountPickRequest r;
        r.listSql = QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı] FROM MUH_HesapPlani ORDER BY [Hesap Kodu]");
        r.cn = mdlQuxorDB::puCn_ado(1);
        r.findCode = gx_->valueC(c->key()).toString().trimmed();
        const QString code = pick(r);
        if (!code.isEmpty()) {
            // The chosen code is committed with its row at once, which is how this window stores
            // without an OK button. An empty answer leaves the cell alone.
            gx_->setValueC(c->key(), code);
            (void)grid_->commitCurrentRow();  // a refused row was named by the grid and stays
        }
        grid_->setFocus();
    });
    if (grid_->itemCount() > 0)
        grid_->setRow(1);
    return true;
}

void FrmMuhToolGrid::FormLoad_HesapYeni()
{
    // Which of code, name and the special codes the caller lets change.
    const QString editable = ExtraProp().toString();
    const QStringList keys = {QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Adı"), QStringLiteral("Özel Kod 1"),
                              QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3")};
    // The extra value is a row of flags, one character for each key. With 11000 code and name are
    // open and the special codes locked. A text that is too short locks the rest, because mid then
    // gives an empty string.
    for (int i = 0; i < keys.size(); ++i)
        gx_->setColSelectable(keys.at(i), editable.mid(i, 1) == QLatin1String("1"));
    connect(grid_, &GridControl::beforeCellCommit, this,
            [this](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
                if (GridColumn *c = grid_->columns().item(colIndex))
                    BeforeColUpdate_HesapYeni(c->key(), *value, cancel);
            });
}

// Passes each cell about to be committed to the date check, which can refuse it through cancel.
void FrmMuhToolGrid::FormLoad_HesapTasi()
{
    connect(grid_, &GridControl::beforeCellCommit, this,
            [this](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
                if (GridColumn *c = grid_->columns().item(colIndex))
                    BeforeColUpdate_HesapTasi(c->key(), *value, cancel);
            });
}

void FrmMuhToolGrid::FormLoad_HesapDetay()
{
    // Grouping goes by the first column, whose text carries the account or stock title; the detail
    // openers take their code from that same field.
    grid_->setGroups({{grid_->columns().item(QStringLiteral("Grup"))->index(), 1}});
    grid_->setCol(0);
}

void FrmMuhToolGrid::FormLoad_HesapTemizle()
{
    // The idle accounts of the year, every one ticked to start with.
    std::vector<MdlMuhasebe::TemizHesap> idle;
    // A failure is reported, and the window still opens with whatever the read delivered.
    if (!MdlMuhasebe::HesapTemizle_Oku(mdlQuxorDB::puCn_ado(1), idle))
        qx::showMessage(QStringLiteral("Kullanılmayan hesaplar okunamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
    for (const auto &h : idle) {
        // Fields 0, 1 and 2 are the tick, the code and the name, in the order of the columns of
        // mode 9. HesapTemizle_Islem reads the first two by number.
        const int r = rs_->addNew();
        rs_->setValue(r, 0, true);
        rs_->setValue(r, 1, h.kod);
        rs_->setValue(r, 2, h.ad);
    }
    grid_->setRecordSet(rs_);
    // Sorting changes the order on screen but not in rs_. From here on a grid position has to be
    // translated with sourceRowAt before it is used on the record set.
    grid_->sortByColumn(grid_->columns().item(QStringLiteral("Hesap Adı"))->index());
    if (grid_->itemCount() > 0)
        grid_->setRow(1);
    // The tick is the one cell of a row that the user may change.
    gx_->setColSelectable(QStringLiteral("Hesap Kodu"), false);
    gx_->setColSelectable(QStringLiteral("Hesap Adı"), false);
    connect(gx_, &clsGridEX::columnHeaderClick, this, [this](GridColumn *c) {
        if (!c || c->key() != QLatin1String("Check"))
            return;
        // The first click clears the ticks, the next ticks them all again.
        const bool tick = checkImage_ == 1;
        // checkImage_ remembers the last header click: 1 after the ticks were cleared, 2 after
        // they were set. With 1 the click sets them all and stores 2, otherwise it clears them and
        // stores 1.
        checkImage_ = tick ? 2 : 1;
        for (int r = 0; r < rs_->recordCount(); ++r)
            rs_->setValue(r, 0, tick);
        // The values were changed in the record set behind the grid's back, so the grid has to be
        // told to show them.
        grid_->rebind(true);
    });
}

// Offers the years that can serve as source. It looks for the entry whose folder equals that of
// the open taxpayer; if there is none, the list stays empty and OK stays disabled for lack of a
// year.
void FrmMuhToolGrid::prBakiyeKapaDuzeltVListYear()
{
    GridColumn *c = grid_->columns().item(QStringLiteral("Yil"));
    const QString folder = mdlQuxorDB::puMukFolder_str();
    const int year = mdlQuxorDB::puYil_int();
    for (const MdlQuxorGenel::MklListEntry &e : MdlQuxorGenel::MKLRead(3)) {
        if (e.folder != folder)
            continue;
        // The working year and the one before it, in the document's order.
        c->valueList().clear();
        // With 2024 as the working year, 2024 and 2023 are offered if the entry has them. The cell
        // holds the file of the year and shows the number.
        for (const MdlQuxorGenel::MklListYear &y : e.years)
            if (y.year == year || y.year == year - 1)
                c->valueList().add(y.file, QString::number(y.year));
        return;
    }
}

// Rebuilds the voucher list for one year file. The first choice is an empty value shown as (YOK),
// which enableRule does not accept as filled.
void FrmMuhToolGrid::prBakiyeKapaDuzeltVListFis(const QString &yearFile)
{
    GridColumn *c = grid_->columns().item(QStringLiteral("Fis"));
    c->valueList().clear();
    c->valueList().add(QString(), QStringLiteral("(YOK)"));
    if (!yearFile.trimmed().isEmpty()) {
        const QString path = mdlQuxorDB::puMukDir_str() + yearFile;
        qx::DbStatus st;
        // A file that does not exist or cannot be opened leaves the list with (YOK) alone, and no
        // message is shown. The connection is held just for the length of this read.
        if (qx::DbConnection::exists(path, mdlDBVersion::engine()))
            if (const qx::DbConnectionPtr cn = qx::DbConnection::open(path, mdlDBVersion::engine(), &st))
                for (const auto &[tag, label] : MdlMuhasebe::bakiyeKapamaEtiketleri(cn))
                    c->valueList().add(tag, label);
    }
    // A voucher picked earlier belongs to the previous year, so the cell is emptied. The test
    // covers a call made before there is a record to write to.
    if (rs_ && rs_->recordCount() > 0) {
        gx_->setValueC(QStringLiteral("Fis"), QString());
        grid_->rebind(true);
    }
}

// Turns the default text into typed records and gives them to the grid. Cells are matched to
// fields by position, so the text must follow the column order of the mode.
void FrmMuhToolGrid::SetDefValues()
{
    const QList<QStringList> rows = parseDefValues(defValues_);
    for (const QStringList &cells : rows) {
        const int r = rs_->addNew();
        // The shorter of the two ends the loop: surplus cells, such as those left by a closing
        // bar, are dropped, and fields without a cell stay unset.
        for (int i = 0; i < cells.size() && i < rs_->fieldCount(); ++i) {
            const QString cell = cells.at(i);
            QVariant v = cell;
            switch (rs_->fieldType(i)) {
            case GridDataType::Date: {
                // Both 31/12/2024 and 31.12.2024 are understood and stored as a day number. Text
                // that fits neither form becomes a null value, which leaves the cell empty.
                QDate d = QDate::fromString(cell, QStringLiteral("dd/MM/yyyy"));
                if (!d.isValid())
                    d = QDate::fromString(cell, QStringLiteral("dd.MM.yyyy"));
                v = d.isValid() ? QVariant(qx::dayNumber(d)) : QVariant();
                break;
            }
            case GridDataType::Double:
                // A comma is read as the decimal sign, so 12,5 becomes 12.5. Empty text gives null
                // and not 0, because enableRule counts a 0 as filled and a null as missing.
                v = cell.trimmed().isEmpty() ? QVariant() : QVariant(QString(cell).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
                break;
            case GridDataType::Integer:
                v = cell.trimmed().isEmpty() ? QVariant() : QVariant(cell.toInt());
                break;
            case GridDataType::Boolean:
                // True in upper or lower case, -1 and 1 tick the box; other text, empty text
                // included, leaves it clear.
                v = cell.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || cell.trimmed() == QLatin1String("-1") ||
                    cell.trimmed() == QLatin1String("1");
                break;
            default:
                break;
            }
            rs_->setValue(r, i, v);
        }
    }
    grid_->setRecordSet(rs_);
    // There is a first row even without defaults, as parseDefValues does not return an empty list.
    grid_->setRow(1);
    grid_->setCol(1);
}

// Reads the named cell of the current row. Before the wrapper exists it returns an invalid value,
// which counts as empty in the tests here.
QVariant FrmMuhToolGrid::value(const QString &key) const
{
    return gx_ ? gx_->valueC(key) : QVariant();
}

// Decides whether OK can be pressed, from the cells as they are now. It is called after changes
// and once at the end of load.
void FrmMuhToolGrid::enableRule()
{
    // The button is created late in load, after handlers that may already call this.
    if (!ok_)
        return;
    // Null, empty and blank text all count as missing, while a 0 counts as an entry.
    auto filled = [this](const QString &key) {
        const QVariant v = value(key);
        return !qx::isEmptyOrNull(v) && !v.toString().trimmed().isEmpty();
    };
    // A mode without a branch, such as the lists 2, 8 and 9, leaves the button as it is. Mode 16
    // needs, besides its last date and source account, at least one of the two balance sides
    // ticked; the target account is not required for OK.
    if (formTip_ == 4)
        ok_->setEnabled(filled(QStringLiteral("Tarih")));
    else if (formTip_ == 5)
        ok_->setEnabled(filled(QStringLiteral("Kdv Hesap Kodu")) && filled(QStringLiteral("Kdv Oranı (%)")));
    else if (formTip_ == 6)
        Change_HesapYeni();
    else if (formTip_ == 1)
        ok_->setEnabled(filled(QStringLiteral("Kodu")) && filled(QStringLiteral("Adı")));
    else if (formTip_ == 3) {
        // Codes are compared without outer blanks, so a code and the same code with a space after
        // it count as one stock card and cannot be moved onto itself.
        const QString source = value(QStringLiteral("Kaynak")).toString().trimmed();
        const QString target = value(QStringLiteral("Hedef")).toString().trimmed();
        ok_->setEnabled(!source.isEmpty() && !target.isEmpty() && source != target && filled(QStringLiteral("İlk Tarih")) &&
                        filled(QStringLiteral("Son Tarih")));
    } else if (formTip_ == 7)
        Change_HesapTasi();
    else if (formTip_ == 13)
        ok_->setEnabled(filled(QStringLiteral("Kayıt Bölümü")) && filled(QStringLiteral("Liste Adı")) &&
                        filled(QStringLiteral("Hesap Planı")));
    else if (formTip_ == 16)  // Change_BakiyeKapa
        ok_->setEnabled(filled(QStringLiteral("Son Tarih")) && filled(QStringLiteral("Kaynak Hesap")) &&
                        (value(QStringLiteral("Borç Bakiye")).toBool() || value(QStringLiteral("Alacak Bakiye")).toBool()));
    else if (formTip_ == 17)  // Change_BakiyeKapaDuzelt: "(YOK)" is the empty value
        ok_->setEnabled(filled(QStringLiteral("Yil")) && filled(QStringLiteral("Fis")));
}

namespace {

// The same test as the lambda in enableRule, for the two methods below that cannot reach it.
bool tgFilled(const QVariant &v) { return !qx::isEmptyOrNull(v) && !v.toString().trimmed().isEmpty(); }

}  // namespace

void FrmMuhToolGrid::Change_HesapYeni()
{
    ok_->setEnabled(tgFilled(value(QStringLiteral("Hesap Kodu"))) && tgFilled(value(QStringLiteral("Hesap Adı"))));
}

void FrmMuhToolGrid::Change_HesapTasi()
{
    const QString source = value(QStringLiteral("Kaynak")).toString().trimmed();
    const QString target = value(QStringLiteral("Hedef")).toString().trimmed();
    // Both codes must come from the list read in load. 120.01 typed as 120.1 keeps OK disabled,
    // and if the list could not be read, no code qualifies and the move cannot be started.
    ok_->setEnabled(detailCodes_.contains(source) && detailCodes_.contains(target) && source != target &&
                    tgFilled(value(QStringLiteral("İlk Tarih"))) && tgFilled(value(QStringLiteral("Son Tarih"))));
}

// Runs before the code is stored, and a true answer of the query refuses it. An empty code is let
// through here, since Change_HesapYeni already keeps OK disabled without one.
void FrmMuhToolGrid::BeforeColUpdate_HesapYeni(const QString &key, const QVariant &value, bool *cancel)
{
    // A main code the authority's list does not carry is asked about.
    if (key == QLatin1String("Hesap Kodu") && !qx::isEmptyOrNull(value) &&
        MdlMuhasebe::MUH_HesapLegalQuery(value.toString().trimmed(), true))
        *cancel = true;
}

void FrmMuhToolGrid::BeforeColUpdate_HesapTasi(const QString &key, const QVariant &value, bool *cancel)
{
    // A date outside the bounds is refused without a word.
    if ((key != QStringLiteral("İlk Tarih") && key != QStringLiteral("Son Tarih")) || qx::isEmptyOrNull(value))
        return;
    // Typed text is parsed here because asDate would try to read it as a number. Other values go
    // to asDate unchanged.
    const QDate d = asDate(value.typeId() == QMetaType::QString
                               ? QVariant(QDate::fromString(value.toString(), QStringLiteral("dd.MM.yyyy")))
                               : value);
    // The bounds themselves are allowed: with 01.01.2024 and 31.12.2024 set, 31.12.2024 passes and
    // 01.01.2025 is refused. A bound that is not valid sets no limit on its side, while text that
    // is no date is refused in either case.
    if (!d.isValid() || (tarihIlk_.isValid() && d < tarihIlk_) || (tarihSon_.isValid() && d > tarihSon_))
        *cancel = true;
}
// The way out for OK (1) and cancel (0), shared by buttons, shortcuts, grid keys and the close
// button. It finishes the open editor, then lets the mode check or do its work, and closes the
// window only when nothing objects. In modes 2 and 8 OK opens the detail and the window remains.
void FrmMuhToolGrid::Kmt_Click(int index)
{
    if (clicking_)
        return;
    // Finishing an edit or showing a message can bring another click in here before the first is
    // done; the flag turns it away. Each return below has to clear it, otherwise the window would
    // ignore every later click.
    clicking_ = true;
    // A refused value stays in its editor, named by the grid: OK waits for it.
    if ((grid_->cardView() && grid_->cardView()->isEditing() && !grid_->cardView()->finishEdit(index == 1))
        || (grid_->cellEditor() && !grid_->endCellEdit(index == 1))) {
        // The editor is told whether to keep its text: OK passes true, cancel passes false. If it
        // cannot be closed, the window stays as it is.
        clicking_ = false;
        return;
    }
    if (index == 1 && formTip_ == 8) {  // the window stays open
        // Cleared before the detail opens, because this window lives on and must take further
        // clicks.
        clicking_ = false;
        hesapDetayAc();
        return;
    }
    if (index == 1 && formTip_ == 2) {
        clicking_ = false;
        stokDetayAc();
        return;
    }
    // A code stored meanwhile (or typed over) is refused at OK too; the dialog stays.
    if (index == 1 && formTip_ == 1 && value(QStringLiteral("Kodu")).toString().trimmed().size() > 0 &&
        gx_->colSelectable(QStringLiteral("Kodu")) && stokKoduKullanilmis(value(QStringLiteral("Kodu")).toString())) {
        // The test applies only where the code can be typed. For a card with a locked code the
        // code is its own and would be found as used.
        clicking_ = false;
        return;
    }
    // Source and target must agree with the check of their stock entry state before a move is
    // allowed; otherwise the message is shown and the choice can be corrected.
    if (index == 1 && formTip_ == 7 &&
        !MdlMuhasebe::HesapTasi_Kontrol(mdlQuxorDB::puCn_ado(1), value(QStringLiteral("Kaynak")).toString(),
                                        value(QStringLiteral("Hedef")).toString())) {
        qx::MessageRequest req;
        req.text = QStringLiteral("Hesapların 'Stok Giriş' durumları taşınmasına uygun değil!...");
        req.icon = qx::IconExclamation;
        req.source = QStringLiteral("FrmMuhToolGrid");
        qx::showMessage(req);
        clicking_ = false;
        return;
    }
    if (index == 1 && formTip_ == 9)
        HesapTemizle_Islem();  // the window closes whatever the answer
    // Creating the model firm is part of OK here. If it fails, the entered names stay on screen
    // for another try.
    if (index == 1 && formTip_ == 13 && !YeniOrnekHesapOlustur()) {
        clicking_ = false;
        return;
    }
    // Set before the window closes: the MuhToolGrid functions read it as the answer, with 0 for
    // cancel, and reject uses it to tell a decided window from an open one.
    tag_ = QString::number(index);
    clicking_ = false;
    if (index == 1)
        QDialog::accept();
    else
        QDialog::reject();
}

// As long as no answer is recorded, a close request is sent through Kmt_Click(0), so that tag_ is
// set and an open editor is dropped properly. Kmt_Click calls the base class directly, which keeps
// the two from calling each other without end.
void FrmMuhToolGrid::reject()
{
    // The close button and Esc press cancel.
    if (!clicking_ && tag_.isEmpty()) {
        Kmt_Click(0);
        return;
    }
    QDialog::reject();
}

void FrmMuhToolGrid::keyPressEvent(QKeyEvent *e)
{
    // Goes to Kmt_Click and not to the base class, so Esc takes the same path as the cancel
    // button.
    if (e->key() == Qt::Key_Escape) {
        Kmt_Click(0);
        return;
    }
    // Enter belongs to the grid, never to a default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}

// Creates the model firm from the three cells. False keeps the dialog open, as Kmt_Click returns
// on it.
bool FrmMuhToolGrid::YeniOrnekHesapOlustur()
{
    QX_TRACE("FrmMuhToolGrid", "YeniOrnekHesapOlustur");
    if (!MuhRun::puYazmaYetkisi_bln())
        return false;
    // createFrom fills in the reason when it fails, and that text is the whole message. It closes
    // by itself after two seconds and the focus returns to the grid for a correction.
    QString why;
    if (ModelFirms::createFrom(value(QStringLiteral("Kayıt Bölümü")).toString().trimmed(),
                               value(QStringLiteral("Liste Adı")).toString().trimmed(),
                               value(QStringLiteral("Hesap Planı")).toString(), &why))
        return true;
    qx::MessageRequest req;
    req.text = why;
    req.icon = qx::IconNone;
    req.title = windowTitle();
    req.timeoutSeconds = 2;
    req.source = QStringLiteral("FrmMuhToolGrid");
    qx::showMessage(req);
    grid_->setFocus();
    return false;
}

// Asks whether the code is taken and, if so, also tells the user. Callers only have to refuse the
// value and need no message of their own. It is asked while typing and again at OK.
bool FrmMuhToolGrid::stokKoduKullanilmis(const QString &code)
{
    if (!MdlMuhasebe::STK_KodVar(code.trimmed(), nullptr, mdlQuxorDB::puCn_ado(1)))
        return false;
    qx::MessageRequest req;
    req.text = QStringLiteral("Bu Kod Kullanılmış!");
    req.icon = qx::IconExclamation;
    req.source = QStringLiteral("FrmMuhToolGrid");
    qx::showMessage(req);
    return true;
}

void FrmMuhToolGrid::stokDetayAc()
{
    // The code is the group label's "(code)"; the row says which movements.
    const QString code = rs_->recordCount() > 0 ? MdlMuhasebe::STK_GrupKodu(rs_->value(0, 0).toString()) : QString();
    // Without records or without a code in the title there is nothing to open, and the click has
    // no effect.
    if (code.isEmpty())
        return;
    // The record number chooses the range: a row without a record opens kind 3, record 0 opens
    // kind 1, both without dates. For a later one, say record 4, the first and last day in its
    // fields 6 and 7 are passed with kind 2.
    const int r = grid_->sourceRowAt(grid_->row());
    if (r < 0)  // the group heading or its total: the whole year
        StokRapor::STK_RprHareketDetay(code, 0, 0, 3);
    else if (r == 0)
        StokRapor::STK_RprHareketDetay(code, 0, 0, 1);
    else
        StokRapor::STK_RprHareketDetay(code, rs_->value(r, 6).toInt(), rs_->value(r, 7).toInt(), 2);
}

// Works for both monthly modes because they have the same field order. It reads rs_ directly, so
// the records must be filled before the call.
void FrmMuhToolGrid::GrafikOKU()
{
    // Debits (in) as line 0, credits (out) as line 1, one point a row.
    auto *chart = new QChart;
    auto *debit = new QLineSeries(chart), *credit = new QLineSeries(chart);
    debit->setName(formTip_ == 2 ? QStringLiteral("Giren") : QStringLiteral("Borç"));
    credit->setName(formTip_ == 2 ? QStringLiteral("Çıkan") : QStringLiteral("Alacak"));
    // The record number is the horizontal position, so the points follow the order of the records
    // and not a date scale.
    for (int r = 0; r < rs_->recordCount(); ++r) {
        debit->append(r, rs_->value(r, 2).toDouble());
        credit->append(r, rs_->value(r, 3).toDouble());
    }
    chart->addSeries(debit);
    chart->addSeries(credit);
    // The axes are derived from the series already in the chart, so this has to come after both
    // addSeries calls.
    chart->createDefaultAxes();
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The view takes over the chart, and the series belong to the chart, so nothing here needs to
    // be deleted by hand.
    auto *view = new QChartView(chart, this);
    view->setObjectName(QStringLiteral("ctrlChart1"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(180);
    chart_ = view;
    layout()->addWidget(view);
}

void FrmMuhToolGrid::hesapDetayAc()
{
    // The code the caller passed first in the extra value; else what precedes the first
    // " - " of the group title ("code - name": a name may hold "-" too).
    QString code = ExtraProp().toString().section(QLatin1Char('|'), 0, 0).trimmed();
    // The fallback for callers without an extra value: from a title such as 320.01 - Demir - Çelik
    // the part 320.01 remains.
    if (code.isEmpty() && rs_->recordCount() > 0)
        code = rs_->value(0, 0).toString().section(QStringLiteral(" - "), 0, 0).trimmed();
    if (code.isEmpty())
        return;
    const int pos = grid_->row();
    const int r = grid_->sourceRowAt(pos);
    const int last = rs_->recordCount() - 1;
    QString first, end;
    // The value for a row without a record, and the sum of the other three: 1 for the first
    // record, 4 for the last, 2 for those between. With 14 records, record 0 gives 1, record 13
    // gives 4 and record 5 gives 2.
    long kinds = 7;
    // The first record is tested before the last, so a list of a single record counts as first.
    if (r == 0) {
        kinds = 1;
    } else if (r == last) {
        kinds = 4;
    } else if (r > 0) {
        kinds = 2;
        // Only the records in between limit the ledger to their own days; for the others both
        // dates stay empty.
        first = qx::dateOfDayNumber(rs_->value(r, 6).toDouble()).toString(QStringLiteral("dd.MM.yyyy"));
        end = qx::dateOfDayNumber(rs_->value(r, 7).toDouble()).toString(QStringLiteral("dd.MM.yyyy"));
    }
    MdlMuhasebe::MUH_RprMuavin(code, first, end, mdlQuxorDB::puCn_ado(1), kinds, {}, this);
}

// Builds the report job from the extra value, whose parts are the code, the name and the database,
// divided by bars. A part that is absent reads as an empty string.
void FrmMuhToolGrid::HesapDetay_Rapor()
{
    const QStringList extra = ExtraProp().toString().split(QLatin1Char('|'));
    const QString pattern = extra.value(0) + QLatin1Char('%');
    const QString file = QStringLiteral("muh_detay.qxr");
    const QString templ = MdlMuhasebe::muhRaporKlasoru() + file;
    // Checked before anything is read from the database, so a missing template costs no query and
    // is named to the user.
    if (!QFileInfo::exists(templ)) {
        MuhRapor::mesaj(this, QStringLiteral("'") + file + QStringLiteral("' Dosyası Bulunamadı."));
        return;
    }
    const auto firm = MdlQuxorGenel::gFirmaBilgi_dic(ServiceDb::DbRef(extra.value(2)));
    MuhRapor::Job job;
    job.templatePath = templ;
    job.database = extra.value(2);
    job.connection = QStringLiteral("CN01");
    // The account and its levels, never a code that only begins alike (320.1 is not 320.10).
    const QString code = extra.value(0).trimmed();
    // Apostrophes are doubled because the code becomes part of a quoted literal in the query
    // below.
    const QString lit = QString(code).replace(QLatin1Char('\''), QLatin1String("''"));
    // Sums the two sides by month for the account itself or for codes that start with it and a
    // dot. For 320.1 the length is 5, so the first 6 characters are compared with 320.1. and
    // 320.1.05 is taken while 320.10 is not. The length comes from the plain code, since doubled
    // apostrophes are not part of what is stored.
    job.queries = {{QStringLiteral("RS1"),
                    QStringLiteral("SELECT MONTH( YA.Tarih ) AS Ay, %1 AS [Borç], %2 AS [Alacak] FROM MUH_YevmiyeDetay AS YD "
                                   "INNER JOIN MUH_YevmiyeAna AS YA ON YD.YevmiyeRowID = YA.RowID WHERE ( YA.Kontrol = True ) "
                                   "AND ( ( YD.[Hesap Kodu] = '%3' ) OR ( LEFT( YD.[Hesap Kodu], %4 ) = '%3.' ) ) "
                                   "GROUP BY MONTH( YA.Tarih ) ORDER BY MONTH( YA.Tarih )")
                        .arg(MuhDb::sideSum(QStringLiteral("YD.BA"), QStringLiteral("YD.Tutar"), 0),
                             MuhDb::sideSum(QStringLiteral("YD.BA"), QStringLiteral("YD.Tutar"), 1), lit)
                        .arg(code.size() + 1)}};
    // The code with the percent sign goes to the report as a variable; the query does not use it.
    job.variables = {{QStringLiteral("_FirmaAdi"), firm.item(QStringLiteral("Adı")).toString()},
                     {QStringLiteral("_FirmaSoyadi"), firm.item(QStringLiteral("Soyadı")).toString()},
                     {QStringLiteral("_hesKod"), pattern},
                     {QStringLiteral("_hesAdi"), extra.value(1)}};
    MuhRapor::goster(job, this);
}

// Deletes the ticked accounts one by one and counts the successes in deleted_. A No or a missing
// permission leaves everything in place, and Kmt_Click closes the window all the same.
void FrmMuhToolGrid::HesapTemizle_Islem()
{
    qx::MessageRequest ask;
    ask.text = QStringLiteral("Seçili Tüm Hesaplar Hesap Planından Silinecek Emin misiniz?");
    ask.title = QStringLiteral("Hesap Temizleme");
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconQuestion;
    ask.source = QStringLiteral("FrmMuhToolGrid");
    if (qx::showMessage(ask) != qx::ResYes || !MuhRun::puYazmaYetkisi_bln())
        return;
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    WindowKit::BusyCursor busy;
    for (int p = 1; p <= grid_->itemCount(); ++p) {
        // The list is sorted by name, so position 1 need not be record 0. Tick and code have to be
        // taken from the translated record number.
        const int r = grid_->sourceRowAt(p);
        if (!mdlMainLibrary::gf_bln_toBoolean(rs_->value(r, 0)))
            continue;
        const QString code = rs_->value(r, 1).toString();
        // Every account is checked again just before it is removed. One that may not go, or whose
        // removal fails, is passed over without a message and is not counted.
        if (MdlMuhasebe::gf_bln_isHesapSil(code, false, cn) && MdlMuhasebe::HesapTemizle_Sil(cn, code))
            ++deleted_;
    }
    busy.release();
}

namespace MuhToolGrid {

// Fills a column of the given grid with the known model firms. It is usable for other grids too,
// so a null grid or an unknown column simply ends it.
void vListRead_ornekHesap(GridControl *grid, const QString &columnKey)
{
    GridColumn *c = grid ? grid->columns().item(columnKey) : nullptr;
    if (!c)
        return;
    c->setEditType(GridCodes::EditDropDown);
    c->setHasValueList(true);
    c->setTextAlignment(GridCodes::AlignLeft);
    c->valueList().clear();
    // The cell keeps the path of the model and the user sees its name.
    for (const ModelFirms::Model &m : ModelFirms::list())
        c->valueList().add(m.path, m.name);
    c->valueListChanged();
    GridRecordSet *rs = grid->recordSet().get();
    if (c->valueList().isEmpty() || !rs || grid->itemCount() == 0)
        return;
    // The first model becomes the value of the current record, so the cell does not start empty.
    // qMax covers a grid that has no current row yet, by taking position 1.
    const int r = grid->sourceRowAt(qMax(1, grid->row()));
    // The field is found by its name, since this function knows nothing about the column order of
    // the grid it was given.
    for (int f = 0; f < rs->fieldCount(); ++f)
        if (rs->fieldName(f) == c->dataField())
            rs->setValue(r, f, c->valueList().item(0).value);
    grid->rebind(true);
}

// For modes 10 to 12. There is nothing to return, because an account picked in the window is
// committed with its row. When load fails, the message has already been shown there.
void transferKodlari(QWidget *parent, int mode)
{
    FrmMuhToolGrid w(parent);
    w.setFormTip(mode);
    if (!w.load())
        return;
    execDialog(&w);
}

void ornekHesapYeni(QWidget *parent)
{
    FrmMuhToolGrid w(parent);
    w.setFormTip(13);
    // Empty defaults still yield one blank record to type in. The model firm itself is created
    // within the dialog, on OK.
    w.setDefValues(QString());
    if (!w.load())
        return;
    execDialog(&w);
}

// Lets the user edit the head of a voucher. v is written only after OK, so on false the caller
// still has its old values. The same holds for the other functions here that return bool.
bool fisBilgi(QWidget *parent, int kind, bool dateSelectable, MdlMuhasebe::FisBaslik &v)
{
    FrmMuhToolGrid w(parent);
    w.setFormTip(4);
    w.setDefValues(QStringList{v.tarih, v.aciklama, v.ozelKod1, v.ozelKod2, v.ozelKod3}.join(QLatin1Char('|')));
    w.setExtraProp(kind);
    if (!w.load())
        return false;
    // Possible only after load, which creates the wrapper and the column.
    w.cGridEX1()->setColSelectable(QStringLiteral("Tarih"), dateSelectable);
    w.runModal();
    // A tag of 0 means cancel. The quit flag is asked as well, so that values are not taken over
    // from a window that went down with the program.
    if (MdlCtlForm::puQuit_bln() || w.Tag().toInt() == 0)
        return false;
    // The cell holds a day number by now; it is turned back into the text form in which the date
    // came in. No valid date gives an empty text.
    const QDate d = FrmMuhToolGrid::asDate(w.value(QStringLiteral("Tarih")));
    v.tarih = d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    v.aciklama = w.value(QStringLiteral("Açıklama")).toString();
    v.ozelKod1 = w.value(QStringLiteral("Özel Kod 1")).toString();
    v.ozelKod2 = w.value(QStringLiteral("Özel Kod 2")).toString();
    v.ozelKod3 = w.value(QStringLiteral("Özel Kod 3")).toString();
    return true;
}

bool hesapYeni(QWidget *parent, MdlMuhasebe::AccountCardRequest &r)
{
    FrmMuhToolGrid w(parent);
    w.setFormTip(6);
    w.setDefValues(r.defValues);
    // Carries the flags that decide which cells can be changed, so it has to be set before load
    // reads it.
    w.setExtraProp(r.extraProp);
    w.setFormCaption(r.caption);
    if (!w.load())
        return false;
    execDialog(&w);
    if (MdlCtlForm::puQuit_bln() || w.Tag().toInt() == 0)
        return false;
    // Code and name are stored without outer blanks, as enableRule also judges them; the special
    // codes are returned as typed.
    r.code = w.value(QStringLiteral("Hesap Kodu")).toString().trimmed();
    r.name = w.value(QStringLiteral("Hesap Adı")).toString().trimmed();
    r.ozelKod1 = w.value(QStringLiteral("Özel Kod 1")).toString();
    r.ozelKod2 = w.value(QStringLiteral("Özel Kod 2")).toString();
    r.ozelKod3 = w.value(QStringLiteral("Özel Kod 3")).toString();
    r.stock = mdlMainLibrary::gf_bln_toBoolean(w.value(QStringLiteral("Stok İşlem")));
    return true;
}

bool kdvBilgi(QWidget *parent, QString &hesap, double &oran, int &tip, int fisTip)
{
    FrmMuhToolGrid w(parent);
    w.setFormTip(5);
    // With neither account nor rate the rate cell is left empty, so OK waits for an entry: the
    // text is then ||0 for type 0. With account 191.01 and rate 0 it is 191.01|0|0, and the zero
    // rate counts as given.
    w.setDefValues(hesap + QLatin1Char('|') + (oran == 0 && hesap.isEmpty() ? QString() : QString::number(oran)) +
                   QLatin1Char('|') + QString::number(tip));
    w.setExtraProp(fisTip);
    if (!w.load())
        return false;
    execDialog(&w);
    if (MdlCtlForm::puQuit_bln() || w.Tag().toInt() == 0)
        return false;
    hesap = w.value(QStringLiteral("Kdv Hesap Kodu")).toString().trimmed();
    oran = w.value(QStringLiteral("Kdv Oranı (%)")).toDouble();
    tip = w.value(QStringLiteral("İşlem Tipi")).toInt();
    return true;
}

bool bakiyeKapa(QWidget *parent, const QDate &fisTarihi, MdlMuhasebe::BakiyeKapamaIstek &r)
{
    FrmMuhToolGrid w(parent);
    w.setFormTip(16);
    // Twelve cells, each followed by "|"; the sixth is the card's separator.
    const QStringList cells{fisTarihi.toString(QStringLiteral("dd/MM/yyyy")), QString(), QString(), QStringLiteral("1"),
                            QStringLiteral("1"), QString(), QString(), QString(), QStringLiteral("Bakiye Kapama Sihirbazı"),
                            QString(), QString(), QString()};
    // The closing bar produces a thirteenth, empty cell, which SetDefValues drops as there are
    // twelve fields. The two cells holding 1 start both balance sides ticked.
    w.setDefValues(cells.join(QLatin1Char('|')) + QLatin1Char('|'));
    if (!w.load())
        return false;
    execDialog(&w);
    if (MdlCtlForm::puQuit_bln() || w.Tag().toInt() == 0)
        return false;
    const QDate last = FrmMuhToolGrid::asDate(w.value(QStringLiteral("Son Tarih")));
    // OK already requires a last date; today is used if the cell cannot be read as one.
    r.sonTarih = qx::dayNumber(last.isValid() ? last : QDate::currentDate());
    r.kaynak = w.value(QStringLiteral("Kaynak Hesap")).toString().trimmed();
    r.hedef = w.value(QStringLiteral("Hedef Hesap")).toString().trimmed();
    r.borcBakiye = w.value(QStringLiteral("Borç Bakiye")).toBool();
    r.alacakBakiye = w.value(QStringLiteral("Alacak Bakiye")).toBool();
    const QDate ed = FrmMuhToolGrid::asDate(w.value(QStringLiteral("Evrak Tarihi")));
    // The document date is optional and stays null when it was not entered, unlike the last date
    // above.
    r.evrakTarihi = ed.isValid() ? QVariant(qx::dayNumber(ed)) : QVariant();
    r.evrakNo = w.value(QStringLiteral("Evrak No")).toString();
    r.aciklama = w.value(QStringLiteral("Açıklama")).toString();
    r.ozelKod1 = w.value(QStringLiteral("Özel Kod 1")).toString();
    r.ozelKod2 = w.value(QStringLiteral("Özel Kod 2")).toString();
    r.ozelKod3 = w.value(QStringLiteral("Özel Kod 3")).toString();
    return true;
}

bool bakiyeKapaDuzelt(QWidget *parent, QString &yil, QString &fis)
{
    FrmMuhToolGrid w(parent);
    w.setFormTip(17);
    // The first cell is the year file, which load uses at once to read the vouchers of that year.
    // The second starts empty, and the one after the last bar has no field and is dropped.
    w.setDefValues(mdlQuxorDB::puMukDos_str() + QStringLiteral("||"));
    if (!w.load())
        return false;
    execDialog(&w);
    if (MdlCtlForm::puQuit_bln() || w.Tag().toInt() == 0)
        return false;
    // yil receives the file of the chosen year, not its number, and fis the tag of the chosen
    // voucher.
    yil = w.value(QStringLiteral("Yil")).toString();
    fis = w.value(QStringLiteral("Fis")).toString();
    return true;
}

bool hesapTasi(QWidget *parent, const QDate &first, const QDate &last, QString &source, QString &target, QDate &d1,
               QDate &d2)
{
    FrmMuhToolGrid w(parent);
    w.setFormTip(7);
    // The two leading bars leave source and target empty and put the dates into fields 2 and 3:
    // ||01/01/2024|31/12/2024.
    w.setDefValues(QStringLiteral("||") + first.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('|') +
                   last.toString(QStringLiteral("dd/MM/yyyy")));
    // The same two dates that fill the cells also limit them: BeforeColUpdate_HesapTasi refuses a
    // day outside the range.
    w.setDateBounds(first, last);
    if (!w.load())
        return false;
    execDialog(&w);
    if (MdlCtlForm::puQuit_bln() || w.Tag().toInt() == 0)
        return false;
    // Returned trimmed, the form in which Change_HesapTasi compared them with the list. The move
    // itself is left to the caller.
    source = w.value(QStringLiteral("Kaynak")).toString().trimmed();
    target = w.value(QStringLiteral("Hedef")).toString().trimmed();
    d1 = FrmMuhToolGrid::asDate(w.value(QStringLiteral("İlk Tarih")));
    d2 = FrmMuhToolGrid::asDate(w.value(QStringLiteral("Son Tarih")));
    return true;
}

// Shows the monthly figures that the caller has worked out. The first part of the extra value is
// the account code for the detail and the report.
void hesapDetay(QWidget *parent, const MdlMuhasebe::AccountDetailRequest &r)
{
    FrmMuhToolGrid w(parent);
    w.setFormTip(8);
    w.setDefValues(r.defValues);
    w.setExtraProp(r.extraProp);
    if (!w.load())
        return;
    execDialog(&w);
}

// Returns how many accounts were removed: 0 when the window could not be prepared, was cancelled
// or nothing was deleted.
int hesapTemizle(QWidget *parent)
{
    FrmMuhToolGrid w(parent);
    w.setFormTip(9);
    if (!w.load())
        return 0;
    execDialog(&w);
    return w.deleted();
}

bool stokKart(QWidget *parent, MdlMuhasebe::StokKart &k, bool codeEditable)
{
    FrmMuhToolGrid w(parent);
    w.setFormTip(1);
    // Fifteen significant digits are asked for because the default is six: 1234567.89 would
    // otherwise be written as 1.23457e+06 and come back as 1234570.
    const auto num = [](double v) { return QString::number(v, 'g', 15); };
    w.setDefValues(QStringList{k.kodu, k.adi, k.birim, num(k.alis), num(k.satis), num(k.kdv)}.join(QLatin1Char('|')));
    // Decides both whether the code cell can be entered and whether the code is checked for use at
    // OK.
    w.setExtraProp(codeEditable ? QStringLiteral("1") : QStringLiteral("0"));
    if (!w.load())
        return false;
    execDialog(&w);
    if (MdlCtlForm::puQuit_bln() || w.Tag().toInt() == 0)
        return false;
    k.kodu = w.value(QStringLiteral("Kodu")).toString().trimmed();
    k.adi = w.value(QStringLiteral("Adı")).toString().trimmed();
    k.birim = w.value(QStringLiteral("Birim")).toString().trimmed();
    // An empty price or rate cell comes back as 0.
    k.alis = w.value(QStringLiteral("Alış Fiyatı")).toDouble();
    k.satis = w.value(QStringLiteral("Satış Fiyatı")).toDouble();
    k.kdv = w.value(QStringLiteral("Kdv Oranı (%)")).toDouble();
    return true;
}

// The default text must carry the eight monthly fields in column order, one record for each row;
// the chart and the detail read them by number.
void stokDetay(QWidget *parent, const QString &defValues)
{
    FrmMuhToolGrid w(parent);
    w.setFormTip(2);
    w.setDefValues(defValues);
    if (!w.load())
        return;
    execDialog(&w);
}

bool stokTasi(QWidget *parent, const QDate &first, const QDate &last, QString &source, QString &target, QDate &d1,
              QDate &d2)
{
    FrmMuhToolGrid w(parent);
    w.setFormTip(3);
    // The dates are starting values only. Mode 3 has no bounds like those of hesapTasi, so the
    // dates returned may lie outside first and last.
    w.setDefValues(QStringLiteral("||") + first.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('|') +
                   last.toString(QStringLiteral("dd/MM/yyyy")));
    if (!w.load())
        return false;
    execDialog(&w);
    if (MdlCtlForm::puQuit_bln() || w.Tag().toInt() == 0)
        return false;
    source = w.value(QStringLiteral("Kaynak")).toString().trimmed();
    target = w.value(QStringLiteral("Hedef")).toString().trimmed();
    d1 = FrmMuhToolGrid::asDate(w.value(QStringLiteral("İlk Tarih")));
    d2 = FrmMuhToolGrid::asDate(w.value(QStringLiteral("Son Tarih")));
    return true;
}

// Asks for a single line of text without the grid. On cancel the starting value is returned, so a
// caller that must tell an unchanged OK from a cancel has to pass ok; it may be null.
QString inputText(QWidget *parent, const QString &caption, const QString &field, const QString &value, bool *ok)
{
    // The dialog lives on the stack and is the parent of its widgets, so they go with it when the
    // function returns. The text is read before that.
    QDialog d(parent);
    d.setObjectName(QStringLiteral("FrmWQInput"));
    d.setWindowTitle(caption);
    auto *lay = new QVBoxLayout(&d);
    lay->addWidget(new QLabel(field, &d));
    auto *edit = new QLineEdit(value, &d);
    edit->setObjectName(QStringLiteral("HKod"));
    lay->addWidget(edit);
    auto *row = new QHBoxLayout;
    auto *okb = new QPushButton(QStringLiteral("Tamam"), &d);
    auto *cancel = new QPushButton(QStringLiteral("Vazgeç"), &d);
    row->addStretch(1);
    row->addWidget(okb);
    row->addWidget(cancel);
    lay->addLayout(row);
    QObject::connect(okb, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    QObject::connect(edit, &QLineEdit::returnPressed, &d, &QDialog::accept);
    const bool accepted = d.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    return accepted ? edit->text() : value;
}

}  // namespace MuhToolGrid

#include "moc_FrmMuhToolGrid.cpp"
