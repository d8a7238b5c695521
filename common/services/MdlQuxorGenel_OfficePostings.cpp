#include "common/services/MdlQuxorGenel_OfficePostings.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "common/services/MdlQuxorGenel_Stock.h"

#include <QtCore/QDate>
#include <QtCore/QDir>

namespace MdlQuxorGenel {

namespace {

using mdlMainLibrary::gf_dbl_round;
using mdlMainLibrary::gf_dbl_toDouble;

constexpr int kCariCounter = 15;
constexpr int kKasaCounter = 16;

OtoEntInfo &otoEntInfo()
{
    static OtoEntInfo h;
    return h;
}

void otoTell(quxor::MessageHistory *history, const QString &text)
{
    if (history)
        history->add(text);
}

void otoShow(const QString &text)
{
    qx::MessageRequest req;
    req.text = text;
    req.icon = qx::IconExclamation;
    req.source = QStringLiteral("MdlQuxorGenel");
    qx::showMessage(req);
}

bool otoFlag(const QVariant &v) { return mdlMainLibrary::gf_bln_toBoolean(v); }

QString otoWithSeparator(QString p)
{
    p = QDir::cleanPath(p);
    return p.endsWith(u'/') ? p : p + u'/';
}

// The client registered in the office's tax file of the year: the code, or
// empty when it is not there.
QString otoRegistered(const QString &code, int year)
{
    const QString file = mdlQuxorDB::puMukDir_str() + QString::number(year) + QStringLiteral("vergioto.wdb");
    if (mdlQuxorDB::puMukDir_str().isEmpty() || !DbFiles::exists(file))
        return QString();
    bool ok = false;
    const QVariant n = ServiceDb::value(ServiceDb::resolve(ServiceDb::DbRef(file)),
                                        QStringLiteral("SELECT COUNT(*) FROM Mukellef WHERE ( [Mükellef Kodu] = ? )"),
                                        {code}, 1, 0, &ok);
    return ok && n.toLongLong() > 0 ? code : QString();
}

ServiceDb::Connection otoCn(const ServiceDb::Connection &given)
{
    return given ? given : mdlQuxorDB::puCn_ado(7);
}

}  // namespace

QDate otoVadeTarihi(qint32 id, const QDate &date)
{
    int days = 0;
    switch (id) {
    case OtoKdv1:
    case OtoMuhSgk:
    case OtoAphb:
    case OtoKdv2: days = 30; break;
    case OtoGecici: days = 60; break;
    case OtoYillikGelir: days = 90; break;
    case OtoKurumlar: days = 120; break;
    default: return QDate();
    }
    return date.addDays(days);
}

QString otoVergiDosyasi(const QString &folder, int year)
{
    const QString f = folder.trimmed();
    if (f.isEmpty() || f.contains(u'/') || f.contains(u'\\') || f.contains(QLatin1String("..")))
        return QString();
    return mdlQuxorDB::puModulDir_str(6) + f + u'/' + QString::number(year) + QStringLiteral("vergioto.wdb");
}

double OTO_VergiDamgaVergisi(const ServiceDb::DbRef &db, int type, const QString &code, bool onlyWhenApplies)
{
    QX_TRACE("MdlQuxorGenel", "OTO_VergiDamgaVergisi");
    const ServiceDb::Connection cn = ServiceDb::resolve(db);
    if (!cn)
        return 0;
    const QString amount = type == 0 ? QStringLiteral("[1047 - Varsayılan Tutar]") : QStringLiteral("[1048 - Varsayılan Tutar]");
    const QString flag = type == 0 ? QStringLiteral(" AND ( [1047 - Damga Vergisi] = True )")
                                   : QStringLiteral(" AND ( [1048 - 5035 Say Kn D V] = True )");
    const QVariant v = ServiceDb::value(cn,
                                        QStringLiteral("SELECT ") + amount + QStringLiteral(" AS Ret FROM Vergi_Turleri ") +
                                            QStringLiteral("WHERE ( Kodu = ? ) ") + (onlyWhenApplies ? flag : QString()),
                                        {code}, 0);
    return gf_dbl_toDouble(v);
}

bool OTO_IsMukKodVar(const ServiceDb::DbRef &db, const QString &code, QString &entPath)
{
    QX_TRACE("MdlQuxorGenel", "OTO_IsMukKodVar");
    const ServiceDb::Connection cn = ServiceDb::resolve(db);
    if (!cn)
        return false;
    const ServiceDb::Rows r = ServiceDb::query(
        cn, QStringLiteral("SELECT TOP 1 Entegrasyon, [MUH Data Kaynağı] FROM Mukellef WHERE ( [Mükellef Kodu] = ? ) "), {code});
    if (!r.ok || r.rows.isEmpty())
        return false;
    const int kind = r.rows.front().value(0).toInt();
    const QString folder = r.rows.front().value(1).toString().trimmed();
    const QString base = mdlQuxorDB::puModulDir_str(kind);
    entPath = base.isEmpty() || folder.isEmpty() ? QString() : otoWithSeparator(base + folder);
    return true;
}

QVariant gf_var_getOtoField(const QString &code, const QString &field)
{
    QX_TRACE("MdlQuxorGenel", "gf_var_getOtoField");
    const ServiceDb::Connection cn = ServiceDb::resolve(ServiceDb::DbRef());
    if (!cn || field.contains(u']'))
        return QVariant();
    return ServiceDb::value(cn, QStringLiteral("SELECT TOP 1 [") + field + QStringLiteral("] FROM Mukellef WHERE ( [Mükellef Kodu] = ? ) "),
                            {code}, 1);
}

bool OTOVergiIslemYaz(const QString &folder, const QString &mukKod, const QString &vergiKod, qint32 id,
                      const QDate &declarationDate, double amount, quxor::MessageHistory *history, double stampDuty)
{
    QX_TRACE("MdlQuxorGenel", "OTOVergiIslemYaz");
    const QDate due = otoVadeTarihi(id, declarationDate);
    if (!due.isValid()) {
        otoTell(history, QStringLiteral("OTOMASYON Entegrasyon Parametreleri Hatalı!"));
        return false;
    }
    const QString file = otoVergiDosyasi(folder, due.year());
    if (file.isEmpty() || !DbFiles::exists(file)) {
        otoTell(history, QStringLiteral("OTOMASYON ") + QString::number(due.year()) + QStringLiteral(" yılı dosyası bulunamıyor!"));
        return false;
    }
    const ServiceDb::Connection cn = ServiceDb::resolve(ServiceDb::DbRef(file));
    if (!cn) {
        otoTell(history, QStringLiteral("OTOMASYON ") + QString::number(due.year()) + QStringLiteral(" yılı dosyası açılamadı!"));
        return false;
    }
    QString linked;
    if (!OTO_IsMukKodVar(cn, mukKod, linked)) {
        otoTell(history, QStringLiteral("OTOMASYON ilgili mükellef kaydı bulunamıyor!"));
        return false;
    }
    if (id != OtoAphb && (linked.isEmpty() || linked != otoWithSeparator(mdlQuxorDB::puMukDir_str()))) {
        otoTell(history, QStringLiteral("OTOMASYON Entegrasyon Parametreleri Hatalı!"));
        return false;
    }
    const QVariantList key{mukKod, vergiKod, due.month()};
    const ServiceDb::Rows r = ServiceDb::query(
        cn, QStringLiteral("SELECT ISBeyan, ISTahakkuk, ISTahsilat, ISTahsilat_Odeme FROM Vergi_Hareketleri "
                           "WHERE ( [Mükellef Kodu] = ? ) AND ( [Vergi Kodu] = ? ) AND ( Ay = ? ) AND ( ISIslem = True )"),
        key);
    if (!r.ok || r.rows.isEmpty()) {
        otoTell(history, QStringLiteral("OTOMASYON Vergi/mükellef kaydı bulunamıyor!"));
        return false;
    }
    const QVariantList &row = r.rows.front();
    if (otoFlag(row.value(0)) && (otoFlag(row.value(1)) || otoFlag(row.value(2)))) {
        otoTell(history, QStringLiteral("OTOMASYON Tahakkuku alınmış veya tahsilatı yapılmış!"));
        return false;
    }
    const double d1048 = OTO_VergiDamgaVergisi(cn, 1, vergiKod, true);
    const double d1047 = (id == OtoYillikGelir || id == OtoKurumlar) ? stampDuty : OTO_VergiDamgaVergisi(cn, 0, vergiKod, true);
    QString sql = QStringLiteral("UPDATE Vergi_Hareketleri SET ISBeyan = True, [Beyan Tutar] = ?, [Beyan Tutar 1048] = ?, "
                                 "[Beyan Tutar 1047] = ?");
    QVariantList params{amount, d1048, d1047};
    if (otoFlag(row.value(3))) {
        sql += QStringLiteral(", ISTahsilat = True, [Tahsilat Açıklama] = ?, [ISÖdeme] = True, [Ödeme Açıklama] = ?");
        params << QStringLiteral("Ödemesini Mükellef Yapıyor") << QStringLiteral("Ödemesini Mükellef Yapıyor");
    }
    sql += QStringLiteral(" WHERE ( [Mükellef Kodu] = ? ) AND ( [Vergi Kodu] = ? ) AND ( Ay = ? ) AND ( ISIslem = True )");
    params << key;
    ServiceDb::Transaction tx(cn);
    QString error;
    if (!tx.isActive() || !ServiceDb::exec(cn, sql, params, &error) || !tx.commit()) {
        otoTell(history, QStringLiteral("OTOMASYON kaydı yazılamadı: ") + error);
        return false;
    }
    return true;
}

QString BYN_VrgEnt_IdToCode(qint32 id, const QDate &date)
{
    QX_TRACE("MdlQuxorGenel", "BYN_VrgEnt_IdToCode");
    const QDate due = otoVadeTarihi(id, date);
    const QString folder = firmValue(QStringLiteral("OTO_Dizin")).toString();
    if (!due.isValid() || folder.trimmed().isEmpty())
        return QString();
    const QString file = otoVergiDosyasi(folder, due.year());
    if (file.isEmpty() || !DbFiles::exists(file))
        return QString();
    return ServiceDb::value(ServiceDb::resolve(ServiceDb::DbRef(file)),
                            QStringLiteral("SELECT Kodu FROM Vergi_Turleri WHERE ( Entegrasyon = ? ) "), {id}, 1)
        .toString();
}

void setOtoEntInfoHandler(OtoEntInfo handler) { otoEntInfo() = std::move(handler); }

QString gsOtoVergiKodu_str(const FirmValues &employer, QString &folder, QString &code, quxor::MessageHistory *history)
{
    QX_TRACE("MdlQuxorGenel", "gsOtoVergiKodu_str");
    if (!otoEntInfo() || otoEntInfo()(employer, folder, code, history) != 0)
        return QString();
    const int year = mdlQuxorDB::puYil_int() + (mdlQuxorDB::puAy_int() == 12 ? 1 : 0);
    if (folder.trimmed().isEmpty())
        return QString();
    const QString file = otoVergiDosyasi(folder, year);
    if (file.isEmpty() || !DbFiles::exists(file)) {
        const QString text = QStringLiteral("Otomasyon '") + QString::number(year) + QStringLiteral("' dosyası bulunamadı!");
        if (history) {
            history->add(text);
        } else {
            qx::MessageRequest req;
            req.text = text;
            req.timeoutSeconds = 2;
            req.source = QStringLiteral("MdlQuxorGenel");
            qx::showMessage(req);
        }
        return QString();
    }
    return ServiceDb::value(ServiceDb::resolve(ServiceDb::DbRef(file)),
                            QStringLiteral("SELECT Kodu FROM Vergi_Turleri WHERE ( Entegrasyon = ? ) "), {int(OtoAphb)}, 1)
        .toString();
}

bool OTO_KasaHareketKayit(qint32 &rowId, const QString &mukKod, const QString &vrgKod, const QVariant &tarih, qint32 ba,
                          double tutar, qint32 tipi, const QString &evrakNo, const QString &aciklama, const QString &o1,
                          const QString &o2, const QString &o3, qint32 otomatik, bool, const ServiceDb::Connection &given)
{
    QX_TRACE("MdlQuxorGenel", "OTO_KasaHareketKayit");
    if (tutar <= 0)
        return false;
    const ServiceDb::Connection cn = otoCn(given);
    if (!cn)
        return false;
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive())
        return false;
    bool exists = false;
    if (rowId != 0) {
        bool ok = false;
        const QVariant n = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM Kasa_Hareket WHERE ( RowID = ? ) "),
                                            {rowId}, 1, 0, &ok);
        if (!ok)
            return false;
        exists = n.toLongLong() > 0;
    }
    qint32 id = rowId;
    if (!exists) {
        const RowId next = glYeniRowID(kKasaCounter, cn);
        if (!next.ok())
            return false;
        id = next.id;
    }
    const QVariantList values{mukKod, vrgKod, tipi, double(stockDay(tarih)), evrakNo, aciklama, ba, gf_dbl_round(tutar, 2),
                              o1, o2, o3, otomatik, id};
    const bool written = exists
        ? ServiceDb::exec(cn, QStringLiteral("UPDATE Kasa_Hareket SET [Mükellef Kodu] = ?, [Vergi Kodu] = ?, Tipi = ?, "
                                             "Tarih = ?, [Evrak No] = ?, [Açıklama] = ?, BA = ?, Tutar = ?, [Özel Kod 1] = ?, "
                                             "[Özel Kod 2] = ?, [Özel Kod 3] = ?, Otomatik = ? WHERE ( RowID = ? )"),
                          values)
        : ServiceDb::exec(cn, QStringLiteral("INSERT INTO Kasa_Hareket ( [Mükellef Kodu], [Vergi Kodu], Tipi, Tarih, [Evrak No], "
                                             "[Açıklama], BA, Tutar, [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], Otomatik, RowID ) "
                                             "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                          values);
    if (!written || !tx.commit())
        return false;
    rowId = id;
    return true;
}

bool OTO_CariHareketKayit(qint32 &rowId, const QString &mukKod, const QString &vrgKod, const QVariant &tarih, qint32 tipi,
                          qint32 ba, double cariTutar, double kasaTutar, qint32 kasaHrktTip, const QString &evrakNo,
                          const QString &aciklama, const QString &o1, const QString &o2, const QString &o3, qint32 otomatik,
                          const ServiceDb::Connection &given)
{
    QX_TRACE("MdlQuxorGenel", "OTO_CariHareketKayit");
    if (cariTutar <= 0)
        return false;
    if (mukKod.trimmed().isEmpty()) {
        otoShow(QStringLiteral("Mükellef kodu olmayan cari hareket kaydedilemez."));
        return false;
    }
    // An automatic carry-over posting belongs to the client of the year before.
    const QString code = otoRegistered(mukKod, mdlQuxorDB::puYil_int() - (otomatik == 1 ? 1 : 0));
    if (code.isEmpty()) {
        otoShow(QStringLiteral("'%1' kodlu mükellef kaydı bulunamadı; cari hareket kaydedilmedi.").arg(mukKod));
        return false;
    }
    const ServiceDb::Connection cn = otoCn(given);
    if (!cn) {
        otoShow(QStringLiteral("Cari hesap dosyası açılamadı; cari hareket kaydedilmedi."));
        return false;
    }
    const auto failed = [](const QString &why) {
        otoShow(QStringLiteral("Cari hareket kaydedilemedi, kasa hareketi de yazılmadı.") +
                (why.isEmpty() ? QString() : QStringLiteral("\n") + why));
        return false;
    };
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive())
        return failed(QString());
    qint32 kasaRowId = 0;
    bool exists = false;
    if (rowId != 0) {
        const ServiceDb::Rows r =
            ServiceDb::query(cn, QStringLiteral("SELECT KasaRowId FROM Cari_Hareket WHERE ( RowID = ? ) "), {rowId});
        if (!r.ok)
            return failed(r.error);
        exists = !r.rows.isEmpty();
        if (exists)
            kasaRowId = r.rows.front().value(0).toInt();
    }
    qint32 id = rowId;
    if (!exists) {
        const RowId next = glYeniRowID(kCariCounter, cn);
        if (!next.ok())
            return failed(next.error);
        id = next.id;
    }
    if (kasaTutar > 0) {
        if (!OTO_KasaHareketKayit(kasaRowId, code, vrgKod, tarih, ba == 0 ? 1 : 0, kasaTutar, kasaHrktTip, evrakNo,
                                  aciklama, o1, o2, o3, 0, true, cn))
            return failed(QString());
    } else if (kasaRowId != 0) {
        if (!OTO_KasaHareketSil(kasaRowId, cn, true))
            return failed(QString());
        kasaRowId = 0;
    }
    const QVariantList values{code, double(stockDay(tarih)), evrakNo, aciklama, tipi, ba, gf_dbl_round(cariTutar, 2), o1, o2,
                              o3, kasaRowId, kasaHrktTip, otomatik, id};
    QString error;
    const bool written = exists
        ? ServiceDb::exec(cn, QStringLiteral("UPDATE Cari_Hareket SET [Mükellef Kodu] = ?, Tarih = ?, [Evrak No] = ?, "
                                             "[Açıklama] = ?, Tipi = ?, BA = ?, Tutar = ?, [Özel Kod 1] = ?, [Özel Kod 2] = ?, "
                                             "[Özel Kod 3] = ?, KasaRowId = ?, [Karşılık] = ?, Otomatik = ? WHERE ( RowID = ? )"),
                          values, &error)
        : ServiceDb::exec(cn, QStringLiteral("INSERT INTO Cari_Hareket ( [Mükellef Kodu], Tarih, [Evrak No], [Açıklama], Tipi, "
                                             "BA, Tutar, [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], KasaRowId, [Karşılık], "
                                             "Otomatik, RowID ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                          values, &error);
    if (!written)
        return failed(error);
    if (!tx.commit())
        return failed(QString());
    rowId = id;
    return true;
}

bool OTO_KasaHareketSil(qint32 rowId, const ServiceDb::Connection &given, bool)
{
    QX_TRACE("MdlQuxorGenel", "OTO_KasaHareketSil");
    const ServiceDb::Connection cn = otoCn(given);
    if (!cn)
        return false;
    ServiceDb::Transaction tx(cn);
    return tx.isActive() &&
           ServiceDb::exec(cn, QStringLiteral("DELETE FROM Kasa_Hareket WHERE ( RowID = ? ) "), {rowId}) && tx.commit();
}

bool OTO_CariHareketSil(qint32 rowId, const ServiceDb::Connection &given, bool log)
{
    QX_TRACE("MdlQuxorGenel", "OTO_CariHareketSil");
    if (rowId == 0)
        return true;
    const ServiceDb::Connection cn = otoCn(given);
    if (!cn)
        return false;
    ServiceDb::Transaction tx(cn);
    const ServiceDb::Rows r =
        ServiceDb::query(cn, QStringLiteral("SELECT KasaRowId FROM Cari_Hareket WHERE ( RowID = ? ) "), {rowId});
    const qint32 kasa = r.ok && !r.rows.isEmpty() ? r.rows.front().value(0).toInt() : 0;
    QString error;
    if (!tx.isActive() || !r.ok ||
        !ServiceDb::exec(cn, QStringLiteral("DELETE FROM Cari_Hareket WHERE ( RowID = ? ) "), {rowId}, &error) ||
        (kasa != 0 && !OTO_KasaHareketSil(kasa, cn, log)) || !tx.commit()) {
        otoShow(QStringLiteral("Cari hareket silinemedi; kasa hareketi de yerinde bırakıldı.") +
                (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
        return false;
    }
    return true;
}

}  // namespace MdlQuxorGenel
