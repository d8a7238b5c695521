/*
 * Wraps each web API operation in a synchronous call that returns a status code or a text. A
 * function fills a WqRequest, posts its document through mdlWebApi::post with its own time-out in
 * seconds, and reduces the Reply to an int plus output strings. Checks of the input and the
 * enciphering of credentials come before the post, so a refusal at that stage returns 0 and sends
 * nothing. A result of 0 therefore covers refusals made here as well as a missing answer. wqItem
 * picks single items out of an answered reply, while two of the senders hand back the raw body
 * instead.
 */
#include "common/formats/mdlWebApiQuxor.h"

#include "common/formats/FormatsSettings.h"
#include "common/formats/clsWebApi.h"
#include "common/formats/mdlWebApi.h"
#include "common/helpers/mdlTracing.h"

namespace mdlWebApiQuxor {

namespace {

// Request document whose header is complete once constructed. The module item is left out
// altogether when empty, not sent as a blank item. Parameters live under their own branch, so
// "header|version" and "parameters|version" can stand side by side in one request.
struct WqRequest {
    clsWebApi doc;
    WqRequest(const QString &command, const QString &module = QString(), const QString &program = QStringLiteral("quxor"),
              const QString &version = QStringLiteral("1"))
    {
        doc.puSet_lng(QStringLiteral("header|version"), version);
        doc.puSet_lng(QStringLiteral("header|program"), program);
        if (!module.isEmpty())
            doc.puSet_lng(QStringLiteral("header|module"), module);
        doc.puSet_lng(QStringLiteral("header|command"), command);
    }
    // True only when puSet_lng reports 1. Callers that pass crypto = true have to look at the
    // result, because a false there must stop the post; for plain parameters most callers ignore
    // it.
    bool param(const QString &name, const QVariant &value, bool crypto = false)
    {
        return doc.puSet_lng(QStringLiteral("parameters|") + name, value, crypto ? 1 : 0) == 1;
    }
};

// 5 March 2024 becomes "20240305". An invalid date becomes a null string, and the callers still
// set the parameter with it.
QString wqDay(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

// The answered test guards the pointer: a Reply without an answer may hold no document, and
// reading it would dereference null. Such a reply yields an empty string, the same as an empty
// item.
QString wqItem(const mdlWebApi::Reply &r, const char *name, bool asMarkup = false)
{
    return r.answered ? r.document->puGetValue_var(QString::fromLatin1(name), asMarkup).toString() : QString();
}

// Only the user name and password are enciphered; tax number and title go as they are. The chain
// stops at the first parameter that fails, which leaves the request half filled, so on false the
// caller has to drop it.
bool wqCredentials(WqRequest &q, const QString &title, const QString &user, const QString &pass, const QString &vkn)
{
    return q.param(QStringLiteral("fld_str_userNameæ"), user, true) && q.param(QStringLiteral("fld_str_passwordæ"), pass, true)
        && q.param(QStringLiteral("fld_str_vkTckNoæ"), vkn) && q.param(QStringLiteral("fld_str_titleæ"), title);
}

// The document service's fetch waits this long (setting WebApi/MihsapTimeout,
// seconds; 30 when unset or not a positive number).
int wqMihsapTimeout()
{
    // toInt clears ok for an empty text, "abc" or "12.5", while "0" and "-5" parse but fail the s
    // > 0 test; all of them give 30. " 45 " is trimmed and gives 45.
    bool ok = false;
    const int s = qx::formats::settingValue(QStringLiteral("WebApi"), QStringLiteral("MihsapTimeout")).trimmed().toInt(&ok);
    return ok && s > 0 ? s : 30;
}

// The text tells the user that nothing was sent, so it fits only on paths that return before the
// post.
const QString kWqCipherFailed = QStringLiteral("Kimlik bilgileri şifrelenemedi; gönderim yapılmadı.");

}  // namespace

// No answer, a status other than 1 and an empty value all look the same to the caller: an empty
// string.
QString puBackground_str()
{
    QX_TRACE("mdlWebApiQuxor", "puBackground_str");
    WqRequest q(QStringLiteral("background"));
    const auto r = mdlWebApi::post(q.doc, 5);
    return r.answered && r.status == 1 ? wqItem(r, "value").trimmed() : QString();
}

int puDownloadList_int(const QString &version, QString &values)
{
    QX_TRACE("mdlWebApiQuxor", "puDownloadList_int");
    // Cleared before anything can fail, so a caller never finds an earlier call's text beside an
    // error code.
    values.clear();
    WqRequest q(QStringLiteral("download[list]"));
    // The section is no part of the WqRequest constructor, so it is set on the document directly.
    q.doc.puSet_lng(QStringLiteral("header|section"), QStringLiteral("Quxor21"));
    q.param(QStringLiteral("version"), version);
    const auto r = mdlWebApi::post(q.doc, 5);
    // Keeps 1 reserved for the case where values was filled: an answered status 2 is returned as
    // 2, but a status of 1 without an answer would become 0.
    if (!r.answered || r.status != 1)
        return r.status == 1 ? 0 : r.status;
    values = wqItem(r, "values");
    return 1;
}

int puDownloadProcess_int(const QString &version, QString &values)
{
    QX_TRACE("mdlWebApiQuxor", "puDownloadProcess_int");
    values.clear();
    WqRequest q(QStringLiteral("download[process]"));
    q.doc.puSet_lng(QStringLiteral("header|section"), QStringLiteral("Quxor21"));
    q.param(QStringLiteral("version"), version);
    const auto r = mdlWebApi::post(q.doc, 30);
    if (!r.answered || r.status != 1)
        return r.status == 1 ? 0 : r.status;
    // Unlike the list above, this item is read with asMarkup set.
    values = wqItem(r, "values", true);
    return 1;
}

// With status 1 the result is the number found in the reply's values, so " 4 " gives 4 and a text
// that is no number gives 0. With any other status the result is that status itself.
int puDownloaderQueue_int(const QString &command, const QString &beginOrEnd)
{
    QX_TRACE("mdlWebApiQuxor", "puDownloaderQueue_int");
    WqRequest q(command.trimmed().toLower(), QString(), QStringLiteral("quxor[downloader]"));
    q.param(QStringLiteral("queue"), beginOrEnd.trimmed().toLower());
    const auto r = mdlWebApi::post(q.doc, 5);
    if (!r.answered || r.status != 1)
        return r.answered ? r.status : 0;
    bool ok = false;
    const int v = wqItem(r, "values").trimmed().toInt(&ok);
    return ok ? v : 0;
}

int puBeyannameGonder_int(const QString &portalCode, const QString &jsonText, const QString &apiKey, QString &message)
{
    QX_TRACE("mdlWebApiQuxor", "puBeyannameGonder_int");
    message.clear();
    // The normalised code becomes part of the command, so " KDV1 " is posted as "beyanname[kdv1]".
    // The list of known codes keeps other text out of the command name; the error message quotes
    // the input as it was typed.
    const QString code = portalCode.trimmed().toLower();
    if (code != QLatin1String("kdv1") && code != QLatin1String("kdv2") && code != QLatin1String("kdv4")
        && code != QLatin1String("muhsgk")) {
        message = QStringLiteral("Tanınmayan beyanname türü: %1").arg(portalCode);
        return 0;
    }
    WqRequest q(QStringLiteral("beyanname[") + code + QLatin1Char(']'));
    if (!q.param(QStringLiteral("fld_str_apiKeyæ"), apiKey, true)) {
        message = kWqCipherFailed;
        return 0;
    }
    q.param(QStringLiteral("fld_str_dataæ"), jsonText);
    const auto r = mdlWebApi::post(q.doc, 60);
    if (!r.answered)
        return 0;
    // Status 1 with the message "Tamam" reads "1 - Tamam"; without a message it is just "1".
    message = QString::number(r.status) + (r.message.isEmpty() ? QString() : QStringLiteral(" - ") + r.message);
    return r.status;
}

int puEDefterDurum_int(QString &message, const QString &endPoint, const QString &userName, const QString &password,
                       const QString &bookReference, QString &replyData)
{
    QX_TRACE("mdlWebApiQuxor", "puEDefterDurum_int");
    replyData.clear();
    // The user name is tested trimmed but sent as given. The password is tested untrimmed, so one
    // made of blanks is accepted.
    if (userName.trimmed().isEmpty()) {
        message = QStringLiteral("Kullanıcı Adı Girilmeli!");
        return 0;
    }
    if (password.isEmpty()) {
        message = QStringLiteral("Şifre Girilmeli!");
        return 0;
    }
    WqRequest q(QStringLiteral("edefter[durum]"));
    if (!q.param(QStringLiteral("fld_str_userNameæ"), userName, true) || !q.param(QStringLiteral("fld_str_passwordæ"), password, true)) {
        message = kWqCipherFailed;
        return 0;
    }
    q.param(QStringLiteral("fld_str_endPointæ"), endPoint);
    q.param(QStringLiteral("fld_str_referenceæ"), bookReference);
    const auto r = mdlWebApi::post(q.doc, 30);
    message = r.message;
    if (!r.answered)
        return 0;
    // Log items are handed over for status 1 only; for other statuses the caller has the returned
    // code and the message.
    if (r.status == 1)
        replyData = wqItem(r, "logitems", true);
    return r.status;
}

int puEDefterGonderIce_int(QString &message, const QString &csvText, const QString &userName, const QString &password,
                           const QString &taxId, const QDate &firstDay, const QDate &lastDay)
{
    QX_TRACE("mdlWebApiQuxor", "puEDefterGonderIce_int");
    WqRequest q(QStringLiteral("edefter[ice]"));
    if (!wqCredentials(q, QString(), userName, password, taxId)) {
        message = kWqCipherFailed;
        return 0;
    }
    q.param(QStringLiteral("fld_str_beginDateæ"), wqDay(firstDay));
    q.param(QStringLiteral("fld_str_endDateæ"), wqDay(lastDay));
    q.param(QStringLiteral("fld_str_dataæ"), csvText);
    const auto r = mdlWebApi::post(q.doc, 120);
    message = r.message;
    // Statuses other than 1 collapse to 0 here, so the details of a refusal are found only in
    // message.
    return r.answered && r.status == 1 ? 1 : 0;
}

int puEDefterGonderUyumsoft_int(QString &message, const QString &endPoint, const QString &csvText,
                                const QString &userName, const QString &password, const QString &taxId,
                                const QDate &firstDay, const QDate &lastDay, QString &replyData)
{
    QX_TRACE("mdlWebApiQuxor", "puEDefterGonderUyumsoft_int");
    replyData.clear();
    // Only these two integrators are accepted, and the lower-case name goes into the command: "
    // UyumBilgi " gives "edefter[uyumbilgi]".
    const QString ep = endPoint.trimmed().toLower();
    if (ep != QLatin1String("uyumbilgi") && ep != QLatin1String("uyumkurumsal")) {
        message = QStringLiteral("Tanınmayan entegratör adresi: %1").arg(endPoint);
        return 0;
    }
    WqRequest q(QStringLiteral("edefter[") + ep + QLatin1Char(']'));
    if (!wqCredentials(q, QString(), userName, password, taxId)) {
        message = kWqCipherFailed;
        return 0;
    }
    // The tax number travels twice, once among the credentials and once as the file name.
    q.param(QStringLiteral("fld_str_fileNameæ"), taxId);
    q.param(QStringLiteral("fld_str_beginDateæ"), wqDay(firstDay));
    q.param(QStringLiteral("fld_str_endDateæ"), wqDay(lastDay));
    q.param(QStringLiteral("fld_str_dataæ"), csvText);
    const auto r = mdlWebApi::post(q.doc, 120);
    message = r.message;
    if (!r.answered)
        return 0;
    // The whole body is passed on before the status is judged, so a refused upload returns 0 and
    // still delivers the reply text.
    replyData = r.body;
    return r.status == 1 ? 1 : 0;
}

int puMihsapGetData_int(QString &message, const QString &kind, const QString &title, const QString &userName,
                        const QString &password, const QString &taxOrIdNumber, const QDate &firstDate,
                        const QDate &lastDate, QString &data, clsHttpEvents *events)
{
    QX_TRACE("mdlWebApiQuxor", "puMihsapGetData_int");
    data.clear();
    // The kind only selects one of two fixed commands and is not itself sent. An unknown kind
    // leaves before a request is built.
    const QString k = kind.trimmed().toLower();
    QString command;
    if (k == QLatin1String("fatura"))
        command = QStringLiteral("mihsap[getFaturaData]");
    else if (k == QLatin1String("banka"))
        command = QStringLiteral("mihsap[getBankaData]");
    else {
        message = QStringLiteral("Tanınmayan veri türü: %1").arg(kind);
        return 0;
    }
    WqRequest q(command, QStringLiteral("muh"));
    if (!wqCredentials(q, title, userName, password, taxOrIdNumber)) {
        message = kWqCipherFailed;
        return 0;
    }
    q.param(QStringLiteral("fld_str_beginDateæ"), wqDay(firstDate));
    q.param(QStringLiteral("fld_str_endDateæ"), wqDay(lastDate));
    const auto r = mdlWebApi::post(q.doc, wqMihsapTimeout(), events);
    message = r.message;
    if (!r.answered)
        return 0;
    // Filled for any answered reply, whatever its status, so the caller has to check the returned
    // status before using data.
    data = wqItem(r, "data", true);
    return r.status;
}

int puMihsapCommand_int(QString &message, const QString &command, const QString &title, const QString &userName,
                        const QString &password, const QString &taxOrIdNumber, const QString &data,
                        clsHttpEvents *events)
{
    QX_TRACE("mdlWebApiQuxor", "puMihsapCommand_int");
    // Trimmed but not lower-cased, because command names such as "mihsap[getBankaData]" carry
    // capitals.
    WqRequest q(command.trimmed(), QStringLiteral("muh"));
    if (!wqCredentials(q, title, userName, password, taxOrIdNumber)) {
        message = kWqCipherFailed;
        return 0;
    }
    q.param(QStringLiteral("fld_str_dataæ"), data);
    const auto r = mdlWebApi::post(q.doc, 30, events);
    message = r.message;
    return r.answered ? r.status : 0;
}

int puMihsapSendHesapPlan_int(QString &message, const QString &title, const QString &userName,
                              const QString &password, const QString &taxNumber, const QString &data,
                              QString &replyData)
{
    QX_TRACE("mdlWebApiQuxor", "puMihsapSendHesapPlan_int");
    replyData.clear();
    WqRequest q(QStringLiteral("mihsap[sendHesapPlan]"), QStringLiteral("muh"));
    if (!wqCredentials(q, title, userName, password, taxNumber)) {
        message = kWqCipherFailed;
        return 0;
    }
    q.param(QStringLiteral("fld_str_dataæ"), data);
    const auto r = mdlWebApi::post(q.doc, 30);
    message = r.message;
    if (!r.answered)
        return 0;
    // The raw body is returned for each answered status, not just for success.
    replyData = r.body;
    return r.status;
}

}  // namespace mdlWebApiQuxor
