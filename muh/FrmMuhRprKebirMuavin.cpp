/*
 * Drives one ledger-book window whose mode_ decides which controls exist, which codes count as
 * valid and what the report receives. Construction builds the card, fills it from the chart of
 * accounts and the stored options, then checks the entry numbering. Whether "Rapor_Al" is enabled
 * is decided in one place, kartDegisti, from the account codes and yevNoOk_, and RaporAl takes
 * that state as its precondition. A report run writes its data to a work database, hands it to the
 * template and removes it again. Choosing another taxpayer repeats the filling and both checks.
 */
#include "muh/FrmMuhRprKebirMuavin.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlTool.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhPencere.h"
#include "muh/MuhRapor.h"
#include "muh/core/MdlMuhasebe_Defter.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MuhDb.h"
#include "reports/engine/ReportObjects.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include "ui/forms/CtlDateBox.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

// Any kebirMuavin other than 1 becomes mode 0. The order of the calls matters: the options key is
// set before IlkOku reads options, and buildUi creates the fields and the action that IlkOku and
// kartDegisti use. Filling the fields already fires kartDegisti, but yevNoOk_ is still false then,
// so the report stays disabled until the last call sees the result of the numbering check.
FrmMuhRprKebirMuavin::FrmMuhRprKebirMuavin(int kebirMuavin, FrmMuh_Ana *main, QWidget *parent)
    : ReportWindow(parent ? parent : main, MuhPencere::modul(), QStringLiteral("MUH_KebirMuavin")),
      mode_(kebirMuavin == 1 ? 1 : 0), main_(main)
{
    setWindowTitle(mode_ == 1 ? QStringLiteral("Kebir Defteri") : QStringLiteral("Muavin Defteri"));
    // The mode names the options' section.
    setOptionsKey(mode_ == 1 ? QStringLiteral("KEBIR") : QStringLiteral("MUAVIN"), TaxpayerYear);
    buildUi();
    showDmxItem();
    IlkOku();
    yevNoOk_ = MdlMuhasebe::MUH_YevNo_Kontrol(windowTitle());
    kartDegisti();
}

void FrmMuhRprKebirMuavin::buildUi()
{
    auto *lay = new QVBoxLayout(this);
    makeChrome(QStringLiteral("Muhasebe\\Raporlar\\Kebir Defteri"));
    QMenu *rapor = chrome_->addMenu(QStringLiteral("&Rapor"));
    addItem(rapor, QStringLiteral("Rapor_Al"), QStringLiteral("Rapor Al"), QKeySequence(Qt::CTRL | Qt::Key_R));
    addDmxItem(rapor);
    rapor->addSeparator();
    addItem(rapor, QStringLiteral("Yevmiye_Numaralama"), QStringLiteral("Yevmiye Numaralama"));
    addGoToMenu(QStringLiteral("1 Mükellef Seçimi"));

    auto *box = new QGroupBox(this);
    box->setObjectName(mode_ == 1 ? QStringLiteral("Grid_Kebir") : QStringLiteral("Grid_Muavin"));
    auto *form = new QFormLayout(box);
    lay->addWidget(box);
    addPeriod(form, box, WorkingYear);
    // Adds one account code row: a line edit with a picker button beside it. A general ledger code
    // is held to 3 characters, a subsidiary one to 25.
    const auto code = [&](const QString &key, QLineEdit **out) {
        *out = new QLineEdit(box);
        (*out)->setMaxLength(mode_ == 1 ? 3 : 25);
        (*out)->setObjectName(key);
        fields_.insert(key, *out);
        auto *row = new QWidget(box);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(*out);
        auto *b = new QToolButton(row);
        b->setText(QStringLiteral("…"));
        h->addWidget(b);
        // The click handler outlives this call, so it captures the edit itself and not the
        // parameter `out`.
        QLineEdit *e = *out;
        connect(b, &QToolButton::clicked, this, [this, e] {
            // An empty result from the account list leaves the field as it was.
            const QString c = MdlMuhasebe::MUH_HesapListe(e->text(), false, QString(), QString());
            if (!c.isEmpty()) {
                // The picked code is cut to the field's length: in mode 1 a pick such as "120.01"
                // is entered as "120".
                e->setText(c.left(e->maxLength()));
                kartDegisti();
            }
        });
        connect(e, &QLineEdit::textChanged, this, &FrmMuhRprKebirMuavin::kartDegisti);
        form->addRow(key, row);
    };
    // sonKod_ and tipi_ are created only in mode 1 and fisAck_ only in mode 0. The others stay
    // null, and later code tests these pointers before using them.
    if (mode_ == 1) {
        code(QStringLiteral("İlk Hesap Kodu"), &ilkKod_);
        code(QStringLiteral("Son Hesap Kodu"), &sonKod_);
        tipi_ = new QComboBox(box);
        tipi_->addItem(QStringLiteral("Ana Hesap Bazlı"), QStringLiteral("Ana"));
        tipi_->addItem(QStringLiteral("Detay Hesap Bazlı"), QStringLiteral("Detay"));
        fields_.insert(QStringLiteral("Tipi"), tipi_);
        form->addRow(QStringLiteral("Tipi"), tipi_);
    } else {
        code(QStringLiteral("Hesap Kodu"), &ilkKod_);
        fisAck_ = new QCheckBox(QStringLiteral("Fiş Açıklaması"), box);
        fields_.insert(QStringLiteral("Fiş Açıklaması"), fisAck_);
        form->addRow(fisAck_);
    }
    ayriSayfa_ = new QCheckBox(QStringLiteral("Her Hesap Ayrı Sayfada"), box);
    fields_.insert(QStringLiteral("Her Hesap Ayrı Sayfada"), ayriSayfa_);
    form->addRow(ayriSayfa_);
    finishChrome(QStringLiteral("1 Mükellef Seçimi"));
    resize(qMax(495, sizeHint().width()), sizeHint().height());  // the chrome's least width
}

// Resets the card to the whole working year, the default account codes and the stored options. It
// runs at opening and after a change of taxpayer.
void FrmMuhRprKebirMuavin::IlkOku()
{
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    const int year = mdlQuxorDB::puYil_int();
    ilkTarih_->setDate(QDate(year, 1, 1));
    sonTarih_->setDate(QDate(year, 12, 31));
    qx::DbRows r;
    const QString where = mode_ == 1 ? QStringLiteral(" WHERE ( LEN( [Hesap Kodu] ) = 3 ) ") : QString();
    // An aggregate query returns one row even when no account matches. Its null values then empty
    // the fields, and in mode 1 the length test keeps the report disabled. Mode 0 uses just the
    // lowest code.
    if (cn && MuhDb::rows(cn, QStringLiteral("SELECT MIN( [Hesap Kodu] ), MAX( [Hesap Kodu] ) FROM [MUH_HesapPlani]") + where, {}, &r,
                          nullptr) &&
        !r.rows.empty()) {
        ilkKod_->setText(r.rows.front().value(0).toString());
        if (sonKod_)
            sonKod_->setText(r.rows.front().value(1).toString());
    }
    const auto opt = [this](const char *key, const QVariant &def) { return option(QString::fromUtf8(key), def); };
    ayriSayfa_->setChecked(opt("Her Hesap Ayrı Sayfada", 1).toInt() != 0);
    if (tipi_) {
        const int i = tipi_->findData(opt("Tipi", QStringLiteral("Detay")).toString());
        // findData gives -1 for a stored value the list doesn't have; index 1, "Detay", is taken
        // then.
        tipi_->setCurrentIndex(i < 0 ? 1 : i);
    }
    if (fisAck_)
        fisAck_->setChecked(opt("Fiş Açıklaması", 1).toInt() != 0);
}

// The keys must stay the same as those IlkOku reads, or a stored choice would be lost at the next
// opening.
void FrmMuhRprKebirMuavin::saveOptions()
{
    const auto put = [this](const char *key, const QVariant &v) { setOption(QString::fromUtf8(key), v); };
    put("Her Hesap Ayrı Sayfada", ayriSayfa_->isChecked() ? 1 : 0);
    if (tipi_)
        put("Tipi", tipi_->currentData());
    if (fisAck_)
        put("Fiş Açıklaması", fisAck_->isChecked() ? 1 : 0);
}

// Runs at each change of a code field and whenever yevNoOk_ may have changed. In mode 1 both
// lengths are tested before the first lookup, so a half-typed "12" costs no query.
void FrmMuhRprKebirMuavin::kartDegisti()
{
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    const auto exists = [&](const QString &c) {
        const int k = MdlQuxorGenel::MUH_HesapKontrol(c.trimmed(), cn);
        return k == 1 || k == 2;
    };
    bool ok;
    if (mode_ == 1)
        ok = ilkKod_->text().trimmed().size() == 3 && sonKod_->text().trimmed().size() == 3 && exists(ilkKod_->text()) &&
             exists(sonKod_->text());
    else
        ok = exists(ilkKod_->text());
    actions_.value(QStringLiteral("Rapor_Al"))->setEnabled(ok && yevNoOk_);
}

// Collects the card's choices, has the work database built, and prints from it. Each early return
// comes before that database is handed over, so there is nothing to remove on those paths.
bool FrmMuhRprKebirMuavin::RaporAl()
{
    if (!actions_.value(QStringLiteral("Rapor_Al"))->isEnabled())
        return false;
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (!cn)
        return false;
    const WindowKit::BusyCursor wait;
    const QDate d1 = ilkTarih_->date(), d2 = sonTarih_->date();
    if (!periodCheck(d1, d2))
        return false;
    // The general ledger takes a range of codes as typed. The subsidiary ledger takes one code,
    // put through gsHesapKodOnar, and leaves the second empty.
    const QString c1 = mode_ == 1 ? ilkKod_->text().trimmed() : mdlTool::gsHesapKodOnar(ilkKod_->text());
    const QString c2 = mode_ == 1 ? sonKod_->text().trimmed() : QString();
    const bool ana = tipi_ && tipi_->currentData().toString() == QLatin1String("Ana");
    qx::DbStatus st;
    const QString path = MdlMuhasebe::prReportTempFile_str(cn, mode_, d1, d2, c1, c2, ana, &st);
    if (path.isEmpty()) {
        MuhRapor::mesaj(this, st.message);
        return false;
    }
    // With no template chosen, the printing is skipped but control still reaches the removal of
    // the work database below.
    const QString templ = chooseTemplate();
    bool printed = false;
    if (!templ.isEmpty()) {
        ReportJob job;
        job.templatePath = templ;
        job.connection = QStringLiteral("CN01");
        job.database = path;
        job.outline = 200;
        const bool newPage = ayriSayfa_->isChecked();
        job.variables = {{QStringLiteral("_report"), mode_ == 1 ? QStringLiteral("kebir") : QStringLiteral("muavin")},
                         {QStringLiteral("_firma1"), MdlQuxorGenel::firmValue(QStringLiteral("Adı")).toString()},
                         {QStringLiteral("_firma2"), MdlQuxorGenel::firmValue(QStringLiteral("Soyadı")).toString()},
                         {QStringLiteral("_vergi1"), MdlQuxorGenel::firmValue(QStringLiteral("Vergi Daire")).toString()},
                         {QStringLiteral("_vergi2"), MdlQuxorGenel::firmValue(QStringLiteral("Vergi Sicil No")).toString()},
                         {QStringLiteral("_newPage"), newPage ? 1 : 0}};
        if (mode_ == 1) {
            job.variables.append({QStringLiteral("_tipi"), tipi_->currentData()});
        } else {
            job.variables.append({QStringLiteral("_muavinYaAciklama"), fisAck_->isChecked() ? 1 : 0});
            // The template reads these column names, with code and name given twice, once for the
            // group and once for the row. The running balance is already stored in each row, so
            // the rows must come in their stored sequence for it to add up on paper.
            job.queries = {{QStringLiteral("RS1"),
                            QStringLiteral("SELECT [fld_str_hKodæ] AS GrupKod, [fld_str_hAdiæ] AS GrupAd, [fld_lng_yevNoæ] AS YevNo, "
                                           "[fld_dat_tarihæ] AS Tarih, [fld_str_yaAciklamaæ] AS FisAck, [fld_str_hKodæ] AS HKod, "
                                           "[fld_str_hAdiæ] AS HAd, [fld_str_evrakNoæ] AS EvrakNo, "
                                           "[fld_str_evrakAciklamaæ] AS EvrakAck, [fld_dbl_borcæ] AS Borc, "
                                           "[fld_dbl_alacakæ] AS Alacak, [fld_dbl_runTotalæ] AS Bakiye FROM [tbl_muavinæ] "
                                           "ORDER BY [fld_lng_siraæ]")}};
        }
        // Each account on a new page when asked.
        job.adjust = [newPage](qxr::Report &r) {
            // A template without a band of this name is printed with its own page breaks.
            if (auto *gh = dynamic_cast<qxr::ReportBand *>(r.find(QStringLiteral("GH1"))))
                gh->startNewPage = newPage;
        };
        printed = runReport(job);
    }
    // the report's work database goes when shown; one left behind is replaced by the next report
    (void)qx::DbConnection::remove(path, cn->engine());
    return printed;
}

void FrmMuhRprKebirMuavin::menuClick(const QString &key)
{
    if (key == QStringLiteral("Rapor_Al")) {
        RaporAl();
    } else if (key == QStringLiteral("Yevmiye_Numaralama")) {
        if (!MuhRun::puYazmaYetkisi_bln())
            return;
        const int start = MdlQuxorGenel::firmValue(QStringLiteral("İlk Yevmiye No")).toInt();
        // A result of 0 counts as success and lifts the numbering block without a new check;
        // another result leaves yevNoOk_ as it was.
        if (MdlMuhasebe::puYAnumarala_lng(start, 0, true) == 0) {
            yevNoOk_ = true;
            kartDegisti();
        }
    } else if (key == QStringLiteral("1 Mükellef Seçimi")) {
        // Saved before the switch, because IlkOku overwrites these controls afterwards.
        saveOptions();
        if (main_ && MuhMukellef::gMukSecim(main_)) {
            IlkOku();
            // IlkOku has already fired kartDegisti with the former taxpayer's flag, so the flag is
            // renewed and the state worked out once more.
            yevNoOk_ = MdlMuhasebe::MUH_YevNo_Kontrol(windowTitle());
            kartDegisti();
        }
    }
}

#include "moc_FrmMuhRprKebirMuavin.cpp"
