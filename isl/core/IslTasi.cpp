#include "isl/core/IslTasi.h"

#include "isl/core/ClsISL.h"
#include "isl/core/IslDefter.h"

#include "common/data/DbUnitOfWork.h"
#include "common/helpers/mdlTracing.h"

namespace IslTasi {

QString tasinabilirSql(int defter)
{
    if (defter == IslDefter::Gider)
        return QStringLiteral("SELECT * FROM [ISL_Gider] WHERE ( [Kontrol] = True ) AND ( [Grup] = 1 ) AND ( [Stok] = False ) "
                              "AND ( [Evrak Tipi] = 1 ) AND ( [RowID] > 0 ) AND ( [Tarih] > ? ) AND ( [KiraID] = 0 )");
    return QStringLiteral("SELECT * FROM [ISL_Gelir] WHERE ( [Kontrol] = True ) AND ( [Grup] = 1 ) AND ( [Stok] = False ) "
                          "AND ( [Tarih] > ? ) AND ( [Evrak Tipi] = 14 )");
}

int kitapTasi(const ServiceDb::Connection &cn, int from, const QList<qint32> &rowIds, qx::DbStatus *status,
              const std::function<bool()> &afterSave)
{
    QX_TRACE("FrmIslTasi", from == IslDefter::Gelir ? "ISLTasi_GelirGider" : "ISLTasi_GiderGelir");
    const auto failed = [status](const QString &text) {
        if (status && status->message.isEmpty())
            status->message = text;
        return -1;
    };
    if (!cn)
        return failed(QStringLiteral("Mükellef yıl dosyası açık değil."));
    const bool toExpense = from == IslDefter::Gelir;
    const QString source = IslDefter::defterTablosu(from);
    qx::DbUnitOfWork unit(cn);
    if (!unit.begin(status))
        return failed(QStringLiteral("Taşıma başlatılamadı."));
    ClsISL w;
    w.setCN(cn);
    int moved = 0;
    for (const qint32 id : rowIds) {
        const ServiceDb::Rows r = ServiceDb::query(
            cn,
            QStringLiteral("SELECT Tarih, [Evrak No], [Açıklama], %1, [Kdv Oran1], [Kdv Tutar1], %2, [Kdv Oran2], [Kdv Tutar2], "
                           "[Özel Kod 1], [Özel Kod 2], [Özel Kod 3], Grup FROM %3 WHERE ( RowID = ? ) AND ( RowID > 0 )")
                .arg(toExpense ? QStringLiteral("[Diğer Gelirler]") : QStringLiteral("Giderler"),
                     toExpense ? QStringLiteral("[Mal Satışları]") : QStringLiteral("[Mal Alış]"), source),
            {id});
        if (!r.ok)
            return failed(r.error);
        if (r.rows.isEmpty())
            continue;
        const QVariantList &v = r.rows.front();
        qint32 made;
        if (toExpense) {
            w.setGD_Tarih(v.value(0));
            w.setGD_No(v.value(1));
            w.setGD_Ack(v.value(2));
            w.setGD_Tutar1(v.value(3));
            w.setGD_Oran1(v.value(4));
            w.setGD_Kdv1(v.value(5));
            w.setGD_Tutar2(v.value(6));
            w.setGD_Oran2(v.value(7));
            w.setGD_Kdv2(v.value(8));
            w.setGD_OKod1(v.value(9));
            w.setGD_OKod2(v.value(10));
            w.setGD_OKod3(v.value(11));
            w.setGD_Grup(v.value(12));
            w.setGD_ETip(1);
            made = w.GD_Save(0, false);
        } else {
            w.setGL_Tarih(v.value(0));
            w.setGL_No(v.value(1));
            w.setGL_Ack(v.value(2));
            w.setGL_Tutar1(v.value(3));
            w.setGL_Oran1(v.value(4));
            w.setGL_Kdv1(v.value(5));
            w.setGL_Tutar2(v.value(6));
            w.setGL_Oran2(v.value(7));
            w.setGL_Kdv2(v.value(8));
            w.setGL_OKod1(v.value(9));
            w.setGL_OKod2(v.value(10));
            w.setGL_OKod3(v.value(11));
            w.setGL_Grup(v.value(12));
            w.setGL_ETip(14);
            made = w.GL_Save(0, false);
        }
        if (made <= 0) {
            if (status)
                *status = w.lastStatus();
            return failed(QStringLiteral("Taşınan kayıt yazılamadı."));
        }
        if (afterSave && !afterSave())
            return failed(QStringLiteral("Taşıma kesildi."));
        QString e;
        if (IslDefter::LOGSave(cn, from, id, 2, status) != 1 ||
            !ServiceDb::exec(cn, QStringLiteral("DELETE FROM %1 WHERE ( RowID = ? )").arg(source), {id}, &e))
            return failed(e.isEmpty() ? QStringLiteral("Taşınan kayıt silinemedi.") : e);
        ++moved;
    }
    if (!unit.commit(status))
        return failed(QStringLiteral("Taşıma yazılamadı."));
    return moved;
}

}  // namespace IslTasi
