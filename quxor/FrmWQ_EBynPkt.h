#pragma once
// "E-Beyanname Paketi Oluşturma": the accountant's declaration XML files by
// kind and month; the ticked files of a month are packed with the manifest
// into a package for sending, and leave the XML folder once packed.

#include "quxor/core/DeclarationPackage.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QDialog>
#include <functional>

class GridControl;
class QLabel;
class QListWidget;
class QPushButton;
class clsGridEX;

class FrmWQ_EBynPkt : public QDialog
{
    Q_OBJECT
public:
    FrmWQ_EBynPkt(const QString &kulKod, const QString &statusText, QWidget *parent = nullptr);

    void ps_xxx_refresh();
    void TumDosyalariAl();
    void BeyanTipDoldur();
    void SeciliBeyanAta();
    void AylariDoldur();
    void EBeyanDoldur();
    void toggleAll();
    // The package written, or "" when nothing was built.
    QString Paketle();

    // The clock package names are taken from (tests set a fixed one).
    static void setClock(std::function<QDateTime()> clock);

    QListWidget *kindsGrid() const { return kinds_; }
    QListWidget *monthsGrid() const { return months_; }
    GridControl *fileGrid() const { return grid_; }
    clsGridEX *fileWrapper() const { return gx_; }
    QPushButton *refreshButton() const { return cmdYenile_; }
    QPushButton *packButton() const { return cmdPaket_; }
    QString statusText() const;
    bool allTicked() const { return allOn_; }

private:
    QList<DeclarationPackage::DeclarationFile> tickedFiles();

    QString kulKod_;
    QList<DeclarationPackage::DeclarationFile> all_;
    QStringList selectedKinds_;
    QList<DeclarationPackage::DeclarationFile> shown_;
    bool rebuilding_ = false;
    bool allOn_ = false;
    QListWidget *kinds_ = nullptr;
    QListWidget *months_ = nullptr;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QPushButton *cmdYenile_ = nullptr;
    QPushButton *cmdPaket_ = nullptr;
    QLabel *status_ = nullptr;
};
