#include "oto/core/OtoGridSablon.h"

#include <QtCore/QHash>

namespace OtoGrid {
namespace {

Kolon m(const char *alan, const char *baslik = nullptr)
{
    Kolon k;
    k.alan = QString::fromUtf8(alan);
    k.baslik = baslik ? QString::fromUtf8(baslik) : k.alan;
    return k;
}
Kolon t(Tur tur, const char *alan, const char *baslik = nullptr)
{
    Kolon k = m(alan, baslik);
    k.tur = tur;
    return k;
}
Kolon sep(const char *key, const char *baslik)
{
    Kolon k = m(key, baslik);
    k.ayirac = true;
    return k;
}
Kolon list(const char *alan, const QString &source, int connection, const char *baslik = nullptr)
{
    Kolon k = t(Tur::Liste, alan, baslik);
    k.liste = source;
    k.listeBaglanti = connection;
    return k;
}
Kolon hidden(Kolon k)
{
    k.gizli = true;
    return k;
}
Kolon tagged(Kolon k, const char *tag)
{
    k.etiket = QString::fromUtf8(tag);
    return k;
}

// The due days 1 … 29 and "Ayın Son Günü" (100).
QString dueDays()
{
    QStringList items;
    for (int d = 1; d <= 29; ++d)
        items << QString::number(d) + QLatin1Char('=') + QString::number(d);
    items << QStringLiteral("100=Ayın Son Günü");
    return items.join(u'|');
}

QList<Kolon> daire()
{
    return {m("Kodu"), m("Adı"), m("Adresi"), m("Posta Kodu"), m("Ek", ""), m("Telefon Kodu"), m("Telefon No"),
            m("Fax No"), sep("SepOzel", "Özel Kodlar"), m("Özel Kod 1"), m("Özel Kod 2"), m("Özel Kod 3"),
            hidden(m("CardCaption"))};
}

QList<Kolon> vergiTurleri()
{
    QList<Kolon> k{m("Kodu"), m("Adı"), list("Tahakkuk Son Günü", dueDays(), 0), list("Ödeme Son Günü", dueDays(), 0),
                   list("Dönemi", QStringLiteral("SELECT RowId, RowId & ' - ' & Adı, 0 FROM OTO_XX_Vergi_Donemi "), 2),
                   list("Tipi", QStringLiteral("SELECT RowId, RowId & ' - ' & Adı, 0 FROM OTO_XX_Vergi_Tipi "), 2),
                   t(Tur::Mantik, "Gecikme Zammı"), sep("SepEk", "Ek Vergiler"), t(Tur::Mantik, "1047 - Damga Vergisi"),
                   t(Tur::Sayi, "1047 - Varsayılan Tutar"), t(Tur::Mantik, "1048 - 5035 Say Kn D V"),
                   t(Tur::Sayi, "1048 - Varsayılan Tutar"), sep("SepAy", "Ay Dağılımı")};
    k << t(Tur::Mantik, "01 - Ocak", "01 - Oca");
    k << t(Tur::Mantik, "02 - Şubat", "02 - Şub");
    k << t(Tur::Mantik, "03 - Mart", "03 - Mar");
    k << t(Tur::Mantik, "04 - Nisan", "04 - Nis");
    k << t(Tur::Mantik, "05 - Mayıs", "05 - May");
    k << t(Tur::Mantik, "06 - Haziran", "06 - Haz");
    k << t(Tur::Mantik, "07 - Temmuz", "07 - Tem");
    k << t(Tur::Mantik, "08 - Ağustos", "08 - Ağu");
    k << t(Tur::Mantik, "09 - Eylül", "09 - Eyl");
    k << t(Tur::Mantik, "10 - Ekim", "10 - Eki");
    k << t(Tur::Mantik, "11 - Kasım", "11 - Kas");
    k << t(Tur::Mantik, "12 - Aralık", "12 - Ara");
    k << sep("SepOzel", "Özel Kodlar") << m("Özel Kod 1") << m("Özel Kod 2") << m("Özel Kod 3")
      << list("Entegrasyon", QStringLiteral("SELECT RowId, Adı, 0 FROM OTO_XX_Vergi_Entegrasyon ORDER BY Adı "), 2)
      << hidden(m("CardCaption"));
    return k;
}

QList<Kolon> mukellef()
{
    // Read by the grids' office lists with "(Yok)" before them (MdlOtoGrid).
    const QString vd = QStringLiteral("SELECT Kodu, Adı, 0 FROM Vergi_Daireleri ORDER BY Adı ");
    const QString sd = QStringLiteral("SELECT Kodu, Adı, 0 FROM SSK_Mudurlukleri ORDER BY Adı ");
    return {m("Mükellef Kodu"), m("Soyadı (Ünvanı)"), m("Adı"), m("Yetkili"),
            sep("SepKurum", "İlgili Kurumlar"), list("Vergi Dairesi", vd, 1), list("SSK Müdürlüğü", sd, 1, "SGK Müdürlüğü"),
            m("Bağlı Bulunduğu Mesleki Kuruluş", "Mesleki Kuruluş"),
            sep("SepSicil", "İlgili Sicil Numaraları"), tagged(m("TC Kimlik No"), "TCKimlik"),
            tagged(m("Vergi Sicil No", "Vergi Kimlik No"), "VergiNo"), m("SSK Sicil No", "SGK Sicil No"),
            m("Mesleki Kuruluş Sicil No"), m("Bölge Çalışma Sicil No"), m("Bağ-Kur Sicil No"),
            sep("SepUcret", "Ücretler"), t(Tur::Mantik, "Cari Hesap Kartı"), t(Tur::Mantik, "Muhasebe Hesap Kartı"),
            t(Tur::Sayi, "Muhasebe Ücreti 1"), t(Tur::Sayi, "Muhasebe Ücreti 2"),
            t(Tur::Sayi, "Cari Hesap Bakiyesi"), list("BA", QStringLiteral("0=Borç|1=Alacak"), 0, "Borç / Alacak"),
            sep("SepAdres", "Adres Bilgileri"), m("Adres"), m("fld_00_ilceæ", "İlçe"), m("fld_00_ilæ", "İl"),
            m("fld_00_ulkeæ", "Ülke"), m("İl İlçe"), m("Posta Kodu"), m("E-Posta"),
            sep("SepTelefon", "Telefon Bilgileri"), m("Telefon Kod"), m("Telefon No"), m("Fax No"), m("Cep Telefon Kod"),
            m("Cep Telefon No"),
            sep("SepDiger", "Diğer"), t(Tur::Tarih, "Açılış Tarihi"), t(Tur::Tarih, "Kayıt Tarihi (SM veya SMMM)", "Kayıt Tarihi"),
            m("Faaliyet Kodu"), m("Grup"), m("Özel Kod 1"), m("Özel Kod 2"), m("Özel Kod 3"),
            sep("SepEntegrasyon", "Entegrasyon"),
            list("Entegrasyon", QStringLiteral("SELECT RowId, Adı, 0 FROM PRS_XXEntegrasyon "), 2, "Bağlantılı Modül"),
            m("MUH Data Kaynağı", "Bağlantılı Firma"), m("Entegrasyon Açıklama"), t(Tur::Sayi, "Yıl"),
            m("MuhKod Ftr Müşavir Karşılık (B)"), m("MuhKod Ftr Gider (B)"), m("MuhKod Ftr Kdv (B)"),
            m("MuhKod Ftr Stopaj (A)"), m("MuhKod Ftr Karşılık (A)"), m("fld_02_alisTuruKoduæ"),
            m("fld_02_giderBelgeTuruKoduæ"), m("fld_02_giderKayitTuruKoduæ"), m("fld_02_giderKayitAltTuruKoduæ"),
            sep("SepEsmm", "E- S. M. Makbuz"), m("fld_00_entegratoræ", "Entegrator"), m("fld_00_userNameæ", "Kullanıcı Adı"),
            tagged(m("fld_00_userPasswordæ", "Parola"), "Parola"), m("fld_00_apikeyæ", "Api Key"), hidden(m("CardCaption"))};
}

QList<Kolon> cariHareket()
{
    return {hidden(t(Tur::Sayi, "RowId")), m("Mükellef Kodu"), t(Tur::Tarih, "Tarih"), m("Evrak No"), m("Açıklama"),
            t(Tur::Sayi, "Tipi"), list("BA", QStringLiteral("0=Borç|1=Alacak"), 0), t(Tur::Sayi, "Tutar"),
            t(Tur::Sayi, "Karşılık"), sep("SepOzel", "Özel Kodlar"), m("Özel Kod 1"), m("Özel Kod 2"), m("Özel Kod 3"),
            hidden(t(Tur::Sayi, "KasaRowId"))};
}

QList<Kolon> kasa()
{
    return {hidden(t(Tur::Sayi, "RowId")), m("Mükellef Kodu"), m("Vergi Kodu"), t(Tur::Tarih, "Tarih"), m("Evrak No"),
            m("Açıklama"), t(Tur::Sayi, "Tipi"), list("BA", QStringLiteral("0=Borç|1=Alacak"), 0), t(Tur::Sayi, "Tutar"),
            sep("SepOzel", "Özel Kodlar"), m("Özel Kod 1"), m("Özel Kod 2"), m("Özel Kod 3")};
}

QList<Kolon> musavir()
{
    return {m("Ünvanı"), m("Adresi"), m("Vergi Daire"), m("Vergi Sicil No"), m("Telefon"), m("Faks"), m("E-Posta"),
            m("Web Adresi"), m("Evrak Tipi"), sep("SepEntegrasyon", "Entegrasyon Parametreleri"), m("MUH Data Kaynağı"),
            m("MuhKod Satış (A)"), m("MuhKod Kdv (A)")};
}

QList<Kolon> makbuz()
{
    return {hidden(t(Tur::Mantik, "MükEntCheck", "mkl")), hidden(t(Tur::Mantik, "MüşEntCheck", "mşv")),
            t(Tur::Mantik, "ISYazıldı", "dkm"),
            list("fld_00_stateæ", QStringLiteral("0=Gönderilmedi|1=Gönderildi|2=Onaylandı|3=İptal"), 0, "durum"),
            m("Mükellef Kodu", "mkl. kod"), m("Ünvanı", "ünvanı"), t(Tur::Tarih, "Tarih", "tarih"),
            list("fld_00_sendTypeæ", QStringLiteral("oto_dokumTip_vList"), 2, "tipi"), m("fld_02_belgeSeriNoæ", "seri no"),
            m("Evrak No", "sıra no"), m("Açıklama", "açıklama"), t(Tur::Sayi, "Brüt Tutar", "brüt tutar"),
            t(Tur::Sayi, "Kdv Oran", "kdv(%)"), t(Tur::Sayi, "Kdv Tutar", "kdv"), hidden(t(Tur::Sayi, "Stopaj Oran", "stp(%)")),
            hidden(t(Tur::Sayi, "Stopaj Tutar", "stopaj")), t(Tur::Sayi, "Toplam", "toplam"), sep("SepOzel", "özel kodlar"),
            m("Özel Kod 1", "özel kod 1"), m("Özel Kod 2", "özel kod 2"), m("Özel Kod 3", "özel kod 3"),
            hidden(t(Tur::Sayi, "Muk_Ent_RowId")), hidden(t(Tur::Sayi, "Mus_Ent_RowId")), hidden(m("fld_00_esmmIdæ", "E-SMM")),
            hidden(t(Tur::Sayi, "RowId"))};
}

// The entry card of a receipt (with the withholding) or an invoice.
QList<Kolon> giris(bool makbuz)
{
    QList<Kolon> k{m("Mükellef Kodu"), m("Ünvanı"), t(Tur::Tarih, "Tarih"),
                   list("fld_00_sendTypeæ", QStringLiteral("oto_dokumTip_vList"), 2, "Döküm Tipi"),
                   m("fld_02_belgeSeriNoæ", "Belge seri no"), m("Evrak No", "Belge sıra no"), m("Açıklama"),
                   t(Tur::Sayi, "Brüt Tutar", makbuz ? "Brüt Tutar" : "Hizmet Geliri"), t(Tur::Sayi, "Kdv Oran"),
                   t(Tur::Sayi, "Kdv Tutar")};
    if (makbuz)
        k << t(Tur::Sayi, "Stopaj Oran") << t(Tur::Sayi, "Stopaj Tutar");
    k << t(Tur::Sayi, "Toplam");
    k << sep("SepOzel", "Özel Kodlar") << m("Özel Kod 1") << m("Özel Kod 2") << m("Özel Kod 3")
      << m("fld_00_esmmIdæ", "uuid") << hidden(t(Tur::Sayi, "RowId"));
    return k;
}

const QHash<QString, QList<Kolon>> &all()
{
    static const QHash<QString, QList<Kolon>> a{
        {QStringLiteral("GridVrgDaire"), daire()},
        {QStringLiteral("GridSskDaire"), daire()},
        {QStringLiteral("GridVergiTurleri"), vergiTurleri()},
        {QStringLiteral("GridMukellef"), mukellef()},
        {QStringLiteral("GridGrup"), {m("Kodu"), m("Grup Adı", "Grup")}},
        {QStringLiteral("GridCariHareket"), cariHareket()},
        {QStringLiteral("GridKasa"), kasa()},
        {QStringLiteral("GridMusavir"), musavir()},
        {QStringLiteral("GridMakbuz"), makbuz()},
        {QStringLiteral("GridFaturaGiris"), giris(false)},
        {QStringLiteral("GridMakbuzGiris"), giris(true)},
        {QStringLiteral("GridNoter"), {hidden(t(Tur::Sayi, "RowId")), m("Noterlik"), m("Noter"), m("Adres"), m("Telefon")}},
    };
    return a;
}

}  // namespace

QStringList adlar()
{
    return {QStringLiteral("GridVrgDaire"),   QStringLiteral("GridSskDaire"),    QStringLiteral("GridVergiTurleri"),
            QStringLiteral("GridMukellef"),   QStringLiteral("GridGrup"),        QStringLiteral("GridCariHareket"),
            QStringLiteral("GridKasa"),       QStringLiteral("GridMusavir"),     QStringLiteral("GridMakbuz"),
            QStringLiteral("GridFaturaGiris"), QStringLiteral("GridMakbuzGiris"), QStringLiteral("GridNoter")};
}

QList<Kolon> kolonlar(const QString &sablon) { return all().value(sablon); }

const Kolon *kolon(const QList<Kolon> &kolonlar, const QString &alan)
{
    for (const Kolon &k : kolonlar)
        if (!k.ayirac && k.alan == alan)
            return &k;
    return nullptr;
}

}  // namespace OtoGrid
