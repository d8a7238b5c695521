#include "isl/FrmIslRprDefter.h"

#include "isl/FrmIslDefter.h"
#include "isl/IslRapor.h"
#include "isl/IslRun.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "reports/engine/ReportObjects.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/services/ModuleMainWindow.h"
#include "ui/services/ModuleMenu.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QVBoxLayout>

namespace {
const QString kTaslak = QStringLiteral("İşletme_Defteri_(Taslak)");
const QString kResmi = QStringLiteral("İşletme_Defteri_(Resmi)");
}  // namespace

FrmIslRprDefter::FrmIslRprDefter(ModuleMainWindow *main, QWidget *parent)
    : DefterDokumWindow(parent ? parent : main, IslRun::raporModul(), QStringLiteral("ISL_Defter"), QStringLiteral("ISL_Firma"),
                        {QStringLiteral("Tarih aralıklarını kontrol ediniz!"),
                         QStringLiteral("'%1' Tarihini resmi döküm tarihi olarak onaylıyor musunuz?")}),
      main_(main)
{
    setObjectName(QStringLiteral("FrmIslRprDefter"));
    setWindowTitle(QStringLiteral("İşletme Defteri"));
    setProperty("quxorModule", 2);
    setProperty("helpTopic", 204300);
    buildUi();
    kartOku();
}

void FrmIslRprDefter::buildUi()
{
    auto *lay = new QVBoxLayout(this);
    makeChrome(QStringLiteral("İşletme\\Raporlar\\İşletme Defteri"));
    QMenu *m = chrome_->addMenu(QStringLiteral("&Defter"));
    addItem(m, kTaslak, QStringLiteral("İşletme Defteri (Taslak)"), QKeySequence(Qt::CTRL | Qt::Key_T));
    addItem(m, kResmi, QStringLiteral("İşletme Defteri (Resmi)"), QKeySequence(Qt::CTRL | Qt::Key_R));
    addDmxItem(m);
    QMenu *git = chrome_->addMenu(QStringLiteral("D&efterler"));
    addItem(git, QStringLiteral("Gider_Kayıtları"), QStringLiteral("Gider Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F2));
    addItem(git, QStringLiteral("Gelir_Kayıtları"), QStringLiteral("Gelir Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    ModuleMenu::toolAndModuleMenus(chrome_, QStringLiteral("MDL_İşletme"),
                                   [this](QMenu *menu, const QString &key, const QString &caption, const QKeySequence &k) {
                                       return addItem(menu, key, caption, k);
                                   });

    auto *box = new QGroupBox(this);
    auto *form = new QFormLayout(box);
    lay->addWidget(box);
    addPeriod(form, box, WorkingYear);
    const auto check = [this, box, form](const char *key, const char *caption) {
        auto *c = new QCheckBox(QString::fromUtf8(caption), box);
        c->setObjectName(QString::fromUtf8(key));
        fields_.insert(QString::fromUtf8(key), c);
        form->addRow(c);
        return c;
    };
    tipi_ = check("Tipi", "Gider ve Gelir Alt Alta");
    oncelik_ = check("Öncelik", "Önce Gelir Kayıtları");
    aylik_ = check("Aylik", "Aylık");
    harmanla_ = check("Harmanla", "Aylara Göre Harmanla");
    connect(tipi_, &QCheckBox::toggled, this, [this] { kartDegisti(); });
    connect(aylik_, &QCheckBox::toggled, this, [this] { kartDegisti(); });
    finishChrome(QString());
    (void)showDmxItem();
    if (main_)
        chrome_->form()->setSBarCaption(main_->statusCaption());
    resize(qMax(420, sizeHint().width()), sizeHint().height());
}

IslRprDefter::Secenek FrmIslRprDefter::secenek() const
{
    return {tipi_->isChecked() ? 1 : 0, oncelik_->isChecked() ? 1 : 0, aylik_->isChecked(), harmanla_->isChecked()};
}

void FrmIslRprDefter::setSecenek(const IslRprDefter::Secenek &s)
{
    loading_ = true;
    tipi_->setChecked(s.tipi != 0);
    oncelik_->setChecked(s.oncelik != 0);
    aylik_->setChecked(s.aylik);
    harmanla_->setChecked(s.harmanla);
    loading_ = false;
    kartDegisti();
}

void FrmIslRprDefter::kartDegisti()
{
    if (loading_)
        return;
    kartKurallari(oncelik_, harmanla_, tipi_->isChecked(), aylik_->isChecked());
}

bool FrmIslRprDefter::yazdir(bool resmi)
{
    const bool alt = secenek().tipi != 0;
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    const auto firm = [](const char *f) { return MdlQuxorGenel::firmValue(QString::fromUtf8(f)); };
    // The template first: a missing one is named before any work.
    if (IslRun::raporModul().templates(reportName(), false).isEmpty()) {
        hata(QStringLiteral("'%1' dosyası bulunamadı.").arg(IslRapor::raporKlasoru() + reportName() + QStringLiteral(".qxr")));
        return false;
    }
    const QString templ = chooseTemplate();
    if (templ.isEmpty())
        return false;  // the chooser said why
    IslRprDefter::Devir d;
    QString error;
    if (!IslRprDefter::DevirAL(cn, ilkTarih(), firm("Gider İlk Sıra No").toInt(), firm("Gelir İlk Sıra No").toInt(), &d, &error)) {
        hata(error);
        return false;
    }
    QString path;
    {
        const WindowKit::BusyCursor wait;
        path = alt ? IslRprDefter::Dokum_AltAlta(cn, ilkTarih(), sonTarih(), secenek().aylik, &error)
                   : IslRprDefter::Dokum_YanYana(cn, ilkTarih(), sonTarih(), secenek().aylik, d, &error);
    }
    if (path.isEmpty()) {
        hata(error);
        return false;
    }
    const IslRprDefter::Secenek s = secenek();
    ReportJob job;
    job.templatePath = templ;
    job.connection = QStringLiteral("CN1");
    if (alt)
        job.queries = {{QStringLiteral("ALT_RS1"), IslRprDefter::altSorgu(s.oncelik, s.harmanla)}};
    job.variables = IslRprDefter::degiskenler(d, alt, resmi,
                                              {firm("Adı").toString(), firm("Soyadı").toString(), firm("Vergi Daire").toString(),
                                               firm("Vergi Sicil No").toString()});
    return onizle(job, path, alt, s.aylik, resmi);
}

void FrmIslRprDefter::menuClick(const QString &key)
{
    if (key == kTaslak || key == kResmi) {
        dokum(key == kResmi);
    } else if (key == QStringLiteral("Gider_Kayıtları") || key == QStringLiteral("Gelir_Kayıtları")) {
        FormClosed(key == QStringLiteral("Gider_Kayıtları") ? 1 : 2);
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(key);
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    } else {
        ReportWindow::menuClick(key);
    }
}

void FrmIslRprDefter::ac(ModuleMainWindow *main)
{
    {
        FrmIslRprDefter w(main);
        w.runModal();
    }
    FrmIslDefter::ModulYonlendir(main);
}

#include "moc_FrmIslRprDefter.cpp"
