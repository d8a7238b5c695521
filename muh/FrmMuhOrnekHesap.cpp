#include "muh/FrmMuhOrnekHesap.h"
#include "muh/core/MdlMuhasebe_BaBs.h"
#include "muh/FrmMuhRprBAForm.h"

#include "ui/forms/MdlCtlForm.h"
#include "muh/FrmMuhBynTanim.h"
#include "muh/FrmMuhHesap.h"
#include "muh/FrmMuhSihHazir.h"
#include "muh/core/MdlMuhasebe_SihHazir.h"
#include "muh/FrmMuhToolGrid.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhGridColumn.h"

#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "qxrforms/core/ModelFirms.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/GridConnection.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kSettings = QStringLiteral("Muhasebe\\servis\\modelFirma");

struct Task {
    const char *caption, *key, *tip;
};
const Task kTasks[] = {
    {"Hesap Planı", "Hesap_Planı", "Hesap Planı"},
    {"Kdv1 Beyanname Tanımları", "Kdv1_Beyanname_Tanımları", "Kdv1 beyannamesi için gerekli tanımlamalar"},
    {"Kdv2 Beyanname Tanımları", "Kdv2_Beyanname_Tanımları", "Kdv2 beyannamesi için gerekli tanımlamalar"},
    {"Kdv Sihirbazı", "Kdv_Sihirbazı", "Dönemsel KDV mahsupları için gerekli sihirbazlar"},
    {"Stopaj Tanımları", "Stopaj_Tanımları", "Stopaj (Muhtasar) beyannamesi için gerekli tanımlamalar"},
    {"Geçici (GV) Tanımları", "Geçici_(GV)_Tanımları", "Gelir Geçici beyannamesi için gerekli tanımlamalar"},
    {"Geçici (KV) Tanımları", "Geçici_(KV)_Tanımları", "Kurum Geçici beyannamesi için gerekli tanımlamalar"},
    {"Yıllık (GV) Tanımları", "Yıllık_(GV)_Tanımları", "Yıllık Gelir Vergisi  beyannamesi için gerekli tanımlamalar"},
    {"Yıllık (KV) Tanımları", "Yıllık_(KV)_Tanımları", "Yıllık Kurumlar Vergisi beyannamesi için gerekli tanımlamalar"},
    {"Ba/Bs Bildirim Tanımları", "Ba/Bs_Bildirim_Tanımları", "Ba/Bs Bildirim Tanımları"},
    {"Mahsup Sihirbazları", "Mahsup_Sihirbazları", "Mahsup Sihirbazları"},
    {"Kapanış Sihirbazları", "Kapanış_Sihirbazları", "Dönemsel otomatik kapanış için gerekli sihirbazlar"},
};

// The declaration definitions of a task key: kind and variant, or kind -1.
std::pair<int, int> declarationOf(const QString &key)
{
    static const QHash<QString, std::pair<int, int>> kinds = {
        {QStringLiteral("Kdv1_Beyanname_Tanımları"), {0, 0}}, {QStringLiteral("Kdv2_Beyanname_Tanımları"), {4, 0}},
        {QStringLiteral("Stopaj_Tanımları"), {1, 0}},         {QStringLiteral("Geçici_(GV)_Tanımları"), {2, 0}},
        {QStringLiteral("Geçici_(KV)_Tanımları"), {2, 1}},    {QStringLiteral("Yıllık_(GV)_Tanımları"), {3, 0}},
        {QStringLiteral("Yıllık_(KV)_Tanımları"), {3, 1}},
    };
    return kinds.value(key, {-1, 0});
}

void say(const QString &text, int icon)
{
    qx::Messages(QStringLiteral("FrmMuhOrnekHesap")).sayTitled(QStringLiteral("Model Firma İşlemleri"), text, icon);
}

}  // namespace

FrmMuhOrnekHesap::FrmMuhOrnekHesap(QWidget *parent) : ModuleWindow(parent, {})
{
    QX_TRACE("FrmMuhOrnekHesap", "Form_Load");
    setObjectName(QStringLiteral("FrmMuhOrnekHesap"));
    setProperty("quxorModule", 3);
    setWindowTitle(QStringLiteral("Model Firma İşlemleri"));
    resize(760, 480);
    setOptionsKey(kSettings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(kSettings);
    QMenu *m = chrome_->addMenu(QStringLiteral("Model Firma"));
    addItem(m, QStringLiteral("Yeni Örnek Hesap"), QStringLiteral("Yeni Model Firma"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    QMenu *arac = chrome_->addMenu(QStringLiteral("&Araç"));
    arac->addSection(QStringLiteral("- Genel "));
    addItem(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("dpane"));
    panel_ = new CtlTPanel(split);
    panel_->setObjectName(QStringLiteral("CtlPanel1"));
    const QString f = QStringLiteral("©");
    QStringList rows{QStringLiteral("Seçim") + f + QStringLiteral("Seçim") + f + QStringLiteral("1") + f + f + QStringLiteral("0")};
    for (const Task &t : kTasks)
        rows << QString::fromUtf8(t.caption) + f + QString::fromUtf8(t.key) + f + QStringLiteral("0") + f +
                    QString::fromUtf8(t.tip) + f + QStringLiteral("0");
    panel_->ReadProperties({{QStringLiteral("ItemText"), rows.join(QStringLiteral("®"))},
                            {QStringLiteral("fontSize"), 9},
                            {QStringLiteral("ShortKeys"), false}});
    panel_->setGroupExpanded(QStringLiteral("Seçim"), true);
    connect(panel_, &CtlTPanel::ItemClick, this, [this](CtlTPanelItem *it) { taskClick(it->key()); });

    list_ = new GridControl(split);
    list_->setObjectName(QStringLiteral("GridEX1"));
    MuhGrid::col(list_, QStringLiteral("Icon1"), QString(), 300, GridCodes::SortNumeric)->setVisible(false);
    MuhGrid::col(list_, QStringLiteral("Hesap Planı"), QStringLiteral("Model Firma Listesi"), 5200);
    MuhGrid::col(list_, QStringLiteral("Path"), QStringLiteral("Path"), 3000)->setVisible(false);
    list_->setDataMode(1);
    list_->setAllowAddNew(false);
    list_->setAllowEdit(false);
    list_->setAllowDelete(false);
    gx_ = new clsGridEX(this);
    gx_->init(list_);
    // The delete key takes the folder away, and the list is read again.
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*key == 46 && *shift == 0) {
            *key = 0;
            deleteCurrent();
        }
    });
    split->addWidget(panel_);
    split->addWidget(list_);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    split->setSizes({240, 520});
    lay->addWidget(split, 1);
    finishChrome(QString());
    listRead();
    list_->tableView()->setFocus();
}

FrmMuhOrnekHesap::~FrmMuhOrnekHesap() = default;

void FrmMuhOrnekHesap::listRead()
{
    QX_TRACE("FrmMuhOrnekHesap", "prListeOku");
    QVector<QVector<QVariant>> rows;
    for (const ModelFirms::Model &m : ModelFirms::list())
        rows.append({3, m.name, m.path});
    rs_ = std::make_shared<GridRowsRecordSet>(
        QStringList{QStringLiteral("Icon1"), QStringLiteral("Hesap Planı"), QStringLiteral("Path")},
        QVector<int>{GridDataType::Integer, GridDataType::Text, GridDataType::Text}, rows, QString());
    list_->setRecordSet(rs_);
    list_->sortByColumn(list_->columns().item(QStringLiteral("Hesap Planı"))->index());
    if (list_->itemCount() > 0)
        list_->setRow(1);
    chrome_->form()->setSBarCaption(QStringLiteral("Mükellef: %1").arg(list_->itemCount()));
}

QString FrmMuhOrnekHesap::currentPath() const
{
    const int r = list_->itemCount() > 0 ? list_->sourceRowAt(list_->row()) : -1;
    return r < 0 ? QString() : rs_->value(r, 2).toString();
}

QString FrmMuhOrnekHesap::currentName() const
{
    const int r = list_->itemCount() > 0 ? list_->sourceRowAt(list_->row()) : -1;
    return r < 0 ? QString() : rs_->value(r, 1).toString();
}

qx::DbConnectionPtr FrmMuhOrnekHesap::openModel(const QString &folder, QString *error)
{
    QX_TRACE("FrmMuhOrnekHesap", "prModelAc");
    const QString path = ModelFirms::isInsideRoot(folder) ? ModelFirms::templateOf(folder) : QString();
    if (path.isEmpty()) {
        if (error)
            *error = MdlQuxorGenel::APP_message(QStringLiteral("modelFirma_veritabaniYok"));
        return nullptr;
    }
    return MdlMuhasebe::sihHedefAc(path, true, error);
}

void FrmMuhOrnekHesap::taskClick(const QString &key)
{
    QX_TRACE("FrmMuhOrnekHesap", "CtlPanel1_ItemClick");
    const QString folder = currentPath();
    if (folder.isEmpty()) {
        // Every task works on the list's model firm: without one it says so.
        say(list_->itemCount() == 0
                ? QStringLiteral("Listede model firma yok: önce \"Yeni Model Firma\" (Ctrl+Y) ile bir model firma oluşturunuz.")
                : QStringLiteral("Önce listeden bir model firma seçiniz."),
            qx::IconInformation);
        panel_->setItemSelected(key, false);
        return;
    }
    const auto [beyanTip, geciciTip] = declarationOf(key);
    const bool chart = key == QStringLiteral("Hesap_Planı");
    const int wizardKind = key == QStringLiteral("Kdv_Sihirbazı")         ? 3
                           : key == QStringLiteral("Mahsup_Sihirbazları")  ? 1
                           : key == QStringLiteral("Kapanış_Sihirbazları") ? 4
                                                                            : 0;
    const bool babs = key == QStringLiteral("Ba/Bs_Bildirim_Tanımları");
    if (!chart && !babs && beyanTip < 0 && wizardKind == 0) {
        for (const Task &t : kTasks)
            if (key == QString::fromUtf8(t.key))
                MdlWQForm::gNotInThisVersion(QString::fromUtf8(t.caption), windowTitle());
        panel_->setItemSelected(key, false);
        return;
    }
    QString why;
    qx::DbConnectionPtr cn = openModel(folder, &why);
    if (!cn) {
        say(why, qx::IconCritical);
        panel_->setItemSelected(key, false);
        return;
    }
    // The windows opened on the model name it in their status bar, not the taxpayer.
    setProperty("statusCaption", currentName());
    if (chart) {
        FrmMuhHesap w(this);
        w.setFormType(0);
        w.setFirmaSablon(2);
        w.setSBarCaption(currentName());
        w.setCNMuk(cn);
        w.init();
        const int keep = MuhRun::goTo();
        execDialog(&w);
        MuhRun::setGoTo(keep);
    } else if (babs) {
        babsTanim(cn);
    } else if (wizardKind != 0) {
        MdlMuhasebe::sihirbazHazirAc(this, wizardKind, cn, 2, mukSelect_);
    } else {
        MuhBynTanim::ac(this, beyanTip, geciciTip, cn);
    }
    setProperty("statusCaption", QVariant());
    cn->close();
    if (!MdlCtlForm::puQuit_bln()) {
        panel_->setItemSelected(key, false);
        list_->setFocus();
    }
}

// The model firm's Form BA/BS purchase and sales accounts, kept in its own
// parameters and given to the taxpayers made from it.
void FrmMuhOrnekHesap::babsTanim(const qx::DbConnectionPtr &cn)
{
    const auto read = [&](const char *k) {
        return MdlMuhasebe::babsIfadeTemizle(MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("FORM_BA_BS"),
                                                                     QString::fromLatin1(k), MdlQuxorGenel::PrmGivenDatabase,
                                                                     QString(), ServiceDb::DbRef(cn))
                                                 .toString());
    };
    QString alis = read("HKOD_BA"), satis = read("HKOD_BS");
    double tutar = 0;
    if (MdlMuhasebe::MUH_FormBA_HKodTanim(2, cn, alis, satis, tutar))
        return;
    bool okA = false, okS = false;
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("FORM_BA_BS"), QStringLiteral("HKOD_BA"),
                            MdlQuxorGenel::PrmGivenDatabase, MdlMuhasebe::babsIfadeTemizle(alis), ServiceDb::DbRef(cn), &okA);
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("FORM_BA_BS"), QStringLiteral("HKOD_BS"),
                            MdlQuxorGenel::PrmGivenDatabase, MdlMuhasebe::babsIfadeTemizle(satis), ServiceDb::DbRef(cn), &okS);
    if (!okA || !okS)
        say(QStringLiteral("Ba/Bs hesap kodları model firmaya yazılamadı."), qx::IconCritical);
}

void FrmMuhOrnekHesap::menuClick(const QString &key)
{
    QX_TRACE("FrmMuhOrnekHesap", "CtlForm1_MenuClick");
    if (key == QStringLiteral("Yeni Örnek Hesap")) {
        MuhToolGrid::ornekHesapYeni(this);
        if (!MdlCtlForm::puQuit_bln())
            listRead();
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(key);
    }
}

void FrmMuhOrnekHesap::deleteCurrent()
{
    QX_TRACE("FrmMuhOrnekHesap", "GridEX1_BeforeDelete");
    const QString folder = currentPath();
    if (folder.isEmpty())
        return;
    qx::MessageRequest ask;
    ask.text = MdlQuxorGenel::APP_message(QStringLiteral("modelFirma_sil"));
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconExclamation;
    ask.defaultButton = 1;
    ask.source = QStringLiteral("FrmMuhOrnekHesap");
    if (qx::showMessage(ask) != qx::ResYes || !MuhRun::puYazmaYetkisi_bln())
        return;
    QString why;
    if (!ModelFirms::remove(folder, &why))
        say(MdlQuxorGenel::APP_message(QStringLiteral("modelFirma_silinemedi"), {QStringLiteral("{hata}"), QStringLiteral("\r\n") + why}),
            qx::IconCritical);
    // Read again either way: the list shows what is on disk.
    listRead();
}

namespace MuhOrnekHesap {

void open(QWidget *parent, bool mukSelect)
{
    FrmMuhOrnekHesap w(parent);
    w.setMukSelect(mukSelect);
    const int keep = MuhRun::goTo();
    execDialog(&w);
    MuhRun::setGoTo(keep);
}

}  // namespace MuhOrnekHesap

#include "moc_FrmMuhOrnekHesap.cpp"
