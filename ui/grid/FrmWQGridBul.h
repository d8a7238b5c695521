#pragma once
// "Arama Motoru": searches another window's grid while the user types. The
// user picks one of its searchable columns (tag flag 5), the kind of match
// and types the text; after every change the grid moves to the first row that
// matches. With "Bulanamayınca Silinsin" checked, a character after which
// nothing begins with (or contains) the text is taken away again.

#include <QtWidgets/QDialog>

class QAction;
class QComboBox;
class QLineEdit;
class QToolButton;
class clsGridEX;

class FrmWQGridBul : public QDialog
{
    Q_OBJECT
public:
    explicit FrmWQGridBul(QWidget *parent = nullptr);

    void setCGridSource(clsGridEX *grid);
    clsGridEX *cGridSource() const { return source_; }
    // Typing is taken one second after the window opened.
    bool isReady() const { return ready_; }
    void setReady(bool v) { ready_ = v; }

    QLineEdit *arananBox() const { return aranan_; }
    QComboBox *aramaYeriBox() const { return yeri_; }
    QComboBox *aramaTipiBox() const { return tipi_; }
    QAction *silinsinAction() const { return silinsin_; }
    // The last search's answer.
    bool lastFound() const { return lastFound_; }

    // Registers the dialog as the grid tool "Arama".
    static void registerTool();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void fillPlaces();
    void changed();
    bool find(const QString &text, int colIndex, const QString &type);

    clsGridEX *source_ = nullptr;
    QLineEdit *aranan_;
    QComboBox *yeri_, *tipi_;
    QToolButton *menu_;
    QAction *silinsin_;
    bool ready_ = false, inChange_ = false, lastFound_ = false;
};
