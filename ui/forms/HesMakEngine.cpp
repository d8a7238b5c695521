/*
 * A calculator that is fed one key at a time through press(). The number being entered or shown
 * lives as text in sign_, int_ and frac_; operand() reads it as a double and setValueTexts()
 * writes one back. An operator stores the left operand in acc_ and itself in pending_, and
 * islemYap() carries it out on the next operator or on equals. newPending_ makes the next digit
 * start a new number, and fail() puts an error text in place of the number until a key clears it.
 */
#include "ui/forms/HesMakEngine.h"

#include <cmath>

namespace {

// Digits grouped by three from the right ("#,0").
QString grouped(const QString &digits, const QString &group)
{
    // A separator goes in wherever the count of digits still to come is a multiple of three:
    // "1234567" gets one before the 2 and one before the 5, giving 1.234.567. The test i > 0 keeps
    // "123456" from starting with one.
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += group;
        out += digits.at(i);
    }
    return out;
}

}  // namespace

// Grouping takes whichever of comma and point the decimal separator leaves free. group_ is
// computed from sep_, so sep_ has to be declared before it in the class.
HesMakEngine::HesMakEngine(const QString &decimalSeparator)
    : sep_(decimalSeparator.isEmpty() ? QStringLiteral(",") : decimalSeparator),
      group_(sep_ == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(","))
{
    resetAll();
}

const QString &HesMakEngine::divisionError()
{
    static const QString s = QStringLiteral("Sıfırla Bölme Hatası!..");
    return s;
}

const QString &HesMakEngine::overflowError()
{
    static const QString s = QStringLiteral("Sayı Çok Büyük!..");
    return s;
}

const QString &HesMakEngine::negativeRootError()
{
    static const QString s = QStringLiteral("Negatif Karekök Alma Hatası...");
    return s;
}

void HesMakEngine::press(Key key)
{
    // The last two keys are recorded before anything else, because islemYap() detects a repeated
    // equals from them.
    prev_ = last_;
    last_ = key;
    // The range tests here and in islemYap() depend on the order of the Key values: digits first
    // and in sequence, and Add to Percent next to each other.
    if (key <= Digit9) {
        digit(int(key) - int(Digit0));
        return;
    }
    // Until a digit, "CE", "C" or "MR", an error text stays and most keys do nothing.
    if (error_ && key != ClearEntry && key != ClearAll && key != MemoryRecall && key != Copy)
        return;
    switch (key) {
    case Add: operatorKey(1); break;
    case Subtract: operatorKey(2); break;
    case Multiply: operatorKey(3); break;
    case Divide: operatorKey(4); break;
    case Percent: percent(); break;
    case Back: back(); break;
    case Sign: toggleSign(); break;
    case ClearEntry: clearEntry(); break;
    case ClearAll: resetAll(); break;
    case Integer: integerPart(); break;
    case MemoryClear:
        memory_ = 0;
        newPending_ = true;
        fracInput_ = false;
        break;
    case MemoryRecall:
        error_ = false;
        setValueTexts(memory_);
        newPending_ = true;
        break;
    case MemoryStore: memoryOp(0); break;
    case MemoryAdd: memoryOp(1); break;
    case MemorySubtract: memoryOp(2); break;
    case Square: squareOp(0); break;
    case SquareRoot: squareOp(1); break;
    case Copy: copy(); break;
    case Equals: equals(); break;
    case Dot: dot(); break;
    default: break;
    }
}

// Puts a number on the display from outside. The pending operation stays, so the value can serve
// as its right operand.
void HesMakEngine::setValue(double v)
{
    error_ = false;
    result_ = v;
    setValueTexts(v);
    newPending_ = true;
    fracInput_ = false;
}

// The separator and a closing space are present even without decimals: 1234 shows as "1.234, "
// with a comma as separator. An integer part in exponent form is not grouped, since its letters
// and sign are not digits.
QString HesMakEngine::display() const
{
    if (error_)
        return errorText_ + QLatin1Char(' ');
    QString s = sign_ == QLatin1String("-") ? QStringLiteral("-") : QString();
    s += int_.contains(QLatin1Char('E')) ? int_ : grouped(int_, group_);
    return s + sep_ + frac_ + QLatin1Char(' ');
}

void HesMakEngine::digit(int d)
{
    error_ = false;
    if (newPending_) {
        int_ = QStringLiteral("0");
        frac_.clear();
        sign_ = QStringLiteral("+");
        newPending_ = false;
    }
    const QChar c = QLatin1Char(char('0' + d));
    if (!fracInput_) {
        // A leading zero is replaced, not extended, so 0, 0, 7 gives "7". Beyond 15 integer
        // digits, or 29 characters in total with the separator, further digits are dropped without
        // an error.
        if (int_ == QLatin1String("0")) {
            if (d != 0)
                int_ = c;
        } else if (int_.size() < 15) {
            int_ += c;
        }
    } else if (int_.size() + sep_.size() + frac_.size() < 29) {
        frac_ += c;
    }
}

void HesMakEngine::dot()
{
    // A point as the first key of a new number starts it at "0". A second point changes nothing,
    // as fracInput_ is already set.
    if (newPending_) {
        int_ = QStringLiteral("0");
        frac_.clear();
        sign_ = QStringLiteral("+");
        newPending_ = false;
    }
    fracInput_ = true;
}

void HesMakEngine::operatorKey(int op)
{
    // A chain carries out what is pending when a number was typed since the
    // last operator; an operator right after another only replaces it.
    if (lastOpKey_ != 0 && !newPending_)
        islemYap();
    else
        acc_ = operand();
    // Must come after islemYap(), which still needs the previous operator.
    pending_ = op;
    fracInput_ = false;
    newPending_ = true;
    lastOpKey_ = op;
}

// Takes the displayed number as a percentage of acc_. With 200 on the left and 10 typed: + gives
// 220, - gives 180, × gives 20, and ÷ gives 2000.
void HesMakEngine::percent()
{
    const double p = operand();
    second_ = p;
    switch (pending_) {
    case 1: result_ = acc_ + p / 100.0 * acc_; break;
    case 2: result_ = acc_ - p / 100.0 * acc_; break;
    case 3: result_ = p / 100.0 * acc_; break;
    case 4:
        if (p == 0) {
            fail(divisionError());
            return;
        }
        result_ = acc_ / (p / 100.0);
        break;
    default: break;
    }
    if (!std::isfinite(result_)) {
        fail(overflowError());
        return;
    }
    showResult();
    fracInput_ = false;
    // With newPending_ set, an operator pressed next takes the displayed result as its left
    // operand instead of calculating again.
    newPending_ = true;
    lastOpKey_ = 5;
}

void HesMakEngine::equals()
{
    islemYap();
    newPending_ = true;
    // Zero marks the chain as closed: the next operator starts from the displayed number, while
    // pending_ and second_ stay for a repeated equals.
    lastOpKey_ = 0;
}

// Carries out the pending operation, or repeats it. After 20 from 5 × 4, another equals keeps
// second_ at 4 and uses the result as the left side: 20 × 4 = 80.
void HesMakEngine::islemYap()
{
    if (pending_ == 0) {
        // Equals without an operator only tidies the entry: "5,50" becomes "5,5".
        second_ = operand();
        result_ = second_;
        showResult();
        return;
    }
    const bool twoEquals = last_ == Equals && prev_ == Equals;
    if (!twoEquals) {
        const bool lastIsOperator = last_ >= Add && last_ <= Percent;
        if (lastOpKey_ != 0 || (!lastIsOperator && last_ != Equals)) {
            second_ = operand();
        } else {
            // Equals after a number typed once the chain was closed: in 2 + 3 = 7 = the 7 stays as
            // it is. The lock stops further equals keys from applying the old + 3 to it, until a
            // new calculation releases it.
            repeatLock_ = true;
            return;
        }
    } else if (repeatLock_) {
        return;
    }
    compute();
    repeatLock_ = false;
    if (error_)
        return;
    showResult();
    acc_ = result_;
}

void HesMakEngine::compute()
{
    double r = 0;
    switch (pending_) {
    case 1: r = acc_ + second_; break;
    case 2: r = acc_ - second_; break;
    case 3: r = acc_ * second_; break;
    case 4:
        if (second_ == 0) {
            fail(divisionError());
            return;
        }
        r = acc_ / second_;
        break;
    default: return;
    }
    if (!std::isfinite(r)) {
        fail(overflowError());
        return;
    }
    // Sums keep as many decimals as the longer operand: 0.1 + 0.2 is 0.3.
    if (pending_ <= 2) {
        // Binary addition leaves noise in the last places, and the exact sum cannot have more
        // decimals than the longer operand. For 1.25 + 0.5 that is two, so 1.75 stays intact.
        // Products and quotients may need more and are not rounded here.
        const int n = qMax(decimalsOf(acc_), decimalsOf(second_));
        r = QString::number(r, 'f', n).toDouble();
    }
    result_ = r;
}

void HesMakEngine::back()
{
    // A finished result cannot be edited digit by digit, only a number still being typed.
    if (newPending_)
        return;
    if (fracInput_) {
        if (frac_.isEmpty())
            fracInput_ = false;
        else
            frac_.chop(1);
        // Removing the last decimal also leaves the fraction, so the next Back takes an integer
        // digit: "12,3" becomes "12" and then "1". If only the point was typed, Back just undoes
        // the point.
        if (frac_.isEmpty())
            fracInput_ = false;
        return;
    }
    if (int_ == QLatin1String("0"))
        return;
    int_.chop(1);
    if (int_.isEmpty() || int_ == QLatin1String("-")) {
        int_ = QStringLiteral("0");
        sign_ = QStringLiteral("+");
    }
}

void HesMakEngine::toggleSign()
{
    // Zero carries no minus, not even as "0,00", so the key does nothing before a digit other than
    // 0 is there.
    bool nonZero = int_ != QLatin1String("0");
    for (const QChar c : frac_)
        nonZero = nonZero || c != QLatin1Char('0');
    if (nonZero)
        sign_ = sign_ == QLatin1String("-") ? QStringLiteral("+") : QStringLiteral("-");
}

// Leaves acc_ and pending_ alone, so only the current entry is lost: 5 + 9, clear entry, 3, equals
// gives 8.
void HesMakEngine::clearEntry()
{
    error_ = false;
    int_ = QStringLiteral("0");
    frac_.clear();
    sign_ = QStringLiteral("+");
}

// The constructor uses this as well. memory_ is not reset here, so a stored number survives the
// key.
void HesMakEngine::resetAll()
{
    clearEntry();
    pending_ = 0;
    lastOpKey_ = 0;
    fracInput_ = false;
    acc_ = 0;
    second_ = 0;
    newPending_ = true;
}

// Cuts towards zero: -3,7 becomes -3. When 0 is left, as from -0,7, the minus goes too.
void HesMakEngine::integerPart()
{
    frac_.clear();
    fracInput_ = false;
    if (int_ == QLatin1String("0"))
        sign_ = QStringLiteral("+");
}

void HesMakEngine::memoryOp(int kind)
{
    const double v = operand();
    const double m = kind == 0 ? v : kind == 1 ? memory_ + v : memory_ - v;
    // A sum too large for a double leaves the old memory content in place and shows no error.
    if (std::isfinite(m))
        memory_ = m;
    newPending_ = true;
    fracInput_ = false;
}

void HesMakEngine::squareOp(int kind)
{
    const double v = operand();
    double r = 0;
    if (kind == 0) {
        r = v * v;
        if (!std::isfinite(r))
            fail(overflowError());
    } else if (v < 0) {
        fail(negativeRootError());
    } else {
        r = std::sqrt(v);
    }
    // press() lets neither of these keys through while an error shows, so error_ can only be true
    // here because of the fail() calls above.
    acc_ = error_ ? 0 : r;
    if (!error_) {
        result_ = r;
        setValueTexts(r);
    }
    newPending_ = true;
    fracInput_ = false;
}

void HesMakEngine::copy()
{
    // Copy gets through even while an error shows; it then empties clip_ instead of keeping an
    // older number. Otherwise clip_ gets the number without grouping or the closing space of
    // display().
    if (error_) {
        clip_.clear();
        return;
    }
    clip_ = numberText(operand(), 12);
}

void HesMakEngine::setValueTexts(double v)
{
    sign_ = v >= 0 ? QStringLiteral("+") : QStringLiteral("-");
    const QString t = numberText(std::fabs(v), 12);
    // 1234.5 arrives as "1234,5" and is split into "1234" and "5". In exponent form the exponent
    // stays with the last part: "1,5E+20" gives int_ "1" and frac_ "5E+20", while "1E+20" goes
    // whole into int_.
    const int at = t.indexOf(sep_);
    int_ = at < 0 ? t : t.left(at);
    frac_ = at < 0 ? QString() : t.mid(at + sep_.size());
    if (int_.isEmpty())
        int_ = QStringLiteral("0");
}

double HesMakEngine::operand() const
{
    double v = 0;
    if (int_.contains(QLatin1Char('E')))
        v = int_.toDouble();
    else
        v = (frac_.isEmpty() ? int_ : int_ + QLatin1Char('.') + frac_).toDouble();
    return sign_ == QLatin1String("-") ? -v : v;
}

void HesMakEngine::showResult() { setValueTexts(result_); }

void HesMakEngine::fail(const QString &text)
{
    error_ = true;
    errorText_ = text;
}

// "0.############": at most `decimals` decimals, no trailing zeros, the
// regional separator; very large numbers in exponent form.
QString HesMakEngine::numberText(double v, int decimals) const
{
    const double a = std::fabs(v);
    QString t;
    // The limit matches the entry: 15 typed digits stay below 1e15 and are written out in full.
    // Above it, 14 decimals in exponent form keep 15 significant digits.
    if (a >= 1e15) {
        t = QString::number(v, 'E', 14);
        // "1.00000000000000E+20" → "1E+20"
        const int e = t.indexOf(QLatin1Char('E'));
        QString mant = t.left(e);
        while (mant.contains(QLatin1Char('.')) && (mant.endsWith(QLatin1Char('0')) || mant.endsWith(QLatin1Char('.'))))
            mant.chop(1);
        t = mant + t.mid(e);
    } else {
        t = QString::number(v, 'f', decimals);
        if (t.contains(QLatin1Char('.'))) {
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
        }
        // A tiny negative number such as -1e-13 rounds to "-0.000000000000", which the loop above
        // trims to "-0".
        if (t == QLatin1String("-0"))
            t = QStringLiteral("0");
    }
    return t.replace(QLatin1Char('.'), sep_);
}

int HesMakEngine::decimalsOf(double v) const
{
    // Fifteen significant digits hide the binary noise, so 0.1 counts as one decimal and 12.345 as
    // three. Exponent form, as for 0.00001, has no decimals to count and gets 12, the limit used
    // for the display.
    const QString t = QString::number(v, 'g', 15);
    if (t.contains(QLatin1Char('e')))
        return 12;
    const int at = t.indexOf(QLatin1Char('.'));
    return at < 0 ? 0 : int(t.size() - at - 1);
}
