#include "testing/fakes/FakeEsmmService.h"

#include "common/formats/clsWebApi.h"
#include "common/formats/XmlNode.h"

namespace quxor::testing {

namespace {

QString esc(const QString &s) { return qx::formats::xmlEscapeText(s); }

}  // namespace

QByteArray FakeEsmmService::samplePdf()
{
    // One page with a line of text: enough for a viewer to show (the reader rebuilds the missing table).
    const QByteArray text = "BT /F1 14 Tf 20 160 Td (E-SMM Serbest Meslek Makbuzu) Tj 0 -24 Td (SMM2024 - Test) Tj ET";
    return QByteArrayLiteral("%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                             "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 300 200]/Resources<</Font<</F1 5 0 R>>>>/Contents 4 0 R>>endobj\n"
                             "4 0 obj<</Length ") +
           QByteArray::number(text.size()) + QByteArrayLiteral(">>stream\n") + text +
           QByteArrayLiteral("\nendstream endobj\n5 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>endobj\n"
                             "trailer<</Root 1 0 R>>\n%%EOF\n");
}

bool FakeEsmmService::start()
{
    http_.route("POST", "/api", FakeHandler([this](const FakeRequest &r) {
                    clsWebApi doc;
                    doc.puLoad_lng(QString::fromUtf8(r.body));
                    Request q;
                    q.command = doc.puGetValue_var(QStringLiteral("command")).toString();
                    q.contractor = doc.puGetValue_var(QString::fromUtf8("parameters|fld_str_contractoræ")).toString();
                    q.apiKey = doc.puGetValue_var(QString::fromUtf8("parameters|fld_str_apiKeyæ")).toString();
                    q.guid = doc.puGetValue_var(QString::fromUtf8("parameters|fld_str_guidæ")).toString();
                    const QString sentUuid = doc.puGetValue_var(QStringLiteral("parameters|receipt|uuid")).toString();
                    q.body = r.body;
                    QMutexLocker lock(&mutex_);
                    requests_ << q;
                    const Script s = script_;
                    FakeReply reply;
                    if (s.notADocument) {
                        reply = FakeReply::text("Servis geçici olarak kullanılamıyor", 200);
                    } else {
                        QString status = QStringLiteral("1"), title, message = s.message;
                        QList<std::pair<QString, QString>> data;
                        if (s.refuse) {
                            status = QStringLiteral("0");
                            title = QStringLiteral("Belge reddedildi");
                            message = QStringLiteral("Alıcı bilgileri hatalı");
                            data = {{QStringLiteral("errorcode"), QStringLiteral("E102")},
                                    {QStringLiteral("field"), QStringLiteral("customer|taxOffice")}};
                        } else if (q.command.endsWith(QLatin1String("upload"))) {
                            const QString number = s.documentNumber.isEmpty()
                                                       ? QStringLiteral("SMM2024%1").arg(++counter_, 9, 10, QLatin1Char('0'))
                                                       : s.documentNumber;
                            data = {{QStringLiteral("uuid"), s.foreignUuid.isEmpty() ? sentUuid : s.foreignUuid},
                                    {QStringLiteral("documentnumber"), number}};
                        } else if (q.command.endsWith(QLatin1String("getStatus"))) {
                            data = {{QStringLiteral("documentstatus"), s.documentStatus}};
                        } else if (q.command.endsWith(QLatin1String("download"))) {
                            data = {{QStringLiteral("pdfData"), QString::fromLatin1(samplePdf().toBase64())}};
                        } else if (!q.command.endsWith(QLatin1String("cancel"))) {
                            status = QStringLiteral("0");
                            title = QStringLiteral("Bilinmeyen komut");
                        }
                        QString body;
                        if (s.json) {
                            QStringList members;
                            for (const auto &[k, v] : data)
                                members << QStringLiteral("\"%1\":\"%2\"").arg(k, v);
                            body = QStringLiteral("{\"status\":%1,\"title\":\"%2\",\"message\":\"%3\",\"data\":{%4}}")
                                       .arg(status, title, message, members.join(u','));
                        } else {
                            QString inner;
                            for (const auto &[k, v] : data)
                                inner += u'<' + k + u'>' + esc(v) + QStringLiteral("</") + k + u'>';
                            body = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><webApi><status>") + status +
                                   QStringLiteral("</status><title>") + esc(title) + QStringLiteral("</title><message>") +
                                   esc(message) + QStringLiteral("</message><data>") + inner + QStringLiteral("</data></webApi>");
                        }
                        reply = s.json ? FakeReply::json(body.toUtf8())
                                       : FakeReply::text(body.toUtf8(), 200, "application/xml; charset=utf-8");
                    }
                    reply.delayMs = s.delayMs;
                    return reply;
                }));
    return http_.start();
}

void FakeEsmmService::setScript(const Script &s)
{
    QMutexLocker lock(&mutex_);
    script_ = s;
}

QList<FakeEsmmService::Request> FakeEsmmService::requests() const
{
    QMutexLocker lock(&mutex_);
    return requests_;
}

void FakeEsmmService::clearRequests()
{
    QMutexLocker lock(&mutex_);
    requests_.clear();
}

}  // namespace quxor::testing
