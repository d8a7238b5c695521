#pragma once
// "Ön İzleme Ayarla": the six texts printed at the top and bottom of every
// page of a user report (left, centre and right header and footer texts).
// Stored texts write a variable between two "¥"; the dialog shows and takes
// it between two "#". Confirming writes the texts back and applies them.

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include <functional>

class QListWidget;
class QPlainTextEdit;

namespace MdlGridToFrp {
struct GridPrintSource;
}

// The texts as the user-report window holds them, indexed by position:
// 1 centre, 2 left, 3 right (index 0 unused).
struct QxrPageTexts
{
    QString PrevHeader[4];
    QString PrevFooter[4];
    // Fills the variables and sets the printed page's texts.
    std::function<void()> TextIsle_Uygula;
};

class FrmQxrPrevAyar : public QDialog
{
    Q_OBJECT
public:
    enum Library { GeneralLedger, BusinessLedger, Payroll };

    FrmQxrPrevAyar(QxrPageTexts *owner, Library library, QWidget *parent = nullptr);

    static QStringList variables(Library library);
    QPlainTextEdit *targetBox() const { return target_; }
    QPlainTextEdit *box(const QString &name) const;
    QListWidget *variableList() const { return list_; }

    // CmdTamam: the texts back into the owner ("#" → "¥"), applied, closed.
    void confirm();

protected:
    [[nodiscard]] bool eventFilter(QObject *o, QEvent *e) override;

private:
    void insertVariable(const QString &name);

    QxrPageTexts *owner_;
    QPlainTextEdit *boxes_[6] = {};
    QPlainTextEdit *target_ = nullptr;
    QListWidget *list_ = nullptr;
};

// The page texts of a user report on a grid print: positions 2, 1, 3 to the
// left, centre and right texts, the variables filled from `values`.
void puApplyPageTexts(const QxrPageTexts &texts, MdlGridToFrp::GridPrintSource &source,
                      const QMap<QString, QString> &values);
