/*
 * Edits a taxpayer's firm data as a card beside two grids, the rents and the contracts of the
 * selected rent. The two halves save differently: a firm cell goes to ISL_Firma through
 * storeFirmCell as soon as it is left, while rents and contracts are bound rows written when the
 * row is committed. bindContracts ties the two grids together and keeps the current rent's id in
 * contractRent_ for new contracts. open sets year, connection and caption before load; closeWindow
 * settles pending edits and looks for rents without a contract before it lets the window go.
 */
#include "isl/FrmIslMukUpdate.h"

#include "isl/core/IslRules.h"
#include "isl/ortak/DftrBynKartMenu.h"
#include "isl/ortak/core/DftrBynFirma.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_CodeLists.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/FrmQxrSmBilgi.h"
#include "qxrforms/core/MdlAcklm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/FirmCard.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

namespace {

using namespace FirmCard;

// One entry for each line of the card: field, caption, kind, length and, for a list, the pairs of
// stored code and shown text, so a Kdv Dönem of 1 shows as "Üç Aylık". fillFirm adds the values in
// this order, so the card's columns have to follow it. The field must match a column of ISL_Firma:
// an unknown name is filled as empty.
const Field kFirm[] = {
    {"Adı", "Adı", Text, 100},
    {"Soyadı", "Soyadı", Text, 100},
    {"Vergi Daire Kodu", "Vergi Daire Kodu", Text, 10},
    {"Vergi Daire", "Vergi Daire", Text, 100},
    {"İl İlçe", "İl İlçe", Text, 100},
    {"Vergi Sicil No", "Vergi Sicil No", Text, 10},
    {"TC Kimlik No", "TC Kimlik No", Text, 11},
    {"Adres", "Adres", Text, 255},
    {"Telefon Kod", "Telefon Kod", Text, 3},
    {"Telefon No", "Telefon No", Text, 7},
    {"E-Posta", "E-Posta", Text, 100},
    {"Faaliyet Kodu", "Faaliyet Kodu", Text, 255},
    {"Kdv Dönem", "Kdv Dönem", List, 0, "9=(Yok);0=Aylık;1=Üç Aylık"},
    {"Stopaj Dönem", "Stopaj Dönem", List, 0, "9=(Yok);0=Aylık;1=Üç Aylık;4=Üç Aylık-SGK (Aylık)"},
    {"Geçici Vergi Oranı", "Geçici Vergi Oranı", Number},
    {"Stok Maliyet Yöntemi", "Stok Maliyet Yöntemi", List, 0, "0=Ortalama Maliyet;1=FIFO (İlk Giren İlk Çıkar)"},
    {"İlk Tarih", "İlk Tarih", Date},
    {"Son Tarih", "Son Tarih", Date},
    {"Resmi Döküm Tarihi", "Resmi Döküm Tarihi", Date},
    {"Gider İlk Sıra No", "Gider İlk Sıra No", Number},
    {"Gelir İlk Sıra No", "Gelir İlk Sıra No", Number},
    {"Kullanıcı Kodu", "Kullanıcı Kodu", Text, 50},
    {"Qux Rapor Gönder", "Qux Rapor Gönder", Flag},
    {"Qux Rapor mesaj", "Qux Rapor mesaj", Text, 255},
};
const Page kFirmPage{"Mükellef Bilgileri", kFirm, int(std::size(kFirm))};

// These names must agree with the Date entries of kFirm. fillFirm goes by the kind in the table,
// but the period check and the conversion to a day number on saving go by this list, so a new date
// field belongs in both.
bool isDateField(const QString &f)
{
    return f == QStringLiteral("İlk Tarih") || f == QLatin1String("Son Tarih") || f == QStringLiteral("Resmi Döküm Tarihi");
}

// Brings the forms a date can arrive in to one QDate: a date, a date with time, a day number from
// the file or typed text. Empty or Null gives an invalid date, which callers take as no date.
QDate dateOf(const QVariant &v)
{
    if (qx::isEmptyOrNull(v))
        return QDate();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    bool number = false;
    const double d = v.toDouble(&number);
    return number ? qx::dateOfDayNumber(d) : mdlMainLibrary::gf_dat_toDate(v);
}

}  // namespace

FrmIslMukUpdate::FrmIslMukUpdate(QWidget *parent) : ModuleWindow(parent, {})
{
    setObjectName(QStringLiteral("FrmIslMukUpdate"));
    setProperty("quxorModule", 2);
    resize(900, 640);
}

FrmIslMukUpdate::~FrmIslMukUpdate() = default;

// Must be called before load, which refuses to go on without an open connection. The folder is
// taken from the year file's own path, so the register comes from the same folder. With a null
// connection demirbas_ is left as it was.
void FrmIslMukUpdate::setCN(const qx::DbConnectionPtr &cn)
{
    cn_ = cn;
    // The party register lives in the taxpayer's fixed-asset file, copied from the template when missing.
    if (cn_)
        demirbas_ = mdlQuxorDB::puDemirbas_ado(QFileInfo(cn_->path()).absolutePath() + QLatin1Char('/'), 2);
}

// The grids are built and their signals connected before the connection is tested, and filled only
// after it. The helpers made by buildFirm and buildRents must exist before fillFirm and the
// bindings use them.
bool FrmIslMukUpdate::load()
{
    QX_TRACE("FrmIslMukUpdate", "Form_Load");
    setWindowTitle(caption_.isEmpty() ? QStringLiteral("Mükellef Bilgileri") : caption_);
    const QString settings = QStringLiteral("İşletme\\servis\\mukellef\\bilgi");
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(settings);
    buildMenu();
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("DPane1"));
    auto *pane1 = new QGroupBox(QStringLiteral("Mükellef Bilgileri"), split);
    pane1->setObjectName(QStringLiteral("pane1"));
    auto *right = new QSplitter(Qt::Vertical, split);
    auto *pane2 = new QGroupBox(QStringLiteral("Kira Bilgileri"), right);
    pane2->setObjectName(QStringLiteral("pane2"));
    auto *pane3 = new QGroupBox(QStringLiteral("Kira Kontratı Bilgileri"), right);
    pane3->setObjectName(QStringLiteral("pane3"));
    firm_ = makeCard(pane1, QStringLiteral("GridMukBilgi"), kFirmPage, true, this, &firmGx_);
    kira_ = new GridControl(pane2);
    kira_->setObjectName(QStringLiteral("GridKira"));
    kontrat_ = new GridControl(pane3);
    kontrat_->setObjectName(QStringLiteral("GridKontrat"));
    for (auto [box, g] : {std::pair{pane1, firm_}, std::pair{pane2, kira_}, std::pair{pane3, kontrat_}}) {
        auto *bl = new QVBoxLayout(box);
        bl->setContentsMargins(2, 2, 2, 2);
        bl->addWidget(g);
    }
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    lay->addWidget(split, 1);
    buildFirm();
    buildRents();
    finishChrome(QString());
    if (!cn_ || !cn_->isOpen()) {
        qx::showMessage(QStringLiteral("Mükellef yıl dosyası açılamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    fillFirm();
    link_ = std::make_unique<DbGridConnection>(cn_);
    (void)kiraGx_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM [ISL_KiraAna]"));  // the grid named its failure; the list stays as it was
    // The rent list may be empty, and then no row is selected. bindContracts is called in either
    // case, so the contract grid gets its columns' data source and its rule for adding rows even
    // without a rent.
    if (kira_->itemCount() > 0)
        kira_->setRow(1);
    bindContracts();
    firm_->setFocus();
    // Reads the flag from the card and so has to come after fillFirm.
    messageRule();
    return true;
}

// Runs on load and again after the "SM_Islem" command; smMenus_ is passed along both times. Only
// the tool entries get a shortcut, Ctrl+F8 for the note page and Ctrl+F9 for the other.
void FrmIslMukUpdate::buildMenu()
{
    DftrBynKartMenu::kur(chrome_, smMenus_, [this](QMenu *m, const QString &key, const QString &caption, bool tools) {
        addItem(m, key, caption,
                tools ? QKeySequence(Qt::CTRL | (key == QStringLiteral("Not Sayfası") ? Qt::Key_F8 : Qt::Key_F9))
                      : QKeySequence());
    });
}

// Two paths lead from the card to the file: the buttons beside the two code fields and the commit
// of a typed cell. Both end in storeFirmCell, so the conversion and the error message are the
// same.
void FrmIslMukUpdate::buildFirm()
{
    for (const char *k : {"Vergi Daire Kodu", "Faaliyet Kodu"})
        firm_->columns().item(QString::fromUtf8(k))->setButtonStyle(1);
    connect(firmGx_, &clsGridEX::colButtonClick, this, [this](int colIndex) {
        if (GridColumn *c = firm_->columns().item(colIndex))
            (void)codeButton(firmGx_, c->key(), &DftrBynFirma::faaliyetKoduEkle,
                             [this](const QString &k, const QVariant &v) { (void)storeFirmCell(k, v); });  // each store says what failed
        firm_->setFocus();
    });
    // The value is tidied first and stored second, and it is changed through the pointer, so the
    // card shows what went to the file. If storing fails, the commit is cancelled and the card
    // does not take a value that the file lacks.
    connect(firm_, &GridControl::beforeCellCommit, this,
            [this](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
                GridColumn *c = firm_->columns().item(colIndex);
                if (!c)
                    return;
                if (c->key() == QLatin1String("Faaliyet Kodu"))
                    *value = DftrBynFirma::faaliyetKoduDuzenle(value->toString());
                else if (isDateField(c->key()))
                    *value = periodChecked(c->key(), *value);
                if (!storeFirmCell(c->key(), *value))
                    *cancel = true;
            });
    connect(firm_, &GridControl::afterCellCommit, this, [this](int colIndex) {
        GridColumn *c = firm_->columns().item(colIndex);
        if (c && c->key() == QStringLiteral("Qux Rapor Gönder"))
            messageRule();
        // The cell went to the file as it was typed: the card's row holds
        // nothing pending, so Esc closes the card as on every window.
        QTimer::singleShot(0, this, [this] {
            if (firm_ && firm_->dataChanged() && !firm_->cellEditor())
                (void)firm_->commitCurrentRow();
        });
    });
}

// Called once the card is filled and after each commit of the flag. A missing flag counts as
// false, which leaves the message cell selectable.
void FrmIslMukUpdate::messageRule()
{
    const bool send = mdlMainLibrary::gf_bln_toBoolean(firmGx_->valueC(QStringLiteral("Qux Rapor Gönder"), false));
    firmGx_->setColSelectable(QStringLiteral("Qux Rapor mesaj"), !send);
}

// Gives back the date that IslRules::donemKontrol allows for the field, judged against the year,
// the card's other dates and the first and last record dates. The result can differ from what was
// typed, and the caller puts it into the cell.
QVariant FrmIslMukUpdate::periodChecked(const QString &field, const QVariant &value)
{
    const QDate typed = dateOf(value);
    // An emptied cell passes unchanged, so a date can be cleared; storeFirmCell then writes Null
    // for it.
    if (!typed.isValid())
        return value;
    // The card's other dates as stored (each cell is stored as it is left).
    IslRules::DonemDegerleri d;
    const ServiceDb::Rows r = ServiceDb::query(
        cn_, QStringLiteral("SELECT TOP 1 [İlk Tarih], [Son Tarih], [Resmi Döküm Tarihi] FROM [ISL_Firma]"));
    if (r.ok && !r.rows.isEmpty()) {
        d.ilkTarih = dateOf(r.rows.front().value(0));
        d.sonTarih = dateOf(r.rows.front().value(1));
        d.resmiDokumTarihi = dateOf(r.rows.front().value(2));
    }
    QString error;
    if (!IslRules::kayitTarihAraligi(cn_, &d.ilkKayit, &d.sonKayit, &error))
        qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
    // The last branch takes any other name as Resmi Döküm Tarihi. That holds because the caller
    // asks isDateField first, which lets just these three names through.
    const IslRules::DonemAlani alan = field == QStringLiteral("İlk Tarih")   ? IslRules::DonemAlani::IlkTarih
                                      : field == QLatin1String("Son Tarih") ? IslRules::DonemAlani::SonTarih
                                                                            : IslRules::DonemAlani::ResmiDokumTarihi;
    const QDate out = IslRules::donemKontrol(alan, typed, yil_, d);
    return out;
}

// Converts one value to the form the file keeps and writes it at once. It reports its own failure,
// so callers need only the result, and beforeCellCommit uses that to refuse the cell.
bool FrmIslMukUpdate::storeFirmCell(const QString &field, const QVariant &value)
{
    QVariant v = value;
    // The order of the tests matters. Dates become day numbers, or Null if they cannot be read;
    // empty text becomes Null before the flag is looked at; a set flag is stored as -1 and a
    // cleared one as 0.
    if (isDateField(field)) {
        const QDate d = dateOf(v);
        v = d.isValid() ? QVariant(qx::dayNumber(d)) : QVariant();
    } else if (v.typeId() == QMetaType::QString && v.toString().isEmpty()) {
        v = QVariant();
    } else if (field == QStringLiteral("Qux Rapor Gönder")) {
        v = mdlMainLibrary::gf_bln_toBoolean(v) ? -1 : 0;
    }
    QString error;
    ServiceDb::Transaction tx(cn_);
    bool ok = tx.isActive();
    const QVariant rows = ok ? ServiceDb::value(cn_, QStringLiteral("SELECT COUNT(*) FROM [ISL_Firma]")) : QVariant();
    // An UPDATE on an empty table succeeds without changing a row, and the value would be lost
    // without an error. So a blank row is inserted first, and the same commit covers both
    // statements.
    if (ok && rows.toLongLong() == 0)
        ok = ServiceDb::exec(cn_, QStringLiteral("INSERT INTO [ISL_Firma] ( [Adı] ) VALUES ( Null )"), {}, &error);
    // A column name cannot be a bound parameter, so it is put into the text while the value is
    // bound. There is no WHERE: the table is used as the record of one firm, and the readers here
    // take its first row.
    ok = ok && ServiceDb::exec(cn_, QStringLiteral("UPDATE [ISL_Firma] SET [%1] = ?").arg(field), {v}, &error);
    ok = ok && tx.commit();
    if (!ok) {
        // error is filled by the statements; if it is empty, the text comes from the transaction,
        // as when it could not start or commit.
        qx::showMessage(QStringLiteral("Firma bilgisi kaydedilemedi:\r\n") + (error.isEmpty() ? tx.error() : error),
                        windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    return true;
}

// Fills the card with one row, even if ISL_Firma has none or the query fails. The values are then
// all empty, and the first cell stored creates the missing record.
void FrmIslMukUpdate::fillFirm()
{
    const ServiceDb::Rows rows = ServiceDb::query(cn_, QStringLiteral("SELECT TOP 1 * FROM [ISL_Firma]"));
    QVariantList vals;
    for (const Field &f : kFirm) {
        // The position is looked up by name because SELECT * returns the columns in the file's
        // order, not in that of kFirm. A result of -1 leaves the value empty.
        const int c = rows.ok && !rows.rows.isEmpty() ? int(rows.columns.indexOf(QString::fromUtf8(f.field))) : -1;
        QVariant v = c >= 0 ? rows.rows.front().value(c) : QVariant();
        if (f.kind == Date && !qx::isEmptyOrNull(v))
            v = dateOf(v);
        vals << v;
    }
    firmGx_->ubRowAdd(vals);
    (void)firmGx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    firm_->setRow(1);
}

// Sets up the rent and contract grids and the rules for their rows. Ids are drawn when a new row
// is committed, not when it is begun, so an abandoned row uses none.
void FrmIslMukUpdate::buildRents()
{
    auto col = [](GridControl *g, const QString &field, const QString &caption, int width) {
        GridColumn *c = g->columns().add(field);
        c->setCaption(caption);
        c->setDataField(field);
        c->setWidth(width);
        return c;
    };
    // The id columns are hidden but needed: the handlers read RowId to find a rent's contracts and
    // write RowID and KiraID into new ones.
    col(kira_, QStringLiteral("RowId"), QStringLiteral("RowId"), 600)->setVisible(false);
    GridColumn *ack = col(kira_, QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), 2500);
    ack->setMaxLength(100);
    ack->setButtonStyle(1);
    ack->setDefaultValue(QStringLiteral("Kira Bedeli"));
    GridColumn *day = col(kira_, QStringLiteral("Kayıt Günü"), QStringLiteral("Gün"), 600);
    day->setDefaultValue(1);
    col(kontrat_, QStringLiteral("RowID"), QStringLiteral("RowID"), 600)->setVisible(false);
    col(kontrat_, QStringLiteral("KiraID"), QStringLiteral("KiraID"), 600)->setVisible(false);
    for (const char *k : {"İlk Tarih", "Son Tarih"}) {
        GridColumn *c = col(kontrat_, QString::fromUtf8(k), QString::fromUtf8(k), 1200);
        c->setEditType(GridCodes::EditCalendar);
        c->setSortType(GridCodes::SortDate);
    }
    col(kontrat_, QStringLiteral("Artış Oranı"), QStringLiteral("Artış (%)"), 900);
    col(kontrat_, QStringLiteral("Giderler"), QStringLiteral("Giderler"), 1400)->setFormat(QStringLiteral("#,##0.00"));
    col(kontrat_, QStringLiteral("Mal Alış"), QStringLiteral("Mal Alış"), 1400)->setFormat(QStringLiteral("#,##0.00"));
    col(kontrat_, QStringLiteral("Stopaj"), QStringLiteral("Stopaj"), 700);
    for (GridControl *g : {kira_, kontrat_}) {
        g->setDataMode(1);
        g->setAllowEdit(true);
        g->setAllowAddNew(true);
        g->setAllowDelete(true);
    }
    kiraGx_ = new clsGridEX(this);
    kiraGx_->init(kira_, nullptr, this);
    kontratGx_ = new clsGridEX(this);
    kontratGx_->init(kontrat_, nullptr, this);
    // Esc on a grid with no pending change closes the card, as on every window.
    for (clsGridEX *gx : {firmGx_, kiraGx_, kontratGx_})
        if (gx)
            gx->setFormChrome(chrome_->form());

    connect(kira_, &GridControl::beforeRowCommit, this, [this](bool *cancel) {
        // The test for an empty RowId lets a row that already got its id in an earlier attempt
        // keep it. Without an id the commit is cancelled, since contracts could not refer to the
        // rent.
        if (kira_->isNewRowPosition(kira_->row()) && qx::isEmptyOrNull(kiraGx_->valueC(QStringLiteral("RowId")))) {
            const MdlQuxorGenel::RowId id = MdlQuxorGenel::glYeniRowID(6, ServiceDb::DbRef(cn_));
            if (!id.ok()) {
                qx::showMessage(id.error, windowTitle(), qx::MsgOk, qx::IconCritical);
                *cancel = true;
                return;
            }
            kiraGx_->setValueC(QStringLiteral("RowId"), id.id);
        }
    });
    connect(kiraGx_, &clsGridEX::beforeDelete, this, [this](bool *cancel) {
        if (DftrBynKartMenu::soru(QStringLiteral("Seçili kira bilgileri silinecek eminmisiniz?"), windowTitle(), objectName(), false) != qx::ResYes) {
            *cancel = true;
            return;
        }
        // The agreement's periods go before the agreement.
        QString error;
        // If the contracts cannot be deleted, the deletion of the rent is cancelled too, so none
        // are left behind pointing to a rent that is gone.
        if (!ServiceDb::exec(cn_, QStringLiteral("DELETE FROM [ISL_KiraDetay] WHERE ( [KiraID] = ? )"),
                             {kiraGx_->valueC(QStringLiteral("RowId"))}, &error)) {
            qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
            *cancel = true;
        }
    });
    // After a deletion another rent can stand at the same row number, so the contracts are read
    // again here as well as on a change of row.
    connect(kiraGx_, &clsGridEX::afterDelete, this, [this] { bindContracts(); });
    connect(kiraGx_, &clsGridEX::rowColChange, this, [this](int, int) { bindContracts(); });
    connect(kiraGx_, &clsGridEX::colButtonClick, this, [this](int colIndex) {
        GridColumn *c = kira_->columns().item(colIndex);
        if (!c || c->key() != QStringLiteral("Açıklama"))
            return;
        // The party list comes from the taxpayer's own file when that is open, otherwise from the
        // broker's database. An empty answer leaves the description as it was.
        const QString party = MdlAcklm::AcklmListe(1, kiraGx_->valueC(c->key()).toString(),
                                                   demirbas_ ? ServiceDb::DbRef(demirbas_) : ServiceDb::DbRef::broker(4));
        if (!party.isEmpty())
            kiraGx_->setValueC(c->key(), party);
    });

    connect(kontrat_, &GridControl::afterCellCommit, this, [this](int colIndex) {
        GridColumn *c = kontrat_->columns().item(colIndex);
        if (!c || (c->key() != QStringLiteral("İlk Tarih") && c->key() != QLatin1String("Son Tarih")))
            return;
        const QDate first = dateOf(kontratGx_->valueC(QStringLiteral("İlk Tarih")));
        const QDate last = dateOf(kontratGx_->valueC(QStringLiteral("Son Tarih")));
        // Only a reversed pair is corrected. With 10 June as first and 5 June as last date, the
        // last becomes 10 June; the row check below still refuses it, as it wants the last date to
        // be later.
        if (first.isValid() && last.isValid() && first > last)
            kontratGx_->setValueC(QStringLiteral("Son Tarih"), first);
    });
    connect(kontrat_, &GridControl::beforeRowCommit, this, [this](bool *cancel) {
        const QDate first = dateOf(kontratGx_->valueC(QStringLiteral("İlk Tarih")));
        const QDate last = dateOf(kontratGx_->valueC(QStringLiteral("Son Tarih")));
        // Both dates must be there and the first strictly before the last, so a contract of a
        // single day is refused.
        if (!first.isValid() || !last.isValid() || !(first < last)) {
            qx::MessageRequest req;
            req.text = QStringLiteral("Tarihler Hatalı !");
            req.title = windowTitle();
            req.icon = qx::IconCritical;
            qx::showMessage(req);
            *cancel = true;
            return;
        }
        // Empty amounts count as 0. A contract with Giderler 0 and Mal Alış 500 passes, one with
        // neither is cancelled without a message.
        if (mdlMainLibrary::gf_dbl_toDouble(kontratGx_->valueC(QStringLiteral("Giderler"), 0)) == 0 &&
            mdlMainLibrary::gf_dbl_toDouble(kontratGx_->valueC(QStringLiteral("Mal Alış"), 0)) == 0) {
            *cancel = true;  // a period that books nothing is not kept
            return;
        }
        if (kontrat_->isNewRowPosition(kontrat_->row())) {
            const MdlQuxorGenel::RowId id = MdlQuxorGenel::glYeniRowID(7, ServiceDb::DbRef(cn_));
            if (!id.ok()) {
                qx::showMessage(id.error, windowTitle(), qx::MsgOk, qx::IconCritical);
                *cancel = true;
                return;
            }
            kontratGx_->setValueC(QStringLiteral("RowID"), id.id);
            // contractRent_ is the rent whose contracts the grid shows. It is not empty here
            // because bindContracts allows new rows only under a saved rent.
            kontratGx_->setValueC(QStringLiteral("KiraID"), contractRent_);
        }
    });
    connect(kontratGx_, &clsGridEX::beforeDelete, this, [this](bool *cancel) {
        if (DftrBynKartMenu::soru(QStringLiteral("Seçili kontrat bilgileri silinecek eminmisiniz?"), windowTitle(), objectName(), false) != qx::ResYes)
            *cancel = true;
    });
}

// Shows the contracts of the current rent. Call it whenever the current rent may have changed, or
// new contracts would get the id of the former one.
void FrmIslMukUpdate::bindContracts()
{
    // A rent counts as saved if the grid has rows, the current one is not the new-row line and it
    // has an id. Otherwise -1 is bound as the rent, so the former rent's contracts leave the grid.
    const bool saved = kira_->itemCount() > 0 && !kira_->isNewRowPosition(kira_->row()) &&
                       !qx::isEmptyOrNull(kiraGx_->valueC(QStringLiteral("RowId")));
    contractRent_ = saved ? kiraGx_->valueC(QStringLiteral("RowId")) : QVariant();
    if (saved)
        (void)kontratGx_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM [ISL_KiraDetay] WHERE [KiraID] = ?"), QVariantList{contractRent_});  // the grid named its failure; the list stays as it was
    else
        (void)kontratGx_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM [ISL_KiraDetay] WHERE [KiraID] = ?"), QVariantList{-1});  // the grid named its failure; the list stays as it was
    kontrat_->setAllowAddNew(saved);
}

// Returns false if something keeps the window open, true once it is closing. The rows are
// committed before the query for rents without a contract, because that query sees only what is in
// the file.
bool FrmIslMukUpdate::closeWindow()
{
    if (closing_)
        return true;
    // In each grid the open cell goes before its row, so the row is committed with the last typed
    // value. The rents come before the contracts that refer to them.
    for (GridControl *g : {firm_, kira_, kontrat_}) {
        if (g->cellEditor())
            if (!g->endCellEdit(true))
                return false;  // the refused value stays in its editor, named by the grid
        if (!g->commitCurrentRow())
            return false;  // the refused row was named and stays: nothing runs
    }
    // Every agreement needs at least one period.
    const ServiceDb::Rows lonely = ServiceDb::query(
        cn_, QStringLiteral("SELECT A.RowId FROM [ISL_KiraAna] AS A WHERE NOT EXISTS ( SELECT * FROM [ISL_KiraDetay] AS D "
                            "WHERE D.KiraID = A.RowId )"));
    if (lonely.ok && !lonely.rows.isEmpty()) {
        qx::MessageRequest req;
        req.text = QStringLiteral("İlgili Kiranın Kontrat Bilgileri de Giriniz!");
        req.title = windowTitle();
        req.icon = qx::IconCritical;
        qx::showMessage(req);
        // The message is shown in both cases, but while puQuit_bln is true it does not hold the
        // window back.
        if (!MdlCtlForm::puQuit_bln())
            return false;
    }
    // Set before FormClosed, so that a reject arriving during the closing finds it and does not
    // start the checks again.
    closing_ = true;
    FormClosed(0);
    return true;
}

// Sends the dialog's own way of cancelling through closeWindow, so its checks cannot be passed by.
// If closeWindow refuses, the window stays open.
void FrmIslMukUpdate::reject()
{
    if (!closing_)
        closeWindow();
}

// Gives the place of a field's value in this window's coordinates, or an empty rectangle if there
// is no card, no such field or no area for it.
QRect FrmIslMukUpdate::firmCellRect(const QString &field) const
{
    GridCardView *card = firm_ ? firm_->cardView() : nullptr;
    if (!card)
        return {};
    int line = 0;
    for (int i = 1; i <= firm_->columns().count(); ++i) {
        const GridColumn *c = firm_->columns().item(i);
        if (c->key() == field) {
            const QRect r = card->valueRect(line);
            return r.isEmpty() ? QRect() : QRect(card->mapTo(this, r.topLeft()), r.size());
        }
        if (c->visible())
            ++line;
    }
    return {};
}

void FrmIslMukUpdate::menuClick(const QString &key)
{
    // "SM_Islem" also begins with "SM", so it has to be tested before the prefix branch, which
    // would take "_Islem" for an accountant's code.
    if (key == QLatin1String("SM_Islem")) {
        MdlQuxorGenel::gSmBilgiGoster(this);
        // The menu is rebuilt through the event queue, after the command that came from it has
        // returned. Nothing is rebuilt when the program is quitting.
        if (!MdlCtlForm::puQuit_bln())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    buildMenu();
                    chrome_->finish();
                },
                Qt::QueuedConnection);
    } else if (key.startsWith(QLatin1String("SM")) && key.size() > 2) {
        // The adapter passes each copied field to storeFirmCell, so the data reach the file as
        // well as the card. The key "SM12" hands over "12".
        Columns card(firmGx_, [this](const QString &k, const QVariant &v) { (void)storeFirmCell(k, v); });
        (void)MdlQuxorGenel::SM_BilgiKopyala(key.mid(2), &card);  // an unknown accountant changes nothing
    } else {
        ModuleWindow::menuClick(key);
    }
}

// The window lives inside the callback, which receives the open connection and the year, and is
// destroyed when the callback ends. If load fails, the dialog is not run.
void FrmIslMukUpdate::open(QWidget *parent, const QString &yearFile, const QString &caption)
{
    FirmCard::openYearFile(2, yearFile, caption, [&](const qx::DbConnectionPtr &cn, int year) {
        FrmIslMukUpdate w(parent);
        // The year, the connection and the caption come before load: load reads the last two, and
        // periodChecked needs the year once cells are edited.
        w.setYil(year);
        w.setCN(cn);
        w.setCaption(caption);
        if (w.load())
            execDialog(&w);
    });
}

#include "moc_FrmIslMukUpdate.cpp"
