/*
 * Writes and deletes single rows of the income and expense books. Setters clean the incoming
 * values into fields, GL_ for income and GD_ for expense, and the save methods turn those fields
 * into one INSERT or UPDATE inside a unit of work. Row numbers come from a reservation table per
 * book, either ahead through GL_Ref() and GD_Ref() or during the save. A failed save or
 * reservation gives 0 and leaves its reason in last_. Changing the connection drops what was
 * cached from the old file, so setCN() belongs before the setters.
 */
#include "isl/core/ClsISL.h"
#include "isl/core/MdlIsletme.h"

#include "common/data/DbStatements.h"
#include "common/data/DbUnitOfWork.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Periods.h"

namespace {

const QString kGelirExists = QStringLiteral("SELECT COUNT(*) FROM [ISL_Gelir] WHERE ( [RowId] = ? ) ");
const QString kGiderExists = QStringLiteral("SELECT COUNT(*) FROM [ISL_Gider] WHERE ( [RowId] = ? ) ");
// Appended to both the existence query and the UPDATE, so its parameter comes last, after the row
// number.
const QString kSourceCheck = QStringLiteral("AND ( [Kaynak Modül] = ? ) ");

// The order here is the order of the value list in GL_Save(). A column added or moved must change
// in both places, or values land in the wrong columns.
const QString kGelirColumns = QStringLiteral(
    "[Kontrol], [Tarih], [Evrak No], [Açıklama], [FaaliyetKod1], [Diğer Gelirler], [Kdv Oran1], [Kdv Tutar1], "
    "[FaaliyetKod2], [Mal Satışları], [Kdv Oran2], [Kdv Tutar2], [Evrak Tipi], [Tevkifat], [Özel Kod 1], "
    "[Özel Kod 2], [Özel Kod 3], [Grup], [İstisnalar], [Kredi Kartı], [Kaynak Modül], [Evrak Türü], [Stok]");
// The same tie holds with the value list in GD_Save(). The names are split at a comma and a space,
// so a column name must not contain them.
const QString kGiderColumns = QStringLiteral(
    "[Kontrol], [Tarih], [Evrak No], [Açıklama], [Giderler], [Kdv Oran1], [Kdv Tutar1], [Mal Alış], [Kdv Oran2], "
    "[Kdv Tutar2], [Evrak Tipi], [Kdv2], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], [Grup], [Stopaj], "
    "[Stopaj (Gelir Vergisi)], [Stopaj (Damga Vergisi)], [Kaynak Modül], [Stok], [KiraID], [Evrak Türü]");

// The loop runs one step past the column count because [RowID] comes first: 23 listed columns give
// 24 marks.
QString insertSql(const QString &table, const QString &columns)
{
    const int n = int(columns.count(QLatin1Char(','))) + 1;
    QStringList marks;
    for (int i = 0; i <= n; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO [%1] ( [RowID], %2 ) VALUES ( %3 )").arg(table, columns, marks.join(QStringLiteral(", ")));
}

QString updateSql(const QString &table, const QString &columns, bool checkSource)
{
    QStringList sets;
    for (const QString &c : columns.split(QStringLiteral(", ")))
        sets << c + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE [%1] SET %2 WHERE ( [RowID] = ? ) ").arg(table, sets.join(QStringLiteral(", "))) +
           (checkSource ? kSourceCheck : QString());
}

// Day 0 stands for no date and is stored as NULL, not as a day number.
QVariant dateValue(double day) { return day > 0 ? QVariant(day) : QVariant(); }

}  // namespace

// The payroll and office automation builds get a fixed source number here, and reset() leaves it
// alone. They have no stock object, which is why stk_ is tested before each use.
ClsISL::ClsISL(Build build) : build_(build)
{
    if (build_ == Build::Payroll) {
        glKaynak_ = gdKaynak_ = 400;
    } else if (build_ == Build::OfficeAutomation) {
        glKaynak_ = gdKaynak_ = 600;
    }
    reset();
}

ClsISL::~ClsISL() = default;

// Restores row numbers, flags, types, groups and the other listed defaults. Dates, texts, amounts
// and rates are not touched. In the ledger build the source numbers go back to 100 and 0, and a
// fresh stock object replaces the old one, taking over the connection if there is one.
void ClsISL::reset()
{
    glRef_ = 0;
    glKontrol_ = true;
    glETip_ = 14;
    glTur_ = 5;
    glTvkft_ = 0;
    glGrup_ = 1;
    glStok_ = false;
    gdRef_ = 0;
    gdKontrol_ = true;
    gdETip_ = 1;
    gdTur_ = 5;
    gdKdv2Islm_ = 0;
    gdGrup_ = 1;
    gdStok_ = false;
    if (build_ == Build::BusinessLedger) {
        glKaynak_ = 100;
        gdKaynak_ = 0;
        stk_ = std::make_unique<ClsSTK>();
        if (cn_)
            stk_->setCN(cn_);
    }
}

// The connection is taken at first need and then kept, and the stock object is given the same one
// so both write to the same file.
ServiceDb::Connection ClsISL::CN()
{
    // Taking the taxpayer-year connection unasked is no assignment: the
    // values stay as they were set.
    if (!cn_) {
        cn_ = mdlQuxorDB::puCn_ado(1);
        if (stk_ && cn_)
            stk_->setCN(cn_);
    }
    return cn_;
}

void ClsISL::setCN(const ServiceDb::DbRef &ref)
{
    QString error;
    cn_ = ServiceDb::resolve(ref, nullptr, &error);
    // Only a reference to the current connection falls back to the taxpayer-year one. A named
    // target that cannot be opened stays unopened, so rows do not end up in another file.
    if (!cn_ && ref.kind() == ServiceDb::DbRef::Current)
        cn_ = mdlQuxorDB::puCn_ado(1);
    if (!cn_)
        last_ = qx::DbStatus::error(qx::DbNotOpen, error.isEmpty() ? QStringLiteral("Veritabanı bağlantısı açılamadı") : error);
    // The firm's codes and the repaired dates depend on the file, so they are dropped with the old
    // connection.
    firmCodesRead_ = false;
    firmCodes_.clear();
    repairedDates_.clear();
    reset();
}

// Empty and null count as 0; other values are rounded to two decimals.
double ClsISL::Round(const QVariant &value)
{
    if (qx::isEmptyOrNull(value))
        return 0;
    return mdlMainLibrary::gf_dbl_round(mdlMainLibrary::gf_dbl_toDouble(value), 2);
}

// A rate above 100 is cut to 100, so 118 is kept as 100; empty means 0.
double ClsISL::rate(const QVariant &v)
{
    const double r = qx::isEmptyOrNull(v) ? 0 : mdlMainLibrary::gf_dbl_toDouble(v);
    return r > 100 ? 100 : r;
}

// Trimming comes before cutting, so leading blanks do not use up the column width.
QString ClsISL::cleanText(const QVariant &v, int width)
{
    if (qx::isEmptyOrNull(v))
        return QString();
    return v.toString().trimmed().left(width);
}

namespace {
// The default replaces only an empty or null value. A given 0 stays 0, which is why groupOf()
// below has its own test for it.
qint32 longOr(const QVariant &v, qint32 dflt)
{
    return qx::isEmptyOrNull(v) ? dflt : qint32(mdlMainLibrary::gf_lng_toLong(v));
}
bool flagOr(const QVariant &v, bool dflt) { return qx::isEmptyOrNull(v) ? dflt : mdlMainLibrary::gf_bln_toBoolean(v); }
qint32 groupOf(const QVariant &v)
{
    const qint32 g = longOr(v, 1);
    return g == 0 ? 1 : g;
}
}  // namespace

void ClsISL::setGL_Kaynak(const QVariant &v)
{
    // The source can be set in the ledger build only; elsewhere the constructor's number stands
    // and the call does nothing.
    if (build_ == Build::BusinessLedger)
        glKaynak_ = longOr(v, 100);
}
// A negative number becomes 0, which means no number yet and makes GL_Ref() reserve one.
void ClsISL::setGL_Ref(const QVariant &v) { glRef_ = std::max<qint32>(0, longOr(v, 0)); }
void ClsISL::setGL_Kontrol(const QVariant &v) { glKontrol_ = flagOr(v, true); }
QDate ClsISL::GL_Tarih() const { return glTarih_ > 0 ? qx::dateOfDayNumber(glTarih_) : QDate(); }
void ClsISL::setGL_Tarih(const QVariant &v) { glTarih_ = repairDate(v); }
void ClsISL::setGL_No(const QVariant &v) { glNo_ = cleanText(v, 255); }
void ClsISL::setGL_Ack(const QVariant &v) { glAck_ = cleanText(v, 100); }
void ClsISL::setGL_FKod1(const QVariant &v) { glFKod_[0] = qx::isEmptyOrNull(v) ? QString() : v.toString(); }
void ClsISL::setGL_FKod2(const QVariant &v) { glFKod_[1] = qx::isEmptyOrNull(v) ? QString() : v.toString(); }
void ClsISL::setGL_ETip(const QVariant &v) { glETip_ = longOr(v, 14); }
void ClsISL::setGL_Tur(const QVariant &v) { glTur_ = longOr(v, 5); }
void ClsISL::setGL_Tvkft(const QVariant &v) { glTvkft_ = longOr(v, 0); }
void ClsISL::setGL_Istsn(const QVariant &v) { glIstsn_ = longOr(v, 0); }
void ClsISL::setGL_Grup(const QVariant &v) { glGrup_ = groupOf(v); }
void ClsISL::setGL_OKod1(const QVariant &v) { glOKod_[0] = cleanText(v, 25); }
void ClsISL::setGL_OKod2(const QVariant &v) { glOKod_[1] = cleanText(v, 25); }
void ClsISL::setGL_OKod3(const QVariant &v) { glOKod_[2] = cleanText(v, 25); }
void ClsISL::setGL_Stok(const QVariant &v) { glStok_ = flagOr(v, false); }

void ClsISL::setGD_Kaynak(const QVariant &v)
{
    if (build_ == Build::BusinessLedger)
        gdKaynak_ = longOr(v, 0);
}
void ClsISL::setGD_Ref(const QVariant &v) { gdRef_ = std::max<qint32>(0, longOr(v, 0)); }
void ClsISL::setGD_Kontrol(const QVariant &v) { gdKontrol_ = flagOr(v, true); }
QDate ClsISL::GD_Tarih() const { return gdTarih_ > 0 ? qx::dateOfDayNumber(gdTarih_) : QDate(); }
void ClsISL::setGD_Tarih(const QVariant &v) { gdTarih_ = repairDate(v); }
void ClsISL::setGD_No(const QVariant &v) { gdNo_ = cleanText(v, 255); }
void ClsISL::setGD_Ack(const QVariant &v) { gdAck_ = cleanText(v, 100); }
void ClsISL::setGD_ETip(const QVariant &v) { gdETip_ = longOr(v, 1); }
void ClsISL::setGD_Tur(const QVariant &v) { gdTur_ = longOr(v, 5); }
void ClsISL::setGD_Kdv2Islm(const QVariant &v) { gdKdv2Islm_ = longOr(v, 0); }
void ClsISL::setGD_Stp(const QVariant &v) { gdStp_ = longOr(v, 0); }
void ClsISL::setGD_Grup(const QVariant &v) { gdGrup_ = groupOf(v); }
void ClsISL::setGD_OKod1(const QVariant &v) { gdOKod_[0] = cleanText(v, 25); }
void ClsISL::setGD_OKod2(const QVariant &v) { gdOKod_[1] = cleanText(v, 25); }
void ClsISL::setGD_OKod3(const QVariant &v) { gdOKod_[2] = cleanText(v, 25); }
void ClsISL::setGD_Stok(const QVariant &v) { gdStok_ = flagOr(v, false); }
void ClsISL::setGD_Kira(const QVariant &v) { gdKira_ = longOr(v, 0); }

// An OK status is replaced by a general error, so last_ is not left looking successful after a
// failure. The 0 returned lets the save methods end with "return fail(...)".
qint32 ClsISL::fail(const qx::DbStatus &st)
{
    last_ = st.ok() ? qx::DbStatus::error(qx::DbFailed, QStringLiteral("İşletme defteri kaydı yazılamadı")) : st;
    return 0;
}

// Takes the next number from the book's reservation table and tells the stock object which row and
// side its lines belong to, 1 for income and 0 for expense. It gives 0 with last_ set when the
// connection is closed, the table is missing or no number could be had.
qint32 ClsISL::reserve(bool income)
{
    const ServiceDb::Connection cn = CN();
    const QString table = income ? QStringLiteral("(R)ISL_Gelir") : QStringLiteral("(R)ISL_Gider");
    if (!cn || !cn->isOpen()) {
        last_ = qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
        return 0;
    }
    if (!cn->tableExists(table)) {
        last_ = qx::DbStatus::error(qx::DbFailed, QStringLiteral("'%1' tablosu bulunamadı").arg(table));
        return 0;
    }
    qx::DbStatus st;
    const qint64 id = cn->reserveId(table, &st);
    if (id <= 0) {
        last_ = st.ok() ? qx::DbStatus::error(qx::DbFailed, QStringLiteral("'%1' için kayıt numarası alınamadı").arg(table)) : st;
        return 0;
    }
    if (stk_) {
        stk_->setYD_Ref(qint32(id));
        stk_->setBA(income ? 1 : 0);
    }
    return qint32(id);
}

// The first call reserves a number and later calls return the same one until it is reset. After a
// failure the field is still 0, so the next call tries again.
qint32 ClsISL::GL_Ref()
{
    if (glRef_ == 0)
        glRef_ = reserve(true);
    return glRef_;
}

qint32 ClsISL::GD_Ref()
{
    if (gdRef_ == 0)
        gdRef_ = reserve(false);
    return gdRef_;
}

// Turns an input into a day number inside the period window, or 0 when no valid date results. An
// empty input is repaired as the text "1".
double ClsISL::repairDate(const QVariant &v)
{
    QVariant in = qx::isEmptyOrNull(v) ? QVariant(QStringLiteral("1")) : v;
    // The key holds the value's type, its text and the window's month. The text "5" and the number
    // 5 are therefore kept apart, and a change of month does not return a day repaired for the old
    // one.
    const QString key = QString::number(in.typeId()) + QLatin1Char('|') + in.toString() + QLatin1Char('|') +
                        QString::number(MdlQuxorGenel::MinMaxDate().month);
    const auto it = repairedDates_.constFind(key);
    if (it != repairedDates_.constEnd())
        return *it;
    // The shared repair reloads the module's window from the connection it
    // is given; a writer on another year's file must clamp into that file
    // without leaving its window to the module.
    const MdlQuxorGenel::MinMaxDateRecord kept = MdlQuxorGenel::MinMaxDate();
    const ServiceDb::Connection cn = CN();
    const QDate d = MdlQuxorGenel::gdtTrhONAR_MinMax(in, true, cn ? ServiceDb::DbRef(cn) : ServiceDb::DbRef());
    // Puts the module's own window back after the repair has loaded the one of this connection.
    MdlQuxorGenel::MinMaxDate() = kept;
    const double day = d.isValid() ? qx::dayNumber(d) : 0;
    // A failed repair is not remembered, so the same input is tried again next time.
    if (day > 0)
        repairedDates_.insert(key, day);
    return day;
}

QString ClsISL::firmActivityCodes()
{
    if (firmCodesRead_)
        return firmCodes_;
    const ServiceDb::Connection cn = CN();
    if (!cn)
        return QString();
    QVariant v;
    qx::DbStatus st;
    // Only a successful read is remembered, an empty code included; after an error the next save
    // asks the database again.
    if (DbStatements::scalar(cn, QStringLiteral("SELECT TOP 1 [Faaliyet Kodu] FROM [ISL_Firma]"), {}, &v, &st)) {
        firmCodes_ = qx::isEmptyOrNull(v) ? QString() : v.toString();
        firmCodesRead_ = true;
    }
    return firmCodes_;
}

bool ClsISL::recordGivenNumber(const QString &table, qint32 ref)
{
    // A number given by the caller goes into the reservation table with the
    // row, and the counter is moved past it, so no later reservation hands
    // it out again. The counter is first read by reserving: a number above
    // the given one shows the counter already past it.
    const ServiceDb::Connection cn = CN();
    // Without a reservation table there is no counter to move, and the given number is used as it
    // is.
    if (!cn->tableExists(table))
        return true;
    qx::DbStatus st;
    const qint64 probe = cn->reserveId(table, &st);
    if (probe <= 0) {
        fail(st);
        return false;
    }
    // The probe hit the wanted number itself, so it is now reserved and nothing is left to do.
    if (probe == ref)
        return true;
    // With 50 given and a probe of 12, the counter is set to 51 and 50 is recorded. With a probe
    // of 80 the counter stays and only the record for 50 is added if absent.
    if (probe < ref && !cn->seedCounter(table, qint64(ref) + 1, &st)) {
        fail(st);
        return false;
    }
    if (!DbStatements::exec(cn,
                            QStringLiteral("INSERT INTO [%1] ( [RowId] ) SELECT ? WHERE NOT EXISTS "
                                           "( SELECT * FROM [%1] WHERE [RowId] = ? )")
                                .arg(table),
                            {ref, ref}, &st)) {
        fail(st);
        return false;
    }
    return true;
}

// Returns the number of the written row, or 0 on failure. With `ref` 0 or less a number is
// reserved; a given number that has no row yet is kept and inserted under that number, unlike in
// GD_Save(). `checkSource` limits the match to rows of this object's source.
qint32 ClsISL::GL_Save(qint32 ref, bool checkSource)
{
    QX_TRACE("ClsISL", "GL_Save");
    last_ = qx::DbStatus();
    glRef_ = std::max<qint32>(0, ref);
    const ServiceDb::Connection cn = CN();
    if (!cn || !cn->isOpen())
        return fail(qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı")));
    qx::DbStatus st;
    bool exists = false;
    if (glRef_ != 0) {
        QVariant n;
        QVariantList p{glRef_};
        if (checkSource)
            p << glKaynak_;
        if (!DbStatements::scalar(cn, kGelirExists + (checkSource ? kSourceCheck : QString()), p, &n, &st))
            return fail(st);
        exists = n.toLongLong() > 0;
    }
    // Empty activity codes are filled from the firm record before the transaction begins, and they
    // stay in the fields for later saves.
    if (glFKod_[0].isEmpty() || glFKod_[1].isEmpty()) {
        const QString codes = firmActivityCodes();
        if (glFKod_[0].isEmpty())
            glFKod_[0] = codes;
        if (glFKod_[1].isEmpty())
            glFKod_[1] = codes;
    }
    qx::DbUnitOfWork unit(cn);
    if (!unit.begin(&st))
        return fail(st);
    const bool given = glRef_ != 0;
    if (!given && (glRef_ = reserve(true)) == 0) {
        const qx::DbStatus why = last_;
        (void)unit.rollback();  // the failure reported is the reservation's
        return fail(why);
    }
    if (given && !exists && !recordGivenNumber(QStringLiteral("(R)ISL_Gelir"), glRef_)) {
        const qx::DbStatus why = last_;
        (void)unit.rollback();  // the failure reported is the reservation's
        return fail(why);
    }
    if (stk_) {
        // A reserved number was already passed on by reserve(); this also covers a number given by
        // the caller.
        stk_->setYD_Ref(glRef_);
        stk_->setBA(1);
    }
    QVariantList v{DbStatements::flag(glKontrol_), dateValue(glTarih_), glNo_, glAck_, glFKod_[0], glTutar1_,
                   glOran_[0], glKdv_[0], glFKod_[1], glTutar2_, glOran_[1], glKdv_[1], glETip_, glTvkft_,
                   glOKod_[0], glOKod_[1], glOKod_[2], glGrup_, glIstsn_, glKKart_, glKaynak_, glTur_,
                   DbStatements::flag(glStok_)};
    QString sql;
    if (exists) {
        // The row number goes last for an UPDATE, where it belongs to the WHERE part, and first
        // for an INSERT, where [RowID] leads the columns.
        v << glRef_;
        if (checkSource)
            v << glKaynak_;
        static const QString update[2] = {updateSql(QStringLiteral("ISL_Gelir"), kGelirColumns, false),
                                          updateSql(QStringLiteral("ISL_Gelir"), kGelirColumns, true)};
        sql = update[checkSource ? 1 : 0];
    } else {
        v.prepend(glRef_);
        static const QString insert = insertSql(QStringLiteral("ISL_Gelir"), kGelirColumns);
        sql = insert;
    }
    // The row and the commit: on PostgreSQL in one round trip.
    if (!MdlIsletme::lastWriteAndCommit(unit, sql, v, &st)) {
        (void)unit.rollback();  // the statement's failure is the one reported
        // The rollback also undoes the reservation, so the number is forgotten here. A number
        // given by the caller is kept.
        if (!given)
            glRef_ = 0;
        return fail(st);
    }
    return glRef_;
}

// Follows the same steps as GL_Save() but treats a missing row differently: saving under 50 when
// no row 50 exists inserts the row under a newly reserved number. Callers must therefore go on
// with the returned number, not the one they passed.
qint32 ClsISL::GD_Save(qint32 ref, bool checkSource)
{
    QX_TRACE("ClsISL", "GD_Save");
    last_ = qx::DbStatus();
    gdRef_ = std::max<qint32>(0, ref);
    const ServiceDb::Connection cn = CN();
    if (!cn || !cn->isOpen())
        return fail(qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı")));
    qx::DbStatus st;
    bool exists = false;
    if (gdRef_ != 0) {
        QVariant n;
        QVariantList p{gdRef_};
        if (checkSource)
            p << gdKaynak_;
        if (!DbStatements::scalar(cn, kGiderExists + (checkSource ? kSourceCheck : QString()), p, &n, &st))
            return fail(st);
        exists = n.toLongLong() > 0;
    }
    // An expense row that is not there always takes a fresh number.
    if (!exists)
        gdRef_ = 0;
    qx::DbUnitOfWork unit(cn);
    if (!unit.begin(&st))
        return fail(st);
    if (!exists && (gdRef_ = reserve(false)) == 0) {
        const qx::DbStatus why = last_;
        (void)unit.rollback();  // the failure reported is the reservation's
        return fail(why);
    }
    QVariantList v{DbStatements::flag(gdKontrol_), dateValue(gdTarih_), gdNo_, gdAck_, gdTutar1_, gdOran_[0],
                   gdKdv_[0], gdTutar2_, gdOran_[1], gdKdv_[1], gdETip_, gdKdv2Islm_, gdOKod_[0], gdOKod_[1],
                   gdOKod_[2], gdGrup_, gdStp_, gdStpGV_, gdStpDV_, gdKaynak_, DbStatements::flag(gdStok_), gdKira_,
                   gdTur_};
    QString sql;
    if (exists) {
        v << gdRef_;
        if (checkSource)
            v << gdKaynak_;
        static const QString update[2] = {updateSql(QStringLiteral("ISL_Gider"), kGiderColumns, false),
                                          updateSql(QStringLiteral("ISL_Gider"), kGiderColumns, true)};
        sql = update[checkSource ? 1 : 0];
    } else {
        v.prepend(gdRef_);
        static const QString insert = insertSql(QStringLiteral("ISL_Gider"), kGiderColumns);
        sql = insert;
    }
    // The row and the commit: on PostgreSQL in one round trip.
    if (!MdlIsletme::lastWriteAndCommit(unit, sql, v, &st)) {
        (void)unit.rollback();  // the statement's failure is the one reported
        // The reserved number went with the rollback; the number of an existing row stays valid.
        if (!exists)
            gdRef_ = 0;
        return fail(st);
    }
    return gdRef_;
}

namespace {
// Gives -1 when exactly one row was deleted, 0 when there was nothing to delete, and 1 on an
// error, with the reason in `st`. A number of 0 or less returns 0 before the connection is looked
// at.
qint32 deleteRow(const ServiceDb::Connection &cn, const QString &table, qint32 ref, qx::DbStatus *st)
{
    if (ref <= 0)
        return 0;
    if (!cn || !cn->isOpen()) {
        *st = qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
        return 1;
    }
    int affected = 0;
    if (!DbStatements::exec(cn, QStringLiteral("DELETE FROM [%1] WHERE ( [RowId] = ? )").arg(table), {ref}, st, &affected))
        return 1;
    return affected == 1 ? -1 : 0;
}
}  // namespace

qint32 ClsISL::GD_Delete(qint32 ref)
{
    QX_TRACE("ClsISL", "GD_Delete");
    last_ = qx::DbStatus();
    // The status goes straight into last_, so a result of 1 can be explained from there. Only the
    // book row is deleted here; its reservation record is not touched.
    return deleteRow(CN(), QStringLiteral("ISL_Gider"), ref, &last_);
}

qint32 ClsISL::GL_Delete(qint32 ref)
{
    QX_TRACE("ClsISL", "GL_Delete");
    last_ = qx::DbStatus();
    return deleteRow(CN(), QStringLiteral("ISL_Gelir"), ref, &last_);
}
