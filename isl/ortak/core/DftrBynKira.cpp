/*
 * Keeps rent cards, a head in tbl_kiraMacæ with monthly lines in tbl_kiraDacæ, and turns the rents
 * of a month into expense documents of the ledger. A card comes from yeniKart or kartOku, changes
 * cell by cell through satirKurali, and is stored by kartKaydet in one transaction. For the
 * monthly run adaylar lists the taxpayers with rent due, and calistir passes the marked ones to
 * mukellefCalistir, which reads the rows of a stored query and writes the documents in a
 * transaction per taxpayer. Counts and messages gather in one Calisma.
 */
#include "isl/ortak/core/DftrBynKira.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/mdlChlString.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "isl/ortak/core/DftrBynFirma.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cmath>

namespace DftrBynKira {
namespace {

QString u8(const char *s) { return QString::fromUtf8(s); }

// One hook for the whole process, set by setSatirKancasi and asked by kartKaydet before it writes
// a line. An answer of false makes the save fail and roll back; an empty hook lets the lines
// through.
std::function<bool(int)> &satirKancasi()
{
    static std::function<bool(int)> hook;
    return hook;
}

// Text of blanks alone counts as empty too, so "  " left in an amount cell is read as 0 by sayi.
bool bos(const QVariant &v)
{
    return qx::isEmptyOrNull(v) || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

double sayi(const QVariant &v) { return bos(v) ? 0.0 : mdlMainLibrary::gf_dbl_toDouble(v); }

// Rounds to two decimals with halves away from zero: 0.125 becomes 12.5, then 13, then 0.13.
double yuvarla(double v) { return std::round(v * 100.0) / 100.0; }

// The logical types whose empty cell is stored as 0. kolonDegeri handles BOOLEAN and DATE apart
// and treats a type named in neither place as text.
bool sayisal(const QString &t)
{
    return t == QLatin1String("INT") || t == QLatin1String("LNG") || t == QLatin1String("BYTE") || t == QLatin1String("DBL") ||
           t == QLatin1String("SINGLE") || t == QLatin1String("SNG") || t == QLatin1String("CUR") || t == QLatin1String("COUNTER");
}

// A cell as its column keeps it: an empty numeric or yes/no cell stores 0,
// an empty date now, an empty text "".
QVariant kolonDegeri(const QVariant &v, const QString &type)
{
    if (sayisal(type))
        return bos(v) ? QVariant(0) : QVariant(sayi(v));
    // Yes is stored as -1 and no as 0; an empty cell is a no.
    if (type == QLatin1String("BOOLEAN"))
        return !bos(v) && mdlMainLibrary::gf_bln_toBoolean(v) ? -1 : 0;
    if (type == QLatin1String("DATE")) {
        if (bos(v))
            return qx::dayNumber(QDateTime::currentDateTime());
        if (v.typeId() == QMetaType::QDate)
            return qx::dayNumber(v.toDate());
        if (v.typeId() == QMetaType::QDateTime)
            return qx::dayNumber(v.toDateTime());
        // A value that is neither a date nor a date-time is taken as a day number already.
        return v.toDouble();
    }
    return bos(v) ? QString() : v.toString();
}

QString kMacRef() { return u8("fld_01_macRefæ"); }
QString kRef() { return u8("fld_00_refæ"); }
QString kMonth() { return u8("fld_00_monthæ"); }

Satir satirOku(const QStringList &columns, const QVariantList &row)
{
    Satir s;
    for (int i = 0; i < columns.size(); ++i)
        s.insert(columns.at(i), row.value(i));
    return s;
}

// The real column name of a table for a name of any case; "" when none.
QString sutunAdi(const qx::DbTableInfo *info, const QString &name)
{
    // A null table description counts like an unknown column. The index is checked before it is
    // used, so callers can test the result for emptiness.
    const int i = info ? info->columnIndex(name) : -1;
    return i < 0 ? QString() : info->columns.at(i).name;
}

// Carries out the writes of one transaction and keeps the text of the last failure for the
// caller's message. It neither begins nor ends the transaction, and it holds the connection by
// reference, so it must not outlive it.
struct Yazici {
    const ServiceDb::Connection &cn;
    QString error;

    [[nodiscard]] bool exec(const QString &sql, const QVariantList &params)
    {
        QString e;
        if (ServiceDb::exec(cn, sql, params, &e))
            return true;
        error = e;
        return false;
    }
    [[nodiscard]] qint64 yeniRef(const QString &table)
    {
        qx::DbStatus st;
        // A key of 0 or below means failure; the fixed text steps in when the status brings no
        // message.
        const qint64 id = cn->reserveId(table, &st);
        if (id <= 0)
            error = st.message.isEmpty() ? QStringLiteral("Yeni kayıt numarası alınamadı.") : st.message;
        return id;
    }
    // A new row of a counter table (the counter appends it) with the values; its key, 0 on a failure.
    [[nodiscard]] qint64 yeniSatir(const QString &table, const QList<QPair<QString, QVariant>> &values)
    {
        // Works in two steps: the key is reserved, then the row under that key is updated with the
        // values. When the update fails the result is 0, and undoing the first step is left to the
        // caller's rollback.
        const qint64 id = yeniRef(table);
        return id > 0 && guncelle(table, values, QStringLiteral("[fld_00_refæ] = ?"), {id}) ? id : 0;
    }
    // INSERT of the given columns.
    [[nodiscard]] bool ekle(const QString &table, const QList<QPair<QString, QVariant>> &values)
    {
        // Column names go into the statement in brackets, values as parameters; the three lists
        // grow together so that each marker meets its own value.
        QStringList cols, marks;
        QVariantList params;
        for (const auto &[c, v] : values) {
            cols.append(u'[' + c + u']');
            marks.append(QStringLiteral("?"));
            params.append(v);
        }
        return exec(QStringLiteral("INSERT INTO [") + table + QStringLiteral("] ( ") + cols.join(QStringLiteral(", ")) +
                        QStringLiteral(" ) VALUES ( ") + marks.join(QStringLiteral(", ")) + QStringLiteral(" )"),
                    params);
    }
    [[nodiscard]] bool guncelle(const QString &table, const QList<QPair<QString, QVariant>> &values, const QString &where,
                                const QVariantList &whereParams)
    {
        // An UPDATE with an empty SET list is not valid SQL; having nothing to change counts as
        // success.
        if (values.isEmpty())
            return true;
        QStringList sets;
        QVariantList params;
        for (const auto &[c, v] : values) {
            sets.append(u'[' + c + QStringLiteral("] = ?"));
            params.append(v);
        }
        // The markers of SET stand before those of WHERE, so the condition's values must come
        // last.
        params.append(whereParams);
        return exec(QStringLiteral("UPDATE [") + table + QStringLiteral("] SET ") + sets.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE ") + where,
                    params);
    }
};

// Every field of the table that the row has, as the column keeps it.
QList<QPair<QString, QVariant>> alanlar(const qx::DbTableInfo *info, const Satir &row, const QStringList &skip)
{
    // Goes by the table's columns, not the row's keys: a key without a column is ignored, and a
    // column the row lacks is left out, so an update keeps its stored value. The table description
    // must not be null. A column named in skip is left out even when the row has it, which keeps
    // key fields from being overwritten.
    QList<QPair<QString, QVariant>> out;
    for (const auto &col : info->columns) {
        bool skipped = false;
        for (const QString &s : skip)
            skipped = skipped || qx::equalsTr(s, col.name);
        if (skipped)
            continue;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (qx::equalsTr(it.key(), col.name)) {
                out.append({col.name, kolonDegeri(it.value(), col.logicalType)});
                break;
            }
    }
    return out;
}

}  // namespace

QString bosAnahtar() { return QStringLiteral("00000000-0000-0000-0000-000000000000"); }

Satir varsayilanSatir(int moduleKind, int month, const QString &macRef)
{
    // The type and subtype written below must stay a pair that altTurOf knows: 3 with 1 for module
    // kind 5, 4 with 165 for the others. The cells given as an empty QVariant are still present in
    // the row, so a save writes their column's empty value.
    const bool smd = moduleKind == 5;
    return {
        {kMacRef(), macRef},
        {kMonth(), month},
        {u8("fld_00_stateæ"), true},
        {u8("fld_00_dayæ"), 1},
        {u8("fld_02_giderBelgeTuruKoduæ"), QStringLiteral("8")},
        {u8("fld_02_alisTuruKoduæ"), QStringLiteral("1")},
        {u8("fld_02_giderKayitTuruKoduæ"), smd ? QStringLiteral("3") : QStringLiteral("4")},
        {u8("fld_02_giderKayitAltTuruKoduæ"), smd ? QStringLiteral("1") : QStringLiteral("165")},
        {u8("fld_02_aciklamaæ"), QStringLiteral(" Kira bedeli ( ") + mdlMainLibrary::monthNameTr(month) + QStringLiteral(" )")},
        {u8("fld_02_tutaræ"), 0.0},
        {u8("fld_02_kdvsizIslemæ"), true},
        {u8("fld_02_kdvOraniæ"), 0.0},
        {u8("fld_02_kdvæ"), 0.0},
        {u8("fld_02_stopajKoduæ"), QStringLiteral("041")},
        {u8("fld_02_stopajOraniæ"), 20.0},
        {u8("fld_02_stopajTutariæ"), QVariant()},
        {u8("fld_00_okod1æ"), QVariant()},
        {u8("fld_00_okod2æ"), QVariant()},
        {u8("fld_00_okod3æ"), QVariant()},
    };
}

Kart yeniKart(int moduleKind)
{
    Kart k;
    // The placeholder key marks the card as not saved yet; kartKaydet replaces it with a new one,
    // in the head and in the lines.
    k.mac.insert(kRef(), bosAnahtar());
    k.mac.insert(u8("fld_00_stateæ"), true);
    for (int m = 1; m <= 12; ++m)
        k.satirlar.append(varsayilanSatir(moduleKind, m, bosAnahtar()));
    return k;
}

bool gunGecerli(int year, int month, int day)
{
    // The first of the month is built to learn the month's length: day 29 of February passes for
    // 2024 and fails for 2023. A month outside 1 to 12 makes the date invalid and the answer
    // false.
    const QDate first(year, month, 1);
    return first.isValid() && day >= 1 && day <= first.daysInMonth();
}

QString altTurOf(const QString &kayitTuru)
{
    // Subtype that goes with a record type; an unknown type gives an empty text, which satirKurali
    // then writes into the line. turOfAltTur is the reverse, and the two must be changed together.
    const QString t = kayitTuru.trimmed();
    return t == QLatin1String("3") ? QStringLiteral("1") : t == QLatin1String("4") ? QStringLiteral("165") : QString();
}

QString turOfAltTur(const QString &altTur)
{
    const QString t = altTur.trimmed();
    return t == QLatin1String("1") ? QStringLiteral("3") : t == QLatin1String("165") ? QStringLiteral("4") : QString();
}

// Brings the dependent cells of a line in step after `column` was changed; the new value must be
// in the line already. First the change sets the rate or subtype that hangs on it, then the
// amounts are worked out from the rates. With an amount of 5000, choosing a code whose rate is 20
// sets the rate to 20 and the withholding to 5000 * 20 / 100 = 1000.
void satirKurali(Satir &line, const QString &column, const QHash<QString, double> &stopajOranlari)
{
    if (column == u8("fld_02_stopajKoduæ")) {
        // Trimmed like the keys of the rate table. An empty code and one missing from the table
        // both give rate 0, and so a withholding of 0.
        const QString code = line.value(column).toString().trimmed();
        line.insert(u8("fld_02_stopajOraniæ"), code.isEmpty() ? 0.0 : stopajOranlari.value(code, 0.0));
    } else if (column == u8("fld_02_giderKayitTuruKoduæ")) {
        line.insert(u8("fld_02_giderKayitAltTuruKoduæ"), altTurOf(line.value(column).toString()));
    } else if (column == u8("fld_02_kdvsizIslemæ")) {
        // Marking the line as free of VAT clears rate and VAT; taking the mark away leaves both as
        // they are.
        if (mdlMainLibrary::gf_bln_toBoolean(line.value(column))) {
            line.insert(u8("fld_02_kdvOraniæ"), 0.0);
            line.insert(u8("fld_02_kdvæ"), 0.0);
        }
    }
    // Read after the block above, because a changed code has just replaced the rate used here. An
    // empty amount counts as 0.
    const double amount = sayi(line.value(u8("fld_02_tutaræ")));
    if (column == u8("fld_02_tutaræ") || column == u8("fld_02_stopajKoduæ") || column == u8("fld_02_stopajOraniæ"))
        line.insert(u8("fld_02_stopajTutariæ"), yuvarla(amount * sayi(line.value(u8("fld_02_stopajOraniæ"))) / 100.0));
    if (column == u8("fld_02_tutaræ") || column == u8("fld_02_kdvOraniæ"))
        line.insert(u8("fld_02_kdvæ"), yuvarla(amount * sayi(line.value(u8("fld_02_kdvOraniæ"))) / 100.0));
}

void asagiKopyala(QList<Satir> &lines, int from, const QString &column, const QVariant &value,
                  const QHash<QString, double> &stopajOranlari)
{
    // Starts with line `from` itself; a negative start means the first line, and one past the end
    // changes nothing. The rule runs per line, since the lines may have different amounts.
    for (int i = qMax(0, from); i < lines.size(); ++i) {
        lines[i].insert(column, value);
        satirKurali(lines[i], column, stopajOranlari);
    }
}

bool stopajOranlari(const ServiceDb::Connection &common, int moduleKind, QHash<QString, double> *out, QString *error)
{
    // Cleared first, so a failed read leaves no rates of an earlier call behind.
    out->clear();
    const ServiceDb::Rows r = ServiceDb::query(
        common, u8("SELECT fld_02_kodæ, fld_02_oranæ FROM tbl_muhtasaræ WHERE fld_02_grupæ = 'Kira' AND fld_02_izinleræ LIKE ? "
                   "ORDER BY fld_02_kodæ"),
        {moduleKind == 5 ? QStringLiteral("%s%") : QStringLiteral("%i%")});
    // The query takes the codes of the rent group whose permission text contains "s" for module
    // kind 5 and "i" for the others. A failed read is reported, while an empty result is a success
    // with an empty table.
    if (!r.ok) {
        if (error)
            *error = QStringLiteral("Stopaj kodları okunamadı: ") + r.error;
        return false;
    }
    for (const QVariantList &row : r.rows)
        out->insert(row.value(0).toString().trimmed(), sayi(row.value(1)));
    return true;
}

bool kartOku(const ServiceDb::Connection &cn, const QString &ref, Kart *out, QString *error)
{
    *out = Kart();
    const ServiceDb::Rows m = ServiceDb::query(cn, u8("SELECT * FROM tbl_kiraMacæ WHERE fld_00_refæ = ?"), {ref});
    // A failed read and a missing card both return false but give different messages.
    if (!m.ok || m.rows.isEmpty()) {
        if (error)
            *error = m.ok ? QStringLiteral("Kira kaydı bulunamadı.") : QStringLiteral("Kira kaydı okunamadı: ") + m.error;
        return false;
    }
    out->mac = satirOku(m.columns, m.rows.first());
    const ServiceDb::Rows d =
        ServiceDb::query(cn, u8("SELECT * FROM tbl_kiraDacæ WHERE fld_01_macRefæ = ? ORDER BY fld_00_monthæ"), {ref});
    // The head is already in `out` at this point, so a caller must not use the card after false.
    if (!d.ok) {
        if (error)
            *error = QStringLiteral("Kira satırları okunamadı: ") + d.error;
        return false;
    }
    for (const QVariantList &row : d.rows)
        out->satirlar.append(satirOku(d.columns, row));
    return true;
}

void setSatirKancasi(std::function<bool(int)> hook) { satirKancasi() = std::move(hook); }

bool kartKaydet(const ServiceDb::Connection &cn, Kart &card, QString *error)
{
    // A null connection ends in the same message as missing tables. This is settled before the
    // transaction begins, so nothing needs undoing.
    const qx::DbTableInfo *macInfo = cn ? cn->tableInfo(u8("tbl_kiraMacæ")) : nullptr;
    const qx::DbTableInfo *dacInfo = cn ? cn->tableInfo(u8("tbl_kiraDacæ")) : nullptr;
    if (!macInfo || !dacInfo) {
        if (error)
            *error = QStringLiteral("Kira tabloları açılamadı.");
        return false;
    }
    // An empty key or the placeholder means a new card and gets a fresh key. It stays in local
    // variables until the commit, so a failed save leaves the caller's card unsaved, as it was.
    QString ref = card.mac.value(kRef()).toString().trimmed();
    const bool yeni = ref.isEmpty() || ref == bosAnahtar();
    if (yeni)
        ref = mdlChlString::puNewGuid_str(0);
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive()) {
        if (error)
            *error = QStringLiteral("Kira kaydı yapılamadı: ") + tx.error();
        return false;
    }
    Yazici w{cn, {}};
    // Common way out after the transaction has begun: roll back, then join the step's text with
    // the error kept in the writer.
    auto fail = [&](const QString &what) {
        tx.rollback();
        if (error)
            *error = what + w.error;
        return false;
    };
    // Works on a copy that carries the final key. The key is skipped in the field list and given
    // separately, as the condition of an update or the first column of an insert.
    Satir mac = card.mac;
    mac.insert(kRef(), ref);
    // The database decides between update and insert, not the newness of the card, so a card with
    // a key whose head is no longer there is inserted again under that key.
    const QVariant have = ServiceDb::value(cn, u8("SELECT COUNT(*) FROM tbl_kiraMacæ WHERE fld_00_refæ = ?"), {ref});
    const QList<QPair<QString, QVariant>> mv = alanlar(macInfo, mac, {kRef()});
    if (have.toInt() > 0 ? !w.guncelle(u8("tbl_kiraMacæ"), mv, u8("[fld_00_refæ] = ?"), {ref})
                         : !w.ekle(u8("tbl_kiraMacæ"), QList<QPair<QString, QVariant>>{{kRef(), ref}} + mv))
        return fail(QStringLiteral("Kira kaydı yapılamadı: "));
    for (const Satir &s : card.satirlar) {
        const int month = s.value(kMonth()).toInt();
        if (satirKancasi() && !satirKancasi()(month)) {
            w.error = QStringLiteral("satır ") + QString::number(month) + QStringLiteral(" yazılamadı.");
            return fail(QStringLiteral("Kira satırı kaydedilemedi: "));
        }
        // The line is tied to the head's key here, whatever reference it held before, so lines of
        // a new card lose their placeholder.
        Satir line = s;
        line.insert(kMacRef(), ref);
        const QList<QPair<QString, QVariant>> lv = alanlar(dacInfo, line, {kRef()});
        // A stored line is found by head and month, not by its own key, so the month must be
        // unique within a card: two lines for month 3 would end in the same record, the later one
        // winning.
        const ServiceDb::Rows found =
            ServiceDb::query(cn, u8("SELECT fld_00_refæ FROM tbl_kiraDacæ WHERE fld_01_macRefæ = ? AND fld_00_monthæ = ?"), {ref, month});
        if (!found.ok) {
            w.error = found.error;
            return fail(QStringLiteral("Kira satırı okunamadı: "));
        }
        if (!found.rows.isEmpty()) {
            if (!w.guncelle(u8("tbl_kiraDacæ"), lv, u8("[fld_00_refæ] = ?"), {found.rows.first().value(0)}))
                return fail(QStringLiteral("Kira satırı kaydedilemedi: "));
        } else {
            if (w.yeniSatir(u8("tbl_kiraDacæ"), lv) <= 0)
                return fail(QStringLiteral("Kira satırı kaydedilemedi: "));
        }
    }
    if (!tx.commit()) {
        w.error = tx.error();
        return fail(QStringLiteral("Kira kaydı yapılamadı: "));
    }
    // The caller's card learns its key only after the commit, so the next save updates the stored
    // card instead of adding another.
    card.mac.insert(kRef(), ref);
    for (Satir &s : card.satirlar)
        s.insert(kMacRef(), ref);
    return true;
}

bool kartSil(const ServiceDb::Connection &cn, const QString &ref, QString *error)
{
    ServiceDb::Transaction tx(cn);
    QString e;
    // The steps are joined so that the first failure stops the rest. Lines go before their head,
    // and both deletes share the transaction.
    if (!tx.isActive() || !ServiceDb::exec(cn, u8("DELETE FROM tbl_kiraDacæ WHERE fld_01_macRefæ = ?"), {ref}, &e) ||
        !ServiceDb::exec(cn, u8("DELETE FROM tbl_kiraMacæ WHERE fld_00_refæ = ?"), {ref}, &e) || !tx.commit()) {
        if (error)
            *error = QStringLiteral("Kira kaydı silinemedi: ") + (e.isEmpty() ? tx.error() : e);
        // The error text of a failed delete comes first; without one, the failure came from
        // beginning or committing the transaction.
        return false;
    }
    return true;
}

// Tells whether a rent is due: 1 when an active card has an active line with an amount above 0, 0
// when none has, -1 when the tables cannot be read. Years up to 2018 give 0 without a query.
int pf_lng_kira(const ServiceDb::Connection &cn, int month, int year, QString *error)
{
    if (year <= 2018)
        return 0;
    QString sql = u8("SELECT COUNT(*) FROM tbl_kiraMacæ M INNER JOIN tbl_kiraDacæ D ON D.fld_01_macRefæ = M.fld_00_refæ "
                     "WHERE M.fld_00_stateæ = True AND D.fld_00_stateæ = True AND D.fld_02_tutaræ > 0");
    QVariantList params;
    // A month outside 1 to 12 adds no condition, so the lines of all months count.
    if (month >= 1 && month <= 12) {
        sql += u8(" AND D.fld_00_monthæ = ?");
        params.append(month);
    }
    const ServiceDb::Rows r = ServiceDb::query(cn, sql, params);
    if (!r.ok) {
        if (error)
            *error = r.error;
        return -1;
    }
    return !r.rows.isEmpty() && r.rows.first().value(0).toLongLong() > 0 ? 1 : 0;
}

namespace {
// Declared ahead because adaylar needs it, while its definition stands with the other helpers of
// the run.
ServiceDb::Connection yilAc(const QString &path);
}

QString ps_xxx_regRead(const QString &section, const QString &key, const QString &defaultValue)
{
    return MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, section, key, MdlQuxorGenel::PrmCommonDefinitions, defaultValue).toString();
}

bool ps_xxx_regWrite(const QString &section, const QString &key, const QString &value)
{
    bool ok = false;
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, section, key, MdlQuxorGenel::PrmCommonDefinitions, value, {}, &ok);
    return ok;
}

QString adAlani(const QString &name)
{
    // Gives a field of exactly 50 characters, so that the texts after the names line up: 60
    // characters become the first 47 and three dots, 12 are filled with 38 blanks.
    return name.size() > 50 ? name.left(47) + QStringLiteral("...") : name.leftJustified(50, u' ');
}

AdayListesi adaylar(int moduleKind, int year, int month, const QString &openFolder, bool toplu)
{
    AdayListesi out;
    bool read = true;
    const QList<MdlQuxorGenel::MklListEntry> entries = MdlQuxorGenel::MKLRead(moduleKind, &read);
    // Folders of the taxpayers that match the filter, needed for the bulk run alone. The loop
    // begins at 1, so the first row of the list is not taken as a taxpayer; a row's folder is its
    // fourth value.
    QStringList inForce;
    if (toplu) {
        const QList<QVariantList> listed = MdlQuxorGenel::MKLListEX(
            moduleKind, {QStringLiteral("@GeciciIptal"), QStringLiteral("="), QStringLiteral("0"), QString()});
        for (int i = 1; i < listed.size(); ++i)
            inForce.append(listed.at(i).value(3).toString());
    }
    // Holds pointers into `entries`, which therefore has to stay unchanged until the loop over
    // this list has ended.
    QList<std::pair<const MdlQuxorGenel::MklListEntry *, QString>> order;  // entry, its year file
    // An empty text means the taxpayer has no file for that year; such entries never enter the
    // order.
    auto yearFile = [&](const MdlQuxorGenel::MklListEntry &e) {
        for (const auto &y : e.years)
            if (y.year == year)
                return y.file;
        return QString();
    };
    // The open taxpayer comes first and is not held against the filter. The bulk part below leaves
    // its folder out, so it is not listed twice.
    for (const auto &e : entries)
        if (e.folder == openFolder && !yearFile(e).isEmpty()) {
            order.append({&e, yearFile(e)});
            break;
        }
    if (toplu)
        for (const auto &e : entries)
            if (e.folder != openFolder && inForce.contains(e.folder) && !yearFile(e).isEmpty())
                order.append({&e, yearFile(e)});
    for (const auto &[e, file] : order) {
        const QString path = mdlQuxorDB::puModulDir_str(moduleKind) + e->folder + u'/' + file;
        // A listed file that does not exist is passed over without a message, unlike one that is
        // there but cannot be repaired or opened.
        if (!qx::DbConnection::exists(path, ServiceDb::engine()))
            continue;
        if (mdlQuxorDB::puCnMukRepair(moduleKind, path) != 0) {
            out.mesajlar.append(u'\'' + path + QStringLiteral("' dosyası sorunlu."));
            continue;
        }
        const ServiceDb::Connection cn = yilAc(path);
        if (!cn) {
            out.mesajlar.append(u'\'' + path + QStringLiteral("' dosyası sorunlu."));
            continue;
        }
        // A taxpayer without rent due (0) is left out silently. The last value of a candidate is
        // its mark: the open taxpayer starts marked, the others do not.
        const int due = pf_lng_kira(cn, month, year);
        if (due < 0)
            out.mesajlar.append(u'\'' + path + QStringLiteral("' kira tablo(ları) sorunlu."));
        else if (due == 1)
            out.adaylar.append({e->listName, path, e->folder == openFolder});
    }
    return out;
}

namespace {

void mesaj(Calisma *run, const QString &text)
{
    // The same text is kept once, so several rows with the same warning show a single line.
    if (!run->mesajlar.contains(text))
        run->mesajlar.append(text);
}

// The firm's activity codes, none when a code is not an accepted one.
QStringList faaliyetKodlari(const ServiceDb::Connection &cn, int moduleKind)
{
    const QString table = DftrBynFirma::firmaTablosu(moduleKind);
    const ServiceDb::Rows r = ServiceDb::query(cn, QStringLiteral("SELECT [Faaliyet Kodu] FROM [") + table + u']');
    if (!r.ok || r.rows.isEmpty())
        return {};
    const QString list = DftrBynFirma::faaliyetKoduDuzenle(r.rows.first().value(0).toString());
    if (list.isEmpty())
        return {};
    // All or nothing: one code whose stored check does not answer "1" empties the whole result,
    // and mukellefCalistir then writes nothing for this taxpayer.
    const QStringList codes = list.split(u',');
    for (const QString &c : codes)
        if (MdlQuxorGenel::storedQueryValue(QStringLiteral("dftbyn_naceChecked"), {QStringLiteral("{naceKod}"), c}) !=
            QLatin1String("1"))
            return {};
    return codes;
}

// Whether the record day lies in the firm's period and after its official print date.
bool donemde(const ServiceDb::Connection &cn, int moduleKind, double day)
{
    const ServiceDb::Rows r = ServiceDb::query(cn, QStringLiteral("SELECT [İlk Tarih], [Son Tarih], [Resmi Döküm Tarihi] FROM [") +
                                                       DftrBynFirma::firmaTablosu(moduleKind) + u']');
    if (!r.ok || r.rows.isEmpty())
        return false;
    const QVariantList &f = r.rows.first();
    auto dayOf = [](const QVariant &v) {
        if (v.typeId() == QMetaType::QDate)
            return qx::dayNumber(v.toDate());
        if (v.typeId() == QMetaType::QDateTime)
            return qx::dayNumber(v.toDateTime());
        return bos(v) ? 0.0 : v.toDouble();
    };
    // Whole days are compared and both ends of the period belong to it. An empty print date
    // becomes 0 and sets no limit; otherwise the day must be later: with a print date of 45000,
    // day 45000 is refused and 45001 passes.
    const double first = dayOf(f.value(0)), last = dayOf(f.value(1)), official = dayOf(f.value(2));
    const double d = std::floor(day);
    return d >= std::floor(first) && d <= std::floor(last) && (official <= 0 || d > std::floor(official));
}

// The open taxpayer's year file through the broker (its windows hold it),
// any other one opened for the call.
ServiceDb::Connection yilAc(const QString &path)
{
    // Paths are cleaned before the comparison, so a different way of writing the same path still
    // finds the open file. When the broker gives no connection, the file is opened like any other.
    if (QDir::cleanPath(path) == QDir::cleanPath(mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str()))
        if (ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(1))
            return cn;
    if (!qx::DbConnection::exists(path, ServiceDb::engine()))
        return {};
    // A missing file and a failed opening both come back as an empty connection, which the callers
    // test.
    bool opened = false;
    QString err;
    return ServiceDb::resolve(ServiceDb::DbRef(path), &opened, &err);
}

double gunOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return qx::dayNumber(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return qx::dayNumber(v.toDateTime());
    return v.toDouble();
}

}  // namespace

void mukellefCalistir(const ServiceDb::Connection &cn, int moduleKind, int year, int month, const QString &ad, Calisma *run)
{
    const QString name = adAlani(ad);
    // The checks from here to the opening of the tables run before the transaction, each leaving
    // one message and no change in the database.
    const QStringList codes = faaliyetKodlari(cn, moduleKind);
    if (codes.isEmpty()) {
        mesaj(run, name + QStringLiteral(" - 'Faaliyet Kodu' kontrol edilmeli!'"));
        return;
    }
    // The code goes in as a bound value, never as text of the statement. A
    // line carries one activity code (its column holds one): the firm's main
    // one, the first of its list, as the entry windows give a line.
    const QList<std::pair<QString, QVariant>> values{
        {QStringLiteral("{month}"), month}, {QStringLiteral("{year}"), year}, {QStringLiteral("{nace}"), codes.first()}};
    const QString stored = MdlQuxorGenel::APP_query(QStringLiteral("kira_autoRecord"));
    if (stored.isEmpty()) {
        mesaj(run, name + QStringLiteral(" - 'kira_autoRecord' sorgusu bulunamadı."));
        return;
    }
    const MdlQuxorGenel::BoundStatement st = MdlQuxorGenel::bindPlaceholders(stored, values);
    // Run as read-only because the statement comes from the stored queries: it may deliver rows
    // but not change the books.
    const ServiceDb::Rows rows = ServiceDb::queryReadOnly(cn, st.sql, st.params);
    if (!rows.ok) {
        mesaj(run, name + QStringLiteral(" - kira kayıtları okunamadı: ") + rows.error);
        return;
    }
    if (rows.rows.isEmpty()) {
        mesaj(run, name + QStringLiteral(" - ") + mdlMainLibrary::monthNameTr(month) + QStringLiteral(" ayına ait kira kaydı yok."));
        return;
    }
    // The date of the first row stands for the whole result: a missing date column or a day
    // outside the period stops the taxpayer before anything is written.
    const int dateCol = rows.columns.indexOf(u8("mac_02_kayitTarihiæ"));
    if (dateCol < 0 || !donemde(cn, moduleKind, gunOf(rows.rows.first().value(dateCol)))) {
        mesaj(run, name + QStringLiteral(" - Firma tarih aralıkları uygun değil!.."));
        return;
    }
    const QString prefix = moduleKind == 5 ? QStringLiteral("tbl_smd_gider") : QStringLiteral("tbl_isl_gider");
    const QString mac = prefix + u8("Macæ"), dac = prefix + u8("Dacæ");
    const qx::DbTableInfo *macInfo = cn->tableInfo(mac);
    const qx::DbTableInfo *dacInfo = cn->tableInfo(dac);
    if (!macInfo || !dacInfo) {
        mesaj(run, name + QStringLiteral(" - e-defter gider tabloları açılamadı."));
        return;
    }
    // The special text identifies a rent document across runs: it is how a repeated run finds the
    // head written earlier, and how new heads are matched to their lines below.
    const int specialCol = rows.columns.indexOf(u8("mac_00_specialæ"));
    const int typeCol = rows.columns.indexOf(u8("mac_02_giderBelgeTuruKoduæ"));
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive()) {
        mesaj(run, name + QStringLiteral(" - kira kayıtları yazılamadı: ") + tx.error());
        return;
    }
    Yazici w{cn, {}};
    // One time stamp for the whole run, so the documents written together carry the same creation
    // or update time.
    const double now = qx::dayNumber(QDateTime::currentDateTime());
    const QString user = MdlQuxorGenel::APP_UserName();
    int written = 0;
    QStringList warnings;
    // Leaves no part of this taxpayer's documents behind; the taxpayers handled earlier in
    // calistir keep theirs, as they were committed on their own.
    auto fail = [&]() {
        tx.rollback();
        mesaj(run, name + QStringLiteral(" - kira kayıtları yazılamadı: ") + w.error);
    };
    // The heads of the month by their special text, and the first line of each, read once. A head
    // marked for the service's delete was replaced already: the run works on its replacement.
    const QDate first(year, month, 1);
    // The range is half open, from the first of the month up to but not including the first of the
    // next, so times on the last day still belong to the month.
    const ServiceDb::Rows heads = ServiceDb::query(
        cn,
        QStringLiteral("SELECT [fld_00_refæ], [fld_00_specialæ], [fld_02_idæ] FROM [") + mac +
            QStringLiteral("] WHERE [fld_02_belgeTarihiæ] >= ? AND [fld_02_belgeTarihiæ] < ? AND [fld_00_specialæ] IS NOT NULL "
                           "AND [fld_02_deletedæ] = False ORDER BY [fld_00_refæ]"),
        {qx::dayNumber(first), qx::dayNumber(first.addMonths(1))});
    const ServiceDb::Rows firstLines = ServiceDb::query(
        cn,
        QStringLiteral("SELECT [fld_01_refæ], MIN([fld_00_refæ]) FROM [") + dac + QStringLiteral("] WHERE [fld_01_refæ] IN ( SELECT [fld_00_refæ] FROM [") +
            mac + QStringLiteral("] WHERE [fld_02_belgeTarihiæ] >= ? AND [fld_02_belgeTarihiæ] < ? ) GROUP BY [fld_01_refæ]"),
        {qx::dayNumber(first), qx::dayNumber(first.addMonths(1))});
    if (!heads.ok || !firstLines.ok) {
        w.error = heads.ok ? firstLines.error : heads.error;
        return fail();
    }
    // A head already in the books: its key, and whether the service has given it an id. The
    // defaults stand for a special text that is not known.
    struct Bas {
        qint64 ref = 0;
        bool uploaded = false;
    };
    QHash<QString, Bas> known;
    // Heads come ordered by key, so of several with the same special text the lowest key is used.
    for (const QVariantList &h : heads.rows)
        if (!known.contains(h.value(1).toString()))
            known.insert(h.value(1).toString(), {h.value(0).toLongLong(), !bos(h.value(2))});  // an empty id was never uploaded
    QHash<qint64, qint64> lineOf;
    for (const QVariantList &l : firstLines.rows)
        lineOf.insert(l.value(0).toLongLong(), l.value(1).toLongLong());

    // The query's columns as the fields they fill, with the fields' types (looked up once).
    struct Alan {
        int column;
        QString field, type;
    };
    QList<Alan> headCols, lineCols;
    for (int i = 0; i < rows.columns.size(); ++i) {
        const QString c = rows.columns.at(i);
        // The prefix names the target: "mac_02_kayitTarihiæ" fills fld_02_kayitTarihiæ of the head
        // table, a "dac" column the line table. A column without a matching field is dropped.
        if (c.startsWith(QLatin1String("mac"))) {
            const QString f = sutunAdi(macInfo, QString(c).replace(QStringLiteral("mac"), QStringLiteral("fld")));
            if (!f.isEmpty())
                headCols.append({i, f, macInfo->columns.at(macInfo->columnIndex(f)).logicalType});
        } else if (c.startsWith(QLatin1String("dac"))) {
            const QString f = sutunAdi(dacInfo, QString(c).replace(QStringLiteral("dac"), QStringLiteral("fld")));
            // The line's link to its head is left out, because it is set from the head's real key
            // when the line is written.
            if (!f.isEmpty() && !qx::equalsTr(f, u8("fld_01_refæ")))
                lineCols.append({i, f, dacInfo->columns.at(dacInfo->columnIndex(f)).logicalType});
        }
    }
    const auto alanDegerleri = [](const QVariantList &row, const QList<Alan> &cols) {
        QList<QPair<QString, QVariant>> out;
        out.reserve(cols.size());
        for (const Alan &a : cols)
            out.append({a.field, kolonDegeri(row.value(a.column), a.type)});
        return out;
    };
    // New documents go in as batches: their heads, found again by the keys
    // after the highest one before them, then their lines.
    QStringList newHeadCols{u8("fld_00_createDateæ"), u8("fld_00_useræ")};
    for (const Alan &a : headCols)
        newHeadCols.append(a.field);
    QStringList newLineCols{u8("fld_01_refæ")};
    for (const Alan &a : lineCols)
        newLineCols.append(a.field);
    std::vector<QVariantList> newHeads;
    // Row numbers in step with newHeads, used later to go back to the same query rows for their
    // lines.
    QList<int> newRows;
    QList<qint64> toDelete;
    for (int r = 0; r < rows.rows.size(); ++r) {
        const QVariantList &row = rows.rows.at(r);
        const QString type = bos(row.value(typeCol)) ? QStringLiteral("0") : row.value(typeCol).toString().trimmed();
        // These document types ask for a series and sequence number. The warning is held back and
        // shown only once the documents are committed.
        if (type == QLatin1String("1") || type == QLatin1String("3") || type == QLatin1String("4") || type == QLatin1String("19"))
            warnings.append(name + QStringLiteral(" - Evrak seri-sıra no alanları girilmeli!"));
        const QString special = row.value(specialCol).toString();
        const Bas found = known.value(special);
        if (found.ref != 0 && !found.uploaded) {
            // Not yet at the service: overwritten in place, head and line.
            QList<QPair<QString, QVariant>> hv = alanDegerleri(row, headCols);
            hv.append({u8("fld_00_updateDateæ"), now});
            if (!w.guncelle(mac, hv, u8("[fld_00_refæ] = ?"), {found.ref}))
                return fail();
            QList<QPair<QString, QVariant>> lv = alanDegerleri(row, lineCols);
            const qint64 line = lineOf.value(found.ref);
            // An existing head may have lost its line; a new one is then added and tied to the
            // head's key.
            if (line != 0) {
                if (!w.guncelle(dac, lv, u8("[fld_00_refæ] = ?"), {line}))
                    return fail();
            } else {
                lv.prepend({u8("fld_01_refæ"), found.ref});
                if (w.yeniSatir(dac, lv) <= 0)
                    return fail();
            }
            ++written;
            continue;
        }
        // A head the service already knows is not overwritten: it is marked as deleted and a new
        // document takes its place. With no head found, just the new document is made.
        if (found.ref != 0)
            toDelete.append(found.ref);
        QVariantList h{now, user};
        for (const auto &[i, f] : alanDegerleri(row, headCols))
            h.append(f);
        newHeads.push_back(h);
        newRows.append(r);
    }
    for (const qint64 ref : toDelete)
        if (!w.exec(QStringLiteral("UPDATE [") + mac + QStringLiteral("] SET [fld_02_deletedæ] = True WHERE [fld_00_refæ] = ?"), {ref}))
            return fail();
    if (!newHeads.empty()) {
        // Taken before the insert, because the new heads are recognised by keys above it. In an
        // empty table the maximum is null and counts as 0.
        const QVariant top = ServiceDb::value(cn, QStringLiteral("SELECT MAX([fld_00_refæ]) FROM [") + mac + u']', {}, 0);
        const qint64 before = top.isNull() ? 0 : top.toLongLong();
        qx::DbStatus st;
        if (!DbStatements::insertRows(cn, mac, newHeadCols, newHeads, &st)) {
            w.error = st.message;
            return fail();
        }
        const ServiceDb::Rows made = ServiceDb::query(
            cn, QStringLiteral("SELECT [fld_00_refæ], [fld_00_specialæ] FROM [") + mac + QStringLiteral("] WHERE [fld_00_refæ] > ?"), {before});
        if (!made.ok) {
            w.error = made.error;
            return fail();
        }
        // The batch insert returns no keys, so the new heads are read back and matched by their
        // special text.
        QHash<QString, qint64> refOf;
        for (const QVariantList &m : made.rows)
            refOf.insert(m.value(1).toString(), m.value(0).toLongLong());
        std::vector<QVariantList> newLines;
        for (const int r : newRows) {
            const QVariantList &row = rows.rows.at(r);
            const qint64 ref = refOf.value(row.value(specialCol).toString());
            // A line without its head would hang loose in the books, so a head that is not found
            // again fails the whole taxpayer.
            if (ref == 0) {
                w.error = QStringLiteral("yeni belge bulunamadı.");
                return fail();
            }
            QVariantList l{ref};
            for (const auto &[i, f] : alanDegerleri(row, lineCols))
                l.append(f);
            newLines.push_back(l);
        }
        if (!DbStatements::insertRows(cn, dac, newLineCols, newLines, &st)) {
            w.error = st.message;
            return fail();
        }
        // Counts documents, not lines: three overwritten and two new ones give 5.
        written += int(newRows.size());
    }
    if (!tx.commit()) {
        w.error = tx.error();
        return fail();
    }
    for (const QString &m : warnings)
        mesaj(run, m);
    // Added after the commit only, so the total never includes documents that were rolled back.
    run->belgeler += written;
}

Calisma calistir(int moduleKind, int year, int month, const QList<Aday> &taxpayers)
{
    Calisma run;
    for (const Aday &a : taxpayers) {
        if (!a.isaretli)
            continue;
        // A file that cannot be opened or lacks the rent table leaves a message and the run goes
        // on; a failure inside mukellefCalistir likewise does not stop the taxpayers after it.
        const ServiceDb::Connection cn = yilAc(a.yol);
        if (!cn || !cn->tableInfo(u8("tbl_kiraMacæ"))) {
            mesaj(&run, u'\'' + a.yol + QStringLiteral("' dosyası sorunlu."));
            continue;
        }
        mukellefCalistir(cn, moduleKind, year, month, a.ad, &run);
    }
    return run;
}

}  // namespace DftrBynKira
