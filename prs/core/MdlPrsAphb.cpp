/*
 * Checks and writes the monthly premium declaration of an employer as an XML file. ps_xxx_aphb_new
 * drives the work: it validates the employer and the persons, settles the file name, reads one
 * block per pair of branch and discount law, has aphbDocument turn the blocks into bytes, and
 * saves them. Stored queries reach the rest as maps by field name through aphbRows. The text is
 * assembled by hand, so values pass through the escaping in aphbElement. After a successful save
 * the amount can be posted to the office's own records. The file naming and saving here also serve
 * the start and end batches.
 */
#include "prs/core/MdlPrsAphb.h"

#include "prs/core/MdlPersonel_Hizmet.h"
#include "prs/core/MdlPersonel_Tesvik.h"

#include "common/helpers/ClsVals.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/TextCodec.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTool.h"
#include "common/services/MdlQuxorGenel_OfficePostings.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Utilities.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>

namespace MdlPrsRapor {

namespace {

// A null firm reads as empty fields, so a missing employer ends in the messages of
// pf_lng_aphbKontrol.
QString aphbFirmText(const ClsVals *firm, const char *key)
{
    return firm ? firm->value(QString::fromUtf8(key)).toString().trimmed() : QString();
}

QString aphbTitle(const ClsVals *firm)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // The outer trim matters when both names are empty: the joining blank alone would otherwise
    // count as a title and slip past the empty check. The cut to 50 comes before runs of blanks
    // are folded, so the result can be shorter than 50.
    QString t = (aphbFirmText(firm, "Adı") + u' ' + aphbFirmText(firm, "Soyadı")).trimmed().left(50);
    t.replace(blanks, QStringLiteral(" "));
    return t.trimmed();
}

QString aphbAddress(const ClsVals *firm)
{
    const QString branch = aphbFirmText(firm, "Şube Adresi");
    // The branch address wins over the main one. The second trim removes a blank that the cut at
    // 50 may leave at the end.
    return (branch.isEmpty() ? aphbFirmText(firm, "Adres") : branch).left(50).trimmed();
}

// The tax number when its check digit holds, else an identity number the check accepts.
QString aphbTaxNumber(const ClsVals *firm)
{
    QString tax = aphbFirmText(firm, "Vergi Sicil No");
    if (mdlTool::gbVergiNoCheck(tax))
        return tax.remove(u' ');
    QString id = aphbFirmText(firm, "TC Kimlik No");
    if (mdlMainLibrary::gf_int_tcKimlikNoCheck(id) != 0)
        return id.remove(u' ');
    // Empty when neither number passes its check; pf_lng_aphbKontrol turns that into a message.
    return QString();
}

// The main part is unset when none of its seven fields holds a digit above 0.
bool aphbSicilMainEmpty(const ClsVals *firm)
{
    static const char *const parts[] = {"( SSK SİCİL NO ) M",      "( SSK SİCİL NO ) İş Kolu", "( SSK SİCİL NO ) Yeni",
                                        "( SSK SİCİL NO ) Eski",   "( SSK SİCİL NO ) Sıra No", "( SSK SİCİL NO ) İl",
                                        "( SSK SİCİL NO ) İlçe"};
    // Text that is not a whole number converts to 0 and so counts as unset, just like "" and
    // "000". One field with a value is enough to call the main part filled.
    for (const char *p : parts)
        if (aphbFirmText(firm, p).toLongLong() != 0)
            return false;
    return true;
}

// Escapes one character at a time, so an ampersand produced by an earlier replacement is never
// escaped twice.
QString aphbAttr(const QString &v)
{
    QString out;
    out.reserve(v.size());
    for (const QChar c : v) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        // Line breaks and tabs become a blank, so words on two lines of an address do not run
        // together.
        case '\t': case '\n': case '\r': out += u' '; break;
        default:
            // XML 1.0 does not allow the other control characters even in escaped form; one of
            // them would make the whole file unreadable to a parser, so they are dropped.
            if (c.unicode() >= 0x20)
                out += c;
        }
    }
    return out;
}

using AphbAttrs = QList<QPair<const char *, QString>>;

// Writes an opening tag, or a complete element when empty is true. With empty false the caller
// must later call aphbClose with the same depth and tag. Tag and attribute names go out unescaped
// and are therefore literals; only the values are trimmed and escaped.
void aphbElement(QString &out, int depth, const char *tag, const AphbAttrs &attrs, bool empty)
{
    out += QString(depth * 2, u' ') + u'<' + QLatin1String(tag);
    for (const auto &a : attrs)
        out += u' ' + QLatin1String(a.first) + QStringLiteral("=\"") + aphbAttr(a.second.trimmed()) + u'"';
    out += empty ? QStringLiteral("/>\n") : QStringLiteral(">\n");
}

void aphbClose(QString &out, int depth, const char *tag)
{
    out += QString(depth * 2, u' ') + QStringLiteral("</") + QLatin1String(tag) + QStringLiteral(">\n");
}

// Null gives "0.00", and the decimal sign is a point in any locale: 1500 becomes "1500.00".
QString aphbAmount(const QVariant &v) { return QString::number(v.isNull() ? 0.0 : v.toDouble(), 'f', 2); }
QString kisiText(const AphbKisi &k, const char *key) { return k.value(QString::fromLatin1(key)).toString().trimmed(); }
// A missing field or text that is not a number reads as 0, which the "> 0" tests in aphbDocument
// take as a reason to leave the attribute out.
double kisiNumber(const AphbKisi &k, const char *key) { return k.value(QString::fromLatin1(key)).toDouble(); }

// "ddmm" of a stored day number inside the period, else "".
QString aphbDayInPeriod(const QVariant &v, int month, int year)
{
    // Day number 0 is a date too, so an unset value has to be sorted out before the conversion.
    if (v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty())
        return QString();
    const QDate d = v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime ? v.toDate() : qx::dateOfDayNumber(v.toDouble());
    // A date in another month or year is no event of this declaration: an entry on 05.03.2024
    // gives "0503" for March 2024 and "" for April 2024.
    if (!d.isValid() || d.year() != year || d.month() != month)
        return QString();
    return QStringLiteral("%1%2").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
}

// Insurance branches whose persons are written without an occupation code; aphbDocument asks this
// for the block's branch.
bool aphbNoOccupation(int branch)
{
    static const int none[] = {7, 19, 22, 25, 42, 43, 44};
    return std::find(std::begin(none), std::end(none), branch) != std::end(none);
}

}  // namespace

// Returns 1 when nothing was found and 0 otherwise. Messages are collected in a list of their own
// and reach history only on failure, under one heading line, so a passed check leaves history
// untouched.
qint32 pf_lng_aphbKontrol(const ClsVals *firm, int year, const AphbKontrolSatirlari &rows, QStringList &history,
                          AphbIsyeri *isyeri)
{
    QStringList said;
    AphbIsyeri w;
    // With a year out of range the employer is not looked at at all, so this is then the only
    // message and the workplace stays blank.
    const bool yearOk = year >= 2003 && year <= 2050;
    if (!yearOk) {
        said << QStringLiteral("Çalışılan yıl 2003 ile 2050 arasında olmalıdır.");
    } else {
        w.sicil = MdlPersonel::puIsverenSicilno_str(firm, QString(), true, false, false);
        w.kontrol = MdlPersonel::puIsverenSicilno_str(firm, QString(), false, true, false);
        w.araci = MdlPersonel::puIsverenSicilno_str(firm, QString(), false, false, true);
        w.unvan = aphbTitle(firm);
        w.adres = aphbAddress(firm);
        w.vergiNo = aphbTaxNumber(firm);
        if (aphbSicilMainEmpty(firm))
            said << QStringLiteral("İşverene ait 'SSK Sicil No' Bilgisi Boş Bırakılamaz.");
        // A text comparison that agrees with the numeric one for two-digit values: "05" passes,
        // "00" and "" sort below "01", and "98" sorts above "97".
        if (w.kontrol < QStringLiteral("01") || w.kontrol > QStringLiteral("97"))
            said << QStringLiteral("İşverene ait 'SSK Sicil No Kontrol' Alanı 1 ile 97 arasında bir değer olmalıdır.");
        if (w.unvan.isEmpty())
            said << QStringLiteral("İşverene ait 'Adı' ve 'Soyadı' alanları boş bırakılamaz.");
        if (w.adres.isEmpty())
            said << QStringLiteral("İşverene ait 'Şube Adresi/Merkez Adresi' alanı boş bırakılamaz.");
        if (w.vergiNo.isEmpty())
            said << QStringLiteral("İşverene ait 'Vergi No'/'TC Kimlik No' alanlarını kontrol edin!");
        // The persons are fetched only once the employer is in order. The callback may therefore
        // never run, which a caller relying on its side effects has to allow for.
        if (said.isEmpty() && rows) {
            for (const QVariantMap &r : rows()) {
                const QString kod = r.value(QStringLiteral("KOD")).toString().trimmed();
                QString tc = r.value(QStringLiteral("TCKNO")).toString();
                // Either number is enough: a person whose identity number fails the check still
                // passes with a registration number, and the other way round.
                if (mdlMainLibrary::gf_int_tcKimlikNoCheck(tc) == 0 && r.value(QStringLiteral("SIGORTALISICIL")).toString().trimmed().isEmpty())
                    said << QStringLiteral(" kod:") + kod + QStringLiteral("-> 'TckNo' veya 'Sicil No' zorunlu!.");
                if (r.value(QStringLiteral("AD")).toString().trimmed().isEmpty())
                    said << QStringLiteral(" kod:") + kod + QStringLiteral("-> 'Adı' zorunlu!.");
                if (r.value(QStringLiteral("SOYAD")).toString().trimmed().isEmpty())
                    said << QStringLiteral(" kod:") + kod + QStringLiteral("-> 'soyadı' zorunlu!.");
            }
        }
    }
    // Handed over even when the check failed, so the return value decides whether the data may be
    // used.
    if (isyeri)
        *isyeri = w;
    if (said.isEmpty())
        return 1;
    // The title is known only if the year was accepted; otherwise the heading carries no name.
    history << QStringLiteral("işveren:") + (yearOk ? w.unvan : QString());
    history << said;
    return 0;
}

QByteArray aphbDocument(const AphbIsyeri &w, int month, int year, const QList<AphbBlok> &blocks)
{
    // The declared encoding has to match the one used for the bytes on the last line of this
    // function, or Turkish letters would be read wrongly.
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\n");
    aphbElement(out, 0, "AYLIKBILDIRGELER", {}, false);
    aphbElement(out, 1, "ISYERI",
            {{"ISYERISICIL", w.sicil}, {"KONTROLNO", w.kontrol}, {"ISYERIARACINO", w.araci}, {"ISYERIUNVAN", w.unvan},
             {"ISYERIADRES", w.adres}, {"ISYERIVERGINO", w.vergiNo}},
            true);
    aphbElement(out, 1, "BORDRO",
            {{"DONEMAY", QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'))}, {"DONEMYIL", QString::number(year)}}, true);
    for (const AphbBlok &b : blocks) {
        // A block without persons would leave an empty list in the document, so it is skipped
        // together with its heading.
        if (b.kisiler.isEmpty())
            continue;
        // The codes have fixed widths: branch 1 is written as "01", law number 5510 as "05510" and
        // no law (0) as "00000".
        aphbElement(out, 1, "BILDIRGELER",
                {{"BELGETURU", QStringLiteral("%1").arg(b.sgkKol, 2, 10, QLatin1Char('0'))},
                 {"KANUN", QStringLiteral("%1").arg(b.kanunNo, 5, 10, QLatin1Char('0'))}},
                false);
        aphbElement(out, 2, "SIGORTALILAR", {}, false);
        // Numbering starts again at 1 in each block.
        int sira = 0;
        for (const AphbKisi &k : b.kisiler) {
            AphbAttrs a{{"SIRA", QString::number(++sira)}};
            const QString sicil = kisiText(k, "SIGORTALISICIL");
            // The number is written only if it has at most 13 characters.
            if (!sicil.isEmpty() && sicil.size() <= 13)
                a.append({"SIGORTALISICIL", sicil});
            if (!kisiText(k, "TCKNO").isEmpty())
                a.append({"TCKNO", kisiText(k, "TCKNO").remove(u' ')});
            a.append({"AD", kisiText(k, "AD")});
            a.append({"SOYAD", kisiText(k, "SOYAD")});
            if (!kisiText(k, "ILKSOYAD").isEmpty())
                a.append({"ILKSOYAD", kisiText(k, "ILKSOYAD")});
            a.append({"PEK", aphbAmount(k.value(QStringLiteral("PEK")))});
            // The day count is written as a whole number; a fraction is cut off, not rounded.
            a.append({"GUN", QString::number(qint64(kisiNumber(k, "GUN")))});
            if (kisiNumber(k, "PRIM_IKRAMIYE") > 0)
                a.append({"PRIM_IKRAMIYE", aphbAmount(k.value(QStringLiteral("PRIM_IKRAMIYE")))});
            // The days of paid leave and their earnings go together: without days, UIPEK is left
            // out even if it holds an amount.
            if (kisiNumber(k, "UCRETLIIZINGUN") > 0) {
                a.append({"UCRETLIIZINGUN", QString::number(qint64(kisiNumber(k, "UCRETLIIZINGUN")))});
                a.append({"UIPEK", aphbAmount(k.value(QStringLiteral("UIPEK")))});
            }
            // The reason decides for both attributes, so missing days without a reason are not
            // written.
            if (kisiNumber(k, "EKSIKGUNNEDENI") > 0) {
                a.append({"EKSIKGUNNEDENI", kisiText(k, "EKSIKGUNNEDENI")});
                a.append({"EKSIKGUNSAYISI", kisiText(k, "EKSIKGUNSAYISI")});
            }
            if (!aphbNoOccupation(b.sgkKol))
                a.append({"MESLEKKOD", kisiText(k, "MESLEKKOD")});
            if (kisiNumber(k, "RAPCALISTI") > 0)
                a.append({"RAPCALISTI", kisiText(k, "RAPCALISTI")});
            const QString in = aphbDayInPeriod(k.value(QStringLiteral("GIRISTRH")), month, year);
            if (!in.isEmpty())
                a.append({"GIRISGUN", in});
            // The reason for leaving depends on the exit day: an exit outside the declared month
            // leaves out both, even if a reason is stored.
            const QString out2 = aphbDayInPeriod(k.value(QStringLiteral("CIKISTRH")), month, year);
            if (!out2.isEmpty()) {
                a.append({"CIKISGUN", out2});
                // Going through a number drops leading zeros and blanks, and an unset reason
                // becomes "0".
                a.append({"ISTENCIKISNEDENI", QString::number(k.value(QStringLiteral("ISTENCIKISNEDENI")).toLongLong())});
            }
            aphbElement(out, 3, "SIGORTALI", a, true);
        }
        aphbClose(out, 2, "SIGORTALILAR");
        aphbClose(out, 1, "BILDIRGELER");
    }
    aphbClose(out, 0, "AYLIKBILDIRGELER");
    // The conversion happens once, on the finished text, so aphbSave receives bytes and writes
    // them unchanged.
    return qx::encodeIso88599(out);
}

QString pf_str_xmlDosyaAdi(const ClsVals *firm, const QString &namePart, const QString &folder, int kind, int month, int year)
{
    static const char *const kinds[] = {"_APHB_", "_EGRS_", "_ECKS_"};
    // Kind 0 names the declared period, so March 2024 gives "202403" on whatever day it is
    // written. The other kinds carry today's date, month and year being unused, so a second batch
    // on the same day with the same name part meets the existing file.
    const QString when = kind == 0 ? QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'))
                                   : QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QString part = namePart;
    // Dots are taken out of the name part, which leaves the one before "xml" as the only dot it
    // could bring in.
    part.remove(u'.');
    // The range test keeps the array access valid; a kind outside 0 to 2 gets the first marker.
    const QString name = MdlQuxorGenel::gsFileNamePart_Repair(aphbFirmText(firm, "Adı") + aphbFirmText(firm, "Soyadı"))
                         + QLatin1String(kinds[kind >= 0 && kind <= 2 ? kind : 0]) + when + u'_'
                         + MdlQuxorGenel::gsFileNamePart_Repair(part);
    QString ascii = mdlOlmazsaOlmaz::gsConv_Turkish_English(name, true).toUpper();
    ascii.remove(u' ');
    // mkpath creates missing parent folders too and succeeds if the folder is already there. An
    // empty result thus means only that the folder could not be made, and the callers report it
    // so.
    if (!QDir().mkpath(folder))
        return QString();
    return QDir(folder).filePath(ascii + QStringLiteral(".xml"));
}

// QSaveFile writes to a temporary file and puts it in place on commit. If opening, writing or
// committing fails, an earlier file of that name stays as it was. A write that took fewer bytes
// than given counts as a failure.
bool aphbSave(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("XML dosyası yazılamadı: ") + f.errorString();
        return false;
    }
    return true;
}

namespace {

// The rows of a stored query with the month and the pairs replaced, as maps by field name.
bool aphbRows(const qx::DbConnectionPtr &cn, const char *key, const QStringList &pairs, QList<QVariantMap> *out, QString *error)
{
    // The pairs alternate a placeholder and its replacement text. An empty result means that there
    // is no such query, which is reported separately from a query that failed to run.
    const QString sql = MdlQuxorGenel::APP_query(QString::fromLatin1(key), pairs);
    if (sql.isEmpty()) {
        if (error)
            *error = QStringLiteral("'%1' sorgusu bulunamadı.").arg(QString::fromLatin1(key));
        return false;
    }
    const ServiceDb::Rows rs = ServiceDb::query(cn, sql);
    if (!rs.ok) {
        if (error)
            *error = QStringLiteral("'%1' sorgusu okunamadı: %2").arg(QString::fromLatin1(key), rs.error);
        return false;
    }
    // Reached only after a complete read, so a failure adds nothing to the caller's list. Rows are
    // appended to what is already there.
    for (const QVariantList &r : rs.rows) {
        QVariantMap m;
        for (int i = 0; i < rs.columns.size(); ++i)
            m.insert(rs.columns.at(i), r.value(i));
        out->append(m);
    }
    return true;
}

}  // namespace

// Reads the persons of one branch and law into the block. The law is given by its row id, not its
// number; kanunNo is not touched here and remains the caller's task. No persons is still a
// success.
bool pf_xml_aphbDetay_new(int sgkKol, const qx::DbConnectionPtr &cn, qint64 lawRowId, int month, AphbBlok *block,
                          QString *error)
{
    block->sgkKol = sgkKol;
    // Needed because aphbRows appends; a block used twice would otherwise keep its former persons.
    block->kisiler.clear();
    return aphbRows(cn, "prs_aphbDetay_select",
                    {QStringLiteral("{month}"), QString::number(month), QStringLiteral("{sgkKol}"), QString::number(sgkKol),
                     QStringLiteral("{indKanun}"), QString::number(lawRowId)},
                    &block->kisiler, error);
}

AphbSonuc ps_xxx_aphb_new(const qx::DbConnectionPtr &cn, const ClsVals *firm, int year, int month, const QString &namePart,
                          const QString &folder, const std::function<bool(const QString &)> &overwrite, QStringList &history,
                          QString *path, QString *error, int integration)
{
    const QStringList monthPair{QStringLiteral("{month}"), QString::number(month)};
    QString why;
    AphbIsyeri w;
    // The callback can return only rows, so a failed read is carried out through this flag and the
    // text in why. It stays true when the check never asks for rows.
    bool read = true;
    const qint32 passed = pf_lng_aphbKontrol(firm, year, [&] {
        QList<QVariantMap> rows;
        read = aphbRows(cn, "prs_aphbDetayChecked_select", monthPair, &rows, &why);
        return rows;
    }, history, &w);
    // Must come before the test of passed: a failed read hands over no rows, which looks like a
    // faultless list and would let the check pass.
    if (!read) {
        if (error)
            *error = why;
        return AphbKontrolHatasi;
    }
    if (passed != 1)
        return AphbKontrolHatasi;
    const QString file = pf_str_xmlDosyaAdi(firm, namePart, folder, 0, month, year);
    if (file.isEmpty()) {
        if (error)
            *error = QStringLiteral("XML klasörü oluşturulamadı: ") + folder;
        return AphbYazmaHatasi;
    }
    // The name is reported from here on, also when the file is then kept or no person is found.
    if (path)
        *path = file;
    // The user is asked before the persons are read, so a refusal costs no further queries. With
    // no callback the existing file is replaced.
    if (QFileInfo::exists(file) && overwrite && !overwrite(file))
        return AphbUzerineYazma;
    QList<QVariantMap> pairs;
    if (!aphbRows(cn, "prs_aphb_select", monthPair, &pairs, error))
        return AphbYazmaHatasi;
    QList<AphbBlok> blocks;
    // Each row is one pair of branch and discount law and leads to at most one block.
    for (const QVariantMap &r : pairs) {
        const int branch = r.value(QStringLiteral("Sigorta Kolu")).toInt();
        const qint64 law = r.value(QStringLiteral("İndirim Kanunu")).toLongLong();
        AphbBlok b;
        if (!pf_xml_aphbDetay_new(branch, cn, law, month, &b, error))
            return AphbYazmaHatasi;
        if (b.kisiler.isEmpty())
            continue;
        // The stored value is a row id, while the document needs the law's number, so it is looked
        // up here. A failed lookup ends the run before anything is written; a block without a law
        // keeps the number it started with.
        if (law > 0) {
            const MdlPersonel::Count no = MdlPersonel::puTesvikRowid2kanunNo_lng(law);
            if (!no.ok) {
                if (error)
                    *error = QStringLiteral("İndirim kanunu %1 okunamadı: %2").arg(law).arg(no.error);
                return AphbYazmaHatasi;
            }
            b.kanunNo = no.value;
        }
        blocks << b;
    }
    // Saved exactly when a block has persons (not by the last row's branch).
    if (blocks.isEmpty())
        return AphbPersonelYok;
    if (!aphbSave(file, aphbDocument(w, month, year, blocks), error))
        return AphbYazmaHatasi;
    // Posting comes after the file is in place and needs both the argument and the employer's own
    // setting. Its failure does not change the result: the declaration is still reported as
    // written.
    if (integration > 0 && firm && firm->value(QStringLiteral("Entegrasyon")).toInt() != 0)
        (void)ps_xxx_aphbOtoEnt(cn, firm, year, month, history);  // its problems are in the history
    return AphbYazildi;
}

namespace {

// The shared services' history over the declaration's own list.
class AphbHistory : public quxor::MessageHistory
{
public:
    explicit AphbHistory(QStringList &lines) : lines_(lines) {}
    void add(const QString &text) override
    {
        // Compares with the lines already in the list, including those added by others, so a text
        // appears once however often a service reports it.
        if (!lines_.contains(text))
            lines_ << text;
    }

private:
    // A reference, not a copy: the list must live longer than this object, and additions are
    // visible to the owner at once.
    QStringList &lines_;
};

}  // namespace

bool ps_xxx_aphbOtoEnt(const qx::DbConnectionPtr &cn, const ClsVals *firm, int year, int month, QStringList &history)
{
    // The firm is dereferenced below, so null has to end here.
    if (!firm)
        return false;
    AphbHistory h(history);
    QList<QVariantMap> rows;
    QString why;
    if (!aphbRows(cn, "prs_aphbOtoEnt_select", {QStringLiteral("{month}"), QString::number(month)}, &rows, &why)) {
        h.add(why);
        return false;
    }
    // The amount is the first value of the first row, and no row counts as 0. The map is sorted by
    // field name, so if the query gave several columns, the one whose name sorts first would be
    // taken.
    const double amount = rows.isEmpty() || rows.front().isEmpty() ? 0.0 : rows.front().first().toDouble();
    QString folder, code;
    const QString taxCode = MdlQuxorGenel::gsOtoVergiKodu_str(*firm, folder, code, &h);
    // Without a tax code nothing is posted; the service was given the history to explain why.
    if (taxCode.isEmpty())
        return false;
    // Dated the 15th of the declared month itself: March 2024 is posted as 15.03.2024.
    return MdlQuxorGenel::OTOVergiIslemYaz(folder, code, taxCode, MdlQuxorGenel::OtoAphb, QDate(year, month, 15), amount, &h, 0);
}

}  // namespace MdlPrsRapor
