#include "qxrforms/FrmQxrYeniMukellef.h"

#include "qxrforms/core/ModelFirms.h"
#include "qxrforms/core/TaxpayerMaintenance.h"

#include "common/helpers/mdlTracing.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDate>
#include <QtCore/QEventLoop>
#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

std::function<void(QWidget *)> &modelsOpener()
{
    static std::function<void(QWidget *)> o;
    return o;
}

}  // namespace

void FrmQxrYeniMukellef::setModelFirmsOpener(std::function<void(QWidget *)> opener) { modelsOpener() = std::move(opener); }

FrmQxrYeniMukellef::FrmQxrYeniMukellef(QWidget *parent, int moduleKind) : QDialog(parent), kind_(moduleKind)
{
    QX_TRACE("FrmQxrYeniMukellef", "FormLoad_YeniFirma");
    setObjectName(QStringLiteral("FrmQxrYeniMukellef"));
    const bool gl = kind_ == 3;
    const QString caption = gl ? QStringLiteral("Yeni Mükellef Kaydı")
                               : (kind_ == 6 ? QStringLiteral("Yeni ofis kaydı") : QStringLiteral("Yeni mükellef kaydı"));
    setWindowTitle(caption);
    chrome_ = new CtlForm(this);
    chrome_->ReadProperties({{QStringLiteral("Caption"), caption}, {QStringLiteral("SBarVisible"), false}});
    content_ = new QWidget(this);
    auto *v = new QVBoxLayout(content_);
    v->setContentsMargins(10, 8, 10, 8);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Names become one folder under the module folder: no separators or
    // characters a folder name cannot hold.
    auto *names = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\\\/:*?\"<>|\\x00-\\x1f]*")), this);
    list_ = new QLineEdit(content_);
    list_->setObjectName(QStringLiteral("Liste Adı"));
    list_->setMaxLength(100);
    list_->setValidator(names);
    folder_ = new QLineEdit(content_);
    folder_->setObjectName(QStringLiteral("Kayıt Bölümü"));
    folder_->setValidator(names);
    form->addRow(gl ? QStringLiteral("Liste Adı") : QStringLiteral("Liste adı"), list_);
    form->addRow(gl ? QStringLiteral("Kayıt Bölümü") : QStringLiteral("Kayıt bölümü"), folder_);
    if (gl) {
        model_ = new QComboBox(content_);
        model_->setObjectName(QStringLiteral("Hesap Planı"));
        form->addRow(QStringLiteral("Hesap Planı"), model_);
        // The firm row of the year file: reports print them from the first day.
        taxOffice_ = new QLineEdit(content_);
        taxOffice_->setObjectName(QStringLiteral("Vergi Daire"));
        taxOffice_->setMaxLength(100);
        form->addRow(QStringLiteral("Vergi Dairesi"), taxOffice_);
        taxNumber_ = new QLineEdit(content_);
        taxNumber_->setObjectName(QStringLiteral("Vergi Sicil No"));
        taxNumber_->setMaxLength(11);
        taxNumber_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
        form->addRow(QStringLiteral("Vergi No / T.C. Kimlik No"), taxNumber_);
    }
    year_ = new QComboBox(content_);
    year_->setObjectName(QStringLiteral("Yıl"));
    const int now = QDate::currentDate().year();
    // Ten years: from five back in the general ledger, from five ahead down
    // in the input box of the other ledgers.
    for (int i = 0; i < 10; ++i) {
        const int y = gl ? now + 4 - i : now + 5 - i;
        year_->addItem(QString::number(y), y);
    }
    form->addRow(gl ? QStringLiteral("İlk İşlem Yılı") : QStringLiteral("İlk işlem yılı"), year_);
    v->addLayout(form);
    auto *buttons = new QHBoxLayout;
    models_ = new QPushButton(QStringLiteral("&Model Firma İşlemleri"), content_);
    models_->setObjectName(QStringLiteral("KmtOnIzle"));
    models_->setVisible(gl && bool(modelsOpener()));
    buttons->addWidget(models_);
    buttons->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("Tamam"), content_);
    ok_->setObjectName(QStringLiteral("Kmt1"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Vazgeç"), content_);
    cancel_->setObjectName(QStringLiteral("Kmt0"));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    v->addLayout(buttons);

    connect(list_, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (!folderTyped_) {
            settingFolder_ = true;
            folder_->setText(t);
            settingFolder_ = false;
        }
        updateOk();
    });
    connect(folder_, &QLineEdit::textEdited, this, [this](const QString &t) {
        // A folder name of the user's own is kept; clearing it resumes copying.
        folderTyped_ = !t.isEmpty();
        updateOk();
    });
    if (model_)
        connect(model_, &QComboBox::currentIndexChanged, this, [this] { updateOk(); });
    connect(ok_, &QPushButton::clicked, this, &FrmQxrYeniMukellef::confirm);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        tag_ = QStringLiteral("0");
        reject();
    });
    connect(chrome_, &CtlForm::CloseClick, this, [this] {
        tag_ = QStringLiteral("0");
        reject();
    });
    connect(chrome_, &CtlForm::Resize, this, [this] {
        content_->setGeometry(chrome_->FrameLeft(), chrome_->FrameTop(), chrome_->FrameWidth(), chrome_->FrameHeight());
    });
    connect(models_, &QPushButton::clicked, this, [this] {
        if (!modelsOpener())
            return;
        modelsOpener()(this);
        if (!MdlCtlForm::puQuit_bln())
            readModels();
    });
    if (gl)
        readModels();
    resize(420, gl ? 290 : 200);
    updateOk();
}

void FrmQxrYeniMukellef::readModels()
{
    if (!model_)
        return;
    QString why;
    if (!ModelFirms::ensureShipped(&why))
        MdlWQForm::MsgBoxEX(why, QString(), QString(), windowTitle(), 0, 16);
    model_->clear();
    for (const ModelFirms::Model &m : ModelFirms::list())
        model_->addItem(m.name, m.path);
    if (model_->count() > 0)
        model_->setCurrentIndex(0);
    updateOk();
}

void FrmQxrYeniMukellef::setDefaults(const QString &listName, const QString &folderName, int year)
{
    list_->setText(listName);
    folder_->setText(folderName);
    folderTyped_ = !folderName.isEmpty() && folderName != listName;
    const int i = year_->findData(year);
    if (i >= 0)
        year_->setCurrentIndex(i);
    updateOk();
}

QString FrmQxrYeniMukellef::listName() const { return list_->text().trimmed(); }
QString FrmQxrYeniMukellef::folderName() const { return folder_->text().trimmed(); }
QString FrmQxrYeniMukellef::modelFolder() const { return model_ ? model_->currentData().toString() : QString(); }
QString FrmQxrYeniMukellef::taxOffice() const { return taxOffice_ ? taxOffice_->text().trimmed() : QString(); }
QString FrmQxrYeniMukellef::taxNumber() const { return taxNumber_ ? taxNumber_->text().trimmed() : QString(); }
int FrmQxrYeniMukellef::year() const { return year_->currentData().toInt(); }

void FrmQxrYeniMukellef::updateOk()
{
    QX_TRACE("FrmQxrYeniMukellef", "Change_YeniFirma");
    ok_->setEnabled(!listName().isEmpty() && !folderName().isEmpty() && year_->currentIndex() >= 0 &&
                    (!model_ || !modelFolder().isEmpty()));
}

void FrmQxrYeniMukellef::confirm()
{
    QX_TRACE("FrmQxrYeniMukellef", "Kmt_Click");
    if (!ok_->isEnabled())
        return;
    const QString why = TaxpayerMaintenance::folderNameError(folderName());
    if (!why.isEmpty()) {
        MdlWQForm::MsgBoxEX(why, QString(), QString(), windowTitle(), 0, 0, 1, std::nullopt, 2, true);
        folder_->setFocus();
        return;
    }
    if (const qsizetype n = taxNumber().size(); n != 0 && n != 10 && n != 11) {
        MdlWQForm::MsgBoxEX(QStringLiteral("Vergi numarası 10, T.C. kimlik numarası 11 haneli olmalıdır!"), QString(),
                            QString(), windowTitle(), 0, 0, 1, std::nullopt, 2, true);
        taxNumber_->setFocus();
        return;
    }
    if (TaxpayerMaintenance::folderUsed(kind_, folderName())) {
        MdlWQForm::MsgBoxEX(kind_ == 3 ? QStringLiteral("Bu kayıt bölümü daha önce kullanılmış!")
                                       : QStringLiteral("Bu Kayıt Bölümü Daha Önce Kullanılmış!"),
                            QString(), QString(), windowTitle(), 0, kind_ == 3 ? 0 : 16, 1, std::nullopt, 2, true);
        folder_->setFocus();
        return;
    }
    tag_ = QStringLiteral("1");
    accept();
}

int FrmQxrYeniMukellef::exec()
{
    setResult(0);
    modal_.run(this);
    return result();
}

void FrmQxrYeniMukellef::done(int r)
{
    setResult(r);
    hide();
    modal_.end();
}

void FrmQxrYeniMukellef::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    content_->setGeometry(chrome_->FrameLeft(), chrome_->FrameTop(), chrome_->FrameWidth(), chrome_->FrameHeight());
}

void FrmQxrYeniMukellef::keyPressEvent(QKeyEvent *e)
{
    // Enter in the last field confirms.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && year_->hasFocus()) {
        confirm();
        return;
    }
    QDialog::keyPressEvent(e);
}

#include "moc_FrmQxrYeniMukellef.cpp"
