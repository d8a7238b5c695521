#pragma once
// "Demirbaş Tool": the small modal dialog of the business and freelance
// ledgers' fixed assets, one job per mode: 0 the producer-price index table
// (viewed, or one month picked), 1 the commercial credit rates by month
// (edited in place), 2 a new asset card typed into one card row, 3 an
// asset's sale typed over the caller's values. Set the inputs, then
// setTool(), then runModal(); read isOK() and csvValues() after.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QDate>
#include <QtCore/QVariantMap>

#include <memory>

class GridControl;
class GridMemoryRows;
class QLabel;
class QPushButton;
class clsGridEX;

class FrmQxrDemirbasTool : public ModuleWindow
{
    Q_OBJECT
public:
    enum Tool { Ufe = 0, Tkfo = 1, YeniKart = 2, Satis = 3 };

    explicit FrmQxrDemirbasTool(QWidget *parent = nullptr);
    ~FrmQxrDemirbasTool() override;

    void setUfeSelect(bool on) { ufeSelect_ = on; }
    void setTarih(const QDate &d) { tarih_ = d; }
    void setSonTarih(const QDate &d) { sonTarih_ = d; }
    void setKod(const QString &code) { kod_ = code; }
    // The register a new card's code is checked against.
    void setGridCN(const qx::DbConnectionPtr &cn) { gridCN_ = cn; }
    const qx::DbConnectionPtr &gridCN() const { return gridCN_; }
    // Mode 3: the card's sale values in; modes 2 and 3: the typed row out,
    // by field name.
    void setCsvValues(const QVariantMap &v) { csv_ = v; }
    const QVariantMap &csvValues() const { return csv_; }
    // Loads and prepares the mode; false (the user told) when it could not.
    [[nodiscard]] bool setTool(int mode);
    int tool() const { return tool_; }

    bool isOK() const { return ok_; }
    double ufeKatsayi() const { return ufe_; }

    GridControl *grid() const { return grid_; }
    clsGridEX *gridWrapper() const { return gx_; }
    QPushButton *kayit() const { return kayit_; }
    QLabel *periodLabel() const { return period_; }
    QVariant value(const QString &field) const;
    // Where the card modes show a field's value, in the window's coordinates.
    Q_INVOKABLE QRect cardCellRect(const QString &field) const;

    void menuClick(const QString &key) override;

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent *e) override;
    void settleEdits() override;

private:
    void buildCard(const QList<QStringList> &fields);
    void buildUfe();
    [[nodiscard]] bool buildTkfo();
    void cellRule(const QString &key, QVariant *v);
    void dependentRule(const QString &key, const QVariant &value);
    void enableRule();
    void confirm();
    void ufePeriod();
    void warn(const QString &text, bool error = true);

    int tool_ = -1;
    bool ufeSelect_ = false, ok_ = false, confirming_ = false;
    QDate tarih_, sonTarih_;
    QString kod_;
    qx::DbConnectionPtr gridCN_;
    QVariantMap csv_;
    double ufe_ = 0;
    QVariant committed_;  // the value of the cell being committed
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    std::shared_ptr<GridMemoryRows> rs_;
    QPushButton *kayit_ = nullptr, *vazgec_ = nullptr;
    QLabel *period_ = nullptr;
};
