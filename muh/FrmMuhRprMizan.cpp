#include "muh/FrmMuhRprMizan.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlTool.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Muavin.h"
#include "muh/MuhPencere.h"
#include "muh/MuhRapor.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "reports/data/MdlQuxorOrtakRapor_Mizan.h"
#include "muh/core/MuhDb.h"
#include "reports/engine/ReportObjects.h"

#include <QtCore/QLocale>
#include <QtGui/QActionGroup>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include "ui/forms/CtlDateBox.h"
#include "ui/forms/WindowKit.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("Muhasebe\\Raporlar\\Mizan");

// Grid columns: field, caption, shown.
const struct
{
    const char *field;
    bool shown;
} kColumns[] = {{"Hesap Kodu", true},  {"Hesap Adı", true},   {"Borç", true},       {"Alacak", true},
                {"Bakiye", true},      {"Ana Hesap", false},  {"Borç Bakiye", false}, {"Alacak Bakiye", false},
                {"Özel Kod 1", false}, {"Özel Kod 2", false}, {"Özel Kod 3", false}};

QString standard(double v) { return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v, 'f', 2); }

}  // namespace

FrmMuhRprMizan::FrmMuhRprMizan(FrmMuh_Ana *main, QWidget *parent)
    : ReportWindow(parent ? parent : main, MuhPencere::modul(), QStringLiteral("MUH_Mizan")), main_(main)
{
    setWindowTitle(QStringLiteral("Mizan"));
    setOptionsKey(kSection, UserSettings);
    buildUi();
    loading_ = true;
    keepChecked(QStringLiteral("Seviyelendir"));
    keepChecked(QStringLiteral("Dökümde_TarihSaat"));
    actions_.value(QStringLiteral("DMX_Sep"))->setVisible(showDmxItem());
    loading_ = false;
    IlkOku();
}

FrmMuhRprMizan::~FrmMuhRprMizan()
{
    if (!tmpPath_.isEmpty())
        GridYenile(1);
}

void FrmMuhRprMizan::buildUi()
{
    auto *lay = new QVBoxLayout(this);
    makeChrome(kSection);
    const auto add = [this](QMenu *m, const QString &key, const QString &caption, const QKeySequence &sc = {}, bool check = false) {
        return addItem(m, key, caption, sc, check);
    };
    QMenu *rapor = chrome_->addMenu(QStringLiteral("&Mizan"));
    add(rapor, QStringLiteral("Yazdır"), QStringLiteral("Yazdır"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    QAction *sep = rapor->addSeparator();
    sep->setObjectName(QStringLiteral("DMX_Sep"));
    actions_.insert(QStringLiteral("DMX_Sep"), sep);
    addDmxItem(rapor);
    rapor->addSeparator();
    add(rapor, QStringLiteral("Seviyelendir"), QStringLiteral("Seviyelendir"), {}, true);
    add(rapor, QStringLiteral("Dökümde_TarihSaat"), QStringLiteral("Dökümde Tarih/Saat"), {}, true);
    rapor->addSeparator();
    add(rapor, QStringLiteral("Aylık_Hesap_Detay_Değerleri"), QStringLiteral("Aylık Hesap Detay Değerleri"), Qt::Key_F7);
    add(rapor, QStringLiteral("Kebir/Muavin"), QStringLiteral("Detay (Kebir/Muavin)"), Qt::Key_F8);
    QMenu *tarih = chrome_->addMenu(QStringLiteral("&Tarih Aralıkları"));
    auto *group = new QActionGroup(this);
    static const char *const months[] = {"Yıllık", "Ocak",  "Şubat",  "Mart",  "Nisan",  "Mayıs", "Haziran",
                                         "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};
    for (int i = 0; i <= 12; ++i)
        group->addAction(add(tarih, QStringLiteral("Ay%1").arg(i), QString::fromUtf8(months[i]), {}, true));
    addGoToMenu(QStringLiteral("1 Mükellef Seçimi"));

    auto *split = new QSplitter(this);
    lay->addWidget(split);

    auto *pane = new QGroupBox(QStringLiteral("Mizan Parametreleri"), split);
    pane->setObjectName(QStringLiteral("Mizan Parametreleri"));
    auto *card = new QFormLayout;
    const auto caption = [&](const char *text) { addCaption(card, pane, QString::fromUtf8(text)); };
    const auto text = [&](const QString &key, const QString &label, bool picker) {
        auto *e = new QLineEdit(pane);
        e->setMaxLength(25);
        e->setObjectName(key);
        fields_.insert(key, e);
        connect(e, &QLineEdit::textEdited, this, &FrmMuhRprMizan::kartDegisti);
        if (!picker) {
            card->addRow(label, e);
            return e;
        }
        auto *row = new QWidget(pane);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(e);
        auto *b = new QToolButton(row);
        b->setText(QStringLiteral("…"));
        h->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, e] {
            const QString code = MdlMuhasebe::MUH_HesapListe(mdlTool::gsHesapKodOnar(e->text()), false, QString(), QString());
            if (!code.isEmpty()) {
                e->setText(code);
                kartDegisti();
            }
        });
        card->addRow(label, row);
        return e;
    };
    const auto check = [&](const char *key, QCheckBox **out) {
        *out = new QCheckBox(QString::fromUtf8(key), pane);
        fields_.insert(QString::fromUtf8(key), *out);
        card->addRow(*out);
        connect(*out, &QCheckBox::toggled, this, &FrmMuhRprMizan::kartDegisti);
    };
    addPeriod(card, pane, AnyDate);
    for (CtlDateBox *d : {ilkTarih_, sonTarih_})
        connect(d, &CtlDateBox::dateChanged, this, &FrmMuhRprMizan::kartDegisti);
    caption("Hesap Kodu Aralığı");
    ilkKod_ = text(QStringLiteral("İlk Kod"), QStringLiteral("İlk Kod"), true);
    sonKod_ = text(QStringLiteral("Son Kod"), QStringLiteral("Son Kod"), true);
    caption("Tipi");
    check("Sadece Ana Hesap", &sadeceAna_);
    check("Bakiyesiz Hesap", &bakiyesiz_);
    check("Çalışmayan Hesap", &calismayan_);
    caption("Fiş Tipleri");
    check("Açılış Fişi", &acilis_);
    check("Kapanış Fişi", &kapanis_);
    const char *const groups[] = {"Hesap Özel Kodları", "Fiş Bilgileri Özel Kodları", "Satır Özel Kodları"};
    const char *const prefixes[] = {"HspKod", "FisKod", "StrKod"};
    for (int g = 0; g < 3; ++g) {
        caption(groups[g]);
        for (int i = 0; i < 3; ++i)
            ozel_[g * 3 + i] = text(QString::fromLatin1(prefixes[g]) + QString::number(i + 1),
                                    QStringLiteral("Özel Kod %1").arg(i + 1), false);
    }
    auto *paneLay = new QVBoxLayout(pane);
    paneLay->addLayout(card);
    paneLay->addStretch();
    uygula_ = new QPushButton(QStringLiteral("&Uygula"), pane);
    uygula_->setObjectName(QStringLiteral("Uygula"));
    paneLay->addWidget(uygula_);
    connect(uygula_, &QPushButton::clicked, this, [this] { GridYenile(3); });

    auto *right = new QGroupBox(QStringLiteral("Fiş Listesi"), split);
    auto *rightLay = new QVBoxLayout(right);
    grid_ = new QTableWidget(0, int(std::size(kColumns)), right);
    grid_->setObjectName(QStringLiteral("Mizan"));
    QStringList heads;
    for (const auto &c : kColumns)
        heads << QString::fromUtf8(c.field);
    heads[5] = QStringLiteral("AnaHesap");
    grid_->setHorizontalHeaderLabels(heads);
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        grid_->setColumnHidden(i, !kColumns[i].shown);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->setColumnWidth(0, 110);
    grid_->setColumnWidth(1, 220);
    // Amounts whole up to the largest a line holds (999.999.999.999,99), and
    // the totals of several such, in the bold of the total row.
    QFont bold = grid_->font();
    bold.setBold(true);
    const int amountWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("-9.999.999.999.999,99")) + 16;
    for (int c = 2; c <= 7; ++c)
        grid_->setColumnWidth(c, amountWidth);
    rightLay->addWidget(grid_);
    connect(grid_, &QTableWidget::currentCellChanged, this, &FrmMuhRprMizan::currentRowChanged);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && (now == grid_ || grid_->isAncestorOf(now)))
            currentRowChanged();
        else if (now && isAncestorOf(now))
            actions_.value(QStringLiteral("Kebir/Muavin"))->setEnabled(false);
    });
    split->setStretchFactor(1, 1);
    split->setSizes({300, 640});
    finishChrome(QStringLiteral("1 Mükellef Seçimi"));
    resize(960, 620);
}

void FrmMuhRprMizan::IlkOku()
{
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (!MdlQuxorGenel::MinMaxDateCheck(cn, true))
        return;  // it said what failed
    MdlMuhasebe::MizanKart k = MdlMuhasebe::mizanKartOku(cn, mdlQuxorDB::puYil_int());
    setKart(k);
    GridYenile(1);
}

MdlMuhasebe::MizanKart FrmMuhRprMizan::kart() const
{
    MdlMuhasebe::MizanKart k;
    readPeriod(k);
    k.ilkKod = ilkKod_->text().trimmed();
    k.sonKod = sonKod_->text().trimmed();
    k.sadeceAna = sadeceAna_->isChecked();
    k.bakiyesiz = bakiyesiz_->isChecked();
    k.calismayan = calismayan_->isChecked();
    k.acilis = acilis_->isChecked();
    k.kapanis = kapanis_->isChecked();
    for (int i = 0; i < 3; ++i) {
        k.ozelKod.hesap[i] = ozel_[i]->text();
        k.ozelKod.fis[i] = ozel_[3 + i]->text();
        k.ozelKod.satir[i] = ozel_[6 + i]->text();
    }
    return k;
}

void FrmMuhRprMizan::setKart(const MdlMuhasebe::MizanKart &k)
{
    loading_ = true;
    showPeriod(k);
    ilkKod_->setText(k.ilkKod);
    sonKod_->setText(k.sonKod);
    sadeceAna_->setChecked(k.sadeceAna);
    bakiyesiz_->setChecked(k.bakiyesiz);
    calismayan_->setChecked(k.bakiyesiz && k.calismayan);
    calismayan_->setEnabled(k.bakiyesiz);
    acilis_->setChecked(k.acilis);
    kapanis_->setChecked(k.kapanis);
    for (int i = 0; i < 3; ++i) {
        ozel_[i]->setText(k.ozelKod.hesap[i]);
        ozel_[3 + i]->setText(k.ozelKod.fis[i]);
        ozel_[6 + i]->setText(k.ozelKod.satir[i]);
    }
    loading_ = false;
}

void FrmMuhRprMizan::kartDegisti()
{
    if (loading_)
        return;
    // "Çalışmayan Hesap" only goes with "Bakiyesiz Hesap".
    onlyWith(calismayan_, bakiyesiz_);
    GridYenile(1);
}

void FrmMuhRprMizan::GridYenile(int bits)
{
    uygula_->setEnabled(false);
    WindowKit::BusyCursor busy;
    const MdlMuhasebe::MizanKart k = kart();
    if (bits & 1) {
        grid_->setRowCount(0);
        if (!tmpPath_.isEmpty())
            // a work database left behind is replaced by the next one
            (void)qx::DbConnection::remove(tmpPath_, mdlQuxorDB::puCn_ado(1) ? mdlQuxorDB::puCn_ado(1)->engine() : qx::DbEngine::Sqlite);
        tmpPath_.clear();
    }
    if (bits & 2) {
        const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
        if (periodCheck(k.ilkTarih, k.sonTarih)) {
            qx::DbStatus st;
            tmpPath_ = MdlQuxorOrtakRapor::MUHMizanHazirla(
                k.ilkTarih.toString(QStringLiteral("dd.MM.yyyy")), k.sonTarih.toString(QStringLiteral("dd.MM.yyyy")),
                mdlQuxorDB::puYil_int(), cn, k.fisTipMask(), k.sadeceAna, k.bakiyesiz, k.calismayan, k.ilkKod, k.sonKod,
                k.ozelKod, &st);
            if (tmpPath_.isEmpty())
                MuhRapor::mesaj(this, st.message);
            fillGrid();
        }
        grid_->setFocus();
    }
    actions_.value(QStringLiteral("Yazdır"))->setEnabled(grid_->rowCount() > 1);
    uygula_->setEnabled(tmpPath_.isEmpty());
    busy.release();
    currentRowChanged();
}

void FrmMuhRprMizan::fillGrid()
{
    grid_->setRowCount(0);
    if (tmpPath_.isEmpty())
        return;
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    qx::DbConnectionPtr work = qx::DbConnection::open(tmpPath_, cn ? cn->engine() : qx::DbEngine::Sqlite);
    qx::DbRows r;
    QStringList cols;
    for (const auto &c : kColumns)
        cols << u'[' + QString::fromUtf8(c.field) + u']';
    if (!work || !MuhDb::rows(work, QStringLiteral("SELECT %1 FROM [RPR_Mizan] ORDER BY [Hesap Kodu]").arg(cols.join(u',')), {}, &r, nullptr))
        return;
    work->close();
    const bool level = actions_.value(QStringLiteral("Seviyelendir"))->isChecked();
    grid_->setRowCount(int(r.rows.size()));
    QFont bold = grid_->font();
    bold.setBold(true);
    for (int i = 0; i < int(r.rows.size()); ++i) {
        const auto &row = r.rows[size_t(i)];
        const QString code = row.value(0).toString();
        const int kind = row.value(5).toInt();
        for (int c = 0; c < int(std::size(kColumns)); ++c) {
            QString text;
            if (c >= 2 && c <= 7 && c != 5)
                text = standard(row.value(c).toDouble());
            else
                text = row.value(c).toString();
            if (level && (c == 0 || c == 1) && kind != 2)
                text = MdlMuhasebe::mizanSeviyeli(text, code);
            auto *it = new QTableWidgetItem(text);
            if (c >= 2 && c <= 7)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (kind != 0)
                it->setFont(bold);
            if (kind == 2)
                it->setBackground(QColor(0xdd, 0xe6, 0xf0));
            it->setData(Qt::UserRole, code);
            grid_->setItem(i, c, it);
        }
    }
    if (grid_->rowCount() > 0) {
        grid_->setCurrentCell(grid_->rowCount() - 1, 0);
        grid_->setCurrentCell(0, 0);
    }
}

bool FrmMuhRprMizan::isTotalRow(int row) const
{
    const QTableWidgetItem *it = grid_->item(row, 5);
    return !it || it->text().toInt() == 2;
}

QString FrmMuhRprMizan::currentCode() const
{
    const int row = grid_->currentRow();
    const QTableWidgetItem *it = row >= 0 ? grid_->item(row, 0) : nullptr;
    return it ? it->data(Qt::UserRole).toString() : QString();
}

void FrmMuhRprMizan::currentRowChanged()
{
    const int row = grid_->currentRow();
    const bool on = row >= 0 && !isTotalRow(row);
    actions_.value(QStringLiteral("Kebir/Muavin"))->setEnabled(on);
    actions_.value(QStringLiteral("Aylık_Hesap_Detay_Değerleri"))->setEnabled(on);
}

void FrmMuhRprMizan::menuClick(const QString &key)
{
    if (key == QStringLiteral("Yazdır")) {
        Yazdir();
    } else if (key == QStringLiteral("Seviyelendir")) {
        if (tmpPath_.isEmpty())
            GridYenile(3);
        else
            fillGrid();
    } else if (key.startsWith(QLatin1String("Ay")) && key.mid(2).toInt() >= 0 && key.size() <= 4) {
        const auto [a, b] = MdlMuhasebe::mizanAyAraligi(key.mid(2).toInt(), mdlQuxorDB::puYil_int());
        loading_ = true;
        ilkTarih_->setDate(a);
        sonTarih_->setDate(b);
        loading_ = false;
        GridYenile(1);
    } else if (key == QStringLiteral("Kebir/Muavin")) {
        const int row = grid_->currentRow();
        if (row < 0 || isTotalRow(row))
            return;
        const MdlMuhasebe::MizanKart k = kart();
        MdlMuhasebe::MUH_RprMuavin(currentCode(), k.ilkTarih.toString(QStringLiteral("dd.MM.yyyy")),
                                   k.sonTarih.toString(QStringLiteral("dd.MM.yyyy")), mdlQuxorDB::puCn_ado(1), k.fisTipMask(),
                                   k.ozelKod, this);
    } else if (key == QStringLiteral("Aylık_Hesap_Detay_Değerleri")) {
        const int row = grid_->currentRow();
        if (row >= 0 && !isTotalRow(row))
            MdlMuhasebe::MUH_DetayDeger(currentCode(), mdlQuxorDB::puCn_ado(1));
    } else if (key == QStringLiteral("1 Mükellef Seçimi")) {
        if (main_ && MuhMukellef::gMukSecim(main_))
            IlkOku();
    }
}

bool FrmMuhRprMizan::Yazdir()
{
    if (tmpPath_.isEmpty())
        return false;
    const bool dmx = this->dmx();
    const QString templ = chooseTemplate();
    if (templ.isEmpty())
        return false;
    const MdlMuhasebe::MizanKart k = kart();
    const bool level = actions_.value(QStringLiteral("Seviyelendir"))->isChecked();
    int width = 0;
    {
        const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
        if (qx::DbConnectionPtr work = qx::DbConnection::open(tmpPath_, cn ? cn->engine() : qx::DbEngine::Sqlite)) {
            width = MdlMuhasebe::mizanKodGenisligi(work, level, dmx);
            work->close();
        }
    }
    const auto visible = [this](int col) { return grid_->isColumnHidden(col) ? 0 : -1; };
    ReportJob job;
    job.templatePath = templ;
    job.database = tmpPath_;
    job.missingText = QStringLiteral("'%1' Dosyası Bulunamadı.");
    job.variables = {{QStringLiteral("_Title"), MdlMuhasebe::MizanAck_Hazirla(k, dmx)},
                     {QStringLiteral("_HAdi"), visible(1)},
                     {QStringLiteral("_Bakiye"), visible(4)},
                     {QStringLiteral("_BakiyeB"), visible(6)},
                     {QStringLiteral("_BakiyeA"), visible(7)},
                     {QStringLiteral("_OKod1"), visible(8)},
                     {QStringLiteral("_OKod2"), visible(9)},
                     {QStringLiteral("_OKod3"), visible(10)},
                     {QStringLiteral("_Firma1"), MdlQuxorGenel::firmValue(QStringLiteral("Adı")).toString()},
                     {QStringLiteral("_Firma2"), MdlQuxorGenel::firmValue(QStringLiteral("Soyadı")).toString()},
                     {QStringLiteral("_Vergi1"), MdlQuxorGenel::firmValue(QStringLiteral("Vergi Daire")).toString()},
                     {QStringLiteral("_Vergi2"), MdlQuxorGenel::firmValue(QStringLiteral("Vergi Sicil No")).toString()},
                     {QStringLiteral("_Seviye"), level ? 6 : 0},
                     {QStringLiteral("_OddColor"), 0},
                     {QStringLiteral("_DateTime"), actions_.value(QStringLiteral("Dökümde_TarihSaat"))->isChecked()},
                     {QStringLiteral("_HKodW"), width}};
    const int k1 = dmx ? 1 : 3;
    job.adjust = [k1](qxr::Report &r) {
        r.addFunction(QStringLiteral("function Seviye(kod: String): String"), QStringLiteral("Seviye girintisi"),
                      QStringLiteral("WQFunctions"), [k1](const QVariantList &a) {
                          const QString code = a.value(0).toString();
                          return QVariant(QString(k1 * int(code.count(u'.')), QChar(0x00A0)));
                      });
    };
    WindowKit::BusyCursor busy;
    const bool printed = runReport(job);
    busy.release();
    return printed;
}

#include "moc_FrmMuhRprMizan.cpp"
