#pragma once
// "S.M.Sihirbazı": the taxpayer's quick-entry templates. List mode
// ("Sihirbaz Listeleri") shows the expense and income templates on two tabs
// with new, change, delete, duplicate and copy to another taxpayer; card
// mode ("Sihirbaz Kartı işlemleri") edits one template's codes, checked by
// "Tamam". The list stores what a confirmed card holds.

#include "isl/ortak/core/DftrBynSihirbaz.h"
#include "ui/forms/ModuleWindow.h"

#include <functional>

class QTabWidget;
class QTableWidget;

class frmdftbynwizard01 : public ModuleWindow
{
    Q_OBJECT
    Q_PROPERTY(int wzrdType READ wzrdType WRITE setWzrdType)
    Q_PROPERTY(int wzrdGdrGlr READ wzrdGdrGlr WRITE setWzrdGdrGlr)
    Q_PROPERTY(qint64 ref READ ref WRITE setRef)
    Q_PROPERTY(bool isOK READ isOK)
public:
    explicit frmdftbynwizard01(QWidget *parent);
    ~frmdftbynwizard01() override;

    // 0 list, 1 expense card, 2 income card.
    int wzrdType() const { return type_; }
    void setWzrdType(int type) { type_ = type; }
    // The tab list mode opens on: 0 expense, 1 income.
    int wzrdGdrGlr() const { return side_; }
    void setWzrdGdrGlr(int side) { side_ = side == 1 ? 1 : 0; }
    qint64 ref() const { return ref_; }
    void setRef(qint64 ref) { ref_ = ref; }
    bool isOK() const { return ok_; }
    bool load();
    void menuClick(const QString &key) override;

    QTabWidget *sekmeler() const { return tabs_; }
    QTableWidget *liste(int side) const { return lists_[side == 1 ? 1 : 0]; }
    QTableWidget *kart() const { return card_; }
    // The card row of a column; -1 when the card has none or hides it.
    int kartSatiri(const QString &field) const;
    // The card's values, field → value.
    DftrBynSihirbaz::Satir kartDegerleri() const;
    // "Tamam": the checks in their order; true when the card was confirmed.
    bool tamam();
    void listeOku();
    // The template picker of "Başka Mükellefe Kopyala" (folder of the chosen
    // taxpayer, "" none); the taxpayer list in copy mode unless a caller sets its own.
    using TaxpayerPick = std::function<QString(QWidget *parent)>;
    void setTaxpayerPick(TaxpayerPick pick) { pick_ = std::move(pick); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int side() const;
    int tabloKodu(int side) const;
    qint64 currentRef() const;
    void menuDurumu();
    void kartAc(bool yeni);
    void sil();
    void cogalt();
    void baskaMukellefe();
    void kartKurali(int row);
    void ayKelimesi(const QString &word);

    int kind_ = 0;
    int type_ = 0;
    int side_ = 0;
    qint64 ref_ = 0;
    bool ok_ = false;
    bool guard_ = false;
    QStringList fields_;
    QTabWidget *tabs_ = nullptr;
    QTableWidget *lists_[2] = {nullptr, nullptr};
    QTableWidget *card_ = nullptr;
    TaxpayerPick pick_;
};
