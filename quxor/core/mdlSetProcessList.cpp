#include "quxor/core/mdlSetProcessList.h"

#include "quxor/core/UpdateTrust.h"
#include "quxor/core/mdlWSH.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlGetFileVersion.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtXml/QDomDocument>

namespace mdlSetProcessList {

namespace {

QString withSlash(QString s)
{
    s = QDir::fromNativeSeparators(s);
    if (!s.isEmpty() && !s.endsWith(QLatin1Char('/')))
        s += QLatin1Char('/');
    return s;
}

QString noSlash(QString s)
{
    s = QDir::fromNativeSeparators(s);
    while (s.size() > 1 && s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

enum Direction { None, Forward, Reverse };

}  // namespace

Folders currentFolders()
{
    Folders f;
    f.commonFiles = withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    f.system = QStringLiteral("/usr/lib");
    f.app = noSlash(QCoreApplication::applicationDirPath());
    f.dataRoot = withSlash(mdlQuxorDB::puDataRoot_str());
    f.temp = withSlash(QDir::tempPath());
    return f;
}

QString gf_str_FolderMacroReplace(const QString &text, const Folders &f)
{
    QString s = text;
    const QList<QPair<QString, QString>> macros = {
        {QStringLiteral("%commonfilesfolder%"), f.commonFiles + QStringLiteral("wqyazilim")},
        {QStringLiteral("%systemfolder%"), f.system},
        {QStringLiteral("%appfolder%"), f.app},
        {QStringLiteral("%datafolder%"), f.dataRoot + QStringLiteral("_data")},
        {QStringLiteral("%upgradefolder%"), QStringLiteral("_upgrades")},
        {QStringLiteral("%tempfolder%"), f.temp},
    };
    for (const auto &m : macros)
        s.replace(m.first, m.second, Qt::CaseInsensitive);
    return s.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

BuildResult buildRows(const QString &letter, const QByteArray &script, const Folders &f)
{
    BuildResult out;
    QDomDocument doc;
    if (letter.isEmpty() || !doc.setContent(script))
        return out;
    out.readable = true;
    const QString dataFolder = f.dataRoot + QStringLiteral("_data");
    const QDomElement root = doc.documentElement();
    bool seqOk = false;
    const qint64 seq = root.attribute(QStringLiteral("sequence")).trimmed().toLongLong(&seqOk);
    out.sequence = seqOk && seq >= 0 ? seq : -1;
    const auto refuse = [&out](const QString &why) {
        out.rows.clear();
        out.refusal = why + QStringLiteral(" Güncelleme betiği kullanılmadı; hiçbir dosya değiştirilmedi.");
        return out;
    };
    const auto inFolders = [&](const QString &p) { return UpdateTrust::pathAllowed(p, f.app, dataFolder); };
    const auto outside = [](const QString &p) {
        return QStringLiteral("'%1' hedefi program ve veri klasörlerinin dışında.").arg(p);
    };
    const auto noDigest = [](const QString &p) {
        return QStringLiteral("'%1' dosyasının SHA-256 özeti betikte yok.").arg(p);
    };
    for (QDomElement g = root.firstChildElement(); !g.isNull(); g = g.nextSiblingElement()) {
        if (!g.attribute(QStringLiteral("sourceapp")).contains(letter))
            continue;
        const QString name = g.attribute(QStringLiteral("name"));
        const QString check = g.attribute(QStringLiteral("check"));
        Direction dir = None;
        if (check.isEmpty() || check == QLatin1String("none")) {
            dir = Forward;
        } else if (check == QLatin1String("fileversion")) {
            const QString vOld = mdlGetFileVersion::FileVersion(
                gf_str_FolderMacroReplace(g.attribute(QStringLiteral("old")) + QLatin1Char('\\') + name, f));
            const QString vNew = mdlGetFileVersion::FileVersion(
                gf_str_FolderMacroReplace(g.attribute(QStringLiteral("new")) + QLatin1Char('\\') + name, f));
            dir = vNew > vOld ? Forward : (vNew == vOld ? None : Reverse);
        } else if (check == QLatin1String("regversion")) {
            const QString vReg = mdlWSH::gf_str_RegRead(g.attribute(QStringLiteral("reg")) + QLatin1Char('\\') + name,
                                                        mdlGetFileVersion::kNoVersion);
            const QString vFile = mdlGetFileVersion::FileVersion(
                gf_str_FolderMacroReplace(g.attribute(QStringLiteral("old")) + QLatin1Char('\\') + name, f));
            dir = vFile > vReg ? Forward : None;
        }
        if (dir == None)
            continue;
        const auto pathOf = [&](const QDomElement &a, const char *attr) {
            return gf_str_FolderMacroReplace(a.attribute(QString::fromLatin1(attr)) + QLatin1Char('\\') + name, f);
        };
        const auto number = [](const QString &t) { return QString::number(t.trimmed().toLongLong()); };
        for (QDomElement a = g.firstChildElement(); !a.isNull(); a = a.nextSiblingElement()) {
            const QString type = a.attribute(QStringLiteral("type"));
            const QString digest = a.attribute(QStringLiteral("sha256")).trimmed().toLower();
            QStringList row;
            if (dir == Forward) {
                if (type == QLatin1String("register") || type == QLatin1String("unregister")) {
                    const QString lib = pathOf(a, "source");
                    if (!UpdateTrust::pathInside(lib, f.app))
                        return refuse(QStringLiteral("'%1' kütüphanesi program klasörünün dışında.").arg(lib));
                    if (!UpdateTrust::isSha256(digest))
                        return refuse(noDigest(lib));
                    row = {QStringLiteral("register"), lib,
                           type == QLatin1String("register") ? QStringLiteral("0") : QStringLiteral("1"), digest};
                } else if (type == QLatin1String("delete")) {
                    row = {QStringLiteral("delete"), pathOf(a, "source"), number(a.attribute(QStringLiteral("param")))};
                    if (!inFolders(row[1]))
                        return refuse(outside(row[1]));
                } else if (type == QLatin1String("run")) {
                    const QString program = pathOf(a, "dest");
                    if (!UpdateTrust::pathInside(program, f.app))
                        return refuse(QStringLiteral("'%1' programı program klasörünün dışında.").arg(program));
                    if (!UpdateTrust::isSha256(digest))
                        return refuse(noDigest(program));
                    row = {QStringLiteral("run"), program, a.attribute(QStringLiteral("param")),
                           number(a.attribute(QStringLiteral("visible"))), number(a.attribute(QStringLiteral("wait"))),
                           digest};
                } else if (type == QLatin1String("copy") || type == QLatin1String("move")) {
                    row = {type, pathOf(a, "source"), pathOf(a, "dest"), number(a.attribute(QStringLiteral("param"))), digest};
                    if (!inFolders(row[2]))
                        return refuse(outside(row[2]));
                    if (!UpdateTrust::isSha256(digest))
                        return refuse(noDigest(row[1]));
                } else if (type == QLatin1String("zipfile") || type == QLatin1String("zipfolder")) {
                    row = {type, pathOf(a, "zipname"), pathOf(a, "source")};
                } else if (type == QLatin1String("unzip")) {
                    row = {QStringLiteral("unzip"), pathOf(a, "zipname"), pathOf(a, "dest")};
                }
            } else if (type == QLatin1String("copy") || type == QLatin1String("move")) {
                // The installed file goes back: its digest is taken here, and
                // only a file of the program folder is such a source.
                const QString from = pathOf(a, "dest"), to = pathOf(a, "source");
                if (!UpdateTrust::pathInside(from, f.app))
                    return refuse(QStringLiteral("'%1' program klasörünün dışında.").arg(from));
                if (!inFolders(to))
                    return refuse(outside(to));
                const QString installed = UpdateTrust::sha256File(from);
                if (installed.isEmpty())
                    continue;  // nothing installed: nothing goes back
                row = {type, from, to, number(a.attribute(QStringLiteral("param"))), installed};
            }
            if (!row.isEmpty())
                out.rows << row.join(QLatin1Char(';'));
        }
    }
    return out;
}

QString sequenceRow(qint64 sequence)
{
    return QStringLiteral("sequence;") + QString::number(sequence);
}

BuildResult puProcessListBuild(const QString &letter, const QString &scriptPath, const QString &listPath,
                               const Folders &f)
{
    QX_TRACE("mdlSetProcessList", "puProcessListBuild");
    BuildResult r;
    if (!UpdateTrust::hasKey()) {
        // Nothing of the upgrade folder counts; the user hears why once.
        if (QFileInfo::exists(scriptPath))
            UpdateTrust::tellNoKey();
        r.refusal = UpdateTrust::noKeyNotice();
        return r;
    }
    QByteArray script, signature;
    QFile sf(scriptPath);
    if (sf.open(QIODevice::ReadOnly))
        script = sf.readAll();
    QFile sg(scriptPath + QStringLiteral(".sig"));
    if (sg.open(QIODevice::ReadOnly))
        signature = sg.readAll();
    const UpdateTrust::Verdict v = UpdateTrust::verify(script, QString::fromLatin1(signature));
    QString tell;
    if (v == UpdateTrust::Verdict::Valid) {
        r = buildRows(letter, script, f);
        if (r.readable && r.refusal.isEmpty() && r.sequence < 0)
            r.refusal = QStringLiteral("Güncelleme betiğinde sıra numarası yok; betik kullanılmadı.");
        if (r.readable && r.refusal.isEmpty())
            r.refusal = UpdateTrust::replayRefusal(UpdateTrust::Kind::Script, r.sequence);
        const bool repeat = r.refusal.isEmpty() && UpdateTrust::isRepeat(UpdateTrust::Kind::Script, r.sequence);
        tell = r.refusal;
        if (!r.refusal.isEmpty() || repeat)
            r.rows.clear();
    } else if (!script.isEmpty()) {
        tell = UpdateTrust::badSignatureNotice();
        r.refusal = tell;
    }
    QSaveFile out(listPath);
    if (out.open(QIODevice::WriteOnly)) {
        QByteArray bytes;
        // The updater takes the sequence as applied once every row ran.
        if (!r.rows.isEmpty())
            bytes += sequenceRow(r.sequence).toLocal8Bit() + "\r\n";
        for (const QString &row : std::as_const(r.rows))
            bytes += row.toLocal8Bit() + "\r\n";
        if (out.write(bytes) == bytes.size())
            out.commit();
    }
    if (!tell.isEmpty())
        qx::showMessage(tell, QStringLiteral("Güncelleme"), qx::MsgOk, qx::IconExclamation);
    return r;
}

}  // namespace mdlSetProcessList
