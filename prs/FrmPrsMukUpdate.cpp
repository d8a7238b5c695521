/*
 * Shows the employer record of one year file as a single-column card and writes the edited fields
 * back when the window closes. open() sets the year and connection, load() builds the card and
 * fills its lists, and prGridUBread() fills the row and keeps a copy in read_. Edits then pass
 * through beforeCommit() and afterCommit(), while menus and cell buttons put values straight into
 * the grid. reject() calls prGridUBsave(), which compares the grid with read_ to build the UPDATE.
 * The rest days are the exception: their stored form lives in tatilGun_, and the grid cell holds
 * just their names.
 */
#include "prs/FrmPrsMukUpdate.h"

#include "prs/MdlPersonel_Ayar.h"
#include "prs/MdlPersonel_MuhHesap.h"
#include "prs/core/MdlPersonel_Isveren.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/PathNames.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_CodeLists.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/FrmQxrSmBilgi.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridFormatStyle.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/AccountantMenu.h"
#include "ui/services/FirmCard.h"

#include <QtCore/QFileInfo>
#include <QtGui/QShortcut>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace {

// Doubles as the title of the message boxes and as the first part of the settings path, so
// changing it also moves the options the window stores.
const QString kMukModul = QStringLiteral("Personel");
// The same text is the database column, the grid column key and the key in read_. It has to stay
// identical to its entry in the field table below, or the special handling of the rest days no
// longer finds its line.
const QString kMukTatil = QStringLiteral("Haftasonu Tatil Günleri");

// The first string is both the PRS_Firma column name and the grid column key, the second the
// caption. An entry with an empty first string is a heading and has no stored value. Reading and
// saving both walk this table, so a new field needs an entry here and a column of the same name.
// The order is the order of the values in the grid row.
const FirmCard::Field kMukFirma[] = {
    {"Adı", "Adı", FirmCard::Text, 25},
    {"Soyadı", "Soyadı", FirmCard::Text, 25},
    {"Vergi Daire Kodu", "Vergi daire kodu", FirmCard::Text, 25},
    {"Vergi Daire", "Vergi daire", FirmCard::Text, 25},
    {"Vergi Sicil No", "Vergi sicil no", FirmCard::TaxNo, 10},
    {"TC Kimlik No", "TC kimlik no", FirmCard::IdNo, 11},
    {"Ticaret Sicil Müdürlüğü", "Ticaret sicil müdürlüğü", FirmCard::Text, 255},
    {"Ticaret Sicil No", "Ticaret sicil no", FirmCard::Text, 50},
    {"Mersis No", "Mersis no", FirmCard::Text, 19},
    {"Telefon Kod", "Telefon kod", FirmCard::Text, 3},
    {"Telefon No", "Telefon no", FirmCard::Text, 10},
    {"İşyeri Kodu (GİB)", "İşyeri kodu (GİB)", FirmCard::Text, 3},
    {"İşyeri Türü", "İşyeri türü", FirmCard::List},
    {"İşyeri Mülkiyet Durumu", "İşyeri mülkiyet durumu", FirmCard::List},
    {"Faaliyet Kodu(NACE Kodu)", "Faaliyet kodu(NACE kodu)", FirmCard::Text, 255},
    {"Haftasonu Tatil Günleri", "Haftasonu tatil günleri", FirmCard::Text},
    {"", "Adres", FirmCard::Heading},
    {"İşyeri Adres No", "Adres no", FirmCard::Text, 10},
    {"İl İlçe", "İl İlçe", FirmCard::Text, 20},
    {"Adres", "Merkez Adresi", FirmCard::Text, 100},
    {"Şube Adresi", "Şube Adresi", FirmCard::Text, 255},
    {"Web Adresi", "Web Adresi", FirmCard::Text, 255},
    {"Posta Kodu", "Posta Kodu", FirmCard::Text, 5},
    {"E-Posta", "E-Posta", FirmCard::Text, 255},
    {"", "Tarih Aralıkları", FirmCard::Heading},
    {"İşe Başlama Tarihi", "İşe Başlama Tarihi", FirmCard::Date},
    {"İşi Bırakma Tarihi", "İşi Bırakma Tarihi", FirmCard::Date},
    {"", "Mali Müşavir", FirmCard::Heading},
    {"SM Adı", "SM Adı", FirmCard::Text, 50},
    {"SM Soyadı", "SM Soyadı", FirmCard::Text, 50},
    {"SM Adresi", "SM Adresi", FirmCard::Text, 100},
    {"SM Vergi Sicil No", "SM Vergi Sicil No", FirmCard::TaxNo, 10},
    {"SM TC Kimlik No", "SM TC Kimlik No", FirmCard::IdNo, 11},
    {"SM Telefon Kod", "SM Telefon Kod", FirmCard::Text, 3},
    {"SM Telefon No", "SM Telefon No", FirmCard::Text, 10},
    {"SM E-Posta", "SM E-Posta", FirmCard::Text, 255},
    {"", "E-posta Gönderme alanları", FirmCard::Heading},
    {"mail server", "Sunucu", FirmCard::Text, 255},
    {"mail port", "Port no", FirmCard::Text, 10},
    {"mail user", "Kullanıcı adı", FirmCard::Text, 255},
    {"mail password", "Parola", FirmCard::Password, 255},
    {"mail from", "Gönderen (E-posta)", FirmCard::Text, 255},
    {"", "SSK Sicil No", FirmCard::Heading},
    {"( SSK SİCİL NO ) M", "M", FirmCard::Text, 1},
    {"( SSK SİCİL NO ) İş Kolu", "İş Kolu", FirmCard::Text, 4},
    {"( SSK SİCİL NO ) Yeni", "Yeni", FirmCard::Text, 2},
    {"( SSK SİCİL NO ) Eski", "Eski", FirmCard::Text, 2},
    {"( SSK SİCİL NO ) Sıra No", "Sıra No", FirmCard::Text, 7},
    {"( SSK SİCİL NO ) İl", "İl", FirmCard::Text, 3},
    {"( SSK SİCİL NO ) İlçe", "İlçe", FirmCard::Text, 2},
    {"( SSK SİCİL NO ) Kontrol", "Kontrol", FirmCard::Text, 2},
    {"( SSK SİCİL NO ) Aracı Kodu", "Aracı kodu", FirmCard::Text, 3},
    {"", "Teşvik Kapsamı", FirmCard::Heading},
    {"İl Kodu", "İl Kodu", FirmCard::Text, 25},
    {"İşveren Tipi", "İşveren Tipi", FirmCard::Number},
    {"", "Diğer", FirmCard::Heading},
    {"SSK Bölge", "SSK Bölge", FirmCard::Text, 25},
    {"Bölge Çalışma Sicil No", "Bölge Çalışma Sicil No", FirmCard::Text, 25},
    {"İş Kodu", "İş Kodu", FirmCard::List},
    {"CSGBIskolu", "Çal.sos.güv.bak.işkolu", FirmCard::List},
    {"Parametre Kodu", "Parametre Kodu", FirmCard::List},
    {"İş Kazaları", "İş kazaları / K.V.sigorta kolları", FirmCard::Number, 0, nullptr, "Standard"},
    {"", "Entegrasyon", FirmCard::Heading},
    {"Entegrasyon", "Bağlantılı modül", FirmCard::List},
    {"Bağlantılı Firma", "Bağlantılı firma", FirmCard::List},
    {"Entegrasyon Tipi", "Entegrasyon tipi", FirmCard::List},
    {"Bağlantılı Firma Açıklama 1", "Bağlantılı firma açıklama 1", FirmCard::Text, 100},
    {"Bağlantılı Firma Açıklama 2", "Bağlantılı firma SSK işveren payı", FirmCard::Text, 100},
    {"Bağlantılı Firma Beyan DV (B)", "Beyan DV hesap kodu (B)", FirmCard::Text, 25},
    {"Bağlantılı Firma Beyan DV (A)", "Beyan DV hesap kodu (A)", FirmCard::Text, 25},
    {"Bağlantılı Firma Özel Kod 1", "Bağlantılı firma özel kod 1", FirmCard::Text, 25},
    {"Bağlantılı Firma Özel Kod 2", "Bağlantılı firma özel kod 2", FirmCard::Text, 25},
    {"Bağlantılı Firma Özel Kod 3", "Bağlantılı firma özel kod 3", FirmCard::Text, 25},
    {"", "E-Bildirge Site Bilgileri", FirmCard::Heading},
    {"Kullanıcı Adı", "Kullanıcı Adı", FirmCard::Text, 11},
    {"İşyeri Kodu", "İşyeri Kodu", FirmCard::Text, 3},
    {"Sistem Şifresi", "Sistem Şifresi", FirmCard::Password, 255},
    {"İşyeri Şifresi", "İşyeri Şifresi", FirmCard::Password, 255},
    {"", "İŞKUR Site Bilgileri", FirmCard::Heading},
    {"İşkur tckNo", "İşkur tckNo", FirmCard::IdNo, 11},
    {"İşkur Şifre", "İşkur Şifre", FirmCard::Password, 255},
    {"İşkur No", "İşkur No", FirmCard::Text, 255},
};
const FirmCard::Page kMukSayfa{"İşveren", kMukFirma, int(std::size(kMukFirma))};

// These fields are masked in the grid and left out when data is copied from a linked firm. Reading
// and saving recognise passwords by the Password kind in the field table instead, so a new
// password field has to be entered in both places.
const QStringList &mukSifreAlanlari()
{
    static const QStringList f{QStringLiteral("Sistem Şifresi"), QStringLiteral("İşyeri Şifresi"), QStringLiteral("İşkur Şifre"),
                               QStringLiteral("mail password")};
    return f;
}

// These two fields raise the notice about a changed date in afterCommit() and have typed text
// turned into a date in beforeCommit().
bool mukTarihAlani(const QString &f) { return f == QStringLiteral("İşe Başlama Tarihi") || f == QStringLiteral("İşi Bırakma Tarihi"); }

void mukSoyle(const QString &text, int icon, int seconds = 0, bool markup = false)
{
    qx::MessageRequest r;
    r.text = text;
    r.title = kMukModul;
    r.icon = icon;
    r.timeoutSeconds = seconds;
    r.isMarkup = markup;
    (void)qx::showMessage(r);
}

// Gives one {value, text} pair per row, the shape the list filling below takes apart with value(0)
// and value(1). Without a connection the result is empty, so a missing common database leaves a
// list empty instead of stopping the window.
QVariantList mukListe(const qx::DbConnectionPtr &cn, const QString &sql)
{
    QVariantList out;
    if (!cn)
        return out;
    for (const mdlQuxorDB::ValueListItem &v : mdlQuxorDB::puValueListItems(sql, cn))
        out << QVariant(QVariantList{v.value, v.text});
    return out;
}

}  // namespace

// Sets just what does not depend on the data. The card is built in load(), because Yil and CN are
// assigned after construction.
FrmPrsMukUpdate::FrmPrsMukUpdate(QWidget *parent) : ModuleWindow(parent, {})
{
    setObjectName(QStringLiteral("FrmPrsMukUpdate"));
    setProperty("quxorModule", 4);
    resize(560, 720);
}

FrmPrsMukUpdate::~FrmPrsMukUpdate() = default;

// Needs Yil and CN to be set. False means that the year file is not open, and open() then does not
// show the dialog. A failed read of the record is reported but still gives true, with an empty
// card.
bool FrmPrsMukUpdate::load()
{
    QX_TRACE("FrmPrsMukUpdate", "Form_Load");
    setWhatsThis(QStringLiteral("400210"));
    const QString settings = kMukModul + QStringLiteral("\\Servis\\İşveren\\Bilgi");
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    makeChrome(settings);
    QMenu *islem = chrome_->addMenu(QStringLiteral("İşlemler"));
    addItem(islem, QStringLiteral("Entegre_Firma_Bilgi_Kopyala"), QStringLiteral("Entegre Firma Bilgi Kopyala"));
    QMenu *arac = chrome_->addMenu(QStringLiteral("Araç"));
    addItem(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    buildSmMenus();
    // Creates the grid and also fills gx_, the wrapper through which most cell values are read and
    // written. The lines that use gx_ or the grid's columns have to follow this call.
    grid_ = FirmCard::makeCard(this, QStringLiteral("GridEX1"), kMukSayfa, false, this, &gx_);
    grid_->setAllowEdit(true);
    grid_->setCardWidth(GridControl::twipsToPx(7500) * 15);
    gx_->ubPsswrdClmnSet(mukSifreAlanlari());
    gx_->fastQuit_ctlForm(true, false);
    gx_->setFormChrome(chrome_->form());  // Esc in the card closes it as the close button does
    // The card holds more lines than a window: it scrolls as a whole.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("KartKaydir"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(grid_);
    lay->addWidget(scroll_, 1);
    // The columns that get a button. Each key has its branch in colButton(), so a key added here
    // needs one there too, otherwise its button does nothing.
    for (const char *k : {"Vergi Daire Kodu", "Bağlantılı Firma Beyan DV (B)", "Bağlantılı Firma Beyan DV (A)", "İl Kodu",
                          "Ticaret Sicil Müdürlüğü", "Faaliyet Kodu(NACE Kodu)", "Haftasonu Tatil Günleri"})
        grid_->columns().item(QString::fromUtf8(k))->setButtonStyle(1);
    buildTatilGunBox();
    // This value is not for the user to type: prGridUBsave() derives it from the subcontractor
    // code. The column is hidden but stays in the grid, so it is read, compared and stored like
    // the others.
    grid_->columns().item(QStringLiteral("İşveren Tipi"))->setVisible(false);
    grid_->columns().item(QStringLiteral("Bağlantılı Firma Açıklama 2"))->setVisible(false);
    connect(gx_, &clsGridEX::colButtonClick, this, [this](int colIndex) { colButton(gx_->columnKey(colIndex)); });
    // A refusal by beforeCommit() sets cancel. The value goes along as a pointer because the check
    // may also replace it, for instance turning typed text into a number or a date.
    connect(grid_, &GridControl::beforeCellCommit, this, [this](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
        if (!beforeCommit(gx_->columnKey(colIndex), value))
            *cancel = true;
    });
    connect(grid_, &GridControl::afterCellCommit, this, [this](int colIndex) { afterCommit(gx_->columnKey(colIndex)); });
    // Covers F8 while the grid stands on the rest-days line without its editor open. When the box
    // is being edited, the key arrives through eventFilter() and tatilGunKey() instead.
    auto *f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
    connect(f8, &QShortcut::activated, this, [this] {
        if (const GridColumn *c = grid_->currentColumn(); c && c->key() == kMukTatil)
            prTatilGunSec();
    });
    finishChrome(QString());
    chrome_->form()->setCaption(windowTitle().isEmpty() ? QStringLiteral("İşveren Bilgileri") : windowTitle());
    chrome_->form()->setButtonMaxNorm(false);
    if (!CN || !CN->isOpen()) {
        mukSoyle(QStringLiteral("İşveren yıl dosyası açılamadı."), qx::IconCritical);
        return false;
    }
    // A leave date of day 0 is no date.
    QString why;
    if (!ServiceDb::exec(CN, QStringLiteral("UPDATE PRS_Firma SET [İşi Bırakma Tarihi] = NULL WHERE [İşi Bırakma Tarihi] = 0"), {}, &why))
        mukSoyle(QStringLiteral("İşveren kaydı okunamadı: ") + why, qx::IconCritical);
    // The order matters: EntegrasyonHallet() and EntegrasyonFirmaDoldur() decide by the value of
    // the Entegrasyon cell, so the row must have been read before them. The call with false keeps
    // the stored link fields, since opening the card is not a change of the link.
    fillLists();
    prGridUBread();
    int lines = 0;
    for (int i = 1; i <= grid_->columns().count(); ++i)
        lines += grid_->columns().item(i)->visible() ? 1 : 0;
    // The grid gets the height of its visible lines plus three spare ones, which makes the
    // surrounding scroll area do the scrolling. With the fallback height of 22 pixels, 70 visible
    // lines give 73 * 22 = 1606 pixels.
    grid_->setMinimumHeight((lines + 3) * (grid_->cardView() ? grid_->cardView()->lineHeight() : 22));
    EntegrasyonHallet(false);
    EntegrasyonFirmaDoldur();
    grid_->setFocus();
    return true;
}

// Fills the choices of the list fields, mostly from the common database. The key passed to set()
// must be a key of the field table, and a lookup table that is tested for and absent leaves its
// field without choices.
void FrmPrsMukUpdate::fillLists()
{
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    // Replaces the whole list of a column, so a second fill does not double the entries. The first
    // part of a pair is the stored value, the second the text shown for it.
    const auto set = [this](const char *key, const QVariantList &rows) {
        GridColumn *c = grid_->columns().item(QString::fromUtf8(key));
        c->valueList().clear();
        for (const QVariant &r : rows)
            c->valueList().add(r.toList().value(0), r.toList().value(1).toString());
        c->setReplaceValues(true);
    };
    const auto table = [&common](const char *t) {
        return common && common->tableExists(QString::fromLatin1(t));
    };
    if (table("PRS_XXIsKodu")) {
        QVariantList rows;
        // The text is preceded by the row number padded to two digits, so row 7 reads "07 - " and
        // then its name. The stored value remains the plain number.
        for (const QVariant &r : mukListe(common, QStringLiteral("SELECT RowId, [Adı] FROM PRS_XXIsKodu ORDER BY RowId")))
            rows << QVariant(QVariantList{r.toList().value(0),
                                          QStringLiteral("%1 - ").arg(r.toList().value(0).toInt(), 2, 10, QLatin1Char('0')) +
                                              r.toList().value(1).toString()});
        set("İş Kodu", rows);
    }
    for (const auto &[key, t] : {std::pair{"Entegrasyon Tipi", "PRS_XXEntTip"}, std::pair{"CSGBIskolu", "PRS_CSGBIskolu"},
                                 std::pair{"İşyeri Türü", "PRS_IsyeriTuru"}, std::pair{"İşyeri Mülkiyet Durumu", "PRS_IsyeriMulkiyet"}})
        if (table(t))
            set(key, mukListe(common, QStringLiteral("SELECT RowId, [Adı] FROM %1 ORDER BY RowId").arg(QString::fromLatin1(t))));
    set("Parametre Kodu", mukListe(mdlQuxorDB::puCn_ado(9), QStringLiteral("SELECT Kodu, Kodu FROM PRS_ParametreAna ORDER BY Kodu")));
    QVariantList kinds;
    // The module numbers stand in braces in the column, and the pattern includes the braces. So
    // {4} is found in a list such as {2}{4}, while {14} or {40} does not match.
    for (const QVariant &r : mukListe(common, QStringLiteral("SELECT fld_00_refæ, fld_00_infoæ FROM tbl_entegrasyonæ WHERE "
                                                             "fld_00_moduleæ LIKE '%{4}%' ORDER BY fld_00_refæ")))
        kinds << r;
    set("Entegrasyon", kinds);
}

// Takes the first row of PRS_Firma. If the query fails or gives no row, a row of empty values is
// still added, so the card has a line for every field and read_ holds empty values to compare
// with.
void FrmPrsMukUpdate::prGridUBread()
{
    QX_TRACE("FrmPrsMukUpdate", "prGridUBread");
    const ServiceDb::Rows r = ServiceDb::query(CN, QStringLiteral("SELECT * FROM PRS_Firma"));
    if (!r.ok)
        mukSoyle(QStringLiteral("İşveren kaydı okunamadı: ") + r.error, qx::IconCritical);
    const QVariantList *row = r.ok && !r.rows.isEmpty() ? &r.rows.first() : nullptr;
    QVariantList values;
    read_.clear();
    for (int i = 0; i < kMukSayfa.count; ++i) {
        const FirmCard::Field &f = kMukSayfa.fields[i];
        const QString field = QString::fromUtf8(f.field);
        // Looked up by name, so the column order in the database does not matter. A heading or a
        // column the file does not have gives -1 and with it an empty value.
        const int at = field.isEmpty() ? -1 : int(r.columns.indexOf(field));
        const QVariant stored = row && at >= 0 ? row->value(at) : QVariant();
        QVariant v;
        // Passwords are decoded here, so the grid and read_ both hold the plain text and saving
        // can tell whether it was changed.
        if (f.kind == FirmCard::Password)
            v = qx::isEmptyOrNull(stored) ? QVariant() : QVariant(MdlQuxorGenel::gs_xxx_sifreCoz(stored.toString()));
        else if (f.kind != FirmCard::Heading)
            v = FirmCard::shown(f, stored, nullptr);
        if (!field.isEmpty())
            read_.insert(field, v);
        // Headings add an empty value as well. Values are matched to columns by position, and
        // leaving one out would shift all fields after it by one line.
        values << v;
    }
    // Must come before showDays(), which replaces the raw value in the cell by the names of the
    // days.
    tatilGun_ = read_.value(kMukTatil).toString();
    gx_->ubErase();
    gx_->ubRowAdd(values);
    gx_->setItemCount(1);
    (void)gx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    grid_->setRow(1);
    showDays();
}

// Brings the cell and the edit box in line with tatilGun_. From here on the cell text is for
// display and must not be stored; prGridUBsave() takes the member instead.
void FrmPrsMukUpdate::showDays()
{
    const QString names = MdlPersonel::prWeekDays_str(tatilGun_, QStringLiteral(","));
    gx_->setValueC(kMukTatil, names);
    if (txtTatilGun_)
        txtTatilGun_->setText(names);
}

void FrmPrsMukUpdate::buildTatilGunBox()
{
    // The rest days show their names: the line is edited in a read-only box
    // of the window with a button, which the grid places over the cell as
    // its custom editor; the days are picked in their own window.
    GridColumn *c = grid_->columns().item(kMukTatil);
    c->setEditType(GridCodes::EditCustom);
    c->setTotalRowPrefix(QStringLiteral("{maskEdit}"));
    txtTatilGun_ = new QLineEdit(this);
    txtTatilGun_->setObjectName(QStringLiteral("TxtTatilGun"));
    txtTatilGun_->setReadOnly(true);
    txtTatilGun_->setFrame(false);
    txtTatilGun_->setProperty("quxorOwnKeys", true);  // its keys are the window's, below
    txtTatilGun_->hide();
    QAction *pick = txtTatilGun_->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    pick->setObjectName(QStringLiteral("TxtTatilGunButon"));
    pick->setToolTip(QStringLiteral("Haftasonu tatil günlerini seç [F8]"));
    connect(pick, &QAction::triggered, this, [this] { prTatilGunSec(); });
    txtTatilGun_->installEventFilter(this);
    gx_->setMaskEdit(txtTatilGun_);
    // Dresses the box as the cell it covers each time the grid opens it. The font is one point
    // smaller, 9 becoming 8; a font sized in pixels reports -1 as its point size and is left as it
    // is. The text is made anew from tatilGun_, so it does not depend on what the box showed
    // before.
    connect(gx_, &clsGridEX::initCustomEdit, this, [this](int colIndex, long long back, long long, const QFont &font) {
        if (gx_->columnKey(colIndex) != kMukTatil)
            return;
        QFont f = font;
        if (f.pointSizeF() > 1)
            f.setPointSizeF(f.pointSizeF() - 1);
        txtTatilGun_->setFont(f);
        QPalette pal = txtTatilGun_->palette();
        pal.setColor(QPalette::Base, GridColors::toQColor(back));
        txtTatilGun_->setPalette(pal);
        txtTatilGun_->setText(MdlPersonel::prWeekDays_str(tatilGun_, QStringLiteral(",")));
    });
}

// Gives the box the keys of an ordinary card line, and true means the key is used up. F8 opens the
// picker, Enter and Down go to the next line, Up to the previous one, and Escape just leaves the
// editor. Other keys return false and go on to the box.
bool FrmPrsMukUpdate::tatilGunKey(int key)
{
    GridCardView *card = grid_->cardView();
    if (key == Qt::Key_F8) {
        prTatilGunSec();
        return true;
    }
    if (!card || (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Down && key != Qt::Key_Up &&
                  key != Qt::Key_Escape))
        return false;
    (void)card->finishEdit(false);  // the box writes nothing: the picker stored the days
    if (key == Qt::Key_Up && grid_->viewCol() > 1)
        grid_->setViewCol(grid_->viewCol() - 1);
    else if (key != Qt::Key_Up && key != Qt::Key_Escape && grid_->viewCol() < grid_->colCache().size())
        grid_->setViewCol(grid_->viewCol() + 1);
    card->setFocus();
    return true;
}

bool FrmPrsMukUpdate::eventFilter(QObject *o, QEvent *e)
{
    // Returning true keeps the key press from the line edit, which would otherwise handle it as
    // well after the line has moved.
    if (o == txtTatilGun_ && e->type() == QEvent::KeyPress && tatilGunKey(static_cast<QKeyEvent *>(e)->key()))
        return true;
    return ModuleWindow::eventFilter(o, e);
}

// Adapts the link fields to the kind of module chosen in Entegrasyon: the caption, which lines can
// be entered, and which posting types are offered. With clear set, the values belonging to the
// previous link are emptied first and the posting type goes back to its default. That is meant for
// a change by the user, not for opening the card.
void FrmPrsMukUpdate::EntegrasyonHallet(bool clear)
{
    const int kind = gx_->valueC(QStringLiteral("Entegrasyon")).toInt();
    if (clear) {
        for (const QString &k : MdlPersonel::entegrasyonTemizlenenler())
            gx_->setValueC(k, QVariant());
        gx_->setValueC(QStringLiteral("Entegrasyon Tipi"), MdlPersonel::kEntegrasyonYeniTip);
    }
    const MdlPersonel::EntegrasyonKurali k = MdlPersonel::entegrasyonKurali(kind);
    gx_->setColCaption(QStringLiteral("Bağlantılı Firma Açıklama 1"),
                       k.aciklamaBaslik.isEmpty() ? QStringLiteral("Bağlantılı firma açıklama 1") : k.aciklamaBaslik);
    for (const char *f : {"Bağlantılı Firma", "Entegrasyon Tipi", "Bağlantılı Firma Açıklama 1", "Bağlantılı Firma Özel Kod 1",
                          "Bağlantılı Firma Özel Kod 2", "Bağlantılı Firma Özel Kod 3"})
        gx_->setColSelectable(QString::fromUtf8(f), k.baglantiSecilir);
    for (const char *f : {"Bağlantılı Firma Beyan DV (B)", "Bağlantılı Firma Beyan DV (A)"})
        gx_->setColSelectable(QString::fromUtf8(f), k.hesapSecilir);
    // The first posting type (every line as it is) only for the general ledger.
    GridColumn *type = grid_->columns().item(QStringLiteral("Entegrasyon Tipi"));
    // Fills the posting types again, replacing the complete list set by fillLists(). Row 1 is left
    // out unless the rule of the chosen kind offers it. Without the lookup table the list stays as
    // it was.
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    if (common && common->tableExists(QStringLiteral("PRS_XXEntTip"))) {
        type->valueList().clear();
        for (const QVariant &r : mukListe(common, QStringLiteral("SELECT RowId, [Adı] FROM PRS_XXEntTip ORDER BY RowId")))
            if (k.ilkTipSunulur || r.toList().value(0).toInt() != 1)
                type->valueList().add(r.toList().value(0), r.toList().value(1).toString());
    }
}

// Offers the firms of the linked module that can be chosen for this year. It works with kinds 2, 3
// and 5, the same ones for which MNU_BilgiKopyala() knows a firm table; for another nonzero kind
// the list is emptied.
void FrmPrsMukUpdate::EntegrasyonFirmaDoldur()
{
    const int kind = gx_->valueC(QStringLiteral("Entegrasyon")).toInt();
    if (kind == 0)
        return;
    GridColumn *c = grid_->columns().item(QStringLiteral("Bağlantılı Firma"));
    c->valueList().clear();
    if (kind != 2 && kind != 3 && kind != 5)
        return;
    for (const MdlQuxorGenel::MklListEntry &e : MdlQuxorGenel::MKLRead(kind)) {
        if (e.hidden)
            continue;
        // A firm is listed if it has an entry for the year being edited, and the loop stops there
        // so that it appears once. The folder is what gets stored, and it also serves as the text
        // when the firm has no list name.
        for (const auto &y : e.years)
            if (y.year == Yil) {
                c->valueList().add(e.folder, e.listName.isEmpty() ? e.folder : e.listName);
                break;
            }
    }
}

QString FrmPrsMukUpdate::linkedLedgerFolder() const
{
    return MdlPersonel::puMuhBagliKlasor_str(gx_->valueC(QStringLiteral("Bağlantılı Firma")).toString());
}

// Checks a ledger account code against the linked firm's chart of accounts for the same year.
// Result 0 means the code does not exist and 1 that it has sub-accounts, so neither can be used;
// other results are accepted. A chart that cannot be read refuses the code too, and this includes
// the case where no folder is found for the linked firm.
bool FrmPrsMukUpdate::accountOk(const QString &code)
{
    const QString folder = linkedLedgerFolder();
    QString why;
    const qint8 kind = folder.isEmpty() ? qint8(MdlQuxorGenel::kHesapOkunamadi)
                                        : MdlQuxorGenel::MUH_HesapKontrol(code, ServiceDb::DbRef(folder + MdlPersonel::puMuhYilDosya_str(Yil)), &why);
    QString text;
    if (kind == MdlQuxorGenel::kHesapOkunamadi)
        text = why.isEmpty() ? QStringLiteral("Bağlantılı muhasebe firmasının hesap planı okunamadı.") : why;
    else if (kind == 0)
        text = QStringLiteral("'") + code + QStringLiteral("' kodu bulunamadı!...");
    else if (kind == 1)
        text = QStringLiteral("'") + code + QStringLiteral("' koda ait alt hesap var!...");
    if (text.isEmpty())
        return true;
    mukSoyle(text, qx::IconCritical, 1);
    return false;
}

// Runs before a typed value enters the grid, and false keeps it out. It may rewrite the value in
// place. Values set by the menus or buttons of this window are put in with setValueC() and not by
// calling this method.
bool FrmPrsMukUpdate::beforeCommit(const QString &key, QVariant *value)
{
    if (key == QStringLiteral("İş Kazaları")) {
        double v = 0;
        // A value that is already a double is taken as it is; anything else is parsed as typed
        // text. A parse failure and a result of 0 are refused with the same message, so an emptied
        // rate cannot be entered either.
        const bool number = value->typeId() == QMetaType::Double ? (v = value->toDouble(), true)
                                                                  : qx::parseAmount(value->toString().trimmed(), &v, nullptr);
        if (number && v != 0)
            *value = v;  // stored as the number the user typed ("2,5" is 2.5)
        if (!number || v == 0) {
            mukSoyle(QStringLiteral("'İş kazaları / K.V.sigorta kolları' oranı 0 olamaz."), qx::IconCritical, 1);
            return false;
        }
    } else if (key.startsWith(QStringLiteral("Bağlantılı Firma Beyan DV"))) {
        const QString code = value->toString().trimmed();
        // An empty code is accepted without a look at the ledger, so the user can remove an
        // account even when the linked firm cannot be read.
        if (!code.isEmpty() && !accountOk(code))
            return false;
    }
    if (mukTarihAlani(key))
        dateTyped_ = true;
    // The date cell shows the date the grid read from what was typed.
    if (mukTarihAlani(key)) {
        const GridColumn *c = grid_->columns().item(key);
        // Text typed in a calendar cell goes through the stored form, a day number, and comes back
        // as a date. Text that gives no date becomes an empty value. A value that is already a
        // date, or null, passes unchanged.
        if (c && c->editType() == GridCodes::EditCalendar && !value->isNull() && value->typeId() != QMetaType::QDate) {
            const QVariant d = FirmCard::stored({"", "", FirmCard::Date}, *value);
            *value = d.isNull() ? QVariant() : QVariant(qx::dateOfDayNumber(d.toDouble()));
        }
    }
    return true;
}

// Runs once the value is in the grid, which EntegrasyonHallet() needs because it reads the new
// kind from the cell. The old link is cleared before the list of firms for the new kind is filled.
void FrmPrsMukUpdate::afterCommit(const QString &key)
{
    if (key == QStringLiteral("Entegrasyon")) {
        EntegrasyonHallet(true);
        EntegrasyonFirmaDoldur();
    }
    // The flag was set in beforeCommit(), so the notice follows a date that went through that
    // check, once for each such commit. An empty message text shows nothing.
    if (dateTyped_ && mukTarihAlani(key)) {
        dateTyped_ = false;
        const QString text = MdlQuxorGenel::APP_message(QStringLiteral("prs_mukupdate"));
        if (!text.isEmpty())
            mukSoyle(text, qx::IconNone);
    }
}

// The picker works on a copy, so a cancelled choice leaves the member alone. Nothing is written to
// the database here; the days are stored with the other fields when the window closes.
void FrmPrsMukUpdate::prTatilGunSec()
{
    QString days = tatilGun_;
    if (!MdlPersonel::prTatilGunSec_bln(this, days))
        return;
    tatilGun_ = days;
    showDays();
    grid_->update();
}

// Opens the picker that belongs to the column. The pickers change a local copy of the code, and
// the cell is set only after a confirmed choice, so cancelling keeps the old value.
void FrmPrsMukUpdate::colButton(const QString &key)
{
    if (key == kMukTatil) {
        prTatilGunSec();
    } else if (key == QStringLiteral("Vergi Daire Kodu")) {
        (void)FirmCard::codeButton(gx_, key, {});  // a cancelled list changes nothing
    } else if (key == QStringLiteral("Faaliyet Kodu(NACE Kodu)")) {
        QString code = gx_->valueC(key).toString();
        if (MdlQuxorGenel::gf_bln_FaaliyetKod(code, QStringLiteral("RowId < '999999'")) && !code.isEmpty())
            gx_->setValueC(key, code);
    } else if (key == QStringLiteral("Ticaret Sicil Müdürlüğü")) {
        QString code = gx_->valueC(key).toString();
        if (MdlQuxorGenel::gf_bln_TcrtSclMd(code))
            gx_->setValueC(key, code);
    } else if (key == QStringLiteral("İl Kodu")) {
        QString code = gx_->valueC(key).toString();
        if (MdlQuxorGenel::gf_bln_TesvikIl(code) && !MdlCtlForm::puQuit_bln())
            gx_->setValueC(key, code);
    } else if (key.startsWith(QStringLiteral("Bağlantılı Firma Beyan DV"))) {
        // The account is picked from the ledger of the linked firm for the same year. An empty
        // result means no choice, and the cell keeps its code.
        const QString chosen = MdlPersonel::puMuhHesapKod_str(gx_->valueC(key).toString(), linkedLedgerFolder(),
                                                              MdlPersonel::puMuhYilDosya_str(Yil), chrome_->form());
        if (!chosen.isEmpty())
            gx_->setValueC(key, chosen);
    }
    grid_->update();
}

void FrmPrsMukUpdate::buildSmMenus()
{
    AccountantMenu::build(chrome_, smMenus_, [this](QMenu *m, const QString &key, const QString &caption) { addItem(m, key, caption); });
}

// The accountant entries are recognised last, as whatever key is longer than two characters. A new
// menu item with a key of its own must therefore be tested before that branch, or its key is taken
// for an accountant.
void FrmPrsMukUpdate::menuClick(const QString &key)
{
    if (key == QStringLiteral("Entegre_Firma_Bilgi_Kopyala")) {
        MNU_BilgiKopyala();
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(key, gx_);
    } else if (key == QStringLiteral("SM_Islem")) {
        // The accountant records' window, as in the ledgers' firm cards; the
        // menu is built again once this click of it is over.
        MdlQuxorGenel::gSmBilgiGoster(this);
        if (!MdlCtlForm::puQuit_bln())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    buildSmMenus();
                    chrome_->finish();
                },
                Qt::QueuedConnection);
    } else if (key.size() > 2) {
        // The first two characters of such a key are a prefix and the rest is the accountant's
        // user code, so a key with "123" after its prefix copies accountant 123.
        MNU_SMBilgiKopyala(key.mid(2));
    }
}

// Copies the firm data of the linked module into the card. It fills the grid and leaves the
// database alone, so the values are compared and stored by prGridUBsave() like typed ones.
void FrmPrsMukUpdate::MNU_BilgiKopyala()
{
    QX_TRACE("FrmPrsMukUpdate", "MNU_BilgiKopyala");
    const QString linked = gx_->valueC(QStringLiteral("Bağlantılı Firma")).toString().trimmed();
    if (linked.isEmpty()) {
        mukSoyle(QStringLiteral("Öncelikle bağlantılı firma seçilmelidir!"), qx::IconCritical);
        return;
    }
    const int kind = gx_->valueC(QStringLiteral("Entegrasyon")).toInt();
    // The firm table has a different name in each module. A kind without one gives a null pointer,
    // which leaves the path below empty and ends in the same message as a file that is not there.
    const char *table = kind == 2 ? "ISL_Firma" : kind == 3 ? "MUH_Firma" : kind == 5 ? "SMD_Firma" : nullptr;
    const QString fileName = QString::number(Yil) + mdlQuxorDB::puModulDbFile_str(kind);
    // The folder name comes from a cell and becomes part of a path, so it is used only after the
    // name check. The path is made of the module folder, the firm folder and the year file, whose
    // name starts with the year.
    const QString file = table && PathNames::isSafeName(linked) ? mdlQuxorDB::puModulDir_str(kind) + linked + u'/' + fileName : QString();
    if (file.isEmpty() || !DbFiles::exists(file)) {
        mukSoyle(QStringLiteral("Bağlantı yapılan ") + fileName + QStringLiteral(" dosyası bulunamıyor!"), qx::IconCritical);
        return;
    }
    const ServiceDb::Connection cn = ServiceDb::resolve(ServiceDb::DbRef(file));
    const ServiceDb::Rows r = cn ? ServiceDb::query(cn, QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(table)))
                                 : ServiceDb::Rows{};
    if (!r.ok) {
        mukSoyle(QStringLiteral("Bağlantı yapılan firmanın bilgileri okunamadı: ") + r.error, qx::IconCritical);
        return;
    }
    if (!r.rows.isEmpty())
        for (int i = 0; i < r.columns.size(); ++i) {
            const QString f = r.columns.at(i);
            // Columns are matched by name, and those the card does not have are passed over. The
            // rest days are skipped because their cell holds names while the stored form is in
            // tatilGun_, and passwords are not carried from one firm to another.
            if (f == kMukTatil || mukSifreAlanlari().contains(f) || !grid_->columns().item(f))
                continue;
            const QVariant v = r.rows.first().at(i);
            // An empty field in the source also overwrites the one in the card, as an empty text
            // in place of null.
            gx_->setValueC(f, v.isNull() ? QVariant(QString()) : v);
        }
    grid_->update();
    mukSoyle(QStringLiteral("Bilgiler kaynağından alındı."), qx::IconExclamation, 1);
}

// The adapter lets the shared copy routine write into this card's columns. As with the firm data,
// the result is stored when the window closes.
void FrmPrsMukUpdate::MNU_SMBilgiKopyala(const QString &userCode)
{
    FirmCard::Columns card(gx_);
    (void)MdlQuxorGenel::SM_BilgiKopyala(userCode, &card);  // an unknown accountant copies nothing
    grid_->update();
}

// Returns whether the window may close, not whether something was stored. False comes from an edit
// that could not be finished or a password that could not be encrypted. True also covers a card
// without changes and an update that failed and was reported.
bool FrmPrsMukUpdate::prGridUBsave()
{
    QX_TRACE("FrmPrsMukUpdate", "prGridUBsave");
    // An open editor still holds its text, so it is finished first; otherwise the last thing typed
    // would be missing from the comparison.
    if (grid_->cardView() && grid_->cardView()->isEditing() && !grid_->cardView()->finishEdit(true))
        return false;  // the refused value stays in its editor, named by the grid
    if (grid_->cellEditor() && !grid_->endCellEdit(true))
        return false;
    (void)gx_->rebindBefore();  // unbound rows of its own: a refusal was named by the grid
    // The fields whose value differs from what was read, as they are stored.
    const auto changes = [this](QStringList *sets, QVariantList *values) {
        for (int i = 0; i < kMukSayfa.count; ++i) {
            const FirmCard::Field &f = kMukSayfa.fields[i];
            if (f.kind == FirmCard::Heading)
                continue;
            const QString field = QString::fromUtf8(f.field);
            const QVariant v = field == kMukTatil ? QVariant(tatilGun_) : gx_->valueC(field);
            const QVariant before = read_.value(field);
            // Most fields are compared in their stored form, so a value that merely looks
            // different, such as a date held in another type, does not count as a change.
            // Passwords are compared as plain text and the rest days as the text they are stored
            // in.
            const bool same = f.kind == FirmCard::Password || field == kMukTatil
                                  ? v.toString() == before.toString()
                                  : FirmCard::stored(f, v).toString() == FirmCard::stored(f, before).toString();
            if (same)
                continue;
            QVariant out = field == kMukTatil ? v : FirmCard::stored(f, v);
            if (f.kind == FirmCard::Password) {
                const QString plain = v.toString();
                const QString sealed = plain.isEmpty() ? QString() : MdlQuxorGenel::gs_xxx_sifreYaz(plain);
                // An empty result for a non-empty password means that the encryption failed. The
                // save stops here, before the UPDATE is run, so the other fields are not written
                // either and the window stays open.
                if (!plain.isEmpty() && sealed.isEmpty()) {
                    mukSoyle(QStringLiteral("'%1' şifrelenemedi; kayıt yapılmadı.").arg(QString::fromUtf8(f.caption)), qx::IconCritical);
                    return false;
                }
                out = sealed.isEmpty() ? QVariant() : QVariant(sealed);  // never the typed text
            }
            *sets << QStringLiteral("[%1] = ?").arg(field);
            *values << out;
        }
        return true;
    };
    QStringList sets;
    QVariantList values;
    if (!changes(&sets, &values))
        return false;
    // Must come before the derived values are set. Those can differ from read_ without the user
    // having touched the card, and opening and closing it would then write to the file.
    if (sets.isEmpty())
        return true;  // nothing edited: nothing written
    // Before the row is taken: the employer kind by the subcontractor code,
    // an empty start of activity the first day of the year.
    gx_->setValueC(QStringLiteral("İşveren Tipi"),
                   gx_->valueC(QStringLiteral("( SSK SİCİL NO ) Aracı Kodu")).toString().trimmed().isEmpty() ? 2 : 1);
    if (qx::isEmptyOrNull(gx_->valueC(QStringLiteral("İşe Başlama Tarihi"))))
        gx_->setValueC(QStringLiteral("İşe Başlama Tarihi"), QDate(Yil, 1, 1));
    // The first pass did not know the derived values, so both lists are emptied and built again.
    // Without the clearing, changed columns would stand in the statement twice.
    sets.clear();
    values.clear();
    if (!changes(&sets, &values))
        return false;
    QString why;
    int affected = 0;
    // The number of rows is tested as well, because an UPDATE that finds no row is not an error to
    // the database although nothing was stored.
    if (!ServiceDb::exec(CN, QStringLiteral("UPDATE PRS_Firma SET ") + sets.join(QStringLiteral(", ")), values, &why, &affected) ||
        affected == 0) {
        mukSoyle(QStringLiteral("Kayıt edilirken bir hata oluştu!..."), qx::IconNone);
        return true;  // the card closes; what could not be written was said
    }
    // A reminder after a successful save, shown for two seconds. The activity code may be empty,
    // so this does not hold up the closing.
    if (gx_->valueC(QStringLiteral("Faaliyet Kodu(NACE Kodu)")).toString().trimmed().isEmpty()) {
        qx::MessageRequest m;
        m.text = QStringLiteral("<TextBlock TextWrapping='Wrap'>Herhangi bir personelin '<Bold><Run Foreground='Red'>5510</Run></Bold>' "
                                "nolu indirim kanunundan faydalanması durumunda '<Run Foreground='Blue'>Faaliyet Kodu(NACE "
                                "Kodu)</Run>' girilmelidir!...</TextBlock>");
        m.title = kMukModul;
        m.icon = qx::IconNone;
        m.isMarkup = true;
        m.timeoutSeconds = 2;
        (void)qx::showMessage(m);
    }
    return true;
}

// The way out of the window, and the point where the card is saved. If prGridUBsave() returns
// false the window stays open. When the whole program is quitting, the save is skipped and the
// edits are dropped.
void FrmPrsMukUpdate::reject()
{
    if (closing_)
        return;
    if (!MdlCtlForm::puQuit_bln() && !prGridUBsave())
        return;
    // Set before FormClosed(), so that a further reject() arriving during the closing returns at
    // once and does not save again.
    closing_ = true;
    FormClosed(0);
}

// Gives the place of a field's cell in window coordinates, or an empty rectangle when the card,
// the column or its visibility is lacking. It is not a mere query: it scrolls the card to the
// line.
QRect FrmPrsMukUpdate::cardCellRect(const QString &field) const
{
    GridCardView *card = grid_ ? grid_->cardView() : nullptr;
    const GridColumn *c = grid_ ? grid_->columns().item(field) : nullptr;
    if (!card || !c || !c->visible())
        return {};
    // Scrolled into sight first, as a person scrolls to the line.
    const QRect line = card->valueRect(grid_->viewIndexOf(c));
    const QPoint in = card->mapTo(grid_, line.center());
    scroll_->ensureVisible(in.x(), in.y(), 10, line.height() * 2);
    // Lets the scrolling and its layout take effect before the rectangle is measured; without it
    // the position could still be the one from before the scroll.
    QApplication::processEvents();
    return GridCardView::fieldRect(this, grid_, field);
}

// Entry point for showing the card. The window lives on the stack for the length of the dialog,
// and Yil and CN must be assigned before load(), which reads the record through them. The title is
// set beforehand too, since load() takes the form caption from it.
void FrmPrsMukUpdate::open(QWidget *parent, const QString &yearFile, const QString &caption)
{
    FirmCard::openYearFile(4, yearFile, caption, [&](const qx::DbConnectionPtr &cn, int year) {
        FrmPrsMukUpdate w(parent);
        w.Yil = qint16(year);
        w.CN = cn;
        w.setWindowTitle(caption.isEmpty() ? QStringLiteral("İşveren Bilgileri") : caption);
        if (w.load())
            execDialog(&w);
    });
}

#include "moc_FrmPrsMukUpdate.cpp"
