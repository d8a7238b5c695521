/*
 * Keeps a fixed asset register: cards in DBS_Demirbas and their dated movements in DBS_Hareketler,
 * tied together by the asset code. A purchase or sale save can post an accounting voucher first,
 * then writes card and movement in one unit through dmInUnit; if that unit fails, dmVoucherSonuc
 * tries to take the voucher back. Deletions work on the same two tables, and removing a sale
 * movement also reopens its card. The remaining functions propose codes, compute rates and period
 * ends, or read lists for display.
 */
#include "muh/core/mdlDemirbas_Kart.h"

#include "common/data/DbUnitOfWork.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/ServiceDb.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QDateTime>

namespace mdlDemirbas {

using mdlMainLibrary::gf_dbl_round;

namespace {

// Both names go through DbasRef::table() wherever SQL is built, so a statement follows the
// reference it is given, whether the register is the connection's own file or is reached through a
// qualifier.
const QString kKartTablo = QStringLiteral("DBS_Demirbas");
const QString kKartHareket = QStringLiteral("DBS_Hareketler");

// These are the literal column names of the card table and also the keys of the card and sale
// maps. Inserts and updates walk this list, so a map key that is not in it never reaches the SQL,
// and a new card column is not saved until it is added here.
const QStringList kFields = {
    QStringLiteral("Kodu"), QStringLiteral("Adı"), QStringLiteral("Tipi"), QStringLiteral("Özel Kod 1"),
    QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3"), QStringLiteral("Alış Tarihi"),
    QStringLiteral("Alış Tutarı"), QStringLiteral("Alış Evrak No"), QStringLiteral("Alış Açıklama"),
    QStringLiteral("Alış Kdv Oranı"), QStringLiteral("Alış Kdv Tutarı"), QStringLiteral("Ömrü"),
    QStringLiteral("Amortisman Yöntemi"), QStringLiteral("Amortisman Oranı"), QStringLiteral("fld_00_amortismanæ"),
    QStringLiteral("Düzeltme"), QStringLiteral("Kredi Son Tarihi"), QStringLiteral("Kredi Faiz Toplamı"),
    QStringLiteral("Alış Muhasebe Kodu (B)"), QStringLiteral("Alış Muhasebe Kdv Kodu (B)"),
    QStringLiteral("Alış Muhasebe Karşılık Hesabı (A)"), QStringLiteral("Amort Gider Kodu (B)"),
    QStringLiteral("Amort Amortisman Kodu (A)"), QStringLiteral("Düzeltme Muhasebe Kodu (A)"),
    QStringLiteral("Satış Tarihi"), QStringLiteral("Satış Tutarı"), QStringLiteral("Satış Evrak No"),
    QStringLiteral("Satış Açıklama"), QStringLiteral("Satış Kdv Oranı"), QStringLiteral("Satış Kdv Tutarı"),
    QStringLiteral("Satış Matrah Muhasebe Kodu (A)"), QStringLiteral("Satış Muhasebe Kdv (A)"),
    QStringLiteral("Satış Muhasebe Kodu (B)"), QStringLiteral("Satış Muhasebe O Dışı Kar (A)"),
    QStringLiteral("Satış Muhasebe O Dışı Zarar (B)"), QStringLiteral("Satıldı"),
};

// A card value as the record keeps it: dates as day numbers, yes/no as -1/0.
QVariant dmBound(const QVariant &v)
{
    // The test is for exactly QDate; a QDateTime or a plain number passes through unchanged. An
    // invalid date becomes a null, which is how an update empties a date column.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? QVariant(qx::dayNumber(v.toDate())) : QVariant();
    if (v.typeId() == QMetaType::Bool)
        return MuhDb::flag(v.toBool());
    return v;
}

// A missing key gives an empty string, the same as a blank field, so callers need no separate
// contains() check.
QString dmText(const QVariantMap &m, const QString &f) { return m.value(f).toString().trimmed(); }
double dmNumber(const QVariantMap &m, const QString &f) { return mdlMainLibrary::gf_dbl_toDouble(m.value(f)); }
QDate dmDate(const QVariantMap &m, const QString &f)
{
    // Form values arrive as QDate and are used directly; a value of another type is converted by
    // gf_dat_toDate.
    const QVariant v = m.value(f);
    return v.typeId() == QMetaType::QDate ? v.toDate() : mdlMainLibrary::gf_dat_toDate(v);
}

// Takes back a voucher that a failed save had already written; false when
// it stays behind.
[[nodiscard]] bool dmVoucherGeri(qint32 voucher)
{
    // No voucher was posted, so there is nothing to take back and that counts as success.
    if (voucher <= 0)
        return true;
    // The voucher is removed on the connection a default DbRef resolves to, not on the register's.
    // Without that connection it stays behind and the caller has to tell the user.
    const qx::DbConnectionPtr year = ServiceDb::resolve(ServiceDb::DbRef());
    if (!year)
        return false;
    // Detail lines and header row go in one transaction, so a failure between the two steps cannot
    // be committed as a header without lines.
    qx::DbUnitOfWork unit(year);
    qx::DbStatus st;
    return unit.begin(&st) && MdlQuxorGenel::MUH_YevmiyeDetaylariSil(voucher, year) &&
           MuhDb::exec(year, QStringLiteral("DELETE FROM MUH_YevmiyeAna WHERE RowID = ?"), {voucher}, &st) &&
           unit.commit(&st);
}

// The voucher a save posted, taken back when the save itself failed.
bool dmVoucherSonuc(bool ok, qint32 link, qint32 *voucher)
{
    // The message gives the RowID because the link is about to be reported as 0, and the user
    // needs the number to find the voucher by hand.
    if (!ok && !dmVoucherGeri(link))
        qx::showMessage(QStringLiteral("Demirbaş kaydedilemedi ve yazılan alış fişi (RowID %1) geri alınamadı; "
                                       "fişi fiş listesinden siliniz.")
                            .arg(link),
                        QString(), qx::MsgOk, qx::IconCritical);
    // The caller sees a voucher number only when the whole save succeeded. The early refusals in
    // the two save functions return before this point and leave the caller's variable as it was.
    if (voucher)
        *voucher = ok ? link : 0;
    return ok;
}

// One unit on the taxpayer-year connection with the register reached
// through it: `work` gets the register on that connection.
bool dmInUnit(const DbasRef &reg, const std::function<bool(const DbasRef &, QString *)> &work, QString *error)
{
    // The year connection is preferred so that one unit can cover its tables and the register;
    // without it the unit runs on the register's own connection. Work must therefore write through
    // the reference it is handed, because the outer one may sit on a different connection.
    const qx::DbConnectionPtr year = ServiceDb::resolve(ServiceDb::DbRef());
    const qx::DbConnectionPtr cn = year ? year : reg.cn;
    const DbasRef on = year ? DbasRef::via(year, reg.path) : reg;
    // With a qualifier the register is reached from another connection, so the unit is told of
    // both files.
    QStringList files;
    if (!on.qualifier.isEmpty())
        files << cn->path() << reg.path;
    qx::DbUnitOfWork unit(cn, files);
    qx::DbStatus st;
    if (!unit.begin(&st)) {
        if (error)
            *error = st.message;
        return false;
    }
    // A message set by the work wins; when it left none, as with a failed commit, the unit's own
    // status text is reported.
    QString why;
    if (!work(on, &why) || !unit.commit(&st)) {
        if (unit.active())
            unit.rollback();
        if (error)
            *error = why.isEmpty() ? st.message : why;
        return false;
    }
    return true;
}

}  // namespace

const QStringList &puKartAlanlari() { return kFields; }

// Proposes the day's date plus a running number: the count of codes starting with that date, plus
// one, padded to four digits. With three such cards on 15 March 2024 the result is 20240315-0004.
// Past 9999 the number simply grows to five digits. The code is cleared first, so a failed read
// leaves it empty.
bool puDmrbsKodOner_str(const DbasRef &reg, const QDate &today, QString *code, QString *error)
{
    const QString prefix = today.toString(QStringLiteral("yyyyMMdd"));
    QVariant n;
    qx::DbStatus st;
    code->clear();
    if (!reg)
        return !error || (*error = QStringLiteral("Demirbaş dosyası açık değil."), false);
    // A count that could not be read would propose a code already taken.
    if (!MuhDb::scalar(reg.cn, QStringLiteral("SELECT COUNT(*) FROM ") + reg.table(kKartTablo) + QStringLiteral(" WHERE Kodu LIKE ?"),
                       {prefix + QLatin1Char('%')}, &n, &st))
        return !error || (*error = QStringLiteral("Demirbaş kartları okunamadı: ") + st.message, false);
    *code = prefix + QLatin1Char('-') + QStringLiteral("%1").arg(mdlMainLibrary::gf_lng_toLong(n) + 1, 4, 10, QLatin1Char('0'));
    return true;
}

// The return value says whether the check could be made, and exists holds the answer. On a failed
// read exists is false too, so it means nothing until the return value has been tested.
bool puDmrbsKodVar_bln(const DbasRef &reg, const QString &code, bool *exists, QString *error)
{
    *exists = false;
    QVariant n;
    qx::DbStatus st;
    if (!reg || !MuhDb::scalar(reg.cn, QStringLiteral("SELECT COUNT(*) FROM ") + reg.table(kKartTablo) +
                                           QStringLiteral(" WHERE Kodu = ?"),
                               {code.trimmed()}, &n, &st)) {
        if (error)
            *error = QStringLiteral("Demirbaş kartları okunamadı: ") +
                     (reg ? st.message : QStringLiteral("demirbaş dosyası açık değil."));
        return false;
    }
    *exists = mdlMainLibrary::gf_lng_toLong(n) > 0;
    return true;
}

// Straight-line yearly percentage from a life in years. The fraction is cut off first: 3 gives
// 33.33, and 4.9 counts as 4 and gives 25. A life below one year gives 0, which also avoids a
// division by zero.
double puDmrbsOranOmur_dbl(double life)
{
    const int years = int(life);
    return years > 0 ? gf_dbl_round(100.0 / years, 2) : 0;
}

// The rate is a percentage, not a fraction: 1250 at 18 gives 225.00.
double puDmrbsKdv_dbl(double amount, double rate) { return gf_dbl_round(amount * rate / 100, 2); }

// Lists the period ends from the purchase up to the end of the year before workingYear, oldest
// first. With quarter ends, a purchase on 10 May 2022 and working year 2024 give June, September
// and December 2022 plus the four of 2023, seven dates. A purchase in the working year or later
// gives an empty list, as does an invalid date.
QList<QDate> puDmrbsHareketTarihleri(const QDate &purchase, int workingYear)
{
    QList<QDate> out;
    if (!purchase.isValid())
        return out;
    const QDate last(workingYear - 1, 12, 31);
    for (int y = purchase.year(); y < workingYear; ++y) {
        for (int m = 3; m <= 12; m += 3) {
            // Months 3, 6, 9 and 12 stand for the four quarters. An end that falls on the purchase
            // day itself still counts.
            const QDate end = puCastPeriod_dat(QDate(y, m, 1));
            if (end >= purchase && end <= last)
                out << end;
        }
    }
    return out;
}

bool puDmrbsAlisKaydet(const DbasRef &reg, const AlisKaydi &r, qint32 *voucher, QString *error)
{
    const QString code = dmText(r.card, QStringLiteral("Kodu"));
    const QDate bought = dmDate(r.card, QStringLiteral("Alış Tarihi"));
    // The same rounded amount goes to the voucher and to the purchase movement, so the two agree.
    const double amount = gf_dbl_round(dmNumber(r.card, QStringLiteral("Alış Tutarı")), 2);
    if (code.isEmpty() || !bought.isValid()) {
        if (error)
            *error = QStringLiteral("Kodu ve alış tarihi girilmeli.");
        return false;
    }
    bool taken = false;
    // The code is checked before anything is posted, so a refusal here leaves no voucher to take
    // back.
    if (!puDmrbsKodVar_bln(reg, code, &taken, error))
        return false;
    if (taken) {
        if (error)
            *error = QStringLiteral("Aynı koda sahip başka bir kayıt var.");
        return false;
    }
    // The voucher first: its header dialog is never answered with a
    // transaction open. A card that then cannot be written takes it back.
    qint32 link = 0;
    // Without posting, link stays 0, and the purchase movement is recorded with that 0.
    if (r.post) {
        AlisFisi f;
        f.code = code;
        f.header = dmText(r.card, QStringLiteral("Adı"));
        f.line = dmText(r.card, QStringLiteral("Alış Açıklama"));
        f.date = bought;
        f.code1 = dmText(r.card, QStringLiteral("Özel Kod 1"));
        f.code2 = dmText(r.card, QStringLiteral("Özel Kod 2"));
        f.code3 = dmText(r.card, QStringLiteral("Özel Kod 3"));
        f.documentNo = dmText(r.card, QStringLiteral("Alış Evrak No"));
        f.amount = amount;
        f.vat = dmNumber(r.card, QStringLiteral("Alış Kdv Tutarı"));
        f.assetAccount = dmText(r.card, QStringLiteral("Alış Muhasebe Kodu (B)"));
        f.vatAccount = dmText(r.card, QStringLiteral("Alış Muhasebe Kdv Kodu (B)"));
        f.counterAccount = dmText(r.card, QStringLiteral("Alış Muhasebe Karşılık Hesabı (A)"));
        link = puDmrbsAlisMuh_lng(f);
    }
    const bool ok = dmInUnit(
        reg,
        [&](const DbasRef &on, QString *why) {
            QStringList cols, marks;
            QVariantList values;
            for (const QString &f : kFields) {
                // Blank values are left out of the INSERT, so those columns keep the table's
                // default. An invalid date is dropped here as well, since its text is empty.
                if (!r.card.contains(f) || r.card.value(f).isNull() || r.card.value(f).toString().isEmpty())
                    continue;
                // Brackets are needed because many column names contain spaces or parentheses. The
                // three lists grow together, so the n-th column, mark and value belong to each
                // other.
                cols << QLatin1Char('[') + f + QLatin1Char(']');
                marks << QStringLiteral("?");
                values << dmBound(r.card.value(f));
            }
            qx::DbStatus st;
            if (!MuhDb::exec(on.cn, QStringLiteral("INSERT INTO ") + on.table(kKartTablo) + QStringLiteral(" ( ") +
                                        cols.join(QStringLiteral(", ")) + QStringLiteral(" ) VALUES ( ") +
                                        marks.join(QStringLiteral(", ")) + QStringLiteral(" )"),
                             values, &st)) {
                *why = st.message;
                return false;
            }
            if (!puDmrbsHrktKayit(on, code, bought, amount, Alis, link, why))
                return false;
            // Balances carried in with an asset that was already in use become movements of their
            // own, dated openingDate and without a voucher link.
            const struct {
                double amount;
                int type;
            } opening[] = {{r.openingDepreciation, Amortisman},
                           {r.openingAssetAdjustment, DuzeltmeDemirbas},
                           {r.openingDepreciationAdjustment, DuzeltmeAmortisman}};
            for (const auto &o : opening) {
                // Rounding comes before the test, so 0.004 becomes 0 and writes no movement.
                // Without a valid openingDate all three balances are skipped.
                const double a = gf_dbl_round(o.amount, 2);
                if (a > 0 && r.openingDate.isValid() && !puDmrbsHrktKayit(on, code, r.openingDate, a, o.type, 0, why))
                    return false;
            }
            return true;
        },
        error);
    // The unit has ended by now, so a failed one leaves only the voucher to undo.
    return dmVoucherSonuc(ok, link, voucher);
}

// Records a sale against an existing card: reads the card, posts the voucher if asked, then marks
// the card sold and adds the sale movement in one unit.
bool puDmrbsSatisKaydet(const DbasRef &reg, const SatisKaydi &r, qint32 *voucher, QString *error)
{
    const QDate date = dmDate(r.sale, QStringLiteral("Satış Tarihi"));
    const double amount = gf_dbl_round(dmNumber(r.sale, QStringLiteral("Satış Tutarı")), 2);
    if (r.code.trimmed().isEmpty() || !date.isValid()) {
        if (error)
            *error = QStringLiteral("Satış tarihi girilmeli.");
        return false;
    }
    qx::DbRows card;
    qx::DbStatus st;
    if (!MuhDb::rows(reg.cn, QStringLiteral("SELECT * FROM ") + reg.table(kKartTablo) + QStringLiteral(" WHERE Kodu = ?"),
                     {r.code}, &card, &st) ||
        card.rows.empty()) {
        if (error)
            *error = st.message.isEmpty() ? QStringLiteral("Demirbaş kaydı bulunamadı.") : st.message;
        return false;
    }
    // The stored card is the base and the sale's values replace equal keys. The voucher thus gets
    // the purchase amount, asset account and depreciation account from the card even when the sale
    // form does not carry them.
    QVariantMap merged;
    for (int c = 0; c < card.columns.size(); ++c)
        merged.insert(card.columns.at(c), card.rows.front().at(c));
    for (auto it = r.sale.cbegin(); it != r.sale.cend(); ++it)
        merged.insert(it.key(), it.value());
    qint32 link = 0;
    if (r.post) {
        SatisFisi f;
        f.code = r.code;
        f.header = dmText(merged, QStringLiteral("Adı"));
        f.date = date;
        f.code1 = dmText(merged, QStringLiteral("Özel Kod 1"));
        f.code2 = dmText(merged, QStringLiteral("Özel Kod 2"));
        f.code3 = dmText(merged, QStringLiteral("Özel Kod 3"));
        f.documentNo = dmText(merged, QStringLiteral("Satış Evrak No"));
        f.purchaseAmount = dmNumber(merged, QStringLiteral("Alış Tutarı"));
        f.amount = amount;
        f.vat = dmNumber(merged, QStringLiteral("Satış Kdv Tutarı"));
        f.saleAccount = dmText(merged, QStringLiteral("Satış Matrah Muhasebe Kodu (A)"));
        f.vatAccount = dmText(merged, QStringLiteral("Satış Muhasebe Kdv (A)"));
        f.receivableAccount = dmText(merged, QStringLiteral("Satış Muhasebe Kodu (B)"));
        f.depreciationAccount = dmText(merged, QStringLiteral("Amort Amortisman Kodu (A)"));
        f.assetAccount = dmText(merged, QStringLiteral("Alış Muhasebe Kodu (B)"));
        f.gainAccount = dmText(merged, QStringLiteral("Satış Muhasebe O Dışı Kar (A)"));
        f.lossAccount = dmText(merged, QStringLiteral("Satış Muhasebe O Dışı Zarar (B)"));
        link = puDmrbsSatisMuh_lng(reg, f);
    }
    // Only the sale's own values and the sold mark are written back; the merged map serves the
    // voucher alone, so unrelated card fields are not rewritten.
    QVariantMap changed = r.sale;
    changed.insert(QStringLiteral("Satıldı"), true);
    const bool ok = dmInUnit(
        reg,
        [&](const DbasRef &on, QString *why) {
            return puDmrbsKartGuncelle(on, r.code, changed, why) &&
                   puDmrbsHrktKayit(on, r.code, date, amount, Satis, link, why);
        },
        error);
    return dmVoucherSonuc(ok, link, voucher);
}

// Writes just the fields present in changed. Unlike the purchase insert it keeps blank values,
// which is what lets a caller empty a column. It opens no transaction itself; the sale save and
// puDmrbsHareketSil call it inside theirs.
bool puDmrbsKartGuncelle(const DbasRef &reg, const QString &code, const QVariantMap &changed, QString *error)
{
    QStringList sets;
    QVariantList values;
    for (const QString &f : kFields) {
        // Kodu is passed over even when supplied, because movements refer to the card by it and
        // would lose their card if it changed here.
        if (!changed.contains(f) || f == QLatin1String("Kodu"))
            continue;
        sets << QLatin1Char('[') + f + QStringLiteral("] = ?");
        values << dmBound(changed.value(f));
    }
    if (sets.isEmpty())
        return true;
    // The code goes last because its placeholder, in the WHERE clause, comes after all the SET
    // ones.
    values << code;
    qx::DbStatus st;
    if (!MuhDb::exec(reg.cn, QStringLiteral("UPDATE ") + reg.table(kKartTablo) + QStringLiteral(" SET ") +
                                 sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE Kodu = ?"),
                     values, &st)) {
        if (error)
            *error = st.message;
        return false;
    }
    return true;
}

// Removes a card with all its movements. Vouchers are not touched; linked tells the caller that at
// least one deleted movement had an EntegRowID above 0. It is written only after a successful
// commit.
bool puDmrbsSil(const DbasRef &reg, const QString &code, bool *linked, QString *error)
{
    QVariant n;
    qx::DbStatus st;
    qx::DbUnitOfWork unit(reg.cn);
    auto failed = [&]() {
        if (unit.active())
            unit.rollback();
        if (error)
            *error = st.message;
        return false;
    };
    // The count has to run before the deletes, since afterwards the rows it looks at are gone. The
    // chain stops at the first failing step and rolls back, so a card never loses its movements
    // without being deleted itself.
    if (!unit.begin(&st) ||
        !MuhDb::scalar(reg.cn, QStringLiteral("SELECT COUNT(*) FROM ") + reg.table(kKartHareket) +
                                   QStringLiteral(" WHERE [DemirbaşKodu] = ? AND EntegRowID > 0"),
                       {code}, &n, &st) ||
        !MuhDb::exec(reg.cn, QStringLiteral("DELETE FROM ") + reg.table(kKartHareket) + QStringLiteral(" WHERE [DemirbaşKodu] = ?"),
                     {code}, &st) ||
        !MuhDb::exec(reg.cn, QStringLiteral("DELETE FROM ") + reg.table(kKartTablo) + QStringLiteral(" WHERE Kodu = ?"),
                     {code}, &st) ||
        !unit.commit(&st))
        return failed();
    if (linked)
        *linked = mdlMainLibrary::gf_lng_toLong(n) > 0;
    return true;
}

// Deletes one movement and reports the outcome as an enum, so a missing row and a refused purchase
// can be told apart from a database error. The type is handed out as soon as the row is read, even
// when the deletion is then refused.
HareketSilSonuc puDmrbsHareketSil(const DbasRef &reg, qint32 rowId, int *type)
{
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(reg.cn, QStringLiteral("SELECT Tipi, [DemirbaşKodu] FROM ") + reg.table(kKartHareket) +
                                 QStringLiteral(" WHERE RowID = ?"),
                     {rowId}, &r, &st))
        return HareketSilSonuc::Hata;
    if (r.rows.empty())
        return HareketSilSonuc::Yok;
    const int t = r.rows.front().at(0).toInt();
    const QString code = r.rows.front().at(1).toString();
    if (type)
        *type = t;
    // The purchase movement belongs to the card's existence and goes only with the card, through
    // puDmrbsSil.
    if (t == Alis)
        return HareketSilSonuc::AlisSilinmez;
    qx::DbUnitOfWork unit(reg.cn);
    if (!unit.begin(&st))
        return HareketSilSonuc::Hata;
    // A card without its sale movement must not stay marked as sold, so both changes share the
    // unit. The invalid date is stored as null and the amounts as 0; the sale's VAT rate and
    // account codes remain on the card.
    if (t == Satis) {
        QString why;
        if (!puDmrbsKartGuncelle(reg, code,
                                 {{QStringLiteral("Satıldı"), false},
                                  {QStringLiteral("Satış Tarihi"), QDate()},
                                  {QStringLiteral("Satış Evrak No"), QString()},
                                  {QStringLiteral("Satış Açıklama"), QString()},
                                  {QStringLiteral("Satış Tutarı"), 0},
                                  {QStringLiteral("Satış Kdv Tutarı"), 0}},
                                 &why)) {
            unit.rollback();
            return HareketSilSonuc::Hata;
        }
    }
    if (!MuhDb::exec(reg.cn, QStringLiteral("DELETE FROM ") + reg.table(kKartHareket) + QStringLiteral(" WHERE RowID = ?"),
                     {rowId}, &st) ||
        !unit.commit(&st)) {
        if (unit.active())
            unit.rollback();
        return HareketSilSonuc::Hata;
    }
    return HareketSilSonuc::Silindi;
}

// Deletes the period movements of every card on exactly this day, as no asset code is in the
// condition. Kind 2 takes types 2 and 6, any other kind takes type 3. Returns the number of
// deleted rows, with 0 for none and -1 for a failed statement.
int puDmrbsDonemHareketSil(const DbasRef &reg, const QDate &date, int kind)
{
    const QString types = kind == 2 ? QStringLiteral("2, 6") : QStringLiteral("3");
    qx::DbStatus st;
    int affected = 0;
    if (!MuhDb::exec(reg.cn, QStringLiteral("DELETE FROM ") + reg.table(kKartHareket) +
                                 QStringLiteral(" WHERE Tarih = ? AND Tipi IN (") + types + QLatin1Char(')'),
                     {qx::dayNumber(date)}, &st, &affected))
        return -1;
    return affected;
}

// Cards bought up to 31 December of the year, sold ones included. A card without a purchase date
// does not appear, because a null never satisfies the comparison. The caller needs ok to tell a
// failed read from an empty register.
qx::DbRows puDmrbsListe(const DbasRef &reg, int year, bool *ok)
{
    qx::DbRows out;
    qx::DbStatus st;
    const bool good = reg && MuhDb::rows(reg.cn,
                                         QStringLiteral("SELECT Kodu, [Adı], Tipi, [Düzeltme], [fld_00_amortismanæ], [Ömrü], "
                                                        "[Satıldı], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], [Alış Tarihi] FROM ") +
                                             reg.table(kKartTablo) +
                                             QStringLiteral(" WHERE [Alış Tarihi] <= ? ORDER BY Kodu"),
                                         {qx::dayNumber(QDate(year, 12, 31))}, &out, &st);
    if (ok)
        *ok = good;
    return out;
}

QString puHareketDonem_str(int type, const QDate &date)
{
    if (type == Alis)
        return QStringLiteral(" Alış");
    if (type == Satis)
        return QStringLiteral(" Satış");
    // Whole-number division gives the quarter: May is (5 - 1) / 3 + 1 = 2, December is (12 - 1) /
    // 3 + 1 = 4. An unknown type or an invalid date falls through to an empty label.
    if (date.isValid() && (type == DuzeltmeDemirbas || type == Amortisman || type == YenidenDegerleme ||
                           type == DuzeltmeAmortisman))
        return QString::number((date.month() - 1) / 3 + 1) + QStringLiteral(". Dönem");
    return QString();
}

qx::DbRows puDmrbsHareketListe(const DbasRef &reg, const QString &code, int year, bool *ok)
{
    qx::DbRows out;
    qx::DbStatus st;
    const bool good = reg && MuhDb::rows(reg.cn,
                                         QStringLiteral("SELECT RowID, [DemirbaşKodu], Tarih, Tipi, Tutar, EntegRowID FROM ") +
                                             reg.table(kKartHareket) +
                                             QStringLiteral(" WHERE [DemirbaşKodu] = ? AND Tarih <= ? ORDER BY Tarih, Tipi"),
                                         {code, qx::dayNumber(QDate(year, 12, 31))}, &out, &st);
    if (ok)
        *ok = good;
    // Year and period are computed here and appended after the six selected columns. The loop
    // reads date and type by position, 2 and 3, so the order of the SELECT list must not change
    // without it.
    out.columns << QStringLiteral("Yıl") << QStringLiteral("Dönem");
    for (auto &row : out.rows) {
        const QDate d = qx::dateOfDayNumber(mdlMainLibrary::gf_dbl_toDouble(row.at(2)));
        row << d.year() << puHareketDonem_str(row.at(3).toInt(), d);
    }
    return out;
}

}  // namespace mdlDemirbas
