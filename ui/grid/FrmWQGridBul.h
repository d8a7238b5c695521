#pragma once
// "Arama Motoru": searches another window's grid while the user types. The
// user picks one of its searchable columns (tag flag 5), the kind of match
// and types the text; after every change the grid moves to the first row that
// matches. With "Bulanamayınca Silinsin" checked, a character after which
// nothing begins with (or contains) the text is taken away again.

#include <QtWidgets/QDialog>

class ClsWQForm;
class CtlForm;
class QComboBox;
class QLineEdit;
class clsGridEX;

class FrmWQGridBul : public QDialog
{
    Q_OBJECT
public:
    explicit FrmWQGridBul(QWidget *parent = nullptr);

    void setCGridSource(clsGridEX *grid);
    clsGridEX *cGridSource() const { return source_; }
    // Typing is taken one second after the window chrome's initialisation.
    bool isReady() const { return ready_; }
    void setReady(bool v) { ready_ = v; }

    QLineEdit *arananBox() const { return aranan_; }
    QComboBox *aramaYeriBox() const { return yeri_; }
    QComboBox *aramaTipiBox() const { return tipi_; }
    CtlForm *ctlForm() const { return CtlForm1; }
    // The chrome menu's check item "Bulanamayınca Silinsin".
    bool silinsin() const;
    // The last search's answer.
    bool lastFound() const { return lastFound_; }

    // Registers the dialog as the grid tool "Arama".
    static void registerTool();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void reject() override;

private:
    void fillPlaces();
    void changed();
    bool find(const QString &text, int colIndex, const QString &type);

    void layoutContent();

    clsGridEX *source_ = nullptr;
    CtlForm *CtlForm1;
    ClsWQForm *companion_;
    QWidget *content_;
    QLineEdit *aranan_;
    QComboBox *yeri_, *tipi_;
    bool ready_ = false, inChange_ = false, lastFound_ = false;
};
