#include "qxrforms/core/MukListExport.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

namespace MukListExport {

const QList<Secim> &secimler()
{
    static const QList<Secim> list = {
        {QStringLiteral("Adı"), QStringLiteral("Adı"), false},
        {QStringLiteral("Soyadı"), QStringLiteral("Soyadı"), false},
        {QStringLiteral("Vergi Daire Kodu"), QStringLiteral("V.D.Kodu"), false},
        {QStringLiteral("Vergi Daire"), QStringLiteral("V.Daire"), false},
        {QStringLiteral("Vergi Sicil No"), QStringLiteral("V.Sicil No"), true},
        {QStringLiteral("TC Kimlik No"), QStringLiteral("TC.Kimlik No"), false},
        {QStringLiteral("Telefon Kod"), QStringLiteral("Telefon Kod"), false},
        {QStringLiteral("Telefon No"), QStringLiteral("Telefon No"), false},
        {QStringLiteral("adres"), QStringLiteral("Adres"), false},
        {QStringLiteral("İl İlçe"), QStringLiteral("İl İlçe"), false},
        {QStringLiteral("Posta Kodu"), QStringLiteral("Posta Kodu"), false},
        {QStringLiteral("E-Posta"), QStringLiteral("E-Posta"), false},
        {QStringLiteral("Faaliyet Kodu"), QStringLiteral("Faaliyet Kodu"), false},
    };
    return list;
}

QString kolonAdi(const QString &key) { return key == QLatin1String("adres") ? QStringLiteral("Adres") : key; }

QString firmaAlani(const QString &key, int moduleKind)
{
    if (key == QLatin1String("Faaliyet Kodu") && moduleKind == 4)
        return QStringLiteral("Faaliyet Kodu(NACE Kodu)");
    return kolonAdi(key);
}

std::shared_ptr<qx::formats::CsvTable> prMukListTablo(int moduleKind, int year, const QStringList &keys,
                                                      const std::function<void(int, int)> &ilerleme)
{
    QX_TRACE_ARGS("MukListExport", "prMukListTablo", gf_str_traceParam("moduleKind", moduleKind),
                  gf_str_traceParam("year", year));
    auto table = std::make_shared<qx::formats::CsvTable>();
    table->setDelimiter(QLatin1Char(';'));
    table->setHasColumnNames(true);
    // Visible taxpayers with a year entry for the chosen year.
    QList<MdlQuxorGenel::MklListEntry> muks;
    for (const MdlQuxorGenel::MklListEntry &e : MdlQuxorGenel::MKLRead(moduleKind)) {
        if (e.hidden)
            continue;
        for (const MdlQuxorGenel::MklListYear &y : e.years)
            if (y.year == year) {
                muks << e;
                break;
            }
    }
    if (ilerleme)
        ilerleme(0, int(muks.size()));
    table->setColumnName(0, QStringLiteral("Açıklama"));
    for (int c = 0; c < keys.size(); ++c)
        table->setColumnName(c + 1, kolonAdi(keys.at(c)));
    const QString dir = mdlQuxorDB::puModulDir_str(moduleKind);
    const QString suffix = mdlQuxorDB::puModulDbFile_str(moduleKind);
    for (const MdlQuxorGenel::MklListEntry &m : muks) {
        const int row = table->rowCount();
        const QString path = dir + m.folder + QLatin1Char('/') + QString::number(year) + suffix;
        const qx::Dictionary firm = MdlQuxorGenel::gFirmaBilgi_dic(path);
        table->setCell(row, 0, m.listName);
        for (int c = 0; c < keys.size(); ++c) {
            const QString field = firmaAlani(keys.at(c), moduleKind);
            table->setCell(row, c + 1, firm.exists(field) ? firm.item(field).toString() : QString());
        }
        if (ilerleme)
            ilerleme(row + 1, int(muks.size()));
    }
    table->sortByColumn(0, true);
    return table;
}

QByteArray prMukListDosya(const qx::formats::CsvTable &table, const QString &user, int moduleKind, int year)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("kullanıcı : ") + user + crlf + QStringLiteral("modül     : ") +
                   mdlQuxorDB::puModulAdi_str(moduleKind) + crlf + QStringLiteral("Yıl       : ") +
                   QString::number(year) + crlf + crlf + table.toCsv(crlf);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool dosyaYaz(const QString &path, const QByteArray &bytes, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("'%1' dosyası yazılamadı: %2").arg(QDir::toNativeSeparators(path), f.errorString());
        return false;
    }
    return true;
}

}  // namespace MukListExport
