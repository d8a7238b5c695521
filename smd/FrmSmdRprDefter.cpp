/*
 * Offers the freelance book's print options and turns them into a report job. A menu command goes
 * to the base class's dokum, and yazdir does this book's part: it fetches the opening values,
 * prepares a work database for the chosen layout, asks for a template and hands everything to the
 * preview. The options live only in the four controls; secenek and setSecenek translate between
 * them and the option record, and kartDegisti reapplies the rules that tie them together.
 */
#include "smd/FrmSmdRprDefter.h"

#include "smd/FrmSmd_Ana.h"
#include "smd/MdlSMDefter_Giris.h"
#include "smd/SmdRun.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "reports/engine/ReportObjects.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/services/ModuleMainWindow.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QVBoxLayout>

namespace {
// These texts are menu keys: buildUi registers them and menuClick compares against them, so both
// places have to use the same constants.
const QString kTaslak = QStringLiteral("Serbest_Meslek_Defteri_(Taslak)");
const QString kResmi = QStringLiteral("Serbest_Meslek_Defteri_(Resmi)");
}  // namespace

FrmSmdRprDefter::FrmSmdRprDefter(ModuleMainWindow *main, QWidget *parent)
    : DefterDokumWindow(parent ? parent : main, SmdRun::raporModul(), QStringLiteral("SMD_Defter"), QStringLiteral("SMD_Firma"),
                        {QStringLiteral("Tarih Aralıklarını Kontrol Ediniz!"),
                         QStringLiteral("'%1' tarihini resmi döküm tarihi olarak onaylıyor musunuz?")}),
      main_(main)
{
    setObjectName(QStringLiteral("FrmSmdRprDefter"));
    setWindowTitle(QStringLiteral("Serbest Meslek Defteri"));
    setProperty("quxorModule", 5);
    // The controls must exist before kartOku, since reading the card ends up in widgets that
    // buildUi creates.
    buildUi();
    kartOku();
}

void FrmSmdRprDefter::buildUi()
{
    auto *lay = new QVBoxLayout(this);
    makeChrome(QStringLiteral("SMDefter\\Raporlar\\S.Meslek Defteri"));
    QMenu *m = chrome_->addMenu(QStringLiteral("&Defter"));
    addItem(m, kTaslak, QStringLiteral("Serbest Meslek Defteri (Taslak)"), QKeySequence(Qt::CTRL | Qt::Key_T));
    addItem(m, kResmi, QStringLiteral("Serbest Meslek Defteri (Resmi)"), QKeySequence(Qt::CTRL | Qt::Key_R));
    addDmxItem(m);
    QMenu *secim = chrome_->addMenu(QStringLiteral("&Seçim"));
    addItem(secim, QStringLiteral("Gider_Kayıtları"), QStringLiteral("Gider Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F2));
    addItem(secim, QStringLiteral("Gelir_Kayıtları"), QStringLiteral("Gelir Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    addItem(secim, QStringLiteral("Mükellef Seçimi"), QStringLiteral("Mükellef Seçimi"), QKeySequence(Qt::SHIFT | Qt::Key_F5));
    SmdRun::aracVeModulMenuleri(chrome_, [this](QMenu *menu, const QString &key, const QString &caption, const QKeySequence &k) {
        return addItem(menu, key, caption, k);
    });

    auto *box = new QGroupBox(this);
    auto *form = new QFormLayout(box);
    lay->addWidget(box);
    addPeriod(form, box, WorkingYear);
    tipi_ = new QComboBox(box);
    tipi_->addItems({QStringLiteral("Yan Yana"), QStringLiteral("Alt Alta")});
    fields_.insert(QStringLiteral("Tipi"), tipi_);
    form->addRow(QStringLiteral("Gider - Gelir"), tipi_);
    oncelik_ = new QComboBox(box);
    oncelik_->addItems({QStringLiteral("Gider - Gelir"), QStringLiteral("Gelir - Gider")});
    fields_.insert(QStringLiteral("Öncelik"), oncelik_);
    form->addRow(QStringLiteral("Öncelik"), oncelik_);
    aylik_ = new QCheckBox(QStringLiteral("Kayıtlı Her Ay Ayrı Sayfada"), box);
    fields_.insert(QStringLiteral("Aylik"), aylik_);
    form->addRow(aylik_);
    harmanla_ = new QCheckBox(QStringLiteral("Harmanla"), box);
    fields_.insert(QStringLiteral("Harmanla"), harmanla_);
    form->addRow(harmanla_);
    // Connected only after the combo is filled and all controls exist. Adding the first items
    // moves the index from -1 to 0 and emits this signal, and kartDegisti would then use check
    // boxes that are still null. Only layout and monthly pages are watched because they are the
    // two inputs of the rules.
    connect(tipi_, &QComboBox::currentIndexChanged, this, [this] { kartDegisti(); });
    connect(aylik_, &QCheckBox::toggled, this, [this] { kartDegisti(); });
    finishChrome(QStringLiteral("Mükellef Seçimi"));
    (void)showDmxItem();
    if (main_)
        chrome_->form()->setSBarCaption(main_->statusCaption());
    resize(qMax(495, sizeHint().width()), sizeHint().height());
}

SmdRprDefter::Secenek FrmSmdRprDefter::secenek() const
{
    // Anything but the first layout counts as 1, while anything but the second priority counts as
    // 0. With both combos unselected (index -1) the result is therefore layout 1 and priority 0.
    // setSecenek maps out-of-range values the same way.
    return {tipi_->currentIndex() == 0 ? 0 : 1, oncelik_->currentIndex() == 1 ? 1 : 0, aylik_->isChecked(),
            harmanla_->isChecked()};
}

void FrmSmdRprDefter::setSecenek(const SmdRprDefter::Secenek &s)
{
    // Each setter below may emit a change signal. The flag holds the rules back until all four
    // values are in, so they never judge a half-loaded mix; the single call at the end then
    // applies them once, even when no value changed.
    loading_ = true;
    tipi_->setCurrentIndex(s.tipi == 0 ? 0 : 1);
    oncelik_->setCurrentIndex(s.oncelik == 1 ? 1 : 0);
    aylik_->setChecked(s.aylik);
    harmanla_->setChecked(s.harmanla);
    loading_ = false;
    kartDegisti();
}

void FrmSmdRprDefter::kartDegisti()
{
    if (loading_)
        return;
    // The priority combo and the blend box are passed as controls to be adjusted, the other two
    // options as plain values that decide how.
    kartKurallari(oncelik_, harmanla_, tipi_->currentIndex() == 1, aylik_->isChecked());
}

bool FrmSmdRprDefter::devir(SmdRprDefter::Devir *d)
{
    QString error;
    // A firm value that is empty or not a number becomes 0 as the first sequence number.
    const auto firm = [](const char *f) { return MdlQuxorGenel::firmValue(QString::fromUtf8(f)).toInt(); };
    if (SmdRprDefter::prDeactivatedValues(mdlQuxorDB::puCn_ado(1), ilkTarih(), firm("Gider İlk Sıra No"),
                                          firm("Gelir İlk Sıra No"), d, &error))
        return true;
    hata(error);
    return false;
}

bool FrmSmdRprDefter::yazdir(bool resmi)
{
    // Fetched for both layouts: the side-by-side preparation takes these values directly, and the
    // report variables below need them in either case. A failure was already reported by devir.
    SmdRprDefter::Devir d;
    if (!devir(&d))
        return false;
    const SmdRprDefter::Secenek s = secenek();
    const bool alt = s.tipi != 0;
    QString error, path;
    {
        // The block ends the busy cursor before an error message or the template chooser appears.
        const WindowKit::BusyCursor wait;
        path = alt ? SmdRprDefter::prReport1page_bln(mdlQuxorDB::puCn_ado(1), ilkTarih(), sonTarih(), s.aylik, &error)
                   : SmdRprDefter::prReport2page_bln(mdlQuxorDB::puCn_ado(1), ilkTarih(), sonTarih(), s.aylik, d, &error);
    }
    if (path.isEmpty()) {
        hata(error);
        return false;
    }
    // From here on a work database exists at path. Leaving without a template has to remove it;
    // otherwise it is handed on to onizle.
    const QString templ = chooseTemplate();
    if (templ.isEmpty()) {
        (void)qx::DbConnection::remove(path, mdlDBVersion::engine());  // the chooser said why
        return false;
    }
    const auto firm = [](const char *f) { return MdlQuxorGenel::firmValue(QString::fromUtf8(f)).toString(); };
    ReportJob job;
    job.templatePath = templ;
    // Only the stacked layout replaces a query of the template, with one built from the chosen
    // options; side by side runs the template's own.
    if (alt)
        job.queries = {{QStringLiteral("ALT_RS1"), SmdRprDefter::altSorgu(s)}};
    job.variables = SmdRprDefter::degiskenler(d, alt, resmi, {firm("Adı"), firm("Soyadı"), firm("Vergi Daire"), firm("Vergi Sicil No")});
    return onizle(job, path, alt, s.aylik, resmi);
}

void FrmSmdRprDefter::prMukSelect()
{
    // The options are stored before the taxpayer selection opens and the card is reread after it,
    // so the two steps must not be swapped. A cancelled selection still leaves the options stored.
    saveOptions();
    auto *main = qobject_cast<FrmSmd_Ana *>(main_);
    if (!main || !SmdGiris::gMukSecim(main))
        return;
    chrome_->form()->setSBarCaption(main->statusCaption());
    kartOku();
}

void FrmSmdRprDefter::menuClick(const QString &key)
{
    if (key == kTaslak || key == kResmi) {
        dokum(key == kResmi);
    } else if (key == QStringLiteral("Gider_Kayıtları") || key == QStringLiteral("Gelir_Kayıtları")) {
        FormClosed(0);
    } else if (key == QStringLiteral("Mükellef Seçimi")) {
        prMukSelect();
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(key);
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        // The window closes only when the module switch succeeded; after a refused switch it stays
        // open.
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    }
}

#include "moc_FrmSmdRprDefter.cpp"
