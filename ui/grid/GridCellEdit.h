#pragma once
// The in-cell text and number box of the grid.

#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtGui/QValidator>
#include <QtWidgets/QLineEdit>

// Numbers as the Turkish keyboard writes them: "." groups, "," is the decimal sign.
class GridNumberValidator : public QValidator
{
public:
    explicit GridNumberValidator(QObject *parent) : QValidator(parent) {}
    State validate(QString &input, int &) const override
    {
        // Keys no amount holds are refused as typed; a text of amount
        // characters in a wrong shape ("1234.56", "1,2,3") is refused with its
        // reason when the cell is written, never taken as another number.
        static const QRegularExpression re(QStringLiteral("^[-(]?[0-9.,]*\\)?$"));
        return re.match(input).hasMatch() ? Acceptable : Invalid;
    }
};

// The in-cell text and number box. The form chrome leaves its Esc alone (the
// grid cancels the edit first); paste is refused where the column forbids it.
class GridCellEdit : public QLineEdit
{
public:
    GridCellEdit(QWidget *parent, bool numeric, bool noPaste)
        : QLineEdit(parent), numeric_(numeric), noPaste_(noPaste)
    {
        setProperty("quxorType", QStringLiteral("ctrlGridText"));
        if (numeric)
            setValidator(new GridNumberValidator(this));
        if (noPaste)
            setContextMenuPolicy(Qt::NoContextMenu);
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (noPaste_ && (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut)
                         || e->matches(QKeySequence::Copy)
                         || (e->key() == Qt::Key_Insert && e->modifiers() == Qt::ShiftModifier)))
            return;
        // The keypad's decimal key writes the decimal sign whatever the layout gives.
        if (numeric_ && (e->modifiers() & Qt::KeypadModifier)
            && (e->key() == Qt::Key_Period || e->key() == Qt::Key_Comma || e->key() == Qt::Key_Delete)
            && !e->text().isEmpty()) {
            insert(QStringLiteral(","));
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (noPaste_ && e->button() == Qt::MiddleButton)
            return;  // the selection paste
        QLineEdit::mousePressEvent(e);
    }

private:
    bool numeric_, noPaste_;
};
