/*
 * Prepares, saves, deletes and restores rows of the income and expense books; defter picks the
 * book, and a value other than Gelir means expense. A row travels as a Satir keyed by column name,
 * and the calculations change it in place. satirKaydet drives a save: it reads the rates and the
 * group, moves the amounts where the group allows them, tests for duplicates, then logs the old
 * state and writes the new one in one unit of work. Failures are reported through an optional
 * DbStatus, with a Turkish fallback message.
 */
#include "isl/core/IslDefter.h"

#include "isl/core/ClsISL.h"
#include "isl/core/MdlIsletme.h"

#include "common/data/DbStatements.h"
#include "common/data/DbUnitOfWork.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <QtCore/QHash>

namespace IslDefter {
namespace {

double r2(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }
double num(const Satir &row, const QString &key) { return mdlMainLibrary::gf_dbl_toDouble(row.value(key)); }
qint32 whole(const Satir &row, const QString &key) { return mdlMainLibrary::gf_lng_toLong(row.value(key)); }

const QString kOran1 = QStringLiteral("Kdv Oran1"), kOran2 = QStringLiteral("Kdv Oran2");
const QString kKdv1 = QStringLiteral("Kdv Tutar1"), kKdv2 = QStringLiteral("Kdv Tutar2");

// Hands back false in every case, so a bool method can return it directly; methods with an int or
// Sonuc result call it for the status and return their own code. The fallback text is used when st
// carries no error, so a failure is never reported with an ok status.
bool failed(qx::DbStatus *status, const qx::DbStatus &st, const QString &fallback)
{
    if (status)
        *status = st.ok() ? qx::DbStatus::error(qx::DbFailed, fallback) : st;
    return false;
}

// A column name as the log matches it: no case, dotted and dotless i alike.
QString folded(const QString &name)
{
    // Lowering alone does not make the names equal: "Açıklama" keeps its dotless ı and becomes
    // "açiklama" only through the loop. The letters ş and ç stay as they are, which is why
    // LOGSaveRows tests for both "işlem" and "islem".
    QString s = name.toLower();
    for (QChar &c : s)
        if (c == QChar(0x0131) || c == QChar(0x0130))
            c = QLatin1Char('i');
    s.remove(QChar(0x0307));  // the dot İ leaves when lowered
    return s;
}

bool bookColumn(int defter, const QString &key) { return sutunlar(defter).contains(key); }

}  // namespace

QString defterTablosu(int defter) { return defter == Gelir ? QStringLiteral("ISL_Gelir") : QStringLiteral("ISL_Gider"); }
QString logTablosu(int defter) { return defter == Gelir ? QStringLiteral("LOG_Gelir") : QStringLiteral("LOG_Gider"); }
// The first amount column belongs with Kdv Oran1 and Kdv Tutar1, the one from tutar2 with Kdv
// Oran2 and Kdv Tutar2. The calculations rely on this pairing in both books.
QString tutar1(int defter) { return defter == Gelir ? QStringLiteral("Diğer Gelirler") : QStringLiteral("Giderler"); }
QString tutar2(int defter) { return defter == Gelir ? QStringLiteral("Mal Satışları") : QStringLiteral("Mal Alış"); }

// The stored columns of each book, spelled as in the table. satirKaydet builds its statement from
// this list, so a key of the row that is not listed here, such as TopKDV, is never written.
const QStringList &sutunlar(int defter)
{
    static const QStringList gelir{
        QStringLiteral("RowID"), QStringLiteral("Kontrol"), QStringLiteral("Tarih"), QStringLiteral("Evrak No"),
        QStringLiteral("Açıklama"), QStringLiteral("FaaliyetKod1"), QStringLiteral("Diğer Gelirler"), kOran1, kKdv1,
        QStringLiteral("FaaliyetKod2"), QStringLiteral("Mal Satışları"), kOran2, kKdv2, QStringLiteral("Evrak Tipi"),
        QStringLiteral("Tevkifat"), QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3"),
        QStringLiteral("Grup"), QStringLiteral("İstisnalar"), QStringLiteral("Kredi Kartı"), QStringLiteral("Kaynak Modül"),
        QStringLiteral("Evrak Türü"), QStringLiteral("Stok")};
    static const QStringList gider{
        QStringLiteral("RowID"), QStringLiteral("Kontrol"), QStringLiteral("Tarih"), QStringLiteral("Evrak No"),
        QStringLiteral("Açıklama"), QStringLiteral("Giderler"), kOran1, kKdv1, QStringLiteral("Mal Alış"), kOran2, kKdv2,
        QStringLiteral("Evrak Tipi"), QStringLiteral("Kdv2"), QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"),
        QStringLiteral("Özel Kod 3"), QStringLiteral("Grup"), QStringLiteral("Stopaj"), QStringLiteral("Stopaj (Gelir Vergisi)"),
        QStringLiteral("Stopaj (Damga Vergisi)"), QStringLiteral("Kaynak Modül"), QStringLiteral("Stok"),
        QStringLiteral("KiraID"), QStringLiteral("Evrak Türü")};
    return defter == Gelir ? gelir : gider;
}

// Starts from the shared grid rules and replaces the list of calculated columns as a whole;
// entries the shared rules had there do not survive.
DftrBynDefter::GridKurallari gridKontrol(int rowType, const Satir &row, qint32 resmiDokumTarihi, qint32 donemSonTarihi)
{
    DftrBynDefter::GridKurallari k = DftrBynDefter::gridKontrol(rowType, row, resmiDokumTarihi, donemSonTarihi);
    k.hesaplanan = {QStringLiteral("Stok"), QStringLiteral("TopKDV"), QStringLiteral("TopMATRAH"), QStringLiteral("Aylar"),
                    QStringLiteral("Satır Toplamı")};
    return k;
}

void StpHesapla(Satir &row, const std::optional<StopajOranlari> &oranlar)
{
    // The base is one amount, not the sum: with 1000 in Giderler and 400 in Mal Alış it is 1000,
    // and Mal Alış counts only when Giderler is 0. When stopajHesapla gives no result, the two
    // withheld amounts in the row stay as they were.
    const double base = num(row, QStringLiteral("Giderler")) != 0 ? num(row, QStringLiteral("Giderler"))
                                                                 : num(row, QStringLiteral("Mal Alış"));
    const auto t = DftrBynDefter::stopajHesapla(base, whole(row, QStringLiteral("Stopaj")), oranlar);
    if (!t)
        return;
    row.insert(QStringLiteral("Stopaj (Gelir Vergisi)"), t->gelirVergisi);
    row.insert(QStringLiteral("Stopaj (Damga Vergisi)"), t->damgaVergisi);
}

// Recalculates what depends on the cell just changed, named by key. The books differ: income works
// out both VAT amounts again on any of its five triggering keys, expense only the pair that was
// touched. gGelirGider_GrupIslem calls it too, with an amount column as the key.
void sonrakiHesap(int defter, Satir &row, const QString &key, const Baglam &b)
{
    const QString a1 = tutar1(defter), a2 = tutar2(defter);
    if (defter == Gelir) {
        if (key != a1 && key != a2 && key != kOran1 && key != kOran2 && key != QLatin1String("Tevkifat"))
            return;
        // The share of VAT withheld, as a fraction; it stays 0 unless document type and
        // withholding code together call for it.
        const double f = DftrBynDefter::tevkifatUygulanir(row.value(QStringLiteral("Evrak Tipi")), row.value(QStringLiteral("Tevkifat")))
                             ? b.tevkifatPayi
                             : 0;
        // VAT is rounded before the withheld share comes off, and the result is rounded again.
        // 1000 at 20 gives 200, and with a share of 0.5 the row keeps 100. An amount of 0 or less
        // leaves the VAT cell untouched, so a value already there remains.
        const auto vat = [&](const QString &amount, const QString &rate, const QString &into) {
            if (num(row, amount) <= 0)
                return;
            const double v = r2(num(row, amount) * num(row, rate) / 100);
            row.insert(into, r2(v - v * f));
        };
        vat(a1, kOran1, kKdv1);
        vat(a2, kOran2, kKdv2);
        return;
    }
    // Expense VAT is worked out for negative amounts as well: -500 at 10 gives -50. Only an amount
    // of 0 leaves the old VAT standing.
    if ((key == a1 || key == kOran1) && num(row, a1) != 0)
        row.insert(kKdv1, r2(num(row, kOran1) * num(row, a1) / 100));
    if ((key == a2 || key == kOran2) && num(row, a2) != 0)
        row.insert(kKdv2, r2(num(row, kOran2) * num(row, a2) / 100));
    // The withheld taxes depend on the amounts and not on the VAT rates, so a change of rate does
    // not reach this step.
    if (key == a1 || key == a2)
        StpHesapla(row, b.stopaj);
}

// Splits the amount of one column into net and VAT; sutun 2 means the second column, any other
// value the first. The net part overwrites the amount it was taken from, so a second call starts
// from the net figure and splits that again.
void kdvDugmesi(int defter, Satir &row, int sutun)
{
    const QString amount = sutun == 2 ? tutar2(defter) : tutar1(defter);
    const QString rate = sutun == 2 ? kOran2 : kOran1;
    const DftrBynDefter::KdvDahil k = DftrBynDefter::kdvDahilAyir(num(row, amount), num(row, rate));
    row.insert(amount, k.net);
    row.insert(sutun == 2 ? kKdv2 : kKdv1, k.kdv);
}

// Gives the value of a column that is shown but not stored. The parts are added first and rounded
// once: amounts 100 and 50 with VAT 20 and 10 give TopMATRAH 150, TopKDV 30 and a row total of
// 180. A key without a rule, Stok among them, gives an empty QVariant.
QVariant hesaplanan(int defter, const QString &key, const Satir &row)
{
    const double a = num(row, tutar1(defter)) + num(row, tutar2(defter));
    const double k = num(row, kKdv1) + num(row, kKdv2);
    if (key == QLatin1String("TopKDV"))
        return r2(k);
    if (key == QLatin1String("TopMATRAH"))
        return r2(a);
    if (key == QStringLiteral("Satır Toplamı"))
        return r2(a + k);
    if (key == QLatin1String("Aylar"))
        return DftrBynDefter::aylarMetni(row.value(QStringLiteral("Tarih")));
    return QVariant();
}

// Moves the amounts into the columns the group allows and returns true when nothing is left to
// save. Both amount, rate and VAT sets are lifted out and the cells cleared first, so without a
// group, or with one that allows neither column, the row stays at zero and counts as empty. The
// row is changed even when the answer is true.
bool gGelirGider_GrupIslem(int defter, Satir &row, const std::optional<Grup> &grup, const Baglam &b)
{
    const QString a1 = tutar1(defter), a2 = tutar2(defter);
    struct Uc {
        double tutar, oran, kdv;
    };
    Uc A{num(row, a1), num(row, kOran1), num(row, kKdv1)};
    Uc B{num(row, a2), num(row, kOran2), num(row, kKdv2)};
    // A rate beside an empty amount and empty VAT is dropped, otherwise it would win over the real
    // rate when the two columns are merged below.
    for (Uc *u : {&A, &B})
        if (u->tutar == 0 && u->kdv == 0)
            u->oran = 0;
    for (const QString &c : {a1, kOran1, kKdv1, a2, kOran2, kKdv2})
        row.insert(c, 0.0);
    if (grup) {
        // The group's own rates replace those of the row before the merge, so the fallback between
        // the two rates below works on the group's figures.
        if (grup->kdvKontrol) {
            A.oran = grup->oran1;
            B.oran = grup->oran2;
        }
        if (!grup->sutun1 && grup->sutun2) {
            // The target column keeps its own rate and borrows the other one only when it has
            // none. With 100 at 20 in the first column and an empty second one, the second ends up
            // with 100 at 20 and, with nothing withheld, VAT 20. With 50 at 10 already there, it
            // becomes 150 at 10 and VAT 15.
            if (B.oran == 0)
                B.oran = A.oran;
            row.insert(a2, r2(A.tutar + B.tutar));
            row.insert(kOran2, B.oran);
            // The VAT cells were cleared above, so the merged amount needs its VAT worked out
            // here. For the expense book, passing an amount column as the key also refreshes the
            // withheld taxes.
            sonrakiHesap(defter, row, a2, b);
        } else if (grup->sutun1 && !grup->sutun2) {
            if (A.oran == 0)
                A.oran = B.oran;
            row.insert(a1, r2(A.tutar + B.tutar));
            row.insert(kOran1, A.oran);
            sonrakiHesap(defter, row, a1, b);
        } else if (grup->sutun1 && grup->sutun2) {
            // With both columns allowed nothing is merged, and the VAT goes back as it came
            // instead of being recalculated, so a VAT amount typed by hand survives.
            row.insert(a1, A.tutar);
            row.insert(kOran1, A.oran);
            row.insert(kKdv1, A.kdv);
            row.insert(a2, B.tutar);
            row.insert(kOran2, B.oran);
            row.insert(kKdv2, B.kdv);
        }
    }
    return num(row, a1) + num(row, a2) + num(row, kKdv1) + num(row, kKdv2) == 0;
}

// The position in this list is the tick number used by ciftKayitVarsayilan, ciftKayitSorgusu,
// ciftKayitOku and ciftKayitYaz. Reordering it means changing the defaults and the query with it.
QStringList ciftKayitAnahtarlari()
{
    return {QStringLiteral("CHK_Tarih"), QStringLiteral("CHK_Evrak_No"), QStringLiteral("CHK_Açıklama"),
            QStringLiteral("CHK_Tutar1"), QStringLiteral("CHK_Kdv1"), QStringLiteral("CHK_Tutar2"),
            QStringLiteral("CHK_Kdv2")};
}

QList<bool> ciftKayitVarsayilan() { return {true, true, true, false, false, false, false}; }

// Builds the count of other rows that agree with this one in every ticked field. Without a tick
// the SQL stays empty, and the caller then skips the check. Each condition with a placeholder adds
// its parameter in the same step, since they are bound by position.
Sorgu ciftKayitSorgusu(int defter, const QList<bool> &ticks, const Satir &row)
{
    Sorgu q;
    QStringList where;
    // A list shorter than seven is accepted; the missing ticks count as off.
    const auto tick = [&](int i) { return i < ticks.size() && ticks.at(i); };
    if (tick(0)) {
        const qint32 day = DftrBynDefter::gunNo(row.value(QStringLiteral("Tarih")));
        if (day > 0) {
            where << QStringLiteral("[Tarih] = ?");
            q.params << day;
        } else {
            where << QStringLiteral("[Tarih] IS NULL");
        }
    }
    for (const auto &[i, col] : {std::pair{1, "Evrak No"}, std::pair{2, "Açıklama"}}) {
        if (!tick(i))
            continue;
        // Never a bound Null: it would match nothing.
        const QVariant v = row.value(QString::fromUtf8(col));
        where << QStringLiteral("COALESCE([%1], '') = ?").arg(QString::fromUtf8(col));
        q.params << (qx::isEmptyOrNull(v) ? QString() : v.toString());
    }
    // Ticks 3 to 6 map to these four columns in order. The two Kdv ticks compare the rates, not
    // the VAT amounts.
    const QString numbers[] = {tutar1(defter), kOran1, tutar2(defter), kOran2};
    for (int i = 3; i < 7; ++i) {
        if (!tick(i))
            continue;
        where << QStringLiteral("COALESCE([%1], 0) = ?").arg(numbers[i - 3]);
        q.params << num(row, numbers[i - 3]);
    }
    if (where.isEmpty())
        return q;
    where << QStringLiteral("[RowID] <> ?");
    // Keeps a saved row from matching itself. A new row carries 0 or -1, which becomes 0 and so
    // shuts out no row with a positive number.
    q.params << std::max<qint32>(0, whole(row, QStringLiteral("RowID")));
    q.sql = QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE %2").arg(defterTablosu(defter), where.join(QStringLiteral(" AND ")));
    return q;
}

QList<bool> ciftKayitOku()
{
    QList<bool> out = ciftKayitVarsayilan();
    const QStringList keys = ciftKayitAnahtarlari();
    for (int i = 0; i < keys.size(); ++i) {
        const QString dflt = out.at(i) ? QStringLiteral("1") : QStringLiteral("0");
        const QString v = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("İşletme"), keys.at(i),
                                                  MdlQuxorGenel::PrmCommonDefinitions, dflt)
                              .toString()
                              .trimmed();
        // A blank stored value falls back to the default of that tick; any other text than "1"
        // switches it off.
        out[i] = (v.isEmpty() ? dflt : v) == QLatin1String("1");
    }
    return out;
}

void ciftKayitYaz(const QList<bool> &ticks)
{
    const QStringList keys = ciftKayitAnahtarlari();
    for (int i = 0; i < keys.size() && i < ticks.size(); ++i)
        (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("İşletme"), keys.at(i),
                                      MdlQuxorGenel::PrmCommonDefinitions,
                                      ticks.at(i) ? QStringLiteral("1") : QStringLiteral("0"));  // a tick not kept is no loss of data
}

// The number proposed for the next document: an income number is moved on by evrakNoArtir, an
// expense number is kept as it is, with Null turned into an empty text.
QString yeniEvrakNo(int defter, const QVariant &evrakNo)
{
    if (defter == Gelir)
        return DftrBynDefter::evrakNoArtir(evrakNo);
    return qx::isEmptyOrNull(evrakNo) ? QString() : evrakNo.toString();
}

// Reads the rates sonrakiHesap needs for this row and goes to the database only when the row calls
// for it. False means a failed read; a row without withholding gives true with a share of 0 and no
// stopaj rates.
bool baglamOku(int defter, const Satir &row, Baglam *out, qx::DbStatus *status)
{
    *out = Baglam();
    qx::DbStatus st;
    if (defter == Gelir) {
        const qint32 kod = whole(row, QStringLiteral("Tevkifat"));
        if (whole(row, QStringLiteral("Evrak Tipi")) != DftrBynDefter::kKismiTevkifatTipi || kod <= 0)
            return true;
        QVariant v;
        if (!DbStatements::scalar(mdlQuxorDB::puCn_ado(2), QStringLiteral("SELECT [Oran] FROM [BYN_Tevkifat] WHERE [RowId] = ?"),
                                  {kod}, &v, &st))
            return failed(status, st, QStringLiteral("Tevkifat oranı okunamadı"));
        out->tevkifatPayi = mdlMainLibrary::gf_dbl_toDouble(v);
        return true;
    }
    const qint32 kod = whole(row, QStringLiteral("Stopaj"));
    if (kod == 0)
        return true;
    qx::DbRows r;
    if (!DbStatements::rows(mdlQuxorDB::puCn_ado(3),
                            QStringLiteral("SELECT [Stopaj (Gelir Vergisi) Oran], [Stopaj (Damga Vergisi) Oran] FROM "
                                           "[ISLSMD_Stopaj] WHERE [RowID] = ?"),
                            {kod}, &r, &st))
        return failed(status, st, QStringLiteral("Stopaj oranları okunamadı"));
    // A code with no record is not an error: the rates stay unset, and StpHesapla passes that
    // absence on to stopajHesapla.
    if (!r.rows.empty())
        out->stopaj = StopajOranlari{mdlMainLibrary::gf_dbl_toDouble(r.rows.front().value(0)),
                                     mdlMainLibrary::gf_dbl_toDouble(r.rows.front().value(1))};
    return true;
}

// A group that does not exist gives true with an empty out, so callers must test both. In
// kayitOncesi an empty group clears the amounts, and the row is then refused.
bool grupOku(const ServiceDb::Connection &cn, qint32 grupId, std::optional<Grup> *out, qx::DbStatus *status)
{
    out->reset();
    qx::DbRows r;
    qx::DbStatus st;
    if (!DbStatements::rows(cn,
                            QStringLiteral("SELECT [Sütun1], [Sütun2], [Kdv Kontrol], [Kdv Oran1], [Kdv Oran2] FROM [ISL_Grup] "
                                           "WHERE [RowId] = ?"),
                            {grupId}, &r, &st))
        return failed(status, st, QStringLiteral("Grup okunamadı"));
    if (r.rows.empty())
        return true;
    const auto &v = r.rows.front();
    Grup g;
    g.sutun1 = mdlMainLibrary::gf_bln_toBoolean(v.value(0));
    g.sutun2 = mdlMainLibrary::gf_bln_toBoolean(v.value(1));
    g.kdvKontrol = mdlMainLibrary::gf_bln_toBoolean(v.value(2));
    g.oran1 = mdlMainLibrary::gf_dbl_toDouble(v.value(3));
    g.oran2 = mdlMainLibrary::gf_dbl_toDouble(v.value(4));
    *out = g;
    return true;
}

// Copies the row as the table holds it at the time of the call, so it has to run before the UPDATE
// or DELETE it records. Returns the number of rows logged, or -1 on failure; a number of 0 or less
// and a row that is not there both give 0, which callers treat as success. RowSave passes action 0
// for a change, satirSil 1 for a deletion.
int LOGSave(const ServiceDb::Connection &cn, int defter, qint32 rowId, int action, qx::DbStatus *status)
{
    QX_TRACE("MdlIsletme", "LOGSave");
    if (rowId <= 0)
        return 0;
    qx::DbStatus st;
    qx::DbRows book;
    if (!DbStatements::rows(cn, QStringLiteral("SELECT * FROM [%1] WHERE ( [RowId] = ? )").arg(defterTablosu(defter)), {rowId},
                            &book, &st)) {
        failed(status, st, QStringLiteral("Değişiklik kaydı okunamadı"));
        return -1;
    }
    if (book.rows.empty())
        return 0;
    const QVector<QVariant> &row = book.rows.front();
    return LOGSaveRows(cn, defter, book.columns, {QVariantList(row.begin(), row.end())}, action, status);
}

// Writes the given book rows to the log, matching columns by name instead of position, so the two
// tables may differ in order and in the case of their names. The numbers and the rows belong to
// one unit: either all rows are logged or none.
int LOGSaveRows(const ServiceDb::Connection &cn, int defter, const QStringList &columns, const QList<QVariantList> &rows,
                int action, qx::DbStatus *status)
{
    if (rows.isEmpty())
        return 0;
    qx::DbStatus st;
    qx::DbRows shape;
    // A condition that is never true returns the log's column names without reading a row.
    if (!DbStatements::rows(cn, QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(logTablosu(defter)), {}, &shape, &st)) {
        failed(status, st, QStringLiteral("Değişiklik kaydı okunamadı"));
        return -1;
    }
    qx::DbUnitOfWork unit(cn);
    if (!unit.begin(&st)) {
        failed(status, st, QStringLiteral("Değişiklik kaydı başlatılamadı"));
        return -1;
    }
    QList<qint32> logIds;
    if (!MdlIsletme::puYeniRowIds(defter == Gelir ? 2 : 3, cn, int(rows.size()), &logIds, &st)) {
        (void)unit.rollback();  // the reservation's failure is the one reported
        failed(status, st, QStringLiteral("Değişiklik kaydına numara alınamadı"));
        return -1;
    }
    QHash<QString, int> byName;
    for (int i = 0; i < columns.size(); ++i)
        byName.insert(folded(columns.at(i)), i);
    // Each log column: -1 the log's number, -2 the day, -3 the action, else the book's column.
    QStringList cols, marks;
    QList<int> from;
    for (const QString &c : shape.columns) {
        const QString f = folded(c);
        int src;
        // This test must come before the lookup by name: the book has a RowID too, and the log row
        // would otherwise take the book's number instead of the one reserved for it.
        if (f == QLatin1String("rowid"))
            src = -1;
        else if (f == QStringLiteral("işlem tarihi") || f == QLatin1String("islem tarihi"))
            src = -2;
        else if (f == QStringLiteral("işlem tipi") || f == QLatin1String("islem tipi"))
            src = -3;
        else if (byName.contains(f))
            src = byName.value(f);
        else
            continue;
        cols << QLatin1Char('[') + c + QLatin1Char(']');
        marks << QStringLiteral("?");
        from << src;
    }
    // Taken once, so that all rows of one call carry the same day even if midnight passes
    // meanwhile.
    const qint32 today = qint32(qx::dayNumber(QDate::currentDate()));
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QVariantList v;
        v.reserve(from.size());
        // A row shorter than the column list gives an empty value here, since value() does not
        // fail on an index out of range.
        for (const int src : std::as_const(from))
            v << (src == -1 ? QVariant(logIds.at(r)) : src == -2 ? QVariant(today) : src == -3 ? QVariant(action) : rows.at(r).value(src));
        values << v;
    }
    const QString insert = QStringLiteral("INSERT INTO [%1] ( %2 ) VALUES ( %3 )")
                               .arg(logTablosu(defter), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // One row (a book row changed) through the statement cache, many in batches.
    const bool written = values.size() == 1 ? DbStatements::exec(cn, insert, values.front(), &st) : cn->insertRows(insert, values, &st);
    if (!written || !unit.commit(&st)) {
        (void)unit.rollback();  // the statement's failure is the one reported
        failed(status, st, QStringLiteral("Değişiklik kaydı yazılamadı"));
        return -1;
    }
    return int(rows.size());
}

// Brings the row into its final form and decides whether it may be saved; it writes nothing to the
// database. Kaydedildi here means only that the save may go on. The row keeps the changes made by
// the group step even when it is refused or given up.
Sonuc kayitOncesi(const ServiceDb::Connection &cn, int defter, Satir &row, const QList<bool> &ticks,
                  const std::function<bool()> &soru, qx::DbStatus *status)
{
    qx::DbStatus st;
    Baglam b;
    std::optional<Grup> grup;
    // A missing or non-positive group number is read as group 1.
    if (!baglamOku(defter, row, &b, status) ||
        !grupOku(cn, std::max<qint32>(1, whole(row, QStringLiteral("Grup"))), &grup, status))
        return Sonuc::Hata;
    const bool bos = gGelirGider_GrupIslem(defter, row, grup, b);
    if (DftrBynDefter::gunNo(row.value(QStringLiteral("Tarih"))) <= 0 || bos)
        return Sonuc::Reddedildi;
    // The search has to follow the group step, because the ticked amounts and rates may have moved
    // to the other column by then.
    const Sorgu q = ciftKayitSorgusu(defter, ticks, row);
    if (!q.sql.isEmpty()) {
        QVariant n;
        if (!DbStatements::scalar(cn, q.sql, q.params, &n, &st)) {
            failed(status, st, QStringLiteral("Tekrarlanan kayıt denetlenemedi"));
            return Sonuc::Hata;
        }
        // A duplicate needs a yes from soru to pass. Without a callback it ends the save, so a
        // caller that cannot ask gets Vazgecildi.
        if (n.toLongLong() > 0 && !(soru && soru()))
            return Sonuc::Vazgecildi;
    }
    return Sonuc::Kaydedildi;
}

// Does the work around a save, not the write of the book row itself: an existing row is logged in
// its old state, a new one gets its number. It belongs inside the caller's unit of work, ahead of
// the INSERT or UPDATE.
bool RowSave(const ServiceDb::Connection &cn, int defter, Satir &row, qx::DbStatus *status)
{
    QX_TRACE("MdlIsletme", "RowSave");
    qx::DbStatus st;
    const qint32 id = whole(row, QStringLiteral("RowID"));
    if (id > 0)
        return LOGSave(cn, defter, id, 0, status) >= 0;
    const qint32 fresh = MdlIsletme::puYeniRowId_lng(defter == Gelir ? 0 : 1, ServiceDb::DbRef(cn), &st);
    // From here on the number exists, and the waiting stock lines can be tied to it. The value of
    // defter itself is bound as [BA], so the numbers behind Gelir and Gider are part of the stored
    // data.
    if (fresh <= 0)
        return failed(status, st, QStringLiteral("Kayıt numarası alınamadı"));
    // Lines typed before the row had a number wait with -1.
    if (!DbStatements::exec(cn, QStringLiteral("UPDATE [STK_Hareket] SET [KayıtId] = ? WHERE [KayıtId] = -1 AND [BA] = ?"),
                            {fresh, defter}, &st))
        return failed(status, st, QStringLiteral("Stok hareketleri kayda bağlanamadı"));
    row.insert(QStringLiteral("RowID"), fresh);
    return true;
}

Sonuc satirKaydet(const ServiceDb::Connection &cn, int defter, Satir &row, const QList<bool> &ticks,
                  const std::function<bool()> &soru, qx::DbStatus *status)
{
    // The checks run before this method opens its unit of work, so the unit is not held open while
    // soru waits for an answer.
    const Sonuc before = kayitOncesi(cn, defter, row, ticks, soru, status);
    if (before != Sonuc::Kaydedildi)
        return before;
    qx::DbStatus st;
    qx::DbUnitOfWork unit(cn);
    if (!unit.begin(&st)) {
        failed(status, st, QStringLiteral("Kayıt başlatılamadı"));
        return Sonuc::Hata;
    }
    // Must be read before RowSave, which puts the fresh number into the row; after that a new row
    // would look like an existing one and be updated instead of inserted.
    const bool yeni = whole(row, QStringLiteral("RowID")) <= 0;
    const auto fail = [&](const QString &why) {
        (void)unit.rollback();  // the statement's failure is the one reported
        // The reserved number is rolled back with the unit. Putting 0 back lets a second attempt
        // count as new and reserve again, instead of updating a row that was never written.
        if (yeni)
            row.insert(QStringLiteral("RowID"), 0);
        failed(status, st, why);
        return Sonuc::Hata;
    };
    if (!RowSave(cn, defter, row, &st))
        return fail(QStringLiteral("Kayıt yazılamadı"));
    const qint32 id = whole(row, QStringLiteral("RowID"));
    QStringList cols, marks, sets;
    QVariantList values;
    for (const QString &c : sutunlar(defter)) {
        // Columns absent from the row are left out, so an update keeps their stored values. RowID
        // is written on insert only; for an update it is bound last, in the WHERE clause.
        if (!row.contains(c) || (c == QStringLiteral("RowID") && !yeni))
            continue;
        QVariant v = row.value(c);
        // Dates are stored as day numbers. An empty Kontrol is stored as true and an empty Stok as
        // false.
        if (c == QStringLiteral("Tarih"))
            v = DftrBynDefter::gunNo(v);
        else if (c == QStringLiteral("Kontrol") || c == QStringLiteral("Stok"))
            v = DbStatements::flag(qx::isEmptyOrNull(v) ? c == QStringLiteral("Kontrol") : mdlMainLibrary::gf_bln_toBoolean(v));
        cols << QLatin1Char('[') + c + QLatin1Char(']');
        marks << QStringLiteral("?");
        sets << QLatin1Char('[') + c + QStringLiteral("] = ?");
        values << v;
    }
    const QString table = defterTablosu(defter);
    QString sql;
    if (yeni) {
        sql = QStringLiteral("INSERT INTO [%1] ( %2 ) VALUES ( %3 )")
                  .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    } else {
        values << id;
        sql = QStringLiteral("UPDATE [%1] SET %2 WHERE [RowID] = ?").arg(table, sets.join(QStringLiteral(", ")));
    }
    // The row and the commit: on PostgreSQL in one round trip.
    if (!MdlIsletme::lastWriteAndCommit(unit, sql, values, &st))
        return fail(QStringLiteral("Kayıt yazılamadı"));
    return Sonuc::Kaydedildi;
}

// Removes a book row with its stock lines. A number of 0 or less has nothing stored and gives
// true, so an unsaved row can be dropped in the same way.
bool satirSil(const ServiceDb::Connection &cn, int defter, qint32 rowId, qx::DbStatus *status)
{
    QX_TRACE("MdlIsletme", "KayitSil");
    if (rowId <= 0)
        return true;
    qx::DbStatus st;
    qx::DbUnitOfWork unit(cn);
    if (!unit.begin(&st))
        return failed(status, st, QStringLiteral("Silme başlatılamadı"));
    int affected = 0;
    // The chain stops at the first failure, and its order matters: the log entry is read from the
    // book row, so it has to come before that row is deleted. A row that is already gone logs
    // nothing and still counts as success.
    if (!DbStatements::exec(cn, QStringLiteral("DELETE FROM [STK_Hareket] WHERE [KayıtId] = ? AND [BA] = ?"), {rowId, defter}, &st) ||
        LOGSave(cn, defter, rowId, 1, &st) < 0 ||
        !DbStatements::exec(cn, QStringLiteral("DELETE FROM [%1] WHERE [RowID] = ?").arg(defterTablosu(defter)), {rowId}, &st,
                            &affected) ||
        !unit.commit(&st)) {
        (void)unit.rollback();  // the statement's failure is the one reported
        return failed(status, st, QStringLiteral("Kayıt silinemedi"));
    }
    return true;
}

// Returns how many stock lines belong to the row, or -1 when they could not be read; total is 0 in
// that case. For a row without lines SUM gives Null, which is turned into 0. A kind of 2 selects
// [BA] 1, any other value 0.
int stokSatirlari(const ServiceDb::Connection &cn, int kind, qint32 rowId, double *total, qx::DbStatus *status)
{
    *total = 0;
    qx::DbRows r;
    qx::DbStatus st;
    if (!DbStatements::rows(cn,
                            QStringLiteral("SELECT COUNT(*) AS [lCount], SUM([Toplam Tutar]) AS [lTutar] FROM [STK_Hareket] "
                                           "WHERE ( [KayıtId] = ? ) AND ( [BA] = ? )"),
                            {rowId, kind == 2 ? 1 : 0}, &r, &st) ||
        r.rows.empty()) {
        failed(status, st, QStringLiteral("Stok hareketleri okunamadı"));
        return -1;
    }
    const QVariant sum = r.rows.front().value(1);
    *total = qx::isEmptyOrNull(sum) ? 0 : mdlMainLibrary::gf_dbl_toDouble(sum);
    return int(r.rows.front().value(0).toLongLong());
}

// The inner join leaves out lines whose code has no record in STK_Stok, so the preview can show
// fewer lines than stokSatirlari counts.
QString stokOnizlemeSql(int defter, qint32 rowId)
{
    // Numbers of ours: the preview is bound as text.
    return QStringLiteral("SELECT H.[Kod], S.[Adı], H.[Miktar], H.[Birim Fiyat], H.[Toplam Tutar] FROM [STK_Hareket] AS H "
                          "INNER JOIN [STK_Stok] AS S ON S.[Kodu] = H.[Kod] WHERE H.[KayıtID] = %1 AND H.[BA] = %2 "
                          "ORDER BY H.[RowID]")
        .arg(rowId)
        .arg(defter == Gelir ? 1 : 0);
}

// Writes logged rows back into the book under new numbers. One unit spans the whole list, so a
// single failed write takes back the rows restored before it. A true result does not mean that
// every row returned: the caller has to look at skipped, which holds positions in rows.
bool geriAl(const ServiceDb::Connection &cn, int defter, const QList<Satir> &rows, QList<int> *skipped, qx::DbStatus *status)
{
    QX_TRACE("FrmIslLog", "Silinen_Kaydı_Geri_Al");
    skipped->clear();
    qx::DbStatus st;
    qx::DbUnitOfWork unit(cn);
    if (!unit.begin(&st))
        return failed(status, st, QStringLiteral("Geri alma başlatılamadı"));
    ClsISL w;
    w.setCN(ServiceDb::DbRef(cn));
    const auto txt = [](const Satir &r, const char *k) { return r.value(QString::fromUtf8(k)); };
    for (int i = 0; i < rows.size(); ++i) {
        const Satir &r = rows.at(i);
        const qint32 day = DftrBynDefter::gunNo(r.value(QStringLiteral("Tarih")));
        const QDate logged = day > 0 ? qx::dateOfDayNumber(day) : QDate();
        // The repair serves as a test here. If it would move the date, the day lies outside the
        // allowed period, and the row is skipped instead of being restored under another date.
        const QDate repaired = MdlQuxorGenel::gdtTrhONAR_MinMax(logged.isValid() ? QVariant(logged) : QVariant(), true,
                                                               ServiceDb::DbRef(cn));
        if (!logged.isValid() || repaired != logged) {
            skipped->append(i);
            continue;
        }
        qint32 id;
        if (defter == Gelir) {
            // The writer keeps its values after a save, so each field must be assigned again for
            // each row; one left out would carry the previous row's value into this one.
            w.setGL_Ack(txt(r, "Açıklama"));
            w.setGL_ETip(txt(r, "Evrak Tipi"));
            w.setGL_Grup(txt(r, "Grup"));
            w.setGL_Istsn(txt(r, "İstisnalar"));
            w.setGL_Kaynak(txt(r, "Kaynak Modül"));
            w.setGL_Kdv1(txt(r, "Kdv Tutar1"));
            w.setGL_Kdv2(txt(r, "Kdv Tutar2"));
            w.setGL_KKart(txt(r, "Kredi Kartı"));
            w.setGL_Tur(txt(r, "Evrak Türü"));
            w.setGL_No(txt(r, "Evrak No"));
            w.setGL_OKod1(txt(r, "Özel Kod 1"));
            w.setGL_OKod2(txt(r, "Özel Kod 2"));
            w.setGL_OKod3(txt(r, "Özel Kod 3"));
            w.setGL_Oran1(txt(r, "Kdv Oran1"));
            w.setGL_Oran2(txt(r, "Kdv Oran2"));
            w.setGL_Tarih(logged);
            w.setGL_Tutar1(txt(r, "Diğer Gelirler"));
            w.setGL_Tutar2(txt(r, "Mal Satışları"));
            w.setGL_FKod1(txt(r, "FaaliyetKod1").toString());
            w.setGL_FKod2(txt(r, "FaaliyetKod2").toString());
            // These three are not taken from the log. Stok is false because satirSil removed the
            // stock lines together with the row, and the VAT amounts are restored as logged,
            // without a new calculation.
            w.setGL_Tvkft(0);
            w.setGL_Stok(false);
            w.setGL_Kontrol(true);
            id = w.GL_Save(0, false);
        } else {
            w.setGD_Ack(txt(r, "Açıklama"));
            w.setGD_ETip(txt(r, "Evrak Tipi"));
            w.setGD_Grup(txt(r, "Grup"));
            w.setGD_Kaynak(txt(r, "Kaynak Modül"));
            w.setGD_Kdv1(txt(r, "Kdv Tutar1"));
            w.setGD_Kdv2(txt(r, "Kdv Tutar2"));
            w.setGD_Kira(txt(r, "KiraID"));
            w.setGD_Tur(txt(r, "Evrak Türü"));
            w.setGD_No(txt(r, "Evrak No"));
            w.setGD_OKod1(txt(r, "Özel Kod 1"));
            w.setGD_OKod2(txt(r, "Özel Kod 2"));
            w.setGD_OKod3(txt(r, "Özel Kod 3"));
            w.setGD_Oran1(txt(r, "Kdv Oran1"));
            w.setGD_Oran2(txt(r, "Kdv Oran2"));
            w.setGD_Stp(txt(r, "Stopaj"));
            w.setGD_StpDV(txt(r, "Stopaj (Damga Vergisi)"));
            w.setGD_StpGV(txt(r, "Stopaj (Gelir Vergisi)"));
            w.setGD_Tarih(logged);
            w.setGD_Tutar1(txt(r, "Giderler"));
            w.setGD_Tutar2(txt(r, "Mal Alış"));
            w.setGD_Kdv2Islm(0);
            w.setGD_Stok(false);
            w.setGD_Kontrol(true);
            id = w.GD_Save(0, false);
        }
        if (id <= 0) {
            // The writer's status is fetched before the rollback and becomes the reported cause; a
            // result of 0 alone does not tell why the save failed.
            st = w.lastStatus();
            (void)unit.rollback();  // the writer's failure is the one reported
            return failed(status, st, QStringLiteral("Kayıt geri alınamadı"));
        }
    }
    if (!unit.commit(&st)) {
        (void)unit.rollback();  // the commit's failure is the one reported
        return failed(status, st, QStringLiteral("Geri alma kaydedilemedi"));
    }
    return true;
}

}  // namespace IslDefter
