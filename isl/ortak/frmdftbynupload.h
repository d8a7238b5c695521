#pragma once
// "Bilgi Gönder (upload)": the documents waiting for the ledger-declaration
// service, grouped by what they need (first upload, update, delete), ticked
// ones sent with "&Son" in the order create, update, delete. The window owns
// its service client; the client's errors show at once.

#include "ui/forms/ModuleWindow.h"
#include "ui/forms/WizardBase.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QStackedWidget;
class QTreeWidget;
class clsDftrByn;

class frmdftbynupload : public ModuleWindow, public WizardBase
{
    Q_OBJECT
    Q_PROPERTY(int uploadSelect MEMBER select_ WRITE setUploadSelect)
public:
    explicit frmdftbynupload(QWidget *parent);
    ~frmdftbynupload() override;

    // -1 the user chooses the side, 0 expense, 1 income (then locked).
    void setUploadSelect(int side);
    bool isOK() const { return ok_; }
    bool load();

    QTreeWidget *liste() const { return list_; }
    QComboBox *taraf() const { return side_; }
    // The ticked documents' references of a state, "," joined.
    QString secilenler(int state) const;
    // Reads the list of the chosen side and states.
    [[nodiscard]] bool listeOku();
    // Every row ticked, or none when the first one was.
    void tumunuDegistir();
    // Uploads the ticked rows: processes 1, 2, 3 in order.
    void gonder();

protected:
    bool wizardStepChange(int step, int from) override;
    void wizardFinish(int step) override;
    void wizardCancel(int step) override;

private:
    std::unique_ptr<clsDftrByn> client_;
    int kind_ = 0;
    int select_ = -1;
    bool ok_ = false;
    QStackedWidget *pages_ = nullptr;
    QComboBox *side_ = nullptr;
    QCheckBox *create_ = nullptr, *update_ = nullptr, *delete_ = nullptr;
    QTreeWidget *list_ = nullptr;
    QProgressBar *bar_ = nullptr;
};
