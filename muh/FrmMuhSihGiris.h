#pragma once
// Template entry: a journal template chosen on a card, its document fields
// and the amounts it asks for filled in, and F5 (or Enter in the last field)
// turns its lines into lines of the open voucher ("Mahsup Sihirbazı") or
// into one staged document of the document wizard ("Evrak Sihirbazı"), all
// of one entry or none. An amount of a stock line takes its movements from
// the stock window, which keeps them in the work database under the
// amount's own temporary link (-1 for the first, one less for each next).
// The card then clears itself by the options and stays open until closed.

#include "common/data/DbConnection.h"
#include "muh/core/MdlMuhasebe_SihGiris.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <functional>

class FrmMuhEvrakSih;
class FrmMuhFisDetay;
class GridControl;
class clsGridEX;

class FrmMuhSihGiris : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhSihGiris(QWidget *parent = nullptr);
    ~FrmMuhSihGiris() override;

    // Set before load(): 0 journal mode (lines of the parent voucher), 1
    // document mode (a staged document of the parent wizard).
    int formType() const { return formType_; }
    void setFormType(int t) { formType_ = t; }
    qx::DbConnectionPtr CNTmp() const { return cnTmp_; }
    void setCNTmp(const qx::DbConnectionPtr &cn) { cnTmp_ = cn; }
    void setParentForm(FrmMuhFisDetay *p) { parent_ = p; }
    void setEvrakParent(FrmMuhEvrakSih *p) { evrak_ = p; }
    // The duplicate-line check's account patterns and their condition.
    void setDblRec(const QStringList &DblRec_HKods, const QString &DblRec_HKodQuery)
    {
        dblRecHKods_ = DblRec_HKods;
        dblRecQuery_ = DblRec_HKodQuery;
    }

    // False (with the message) when no template can be offered.
    [[nodiscard]] bool load();
    // The card built for the template (its amounts asked for); 0 keeps the last one.
    void prSihirbazSec(qint32 sihId);
    // Posts the card's entry; true when its lines were written.
    [[nodiscard]] bool ps_xxx_islmMhsp();
    // Stages the card's entry as one document; true when it was written.
    [[nodiscard]] bool ps_xxx_islmEvrk();
    // An amount field's stock mark and temporary link (its column tag).
    int inputStk(const QString &key) const;
    qint32 inputStkId(const QString &key) const;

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
    // One posting at a time: edits ended first, the cursor back after "Sihirbaz" at the end.
    struct PostRun {
        explicit PostRun(FrmMuhSihGiris *w);
        ~PostRun();
        FrmMuhSihGiris *w_;
    };
    // The template's posted codes are in the chart; otherwise the message and the preparation window.
    [[nodiscard]] bool accountsKnown();
    void post();
    MdlMuhasebe::SihGirisKart kartOku() const;
    void setInputStk(const QString &key, int stk);
    void stokButon(const QString &key);
    void ayMenu();
    // The link of the stock movements of a produced line (0 none).
    qint32 stokBag(const QString &deger) const;

    int formType_ = 0;
    qx::DbConnectionPtr cnTmp_, mainDB_;
    FrmMuhFisDetay *parent_ = nullptr;
    FrmMuhEvrakSih *evrak_ = nullptr;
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
