#pragma once
// The desk calculator's arithmetic, without the window: strictly left to
// right, a repeated "=" repeats the last operation, one memory value, and the
// entry kept as the texts the user typed (integer digits, fraction digits,
// sign) so the display shows exactly what was keyed.

#include <QtCore/QString>

class HesMakEngine
{
public:
    enum Key {
        Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
        Add, Subtract, Multiply, Divide, Percent,
        Back, Sign, ClearEntry, ClearAll, Integer, MemoryClear, MemoryRecall, MemoryStore, MemoryAdd, MemorySubtract,
        Square, SquareRoot, Copy, Equals, Dot,
        None
    };

    // `decimalSeparator` is the regional one; grouping is the other of "." and ",".
    explicit HesMakEngine(const QString &decimalSeparator = QStringLiteral(","));

    void press(Key key);
    // The value put in by the launcher: it becomes the result and the entry,
    // with a new number pending.
    void setValue(double v);
    // The entry read as a number (what closing hands back).
    double value() const { return operand(); }

    // The display line (or the error text, followed by a blank).
    QString display() const;
    bool memoryShown() const { return memory_ != 0; }
    double memory() const { return memory_; }
    bool error() const { return error_; }
    // What "Kopyala" puts on the clipboard: the shown number in regional
    // notation without grouping; "" while an error text is shown.
    QString clipboardText() const { return clip_; }

    static const QString &divisionError();
    static const QString &overflowError();
    static const QString &negativeRootError();

private:
    void digit(int d);
    void dot();
    void operatorKey(int op);
    void percent();
    void equals();
    void islemYap();
    void compute();
    void back();
    void toggleSign();
    void clearEntry();
    void resetAll();
    void integerPart();
    void memoryOp(int kind);
    void squareOp(int kind);
    void copy();

    void setValueTexts(double v);
    double operand() const;
    void showResult();
    void fail(const QString &text);
    QString numberText(double v, int decimals) const;
    int decimalsOf(double v) const;

    QString sep_, group_;
    QString int_ = QStringLiteral("0"), frac_, sign_ = QStringLiteral("+");
    bool fracInput_ = false, newPending_ = true;
    int pending_ = 0, lastOpKey_ = 0;
    double acc_ = 0, second_ = 0, result_ = 0, memory_ = 0;
    bool error_ = false, repeatLock_ = false;
    QString errorText_, clip_;
    Key last_ = None, prev_ = None;
};
