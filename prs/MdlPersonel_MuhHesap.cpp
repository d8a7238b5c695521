#include "prs/MdlPersonel_MuhHesap.h"

#include "common/data/broker/PathNames.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlTracing.h"
#include "ui/services/LedgerAccountPicker.h"

namespace MdlPersonel {

QString puMuhBagliKlasor_str(const QString &linkedCompany)
{
    // The employer keeps the list's folder name, its ".muh" included.
    const QString name = linkedCompany.trimmed();
    return PathNames::isSafeName(name) ? mdlQuxorDB::puModulDir_str(3) + name + u'/' : QString();
}

QString puMuhYilDosya_str(int year) { return QString::number(year) + mdlQuxorDB::puModulDbFile_str(3); }

QString puMuhHesapKod_str(const QString &code, const QString &folder, const QString &yearFile, CtlForm *chrome)
{
    QX_TRACE("MdlPersonel", "puMuhHesapKod_str");
    return LedgerAccountPicker::pick(code, folder, yearFile, chrome,
                                     {QStringLiteral("ilgili mükellef bulunamıyor."),
                                      QStringLiteral("ilgili mükellefin yıl dosyası bulunamadı."),
                                      QStringLiteral("Personel")});
}

}  // namespace MdlPersonel
