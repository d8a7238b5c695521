/*
 * Shows one employee's record as a card of editable grids, gathers the edits into a copy of that
 * record and hands it to the save routine. open() drives the order: SetProperties() picks the
 * source and target year files, load() builds the controls and fills them from kart_, and the
 * modal loop then runs until reject(). The static field tables drive the cards' columns, their
 * filling and their reading back, so a column's place in its table matters. Commit handlers set
 * one change flag per part, and prCheckEnabled() derives the OK button from those flags and the
 * required cells.
 */
#include "prs/FrmPrsSicilKart1.h"
#include "prs/MdlPersonel_MuhHesap.h"
#include "prs/PrsGridEkKolonlar.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "ui/forms/CtlForm.h"
#include "ui/grid/GridCardFitter.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/FirmCard.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QShortcut>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <deque>
#include <vector>

using namespace MdlPersonel;

namespace {

using FirmCard::Field;
using FirmCard::Kind;

// Serves both as the form's options key and as the registry path of the two menu toggles, so
// changing it loses the stored choices.
const QString kKartAyar = QStringLiteral("Personel\\genel\\sicilKart\\ekle");
// The title given to the message boxes raised here.
const QString kKartModul = QStringLiteral("Personel");

// Field texts built at run time live as long as the program.
const char *kartSakla(const QString &s)
{
    // A deque does not move its elements on push_back, so pointers handed out earlier stay valid
    // while more texts are added. Entries are not removed, so call this only from the one-time
    // table builders.
    static std::deque<QByteArray> store;
    store.push_back(s.toUtf8());
    return store.back().constData();
}

// The field keeps bare pointers to its texts. Pass string literals or results of kartSakla(); the
// bytes of a temporary would be gone before a column is made from them.
Field kartAlan(const char *field, const char *caption, Kind kind = FirmCard::Text, int maxLength = 0)
{
    return Field{field, caption, kind, maxLength, nullptr, nullptr};
}
// A heading carries an empty field name, which is how current() recognises and skips it when it
// reads a card back. Its caption is then the one thing that tells headings apart, and
// prReadIsci04() relies on that.
Field kartBaslik(const char *caption) { return Field{"", caption, FirmCard::Heading, 0, nullptr, nullptr}; }

// The table behind the general card (pane 2). The field names are the record keys of isci01 as
// well as the column keys, so the handlers in buildGeneral() and the rule methods look cells up by
// exactly these texts.
const std::vector<Field> &kartGenelAlan()
{
    // Static because kartSayfa() passes on a pointer into the vector's storage; the vector must
    // neither be destroyed nor grow after its first use.
    static const std::vector<Field> v{
        kartAlan("Kodu", "Kodu (*)", FirmCard::Text, 50),
        kartAlan("Adı", "Adı", FirmCard::Text, 50),
        kartAlan("Soyadı", "Soyadı", FirmCard::Text, 50),
        kartBaslik("GİRİŞ BİLGİLERİ"),
        kartAlan("Giriş Tarihi", "Giriş Tarihi (*)", FirmCard::Date),
        kartAlan("E-Giriş", "E-Giriş", FirmCard::List),
        kartAlan("İşe Giriş Tipi", "Giriş Tipi", FirmCard::List),
        kartBaslik("ÖNCEKİ İŞYER(LER)İNDEN DEVREDEN TOPLAMLAR"),
        kartAlan("Gelir Vergisi Matrahı Toplamı", "G.Vergisi Matrah Toplamı", FirmCard::Number),
        kartAlan("Yalın Ücret GV Matrah Toplamı", "Yalın Ücret G.V. Matrah Toplamı", FirmCard::Number),
        kartAlan("fld_00_asgUcrVrgIstDbasiæ", "Vrg.istisn.1.altı ay fayda.sayısı", FirmCard::List),
        kartAlan("fld_00_asgUcrVrgIstDbasi2æ", "Vrg.istisn.2.altı ay fayda.sayısı", FirmCard::List),
        kartBaslik("DİĞER PUANTAJ BİLGİLERİ"),
        kartAlan("İndirim Kanunu", "İndirim Kanunu", FirmCard::List),
        kartAlan("BES Oran", "Bireysel Emeklilik Sistemi (%)", FirmCard::List),
        kartAlan("Gelir Vergisine Tabi", "Gelir Vergisi", FirmCard::Flag),
        kartAlan("Damga Vergisine Tabi", "Damga Vergisi", FirmCard::Flag),
        kartAlan("Sakatlık İndirim Tipi", "Sakatlık İndirimi", FirmCard::List),
        kartAlan("Görevi", "Görevi", FirmCard::Number),
        kartAlan("Çalışma Tipi", "Çalışma Tipi", FirmCard::List),
        kartAlan("Kazanç Hesaplama Tipi", "Kazanç Hesaplama Tipi", FirmCard::List),
        kartAlan("fld_00_hizmetIndirimiæ", "Hizmet Borçlanması (askerlik-doğum-yurt dışı)", FirmCard::Number),
        kartAlan("AGİ Oranı", "AGİ (%)", FirmCard::Number),
        kartAlan("Meslek Kodu (İşkur)", "Meslek Kodu (İşkur)", FirmCard::Number),
        kartBaslik("MESAİ ÇARPANLARI"),
        kartAlan("Normal Mesai Çarpanı", "Normal Mesai Çarpanı", FirmCard::Number),
        kartAlan("Ücretli İzin Çarpanı", "Ücretli İzin Çarpanı", FirmCard::Number),
        kartAlan("Hafta Tatil Çarpanı", "Hafta Tatil Çarpanı", FirmCard::Number),
        kartAlan("Genel Tatil Çarpanı", "Genel Tatil Çarpanı", FirmCard::Number),
        kartAlan("Yıllık İzin Çarpanı", "Yıllık İzin Çarpanı", FirmCard::Number),
        kartBaslik("ÇIKIŞ BİLGİLERİ"),
        kartAlan("Çıkış Tarihi", "Çıkış Tarihi", FirmCard::Date),
        kartAlan("E-Çıkış", "E-Çıkış", FirmCard::List),
        kartAlan("İşten Çıkış Nedeni", "Çıkış Nedeni", FirmCard::List),
    };
    return v;
}

// The table behind the identity and address card (pane 3), with the record keys of isci02. The
// three province fields named in buildGeneral() must keep their keys, since filling one of them
// fills the others.
const std::vector<Field> &kartKimlikAlan()
{
    static const std::vector<Field> v{
        kartAlan("Sicil No", "SGK Sicil No", FirmCard::Text, 20),
        kartBaslik("NUFUS BİLGİLERİ"),
        kartAlan("TC Kimlik No", "TC Kimlik No (*)", FirmCard::IdNo, 11),
        kartAlan("Doğum Tarihi", "Doğum Tarihi (*)", FirmCard::Date),
        kartAlan("Doğum Yeri", "Doğum Yeri", FirmCard::Text, 50),
        kartAlan("İlk Soyadı", "İlk Soyadı", FirmCard::Text, 50),
        kartAlan("Ana Adı", "Ana Adı", FirmCard::Text, 50),
        kartAlan("Baba Adı", "Baba Adı", FirmCard::Text, 50),
        kartAlan("Medeni Hali", "Medeni Hali", FirmCard::List),
        kartAlan("Cinsiyet", "Cinsiyet", FirmCard::List),
        kartAlan("Uyruğu", "Uyruğu", FirmCard::List),
        kartAlan("Cilt", "Cilt", FirmCard::Text, 20),
        kartAlan("Sayfa", "Sayfa", FirmCard::Text, 20),
        kartAlan("Kütük No", "Kütük No", FirmCard::Text, 20),
        kartAlan("İlçesi", "İlçesi", FirmCard::Text, 50),
        kartAlan("İli", "İli", FirmCard::List),
        kartAlan("Cüzdan Seri No", "Cüzdan Seri No", FirmCard::Text, 20),
        kartAlan("Verildiği Tarih", "Verildiği Tarih", FirmCard::Date),
        kartAlan("Mahalle Köy", "Mahalle Köy", FirmCard::Text, 50),
        kartBaslik("İKAMETGAH ADRESİ"),
        kartAlan("Adr Bulvar", "Adr Bulvar", FirmCard::Text, 50),
        kartAlan("Adr Cadde", "Adr Cadde", FirmCard::Text, 50),
        kartAlan("Adr Sokak", "Adr Sokak", FirmCard::Text, 50),
        kartAlan("Adr Mahalle/Semt", "Adr Mahalle/Semt", FirmCard::Text, 50),
        kartAlan("Adr Köy", "Adr Köy", FirmCard::Text, 50),
        kartAlan("Adr Dış Kapı", "Adr Dış Kapı", FirmCard::Text, 10),
        kartAlan("Adr İç Kapı", "Adr İç Kapı", FirmCard::Text, 10),
        kartAlan("Adr İlçe", "Adr İlçe", FirmCard::Text, 50),
        kartAlan("Adr İli", "Adr İli", FirmCard::List),
        kartAlan("Adr Posta Kodu", "Adr Posta Kodu", FirmCard::Text, 10),
        kartAlan("Adr Ülke", "Adr Ülke", FirmCard::List),
        kartBaslik("ÖNCEKİ İŞYERİ"),
        kartAlan("Önceki İşyeri Ünvanı", "Önceki İşyeri Ünvanı", FirmCard::Text, 100),
        kartAlan("Önceki İşyeri Adresi", "Önceki İşyeri Adresi", FirmCard::Text, 255),
        kartAlan("Önceki İşyeri İlçesi", "Önceki İşyeri İlçesi", FirmCard::Text, 50),
        kartAlan("Önceki İşyeri İli", "Önceki İşyeri İli", FirmCard::List),
        kartBaslik("TELEFONLAR"),
        kartAlan("Ev Tel Alankod", "Ev Tel Alankod", FirmCard::Text, 5),
        kartAlan("Ev Tel Telefon", "Ev Tel Telefon", FirmCard::Text, 10),
        kartAlan("Cep Tel Alankod", "Cep Tel Alankod", FirmCard::Text, 5),
        kartAlan("Cep Tel Telefon", "Cep Tel Telefon", FirmCard::Text, 10),
        kartAlan("E-Posta", "E-Posta", FirmCard::Text, 100),
        kartBaslik("Öğrenim Bilgileri"),
        kartAlan("Öğrenim Durumu", "Öğrenim Durumu", FirmCard::Number),
        kartAlan("Mezuniyet Yılı", "Mezuniyet Yılı", FirmCard::Text, 4),
        kartAlan("Mezuniyet Bölümü", "Mezuniyet Bölümü", FirmCard::Text, 100),
        kartAlan("IBAN (Banka)", "IBAN (Banka)", FirmCard::Text, 34),
        kartBaslik("UYARI"),
        kartAlan("Uyarı Yıl", "Uyarı Yıl", FirmCard::List),
        kartAlan("Uyarı Ay", "Uyarı Ay", FirmCard::List),
        kartAlan("Uyarı Metni", "Uyarı Metni"),
    };
    return v;
}

// The table behind the department and account code card (pane 4). Account fields start with
// "HKod", and that prefix selects them for the account check, for hiding by integration type and
// for the department's copy command.
const std::vector<Field> &kartDigerAlan()
{
    // Built once by the lambda, because the account fields follow a pattern and their names have
    // to be composed at run time.
    static const std::vector<Field> v = [] {
        std::vector<Field> out{kartAlan("Departman", "Departman", FirmCard::List), kartBaslik("ÖZEL KODLAR"),
                               kartAlan("Özel Kod 1", "Özel Kod 1", FirmCard::Text, 50), kartAlan("Özel Kod 2", "Özel Kod 2", FirmCard::Text, 50),
                               kartAlan("Özel Kod 3", "Özel Kod 3", FirmCard::Text, 50), kartBaslik("ENTEGRASYON"),
                               kartAlan("IslEntTip", "İŞLETME (Gider/Mal Alış)", FirmCard::List), kartBaslik("BORÇ HESAP KODLARI")};
        QStringList debit{QStringLiteral("Kasa Tazminatı"), QStringLiteral("Eğitim Öğretim Tazminatı"), QStringLiteral("Brüt Ücret"),
                          QStringLiteral("SSK İşv Payı"), QStringLiteral("İşsz İşv Payı"), QStringLiteral("Yemek Bedeli"),
                          QStringLiteral("Aile (Eş) Yardımı"), QStringLiteral("Çocuk Yardımı"), QStringLiteral("Kıdem Tazminatı"),
                          QStringLiteral("İhbar Tazminatı"), QStringLiteral("AGİ"), QStringLiteral("Terkin Edilecek SSK"),
                          QStringLiteral("Terkin Edilecek GV")};
        // Adds fifteen numbered payment slots with two digits, so slot 3 becomes "EkOdeme_03" and
        // ends up as the field "HKod EkOdeme_03 (B)".
        for (int i = 1; i <= 15; ++i)
            debit << QStringLiteral("EkOdeme_%1").arg(i, 2, 10, QLatin1Char('0'));
        for (const QString &d : debit) {
            // One stored text serves as both key and caption. The side mark at the end keeps keys
            // apart: "AGİ" stands in both lists and becomes "HKod AGİ (B)" here and "HKod AGİ (A)"
            // among the credits.
            const char *name = kartSakla(QStringLiteral("HKod ") + d + QStringLiteral(" (B)"));
            out.push_back(kartAlan(name, name, FirmCard::Text, 50));
        }
        out.push_back(kartBaslik("ALACAK HESAP KODLARI"));
        QStringList credit{QStringLiteral("Öd SSK Primi"), QStringLiteral("Öd İşsz Primi"), QStringLiteral("BES"),
                           QStringLiteral("Öd Glr Vergisi"), QStringLiteral("Öd Damga Vergisi"), QStringLiteral("Net Ücret"),
                           QStringLiteral("AGİ"), QStringLiteral("Teşvik Geliri SSK"), QStringLiteral("Teşvik Geliri GV"),
                           QStringLiteral("İhbar Tazminatı GV")};
        // The deduction slots follow the same two-digit pattern on the credit side, from
        // "EkKesinti_01" to "EkKesinti_15".
        for (int i = 1; i <= 15; ++i)
            credit << QStringLiteral("EkKesinti_%1").arg(i, 2, 10, QLatin1Char('0'));
        for (const QString &c : credit) {
            const char *name = kartSakla(QStringLiteral("HKod ") + c + QStringLiteral(" (A)"));
            out.push_back(kartAlan(name, name, FirmCard::Text, 50));
        }
        return out;
    }();
    return v;
}

// The table behind the family grid (pane 5). prReadIsciAile() adds the values of a row in this
// order and buildFamily() makes the columns in this order, so both follow when an entry is moved.
const std::vector<Field> &kartAileAlan()
{
    static const std::vector<Field> v{
        kartAlan("RowID", "RowID", FirmCard::Number),
        kartAlan("PrsKodu", "PrsKodu"),
        kartAlan("YakınTip", "Personel Yakını", FirmCard::List),
        kartAlan("Yakınlık Derecesi", "Yakınlık Derecesi", FirmCard::List),
        kartAlan("Gelir Durumu", "Gelir Durumu", FirmCard::List),
        kartAlan("Adı", "Adı", FirmCard::Text, 50),
        kartAlan("Soyadı", "Soyadı", FirmCard::Text, 50),
        kartAlan("Ana Adı", "Ana Adı", FirmCard::Text, 50),
        kartAlan("Baba Adı", "Baba Adı", FirmCard::Text, 50),
        kartAlan("Doğum Yeri", "Doğum Yeri", FirmCard::Text, 50),
        kartAlan("Doğum Tarihi", "Doğum Tarihi", FirmCard::Date),
        kartAlan("TC Kimlik No", "TC Kimlik No", FirmCard::IdNo, 11),
        kartAlan("Cinsiyeti", "Cinsiyeti", FirmCard::List),
        kartAlan("Uyruğu", "Uyruğu", FirmCard::List),
        kartAlan("İkametgah Adresi", "İkametgah Adresi", FirmCard::Text, 255),
        kartAlan("AGİ Oranı", "A.G.İ. (%)", FirmCard::Number),
        kartAlan("Kayıt Tarihi", "Okul Kayıt Tarihi", FirmCard::Date),
        kartAlan("Okul Adı", "Okul Adı", FirmCard::Text, 100),
        kartAlan("Sınıfı", "Sınıfı", FirmCard::Text, 10),
        kartAlan("Açıklama", "Açıklama", FirmCard::Text, 255),
        kartAlan("Çocuk Yardımı", "Çocuk Yardımı", FirmCard::Flag),
    };
    return v;
}

// The monthly columns with their group: G the timesheet values, O the extra
// payments, K the extra deductions.
struct KartAyKolon {
    // Used for the column itself and for converting its cells in current().
    Field field;
    // Decides which of the three option buttons shows the column. The month column has 'A' and
    // stays visible whichever button is chosen.
    char group;
};
// The table behind the three monthly grids. All three share these columns, and fillMonthly()
// writes its values in the same order.
const std::vector<KartAyKolon> &kartAyAlan()
{
    static const std::vector<KartAyKolon> v = [] {
        std::vector<KartAyKolon> out{
            {kartAlan("Ay", "Ay", FirmCard::List), 'A'},
            {kartAlan("Sigorta Kolu", "Sigorta Kolu", FirmCard::List), 'G'},
            {kartAlan("Gün", "Gün", FirmCard::Number), 'G'},
            {kartAlan("Eksik Gün Nedeni", "Eksik Gün Nedeni", FirmCard::Number), 'G'},
            {kartAlan("Birim Ücret", "Birim Ücret", FirmCard::Number), 'G'},
            {kartAlan("Net_Brüt", "Net/Brüt", FirmCard::List), 'G'},
            {kartAlan("Ücret Tipi", "Ücret Tipi", FirmCard::List), 'G'},
            {kartAlan("fld_00_asgUcrVrgIstUygulaæ", "GV-DV İstisna", FirmCard::Flag), 'G'},
            {kartAlan("Genel Tatil", "Genel Tatil", FirmCard::Number), 'G'},
            {kartAlan("Yıllık İzin", "Yıllık İzin", FirmCard::Number), 'G'},
            {kartAlan("Ücretli İzin", "Ücretli İzin", FirmCard::Number), 'G'},
            {kartAlan("Ücretsiz İzin", "Ücretsiz İzin", FirmCard::Number), 'G'},
            {kartAlan("Mesai Normal", "Mesai Normal", FirmCard::Number), 'G'},
            {kartAlan("Mesai Hafta Tatil", "Mesai Hafta Tatil", FirmCard::Number), 'G'},
            {kartAlan("Özel Sağlık Primi", "Özel Sağlık Primi", FirmCard::Number), 'G'},
            {kartAlan("Özel Hayat Primi", "Özel Hayat Primi", FirmCard::Number), 'G'},
            {kartAlan("Günlük Yemek Bedeli", "Günlük Yemek Bedeli", FirmCard::Number), 'G'},
            {kartAlan("Yemek Gün Sayısı", "Yemek Gün Sayısı", FirmCard::Number), 'G'},
            {kartAlan("Aile (Eş) Yardımı", "Aile (Eş) Yardımı", FirmCard::Number), 'G'},
            {kartAlan("Çocuk Yardımı", "Çocuk Yardımı", FirmCard::Number), 'G'},
            {kartAlan("Kasa Tazminatı", "Kasa Tazminatı", FirmCard::Number), 'G'},
            {kartAlan("Eğitim Öğretim Tazminatı", "Eğitim Öğretim Tazminatı", FirmCard::Number), 'G'},
        };
        // Adds fifteen payment and fifteen deduction columns. The third letter of the name picks
        // the group: "EkOdeme" has 'O' there, "EkKesinti" has 'K'.
        for (const char *kind : {"EkOdeme", "EkKesinti"})
            for (int i = 1; i <= 15; ++i) {
                // The caption starts out equal to the field name, for example "EkOdeme_07".
                // showColumnGroups() takes a caption still in that state as a sign that the slot
                // is not in use.
                const char *name = kartSakla(QStringLiteral("%1_%2").arg(QString::fromLatin1(kind)).arg(i, 2, 10, QLatin1Char('0')));
                out.push_back({kartAlan(name, name, FirmCard::Number), kind[2] == 'O' ? 'O' : 'K'});
            }
        return out;
    }();
    return v;
}

// The page points into the vector it is given and copies nothing, so the vector must outlive the
// page. The callers pass the static tables.
FirmCard::Page kartSayfa(const std::vector<Field> &v, const char *caption)
{
    return FirmCard::Page{caption, v.data(), int(v.size())};
}

// A value list of a kartListe table of the common database: RowId and Adı
// (`codeText`: the two-digit code, " - " and the name), after `first`.
QVector<QVariantList> kartListe(const QString &table, bool codeText = false, const QList<QPair<QVariant, QString>> &first = {},
                             const QString &order = QStringLiteral("RowId"))
{
    // Two parallel lists: index 0 holds the values, index 1 the texts. Both begin with a null
    // filler, so real entries start at position 1 and an otherwise empty list has size 1.
    QVector<QVariantList> items(2, QVariantList{QVariant()});
    for (const auto &p : first) {
        items[0] << p.first;
        items[1] << p.second;
    }
    // Without the common database or the table, the result is the filler and the `first` entries
    // alone, so callers can set it on a column without a check of their own.
    const ServiceDb::Connection common = mdlQuxorDB::puCn_ado(2);
    if (!common || !common->tableInfo(table))
        return items;
    // Table and order become part of the statement text, since names cannot be bound as
    // parameters. Pass fixed names here, as the callers in this unit do, and no typed text.
    const ServiceDb::Rows r =
        ServiceDb::query(common, QStringLiteral("SELECT RowId, [Adı] FROM %1 ORDER BY %2").arg(table, order));
    for (const QVariantList &row : r.rows) {
        items[0] << row.value(0);
        // With codeText, row 3 named "X" reads "03 - X"; otherwise it reads just "X". The stored
        // value is the RowId in both cases.
        items[1] << (codeText ? QStringLiteral("%1 - %2").arg(row.value(0).toInt(), 2, 10, QLatin1Char('0')).arg(row.value(1).toString())
                              : row.value(1).toString());
    }
    return items;
}

// A typed number: a number, or a text in the Turkish or the plain form.
QVariant kartSayi(const QVariant &v)
{
    // An empty cell counts as zero, so number fields are written as 0 and not as null.
    if (qx::isEmptyOrNull(v))
        return 0;
    if (v.typeId() != QMetaType::QString)
        return v.toDouble();
    // The plain form is tried first, so "12.5" is twelve and a half. "1.234,50" fails there and is
    // then read by the Turkish rules as 1234.5.
    const QString t = v.toString().trimmed();
    bool ok = false;
    double d = t.toDouble(&ok);
    if (!ok)
        d = QLocale(QLocale::Turkish).toDouble(t, &ok);
    return ok ? QVariant(d) : QVariant(t);  // a text the database refuses fails the save, said
}

// A date cell as a day number: the date box gives a number, a loaded cell a
// date, a typed text is read by the tolerant reader; empty stays null.
QVariant kartGun(const QVariant &v)
{
    // Null and an empty text both mean that no date is set. Callers depend on null for that, for
    // instance when an exit date is cleared.
    if (qx::isEmptyOrNull(v) || v.toString().isEmpty())
        return QVariant();
    if (v.typeId() == QMetaType::QDate)
        return qx::dayNumber(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return qx::dayNumber(v.toDateTime().date());
    // Numbers, including texts made of a number, are taken as day numbers before any date parsing.
    // The fraction, a time of day, is dropped: 45292.75 becomes 45292. Zero and negative numbers
    // mean no date.
    bool number = false;
    const double d = v.toDouble(&number);
    if (number)
        return d > 0 ? QVariant(std::floor(d)) : QVariant();
    // A text that is no date gives null and no error here, so the cell is emptied.
    const QDate dt = mdlMainLibrary::gf_dat_toDate(v);
    return dt.isValid() ? QVariant(qx::dayNumber(dt)) : QVariant();
}

// Turns a cell value into the form kept in the record, by the kind of its field. current() sends
// the cells it reads through here, so a new kind needs its case here to be saved properly.
QVariant kartDeger(const Field &fd, const QVariant &v)
{
    switch (fd.kind) {
    case FirmCard::Flag: return mdlMainLibrary::gf_bln_toBoolean(v);
    case FirmCard::Number: return kartSayi(v);
    case FirmCard::Date: return kartGun(v);
    // A list cell keeps the chosen value with its type; an empty choice becomes null and not an
    // empty text.
    case FirmCard::List:
        if (qx::isEmptyOrNull(v) || v.toString().isEmpty())
            return QVariant();
        return v;
    default: return FirmCard::stored(fd, v);
    }
}

// The cell checks of the identity number (the grid has said why) and the
// digits-only columns; the code is kept in upper case.
bool kartHucreRed(const QString &key, QVariant *value)
{
    // Returns true to refuse the cell. The value is trimmed for the checks, and only the code is
    // written back in changed form.
    QString t = qx::isEmptyOrNull(*value) ? QString() : value->toString().trimmed();
    // The Turkish locale matters for the letter i: "ali" becomes "ALİ" with the dotted capital,
    // where a plain conversion gives "ALI".
    if (key == QStringLiteral("Kodu")) {
        *value = QLocale(QLocale::Turkish).toUpper(t);
        return false;
    }
    // An empty identity number passes here, so the cell can be cleared. A filled one is refused
    // when the check gives 0.
    if (key == QStringLiteral("TC Kimlik No"))
        return !t.isEmpty() && mdlMainLibrary::gf_int_tcKimlikNoCheck(t) == 0;
    // Both fields are texts, so leading zeros survive. An empty text has no character to refuse
    // and passes.
    if (key == QStringLiteral("Adr Posta Kodu") || key == QStringLiteral("Mezuniyet Yılı")) {
        for (const QChar ch : t)
            if (!ch.isDigit()) {
                (void)qx::showMessage(qx::MessageRequest{QStringLiteral("Bu alana yalnızca rakam yazılabilir."), kKartModul, qx::MsgOk,
                                                         qx::IconCritical, 0, 2});
                return true;
            }
    }
    return false;
}

// The canvas has the fixed size that build() gives picture_, so the drawing is not distorted by
// the label's scaling. Gender 2 gets the rose figure, other values the blue one.
QImage prPictureDefault(int gender)
{
    // The program's own pictures: a head and shoulders, blue or rose.
    QImage img(140, 170, QImage::Format_RGB32);
    img.fill(QColor(235, 238, 242));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(gender == 2 ? QColor(196, 120, 150) : QColor(90, 120, 170));
    p.drawEllipse(QPointF(70, 62), 30, 34);
    // The body reaches from y 105 to 185 while the picture ends at 170, so its lower part is cut
    // off by the edge.
    p.drawRoundedRect(QRectF(22, 105, 96, 80), 40, 40);
    // Uses the same brush as the head, so the wider ellipse melts into it and reads as hair.
    if (gender == 2)
        p.drawEllipse(QRectF(36, 26, 68, 40));
    return img;
}

}  // namespace

// The reminder's years: (YOK), then five years before to fifteen after the working year.
static QVector<QVariantList> prVListReadYear(int yil)
{
    QVector<QVariantList> years(2, QVariantList{QVariant(), 0});
    years[1] << QStringLiteral("(YOK)");
    for (int y = yil - 5; y <= yil + 15; ++y) {
        years[0] << y;
        years[1] << QString::number(y);
    }
    return years;
}

// The reminder's months: (YOK), then "01-Ocak" to "12-Aralık".
static QVector<QVariantList> prVListReadMonth()
{
    QVector<QVariantList> ays(2, QVariantList{QVariant(), 0});
    ays[1] << QStringLiteral("(YOK)");
    for (int m = 1; m <= 12; ++m) {
        ays[0] << m;
        ays[1] << QStringLiteral("%1-%2").arg(m, 2, 10, QLatin1Char('0')).arg(QLocale(QLocale::Turkish).standaloneMonthName(m));
    }
    return ays;
}

// Sets window attributes only. The grids and buttons come into being in build(), which load()
// calls, so the accessors have nothing to give before that.
FrmPrsSicilKart1::FrmPrsSicilKart1(QWidget *parent) : ModuleWindow(parent, {})
{
    setObjectName(QStringLiteral("FrmPrsSicilKart1"));
    setProperty("quxorModule", 4);
    setWhatsThis(QStringLiteral("401110"));
    resize(980, 720);
}

// Closes the target only if SetProperties() opened it for this card. In other cases the connection
// belongs to someone else, such as the source shared by the modes that do not copy, and has to
// stay open.
FrmPrsSicilKart1::~FrmPrsSicilKart1()
{
    if (ownsTarget_ && target_)
        target_->close();
}

// Fixes what the card works on, before load(). Mind the result: true means failure and the caller
// must give up, the opposite of load().
bool FrmPrsSicilKart1::SetProperties(int mode, int eGirisCikisCheck, const ServiceDb::DbRef &source, const QString &code,
                                     const ServiceDb::DbRef &target, bool carryTotals, CtlForm *caller)
{
    kart_.mode = mode;
    eCheck_ = eGirisCikisCheck;
    carry_ = carryTotals;
    caller_ = caller;
    // Mode 0 drops a code passed by the caller, so a new card does not start from an existing
    // employee.
    code_ = mode == 0 ? QString() : code;
    QString why;
    source_ = ServiceDb::resolve(source, nullptr, &why);
    if (!source_) {
        qx::showMessage(QStringLiteral("Personel yıl dosyası açılamadı: ") + why, kKartModul, qx::MsgOk, qx::IconCritical);
        return true;
    }
    // Only mode 3 copies into another year file. The other modes write to the file they read from,
    // so both pointers share one connection and ownsTarget_ is left alone.
    if (mode != 3) {
        target_ = source_;
        return false;
    }
    // A copy needs a target of its own; the current file is refused here without a message.
    if (target.kind() == ServiceDb::DbRef::Current)
        return true;
    // A target given by path goes through the repair step before it is opened, and a result other
    // than 0 stops the copy with a message.
    if (target.kind() == ServiceDb::DbRef::Path && mdlQuxorDB::puCnMukRepair(4, target.path()) != 0) {
        qx::showMessage(QStringLiteral("'%1' yıl dosyası onarılamadı.").arg(QFileInfo(target.path()).fileName()), kKartModul,
                        qx::MsgOk, qx::IconCritical);
        return true;
    }
    // Tells whether resolve() opened a new connection or found one in use. The destructor closes
    // only the first kind.
    bool opened = false;
    target_ = ServiceDb::resolve(target, &opened, &why);
    ownsTarget_ = opened;
    if (!target_) {
        qx::showMessage(QStringLiteral("Hedef işverenin yıl dosyası açılamadı: ") + why, kKartModul, qx::MsgOk, qx::IconCritical);
        return true;
    }
    return false;
}

// Builds the window, reads the record and fills the parts, in that order. A failed read is told
// here and returns false, and the card must then not be shown.
bool FrmPrsSicilKart1::load(double today)
{
    QX_TRACE("FrmPrsSicilKart1", "Form_Load");
    setWindowTitle(kart_.mode == 3 ? QStringLiteral("Başka İşverene Kopyala") : QStringLiteral("Personel Sicil Kartı"));
    setOptionsKey(kKartAyar, UserSettings);
    build();
    if (chrome_ && chrome_->form())
        chrome_->form()->setCaption(windowTitle());
    // The date window of the target file. The card read below needs it, and later the commit
    // handlers fit entry and exit dates to it.
    pencere_ = prSetDate(target_);
    KartAcma how;
    how.mode = kart_.mode;
    how.code = code_;
    how.carryTotals = carry_;
    // Reads the menu toggle, so build() must have run first: the action is made in buildMenu() and
    // takes its stored state in prRegOpen().
    how.autoDate = action(QStringLiteral("Otomatik_Tarih")) && action(QStringLiteral("Otomatik_Tarih"))->isChecked();
    // Must be set before the next line, because today() prefers this day when it is above zero and
    // asks the system clock otherwise.
    today_ = today;
    how.today = this->today();
    QString why;
    // With a failed date window the card is not read at all, and the message then takes its reason
    // from the window instead of from the read.
    if (!pencere_.ok || !prKartOku(kart_, how, source_, target_, &why)) {
        qx::showMessage(QStringLiteral("Personel kartı okunamadı: ") + (pencere_.ok ? why : pencere_.error), kKartModul, qx::MsgOk,
                        qx::IconCritical);
        return false;
    }
    // Decides ownPicture_ from the bytes just read; prPictureRefresh() further down depends on it
    // to choose between photograph and drawing.
    prPictureRead();
    // The parts in the card's order, each with its value lists.
    prReadIsci01();
    prReadIsci02();
    prReadIsci04();
    prReadIsciAile();
    prReadPuandef();
    // The flags are cleared after the parts are filled, so that what was just loaded does not
    // count as an edit.
    kart_.changed01 = kart_.changed02 = false;
    changed04_ = changedAile_ = changedPuanDef_ = false;
    // Has to follow prReadPuandef(), since the visibility of the slot columns is judged by the
    // captions that stand after it. The two rules below likewise need the entry and exit dates
    // already in their cells.
    showColumnGroups();
    cikisNedenRule();
    istisnaListRule();
    prPictureRefresh();
    prCheckEnabled();
    genel_->setRow(1);
    focusGrid(genel_);
    return true;
}

// Creates every control before it connects them: buildGeneral() and the key handlers at the end
// use all the grids, so they must stay last.
void FrmPrsSicilKart1::build()
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    // The menu is added to the chrome, so makeChrome() comes before buildMenu().
    makeChrome(kKartAyar);
    buildMenu();
    auto *split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("DockingPane1"));
    auto *top = new QSplitter(Qt::Horizontal, split);
    auto *resim = new QGroupBox(QStringLiteral("Resim"), top);
    resim->setObjectName(QStringLiteral("pane1"));
    resim->setFixedWidth(150);
    auto *rl = new QVBoxLayout(resim);
    rl->setContentsMargins(2, 2, 2, 2);
    picture_ = new QLabel(resim);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->setToolTip(QStringLiteral("Resim Yükle... ( Ctrl+Y)"));
    picture_->setFixedSize(140, 170);
    picture_->setScaledContents(true);
    rl->addWidget(picture_);
    rl->addStretch(1);
    auto *genelBox = new QGroupBox(QStringLiteral("Genel"), top);
    genelBox->setObjectName(QStringLiteral("pane2"));
    genelBox->setMinimumHeight(155);
    auto *gl = new QVBoxLayout(genelBox);
    gl->setContentsMargins(2, 2, 2, 2);
    genel_ = FirmCard::makeCard(genelBox, QStringLiteral("gridIsci01"), kartSayfa(kartGenelAlan(), "Genel"), false, this, &genelGx_);
    gl->addWidget(genel_);
    top->setStretchFactor(1, 1);

    // Panes 3 to 6 share the bottom as tabs of pane 3, the default grouping.
    panes_ = new QTabWidget(split);
    panes_->setObjectName(QStringLiteral("pane3"));
    panes_->setMinimumHeight(100);
    // Made without a parent; the tab widget takes ownership when the card is added as a page. The
    // same holds for the other card and the family grid.
    kimlik_ = FirmCard::makeCard(nullptr, QStringLiteral("gridIsci02"), kartSayfa(kartKimlikAlan(), "Kimlik"), false, this, &kimlikGx_);
    diger_ = FirmCard::makeCard(nullptr, QStringLiteral("gridIsci04"), kartSayfa(kartDigerAlan(), "Diğer"), false, this, &digerGx_);
    panes_->addTab(kimlik_, QStringLiteral("Kimlik/Adres bilgileri"));
    panes_->addTab(diger_, QStringLiteral("Diğer bilgiler"));
    // Creates aile_, so it has to run before the grid is added as a page. The page order also
    // matters: tab index plus 3 is the pane number used by grid() and prKeyDownBefore().
    buildFamily();
    panes_->addTab(aile_, QStringLiteral("Aile bilgileri"));
    auto *monthly = new QWidget;
    monthly->setObjectName(QStringLiteral("pane6"));
    auto *ml = new QVBoxLayout(monthly);
    ml->setContentsMargins(2, 2, 2, 2);
    tabControl1_ = new QTabWidget(monthly);
    tabControl1_->setObjectName(QStringLiteral("TabControl1"));
    ml->addWidget(tabControl1_, 1);
    // Adds its three grids as pages of tabControl1_, which therefore must exist by now.
    buildMonthly();
    auto *opts = new QHBoxLayout;
    auto *group = new QButtonGroup(monthly);
    const char *const captions[] = {"&Puantaj bilgileri", "Ek ö&demeler", "Ek &kesintiler"};
    // The loop index is the button's place in the group as well: 0 for timesheet values, 1 for
    // extra payments, 2 for extra deductions. showColumnGroups() reads the buttons by these
    // places.
    for (int i = 0; i < 3; ++i) {
        optClmn_[i] = new QRadioButton(QString::fromUtf8(captions[i]), monthly);
        optClmn_[i]->setObjectName(QStringLiteral("optClmn%1").arg(i));
        group->addButton(optClmn_[i], i);
        opts->addWidget(optClmn_[i], 1);
    }
    // Only marks the default. The columns are first sorted by group in load(), once their captions
    // are known.
    optClmn_[0]->setChecked(true);
    // One choice applies to all three timesheets, so switching between them keeps the same group
    // of columns in view.
    connect(group, &QButtonGroup::idClicked, this, [this](int) {
        showColumnGroups();
        focusGrid(puanDef_[tabControl1_->currentIndex()]);
    });
    connect(tabControl1_, &QTabWidget::currentChanged, this, [this](int i) { focusGrid(puanDef_[i]); });
    ml->addLayout(opts);
    panes_->addTab(monthly, QStringLiteral("Aylık puantaj bilgileri"));
    // Tab 0 is pane 3, so tab 2 gives grid(5), the family grid.
    connect(panes_, &QTabWidget::currentChanged, this, [this](int i) {
        focusGrid(grid(i + 3));
    });
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    lay->addWidget(split, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("Tamam"), this);
    ok_->setObjectName(QStringLiteral("CmdOK"));
    cancel_ = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel_->setObjectName(QStringLiteral("CmdCancel"));
    for (QPushButton *b : {ok_, cancel_}) {
        // In a dialog an auto-default button answers the Enter key; switched off, Enter while
        // working in a grid does not press OK or cancel.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    // After a successful save the card leaves through the cancel button, so closing takes the
    // single path through reject(). A failed save keeps the card open with its values.
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (save() == 0)
            cancel_->click();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    auto *ctrlK = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
    // The shortcut goes through the button and respects its state, so it cannot save a card that
    // prCheckEnabled() holds back.
    connect(ctrlK, &QShortcut::activated, this, [this] {
        if (ok_->isVisible() && ok_->isEnabled())
            ok_->click();
    });
    buildGeneral();
    // Pairs each wrapper with its pane number. The three monthly grids all count as pane 6, since
    // only the one on the current tab is in view.
    const std::pair<clsGridEX *, int> keyed[] = {{genelGx_, 2}, {kimlikGx_, 3}, {digerGx_, 4}, {aileGx_, 5},
                                                 {puanDefGx_[0], 6}, {puanDefGx_[1], 6}, {puanDefGx_[2], 6}};
    for (const auto &[gx, pane] : keyed)
        connect(gx, &clsGridEX::keyDownBefore, this, [this, pane = pane](int *key, int *shift) { prKeyDownBefore(pane, key, shift); });
    finishChrome(QString());
}

// The items must be added before prRegOpen() runs, because that looks them up by key to set their
// check marks.
void FrmPrsSicilKart1::buildMenu()
{
    QMenu *m = chrome_->addMenu(QStringLiteral("&İşlemler"));
    addItem(m, QStringLiteral("Departman_Hesap_Kodları_Ata"), QStringLiteral("Departman Hesap Kodları Ata"));
    addItem(m, QStringLiteral("E-Giriş"), QStringLiteral("E-Giriş İşlemi (Giriş Tarihini Kontrol Etmeden)"));
    addItem(m, QStringLiteral("Otomatik_Tarih"), QStringLiteral("Giriş Tarihi Otomatik"), {}, true);
    m->addSection(QStringLiteral("Resim İşlemleri"));
    addItem(m, QStringLiteral("Resim_Yükle"), QStringLiteral("&Yükle..."), QKeySequence(Qt::CTRL | Qt::Key_Y));
    addItem(m, QStringLiteral("Resim_Kaldır"), QStringLiteral("Resimsiz"));
    m->addSection(QStringLiteral("Aylık Puantaj Bilgileri"));
    addItem(m, QStringLiteral("Puantaj_Dongu"), QStringLiteral("Diğer ay(lar)a uygula"), {}, true);
    prRegOpen();
    // A department still being edited is committed before the menu opens; otherwise the command
    // that copies the department's account codes would read the previous choice.
    connect(m, &QMenu::aboutToShow, this, [this] { (void)diger_->endCellEdit(true); });
}

// Both toggles count as on until a stored value says otherwise. The actions are used without a
// null check, so their keys must match the items of buildMenu().
void FrmPrsSicilKart1::prRegOpen()
{
    for (const char *k : {"Puantaj_Dongu", "Otomatik_Tarih"}) {
        const QString key = QString::fromUtf8(k);
        action(key)->setChecked(MdlReg::RegValue(0, kKartAyar, key, QStringLiteral("1")).toInt() != 0);
    }
}

void FrmPrsSicilKart1::saveOptions() { prRegClose(); }

// Writes "1" or "0" under the same keys that prRegOpen() reads. A new toggle has to be added to
// both lists to be remembered.
void FrmPrsSicilKart1::prRegClose()
{
    for (const char *k : {"Puantaj_Dongu", "Otomatik_Tarih"}) {
        const QString key = QString::fromUtf8(k);
        if (QAction *a = action(key))
            (void)MdlReg::RegValue(1, kKartAyar, key, a->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// Wires the three cards: refusals and corrections before a commit, follow-up changes and flags
// after it, and the state of the OK button after both.
void FrmPrsSicilKart1::buildGeneral()
{
    genel_->columns().item(QStringLiteral("Kodu"))->setTag(QStringLiteral("0000006"));
    // Gives the code cell a button; its click arrives in the colButtonClick handler below and
    // fetches a code through autoCode().
    genel_->columns().item(QStringLiteral("Kodu"))->setButtonStyle(1);
    kimlik_->columns().item(QStringLiteral("Adr Posta Kodu"))->setTag(QStringLiteral("0000003"));
    kimlik_->columns().item(QStringLiteral("Mezuniyet Yılı"))->setTag(QStringLiteral("0000003"));
    for (GridControl *g : {genel_, kimlik_, diger_})
        g->setAllowEdit(true);

    // First of two handlers on this grid's commit. Qt calls them in the order they were connected,
    // so the dates are fitted here before the shared handler further down turns them into calendar
    // values.
    connect(genel_, &GridControl::beforeCellCommit, this,
            [this](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
                GridColumn *c = genel_->columns().item(colIndex);
                if (!c)
                    return;
                if (kartHucreRed(c->key(), value)) {
                    *cancel = true;
                    return;
                }
                // Either date is fitted against the other one and the date window. The entry date
                // always comes back as a date, while the exit date may come back null, which
                // empties its cell.
                if (c->key() == QStringLiteral("Giriş Tarihi")) {
                    const QVariant exit = kartGun(genelGx_->valueC(QStringLiteral("Çıkış Tarihi")));
                    const double d = prGirisTarihi(kartGun(*value), exit, pencere_);
                    *value = qx::dateOfDayNumber(d);
                } else if (c->key() == QStringLiteral("Çıkış Tarihi")) {
                    const QVariant entry = kartGun(genelGx_->valueC(QStringLiteral("Giriş Tarihi")));
                    const QVariant d = prCikisTarihi(kartGun(*value), entry, pencere_);
                    *value = d.isNull() ? QVariant() : QVariant(qx::dateOfDayNumber(d.toDouble()));
                }
            });
    connect(genel_, &GridControl::afterCellCommit, this, [this](int colIndex) {
        GridColumn *c = genel_->columns().item(colIndex);
        kart_.changed01 = true;
        if (c && c->key() == QStringLiteral("Çıkış Tarihi")) {
            // The exit notice flag follows the exit date, and the reason for leaving is opened or
            // closed with it, so all three cells must be brought in line in the same step.
            genelGx_->setValueC(QStringLiteral("E-Çıkış"),
                                prECikisBayrak(kartGun(genelGx_->valueC(QStringLiteral("Çıkış Tarihi")))));
            cikisNedenRule();
        }
        // The months offered for the first-half tax exemption depend on the entry date, so the
        // list is rebuilt whenever that date is committed.
        if (c && c->key() == QStringLiteral("Giriş Tarihi"))
            istisnaListRule();
        prCheckEnabled();
    });
    connect(genelGx_, &clsGridEX::colButtonClick, this, [this](int colIndex) {
        GridColumn *c = genel_->columns().item(colIndex);
        if (c && c->key() == QStringLiteral("Kodu"))
            autoCode();
    });
    // The family grid shares this handler with the two cards. Each connection captures its own
    // grid, so the key is looked up in the columns it belongs to.
    for (GridControl *g : {genel_, kimlik_, aile_})
        connect(g, &GridControl::beforeCellCommit, this, [g, genel = genel_](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
            GridColumn *c = g->columns().item(colIndex);
            if (!c)
                return;
            // The general card has already run this check in its own handler; a second run is left
            // out so that the check is not made twice for one commit.
            if (g != genel && kartHucreRed(c->key(), value))
                *cancel = true;
            // The cell shows the date the grid read from what was typed.
            if (!*cancel && c->editType() == GridCodes::EditCalendar) {
                // Brings whatever was typed or picked into one form, a date or null, so a text
                // that is no date leaves the cell empty.
                const QVariant d = kartGun(*value);
                *value = d.isNull() ? QVariant() : QVariant(qx::dateOfDayNumber(d.toDouble()));
            }
        });
    // Marks the identity part as changed and spreads the values that other cells or the picture
    // depend on.
    connect(kimlik_, &GridControl::afterCellCommit, this, [this](int colIndex) {
        GridColumn *c = kimlik_->columns().item(colIndex);
        kart_.changed02 = true;
        if (c) {
            static const QStringList provinces{QStringLiteral("İli"), QStringLiteral("Adr İli"), QStringLiteral("Önceki İşyeri İli")};
            if (provinces.contains(c->key())) {
                const QVariant v = kimlikGx_->valueC(c->key());
                // A chosen province fills only those of the other two that are still empty.
                // Setting "İli" first fills all three; changing it later leaves the other two as
                // they are.
                for (const QString &other : provinces)
                    if (other != c->key() && kimlikGx_->valueC(other).toString().isEmpty())
                        kimlikGx_->setValueC(other, v);
            }
            // The drawn figure follows the gender only while there is no photograph; an own
            // picture does not change with it.
            if (c->key() == QStringLiteral("Cinsiyet") && !ownPicture_)
                prPictureRefresh();
        }
        prCheckEnabled();
    });
    // Every typed account code is checked against the linked ledger before the commit, and a
    // refused one cancels it, so the cell stays in edit. The prefix test leaves the department and
    // the special codes out.
    connect(diger_, &GridControl::beforeCellCommit, this,
            [this](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
                GridColumn *c = diger_->columns().item(colIndex);
                if (c && c->key().startsWith(QStringLiteral("HKod")) && !accountCheck(value->toString()))
                    *cancel = true;
            });
    connect(diger_, &GridControl::afterCellCommit, this, [this](int) {
        changed04_ = true;
        prCheckEnabled();
    });
    // Fires before a commit too, so OK can light up while the first cell is still being typed;
    // prCheckEnabled() asks the grids for pending input for that reason.
    for (GridControl *g : {genel_, kimlik_, diger_})
        connect(g, &GridControl::cellChanged, this, [this](int) { prCheckEnabled(); });
}

// Unlike the cards, this is a table with many rows that can be added and deleted. It holds its own
// rows, which current() reads back in full.
void FrmPrsSicilKart1::buildFamily()
{
    aile_ = new GridControl;
    aile_->setObjectName(QStringLiteral("gridIsciAile"));
    for (int i = 0; i < int(kartAileAlan().size()); ++i)
        (void)FirmCard::addColumn(aile_, kartAileAlan()[i], i, false);
    // Hidden but still carried with each row: RowID links a row to its stored record, and a
    // positive one is what lets a deletion reach the database.
    aile_->columns().item(QStringLiteral("RowID"))->setVisible(false);
    aile_->columns().item(QStringLiteral("PrsKodu"))->setVisible(false);
    aile_->setDataMode(99);
    aileGx_ = new clsGridEX(this);
    aileGx_->init(aile_, nullptr, this);
    aileGx_->setUbIsData(true);
    aile_->setAllowEdit(true);
    aile_->setAllowAddNew(true);
    aile_->setAllowDelete(true);
    // Judges the row being committed against the relation types of all the other rows. A new row
    // is passed as -1, since it has no place among the stored ones yet.
    connect(aile_, &GridControl::beforeRowCommit, this, [this](bool *cancel) {
        const int row = aile_->row();
        QList<Record> others;
        for (int r = 1; r <= aileGx_->ubItemCount(); ++r)
            if (r != row)
                others << Record{{QStringLiteral("YakınTip"), aileGx_->valueRC(r, QStringLiteral("YakınTip"))}};
        Record current{{QStringLiteral("YakınTip"), aileGx_->valueC(QStringLiteral("YakınTip"))},
                       {QStringLiteral("Çocuk Yardımı"), aileGx_->valueC(QStringLiteral("Çocuk Yardımı"))}};
        // The check may also correct the child allowance in `current`, so an accepted row gets
        // that value written back into its cell.
        if (!prAileSatirKontrol(others, current, aileGx_->isNewRow() ? -1 : row)) {
            *cancel = true;
            return;
        }
        aileGx_->setValueC(QStringLiteral("Çocuk Yardımı"), current.value(QStringLiteral("Çocuk Yardımı")));
    });
    // The gender of a relative is derived from the type of relation, so choosing the type
    // overwrites what stood in the gender cell.
    connect(aile_, &GridControl::afterCellCommit, this, [this](int colIndex) {
        GridColumn *c = aile_->columns().item(colIndex);
        if (c && c->key() == QStringLiteral("YakınTip"))
            aileGx_->setValueC(QStringLiteral("Cinsiyeti"), prAileCinsiyet(aileGx_->valueC(c->key()).toInt()));
    });
    connect(aile_, &GridControl::afterRowCommit, this, [this](bool) {
        changedAile_ = true;
        prCheckEnabled();
    });
    connect(aile_, &GridControl::beforeRowDelete, this, [this](int, int sourceRow, bool *cancel) {
        if (qx::showMessage(qx::MessageRequest{QStringLiteral("İlgili kayıt(lar) silinecek emin misiniz?"), kKartModul, qx::MsgYesNo,
                                               qx::IconQuestion, 1})
            != qx::ResYes) {
            *cancel = true;
            return;
        }
        // The handler gets a row counted from 0 while the unbound rows count from 1. The number
        // must be read now, since the row is gone once rowDeleted fires.
        const qint64 id = aileGx_->ubValues(QStringLiteral("RowID"), sourceRow + 1).toLongLong();
        if (id > 0)
            kart_.aileSilinen << id;
    });
    connect(aile_, &GridControl::rowDeleted, this, [this](int) {
        // The flag is raised only after the deletion took place, so answering no to the question
        // leaves the card unchanged.
        changedAile_ = true;
        prCheckEnabled();
    });
}

// Makes three grids with identical columns, one for each timesheet of a month. In each of them row
// 1 is January and row 12 December.
void FrmPrsSicilKart1::buildMonthly()
{
    for (int n = 0; n < 3; ++n) {
        auto *g = new GridControl;
        g->setObjectName(QStringLiteral("gridPuandef%1").arg(n + 1));
        for (int i = 0; i < int(kartAyAlan().size()); ++i)
            (void)FirmCard::addColumn(g, kartAyAlan()[i].field, i, false);
        GridColumn *ay = g->columns().item(QStringLiteral("Ay"));
        // The month is only a label for its row: it cannot be selected and stays in place while
        // the other columns scroll.
        ay->setSelectable(false);
        ay->setFrozen(true);
        g->setFrozenColumns(1);
        g->setDataMode(99);
        auto *gx = new clsGridEX(this);
        gx->init(g, nullptr, this);
        gx->setUbIsData(true);
        gx->setIsHoldRowColPosition(true);
        g->setAllowEdit(true);
        puanDef_[n] = g;
        puanDefGx_[n] = gx;
        tabControl1_->addTab(g, QStringLiteral("%1. Puantaj").arg(n + 1));
        connect(g, &GridControl::afterCellCommit, this, [this, n](int colIndex) {
            GridColumn *c = puanDef_[n]->columns().item(colIndex);
            changedPuanDef_ = true;
            // With the toggle on, a value is carried to the months after the edited one. A value
            // typed in row 9 goes to rows 10, 11 and 12, and rows 1 to 8 keep theirs.
            if (c && action(QStringLiteral("Puantaj_Dongu"))->isChecked()) {
                const int row = puanDef_[n]->row();
                const QVariant v = puanDefGx_[n]->valueC(c->key());
                for (int r = row + 1; r <= 12; ++r)
                    puanDefGx_[n]->setUbValues(c->key(), r, v);
                (void)puanDefGx_[n]->rebindEX();
                // Returns the cursor to the edited cell after the rebind, so typing goes on where
                // it was.
                puanDef_[n]->setRow(row);
                puanDef_[n]->setCol(colIndex);
            }
            prCheckEnabled();
        });
    }
}

// The card's one row from the record: each column takes the field of its name.
static void fillCard(clsGridEX *gx, GridControl *g, const std::vector<Field> &fields, const Record &r)
{
    // Names and values are collected in one pass, so position i of one list belongs to position i
    // of the other. Record entries without a column of that name are handed over as well; the
    // match is made by name in the fill.
    QStringList cols;
    QVariantList vals;
    for (auto it = r.cbegin(); it != r.cend(); ++it) {
        cols << it.key();
        vals << it.value();
    }
    FirmCard::fill(gx, g, kartSayfa(fields, ""), cols, &vals, nullptr);
}

// Sets the value lists first and fills the card last. The list of exemption months set here for
// the first half is provisional: istisnaListRule() narrows it to the entry date at the end of
// load().
void FrmPrsSicilKart1::prReadIsci01()
{
    const QPair<QVariant, QString> none{0, QStringLiteral("(YOK)")};
    genelGx_->colValueListSet(true, QStringLiteral("BES Oran"), kartListe(QStringLiteral("PRS_BesOran")));
    for (const char *k : {"E-Giriş", "E-Çıkış"})
        genelGx_->colValueListSet(true, QString::fromUtf8(k), kartListe(QStringLiteral("PRS_EIslem")));
    genelGx_->colValueListSet(true, QStringLiteral("Çalışma Tipi"), kartListe(QStringLiteral("PRS_XXCalismaTipi")));
    genelGx_->colValueListSet(true, QStringLiteral("İşe Giriş Tipi"), kartListe(QStringLiteral("PRS_XXIseGirisTip")));
    genelGx_->colValueListSet(true, QStringLiteral("Sakatlık İndirim Tipi"), kartListe(QStringLiteral("PRS_XXSakatlikTip")));
    genelGx_->colValueListSet(true, QStringLiteral("Kazanç Hesaplama Tipi"), kartListe(QStringLiteral("PRS_XXKazancHesapTip")));
    // The leaving reasons show their code in front of the text, and a leading "(YOK)" with value 0
    // stands for no reason.
    genelGx_->colValueListSet(true, QStringLiteral("İşten Çıkış Nedeni"),
                              kartListe(QStringLiteral("PRS_XXIstenCikisNedenTip"), true, {none}));
    // The incentive laws valid in the active month.
    {
        QVector<QVariantList> laws(2, QVariantList{QVariant()});
        laws[0] << 0;
        laws[1] << QStringLiteral("(YOK)");
        const ServiceDb::Connection common = mdlQuxorDB::puCn_ado(2);
        const int m = MdlQuxorGenel::MinMaxDate().month;
        // Builds a text such as "2024.03". The month always has two digits, so comparing texts
        // gives the order in time: "2024.03" sorts before "2024.10". A month outside 1 to 12
        // counts as January.
        const QString ym = QStringLiteral("%1.%2").arg(mdlQuxorDB::puYil_int()).arg(m >= 1 && m <= 12 ? m : 1, 2, 10, QLatin1Char('0'));
        if (common && common->tableInfo(QStringLiteral("PRS_XXIndirimKanunTip"))) {
            // The same month is bound twice, once against the start and once against the end, so a
            // law is offered in its first and its last month too.
            const ServiceDb::Rows r = ServiceDb::query(
                common, QStringLiteral("SELECT rowId, [Açıklama] FROM PRS_XXIndirimKanunTip WHERE startDate <= ? AND endDate >= ? "
                                       "ORDER BY sort"),
                {ym, ym});
            for (const QVariantList &row : r.rows) {
                laws[0] << row.value(0);
                laws[1] << row.value(1).toString();
            }
        }
        genelGx_->colValueListSet(true, QStringLiteral("İndirim Kanunu"), laws);
    }
    // Gives the choices 0 to 6, with 0 shown as "(YOK)" and 4 as "4 ay". Each of the two fields
    // covers half a year, hence the upper end.
    QVector<QVariantList> months(2, QVariantList{QVariant()});
    for (int i = 0; i <= 6; ++i) {
        months[0] << i;
        months[1] << (i == 0 ? QStringLiteral("(YOK)") : QStringLiteral("%1 ay").arg(i));
    }
    for (const char *k : {"fld_00_asgUcrVrgIstDbasiæ", "fld_00_asgUcrVrgIstDbasi2æ"})
        genelGx_->colValueListSet(true, QString::fromUtf8(k), months);

    fillCard(genelGx_, genel_, kartGenelAlan(), kart_.isci01);
}

// Same pattern as the general card, lists before values, for the columns of the identity card.
void FrmPrsSicilKart1::prReadIsci02()
{
    kimlikGx_->colValueListSet(true, QStringLiteral("Cinsiyet"), kartListe(QStringLiteral("PRS_XXCinsiyetTip")));
    kimlikGx_->colValueListSet(true, QStringLiteral("Medeni Hali"), kartListe(QStringLiteral("PRS_XXMedeniHali")));
    for (const char *k : {"Uyruğu", "Adr Ülke"})
        kimlikGx_->colValueListSet(true, QString::fromUtf8(k), kartListe(QStringLiteral("PRS_Uyruk")));
    // The provinces are sorted by name and not by number, and an empty entry comes first so that a
    // province can be taken back.
    for (const char *k : {"İli", "Adr İli", "Önceki İşyeri İli"})
        kimlikGx_->colValueListSet(true, QString::fromUtf8(k),
                                   kartListe(QStringLiteral("BYN_IlKodlari"), false, {{QString(), QString()}}, QStringLiteral("[Adı]")));
    kimlikGx_->colValueListSet(true, QStringLiteral("Uyarı Yıl"), prVListReadYear(mdlQuxorDB::puYil_int()));
    kimlikGx_->colValueListSet(true, QStringLiteral("Uyarı Ay"), prVListReadMonth());

    fillCard(kimlikGx_, kimlik_, kartKimlikAlan(), kart_.isci02);
}

// Besides filling the card, this hides the account and integration fields that do not apply to the
// employer, so it depends on the target file and not on the source.
void FrmPrsSicilKart1::prReadIsci04()
{
    digerGx_->colValueListSet(true, QStringLiteral("IslEntTip"), kartListe(QStringLiteral("PRS_XXIslEntTip")));
    {
        // Read from the target, so a copy to another employer offers the departments that exist
        // there.
        QVector<QVariantList> deps(2, QVariantList{QVariant()});
        if (target_ && target_->tableInfo(QStringLiteral("PRS_Departman"))) {
            const ServiceDb::Rows r = ServiceDb::query(target_, QStringLiteral("SELECT RowId, [Adı] FROM PRS_Departman ORDER BY RowId"));
            for (const QVariantList &row : r.rows) {
                deps[0] << row.value(0);
                deps[1] << row.value(1).toString();
            }
        }
        // Size 1 means that only the filler is present. The list then offers department 1 under
        // the name "Genel", so the column is not left without a choice.
        if (deps[0].size() == 1) {
            deps[0] << 1;
            deps[1] << QStringLiteral("Genel");
        }
        digerGx_->colValueListSet(true, QStringLiteral("Departman"), deps);
    }
    // The integration type decides what can be seen: 0 and 5 hide the accounts and the IslEntTip
    // group, 2 hides the accounts, 3 hides the IslEntTip group, and other values leave all columns
    // as they are.
    const QVariant integration = ServiceDb::value(target_, QStringLiteral("SELECT [Entegrasyon] FROM PRS_Firma"), {}, 0);
    const int ent = integration.toInt();
    if (QAction *a = action(QStringLiteral("Departman_Hesap_Kodları_Ata")))
        a->setEnabled(ent == 3);
    for (int i = 1; i <= diger_->columns().count(); ++i) {
        GridColumn *c = diger_->columns().item(i);
        // Headings have no key and are matched by caption. "HESAP KODLARI" covers both account
        // headings, so a heading disappears together with its fields; a renamed caption would
        // leave it behind.
        const bool hkod = c->key().startsWith(QStringLiteral("HKod")) || c->caption().contains(QStringLiteral("HESAP KODLARI"));
        const bool isl = c->key().startsWith(QStringLiteral("Isl")) || c->caption() == QStringLiteral("ENTEGRASYON");
        if (ent == 0 || ent == 5)
            c->setVisible(!hkod && !isl);
        else if (ent == 2)
            c->setVisible(!hkod);
        else if (ent == 3)
            c->setVisible(!isl);
    }

    fillCard(digerGx_, diger_, kartDigerAlan(), kart_.isci04);
}

// Adds one unbound row for each relative, after the value lists. The rows go in with the order of
// kart_.aile, the order save() uses to bring the new row numbers back.
void FrmPrsSicilKart1::prReadIsciAile()
{
    aileGx_->colValueListSet(true, QStringLiteral("YakınTip"), kartListe(QStringLiteral("PRS_XXYakinTip")));
    aileGx_->colValueListSet(true, QStringLiteral("Yakınlık Derecesi"), kartListe(QStringLiteral("PRS_XXYakinlikDerece")));
    aileGx_->colValueListSet(true, QStringLiteral("Gelir Durumu"), kartListe(QStringLiteral("PRS_XXGelirDurum")));
    aileGx_->colValueListSet(true, QStringLiteral("Cinsiyeti"), kartListe(QStringLiteral("PRS_XXCinsiyetTip")));
    aileGx_->colValueListSet(true, QStringLiteral("Uyruğu"), kartListe(QStringLiteral("PRS_Uyruk")));

    for (const Record &r : kart_.aile) {
        QVariantList vals;
        // The values have no names here and are matched by position, so they must follow the same
        // table that buildFamily() made the columns from.
        for (const Field &fd : kartAileAlan())
            vals << FirmCard::shown(fd, r.value(QString::fromUtf8(fd.field)), nullptr);
        aileGx_->ubRowAdd(vals);
    }
    (void)aileGx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
}

// Prepares the lists and slot columns of the three monthly grids, then fills them from the record.
void FrmPrsSicilKart1::prReadPuandef()
{
    QVector<QVariantList> monthNames(2, QVariantList{QVariant()});
    for (int m = 1; m <= 12; ++m) {
        monthNames[0] << m;
        monthNames[1] << QLocale(QLocale::Turkish).standaloneMonthName(m);
    }
    for (int n = 0; n < 3; ++n) {
        clsGridEX *gx = puanDefGx_[n];
        gx->colValueListSet(true, QStringLiteral("Ay"), monthNames);
        gx->colValueListSet(true, QStringLiteral("Ücret Tipi"), kartListe(QStringLiteral("PRS_XXUcretTip")));
        gx->colValueListSet(true, QStringLiteral("Net_Brüt"), kartListe(QStringLiteral("PRS_XXNetBrut")));
        // The insurance branch is kept as text in the record, so the numbers from the table are
        // turned into texts to match; "0" with "(YOK)" stands for none. The null filler at the
        // front is left alone.
        QVector<QVariantList> kol = kartListe(QStringLiteral("PRS_XXSigortaKolTip"), false, {{QStringLiteral("0"), QStringLiteral("(YOK)")}});
        for (QVariant &v : kol[0])
            if (v.isValid())
                v = v.toString();
        gx->colValueListSet(true, QStringLiteral("Sigorta Kolu"), kol);
        // The extra payment and deduction columns are set up from the definitions in the target
        // file. A failure in one kind is told and the other kind is still tried.
        GridEkKolonlar slotCols(puanDef_[n]);
        QString why;
        for (const char *kind : {"o", "k"})
            if (!puEklerOkProcess(slotCols, target_, QString::fromLatin1(kind), &why))
                qx::showMessage(why, kKartModul, qx::MsgOk, qx::IconCritical);
    }    for (int n = 1; n <= 3; ++n)
        fillMonthly(n);
}

// Takes n from 1 to 3, while the arrays count from 0. It always adds twelve rows, also for months
// with an empty record, since other code takes the row number as the month.
void FrmPrsSicilKart1::fillMonthly(int n)
{
    clsGridEX *gx = puanDefGx_[n - 1];
    // Clears the earlier rows first; otherwise a second call would add months 13 to 24.
    gx->ubErase();
    for (int m = 1; m <= 12; ++m) {
        const Record &r = kart_.puanDef[n - 1][m - 1];
        QVariantList vals;
        for (const KartAyKolon &mc : kartAyAlan()) {
            const QString key = QString::fromUtf8(mc.field.field);
            // The month comes from the loop and not from the record. current() skips this column
            // for the same reason: the position already says it.
            vals << (key == QStringLiteral("Ay") ? QVariant(m) : r.value(key));
        }
        gx->ubRowAdd(vals);
    }
    (void)gx->rebindEX();  // unbound rows of its own: a failure was named by the grid
}

void FrmPrsSicilKart1::showColumnGroups()
{
    // The timesheet group is the fallback when neither of the other two buttons is checked, so
    // some group is always in view.
    const char group = optClmn_[1]->isChecked() ? 'O' : optClmn_[2]->isChecked() ? 'K' : 'G';
    for (int n = 0; n < 3; ++n)
        for (const KartAyKolon &mc : kartAyAlan()) {
            GridColumn *c = puanDef_[n]->columns().item(QString::fromUtf8(mc.field.field));
            // A column that the slot setup removed is skipped, and the month column keeps its
            // visibility in all groups.
            if (!c || mc.group == 'A')
                continue;
            // A slot column the definitions switched off stays hidden.
            const bool slotOff = mc.group != 'G' && c->caption() == QString::fromUtf8(mc.field.field);
            // A slot whose caption still equals its field name, such as "EkOdeme_07", counts as
            // not defined and stays hidden even when its group is chosen. Timesheet columns are
            // exempt, because many of them are captioned like their field.
            c->setVisible(mc.group == group && !slotOff);
        }
}

// Runs after loading and after each change of the exit date, so that the reason for leaving agrees
// with the date.
void FrmPrsSicilKart1::cikisNedenRule()
{
    Record r{{QStringLiteral("Çıkış Tarihi"), kartGun(genelGx_->valueC(QStringLiteral("Çıkış Tarihi")))},
             {QStringLiteral("İşten Çıkış Nedeni"), genelGx_->valueC(QStringLiteral("İşten Çıkış Nedeni"))}};
    // The rule may change the reason inside the record, so the cell is written back in both cases.
    // The returned flag only says whether the user may pick a reason.
    const bool editable = prCikisNeden(r);
    genelGx_->setValueC(QStringLiteral("İşten Çıkış Nedeni"), r.value(QStringLiteral("İşten Çıkış Nedeni")));
    genelGx_->setColSelectable(QStringLiteral("İşten Çıkış Nedeni"), editable);
}

// Rebuilds the first-half list from the entry date and the working year. Only the list is
// replaced; the value in the cell is not touched here.
void FrmPrsSicilKart1::istisnaListRule()
{
    const QVariant entry = kartGun(genelGx_->valueC(QStringLiteral("Giriş Tarihi")));
    QVector<QVariantList> items(2, QVariantList{QVariant()});
    for (int i : prAsgUcrIstisnaListe(entry, mdlQuxorDB::puYil_int())) {
        items[0] << i;
        items[1] << (i == 0 ? QStringLiteral("(YOK)") : QStringLiteral("%1 ay").arg(i));
    }
    genelGx_->colValueListSet(true, QStringLiteral("fld_00_asgUcrVrgIstDbasiæ"), items);
}

// Parts 1 to 5 stand for general, identity, other, family and monthly data. Any other number asks
// whether at least one of them changed.
bool FrmPrsSicilKart1::prDataChanged_bln(int part) const
{
    // The first two flags live in kart_ and the other three in the window, so a reset has to reach
    // both places, as load() does.
    const bool parts[] = {kart_.changed01, kart_.changed02, changed04_, changedAile_, changedPuanDef_};
    if (part >= 1 && part <= 5)
        return parts[part - 1];
    return std::any_of(std::begin(parts), std::end(parts), [](bool b) { return b; });
}

void FrmPrsSicilKart1::prKeyDownBefore(int pane, int *key, int *shift)
{
    // Ctrl+Left and Ctrl+Right move between the panes of the card.
    // The wrapper hands Windows key codes (37 Left, 39 Right) and a Ctrl mask of 2.
    constexpr int kLeft = 37, kRight = 39;
    // Other keys go on to the grid unchanged; only the two arrows together with Ctrl are looked
    // at.
    if (!(*shift & 2) || (*key != kLeft && *key != kRight))
        return;
    // Stays 0 when there is no pane on that side. Ctrl+Right goes from 2 up to 6 and stops there,
    // Ctrl+Left goes back down to 2; at either end the key is left to the grid.
    int next = 0;
    if (*key == kRight && pane >= 2 && pane <= 5)
        next = pane + 1;
    else if (*key == kLeft && pane >= 3 && pane <= 6)
        next = pane - 1;
    if (next == 0)
        return;
    *key = 0;
    *shift = 0;
    // Pane 2 lies above the tabs and has none of its own. Panes 3 to 6 are tabs 0 to 3.
    if (next >= 3)
        panes_->setCurrentIndex(next - 3);
    // The focus is set here as well, because choosing the tab that is already current raises no
    // signal: moving from pane 2 to pane 3 with tab 0 in front would otherwise leave the keys
    // where they were.
    focusGrid(grid(next));
}

void FrmPrsSicilKart1::focusGrid(GridControl *g)
{
    // The grid's view takes the keys: the card or the table, whichever shows.
    if (!g)
        return;
    // A grid may have no card view, or one that is hidden behind its table. If neither view
    // exists, the grid itself takes the focus.
    QWidget *view = g->cardView() && g->cardView()->isVisible() ? static_cast<QWidget *>(g->cardView())
                                                                  : static_cast<QWidget *>(g->tableView());
    (view ? view : static_cast<QWidget *>(g))->setFocus();
}

// The one place that sets the OK button. Every handler that changes a cell or a flag has to end
// here, or the button shows an old state.
void FrmPrsSicilKart1::prCheckEnabled()
{
    // The button is made late in build(), and a call that comes earlier has nothing to set yet.
    if (!ok_)
        return;
    // Input not yet committed counts as a change too, but only in the three cards; the family and
    // monthly grids count once their commit sets a flag.
    const bool typing = genel_->dataChanged() || kimlik_->dataChanged() || diger_->dataChanged();
    const bool required = genelGx_->requiredCheck() == 0 && kimlikGx_->requiredCheck() == 0 && digerGx_->requiredCheck() == 0;
    ok_->setEnabled((prDataChanged_bln() || typing) && required);
}

// Gives the record as it stands on the screen and leaves kart_ untouched. The save and the entry
// notice both work on this copy, so a failure in either needs no undo.
MdlPersonel::SicilKart FrmPrsSicilKart1::current()
{
    // Starts from a full copy, so record entries that have no column on the card keep their loaded
    // values.
    SicilKart k = kart_;
    // Reads the cells of a card back by the table that made them. Headings have an empty name and
    // are passed over.
    const auto fromCard = [](clsGridEX *gx, const std::vector<Field> &fields, Record &into) {
        for (const Field &fd : fields)
            if (*fd.field)
                into.insert(QString::fromUtf8(fd.field), kartDeger(fd, gx->valueC(QString::fromUtf8(fd.field))));
    };
    fromCard(genelGx_, kartGenelAlan(), k.isci01);
    fromCard(kimlikGx_, kartKimlikAlan(), k.isci02);
    fromCard(digerGx_, kartDigerAlan(), k.isci04);
    // The family is rebuilt from the grid from scratch, so deleted rows drop out by themselves and
    // the order is that of the grid.
    k.aile.clear();
    for (int r = 1; r <= aileGx_->ubItemCount(); ++r) {
        Record row;
        for (const Field &fd : kartAileAlan())
            row.insert(QString::fromUtf8(fd.field), kartDeger(fd, aileGx_->ubValues(QString::fromUtf8(fd.field), r)));
        // The number conversion above gives a double; the row number is put back as a whole
        // number. A new row has none and gets 0.
        row.insert(QStringLiteral("RowID"), row.value(QStringLiteral("RowID")).toLongLong());
        k.aile << row;
    }
    for (int n = 0; n < 3; ++n)
        for (int m = 1; m <= 12; ++m) {
            Record &row = k.puanDef[n][m - 1];
            for (const KartAyKolon &mc : kartAyAlan()) {
                const QString key = QString::fromUtf8(mc.field.field);
                if (key == QStringLiteral("Ay"))
                    continue;
                QVariant v = kartDeger(mc.field, puanDefGx_[n]->ubValues(key, m));
                // Restores the text form used by the value list: an empty branch becomes "0" and a
                // number becomes its text.
                if (key == QStringLiteral("Sigorta Kolu"))
                    v = v.isNull() ? QStringLiteral("0") : QVariant(v.toString());
                row.insert(key, v);
            }
        }
    // These three flags are kept in the window, so they are copied in by hand; changed01 and
    // changed02 came along with the copy of kart_.
    k.changed04 = changed04_;
    k.changedAile = changedAile_;
    k.changedPuanDef = changedPuanDef_;
    return k;
}

// Returns 0 when the record is stored. Any other result leaves kart_ and the flags as they were,
// so the user can correct the card and try again.
int FrmPrsSicilKart1::save()
{
    // Open cells and rows are closed first, since current() reads committed values and would miss
    // what is still being typed.
    for (GridControl *g : {genel_, kimlik_, diger_, aile_, puanDef_[0], puanDef_[1], puanDef_[2]}) {
        (void)g->endCellEdit(true);
        if (g->dataChanged())
            (void)g->commitCurrentRow();
    }
    SicilKart k = current();
    // Outside mode 1 the main part is always written, even if nobody touched it: a new or copied
    // employee needs that row in the target.
    if (k.mode != 1)
        k.changed01 = true;
    QString why;
    const int rc = prSave_int(k, target_, &why);
    if (rc != 0)
        return rc;
    // Takes over the record as the save left it, including the numbers given to new family rows.
    kart_ = k;
    isOK_ = true;
    savedOnce_ = true;
    // The card may stay open after a save, so its flags start afresh. savedOnce_ stays set and
    // makes reject() offer the notices later.
    changed04_ = changedAile_ = changedPuanDef_ = false;
    // The saved family rows carry their numbers now.
    for (int r = 1; r <= aileGx_->ubItemCount() && r <= kart_.aile.size(); ++r)
        aileGx_->setUbValues(QStringLiteral("RowID"), r, kart_.aile.at(r - 1).value(QStringLiteral("RowID")));
    return 0;
}

// Asks the target file for a code, because that is where the employee will be stored.
void FrmPrsSicilKart1::autoCode()
{
    const Text t = prPrsAutoCode_str(target_, today());
    if (!t.ok) {
        qx::showMessage(t.error, kKartModul, qx::MsgOk, qx::IconCritical);
        return;
    }
    genelGx_->setValueC(QStringLiteral("Kodu"), t.value);
    // Set by hand, because the code was put into the cell by the program and not through an edit
    // of the user.
    kart_.changed01 = true;
    prCheckEnabled();
}

// Names the ledger file of the working year for the employer in the target file.
QString FrmPrsSicilKart1::linkedLedgerFile() const
{
    const QString folder = ServiceDb::value(target_, QStringLiteral("SELECT [Bağlantılı Firma] FROM PRS_Firma"), {}, 0).toString();
    // The employer keeps the ledger's folder name with its ".muh"; a name
    // that is no plain name (a path, "..") names no file.
    const QString dir = MdlPersonel::puMuhBagliKlasor_str(folder);
    const QString file = MdlPersonel::puMuhYilDosya_str(mdlQuxorDB::puYil_int());
    // With an empty folder the bare file name is returned, and its existence is then judged
    // against the current directory.
    return dir.isEmpty() ? file : dir + file;
}

// Returns true if the code may stay in the cell; each refusal tells its reason first. The order of
// the tests matters, see below.
bool FrmPrsSicilKart1::accountCheck(const QString &code)
{
    const QString file = linkedLedgerFile();
    // The file is tested before the code, so even an empty code is refused when the ledger is
    // missing. prMNUDepartmanHkod() uses exactly this to have the message shown.
    if (!QFileInfo::exists(file)) {
        qx::MessageRequest m{QStringLiteral("Bağlantılı muhasebe dosyası (") + QFileInfo(file).fileName() + QStringLiteral(") bulunamadı!..."),
                             kKartModul, qx::MsgOk, qx::IconCritical, 0, 1};
        (void)qx::showMessage(m);
        return false;
    }
    if (code.trimmed().isEmpty())
        return true;
    QString why;
    // Three results are refused: an account that could not be read, 0 for an unknown code, and 1
    // for a code that has sub-accounts. Any other result leaves the text empty and the code is
    // accepted.
    const qint8 kind = MdlQuxorGenel::MUH_HesapKontrol(code, ServiceDb::DbRef(file), &why);
    QString text;
    if (kind == MdlQuxorGenel::kHesapOkunamadi)
        text = why;
    else if (kind == 0)
        text = QStringLiteral("'") + code + QStringLiteral("' kodu bulunamadı!...");
    else if (kind == 1)
        text = QStringLiteral("'") + code + QStringLiteral("' koda ait alt hesap var!...");
    if (text.isEmpty())
        return true;
    (void)qx::showMessage(qx::MessageRequest{text, kKartModul, qx::MsgOk, qx::IconCritical, 0, 1});
    return false;
}

// Takes a picture from a file into the record. Nothing in the card changes until both reading and
// encoding have worked, so a refused file leaves the old picture in place.
bool FrmPrsSicilKart1::prPictureLoad(const QString &path)
{
    // Only the last three letters are looked at: "a.jpg" and "a.BMP" pass, while "a.jpeg" gives
    // "PEG" and is refused.
    const QString ext = path.right(3).toUpper();
    QImage img;
    if ((ext != QStringLiteral("JPG") && ext != QStringLiteral("BMP")) || !img.load(path)) {
        (void)qx::showMessage(qx::MessageRequest{QStringLiteral("Desteklenmeyen resim formatı!"), kKartModul, qx::MsgOk,
                                                 qx::IconCritical, 0, 2});
        return false;
    }
    // The picture is stored as JPEG with quality 90 whatever it was before, so a bitmap is
    // converted too and readers need to know one format only.
    QByteArray jpeg;
    QBuffer buf(&jpeg);
    buf.open(QIODevice::WriteOnly);
    if (!img.save(&buf, "JPEG", 90)) {
        (void)qx::showMessage(qx::MessageRequest{QStringLiteral("Desteklenmeyen resim formatı!"), kKartModul, qx::MsgOk,
                                                 qx::IconCritical, 0, 2});
        return false;
    }
    kart_.resim = jpeg;
    ownPicture_ = true;
    // The picture is saved with the fourth part of the record, so it shares that part's flag with
    // the account codes.
    changed04_ = true;
    prPictureRefresh();
    prCheckEnabled();
    return true;
}

void FrmPrsSicilKart1::prPictureRead()
{
    // The stored JPEG of the employee's PRS_Isci04 row (read with the card);
    // a picture that does not load counts as none: the silhouette shows.
    QImage img;
    // Empty bytes are not tried at all. Bytes that fail to load stay in the record; they just do
    // not count as a picture.
    ownPicture_ = !kart_.resim.isEmpty() && img.loadFromData(kart_.resim);
}

// Does nothing without an own picture, so choosing the command on a card that has none does not
// mark it as changed.
void FrmPrsSicilKart1::prPictureErase()
{
    if (!ownPicture_)
        return;
    kart_.resim.clear();
    ownPicture_ = false;
    changed04_ = true;
    prPictureRefresh();
    prCheckEnabled();
}

void FrmPrsSicilKart1::prPictureRefresh()
{
    QImage img;
    // The stored bytes are decoded anew on each call, so the label always shows what would be
    // saved.
    if (ownPicture_ && img.loadFromData(kart_.resim)) {
        picture_->setPixmap(QPixmap::fromImage(img));
        return;
    }
    const int gender = kimlikGx_->valueC(QStringLiteral("Cinsiyet")).toInt();
    if (gender == 1 || gender == 2)
        picture_->setPixmap(QPixmap::fromImage(prPictureDefault(gender)));
}

// Gives the place of a field's value in window coordinates, or an empty rectangle if no visible
// card has the field or the card has no room for it.
QRect FrmPrsSicilKart1::cardCellRect(const QString &field) const
{
    for (GridControl *g : {genel_, kimlik_, diger_}) {
        GridCardView *card = g && g->isVisible() ? g->cardView() : nullptr;
        if (!card || !g->columns().item(field))
            continue;
        // Counts only visible columns, as hidden ones take no line: for a field in column 5 with
        // one hidden column before it, the line is 3.
        int line = 0;
        for (int i = 1; i <= g->columns().count(); ++i) {
            const GridColumn *c = g->columns().item(i);
            if (c->key() == field) {
                const QRect r = card->valueRect(line);
                return r.isEmpty() ? QRect() : QRect(card->mapTo(this, r.topLeft()), r.size());
            }
            if (c->visible())
                ++line;
        }
    }
    return {};
}

// Maps pane numbers to grids. Pane 1 is the picture and has no grid, so it gives null like any
// unknown number; focusGrid() accepts that.
GridControl *FrmPrsSicilKart1::grid(int pane) const
{
    switch (pane) {
    case 2: return genel_;
    case 3: return kimlik_;
    case 4: return diger_;
    case 5: return aile_;
    // Pane 6 means the timesheet on the current tab, so the result changes when the user switches
    // tabs.
    case 6: return tabControl1_ ? puanDef_[tabControl1_->currentIndex()] : nullptr;
    default: return nullptr;
    }
}

// Must use the same numbering as grid(), since callers combine the two for one pane.
clsGridEX *FrmPrsSicilKart1::wrapper(int pane) const
{
    switch (pane) {
    case 2: return genelGx_;
    case 3: return kimlikGx_;
    case 4: return digerGx_;
    case 5: return aileGx_;
    case 6: return tabControl1_ ? puanDefGx_[tabControl1_->currentIndex()] : nullptr;
    default: return nullptr;
    }
}

void FrmPrsSicilKart1::menuClick(const QString &key)
{
    if (key == QStringLiteral("Resim_Yükle")) {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Resim Yükle"), QString(),
                                                          QStringLiteral("JPEG (*.jpg);;BITMAP (*.bmp)"));
        // An empty path means that the file dialog was cancelled.
        if (!path.isEmpty())
            (void)prPictureLoad(path);  // a refused file was said
    } else if (key == QStringLiteral("Resim_Kaldır")) {
        prPictureErase();
    } else if (key == QStringLiteral("Departman_Hesap_Kodları_Ata")) {
        prMNUDepartmanHkod();
    } else if (key == QStringLiteral("E-Giriş")) {
        // Works on the values on the screen, saved or not, so the notice carries what the user
        // sees.
        SicilKart k = current();
        // The code under which the card was loaded wins; a card that has none yet uses the one
        // typed into its cell.
        k.code = kart_.code.isEmpty() ? k.isci01.value(QStringLiteral("Kodu")).toString() : kart_.code;
        // Only a notice that really ran sets the entry flag to 0. The cell is set by the program,
        // so the change flag and the button are updated by hand.
        if (prEGiris(k, false, eCheck_, target_, caller_, today()) == BildirimCalisti) {
            genelGx_->setValueC(QStringLiteral("E-Giriş"), 0);
            kart_.changed01 = true;
            prCheckEnabled();
        }
    } else {
        ModuleWindow::menuClick(key);
    }
}

// Copies the account codes of the chosen department into the card. They are not stored until the
// card itself is saved.
void FrmPrsSicilKart1::prMNUDepartmanHkod()
{
    // Without the ledger the command stops; the call with an empty code is there only to raise the
    // message about the missing file.
    if (!QFileInfo::exists(linkedLedgerFile())) {
        (void)accountCheck(QString());
        return;
    }
    Record dep;
    bool found = false;
    QString why;
    // Reads the department from the cell and not from the record, so a choice just made is used.
    // The menu commits that cell before it opens.
    const QVariant id = digerGx_->valueC(QStringLiteral("Departman"));
    if (!puIlkKayit(target_, QStringLiteral("SELECT * FROM PRS_Departman WHERE RowID = ?"), {id}, &dep, &found, &why)) {
        qx::showMessage(why, kKartModul, qx::MsgOk, qx::IconCritical);
        return;
    }
    // Copies only account fields that the card has a column for; other columns of the department
    // row are ignored.
    for (auto it = dep.cbegin(); it != dep.cend(); ++it)
        if (it.key().startsWith(QStringLiteral("HKod")) && diger_->columns().item(it.key()))
            digerGx_->setValueC(it.key(), it.value());
    changed04_ = true;
    prCheckEnabled();
}

// Returns true when the window may close. It can save on the way, so it must run before the window
// is taken down.
bool FrmPrsSicilKart1::closeAsked()
{
    for (GridControl *g : {genel_, kimlik_, diger_, aile_, puanDef_[0], puanDef_[1], puanDef_[2]})
        if (g) {
            (void)g->endCellEdit(true);
            if (g->dataChanged())
                (void)g->commitCurrentRow();
        }
    // Closing the open cells can change flags and required values, so the button is brought up to
    // date before it is consulted below.
    prCheckEnabled();
    if (isOK_ && !prDataChanged_bln())
        return true;
    if (!prDataChanged_bln())
        return true;
    // Something has changed at this point, so an enabled button means that the card is complete
    // and can be saved. Yes closes only if the save works, no discards the edits, and cancel keeps
    // the card open.
    if (ok_->isEnabled()) {
        const int a = qx::showMessage(qx::MessageRequest{QStringLiteral("Değişiklikler kayıt edilsin mi?"), kKartModul,
                                                         qx::MsgYesNoCancel, qx::IconQuestion, 1});
        if (a == qx::ResYes)
            return save() == 0;
        return a == qx::ResNo;
    }
    // Here a required cell is missing and saving is not possible, so the only question left is
    // whether to drop the changes.
    return qx::showMessage(qx::MessageRequest{QStringLiteral("Değişiklikler iptal edilecek emin misiniz?"), kKartModul, qx::MsgYesNo,
                                              qx::IconQuestion, 1})
           == qx::ResYes;
}

// The single way out of the card, for the cancel button as well as after a save by OK.
void FrmPrsSicilKart1::reject()
{
    // The questions and the save in closeAsked() can bring up other windows, and a second close
    // request that arrives meanwhile is ignored here.
    if (closing_)
        return;
    closing_ = true;
    const bool go = closeAsked();
    // Reset before the answer is looked at; otherwise a close that was declined would block every
    // later one.
    closing_ = false;
    if (!go)
        return;
    FormClosed(0);
    // A card saved at least once offers the social-security notices.
    if (savedOnce_) {
        // Events left over from closing are handled before the notices start. They work on kart_,
        // the record as last saved, and not on cells edited and discarded after that.
        QCoreApplication::processEvents();
        (void)prEGiris(kart_, true, eCheck_, target_, caller_, today());
        (void)prECikis(kart_, eCheck_, target_, caller_, today());
    }
}

// Counts days from 30 December 1899, so 1 January 2024 is 45292. A day given to load() takes
// precedence, which keeps one card on the same day throughout.
double FrmPrsSicilKart1::today() const
{
    return today_ > 0 ? today_ : double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

// Runs the card modally from start to end and returns true only if it was saved at least once,
// however it was closed afterwards.
bool FrmPrsSicilKart1::open(QWidget *owner, MdlPersonel::PrsCard &card)
{
    FrmPrsSicilKart1 w(owner);
    // The target file is read only for mode 3; in the other modes SetProperties() does not look at
    // this argument.
    const ServiceDb::DbRef target = card.mode == 3 ? ServiceDb::DbRef(card.targetYearFile) : ServiceDb::DbRef();
    // True stands for failure in this call, so the card is abandoned here. The reverse holds for
    // load() below.
    if (w.SetProperties(card.mode, card.eGirisCikisCheck, ServiceDb::DbRef(), card.code, target, card.copyTotals, card.caller))
        return false;
    if (!w.load())
        return false;
    (void)w.runModal();
    // The caller's code is replaced only after a save, so a cancelled card leaves the caller on
    // the employee it had.
    if (w.isOK())
        card.code = w.prsKod();
    return w.isOK();
}

#include "moc_FrmPrsSicilKart1.cpp"
