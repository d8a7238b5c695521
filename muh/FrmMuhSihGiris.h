#pragma once
// Template entry ("Mahsup Sihirbazı"): a journal template chosen on a card,
// its document fields and the amounts it asks for filled in, and F5 (or
// Enter in the last field) turns its lines into lines of the open voucher,
// all of one entry or none. The card then clears itself by the options for
// the next entry and stays open until it is closed.

#include "common/data/DbConnection.h"
#include "muh/core/MdlMuhasebe_SihGiris.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <functional>

class FrmMuhFisDetay;
class GridControl;
class clsGridEX;

class FrmMuhSihGiris : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhSihGiris(QWidget *parent = nullptr);
    ~FrmMuhSihGiris() override;

    // Set before load(): 0 journal mode (lines of the parent voucher).
    int formType() const { return formType_; }
    void setFormType(int t) { formType_ = t; }
    qx::DbConnectionPtr CNTmp() const { return cnTmp_; }
    void setCNTmp(const qx::DbConnectionPtr &cn) { cnTmp_ = cn; }
    void setParentForm(FrmMuhFisDetay *p) { parent_ = p; }
    // The duplicate-line check's account patterns and their condition.
    void setDblRec(const QStringList &DblRec_HKods, const QString &DblRec_HKodQuery)
    {
        dblRecHKods_ = DblRec_HKods;
        dblRecQuery_ = DblRec_HKodQuery;
    }

    // False (with the message) when no template can be offered.
    bool load();
    // The card built for the template (its amounts asked for); 0 keeps the last one.
    void prSihirbazSec(qint32 sihId);
    // Posts the card's entry; true when its lines were written.
    bool ps_xxx_islmMhsp();

    GridControl *card() const { return card_; }
    clsGridEX *cardSource() const { return cx_; }
    qint32 sihirbaz() const { return sihId_; }
    // The card's fields as they show, in order.
    QStringList visibleFields() const;
    void menuClick(const QString &key) override;

    // The template preparation window for a kind (bound by the window that prepares them).
    static void setHazirlaOpener(std::function<void(QWidget *parent, int kind)> opener);
    static bool hazirlaVar();
    static void hazirla(QWidget *parent, int kind);

protected:
    void saveOptions() override;
    void closing() override;

private:
    void buildCard();
    void cardValuesKeep();
    QVariant fieldValue(const QString &key) const;
    void setFieldValue(const QString &key, const QVariant &v);
    void postState();
    void resetCard();
    void toFieldAfterTemplate();
    void message(const QString &text, int icon, int seconds);

    int formType_ = 0;
    qx::DbConnectionPtr cnTmp_, mainDB_;
    FrmMuhFisDetay *parent_ = nullptr;
    QStringList dblRecHKods_;
    QString dblRecQuery_;
    GridControl *card_ = nullptr;
    clsGridEX *cx_ = nullptr;
    qint32 sihId_ = 0;
    QList<MdlMuhasebe::SihSablon> sablonlar_;
    QList<MdlMuhasebe::SihGirdi> girdiler_;
    QHash<QString, QVariant> values_;
    bool busy_ = false, closing_ = false, rebuilding_ = false;
};
