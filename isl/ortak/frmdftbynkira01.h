#pragma once
// "Kira İşlemleri": the taxpayer-year's rent contracts (list mode, with the
// chosen contract's lines under "Detay Bilgileri", inactive contracts in
// grey) and the card of one contract with its twelve monthly lines (card
// mode). The card applies the line rules as the user types; with
// "Kontrat bilgilerini kopyala" ticked a change goes down to line 12.

#include "isl/ortak/core/DftrBynKira.h"
#include "ui/forms/ModuleWindow.h"

class QSplitter;
class QTableWidget;
class QTableWidgetItem;

class frmdftbynkira01 : public ModuleWindow
{
    Q_OBJECT
    Q_PROPERTY(int meType READ meType WRITE setMeType)
    Q_PROPERTY(QString cardRef READ cardRef WRITE setCardRef)
    Q_PROPERTY(int success READ success)
public:
    explicit frmdftbynkira01(QWidget *parent);
    ~frmdftbynkira01() override;

    int meType() const { return type_; }
    void setMeType(int type) { type_ = type == 1 ? 1 : 0; }
    QString cardRef() const { return ref_; }
    void setCardRef(const QString &ref) { ref_ = ref; }
    int success() const { return success_; }
    bool load();
    void menuClick(const QString &key) override;

    QTableWidget *liste() const { return list_; }
    QTableWidget *detay() const { return lines_; }
    QTableWidget *kart() const { return card_; }
    // The line grid's column of a field; -1 when it has none.
    int satirSutunu(const QString &field) const;
    // The card row of a contract field; -1 when it has none.
    int kartSatiri(const QString &field) const;
    // Saves the card (both grids); false with the message shown.
    bool kaydet();
    bool degisti() const { return changed_; }
    // Opens the card of the current contract (false: a new one).
    void kartAc(bool yeni);
    void sil();
    // The contracts read again, the row of `ref` current.
    void listeOku(const QString &ref = QString());

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void satirlariGoster(QTableWidget *grid, const QList<DftrBynKira::Satir> &lines, bool editable);
    DftrBynKira::Satir satirOku(int row) const;
    void satirDegisti(QTableWidgetItem *item);
    void ps_xxx_dpaneListGet(QSplitter *split);
    void ps_xxx_dpaneCardGet(QSplitter *split);
    void kartGoster();
    void detayOku();
    QString currentRef() const;
    void menuDurumu();

    int kind_ = 0;
    int type_ = 0;
    QString ref_;
    int success_ = 0;
    bool changed_ = false;
    bool guard_ = false;
    DftrBynKira::Kart kartVerisi_;
    QHash<QString, double> rates_;
    QTableWidget *list_ = nullptr;
    QTableWidget *lines_ = nullptr;
    QTableWidget *card_ = nullptr;
};
