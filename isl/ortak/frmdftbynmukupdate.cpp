#include "isl/ortak/frmdftbynmukupdate.h"

#include "isl/ortak/DftrBynKartMenu.h"
#include "isl/ortak/core/DftrBynFirma.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/mdlChlString.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_CodeLists.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/FrmQxrSmBilgi.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/FirmCard.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

using namespace FirmCard;

const Field kMukellef[] = {
    {"Adı", "Adı", Text, 100},
    {"Soyadı", "Soyadı", Text, 100},
    {"Vergi Daire Kodu", "Vergi Daire Kodu", Text, 10},
    {"Vergi Daire", "Vergi Daire", Text, 100},
    {"Vergi Sicil No", "Vergi Sicil No (*)", TaxNo, 10},
    {"TC Kimlik No", "TC Kimlik No", IdNo, 11},
    {"Ticaret Sicil No", "Ticaret Sicil No", Text, 50},
    {"Telefon Kod", "Telefon Kod", Text, 3, nullptr, "000"},
    {"Telefon No", "Telefon No", Text, 7, nullptr, "000 00 00"},
    {"Faks Kod", "Faks Kod", Text, 3, nullptr, "000"},
    {"Faks No", "Faks No", Text, 7, nullptr, "000 00 00"},
    {"İl İlçe", "İl İlçe", Text, 100},
    {"Adres", "Adres", Text, 255},
    {"Posta Kodu", "Posta Kodu", Text, 10},
    {"E-Posta", "E-Posta", Text, 100},
    {"Faaliyet Kodu", "Faaliyet Kodu  (*)", Text, 255},
    {"", "VERGİ DÖNEMLERİ", Heading},
    {"Kdv Dönem", "Kdv", List, 0, "9=(Yok);0=Aylık;1=Üç Aylık"},
    {"Stopaj Dönem", "Stopaj/MuhSgk", List, 0, "9=(Yok);0=Aylık;1=Üç Aylık;4=Üç Aylık-SGK (Aylık)"},
    {"Geçici Vergi Oranı", "Geçici Vergi Oranı", Number, 0, nullptr, "Standard"},
    {"", "KAYIT ARALIKLARI", Heading},
    {"İlk Tarih", "İlk Tarih", Date},
    {"Son Tarih", "Son Tarih", Date},
    {"Resmi Döküm Tarihi", "Kayıt izin ilk tarihi", Date},
    {"Gider İlk Sıra No", "Gider İlk Sıra No", Number},
    {"Gelir İlk Sıra No", "Gelir İlk Sıra No", Number},
    {"", "VEDOP", Heading},
    {"Kullanıcı Kodu", "Kullanıcı Kodu", Text, 50},
    {"Parola", "Parola", Password},
    {"Şifre", "Şifre", Password},
};
const Field kSmmm[] = {
    {"SM Adı", "Adı", Text, 100},
    {"SM Soyadı", "Soyadı", Text, 100},
    {"SM Adresi", "Adresi", Text, 255},
    {"SM Vergi Sicil No", "Vergi Sicil No (*)", TaxNo, 10},
    {"SM TC Kimlik No", "TC Kimlik No", IdNo, 11},
    {"SM E-Posta", "E-Posta", Text, 100},
    {"SM Telefon Kod", "Telefon Kod", Text, 3, nullptr, "000"},
    {"SM Telefon No", "Telefon No", Text, 7, nullptr, "000 00 00"},
    {"SM Faks Kod", "Faks Kod", Text, 3, nullptr, "000"},
    {"SM Faks No", "Faks No", Text, 7, nullptr, "000 00 00"},
};
const Field kDefterBeyan[] = {
    {"SM Kullanıcı Kodu", "Kullanıcı Kodu (web rapor)", Text, 50},
    {"SM Şifre", "Şifre (web rapor)", Password},
    {"", "Defter Beyan Sistemi", Heading},
    {"SM apiKey", "ApiKey (*)", Text, 255},
    // The service secret is a password as the others are: never shown, kept enciphered.
    {"SM apiSecret", "ApiSecret (*)", Password},
};

const Page kPages[3] = {{"Mükellef", kMukellef, int(std::size(kMukellef))},
                        {"S.M.M.M.", kSmmm, int(std::size(kSmmm))},
                        {"Defter Beyan Sistemi", kDefterBeyan, int(std::size(kDefterBeyan))}};

}  // namespace

QString frmdftbynmukupdate::keptMark() { return FirmCard::keptMark(); }

frmdftbynmukupdate::frmdftbynmukupdate(int moduleKind, QWidget *parent) : ModuleWindow(parent, {}), kind_(moduleKind)
{
    setObjectName(QStringLiteral("frmdftbynmukupdate"));
    setProperty("quxorModule", moduleKind);
    resize(720, 620);
}

frmdftbynmukupdate::~frmdftbynmukupdate() = default;

void frmdftbynmukupdate::setCN(const qx::DbConnectionPtr &cn)
{
    cn_ = cn;
    // The taxpayer's fixed-asset file beside the year file: copied from the
    // template when missing and repaired as the per-taxpayer file.
    if (cn_)
        (void)mdlQuxorDB::puDemirbas_ado(QFileInfo(cn_->path()).absolutePath() + QLatin1Char('/'), kind_);  // it says what failed
}

void frmdftbynmukupdate::setCaption(const QString &caption) { caption_ = caption; }

GridControl *frmdftbynmukupdate::grid(int page) const { return page >= 0 && page < 3 ? cards_[page] : nullptr; }
clsGridEX *frmdftbynmukupdate::wrapper(int page) const { return page >= 0 && page < 3 ? gx_[page] : nullptr; }

QRect frmdftbynmukupdate::cardCellRect(const QString &field) const
{
    for (const GridControl *g : cards_)
        if (const QRect r = GridCardView::fieldRect(this, g, field); !r.isEmpty())
            return r;
    return {};
}

bool frmdftbynmukupdate::load()
{
    QX_TRACE("frmdftbynmukupdate", "Form_Load");
    setWindowTitle(caption_.isEmpty() ? QStringLiteral("Mükellef Bilgileri") : caption_);
    const QString settings = DftrBynFirma::modulAdi(kind_) + QStringLiteral("\\Servis\\Mükellef\\Bilgi");
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(settings);
    buildMenu();
    auto *heading = new QLabel(QString::number(yil_) + QStringLiteral(" Yılı Bilgileri"), this);
    heading->setObjectName(QStringLiteral("lblYil"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px;"));
    lay->addWidget(heading);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    buildPages();
    lay->addWidget(tabs_, 1);
    addButtons(this, lay, &ok_, &cancel_, [this] { return save(); }, [this] { closeWindow(); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        if (i >= 0 && i < 3)
            cards_[i]->setFocus();
    });
    finishChrome(QString());
    if (!cn_ || !cn_->isOpen()) {
        qx::showMessage(QStringLiteral("Mükellef yıl dosyası açılamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    fill();
    tabs_->setCurrentIndex(0);
    cards_[0]->setFocus();
    return true;
}

void frmdftbynmukupdate::buildMenu()
{
    DftrBynKartMenu::kur(chrome_, smMenus_, [this](QMenu *m, const QString &key, const QString &caption, bool tools) {
        addItem(m, key, caption,
                tools ? QKeySequence(Qt::CTRL | (key == QStringLiteral("Not Sayfası") ? Qt::Key_F8 : Qt::Key_F9))
                      : QKeySequence());
    });
}

void frmdftbynmukupdate::buildPages()
{
    static const char *const names[] = {"GridEX1", "GridEX2", "GridEX3"};
    for (int t = 0; t < 3; ++t) {
        GridControl *g = makeCard(tabs_, QString::fromUtf8(names[t]), kPages[t], true, this, &gx_[t]);
        cards_[t] = g;
        tabs_->addTab(g, QString::fromUtf8(kPages[t].caption));
        // The provisional-tax rate is kept but not shown; the books' first
        // row numbers belong to the years of the old books.
        if (t == 0) {
            g->columns().item(QStringLiteral("Geçici Vergi Oranı"))->setVisible(false);
            for (const char *k : {"Gider İlk Sıra No", "Gelir İlk Sıra No"})
                g->columns().item(QString::fromUtf8(k))->setVisible(yil_ <= 2018);
            for (const char *k : {"Vergi Daire Kodu", "Faaliyet Kodu"})
                g->columns().item(QString::fromUtf8(k))->setButtonStyle(1);
            connect(gx_[t], &clsGridEX::colButtonClick, this, [this](int colIndex) { firmButton(colIndex); });
            connect(g, &GridControl::beforeCellCommit, this,
                    [g](int, int colIndex, const QVariant &, QVariant *value, bool *) {
                        GridColumn *c = g->columns().item(colIndex);
                        if (c && c->key() == QLatin1String("Faaliyet Kodu"))
                            *value = DftrBynFirma::faaliyetKoduDuzenle(value->toString());
                    });
        }
        holdTypedPasswords(g, &typed_, this);
        connect(g, &GridControl::afterCellCommit, this, [this](int) { changed_ = true; });
    }
}

void frmdftbynmukupdate::firmButton(int colIndex)
{
    if (GridColumn *c = cards_[0]->columns().item(colIndex))
        if (codeButton(gx_[0], c->key(), &DftrBynFirma::faaliyetKoduEkle))
            changed_ = true;
    cards_[0]->setFocus();
}

void frmdftbynmukupdate::fill()
{
    QX_TRACE("frmdftbynmukupdate", "prFill");
    const ServiceDb::Rows rows =
        ServiceDb::query(cn_, QStringLiteral("SELECT TOP 1 * FROM [%1]").arg(DftrBynFirma::firmaTablosu(kind_)));
    if (!rows.ok)
        qx::showMessage(rows.error, windowTitle(), qx::MsgOk, qx::IconCritical);
    const QVariantList *row = rows.ok && !rows.rows.isEmpty() ? &rows.rows.front() : nullptr;
    for (int t = 0; t < 3; ++t)
        FirmCard::fill(gx_[t], cards_[t], kPages[t], rows.columns, row, &stored_);
    changed_ = false;
}

bool frmdftbynmukupdate::save()
{
    QX_TRACE("frmdftbynmukupdate", "cmdOK_Click");
    for (GridControl *g : cards_) {
        if (g->cellEditor())
            if (!g->endCellEdit(true))
                return false;  // the refused value stays in its editor, named by the grid
        if (!g->commitCurrentRow())
            return false;  // the refused row was named and stays: nothing is saved
    }
    const QString table = DftrBynFirma::firmaTablosu(kind_);
    const ServiceDb::Rows rows = ServiceDb::query(cn_, QStringLiteral("SELECT TOP 1 * FROM [%1]").arg(table));
    if (!rows.ok) {
        qx::showMessage(QStringLiteral("Firma bilgileri kaydedilemedi:\r\n") + rows.error, windowTitle(), qx::MsgOk,
                        qx::IconCritical);
        return false;
    }
    const QVariantList current = rows.rows.isEmpty() ? QVariantList() : rows.rows.front();
    QStringList sets;
    QVariantList values;
    for (int t = 0; t < 3; ++t) {
        const Page &page = kPages[t];
        for (int i = 0; i < page.count; ++i) {
            const Field &f = page.fields[i];
            if (!*f.field)
                continue;
            const QString field = QString::fromUtf8(f.field);
            const int ci = int(rows.columns.indexOf(field));
            if (ci < 0)
                continue;
            const QVariant old = current.value(ci);
            QVariant v;
            if (f.kind == Password) {
                const QString kept = stored_.value(field);
                if (typed_.contains(field)) {
                    const QString typed = typed_.value(field);
                    v = typed.isEmpty() ? QString() : MdlQuxorGenel::gs_xxx_sifreYaz(typed);
                    if (!typed.isEmpty() && v.toString().isEmpty()) {
                        qx::showMessage(QStringLiteral("'%1' şifrelenemedi; kart kaydedilmedi.").arg(QString::fromUtf8(f.caption)),
                                        windowTitle(), qx::MsgOk, qx::IconCritical);
                        return false;
                    }
                } else if (!kept.isEmpty() && !mdlChlString::puIsFieldCipher_bln(kept)) {
                    // A secret an older version kept in clear is sealed now.
                    v = MdlQuxorGenel::gs_xxx_sifreYaz(kept);
                    if (v.toString().isEmpty())
                        continue;  // it stays as it was and is tried again on the next save
                } else {
                    continue;
                }
            } else {
                v = FirmCard::stored(f, gx_[t]->valueC(keyOf(f, i)));
            }
            // Only what differs from the stored row is written.
            if (qx::isEmptyOrNull(v) && qx::isEmptyOrNull(old))
                continue;
            if (!qx::isEmptyOrNull(v) && !qx::isEmptyOrNull(old) && v.toString() == old.toString())
                continue;
            sets << QStringLiteral("[%1] = ?").arg(field);
            values << v;
        }
    }
    if (!sets.isEmpty()) {
        ServiceDb::Transaction tx(cn_);
        QString error;
        bool ok = tx.isActive();
        if (ok && rows.rows.isEmpty())
            ok = ServiceDb::exec(cn_, QStringLiteral("INSERT INTO [%1] ( [Adı] ) VALUES ( Null )").arg(table), {}, &error);
        ok = ok && ServiceDb::exec(cn_, QStringLiteral("UPDATE [%1] SET ").arg(table) + sets.join(QStringLiteral(", ")),
                                   values, &error);
        ok = ok && tx.commit();
        if (!ok) {
            qx::showMessage(QStringLiteral("Firma bilgileri kaydedilemedi:\r\n") + (error.isEmpty() ? tx.error() : error),
                            windowTitle(), qx::MsgOk, qx::IconCritical);
            return false;
        }
    }
    changed_ = false;
    return true;
}

bool frmdftbynmukupdate::closeWindow()
{
    if (closing_)
        return true;
    for (GridControl *g : cards_)
        if (g->cellEditor())
            if (!g->endCellEdit(true))
                return false;  // the refused value keeps the window open, named by the grid
    if (changed_ && DftrBynKartMenu::soru(QStringLiteral("Değişiklikler iptal edilecek emin misiniz?"), windowTitle(), objectName(), true) != qx::ResYes)
        return false;
    closing_ = true;
    FormClosed(0);
    return true;
}

void frmdftbynmukupdate::reject()
{
    if (!closing_)
        closeWindow();
}

void frmdftbynmukupdate::menuClick(const QString &key)
{
    QX_TRACE("frmdftbynmukupdate", "CtlForm1_MenuClick");
    if (key == QLatin1String("SM_Islem")) {
        MdlQuxorGenel::gSmBilgiGoster(this);
        // Accountants may have come or gone: the menu is built again after this click.
        if (!MdlCtlForm::puQuit_bln())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    buildMenu();
                    chrome_->finish();
                },
                Qt::QueuedConnection);
    } else if (key.startsWith(QLatin1String("SM")) && key.size() > 2) {
        Columns accountant(gx_[1]), service(gx_[2]);
        if (MdlQuxorGenel::SM_BilgiKopyala(key.mid(2), &accountant, &service))
            changed_ = true;
    } else {
        ModuleWindow::menuClick(key);
    }
}

namespace DftrBynMukKart {

void open(int moduleKind, QWidget *parent, const QString &yearFile, const QString &caption)
{
    FirmCard::openYearFile(moduleKind, yearFile, caption, [&](const qx::DbConnectionPtr &cn, int year) {
        frmdftbynmukupdate w(moduleKind, parent);
        w.setYil(year);
        w.setCN(cn);
        w.setCaption(caption);
        if (w.load())
            execDialog(&w);
    });
}

}  // namespace DftrBynMukKart

#include "moc_frmdftbynmukupdate.cpp"
