#pragma once
// "Bilgi Al (download)" and "Eşitle": a side and a date range of the working
// year, "Tamam" (F2) asking once and running the download or the equalise
// through the window's own client, whose errors show at once; the result
// shows for 2 seconds.

#include "ui/forms/ModuleWindow.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QProgressBar;
class clsDftrByn;

class frmdftbyndownload : public ModuleWindow
{
    Q_OBJECT
    Q_PROPERTY(int meType MEMBER type_ WRITE setMeType)
    Q_PROPERTY(int meSelect MEMBER select_ WRITE setMeSelect)
public:
    explicit frmdftbyndownload(QWidget *parent);
    ~frmdftbyndownload() override;

    // 0 download, 1 equalise.
    void setMeType(int type) { type_ = type; }
    // -1 the user chooses the side, else the fixed side.
    void setMeSelect(int side) { select_ = side; }
    bool isOK() const { return ok_; }
    bool load();

    QComboBox *taraf() const { return side_; }
    QDateEdit *ilk() const { return date1_; }
    QDateEdit *son() const { return date2_; }
    void menuClick(const QString &key) override;

private:
    void tamam();

    std::unique_ptr<clsDftrByn> client_;
    int kind_ = 0;
    int type_ = 0;
    int select_ = -1;
    bool ok_ = false;
    QComboBox *side_ = nullptr;
    QDateEdit *date1_ = nullptr, *date2_ = nullptr;
    QProgressBar *bar_ = nullptr;
};
