#include "prs/FrmPrsForms.h"

#include "prs/core/MdlPersonel_Isveren.h"

#include "common/helpers/mdlMainLibrary.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridFormatStyle.h"
#include "ui/grid/GridTableView.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const ModuleWindow::Module &formsModul()
{
    static const ModuleWindow::Module m{nullptr, QString(), {}};
    return m;
}

}  // namespace

FrmPrsForms::FrmPrsForms(QWidget *parent) : ModuleWindow(parent, formsModul())
{
    setObjectName(QStringLiteral("FrmPrsForms"));
    setProperty("quxorModule", 4);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(9.75);
    setFont(f);
}

FrmPrsForms::~FrmPrsForms() = default;

bool FrmPrsForms::load()
{
    if (FormsType != 1) {
        static const char *const names[] = {"P.D.K.S. Bağlantı Tanımları", "", "Toplu İşe Giriş Bildirgesi (XML)",
                                            "Toplu İşten Ayrılış Bildirgesi (XML)"};
        MdlWQForm::gNotInThisVersion(QString::fromUtf8(FormsType >= 0 && FormsType <= 3 ? names[FormsType] : "Personel"),
                                     QStringLiteral("Personel"));
        return false;
    }
    TatilGun_FormLoad();
    return true;
}

void FrmPrsForms::TatilGun_FormLoad()
{
    const QString settings = QStringLiteral("Personel\\Servis\\Tatilgun");
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    makeChrome(settings);
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("TatilGunGrid"));
    lay->addWidget(grid_, 1);
    GridColumn *check = grid_->columns().add(QStringLiteral("Checked"));
    check->setCaption(QString());
    check->setEditType(GridCodes::EditCheckBox);
    check->setColumnType(GridCodes::ColCheckBox);
    check->setWidth(400);
    GridColumn *info = grid_->columns().add(QStringLiteral("Info"));
    info->setCaption(QString());
    info->setSelectable(false);
    info->setWidth(3600);
    GridFormatStyle &bold = grid_->formatStyles().add(QStringLiteral("Secili"));
    bold.fontBold = 1;
    gx_ = new clsGridEX(this);
    grid_->setRowStyleHook([this](int pos) {
        return mdlMainLibrary::gf_bln_toBoolean(gx_->ubValues(QStringLiteral("Checked"), pos)) ? QStringLiteral("Secili")
                                                                                              : QString();
    });
    grid_->setDataMode(99);
    grid_->setAllowEdit(true);
    grid_->tableView()->horizontalHeader()->setVisible(false);
    gx_->init(grid_, nullptr, this);
    gx_->setUbIsData(true);
    gx_->setFormChrome(chrome_->form());
    const std::array<bool, 7> ticks = MdlPersonel::tatilGunIsaretleri(FormsValue.toString());
    for (int d = 1; d <= 7; ++d)
        gx_->ubRowAdd({ticks[size_t(d - 1)] ? -1 : 0, MdlPersonel::prWeekDayName_str(d)});
    gx_->setItemCount(7);
    (void)gx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    grid_->setRow(1);
    connect(gx_, &clsGridEX::changeCheck, this, [this](QString *, bool *) { grid_->update(); });
    // Enter in the grid presses OK.
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*key == 13 && *shift == 0) {
            *key = 0;
            TatilGun_Ok();
        }
    });
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("Tamam"), this);
    ok_->setObjectName(QStringLiteral("KmtOk"));
    cancel_ = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel_->setObjectName(QStringLiteral("KmtCancel"));
    row->addWidget(ok_);
    row->addWidget(cancel_);
    lay->addLayout(row);
    connect(ok_, &QPushButton::clicked, this, &FrmPrsForms::TatilGun_Ok);
    connect(cancel_, &QPushButton::clicked, this, &FrmPrsForms::reject);
    finishChrome(QString());
    setWindowTitle(QStringLiteral("Haftasonu Tatil Günleri"));
    chrome_->form()->setCaption(QStringLiteral("Haftasonu Tatil Günleri"));
    chrome_->form()->setButtonMaxNorm(false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(GridControl::twipsToPx(4995), GridControl::twipsToPx(4800));
    grid_->setFocus();
}

void FrmPrsForms::TatilGun_Ok()
{
    if (!ok_ || !ok_->isEnabled())
        return;
    (void)grid_->endCellEdit(true);
    (void)gx_->update();  // unbound rows of its own: a refusal was named by the grid
    std::array<bool, 7> ticks{};
    for (int d = 1; d <= 7; ++d)
        ticks[size_t(d - 1)] = mdlMainLibrary::gf_bln_toBoolean(gx_->ubValues(QStringLiteral("Checked"), d));
    FormsValue = MdlPersonel::tatilGunMetni(ticks);
    pressOk_ = true;
    FormClosed(0);
}

void FrmPrsForms::reject()
{
    // Cancel, Esc and the close button keep the caller's text.
    if (grid_)
        (void)grid_->endCellEdit(false);
    FormClosed(0);
}

#include "moc_FrmPrsForms.cpp"
