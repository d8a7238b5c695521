#include "prs/core/MdlPersonel_Hizmet.h"

#include "prs/core/MdlPersonel_Donem.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "common/services/MdlQuxorGenel_Utilities.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace MdlPersonel {

namespace {

qint16 g_yonlendirKodu = 0;

struct SicilPart {
    const char *name;
    int width;
};
// Table order: seven main parts, the check part, the intermediary code.
const SicilPart kSicilParts[] = {{"( SSK SİCİL NO ) M", 1},       {"( SSK SİCİL NO ) İş Kolu", 4},
                                 {"( SSK SİCİL NO ) Yeni", 2},    {"( SSK SİCİL NO ) Eski", 2},
                                 {"( SSK SİCİL NO ) Sıra No", 7}, {"( SSK SİCİL NO ) İl", 3},
                                 {"( SSK SİCİL NO ) İlçe", 2},    {"( SSK SİCİL NO ) Kontrol", 2},
                                 {"( SSK SİCİL NO ) Aracı Kodu", 3}};

}  // namespace

qint16 YonlendirKodu() { return g_yonlendirKodu; }
void setYonlendirKodu(qint16 code) { g_yonlendirKodu = code; }

bool puDepEnable_bln(const ClsVals *firm, int year)
{
    if (!firm || firm->value(QStringLiteral("Entegrasyon")).toInt() != 3)
        return false;
    const QString linked = firm->value(QStringLiteral("Bağlantılı Firma")).toString().trimmed();
    if (linked.isEmpty())
        return false;
    const QString path = mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_muhasebe/") + linked + u'/'
                         + QString::number(year) + QStringLiteral("muh.wdb");
    qx::DbStatus st;
    return DbFiles::exists(path, &st);
}

QString puIsverenAnahtar_str() { return mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str(); }

EmployerSwitch puIsverenSecimUygula(const EmployerChoice &choice, const QString &before, qint16 monthBefore,
                                    const std::function<void(qint16)> &writeBack)
{
    QX_TRACE("MdlPersonel", "puIsverenSecimUygula");
    EmployerSwitch out;
    const bool chosen = choice.tag == QStringLiteral("Mükellef Seçildi");
    if (chosen) {
        mdlQuxorDB::puYilSet(choice.year);
        if (!mdlQuxorDB::puMukDirSet(choice.mukDir) || !mdlQuxorDB::puMukDosSet(choice.mukDos)) {
            out.ok = false;
            out.error = QStringLiteral("İşveren klasörü seçilemedi: ") + choice.mukDir + choice.mukDos;
            return out;
        }
    } else if (!choice.tag.isEmpty()) {
        return out;  // "Sonlandır" and a missing folder change nothing
    }
    const bool keyChanged = puIsverenAnahtar_str() != before;
    if (!chosen && !keyChanged)
        return out;
    if (keyChanged) {
        out.changed = true;
        if (chosen)
            mdlQuxorDB::puMukIncFilesDelete();
    }
    if (chosen) {
        const QString pdf = mdlQuxorDB::puMukPdfDir_str();
        if (!pdf.isEmpty() && !QFileInfo(pdf).isDir())
            QDir().mkpath(pdf);
    }
    bool ok = false;
    auto firm = MdlQuxorGenel::gFirmaBilgiEx(ServiceDb::DbRef(), &ok);
    if (!ok || !firm) {
        MdlQuxorGenel::setFirmValues(nullptr);
        out.ok = false;
        out.error = QStringLiteral("İşveren bilgileri (PRS_Firma) okunamadı: ") + mdlQuxorDB::puMukDir_str()
                    + mdlQuxorDB::puMukDos_str();
        return out;
    }
    MdlQuxorGenel::setFirmValues(firm);
    out.firmLoaded = true;
    (void)puAktifAyDegistir(chosen ? choice.month : monthBefore, writeBack);
    if (chosen)
        out.statusText = choice.statusText;
    return out;
}

QString puIsverenSicilno_str(const ClsVals *firm, const QString &separator, bool withMain, bool withCheck,
                             bool withIntermediary)
{
    QStringList parts;
    for (int i = 0; i < 9; ++i) {
        if ((i < 7 && !withMain) || (i == 7 && !withCheck) || (i == 8 && !withIntermediary))
            continue;
        const SicilPart &p = kSicilParts[i];
        const QString v = firm ? firm->value(QString::fromUtf8(p.name)).toString().trimmed() : QString();
        bool number = false;
        const qlonglong n = v.toLongLong(&number);
        parts << QString::number(number ? n : 0).rightJustified(p.width, u'0');
    }
    return parts.join(separator);
}

QString puPdksTnmValue_str(const ServiceDb::DbRef &database, bool firstPart, bool *ok)
{
    bool read = false;
    const QString v = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("PDKS"), QStringLiteral("FIELDS"),
                                              MdlQuxorGenel::PrmGivenDatabase, QString(), database, &read)
                          .toString();
    if (ok)
        *ok = read;
    if (!read || v.isEmpty())
        return QString();
    const QStringList parts = v.split(u'|');
    return firstPart ? parts.value(0) : parts.value(1);
}

BranchList puVlistRestoreSKol_str()
{
    BranchList out;
    const ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(2);
    if (!cn) {
        out.error = QStringLiteral("Ortak veri dosyası açılamadı.");
        return out;
    }
    const QString word = pu5510after_bln() ? QStringLiteral("%after%") : QStringLiteral("%before%");
    const ServiceDb::Rows r = ServiceDb::query(
        cn, QStringLiteral("SELECT RowId FROM PRS_XXSigortaKolTip WHERE ( fld_00_5510æ LIKE ? ) ORDER BY RowId"), {word});
    if (!r.ok) {
        out.error = QStringLiteral("Sigorta kolları okunamadı: ") + r.error;
        return out;
    }
    out.text = QStringLiteral("{0}");
    for (const QVariantList &row : r.rows)
        out.text += u'{' + QString::number(row.value(0).toLongLong()) + u'}';
    out.ok = true;
    return out;
}

bool puVlistSKolVisible(const QString &branchText, const QVariant &itemValue)
{
    return branchText.contains(u'{' + QString::number(itemValue.toLongLong()) + u'}');
}

bool puVlistRestoreSKol(QList<BranchItem> &items)
{
    const BranchList list = puVlistRestoreSKol_str();
    if (!list.ok)
        return false;
    for (BranchItem &it : items)
        it.visible = puVlistSKolVisible(list.text, it.value);
    return true;
}

double prDvCarpan_dbl(const ServiceDb::DbRef &cn)
{
    const ServiceDb::Connection c = ServiceDb::resolve(cn);
    if (!c)
        return -1;
    const ServiceDb::Rows r = ServiceDb::query(
        c, QStringLiteral("SELECT DISTINCT [İndirim Kanunu], [Sigorta Kolu] FROM PRS_Puantaj "
                          "WHERE ( [Ait Olduğu Ay] = ? ) AND ( [Sigorta Kolu] > 0 )"),
        {int(MdlQuxorGenel::MinMaxDate().month)});
    return r.ok ? double(r.rows.size()) : -1;
}

QString puDbYolParca_str(const ServiceDb::Connection &cn, int mode)
{
    if (!cn)
        return QString();
    QString folder = QFileInfo(cn->path()).path();
    while (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        folder.chop(1);
    QString name = folder.mid(std::max(folder.lastIndexOf(u'/'), folder.lastIndexOf(u'\\')) + 1);
    if (mode == 0)
        return name;
    const int dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name = name.left(dot);
    return mdlOlmazsaOlmaz::gsConv_Turkish_English(MdlQuxorGenel::gsFileNamePart_Repair(name), true);
}

QString puNetBrutBes_str()
{
    return MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("PERSONEL"), QStringLiteral("NetBrut_BES"),
                                   MdlQuxorGenel::PrmTaxpayerYear, QStringLiteral("dahil"))
        .toString();
}

bool puNetBrutBesKaydet(const QString &text)
{
    const QString last = text.right(5);
    const QString v = last == QLatin1String("dahil") || last == QLatin1String("haric") ? last : QStringLiteral("haric");
    bool ok = false;
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("PERSONEL"), QStringLiteral("NetBrut_BES"),
                                  MdlQuxorGenel::PrmTaxpayerYear, v, ServiceDb::DbRef(), &ok);
    return ok;
}

bool puIstirahatCalistiKaydet(double value)
{
    bool ok = false;
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("PERSONEL"), QStringLiteral("istirahatCalisti"),
                                  MdlQuxorGenel::PrmCommonDefinitions, QString::number(value, 'g', 15),
                                  ServiceDb::DbRef(), &ok);
    return ok;
}

int puEGirisCikisCheck_int()
{
    return MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("PERSONEL"), QStringLiteral("EGirisCikisCheck"),
                                   MdlQuxorGenel::PrmTaxpayerYear, 1)
        .toInt();
}

const QStringList &puFirmaSifreAlanlari()
{
    static const QStringList fields = {QStringLiteral("Sistem Şifresi"), QStringLiteral("İşyeri Şifresi"),
                                       QStringLiteral("İşkur Şifre"), QStringLiteral("mail password")};
    return fields;
}

bool puFirmaSifreYaz(const ServiceDb::DbRef &yearDb, const QString &field, const QString &plain)
{
    if (!puFirmaSifreAlanlari().contains(field))
        return false;
    const QString sealed = MdlQuxorGenel::gs_xxx_sifreYaz(plain);
    if (!plain.isEmpty() && sealed.isEmpty())
        return false;  // no cipher: never store the clear text
    const ServiceDb::Connection cn = ServiceDb::resolve(yearDb);
    if (!cn)
        return false;
    return ServiceDb::exec(cn, QStringLiteral("UPDATE PRS_Firma SET [") + field + QStringLiteral("] = ?"), {sealed});
}

QString puFirmaSifreOku(const ServiceDb::DbRef &yearDb, const QString &field, bool *ok)
{
    if (ok)
        *ok = false;
    if (!puFirmaSifreAlanlari().contains(field))
        return QString();
    const ServiceDb::Connection cn = ServiceDb::resolve(yearDb);
    if (!cn)
        return QString();
    bool read = false;
    const QVariant v =
        ServiceDb::value(cn, QStringLiteral("SELECT TOP 1 [") + field + QStringLiteral("] FROM PRS_Firma"), {}, 0, 0, &read);
    if (!read)
        return QString();
    if (ok)
        *ok = true;
    return MdlQuxorGenel::gs_xxx_sifreCoz(v.toString());
}

}  // namespace MdlPersonel
