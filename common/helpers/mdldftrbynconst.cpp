#include "common/helpers/mdldftrbynconst.h"

#include <QtCore/QDate>
#include <QtCore/QMutex>
#include <atomic>

namespace mdldftrbynconst {

namespace {
std::atomic<int> g_moduleKind{KindMainProgram};

struct ConstProviders
{
    QMutex lock;
    std::function<int()> workingYear;
    std::function<int()> smUserExists;
};
ConstProviders &constProviders()
{
    static ConstProviders p;
    return p;
}
}  // namespace

ModuleInfo moduleInfo(int kind)
{
    switch (kind) {
    case 0:
    case KindMainProgram:
        return {kind, QString(), QString(), QString(), QString(), QString(), QString(), 0};
    case KindIsletme:
        return {kind, QStringLiteral("İşletme"), QStringLiteral("İşletme Defteri"), QStringLiteral("_data/_isletme/"),
                QStringLiteral(".isl"), QStringLiteral("isl.wdb"), QStringLiteral("_isl_mukliste.xml"), 1};
    case KindMuhasebe:
        return {kind, QStringLiteral("Muhasebe"), QStringLiteral("Genel Muhasebe"), QStringLiteral("_data/_muhasebe/"),
                QStringLiteral(".muh"), QStringLiteral("muh.wdb"), QStringLiteral("_muh_mukliste.xml"), 2};
    case KindPersonel:
        return {kind, QStringLiteral("Personel"), QStringLiteral("Personel Takip"), QStringLiteral("_data/_personel/"),
                QStringLiteral(".prs"), QStringLiteral("prs.wdb"), QStringLiteral("_prs_mukliste.xml"), 4};
    case KindSMDefter:
        return {kind, QStringLiteral("SMDefter"), QStringLiteral("S.M.Defteri"), QStringLiteral("_data/_smdefter/"),
                QStringLiteral(".smd"), QStringLiteral("smd.wdb"), QStringLiteral("_smd_mukliste.xml"), 8};
    case KindOtomasyon:
        return {kind, QStringLiteral("Otomasyon"), QStringLiteral("Otomasyon"), QStringLiteral("_data/_otomasyon/"),
                QStringLiteral(".oto"), QStringLiteral("vergioto.wdb"), QStringLiteral("_oto_mukliste.xml"), 16};
    default:
        return {};
    }
}

void setModuleKind(int kind)
{
    if (kind >= KindMainProgram && kind <= KindOtomasyon)
        g_moduleKind.store(kind);
}

int gf_int_moduleKind() { return g_moduleKind.load(); }

QString moduleNameOf(int kind) { return moduleInfo(kind).name; }

QString gf_str_moduleName() { return moduleNameOf(gf_int_moduleKind()); }

namespace {
QString constBracket(const char *name, bool bracket)
{
    const QString n = QString::fromUtf8(name);
    return bracket ? QLatin1Char('[') + n + QLatin1Char(']') : n;
}
}  // namespace

QString gf_str_tableName(int code, bool bracket)
{
    switch (code) {
    case 22: return constBracket("tbl_smd_gelirMacæ", bracket);
    case 23: return constBracket("tbl_smd_gelirDacæ", bracket);
    case 24: return constBracket("tbl_smd_giderMacæ", bracket);
    case 25: return constBracket("tbl_smd_giderDacæ", bracket);
    case 30: return constBracket("tbl_cariCrdæ", bracket);
    case 34: return constBracket("SMD_firma", bracket);
    case 39: return constBracket("tbl_smdGdrWizardæ", bracket);
    case 40: return constBracket("tbl_smdGlrWizardæ", bracket);
    case 45: return constBracket("tbl_isl_gelirMacæ", bracket);
    case 46: return constBracket("tbl_isl_gelirDacæ", bracket);
    case 47: return constBracket("tbl_isl_giderMacæ", bracket);
    case 48: return constBracket("tbl_isl_giderDacæ", bracket);
    case 49: return constBracket("tbl_islGdrWizardæ", bracket);
    case 50: return constBracket("tbl_islGlrWizardæ", bracket);
    case 51: return constBracket("ISL_firma", bracket);
    default: return QString();
    }
}

QString gf_str_fieldName(int code, bool bracket)
{
    switch (code) {
    case 0: return constBracket("fld_00_refæ", bracket);
    case 1: return constBracket("fld_01_refæ", bracket);
    case 2: return constBracket("fld_00_adoNameæ", bracket);
    case 3: return constBracket("id", bracket);
    case 4: return constBracket("fld_00_whereæ", bracket);
    case 5: return constBracket("fld_02_idæ", bracket);
    case 6: return constBracket("fld_00_jsonNameæ", bracket);
    case 7: return constBracket("fld_02_versiyonæ", bracket);
    default: return QString();
    }
}

void setWorkingYearProvider(std::function<int()> provider)
{
    QMutexLocker l(&constProviders().lock);
    constProviders().workingYear = std::move(provider);
}

int workingYear()
{
    std::function<int()> p;
    {
        QMutexLocker l(&constProviders().lock);
        p = constProviders().workingYear;
    }
    const int y = p ? p() : 0;
    return y > 0 ? y : QDate::currentDate().year();
}

int gf_int_yearVs2018(int year)
{
    const int y = year == 0 ? workingYear() : year;
    return y < 2018 ? -1 : (y == 2018 ? 0 : 1);
}

void setSmUserExistsProvider(std::function<int()> provider)
{
    QMutexLocker l(&constProviders().lock);
    constProviders().smUserExists = std::move(provider);
}

int gf_int_smUserExists()
{
    std::function<int()> p;
    {
        QMutexLocker l(&constProviders().lock);
        p = constProviders().smUserExists;
    }
    return p && p() ? 1 : 0;
}

}  // namespace mdldftrbynconst
