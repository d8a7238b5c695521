#pragma once
// "Gider Sihirbazı" / "Gelir Sihirbazı": the template window of an entry
// window's new document. One card: a template chosen in its first column
// fills the header and line values, the user completes date, numbers,
// counterparty, description and amount, "Sihirbaz Satırını Belgeye Aktar"
// (F5) writes the header values into the entry window's header and the line
// values as a new line, "Belgeyi Kayıt Et" (Ctrl+K) saves the document
// through the entry window and moves the card on for the next one.

#include "isl/ortak/core/DftrBynSihirbaz.h"
#include "isl/ortak/core/clsDftrByn.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

class GridControl;
class clsGridEX;
class frmdftbynekayitGiris;

class frmdftbynwizard02 : public ModuleWindow
{
    Q_OBJECT
    Q_PROPERTY(int meType READ meType WRITE setMeType)
    Q_PROPERTY(int meAutoUnvan READ meAutoUnvan WRITE setMeAutoUnvan)
public:
    explicit frmdftbynwizard02(QWidget *parent);
    ~frmdftbynwizard02() override;

    // 0 expense, 1 income.
    int meType() const { return type_; }
    void setMeType(int type) { type_ = type == 1 ? 1 : 0; }
    int meAutoUnvan() const { return autoUnvan_; }
    void setMeAutoUnvan(int value) { autoUnvan_ = value; }
    void meParentForm(frmdftbynekayitGiris *form) { parent_ = form; }
    void meParentMac(clsGridEX *gx) { parentMac_ = gx; }
    void meParentDac(clsGridEX *gx) { parentDac_ = gx; }

    bool load();
    void menuClick(const QString &key) override;

    GridControl *kart() const { return card_; }
    clsGridEX *gridnumCard() const { return gx_; }
    // The templates the list offers: key → name.
    QList<QPair<qint64, QString>> sablonlar() const;
    // A template chosen in the card's first column (0 none), as the list does.
    void sablonSec(qint64 ref);
    QString etiket(const QString &column) const { return tags_.value(column); }

    void prWizardAddRow();
    void prWizardSave();

protected:
    void reject() override;

private:
    void buildMenu();
    void buildCard();
    void prRegRead();
    void prRegWrite();
    void prWizardFill();
    void prWizardFillSub(bool all, const QString &type);
    void prWizardChange();
    void prWizardSetMac();
    bool prWizardSetDac();
    void prMenuSelectable();
    void stopajKurali(const QString &code);
    void baslikKurallari();
    bool ticked(const char *key) const;
    bool satirVar() const;
    QVariant deger(const QString &column) const;
    QString typeColumn() const;

    int type_ = 0;
    int autoUnvan_ = 0;
    int kind_ = 0;
    int code_ = 0;
    bool busy_ = false;
    bool closing_ = false;
    QString section_;
    QPointer<frmdftbynekayitGiris> parent_;
    QPointer<clsGridEX> parentMac_, parentDac_;
    GridControl *card_ = nullptr;
    clsGridEX *gx_ = nullptr;
    clsDftrByn client_;
    QHash<QString, QString> tags_;
};
