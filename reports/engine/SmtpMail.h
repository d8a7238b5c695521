#pragma once
// Sends one mail through SMTP (libcurl): a text message with attachments.
// Port 465 speaks TLS from the start; other ports ask for STARTTLS. TLS is
// required and the server's certificate and name are verified; only a
// server on this machine (127.0.0.1, ::1, localhost) may answer in plain text.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

namespace qxr {

struct MailAttachment
{
    QString name;       // shown name
    QByteArray data;    // contents
    QString mimeType = QStringLiteral("application/octet-stream");
};

struct MailMessage
{
    QString server;
    long port = 25;
    QString user;
    QString password;
    QString sender;
    QString recipient;  // several separated by ";" or ","
    QString subject;
    QString text;
    QList<MailAttachment> attachments;
    long timeoutSeconds = 60;
};

class SmtpMail
{
public:
    // 0 sent; otherwise libcurl's error number (never 0), with a Turkish
    // reason in `error`. The password never appears in the reason.
    static long send(const MailMessage &m, QString *error = nullptr);
};

}  // namespace qxr
