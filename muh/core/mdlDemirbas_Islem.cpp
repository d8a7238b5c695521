// Depreciation, price index and inflation adjustment, the period run and the
// postings of the fixed-asset register.
#include "muh/core/mdlDemirbas.h"

#include "common/data/DbUnitOfWork.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlString.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace mdlDemirbas {

using mdlMainLibrary::gf_dbl_round;

namespace {

// Cleared at the start of each period run and set as soon as a step finds an amount to book,
// before it is written. It therefore says that there was something to do, not that it was saved.
bool gIslemYapildi = false;

QString dmMsgPrefix(const QString &code) { return QStringLiteral("demirbaş : [") + code + QStringLiteral("] "); }

// What ClsMUH keeps of a line text (it drops these characters), so that a
// stored line can be found again by the text it was written with.
QString dmStoredText(const QString &text)
{
    // Square brackets are among the dropped characters, so "Düzeltme [demirbaş] (D1) kaydı" is
    // stored as "Düzeltme demirbaş (D1) kaydı". Dropping, trimming and cutting must match what
    // ClsMUH does, in this order, or dmWriteKeepingVoucher finds no lines.
    return mdlString::gf_str_removeChars(text, QStringLiteral("\n*['%?~!^\"\r\t]")).trimmed().left(100);
}

// Resolved anew on each call and possibly null; the callers test it before use.
qx::DbConnectionPtr dmYearCn() { return ServiceDb::resolve(ServiceDb::DbRef()); }

// A journal voucher of source 21 on the taxpayer-year connection.
ClsMUH *dmNewVoucher(std::unique_ptr<ClsMUH> &m, const QDate &date, const QString &header, const QString &c1,
                     const QString &c2, const QString &c3)
{
    // Without a year connection m is left as it was and null is returned. Otherwise m owns the
    // voucher and the returned pointer is only borrowed, so it must not outlive m.
    const qx::DbConnectionPtr year = dmYearCn();
    if (!year)
        return nullptr;
    m = std::make_unique<ClsMUH>();
    m->setCN(year);
    m->setCNHsp(year);
    m->setYA_kontrol(true);
    m->setYA_fTip(4);
    // The same source number is tested in dmWriteKeepingVoucher before a stored voucher is
    // changed; the two must stay equal.
    m->setYA_kaynak(21);
    m->setYA_tarih(date);
    m->setYA_ack(header);
    m->setYA_oKod1(c1);
    m->setYA_oKod2(c2);
    m->setYA_oKod3(c3);
    return m.get();
}

// --- the voucher sequence of the movement writer with posting ---------------------
struct Pending
{
    // A posted movement waits in this form until its voucher is saved, because the movement row
    // stores the voucher's RowID as its link.
    QString code;
    QDate date;
    int type = 0;
    double amount = 0;
};

// One voucher in the making, with the movements that belong to it. Members are destroyed in
// reverse order, so the voucher object goes before the unit of work it writes in.
struct Sequence
{
    std::unique_ptr<qx::DbUnitOfWork> unit;  // on the year file, the register reached through it
    DbasRef reg;                             // the register on the unit's connection
    std::unique_ptr<ClsMUH> muh;
    std::vector<Pending> pending;
    // Set when a voucher line or an unposted movement inside the sequence could not be written.
    // Closing then cancels the voucher instead of ending it.
    bool failed = false;
    QString error;
};

// Holds the one open sequence of the process, which lets separate calls of puDmrbsHrktEntegre add
// to the same voucher. Two sequences cannot run side by side: opening one drops the one before it.
std::optional<Sequence> &dmSequence()
{
    static std::optional<Sequence> s;
    return s;
}

// Rolls the open sequence back (its voucher and movements).
void dmDropSequence()
{
    std::optional<Sequence> &s = dmSequence();
    if (!s)
        return;
    // The order matters: the voucher is cancelled while its unit is still open, then released, and
    // only then is the unit rolled back. A voucher that was not started has nothing to cancel.
    if (s->muh && s->muh->state() == ClsMUH::State::Started)
        s->muh->YA_saveCancel();
    s->muh.reset();
    if (s->unit && s->unit->active())
        s->unit->rollback();
    s.reset();
}

bool dmOpenSequence(const DbasRef &reg, const QString &code, const QDate &date, int type, const QString &code1,
                    const QString &code2, const QString &code3, QString *error)
{
    // A sequence left open by an earlier call is rolled back here, not committed, so its movements
    // cannot slip into the new voucher.
    dmDropSequence();
    const qx::DbConnectionPtr year = dmYearCn();
    if (!year) {
        if (error)
            *error = QStringLiteral("Muhasebe veritabanına ulaşılamadı.");
        return false;
    }
    Sequence s;
    s.unit = std::make_unique<qx::DbUnitOfWork>(year, QStringList{year->path(), reg.path});
    qx::DbStatus st;
    if (!s.unit->begin(&st)) {
        if (error)
            *error = st.message;
        return false;
    }
    // The register is addressed again through the year's connection, so that the movements fall
    // into the same transaction as the voucher. Writing through the caller's reg could bypass the
    // unit.
    s.reg = DbasRef::via(year, reg.path);
    const qint32 link = puDmrbsHrktLink_lng(s.reg, code, date, type);
    dmNewVoucher(s.muh, date, puHareketBaslikAck_str(type, code), code1, code2, code3);
    // A voucher still linked (and still of this source) is rewritten in
    // place with its old lines removed: a rerun keeps one voucher.
    if (s.muh->YA_saveStart(link, true, true, QString()) <= 0) {
        if (error)
            *error = s.muh->lastStatus().message;
        s.muh.reset();
        s.unit->rollback();
        return false;
    }
    // Handed over only once both the unit and the voucher have started. A filled dmSequence() thus
    // means that both pointers are set, which puDmrbsHrktEntegre relies on when it dereferences
    // muh.
    dmSequence() = std::move(s);
    return true;
}

// Closes the open sequence: the voucher first, then its movements with the
// voucher's RowID (0 when the voucher came to nothing), all in one commit.
bool dmCloseSequence(QString *error)
{
    // Closing without an open sequence counts as success: a caller may pass FisKapat although
    // nothing was posted and so no voucher was opened.
    std::optional<Sequence> &s = dmSequence();
    if (!s)
        return true;
    // A cancelled voucher does not fail the closing by itself. The link stays 0 and the queued
    // movements are still written and committed, only without a voucher.
    qint32 link = 0;
    if (!s->failed)
        link = s->muh->YA_saveEnd();
    else
        s->muh->YA_saveCancel();
    s->muh.reset();
    bool ok = true;
    QString why = s->error;
    // The first movement that cannot be written ends the loop, and the rollback below takes the
    // finished voucher and the movements before it along.
    for (const Pending &p : s->pending) {
        if (!puDmrbsHrktKayit(s->reg, p.code, p.date, p.amount, p.type, link, &why)) {
            ok = false;
            break;
        }
    }
    qx::DbStatus st;
    if (ok && !s->unit->commit(&st)) {
        ok = false;
        why = st.message;
    }
    if (!ok) {
        // A failed commit may already have ended the unit, so it is asked before being rolled
        // back.
        if (s->unit->active())
            s->unit->rollback();
        if (error)
            *error = why;
    }
    s.reset();
    return ok;
}

// A movement rewritten without posting keeps its voucher: the voucher's
// lines of that movement are brought to the new amount with its totals, in
// the same unit as the movement. A link to a voucher of another year's file
// (or one no longer of this source) is kept as it is.
bool dmWriteKeepingVoucher(const DbasRef &reg, const QString &code, const QDate &date, int type, double amount,
                           QString *error)
{
    const qint32 link = puDmrbsHrktLink_lng(reg, code, date, type);
    // No voucher in the working year's file can belong to this movement, so only the movement is
    // rewritten, with the link it had. The same holds when the year's file cannot be reached.
    if (link <= 0 || date.year() != mdlQuxorDB::puYil_int())
        return puDmrbsHrktKayit(reg, code, date, amount, type, link, error);
    const qx::DbConnectionPtr year = dmYearCn();
    if (!year)
        return puDmrbsHrktKayit(reg, code, date, amount, type, link, error);
    qx::DbUnitOfWork unit(year, {year->path(), reg.path});
    qx::DbStatus st;
    auto failed = [&](const QString &why) {
        if (unit.active())
            unit.rollback();
        if (error)
            *error = why;
        return false;
    };
    if (!unit.begin(&st))
        return failed(st.message);
    const DbasRef onYear = DbasRef::via(year, reg.path);
    QVariant source;
    if (!MuhDb::scalar(year, QStringLiteral("SELECT [Kaynak Program] FROM MUH_YevmiyeAna WHERE RowID = ?"), {link},
                       &source, &st))
        return failed(st.message);
    // A voucher that no longer exists gives an invalid source and is passed over like one of
    // another source; in both cases the movement below is still written with its old link.
    if (source.isValid() && mdlMainLibrary::gf_lng_toLong(source) == 21) {
        const double amt = gf_dbl_round(amount, 2);
        // One UPDATE reaches the debit and the credit line, because both were written with the
        // same text, so the voucher stays balanced. Lines of the voucher's other movement carry
        // another text and are left alone. The totals are then summed from all lines: with type 2
        // lines of 500 changed to 450 beside type 6 lines of 200, each side becomes 650.
        if (!MuhDb::exec(year, QStringLiteral("UPDATE MUH_YevmiyeDetay SET Tutar = ? WHERE YevmiyeRowID = ? AND [Açıklama] = ?"),
                         {amt, link, dmStoredText(puHareketSatirAck_str(type, code))}, &st) ||
            !MuhDb::exec(year, QStringLiteral("UPDATE MUH_YevmiyeAna SET [Borç] = ( SELECT ") +
                                   MuhDb::sideSum(QStringLiteral("D.BA"), QStringLiteral("D.Tutar"), 0) +
                                   QStringLiteral(" FROM MUH_YevmiyeDetay AS D WHERE D.YevmiyeRowID = ? ), [Alacak] = ( SELECT ") +
                                   MuhDb::sideSum(QStringLiteral("D.BA"), QStringLiteral("D.Tutar"), 1) +
                                   QStringLiteral(" FROM MUH_YevmiyeDetay AS D WHERE D.YevmiyeRowID = ? ) WHERE RowID = ?"),
                         {link, link, link}, &st))
            return failed(st.message);
    }
    QString why;
    // Written through onYear and not through reg, so that the movement and the voucher change
    // commit together.
    if (!puDmrbsHrktKayit(onYear, code, date, amount, type, link, &why))
        return failed(why);
    if (!unit.commit(&st))
        return failed(st.message);
    return true;
}

// --- price index ------------------------------------------------------------------
struct UfeTable
{
    // Each part has its own flag, so saving a typed month rereads the typed values alone. A
    // shipped table that turned out empty still counts as loaded and is not fetched again on each
    // lookup.
    bool loaded = false, typedLoaded = false;
    int firstYear = 0;
    std::vector<QStringList> rows;  // data rows: YIL, then months 1..12
    QHash<int, double> typed;       // yyyy*100+mm: the office's months, where none is shipped
};

// The months the office typed, kept in its common definitions (the shipped
// table is replaced with each delivery).
const QString kUfeBolum = QStringLiteral("YI-UFE");

UfeTable &dmUfe()
{
    static UfeTable t;
    return t;
}

// Reads semicolon separated lines. The first line that is not blank is taken as the heading
// whatever it contains, so a text without a heading would lose its first year.
void dmUfeParse(const QString &csv)
{
    UfeTable &t = dmUfe();
    t.rows.clear();
    t.firstYear = 0;
    t.loaded = true;
    QStringList lines = csv.split(QLatin1Char('\n'));
    bool header = true;
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty())
            continue;
        if (header) {
            header = false;
            continue;
        }
        t.rows.push_back(line.split(QLatin1Char(';')));
    }
    // The lookup finds a year by its distance from this one, so the data rows must hold
    // consecutive years in rising order, without gaps.
    if (!t.rows.empty())
        t.firstYear = mdlMainLibrary::gf_lng_toLong(t.rows.front().value(0).trimmed());
}

// Accepts a decimal comma or point but no thousands separator: "1.234,56" turns into "1.234.56",
// does not convert and gives 0. Callers treat 0 as no index.
double dmUfeNumber(const QString &cell)
{
    QString s = cell.trimmed();
    if (s.isEmpty())
        return 0;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : 0;
}

UfeWindowHandler &dmUfeWindow()
{
    static UfeWindowHandler h;
    return h;
}

}  // namespace

// --- texts -------------------------------------------------------------------------

QString puHareketSatirAck_str(int type, const QString &code)
{
    // These texts also serve as search keys: dmWriteKeepingVoucher finds a movement's voucher
    // lines by them. With changed wording, the lines of vouchers already stored would no longer be
    // matched.
    const QString c = QStringLiteral(" (") + code + QStringLiteral(") kaydı");
    switch (type) {
    case Alis: return QStringLiteral("Alış") + c;
    case DuzeltmeDemirbas: return QStringLiteral("Düzeltme [demirbaş]") + c;
    case Amortisman: return QStringLiteral("Amortisman") + c;
    case Satis: return QStringLiteral("Satış") + c;
    case YenidenDegerleme: return QStringLiteral("Yeniden değerleme") + c;
    case DuzeltmeAmortisman: return QStringLiteral("Düzeltme [amortisman]") + c;
    default: return QString();
    }
}

// Both adjustment types share one heading because puDmrbsDuzeltme books them in one voucher.
// Whichever of them opens it, asset D1 gets "Düzeltme (D1) kaydı".
QString puHareketBaslikAck_str(int type, const QString &code)
{
    if (type == DuzeltmeDemirbas || type == DuzeltmeAmortisman)
        return QStringLiteral("Düzeltme (") + code + QStringLiteral(") kaydı");
    return puHareketSatirAck_str(type, code);
}

// --- postings ----------------------------------------------------------------------

bool puDmrbsHrktEntegre(const DbasRef &reg, const QString &code, const QDate &date, int type, double amount, bool post,
                        const QString &debit, const QString &credit, const QString &code1, const QString &code2,
                        const QString &code3, int flags, QString *error)
{
    // Takes one of three ways: a posted movement gets two voucher lines and waits in the sequence,
    // an unposted one with an amount is written at once, and one that rounds to 0 or less is not
    // written. The flags are looked at in each case.
    const double amt = gf_dbl_round(amount, 2);
    // If one of these conditions fails, the movement is booked without posting and no message is
    // given. The date has to lie in the working year as well as inside the allowed range.
    const bool posting = post && amt > 0 && !debit.trimmed().isEmpty() && !credit.trimmed().isEmpty() &&
                         date.year() == mdlQuxorDB::puYil_int() && MdlQuxorGenel::gf_bln_MinMaxDateIn(date);
    bool ok = true;
    QString why;
    // A reference to the shared sequence, not a copy: once dmOpenSequence has succeeded, the tests
    // on seq below see the new one.
    std::optional<Sequence> &seq = dmSequence();
    // The condition reads as (flags & FisAc) || !seq, since & binds tighter than ||.
    if (posting && (flags & FisAc || !seq)) {
        // A sequence is opened by its first posted movement, also when the
        // movement meant to open it had nothing to post.
        if (!dmOpenSequence(reg, code, date, type, code1, code2, code3, &why)) {
            ok = false;
        }
    }
    if (posting && seq) {
        ClsMUH &m = *seq->muh;
        // Side 0 is the debit and side 1 the credit. Both lines get the same amount, which
        // balances the voucher, and the same text, on which the later search for them depends.
        for (int side = 0; side < 2; ++side) {
            m.setYD_hKod(side == 0 ? debit : credit);
            m.setYD_ba(side);
            m.setYD_tutar(amt);
            m.setYD_tarih(date);
            m.setYD_ack(puHareketSatirAck_str(type, code));
            m.setYD_oKod1(code1);
            m.setYD_oKod2(code2);
            m.setYD_oKod3(code3);
            if (m.YD_save(0) <= 0) {
                // The loop goes on after a refused line. The mark is enough, because closing the
                // sequence then cancels the whole voucher.
                seq->failed = true;
                seq->error = m.lastStatus().message;
            }
        }
        // Not written yet: the link it needs is the RowID that YA_saveEnd returns when the
        // sequence is closed.
        seq->pending.push_back({code, date, type, amt});
    } else if (amt > 0) {
        // Inside an open sequence an unposted movement uses the sequence's connection, so that it
        // is committed or rolled back with the posted ones.
        const DbasRef onSeq = seq ? seq->reg : reg;
        if (!dmWriteKeepingVoucher(onSeq, code, date, type, amt, &why)) {
            ok = false;
            if (seq)
                seq->failed = true;
        }
    }
    // Runs also when this movement had no amount. An adjustment whose depreciation part is 0 still
    // has to close the voucher that its asset part opened.
    if (flags & FisKapat) {
        if (!dmCloseSequence(&why))
            ok = false;
    }
    if (!ok && error)
        *error = why;
    return ok;
}

namespace {

bool dmHeaderDialog(bool dateEditable, QDate &date, QString &header, QString &c1, QString &c2, QString &c3)
{
    QString tarih = date.toString(QStringLiteral("dd.MM.yyyy"));
    if (!MdlMuhasebe::MUH_YA_AcklmAL(4, dateEditable, tarih, header, c1, c2, c3))
        return false;
    // The date travels through the dialog as text. A text that cannot be read as a date, or a
    // dialog with a locked date, leaves the caller's date as it was.
    const QDate typed = mdlMainLibrary::gf_dat_toDate(tarih);
    if (dateEditable && typed.isValid())
        date = typed;
    return true;
}

// Sets account, side and amount only; document number, date, text and codes are those the caller
// set on m beforehand for all its lines. A blank account or an amount that rounds to 0 gives
// false, so callers test optional lines before calling.
bool dmLine(ClsMUH &m, const QString &account, int side, double amount)
{
    m.setYD_hKod(account);
    m.setYD_ba(side);
    m.setYD_tutar(gf_dbl_round(amount, 2));
    return !account.trimmed().isEmpty() && gf_dbl_round(amount, 2) > 0 && m.YD_save(0) > 0;
}

}  // namespace

// Debits the asset and the VAT and credits the counter account with both: 10000 with VAT of 2000
// gives a credit of 12000. Returns the voucher's RowID, or 0 when nothing was posted. Storing that
// number with the movement is left to the caller.
qint32 puDmrbsAlisMuh_lng(const AlisFisi &f)
{
    const QString failText = QStringLiteral("Muhasebe entegrasyonu gerçekleştirilemedi!...");
    if (f.counterAccount.trimmed().isEmpty() || f.assetAccount.trimmed().isEmpty() ||
        f.date.year() != mdlQuxorDB::puYil_int() || gf_dbl_round(f.amount, 2) <= 0) {
        qx::showMessage(failText, QString(), qx::MsgOk, qx::IconExclamation);
        return 0;
    }
    if (!MdlQuxorGenel::gf_bln_MinMaxDateIn(f.date)) {
        qx::showMessage(QStringLiteral("Tarihi kontrol edin!..."), QString(), qx::MsgOk, qx::IconCritical);
        return 0;
    }
    QDate date = f.date;
    QString header = f.header, c1 = f.code1, c2 = f.code2, c3 = f.code3;
    // Leaving the dialog without confirming ends the posting with 0 and no message; nothing has
    // been started by then.
    if (!dmHeaderDialog(false, date, header, c1, c2, c3))
        return 0;
    std::unique_ptr<ClsMUH> holder;
    ClsMUH *m = dmNewVoucher(holder, date, header, c1, c2, c3);
    if (!m || m->YA_saveStart(0, false, true, QString()) <= 0) {
        qx::showMessage(failText, QString(), qx::MsgOk, qx::IconExclamation);
        return 0;
    }
    m->setYD_tur(4);
    m->setYD_no(f.documentNo);
    m->setYD_tarih(date);
    m->setYD_ack(f.line);
    m->setYD_oKod1(c1);
    m->setYD_oKod2(c2);
    m->setYD_oKod3(c3);
    const double vat = gf_dbl_round(f.vat, 2);
    bool ok = dmLine(*m, f.assetAccount, 0, f.amount);
    if (ok && vat > 0 && !f.vatAccount.trimmed().isEmpty())
        ok = dmLine(*m, f.vatAccount, 0, vat);
    // Without a VAT account the VAT line above was skipped, so the tax must be left out of the
    // credit too: 10000 instead of 12000. Otherwise the two sides would differ.
    if (ok)
        ok = dmLine(*m, f.counterAccount, 1, gf_dbl_round(f.amount, 2) + (f.vatAccount.trimmed().isEmpty() ? 0 : vat));
    if (!ok) {
        m->YA_saveCancel();
        qx::showMessage(failText, QString(), qx::MsgOk, qx::IconExclamation);
        return 0;
    }
    // A voucher that could not be committed is told like a refused one,
    // with the reason, never left as a silent 0.
    const qint32 id = m->YA_saveEnd();
    if (id <= 0)
        qx::showMessage(failText + QLatin1Char('\n') + m->lastStatus().message, QString(), qx::MsgOk, qx::IconExclamation);
    return id;
}

// Builds the sale voucher line by line and lets the running totals of ClsMUH supply the receivable
// and the balancing line. The lines must therefore keep their order. Missing amounts or accounts
// give 0 without a message, while a wrong date is reported.
qint32 puDmrbsSatisMuh_lng(const DbasRef &reg, const SatisFisi &f)
{
    const double sale = gf_dbl_round(f.amount, 2);
    const double purchase = gf_dbl_round(f.purchaseAmount, 2);
    if (sale <= 0 || purchase <= 0 || f.assetAccount.trimmed().isEmpty() || f.receivableAccount.trimmed().isEmpty())
        return 0;
    if (!MdlQuxorGenel::gf_bln_MinMaxDateIn(f.date) || f.date.year() != mdlQuxorDB::puYil_int()) {
        qx::showMessage(QStringLiteral("Satış tarihini kontrol edin!..."), QString(), qx::MsgOk, qx::IconCritical);
        return 0;
    }
    // A sale dated before the asset's last movement is refused, since the sums taken below up to
    // the sale date would miss what was booked after it. The same day is allowed.
    const QDate last = puDmrbsHrktSonTarih_dat(f.code, reg);
    if (last.isValid() && last > f.date) {
        qx::showMessage(last.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" tarihinden önce satış yapılamaz..."),
                        QString(), qx::MsgOk, qx::IconCritical);
        return 0;
    }
    const double restated = gf_dbl_round(puDmrbsHrktTplm_dbl(reg, f.code, DuzeltmeDemirbas, f.date) +
                                             puDmrbsHrktTplm_dbl(reg, f.code, YenidenDegerleme, f.date),
                                         2);
    const double depreciation = gf_dbl_round(puDmrbsHrktTplm_dbl(reg, f.code, Amortisman, f.date) +
                                                 puDmrbsHrktTplm_dbl(reg, f.code, DuzeltmeAmortisman, f.date),
                                             2);
    QDate date = f.date;
    QString header = f.header, c1 = f.code1, c2 = f.code2, c3 = f.code3;
    if (!dmHeaderDialog(true, date, header, c1, c2, c3))
        return 0;
    std::unique_ptr<ClsMUH> holder;
    ClsMUH *m = dmNewVoucher(holder, date, header, c1, c2, c3);
    // Shared exit for a failed step: cancels what has been written of the voucher, shows the
    // message for two seconds and returns 0. m may still be null here when there was no year
    // connection.
    const auto refused = [&]() {
        if (m)
            m->YA_saveCancel();
        qx::MessageRequest r;
        r.text = QStringLiteral("Muhasebe entegrasyonu gerçekleştirilemedi...");
        r.icon = qx::IconExclamation;
        r.timeoutSeconds = 2;
        qx::showMessage(r);
        return 0;
    };
    if (!m || m->YA_saveStart(0, false, true, QString()) <= 0)
        return refused();
    m->setYD_tur(4);
    m->setYD_no(f.documentNo);
    m->setYD_tarih(QVariant());
    m->setYD_ack(header);
    m->setYD_oKod1(c1);
    m->setYD_oKod2(c2);
    m->setYD_oKod3(c3);
    const double vat = gf_dbl_round(f.vat, 2);
    // The credit lines for sale and VAT come first because the receivable is debited with the
    // credit total reached so far. A sale of 8000 with VAT of 1600 gives a receivable of 9600.
    if (!dmLine(*m, f.saleAccount, 1, sale))
        return refused();
    if (vat > 0 && !f.vatAccount.trimmed().isEmpty() && !dmLine(*m, f.vatAccount, 1, vat))
        return refused();
    if (!dmLine(*m, f.receivableAccount, 0, m->YA_tutarA()))
        return refused();
    if (depreciation > 0 && !dmLine(*m, f.depreciationAccount, 0, depreciation))
        return refused();
    if (!dmLine(*m, f.assetAccount, 1, purchase + restated))
        return refused();
    // Whatever separates the sides now goes into one last line. Continuing with a purchase of
    // 10000, restated by 500 and depreciated by 4000: debit 9600 + 4000 = 13600, credit 9600 +
    // 10500 = 20100, so 6500 is debited to lossAccount. Equal sides need no line.
    const double debit = gf_dbl_round(m->YA_tutarB(), 2);
    const double credit = gf_dbl_round(m->YA_tutarA(), 2);
    if (debit > credit && !dmLine(*m, f.gainAccount, 1, debit - credit))
        return refused();
    if (credit > debit && !dmLine(*m, f.lossAccount, 0, credit - debit))
        return refused();
    const qint32 id = m->YA_saveEnd();
    if (id <= 0)
        qx::showMessage(QStringLiteral("Muhasebe entegrasyonu gerçekleştirilemedi...\n") + m->lastStatus().message,
                        QString(), qx::MsgOk, qx::IconExclamation);
    return id;
}

// --- depreciation ------------------------------------------------------------------

double prDmrbsDzltmTtr_dbl(double amount, const QDate &purchase, const QDate &periodEnd, const QDate &creditEnd,
                           double interest)
{
    // Without a credit end, interest or purchase date there is nothing to correct, and the
    // purchase amount is used as it stands.
    if (!creditEnd.isValid() || interest == 0 || !purchase.isValid())
        return amount;
    const QDate until = periodEnd.isValid() && periodEnd < creditEnd ? periodEnd : creditEnd;
    // Whole months from the purchase, counted across years: a credit of
    // three years is 36 months, not the difference of two month numbers.
    auto months = [&](const QDate &d) {
        const int m = (d.year() - purchase.year()) * 12 + d.month() - purchase.month();
        // A credit that ends in its purchase month still counts as one month, which also keeps the
        // division by m1 away from 0.
        return m <= 0 ? 1 : m;
    };
    const int m1 = months(creditEnd);
    // Interest is spread evenly over the credit's months. Bought in March 2022 with a credit up to
    // March 2024 and interest of 2400, a period ending in June 2022 takes 2400 / 24 * 3 = 300. The
    // limits stop the share from exceeding the whole interest.
    const int m2 = std::min(months(until), m1);
    const double share = std::min(gf_dbl_round(interest / m1 * m2, 2), interest);
    const double x1 = puUfeEndeks_dbl(purchase.year(), purchase.month());
    const double x2 = puUfeEndeks_dbl(until.year(), until.month());
    double inflation = 0;
    // The index rise since the purchase month is rounded to three decimals before it is applied.
    // From 100 to 105 it is 0.05, which on 10000 takes off 500; with the share of 300 above, 9800
    // remains. Without an index for the purchase month nothing is taken off.
    if (x1 > 0)
        inflation = gf_dbl_round(amount * gf_dbl_round((x2 - x1) / x1, 3), 2);
    return amount + share - inflation;
}

// Checks the account codes an asset needs for posting; only kind 2 is accepted. A blank code or a
// missing year connection counts as 0 and so fails. Unsuitable fields are gathered into one
// message for the asset, but an account that could not be read ends the check at once with its own
// reason.
bool prDmrbsHesapKontrol_bln(const DbasTable &assets, QStringList &messages, int row, const QStringList &fields)
{
    const qx::DbConnectionPtr year = dmYearCn();
    QStringList failing;
    for (const QString &f : fields) {
        const QString code = assets.text(row, f);
        QString why;
        const qint8 kind = code.isEmpty() || !year ? qint8(0) : MdlQuxorGenel::MUH_HesapKontrol(code, year, &why);
        if (kind == MdlQuxorGenel::kHesapOkunamadi) {
            messages << dmMsgPrefix(assets.text(row, QStringLiteral("Kodu"))) + why;
            return false;
        }
        if (kind != 2)
            failing << QLatin1Char('\'') + f + QLatin1Char('\'');
    }
    if (failing.isEmpty())
        return true;
    messages << dmMsgPrefix(assets.text(row, QStringLiteral("Kodu"))) + failing.join(QLatin1Char(',')) +
                    QStringLiteral(" kod(lar)ını kontrol edin");
    return false;
}

// Works out the charge of one period without writing it: corrected cost, base and rate by method,
// yearly amount, the months that count, and finally the limits that keep the last 0.01 on the
// books. A missing purchase or period date gives 0.
double puDmrbsAmortismanTutar_dbl(const DbasRef &reg, const DbasTable &a, int row, const QDate &start,
                                  const QDate &end, QStringList &messages, bool finalYear)
{
    const QString code = a.text(row, QStringLiteral("Kodu"));
    const QDate bought = a.date(row, QStringLiteral("Alış Tarihi"));
    if (!bought.isValid() || !start.isValid() || !end.isValid())
        return 0;
    // The asset's year of life by calendar year, the purchase year being 1: bought in 2021, a
    // period starting in 2024 is in year 4.
    const int y = start.year() - bought.year() + 1;
    const double amount = prDmrbsDzltmTtr_dbl(a.number(row, QStringLiteral("Alış Tutarı")), bought, end,
                                              a.date(row, QStringLiteral("Kredi Son Tarihi")),
                                              a.number(row, QStringLiteral("Kredi Faiz Toplamı")));
    const double rev = puDmrbsHrktTplm_dbl(reg, code, YenidenDegerleme, end);
    const double adj = puDmrbsHrktTplm_dbl(reg, code, DuzeltmeDemirbas, end);
    const double acc = puDmrbsHrktTplm_dbl(reg, code, Amortisman, start) +
                       puDmrbsHrktTplm_dbl(reg, code, DuzeltmeAmortisman, start, -1);
    const double adj6 = puDmrbsHrktTplm_dbl(reg, code, DuzeltmeAmortisman, end, 0, start);
    const int method = a.longValue(row, QStringLiteral("Amortisman Yöntemi"));
    const double rate = a.number(row, QStringLiteral("Amortisman Oranı"));
    double base = 0, r = 0;
    // Method 1 takes the rate on the whole restated cost. Method 2 doubles the rate, up to 50, and
    // applies it to what is left after depreciation: at a rate of 20, a cost of 10000 with 4000
    // depreciated gives 6000 * 40 / 100 = 2400 a year. Another method leaves base and rate at 0.
    if (method == 1) {
        base = amount + adj + rev;
        r = rate;
    } else if (method == 2) {
        r = std::min(2 * rate, 50.0);
        base = amount + adj + rev - (acc + adj6);
    }
    const double life = a.number(row, QStringLiteral("Ömrü"));
    double yearly = 0;
    int h = 0;
    // Before the last year of life the normal yearly amount applies. In a year beyond it no branch
    // is taken and yearly stays 0.
    if (life > y) {
        yearly = base * r / 100;
    } else if (life == y) {
        if (method == 1) {
            yearly = base * r / 100;
            h = end.year() - bought.year() + 1;
            // In a final run the last year charges all that has not been depreciated yet, short of
            // 0.01, instead of the yearly rate.
            if (h == life && finalYear)
                yearly = base - puDmrbsHrktTplm_dbl(reg, code, Amortisman, end, -1) - 0.01;
        } else if (method == 2) {
            // base is already net of depreciation here, so the last year takes the whole remainder
            // except 0.01. Fewer booked years than life - 1 only add a warning; the amount is
            // still worked out.
            yearly = base - 0.01;
            h = puDmrbsAmortYilSayisi_int(reg, code);
            if (life - 1 > h)
                messages << dmMsgPrefix(code) +
                                QStringLiteral("tüm yıllara ait 'Amortisman' işlemleri tam olarak yapılmamış!...");
        }
    }
    // The usual share is a quarter, 3 of the year's 12 months. The cases below replace it for the
    // period of purchase and for a final run.
    int months = 3;
    const int kind = a.longValue(row, QStringLiteral("Tipi"));
    // Applies while the purchase lies inside this period and no depreciation of the period counts
    // yet. Kind 2 starts with the purchase month: bought in February with the period ending in
    // March, it gets 3 - 2 + 1 = 2 months. Kind 1 counts from January: bought in May with an end
    // in June, it gets 6.
    const bool firstPeriod = bought >= start && bought <= end &&
                             puDmrbsHrktTplm_dbl(reg, code, Amortisman, end, -1, start) == 0;
    if (firstPeriod && kind == 2)
        months = end.month() - bought.month() + 1;
    else if (firstPeriod && kind == 1)
        months = end.month();
    // h is above 0 only in the last year of life. yearly then holds the remainder to be charged,
    // and 12 months take it in full rather than a quarter of it.
    if (h == life && h > 0 && finalYear)
        months = 12;
    double p = gf_dbl_round(yearly / 12 * months, 2);
    // A charge that would land exactly on the base gives up 0.01: with a base of 10000 and 9500
    // depreciated, 500 becomes 499.99.
    if (gf_dbl_round(base, 2) == gf_dbl_round(acc + p, 2))
        p = gf_dbl_round(p - 0.01, 2);
    // Accumulated depreciation never reaches the restated cost: whatever
    // this period would add beyond 0.01 short of it is left out.
    const double booked = gf_dbl_round(puDmrbsHrktTplm_dbl(reg, code, Amortisman, end, -1) +
                                           puDmrbsHrktTplm_dbl(reg, code, DuzeltmeAmortisman, end, -1),
                                       2);
    const double cost = gf_dbl_round(amount + adj + rev, 2);
    // With a cost of 10000 and 9800 booked, a charge of 500 is cut to 9999.99 - 9800 = 199.99. If
    // the booked amount is already past that limit, the result is 0 and not a negative charge.
    if (p > 0 && gf_dbl_round(booked + p, 2) > gf_dbl_round(cost - 0.01, 2))
        p = std::max(0.0, gf_dbl_round(cost - 0.01 - booked, 2));
    return gf_dbl_round(p, 2);
}

bool puDmrbsAmortisman(const DbasRef &reg, const DbasTable &a, int row, const QDate &start, const QDate &end,
                       bool post, QStringList &messages, bool finalYear)
{
    const QString code = a.text(row, QStringLiteral("Kodu"));
    // A failed account check only turns the posting off. The message is kept, and the depreciation
    // itself is still booked as a movement without a new voucher.
    if (post)
        post = prDmrbsHesapKontrol_bln(a, messages, row,
                                       {QStringLiteral("Amort Gider Kodu (B)"), QStringLiteral("Amort Amortisman Kodu (A)")});
    const double p = puDmrbsAmortismanTutar_dbl(reg, a, row, start, end, messages, finalYear);
    // Nothing left to charge is a success, so the period run does not treat the asset as failed.
    if (p <= 0)
        return true;
    gIslemYapildi = true;
    QString why;
    // Booked on the last day of the period, which together with the code and the type identifies
    // the movement. Running the same period again therefore meets the existing link and reuses its
    // voucher.
    if (!puDmrbsHrktEntegre(reg, code, end, Amortisman, p, post, a.text(row, QStringLiteral("Amort Gider Kodu (B)")),
                            a.text(row, QStringLiteral("Amort Amortisman Kodu (A)")), a.text(row, QStringLiteral("Özel Kod 1")),
                            a.text(row, QStringLiteral("Özel Kod 2")), a.text(row, QStringLiteral("Özel Kod 3")),
                            FisAcKapat, &why)) {
        messages << dmMsgPrefix(code) + QStringLiteral("amortisman kaydedilemedi: ") + why;
        return false;
    }
    return true;
}

bool puDmrbsIslemYapildi_bln() { return gIslemYapildi; }

// --- price index and adjustment ---------------------------------------------------

void puUfeTabloSifirla()
{
    // Forgets the shipped and the typed values together; the next lookup loads each of them again.
    dmUfe() = UfeTable();
}

// Replaces the shipped table with the given text and marks it as loaded, so that the program
// parameter is not read over it. Typed months stay as they are.
void puUfeTabloYukle(const QString &csvText) { dmUfeParse(csvText); }

namespace {

// Gives the shipped index, or 0 when the table has none for that month. The table is loaded on the
// first lookup.
double dmUfeGonderilen(int year, int month)
{
    UfeTable &t = dmUfe();
    if (!t.loaded)
        dmUfeParse(MdlQuxorGenel::APP_parameter(QStringLiteral("tcmb"), QStringLiteral("yi-üfe ratio")));
    if (t.rows.empty() || month < 1 || month > 12)
        return 0;
    // A year before the first row reads the first row.
    const size_t r = year < t.firstYear ? 0 : size_t(year - t.firstYear);
    // With a first row for 2005, the year 2023 is row 18. Column 0 holds the year, so the month
    // number is its own column index, and a row that is too short gives an empty cell and thus 0.
    if (r >= t.rows.size())
        return 0;
    return dmUfeNumber(t.rows[r].value(month));
}

// Loads the typed months once and keeps them until puUfeEndeksYaz or puUfeTabloSifirla clears the
// flag. A key such as "2024-03" is completed to "2024-03-01" to test it as a date and stored as
// 202403; keys that give no date and values not above 0 are passed over.
const QHash<int, double> &dmUfeGirilen()
{
    UfeTable &t = dmUfe();
    if (!t.typedLoaded) {
        t.typedLoaded = true;
        t.typed.clear();
        const ServiceDb::Rows r = ServiceDb::query(ServiceDb::resolve(ServiceDb::DbRef::broker(3)),
                                                   QStringLiteral("SELECT [Key], [Value] FROM PRM_Values WHERE ( Section = ? )"),
                                                   {kUfeBolum});
        for (const QVariantList &row : r.rows) {
            const QDate d = QDate::fromString(row.value(0).toString().trimmed() + QStringLiteral("-01"), Qt::ISODate);
            const double v = dmUfeNumber(row.value(1).toString());
            if (d.isValid() && v > 0)
                t.typed.insert(d.year() * 100 + d.month(), v);
        }
    }
    return t.typed;
}

}  // namespace

// The shipped value goes first, so a month typed earlier loses its effect once the shipped table
// contains it. 0 means that neither has it.
double prUfeEndeksOku_dbl(int year, int month)
{
    const double v = dmUfeGonderilen(year, month);
    return v > 0 ? v : dmUfeGirilen().value(year * 100 + month, 0);
}

bool puUfeEndeksGonderildi(int year, int month) { return dmUfeGonderilen(year, month) > 0; }

// Saves, replaces or deletes one typed month. A shipped month is refused because
// prUfeEndeksOku_dbl would ignore the typed value anyway.
bool puUfeEndeksYaz(int year, int month, const QString &value, QString *hata)
{
    const auto fail = [hata](const QString &m) {
        if (hata)
            *hata = m;
        return false;
    };
    if (month < 1 || month > 12)
        return fail(QStringLiteral("Ay 1 ile 12 arasında olmalı."));
    const QString ay = QStringLiteral("%1/%2").arg(month, 2, 10, QLatin1Char('0')).arg(year);
    if (puUfeEndeksGonderildi(year, month))
        return fail(ay + QString::fromUtf8(" Yİ-ÜFE endeksi programla gelir; değiştirilemez."));
    const QString t = value.trimmed();
    const double v = dmUfeNumber(t);
    // Blank text is let through on purpose, since it asks for the typed month to be deleted. Other
    // text has to give a number above 0.
    if (!t.isEmpty() && !(v > 0))
        return fail(ay + QString::fromUtf8(" Yİ-ÜFE endeksi sıfırdan büyük bir sayı olmalı: ") + t);
    bool ok = true;
    // The month must have two digits: dmUfeGirilen reads the key back as an ISO date, and "2024-3"
    // would not pass there. The value is stored with a decimal point and two decimals, so
    // "2915,02" becomes "2915.02".
    const QString key = QStringLiteral("%1-%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
    if (t.isEmpty())
        MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmDelete, kUfeBolum, key, MdlQuxorGenel::PrmCommonDefinitions, QString(),
                                ServiceDb::DbRef(), &ok);
    else
        MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, kUfeBolum, key, MdlQuxorGenel::PrmCommonDefinitions,
                                QLocale::c().toString(v, 'f', 2), ServiceDb::DbRef(), &ok);
    if (!ok)
        return fail(ay + QString::fromUtf8(" Yİ-ÜFE endeksi kaydedilemedi."));
    // Makes the next lookup read the typed months again, so the change takes effect without a
    // restart. After a failed save the cache is left alone.
    dmUfe().typedLoaded = false;
    return true;
}

double puUfeEndeks_dbl(int year, int month) { return prUfeEndeksOku_dbl(year, month); }

double puUfeEndeksTarih_dbl(const QDate &date)
{
    return date.isValid() ? prUfeEndeksOku_dbl(date.year(), date.month()) : 0;
}

// An empty result means that the index exists, so callers test the text itself. The same month
// always gives the same text, by which the period run keeps a missing month from being listed
// twice.
QString puUfeEksik_str(const QDate &date)
{
    if (date.isValid() && prUfeEndeksOku_dbl(date.year(), date.month()) > 0)
        return QString();
    return QString::fromUtf8("%1 Yİ-ÜFE endeksi tanımlı değil")
        .arg(date.isValid() ? date.toString(QStringLiteral("MM/yyyy")) : QStringLiteral("--/----"));
}

// Ratio of the two indexes, rounded to five decimals: from 1500 to 2000 it is 1.33333. If one
// index is missing the factor is 1, which leaves amounts unchanged; the period run checks for
// missing months before it gets here. When process is given, both dates and indexes are recorded
// with the factor.
double prDmrbsTasimaKatsayi_dbl(const QDate &lastDate, const QDate &periodDate, clsEnfProcessList *process)
{
    const double x1 = puUfeEndeksTarih_dbl(lastDate);
    const double x2 = puUfeEndeksTarih_dbl(periodDate);
    double k = x1 != 0 && x2 != 0 ? x2 / x1 : 0;
    if (k == 0)
        k = 1;
    k = gf_dbl_round(k, 5);
    if (process)
        process->puSatirEkle(false, {{QStringLiteral("tarih1"), lastDate},
                                     {QStringLiteral("oran1"), x1},
                                     {QStringLiteral("tarih2"), periodDate},
                                     {QStringLiteral("oran2"), x2},
                                     {QStringLiteral("katsayı"), k}});
    return k;
}

// Carries the cost and the accumulated depreciation from the last adjustment to the period end
// with one factor, and books the two differences as movements of types 2 and 6. A failed account
// check only turns the posting off.
bool puDmrbsDuzeltme(const DbasRef &reg, const DbasTable &a, int row, const QDate &end, bool post,
                     QStringList &messages, clsEnfProcessList *process)
{
    const QString code = a.text(row, QStringLiteral("Kodu"));
    const QString assetAcc = a.text(row, QStringLiteral("Alış Muhasebe Kodu (B)"));
    const QString adjAcc = a.text(row, QStringLiteral("Düzeltme Muhasebe Kodu (A)"));
    const QString deprAcc = a.text(row, QStringLiteral("Amort Amortisman Kodu (A)"));
    if (post)
        post = prDmrbsHesapKontrol_bln(a, messages, row,
                                       {QStringLiteral("Alış Muhasebe Kodu (B)"), QStringLiteral("Düzeltme Muhasebe Kodu (A)"),
                                        QStringLiteral("Amort Amortisman Kodu (A)")});
    // The factor starts at the previous adjustment, because the cost below already contains its
    // result. An asset not adjusted before starts at its purchase date. The period run looks up
    // this date the same way for its index check.
    QDate last = puDmrbsHrktOncekiTarih_dat(code, end, 2, reg);
    if (!last.isValid())
        last = a.date(row, QStringLiteral("Alış Tarihi"));
    const double cost = gf_dbl_round(a.number(row, QStringLiteral("Alış Tutarı")) +
                                         puDmrbsHrktTplm_dbl(reg, code, DuzeltmeDemirbas, end, -1) +
                                         puDmrbsHrktTplm_dbl(reg, code, YenidenDegerleme, end, -1),
                                     2);
    const double acc = gf_dbl_round(puDmrbsHrktTplm_dbl(reg, code, Amortisman, end) +
                                        puDmrbsHrktTplm_dbl(reg, code, DuzeltmeAmortisman, end, -1),
                                    2);
    if (process)
        process->puSatirEkle(true, {{QStringLiteral("kod"), code}, {QStringLiteral("tutar"), cost}});
    const double k = prDmrbsTasimaKatsayi_dbl(last, end, process);
    // With a cost of 10000, depreciation of 4000 and a factor of 1.2 the differences are 2000 and
    // 800. A factor below 1 makes them negative, and puDmrbsHrktEntegre books nothing for those.
    const double da = gf_dbl_round(cost * k - cost, 2);
    const double dd = gf_dbl_round(acc * k - acc, 2);
    if (process)
        process->puSatirEkle(false, {{QStringLiteral("düzeltme farkı"), da}});
    // The third code tells which span and factor a voucher rests on, in the form "2023.12-2024.03
    // (1.20000)".
    const QString third = last.toString(QStringLiteral("yyyy.MM")) + QLatin1Char('-') +
                          end.toString(QStringLiteral("yyyy.MM")) + QStringLiteral(" (") +
                          QString::number(k, 'f', 5).replace(QLatin1Char(','), QLatin1Char('.')) + QLatin1Char(')');
    if (da > 0 || dd > 0)
        gIslemYapildi = true;
    const QString c1 = a.text(row, QStringLiteral("Özel Kod 1"));
    const QString enf = QStringLiteral("{ENF}");
    QString why;
    // Both movements share one voucher: this call opens it and the next one closes it. The
    // adjustment account is credited here and debited there, so with 2000 and 800 it ends at a
    // credit of 1200.
    bool ok = puDmrbsHrktEntegre(reg, code, end, DuzeltmeDemirbas, da, post, assetAcc, adjAcc, c1, enf, third, FisAc, &why);
    // When the first movement fails, the closing call is not made. The sequence is dropped
    // instead, so that it does not stay open with its transaction.
    if (ok)
        ok = puDmrbsHrktEntegre(reg, code, end, DuzeltmeAmortisman, dd, post, adjAcc, deprAcc, c1, enf, third, FisKapat,
                                &why);
    else
        dmDropSequence();
    if (!ok)
        messages << dmMsgPrefix(code) + QStringLiteral("düzeltme kaydedilemedi: ") + why;
    return ok;
}

// Hands back the handler that was set before, so that a caller can put it back later.
UfeWindowHandler setUfeWindowHandler(UfeWindowHandler handler)
{
    UfeWindowHandler old = std::move(dmUfeWindow());
    dmUfeWindow() = std::move(handler);
    return old;
}

double puDmrbsUfeOranTablosu_dbl(const QString &description, QDate *date)
{
    // Without a handler the result is 0 and *date is not touched.
    if (!dmUfeWindow())
        return 0;
    return dmUfeWindow()(description, date);
}

// --- the period run ---------------------------------------------------------------

int puDmrbsDonemIslem(const DbasRef &reg, int type, const QDate &start, const QDate &end, bool post,
                      QStringList &messages, clsEnfProcessList *process, const RunProgress &progress,
                      const QString &codeList, bool finalYear)
{
    // Runs one step type over the assets listed for the period end. -1 means that the run stopped
    // before any asset was booked; in that case none of the progress calls is made.
    gIslemYapildi = false;
    // The run reads and writes through the taxpayer-year connection, on which
    // the register is reached by its qualifier: each asset's movements and
    // vouchers then commit in one unit of work.
    const qx::DbConnectionPtr year = dmYearCn();
    // Without a year connection the run continues on the caller's reg, where the steps book
    // without posting.
    const DbasRef run = year ? DbasRef::via(year, reg.path) : reg;
    bool ok = true;
    QString error;
    const DbasTable assets = puDmrbsTarihteListe_cls(run, end, codeList, &ok, &error);
    if (!ok) {
        messages << QStringLiteral("Demirbaş listesi okunamadı: ") + error;
        return -1;
    }
    // The adjustment needs the index of every asset's last adjustment month
    // and of the period end: a missing month stops the run before any asset
    // is booked.
    if (type == DuzeltmeDemirbas) {
        QStringList eksik;
        const auto gerek = [&](const QDate &d) {
            const QString m = puUfeEksik_str(d);
            if (!m.isEmpty() && !eksik.contains(m))
                eksik << m;
        };
        gerek(end);
        for (int i = 0; i < assets.count(); ++i) {
            // Only assets marked for adjustment are asked for their index month, so a gap that
            // concerns the others does not stop the run.
            if (!assets.flag(i, QStringLiteral("Düzeltme")))
                continue;
            QDate last = puDmrbsHrktOncekiTarih_dat(assets.text(i, QStringLiteral("Kodu")), end, 2, run);
            if (!last.isValid())
                last = assets.date(i, QStringLiteral("Alış Tarihi"));
            gerek(last);
        }
        if (!eksik.isEmpty()) {
            messages << eksik.join(QLatin1Char('\n')) +
                            QString::fromUtf8("\nEnflasyon düzeltmesi yapılmadı; endeksi Yİ-ÜFE penceresinden girin.");
            return -1;
        }
    }
    if (progress.start)
        progress.start(assets.count());
    const int y = end.year();
    for (int i = 0; i < assets.count(); ++i) {
        const QString code = assets.text(i, QStringLiteral("Kodu"));
        QVariant first;
        qx::DbStatus st;
        // Looks for the year's earliest movement of this type, whose date is compared with the
        // period end below.
        if (!MuhDb::scalar(run.cn, QStringLiteral("SELECT MIN( Tarih ) FROM ") + run.table(QStringLiteral("DBS_Hareketler")) +
                                       QStringLiteral(" WHERE [DemirbaşKodu] = ? AND Tipi = ? AND YEAR(Tarih) = ?"),
                           {code, type, y}, &first, &st)) {
            // Without the year's later movements known, the asset is left alone.
            messages << dmMsgPrefix(code) + QStringLiteral("hareketleri okunamadı: ") + st.message;
            if (progress.step)
                progress.step();
            continue;
        }
        const double firstDay = mdlMainLibrary::gf_dbl_toDouble(first);
        // Refused only if the year's first movement lies after this period. When the first is
        // dated 30.06, a run for 31.03 is turned away; when 31.03 is booked too, that quarter can
        // be run again.
        if (firstDay > qx::dayNumber(end)) {
            messages << dmMsgPrefix(code) + QString::number(y) +
                            QStringLiteral(" yılına ait daha sonraki dönemlere işlem yapılmış!...");
        } else if (type == Amortisman || type == DuzeltmeDemirbas) {
            // Each step type has its own flag on the card. An asset without it is passed over
            // without a message but still counts in the progress.
            const bool active = type == Amortisman ? assets.flag(i, QStringLiteral("fld_00_amortismanæ"))
                                                   : assets.flag(i, QStringLiteral("Düzeltme"));
            if (active && year) {
                // One unit per asset: what the step wrote stays only when all of it could be written.
                qx::DbUnitOfWork unit(year, {year->path(), reg.path});
                if (!unit.begin(&st)) {
                    messages << dmMsgPrefix(code) + st.message;
                } else {
                    const bool done = type == Amortisman
                                          ? puDmrbsAmortisman(run, assets, i, start, end, post, messages, finalYear)
                                          : puDmrbsDuzeltme(run, assets, i, end, post, messages, process);
                    // The commit is tried only after a successful step; otherwise the asset's
                    // changes are rolled back and the run goes on with the next one.
                    if (!done || !unit.commit(&st)) {
                        if (unit.active())
                            unit.rollback();
                        // A failed step has already put its reason into messages, so only a failed
                        // commit is reported here.
                        if (done)
                            messages << dmMsgPrefix(code) + st.message;
                    }
                }
            } else if (active) {
                // The reason of a failed step goes into `messages`, which the run shows.
                if (type == Amortisman)
                    (void)puDmrbsAmortisman(reg, assets, i, start, end, post, messages, finalYear);
                else
                    (void)puDmrbsDuzeltme(reg, assets, i, end, post, messages, process);
            }
        }
        if (progress.step)
            progress.step();
    }
    if (progress.finish)
        progress.finish();
    // The number of assets listed, including those skipped or failed. Whether there was anything
    // to book is told by puDmrbsIslemYapildi_bln, and failures are found in messages.
    return assets.count();
}

}  // namespace mdlDemirbas
