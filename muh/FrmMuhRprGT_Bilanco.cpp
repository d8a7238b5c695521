/*
 * Serves two reports from one window class: the income table for form type 1 and the balance sheet
 * for form type 2. The row chosen in the period table is the shared state: donem() and sonTarih()
 * derive from it, and the menu captions, value reads, manual entry and printing all use them.
 * Reading stores period values through the Tablo_ functions, while printing has a report database
 * prepared, runs the template on it and deletes it afterwards. Draft printing additionally wraps
 * the data sets so that alternate rows are shaded. Controls that belong to the balance sheet alone
 * stay null in the income form, so shared code tests them first.
 */
#include "muh/FrmMuhRprGT_Bilanco.h"

#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "muh/FrmMuhDipNot.h"
#include "muh/FrmMuhToolGrid.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MuhPencere.h"
#include "muh/MuhRapor.h"
#include "muh/core/MdlMuhasebe_Defter.h"
#include "muh/core/MdlMuhasebe_DipNot.h"
#include "muh/core/MdlMuhasebe_Tablo.h"
#include "muh/core/MdlMuhasebe_TabloRapor.h"
#include "reports/engine/ReportObjects.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Compared with the chosen period's last day in two places: it enables the "Düzeltme Sonrası" box
// and triggers the second balance sheet read.
const QDate kEnf2023(2023, 12, 31);

// A master data band's rows with every other row shaded: the band's views
// take the shade before the odd rows are placed, their own fill before the
// even ones.
class TbZebraDataSet : public qxr::ReportDataSet
{
public:
    // The fills are copied at construction, before a row is painted, so own_[i] is the template's
    // fill of views_[i]. The views are borrowed from the report and have to outlive this object.
    TbZebraDataSet(std::shared_ptr<qxr::ReportDataSet> in, std::vector<qxr::ReportView *> views)
        : in_(std::move(in)), views_(std::move(views))
    {
        for (qxr::ReportView *v : views_)
            own_.push_back(v->fill);
    }
    bool first(QString *error) override
    {
        // Counting restarts with each pass, so a report that runs through the data again begins
        // with an unshaded row once more.
        row_ = 0;
        const bool ok = in_->first(error);
        paint();
        return ok;
    }
    void next() override
    {
        // The data moves first and the paint follows, because the fill has to suit the row that is
        // placed next.
        in_->next();
        ++row_;
        paint();
    }
    bool eof() const override { return in_->eof(); }
    QStringList fieldNames() const override { return in_->fieldNames(); }
    QVariant value(int field) const override { return in_->value(field); }
    void close() override { in_->close(); }
    bool isOpened() const override { return in_->isOpened(); }

private:
    void paint()
    {
        // Rows count from 0: rows 0, 2 and 4 get the template's fill back, rows 1 and 3 the light
        // grey. Restoring own_[i] is what keeps the grey from sticking.
        for (size_t i = 0; i < views_.size(); ++i)
            views_[i]->fill = row_ % 2 ? QColor(0xEE, 0xEE, 0xEE) : own_[i];
    }
    std::shared_ptr<qxr::ReportDataSet> in_;
    std::vector<qxr::ReportView *> views_;
    std::vector<QColor> own_;
    int row_ = 0;
};

QString tbTarih(const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

}  // namespace

// A form type other than 2 is treated as 1, in the report name as well as in formTip_, so later
// code has two cases to tell apart. Without a parent the main window takes that place.
FrmMuhRprGT_Bilanco::FrmMuhRprGT_Bilanco(int formTip, FrmMuh_Ana *main, QWidget *parent)
    : ReportWindow(parent ? parent : main, MuhPencere::modul(),
                   formTip == 2 ? QStringLiteral("muh_bilanco") : QStringLiteral("MUH_GTablo")),
      formTip_(formTip == 2 ? 2 : 1), main_(main)
{
    setObjectName(QStringLiteral("FrmMuhRprGT_Bilanco"));
    setWindowTitle(formTip_ == 2 ? QStringLiteral("Bilanço") : QStringLiteral("Gelir Tablosu"));
    // The controls have to exist before GridEX1_Oku() fills the period table and adjusts the
    // options.
    buildUi();
    GridEX1_Oku();
}

void FrmMuhRprGT_Bilanco::buildUi()
{
    // Decides which parts are built. In the income form aktifPasif_ and duzeltme_ are never
    // created and remain null.
    const bool bilanco = formTip_ == 2;
    auto *lay = new QVBoxLayout(this);
    makeChrome(bilanco ? QStringLiteral("Muhasebe\\Raporlar\\Bilanço") : QStringLiteral("Muhasebe\\Raporlar\\Gelir Tablosu"));
    QMenu *secim = chrome_->addMenu(QStringLiteral("&Seçim"));
    const QString name = bilanco ? QStringLiteral("Bilanço") : QStringLiteral("Gelir Tablosu");
    addItem(secim, QStringLiteral("Rapor_Taslak"), name + QStringLiteral(" (Taslak) Hazırla"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    addItem(secim, QStringLiteral("Rapor_Standart"), name + QStringLiteral(" (Standart) Hazırla"));
    secim->addSeparator();
    if (bilanco)
        addItem(secim, QStringLiteral("Oku_Önceki_Yıl_Açılış"), QStringLiteral("Oku (Önceki Yıl Açılış Fişinden)"));
    addItem(secim, QStringLiteral("Oku_Dönem_Değerleri"), QStringLiteral("Oku (Dönem Değerleri)"), QKeySequence(Qt::CTRL | Qt::Key_D));
    if (!bilanco)
        addItem(secim, QStringLiteral("Oku_Dönem_Vergi_Karşılığı"), QStringLiteral("Oku (Dönem Vergi Karşılığı)"),
                QKeySequence(Qt::CTRL | Qt::Key_V));
    secim->addSeparator();
    addItem(secim, QStringLiteral("Manuel_Önceki_Yıl"), QStringLiteral("Manuel (Önceki Yıl)"));
    addItem(secim, QStringLiteral("Manuel_Cari_Yıl"), QStringLiteral("Manuel (Cari Yıl)"));
    secim->addSeparator();
    addItem(secim, QStringLiteral("Dip_Not_Tanımları"), QStringLiteral("Dip Not Tanımları"), QKeySequence(Qt::CTRL | Qt::Key_T));
    // The captions name the year and the period, so they are written again whenever the menu
    // opens.
    connect(secim, &QMenu::aboutToShow, this, &FrmMuhRprGT_Bilanco::menuCaptions);
    addGoToMenu(QStringLiteral("Mükellef_Seçimi"));
    MuhPencere::aracVeModulMenuleri(chrome_, [this](QMenu *m, const QString &key, const QString &caption, const QKeySequence &sc) {
        addItem(m, key, caption, sc);
    });

    periods_ = new QTableWidget(4, 5, this);
    periods_->setObjectName(QStringLiteral("GridEX1"));
    periods_->setHorizontalHeaderLabels({QStringLiteral("Id"), QStringLiteral("Dönem"), QStringLiteral("İlk Tarih"),
                                         QStringLiteral("Son Tarih"), QStringLiteral("Dönem Aralığı")});
    periods_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    periods_->setSelectionBehavior(QAbstractItemView::SelectRows);
    periods_->setSelectionMode(QAbstractItemView::SingleSelection);
    periods_->verticalHeader()->setVisible(false);
    periods_->verticalHeader()->setDefaultSectionSize(22);
    periods_->horizontalHeader()->setStretchLastSection(true);
    periods_->setColumnWidth(0, 36);
    periods_->setColumnWidth(1, 70);
    periods_->setColumnWidth(2, 90);
    periods_->setColumnWidth(3, 90);
    // Four rows of 22 make 88, and with the header's height and 4 for the frame all periods show
    // without scrolling.
    periods_->setFixedHeight(4 * 22 + periods_->horizontalHeader()->sizeHint().height() + 4);
    lay->addWidget(periods_);
    // The signal also fires when the cell changes within a row; only a change of row means another
    // period.
    connect(periods_, &QTableWidget::currentCellChanged, this, [this](int row, int, int last, int) {
        if (row != last)
            cGridEX1_RowChange();
    });

    auto *card = new QGroupBox(bilanco ? QStringLiteral("Grid_Bil") : QStringLiteral("Grid_GT"), this);
    card->setObjectName(bilanco ? QStringLiteral("Grid_Bil") : QStringLiteral("Grid_GT"));
    card->setTitle(QString());
    auto *form = new QFormLayout(card);
    tip_ = new QComboBox(card);
    // The second argument is the value the code works with: prMenuReport() and prGrid2read() look
    // for "Ana" and "Detay", so the visible caption can change freely.
    tip_->addItem(QStringLiteral("Ana Başlık"), QStringLiteral("Ana"));
    tip_->addItem(QStringLiteral("Ana Başlık + Detay"), QStringLiteral("Detay"));
    fields_.insert(QStringLiteral("Tip"), tip_);
    form->addRow(QStringLiteral("Tip"), tip_);
    if (bilanco) {
        aktifPasif_ = new QComboBox(card);
        aktifPasif_->addItems({QStringLiteral("Alt Alta"), QStringLiteral("Yan Yana")});
        fields_.insert(QStringLiteral("AktifPasif"), aktifPasif_);
        form->addRow(QStringLiteral("Aktif - Pasif"), aktifPasif_);
    }
    // The caption doubles as the key in fields_, so rewording a box also renames its entry there.
    const auto check = [&](const char *caption) {
        auto *c = new QCheckBox(QString::fromUtf8(caption), card);
        fields_.insert(QString::fromUtf8(caption), c);
        form->addRow(c);
        return c;
    };
    calismayan_ = check("Çalışmayan Hesaplar");
    oncekiYil_ = check("Önceki Yıl");
    if (bilanco)
        duzeltme_ = check("Düzeltme Sonrası");
    dipNot_ = check("Dip Not");
    lay->addWidget(card);
    lay->addStretch(1);
    // Sets the start values, so it has to follow the creation of the last option box.
    prGrid2read();
    finishChrome(QStringLiteral("Mükellef_Seçimi"));
    periods_->setFocus();  // the period is chosen first, with the arrow keys
    // Takes the layout's wish but never less than 495 by 420.
    resize(qMax(495, sizeHint().width()), qMax(420, sizeHint().height()));
}

void FrmMuhRprGT_Bilanco::prGrid2read()
{
    // The option row's start values.
    tip_->setCurrentIndex(tip_->findData(QStringLiteral("Detay")));
    if (aktifPasif_)
        aktifPasif_->setCurrentText(QStringLiteral("Alt Alta"));
    calismayan_->setChecked(false);
    oncekiYil_->setChecked(true);
    if (duzeltme_)
        duzeltme_->setChecked(false);
    dipNot_->setChecked(false);
}

// Each period starts on 1 January and they differ in their last day, so the values are cumulative:
// period 3 of 2024 counts from 01.01.2024.
void FrmMuhRprGT_Bilanco::GridEX1_Oku()
{
    const int yil = mdlQuxorDB::puYil_int();
    // The current row is -1 before the first fill, which becomes 0. On a refill after a year
    // change the chosen period is kept.
    const int keep = qMax(0, periods_->currentRow());
    for (int p = 1; p <= 4; ++p) {
        const QDate first(yil, 1, 1), last = MdlMuhasebe::tabloDonemSonu(yil, p);
        const QStringList cells = {QString::number(p), QStringLiteral("Dönem"), tbTarih(first), tbTarih(last),
                                   tbTarih(first) + QStringLiteral(" - ") + tbTarih(last)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *it = new QTableWidgetItem(cells.at(c));
            // The two date columns carry the date itself beside the text, so sonTarih() need not
            // parse the display format.
            it->setData(Qt::UserRole, c == 2 ? QVariant(first) : c == 3 ? QVariant(last) : QVariant());
            // The table takes ownership and deletes the item that was in the cell, so refilling
            // leaves nothing behind.
            periods_->setItem(p - 1, c, it);
        }
    }
    periods_->setCurrentCell(keep, 1);
    // Called directly because setCurrentCell() sends no signal when the cell stays the same, while
    // the year behind it may have changed.
    cGridEX1_RowChange();
}

// Row 0 is period 1 and row 3 is period 4. With no row chosen, -1 gives 0, which is raised to 1,
// so callers can use donem() - 1 as a row.
int FrmMuhRprGT_Bilanco::donem() const { return qBound(1, periods_->currentRow() + 1, 4); }

QDate FrmMuhRprGT_Bilanco::sonTarih() const
{
    const QTableWidgetItem *it = periods_->item(donem() - 1, 3);
    // An invalid date equals no real one, so the comparisons with kEnf2023 simply fail.
    return it ? it->data(Qt::UserRole).toDate() : QDate();
}

void FrmMuhRprGT_Bilanco::cGridEX1_RowChange()
{
    // Only the 2023 year end has a column after its inflation adjustment.
    if (duzeltme_) {
        const bool on = sonTarih() == kEnf2023;
        // The tick is removed before the box is disabled, so a choice made for that year end does
        // not stay behind in another period.
        if (!on)
            duzeltme_->setChecked(false);
        duzeltme_->setEnabled(on);
    }
    menuCaptions();
}

void FrmMuhRprGT_Bilanco::menuCaptions()
{
    // For 2024 and period 2 the manual entries read "2023 Yılı 2. Dönem" and "2024 Yılı 2. Dönem":
    // the previous year keeps the same period number.
    const int y = mdlQuxorDB::puYil_int(), p = donem();
    const auto set = [this](const char *key, const QString &caption) {
        // The two forms have different entries, the opening voucher in one and the tax provision
        // in the other, so a key without an action is passed over.
        if (QAction *a = action(QString::fromUtf8(key)))
            a->setText(caption);
    };
    set("Oku_Dönem_Değerleri", QStringLiteral("Oku (%1 Yılı %2. Dönem Değerleri)").arg(y).arg(p));
    set("Oku_Dönem_Vergi_Karşılığı", QStringLiteral("Oku (%1 Yılı %2. Dönem Vergi Karşılığı)").arg(y).arg(p));
    set("Manuel_Önceki_Yıl", QStringLiteral("Manuel (%1 Yılı %2. Dönem Değerleri)").arg(y - 1).arg(p));
    set("Manuel_Cari_Yıl", QStringLiteral("Manuel (%1 Yılı %2. Dönem Değerleri)").arg(y).arg(p));
    set("Oku_Önceki_Yıl_Açılış", QStringLiteral("Oku (%1 Yılı 4. Dönem Değerleri %2 Yılı Açılış Fişinden)").arg(y - 1).arg(y));
}

void FrmMuhRprGT_Bilanco::prMenuRead()
{
    QX_TRACE("FrmMuhRprGT_Bilanco", "prMenuRead");
    const QString pre = periods_->item(donem() - 1, 4)->text();
    if (!MuhRapor::soru(this, windowTitle(), pre + QStringLiteral("  Dönem Değerleri Okunacak Eminmisiniz?")))
        return;
    qx::DbStatus st;
    // Created after the question, so the user answers it with the normal cursor.
    const WindowKit::BusyCursor wait;
    if (formTip_ == 1) {
        // Three outcomes: 0 means values were stored, 1 that the period had none, and anything
        // else is a failure whose text is in st.
        const int r = MdlMuhasebe::Tablo_GelirOku(donem(), false, &st);
        MuhRapor::mesaj(this, r == 0   ? QStringLiteral("Dönem Değerleri Atandı.")
                              : r == 1 ? QStringLiteral("Dönem Değerleri Bulunamadı.")
                                       : st.message);
        return;
    }
    bool ok = MdlMuhasebe::Tablo_BilancoOku(donem(), &st);
    // At this year end a second read follows for the adjusted column, but only if the first
    // succeeded. st thus carries the error of the read that failed, and success is reported when
    // both went well.
    if (ok && sonTarih() == kEnf2023)
        ok = MdlMuhasebe::Tablo_BilancoOku(QStringLiteral("fld_00_enflasyonæ"), &st);
    MuhRapor::mesaj(this, ok ? QStringLiteral("Dönem Değerleri Atandı.") : st.message);
}

QString FrmMuhRprGT_Bilanco::templatePath() const
{
    return MdlMuhasebe::muhRaporKlasoru() + (formTip_ == 2 ? QStringLiteral("muh_bilanco.qxr") : QStringLiteral("MUH_GTablo.qxr"));
}

// Works on the loaded report before it is shown and uses no window state, only its arguments and
// the report's variables. Pages with other names than the two layouts keep their visibility.
void FrmMuhRprGT_Bilanco::applyLayout(qxr::Report &report, bool sideBySide, bool zebra)
{
    for (qxr::ReportPage *p : report.pages()) {
        if (p->name.compare(QLatin1String("PG_AltAlta"), Qt::CaseInsensitive) == 0)
            p->visible = !sideBySide;
        else if (p->name.compare(QLatin1String("PG_YanYana"), Qt::CaseInsensitive) == 0)
            p->visible = sideBySide;
        // The notes print only when asked.
        for (const auto &b : p->children())
            if (b->kind() == qxr::ObjectKind::Band && b->name.startsWith(QLatin1String("DN")))
                b->visible = report.variable(QStringLiteral("_ISDipNot")).toBool();
        // A hidden page is not printed, so its bands need no shading.
        if (!zebra || !p->visible)
            continue;
        for (const auto &b : p->children()) {
            if (b->kind() != qxr::ObjectKind::Band)
                continue;
            auto *band = static_cast<qxr::ReportBand *>(b.get());
            // Shading suits only bands that repeat per record of a named data set; the note bands,
            // whose names begin with "DN", are left plain.
            if (band->bandKind != qxr::BandKind::MasterData || band->dataSetName.isEmpty() || band->name.startsWith(QLatin1String("DN")))
                continue;
            std::shared_ptr<qxr::ReportDataSet> in = report.dataSet(band->dataSetName);
            if (!in)
                continue;
            std::vector<qxr::ReportView *> views;
            // Only children that report themselves as views are collected, which is what makes the
            // cast valid.
            for (const auto &v : band->children())
                if (v->isView())
                    views.push_back(static_cast<qxr::ReportView *>(v.get()));
            // The wrapper takes the original's name and place, so the band, which refers to its
            // data by name, gets the wrapper, while the wrapper keeps the original alive. If two
            // bands share a data set, the second wrapper encloses the first, and each paints its
            // own band's views.
            auto z = std::make_shared<TbZebraDataSet>(in, views);
            z->name = band->dataSetName;
            report.attachDataSet(band->dataSetName, z);
        }
    }
}

// Returns false if the database could not be prepared or the report did not run. The zebra
// argument is the one difference between draft and standard printing.
bool FrmMuhRprGT_Bilanco::prMenuReport(bool zebra)
{
    QX_TRACE("FrmMuhRprGT_Bilanco", formTip_ == 2 ? "prReportBilanco" : "prReportGelir");
    const bool bilanco = formTip_ == 2;
    const WindowKit::BusyCursor wait;
    MdlMuhasebe::TabloRaporSecenek s;
    s.formTip = formTip_;
    s.yil = mdlQuxorDB::puYil_int();
    s.donem = donem();
    s.ana = tip_->currentData().toString() == QLatin1String("Ana");
    s.calismayan = calismayan_->isChecked();
    s.oncekiYil = oncekiYil_->isChecked();
    // The note text is fetched only for a balance sheet with the notes ticked; otherwise it stays
    // empty.
    const QString notes = bilanco && dipNot_->isChecked() ? MdlMuhasebe::Bilanco_DipNotText(s.donem, QStringLiteral(" "), QStringLiteral(" "))
                                                          : QString();
    QString err;
    const QString path = MdlMuhasebe::tabloRaporHazirla(s, &err);
    // An empty path signals failure, with the reason in err; no report database is passed on, so
    // there is nothing to remove.
    if (path.isEmpty()) {
        MuhRapor::mesaj(this, err);
        return false;
    }
    ReportJob job;
    job.templatePath = templatePath();
    job.connection = bilanco ? QStringLiteral("CN1") : QStringLiteral("Cn1");
    job.database = path;
    job.missingText = QStringLiteral("'%1' Dosyası bulunamadı!..");
    const auto firm = [](const char *f) { return MdlQuxorGenel::firmValue(QString::fromUtf8(f)).toString(); };
    // applyLayout() reads "_ISDipNot" back from the report to show or hide the note bands, so its
    // name has to match there.
    job.variables = {{QStringLiteral("_FirmaAdi"), firm("Adı")},
                     {QStringLiteral("_FirmaSoyadi"), firm("Soyadı")},
                     {QStringLiteral("_FirmaVDaire"), firm("Vergi Daire")},
                     {QStringLiteral("_FirmaVscl"), firm("Vergi Sicil No")},
                     {QStringLiteral("_ISOncekiYil"), oncekiYil_->isChecked()},
                     {QStringLiteral("_ISDipNot"), dipNot_->isChecked()},
                     {QStringLiteral("_Title"), periods_->item(s.donem - 1, 4)->text()},
                     {QStringLiteral("_ISZebra"), zebra}};
    // The form type is tested first because aktifPasif_ is null in the income form; that form
    // always prints one below the other.
    const bool sideBySide = bilanco && aktifPasif_->currentText() == QLatin1String("Yan Yana");
    if (bilanco) {
        job.variables << QPair<QString, QVariant>(QStringLiteral("_AktifPasif"), aktifPasif_->currentText())
                      << QPair<QString, QVariant>(QStringLiteral("_dipNot"), notes)
                      << QPair<QString, QVariant>(QStringLiteral("_ISEnflasyon"), duzeltme_->isChecked() && duzeltme_->isEnabled());
    }
    // The two flags are captured by value, and the window itself is not needed inside.
    job.adjust = [sideBySide, zebra](qxr::Report &r) { applyLayout(r, sideBySide, zebra); };
    const bool shown = runReport(job);
    // The report database goes once the preview has closed, or when the
    // template could not be loaded (one left behind is replaced by the next).
    (void)qx::DbConnection::remove(path, mdlQuxorDB::puCn_ado(1)->engine());
    return shown;
}

// The year comes from the menu entry and the period from the table: with 2024 open on period 3,
// the previous year entry edits period 3 of 2023.
void FrmMuhRprGT_Bilanco::prManuel(int yil)
{
    if (formTip_ == 2)
        prManuelBilanco(yil, donem());
    else
        prManuelGelir(yil, donem());
}

void FrmMuhRprGT_Bilanco::prManuelGelir(int yil, int donem) { MuhToolGrid::tabloManuel(this, 1, yil, donem); }

void FrmMuhRprGT_Bilanco::prManuelBilanco(int yil, int donem) { MuhToolGrid::tabloManuel(this, 2, yil, donem); }

void FrmMuhRprGT_Bilanco::prMukSecim()
{
    // The period table depends on the year alone, so it is refilled only when the year differs.
    // The old year has to be noted before the choice, which may replace it.
    const int before = mdlQuxorDB::puYil_int();
    if (main_ && MuhMukellef::gMukSecim(main_) && mdlQuxorDB::puYil_int() != before)
        GridEX1_Oku();
}

void FrmMuhRprGT_Bilanco::menuClick(const QString &key)
{
    if (key == QLatin1String("Rapor_Taslak")) {
        prMenuReport(true);
    } else if (key == QLatin1String("Rapor_Standart")) {
        prMenuReport(false);
    } else if (key == QStringLiteral("Oku_Dönem_Değerleri")) {
        prMenuRead();
    } else if (key == QStringLiteral("Oku_Dönem_Vergi_Karşılığı")) {
        qx::DbStatus st;
        // Only a negative result is reported here; 0 and 1 pass without a message, unlike in
        // prMenuRead().
        if (MdlMuhasebe::Tablo_GelirOku(donem(), true, &st) < 0)
            MuhRapor::mesaj(this, st.message);
    } else if (key == QStringLiteral("Oku_Önceki_Yıl_Açılış")) {
        qx::DbStatus st;
        if (!MdlMuhasebe::prMenuReadAcilis(&st))
            MuhRapor::mesaj(this, st.message);
    } else if (key == QStringLiteral("Manuel_Önceki_Yıl")) {
        prManuel(mdlQuxorDB::puYil_int() - 1);
    } else if (key == QStringLiteral("Manuel_Cari_Yıl")) {
        prManuel(mdlQuxorDB::puYil_int());
    } else if (key == QStringLiteral("Dip_Not_Tanımları")) {
        MuhDipNot::MUH_Dipnot(this, formTip_, donem());
    } else if (key == QStringLiteral("Mükellef_Seçimi")) {
        prMukSecim();
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        // The key is checked first, so a tool that is not available leads to a notice naming it.
        if (MdlWQForm::hasTool(key))
            MdlWQForm::gAracAl(key);
        else
            MdlWQForm::gNotInThisVersion(key, windowTitle());
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        // The window closes only after the module change was accepted.
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    }
}

namespace MuhTabloPencere {

namespace {
void tbAc(FrmMuh_Ana &main, int formTip)
{
    FrmMuhRprGT_Bilanco w(formTip, &main);
    // Blocks until the window closes; the main window then continues with the module chosen in the
    // meantime.
    w.runModal();
    main.ModulYonlendir();
}
}  // namespace

void gelirTablosu(FrmMuh_Ana &main) { tbAc(main, 1); }
void bilanco(FrmMuh_Ana &main) { tbAc(main, 2); }

}  // namespace MuhTabloPencere

#include "moc_FrmMuhRprGT_Bilanco.cpp"
