#include "isl/ortak/frmdftbynupload.h"

#include "common/helpers/Messages.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/ServiceDb.h"
#include "isl/ortak/core/clsDftrByn.h"
#include "isl/ortak/core/mdlDftrByn.h"
#include "ui/forms/CtlWizard.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {
QString u8up(const char *s) { return QString::fromUtf8(s); }
const char *const kGruplar[] = {"", "İlk Kez Gönderilecekler", "Güncellenecekler", "Silinecekler"};
constexpr int kRefRole = Qt::UserRole + 1;
}  // namespace

frmdftbynupload::frmdftbynupload(QWidget *parent)
    : ModuleWindow(parent, ModuleWindow::Module()), kind_(mdldftrbynconst::gf_int_moduleKind())
{
    setObjectName(QStringLiteral("frmdftbynupload"));
    resize(760, 520);
}

frmdftbynupload::~frmdftbynupload() = default;

void frmdftbynupload::setUploadSelect(int side) { select_ = side; }

bool frmdftbynupload::load()
{
    setWindowTitle(QStringLiteral("Bilgi Gönder (upload)"));
    client_ = std::make_unique<clsDftrByn>();
    client_->setModulTip(kind_);
    client_->setErrorHandler([this](const QString &text) {
        (void)qx::Messages(QStringLiteral("frmdftbynupload"), windowTitle()).say(text, qx::IconExclamation, qx::MsgOk, 0, 5);
    });
    client_->puInit(mdlDftrByn::gf_str_smApiKey(), mdlDftrByn::gf_str_smApiSecret(), mdlDftrByn::gf_str_smVergiNo(),
                    mdlDftrByn::gf_str_mukVergiNo());
    auto *lay = new QVBoxLayout(this);
    pages_ = new QStackedWidget(this);
    lay->addWidget(pages_, 1);

    auto *options = new QWidget;
    auto *form = new QFormLayout(options);
    side_ = new QComboBox;
    side_->setObjectName(QStringLiteral("gelirGider"));
    side_->addItems({QStringLiteral("Gider Kayıtları"), QStringLiteral("Gelir Kayıtları")});
    form->addRow(QStringLiteral("Gelir/Gider"), side_);
    create_ = new QCheckBox(u8up("Henüz gönderilmemiş"));
    update_ = new QCheckBox(u8up("Güncellenenler"));
    delete_ = new QCheckBox(u8up("Silinecek olanlar"));
    for (QCheckBox *c : {create_, update_, delete_}) {
        c->setChecked(true);
        form->addRow(QString(), c);
    }
    create_->setObjectName(QStringLiteral("create"));
    update_->setObjectName(QStringLiteral("update"));
    delete_->setObjectName(QStringLiteral("delete"));
    if (select_ == 0 || select_ == 1) {
        side_->setCurrentIndex(select_);
        side_->setEnabled(false);
    }
    pages_->addWidget(options);

    list_ = new QTreeWidget;
    list_->setObjectName(QStringLiteral("grid02"));
    list_->setHeaderLabels({QString(), QStringLiteral("Belge Tarihi"), QStringLiteral("Belge Türü"), QStringLiteral("Evrak No"),
                            QStringLiteral("Ünvan"), QStringLiteral("Tutar")});
    list_->header()->setSectionsClickable(true);
    connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section == 0)
            tumunuDegistir();
    });
    pages_->addWidget(list_);

    auto *progress = new QWidget;
    auto *pl = new QVBoxLayout(progress);
    bar_ = new QProgressBar;
    bar_->setObjectName(QStringLiteral("PBar1"));
    bar_->setFormat(QStringLiteral("Başlamak için 'Son' komutunu bekliyorum."));
    pl->addStretch();
    pl->addWidget(bar_);
    pl->addStretch();
    pages_->addWidget(progress);
    client_->setCountHandlers(
        [this](int n) { bar_->setRange(0, n); },
        [this](int n, const QString &text) {
            bar_->setValue(n);
            bar_->setFormat(text);
            QCoreApplication::processEvents();
        },
        [this] { bar_->setFormat(QString()); });

    Bar b;
    b.stepCount = 1;  // steps 0 options and 1 list
    CtlWizard *w = makeWizard(this, this, b);
    lay->addWidget(w);
    return true;
}

bool frmdftbynupload::listeOku()
{
    list_->clear();
    QStringList states;
    if (create_->isChecked())
        states.append(QStringLiteral("1"));
    if (update_->isChecked())
        states.append(QStringLiteral("2"));
    if (delete_->isChecked())
        states.append(QStringLiteral("3"));
    if (states.isEmpty())
        return true;
    const int side = side_->currentIndex();
    const QString view = (kind_ == mdldftrbynconst::KindSMDefter ? u8up("sql_smd_upload") : u8up("sql_isl_upload")) +
                         (side == 1 ? u8up("Geliræ") : u8up("Gideræ"));
    const QString type = side == 1 ? u8up("fld_02_gelirBelgeTuruKoduæ") : u8up("fld_02_giderBelgeTuruKoduæ");
    const ServiceDb::Rows r = ServiceDb::query(
        client_->cnYil(),
        u8up("SELECT fld_00_refæ, fld_00_stateæ, fld_02_belgeTarihiæ, ") + type +
            u8up(", fld_02_belgeSeriNoæ, fld_02_belgeSiraNoæ, fld_02_adæ, fld_02_soyadæ, fld_02_belgeTutariæ FROM ") + view +
            u8up(" WHERE fld_00_stateæ IN ( ") + states.join(u',') + u8up(" ) ORDER BY fld_00_stateæ, fld_02_belgeTarihiæ, fld_00_refæ"));
    if (!r.ok) {
        (void)qx::Messages(QStringLiteral("frmdftbynupload"), windowTitle())
            .say(u8up("Gönderilecek belgeler okunamadı: ") + r.error, qx::IconExclamation);
        return false;
    }
    // The document types by their names (the code where the list lacks one).
    QHash<QString, QString> names;
    const ServiceDb::Rows types = ServiceDb::query(
        client_->cnOrtak(), side == 1 ? u8up("SELECT fld_02_kodæ, fld_02_gelirBelgeTuruæ FROM tbl_gelirBelgeTuruæ")
                                      : u8up("SELECT fld_02_kodæ, fld_02_giderBelgeTuruæ FROM tbl_giderBelgeTuruæ"));
    for (const QVariantList &t : types.rows)
        if (!t.value(1).toString().trimmed().isEmpty())
            names.insert(t.value(0).toString(), t.value(0).toString() + QStringLiteral(" - ") + t.value(1).toString());
    QTreeWidgetItem *groups[4] = {};
    for (const QVariantList &row : r.rows) {
        const int state = row.value(1).toInt();
        if (state < 1 || state > 3)
            continue;
        if (!groups[state]) {
            groups[state] = new QTreeWidgetItem(list_, {u8up(kGruplar[state])});
            groups[state]->setFirstColumnSpanned(true);
            groups[state]->setExpanded(true);
        }
        auto *item = new QTreeWidgetItem(groups[state]);
        item->setData(0, kRefRole, row.value(0));
        item->setCheckState(0, Qt::Checked);
        item->setText(1, qx::dateTimeOfDayNumber(row.value(2).toDouble()).date().toString(QStringLiteral("dd.MM.yyyy")));
        item->setText(2, names.value(row.value(3).toString(), row.value(3).toString()));
        item->setText(3, (row.value(4).toString() + u' ' + row.value(5).toString()).trimmed());
        item->setText(4, (row.value(6).toString() + u' ' + row.value(7).toString()).trimmed());
        item->setText(5, side == 1 ? QLocale().toString(row.value(8).toDouble(), 'f', 2) : QString());
    }
    list_->setColumnHidden(5, side != 1);
    for (int c = 0; c < list_->columnCount(); ++c)
        list_->resizeColumnToContents(c);
    return true;
}

void frmdftbynupload::tumunuDegistir()
{
    QList<QTreeWidgetItem *> rows;
    for (int g = 0; g < list_->topLevelItemCount(); ++g)
        for (int i = 0; i < list_->topLevelItem(g)->childCount(); ++i)
            rows.append(list_->topLevelItem(g)->child(i));
    if (rows.isEmpty())
        return;
    const Qt::CheckState to = rows.first()->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    for (QTreeWidgetItem *r : rows)
        r->setCheckState(0, to);
}

QString frmdftbynupload::secilenler(int state) const
{
    QStringList refs;
    for (int g = 0; g < list_->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = list_->topLevelItem(g);
        if (group->text(0) != u8up(kGruplar[state]))
            continue;
        for (int i = 0; i < group->childCount(); ++i)
            if (group->child(i)->checkState(0) == Qt::Checked)
                refs.append(group->child(i)->data(0, kRefRole).toString());
    }
    return refs.join(u',');
}

void frmdftbynupload::gonder()
{
    pages_->setCurrentIndex(2);
    bar_->setRange(0, 0);
    bar_->setFormat(QStringLiteral("Lütfen bekleyin..."));
    QCoreApplication::processEvents();
    for (int process = 1; process <= 3; ++process) {
        const QString refs = secilenler(process);
        if (!refs.isEmpty())
            client_->puUpload(side_->currentIndex(), process, refs);
    }
    bar_->setRange(0, 1);
    bar_->setValue(0);
    bar_->setFormat(QStringLiteral("Başlamak için 'Son' komutunu bekliyorum."));
    ok_ = true;
}

bool frmdftbynupload::wizardStepChange(int step, int)
{
    pages_->setCurrentIndex(step);
    return step == 1 && !listeOku();
}

void frmdftbynupload::wizardFinish(int)
{
    gonder();
    if (wizard())
        wizard()->setStep(0);
    pages_->setCurrentIndex(0);
    hide();
    done(QDialog::Accepted);
}

void frmdftbynupload::wizardCancel(int) { done(QDialog::Rejected); }

#include "moc_frmdftbynupload.cpp"
