/*
 * Turns the card's widgets into a YevmiyeKart and back, and prints the journal book from it. A
 * print reads the card once, checks its dates, has a temporary database filled, fetches the
 * carried-forward totals and hands a ReportJob to the base window. Two flags are shared by the
 * methods: printEnabled_ holds whether printing is allowed at all, and loading_ mutes the check
 * box handler while a card is being shown. The range type decides which fields are visible and
 * whether the official book is offered, so GridYenile must run after a change of it.
 */
#include "muh/FrmMuhRprYevmiye.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhPencere.h"
#include "muh/MuhRapor.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MdlMuhasebe_YevmiyeRapor.h"
#include "reports/engine/ReportObjects.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include "ui/forms/CtlDateBox.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

namespace {

// The first text of a pair is the value stored in the card, the second is what the user sees. The
// digit in front of the stored value goes to the template as a number, so it must stay the first
// character. The order matters too, because setKart falls back on position 1.
const char *const kAciklama[][2] = {{"0 Ack", "Açıklama"},
                                    {"1 No Ack", "No + Açıklama"},
                                    {"2 Tr Ack", "Tarih + Açıklama"},
                                    {"3 Tr No Ack", "Tarih + No + Açıklama"},
                                    {"4 Tur Ack", "Tür + Açıklama"},
                                    {"5 Tur No Ack", "Tür + No + Açıklama"},
                                    {"6 Tur Tr Ack", "Tür + Tarih + Açıklama"},
                                    {"7 Tur Tr No Ack", "Tür + Tarih + No + Açıklama"}};

// These texts are menu keys, and the same constants are compared in menuClick and DefterDokum and
// looked up in actions_ by setPrintEnabled. Using the constants everywhere keeps those places in
// step.
const QString kTaslak = QStringLiteral("Yevmiye_Defteri_(Taslak)");
const QString kResmi = QStringLiteral("Yevmiye_Defteri_(Resmi)");

}  // namespace

// The order counts: ValuesRead and setPrintEnabled use widgets and actions that buildUi creates.
// The number check comes last, so until it answers printEnabled_ is false and both print items
// stay disabled.
FrmMuhRprYevmiye::FrmMuhRprYevmiye(FrmMuh_Ana *main, QWidget *parent)
    : ReportWindow(parent ? parent : main, MuhPencere::modul(), QStringLiteral("MUH_Yevmiye")), main_(main)
{
    setWindowTitle(QStringLiteral("Yevmiye Defteri"));
    buildUi();
    showDmxItem();
    ValuesRead();
    setPrintEnabled(MdlMuhasebe::MUH_YevNo_Kontrol(windowTitle()));
}

void FrmMuhRprYevmiye::buildUi()
{
    auto *lay = new QVBoxLayout(this);
    makeChrome(QStringLiteral("Muhasebe\\Raporlar\\Yevmiye Defteri"));
    const auto add = [this](QMenu *m, const QString &key, const QString &caption, const QKeySequence &sc = {}) {
        return addItem(m, key, caption, sc);
    };
    QMenu *defter = chrome_->addMenu(QStringLiteral("&Yevmiye Defteri"));
    add(defter, kTaslak, QStringLiteral("Yevmiye Defteri (Taslak)"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    add(defter, kResmi, QStringLiteral("Yevmiye Defteri (Resmi)"));
    addDmxItem(defter);
    defter->addSeparator();
    add(defter, QStringLiteral("Yevmiye Numaralama"), QStringLiteral("Yevmiye Numaralama"));
    add(defter, QStringLiteral("Referans Numaralama"), QStringLiteral("Referans Numaralama"));
    addGoToMenu(QStringLiteral("Mükellef Seçimi"));

    auto *box = new QGroupBox(this);
    auto *form = new QFormLayout(box);
    lay->addWidget(box);
    const auto caption = [&](const char *text) { addCaption(form, box, QString::fromUtf8(text)); };
    // The key serves as the box's label and as its name in fields_, so changing the label changes
    // the name as well. The box is returned through a pointer to the member, and each toggle
    // reaches kartDegisti.
    const auto check = [&](const char *key, QCheckBox **out) {
        *out = new QCheckBox(QString::fromUtf8(key), box);
        fields_.insert(QString::fromUtf8(key), *out);
        form->addRow(*out);
        connect(*out, &QCheckBox::toggled, this, &FrmMuhRprYevmiye::kartDegisti);
    };
    tip_ = new QComboBox(box);
    tip_->addItems({QStringLiteral("Tarih"), QStringLiteral("Yevmiye No")});
    fields_.insert(QStringLiteral("Aralık Tipi"), tip_);
    form->addRow(QStringLiteral("Tip"), tip_);
    connect(tip_, &QComboBox::currentIndexChanged, this, [this] { GridYenile(); });
    caption("Döküm Aralığı");
    addPeriod(form, box, WorkingYear, QStringLiteral("Son  Tarih"));
    // The pairs hold the addresses of the members, because the spin boxes don't exist yet and the
    // loop has to set the members themselves.
    for (auto [out, key] : {std::pair{&ilkNo_, "İlk Yev.No"}, std::pair{&sonNo_, "Son Yev.No"}}) {
        *out = new QSpinBox(box);
        (*out)->setRange(0, 99999999);
        fields_.insert(QString::fromUtf8(key), *out);
        form->addRow(QString::fromUtf8(key), *out);
    }
    caption("Döküm Tipi");
    check("Ara Hesap", &araHesap_);
    check("Muavin Hesap", &muavinHesap_);
    check("Birleştirilmiş", &birlestir_);
    caption("");
    aciklama_ = new QComboBox(box);
    for (const auto &a : kAciklama)
        aciklama_->addItem(QString::fromUtf8(a[1]), QString::fromUtf8(a[0]));
    fields_.insert(QStringLiteral("Str Açıklama"), aciklama_);
    form->addRow(QStringLiteral("Açıklama İçeriği"), aciklama_);
    hkod_ = new QComboBox(box);
    hkod_->addItem(QStringLiteral("Ayrı Alanlarda"), 0);
    hkod_->addItem(QStringLiteral("Aynı Alanda Birleştirilsin"), 1);
    fields_.insert(QStringLiteral("HKod Birleştir"), hkod_);
    form->addRow(QStringLiteral("Hesap Kodu ve Adı"), hkod_);
    check("Tekrarlanan Hesapları Yaz", &tekrarla_);
    // check() has already registered this box under its label. This adds a second name for the
    // same widget, so both keys lead to one box.
    fields_.insert(QStringLiteral("HKod Tekrarla"), tekrarla_);
    check("Ara Toplam", &araToplam_);
    check("Aylık", &aylik_);
    finishChrome(QStringLiteral("Mükellef Seçimi"));
    resize(qMax(495, sizeHint().width()), sizeHint().height());  // the chrome's least width
}

void FrmMuhRprYevmiye::ValuesRead()
{
    // When the period check fails the card keeps what it shows and GridYenile isn't called. The
    // stored card is read after the check has passed.
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (!MdlQuxorGenel::MinMaxDateCheck(cn, true))
        return;  // it said what failed
    MdlMuhasebe::YevmiyeKart k = MdlMuhasebe::yevmiyeKartOku(cn);
    // The stored range type is overridden, so a freshly read card starts with dates, the type the
    // official book needs.
    k.tarihAraligi = true;
    setKart(k);
    GridYenile();
}

MdlMuhasebe::YevmiyeKart FrmMuhRprYevmiye::kart() const
{
    MdlMuhasebe::YevmiyeKart k;
    k.tarihAraligi = tip_->currentIndex() == 0;
    readPeriod(k);
    k.ilkNo = ilkNo_->value();
    k.sonNo = sonNo_->value();
    k.araHesap = araHesap_->isChecked();
    k.muavinHesap = muavinHesap_->isChecked();
    k.birlestirilmis = birlestir_->isChecked();
    k.aciklama = aciklama_->currentData().toString();
    k.hkodBirlestir = hkod_->currentData().toInt();
    k.tekrarla = tekrarla_->isChecked();
    k.araToplam = araToplam_->isChecked();
    k.aylik = aylik_->isChecked();
    return k;
}

// Shows a card without letting the toggles run kartDegisti. The rule that handler keeps is
// therefore applied here by hand: "Birleştirilmiş" is checked and enabled only together with
// "Muavin Hesap".
void FrmMuhRprYevmiye::setKart(const MdlMuhasebe::YevmiyeKart &k)
{
    loading_ = true;
    tip_->setCurrentIndex(k.tarihAraligi ? 0 : 1);
    showPeriod(k);
    ilkNo_->setValue(int(k.ilkNo));
    sonNo_->setValue(int(k.sonNo));
    araHesap_->setChecked(k.araHesap);
    muavinHesap_->setChecked(k.muavinHesap);
    birlestir_->setChecked(k.muavinHesap && k.birlestirilmis);
    birlestir_->setEnabled(k.muavinHesap);
    // findData gives -1 for a text that is not in the list, an empty one included. Such a card
    // gets position 1, "No + Açıklama", rather than a combo box with no selection.
    const int a = aciklama_->findData(k.aciklama);
    aciklama_->setCurrentIndex(a < 0 ? 1 : a);
    hkod_->setCurrentIndex(k.hkodBirlestir != 0 ? 1 : 0);
    tekrarla_->setChecked(k.tekrarla);
    araToplam_->setChecked(k.araToplam);
    aylik_->setChecked(k.aylik);
    loading_ = false;
}

void FrmMuhRprYevmiye::kartDegisti()
{
    if (loading_)
        return;
    // "Birleştirilmiş" only goes with "Muavin Hesap".
    onlyWith(birlestir_, muavinHesap_);
}

// Shows either the two dates or the two journal numbers. A form layout leaves a row's label
// standing when its field is hidden, so the label is looked up and switched along with the field.
void FrmMuhRprYevmiye::GridYenile()
{
    const bool byDate = tip_->currentIndex() == 0;
    for (QWidget *w : {static_cast<QWidget *>(ilkTarih_), static_cast<QWidget *>(sonTarih_)}) {
        w->setVisible(byDate);
        if (auto *l = qobject_cast<QFormLayout *>(w->parentWidget()->layout())->labelForField(w))
            l->setVisible(byDate);
    }
    for (QWidget *w : {static_cast<QWidget *>(ilkNo_), static_cast<QWidget *>(sonNo_)}) {
        w->setVisible(!byDate);
        if (auto *l = qobject_cast<QFormLayout *>(w->parentWidget()->layout())->labelForField(w))
            l->setVisible(!byDate);
    }
    // The permission itself is unchanged, but the official item also depends on the range type, so
    // it has to be worked out again.
    setPrintEnabled(printEnabled_);
}

// Remembers the plain permission without the range condition. After a switch to numbers and back
// to dates the official item thus returns by itself, since GridYenile passes the remembered value
// in again.
void FrmMuhRprYevmiye::setPrintEnabled(bool on)
{
    printEnabled_ = on;
    actions_.value(kTaslak)->setEnabled(on);
    actions_.value(kResmi)->setEnabled(on && tip_->currentIndex() == 0);
}

bool FrmMuhRprYevmiye::prRprYevmiye_bln(const QString &key)
{
    const MdlMuhasebe::YevmiyeKart k = kart();
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (!cn)
        return false;
    const WindowKit::BusyCursor wait;
    // These two dates serve the period check alone. With a number range they are taken from the
    // vouchers carrying the first and last number, while the rows are still selected by the
    // condition built from the card.
    QDate d1 = k.ilkTarih, d2 = k.sonTarih;
    if (!k.tarihAraligi) {
        d1 = MdlMuhasebe::puYevNoTarih_dat(cn, k.ilkNo);
        d2 = MdlMuhasebe::puYevNoTarih_dat(cn, k.sonNo);
        // A number of no voucher checks from day 0.
        if (!d1.isValid())
            d1 = qx::dateOfDayNumber(0);
        // An unknown last number checks up to 31 December of the working year, so a range such as
        // 1 to 99999999 can be given without knowing the real last number.
        if (!d2.isValid())
            d2 = QDate(mdlQuxorDB::puYil_int(), 12, 31);
    }
    if (!periodCheck(d1, d2))
        return false;
    QString path, tail;
    const long rc = MdlMuhasebe::MUH_ReportTemp(cn, QStringLiteral("YEV_Defter"), MdlMuhasebe::yevmiyeAralikKosulu(k),
                                                k.birlestirilmis, &path, &tail);
    const auto drop = [&] {
        if (!path.isEmpty())
            // the report's work database goes when shown; one left behind is replaced by the next report
            (void)qx::DbConnection::remove(path, cn->engine());
    };
    // A failed fill may already have set the path, so the database is dropped here too. From this
    // point each early return has to call drop first.
    if (rc != 0) {
        drop();
        return false;
    }
    const QString templ = chooseTemplate();
    if (templ.isEmpty()) {
        drop();
        return false;
    }
    const QString tc = MdlQuxorGenel::firmValue(QStringLiteral("TC Kimlik No")).toString().trimmed();
    // A failed read ends the print with a message. Going on would put the initial zeros into the
    // book as the amounts carried forward.
    double borc = 0, alacak = 0;
    if (!MdlMuhasebe::GetDevirTutar(cn, k, &borc, &alacak)) {
        drop();
        qx::showMessage(QStringLiteral("Nakli yekün tutarları okunamadı; defter yazdırılmadı."), windowTitle(), qx::MsgOk,
                        qx::IconCritical);
        return false;
    }
    ReportJob job;
    job.templatePath = templ;
    job.database = path;
    job.outline = 200;
    job.printAsPicture = 1;
    job.missingText = QStringLiteral("'%1' dosyası bulunamadı.");
    job.queries = {{QStringLiteral("RS1"), MdlMuhasebe::yevmiyeRaporSql(k, QStringLiteral("YEV_Defter"), tail)}};
    // The switches are passed as 0 or 1. The second tax field holds the identity number, or the
    // tax register number when the first is blank. For the description, "3 Tr No Ack" is cut to
    // "3" and passed as 3; an empty text would give 0.
    job.variables = {{QStringLiteral("_Firma1"), MdlQuxorGenel::firmValue(QStringLiteral("Adı")).toString()},
                     {QStringLiteral("_Firma2"), MdlQuxorGenel::firmValue(QStringLiteral("Soyadı")).toString()},
                     {QStringLiteral("_Vergi1"), MdlQuxorGenel::firmValue(QStringLiteral("Vergi Daire")).toString()},
                     {QStringLiteral("_Vergi2"),
                      tc.isEmpty() ? MdlQuxorGenel::firmValue(QStringLiteral("Vergi Sicil No")).toString() : tc},
                     {QStringLiteral("_Borc"), borc},
                     {QStringLiteral("_Alacak"), alacak},
                     {QStringLiteral("_DokumTip"), key == kResmi ? QStringLiteral("Resmi") : QStringLiteral("Diger")},
                     {QStringLiteral("_AraToplam"), k.araToplam ? 1 : 0},
                     {QStringLiteral("_Aylik"), k.aylik ? 1 : 0},
                     {QStringLiteral("_Hesap"), k.hkodBirlestir != 0 ? 1 : 0},
                     {QStringLiteral("_Tekrarla"), k.tekrarla ? 1 : 0},
                     {QStringLiteral("_GNL_YDAck"), k.aciklama.left(1).toInt()}};
    // The month header and the month totals only with "Aylık".
    job.adjust = [aylik = k.aylik](qxr::Report &r) {
        for (const char *band : {"GHA", "GFA"})
            if (qxr::ReportObject *b = r.find(QString::fromLatin1(band)))
                b->visible = aylik;
    };
    const bool printed = runReport(job);
    drop();
    return printed;
}

// The date question follows only an official book that was really printed. The last date is read
// from the card, and refusing the question leaves the stored official date untouched.
void FrmMuhRprYevmiye::DefterDokum(const QString &key)
{
    const bool printed = prRprYevmiye_bln(key);
    if (key != kResmi || !printed)
        return;
    const QDate last = sonTarih_->date();
    if (!MuhRapor::soru(this, windowTitle(),
                        QStringLiteral("'%1' Tarihini Resmi Döküm Tarihi Olarak Onaylıyor musunuz?")
                            .arg(last.toString(QStringLiteral("dd.MM.yyyy")))))
        return;
    qx::DbStatus st;
    if (!MdlMuhasebe::resmiDokumTarihiYaz(mdlQuxorDB::puCn_ado(1), last, &st))
        MuhRapor::mesaj(this, st.message);
}

void FrmMuhRprYevmiye::menuClick(const QString &key)
{
    if (key == kTaslak || key == kResmi) {
        if (printEnabled_)
            DefterDokum(key);
    } else if (key == QStringLiteral("Yevmiye Numaralama")) {
        if (!MuhRun::puYazmaYetkisi_bln())
            return;
        const int start = MdlQuxorGenel::firmValue(QStringLiteral("İlk Yevmiye No")).toInt();
        // Zero means the numbering succeeded. Just the two number fields are then refreshed from
        // the stored card, so other options changed on the window survive, and printing is allowed
        // without a second check.
        if (MdlMuhasebe::puYAnumarala_lng(start, 0, true) == 0) {
            const MdlMuhasebe::YevmiyeKart fresh = MdlMuhasebe::yevmiyeKartOku(mdlQuxorDB::puCn_ado(1));
            ilkNo_->setValue(int(fresh.ilkNo));
            sonNo_->setValue(int(fresh.sonNo));
            setPrintEnabled(true);
        }
    } else if (key == QStringLiteral("Referans Numaralama")) {
        if (MuhRun::puYazmaYetkisi_bln())
            MdlMuhasebe::puYAnumarala_lng(0, 1, true);
    } else if (key == QStringLiteral("Mükellef Seçimi")) {
        // The options belong to the taxpayer year in use, so they must be saved before the
        // selection can change it. If the selection is given up, the card stays as it is.
        saveOptions();
        if (main_ && MuhMukellef::gMukSecim(main_)) {
            setPrintEnabled(MdlMuhasebe::MUH_YevNo_Kontrol(windowTitle()));
            ValuesRead();
        }
    }
}

#include "moc_FrmMuhRprYevmiye.cpp"
