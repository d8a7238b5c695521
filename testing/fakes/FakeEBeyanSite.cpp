#include "testing/fakes/FakeEBeyanSite.h"

#include <QtCore/QMutexLocker>
#include <QtCore/QUrlQuery>

namespace quxor::testing {

namespace {

QString formValue(const QUrlQuery &q, const char *name)
{
    return q.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}

QByteArray cookieValue(const QByteArray &header, const QByteArray &name)
{
    for (QByteArray part : header.split(';')) {
        part = part.trimmed();
        if (part.startsWith(name + '='))
            return part.mid(name.size() + 1);
    }
    return QByteArray();
}

// The named file fields of a multipart form body.
QList<FakeEBeyanSite::Upload> fileParts(const FakeRequest &r)
{
    QList<FakeEBeyanSite::Upload> out;
    const QByteArray type = r.header("Content-Type");
    const int b = type.indexOf("boundary=");
    if (b < 0)
        return out;
    QByteArray boundary = type.mid(b + 9).trimmed();
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray sep = "--" + boundary;
    const QByteArray &body = r.body;
    qsizetype pos = body.indexOf(sep);
    while (pos >= 0) {
        const qsizetype start = pos + sep.size();
        if (body.mid(start, 2) == "--")
            break;
        const qsizetype next = body.indexOf("\r\n" + sep, start);
        if (next < 0)
            break;
        const QByteArray part = body.mid(start + 2, next - start - 2);
        const qsizetype headEnd = part.indexOf("\r\n\r\n");
        const QByteArray head = part.left(headEnd);
        const int fn = head.indexOf("filename=\"");
        const int nm = head.indexOf(" name=\"");
        if (headEnd >= 0 && fn >= 0 && nm >= 0) {
            FakeEBeyanSite::Upload u;
            u.fieldName = QString::fromUtf8(head.mid(nm + 7, head.indexOf('"', nm + 7) - nm - 7));
            u.fileName = QString::fromUtf8(head.mid(fn + 10, head.indexOf('"', fn + 10) - fn - 10));
            u.bytes = part.mid(headEnd + 4);
            out << u;
        }
        pos = next + 2;
    }
    return out;
}

const QByteArray kStyle = "<style>body{font-family:DejaVu Sans,sans-serif;margin:0;background:#f4f6fa}"
                          "#bar{background:#1d3f6e;color:#fff;padding:8px 12px}"
                          "#bar span{margin-right:18px;cursor:pointer}#bar a{color:#fff}#bar b{float:right;cursor:pointer}"
                          "#main{padding:12px}</style>";

}  // namespace

FakeEBeyanSite::FakeEBeyanSite(const QString &user, const QString &password, const QString &secondPassword)
    : user_(user), password_(password), second_(secondPassword)
{
}

bool FakeEBeyanSite::hasSession(const FakeRequest &r) const
{
    QMutexLocker lock(&mutex_);
    return !session_.isEmpty() && cookieValue(r.header("Cookie"), "sid") == session_;
}

FakeReply FakeEBeyanSite::page(const FakeRequest &r, const QByteArray &title, const QByteArray &body, bool needsLogin)
{
    {
        QMutexLocker lock(&mutex_);
        visited_ << QString::fromUtf8(r.path.left(r.path.indexOf('?') < 0 ? r.path.size() : r.path.indexOf('?')));
    }
    QByteArray html = "<!DOCTYPE html><html><head><meta charset='utf-8'><title>" + title + "</title>" + kStyle
                    + "</head><body>";
    if (needsLogin) {
        if (!hasSession(r))
            return FakeReply::html(html + "<div id='main'><p>Oturumunuz sona erdi.</p></div></body></html>");
        html += "<div id='bar'><span onclick=\"location='/beyanara.html'\">Beyanname Ara</span>"
                "<span onclick=\"location='/paketara.html'\">Paket Ara</span>"
                "<span onclick=\"location='/gonder.html'\">Paket Gönder</span>"
                "<a href='/cikis'><b>Güvenli Çıkış</b></a></div>";
    }
    return FakeReply::html(html + "<div id='main'>" + body + "</div></body></html>");
}

bool FakeEBeyanSite::start()
{
    http_.route("GET", "/", [this](const FakeRequest &r) {
        return page(r, "E-Beyanname",
                    "<h3>E-Beyanname Sistemi</h3><a href='/giris.html' target='_blank'>"
                    "<img alt='Giriş' width='90' height='30' style='background:#2d6'></a>",
                    false);
    });
    http_.route("GET", "/giris.html", [this](const FakeRequest &r) {
        return page(r, "Giriş",
                    "<form id='loginForm' method='post' action='/giris'>"
                    "Kullanıcı Kodu <input type='text' id='username' name='username'><br>"
                    "Parola <input type='password' id='password2' name='password2'><br>"
                    "Şifre <input type='password' id='password1' name='password1'><br>"
                    "<input type='image' src='/images/gt1.jpg' alt='Giriş Yap' width='60' height='20'></form>",
                    false);
    });
    http_.route("POST", "/giris", [this](const FakeRequest &r) {
        QByteArray body = r.body;
        body.replace('+', "%20");
        const QUrlQuery q(QString::fromLatin1(body));
        Login l{formValue(q, "username"), formValue(q, "password2"), formValue(q, "password1"), false};
        l.accepted = l.user == user_ && l.password == password_ && l.secondPassword == second_;
        QByteArray sid;
        {
            QMutexLocker lock(&mutex_);
            logins_ << l;
            if (l.accepted)
                session_ = sid = "s" + QByteArray::number(++sessions_);
        }
        if (!l.accepted)
            return page(r, "Giriş", "<p>Kullanıcı kodu veya parola hatalı.</p>", false);
        FakeReply reply = FakeReply::text({}, 302);
        reply.headers.append(qMakePair(QByteArray("Set-Cookie"), "sid=" + sid + "; Path=/"));
        reply.headers.append(qMakePair(QByteArray("Location"), QByteArray("/anasayfa.html")));
        return reply;
    });
    http_.route("GET", "/anasayfa.html", [this](const FakeRequest &r) {
        return page(r, "Ana Sayfa", "<p>Hoş geldiniz.</p>", true);
    });
    http_.route("GET", "/beyanara.html", [this](const FakeRequest &r) {
        return page(r, "Beyanname Arama", "<h3>Beyanname Arama</h3>", true);
    });
    http_.route("GET", "/paketara.html", [this](const FakeRequest &r) {
        return page(r, "Paket Arama", "<h3>Paket Arama</h3>", true);
    });
    http_.route("GET", "/gonder.html", [this](const FakeRequest &r) {
        return page(r, "Paket Gönder",
                    "<iframe src='/yukle.html' width='520' height='140' style='border:1px solid #99a'></iframe>", true);
    });
    http_.route("GET", "/yukle.html", [this](const FakeRequest &r) {
        if (!hasSession(r))
            return page(r, "", "<p>Oturumunuz sona erdi.</p>", false);
        return page(r, "Yükle",
                    "<form method='post' action='/yukle' enctype='multipart/form-data'>"
                    "Paket <input type='file' name='paket'> "
                    "<input type='button' name='gonderButton' value='Gönder' onclick='this.form.submit()'></form>",
                    false);
    });
    http_.route("POST", "/yukle", [this](const FakeRequest &r) {
        if (!hasSession(r))
            return page(r, "", "<p>Oturumunuz sona erdi.</p>", false);
        {
            QMutexLocker lock(&mutex_);
            uploads_ << fileParts(r);
        }
        return page(r, "Yüklendi",
                    "<p>Paket alındı.</p><input type='button' value='Kontrol Et' "
                    "onclick=\"top.location='/kontrol.html'\">",
                    false);
    });
    http_.route("GET", "/kontrol.html", [this](const FakeRequest &r) {
        {
            QMutexLocker lock(&mutex_);
            ++checks_;
        }
        return page(r, "Kontrol", "<p>Paketiniz kontrol edildi. Sonuç için <a href='/sonuc.html'>buraya</a> tıklayınız.</p>",
                    true);
    });
    http_.route("GET", "/sonuc.html", [this](const FakeRequest &r) {
        return page(r, "Sonuç", "<p>Gönderim tamamlandı.</p>", true);
    });
    http_.route("GET", "/cikis", [this](const FakeRequest &r) {
        {
            QMutexLocker lock(&mutex_);
            session_.clear();
        }
        return page(r, "Çıkış", "<p>Oturum kapatıldı.</p>", false);
    });
    http_.route("GET", "/duyurular.html", [this](const FakeRequest &r) {
        return page(r, "Duyurular", "<h3>Duyurular</h3><ul><li>Beyanname dönemi hatırlatması</li></ul>", false);
    });
    return http_.start();
}

QString FakeEBeyanSite::home() const
{
    return http_.baseUrl() + QLatin1Char('/');
}

bool FakeEBeyanSite::loggedIn() const
{
    QMutexLocker lock(&mutex_);
    return !session_.isEmpty();
}

void FakeEBeyanSite::endSession()
{
    QMutexLocker lock(&mutex_);
    session_.clear();
}

QList<FakeEBeyanSite::Login> FakeEBeyanSite::logins() const
{
    QMutexLocker lock(&mutex_);
    return logins_;
}

QList<FakeEBeyanSite::Upload> FakeEBeyanSite::uploads() const
{
    QMutexLocker lock(&mutex_);
    return uploads_;
}

QStringList FakeEBeyanSite::visited() const
{
    QMutexLocker lock(&mutex_);
    return visited_;
}

int FakeEBeyanSite::checksPressed() const
{
    QMutexLocker lock(&mutex_);
    return checks_;
}

}  // namespace quxor::testing
