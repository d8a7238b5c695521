#include "muh/FrmMuhRprTersBakiye.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MuhPencere.h"
#include "muh/MuhRapor.h"
#include "muh/core/MdlMuhasebe_TersBakiye.h"

#include <QtWidgets/QCheckBox>
#include "ui/forms/CtlDateBox.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QVBoxLayout>

FrmMuhRprTersBakiye::FrmMuhRprTersBakiye(FrmMuh_Ana *main, QWidget *parent)
    : ReportWindow(parent ? parent : main, MuhPencere::modul(), QStringLiteral("MUH_TersBakiye")), main_(main)
{
    setWindowTitle(QStringLiteral("Ters Bakiye Kontrol Raporu"));
    buildUi();
    IlkOku();
}

void FrmMuhRprTersBakiye::buildUi()
{
    auto *lay = new QVBoxLayout(this);
    makeChrome(QStringLiteral("Muhasebe\\Raporlar\\Ters Bakiye Kontrol"));
    QMenu *rapor = chrome_->addMenu(QStringLiteral("&Rapor"));
    addItem(rapor, QStringLiteral("Rapor_Al"), QStringLiteral("Rapor Al"), QKeySequence(Qt::CTRL | Qt::Key_R));
    addGoToMenu(QStringLiteral("Mükellef_Seçimi"));

    auto *box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("GridEX1"));
    auto *form = new QFormLayout(box);
    lay->addWidget(box);
    tarih_ = new CtlDateBox(box);
    fields_.insert(QStringLiteral("Tarih"), tarih_);
    form->addRow(QStringLiteral("Tarih"), tarih_);
    const auto tick = [&](const QString &caption, QCheckBox **out) {
        *out = new QCheckBox(caption, box);
        (*out)->setChecked(true);
        fields_.insert(caption, *out);
        form->addRow(*out);
    };
    tick(QStringLiteral("Bilanço Hesapları"), &bilanco_);
    tick(QStringLiteral("Gelir Tablosu Hesapları"), &gelir_);
    tick(QStringLiteral("Gider Hesapları"), &gider_);
    finishChrome(QStringLiteral("Mükellef_Seçimi"));
    resize(qMax(495, sizeHint().width()), sizeHint().height());  // the chrome's least width
}

void FrmMuhRprTersBakiye::IlkOku()
{
    // Only dates of the working year; the default is its last day.
    const int year = mdlQuxorDB::puYil_int();
    tarih_->setDateRange(QDate(year, 1, 1), QDate(year, 12, 31));
    tarih_->setDate(QDate(year, 12, 31));
}

bool FrmMuhRprTersBakiye::RaporAl()
{
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (!cn)
        return false;
    const WindowKit::BusyCursor wait;
    MdlMuhasebe::TersBakiyeKart k;
    k.tarih = tarih_->date();
    k.bilanco = bilanco_->isChecked();
    k.gelir = gelir_->isChecked();
    k.gider = gider_->isChecked();
    QString error;
    const QString path = MdlMuhasebe::tersBakiyeHazirla(cn, mdlQuxorDB::puCn_ado(2), k, &error);
    if (path.isEmpty()) {
        MuhRapor::mesaj(this, error);
        return false;
    }
    bool shown = false;
    const QString templ = chooseTemplate();
    if (!templ.isEmpty()) {
        ReportJob job;
        job.templatePath = templ;
        job.database = path;
        job.missingText = QStringLiteral("'%1' Dosyası Bulunamadı.");
        const auto firm = [](const char *f) { return MdlQuxorGenel::firmValue(QString::fromUtf8(f)).toString(); };
        job.variables = {{QStringLiteral("_Firma1"), firm("Adı")},
                         {QStringLiteral("_Firma2"), firm("Soyadı")},
                         {QStringLiteral("_Vergi1"), firm("Vergi Daire")},
                         {QStringLiteral("_Vergi2"), firm("Vergi Sicil No")},
                         {QStringLiteral("_Date1"), QDate(k.tarih.year(), 1, 1).toString(QStringLiteral("dd.MM.yyyy"))},
                         {QStringLiteral("_Date2"), k.tarih.toString(QStringLiteral("dd.MM.yyyy"))}};
        shown = runReport(job);
    }
    // the report's work database goes when shown; one left behind is replaced by the next report
    (void)qx::DbConnection::remove(path, cn->engine());
    return shown;
}

void FrmMuhRprTersBakiye::menuClick(const QString &key)
{
    if (key == QStringLiteral("Rapor_Al")) {
        RaporAl();
    } else if (key == QStringLiteral("Mükellef_Seçimi")) {
        if (main_ && MuhMukellef::gMukSecim(main_))
            IlkOku();
    }
}

#include "moc_FrmMuhRprTersBakiye.cpp"
