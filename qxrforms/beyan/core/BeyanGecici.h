#pragma once
// The formulas of the provisional and annual declaration lines: line
// references "[n]" and special keys "[·key·]" are put in as numbers, ";"
// separates arguments, and the text is evaluated by our own template
// formula evaluator, never handed to a database as SQL text.

#include "common/services/MdlQuxorGenel_Formula.h"

#include <QtCore/QString>

#include <functional>

namespace BeyanGecici {

// The amount of line n in the value store (0 for a missing line).
using SatirDeger = std::function<double(long ref)>;
// The value of a special key, given with its markers ("[·TicariKazanc·]").
using OzelDeger = std::function<double(const QString &key)>;

// The formula with every "[·key·]" and "[n]" replaced by its value in
// parentheses (so a negative amount after "-" stays a number: "5-(-3)"),
// every "," turned into "." and every ";" into ",". Without `ozel`
// special keys are left as written. A "[" that opens neither is left too,
// and the evaluator then names it.
// A declaration's figures round by the form's rule (halves away from zero):
// ROUND of a stored definition becomes the evaluator's YUVARLA.
QString beyanYuvarlama(const QString &formul);
QString formulYerlestir(const QString &formul, const SatirDeger &satir, const OzelDeger &ozel = {});

// Value of a provisional line's formula (not rounded). An empty formula is 0;
// a formula the evaluator cannot read is a failure with its reason.
[[nodiscard]] MdlQuxorGenel::FormulSonuc Gec_Formul_Hesapla(const QString &formul, const SatirDeger &satir,
                                                            const OzelDeger &ozel);

// True when every line the formula refers to ("[n]") is a read ("Oku") line;
// special keys are no line references. A formula without references is true.
[[nodiscard]] bool Gec_Formul_Hesapla_OkuKontrol(const QString &formul, const std::function<bool(long ref)> &okuSatiri);

}  // namespace BeyanGecici
