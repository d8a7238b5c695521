/*
 * Connects the ledger's windows to stock cards, stock lines and stock reports. The dialogs share
 * one tool window: a mode number and default values are set, the window is loaded and run modally,
 * and its fields are read back only after a confirmation. The line window is reached through a
 * replaceable function, so this code does not depend on the form that shows it. Reports are passed
 * on to the shared stock reports with this module's work database. Errors found here are shown to
 * the user here, and callers get a plain result.
 */
#include "isl/IslStok.h"

#include "isl/FrmIslStkKart.h"
#include "isl/FrmIslToolGrid.h"
#include "isl/core/IslDefter.h"
#include "isl/core/IslRules.h"
#include "isl/core/IslStokKart.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"

#include "common/services/MdlQuxorGenel_Periods.h"
#include "reports/StokRapor.h"
#include "ui/dialogs/MdlWQForm_InputBox.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/services/MdlQuxorGenel_DateDialogs.h"

#include <QtWidgets/QWidget>

namespace IslStok {
namespace {

// One shared slot for the line window. It is empty until the module's start binds it and again
// after IslRun::reset().
HareketPenceresi &pencere()
{
    static HareketPenceresi w;
    return w;
}

}  // namespace

void setHareketPenceresi(HareketPenceresi window) { pencere() = std::move(window); }

bool hareketPenceresiVar() { return bool(pencere()); }

// `total` must point to a value, because it is set to 0 before anything else. The result folds the
// line count: 3 lines give 1, no lines give 0, and a failed read, a negative count, gives -1 after
// its message.
int ISL_StokHareket(double *total, int kind, qint32 rowId, QWidget *parent)
{
    QX_TRACE("MdlIsletme", "ISL_StokHareket");
    *total = 0;
    // With no window bound the step is skipped and the stored lines are still counted.
    if (pencere())
        pencere()(kind, rowId, parent);
    qx::DbStatus st;
    // The count runs on the taxpayer-year connection the line window writes on, so it also sees
    // lines the caller's open transaction has not committed yet.
    const int n = IslDefter::stokSatirlari(mdlQuxorDB::puCn_ado(1), kind, rowId, total, &st);
    if (n < 0)
        qx::showMessage(st.message, parent ? parent->windowTitle() : QString(), qx::MsgOk, qx::IconCritical);
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

namespace {

// Fifteen significant digits keep prices whole: 1234567.89 stays "1234567.89", where Qt's default
// of six would give "1.23457e+06". The decimal sign is a point whatever the locale.
QString number(double v) { return QString::number(v, 'g', 15); }

void sayError(const QString &text, QWidget *parent)
{
    qx::MessageRequest req;
    req.text = text;
    req.title = parent ? parent->windowTitle() : QString();
    req.icon = qx::IconCritical;
    req.source = QStringLiteral("IslStok");
    qx::showMessage(req);
}

}  // namespace

// `card` is left untouched until the window is confirmed, so a cancelled box leaves the caller's
// proposals as they were.
bool STK_YeniKartAL(MdlMuhasebe::StokKart &card, bool codeEditable, QWidget *parent)
{
    QX_TRACE("MdlIsletme", "STK_YeniKartAL");
    FrmIslToolGrid w(parent);
    // Mode and defaults are set before load(). The default values are one text split by "|", in
    // the order code, name, unit, buying price, selling price, VAT rate.
    w.setFormTip(2);
    w.setDefValues(QStringList{card.kodu, card.adi, card.birim, number(card.alis), number(card.satis), number(card.kdv)}.join(
        QLatin1Char('|')));
    w.setExtraProp(codeEditable);
    if (!w.load())
        return false;
    w.runModal();
    // A zero Tag means the window was closed without confirming; the quit flag counts as a cancel
    // too.
    if (MdlCtlForm::puQuit_bln() || w.Tag().toInt() == 0)
        return false;
    card.kodu = w.value(QStringLiteral("Kodu")).toString().trimmed();
    card.adi = w.value(QStringLiteral("Adı")).toString().trimmed();
    card.birim = w.value(QStringLiteral("Birim")).toString().trimmed();
    card.alis = w.value(QStringLiteral("Alış Fiyatı")).toDouble();
    card.satis = w.value(QStringLiteral("Satış Fiyatı")).toDouble();
    card.kdv = w.value(QStringLiteral("Kdv Oranı (%)")).toDouble();
    return true;
}

bool STK_KartKayit(MdlMuhasebe::StokKart &card, bool codeEditable, QWidget *parent)
{
    QX_TRACE("MdlIsletme", "STK_KartKayit");
    if (!STK_YeniKartAL(card, codeEditable, parent))
        return false;
    // The second handle, unless the first holds a book row's transaction: on
    // a file engine a second writer would wait on that transaction's lock.
    const qx::DbConnectionPtr first = mdlQuxorDB::puCn_ado(1);
    // A depth above 0 means a transaction is open on the first handle. The card then joins it and
    // is kept or undone with the book row.
    const ServiceDb::DbRef cn = first && first->depth() > 0 ? ServiceDb::DbRef(first) : ServiceDb::DbRef::broker(10);
    QString error;
    if (MdlIsletme::STK_KartYaz(card, cn, &error) == MdlMuhasebe::KartKayit::Kaydedildi)
        return true;
    sayError(error, parent);
    return false;
}

void STK_DetayDeger(const QString &code, QWidget *parent)
{
    QX_TRACE("MdlIsletme", "STK_DetayDeger");
    QList<MdlMuhasebe::StokDetaySatir> rows;
    QString error;
    // The rows are read before the window is built, so a failed read shows its message and no
    // empty window.
    if (!MdlIsletme::STK_DetayDegerSatirlari(code, rows, &error, mdlQuxorDB::puCn_ado(1))) {
        sayError(QStringLiteral("Stok detay değerleri okunamadı: ") + error, parent);
        return;
    }
    FrmIslToolGrid w(parent);
    w.setFormTip(3);
    w.setDefValues(MdlMuhasebe::STK_DetayDegerMetni(rows));
    if (w.load())
        w.runModal();
}

bool stokTasiSor(QString &source, QString &target, QDate &first, QDate &last, QWidget *parent)
{
    const int year = mdlQuxorDB::puYil_int();
    FrmIslToolGrid w(parent);
    w.setFormTip(4);
    // The leading "||" leaves source and target empty. For the year 2024 the text is
    // "||01.01.2024|31.12.2024".
    w.setDefValues(QStringLiteral("||") + QDate(year, 1, 1).toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('|') +
                   QDate(year, 12, 31).toString(QStringLiteral("dd.MM.yyyy")));
    if (!w.load())
        return false;
    w.runModal();
    if (MdlCtlForm::puQuit_bln() || w.Tag().toInt() == 0)
        return false;
    // The two codes are only trimmed here; whether they are filled or differ is left to the
    // caller.
    source = w.value(QStringLiteral("Kaynak")).toString().trimmed();
    target = w.value(QStringLiteral("Hedef")).toString().trimmed();
    first = w.dateValue(QStringLiteral("İlk Tarih"));
    last = w.dateValue(QStringLiteral("Son Tarih"));
    return true;
}

QString ISL_StokListe(const QString &initialText, QWidget *parent)
{
    QX_TRACE("MdlIsletme", "ISL_StokListe");
    return FrmIslStkKart::pick(initialText, parent);
}

namespace {

// Nothing is read back after the window closes, because the rates are edited in place.
void rates(int mode, QWidget *parent)
{
    FrmIslToolGrid w(parent);
    w.setFormTip(mode);
    if (w.load())
        w.runModal();
}

}  // namespace

void StpOranIslem(QWidget *parent)
{
    QX_TRACE("MdlIsletme", "StpOranIslem");
    rates(0, parent);
}

void TevkOranIslem(QWidget *parent) { rates(1, parent); }

bool STK_RprHareketDetay(const QString &code, qint32 firstDay, qint32 lastDay, qint16 types)
{
    return StokRapor::STK_RprHareketDetay(code, firstDay, lastDay, types, MdlIsletme::StkTmp_CN);
}

bool STK_RprEnvanter(const QVariant &date, qint16 kind, QWidget *parent)
{
    return StokRapor::STK_RprEnvanter(date, kind, parent, MdlIsletme::StkTmp_CN);
}

void stokRaporuTarihli(qint16 kind, QWidget *parent)
{
    QX_TRACE("IslStok", "stokRaporuTarihli");
    const QString title = kind == 1   ? QStringLiteral("Stok Durum")
                          : kind == 2 ? QStringLiteral("Stok Envanter")
                                      : QStringLiteral("Detaylı Stok Maliyet");
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    // The proposal goes through the period repair as well, so the box opens with a date that fits
    // the period window.
    const QDate proposed = MdlQuxorGenel::gdtTrhONAR_MinMax(
        IslRules::stokRaporTarihi(QDate::currentDate(), qx::dateOfDayNumber(w.minDate), qx::dateOfDayNumber(w.maxDate)), false);
    if (!proposed.isValid())
        return;  // the window could not be read: said
    bool cancelled = false;
    // The date travels as the typed text; turning it into a date is left to the report.
    const QString typed = MdlWQForm::gInputBox(QStringLiteral("Tarihi Girin"), title, proposed.toString(QStringLiteral("dd.MM.yyyy")),
                                               2, QStringLiteral("Standard"), cancelled);
    if (cancelled || MdlCtlForm::puQuit_bln())
        return;
    (void)STK_RprEnvanter(typed, kind, parent);  // it tells what failed
}

void tumStokHareketleri()
{
    QX_TRACE("IslStok", "tumStokHareketleri");
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    QDate first = qx::dateOfDayNumber(w.minDate), last = qx::dateOfDayNumber(w.maxDate);
    // `first` and `last` go in as the proposal, the ends of the period window, and come back as
    // the chosen range.
    if (!MdlQuxorGenel::gf_bln_getDates(first, last, QStringLiteral("Tarih Aralıkları")))
        return;
    (void)STK_RprHareketDetay(QString(), qint32(qx::dayNumber(first)), qint32(qx::dayNumber(last)), 3);  // it tells what failed
}

}  // namespace IslStok
