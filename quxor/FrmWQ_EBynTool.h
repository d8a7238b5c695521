#pragma once
// "Paket Seçimi": the accountant's declaration packages of the package
// folder; "&Paket Gönder" (or Enter, or a double click) chooses the current
// one for sending.

#include <QtWidgets/QDialog>

class GridControl;
class QLabel;
class QPushButton;
class clsGridEX;

class FrmWQ_EBynTool : public QDialog
{
    Q_OBJECT
public:
    FrmWQ_EBynTool(const QString &kulKod, const QString &statusText, QWidget *parent = nullptr);

    // The chosen file name; the tag is "-1" once a package was chosen.
    QString PaketAdi() const { return paketAdi_; }
    QString tag() const { return tag_; }

    void PaketYenile();
    void PaketGonder_Hallet();

    GridControl *grid() const { return grid_; }
    clsGridEX *wrapper() const { return gx_; }
    QPushButton *button() const { return cmd_; }
    QString statusText() const;

private:
    void choose();

    QString kulKod_;
    QString paketAdi_;
    QString tag_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QPushButton *cmd_ = nullptr;
    QLabel *status_ = nullptr;
};
