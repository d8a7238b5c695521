/*
 * Holds the settings of one mail as plain text and hands them, with the object's report, to the
 * engine's mail export. The setters store without checking; sendMail checks the port, sends and
 * drops the prepared pages.
 */
#include "reports/clsFrpemail.h"

#include "common/helpers/mdlTracing.h"
#include "reports/engine/ReportObjects.h"

clsFrpemail::clsFrpemail() : report_(std::make_shared<qxr::Report>())
{
    report_->clear();
}

clsFrpemail::~clsFrpemail()
{
    report_->clear();
}

void clsFrpemail::mailFrom(const QString &sender) { sender_ = sender; }

void clsFrpemail::setServer(const QString &server, const QString &port, const QString &user, const QString &password,
                            const QString &sender)
{
    // The sender given to mailFrom is replaced here, so the later of the two calls counts.
    server_ = server;
    port_ = port;
    user_ = user;
    password_ = password;
    sender_ = sender;
}

void clsFrpemail::setMessage(const QString &recipient, const QString &subject, const QString &message,
                             const QString &attachmentFile, const QString &attachmentName)
{
    recipient_ = recipient;
    subject_ = subject;
    message_ = message;
    attachmentFile_ = attachmentFile;
    attachmentName_ = attachmentName;
}

long clsFrpemail::sendMail()
{
    QX_TRACE_ARGS("clsFrpemail", "sendMail", gf_str_traceParam("server", server_), gf_str_traceParam("port", port_),
                  gf_str_traceParam("user", user_), gf_str_traceParam("recipient", recipient_));
    bool ok = false;
    const long port = port_.trimmed().toLong(&ok);
    long rc = 0;
    // An empty port, "abc", 0 or 65536 ends here without a call to the engine; " 587 " passes as
    // 587.
    if (!ok || port <= 0 || port > 65535) {
        // libcurl's number for an address it cannot use.
        rc = 3;
        lastError_ = QStringLiteral("Posta sunucusunun kapı numarası geçersiz: '%1'").arg(port_);
    } else {
        rc = MdlFastReport::FRP_MailReport(report_, server_, port, user_, password_, sender_, recipient_, subject_,
                                           message_, attachmentFile_, attachmentName_, &lastError_);
    }
    // Dropped after a failure too, so the next send starts without these pages.
    report_->prepared.clear();
    return rc;
}
