/*
 * Posts an office document into the ledger of the office and into that of its client, and takes
 * such postings back. pf_str_entegrasyon runs the requested sides and stores the resulting ids in
 * Mus_Ent_RowId and Muk_Ent_RowId; those links later decide whether a posting is renewed or
 * deleted. Each side reads the parties' records, checks the date against the linked ledger, and
 * then writes either a journal voucher through ClsMUH or an e-ledger document through edefterYaz.
 * Deletion follows the links back and clears each one once its posting is gone. Posting functions
 * return a positive id on success, and zero or less with a reason added to the message.
 */
#include "oto/core/OtoMakbuzEntegrasyon.h"

#include "oto/core/MdlOto.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Lookups.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "muh/core/ClsMUH.h"

#include <QtCore/QDateTime>

#include <cmath>

namespace MdlOto {

namespace {

QString eu8(const char *s) { return QString::fromUtf8(s); }
QString br() { return QStringLiteral("\r\n"); }
double entNum(const QVariant &v) { return v.isNull() || !v.isValid() ? 0.0 : v.toDouble(); }
double entR2(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }
QString entTxt(const KayitSatiri &r, const char *f) { return r.value(eu8(f)).toString().trimmed(); }
QString musavirHata() { return QStringLiteral("Müşavir Entegrasyonu Yapılamadı."); }
QString mukellefHata() { return QStringLiteral("Mükellef Entegrasyonu Yapılamadı."); }

// Messages pile up in one text across both sides; a null `mesaj` drops them.
void ekle(QString *mesaj, const QString &text)
{
    if (mesaj && !text.isEmpty())
        *mesaj += text;
}

// Takes a date, text such as 05.03.2024, or a day number. Unreadable text and Null give an invalid
// date, which the posting functions treat as not accepted.
QDate entTarih(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate();
    if (v.typeId() == QMetaType::QString)
        return QDate::fromString(v.toString().trimmed(), QStringLiteral("dd.MM.yyyy"));
    return v.isNull() || !v.isValid() ? QDate() : qx::dateOfDayNumber(v.toDouble());
}

// Reads the first row into a map by column name. No row is also a success and leaves `out` empty,
// so a caller that needs the record must test isEmpty itself.
[[nodiscard]] bool satirOku(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &params, KayitSatiri *out,
                            QString *error)
{
    out->clear();
    const ServiceDb::Rows r = ServiceDb::query(cn, sql, params);
    if (!r.ok) {
        if (error)
            *error = r.error;
        return false;
    }
    if (!r.rows.isEmpty())
        for (int c = 0; c < r.columns.size(); ++c)
            out->insert(r.columns.at(c), r.rows.first().value(c));
    return true;
}

// The posting date a linked company takes for the document: only the
// document's own date, unchanged.
bool tarihKabul(int kind, const ServiceDb::Connection &cn, const QDate &d)
{
    const QString text = d.toString(QStringLiteral("dd.MM.yyyy"));
    return d.isValid() && OTO_EntTarihKontrol(kind, cn, text) == text;
}

// One account code to be checked: the column that holds it and the text shown when it fails.
struct Hesap {
    const char *field;
    const char *reason;
    bool client;  // the field is the client's (else the office's OTO_Firma)
};

// A journal voucher of source 600 through ClsMUH, its lines' debit and
// credit compared at cents before the end.
struct Fis {
    // `ba` is the side of the line: 0 is debit and 1 is credit, as the totals in yaz count them.
    struct Satir {
        QString hesap;
        int ba;
        double tutar;
    };
    // `ref` is the voucher already linked to the document, or 0 for none. The result is the
    // voucher's id, 0 when debit and credit differ, and -1 when ClsMUH fails; `neden` receives the
    // reason and must not be null. Header values are set before YA_saveStart, lines follow one by
    // one, and YA_saveEnd comes last.
    qint64 yaz(const ServiceDb::Connection &cn, qint64 ref, const BelgeSatiri &b, int tur, const QString &satirAciklama,
               const QList<Satir> &satirlar, QString *neden) const
    {
        // Interactive mode is turned off, so failures are taken from lastStatus and end up in the
        // caller's message.
        ClsMUH m(ClsMUH::Build::OfficeAutomation);
        m.setInteractive(false);
        m.setCN(cn);
        m.setCNHsp(cn);
        m.setYA_fTip(4);
        m.setYA_tarih(entTarih(b.value(QStringLiteral("Tarih"))));
        m.setYA_ack(b.value(eu8("Açıklama")));
        m.setYA_oKod1(b.value(eu8("Özel Kod 1")));
        m.setYA_oKod2(b.value(eu8("Özel Kod 2")));
        m.setYA_oKod3(b.value(eu8("Özel Kod 3")));
        const qint32 id = m.YA_saveStart(qint32(ref), true, true);
        if (id <= 0) {
            *neden = m.lastStatus().message;
            return -1;
        }
        double borc = 0, alacak = 0;
        for (const Satir &s : satirlar) {
            m.setYD_tur(tur);
            m.setYD_no(belgeNumarasi(b));
            m.setYD_tarih(m.YA_tarih());
            m.setYD_ack(satirAciklama);
            m.setYD_oKod1(b.value(eu8("Özel Kod 1")));
            m.setYD_oKod2(b.value(eu8("Özel Kod 2")));
            m.setYD_oKod3(b.value(eu8("Özel Kod 3")));
            m.setYD_hKod(s.hesap);
            m.setYD_ba(s.ba);
            m.setYD_tutar(s.tutar);
            // The setters above fill the line that this call saves, so they have to be repeated
            // for each line. A negative result is a failure and cancels the voucher that was
            // started.
            const qint32 line = m.YD_save(0);
            if (line < 0) {
                *neden = m.lastStatus().message;
                m.YA_saveCancel();
                return -1;
            }
            // A result of 0 is no error, but such a line is left out of the totals, so the balance
            // covers only lines that were really saved.
            if (line > 0)
                (s.ba == 0 ? borc : alacak) += entR2(s.tutar);
        }
        // Compared as whole cents, because sums of doubles differ in their last digits: 0.1 + 0.2
        // against 0.3 is 30 against 30 here. Without lines both totals are 0 and the check passes.
        if (std::llround(borc * 100) != std::llround(alacak * 100)) {
            m.YA_saveCancel();
            *neden = QStringLiteral("Fişin borç (%1) ve alacak (%2) toplamları tutmuyor.")
                         .arg(QString::number(borc, 'f', 2), QString::number(alacak, 'f', 2));
            return 0;
        }
        // Reached only with equal totals; an unbalanced voucher has been cancelled before this
        // point.
        const qint32 end = m.YA_saveEnd();
        if (end <= 0) {
            *neden = m.lastStatus().message.isEmpty() ? QStringLiteral("Fiş kaydedilemedi.") : m.lastStatus().message;
            return -1;
        }
        return end;
    }
};

// The e-ledger document of one posting: a header found by `ref` (a sent
// one flagged deleted and replaced, an unsent one rewritten) and its one
// line, in one transaction.
using Alanlar = QList<QPair<QString, QVariant>>;

// `header` and `detail` are taken by value because fields are added to them here. `newDetail` is
// written only when the line is created, so a rewrite leaves those columns as they are. Every
// early return leaves the transaction uncommitted. The result is the header's reference, which
// differs from `ref` when a new document was made, or -1.
qint64 edefterYaz(const ServiceDb::Connection &cn, const QString &mac, const QString &dac, qint64 ref, Alanlar header,
                  Alanlar detail, const Alanlar &newDetail, QString *neden)
{
    ServiceDb::Transaction tr(cn);
    if (!tr.isActive()) {
        *neden = tr.error();
        return -1;
    }
    // The column names come from the code and the values are bound. The key goes last, matching
    // the placeholder in the WHERE clause.
    const auto update = [&](const QString &table, const Alanlar &values, qint64 key) {
        QStringList sets;
        QVariantList params;
        for (const auto &[c, v] : values) {
            sets << u'[' + c + QStringLiteral("] = ?");
            params << v;
        }
        params << key;
        return ServiceDb::exec(cn, QStringLiteral("UPDATE [%1] SET %2 WHERE fld_00_refæ = ?").arg(table, sets.join(QStringLiteral(", "))),
                               params, neden);
    };
    const QVariant now = qx::dayNumber(QDateTime::currentDateTime());
    // Three outcomes for a known reference: header missing, start a new one; fld_02_idæ filled,
    // flag the old one and start a new one; fld_02_idæ blank, keep the reference and rewrite the
    // row.
    if (ref > 0) {
        const ServiceDb::Rows r =
            ServiceDb::query(cn, QStringLiteral("SELECT fld_02_idæ FROM [%1] WHERE fld_00_refæ = ?").arg(mac), {ref});
        if (!r.ok) {
            *neden = r.error;
            return -1;
        }
        if (r.rows.isEmpty()) {
            ref = 0;
        } else if (!r.rows.first().value(0).toString().trimmed().isEmpty()) {
            // Sent to the ledger service: it stays for the service's delete.
            if (!ServiceDb::exec(cn, QStringLiteral("UPDATE [%1] SET fld_02_deletedæ = True WHERE fld_00_refæ = ?").arg(mac), {ref}, neden))
                return -1;
            ref = 0;
        }
    }
    if (ref == 0) {
        qx::DbStatus st;
        // New and old documents are both filled by the UPDATE below, so this relies on reserveId
        // having put a row under the new reference.
        ref = cn->reserveId(mac, &st);
        if (ref <= 0) {
            *neden = st.message.isEmpty() ? QStringLiteral("Yeni belge numarası alınamadı.") : st.message;
            return -1;
        }
        // The creation date and user are set once, for a new header; a rewrite touches only the
        // update date.
        header << qMakePair(eu8("fld_00_createDateæ"), now) << qMakePair(eu8("fld_00_useræ"), QVariant(MdlQuxorGenel::APP_UserName()));
    } else {
        header << qMakePair(eu8("fld_00_updateDateæ"), now);
    }
    if (!update(mac, header, ref))
        return -1;
    // A rewritten header normally has its line already and that one is reused; a new header has
    // none. With several lines, the one with the lowest reference is taken.
    const ServiceDb::Rows lines =
        ServiceDb::query(cn, QStringLiteral("SELECT fld_00_refæ FROM [%1] WHERE fld_01_refæ = ? ORDER BY fld_00_refæ").arg(dac), {ref});
    if (!lines.ok) {
        *neden = lines.error;
        return -1;
    }
    qint64 lineRef = lines.rows.isEmpty() ? 0 : lines.rows.first().value(0).toLongLong();
    if (lineRef == 0) {
        qx::DbStatus st;
        lineRef = cn->reserveId(dac, &st);
        if (lineRef <= 0) {
            *neden = st.message.isEmpty() ? QStringLiteral("Yeni belge satırı numarası alınamadı.") : st.message;
            return -1;
        }
        detail << newDetail;
    }
    // The link to the header is added only now, because `ref` may have been replaced by a new one
    // above.
    detail.prepend(qMakePair(eu8("fld_01_refæ"), QVariant(ref)));
    if (!update(dac, detail, lineRef))
        return -1;
    if (!tr.commit()) {
        *neden = tr.error();
        return -1;
    }
    return ref;
}

// The personal identity number wins; the tax number is used when it is blank.
QString kimlik(const KayitSatiri &r)
{
    const QString tc = entTxt(r, "TC Kimlik No");
    return tc.isEmpty() ? entTxt(r, "Vergi Sicil No") : tc;
}

// The header fields both e-ledger documents share, the other party's.
Alanlar ortakBaslik(const BelgeSatiri &b, const KayitSatiri &karsi)
{
    const QVariant day = qx::dayNumber(entTarih(b.value(QStringLiteral("Tarih"))));
    return {{eu8("fld_02_kayitTarihiæ"), day},
            {eu8("fld_02_belgeTarihiæ"), day},
            {eu8("fld_02_belgeSeriNoæ"), b.value(eu8("fld_02_belgeSeriNoæ")).toString()},
            {eu8("fld_02_belgeSiraNoæ"), b.value(eu8("Evrak No")).toString()},
            {eu8("fld_02_vergiDairesiKoduæ"), entTxt(karsi, "Vergi Dairesi")},
            {eu8("fld_02_tcknVknæ"), kimlik(karsi)},
            {eu8("fld_02_soyadæ"), entTxt(karsi, "Soyadı (Ünvanı)")},
            {eu8("fld_02_adæ"), entTxt(karsi, "Adı")},
            {eu8("fld_02_adresBilgisiæ"),
             puAdresBirlestir_str(karsi.value(eu8("Adres")), karsi.value(eu8("fld_00_ilæ")), karsi.value(eu8("fld_00_ilceæ")))},
            {eu8("fld_00_okod1æ"), entTxt(karsi, "Özel Kod 1")},
            {eu8("fld_00_okod2æ"), entTxt(karsi, "Özel Kod 2")},
            {eu8("fld_00_okod3æ"), entTxt(karsi, "Özel Kod 3")},
            {eu8("fld_00_specialæ"), QStringLiteral("oto")}};
}

// The three records both sides draw on: the office's settings, the office's own client record, and
// the client of the document.
struct Taraflar {
    KayitSatiri ofisFirma, ofis, mukellef;
};

// The chain stops at the first failed read, so `error` belongs to that read. A record that does
// not exist is no failure and stays empty; the missing account or code then shows up in the later
// checks.
[[nodiscard]] bool taraflar(const EntegrasyonOrtami &o, const BelgeSatiri &b, Taraflar *t, QString *error)
{
    return ofisAyarlari(o.ofis, &t->ofisFirma, error) && mukellefKaydi(o.ofis, maliMusavirKodu(), &t->ofis, error) &&
           mukellefKaydi(o.ofis, b.value(eu8("Mükellef Kodu")).toString(), &t->mukellef, error);
}

// Credits the gross and the VAT and debits their sum to the client's counterpart account: 1000 and
// 200 give a debit of 1200. Withholding plays no part, since only integration 3 leads here.
qint64 musavirFisi(const EntegrasyonOrtami &o, const BelgeSatiri &b, const Taraflar &t, QString *mesaj)
{
    QString check;
    // All the accounts must be valid before anything is written, even one whose amount is zero and
    // would give no line.
    if (!prEntegrationCodeCheck_bln(1, o.ofisEntegrasyon, t.ofisFirma, t.mukellef, o.musavir, &check)) {
        ekle(mesaj, check + br() + QStringLiteral("Müşavir hesap kodu hatalı.") + br());
        return 0;
    }
    const double g = entR2(entNum(b.value(eu8("Brüt Tutar")))), v = entR2(entNum(b.value(eu8("Kdv Tutar"))));
    QList<Fis::Satir> lines;
    // Amounts that are not above zero give no line.
    if (g > 0)
        lines.append({entTxt(t.ofisFirma, "MuhKod Ftr Matrah (A)"), 1, g});
    if (v > 0)
        lines.append({entTxt(t.ofisFirma, "MuhKod Ftr Kdv (A)"), 1, v});
    if (g + v > 0)
        lines.append({entTxt(t.mukellef, "MuhKod Ftr Müşavir Karşılık (B)"), 0, entR2(g + v)});
    QString neden;
    const qint64 id = Fis().yaz(o.musavir, b.value(QStringLiteral("Mus_Ent_RowId")).toLongLong(), b, 4,
                                entTxt(t.mukellef, "Entegrasyon Açıklama"), lines, &neden);
    if (id <= 0)
        ekle(mesaj, neden + br());
    return id;
}

// The mirror of musavirFisi in the client's ledger. A receipt with gross 1000, VAT 200 and
// withholding 200 debits 1000 and 200, and credits 200 withholding and 1000 counterpart, 1200 on
// each side.
qint64 mukellefFisi(const EntegrasyonOrtami &o, const ServiceDb::Connection &cn, const BelgeSatiri &b, const Taraflar &t,
                    QString *mesaj)
{
    QString check;
    if (!prEntegrationCodeCheck_bln(2, o.ofisEntegrasyon, t.ofisFirma, t.mukellef, cn, &check)) {
        ekle(mesaj, check + br());
        return 0;
    }
    const bool makbuz = o.ofisEntegrasyon == 5;
    const double g = entR2(entNum(b.value(eu8("Brüt Tutar")))), v = entR2(entNum(b.value(eu8("Kdv Tutar"))));
    // Only a receipt has withholding; for an invoice it counts as zero even if the field holds a
    // value.
    const double s = makbuz ? entR2(entNum(b.value(eu8("Stopaj Tutar")))) : 0.0;
    QList<Fis::Satir> lines;
    if (g > 0)
        lines.append({entTxt(t.mukellef, "MuhKod Ftr Gider (B)"), 0, g});
    if (v > 0)
        lines.append({entTxt(t.mukellef, "MuhKod Ftr Kdv (B)"), 0, v});
    if (makbuz && s > 0)
        lines.append({entTxt(t.mukellef, "MuhKod Ftr Stopaj (A)"), 1, s});
    // The counterpart is whatever remains after the other lines, which is what makes the voucher
    // balance.
    const double karsilik = entR2(g + v - s);
    if (karsilik > 0)
        lines.append({entTxt(t.mukellef, "MuhKod Ftr Karşılık (A)"), 1, karsilik});
    QString neden;
    const qint64 id = Fis().yaz(cn, b.value(QStringLiteral("Muk_Ent_RowId")).toLongLong(), b, makbuz ? 1 : 4,
                                entTxt(t.ofis, "Entegrasyon Açıklama"), lines, &neden);
    if (id <= 0)
        ekle(mesaj, neden + br());
    return id;
}

// Writes the office's income document, with the client as the other party. Without an activity
// code nothing is written and the result is 0.
qint64 musavirEDefter(const EntegrasyonOrtami &o, const BelgeSatiri &b, const Taraflar &t, QString *mesaj)
{
    const QString nace = MdlQuxorGenel::gf_str_naceKodlari(5, o.musavir);
    if (nace.isEmpty()) {
        ekle(mesaj, QStringLiteral("Müşavir 'Faaliyet Kodu' girilmeli!..") + br());
        return 0;
    }
    const double g = entR2(entNum(b.value(eu8("Brüt Tutar")))), v = entR2(entNum(b.value(eu8("Kdv Tutar")))),
                 s = entR2(entNum(b.value(eu8("Stopaj Tutar"))));
    Alanlar header = ortakBaslik(b, t.mukellef);
    // The document total is net of withholding: 1000 + 200 - 200 = 1000.
    header << qMakePair(eu8("fld_02_gelirBelgeTuruKoduæ"), QVariant(entTxt(t.ofisFirma, "fld_02_gelirBelgeTuruKoduæ")))
           << qMakePair(eu8("fld_02_nihaiTuketiciæ"), QVariant(0)) << qMakePair(eu8("fld_02_iadeæ"), QVariant(0)) << qMakePair(eu8("fld_02_belgeTutariæ"), QVariant(entR2(g + v - s)));
    const Alanlar detail{{eu8("fld_02_kdvsizIslemæ"), 0},
                         {eu8("fld_02_satisTuruKoduæ"), entTxt(t.ofisFirma, "fld_02_satisTuruKoduæ")},
                         {eu8("fld_02_gelirKayitTuruKoduæ"), entTxt(t.ofisFirma, "fld_02_gelirKayitTuruKoduæ")},
                         {eu8("fld_02_gelirKayitAltTuruKoduæ"), entTxt(t.ofisFirma, "fld_02_gelirKayitAltTuruKoduæ")},
                         {eu8("fld_02_kdvOraniæ"), entNum(t.ofisFirma.value(eu8("Varsayılan Kdv Oranı")))},
                         {eu8("fld_02_kdvæ"), v},
                         {eu8("fld_02_stopajKoduæ"), entTxt(t.ofisFirma, "fld_02_stopajKoduæ")},
                         {eu8("fld_02_stopajOraniæ"), entNum(t.ofisFirma.value(eu8("Varsayılan Stopaj Oranı")))},
                         {eu8("fld_02_stopajTutariæ"), s},
                         {eu8("fld_02_aciklamaæ"), entTxt(t.mukellef, "Entegrasyon Açıklama")},
                         {eu8("fld_02_tutaræ"), g},
                         {eu8("fld_02_tevkifatUygulanmayanKoduæ"), QStringLiteral("1100")},
                         {eu8("fld_00_specialæ"), QStringLiteral("oto")},
                         {eu8("fld_02_naceKoduæ"), nace}};
    QString neden;
    // `newDetail` is empty here because the activity code is part of `detail`, so on this side it
    // is renewed at every rewrite.
    const qint64 ref = edefterYaz(o.musavir, eu8("tbl_smd_gelirMacæ"), eu8("tbl_smd_gelirDacæ"),
                                  b.value(QStringLiteral("Mus_Ent_RowId")).toLongLong(), header, detail, {}, &neden);
    if (ref <= 0)
        ekle(mesaj, neden + br());
    return ref;
}

// Writes the client's expense document, with the office as the other party. `kind` is the client's
// integration and chooses both the activity code and the pair of tables.
qint64 mukellefEDefter(const EntegrasyonOrtami &o, const ServiceDb::Connection &cn, int kind, const BelgeSatiri &b,
                       const Taraflar &t, QString *mesaj)
{
    const QString nace = MdlQuxorGenel::gf_str_naceKodlari(kind, cn);
    if (nace.isEmpty()) {
        ekle(mesaj, QStringLiteral("Entegrasyon firma 'Faaliyet Kodu' girilmeli!..") + br());
        return 0;
    }
    const bool makbuz = o.ofisEntegrasyon == 5;
    Alanlar header = ortakBaslik(b, t.ofis);
    header << qMakePair(eu8("fld_02_giderBelgeTuruKoduæ"), QVariant(entTxt(t.mukellef, "fld_02_giderBelgeTuruKoduæ")));
    // The expense tables keep the return flag on the line.
    Alanlar detail{{eu8("fld_02_kdvsizIslemæ"), 0},
                   {eu8("fld_02_iadeæ"), 0},
                   {eu8("fld_02_alisTuruKoduæ"), entTxt(t.mukellef, "fld_02_alisTuruKoduæ")},
                   {eu8("fld_02_giderKayitTuruKoduæ"), entTxt(t.mukellef, "fld_02_giderKayitTuruKoduæ")},
                   {eu8("fld_02_giderKayitAltTuruKoduæ"), entTxt(t.mukellef, "fld_02_giderKayitAltTuruKoduæ")},
                   {eu8("fld_02_kdvOraniæ"), entNum(t.ofisFirma.value(eu8("Varsayılan Kdv Oranı")))},
                   {eu8("fld_02_kdvæ"), entR2(entNum(b.value(eu8("Kdv Tutar"))))},
                   {eu8("fld_02_aciklamaæ"), entTxt(t.ofis, "Entegrasyon Açıklama")},
                   {eu8("fld_02_tutaræ"), entR2(entNum(b.value(eu8("Brüt Tutar"))))},
                   {eu8("fld_00_specialæ"), QStringLiteral("oto")}};
    // An invoice does not name the withholding columns at all, so they keep what the line already
    // holds.
    if (makbuz)
        detail << qMakePair(eu8("fld_02_stopajKoduæ"), QVariant(entTxt(t.ofisFirma, "fld_02_stopajKoduæ")))
               << qMakePair(eu8("fld_02_stopajOraniæ"), QVariant(entNum(t.ofisFirma.value(eu8("Varsayılan Stopaj Oranı")))))
               << qMakePair(eu8("fld_02_stopajTutariæ"), QVariant(entR2(entNum(b.value(eu8("Stopaj Tutar"))))));
    // Kind 2 uses the tbl_isl tables and the other kind that gets here the tbl_smd ones.
    // prEDefterSil must choose in the same way, or it would look for the reference in the wrong
    // table.
    const bool isl = kind == 2;
    QString neden;
    // The activity code is passed as `newDetail`: it is set when the line is created and stays
    // untouched when the document is posted again.
    const qint64 ref = edefterYaz(cn, isl ? eu8("tbl_isl_giderMacæ") : eu8("tbl_smd_giderMacæ"),
                                  isl ? eu8("tbl_isl_giderDacæ") : eu8("tbl_smd_giderDacæ"),
                                  b.value(QStringLiteral("Muk_Ent_RowId")).toLongLong(), header, detail,
                                  {{eu8("fld_02_naceKoduæ"), nace}}, &neden);
    if (ref <= 0)
        ekle(mesaj, neden + br());
    return ref;
}

// Removes the lines before the voucher header, in one transaction. The header has to carry source
// 600, the one these postings use.
[[nodiscard]] bool fisSil(const ServiceDb::Connection &cn, qint64 id, QString *error)
{
    ServiceDb::Transaction tr(cn);
    // Each step runs only if the one before it succeeded, and the commit only if all did.
    bool ok = tr.isActive() && MdlQuxorGenel::MUH_YevmiyeDetaylariSil(qint32(id), cn) &&
              ServiceDb::exec(cn, QStringLiteral("DELETE FROM MUH_YevmiyeAna WHERE RowID = ? AND [Kaynak Program] = 600"), {id}, error);
    ok = ok && tr.commit();
    // The fallback text is set only while `error` is still empty, so callers have to pass an empty
    // string to get the right reason.
    if (!ok && error && error->isEmpty())
        *error = tr.error().isEmpty() ? QStringLiteral("fiş silinemedi") : tr.error();
    return ok;
}

}  // namespace

// A code without a record returns true with an empty `out`.
bool mukellefKaydi(const ServiceDb::Connection &ofis, const QString &kod, KayitSatiri *out, QString *error)
{
    return satirOku(ofis, QStringLiteral("SELECT * FROM Mukellef WHERE [Mükellef Kodu] = ?"), {kod}, out, error);
}

bool ofisAyarlari(const ServiceDb::Connection &ofis, KayitSatiri *out, QString *error)
{
    return satirOku(ofis, QStringLiteral("SELECT TOP 1 * FROM OTO_Firma"), {}, out, error);
}

// Serial "A" with number "15" gives "A-15". If one of them is blank the other stands alone without
// the dash, and two blanks give an empty text.
QString belgeNumarasi(const BelgeSatiri &b)
{
    const QString seri = b.value(eu8("fld_02_belgeSeriNoæ")).toString().trimmed();
    const QString no = b.value(eu8("Evrak No")).toString().trimmed();
    if (seri.isEmpty() || no.isEmpty())
        return seri.isEmpty() ? no : seri;
    return seri + u'-' + no;
}

// Kind 1 checks the accounts of the office's voucher, any other kind those of the client's.
// `chart` has to be the ledger the voucher will go into, since the codes are looked up there. The
// first bad account ends the check, so one call reports one account.
bool prEntegrationCodeCheck_bln(int kind, int ofisEntegrasyon, const KayitSatiri &ofisFirma, const KayitSatiri &mukellef,
                                const ServiceDb::Connection &chart, QString *mesaj)
{
    QList<Hesap> list;
    QString heading;
    if (kind == 1) {
        heading = QStringLiteral("Müşavir hesap kodları");
        // The counterpart account comes from the client's record although the voucher is the
        // office's, so a wrong code here has to be corrected on the client.
        list = {{"MuhKod Ftr Matrah (A)", "Matrah hesap kodu hatalı!", false},
                {"MuhKod Ftr Kdv (A)", "Kdv hesap kodu hatalı!", false},
                {"MuhKod Ftr Müşavir Karşılık (B)", "Karşılık hesap kodu hatalı!", true}};
    } else {
        heading = QStringLiteral("Mükellef hesap kodları");
        list = {{"MuhKod Ftr Gider (B)", "Gider hesap kodu hatalı!", true},
                {"MuhKod Ftr Kdv (B)", "Kdv (B) hesap kodu hatalı!", true}};
        // Only a receipt posts withholding, so an invoice is not held up by a missing withholding
        // account.
        if (ofisEntegrasyon == 5)
            list.append({"MuhKod Ftr Stopaj (A)", "Stopaj (A) hesap kodu hatalı!", true});
        list.append({"MuhKod Ftr Karşılık (A)", "Karşılık (A) hesap kodu hatalı!", true});
    }
    for (const Hesap &h : list) {
        const QString code = entTxt(h.client ? mukellef : ofisFirma, h.field);
        QString error;
        const qint8 cls = code.isEmpty() ? qint8(0) : MdlQuxorGenel::MUH_HesapKontrol(code, chart, &error);
        // Only class 2 is accepted. A blank code gets 0 without a lookup and fails in the same
        // way; the text of a failed lookup is added in brackets, which sets it apart from a wrong
        // code.
        if (cls != 2) {
            ekle(mesaj, heading + br() + eu8(h.reason) +
                            (cls == MdlQuxorGenel::kHesapOkunamadi && !error.isEmpty() ? QStringLiteral(" (") + error + u')' : QString()));
            return false;
        }
    }
    return true;
}

// Returns the posting's id, 0 when the posting was not accepted, or a negative value on failure.
// The parties are read first, then the ledger must be open and take the document's own date, and
// only then does the office's integration kind choose between voucher and e-ledger.
qint64 prMusavirEntegrasyon_lng(const EntegrasyonOrtami &o, const BelgeSatiri &b, QString *mesaj, qint64 *yeniId)
{
    qint64 result = 0;
    Taraflar t;
    QString error;
    const QDate d = entTarih(b.value(QStringLiteral("Tarih")));
    if (!taraflar(o, b, &t, &error)) {
        ekle(mesaj, error + br());
        result = -1;
    } else if (o.musavir && tarihKabul(o.ofisEntegrasyon, o.musavir, d)) {
        // Integration 3 writes a journal voucher. Integration 5 writes the e-ledger document, and
        // only for a year the helper answers with 1; all other cases stay at 0.
        if (o.ofisEntegrasyon == 3)
            result = musavirFisi(o, b, t, mesaj);
        else if (o.ofisEntegrasyon == 5 && mdldftrbynconst::gf_int_yearVs2018(d.year()) == 1)
            result = musavirEDefter(o, b, t, mesaj);
    }
    // The caller gets 0 instead of a negative code, so a failure value cannot be stored as a link.
    if (yeniId)
        *yeniId = result > 0 ? result : 0;
    // The general line follows the detailed reason. When the date is refused or the ledger is not
    // open, it is the only text.
    if (result <= 0)
        ekle(mesaj, musavirHata() + br());
    return result;
}

// The client's counterpart of prMusavirEntegrasyon_lng, with two differences: the integration kind
// comes from the client's record, and the ledger is opened here for the document's year and closed
// again.
qint64 prMukellefEntegrasyon_lng(const EntegrasyonOrtami &o, const BelgeSatiri &b, QString *mesaj, qint64 *yeniId)
{
    qint64 result = 0;
    Taraflar t;
    QString error;
    const QDate d = entTarih(b.value(QStringLiteral("Tarih")));
    const QString code = b.value(eu8("Mükellef Kodu")).toString();
    if (!taraflar(o, b, &t, &error)) {
        ekle(mesaj, error + br());
        // An invalid date has no year to open, so it is treated like a ledger that cannot be
        // opened and the result stays 0.
        result = -1;
    } else if (qx::DbConnectionPtr cn = d.isValid() ? CodeToMukCN(code, d.year(), o.ofis) : nullptr) {
        const int kind = t.mukellef.value(QStringLiteral("Entegrasyon")).toInt();
        if (tarihKabul(kind, cn, d)) {
            if ((kind == 2 || kind == 5) && mdldftrbynconst::gf_int_yearVs2018(d.year()) == 1)
                result = mukellefEDefter(o, cn, kind, b, t, mesaj);
            else if (kind == 3)
                result = mukellefFisi(o, cn, b, t, mesaj);
        }
        // The posting functions have finished their transactions by now, so the connection can be
        // closed whatever the result.
        cn->close();
    }
    if (yeniId)
        *yeniId = result > 0 ? result : 0;
    if (result <= 0)
        ekle(mesaj, mukellefHata() + br());
    return result;
}

// `side` 1 is the office's income document and ignores `kind`; any other side is the client's
// expense document, where `kind` 2 selects the tbl_isl tables.
bool prEDefterSil(const ServiceDb::Connection &cn, int kind, qint64 id, int side, QString *error)
{
    QString mac, dac;
    if (side == 1) {
        mac = eu8("tbl_smd_gelirMacæ");
        dac = eu8("tbl_smd_gelirDacæ");
    } else if (kind == 2) {
        mac = eu8("tbl_isl_giderMacæ");
        dac = eu8("tbl_isl_giderDacæ");
    } else {
        mac = eu8("tbl_smd_giderMacæ");
        dac = eu8("tbl_smd_giderDacæ");
    }
    const ServiceDb::Rows r = ServiceDb::query(cn, QStringLiteral("SELECT fld_02_idæ FROM [%1] WHERE fld_00_refæ = ?").arg(mac), {id});
    if (!r.ok) {
        if (error)
            *error = r.error;
        return false;
    }
    // A document that is already gone counts as deleted. This lets entegrasyonlariSil be run again
    // after it removed the document but could not clear the link.
    if (r.rows.isEmpty())
        return true;
    ServiceDb::Transaction tr(cn);
    bool ok = tr.isActive();
    // A filled fld_02_idæ means the document was sent, so it is only flagged and its lines stay.
    // An unsent one is removed for good, lines before header.
    if (!r.rows.first().value(0).toString().trimmed().isEmpty())
        ok = ok && ServiceDb::exec(cn, QStringLiteral("UPDATE [%1] SET fld_02_deletedæ = True WHERE fld_00_refæ = ?").arg(mac), {id}, error);
    else
        ok = ok && ServiceDb::exec(cn, QStringLiteral("DELETE FROM [%1] WHERE fld_01_refæ = ?").arg(dac), {id}, error) &&
             ServiceDb::exec(cn, QStringLiteral("DELETE FROM [%1] WHERE fld_00_refæ = ?").arg(mac), {id}, error);
    ok = ok && tr.commit();
    if (!ok && error && error->isEmpty())
        *error = tr.error();
    return ok;
}

// The two sides are independent: a failure of the office's posting does not stop the client's.
// Results of a side that was not requested keep their initial value. `b` is changed, so it must
// not be null.
EntegrasyonSonucu pf_str_entegrasyon(const EntegrasyonOrtami &o, BelgeSatiri *b, bool musavir, bool mukellef)
{
    EntegrasyonSonucu out;
    const qint32 rowId = b->value(QStringLiteral("RowId")).toInt();
    // The link goes into the table first and into `b` only if that worked. For a document without
    // a RowId it goes into `b` alone. With the id in `b`, posting the same document again renews
    // that posting instead of adding a second one.
    const auto store = [&](const QString &field, qint64 id) {
        QString error;
        if (rowId > 0 &&
            !ServiceDb::exec(o.ofis, QStringLiteral("UPDATE Musavir_Gelir_Hareket SET [%1] = ? WHERE RowId = ?").arg(field), {id, rowId},
                             &error))
            out.mesaj += QStringLiteral("Entegrasyon numarası belgeye yazılamadı: ") + error + br();
        else
            b->insert(field, id);
    };
    qint64 id = 0;
    if (musavir) {
        out.musavir = prMusavirEntegrasyon_lng(o, *b, &out.mesaj, &id);
        if (out.musavir > 0)
            store(QStringLiteral("Mus_Ent_RowId"), id);
    }
    if (mukellef) {
        out.mukellef = prMukellefEntegrasyon_lng(o, *b, &out.mesaj, &id);
        if (out.mukellef > 0)
            store(QStringLiteral("Muk_Ent_RowId"), id);
    }
    return out;
}

// Works from the stored row, not from a card, so it sees the links as they were last saved. The
// office's posting is deleted and unlinked before the client's is touched; if the client's side
// then fails, a second run finds Mus_Ent_RowId at 0 and continues with what is left.
bool entegrasyonlariSil(const EntegrasyonOrtami &o, qint32 rowId, QString *error)
{
    BelgeSatiri b;
    QString e;
    if (!satirOku(o.ofis, QStringLiteral("SELECT * FROM Musavir_Gelir_Hareket WHERE RowId = ?"), {rowId}, &b, &e)) {
        if (error)
            *error = QStringLiteral("Belge okunamadı: ") + e;
        return false;
    }
    // No document means no postings to take back, which counts as success.
    if (b.isEmpty())
        return true;
    const QDate d = entTarih(b.value(QStringLiteral("Tarih")));
    const qint64 mus = b.value(QStringLiteral("Mus_Ent_RowId")).toLongLong();
    const qint64 muk = b.value(QStringLiteral("Muk_Ent_RowId")).toLongLong();
    // Sets the link to 0, the value that belgeSil and the next posting read as "no posting". The
    // error text goes into `e`, shared with the deletions.
    const auto unlink = [&](const QString &field) {
        return ServiceDb::exec(o.ofis, QStringLiteral("UPDATE Musavir_Gelir_Hareket SET [%1] = 0 WHERE RowId = ?").arg(field), {rowId}, &e);
    };
    if (mus > 0) {
        bool ok = false;
        // The office's integration has to be the one the posting was made with, since it decides
        // whether the id is taken for a voucher or an e-ledger document. The 5 passed as kind has
        // no effect on side 1.
        if (o.musavir)
            ok = o.ofisEntegrasyon == 3 ? fisSil(o.musavir, mus, &e) : prEDefterSil(o.musavir, 5, mus, 1, &e);
        else
            e = QStringLiteral("müşavirin entegrasyon firması açık değil");
        // The posting is gone: the document no longer points at it.
        if (!ok || !unlink(QStringLiteral("Mus_Ent_RowId"))) {
            if (error)
                *error = QStringLiteral("Müşavir entegrasyonu silinemedi: ") + e;
            return false;
        }
    }
    if (muk > 0) {
        KayitSatiri client;
        bool ok = mukellefKaydi(o.ofis, b.value(eu8("Mükellef Kodu")).toString(), &client, &e);
        if (ok) {
            // The client's kind is read now, not at posting time, and decides in the same way
            // between voucher and e-ledger tables.
            const int kind = client.value(QStringLiteral("Entegrasyon")).toInt();
            qx::DbConnectionPtr cn = CodeToMukCN(b.value(eu8("Mükellef Kodu")).toString(), d.year(), o.ofis, &e);
            // The connection is tested before use; if it could not be opened, the reason is the
            // text CodeToMukCN left in `e`.
            ok = cn && (kind == 3 ? fisSil(cn, muk, &e) : prEDefterSil(cn, kind, muk, 2, &e));
            if (cn)
                cn->close();
        }
        // The link is cleared only after the deletion succeeded, so a failed one keeps its id and
        // can be tried again.
        if (!ok || !unlink(QStringLiteral("Muk_Ent_RowId"))) {
            if (error)
                *error = QStringLiteral("Mükellef entegrasyonu silinemedi: ") + e;
            return false;
        }
    }
    return true;
}

// Unlike belgeSil, which refuses a document with postings, this removes them first. If that fails
// the document stays, so no posting is left in a ledger without the row that points to it.
bool belgeVeEntegrasyonSil(const EntegrasyonOrtami &o, qint32 rowId, QString *error)
{
    if (!entegrasyonlariSil(o, rowId, error))
        return false;
    QString e;
    if (!ServiceDb::exec(o.ofis, QStringLiteral("DELETE FROM Musavir_Gelir_Hareket WHERE RowId = ?"), {rowId}, &e)) {
        if (error)
            *error = QStringLiteral("Belge silinemedi: ") + e;
        return false;
    }
    return true;
}

}  // namespace MdlOto
