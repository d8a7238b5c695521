#pragma once
// The formula language of user-report virtual fields: a syntax check that
// writes the normal form, a flat evaluator for one level without parentheses
// and a driver that resolves parentheses and function calls inside out.
// Values travel as texts.

#include <QtCore/QString>

namespace MdlQuxorGenel {

// What the report window offers for named functions of virtual fields.
class FonksiyonNesnesi
{
public:
    virtual ~FonksiyonNesnesi() = default;
    // Evaluates the named function; the argument text is split by the object.
    virtual QString FonksiyonHesapla(const QString &name, const QString &arguments) = 0;
};

// True when the formula is valid; the text is then replaced by its normal form
// (left unchanged otherwise).
[[nodiscard]] bool gf_bln_syntaxModifier(QString &xr_str_Value);

// Evaluates a flat expression (no parentheses). The text gets a leading "+ "
// and a trailing blank when it lacks them. A sign belongs to its number, also
// a subtracted one: "5 - 2 ^ 2" is 5 + (-2) ^ 2. An overflow or a result that
// is no real number ("10 ^ 400", "-8 ^ 0.5") gives "" with `ok` false.
QString gIfadeHesapla(QString &xIfade, bool *ok = nullptr);

// Resolves parentheses and function calls, then evaluates the rest. `ok` is
// false when a "(" has no matching ")" (the text is then left where it stopped)
// or when a part has no valid value.
QString gParantezli_IfadeHesapla(QString &xIfade, FonksiyonNesnesi *xFonkObj,
                                 bool *ok = nullptr);

}  // namespace MdlQuxorGenel
