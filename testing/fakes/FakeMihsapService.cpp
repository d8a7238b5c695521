#include "testing/fakes/FakeMihsapService.h"

#include "common/formats/XmlNode.h"
#include "common/formats/mdlChlString.h"

#include <QtCore/QMutexLocker>

namespace quxor::testing {

namespace {

FakeReply fmReply(bool ok, const QString &message)
{
    const QString body = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><webApi><issucceded>%1</issucceded>"
                                        "<message>%2</message></webApi>")
                             .arg(ok ? 1 : 0)
                             .arg(message.toHtmlEscaped());
    return FakeReply::text(body.toUtf8(), 200, "application/xml; charset=utf-8");
}

}  // namespace

FakeMihsapService::FakeMihsapService(const QString &userName, const QString &password)
    : user_(userName), password_(password)
{
}

bool FakeMihsapService::start()
{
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
    c.credentialsEnciphered = marked("fld_str_userNameæ") && marked("fld_str_passwordæ");
    mdlChlString::puXmlUnpack(doc);
    c.userName = doc.childContent(QStringLiteral("parameters|fld_str_userNameæ"));
    c.password = doc.childContent(QStringLiteral("parameters|fld_str_passwordæ"));
    c.vkTckNo = doc.childContent(QStringLiteral("parameters|fld_str_vkTckNoæ"));
    c.title = doc.childContent(QStringLiteral("parameters|fld_str_titleæ"));
    c.data = doc.childContent(QStringLiteral("parameters|fld_str_dataæ"));
    c.accepted = c.credentialsEnciphered && c.userName == user_ && c.password == password_;
    {
        QMutexLocker lock(&mutex_);
        calls_.append(c);
    }
    if (!c.accepted)
        return fmReply(false, refusedText());
    if (c.command == QLatin1String("mihsap[sendHesapPlan]"))
        return fmReply(true, acceptedText(int(c.data.count(QLatin1Char('\n')))));
    return fmReply(true, QStringLiteral("İşlem tamamlandı."));
}

}  // namespace quxor::testing
