/*
 * Parses each posted request into a Gonderim, stores it and answers as last scripted. The request
 * handler and the test's calls share the list, the message and the drop flag under mutex_.
 */
#include "testing/fakes/FakeWebApiPortal.h"

#include "common/formats/clsWebApi.h"
#include "common/formats/XmlNode.h"

namespace quxor::testing {

bool FakeWebApiPortal::start()
{
    http_.route("POST", "/api", FakeHandler([this](const FakeRequest &r) {
                    clsWebApi doc;
                    doc.puLoad_lng(QString::fromUtf8(r.body));
                    Gonderim g;
                    QString komut = doc.puGetValue_var(QStringLiteral("header|command")).toString();
                    // "beyanname[" is 10 characters and the closing bracket one more:
                    // "beyanname[KDV1]" has 15, so 4 are taken from position 10. Any other command
                    // is still recorded, with an empty kod.
                    if (komut.startsWith(QLatin1String("beyanname[")) && komut.endsWith(QLatin1Char(']')))
                        g.kod = komut.mid(10, komut.size() - 11);
                    g.json = doc.puGetValue_var(QString::fromUtf8("parameters|fld_str_dataæ")).toString();
                    g.apiKey = doc.puGetValue_var(QString::fromUtf8("parameters|fld_str_apiKeyæ")).toString();
                    g.istek = r.body;
                    QMutexLocker lock(&mutex_);
                    // Stored before the drop is decided, so a request whose connection is broken
                    // off shows up in gonderimler() too.
                    gonderimler_ << g;
                    if (kopar_)
                        return FakeReply::dropped();
                    const QString body = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><webApi><issucceded>1</issucceded>"
                                                        "<message>") +
                                         qx::formats::xmlEscapeText(mesaj_) + QStringLiteral("</message></webApi>");
                    return FakeReply::text(body.toUtf8(), 200, "application/xml; charset=utf-8");
                }));
    return http_.start();
}

void FakeWebApiPortal::cevapla(const QString &mesaj)
{
    QMutexLocker lock(&mutex_);
    mesaj_ = mesaj;
    // Takes back an earlier kopar(); either choice holds until the other is called.
    kopar_ = false;
}

void FakeWebApiPortal::kopar()
{
    QMutexLocker lock(&mutex_);
    kopar_ = true;
}

QList<FakeWebApiPortal::Gonderim> FakeWebApiPortal::gonderimler() const
{
    QMutexLocker lock(&mutex_);
    return gonderimler_;
}

}  // namespace quxor::testing
