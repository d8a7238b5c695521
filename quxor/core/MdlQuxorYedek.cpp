#include "quxor/core/MdlQuxorYedek.h"

#include "quxor/core/UpdaterCommandLine.h"
#include "quxor/core/ProgramState.h"
#include "quxor/core/mdlWSH.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Backups.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "common/services/MdlQuxorGenel_Utilities.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>

namespace MdlQuxorYedek {

namespace {

QString slashEnd(QString f)
{
    f = QDir::fromNativeSeparators(f.trimmed());
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

QString stamp(const QDateTime &at)
{
    return at.toString(QStringLiteral("ddMMyyyy_HHmmss"));
}

QString namePart(const QString &text)
{
    return mdlOlmazsaOlmaz::gsConv_Turkish_English(MdlQuxorGenel::gsFileNamePart_Repair(text), true);
}

}  // namespace

QString folderProblem(const QString &backupFolder)
{
    if (slashEnd(backupFolder).isEmpty())
        return kNoFolder;
    return MdlQuxorGenel::backupFolderRefused(backupFolder) ? kContainsData : QString();
}

bool gYedekDizinAl()
{
    return MdlQuxorGenel::gYedekDizinAl();
}

QString generalZipName(const QString &backupFolder, const QDateTime &at)
{
    return slashEnd(backupFolder) + QStringLiteral("_Genel/") + stamp(at) + QStringLiteral(".zip");
}

QString listZipName(const QString &backupFolder, const QString &module, const QString &list, const QDateTime &at)
{
    return slashEnd(backupFolder) + QStringLiteral("_Mukellef/") + namePart(module) + QLatin1Char('_') + namePart(list)
        + QLatin1Char('_') + stamp(at) + QStringLiteral(".zip");
}

bool prZipStart(const QString &zipFile, const QString &source, const QString &programFolder)
{
    QX_TRACE("MdlQuxorYedek", "prZipStart");
    const QString updater = UpdaterCommandLine::updaterFile(programFolder);
    if (!QFileInfo::exists(updater))
        return false;
    return mdlWSH::puRun_lng(updater, {UpdaterCommandLine::zipFolder(zipFile, source)}, 1, false) == 0;
}

Result puYedekGenel_lng(QString &message, const QString &programFolder)
{
    QX_TRACE("MdlQuxorYedek", "puYedekGenel_lng");
    const QString root = mdlQuxorDB::puDataRoot_str();
    const QString source = slashEnd(root) + QStringLiteral("_data");
    message = folderProblem(MdlQuxorGenel::backupFolder());
    if (!message.isEmpty())
        return Refused;
    if (UpdaterCommandLine::updaterBusy()) {
        message = kBusy;
        return NotStarted;
    }
    if (!prZipStart(MdlQuxorGenel::quickBackupFile(MdlQuxorGenel::backupFolder()), source, programFolder)) {
        message = QLatin1Char('\'') + UpdaterCommandLine::updaterFile(programFolder) + QStringLiteral("' bulunamıyor!.");
        return NotStarted;
    }
    message = kStarted;
    return Started;
}

Result puYedekMukellef_lng(const QString &zipFile, const QString &source, const QString &programFolder, QString *message)
{
    QX_TRACE("MdlQuxorYedek", "puYedekMukellef_lng");
    const QString problem = folderProblem(MdlQuxorGenel::backupFolder());
    if (message)
        *message = problem;
    if (!problem.isEmpty())
        return Refused;
    if (UpdaterCommandLine::updaterBusy()) {
        if (message)
            *message = kBusy;
        return NotStarted;
    }
    return prZipStart(zipFile, source, programFolder) ? Started : NotStarted;
}

QString ModulAdi(const QString &folder)
{
    const struct { const char *part, *name; } names[] = {
        {"_ISLETME", "İşletme"}, {"_MUHASEBE", "Muhasebe"}, {"_SMDEFTER", "Serbest Meslek Defteri"},
        {"_PERSONEL", "Personel"}, {"_OTOMASYON", "Ofis Otomasyon"}};
    for (const auto &n : names)
        if (folder.contains(QLatin1String(n.part), Qt::CaseInsensitive))
            return QString::fromUtf8(n.name);
    return QString();
}

QString ListeAdi(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString line = QString::fromUtf8(f.readLine()).trimmed();
    if (line.startsWith(QLatin1Char('"'))) {
        const int end = int(line.indexOf(QLatin1Char('"'), 1));
        return end > 0 ? line.mid(1, end - 1) : line.mid(1);
    }
    return line.section(QLatin1Char(','), 0, 0).trimmed();
}

QList<ListFolder> listFolders(const QString &dataRoot)
{
    // A list folder holds "ListeAdi.*" (any letter case) or, in newer
    // installations, the "mukellef.xml" that carries the list name.
    QList<ListFolder> out;
    const QString base = slashEnd(dataRoot) + QStringLiteral("_data");
    QDirIterator it(base, QDir::Files, QDirIterator::Subdirectories);
    QStringList folders;
    QHash<QString, QString> nameFile;
    while (it.hasNext()) {
        const QString file = it.next();
        const QString name = QFileInfo(file).fileName();
        const bool old = name.startsWith(QLatin1String("listeadi."), Qt::CaseInsensitive);
        const bool xml = name.compare(QLatin1String("mukellef.xml"), Qt::CaseInsensitive) == 0;
        if (!old && !xml)
            continue;
        const QString folder = QFileInfo(file).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
        // Of several old name files the first by name, whatever the order of the walk.
        if (old && (!nameFile.contains(folder)
                    || QFileInfo(file).fileName().compare(QFileInfo(nameFile.value(folder)).fileName(), Qt::CaseInsensitive) < 0))
            nameFile.insert(folder, file);
    }
    std::sort(folders.begin(), folders.end());
    for (const QString &folder : folders) {
        QString list = MdlQuxorGenel::gf_str_mukellefXmlOku(folder + QLatin1Char('/'));
        if (list.isEmpty() && nameFile.contains(folder))
            list = ListeAdi(nameFile.value(folder));
        out.append({ModulAdi(folder), list, folder});
    }
    return out;
}

}  // namespace MdlQuxorYedek
