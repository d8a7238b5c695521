/*
 * Runs the entry cards of current-account and cash movements and the reports drawn from the
 * current accounts. A card reads the stored row, fills a FrmOtoToolGrid with it or with opening
 * values, runs modally, and hands the entered values to the core for writing. The caller's rowId
 * changes only after a successful write, and a cancel, a failure or a quitting program leaves it
 * as it was. A report first prepares its rows in a RaporDb of its own, which has to stay alive
 * until the report call returns.
 */
#include "oto/MdlOto_Cari.h"

#include "oto/FrmOtoCari.h"
#include "oto/FrmOtoToolGrid.h"
#include "oto/MdlOto_Grid.h"
#include "oto/MdlOto_Pencere.h"
#include "oto/MdlOto_Rapor.h"
#include "oto/OtoRun.h"
#include "oto/core/MdlOto.h"
#include "oto/core/OtoCariIslem.h"
#include "oto/core/OtoDilekce.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "reports/ReportJob.h"
#include "reports/engine/ReportObjects.h"
#include "ui/dialogs/FrmWQInputBox.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>

namespace OtoPencere {
namespace {

void cariHata(const QString &text, const QString &title) { qx::showMessage(text, title, qx::MsgOk, qx::IconCritical); }

// A card's number: typed cells may hold the Turkish text.
double kartSayisi(const QVariant &v)
{
    // Only text goes through the Turkish reading: dots are dropped as thousands marks and the
    // comma becomes the decimal point, so "1.234,50" turns into "1234.50" and gives 1234.5.
    // Numeric values skip this step, as their decimal point would be lost in it. Text that is not
    // a number gives 0.
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().replace(u'.', QString()).replace(u',', u'.').toDouble();
    return v.toDouble();
}

// A card's or box's date: a date, a day number or "dd.MM.yyyy".
QDate kartGunu(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate();
    bool number = false;
    // The number is tried first. "45000" is taken as a day number, while "15.03.2024" fails as a
    // number because of its second dot and is read as a date. An empty value passes neither way
    // and gives an invalid date, which callers have to expect.
    const double day = v.toString().trimmed().toDouble(&number);
    if (number)
        return qx::dateOfDayNumber(day);
    return QDate::fromString(v.toString().trimmed(), QStringLiteral("dd.MM.yyyy"));
}

// A coded column of the card shown by its names from the common database.
bool kartKodListesi(FrmOtoToolGrid &card, const QString &key, const QString &sql)
{
    // A card without the column counts as success, so the lists have to be set after kolonlar()
    // has laid the columns out; called earlier, this would do nothing and report no error.
    GridColumn *c = card.GridUbound ? card.GridUbound->columns().item(key) : nullptr;
    if (!c)
        return true;
    const ServiceDb::Rows r = ServiceDb::query(mdlQuxorDB::puCn_ado(2), sql);
    if (!r.ok) {
        cariHata(QStringLiteral("'%1' listesi okunamadı: %2").arg(key, r.error), card.windowTitle());
        return false;
    }
    // The cell keeps the number from the query's first field and shows the name from the second.
    // The list is emptied before filling, so a repeated call does not double the entries.
    c->setEditType(GridCodes::EditDropDown);
    c->setHasValueList(true);
    c->setReplaceValues(true);
    c->valueList().clear();
    for (const QVariantList &row : r.rows)
        c->valueList().add(row.value(0).toInt(), row.value(1).toString());
    return true;
}

// The card's values from a stored row by field name (Null as empty).
QVariantList kartSatirDegerleri(FrmOtoToolGrid &card, const QVariantMap &row)
{
    // Starting from the card's own values keeps the size right and leaves a column with no field
    // in the row as the card had it. Columns count from 1 and values from 0, so the third column
    // fills values[2]. Field names are matched without regard to case.
    QVariantList values = card.UBValues();
    const GridColumns &cols = card.GridUbound->columns();
    for (int i = 1; i <= cols.count(); ++i)
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (cols.item(i) && it.key().compare(cols.item(i)->key(), Qt::CaseInsensitive) == 0) {
                QVariant v = it.value().isNull() ? QVariant() : it.value();
                // A stored day (a day number on some engines) as the card's date.
                if (v.isValid() && cols.item(i)->editType() == GridCodes::EditCalendar)
                    v = kartGunu(v);
                values[i - 1] = v;
            }
    return values;
}

void kartDegerKoy(QVariantList &values, const FrmOtoToolGrid &card, const QString &key, const QVariant &v)
{
    // Changes the caller's list only; nothing reaches the card before setUBValues. The key must
    // match exactly here, unlike in kartSatirDegerleri, and an unknown key or an invalid value
    // leaves the list as it is.
    const GridColumns &cols = card.GridUbound->columns();
    for (int i = 1; i <= cols.count(); ++i)
        if (cols.item(i) && cols.item(i)->key() == key && v.isValid())
            values[i - 1] = v;
}

QString kartYazisi(const FrmOtoToolGrid &card, const char *key) { return card.value(QString::fromUtf8(key)).toString(); }

}  // namespace

// Opens the card on the movement rowId names, or on a new one, and returns the amount written.
// Every path that writes nothing returns 0 and leaves rowId alone; after a write rowId holds the
// movement's id.
double KayitIslem_CariHareket(qint32 &rowId, const QString &mukKod, int mode, bool serbest)
{
    QX_TRACE("MdlOto", "KayitIslem_CariHareket");
    WindowKit::BusyCursor busy;
    QVariantMap row;
    QString error;
    if (!MdlOto::hareketOku(false, rowId, &row, &error)) {
        busy.release();
        cariHata(error, QStringLiteral("Cari Hareket"));
        return 0;
    }
    // The row decides between changing and adding, not rowId: when no row was read for the id, the
    // card opens as a new movement and is written with id 0.
    const bool mevcut = !row.isEmpty();
    // The core decides how the card opens: its caption, the values a new movement starts with, and
    // which of type, counterpart and debit/credit the user may change.
    const MdlOto::HareketKartAcilisi a =
        MdlOto::cariKartAcilisi(mode, serbest, mevcut, QDate::currentDate(), MdlOto::kasaDonemi(OtoRun::sonKasaTarihi()));
    FrmOtoToolGrid card(QApplication::activeWindow());
    card.ToolGridTip = 0;
    card.FormTag = QStringLiteral("C/H");
    card.RegAdres = QStringLiteral("Otomasyon\\Cari\\YeniHareket");
    card.TarihKontrol = true;
    if (!card.load())
        return 0;
    // The caption is set before the lists are read, because kartKodListesi uses the window title
    // for its error message.
    card.setCaption(a.baslik);
    card.kolonlar(MdlOtoGrid::sablonKolonlari(QStringLiteral("GridCariHareket")));
    // The tax obligation's type (2) is not offered here.
    if (!kartKodListesi(card, QStringLiteral("Tipi"), QStringLiteral("SELECT RowId, [Adı] FROM [OTO_XX_CariHareketTip] WHERE ( RowId <> 2 ) ORDER BY RowId")) ||
        !kartKodListesi(card, QStringLiteral("Karşılık"),
                    QStringLiteral("SELECT RowId, [Cari Karşılık Adı] FROM [OTO_XX_KasaHareketTip] WHERE ( RowId > 1 ) "
                                   "ORDER BY [Cari Karşılık Adı]")))
        return 0;
    // A stored movement shows its own values; the opening values below are laid only over a new
    // one, so editing never resets a date or a type.
    QVariantList values = mevcut ? kartSatirDegerleri(card, row) : card.UBValues();
    if (!mevcut) {
        kartDegerKoy(values, card, QStringLiteral("Mükellef Kodu"), mukKod);
        kartDegerKoy(values, card, QStringLiteral("Tarih"), a.tarih);
        kartDegerKoy(values, card, QStringLiteral("Tipi"), a.tipi);
        kartDegerKoy(values, card, QStringLiteral("Karşılık"), a.karsilik);
        kartDegerKoy(values, card, QStringLiteral("BA"), a.ba);
    }
    card.setUBValues(values);
    // The movement's client is the card's caller's (a changed one keeps its own).
    card.cGridUbound->setColSelectable(QStringLiteral("Mükellef Kodu"), false);
    // These locks apply to stored movements as well as new ones, since the opening decision was
    // made with mevcut in hand.
    card.cGridUbound->setColSelectable(QStringLiteral("Tipi"), a.tipiSecilir);
    card.cGridUbound->setColSelectable(QStringLiteral("Karşılık"), a.karsilikSecilir);
    card.cGridUbound->setColSelectable(QStringLiteral("BA"), a.baSecilir);
    card.KontrolColumn(QStringLiteral("Tutar"));
    card.KontrolColumn(QStringLiteral("Tarih"));
    // A movement without a type would fall outside every balance.
    card.OnayDenetimi = [&card]() {
        // The text returned is the objection shown to the user. CariVergi passes too, although the
        // list above does not offer the tax obligation's type, so a stored movement of that type
        // is not refused.
        const int tipi = card.value(QStringLiteral("Tipi")).toInt();
        return tipi == MdlOto::CariDiger || tipi == MdlOto::CariMuhasebeUcreti || tipi == MdlOto::CariEmanet || tipi == MdlOto::CariVergi
                   ? QString()
                   : QStringLiteral("Hareketin tipini seçiniz.");
    };
    card.setWhatsThis(QStringLiteral("5000600"));
    // The wait cursor has to go before the modal run, or it would stay over the card while the
    // user types.
    busy.release();
    (void)card.runModal();
    // The modal loop can also end because the program is quitting; nothing is written then, even
    // if the card had been confirmed.
    if (MdlCtlForm::puQuit_bln() || !card.isPressedOK())
        return 0;
    MdlQuxorGenel::OtoCariHareket m;
    // Read from the stored row or the caller's argument and not from the card, where the column is
    // locked.
    m.mukKod = mevcut ? row.value(QStringLiteral("Mükellef Kodu")).toString() : mukKod;
    m.tarih = kartGunu(card.value(QStringLiteral("Tarih")));
    m.tipi = card.value(QStringLiteral("Tipi")).toInt();
    m.ba = card.value(QStringLiteral("BA")).toInt();
    // One entered amount serves both the current account and the cash side.
    m.cariTutar = m.kasaTutar = kartSayisi(card.value(QStringLiteral("Tutar")));
    m.kasaHrktTip = card.value(QStringLiteral("Karşılık")).toInt();
    m.evrakNo = kartYazisi(card, "Evrak No");
    m.aciklama = kartYazisi(card, "Açıklama");
    m.oKod1 = kartYazisi(card, "Özel Kod 1");
    m.oKod2 = kartYazisi(card, "Özel Kod 2");
    m.oKod3 = kartYazisi(card, "Özel Kod 3");
    // Set on each write from this card, so a stored movement that is changed here carries this
    // mark afterwards as well.
    m.otomatik = MdlOto::OtoElle;
    // The core works on a copy of the id, and rowId takes it over only after success, so a failed
    // write cannot leave the caller with a wrong id.
    qint32 id = mevcut ? rowId : 0;
    if (!MdlOto::cariKartYaz(id, m, &error)) {
        cariHata(error, a.baslik);
        return 0;
    }
    rowId = id;
    return m.cariTutar;
}

// Follows the same course as the current-account card, but on the cash movements (the true given
// to hareketOku). True means a movement was written and rowId names it; a cancel and a failure
// both give false.
bool KayitIslem_KasaHareket(qint32 &rowId)
{
    QX_TRACE("MdlOto", "KayitIslem_KasaHareket");
    WindowKit::BusyCursor busy;
    QVariantMap row;
    QString error;
    if (!MdlOto::hareketOku(true, rowId, &row, &error)) {
        busy.release();
        cariHata(error, QStringLiteral("Kasa Hareketi"));
        return false;
    }
    const bool mevcut = !row.isEmpty();
    const MdlOto::HareketKartAcilisi a =
        MdlOto::kasaKartAcilisi(mevcut, QDate::currentDate(), MdlOto::kasaDonemi(OtoRun::sonKasaTarihi()));
    FrmOtoToolGrid card(QApplication::activeWindow());
    card.ToolGridTip = 0;
    card.RegAdres = QStringLiteral("Otomasyon\\Kasa\\YeniHareket");
    card.TarihKontrol = true;
    if (!card.load())
        return false;
    card.setCaption(a.baslik);
    card.kolonlar(MdlOtoGrid::sablonKolonlari(QStringLiteral("GridKasa")));
    // The columns come from the cash list's template, so the card adapts them: the type is hidden
    // and debit/credit is shown for entry. Either column may be absent from the template.
    if (GridColumn *tipi = card.GridUbound->columns().item(QStringLiteral("Tipi")))
        tipi->setVisible(false);
    if (GridColumn *ba = card.GridUbound->columns().item(QStringLiteral("BA")))
        ba->setVisible(true);
    const qx::DbConnectionPtr tax = mdlQuxorDB::puCn_ado(1);
    if (!tax) {
        busy.release();
        cariHata(QStringLiteral("Ofis yıl dosyası açılamadı."), a.baslik);
        return false;
    }
    // Both lists read from the office year file opened just above. If either fails, the card is
    // given up before it is shown, so no movement can be entered without its choices.
    if (!card.Liste(QStringLiteral("Mükellef Kodu"), tax,
                    QStringLiteral("SELECT [Mükellef Kodu], [Soyadı (Ünvanı)] & ' ' & [Adı] AS [Ünvanı] FROM [Mukellef] "
                                   "ORDER BY [Mükellef Kodu]")) ||
        !card.Liste(QStringLiteral("Vergi Kodu"), tax,
                    QStringLiteral("SELECT Kodu AS [Vergi Kodu], [Adı] FROM [Vergi_Turleri] ORDER BY Kodu")))
        return false;
    QVariantList values = mevcut ? kartSatirDegerleri(card, row) : card.UBValues();
    // A new cash movement gets only its date in advance; client, tax code and amount start as the
    // card gives them.
    if (!mevcut)
        kartDegerKoy(values, card, QStringLiteral("Tarih"), a.tarih);
    card.setUBValues(values);
    card.KontrolColumn(QStringLiteral("Tutar"));
    card.KontrolColumn(QStringLiteral("Tarih"));
    card.setWhatsThis(QStringLiteral("5000710"));
    busy.release();
    (void)card.runModal();
    if (MdlCtlForm::puQuit_bln() || !card.isPressedOK())
        return false;
    MdlOto::KasaKartDegerleri v;
    // Here the client is the one chosen on the card, unlike the current-account card, where the
    // caller fixes it.
    v.mukKod = kartYazisi(card, "Mükellef Kodu");
    v.vrgKod = kartYazisi(card, "Vergi Kodu");
    v.tarih = kartGunu(card.value(QStringLiteral("Tarih")));
    v.ba = card.value(QStringLiteral("BA")).toInt();
    v.tutar = kartSayisi(card.value(QStringLiteral("Tutar")));
    v.evrakNo = kartYazisi(card, "Evrak No");
    v.aciklama = kartYazisi(card, "Açıklama");
    v.o1 = kartYazisi(card, "Özel Kod 1");
    v.o2 = kartYazisi(card, "Özel Kod 2");
    v.o3 = kartYazisi(card, "Özel Kod 3");
    qint32 id = mevcut ? rowId : 0;
    // The same rule for the id as in the other card: 0 asks for a new movement, and rowId is set
    // only when the write succeeded.
    if (!MdlOto::kasaKartYaz(id, v, &error)) {
        cariHata(error, a.baslik);
        return false;
    }
    rowId = id;
    return true;
}

void OTO_CariIslem()
{
    QX_TRACE("MdlOto", "OTO_CariIslem");
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(7);
    if (!cn) {
        cariHata(QStringLiteral("Kasa yılının cari hesap dosyası açılamadı."), QStringLiteral("Cari Hareketler"));
        return;
    }
    FrmOtoCari w(QApplication::activeWindow());
    // The window needs its connection before load(), which comes next and can still refuse to
    // open.
    w.setSourceDB(cn);
    if (!w.load())
        return;
    (void)w.runModal();
}

// --- the reports ---------------------------------------------------------------------

void Cari_Bakiye_Listesi(QWidget *)
{
    const QString title = QStringLiteral("Cari Bakiye Listesi");
    WindowKit::BusyCursor busy;
    MdlOto::RaporDb db;  // deleted when the report window closes
    QString error;
    // The error text is shared by both steps; the second runs only if the report database could be
    // opened.
    if (!db.ac(&error) || !MdlOto::cariBakiyeListesiHazirla(db, &error)) {
        busy.release();
        cariHata(error, title);
        return;
    }
    busy.release();
    // The report reads through db's connection, so db must not be closed or moved into a narrower
    // scope before this call returns.
    raporGoster(14, title, MdlOto::cariBakiyeListesiSQL(), db.cn(), 5000600);
}

void Cari_Hesap_Dokumu(const QStringList &codes, const QList<QPair<QString, int>> &visibility, QWidget *owner)
{
    const QString title = QStringLiteral("Tarih Aralığı");
    const int year = mdlQuxorDB::puYil_int();
    bool ok = false;
    // The page choice of the last run is the box's starting value; only a stored 1 ticks it, so a
    // parameter that was never written leaves it clear.
    const int stored = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("OTO Cari"), QStringLiteral("NewPage"),
                                               MdlQuxorGenel::PrmCommonDefinitions, 0, {}, &ok)
                           .toInt();
    using namespace MdlWQInputBox;
    // The InputX calls build up one shared box: InputXInit begins it, each InputXElement adds a
    // field, and InputXResults shows it. The results come back in the order the fields were added,
    // so moving a field means changing its index below.
    InputXInit();
    InputXCaption(title);
    InputXHelpContextID(5000600);
    if (owner)
        InputXParentForm(owner);
    // The range starts as the whole working year; for 2024 that is 01.01.2024 to 31.12.2024.
    InputXElement(QStringLiteral("İlk Tarih"), QStringLiteral("IlkTarih"), QDate(year, 1, 1), 0, 4, QString(), 0, true);
    InputXElement(QStringLiteral("Son Tarih"), QStringLiteral("SonTarih"), QDate(year, 12, 31), 0, 4, QString(), 0, true);
    InputXElement(QStringLiteral("Her Cari Ayrı Sayfada"), QStringLiteral("NewPage"), stored == 1, GridCodes::ColCheckBox,
                  GridCodes::EditCheckBox);
    QVariantList v;
    if (!InputXResults(v) || MdlCtlForm::puQuit_bln())
        return;
    const QDate first = kartGunu(v.value(0)), last = kartGunu(v.value(1));
    const bool newPage = v.value(2).toBool();
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("OTO Cari"), QStringLiteral("NewPage"),
                                  MdlQuxorGenel::PrmCommonDefinitions, newPage ? 1 : 0);
    // Checked after the page choice is stored, so that choice is kept even when the range is
    // turned down. A single day, with both dates equal, is valid.
    if (!first.isValid() || !last.isValid() || first > last) {
        cariHata(QStringLiteral("Tarih aralığı geçerli değil."), QStringLiteral("Cari Hesap Dökümü"));
        return;
    }
    const QString templ = MdlOto::otoRaporKlasoru() + QStringLiteral("OTO.CariEkstre.qxr");
    WindowKit::BusyCursor busy;
    MdlOto::RaporDb db;
    QString error;
    if (!db.ac(&error) || !MdlOto::ekstreHazirla(codes, first, last, db, &error)) {
        busy.release();
        cariHata(error, QStringLiteral("Cari Hesap Dökümü"));
        return;
    }
    ReportJob job;
    job.templatePath = templ;
    job.connection = QStringLiteral("CN1");
    // The job is given the file's path and not db's connection, yet db must still outlive
    // runReport because it owns the file.
    job.database = db.yol();
    job.queries = {{QStringLiteral("RS1"), MdlOto::ekstreRaporSQL()}};
    job.variables = {{QStringLiteral("_NewPage"), newPage ? 1 : 0},
                     {QStringLiteral("_Tarih1"), first.toString(QStringLiteral("dd.MM.yyyy"))},
                     {QStringLiteral("_Tarih2"), last.toString(QStringLiteral("dd.MM.yyyy"))}};
    // The visibility pairs go in as report variables under their own names, and the same pairs
    // hide the objects in adjust.
    for (const auto &f : visibility)
        job.variables.append({f.first, f.second});
    // Each client on a page of its own when asked; the hidden columns of the
    // window stay out of the print.
    job.adjust = [newPage, visibility](qxr::Report &r) {
        // adjust holds copies of newPage and visibility, so it does not depend on when the report
        // engine calls it. A band or object the template lacks is passed over.
        if (auto *g = dynamic_cast<qxr::ReportBand *>(r.find(QStringLiteral("GH"))))
            g->startNewPage = newPage;
        // The first eight characters of the variable's name are dropped, and the rest names two
        // report objects: a name ending in Tutar after those eight gives HTutar and DTutar. Only
        // the value 1 keeps them visible.
        for (const auto &f : visibility)
            for (const char *prefix : {"H", "D"})
                if (qxr::ReportObject *o = r.find(QString::fromLatin1(prefix) + f.first.mid(8)))
                    o->visible = f.second == 1;
    };
    busy.release();
    (void)runReport(job, QApplication::activeWindow());  // a missing template or a failure was told
}

void CariYillikKutusu::InputX_ColButtonClick(const QString &key, clsGridEX *grid)
{
    // Other columns' buttons are ignored; only the client code has a list to choose from.
    if (!grid || key != QLatin1String("Kodu"))
        return;
    // OTO_Listeler requires this argument, but the yearly report has no use for a month. The list
    // is opened with the code already typed, and leaving it without a choice keeps that code.
    int month = 0;
    const QString code = OTO_Listeler(3, false, help_, grid->valueC(key).toString(), month);
    if (!code.isEmpty())
        grid->setValueC(key, code);
}

void Cari_Hesap_Dokumu_Yillik(QWidget *owner, int help)
{
    const QString title = QStringLiteral("Cari Döküm (Yıllık)");
    int lastYear = 0;
    const QList<QVariantList> years = MdlOto::puMukYilListe_var(lastYear);
    QVariantList values, texts;
    // values and texts must stay parallel: the box shows the text and gives back the value at the
    // same place.
    for (const QVariantList &y : years) {
        values << y.value(0);
        texts << y.value(1).toString();
    }
    // Stands in as the box's parent form, so that the button click reaches InputX_ColButtonClick.
    // It has to live until InputXResults returns, and it takes the place where owner would have
    // gone.
    CariYillikKutusu events(help);
    using namespace MdlWQInputBox;
    InputXInit();
    InputXCaption(title);
    InputXHelpContextID(help);
    InputXParentForm(&events);
    Q_UNUSED(owner);
    InputXElement(QStringLiteral("Cari Rapor Yılı"), QStringLiteral("Yil"), QVariantList{values, texts}, 0, 1, QString(), 0, true,
                  true, lastYear);
    InputXElement(QStringLiteral("Mükellef Kodu"), QStringLiteral("Kodu"), QString(), 0, 1, QString(), 25, false, true, QVariant(),
                  KindNone, true);
    QVariantList v;
    if (!InputXResults(v) || MdlCtlForm::puQuit_bln())
        return;
    const int year = v.value(0).toInt();
    WindowKit::BusyCursor busy;
    MdlOto::RaporDb db;
    QString error;
    if (!db.ac(&error)) {
        busy.release();
        cariHata(error, title);
        return;
    }
    if (!MdlOto::yillikEkstreHazirla(mdlQuxorDB::puMukDir_str(), year, v.value(1).toString(), db, &error)) {
        busy.release();
        // A failure without a text is the case of a year with no current-account file, and it ends
        // quietly; only a real error is told.
        if (!error.isEmpty())
            cariHata(error, title);
        return;  // a year without its current-account file: nothing to show
    }
    busy.release();
    raporGoster(11, QStringLiteral("Cari Hesap Ekstresi ( Yıllık )"), MdlOto::yillikEkstreRaporSQL(), db.cn(), help, QString(),
                QString(), QString(), QString::number(year) + QStringLiteral(" Yılı Cari Hesap Ekstresi"));
}

}  // namespace OtoPencere

#include "moc_MdlOto_Cari.cpp"
