#pragma once
// "Mükellef Listesi": the taxpayer lists of the data folder with a check
// each; "Yedekle" hands every checked list to the updater as a zip job.

#include <QtWidgets/QDialog>

class GridControl;
class QAction;
class clsGridEX;

class FrmQxrYedekle : public QDialog
{
    Q_OBJECT
public:
    explicit FrmQxrYedekle(QWidget *parent = nullptr);

    void GridOku();
    void MenuEnabled();
    // The zip files handed over (for the caller and the tests).
    QStringList Yedekle();
    void toggleAll();

    GridControl *grid() const { return grid_; }
    clsGridEX *wrapper() const { return gx_; }
    QAction *yedekleAction() const { return yedekle_; }
    // The program folder whose updater takes the jobs.
    static void setProgramFolder(const QString &folder);

private:
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QAction *yedekle_ = nullptr;
    bool allOn_ = false;
};
