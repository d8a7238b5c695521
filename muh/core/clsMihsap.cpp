/*
 * Loads the service account behind the open firm, keeps one shared copy of it and uses it to send
 * the chart of accounts. The constructor goes from the firm's accountant code to the accountant's
 * record, and a missing link leaves authority at 0. puMihsap_obj builds the shared object on first
 * use and hands out the same one until puMihsapYenile or puMihsapSifirla is called.
 * puMihsapHesapPlanGonder_str takes that object, builds the chart text and turns the outcome into
 * one message.
 */
#include "muh/core/clsMihsap.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/clsWebApi.h"
#include "common/formats/mdlWebApiQuxor.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "muh/core/MuhDb.h"

namespace {

QString mhText(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

// Returning a reference to the one static holder lets the functions below replace or clear it.
// Callers get their own shared_ptr, so an object in use outlives a reset.
std::shared_ptr<const clsMihsap> &mhCurrent()
{
    static std::shared_ptr<const clsMihsap> current;
    return current;
}

}  // namespace

clsMihsap::clsMihsap(const ClsVals *firm, const qx::DbConnectionPtr &definitions)
{
    QX_TRACE("clsMihsap", "Class_Initialize");
    if (!firm)
        return;
    title_ = (mhText(firm->value(QStringLiteral("Adı"))) + QLatin1Char(' ') + mhText(firm->value(QStringLiteral("Soyadı"))))
                 .trimmed();
    const QVariant kind = firm->value(QStringLiteral("Vergi Türü"));
    // A missing kind becomes -1, not 0, since 0 would select the identity number. With a kind
    // other than 0 or 1 the number stays empty and no account is looked up.
    const int k = kind.isValid() && !kind.isNull() ? kind.toInt() : -1;
    if (k == 0)
        vkTckNo_ = mdlString::gf_str_digitsOnly(mhText(firm->value(QStringLiteral("TC Kimlik No"))));
    else if (k == 1)
        vkTckNo_ = mdlString::gf_str_digitsOnly(mhText(firm->value(QStringLiteral("Vergi Sicil No"))));
    const QString accountant = mhText(firm->value(QStringLiteral("SM Kullanıcı Kodu"))).trimmed();
    if (vkTckNo_.isEmpty() || accountant.isEmpty() || !definitions)
        return;
    qx::DbRows rs;
    qx::DbStatus st;
    // If several records carry the same accountant code, the one with the lowest RowID is used.
    if (!MuhDb::rows(definitions,
                     QStringLiteral("SELECT [mihsap user], [mihsap password] FROM SMM_Bilgileri "
                                    "WHERE ( [SM Kullanıcı Kodu] = ? ) ORDER BY RowID"),
                     {accountant}, &rs, &st)
        || rs.rows.empty())
        return;
    userName_ = mhText(rs.rows.front().value(0));
    const QString stored = mhText(rs.rows.front().value(1));
    if (!stored.isEmpty())
        password_ = MdlQuxorGenel::gs_xxx_sifreCoz(stored);
    // A password of an older cipher cannot be read here: no authority until it is stored anew.
    authority_ = !userName_.isEmpty() && !password_.isEmpty() ? 1 : 0;
}

clsMihsap::~clsMihsap()
{
    password_.fill(QLatin1Char(' '));
}

namespace MdlMuhasebe {

std::shared_ptr<const clsMihsap> puMihsap_obj()
{
    if (!mhCurrent())
        puMihsapYenile();
    return mhCurrent();
}

void puMihsapYenile()
{
    const auto firm = MdlQuxorGenel::firmValues();
    // The object is stored even when no firm or account was found, so puMihsap_obj does not query
    // again until it is renewed or reset.
    mhCurrent() = std::make_shared<const clsMihsap>(firm.get(), mdlQuxorDB::puCn_ado(3));
}

void puMihsapSifirla() { mhCurrent().reset(); }

QString puMihsapHesapPlanMetni_str(const qx::DbConnectionPtr &year, QString *error)
{
    qx::DbRows rs;
    qx::DbStatus st;
    if (!year || !MuhDb::rows(year,
                              QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı], [Muavin Hesap] FROM MUH_HesapPlani "
                                             "ORDER BY [Hesap Kodu]"),
                              {}, &rs, &st)) {
        if (error)
            *error = year ? st.message : QStringLiteral("Hesap planı okunamadı.");
        return QString();
    }
    auto clean = [](QString s) {
        s.remove(QLatin1Char(';'));
        s.remove(QLatin1Char('\r'));
        s.remove(QLatin1Char('\n'));
        return s;
    };
    // The header comes before the accounts, so a chart without accounts still gives a non-empty
    // text and the caller can take empty as a failed read.
    QString out = QStringLiteral("Hesap Kodu;Hesap Adı;Muavin Hesap");
    for (const auto &r : rs.rows) {
        const QVariant detail = r.value(2);
        // Code 100, name "Kasa; TL" and a detail value of 1 come out as 100;Kasa TL;True, while a
        // null detail gives False.
        out += QStringLiteral("\r\n") + clean(mhText(r.value(0))) + QLatin1Char(';') + clean(mhText(r.value(1)))
            + QLatin1Char(';') + (detail.isValid() && !detail.isNull() && detail.toInt() != 0 ? QStringLiteral("True")
                                                                                             : QStringLiteral("False"));
    }
    return out;
}

QString puMihsapHesapPlanGonder_str(const qx::DbConnectionPtr &year)
{
    QX_TRACE("FrmMuhHesap", "Hesap_mihsap");
    const auto m = puMihsap_obj();
    if (!m || m->pupAuthority_int() == 0)
        return QStringLiteral("Bu mükellefin mali müşaviri için Mihsap kullanıcı adı ve şifresi tanımlı değil.");
    QString error;
    const QString chart = puMihsapHesapPlanMetni_str(year, &error);
    if (chart.isEmpty())
        return QStringLiteral("Hesap planı okunamadı: ") + error;
    QString message, reply;
    const int rc = mdlWebApiQuxor::puMihsapSendHesapPlan_int(message, m->pupTitle_str(), m->pupUserName_str(),
                                                             m->pupPassword_str(), m->pupVkTckNo_str(), chart, reply);
    QString text;
    // A non-zero rc takes the message from the reply. The fixed success text stands in only for rc
    // 1, so another non-zero rc without a message returns an empty text.
    if (rc != 0) {
        clsWebApi doc;
        if (doc.puLoad_lng(reply) != 0)
            text = doc.puGetValue_var(QStringLiteral("message")).toString().trimmed();
        if (text.isEmpty() && rc == 1)
            text = QStringLiteral("Hesap planı Mihsap'a gönderildi.");
    } else {
        text = message.trimmed();
        if (text.isEmpty())
            text = QStringLiteral("Mihsap hesap planını kabul etmedi; gönderim yapılmadı.");
    }
    // Whatever the peer wrote back, the password is never shown.
    const QString pass = m->pupPassword_str();
    // Replacing an empty string would insert the stars between the characters, hence the test.
    if (!pass.isEmpty())
        text.replace(pass, QStringLiteral("***"));
    return text;
}

}  // namespace MdlMuhasebe
