#pragma once
// The ledger card of one taxpayer's year file: the firm record (identity,
// tax offices and periods, stock costing, record dates), the accountant's
// details, the e-service credentials, and the rents with their contracts
// that the month-end rent postings read. Every change is held in one
// transaction on the year file: "&Kayıt" writes the cards and commits,
// "Vazgeç" after changes asks and rolls back. Passwords are never shown:
// a kept one shows as a mark, and a typed one is stored enciphered.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QHash>

#include <memory>

class DbGridConnection;
class GridControl;
class QPushButton;
class QTabWidget;
class clsGridEX;

class frmMuhMukUpdate : public ModuleWindow
{
    Q_OBJECT
public:
    explicit frmMuhMukUpdate(QWidget *parent = nullptr);
    ~frmMuhMukUpdate() override;

    // Set by the opener before load().
    void setPupCaption(const QString &caption) { caption_ = caption; }
    // Remembers the module's working year and works in this one while open.
    void setPupYear(int year);
    void setPupCNmuk(const qx::DbConnectionPtr &cn) { cn_ = cn; }
    QString pupCaption() const { return caption_; }
    int pupYear() const { return year_; }
    qx::DbConnectionPtr pupCNmuk() const { return cn_; }

    // Fills the window and begins the transaction; false when the year file
    // cannot be read (the reason was shown).
    [[nodiscard]] bool load();

    GridControl *grid(int tab) const;   // 0 firm, 1 accountant, 2 e-services
    GridControl *rentGrid() const { return kira1_; }
    GridControl *contractGrid() const { return kira2_; }
    clsGridEX *wrapper(int tab) const;
    QTabWidget *tabs() const { return tabs_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }
    bool anyChange() const;

    void menuClick(const QString &key) override;
    // The text a kept password shows.
    static QString keptMark();

protected:
    void reject() override;

private:
    void buildFirmMenus();
    void firmButton(int colIndex);
    void buildCards();
    void buildRents();
    void fill();
    void changeCheck();
    void applyPermissions(bool rent);
    [[nodiscard]] bool save();
    bool closeWindow();
    QString cardText(int tab) const;
    QString contractsText() const;
    void bindContracts();
    void dropRents();
    [[nodiscard]] bool rentAccountOk(const QString &code);
    // The next key of the table; false (the user told why) when it could not be read.
    [[nodiscard]] bool nextRowId(const QString &table, const QString &key, qint64 *id) const;

    QString caption_;
    int year_ = 0, keptYear_ = 0;
    qx::DbConnectionPtr cn_;
    QTabWidget *tabs_ = nullptr;
    GridControl *cards_[3] = {nullptr, nullptr, nullptr};
    clsGridEX *cardGx_[3] = {nullptr, nullptr, nullptr};
    QString snapshot_[3];
    GridControl *kira1_ = nullptr, *kira2_ = nullptr;
    clsGridEX *kiraGx1_ = nullptr, *kiraGx2_ = nullptr;
    std::unique_ptr<DbGridConnection> link_;
    QString rentSnapshot_, contractSnapshot_;
    bool changed_[5] = {false, false, false, false, false};
    // Password fields: what is stored (cipher text) and what was typed.
    QHash<QString, QString> stored_, typed_;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr;
    QList<QMenu *> firmMenus_;
    bool inTransaction_ = false, closing_ = false, yearKept_ = false;
};

namespace MuhMukKart {
// The card of the year file `yearFile` with its caption, modally.
void open(QWidget *parent, const QString &yearFile, const QString &caption);
}  // namespace MuhMukKart
