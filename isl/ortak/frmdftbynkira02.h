#pragma once
// "Otomatik kira kayıt işlemleri": the month, then the taxpayers with a due
// rent line in it (the open one first and ticked; with "Toplu İşlem" every
// taxpayer of the year, unticked), and "&Son" writes the month's rent
// documents of the ticked ones. The warnings collected on the way are shown
// as one list when the window closes.

#include "isl/ortak/core/DftrBynKira.h"
#include "ui/forms/ModuleWindow.h"
#include "ui/forms/WizardBase.h"

class QStackedWidget;
class QTableWidget;

class frmdftbynkira02 : public ModuleWindow, public WizardBase
{
    Q_OBJECT
public:
    explicit frmdftbynkira02(QWidget *parent);
    ~frmdftbynkira02() override;
    bool load();
    void menuClick(const QString &key) override;

    QTableWidget *aylar() const { return months_; }
    QTableWidget *mukellefler() const { return taxpayers_; }
    // The month chosen on the first page (1..12).
    int ay() const;
    // Fills the taxpayer page for the chosen month.
    void mukellefleriOku();
    // Every row ticked, or none when the first one was.
    void tumunuDegistir();
    // The run over the ticked rows, after the question (answered by the user).
    void calistir();
    const QStringList &mesajlar() const { return messages_; }
    int yazilanBelge() const { return written_; }

protected:
    bool wizardStepChange(int step, int from) override;
    void wizardFinish(int step) override;
    void wizardCancel(int step) override;
    void closing() override;

private:
    void sonDurumu();
    void mesaj(const QString &text);

    int kind_ = 0;
    QStackedWidget *pages_ = nullptr;
    QTableWidget *months_ = nullptr;
    QTableWidget *taxpayers_ = nullptr;
    QList<DftrBynKira::Aday> offered_;
    QStringList messages_;
    int written_ = 0;
};
