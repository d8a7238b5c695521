/*
 * Gathers the counted rows of the expense and income books for a date range and writes them into a
 * fresh copy of the print template. DevirAL comes first: the row numbers and sums it returns start
 * the numbering of Dokum_YanYana and reach the template through degiskenler. The
 * one-under-the-other layout stores its rows unsorted and leaves the order to altSorgu, while the
 * side-by-side layout sorts, numbers and pairs them before they are written. A failure travels
 * back as false or an empty path, with the reason in `error`.
 */
#include "isl/core/IslRprDefter.h"

#include "isl/ortak/core/RaporDb.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"

#include <cmath>

namespace IslRprDefter {
namespace {

// Returns false so that a bool function can set the reason and leave in one statement. `error` may
// be null; the reason is then dropped.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The statements compare Tarih with a number, so a date is bound as its day number.
double gun(const QDate &d) { return qx::dayNumber(d); }
double yuvarla(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }
using DefterDokum::ayOf;
QString metin(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

// Both names are also written out in statements further down, in altSorgu and in the DELETE of
// Dokum_YanYana; a rename has to reach those too.
const QString kAltTablo = QStringLiteral("Dokum_AltAlta");
const QString kYanTablo = QStringLiteral("Defter_YanYana");

// A new copy of the template isl_tmp under a ".Dft" name, or "" with the reason.
QString sablonKopya(const ServiceDb::Connection &cn, QString *error)
{
    const QString tpl = mdlQuxorDB::puIslTmpTemplate_str();
    // Checked before copying so that a missing template gets a message with its path instead of
    // the general one below.
    if (!qx::DbConnection::exists(tpl, mdlDBVersion::engine())) {
        fail(error, QStringLiteral("'%1' Dosyası Bulunamadı.").arg(tpl));
        return QString();
    }
    // The empty list means that no table of the year file is named for copying; the callers fill
    // the table they need afterwards.
    const QString made = mdlQuxorDB::puStkRprTmpFilename_str(cn, {}, tpl, QStringLiteral(".Dft"));
    if (made.isEmpty()) {
        const QString e = mdlDatabaseAdo::DBLastError();
        fail(error, e.isEmpty() ? QStringLiteral("Geçici döküm veritabanı oluşturulamadı.") : e);
    }
    return made;
}

}  // namespace

// The comparison is strictly before `ilk`, so a row dated on `ilk` belongs to the printout and is
// not carried as well. `*d` is assigned after the last read has succeeded; on failure the caller's
// figures stay as they were.
bool DevirAL(const ServiceDb::Connection &cn, const QDate &ilk, int gdrIlkSira, int glrIlkSira, Devir *d, QString *error)
{
    QX_TRACE("FrmIslRprDefter", "DevirAL");
    qx::DbRows gider, gelir, grup;
    qx::DbStatus st;
    if (!DbStatements::rows(cn,
                            QStringLiteral("SELECT COUNT(*), SUM(Giderler), SUM([Mal Alış]), SUM([Kdv Tutar1]), SUM([Kdv Tutar2]) "
                                           "FROM ISL_Gider WHERE ( RowID > 0 ) AND ( Kontrol = True ) AND ( Tarih < ? )"),
                            {gun(ilk)}, &gider, &st))
        return fail(error, QStringLiteral("Gider kayıtlarının devri okunamadı: ") + st.message);
    if (!DbStatements::rows(cn,
                            QStringLiteral("SELECT COUNT(*), SUM([Diğer Gelirler]), SUM([Mal Satışları]), SUM([Kdv Tutar1]), "
                                           "SUM([Kdv Tutar2]) FROM ISL_Gelir WHERE ( Kontrol = True ) AND ( Tarih < ? )"),
                            {gun(ilk)}, &gelir, &st))
        return fail(error, QStringLiteral("Gelir kayıtlarının devri okunamadı: ") + st.message);
    // The group openings have no date, so they are added in full whatever `ilk` is.
    if (!DbStatements::rows(cn, QStringLiteral("SELECT SUM([Dönem Başı Sütun1]), SUM([Dönem Başı Sütun2]) FROM ISL_Grup"), {},
                            &grup, &st))
        return fail(error, QStringLiteral("Grupların dönem başı tutarları okunamadı: ") + st.message);
    double kdv = 0;
    if (!DefterDokum::devirKdv(cn, &kdv, error))
        return false;
    // Guards against an empty result: value(i) of an empty list is an invalid variant, which
    // converts to 0, as does the null SUM of a book without earlier rows.
    const auto first = [](const qx::DbRows &r) { return r.rows.empty() ? QVariantList() : QVariantList(r.rows.front()); };
    const QVariantList g = first(gider), l = first(gelir), o = first(grup);
    Devir r;
    // The first row number counts as one row already to come, hence the minus 1. With a first
    // number of 5 and 12 earlier rows, ng is 4 + 12 = 16 and the next printed row gets 17.
    r.ng = (gdrIlkSira > 0 ? gdrIlkSira - 1 : 0) + g.value(0).toInt();
    r.nl = (glrIlkSira > 0 ? glrIlkSira - 1 : 0) + l.value(0).toInt();
    r.s1 = yuvarla(g.value(1).toDouble() + o.value(0).toDouble());
    r.s2 = yuvarla(g.value(2).toDouble() + o.value(1).toDouble());
    // Both VAT columns make one figure. The carried VAT goes to the expense side alone; t3 below
    // has no such part.
    r.s3 = yuvarla(g.value(3).toDouble() + g.value(4).toDouble() + kdv);
    r.t1 = yuvarla(l.value(1).toDouble());
    r.t2 = yuvarla(l.value(2).toDouble());
    r.t3 = yuvarla(l.value(3).toDouble() + l.value(4).toDouble());
    *d = r;
    return true;
}

// Tip is 0 for expense and 1 for income, so priority 1 sorts Tip downwards to put income first,
// and any other value puts expense first. `harmanla` sets AyGrup before Tip, which lists both
// books month by month; on a table filled without `aylik` AyGrup is 1 in every row and this makes
// no difference.
QString altSorgu(int oncelik, bool harmanla)
{
    QString order;
    if (oncelik != 1)
        order = harmanla ? QStringLiteral("ORDER BY  D.AyGrup, D.Tip, D.Tarih , D.[Evrak No]")
                         : QStringLiteral("ORDER BY  D.Tip, D.Tarih , D.[Evrak No]");
    else
        order = harmanla ? QStringLiteral("ORDER BY  D.AyGrup , D.Tip DESC , D.Tarih , D.[Evrak No]")
                         : QStringLiteral("ORDER BY  D.Tip DESC , D.Tarih , D.[Evrak No]");
    return QStringLiteral("SELECT D.Tarih, D.[Evrak No], D.Açıklama, D.Sutun1, D.Sutun2, D.Kdv, D.Tip, D.AyGrup "
                          "FROM [Dokum_AltAlta] D ") +
           order;
}

// Both books are read before the template is copied, so a failed read creates no file. BETWEEN
// takes in the rows of both end days.
QString Dokum_AltAlta(const ServiceDb::Connection &cn, const QDate &ilk, const QDate &son, bool aylik, QString *error)
{
    QX_TRACE("FrmIslRprDefter", "Dokum_AltAlta");
    qx::DbRows gider, gelir;
    if (!DefterDokum::defterleriOku(
            cn,
            QStringLiteral("SELECT Tarih, [Evrak No], [Açıklama], Giderler, [Mal Alış], [Kdv Tutar1], [Kdv Tutar2] "
                           "FROM ISL_Gider WHERE ( RowID > 0 ) AND ( Kontrol = True ) AND ( Tarih BETWEEN ? AND ? )"),
            QStringLiteral("SELECT Tarih, [Evrak No], [Açıklama], [Diğer Gelirler], [Mal Satışları], [Kdv Tutar1], "
                           "[Kdv Tutar2] FROM ISL_Gelir WHERE ( Kontrol = True ) AND ( Tarih BETWEEN ? AND ? )"),
            {gun(ilk), gun(son)}, &gider, &gelir, error))
        return QString();
    std::vector<QVariantList> satirlar;
    satirlar.reserve(gider.rows.size() + gelir.rows.size());
    int tip = 0;
    // The place in this list decides Tip: the expense book comes first and gets 0, the income book
    // gets 1. altSorgu sorts by these values, so the order must stay.
    for (const qx::DbRows *book : {&gider, &gelir}) {
        for (const auto &r : book->rows)
            satirlar.push_back({r.value(0), r.value(1), r.value(2), r.value(3), r.value(4),
                                r.value(5).toDouble() + r.value(6).toDouble(), tip, aylik ? ayOf(r.value(0)) : 1});
        ++tip;
    }
    const QString path = sablonKopya(cn, error);
    if (path.isEmpty())
        return QString();
    const bool ok = RaporDb::doldur(
        path, [&](const qx::DbConnectionPtr &work, qx::DbStatus *s) { return DefterDokum::altTabloYaz(work, kAltTablo, satirlar, s); },
        error);
    return ok ? path : QString();
}

// Makes as many lines as the longer book has rows. With 3 expense and 5 income rows there are 5
// lines, and the expense cells of the last two stay empty. Rows are paired by position alone, so
// the two dates on a line need not agree.
bool Dokum_YanYanaDoldur(const ServiceDb::Connection &cn, const QDate &a, const QDate &b, bool aylik, int *ng, int *nl,
                         std::vector<QVariantList> *lines, QString *error)
{
    qx::DbRows gider, gelir;
    // Shared by both statements, so that the two books are filtered and sorted alike; the row
    // numbers given below follow this order.
    const QString kosul = QStringLiteral("WHERE ( Kontrol = True ) AND ( RowID > 0 ) AND ( Tarih BETWEEN ? AND ? ) "
                                         "ORDER BY [Tarih], [Açıklama], [Evrak No] ");
    if (!DefterDokum::defterleriOku(
            cn, QStringLiteral("SELECT Tarih, [Evrak No], [Açıklama], Giderler, [Mal Alış], [Kdv Tutar1], [Kdv Tutar2] FROM ISL_Gider ") + kosul,
            QStringLiteral("SELECT Tarih, [Evrak No], [Açıklama], [Diğer Gelirler], [Mal Satışları], [Kdv Tutar1], [Kdv Tutar2] "
                           "FROM ISL_Gelir ") +
                kosul,
            {gun(a), gun(b)}, &gider, &gelir, error))
        return false;
    const size_t n = std::max(gider.rows.size(), gelir.rows.size());
    for (size_t i = 0; i < n; ++i) {
        // Seven cells for each side and one for AyGrup, in the order of yanKolonlar; a cell not
        // set below stays an invalid variant.
        QVariantList line(15);
        int ay = 0;
        // Expense fields 0..6, income fields 7..13.
        for (int side = 0; side < 2; ++side) {
            const qx::DbRows &book = side == 0 ? gider : gelir;
            if (i >= book.rows.size())
                continue;
            const auto &r = book.rows[i];
            const int at = side * 7;
            // Raised before use, since the counter holds the last number given: 16 carried makes
            // this row 17. A side without a row is skipped above and its counter stands still.
            line[at] = side == 0 ? ++*ng : ++*nl;
            line[at + 1] = r.value(0);
            line[at + 2] = metin(r.value(1));
            line[at + 3] = metin(r.value(2));
            line[at + 4] = r.value(3);
            line[at + 5] = r.value(4);
            line[at + 6] = r.value(5).toDouble() + r.value(6).toDouble();
            ay = ayOf(r.value(0));  // the income row's month when there is one
        }
        // Without `aylik` the month cell stays empty, whereas Dokum_AltAlta writes 1 there.
        if (aylik)
            line[14] = ay;
        lines->push_back(std::move(line));
    }
    return true;
}

// The insert matches names and cells by position: prefix 0 names cells 0 to 6, prefix 1 names
// cells 7 to 13, and AyGrup is cell 14. A change here needs the same change in
// Dokum_YanYanaDoldur.
QStringList yanKolonlar()
{
    return {QStringLiteral("0Sıra No"),  QStringLiteral("0Tarih"),         QStringLiteral("0Evrak No"),
            QStringLiteral("0Açıklama"), QStringLiteral("0Gider"),         QStringLiteral("0Mal"),
            QStringLiteral("0Kdv"),      QStringLiteral("1Sıra No"),       QStringLiteral("1Tarih"),
            QStringLiteral("1Evrak No"), QStringLiteral("1Açıklama"),      QStringLiteral("1Diğer Gelirler"),
            QStringLiteral("1Mal"),      QStringLiteral("1Kdv"),           QStringLiteral("AyGrup")};
}

QString Dokum_YanYana(const ServiceDb::Connection &cn, const QDate &ilk, const QDate &son, bool aylik, const Devir &d,
                      QString *error)
{
    QX_TRACE("FrmIslRprDefter", "Dokum_YanYana");
    // Copies of the carried numbers that run on through all ranges. With 16 carried and 10 expense
    // rows in the first month, the second month starts at 27. The pairing of the books, by
    // contrast, starts anew with each range.
    int ng = d.ng, nl = d.nl;
    std::vector<QVariantList> lines;
    for (const auto &[a, b] : DefterDokum::aralar(ilk, son, aylik))
        if (!Dokum_YanYanaDoldur(cn, a, b, aylik, &ng, &nl, &lines, error))
            return QString();
    const QString path = sablonKopya(cn, error);
    if (path.isEmpty())
        return QString();
    const bool ok = RaporDb::doldur(
        path,
        [&](const qx::DbConnectionPtr &work, qx::DbStatus *s) {
            // The table is emptied first, so that it ends up with these lines alone whatever the
            // template held; a failed delete stops the insert.
            return DbStatements::exec(work, QStringLiteral("DELETE FROM [Defter_YanYana]"), {}, s) &&
                   DbStatements::insertRows(work, kYanTablo, yanKolonlar(), lines, s);
        },
        error);
    return ok ? path : QString();
}

// The carried row numbers go to the one-under-the-other layout alone. The side-by-side rows
// already contain numbers that include them, so that layout gets 0. The carried sums go to both.
QList<QPair<QString, QVariant>> degiskenler(const Devir &d, bool alt, bool resmi, const Firma &f)
{
    return {{QStringLiteral("_Dvr_GdrSiraNo"), alt ? d.ng : 0},
            {QStringLiteral("_Dvr_GlrSiraNo"), alt ? d.nl : 0},
            {QStringLiteral("_Dvr_GdrStn1"), d.s1},
            {QStringLiteral("_Dvr_GdrStn2"), d.s2},
            {QStringLiteral("_Dvr_GdrStn3"), d.s3},
            {QStringLiteral("_Dvr_GlrStn1"), d.t1},
            {QStringLiteral("_Dvr_GlrStn2"), d.t2},
            {QStringLiteral("_Dvr_GlrStn3"), d.t3},
            {QStringLiteral("_Firma1"), f.adi},
            {QStringLiteral("_Firma2"), f.soyadi},
            {QStringLiteral("_Vergi1"), f.vergiDaire},
            {QStringLiteral("_Vergi2"), f.vergiNo},
            {QStringLiteral("_ISZebra"), resmi ? 0 : 1},
            {QStringLiteral("_ALT_YAN"), alt ? QStringLiteral("ALT") : QStringLiteral("YAN")}};
}

bool resmiTarihYaz(const ServiceDb::Connection &cn, const QDate &tarih, QString *error)
{
    return DefterDokum::resmiTarihYaz(cn, QStringLiteral("ISL_Firma"), tarih, error);
}

}  // namespace IslRprDefter
