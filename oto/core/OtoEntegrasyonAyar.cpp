/*
 * Describes each integration settings form as plain data, a table name plus a list of columns, and
 * runs reading, checking and saving off that description. entegrasyonFormu picks the form; ayarOku
 * fills a hash keyed by column name, kaydetEtkin decides whether that hash is complete, and
 * ayarKaydet writes it back. The table name in the form steers both database functions: OTO_Firma
 * means the office's record, anything else a client's row in Mukellef. An office save also reaches
 * into the clients' rows, through the mapping in giderBelgeTuru. The clients' receivable accounts
 * take a path of their own, tumuneKopyala on the list in memory and cariKodlariKaydet for the
 * changed pairs.
 */
#include "oto/core/OtoEntegrasyonAyar.h"

#include "oto/core/MdlOto.h"

#include "common/services/MdlQuxorGenel_Accounts.h"

namespace MdlOto {

namespace {

OtoGrid::Kolon col(const char *alan, const char *baslik, OtoGrid::Tur tur = OtoGrid::Tur::Metin, const QString &liste = QString())
{
    OtoGrid::Kolon k;
    k.alan = QString::fromUtf8(alan);
    k.baslik = QString::fromUtf8(baslik);
    k.tur = tur;
    k.liste = liste;
    // Each column starts with connection 2, whether it has a list or not. A column whose list is
    // read elsewhere has to be changed after it is built, as entegrasyonFormu does for the service
    // sub-kinds.
    k.listeBaglanti = 2;
    return k;
}
OtoGrid::Kolon hesap(const char *alan, const char *baslik)
{
    OtoGrid::Kolon k = col(alan, baslik);
    k.varsayilan = QStringLiteral("{hesapkod}");
    return k;
}
OtoGrid::Kolon baslik(const char *key, const char *text)
{
    OtoGrid::Kolon k = col(key, text);
    // The key of a heading is no table column. This flag is what makes kaydetEtkin, ayarOku and
    // ayarKaydet pass over it; without it the key would end up as a column name in the UPDATE.
    k.ayirac = true;
    return k;
}
OtoGrid::Kolon liste(const char *alan, const char *caption, const QString &sql)
{
    return col(alan, caption, OtoGrid::Tur::Liste, sql);
}
// A code list of the common database with the codes it offers.
QString kodListesi(const char *tablo, const char *metin, const QString &kodlar)
{
    // The codes go into the IN list as SQL text, so callers pass them already quoted and separated
    // by commas, such as '1', '7', '8'. An empty text drops the WHERE and offers the whole table.
    // The row source has two columns, the bare code and then "code - text".
    return QStringLiteral("SELECT fld_02_kodæ, fld_02_kodæ & ' - ' & %2 FROM %1%3 ORDER BY fld_02_kodæ")
        .arg(QString::fromUtf8(tablo), QString::fromUtf8(metin),
             kodlar.isEmpty() ? QString() : QStringLiteral(" WHERE fld_02_kodæ IN ( %1 )").arg(kodlar));
}

}  // namespace

QString giderBelgeTuru(const QString &gelir)
{
    // The two kinds are numbered differently, so the code can't be copied across: income "7"
    // becomes expense "9" and "10" becomes "13", while "4" and "12" both become "4". The mapping
    // therefore can't be reversed. A code outside the table gives a null string.
    static const QHash<QString, QString> map{{QStringLiteral("1"), QStringLiteral("1")},  {QStringLiteral("7"), QStringLiteral("9")},
                                             {QStringLiteral("8"), QStringLiteral("10")}, {QStringLiteral("4"), QStringLiteral("4")},
                                             {QStringLiteral("10"), QStringLiteral("13")}, {QStringLiteral("12"), QStringLiteral("4")}};
    return map.value(gelir.trimmed());
}

AyarFormu entegrasyonFormu(int entType, bool ofis, int bagliTur, int ofisEntegrasyon)
{
    using T = OtoGrid::Tur;
    AyarFormu f;
    // The receivable list returns before the linked kind is looked at, so the other three
    // arguments have no effect on it.
    if (entType == 1) {
        f = {QStringLiteral("gridMusavirCari"), QStringLiteral("ent_musavirCari"), QStringLiteral("Mukellef"), {}};
        f.kolonlar = {col("Mükellef Kodu", "Mükellef Kodu"), col("Soyadı (Ünvanı)", "Soyadı (Ünvanı)"), col("Adı", "Adı"),
                      col("Yetkili", "Yetkili"), hesap("MuhKod Ftr Müşavir Karşılık (B)", "Hesap Kodu (B)")};
        return f;
    }
    // The income kinds on offer follow the linked ledger: 1, 7 and 8 for kind 3, otherwise 4, 10
    // and 12. Each of these six codes has an entry in giderBelgeTuru; a code added here needs one
    // there too, because ayarKaydet maps the saved choice for the clients.
    const QString gelir = kodListesi("tbl_gelirBelgeTuruæ", "fld_02_gelirBelgeTuruæ",
                                     bagliTur == 3 ? QStringLiteral("'1', '7', '8'") : QStringLiteral("'4', '10', '12'"));
    // Office and client forms are told apart first, then the linked kind. A pair that meets no
    // branch, such as the office with kind 2, leaves the form with an empty grid name and no
    // columns.
    if (ofis && bagliTur == 3) {
        f = {QStringLiteral("gridMusavirMuh"), QStringLiteral("ent_musavirMuh"), QStringLiteral("OTO_Firma"), {}};
        f.kolonlar = {liste("fld_02_gelirBelgeTuruKoduæ", "Gelir Belge Türü", gelir), baslik("sep_hesap", "HESAP KODLARI"),
                      hesap("MuhKod Ftr Matrah (A)", " Matrah Hesap Kodu (A)"), hesap("MuhKod Ftr Kdv (A)", "Kdv Hesap Kodu (A)"),
                      baslik("sep_oran", "Vergi Oranları"), col("Varsayılan Kdv Oranı", "Kdv (%)", T::Sayi)};
    } else if (ofis && bagliTur == 5) {
        f = {QStringLiteral("gridMusavirDftbyn"), QStringLiteral("ent_musavirDftbyn"), QStringLiteral("OTO_Firma"), {}};
        // The order of this list matters beyond the display, since one column is changed by its
        // index after the list is built. The withholding list also differs from the others: it
        // selects a third column, the rate, beside code and text.
        f.kolonlar = {liste("fld_02_gelirBelgeTuruKoduæ", "Gelir Belge Türü", gelir),
                      liste("fld_02_satisTuruKoduæ", "Satış Türü", kodListesi("tbl_satisTuruæ", "fld_02_aciklamaæ", QStringLiteral("'1'"))),
                      liste("fld_02_gelirKayitTuruKoduæ", "Gelir Kayıt Türü",
                            kodListesi("tbl_gelirKayitTuruæ", "fld_02_kayitTuruæ", QStringLiteral("'2'"))),
                      liste("fld_02_gelirKayitAltTuruKoduæ", "Gelir Kayıt Alt Türü",
                            QStringLiteral("SELECT fld_02_kodæ, fld_02_kodæ & ' - ' & fld_02_kayitTuruæ FROM tbl_hizmetSatisiAltTuruæ "
                                           "ORDER BY fld_02_kodæ")),
                      liste("fld_02_stopajKoduæ", "Stopaj Kodu",
                            QStringLiteral("SELECT fld_02_kodæ, fld_02_kodæ & ' - ' & fld_02_aciklamaæ, fld_02_oranæ FROM tbl_muhtasaræ "
                                           "WHERE fld_02_grupæ = 'Serbest Meslek' ORDER BY fld_02_kodæ")),
                      baslik("sep_oran", "Vergi Oranları"), col("Varsayılan Kdv Oranı", "Kdv (%)", T::Sayi),
                      col("Varsayılan Stopaj Oranı", " Stopaj (%)", T::Sayi)};
        // The service sub-kinds are the linked company's own list.
        f.kolonlar[3].listeBaglanti = 1;
    } else if (!ofis && bagliTur == 3) {
        f = {QStringLiteral("gridMukellefMuh"), QStringLiteral("ent_mukellefMuh"), QStringLiteral("Mukellef"), {}};
        f.kolonlar = {hesap("MuhKod Ftr Gider (B)", "Gider Hesabı (B)"), hesap("MuhKod Ftr Kdv (B)", "Kdv Hesabı (B)"),
                      hesap("MuhKod Ftr Stopaj (A)", "Gelir Vergisi (A)"), hesap("MuhKod Ftr Karşılık (A)", "Karşılık Hesabı (A)")};
    } else if (!ofis && (bagliTur == 2 || bagliTur == 5)) {
        f = {QStringLiteral("gridMukellefDftbyn"), QStringLiteral("ent_mukellefDftbyn"), QStringLiteral("Mukellef"), {}};
        // Kinds 2 and 5 share one grid and the same columns; only the codes differ. Kind 2 offers
        // record kind 4 with sub-kind 179, kind 5 record kind 3 with sub-kind 180. The document
        // kinds depend on the office's integration instead: 1, 9 and 10 when it is 3, otherwise
        // 13.
        const bool isl = bagliTur == 2;
        f.kolonlar = {liste("fld_02_giderBelgeTuruKoduæ", "Gider Belge Türü",
                            kodListesi("tbl_giderBelgeTuruæ", "fld_02_giderBelgeTuruæ",
                                       ofisEntegrasyon == 3 ? QStringLiteral("'1', '9', '10'") : QStringLiteral("'13'"))),
                      liste("fld_02_alisTuruKoduæ", "Alış Türü", kodListesi("tbl_alisTuruæ", "fld_02_adæ", QStringLiteral("'1'"))),
                      liste("fld_02_giderKayitTuruKoduæ", "Gider Kayıt Türü",
                            kodListesi("tbl_giderKayitTuruæ", "fld_02_kayitTuruæ", isl ? QStringLiteral("'4'") : QStringLiteral("'3'"))),
                      liste("fld_02_giderKayitAltTuruKoduæ", "Gider Kayıt Alt Türü",
                            kodListesi("tbl_giderKayitAltTuruæ", "fld_02_kayitTuruæ", isl ? QStringLiteral("'179'") : QStringLiteral("'180'")))};
    }
    return f;
}

QString hesapKoduMesaji(const QString &code, const ServiceDb::Connection &chart)
{
    QString error;
    // The code is trimmed for the check only; the caller's text keeps its blanks. Class 2 is the
    // one accepted result, and an unreadable chart gets its own message so that it isn't taken for
    // a code that doesn't exist.
    const qint8 cls = MdlQuxorGenel::MUH_HesapKontrol(code.trimmed(), chart, &error);
    if (cls == 2)
        return QString();
    if (cls == MdlQuxorGenel::kHesapOkunamadi)
        return QStringLiteral("Hesap planı okunamadı: ") + error;
    if (cls == 1)
        return QStringLiteral("Yazdığınız Hesap Kodu Kebir Düzeyinde.\nLütfen Bir Muavin Hesap Seçiniz.");
    return QStringLiteral("Yazdığınız Hesap Kodu Bulunamadı.\nLütfen Listeden Bir Hesap Seçiniz.");
}

bool kaydetEtkin(const AyarFormu &f, const QHash<QString, QVariant> &values)
{
    for (const OtoGrid::Kolon &k : f.kolonlar) {
        if (k.ayirac || k.gizli)
            continue;
        const QVariant v = values.value(k.alan);
        // A column missing from the hash reads as an invalid variant, which counts as 0 or as
        // empty text and so refuses the save. For the same reason a VAT rate of 0 keeps "Kaydet"
        // off, as does text that is no number in a number column. A text of blanks counts as
        // empty.
        if (k.tur == OtoGrid::Tur::Sayi ? v.toDouble() == 0 : v.toString().trimmed().isEmpty())
            return false;
    }
    return true;
}

QString entegrasyonDurumMesaji(int bits)
{
    // Only the two lowest bits count, so 5 is read as 1: the office's file is there and the
    // client's is reported as missing.
    switch (bits & 3) {
    case 0: return QStringLiteral("Müşavir ve Mükellef entegrasyon dosyaları bulunamadı!");
    case 1: return QStringLiteral("Mükellef entegrasyon dosyası bulunamadı!");
    case 2: return QStringLiteral("Müşavir entegrasyon dosyası bulunamadı!");
    default: return QString();
    }
}

bool ayarOku(const ServiceDb::Connection &cn, const AyarFormu &f, const QString &kod, QHash<QString, QVariant> *out, QString *error)
{
    out->clear();
    // For the office `kod` is not used, as its table is read without a key.
    const bool ofis = f.tablo == QLatin1String("OTO_Firma");
    const ServiceDb::Rows r = ofis ? ServiceDb::query(cn, QStringLiteral("SELECT TOP 1 * FROM OTO_Firma"))
                                   : ServiceDb::query(cn, QStringLiteral("SELECT * FROM Mukellef WHERE [Mükellef Kodu] = ?"), {kod});
    if (!r.ok) {
        if (error)
            *error = r.error;
        return false;
    }
    // A missing row is not a failure: the result is true with an empty hash, so a caller can't
    // tell from the return value alone that nothing was stored yet.
    if (r.rows.isEmpty())
        return true;
    for (const OtoGrid::Kolon &k : f.kolonlar)
        if (!k.ayirac) {
            // A form column that the table lacks is left out of the hash, which kaydetEtkin then
            // treats as an empty value.
            const int i = r.columns.indexOf(k.alan);
            if (i >= 0)
                out->insert(k.alan, r.rows.first().value(i));
        }
    return true;
}

bool ayarKaydet(const ServiceDb::Connection &cn, const AyarFormu &f, const QString &kod, const QHash<QString, QVariant> &values,
                QString *error)
{
    const bool ofis = f.tablo == QLatin1String("OTO_Firma");
    QStringList sets;
    QVariantList params;
    // Column names can't be bound as parameters, so they come from the form and never from the
    // keys of `values`. Names and parameters grow together in this loop, which keeps each "?"
    // matched to its value. A column without an entry in `values` is not written and keeps what it
    // holds.
    for (const OtoGrid::Kolon &k : f.kolonlar)
        if (!k.ayirac && values.contains(k.alan)) {
            sets << u'[' + k.alan + QStringLiteral("] = ?");
            params << values.value(k.alan);
        }
    ServiceDb::Transaction tr(cn);
    QString failure;
    bool ok = tr.isActive();
    if (ok && ofis) {
        // The office's settings live in the table's one row: made when missing.
        const QVariant n = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM OTO_Firma"));
        if (n.toInt() == 0)
            ok = ServiceDb::exec(cn, QStringLiteral("INSERT INTO OTO_Firma ( [Varsayılan Kdv Oranı] ) VALUES ( 0 )"), {}, &failure);
    }
    // The client's code is appended last because its "?" stands in the WHERE, after those of the
    // SET list. That append happens only on the client's branch; the office's UPDATE has no WHERE
    // and takes the parameters as they are.
    if (ok && !sets.isEmpty())
        ok = ofis ? ServiceDb::exec(cn, QStringLiteral("UPDATE OTO_Firma SET ") + sets.join(QStringLiteral(", ")), params, &failure)
                  : ServiceDb::exec(cn, QStringLiteral("UPDATE Mukellef SET ") + sets.join(QStringLiteral(", ")) +
                                            QStringLiteral(" WHERE [Mükellef Kodu] = ?"),
                                    params << kod, &failure);
    // This UPDATE has no WHERE on purpose of the office rule: one income kind sets the expense
    // kind of all clients. Saving "7" for the office writes "9" into every Mukellef row, over a
    // kind chosen earlier in a client's own form.
    if (ok && ofis && values.contains(QStringLiteral("fld_02_gelirBelgeTuruKoduæ")))
        ok = ServiceDb::exec(cn, QStringLiteral("UPDATE Mukellef SET fld_02_giderBelgeTuruKoduæ = ?"),
                             {giderBelgeTuru(values.value(QStringLiteral("fld_02_gelirBelgeTuruKoduæ")).toString())}, &failure);
    // The commit is reached only when each step before it succeeded. If no statement left a
    // reason, the transaction did not start or did not commit, and its own error text is used.
    ok = ok && tr.commit();
    if (!ok && error)
        *error = QStringLiteral("Entegrasyon ayarları kaydedilemedi: ") + (failure.isEmpty() ? tr.error() : failure);
    return ok;
}

bool cariKodlariKaydet(const ServiceDb::Connection &cn, const QList<QPair<QString, QString>> &changes, QString *error)
{
    ServiceDb::Transaction tr(cn);
    QString failure;
    bool ok = tr.isActive();
    // The first failed row ends the loop and the commit is skipped, so the list is never committed
    // in part. When a client appears twice, the later pair wins.
    for (const auto &[kod, hesapKodu] : changes) {
        if (!ok)
            break;
        // The values are bound in the order of the SQL, account first and client code second,
        // which is the reverse of the pair.
        ok = ServiceDb::exec(cn, QStringLiteral("UPDATE Mukellef SET [MuhKod Ftr Müşavir Karşılık (B)] = ? WHERE [Mükellef Kodu] = ?"),
                             {hesapKodu, kod}, &failure);
    }
    ok = ok && tr.commit();
    if (!ok && error)
        *error = QStringLiteral("Müşteri cari hesap kodları kaydedilemedi: ") + (failure.isEmpty() ? tr.error() : failure);
    return ok;
}

QList<int> tumuneKopyala(QList<QString> *accounts, const QString &hesapKodu)
{
    QList<int> changed;
    // An account of blanks only counts as missing, and one already filled in is never replaced.
    // With "120.01", " " and "" in the list and "120.02" to copy, rows 1 and 2 change and the
    // result is 1, 2. Nothing is written to the database here.
    for (int i = 0; i < accounts->size(); ++i)
        if ((*accounts)[i].trimmed().isEmpty()) {
            (*accounts)[i] = hesapKodu;
            changed << i;
        }
    return changed;
}

}  // namespace MdlOto
