#include "isl/ortak/frmdftbyncari.h"

#include "isl/ortak/DftrBynGiris.h"
#include "isl/ortak/core/DftrBynGirisKural.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/Messages.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_CodeLists.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/FirmCard.h"

#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace cari {

QString u8(const char *s) { return QString::fromUtf8(s); }

const QString kRef = u8("fld_00_refæ");
const QString kTckn = u8("fld_02_tcknVknæ");
const QString kSoyad = u8("fld_02_soyadæ");
const QString kAd = u8("fld_02_adæ");
const QString kAdres = u8("fld_02_adresBilgisiæ");
const QString kDaire = u8("fld_02_vergiDairesiKoduæ");
const QString kDaireAdi = u8("fld_02_vergiDairesiAdiæ");
const QString kTable = u8("tbl_cariCrdæ");

using namespace FirmCard;

// The card's fields; the table keeps no address number, so none is shown.
const Field kKart[] = {
    {"fld_02_tcknVknæ", "TC/Vergi Kimlik No", Text, 11},
    {"fld_02_soyadæ", "Soyadı ( Ünvanı)", Text, 100},
    {"fld_02_adæ", "Adı (Ünvanın devamı)", Text, 255},
    {"fld_02_adresBilgisiæ", "Adres", Text},
    {"fld_02_vergiDairesiKoduæ", "Vergi Dairesi", Text, 10},
};
const Page kKartSayfasi = {"Cari Kart", kKart, int(std::size(kKart))};

}  // namespace cari


frmdftbyncari::frmdftbyncari(QWidget *parent) : ModuleWindow(parent, ModuleWindow::Module())
{
    setObjectName(QStringLiteral("frmdftbyncari"));
    setProperty("quxorModule", mdldftrbynconst::gf_int_moduleKind());
}

frmdftbyncari::~frmdftbyncari() = default;

void frmdftbyncari::mesaj(const QString &text, int icon) const
{
    MdlWQForm::MsgBoxEX(text, QString(), QString(), windowTitle(), 0, icon, 1, std::nullopt, 2, true);
}

bool frmdftbyncari::load()
{
    QX_TRACE("frmdftbyncari", "Form_Load");
    const QString module = mdldftrbynconst::gf_str_moduleName();
    const QString section = liste_() ? module + QStringLiteral("\\cariLst") : module + QStringLiteral("cariCrd");
    setWindowTitle(liste_() ? QStringLiteral("Cari Kartlar Listesi") : QStringLiteral("Cari Kart"));
    setOptionsKey(section, UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(section);
    QMenu *kayit = chrome_->addMenu(QStringLiteral("&Kayıt"));
    if (liste_()) {
        addItem(kayit, QStringLiteral("lstYeni"), QStringLiteral("Yeni"), QKeySequence(Qt::CTRL | Qt::Key_Y));
        addItem(kayit, QStringLiteral("lstGüncelle"), QStringLiteral("Güncelle"), QKeySequence(Qt::CTRL | Qt::Key_G));
        addItem(kayit, QStringLiteral("lstSil"), QStringLiteral("Sil"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2));
        kayit->addSeparator();
        addItem(kayit, QStringLiteral("lstTamam"), QStringLiteral("Tamam"), QKeySequence(Qt::CTRL | Qt::Key_T));
        addItem(kayit, QStringLiteral("lstVazgec"), QStringLiteral("Vazgeç"));
    } else {
        addItem(kayit, QStringLiteral("crdKayit"), QStringLiteral("Kayıt"), QKeySequence(Qt::CTRL | Qt::Key_K));
        kayit->addSeparator();
        addItem(kayit, QStringLiteral("crdVazgec"), QStringLiteral("Vazgeç"));
    }
    QMenu *araclar = chrome_->addMenu(QStringLiteral("&Araç"));
    addItem(araclar, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(araclar, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));

    cn_ = mdlQuxorDB::puCn_ado(4);
    if (liste_()) {
        resize(820, 480);
        lst_ = new GridControl(this);
        lst_->setObjectName(QStringLiteral("gridLst"));
        const struct {
            const QString &key;
            const char *caption;
            int width;
        } cols[] = {{cari::kRef, "", 0},
                    {cari::kTckn, "TC/Vergi Kimlik No", 1900},
                    {cari::kSoyad, "Soyadı ( Ünvanı)", 2400},
                    {cari::kAd, "Adı (Ünvanın devamı)", 2400},
                    {cari::kAdres, "Adres", 2400},
                    {cari::kDaire, "Vergi Dairesi Kodu", 1800},
                    {cari::kDaireAdi, "Vergi Dairesi Adı", 2000}};
        for (const auto &c : cols) {
            GridColumn *g = lst_->columns().add(c.key);
            if (c.key != cari::kDaireAdi)
                g->setDataField(c.key);
            g->setCaption(cari::u8(c.caption));
            g->setVisible(c.width > 0);
            if (c.width > 0)
                g->setWidth(c.width);
        }
        lst_->setDataMode(1);
        lst_->setAllowEdit(false);
        lst_->setAllowAddNew(false);
        lst_->setAllowDelete(false);
        // The tax office by name from the common list; a card whose code the list lacks keeps an empty name.
        lst_->setComputedHook([this](int pos, const GridColumn *c) -> QVariant {
            if (c->key() != cari::kDaireAdi)
                return QVariant();
            return daireler_.value(lst_->value(pos, lst_->columns().item(cari::kDaire)).toString());
        });
        gxLst_ = new clsGridEX(this);
        gxLst_->init(lst_, nullptr, this);
        gxLst_->setIsHoldRowColPosition(true);
        gxLst_->setIsSearchKey(true);
        gxLst_->searchAutoOrder(cari::kTckn, cari::kSoyad);  // digits search the number, letters the surname
        lst_->setKeyHook([this](QWidget *, QKeyEvent *e) {
            if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
                return false;
            if (e->type() != QEvent::KeyPress)
                return true;  // the hook sees the release too: one Enter, one action
            menuClick(type_ == 1 ? QStringLiteral("lstTamam") : QStringLiteral("lstGüncelle"));
            return true;  // swallowed
        });
        connect(gxLst_, &clsGridEX::dblClickCell, this,
                [this] { menuClick(type_ == 1 ? QStringLiteral("lstTamam") : QStringLiteral("lstGüncelle")); });
        lst_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(lst_, &QWidget::customContextMenuRequested, this,
                [this, kayit] { kayit->popup(QCursor::pos(), action(QStringLiteral("lstYeni"))); });
        connect(kayit, &QMenu::aboutToShow, this, [this] { menuDurumu(); });
        lay->addWidget(lst_, 1);
    } else {
        resize(520, 260);
        crd_ = FirmCard::makeCard(this, QStringLiteral("gridCrd"), cari::kKartSayfasi, true, this, &gxCrd_);
        crd_->columns().item(cari::kTckn)->setTag(QStringLiteral("0000003"));
        for (const QString &k : {cari::kTckn, cari::kDaire})
            crd_->columns().item(k)->setButtonStyle(1);
        connect(gxCrd_, &clsGridEX::colButtonClick, this, [this](int colIndex) {
            const GridColumn *c = crd_->columns().item(colIndex);
            if (c && c->key() == cari::kTckn)
                prFindTckNo(false);
            else if (c && c->key() == cari::kDaire)
                vergiDairesi();
        });
        lay->addWidget(crd_, 1);
    }
    finishChrome(QString());
    if (!cn_ || !cn_->isOpen()) {
        qx::showMessage(QStringLiteral("Mükellef cari kart dosyası açılamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    if (liste_()) {
        link_ = std::make_unique<DbGridConnection>(cn_);
        const ServiceDb::Rows offices =
            ServiceDb::query(mdlQuxorDB::puCn_ado(2), QStringLiteral("SELECT [Kodu], [Adı] FROM [tbl_vergiDairesiæ]"));
        if (!offices.ok)
            qx::showMessage(QStringLiteral("Vergi daireleri okunamadı: ") + offices.error, windowTitle(), qx::MsgOk,
                            qx::IconExclamation);
        for (const QVariantList &r : offices.rows)
            daireler_.insert(r.value(0).toString(), r.value(1).toString());
        prGridRead();
        if (!tckn_.isEmpty() && lst_->rowCount() > 0) {
            (void)gxLst_->findQuick_bln(cari::kTckn, 1, tckn_);  // not found leaves the current row
            // Found exactly: a later "Yeni" starts an empty card.
            if (lst_->value(lst_->row(), lst_->columns().item(cari::kTckn)).toString() == tckn_)
                tckn_.clear();
        }
        lst_->setFocus();
    } else {
        kartOku();
        crd_->setFocus();
    }
    return true;
}

void frmdftbyncari::prGridRead(long current)
{
    if (!gxLst_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM [%1] ORDER BY [%2], [%3]").arg(cari::kTable, cari::kTckn, cari::kRef), {}))
        qx::showMessage(QStringLiteral("Cari kartlar okunamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
    if (current != 0)
        for (int pos = 1; pos <= lst_->rowCount(); ++pos)
            if (lst_->value(pos, lst_->columns().item(cari::kRef)).toLongLong() == current) {
                lst_->setRow(pos);
                break;
            }
    menuDurumu();
}

void frmdftbyncari::menuDurumu()
{
    const bool rows = lst_ && lst_->rowCount() > 0;
    for (const char *k : {"lstGüncelle", "lstSil", "lstTamam"})
        if (QAction *a = action(cari::u8(k)))
            a->setEnabled(rows);
}

long frmdftbyncari::guncelRef() const
{
    if (!lst_ || lst_->rowCount() == 0 || lst_->row() < 1)
        return 0;
    return long(lst_->value(lst_->row(), lst_->columns().item(cari::kRef)).toLongLong());
}

void frmdftbyncari::kartOku()
{
    QStringList columns;
    QVariantList row;
    if (ref_ != 0) {
        const ServiceDb::Rows r = ServiceDb::query(cn_, QStringLiteral("SELECT * FROM [%1] WHERE [%2] = ?").arg(cari::kTable, cari::kRef), {qlonglong(ref_)});
        if (!r.ok)
            qx::showMessage(QStringLiteral("Cari kart okunamadı: ") + r.error, windowTitle(), qx::MsgOk, qx::IconCritical);
        else if (!r.rows.isEmpty()) {
            columns = r.columns;
            row = r.rows.first();
        }
        // A stored card keeps its number: the documents name it by that.
        crd_->columns().item(cari::kTckn)->setSelectable(false);
    }
    FirmCard::fill(gxCrd_, crd_, cari::kKartSayfasi, columns, row.isEmpty() ? nullptr : &row, nullptr);
    if (ref_ == 0 && !tckn_.isEmpty())
        prFindTckNo(true);
}

void frmdftbyncari::prFindTckNo(bool preparing)
{
    if (!preparing && crd_->cellEditor() && !crd_->endCellEdit(true))
        return;  // the refused value stays in its editor, named by the grid
    const QString number = preparing ? tckn_ : gxCrd_->valueC(cari::kTckn).toString().trimmed();
    if (number.isEmpty())
        return;
    mdlDftrByn::Kimlik person;
    bool found = false;
    {
        WindowKit::BusyCursor busy;
        found = mdlDftrByn::gs_xxx_adresToTckno(number, &person, [this](const QString &text) { mesaj(text, 48); });
    }
    gxCrd_->setValueC(cari::kTckn, number);
    // Nobody found: the number stays, the four fields are emptied.
    gxCrd_->setValueC(cari::kAd, found ? QVariant(person.ad) : QVariant());
    gxCrd_->setValueC(cari::kSoyad, found ? QVariant(person.soyad) : QVariant());
    gxCrd_->setValueC(cari::kAdres, found ? QVariant(person.adresBilgisi) : QVariant());
    gxCrd_->setValueC(cari::kDaire, found ? QVariant(person.vergiDairesiKodu) : QVariant());
    crd_->update();
}

void frmdftbyncari::vergiDairesi()
{
    QString code = gxCrd_->valueC(cari::kDaire).toString(), name, province;
    if (MdlQuxorGenel::gVrgDaireKod(code, name, province))
        gxCrd_->setValueC(cari::kDaire, code);
    crd_->update();
}

void frmdftbyncari::prCardSave()
{
    if (crd_->cellEditor() && !crd_->endCellEdit(true))
        return;  // the refused value stays in its editor, named by the grid
    if (crd_->dataChanged() && !crd_->commitCurrentRow())
        return;  // the grid said why
    const QString number = gxCrd_->valueC(cari::kTckn).toString().trimmed();
    const auto toNumber = [this] {
        crd_->setCol(crd_->columns().item(cari::kTckn)->colPosition());
        crd_->setFocus();
    };
    if (number.isEmpty()) {
        mesaj(QStringLiteral("TC/Vergi kimlik no girilmeli."), 48);
        toNumber();
        return;
    }
    QString error;
    ServiceDb::Transaction tx(cn_);
    // One card per number, also against a download saving the same party meanwhile.
    if (!tx.isActive() || !cn_->lockForTransaction(cari::kTable)) {
        qx::showMessage(QStringLiteral("Cari kart kaydedilemedi: veritabanı kilitlenemedi."), windowTitle(), qx::MsgOk,
                        qx::IconCritical);
        return;
    }
    bool ok = false;
    const QVariant others = ServiceDb::value(
        cn_, QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] = ? AND [%3] <> ?").arg(cari::kTable, cari::kTckn, cari::kRef),
        {number, qlonglong(ref_)}, 1, 0, &ok);
    if (!ok) {
        qx::showMessage(QStringLiteral("Cari kartlar okunamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return;
    }
    if (others.toLongLong() > 0) {
        tx.rollback();
        mesaj(u'\'' + number + QStringLiteral("' bir kez kullanılabilir."), 16);
        toNumber();
        return;
    }
    const QVariant exists =
        ref_ == 0 ? QVariant(0)
                  : ServiceDb::value(cn_, QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] = ?").arg(cari::kTable, cari::kRef),
                                     {qlonglong(ref_)}, 1, 0, &ok);
    QStringList fields;
    QVariantList values;
    for (const FirmCard::Field &f : cari::kKart) {
        fields << cari::u8(f.field);
        values << FirmCard::stored(f, gxCrd_->valueC(cari::u8(f.field)));
    }
    values[0] = number;
    if (exists.toLongLong() > 0) {
        QStringList sets;
        for (const QString &f : fields)
            sets << QStringLiteral("[%1] = ?").arg(f);
        ok = ServiceDb::exec(cn_, QStringLiteral("UPDATE [%1] SET %2 WHERE [%3] = ?").arg(cari::kTable, sets.join(QStringLiteral(", ")), cari::kRef),
                             values + QVariantList{qlonglong(ref_)}, &error);
    } else {
        QStringList marks(fields.size(), QStringLiteral("?"));
        ok = ServiceDb::exec(cn_,
                             QStringLiteral("INSERT INTO [%1] ( [%2] ) VALUES ( %3 )")
                                 .arg(cari::kTable, fields.join(QStringLiteral("], [")), marks.join(QStringLiteral(", "))),
                             values, &error);
    }
    const QVariant key =
        ok ? ServiceDb::value(cn_, QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?").arg(cari::kRef, cari::kTable, cari::kTckn), {number}, 1, 0, &ok)
           : QVariant();
    if (!ok || !tx.commit()) {
        tx.rollback();
        qx::showMessage(QStringLiteral("Cari kart kaydedilemedi: ") + (error.isEmpty() ? tx.error() : error), windowTitle(),
                        qx::MsgOk, qx::IconCritical);
        return;
    }
    ref_ = long(key.toLongLong());
    tckn_ = number;
    ok_ = true;
    FormClosed(0);
}

void frmdftbyncari::prListOk()
{
    QAction *a = action(QStringLiteral("lstTamam"));
    if (!a || !a->isEnabled() || guncelRef() == 0)
        return;
    ref_ = guncelRef();
    tckn_ = lst_->value(lst_->row(), lst_->columns().item(cari::kTckn)).toString();
    ok_ = true;
    FormClosed(0);
}

void frmdftbyncari::prListCardProcess(bool yeni)
{
    if (!yeni) {
        QAction *a = action(QStringLiteral("lstGüncelle"));
        if (!a || !a->isEnabled() || guncelRef() == 0)
            return;
    }
    const long key = mdlDftrByn::gf_lng_cariKart(this, yeni ? 0 : guncelRef(), yeni ? tckn_ : QString());
    if (key != 0)
        prGridRead(key);
    lst_->setFocus();
}

void frmdftbyncari::listeSil()
{
    QAction *a = action(QStringLiteral("lstSil"));
    const long key = guncelRef();
    if (!a || !a->isEnabled() || key == 0)
        return;
    if (!qx::Messages(objectName(), windowTitle()).ask(QStringLiteral("Seçili kayıt(lar) silinecek emin misiniz?"), true))
        return;
    QString error;
    if (!ServiceDb::exec(cn_, QStringLiteral("DELETE FROM [%1] WHERE [%2] = ?").arg(cari::kTable, cari::kRef), {qlonglong(key)}, &error))
        qx::showMessage(QStringLiteral("Cari kart silinemedi: ") + error, windowTitle(), qx::MsgOk, qx::IconCritical);
    const int at = lst_->row();
    prGridRead();
    if (lst_->rowCount() > 0)
        lst_->setRow(std::min(at, lst_->rowCount()));
}

QRect frmdftbyncari::cardCellRect(const QString &field) const { return GridCardView::fieldRect(this, crd_, field); }

void frmdftbyncari::menuClick(const QString &key)
{
    if (key == QLatin1String("lstYeni"))
        prListCardProcess(true);
    else if (key == QStringLiteral("lstGüncelle"))
        prListCardProcess(false);
    else if (key == QLatin1String("lstSil"))
        listeSil();
    else if (key == QLatin1String("lstTamam"))
        prListOk();
    else if (key == QLatin1String("crdKayit"))
        prCardSave();
    else if (key == QLatin1String("lstVazgec") || key == QLatin1String("crdVazgec"))
        FormClosed(0);
    else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası"))
        MdlWQForm::gAracAl(key, liste_() ? gxLst_ : gxCrd_);
    else
        ModuleWindow::menuClick(key);
}

#include "moc_frmdftbyncari.cpp"
