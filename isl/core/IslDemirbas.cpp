/*
 * Posts a fixed asset's purchase and sale from its register card into the single-entry ledger and
 * records the matching register movement. Both entry points run their work through one helper,
 * which opens a unit of work on the year file and reaches the register through that same
 * connection, so ledger rows, card and movement are kept or dropped together. Inside the unit the
 * card and its existing movement are read first, because the links stored there tell which ledger
 * rows belong to an earlier posting. The ledger rows are written next, and the movement after
 * them, since it stores their numbers.
 */
#include "isl/core/IslDemirbas.h"

#include "isl/core/ClsISL.h"
#include "isl/core/MdlIsletme.h"

#include "common/data/DbStatements.h"
#include "common/data/DbUnitOfWork.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/mdlDemirbas.h"
#include "muh/core/mdlDemirbas_Defter.h"
#include "muh/core/mdlDemirbas_Kart.h"

namespace IslDemirbas {

namespace {

using mdlDemirbas::DbasRef;

// Written as the source of each income and expense row posted here, for purchases and sales alike.
constexpr qint32 kKaynak = 21;

// One card row, or the typed sale values, keyed by column name. The accessors take the name as
// UTF-8 because the columns have Turkish letters; an absent column yields an empty value instead
// of an error.
struct Kart
{
    QVariantMap v;
    QString text(const char *f) const { return v.value(QString::fromUtf8(f)).toString().trimmed(); }
    double number(const char *f) const { return mdlMainLibrary::gf_dbl_toDouble(v.value(QString::fromUtf8(f))); }
    QDate date(const char *f) const { return mdlDemirbas::puDmrbsTarih_dat(v.value(QString::fromUtf8(f))); }
};

bool kartOku(const DbasRef &reg, const QString &code, Kart *out, QString *error)
{
    qx::DbRows r;
    qx::DbStatus st;
    if (!DbStatements::rows(reg.cn, QStringLiteral("SELECT * FROM ") + reg.table(QStringLiteral("DBS_Demirbas")) +
                                        QStringLiteral(" WHERE Kodu = ?"),
                            {code}, &r, &st)) {
        *error = QStringLiteral("Demirbaş kartı okunamadı: ") + st.message;
        return false;
    }
    // A query that succeeds without a row is still a failure here, with the code in the message.
    if (r.rows.empty()) {
        *error = QStringLiteral("'%1' kodlu demirbaş kartı bulunamadı.").arg(code);
        return false;
    }
    for (int c = 0; c < r.columns.size(); ++c)
        out->v.insert(r.columns.at(c), r.rows.front().at(c));
    return true;
}

// The card's movement of a type: its number and links (0 when none).
bool hareketOku(const DbasRef &reg, const QString &code, int type, Sonuc *out, QString *error)
{
    qx::DbRows r;
    qx::DbStatus st;
    if (!DbStatements::rows(reg.cn, QStringLiteral("SELECT RowID, EntegRowID, EntegRowID_Glr FROM ") +
                                        reg.table(QStringLiteral("DBS_Hareketler")) +
                                        QStringLiteral(" WHERE [DemirbaşKodu] = ? AND Tipi = ? ORDER BY RowID"),
                            {code, type}, &r, &st)) {
        *error = QStringLiteral("Demirbaş hareketleri okunamadı: ") + st.message;
        return false;
    }
    *out = Sonuc();
    // With several movements of one type, the one with the lowest RowID counts. With none, all
    // three numbers stay 0 and the call still succeeds, so callers can tell a first posting from a
    // repeated one.
    if (!r.rows.empty()) {
        out->hareket = mdlMainLibrary::gf_lng_toLong(r.rows.front().at(0));
        out->gider = mdlMainLibrary::gf_lng_toLong(r.rows.front().at(1));
        out->gelir = mdlMainLibrary::gf_lng_toLong(r.rows.front().at(2));
    }
    return true;
}

// One unit on the year file with the register reached through it.
bool birlikte(const qx::DbConnectionPtr &year, const QString &registerPath,
              const std::function<bool(const DbasRef &, QString *)> &work, QString *error)
{
    if (!year) {
        *error = QStringLiteral("Çalışma yılı veritabanına ulaşılamadı.");
        return false;
    }
    const DbasRef on = DbasRef::via(year, registerPath);
    QStringList files;
    // With a qualifier the register lies in a file of its own, so both paths are handed to the
    // unit; otherwise the list stays empty.
    if (!on.qualifier.isEmpty())
        files << year->path() << registerPath;
    qx::DbUnitOfWork unit(year, files);
    qx::DbStatus st;
    if (!unit.begin(&st)) {
        *error = st.message;
        return false;
    }
    QString why;
    // The commit is tried only after the work succeeded. Either failure ends in the rollback
    // below. The work's own reason is preferred, and the database status serves when the work left
    // none, as when only the commit failed.
    if (!work(on, &why) || !unit.commit(&st)) {
        if (unit.active())
            (void)unit.rollback();
        *error = why.isEmpty() ? st.message : why;
        return false;
    }
    return true;
}

// Copies the card's three special codes to the income or the expense fields of the ledger object.
// A sale needs both calls, one for each side.
void ozelKodlar(ClsISL &w, const Kart &k, bool income)
{
    if (income) {
        w.setGL_OKod1(k.text("Özel Kod 1"));
        w.setGL_OKod2(k.text("Özel Kod 2"));
        w.setGL_OKod3(k.text("Özel Kod 3"));
    } else {
        w.setGD_OKod1(k.text("Özel Kod 1"));
        w.setGD_OKod2(k.text("Özel Kod 2"));
        w.setGD_OKod3(k.text("Özel Kod 3"));
    }
}

}  // namespace

// Stores the purchase movement and, when posting is asked and there is VAT, an expense row
// carrying only that VAT and its rate. Saving again reuses the linked expense row and the existing
// movement.
bool alisKaydet(const qx::DbConnectionPtr &year, const QString &registerPath, const QString &code, bool post, Sonuc *out,
                QString *error)
{
    Sonuc done;
    const bool ok = birlikte(year, registerPath, [&](const DbasRef &on, QString *why) {
        Kart k;
        Sonuc was;
        if (!kartOku(on, code, &k, why) || !hareketOku(on, code, mdlDemirbas::Alis, &was, why))
            return false;
        const QDate date = k.date("Alış Tarihi");
        if (!date.isValid()) {
            *why = QStringLiteral("Demirbaşın alış tarihi yok.");
            return false;
        }
        // Starts from the earlier link, so a save without posting, or without VAT, hands the
        // movement the expense row it already had.
        qint32 link = was.gider;
        // Rounded before the test, so an amount that rounds to 0 posts no expense row.
        const double vat = ClsISL::Round(k.number("Alış Kdv Tutarı"));
        if (post && vat > 0) {
            ClsISL w;
            w.setCN(ServiceDb::DbRef(year));
            w.setGD_Tarih(qx::dayNumber(date));
            w.setGD_No(k.text("Alış Evrak No"));
            w.setGD_Ack(k.text("Alış Açıklama"));
            w.setGD_Oran1(k.number("Alış Kdv Oranı"));
            w.setGD_Kdv1(vat);
            w.setGD_ETip(10);
            ozelKodlar(w, k, false);
            w.setGD_Kaynak(kKaynak);
            link = w.GD_Save(link, true);
            if (link <= 0) {
                *why = QStringLiteral("Alış Kdv'si gider kaydı yazılamadı: ") + w.lastStatus().message;
                return false;
            }
        }
        done.gider = link;
        return mdlDemirbas::puDmrbsHrktYaz(on, was.hareket, code, date, mdlDemirbas::Alis, k.number("Alış Tutarı"), link, 0,
                                           &done.hareket, why);
    }, error);
    // A failed unit may already have put a row number into the result; since that row was rolled
    // back, the caller gets an empty result instead.
    if (out)
        *out = ok ? done : Sonuc();
    return ok;
}

// Stores the sale on the card, posts the proceeds as income and the remaining book value as
// expense, and links both to the sale movement. Unlike the purchase, posting again writes new
// ledger rows and deletes the old ones.
bool satisKaydet(const qx::DbConnectionPtr &year, const QString &registerPath, const QString &code, const QVariantMap &sale,
                 bool post, Sonuc *out, QString *error)
{
    if (out)
        *out = Sonuc();
    // Wrapping the typed values as a card lets the sale date be parsed by the same rule as stored
    // dates.
    Kart s{sale};
    const QDate date = s.date("Satış Tarihi");
    // The checks come first: a refused sale leaves the card as it was.
    if (!date.isValid() || MdlQuxorGenel::gdtTrhONAR_MinMax(date, false, ServiceDb::DbRef(year)) != date) {
        *error = QStringLiteral("Satış tarihini kontrol edin!...");
        return false;
    }
    // The single-entry ledgers keep no latest-movement date (their register
    // writes no period run), so a later depreciation does not stop a sale;
    // it only stays out of the book value.
    Sonuc done;
    const bool ok = birlikte(year, registerPath, [&](const DbasRef &on, QString *why) {
        Kart k;
        Sonuc was;
        if (!kartOku(on, code, &k, why) || !hareketOku(on, code, mdlDemirbas::Satis, &was, why))
            return false;
        QVariantMap changed;
        // Only columns the card has are taken, and its code is left out because it is the key of
        // the update. The date goes in as parsed above; amounts, rates and columns now holding a
        // double are converted to numbers. A typed "Satış Kdv Oranı" of "20" is thus stored as the
        // number 20.
        for (auto it = sale.cbegin(); it != sale.cend(); ++it)
            if (k.v.contains(it.key()) && it.key() != QLatin1String("Kodu"))
                changed.insert(it.key(), it.key() == QStringLiteral("Satış Tarihi") ? QVariant(date)
                                         : k.v.value(it.key()).typeId() == QMetaType::Double || it.key().endsWith(QStringLiteral("Tutarı")) ||
                                                 it.key().endsWith(QStringLiteral("Oranı"))
                                             ? QVariant(mdlMainLibrary::gf_dbl_toDouble(it.value()))
                                             : it.value());
        changed.insert(QStringLiteral("Satıldı"), true);
        if (!mdlDemirbas::puDmrbsKartGuncelle(on, code, changed, why))
            return false;
        // The values just saved are merged into the card in memory, so the postings below use the
        // new sale and fall back on stored values for columns the caller did not send.
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            k.v.insert(it.key(), it.value());
        const double amount = ClsISL::Round(k.number("Satış Tutarı"));
        if (!post) {
            // Nothing posted now: the movement keeps the rows it had.
            done.gider = was.gider;
            done.gelir = was.gelir;
        } else {
            ClsISL w;
            w.setCN(ServiceDb::DbRef(year));
            w.setGL_Tarih(qx::dayNumber(date));
            w.setGL_No(k.text("Satış Evrak No"));
            w.setGL_Ack(k.text("Satış Açıklama"));
            w.setGL_Tutar1(amount);
            w.setGL_Oran1(k.number("Satış Kdv Oranı"));
            w.setGL_Kdv1(k.number("Satış Kdv Tutarı"));
            w.setGL_ETip(17);
            ozelKodlar(w, k, true);
            w.setGL_Kaynak(kKaynak);
            // Saved under number 0 instead of the earlier row's number, which is still needed for
            // the deletion at the end.
            done.gelir = w.GL_Save(0, false);
            if (done.gelir <= 0) {
                *why = QStringLiteral("Satış gelir kaydı yazılamadı: ") + w.lastStatus().message;
                return false;
            }
            double value = 0;
            if (!mdlDemirbas::puDmrbsDefterDegeri(on, code, k.number("Alış Tutarı"), date, &value, why))
                return false;
            // An asset with no book value left gets no expense row, and the movement is then
            // written with expense link 0.
            if (value > 0) {
                w.setGD_Tarih(qx::dayNumber(date));
                w.setGD_No(k.text("Satış Evrak No"));
                w.setGD_Ack(k.text("Satış Açıklama"));
                w.setGD_Tutar1(value);
                w.setGD_ETip(11);
                ozelKodlar(w, k, false);
                w.setGD_Kaynak(kKaynak);
                done.gider = w.GD_Save(0, false);
                if (done.gider <= 0) {
                    *why = QStringLiteral("Satışın defter değeri gider kaydı yazılamadı: ") + w.lastStatus().message;
                    return false;
                }
            }
        }
        if (!mdlDemirbas::puDmrbsHrktYaz(on, was.hareket, code, date, mdlDemirbas::Satis, amount, done.gider, done.gelir,
                                         &done.hareket, why))
            return false;
        // The earlier sale's rows go last, once the new ones are linked.
        if (post) {
            // If the earlier sale was linked to expense 12 and income 7 and the new rows are 30
            // and 31, the movement already points to 30 and 31 when 12 and 7 are deleted. A link
            // of 0 means there is nothing to delete. A failed deletion undoes the whole sale,
            // including the card update.
            if (was.gider > 0 && !MdlIsletme::ISL_KayitSil(QStringLiteral("[ISL_Gider]"), was.gider, ServiceDb::DbRef(year), why))
                return false;
            if (was.gelir > 0 && !MdlIsletme::ISL_KayitSil(QStringLiteral("[ISL_Gelir]"), was.gelir, ServiceDb::DbRef(year), why))
                return false;
        }
        return true;
    }, error);
    if (out && ok)
        *out = done;
    return ok;
}

}  // namespace IslDemirbas
