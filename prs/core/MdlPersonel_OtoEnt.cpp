/*
 * Finds the office folder and client code behind an employer's linked ledger company. The lookup
 * goes from the link kind to the company's folder, then to its file for the working year, and
 * stops with a message at the first one missing.
 */
#include "prs/core/MdlPersonel_OtoEnt.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/PathNames.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/ClsVals.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_OfficePostings.h"

namespace MdlPersonel {

namespace {

// With a history the text is collected there and no box appears.
void otoEntSay(quxor::MessageHistory *history, const QString &text)
{
    if (history) {
        history->add(text);
        return;
    }
    qx::MessageRequest r;
    r.text = text;
    r.timeoutSeconds = 1;
    r.source = QStringLiteral("MdlPersonel");
    (void)qx::showMessage(r);
}

}  // namespace

long puOtoEntInfo_lng(const ClsVals &employer, QString &folder, QString &code, quxor::MessageHistory *history)
{
    QX_TRACE("MdlPersonel", "puOtoEntInfo_lng");
    // Cleared first, so that any early return leaves both texts empty and a caller never sees
    // values from an earlier call.
    folder.clear();
    code.clear();
    const int kind = employer.value(QStringLiteral("Entegrasyon")).toInt();
    const QString company = employer.value(QStringLiteral("Bağlantılı Firma")).toString().trimmed();
    if ((kind != 2 && kind != 3 && kind != 5) || company.isEmpty())
        return 0;
    // A linked name that is no plain folder name reaches no folder.
    const QString dir = PathNames::isSafeName(company) ? mdlQuxorDB::puModulDir_str(kind) + company + u'/' : company;
    // The name is tested again here because an unsafe one was left without a module folder in
    // `dir`; it is then used only in the message and not looked up.
    if (!PathNames::isSafeName(company) || !DbFiles::folderExists(dir)) {
        otoEntSay(history, dir + QStringLiteral(" dizini bulunamıyor!.."));
        return 0;
    }
    const QString file = QString::number(mdlQuxorDB::puYil_int()) + mdlQuxorDB::puModulDbFile_str(kind);
    if (!DbFiles::exists(dir + file)) {
        otoEntSay(history, dir + QStringLiteral(" dizininde '") + file + QStringLiteral("' dosyası bulunamıyor!.."));
        return 0;
    }
    // Read into local texts, so a failing `EntInfoOf` (a result other than 0) cannot leave half an
    // answer in `folder` and `code`.
    QString f, c;
    const quint8 engine = mdlDBVersion::engine() == qx::DbEngine::Postgres ? 1 : 0;
    if (MdlQuxorGenel::EntInfoOf(kind, engine, dir, file, f, c) == 0) {
        folder = f;
        code = c;
    }
    return 0;
}

void puOtoEntInfoBind() { MdlQuxorGenel::setOtoEntInfoHandler(&puOtoEntInfo_lng); }

}  // namespace MdlPersonel
