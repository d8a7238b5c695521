#include "muh/frmMuhSihHazirWiz.h"

#include "muh/FrmMuhSihHazir.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhSatirKaydi.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "muh/core/MdlMuhasebe_DonemSonuIslem.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlWizard.h"
#include "ui/grid/GridCardFitter.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

using namespace MdlMuhasebe;

// One card line of a page: its key (also its caption), what it holds and its start value.
struct frmMuhSihHazirWiz::Page
{
    enum Kind { AnyAccount, DetailAccount, Side, Amount, Text, Coefficient };
    QString key;
    Kind kind;
    QVariant start;
    bool fixed = false;
};

namespace {

using WizPage = QList<QPair<QString, int>>;

const char *const kShwGridNames[] = {"gridYansitma", "gridDbas", "gridStok", "gridDiger", "gridDiger2", "gridStep3"};

QString shwKey(const char *k) { return QString::fromUtf8(k); }

}  // namespace

frmMuhSihHazirWiz::frmMuhSihHazirWiz(QWidget *parent) : ModuleWindow(parent, {})
{
    setObjectName(QStringLiteral("frmMuhSihHazirWiz"));
    setProperty("quxorModule", 3);
}

frmMuhSihHazirWiz::~frmMuhSihHazirWiz()
{
    for (GridControl *g : pages_)
        if (g) {
            g->cancelRowEdit();
            g->setRecordSet(nullptr);
        }
    if (types_)
        types_->setRecordSet(nullptr);
}

int frmMuhSihHazirWiz::say(const QString &text, int icon, int buttons) const
{
    return MdlMuhasebe::sihSay(this, text, icon, buttons);
}

GridControl *frmMuhSihHazirWiz::grid(int type) const
{
    if (type == -1)
        return types_;
    return type >= 0 && type <= 5 ? pages_[type] : nullptr;
}

bool frmMuhSihHazirWiz::load()
{
    QX_TRACE("frmMuhSihHazirWiz", "Form_Load");
    if (!cn_)
        return false;
    setWindowTitle(QStringLiteral("Hızlı Sihirbaz Hazırlama"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(QStringLiteral("Muhasebe\\Kapanis\\OtoSihirbaz"));
    stack_ = new QStackedWidget(this);
    lay->addWidget(stack_, 1);
    Bar bar;
    bar.name = QStringLiteral("CtlWizard1");
    bar.stepsCaption = false;
    bar.buttonWidth = 1200;
    bar.stepCount = 2;
    makeWizard(this, this, bar);
    wiz_->setFixedHeight(34);
    lay->addWidget(wiz_);
    buildPages();
    finishChrome(QString());
    resize(720, 330);
    return true;
}

bool frmMuhSihHazirWiz::wizardStepChange(int step, int from)
{
    // The fixed-asset register adjusts with better coefficients: ask first.
    if (from == 0 && step == 1 && chosenType() == 1) {
        qx::MessageRequest r;
        r.text = QStringLiteral(
            "<StackPanel VerticalAlignment='Center' HorizontalAlignment='Center'><TextBlock>Dönem sonu <Run "
            "FontWeight='Bold'>'düzeltme ve amortisman'</Run> işlemlerinin</TextBlock><TextBlock><Run "
            "FontWeight='Bold'>Demirbaş</Run> bölümünden yapılması, <Run FontWeight='Bold'>katsayılar</Run> açısından "
            "daha işlevsel olacaktır.</TextBlock><TextBlock>Bundan dolayı sihirbaz hazırlamanız <Run "
            "FontWeight='Bold'>gerekmemektedir.</Run></TextBlock><TextBlock></TextBlock><TextBlock FontSize='16' >Devam "
            "etmek istiyor musunuz?</TextBlock></StackPanel>");
        r.isMarkup = true;
        r.title = QStringLiteral("Sihirbaz hazırlama");
        r.buttons = qx::MsgYesNo;
        r.icon = qx::IconQuestion;
        r.source = QStringLiteral("frmMuhSihHazirWiz");
        if (qx::showMessage(r) != qx::ResYes)
            return true;
    }
    for (GridControl *g : pages_)
        if (g)
            (void)g->endCellEdit(true);  // the refused value stays in its editor, named by the grid
    return false;
}

GridControl *frmMuhSihHazirWiz::cardGrid(const QString &name, std::shared_ptr<MuhSatirKaydi> *rs, const QList<Page> &cols)
{
    auto *g = new GridControl(stack_);
    g->setObjectName(name);
    QStringList fields;
    QList<int> types;
    QVariantList start;
    for (const Page &p : cols) {
        GridColumn *c = g->columns().add(p.key);
        c->setCaption(p.key);
        c->setDataField(p.key);
        c->setWidth(2600);
        c->setEditType(GridCodes::EditTextBox);
        c->setTag(QString::number(int(p.kind)));
        if (p.kind == Page::AnyAccount || p.kind == Page::DetailAccount) {
            // The marker of the column's accounts, as the card keeps it.
            c->setDefaultValue(p.kind == Page::AnyAccount ? QStringLiteral("hkod_kebir") : QStringLiteral("hkod_muavin"));
            c->setButtonStyle(1);
            c->setMaxLength(25);
        }
        if (p.kind == Page::Text)
            c->setMaxLength(p.key == QStringLiteral("Adı") ? 50 : 25);
        fields << p.key;
        types << ((p.kind == Page::Side || p.kind == Page::Amount || p.kind == Page::Coefficient) ? GridDataType::Integer
                                                                                                  : GridDataType::Text);
        start << p.start;
    }
    g->setDataMode(1);
    g->setView(1);
    new GridCardFitter(g);
    g->setAllowAddNew(false);
    g->setAllowDelete(false);
    *rs = std::make_shared<MuhSatirKaydi>(fields, types);
    (*rs)->append(start);
    g->setRecordSet(*rs);
    g->setRow(1);
    stack_->addWidget(g);
    return g;
}

void frmMuhSihHazirWiz::buildPages()
{
    // Page 1: the types offered in the group.
    types_ = new GridControl(stack_);
    types_->setObjectName(QStringLiteral("gridTip"));
    for (const auto &[k, cap, w] : {std::tuple{"Hesap Tipi", "Hesap Tipi", 0}, std::tuple{"Tip", "Sihirbaz Tipi", 6000}}) {
        GridColumn *c = types_->columns().add(shwKey(k));
        c->setCaption(shwKey(cap));
        c->setDataField(shwKey(k));
        c->setWidth(w);
        c->setVisible(w > 0);
        c->setEditType(GridCodes::EditNone);
    }
    types_->setDataMode(1);
    types_->setAllowAddNew(false);
    types_->setAllowDelete(false);
    types_->setAllowEdit(false);
    tx_ = new clsGridEX(this);
    tx_->init(types_, nullptr, this);
    tx_->setFormChrome(chrome_->form());
    typeRs_ = std::make_shared<MuhSatirKaydi>(QStringList{QStringLiteral("Hesap Tipi"), QStringLiteral("Tip")},
                                              QList<int>{GridDataType::Integer, GridDataType::Text});
    for (const SihHizliTip &t : sihHizliTipler(parentGroup_))
        typeRs_->append({t.tip, t.baslik});
    types_->setRecordSet(typeRs_);
    types_->setRow(1);
    stack_->addWidget(types_);
    connect(tx_, &clsGridEX::rowColChange, this, [this](int, int) {
        const int r = types_->row() > 0 ? types_->sourceRowAt(types_->row()) : -1;
        chrome_->form()->setSBarCaption(r < 0 ? QString() : typeRs_->value(r, 1).toString());
        proposeName();
    });
    connect(tx_, &clsGridEX::dblClickCell, this, [this] { wiz_->Press_Next(); });
    connect(tx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *) {
        if (*key == 13) {
            *key = 0;
            wiz_->Press_Next();
        }
    });

    using P = Page;
    const QVariant none;
    const QList<QList<Page>> pages = {
        {{QStringLiteral("Hesap Kodu (Kaynak)"), P::AnyAccount, none},
         {QStringLiteral("B/A"), P::Side, 0},
         {QStringLiteral("Tutar"), P::Amount, 3},
         {QStringLiteral("Özel Kod 1"), P::Text, none},
         {QStringLiteral("Özel Kod 2"), P::Text, none},
         {QStringLiteral("Hesap Kodu (Hedef)"), P::DetailAccount, none}},
        {{QStringLiteral("Hesap Kodu (Demirbaş)"), P::AnyAccount, none},
         {QStringLiteral("Hesap Kodu (Amortisman)"), P::AnyAccount, none},
         {QStringLiteral("B/A (Demirbaş)"), P::Side, 0, true},
         {QStringLiteral("Tutar (Demirbaş)"), P::Amount, 2},
         {QStringLiteral("Özel Kod 1"), P::Text, none},
         {QStringLiteral("Katsayı"), P::Coefficient, 250},
         {QStringLiteral("Hesap Kodu (Demirbaş-Enf.)"), P::DetailAccount, none},
         {QStringLiteral("Hesap Kodu (Amortisman-Enf.)"), P::DetailAccount, none}},
        {{QStringLiteral("Hesap Kodu"), P::AnyAccount, none},
         {QStringLiteral("B/A"), P::Side, 0, true},
         {QStringLiteral("Tutar"), P::Amount, 2},
         {QStringLiteral("Özel Kod 1"), P::Text, none},
         {QStringLiteral("Katsayı"), P::Coefficient, 300},
         {QStringLiteral("Hesap Kodu (Enflasyon)"), P::DetailAccount, none}},
        {{QStringLiteral("Hesap Kodu (okunacak)"), P::AnyAccount, none},
         {QStringLiteral("Hesap Kodu (yazılacak)"), P::AnyAccount, none},
         {QStringLiteral("B/A"), P::Side, 0},
         {QStringLiteral("Tutar"), P::Amount, 2},
         {QStringLiteral("Özel Kod 1"), P::Text, none},
         {QStringLiteral("Katsayı"), P::Coefficient, 250},
         {QStringLiteral("Hesap Kodu (Enflasyon)"), P::DetailAccount, none}},
        {{QStringLiteral("Hesap Kodu"), P::DetailAccount, none},
         {QStringLiteral("B/A"), P::Side, 0},
         {QStringLiteral("Tutar"), P::Amount, 22},
         {QStringLiteral("Özel Kod 1"), P::Text, none},
         {QStringLiteral("Katsayı"), P::Coefficient, 250},
         {QStringLiteral("Hesap Kodu (Enflasyon)"), P::DetailAccount, none}},
        {{QStringLiteral("Adı"), P::Text, none}, {QStringLiteral("Grup"), P::Coefficient, parentGroup_, true}}};

    for (int t = 0; t <= 5; ++t) {
        GridControl *g = cardGrid(shwKey(kShwGridNames[t]), &pageRs_[t], pages.at(t));
        pages_[t] = g;
        px_[t] = new clsGridEX(this);
        px_[t]->init(g, nullptr, this);
        px_[t]->setFormChrome(chrome_->form());
        for (const Page &p : pages.at(t)) {
            GridColumn *c = g->columns().item(p.key);
            if (p.kind == Page::Side) {
                c->setEditType(GridCodes::EditDropDown);
                c->setHasValueList(true);
                c->setReplaceValues(true);
                c->valueList().add(0, QStringLiteral("Borç"));
                if (!p.fixed)
                    c->valueList().add(1, QStringLiteral("Alacak"));
                c->valueListChanged();
            } else if (p.kind == Page::Coefficient) {
                c->setEditType(GridCodes::EditDropDown);
                c->setHasValueList(true);
                c->setReplaceValues(true);
                if (t == 5) {
                    // Group 100, 200 or 300 shows only itself; the others stay hidden.
                    const bool main = parentGroup_ == 100 || parentGroup_ == 200 || parentGroup_ == 300;
                    for (const DsonuGrup &gr : puDsonuGrupListe_obj())
                        if (gr.groupRowStyle == QStringLiteral("AnaGrup") && (gr.groupNum == parentGroup_ || !main))
                            c->valueList().add(gr.groupNum, gr.groupCaption);
                } else {
                    const QList<int> kinds = t == 2 ? QList<int>{300, 350, 500} : t == 4 ? QList<int>{250} : QList<int>{100, 200, 250};
                    for (int k : kinds)
                        c->valueList().add(k, sihHizliKatsayiAdi(t, k));
                }
                c->valueListChanged();
            }
            if (p.fixed)
                px_[t]->setColSelectable(p.key, false);
        }
        if (t <= 4)
            applySide(t);
        const int type = t;
        connect(g, &GridControl::beforeCellCommit, this,
                [this, type, g](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
                    GridColumn *c = g->columns().item(colIndex);
                    if (c && !accountCommit(type, c, value))
                        *cancel = true;
                });
        connect(g, &GridControl::afterCellCommit, this, [this, type, g](int colIndex) {
            GridColumn *c = g->columns().item(colIndex);
            if (!c)
                return;
            const int kind = c->tag().toInt();
            if (kind == Page::Side)
                applySide(type);
            if (type == 3 && c->key() == QStringLiteral("Hesap Kodu (okunacak)") &&
                cell(3, QStringLiteral("Hesap Kodu (yazılacak)")).toString().trimmed().isEmpty())
                setCell(3, QStringLiteral("Hesap Kodu (yazılacak)"), cell(3, c->key()));
            if (type == 2 && kind == Page::Coefficient)
                proposeName();
        });
        connect(px_[t], &clsGridEX::colButtonClick, this, [this, type](int colIndex) { pickAccount(type, colIndex); });
        connect(px_[t], &clsGridEX::enterInLastCol, this, [this, type](bool *moveFirstCancel) {
            *moveFirstCancel = true;
            if (type == 5)
                wiz_->Press_Finish();
            else
                wiz_->Press_Next();
        });
    }
}

int frmMuhSihHazirWiz::chosenType() const
{
    const int r = types_ && types_->row() > 0 ? types_->sourceRowAt(types_->row()) : -1;
    return r < 0 ? 0 : typeRs_->value(r, 0).toInt();
}

QVariant frmMuhSihHazirWiz::cell(int type, const QString &key) const
{
    const auto &rs = pageRs_[type];
    return rs ? rs->value(0, key) : QVariant();
}

void frmMuhSihHazirWiz::setCell(int type, const QString &key, const QVariant &v)
{
    pageRs_[type]->setValue(0, key, v);
    pages_[type]->rebind(true);
    pages_[type]->setRow(1);
}

void frmMuhSihHazirWiz::applySide(int type)
{
    GridControl *g = pages_[type];
    GridColumn *amount = g->columns().item(type == 1 ? QStringLiteral("Tutar (Demirbaş)") : QStringLiteral("Tutar"));
    const QString sideKey = type == 1 ? QStringLiteral("B/A (Demirbaş)") : QStringLiteral("B/A");
    const int ba = cell(type, sideKey).toInt();
    const int now = sihHizliTutarUyar(type, ba, cell(type, amount->key()).toInt());
    amount->valueList().clear();
    for (int k : sihHizliTutarlar(type, ba))
        amount->valueList().add(k, sihTutarTipiAdi(k));
    amount->setEditType(GridCodes::EditDropDown);
    amount->setHasValueList(true);
    amount->setReplaceValues(true);
    amount->valueListChanged();
    if (now != cell(type, amount->key()).toInt())
        setCell(type, amount->key(), now);
}

bool frmMuhSihHazirWiz::accountCommit(int type, GridColumn *c, QVariant *value)
{
    const int kind = c->tag().toInt();
    if (kind != Page::AnyAccount && kind != Page::DetailAccount)
        return true;
    QString code = value->toString().trimmed();
    *value = code;
    if (code.isEmpty())
        return true;
    QString why;
    const int k = MdlQuxorGenel::MUH_HesapKontrol(code, cn_, &why);
    if (k == MdlQuxorGenel::kHesapOkunamadi) {
        say(why, qx::IconCritical);
        return false;
    }
    if (k == 0 || k == 3) {
        say(QStringLiteral("bu hesap kodu bulunamadı!"), qx::IconExclamation);
        return false;
    }
    if (kind == Page::DetailAccount && k == 1) {
        code = MUH_HesapKebirSec(code, cn_, QString(), QString(), true);
        if (code.isEmpty())
            return false;
        *value = code;
    }
    Q_UNUSED(type);
    return true;
}

void frmMuhSihHazirWiz::pickAccount(int type, int colIndex)
{
    GridColumn *c = pages_[type]->columns().item(colIndex);
    if (!c)
        return;
    const int kind = c->tag().toInt();
    if (kind != Page::AnyAccount && kind != Page::DetailAccount)
        return;
    QString code = MUH_HesapListe(cell(type, c->key()).toString(), false, QString(), QString(), cn_);
    if (code.isEmpty())
        return;
    if (kind == Page::DetailAccount && MdlQuxorGenel::MUH_HesapKontrol(code, cn_) == 1)
        code = MUH_HesapKebirSec(code, cn_, QString(), QString(), true);
    if (!code.isEmpty())
        setCell(type, c->key(), code);
    if (type == 3 && c->key() == QStringLiteral("Hesap Kodu (okunacak)") &&
        cell(3, QStringLiteral("Hesap Kodu (yazılacak)")).toString().trimmed().isEmpty())
        setCell(3, QStringLiteral("Hesap Kodu (yazılacak)"), code);
    pages_[type]->setFocus();
}

void frmMuhSihHazirWiz::showPage(int step)
{
    GridControl *g = step == 0 ? types_ : step == 1 ? pages_[chosenType()] : pages_[5];
    stack_->setCurrentWidget(g);
    g->setFocus();
    proposeName();
}

void frmMuhSihHazirWiz::proposeName()
{
    if (!pageRs_[5])
        return;
    const int t = chosenType();
    const QString name = sihHizliAdOner(t, t == 2 ? cell(2, QStringLiteral("Katsayı")).toInt() : 0);
    pageRs_[5]->setValue(0, QStringLiteral("Adı"), name.left(50));
    pages_[5]->rebind(true);
    pages_[5]->setRow(1);
}

SihHizliGiris frmMuhSihHazirWiz::entries(int t) const
{
    SihHizliGiris g;
    g.tip = t;
    auto text = [&](const char *k) { return cell(t, shwKey(k)).toString().trimmed(); };
    g.ozelKod1 = text("Özel Kod 1");
    switch (t) {
    case 0:
        g.hesap1 = text("Hesap Kodu (Kaynak)");
        g.hesap2 = text("Hesap Kodu (Hedef)");
        g.ba = cell(0, QStringLiteral("B/A")).toInt();
        g.tutarTipi = cell(0, QStringLiteral("Tutar")).toInt();
        g.ozelKod2 = text("Özel Kod 2");
        break;
    case 1:
        g.hesap1 = text("Hesap Kodu (Demirbaş)");
        g.hesap2 = text("Hesap Kodu (Amortisman)");
        g.enfHesap = text("Hesap Kodu (Demirbaş-Enf.)");
        g.enfHesap2 = text("Hesap Kodu (Amortisman-Enf.)");
        g.tutarTipi = cell(1, QStringLiteral("Tutar (Demirbaş)")).toInt();
        g.katsayiTipi = cell(1, QStringLiteral("Katsayı")).toInt();
        break;
    case 2:
        g.hesap1 = text("Hesap Kodu");
        g.enfHesap = text("Hesap Kodu (Enflasyon)");
        g.tutarTipi = cell(2, QStringLiteral("Tutar")).toInt();
        g.katsayiTipi = cell(2, QStringLiteral("Katsayı")).toInt();
        break;
    case 3:
        g.hesap1 = text("Hesap Kodu (okunacak)");
        g.hesap2 = text("Hesap Kodu (yazılacak)");
        g.enfHesap = text("Hesap Kodu (Enflasyon)");
        g.ba = cell(3, QStringLiteral("B/A")).toInt();
        g.tutarTipi = cell(3, QStringLiteral("Tutar")).toInt();
        g.katsayiTipi = cell(3, QStringLiteral("Katsayı")).toInt();
        break;
    case 4:
        g.hesap1 = text("Hesap Kodu");
        g.enfHesap = text("Hesap Kodu (Enflasyon)");
        g.ba = cell(4, QStringLiteral("B/A")).toInt();
        g.tutarTipi = cell(4, QStringLiteral("Tutar")).toInt();
        g.katsayiTipi = cell(4, QStringLiteral("Katsayı")).toInt();
        break;
    default:
        break;
    }
    return g;
}

bool frmMuhSihHazirWiz::accountsValid(int t) const
{
    GridControl *g = pages_[t];
    for (int i = 1; i <= g->columns().count(); ++i) {
        GridColumn *c = g->columns().item(i);
        const int kind = c->tag().toInt();
        if (kind != Page::AnyAccount && kind != Page::DetailAccount)
            continue;
        const int k = MdlQuxorGenel::MUH_HesapKontrol(cell(t, c->key()).toString().trimmed(), cn_);
        if (k <= 0 || k == 3 || (kind == Page::DetailAccount && k != 2))  // a chart not read passes nothing
            return false;
    }
    return true;
}

bool frmMuhSihHazirWiz::finish()
{
    for (GridControl *g : pages_)
        if (!g->endCellEdit(true))
            return false;  // the refused value stays in its editor, named by the grid
    const int t = chosenType();
    if (!accountsValid(t)) {
        say(QStringLiteral("Hesap kod(lar)ını kontrol edin!"), qx::IconExclamation);
        wiz_->setStep(1);
        return false;
    }
    const int group = cell(5, QStringLiteral("Grup")).isNull() ? parentGroup_ : cell(5, QStringLiteral("Grup")).toInt();
    QString err;
    if (sihHizliYaz(cn_, entries(t), cell(5, QStringLiteral("Adı")).toString().trimmed(), group, &err) == 0) {
        say(err, qx::IconCritical);
        return false;
    }
    if (parentForm_)
        parentForm_->puWizardListRefresh();
    say(QStringLiteral("kayıt tamamlandı."), qx::IconInformation);
    wiz_->setStep(0);
    return true;
}

#include "moc_frmMuhSihHazirWiz.cpp"
