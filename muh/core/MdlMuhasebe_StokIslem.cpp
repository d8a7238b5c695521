/*
 * Keeps the stock cards and their movements: it adds and deletes cards, moves a code's movements
 * to another code, builds the monthly detail of a code, and reads, writes, deletes and prepares
 * for reporting the sheets of other movements. Voucher movements are in STK_Hareket, sheet lines
 * in STK_SairHareket_Detay under a header in STK_SairHareket_Ana; some functions pick between the
 * two by a source number, where 1 means the sheets. Changes that belong together share one
 * transaction, and an early return leaves it uncommitted. The movement list's arithmetic and the
 * SQL texts need no database.
 */
#include "muh/core/MdlMuhasebe_StokIslem.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Stock.h"
#include "muh/core/ClsSTK.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MdlMuhasebe_Stok.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>

#include <limits>

namespace MdlMuhasebe {

namespace {

using mdlMainLibrary::gf_dbl_round;
using mdlMainLibrary::gf_dbl_toDouble;

// A failed read gives 0, which is also a valid count or sum, so callers must test ok before they
// use the number.
double scalarDouble(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &params, bool &ok)
{
    QVariant v;
    ok = MuhDb::scalar(cn, sql, params, &v, nullptr);
    return ok ? gf_dbl_toDouble(v) : 0;
}

// Fifteen significant digits hide binary residue: 0.1 + 0.2 is written as 0.3, and whole numbers
// get no decimals.
QString numberText(double v) { return QString::number(v, 'g', 15); }

}  // namespace

// --- cards ---------------------------------------------------------------------------

bool STK_KodVar(const QString &code, bool *failed, const DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "STK_KodVar");
    bool ok = false;
    const double n = scalarDouble(ServiceDb::resolve(cnRef), QStringLiteral("SELECT COUNT(*) FROM STK_Stok WHERE ( Kodu = ? )"),
                                  {code.trimmed()}, ok);
    // The return value alone is false both for a missing card and for a failed read. A caller that
    // goes on to insert needs failed to tell them apart, as STK_KartYaz does.
    if (failed)
        *failed = !ok;
    return ok && n > 0;
}

KartKayit STK_KartYaz(const StokKart &c, const DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "STK_KartYaz");
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    // Trimmed and cut to 25 characters before the check, so that the code looked up is exactly the
    // code inserted. Checking the full text could miss a card that has the shortened code.
    const QString code = c.kodu.trimmed().left(25);
    if (!cn || code.isEmpty())
        return KartKayit::Hata;
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive())
        return KartKayit::Hata;
    bool failed = false;
    // The check runs on the same connection inside the transaction, next to the insert it decides
    // about. KodVar is returned before anything is written.
    if (STK_KodVar(code, &failed, cn))
        return KartKayit::KodVar;
    // The terms run in order and stop at the first failure: a failed check prevents the insert,
    // and a failed insert prevents the commit.
    if (failed ||
        !MuhDb::exec(cn,
                     QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], Birim, [Alış Fiyatı], [Satış Fiyatı], [Kdv Oranı (%)] ) "
                                    "VALUES ( ?, ?, ?, ?, ?, ? )"),
                     {code, c.adi.left(100), c.birim.left(10), c.alis, c.satis, c.kdv}, nullptr) ||
        !tx.commit())
        return KartKayit::Hata;
    return KartKayit::Kaydedildi;
}

KartSilme STK_KartSilinebilir(const QString &code, const DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "STK_KartSilinebilir");
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    if (!cn)
        return KartSilme::Hata;
    QStringList tables{QStringLiteral("STK_Hareket"), QStringLiteral("STK_SairHareket_Detay")};
    // The document wizard's staging table exists only where the wizard ran.
    if (mdlDatabaseAdo::DBTableExists(cn, {QStringLiteral("TMP_StkHareket")}))
        tables << QStringLiteral("TMP_StkHareket");
    // The first table with a movement decides. A table that could not be counted gives Hata, so a
    // read error never passes for "no movements". The names joined into the SQL come only from the
    // fixed list above; the code itself is bound.
    for (const QString &t : tables) {
        bool ok = false;
        const double n = scalarDouble(cn, QStringLiteral("SELECT COUNT(*) FROM ") + t + QStringLiteral(" WHERE ( Kod = ? )"),
                                      {code}, ok);
        if (!ok)
            return KartSilme::Hata;
        if (n > 0)
            return KartSilme::HareketVar;
    }
    return KartSilme::Silinebilir;
}

KartSilme STK_KartSil(const QString &code, const DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "STK_KartSil");
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive())
        return KartSilme::Hata;
    // Check and delete share the transaction, so the answer and the deletion belong to one unit of
    // work. A refusal is passed on unchanged; Silinebilir at the end means that the delete was
    // committed.
    const KartSilme k = STK_KartSilinebilir(code, cn);
    if (k != KartSilme::Silinebilir)
        return k;
    if (!MuhDb::exec(cn, QStringLiteral("DELETE FROM STK_Stok WHERE ( Kodu = ? )"), {code}, nullptr) || !tx.commit())
        return KartSilme::Hata;
    return KartSilme::Silinebilir;
}

// --- code move ------------------------------------------------------------------------

int STK_StokTasi(const QString &sourceIn, const QString &targetIn, qint32 firstDay, qint32 lastDay, const DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "StokTasi");
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    const QString source = sourceIn.trimmed(), target = targetIn.trimmed();
    // -1 stands for refused input as well as for a failed update, while 0 means that nothing
    // matched. Equal codes are refused because the move would change nothing.
    if (!cn || source.isEmpty() || target.isEmpty() || source == target)
        return -1;
    ServiceDb::Transaction tx(cn);
    int moves = 0, others = 0;
    // STK_Hareket is dated through its voucher: a movement counts when its line belongs to a
    // voucher with Kontrol true and a Tarih from firstDay to lastDay, both included. Opening
    // movements have link 0 and no line, so they keep their code. Sheet lines take the date of
    // their header. One transaction covers both tables, so a failure cannot leave the code moved
    // in only one of them.
    if (!tx.isActive() ||
        !MuhDb::exec(cn,
                     QStringLiteral("UPDATE STK_Hareket SET Kod = ? WHERE ( Kod = ? ) AND [KayıtId] IN ( SELECT YD.RowID "
                                    "FROM MUH_YevmiyeDetay AS YD INNER JOIN MUH_YevmiyeAna AS YA ON YD.YevmiyeRowID = YA.RowID "
                                    "WHERE ( YA.Kontrol = True ) AND ( YA.Tarih >= ? ) AND ( YA.Tarih <= ? ) )"),
                     {target, source, firstDay, lastDay}, nullptr, &moves) ||
        !MuhDb::exec(cn,
                     QStringLiteral("UPDATE STK_SairHareket_Detay SET Kod = ? WHERE ( Kod = ? ) AND [KayıtID] IN ( SELECT RowID "
                                    "FROM STK_SairHareket_Ana WHERE ( Tarih >= ? ) AND ( Tarih <= ? ) )"),
                     {target, source, firstDay, lastDay}, nullptr, &others) ||
        !tx.commit())
        return -1;
    // With 3 voucher movements and 2 sheet lines changed the result is 5.
    return moves + others;
}

// --- monthly detail ------------------------------------------------------------------------

bool STK_DetayDegerSatirlari(const QString &codeIn, QList<StokDetaySatir> &out, QString *error, const DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "STK_DetayDeger");
    out.clear();
    const QString code = codeIn.trimmed();
    if (code.isEmpty())
        return false;
    QString path;
    MdlQuxorGenel::StockWorkDb work;
    {
        // The inner handle ends with this block, leaving work in charge of connection and file.
        // The outer tmp is declared after work and so is released before it, and an early return
        // below still cleans up through work.
        ServiceDb::Connection tmp = MdlQuxorGenel::gf_ado_stokCN(path, cnRef, QVariant(), error);
        if (!tmp)
            return false;
        work = MdlQuxorGenel::StockWorkDb(tmp, path);
    }
    const ServiceDb::Connection tmp = work.connection();
    bool ok = false;
    // Tip 0 rows are the opening stock and are summed without looking at BA; the months below take
    // the Tip 1 rows and split them by BA.
    const double opening = gf_dbl_round(
        scalarDouble(tmp, QStringLiteral("SELECT SUM( Miktar ) FROM Stk_Hareket_Temp WHERE ( Kod = ? ) AND ( Tip = 0 )"), {code}, ok),
        2);
    if (!ok)
        return false;
    const ServiceDb::Rows months = ServiceDb::query(
        tmp,
        QStringLiteral("SELECT MONTH( Tarih ), SUM( IIF( BA = 0, Miktar, 0 ) ), SUM( IIF( BA = 1, Miktar, 0 ) ) "
                       "FROM Stk_Hareket_Temp WHERE ( Kod = ? ) AND ( Tip = 1 ) GROUP BY MONTH( Tarih )"),
        {code});
    if (!months.ok) {
        if (error)
            *error = months.error;
        return false;
    }
    // Months without movements have no row in the result. Looking one up later gives a pair of
    // zeros, so the loop needs no special case.
    QHash<int, QPair<double, double>> sums;
    for (const QVariantList &r : months.rows)
        sums.insert(r.value(0).toInt(), {gf_dbl_round(gf_dbl_toDouble(r.value(1)), 2), gf_dbl_round(gf_dbl_toDouble(r.value(2)), 2)});
    // Kind 3 leaves price alone; only the card's name is wanted here. It is read through cnRef,
    // not from the work database.
    double price = 0, rate = 0;
    const QString label = QStringLiteral("(") + code + QStringLiteral(") ") + STK_StokAdiBul(code, price, rate, 3, cnRef);
    // The opening counts as quantity in and as the balance carried. Its day numbers are 0 because
    // the row covers no span of dates.
    out.append({label, QStringLiteral("Dönembaşı"), opening, 0, 0, opening, 0, 0});
    const int year = mdlQuxorDB::puYil_int();
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    double running = opening;
    // All twelve months get a row, so the balance is carried on through quiet ones. With an
    // opening of 10, January with 5 in and 3 out shows 2 for the month and 12 carried; an empty
    // February shows 0 and still 12.
    for (int m = 1; m <= 12; ++m) {
        const QDate first(year, m, 1);
        // The last day is found as the day before the next month's first, which gives the right
        // length for February in leap years too.
        const QDate next = first.addMonths(1);
        const auto s = sums.value(m);
        running = gf_dbl_round(running + s.first - s.second, 2);
        // January's text becomes "01-Ocak": the padded number keeps the texts in calendar order
        // when they are sorted.
        out.append({label, QStringLiteral("%1-%2").arg(m, 2, 10, QLatin1Char('0')).arg(tr.monthName(m)), s.first, s.second,
                    gf_dbl_round(s.first - s.second, 2), running, qint32(qx::dayNumber(first)),
                    qint32(qx::dayNumber(next.addDays(-1)))});
    }
    return true;
}

QString STK_DetayDegerMetni(const QList<StokDetaySatir> &rows)
{
    QStringList out;
    // One row becomes eight fields joined by "|", and the rows are joined by "·", so the order of
    // the fields here is the format of the text.
    for (const StokDetaySatir &r : rows)
        out << QStringList{r.grup,
                           r.ay,
                           numberText(r.giren),
                           numberText(r.cikan),
                           numberText(r.aylik),
                           numberText(r.devreden),
                           QString::number(r.ilkGun),
                           QString::number(r.sonGun)}
                   .join(QLatin1Char('|'));
    return out.join(QString::fromUtf8("·"));
}

QString STK_GrupKodu(const QString &label)
{
    // Reads the code back from a label built as "(code) name": "(150.01) Defter" gives "150.01".
    // The search for ")" starts after the "(", and a label without such a pair gives an empty
    // text.
    const qsizetype open = label.indexOf(QLatin1Char('('));
    const qsizetype close = label.indexOf(QLatin1Char(')'), open + 1);
    return open < 0 || close < 0 ? QString() : label.mid(open + 1, close - open - 1).trimmed();
}

// --- the movement list ----------------------------------------------------------------------

StkDeger STK_MiktarFiyatTutar(StkDeger v, StkKolon edited)
{
    const double m = v.miktar, p = v.fiyat, t = v.tutar;
    // Uses the quantity and price as they came in, because m, p and t are fixed copies taken
    // before v is changed.
    const auto total = [&] { v.tutar = ClsSTK::RoundTTL(p * m); };
    // With one value at 0 and the other two positive, the missing one is worked out: price 2 and
    // total 10 give quantity 5. If the quantity was itself just set to 0, it is not filled again;
    // the total follows it to 0. The next branch treats the price the same way. Negative values,
    // or two values at 0, match no branch and come back unchanged.
    if (m == 0 && p > 0 && t > 0) {
        if (edited != StkMiktar)
            v.miktar = ClsSTK::RoundBRM(t / p);
        else
            total();
    } else if (m > 0 && p == 0 && t > 0) {
        if (edited != StkFiyat)
            v.fiyat = ClsSTK::RoundBRM(t / m);
        else
            total();
    } else if (t == 0 && p > 0 && m > 0) {
        // A total just set to 0 by hand stays 0, and quantity and price are kept.
        if (edited != StkTutar)
            total();
    } else if (m > 0 && p > 0 && t > 0) {
        // With all three present the edited column decides. For quantity 4, price 2.5 and an
        // edited total of 12 the price becomes 3; had quantity or price been edited, the total
        // would become 10.
        if (edited == StkTutar)
            v.fiyat = ClsSTK::RoundBRM(t / m);
        else
            total();
    }
    return v;
}

bool STK_KdvAyir(double m, double t, double rate, double &net, double &unit)
{
    // Written as a negated test so that NaN is refused too. On false net and unit are not touched.
    if (!(m > 0 && t > 0 && rate > 0))
        return false;
    // A total of 118 at 18 percent for 3 pieces gives net 100 and unit 33.33. The unit price comes
    // from the rounded net, so unit times quantity can differ from net by a small amount.
    net = gf_dbl_round(t / (1 + rate / 100), 2);
    unit = gf_dbl_round(net / m, 2);
    return true;
}

// A quantity without a total, or a total without a quantity, is enough for a line to be written;
// only both at 0 drop it.
bool STK_SatirYazilir(const QString &code, double m, double t) { return !code.trimmed().isEmpty() && !(m == 0 && t == 0); }

StkHareketModu STK_HareketModu(int source, int kind, qint32 link)
{
    StkHareketModu md;
    const QString cols = QStringLiteral("SELECT RowID, [KayıtID], Kod, BA, Miktar, [Birim Fiyat], Tip, [Toplam Tutar], [İade] FROM ");
    // Source 1 ignores kind. For the other sources kind 0 is the opening stock, 2 the outgoing
    // movements, and any other value the incoming ones.
    if (source == 1) {
        md.tablo = QStringLiteral("STK_SairHareket_Detay");
        md.ayarYolu = QStringLiteral("Muhasebe\\Stok Sair Hareketleri\\Detay");
        md.baslik = QStringLiteral("Stok Sair Hareketleri");
        md.kayitId = link;
        md.kayitGoster = md.baGoster = true;
    } else {
        md.tablo = QStringLiteral("STK_Hareket");
        md.ayarYolu = kind == 0 ? QStringLiteral("Muhasebe\\Stok\\Dönembaşı") : QStringLiteral("Muhasebe\\Stok\\Dönemiçi");
        md.baslik = kind == 0   ? QStringLiteral("Dönembaşı Stok Girişleri")
                    : kind == 2 ? QStringLiteral("Dönemiçi Stok Çıkışları")
                                : QStringLiteral("Dönemiçi Stok Girişleri");
        md.tip = kind == 0 ? 0 : 1;
        md.ba = kind == 2 ? 1 : 0;
        md.kayitId = kind == 0 ? 0 : link;  // opening stock has no line
        md.iadeGoster = kind != 0;
        md.yardim = kind == 0 ? 1000296 : 1000270;
    }
    md.sql = cols + md.tablo + QStringLiteral(" WHERE ( Tip = ? ) AND ( [KayıtID] = ? ) ORDER BY RowID");
    // The values follow the two placeholders, Tip then KayıtID, and must be taken after the
    // branches have set them. Kind 2 with link 57 binds 1 and 57; kind 0 binds 0 and 0 whatever
    // link was passed.
    md.params = {md.tip, md.kayitId};
    return md;
}

qint32 STK_YeniHareketId(int source, int kind, const DbRef &cnRef, const DbRef &yearRef)
{
    // Sheet lines take their id through yearRef; the other two cases use the connection from
    // cnRef.
    if (source == 1)
        return puYeniRowId_lng(4, yearRef);
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    if (kind == 0) {
        const qint64 id = cn ? cn->reserveId(QStringLiteral("(R)STK_Hareket")) : 0;
        // The counter is 64 bits wide but the row id only 32, so a value out of range becomes 0
        // and is not cut to a wrong id. 0 means no id was obtained.
        return id > 0 && id <= std::numeric_limits<qint32>::max() ? qint32(id) : 0;
    }
    return puYeniRowId_lng(2, cn);
}

double STK_KayitToplam(int source, qint32 link, bool &ok, const DbRef &cnRef)
{
    // Sheets keep their lines apart from the voucher movements; their ids may meet.
    const QString table = source == 1 ? QStringLiteral("STK_SairHareket_Detay") : QStringLiteral("STK_Hareket");
    const double t = scalarDouble(ServiceDb::resolve(cnRef),
                                  QStringLiteral("SELECT SUM( [Toplam Tutar] ) FROM ") + table +
                                      QStringLiteral(" WHERE ( [KayıtID] = ? )"),
                                  {link}, ok);
    // Both a failed read and an empty record can give 0, so ok has to be tested.
    return ok ? gf_dbl_round(t, 2) : 0;
}

// --- stock movements of voucher lines ----------------------------------------------------------

QString STK_MuhSatirSql()
{
    // Lists the lines marked as stock in vouchers with Kontrol true, by date, voucher and line.
    // Each line's YD.RowID is the value STK_MuhHareketSql expects for its placeholder.
    return QStringLiteral("SELECT YA.RowID AS YARowId, YA.[Fiş Tipi], YD.RowID, YA.Tarih, YD.[Hesap Kodu], YD.[Evrak No], "
                          "YD.[Açıklama], YD.BA FROM MUH_YevmiyeAna AS YA INNER JOIN MUH_YevmiyeDetay AS YD "
                          "ON YA.RowID = YD.YevmiyeRowID WHERE ( YD.Stok = True ) AND ( YA.Kontrol = True ) "
                          "ORDER BY YA.Tarih, YA.RowID, YD.RowID");
}

QString STK_MuhHareketSql()
{
    // The inner join leaves out a movement whose code has no stock card.
    return QStringLiteral("SELECT HRK.Kod, STK.[Adı], HRK.Miktar, HRK.[Birim Fiyat], HRK.[Toplam Tutar] FROM STK_Hareket AS HRK "
                          "INNER JOIN STK_Stok AS STK ON STK.Kodu = HRK.Kod WHERE ( HRK.[KayıtId] = ? ) ORDER BY HRK.RowID");
}

bool STK_MuhHareketSil(StkSilSonuc &result, QString *error, const DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "STK_MuhHrktSil");
    result = StkSilSonuc();
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    ServiceDb::Transaction tx(cn);
    qx::DbStatus st;
    // Counts are gathered in a local copy and handed over only after the commit, so a failure
    // reports none even if the first statement had already deleted rows.
    StkSilSonuc r;
    // The delete has no condition, so opening movements go as well. Clearing the Stok marks in the
    // same transaction keeps lines from staying marked for movements that no longer exist.
    if (tx.isActive() && MuhDb::exec(cn, QStringLiteral("DELETE FROM STK_Hareket"), {}, &st, &r.hareket) &&
        MuhDb::exec(cn, QStringLiteral("UPDATE MUH_YevmiyeDetay SET Stok = False WHERE ( Stok = True )"), {}, &st, &r.satir) &&
        tx.commit()) {
        result = r;
        return true;
    }
    // st has no text when the transaction could not start, so a general message stands in for it.
    if (error)
        *error = st.message.isEmpty() ? QStringLiteral("Stok hareketleri silinemedi.") : st.message;
    return false;
}

// --- other movements ------------------------------------------------------------------------------

bool STK_SairFisOku(qint32 id, SairFis &s, const DbRef &cnRef)
{
    qx::DbRows r;
    // An id of 0 or less is refused without a query. s is filled only once a row was found, so on
    // false it keeps its old content.
    if (id <= 0 ||
        !MuhDb::rows(ServiceDb::resolve(cnRef),
                     QStringLiteral("SELECT RowID, Tarih, [Açıklama], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] "
                                    "FROM STK_SairHareket_Ana WHERE ( RowID = ? )"),
                     {id}, &r, nullptr) ||
        r.rows.empty())
        return false;
    const auto &row = r.rows.front();
    const auto text = [&row](int i) { return row.value(i).isNull() ? QString() : row.value(i).toString(); };
    s.rowId = row.value(0).toInt();
    s.tarih = gf_dbl_toDouble(row.value(1));
    s.aciklama = text(2);
    s.ozelKod1 = text(3);
    s.ozelKod2 = text(4);
    s.ozelKod3 = text(5);
    return true;
}

bool STK_SairFisYaz(SairFis &s, const DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "prSairHareket");
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    if (!cn)
        return false;
    // The order matches both statements: UPDATE puts the row id after these values for its WHERE,
    // and INSERT puts the new id before them. Changing the order here means changing both SQL
    // texts.
    const QVariantList values{s.tarih, s.aciklama.left(100), s.ozelKod1.left(25), s.ozelKod2.left(25), s.ozelKod3.left(25)};
    if (s.rowId > 0) {
        int n = 0;
        if (!MuhDb::exec(cn,
                         QStringLiteral("UPDATE STK_SairHareket_Ana SET Tarih = ?, [Açıklama] = ?, [Özel Kod 1] = ?, "
                                        "[Özel Kod 2] = ?, [Özel Kod 3] = ?, [Kaynak Program] = 9 WHERE ( RowID = ? )"),
                         values + QVariantList{s.rowId}, nullptr, &n))
            return false;
        // If no row was changed, the sheet no longer exists under that id, and the code goes on to
        // insert it under a new one. The caller must therefore read s.rowId again after a save.
        if (n > 0)
            return true;
    }
    const qint32 id = puYeniRowId_lng(3, cn);
    if (id <= 0)
        return false;
    if (!MuhDb::exec(cn,
                     QStringLiteral("INSERT INTO STK_SairHareket_Ana ( RowID, Tarih, [Açıklama], [Özel Kod 1], [Özel Kod 2], "
                                    "[Özel Kod 3], [Kaynak Program] ) VALUES ( ?, ?, ?, ?, ?, ?, 9 )"),
                     QVariantList{id} + values, nullptr))
        return false;
    // Set only after the insert succeeded, so a failed save does not leave s with an id that has
    // no row.
    s.rowId = id;
    return true;
}

bool STK_SairFisSil(qint32 id, const DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "STK_SairFisSil");
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    ServiceDb::Transaction tx(cn);
    // Lines go before their header, and the && chain reaches the commit only if both deletes
    // succeeded, so no lines are left behind without a header.
    return tx.isActive() &&
           MuhDb::exec(cn, QStringLiteral("DELETE FROM STK_SairHareket_Detay WHERE ( [KayıtID] = ? )"), {id}, nullptr) &&
           MuhDb::exec(cn, QStringLiteral("DELETE FROM STK_SairHareket_Ana WHERE ( RowID = ? )"), {id}, nullptr) && tx.commit();
}

QString STK_SairSatirSql()
{
    return QStringLiteral("SELECT SD.RowID, SD.Kod, STK.[Adı], SD.BA, SD.Miktar, SD.[Birim Fiyat], SD.[Toplam Tutar] "
                          "FROM STK_SairHareket_Detay AS SD INNER JOIN STK_Stok AS STK ON STK.Kodu = SD.Kod "
                          "WHERE ( SD.[KayıtID] = ? ) ORDER BY SD.RowID");
}

QString STK_SairRaporDb(const QList<qint32> &ids, QString *error, const DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "Fiş_Dökümü");
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    if (!cn || ids.isEmpty())
        return QString();
    // The report gets its own database with copies of the three tables it draws on, so the view
    // below is created there and not in the taxpayer's data.
    const QString made = mdlQuxorDB::puStkRprTmpFilename_str(
        cn, {{nullptr, QString(), QStringLiteral("STK_Stok"), QStringLiteral("STK_Stok")},
             {nullptr, QString(), QStringLiteral("STK_SairHareket_Ana"), QStringLiteral("STK_SairHareket_Ana")},
             {nullptr, QString(), QStringLiteral("STK_SairHareket_Detay"), QStringLiteral("STK_SairHareket_Detay")}});
    if (made.isEmpty()) {
        if (error)
            *error = QStringLiteral("Geçici rapor veritabanı oluşturulamadı.");
        return QString();
    }
    // The ids are whole numbers of our own list, never typed text.
    QStringList list;
    // The ids become part of the view's own text, as a stored view has no bound values: 3 and 8
    // give "IN ( 3,8 )".
    for (qint32 id : ids)
        list << QString::number(id);
    // From here work owns the file, so a failed open or view removes it. DBCreateView reports
    // success with 0.
    MdlQuxorGenel::StockWorkDb work(qx::DbConnection::open(made, ServiceDb::engine()), made);
    if (!work || mdlDatabaseAdo::DBCreateView(work.connection(), QStringLiteral("RPR_StokSair"),
                                              QStringLiteral("SELECT * FROM STK_SairHareket_Ana WHERE RowID IN ( ") +
                                                  list.join(QLatin1Char(',')) + QStringLiteral(" )")) != 0) {
        if (error)
            *error = QStringLiteral("Rapor görünümü oluşturulamadı.");
        return QString();  // the file goes with `work`
    }
    // Closing comes first so that the report can open the file. take then ends the ownership;
    // without it the file would be gone when work is destroyed at the return. After this the
    // caller has to delete it.
    work.close();
    work.take();
    return made;
}

}  // namespace MdlMuhasebe
