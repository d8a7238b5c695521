/*
 * Keeps the expense and income templates of two ledgers: a module kind and side give a table code,
 * the code gives the table, and reads and writes of a template go through that name. Saving and
 * copying meet in one routine that reserves a key and then fills the row, inside a transaction its
 * caller has opened. A copy is read into memory before it is written, so source and target may be
 * different databases. The rest works in memory: tag tests, month placeholders, and stepping a
 * card on to the next entry of a series.
 */
#include "isl/ortak/core/DftrBynSihirbaz.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Accounts.h"

#include <QtCore/QRegularExpression>

namespace DftrBynSihirbaz {
namespace {

// The table and column names end in æ, two bytes in UTF-8; read as Latin-1 they would become two
// characters and match no column.
QString u8(const char *s) { return QString::fromUtf8(s); }

// Text of blanks alone counts as empty too, so "  " is neither saved by kaydet nor advanced by
// seriIlerlet.
bool bos(const QVariant &v)
{
    return qx::isEmptyOrNull(v) || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

QVariant kolonDegeri(const QVariant &v, const QString &type)
{
    // True is stored as -1, not 1. The numeric types all go through double, and any type not named
    // here is bound as text.
    if (type == QLatin1String("BOOLEAN"))
        return mdlMainLibrary::gf_bln_toBoolean(v) ? -1 : 0;
    if (type == QLatin1String("DBL") || type == QLatin1String("LNG") || type == QLatin1String("INT"))
        return mdlMainLibrary::gf_dbl_toDouble(v);
    return v.toString();
}

// The columns a copy takes over, by side.
QStringList kopyaSutunlari(int code)
{
    // Any code other than 49 and 39 gets the income columns. The list drives both the SELECT and
    // the UPDATE of a copy, so a column added here must exist in the tables of both ledgers for
    // that side.
    const bool gider = code == 49 || code == 39;
    QStringList c{u8("fld_02_aciklamaæ")};
    if (gider)
        c << u8("fld_02_giderBelgeTuruKoduæ") << u8("fld_02_alisTuruKoduæ") << u8("fld_02_giderKayitTuruKoduæ")
          << u8("fld_02_giderKayitAltTuruKoduæ");
    else
        c << u8("fld_02_gelirBelgeTuruKoduæ") << u8("fld_02_satisTuruKoduæ") << u8("fld_02_gelirKayitTuruKoduæ")
          << u8("fld_02_gelirKayitAltTuruKoduæ");
    c << u8("fld_02_kdvOraniæ") << u8("fld_02_stopajKoduæ");
    if (gider)
        c << u8("fld_02_odemeTuruKoduæ");
    return c;
}

// The new row of `table` with the values; its key, 0 on a failure.
qint64 yeniSatir(const ServiceDb::Connection &cn, const QString &table, const QList<QPair<QString, QVariant>> &values,
                 QString *error)
{
    qx::DbStatus st;
    // The UPDATE below fills the row under this key, so it relies on the reservation having left a
    // row there. Callers hold a transaction open, so a failed fill is returned as 0 and never
    // committed.
    const qint64 id = cn ? cn->reserveId(table, &st) : 0;
    if (id <= 0) {
        if (error)
            *error = st.message.isEmpty() ? QStringLiteral("Yeni kayıt numarası alınamadı.") : st.message;
        return 0;
    }
    if (values.isEmpty())
        return id;
    QStringList sets;
    QVariantList params;
    for (const auto &[c, v] : values) {
        sets.append(u'[' + c + QStringLiteral("] = ?"));
        params.append(v);
    }
    params.append(id);
    QString e;
    if (!ServiceDb::exec(cn, QStringLiteral("UPDATE [") + table + QStringLiteral("] SET ") + sets.join(QStringLiteral(", ")) +
                             QStringLiteral(" WHERE [fld_00_refæ] = ?"),
                         params, &e)) {
        if (error)
            *error = e;
        return 0;
    }
    return id;
}

// The columns of template `ref` that a copy takes, with `prefix` before its name.
bool kopyaOku(const ServiceDb::Connection &source, int code, qint64 ref, const QString &prefix,
              QList<QPair<QString, QVariant>> *values, QString *error)
{
    const QString table = tabloAdi(code);
    // The name column must stay first: the loop below puts the prefix on index 0, and value(i)
    // belongs to cols.at(i) only because the SELECT keeps this order.
    const QStringList cols = QStringList{u8("fld_00_aciklamaæ")} + kopyaSutunlari(code);
    QStringList sel;
    for (const QString &c : cols)
        sel.append(QStringLiteral("D.[") + c + u']');
    const ServiceDb::Rows r = ServiceDb::query(source,
                                               QStringLiteral("SELECT ") + sel.join(QStringLiteral(", ")) + QStringLiteral(" FROM [") +
                                                   table + QStringLiteral("] D WHERE ( D.fld_00_refæ = ? )"),
                                               {ref});
    if (!r.ok || r.rows.isEmpty()) {
        if (error)
            *error = r.ok ? QStringLiteral("Sihirbaz kaydı bulunamadı.") : QStringLiteral("Sihirbaz kaydı okunamadı: ") + r.error;
        return false;
    }
    values->clear();
    for (int i = 0; i < cols.size(); ++i) {
        QVariant v = r.rows.first().value(i);
        if (i == 0)
            v = prefix + v.toString();
        // Null columns are left out of the copy, so the new row keeps whatever the reservation put
        // there.
        if (!v.isNull())
            values->append({cols.at(i), v});
    }
    return true;
}

qint64 kopyaYaz(const ServiceDb::Connection &target, int code, const QList<QPair<QString, QVariant>> &values, QString *error)
{
    ServiceDb::Transaction tx(target);
    if (!tx.isActive()) {
        if (error)
            *error = tx.error();
        return 0;
    }
    const qint64 id = yeniSatir(target, tabloAdi(code), values, error);
    if (id <= 0)
        return 0;
    if (!tx.commit()) {
        if (error)
            *error = tx.error();
        return 0;
    }
    return id;
}

qint64 kopya(const ServiceDb::Connection &source, const ServiceDb::Connection &target, int code, qint64 ref,
             const QString &prefix, QString *error)
{
    QList<QPair<QString, QVariant>> values;
    // A failed read writes nothing and gives 0, with the error set by kopyaOku.
    return kopyaOku(source, code, ref, prefix, &values, error) ? kopyaYaz(target, code, values, error) : 0;
}

}  // namespace

int tabloKodu(int moduleKind, int side)
{
    if (moduleKind == 2)
        return side == 0 ? 49 : 50;
    if (moduleKind == 5)
        return side == 0 ? 39 : 40;
    // An unknown kind gives 0, for which tabloAdi returns an empty name, and kaydet then stops
    // with its table error before any SQL is built.
    return 0;
}

QString tabloAdi(int code)
{
    switch (code) {
    case 49: return u8("tbl_islGdrWizardæ");
    case 50: return u8("tbl_islGlrWizardæ");
    case 39: return u8("tbl_smdGdrWizardæ");
    case 40: return u8("tbl_smdGlrWizardæ");
    default: return QString();
    }
}

// A plain substring test, so the braces belong to the word: "{s}" is not found in a tag that
// merely contains an s.
bool etiketVar(const QString &tag, const QString &word) { return tag.contains(word, Qt::CaseInsensitive); }

bool gorunur(const QString &tag, int moduleKind)
{
    // Any kind but 5 looks for {i}; a tag holding both marks shows in both ledgers, one holding
    // neither shows in none.
    return etiketVar(tag, moduleKind == 5 ? QStringLiteral("{s}") : QStringLiteral("{i}"));
}

QString prAciklama_str(const QString &text, const QDate &documentDate)
{
    // Without a valid date the placeholders stay in the text. For a day in March, {{ay01}} becomes
    // "03" and {{ay02}} the month name given by monthNameTr(3), in either letter case.
    if (!documentDate.isValid())
        return text;
    QString out = text;
    out.replace(QRegularExpression(QStringLiteral("\\{\\{ay01\\}\\}"), QRegularExpression::CaseInsensitiveOption),
                QStringLiteral("%1").arg(documentDate.month(), 2, 10, QLatin1Char('0')));
    out.replace(QRegularExpression(QStringLiteral("\\{\\{ay02\\}\\}"), QRegularExpression::CaseInsensitiveOption),
                mdlMainLibrary::monthNameTr(documentDate.month()));
    return out;
}

void seriIlerlet(Satir &card, const QHash<QString, QString> &tags, int side, const SeriAyari &settings)
{
    const QString kSira = u8("fld_02_belgeSiraNoæ"), kTarih = u8("fld_02_belgeTarihiæ");
    // Both stay invalid unless a new value was worked out, and that is how the end of the method
    // knows whether to write them.
    QVariant sira, tarih;
    const bool gelir = side == 1;
    if (gelir && settings.belgeNoArttir && !bos(card.value(kSira))) {
        bool ok = false;
        const QString next = MdlQuxorGenel::gsEvrakNoArtir(card.value(kSira), &ok);
        if (ok)
            sira = next;
    }
    if (gelir && settings.tarihArttir && !bos(card.value(kTarih))) {
        const QVariant d = card.value(kTarih);
        // The date may arrive as a QDate or as a day number and goes back in the form it came in;
        // 31 January becomes 1 February either way.
        const QDate day = d.typeId() == QMetaType::QDate ? d.toDate() : qx::dateOfDayNumber(d.toDouble());
        if (day.isValid())
            tarih = d.typeId() == QMetaType::QDate ? QVariant(day.addDays(1)) : QVariant(qx::dayNumber(day.addDays(1)));
    }
    // Clearing applies to both sides and empties only keys the card already has. It must come
    // after the number and date were read, since those fields may carry the tag too.
    if (settings.macClear)
        for (auto it = tags.cbegin(); it != tags.cend(); ++it)
            if (etiketVar(it.value(), QStringLiteral("{menuclear}")) && card.contains(it.key()))
                card.insert(it.key(), QVariant());
    // Written after the clearing, so an advanced number or date survives even if its field is
    // tagged {menuclear}; one that was not advanced stays cleared.
    if (sira.isValid())
        card.insert(kSira, sira);
    if (tarih.isValid())
        card.insert(kTarih, tarih);
}

qint64 kaydet(const ServiceDb::Connection &cn, int code, qint64 ref, const Satir &card, QString *error)
{
    const QString table = tabloAdi(code);
    const qx::DbTableInfo *info = cn && !table.isEmpty() ? cn->tableInfo(table) : nullptr;
    if (!info) {
        if (error)
            *error = QStringLiteral("Sihirbaz tablosu açılamadı.");
        return 0;
    }
    QList<QPair<QString, QVariant>> values;
    // Driven by the table's columns, not the card's, so card keys unknown to the table are ignored
    // and the SQL uses the table's own spelling. The key column is skipped because it is only ever
    // addressed in the WHERE clause.
    for (const auto &col : info->columns) {
        if (qx::equalsTr(col.name, u8("fld_00_refæ")))
            continue;
        // Empty card values are not part of the statement, so an update does not touch their
        // columns.
        for (auto it = card.cbegin(); it != card.cend(); ++it)
            if (qx::equalsTr(it.key(), col.name) && !bos(it.value())) {
                values.append({col.name, kolonDegeri(it.value(), col.logicalType)});
                break;
            }
    }
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive()) {
        if (error)
            *error = tx.error();
        return 0;
    }
    qint64 id = ref;
    const QVariant have = ref > 0 ? ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM [") + table +
                                                             QStringLiteral("] WHERE fld_00_refæ = ?"),
                                                     {ref})
                                  : QVariant(0);
    // A ref above 0 whose row no longer exists is inserted as new: ref 12 may come back as 30, so
    // the caller has to go on with the returned key. An existing row with nothing to write is left
    // alone and its ref returned.
    if (have.toInt() == 0) {
        id = yeniSatir(cn, table, values, error);
        if (id <= 0)
            return 0;
    } else if (!values.isEmpty()) {
        QStringList sets;
        QVariantList params;
        for (const auto &[c, v] : values) {
            sets.append(u'[' + c + QStringLiteral("] = ?"));
            params.append(v);
        }
        params.append(ref);
        QString e;
        if (!ServiceDb::exec(cn, QStringLiteral("UPDATE [") + table + QStringLiteral("] SET ") + sets.join(QStringLiteral(", ")) +
                                 QStringLiteral(" WHERE [fld_00_refæ] = ?"),
                             params, &e)) {
            if (error)
                *error = e;
            return 0;
        }
    }
    if (!tx.commit()) {
        if (error)
            *error = tx.error();
        return 0;
    }
    return id;
}

qint64 cogalt(const ServiceDb::Connection &cn, int code, qint64 ref, QString *error)
{
    // The same connection is source and target; the prefix marks the new row, "Kira" → "(kopya)
    // Kira".
    return kopya(cn, cn, code, ref, QStringLiteral("(kopya) "), error);
}

qint64 baskaMukellefe(const ServiceDb::Connection &source, const ServiceDb::Connection &target, int code, qint64 ref,
                      QString *error)
{
    // The empty prefix leaves the name as it was in the source.
    return kopya(source, target, code, ref, QString(), error);
}

bool baskaMukellefeKopyala(const ServiceDb::Connection &source, int moduleKind, int code, qint64 ref,
                           const QString &currentFolder, const QString &targetFolder, QString *error)
{
    // An empty or unchanged folder returns false without setting an error, so false alone does not
    // mean that a copy failed.
    if (targetFolder.isEmpty() || targetFolder == currentFolder)
        return false;
    QList<QPair<QString, QVariant>> values;
    // The read has to finish before the target is opened, because opening it takes the broker away
    // from the current taxpayer's file; source is not used after this point.
    if (!kopyaOku(source, code, ref, QString(), &values, error))
        return false;
    // The broker makes a missing file from the template and repairs it; the
    // current taxpayer's file comes back with its next use.
    const QString dir = mdlQuxorDB::puModulDir_str(moduleKind) + targetFolder + QStringLiteral("/");
    const ServiceDb::Connection target = mdlQuxorDB::puDemirbas_ado(dir, moduleKind);
    if (!target) {
        if (error)
            *error = u'\'' + dir + mdlQuxorDB::puDemirbasFile_str() + QStringLiteral("' dosyası sorunlu.");
        return false;
    }
    return kopyaYaz(target, code, values, error) > 0;
}

}  // namespace DftrBynSihirbaz
