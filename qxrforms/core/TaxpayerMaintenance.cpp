#include "qxrforms/core/TaxpayerMaintenance.h"

#include "qxrforms/core/DeletedFiles.h"
#include "qxrforms/core/ModelFirms.h"
#include "qxrforms/core/QxrModule.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/PathNames.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseDao.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <dirent.h>
#include <unistd.h>

static void qxrInitOfficeSeedResources() { Q_INIT_RESOURCE(otoseed); }

namespace TaxpayerMaintenance {

namespace {

Result done(Status s, const QString &message = QString())
{
    Result r;
    r.status = s;
    r.message = message;
    return r;
}

bool isPg() { return mdlDBVersion::engine() == qx::DbEngine::Postgres; }

QString folderPathOf(int kind, const QString &folder)
{
    return PathNames::joinSafe(mdlQuxorDB::puModulDir_str(kind), folder);
}

// Files of the folder (recursive) with their names relative to `prefix`.
void filesUnder(const QString &folder, const QString &prefix, QList<DeletedFiles::BackupItem> &out)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        it.next();
        out.append({it.filePath(), prefix + base.relativeFilePath(it.filePath())});
    }
}

double dayOf(const QDate &d) { return qx::dayNumber(d); }

}  // namespace

QList<Entry> readList(int moduleKind, bool *ok)
{
    QList<Entry> out;
    for (const MdlQuxorGenel::MklListEntry &m : MdlQuxorGenel::MKLRead(moduleKind, ok)) {
        Entry e{m.folder, m.listName, m.hidden, {}};
        for (const MdlQuxorGenel::MklListYear &y : m.years)
            e.years.append({y.year, y.file, y.version});
        out.append(e);
    }
    return out;
}

QList<Year> yearsOf(int moduleKind, const QString &folder, bool *found)
{
    if (found)
        *found = false;
    const QList<Entry> all = readList(moduleKind);
    for (const Entry &e : all) {
        if (e.folder == folder) {
            if (found)
                *found = true;
            return e.years;
        }
    }
    return {};
}

QString folderNameError(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Kayıt bölümü boş bırakılamaz!");
    if (!PathNames::isSafeName(name))
        return QStringLiteral("Kayıt bölümü tek bir klasör adı olmalıdır (\\ / : .. ve baştaki/sondaki boşluk "
                              "kullanılamaz)!");
    return QString();
}

bool folderUsed(int moduleKind, const QString &name)
{
    const QString path = folderPathOf(moduleKind, name + QLatin1Char('.') + QxrModule::of(moduleKind).ext);
    if (path.isEmpty())
        return false;
    qx::DbStatus st;
    return QFileInfo::exists(path) || DbFiles::folderExists(path, &st);
}

namespace {

// Folder checks and the folder with its name file, shared by the new-taxpayer routines.
Result makeFolder(int kind, const QString &listName, const QString &folderName, QString *dir)
{
    const QString why = folderNameError(folderName);
    if (!why.isEmpty())
        return done(BadName, why);
    if (listName.trimmed().isEmpty())
        return done(BadName, QStringLiteral("Liste adı boş bırakılamaz!"));
    if (folderUsed(kind, folderName))
        return done(NameUsed, QStringLiteral("Bu kayıt bölümü daha önce kullanılmış!"));
    const QString folder = folderName + QLatin1Char('.') + QxrModule::of(kind).ext;
    *dir = PathNames::withTrailingSeparator(folderPathOf(kind, folder));
    if (!QDir().mkpath(*dir))
        return done(Failed, QStringLiteral("'%1' klasörü oluşturulamadı.").arg(QDir::toNativeSeparators(*dir)));
    if (MdlQuxorGenel::gMukellefXmlYaz(*dir, kind, listName) != 1)
        return done(Failed, QStringLiteral("'mukellef.xml' yazılamadı."));
    Result r = done(Ok);
    r.folder = folder;
    return r;
}

Result finishEntry(Result r, int kind, const QString &dir, const QString &listName, int year)
{
    const QString path = dir + r.yearFile;
    const QString version = mdlDBVersion::normalizeVersion(mdlDBVersion::puDbVersion_str(path));
    if (MdlQuxorGenel::MKLNodeInsert(r.folder, listName, qint16(year), r.yearFile, version) != 1)
        return done(Failed, QStringLiteral("Mükellef listesine eklenemedi."));
    Q_UNUSED(kind);
    return r;
}

}  // namespace

Result newGeneralLedger(const QString &listName, const QString &folderName, const QString &modelFolder, int year,
                        const QString &taxOffice, const QString &taxNumber)
{
    QX_TRACE("TaxpayerMaintenance", "newGeneralLedger");
    const QString listNameT = listName.trimmed();
    const QString folderT = folderName.trimmed();
    if (year < 1900 || year > 9999)
        return done(Failed, QStringLiteral("Geçersiz yıl."));
    if (!ModelFirms::isInsideRoot(modelFolder))
        return done(NoTemplate, QStringLiteral("Hesap planı seçilmedi!"));
    const QString tpl = ModelFirms::templateOf(modelFolder);
    if (tpl.isEmpty())
        return done(NoTemplate, QStringLiteral("Seçilen hesap planının şablon dosyası bulunamadı!"));
    QString dir;
    Result r = makeFolder(3, listNameT, folderT, &dir);
    if (!r.ok())
        return r;
    r.yearFile = QString::number(year) + mdlQuxorDB::puModulDbFile_str(3);
    const QString target = dir + r.yearFile;
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    if (!common || mdlQuxorDB::puDbRepair_lng(3, 2, tpl, common, QStringLiteral("Repair")) != 0)
        return done(Failed, mdlQuxorDB::brokenFileMessage(tpl));
    if (!DbFiles::copy(tpl, target).ok() || !mdlDBVersion::puDbIdWrite(target, QString()))
        return done(Failed, QStringLiteral("'%1' oluşturulamadı.").arg(r.yearFile));
    // The working period of the first year.
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::open(target, mdlDBVersion::engine(), &st);
    if (!cn)
        return done(Failed, st.message);
    {
        ServiceDb::Transaction tx(cn);
        if (!tx.isActive())
            return done(Failed, tx.error());
        const QVariant n = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_Firma"));
        // The firm's name is the list name, so that books and reports carry
        // it from the first day; the model's own name never stays.
        // The tax office and number are the card's, or empty: the model's never stay.
        const QVariantList values = {dayOf(QDate(year, 1, 1)), dayOf(QDate(year, 12, 31)), listNameT.left(100),
                                     taxOffice.trimmed().left(100), taxNumber.trimmed().left(11)};
        const bool ok =
            n.isValid() &&
            (n.toLongLong() > 0
                 ? ServiceDb::exec(cn,
                                   QStringLiteral("UPDATE MUH_Firma SET [İlk Tarih] = ?, [Son Tarih] = ?, [Adı] = ?, "
                                                  "[Vergi Daire] = ?, [Vergi Sicil No] = ?"),
                                   values)
                 : ServiceDb::exec(cn,
                                   QStringLiteral("INSERT INTO MUH_Firma ([İlk Tarih], [Son Tarih], [Adı], [Vergi Daire], "
                                                  "[Vergi Sicil No]) VALUES (?, ?, ?, ?, ?)"),
                                   values)) &&
            tx.commit();
        if (!ok) {
            cn->close();
            return done(Failed, QStringLiteral("Çalışma dönemi yazılamadı."));
        }
    }
    cn->close();
    return finishEntry(r, 3, dir, listNameT, year);
}

Result newLedger(int moduleKind, const QString &listName, const QString &folderName, int year)
{
    QX_TRACE("TaxpayerMaintenance", "newLedger");
    if (moduleKind != 2 && moduleKind != 5)
        return done(Failed, QStringLiteral("Bu modülde kullanılamaz."));
    if (year < 1900 || year > 9999)
        return done(Failed, QStringLiteral("Geçersiz yıl."));
    const QxrModule::Constants c = QxrModule::of(moduleKind);
    const QString listNameT = listName.trimmed();
    const QString folderT = folderName.trimmed();
    const QString tpl = mdlQuxorDB::puModulDir_str(moduleKind) + QLatin1Char('_') + c.ext + QStringLiteral("kaynak/xxxx") +
                        c.yearSuffix;
    const bool fromTemplate = year <= 2018;
    if (fromTemplate && !DbFiles::exists(tpl))
        return done(NoTemplate, QStringLiteral("'%1' şablon dosyası bulunamadı!").arg(QDir::toNativeSeparators(tpl)));
    QString dir;
    Result r = makeFolder(moduleKind, listNameT, folderT, &dir);
    if (!r.ok())
        return r;
    mdlQuxorDB::puQueryYearSet(year);
    r.yearFile = QString::number(year) + c.yearSuffix;
    const QString target = dir + r.yearFile;
    if (!fromTemplate) {
        QString password;
        if (!mdlDatabaseDao::DaoCreateDB(target, password))
            return done(Failed, QStringLiteral("'%1' oluşturulamadı.").arg(r.yearFile));
        return finishEntry(r, moduleKind, dir, listNameT, year);
    }
    if (!DbFiles::copy(tpl, target).ok())
        return done(Failed, QStringLiteral("'%1' oluşturulamadı.").arg(r.yearFile));
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::open(target, mdlDBVersion::engine(), &st);
    if (!cn)
        return done(Failed, st.message);
    const QString table = moduleKind == 2 ? QStringLiteral("ISL_firma") : QStringLiteral("SMD_firma");
    bool ok = false;
    {
        ServiceDb::Transaction tx(cn);
        ok = tx.isActive() &&
             ServiceDb::exec(cn,
                             QStringLiteral("UPDATE [") + table +
                                 QStringLiteral("] SET [İlk Tarih] = ?, [Son Tarih] = ?, [Resmi Döküm Tarihi] = ?"),
                             {dayOf(QDate(year, 1, 1)), dayOf(QDate(year, 12, 31)), 23038.0}) &&
             tx.commit();
    }
    cn->close();
    if (!ok)
        return done(Failed, QStringLiteral("Çalışma dönemi yazılamadı."));
    return finishEntry(r, moduleKind, dir, listNameT, year);
}

namespace {

// The files any process has open, by canonical path: the open file table of
// every process this user may read (/proc/<pid>/fd). The database engine
// keeps no lock while a connection idles, so its locks cannot tell.
QSet<QString> openFiles()
{
    QSet<QString> out;
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return out;
    while (dirent *p = ::readdir(proc)) {
        if (p->d_name[0] < '0' || p->d_name[0] > '9')
            continue;
        const QByteArray fdDir = QByteArray("/proc/") + p->d_name + "/fd";
        DIR *fds = ::opendir(fdDir.constData());
        if (!fds)
            continue;
        while (dirent *f = ::readdir(fds)) {
            if (f->d_name[0] == '.')
                continue;
            char buf[4096];
            const QByteArray link = fdDir + '/' + f->d_name;
            const ssize_t n = ::readlink(link.constData(), buf, sizeof buf);
            if (n > 0 && n < ssize_t(sizeof buf))
                out.insert(QString::fromLocal8Bit(buf, int(n)));
        }
        ::closedir(fds);
    }
    ::closedir(proc);
    return out;
}

bool anyOpen(const QSet<QString> &open, const QStringList &paths)
{
    for (const QString &p : paths) {
        const QString c = QFileInfo(p).canonicalFilePath();
        if (!c.isEmpty() && open.contains(c))
            return true;
    }
    return false;
}

}  // namespace

bool yearFileInUse(const QString &path)
{
    qx::DbStatus st;
    if (DbFiles::inUse(path, &st))
        return true;
    return !isPg() && QFileInfo(path).isFile() && anyOpen(openFiles(), {path});
}

namespace {

// Another session's lock (the data layer's test, both engines), or any
// process, this one included, with the file open.
bool anyInUse(const QList<DeletedFiles::BackupItem> &items)
{
    QStringList paths;
    for (const auto &it : items) {
        if (!it.file.endsWith(QLatin1String(".wdb"), Qt::CaseInsensitive))
            continue;
        qx::DbStatus st;
        if (DbFiles::inUse(it.file, &st))
            return true;
        paths << it.file;
    }
    return !isPg() && !paths.isEmpty() && anyOpen(openFiles(), paths);
}

}  // namespace

Result moveTaxpayer(int moduleKind, const QString &folder, int direction)
{
    QX_TRACE("TaxpayerMaintenance", "moveTaxpayer");
    const QxrModule::Constants c = QxrModule::of(moduleKind);
    const QString from = folderPathOf(moduleKind, folder);
    const int dot = folder.lastIndexOf(QLatin1Char('.'));
    if (from.isEmpty() || dot < 0)
        return done(BadName, QStringLiteral("Bu firma taşınamıyor!"));
    const QString newName = folder.left(dot + 1) + (direction == 1 ? c.hiddenExt : c.ext);
    const QString to = folderPathOf(moduleKind, newName);
    qx::DbStatus st;
    if (newName == folder || QFileInfo::exists(to) || DbFiles::folderExists(to, &st))
        return done(TargetExists, QStringLiteral("Bu firma taşınamıyor!"));
    QList<DeletedFiles::BackupItem> files;
    filesUnder(from, QString(), files);
    if (anyInUse(files))
        return done(InUse, QStringLiteral("Bu firma taşınamıyor!"));
    if (!DbFiles::renameFolder(from, to).ok())
        return done(Failed, QStringLiteral("Bu firma taşınamıyor!"));
    Result r = done(Ok);
    r.folder = newName;
    if (MdlQuxorGenel::MKLNodeUpdate(folder, 0, QStringLiteral("KayitBolumu"), newName) != 1)
        return done(Failed, QStringLiteral("Bu firma taşınamıyor!"));
    return r;
}

Result deleteYear(int moduleKind, const QString &folder, int year)
{
    QX_TRACE("TaxpayerMaintenance", "deleteYear");
    const QString dir = folderPathOf(moduleKind, folder);
    if (dir.isEmpty() || year < 1000 || year > 9999)
        return done(BadName);
    const QString y = QString::number(year);
    const QString yearFile = y + QxrModule::of(moduleKind).yearSuffix;
    QList<DeletedFiles::BackupItem> items;
    const QStringList disk = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &n : disk) {
        if (n.startsWith(y))
            items.append({dir + QLatin1Char('/') + n, n});
    }
    QStringList databases;
    if (isPg()) {
        qx::DbStatus st;
        databases = DbFiles::list(dir, {y + QStringLiteral("*")}, &st);
        if (!st.ok())
            return done(Failed, st.message);
        for (const QString &n : databases)
            items.append({dir + QLatin1Char('/') + n, n});
    }
    if (anyInUse(items))
        return done(InUse);
    Result r = done(Ok);
    if (!items.isEmpty() &&
        !DeletedFiles::backup(moduleKind, folder + QLatin1Char('_') + yearFile, items, &r.zipPath, &r.message)) {
        r.status = BackupFailed;
        return r;
    }
    mdlQuxorDB::closeConnectionsUnder(dir + QLatin1Char('/') + yearFile);
    for (const QString &n : databases) {
        if (!DbFiles::remove(dir + QLatin1Char('/') + n).ok()) {
            r.status = Failed;
            return r;
        }
    }
    for (const QString &n : disk) {
        if (n.startsWith(y) && !DeletedFiles::moveToTrash(dir + QLatin1Char('/') + n, &r.message)) {
            r.status = Failed;
            return r;
        }
    }
    // The files are gone whether or not the entry was listed; a rebuild
    // brings a stale list back in line.
    (void)MdlQuxorGenel::MKLNodeDelete(folder, year);
    return r;
}

Result deleteTaxpayer(int moduleKind, const QString &folder)
{
    QX_TRACE("TaxpayerMaintenance", "deleteTaxpayer");
    const QString dir = folderPathOf(moduleKind, folder);
    if (dir.isEmpty())
        return done(BadName);
    QList<DeletedFiles::BackupItem> items;
    if (QFileInfo(dir).isDir())
        filesUnder(dir, folder + QLatin1Char('/'), items);
    QStringList databases;
    if (isPg()) {
        qx::DbStatus st;
        databases = DbFiles::list(dir, {}, &st);
        if (!st.ok())
            return done(Failed, st.message);
        for (const QString &n : databases)
            items.append({dir + QLatin1Char('/') + n, folder + QLatin1Char('/') + n});
    }
    if (anyInUse(items))
        return done(InUse);
    Result r = done(Ok);
    if (!items.isEmpty() && !DeletedFiles::backup(moduleKind, folder, items, &r.zipPath, &r.message)) {
        r.status = BackupFailed;
        return r;
    }
    mdlQuxorDB::closeConnectionsUnder(dir);
    for (const QString &n : databases) {
        if (!DbFiles::remove(dir + QLatin1Char('/') + n).ok()) {
            r.status = Failed;
            return r;
        }
    }
    if (QFileInfo::exists(dir) && !DeletedFiles::moveToTrash(dir, &r.message)) {
        r.status = Failed;
        return r;
    }
    // The files are gone whether or not the entry was listed; a rebuild
    // brings a stale list back in line.
    (void)MdlQuxorGenel::MKLNodeDelete(folder, 0);
    return r;
}



// --- office automation and payroll -------------------------------------------------

namespace {

// One SQL literal of a seed cell: a quoted text, a bare number or NULL.
bool seedLiteral(const QString &cell, bool flag, QVariant *out)
{
    const QString c = cell.trimmed();
    if (c.size() >= 2 && c.startsWith(u'\'') && c.endsWith(u'\'')) {
        const QString inner = c.mid(1, c.size() - 2);
        if (QString(inner).remove(QStringLiteral("''")).contains(u'\''))
            return false;
        *out = QString(inner).replace(QStringLiteral("''"), QStringLiteral("'"));
        return true;
    }
    if (c.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
        *out = QVariant();
        return true;
    }
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    if (!number.match(c).hasMatch())
        return false;
    const double d = c.toDouble();
    if (flag)
        *out = d != 0 ? qx::vbTrue : qx::vbFalse;
    else if (c.contains(u'.'))
        *out = d;
    else
        *out = c.toLongLong();
    return true;
}

Result officeFail(const QString &dir, Result r)
{
    (void)DbFiles::removeFolder(dir);
    return r;
}

// An empty database file repaired against the common database for a module
// and database kind.
bool repairedFile(const QString &path, int moduleKind, int dbKind)
{
    QString password;
    return mdlDatabaseDao::DaoCreateDB(path, password) &&
           mdlQuxorDB::puDbRepair_lng(moduleKind, dbKind, path, mdlQuxorDB::puCn_ado(2), QStringLiteral("Repair")) == 0;
}

}  // namespace

int prTabloDoldur(const qx::DbConnectionPtr &cn, const QString &table, const QString &rows, QString *error)
{
    QX_TRACE("TaxpayerMaintenance", "prTabloDoldur");
    const auto failed = [error](const QString &text) {
        if (error)
            *error = text;
        return -1;
    };
    QString name = table.trimmed();
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    const qx::DbTableInfo *info = cn ? cn->tableInfo(name) : nullptr;
    if (!info)
        return failed(QStringLiteral("'%1' tablosu bulunamadı.").arg(name));
    QStringList lines = rows.split(u'\n');
    for (QString &l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return failed(QStringLiteral("'%1' için satır verilmedi.").arg(name));
    const QStringList columns = lines.takeFirst().split(u'\t');
    QList<bool> flags;
    QStringList quoted, marks;
    for (const QString &col : columns) {
        bool flag = false, known = false;
        for (const qx::DbColumnInfo &c : info->columns)
            if (c.name.compare(col, Qt::CaseInsensitive) == 0) {
                known = true;
                flag = c.logicalType == QLatin1String("BOOLEAN");
            }
        if (!known)
            return failed(QStringLiteral("'%1' tablosunda '%2' alanı yok.").arg(name, col));
        flags << flag;
        quoted << u'[' + col + u']';
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO [") + name + QStringLiteral("] ( ") + quoted.join(QStringLiteral(", ")) +
                        QStringLiteral(" ) VALUES ( ") + marks.join(QStringLiteral(", ")) + QStringLiteral(" )");
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive())
        return failed(QStringLiteral("'%1' yazılamadı.").arg(name));
    int written = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(u'\t');
        if (cells.size() != columns.size())
            return failed(QStringLiteral("'%1' satır %2: alan sayısı tutmuyor.").arg(name).arg(i + 2));
        QVariantList values;
        for (int c = 0; c < cells.size(); ++c) {
            QVariant v;
            if (!seedLiteral(cells.at(c), flags.at(c), &v))
                return failed(QStringLiteral("'%1' satır %2: '%3' bir değer değil.").arg(name).arg(i + 2).arg(cells.at(c)));
            values << v;
        }
        QString e;
        if (!ServiceDb::exec(cn, sql, values, &e))
            return failed(e);
        ++written;
    }
    if (!tx.commit())
        return failed(QStringLiteral("'%1' yazılamadı.").arg(name));
    return written;
}

bool prVergiTakvimYukle(const QString &yearFile, const QString &officeTitle, int year, QString *error)
{
    QX_TRACE("TaxpayerMaintenance", "prVergiTakvimYukle");
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::open(yearFile, mdlDBVersion::engine(), &st);
    if (!cn) {
        if (error)
            *error = st.message;
        return false;
    }
    qxrInitOfficeSeedResources();
    bool ok = true;
    {
        // The calendar and the office's own row in one unit: the firm values,
        // the report headers and the office card read that row, and a file
        // without it would take the office for a new client.
        ServiceDb::Transaction tx(cn);
        ok = tx.isActive();
        if (!ok && error)
            *error = tx.error();
        for (const char *table : {"Vergi_Turleri", "Vergi_Hareketleri"}) {
            if (!ok)
                break;
            QFile f(QStringLiteral(":/qxr/otomasyon/") + QString::fromLatin1(table) + QStringLiteral(".tsv"));
            if (!f.open(QIODevice::ReadOnly)) {
                if (error)
                    *error = QStringLiteral("Vergi takvimi bulunamadı.");
                ok = false;
                break;
            }
            if (prTabloDoldur(cn, u'[' + QString::fromLatin1(table) + u']', QString::fromUtf8(f.readAll()), error) < 0)
                ok = false;
        }
        QString e;
        if (ok && !ServiceDb::exec(cn,
                                   QStringLiteral("INSERT INTO [Mukellef] ( [Mükellef Kodu], [Soyadı (Ünvanı)], [Yıl] ) "
                                                  "VALUES ( ?, ?, ? )"),
                                   {QString::fromUtf16(kOfisKodu), officeTitle.trimmed(), year}, &e)) {
            if (error)
                *error = QStringLiteral("Ofis kaydı yazılamadı: ") + e;
            ok = false;
        }
        if (ok && !tx.commit()) {
            if (error)
                *error = QStringLiteral("Vergi takvimi yazılamadı: ") + tx.error();
            ok = false;
        }
    }
    cn->close();
    return ok;
}

qint32 ofisKasaTarihi(const QString &officeDir)
{
    return MdlQuxorGenel::FileReadLngNumber(PathNames::withTrailingSeparator(officeDir) + QStringLiteral("kasa.oto"));
}

bool ofisKasaTarihiYaz(const QString &officeDir, qint32 day)
{
    return MdlQuxorGenel::FileSaveLngNumber(PathNames::withTrailingSeparator(officeDir) + QStringLiteral("kasa.oto"), day);
}

Result newOffice(const QString &listName, const QString &folderName, int year)
{
    QX_TRACE("TaxpayerMaintenance", "newOffice");
    if (year < 1900 || year > 9999)
        return done(Failed, QStringLiteral("Geçersiz yıl."));
    const QString listNameT = listName.trimmed();
    QString dir;
    Result r = makeFolder(6, listNameT, folderName.trimmed(), &dir);
    if (!r.ok())
        return r;
    const QString y = QString::number(year);
    r.yearFile = y + QStringLiteral("vergioto.wdb");
    mdlQuxorDB::puQueryYearSet(year);
    QString error;
    const bool files = repairedFile(dir + r.yearFile, 6, 2) && prVergiTakvimYukle(dir + r.yearFile, listNameT, year, &error) &&
                       repairedFile(dir + y + QStringLiteral("carioto.wdb"), 6, 5) &&
                       repairedFile(dir + y + QStringLiteral("logoto.wdb"), 6, 6);
    mdlQuxorDB::puQueryYearSet(0);
    if (!files)
        return officeFail(dir, done(Failed, error.isEmpty() ? QStringLiteral("Ofis dosyaları oluşturulamadı.") : error));
    // The receipt and invoice layouts of the office's template folder.
    const QString source = mdlQuxorDB::puModulDir_str(6) + QStringLiteral("_otokaynak/");
    for (const QString &f : QDir(source).entryList({QStringLiteral("oto.mkb*.qxr"), QStringLiteral("oto.ftr*.qxr")}, QDir::Files))
        if (!QFile::copy(source + f, dir + f))
            return officeFail(dir, done(Failed, QStringLiteral("'%1' kopyalanamadı.").arg(f)));
    if (!ofisKasaTarihiYaz(dir, qint32(qx::dayNumber(QDate(year - 1, 12, 31)))))
        return officeFail(dir, done(Failed, QStringLiteral("'kasa.oto' yazılamadı.")));
    return finishEntry(r, 6, dir, listNameT, year);
}

Result newPayroll(const QString &listName, const QString &folderName, int year, const QVariant &parameterCode)
{
    QX_TRACE("TaxpayerMaintenance", "newPayroll");
    if (year < 1900 || year > 9999)
        return done(Failed, QStringLiteral("Geçersiz yıl."));
    const QString listNameT = listName.trimmed();
    QString dir;
    Result r = makeFolder(4, listNameT, folderName.trimmed(), &dir);
    if (!r.ok())
        return r;
    r.yearFile = QString::number(year) + QxrModule::of(4).yearSuffix;
    mdlQuxorDB::puQueryYearSet(year);
    const bool made = repairedFile(dir + r.yearFile, 4, 2);
    mdlQuxorDB::puQueryYearSet(0);
    if (!made)
        return officeFail(dir, done(Failed, QStringLiteral("'%1' oluşturulamadı.").arg(r.yearFile)));
    if (!parameterCode.toString().trimmed().isEmpty()) {
        qx::DbConnectionPtr cn = qx::DbConnection::open(dir + r.yearFile, mdlDBVersion::engine());
        bool ok = false;
        if (cn) {
            ServiceDb::Transaction tx(cn);
            bool counted = false;
            const qint64 n = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM PRS_Firma"), {}, 1, 0, &counted).toLongLong();
            ok = tx.isActive() && counted &&
                 ServiceDb::exec(cn, n > 0 ? QStringLiteral("UPDATE PRS_Firma SET [Parametre Kodu] = ?")
                                           : QStringLiteral("INSERT INTO PRS_Firma ( [Adı], [Parametre Kodu] ) VALUES ( ?, ? )"),
                                 n > 0 ? QVariantList{parameterCode} : QVariantList{listNameT, parameterCode}) &&
                 tx.commit();
            cn->close();
        }
        if (!ok)
            return officeFail(dir, done(Failed, QStringLiteral("Parametre kodu yazılamadı.")));
    }
    return finishEntry(r, 4, dir, listNameT, year);
}

int payrollParameters()
{
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(9);
    bool a = false, d = false;
    const qint64 sets = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM PRS_ParametreAna"), {}, 1, 0, &a).toLongLong();
    const qint64 ranges = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM PRS_ParametreDetay"), {}, 1, 0, &d).toLongLong();
    if (!a || !d)
        return -1;
    return sets == 0 ? 1 : ranges == 0 ? 2 : 0;
}

bool payrollPeriodCovered(const QString &yearFile, qint32 day)
{
    qx::DbConnectionPtr year = qx::DbConnection::open(yearFile, mdlDBVersion::engine());
    if (!year)
        return false;
    const QVariant code = ServiceDb::value(year, QStringLiteral("SELECT TOP 1 [Parametre Kodu] FROM PRS_Firma"), {}, 0);
    year->close();
    bool ok = false;
    const QVariant n = ServiceDb::value(mdlQuxorDB::puCn_ado(9),
                                        QStringLiteral("SELECT COUNT(*) FROM PRS_ParametreDetay WHERE ( ParametreKodu = ? ) "
                                                       "AND ( PuanNo = 1 ) AND ( ? BETWEEN [İlk Tarih] AND [Son Tarih] )"),
                                        {code.toString(), double(day)}, 1, 0, &ok);
    return ok && n.toLongLong() > 0;
}

bool payrollFixParameterCode(const QString &yearFile)
{
    qx::DbConnectionPtr year = qx::DbConnection::open(yearFile, mdlDBVersion::engine());
    if (!year)
        return false;
    const ServiceDb::Rows firm = ServiceDb::query(
        year, QStringLiteral("SELECT TOP 1 Entegrasyon, [Entegrasyon Tipi], [Parametre Kodu] FROM PRS_Firma"));
    bool ok = firm.ok;
    if (ok && !firm.rows.isEmpty()) {
        const QVariantList &row = firm.rows.front();
        ServiceDb::Transaction tx(year);
        ok = tx.isActive();
        const int ent = row.value(0).toInt();
        if (ok && (ent == 2 || ent == 5) && row.value(1).toInt() == 1)
            ok = ServiceDb::exec(year, QStringLiteral("UPDATE PRS_Firma SET [Entegrasyon Tipi] = 3"));
        const ServiceDb::Rows sets =
            ServiceDb::query(mdlQuxorDB::puCn_ado(9), QStringLiteral("SELECT Kodu FROM PRS_ParametreAna ORDER BY Kodu"));
        ok = ok && sets.ok;
        if (ok && !sets.rows.isEmpty()) {
            bool found = false;
            for (const QVariantList &s : sets.rows)
                found = found || s.value(0).toString() == row.value(2).toString();
            if (!found)
                ok = ServiceDb::exec(year, QStringLiteral("UPDATE PRS_Firma SET [Parametre Kodu] = ?"), {sets.rows.front().value(0)});
        }
        ok = ok && tx.commit();
    }
    year->close();
    return ok;
}

}  // namespace TaxpayerMaintenance
