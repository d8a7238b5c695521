#pragma once
// "Hesap Makinesi": the desk calculator every window opens from its tools
// menu. Keys by mouse or keyboard; closing hides the window and hands back
// the shown value (HesMak_Deger), which the launcher remembers.

#include "ui/forms/HesMakEngine.h"

#include <QtWidgets/QDialog>

class ClsWQForm;
class CtlForm;
class QLabel;
class QPushButton;

class FrmWQHesMak : public QDialog
{
    Q_OBJECT
public:
    explicit FrmWQHesMak(QWidget *parent = nullptr);

    double HesMak_Deger() const { return returned_; }
    void setHesMak_Deger(double v);

    // The button of a key (as a click would press it), for tests.
    QPushButton *button(HesMakEngine::Key key) const;
    QLabel *LblOut() const { return lblOut_; }
    QLabel *LblMemo() const { return lblMemo_; }
    const HesMakEngine &engine() const { return engine_; }
    CtlForm *chrome() const { return CtlForm1; }

    // The markup of the memory indicator, shown and empty.
    static QString memoMarkup(bool shown);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void reject() override;

private:
    void pressKey(HesMakEngine::Key key);
    void refresh();
    void layoutContent();
    void closeCalc();

    HesMakEngine engine_;
    double returned_ = 0;
    CtlForm *CtlForm1 = nullptr;
    ClsWQForm *companion_ = nullptr;
    QWidget *content_ = nullptr;
    QWidget *PicFocus = nullptr;
    QLabel *lblOut_ = nullptr;
    QLabel *lblMemo_ = nullptr;
    QPushButton *buttons_[HesMakEngine::None] = {};
};

namespace MdlWQForm {
// Opens the calculator with the remembered value and keeps the closing value.
void gHesapMakinasi(QWidget *owner = nullptr);
}  // namespace MdlWQForm
