/*
 * Opens a voucher for editing on a work copy and copies vouchers between databases. lv_int_oldYear
 * drives the whole path: it asks for the header of a new voucher, opens the work database, takes
 * the record lock, fills the copy through MUH_FisKopyala, hands it to the editor handler and
 * closes it again. The order matters, because each later step has to undo the earlier ones when it
 * fails. The handlers, the quit check, the busy flag and the remembered header are process-wide
 * state behind accessor functions, shared by all calls.
 */
#include "muh/core/MdlMuhasebe_FisIs.h"

#include "common/data/DbSchema.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Locks.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/MdlMuhasebe_FisKilit.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QDate>
#include <QtCore/QStringList>

namespace MdlMuhasebe {
namespace {

// This and the next three accessors wrap function-local statics. They are constructed on first
// use, so a setter that runs during another unit's static initialisation still finds a finished
// object.
FisBaslikHandler &baslikHandler()
{
    static FisBaslikHandler h;
    return h;
}
FisEditorHandler &editorHandler()
{
    static FisEditorHandler h;
    return h;
}
std::function<bool()> &quitCheck()
{
    static std::function<bool()> q;
    return q;
}
// One flag for the process, not one per voucher: while any voucher is open, lv_int_oldYear refuses
// every other.
bool &busy()
{
    static bool b = false;
    return b;
}

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

// Tries the forms in order and takes the first that gives a valid date, or returns a null QDate
// when none fits. "5.3.2024" fails both two-digit forms and is read by "d.M.yyyy" as 5 March 2024.
QDate parseDate(const QString &text)
{
    for (const QString &f : {kDateFormat, QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy"),
                             QStringLiteral("d/M/yyyy")}) {
        const QDate d = QDate::fromString(text.trimmed(), f);
        if (d.isValid())
            return d;
    }
    return QDate();
}

// The date text repaired into the working period after the official print date.
QString repairDate(const QString &text)
{
    const QDate d = parseDate(text);
    // Text that parseDate can't read still goes to the repair as it stands, so the repair decides
    // what becomes of it. When that gives no valid date either, the caller gets its own text back
    // unchanged.
    const QDate r = MdlQuxorGenel::gdtTrhONAR_MinMax(d.isValid() ? QVariant(d) : QVariant(text), true,
                                                     ServiceDb::DbRef::broker(1));
    return r.isValid() ? r.toString(kDateFormat) : text;
}

// Columns of the target table that the source rows carry, by the source's
// column index; names compared without case.
struct Mapping {
    // The two lists run in parallel: names[i] is filled from the source column sourceCols[i].
    QStringList names;
    QList<int> sourceCols;
};
// Walks the target's columns, so the result has the target's spelling and order. A column found
// only in the source is dropped; one found only in the target is left out of the INSERT and gets
// the table's default. An unknown table gives an empty mapping.
Mapping mapColumns(const qx::DbConnectionPtr &target, const QString &table, const QStringList &sourceCols,
                   const QStringList &skip)
{
    Mapping m;
    const qx::DbTableInfo *info = target->tableInfo(table);
    if (!info)
        return m;
    for (const qx::DbColumnInfo &c : info->columns) {
        if (skip.contains(c.name, Qt::CaseInsensitive))
            continue;
        for (int i = 0; i < sourceCols.size(); ++i)
            if (sourceCols.at(i).compare(c.name, Qt::CaseInsensitive) == 0) {
                m.names << c.name;
                m.sourceCols << i;
                // The first match wins, so a target column can't enter the INSERT twice when the
                // source list repeats a name.
                break;
            }
    }
    return m;
}

// Column names are bracketed because many contain spaces, as in [Fiş Tipi]. The marks are
// positional, so the caller must bind its values in the order of names. The table name goes in as
// plain text.
QString insertSql(const QString &table, const QStringList &names)
{
    QStringList cols, marks;
    for (const QString &n : names) {
        cols << QLatin1Char('[') + n + QLatin1Char(']');
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )").arg(table, cols.join(QStringLiteral(", ")),
                                                                      marks.join(QStringLiteral(", ")));
}

// A table the connection doesn't know counts as lacking the column.
bool hasColumn(const qx::DbConnectionPtr &cn, const QString &table, const QString &col)
{
    const qx::DbTableInfo *info = cn->tableInfo(table);
    return info && info->columnIndex(col) >= 0;
}

void showLocked(const QString &who)
{
    qx::Messages(QStringLiteral("MdlMuhasebe.lv_int_oldYear"))
        .say(QStringLiteral("İlgili fiş '%1' tarafından kullanımda!").arg(who), qx::IconCritical, qx::MsgOk, 0, 2);
}

}  // namespace

FisBaslik &fisBaslikHafiza()
{
    static FisBaslik b;
    return b;
}

void fisBaslikHafizaSifirla() { fisBaslikHafiza() = FisBaslik(); }

// Fields left empty here are not blanked later: MUH_YA_AcklmAL keeps the remembered value for an
// empty argument. Only the opening and closing vouchers fix a date, so in working year 2024 kind 1
// gives "01/01/2024" and kind 5 "31/12/2024", while a journal voucher (4) returns nothing but
// empty fields.
FisBaslik fisBaslikVarsayilan(int kind)
{
    const int year = mdlQuxorDB::puYil_int();
    FisBaslik d;
    switch (kind) {
    case 1:
        d.tarih = QDate(year, 1, 1).toString(kDateFormat);
        d.aciklama = QStringLiteral("AÇILIŞ FİŞİMİZ");
        d.ozelKod1 = QStringLiteral("AÇILIŞ FİŞİ");
        break;
    case 2:
        d.aciklama = QStringLiteral("TAHSİLATLARIMIZ");
        d.ozelKod1 = QStringLiteral("TAHSİLATLAR");
        break;
    case 3:
        d.aciklama = QStringLiteral("ÖDEMELERİMİZ");
        d.ozelKod1 = QStringLiteral("ÖDEMELER");
        break;
    case 5:
        d.tarih = QDate(year, 12, 31).toString(kDateFormat);
        d.aciklama = QStringLiteral("KAPANIŞ FİŞİMİZ");
        d.ozelKod1 = QStringLiteral("KAPANIŞ FİŞİ");
        break;
    default:
        break;
    }
    return d;
}

// Hands back the previous handler so that a caller can put it back afterwards.
FisBaslikHandler setFisBaslikHandler(FisBaslikHandler handler)
{
    FisBaslikHandler old = std::move(baslikHandler());
    baslikHandler() = std::move(handler);
    return old;
}

void setQuitCheck(std::function<bool()> quit) { quitCheck() = std::move(quit); }
// With no check bound the module counts as running.
bool quitting() { return quitCheck() && quitCheck()(); }

bool MUH_YA_AcklmAL(int kind, bool dateSelectable, QString &tarih, QString &aciklama, QString &ozelKod1,
                    QString &ozelKod2, QString &ozelKod3)
{
    QX_TRACE("MdlMuhasebe", "MUH_YA_AcklmAL");
    // A reference, so the assignments below change the remembered header at once and stay even
    // when the dialog is then cancelled.
    FisBaslik &m = fisBaslikHafiza();
    if (!tarih.isEmpty())
        m.tarih = tarih;
    if (!aciklama.isEmpty())
        m.aciklama = aciklama;
    if (!ozelKod1.isEmpty())
        m.ozelKod1 = ozelKod1;
    if (!ozelKod2.isEmpty())
        m.ozelKod2 = ozelKod2;
    if (!ozelKod3.isEmpty())
        m.ozelKod3 = ozelKod3;
    if (m.tarih.trimmed().isEmpty())
        m.tarih = QDate::currentDate().toString(kDateFormat);
    m.tarih = repairDate(m.tarih);

    // The dialog works on a copy: what is typed before a cancel reaches neither the memory nor the
    // caller's arguments.
    FisBaslik values = m;
    // The quit check comes last on purpose: it is asked after the dialog returns, so a
    // confirmation that arrives while the module is quitting counts as a cancel.
    const bool confirmed = baslikHandler() && baslikHandler()(kind, dateSelectable, values) && !quitting();
    if (!confirmed)
        return false;
    m = values;
    // The user may have typed a date outside the period, so the first repair isn't enough.
    m.tarih = repairDate(m.tarih);
    tarih = m.tarih;
    aciklama = m.aciklama;
    ozelKod1 = m.ozelKod1;
    ozelKod2 = m.ozelKod2;
    ozelKod3 = m.ozelKod3;
    return true;
}

// Can be run again on the same file: columns already present are skipped. It stops at the first
// one that can't be added and leaves those added before it in place.
bool fisIsKolonlari(const qx::DbConnectionPtr &work)
{
    if (!work)
        return false;
    struct Col {
        const char *name;
        const char *type;
        int def;
    };
    // RowVisible is the one column whose default is 1, so lines that don't set it are shown.
    static const Col cols[] = {{"RowState", "INT", 0}, {"RowVisible", "INT", 1}, {"Borç", "DBL", 0},
                               {"Alacak", "DBL", 0}, {"KasaRowID", "LNG", 0}};
    const QString table = QStringLiteral("MUH_YevmiyeDetay");
    for (const Col &c : cols) {
        // The names are held as UTF-8 bytes and "Borç" is not ASCII, hence fromUtf8.
        const QString name = QString::fromUtf8(c.name);
        if (hasColumn(work, table, name))
            continue;
        qx::DbColumnInfo info;
        info.name = name;
        info.logicalType = QString::fromUtf8(c.type);
        info.defaultValue = c.def;
        qx::DbStatus st;
        if (!qx::addColumn(work, table, info, &st))
            return false;
    }
    return true;
}

int fisTipiDosyadan(const QString &path)
{
    const QString tail = path.right(4);
    // The position in this list plus one is the kind, so the order must stay: a path ending in
    // "_Tah" matches index 1 and gives 2. The comparison is case-sensitive and looks at the very
    // end of the path, so a path with an extension gives 0.
    static const char *const suffixes[] = {"_Acl", "_Tah", "_Tdy", "_Mah", "_Kpn"};
    for (int i = 0; i < 5; ++i)
        if (tail == QLatin1String(suffixes[i]))
            return i + 1;
    return 0;
}

bool MUH_FisKopyala(const ServiceDb::DbRef &sourceRef, const ServiceDb::DbRef &targetRef, qint32 rowId, int parts,
                    int rowState, int rowVisible)
{
    QX_TRACE("MdlMuhasebe", "MUH_FisKopyala");
    const ServiceDb::Connection src = ServiceDb::resolve(sourceRef);
    const ServiceDb::Connection dst = ServiceDb::resolve(targetRef);
    if (!src || !dst)
        return false;
    // One transaction on the target covers all requested parts. Every early return below leaves
    // without a commit, so the emptied tables get their rows back.
    ServiceDb::Transaction unit(dst);
    if (!unit.isActive())
        return false;
    qx::DbStatus st;
    qx::DbRows rows;

    // Inserts the source rows into a target table of possibly different shape. extra may append
    // further columns for each row, which is why the names are copied afresh for every row; it
    // must append as many values as names.
    auto copyRows = [&](const QString &table, const qx::DbRows &from, const QStringList &skip,
                        const std::function<void(const QVector<QVariant> &, QStringList &, QVariantList &)> &extra) {
        const Mapping m = mapColumns(dst, table, from.columns, skip);
        for (const QVector<QVariant> &r : from.rows) {
            QStringList names = m.names;
            QVariantList values;
            for (int i : m.sourceCols)
                values << r.at(i);
            if (extra)
                extra(r, names, values);
            if (!MuhDb::exec(dst, insertSql(table, names), values, &st))
                return false;
        }
        return true;
    };

    int fisTip = 0;
    if (parts & 1) {
        if (!MuhDb::exec(dst, QStringLiteral("DELETE FROM MUH_YevmiyeAna"), {}, &st) ||
            !MuhDb::rows(src, QStringLiteral("SELECT * FROM MUH_YevmiyeAna WHERE ( RowID = ? )"), {rowId}, &rows, &st) ||
            !copyRows(QStringLiteral("MUH_YevmiyeAna"), rows, {}, {}))
            return false;
    }
    if (parts & 2) {
        // Read from the source and not from the header just copied, because lines may be copied
        // without part 1.
        QVariant t;
        if (!MuhDb::scalar(src, QStringLiteral("SELECT [Fiş Tipi] FROM MUH_YevmiyeAna WHERE ( RowID = ? )"), {rowId}, &t,
                           &st))
            return false;
        fisTip = t.toInt();
        if (!MuhDb::exec(dst, QStringLiteral("DELETE FROM MUH_YevmiyeDetay"), {}, &st) ||
            !MuhDb::rows(src, QStringLiteral("SELECT * FROM MUH_YevmiyeDetay WHERE ( YevmiyeRowID = ? ) ORDER BY RowID"),
                         {rowId}, &rows, &st))
            return false;
        // The target need not be a work copy, so its extra columns are filled only where they
        // exist.
        const bool hasState = hasColumn(dst, QStringLiteral("MUH_YevmiyeDetay"), QStringLiteral("RowState"));
        const bool hasSides = hasColumn(dst, QStringLiteral("MUH_YevmiyeDetay"), QStringLiteral("Borç"));
        const int baCol = rows.column(QStringLiteral("BA"));
        const int tutarCol = rows.column(QStringLiteral("Tutar"));
        // These columns are computed per row below. Mapped from the source as well, they would
        // stand twice in the same INSERT.
        const QStringList skip{QStringLiteral("RowState"), QStringLiteral("RowVisible"), QStringLiteral("Borç"),
                               QStringLiteral("Alacak")};
        // For a collection voucher (2), a line with BA 0 and Tutar 150 gets RowVisible 0, Borç 150
        // and Alacak 0. Its counterpart with BA 1 keeps the given visibility and gets Borç 0 and
        // Alacak 150.
        const bool ok = copyRows(QStringLiteral("MUH_YevmiyeDetay"), rows, skip,
                                 [&](const QVector<QVariant> &r, QStringList &names, QVariantList &values) {
                                     const int ba = baCol >= 0 ? r.at(baCol).toInt() : 0;
                                     const double tutar = tutarCol >= 0 ? r.at(tutarCol).toDouble() : 0;
                                     if (hasState) {
                                         int visible = rowVisible;
                                         if ((fisTip == 2 && ba == 0) || (fisTip == 3 && ba == 1))
                                             visible = 0;  // the cash side, which the editor makes itself
                                         names << QStringLiteral("RowState") << QStringLiteral("RowVisible");
                                         values << rowState << visible;
                                     }
                                     if (hasSides) {
                                         names << QStringLiteral("Borç") << QStringLiteral("Alacak");
                                         values << (ba == 0 ? tutar : 0.0) << (ba == 1 ? tutar : 0.0);
                                     }
                                 });
        if (!ok)
            return false;
        // The counter continues after the highest copied RowID, so that lines added later don't
        // collide with copied ones. With 7 as the highest it is seeded with 8; with no lines MAX
        // is NULL, reads as 0 and seeds 1.
        QVariant top;
        if (!MuhDb::scalar(dst, QStringLiteral("SELECT MAX(RowID) FROM MUH_YevmiyeDetay"), {}, &top, &st))
            return false;
        if (dst->tableExists(QStringLiteral("(R)MUH_YevmiyeDetay")) &&
            !dst->seedCounter(QStringLiteral("(R)MUH_YevmiyeDetay"), top.toLongLong() + 1, &st))
            return false;
    }
    if (parts & 4) {
        // Movements hang on their line by [KayıtId]. Line ids are copied unchanged, so the links
        // still hold in the target.
        if (!MuhDb::exec(dst, QStringLiteral("DELETE FROM STK_Hareket"), {}, &st) ||
            !MuhDb::rows(src,
                         QStringLiteral("SELECT S.* FROM STK_Hareket AS S INNER JOIN MUH_YevmiyeDetay AS D ON "
                                        "S.[KayıtId] = D.RowID WHERE ( D.YevmiyeRowID = ? ) AND ( D.Stok <> 0 ) "
                                        "ORDER BY S.RowID"),
                         {rowId}, &rows, &st) ||
            !copyRows(QStringLiteral("STK_Hareket"), rows, {}, {}))
            return false;
        QVariant top;
        if (!MuhDb::scalar(dst, QStringLiteral("SELECT MAX(RowID) FROM STK_Hareket"), {}, &top, &st))
            return false;
        if (dst->tableExists(QStringLiteral("(R)STK_Hareket")) &&
            !dst->seedCounter(QStringLiteral("(R)STK_Hareket"), top.toLongLong() + 1, &st))
            return false;
    }
    return unit.commit();
}

FisEditorHandler setFisEditorHandler(FisEditorHandler handler)
{
    FisEditorHandler old = std::move(editorHandler());
    editorHandler() = std::move(handler);
    return old;
}

bool fisIsMesgul() { return busy(); }

bool lv_int_oldYear(int kind, qint32 &rowId, const QString &leftoverPath)
{
    QX_TRACE("MdlMuhasebe", "lv_int_oldYear");
    if (busy())
        return false;
    busy() = true;
    // Clears the flag on every way out, including the early returns and an exception.
    struct Clear {
        ~Clear() { busy() = false; }
    } clear;

    FisBaslik b;
    // Asked before the work database is opened, so a cancel here has nothing to clean up.
    if (rowId == 0) {
        b = fisBaslikVarsayilan(kind);
        if (!MUH_YA_AcklmAL(kind, true, b.tarih, b.aciklama, b.ozelKod1, b.ozelKod2, b.ozelKod3))
            return false;
    }
    // For a leftover file the kind comes from its name, not from the argument, which may still be
    // 0.
    qx::DbConnectionPtr work = mdlQuxorDB::puMuhFisTmp_ado(leftoverPath.isEmpty() ? kind : fisTipiDosyadan(leftoverPath));
    if (!work)
        return false;
    if (!fisIsKolonlari(work)) {
        mdlQuxorDB::puMuhFisTmpClose_obj(work);
        return false;
    }
    // A fresh copy is emptied and filled below; a leftover keeps its contents, which are the
    // unsaved work being resumed.
    const bool fresh = leftoverPath.isEmpty();
    qx::DbStatus st;
    if (kind == 0 || rowId == -1) {
        qx::DbRows h;
        if (!MuhDb::rows(work, QStringLiteral("SELECT RowID, [Fiş Tipi] FROM MUH_YevmiyeAna"), {}, &h, &st)) {
            qx::MessageRequest req;
            req.text = QStringLiteral("Fiş çalışma dosyası okunamadı: ") + st.message;
            req.buttons = qx::MsgOk;
            req.icon = qx::IconCritical;
            req.source = QStringLiteral("MdlMuhasebe.lv_int_oldYear");
            qx::showMessage(req);
            mdlQuxorDB::puMuhFisTmpClose_obj(work);
            return false;
        }
        // The header is believed only when there is exactly one. Otherwise kind and rowId become
        // 0, and with rowId 0 no lock is taken.
        const bool one = h.rows.size() == 1;
        if (kind == 0)
            kind = one ? h.rows.front().at(1).toInt() : 0;
        if (rowId == -1)
            rowId = one ? h.rows.front().at(0).toInt() : 0;
    }
    // The lock comes before the copy: a copy read before it may predate the
    // save of the editor that held the lock, and saving it would write the
    // old amounts of its unchanged lines into the totals.
    const qint32 lockedId = rowId;
    // Holds the lock count just after our own take, to tell at the end whether the editor has
    // released it. If the count was 1 and is 0 after the editor, nothing is left to release; if it
    // is still 1, the release falls to this function.
    int takes = 0;
    if (rowId != 0) {
        const MdlQuxorGenel::LockAnswer a = MuhFisKilit::take(rowId);
        takes = MuhFisKilit::heldCount(rowId);
        if (a.state != MdlQuxorGenel::LockAnswer::Taken) {
            // The message has one place for a name. It shows the holder, "?" when the holder is
            // unknown, or the lock failure's text when the lock could not be tried properly.
            showLocked(a.state == MdlQuxorGenel::LockAnswer::Held ? (a.holder.isEmpty() ? QStringLiteral("?") : a.holder)
                                                                  : MdlQuxorGenel::lockFailureText());
            mdlQuxorDB::puMuhFisTmpClose_obj(work);
            return false;
        }
    }
    const qx::DbConnectionPtr main = mdlQuxorDB::puCn_ado(1);
    if (fresh) {
        bool ok = MuhDb::exec(work, QStringLiteral("DELETE FROM MUH_YevmiyeAna"), {}, &st) &&
                  MuhDb::exec(work, QStringLiteral("DELETE FROM MUH_YevmiyeDetay"), {}, &st) &&
                  MuhDb::exec(work, QStringLiteral("DELETE FROM STK_Hareket"), {}, &st);
        if (ok && rowId != 0) {
            // 7 is 1 + 2 + 4: header, lines and stock movements. The lines start as RowUnchanged,
            // so a save writes just those the editor marks.
            ok = main && MUH_FisKopyala(main, work, rowId, 7, RowUnchanged, 1);
        } else if (ok) {
            // A new voucher starts as a lone header with RowID 0, which marks it as not stored.
            // The date goes in as a day number, or NULL when the text can't be read.
            const QDate d = parseDate(b.tarih);
            ok = MuhDb::exec(work,
                             QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, [Kaynak Program], Tarih, "
                                            "[Açıklama], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], [Fiş Tipi] ) "
                                            "VALUES ( 0, -1, 1, ?, ?, ?, ?, ?, ? )"),
                             {d.isValid() ? QVariant(qx::dayNumber(d)) : QVariant(), b.aciklama, b.ozelKod1,
                              b.ozelKod2, b.ozelKod3, kind},
                             &st);
        }
        if (!ok) {
            // The editor has not run yet, so nobody else will give this lock back.
            if (lockedId != 0 && takes > 0)
                MuhFisKilit::release(lockedId);
            mdlQuxorDB::puMuhFisTmpClose_obj(work);
            return false;
        }
    }
    FisEditorIstek req;
    req.fisRowId = rowId;
    req.fisTip = kind;
    req.tempDB = work;
    req.mainDB = main;
    if (editorHandler())
        editorHandler()(req);
    rowId = req.fisRowId;
    // Drops the request's hold on the connection before the work file is closed below.
    req.tempDB.reset();
    // The editor lets go of the lock when it closes; a lock left behind
    // (the editor quit with the module) goes here.
    if (lockedId != 0 && takes > 0 && MuhFisKilit::heldCount(lockedId) >= takes)
        MuhFisKilit::release(lockedId);
    mdlQuxorDB::puMuhFisTmpClose_obj(work);
    return true;
}

}  // namespace MdlMuhasebe
