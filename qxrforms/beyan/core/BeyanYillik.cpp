/*
 * Computes the annual income and corporate tax and evaluates the formulas of annual lines. The
 * income path reads a year's brackets from an XML parameter, walks the income through them and
 * returns either the tax or a pair of messages; the corporate path is a flat percentage. The
 * formula evaluation knows neither scale nor rate: it gets both taxes as callbacks, so its caller
 * fixes the year and the rate beforehand. No state is kept between calls.
 */
#include "qxrforms/beyan/core/BeyanYillik.h"

#include "common/formats/XmlNode.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include <limits>

namespace BeyanYillik {

std::optional<QVector<GvDilim>> gvDilimleri(const QString &gvOranXml, int yil)
{
    if (gvOranXml.trimmed().isEmpty())
        return std::nullopt;
    qx::formats::XmlNode doc;
    if (!doc.loadXml(gvOranXml))
        return std::nullopt;
    const qx::formats::XmlNode years = doc.childByTag(QStringLiteral("years"));
    const QString kod = QString::number(yil);
    for (int i = 0; !years.isNull() && i < years.childCount(); ++i) {
        const qx::formats::XmlNode y = years.child(i);
        // The year is compared as text after trimming. The first element that matches decides: if
        // it has no children the search ends there with nullopt.
        if (y.tag() != QLatin1String("year") || y.attr(QStringLiteral("kod")).trimmed() != kod)
            continue;
        QVector<GvDilim> d;
        for (int j = 0; j < y.childCount(); ++j) {
            const qx::formats::XmlNode b = y.child(j);
            d.append({b.attr(QStringLiteral("limit")).trimmed().toDouble(), b.attr(QStringLiteral("ratio")).trimmed().toDouble()});
        }
        if (d.isEmpty())
            return std::nullopt;
        return d;
    }
    return std::nullopt;
}

double gelirVergisi(double gelir, const QVector<GvDilim> &dilimler)
{
    // A zero or negative income, like an empty bracket list, never enters the loop and gives 0.
    double kalan = gelir, vergi = 0, onceki = 0;
    for (qsizetype i = 0; i < dilimler.size() && kalan > 0; ++i) {
        const bool son = i + 1 == dilimler.size();
        // With brackets 100 at 15 % and 300 at 20 %, an income of 350 gives 100 × 15 % = 15 plus
        // 250 × 20 % = 50, so 65; the last limit, 300, plays no part.
        const double genislik = son ? std::numeric_limits<double>::infinity() : qMax(0.0, dilimler[i].limit - onceki);
        const double dilim = qMin(kalan, genislik);
        vergi += dilim * dilimler[i].oran / 100;
        kalan -= dilim;
        // Keeps the highest limit so far, so a lower limit out of order can't widen the bracket
        // after it.
        onceki = qMax(onceki, dilimler[i].limit);
    }
    return mdlMainLibrary::gf_dbl_round(vergi, 2);
}

GvSonuc prYilGelirVergi_dbl(double gelir, const QString &gvOranXml, int yil)
{
    GvSonuc s;
    const std::optional<QVector<GvDilim>> d = gvDilimleri(gvOranXml, yil);
    // The tax stays 0 here, which is also a valid result, so callers must look at `ok`.
    if (!d) {
        s.mesaj = QString::number(yil) + QStringLiteral(" yılına ait G.V. oranı bulunamadı!..");
        s.altBilgi = QStringLiteral("ortak.wdb dosyası yenilenmeli!.");
        return s;
    }
    s.ok = true;
    s.vergi = gelirVergisi(gelir, *d);
    return s;
}

GvSonuc prYilGelirVergi_dbl(double gelir, int yil)
{
    return prYilGelirVergi_dbl(gelir, MdlQuxorGenel::APP_parameter(QStringLiteral("beyanname"), QStringLiteral("gvOran")), yil);
}

double prYilKurumVergi_dbl(double matrah, double oran)
{
    return mdlMainLibrary::gf_dbl_round(matrah * oran / 100, 2);
}

MdlQuxorGenel::FormulSonuc prYilFormul_dbl(const QString &formul, const BeyanGecici::SatirDeger &satir,
                                           const std::function<double(double)> &gelirVergi,
                                           const std::function<double(double)> &kurumVergi)
{
    MdlQuxorGenel::FormulSonuc r;
    if (formul.trimmed().isEmpty()) {
        r.ok = true;
        return r;
    }
    // The calls become functions of the evaluator, so their arguments nest.
    QString t = BeyanGecici::beyanYuvarlama(formul);
    t.replace(QStringLiteral("GV!Hesapla("), QStringLiteral("GVHESAPLA("), Qt::CaseInsensitive);
    t.replace(QStringLiteral("KV!Hesapla("), QStringLiteral("KVHESAPLA("), Qt::CaseInsensitive);
    const auto fn = [&](const QString &name, const QVector<double> &args, double *v) {
        const bool gv = name.compare(QLatin1String("GVHESAPLA"), Qt::CaseInsensitive) == 0;
        const bool kv = name.compare(QLatin1String("KVHESAPLA"), Qt::CaseInsensitive) == 0;
        if ((!gv && !kv) || args.size() != 1)
            return false;
        // The argument is rounded before it is taxed. A callback that was not given counts as 0,
        // since calling an empty std::function would throw.
        const double a = mdlMainLibrary::gf_dbl_round(args.at(0), 2);
        *v = gv ? (gelirVergi ? gelirVergi(a) : 0.0) : (kurumVergi ? kurumVergi(a) : 0.0);
        return true;
    };
    r = MdlQuxorGenel::gFormulHesapla(BeyanGecici::formulYerlestir(t, satir), fn);
    if (r.ok)
        r.value = mdlMainLibrary::gf_dbl_round(r.value, 2);
    return r;
}

}  // namespace BeyanYillik
