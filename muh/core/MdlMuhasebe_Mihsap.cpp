#include "muh/core/MdlMuhasebe_Mihsap.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/formats/clsWebApi.h"
#include "common/formats/mdlWebApiQuxor.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/clsMihsap.h"
#include "qxrforms/core/MdlAcklm.h"

#include <QtCore/QRegularExpression>

namespace {

const QString kMhDocs = QStringLiteral("tbl_mihsapYAæ");
const QString kMhLines = QStringLiteral("tbl_mihsapYDæ");
const QString kMhAccounts = QStringLiteral("tbl_mihsapHSæ");
const QString kMhChosen = QStringLiteral("SELECT fld_str_mihsapIDæ, fld_str_quxorIDæ, fld_str_eTuræ, fld_dat_trhæ, fld_str_eNoæ, "
                                         "fld_str_firmaæ, fld_str_ackæ, fld_str_vNoæ, fld_str_tckNoæ FROM tbl_mihsapYAæ "
                                         "WHERE xxCheck = True");
const QString kMhOrder = QStringLiteral(" ORDER BY fld_str_eTuræ, fld_dat_trhæ, fld_str_eNoæ");
const QString kMhFailed = QStringLiteral("Veri alımında hata oluştu.");

QString mtText(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

int mtParam(const char *key)
{
    return MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("Muhasebe"), QString::fromUtf8(key),
                                   MdlQuxorGenel::PrmCommonDefinitions, 0)
        .toInt();
}

void mtParamWrite(const char *key, int value)
{
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("Muhasebe"), QString::fromUtf8(key),
                            MdlQuxorGenel::PrmCommonDefinitions, value);
}

const char *mtIntervalKey(const QString &type)
{
    return type == QLatin1String("banka") ? "MihsapTarihAralikMak" : "MihsapTarihAralikFtr";
}

QDate mtDate(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return qx::dateOfDayNumber(v.toDouble());
}

// The reply's data document: XML (the items as elements) or JSON.
std::unique_ptr<clsWebApi> mtData(const QString &text)
{
    auto doc = std::make_unique<clsWebApi>();
    if (doc->puLoad_lng(text) != clsWebApi::FormatNone)
        return doc;
    if (text.trimmed().startsWith(QLatin1Char('<')) && doc->puLoad_lng(QStringLiteral("<data>") + text + QStringLiteral("</data>"))
            != clsWebApi::FormatNone)
        return doc;
    return nullptr;
}

QString mtAccountName(QString name)
{
    for (const QChar c : QStringLiteral("\n*['%]?~!^\"\r\t"))
        name.remove(c);
    return name.left(100);
}

}  // namespace

clsMihsapTransfer::clsMihsapTransfer(const ServiceDb::Connection &year)
    : year_(year ? year : mdlQuxorDB::puCn_ado(1))
{
}

clsMihsapTransfer::~clsMihsapTransfer() { dropTemp(); }

void clsMihsapTransfer::dropTemp()
{
    if (temp_) {
        const auto engine = temp_->engine();
        temp_->close();
        temp_.reset();
        // a work database left behind is made again at the next transfer
        (void)qx::DbConnection::remove(tempPath_, engine);
    }
    tempPath_.clear();
}

QString clsMihsapTransfer::tag(const QString &mihsapId, const QString &quxorId)
{
    return QStringLiteral("mihsap{ mihsapId:") + mihsapId + QStringLiteral(" quxorId:") + quxorId + QStringLiteral(" }");
}

MihsapAyar clsMihsapTransfer::prMihsapAyarOku(int workingYear, const QDate &today)
{
    MihsapAyar a;
    a.month = today.month() == 1 ? 12 : today.month() - 1;
    a.date1 = QDate(workingYear, a.month, 1);
    a.date2 = QDate(workingYear, a.month, a.date1.daysInMonth());
    a.dateInterval = prMihsapAralik(a.type);
    a.yaAciklama = mtParam("MihsapYAciklama");
    a.yaAciklama2 = mtParam("MihsapYAciklama2");
    a.aciklama = mtParam("MihsapAciklamaKayit") != 0;
    return a;
}

int clsMihsapTransfer::prMihsapAralik(const QString &type) { return qMax(0, mtParam(mtIntervalKey(type))); }

void clsMihsapTransfer::prMihsapAralikYaz(const QString &type, int interval) { mtParamWrite(mtIntervalKey(type), interval); }

void clsMihsapTransfer::prMihsapAyarYaz(const MihsapAyar &a)
{
    mtParamWrite("MihsapYAciklama", a.yaAciklama);
    mtParamWrite("MihsapYAciklama2", a.yaAciklama2);
    mtParamWrite("MihsapAciklamaKayit", a.aciklama ? 1 : 0);
}

void clsMihsapTransfer::prMihsapIdListCreate()
{
    QX_TRACE("frmQxrWizard", "prMihsapIdListCreate");
    takenOver_.clear();
    // Tags are looked up whatever the voucher's date: a document taken over
    // in another month is still taken over.
    const auto rs = ServiceDb::query(year_, QStringLiteral("SELECT DISTINCT YD.SpclTag FROM MUH_YevmiyeDetay AS YD INNER JOIN "
                                                           "MUH_YevmiyeAna AS YA ON YD.YevmiyeRowID = YA.RowID WHERE "
                                                           "YA.Kontrol = True AND YD.SpclTag LIKE 'mihsap{%'"));
    for (const QVariantList &r : rs.rows)
        takenOver_.insert(mtText(r.value(0)));
}

bool clsMihsapTransfer::prMihsapTempCreate(const QString &documents, const QString &lines, const QString &accounts)
{
    QX_TRACE("frmQxrWizard", "prMihsapTempCreate");
    dropTemp();
    QString path;
    temp_ = mdlDatabaseAdo::DBTempCreate(path);
    if (!temp_)
        return false;
    tempPath_ = path;
    if (!mdlDatabaseAdo::DBTableFromCsv(documents, temp_, kMhDocs)) {
        dropTemp();
        return false;
    }
    // Lines and accounts may be empty texts.
    if ((!lines.trimmed().isEmpty() && !mdlDatabaseAdo::DBTableFromCsv(lines, temp_, kMhLines))
        || (!mdlDatabaseAdo::DBTableExists(temp_, {kMhLines})
            && !mdlDatabaseAdo::DBCreateTable(temp_, kMhLines, QStringLiteral("fld_str_mihsapIDæ,TXT,255|fld_str_hKodæ,TXT,255|fld_dbl_brcæ,DBL|fld_dbl_alcæ,DBL")))
        || (!accounts.trimmed().isEmpty() && !mdlDatabaseAdo::DBTableFromCsv(accounts, temp_, kMhAccounts))
        || (!mdlDatabaseAdo::DBTableExists(temp_, {kMhAccounts})
            && !mdlDatabaseAdo::DBCreateTable(temp_, kMhAccounts, QStringLiteral("fld_str_hKodæ,TXT,255|fld_str_hAdiæ,TXT,255")))) {
        dropTemp();
        return false;
    }
    if (!mdlDatabaseAdo::DBAddField(temp_, kMhDocs, QStringLiteral("xxCheck"), QStringLiteral("BOOLEAN"), false)
        || !ServiceDb::exec(temp_, QStringLiteral("UPDATE tbl_mihsapYAæ SET xxCheck = True"))) {
        dropTemp();
        return false;
    }
    return true;
}

int clsMihsapTransfer::prMihsapDataBegin_int(const MihsapAyar &a, const clsMihsap &who, QString &message, clsHttpEvents *events)
{
    QX_TRACE("frmQxrWizard", "prMihsapDataBegin_int");
    notice_.clear();
    prMihsapIdListCreate();
    QString data;
    int rc = mdlWebApiQuxor::puMihsapGetData_int(message, a.type, who.pupTitle_str(), who.pupUserName_str(),
                                                  who.pupPassword_str(), who.pupVkTckNo_str(), a.date1, a.date2, data, events);
    if (rc == 1) {
        const auto doc = mtData(data);
        const auto item = [&](const char *name) {
            return doc ? doc->puGetValue_var(QString::fromLatin1(name)).toString() : QString();
        };
        const QString notice = item("notice").trimmed();
        if (!notice.isEmpty() && notice.compare(QLatin1String("null"), Qt::CaseInsensitive) != 0)
            notice_ = notice;
        if (!doc || !prMihsapTempCreate(item("yevmiyeana"), item("yevmiyedetay"), item("hesapplan")))
            rc = 0;
    }
    if (rc != 1 && message.trimmed().isEmpty())
        message = kMhFailed;
    return rc == 1 ? 1 : 0;
}

bool clsMihsapTransfer::setChecked(const QString &mihsapId, bool checked)
{
    return temp_ && ServiceDb::exec(temp_, QStringLiteral("UPDATE tbl_mihsapYAæ SET xxCheck = ? WHERE fld_str_mihsapIDæ = ?"),
                                    {checked, mihsapId});
}

bool clsMihsapTransfer::setAllChecked(bool checked)
{
    return temp_ && ServiceDb::exec(temp_, QStringLiteral("UPDATE tbl_mihsapYAæ SET xxCheck = ?"), {checked});
}

int clsMihsapTransfer::documentCount() const
{
    if (!temp_)
        return 0;
    return ServiceDb::value(temp_, QStringLiteral("SELECT COUNT(*) FROM tbl_mihsapYAæ WHERE fld_str_mihsapIDæ IS NOT NULL")).toInt();
}

void clsMihsapTransfer::prNumbersRestore(QString &taxNumber, QString &identityNumber)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    taxNumber.remove(blanks);
    identityNumber.remove(blanks);
    if (taxNumber.size() != 10 || !digits.match(taxNumber).hasMatch())
        taxNumber.clear();
    if (identityNumber.size() != 11 || !digits.match(identityNumber).hasMatch())
        identityNumber.clear();
}

QStringList clsMihsapTransfer::prMihsapNewHspPlan()
{
    QX_TRACE("frmQxrWizard", "prMihsapNewHspPlan");
    QStringList opened;
    if (!temp_)
        return opened;
    const auto rs = ServiceDb::query(temp_, QStringLiteral("SELECT fld_str_hKodæ, fld_str_hAdiæ FROM tbl_mihsapHSæ ORDER BY fld_str_hKodæ"));
    for (const QVariantList &r : rs.rows) {
        QString code = mdlTool::gsHesapKodOnar(mtText(r.value(0)));
        if (code.isEmpty())
            continue;
        const bool exists = ServiceDb::value(year_, QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani WHERE [Hesap Kodu] = ?"), {code}).toInt() > 0;
        if (exists)
            continue;
        if (MdlMuhasebe::MUH_HesapKAYIT(code, mtAccountName(mtText(r.value(1))), QString(), QString(), QString(), false, false,
                                        year_, false))
            opened << code;
    }
    return opened;
}

int clsMihsapTransfer::prMihsapNewHspFeedback_int(const QStringList &accounts, const clsMihsap &who)
{
    QX_TRACE("frmQxrWizard", "prMihsapNewHspFeedback_int");
    QString message;
    return mdlWebApiQuxor::puMihsapCommand_int(message, QStringLiteral("mihsap[feedbackNewHesapPlan]"), who.pupTitle_str(),
                                               who.pupUserName_str(), who.pupPassword_str(), who.pupVkTckNo_str(),
                                               accounts.join(QLatin1Char(',')));
}

void clsMihsapTransfer::prMihsapAckIslem(const QString &documentsSql)
{
    QX_TRACE("frmQxrWizard", "prMihsapAckIslem");
    const auto rs = ServiceDb::query(temp_, documentsSql);
    for (const QVariantList &r : rs.rows) {
        QString title = mtText(r.value(5)).trimmed();
        if (title.isEmpty())
            continue;
        QString tax = mtText(r.value(7)), id = mtText(r.value(8));
        prNumbersRestore(tax, id);
        // A title or number already registered is left as it is.
        (void)MdlAcklm::AcklmIslem(0, false, title, QString(), tax, id, QString(), 52, 2, QString(), QString(), QString(), 0, QString());
    }
}

bool clsMihsapTransfer::prMihsapRemoveTransfer(const QString &mihsapId, QString *why)
{
    QX_TRACE("frmQxrWizard", "prMihsapRemoveTransfer");
    const QString prefix = QStringLiteral("mihsap{ mihsapId:") + mihsapId + QLatin1Char(' ');
    const auto rs = ServiceDb::query(year_, QStringLiteral("SELECT RowID, YevmiyeRowID, SpclTag FROM MUH_YevmiyeDetay WHERE SpclTag LIKE 'mihsap{%'"));
    if (!rs.ok) {
        if (why)
            *why = rs.error;
        return false;
    }
    QVariantList lines;
    QSet<qint64> vouchers;
    for (const QVariantList &r : rs.rows)
        if (mtText(r.value(2)).startsWith(prefix)) {
            lines << r.value(0);
            vouchers.insert(r.value(1).toLongLong());
        }
    if (vouchers.size() != 1) {
        if (why)
            *why = vouchers.isEmpty() ? QStringLiteral("önceki kaydı bulunamadı") : QStringLiteral("önceki kaydı birden çok fişte");
        return vouchers.isEmpty();
    }
    const qint64 voucher = *vouchers.begin();
    const QVariant date = ServiceDb::value(year_, QStringLiteral("SELECT Tarih FROM MUH_YevmiyeAna WHERE RowID = ?"), {voucher});
    const QVariant printed = ServiceDb::value(year_, QStringLiteral("SELECT MAX([Resmi Döküm Tarihi]) FROM MUH_Firma"), {}, 0);
    const QDate d = mtDate(date), p = mtDate(printed);
    if (p.isValid() && p > QDate(1899, 12, 30) && d.isValid() && d <= p) {
        if (why)
            *why = QStringLiteral("önceki kaydı resmi döküm tarihinden önce");
        return false;
    }
    ServiceDb::Transaction tx(year_);
    bool ok = tx.isActive();
    for (const QVariant &id : lines)
        ok = ok && ServiceDb::exec(year_, QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE RowID = ?"), {id});
    const auto left = ServiceDb::query(year_, QStringLiteral("SELECT BA, Tutar FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ?"), {voucher});
    ok = ok && left.ok;
    if (ok && !left.rows.isEmpty()) {
        double debit = 0, credit = 0;
        for (const QVariantList &r : left.rows)
            (r.value(0).toInt() == 0 ? debit : credit) += r.value(1).toDouble();
        ok = ServiceDb::exec(year_, QStringLiteral("UPDATE MUH_YevmiyeAna SET [Borç] = ?, [Alacak] = ? WHERE RowID = ?"),
                             {mdlMainLibrary::gf_dbl_round(debit, 2), mdlMainLibrary::gf_dbl_round(credit, 2), voucher});
    } else if (ok) {
        ok = ServiceDb::exec(year_, QStringLiteral("DELETE FROM MUH_YevmiyeAna WHERE RowID = ?"), {voucher});
    }
    ok = ok && tx.commit();
    if (!ok && why)
        *why = QStringLiteral("önceki kaydı silinemedi");
    return ok;
}

int clsMihsapTransfer::alreadyTaken(const QString &mihsapId, const QString &quxorId)
{
    const QString exact = tag(mihsapId, quxorId);
    if (takenOver_.contains(exact))
        return 1;
    const QString prefix = QStringLiteral("mihsap{ mihsapId:") + mihsapId + QLatin1Char(' ');
    bool earlier = false;
    for (const QString &t : std::as_const(takenOver_))
        if (t.startsWith(prefix)) {
            earlier = true;
            break;
        }
    if (!earlier)
        return 0;
    QString why;
    if (prMihsapRemoveTransfer(mihsapId, &why)) {
        for (auto it = takenOver_.begin(); it != takenOver_.end();)
            it = it->startsWith(prefix) ? takenOver_.erase(it) : std::next(it);
        return 0;
    }
    skipped_ << mihsapId + QStringLiteral(" (") + why + QLatin1Char(')');
    notFedBack_.insert(mihsapId);
    return 2;
}

bool clsMihsapTransfer::postLines(ClsMUH &m, const QString &mihsapId, const QString &quxorId, const QDate &date,
                                  const QString &evrakNo, const QString &party, int kind)
{
    const auto rs = ServiceDb::query(temp_, QStringLiteral("SELECT fld_str_hKodæ, fld_dbl_brcæ, fld_dbl_alcæ FROM tbl_mihsapYDæ "
                                                           "WHERE fld_str_mihsapIDæ = ?"),
                                     {mihsapId});
    if (!rs.ok)
        return false;
    const QString t = tag(mihsapId, quxorId);
    for (const QVariantList &r : rs.rows) {
        const double debit = r.value(1).toDouble(), credit = r.value(2).toDouble();
        m.setYD_hKod(mdlTool::gsHesapKodOnar(mtText(r.value(0))));
        m.setYD_ba(debit != 0 ? 0 : 1);
        m.setYD_tutar(debit != 0 ? debit : credit);
        m.setYD_tarih(date);
        m.setYD_no(evrakNo);
        m.setYD_ack(party);
        m.setYD_tur(kind);
        m.setYD_spclTag(t);
        if (m.YD_save(0) < 0)
            return false;
    }
    takenOver_.insert(t);
    return true;
}

namespace {

QString mtDescription(const MihsapAyar &a, const QString &kind, const QString &party, const QString &text)
{
    if (a.dateInterval != 0 || a.yaAciklama == 0)
        return kind;
    if (a.yaAciklama == 1)
        return party;
    if (!text.trimmed().isEmpty())
        return text;
    return a.yaAciklama2 == 1 ? kind : a.yaAciklama2 == 2 ? party : QString();
}

QString mtError(const ClsMUH &m)
{
    return QStringLiteral("Hata oluştu. Hata No:(") + QString::number(m.lastStatus().code) + QLatin1Char(')');
}

}  // namespace

int clsMihsapTransfer::postVoucher(QString &message, const QDate &date, const QString &description,
                                   const QList<QVariantList> &documents, int kind)
{
    ClsMUH m;
    m.setCNHsp(year_);
    m.setCN(year_);
    m.setInteractive(false);
    m.setYA_tarih(date);
    m.setYA_ack(description);
    if (m.YA_saveStart(0, false, true, QString()) == 0) {
        message = mtError(m);
        return 0;
    }
    for (const QVariantList &r : documents) {
        const QString id = mtText(r.value(0)), qid = mtText(r.value(1));
        if (alreadyTaken(id, qid) != 0)
            continue;
        if (!postLines(m, id, qid, mtDate(r.value(3)), mtText(r.value(4)), mtText(r.value(5)), kind)) {
            message = mtError(m);
            return 0;
        }
    }
    // A voucher left without lines is not kept.
    const qint32 saved = m.YA_saveEnd();
    if (saved == 0 && m.failed()) {
        message = mtError(m);
        return 0;
    }
    if (saved > 0)
        ++posted_;
    return 1;
}

int clsMihsapTransfer::prMihsapFisIslemDocs_int(QString &message, const QString &documentsSql, const MihsapAyar &a)
{
    QX_TRACE("frmQxrWizard", "prMihsapFisIslemDocs_int");
    const int kind = a.type == QLatin1String("banka") ? 8 : 4;
    const auto rs = ServiceDb::query(temp_, documentsSql);
    if (!rs.ok) {
        message = QStringLiteral("Hata oluştu. Hata No:(1)");
        return 0;
    }
    for (const QVariantList &r : rs.rows)
        if (postVoucher(message, mtDate(r.value(3)), mtDescription(a, mtText(r.value(2)), mtText(r.value(5)), mtText(r.value(6))),
                        {r}, kind)
            == 0)
            return 0;
    return 1;
}

int clsMihsapTransfer::prMihsapFisIslemDays_int(QString &message, const QString &documentsSql, const MihsapAyar &a)
{
    QX_TRACE("frmQxrWizard", "prMihsapFisIslemDays_int");
    const int kind = a.type == QLatin1String("banka") ? 8 : 4;
    const auto kinds = ServiceDb::query(temp_, QStringLiteral("SELECT DISTINCT fld_str_eTuræ FROM tbl_mihsapYAæ ORDER BY fld_str_eTuræ"));
    const auto periods = mdlTool::gDatePeriods(a.date1, a.date2, a.dateInterval);
    for (const QVariantList &k : kinds.rows) {
        const QString docKind = mtText(k.value(0));
        for (const mdlTool::Period &p : periods) {
            if (!p.start.isValid())
                continue;
            const auto rs = ServiceDb::query(
                temp_, documentsSql.section(QStringLiteral(" ORDER BY "), 0, 0)
                           + QStringLiteral(" AND fld_str_eTuræ = ? AND fld_dat_trhæ >= ? AND fld_dat_trhæ <= ?") + kMhOrder,
                {docKind, qx::dayNumber(p.start), qx::dayNumber(p.end)});
            if (!rs.ok) {
                message = QStringLiteral("Hata oluştu. Hata No:(1)");
                return 0;
            }
            if (!rs.rows.isEmpty() && postVoucher(message, p.end, docKind, rs.rows, kind) == 0)
                return 0;
        }
    }
    return 1;
}

int clsMihsapTransfer::prMihsapFeedback_int(QString &message, const MihsapAyar &a, const clsMihsap &who)
{
    QX_TRACE("frmQxrWizard", "prMihsapFeedback_int");
    QStringList ids;
    const auto rs = ServiceDb::query(temp_, kMhChosen + kMhOrder);
    for (const QVariantList &r : rs.rows) {
        const QString id = mtText(r.value(0));
        if (!notFedBack_.contains(id))
            ids << id;
    }
    const QString command = a.type == QLatin1String("banka") ? QStringLiteral("mihsap[feedbackBanka]")
                                                             : QStringLiteral("mihsap[feedbackFatura]");
    return mdlWebApiQuxor::puMihsapCommand_int(message, command, who.pupTitle_str(), who.pupUserName_str(), who.pupPassword_str(),
                                               who.pupVkTckNo_str(), QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']'));
}

int clsMihsapTransfer::prMihsapDataEnd_int(const MihsapAyar &a, const clsMihsap &who, QString &message, const Progress &progress)
{
    QX_TRACE("frmQxrWizard", "prMihsapDataEnd_int");
    message.clear();
    posted_ = 0;
    skipped_.clear();
    notFedBack_.clear();
    if (!temp_) {
        message = kMhFailed;
        return 0;
    }
    const QString chosen = kMhChosen + kMhOrder;
    const int count = ServiceDb::query(temp_, chosen).rows.size();
    if (progress)
        progress(QStringLiteral("Hesaplar kontrol ediliyor..."), 0, count);
    newAccounts_ = prMihsapNewHspPlan();
    if (!newAccounts_.isEmpty())
        prMihsapNewHspFeedback_int(newAccounts_, who);
    if (a.aciklama && a.type == QLatin1String("fatura")) {
        if (progress)
            progress(QStringLiteral("Açıklamalar kayıt ediliyor..."), 0, count);
        prMihsapAckIslem(chosen);
    }
    prMihsapAralikYaz(a.type, a.dateInterval);
    if (progress)
        progress(QStringLiteral("Fiş(ler) kayıt ediliyor..."), 0, count);
    const int rc = a.dateInterval != 0 ? prMihsapFisIslemDays_int(message, chosen, a) : prMihsapFisIslemDocs_int(message, chosen, a);
    if (rc == 0)
        return 0;
    const int fb = prMihsapFeedback_int(message, a, who);
    if (!skipped_.isEmpty())
        message += (message.isEmpty() ? QString() : QStringLiteral("\n"))
            + QStringLiteral("Aktarılmayan evraklar: ") + skipped_.join(QStringLiteral(", "));
    return fb;
}
