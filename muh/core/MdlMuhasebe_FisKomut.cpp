/*
 * Carries out commands on stored vouchers: copy, merge, reverse, split by document, edit the
 * header, and restore from the change log. New vouchers go through ClsMUH in a fixed order:
 * connections and header values, YA_saveStart, then the line setters with YD_save for each line,
 * and YA_saveEnd, whose result is the new RowID or 0. Merge, split and header edit also touch
 * existing rows; they first ask fisKilitBaskasinda about locks and then work inside one
 * ServiceDb::Transaction, which an early return leaves uncommitted. Failures come back as 0 or
 * false, mostly with a text through the optional error pointer.
 */
#include "muh/core/MdlMuhasebe_FisKomut.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Locks.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MdlMuhasebe_FisKayit.h"
#include "muh/core/MdlMuhasebe_FisKilit.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QLocale>

#include <map>

namespace MdlMuhasebe {
namespace {

// The debit and credit sums below pass through this after each addition, which is what lets them
// be compared with == and !=.
double yuvarla2(const QVariant &v) { return ClsMUH::Round(v); }

// Turns a stored day number into a date. Empty, NULL and 0 give an invalid QVariant, so a line
// without a date stays without one instead of getting the first day of the numbering.
QVariant gunTarihi(const QVariant &day)
{
    if (qx::isEmptyOrNull(day) || day.toDouble() == 0)
        return QVariant();
    return qx::dateOfDayNumber(day.toDouble());
}

void hataYaz(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// A new voucher's header from the dialog's values.
void yeniBaslikAta(ClsMUH &m, const qx::DbConnectionPtr &cn, const FisBaslik &h)
{
    m.setCN(cn);
    m.setCNHsp(cn);
    const QDate d = QDate::fromString(h.tarih, QStringLiteral("dd/MM/yyyy"));
    // Text that is no valid dd/MM/yyyy date, such as 31/02/2024, is handed on unchanged, so the
    // decision about it lies with ClsMUH.
    m.setYA_tarih(d.isValid() ? QVariant(d) : QVariant(h.tarih));
    m.setYA_ack(h.aciklama);
    m.setYA_oKod1(h.ozelKod1);
    m.setYA_oKod2(h.ozelKod2);
    m.setYA_oKod3(h.ozelKod3);
}

// One stored voucher line held in memory while a command rebuilds it elsewhere. id is the RowID of
// the source line, needed to find its stock movements and to delete it after a split. ba is 0 for
// debit and 1 for credit; evrakTuru falls back to 5 when the column is NULL.
struct KomutSatiri {
    qint32 id = 0;
    QString hesapKodu, evrakNo, aciklama, ok1, ok2, ok3, spclTag;
    int ba = 0, evrakTuru = 5;
    double tutar = 0;
    QVariant evrakTarihi;
    bool stok = false;
};

// False means the query failed; a voucher without lines gives true and an empty list. NULL texts
// become empty strings, and a NULL BA or amount becomes 0.
bool komutSatirlari(const qx::DbConnectionPtr &cn, qint32 rowId, QList<KomutSatiri> &out, qx::DbStatus *st)
{
    qx::DbRows r;
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT RowID, [Hesap Kodu], [Evrak No], [Açıklama], [Özel Kod 1], [Özel Kod 2], "
                                    "[Özel Kod 3], SpclTag, BA, [Evrak Türü], Tutar, [Evrak Tarihi], Stok "
                                    "FROM MUH_YevmiyeDetay WHERE ( YevmiyeRowID = ? ) ORDER BY RowID"),
                     {rowId}, &r, st))
        return false;
    out.clear();
    for (const auto &v : r.rows) {
        KomutSatiri s;
        s.id = v.at(0).toInt();
        s.hesapKodu = v.at(1).toString();
        s.evrakNo = v.at(2).toString();
        s.aciklama = v.at(3).toString();
        s.ok1 = v.at(4).toString();
        s.ok2 = v.at(5).toString();
        s.ok3 = v.at(6).toString();
        s.spclTag = v.at(7).toString();
        s.ba = v.at(8).toInt();
        s.evrakTuru = v.at(9).isNull() ? 5 : v.at(9).toInt();
        s.tutar = v.at(10).toDouble();
        s.evrakTarihi = gunTarihi(v.at(11));
        s.stok = v.at(12).toInt() != 0;
        out << s;
    }
    return true;
}

// Builds the placeholders of an IN list: 3 gives "?, ?, ?". Zero would give an empty list, which
// is no valid SQL in many databases, so callers make sure there is at least one value.
QString soruIsaretleri(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// The date lies in the working period after the official print date: the
// repair with the official rule leaves it as it is.
bool donemdeTarih(const qx::DbConnectionPtr &cn, const QVariant &date)
{
    if (qx::isEmptyOrNull(date))
        return false;
    const QDate d = date.typeId() == QMetaType::QDate ? date.toDate() : qx::dateOfDayNumber(date.toDouble());
    // The repair function returns the nearest acceptable date by its own rule; getting the same
    // date back means that nothing had to be repaired. An invalid date is ruled out first.
    return d.isValid() && MdlQuxorGenel::gdtTrhONAR_MinMax(d, true, ServiceDb::DbRef(cn)) == d;
}

}  // namespace

// Finds the voucher of a kind with the lowest RowID. MIN over no rows is NULL, which toInt turns
// into 0, so 0 stands for "none in this database". rowId is written without a check and must not
// be null.
bool prFisAclKpnRef_lng(const qx::DbConnectionPtr &cn, int kind, qint32 *rowId, QString *error)
{
    QVariant v;
    qx::DbStatus st;
    *rowId = 0;
    if (!MuhDb::scalar(cn, QStringLiteral("SELECT MIN(RowID) FROM MUH_YevmiyeAna WHERE ( [Fiş Tipi] = ? )"), {kind}, &v, &st))
        return !error || (*error = QStringLiteral("Yılın fişleri okunamadı: ") + st.message, false);
    *rowId = v.toInt();
    return true;
}

// An empty result means that no listed voucher is locked by somebody else. Otherwise it is the
// first foreign holder, or the lock service's failure text, so a caller that only tests for
// non-empty also stops when the lookup itself failed.
QString fisKilitBaskasinda(const QList<qint32> &ids)
{
    for (qint32 id : ids) {
        const MdlQuxorGenel::LockAnswer a = MdlQuxorGenel::LockLookup(id);
        if (a.state == MdlQuxorGenel::LockAnswer::Failed)
            return MdlQuxorGenel::lockFailureText();
        // A lock this process took itself is no obstacle; heldCount tells it from a foreign one.
        if (a.state == MdlQuxorGenel::LockAnswer::Held && MuhFisKilit::heldCount(id) == 0)
            return a.holder;
    }
    return QString();
}

// Copies a voucher with its lines and stock movements into a new one. Date, description and
// special codes come from the dialog, while the control flag and the voucher type come from the
// source, which is only read.
qint32 fisCogalt(const qx::DbConnectionPtr &cn, qint32 source, const FisBaslik &h, QString *error)
{
    QX_TRACE("FrmMuhFisAna", "prFisCogalt");
    qx::DbStatus st;
    qx::DbRows head;
    if (!MuhDb::rows(cn, QStringLiteral("SELECT Kontrol, [Fiş Tipi] FROM MUH_YevmiyeAna WHERE ( RowID = ? )"), {source},
                     &head, &st) ||
        head.rows.empty()) {
        hataYaz(error, st.message);
        return 0;
    }
    // A voucher without a stored type counts as type 4, the same fallback as in logGeriAl.
    const int kind = head.rows.front().value(1).isNull() ? 4 : head.rows.front().value(1).toInt();
    if (kind == 1 || kind == 5) {
        hataYaz(error, QStringLiteral("Açılış ve kapanış fişleri çoğaltılamaz!.."));
        return 0;
    }
    QList<KomutSatiri> lines;
    qx::DbRows moves;
    // The movements of all lines are read in one query; KayıtId holds the RowID of the source line
    // and serves as the key for sorting them out below.
    if (!komutSatirlari(cn, source, lines, &st) ||
        !MuhDb::rows(cn,
                     QStringLiteral("SELECT H.[KayıtId], H.Kod, H.[Birim Fiyat], H.[İade], H.Miktar, H.Tip, H.[Toplam Tutar] "
                                    "FROM STK_Hareket AS H INNER JOIN MUH_YevmiyeDetay AS D ON H.[KayıtId] = D.RowID "
                                    "WHERE ( D.YevmiyeRowID = ? ) ORDER BY H.RowID"),
                     {source}, &moves, &st)) {
        hataYaz(error, st.message);
        return 0;
    }
    ClsMUH m;
    yeniBaslikAta(m, cn, h);
    m.setYA_kontrol(head.rows.front().value(0).toInt() != 0);
    m.setYA_fTip(kind);
    m.setYA_kaynak(1);
    if (m.YA_saveStart(0, false, true) == 0) {
        hataYaz(error, m.lastStatus().message);
        return 0;
    }
    for (const KomutSatiri &s : lines) {
        m.setYD_hKod(s.hesapKodu);
        m.setYD_ba(s.ba);
        m.setYD_tarih(s.evrakTarihi);
        m.setYD_tur(s.evrakTuru);
        m.setYD_tutar(s.tutar);
        m.setYD_no(s.evrakNo);
        m.setYD_ack(s.aciklama);
        m.setYD_oKod1(s.ok1);
        m.setYD_oKod2(s.ok2);
        m.setYD_oKod3(s.ok3);
        m.setYD_stok(s.stok);
        // A negative result ends the loop, but YA_saveEnd still runs, and its return value decides
        // between success and error.
        if (m.YD_save(0) < 0)
            break;
        if (!s.stok || !m.STK())
            continue;
        for (const auto &v : moves.rows) {
            if (v.at(0).toInt() != s.id)
                continue;
            ClsSTK *k = m.STK();
            k->setKod(v.at(1));
            k->setBFiyat(v.at(2));
            k->setIade(v.at(3));
            k->setMiktar(v.at(4));
            k->setTip(v.at(5));
            k->setTutarT(v.at(6));
            if (k->Save() < 0) {
                hataYaz(error, k->lastStatus().message);
                // This path leaves without YA_saveEnd, so the started voucher has to be cancelled
                // explicitly.
                m.YA_saveCancel();
                return 0;
            }
        }
    }
    const qint32 id = m.YA_saveEnd();
    if (id == 0)
        hataYaz(error, m.lastStatus().message);
    return id;
}

// Merges vouchers by giving their lines a new header instead of copying them. The lines keep their
// RowIDs, so the stock movements that refer to them by KayıtId stay attached without being
// touched.
qint32 fisBirlestir(const qx::DbConnectionPtr &cn, const QList<qint32> &ids, const FisBaslik &h, QString *error)
{
    QX_TRACE("FrmMuhFisAna", "prFisBirlestir");
    if (ids.size() < 2) {
        hataYaz(error, QStringLiteral("Birleştirme için yeterli fiş adedi YOK."));
        return 0;
    }
    const QString holder = fisKilitBaskasinda(ids);
    if (!holder.isEmpty()) {
        hataYaz(error, QStringLiteral("İlgili fiş '%1' tarafından kullanımda!").arg(holder));
        return 0;
    }
    // Spans the removal of the old headers, the new header and the move of the lines, so a failure
    // at any of these steps returns before the commit.
    ServiceDb::Transaction unit(cn);
    if (!unit.isActive()) {
        hataYaz(error, QStringLiteral("İşlem başlatılamadı."));
        return 0;
    }
    QVariantList params;
    for (qint32 id : ids)
        params << id;
    qx::DbStatus st;
    // An opening or closing voucher is one of a kind for the year: merged
    // away, the year would lose it, whoever asks.
    qx::DbRows special;
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT RowID, [Fiş Tipi] FROM MUH_YevmiyeAna WHERE ( RowID IN ( %1 ) ) AND ( [Fiş Tipi] IN ( 1, 5 ) ) "
                                    "ORDER BY RowID")
                         .arg(soruIsaretleri(int(ids.size()))),
                     params, &special, &st)) {
        hataYaz(error, st.message);
        return 0;
    }
    if (!special.rows.empty()) {
        // Only the offender with the lowest RowID is named, even if several were selected.
        const auto &v = special.rows.front();
        hataYaz(error, QStringLiteral("%1 numaralı fiş bir %2 fişi; açılış ve kapanış fişleri birleştirilemez.")
                           .arg(v.value(0).toInt())
                           .arg(v.value(1).toInt() == 1 ? QStringLiteral("açılış") : QStringLiteral("kapanış")));
        return 0;
    }
    int deleted = 0;
    // The row count must match the list: three identifiers with two deleted rows mean that one is
    // missing or was listed twice, and the merge stops. The step counts on the lines staying in
    // place when their header goes, since the UPDATE below still looks for them by the old RowIDs.
    if (!MuhDb::exec(cn, QStringLiteral("DELETE FROM MUH_YevmiyeAna WHERE ( RowID IN ( %1 ) )").arg(soruIsaretleri(int(ids.size()))),
                     params, &st, &deleted) ||
        deleted != int(ids.size())) {
        hataYaz(error, st.ok() ? QStringLiteral("Birleştirilecek fişlerden biri bulunamadı.") : st.message);
        return 0;
    }
    ClsMUH m;
    yeniBaslikAta(m, cn, h);
    const qint32 id = m.YA_saveStart(0, false, true);
    if (id == 0) {
        hataYaz(error, m.lastStatus().message);
        return 0;
    }
    // The parameters are positional: the new RowID for SET comes first, then the old ones for the
    // IN list. Merging 10 and 11 into 57 binds 57, 10, 11.
    QVariantList moveParams{id};
    moveParams << params;
    if (!MuhDb::exec(cn,
                     QStringLiteral("UPDATE MUH_YevmiyeDetay SET YevmiyeRowID = ? WHERE ( YevmiyeRowID IN ( %1 ) )")
                         .arg(soruIsaretleri(int(ids.size()))),
                     moveParams, &st)) {
        hataYaz(error, st.message);
        m.YA_saveCancel();
        return 0;
    }
    // YA_saveEnd comes after the move, when the lines already belong to the new voucher. The
    // commit is reached only if it confirms the RowID that YA_saveStart gave.
    if (m.YA_saveEnd() != id || !unit.commit()) {
        hataYaz(error, m.lastStatus().ok() ? QStringLiteral("Fişler birleştirilemedi.") : m.lastStatus().message);
        return 0;
    }
    return id;
}

// Proposes the header for a correction voucher. A missing voucher or a failed query gives an empty
// header without an error text.
FisBaslik fisDuzeltBaslik(const qx::DbConnectionPtr &cn, qint32 source)
{
    FisBaslik h;
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT Tarih, [Açıklama], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM MUH_YevmiyeAna "
                                    "WHERE ( RowID = ? )"),
                     {source}, &r, &st) ||
        r.rows.empty())
        return h;
    const auto &v = r.rows.front();
    const QVariant d = gunTarihi(v.at(0));
    // The same text form that yeniBaslikAta parses back into a date.
    h.tarih = d.isValid() ? d.toDate().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    // trimmed() removes the leading blank when the source text is empty, leaving just
    // "(düzeltme)".
    h.aciklama = (v.at(1).toString() + QStringLiteral(" (düzeltme)")).trimmed();
    h.ozelKod1 = (v.at(2).toString() + QStringLiteral(" (düzeltme)")).trimmed();
    h.ozelKod2 = v.at(3).toString();
    h.ozelKod3 = v.at(4).toString();
    return h;
}

// Posts a second voucher from the source's lines with the same accounts and amounts, but with BA
// passed through puBaTers_int. The source stays as it is. Unlike fisCogalt, it does not carry over
// the stock flag, the stock movements or the voucher type.
qint32 fisDuzelt(const qx::DbConnectionPtr &cn, qint32 source, const FisBaslik &h, QString *error)
{
    QX_TRACE("FrmMuhFisAna", "prFisDuzelt");
    QList<KomutSatiri> lines;
    qx::DbStatus st;
    if (!komutSatirlari(cn, source, lines, &st)) {
        hataYaz(error, st.message);
        return 0;
    }
    ClsMUH m;
    yeniBaslikAta(m, cn, h);
    if (m.YA_saveStart(0, false, true) == 0) {
        hataYaz(error, m.lastStatus().message);
        return 0;
    }
    for (const KomutSatiri &s : lines) {
        m.setYD_hKod(s.hesapKodu);
        m.setYD_tarih(s.evrakTarihi);
        m.setYD_no(s.evrakNo);
        m.setYD_ack((s.aciklama + QStringLiteral(" (düzeltme)")).trimmed());
        m.setYD_ba(puBaTers_int(s.ba));
        m.setYD_tutar(s.tutar);
        m.setYD_oKod1(s.ok1);
        m.setYD_oKod2((s.ok2 + QStringLiteral(" {DUZELTME}")).trimmed());
        m.setYD_oKod3(s.ok3);
        m.setYD_tur(s.evrakTuru);
        if (m.YD_save(0) < 0)
            break;
    }
    const qint32 id = m.YA_saveEnd();
    if (id == 0)
        hataYaz(error, m.lastStatus().message);
    return id;
}

// Moves each balanced document of a voucher into a voucher of its own and returns the RowID of the
// last one made. A result of 0 without an error text means that there was nothing to split.
// Documents that cannot be moved stay in the source, which is reduced to them or deleted when no
// line is left.
qint32 prFisEvrakAyristir_lng(const qx::DbConnectionPtr &cn, qint32 rowId, QString *error)
{
    QX_TRACE("FrmMuhFisAna", "prFisEvrakAyristir_lng");
    const QString holder = fisKilitBaskasinda({rowId});
    if (!holder.isEmpty()) {
        hataYaz(error, QStringLiteral("İlgili fiş '%1' tarafından kullanımda!").arg(holder));
        return 0;
    }
    qx::DbStatus st;
    QList<KomutSatiri> lines;
    qx::DbRows head;
    if (!komutSatirlari(cn, rowId, lines, &st) ||
        !MuhDb::rows(cn, QStringLiteral("SELECT Tarih FROM MUH_YevmiyeAna WHERE ( RowID = ? )"), {rowId}, &head, &st)) {
        hataYaz(error, st.message);
        return 0;
    }
    if (head.rows.empty() || lines.isEmpty())
        return 0;

    // The documents in the order they first appear, with their sums.
    using Key = std::pair<QString, QString>;
    // A document is the pair of number and description, so one number with two descriptions counts
    // as two. The map sorts by key, hence the separate list for the order.
    QList<Key> order;
    std::map<Key, std::pair<double, double>> sums;
    for (const KomutSatiri &s : lines) {
        const Key k{s.evrakNo, s.aciklama};
        if (!sums.count(k))
            order << k;
        // first collects debit, second credit: lines of 100 debit, 60 credit and 40 credit give
        // 100 and 100. Lines with any other BA value enter neither sum.
        auto &p = sums[k];
        if (s.ba == 0)
            p.first = yuvarla2(p.first + yuvarla2(s.tutar));
        else if (s.ba == 1)
            p.second = yuvarla2(p.second + yuvarla2(s.tutar));
    }
    int unequal = 0;
    QString unequalNo;
    for (const auto &[k, p] : sums)
        if (p.first != p.second) {
            ++unequal;
            unequalNo = k.first;
        }
    // In a voucher that balances as a whole, the differences of its documents cancel out, so one
    // unequal document alone means that the voucher itself does not balance. With a document
    // number present, nothing is split then.
    if (unequal == 1 && !unequalNo.isEmpty())
        return 0;

    const QDate src = gunTarihi(head.rows.front().value(0)).toDate();
    // For source voucher 1234 of 5 March this gives "Kaynak:05.Mar Ref:0001234". That is 25
    // characters, as many as fisBaslikGuncelle keeps for this column.
    const QString ref = QStringLiteral("Kaynak:") + QLocale(QLocale::Turkish).toString(src, QStringLiteral("dd.MMM")) +
                        QStringLiteral(" Ref:") + QStringLiteral("%1").arg(rowId, 7, 10, QLatin1Char('0'));

    // Covers the new vouchers and the removal of their lines from the source together, so that no
    // line is committed in both places.
    ServiceDb::Transaction unit(cn);
    if (!unit.isActive()) {
        hataYaz(error, QStringLiteral("İşlem başlatılamadı."));
        return 0;
    }
    qint32 last = 0;
    QList<qint32> gone;
    for (const Key &k : order) {
        QList<KomutSatiri> doc;
        double b = 0, a = 0;
        for (const KomutSatiri &s : lines)
            if (s.evrakNo == k.first && s.aciklama == k.second) {
                doc << s;
                if (s.ba == 0)
                    b = yuvarla2(b + yuvarla2(s.tutar));
                else if (s.ba == 1)
                    a = yuvarla2(a + yuvarla2(s.tutar));
            }
        // Unequal documents stay behind, and so do those whose first line has no date or one
        // outside the period. Only the first line is asked, because its date becomes the date of
        // the new voucher.
        if (b != a || !donemdeTarih(cn, doc.front().evrakTarihi))
            continue;
        ClsMUH m;
        m.setCN(cn);
        m.setCNHsp(cn);
        m.setYA_tarih(doc.front().evrakTarihi);
        m.setYA_ack(doc.front().aciklama);
        m.setYA_oKod3(ref);
        if (m.YA_saveStart(0, false, true) == 0) {
            hataYaz(error, m.lastStatus().message);
            return 0;
        }
        for (const KomutSatiri &s : doc) {
            m.setYD_ack(s.aciklama);
            m.setYD_ba(s.ba);
            m.setYD_hKod(s.hesapKodu);
            m.setYD_no(s.evrakNo);
            m.setYD_oKod1(s.ok1);
            m.setYD_oKod2(s.ok2);
            m.setYD_oKod3(s.ok3);
            m.setYD_spclTag(s.spclTag);
            m.setYD_tarih(s.evrakTarihi);
            m.setYD_tur(s.evrakTuru);
            m.setYD_tutar(s.tutar);
            if (m.YD_save(0) < 0)
                break;
        }
        const qint32 id = m.YA_saveEnd();
        if (id == 0) {
            // A 0 without failed() is no error: this document was not stored, so it stays in the
            // source and the loop goes on. A real failure gives up the whole split.
            if (m.failed()) {
                hataYaz(error, m.lastStatus().message);
                return 0;
            }
            continue;
        }
        // The source lines are marked for deletion only now, after their copies were accepted.
        last = id;
        for (const KomutSatiri &s : doc)
            gone << s.id;
    }
    if (last == 0)
        return 0;
    // The split lines leave the source with the stock movements they had.
    QVariantList params;
    for (qint32 id : gone)
        params << id;
    const QString in = soruIsaretleri(int(gone.size()));
    // Movements are deleted before their lines, so that none refers to a missing line in between.
    if (!MuhDb::exec(cn, QStringLiteral("DELETE FROM STK_Hareket WHERE ( [KayıtId] IN ( %1 ) )").arg(in), params, &st) ||
        !MuhDb::exec(cn, QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE ( RowID IN ( %1 ) )").arg(in), params, &st)) {
        hataYaz(error, st.message);
        return 0;
    }
    // The header totals are summed again from the lines that stay. If a document of 100 leaves a
    // voucher of 300, both Borç and Alacak become 200.
    double b = 0, a = 0;
    bool left = false;
    for (const KomutSatiri &s : lines) {
        if (gone.contains(s.id))
            continue;
        left = true;
        if (s.ba == 0)
            b = yuvarla2(b + yuvarla2(s.tutar));
        else if (s.ba == 1)
            a = yuvarla2(a + yuvarla2(s.tutar));
    }
    // Without remaining lines the source header would stand empty, so it is deleted instead of
    // updated.
    const bool ok = left ? MuhDb::exec(cn, QStringLiteral("UPDATE MUH_YevmiyeAna SET [Borç] = ?, [Alacak] = ? WHERE ( RowID = ? )"),
                                       {b, a, rowId}, &st)
                         : MuhDb::exec(cn, QStringLiteral("DELETE FROM MUH_YevmiyeAna WHERE ( RowID = ? )"), {rowId}, &st);
    if (!ok || !unit.commit()) {
        hataYaz(error, st.ok() ? QStringLiteral("Fiş ayrıştırılamadı.") : st.message);
        return 0;
    }
    return last;
}

// Writes an edited header row. When a changed date is refused, repaired receives the day number of
// the acceptable date, or 0 if there is none; in all other cases it is left untouched, so the
// caller should set it beforehand.
bool fisBaslikGuncelle(const qx::DbConnectionPtr &cn, qint32 rowId, const FisBaslikSatir &row, bool log, QString *error,
                       double *repaired)
{
    QX_TRACE("FrmMuhFisAna", "GridEX1_BeforeUpdate");
    const QString holder = fisKilitBaskasinda({rowId});
    if (!holder.isEmpty()) {
        hataYaz(error, QStringLiteral("İlgili fiş '%1' tarafından kullanımda!").arg(holder));
        return false;
    }
    qx::DbStatus st;
    QVariant old;
    if (!MuhDb::scalar(cn, QStringLiteral("SELECT Tarih FROM MUH_YevmiyeAna WHERE ( RowID = ? )"), {rowId}, &old, &st) ||
        !old.isValid()) {
        hataYaz(error, st.ok() ? QStringLiteral("Fiş bulunamadı.") : st.message);
        return false;
    }
    // Only a changed date is checked, so the texts of a voucher whose stored date lies outside the
    // range can still be edited.
    const bool dateChanged = old.toDouble() != row.tarih;
    if (dateChanged) {
        const QDate d = qx::dateOfDayNumber(row.tarih);
        const QDate fixed = MdlQuxorGenel::gdtTrhONAR_MinMax(d, true, ServiceDb::DbRef(cn));
        if (fixed != d) {
            if (repaired)
                *repaired = fixed.isValid() ? qx::dayNumber(fixed) : 0;
            hataYaz(error, QStringLiteral("Tarih Aralıklarına Uygun Olmayan Kayıt!"));
            return false;
        }
    }
    ServiceDb::Transaction unit(cn);
    if (!unit.isActive()) {
        hataYaz(error, QStringLiteral("Fiş değiştirilemedi: ") + unit.error());
        return false;
    }
    // Must run before the UPDATE, because it copies the stored state, which is the former one only
    // until then. Being in the same unit, the log entry is not committed without the change.
    if (log && !LOGSave(0, rowId, cn, {}, true)) {
        hataYaz(error, QStringLiteral("Değişiklik kaydı yazılamadı."));
        return false;
    }
    QString sql = QStringLiteral("UPDATE MUH_YevmiyeAna SET Kontrol = ?, Tarih = ?, [Açıklama] = ?, [Özel Kod 1] = ?, "
                                 "[Özel Kod 2] = ?, [Özel Kod 3] = ?");
    // A new date also sets the journal number back to 0. The addition has no placeholder, so the
    // parameter list below fits both forms of the statement.
    if (dateChanged)
        sql += QStringLiteral(", [Yevmiye No] = 0");
    sql += QStringLiteral(" WHERE ( RowID = ? )");
    // Longer texts are cut to 100 characters for the description and 25 for each special code.
    if (!MuhDb::exec(cn, sql,
                     {MuhDb::flag(row.kontrol), row.tarih, row.aciklama.left(100), row.ozelKod1.left(25), row.ozelKod2.left(25),
                      row.ozelKod3.left(25), rowId},
                     &st) ||
        !unit.commit()) {
        hataYaz(error, st.ok() ? QStringLiteral("Fiş başlığı yazılamadı.") : st.message);
        return false;
    }
    return true;
}

// Turns a closing voucher (type 5) into type 4. The type is tested in the UPDATE itself, so a
// voucher of another type or a missing one changes no row, n stays 0 and the result is false.
bool fisKapanis2Mahsup(const qx::DbConnectionPtr &cn, qint32 rowId)
{
    QX_TRACE("FrmMuhFisAna", "prFisCastKapa2Mahsup");
    qx::DbStatus st;
    int n = 0;
    return MuhDb::exec(cn, QStringLiteral("UPDATE MUH_YevmiyeAna SET [Fiş Tipi] = 4 WHERE ( RowID = ? ) AND ( [Fiş Tipi] = 5 )"),
                       {rowId}, &st, &n) &&
           n == 1;
}

// Restores a deleted voucher from its change-log entry. It is posted as a new voucher and so gets
// a new RowID, which is returned. refusal is filled when a rule or the check for an existing
// opening or closing voucher stands in the way; the other failures return 0 without a text. The
// entry is removed only after the voucher is stored.
qint32 logGeriAl(const qx::DbConnectionPtr &cn, qint32 logId, QString *refusal)
{
    QX_TRACE("FrmMuhLog", "GeriAL");
    qx::DbStatus st;
    qx::DbRows head;
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT Kontrol, Tarih, [Açıklama], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], [Fiş Tipi], "
                                    "[Kaynak Program], SpclTag, [Kayıt Sahibi] FROM LOG_YevmiyeAna "
                                    "WHERE ( RowID = ? ) AND ( [İşlem Tipi] = 1 )"),
                     {logId}, &head, &st) ||
        head.rows.empty())
        return 0;
    const auto &v = head.rows.front();
    const int kind = v.at(6).isNull() ? 4 : v.at(6).toInt();
    // Stays 0 for ordinary vouchers, so the test below can stop only an opening or closing voucher
    // whose place is already taken.
    qint32 present = 0;
    if ((kind == 1 || kind == 5) && !prFisAclKpnRef_lng(cn, kind, &present)) {
        hataYaz(refusal, QStringLiteral("Bu fiş geri alınamıyor.\r\nYılın fişleri okunamadı."));
        return 0;
    }
    if (present > 0) {
        hataYaz(refusal, QStringLiteral("Bu fiş geri alınamıyor.\r\n") +
                              (kind == 1 ? QStringLiteral("Kayıtlarda 'Açılış Fişi' bulunuyor.")
                                         : QStringLiteral("Kayıtlarda 'Kapanış Fişi' bulunuyor.")));
        return 0;
    }
    const QVariant tarih = gunTarihi(v.at(1));
    // A logged voucher without a date is refused here as well.
    if (!donemdeTarih(cn, tarih)) {
        hataYaz(refusal, QStringLiteral("Bu fiş geri alınamıyor.\r\nKayıtlarda tarih aralığına uymayan fiş bulunuyor."));
        return 0;
    }
    qx::DbRows lines;
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT [Hesap Kodu], [Evrak Tarihi], [Evrak Türü], [Evrak No], [Açıklama], BA, Tutar, "
                                    "[Özel Kod 1], [Özel Kod 2], [Özel Kod 3], SpclTag FROM LOG_YevmiyeDetay "
                                    "WHERE ( YevmiyeRowID = ? )"),
                     {logId}, &lines, &st))
        return 0;
    ClsMUH m;
    m.setCN(cn);
    m.setCNHsp(cn);
    // A missing control flag counts as set.
    m.setYA_kontrol(v.at(0).isNull() || v.at(0).toInt() != 0);
    m.setYA_tarih(tarih);
    m.setYA_ack(v.at(2));
    m.setYA_oKod1(v.at(3));
    m.setYA_oKod2(v.at(4));
    m.setYA_oKod3(v.at(5));
    m.setYA_fTip(kind);
    m.setYA_kaynak(v.at(7));
    m.setYA_spclTag(v.at(8));
    // The 0 asks for a new voucher; the owner recorded in the log entry is handed over with it.
    if (m.YA_saveStart(0, false, true, v.at(9).toString()) == 0)
        return 0;
    for (const auto &l : lines.rows) {
        m.setYD_hKod(l.at(0));
        m.setYD_tarih(gunTarihi(l.at(1)));
        // The same fallback of 5 for a missing document type as in komutSatirlari.
        m.setYD_tur(l.at(2).isNull() ? QVariant(5) : l.at(2));
        m.setYD_no(l.at(3));
        m.setYD_ack(l.at(4));
        m.setYD_ba(l.at(5));
        m.setYD_tutar(l.at(6));
        m.setYD_oKod1(l.at(7));
        m.setYD_oKod2(l.at(8));
        m.setYD_oKod3(l.at(9));
        m.setYD_spclTag(l.at(10));
        if (m.YD_save(0) < 0)
            break;
    }
    const qint32 id = m.YA_saveEnd();
    // Returning here leaves the log entry in place, so the restore can be tried again.
    if (id == 0)
        return 0;
    // The entry has done its work; a failure here leaves it listed, never the voucher lost.
    ServiceDb::Transaction unit(cn);
    if (unit.isActive() &&
        MuhDb::exec(cn, QStringLiteral("DELETE FROM LOG_YevmiyeDetay WHERE ( YevmiyeRowID = ? )"), {logId}, &st) &&
        MuhDb::exec(cn, QStringLiteral("DELETE FROM LOG_YevmiyeAna WHERE ( RowID = ? )"), {logId}, &st))
        (void)unit.commit();
    return id;
}

}  // namespace MdlMuhasebe
