/*
 * Builds the bulk start and end notice batches for insured employees as XML. Rows come from
 * puXmlBildirgeSatirlari with dates and codes already turned to text, puXmlBildirgeOlustur writes
 * the ticked ones into a document, puXmlBildirgeKaydet puts that on disk, and
 * puXmlBildirgeBayrakSifirla clears the flags once the file exists. The XML_DOM writer takes no
 * handle, so its state is shared between calls, and the batch resets it before starting and on
 * leaving. Problems with the data go to a message list that withholds the XML, while read failures
 * return false with a text. The end batch may also have a timesheet calculated, which moves the
 * active month for a while.
 */
#include "prs/core/MdlPersonel_XmlBildirge.h"

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Hesap.h"
#include "prs/core/MdlPersonel_Hizmet.h"
#include "prs/core/MdlPersonel_PuanHazirla.h"
#include "prs/core/MdlPersonel_Puantaj.h"
#include "prs/core/MdlPrsAphb.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/MdlDomXml.h"
#include "common/helpers/ClsVals.h"
#include "common/helpers/TextCodec.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTool.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MessageHistory.h"

#include <QtCore/QDate>
#include <QtCore/QFileInfo>

namespace MdlPersonel {

namespace {

using namespace MdlDomXml;

constexpr int kMaxBeforeDay = 10;  // an exit is due from ten days before today

// Day numbers count from here: day 1 is 31.12.1899 and 45292 is 01.01.2024. Day 0 stands for "no
// date" throughout this code.
const QDate kDayZero(1899, 12, 30);

// Brings the forms a date can arrive in to one day number. Null and invalid values give 0, which
// the callers take as no date.
double bgGun(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
        return double(kDayZero.daysTo(v.toDate()));
    if (v.metaType().id() == QMetaType::QString) {
        const QDate d = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            return double(kDayZero.daysTo(d));
    }
    return v.toDouble();
}

QString bgTarih(const QVariant &v)
{
    const double d = bgGun(v);
    // The cast drops the time of day: 45292.75 still prints as 01.01.2024. Day 0 must become empty
    // text here, otherwise an unset date would be written as 30.12.1899 and pass as filled in.
    return d == 0 ? QString() : kDayZero.addDays(qint64(d)).toString(QStringLiteral("dd.MM.yyyy"));
}

// A code stored as a number: "" for none (0), else the digits, padded.
QString bgKod(const QVariant &v, int width)
{
    // Text that is not a whole number is returned trimmed and unpadded, and this is also how a
    // null value ends up as "".
    bool number = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&number);
    if (!number)
        return v.toString().trimmed();
    // With width 2, 7 becomes "07" and 0 becomes "", so a required code of 0 is reported as
    // missing by bgAttribute. A number wider than the width keeps its digits: 123 stays "123".
    return n == 0 ? QString() : QString::number(n).rightJustified(width, u'0');
}

// A null firm reads as empty text, so a missing employer shows up as messages about required
// values. The key is UTF-8 because the field names hold Turkish letters.
QString bgFirma(const ClsVals *firm, const char *key)
{
    return firm ? firm->value(QString::fromUtf8(key)).toString().trimmed() : QString();
}

// Opens each message of a batch with the employer's name, formatted to 15 characters, so that
// messages of several employers can be told apart.
QString bgIsverenEtiket(const ClsVals *firm)
{
    return mdlTool::TxtSpecialFormat(bgFirma(firm, "Adı") + u' ' + bgFirma(firm, "Soyadı"), 15, 0, QStringLiteral("..."))
           + u' ';
}

// Follows the employer label in messages about one employee; the row must carry AD and SOYAD under
// these upper-case keys.
QString bgPersonelEtiket(const XmlBildirgeSatir &row)
{
    return QString(10, u' ')
           + mdlTool::TxtSpecialFormat(row.value(QStringLiteral("AD")).toString().trimmed() + u' '
                                           + row.value(QStringLiteral("SOYAD")).toString().trimmed(),
                                       20, 0, QStringLiteral("..."))
           + u' ';
}

// The attribute rule: trimmed, a required empty value a message, cut to its length.
void bgAttribute(const QString &name, const QString &value, int maxLength, bool required, const QString &message,
                 quxor::MessageHistoryList &history)
{
    const QString v = value.trimmed();
    // An empty optional value leaves the attribute out of the element altogether instead of
    // writing it empty. An empty required one adds the message, which later withholds the whole
    // document.
    if (v.isEmpty()) {
        if (required)
            history.add(message);
        return;
    }
    // Too long a value is cut without a message: with maxLength 50, a name of 60 characters loses
    // its last ten. A maxLength of 0 means no cut.
    XML_DOM_Attribute(name, maxLength > 0 ? v.left(maxLength) : v);
}

// The zeros it starts with are a valid result: they are what gets written for a month that has no
// timesheet.
struct DonemDeger {
    qint64 belgeTuru = 0, eksikNeden = 0, eksikGun = 0;
    double ucret = 0, ikramiye = 0;
};

// The month's groups of (branch, missing reason) of the employee; 0 groups zeros.
bool bgDonem(const ServiceDb::Connection &cn, const QString &code, int month, QList<DonemDeger> *groups, QString *error)
{
    // COALESCE in both the select and the grouping puts null and 0 into the same group. Without
    // it, rows with an unset reason and rows with reason 0 would count as two groups and refuse
    // the batch.
    const ServiceDb::Rows r = ServiceDb::query(
        cn,
        QStringLiteral("SELECT COALESCE( [Sigorta Kolu], 0 ), COALESCE( [Eksik Gün Nedeni], 0 ), SUM( COALESCE( [Eksik Gün], 0 ) ), "
                       "SUM( COALESCE( [SSK Yalın Ücret], 0 ) ), SUM( COALESCE( [SSK Prim İkramiye], 0 ) ) FROM PRS_Puantaj "
                       "WHERE ( [Personel Kodu] = ? ) AND ( [Ait Olduğu Ay] = ? ) "
                       "GROUP BY COALESCE( [Sigorta Kolu], 0 ), COALESCE( [Eksik Gün Nedeni], 0 )"),
        {code, month});
    if (!r.ok) {
        if (error)
            *error = QStringLiteral("%1 kodlu personelin %2. ay puantajları okunamadı: %3").arg(code).arg(month).arg(r.error);
        return false;
    }
    // The order here must match the select list: branch, missing reason, missing days, wage,
    // bonus. Rows are appended, so the caller passes an empty list.
    for (const QVariantList &v : r.rows)
        groups->append({v.at(0).toLongLong(), v.at(1).toLongLong(), v.at(2).toLongLong(), v.at(3).toDouble(), v.at(4).toDouble()});
    return true;
}

// Two decimals with a point whatever the locale: 1234.5 becomes "1234.50".
QString bgTutar(double v) { return QString::number(v, 'f', 2); }

// Writes a complete element with its five attributes, zeros included, without going through
// bgAttribute. It has to be called while the employee's element is still open, so that it nests
// inside it.
void bgDonemYaz(const char *element, const DonemDeger &d)
{
    XML_DOM_Begin(QString::fromLatin1(element));
    XML_DOM_Attribute(QStringLiteral("BELGETURU"), QString::number(d.belgeTuru));
    XML_DOM_Attribute(QStringLiteral("EKSIKGUNNEDENI"), QString::number(d.eksikNeden));
    XML_DOM_Attribute(QStringLiteral("EKSIKGUNSAYISI"), QString::number(d.eksikGun));
    XML_DOM_Attribute(QStringLiteral("HAKEDILENUCRET"), bgTutar(d.ucret));
    XML_DOM_Attribute(QStringLiteral("PRIMIKRAMIYE"), bgTutar(d.ikramiye));
    XML_DOM_End();
}

// One period's values; several groups are refused, since one element holds one.
bool bgDonemDeger(const ServiceDb::Connection &cn, const QString &code, int month, int year, const QString &label,
                  quxor::MessageHistoryList &history, DonemDeger *out, QString *error)
{
    QList<DonemDeger> groups;
    if (!cn)
        return true;  // no file of that year: zeros
    if (!bgDonem(cn, code, month, &groups, error))
        return false;
    // The message alone is enough to refuse the batch, since the document is handed out only when
    // no message was added. The function still returns true, because this is a matter of data and
    // not a failed read.
    if (groups.size() > 1)
        history.add(label + QStringLiteral("%1 %2 döneminde birden fazla belge türü / eksik gün nedeni var; bildirge eksik olur!...")
                                .arg(mdlMainLibrary::monthNameTr(month))
                                .arg(year));
    // With several groups the last one is taken, but that value never leaves the program, as the
    // message above already holds the document back.
    if (!groups.isEmpty())
        *out = groups.constLast();
    return true;
}

}  // namespace

// One table drives three things: the grid's columns, the attribute names and their order in the
// document, and the rules for length and required values. The lists are static, so the returned
// reference stays valid.
const QList<XmlBildirgeKolon> &puXmlBildirgeKolonlari(int type)
{
    // Each key has to equal the upper-cased column name of the query, since puXmlBildirgeSatirlari
    // stores values under that name and the document looks them up by key. A key without a
    // matching column reads as empty, and is reported if it is required.
    static const QList<XmlBildirgeKolon> giris{
        {QStringLiteral("Checked"), QString(), 0, false, true, false},
        {QStringLiteral("TCKNO"), QStringLiteral("TC Kimlik no"), 11, true, true, false},
        {QStringLiteral("AD"), QStringLiteral("Adı"), 50, false, true, false},
        {QStringLiteral("SOYAD"), QStringLiteral("Soyadı"), 50, false, true, false},
        {QStringLiteral("ISEGIRISTARIHI"), QStringLiteral("Tarih"), 10, true, true, true},
        {QStringLiteral("SIGORTAKOLU"), QStringLiteral("Sigorta Kolu"), 2, true, false, false},
        {QStringLiteral("OZURLUKODU"), QStringLiteral("Özürlü Kodu"), 1, false, false, false},
        {QStringLiteral("OGRENIMKODU"), QStringLiteral("Öğrenim Kodu"), 1, false, false, false},
        {QStringLiteral("MEZUNIYETYILI"), QStringLiteral("Mezuniyet Yılı"), 4, false, false, false},
        {QStringLiteral("MEZUNIYETBOLUMU"), QStringLiteral("Mezuniyet Bölümü"), 100, false, false, false},
        {QStringLiteral("CSGBISKOLU"), QStringLiteral("Çlşma.Bkn.lığı İşkolu"), 2, false, false, false},
        {QStringLiteral("MESLEKKODU"), QStringLiteral("Meslek Kodu"), 7, true, false, false},
        {QStringLiteral("GOREVKODU"), QStringLiteral("Görev Kodu"), 1, true, false, false},
        {QStringLiteral("KODU"), QStringLiteral("KODU"), 0, false, false, false}};
    static const QList<XmlBildirgeKolon> cikis{
        {QStringLiteral("Checked"), QString(), 0, false, true, false},
        {QStringLiteral("TCKNO"), QStringLiteral("TC Kimlik no"), 11, true, true, false},
        {QStringLiteral("AD"), QStringLiteral("Adı"), 50, false, true, false},
        {QStringLiteral("SOYAD"), QStringLiteral("Soyadı"), 50, false, true, false},
        {QStringLiteral("ISTENCIKISTARIHI"), QStringLiteral("Tarih"), 10, true, true, true},
        {QStringLiteral("MESLEKKODU"), QStringLiteral("Meslek Kodu"), 7, true, false, false},
        {QStringLiteral("ISTENAYRILISNEDENI"), QStringLiteral("Ayrılış Nedeni"), 2, true, false, false},
        {QStringLiteral("CSGBISKOLU"), QStringLiteral("Çlşma.Bkn.lığı İşkolu"), 2, false, false, false},
        {QStringLiteral("KODU"), QStringLiteral("Kodu"), 0, false, false, false}};
    // Any type other than kXmlCikis gets the start columns; the query, flag and file-name choices
    // below divide the types in the same way.
    return type == kXmlCikis ? cikis : giris;
}

bool puXmlBildirgeSatirlari(const ServiceDb::Connection &cn, int type, const ClsVals *firm, double today,
                            QList<XmlBildirgeSatir> *rows, QString *error)
{
    const QString key = type == kXmlCikis ? QStringLiteral("prs_xmlCikis_select") : QStringLiteral("prs_xmlGiris_select");
    const QString text = MdlQuxorGenel::APP_query(key, {QStringLiteral("{ortak.wdb}"), mdlQuxorDB::puDbnameOrtakROinQuery_str()});
    if (text.isEmpty()) {
        if (error)
            *error = QStringLiteral("'%1' sorgusu bulunamadı.").arg(key);
        return false;
    }
    // The two limits are bound as parameters. With today at 45292, {fromLong} is 45282, ten days
    // earlier.
    const MdlQuxorGenel::BoundStatement st = MdlQuxorGenel::bindPlaceholders(
        text, {{QStringLiteral("{nowLong}"), today}, {QStringLiteral("{fromLong}"), today - kMaxBeforeDay}});
    const ServiceDb::Rows r = ServiceDb::query(cn, st.sql, st.params);
    if (!r.ok) {
        if (error)
            *error = QStringLiteral("'%1' sorgusu okunamadı: %2").arg(key, r.error);
        return false;
    }
    // The ministry branch belongs to the employer, so it is worked out once and copied into each
    // row: 7 becomes "07", and a missing or zero value becomes "".
    const QString branch = bgKod(firm ? firm->value(QStringLiteral("CSGBIskolu")) : QVariant(), 2);
    for (const QVariantList &v : r.rows) {
        XmlBildirgeSatir row;
        // Employees that are due start out ticked.
        row.insert(QStringLiteral("Checked"), true);
        for (int i = 0; i < r.columns.size(); ++i) {
            // Upper-casing makes the lookup independent of how the query spells its column names.
            const QString c = r.columns.at(i).toUpper();
            QVariant value = v.at(i);
            // Dates are turned to "dd.MM.yyyy" text here. puXmlBildirgeOlustur writes such text as
            // it stands and parses the exit date back from the same pattern, so the two formats
            // must stay alike.
            if (c == QStringLiteral("ISEGIRISTARIHI") || c == QStringLiteral("ISTENCIKISTARIHI"))
                value = bgTarih(value);
            else if (c == QStringLiteral("ISTENAYRILISNEDENI") || c == QStringLiteral("SIGORTAKOLU")
                     || c == QStringLiteral("GOREVKODU"))
                value = bgKod(value, c == QStringLiteral("GOREVKODU") ? 1 : 2);
            else
                value = value.isNull() ? QString() : value.toString().trimmed();
            row.insert(c, value);
        }
        // Set after the column loop, so it replaces a column of the same name should the query
        // return one.
        row.insert(QStringLiteral("CSGBISKOLU"), branch);
        // Rows are added to what the list already holds; it is not cleared here.
        rows->append(row);
    }
    return true;
}

bool puXmlBildirgeOlustur(int type, const ClsVals *firm, const QList<XmlBildirgeSatir> &ticked, const ServiceDb::Connection &cn,
                          int year, const QString &folder, bool buildTimesheets, XmlBildirgeSonuc *out, QString *error)
{
    *out = XmlBildirgeSonuc();
    // Nothing ticked is a success with empty xml and no messages, so a caller has to look at xml
    // before saving.
    if (ticked.isEmpty())
        return true;
    const bool end = type == kXmlCikis;
    quxor::MessageHistoryList history;
    const QString employer = bgIsverenEtiket(firm);
    // Clears whatever an earlier document left in the shared writer; leftovers would otherwise end
    // up in front of this one.
    XML_DOM_Reset();
    XML_DOM_Header();
    XML_DOM_Begin(end ? QStringLiteral("SGK4AISTENCIKIS") : QStringLiteral("SGK4AISEGIRIS"));
    XML_DOM_Begin(QStringLiteral("ISYERI"));
    QString sicil = puIsverenSicilno_str(firm, QString(), true, false, false);
    // A registration number made up of zeros alone counts as missing: removing the zeros from
    // "0000" leaves nothing, so the text is emptied and the required check reports it.
    if (QString(sicil).remove(u'0').isEmpty())
        sicil.clear();
    bgAttribute(QStringLiteral("ISYERISICIL"), sicil, 21, true, employer + QStringLiteral("İşyeri sicilno hatalı!..."), history);
    bgAttribute(QStringLiteral("ISYERIARACINO"), bgFirma(firm, "( SSK SİCİL NO ) Aracı Kodu"), 3, true,
                employer + (end ? QStringLiteral("İşyeri aracıno hatalı!...") : QStringLiteral("İşyeri aracı hatalı!...")), history);
    bgAttribute(QStringLiteral("ISYERIUNVAN"), bgFirma(firm, "Adı") + u' ' + bgFirma(firm, "Soyadı"), 250, false, QString(),
                history);
    // The branch address goes before the main address, which is used only when the branch one is
    // empty.
    const QString branchAddress = bgFirma(firm, "Şube Adresi");
    bgAttribute(QStringLiteral("ISYERIADRES"), branchAddress.isEmpty() ? bgFirma(firm, "Adres") : branchAddress, 200, false,
                QString(), history);
    XML_DOM_End();
    XML_DOM_Begin(QStringLiteral("SIGORTALILAR"));
    const QList<XmlBildirgeKolon> &cols = puXmlBildirgeKolonlari(type);
    // Leaves the batch after a failed read. The writer is reset first, so the half-built document
    // does not stay in the shared state, and *out keeps no xml and no messages.
    const auto fail = [&](const QString &why) {
        XML_DOM_Reset();
        if (error)
            *error = why;
        return false;
    };
    // A faulty row does not stop the loop. The messages of the remaining employees are gathered
    // too, so the user sees them in one go.
    for (const XmlBildirgeSatir &row : ticked) {
        const QString label = employer + bgPersonelEtiket(row);
        const QString code = row.value(QStringLiteral("KODU")).toString();
        XML_DOM_Begin(QStringLiteral("SIGORTALI"));
        for (const XmlBildirgeKolon &c : cols) {
            // The tick and the employee code serve the grid and the database and have no place in
            // the document.
            if (c.key == QStringLiteral("Checked") || c.key == QStringLiteral("KODU"))
                continue;
            const QVariant v = row.value(c.key);
            // A date held as text is written unchanged; other types go through bgTarih. Both
            // routes give "dd.MM.yyyy" for rows built by puXmlBildirgeSatirlari.
            bgAttribute(c.key, c.date ? (v.metaType().id() == QMetaType::QString ? v.toString() : bgTarih(v)) : v.toString(),
                        c.maxLength, c.required, label + c.caption + QStringLiteral(" hatalı!..."), history);
        }
        if (end) {
            const QVariant exitValue = row.value(QStringLiteral("ISTENCIKISTARIHI"));
            const QDate exit = exitValue.metaType().id() == QMetaType::QString
                                   ? QDate::fromString(exitValue.toString().trimmed(), QStringLiteral("dd.MM.yyyy"))
                                   : kDayZero.addDays(qint64(bgGun(exitValue)));
            DonemDeger previous, current;
            // An unset exit value turns into day 0, which is a valid QDate, so isValid alone would
            // let it pass. Without a usable date neither period is read and both elements are
            // written with zeros.
            if (exit.isValid() && bgGun(exit) > 0) {
                // Only the month and year of this date are used. For an exit on 15.01.2024 it is
                // 12.2023, so the wages come from the 2023 file; for 31.03.2024 it is 02.2024.
                const QDate before = exit.addMonths(-1);
                ServiceDb::Connection source = cn;
                if (before.year() != year) {
                    const QString path = folder + QString::number(before.year()) + QStringLiteral("prs.wdb");
                    qx::DbStatus st;
                    const bool there = DbFiles::exists(path, &st);
                    // A file that is not there is no error and gives zeros, but a search that
                    // itself failed must stop the batch, or real wages would be written as zeros.
                    if (!there && !st.message.isEmpty())
                        return fail(QStringLiteral("'%1' yılı dosyası aranamadı: %2").arg(before.year()).arg(st.message));
                    // An empty connection makes bgDonemDeger leave the values at zero. Without
                    // this line the open file would be read for a year it does not hold.
                    source = ServiceDb::Connection();
                    if (there) {
                        QString why;
                        source = ServiceDb::resolve(ServiceDb::DbRef(path), nullptr, &why);
                        if (!source)
                            return fail(QStringLiteral("'%1' yılı dosyası açılamadı: %2").arg(before.year()).arg(why));
                    }
                }
                QString why;
                if (!bgDonemDeger(source, code, before.month(), before.year(), label, history, &previous, &why))
                    return fail(why);
                // This first read only finds out whether the exit month has a timesheet at all;
                // the values are read again below, after one may have been made.
                QList<DonemDeger> groups;
                if (!bgDonem(cn, code, exit.month(), &groups, &why))
                    return fail(why);
                // A timesheet is made only if the month has none and the exit lies in the year of
                // cn. A failure adds a message, so the batch is refused even though the loop goes
                // on.
                if (groups.isEmpty() && buildTimesheets && exit.year() == year) {
                    // A timesheet that cannot be made leaves the month at zeros; the reason is kept.
                    if (!ps_xxx_Puantaj(code, exit.month(), cn, &why))
                        history.add(label + why);
                }
                // Reads the month afresh, so a timesheet saved just above is included. It is also
                // here that several groups are reported.
                if (!bgDonemDeger(cn, code, exit.month(), exit.year(), label, history, &current, &why))
                    return fail(why);
            }
            bgDonemYaz("ONCEKIDONEM", previous);
            bgDonemYaz("BULUNDUGUMUZDONEM", current);
        }
        XML_DOM_End();
        // Codes are collected even when the batch ends up refused, so flags may be cleared only
        // for a batch whose xml was filled and saved.
        out->codes << code;
    }
    XML_DOM_End();
    XML_DOM_End();
    // The text has to be fetched before the reset, which empties the writer.
    const QString xml = XML_DOM_Result();
    XML_DOM_Reset();
    out->messages = history.texts;
    // A single message is enough to keep xml empty.
    if (out->messages.isEmpty())
        out->xml = xml;
    return true;
}

bool puXmlBildirgeBayrakSifirla(const ServiceDb::Connection &cn, int type, const QStringList &codes, QString *error)
{
    if (codes.isEmpty())
        return true;
    // One unit for the whole list: an early return below leaves it uncommitted, so the flags of a
    // batch are cleared together or not at all.
    ServiceDb::Transaction unit(cn);
    if (!unit.isActive()) {
        if (error)
            *error = QStringLiteral("İşlem başlatılamadı: ") + unit.error();
        return false;
    }
    const QString sql = type == kXmlCikis ? QStringLiteral("UPDATE PRS_Isci01 SET [E-Çıkış] = 0 WHERE Kodu = ?")
                                          : QStringLiteral("UPDATE PRS_Isci01 SET [E-Giriş] = 0 WHERE Kodu = ?");
    for (const QString &code : codes) {
        QString why;
        if (!ServiceDb::exec(cn, sql, {code}, &why)) {
            if (error)
                *error = QStringLiteral("%1 kodlu personelin bildirge işareti silinemedi: %2").arg(code, why);
            return false;
        }
    }
    if (!unit.commit()) {
        if (error)
            *error = QStringLiteral("Kaydedilemedi: ") + unit.error();
        return false;
    }
    return true;
}

XmlKayit puXmlBildirgeKaydet(const ClsVals *firm, const QString &namePart, const QString &folder, int type,
                             const QString &xml, const std::function<bool(const QString &)> &overwrite, QString *path,
                             QString *error)
{
    // The file-name rule has its own numbers: the end batch (type 3) is kind 2 and the start batch
    // (type 2) is kind 1.
    const QString file = MdlPrsRapor::pf_str_xmlDosyaAdi(firm, namePart, folder, type == kXmlCikis ? 2 : 1);
    if (file.isEmpty()) {
        if (error)
            *error = QStringLiteral("XML klasörü oluşturulamadı: ") + folder;
        return XmlKaydedilemedi;
    }
    // Set before the question below, so the caller knows the name even when the file is kept or
    // the write fails.
    if (path)
        *path = file;
    // Without an overwrite callback an existing file is kept. ps_xxx_aphb_new does the opposite
    // and replaces it in that case.
    if (QFileInfo::exists(file) && (!overwrite || !overwrite(file)))
        return XmlUzerineYazilmadi;
    if (!MdlPrsRapor::aphbSave(file, qx::encodeIso88599(xml + QStringLiteral("\r\n")), error))
        return XmlKaydedilemedi;
    return XmlKaydedildi;
}

bool ps_xxx_Puantaj(const QString &code, int month, const ServiceDb::Connection &cn, QString *error)
{
    // The active month is state shared with the timesheet code, so it is remembered here and must
    // be put back on success and failure alike.
    const qint16 before = MdlQuxorGenel::MinMaxDate().month;
    puAktifAyAyarla(MdlQuxorGenel::MinMaxDateDefMonth(qint16(month), true));
    bool ok = false;
    {
        // The inner block makes the unit end, committed or not, before the active month is moved
        // back.
        ServiceDb::Transaction unit(cn);
        Record row;
        HesapKayitlari records;
        quxor::MessageHistoryList notes;
        QString why;
        // The steps run in order and stop at the first that fails: prepare the row, calculate it,
        // save it. The commit is reached only when all three succeeded.
        if (!unit.isActive())
            why = unit.error();
        else if (puPuanRsHazirla_bln(code, 0, false, &row, 1, cn, 0, ServiceDb::Connection(), &notes, &why)
                 && puPuanRsIsle_bln(row, 0, records, cn, &notes, &why) && puPuantajKaydet(cn, row, &why))
            ok = unit.commit();
        // A step can fail with notes but no error text; the notes are then joined, so the reason
        // does not get lost.
        if (!ok && error)
            *error = QStringLiteral("%1. ay puantajı yapılamadı: %2")
                         .arg(month)
                         .arg(why.isEmpty() ? notes.texts.join(QStringLiteral(" ")) : why);
    }
    puAktifAyAyarla(before);
    return ok;
}

}  // namespace MdlPersonel
