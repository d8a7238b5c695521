/*
 * Prepares a stored line formula and evaluates it. Gec_Formul_Hesapla first renames ROUND, then
 * puts numbers in place of the references, then calls the evaluator; values come in through the
 * callbacks, and no state is kept. The check for read lines uses the same bracket parser, so both
 * agree on what a line reference is.
 */
#include "qxrforms/beyan/core/BeyanGecici.h"

#include <QtCore/QChar>
#include <QtCore/QRegularExpression>

namespace BeyanGecici {

namespace {

const QChar gcNokta(0x00B7);  // "·"

// 17 significant digits bring a double back unchanged, and QString::number writes "." in every
// locale.
QString gcSayi(double v)
{
    return QLatin1Char('(') + QString::number(v, 'g', 17) + QLatin1Char(')');
}

// The line number of "[n]" starting at `i`, with `son` on its "]"; -1 when the
// bracket holds no whole number.
long gcSatirNo(const QString &s, qsizetype i, qsizetype *son)
{
    const qsizetype kapa = s.indexOf(QLatin1Char(']'), i + 1);
    if (kapa < 0)
        return -1;
    const QString ic = s.mid(i + 1, kapa - i - 1).trimmed();
    // toLong would also take "-5" or "+5"; asking for a digit first refuses them, which leaves -1
    // free to mean no reference.
    bool ok = false;
    const long n = ic.toLong(&ok);
    if (!ok || ic.isEmpty() || !ic.at(0).isDigit())
        return -1;
    *son = kapa;
    return n;
}

}  // namespace

QString beyanYuvarlama(const QString &formul)
{
    // The word boundary leaves longer names ending in ROUND alone, and blanks before the bracket
    // are allowed: "round (" matches too.
    static const QRegularExpression re(QStringLiteral("\\bROUND\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    return QString(formul).replace(re, QStringLiteral("YUVARLA("));
}

QString formulYerlestir(const QString &formul, const SatirDeger &satir, const OzelDeger &ozel)
{
    QString out;
    out.reserve(formul.size() + 16);
    for (qsizetype i = 0; i < formul.size(); ++i) {
        const QChar c = formul.at(i);
        if (c == QLatin1Char('[') && i + 1 < formul.size() && formul.at(i + 1) == gcNokta) {
            // For "[·A·]" at 0 the closing mark is found at 3, five characters go to `ozel`, and i
            // becomes 4 so that the loop goes on at 5.
            const qsizetype kapa = formul.indexOf(QString(gcNokta) + QLatin1Char(']'), i + 2);
            if (kapa >= 0 && ozel) {
                out += gcSayi(ozel(formul.mid(i, kapa + 2 - i)));
                i = kapa + 1;
                continue;
            }
        } else if (c == QLatin1Char('[')) {
            qsizetype son = i;
            const long n = gcSatirNo(formul, i, &son);
            if (n >= 0) {
                out += gcSayi(satir ? satir(n) : 0.0);
                i = son;
                continue;
            }
        }
        // Each character is translated once, so a "," made from ";" is not turned into "." again:
        // "1,5;2" becomes "1.5,2".
        if (c == QLatin1Char(','))
            out += QLatin1Char('.');
        else if (c == QLatin1Char(';'))
            out += QLatin1Char(',');
        else
            out += c;
    }
    return out;
}

MdlQuxorGenel::FormulSonuc Gec_Formul_Hesapla(const QString &formul, const SatirDeger &satir, const OzelDeger &ozel)
{
    if (formul.trimmed().isEmpty()) {
        MdlQuxorGenel::FormulSonuc bos;
        bos.ok = true;
        return bos;
    }
    return MdlQuxorGenel::gFormulHesapla(formulYerlestir(beyanYuvarlama(formul), satir, ozel));
}

bool Gec_Formul_Hesapla_OkuKontrol(const QString &formul, const std::function<bool(long ref)> &okuSatiri)
{
    for (qsizetype i = formul.indexOf(QLatin1Char('[')); i >= 0; i = formul.indexOf(QLatin1Char('['), i + 1)) {
        qsizetype son = i;
        const long n = gcSatirNo(formul, i, &son);
        // A special key gives -1 here and is passed over. Without a callback, the first line
        // reference makes the answer false.
        if (n >= 0 && !(okuSatiri && okuSatiri(n)))
            return false;
    }
    return true;
}

}  // namespace BeyanGecici
