/*
 * Reads, edits, copies and builds posting templates, each a header row in MUH_SihirbazAna with
 * numbered lines in MUH_SihirbazDetay. Line formulas point at other lines by number, as in "={1}",
 * so much of the code guards the numbering and order of lines. The writers open a transaction, run
 * their statements and commit, and a failure on the way goes through shzRollback, which undoes the
 * work and words the error. A hand-edited line passes sihSatirKurali before it is stored, while
 * quick templates are built whole by sihHizliSatirlar and stored by sihHizliYaz. Header -1 is the
 * fixed VAT template, which deletes and copies treat apart.
 */
#include "muh/core/MdlMuhasebe_SihHazir.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QStringList>

namespace MdlMuhasebe {

namespace {

// Serves twice: in braces as the value of an amount kind, and bare as the value text of quick
// template lines.
const QString kShzDonem = QStringLiteral("{donemBasi}+{donemIci}");
const QChar kShzAccent(0x60);

// The order here is a contract: shzSatirOku picks the columns by position, and kShzSatirKolonlar
// and shzSatirDegerleri list the same thirteen in the same order. A column added to one must go to
// the same place in all of them, and the positions used by the UPDATE in sihSatirKaydet move with
// it.
const QString kShzSatirAlanlar = QStringLiteral(
    "RowID, SihirbazRowID, [Kayıt], [Hesap Kodu], Stok, [Tutar Tipi], fld_00_katsayiTipæ, BA, [Değer], [Özel Kod 1], "
    "[Özel Kod 2], [Özel Kod 3], fld_00_kaynakæ");
const QStringList kShzSatirKolonlar = {QStringLiteral("RowID"),        QStringLiteral("SihirbazRowID"),
                                       QStringLiteral("Kayıt"),        QStringLiteral("Hesap Kodu"),
                                       QStringLiteral("Stok"),         QStringLiteral("Tutar Tipi"),
                                       QStringLiteral("fld_00_katsayiTipæ"), QStringLiteral("BA"),
                                       QStringLiteral("Değer"),        QStringLiteral("Özel Kod 1"),
                                       QStringLiteral("Özel Kod 2"),   QStringLiteral("Özel Kod 3"),
                                       QStringLiteral("fld_00_kaynakæ")};
// Nine columns, read by position in shzBaslikOku and matched by the nine placeholders and values
// of shzBaslikEkle.
const QString kShzBaslikAlanlar = QStringLiteral(
    "RowID, [Sihirbaz Adı], [Sihirbaz Tipi], [Sihirbaz Grup], [Sıralama], [Evrak Tipi], [Evrak Türü], "
    "fld_00_enflasyonTipæ, fld_00_digeræ");

// A null column and an empty one both become an empty string, so callers need only test for empty.
QString shzText(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

// The result is false in every case, so a caller can report and leave with one return. The
// database's message goes on a second line under `what`, and is left out when there is none.
bool shzFail(QString *error, const qx::DbStatus &st, const QString &what)
{
    if (error)
        *error = st.message.isEmpty() ? what : what + QStringLiteral("\n") + st.message;
    return false;
}

// Rolls back what a failed step left open on the connection.
bool shzRollback(const qx::DbConnectionPtr &cn, QString *error, const qx::DbStatus &st, const QString &what)
{
    // The depth test lets this be called even when begin itself failed and there is nothing to
    // undo.
    if (cn && cn->depth() > 0)
        cn->rollback();
    return shzFail(error, st, what);
}

// Takes the row in the column order of kShzSatirAlanlar.
SihSatir shzSatirOku(const QVector<QVariant> &r)
{
    SihSatir s;
    s.rowId = r.value(0).toInt();
    s.sihirbazRowId = r.value(1).toInt();
    s.kayit = mdlMainLibrary::gf_bln_toBoolean(r.value(2));
    s.hesapKodu = shzText(r.value(3));
    s.stok = mdlMainLibrary::gf_bln_toBoolean(r.value(4));
    s.tutarTipi = r.value(5).toInt();
    s.katsayiTipi = r.value(6).toInt();
    // A null side reads as 2, the value lines carry when they belong to neither side; 0 would
    // silently put the line on a side.
    s.ba = r.value(7).isNull() ? 2 : r.value(7).toInt();
    s.deger = shzText(r.value(8));
    s.ozelKod1 = shzText(r.value(9));
    s.ozelKod2 = shzText(r.value(10));
    s.ozelKod3 = shzText(r.value(11));
    s.kaynak = r.value(12).toInt();
    return s;
}

// The inverse of shzSatirOku, with the two yes/no fields turned into the database's form by
// MuhDb::flag. The first two values are the keys, which sihSatirKaydet skips when it updates.
QVariantList shzSatirDegerleri(const SihSatir &s)
{
    return {s.rowId,          s.sihirbazRowId, MuhDb::flag(s.kayit), s.hesapKodu, MuhDb::flag(s.stok),
            s.tutarTipi,      s.katsayiTipi,   s.ba,                 s.deger,     s.ozelKod1,
            s.ozelKod2,       s.ozelKod3,      s.kaynak};
}

SihBaslik shzBaslikOku(const QVector<QVariant> &r)
{
    SihBaslik h;
    h.rowId = r.value(0).toInt();
    h.adi = shzText(r.value(1));
    h.tip = r.value(2).toInt();
    h.grup = r.value(3).toInt();
    h.siralama = r.value(4).toInt();
    h.evrakTipi = r.value(5).toInt();
    h.evrakTuru = r.value(6).toInt();
    h.enflasyonTipi = r.value(7).toInt();
    h.diger = r.value(8).toInt();
    return h;
}

// The caller must have set h.rowId, as the number is written as given and not made by the database
// here. It opens no transaction of its own.
bool shzBaslikEkle(const qx::DbConnectionPtr &cn, const SihBaslik &h, qx::DbStatus *st)
{
    return MuhDb::exec(cn,
                       QStringLiteral("INSERT INTO MUH_SihirbazAna ( ") + kShzBaslikAlanlar +
                           QStringLiteral(" ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                       {h.rowId, h.adi, h.tip, h.grup, h.siralama, h.evrakTipi, h.evrakTuru, h.enflasyonTipi, h.diger}, st);
}

// An empty list counts as success, so a header without lines can be copied. Each line must already
// carry its own number and its header's.
bool shzSatirlarEkle(const qx::DbConnectionPtr &cn, const QList<SihSatir> &lines, qx::DbStatus *st)
{
    std::vector<QVariantList> rows;
    rows.reserve(size_t(lines.size()));
    for (const SihSatir &s : lines)
        rows.push_back(shzSatirDegerleri(s));
    return rows.empty() || MuhDb::insertRows(cn, QStringLiteral("MUH_SihirbazDetay"), kShzSatirKolonlar, rows, st);
}

// `where` is the whole tail of the statement, ORDER BY included, with its placeholders filled from
// `params`. Rows are added to `out` without clearing it, and a failed read adds nothing.
bool shzBasliklarOku(const qx::DbConnectionPtr &cn, const QString &where, const QVariantList &params, QList<SihBaslik> *out,
                     qx::DbStatus *st)
{
    qx::DbRows r;
    if (!MuhDb::rows(cn, QStringLiteral("SELECT ") + kShzBaslikAlanlar + QStringLiteral(" FROM MUH_SihirbazAna ") + where, params, &r, st))
        return false;
    for (const auto &row : r.rows)
        out->append(shzBaslikOku(row));
    return true;
}

// Sorting by RowID gives the lines in formula order, which the renumbering in shzKopyala relies
// on.
bool shzSatirlarOku(const qx::DbConnectionPtr &cn, qint32 header, QList<SihSatir> *out, qx::DbStatus *st)
{
    qx::DbRows r;
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT ") + kShzSatirAlanlar +
                         QStringLiteral(" FROM MUH_SihirbazDetay WHERE ( SihirbazRowID = ? ) ORDER BY RowID"),
                     {header}, &r, st))
        return false;
    for (const auto &row : r.rows)
        out->append(shzSatirOku(row));
    return true;
}

// The next header number of the target, or why there is none.
qint32 shzYeniBaslikNo(const qx::DbConnectionPtr &cn, qx::DbStatus *st)
{
    // Counter kind 2 is asked for headers here, kind 3 for lines in sihSatirKaydet. Zero is
    // returned as the failure mark, so callers test for it before inserting.
    const MdlQuxorGenel::RowId id = MdlQuxorGenel::glYeniRowID(2, cn);
    if (!id.ok()) {
        *st = qx::DbStatus::error(qx::DbFailed, id.error);
        return 0;
    }
    return id.id;
}

// Copies headers with their lines renumbered; `rename` gives the new name.
bool shzKopyala(const qx::DbConnectionPtr &source, const QList<SihBaslik> &headers, const qx::DbConnectionPtr &target,
                const std::function<QString(const QString &)> &rename, QList<qint32> *yeni, qx::DbStatus *st)
{
    // Taken by value, because the number and perhaps the name change for the copy while the old
    // number is still needed to read the source lines.
    for (SihBaslik h : headers) {
        QList<SihSatir> lines;
        if (!shzSatirlarOku(source, h.rowId, &lines, st))
            return false;
        h.rowId = shzYeniBaslikNo(target, st);
        if (h.rowId == 0)
            return false;
        if (rename)
            h.adi = rename(h.adi);
        // Lines are numbered again from 1 in their old order. Formula texts are copied untouched,
        // so references such as {3} keep their meaning when the source lines already run 1, 2, 3
        // without a gap.
        qint32 n = 0;
        for (SihSatir &s : lines) {
            s.rowId = ++n;
            s.sihirbazRowId = h.rowId;
        }
        if (!shzBaslikEkle(target, h, st) || !shzSatirlarEkle(target, lines, st))
            return false;
        if (yeni)
            yeni->append(h.rowId);
    }
    return true;
}

// Joins the numbers for an IN list, for example 4, 7 and 9 become "4,7,9". An empty list gives
// empty text, which IN does not accept, so the caller must rule that out first.
QString shzIdListe(const QList<qint32> &ids)
{
    QStringList s;
    for (qint32 id : ids)
        s << QString::number(id);
    return s.join(QLatin1Char(','));
}

}  // namespace

// These texts are not only shown: prListSetValue_str and sihYeniDeger put them in braces into the
// line's stored value. Changing a word here changes what new lines hold, while lines already
// stored keep the old text. An unknown kind gives an empty string.
QString sihTutarTipiAdi(int t)
{
    switch (t) {
    case 0: return QStringLiteral("(YOK)");
    case 1: return QStringLiteral("Formül");
    case 2: return QStringLiteral("Bakiye (borç)");
    case 3: return QStringLiteral("Bakiye (alacak)");
    case 4: return QStringLiteral("Tutar (borç)");
    case 5: return QStringLiteral("Tutar (alacak)");
    case 6: return QStringLiteral("Manuel");
    case 22: return QStringLiteral("Hareket (borç)");
    case 23: return QStringLiteral("Hareket (alacak)");
    default: return QString();
    }
}

// Stored in braces as well, through sihKatsayiDeger, so the wording matters beyond the screen.
QString sihKatsayiTipiAdi(int k)
{
    switch (k) {
    case 0: return QStringLiteral("(YOK)");
    case 100: return QStringLiteral("Manuel... (listeden seçilecek)");
    case 200: return QStringLiteral("Otomatik (önceki dönem)");
    case 250: return QStringLiteral("Otomatik (son kayıt tarihi)");
    case 300: return QStringLiteral("Stok Basit Ortalama (önceki dönem)");
    case 350: return QStringLiteral("Stok Basit Ortalama (son kayıt tarihi)");
    case 500: return QStringLiteral("Stok Hareketli Ortalama");
    default: return QString();
    }
}

// The kinds a form lists, in display order. Being listed is not the same as being open to choice:
// 22 and 23 are listed for the period-end form but refused by sihTutarTipiSecilir.
QList<QPair<int, QString>> sihTutarTipleri(int formType)
{
    QList<int> kinds;
    if (formType == SihKdv)
        kinds = {1, 2, 3, 4, 5};
    else if (formType == SihDonemSonu)
        kinds = {0, 1, 2, 3, 4, 5, 6, 22, 23};
    else
        kinds = {1};
    QList<QPair<int, QString>> out;
    for (int k : kinds)
        out.append({k, sihTutarTipiAdi(k)});
    return out;
}

bool sihTutarTipiSecilir(int formType, int tutarTipi)
{
    // The two movement kinds are turned down before the list is searched; in this code they come
    // from the quick template of kind 4.
    if (tutarTipi == 22 || tutarTipi == 23)
        return false;
    for (const auto &p : sihTutarTipleri(formType))
        if (p.first == tutarTipi)
            return true;
    return false;
}

QList<QPair<int, QString>> sihKatsayiTipleri()
{
    QList<QPair<int, QString>> out;
    for (int k : {0, 100, 200, 250, 300, 350, 500})
        out.append({k, sihKatsayiTipiAdi(k)});
    return out;
}

// The starting kind of a new line: 2 for VAT, 0 for period end, and the formula kind 1 elsewhere,
// the only one those forms list.
int sihYeniTutarTipi(int formType)
{
    return formType == SihKdv ? 2 : formType == SihDonemSonu ? 0 : 1;
}

// Must agree with sihYeniTutarTipi: a new VAT line starts with kind 2 and so with the value
// "{Bakiye (borç)}". The other forms start with an empty value, which sihSatirKurali makes the
// user fill in.
QString sihYeniDeger(int formType)
{
    return formType == SihKdv ? QLatin1Char('{') + sihTutarTipiAdi(2) + QLatin1Char('}') : QString();
}

// The value text that goes with a chosen amount kind. A formula (1) starts empty, since the user
// types it. On the period-end form kinds 2 to 5 all give "{{donemBasi}+{donemIci}}", so there the
// kind itself, not the text, tells balance from amount. Otherwise kind 4 gives "{Tutar (borç)}".
QString prListSetValue_str(int formType, int tutarTipi)
{
    if (tutarTipi == 1)
        return QString();
    if (formType == SihDonemSonu && tutarTipi >= 2 && tutarTipi <= 5)
        return QLatin1Char('{') + kShzDonem + QLatin1Char('}');
    return QLatin1Char('{') + sihTutarTipiAdi(tutarTipi) + QLatin1Char('}');
}

QString sihKatsayiDeger(int katsayiTipi)
{
    return katsayiTipi == 0 ? QString() : QLatin1Char('{') + sihKatsayiTipiAdi(katsayiTipi) + QLatin1Char('}');
}

// Drops the listed characters wherever they stand and keeps the rest in order, so "10%*'2'"
// becomes "10*2".
QString sihHucreTemizle(const QString &typed)
{
    QString out;
    out.reserve(typed.size());
    for (QChar c : typed)
        if (!QStringLiteral("%?~!^'\"").contains(c))
            out.append(c);
    return out;
}

// After cleaning, every comma becomes a point, so "={1}*0,18" is kept as "={1}*0.18". The
// replacement does not look at where the comma stands.
QString sihDegerYazildi(const QString &typed)
{
    QString v = sihHucreTemizle(typed);
    v.replace(QLatin1Char(','), QLatin1Char('.'));
    return v;
}

// Joins first and splits again, so the old list is tidied along with the new code: "100 | 120|"
// plus "153" gives "100|120|153". Spaces inside a code go too, empty pieces vanish, and a code
// already in the list is added a second time.
QString sihHesapEkle(const QString &list, const QString &code)
{
    QStringList parts;
    for (const QString &p : (list + QLatin1Char('|') + code).split(QLatin1Char('|'))) {
        const QString t = QString(p).remove(QLatin1Char(' '));
        if (!t.isEmpty())
            parts << t;
    }
    return parts.join(QLatin1Char('|'));
}

// Adding an empty code only tidies the list, so a trailing bar is not taken for the last account:
// "100|120|" becomes "100". An empty list stays empty.
QString sihHesapSonSil(const QString &list)
{
    QStringList parts = sihHesapEkle(list, QString()).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (!parts.isEmpty())
        parts.removeLast();
    return parts.join(QLatin1Char('|'));
}

// Looks up a "|" separated list and answers with the names in the same places, so the two lists
// can be read side by side. An empty or unknown code leaves an empty place: for "100||999" with
// only 100 known, the result is its name followed by "||". When no name at all is found, the
// result is the not-found text instead.
bool sihHesapAdlari(const qx::DbConnectionPtr &cn, const QString &codes, QString *result, QString *error)
{
    result->clear();
    QStringList names;
    bool any = false;
    for (const QString &c : codes.split(QLatin1Char('|'))) {
        const QString code = c.trimmed();
        QString name;
        if (!code.isEmpty()) {
            QVariant v;
            qx::DbStatus st;
            if (!MuhDb::scalar(cn, QStringLiteral("SELECT [Hesap Adı] FROM MUH_HesapPlani WHERE ( [Hesap Kodu] = ? )"), {code}, &v,
                               &st))
                return !error || (*error = QStringLiteral("'%1' hesabının adı okunamadı: %2").arg(code, st.message), false);
            name = shzText(v);
        }
        any = any || !name.isEmpty();
        names << name;
    }
    *result = any ? names.join(QLatin1Char('|')) : notFoundText();
    return true;
}

// Puts the line in order and decides whether it may be stored. The line is changed in place, and
// the changes made before a refusal stay in it, so the caller should show the line again
// afterwards. The order matters: the account decides whether the line posts, and that decides
// whether its side and its account level are looked at.
bool sihSatirKurali(const qx::DbConnectionPtr &cn, int formType, SihSatir &line, bool isNew, bool quitting,
                    QString *error)
{
    line.hesapKodu = line.hesapKodu.trimmed();
    // A line without an account cannot post, so it is turned into a helper line whose result other
    // lines may still use.
    if (line.hesapKodu.isEmpty())
        line.kayit = false;
    // A posting line needs a side; the neutral 2 falls back to 0.
    if (line.kayit && line.ba == 2)
        line.ba = 0;
    QString why;
    // The account level is checked only for posting formula lines of the period-end form.
    // Elsewhere the 2 stands for "nothing to object to" and passes both tests below.
    const qint8 kind = formType == SihDonemSonu && line.kayit && line.tutarTipi == 1
                           ? MdlQuxorGenel::MUH_HesapKontrol(line.hesapKodu, cn, &why)
                           : qint8(2);
    if (kind == MdlQuxorGenel::kHesapOkunamadi) {
        if (error)
            *error = why;
        return false;
    }
    if (kind == 1) {
        if (error)
            *error = QStringLiteral("'Tutar Tipi' Formül olan kaydın\n'Hesap Kodu' muavin düzeyinde olmalıdır!");
        return false;
    }
    // While the form is closing, an empty value is let through so that the user is not held on the
    // line.
    if (!quitting && line.deger.trimmed().isEmpty()) {
        if (error)
            *error = isNew ? QStringLiteral("Değer girilmeyen satır kaydedilemez.")
                           : QStringLiteral("'Değer' alanı boş bırakılamaz.");
        return false;
    }
    // Adds the sign that marks a formula when the user left it out: "{1}*2" becomes "={1}*2". Text
    // that already begins with "=" stays as it is, so saving again adds no second one.
    if ((formType == SihKdv || formType == SihDonemSonu) && line.tutarTipi == 1 && !line.deger.isEmpty() &&
        !line.deger.startsWith(QLatin1Char('=')))
        line.deger.prepend(QLatin1Char('='));
    return true;
}

// Applies the rules before the transaction opens, so a refused line never touches the database.
// For a new line, line.sihirbazRowId must name its header, and line.rowId receives the new number
// even if the insert or commit then fails.
bool sihSatirKaydet(const qx::DbConnectionPtr &cn, int formType, SihSatir &line, bool isNew, bool quitting,
                    QString *error)
{
    QX_TRACE("FrmMuhSihHazir", "GridEX2_BeforeUpdate");
    if (!sihSatirKurali(cn, formType, line, isNew, quitting, error))
        return false;
    qx::DbStatus st;
    if (!cn->begin(&st))
        return shzFail(error, st, QStringLiteral("Sihirbaz satırı kaydedilemedi."));
    bool ok = true;
    if (isNew) {
        // The number is drawn within the header, inside the same transaction as the insert, so a
        // failure takes the rollback path.
        const MdlQuxorGenel::RowId id = MdlQuxorGenel::glYeniRowID(3, cn, line.sihirbazRowId);
        if (!id.ok()) {
            st = qx::DbStatus::error(qx::DbFailed, id.error);
            return shzRollback(cn, error, st, QStringLiteral("Sihirbaz satırı kaydedilemedi."));
        }
        line.rowId = id.id;
        ok = shzSatirlarEkle(cn, {line}, &st);
    } else {
        // Values 2 to 12 are the editable columns in SET order; the two keys at 0 and 1 are left
        // out here and given last, for the WHERE part.
        const QVariantList v = shzSatirDegerleri(line);
        ok = MuhDb::exec(cn,
                         QStringLiteral("UPDATE MUH_SihirbazDetay SET [Kayıt] = ?, [Hesap Kodu] = ?, Stok = ?, [Tutar Tipi] = ?, "
                                        "fld_00_katsayiTipæ = ?, BA = ?, [Değer] = ?, [Özel Kod 1] = ?, [Özel Kod 2] = ?, "
                                        "[Özel Kod 3] = ?, fld_00_kaynakæ = ? WHERE ( SihirbazRowID = ? ) AND ( RowID = ? )"),
                         {v.at(2), v.at(3), v.at(4), v.at(5), v.at(6), v.at(7), v.at(8), v.at(9), v.at(10), v.at(11), v.at(12),
                          line.sihirbazRowId, line.rowId},
                         &st);
    }
    if (!ok || !cn->commit(&st))
        return shzRollback(cn, error, st, QStringLiteral("Sihirbaz satırı kaydedilemedi."));
    return true;
}

bool sihSatirSil(const qx::DbConnectionPtr &cn, qint32 sihirbazRowId, qint32 rowId, QString *error)
{
    qx::DbStatus st;
    QVariant last;
    if (!MuhDb::scalar(cn, QStringLiteral("SELECT MAX( RowID ) FROM MUH_SihirbazDetay WHERE ( SihirbazRowID = ? )"),
                       {sihirbazRowId}, &last, &st))
        return shzFail(error, st, QStringLiteral("Sihirbaz satırı silinemedi."));
    // A null maximum means the header has no lines, so there is nothing to delete and the request
    // is refused with the same message.
    if (last.isNull() || last.toInt() != rowId) {
        if (error)
            *error = QStringLiteral("Yalnızca sihirbazın son satırı silinebilir.");
        return false;
    }
    if (!cn->begin(&st) ||
        !MuhDb::exec(cn, QStringLiteral("DELETE FROM MUH_SihirbazDetay WHERE ( SihirbazRowID = ? ) AND ( RowID = ? )"),
                     {sihirbazRowId, rowId}, &st) ||
        !cn->commit(&st))
        return shzRollback(cn, error, st, QStringLiteral("Sihirbaz satırı silinemedi."));
    return true;
}

// An empty list can mean no lines or a failed read; only `ok` tells them apart.
QList<SihSatir> sihSatirlar(const qx::DbConnectionPtr &cn, qint32 sihirbazRowId, bool *ok)
{
    QList<SihSatir> out;
    qx::DbStatus st;
    const bool good = shzSatirlarOku(cn, sihirbazRowId, &out, &st);
    if (ok)
        *ok = good;
    return out;
}

// The period-end form gets one group in its user-set order, the VAT form just the fixed header -1,
// and the other forms the type 1 templates by name. RowID breaks ties, so equal names or orders
// keep a steady sequence.
QList<SihBaslik> sihBasliklar(const qx::DbConnectionPtr &cn, int formType, int grup, bool *ok)
{
    QList<SihBaslik> out;
    qx::DbStatus st;
    bool good;
    if (formType == SihDonemSonu)
        good = shzBasliklarOku(cn, QStringLiteral("WHERE ( [Sihirbaz Tipi] = 4 ) AND ( [Sihirbaz Grup] = ? ) ORDER BY [Sıralama], RowID"),
                               {grup}, &out, &st);
    else if (formType == SihKdv)
        good = shzBasliklarOku(cn, QStringLiteral("WHERE ( RowID = -1 )"), {}, &out, &st);
    else
        good = shzBasliklarOku(cn, QStringLiteral("WHERE ( [Sihirbaz Tipi] = 1 ) ORDER BY [Sihirbaz Adı], RowID"), {}, &out, &st);
    if (ok)
        *ok = good;
    return out;
}

// On insert the type, group and order come from the form, whatever `h` held, and are written back
// into `h` with the new number. An update writes only the name, the two document fields and
// fld_00_digeræ, so changes to group or order in `h` are not stored by this route.
bool sihBaslikKaydet(const qx::DbConnectionPtr &cn, int formType, int grup, SihBaslik &h, bool isNew, QString *error)
{
    QX_TRACE("FrmMuhSihHazir", "GridEX1_BeforeUpdate");
    qx::DbStatus st;
    if (!cn->begin(&st))
        return shzFail(error, st, QStringLiteral("Sihirbaz kaydedilemedi."));
    bool ok;
    if (isNew) {
        h.tip = formType;
        if (formType == SihDonemSonu) {
            h.grup = grup;
        } else {
            h.grup = 0;
            h.siralama = 0;
        }
        h.rowId = shzYeniBaslikNo(cn, &st);
        // The new number doubles as the starting order, so it must be drawn first; sihSiraDegistir
        // can move the template later.
        if (formType == SihDonemSonu)
            h.siralama = h.rowId;
        ok = h.rowId != 0 && shzBaslikEkle(cn, h, &st);
    } else {
        ok = MuhDb::exec(cn,
                         QStringLiteral("UPDATE MUH_SihirbazAna SET [Sihirbaz Adı] = ?, [Evrak Tipi] = ?, [Evrak Türü] = ?, "
                                        "fld_00_digeræ = ? WHERE ( RowID = ? )"),
                         {h.adi, h.evrakTipi, h.evrakTuru, h.diger, h.rowId}, &st);
    }
    if (!ok || !cn->commit(&st))
        return shzRollback(cn, error, st, QStringLiteral("Sihirbaz kaydedilemedi."));
    return true;
}

// Deletes all the given templates or none. Header -1 in the list is passed over without an error,
// so success does not mean that every listed number is gone.
bool sihBaslikSil(const qx::DbConnectionPtr &cn, const QList<qint32> &rowIds, QString *error)
{
    QX_TRACE("FrmMuhSihHazir", "GridEX1_BeforeDelete");
    qx::DbStatus st;
    if (!cn->begin(&st))
        return shzFail(error, st, QStringLiteral("Sihirbaz silinemedi."));
    for (qint32 id : rowIds) {
        if (id == -1)
            continue;  // the VAT template stays
        // Lines go before their header, and both belong to one transaction, so no lines are left
        // behind without a header.
        if (!MuhDb::exec(cn, QStringLiteral("DELETE FROM MUH_SihirbazDetay WHERE ( SihirbazRowID = ? )"), {id}, &st) ||
            !MuhDb::exec(cn, QStringLiteral("DELETE FROM MUH_SihirbazAna WHERE ( RowID = ? )"), {id}, &st))
            return shzRollback(cn, error, st, QStringLiteral("Sihirbaz silinemedi."));
    }
    if (!cn->commit(&st))
        return shzRollback(cn, error, st, QStringLiteral("Sihirbaz silinemedi."));
    return true;
}

bool sihDigerYaz(const qx::DbConnectionPtr &cn, const QList<qint32> &rowIds, int diger, QString *error)
{
    qx::DbStatus st;
    if (!cn->begin(&st))
        return shzFail(error, st, QStringLiteral("Diğer işlem yazılamadı."));
    for (qint32 id : rowIds)
        if (!MuhDb::exec(cn, QStringLiteral("UPDATE MUH_SihirbazAna SET fld_00_digeræ = ? WHERE ( RowID = ? )"), {diger, id}, &st))
            return shzRollback(cn, error, st, QStringLiteral("Diğer işlem yazılamadı."));
    if (!cn->commit(&st))
        return shzRollback(cn, error, st, QStringLiteral("Diğer işlem yazılamadı."));
    return true;
}

bool sihKopyala(const qx::DbConnectionPtr &source, const QList<qint32> &rowIds, const qx::DbConnectionPtr &target,
                QList<qint32> *yeni, QString *error)
{
    QX_TRACE("FrmMuhSihHazir", "prWizardCopy");
    // Nothing chosen is a success, and it also keeps an empty IN list out of the query below.
    // `yeni` is not touched in this case.
    if (rowIds.isEmpty())
        return true;
    qx::DbStatus st;
    QList<SihBaslik> headers;
    if (!shzBasliklarOku(source, QStringLiteral("WHERE ( RowID IN ( ") + shzIdListe(rowIds) + QStringLiteral(" ) ) ORDER BY RowID"),
                         {}, &headers, &st))
        return shzFail(error, st, QStringLiteral("Sihirbazlar okunamadı."));
    QList<qint32> made;
    // One transaction on the target: a failed copy leaves no half template.
    if (!target->begin(&st) ||
        !shzKopyala(source, headers, target,
                    [](const QString &name) { return (QStringLiteral("Kopya ") + name).left(50); }, &made, &st) ||
        !target->commit(&st))
        return shzRollback(target, error, st, QStringLiteral("Sihirbazlar kopyalanamadı."));
    // Handed over only after the commit, so the caller never receives numbers of copies that were
    // rolled back.
    if (yeni)
        *yeni = made;
    return true;
}

// Replaces the target's VAT lines with the source's. Lines keep their numbers and header -1, as
// both databases use the same fixed header, and the header row itself is neither copied nor
// changed. A source without VAT lines leaves the target without any.
bool sihKdvKopyala(const qx::DbConnectionPtr &source, const qx::DbConnectionPtr &target, QString *error)
{
    QX_TRACE("FrmMuhSihHazir", "SIH_Kopyala_Kdv");
    qx::DbStatus st;
    QList<SihSatir> lines;
    if (!shzSatirlarOku(source, -1, &lines, &st))
        return shzFail(error, st, QStringLiteral("K.D.V. sihirbazı okunamadı."));
    if (!target->begin(&st) ||
        !MuhDb::exec(target, QStringLiteral("DELETE FROM MUH_SihirbazDetay WHERE ( SihirbazRowID = -1 )"), {}, &st) ||
        !shzSatirlarEkle(target, lines, &st) || !target->commit(&st))
        return shzRollback(target, error, st, QStringLiteral("K.D.V. sihirbazı kopyalanamadı."));
    return true;
}

// Replaces all type 4 templates of the target with the source's, under new numbers but with the
// same names, groups and order values. The source's lines are read by shzKopyala after the
// target's own are deleted, so the two connections must lead to different databases.
bool sihDonemSonuKopyala(const qx::DbConnectionPtr &source, const qx::DbConnectionPtr &target, QString *error)
{
    QX_TRACE("FrmMuhSihHazir", "SIH_Kopyala_DSonu");
    qx::DbStatus st;
    QList<SihBaslik> headers;
    if (!shzBasliklarOku(source, QStringLiteral("WHERE ( [Sihirbaz Tipi] = 4 ) ORDER BY RowID"), {}, &headers, &st))
        return shzFail(error, st, QStringLiteral("Dönem sonu sihirbazları okunamadı."));
    // The target's own go in the same transaction as the copy comes in.
    const QString old = QStringLiteral("SELECT RowID FROM MUH_SihirbazAna WHERE ( [Sihirbaz Tipi] = 4 )");
    // The lines must go first: the subquery finds them through the headers, and once those are
    // deleted it would match nothing.
    if (!target->begin(&st) ||
        !MuhDb::exec(target, QStringLiteral("DELETE FROM MUH_SihirbazDetay WHERE SihirbazRowID IN ( ") + old + QStringLiteral(" )"),
                     {}, &st) ||
        !MuhDb::exec(target, QStringLiteral("DELETE FROM MUH_SihirbazAna WHERE ( [Sihirbaz Tipi] = 4 )"), {}, &st) ||
        !shzKopyala(source, headers, target, nullptr, nullptr, &st) || !target->commit(&st))
        return shzRollback(target, error, st, QStringLiteral("Dönem sonu sihirbazları kopyalanamadı."));
    return true;
}

// Opens another database as a copy target and returns null on failure. With `repair`, the file
// goes through the repair step before it is opened, and a missing common connection or a result
// other than 0 stops there with the broken-file message.
qx::DbConnectionPtr sihHedefAc(const QString &path, bool repair, QString *error)
{
    if (repair) {
        const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
        if (!common || mdlQuxorDB::puDbRepair_lng(3, 2, path, common, QStringLiteral("Repair")) != 0) {
            if (error)
                *error = mdlQuxorDB::brokenFileMessage(path);
            return nullptr;
        }
    }
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::open(path, mdlDBVersion::engine(), &st);
    if (!cn && error)
        *error = st.message;
    return cn;
}

// Swaps the order values of two headers: with a at 5 and b at 8, a ends at 8 and b at 5.
bool sihSiraDegistir(const qx::DbConnectionPtr &cn, qint32 a, qint32 b, QString *error)
{
    QX_TRACE("FrmMuhSihHazir", "SIH_TasiHallet");
    qx::DbStatus st;
    qx::DbRows r;
    if (!MuhDb::rows(cn, QStringLiteral("SELECT RowID, [Sıralama] FROM MUH_SihirbazAna WHERE ( RowID = ? ) OR ( RowID = ? )"), {a, b},
                     &r, &st))
        return shzFail(error, st, QStringLiteral("Sıralama değiştirilemedi."));
    // When one of the two does not exist, or a and b are the same, there is nothing to swap and
    // this counts as success.
    if (r.rows.size() != 2)
        return true;
    // The query has no ORDER BY, so the rows may come either way round; each value is matched to
    // its header by number.
    const QVariant sa = r.rows.at(0).value(0).toInt() == a ? r.rows.at(0).value(1) : r.rows.at(1).value(1);
    const QVariant sb = r.rows.at(0).value(0).toInt() == a ? r.rows.at(1).value(1) : r.rows.at(0).value(1);
    if (!cn->begin(&st) ||
        !MuhDb::exec(cn, QStringLiteral("UPDATE MUH_SihirbazAna SET [Sıralama] = ? WHERE ( RowID = ? )"), {sb, a}, &st) ||
        !MuhDb::exec(cn, QStringLiteral("UPDATE MUH_SihirbazAna SET [Sıralama] = ? WHERE ( RowID = ? )"), {sa, b}, &st) ||
        !cn->commit(&st))
        return shzRollback(cn, error, st, QStringLiteral("Sıralama değiştirilemedi."));
    return true;
}

// Removes the templates marked 1 to 4, the inflation kinds sihHizliYaz stores from the quick
// entry. Kind 0, the plain transfer, stays, as do hand-made ones with no such mark.
bool sihEnflasyonSil(const qx::DbConnectionPtr &cn, QString *error)
{
    QX_TRACE("FrmMuhSihHazir", "SIH_EnflasyonSil");
    const QString which =
        QStringLiteral("SELECT RowID FROM MUH_SihirbazAna WHERE ( [Sihirbaz Tipi] = 4 ) AND ( fld_00_enflasyonTipæ IN ( 1, 2, 3, 4 ) )");
    qx::DbStatus st;
    if (!cn->begin(&st) ||
        !MuhDb::exec(cn, QStringLiteral("DELETE FROM MUH_SihirbazDetay WHERE SihirbazRowID IN ( ") + which + QStringLiteral(" )"), {},
                     &st) ||
        !MuhDb::exec(cn,
                     QStringLiteral("DELETE FROM MUH_SihirbazAna WHERE ( [Sihirbaz Tipi] = 4 ) AND ( fld_00_enflasyonTipæ IN ( 1, 2, 3, 4 ) )"),
                     {}, &st) ||
        !cn->commit(&st))
        return shzRollback(cn, error, st, QStringLiteral("Enflasyon sihirbazları silinemedi."));
    return true;
}

// Clears headers that have no lines. The RowID > 0 test spares the VAT header -1 even when its
// lines are empty.
bool sihBosBaslikSil(const qx::DbConnectionPtr &cn, QString *error)
{
    qx::DbStatus st;
    if (!cn->begin(&st) ||
        !MuhDb::exec(cn,
                     QStringLiteral("DELETE FROM MUH_SihirbazAna WHERE ( RowID > 0 ) AND NOT EXISTS ( SELECT 1 FROM MUH_SihirbazDetay AS D "
                                    "WHERE D.SihirbazRowID = MUH_SihirbazAna.RowID )"),
                     {}, &st) ||
        !cn->commit(&st))
        return shzRollback(cn, error, st, QStringLiteral("Boş sihirbazlar silinemedi."));
    return true;
}

// The transfer kind is there for every group, the four inflation kinds only for groups 100 and
// 200. The sequence is the display order, not the order of the kind numbers.
QList<SihHizliTip> sihHizliTipler(int grup)
{
    QList<SihHizliTip> out = {{0, QStringLiteral("Yansıtma"), QStringLiteral("Yansıtma")}};
    if (grup == 100 || grup == 200)
        out += QList<SihHizliTip>{{3, QStringLiteral("Enflasyon [Diğer] (Hesap Bazlı)"), QStringLiteral("Diğer (Hesap Bazlı)")},
                                  {2, QStringLiteral("Enflasyon [Stok Toplulaştırılmış]"), QStringLiteral("Stok")},
                                  {1, QStringLiteral("Enflasyon [Demirbaş ve Amortisman]"), QStringLiteral("Demirbaş")},
                                  {4, QStringLiteral("Enflasyon [Diğer] (Evrak Bazlı)"), QStringLiteral("Diğer (Evrak Bazlı)")}};
    return out;
}

// The wording depends on the template kind: the same 250 reads differently for kind 4 than for 1
// or 3, and only kind 2 knows 300, 350 and 500. Empty text means the factor does not fit the kind.
QString sihHizliKatsayiAdi(int tip, int k)
{
    if (tip == 2) {
        switch (k) {
        case 300: return QStringLiteral("stok basit ortalama (önceki dönem)");
        case 350: return QStringLiteral("stok basit ortalama (son düzeltme tarihi)");
        case 500: return QStringLiteral("stok hareketli ortalama");
        default: return QString();
        }
    }
    if (tip == 4)
        return k == 250 ? QStringLiteral("Otomatik (evrak/düzeltme) tarihi") : QString();
    switch (k) {
    case 100: return QStringLiteral("Manuel... (liste)");
    case 200: return QStringLiteral("Otomatik (önceki dönem)");
    case 250: return QStringLiteral("Otomatik (son düzeltme tarihi)");
    default: return QString();
    }
}

// Amount kinds that suit a template kind and side. For kinds 0 and 3 the side picks the debit or
// the credit set; kinds 1 and 2 ignore it, and kind 4 leaves a single choice.
QList<int> sihHizliTutarlar(int tip, int ba)
{
    switch (tip) {
    case 0: return ba == 0 ? QList<int>{3, 5, 6} : QList<int>{2, 4, 6};
    case 3: return ba == 0 ? QList<int>{1, 2, 4, 6} : QList<int>{1, 3, 5, 6};
    case 2: return {2, 6};
    case 1: return {2, 4, 6};
    case 4: return {ba == 0 ? 22 : 23};
    default: return {};
    }
}

// Keeps the user's amount kind when the template kind or side changes, if it is still offered.
// Otherwise it goes to the debit or credit counterpart: for a transfer on side 0 with kind 3,
// switching to side 1 offers 2, 4 and 6, so 3 becomes 2. A kind without a counterpart takes the
// first one offered, and an unknown template kind changes nothing.
int sihHizliTutarUyar(int tip, int ba, int tutarTipi)
{
    if (tip == 4)
        return ba == 0 ? 22 : 23;
    const QList<int> offered = sihHizliTutarlar(tip, ba);
    if (offered.contains(tutarTipi))
        return tutarTipi;
    switch (tutarTipi) {
    case 2: return 3;
    case 3: return 2;
    case 4: return 5;
    case 5: return 4;
    default: return offered.isEmpty() ? tutarTipi : offered.first();
    }
}

// Suggests a name from the short label of the kind. A transfer is just "Yansıtma"; a stock
// template names its averaging method when known, so 500 gives "Enflasyon `stok hareketli
// ortalama`", and falls back to its label otherwise. Group 100 is passed below only to get the
// full list of kinds.
QString sihHizliAdOner(int tip, int katsayiTipi)
{
    QString kisa;
    for (const SihHizliTip &t : sihHizliTipler(100))
        if (t.tip == tip)
            kisa = t.kisa;
    if (tip == 0)
        return kisa;
    if (tip == 2) {
        const QString k = sihHizliKatsayiAdi(2, katsayiTipi);
        return k.isEmpty() ? QStringLiteral("Enflasyon ") + kShzAccent + kisa + kShzAccent
                           : QStringLiteral("Enflasyon ") + kShzAccent + k + kShzAccent;
    }
    return QStringLiteral("Enflasyon ") + kShzAccent + kisa + kShzAccent;
}

// Adds the account pair to the name, for example "Yansıtma - [730-731]"; the second is the
// inflation account unless the template is a transfer. With a full 50 characters of name, the two
// codes may take 44 together before the end, closing bracket included, is cut off.
QString sihHizliAd(const QString &adi, const SihHizliGiris &g)
{
    QString a = g.hesap1, b = g.enfHesap;
    if (g.tip == 0)
        b = g.hesap2;
    // The header's column is 100 characters wide.
    return (adi.left(50) + QStringLiteral(" - [") + a + QLatin1Char('-') + b + QLatin1Char(']')).left(100);
}

// Builds the lines of a quick template in memory. Helper lines, with no posting and side 2, come
// first to fetch amounts and the factor, and posting lines after them calculate from these. Each
// posted amount is followed by a line that books the same amount on the opposite side, so the
// template balances.
QList<SihSatir> sihHizliSatirlar(const SihHizliGiris &g)
{
    const QString t1 = kShzDonem + QStringLiteral("  ") + kShzAccent + QStringLiteral("Enf_Matrah");
    const QString t2 = kShzDonem + QStringLiteral("    ") + kShzAccent + QStringLiteral("tek_hesap");
    const QString t3 = QStringLiteral("{hareket}  ") + kShzAccent + QStringLiteral("Enf_Matrah");
    const QString d = QStringLiteral("=( {1}*{2} ) - {1} ") + kShzAccent + QStringLiteral("düzeltme farkı");
    const QString enf = QStringLiteral("{ENF}");
    const int karsi = g.ba == 0 ? 1 : 0;
    // Fills what all lines share from the entry. The line number is set at the end of this
    // function and the header number in sihHizliYaz.
    auto line = [&](bool kayit, const QString &hesap, int ba, int tutar, int katsayi, const QString &ok2, const QString &ok3,
                    const QString &deger) {
        SihSatir s;
        s.kayit = kayit;
        s.hesapKodu = hesap;
        s.ba = ba;
        s.tutarTipi = tutar;
        s.katsayiTipi = katsayi;
        s.ozelKod1 = g.ozelKod1;
        s.ozelKod2 = ok2;
        s.ozelKod3 = ok3;
        s.deger = deger;
        s.kaynak = g.tip == 0 ? 0 : 1;
        return s;
    };
    QList<SihSatir> out;
    switch (g.tip) {
    case 0:
        // The first line posts the period amount of one account, the second books the same amount
        // to the other account on the other side. Each carries the other's account as third
        // special code.
        out << line(true, g.hesap1, g.ba, g.tutarTipi, 0, g.ozelKod2, g.hesap2, kShzDonem)
            << line(true, g.hesap2, karsi, 1, 0, g.ozelKod2, g.hesap1, QStringLiteral("={1}"));
        break;
    case 3:
    case 4: {
        // Kind 3 reads one account and posts the difference to another; kind 4 reads and posts on
        // the same one.
        const QString okunan = g.hesap1, yazilan = g.tip == 4 ? g.hesap1 : g.hesap2;
        out << line(false, okunan, 2, g.tutarTipi, 0, QString(), QString(), g.tip == 4 ? t3 : t1)
            << line(false, QString(), 2, 0, g.katsayiTipi, QString(), QString(),
                    QLatin1Char('{') + sihHizliKatsayiAdi(g.tip, g.katsayiTipi) + QLatin1Char('}'))
            << line(true, yazilan, g.ba, 1, 0, enf, g.enfHesap, d)
            << line(true, g.enfHesap, karsi, 1, 0, enf, yazilan, QStringLiteral("={3}"));
        break;
    }
    // Stock always posts to the account on side 0 and to the inflation account on side 1, whatever
    // side the entry holds. The factor text is written out here rather than taken from
    // sihHizliKatsayiAdi, and stays empty for an unknown factor.
    case 2: {
        QString k;
        switch (g.katsayiTipi) {
        case 300: k = QStringLiteral("{Katsayı[Stok Basit Ortalama (önceki dönem)]}"); break;
        case 350: k = QStringLiteral("{Katsayı[Stok Basit Ortalama] (son kayıt tarihi)}"); break;
        case 500: k = QStringLiteral("{Katsayı[Stok Hareketli Ortalama]}"); break;
        default: break;
        }
        out << line(false, g.hesap1, 2, g.tutarTipi, 0, QString(), QString(), t1)
            << line(false, QString(), 2, 0, g.katsayiTipi, QString(), QString(), k)
            << line(true, g.hesap1, 0, 1, 0, enf, g.enfHesap, d)
            << line(true, g.enfHesap, 1, 1, 0, enf, g.hesap1, QStringLiteral("={3}"));
        break;
    }
    case 1:
        out << line(false, g.hesap1, 2, g.tutarTipi, 0, QString(), QString(), t1)
            << line(false, g.hesap2, 2, 3, 0, QString(), g.hesap1, t2)
            << line(false, QString(), 2, 0, g.katsayiTipi, QString(), QString(),
                    QLatin1Char('{') + sihHizliKatsayiAdi(1, g.katsayiTipi) + QLatin1Char('}'))
            << line(true, g.hesap1, 0, 1, 0, enf, g.enfHesap,
                    QStringLiteral("=( {1}*{3} ) - {1}  ") + kShzAccent + QStringLiteral("düzeltme farkı"))
            << line(true, g.enfHesap, 1, 1, 0, enf, g.hesap1, QStringLiteral("={4}"))
            << line(true, g.hesap2, 1, 1, 0, enf, g.hesap1, QStringLiteral("=( {2}*{3} ) - {2}"))
            << line(true, g.enfHesap2, 0, 1, 0, enf, g.hesap1, QStringLiteral("={6}"));
        break;
    default:
        break;
    }
    // The place in the list becomes the line number the formulas refer to. Inserting or moving a
    // line above means changing every {n} that points past it.
    qint32 n = 0;
    for (SihSatir &s : out)
        s.rowId = ++n;
    return out;
}

// Stores a quick template with its lines in one transaction and returns the new header number, or
// 0 with the error.
qint32 sihHizliYaz(const qx::DbConnectionPtr &cn, const SihHizliGiris &g, const QString &adi, int grup, QString *error)
{
    QX_TRACE("frmMuhSihHazirWiz", "CtlWizard1_FinishProcess");
    qx::DbStatus st;
    if (!cn->begin(&st)) {
        shzFail(error, st, QStringLiteral("Sihirbaz yazılamadı."));
        return 0;
    }
    SihBaslik h;
    h.adi = sihHizliAd(adi, g);
    h.tip = SihDonemSonu;
    h.grup = grup;
    h.enflasyonTipi = g.tip;
    QVariant last;
    bool ok = MuhDb::scalar(cn, QStringLiteral("SELECT MAX( [Sıralama] ) FROM MUH_SihirbazAna"), {}, &last, &st);
    // Places the template after the highest order value of all headers, not just of its group; an
    // empty table gives 1.
    h.siralama = (last.isNull() ? 0 : last.toInt()) + 1;
    // A failed order query leaves the number at 0, so the test below takes the rollback path
    // without asking for a number.
    h.rowId = ok ? shzYeniBaslikNo(cn, &st) : 0;
    QList<SihSatir> lines = sihHizliSatirlar(g);
    // The header number is known only now, so the lines get it here, before the insert.
    for (SihSatir &s : lines)
        s.sihirbazRowId = h.rowId;
    if (h.rowId == 0 || !shzBaslikEkle(cn, h, &st) || !shzSatirlarEkle(cn, lines, &st) || !cn->commit(&st)) {
        shzRollback(cn, error, st, QStringLiteral("Sihirbaz yazılamadı."));
        return 0;
    }
    return h.rowId;
}

}  // namespace MdlMuhasebe
