/*
 * Keeps the registered steps of each kind in one table and runs them for a period or for a whole
 * list. A single read or calculation and a run over all rows both end in birim, which wraps the
 * work on one period in a database transaction and turns a failure into a message with the
 * period's name. For a read, the stored screen clear runs in the same transaction as the reader.
 * The emptiness check stands apart from this cycle and only queries.
 */
#include "qxrforms/beyan/core/BeyanDongu.h"

#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "qxrforms/beyan/core/BeyanTur.h"

#include <QtCore/QHash>

namespace BeyanDongu {

namespace {

// A static inside the function is built on first use, so a kind can register even while other
// static objects are still being set up.
QHash<int, TurAdimlari> &kayitlar()
{
    static QHash<int, TurAdimlari> k;
    return k;
}

QString iki(int i) { return QString::number(i).rightJustified(2, QLatin1Char('0')); }

}  // namespace

// Registering a kind again replaces its earlier steps.
void kaydet(int tip, TurAdimlari a) { kayitlar().insert(tip, std::move(a)); }
void kaydiSil(int tip) { kayitlar().remove(tip); }

// The pointer leads into the table, so it holds only until the next kaydet or kaydiSil; the
// methods here look it up afresh on each call instead of keeping it.
const TurAdimlari *adimlar(int tip)
{
    auto it = kayitlar().constFind(tip);
    return it == kayitlar().cend() ? nullptr : &it.value();
}

QString ekranTemizlemeAnahtari(int tip)
{
    switch (tip) {
    case 0: return QStringLiteral("byn_kdv1_screenClear");
    case 1: return QStringLiteral("byn_muhSgk_screenClear");
    case 2: return QStringLiteral("byn_gec_screenClear");
    case 3: return QStringLiteral("byn_yillik_screenClear");
    case 4: return QStringLiteral("byn_kdv2_screenClear");
    case 5: return QStringLiteral("byn_kdv4_screenClear");
    default: return QString();
    }
}

// Opens no transaction of its own: when the third statement fails, the first two have already run,
// and it is the caller's rollback (in birim) that undoes them.
Sonuc ps_xxx_screenClear(const ServiceDb::Connection &cn, int tip, int donem, const Degerler &ek)
{
    QX_TRACE("FrmQxrBeyan", "ps_xxx_screenClear");
    if (!cn)
        return Sonuc::basarisiz(QStringLiteral("Mükellef yılı veritabanı açık değil."));
    const QString metin = MdlQuxorGenel::APP_query(ekranTemizlemeAnahtari(tip));
    Degerler degerler{{QStringLiteral("{period_int}"), donem}};
    degerler << ek;
    for (const QString &parca : metin.split(QStringLiteral("<|>"))) {
        // A separator at the end of the stored text leaves an empty last part, which must not be
        // sent as a statement.
        if (parca.trimmed().isEmpty())
            continue;
        const MdlQuxorGenel::BoundStatement st = MdlQuxorGenel::bindPlaceholders(parca, degerler);
        QString err;
        if (!ServiceDb::exec(cn, st.sql, st.params, &err))
            return Sonuc::basarisiz(QStringLiteral("Ekran temizleme sorgusu çalışmadı: ") + err);
    }
    return {};
}

EkranBos BynIsEkranbos(const ServiceDb::Connection &cn, int tip, int donem, const QString &ortak)
{
    QX_TRACE("FrmQxrBeyan", "BynIsEkranbos");
    EkranBos r;
    // Other kinds leave with ok true and bos false, without needing a connection.
    if (tip != 0 && tip != 4)
        return r;
    if (!cn) {
        r.ok = false;
        r.hata = QStringLiteral("Mükellef yılı veritabanı açık değil.");
        return r;
    }
    QString sql;
    // Kind 0 counts the rows with at least one filled field. For Matrah, Vergi and the other
    // fields tested only for NULL, a stored 0 counts as filled.
    if (tip == 0)
        sql = QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv WHERE ( [Dönem] = ? ) AND ( ( KodNo IS NOT NULL AND KodNo <> '' ) "
                             "OR ( MaddeNo IS NOT NULL AND MaddeNo <> '' ) OR ( Matrah IS NOT NULL ) "
                             "OR ( [Oran Kdv] IS NOT NULL ) OR ( [Oran Tevk] IS NOT NULL AND [Oran Tevk] <> '' ) "
                             "OR ( Vergi IS NOT NULL ) OR ( [YükVergi] IS NOT NULL ) )");
    else
        sql = QStringLiteral("SELECT SUM( IslmRef ) FROM Byn_Kdv2_On WHERE ( [Dönem] = ? ) AND Ref IN ( SELECT Ref FROM ")
              + (ortak.isEmpty() ? QString() : ortak + QLatin1Char('.'))
              + QStringLiteral("BYN_Kdv2_Sablon WHERE Level IN ( 'TTU_01', 'KTU_01' ) )");
    const ServiceDb::Rows rows = ServiceDb::query(cn, sql, {donem});
    if (!rows.ok) {
        r.ok = false;
        r.hata = rows.error;
        return r;
    }
    const QVariant v = rows.rows.empty() ? QVariant() : rows.rows.front().value(0);
    // SUM over no rows gives NULL and COUNT gives 0; both mean empty. For kind 4 an IslmRef sum of
    // 0 is empty as well.
    r.bos = v.isNull() || v.toDouble() == 0;
    return r;
}

bool Dongu::okuyabilir() const
{
    const TurAdimlari *a = adimlar(b_.tip);
    return a && a->oku;
}

bool Dongu::hesaplayabilir() const
{
    const TurAdimlari *a = adimlar(b_.tip);
    return a && a->hesapla;
}

QString Dongu::eksikMesaji(bool okuma) const
{
    // The framework's wording for what a version does not have yet.
    return QStringLiteral("'%1' bu sürümde bulunmuyor.")
        .arg(BeyanTur::baslik(b_.tip) + (okuma ? QStringLiteral(" okuma işlemi") : QStringLiteral(" hesaplama işlemi")));
}

Sonuc Dongu::birim(int donem, bool okuma)
{
    const TurAdimlari *a = adimlar(b_.tip);
    // Mixing a stored step with a temporary makes the conditional yield a copy, and the reference
    // keeps that copy alive to the end of birim. A kind without steps gives an empty function,
    // caught by the next test.
    const Adim &adim = a ? (okuma ? a->oku : a->hesapla) : Adim();
    if (!adim)
        return Sonuc::basarisiz(eksikMesaji(okuma));
    const QString ad = b_.donemAdi ? b_.donemAdi(donem) : QString::number(donem);
    // The text promises that the earlier values were kept, so it is used only where no transaction
    // was opened or after the rollback.
    auto hata = [&](const QString &neden) {
        return Sonuc::basarisiz(QLatin1Char('"') + ad + QStringLiteral("\" dönemi ")
                                + (okuma ? QStringLiteral("okunamadı") : QStringLiteral("hesaplanamadı"))
                                + QStringLiteral("; dönemin önceki değerleri korundu.\n") + neden);
    };
    if (!b_.cn)
        return hata(QStringLiteral("Mükellef yılı veritabanı açık değil."));
    qx::DbStatus st;
    if (!b_.cn->begin(&st))
        return hata(st.message);
    Sonuc r;
    // Only a read clears first; a calculation works on the stored values, which a clear would take
    // away.
    if (okuma) {
        r = ps_xxx_screenClear(b_.cn, b_.tip, donem, b_.ekDegerler ? b_.ekDegerler(donem) : Degerler());
        if (r.ok && b_.satiraGit)
            b_.satiraGit(donem);
    }
    if (r.ok)
        r = adim(donem);
    if (!r.ok) {
        // Takes back the screen clear together with whatever the step had written.
        b_.cn->rollback();
        return hata(r.hata);
    }
    if (!b_.cn->commit(&st)) {
        b_.cn->rollback();
        return hata(st.message);
    }
    return {};
}

Sonuc Dongu::BynRead(int donem)
{
    QX_TRACE("FrmQxrBeyan", "BynRead");
    return birim(donem, true);
}

Sonuc Dongu::BynCalc(int donem)
{
    QX_TRACE("FrmQxrBeyan", "BynCalc");
    return birim(donem, false);
}

// A missing step is reported before the list moves at all. Each period is a unit of its own: if
// period 3 of 12 fails, 1 and 2 stay committed and 4 to 12 are not tried.
Sonuc Dongu::hepsi(int satirSayisi, int seciliSatir, bool okuma)
{
    if (okuma ? !okuyabilir() : !hesaplayabilir())
        return Sonuc::basarisiz(eksikMesaji(okuma));
    Sonuc r;
    for (int i = 1; i <= satirSayisi && r.ok; ++i) {
        if (b_.satiraGit)
            b_.satiraGit(i);
        r = birim(i, okuma);
        // Reported once the period is committed, so a failed period sends no progress text.
        if (r.ok && b_.ilerleme)
            b_.ilerleme(QStringLiteral("Dönem-") + iki(i)
                        + (okuma ? QStringLiteral(" Okunuyor...") : QStringLiteral(" Hesaplanıyor...")));
    }
    // Runs after a failure too, so the list returns to the user's row; 0 or less means there is no
    // row to return to.
    if (b_.satiraGit && seciliSatir > 0)
        b_.satiraGit(seciliSatir);
    return r;
}

Sonuc Dongu::BynReadALL(int satirSayisi, int seciliSatir)
{
    QX_TRACE("FrmQxrBeyan", "BynReadALL");
    return hepsi(satirSayisi, seciliSatir, true);
}

Sonuc Dongu::BynCalcALL(int satirSayisi, int seciliSatir)
{
    QX_TRACE("FrmQxrBeyan", "BynCalcALL");
    return hepsi(satirSayisi, seciliSatir, false);
}

}  // namespace BeyanDongu
