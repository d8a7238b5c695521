/*
 * Answers the document service's XML commands through a FakeHttpService route. start() registers
 * answer() for POST /api; it parses the body, notes the enciphering marks, unpacks the fields,
 * logs the call and then replies by command. Test settings and the call log are shared with the
 * server thread under mutex_, while the expected user name and password are set once in the
 * constructor and read without it.
 */
#include "testing/fakes/FakeMihsapService.h"

#include "common/formats/XmlNode.h"
#include "common/formats/mdlChlString.h"

#include <QtCore/QMutexLocker>

namespace quxor::testing {

namespace {

// Success or refusal is told by issucceded in the body; the HTTP status is 200 either way. The
// message is filled in last, so a percent sign in it is not taken for a placeholder.
FakeReply fmReply(bool ok, const QString &message)
{
    const QString body = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><webApi><issucceded>%1</issucceded>"
                                        "<message>%2</message></webApi>")
                             .arg(ok ? 1 : 0)
                             .arg(message.toHtmlEscaped());
    return FakeReply::text(body.toUtf8(), 200, "application/xml; charset=utf-8");
}

QString fmEsc(const QString &s) { return s.toHtmlEscaped(); }

// Makes a quoted JSON string: a"b becomes "a\"b", and a line break becomes the two characters \n,
// so CSV texts of several lines stay valid inside a string.
QString fmJson(const QString &s)
{
    QString o;
    for (const QChar c : s) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            o += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\n'))
            o += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            o += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            o += QStringLiteral("\\t");
        else
            o += c;
    }
    return QLatin1Char('"') + o + QLatin1Char('"');
}

}  // namespace

// Replaces what was set for the kind before. A kind never set is served as a successful fetch with
// empty texts.
void FakeMihsapService::setDocuments(const QString &kind, const Documents &d)
{
    QMutexLocker lock(&mutex_);
    documents_.insert(kind, d);
}

void FakeMihsapService::setFormat(Format f)
{
    QMutexLocker lock(&mutex_);
    format_ = f;
}

void FakeMihsapService::setFetchDelayMs(int ms)
{
    QMutexLocker lock(&mutex_);
    delayMs_ = ms;
}

// Includes refused calls, since the log is written before the reply is decided.
QStringList FakeMihsapService::dataOf(const QString &command) const
{
    QMutexLocker lock(&mutex_);
    QStringList out;
    for (const Call &c : calls_)
        if (c.command == command)
            out << c.data;
    return out;
}

FakeMihsapService::FakeMihsapService(const QString &userName, const QString &password)
    : user_(userName), password_(password)
{
}

bool FakeMihsapService::start()
{
    // Registered before the server listens, so that no early request meets the 404 fallback.
    http_.route("POST", "/api", FakeHandler([this](const FakeRequest &r) { return answer(r); }));
    return http_.start();
}

QString FakeMihsapService::address() const { return http_.baseUrl() + QStringLiteral("/api"); }

QList<FakeMihsapService::Call> FakeMihsapService::calls() const
{
    QMutexLocker lock(&mutex_);
    return calls_;
}

QString FakeMihsapService::acceptedText(int accounts)
{
    return QStringLiteral("Hesap planı alındı (%1 hesap).").arg(accounts);
}

QString FakeMihsapService::refusedText() { return QStringLiteral("Kullanıcı adı veya şifre hatalı."); }

FakeReply FakeMihsapService::answer(const FakeRequest &req)
{
    qx::formats::XmlNode doc;
    // Bodies that are not XML and commands without the "mihsap[" start are turned away before the
    // log, so calls() does not show them.
    if (!doc.loadBytes(req.body))
        return FakeReply::text("bad request", 400);
    Call c;
    c.body = req.body;
    c.command = doc.childContent(QStringLiteral("header|command"));
    c.module = doc.childContent(QStringLiteral("header|module"));
    if (!c.command.startsWith(QLatin1String("mihsap[")))
        return FakeReply::text("unknown command", 404);
    const auto marked = [&](const char *name) {
        return doc.childByPath(QStringLiteral("parameters|") + QString::fromUtf8(name)).attr(QStringLiteral("_crypto"))
            == QLatin1String("1");
    };
    // Read before unpacking, so that it reflects the marks as they came over the wire. Both fields
    // must carry the mark.
    c.credentialsEnciphered = marked("fld_str_userNameæ") && marked("fld_str_passwordæ");
    (void)mdlChlString::puXmlUnpack(doc); // a node that does not unpack stays as it came: its fields then read empty
    c.userName = doc.childContent(QStringLiteral("parameters|fld_str_userNameæ"));
    c.password = doc.childContent(QStringLiteral("parameters|fld_str_passwordæ"));
    c.vkTckNo = doc.childContent(QStringLiteral("parameters|fld_str_vkTckNoæ"));
    c.title = doc.childContent(QStringLiteral("parameters|fld_str_titleæ"));
    c.data = doc.childContent(QStringLiteral("parameters|fld_str_dataæ"));
    // Correct credentials sent without the marks are refused as well.
    c.accepted = c.credentialsEnciphered && c.userName == user_ && c.password == password_;
    {
        // The block releases the mutex before the fetch branch locks it again; QMutex is not
        // recursive by default, so holding it on would deadlock.
        QMutexLocker lock(&mutex_);
        calls_.append(c);
    }
    if (!c.accepted)
        return fmReply(false, refusedText());
    if (c.command == QLatin1String("mihsap[getFaturaData]") || c.command == QLatin1String("mihsap[getBankaData]")) {
        QMutexLocker lock(&mutex_);
        const Documents d = documents_.value(c.command == QLatin1String("mihsap[getFaturaData]") ? QStringLiteral("fatura")
                                                                                                : QStringLiteral("banka"));
        FakeReply reply;
        if (format_ == Format::Json) {
            // The four texts go in through one arg() call, which does not search inserted text
            // again, so "%2" within a CSV text stays as it is.
            const QString body = QStringLiteral("{\"issucceded\":1,\"message\":\"Veriler alındı.\",\"data\":{\"notice\":%1,"
                                                "\"yevmiyeana\":%2,\"yevmiyedetay\":%3,\"hesapplan\":%4}}")
                                     .arg(fmJson(d.notice), fmJson(d.documents), fmJson(d.lines), fmJson(d.accounts));
            reply = FakeReply::json(body.toUtf8());
        } else {
            const QString body = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><webApi><issucceded>1</issucceded>"
                                                "<message>Veriler alındı.</message><data><notice>%1</notice><yevmiyeana>%2</yevmiyeana>"
                                                "<yevmiyedetay>%3</yevmiyedetay><hesapplan>%4</hesapplan></data></webApi>")
                                     .arg(fmEsc(d.notice), fmEsc(d.documents), fmEsc(d.lines), fmEsc(d.accounts));
            reply = FakeReply::text(body.toUtf8(), 200, "application/xml; charset=utf-8");
        }
        // The delay applies to accepted fetches alone; refusals and other commands are answered at
        // once.
        reply.delayMs = delayMs_;
        return reply;
    }
    // The account count is the number of line breaks in the data: three '\n' are reported as 3
    // accounts.
    if (c.command == QLatin1String("mihsap[sendHesapPlan]"))
        return fmReply(true, acceptedText(int(c.data.count(QLatin1Char('\n')))));
    return fmReply(true, QStringLiteral("İşlem tamamlandı."));
}

}  // namespace quxor::testing
