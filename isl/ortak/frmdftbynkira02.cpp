#include "isl/ortak/frmdftbynkira02.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/Messages.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "ui/forms/CtlWizard.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/WindowKit.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr int kPathRole = Qt::UserRole + 1;
}

frmdftbynkira02::frmdftbynkira02(QWidget *parent)
    : ModuleWindow(parent, ModuleWindow::Module()), kind_(mdldftrbynconst::gf_int_moduleKind())
{
    setObjectName(QStringLiteral("frmdftbynkira02"));
    resize(560, 440);
}

frmdftbynkira02::~frmdftbynkira02() = default;

bool frmdftbynkira02::load()
{
    setWindowTitle(QStringLiteral("Otomatik kira kayıt işlemleri"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(QString::number(kind_) + QStringLiteral("kira02"));
    QMenu *menu = chrome()->addMenu(QStringLiteral("&İşlemler"));
    QAction *toplu = addItem(menu, QStringLiteral("mnuToplu"), QStringLiteral("Toplu İşlem"), {}, true);
    toplu->setChecked(DftrBynKira::ps_xxx_regRead(QString::number(kind_), QStringLiteral("mnuToplu"), QStringLiteral("1")) ==
                      QLatin1String("1"));
    pages_ = new QStackedWidget(this);
    lay->addWidget(pages_, 1);

    months_ = new QTableWidget(12, 2, this);
    months_->setObjectName(QStringLiteral("gridAy"));
    months_->setHorizontalHeaderLabels({QString(), QStringLiteral("İşlem Yapılacak Ay")});
    months_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    months_->setSelectionBehavior(QAbstractItemView::SelectRows);
    months_->setSelectionMode(QAbstractItemView::SingleSelection);
    months_->verticalHeader()->setVisible(false);
    months_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    QFont bold = months_->font();
    bold.setBold(true);
    for (int m = 1; m <= 12; ++m) {
        auto *id = new QTableWidgetItem(QString::number(m));
        id->setFont(bold);
        id->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        months_->setItem(m - 1, 0, id);
        months_->setItem(m - 1, 1, new QTableWidgetItem(mdlMainLibrary::monthNameTr(m)));
    }
    months_->resizeColumnToContents(0);
    const int month = mdlQuxorDB::puAy_int();
    months_->selectRow(month >= 1 && month <= 12 ? month - 1 : 0);
    pages_->addWidget(months_);

    taxpayers_ = new QTableWidget(0, 2, this);
    taxpayers_->setObjectName(QStringLiteral("gridMukellef"));
    taxpayers_->setHorizontalHeaderLabels({QString(), QStringLiteral("Mükellef Listesi")});
    taxpayers_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    taxpayers_->setSelectionBehavior(QAbstractItemView::SelectRows);
    taxpayers_->verticalHeader()->setVisible(false);
    taxpayers_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    taxpayers_->horizontalHeader()->setSectionsClickable(true);
    connect(taxpayers_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section == 0)
            tumunuDegistir();
    });
    connect(taxpayers_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *) { sonDurumu(); });
    pages_->addWidget(taxpayers_);

    Bar b;
    b.stepCount = 1;  // step 0 the month, 1 the taxpayers
    b.cancelVisible = false;
    CtlWizard *w = makeWizard(this, this, b);
    lay->addWidget(w);
    finishChrome(QString());
    sonDurumu();
    return true;
}

int frmdftbynkira02::ay() const
{
    const int row = months_->currentRow();
    return row < 0 ? 1 : row + 1;
}

void frmdftbynkira02::mesaj(const QString &text)
{
    if (!text.isEmpty() && !messages_.contains(text))
        messages_.append(text);
}

void frmdftbynkira02::mukellefleriOku()
{
    WindowKit::BusyCursor busy;
    const QAction *toplu = action(QStringLiteral("mnuToplu"));
    const DftrBynKira::AdayListesi l =
        DftrBynKira::adaylar(kind_, mdlQuxorDB::puYil_int(), ay(), mdlQuxorDB::puMukFolder_str(), toplu && toplu->isChecked());
    for (const QString &m : l.mesajlar)
        mesaj(m);
    offered_ = l.adaylar;
    const QSignalBlocker quiet(taxpayers_);
    taxpayers_->setRowCount(int(offered_.size()));
    for (int i = 0; i < offered_.size(); ++i) {
        auto *check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        check->setCheckState(offered_.at(i).isaretli ? Qt::Checked : Qt::Unchecked);
        check->setData(kPathRole, offered_.at(i).yol);
        taxpayers_->setItem(i, 0, check);
        taxpayers_->setItem(i, 1, new QTableWidgetItem(offered_.at(i).ad));
    }
    taxpayers_->resizeColumnToContents(0);
    sonDurumu();
}

void frmdftbynkira02::tumunuDegistir()
{
    if (taxpayers_->rowCount() == 0)
        return;
    const Qt::CheckState to = taxpayers_->item(0, 0)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    const QSignalBlocker quiet(taxpayers_);
    for (int i = 0; i < taxpayers_->rowCount(); ++i)
        taxpayers_->item(i, 0)->setCheckState(to);
    sonDurumu();
}

void frmdftbynkira02::sonDurumu()
{
    bool any = false;
    for (int i = 0; pages_ && pages_->currentIndex() == 1 && i < taxpayers_->rowCount(); ++i)
        any = any || taxpayers_->item(i, 0)->checkState() == Qt::Checked;
    if (wizard())
        wizard()->setButtonFinish_Enabled(any);
}

void frmdftbynkira02::calistir()
{
    QList<DftrBynKira::Aday> ticked;
    for (int i = 0; i < taxpayers_->rowCount() && i < offered_.size(); ++i) {
        DftrBynKira::Aday a = offered_.at(i);
        a.isaretli = taxpayers_->item(i, 0)->checkState() == Qt::Checked;
        ticked.append(a);
    }
    DftrBynKira::Calisma run;
    {
        WindowKit::BusyCursor busy;
        run = DftrBynKira::calistir(kind_, mdlQuxorDB::puYil_int(), ay(), ticked);
    }
    for (const QString &m : run.mesajlar)
        mesaj(m);
    written_ += run.belgeler;
}

void frmdftbynkira02::menuClick(const QString &key)
{
    if (key == QLatin1String("mnuToplu") && pages_->currentIndex() == 1)
        mukellefleriOku();
}

bool frmdftbynkira02::wizardStepChange(int step, int from)
{
    if (step == 1 && from == 0)
        mukellefleriOku();
    if (step == 0 && from == 1)
        messages_.clear();
    pages_->setCurrentIndex(step);
    sonDurumu();
    return false;
}

void frmdftbynkira02::wizardFinish(int)
{
    if (!qx::Messages(objectName(), windowTitle())
             .ask(QStringLiteral("Seçili mükelleflere, ") + mdlMainLibrary::monthNameTr(ay()) +
                      QStringLiteral(" ayına ait kira kayıtları yapılacak emin misiniz?"),
                  true))
        return;
    if (wizard())
        wizard()->setEnabled(false);
    calistir();
    if (wizard())
        wizard()->setEnabled(true);
    (void)qx::Messages(QStringLiteral("frmdftbynkira02"), windowTitle())
        .say(QStringLiteral("Kira kayıt işlem(ler)i tamamlandı."), qx::IconInformation, qx::MsgOk, 0, 2);
}

void frmdftbynkira02::wizardCancel(int) { done(QDialog::Rejected); }

void frmdftbynkira02::closing()
{
    const QAction *toplu = action(QStringLiteral("mnuToplu"));
    (void)DftrBynKira::ps_xxx_regWrite(QString::number(kind_), QStringLiteral("mnuToplu"),
                                       toplu && toplu->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));  // an option lost is no harm
    if (!messages_.isEmpty())
        (void)qx::Messages(QStringLiteral("frmdftbynkira02"), QStringLiteral("Otomatik kira kaydı uyarılar listesi"))
            .say(messages_.join(u'\n'), qx::IconExclamation);
}

#include "moc_frmdftbynkira02.cpp"
