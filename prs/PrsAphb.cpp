#include "prs/PrsAphb.h"

#include "prs/core/MdlPrsAphb.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/Messages.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "ui/dialogs/ClsMssgHstry.h"
#include "ui/forms/WindowKit.h"

#include <QtCore/QDir>
#include <QtWidgets/QWidget>

namespace MdlPersonel {

void puAphbXmlOlustur(QWidget *owner, int integration)
{
    const QString title = QStringLiteral("Aylık Prim Hizmet Belgesi XML");
    const qx::Messages say(owner ? owner->objectName() : QString(), title);
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (!cn) {
        (void)say.say(QStringLiteral("İşveren yıl dosyası açılamadı.\r\nXML oluşturulamadı."), qx::IconCritical);
        return;
    }
    // The name part: the folder that holds the employer's year file.
    QString folder = QDir::cleanPath(mdlQuxorDB::puMukDir_str());
    const QString namePart = folder.section(u'/', -1);
    QStringList history;
    QString path, why;
    MdlPrsRapor::AphbSonuc result;
    {
        WindowKit::BusyCursor busy;
        result = MdlPrsRapor::ps_xxx_aphb_new(
            cn, MdlQuxorGenel::firmValues().get(), mdlQuxorDB::puYil_int(), MdlQuxorGenel::MinMaxDate().month, namePart,
            mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_e-bildirge/"),
            [&say](const QString &) {
                return say.sayTitled(QStringLiteral("Uyarı!.."),
                                     QStringLiteral("Böyle bir dosya zaten var.\r\nDevam ederseniz üzerine yazılacak. Emin misiniz?"),
                                     qx::IconExclamation, qx::MsgYesNo, 2)
                       == qx::ResYes;
            },
            history, &path, &why, integration);
    }
    if (!why.isEmpty())
        history << why;
    switch (result) {
    case MdlPrsRapor::AphbYazildi:
        (void)say.say(QStringLiteral("XML dosyası başarıyla kaydedildi."), qx::IconNone, qx::MsgOk, 0, 2);
        break;
    case MdlPrsRapor::AphbPersonelYok:
        (void)say.say(QStringLiteral("Dönem içerisinde çalışan personel yok.\r\nXML oluşturulmadı."), qx::IconExclamation);
        break;
    default:
        (void)say.say(QStringLiteral("XML oluşturulamadı."), qx::IconCritical);
        break;
    }
    if (!history.isEmpty()) {
        ClsMssgHstry shown;
        for (const QString &line : history)
            shown.mssgAdd(line);
        shown.mssgShowList(title);
    }
}

}  // namespace MdlPersonel
