// Modes 14 and 15 of the tool grid: the read lines of a year's income
// statement or balance sheet with the period's value, typed over by hand.
// Each edit takes the line's sign rule and is stored at once in its own
// transaction; a refused write keeps the typed value on screen and says why.
#include "muh/FrmMuhToolGrid.h"
#include "muh/MuhSatirKaydi.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "muh/core/MdlMuhasebe_TabloRapor.h"
#include "ui/forms/DialogScript.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Error box shared by the load, the refused cell write and the refresh of the totals.
void tgmSay(const QString &text)
{
    qx::Messages(QStringLiteral("FrmMuhToolGrid")).say(text, qx::IconCritical);
}

}  // namespace

// The lines are read before any widget exists, so a failed read has already shown its reason and
// leaves nothing built. The grid comes next, then the record set that writes back, then the
// handlers that turn an edit into a write.
bool FrmMuhToolGrid::FormLoad_Manuel()
{
    const bool bilanco = formTip_ == 15;
    QX_TRACE("FrmMuhToolGrid", bilanco ? "FormLoad_Manuel_Bilanco" : "FormLoad_Manuel_GTablo");
    // A missing key reads as 0, so the caller has to put both "yil" and "donem" into ExtraProp
    // before load().
    const QVariantMap p = extraProp_.toMap();
    const int yil = p.value(QStringLiteral("yil")).toInt(), donem = p.value(QStringLiteral("donem")).toInt();
    QList<MdlMuhasebe::TabloManuelSatir> lines;
    QString err;
    if (!MdlMuhasebe::tabloManuelSatirlar(bilanco ? 2 : 1, yil, donem, &lines, &err)) {
        tgmSay(err);
        return false;
    }
    setWindowTitle(formCaption_);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    grid_ = new GridControl(this);
    grid_->setObjectName(bilanco ? QStringLiteral("Grid_BilManuel") : QStringLiteral("Grid_GTManuel"));
    // Names, types and the values appended for each line are matched by position. Moving one entry
    // means moving it in all three, and in the numbers passed to col() below.
    const QStringList fields = {QStringLiteral("MuhKod"), QStringLiteral("Açıklama"), QStringLiteral("Tutar"),
                                QStringLiteral("AfterColUpdate_Tutar"), QStringLiteral("AktifPasif"), QStringLiteral("XMLKod")};
    const QList<int> types = {GridDataType::Text,    GridDataType::Text, GridDataType::Double,
                              GridDataType::Integer, GridDataType::Text, GridDataType::Text};
    const auto col = [&](int i, const QString &caption, int width, int edit) {
        GridColumn *c = grid_->columns().add(fields.at(i));
        c->setCaption(caption);
        c->setDataField(fields.at(i));
        c->setWidth(width);
        c->setEditType(edit);
        return c;
    };
    col(0, QStringLiteral("H.Kodu"), 900, GridCodes::EditNone);
    col(1, QStringLiteral("Açıklama"), 5200, GridCodes::EditNone);
    GridColumn *tutar = col(2, QStringLiteral("Tutar"), 1900, GridCodes::EditTextBox);
    tutar->setFormat(QStringLiteral("#,##0.00"));
    tutar->setTextAlignment(GridCodes::AlignRight);
    tutar->setSortType(GridCodes::SortNumeric);
    // The three hidden columns carry what an edit needs but the user doesn't: the number of the
    // sign rule, the side used for grouping, and the code under which the value is written.
    col(3, QStringLiteral("AfterColUpdate_Tutar"), 0, GridCodes::EditNone)->setVisible(false);
    col(4, QStringLiteral("AktifPasif"), 0, GridCodes::EditNone)->setVisible(false);
    col(5, QStringLiteral("XMLKod"), 0, GridCodes::EditNone)->setVisible(false);
    grid_->setDataMode(1);
    grid_->setAllowAddNew(false);
    grid_->setAllowDelete(false);
    gx_ = new clsGridEX(this);
    gx_->init(grid_);
    const int formTip = bilanco ? 2 : 1;
    // The write runs long after this method has returned, so the mode, year and period are
    // captured by value. The record set is reached through this, because manuel_ is not yet
    // assigned while the lambda is being made.
    manuel_ = std::make_shared<MuhSatirKaydi>(fields, types, [this, formTip, yil, donem](int r, QString *error) {
        return MdlMuhasebe::tabloManuelYaz(formTip, yil, donem, manuel_->value(r, QStringLiteral("XMLKod")).toString(),
                                          manuel_->value(r, QStringLiteral("Tutar")).toDouble(), error);
    });
    for (const MdlMuhasebe::TabloManuelSatir &l : lines)
        manuel_->append({l.muhKod, l.aciklama, l.tutar, l.kural, l.aktifPasif, l.xmlKod});
    grid_->setRecordSet(manuel_);
    // Only the balance sheet is grouped, by AktifPasif; the income statement stays a flat list.
    if (bilanco)
        grid_->setGroups({{grid_->columns().item(QStringLiteral("AktifPasif"))->index(), 1}});
    for (const QString &k : {QStringLiteral("MuhKod"), QStringLiteral("Açıklama")})
        gx_->setColSelectable(k, false);
    // The line's sign rule on the typed value, then the value is stored.
    connect(grid_, &GridControl::beforeCellCommit, this, [this](int pos, int colIndex, const QVariant &, QVariant *value, bool *) {
        // Changing the value through the pointer here, before the commit, means the cell and the
        // stored figure both hold the result of the rule. An empty entry goes through untouched,
        // and the other columns are ignored.
        GridColumn *c = grid_->columns().item(colIndex);
        if (!c || c->key() != QLatin1String("Tutar") || qx::isEmptyOrNull(*value))
            return;
        // The rule belongs to the row being committed, so it is read at pos and not from the
        // current row.
        const int kural = gx_->valueRC(pos, QStringLiteral("AfterColUpdate_Tutar")).toInt();
        *value = MdlMuhasebe::tabloManuelKural(value->toDouble(), kural);
    });
    // Committing the cell alone would leave the row pending. Committing the row right after it
    // sends each typed amount to tabloManuelYaz without waiting for the user to leave the line.
    connect(grid_, &GridControl::afterCellCommit, this, [this](int colIndex) {
        GridColumn *c = grid_->columns().item(colIndex);
        if (c && c->key() == QLatin1String("Tutar"))
            (void)grid_->commitCurrentRow();  // a refusal is named by the rowCommitRefused handler below
    });
    // A refusal may arrive without a reason; the general text then keeps the box from being empty.
    connect(grid_, &GridControl::rowCommitRefused, this, [](const QString &reason) {
        tgmSay(reason.isEmpty() ? QStringLiteral("Değer kaydedilemedi.") : reason);
    });
    lay->addWidget(grid_, 1);
    auto *status = new QLabel(bilanco ? QStringLiteral("Bilanço Değerleri") : QStringLiteral("Gelir Tablosu Değerleri"), this);
    status->setObjectName(QStringLiteral("SBar"));
    lay->addWidget(status);
    // Nothing to confirm: the window closes by its close button or Esc.
    ok_ = new QPushButton(QStringLiteral("Tamam [Ctrl+T]"), this);
    // The buttons exist although they stay hidden, so Kmt() and KmtOnIzle() return real objects in
    // these modes too.
    ok_->setObjectName(QStringLiteral("Kmt1"));
    cancel_ = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel_->setObjectName(QStringLiteral("Kmt0"));
    preview_ = new QPushButton(this);
    for (QPushButton *b : {ok_, cancel_, preview_})
        b->hide();
    // The grid sees Esc first when it has the focus. Setting the key to 0 marks it as used, and
    // the close then takes the same path as the cancel button.
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*key == 27 && *shift == 0) {
            *key = 0;
            Kmt_Click(0);
        }
    });
    // A period without lines has no row 1 to stand on, so the cursor is placed on the amount only
    // when there are rows.
    if (grid_->itemCount() > 0) {
        grid_->setRow(1);
        grid_->setCol(tutar->index());
    }
    resize(760, 560);
    return true;
}

// Here ExtraProp must hold a date or a day number, not the year and period map of modes 14 and 15.
// The account comes from the current row. If the totals can't be read, the row keeps its old
// figures, since the cells are set only after the read succeeds.
void FrmMuhToolGrid::DSonuManuel_Yenile()
{
    if (!grid_ || !gx_)
        return;
    MdlMuhasebe::DsmToplam t;
    QString err;
    if (!MdlMuhasebe::DSonuManuelToplam(mdlQuxorDB::puCn_ado(1), gx_->valueC(QStringLiteral("Hesap Kodu")).toString(),
                                        asDate(extraProp_), &t, &err)) {
        tgmSay(err);
        return;
    }
    gx_->setValueC(QStringLiteral("Borç"), t.borc);
    gx_->setValueC(QStringLiteral("Alacak"), t.alacak);
    gx_->setValueC(QStringLiteral("Bakiye"), t.bakiye);
    grid_->rebind(true);
}

namespace MuhToolGrid {

// The statement number becomes the window's mode: 2 opens mode 15, any other value mode 14. Year
// 2024 and period 3 give the title "2024 Yılı 3. Dönem Değerleri". Nothing is read back after the
// dialog, because the edits are stored while it is open.
void tabloManuel(QWidget *parent, int formTip, int yil, int donem)
{
    FrmMuhToolGrid w(parent);
    w.setFormTip(formTip == 2 ? 15 : 14);
    w.setFormCaption(QStringLiteral("%1 Yılı %2. Dönem Değerleri").arg(yil).arg(donem));
    w.setExtraProp(QVariantMap{{QStringLiteral("yil"), yil}, {QStringLiteral("donem"), donem}});
    if (!w.load())
        return;
    execDialog(&w);
}

}  // namespace MuhToolGrid
