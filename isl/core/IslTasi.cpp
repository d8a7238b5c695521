#include "isl/core/IslTasi.h"

#include "isl/core/ClsISL.h"
#include "isl/core/IslDefter.h"

#include "isl/core/MdlIsletme.h"

#include "common/data/DbUnitOfWork.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"

#include <QtCore/QDate>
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

qint32 hedefTarih(qint32 day, int targetYear, qint32 first, qint32 last, qint32 official)
{
    const QDate d = qx::dateOfDayNumber(day);
    QDate t(targetYear, d.month(), d.day());
    if (!t.isValid())
        t = QDate(targetYear, 3, 1);  // 29 February in a year without it
    const qint32 n = qint32(qx::dayNumber(t));
    const qint32 lower = std::max(first, official > 0 ? official + 1 : first);
    return n < lower || n > last ? 0 : n;
}

int dosyayaTasi(const ServiceDb::Connection &cn, int defter, const QList<qint32> &rowIds, const QString &targetFile,
                DosyaSonuc &out, qx::DbStatus *status)
{
    QX_TRACE("FrmIslTasi", "ISLTasi_Mukellef");
    out = {};
    const auto failed = [status](const QString &text) {
        if (status && status->message.isEmpty())
            status->message = text;
        return -1;
    };
    if (!cn)
        return failed(QStringLiteral("Mükellef yıl dosyası açık değil."));
    if (targetFile == cn->path())
        return 0;
    const qx::DbEngine engine = cn->engine();
    if (!qx::DbConnection::exists(targetFile, engine))
        return failed(QStringLiteral("Hedef dosya bulunamadı: ") + targetFile);
    qx::DbStatus st;
    const qx::DbConnectionPtr target = qx::DbConnection::open(targetFile, engine, &st);
    if (!target)
        return failed(QStringLiteral("Hedef dosya açılamadı: ") + st.message);
    const ServiceDb::Rows firm =
        ServiceDb::query(target, QStringLiteral("SELECT TOP 1 [İlk Tarih], [Son Tarih], [Resmi Döküm Tarihi] FROM ISL_Firma"));
    if (!firm.ok || firm.rows.isEmpty())
        return failed(QStringLiteral("İşletme Kaynak dosyanızda,\nfirma bilgileri bölümünde hata var!"));
    const qint32 first = qint32(mdlMainLibrary::gf_dbl_toDouble(firm.rows.front().value(0)));
    const qint32 last = qint32(mdlMainLibrary::gf_dbl_toDouble(firm.rows.front().value(1)));
    const qint32 official = qint32(mdlMainLibrary::gf_dbl_toDouble(firm.rows.front().value(2)));
    if (first <= 0 || last < first)
        return failed(QStringLiteral("İşletme Kaynak dosyanızda,\nfirma bilgileri bölümünde hata var!"));
    const int targetYear = qx::dateOfDayNumber(first).year();
    const QString table = IslDefter::defterTablosu(defter);

    QList<qint32> moved;
    {
        qx::DbUnitOfWork unit(target);
        if (!unit.begin(status))
            return failed(QStringLiteral("Hedef dosyada işlem başlatılamadı."));
        for (const qint32 id : rowIds) {
            const ServiceDb::Rows r = ServiceDb::query(cn, QStringLiteral("SELECT * FROM %1 WHERE ( RowID = ? ) AND ( RowID > 0 )").arg(table),
                                                       {id});
            if (!r.ok)
                return failed(r.error);
            if (r.rows.isEmpty())
                continue;
            const qint32 day = hedefTarih(qint32(mdlMainLibrary::gf_dbl_toDouble(r.rows.front().value(int(r.columns.indexOf(QStringLiteral("Tarih")))))),
                                          targetYear, first, last, official);
            if (day == 0) {
                ++out.atlanan;
                continue;
            }
            const qint32 newId = MdlIsletme::puYeniRowId_lng(defter == IslDefter::Gelir ? 0 : 1, ServiceDb::DbRef(target), status);
            if (newId <= 0)
                return failed(QStringLiteral("Hedef dosyada kayıt numarası alınamadı."));
            QStringList names, marks;
            QVariantList values;
            for (int c = 0; c < r.columns.size(); ++c) {
                const QString &name = r.columns.at(c);
                names << QLatin1Char('[') + name + QLatin1Char(']');
                marks << QStringLiteral("?");
                values << (name.compare(QLatin1String("RowID"), Qt::CaseInsensitive) == 0 ? QVariant(newId)
                           : name == QLatin1String("Tarih")                                 ? QVariant(double(day))
                                                                                            : r.rows.front().value(c));
            }
            QString e;
            if (!ServiceDb::exec(target, QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )").arg(table, names.join(QStringLiteral(", ")),
                                                                                                   marks.join(QStringLiteral(", "))),
                                 values, &e))
                return failed(e);
            moved << id;
        }
        if (!unit.commit(status))
            return failed(QStringLiteral("Hedef dosyaya yazılamadı."));
    }
    // Only what the target holds now leaves here, logged as moved.
    qx::DbUnitOfWork here(cn);
    if (!here.begin(status))
        return failed(QStringLiteral("Taşınan kayıtlar silinemedi."));
    for (const qint32 id : moved) {
        QString e;
        if (IslDefter::LOGSave(cn, defter, id, 2, status) != 1 ||
            !ServiceDb::exec(cn, QStringLiteral("DELETE FROM %1 WHERE ( RowID = ? )").arg(table), {id}, &e))
            return failed(e.isEmpty() ? QStringLiteral("Taşınan kayıtlar silinemedi.") : e);
    }
    if (!here.commit(status))
        return failed(QStringLiteral("Taşınan kayıtlar silinemedi."));
    out.tasinan = int(moved.size());
    return out.tasinan;
}

}  // namespace IslTasi
