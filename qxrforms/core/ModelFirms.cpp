#include "qxrforms/core/ModelFirms.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/PathNames.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/TextCodec.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/core/DeletedFiles.h"
#include "qxrforms/core/TaxpayerMaintenance.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

static void qxrInitModelFirmResources() { Q_INIT_RESOURCE(modelfirms); }

namespace ModelFirms {

namespace {

const QString kNameFile = QStringLiteral("listeadi.hsp");

bool isPg() { return mdlDBVersion::engine() == qx::DbEngine::Postgres; }

// The databases of a folder and of every folder below it, as paths.
bool databasesUnder(const QString &folder, QStringList &out, QString *error)
{
    qx::DbStatus st;
    const QString dir = PathNames::withTrailingSeparator(folder);
    for (const QString &n : DbFiles::list(dir, {}, &st))
        out << dir + n;
    if (st.ok()) {
        for (const QString &sub : DbFiles::folders(dir, &st))
            if (!databasesUnder(dir + sub, out, error))
                return false;
    }
    if (!st.ok() && error)
        *error = st.message;
    return st.ok();
}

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
        if (!tx.isActive()) {
            ok = false;
            why = tx.error();
        }
        for (const auto &row : chart) {
            if (!ok || !ServiceDb::exec(cn, QStringLiteral("INSERT INTO MUH_HesapPlani ([Hesap Kodu], [Hesap Adı]) VALUES (?, ?)"),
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

QString folderError(const QString &folder)
{
    const QString why = TaxpayerMaintenance::folderNameError(folder);
    if (!why.isEmpty())
        return why;
    for (const QChar c : folder)
        if (QStringView(u"*?\"<>|").contains(c))
            return QStringLiteral("Kayıt bölümü * ? \" < > | karakterlerini içeremez!");
    return QString();
}

bool folderTaken(const QString &folder)
{
    const QString dir = root() + folder;
    qx::DbStatus st;
    if (QFileInfo::exists(dir) || DbFiles::folderExists(dir, &st) || !st.ok())
        return true;
    for (const QString &sub : DbFiles::folders(root(), &st))
        if (sub.compare(folder, Qt::CaseInsensitive) == 0)
            return true;
    return !st.ok();
}

bool createFrom(const QString &folder, const QString &displayName, const QString &sourceFolder, QString *error)
{
    QX_TRACE("ModelFirms", "createFrom");
    const QString why = folderError(folder);
    if (!why.isEmpty())
        return fail(error, why);
    if (displayName.trimmed().isEmpty())
        return fail(error, QStringLiteral("Liste adı boş bırakılamaz!"));
    const QString source = isInsideRoot(sourceFolder) ? templateOf(sourceFolder) : QString();
    if (source.isEmpty())
        return fail(error, QStringLiteral("Seçilen model firmanın veritabanı bulunamadı!"));
    if (folderTaken(folder))
        return fail(error, QStringLiteral("Aynı İsimde Bir Model Firma Var!"));
    const QString dir = root() + folder + QLatin1Char('/');
    if (!QDir().mkpath(dir))
        return fail(error, QStringLiteral("'%1' klasörü oluşturulamadı.").arg(QDir::toNativeSeparators(dir)));
    auto undo = [&](const QString &text) {
        (void)DbFiles::removeFolder(dir);
        QDir(dir).removeRecursively();
        return fail(error, text);
    };
    // The database first: the name file is what lists a model, so it comes last.
    const qx::DbStatus st = DbFiles::copy(source, dir + QStringLiteral("XXXX") + mdlQuxorDB::puModulDbFile_str(3));
    if (!st.ok())
        return undo(QStringLiteral("Model firma veritabanı kopyalanamadı: %1").arg(st.message));
    QSaveFile nameFile(dir + QStringLiteral("listeAdi.HSP"));
    if (!nameFile.open(QIODevice::WriteOnly) ||
        nameFile.write("\"" + qx::encodeWindows1254(displayName.trimmed()) + "\"") < 0 || !nameFile.commit())
        return undo(QStringLiteral("'listeAdi.HSP' yazılamadı."));
    return true;
}

bool remove(const QString &modelFolder, QString *error)
{
    QX_TRACE("ModelFirms", "remove");
    if (!isInsideRoot(modelFolder))
        return fail(error, QStringLiteral("Model firma klasörü geçersiz."));
    const QString dir = QDir::cleanPath(QFileInfo(modelFolder).absoluteFilePath());
    QStringList databases;
    if (!databasesUnder(dir, databases, error))
        return false;
    for (const QString &db : databases) {
        if (DbFiles::inUse(db))
            return fail(error, QStringLiteral("'%1' kullanımda, silinemez.").arg(QDir::toNativeSeparators(db)));
    }
    mdlQuxorDB::closeConnectionsUnder(dir);
    if (isPg()) {
        // The trash keeps what it is given: the schemas go in as files.
        for (const QString &db : databases) {
            const qx::DbStatus st = DbFiles::exportSqlite(db, db);
            if (!st.ok())
                return fail(error, st.message);
        }
    }
    if (!DeletedFiles::moveToTrash(dir, error))
        return false;
    if (isPg()) {
        for (const QString &db : databases) {
            const qx::DbStatus st = DbFiles::remove(db);
            if (!st.ok())
                return fail(error, st.message);
        }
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
