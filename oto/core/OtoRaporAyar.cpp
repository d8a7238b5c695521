// The report window's setup by report kind, as data, and its print header.
#include "oto/core/OtoRapor.h"

#include "common/helpers/mdlMainLibrary.h"

namespace MdlOto {
namespace {

// These three captions go together through most kinds, so they are kept in one list that a caller
// can join to other names with +. Some kinds hide them and others only give them an option text.
QStringList ozelKodlar()
{
    return {QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3")};
}
// Starting point of the builders below. What is not set here keeps the struct's defaults, where -1
// or an empty text means "leave the column as it is", so a rule changes only what its builder or
// caller fills in.
RaporKolonu kolon(QStringList fields)
{
    RaporKolonu k;
    k.alanlar = std::move(fields);
    return k;
}
// Hides the columns. Without `option` their option text stays untouched; with it the hidden column
// still receives the text.
RaporKolonu gizli(QStringList fields, const QString &option = QString())
{
    RaporKolonu k = kolon(std::move(fields));
    k.gorunur = 0;
    k.secenek = option;
    return k;
}
// Sets the option text and nothing else; visibility is left at -1, so a column named this way is
// neither shown nor hidden by the rule.
RaporKolonu secenek(QStringList fields, const QString &option)
{
    RaporKolonu k = kolon(std::move(fields));
    k.secenek = option;
    return k;
}
// Marks the columns for the total row. A width of -1 is the "keep" value, so kinds 9, 10 and 11
// pass it to get the sum without touching the width.
RaporKolonu toplamli(QStringList fields, int width)
{
    RaporKolonu k = kolon(std::move(fields));
    k.toplam = true;
    k.genislik = width;
    return k;
}
// Sets the width, and the caption when one is given. It does not mark the column as summed, which
// is why total columns that must not be added up again are built with it.
RaporKolonu genis(QStringList fields, int width, const QString &caption = QString())
{
    RaporKolonu k = kolon(std::move(fields));
    k.genislik = width;
    k.baslik = caption;
    return k;
}

}  // namespace

// The first three characters choose the caption, compared with case. The stage fields get one
// letter because kind 6 makes their columns only 300 wide.
QString aylikDurumBasligi(const QString &field, const std::function<QString(const QString &code)> &taxName)
{
    const QString head = field.left(3);
    // Position 4 skips the prefix and its underscore: "Ttr_0015" gives the code "0015". With no
    // `taxName` function the bare code serves as the caption.
    if (head == QLatin1String("Ttr"))
        return taxName ? taxName(field.mid(4)) : field.mid(4);
    if (head == QLatin1String("Yaz"))
        return QStringLiteral("Y");
    if (head == QLatin1String("Ver"))
        return QStringLiteral("V");
    if (head == QLatin1String("Tah"))
        return QStringLiteral("T");
    if (head == QLatin1String("Ode"))
        return QStringLiteral("Ö");
    return QString();
}

// Kind 4 has an amount and a paid column for each month, and the month number is cut out of the
// field name here.
QString yillikPlanBasligi(const QString &field)
{
    // Takes up to two characters from position 6, so "Tutar_3" gives 3 and "Tutar_12" gives 12. A
    // name without a number there passes month 0 on.
    if (field.startsWith(QLatin1String("Tutar")))
        return mdlMainLibrary::monthNameTr(field.mid(6, 2).toInt());
    if (field.startsWith(QLatin1String("Odeme")))
        return QStringLiteral("Ö");
    return QString();
}

// Builds the whole setup as plain data and touches no window. `extra` matters to kind 4 alone, and
// the result does not depend on the year. Rules match on field names, not on the captions they
// set, so a renamed field in a report's SQL or work table must be renamed here too.
RaporAyari raporAyari(int kind, const QString &extra, int)
{
    RaporAyari a;
    // Set for every kind up front and cleared again only in the default branch, so a new case
    // needs no line for it.
    a.var = true;
    switch (kind) {
    case 1:
        a.ucOgeGizli = true;
        a.otomatikSirala = true;
        // Applies to the columns that none of the rules below names.
        a.digerSecenek = QStringLiteral("010010001");
        a.kolonlar = {
            [] {
                // Built in a lambda called on the spot because the rule needs both an option text
                // and forced visibility, and no builder sets the two together.
                RaporKolonu k = secenek({QStringLiteral("Mükellef Kodu"), QStringLiteral("Ünvanı")}, QStringLiteral("100010001"));
                k.gorunur = 1;
                return k;
            }(),
            gizli({QStringLiteral("Yetkili"), QStringLiteral("Telefonu"), QStringLiteral("Cep Telefonu"), QStringLiteral("TC Kimlik No"),
                   QStringLiteral("Vergi Sicil No"), QStringLiteral("Bağ-Kur Sicil No"), QStringLiteral("SSK Sicil No"),
                   QStringLiteral("Mesleki Kuruluş Sicil No")},
                  QStringLiteral("010010001")),
            gizli(ozelKodlar() + QStringList{QStringLiteral("Vergi Dairesi"), QStringLiteral("SSK Müdürlüğü"),
                                             QStringLiteral("Bağlı Bulunduğu Mesleki Kuruluş")},
                  QStringLiteral("011110000")),
        };
        break;
    case 2: {
        a.ucOgeGizli = a.surukleKapali = a.grupKutusuKapali = a.yatay = true;
        // The tax name becomes the group heading, so its own column is hidden in the last rule
        // below.
        a.gruplar = {QStringLiteral("Vergi Adı")};
        a.siralar = {QStringLiteral("Ay")};
        // Held in a local because the format has to be added after `genis`; the same goes for the
        // cell style of `toplam`.
        RaporKolonu oran = genis({QStringLiteral("Gck Oran")}, 500, QStringLiteral("%"));
        oran.bicim = QStringLiteral("% #0");
        RaporKolonu toplam = toplamli({QStringLiteral("Toplam")}, 1200);
        toplam.hucreStili = QStringLiteral("RowGroup");
        a.kolonlar = {genis({QStringLiteral("Ay")}, 1200),
                      genis({QStringLiteral("B")}, 300),
                      genis({QStringLiteral("Thk Trh"), QStringLiteral("Ths Trh"), QStringLiteral("Öde Trh")}, 900),
                      genis({QStringLiteral("Thk No"), QStringLiteral("Ths No"), QStringLiteral("Öde No")}, 350, QStringLiteral("No")),
                      genis({QStringLiteral("Thk Açk"), QStringLiteral("Ths Açk"), QStringLiteral("Öde Açk")}, 1200,
                            QStringLiteral("Açıklama")),
                      oran,
                      toplamli({QStringLiteral("Thk Tutar"), QStringLiteral("Ths Tutar"), QStringLiteral("Gck Tutar"),
                                QStringLiteral("Öde Tutar")},
                               1100),
                      toplam,
                      gizli({QStringLiteral("ISÖdeme"), QStringLiteral("Vergi Adı"), QStringLiteral("Vergi Kodu")})};
        break;
    }
    case 4: {
        a.ucOgeGizli = a.surukleKapali = a.grupKutusuKapali = a.yatay = true;
        // Only the text "1" turns on grouping by group and client, with the taxes in descending
        // order inside. With another value the rows get neither grouping nor sorting from here.
        if (extra == QLatin1String("1")) {
            a.gruplar = {QStringLiteral("Grup"), QStringLiteral("Mukellef")};
            a.siralar = {QStringLiteral("-Vergi")};
        }
        a.donukKolon = 1;
        // Its total rows are rows of the table; a total row would count them twice.
        a.toplamSatiriYok = true;
        // The rows with this field True are the client's total rows. The field is hidden below, as
        // it only steers the bold print.
        a.kalinSatirAlani = QStringLiteral("RowFormat");
        // Built with `genis` and not `toplamli`, in line with the missing total row.
        RaporKolonu totals = genis({QStringLiteral("Tahakuk Toplamı"), QStringLiteral("Ödenecek Toplam")}, 1100);
        totals.hucreStili = QStringLiteral("RowGroup");
        // A prefix rule covers the amount columns of all months at once. It carries no caption
        // because each month needs its own, which `yillikPlanBasligi` gives from the field name.
        RaporKolonu tutar;
        tutar.onek = QStringLiteral("Tutar");
        tutar.genislik = 900;
        RaporKolonu odeme;
        odeme.onek = QStringLiteral("Odeme");
        odeme.genislik = 300;
        odeme.baslik = QStringLiteral("Ö");
        a.kolonlar = {gizli({QStringLiteral("Mukellef"), QStringLiteral("Grup"), QStringLiteral("RowFormat")}),
                      genis({QStringLiteral("Vergi")}, 3000), totals, tutar, odeme};
        break;
    }
    // Unlike its neighbours this kind leaves `ucOgeGizli` off, so the field and filter items stay
    // available.
    case 5:
        a.surukleKapali = a.grupKutusuKapali = a.yatay = true;
        a.donukKolon = 2;
        a.digerSecenek = QStringLiteral("000000001");
        a.kolonlar = {secenek({QStringLiteral("Mükellef Kodu"), QStringLiteral("Ünvanı")}, QStringLiteral("000010001")),
                      gizli(ozelKodlar(), QStringLiteral("0111"))};
        break;
    case 6: {
        a.ucOgeGizli = a.grupKutusuKapali = a.yatay = true;
        a.donukKolon = 2;
        a.digerSecenek = QStringLiteral("000000001");
        // The tax columns depend on the codes chosen for the run, so they can be caught only by
        // prefix. Their captions come from `aylikDurumBasligi`.
        RaporKolonu ttr;
        ttr.onek = QStringLiteral("Ttr");
        ttr.genislik = 1100;
        a.kolonlar = {secenek({QStringLiteral("Mükellef Kodu"), QStringLiteral("Ünvanı")}, QStringLiteral("000010001")),
                      gizli(ozelKodlar(), QStringLiteral("0111")), ttr};
        // One narrow rule for each stage. The prefixes must stay the same as those tested in
        // `aylikDurumBasligi` and those the work table's fields are made with.
        for (const char *p : {"Yaz", "Ver", "Tah", "Ode"}) {
            RaporKolonu k;
            k.onek = QString::fromLatin1(p);
            k.genislik = 300;
            a.kolonlar << k;
        }
        break;
    }
    case 7: {
        a.ucOgeGizli = a.surukleKapali = a.grupKutusuKapali = true;
        a.gruplar = {QStringLiteral("Parent")};
        a.donukKolon = 2;
        // These are numbers of obligations, so they get a whole-number format below. "Emanet Para"
        // is an amount and keeps its own format.
        RaporKolonu counts = toplamli({QStringLiteral("Toplam"), QStringLiteral("Yazılacak"), QStringLiteral("Verilecek"),
                                       QStringLiteral("Tahsilat"), QStringLiteral("Ödenecek")},
                                      1000);
        counts.bicim = QStringLiteral("#,##0");
        a.kolonlar = {gizli({QStringLiteral("Parent")}), genis({QStringLiteral("Vergi")}, 3500),
                      toplamli({QStringLiteral("Emanet Para")}, 1100), counts};
        break;
    }
    case 8: {
        a.aramaGizli = a.surukleKapali = a.grupKutusuKapali = a.satirBasligiKapali = true;
        a.otomatikSirala = a.aramaTusu = a.yatay = true;
        a.siralar = {QStringLiteral("Mükellef")};
        // A sum across the row's columns, set apart by a cell style. Kind 2 marks its "Toplam" as
        // summed, this one does not.
        RaporKolonu toplam = genis({QStringLiteral("Toplam")}, 1100);
        toplam.hucreStili = QStringLiteral("Toplam");
        a.kolonlar = {gizli({QStringLiteral("Mükellef Kodu")}), gizli(ozelKodlar(), QStringLiteral("0111")),
                      genis({QStringLiteral("Mükellef")}, 3000), genis({QStringLiteral("Cari")}, 1100, QStringLiteral("C/H")),
                      genis({QStringLiteral("Muhasebe")}, 1100), toplam};
        // From here on a column that no rule names is taken for a tax code and gets the tax's name
        // and width. A fixed column added to the work table therefore needs a rule of its own
        // above.
        a.vergiKolonlari = true;
        break;
    }
    case 9: {
        a.yatay = true;
        a.degerListeleri = {QStringLiteral("Mükellef Kodu"), QStringLiteral("Vergi Kodu"), QStringLiteral("KasaTipi")};
        // Rows show the short date, while a group heading made from this column spells out month
        // and weekday.
        RaporKolonu tarih = secenek({QStringLiteral("Tarih")}, QStringLiteral("0011"));
        tarih.bicim = QStringLiteral("dd.mm.yyyy");
        tarih.grupBicimi = QStringLiteral("dd mmmm yyyy ( dddd )");
        // The special codes stay visible here; kinds 5, 6 and 8 give them the same option text but
        // hide them.
        a.kolonlar = {secenek({QStringLiteral("Mükellef Kodu"), QStringLiteral("Vergi Kodu"), QStringLiteral("Tipi")},
                              QStringLiteral("0011")),
                      tarih, secenek({QStringLiteral("Evrak No")}, QStringLiteral("00001")),
                      toplamli({QStringLiteral("Borç"), QStringLiteral("Alacak")}, -1), secenek(ozelKodlar(), QStringLiteral("0111"))};
        break;
    }
    case 10:
        a.surukleKapali = a.grupKutusuKapali = a.yatay = true;
        a.degerListeleri = {QStringLiteral("Mükellef Kodu"), QStringLiteral("Vergi Kodu"), QStringLiteral("KasaTipi")};
        // Newest day first. The date is shown by the group heading, so the column itself is hidden
        // in the first rule.
        a.gruplar = {QStringLiteral("-Tarih")};
        a.kolonlar = {gizli({QStringLiteral("RowId"), QStringLiteral("Tarih"), QStringLiteral("Grup")}),
                      secenek({QStringLiteral("Mükellef Kodu"), QStringLiteral("Vergi Kodu"), QStringLiteral("Tipi")},
                              QStringLiteral("0111")),
                      secenek({QStringLiteral("Evrak No")}, QStringLiteral("01001")),
                      toplamli({QStringLiteral("Borç"), QStringLiteral("Alacak")}, -1), secenek(ozelKodlar(), QStringLiteral("0111"))};
        break;
    case 11: {
        a.yatay = a.otomatikSirala = true;
        a.degerListeleri = {QStringLiteral("Mükellef Kodu"), QStringLiteral("CariTipi"), QStringLiteral("Grup")};
        RaporKolonu grup = secenek({QStringLiteral("Grup")}, QStringLiteral("0111"));
        grup.grupOneki = QStringLiteral("Grup : ");
        // The rule still finds the column by "Mükellef Kodu"; only the caption changes to
        // "Mükellef".
        RaporKolonu muk = secenek({QStringLiteral("Mükellef Kodu")}, QStringLiteral("0111"));
        muk.grupOneki = QStringLiteral("Mükellef : ");
        muk.baslik = QStringLiteral("Mükellef");
        a.kolonlar = {grup,
                      muk,
                      secenek({QStringLiteral("Tarih"), QStringLiteral("Tipi")}, QStringLiteral("0011")),
                      secenek({QStringLiteral("Evrak No")}, QStringLiteral("00001")),
                      secenek({QStringLiteral("Açıklama")}, QStringLiteral("01111")),
                      toplamli({QStringLiteral("Borç"), QStringLiteral("Alacak"), QStringLiteral("Bakiye")}, -1)};
        break;
    }
    // The two logs share their columns. They differ in the value list for the type and in the tax
    // column, which only the cash log gets.
    case 12:
    case 13: {
        a.yatay = a.otomatikSirala = true;
        a.degerListeleri = {kind == 12 ? QStringLiteral("CariTipi") : QStringLiteral("KasaTipi")};
        // The log date is when the entry was changed or deleted and is shown with the time;
        // "Tarih" is the entry's own date and shows the day only.
        RaporKolonu log = secenek({QStringLiteral("Log Tarihi")}, QStringLiteral("1011"));
        log.baslik = QStringLiteral("İşlem Tarihi");
        log.bicim = QStringLiteral("dd.mm.yyyy (hh:mm:ss)");
        RaporKolonu tarih = secenek({QStringLiteral("Tarih")}, QStringLiteral("0011"));
        tarih.bicim = QStringLiteral("dd.mm.yyyy");
        a.kolonlar = {log,
                      tarih,
                      secenek(QStringList{QStringLiteral("Silindi")} + ozelKodlar(), QStringLiteral("0111")),
                      secenek({QStringLiteral("Mükellef")}, QStringLiteral("0011")),
                      secenek({QStringLiteral("Evrak No")}, QStringLiteral("01001")),
                      secenek({QStringLiteral("Açıklama")}, QStringLiteral("01111")),
                      secenek({QStringLiteral("Tipi")}, QStringLiteral("0111"))};
        if (kind == 13)
            a.kolonlar << secenek({QStringLiteral("Vergi")}, QStringLiteral("0011"));
        break;
    }
    case 14: {
        a.aramaTusu = true;
        a.siralar = {QStringLiteral("Mükellef")};
        a.yerlesim = QStringLiteral("Otomasyon\\cariDurum");
        // A column without a rule takes the option text of the one before it, so here the order of
        // the columns matters and `digerSecenek` stays empty.
        a.oncekiSecenek = true;
        // Summed by hand instead of through `toplamli`, since the rule also needs an option text
        // and a group format. The width is left alone.
        RaporKolonu sums = secenek({QStringLiteral("Diger"), QStringLiteral("Vergi"), QStringLiteral("Muhasebe Ücreti"),
                                    QStringLiteral("Emanet")},
                                   QStringLiteral("010010001"));
        sums.grupBicimi = QStringLiteral("Standard");
        sums.toplam = true;
        RaporKolonu bakiye = secenek({QStringLiteral("Bakiye")}, QStringLiteral("011110000"));
        bakiye.grupBicimi = QStringLiteral("Standard");
        bakiye.toplam = true;
        a.kolonlar = {secenek({QStringLiteral("Mükellef")}, QStringLiteral("000010001")),
                      sums,
                      bakiye,
                      secenek(QStringList{QStringLiteral("Grup")} + ozelKodlar() + QStringList{QStringLiteral("Not")},
                              QStringLiteral("011110000")),
                      secenek({QStringLiteral("Adres"), QStringLiteral("fld_00_ilæ"), QStringLiteral("fld_00_ilceæ"),
                               QStringLiteral("Telefon Kod"), QStringLiteral("Telefon No"), QStringLiteral("Fax No"),
                               QStringLiteral("Cep Telefon Kod"), QStringLiteral("Cep Telefon No"), QStringLiteral("Bilgi"),
                               QStringLiteral("Yetkili")},
                              QStringLiteral("010010001"))};
        break;
    }
    // Kinds without a setup, such as 3, return the defaults with `var` false, and `GridBaslikAta`
    // then leaves out the date.
    default: a.var = false; break;
    }
    return a;
}

// Fills the texts from the fields of `p` the kind uses. `extra` changes its meaning with the kind:
// the period in 1, the payment date in 2, the whole title in 9 and 10.
RaporBasligi GridBaslikAta(const RaporOzellik &p, const std::function<QString(const QString &)> &taxName,
                           const std::function<QString(const QString &)> &clientName)
{
    const QString crlf = QStringLiteral("\r\n");
    // This and `client` are called only by the kinds that print a name, so the lookup does not run
    // for the others. Without a lookup function the text ends after the dash: "0015 - ".
    const auto tax = [&] { return p.vrgKod + QStringLiteral(" - ") + (taxName ? taxName(p.vrgKod) : QString()); };
    const auto client = [&] { return p.mukKod + QStringLiteral(" - ") + (clientName ? clientName(p.mukKod) : QString()); };
    RaporBasligi b;
    // Asks the setup itself whether the kind is known, so the list of kinds is kept in one place.
    // Kinds 8 and 11 have a setup but print no date.
    b.tarih = raporAyari(p.tip, p.extra, p.calismaYili).var && p.tip != 8 && p.tip != 11;
    b.sayfayaSigdir = p.tip == 1;
    switch (p.tip) {
    case 1: {
        // Stages count from 1 and the array from 0: stage 3 reads index 2, "( Yapılacak Tahsilat
        // )". The range test below guards the index, and a stage outside 1 to 4 leaves the title
        // without its second line.
        static const char *const kStages[] = {"( Yazılacak Beyan / Bildirge )", "( Verilecek Beyan / Bildirge )",
                                              "( Yapılacak Tahsilat )", "( Yapılacak Ödeme )"};
        b.baslik = QStringLiteral("Vergi Takip Raporu") +
                   (p.asama >= 1 && p.asama <= 4 ? crlf + QString::fromUtf8(kStages[p.asama - 1]) : QString());
        b.altBaslik = QStringLiteral("Vergi : ") + tax() + crlf + QStringLiteral("Dönem : ") + p.extra;
        break;
    }
    case 2:
        b.baslik = QStringLiteral("Tahakkuk - Tahsilat - Ödeme Raporu");
        b.altBaslik = QStringLiteral("Mükellef : ") + client() + crlf + QStringLiteral("Ödeme Tarihi : ") + p.extra;
        break;
    case 4:
        b.baslik = QStringLiteral("Yıllık Ödeme Planı");
        b.altBaslik = QStringLiteral("Mükellef : ") + client();
        break;
    case 5:
        b.baslik = QStringLiteral("Aylık Vergi Raporu");
        b.altBaslik = QStringLiteral("Vergi : ") + tax() + crlf + QStringLiteral("Ait Olduğu Ay : ") + p.aitAy;
        break;
    case 6:
        b.baslik = QStringLiteral("Aylık Durum Raporu");
        b.altBaslik = QStringLiteral("Ait Olduğu Ay : ") + p.aitAy;
        break;
    case 7:
        b.baslik = QStringLiteral("Genel Durum Raporu");
        b.altBaslik = QStringLiteral("Ait Olduğu Yıl : ") + QString::number(p.calismaYili);
        break;
    case 8:
        b.baslik = QStringLiteral("Toplu Tahsilat Raporu");
        b.altBaslik = QStringLiteral("Ait Olduğu Ay : ") + p.aitAy;
        break;
    case 9:
    // The caller supplies the finished title; the subtitle stays empty.
    case 10: b.baslik = p.extra; break;
    case 12: b.baslik = QStringLiteral("Silinen Değiştirilen Kayıtlar") + crlf + QStringLiteral("Cari Hareketler"); break;
    case 13: b.baslik = QStringLiteral("Silinen Değiştirilen Kayıtlar") + crlf + QStringLiteral("Kasa Hareketler"); break;
    case 14:
        b.baslik = QStringLiteral("Cari Bakiye Listesi");
        b.altBaslik = QStringLiteral("Ait Olduğu Yıl : ") + QString::number(p.calismaYili);
        break;
    // Kind 11 also ends here: it has a column setup, but its title and subtitle stay empty.
    default: break;
    }
    return b;
}

}  // namespace MdlOto
