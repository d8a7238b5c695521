#include "qxrforms/beyan/core/BeyanAyar.h"

#include "common/helpers/MdlReg.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QLocale>

namespace BeyanAyar {

QList<Damga> damgaBolumleri(int tip)
{
    auto d = [](const char *b, const char *c) { return Damga{QString::fromUtf8(b), QString::fromUtf8(c)}; };
    switch (tip) {
    case 1: return {d("BEYANNAME/STOPAJ", "Stopaj/MuhSgk Vergisi Beyannamesi")};
    case 2: return {d("BEYANNAME/GECICI", "Geçici Vergi Beyannamesi")};
    case 3:
        return {d("BEYANNAME/KURUM", "Kurumlar Vergisi Beyannamesi"),
                d("BEYANNAME/GELIR", "Yıllık Gelir Vergisi Beyannamesi"),
                d("BEYANNAME/KURUM-GELIR/EK-BILANCO", "Ayrıntılı Bilanço"),
                d("BEYANNAME/KURUM-GELIR/EK-GLRTABLO", "Ayrıntılı Gelir Tablosu"),
                d("BEYANNAME/KURUM-GELIR/EK-ISLHSPOZET", "İşletme Hesabı Özeti"),
                d("BEYANNAME/KURUM-GELIR/EK-SMDHSPOZET", "Serbest Meslek Hesabı Özeti")};
    default: return {};
    }
}

std::optional<double> damgaOku(const QString &bolum)
{
    bool ok = true;
    const QVariant v = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, bolum, QStringLiteral("DAMGA_VERGI"),
                                               MdlQuxorGenel::PrmCommonDefinitions, QString(), ServiceDb::DbRef(), &ok);
    if (!ok)
        return std::nullopt;
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return 0.0;
    bool num = false;
    const double d = QLocale::c().toDouble(t, &num);
    return num ? d : 0.0;
}

bool damgaYaz(const QList<std::pair<QString, double>> &tutarlar)
{
    const ServiceDb::Connection cn = ServiceDb::resolve(ServiceDb::DbRef::broker(3));
    if (!cn)
        return false;
    qx::DbStatus st;
    if (!cn->begin(&st))
        return false;
    for (const auto &[bolum, tutar] : tutarlar) {
        bool ok = true;
        MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, bolum, QStringLiteral("DAMGA_VERGI"),
                                MdlQuxorGenel::PrmGivenDatabase, QLocale::c().toString(tutar, 'f', 2),
                                ServiceDb::DbRef(cn), &ok);
        if (!ok) {
            cn->rollback();
            return false;
        }
    }
    if (!cn->commit(&st)) {
        cn->rollback();
        return false;
    }
    return true;
}

QString ayarYolu(const QString &modulAdi) { return modulAdi + QStringLiteral("\\Beyanname"); }

QString otoEntegrasyonAnahtari(int tip) { return QStringLiteral("OtoEntegrasyon_") + QString::number(tip); }

bool otoEntegrasyonOku(int tip, const QString &modulAdi)
{
    if (tip == 5)
        return false;
    const QString yol = ayarYolu(modulAdi);
    const QVariant eski = MdlReg::RegValue(0, yol, QStringLiteral("OtoEntegrasyon"), 1);
    return MdlReg::RegValue(0, yol, otoEntegrasyonAnahtari(tip), eski).toInt() != 0;
}

void otoEntegrasyonYaz(int tip, const QString &modulAdi, bool acik)
{
    MdlReg::RegValue(1, ayarYolu(modulAdi), otoEntegrasyonAnahtari(tip), acik ? 1 : 0);
}

}  // namespace BeyanAyar
