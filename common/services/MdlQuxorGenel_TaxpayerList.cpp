/*
 * Keeps the XML list of taxpayers and their year files for each module, and the display name
 * stored in each taxpayer's folder. MKLProcess decides by the age of the list whether
 * ps_xxx_chlMklRead builds it anew from the folders, while the MKLNode functions change single
 * entries by loading the whole document, editing it and saving it again. MKLRead and MKLListEX
 * read the list without changing it. A folder's name comes from mukellef.xml, which is created
 * from the older listeadi file or the folder name when it is missing. The rest looks up a
 * taxpayer's registration in the year databases and connects two hooks: one that records versions
 * when a year is opened, and one for the list wizard.
 */
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/PathNames.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/TextCodec.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPair>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

namespace MdlQuxorGenel {

namespace {

// --- the document in memory; attributes keep their order -------------------
struct MklAttrs {
    // Names are expected once: lookups stop at the first match, and set() replaces a value in its
    // place, so a changed attribute keeps its position in the saved file.
    QList<QPair<QString, QString>> list;
    int indexOf(const QString &name) const
    {
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i).first == name)
                return i;
        }
        return -1;
    }
    bool has(const QString &name) const { return indexOf(name) >= 0; }
    // A missing attribute and an empty one both give an empty text; use has() where the difference
    // counts, as MKLListEX does.
    QString get(const QString &name) const
    {
        const int i = indexOf(name);
        return i < 0 ? QString() : list.at(i).second;
    }
    void set(const QString &name, const QString &value)
    {
        const int i = indexOf(name);
        if (i < 0)
            list.append({name, value});
        else
            list[i].second = value;
    }
};

struct MklYear {
    MklAttrs a;
};

struct MklMuk {
    MklAttrs a;
    QList<MklYear> years;
};

// Holds only Muk and Donem elements with their attributes; anything else found in the file is not
// kept and so is gone after the next save.
struct MklDoc {
    QList<MklMuk> muks;
};

MklAttrs mklReadAttrs(const QXmlStreamReader &r)
{
    MklAttrs a;
    for (const QXmlStreamAttribute &x : r.attributes())
        a.list.append({x.qualifiedName().toString(), x.value().toString()});
    return a;
}

// False only when a document is there but cannot be read whole: a node
// operation must not write a part of it back. A missing one is empty.
bool mklLoad(const QString &path, MklDoc &doc)
{
    // Cleared first, so a missing file leaves an empty document. After a false return it may hold
    // the part read before the error.
    doc = MklDoc();
    if (!QFileInfo::exists(path))
        return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader r(&f);
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            // The root element is depth 1 and its name is not checked. A Donem belongs to the Muk
            // read last, and one that appears before any Muk is ignored.
            if (depth == 2 && r.name() == QLatin1String("Muk")) {
                MklMuk m;
                m.a = mklReadAttrs(r);
                doc.muks.append(m);
            } else if (depth >= 3 && r.name() == QLatin1String("Donem") && !doc.muks.isEmpty()) {
                MklYear y;
                y.a = mklReadAttrs(r);
                doc.muks.last().years.append(y);
            }
        } else if (r.isEndElement()) {
            --depth;
        }
    }
    // A file that ends early, even one of zero bytes, is an XML error and counts as unreadable,
    // not as an empty list.
    return !r.hasError();
}

void mklWriteAttrs(QXmlStreamWriter &w, const MklAttrs &a)
{
    for (const auto &p : a.list)
        w.writeAttribute(p.first, p.second);
}

bool mklSave(const QString &path, const MklDoc &doc)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes beside the target and replaces it only in commit(), so a failed save leaves
    // the previous list in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter w(&f);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("MUKList"));
    for (const MklMuk &m : doc.muks) {
        w.writeStartElement(QStringLiteral("Muk"));
        mklWriteAttrs(w, m.a);
        for (const MklYear &y : m.years) {
            w.writeEmptyElement(QStringLiteral("Donem"));
            mklWriteAttrs(w, y.a);
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    // A write error skips commit(), and the unfinished file is then discarded.
    return !w.hasError() && f.commit();
}

// The list of the running module. The MKLNode functions work on this one only, while the reading
// functions take the module as a parameter.
QString mklListPath() { return mdlQuxorDB::puMukListeFile_str(runningModuleKind()); }

// The folder name must match exactly, letter case included; -1 when it is not listed.
int mklFindMuk(const MklDoc &doc, const QString &folder)
{
    for (int i = 0; i < doc.muks.size(); ++i) {
        if (doc.muks.at(i).a.get(QStringLiteral("KayitBolumu")) == folder)
            return i;
    }
    return -1;
}

// Searches by any attribute, since inserting goes by file name ("Dosya") and updating or deleting
// by year ("Yil"). The comparison is textual, so a year has to be passed as plain digits.
int mklFindYear(const MklMuk &m, const QString &attribute, const QString &value)
{
    for (int i = 0; i < m.years.size(); ++i) {
        if (m.years.at(i).a.get(attribute) == value)
            return i;
    }
    return -1;
}

// The ending of the old listeadi file for each module; an unknown kind gives an empty word.
QString mklModuleWord(int kind)
{
    switch (kind) {
    case 2: return QStringLiteral("isl");
    case 3: return QStringLiteral("muh");
    case 4: return QStringLiteral("prs");
    case 5: return QStringLiteral("smd");
    case 6: return QStringLiteral("oto");
    default: return QString();
    }
}

// Without this "data/abc.muh/" would have an empty file name, and the folder name could not serve
// as the display name.
QString mklFolder(const QString &folderPath)
{
    QString p = folderPath.trimmed();
    while (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    return p;
}

// A file of the folder by name, letter case ignored (old installations
// wrote "ListeAdi.Muh" as well as "listeadi.muh").
QString mklFileIn(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    for (const QString &entry : dir.entryList(QDir::Files)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

// A hidden taxpayer's folder carries the module extension with its last letter replaced by x:
// ".abc" becomes ".abx". MKLNodeUpdate relies on the same letter.
QString mklHiddenExtension(const QString &ext)
{
    return ext.isEmpty() ? ext : ext.left(ext.size() - 1) + QLatin1Char('x');
}

// A missing attribute satisfies no condition, not even "!=". Equality compares text, so "05" is
// not equal to "5"; the ordering operators compare numbers and are false when either side is not
// one. `valid` must not be null.
bool mklCompare(const QString &actual, bool present, const QString &op, const QString &value, bool *valid)
{
    *valid = true;
    if (!present)
        return false;
    if (op == QLatin1String("="))
        return actual == value;
    if (op == QLatin1String("!="))
        return actual != value;
    bool okA = false, okB = false;
    const double a = actual.trimmed().toDouble(&okA), b = value.trimmed().toDouble(&okB);
    if (op == QLatin1String("<"))
        return okA && okB && a < b;
    if (op == QLatin1String(">"))
        return okA && okB && a > b;
    if (op == QLatin1String("<="))
        return okA && okB && a <= b;
    if (op == QLatin1String(">="))
        return okA && okB && a >= b;
    *valid = false;
    return false;
}

}  // namespace

// Adds the taxpayer, the year or both, whichever is missing. An entry already there keeps its
// name, year and version, and the call still returns 1 once the list is saved.
qint32 MKLNodeInsert(const QString &folder, const QString &listName, qint16 year, const QString &yearFile,
                     const QString &version)
{
    QX_TRACE("MdlQuxorGenel", "MKLNodeInsert");
    const QString path = mklListPath();
    MklDoc doc;
    if (!mklLoad(path, doc))
        return 0;
    int mi = mklFindMuk(doc, folder);
    if (mi < 0) {
        MklMuk m;
        m.a.set(QStringLiteral("Aciklama"), listName);
        m.a.set(QStringLiteral("KayitBolumu"), folder);
        m.a.set(QStringLiteral("GeciciIptal"), QStringLiteral("0"));
        doc.muks.append(m);
        mi = int(doc.muks.size()) - 1;
    }
    // Taken only after a possible append, because growing the list can move its elements and leave
    // an earlier reference dangling.
    MklMuk &m = doc.muks[mi];
    // The file name identifies the year entry here, not the year number.
    if (mklFindYear(m, QStringLiteral("Dosya"), yearFile) < 0) {
        MklYear y;
        y.a.set(QStringLiteral("Dosya"), yearFile);
        y.a.set(QStringLiteral("Yil"), QString::number(year));
        y.a.set(QStringLiteral("Surum"), version);
        m.years.append(y);
    }
    return mklSave(path, doc) ? 1 : 0;
}

// A year of 0 or less addresses the taxpayer itself, otherwise the year entry with that "Yil".
// Returns 1 only when the entry was found and the list saved; the list is written back even when
// nothing matched.
qint32 MKLNodeUpdate(const QString &folder, qint32 year, const QString &attribute, const QString &value)
{
    QX_TRACE("MdlQuxorGenel", "MKLNodeUpdate");
    const QString path = mklListPath();
    MklDoc doc;
    if (!mklLoad(path, doc))
        return 0;
    qint32 result = 0;
    const int mi = mklFindMuk(doc, folder);
    if (mi >= 0) {
        MklMuk &m = doc.muks[mi];
        if (year <= 0) {
            // Renaming the folder also sets the hidden flag: a name ending in x or X gives "1",
            // any other "0". Otherwise the flag would disagree with the folder until the next
            // rebuild.
            if (attribute == QLatin1String("KayitBolumu"))
                m.a.set(QStringLiteral("GeciciIptal"),
                        value.right(1).toLower() == QLatin1String("x") ? QStringLiteral("1") : QStringLiteral("0"));
            m.a.set(attribute, value);
            result = 1;
        } else {
            const int yi = mklFindYear(m, QStringLiteral("Yil"), QString::number(year));
            if (yi >= 0) {
                m.years[yi].a.set(attribute, value);
                result = 1;
            }
        }
    }
    return mklSave(path, doc) ? result : 0;
}

// A year of 0 or less removes the taxpayer with all its years. Removing a single year leaves the
// taxpayer listed, even when it was the last one. Only the list changes, not the files on disk.
qint32 MKLNodeDelete(const QString &folder, qint32 year)
{
    QX_TRACE("MdlQuxorGenel", "MKLNodeDelete");
    const QString path = mklListPath();
    MklDoc doc;
    if (!mklLoad(path, doc))
        return 0;
    qint32 result = 0;
    const int mi = mklFindMuk(doc, folder);
    if (mi >= 0) {
        if (year <= 0) {
            doc.muks.removeAt(mi);
            result = 1;
        } else {
            const int yi = mklFindYear(doc.muks.at(mi), QStringLiteral("Yil"), QString::number(year));
            if (yi >= 0) {
                doc.muks[mi].years.removeAt(yi);
                result = 1;
            }
        }
    }
    return mklSave(path, doc) ? result : 0;
}

// With *ok false the result can still hold the taxpayers read before the error, so a caller that
// needs the whole list must look at `ok`.
QList<MklListEntry> MKLRead(int moduleKind, bool *ok)
{
    MklDoc doc;
    const bool read = mklLoad(mdlQuxorDB::puMukListeFile_str(moduleKind), doc);
    if (ok)
        *ok = read;
    QList<MklListEntry> out;
    for (const MklMuk &m : doc.muks) {
        MklListEntry e;
        e.folder = m.a.get(QStringLiteral("KayitBolumu"));
        e.listName = m.a.get(QStringLiteral("Aciklama"));
        e.hidden = m.a.get(QStringLiteral("GeciciIptal")) == QLatin1String("1");
        for (const MklYear &y : m.years)
            e.years.append({y.a.get(QStringLiteral("Yil")).toInt(), y.a.get(QStringLiteral("Dosya")),
                            y.a.get(QStringLiteral("Surum"))});
        out.append(e);
    }
    return out;
}

// Conditions come in groups of four: "@" and an attribute name, an operator, a value, and the word
// joining it to the next group. Only attributes of the taxpayer itself can be tested, not those of
// its years. Without conditions every taxpayer in the list is returned.
QList<QVariantList> MKLListEX(int moduleKind, const QVariantList &conditions, bool *ok)
{
    QX_TRACE("MdlQuxorGenel", "MKLListEX");
    if (ok)
        *ok = true;
    QList<QVariantList> result;
    // Row 0 is an empty placeholder, so matches start at index 1 and a result of one row means
    // none were found. Each match fills columns 2 (name) and 3 (folder).
    result.append(QVariantList{QVariant(), QVariant(), QVariant(), QVariant()});
    QVariantList cond = conditions;
    // A caller may pass the conditions as one nested list, which is unpacked here.
    if (cond.size() == 1 && cond.first().typeId() == QMetaType::QVariantList)
        cond = cond.first().toList();
    if (cond.size() % 4 != 0) {
        if (ok)
            *ok = false;
        return result;
    }
    MklDoc doc;
    mklLoad(mdlQuxorDB::puMukListeFile_str(moduleKind), doc);
    const int groups = int(cond.size() / 4);
    // The form of all groups is checked before any taxpayer is tested. The last joining word must
    // be empty, since the evaluation below closes its final "and" chain on it.
    for (int g = 0; g < groups; ++g) {
        const QString attr = cond.at(g * 4).toString().trimmed();
        const QString join = cond.at(g * 4 + 3).toString().trimmed().toLower();
        const bool lastGroup = g == groups - 1;
        if (!attr.startsWith(QLatin1Char('@')) || (lastGroup ? !join.isEmpty()
                                                             : join != QLatin1String("and") &&
                                                                   join != QLatin1String("or"))) {
            if (ok)
                *ok = false;
            return result;
        }
    }
    for (const MklMuk &m : doc.muks) {
        // "and" binds tighter than "or", as in the path predicates.
        bool any = groups == 0, all = true;
        for (int g = 0; g < groups; ++g) {
            const QString name = cond.at(g * 4).toString().trimmed().mid(1);
            bool valid = true;
            const bool term = mklCompare(m.a.get(name), m.a.has(name), cond.at(g * 4 + 1).toString().trimmed(),
                                         cond.at(g * 4 + 2).toString(), &valid);
            // An unknown operator comes to light only while comparing, so matches already
            // collected are dropped and only the placeholder is returned.
            if (!valid) {
                if (ok)
                    *ok = false;
                return QList<QVariantList>{result.first()};
            }
            all = all && term;
            const QString join = cond.at(g * 4 + 3).toString().trimmed().toLower();
            // `all` holds the running "and" chain, and anything but "and" closes it into `any`.
            // For "A or B and C": after A any = A and the chain restarts, B only extends the
            // chain, and after C any = A or (B and C).
            if (join != QLatin1String("and")) {
                any = any || all;
                all = true;
            }
        }
        if (any)
            result.append(QVariantList{QVariant(), QVariant(), m.a.get(QStringLiteral("Aciklama")),
                                       m.a.get(QStringLiteral("KayitBolumu"))});
    }
    return result;
}

// Takes the first listName directly below the root, whatever the root is called. A missing file, a
// missing element and an empty name all give an empty text.
QString gf_str_mukellefXmlOku(const QString &folderPath)
{
    QFile f(mklFolder(folderPath) + QStringLiteral("/mukellef.xml"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader r(&f);
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            if (depth == 2 && r.name() == QLatin1String("listName"))
                return r.readElementText();
        } else if (r.isEndElement()) {
            --depth;
        }
    }
    return QString();
}

// Writes only into an existing folder and never creates one; returns 1 when the file was replaced,
// otherwise 0.
qint32 gf_lng_mukellefXmlKaydet(const QString &folderPath, const QString &listName)
{
    QX_TRACE("MdlQuxorGenel", "gf_lng_mukellefXmlKaydet");
    const QString folder = mklFolder(folderPath);
    if (!QFileInfo(folder).isDir())
        return 0;
    // Other children of an existing document are kept.
    QList<QPair<QString, QString>> children;
    QFile in(folder + QStringLiteral("/mukellef.xml"));
    if (in.open(QIODevice::ReadOnly)) {
        QXmlStreamReader r(&in);
        int depth = 0;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                ++depth;
                if (depth == 2) {
                    const QString name = r.name().toString();
                    // Each child is kept as its name and plain text; attributes are not carried
                    // over, and nested elements are reduced to their text.
                    children.append({name, r.readElementText(QXmlStreamReader::IncludeChildElements)});
                    // readElementText has already consumed the end tag, so the loop will not see
                    // it and the level has to be taken back here. Otherwise the second child would
                    // count as depth 3 and be missed.
                    --depth;
                }
            } else if (r.isEndElement()) {
                --depth;
            }
        }
        // Closed before the same file is replaced further down, which Windows refuses while it is
        // open.
        in.close();
    }
    // Replaces the first child of that name where it stands, or appends one, so the other children
    // keep their order.
    auto setChild = [&](const QString &name, const QString &value) {
        for (auto &c : children) {
            if (c.first == name) {
                c.second = value;
                return;
            }
        }
        children.append({name, value});
    };
    setChild(QStringLiteral("version"), QStringLiteral("1"));
    setChild(QStringLiteral("listName"), listName);

    QSaveFile f(folder + QStringLiteral("/mukellef.xml"));
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    QXmlStreamWriter w(&f);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("quxor"));
    for (const auto &c : children)
        w.writeTextElement(c.first, c.second);
    w.writeEndElement();
    w.writeEndDocument();
    return (!w.hasError() && f.commit()) ? 1 : 0;
}

qint32 gMukellefXmlYaz(const QString &folderPath, int moduleKind, const QString &listName)
{
    Q_UNUSED(moduleKind);
    return gf_lng_mukellefXmlKaydet(folderPath, listName);
}

// Reads the older listeadi file of the module and falls back to the folder name without its last
// extension: "A.B.muh" gives "A.B". The fallback applies only when the file is missing or cannot
// be opened; an empty file gives an empty name.
QString gf_str_listeAdiOku(const QString &folderPath, int moduleKind)
{
    const QString folder = mklFolder(folderPath);
    QString name;
    const QString file = mklFileIn(folder, QStringLiteral("listeadi.") + mklModuleWord(moduleKind));
    QFile f(file);
    if (!file.isEmpty() && f.open(QIODevice::ReadOnly))
        name = qx::decodeTextAuto(f.readAll()).trimmed();
    else
        name = QFileInfo(folder).completeBaseName();
    // Quotes are removed wherever they stand in the name, not only around it.
    name.remove(QLatin1Char('"'));
    return name;
}

// Once mukellef.xml exists it alone decides, even if its name is empty. Otherwise this reading
// call also writes: the name found is saved to mukellef.xml, so later calls no longer look at the
// older file.
QString gf_str_mukListeAdi(const QString &folderPath, int moduleKind)
{
    QX_TRACE("MdlQuxorGenel", "gf_str_mukListeAdi");
    const QString folder = mklFolder(folderPath);
    if (QFileInfo::exists(folder + QStringLiteral("/mukellef.xml")))
        return gf_str_mukellefXmlOku(folder);
    const QString name = gf_str_listeAdiOku(folder, moduleKind);
    gf_lng_mukellefXmlKaydet(folder, name);
    return name;
}

void ps_xxx_chlMklRead(const QString &listPath, const QString &moduleDir, const QString &extension,
                       const QString &yearPattern, qint16 resetNames, int moduleKind)
{
    QX_TRACE("MdlQuxorGenel", "ps_xxx_chlMklRead");
    const QString hidden = mklHiddenExtension(extension);
    // Without the leading star the four year digits must open the file name, which is what lets
    // name.left(4) below serve as the year.
    const QString exact = yearPattern.startsWith(QLatin1Char('*')) ? yearPattern.mid(1) : yearPattern;
    // Year files are databases: on the server they are schemas, so the data
    // layer lists them, not the folder on disk.
    qx::DbStatus st;
    const QStringList folders = DbFiles::folders(moduleDir, &st);
    if (!st.ok()) {
        // An unreadable catalogue must not empty the list of every taxpayer.
        qx::showMessage(st.message, QString(), qx::MsgOk, qx::IconCritical);
        return;
    }
    // Versions of year files unchanged since the last rebuild (of any run on
    // this computer) are taken from the kept ones instead of opening them.
    const bool keepVersions = mdlDBVersion::engine() == qx::DbEngine::Sqlite;
    const QString versionCache =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/surumler.txt");
    if (keepVersions)
        mdlDBVersion::loadVersionCache(versionCache);
    // Starts empty instead of loading the present list, so taxpayers and years that have
    // disappeared from disk drop out.
    MklDoc doc;
    const QString base = PathNames::withTrailingSeparator(moduleDir);
    for (const QString &folderName : folders) {
        const QString full = base + folderName;
        // Other folders of the module directory are skipped; which of the two extensions matched
        // decides the hidden flag below.
        const bool normal = qx::likeMatch(full, QStringLiteral("*") + extension);
        if (!normal && !qx::likeMatch(full, QStringLiteral("*") + hidden))
            continue;
        // With both name files gone, gf_str_mukListeAdi further down falls back to the folder name
        // and writes a new mukellef.xml. This has to happen before that call.
        if (resetNames == 1) {
            const QString old = mklFileIn(full, QStringLiteral("listeadi.") + mklModuleWord(moduleKind));
            if (!old.isEmpty())
                QFile::remove(old);
            QFile::remove(full + QStringLiteral("/mukellef.xml"));
        }
        const QStringList yearFiles = DbFiles::list(full, {yearPattern}, &st);
        // Leaves before mklSave, so one unreadable folder keeps the whole previous list rather
        // than storing a shortened one.
        if (!st.ok()) {
            qx::showMessage(st.message, QString(), qx::MsgOk, qx::IconCritical);
            return;
        }
        // A folder without year files does not appear in the list, and no mukellef.xml is created
        // in it.
        if (yearFiles.isEmpty())
            continue;
        MklMuk m;
        m.a.set(QStringLiteral("Aciklama"), gf_str_mukListeAdi(full, moduleKind));
        m.a.set(QStringLiteral("KayitBolumu"), folderName);
        m.a.set(QStringLiteral("GeciciIptal"), normal ? QStringLiteral("0") : QStringLiteral("1"));
        for (const QString &name : yearFiles) {
            if (!qx::likeMatch(name, exact))
                continue;
            MklYear y;
            y.a.set(QStringLiteral("Dosya"), name);
            y.a.set(QStringLiteral("Yil"), name.left(4));
            y.a.set(QStringLiteral("Surum"),
                    mdlDBVersion::normalizeVersion(mdlDBVersion::puDbVersion_str(full + QLatin1Char('/') + name)));
            m.years.append(y);
        }
        doc.muks.append(m);
    }
    mklSave(listPath, doc);
    // The version cache only saves reading the files' headers again: a cache
    // that could not be saved is rebuilt from the files at the next read.
    if (keepVersions)
        (void)mdlDBVersion::saveVersionCache(versionCache);
}

// With `dateControl` 0 the list is always rebuilt. Otherwise a recently written list is kept,
// which spares going through all the folders again.
void MKLProcess(int moduleKind, qint16 dateControl, qint16 resetNames)
{
    QX_TRACE("MdlQuxorGenel", "MKLProcess");
    const QString moduleDir = mdlQuxorDB::puModulDir_str(moduleKind);
    const QString ext = mdlQuxorDB::puModulExt_str(moduleKind);
    const QString pattern = QStringLiteral("*####") + mdlQuxorDB::puModulDbFile_str(moduleKind);
    const QString listPath = mdlQuxorDB::puMukListeFile_str(moduleKind);
    bool rebuild = true;
    if (dateControl) {
        const QFileInfo fi(listPath);
        if (fi.exists()) {
            const QDateTime written = fi.lastModified();
            const QDateTime now = QDateTime::currentDateTime();
            // In year.month.day form with leading zeros, comparing the texts gives the order of
            // the dates.
            const QString w = written.date().toString(QStringLiteral("yyyy.MM.dd"));
            const QString t = now.date().toString(QStringLiteral("yyyy.MM.dd"));
            // A list dated in the future is kept. One from an earlier day is rebuilt even if only
            // minutes old: written at 23:58, it is out of date at 00:01.
            if (w > t)
                rebuild = false;
            else if (w == t)
                rebuild = (now.time().hour() * 60 + now.time().minute()) -
                              (written.time().hour() * 60 + written.time().minute()) >
                          9;
        }
    }
    if (rebuild)
        ps_xxx_chlMklRead(listPath, moduleDir, ext, pattern, resetNames, moduleKind);
}

// Returns "Bilinmiyor !" when the folder, the file or access to it is missing, so the result is
// meant for display and is no proof that a name was found.
QString EntKontrol_ListeAdi(const QString &folderName)
{
    QX_TRACE("MdlQuxorGenel", "EntKontrol_ListeAdi");
    const QString folder = mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_personel/") + folderName;
    const QString file = QFileInfo(folder).isDir() ? mklFileIn(folder, QStringLiteral("ListeAdi.Prs")) : QString();
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly))
        return QStringLiteral("Bilinmiyor !");
    // The first field as the old writer stored it: quoted, or up to a comma.
    const QString text = qx::decodeTextAuto(f.readAll());
    QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    // Quotes are handled first because a quoted name may contain commas: "ABC, Ltd",1 gives ABC,
    // Ltd, while the unquoted ABC,1 gives ABC. If the closing quote is missing, the rest of the
    // line is taken.
    if (line.startsWith(QLatin1Char('"'))) {
        const qsizetype end = line.indexOf(QLatin1Char('"'), 1);
        return end < 0 ? line.mid(1) : line.mid(1, end - 1);
    }
    return line.section(QLatin1Char(','), 0, 0).trimmed();
}

// An empty DbRef stands for the current database, so `database` is ignored when `useCurrent` is
// set.
ServiceDb::Connection gf_ado_muk2cn(bool useCurrent, const ServiceDb::DbRef &database, bool *openedHere)
{
    return ServiceDb::resolve(useCurrent ? ServiceDb::DbRef() : database, openedHere);
}

// Works in two steps: find the year under which the code is registered, then check that the target
// year's database holds the same code with that year. Returns the code if so, otherwise an empty
// text.
QString MukellefAktif(const QString &code, qint16 year)
{
    QX_TRACE("MdlQuxorGenel", "MukellefAktif");
    const int working = mdlQuxorDB::puYil_int();
    const QString dir = mdlQuxorDB::puMukDir_str();
    const QString suffix = mdlQuxorDB::puModulDbFile_str(6);
    QVariant registered;
    // Year 0 means the working year, whose database is the current one; another year is read from
    // its own file, and only if that exists.
    if (year == 0 || year == working) {
        registered = ServiceDb::value(ServiceDb::resolve(ServiceDb::DbRef()),
                                      QStringLiteral("SELECT [Yıl] FROM [Mukellef] WHERE ( [Mükellef Kodu] = ? )"),
                                      {code}, 0);
    } else {
        const QString file = dir + QString::number(year) + suffix;
        if (DbFiles::exists(file))
            registered = ServiceDb::value(ServiceDb::resolve(ServiceDb::DbRef(file)),
                                          QStringLiteral("SELECT [Yıl] FROM [Mukellef] WHERE ( [Mükellef Kodu] = ? )"),
                                          {code}, 0);
    }
    qint32 regYear = mdlMainLibrary::gf_lng_toLong(registered);
    // Without a registered year, the working year is the one looked for in the target database.
    if (regYear == 0)
        regYear = working;
    // The day after the official date decides the year, so an official date of 31 December 2024
    // leads to the 2025 database.
    const int targetYear = qx::dateOfDayNumber(MinMaxDate().officialDate + 1).year();
    const QString target = dir + QString::number(targetYear) + suffix;
    if (!DbFiles::exists(target))
        return QString();
    const QVariant n = ServiceDb::value(
        ServiceDb::resolve(ServiceDb::DbRef(target)),
        QStringLiteral("SELECT COUNT(*) FROM [Mukellef] WHERE ( [Yıl] = ? ) AND ( [Mükellef Kodu] = ? )"),
        {regYear, code}, 1);
    return mdlMainLibrary::gf_lng_toLong(n) > 0 ? code : QString();
}

// The list entry is found from the path alone: for ".../abc.muh/2024..." the folder is "abc.muh"
// and the year 2024. MKLNodeUpdate then stores the version in the running module's list, so it
// stays current without a rebuild.
void bindTaxpayerListVersionUpdates()
{
    mdlQuxorDB::setYearOpenedHandler([](const QString &path, const QString &version) {
        const QFileInfo fi(path);
        MKLNodeUpdate(fi.dir().dirName(), fi.fileName().left(4).toInt(), QStringLiteral("Surum"), version);
    });
}

namespace {

// A function-local static is created on first use, so a handler can be registered at any point of
// the start-up. It stays empty until then.
MukListSihirbazHandler &mukListSihirbaz()
{
    static MukListSihirbazHandler h;
    return h;
}

}  // namespace

void setMukListSihirbazHandler(MukListSihirbazHandler handler) { mukListSihirbaz() = std::move(handler); }

void gMukListSihirbaz()
{
    QX_TRACE("MdlQuxorGenel", "gMukListSihirbaz");
    if (!mukListSihirbaz()) {
        qx::showMessage(QStringLiteral("'Yıl Bazlı Mükellef Listesi (csv)' bu sürümde bulunmuyor."));
        return;
    }
    // A `dateControl` of 0 forces the rebuild, so the wizard starts after the list has been read
    // anew, however recent the old one was; names are not reset.
    MKLProcess(mdlQuxorDB::moduleKind(), 0, 0);
    mukListSihirbaz()();
}

}  // namespace MdlQuxorGenel
