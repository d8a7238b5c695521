/*
 * Reads, checks and writes an employer's settings for the windows that edit them. One group of
 * functions works on values alone: it turns stored digit texts into ticks and back, or decides
 * from a card's values what may be edited. The other group reaches the databases and reports
 * failure through `ok` and `error` members, or through a false result with a Turkish message. Both
 * law lists end in `kanunlar`, which runs the prepared statement on the shared definitions and
 * maps its columns. The e-government options are read and written by loops over one table, whose
 * order is tied to a parallel list of struct fields.
 */
#include "prs/core/MdlPersonel_Isveren.h"

#include "prs/core/MdlPersonel_Tesvik.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include <QtCore/QLocale>

namespace MdlPersonel {

namespace {

const QString kSection = QStringLiteral("Personel");

// Builds the timesheet column of definition `n`, with the number padded to two digits: (true, 3)
// gives "EkOdeme_03" and (false, 12) gives "EkKesinti_12". There is no range check here, so
// callers keep `n` within 1..15.
QString ekKolon(bool odeme, int n)
{
    return QStringLiteral("%1_%2").arg(odeme ? QStringLiteral("EkOdeme") : QStringLiteral("EkKesinti")).arg(n, 2, 10, QLatin1Char('0'));
}

// Shared last step of `puKullanilanKanunlar` and `puHedefKanunlar`. `ok` becomes true only after
// the rows are mapped, so a caller can tell an empty list from a failed reading. A statement that
// could not be built passes its own error through and nothing is queried.
KanunListesi kanunlar(const Text &sql, const QVariantList &params)
{
    KanunListesi out;
    if (!sql.ok) {
        out.error = sql.error;
        return out;
    }
    const ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(2);
    if (!cn) {
        out.error = QStringLiteral("Teşvik kanunları için ortak veri dosyası açılamadı.");
        return out;
    }
    const ServiceDb::Rows r = ServiceDb::query(cn, sql.value, params);
    if (!r.ok) {
        out.error = QStringLiteral("Teşvik kanunları okunamadı: ") + r.error;
        return out;
    }
    // Columns are found by name, and a missing one gives index -1. The guards in the loop turn
    // that into 0 or an empty text, so a result without a rate column still lists the laws.
    const int id = r.columns.indexOf(QStringLiteral("RowId"));
    const int name = r.columns.indexOf(QStringLiteral("Adı"));
    const int sgk = r.columns.indexOf(QStringLiteral("Oran (SGK)"));
    const int gv = r.columns.indexOf(QStringLiteral("Oran (GV)"));
    for (const QVariantList &row : r.rows) {
        KanunSatiri k;
        k.rowId = id < 0 ? 0 : row.at(id).toLongLong();
        k.aciklama = name < 0 ? QString() : row.at(name).toString();
        k.oranSgk = sgk < 0 ? 0 : row.at(sgk).toDouble();
        k.oranGv = gv < 0 ? 0 : row.at(gv).toDouble();
        out.rows << k;
    }
    out.ok = true;
    return out;
}

// One row of the option table: `tick` picks the tick or the 0..2 reading in `eDevletDegeri`, and
// `def` stands in when the stored text is blank.
struct Secenek {
    const char *key;
    bool tick;
    int def;
    bool ownYear;  // in the employer-year database
};
// The order must match the pointer list in `secenekAlani`, because both are reached with the same
// index. A new option needs a row here, a pointer there and a higher limit in the two loops that
// stop at 5.
const Secenek kSecenekler[] = {
    {"SGK01", true, 1, false}, {"SGK02", false, 1, false}, {"ISKUR01", true, 1, false},
    {"ISKUR02", false, 1, false}, {"ISKUR03", true, 0, true},
};

// Maps a row index of `kSecenekler` to its field, so that reading and writing share one loop. `i`
// must be 0..4; it is not checked. The pointer refers into `s` and is valid as long as `s` is.
int *secenekAlani(EDevletSecenekleri &s, int i)
{
    int *const f[] = {&s.sgk01, &s.sgk02, &s.iskur01, &s.iskur02, &s.iskur03};
    return f[i];
}

}  // namespace

QString prWeekDayName_str(int day)
{
    // An empty name is the signal `prWeekDays_str` uses to skip a character. `digitValue()` gives
    // -1 for a character that is no digit, which ends here as well.
    if (day < 1 || day > 7)
        return QString();
    // Day 1 is Sunday; Qt counts Monday as 1 and Sunday as 7.
    return QLocale(QLocale::Turkish, QLocale::Turkey).dayName(day == 1 ? 7 : day - 1, QLocale::LongFormat);
}

// Keeps the order and the repeats of the text: "71" names Saturday before Sunday, and "11" names
// Sunday twice. Skipped characters leave no empty place between separators, because the join runs
// over the found names alone.
QString prWeekDays_str(const QString &digits, const QString &separator)
{
    QStringList names;
    for (const QChar c : digits)
        if (const QString n = prWeekDayName_str(c.digitValue()); !n.isEmpty())
            names << n;
    return names.join(separator);
}

// Unlike the name list, ticks forget order and repeats. "7171" sets places 0 and 6, and
// `tatilGunMetni` then writes "17".
std::array<bool, 7> tatilGunIsaretleri(const QString &digits)
{
    std::array<bool, 7> ticks{};
    for (const QChar c : digits)
        if (const int d = c.digitValue(); d >= 1 && d <= 7)
            ticks[size_t(d - 1)] = true;
    return ticks;
}

// The inverse of `tatilGunIsaretleri` in normal form: ascending digits, one per ticked day, and an
// empty text when nothing is ticked.
QString tatilGunMetni(const std::array<bool, 7> &ticks)
{
    QString out;
    for (int d = 1; d <= 7; ++d)
        if (ticks[size_t(d - 1)])
            out += QChar(u'0' + d);
    return out;
}

// Character i stands for month i + 1. A text shorter than twelve leaves the remaining months open,
// because the array starts all false, and characters past the twelfth are ignored. "011" locks
// February and March.
KilitAylari kilitAylari(const QString &lock)
{
    KilitAylari m{};
    for (int i = 0; i < 12 && i < lock.size(); ++i)
        m[size_t(i)] = lock.at(i) == u'1';
    return m;
}

// The result has twelve characters whatever the length of the text the months were read from, so a
// short stored text is filled up with "0" on the next save.
QString kilitMetni(const KilitAylari &months)
{
    QString out;
    for (bool locked : months)
        out += locked ? u'1' : u'0';
    return out;
}

// Rewrites all twelve places, so earlier ticks do not survive: month 3 locks places 0, 1 and 2 and
// opens the nine others. A `month` of 0 opens the whole year. This keeps the locked months one
// unbroken run from January.
void kilitKademe(KilitAylari &months, int month)
{
    for (int i = 0; i < 12; ++i)
        months[size_t(i)] = i < month;
}

EkKullanim puEkKullanim(const ServiceDb::Connection &cn, bool odeme)
{
    QX_TRACE("MdlPersonel", "puEkKullanim");
    EkKullanim out;
    QStringList maxes;
    // Fifteen MAX columns in one statement need one pass over the timesheets instead of fifteen.
    // Column position n - 1 in the result belongs to definition n, which the copy loop below
    // relies on.
    for (int n = 1; n <= 15; ++n)
        maxes << QStringLiteral("MAX(COALESCE([%1], 0))").arg(ekKolon(odeme, n));
    const ServiceDb::Rows r = ServiceDb::query(cn, QStringLiteral("SELECT ") + maxes.join(QStringLiteral(", ")) +
                                                       QStringLiteral(" FROM PRS_Puantaj"));
    if (!r.ok) {
        out.error = QStringLiteral("Puantajlardaki ek %1 tutarları okunamadı: ").arg(odeme ? QStringLiteral("ödeme") : QStringLiteral("kesinti")) + r.error;
        return out;
    }
    if (!r.rows.isEmpty())
        for (int n = 0; n < 15 && n < r.rows.first().size(); ++n)
            out.enBuyuk[size_t(n)] = r.rows.first().at(n).toDouble();
    out.ok = true;
    return out;
}

Amount puEkKullanim_dbl(const ServiceDb::Connection &cn, bool odeme, int n)
{
    Amount out;
    // The number goes into the column name, which cannot be bound as a parameter, so it is checked
    // before the statement is built.
    if (n < 1 || n > 15) {
        out.error = QStringLiteral("Ek tanım numarası 1 ile 15 arasında olmalıdır.");
        return out;
    }
    const ServiceDb::Rows r =
        ServiceDb::query(cn, QStringLiteral("SELECT MAX(COALESCE([%1], 0)) FROM PRS_Puantaj").arg(ekKolon(odeme, n)));
    if (!r.ok) {
        out.error = QStringLiteral("Puantajlardaki %1 tutarları okunamadı: ").arg(ekKolon(odeme, n)) + r.error;
        return out;
    }
    out.value = r.rows.isEmpty() ? 0 : r.rows.first().value(0).toDouble();
    out.ok = true;
    return out;
}

// `usage` is the amount read from the timesheets. When it is not 0 the name and the three base
// flags stay as they are and only the tick comes back, so a definition that timesheets still refer
// to keeps its meaning.
bool ekUygulaKapat(EkTanim &def, double usage)
{
    if (usage != 0) {
        def.uygula = true;
        return false;
    }
    def.uygula = false;
    def.adi.clear();
    def.ssk = def.gv = def.dv = false;
    return true;
}

// The permission `allow` governs the name for both kinds, but the base ticks for payments alone.
// For a deduction with `uygula` true and `allow` false, `adi` is false while `matrah` is true.
EkIzin ekDuzenlemeIzni(bool odeme, bool uygula, bool allow)
{
    EkIzin out;
    out.adi = uygula && allow;
    out.matrah = odeme ? out.adi : uygula;
    return out;
}

KanunListesi puKullanilanKanunlar(const ServiceDb::Connection &yearCn)
{
    QX_TRACE("MdlPersonel", "puKullanilanKanunlar");
    KanunListesi out;
    // A year file made before the broker's employee view has it built first.
    if (!yearCn || (!yearCn->tableExists(QStringLiteral("QUERY_Isci")) && mdlQuxorDB::prPrsROquery(yearCn) != 0)) {
        out.error = QStringLiteral("Personel görünümü (QUERY_Isci) kurulamadı.");
        return out;
    }
    const ServiceDb::Rows used =
        ServiceDb::query(yearCn, QStringLiteral("SELECT DISTINCT COALESCE([İndirim Kanunu], 0) FROM QUERY_Isci"));
    if (!used.ok) {
        out.error = QStringLiteral("Personelin indirim kanunları okunamadı: ") + used.error;
        return out;
    }
    // Id 0 stands for employees without a law, since the query turns a Null into 0. It sets
    // `none`, which is handed to the statement builder, and it also stays among the bound ids.
    bool none = false;
    QStringList marks;
    QVariantList ids;
    for (const QVariantList &r : used.rows) {
        const qint64 id = r.value(0).toLongLong();
        none = none || id == 0;
        marks << QStringLiteral("?");
        ids << id;
    }
    // An IN list without entries is not valid SQL, so a year without employees gets a condition
    // that matches nothing. Otherwise the number of marks equals the number of ids, because both
    // grow in the same loop.
    const QString condition = ids.isEmpty() ? QStringLiteral("WHERE ( 1 = 0 )")
                                            : QStringLiteral("WHERE ( RowId IN ( %1 ) )").arg(marks.join(QStringLiteral(", ")));
    return kanunlar(puIndKanunSql_str(none, condition), ids);
}

// `period` is bound twice, once against the start and once against the end, and both ends are
// inclusive. The compare works on text, which follows the calendar because "yyyy.mm" puts the year
// first and pads the month.
KanunListesi puHedefKanunlar(const QString &period)
{
    QX_TRACE("MdlPersonel", "puHedefKanunlar");
    // An open end of the validity holds every period.
    return kanunlar(puIndKanunSql_str(true, QStringLiteral("WHERE ( ( startDate IS NULL ) OR ( startDate = '' ) OR ( startDate <= ? ) ) "
                                                           "AND ( ( endDate IS NULL ) OR ( endDate = '' ) OR ( endDate >= ? ) )")),
                    {period, period});
}

// An empty `from` is a success with nothing changed and opens no transaction. `*changed` is set to
// 0 at once and gets the real count only after the commit, so a failed call never reports changed
// cards.
bool puKanunDonustur(const ServiceDb::Connection &yearCn, const QList<qint64> &from, qint64 to, QString *error, int *changed)
{
    QX_TRACE("MdlPersonel", "puKanunDonustur");
    if (changed)
        *changed = 0;
    if (from.isEmpty())
        return true;
    QStringList marks;
    // `to` has to be the first parameter because its mark stands in SET, ahead of the marks of the
    // IN list. An id of 0 in `from` catches the cards with a Null law too, through the COALESCE in
    // the condition.
    QVariantList params{to};
    for (qint64 id : from) {
        marks << QStringLiteral("?");
        params << id;
    }
    ServiceDb::Transaction unit(yearCn);
    if (!unit.isActive()) {
        if (error)
            *error = QStringLiteral("İndirim kanunları dönüştürülemedi: ") + unit.error();
        return false;
    }
    // `why` is filled by a failing statement. If it is still empty in the error branch, the commit
    // was what failed, and the transaction's own text is shown.
    QString why;
    int n = 0;
    if (!ServiceDb::exec(yearCn,
                         QStringLiteral("UPDATE PRS_Isci01 SET [İndirim Kanunu] = ? WHERE COALESCE([İndirim Kanunu], 0) IN ( %1 )")
                             .arg(marks.join(QStringLiteral(", "))),
                         params, &why, &n) ||
        !unit.commit()) {
        unit.rollback();
        if (error)
            *error = QStringLiteral("İndirim kanunları dönüştürülemedi: ") + (why.isEmpty() ? unit.error() : why);
        return false;
    }
    if (changed)
        *changed = n;
    return true;
}

int eDevletDegeri(const QVariant &value, bool tick)
{
    // A text converts to true unless it is empty, "0" or "false", and blanks around it defeat that
    // test. Comparing the trimmed text as well makes " 0 " come out as 0.
    if (tick) {
        const QString t = value.toString().trimmed().toLower();
        return value.toBool() && t != QStringLiteral("0") && t != QStringLiteral("false") ? 1 : 0;
    }
    // `toInt` refuses "1.5" and "abc" through `ok`, and a number outside 0..2 is refused by the
    // range test. Each of these becomes 0.
    bool ok = false;
    const int v = value.toString().trimmed().toInt(&ok);
    return ok && v >= 0 && v <= 2 ? v : 0;
}

bool puEDevletOku(EDevletSecenekleri &out, const ServiceDb::DbRef &yearDb, QString *error)
{
    QX_TRACE("MdlPersonel", "puEDevletOku");
    // The values are gathered in a local copy and handed over at the end, so a failure halfway
    // leaves the caller's `out` untouched.
    EDevletSecenekleri s;
    for (int i = 0; i < 5; ++i) {
        const Secenek &o = kSecenekler[i];
        bool ok = false;
        const QVariant v = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, kSection, QString::fromLatin1(o.key),
                                                   o.ownYear ? MdlQuxorGenel::PrmGivenDatabase : MdlQuxorGenel::PrmCommonDefinitions,
                                                   QString::number(o.def), o.ownYear ? yearDb : ServiceDb::DbRef(), &ok);
        if (!ok) {
            if (error)
                *error = QStringLiteral("E-Devlet seçeneği okunamadı: ") + QString::fromLatin1(o.key);
            return false;
        }
        // A blank value must be caught before `eDevletDegeri`, which would turn a blank list value
        // into 0, although SGK02 and ISKUR02 default to 1.
        const QString t = v.toString().trimmed();
        *secenekAlani(s, i) = t.isEmpty() ? o.def : eDevletDegeri(t, o.tick);
    }
    out = s;
    return true;
}

bool puEDevletYaz(const EDevletSecenekleri &in, const ServiceDb::DbRef &yearDb, QString *error)
{
    QX_TRACE("MdlPersonel", "puEDevletYaz");
    // `secenekAlani` hands out writable pointers, so the constant input is copied first. The
    // options are written one call at a time with no transaction around them here, and the loop
    // stops at the first one that fails.
    EDevletSecenekleri s = in;
    for (int i = 0; i < 5; ++i) {
        const Secenek &o = kSecenekler[i];
        bool ok = false;
        (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, kSection, QString::fromLatin1(o.key),
                                      o.ownYear ? MdlQuxorGenel::PrmGivenDatabase : MdlQuxorGenel::PrmCommonDefinitions,
                                      eDevletDegeri(*secenekAlani(s, i), o.tick), o.ownYear ? yearDb : ServiceDb::DbRef(), &ok);
        if (!ok) {
            if (error)
                *error = QStringLiteral("E-Devlet seçeneği kaydedilemedi: ") + QString::fromLatin1(o.key);
            return false;
        }
    }
    return true;
}

// `tag` remembers that the folder name was typed by hand. List name "A" fills the folder name with
// "A"; typing "B" there sets the tag, and a later list name "C" leaves "B" alone. Emptying the
// folder name clears the tag, so the next list name is copied again.
bool yeniFirmaDegisti(YeniIsveren &card, const QString &column)
{
    if (column == QStringLiteral("Kayıt Bölümü"))
        card.tag = card.kayitBolumu.isEmpty() ? QString() : QStringLiteral("Kendi Yazdıklarını Silme");
    else if (column == QStringLiteral("Liste Adı") && card.tag.isEmpty())
        card.kayitBolumu = card.listeAdi;
    return yeniFirmaTamam(card);
}

// Blanks alone do not count as filled in. The trimming serves this test only; the card keeps its
// texts as typed.
bool yeniFirmaTamam(const YeniIsveren &card)
{
    return !card.listeAdi.trimmed().isEmpty() && !card.kayitBolumu.trimmed().isEmpty() &&
           !card.parametreKodu.trimmed().isEmpty() && card.yil > 0;
}

// The upper end is not included: 2020 gives 2010 to 2029, twenty years.
QList<int> yeniIsverenYillari(int currentYear)
{
    QList<int> out;
    for (int y = currentYear - 10; y < currentYear + 10; ++y)
        out << y;
    return out;
}

QString puIsverenKlasor_str(const QString &kayitBolumu) { return mdlQuxorDB::puMukDirOf_str(4, kayitBolumu.trimmed()); }

// Answers true in doubt, so that a new employer is not put on a name that cannot be used.
bool puIsverenKlasorKullanilmis(const QString &kayitBolumu)
{
    const QString dir = puIsverenKlasor_str(kayitBolumu);
    if (dir.isEmpty())
        return true;  // no plain folder name: never taken as free
    // Without the final slash the path can also name a file, and a file of that name blocks
    // creating the folder just as an existing folder does.
    const QString bare = dir.endsWith(u'/') ? dir.chopped(1) : dir;
    return DbFiles::folderExists(dir) || DbFiles::exists(bare);
}

// Kinds 2, 3 and 5 can be linked, the same three that `puOtoEntInfo_lng` accepts. Kind 3 alone
// also opens the account codes and the first posting type. Another kind gets all flags false and
// an empty caption.
EntegrasyonKurali entegrasyonKurali(int moduleKind)
{
    EntegrasyonKurali k;
    const bool linked = moduleKind == 2 || moduleKind == 3 || moduleKind == 5;
    if (moduleKind == 2 || moduleKind == 5)
        k.aciklamaBaslik = QStringLiteral("Bağlantılı Firma Brüt Tutar");
    else if (moduleKind == 3)
        k.aciklamaBaslik = QStringLiteral("Bağlantılı Firma Fiş Açıklaması");
    k.baglantiSecilir = linked;
    k.hesapSecilir = moduleKind == 3;
    k.ilkTipSunulur = moduleKind == 3;
    return k;
}

// Names the fields only; the clearing is left to the caller. Once "Bağlantılı Firma" is empty,
// `puOtoEntInfo_lng` treats the employer as having no link.
QStringList entegrasyonTemizlenenler()
{
    return {QStringLiteral("Bağlantılı Firma"), QStringLiteral("Bağlantılı Firma Açıklama 1"),
            QStringLiteral("Bağlantılı Firma Özel Kod 1"), QStringLiteral("Bağlantılı Firma Özel Kod 2"),
            QStringLiteral("Bağlantılı Firma Özel Kod 3")};
}

}  // namespace MdlPersonel
