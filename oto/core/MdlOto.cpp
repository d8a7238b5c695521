/*
 * Answers the office windows' questions about the tax file, finds the ledger company linked to a
 * client, and settles report templates and the menu's state. Queries take an optional connection
 * and fall back to the broker's tax file. For linked companies, linkOf reads the kind and folder
 * from the client's record; the folder, year file and status functions all build on that result.
 * The working year and the data folders come from the broker, so it must be set up first. The
 * report chooser is the one piece of state kept here between calls.
 */
#include "oto/core/MdlOto.h"

#include "oto/core/OtoCari.h"
#include "oto/core/clsOtoMukellef.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/PathNames.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace MdlOto {

namespace {

ServiceDb::Connection taxFile(const ServiceDb::Connection &cn)
{
    return cn ? cn : mdlQuxorDB::puCn_ado(1);
}

// Invalid, Null and whitespace-only values all count as empty, so callers need not tell them
// apart.
bool blank(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

}  // namespace

// Each bracket is taken off on its own, so "[Adı" also gives "Adı". Blanks inside the brackets
// stay.
QString unbracketed(QString name)
{
    name = name.trimmed();
    if (name.startsWith(u'['))
        name.remove(0, 1);
    if (name.endsWith(u']'))
        name.chop(1);
    return name;
}

QString maliMusavirKodu()
{
    return QStringLiteral("( MALİ MÜŞAVİR )");
}

bool OTO_IsMaliMusavir(const QString &code)
{
    return code == maliMusavirKodu();
}

// A column name cannot be a bound value, so the wanted field is looked up in the table's own
// column list, ignoring case, and the spelling found there goes into the statement. Only the tax
// code is bound.
QVariant gVrgBilgi(const QString &taxCode, const QString &field, const ServiceDb::Connection &cn)
{
    const ServiceDb::Connection c = taxFile(cn);
    const qx::DbTableInfo *info = c ? c->tableInfo(QStringLiteral("Vergi_Turleri")) : nullptr;
    if (!info)
        return {};
    // Only a column of the table reaches the statement's text.
    const QString wanted = unbracketed(field);
    QString column;
    for (const qx::DbColumnInfo &col : info->columns)
        if (col.name.compare(wanted, Qt::CaseInsensitive) == 0)
            column = col.name;
    if (column.isEmpty())
        return {};
    const ServiceDb::Rows r = ServiceDb::query(
        c, QStringLiteral("SELECT TOP 1 [") + column + QStringLiteral("] AS Ret FROM Vergi_Turleri WHERE ( Kodu = ? )"), {taxCode});
    if (!r.ok || r.rows.isEmpty())
        return {};
    const QVariant v = r.rows.front().value(0);
    // A stored Null goes back as a valid but null QVariant of its type, which keeps it distinct
    // from the invalid one returned for a missing code or unknown field.
    return v.isNull() ? QVariant(v.metaType()) : v;
}

// False means either no such row or a failed read. Only `ok` separates the two, so a caller about
// to insert a code should pass it.
static bool exists(const ServiceDb::Connection &cn, const QString &sql, const QString &code, bool *ok)
{
    bool read = false;
    const qint64 n = ServiceDb::value(taxFile(cn), sql, {code}, 1, 0, &read).toLongLong();
    if (ok)
        *ok = read;
    return read && n > 0;
}

bool ISMukExist(const QString &code, const ServiceDb::Connection &cn, bool *ok)
{
    return exists(cn, QStringLiteral("SELECT COUNT(*) FROM Mukellef WHERE ( [Mükellef Kodu] = ? )"), code, ok);
}

bool ISGrupExist(const QString &code, const ServiceDb::Connection &cn, bool *ok)
{
    return exists(cn, QStringLiteral("SELECT COUNT(*) FROM Mukellef_Grup WHERE ( Kodu = ? )"), code, ok);
}

QString puAdresBirlestir_str(const QVariant &a, const QVariant &b, const QVariant &c)
{
    QStringList parts;
    for (const QVariant *v : {&a, &b, &c})
        if (!blank(*v))
            parts << v->toString().trimmed();
    // The cut comes after joining, so the limit covers the separating blanks too and may fall
    // within the last part.
    return parts.join(u' ').left(255);
}

// The stored number is only read here, not moved on: two calls with an empty documentNo and no
// save between them start from the same number.
QString puSonrakiBelgeNo_str(const QString &documentNo, const ServiceDb::Connection &cn, bool *ok)
{
    QVariant from = documentNo;
    if (documentNo.trimmed().isEmpty()) {
        bool read = false;
        from = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("MAKBUZ"), QStringLiteral("FATURA NO"),
                                       MdlQuxorGenel::PrmGivenDatabase, QString(),
                                       ServiceDb::DbRef(taxFile(cn)), &read);
        if (!read) {
            if (ok)
                *ok = false;
            return {};
        }
    }
    return MdlQuxorGenel::gsEvrakNoArtir(from, ok);
}

// Text such as "5" is accepted through the conversion. Kind 2 gives 0 here although
// entegrasyonFirmaTablosu knows it: a client may be linked to that ledger, but the office's own
// documents go by 3 or 5.
int entegrasyonTipi(const QVariant &officeIntegration)
{
    bool number = false;
    const int kind = officeIntegration.toInt(&number);
    return number && (kind == 3 || kind == 5) ? kind : 0;
}

int puEntegrasyonTip_int()
{
    return entegrasyonTipi(MdlQuxorGenel::firmValue(QStringLiteral("Entegrasyon")));
}

int puEntegratorVar_int()
{
    return blank(MdlQuxorGenel::firmValue(QStringLiteral("fld_00_entegratoræ"))) ? 0 : 1;
}

QString entegrasyonFirmaTablosu(int moduleKind)
{
    switch (moduleKind) {
    case 2:
        return QStringLiteral("ISL_Firma");
    case 3:
        return QStringLiteral("MUH_Firma");
    case 5:
        return QStringLiteral("SMD_Firma");
    default:
        return {};
    }
}

// The date is first moved into the firm's period, then past the official print. With a period of
// 01.01.2024 to 31.12.2024 and a print up to 31.03.2024, 15.02.2024 becomes 01.04.2024. A print up
// to 31.12.2024 would push it into 2025, so the result is "Error".
QString OTO_EntTarihKontrol(int moduleKind, const ServiceDb::Connection &linked, const QString &dateText)
{
    const QString error = QStringLiteral("Error");
    const QString table = entegrasyonFirmaTablosu(moduleKind);
    if (!linked || table.isEmpty())
        return error;
    const ServiceDb::Rows r = ServiceDb::query(
        linked, QStringLiteral("SELECT TOP 1 [İlk Tarih], [Son Tarih], [Resmi Döküm Tarihi] FROM [") + table + u']');
    if (!r.ok || r.rows.isEmpty())
        return error;
    // A Null day reads as 0, which for the print day means nothing printed yet. Any fraction of
    // the day number is dropped so that whole days are compared.
    const auto day = [](const QVariant &v) { return v.isNull() || !v.isValid() ? qint64(0) : qint64(v.toDouble()); };
    const qint64 first = day(r.rows.front().value(0)), last = day(r.rows.front().value(1)),
                 printed = day(r.rows.front().value(2));
    const QDate given = QDate::fromString(dateText.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!given.isValid())
        return error;
    qint64 result = qint64(qx::dayNumber(given));
    if (result < first)
        result = first;
    else if (result > last)
        result = last;
    // The print day itself is closed too, hence >=. The year check keeps the posting from sliding
    // into the next year's books; 0 is turned into "Error" below.
    if (printed > 0 && printed >= result) {
        const QDate after = qx::dateOfDayNumber(double(printed + 1));
        result = after.year() == qx::dateOfDayNumber(double(printed)).year() ? printed + 1 : 0;
    }
    if (result <= 0)
        return error;
    return qx::dateOfDayNumber(double(result)).toString(QStringLiteral("dd.MM.yyyy"));
}

namespace {

// The linked company of a client: its ledger kind (2, 3, 5; else 0) and
// its folder name as stored.
struct Link {
    int kind = 0;
    QString folder;
};

// Any failure (empty code, no tax file, client not found) leaves kind 0, and both listedOnce and
// folderOf refuse kind 0. Callers therefore test the link's content instead of a separate error.
Link linkOf(const QString &code, const ServiceDb::Connection &cn)
{
    Link l;
    if (code.isEmpty())
        return l;
    clsOtoMukellef m;
    if (!m.setCN(taxFile(cn)) || m.setMukKod(code) != 1 || !m.found())
        return l;
    bool number = false;
    const int kind = m.Deger(QStringLiteral("Entegrasyon")).toInt(&number);
    // A kind without a firm table is stored as 0, so an unknown number never reaches the module
    // folder or file name lookups.
    l.kind = number && !entegrasyonFirmaTablosu(kind).isEmpty() ? kind : 0;
    l.folder = m.Deger(QStringLiteral("MUH Data Kaynağı")).toString().trimmed();
    return l;
}

// Exactly one entry of the module's list with that folder and a year entry
// of the working year.
bool listedOnce(const Link &l)
{
    if (l.kind == 0 || l.folder.isEmpty())
        return false;
    bool ok = false;
    const QList<MdlQuxorGenel::MklListEntry> list = MdlQuxorGenel::MKLRead(l.kind, &ok);
    if (!ok)
        return false;
    // List entries are compared by the last component of the stored folder, and the comparison is
    // exact, including case.
    const QString folder = PathNames::lastComponent(l.folder);
    const int year = mdlQuxorDB::puYil_int();
    int n = 0;
    for (const MdlQuxorGenel::MklListEntry &e : list) {
        if (e.folder != folder)
            continue;
        for (const MdlQuxorGenel::MklListYear &y : e.years)
            if (y.year == year) {
                // Leaving the inner loop at the first match counts an entry once even if it
                // repeats the year. Two entries with the same folder and year give 2, and the link
                // is then ambiguous and refused.
                ++n;
                break;
            }
    }
    return n == 1;
}

// Held inside a function so that it exists before its first use, whichever code sets or calls the
// chooser first.
RaporSecici &raporSecici()
{
    static RaporSecici c;
    return c;
}

}  // namespace

// The folder comes from a database field and is joined to a path, so only a plain safe name is
// accepted. An empty result is the refusal that callers check; a path always ends in '/', so a
// file name can be appended directly.
static QString folderOf(const Link &l)
{
    if (l.kind == 0 || !PathNames::isSafeName(l.folder))
        return {};
    return PathNames::joinSafe(mdlQuxorDB::puModulDir_str(l.kind), l.folder) + u'/';
}

QString puMukDataDizin_str(const QString &code, const ServiceDb::Connection &cn)
{
    return folderOf(linkOf(code, cn));
}

// Works in a fixed order: find the folder, check the year file, repair it, then open it. Each step
// has its own message, and `error` is written only on failure. For year 2024 the file name is
// "2024" followed by the kind's own file suffix, inside the linked folder.
qx::DbConnectionPtr CodeToMukCN(const QString &code, int year, const ServiceDb::Connection &cn, QString *error)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return qx::DbConnectionPtr();
    };
    const Link link = linkOf(code, cn);
    const QString folder = folderOf(link);
    if (folder.isEmpty())
        return fail(QStringLiteral("İlgili mükellefin bağlantılı firması bulunamıyor!"));
    const int kind = link.kind;
    const QString file = folder + QString::number(year) + mdlQuxorDB::puModulDbFile_str(kind);
    qx::DbStatus st;
    // A false result has two meanings: with a good status the file is simply not there, otherwise
    // the check itself failed and its own message is passed on.
    if (!DbFiles::exists(file, &st))
        return fail(st.ok() ? QStringLiteral("İlgili Mükellefin yıl dosyası bulunamadı!") : st.message);
    // The repair runs before this function opens its connection, so the caller gets a file already
    // brought to the schema. Any result but 0 stops here.
    if (mdlQuxorDB::puDbRepair_lng(kind, 2, file, mdlQuxorDB::puCn_ado(2), QStringLiteral("Repair")) != 0)
        return fail(mdlQuxorDB::brokenFileMessage(file));
    qx::DbConnectionPtr linked = qx::DbConnection::open(file, mdlDBVersion::engine(), &st);
    if (!linked)
        return fail(st.message.isEmpty() ? mdlQuxorDB::brokenFileMessage(file) : st.message);
    return linked;
}

// The values add up: 3 means both office and client are usable, 2 only the client, 1 only the
// office. The office's own code gets bit 2 without a lookup, so for it the answer is 2 or 3 and
// bit 1 has to be tested as well.
int puEntegrasyonDurum_int(const QString &code, const ServiceDb::Connection &cn)
{
    int bits = listedOnce(linkOf(maliMusavirKodu(), cn)) ? 1 : 0;
    if (OTO_IsMaliMusavir(code) || listedOnce(linkOf(code, cn)))
        bits |= 2;
    return bits;
}

// Compares the date with what the repair makes of it: if the repair moved it, it was outside the
// window. A value that cannot be read as a date also gives true, so true means "do not accept".
bool OTO_DateCheck(const QVariant &date)
{
    const QDate repaired = MdlQuxorGenel::gdtTrhONAR_MinMax(date, false);
    QDate given;
    // A string can be converted to double as far as QVariant is concerned, so strings are kept out
    // of the day-number branch and parsed as "dd.MM.yyyy". A date with a time loses the time here.
    if (date.typeId() == QMetaType::QDate || date.typeId() == QMetaType::QDateTime)
        given = date.toDate();
    else if (date.canConvert<double>() && date.typeId() != QMetaType::QString)
        given = qx::dateOfDayNumber(date.toDouble());
    else
        given = QDate::fromString(date.toString().trimmed(), QStringLiteral("dd.MM.yyyy"));
    return !given.isValid() || given != repaired;
}

// Only the first entry with the office's folder is used. `lastYear` is the last in list order,
// which is the newest only if the list is sorted by year.
QList<QVariantList> puMukYilListe_var(int &lastYear)
{
    lastYear = 0;
    QList<QVariantList> years;
    bool ok = false;
    const QString folder = PathNames::lastComponent(mdlQuxorDB::puMukDir_str());
    for (const MdlQuxorGenel::MklListEntry &e : MdlQuxorGenel::MKLRead(6, &ok)) {
        if (e.folder != folder)
            continue;
        for (const MdlQuxorGenel::MklListYear &y : e.years)
            years.append(QVariantList{y.year, y.year});
        break;
    }
    if (!years.isEmpty())
        lastYear = years.last().value(0).toInt();
    return years;
}

// Looks in the target folder first and copies from the template source only when nothing matches
// there, so templates already in the folder are not replaced. `resolvedFolder` is set before any
// check and is filled even when the result is false; `names` is cleared on failure.
bool raporDosyalari(const QString &kindPattern, const QString &folder, QString *resolvedFolder, QStringList *names,
                    QString *error)
{
    const QString dir = PathNames::withTrailingSeparator(folder.isEmpty() ? mdlQuxorDB::puMukDir_str() : folder);
    if (resolvedFolder)
        *resolvedFolder = dir;
    // Only the kind's own templates: the pattern is a plain name with wildcards.
    const QString pattern = kindPattern.trimmed() + QStringLiteral("*.qxr");
    const auto fail = [error, names](const QString &text) {
        if (error)
            *error = text;
        if (names)
            names->clear();
        return false;
    };
    if (dir.isEmpty() || kindPattern.contains(u'/') || kindPattern.contains(u'\\') || kindPattern.contains(QStringLiteral("..")))
        return fail(QStringLiteral("Rapor Dosyası Bulunamadı"));
    const auto list = [&pattern](const QString &d) {
        return QDir(d).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    };
    QStringList found = list(dir);
    if (found.isEmpty()) {
        // The folder name is appended without a separator, so this relies on puModulDir_str ending
        // in one.
        const QString source = mdlQuxorDB::puModulDir_str(6) + QStringLiteral("_otokaynak/");
        const QStringList sources = list(source);
        if (sources.isEmpty())
            return fail(QStringLiteral("Rapor Dosyası Bulunamadı"));
        QDir().mkpath(dir);
        for (const QString &f : sources) {
            // Written under a temporary name, renamed when whole.
            const QString part = dir + f + QStringLiteral(".part");
            // QFile::copy does not overwrite, so a leftover from an interrupted copy has to go
            // first. A name ending in ".qxr.part" does not match the pattern, so a half-written
            // template is never listed.
            QFile::remove(part);
            if (!QFile::copy(source + f, part) || !QFile::rename(part, dir + f)) {
                QFile::remove(part);
                return fail(QStringLiteral("'%1' rapor dosyası kopyalanamadı.").arg(f));
            }
        }
        found = list(dir);
    }
    if (names)
        *names = found;
    return !found.isEmpty() || fail(QStringLiteral("Rapor Dosyası Bulunamadı"));
}

// Hands back the previous chooser so that a caller can put it back afterwards. An empty function
// unbinds it.
RaporSecici setRaporSecici(RaporSecici chooser)
{
    RaporSecici old = std::move(raporSecici());
    raporSecici() = std::move(chooser);
    return old;
}

// `path` is written only on success. A missing template shows a message, while a cancelled choice
// returns false silently.
bool Oto_RaporDosyaSec(const QString &kindPattern, QString &path, const QString &folder)
{
    QString dir, error;
    QStringList names;
    if (!raporDosyalari(kindPattern, folder, &dir, &names, &error)) {
        qx::showMessage(error, QString(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    int chosen = 0;
    if (names.size() > 1) {
        QStringList shown;
        for (const QString &n : names)
            shown << QFileInfo(n).completeBaseName();
        // With no chooser bound, the first template in name order is taken. Any index outside the
        // list, not just -1, counts as cancelled.
        chosen = raporSecici() ? raporSecici()(shown) : 0;
        if (chosen < 0 || chosen >= names.size())
            return false;
    }
    path = dir + names.at(chosen);
    return true;
}

// The caption follows the integration alone, the enabling also needs the cash check. With working
// year 2025, cash year 2024 and integration 3, the item reads "Fatura İşlemleri" but stays
// disabled, and the warning names 2025.
MenuDurumu menuDurumu(int workingYear, int cashYear, int officeIntegration)
{
    MenuDurumu d;
    d.genel = cariKontrol(workingYear, cashYear);
    if (!d.genel)
        d.uyari = QStringLiteral("'") + QString::number(workingYear) +
                  QStringLiteral("' yılına 'Makbuz/Fatura', para ile ilgili herhangi bir işlem yapılamaz!\r\n"
                                 "Öncelikle 'Kasa Devri' yapılmalı...");
    switch (entegrasyonTipi(officeIntegration)) {
    case 3:
        d.faturaCaption = QStringLiteral("Fatura İşlemleri");
        d.fatura = d.genel;
        break;
    case 5:
        d.faturaCaption = QStringLiteral("Makbuz İşlemleri");
        d.fatura = d.genel;
        break;
    default:
        d.faturaCaption = QStringLiteral("Fatura / Makbuz");
        d.fatura = false;
    }
    return d;
}

// Closing on 31.12.2023 gives 01.01.2024 and so 2024; closing on 30.12.2023 still gives 2023. The
// 1 is added as a double, so the largest qint32 day cannot overflow.
int kasaYili(qint32 lastClosingDay)
{
    return qx::dateOfDayNumber(double(lastClosingDay) + 1).year();
}

}  // namespace MdlOto
