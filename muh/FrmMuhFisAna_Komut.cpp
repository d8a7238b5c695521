// The voucher list's commands beyond new, open and delete: duplicate, merge,
// correction, split, closing to journal, totals, print, the switches kept
// between sessions, and the enabling rules of the menu, the popup and the
// task panel.
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "muh/FrmMuhFisAna.h"

#include "muh/FrmMuhToolFrame.h"
#include "muh/FrmMuhToolFrame_Servis.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Islem.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhMenu.h"
#include "muh/MuhPencere.h"
#include "muh/MuhRapor.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/MdlMuhasebe_Defter.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MdlMuhasebe_FisKomut.h"
#include "muh/core/MdlMuhasebe_YevmiyeRapor.h"
#include "muh/core/MuhDb.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

using namespace MdlMuhasebe;

namespace {

// The index is the month number and 0 stands for the whole year, so the popup loop from 0 to 12
// matches the 13 strings one for one.
const char *const kPopupAylar[] = {"Tüm Aylar", "Ocak", "Şubat", "Mart",  "Nisan", "Mayıs", "Haziran",
                                    "Temmuz",    "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};

// The list's columns by name (the order of fisListeKolonlari).
int listeSutunu(const QString &name) { return int(fisListeKolonlari().indexOf(name)); }

// A job reports its end through the same call: with a maximum of 3, the values 0, 1 and 2 show the
// bar and 3 hides it. An empty job (0 of 0) hides it at once, because 0 is already not below the
// maximum.
void ilerleme(CtlForm *f, int value, int maximum)
{
    if (value < 0 || value >= maximum) {
        f->setProgress_Visible(false);
        return;
    }
    f->setProgress_MaxVal(maximum);
    f->setProgress_Val(value);
    f->setProgress_Visible(true);
}

}  // namespace

// Each key serves three times: as the object name, as the index into actions_ and as the argument
// of menuClick. The enabling rules in prSecimDurum look entries up by the same text and skip a key
// they don't find, so a key changed in one place would just stop being enabled.
void FrmMuhFisAna::buildPopup()
{
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("popupMenu"));
    auto add = [&](QMenu *menu, const QString &caption, const QString &key) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(key);
        actions_.insert(key, a);
        // The key is captured by value, because the parameter of add is only a reference and the
        // signal fires long after the call has returned.
        connect(a, &QAction::triggered, this, [this, key] { menuClick(key); });
        return a;
    };
    QMenu *yeni = popup_->addMenu(QStringLiteral("Yeni Fiş"));
    yeni->menuAction()->setObjectName(QStringLiteral("popupFisYeni"));
    const std::pair<const char *, const char *> kinds[] = {{"Açılış Fişi", "popupFisAcilis"},
                                                           {"Tahsil Fişi", "popupFisTahsil"},
                                                           {"Tediye Fişi", "popupFisTediye"},
                                                           {"Mahsup Fişi", "popupFisMahsup"},
                                                           {"Kapanış Fişi", "popupFisKapanis"}};
    for (const auto &[caption, key] : kinds)
        add(yeni, QString::fromUtf8(caption), QString::fromUtf8(key));
    popup_->addSeparator();
    add(popup_, QStringLiteral("Düzeltme Fişi"), QStringLiteral("popupFisDuzeltme"));
    popup_->addSeparator();
    add(popup_, QStringLiteral("Fiş Sil"), QStringLiteral("popupFisSil"));
    add(popup_, QStringLiteral("Fiş Çoğalt"), QStringLiteral("popupFisCogalt"));
    add(popup_, QStringLiteral("Fiş Yazdır"), QStringLiteral("popupFisYazdir"));
    // Starts disabled; prSecimDurum enables it once more than one voucher is selected.
    add(popup_, QStringLiteral("Fiş Birleştir"), QStringLiteral("popupFisBirlestir"))->setEnabled(false);
    add(popup_, QStringLiteral("Evrak Bazlı Ayrıştır"), QStringLiteral("popupEvrakBazliAyristir"));
    popup_->addSeparator();
    // Starts disabled as well; prSecimDurum enables it when the current row is a closing voucher
    // (type 5).
    add(popup_, QStringLiteral("Mahsup Fişine Dönüştür"), QStringLiteral("popupKapanis2Mahsup"))->setEnabled(false);
    popup_->addSeparator();
    QMenu *aylar = popup_->addMenu(QStringLiteral("&Aylar"));
    // An action group is exclusive by default, so ticking one month clears the one ticked before.
    auto *group = new QActionGroup(this);
    for (int m = 0; m <= 12; ++m) {
        // The month number is part of the key, from popupAy0 for the whole year to popupAy12 for
        // December.
        QAction *a = add(aylar, QString::fromUtf8(kPopupAylar[m]), QStringLiteral("popupAy%1").arg(m));
        a->setCheckable(true);
        group->addAction(a);
    }
}

// A selected position is a place in the view, not a record number, so each one is mapped to its
// source row first. A position without a record gives a negative row, counts as id 0 and is left
// out. An id met twice is kept once, in the order of the selection.
QList<qint32> FrmMuhFisAna::selectedRowIds() const
{
    QList<qint32> out;
    for (int pos : list_->selectedPositions()) {
        const int r = list_->sourceRowAt(pos);
        const qint32 id = r >= 0 ? listRs_->value(r, 0).toInt() : 0;
        if (id > 0 && !out.contains(id))
            out << id;
    }
    return out;
}

// An empty list or a row without a record gives an invalid QVariant. Its toInt() is 0, which
// matches no voucher type tested in this window, so the callers that compare types fail quietly
// instead of needing a check of their own.
QVariant FrmMuhFisAna::currentValue(const QString &name) const
{
    const int r = list_->sourceRowAt(list_->row());
    return r >= 0 && list_->itemCount() > 0 ? listRs_->value(r, listeSutunu(name)) : QVariant();
}

void FrmMuhFisAna::notice(const QString &text, int icon, int seconds, const QString &title)
{
    MuhPencere::mesaj(QStringLiteral("FrmMuhFisAna"), title, text, icon, qx::MsgOk, seconds);
}

// Passing 0 means "stay on the current voucher". The id is settled before the list is read again,
// because afterwards the current row may belong to another voucher. An id that is no longer listed
// moves nothing, and the content is then read for whichever row is current.
void FrmMuhFisAna::prGridRefresh(qint32 rowId)
{
    const qint32 keep = rowId != 0 ? rowId : currentRowId();
    prGridMacRead();
    for (int p = 1; p <= list_->itemCount(); ++p)
        if (keep > 0 && listRs_->value(list_->sourceRowAt(p), 0).toInt() == keep)
            goRow(p);
    prGridDacRead(currentRowId(), true);
    prGridKontrol();
}

// Merge needs at least two different vouchers. Correction needs exactly one, of type 4 and with a
// non-zero "Kontrol"; two selected vouchers of type 4 therefore enable merge and disable
// correction. The conversion looks at the current row alone, whatever else is selected.
void FrmMuhFisAna::prSecimDurum()
{
    const int n = int(selectedRowIds().size());
    const bool many = n > 1;
    for (const char *k : {"Fiş_Birleştir", "popupFisBirlestir"})
        if (QAction *a = actions_.value(QString::fromUtf8(k)))
            a->setEnabled(many);
    const QVariant kind = currentValue(QStringLiteral("Fiş Tipi"));
    const bool correction = n == 1 && kind.toInt() == 4 && currentValue(QStringLiteral("Kontrol")).toInt() != 0;
    for (const char *k : {"fisDuzelt", "popupFisDuzeltme"})
        if (QAction *a = actions_.value(QString::fromUtf8(k)))
            a->setEnabled(correction);
    // The task panel keeps its own enabled state apart from the actions, so the correction entry
    // has to be switched there too.
    panel_->setItemEnabled(QStringLiteral("fisDuzelt"), correction);
    if (QAction *a = actions_.value(QStringLiteral("popupKapanis2Mahsup")))
        a->setEnabled(kind.toInt() == 5 && currentRowId() > 0);
}

// Decides whether the header cells of the list can be typed in: the row must be a real voucher,
// its date must be open, and the "Güncelleme" switch must be ticked. The menu and selection rules
// run afterwards, on every path, so callers need only this one call after the current row changes.
void FrmMuhFisAna::prGridKontrol()
{
    const int r = list_->sourceRowAt(list_->row());
    const bool record = r >= 0 && list_->itemCount() > 0 && currentRowId() > 0;
    bool editable = false;
    if (record) {
        // The comparison is strict: with an official date on day 45000, a voucher of day 45000 is
        // closed and one of day 45001 can be edited. If the date limits can't be checked, the row
        // stays closed.
        editable = MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(cn_), true) &&
                   MdlQuxorGenel::MinMaxDate().officialDate < currentValue(QStringLiteral("Tarih")).toDouble();
    }
    QAction *upd = actions_.value(QStringLiteral("Güncelleme"));
    const bool allowEdit = record && editable && upd && upd->isChecked();
    listRs_->setEditable(allowEdit);
    if (list_->allowEdit() != allowEdit)
        list_->setAllowEdit(allowEdit);
    prMenuEnabledChecked();
    prSecimDurum();
}

void FrmMuhFisAna::prGuncellemeIzin()
{
    prGridKontrol();
}

// Written at the moment of the switch and to the common definitions, unlike "Güncelleme", which
// belongs to the user and is written on leaving. The section and key have to match the read in
// prFormOpenRegIslem.
void FrmMuhFisAna::prLogYaz()
{
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("MUH_LOG_FILE"), QStringLiteral("DEGISTIR"),
                            MdlQuxorGenel::PrmCommonDefinitions,
                            actions_.value(QStringLiteral("MUH_LOG_FILE"))->isChecked() ? 1 : 0);
}

// Restores the two switches from their two stores: "Güncelleme" from the user's options, the log
// switch from the common parameters, where a missing value reads as 0 and leaves it off.
void FrmMuhFisAna::prFormOpenRegIslem()
{
    setOptionsKey(QStringLiteral("Muhasebe\\genel\\fisler"), UserSettings);
    keepChecked(QStringLiteral("Güncelleme"));
    const QVariant log = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("MUH_LOG_FILE"),
                                                 QStringLiteral("DEGISTIR"), MdlQuxorGenel::PrmCommonDefinitions, 0);
    actions_.value(QStringLiteral("MUH_LOG_FILE"))->setChecked(log.toInt() != 0);
}

void FrmMuhFisAna::prFormCloseRegIslem()
{
    if (QAction *a = actions_.value(QStringLiteral("Güncelleme")))
        setOption(QStringLiteral("Güncelleme"), a->isChecked() ? 1 : 0);
}

void FrmMuhFisAna::saveOptions() { prFormCloseRegIslem(); }

// The options are written before the switch is tried, because a successful change of module closes
// this window. A refused change leaves the window open with nothing lost.
void FrmMuhFisAna::prModulIslem(const QString &key)
{
    prFormCloseRegIslem();
    if (MdlQuxorGenel::gModulDegistir(key))
        prFormClosed(0);
}

// Works only under the accounting main window, which the picker needs as its owner; under another
// parent, or after a cancelled pick, the list stays as it is.
void FrmMuhFisAna::prMukSecim()
{
    prFormCloseRegIslem();
    auto *main = qobject_cast<FrmMuh_Ana *>(parentWidget());
    if (!main || !MuhMukellef::gMukSecim(main))
        return;
    // The connection is taken again after the pick, since the commands of this window (duplicate,
    // merge, split, print) all run on cn_. It has to be replaced before the month is read again.
    cn_ = mdlQuxorDB::puCn_ado(1);
    prSelectEnabled();
    AySec(month_);
}

// Switching the filter off simply reads the month again. Switching it on puts the result into the
// same record set, so the other commands keep working on the filtered rows. When the read fails,
// the rows already shown stay.
void FrmMuhFisAna::prBakiyeFiltre()
{
    if (!actions_.value(QStringLiteral("Bakiyesi_Tutmayan_Fişleri_Göster"))->isChecked()) {
        AySec(month_);
        return;
    }
    qx::DbRows rows;
    if (!fisListeBakiyesiz(cn_, &rows)) {
        qx::showMessage(QStringLiteral("Bakiyesiz fişler okunamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return;
    }
    listRs_->set(rows.columns, {}, std::move(rows.rows));
    list_->setRecordSet(listRs_);
    goRow(list_->itemCount());
    prGridDacRead(currentRowId(), true);
    prGridKontrol();
}

// Copies the current voucher under a header the user confirms. The dialog receives the fields of h
// by reference, starting from the source voucher's values, and fisCogalt takes whatever they hold
// after it.
void FrmMuhFisAna::prFisCogalt()
{
    QX_TRACE("FrmMuhFisAna", "prFisCogalt");
    const qint32 id = currentRowId();
    if (id <= 0 || !MuhRun::puYazmaYetkisi_bln())
        return;
    // A voucher without a type is treated as type 4, so it can be duplicated.
    const int kind = currentValue(QStringLiteral("Fiş Tipi")).isNull() ? 4 : currentValue(QStringLiteral("Fiş Tipi")).toInt();
    if (kind == 1 || kind == 5) {
        notice(QStringLiteral("Açılış ve kapanış fişleri çoğaltılamaz!.."));
        return;
    }
    // The list keeps dates as day numbers while FisBaslik carries them as dd/MM/yyyy text.
    const QDate d = qx::dateOfDayNumber(currentValue(QStringLiteral("Tarih")).toDouble());
    FisBaslik h{d.toString(QStringLiteral("dd/MM/yyyy")), currentValue(QStringLiteral("Açıklama")).toString(),
                currentValue(QStringLiteral("Özel Kod 1")).toString(), currentValue(QStringLiteral("Özel Kod 2")).toString(),
                currentValue(QStringLiteral("Özel Kod 3")).toString()};
    if (!MUH_YA_AcklmAL(kind, true, h.tarih, h.aciklama, h.ozelKod1, h.ozelKod2, h.ozelKod3))
        return;
    QString error;
    qint32 made = 0;
    {
        WindowKit::BusyCursor c;
        made = fisCogalt(cn_, id, h, &error);
    }
    if (made == 0 && !error.isEmpty())
        notice(error, qx::IconCritical, 0);
    // Passes the source voucher's id, so the list stays on the voucher that was copied and doesn't
    // jump to the copy.
    prGridRefresh(id);
}

void FrmMuhFisAna::prFisBirlestir()
{
    QX_TRACE("FrmMuhFisAna", "prFisBirlestir");
    if (!MuhRun::puYazmaYetkisi_bln())
        return;
    // Opening and closing vouchers, and those outside the period or on or
    // before the official print date, stay out.
    QList<qint32> ids;
    QString date;
    for (int pos : list_->selectedPositions()) {
        const int r = list_->sourceRowAt(pos);
        const qint32 id = r >= 0 ? listRs_->value(r, 0).toInt() : 0;
        if (id <= 0)
            continue;
        const int kind = listRs_->value(r, listeSutunu(QStringLiteral("Fiş Tipi"))).toInt();
        const QDate d = qx::dateOfDayNumber(listRs_->value(r, listeSutunu(QStringLiteral("Tarih"))).toDouble());
        if (kind == 1 || kind == 5)
            continue;
        date = d.toString(QStringLiteral("dd/MM/yyyy"));
        // The function returns the date moved into the allowed range, so a date that comes back
        // different lies outside it and its voucher is left out.
        if (MdlQuxorGenel::gdtTrhONAR_MinMax(d, true, ServiceDb::DbRef(cn_)) != d)
            continue;
        ids << id;
    }
    // Counts what is left after the filters, not what was selected: of three selected vouchers,
    // one closing and one outside the period leave one, and the user is told. If none is left, the
    // command ends without a message.
    if (ids.size() == 1) {
        notice(QStringLiteral("Birleştirme için yeterli fiş adedi YOK."), qx::IconCritical, 0,
               QStringLiteral("Fiş birleştirme"));
        return;
    }
    if (ids.isEmpty())
        return;
    FisBaslik h{date, QString(), QString(), QString(), QString()};
    if (!MUH_YA_AcklmAL(4, true, h.tarih, h.aciklama, h.ozelKod1, h.ozelKod2, h.ozelKod3))
        return;
    QString error;
    qint32 made = 0;
    {
        WindowKit::BusyCursor c;
        made = fisBirlestir(cn_, ids, h, &error);
    }
    if (made == 0)
        notice(error.isEmpty() ? QStringLiteral("Fişler birleştirilemedi.") : error, qx::IconCritical, 2);
    // After a failure made is 0, which prGridRefresh reads as "keep the current voucher"; after a
    // merge the list goes to the new one.
    prGridRefresh(made);
}

// Unlike duplicate, the suggested header comes from fisDuzeltBaslik and not from the list row, and
// the list moves to the new voucher. A failure returns before the refresh, so the list isn't read
// again.
void FrmMuhFisAna::prFisDuzelt()
{
    QX_TRACE("FrmMuhFisAna", "prFisDuzelt");
    const qint32 id = currentRowId();
    if (id <= 0 || !MuhRun::puYazmaYetkisi_bln())
        return;
    FisBaslik h = fisDuzeltBaslik(cn_, id);
    if (!MUH_YA_AcklmAL(4, true, h.tarih, h.aciklama, h.ozelKod1, h.ozelKod2, h.ozelKod3))
        return;
    QString error;
    qint32 made = 0;
    {
        WindowKit::BusyCursor c;
        made = fisDuzelt(cn_, id, h, &error);
    }
    if (made == 0) {
        if (!error.isEmpty())
            notice(error, qx::IconCritical, 0);
        return;
    }
    shownContent_ = 0;
    notice(QStringLiteral("Düzeltme fişi başarıyla oluşturuldu."));
    prGridRefresh(made);
}

void FrmMuhFisAna::prEvrakBazliAyristir()
{
    QX_TRACE("FrmMuhFisAna", "prEvrakBazliAyristir");
    if (!MuhRun::puYazmaYetkisi_bln())
        return;
    qx::MessageRequest ask;
    ask.text = MdlQuxorGenel::APP_message(QStringLiteral("evrakBazliAyristirma"));
    ask.title = QStringLiteral("Evrak Bazlı Ayrıştırma");
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconQuestion;
    ask.defaultButton = 1;
    ask.source = QStringLiteral("FrmMuhFisAna");
    if (qx::showMessage(ask) != qx::ResYes)
        return;
    // Ids and dates are copied out before the first split, so the loop doesn't depend on list
    // positions while new vouchers are being made. Only type 4 is taken; other selected types are
    // passed over.
    QList<std::pair<qint32, QDate>> rows;
    for (int pos : list_->selectedPositions()) {
        const int r = list_->sourceRowAt(pos);
        const qint32 id = r >= 0 ? listRs_->value(r, 0).toInt() : 0;
        if (id > 0 && listRs_->value(r, listeSutunu(QStringLiteral("Fiş Tipi"))).toInt() == 4)
            rows << std::make_pair(id, qx::dateOfDayNumber(listRs_->value(r, listeSutunu(QStringLiteral("Tarih"))).toDouble()));
    }
    qint32 last = 0;
    QStringList errors;
    {
        WindowKit::BusyCursor c;
        ilerleme(chrome_->form(), 0, int(rows.size()));
        int done = 0;
        for (const auto &[id, d] : rows) {
            // A voucher whose date is outside the allowed range is skipped but still counted as
            // done, so the bar reaches its end.
            if (MdlQuxorGenel::gdtTrhONAR_MinMax(d, true, ServiceDb::DbRef(cn_)) == d) {
                QString error;
                // One refused voucher doesn't stop the others: its reason is collected and shown
                // after the loop, and last keeps the id of the latest voucher made, for the
                // refresh.
                if (const qint32 made = prFisEvrakAyristir_lng(cn_, id, &error))
                    last = made;
                else if (!error.isEmpty())
                    errors << error;
            }
            ilerleme(chrome_->form(), ++done, int(rows.size()));
        }
        chrome_->form()->setProgress_Visible(false);
    }
    if (!errors.isEmpty())
        notice(errors.join(QStringLiteral("\r\n")), qx::IconCritical, 0);
    notice(QStringLiteral("Evrak Ayrıştırma işlemi tamamlandı."));
    if (last != 0)
        prGridRefresh(last);
}

void FrmMuhFisAna::prFisCastKapa2Mahsup()
{
    QX_TRACE("FrmMuhFisAna", "prFisCastKapa2Mahsup");
    const qint32 id = currentRowId();
    if (id <= 0 || !MuhRun::puYazmaYetkisi_bln())
        return;
    if (fisKapanis2Mahsup(cn_, id))
        prGridRefresh(id);
}

void FrmMuhFisAna::prFisToplamDegerOnar()
{
    if (!MuhRun::puYazmaYetkisi_bln())
        return;
    MuhIslem::fisToplamlariYenile([this](int value, int maximum) { ilerleme(chrome_->form(), value, maximum); });
    chrome_->form()->setProgress_Visible(false);
    prGridRefresh(0);
}

void FrmMuhFisAna::prServisIcerikSirala() { MdlMuhasebe::puYevmiyeSiralaForm(this); }

void FrmMuhFisAna::prServisIcerikBirlestir()
{
    // The merge rewrites lines of the listed vouchers: the list reads them again.
    MdlMuhasebe::puFisBirlestirForm(this);
    prGridRefresh(0);
}

// MUH_ReportTemp fills a work database with the chosen vouchers, the report shows it, and drop
// removes it. The database has to outlive goster, so it is dropped after that call, and also on
// the early return.
void FrmMuhFisAna::prFisYazdir()
{
    QX_TRACE("FrmMuhFisAna", "prFisYazdir");
    QStringList ids;
    for (qint32 id : selectedRowIds())
        ids << QString::number(id);
    // Ids 12 and 15 give "AND ( YA.[RowId] IN ( 12,15 ) ) ". They are integers, so they need no
    // quoting. With nothing selected the condition stays empty, because an empty IN list would not
    // be valid SQL.
    const QString condition =
        ids.isEmpty() ? QString() : QStringLiteral("AND ( YA.[RowId] IN ( ") + ids.join(QLatin1Char(',')) + QStringLiteral(" ) ) ");
    QString path, tail;
    long rc = 0;
    {
        WindowKit::BusyCursor c;
        rc = MUH_ReportTemp(cn_, QStringLiteral("RPR_Fis"), condition, false, &path, &tail,
                            [this](int value, int maximum) { ilerleme(chrome_->form(), value, maximum); });
        chrome_->form()->setProgress_Visible(false);
    }
    const auto drop = [&] {
        if (!path.isEmpty())
            // the report's work database goes when shown; one left behind is replaced by the next report
            (void)qx::DbConnection::remove(path, cn_->engine());
    };
    if (rc != 0) {
        drop();
        return;
    }
    const auto firm = [](const char *f) { return MdlQuxorGenel::firmValue(QString::fromUtf8(f)).toString(); };
    MuhRapor::Job job;
    job.templatePath = muhRaporKlasoru() + QStringLiteral("MUH_Fis.qxr");
    job.database = path;
    job.outline = 200;
    job.missingText = QStringLiteral("'%1' Dosyası Bulunamadı.");
    // Splits the amount over two columns by side, for lines of type 1 only: 100 with YD_BA = 1
    // gives ANA_TutarB 0 and ANA_TutarA 100, while lines of types 2 and 3 give 0 in both. Sort
    // fields handed back in tail are added to the end of the ORDER BY.
    job.queries = {{QStringLiteral("RS1"),
                    QStringLiteral("SELECT *, IIF( YD_Tip = 1, IIF( YD_BA = 0, YD_Tutar, 0 ), 0 ) AS ANA_TutarB, "
                                   "IIF( YD_Tip = 1, IIF( YD_BA = 1, YD_Tutar, 0 ), 0 ) AS ANA_TutarA FROM RPR_Fis "
                                   "WHERE YD_Tip IN ( 1, 2, 3 ) ORDER BY YA_RowId, YD_BA, YD_HKodu") +
                        (tail.isEmpty() ? QString() : QStringLiteral(", ") + tail)}};
    job.variables = {{QStringLiteral("_Firma1"), firm("Adı")},
                     {QStringLiteral("_Firma2"), firm("Soyadı")},
                     {QStringLiteral("_Vergi1"), firm("Vergi Daire")},
                     {QStringLiteral("_Vergi2"), firm("Vergi Sicil No")}};
    MuhRapor::goster(job, this);
    drop();
}

// Writes an edited list row to the voucher's header. Both vectors follow the column order of
// fisListeKolonlari, with the id first. On success, after is changed to the stored form, so that
// the list shows what was written and not what was typed.
bool FrmMuhFisAna::prFisBaslikYaz(const QVector<QVariant> &before, QVector<QVariant> &after, QString *error)
{
    QX_TRACE("FrmMuhFisAna", "GridEX1_BeforeUpdate");
    const qint32 id = before.value(0).toInt();
    if (id <= 0 || !MuhRun::writeRight())
        return false;
    const auto at = [&](const char *c) { return after.value(listeSutunu(QString::fromUtf8(c))); };
    FisBaslikSatir row;
    // The tick can arrive as a number or as the text "true"; both count as set.
    row.kontrol = at("Kontrol").toInt() != 0 || at("Kontrol").toString() == QLatin1String("true");
    const QVariant t = at("Tarih");
    // A date picked in the cell arrives as QDate, an untouched one as the stored day number; both
    // end as a day number.
    row.tarih = t.typeId() == QMetaType::QDate ? qx::dayNumber(t.toDate()) : t.toDouble();
    row.aciklama = at("Açıklama").toString();
    row.ozelKod1 = at("Özel Kod 1").toString();
    row.ozelKod2 = at("Özel Kod 2").toString();
    row.ozelKod3 = at("Özel Kod 3").toString();
    double repaired = 0;
    QAction *log = actions_.value(QStringLiteral("MUH_LOG_FILE"));
    // A refusal is told by the list with its reason; the edits stay on the row until Esc.
    if (!fisBaslikGuncelle(cn_, id, row, log && log->isChecked(), error, &repaired))
        return false;
    after[listeSutunu(QStringLiteral("Kontrol"))] = MuhDb::flag(row.kontrol);
    after[listeSutunu(QStringLiteral("Tarih"))] = row.tarih;
    // A voucher moved to another date loses its journal number, and the row shows 0.
    if (row.tarih != before.value(listeSutunu(QStringLiteral("Tarih"))).toDouble())
        after[listeSutunu(QStringLiteral("Yevmiye No"))] = 0;
    // Queued, so the editing rules are worked out only after this call has returned and the list
    // has taken over the row.
    QTimer::singleShot(0, this, [this] { prGridKontrol(); });
    return true;
}
