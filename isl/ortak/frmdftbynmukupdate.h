#pragma once
// The firm card of the e-ledger years: the one row of the firm table of a
// taxpayer-year file (ISL_firma in the business ledger, SMD_firma in the
// freelance ledger, by the library's module kind) on three pages: the
// taxpayer, the accountant, and the ledger-declaration service. Passwords
// ("Parola", "Şifre", "SM Şifre" and the service secret "SM apiSecret") are
// shown masked and stored under the field cipher; a secret an older version
// kept in clear is written back enciphered on the next save. "&Kayıt" saves
// and closes; closing with changes asks first.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QHash>

class GridControl;
class QPushButton;
class QTabWidget;
class clsGridEX;

class frmdftbynmukupdate : public ModuleWindow
{
    Q_OBJECT
public:
    frmdftbynmukupdate(int moduleKind, QWidget *parent = nullptr);
    ~frmdftbynmukupdate() override;

    void setYil(int year) { yil_ = year; }
    int Yil() const { return yil_; }
    // Setting the connection makes sure the taxpayer's fixed-asset file
    // ("demirbas.wdb") exists beside the year file and is repaired.
    void setCN(const qx::DbConnectionPtr &cn);
    qx::DbConnectionPtr CN() const { return cn_; }
    void setCaption(const QString &caption);

    // Builds and fills the pages; false (with the reason shown) when the row cannot be read.
    bool load();

    GridControl *grid(int page) const;
    clsGridEX *wrapper(int page) const;
    QTabWidget *tabs() const { return tabs_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }
    bool changed() const { return changed_; }
    // Where the shown page's card shows `field` (window coordinates; empty on another page):
    // the walks click there and type through the X server.
    Q_INVOKABLE QRect cardCellRect(const QString &field) const;

    void menuClick(const QString &key) override;
    static QString keptMark();

protected:
    void reject() override;

private:
    void buildPages();
    void buildMenu();
    void fill();
    bool save();
    bool closeWindow();
    void firmButton(int colIndex);

    int kind_;
    int yil_ = 0;
    qx::DbConnectionPtr cn_;
    QString caption_;
    QTabWidget *tabs_ = nullptr;
    GridControl *cards_[3] = {nullptr, nullptr, nullptr};
    clsGridEX *gx_[3] = {nullptr, nullptr, nullptr};
    QPushButton *ok_ = nullptr, *cancel_ = nullptr;
    QHash<QString, QString> stored_, typed_;
    QList<QMenu *> smMenus_;
    bool changed_ = false, closing_ = false;
};

namespace DftrBynMukKart {
// The card of the year file `yearFile` with its caption, modally: the file is
// repaired and opened for the card and closed afterwards.
void open(int moduleKind, QWidget *parent, const QString &yearFile, const QString &caption);
}  // namespace DftrBynMukKart
