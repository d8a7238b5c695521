/*
 * Marks tax declarations in the tax file of the year they fall due in, and saves or deletes cash
 * and account movements in the office's money file. The money functions come in two layers: those
 * taking OtoMoneyFiles work inside a unit the caller owns and answer through an error text, while
 * those taking a connection open a unit of their own, call the first layer, commit and show a
 * message when that fails. An account row keeps the key of its cash row in KasaRowId, so the pair
 * is written and removed in one unit. The log saver and the employer lookup are process-wide
 * handlers, empty until they are set.
 */
#include "common/services/MdlQuxorGenel_OfficePostings.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "common/services/MdlQuxorGenel_Stock.h"

#include <QtCore/QDate>
#include <QtCore/QDir>

namespace MdlQuxorGenel {

namespace {

using mdlMainLibrary::gf_dbl_round;
using mdlMainLibrary::gf_dbl_toDouble;

// Holds the lookup handler in a function-local static, which is created at first use. While it is
// empty, gsOtoVergiKodu_str gives no tax code.
OtoEntInfo &otoEntInfo()
{
    static OtoEntInfo h;
    return h;
}

// Without a history the text is dropped, so the caller then learns of a refusal from the return
// value alone.
void otoTell(quxor::MessageHistory *history, const QString &text)
{
    if (history)
        history->add(text);
}

void otoShow(const QString &text)
{
    qx::MessageRequest req;
    req.text = text;
    req.icon = qx::IconExclamation;
    req.source = QStringLiteral("MdlQuxorGenel");
    qx::showMessage(req);
}

bool otoFlag(const QVariant &v) { return mdlMainLibrary::gf_bln_toBoolean(v); }

// Brings a folder to one form, so that two folders can be compared as plain strings: "D:/a//b/"
// and "D:/a/b" both become "D:/a/b/".
QString otoWithSeparator(QString p)
{
    p = QDir::cleanPath(p);
    return p.endsWith(u'/') ? p : p + u'/';
}

// The client registered in the office's tax file of the year: the code, or
// empty when it is not there.
QString otoRegistered(const QString &code, int year)
{
    const QString file = mdlQuxorDB::puMukDir_str() + QString::number(year) + QStringLiteral("vergioto.wdb");
    // With an empty folder the name would shrink to something like "2024vergioto.wdb" and be
    // looked up in the working directory, so that case counts as not registered.
    if (mdlQuxorDB::puMukDir_str().isEmpty() || !DbFiles::exists(file))
        return QString();
    bool ok = false;
    const QVariant n = ServiceDb::value(ServiceDb::resolve(ServiceDb::DbRef(file)),
                                        QStringLiteral("SELECT COUNT(*) FROM Mukellef WHERE ( [Mükellef Kodu] = ? )"),
                                        {code}, 1, 0, &ok);
    // A failed read and a count of zero both give the empty string; a caller of this function
    // can't tell them apart.
    return ok && n.toLongLong() > 0 ? code : QString();
}

}  // namespace

// The due year and month decide which file and which row a declaration goes to: 15 December 2024
// with OtoKdv1 gives 14 January 2025, hence the 2025 file and month 1. An unknown id or an invalid
// date gives an invalid QDate, which callers test before they use it.
QDate otoVadeTarihi(qint32 id, const QDate &date)
{
    int days = 0;
    switch (id) {
    case OtoKdv1:
    case OtoMuhSgk:
    case OtoAphb:
    case OtoKdv2: days = 30; break;
    case OtoGecici: days = 60; break;
    case OtoYillikGelir: days = 90; break;
    case OtoKurumlar: days = 120; break;
    default: return QDate();
    }
    return date.addDays(days);
}

// The folder has to be one plain directory name, because it is joined to the module folder as it
// is. Anything with a slash, a backslash or ".." is refused with an empty string, and callers
// check for that before they look for the file. Folder "K01" and year 2025 give
// "K01/2025vergioto.wdb" below the module folder.
QString otoVergiDosyasi(const QString &folder, int year)
{
    const QString f = folder.trimmed();
    if (f.isEmpty() || f.contains(u'/') || f.contains(u'\\') || f.contains(QLatin1String("..")))
        return QString();
    return mdlQuxorDB::puModulDir_str(6) + f + u'/' + QString::number(year) + QStringLiteral("vergioto.wdb");
}

// Type 0 reads the 1047 amount, any other type the 1048 amount. The result is also 0 when the
// database can't be opened, so 0 doesn't prove that no duty is set.
double OTO_VergiDamgaVergisi(const ServiceDb::DbRef &db, int type, const QString &code, bool onlyWhenApplies)
{
    QX_TRACE("MdlQuxorGenel", "OTO_VergiDamgaVergisi");
    const ServiceDb::Connection cn = ServiceDb::resolve(db);
    if (!cn)
        return 0;
    const QString amount = type == 0 ? QStringLiteral("[1047 - Varsayılan Tutar]") : QStringLiteral("[1048 - Varsayılan Tutar]");
    // The flag is made part of the WHERE, so with onlyWhenApplies a tax type whose flag is off
    // matches no row and its default amount is not picked up.
    const QString flag = type == 0 ? QStringLiteral(" AND ( [1047 - Damga Vergisi] = True )")
                                   : QStringLiteral(" AND ( [1048 - 5035 Say Kn D V] = True )");
    const QVariant v = ServiceDb::value(cn,
                                        QStringLiteral("SELECT ") + amount + QStringLiteral(" AS Ret FROM Vergi_Turleri ") +
                                            QStringLiteral("WHERE ( Kodu = ? ) ") + (onlyWhenApplies ? flag : QString()),
                                        {code}, 0);
    return gf_dbl_toDouble(v);
}

// True means that the client row exists, not that entPath is usable: the path is empty when the
// client has no folder or its module has no base folder. On false entPath keeps what the caller
// had in it.
bool OTO_IsMukKodVar(const ServiceDb::DbRef &db, const QString &code, QString &entPath)
{
    QX_TRACE("MdlQuxorGenel", "OTO_IsMukKodVar");
    const ServiceDb::Connection cn = ServiceDb::resolve(db);
    if (!cn)
        return false;
    const ServiceDb::Rows r = ServiceDb::query(
        cn, QStringLiteral("SELECT TOP 1 Entegrasyon, [MUH Data Kaynağı] FROM Mukellef WHERE ( [Mükellef Kodu] = ? ) "), {code});
    if (!r.ok || r.rows.isEmpty())
        return false;
    // The Entegrasyon number picks the module whose base folder the client's folder is joined to.
    const int kind = r.rows.front().value(0).toInt();
    const QString folder = r.rows.front().value(1).toString().trimmed();
    const QString base = mdlQuxorDB::puModulDir_str(kind);
    entPath = base.isEmpty() || folder.isEmpty() ? QString() : otoWithSeparator(base + folder);
    return true;
}

QVariant gf_var_getOtoField(const QString &code, const QString &field)
{
    QX_TRACE("MdlQuxorGenel", "gf_var_getOtoField");
    const ServiceDb::Connection cn = ServiceDb::resolve(ServiceDb::DbRef());
    // A column name can't be bound as a parameter and is placed between brackets in the SQL text.
    // A "]" in it would end the brackets early, so such a name gets an invalid QVariant instead of
    // a query.
    if (!cn || field.contains(u']'))
        return QVariant();
    return ServiceDb::value(cn, QStringLiteral("SELECT TOP 1 [") + field + QStringLiteral("] FROM Mukellef WHERE ( [Mükellef Kodu] = ? ) "),
                            {code}, 1);
}

// All refusals come before the first write and leave a text in the history. The steps build on
// each other: the due date names the file, the file holds the client, and the client's row for the
// tax and month must already exist with ISIslem set, since this function updates rows and never
// inserts one. stampDuty counts for OtoYillikGelir and OtoKurumlar; for other ids it is ignored.
bool OTOVergiIslemYaz(const QString &folder, const QString &mukKod, const QString &vergiKod, qint32 id,
                      const QDate &declarationDate, double amount, quxor::MessageHistory *history, double stampDuty)
{
    QX_TRACE("MdlQuxorGenel", "OTOVergiIslemYaz");
    const QDate due = otoVadeTarihi(id, declarationDate);
    if (!due.isValid()) {
        otoTell(history, QStringLiteral("OTOMASYON Entegrasyon Parametreleri Hatalı!"));
        return false;
    }
    const QString file = otoVergiDosyasi(folder, due.year());
    if (file.isEmpty() || !DbFiles::exists(file)) {
        otoTell(history, QStringLiteral("OTOMASYON ") + QString::number(due.year()) + QStringLiteral(" yılı dosyası bulunamıyor!"));
        return false;
    }
    const ServiceDb::Connection cn = ServiceDb::resolve(ServiceDb::DbRef(file));
    if (!cn) {
        otoTell(history, QStringLiteral("OTOMASYON ") + QString::number(due.year()) + QStringLiteral(" yılı dosyası açılamadı!"));
        return false;
    }
    QString linked;
    if (!OTO_IsMukKodVar(cn, mukKod, linked)) {
        otoTell(history, QStringLiteral("OTOMASYON ilgili mükellef kaydı bulunamıyor!"));
        return false;
    }
    // The client's linked folder must be the taxpayer folder that is open now, otherwise the
    // declaration of one taxpayer could be marked on another one's record. OtoAphb is exempt from
    // this test. Both sides went through otoWithSeparator, so the string comparison holds.
    if (id != OtoAphb && (linked.isEmpty() || linked != otoWithSeparator(mdlQuxorDB::puMukDir_str()))) {
        otoTell(history, QStringLiteral("OTOMASYON Entegrasyon Parametreleri Hatalı!"));
        return false;
    }
    // The month is that of the due date, not of the declaration. The order matches the three
    // placeholders of the SELECT, and the UPDATE below reuses the same list for its WHERE.
    const QVariantList key{mukKod, vergiKod, due.month()};
    const ServiceDb::Rows r = ServiceDb::query(
        cn, QStringLiteral("SELECT ISBeyan, ISTahakkuk, ISTahsilat, ISTahsilat_Odeme FROM Vergi_Hareketleri "
                           "WHERE ( [Mükellef Kodu] = ? ) AND ( [Vergi Kodu] = ? ) AND ( Ay = ? ) AND ( ISIslem = True )"),
        key);
    if (!r.ok || r.rows.isEmpty()) {
        otoTell(history, QStringLiteral("OTOMASYON Vergi/mükellef kaydı bulunamıyor!"));
        return false;
    }
    const QVariantList &row = r.rows.front();
    // A row already declared may be declared again with new amounts as long as neither ISTahakkuk
    // nor ISTahsilat is set; after that its amounts are kept.
    if (otoFlag(row.value(0)) && (otoFlag(row.value(1)) || otoFlag(row.value(2)))) {
        otoTell(history, QStringLiteral("OTOMASYON Tahakkuku alınmış veya tahsilatı yapılmış!"));
        return false;
    }
    const double d1048 = OTO_VergiDamgaVergisi(cn, 1, vergiKod, true);
    // For the yearly income and corporate ids the 1047 duty comes from the caller; for the others
    // it is the default amount of the tax type, if its flag is on.
    const double d1047 = (id == OtoYillikGelir || id == OtoKurumlar) ? stampDuty : OTO_VergiDamgaVergisi(cn, 0, vergiKod, true);
    QString sql = QStringLiteral("UPDATE Vergi_Hareketleri SET ISBeyan = True, [Beyan Tutar] = ?, [Beyan Tutar 1048] = ?, "
                                 "[Beyan Tutar 1047] = ?");
    QVariantList params{amount, d1048, d1047};
    // When the client pays the tax himself, the declaration also closes collection and payment on
    // the row. The two texts must be appended before the key, because the placeholders are filled
    // by position.
    if (otoFlag(row.value(3))) {
        sql += QStringLiteral(", ISTahsilat = True, [Tahsilat Açıklama] = ?, [ISÖdeme] = True, [Ödeme Açıklama] = ?");
        params << QStringLiteral("Ödemesini Mükellef Yapıyor") << QStringLiteral("Ödemesini Mükellef Yapıyor");
    }
    sql += QStringLiteral(" WHERE ( [Mükellef Kodu] = ? ) AND ( [Vergi Kodu] = ? ) AND ( Ay = ? ) AND ( ISIslem = True )");
    // Appends the three key values one by one, not the list as a single value.
    params << key;
    ServiceDb::Transaction tx(cn);
    QString error;
    if (!tx.isActive() || !ServiceDb::exec(cn, sql, params, &error) || !tx.commit()) {
        otoTell(history, QStringLiteral("OTOMASYON kaydı yazılamadı: ") + error);
        return false;
    }
    return true;
}

// Finds the tax code in the file of the due year, so a date late in the year may be answered from
// the next year's file. An unknown id, a missing folder setting and a missing file all give an
// empty string.
QString BYN_VrgEnt_IdToCode(qint32 id, const QDate &date)
{
    QX_TRACE("MdlQuxorGenel", "BYN_VrgEnt_IdToCode");
    const QDate due = otoVadeTarihi(id, date);
    const QString folder = firmValue(QStringLiteral("OTO_Dizin")).toString();
    if (!due.isValid() || folder.trimmed().isEmpty())
        return QString();
    const QString file = otoVergiDosyasi(folder, due.year());
    if (file.isEmpty() || !DbFiles::exists(file))
        return QString();
    return ServiceDb::value(ServiceDb::resolve(ServiceDb::DbRef(file)),
                            QStringLiteral("SELECT Kodu FROM Vergi_Turleri WHERE ( Entegrasyon = ? ) "), {id}, 1)
        .toString();
}

// Replaces the previous handler; passing an empty one switches the lookup off.
void setOtoEntInfoHandler(OtoEntInfo handler) { otoEntInfo() = std::move(handler); }

// The handler has to return 0 and fill in the folder; any other result ends the search quietly.
// The returned code is the one the office file holds for OtoAphb.
QString gsOtoVergiKodu_str(const FirmValues &employer, QString &folder, QString &code, quxor::MessageHistory *history)
{
    QX_TRACE("MdlQuxorGenel", "gsOtoVergiKodu_str");
    if (!otoEntInfo() || otoEntInfo()(employer, folder, code, history) != 0)
        return QString();
    // Month 12 belongs to the next year's file: 2024/12 looks in 2025, 2024/11 stays in 2024.
    const int year = mdlQuxorDB::puYil_int() + (mdlQuxorDB::puAy_int() == 12 ? 1 : 0);
    if (folder.trimmed().isEmpty())
        return QString();
    const QString file = otoVergiDosyasi(folder, year);
    if (file.isEmpty() || !DbFiles::exists(file)) {
        const QString text = QStringLiteral("Otomasyon '") + QString::number(year) + QStringLiteral("' dosyası bulunamadı!");
        // With a history the text is collected and the run goes on without a window; otherwise it
        // is shown with a two-second timeout.
        if (history) {
            history->add(text);
        } else {
            qx::MessageRequest req;
            req.text = text;
            req.timeoutSeconds = 2;
            req.source = QStringLiteral("MdlQuxorGenel");
            qx::showMessage(req);
        }
        return QString();
    }
    return ServiceDb::value(ServiceDb::resolve(ServiceDb::DbRef(file)),
                            QStringLiteral("SELECT Kodu FROM Vergi_Turleri WHERE ( Entegrasyon = ? ) "), {int(OtoAphb)}, 1)
        .toString();
}

// The file arguments are positions in the unit's own list of files, not broker kinds. A negative
// taxFile leaves mukellef empty, and otoClient takes that as the sign to read the year's tax file
// by itself.
OtoMoneyFiles otoMoneyFiles(const qx::DbUnitOfWork &unit, int cariFile, int logFile, int taxFile)
{
    OtoMoneyFiles f;
    f.cn = unit.connection();
    f.cari = unit.table(cariFile, QStringLiteral("Cari_Hareket"));
    f.kasa = unit.table(cariFile, QStringLiteral("Kasa_Hareket"));
    f.cariLog = unit.table(logFile, QStringLiteral("Cari_Hareket_Log"));
    f.kasaLog = unit.table(logFile, QStringLiteral("Kasa_Hareket_Log"));
    if (taxFile >= 0) {
        f.mukellef = unit.table(taxFile, QStringLiteral("Mukellef"));
        f.vergiTurleri = unit.table(taxFile, QStringLiteral("Vergi_Turleri"));
    }
    return f;
}

namespace {

OtoLogSave &otoLogSave()
{
    static OtoLogSave h;
    return h;
}

// Has to run before the row is changed or deleted, since the log is meant to get its earlier
// state. A false answer stops the caller's write. With no handler bound it returns true and the
// movement is saved without a log entry; otoLogSaveBound tells whether one is bound.
bool otoLog(const OtoMoneyFiles &files, qint32 rowId, int kind, bool deleted, QString *error)
{
    if (!otoLogSave())
        return true;
    QString why;
    if (otoLogSave()(files, rowId, kind, deleted, &why))
        return true;
    if (error)
        *error = QStringLiteral("Hareketin önceki hali kayıt defterine yazılamadı: ") + why;
    return false;
}

// Always returns false, so that a caller can set the text and leave in one statement; error may be
// null.
bool otoFail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The next key of a money table: one above the largest, read in the unit
// (which holds the file's write lock on SQLite).
qint32 otoNextId(const OtoMoneyFiles &files, const QString &table, QString *error)
{
    // On an empty table MAX gives NULL, which reads as 0, so the first key is 1; with 41 as the
    // largest key the next is 42.
    const ServiceDb::Rows r = ServiceDb::query(files.cn, QStringLiteral("SELECT MAX(RowID) FROM ") + table);
    if (!r.ok || r.rows.isEmpty()) {
        otoFail(error, r.error.isEmpty() ? QStringLiteral("Hareket numarası alınamadı.") : r.error);
        return 0;
    }
    // Keeps the key at 1 or above, because 0 is the failure answer here and means "no row yet" to
    // the callers.
    return qMax<qint32>(1, r.rows.front().value(0).toInt() + 1);
}

// The client of the posting as the tax file holds it: read in the unit when
// it holds the tax file, else in the year's tax file on its own.
QString otoClient(const OtoMoneyFiles &files, const QString &code, int year, bool *ok)
{
    *ok = true;
    // On this path ok stays true even when the separate file can't be read; the client then simply
    // comes back as not found.
    if (files.mukellef.isEmpty())
        return otoRegistered(code, year);
    const QVariant n = ServiceDb::value(files.cn, QStringLiteral("SELECT COUNT(*) FROM ") + files.mukellef +
                                                      QStringLiteral(" WHERE ( [Mükellef Kodu] = ? )"),
                                        {code}, 1, 0, ok);
    return *ok && n.toLongLong() > 0 ? code : QString();
}

// A unit over the money file and its year's log: the broker's kinds 7 and 8
// (joining a transaction open on either) or, for a money file handed in,
// that file and the log file beside it.
struct OtoOwnUnit {
    std::unique_ptr<qx::DbUnitOfWork> unit;
    OtoMoneyFiles files;
    QString error;

    // Callers must test ok() first: after a failure unit is null, error holds the text, and commit
    // would use a null pointer.
    explicit OtoOwnUnit(const ServiceDb::Connection &given)
    {
        qx::DbStatus st;
        // A connection that is the one the broker already holds for kind 7 is treated like no
        // connection at all, so the work goes through the broker and not through a second unit on
        // the same file.
        if (!given || (mdlQuxorDB::puCnHeld_bln(7) && mdlQuxorDB::puCn_ado(7) == given)) {
            unit = mdlQuxorDB::puUnit({7, 8}, &st);
        } else {
            QString log = given->path();
            const QString tail = QStringLiteral("carioto.wdb");
            // The log's name comes from the money file's own name: "2024carioto.wdb" leads to
            // "2024logoto.wdb" in the same folder.
            if (log.endsWith(tail, Qt::CaseInsensitive))
                log = log.left(log.size() - tail.size()) + QStringLiteral("logoto.wdb");
            // An unchanged name means that the file doesn't end in the expected tail. Going on
            // would make the money file its own log.
            if (log == given->path() || !DbFiles::exists(log)) {
                error = QStringLiteral("Cari hesap kayıt defteri dosyası bulunamadı.");
                return;
            }
            unit = std::make_unique<qx::DbUnitOfWork>(given, QStringList{given->path(), log});
        }
        if (!unit || !unit->begin(&st)) {
            error = st.message.isEmpty() ? QStringLiteral("Cari hesap dosyaları açılamadı.") : st.message;
            // Dropping the unit is what makes ok() answer false.
            unit.reset();
            return;
        }
        files = otoMoneyFiles(*unit, 0, 1);  // the money file first, its log second
    }
    bool ok() const { return unit != nullptr; }
    bool commit(QString *why)
    {
        qx::DbStatus st;
        if (unit->commit(&st))
            return true;
        *why = st.message;
        return false;
    }
};

}  // namespace

void setOtoLogSaveHandler(OtoLogSave handler) { otoLogSave() = std::move(handler); }
bool otoLogSaveBound() { return bool(otoLogSave()); }

// Saves one cash row inside the caller's unit and never commits. After a false return the log
// entry may already be written, so the caller must not commit the unit.
bool OTO_KasaHareketKayit(const OtoMoneyFiles &files, qint32 &rowId, const QString &mukKod, const QString &vrgKod,
                          const QVariant &tarih, qint32 ba, double tutar, qint32 tipi, const QString &evrakNo,
                          const QString &aciklama, const QString &o1, const QString &o2, const QString &o3, qint32 otomatik,
                          bool log, QString *error)
{
    if (tutar <= 0)
        return otoFail(error, QStringLiteral("Kasa hareketinin tutarı sıfırdan büyük olmalı."));
    bool exists = false;
    // A key whose row is gone leads to an insert under a new key, not under the old one: key 17
    // with no row and 20 as the largest is saved as 21.
    if (rowId != 0) {
        bool ok = false;
        const QVariant n = ServiceDb::value(files.cn, QStringLiteral("SELECT COUNT(*) FROM ") + files.kasa +
                                                          QStringLiteral(" WHERE ( RowID = ? ) "),
                                            {rowId}, 1, 0, &ok);
        if (!ok)
            return otoFail(error, QStringLiteral("Kasa hareketi okunamadı."));
        exists = n.toLongLong() > 0;
    }
    // A new row has no earlier state, so logging applies to an update alone.
    if (exists && log && !otoLog(files, rowId, OtoLogKasa, false, error))
        return false;
    qint32 id = rowId;
    if (!exists && (id = otoNextId(files, files.kasa, error)) == 0)
        return false;
    // One list serves both statements below. Their columns stand in the same order, and the key
    // comes last, as the WHERE value of the UPDATE and as the RowID of the INSERT. A new column
    // must go into the list and both statements at the same position.
    const QVariantList values{mukKod, vrgKod, tipi, double(stockDay(tarih)), evrakNo, aciklama, ba, gf_dbl_round(tutar, 2),
                              o1, o2, o3, otomatik, id};
    QString why;
    const bool written = exists
        ? ServiceDb::exec(files.cn, QStringLiteral("UPDATE ") + files.kasa +
                              QStringLiteral(" SET [Mükellef Kodu] = ?, [Vergi Kodu] = ?, Tipi = ?, "
                                             "Tarih = ?, [Evrak No] = ?, [Açıklama] = ?, BA = ?, Tutar = ?, [Özel Kod 1] = ?, "
                                             "[Özel Kod 2] = ?, [Özel Kod 3] = ?, Otomatik = ? WHERE ( RowID = ? )"),
                          values, &why)
        : ServiceDb::exec(files.cn, QStringLiteral("INSERT INTO ") + files.kasa +
                              QStringLiteral(" ( [Mükellef Kodu], [Vergi Kodu], Tipi, Tarih, [Evrak No], "
                                             "[Açıklama], BA, Tutar, [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], Otomatik, RowID ) "
                                             "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                          values, &why);
    if (!written)
        return otoFail(error, QStringLiteral("Kasa hareketi yazılamadı: ") + why);
    // Set after the write has succeeded, so a failure leaves the caller's key as it was.
    rowId = id;
    return true;
}

bool OTO_KasaHareketKayit(qint32 &rowId, const QString &mukKod, const QString &vrgKod, const QVariant &tarih, qint32 ba,
                          double tutar, qint32 tipi, const QString &evrakNo, const QString &aciklama, const QString &o1,
                          const QString &o2, const QString &o3, qint32 otomatik, bool log, const ServiceDb::Connection &given)
{
    QX_TRACE("MdlQuxorGenel", "OTO_KasaHareketKayit");
    // Returns without a message and before any file is opened, unlike the failures further down.
    if (tutar <= 0)
        return false;
    OtoOwnUnit u(given);
    QString why = u.error;
    // The work is done on a copy of the key. A key given for a new row is worthless if the commit
    // fails, so the caller's rowId changes after the commit.
    qint32 id = rowId;
    if (!u.ok() ||
        !OTO_KasaHareketKayit(u.files, id, mukKod, vrgKod, tarih, ba, tutar, tipi, evrakNo, aciklama, o1, o2, o3, otomatik, log,
                              &why) ||
        !u.commit(&why)) {
        otoShow(QStringLiteral("Kasa hareketi kaydedilemedi.\n") + why);
        return false;
    }
    rowId = id;
    return true;
}

// Saves an account row and its cash row in the caller's unit, cash row first, because the account
// row stores its key. A false return may come when the cash row is already written or deleted, so
// the caller must then let go of the whole unit.
bool OTO_CariHareketKayit(const OtoMoneyFiles &files, qint32 &rowId, const OtoCariHareket &m, QString *error)
{
    if (m.cariTutar <= 0)
        return otoFail(error, QStringLiteral("Cari hareketin tutarı sıfırdan büyük olmalı."));
    if (m.mukKod.trimmed().isEmpty())
        return otoFail(error, QStringLiteral("Mükellef kodu olmayan cari hareket kaydedilemez."));
    // An automatic carry-over posting belongs to the client of the year before.
    const int year = mdlQuxorDB::puYil_int() - (m.otomatik == 1 ? 1 : 0);
    bool read = true;
    // In working year 2025 a carry-over is checked against the 2024 tax file, even if the unit
    // holds a tax table; other postings are checked against the current year. For a carry-over
    // read stays true, so an unreadable file is reported as an unknown client.
    const QString code = m.otomatik == 1 ? otoRegistered(m.mukKod, year) : otoClient(files, m.mukKod, year, &read);
    if (!read)
        return otoFail(error, QStringLiteral("Mükellef kaydı okunamadı; cari hareket kaydedilmedi."));
    if (code.isEmpty())
        return otoFail(error, QStringLiteral("'%1' kodlu mükellef kaydı bulunamadı; cari hareket kaydedilmedi.").arg(m.mukKod));
    qint32 kasaRowId = 0;
    bool exists = false;
    // The stored KasaRowId leads back to the cash row of an earlier save, so that saving again
    // updates that row and doesn't add a second one.
    if (rowId != 0) {
        const ServiceDb::Rows r = ServiceDb::query(
            files.cn, QStringLiteral("SELECT KasaRowId FROM ") + files.cari + QStringLiteral(" WHERE ( RowID = ? ) "), {rowId});
        if (!r.ok)
            return otoFail(error, r.error);
        exists = !r.rows.isEmpty();
        if (exists)
            kasaRowId = r.rows.front().value(0).toInt();
    }
    if (exists && !otoLog(files, rowId, OtoLogCari, false, error))
        return false;
    qint32 id = rowId;
    if (!exists && (id = otoNextId(files, files.cari, error)) == 0)
        return false;
    if (m.kasaTutar > 0) {
        // The cash row takes the opposite side of the account row: ba 0 is saved as 1, any other
        // value as 0. kasaRowId comes back with the new key if the row was inserted.
        if (!OTO_KasaHareketKayit(files, kasaRowId, code, m.vrgKod, m.tarih, m.ba == 0 ? 1 : 0, m.kasaTutar, m.kasaHrktTip,
                                  m.evrakNo, m.aciklama, m.oKod1, m.oKod2, m.oKod3, 0, true, error))
            return false;
    } else if (kasaRowId != 0) {
        // The posting had a cash row before and has no cash amount now. The cash row goes, and the
        // link is reset so that the account row doesn't point to a deleted key.
        if (!OTO_KasaHareketSil(files, kasaRowId, true, error))
            return false;
        kasaRowId = 0;
    }
    // As with the cash row, this list feeds the UPDATE and the INSERT by position, with the key
    // last.
    const QVariantList values{code, double(stockDay(m.tarih)), m.evrakNo, m.aciklama, m.tipi, m.ba,
                              gf_dbl_round(m.cariTutar, 2), m.oKod1, m.oKod2, m.oKod3, kasaRowId, m.kasaHrktTip, m.otomatik, id};
    QString why;
    const bool written = exists
        ? ServiceDb::exec(files.cn, QStringLiteral("UPDATE ") + files.cari +
                              QStringLiteral(" SET [Mükellef Kodu] = ?, Tarih = ?, [Evrak No] = ?, "
                                             "[Açıklama] = ?, Tipi = ?, BA = ?, Tutar = ?, [Özel Kod 1] = ?, [Özel Kod 2] = ?, "
                                             "[Özel Kod 3] = ?, KasaRowId = ?, [Karşılık] = ?, Otomatik = ? WHERE ( RowID = ? )"),
                          values, &why)
        : ServiceDb::exec(files.cn, QStringLiteral("INSERT INTO ") + files.cari +
                              QStringLiteral(" ( [Mükellef Kodu], Tarih, [Evrak No], [Açıklama], Tipi, "
                                             "BA, Tutar, [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], KasaRowId, [Karşılık], "
                                             "Otomatik, RowID ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                          values, &why);
    if (!written)
        return otoFail(error, why);
    rowId = id;
    return true;
}

bool OTO_CariHareketKayit(qint32 &rowId, const QString &mukKod, const QString &vrgKod, const QVariant &tarih, qint32 tipi,
                          qint32 ba, double cariTutar, double kasaTutar, qint32 kasaHrktTip, const QString &evrakNo,
                          const QString &aciklama, const QString &o1, const QString &o2, const QString &o3, qint32 otomatik,
                          const ServiceDb::Connection &given)
{
    QX_TRACE("MdlQuxorGenel", "OTO_CariHareketKayit");
    if (cariTutar <= 0)
        return false;
    if (mukKod.trimmed().isEmpty()) {
        otoShow(QStringLiteral("Mükellef kodu olmayan cari hareket kaydedilemez."));
        return false;
    }
    // Refusals of the client are told as they are; a failure once writing began names the pair.
    const QString code = otoRegistered(mukKod, mdlQuxorDB::puYil_int() - (otomatik == 1 ? 1 : 0));
    if (code.isEmpty()) {
        otoShow(QStringLiteral("'%1' kodlu mükellef kaydı bulunamadı; cari hareket kaydedilmedi.").arg(mukKod));
        return false;
    }
    // Shared by the failures from the opening of the unit onwards; the reason is added on a second
    // line when there is one.
    const auto failed = [](const QString &why) {
        otoShow(QStringLiteral("Cari hareket kaydedilemedi, kasa hareketi de yazılmadı.") +
                (why.isEmpty() ? QString() : QStringLiteral("\n") + why));
        return false;
    };
    OtoOwnUnit u(given);
    if (!u.ok())
        return failed(u.error);
    OtoCariHareket m;
    m.mukKod = mukKod;
    m.vrgKod = vrgKod;
    m.tarih = tarih;
    m.tipi = tipi;
    m.ba = ba;
    m.cariTutar = cariTutar;
    m.kasaTutar = kasaTutar;
    m.kasaHrktTip = kasaHrktTip;
    m.evrakNo = evrakNo;
    m.aciklama = aciklama;
    m.oKod1 = o1;
    m.oKod2 = o2;
    m.oKod3 = o3;
    m.otomatik = otomatik;
    // The inner call may assign a new key to this copy; the caller sees it once the commit has
    // gone through.
    qint32 id = rowId;
    QString why;
    if (!OTO_CariHareketKayit(u.files, id, m, &why) || !u.commit(&why))
        return failed(why);
    rowId = id;
    return true;
}

bool OTO_KasaHareketSil(const OtoMoneyFiles &files, qint32 rowId, bool log, QString *error)
{
    if (log && !otoLog(files, rowId, OtoLogKasa, true, error))
        return false;
    QString why;
    if (!ServiceDb::exec(files.cn, QStringLiteral("DELETE FROM ") + files.kasa + QStringLiteral(" WHERE ( RowID = ? ) "), {rowId},
                         &why))
        return otoFail(error, QStringLiteral("Kasa hareketi silinemedi: ") + why);
    return true;
}

// Deletes an account row and the cash row linked to it. A key of 0 or a row that no longer exists
// counts as done, so repeating a delete does no harm.
bool OTO_CariHareketSil(const OtoMoneyFiles &files, qint32 rowId, bool log, QString *error)
{
    if (rowId == 0)
        return true;
    const ServiceDb::Rows r =
        ServiceDb::query(files.cn, QStringLiteral("SELECT KasaRowId FROM ") + files.cari + QStringLiteral(" WHERE ( RowID = ? ) "),
                         {rowId});
    if (!r.ok)
        return otoFail(error, r.error);
    if (r.rows.isEmpty())
        return true;
    // Read before the delete, because the link to the cash row disappears with the account row.
    const qint32 kasa = r.rows.front().value(0).toInt();
    if (log && !otoLog(files, rowId, OtoLogCari, true, error))
        return false;
    QString why;
    if (!ServiceDb::exec(files.cn, QStringLiteral("DELETE FROM ") + files.cari + QStringLiteral(" WHERE ( RowID = ? ) "), {rowId},
                         &why))
        return otoFail(error, why);
    // Zero means that there is no cash row. If its deletion fails, the account row is already
    // deleted within the unit, and the pair stays whole only if the caller doesn't commit.
    return kasa == 0 || OTO_KasaHareketSil(files, kasa, log, error);
}

// Deletes the cash row alone; an account row that refers to it is neither looked up nor changed
// here.
bool OTO_KasaHareketSil(qint32 rowId, const ServiceDb::Connection &given, bool log)
{
    QX_TRACE("MdlQuxorGenel", "OTO_KasaHareketSil");
    OtoOwnUnit u(given);
    QString why = u.error;
    if (!u.ok() || !OTO_KasaHareketSil(u.files, rowId, log, &why) || !u.commit(&why)) {
        otoShow(QStringLiteral("Kasa hareketi silinemedi.\n") + why);
        return false;
    }
    return true;
}

bool OTO_CariHareketSil(qint32 rowId, const ServiceDb::Connection &given, bool log)
{
    QX_TRACE("MdlQuxorGenel", "OTO_CariHareketSil");
    // Nothing was saved under key 0, so the files aren't opened at all.
    if (rowId == 0)
        return true;
    OtoOwnUnit u(given);
    QString why = u.error;
    // The commit is reached when both deletes succeeded, which is why the message can say that the
    // cash row was left in place.
    if (!u.ok() || !OTO_CariHareketSil(u.files, rowId, log, &why) || !u.commit(&why)) {
        otoShow(QStringLiteral("Cari hareket silinemedi; kasa hareketi de yerinde bırakıldı.") +
                (why.isEmpty() ? QString() : QStringLiteral("\n") + why));
        return false;
    }
    return true;
}

}  // namespace MdlQuxorGenel
