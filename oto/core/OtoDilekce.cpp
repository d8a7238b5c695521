#include "oto/core/OtoDilekce.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/MdlReg.h"
#include "common/services/MdlQuxorGenel_Counters.h"

#include <QtCore/QDir>
#include <QtCore/QLocale>

#include <cmath>

namespace MdlOto {

namespace {

ServiceDb::Connection officeDb(const ServiceDb::Connection &cn) { return cn ? cn : mdlQuxorDB::puCn_ado(1); }
ServiceDb::Connection commonDb(const ServiceDb::Connection &cn) { return cn ? cn : mdlQuxorDB::puCn_ado(2); }

const char *const kSayfaNoBolum = "Servis\\Sayfa Numaralama";

// The integrator's credentials stay in the office file: a print run's
// copy of a client needs none of them.
bool credentialColumn(const QString &c)
{
    return c == QStringLiteral("fld_00_userNameæ") || c == QStringLiteral("fld_00_userPasswordæ") ||
           c == QStringLiteral("fld_00_apikeyæ");
}

QString quoted(const QString &text)
{
    QString t = text;
    return u'\'' + t.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The client columns a work database copies, bracketed.
QString clientColumns(const ServiceDb::Connection &office, QString *error)
{
    const ServiceDb::Rows r = ServiceDb::query(office, QStringLiteral("SELECT * FROM Mukellef WHERE 1 = 0"));
    if (!r.ok) {
        *error = QStringLiteral("Mükellef kayıtları okunamadı: ") + r.error;
        return {};
    }
    QStringList cols;
    for (const QString &c : r.columns)
        if (!credentialColumn(c))
            cols << u'[' + c + u']';
    return cols.join(QStringLiteral(", "));
}

// Copies of the tables a print run reads: the ticked clients, every tax
// office and directorate (short lists), the activity names the clients name
// (the common list is long).
bool copyClients(const ServiceDb::Connection &office, const ServiceDb::Connection &common, const qx::DbConnectionPtr &tmp,
                 const QString &codeList, bool directorates, QString *error)
{
    const QString cols = clientColumns(office, error);
    if (cols.isEmpty())
        return false;
    const auto copy = [&](const ServiceDb::Connection &src, const QString &table, const QString &sql) {
        if (mdlDatabaseAdo::DBQueryToTable(src, tmp, table, sql, 0))
            return true;
        *error = QStringLiteral("'%1' döküm veritabanına aktarılamadı: %2").arg(table, mdlDatabaseAdo::DBLastError());
        return false;
    };
    if (!copy(office, QStringLiteral("Mukellef"),
              QStringLiteral("SELECT %1 FROM Mukellef WHERE ( [Mükellef Kodu] IN ( %2 ) )").arg(cols, codeList)) ||
        !copy(office, QStringLiteral("Vergi_Daireleri"), QStringLiteral("SELECT * FROM Vergi_Daireleri")))
        return false;
    if (directorates && !copy(office, QStringLiteral("SSK_Mudurlukleri"), QStringLiteral("SELECT * FROM SSK_Mudurlukleri")))
        return false;
    const ServiceDb::Rows acts = ServiceDb::query(
        tmp, QStringLiteral("SELECT DISTINCT [Faaliyet Kodu] FROM Mukellef WHERE [Faaliyet Kodu] IS NOT NULL"));
    if (!acts.ok) {
        *error = QStringLiteral("Faaliyet kodları okunamadı: ") + acts.error;
        return false;
    }
    QStringList codes{QStringLiteral("''")};
    for (const QVariantList &row : acts.rows)
        codes << quoted(row.value(0).toString());
    return copy(common, QStringLiteral("BYN_FaaliyetListesi"),
                QStringLiteral("SELECT RowId, [Adı] FROM BYN_FaaliyetListesi WHERE ( RowId IN ( %1 ) )").arg(codes.join(QStringLiteral(", "))));
}

}  // namespace

QString yeniDilekceAdi() { return QStringLiteral("[Yeni Dilekçe]"); }

QString dilekceKlasoru() { return mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_rapor/_otomasyon/_kullanici/"); }

QString otoRaporKlasoru() { return mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_rapor/_otomasyon/_normal/"); }

QString dilekceAdi(const QString &given)
{
    QString n = given;
    const QString folder = dilekceKlasoru(), root = mdlQuxorDB::puDataRoot_str();
    n.replace(QDir::toNativeSeparators(folder), QString(), Qt::CaseInsensitive);
    n.replace(folder, QString(), Qt::CaseInsensitive);
    if (!root.isEmpty())
        n.replace(root, QString(), Qt::CaseInsensitive);
    if (n.endsWith(QLatin1String(".rtf")))
        n.chop(4);
    static const QString removed = QStringLiteral("[]/\\.,:;*?%");
    QString out;
    for (const QChar c : n)
        if (!removed.contains(c))
            out += c;
    return out;
}

bool dilekceKlasorunde(const QString &path)
{
    return QDir::fromNativeSeparators(path).contains(dilekceKlasoru(), Qt::CaseInsensitive);
}

QStringList dilekceDosyalari()
{
    return QDir(dilekceKlasoru()).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

DilekceGirisi dilekceGirisi(const QString &fileName)
{
    const int dot = int(fileName.lastIndexOf(u'.'));
    return {dot >= 0 ? fileName.left(dot) : fileName, QStringLiteral("KulRpr_") + fileName};
}

std::optional<Aralik> yerTutucuSecimi(const QString &plain, int caret)
{
    int open = -1;
    for (int i = qMin(caret, int(plain.size())) - 1; i >= 0; --i) {
        if (plain.at(i) == u'[') {
            open = i;
            break;
        }
        if (plain.at(i) == u']')
            return std::nullopt;
    }
    if (open < 0)
        return std::nullopt;
    for (int i = open + 1; i < plain.size(); ++i) {
        if (plain.at(i) == u']')
            return Aralik{open, i - open + 1};
        if (plain.at(i) == u'[')
            return std::nullopt;
    }
    return std::nullopt;
}

const QList<DilekceAlani> &dilekceAlanlari()
{
    static const QList<DilekceAlani> fields = [] {
        const struct {
            const char *caption, *field;
            int group;
        } rows[] = {
            {"Soyadı (Ünvanı)", "Soyadı (Ünvanı)", 0},
            {"Adı", "Adı", 0},
            {"Adres", "Adres", 0},
            {"İl İlçe", "İl İlçe", 0},
            {"Posta Kodu", "Posta Kodu", 0},
            {"Telefon Kodu", "Telefon Kod", 0},
            {"Telefon No", "Telefon No", 0},
            {"Fax No", "Fax No", 0},
            {"E-Posta", "E-Posta", 0},
            {"Vergi Dairesi Kodu", "Vergi Daire Kodu", 1},
            {"Vergi Dairesi Adı", "Vergi Daire Adı", 1},
            {"Vergi Sicil No", "Vergi Sicil No", 1},
            {"TC. Kimlik No", "TC Kimlik No", 1},
            {"SGK Müdürlüğü Kodu", "SSK Müdürlüğü Kodu", 1},
            {"SGK Müdürlüğü Adı", "SSK Müdürlüğü Adı", 1},
            {"SGK Sicil No", "SSK Sicil No", 1},
            {"Bağ-Kur Sicil No", "Bağ-Kur Sicil No", 1},
            {"Mesleki Kuruluş", "Mesleki Kuruluş", 1},
            {"Mesleki Kuruluş Sicil No", "Mesleki Kuruluş Sicil No", 1},
            {"Bölge Çalışma Sicil No", "Bölge Çalışma Sicil No", 1},
            {"Faaliyet Tür Kodu", "Faaliyet Tür Kodu", 1},
            {"Faaliyet Türü Adı", "Faaliyet Tür Adı", 1},
            {"Özel Kod 1", "Özel Kod 1", 1},
            {"Özel Kod 2", "Özel Kod 2", 1},
            {"Özel Kod 3", "Özel Kod 3", 1},
        };
        QList<DilekceAlani> out;
        for (const auto &r : rows)
            out.append({QString::fromUtf8(r.caption), QString::fromUtf8(r.field), r.group});
        return out;
    }();
    return fields;
}

QString yerTutucu(const QString &key)
{
    QString expr = key;
    if (expr.startsWith(QLatin1String("DLK_")))
        expr = expr.mid(4);
    return u'[' + expr + u']';
}

QString kodListesi(const QStringList &codes)
{
    QStringList out;
    for (const QString &c : codes)
        out << quoted(c);
    return out.join(QStringLiteral(", "));
}

QString dilekceViewSql(const QString &codeList)
{
    return QStringLiteral(
               "SELECT MK.[Mükellef Kodu], MK.[Soyadı (Ünvanı)], MK.[Adı], MK.[Adres], MK.[İl İlçe], MK.[Posta Kodu], "
               "MK.[Telefon Kod], MK.[Telefon No], MK.[Fax No], MK.[E-Posta], MK.[Vergi Dairesi] AS [Vergi Daire Kodu], "
               "VD.[Adı] AS [Vergi Daire Adı], MK.[Vergi Sicil No], MK.[TC Kimlik No], "
               "MK.[SSK Müdürlüğü] AS [SSK Müdürlüğü Kodu], SM.[Adı] AS [SSK Müdürlüğü Adı], MK.[SSK Sicil No], "
               "MK.[Bağ-Kur Sicil No], MK.[Bağlı Bulunduğu Mesleki Kuruluş] AS [Mesleki Kuruluş], "
               "MK.[Mesleki Kuruluş Sicil No], MK.[Bölge Çalışma Sicil No], MK.[Faaliyet Kodu] AS [Faaliyet Tür Kodu], "
               "FT.[Adı] AS [Faaliyet Tür Adı], MK.[Özel Kod 1], MK.[Özel Kod 2], MK.[Özel Kod 3] "
               "FROM ( ( Mukellef MK LEFT JOIN SSK_Mudurlukleri SM ON MK.[SSK Müdürlüğü] = SM.Kodu ) "
               "LEFT JOIN Vergi_Daireleri VD ON MK.[Vergi Dairesi] = VD.Kodu ) "
               "LEFT JOIN BYN_FaaliyetListesi FT ON MK.[Faaliyet Kodu] = FT.RowId "
               "WHERE ( MK.[Mükellef Kodu] IN ( %1 ) ) ")
        .arg(codeList);
}

bool dilekceVeritabani(const QByteArray &petition, const QStringList &codes, QString *path, QString *error,
                       const ServiceDb::Connection &office, const ServiceDb::Connection &common)
{
    QString made;
    const qx::DbConnectionPtr tmp = mdlDatabaseAdo::DBTempCreate(made);
    *path = made;
    if (!tmp) {
        *error = QStringLiteral("Geçici döküm veritabanı oluşturulamadı: ") + mdlDatabaseAdo::DBLastError();
        return false;
    }
    const QString list = kodListesi(codes);
    bool ok = mdlDatabaseAdo::DBCreateTable(tmp, QStringLiteral("Dilekce_File"), QStringLiteral("Dosya,MEMO|"), true);
    if (!ok)
        *error = QStringLiteral("'Dilekce_File' oluşturulamadı: ") + mdlDatabaseAdo::DBLastError();
    // RTF is 7-bit text; bytes of another writer's code page pass unchanged.
    if (ok && !ServiceDb::exec(tmp, QStringLiteral("INSERT INTO Dilekce_File ( Dosya ) VALUES ( ? )"),
                               {QString::fromLatin1(petition)}, error))
        ok = false;
    ok = ok && copyClients(officeDb(office), commonDb(common), tmp, list, true, error);
    if (ok && mdlDatabaseAdo::DBCreateView(tmp, QStringLiteral("RPR_Dilekce"), dilekceViewSql(list)) != 0) {
        *error = QStringLiteral("'RPR_Dilekce' görünümü oluşturulamadı: ") + mdlDatabaseAdo::DBLastError();
        ok = false;
    }
    (void)mdlDatabaseAdo::DBCNClose(tmp);
    return ok;
}

void calismaVeritabaniSil(const QString &path)
{
    if (path.isEmpty())
        return;
    qx::DbStatus st;
    (void)qx::DbConnection::remove(path, mdlDBVersion::engine(), &st);  // a leftover temporary is harmless
}

DefterKarti defterKarti(int year)
{
    DefterKarti k;
    k.ilk = QDate(year, 1, 1);
    k.son = QDate(year, 12, 31);
    return k;
}

std::optional<int> sayfaAdedi(const QVariant &typed)
{
    bool ok = false;
    double v = typed.toDouble(&ok);
    if (typed.typeId() == QMetaType::QString) {
        const QString t = typed.toString().trimmed();
        v = QLocale(QLocale::Turkish).toDouble(t, &ok);
        if (!ok)
            v = QLocale::c().toDouble(t, &ok);
    }
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return int(std::lround(v));
}

qint32 noterKaydet(qint32 rowId, const QVariantList &values, const QStringList &fields, QString *error,
                   const ServiceDb::Connection &office)
{
    const ServiceDb::Connection cn = officeDb(office);
    ServiceDb::Transaction unit(cn);
    if (!unit.isActive()) {
        *error = QStringLiteral("Noter bilgileri yazılamadı: ") + unit.error();
        return 0;
    }
    bool ok = true;
    const bool exists =
        rowId > 0 && ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM [Noter_Bilgi] WHERE ( [RowId] = ? )"), {rowId}, 1, 0, &ok).toInt() > 0;
    if (!ok) {
        *error = QStringLiteral("Noter bilgileri okunamadı.");
        return 0;
    }
    QStringList cols;
    for (const QString &f : fields)
        cols << u'[' + f + u']';
    QVariantList params = values;
    qint32 id = rowId;
    QString why;
    if (exists) {
        QStringList sets;
        for (const QString &c : cols)
            sets << c + QStringLiteral(" = ?");
        params << rowId;
        ok = ServiceDb::exec(cn, QStringLiteral("UPDATE [Noter_Bilgi] SET %1 WHERE ( [RowId] = ? )").arg(sets.join(QStringLiteral(", "))),
                             params, &why);
    } else {
        const MdlQuxorGenel::RowId next = MdlQuxorGenel::glYeniRowID(18, cn);
        if (!next.ok()) {
            *error = QStringLiteral("Noter için yeni kayıt numarası alınamadı: ") + next.error;
            return 0;
        }
        id = next.id;
        QStringList marks(cols.size() + 1, QStringLiteral("?"));
        params.prepend(id);
        ok = ServiceDb::exec(cn, QStringLiteral("INSERT INTO [Noter_Bilgi] ( [RowId], %1 ) VALUES ( %2 )")
                                     .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                             params, &why);
    }
    if (!ok || !unit.commit()) {
        *error = QStringLiteral("Noter bilgileri yazılamadı: ") + (why.isEmpty() ? unit.error() : why);
        return 0;
    }
    return id;
}

bool noterVeritabani(const QStringList &codes, qint32 noterRowId, QString *path, QString *error,
                     const ServiceDb::Connection &office, const ServiceDb::Connection &common)
{
    QString made;
    const qx::DbConnectionPtr tmp = mdlDatabaseAdo::DBTempCreate(made);
    *path = made;
    if (!tmp) {
        *error = QStringLiteral("Geçici döküm veritabanı oluşturulamadı: ") + mdlDatabaseAdo::DBLastError();
        return false;
    }
    const QString list = kodListesi(codes);
    bool ok = copyClients(officeDb(office), commonDb(common), tmp, list, false, error);
    if (ok && !mdlDatabaseAdo::DBQueryToTable(officeDb(office), tmp, QStringLiteral("Noter_Bilgi"),
                                              QStringLiteral("SELECT * FROM [Noter_Bilgi] WHERE ( [RowId] = %1 )").arg(noterRowId), 0)) {
        *error = QStringLiteral("'Noter_Bilgi' döküm veritabanına aktarılamadı: ") + mdlDatabaseAdo::DBLastError();
        ok = false;
    }
    const struct {
        const char *name;
        QString sql;
    } views[] = {
        {"RPR_Mukellef", QStringLiteral("SELECT MUK.* FROM [Mukellef] MUK WHERE ( MUK.[Mükellef Kodu] IN ( %1 ) ) ").arg(list)},
        {"RPR_Noter", QStringLiteral("SELECT NTR.* FROM [Noter_Bilgi] NTR WHERE ( NTR.[RowId] = %1 ) ").arg(noterRowId)},
    };
    for (const auto &v : views)
        if (ok && mdlDatabaseAdo::DBCreateView(tmp, QString::fromUtf8(v.name), v.sql) != 0) {
            *error = QStringLiteral("'%1' görünümü oluşturulamadı: %2").arg(QString::fromUtf8(v.name), mdlDatabaseAdo::DBLastError());
            ok = false;
        }
    (void)mdlDatabaseAdo::DBCNClose(tmp);
    return ok;
}

SayfaNumarasi sayfaNumarasiAyari()
{
    const QString sec = QString::fromUtf8(kSayfaNoBolum);
    const auto read = [&sec](const char *key, const QVariant &def) {
        return MdlReg::RegValue(MdlReg::RegRead, sec, QString::fromLatin1(key), def);
    };
    SayfaNumarasi s;
    bool ok = false;
    const auto number = [&](const char *key, int def) {
        const int v = read(key, def).toInt(&ok);
        return ok ? v : def;
    };
    s.sol = number("Sol", s.sol);
    s.ust = number("Ust", s.ust);
    s.aciklama = read("Aciklama", s.aciklama).toString();
    s.yaziBoyu = number("YaziBoyu", s.yaziBoyu);
    s.koyu = number("YaziKoyu", 0) != 0;
    return s;
}

void sayfaNumarasiAyariYaz(const SayfaNumarasi &s)
{
    const QString sec = QString::fromUtf8(kSayfaNoBolum);
    const auto write = [&sec](const char *key, const QVariant &v) {
        (void)MdlReg::RegValue(MdlReg::RegWrite, sec, QString::fromLatin1(key), v);
    };
    write("Sol", s.sol);
    write("Ust", s.ust);
    // An empty caption is a caption too; the store ignores empty values.
    if (s.aciklama.isEmpty())
        (void)MdlReg::RegValue(MdlReg::RegDelete, sec, QStringLiteral("Aciklama"));
    else
        write("Aciklama", s.aciklama);
    write("YaziBoyu", s.yaziBoyu);
    write("YaziKoyu", s.koyu ? 1 : 0);
}

QString sayfaNumarasiDenetimi(const SayfaNumarasi &s)
{
    if (s.son < s.ilk)
        return QStringLiteral("Son sayfa numarası ilk sayfa numarasından küçük olamaz!");
    return {};
}

}  // namespace MdlOto
