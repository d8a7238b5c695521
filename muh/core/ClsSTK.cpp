/*
 * Holds the values of one stock movement, cleaned and rounded by its setters, and appends them to
 * STK_Hareket on the record's connection. Save takes a row id from ref(), gives it up and writes
 * the row, so another Save with the same values makes another row. The other values stay until
 * they are set again. Delete works from the line id it is given and leaves the pending values
 * alone.
 */
#include "muh/core/ClsSTK.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "muh/core/MuhDb.h"

qx::DbConnectionPtr ClsSTK::CN()
{
    if (!cn_)
        cn_ = mdlQuxorDB::puCn_ado(1);
    return cn_;
}

void ClsSTK::setYD_Ref(const QVariant &lineId) { ydRef_ = qx::isEmptyOrNull(lineId) ? 0 : lineId.toInt(); }
void ClsSTK::setBA(const QVariant &v) { ba_ = qx::isEmptyOrNull(v) ? 0 : v.toInt(); }
void ClsSTK::setIade(const QVariant &v) { iade_ = qx::isEmptyOrNull(v) ? false : mdlMainLibrary::gf_bln_toBoolean(v); }
void ClsSTK::setTip(const QVariant &v) { tip_ = qx::isEmptyOrNull(v) ? 1 : v.toInt(); }

void ClsSTK::setKod(const QVariant &v)
{
    // Cut to 25 characters after trimming, as journalStockCode does for the cards of an import.
    kod_ = qx::isEmptyOrNull(v) ? QString() : v.toString().trimmed().left(25);
}

double ClsSTK::RoundBRM(const QVariant &v)
{
    return mdlMainLibrary::gf_dbl_round(mdlMainLibrary::gf_dbl_toDouble(v), 4);
}

double ClsSTK::RoundTTL(const QVariant &v)
{
    return mdlMainLibrary::gf_dbl_round(mdlMainLibrary::gf_dbl_toDouble(v), 2);
}

qint32 ClsSTK::ref()
{
    if (ref_ == 0) {
        const qx::DbConnectionPtr cn = CN();
        if (!cn) {
            last_ = qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
            return 0;
        }
        ref_ = qint32(cn->reserveId(QStringLiteral("(R)STK_Hareket"), &last_));
    }
    return ref_;
}

bool ClsSTK::Delete(qint32 lineId)
{
    QX_TRACE("ClsSTK", "Delete");
    return MuhDb::exec(CN(), QStringLiteral("DELETE FROM STK_Hareket WHERE ( [KayıtId] = ? )"), {lineId}, &last_);
}

qint32 ClsSTK::Save()
{
    QX_TRACE("ClsSTK", "Save");
    if (kod_.isEmpty()) {
        ref_ = 0;
        return 0;
    }
    const qint32 id = ref();
    // Given up before the insert, so a failed insert does not leave its id for the next Save.
    ref_ = 0;
    if (id <= 0)
        return -1;
    if (!MuhDb::exec(CN(),
                     QStringLiteral("INSERT INTO STK_Hareket ( RowId, [KayıtId], Kod, BA, [Birim Fiyat], Miktar, Tip, "
                                    "[Toplam Tutar], [İade] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                     {id, ydRef_, kod_, ba_, bFiyat_, miktar_, tip_, tutarT_, MuhDb::flag(iade_)}, &last_))
        return -1;
    return id;
}
