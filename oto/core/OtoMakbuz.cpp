/*
 * Computes, numbers, stores, deletes and prints the office's receipts and invoices held in
 * Musavir_Gelir_Hareket. A document starts in yeniBelge, has its amounts kept in step by
 * makbuzTutarKurali while it is edited, and reaches the table through belgeYaz, which also stores
 * the number it used. Deletion is judged by prVoucherBeforeDelete_bln and carried out by belgeSil,
 * which itself refuses a document still linked to a ledger posting. For printing, dokumSecimi
 * picks the rows, dokumVeritabani copies them into a temporary database, and yazildiIsaretle sets
 * their printed mark. The functions keep no state between calls.
 */
#include "oto/core/OtoMakbuz.h"

#include "oto/core/MdlOto.h"

#include "common/data/SqlDialect.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/formats/mdlChlString.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>

#include <algorithm>
#include <cmath>

namespace MdlOto {

namespace {

// An empty connection stands for the office's default one, connection 1 of mdlQuxorDB, so callers
// may pass `{}`.
ServiceDb::Connection officeFile(const ServiceDb::Connection &cn) { return cn ? cn : mdlQuxorDB::puCn_ado(1); }

// An empty cell counts as zero in the sums instead of stopping the calculation.
double num(const QVariant &v) { return v.isNull() || !v.isValid() ? 0.0 : v.toDouble(); }
double r2(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }

// A DATE field as the engines give it: a date, or a day number.
QDate dateOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate();
    // Text must be written as 05.03.2024; any other form gives an invalid date, not an error.
    if (v.typeId() == QMetaType::QString)
        return QDate::fromString(v.toString().trimmed(), QStringLiteral("dd.MM.yyyy"));
    // What is left is read as a day number. Null gives an invalid date, so callers have to expect
    // one.
    return v.isNull() || !v.isValid() ? QDate() : qx::dateOfDayNumber(v.toDouble());
}

}  // namespace

QString oranSifirMetni() { return QStringLiteral("Oran sıfırken tutardan brüt hesaplanamaz."); }

// The edited column decides how the gross is found; the amounts that depend on it are then
// computed from the rounded gross. A receipt with both rates at 20 and a gross of 1000 gets VAT
// 200, withholding 200 and total 1000. A column without a branch, which includes the withholding
// columns on an invoice, returns with both flags false and the card unchanged.
TutarSonucu makbuzTutarKurali(int entegrasyon, const QString &column, QHash<QString, QVariant> *card)
{
    TutarSonucu out;
    if (!card || (entegrasyon != 3 && entegrasyon != 5))
        return out;
    const bool makbuz = entegrasyon == 5;
    // The fraction is rounded before use, so a rate of 8.4 counts as 0.08 and not 0.084 in every
    // formula below.
    const double r = r2(num(card->value(QStringLiteral("Kdv Oran"))) / 100.0);
    // An invoice gets a zero withholding fraction, which lets the total's divisor below serve both
    // kinds.
    const double w = makbuz ? r2(num(card->value(QStringLiteral("Stopaj Oran"))) / 100.0) : 0.0;
    double g = num(card->value(QStringLiteral("Brüt Tutar")));
    double v = num(card->value(QStringLiteral("Kdv Tutar")));
    double s = makbuz ? num(card->value(QStringLiteral("Stopaj Tutar"))) : 0.0;
    double t = num(card->value(QStringLiteral("Toplam")));
    // Returning through here skips the inserts at the end, which is what leaves the card untouched
    // on a refusal.
    const auto refuse = [&out] {
        out.reddedildi = true;
        out.metin = oranSifirMetni();
        return out;
    };
    if (column == QStringLiteral("Brüt Tutar")) {
        g = r2(g);
        v = r2(g * r);
        s = makbuz ? r2(g * w) : 0.0;
    } else if (column == QStringLiteral("Kdv Oran")) {
        g = r2(g);
        v = r2(g * r);
        // The withholding stays as typed on a receipt; an invoice has none.
    } else if (column == QStringLiteral("Kdv Tutar")) {
        // With a zero rate no gross could produce the typed VAT, and the division below would be
        // by zero.
        if (r == 0.0)
            return refuse();
        // VAT of 200 at rate 20 gives 200 / 0.20 = 1000 gross.
        g = r2(num(card->value(QStringLiteral("Kdv Tutar"))) / r);
        v = r2(g * r);
        s = makbuz ? r2(g * w) : 0.0;
    } else if (makbuz && column == QStringLiteral("Stopaj Oran")) {
        // The VAT stays as the card holds it; only the withholding and, further down, the total
        // change.
        g = r2(g);
        s = r2(g * w);
    } else if (makbuz && column == QStringLiteral("Stopaj Tutar")) {
        if (w == 0.0)
            return refuse();
        // Withholding of 180 at rate 20 gives a gross of 900. The withholding is computed again
        // afterwards so that it matches the rounded gross.
        g = r2(s / w);
        v = r2(g * r);
        s = r2(g * w);
    } else if (column == QStringLiteral("Toplam")) {
        // Total = gross * (1 + r - w), so an invoice total of 1200 at rate 20 is divided by 1.20
        // and gives 1000.
        const double divisor = 1.0 + r - w;
        // VAT 0 with withholding 100 gives 1 + 0 - 1 = 0. The comparison uses a tolerance because
        // the fractions are doubles.
        if (std::abs(divisor) < 1e-9)
            return refuse();
        t = r2(t);
        g = r2(t / divisor);
        v = r2(g * r);
        s = makbuz ? r2(g * w) : 0.0;
    } else {
        return out;
    }
    // A typed total is kept even when the rounded parts miss it by a cent: an invoice total of 10
    // at rate 18 gives 8.47 + 1.52 = 9.99, and the card still shows 10.
    if (column != QStringLiteral("Toplam"))
        t = r2(g + v - s);
    card->insert(QStringLiteral("Brüt Tutar"), g);
    card->insert(QStringLiteral("Kdv Tutar"), v);
    // On an invoice the withholding cell is not written, so whatever the card holds there
    // survives.
    if (makbuz)
        card->insert(QStringLiteral("Stopaj Tutar"), s);
    card->insert(QStringLiteral("Toplam"), t);
    out.yazildi = true;
    return out;
}

// `out` is reset before the read, so after a failure or with an empty table it holds the defaults
// of the struct. It must not be null.
bool prGetIntegrationCode(const ServiceDb::Connection &cn, MakbuzVarsayilanlari *out, QString *error)
{
    *out = MakbuzVarsayilanlari();
    const ServiceDb::Rows r = ServiceDb::query(
        officeFile(cn), QStringLiteral("SELECT [Varsayılan Kdv Oranı], [Varsayılan Stopaj Oranı], fld_02_stopajKoduæ, "
                                       "[MuhKod Ftr Matrah (A)], [MuhKod Ftr Kdv (A)], fld_02_gelirBelgeTuruKoduæ, "
                                       "fld_02_satisTuruKoduæ, fld_02_gelirKayitTuruKoduæ, fld_02_gelirKayitAltTuruKoduæ "
                                       "FROM OTO_Firma"));
    if (!r.ok) {
        if (error)
            *error = QStringLiteral("Ofis varsayılanları okunamadı: ") + r.error;
        return false;
    }
    if (r.rows.isEmpty())
        return true;
    const QVariantList &row = r.rows.front();
    // The length test comes first, so a short row reads as missing fields and not as an
    // out-of-range access.
    const auto has = [&row](int i) { return i < row.size() && row[i].isValid() && !row[i].isNull(); };
    if (has(0))
        out->kdvOrani = row[0].toDouble();
    if (has(1))
        out->stopajOrani = row[1].toDouble();
    if (has(2))
        out->stopajKodu = row[2].toString();
    // The order must match the SELECT from its fourth field on: texts[0] takes row[3] and texts[5]
    // takes row[8].
    QString *texts[] = {&out->matrahHesabi, &out->kdvHesabi, &out->gelirBelgeTuru, &out->satisTuru, &out->gelirKayitTuru,
                        &out->gelirKayitAltTuru};
    for (int i = 0; i < 6; ++i)
        if (has(3 + i))
            *texts[i] = row[3 + i].toString();
    return true;
}

// Nothing is written to the document table here. The number is only read; it becomes the last used
// one when belgeYaz inserts the row. On failure `out` keeps its empty values, because it is filled
// after both numbers are in hand.
bool yeniBelge(const ServiceDb::Connection &cn, const QString &aciklama, YeniBelge *out, QString *error)
{
    *out = YeniBelge();
    const ServiceDb::Connection c = officeFile(cn);
    const MdlQuxorGenel::RowId id = MdlQuxorGenel::glYeniRowID(17, ServiceDb::DbRef(c));
    if (!id.ok()) {
        if (error)
            *error = QStringLiteral("Belge için yeni kayıt numarası alınamadı: ") + id.error;
        return false;
    }
    // The returned text alone does not show whether the stored number could be read, so the flag
    // is what gets tested.
    bool numbered = false;
    const QString no = puSonrakiBelgeNo_str(QString(), c, &numbered);
    if (!numbered) {
        if (error)
            *error = QStringLiteral("Son belge numarası okunamadı.");
        return false;
    }
    const QDate today = QDate::currentDate();
    QDate date = MdlQuxorGenel::gdtTrhONAR_MinMax(today, false);
    // The receipts window's period is the whole working year; without one, into that year.
    const int year = mdlQuxorDB::puYil_int();
    // A date outside the working year is replaced by the nearest day inside it: with working year
    // 2023 and today 10.05.2024 the document gets 31.12.2023. A year of 0 or less skips this step.
    if (year > 0 && (!date.isValid() || date.year() != year))
        date = std::clamp(today, QDate(year, 1, 1), QDate(year, 12, 31));
    out->rowId = id.id;
    out->tarih = date.isValid() ? date : today;
    out->evrakNo = no;
    out->esmmId = mdlChlString::puNewGuid_str(0);
    out->state = 0;
    out->aciklama = aciklama;
    return true;
}

// The value PRMValue returns is dropped; success is known only from `ok`.
bool sonBelgeNoYaz(const ServiceDb::Connection &cn, const QString &evrakNo)
{
    bool ok = false;
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("MAKBUZ"), QStringLiteral("FATURA NO"),
                                  MdlQuxorGenel::PrmGivenDatabase, evrakNo, ServiceDb::DbRef(officeFile(cn)), &ok);
    return ok;
}

// This list drives both the INSERT and the UPDATE of belgeYaz, so a column added here is written
// by both. "Toplam" is absent: the total lives on the card only and is not stored by belgeYaz.
QStringList belgeAlanlari()
{
    return {QStringLiteral("RowId"),        QStringLiteral("Mükellef Kodu"), QStringLiteral("Tarih"),
            QStringLiteral("Evrak No"),     QStringLiteral("fld_02_belgeSeriNoæ"), QStringLiteral("fld_00_sendTypeæ"),
            QStringLiteral("Açıklama"),     QStringLiteral("Brüt Tutar"),    QStringLiteral("Kdv Oran"),
            QStringLiteral("Kdv Tutar"),    QStringLiteral("Stopaj Oran"),   QStringLiteral("Stopaj Tutar"),
            QStringLiteral("Özel Kod 1"),   QStringLiteral("Özel Kod 2"),    QStringLiteral("Özel Kod 3"),
            QStringLiteral("fld_00_esmmIdæ"), QStringLiteral("fld_00_stateæ"), QStringLiteral("Mus_Ent_RowId"),
            QStringLiteral("Muk_Ent_RowId")};
}

// Only fields present in `values` are written, so an update with a partial card leaves the other
// columns as they are. Names come from belgeAlanlari and values are bound, which keeps typed text
// out of the SQL.
bool belgeYaz(const ServiceDb::Connection &cn, const QHash<QString, QVariant> &values, bool yeni, QString *error)
{
    const ServiceDb::Connection c = officeFile(cn);
    const qint32 rowId = values.value(QStringLiteral("RowId")).toInt();
    if (rowId <= 0) {
        if (error)
            *error = QStringLiteral("Belgenin kayıt numarası yok.");
        return false;
    }
    QStringList fields, marks, sets;
    QVariantList params;
    for (const QString &f : belgeAlanlari()) {
        // On an update RowId is the key in the WHERE clause and must not be set as well.
        if (!values.contains(f) || (!yeni && f == QLatin1String("RowId")))
            continue;
        QVariant v = values.value(f);
        // The card may hold the date as text or as a day number; the column gets a real date.
        if (f == QStringLiteral("Tarih"))
            v = dateOf(v);
        fields << u'[' + f + u']';
        marks << QStringLiteral("?");
        sets << u'[' + f + QStringLiteral("] = ?");
        params << v;
    }
    const QString sql = yeni ? QStringLiteral("INSERT INTO Musavir_Gelir_Hareket ( %1 ) VALUES ( %2 )").arg(fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))
                             : QStringLiteral("UPDATE Musavir_Gelir_Hareket SET %1 WHERE ( RowId = ? )").arg(sets.join(QStringLiteral(", ")));
    // The key is appended last because its placeholder stands after all those of the SET list.
    if (!yeni)
        params << rowId;
    ServiceDb::Transaction tr(c);
    QString failure;
    int affected = 0;
    // An update has to hit exactly one row; zero means the document is no longer there and counts
    // as failure.
    bool ok = tr.isActive() && ServiceDb::exec(c, sql, params, &failure, &affected) && (yeni || affected == 1);
    if (ok && !yeni && affected != 1)
        failure = QStringLiteral("belge başka bir kullanıcı tarafından silinmiş");
    // The number is stored on the same connection before the commit, so the new row and the last
    // number are kept together or not at all. An update leaves the stored number alone.
    if (ok && yeni)
        ok = sonBelgeNoYaz(c, values.value(QStringLiteral("Evrak No")).toString());
    if (ok)
        ok = tr.commit();
    if (!ok && error) {
        // The text of the failed statement comes first, then the transaction's own; if both are
        // empty, the last-number write is named as the cause.
        if (failure.isEmpty())
            failure = tr.error();
        *error = QStringLiteral("Belge kaydedilemedi: ") + (failure.isEmpty() ? QStringLiteral("son belge numarası yazılamadı") : failure);
    }
    return ok;
}

MakbuzMenu prMenuEnabled(bool dataRow, int state, bool makbuz)
{
    MakbuzMenu m;
    if (!dataRow)
        return m;
    // An invoice ignores its state value and is treated as 0. A receipt state other than 0, 1 or 2
    // leaves only `dokum` enabled.
    const int s = makbuz ? state : 0;
    m.dokum = true;
    m.guncelle = m.sil = m.upload = s == 0;
    m.getStatus = s == 1;
    m.downloadPdf = m.previewPdf = m.cancel = s == 2;
    return m;
}

// The returned test looks up the client's integration kind in the default office file at each
// call, opens the linked ledger for the year of the date and closes it again. Whatever cannot be
// read or opened answers false, so a doubtful case refuses the deletion.
TarihTesti entegrasyonTarihTesti()
{
    return [](const QString &code, const QDate &date) {
        const ServiceDb::Rows r = ServiceDb::query(officeFile({}), QStringLiteral("SELECT Entegrasyon FROM Mukellef WHERE ( [Mükellef Kodu] = ? )"),
                                                   {code});
        if (!r.ok || r.rows.isEmpty())
            return false;
        const int kind = r.rows.front().value(0).toInt();
        const qx::DbConnectionPtr linked = CodeToMukCN(code, date.year());
        if (!linked)
            return false;
        const QString text = date.toString(QStringLiteral("dd.MM.yyyy"));
        const bool ok = OTO_EntTarihKontrol(kind, linked, text) == text;
        linked->close();
        return ok;
    };
}

// The case where both fail has to be tested first, or the office's text would hide the client's.
// Two passed tests give an empty text.
QString silmeRetMetni(bool musavirGecti, bool mukellefGecti)
{
    if (!musavirGecti && !mukellefGecti)
        return QStringLiteral("Müşavir-Mükellef Entegrasyon/Resmi Döküm Tarihlerini Kontrol Edin!..\nKayıt Silinemez.");
    if (!musavirGecti)
        return QStringLiteral("Resmi Döküm Tarihini Kontrol Edin!..\nMüşavir Entegrasyonu Silmeye İzin Vermiyor.");
    if (!mukellefGecti)
        return QStringLiteral("Resmi Döküm Tarihini Kontrol Edin!..\nMükellef Entegrasyonu Silmeye İzin Vermiyor.");
    return QString();
}

// This only decides and changes nothing. `tur` starts as Sil, so a document without postings
// passes without `test` being called.
BelgeSilmeKarari prVoucherBeforeDelete_bln(const ServiceDb::Connection &cn, qint32 rowId, const TarihTesti &test)
{
    BelgeSilmeKarari k;
    const ServiceDb::Rows r = ServiceDb::query(
        officeFile(cn), QStringLiteral("SELECT Tarih, [Mükellef Kodu], Mus_Ent_RowId, Muk_Ent_RowId FROM Musavir_Gelir_Hareket WHERE ( RowId = ? )"),
        {rowId});
    if (!r.ok || r.rows.isEmpty()) {
        k.tur = BelgeSilmeKarari::Hata;
        k.metin = r.ok ? QStringLiteral("Silinecek belge bulunamadı.") : QStringLiteral("Belge okunamadı: ") + r.error;
        return k;
    }
    const QVariantList &row = r.rows.front();
    const QDate date = dateOf(row[0]);
    const bool office = row[2].toLongLong() != 0, client = row[3].toLongLong() != 0;
    // A side without a posting passes at once. With a posting, an empty `test` counts as failed.
    const bool officeOk = !office || (test && test(maliMusavirKodu(), date));
    const bool clientOk = !client || (test && test(row[1].toString(), date));
    if (!officeOk || !clientOk) {
        k.tur = BelgeSilmeKarari::Reddet;
        k.metin = silmeRetMetni(officeOk, clientOk);
    }
    return k;
}

// Checks the two posting links itself, independently of prVoucherBeforeDelete_bln: a posting that
// may still be undone must be removed first, which is what entegrasyonlariSil does.
bool belgeSil(const ServiceDb::Connection &cn, qint32 rowId, QString *error)
{
    const ServiceDb::Connection c = officeFile(cn);
    const ServiceDb::Rows r =
        ServiceDb::query(c, QStringLiteral("SELECT Mus_Ent_RowId, Muk_Ent_RowId FROM Musavir_Gelir_Hareket WHERE ( RowId = ? )"), {rowId});
    if (!r.ok || r.rows.isEmpty()) {
        if (error)
            *error = r.ok ? QStringLiteral("Silinecek belge bulunamadı.") : QStringLiteral("Belge okunamadı: ") + r.error;
        return false;
    }
    // A posting left behind in a ledger would stand without its document.
    if (r.rows.front().value(0).toLongLong() != 0 || r.rows.front().value(1).toLongLong() != 0) {
        if (error)
            *error = QStringLiteral("Belgenin defterlere aktarılmış kaydı var; entegrasyon kaydı silinmeden belge silinemez.");
        return false;
    }
    QString failure;
    if (!ServiceDb::exec(c, QStringLiteral("DELETE FROM Musavir_Gelir_Hareket WHERE ( RowId = ? )"), {rowId}, &failure)) {
        if (error)
            *error = QStringLiteral("Belge silinemedi: ") + failure;
        return false;
    }
    return true;
}

QString yetkiYokMetni() { return QStringLiteral("Bu işlem için yetkiniz yok."); }

// Tests a single bit, whatever other rights are set: 3 & 2 is 2 and passes, 5 & 2 is 0 and does
// not.
bool zorlaSilmeYetkisi(int subModuleRights) { return (subModuleRights & otoSilmeYetkisi) != 0; }

// The second question needs a No, so answering Yes twice does not force the deletion.
bool zorlaSilmeCevaplari(int firstAnswer, int secondAnswer) { return firstAnswer == qx::ResYes && secondAnswer == qx::ResNo; }

// Only adds the log line and deletes nothing. The time is stored as text with the year first, so
// sorting the text also sorts by time.
bool zorlaSilmeKaydi(const ServiceDb::Connection &cn, const QString &user, const QString &evrakNo, qint32 rowId, int state,
                     QString *error)
{
    QString failure;
    if (!ServiceDb::exec(officeFile(cn),
                         QStringLiteral("INSERT INTO OTO_Silme_Log ( Zaman, Kullanıcı, [Evrak No], BelgeRowId, fld_00_stateæ ) "
                                        "VALUES ( ?, ?, ?, ?, ? )"),
                         {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), user, evrakNo, rowId, state},
                         &failure)) {
        if (error)
            *error = QStringLiteral("Silme kaydı ofis günlüğüne yazılamadı: ") + failure;
        return false;
    }
    return true;
}

QString DokumSecimi::idListesi() const
{
    QStringList parts;
    for (qint32 id : ids)
        parts << QString::number(id);
    return parts.join(QStringLiteral(", "));
}

// The codes go straight into SQL text, so each one is quoted by the dialect; the ids of idListesi
// are integers and need no quoting.
QString DokumSecimi::kodListesi() const
{
    QStringList parts;
    for (const QString &k : kodlar)
        parts << qx::SqlDialect::quoteText(k);
    return parts.join(QStringLiteral(", "));
}

// With documents 1 (A), 2 (B, printed) and 3 (A) selected and no reprint, ids becomes 1, 3 and
// kodlar just A. A code enters only along with an id, so a selection that has ids also has codes.
DokumSecimi dokumSecimi(const QList<DokumSatiri> &selected, bool yenidenYazdir)
{
    DokumSecimi s;
    for (const DokumSatiri &row : selected) {
        // A document selected twice is taken once, at its first position.
        if (row.grup || (row.yazildi && !yenidenYazdir) || s.ids.contains(row.rowId))
            continue;
        s.ids << row.rowId;
        if (!s.kodlar.contains(row.kod))
            s.kodlar << row.kod;
    }
    return s;
}

// Built on the three tables that dokumVeritabani copies, under the same names. The LEFT JOINs keep
// a document whose client or tax office is missing, and COALESCE keeps one empty name part from
// emptying the joined name.
QString makbuzViewSql()
{
    return QStringLiteral(
        "SELECT MK.[Adı] AS MUK_Adi, MK.[Soyadı (Ünvanı)] AS MUK_Soyadi, MK.Yetkili AS MUK_Yetkili, "
        "COALESCE( MK.[Adı], '' ) & ' ' & COALESCE( MK.[Soyadı (Ünvanı)], '' ) AS MUK_AdiSoyadi, "
        "COALESCE( MK.[Soyadı (Ünvanı)], '' ) & ' ' & COALESCE( MK.[Adı], '' ) AS MUK_SoyadiAdi, "
        "MK.Adres AS MUK_Adres, MK.[İl İlçe] AS MUK_Il, MK.[Posta Kodu] AS MUK_PKod, VD.[Adı] AS MUK_VrgDaire, "
        "MK.[Vergi Sicil No] AS MUK_VrgSicilNo, MK.[TC Kimlik No] AS MUK_TCKimlikNo, MK.[Özel Kod 1] AS MUK_OzelKod1, "
        "MK.[Özel Kod 2] AS MUK_OzelKod2, MK.[Özel Kod 3] AS MUK_OzelKod3, GH.RowId AS MAK_RowId, GH.Tarih AS MAK_Tarih, "
        "GH.[Evrak No] AS MAK_EvrakNo, GH.[Açıklama] AS MAK_Aciklama, GH.[Brüt Tutar] AS MAK_Brut, "
        "GH.[Stopaj Oran] AS MAK_StpOran, GH.[Stopaj Tutar] AS MAK_StpTutar, GH.[Kdv Oran] AS MAK_KdvOran, "
        "GH.[Kdv Tutar] AS MAK_KdvTutar, GH.[Özel Kod 1] AS MAK_OzelKod1, GH.[Özel Kod 2] AS MAK_OzelKod2, "
        "GH.[Özel Kod 3] AS MAK_OzelKod3 "
        "FROM ( Musavir_Gelir_Hareket AS GH LEFT JOIN Mukellef AS MK ON GH.[Mükellef Kodu] = MK.[Mükellef Kodu] ) "
        "LEFT JOIN Vergi_Daireleri AS VD ON MK.[Vergi Dairesi] = VD.Kodu ORDER BY GH.[Evrak No]");
}

// A failed read or a missing office record is not reported; the form fields are then empty texts.
QList<QPair<QString, QVariant>> dokumDegiskenleri(const ServiceDb::Connection &cn)
{
    const ServiceDb::Rows r = ServiceDb::query(
        officeFile(cn), QStringLiteral("SELECT MK.[Soyadı (Ünvanı)], MK.[Adı], MK.Adres, MK.[İl İlçe], VD.[Adı], MK.[Vergi Sicil No] "
                                       "FROM Mukellef AS MK LEFT JOIN Vergi_Daireleri AS VD ON MK.[Vergi Dairesi] = VD.Kodu "
                                       "WHERE ( MK.[Mükellef Kodu] = ? )"),
        {maliMusavirKodu()});
    const QVariantList row = r.ok && !r.rows.isEmpty() ? r.rows.front() : QVariantList();
    const auto text = [&row](int i) { return i < row.size() && !row[i].isNull() ? row[i].toString() : QString(); };
    return {{QStringLiteral("_Firma1"), text(0)},
            {QStringLiteral("_Firma2"), text(1)},
            {QStringLiteral("_Adres"), puAdresBirlestir_str(text(2), text(3), QString())},
            {QStringLiteral("_Vergi1"), text(4)},
            {QStringLiteral("_Vergi2"), text(5)}};
}

// `path` is set as soon as the temporary file exists, so it is also filled when a later copy fails
// and the result is false. An empty selection stops before any file is made, since its IN list
// would be empty too.
bool dokumVeritabani(const ServiceDb::Connection &office, const DokumSecimi &secim, QString *path, QString *error)
{
    const auto fail = [error](const QString &what) {
        if (error)
            *error = what + QStringLiteral(": ") + mdlDatabaseAdo::DBLastError();
        return false;
    };
    if (secim.ids.isEmpty()) {
        if (error)
            *error = QStringLiteral("Dökümü alınacak belge yok.");
        return false;
    }
    QString made;
    const qx::DbConnectionPtr tmp = mdlDatabaseAdo::DBTempCreate(made);
    if (!tmp)
        return fail(QStringLiteral("Geçici döküm veritabanı oluşturulamadı"));
    *path = made;
    const ServiceDb::Connection src = officeFile(office);
    // The tax offices are found through a subquery on the clients, which runs in the source file
    // and so does not depend on the order of the copies.
    const struct {
        const char *table;
        QString where;
    } copies[] = {
        {"Musavir_Gelir_Hareket", QStringLiteral("RowId IN ( %1 )").arg(secim.idListesi())},
        {"Mukellef", QStringLiteral("[Mükellef Kodu] IN ( %1 )").arg(secim.kodListesi())},
        {"Vergi_Daireleri", QStringLiteral("Kodu IN ( SELECT [Vergi Dairesi] FROM Mukellef WHERE [Mükellef Kodu] IN ( %1 ) )")
                                .arg(secim.kodListesi())},
    };
    bool ok = true;
    for (const auto &c : copies) {
        const QString table = QString::fromUtf8(c.table);
        if (!mdlDatabaseAdo::DBQueryToTable(src, tmp, table, QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, c.where), 0)) {
            ok = fail(QStringLiteral("'%1' döküm veritabanına aktarılamadı").arg(table));
            break;
        }
    }
    // DBCreateView reports success as 0, unlike DBQueryToTable above. The connection is closed
    // afterwards on success and failure alike.
    if (ok && mdlDatabaseAdo::DBCreateView(tmp, QStringLiteral("Makbuz"), makbuzViewSql()) != 0)
        ok = fail(QStringLiteral("'Makbuz' görünümü oluşturulamadı"));
    (void)mdlDatabaseAdo::DBCNClose(tmp);
    return ok;
}

// One UPDATE marks the whole list, with a placeholder per id.
bool yazildiIsaretle(const ServiceDb::Connection &cn, const QList<qint32> &ids, QString *error)
{
    // Without ids the IN list would be empty and the statement invalid, so there is nothing to do
    // and that counts as success.
    if (ids.isEmpty())
        return true;
    QStringList marks;
    QVariantList params;
    for (qint32 id : ids) {
        marks << QStringLiteral("?");
        params << id;
    }
    QString failure;
    if (!ServiceDb::exec(officeFile(cn),
                         QStringLiteral("UPDATE Musavir_Gelir_Hareket SET ISYazıldı = True WHERE RowId IN ( %1 )").arg(marks.join(u',')),
                         params, &failure)) {
        if (error)
            *error = QStringLiteral("Döküm işaretleri yazılamadı: ") + failure;
        return false;
    }
    return true;
}

}  // namespace MdlOto
