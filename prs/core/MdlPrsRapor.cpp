#include "prs/core/MdlPrsRapor.h"

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Hizmet.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/ClsVals.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QDir>

namespace MdlPersonel {

long prRprtFileSelect_lng(QString &path, const QString &folder, const QString &kind, bool useDefault, const RprChooser &chooser,
                          QString *error)
{
    QX_TRACE("MdlPersonel", "prRprtFileSelect_lng");
    // The kind is a plain name: no folder or wildcard of its own.
    if (kind.isEmpty() || kind.contains(u'/') || kind.contains(u'\\') || kind.contains(QStringLiteral("..")) || kind.contains(u'*')
        || kind.contains(u'?'))
        return 2;
    QString dir = folder;
    while (dir.endsWith(u'/') || dir.endsWith(u'\\'))
        dir.chop(1);
    dir += u'/';
    const QStringList files = QDir(dir).entryList({QLatin1Char('*') + kind + QStringLiteral("*.qxr")}, QDir::Files,
                                                  QDir::Name | QDir::IgnoreCase);
    if (files.isEmpty())
        return 2;
    if (files.size() == 1) {
        path = dir + files.first();
        return 0;
    }
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(9);
    const bool table = cn && cn->tableExists(QStringLiteral("PRS_RprDefFile"));
    const QString stored =
        table ? ServiceDb::value(cn, QStringLiteral("SELECT [Default] FROM PRS_RprDefFile WHERE [DosyaUzantı] = ?"), {kind}, 0).toString()
              : QString();
    if (useDefault && !stored.isEmpty() && files.contains(stored)) {
        path = dir + stored;
        return 0;
    }
    QString chosen;
    if (!chooser || !chooser(files, stored, chosen) || !files.contains(chosen))
        return 1;
    path = dir + chosen;
    QString why;
    bool kept = false;
    if (table) {
        ServiceDb::Transaction t(cn);
        kept = t.isActive() && ServiceDb::exec(cn, QStringLiteral("DELETE FROM PRS_RprDefFile WHERE [DosyaUzantı] = ?"), {kind}, &why)
               && ServiceDb::exec(cn, QStringLiteral("INSERT INTO PRS_RprDefFile ( [DosyaUzantı], [Default] ) VALUES ( ?, ? )"),
                                  {kind, chosen}, &why)
               && t.commit();
        if (!kept && why.isEmpty())
            why = t.error();
    } else {
        why = QStringLiteral("PRS_RprDefFile tablosu yok.");
    }
    if (!kept && error)
        *error = QStringLiteral("Seçilen rapor dosyası varsayılan olarak kaydedilemedi: ") + why;
    return 0;
}

}  // namespace MdlPersonel

namespace MdlPrsRapor {

namespace {

QString rpFirm(const ClsVals *firm, const char *key)
{
    return firm ? firm->value(QString::fromUtf8(key)).toString() : QString();
}

int rpFail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return -1;
}

// Removes the run's own database however the run ends.
struct RpTempGuard {
    QString path;
    ~RpTempGuard()
    {
        if (!path.isEmpty())
            (void)qx::DbConnection::remove(path, mdlDatabaseAdo::DBTur() == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    }
};

}  // namespace

QString prsKodlar_str(const QStringList &codes)
{
    QStringList quoted;
    for (QString c : codes)
        quoted << u'\'' + c.replace(u'\'', QStringLiteral("''")) + u'\'';
    return quoted.join(QStringLiteral(", "));
}

QString prsTopluSatir_str(const QString &label, const ClsVals *firm, const QString &text)
{
    const QString title = rpFirm(firm, "Adı") + u' ' + rpFirm(firm, "Soyadı");
    return mdlTool::TxtSpecialFormat(label, 20) + u' ' + mdlTool::TxtSpecialFormat(title, 25) + u' ' + QString(25, u' ') + text;
}

int prsRaporCalistir(const RaporUye &member, const RaporIstek &request, const RaporOrtam &env)
{
    QX_TRACE("MdlPrsRapor", member.kind.toUtf8().constData());
    const bool bulk = !request.templatePath.isEmpty();
    const auto tell = [&](const QString &text) {
        if (bulk) {
            if (request.history)
                request.history->add(prsTopluSatir_str(member.label, request.firm, text));
        } else if (env.errorBox) {
            env.errorBox(text);
        }
    };
    QString path = request.templatePath;
    if (!bulk) {
        const long chosen = env.chooseTemplate ? env.chooseTemplate(path, member.kind) : 2;
        if (chosen == 1)
            return 1;
        if (chosen != 0) {
            tell(member.noTemplate);
            return 2;
        }
    }
    RaporIsi job;
    RpTempGuard temp;
    QString why;
    const int ready = member.prepare ? member.prepare(request, job, &why) : -1;
    temp.path = job.tempPath;
    if (ready == 3) {
        tell(member.noData);
        return 3;
    }
    if (ready != 0) {
        tell(why.isEmpty() ? QStringLiteral("Rapor verisi hazırlanamadı.") : why);
        return -1;
    }
    job.templatePath = path;
    if (!env.engine) {
        tell(QStringLiteral("Rapor motoru bulunamadı."));
        return -1;
    }
    const MotorSonuc s = env.engine(job, bulk ? request.mode : 0, request.pdfPath);
    if (s.load == -1) {
        tell(member.loadMissing);
        return -1;
    }
    if (s.load != 0) {
        tell(s.loadError.isEmpty() ? QStringLiteral("Rapor dosyası yüklenemedi.") : s.loadError);
        return -1;
    }
    return bulk ? s.result : 0;
}

namespace {

// A new database for the run with the tables copied from `source`.
qx::DbConnectionPtr rpTempWith(const qx::DbConnectionPtr &source, const QStringList &tables, RaporIsi &job, QString *error)
{
    QString path;
    const qx::DbConnectionPtr temp = mdlDatabaseAdo::DBTempCreate(path);
    if (!temp) {
        (void)rpFail(error, QStringLiteral("Rapor çalışma veritabanı oluşturulamadı: ") + mdlDatabaseAdo::DBLastStatus().message);
        return nullptr;
    }
    job.tempPath = path;
    job.database = path;
    for (const QString &t : tables)
        if (!mdlDatabaseAdo::DBTableCopy(source, t, temp)) {
            (void)rpFail(error, QStringLiteral("'%1' tablosu rapor için kopyalanamadı: %2").arg(t, mdlDatabaseAdo::DBLastStatus().message));
            return nullptr;
        }
    return temp;
}

bool rpView(const qx::DbConnectionPtr &temp, const QString &view, const QString &key, const QStringList &pairs, QString *error)
{
    const QString sql = MdlQuxorGenel::APP_query(key, pairs);
    if (sql.isEmpty())
        return rpFail(error, QStringLiteral("'%1' sorgusu bulunamadı.").arg(key)) == 0;
    if (mdlDatabaseAdo::DBCreateView(temp, view, sql) != 0)
        return rpFail(error, QStringLiteral("'%1' görünümü oluşturulamadı: %2").arg(view, mdlDatabaseAdo::DBLastStatus().message)) == 0;
    return true;
}

// The employees' view the broker builds over the four card tables.
bool rpEmployeeView(const qx::DbConnectionPtr &cn, QString *error)
{
    if (cn->tableExists(QStringLiteral("QUERY_Isci")) || mdlQuxorDB::prPrsROquery(cn) == 0)
        return true;
    return rpFail(error, QStringLiteral("Personel görünümü (QUERY_Isci) oluşturulamadı.")) == 0;
}

qint64 rpCount(const qx::DbConnectionPtr &cn, const QString &view, bool *ok)
{
    const ServiceDb::Rows r = ServiceDb::query(cn, QStringLiteral("SELECT COUNT(*) FROM ") + view);
    *ok = r.ok && !r.rows.isEmpty();
    return *ok ? r.rows.front().value(0).toLongLong() : 0;
}

}  // namespace

int FRP_Pusula_hazirla(const RaporIstek &r, RaporIsi &job, QString *error)
{
    if (!r.cn)
        return rpFail(error, QStringLiteral("İşveren yıl dosyası açılamadı."));
    if (!rpEmployeeView(r.cn, error))
        return -1;
    const qx::DbConnectionPtr temp =
        rpTempWith(r.cn, {QStringLiteral("PRS_Puantaj"), QStringLiteral("QUERY_Isci"), QStringLiteral("PRS_EkOdeme"),
                          QStringLiteral("PRS_EkKesinti"), QStringLiteral("PRS_Departman")},
                   job, error);
    if (!temp)
        return -1;
    const QString month = QString::number(r.month), year = QString::number(r.year);
    const bool some = !r.codes.trimmed().isEmpty();
    const bool views =
        (some ? rpView(temp, QStringLiteral("rpr_pusula_isci"), QStringLiteral("prs_rprPusulaIsci_whereSelect"),
                       {QStringLiteral("{prsKods}"), r.codes}, error)
              : rpView(temp, QStringLiteral("rpr_pusula_isci"), QStringLiteral("prs_rprPusulaIsci_select"), {}, error))
        && (some ? rpView(temp, QStringLiteral("rpr_pusula_puan"), QStringLiteral("prs_rprPusulaPuan_whereSelect"),
                          {QStringLiteral("{month}"), month, QStringLiteral("{year}"), year, QStringLiteral("{prsKods}"), r.codes},
                          error)
                 : rpView(temp, QStringLiteral("rpr_pusula_puan"), QStringLiteral("prs_rprPusulaPuan_select"),
                          {QStringLiteral("{month}"), month, QStringLiteral("{year}"), year}, error))
        && rpView(temp, QStringLiteral("rpr_pusula"), QStringLiteral("prs_rprPusula"), {}, error);
    if (!views)
        return -1;
    bool ok = false;
    const qint64 rows = rpCount(temp, QStringLiteral("rpr_pusula"), &ok);
    temp->close();
    if (!ok)
        return rpFail(error, QStringLiteral("Ücret pusulası verisi okunamadı."));
    if (rows == 0)
        return 3;
    const MdlPersonel::ParamRow p = MdlPersonel::puParamRsOpen_ado(r.minDate, rpFirm(r.firm, "Parametre Kodu"), ServiceDb::DbRef(r.cn), 1);
    if (p.status != MdlPersonel::ParamRow::Found)
        return rpFail(error, p.status == MdlPersonel::ParamRow::None
                                 ? MdlPersonel::puParamYokMesaj_str(rpFirm(r.firm, "Adı") + u' ' + rpFirm(r.firm, "Soyadı"), r.year, r.month)
                                 : p.error);
    job.outline = 200;
    job.component = QStringLiteral("CN1");
    job.variables = {
        {QStringLiteral("_Unvan1"), rpFirm(r.firm, "Adı")},
        {QStringLiteral("_Unvan2"), rpFirm(r.firm, "Soyadı")},
        {QStringLiteral("_IsverenSicilNo"), MdlPersonel::puIsverenSicilno_str(r.firm, QStringLiteral("-"), true, true, true)},
        {QStringLiteral("_Adres"), rpFirm(r.firm, "Adres")},
        {QStringLiteral("_TicaretSicilNo"), rpFirm(r.firm, "Ticaret Sicil No")},
        {QStringLiteral("_MersisNo"), rpFirm(r.firm, "Mersis No")},
        {QStringLiteral("_VrgDaire"), rpFirm(r.firm, "Vergi Daire")},
        {QStringLiteral("_VrgSicilNo"), rpFirm(r.firm, "Vergi Sicil No")},
        {QStringLiteral("_WebAdres"), rpFirm(r.firm, "Web Adresi")},
        {QStringLiteral("_SubeAdres"), rpFirm(r.firm, "Şube Adresi")},
        {QStringLiteral("_GunSaat"), p.dailyHours},
        {QStringLiteral("_Year"), r.year},
        {QStringLiteral("_Month"), r.month},
    };
    return 0;
}

RaporUye FRP_PusulaUye()
{
    RaporUye m;
    m.kind = QStringLiteral("pusula");
    m.label = QStringLiteral("Ücret Pusulası      ");
    m.prepare = &FRP_Pusula_hazirla;
    return m;
}

}  // namespace MdlPrsRapor
