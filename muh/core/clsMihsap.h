#pragma once
// The outside document service (Mihsap) as seen from the taxpayer now open:
// the taxpayer's title and number and the office accountant's service
// account. The account belongs to the office, not the taxpayer: it sits on the
// accountant's record (SMM_Bilgileri) that the firm's "SM Kullanıcı Kodu" names.
//
// The password is deciphered here and kept only in this object's memory; no
// trace, log line or message ever carries it.

#include "common/data/DbConnection.h"
#include "common/helpers/ClsVals.h"

#include <QtCore/QString>

#include <memory>

class clsMihsap
{
public:
    // Loads at once from the firm values and the common definitions.
    clsMihsap(const ClsVals *firm, const qx::DbConnectionPtr &definitions);
    clsMihsap(const clsMihsap &) = delete;
    clsMihsap &operator=(const clsMihsap &) = delete;
    ~clsMihsap();

    // 1 when a service user name and a readable password were found.
    int pupAuthority_int() const { return authority_; }
    QString pupPassword_str() const { return password_; }
    // Digits only: the identity number for tax kind 0, the tax number for 1.
    QString pupVkTckNo_str() const { return vkTckNo_; }
    QString pupTitle_str() const { return title_; }
    QString pupUserName_str() const { return userName_; }

private:
    int authority_ = 0;
    QString password_, vkTckNo_, title_, userName_;
};

namespace MdlMuhasebe {

// The module's current service settings; the taxpayer switch makes a new one.
std::shared_ptr<const clsMihsap> puMihsap_obj();
// Reads them anew for the firm now open (common definitions: broker kind 3).
void puMihsapYenile();
void puMihsapSifirla();

// The chart of the year file as the service takes it: a header line, then
// code;name;True|False per account, ordered by code, ';' and line breaks
// taken out of the values. Empty with *error set when it cannot be read.
QString puMihsapHesapPlanMetni_str(const qx::DbConnectionPtr &year, QString *error);

// Sends the chart to the service with the module's current settings; returns
// the text to show the user ("" when there is nothing to say).
QString puMihsapHesapPlanGonder_str(const qx::DbConnectionPtr &year);

}  // namespace MdlMuhasebe
