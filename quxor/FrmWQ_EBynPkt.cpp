#include "quxor/FrmWQ_EBynPkt.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace DeclarationPackage;

namespace {

std::function<QDateTime()> &packageClock()
{
    static std::function<QDateTime()> c;
    return c;
}

QVariant dateCell(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

}  // namespace

void FrmWQ_EBynPkt::setClock(std::function<QDateTime()> c)
{
    packageClock() = std::move(c);
}

FrmWQ_EBynPkt::FrmWQ_EBynPkt(const QString &kulKod, const QString &statusText, QWidget *parent)
    : QDialog(parent), kulKod_(kulKod)
{
    QX_TRACE("FrmWQ_EBynPkt", "Form_Load");
    setObjectName(QStringLiteral("FrmWQ_EBynPkt"));
    setWindowTitle(QStringLiteral("E-Beyanname Paketi Oluşturma"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setMinimumSize(440, 440);
    resize(860, 520);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    auto *split = new QWidget(this);
    auto *splitLay = new QHBoxLayout(split);
    splitLay->setContentsMargins(0, 0, 0, 0);
    auto *side = new QWidget(split);
    auto *sideLay = new QVBoxLayout(side);
    sideLay->setContentsMargins(0, 0, 0, 0);
    sideLay->addWidget(new QLabel(QStringLiteral("Beyan Tipi"), side));
    kinds_ = new QListWidget(side);
    kinds_->setObjectName(QStringLiteral("GridBeyanTip"));
    kinds_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    kinds_->setSortingEnabled(true);
    sideLay->addWidget(kinds_, 1);
    sideLay->addWidget(new QLabel(QStringLiteral("Dönemi"), side));
    months_ = new QListWidget(side);
    months_->setObjectName(QStringLiteral("GridAylar"));
    sideLay->addWidget(months_, 1);
    side->setMinimumWidth(100);
    side->setMaximumWidth(150);
    splitLay->addWidget(side);

    auto *main = new QWidget(split);
    auto *mainLay = new QVBoxLayout(main);
    mainLay->setContentsMargins(0, 0, 0, 0);
    grid_ = new GridControl(main);
    grid_->setObjectName(QStringLiteral("GridXML"));
    const struct { const char *key; const char *caption; int width; } cols[] = {
        {"Check", "", 500},           {"BeyanTipi", "Beyanname Tipi", 1800}, {"Modül", "Modül", 1400},
        {"Mükellef", "Mükellef", 1600}, {"İlk Tarih", "İlk Tarih", 1300},    {"Son Tarih", "Son Tarih", 1300},
        {"Dosya Adı", "Dosya Adı", 4000}};
    for (const auto &c : cols) {
        GridColumn *col = grid_->columns().add(QString::fromUtf8(c.key));
        col->setCaption(QString::fromUtf8(c.caption));
        col->setWidth(c.width);
        if (QLatin1String(c.key) == QLatin1String("Check")) {
            col->setColumnType(GridCodes::ColCheckBox);
            col->setEditType(GridCodes::EditCheckBox);
            col->setFrozen(true);
            col->setHeaderToolTip(QStringLiteral("Tümünü seç / bırak"));
        } else {
            col->setEditType(GridCodes::EditNone);
        }
        if (c.width == 1300)
            col->setFormat(QStringLiteral("dd.MM.yyyy"));
        if (QString::fromUtf8(c.key) == QStringLiteral("Dosya Adı"))
            col->setVisible(false);
    }
    grid_->setDataMode(99);
    mainLay->addWidget(grid_, 1);
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->setUbIsData(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdYenile_ = new QPushButton(QStringLiteral("Ye&nile"), main);
    cmdYenile_->setObjectName(QStringLiteral("CmdYenile"));
    cmdPaket_ = new QPushButton(QStringLiteral("&Paket Oluştur"), main);
    cmdPaket_->setObjectName(QStringLiteral("CmdPaket"));
    buttons->addWidget(cmdYenile_);
    buttons->addWidget(cmdPaket_);
    mainLay->addLayout(buttons);
    splitLay->addWidget(main, 1);
    lay->addWidget(split, 1);
    status_ = new QLabel(statusText, this);
    status_->setObjectName(QStringLiteral("StatusBar"));
    lay->addWidget(status_);

    connect(kinds_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!rebuilding_)
            SeciliBeyanAta();
    });
    connect(months_, &QListWidget::currentRowChanged, this, [this] {
        if (!rebuilding_)
            EBeyanDoldur();
    });
    connect(cmdYenile_, &QPushButton::clicked, this, &FrmWQ_EBynPkt::ps_xxx_refresh);
    connect(cmdPaket_, &QPushButton::clicked, this, [this] {
        if (!grid_->endCellEdit(true))
            return;  // the refused value stays in its editor, named by the grid
        Paketle();
    });
    connect(gx_, &clsGridEX::columnHeaderClick, this, [this](GridColumn *c) {
        if (c && c->key() == QLatin1String("Check"))
            toggleAll();
    });

    TumDosyalariAl();
    QCoreApplication::processEvents();
    BeyanTipDoldur();
    grid_->setFocus();
}

QString FrmWQ_EBynPkt::statusText() const
{
    return status_->text();
}

void FrmWQ_EBynPkt::ps_xxx_refresh()
{
    QX_TRACE("FrmWQ_EBynPkt", "ps_xxx_refresh");
    gx_->ubErase();
    (void)gx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    TumDosyalariAl();
    BeyanTipDoldur();
}

void FrmWQ_EBynPkt::TumDosyalariAl()
{
    all_ = scan(xmlFolder(mdlQuxorDB::puDataRoot_str()), kulKod_);
}

void FrmWQ_EBynPkt::BeyanTipDoldur()
{
    rebuilding_ = true;
    kinds_->clear();
    for (const QString &k : kinds(all_))
        kinds_->addItem(k);
    if (kinds_->count() > 0)
        kinds_->item(0)->setSelected(true);
    rebuilding_ = false;
    cmdPaket_->setEnabled(kinds_->count() > 0);
    SeciliBeyanAta();
}

void FrmWQ_EBynPkt::SeciliBeyanAta()
{
    (void)grid_->endCellEdit(true);  // a refused row was named; the values are read as the grid holds them
    selectedKinds_.clear();
    for (int i = 0; i < kinds_->count(); ++i)
        if (kinds_->item(i)->isSelected())
            selectedKinds_ << kinds_->item(i)->text();
    AylariDoldur();
    EBeyanDoldur();
}

void FrmWQ_EBynPkt::AylariDoldur()
{
    rebuilding_ = true;
    months_->clear();
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    for (int m : months(all_, selectedKinds_)) {
        auto *it = new QListWidgetItem(tr.monthName(m, QLocale::LongFormat), months_);
        it->setData(Qt::UserRole, m);
    }
    if (months_->count() > 0)
        months_->setCurrentRow(0);
    rebuilding_ = false;
}

void FrmWQ_EBynPkt::EBeyanDoldur()
{
    allOn_ = false;
    gx_->ubErase();
    shown_.clear();
    if (QListWidgetItem *it = months_->currentItem())
        shown_ = filesOfMonth(all_, selectedKinds_, kulKod_, it->data(Qt::UserRole).toInt());
    for (const DeclarationFile &f : std::as_const(shown_))
        gx_->ubRowAdd({false, f.kind, f.module, f.taxpayer, dateCell(f.first), dateCell(f.last), f.fileName});
    (void)gx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
}

void FrmWQ_EBynPkt::toggleAll()
{
    allOn_ = !allOn_;
    for (int r = 1; r <= gx_->ubItemCount(); ++r)
        gx_->setUbValues(QStringLiteral("Check"), r, allOn_);
    (void)gx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
}

QList<DeclarationFile> FrmWQ_EBynPkt::tickedFiles()
{
    (void)grid_->commitCurrentRow();  // a refused row was named; the values are read as the grid holds them
    QList<DeclarationFile> out;
    for (int r = 1; r <= gx_->ubItemCount() && r <= shown_.size(); ++r)
        if (gx_->ubValues(QStringLiteral("Check"), r).toBool())
            out << shown_.at(r - 1);
    return out;
}

QString FrmWQ_EBynPkt::Paketle()
{
    QX_TRACE("FrmWQ_EBynPkt", "Paketle");
    if (months_->count() == 0)
        return QString();
    const QList<DeclarationFile> files = tickedFiles();
    if (files.isEmpty())
        return QString();
    if (files.size() > 5
        && MdlWQForm::MsgBoxEX(QStringLiteral("5 adet dosyadan fazla paketlenmek isteniyor.\r\nDevam etmek istiyor musunuz?"),
                               QString(), QString(), QString(), 4, 32, 7, 1000520, 3)
               != 6)
        return QString();
    const QString root = mdlQuxorDB::puDataRoot_str();
    const QString folder = packageFolder(root);
    QDir().mkpath(folder);
    const QString path = folder + packageName(kulKod_, packageClock() ? packageClock()() : QDateTime::currentDateTime());
    // A package of the same name stays until the new one is whole.
    if (QFile::exists(path)
        && MdlWQForm::MsgBoxEX(QStringLiteral("Böyle bir dosya zaten var, \r\nüzerine yazmak ister misiniz?"), QString(),
                               QString(), QString(), 4, 48, 7, 1000520)
               != 6)
        return QString();
    const BuildOutcome out = build(xmlFolder(root), files, path, QDir::tempPath());
    if (out.result != BuildResult::Built) {
        MdlWQForm::MsgBoxEX(QStringLiteral("Paket hazırlanırken bir hata oluştu!")
                                + (out.detail.isEmpty() ? QString() : QStringLiteral("\r\n") + out.detail),
                            QString(), QString(), QString(), 0, 16, 7, 1000520);
        return QString();
    }
    QString text = QStringLiteral("Paket başarıyla oluşturuldu...");
    if (!out.notDeleted.isEmpty())
        text += QStringLiteral("\r\nPaketlenen şu dosyalar silinemedi: ") + out.notDeleted.join(QStringLiteral(", "));
    MdlWQForm::MsgBoxEX(text, QString(), QString(), QString(), 0, 64, 7, 1000520);
    ps_xxx_refresh();
    return path;
}

#include "moc_FrmWQ_EBynPkt.cpp"
