#pragma once
// The office's accountants (shown by the main program and the ledger
// libraries): mode 0 lists them (at most ten) with the
// commands to add, change and delete; mode 1 is one accountant's card. The
// e-service passwords and API secrets are never shown: such a field shows
// that a value is kept, and whatever is typed there replaces it, enciphered at
// once. A value that cannot be enciphered is told with its cause, the kept one
// stays, and the card is not saved.

#include "common/data/DbConnection.h"

#include <QtCore/QHash>
#include <QtWidgets/QDialog>

class GridControl;
class QAction;
class QPushButton;
class QStackedWidget;
class clsGridEX;

class FrmQxrSmBilgi : public QDialog
{
    Q_OBJECT
public:
    explicit FrmQxrSmBilgi(QWidget *parent = nullptr);
    ~FrmQxrSmBilgi() override;

    int smmType() const { return smmType_; }
    void setSmmType(int t) { smmType_ = t; }
    QString smmKod() const { return smmKod_; }
    void setSmmKod(const QString &code) { smmKod_ = code; }
    [[nodiscard]] bool smmOK() const { return smmOK_; }
    // The main program's card leaves out the document-service login and the
    // e-declaration key, which only the ledger libraries use.
    [[nodiscard]] bool mainProgramBuild() const { return mainProgramBuild_; }
    void setMainProgramBuild(bool on) { mainProgramBuild_ = on; }

    QAction *menuAction(const QString &key) const { return actions_.value(key); }
    GridControl *gridList() const { return gridList_; }
    GridControl *gridCard() const { return gridCard_; }
    clsGridEX *listWrapper() const { return listGx_; }
    clsGridEX *cardWrapper() const { return cardGx_; }
    QPushButton *cmdCardOk() const { return cmdCardOk_; }
    // What a password field of the card keeps now (cipher text, never shown).
    QString storedPassword(const QString &field) const { return stored_.value(field); }

    void menuClick(const QString &key);
    // The card as the user filled it; false while the card stays open.
    [[nodiscard]] bool cardSave();
    void loadList();

    // The text a password field shows while a value is kept.
    static QString keptMark();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void load();
    void buildCard();
    void openCard(const QString &code);
    void enableList();
    void beforeDelete(bool *cancel);

    int smmType_ = 0;
    QString smmKod_;
    bool smmOK_ = false;
    bool mainProgramBuild_ = false;
    bool loaded_ = false;
    qx::DbConnectionPtr cn_;
    QHash<QString, QAction *> actions_;
    QStackedWidget *frames_ = nullptr;
    GridControl *gridList_ = nullptr, *gridCard_ = nullptr;
    clsGridEX *listGx_ = nullptr, *cardGx_ = nullptr;
    QPushButton *cmdCardOk_ = nullptr;
    QHash<QString, QString> stored_;
    // Secret fields whose typed value could not be enciphered, with the cause.
    QHash<QString, QString> unstored_;
};

namespace MdlQuxorGenel {
// The accountants' list of the ledger libraries, modally.
void gSmBilgiGoster(QWidget *parent = nullptr);
}  // namespace MdlQuxorGenel
