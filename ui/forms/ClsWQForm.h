#pragma once
// The companion of the framework's own dialogs (filter, find, grid
// settings, calculator, notes, preview, …): binds the dialog's chrome,
// applies the theme and the user's look settings, restores and saves the
// position under "Araçlar\<tool>" and passes the chrome's events on.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

class CtlForm;

class ClsWQForm : public QObject
{
    Q_OBJECT
public:
    explicit ClsWQForm(QObject *parent = nullptr);

    void init(CtlForm *chrome, const QString &section = QString());
    QString RegDizin() const { return regDizin_; }
    CtlForm *ctlForm() const { return chrome_; }
    // The framework dialogs use no theme pictures in their grids.
    static void SetGridPictures(QObject *grid);

signals:
    void Activate();
    void Deactivate();
    void Load();
    void Resize();
    void Unload(int &cancel);
    void CloseClick();
    void SBarClick();
    void MenuClick(const QString &key, int index);
    void BeforeMenuShow();
    void Init();

private:
    void xxClassInit();
    QPointer<CtlForm> chrome_;
    QString regDizin_;
    int positionFlag_ = 0;
};
