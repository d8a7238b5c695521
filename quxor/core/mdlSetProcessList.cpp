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

BuildResult buildRows(const QString &letter, const QByteArray &script, const Folders &f, bool trusted)
{
    BuildResult out;
    QDomDocument doc;
    if (letter.isEmpty() || !doc.setContent(script))
        return out;
    out.readable = true;
    const QString dataFolder = f.dataRoot + QStringLiteral("_data");
    const QDomElement root = doc.documentElement();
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
            QStringList row;
            QStringList paths;
            bool runsCode = false;
            if (dir == Forward) {
                if (type == QLatin1String("register") || type == QLatin1String("unregister")) {
                    row = {QStringLiteral("register"), pathOf(a, "source"),
                           type == QLatin1String("register") ? QStringLiteral("0") : QStringLiteral("1")};
                    runsCode = true;
                } else if (type == QLatin1String("delete")) {
                    row = {QStringLiteral("delete"), pathOf(a, "source"), number(a.attribute(QStringLiteral("param")))};
                    paths << row[1];
                } else if (type == QLatin1String("run")) {
                    row = {QStringLiteral("run"), pathOf(a, "dest"), a.attribute(QStringLiteral("param")),
                           number(a.attribute(QStringLiteral("visible"))), number(a.attribute(QStringLiteral("wait")))};
                    runsCode = true;
                } else if (type == QLatin1String("copy") || type == QLatin1String("move")) {
                    row = {type, pathOf(a, "source"), pathOf(a, "dest"), number(a.attribute(QStringLiteral("param")))};
                    paths << row[1] << row[2];
                } else if (type == QLatin1String("zipfile") || type == QLatin1String("zipfolder")) {
                    row = {type, pathOf(a, "zipname"), pathOf(a, "source")};
                    paths << row[1] << row[2];
                } else if (type == QLatin1String("unzip")) {
                    row = {QStringLiteral("unzip"), pathOf(a, "zipname"), pathOf(a, "dest")};
                    paths << row[1] << row[2];
                }
            } else if (type == QLatin1String("copy") || type == QLatin1String("move")) {
                row = {type, pathOf(a, "dest"), pathOf(a, "source"), number(a.attribute(QStringLiteral("param")))};
                paths << row[1] << row[2];
            }
            if (row.isEmpty())
                continue;
            if (!trusted) {
                bool outside = runsCode;
                for (const QString &p : paths)
                    outside = outside || !UpdateTrust::pathAllowed(p, f.app, dataFolder);
                if (outside) {
                    ++out.heldBack;
                    continue;
                }
            }
            out.rows << row.join(QLatin1Char(';'));
        }
    }
    return out;
}

BuildResult puProcessListBuild(const QString &letter, const QString &scriptPath, const QString &listPath,
                               const Folders &f)
{
    QX_TRACE("mdlSetProcessList", "puProcessListBuild");
    QByteArray script, signature;
    QFile sf(scriptPath);
    if (sf.open(QIODevice::ReadOnly))
        script = sf.readAll();
    QFile sg(scriptPath + QStringLiteral(".sig"));
    if (sg.open(QIODevice::ReadOnly))
        signature = sg.readAll();
    BuildResult r;
    const UpdateTrust::Verdict v = UpdateTrust::verify(script, QString::fromLatin1(signature));
    if (v == UpdateTrust::Verdict::Valid || v == UpdateTrust::Verdict::NoKey)
        r = buildRows(letter, script, f, v == UpdateTrust::Verdict::Valid);
    QSaveFile out(listPath);
    if (out.open(QIODevice::WriteOnly)) {
        QByteArray bytes;
        for (const QString &row : r.rows)
            bytes += row.toLocal8Bit() + "\r\n";
        out.write(bytes);
        out.commit();
    }
    if (!script.isEmpty() && (v == UpdateTrust::Verdict::BadSignature || v == UpdateTrust::Verdict::BadKey))
        qx::showMessage(UpdateTrust::badSignatureNotice(), QStringLiteral("Güncelleme"), qx::MsgOk, qx::IconExclamation);
    else if (r.heldBack > 0)
        qx::showMessage(UpdateTrust::noKeyNotice(), QStringLiteral("Güncelleme"), qx::MsgOk, qx::IconExclamation);
    return r;
}

}  // namespace mdlSetProcessList
