#include "ui/dialogs/FrmWQSelect.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/ClsWQForm.h"
#include "ui/forms/CtlForm.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QPushButton>

namespace {
constexpr int kSelVkEnter = 13;
constexpr int kSelVkEsc = 27;
constexpr int kSelGap = 3;  // 45 twips
}  // namespace

FrmWQSelect::FrmWQSelect(QWidget *parent) : QDialog(parent)
{
    QX_TRACE("FrmWQSelect", "Form_Load");
    setObjectName(QStringLiteral("FrmWQSelect"));
    resize(560, 380);
    CtlForm1 = new CtlForm(this);
    CtlForm1->ReadProperties({{QStringLiteral("Caption"), QStringLiteral("Seçiminiz")},
                              {QStringLiteral("Sizable"), true},
                              {QStringLiteral("ButtonMin"), false},
                              {QStringLiteral("ButtonMaxNorm"), true},
                              {QStringLiteral("MinWidth"), 1500 / 15},
                              {QStringLiteral("MinHeight"), 1500 / 15}});
    companion_ = new ClsWQForm(this);
    companion_->init(CtlForm1, QString());
    GridEX1 = new GridControl(this);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    GridEX1->setAllowEdit(false);
    GridEX1->setDataMode(1);
    gridEX = new clsGridEX(this);
    gridEX->init(GridEX1, nullptr, nullptr, QString());
    gridEX->setFormChrome(CtlForm1);
    cmdOK = new QPushButton(QStringLiteral("&TAMAM"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Vazgeç"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    cmdOK->setEnabled(false);
    connect(cmdOK, &QPushButton::clicked, this, &FrmWQSelect::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmWQSelect::cmdCancel_Click);
    connect(CtlForm1, &CtlForm::CloseClick, this, &FrmWQSelect::cmdCancel_Click);
    connect(CtlForm1, &CtlForm::Resize, this, &FrmWQSelect::layoutControls);
    connect(gridEX, &clsGridEX::dblClickCell, this, [this] {
        if (cmdOK->isEnabled())
            cmdOK_Click();
    });
    connect(gridEX, &clsGridEX::keyDownBefore, this, [this](int *key, int *) {
        if (*key == kSelVkEnter) {
            if (cmdOK->isEnabled())
                QMetaObject::invokeMethod(this, &FrmWQSelect::cmdOK_Click, Qt::QueuedConnection);
            *key = 0;
        } else if (*key == kSelVkEsc) {
            if (cmdCancel->isEnabled())
                QMetaObject::invokeMethod(this, &FrmWQSelect::cmdCancel_Click, Qt::QueuedConnection);
            *key = 0;
        }
    });
    selValue_ = QVariant();
}

bool FrmWQSelect::loadRows()
{
    QX_TRACE("FrmWQSelect", "loadRows");
    loaded_ = true;
    loadError_.clear();
    cmdOK->setEnabled(false);
    if (!cn_) {
        loadError_ = QStringLiteral("Seçim listesinin veritabanı bağlantısı yok.");
        return false;
    }
    auto rs = cn_->openRecordSet(sql_, false);
    if (!rs) {
        loadError_ = cn_->lastError();
        return false;
    }
    while (GridEX1->columns().count() > 0)
        GridEX1->columns().remove(1);
    for (int f = 0; f < rs->fieldCount(); ++f) {
        GridColumn *c = GridEX1->columns().add(rs->fieldName(f));
        c->setCaption(rs->fieldName(f));
        c->setDataField(rs->fieldName(f));
        c->setEditType(0);
    }
    gridEX->xmlColumnsClear();
    if (!gridEX->rebindEX(cn_, sql_)) {
        loadError_ = cn_->lastError();
        return false;
    }
    cmdOK->setEnabled(gridEX->itemCount() > 0);
    if (gridEX->itemCount() > 0)
        gridEX->setRow(1);
    return true;
}

void FrmWQSelect::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!loaded_ && !loadRows())
        qx::showMessage(QStringLiteral("Seçim listesi okunamadı!\n") + loadError_, QString(), qx::MsgOk, qx::IconCritical);
    layoutControls();
    GridEX1->setFocus();
}

void FrmWQSelect::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    layoutControls();
}

void FrmWQSelect::layoutControls()
{
    const int fl = CtlForm1->FrameLeft(), ft = CtlForm1->FrameTop();
    const int fw = qMax(100, CtlForm1->FrameWidth()), fh = qMax(80, CtlForm1->FrameHeight());
    const QSize b(qMax(90, cmdCancel->sizeHint().width()), qMax(24, cmdCancel->sizeHint().height()));
    GridEX1->setGeometry(fl + kSelGap, ft + kSelGap, fw - 2 * kSelGap, fh - (b.height() + 3 * kSelGap));
    const int by = GridEX1->geometry().bottom() + 1 + kSelGap;
    cmdCancel->setGeometry(fl + fw - 2 * b.width() - kSelGap, by, b.width(), b.height());
    cmdOK->setGeometry(fl + fw - b.width(), by, b.width() - kSelGap, b.height());
}

void FrmWQSelect::cmdOK_Click()
{
    if (!cmdOK->isEnabled())
        return;
    selValue_ = gridEX->valueC(selColKey_);
    hide();
}

void FrmWQSelect::cmdCancel_Click()
{
    selValue_ = QVariant();
    hide();
}

void FrmWQSelect::reject() { cmdCancel_Click(); }

#include "moc_FrmWQSelect.cpp"
