#include "isl/ortak/frmdftbynwizard01.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/Messages.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "isl/ortak/core/mdlDftrByn.h"
#include "qxrforms/TaxpayerSwitch.h"
#include "ui/forms/ModuleChrome.h"

#include <QtCore/QDir>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

QString wu8(const char *s) { return QString::fromUtf8(s); }

struct SihKartSutunu {
    const char *field;
    const char *caption;
    const char *tags;
    bool check;
};

const SihKartSutunu kSihGider[] = {
    {"fld_00_aciklamaæ", "Sihirbaz Açıklaması", "{i}{s}", false},
    {"fld_02_giderBelgeTuruKoduæ", "Belge Türü", "{i}{s}", false},
    {"fld_02_alisTuruKoduæ", "Türü", "{i}{s}", false},
    {"fld_02_giderKayitTuruKoduæ", "Kayıt Türü", "{i}{s}", false},
    {"fld_02_giderKayitAltTuruKoduæ", "Kayıt Alt Türü", "{i}{s}", false},
    {"fld_02_aciklamaæ", "Açıklama", "{i}{s}", false},
    {"fld_02_kdvsizIslemæ", "Kdvsiz işlem", "{i}{s}", true},
    {"fld_02_kdvOraniæ", "Kdv (%)", "{i}{s}", false},
    {"fld_02_kismiTevkifatKoduæ", "Kısmi Tevkifat", "{i}{s}", false},
    {"fld_str_plakaNoæ", "Plaka No", "{i}{s}", false},
    {"fld_02_stopajKoduæ", "Stopaj", "{i}{s}", false},
    {"fld_02_stopajOraniæ", "Stopaj (%)", "{i}{s}", false},
    {"fld_02_odemeTuruKoduæ", "Ödeme Türü", "{i}{s}", false},
};

const SihKartSutunu kSihGelir[] = {
    {"fld_00_aciklamaæ", "Sihirbaz Açıklaması", "{i}{s}", false},
    {"fld_02_gelirBelgeTuruKoduæ", "Belge Türü", "{i}{s}", false},
    {"fld_02_satisTuruKoduæ", "Satış Türü", "{i}{s}", false},
    {"fld_02_gelirKayitTuruKoduæ", "Kayıt Türü", "{i}{s}", false},
    {"fld_02_gelirKayitAltTuruKoduæ", "Kayıt Alt Türü", "{i}{s}", false},
    {"fld_02_aciklamaæ", "Açıklama", "{i}{s}", false},
    {"fld_02_kdvsizIslemæ", "Kdvsiz işlem", "{i}{s}", true},
    {"fld_02_kdvOraniæ", "Kdv (%)", "{i}{s}", false},
    {"fld_02_stopajKoduæ", "Stopaj", "{i}{s}", false},
    {"fld_02_stopajOraniæ", "Stopaj (%)", "", false},
    {"fld_02_kismiTevkifatKoduæ", "Kısmi Tevkifat", "{i}{s}", false},
    {"fld_02_kismiIstisnaKoduæ", "Kısmi İstisna", "{i}{s}", false},
    {"fld_02_tamIstisnaKoduæ", "Tam İstisna", "{i}{s}", false},
    {"fld_02_digerIslemlerKoduæ", "Diğer İşlemler", "{i}{s}", false},
    {"fld_02_ihracKayitliTeslimKoduæ", "İhraç kayıtlı satış", "{i}", false},
    {"fld_02_tevkifatUygulanmayanKoduæ", "Tevkifat Uygulanmayan", "{i}{s}", false},
};

// The checks of "Tamam" by the card's column order: name, type, kind, record type, sub-type.
const char *const kSihZorunlu[] = {"Açıklama boş bırakılamaz.", "Belge Türü Seçilmeli.", "Türü Seçilmeli.", "Kayıt Türü Seçilmeli.",
                                "Kayıt Alt Türü Seçilmeli."};

}  // namespace

frmdftbynwizard01::frmdftbynwizard01(QWidget *parent)
    : ModuleWindow(parent, ModuleWindow::Module()), kind_(mdldftrbynconst::gf_int_moduleKind())
{
    setObjectName(QStringLiteral("frmdftbynwizard01"));
    resize(640, 460);
    pick_ = [this](QWidget *) {
        const quxor::TaxpayerChoice c = quxor::showTaxpayerList(kind_, true, QStringLiteral("Kopyalanacak Mükellef Seçimi"));
        if (c.tag != QStringLiteral("Mükellef Seçildi"))
            return QString();
        return QDir(c.mukDir).dirName();
    };
}

frmdftbynwizard01::~frmdftbynwizard01() = default;

int frmdftbynwizard01::side() const { return type_ == 0 ? (tabs_ ? tabs_->currentIndex() : side_) : (type_ == 2 ? 1 : 0); }

int frmdftbynwizard01::tabloKodu(int s) const { return DftrBynSihirbaz::tabloKodu(kind_, s); }

bool frmdftbynwizard01::load()
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    const bool list = type_ == 0;
    makeChrome(list ? QStringLiteral("wzrdLst") + mdldftrbynconst::gf_str_moduleName()
                    : (type_ == 1 ? QStringLiteral("wzrdCrdGdr") : QStringLiteral("wzrdCrdGlr")) + mdldftrbynconst::gf_str_moduleName());
    QMenu *menu = chrome()->addMenu(QStringLiteral("&İşlemler"));
    if (list) {
        setWindowTitle(QStringLiteral("Sihirbaz Listeleri"));
        addItem(menu, QStringLiteral("list_addNew"), QStringLiteral("Kayıt (Yeni)"), QKeySequence(Qt::CTRL | Qt::Key_Y));
        addItem(menu, QStringLiteral("list_update"), QStringLiteral("Kayıt (Güncelle)"), QKeySequence(Qt::CTRL | Qt::Key_G));
        addItem(menu, QStringLiteral("list_delete"), QStringLiteral("Kayıt (Sil)"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2));
        menu->addSeparator();
        addItem(menu, QStringLiteral("list_copy"), QStringLiteral("Çoğalt"));
        addItem(menu, QStringLiteral("list_otherCopy"), QStringLiteral("Başka Mükellefe Kopyala"));
        tabs_ = new QTabWidget(this);
        for (int s = 0; s < 2; ++s) {
            auto *g = new QTableWidget(0, 3, this);
            g->setObjectName(s == 0 ? QStringLiteral("gridListGdr") : QStringLiteral("gridListGlr"));
            g->setHorizontalHeaderLabels({QString(), QStringLiteral("Sihirbaz Açıklaması"), QStringLiteral("Belge Türü")});
            g->setEditTriggers(QAbstractItemView::NoEditTriggers);
            g->setSelectionBehavior(QAbstractItemView::SelectRows);
            g->setSelectionMode(QAbstractItemView::SingleSelection);
            g->verticalHeader()->setVisible(false);
            g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
            g->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(g, &QWidget::customContextMenuRequested, this, [g, menu](const QPoint &at) { menu->popup(g->viewport()->mapToGlobal(at)); });
            connect(g, &QTableWidget::cellDoubleClicked, this, [this] { kartAc(false); });
            g->installEventFilter(this);
            lists_[s] = g;
            tabs_->addTab(g, s == 0 ? QStringLiteral("Gider") : QStringLiteral("Gelir"));
        }
        connect(tabs_, &QTabWidget::currentChanged, this, [this] { menuDurumu(); });
        lay->addWidget(tabs_, 1);
        finishChrome(QString());
        listeOku();
        tabs_->setCurrentIndex(side_);
        menuDurumu();
        return true;
    }
    setWindowTitle(QStringLiteral("Sihirbaz Kartı işlemleri"));
    addItem(menu, QStringLiteral("card_ok"), QStringLiteral("Tamam"), QKeySequence(Qt::CTRL | Qt::Key_T));
    addItem(menu, QStringLiteral("card_cancel"), QStringLiteral("Vazgeç"));
    menu->addSeparator();
    QMenu *std = menu->addMenu(QStringLiteral("Standartlar"));
    addItem(std, QStringLiteral("card_month01"), QStringLiteral("Ay (sayısal)"), QKeySequence(Qt::CTRL | Qt::Key_1));
    addItem(std, QStringLiteral("card_month02"), QStringLiteral("Ay (metin)"), QKeySequence(Qt::CTRL | Qt::Key_A));
    const bool gelir = type_ == 2;
    const SihKartSutunu *cols = gelir ? kSihGelir : kSihGider;
    const int n = gelir ? int(std::size(kSihGelir)) : int(std::size(kSihGider));
    DftrBynSihirbaz::Satir stored;
    if (ref_ > 0) {
        const ServiceDb::Rows r = ServiceDb::query(mdlQuxorDB::puCn_ado(4),
                                                   QStringLiteral("SELECT * FROM [") + DftrBynSihirbaz::tabloAdi(tabloKodu(side())) +
                                                       QStringLiteral("] WHERE ( [fld_00_refæ] = ? )"),
                                                   {ref_});
        if (!r.ok) {
            (void)qx::Messages(QStringLiteral("frmdftbynwizard01"), windowTitle())
                .say(QStringLiteral("Sihirbaz kaydı okunamadı: ") + r.error, qx::IconExclamation);
            return false;
        }
        for (int c = 0; !r.rows.isEmpty() && c < r.columns.size(); ++c)
            stored.insert(r.columns.at(c), r.rows.first().value(c));
    }
    QStringList captions;
    for (int i = 0; i < n; ++i)
        if (DftrBynSihirbaz::gorunur(wu8(cols[i].tags), kind_)) {
            fields_.append(wu8(cols[i].field));
            captions.append(wu8(cols[i].caption));
        }
    card_ = new QTableWidget(int(fields_.size()), 1, this);
    card_->setObjectName(gelir ? QStringLiteral("gridCardGlr") : QStringLiteral("gridCardGdr"));
    card_->horizontalHeader()->setVisible(false);
    card_->horizontalHeader()->setStretchLastSection(true);
    card_->setVerticalHeaderLabels(captions);
    guard_ = true;
    for (int r = 0; r < fields_.size(); ++r) {
        QVariant v;
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            if (qx::equalsTr(it.key(), fields_.at(r)))
                v = it.value();
        auto *item = new QTableWidgetItem;
        bool check = false;
        for (int i = 0; i < n; ++i)
            if (wu8(cols[i].field) == fields_.at(r))
                check = cols[i].check;
        if (check) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(!qx::isEmptyOrNull(v) && mdlMainLibrary::gf_bln_toBoolean(v) ? Qt::Checked : Qt::Unchecked);
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            item->setText(v.isNull() ? QString() : v.toString());
        }
        card_->setItem(r, 0, item);
    }
    guard_ = false;
    for (int r = 0; r < fields_.size(); ++r)
        kartKurali(r);
    connect(card_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!guard_ && item)
            kartKurali(item->row());
    });
    lay->addWidget(card_, 1);
    finishChrome(QString());
    card_->setCurrentCell(0, 0);
    return true;
}

int frmdftbynwizard01::kartSatiri(const QString &field) const { return int(fields_.indexOf(field)); }

DftrBynSihirbaz::Satir frmdftbynwizard01::kartDegerleri() const
{
    DftrBynSihirbaz::Satir out;
    for (int r = 0; card_ && r < fields_.size(); ++r) {
        const QTableWidgetItem *item = card_->item(r, 0);
        if (item->flags() & Qt::ItemIsUserCheckable)
            out.insert(fields_.at(r), item->checkState() == Qt::Checked);
        else
            out.insert(fields_.at(r), item->text().trimmed());
    }
    return out;
}

// The rules of the row just changed: no VAT zeroes and locks the rate; a
// withholding code without an amount ("013", none) zeroes and locks its rate.
void frmdftbynwizard01::kartKurali(int row)
{
    const QString field = fields_.value(row);
    guard_ = true;
    const auto lock = [this](const QString &f, bool editable) {
        const int r = kartSatiri(f);
        if (r < 0)
            return;
        QTableWidgetItem *item = card_->item(r, 0);
        if (!editable)
            item->setText(QStringLiteral("0"));
        item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
    };
    if (field == wu8("fld_02_kdvsizIslemæ"))
        lock(wu8("fld_02_kdvOraniæ"), card_->item(row, 0)->checkState() != Qt::Checked);
    if (field == wu8("fld_02_stopajKoduæ"))
        lock(wu8("fld_02_stopajOraniæ"), mdlDftrByn::gf_int_stopajTutarVar(card_->item(row, 0)->text().trimmed()) == 1);
    guard_ = false;
}

bool frmdftbynwizard01::tamam()
{
    if (QWidget *editor = QApplication::focusWidget(); editor && card_->isAncestorOf(editor) && editor != card_)
        card_->setFocus();  // ends a pending edit
    const DftrBynSihirbaz::Satir v = kartDegerleri();
    for (int i = 0; i < 5 && i < fields_.size(); ++i)
        if (v.value(fields_.at(i)).toString().isEmpty()) {
            (void)qx::Messages(QStringLiteral("frmdftbynwizard01"), windowTitle())
                .say(wu8(kSihZorunlu[i]), qx::IconExclamation, qx::MsgOk, 0, 2);
            card_->setCurrentCell(i, 0);
            return false;
        }
    ok_ = true;
    hide();
    done(QDialog::Accepted);
    return true;
}

void frmdftbynwizard01::ayKelimesi(const QString &word)
{
    if (!card_)
        return;
    if (auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget()); line && card_->isAncestorOf(line)) {
        line->insert(word);
        return;
    }
    const int r = card_->currentRow();
    if (r >= 0 && (card_->item(r, 0)->flags() & Qt::ItemIsEditable) && !(card_->item(r, 0)->flags() & Qt::ItemIsUserCheckable))
        card_->item(r, 0)->setText(card_->item(r, 0)->text() + word);
}

void frmdftbynwizard01::listeOku()
{
    for (int s = 0; s < 2; ++s) {
        QTableWidget *g = lists_[s];
        const QString table = DftrBynSihirbaz::tabloAdi(tabloKodu(s));
        const QString type = s == 0 ? wu8("fld_02_giderBelgeTuruKoduæ") : wu8("fld_02_gelirBelgeTuruKoduæ");
        const ServiceDb::Rows r = ServiceDb::query(mdlQuxorDB::puCn_ado(4), QStringLiteral("SELECT [fld_00_refæ], [fld_00_aciklamaæ], [") +
                                                                                type + QStringLiteral("] FROM [") + table +
                                                                                QStringLiteral("] ORDER BY [fld_00_refæ]"));
        if (!r.ok)
            (void)qx::Messages(QStringLiteral("frmdftbynwizard01"), windowTitle())
                .say(QStringLiteral("Sihirbaz listesi okunamadı: ") + r.error, qx::IconExclamation);
        const qint64 keep = g->currentRow() >= 0 && g->item(g->currentRow(), 0) ? g->item(g->currentRow(), 0)->text().toLongLong() : 0;
        g->setRowCount(int(r.rows.size()));
        int at = r.rows.isEmpty() ? -1 : 0;
        for (int i = 0; i < r.rows.size(); ++i) {
            for (int c = 0; c < 3; ++c)
                g->setItem(i, c, new QTableWidgetItem(r.rows.at(i).value(c).toString()));
            if (r.rows.at(i).value(0).toLongLong() == keep)
                at = i;
        }
        g->resizeColumnToContents(0);
        if (at >= 0)
            g->setCurrentCell(at, 1);
    }
    menuDurumu();
}

qint64 frmdftbynwizard01::currentRef() const
{
    const QTableWidget *g = liste(side());
    const int row = g ? g->currentRow() : -1;
    return row < 0 || !g->item(row, 0) ? 0 : g->item(row, 0)->text().toLongLong();
}

void frmdftbynwizard01::menuDurumu()
{
    const QTableWidget *g = liste(side());
    const bool any = g && g->rowCount() > 0;
    for (const char *key : {"list_update", "list_delete", "list_copy", "list_otherCopy"})
        if (QAction *a = action(QString::fromLatin1(key)))
            a->setEnabled(any);
}

void frmdftbynwizard01::kartAc(bool yeni)
{
    if (!yeni) {
        const QAction *u = action(QStringLiteral("list_update"));
        if (!u || !u->isEnabled())
            return;
    }
    const int s = side();
    frmdftbynwizard01 card(this);
    card.setWzrdType(s == 1 ? 2 : 1);
    card.setRef(yeni ? 0 : currentRef());
    if (!card.load())
        return;
    (void)card.runModal();
    if (!card.isOK())
        return;
    QString error;
    if (DftrBynSihirbaz::kaydet(mdlQuxorDB::puCn_ado(4), tabloKodu(s), card.ref(), card.kartDegerleri(), &error) <= 0)
        (void)qx::Messages(QStringLiteral("frmdftbynwizard01"), windowTitle())
            .say(QStringLiteral("Sihirbaz kaydedilemedi: ") + error, qx::IconExclamation);
    listeOku();
}

void frmdftbynwizard01::sil()
{
    const qint64 ref = currentRef();
    if (ref <= 0)
        return;
    if (!qx::Messages(objectName(), windowTitle()).ask(QStringLiteral("Seçili kayıt silinecek eminmisiniz?"), true))
        return;
    QString e;
    if (!ServiceDb::exec(mdlQuxorDB::puCn_ado(4),
                         QStringLiteral("DELETE FROM [") + DftrBynSihirbaz::tabloAdi(tabloKodu(side())) +
                             QStringLiteral("] WHERE [fld_00_refæ] = ?"),
                         {ref}, &e))
        (void)qx::Messages(QStringLiteral("frmdftbynwizard01"), windowTitle())
            .say(QStringLiteral("Sihirbaz silinemedi: ") + e, qx::IconExclamation);
    listeOku();
}

void frmdftbynwizard01::cogalt()
{
    const qint64 ref = currentRef();
    if (ref <= 0)
        return;
    if (!qx::Messages(objectName(), windowTitle()).ask(MdlQuxorGenel::APP_message(QStringLiteral("dftbynSihCopy")), true))
        return;
    QString error;
    if (DftrBynSihirbaz::cogalt(mdlQuxorDB::puCn_ado(4), tabloKodu(side()), ref, &error) <= 0)
        (void)qx::Messages(QStringLiteral("frmdftbynwizard01"), windowTitle())
            .say(QStringLiteral("Sihirbaz çoğaltılamadı: ") + error, qx::IconExclamation);
    listeOku();
}

void frmdftbynwizard01::baskaMukellefe()
{
    const qint64 ref = currentRef();
    if (ref <= 0 || !pick_)
        return;
    const QString folder = pick_(this);
    const QString current = QDir(mdlQuxorDB::puMukDir_str()).dirName();
    if (folder.isEmpty() || folder == current)
        return;
    qx::MessageRequest q;
    q.text = MdlQuxorGenel::APP_message(QStringLiteral("dftbynSihMukCopy"),
                                        {QStringLiteral("{unvan}"), MdlQuxorGenel::gf_str_mukListeAdi(mdlQuxorDB::puModulDir_str(kind_) + folder, kind_)});
    q.title = windowTitle();
    q.buttons = qx::MsgYesNo;
    q.icon = qx::IconExclamation;
    q.defaultButton = 1;
    if (qx::showMessage(q) != qx::ResYes)
        return;
    QString error;
    if (!DftrBynSihirbaz::baskaMukellefeKopyala(mdlQuxorDB::puCn_ado(4), kind_, tabloKodu(side()), ref, current, folder, &error))
        (void)qx::Messages(QStringLiteral("frmdftbynwizard01"), windowTitle())
            .say(QStringLiteral("Sihirbaz kopyalanamadı: ") + error, qx::IconExclamation);
}

void frmdftbynwizard01::menuClick(const QString &key)
{
    if (key == QLatin1String("list_addNew"))
        kartAc(true);
    else if (key == QLatin1String("list_update"))
        kartAc(false);
    else if (key == QLatin1String("list_delete"))
        sil();
    else if (key == QLatin1String("list_copy"))
        cogalt();
    else if (key == QLatin1String("list_otherCopy"))
        baskaMukellefe();
    else if (key == QLatin1String("card_ok"))
        (void)tamam();  // a refusal was shown
    else if (key == QLatin1String("card_cancel"))
        done(QDialog::Rejected);
    else if (key == QLatin1String("card_month01"))
        ayKelimesi(QStringLiteral("{{ay01}}"));
    else if (key == QLatin1String("card_month02"))
        ayKelimesi(QStringLiteral("{{ay02}}"));
    else
        ModuleWindow::menuClick(key);
}

bool frmdftbynwizard01::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == lists_[0] || watched == lists_[1])) {
        auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !k->isAutoRepeat()) {
            kartAc(false);
            return true;
        }
    }
    return ModuleWindow::eventFilter(watched, event);
}

#include "moc_frmdftbynwizard01.cpp"
