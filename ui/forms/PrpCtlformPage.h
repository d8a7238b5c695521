#pragma once
// The chrome's designer pages: "Menus" (PrpCtlformMenu) edits MenuText with
// MenuHideItems and MenuHeaderStyle, "Shortkeys" (PrpCtlformShortkey) edits
// ShortKeys. One row per item, the row buttons, and a check on apply.

#include "ui/forms/PrpCtlformRows.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class CtlForm;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QTableWidget;

class PrpCtlformPage : public QWidget
{
    Q_OBJECT
public:
    PrpCtlformPage(PrpCtlformRows::Kind kind, QWidget *parent = nullptr);

    // The designer's selection: the first chrome is kept.
    void selectionChanged(CtlForm *chrome);
    // Writes the text back; false (with "Error..." shown) when the rows do not pass.
    [[nodiscard]] bool applyChanges();
    bool changed() const { return changed_; }

    PrpCtlformRows &rows() { return rows_; }
    QTableWidget *grid() const { return grid_; }
    QPushButton *button(const QString &name) const;
    QCheckBox *ChkHideItems() const { return hide_; }
    QCheckBox *ChkKeyUpdate() const { return keyUpdate_; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void load();
    void fillGrid();
    void updateButtons();
    void edited();

    PrpCtlformRows::Kind kind_;
    PrpCtlformRows rows_;
    QPointer<CtlForm> chrome_;
    QTableWidget *grid_ = nullptr;
    QCheckBox *hide_ = nullptr, *keyUpdate_ = nullptr;
    QRadioButton *headerCaption_ = nullptr, *headerSep_ = nullptr;
    QList<QPushButton *> buttons_;
    bool changed_ = false, filling_ = false;
};

class PrpCtlformMenu : public PrpCtlformPage
{
public:
    explicit PrpCtlformMenu(QWidget *parent = nullptr) : PrpCtlformPage(PrpCtlformRows::Menu, parent) {}
};

class PrpCtlformShortkey : public PrpCtlformPage
{
public:
    explicit PrpCtlformShortkey(QWidget *parent = nullptr) : PrpCtlformPage(PrpCtlformRows::Shortkey, parent) {}
};
