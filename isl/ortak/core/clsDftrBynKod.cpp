// Code lists, sub-types and the identity lookup of the ledger-declaration
// client: the service's lists copied into local tables by code, the
// taxpayer's sub-types created, renamed and deleted at the service, and an
// identity number resolved into a name and an address.
#include "isl/ortak/core/clsDftrByn.h"

#include "common/data/DbConnection.h"
#include "common/helpers/mdlLog.h"
#include "common/helpers/mdlMainLibrary.h"

#include <cmath>

namespace {

QString u8k(const char *s) { return QString::fromUtf8(s); }

QStringList serviceHeaders(const QString &token)
{
    return {QStringLiteral("Token"), token, QStringLiteral("Content-Type"), QStringLiteral("application/json")};
}

bool isLocalRef(const QString &column)
{
    return column == QString::fromUtf8("fld_00_refæ") || column == QString::fromUtf8("fld_01_refæ");
}

}  // namespace

bool clsDftrByn::listeYaz(int tableRef, const QString &reply, const ServiceDb::Connection &cn)
{
    const QString table = puTableAdoName_str(tableRef);
    if (table.isEmpty() || !cn || !cn->tableExists(mdlMainLibrary::gf_str_bracketName(table, false))) {
        reportError(QStringLiteral("Kod listesinin yerel tablosu bulunamadı (") + QString::number(tableRef) + QStringLiteral(")."));
        return false;
    }
    QList<Alan> cols;
    QString kodCol;
    for (const Alan &a : secilenAlanlar(tableRef, QStringLiteral("{download}"))) {
        if (isLocalRef(a.adoName) || a.jsonName.isEmpty())
            continue;
        if (a.jsonName == QLatin1String("kod"))
            kodCol = a.adoName;
        else
            cols.append(a);
    }
    if (kodCol.isEmpty()) {
        reportError(table + QStringLiteral(" tablosunda 'kod' alanı eşleştirilmemiş."));
        return false;
    }
    qx::formats::JsonObject o;
    const qx::formats::JsonObject list = o.load(reply) ? o.at(QStringLiteral("resultContainer")) : qx::formats::JsonObject();
    if (!list.isArray()) {
        reportError(table + QStringLiteral(" listesi okunamadı: yanıtta liste yok."));
        return false;
    }
    const QString kodBr = mdlMainLibrary::gf_str_bracketName(kodCol, true);
    ServiceDb::Transaction tx(cn);
    QString error;
    bool ok = tx.isActive();
    for (int i = 0; ok && i < list.size(); ++i) {
        const qx::formats::JsonObject e = list.at(i);
        const QVariant kv = e.value(QStringLiteral("kod"));
        // A code that arrives as a number is the same code as its text.
        const QString kod = qx::isEmptyOrNull(kv) ? QString() : kv.toString().left(255);
        QStringList names;
        QVariantList params;
        for (const Alan &a : cols) {
            const Tur tur = turOf(a.dataType);
            std::optional<QVariant> v = jsonDegeri(e, a.jsonName, tur);
            if (!v)
                continue;
            if (tur == Tur::Sayi)
                v = QVariant(std::trunc(v->toDouble()));
            names.append(mdlMainLibrary::gf_str_bracketName(a.adoName, true));
            params.append(*v);
        }
        const ServiceDb::Rows have =
            ServiceDb::query(cn, QStringLiteral("SELECT [fld_00_refæ] FROM ") + table + QStringLiteral(" WHERE ") + kodBr + QStringLiteral(" = ?"),
                             {kod});
        if (!have.ok) {
            error = have.error;
            ok = false;
            break;
        }
        if (have.rows.isEmpty()) {
            names.prepend(kodBr);
            params.prepend(kod);
            ok = ServiceDb::exec(cn, QStringLiteral("INSERT INTO ") + table + QStringLiteral(" ( ") + names.join(QStringLiteral(", ")) +
                                         QStringLiteral(" ) VALUES ( ") + QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                                         QStringLiteral(" )"),
                                 params, &error);
        } else if (!names.isEmpty()) {
            for (QString &n : names)
                n += QStringLiteral(" = ?");
            params.append(have.rows.first().value(0));
            ok = ServiceDb::exec(cn, QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + names.join(QStringLiteral(", ")) +
                                         u8k(" WHERE [fld_00_refæ] = ?"),
                                 params, &error);
        }
    }
    // Elements without a code are written like the others, then dropped.
    ok = ok && ServiceDb::exec(cn, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + kodBr + QStringLiteral(" = ''"), {}, &error);
    if (!ok || !tx.commit()) {
        reportError(table + QStringLiteral(" listesi yazılamadı: ") + (error.isEmpty() ? tx.error() : error));
        return false;
    }
    return true;
}

bool clsDftrByn::kodListesi(int tableRef, int level, const ServiceDb::Connection &cn)
{
    const QString reply = puTableRequest_str(tableRef, level);
    if (reply.isEmpty())
        return false;  // reported by the request
    return listeYaz(tableRef, reply, cn);
}

bool clsDftrByn::puKodListeDownload(int tableRef)
{
    return kodListesi(tableRef, 2, cnDemirbas());
}

bool clsDftrByn::puSistemKodListe(int tableRef)
{
    return kodListesi(tableRef, 0, cnOrtak());
}

bool clsDftrByn::puSistemKodListeAll()
{
    if (!puAuthorize_bln(0)) {
        if (onCountEnd_)
            onCountEnd_();
        return false;
    }
    // Tables of the common database with a service link.
    const ServiceDb::Rows refs = ServiceDb::query(
        cnOrtak(), u8k("SELECT fld_00_refæ FROM tbl_master_tablesæ WHERE fld_01_dbæ LIKE '%{1}%' AND fld_00_stateæ = 1 "
                       "AND fld_00_linkæ IS NOT NULL AND fld_00_linkæ <> '' ORDER BY fld_00_refæ"));
    if (!refs.ok) {
        reportError(QStringLiteral("Sistem kod listeleri okunamadı: ") + refs.error);
        if (onCountEnd_)
            onCountEnd_();
        return false;
    }
    const int n = int(refs.rows.size());
    if (onCountTotal_)
        onCountTotal_(n);
    bool all = true;
    for (int i = 0; i < n; ++i) {
        // One list that fails leaves the others to come.
        all = puSistemKodListe(refs.rows.at(i).value(0).toInt()) && all;
        if (onCountStep_)
            onCountStep_(i + 1, u'%' + QString::number(std::lround(100.0 * (i + 1) / n)));
    }
    if (onCountEnd_)
        onCountEnd_();
    return all;
}

bool clsDftrByn::puAltTurIslem_bln(int tableRef, int process, qint64 localRef, QString *message)
{
    if (message)
        message->clear();
    if (!puAuthorize_bln(2))
        return false;
    static const char *const keys[2][3] = {{"urlHizmetSatisCreate", "urlHizmetSatisUpdate", "urlHizmetSatisDelete"},
                                           {"urlTicariMalTuruCreate", "urlTicariMalTuruUpdate", "urlTicariMalTuruDelete"}};
    if ((tableRef != 2 && tableRef != 3) || process < 1 || process > 3)
        return false;
    const QString title = tableRef == 2 ? QStringLiteral("hzmtSts") : QStringLiteral("ticMal");
    const QString table = puTableAdoName_str(tableRef);
    QString at = adres(QString::fromLatin1(keys[tableRef - 2][process - 1]));
    if (table.isEmpty() || at.isEmpty())
        return false;
    const ServiceDb::Connection cn = cnDemirbas();
    QString body;
    if (process == 3) {
        const ServiceDb::Rows r =
            ServiceDb::query(cn, QStringLiteral("SELECT [fld_02_idæ] FROM ") + table + u8k(" WHERE [fld_00_refæ] = ?"), {localRef});
        if (!r.ok) {
            reportError(QStringLiteral("Alt tür okunamadı: ") + r.error);
            return false;
        }
        const QVariant id = r.rows.isEmpty() ? QVariant() : r.rows.first().value(0);
        at += u'/' + (qx::isEmptyOrNull(id) ? QString() : id.toString().trimmed());
    } else {
        const QString process_ = process == 1 ? QStringLiteral("{create}") : QStringLiteral("{update}");
        const QString sql = selectTakmaAdli(tableRef, process_);
        const ServiceDb::Rows r = sql.isEmpty() ? ServiceDb::Rows{}
                                                : ServiceDb::query(cn, sql + u8k(" WHERE [fld_00_refæ] = ?"), {localRef});
        if (!r.ok || r.rows.isEmpty()) {
            reportError(QStringLiteral("'") + QString::number(localRef) + QStringLiteral("' numaralı alt tür okunamadı.") +
                        (r.error.isEmpty() ? QString() : u' ' + r.error));
            return false;
        }
        QList<QPair<QString, QVariant>> row;
        QHash<QString, Tur> types;
        const QList<Alan> cols = secilenAlanlar(tableRef, process_);
        for (int i = 0; i < cols.size(); ++i) {
            const QString name = cols.at(i).jsonName.isEmpty() ? cols.at(i).adoName : cols.at(i).jsonName;
            row.append({name, r.rows.first().value(i)});
            types.insert(name, turOf(cols.at(i).dataType));
        }
        qx::formats::JsonObject o;
        satirJson(row, types, o);
        body = o.toText(false);
    }
    const Yanit reply = istek(QStringLiteral("POST"), at, body, serviceHeaders(token()));
    mdlLog::gs_xxx_logAdd(title, body);
    qx::formats::JsonObject o;
    const bool parsed = !reply.body.trimmed().isEmpty() && o.load(reply.body) && o.isObject();
    // The service answers an accepted call with errorCode "0" (or none); the
    // reply still has to be a 2xx JSON object, else nothing was accepted.
    const QString code = parsed ? o.text(QStringLiteral("errorCode")).trimmed() : QString();
    bool number = false;
    const qint64 codeValue = code.toLongLong(&number);
    const bool accepted = reply.status >= 200 && reply.status <= 299 && parsed && (code.isEmpty() || (number && codeValue == 0));
    if (!accepted) {
        QString text = parsed ? o.text(QStringLiteral("errorMessage")) : QString();
        if (text.isEmpty())
            text = !code.isEmpty() ? code
                                   : QStringLiteral("Defter-Beyan alt tür isteği yanıtlanmadı (HTTP ") + QString::number(reply.status) +
                                         QStringLiteral(").");
        if (message)
            *message = text;
        reportError(text);
        return false;
    }
    if (message)
        *message = o.text(QStringLiteral("statusMessage"));
    if (process != 1)
        return true;
    // The created sub-type's code and identifier come back into the row.
    const qx::formats::JsonObject rc = o.at(QStringLiteral("resultContainer"));
    QStringList names;
    QVariantList params;
    for (const Alan &a : alanlar(tableRef)) {
        const QString member = a.jsonDownloadName.isEmpty() ? a.jsonName : a.jsonDownloadName;
        if (a.adoName == QString::fromUtf8("fld_00_refæ") || member.isEmpty() || !rc.isObject())
            continue;
        const std::optional<QVariant> v = jsonDegeri(rc, member, turOf(a.dataType));
        if (!v || (v->typeId() == QMetaType::QString && v->toString().isEmpty()))
            continue;
        names.append(mdlMainLibrary::gf_str_bracketName(a.adoName, true) + QStringLiteral(" = ?"));
        params.append(*v);
    }
    if (names.isEmpty())
        return true;
    params.append(localRef);
    QString error;
    if (!ServiceDb::exec(cn, QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + names.join(QStringLiteral(", ")) +
                                 u8k(" WHERE [fld_00_refæ] = ?"),
                         params, &error)) {
        // Created at the service but not marked here: the next equalise finds it.
        reportError(QStringLiteral("Alt türün Defter-Beyan kimliği yazılamadı: ") + error);
        return false;
    }
    return true;
}

std::optional<qx::formats::JsonObject> clsDftrByn::puTcknFind(const QString &number)
{
    const QString n = number.trimmed();
    // The number becomes part of the address: digits only.
    bool digits = n.size() == 10 || n.size() == 11;
    for (const QChar c : n)
        digits = digits && c >= u'0' && c <= u'9';
    if (!digits) {
        reportError(QStringLiteral("TC/Vergi kimlik no 10 ya da 11 rakam olmalı: '") + n + u'\'');
        return std::nullopt;
    }
    if (!puAuthorize_bln(1))
        return std::nullopt;
    const QString at = adres(QStringLiteral("urlAdresFindByTckno"));
    if (at.isEmpty())
        return std::nullopt;
    quiet_ = true;
    const Yanit r = istek(QStringLiteral("POST"), at + u'/' + n, QStringLiteral("{\"attributes\":{}}"), serviceHeaders(token()));
    quiet_ = false;
    mdlLog::gs_xxx_logAdd(n, r.body);
    if (yanitHatasi(r) || !r.ok())
        return std::nullopt;
    qx::formats::JsonObject o;
    if (!o.load(r.body))
        return std::nullopt;
    const qx::formats::JsonObject rc = o.at(QStringLiteral("resultContainer"));
    if (!rc.isObject())
        return std::nullopt;
    return rc;
}
