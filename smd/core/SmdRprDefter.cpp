/*
 * Turns the expense and income books into the data of the printed ledger. prDeactivatedValues sums
 * up what lies before the range; the result gives prReport2page_bln its starting numbers and
 * degiskenler its carry variables. The stacked layout goes through prReport1page_bln and is read
 * back with altSorgu, while the side-by-side layout calls prReport2pageFill once per sub-range and
 * keeps two running counters between the calls. Both read the books first and create the work
 * database afterwards.
 */
#include "smd/core/SmdRprDefter.h"

#include "isl/ortak/core/RaporDb.h"

#include "common/data/DbSchema.h"
#include "common/data/DbStatements.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <cmath>

namespace SmdRprDefter {
namespace {

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

using RaporDb::kolon;

double gun(const QDate &d) { return qx::dayNumber(d); }
// The sum over no rows is Null, which becomes 0 here.
double tutar(const QVariant &v) { return mdlMainLibrary::gf_dbl_round(v.toDouble(), 2); }
using DefterDokum::ayOf;

}  // namespace


// The comparison is strict: rows dated on `ilk` itself belong to the printed range. The result is
// built in a local and copied at the end, so `d` keeps its old values on a failure.
bool prDeactivatedValues(const ServiceDb::Connection &cn, const QDate &ilk, int gdrIlkSira, int glrIlkSira, Devir *d,
                         QString *error)
{
    QX_TRACE("FrmSmdRprDefter", "prDeactivatedValues");
    qx::DbRows gider, gelir;
    qx::DbStatus st;
    if (!DbStatements::rows(cn,
                            QStringLiteral("SELECT COUNT(*), SUM(Giderler), SUM([Kdv Tutar1]) FROM SMD_Gider "
                                           "WHERE ( Kontrol = True ) AND ( Tarih < ? )"),
                            {gun(ilk)}, &gider, &st))
        return fail(error, QStringLiteral("Gider kayıtlarının devri okunamadı: ") + st.message);
    if (!DbStatements::rows(cn,
                            QStringLiteral("SELECT COUNT(*), SUM([Brüt Tutar]), SUM([Stopaj Tutar]), SUM([Kdv Tutar1]) FROM SMD_Gelir "
                                           "WHERE ( Kontrol = True ) AND ( Tarih < ? )"),
                            {gun(ilk)}, &gelir, &st))
        return fail(error, QStringLiteral("Gelir kayıtlarının devri okunamadı: ") + st.message);
    double acilis = 0;
    if (!DefterDokum::devirKdv(cn, &acilis, error))
        return false;
    const QVariantList g = gider.rows.empty() ? QVariantList() : gider.rows.front();
    const QVariantList l = gelir.rows.empty() ? QVariantList() : gelir.rows.front();
    Devir r;
    // Gives the last number used before the range. With a first number of 5 and 3 earlier rows it
    // is 4 + 3 = 7, and the next row becomes 8; without a first number it is 0 + 3 = 3.
    r.gdrSiraNo = (gdrIlkSira > 0 ? gdrIlkSira - 1 : 0) + g.value(0).toInt();
    r.glrSiraNo = (glrIlkSira > 0 ? glrIlkSira - 1 : 0) + l.value(0).toInt();
    r.gdrStn2 = tutar(g.value(1));
    // The opening VAT is added before rounding, so the sum is rounded once. It enters the expense
    // side alone.
    r.gdrStn3 = mdlMainLibrary::gf_dbl_round(g.value(2).toDouble() + acilis, 2);
    r.glrStn1 = tutar(l.value(1));
    r.glrStn2 = tutar(l.value(2));
    r.glrStn3 = tutar(l.value(3));
    *d = r;
    return true;
}

// With priority 1 the higher `Tip` comes first, otherwise the lower. Priority 1 with `harmanla`
// gives "AyGrup, Tip DESC, Tarih, [Evrak No]", so the kinds alternate month by month instead of
// following each other over the whole range.
QString siralama(int oncelik, bool harmanla)
{
    const QString tip = oncelik == 1 ? QStringLiteral("Tip DESC") : QStringLiteral("Tip");
    return (harmanla ? QStringLiteral("AyGrup, ") : QString()) + tip + QStringLiteral(", Tarih, [Evrak No]");
}

QString altSorgu(const Secenek &s)
{
    return QStringLiteral("SELECT * FROM prReport1page_bln ORDER BY ") + siralama(s.oncelik, s.harmanla);
}

QString prReport1page_bln(const ServiceDb::Connection &cn, const QDate &ilk, const QDate &son, bool aylik, QString *error)
{
    QX_TRACE("FrmSmdRprDefter", "prReport1page_bln");
    qx::DbRows gelir, gider;
    if (!DefterDokum::defterleriOku(cn,
                                    QStringLiteral("SELECT Tarih, [Evrak No], [Açıklama], Giderler, [Kdv Tutar1] FROM SMD_Gider "
                                                   "WHERE ( Kontrol = True ) AND ( Tarih BETWEEN ? AND ? )"),
                                    QStringLiteral("SELECT Tarih, [Evrak No], [Açıklama], [Brüt Tutar], [Stopaj Tutar], [Kdv Tutar1] "
                                                   "FROM SMD_Gelir WHERE ( Kontrol = True ) AND ( Tarih BETWEEN ? AND ? )"),
                                    {gun(ilk), gun(son)}, &gider, &gelir, error))
        return QString();
    std::vector<QVariantList> satirlar;
    satirlar.reserve(gelir.rows.size() + gider.rows.size());
    // Without monthly grouping all rows get group 1, so ordering by group changes nothing.
    const auto grup = [aylik](const QVariant &t) { return aylik ? ayOf(t) : 1; };
    // The seventh value tells the books apart, 1 for income and 0 for expense. The three amounts
    // are gross, withholding and VAT.
    for (const auto &r : gelir.rows)
        satirlar.push_back({r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5), 1, grup(r.value(0))});
    // An expense has 0 in the first amount column and its own amount in the second, the same
    // places as gdrStn1 and gdrStn2 of the carry.
    for (const auto &r : gider.rows)
        satirlar.push_back({r.value(0), r.value(1), r.value(2), 0.0, r.value(3), r.value(4), 0, grup(r.value(0))});
    return RaporDb::yeni(
        [&](const qx::DbConnectionPtr &work, qx::DbStatus *s) {
            return DefterDokum::altTabloYaz(work, QStringLiteral("prReport1page_bln"), satirlar, s);
        },
        error);
}

// Appends to `lines` without clearing it. The books are read before a counter moves, so a failed
// read leaves both the counters and the lines as they were.
bool prReport2pageFill(const ServiceDb::Connection &cn, const QDate &ilk, const QDate &son, bool aylik, int *gdrSayac,
                       int *glrSayac, std::vector<QVariantList> *lines, QString *error)
{
    qx::DbRows gider, gelir;
    const QString kosul = QStringLiteral("WHERE ( Kontrol = True ) AND ( RowID > 0 ) AND ( Tarih BETWEEN ? AND ? ) "
                                         "ORDER BY Tarih, [Açıklama], [Evrak No]");
    if (!DefterDokum::defterleriOku(
            cn, QStringLiteral("SELECT Tarih, [Evrak No], [Açıklama], Giderler, [Kdv Tutar1] FROM SMD_Gider ") + kosul,
            QStringLiteral("SELECT Tarih, [Evrak No], [Açıklama], [Brüt Tutar], [Kdv Tutar1], [Stopaj Tutar] FROM SMD_Gelir ") + kosul,
            {gun(ilk), gun(son)}, &gider, &gelir, error))
        return false;
    // The longer book sets the number of lines. Three expenses and one income give three lines,
    // the last two with empty income cells. At least one side is present on each line, so the
    // month is set.
    const size_t n = std::max(gider.rows.size(), gelir.rows.size());
    const QVariant bos;
    const auto metin = [](const QVariant &v) { return v.isNull() ? QString() : v.toString(); };
    for (size_t i = 0; i < n; ++i) {
        QVariantList line(14);
        int ay = 0;
        if (i < gider.rows.size()) {
            const QVariantList &r = gider.rows[i];
            // The counter holds the last number given and is raised first: from a carry of 7 the
            // first row gets 8.
            line[0] = ++*gdrSayac;
            line[1] = r.value(0);
            line[2] = metin(r.value(1));
            line[3] = metin(r.value(2));
            line[4] = r.value(3);
            line[5] = r.value(4);
            ay = ayOf(r.value(0));
        }
        // The amounts come as gross, VAT and withholding, as the select above names them; the
        // stacked book has the last two the other way round.
        if (i < gelir.rows.size()) {
            const QVariantList &r = gelir.rows[i];
            line[6] = ++*glrSayac;
            line[7] = r.value(0);
            line[8] = metin(r.value(1));
            line[9] = metin(r.value(2));
            line[10] = r.value(3);
            line[11] = r.value(4);
            line[12] = r.value(5);
            ay = ayOf(r.value(0));
        }
        line[13] = aylik ? QVariant(ay) : bos;
        lines->push_back(std::move(line));
    }
    return true;
}


// The leading 0 or 1 keeps the equal names of the expense and income sides apart. The order must
// match both the indexes used in prReport2pageFill and the type list in prReport2page_bln.
QStringList yanKolonlar()
{
    return {QStringLiteral("0Sıra No"),   QStringLiteral("0Tarih"),   QStringLiteral("0Evrak No"), QStringLiteral("0Açıklama"),
            QStringLiteral("0Gider"),     QStringLiteral("0Kdv"),     QStringLiteral("1Sıra No"),  QStringLiteral("1Tarih"),
            QStringLiteral("1Evrak No"),  QStringLiteral("1Açıklama"), QStringLiteral("1Brüt Tutar"), QStringLiteral("1Kdv"),
            QStringLiteral("1Stopaj"),    QStringLiteral("AyGrup")};
}

QString prReport2page_bln(const ServiceDb::Connection &cn, const QDate &ilk, const QDate &son, bool aylik, const Devir &d,
                          QString *error)
{
    QX_TRACE("FrmSmdRprDefter", "prReport2page_bln");
    int gdr = d.gdrSiraNo, glr = d.glrSiraNo;
    std::vector<QVariantList> lines;
    // Pairing starts afresh in each sub-range. If January has three expenses and one income,
    // February's first income stands beside February's first expense, not beside January's second.
    // The numbers run on.
    for (const auto &[a, b] : DefterDokum::aralar(ilk, son, aylik))
        if (!prReport2pageFill(cn, a, b, aylik, &gdr, &glr, &lines, error))
            return QString();
    const QStringList cols = yanKolonlar();
    const char *const types[] = {"INT", "DATE", "TXT", "TXT", "DBL", "DBL", "INT", "DATE", "TXT", "TXT", "DBL", "DBL", "DBL", "INT"};
    std::vector<qx::DbColumnInfo> defs;
    // Wrapped in QByteArray because comparing two plain char pointers would compare addresses, not
    // text.
    for (int i = 0; i < cols.size(); ++i)
        defs.push_back(kolon(cols.at(i), types[i], QByteArray(types[i]) == "TXT" ? 255 : 0));
    const QString table = QStringLiteral("Defter_YanYana");
    return RaporDb::yeni(
        [&](const qx::DbConnectionPtr &work, qx::DbStatus *s) {
            return qx::createTable(work, table, defs, s) && DbStatements::insertRows(work, table, cols, lines, s);
        },
        error);
}

// The stacked rows carry no sequence number, so the template gets the starting ones here. Side by
// side the numbers are already in the rows, counted on from the carry, and the variables are 0.
QList<QPair<QString, QVariant>> degiskenler(const Devir &d, bool alt, bool resmi, const Firma &f)
{
    return {{QStringLiteral("_Dvr_GdrSiraNo"), alt ? d.gdrSiraNo : 0},
            {QStringLiteral("_Dvr_GdrStn1"), d.gdrStn1},
            {QStringLiteral("_Dvr_GdrStn2"), d.gdrStn2},
            {QStringLiteral("_Dvr_GdrStn3"), d.gdrStn3},
            {QStringLiteral("_Dvr_GlrSiraNo"), alt ? d.glrSiraNo : 0},
            {QStringLiteral("_Dvr_GlrStn1"), d.glrStn1},
            // Side by side the income VAT stands before the withholding.
            {QStringLiteral("_Dvr_GlrStn2"), alt ? d.glrStn2 : d.glrStn3},
            {QStringLiteral("_Dvr_GlrStn3"), alt ? d.glrStn3 : d.glrStn2},
            {QStringLiteral("_Firma1"), f.adi},
            {QStringLiteral("_Firma2"), f.soyadi},
            {QStringLiteral("_Vergi1"), f.vergiDaire},
            {QStringLiteral("_Vergi2"), f.vergiNo},
            {QStringLiteral("_ISZebra"), resmi ? 0 : 1},
            {QStringLiteral("_ALT_YAN"), alt ? QStringLiteral("ALT") : QStringLiteral("YAN")}};
}

}  // namespace SmdRprDefter
