#pragma once
// The taxpayer's counterparty cards of the per-taxpayer file: a plain list
// ("Güncelle" on Enter), a pick list for a document ("Tamam" on Enter), and
// one card ("Cari Kart") whose number is fixed once stored and unique among
// the cards. A new card opened with a number is filled from the service's
// identity lookup. The list shows each card's tax office by name from the
// common list, and every card, also one whose office the list lacks.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <memory>

class DbGridConnection;
class GridControl;
class clsGridEX;

class frmdftbyncari : public ModuleWindow
{
    Q_OBJECT
public:
    explicit frmdftbyncari(QWidget *parent);
    ~frmdftbyncari() override;

    // 0 plain list, 1 pick list, 2 single card.
    void setCariType(long type) { type_ = type; }
    long cariType() const { return type_; }
    void setRef(long ref) { ref_ = ref; }
    long ref() const { return ref_; }
    void setTcknVkn(const QString &number) { tckn_ = number; }
    QString tcknVkn() const { return tckn_; }
    bool isOK() const { return ok_; }

    bool load();
    void menuClick(const QString &key) override;

    GridControl *liste() const { return lst_; }
    GridControl *kart() const { return crd_; }
    // Where the card shows a field (window coordinates): the walks click there.
    Q_INVOKABLE QRect cardCellRect(const QString &field) const;

private:
    bool liste_() const { return type_ != 2; }
    void prGridRead(long current = 0);
    void kartOku();
    void prFindTckNo(bool preparing);
    void vergiDairesi();
    void prCardSave();
    void prListOk();
    void prListCardProcess(bool yeni);
    void listeSil();
    void menuDurumu();
    long guncelRef() const;
    void mesaj(const QString &text, int icon) const;

    long type_ = 0;
    long ref_ = 0;
    QString tckn_;
    bool ok_ = false;
    qx::DbConnectionPtr cn_;
    std::unique_ptr<DbGridConnection> link_;
    QHash<QString, QString> daireler_;
    GridControl *lst_ = nullptr, *crd_ = nullptr;
    clsGridEX *gxLst_ = nullptr, *gxCrd_ = nullptr;
};
