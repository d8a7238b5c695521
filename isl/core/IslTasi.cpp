#include "isl/core/IslTasi.h"

#include "isl/core/ClsISL.h"
#include "isl/core/IslDefter.h"

#include "isl/core/MdlIsletme.h"

#include "common/data/DbUnitOfWork.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QSet>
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
    qx::DbConnectionPtr target = qx::DbConnection::open(targetFile, engine, &st);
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

    // The rows read a chunk of numbers a statement, in the caller's order;
    // each keeps its day carried into the target year, or stays.
    constexpr qsizetype kChunk = 500;
    QStringList columns;
    int idCol = -1, dayCol = -1;
    QList<QVariantList> kept;  // as read here, for the log
    QList<qint32> keptIds;
    QSet<qint32> seen;
    for (qsizetype at = 0; at < rowIds.size(); at += kChunk) {
        const QList<qint32> part = rowIds.mid(at, kChunk);
        QVariantList params;
        for (const qint32 id : part)
            params << id;
        const ServiceDb::Rows r = ServiceDb::query(
            cn,
            QStringLiteral("SELECT * FROM %1 WHERE ( RowID IN ( %2 ) ) AND ( RowID > 0 )")
                .arg(table, QStringList(part.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            params);
        if (!r.ok)
            return failed(r.error);
        if (columns.isEmpty() && !r.columns.isEmpty()) {
            columns = r.columns;
            for (int c = 0; c < columns.size(); ++c) {
                if (columns.at(c).compare(QLatin1String("RowID"), Qt::CaseInsensitive) == 0)
                    idCol = c;
                else if (columns.at(c) == QLatin1String("Tarih"))
                    dayCol = c;
            }
            if (idCol < 0 || dayCol < 0)
                return failed(QStringLiteral("%1 tablosunda RowID ya da Tarih sütunu yok.").arg(table));
        }
        QHash<qint32, qsizetype> byId;
        for (qsizetype i = 0; i < r.rows.size(); ++i)
            byId.insert(qint32(r.rows.at(i).value(idCol).toLongLong()), i);
        for (const qint32 id : part) {
            const auto it = byId.constFind(id);
            if (it == byId.constEnd() || seen.contains(id))
                continue;
            seen.insert(id);
            const QVariantList &row = r.rows.at(*it);
            const qint32 day = hedefTarih(qint32(mdlMainLibrary::gf_dbl_toDouble(row.value(dayCol))), targetYear, first, last, official);
            if (day == 0) {
                ++out.atlanan;
                continue;
            }
            kept << row;
            keptIds << id;
        }
    }
    if (kept.isEmpty())
        return 0;

    // The target's numbers, taken before the unit holds both files (they are
    // never handed out again, used or not).
    QList<qint32> newIds;
    if (!MdlIsletme::puYeniRowIds(defter == IslDefter::Gelir ? 0 : 1, target, int(kept.size()), &newIds, status))
        return failed(QStringLiteral("Hedef dosyada kayıt numarası alınamadı."));
    target.reset();

    // Written there, logged as moved and deleted here in one unit over both
    // files: an interruption at any point leaves every row in one place.
    qx::DbUnitOfWork unit(cn, {cn->path(), targetFile});
    if (!unit.begin(status))
        return failed(QStringLiteral("Taşıma başlatılamadı."));
    QStringList names;
    for (const QString &c : std::as_const(columns))
        names << QLatin1Char('[') + c + QLatin1Char(']');
    QList<QVariantList> copies = kept;
    for (qsizetype i = 0; i < copies.size(); ++i) {
        const qint32 day = hedefTarih(qint32(mdlMainLibrary::gf_dbl_toDouble(copies.at(i).value(dayCol))), targetYear, first, last, official);
        copies[i][idCol] = newIds.at(i);
        copies[i][dayCol] = double(day);
    }
    if (!cn->insertRows(QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )")
                          .arg(unit.table(1, table), names.join(QStringLiteral(", ")),
                               QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                        copies, &st))
        return failed(st.message.isEmpty() ? QStringLiteral("Hedef dosyaya yazılamadı.") : st.message);
    if (IslDefter::LOGSaveRows(cn, defter, columns, kept, 2, status) != int(kept.size()))
        return failed(QStringLiteral("Taşınan kayıtlar günlüğe yazılamadı."));
    for (qsizetype at = 0; at < keptIds.size(); at += kChunk) {
        const QList<qint32> part = keptIds.mid(at, kChunk);
        QVariantList params;
        for (const qint32 id : part)
            params << id;
        QString e;
        if (!ServiceDb::exec(cn,
                             QStringLiteral("DELETE FROM %1 WHERE ( RowID IN ( %2 ) )")
                                 .arg(table, QStringList(part.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                             params, &e))
            return failed(e.isEmpty() ? QStringLiteral("Taşınan kayıtlar silinemedi.") : e);
    }
    if (!unit.commit(status))
        return failed(QStringLiteral("Taşıma yazılamadı."));
    out.tasinan = int(kept.size());
    return out.tasinan;
}

}  // namespace IslTasi
