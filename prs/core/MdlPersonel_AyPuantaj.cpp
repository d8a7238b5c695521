/*
 * Works in two stages that must run in order. The first selects an employer's year file as the
 * global module context and builds the QUERY_Isci view on its connection. The second reads
 * employee codes from that view and passes each one through prepare, calculate and, if asked,
 * store. All of the second stage runs inside one transaction, so the employees succeed or fail
 * together.
 */
#include "prs/core/MdlPersonel_AyPuantaj.h"

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Hesap.h"
#include "prs/core/MdlPersonel_PuanHazirla.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MessageHistory.h"

#include <QtCore/QFileInfo>

namespace MdlPersonel {

ServiceDb::Connection puIsverenAyAc(const QString &folder, const QString &yearFile, int month, QString *error)
{
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return ServiceDb::Connection();
    };
    mdldftrbynconst::setModuleKind(4);
    mdlQuxorDB::setModuleKind(4);
    // A relative name is resolved under module kind 4, the kind just set above; an absolute path
    // is taken as it stands. A missing end slash is added before the folder is set.
    const QString dir = QFileInfo(folder).isAbsolute() ? folder : mdlQuxorDB::puMukDirOf_str(4, folder);
    if (dir.isEmpty() || !mdlQuxorDB::puMukDirSet(dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/'))
        || !mdlQuxorDB::puMukDosSet(yearFile))
        return fail(QStringLiteral("İşveren klasörü ya da yıl dosyası bulunamadı: %1 %2").arg(folder, yearFile));
    const ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(1);
    if (!cn)
        return fail(QStringLiteral("Yıl dosyası açılamadı: ") + yearFile);
    bool firmOk = false;
    auto firm = MdlQuxorGenel::gFirmaBilgiEx(ServiceDb::DbRef(), &firmOk);
    if (!firmOk || !firm)
        return fail(QStringLiteral("İşveren bilgileri okunamadı."));
    MdlQuxorGenel::setFirmValues(firm);
    puAktifAyAyarla(qint16(month));
    if (mdlQuxorDB::prPrsROquery(cn) != 0)
        return fail(QStringLiteral("Personel görünümü (QUERY_Isci) kurulamadı."));
    return cn;
}

// `month` only fills the error text here; the preparing calls work without it, so the active month
// must already be set.
bool puAyPuantajHazirla(const ServiceDb::Connection &cn, int month, int mode, const QString &code, bool save,
                        QList<Record> *rows, QStringList *notes, QString *error)
{
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    QString sql = QStringLiteral("SELECT Kodu FROM QUERY_Isci");
    QVariantList params;
    if (!code.isEmpty()) {
        sql += QStringLiteral(" WHERE Kodu = ?");
        params << code;
    }
    sql += QStringLiteral(" ORDER BY Kodu");
    const ServiceDb::Rows codes = ServiceDb::query(cn, sql, params);
    if (!codes.ok)
        return fail(QStringLiteral("Personel okunamadı: ") + codes.error);
    ServiceDb::Transaction unit(cn);
    if (!unit.isActive())
        return fail(QStringLiteral("İşlem başlatılamadı: ") + unit.error());
    quxor::MessageHistoryList history;
    for (const QVariantList &c : codes.rows) {
        const QString employee = c.at(0).toString();
        Record row;
        HesapKayitlari records;
        QString why;
        // The calculation runs only on a row that was prepared; either step leaves its reason in
        // `why`.
        const bool ok = puPuanRsHazirla_bln(employee, mode, false, &row, 1, cn, 0, ServiceDb::Connection(), &history, &why)
                        && puPuanRsIsle_bln(row, 0, records, cn, &history, &why);
        // Notes are handed over before the failure check, so those of the failing employee reach
        // the caller too. Clearing the history keeps them from being repeated for the next
        // employee.
        if (notes)
            *notes << history.texts;
        history.texts.clear();
        if (!ok)
            return fail(QStringLiteral("%1 kodlu personelin %2. ay puantajı hazırlanamadı: %3").arg(employee).arg(month).arg(why));
        if (save && !puPuantajKaydet(cn, row, &why))
            return fail(why);
        if (rows)
            rows->append(row);
    }
    // Without `save` the unit is never committed.
    if (save && !unit.commit())
        return fail(QStringLiteral("Kaydedilemedi: ") + unit.error());
    return true;
}

}  // namespace MdlPersonel
