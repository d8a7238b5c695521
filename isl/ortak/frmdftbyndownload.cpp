#include "isl/ortak/frmdftbyndownload.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/Messages.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "isl/ortak/core/clsDftrByn.h"
#include "isl/ortak/core/mdlDftrByn.h"
#include "ui/forms/ModuleChrome.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

frmdftbyndownload::frmdftbyndownload(QWidget *parent)
    : ModuleWindow(parent, ModuleWindow::Module()), kind_(mdldftrbynconst::gf_int_moduleKind())
{
    setObjectName(QStringLiteral("frmdftbyndownload"));
    resize(420, 220);
}

frmdftbyndownload::~frmdftbyndownload() = default;

bool frmdftbyndownload::load()
{
    setWindowTitle(type_ == 1 ? QStringLiteral("Eşitle") : QStringLiteral("Bilgi Al (download)"));
    client_ = std::make_unique<clsDftrByn>();
    client_->setModulTip(kind_);
    client_->setErrorHandler([this](const QString &text) {
        (void)qx::Messages(QStringLiteral("frmdftbyndownload"), windowTitle()).say(text, qx::IconExclamation, qx::MsgOk, 0, 5);
    });
    client_->puInit(mdlDftrByn::gf_str_smApiKey(), mdlDftrByn::gf_str_smApiSecret(), mdlDftrByn::gf_str_smVergiNo(),
                    mdlDftrByn::gf_str_mukVergiNo());
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(mdldftrbynconst::gf_str_moduleName() + QStringLiteral("\\genel\\download"));
    QMenu *menu = chrome()->addMenu(QStringLiteral("&İşlemler"));
    addItem(menu, QStringLiteral("Tamam"), QStringLiteral("Tamam"), QKeySequence(Qt::Key_F2));
    addItem(menu, QStringLiteral("Vazgeç"), QStringLiteral("Vazgeç"));
    auto *card = new QWidget(this);
    card->setAutoFillBackground(true);
    auto *form = new QFormLayout(card);
    side_ = new QComboBox;
    side_->setObjectName(QStringLiteral("gelirGider"));
    side_->addItems({QStringLiteral("Gider Kayıtları"), QStringLiteral("Gelir Kayıtları")});
    if (select_ == 0 || select_ == 1) {
        side_->setCurrentIndex(select_);
        side_->setEnabled(false);
    }
    const int year = mdlQuxorDB::puYil_int();
    const auto &range = MdlQuxorGenel::MinMaxDate();
    const QDate first = range.minDate ? qx::dateTimeOfDayNumber(range.minDate).date() : QDate(year, 1, 1);
    const QDate last = range.maxDate ? qx::dateTimeOfDayNumber(range.maxDate).date() : QDate(year, 12, 31);
    for (QDateEdit **d : {&date1_, &date2_}) {
        *d = new QDateEdit;
        (*d)->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        (*d)->setCalendarPopup(true);
        // Only the working year's days can be chosen.
        (*d)->setDateRange(QDate(year, 1, 1), QDate(year, 12, 31));
    }
    date1_->setObjectName(QStringLiteral("date1"));
    date2_->setObjectName(QStringLiteral("date2"));
    date1_->setDate(first);
    date2_->setDate(last);
    form->addRow(QStringLiteral("Gelir/Gider"), side_);
    form->addRow(QStringLiteral("İlk tarih"), date1_);
    form->addRow(QStringLiteral("Son Tarih"), date2_);
    bar_ = new QProgressBar;
    bar_->setObjectName(QStringLiteral("PBar1"));
    bar_->setVisible(false);
    form->addRow(bar_);
    lay->addWidget(card, 1);
    finishChrome(QString());
    client_->setCountHandlers(
        [this](int n) { bar_->setRange(0, n); },
        [this](int n, const QString &text) {
            bar_->setValue(n);
            bar_->setFormat(text);
            QCoreApplication::processEvents();
        },
        [this] { bar_->setFormat(QString()); });
    return true;
}

void frmdftbyndownload::menuClick(const QString &key)
{
    if (key == QLatin1String("Tamam"))
        tamam();
    else if (key == QStringLiteral("Vazgeç"))
        done(QDialog::Rejected);
    else
        ModuleWindow::menuClick(key);
}

void frmdftbyndownload::tamam()
{
    const qx::Messages msg(QStringLiteral("frmdftbyndownload"), windowTitle());
    if (date1_->date() > date2_->date()) {
        (void)msg.say(QStringLiteral("İlk tarih son tarihten sonra olamaz."), qx::IconExclamation);
        return;
    }
    if (!msg.ask(type_ == 1 ? QStringLiteral("İlgili kayıtlar Defter-Beyan ile eşitlenecek emin misiniz?")
                            : QStringLiteral("İlgili kayıtlar Defter-Beyan esas alınarak güncellenecek emin misiniz?"),
                 true))
        return;
    bar_->setVisible(true);
    const QString from = date1_->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    const QString to = date2_->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
    const QString result = type_ == 1 ? client_->puEqualise_str(side_->currentIndex(), from, to)
                                      : client_->puDownload_str(side_->currentIndex(), from, to);
    ok_ = true;
    bar_->setVisible(false);
    if (!result.isEmpty())
        (void)msg.say(result, qx::IconInformation, qx::MsgOk, 0, 2);
    done(QDialog::Accepted);
}

#include "moc_frmdftbyndownload.cpp"
