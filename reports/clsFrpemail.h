#pragma once
// One outgoing mail of the payroll library with its own engine report: the
// ten settings held in memory only (the password never leaves the object
// but to the mail server), sent through the engine's mail export as
// FRP_SendMail does, without touching the driver's current report.

#include "reports/MdlFastReport.h"

#include <QtCore/QString>

class clsFrpemail
{
public:
    clsFrpemail();
    ~clsFrpemail();
    clsFrpemail(const clsFrpemail &) = delete;
    clsFrpemail &operator=(const clsFrpemail &) = delete;

    void mailFrom(const QString &sender);
    // The port as text; it is read as a whole number when sending.
    void setServer(const QString &server, const QString &port, const QString &user, const QString &password,
                   const QString &sender);
    void setMessage(const QString &recipient, const QString &subject, const QString &message,
                    const QString &attachmentFile, const QString &attachmentName);
    // 0 sent; otherwise the engine's error number, its Turkish reason in
    // lastError(). Nothing is shown.
    long sendMail();

    // The object's own report, for the caller to fill before sending.
    MdlFastReport::ReportPtr report() const { return report_; }
    QString lastError() const { return lastError_; }

private:
    QString server_, port_, user_, password_, sender_;
    QString recipient_, subject_, message_, attachmentFile_, attachmentName_;
    MdlFastReport::ReportPtr report_;
    QString lastError_;
};
