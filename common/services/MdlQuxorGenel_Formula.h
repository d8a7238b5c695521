#pragma once
// The arithmetic of template formulas (posting templates, statement lines,
// declaration definitions), evaluated here and never handed to a database:
// numbers with a decimal point, + - * / ^, parentheses, the comparisons
// = <> < > <= >= (true is -1, false 0), and the functions ABS, INT, SGN,
// ROUND(x[, n]) (halves to even, as SQL rounds), YUVARLA(x[, n]) (the
// application's rule, halves away from zero, as declarations round) and
// IIF(c, a, b). Names of
// other functions are resolved by the caller's lookup, so the stock-turnover
// coefficient and the like join without being known here.

#include <QtCore/QString>
#include <QtCore/QVector>

#include <functional>

namespace MdlQuxorGenel {

struct FormulSonuc
{
    double value = 0;
    bool ok = false;
    QString error;  // Turkish: what could not be read, and where
    bool tooDeep = false;  // refused for its nesting, before the stack ran out
};

// Resolves a function the evaluator does not know: true with the value when
// the name is the caller's, false to let the evaluator report it.
using FormulFonksiyon = std::function<bool(const QString &name, const QVector<double> &args, double *value)>;

// Evaluates the whole text as one expression. An empty text, a character or
// name it cannot read, a division by zero or a result that is no number is a
// failure with its reason, never a silent 0.
[[nodiscard]] FormulSonuc gFormulHesapla(const QString &expression, const FormulFonksiyon &functions = {});

// The failure text a caller shows for a template line: "'<name>' şablonunun
// <line>. satırındaki formül okunamadı: <reason>", or for a formula nested
// too deep "'<name>' şablonunun <line>. satırının formülü çok derin iç içe".
QString gFormulHataMetni(const QString &sablon, long satir, const FormulSonuc &sonuc);

}  // namespace MdlQuxorGenel
