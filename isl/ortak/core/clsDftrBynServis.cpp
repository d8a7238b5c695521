// The service half of the ledger-declaration client: the request step, the
// endpoint table and the token chain.
#include "isl/ortak/core/clsDftrByn.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/FormatsSettings.h"
#include "common/formats/mdlChlString.h"
#include "common/helpers/mdlLog.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"

#include <QtNetwork/QTcpSocket>

namespace {

bool validToken(const QString &t) { return !t.isEmpty() && t != QLatin1String("Token"); }

QString loginDocument(const QString &key, const QString &secret, const char *type)
{
    qx::formats::JsonObject o;
    o.setText(QStringLiteral("apiKey"), key);
    o.setText(QStringLiteral("apiSecret"), secret);
    o.setText(QStringLiteral("loginType"), QString::fromLatin1(type));
    return o.toText(true);
}

qx::formats::JsonObject parsed(const QString &body, bool *ok)
{
    qx::formats::JsonObject o;
    *ok = !body.trimmed().isEmpty() && o.load(body) && o.isObject();
    return o;
}

}  // namespace

clsDftrByn::~clsDftrByn()
{
    if (smmToken_.isEmpty() || base_.isEmpty())
        return;
    // The reply is not needed: the session ends either way.
    const QString at = adres(QStringLiteral("urlLogout"));
    if (!at.isEmpty())
        (void)istek(QStringLiteral("POST"), at, QString(), {QStringLiteral("Token"), smmToken_, QStringLiteral("Content-Type"),
                                                            QStringLiteral("application/json")});
    mdlLog::gs_xxx_logFlush();
}

bool clsDftrByn::Yanit::ok() const
{
    if (status < 200 || status > 299)
        return false;
    bool parsedOk = false;
    const qx::formats::JsonObject o = parsed(body, &parsedOk);
    return parsedOk && o.text(QStringLiteral("errorCode")).isEmpty();
}

void clsDftrByn::puInit(const QString &apiKey, const QString &apiSecret, const QString &smVergiNo, const QString &mukVergiNo)
{
    smmLogin_ = apiKey.isEmpty() && apiSecret.isEmpty() ? QString() : loginDocument(apiKey, apiSecret, "API");
    smVergiNo_ = smVergiNo;
    mukVergiNo_ = mukVergiNo;
    const QString testKey = MdlQuxorGenel::testApiKeySetting(), testSecret = MdlQuxorGenel::testApiSecretSetting();
    mode_ = !testKey.isEmpty() && apiKey == testKey && apiSecret == testSecret ? 0 : 1;
}

namespace {
QString endpoint(const ServiceDb::Connection &cn, const QString &key)
{
    const ServiceDb::Rows r =
        ServiceDb::query(cn, QStringLiteral("SELECT fld_00_urlæ FROM tbl_master_webAddressæ WHERE fld_00_keyæ = ?"), {key});
    return r.ok && r.rows.size() == 1 ? r.rows.first().value(0).toString().trimmed() : QString();
}
}  // namespace

QString clsDftrByn::taban()
{
    if (base_.isEmpty()) {
        const QString baseKey = mode_ == 0 ? QStringLiteral("urlBaseTest") : QStringLiteral("urlBaseReal");
        base_ = endpoint(cnOrtak(), baseKey);
        if (base_.isEmpty())
            reportError(QStringLiteral("Defter-Beyan adres tablosunda '") + baseKey + QStringLiteral("' adresi tanımlı değil."));
    }
    return base_;
}

QString clsDftrByn::adres(const QString &key)
{
    if (taban().isEmpty())
        return QString();
    const QString path = endpoint(cnOrtak(), key);
    if (path.isEmpty()) {
        reportError(QStringLiteral("Defter-Beyan adres tablosunda '") + key + QStringLiteral("' adresi tanımlı değil."));
        return QString();
    }
    return base_ + path;
}

QString clsDftrByn::token() const
{
    if (!defterToken_.isEmpty())
        return defterToken_;
    return mukToken_.isEmpty() ? smmToken_ : mukToken_;
}

clsDftrByn::Yanit clsDftrByn::istek(const QString &verb, const QString &address, const QString &body, const QStringList &headers,
                                    const QString &replyHeader)
{
    Yanit out;
    const QString v = verb.toUpper();
    if (v != QLatin1String("GET") && v != QLatin1String("POST"))
        return out;
    QString header = replyHeader;
    int status = 0;
    out.body = mdlChlString::puHttpJson_str(v, address, v == QLatin1String("POST") ? body : QString(), header, headers, 30, &status);
    out.sent = true;
    out.status = status;
    out.header = replyHeader.isEmpty() || header == replyHeader ? QString() : header;
    if (status == 0 && !quiet_)
        reportError(QStringLiteral("Defter-Beyan sistemine bağlanılamadı: ") + address);
    return out;
}

bool clsDftrByn::yanitHatasi(const Yanit &reply)
{
    bool ok = false;
    const qx::formats::JsonObject o = parsed(reply.body, &ok);
    if (!ok)
        return false;
    const QString code = o.text(QStringLiteral("errorCode"));
    if (code.isEmpty())
        return false;
    const QString message = o.text(QStringLiteral("errorMessage"));
    reportError(message.isEmpty() ? code : message);
    return true;
}

bool clsDftrByn::entegratorAdimi()
{
    if (!entToken_.isEmpty())
        return true;
    const QString host = qx::formats::settingValue(QStringLiteral("EDefter"), QStringLiteral("ProbeHost"));
    if (!host.isEmpty()) {
        QTcpSocket probe;
        probe.connectToHost(host, quint16(qx::formats::settingValue(QStringLiteral("EDefter"), QStringLiteral("ProbePort")).toUInt()));
        if (!probe.waitForConnected(3000)) {
            reportError(QStringLiteral("Internet bağlantısında problem!..."));
            return false;
        }
        probe.abort();
    }
    const QString at = adres(QStringLiteral("urlLogin"));
    if (at.isEmpty())
        return false;
    const Yanit r = istek(QStringLiteral("POST"), at,
                          loginDocument(MdlQuxorGenel::integratorApiKeySetting(), MdlQuxorGenel::integratorApiSecretSetting(),
                                        "ENTEGRATOR"),
                          {}, QStringLiteral("Token"));
    if (r.status >= 200 && r.status <= 299 && validToken(r.header)) {
        entToken_ = r.header;
        return true;
    }
    bool ok = false;
    const QString message = parsed(r.body, &ok).text(QStringLiteral("errorMessage"));
    reportError(message.isEmpty() ? QStringLiteral("Entegratör Token'ı alınamadı.") : message);
    return false;
}

bool clsDftrByn::smmAdimi()
{
    if (!smmToken_.isEmpty())
        return true;
    const QString at = adres(QStringLiteral("urlSmmToken"));
    if (at.isEmpty())
        return false;
    const Yanit r = istek(QStringLiteral("POST"), at, smmLogin_, {QStringLiteral("Token"), entToken_}, QStringLiteral("Token"));
    if (r.status >= 200 && r.status <= 299 && validToken(r.header)) {
        smmToken_ = r.header;
        return true;
    }
    bool ok = false;
    const qx::formats::JsonObject o = parsed(r.body, &ok);
    const QString code = o.text(QStringLiteral("errorCode")), message = o.text(QStringLiteral("errorMessage"));
    if (code == QLatin1String("90000005"))
        reportError(message + u'\n' + QStringLiteral("Defter Beyan Sistemi 'ApiKey' ve 'ApiSecret' bilgilerini kontrol edin.") + u'\n' +
                    QStringLiteral("S.M.M.M. Token'ı alınamadı."));
    else if (!message.isEmpty())
        reportError(message);
    return false;
}

bool clsDftrByn::mukellefAdimi()
{
    if (mukVergiNo_ == smVergiNo_) {
        mukToken_ = smmToken_;
        return !mukToken_.isEmpty();
    }
    const QString at = adres(QStringLiteral("urlUserChange"));
    if (at.isEmpty())
        return false;
    const Yanit r = istek(QStringLiteral("GET"), at + u'/' + mukVergiNo_, QString(), {QStringLiteral("Token"), smmToken_},
                          QStringLiteral("Token"));
    if (r.status >= 200 && r.status <= 299 && validToken(r.header)) {
        mukToken_ = r.header;
        return true;
    }
    (void)yanitHatasi(r);  // the chain's own text follows
    return false;
}

bool clsDftrByn::defterAdimi()
{
    if (!defterToken_.isEmpty())
        return true;
    const QString type = modulTip_ == mdldftrbynconst::KindIsletme    ? QStringLiteral("is")
                         : modulTip_ == mdldftrbynconst::KindSMDefter ? QStringLiteral("sm")
                                                                      : QString();
    if (type.isEmpty()) {
        defterToken_ = mukToken_;
        return !defterToken_.isEmpty();
    }
    const QString at = adres(QStringLiteral("urlDefterList"));
    if (at.isEmpty())
        return false;
    const Yanit r = istek(QStringLiteral("GET"), at, QString(), {QStringLiteral("Token"), mukToken_});
    bool ok = false;
    const qx::formats::JsonObject o = parsed(r.body, &ok);
    QString id;
    const int year = mdlQuxorDB::puYil_int();
    if (!o.text(QStringLiteral("errorMessage")).isEmpty()) {
        reportError(o.text(QStringLiteral("errorMessage")));
    } else if (ok) {
        const qx::formats::JsonObject list = o.at(QStringLiteral("resultContainer"));
        for (int i = 0; i < list.size(); ++i) {
            const qx::formats::JsonObject e = list.at(i);
            if (!e.boolean(QStringLiteral("faal")) || e.text(QStringLiteral("baslangicTarihi")).left(4) != QString::number(year) ||
                e.text(QStringLiteral("defterTipi")) != type)
                continue;
            if (!(e.boolean(QStringLiteral("varsayilan")) && type == QLatin1String("sm") && mukToken_ == smmToken_))
                id = e.text(QStringLiteral("id"));
            break;
        }
    }
    if (id.isEmpty()) {
        // The taxpayer's token stands in: the documents may reach another ledger.
        mdlLog::gs_xxx_logAdd(QStringLiteral("Defter-Beyan"), QString::number(year) + QStringLiteral(" yılına ait '") + type +
                                                                  QStringLiteral("' türünde faal defter bulunamadı; mükellef token'ı kullanıldı."));
        defterToken_ = mukToken_;
        return !defterToken_.isEmpty();
    }
    const QString change = adres(QStringLiteral("urlDefterChange"));
    if (change.isEmpty())
        return false;
    const Yanit c = istek(QStringLiteral("GET"), change + u'/' + id, QString(), {QStringLiteral("Token"), mukToken_},
                          QStringLiteral("Token"));
    if (c.status >= 200 && c.status <= 299 && validToken(c.header)) {
        defterToken_ = c.header;
        return true;
    }
    (void)yanitHatasi(c);  // the chain's own text follows
    return false;
}

bool clsDftrByn::puAuthorize_bln(int level)
{
    if (smmLogin_.isEmpty()) {
        reportError(QStringLiteral("Yetkiliye ait (SMMM veya mükellef) 'apiKey' ve 'apiSecret' girilmeli!."));
        return false;
    }
    if (!entegratorAdimi()) {
        reportError(QStringLiteral("Entegratör (WQ Yazılım) token alınamıyor!."));
        return false;
    }
    if (!smmAdimi()) {
        reportError(QStringLiteral("SMMM veya mükellef token alınamıyor!."));
        return false;
    }
    if (level <= 0)
        return true;
    if (!mukellefAdimi()) {
        reportError(QStringLiteral("Mükellef token alınamıyor!."));
        return false;
    }
    if (level == 1)
        return true;
    if (!defterAdimi()) {
        reportError(QStringLiteral("Defter token alınamıyor!."));
        return false;
    }
    return true;
}

QString clsDftrByn::puRequest_str(const QString &address, const QString &verb, int level)
{
    const QString v = verb.toUpper();
    if (v != QLatin1String("GET") && v != QLatin1String("POST"))
        return QString();
    if (!puAuthorize_bln(level))
        return QString();
    const Yanit r = istek(v, address, QStringLiteral("{\"attributes\":{}}"),
                          {QStringLiteral("Token"), token(), QStringLiteral("Content-Type"), QStringLiteral("application/json")});
    (void)yanitHatasi(r);  // reported; the caller reads the reply itself
    return r.ok() ? r.body : QString();
}

QString clsDftrByn::puWebReportUrl_str()
{
    const QString key = mode_ == 0 ? QStringLiteral("urlBaseWebreportTest") : QStringLiteral("urlBaseWebreportReal");
    const QString url = endpoint(cnOrtak(), key);
    if (url.isEmpty())
        reportError(QStringLiteral("Defter-Beyan adres tablosunda '") + key + QStringLiteral("' adresi tanımlı değil."));
    return url;
}

QString clsDftrByn::puTableRequest_str(int tableRef, int level)
{
    const ServiceDb::Rows t = ServiceDb::query(
        cnOrtak(), QStringLiteral("SELECT fld_00_linkæ, fld_00_tableNameAdoæ FROM tbl_master_tablesæ WHERE fld_00_refæ = ?"), {tableRef});
    if (!t.ok || t.rows.size() != 1) {
        reportError(QStringLiteral("Eşleştirme tablosunda ") + QString::number(tableRef) + QStringLiteral(" numaralı tablo yok."));
        return QString();
    }
    const QString link = t.rows.first().value(0).toString().trimmed();
    const QString name = mdlMainLibrary::gf_str_bracketName(t.rows.first().value(1).toString(), true);
    if (link.isEmpty()) {
        reportError(name + QStringLiteral(" tablosunun Defter-Beyan bağlantısı tanımlı değil."));
        return QString();
    }
    if (!puAuthorize_bln(level))
        return QString();
    QString address;
    if (link.startsWith(QLatin1String("urlkey:{")) && link.endsWith(u'}'))
        address = adres(link.mid(8, link.size() - 9));
    else if (!taban().isEmpty())
        address = base_ + link;
    if (address.isEmpty())
        return QString();
    const Yanit r = istek(QStringLiteral("POST"), address, QStringLiteral("{\"attributes\":{}}"),
                          {QStringLiteral("Token"), token(), QStringLiteral("Content-Type"), QStringLiteral("application/json")});
    mdlLog::gs_xxx_logAdd(name, r.body);
    if (yanitHatasi(r) || r.ok())
        return r.ok() ? r.body : QString();
    // Neither an error code nor a usable reply: still a failure to name.
    if (r.status != 0)
        reportError(name + QStringLiteral(" için Defter-Beyan yanıtı okunamadı (HTTP ") + QString::number(r.status) + QStringLiteral(")."));
    return QString();
}
