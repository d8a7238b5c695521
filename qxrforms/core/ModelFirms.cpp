#include "qxrforms/core/ModelFirms.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/PathNames.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/TextCodec.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

static void qxrInitModelFirmResources() { Q_INIT_RESOURCE(modelfirms); }

namespace ModelFirms {

namespace {

const QString kNameFile = QStringLiteral("listeadi.hsp");

QString readName(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString t = qx::decodeTextAuto(f.readAll());
    t.remove(u'\r').remove(u'\n').remove(u'"');
    return t;
}

void collect(const QString &folder, QList<Model> &out)
{
    const QDir d(folder);
    const QStringList files = d.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &f : files) {
        if (f.compare(kNameFile, Qt::CaseInsensitive) == 0) {
            out.append({readName(d.filePath(f)), QDir::cleanPath(d.absolutePath())});
            break;
        }
    }
    for (const QString &sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        collect(d.filePath(sub), out);
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

}  // namespace

QString root() { return mdlQuxorDB::puModulDir_str(3) + QStringLiteral("_muhkaynak/"); }

QList<Model> list()
{
    QList<Model> out;
    if (QFileInfo(root()).isDir())
        collect(root(), out);
    return out;
}

bool isInsideRoot(const QString &modelFolder)
{
    const QString base = QDir::cleanPath(QFileInfo(root()).absoluteFilePath()) + QLatin1Char('/');
    const QString f = QDir::cleanPath(QFileInfo(modelFolder).absoluteFilePath()) + QLatin1Char('/');
    return f.startsWith(base) && f != base;
}

QString templateOf(const QString &modelFolder)
{
    const QString folder = PathNames::withTrailingSeparator(modelFolder);
    if (folder.isEmpty())
        return QString();
    qx::DbStatus st;
    const QStringList names = DbFiles::list(folder, {QStringLiteral("xxxx") + mdlQuxorDB::puModulDbFile_str(3)}, &st);
    return names.isEmpty() ? QString() : folder + names.first();
}

bool create(const QString &folder, const QString &displayName, const QList<QPair<QString, QString>> &chart,
            QString *error)
{
    QX_TRACE("ModelFirms", "create");
    if (!PathNames::isSafeName(folder))
        return fail(error, QStringLiteral("Geçersiz klasör adı: '%1'").arg(folder));
    const QString dir = root() + folder + QLatin1Char('/');
    if (QFileInfo::exists(dir) || DbFiles::folderExists(dir))
        return fail(error, QStringLiteral("Aynı İsimde Bir Model Firma Var!"));
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    if (!common)
        return fail(error, mdlQuxorDB::brokenFileMessage(mdlQuxorDB::puOrtakFile_str()));
    if (!QDir().mkpath(dir))
        return fail(error, QStringLiteral("'%1' klasörü oluşturulamadı.").arg(QDir::toNativeSeparators(dir)));
    // Built under a working name and renamed in place when whole.
    const QString work = dir + QStringLiteral("yapim.wdb");
    const QString target = dir + QStringLiteral("XXXX") + mdlQuxorDB::puModulDbFile_str(3);
    auto undo = [&](const QString &why) {
        (void)DbFiles::remove(work);
        QDir(dir).removeRecursively();
        return fail(error, why);
    };
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::create(work, mdlDBVersion::engine(), &st);
    if (!cn)
        return undo(st.message);
    bool ok = mdlDBVersion::ensureHeader(cn) &&
              mdlQuxorDB::puDbRepair_lng(3, 2, cn, common, QStringLiteral("Repair")) == 0;
    QString why;
    if (ok) {
        ServiceDb::Transaction tx(cn);
        for (const auto &row : chart) {
            if (!ServiceDb::exec(cn, QStringLiteral("INSERT INTO MUH_HesapPlani ([Hesap Kodu], [Hesap Adı]) VALUES (?, ?)"),
                                 {row.first, row.second}, &why)) {
                ok = false;
                break;
            }
        }
        ok = ok && tx.commit();
    }
    cn->close();
    cn.reset();
    if (!ok)
        return undo(why.isEmpty() ? QStringLiteral("Model firma veritabanı oluşturulamadı.") : why);
    if (!DbFiles::rename(work, target).ok())
        return undo(QStringLiteral("Model firma veritabanı yerine konamadı."));
    QSaveFile nameFile(dir + kNameFile);
    if (!nameFile.open(QIODevice::WriteOnly) ||
        nameFile.write("\"" + qx::encodeWindows1254(displayName) + "\"") < 0 ||
        !nameFile.commit()) {
        (void)DbFiles::remove(target);
        return undo(QStringLiteral("'%1' yazılamadı.").arg(kNameFile));
    }
    return true;
}

bool ensureShipped(QString *error)
{
    QX_TRACE("ModelFirms", "ensureShipped");
    if (!list().isEmpty())
        return true;
    qxrInitModelFirmResources();
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    if (!common)
        return fail(error, mdlQuxorDB::brokenFileMessage(mdlQuxorDB::puOrtakFile_str()));
    const ServiceDb::Rows rows = ServiceDb::query(
        common, QStringLiteral("SELECT HKod, [Hesap Adı] FROM MUH_Hesap_BA_Karakter ORDER BY HKod"));
    if (!rows.ok || rows.rows.isEmpty())
        return fail(error, QStringLiteral("Tekdüzen hesap planı ortak dosyada bulunamadı."));
    QList<QPair<QString, QString>> chart;
    for (const QVariantList &r : rows.rows)
        chart.append({r.value(0).toString().trimmed(), r.value(1).toString().trimmed()});
    QDirIterator it(QStringLiteral(":/qxr/muhkaynak"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = readName(it.filePath() + QLatin1Char('/') + kNameFile);
        if (name.isEmpty())
            continue;
        if (!create(it.fileName(), name, chart, error))
            return false;
    }
    return true;
}

}  // namespace ModelFirms
