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
    : ReportWindow(parent ? parent : main, IslRun::raporModul(), QStringLiteral("ISL_Defter")), main_(main)
{
    setObjectName(QStringLiteral("FrmIslRprDefter"));
    setWindowTitle(QStringLiteral("İşletme Defteri"));
    setProperty("quxorModule", 2);
    setProperty("helpTopic", 204300);
    buildUi();
    GridOku();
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

void FrmIslRprDefter::setAralik(const QDate &ilk, const QDate &son)
{
    ilkTarih_->setDate(ilk);
    sonTarih_->setDate(son);
}

void FrmIslRprDefter::kartDegisti()
{
    if (loading_)
        return;
    // The order and the merge belong to the one-under-the-other book, the merge to a monthly one.
    const bool alt = tipi_->isChecked();
    oncelik_->setEnabled(alt);
    if (!aylik_->isChecked()) {
        const QSignalBlocker quiet(harmanla_);
        harmanla_->setChecked(false);
    }
    harmanla_->setEnabled(alt && aylik_->isChecked());
}

void FrmIslRprDefter::GridOku()
{
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (!MdlQuxorGenel::MinMaxDateCheck(cn, true))
        return;  // it said what failed
    if (const int year = mdlQuxorDB::puYil_int(); year > 0)
        for (CtlDateBox *b : {ilkTarih_, sonTarih_})
            b->setDateRange(QDate(year, 1, 1), QDate(year, 12, 31));
    const auto &w = MdlQuxorGenel::MinMaxDate();
    setAralik(DefterDokum::ilkTarih(w.minDate, w.officialDate), qx::dateOfDayNumber(w.maxDate));
    setSecenek(DefterDokum::secenekOku(cn));
}

void FrmIslRprDefter::saveOptions()
{
    if (!DefterDokum::secenekYaz(mdlQuxorDB::puCn_ado(1), secenek()))
        hata(QStringLiteral("Defter seçenekleri kaydedilemedi."));
}

void FrmIslRprDefter::hata(const QString &text)
{
    qx::MessageRequest m;
    m.text = text;
    m.title = windowTitle();
    m.icon = qx::IconCritical;
    m.source = objectName();
    qx::showMessage(m);
}

bool FrmIslRprDefter::dokum(bool alt, bool resmi)
{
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
    job.database = path;
    if (alt)
        job.queries = {{QStringLiteral("ALT_RS1"), IslRprDefter::altSorgu(s.oncelik, s.harmanla)}};
    job.variables = IslRprDefter::degiskenler(d, alt, resmi,
                                              {firm("Adı").toString(), firm("Soyadı").toString(), firm("Vergi Daire").toString(),
                                               firm("Vergi Sicil No").toString()});
    // One layout's page, and its month bands only for a monthly book.
    job.adjust = [alt, aylik = s.aylik](qxr::Report &r) {
        for (const char *page : {"ALT", "YAN"})
            if (qxr::ReportObject *p = r.find(QString::fromLatin1(page)))
                p->visible = (QByteArray(page) == "ALT") == alt;
        for (const char *band : {"GHA", "GHY"})
            if (qxr::ReportObject *b = r.find(QString::fromLatin1(band)))
                b->visible = aylik;
    };
    const bool printed = runReport(job);  // a failure was told by the driver
    (void)qx::DbConnection::remove(path, mdlDBVersion::engine());  // the work file goes once the preview closed
    return resmi && printed;
}

void FrmIslRprDefter::DefterDokum(const QString &key)
{
    ilkTarih_->clearFocus();  // a date being typed is taken as it stands
    sonTarih_->clearFocus();
    if (sonTarih() < ilkTarih()) {
        qx::MessageRequest m;
        m.text = QStringLiteral("Tarih aralıklarını kontrol ediniz!");
        m.title = windowTitle();
        m.icon = qx::IconExclamation;
        m.source = objectName();
        qx::showMessage(m);
        return;
    }
    if (!dokum(secenek().tipi != 0, key == kResmi))
        return;
    const QDate son = sonTarih();
    if (!reportQuestion(windowTitle(),
                        QStringLiteral("'%1' Tarihini resmi döküm tarihi olarak onaylıyor musunuz?")
                            .arg(son.toString(QStringLiteral("dd.MM.yyyy"))),
                        objectName()))
        return;
    QString error;
    if (!IslRprDefter::resmiTarihYaz(mdlQuxorDB::puCn_ado(1), son, &error))
        hata(error);
}

void FrmIslRprDefter::menuClick(const QString &key)
{
    if (key == kTaslak || key == kResmi) {
        DefterDokum(key);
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
