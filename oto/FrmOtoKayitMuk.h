#pragma once
// The office's client card: the client's registry data as a one-row card
// ("SİCİL BİLGİLERİ") and, beside it, the tax types with the twelve months
// the office tracks ("Vergi Listesi"). A new client is written with its
// obligation rows, an existing one's row and tracked months are updated;
// the office's own record ("( MALİ MÜŞAVİR )") uses the same card without
// the fee and current-account fields.

#include "oto/core/OtoEntegreFirma.h"
#include "oto/core/OtoMukellefKart.h"

#include <QtCore/QHash>

#include <functional>
#include "ui/forms/ModuleWindow.h"

class GridControl;
class QPushButton;
class clsGridEX;

class FrmOtoKayitMuk : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmOtoKayitMuk(QWidget *parent = nullptr);
    ~FrmOtoKayitMuk() override;

    // Set before load(): the client to open ("" or a missing code: a new one)
    // and the caption of an existing one.
    QString MukKod;
    QString FormCaption;

    [[nodiscard]] bool load();
    bool isPressedOK() const { return pressedOK_; }
    bool yeniKayit() const { return kind_ == 0; }
    bool ofisKaydi() const { return office_; }

    // The card's value of a column, and one set as typed.
    QVariant value(const QString &key) const;
    void setValue(const QString &key, const QVariant &v);
    // The tax-type grid as the card holds it.
    QList<MdlOto::KartVergisi> vergiler() const;
    // The "Check" column of a row: every month of it ticked or cleared.
    void aylariIsaretle(int row, bool on);
    // Where the card shows a field's value, in the window's coordinates (an
    // outside reader clicks there as a person does); empty when not shown.
    Q_INVOKABLE QRect cardCellRect(const QString &field) const;
    Q_INVOKABLE QString cardCellText(const QString &field) const { return value(field).toString(); }
    // Whether a card column is shown.
    bool gorunur(const QString &key) const;

    // Saves as Kmt(1): true when written (the card then closes).
    bool kaydet();

    // The "Entegrasyon Bilgileri" box of a new linked company of `kind`:
    // false when cancelled. A test binds its own answer.
    using BilgiKutusu = std::function<bool(int kind, MdlOto::EntegrasyonBilgileri *values)>;
    static BilgiKutusu setBilgiKutusu(BilgiKutusu box);
    void menuClick(const QString &key) override;

    GridControl *GridEX1 = nullptr, *GridEX2 = nullptr;
    clsGridEX *cGridEX1 = nullptr, *cGridEX2 = nullptr;
    QPushButton *Kmt0 = nullptr, *Kmt1 = nullptr;

    // The close button: a changed card asks "Yaptığınız Değişiklikler Kayıt
    // Edilsin mi?" (Yes saves and closes when written, No closes).
    void reject() override;

protected:
    // Esc closes without saving, as Kmt(0).
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillTaxes(const QList<MdlOto::KartVergisi> &rows);
    void columnButton(int colIndex);
    void beforeCommit(int colIndex, QVariant *value, bool *cancel);
    void enableOk();
    void integratorRule();
    void linkedList();
    void copyLinkedFirm();
    [[nodiscard]] bool makeLinkedCompany(QVariantMap *row);

    int kind_ = 0;  // 0 new, 1 update
    bool office_ = false;
    bool pressedOK_ = false;
    bool changed_ = false;
    bool loaded_ = false;
    QStringList keys_;
    QHash<QString, QString> typed_;  // a typed integrator password, never in a cell
};
