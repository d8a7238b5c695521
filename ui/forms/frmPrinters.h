#pragma once
// The print dialog ("Yazdır"): printer, page range, copies and collation,
// print mode and paper, page set, order and duplex. clsPrinters shows it.

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class frmPrinters : public QDialog
{
    Q_OBJECT
public:
    // A printer as the system reports it: name, default flag and its papers
    // (Windows paper code, paper name).
    struct PrinterEntry
    {
        QString name;
        bool isDefault = false;
        QList<QPair<int, QString>> papers;
    };
    using PrinterSource = std::function<QList<PrinterEntry>()>;
    // The printers listed; default: the system's print queues.
    static void setPrinterSource(PrinterSource source);
    static QList<PrinterEntry> systemPrinters();

    explicit frmPrinters(QWidget *parent = nullptr);

    // Selects the entry of that printer; nothing changes when none matches.
    void setPrinterName(const QString &name);
    void setCollateEnabled(bool enabled);
    bool isOK() const { return isOk_; }
    void labelEnabled(QLabel *label, bool enabled);
    static bool isMarkup(const QString &text);
    // kind 0 the container, 1 the caption of a tag container='G' caption='C'.
    static QString tagSplit(const QString &tag, int kind);
    // Switches off a group and every control whose tag names it.
    void disableGroup(QGroupBox *group);

    // The choices.
    QString chosenPrinter() const;
    int chosenPaper() const;
    QString pageText() const;
    int pageOption() const;
    int copiesValue() const;
    Qt::CheckState collateState() const;
    int printModeIndex() const;
    int pageSetIndex() const;
    int orderIndex() const;
    int duplexIndex() const;
    bool outFile() const;

    QComboBox *cmbPrinter = nullptr;
    QToolButton *cmdOutfile = nullptr;
    QGroupBox *GroupPrinters = nullptr, *GroupPage = nullptr, *GroupCopy = nullptr, *GroupPrintmode = nullptr,
              *GroupOther = nullptr;
    QRadioButton *radioPage[3] = {nullptr, nullptr, nullptr};
    QLineEdit *txtPage = nullptr;
    QLineEdit *txtCopy = nullptr;
    QToolButton *UpDownCopyUp = nullptr, *UpDownCopyDown = nullptr;
    QCheckBox *chkCollate = nullptr;
    QLabel *lblCopy[3] = {nullptr, nullptr, nullptr};
    QComboBox *cmbPrintmode = nullptr, *cmbPrintmode2 = nullptr;
    QComboBox *cmbOtherSingleDouble = nullptr, *cmbOtherOrder = nullptr, *cmbOtherDublex = nullptr;
    QPushButton *cmdOk = nullptr, *cmdCancel = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QLabel *addLabel(QWidget *parent, const QString &group, const QString &caption);
    void tagControl(QWidget *w, const QString &group);
    void fillPrinters();
    void fillPapers();
    void onPrintMode();
    void onCopiesChanged();
    void showCollatePicture();
    void updateOk();
    void finish(bool ok);

    QList<PrinterEntry> printers_;
    QList<QLabel *> labels_;
    bool collateAllowed_ = true;
    bool isOk_ = false;
    bool updatingCopies_ = false;
};
