// FrmPrsForms type 0: the attendance (P.D.K.S.) definition wizard. Four
// pages under a step bar: the general items, the separated layout's fields,
// the fixed-width layout's fields and the finish page; the definition is
// written only by "Kayıt", and copied as saved to another employer or year.
#include "prs/FrmPrsForms.h"

#include "prs/core/ClsPdks.h"
#include "prs/core/MdlPersonel_Hizmet.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "qxrforms/TaxpayerSwitch.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlWizard.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridFormatStyle.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

const QString kFieldsTable = QStringLiteral("PRS_PdksFields");

// Returns the new column so that a call can be chained into pdksList, setVisible or setTag.
GridColumn *pdksColumn(GridControl *g, const QString &key, const QString &caption, int width = 1500)
{
    GridColumn *c = g->columns().add(key);
    c->setCaption(caption);
    c->setWidth(width);
    return c;
}

// Turns a column into a drop-down that displays the text while the cell keeps the value: a stored
// 0 in "DosyaTipi" reads as the XML entry. The list is cleared first, so a second call replaces
// the items and does not append to them.
void pdksList(GridColumn *c, const QList<std::pair<QVariant, QString>> &items)
{
    c->setEditType(GridCodes::EditDropDown);
    c->setHasValueList(true);
    c->setReplaceValues(true);
    c->valueList().clear();
    for (const auto &[v, t] : items)
        c->valueList().add(v, t);
}

}  // namespace

// Gives null for any other number, and also for these five until the wizard has been built. Number
// 11 returns the wrapper that the other window types use for their own grid.
clsGridEX *FrmPrsForms::pdksGrid(int n) const
{
    switch (n) {
    case 11: return gx_;
    case 21: return gx21_;
    case 22: return gx22_;
    case 31: return gx31_;
    case 32: return gx32_;
    default: return nullptr;
    }
}

// Reads the field list and the saved definition first and builds the window only when both
// succeeded. It then fills the grids from the definition and connects the wizard last, so filling
// them cannot drive the step handlers.
bool FrmPrsForms::Pdks_FormLoad()
{
    const QString settings = QStringLiteral("Personel\\Servis\\Pdks\\Tanım");
    const qx::Messages say(objectName(), QStringLiteral("P.D.K.S. Bağlantı Tanımları"));
    const qx::DbConnectionPtr defs = mdlQuxorDB::puCn_ado(3);
    const ServiceDb::Rows fields =
        defs ? ServiceDb::query(defs, QStringLiteral("SELECT Code, Info, State FROM PRS_PdksFields ORDER BY Code")) : ServiceDb::Rows();
    if (!fields.ok) {
        (void)say.say(QStringLiteral("P.D.K.S. alan listesi (PRS_PdksFields) okunamadı.\r\n") + fields.error, qx::IconCritical);
        return false;
    }
    // The flag serves both reads: the second part is read only if the first succeeded, so
    // afterwards it is true only when both did. A definition that was never saved is not an error;
    // its empty first part is handled further down.
    bool read = false;
    const QString first = MdlPersonel::puPdksTnmValue_str(mdlQuxorDB::puCn_ado(1), true, &read);
    const QString second = read ? MdlPersonel::puPdksTnmValue_str(mdlQuxorDB::puCn_ado(1), false, &read) : QString();
    if (!read) {
        (void)say.say(QStringLiteral("P.D.K.S. bağlantı tanımları okunamadı."), qx::IconCritical);
        return false;
    }
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    makeChrome(settings);
    QMenu *menu = chrome_->addMenu(QStringLiteral("İşlemler"));
    addItem(menu, QStringLiteral("PDKS_TnmKopyala"), QStringLiteral("Başka İşverene/Yıla Kopyala"), QKeySequence(QStringLiteral("Ctrl+C")));

    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("PdksFrame"));
    lay->addWidget(frame, 1);
    auto *fl = new QVBoxLayout(frame);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->setSpacing(GridControl::twipsToPx(45));
    tabs_ = new QTabWidget(frame);
    tabs_->setObjectName(QStringLiteral("PdksTabControl"));
    // The tab bar is hidden so that pages change only through the step bar, which can skip the
    // field page that does not apply.
    tabs_->tabBar()->hide();
    fl->addWidget(tabs_, 1);
    wiz_ = new CtlWizard(frame);
    wiz_->setObjectName(QStringLiteral("PdksCtlWizard"));
    // The steps and the tab pages share their numbers, 0 to 3, because Pdks_StepChange uses the
    // step as the page index. Pages must therefore be added in step order.
    wiz_->setStepCount(3);  // steps 0..3
    wiz_->setButtonPrevious_Caption(QStringLiteral("&Geri"));
    wiz_->setButtonNext_Caption(QStringLiteral("İ&leri"));
    wiz_->setButtonFinish_Caption(QStringLiteral("&Kayıt"));
    wiz_->setButtonCancel_Visible(false);
    wiz_->setButtonWidth(1000);
    fl->addWidget(wiz_);

    // The source values: code → description, and the code's state bits.
    QList<std::pair<QVariant, QString>> codes;
    // The state is a set of bits: 1 marks a field that has to be chosen, 2 a field that may be
    // chosen only once. A state of 3 means both, and 0 means an optional field that may repeat.
    for (const QVariantList &r : fields.rows) {
        codes.append({r.at(0).toString(), r.at(0).toString() + QStringLiteral(" - ") + r.at(1).toString()});
        pdksState_.insert(r.at(0).toString(), r.at(2).toInt());
    }

    // Page 1: the one-record card of the general items.
    auto *p1 = new QWidget;
    auto *l1 = new QVBoxLayout(p1);
    l1->setContentsMargins(0, 0, 0, 0);
    grid_ = new GridControl(p1);
    grid_->setObjectName(QStringLiteral("PdksGrid11"));
    l1->addWidget(grid_);
    QList<std::pair<QVariant, QString>> matches;
    // These captions run parallel to the list from puPdksEslesmeAlanlari() and are matched by
    // index. That list may hold at most these six entries, in this order, or the loop below reads
    // past the array.
    static const char *const matchTexts[] = {"Personel Kodu", "Personel SGK Sicil No", "Personel TC Kimlik No",
                                             "Personel Özel Kod 1", "Personel Özel Kod 2", "Personel Özel Kod 3"};
    for (int i = 0; i < MdlPersonel::puPdksEslesmeAlanlari().size(); ++i)
        matches.append({MdlPersonel::puPdksEslesmeAlanlari().at(i), QString::fromUtf8(matchTexts[i])});
    pdksList(pdksColumn(grid_, QStringLiteral("Eşleştirme Alanı"), QStringLiteral("Eşleştirme Alanı"), 3000), matches);
    pdksList(pdksColumn(grid_, QStringLiteral("DosyaTipi"), QStringLiteral("Dosya Tipi"), 3000),
             {{0, QStringLiteral("XML Dosyaları (*.xml)")}, {1, QStringLiteral("Metin Dosyaları (*.txt; *.csv )")}});
    // The first digit of the value carries the kind of layout: 3 is fixed width, 2 is separated.
    // The rest of the wizard tests only that digit, so a new entry has to keep to it.
    pdksList(pdksColumn(grid_, QStringLiteral("VeriTuru"), QStringLiteral("Özgün Veri Türü"), 3000),
             {{QStringLiteral("301"), QStringLiteral("Sabit Genişlikli")},
              {QStringLiteral("201"), QStringLiteral("'Sekme' ile Sınırlandırılmış")},
              {QStringLiteral("202"), QStringLiteral("',' ile Sınırlandırılmış")},
              {QStringLiteral("203"), QStringLiteral("';' ile Sınırlandırılmış")},
              {QStringLiteral("204"), QStringLiteral("'Boşluk' ile Sınırlandırılmış")}});
    // This hidden fourth column is why the card's record is added with an empty fourth value.
    pdksColumn(grid_, QStringLiteral("Bos"), QString())->setVisible(false);
    grid_->setDataMode(99);
    grid_->setView(1);
    grid_->setAllowEdit(true);
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->setUbIsData(true);
    gx_->setFormChrome(chrome_->form());
    tabs_->addTab(p1, QStringLiteral("PdksTPage1"));

    // Pages 2 and 3: a source list, its add button and the chosen fields.
    const auto fieldPage = [&](int page, GridControl **source, clsGridEX **sourceGx, QPushButton **add, GridControl **chosen,
                               clsGridEX **chosenGx) {
        // Runs once for page 2 and once for page 3 and stores the new widgets through the pointers
        // it is given, so both pages share one construction and differ only where the page number
        // is tested.
        auto *p = new QWidget;
        auto *l = new QHBoxLayout(p);
        *source = new GridControl(p);
        (*source)->setObjectName(page == 2 ? QStringLiteral("PdksGrid21") : QStringLiteral("PdksGrid31"));
        GridColumn *k = pdksColumn(*source, QStringLiteral("Code"), QStringLiteral("Kaynak"), 3200);
        pdksList(k, codes);
        // The source list is for picking only; its code cannot be edited, unlike the one in the
        // chosen list.
        k->setSelectable(false);
        pdksColumn(*source, QStringLiteral("State"), QString())->setVisible(false);
        GridFormatStyle &bold = (*source)->formatStyles().add(QStringLiteral("Zorunlu"));
        bold.fontBold = 1;
        (*source)->setDataMode(99);
        *sourceGx = new clsGridEX(this);
        (*sourceGx)->init(*source, nullptr, this);
        (*sourceGx)->setUbIsData(true);
        (*sourceGx)->setFormChrome(chrome_->form());
        for (const QVariantList &r : fields.rows)
            (*sourceGx)->ubRowAdd({r.at(0).toString(), r.at(2).toInt()});
        (*sourceGx)->setItemCount(int(fields.rows.size()));
        (void)(*sourceGx)->rebindEX();  // unbound rows of its own: a failure was named by the grid
        // The hook outlives this lambda call, so it captures a copy of the wrapper pointer and not
        // the parameter, which is gone once the call returns.
        clsGridEX *sg = *sourceGx;
        (*source)->setRowStyleHook([sg](int pos) {
            // Bit 1 of the state shows a required field in bold, the same bit that
            // Pdks_FinishAllowed insists on.
            return (sg->ubValues(QStringLiteral("State"), pos).toInt() & 1) ? QStringLiteral("Zorunlu") : QString();
        });
        *add = new QPushButton(QStringLiteral(">"), p);
        (*add)->setObjectName(QStringLiteral("PdksCmdAdd%1").arg(page));
        *chosen = new GridControl(p);
        (*chosen)->setObjectName(page == 2 ? QStringLiteral("PdksGrid22") : QStringLiteral("PdksGrid32"));
        pdksList(pdksColumn(*chosen, QStringLiteral("Code"), QStringLiteral("Alan"), 3200), codes);
        pdksColumn(*chosen, QStringLiteral("ColumnNumber"), page == 2 ? QStringLiteral("Kolon No") : QStringLiteral("Başlama"), 1000)
            ->setTag(QStringLiteral("0000003"));
        // Only the fixed-width layout has a length. The chosen grid thus has two columns on page 2
        // and three on page 3, and every ubRowAdd into it has to supply values to match.
        if (page == 3)
            pdksColumn(*chosen, QStringLiteral("ColumnLenght"), QStringLiteral("Uzunluk"), 1000)->setTag(QStringLiteral("0000003"));
        (*chosen)->setDataMode(99);
        (*chosen)->setAllowEdit(true);
        (*chosen)->setAllowDelete(true);
        *chosenGx = new clsGridEX(this);
        (*chosenGx)->init(*chosen, nullptr, this);
        (*chosenGx)->setUbIsData(true);
        (*chosenGx)->setFormChrome(chrome_->form());
        l->addWidget(*source, 3);
        l->addWidget(*add);
        l->addWidget(*chosen, 4);
        tabs_->addTab(p, QStringLiteral("PdksTPage%1").arg(page));
        // The button, a double click and plain Enter in the source list all end in Pdks_Add, so
        // the rules for adding live in one place.
        connect(*add, &QPushButton::clicked, this, [this, page] { Pdks_Add(page); });
        connect(*sourceGx, &clsGridEX::dblClickCell, this, [this, page] { Pdks_Add(page); });
        connect(*sourceGx, &clsGridEX::keyDownBefore, this, [this, page](int *key, int *shift) {
            if (*key == 13 && *shift == 0) {
                *key = 0;
                Pdks_Add(page);
            }
        });
        clsGridEX *cg = *chosenGx;
        // Edits and deletions in the chosen list are reported from here; additions report
        // themselves at the end of Pdks_Add.
        connect(cg, &clsGridEX::afterColUpdate, this, [this](int) { Pdks_Changed(); });
        connect(cg, &clsGridEX::afterDelete, this, [this] { Pdks_Changed(); });
    };
    fieldPage(2, &g21_, &gx21_, &add2_, &g22_, &gx22_);
    fieldPage(3, &g31_, &gx31_, &add3_, &g32_, &gx32_);

    auto *p4 = new QWidget;
    auto *l4 = new QVBoxLayout(p4);
    l4->addWidget(new QLabel(QStringLiteral("İşlemi sonlandırmak için [Kayıt] butonuna basınız."), p4));
    l4->addStretch(1);
    tabs_->addTab(p4, QStringLiteral("PdksTPage4"));

    // The definition as saved: the card's record, the chosen fields of its layout.
    MdlPersonel::PdksTanim t;
    // With no saved definition the layout starts blank instead of at the structure's own default,
    // and Pdks_FileTypeRule below decides whether it is filled in.
    t.veriTuru.clear();
    if (!first.isEmpty())
        (void)MdlPersonel::puPdksTanimIlk(first, &t);  // a malformed first part shows the defaults
    gx_->ubRowAdd({t.eslesme, t.dosyaTipi, t.veriTuru, QVariant()});
    gx_->setItemCount(1);
    (void)gx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    // The saved field list belongs to one layout only and goes into that layout's grid: "301"
    // fills the fixed grid with code, column and length, "202" the separated one with code and
    // column. With a blank layout or an unreadable list both grids stay empty.
    const bool fixed = t.veriTuru.startsWith(u'3');
    QList<MdlPersonel::PdksAlan> entries;
    if ((fixed || t.veriTuru.startsWith(u'2')) && MdlPersonel::puPdksTanimAlanlar(second, fixed, &entries)) {
        clsGridEX *g = fixed ? gx32_ : gx22_;
        for (const MdlPersonel::PdksAlan &a : entries)
            g->ubRowAdd(fixed ? QVariantList{a.code, a.column, a.length} : QVariantList{a.code, a.column});
        g->setItemCount(int(entries.size()));
    }
    (void)gx22_->rebindEX();
    (void)gx32_->rebindEX();
    connect(gx_, &clsGridEX::afterColUpdate, this, [this](int col) {
        // The rule matters only when the file type changes, but an edit of any card column counts
        // as a change.
        if (gx_->columnKey(col) == QStringLiteral("DosyaTipi"))
            Pdks_FileTypeRule();
        Pdks_Changed();
    });
    Pdks_FileTypeRule();
    // Cleared after the grids are filled and the rule has run, so the window opens as unedited and
    // can be closed without a question.
    changed_ = false;
    // The wizard's signals have separate tasks: StepNext decides which field page is on the way,
    // StepChange shows the page, ProcessAfter refreshes the finish button, and FinishProcess
    // saves.
    connect(wiz_, &CtlWizard::StepNext, this, [this](bool *) { Pdks_StepNext(); });
    connect(wiz_, &CtlWizard::StepChange, this, &FrmPrsForms::Pdks_StepChange);
    connect(wiz_, &CtlWizard::ProcessAfter, this, [this](int) { Pdks_FinishState(); });
    connect(wiz_, &CtlWizard::FinishProcess, this, [this](int) { PdksCtlWizard_FinishProcess(); });
    tabs_->setCurrentIndex(0);
    finishChrome(QString());
    setWindowTitle(QStringLiteral("P.D.K.S. Bağlantı Tanımları"));
    chrome_->form()->setCaption(QStringLiteral("P.D.K.S. Bağlantı Tanımları"));
    setMinimumSize(GridControl::twipsToPx(4995), GridControl::twipsToPx(3000));
    resize(GridControl::twipsToPx(9000), GridControl::twipsToPx(6000));
    grid_->setFocus();
    return true;
}

// Called on resizes of every window type, and possibly before the pages exist, so it returns
// unless the attendance widgets are there.
void FrmPrsForms::QuxorForm_ReSize()
{
    if (FormsType != 0 || !tabs_ || !grid_)
        return;
    // The layouts place the frame, the tab control and the step bar; the
    // card, capped at its own width otherwise, takes the whole page.
    if (QLayout *l = layout())
        l->activate();
    // The width is taken from the page after the layout has been activated, as an earlier value
    // could still be the one from before the resize. It is in pixels and the card wants twips.
    const QWidget *page = tabs_->widget(0);
    grid_->setCardWidth(GridControl::pxToTwips(page ? page->width() : tabs_->width()));
}

QRect FrmPrsForms::cardCellRect(const QString &field) const
{
    return FormsType == 0 && grid_ ? GridCardView::fieldRect(this, grid_, field) : QRect();
}

// Reads a field of the card's single record, row 1. Null becomes an empty text and blanks are
// trimmed, so callers can test with isEmpty() or the first character alone. The card's wrapper
// must already exist.
QString FrmPrsForms::Pdks_Card(const char *key) const
{
    const QVariant v = gx_->ubValues(QString::fromUtf8(key), 1);
    return v.isNull() ? QString() : v.toString().trimmed();
}

// A text file needs a layout, so a blank one becomes "301", fixed width. A layout already chosen
// is kept, and with the XML type nothing is altered.
void FrmPrsForms::Pdks_FileTypeRule()
{
    if (mdlMainLibrary::gf_bln_toBoolean(gx_->ubValues(QStringLiteral("DosyaTipi"), 1)) && Pdks_Card("VeriTuru").isEmpty()) {
        gx_->setUbValues(QStringLiteral("VeriTuru"), 1, QStringLiteral("301"));
        grid_->update();
    }
}

// The flag is set before the button is refreshed, because Pdks_FinishAllowed takes it into
// account.
void FrmPrsForms::Pdks_Changed()
{
    changed_ = true;
    Pdks_FinishState();
}

void FrmPrsForms::Pdks_StepChange(int step, int prev, bool *cancel)
{
    Q_UNUSED(prev);
    Q_UNUSED(cancel);
    tabs_->setCurrentIndex(step);
}

// Acts only when the card is being left. A text file with "203" activates step 1 and turns off
// step 2, "301" does the reverse, and XML turns off both, which leads straight to the finish page.
void FrmPrsForms::Pdks_StepNext()
{
    if (wiz_->Step() != 0)
        return;
    // Leaving the card: only the field page of its layout stays on the way.
    (void)grid_->endCellEdit(true);
    (void)gx_->update();  // unbound card: a refusal was named by the grid
    // The open cell was committed just above, so a value still being typed already decides the
    // route.
    const bool text = mdlMainLibrary::gf_bln_toBoolean(gx_->ubValues(QStringLiteral("DosyaTipi"), 1));
    const QString kind = text ? Pdks_Card("VeriTuru") : QString();
    wiz_->setStepActive(1, kind.startsWith(u'2'));
    wiz_->setStepActive(2, kind.startsWith(u'3'));
}

// Appends the source list's current row to the chosen list of the same page. Without a current row
// it does nothing.
void FrmPrsForms::Pdks_Add(int page)
{
    clsGridEX *source = page == 2 ? gx21_ : gx31_;
    clsGridEX *chosen = page == 2 ? gx22_ : gx32_;
    const int r = source->row();
    if (r < 1)
        return;
    const QString code = source->ubValues(QStringLiteral("Code"), r).toString();
    const int state = source->ubValues(QStringLiteral("State"), r).toInt();
    // Only fields with bit 2 are searched for in the chosen list; a repeated one is refused with a
    // short message. Other fields may be added again, for example to read them from a second
    // column.
    if (state & 2)
        for (int i = 1; i <= chosen->itemCount(); ++i)
            if (chosen->ubValues(QStringLiteral("Code"), i).toString() == code) {
                qx::MessageRequest m;
                m.text = QStringLiteral("İlgili alan bir kez seçilebilir!");
                m.icon = qx::IconCritical;
                m.timeoutSeconds = 2;
                m.source = objectName();
                (void)qx::showMessage(m);
                return;
            }
    // The new row proposes its own row number as the position: with two fields chosen the third
    // gets 3. On the fixed-width page it also gets a length of 5. Both are starting values that
    // the user can edit.
    const int n = chosen->itemCount() + 1;
    chosen->ubRowAdd(page == 2 ? QVariantList{code, n} : QVariantList{code, n, 5});
    chosen->setItemCount(n);
    (void)chosen->rebindEX();
    Pdks_Changed();
}

// Collects the chosen fields of one layout in column order, whatever order they were added in. A
// separated field has no length and gets 0.
QList<MdlPersonel::PdksAlan> FrmPrsForms::Pdks_Entries(bool fixed) const
{
    clsGridEX *g = fixed ? gx32_ : gx22_;
    QList<MdlPersonel::PdksAlan> out;
    for (int i = 1; i <= g->itemCount(); ++i)
        out.append({g->ubValues(QStringLiteral("Code"), i).toString(), g->ubValues(QStringLiteral("ColumnNumber"), i).toInt(),
                    fixed ? g->ubValues(QStringLiteral("ColumnLenght"), i).toInt() : 0});
    // The sort is stable, so fields on the same column keep their grid order: columns 5, 2, 5 come
    // out as 2, 5, 5 with the upper 5 still first.
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.column < b.column; });
    return out;
}

// Decides whether the definition may be saved. XML needs no field list and passes at once, without
// regard to changed_. A separated or fixed-width text layout needs an edit since loading, at least
// one field, no repeated pair of code and column, and every required field.
bool FrmPrsForms::Pdks_FinishAllowed() const
{
    const bool text = mdlMainLibrary::gf_bln_toBoolean(gx_->ubValues(QStringLiteral("DosyaTipi"), 1));
    const QString kind = Pdks_Card("VeriTuru");
    if (!text || (!kind.startsWith(u'2') && !kind.startsWith(u'3')))
        return true;
    const bool fixed = kind.startsWith(u'3');
    const QList<MdlPersonel::PdksAlan> entries = Pdks_Entries(fixed);
    if (!changed_ || entries.isEmpty())
        return false;
    QSet<QString> codes, pairs;
    for (const MdlPersonel::PdksAlan &a : entries) {
        // The separator keeps different pairs apart: without it, code "A1" with column 2 and code
        // "A" with column 12 would both read "A12". The same code on two columns is allowed, and
        // so are two codes on one column. A fixed-width field of length 0 is refused.
        const QString pair = a.code + u'|' + QString::number(a.column);
        if (pairs.contains(pair) || (fixed && a.length == 0))
            return false;
        pairs.insert(pair);
        codes.insert(a.code);
    }
    // Required fields are looked up in the full field list, not among the chosen rows, so one that
    // was never added is noticed too.
    for (auto it = pdksState_.cbegin(); it != pdksState_.cend(); ++it)
        if ((it.value() & 1) && !codes.contains(it.key()))
            return false;
    return true;
}

void FrmPrsForms::Pdks_FinishState()
{
    // The button needs both the last step and a valid definition, so it is refreshed after each
    // step as well as after each edit.
    if (wiz_)
        wiz_->setButtonFinish_Enabled(wiz_->Step() == 3 && Pdks_FinishAllowed());
}

void FrmPrsForms::PdksCtlWizard_FinishProcess()
{
    (void)grid_->endCellEdit(true);
    (void)gx_->update();  // unbound card: a refusal was named by the grid
    // Tested again because committing the open cell may have changed the card after the button was
    // last enabled.
    if (!Pdks_FinishAllowed())
        return;
    MdlPersonel::PdksTanim t;
    t.eslesme = Pdks_Card("Eşleştirme Alanı");
    // The cell's value is reduced to 1 for text and 0 for XML before it is stored.
    t.dosyaTipi = mdlMainLibrary::gf_bln_toBoolean(gx_->ubValues(QStringLiteral("DosyaTipi"), 1)) ? 1 : 0;
    t.veriTuru = Pdks_Card("VeriTuru");
    // The layout alone selects the grid to read, and only that grid's fields go into the
    // definition; rows left in the other one are not saved.
    if (t.veriTuru.startsWith(u'2') || t.veriTuru.startsWith(u'3'))
        t.alanlar = Pdks_Entries(t.veriTuru.startsWith(u'3'));
    bool ok = false;
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("PDKS"), QStringLiteral("FIELDS"),
                                  MdlQuxorGenel::PrmTaxpayerYear, MdlPersonel::puPdksTanimMetni(t), ServiceDb::DbRef(), &ok);
    // When the write fails the window stays open and changed_ stays true, so the user can try
    // again and closing still asks.
    if (!ok) {
        (void)qx::showMessage(QStringLiteral("P.D.K.S. bağlantı tanımı kaydedilemedi."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return;
    }
    // Cleared before closing, so that a close request passing through reject() finds nothing to
    // ask about.
    changed_ = false;
    FormClosed(0);
}

// Returns true when the window may close: at once if nothing was edited, otherwise only if the
// user answers Yes.
bool FrmPrsForms::Pdks_CloseAsk()
{
    if (!changed_)
        return true;
    qx::MessageRequest m;
    m.text = QStringLiteral("Yapılan değişiklikler iptal edilecek.\r\nÇıkmak istediğinize emin misiniz?");
    m.buttons = qx::MsgYesNo;
    m.icon = qx::IconQuestion;
    m.source = objectName();
    return qx::showMessage(m) == qx::ResYes;
}

// Copies what is stored, not what is on screen: both parts are read again from the database, so
// unsaved edits in the wizard are not included.
void FrmPrsForms::PDKS_TnmKopyala()
{
    bool read = false;
    const QString first = MdlPersonel::puPdksTnmValue_str(mdlQuxorDB::puCn_ado(1), true, &read);
    const QString second = read ? MdlPersonel::puPdksTnmValue_str(mdlQuxorDB::puCn_ado(1), false, &read) : QString();
    if (!read || first.isEmpty()) {
        qx::MessageRequest m;
        m.text = QStringLiteral("Tanım bulunamadı!");
        m.icon = qx::IconCritical;
        m.timeoutSeconds = 1;
        (void)qx::showMessage(m);
        return;
    }
    const quxor::TaxpayerChoice c = quxor::showTaxpayerList(4, true, QStringLiteral("Taşınacak Mükellef Seçimi"));
    // Three cases end the copy silently: the program is quitting, the list was left without a
    // selection, or the selection names no directory.
    if (MdlCtlForm::puQuit_bln() || c.tag != QStringLiteral("Mükellef Seçildi") || c.mukDir.isEmpty())
        return;
    // Directory and file name together identify an employer's year, so the same employer with
    // another year is still a valid target.
    if (c.mukDir + c.mukDos == mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str())
        return;  // the same employer and year
    qx::MessageRequest ask;
    ask.text = QStringLiteral("P.D.K.S. tanımı '") + c.aktifMuk + QStringLiteral("' adlı işverenin '") + QString::number(c.year)
               + QStringLiteral("' yılına kopyalanacak. Emin misiniz?");
    ask.title = QStringLiteral("Kopyala");
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconExclamation;
    if (qx::showMessage(ask) != qx::ResYes)
        return;
    // The two parts were read separately and are joined again with the '|' between them. The write
    // goes to the chosen employer's database, named by its path, whereas saving in the wizard
    // writes to the current employer and year.
    bool ok = false;
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("PDKS"), QStringLiteral("FIELDS"),
                                  MdlQuxorGenel::PrmGivenDatabase, first + u'|' + second, ServiceDb::DbRef(c.mukDir + c.mukDos),
                                  &ok);
    qx::MessageRequest done;
    done.text = ok ? QStringLiteral("Kopyalama işlemi tamamlandı.") : QStringLiteral("P.D.K.S. tanımı kopyalanamadı.");
    done.icon = ok ? qx::IconNone : qx::IconCritical;
    done.timeoutSeconds = ok ? 1 : 0;
    (void)qx::showMessage(done);
}
