#include "muh/FrmMuhLog.h"

#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhGridColumn.h"
#include "muh/MuhPencere.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "muh/core/MdlMuhasebe_FisKomut.h"
#include "muh/core/MuhDb.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridConnection.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

using MuhGrid::col;

namespace {

const QString kLogSutunlar = QStringLiteral(
    "RowID, [İşlem Tarihi], Kontrol, [Referans No], [Yevmiye No], Tarih, [Açıklama], [Borç], [Alacak], [Özel Kod 1], "
    "[Özel Kod 2], [Özel Kod 3], [Fiş Tipi], [Kaynak Program], [Kayıt Sahibi]");
const QStringList kLogAdlar{QStringLiteral("RowID"),      QStringLiteral("İşlem Tarihi"), QStringLiteral("Kontrol"),
                            QStringLiteral("Referans No"), QStringLiteral("Yevmiye No"),  QStringLiteral("Tarih"),
                            QStringLiteral("Açıklama"),   QStringLiteral("Borç"),        QStringLiteral("Alacak"),
                            QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"),  QStringLiteral("Özel Kod 3"),
                            QStringLiteral("Fiş Tipi"),   QStringLiteral("Kaynak Program"), QStringLiteral("Kayıt Sahibi")};
const QVector<int> kLogTurler{GridDataType::Integer, GridDataType::Text,   GridDataType::Integer, GridDataType::Integer,
                             GridDataType::Integer, GridDataType::Date,   GridDataType::Text,    GridDataType::Double,
                             GridDataType::Double,  GridDataType::Text,   GridDataType::Text,    GridDataType::Text,
                             GridDataType::Integer, GridDataType::Integer, GridDataType::Text};

const char *grupMetni(int kind)
{
    switch (kind) {
    case 1: return "'Açılış Fişi' ";
    case 2: return "'Tahsil Fişi'";
    case 3: return "'Tediye Fişi'";
    case 5: return "'Kapanış Fişi' ";
    default: return "'Mahsup Fişi' ";
    }
}

}  // namespace

FrmMuhLog::FrmMuhLog(QWidget *parent) : ModuleWindow(parent, MuhPencere::modul())
{
    QX_TRACE("FrmMuhLog", "Form_Load");
    setObjectName(QStringLiteral("FrmMuhLog"));
    setProperty("quxorModule", 3);
    setProperty("helpContextId", 107200);
    setWindowTitle(QStringLiteral("Silinen ve Değiştirilen Kayıtlar"));
    resize(1050, 620);
    cn_ = mdlQuxorDB::puCn_ado(1);
    auto *lay = new QVBoxLayout(this);
    makeChrome(QStringLiteral("Muhasebe\\servis\\log"));

    QMenu *islem = chrome_->addMenu(QStringLiteral("İşlem"));
    addItem(islem, QStringLiteral("Silinen_Kaydı_Geri_Al"), QStringLiteral("Silinen Kaydı Geri Al"),
            QKeySequence(Qt::CTRL | Qt::Key_G));
    QMenu *secim = chrome_->addMenu(QStringLiteral("Seçim"));
    addItem(secim, QStringLiteral("Hesap_Planı"), QStringLiteral("Hesap Planı"), QKeySequence(Qt::SHIFT | Qt::Key_F2));
    addItem(secim, QStringLiteral("Fiş_İşlemleri"), QStringLiteral("Fiş İşlemleri"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    secim->addSeparator();
    addItem(secim, QStringLiteral("1 Mükellef Seçim"), QStringLiteral("Mükellef Seçim"), QKeySequence(Qt::SHIFT | Qt::Key_F5));
    QMenu *arac = chrome_->addMenu(QStringLiteral("Araç"));
    addItem(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    arac->addSeparator();
    addItem(arac, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));
    addItem(arac, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));
    QMenu *mdl = chrome_->addMenu(QStringLiteral("Modüller"));
    addItem(mdl, QStringLiteral("MDL_İşletme"), QStringLiteral("İşletme"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_2));
    addItem(mdl, QStringLiteral("MDL_SMDefter"), QStringLiteral("S. M. Defteri"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_3));
    addItem(mdl, QStringLiteral("MDL_Personel"), QStringLiteral("Personel"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_4));
    addItem(mdl, QStringLiteral("MDL_Otomasyon"), QStringLiteral("Otomasyon"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_5));
    mdl->addSeparator();
    addItem(mdl, QStringLiteral("MDL_Desktop"), QStringLiteral("Masaüstünü Göster"));
    addItem(mdl, QStringLiteral("MDL_None"), QStringLiteral("Programdan Çıkış"));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    gridDeg_ = logGrid(QStringLiteral("GridDeg"), false);
    gridSil_ = logGrid(QStringLiteral("GridSil"), true);
    tabs_->addTab(gridDeg_, QStringLiteral("Değiştirilen Kayıtlar"));
    tabs_->addTab(gridSil_, QStringLiteral("Silinen Kayıtlar"));
    cGridDeg = new clsGridEX(this);
    cGridDeg->init(gridDeg_);
    cGridSil = new clsGridEX(this);
    cGridSil->init(gridSil_);

    gridDetay_ = new GridControl(this);
    gridDetay_->setObjectName(QStringLiteral("GridDetay"));
    GridColumn *stok = col(gridDetay_, QStringLiteral("Stok"), QStringLiteral("Stok"), 700);
    stok->setHasValueList(true);
    stok->setReplaceValues(true);
    stok->valueList().add(-1, QStringLiteral("(Var)"));
    stok->valueList().add(0, QStringLiteral("(Yok)"));
    col(gridDetay_, QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Kodu"), 1500);
    GridColumn *tur = col(gridDetay_, QStringLiteral("Evrak Türü"), QStringLiteral("Türü"), 1200);
    tur->setHasValueList(true);
    tur->setReplaceValues(true);
    for (const auto &it : mdlQuxorDB::puValueListItems(QStringLiteral("SELECT RowID, [Adı] FROM GNL_EvrakTur ORDER BY RowID"),
                                                       mdlQuxorDB::puCn_ado(3)))
        tur->valueList().add(it.value, it.text);
    col(gridDetay_, QStringLiteral("Evrak Tarihi"), QStringLiteral("Evrak Tarihi"), 1300, GridCodes::SortDate);
    col(gridDetay_, QStringLiteral("Evrak No"), QStringLiteral("Evrak No"), 1100);
    col(gridDetay_, QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), 2600);
    col(gridDetay_, QStringLiteral("Borç"), QStringLiteral("Borç"), 1300, GridCodes::SortNumeric, QStringLiteral("#,##0.00"));
    col(gridDetay_, QStringLiteral("Alacak"), QStringLiteral("Alacak"), 1300, GridCodes::SortNumeric, QStringLiteral("#,##0.00"));
    for (int i = 1; i <= 3; ++i)
        col(gridDetay_, QStringLiteral("Özel Kod %1").arg(i), QStringLiteral("Özel Kod %1").arg(i), 900);
    gridDetay_->setDataMode(1);
    gridDetay_->setAllowEdit(false);
    cGridDetay = new clsGridEX(this);
    cGridDetay->init(gridDetay_);

    DPaneGet();
    lay->addWidget(findChild<QSplitter *>(QStringLiteral("DPane")), 1);
    finishChrome(QStringLiteral("1 Mükellef Seçim"));

    for (clsGridEX *g : {cGridDeg, cGridSil})
        connect(g, &clsGridEX::rowChange, this, [this](int) { RowChange(); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == tab_)
            return;
        tab_ = index;
        GridYenile();
    });
    tab_ = 0;
    GridYenile();
    gridDeg_->tableView()->setFocus();
}

GridControl *FrmMuhLog::logGrid(const QString &name, bool multi)
{
    auto *g = new GridControl(this);
    g->setObjectName(name);
    col(g, QStringLiteral("RowID"), QStringLiteral("Güncelle"), 100)->setVisible(false);
    col(g, QStringLiteral("İşlem Tarihi"), QStringLiteral("İşlem Tarihi"), 1700);
    GridColumn *k = col(g, QStringLiteral("Kontrol"), QStringLiteral("Kayıt"), 500);
    k->setHasValueList(true);
    k->setReplaceValues(true);
    k->valueList().add(-1, QStringLiteral("+"));
    k->valueList().add(0, QStringLiteral("-"));
    k->setVisible(false);
    col(g, QStringLiteral("Referans No"), QStringLiteral("Ref.No"), 1000, GridCodes::SortNumeric, QStringLiteral("0000000"));
    col(g, QStringLiteral("Yevmiye No"), QStringLiteral("Yev.No"), 1000, GridCodes::SortNumeric, QStringLiteral("0000000"));
    col(g, QStringLiteral("Tarih"), QStringLiteral("Tarih"), 1200, GridCodes::SortDate);
    col(g, QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), 2800);
    col(g, QStringLiteral("Borç"), QStringLiteral("Borç"), 1300, GridCodes::SortNumeric, QStringLiteral("#,##0.00"));
    col(g, QStringLiteral("Alacak"), QStringLiteral("Alacak"), 1300, GridCodes::SortNumeric, QStringLiteral("#,##0.00"));
    for (int i = 1; i <= 3; ++i)
        col(g, QStringLiteral("Özel Kod %1").arg(i), QStringLiteral("Özel Kod %1").arg(i), 900);
    GridColumn *tip = col(g, QStringLiteral("Fiş Tipi"), QStringLiteral("Fiş Tipi"), 1200);
    tip->setHasValueList(true);
    tip->setReplaceValues(true);
    for (const auto &it : mdlQuxorDB::puValueListItems(QStringLiteral("SELECT RowID, [Adı] FROM MUH_FisTipi ORDER BY RowID"),
                                                       mdlQuxorDB::puCn_ado(3)))
        tip->valueList().add(it.value, it.text);
    GridColumn *src = col(g, QStringLiteral("Kaynak Program"), QStringLiteral("Kaynak Program"), 1200);
    src->setHasValueList(true);
    src->setReplaceValues(true);
    for (const auto &it : mdlQuxorDB::puValueListItems(QStringLiteral("SELECT RowID, [Adı] FROM MUH_XX_KaynakModul ORDER BY RowID"),
                                                       mdlQuxorDB::puCn_ado(2)))
        src->valueList().add(it.value, it.text);
    col(g, QStringLiteral("Kayıt Sahibi"), QStringLiteral("Kayıt Sahibi"), 1200);
    g->setDataMode(1);
    g->setAllowEdit(false);
    g->setMultiSelect(multi);
    g->setFrozenColumns(2);
    return g;
}

void FrmMuhLog::DPaneGet()
{
    // The tab container above, the "Fiş İçeriği" pane below.
    auto *split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("DPane"));
    split->addWidget(tabs_);
    auto *pane = new QWidget(split);
    auto *pl = new QVBoxLayout(pane);
    pl->setContentsMargins(0, 0, 0, 0);
    detailTitle_ = new QLabel(QStringLiteral("Fiş İçeriği"), pane);
    QFont bold = detailTitle_->font();
    bold.setBold(true);
    detailTitle_->setFont(bold);
    pl->addWidget(detailTitle_);
    pl->addWidget(gridDetay_, 1);
    split->addWidget(pane);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
}

QString FrmMuhLog::detailTitle() const { return detailTitle_->text(); }

GridControl *FrmMuhLog::current() const { return tabs_->currentIndex() == 1 ? gridSil_ : gridDeg_; }

void FrmMuhLog::fill(GridControl *g, int kind)
{
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(cn_,
                     QStringLiteral("SELECT %1 FROM LOG_YevmiyeAna WHERE ( [İşlem Tipi] = ? ) ORDER BY [İşlem Tarihi], RowID")
                         .arg(kLogSutunlar),
                     {kind}, &r, &st))
        qx::showMessage(QStringLiteral("Fiş kayıt geçmişi okunamadı: ") + st.message, windowTitle(), qx::MsgOk, qx::IconCritical);
    QVector<QVector<QVariant>> rows;
    for (auto &v : r.rows) {
        // Day and minute of the change, as the log keeps it.
        const double d = v.value(1).toDouble();
        v[1] = d > 0 ? qx::dateTimeOfDayNumber(d).toString(QStringLiteral("dd.MM.yyyy hh:mm")) : QString();
        rows << v;
    }
    g->setRecordSet(std::make_shared<GridRowsRecordSet>(kLogAdlar, kLogTurler, std::move(rows),
                                                        QStringLiteral("LOG_YevmiyeAna")));
}

void FrmMuhLog::GridYenile()
{
    QX_TRACE("FrmMuhLog", "GridYenile");
    fill(gridDeg_, 0);
    fill(gridSil_, 1);
    for (GridControl *g : {gridDeg_, gridSil_})
        if (g->itemCount() > 0) {
            g->setRow(1);
            g->selectPositions({1});
        }
    RowChange();
}

void FrmMuhLog::RowChange()
{
    GridControl *g = current();
    const bool record = g->itemCount() > 0 && g->row() >= 1;
    qint32 id = -1;
    int kind = 4;
    QString title;
    if (record) {
        const auto v = [&](const char *c) { return g->value(g->row(), g->columns().item(QString::fromUtf8(c))); };
        const QDate d = qx::dateOfDayNumber(v("Tarih").toDouble());
        title = QStringLiteral("İşlem Tarihi [") + v("İşlem Tarihi").toString() + QStringLiteral("] - Fiş Tarihi [") +
                d.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("]");
        id = v("RowID").toInt();
        kind = v("Fiş Tipi").isNull() || v("Fiş Tipi").toInt() == 0 ? 4 : v("Fiş Tipi").toInt();
    }
    detailTitle_->setText(title);
    DetayGoster(gridDetay_->isVisible() || !isVisible() ? id : -1, kind);
    if (QAction *a = action(QStringLiteral("Silinen_Kaydı_Geri_Al")))
        a->setEnabled(tabs_->currentIndex() == 1 && gridSil_->itemCount() > 0 && (MuhRun::subModuleRights() & 1));
}

void FrmMuhLog::DetayGoster(qint32 logId, int kind)
{
    QVector<QVector<QVariant>> rows;
    if (logId > 0) {
        QString side;
        if (kind == 2)
            side = QStringLiteral(" AND ( BA = 1 )");
        else if (kind == 3)
            side = QStringLiteral(" AND ( BA = 0 )");
        qx::DbRows r;
        qx::DbStatus st;
        if (!MuhDb::rows(cn_,
                         QStringLiteral("SELECT Stok, [Hesap Kodu], [Evrak Türü], [Evrak Tarihi], [Evrak No], [Açıklama], "
                                        "IIF( BA = 0, Tutar, 0 ), IIF( BA = 1, Tutar, 0 ), [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] "
                                        "FROM LOG_YevmiyeDetay WHERE ( YevmiyeRowID = ? )%1 ORDER BY BA, [Hesap Kodu]")
                             .arg(side),
                         {logId}, &r, &st))
            qx::showMessage(QStringLiteral("Kaydın fiş satırları okunamadı: ") + st.message, windowTitle(), qx::MsgOk,
                            qx::IconCritical);
        for (auto &v : r.rows)
            rows << v;
    }
    gridDetay_->setProperty("groupText", QString::fromUtf8(grupMetni(kind)));
    gridDetay_->setRecordSet(std::make_shared<GridRowsRecordSet>(
        QStringList{QStringLiteral("Stok"), QStringLiteral("Hesap Kodu"), QStringLiteral("Evrak Türü"),
                    QStringLiteral("Evrak Tarihi"), QStringLiteral("Evrak No"), QStringLiteral("Açıklama"),
                    QStringLiteral("Borç"), QStringLiteral("Alacak"), QStringLiteral("Özel Kod 1"),
                    QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3")},
        QVector<int>{GridDataType::Integer, GridDataType::Text, GridDataType::Integer, GridDataType::Date,
                     GridDataType::Text, GridDataType::Text, GridDataType::Double, GridDataType::Double,
                     GridDataType::Text, GridDataType::Text, GridDataType::Text},
        std::move(rows), QStringLiteral("LOG_YevmiyeDetay")));
}

void FrmMuhLog::GeriAL()
{
    QX_TRACE("FrmMuhLog", "GeriAL");
    if (tabs_->currentIndex() != 1 || gridSil_->itemCount() == 0 || !MuhRun::puYazmaYetkisi_bln())
        return;
    qx::MessageRequest ask;
    ask.text = QStringLiteral("Seçilen fiş(ler) geri alınacak. Emin misiniz?");
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconExclamation;
    ask.defaultButton = 1;
    ask.source = QStringLiteral("FrmMuhLog");
    if (qx::showMessage(ask) != qx::ResYes)
        return;
    QList<qint32> ids;
    for (int pos : gridSil_->selectedPositions())
        if (gridSil_->sourceRowAt(pos) >= 0)
            ids << gridSil_->value(pos, gridSil_->columns().item(QStringLiteral("RowID"))).toInt();
    int restored = 0;
    WindowKit::BusyCursor busy;
    for (qint32 id : ids) {
        QString refusal;
        if (MdlMuhasebe::logGeriAl(cn_, id, &refusal) > 0) {
            ++restored;
        } else if (!refusal.isEmpty()) {
            qx::MessageRequest req;
            req.text = refusal;
            req.icon = qx::IconExclamation;
            req.timeoutSeconds = 2;
            req.source = QStringLiteral("FrmMuhLog");
            qx::showMessage(req);
        }
    }
    busy.release();
    if (restored > 0) {
        GridYenile();
        qx::MessageRequest req;
        req.text = QStringLiteral("Geri alma işlemi tamamlandı.");
        req.icon = qx::IconExclamation;
        req.timeoutSeconds = 2;
        req.source = QStringLiteral("FrmMuhLog");
        qx::showMessage(req);
    }
}

void FrmMuhLog::menuClick(const QString &key)
{
    QX_TRACE("FrmMuhLog", "CtlForm1_MenuClick");
    if (key == QStringLiteral("Silinen_Kaydı_Geri_Al")) {
        GeriAL();
    } else if (key == QStringLiteral("Hesap_Planı")) {
        FormClosed(1);
    } else if (key == QStringLiteral("Fiş_İşlemleri")) {
        FormClosed(2);
    } else if (key == QStringLiteral("1 Mükellef Seçim")) {
        if (auto *main = qobject_cast<FrmMuh_Ana *>(parentWidget()); main && MuhMukellef::gMukSecim(main)) {
            cn_ = mdlQuxorDB::puCn_ado(1);
            GridYenile();
        }
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası") ||
               key == QStringLiteral("Filtre") || key == QStringLiteral("Arama")) {
        MdlWQForm::gAracAl(key, tabs_->currentIndex() == 1 ? cGridSil : cGridDeg, false, true, true, true, true, true,
                           false);
    }
}

namespace MuhLogPencere {

void openLog(FrmMuh_Ana &main)
{
    FrmMuhLog w(&main);
    w.runModal();
    main.ModulYonlendir();
}

}  // namespace MuhLogPencere

#include "moc_FrmMuhLog.cpp"
