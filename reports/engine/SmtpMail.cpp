/*
 * Checks a mail's fields, builds the message with libcurl's mime interface and hands it to the
 * server in one blocking call. The checks run before a curl handle exists, so their early returns
 * have nothing to free. After that the path is straight: set options, build envelope, headers and
 * parts, perform, release everything, and only then turn the result into a text. The helpers above
 * the method encode the subject, recognise a server on this machine and start libcurl.
 */
#include "reports/engine/SmtpMail.h"

#include <curl/curl.h>

#include <QtCore/QStringList>

namespace qxr {

namespace {

// Gives a header text in plain form when its characters all lie in 32..126; one character outside
// turns the whole text into a base64 word. "Fatura" stays as it is, "Şubat" becomes
// "=?UTF-8?B?xZ51YmF0?=".
QByteArray encodedWord(const QString &s)
{
    bool ascii = true;
    for (QChar c : s)
        if (c.unicode() > 126 || c.unicode() < 32)
            ascii = false;
    if (ascii)
        return s.toLatin1();
    return "=?UTF-8?B?" + s.toUtf8().toBase64() + "?=";
}

bool isLoopback(const QString &host)
{
    const QString h = host.trimmed().toLower();
    return h == QLatin1String("127.0.0.1") || h == QLatin1String("localhost") || h == QLatin1String("::1") ||
           h == QLatin1String("[::1]");
}

struct CurlInit
{
    // Runs through the static in send(), once per process and before the first handle; C++ makes
    // concurrent first calls wait for it.
    CurlInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

long SmtpMail::send(const MailMessage &m, QString *error)
{
    static CurlInit init;
    auto fail = [&](long code, const QString &why) {
        if (error)
            *error = why;
        // A failure must not come back as 0, which callers read as sent.
        return code ? code : long(CURLE_SEND_ERROR);
    };
    QString host = m.server.trimmed();
    if (host.isEmpty())
        return fail(CURLE_URL_MALFORMAT, QStringLiteral("Posta sunucusu verilmemiş"));
    if (host.contains(QLatin1String("://")))
        host = host.section(QLatin1String("://"), 1);
    if (m.port <= 0 || m.port > 65535)
        return fail(CURLE_URL_MALFORMAT, QStringLiteral("Posta sunucusunun kapı numarası geçersiz: %1").arg(m.port));
    // Commas become semicolons so that one split serves both. Blank pieces are dropped: "a; b,,"
    // gives a and b, and a field of separators alone is refused as empty.
    QStringList rcpts;
    for (const QString &r : QString(m.recipient).replace(QLatin1Char(','), QLatin1Char(';')).split(QLatin1Char(';')))
        if (!r.trimmed().isEmpty())
            rcpts << r.trimmed();
    if (rcpts.isEmpty())
        return fail(CURLE_SEND_ERROR, QStringLiteral("Alıcı adresi verilmemiş"));
    const QString from = m.sender.trimmed();
    if (from.isEmpty())
        return fail(CURLE_SEND_ERROR, QStringLiteral("Gönderen adresi verilmemiş"));
    const QStringList addresses = QStringList(rcpts) << from;
    // Sender and recipients are written between angle brackets, on header lines too. A line break
    // inside one would start a new header line, and a bracket would end the address early.
    for (const QString &a : addresses)
        if (a.contains(QLatin1Char('\r')) || a.contains(QLatin1Char('\n')) || a.contains(QLatin1Char('<')) ||
            a.contains(QLatin1Char('>')))
            return fail(CURLE_SEND_ERROR, QStringLiteral("Posta adresi geçersiz: %1").arg(a));

    // From here to the cleanup after the transfer there must be no return, or the handle and the
    // lists leak.
    CURL *curl = curl_easy_init();
    if (!curl)
        return fail(CURLE_FAILED_INIT, QStringLiteral("Posta gönderimi başlatılamadı"));
    // libcurl writes here during the transfer, so it has to outlive the handle. Zeroed, an empty
    // buffer later means that libcurl left no detail.
    char errbuf[CURL_ERROR_SIZE] = {0};
    const bool implicitTls = m.port == 465;
    const QByteArray url = QStringLiteral("%1://%2:%3").arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                                           host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('['))
                                                               ? QStringLiteral("[%1]").arg(host) : host)
                               .arg(m.port).toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, m.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    // TRY goes on unencrypted when the server offers no STARTTLS; ALL ends the transfer with
    // CURLE_USE_SSL_FAILED, which has its own text below.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, isLoopback(host) ? long(CURLUSESSL_TRY) : long(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray user = m.user.toUtf8(), pass = m.password.toUtf8();
    // Without a user name no login is set up and a given password is ignored.
    if (!m.user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, pass.constData());
    }
    const QByteArray fromAddr = "<" + from.toUtf8() + ">";
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, fromAddr.constData());
    curl_slist *rcptList = nullptr;
    QList<QByteArray> rcptBytes;
    for (const QString &r : rcpts) {
        rcptBytes << ("<" + r.toUtf8() + ">");
        rcptList = curl_slist_append(rcptList, rcptBytes.back().constData());
    }
    // libcurl keeps the pointer and does not copy the list, so it may be freed only after the
    // transfer. The same holds for the header list.
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcptList);

    curl_slist *headers = nullptr;
    // These lines are what the reader sees; delivery follows the envelope set above. The To line
    // names every recipient to all the others.
    const QByteArray hFrom = "From: <" + from.toUtf8() + ">";
    QStringList bracketed;
    for (const QString &r : rcpts)
        bracketed << QLatin1Char('<') + r + QLatin1Char('>');
    const QByteArray hTo = "To: " + bracketed.join(QStringLiteral(", ")).toUtf8();
    QString subject = m.subject;
    // Must come before the encoding: a line break lies below 32 and would push an otherwise plain
    // subject into base64.
    subject.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray hSubject = "Subject: " + encodedWord(subject);
    headers = curl_slist_append(headers, hFrom.constData());
    headers = curl_slist_append(headers, hTo.constData());
    headers = curl_slist_append(headers, hSubject.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    curl_mime *mime = curl_mime_init(curl);
    curl_mimepart *part = curl_mime_addpart(mime);
    const QByteArray body = m.text.toUtf8();
    curl_mime_data(part, body.constData(), size_t(body.size()));
    curl_mime_type(part, "text/plain; charset=UTF-8");
    // Base64 keeps the UTF-8 text within ASCII, so nothing depends on the server taking 8-bit
    // mail.
    curl_mime_encoder(part, "base64");
    QList<QByteArray> keep;
    for (const MailAttachment &a : m.attachments) {
        curl_mimepart *ap = curl_mime_addpart(mime);
        // The explicit size lets contents with zero bytes through whole.
        curl_mime_data(ap, a.data.constData(), size_t(a.data.size()));
        // Names and types go into part headers: no line breaks or quotes there.
        QString shown = a.name;
        for (QChar bad : {QLatin1Char('\r'), QLatin1Char('\n'), QLatin1Char('"'), QLatin1Char('\\')})
            shown.remove(bad);
        QString type = a.mimeType;
        type.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        // Name first, type second: the two calls below pick them by their place from the end. A
        // name with nothing left in it is sent as "ek".
        keep << (shown.trimmed().isEmpty() ? QByteArray("ek") : shown.toUtf8()) << type.toUtf8();
        curl_mime_filename(ap, keep[keep.size() - 2].constData());
        curl_mime_type(ap, keep.back().constData());
        curl_mime_encoder(ap, "base64");
    }
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);

    const CURLcode rc = curl_easy_perform(curl);
    // Stays 0 when no server reply arrived. It has to be read before the cleanup destroys the
    // handle.
    long smtpCode = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &smtpCode);
    curl_mime_free(mime);
    curl_slist_free_all(headers);
    curl_slist_free_all(rcptList);
    curl_easy_cleanup(curl);
    if (rc == CURLE_OK)
        return 0;
    QString why;
    switch (rc) {
    case CURLE_LOGIN_DENIED: why = QStringLiteral("Posta sunucusu kullanıcı adını veya şifreyi kabul etmedi"); break;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST: why = QStringLiteral("Posta sunucusuna bağlanılamadı (%1)").arg(host); break;
    case CURLE_USE_SSL_FAILED: why = QStringLiteral("Posta sunucusu şifreli bağlantı (TLS) sunmuyor"); break;
    case CURLE_PEER_FAILED_VERIFICATION: why = QStringLiteral("Posta sunucusunun sertifikası doğrulanamadı"); break;
    case CURLE_OPERATION_TIMEDOUT: why = QStringLiteral("Posta sunucusu zamanında yanıt vermedi"); break;
    default: why = QStringLiteral("Posta gönderilemedi"); break;
    }
    QString detail = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc)).trimmed();
    // The guard matters: replacing an empty text would put the stars between all the characters.
    if (!m.password.isEmpty())
        detail.replace(m.password, QStringLiteral("***"));
    if (smtpCode)
        detail += QStringLiteral(" (SMTP %1)").arg(smtpCode);
    if (error)
        *error = QStringLiteral("%1: %2").arg(why, detail);
    return long(rc);
}

}  // namespace qxr
