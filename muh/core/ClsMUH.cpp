/*
 * Writes ledger vouchers, a header in MUH_YevmiyeAna and its lines in MUH_YevmiyeDetay, inside one
 * transaction. The caller sets the YA_ header fields, calls YA_saveStart, then sets the YD_ fields
 * and calls YD_save for each line, and finishes with YA_saveEnd or YA_saveCancel. Lines add to
 * running totals that reach the header with the commit. An error is kept in failed_ and last_, and
 * from then on the save can only end in a rollback. Setters cannot return errors, so they leave
 * unreadable input in textError_ for the next save step.
 */
#include "muh/core/ClsMUH.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/VbValue.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MuhDb.h"

namespace {

// "%" stays: a description names a rate ("KDV %20"), and every reader takes
// the texts as parameters, so the sign is never a pattern of a stored query.
const QString kCleanChars = QStringLiteral("\n*['?~!^\"\r\t]");

// A day number of 0 or less means no date and is stored as null.
QVariant cmDateValue(double day) { return day > 0 ? QVariant(day) : QVariant(); }

}  // namespace

ClsMUH::ClsMUH(Build build) : build_(build)
{
    if (build_ == Build::GeneralLedger) {
        // Only the general ledger build carries a stock object. Every use of stk_ elsewhere
        // therefore tests it first.
        stk_ = std::make_unique<ClsSTK>();
    } else {
        // The other builds have a fixed source number, which setYA_kaynak will not change, and
        // they check accounts without asking the user.
        kaynak_ = build_ == Build::Payroll ? 400 : 600;
        interactive_ = false;
    }
}

ClsMUH::~ClsMUH()
{
    // Only YA_saveEnd commits: a save left open is undone.
    if (state_ == State::Started)
        YA_saveCancel();
}

bool ClsMUH::fail(const qx::DbStatus &st)
{
    failed_ = true;
    // A failure must never look like success: a status that says ok is replaced by a general
    // message.
    last_ = st.ok() ? qx::DbStatus::error(qx::DbFailed, QStringLiteral("Fiş kaydedilemedi")) : st;
    return false;
}

bool ClsMUH::fail(const QString &message) { return fail(qx::DbStatus::error(qx::DbFailed, message)); }

QString ClsMUH::cleanText(const QVariant &v, int width) const
{
    // Trimming comes before the cut, so outer blanks do not use up the column's width.
    return mdlString::gf_str_removeChars(v, kCleanChars).trimmed().left(width);
}

void ClsMUH::setYA_kaynak(const QVariant &v)
{
    if (build_ != Build::GeneralLedger)
        return;
    kaynak_ = qx::isEmptyOrNull(v) ? 1 : v.toInt();
}

void ClsMUH::setCNHsp(const ServiceDb::DbRef &ref)
{
    // A connection the caller shares (the broker's year file) is only let go,
    // never closed: closing it would commit the caller's open transaction.
    cnHsp_ = ServiceDb::resolve(ref);
    // Both caches hold answers that came from the previous chart connection and may be wrong for
    // the new one.
    detailCodes_.clear();
    repairedDates_.clear();
    if (cnHsp_)
        setYA_tarih(qx::vbNull());
}

// The connection is resolved on first use. A caller that never calls setCN gets the one an empty
// reference stands for.
ServiceDb::Connection ClsMUH::CN()
{
    if (!cn_)
        setCN(ServiceDb::DbRef());
    return cn_;
}

void ClsMUH::setCN(const ServiceDb::DbRef &ref)
{
    cn_ = ServiceDb::resolve(ref);
    hasDetailBorc_ = false;
    // The kept statements were rewritten by the previous connection, so they cannot serve the new
    // one.
    reservingInsert_[0].clear();
    reservingInsert_[1].clear();
    // Without a chart connection of its own, account checks run on this connection, so remembered
    // codes go with it.
    if (!cnHsp_)
        detailCodes_.clear();
    if (cn_) {
        if (const qx::DbTableInfo *t = cn_->tableInfo(QStringLiteral("MUH_YevmiyeDetay")))
            hasDetailBorc_ = t->columnIndex(QStringLiteral("Borç")) >= 0 && t->columnIndex(QStringLiteral("Alacak")) >= 0;
    }
    if (stk_)
        stk_->setCN(cn_);
}

void ClsMUH::setYA_ack(const QVariant &v) { yaAck_ = cleanText(v, 100); }
void ClsMUH::setYA_fTip(const QVariant &v) { yaFTip_ = qx::isEmptyOrNull(v) ? 4 : v.toInt(); }
void ClsMUH::setYA_kontrol(const QVariant &v)
{
    yaKontrol_ = qx::isEmptyOrNull(v) ? false : mdlMainLibrary::gf_bln_toBoolean(v);
}
void ClsMUH::setYA_oKod1(const QVariant &v) { yaOKod_[0] = cleanText(v, 25); }
void ClsMUH::setYA_oKod2(const QVariant &v) { yaOKod_[1] = cleanText(v, 25); }
void ClsMUH::setYA_oKod3(const QVariant &v) { yaOKod_[2] = cleanText(v, 25); }
void ClsMUH::setYA_spclTag(const QVariant &v)
{
    // Trimmed and cut only: characters that cleanText takes out of other texts stay in the tag.
    yaSpclTag_ = qx::isEmptyOrNull(v) ? QString() : v.toString().trimmed().left(255);
}

// Draws the next number from a numbering table. On failure it returns 0, sets ok to false and has
// already recorded the cause, so callers need not call fail again.
qint32 ClsMUH::reserve(const QString &table, bool *ok)
{
    *ok = false;
    const ServiceDb::Connection cn = CN();
    if (!cn || !cn->isOpen()) {
        fail(qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı")));
        return 0;
    }
    qx::DbStatus st;
    const qint64 id = cn->reserveId(table, &st);
    if (id <= 0) {
        fail(st);
        return 0;
    }
    *ok = true;
    return qint32(id);
}

// Builds the PostgreSQL form of a line insert that draws its own number and returns it. The
// statement is rewritten once per column layout and then reused for each line.
bool ClsMUH::reservingInsert(const QString &layerSql, QString *engineSql, qx::DbStatus *st)
{
    QString &kept = reservingInsert_[hasDetailBorc_ ? 1 : 0];
    if (kept.isEmpty()) {
        QString sql;
        if (!cn_->rewrite(layerSql, &sql, st))
            return false;
        // The line's number is the statement's last value.
        const qsizetype last = sql.lastIndexOf(QLatin1Char('?'));
        if (last < 0) {
            *st = qx::DbStatus::error(qx::DbFailed, QStringLiteral("Fiş satırı komutu okunamadı"));
            return false;
        }
        kept = QStringLiteral("WITH r AS ( INSERT INTO \"(R)MUH_YevmiyeDetay\" DEFAULT VALUES RETURNING \"RowID\" ) ") +
               sql.left(last) + QStringLiteral("( SELECT \"RowID\" FROM r )") + sql.mid(last + 1) +
               QStringLiteral(" RETURNING \"RowID\"");
    }
    *engineSql = kept;
    return true;
}

// Reading the number can reserve one: the first call with none set draws it from the numbering
// table. A missing table gives 0 without recording a failure, which YA_saveStart then explains
// itself.
qint32 ClsMUH::YA_ref()
{
    if (yaRef_ == 0) {
        const ServiceDb::Connection cn = CN();
        if (cn && cn->tableExists(QStringLiteral("(R)MUH_YevmiyeAna"))) {
            bool ok = false;
            yaRef_ = reserve(QStringLiteral("(R)MUH_YevmiyeAna"), &ok);
        }
    }
    return yaRef_;
}

void ClsMUH::setYA_ref(const QVariant &v) { yaRef_ = qx::isEmptyOrNull(v) ? 0 : v.toInt(); }

QDate ClsMUH::YA_tarih() const
{
    // With no date set, the voucher counts as today's.
    return yaTarih_ > 0 ? qx::dateOfDayNumber(yaTarih_) : QDate::currentDate();
}

void ClsMUH::setYA_tarih(const QVariant &v)
{
    const ServiceDb::DbRef where = cnHsp_ ? ServiceDb::DbRef(cnHsp_) : ServiceDb::DbRef();
    QVariant in = qx::isEmptyOrNull(v) ? qx::vbNull() : v;
    // Numbers are turned into dates first, so a day number and the date it stands for share one
    // cache entry.
    if (in.typeId() == QMetaType::Double || in.typeId() == QMetaType::LongLong || in.typeId() == QMetaType::Int)
        in = qx::dateOfDayNumber(in.toDouble());  // a day number
    // Today is repaired afresh: it moves.
    const QString key = qx::isNull(in) ? QString() : QString::number(in.typeId()) + QLatin1Char('|') + in.toString();
    if (!key.isEmpty()) {
        const auto it = repairedDates_.constFind(key);
        if (it != repairedDates_.constEnd()) {
            yaTarih_ = *it;
            return;
        }
    }
    const QDate d = MdlQuxorGenel::gdtTrhONAR_MinMax(in, true, where);
    yaTarih_ = d.isValid() ? qx::dayNumber(d) : 0;
    // Only a usable day is remembered. A failed repair is tried again on the next call.
    if (!key.isEmpty() && yaTarih_ > 0)
        repairedDates_.insert(key, yaTarih_);
}

double ClsMUH::YA_tutarA() const { return mdlMainLibrary::gf_dbl_round(yaTutarA_, 2); }
void ClsMUH::setYA_tutarA(const QVariant &v) { yaTutarA_ = amountOf(v, QStringLiteral("Borç toplamı")); }
double ClsMUH::YA_tutarB() const { return mdlMainLibrary::gf_dbl_round(yaTutarB_, 2); }
void ClsMUH::setYA_tutarB(const QVariant &v) { yaTutarB_ = amountOf(v, QStringLiteral("Alacak toplamı")); }

void ClsMUH::setYD_ack(const QVariant &v) { ydAck_ = cleanText(v, 100); }
void ClsMUH::setYD_ba(const QVariant &v) { ydBa_ = qx::isEmptyOrNull(v) ? 0 : v.toInt(); }

// Normalises and checks the account code of the next line. A code that is refused leaves the field
// empty, and YD_save then skips the line without an error, so a caller that must not lose lines
// has to look at the field afterwards.
void ClsMUH::setYD_hKod(const QVariant &v)
{
    QString code = qx::isEmptyOrNull(v) ? QString() : v.toString().trimmed().left(25);
    // The parts of a pattern are normalised apart: "|" must survive.
    QStringList parts = code.split(QLatin1Char('|'));
    for (QString &part : parts)
        part = mdlTool::gsHesapKodOnar(part);
    // Empty parts are dropped, so "100|" becomes the single code "100" and is no longer a pattern.
    parts.removeAll(QString());
    code = parts.join(QLatin1Char('|'));
    if (code.isEmpty()) {
        ydHKod_.clear();
        return;
    }
    // A posting run names the same accounts again and again, and a known code costs no query.
    if (detailCodes_.contains(code)) {
        ydHKod_ = code;
        return;
    }
    const ServiceDb::Connection chart = cnHsp_ ? cnHsp_ : CN();
    const QString asked = code;
    bool unread = false;
    if (build_ == Build::GeneralLedger) {
        // A true result empties the code unless the chart could not be read. The code as typed was
        // put aside in asked, since this call may change it.
        if (MdlMuhasebe::MUH_HesapKodKontrol(code, chart, QString(), interactive_, &unread) && !unread)
            code.clear();
    } else if (!code.contains(QLatin1Char('|'))) {
        // A pattern stays so that YD_save can refuse it with its message.
        const qint8 kind = MdlQuxorGenel::MUH_HesapKontrol(code, chart);
        unread = kind == MdlQuxorGenel::kHesapOkunamadi;
        // Kind 2 is the only one accepted here. Any other answer empties the code, except an
        // unreadable chart, which is handled below.
        if (kind != 2 && !unread)
            code.clear();
    }
    if (unread) {
        // Never "no such account": the code stays as typed and the save names why it stops.
        ydHKod_ = asked;
        // Only the first input error is kept, as it names where the trouble began.
        if (textError_.isEmpty())
            textError_ = QStringLiteral("Hesap planı okunamadı: '%1' hesap kodu denetlenemedi.").arg(asked);
        return;
    }
    // Only a code that was a detail account as typed is remembered: a group
    // or a pattern may resolve differently next time (the picker decides).
    if (!code.isEmpty() && code == asked && !code.contains(QLatin1Char('|')))
        detailCodes_.insert(code);
    ydHKod_ = code;
}

void ClsMUH::setYD_no(const QVariant &v) { ydNo_ = cleanText(v, 255); }
void ClsMUH::setYD_oKod1(const QVariant &v) { ydOKod_[0] = cleanText(v, 25); }
void ClsMUH::setYD_oKod2(const QVariant &v) { ydOKod_[1] = cleanText(v, 25); }
void ClsMUH::setYD_oKod3(const QVariant &v) { ydOKod_[2] = cleanText(v, 25); }

// Gives the number of the next line, reserving one if none is set, and passes a new number to the
// stock object so that its movements point to the same line. Returns 0 when the reservation fails.
qint32 ClsMUH::YD_Ref()
{
    if (ydRef_ == 0) {
        bool ok = false;
        ydRef_ = reserve(QStringLiteral("(R)MUH_YevmiyeDetay"), &ok);
        if (ok && stk_)
            stk_->setYD_Ref(ydRef_);
    }
    return ydRef_;
}

// A number set here is used by YD_save for a new line instead of drawing one.
void ClsMUH::setYD_Ref(const QVariant &v) { ydRef_ = qx::isEmptyOrNull(v) ? 0 : v.toInt(); }

void ClsMUH::setYD_spclTag(const QVariant &v)
{
    ydSpclTag_ = qx::isEmptyOrNull(v) ? QString() : v.toString().trimmed().left(255);
}

void ClsMUH::setYD_stok(const QVariant &v)
{
    ydStok_ = qx::isEmptyOrNull(v) ? false : mdlMainLibrary::gf_bln_toBoolean(v);
}

void ClsMUH::setYD_tarih(const QVariant &v)
{
    // The old date goes first, so input that cannot be read leaves the line without a date and not
    // with that of the line before.
    ydTarih_ = QVariant();
    if (qx::isEmptyOrNull(v))
        return;
    switch (v.typeId()) {
    case QMetaType::QDate:
        ydTarih_ = v.toDate().isValid() ? QVariant(v.toDate()) : QVariant();
        return;
    case QMetaType::QDateTime:
        ydTarih_ = v.toDateTime().isValid() ? QVariant(v.toDateTime().date()) : QVariant();
        return;
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        // Text is tried as a date first and as a day number second: "15.03.2024" is read by the
        // first, "45000" by the second, and "15-03-2024" by neither and stays empty.
        const QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
        if (d.isValid()) {
            ydTarih_ = d;
            return;
        }
        bool num = false;
        const double day = t.toDouble(&num);
        if (num)
            ydTarih_ = qx::dateOfDayNumber(day);
        return;
    }
    default: {
        bool num = false;
        const double day = v.toDouble(&num);
        if (num)
            ydTarih_ = qx::dateOfDayNumber(day);
    }
    }
}

void ClsMUH::setYD_tur(const QVariant &v) { ydTur_ = qx::isEmptyOrNull(v) ? 5 : v.toInt(); }
void ClsMUH::setYD_tutar(const QVariant &v) { ydTutar_ = amountOf(v, QStringLiteral("Tutar")); }

// A text is read as the program shows amounts ("1.234,56"), else as a plain
// number ("1234.56"); any other text is refused: the next line or the end of
// the voucher fails with its message instead of posting 0.
double ClsMUH::amountOf(const QVariant &v, const QString &what)
{
    // Values that are not text need no parsing and are only rounded to two decimals.
    if (!qx::isTextType(v))
        return Round(v);
    const QString t = v.toString().trimmed();
    double d = 0;
    QString why;
    if (t.isEmpty())
        return 0;
    if (qx::parseAmount(t, &d, &why) || qx::numericText(t, &d))
        return mdlMainLibrary::gf_dbl_round(d, 2);
    // YA_saveStart does not clear this error, so a text refused before the start still stops the
    // save at its first line or its end.
    if (textError_.isEmpty())
        textError_ = QStringLiteral("%1 '%2' okunamadı: %3").arg(what, t, why);
    return 0;
}

double ClsMUH::Round(const QVariant &v)
{
    return mdlMainLibrary::gf_dbl_round(mdlMainLibrary::gf_dbl_toDouble(v), 2);
}

void ClsMUH::dropUnit()
{
    // A unit that has ended is only released. One still active is rolled back first.
    if (unit_ && unit_->active())
        unit_->rollback();
    unit_.reset();
}

// Opens the transaction and settles the header's number, returning it, or 0 on failure. The header
// fields are taken here, so setting them later does not change this save. The number must then
// stay as it is until YA_saveEnd, because each line is tied to it.
qint32 ClsMUH::YA_saveStart(qint32 xv_lng_ref, bool xv_bln_kynkChck, bool xv_bln_detailDelete,
                            const QString &xv_str_kayitSahibi)
{
    QX_TRACE("ClsMUH", "YA_saveStart");
    // A save still open on this object is undone before a new one begins.
    if (state_ == State::Started)
        YA_saveCancel();
    failed_ = false;
    last_ = qx::DbStatus();
    const ServiceDb::Connection cn = CN();
    if (!cn || !cn->isOpen()) {
        fail(qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı")));
        return 0;
    }
    unit_ = std::make_unique<qx::DbUnitOfWork>(cn);
    // A voucher is written whole or not at all: a failed statement ends the save.
    unit_->shareSavepoint();
    qx::DbStatus st;
    if (!unit_->begin(&st)) {
        unit_.reset();
        fail(st);
        return 0;
    }
    state_ = State::Started;
    headerPending_ = false;
    yaRef_ = xv_lng_ref;
    // The totals start from zero, and YD_save builds them up line by line.
    yaTutarA_ = yaTutarB_ = 0;

    // Ends a failed start: the cause is carried over the rollback, so the caller still finds it in
    // last_.
    auto abandon = [this]() -> qint32 {
        const qx::DbStatus keep = last_;
        YA_saveCancel();
        failed_ = true;
        last_ = keep;
        return 0;
    };

    bool exists = false;
    qint64 oldReference = 0;
    if (xv_lng_ref != 0) {
        QString sql = QStringLiteral("SELECT [Referans No] FROM MUH_YevmiyeAna WHERE ( RowID = ? )");
        QVariantList params{xv_lng_ref};
        // With the source check, a voucher of another program counts as not found. Payroll, source
        // 400, asking for a row of source 1 therefore writes a new voucher and leaves that row
        // alone.
        if (xv_bln_kynkChck) {
            sql += QStringLiteral(" AND ( [Kaynak Program] = ? )");
            params << kaynak_;
        }
        qx::DbRows r;
        if (!MuhDb::rows(cn, sql, params, &r, &st)) {
            fail(st);
            return abandon();
        }
        exists = !r.rows.empty();
        if (exists)
            oldReference = r.rows.front().value(0).toLongLong();
    }
    // An unknown number is not reused: clearing it makes YA_ref reserve a new one.
    if (!exists)
        yaRef_ = 0;
    const QString owner = xv_str_kayitSahibi.isEmpty() ? MdlQuxorGenel::APP_UserName() : xv_str_kayitSahibi;
    const qint32 id = YA_ref();
    if (id == 0) {
        // reserve records its own failures. With none recorded, the numbering table was not seen,
        // either because the connection was lost or because the table is missing.
        if (!failed_ && cn && cn->lost())
            fail(qx::DbStatus::error(qx::DbConnectionLost, qx::dbErrorCause(qx::DbConnectionLost) +
                                                               QStringLiteral("; fişe numara verilemedi.")));
        else if (!failed_)
            fail(QStringLiteral("'(R)MUH_YevmiyeAna' tablosu bulunamadı; fişe numara verilemedi."));
        return abandon();
    }
    // These ten values serve both the update and the later insert, so their order must match the
    // columns of both statements.
    const QVariantList values{MuhDb::flag(yaKontrol_), cmDateValue(yaTarih_ > 0 ? yaTarih_ : qx::dayNumber(YA_tarih())),
                              yaAck_, yaOKod_[0], yaOKod_[1], yaOKod_[2], yaFTip_, kaynak_, yaSpclTag_, owner};
    bool ok;
    if (exists) {
        QVariantList params = values;
        // An existing voucher keeps its reference number. One stored as 0 gets the row's own
        // number.
        params.prepend(oldReference != 0 ? oldReference : qint64(id));
        params << id;
        ok = MuhDb::exec(cn,
                         QStringLiteral("UPDATE MUH_YevmiyeAna SET [Referans No] = ?, Kontrol = ?, Tarih = ?, [Açıklama] = ?, "
                                        "[Borç] = 0, [Alacak] = 0, [Özel Kod 1] = ?, [Özel Kod 2] = ?, [Özel Kod 3] = ?, "
                                        "[Fiş Tipi] = ?, [Kaynak Program] = ?, [Yevmiye No] = 0, SpclTag = ?, "
                                        "[Kayıt Sahibi] = ? WHERE ( RowID = ? )"),
                         params, &st);
    } else {
        // Written by YA_saveEnd with its totals: one statement instead of two.
        pendingHeader_ = QVariantList{id, id};
        pendingHeader_ << values;
        headerPending_ = true;
        ok = true;
    }
    if (!ok) {
        fail(st);
        return abandon();
    }
    // The old lines go within the same transaction, so a cancelled save brings them back.
    if (exists && xv_bln_detailDelete && !MdlQuxorGenel::MUH_YevmiyeDetaylariSil(id, cn)) {
        fail(QStringLiteral("'%1' numaralı fişin satırları silinemedi.").arg(id));
        return abandon();
    }
    return id;
}

// Writes one line from the YD_ fields. Returns the line's number, 0 when there is nothing to post
// and -1 on failure. Only the line number is cleared afterwards: the other fields keep their
// values and go into the next line unless set again.
qint32 ClsMUH::YD_save(qint32 xv_lng_ref)
{
    QX_TRACE("ClsMUH", "YD_save");
    if (state_ != State::Started) {
        fail(QStringLiteral("Fiş kaydı başlatılmadan satır yazılamaz."));
        return -1;
    }
    // After one failure no further line is sent, and the first cause stays in last_.
    if (failed_)
        return -1;
    if (!textError_.isEmpty()) {
        const QString why = textError_;
        textError_.clear();
        fail(why);
        return -1;
    }
    // A negative amount is the same amount on the other side: skipping it
    // would leave the stored voucher out of balance.
    double tutar = ydTutar_;
    qint32 ba = ydBa_;
    // For example, -150 on side 0 is posted as 150 on side 1.
    if (tutar < 0 && (ba == 0 || ba == 1)) {
        tutar = -tutar;
        ba = 1 - ba;
    }
    // A zero amount or an empty account makes no line. The number is cleared so that the next line
    // does not take it over.
    if (!(tutar > 0) || ydHKod_.isEmpty()) {
        ydRef_ = 0;
        return 0;
    }
    if (ydHKod_.contains(QLatin1Char('|'))) {
        ydRef_ = 0;
        fail(QStringLiteral("'%1' tek bir hesap kodu değil; satır kaydedilmedi.").arg(ydHKod_));
        return -1;
    }
    const ServiceDb::Connection cn = CN();
    qx::DbStatus st;
    bool update = false;
    if (xv_lng_ref != 0) {
        QVariant n;
        if (!MuhDb::scalar(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE ( RowID = ? )"), {xv_lng_ref}, &n,
                           &st)) {
            fail(st);
            return -1;
        }
        // A line number that is not in the table is treated as a new line and gets another number.
        if (n.toLongLong() > 0) {
            update = true;
            ydRef_ = xv_lng_ref;
            if (stk_)
                stk_->setYD_Ref(xv_lng_ref);
        }
    }
    // On PostgreSQL a new line takes its number in the statement that writes
    // it: one round trip a line instead of two.
    const bool reserveInline = !update && ydRef_ == 0 && cn->engine() == qx::DbEngine::Postgres;
    const qint32 id = reserveInline ? 0 : YD_Ref();
    if (id == 0 && !reserveInline)
        return -1;
    // Side 0 adds to the B total and side 1 to the A total, using the side after a negative amount
    // was turned. Rounding after each addition keeps binary fractions from building up over many
    // lines.
    if (ba == 0)
        yaTutarB_ = Round(yaTutarB_ + tutar);
    else if (ba == 1)
        yaTutarA_ = Round(yaTutarA_ + tutar);
    if (stk_)
        stk_->setBA(ba);

    QVariantList values{ydTarih_.isValid() ? QVariant(qx::dayNumber(ydTarih_.toDate())) : QVariant(),
                        yaRef_, MuhDb::flag(ydStok_), ydHKod_, ydTur_, ydNo_, ydAck_, ba, tutar,
                        ydOKod_[0], ydOKod_[1], ydOKod_[2], ydSpclTag_};
    // The amount goes into the column of its side and 0 into the other. The two values must stand
    // just before the number, as in the statements with side columns.
    if (hasDetailBorc_)
        values << (ba == 0 ? tutar : 0.0) << (ba == 1 ? tutar : 0.0);
    // The number is the last marker in all four statements. The insert that numbers itself has no
    // marker for it.
    if (!reserveInline)
        values << id;
    // Written once: every line of a posting run sends one of these four.
    static const QString kInsert = QStringLiteral(
        "INSERT INTO MUH_YevmiyeDetay ( [Evrak Tarihi], YevmiyeRowID, Stok, [Hesap Kodu], [Evrak Türü], "
        "[Evrak No], [Açıklama], BA, Tutar, [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], SpclTag, RowID ) "
        "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )");
    static const QString kInsertSides = QStringLiteral(
        "INSERT INTO MUH_YevmiyeDetay ( [Evrak Tarihi], YevmiyeRowID, Stok, [Hesap Kodu], [Evrak Türü], "
        "[Evrak No], [Açıklama], BA, Tutar, [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], SpclTag, [Borç], [Alacak], RowID ) "
        "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )");
    static const QString kUpdate = QStringLiteral(
        "UPDATE MUH_YevmiyeDetay SET [Evrak Tarihi] = ?, YevmiyeRowID = ?, Stok = ?, [Hesap Kodu] = ?, "
        "[Evrak Türü] = ?, [Evrak No] = ?, [Açıklama] = ?, BA = ?, Tutar = ?, [Özel Kod 1] = ?, "
        "[Özel Kod 2] = ?, [Özel Kod 3] = ?, SpclTag = ? WHERE ( RowID = ? )");
    static const QString kUpdateSides = QStringLiteral(
        "UPDATE MUH_YevmiyeDetay SET [Evrak Tarihi] = ?, YevmiyeRowID = ?, Stok = ?, [Hesap Kodu] = ?, "
        "[Evrak Türü] = ?, [Evrak No] = ?, [Açıklama] = ?, BA = ?, Tutar = ?, [Özel Kod 1] = ?, "
        "[Özel Kod 2] = ?, [Özel Kod 3] = ?, SpclTag = ?, [Borç] = ?, [Alacak] = ? WHERE ( RowID = ? )");
    const QString &sql = update ? (hasDetailBorc_ ? kUpdateSides : kUpdate) : (hasDetailBorc_ ? kInsertSides : kInsert);
    // Cleared before the write, so the next line draws its own number whether this one succeeds or
    // not.
    ydRef_ = 0;
    if (reserveInline) {
        QString engineSql;
        qx::DbRows out;
        if (!reservingInsert(sql, &engineSql, &st) || !cn->execRows(engineSql, values, &out, &st)) {
            fail(st);
            return -1;
        }
        // The statement returns one row with the new number. An empty result counts as 0 and fails
        // below.
        const qint32 got = out.rows.empty() || out.rows.front().isEmpty() ? 0 : qint32(out.rows.front().front().toLongLong());
        if (got <= 0) {
            fail(QStringLiteral("'(R)MUH_YevmiyeDetay' tablosundan satıra numara alınamadı."));
            return -1;
        }
        // This path does not pass through YD_Ref, so the stock object learns the number here.
        if (stk_)
            stk_->setYD_Ref(got);
        return got;
    }
    if (!MuhDb::exec(cn, sql, values, &st)) {
        fail(st);
        return -1;
    }
    return id;
}

// Deletes a line and the stock movements tied to it. Returns 0 when done, 1 on failure, 2 when
// there is no such line and -1 when the number occurs more than once.
qint32 ClsMUH::YD_delete(qint32 xv_lng_ref)
{
    QX_TRACE("ClsMUH", "YD_delete");
    // In a save that has already failed nothing more is sent.
    if (state_ == State::Started && failed_)
        return 1;
    const ServiceDb::Connection cn = CN();
    qx::DbStatus st;
    QVariant n;
    if (!MuhDb::scalar(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE ( RowID = ? )"), {xv_lng_ref}, &n,
                       &st)) {
        fail(st);
        return 1;
    }
    const qint64 count = n.toLongLong();
    if (count == 0)
        return 2;
    // With several rows under one number it is unclear which is meant, so none is deleted and the
    // user is told.
    if (count > 1) {
        qx::MessageRequest req;
        req.text = QStringLiteral("'%1' Silinemeyen detay kayıt!").arg(xv_lng_ref);
        req.buttons = qx::MsgOk;
        req.icon = qx::IconCritical;
        req.timeoutSeconds = 2;
        req.source = QStringLiteral("ClsMUH.YD_delete");
        qx::showMessage(req);
        return -1;
    }
    if (!MuhDb::exec(cn, QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE ( RowID = ? )"), {xv_lng_ref}, &st) ||
        !MuhDb::exec(cn, QStringLiteral("DELETE FROM STK_Hareket WHERE ( [KayıtId] = ? )"), {xv_lng_ref}, &st)) {
        fail(st);
        return 1;
    }
    return 0;
}

// Commits the voucher and returns its number. A result of 0 means nothing was stored: with failed_
// set there was an error, otherwise no save was open or the voucher had no amounts.
qint32 ClsMUH::YA_saveEnd()
{
    QX_TRACE("ClsMUH", "YA_saveEnd");
    if (state_ != State::Started)
        return 0;
    const ServiceDb::Connection cn = CN();
    // Catches input refused after the last line was saved, which no YD_save has reported.
    if (!textError_.isEmpty()) {
        const QString why = textError_;
        textError_.clear();
        fail(why);
    }
    if (!cn || !cn->isOpen() || failed_) {
        const qx::DbStatus keep = last_;
        YA_saveCancel();
        failed_ = true;
        last_ = keep.ok() ? qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı")) : keep;
        return 0;
    }
    qx::DbStatus st;
    // With a running total of 0, both sides are summed from the stored lines. This covers an edit
    // that kept its old lines and saved none: the totals then come from the table.
    if (YA_tutarA() == 0 || YA_tutarB() == 0) {
        qx::DbRows r;
        if (!MuhDb::rows(cn,
                         QStringLiteral("SELECT %1, %2 FROM MUH_YevmiyeDetay WHERE ( YevmiyeRowID = ? )")
                             .arg(MuhDb::sideSum(QStringLiteral("[BA]"), QStringLiteral("[Tutar]"), 0),
                                  MuhDb::sideSum(QStringLiteral("[BA]"), QStringLiteral("[Tutar]"), 1)),
                         {yaRef_}, &r, &st)) {
            fail(st);
            YA_saveCancel();
            failed_ = true;
            return 0;
        }
        yaTutarB_ = r.rows.empty() ? 0 : mdlMainLibrary::gf_dbl_toDouble(r.rows.front().value(0));
        yaTutarA_ = r.rows.empty() ? 0 : mdlMainLibrary::gf_dbl_toDouble(r.rows.front().value(1));
    }
    // A voucher without amounts is not kept. It is rolled back without an error.
    if (YA_tutarA() == 0 && YA_tutarB() == 0) {
        YA_saveCancel();
        return 0;
    }
    // The header's last write goes with the commit (one round trip on a server).
    static const QString kHeaderInsert = QStringLiteral(
        "INSERT INTO MUH_YevmiyeAna ( RowID, [Referans No], Kontrol, Tarih, [Açıklama], [Borç], [Alacak], [Özel Kod 1], "
        "[Özel Kod 2], [Özel Kod 3], [Fiş Tipi], [Kaynak Program], [Yevmiye No], SpclTag, [Kayıt Sahibi] ) "
        "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ? )");
    static const QString kHeaderTotals =
        QStringLiteral("UPDATE MUH_YevmiyeAna SET [Borç] = ?, [Alacak] = ? WHERE ( RowID = ? )");
    QVariantList params;
    if (headerPending_) {
        params = pendingHeader_;
        // The totals go in after the number, reference, control flag, date and description, which
        // fill places 0 to 4. Debit must go in first, so that credit lands at 6.
        params.insert(5, YA_tutarB());
        params.insert(6, YA_tutarA());
    } else {
        params = {YA_tutarB(), YA_tutarA(), yaRef_};
    }
    // The choice of statement is noted before the flag is cleared, as the cancel path clears it
    // too.
    const bool insert = headerPending_;
    headerPending_ = false;
    if (!unit_->commitWith(insert ? kHeaderInsert : kHeaderTotals, params, &st)) {
        const qx::DbStatus keep = st;
        YA_saveCancel();
        fail(keep);
        return 0;
    }
    unit_.reset();
    // Leaving the started state keeps the destructor from cancelling a voucher that is already
    // committed.
    state_ = State::Ended;
    return yaRef_;
}

// Rolls back what the save wrote and drops a header not yet written. It may be called with no save
// open, and it leaves failed_ and last_ alone so that the cause can still be read.
void ClsMUH::YA_saveCancel()
{
    QX_TRACE("ClsMUH", "YA_saveCancel");
    headerPending_ = false;
    dropUnit();
    state_ = State::Cancelled;
}
