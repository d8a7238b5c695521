/*
 * Keeps the rows of the two books in step with one column table per book, which the save, the list
 * queries and the duplicate check all use. A row comes in as column key → value,
 * saklanacakDegerler converts it by column kind, and satirYaz or DblRec_Check binds the converted
 * values to SQL built from the same names. A new row gets its reference from gf_lng_RowIdAl inside
 * the transaction of satirYaz. The other functions load and save the duplicate choices, read
 * withholding rates from common databases and give list queries.
 */
#include "smd/core/SmdDefter.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include <cmath>
#include <limits>

namespace SmdDefter {
namespace {

using namespace MdlSMDefter;

// Selects the conversion in saklanacakDegerler. A new kind needs a case there, or its columns
// would be missing from the stored row.
enum Tur { Metin, Tutar, Oran, Tam, Bayrak, Tarih };
// `boy` counts for Metin only and `varsayilan` for Tam only. Members are filled by position:
// {"Evrak Tipi", Tam, 0, 14} is a whole number stored as 14 when the row has none. A Metin entry
// without a size would be cut to nothing.
struct Sutun {
    const char *ad;
    Tur tur;
    int boy = 0;     // text size
    int varsayilan = 0;  // whole numbers
};

// The list order is also the column order of the INSERT, UPDATE and SELECT texts, and the names
// must match both table columns and row keys exactly. Any number but Gider gives the income list;
// an unknown book is not refused here.
const QList<Sutun> &tanim(int defter)
{
    static const QList<Sutun> gelir = {
        {"RowID", Tam},          {"Kontrol", Bayrak},         {"Tarih", Tarih},         {"Evrak No", Metin, 255},
        {"Açıklama", Metin, 100}, {"FaaliyetKod1", Metin, 255}, {"Brüt Tutar", Tutar},     {"Kdv Oran1", Oran},
        {"Kdv Tutar1", Tutar},   {"Stopaj Oran", Oran},       {"Stopaj Tutar", Tutar},  {"Evrak Tipi", Tam, 0, 14},
        {"Tevkifat", Tam},       {"Özel Kod 1", Metin, 25},   {"Özel Kod 2", Metin, 25}, {"Özel Kod 3", Metin, 25},
        {"Kredi Kartı", Tutar},  {"Kaynak Modül", Tam, 0, 100}, {"Evrak Türü", Tam, 0, 5},
    };
    static const QList<Sutun> gider = {
        {"RowID", Tam},          {"Kontrol", Bayrak},        {"Tarih", Tarih},        {"Evrak No", Metin, 255},
        {"Açıklama", Metin, 100}, {"Giderler", Tutar},        {"Kdv Oran1", Oran},     {"Kdv Tutar1", Tutar},
        {"Evrak Tipi", Tam, 0, 1}, {"Kdv2", Tam},             {"Özel Kod 1", Metin, 25}, {"Özel Kod 2", Metin, 25},
        {"Özel Kod 3", Metin, 25}, {"Stopaj", Tam},           {"Stopaj (Gelir Vergisi)", Tutar},
        {"Stopaj (Damga Vergisi)", Tutar}, {"Kaynak Modül", Tam}, {"KiraID", Tam}, {"Evrak Türü", Tam, 0, 5},
    };
    return defter == Gider ? gider : gelir;
}

// Drops the time of day: the number 45000.75 gives 45000. A text with a dot goes to the date
// parser, as "15.03.2024" does, while a text without one, such as "45000", is read as a day
// number.
QVariant gunDegeri(const QVariant &v)
{
    if (qx::isEmptyOrNull(v))
        return QVariant();
    double d = 0;
    if (v.typeId() == QMetaType::QDate)
        d = qx::dayNumber(v.toDate());
    else if (v.typeId() == QMetaType::QDateTime)
        d = qx::dayNumber(v.toDateTime());
    else if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return QVariant();
    else if (v.typeId() == QMetaType::QString && v.toString().contains(QLatin1Char('.')))
        d = qx::dayNumber(mdlMainLibrary::gf_dat_toDate(v));
    else
        d = mdlMainLibrary::gf_dbl_toDouble(v);
    // Zero, negative and out-of-range numbers become null, so a value that converts to 0 is stored
    // as no date.
    if (d <= 0 || !qx::dayNumberInRange(d))
        return QVariant();
    return std::floor(d);
}

QString bracket(const QString &name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

// The constant false lets a caller set the reason and leave in one statement; a null `error` drops
// the text.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

}  // namespace

// Each refusal leaves `rowId` at 0, so ok() is false and `hata` names the first obstacle: book
// number, connection, reservation table or the draw itself.
RowIdSonucu gf_lng_RowIdAl(int kind, const ServiceDb::DbRef &ref)
{
    QX_TRACE("MdlSMDefter", "gf_lng_RowIdAl");
    RowIdSonucu out;
    if (kind != Gelir && kind != Gider) {
        out.hata = QStringLiteral("Bilinmeyen defter türü: %1").arg(kind);
        return out;
    }
    const QString table = rezervasyonTablosu(kind);
    QString why;
    const ServiceDb::Connection cn = ServiceDb::resolve(ref, nullptr, &why);
    if (!cn || !cn->isOpen()) {
        out.hata = why.isEmpty() ? QStringLiteral("Mükellef yıl dosyası açılamadı.") : why;
        return out;
    }
    if (!cn->tableExists(table)) {
        out.hata = QStringLiteral("'%1' tablosu bulunamadı; kayıt numarası alınamadı.").arg(table);
        return out;
    }
    qx::DbStatus st;
    const qint64 id = cn->reserveId(table, &st);
    // The drawn number has 64 bits but RowID is a qint32. 2147483647 is the last one accepted; a
    // larger one would be changed by the cast below.
    if (id <= 0 || id > std::numeric_limits<qint32>::max()) {
        out.hata = QStringLiteral("'%1' için kayıt numarası alınamadı.").arg(table) +
                   (st.ok() || st.message.isEmpty() ? QString() : QStringLiteral("\r\n") + st.message);
        return out;
    }
    out.rowId = qint32(id);
    return out;
}

const QStringList &sutunlar(int defter)
{
    static const auto names = [](int d) {
        QStringList l;
        for (const Sutun &s : tanim(d))
            l << QString::fromUtf8(s.ad);
        return l;
    };
    static const QStringList gelir = names(Gelir), gider = names(Gider);
    return defter == Gider ? gider : gelir;
}

// Walks the column table, not the row: keys outside the table are dropped, and a column the row
// lacks still gets an entry. satirYaz can therefore bind each column without checking.
Satir saklanacakDegerler(int defter, const Satir &row)
{
    Satir out;
    for (const Sutun &s : tanim(defter)) {
        const QString name = QString::fromUtf8(s.ad);
        const QVariant v = row.value(name);
        switch (s.tur) {
        case Metin:
            out.insert(name, qx::isEmptyOrNull(v) ? QVariant() : QVariant(v.toString().left(s.boy)));
            break;
        case Tutar:
            out.insert(name, mdlMainLibrary::gf_dbl_round(mdlMainLibrary::gf_dbl_toDouble(v), 2));
            break;
        case Oran:
            out.insert(name, mdlMainLibrary::gf_dbl_toDouble(v));
            break;
        case Tam:
            // Blank text counts as missing too. A missing "Evrak Tipi" becomes 14 in the income
            // book and 1 in the expense book, and a missing RowID becomes 0, which satirYaz takes
            // as a new row.
            out.insert(name, qx::isEmptyOrNull(v) || v.toString().trimmed().isEmpty() ? s.varsayilan
                                                                                         : mdlMainLibrary::gf_lng_toLong(v));
            break;
        case Bayrak:
            // A missing `Kontrol` is stored as set, so such a row belongs to those sayilanlarSql
            // lists.
            out.insert(name, DbStatements::flag(qx::isEmptyOrNull(v) || mdlMainLibrary::gf_bln_toBoolean(v)));
            break;
        case Tarih:
            out.insert(name, gunDegeri(v));
            break;
        }
    }
    return out;
}

// Works on the converted copy `v` and touches `row` only after the commit, so a failed save leaves
// the caller's values and RowID as they were.
bool satirYaz(const ServiceDb::Connection &cn, int defter, Satir &row, QString *error)
{
    QX_TRACE("MdlSMDefter", "satirYaz");
    if (!cn || !cn->isOpen())
        return fail(error, QStringLiteral("Mükellef yıl dosyası açık değil; kayıt yazılamadı."));
    Satir v = saklanacakDegerler(defter, row);
    const QStringList &cols = sutunlar(defter);
    const QString table = defterTablosu(defter);
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive())
        return fail(error, tx.error());
    qx::DbStatus st;
    const bool yeni = v.value(QStringLiteral("RowID")).toInt() <= 0;
    if (yeni) {
        // `cn` has to be passed on: an empty reference means the default year file, which need not
        // be the connection `tx` covers.
        const RowIdSonucu id = gf_lng_RowIdAl(defter, cn);
        if (!id.ok())
            return fail(error, id.hata);  // the transaction rolls back
        v.insert(QStringLiteral("RowID"), id.rowId);
        QStringList names, marks;
        QVariantList params;
        // Names, marks and parameters grow together, so the n-th mark belongs to the n-th column.
        // RowID is among them and carries the drawn reference.
        for (const QString &c : cols) {
            names << bracket(c);
            marks << QStringLiteral("?");
            params << v.value(c);
        }
        if (!DbStatements::exec(cn,
                                QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )")
                                    .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                params, &st))
            return fail(error, QStringLiteral("Kayıt yazılamadı: ") + st.message);
    } else {
        QStringList sets;
        QVariantList params;
        for (const QString &c : cols) {
            if (c == QLatin1String("RowID"))
                continue;
            sets << bracket(c) + QStringLiteral(" = ?");
            params << v.value(c);
        }
        // Bound last because its mark stands in the WHERE, after those of the SET list.
        params << v.value(QStringLiteral("RowID"));
        int affected = 0;
        if (!DbStatements::exec(cn,
                                QStringLiteral("UPDATE %1 SET %2 WHERE ( RowID = ? )").arg(table, sets.join(QStringLiteral(", "))),
                                params, &st, &affected))
            return fail(error, QStringLiteral("Kayıt yazılamadı: ") + st.message);
        // An UPDATE that matches no row is still a successful statement; only the count shows that
        // the row is gone from the book.
        if (affected != 1)
            return fail(error, QStringLiteral("Değiştirilen kayıt defterde bulunamadı (RowID %1).")
                                   .arg(v.value(QStringLiteral("RowID")).toInt()));
    }
    if (!tx.commit())
        return fail(error, tx.error());
    // Hands back the stored form: an amount of 10.239 returns as 10.24, and a new row now has its
    // RowID. Keys outside the column table keep their values.
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        row.insert(it.key(), it.value());
    return true;
}

// The number of deleted rows is not asked for, so true means the statement ran, even if no row had
// that RowID.
bool satirSil(const ServiceDb::Connection &cn, int defter, qint32 rowId, QString *error)
{
    QX_TRACE("MdlSMDefter", "satirSil");
    if (!cn || !cn->isOpen())
        return fail(error, QStringLiteral("Mükellef yıl dosyası açık değil; kayıt silinemedi."));
    qx::DbStatus st;
    if (!DbStatements::exec(cn, QStringLiteral("DELETE FROM %1 WHERE ( RowID = ? )").arg(defterTablosu(defter)), {rowId},
                            &st))
        return fail(error, QStringLiteral("Kayıt silinemedi: ") + st.message);
    return true;
}

// The caller binds the first day, then the last. Undated rows never satisfy BETWEEN and do not
// appear; RowID fixes the order within a day.
QString kitapSql(int defter)
{
    QStringList names;
    for (const QString &c : sutunlar(defter))
        names << bracket(c);
    return QStringLiteral("SELECT %1 FROM %2 WHERE ( Tarih BETWEEN ? AND ? ) ORDER BY Tarih, RowID")
        .arg(names.join(QStringLiteral(", ")), defterTablosu(defter));
}

// Takes no parameters. With no date bound, undated rows are included here, unlike in kitapSql.
QString sayilanlarSql(int defter)
{
    QStringList names;
    for (const QString &c : sutunlar(defter))
        names << bracket(c);
    return QStringLiteral("SELECT %1 FROM %2 WHERE ( Kontrol = True ) ORDER BY Tarih, RowID")
        .arg(names.join(QStringLiteral(", ")), defterTablosu(defter));
}

// The row is converted first so that like is compared with like: 10.239 is looked up as 10.24 and
// a long text by its cut form. Ticked choices are joined with AND. `count` must not be null, and
// it is 0 after a failure.
bool DblRec_Check(const ServiceDb::Connection &cn, int defter, const CiftKayitSecimi &secim, const Satir &row,
                  qint64 *count, QString *error)
{
    QX_TRACE("MdlSMDefter", "DblRec_Check");
    *count = 0;
    if (!secim.herhangi())
        return true;
    if (!cn || !cn->isOpen())
        return fail(error, QStringLiteral("Mükellef yıl dosyası açık değil; tekrarlanan kayıt denetlenemedi."));
    const Satir v = saklanacakDegerler(defter, row);
    QStringList where;
    QVariantList params;
    // COALESCE makes stored nulls comparable; with a bare `=` those rows would never match.
    const auto text = [&](const char *col) {
        where << QStringLiteral("COALESCE([%1], '') = ?").arg(QString::fromUtf8(col));
        // Never a null text: a bound Null would match nothing.
        const QVariant x = v.value(QString::fromUtf8(col));
        params << (qx::isEmptyOrNull(x) ? QStringLiteral("") : x.toString());
    };
    if (secim.tarih) {
        const QVariant t = v.value(QStringLiteral("Tarih"));
        // `=` against null matches nothing, so an undated row has to look for other undated rows
        // with IS NULL.
        if (qx::isEmptyOrNull(t))
            where << QStringLiteral("Tarih IS NULL");
        else {
            where << QStringLiteral("Tarih = ?");
            params << t;
        }
    }
    if (secim.evrakNo)
        text("Evrak No");
    if (secim.aciklama)
        text("Açıklama");
    if (secim.tutar) {
        where << bracket(tutarSutunu(defter)) + QStringLiteral(" = ?");
        params << v.value(tutarSutunu(defter));
    }
    if (secim.kdv) {
        where << QStringLiteral("[Kdv Oran1] = ?");
        params << v.value(QStringLiteral("Kdv Oran1"));
    }
    where << QStringLiteral("RowID <> ?");
    // A saved row 57 leaves out only itself. A new row binds 0, which excludes no drawn reference
    // because those start above 0.
    params << std::max(0, v.value(QStringLiteral("RowID")).toInt());
    QVariant n;
    qx::DbStatus st;
    if (!DbStatements::scalar(cn,
                              QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                  .arg(defterTablosu(defter), where.join(QStringLiteral(" AND "))),
                              params, &n, &st))
        return fail(error, QStringLiteral("Tekrarlanan kayıt denetlenemedi: ") + st.message);
    *count = n.toLongLong();
    return true;
}

CiftKayitSecimi DblRec_RegRead()
{
    QX_TRACE("MdlSMDefter", "DblRec_RegRead");
    CiftKayitSecimi s;
    // Runs parallel to the keys, here and in DblRec_RegSave: same order and no fewer entries,
    // since the loops index it by the number of keys.
    bool *fields[] = {&s.tarih, &s.evrakNo, &s.aciklama, &s.tutar, &s.kdv};
    const QStringList keys = ciftKayitAnahtarlari();
    for (int i = 0; i < keys.size(); ++i) {
        // The struct's initial value is the default for a setting that is absent or empty. Of the
        // other stored texts, only "1" means ticked.
        const QString dflt = *fields[i] ? QStringLiteral("1") : QStringLiteral("0");
        const QString v = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("SMDefter"), keys.at(i),
                                                  MdlQuxorGenel::PrmCommonDefinitions, dflt)
                              .toString()
                              .trimmed();
        *fields[i] = (v.isEmpty() ? dflt : v) == QLatin1String("1");
    }
    return s;
}

bool DblRec_RegSave(const CiftKayitSecimi &s)
{
    QX_TRACE("MdlSMDefter", "DblRec_RegSave");
    const bool fields[] = {s.tarih, s.evrakNo, s.aciklama, s.tutar, s.kdv};
    const QStringList keys = ciftKayitAnahtarlari();
    // A failed write does not stop the loop, so the later choices are still tried; false can
    // therefore mean a partly saved set.
    bool all = true;
    for (int i = 0; i < keys.size(); ++i) {
        bool ok = false;
        MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("SMDefter"), keys.at(i),
                                MdlQuxorGenel::PrmCommonDefinitions, fields[i] ? QStringLiteral("1") : QStringLiteral("0"),
                                ServiceDb::DbRef(), &ok);
        all = all && ok;
    }
    return all;
}

// A code of 0 or below gives 0 without opening the database. `*pay` is also 0 after a failure, so
// only the return value tells a failed read from a zero share.
bool tevkifatPayi(qint32 kod, double *pay, QString *error)
{
    *pay = 0;
    if (kod <= 0)
        return true;
    QVariant v;
    qx::DbStatus st;
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(2);
    if (!cn)
        return fail(error, QStringLiteral("Ortak veritabanı açılamadı; tevkifat oranı okunamadı."));
    if (!DbStatements::scalar(cn, QStringLiteral("SELECT Oran FROM BYN_Tevkifat WHERE ( RowId = ? )"), {kod}, &v, &st))
        return fail(error, QStringLiteral("Tevkifat oranı okunamadı: ") + st.message);
    *pay = mdlMainLibrary::gf_dbl_toDouble(v);
    return true;
}

// True with `*found` false means an unknown kind. `oranlar` is written only when a row was found,
// so look at `*found` before using the rates.
bool stopajOranlari(qint32 stopaj, bool *found, StopajOranlari *oranlar, QString *error)
{
    *found = false;
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(3);
    if (!cn)
        return fail(error, QStringLiteral("Ortak tanım veritabanı açılamadı; stopaj oranları okunamadı."));
    qx::DbRows r;
    qx::DbStatus st;
    if (!DbStatements::rows(cn,
                            QStringLiteral("SELECT [Stopaj (Gelir Vergisi) Oran], [Stopaj (Damga Vergisi) Oran] FROM "
                                           "ISLSMD_Stopaj WHERE ( RowId = ? )"),
                            {stopaj}, &r, &st))
        return fail(error, QStringLiteral("Stopaj oranları okunamadı: ") + st.message);
    if (r.rows.empty())
        return true;
    *found = true;
    oranlar->gelirVergisi = mdlMainLibrary::gf_dbl_toDouble(r.rows.front().value(0));
    oranlar->damgaVergisi = mdlMainLibrary::gf_dbl_toDouble(r.rows.front().value(1));
    return true;
}

// Any side but 1 falls to 0, the expense side, so the number put into the text is only ever 0 or
// 1.
QString VListSql_ETip(int side)
{
    return QStringLiteral("SELECT RowId, [Adı], 0 FROM SMD_XX_EvrakTip WHERE ( Gider_Gelir = %1 ) ORDER BY RowId")
        .arg(side == 1 ? 1 : 0);
}
QString stopajListeSql() { return QStringLiteral("SELECT RowId, [Adı] FROM ISLSMD_Stopaj ORDER BY RowId"); }

// The module kinds and the engine are not put back afterwards, so they outlast the call. Only 1
// selects Postgres; other values of `xDBTur` select SQLite.
int EntInfo(qint16 xDBTur, const QString &xMukDir, const QString &xMukDos, QString &xOtoPath, QString &xOtoMukKod)
{
    QX_TRACE("CLSQUXOR_SMDefter", "EntInfo");
    mdlQuxorDB::setModuleKind(5);
    mdldftrbynconst::setModuleKind(5);
    ServiceDb::setEngine(xDBTur == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    return MdlQuxorGenel::EntInfoSub(quint8(xDBTur), xMukDir, xMukDos, xOtoPath, xOtoMukKod);
}

}  // namespace SmdDefter
