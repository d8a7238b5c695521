#pragma once
// The list window of the message history: the collected messages one per
// row, or any table given as CSV with per-column layout hints in its first
// data row ("align:[R]", "width:[n]", "format:[...]").

#include "common/formats/CsvTable.h"

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>
#include <optional>

class GridControl;
class QLabel;
class QPushButton;
class clsGridEX;

class FrmMssgHstry : public QDialog
{
    Q_OBJECT
public:
    explicit FrmMssgHstry(QWidget *parent = nullptr);
    ~FrmMssgHstry() override;

    void setMssgCaption(const QString &caption) { caption_ = caption; }
    void setMssgTitle(const QString &title) { title_ = title; }
    void setMssgItems(const QStringList &items) { items_ = items; }
    void setMssgCsvData(const qx::formats::CsvTable &table) { csv_ = table; }

    // The shown rows, fields joined by ";", rows by CR LF (with the column
    // names first when they are shown).
    QString copyText() const;
    void cmdKopyala_Click();

    QLabel *lblHeader = nullptr;
    GridControl *GridEX1 = nullptr;
    clsGridEX *gridEX = nullptr;
    QPushButton *cmdOK = nullptr, *cmdKopyala = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void fill();

    QString caption_, title_;
    QStringList items_;
    std::optional<qx::formats::CsvTable> csv_;
    bool shownOnce_ = false;
    bool headers_ = false;
};
