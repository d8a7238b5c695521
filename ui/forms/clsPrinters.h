#pragma once
// How to print: the options object every module asks. showPrinter opens the
// print dialog preset to a printer, with the flagged parts switched off, and
// on confirmation takes the user's choices. With a report name the printer
// chosen last for that report is offered first and remembered again.

#include <QtCore/QString>

class QWidget;

class clsPrinters
{
public:
    // Flag bits of showPrinter: the parts switched off.
    enum Flag { NoOutFile = 1, NoPages = 2, NoCopies = 4, NoCollate = 8, NoPrintMode = 16, NoOther = 32 };

    bool collate() const { return collate_; }
    void setCollate(bool v) { collate_ = v; }
    int copies() const { return copies_; }
    void setCopies(int v) { copies_ = v; }
    int pageSet() const { return pageSet_; }
    void setPageSet(int v) { pageSet_ = v; }
    QString fileName() const { return fileName_; }
    void setFileName(const QString &v) { fileName_ = v; }
    // "{current}", or the page numbers each between two "|" ("" all pages).
    QString pages() const { return pages_; }
    void setPages(const QString &v) { pages_ = v; }
    QString printerName() const { return printerName_; }
    void setPrinterName(const QString &v) { printerName_ = v; }
    int printMode() const { return printMode_; }
    void setPrintMode(int v) { printMode_ = v; }
    // The Windows paper code (0 the printer's default).
    int paperSize() const { return paperSize_; }
    void setPaperSize(int v) { paperSize_ = v; }
    bool reverseOrder() const { return reverseOrder_; }
    void setReverseOrder(bool v) { reverseOrder_ = v; }
    // 0 default, 1 horizontal, 2 vertical, 3 simplex, as chosen in the dialog.
    int duplex() const { return duplex_; }
    QString reportName() const { return reportName_; }
    void setReportName(const QString &v) { reportName_ = v; }

    // True when the user confirmed (and chose a file when printing into one).
    bool showPrinter(int flags = 0, QWidget *owner = nullptr);

    // The page list of a page text: "5,1-3" gives "|5|1|2|3|". Each range item
    // is expanded on its own and appended; "" stays "".
    static QString pageList(const QString &text);
    // True when page p is printed under a pages value ("" and "{current}" of
    // the current page count as printed).
    static bool pageChosen(const QString &pages, int page, int currentPage = 0);

    // The printer remembered for a report ("" none), and storing it.
    static QString rememberedPrinter(const QString &reportName);
    static void rememberPrinter(const QString &reportName, const QString &printerName);

    // Binds the helpers' printer-choice seam to this dialog; the program
    // calls it once at start.
    static void bindPrinterSeam();

private:
    bool collate_ = true;
    int copies_ = 1;
    int pageSet_ = 0;
    QString fileName_;
    QString pages_;
    QString printerName_;
    int printMode_ = 0;
    int paperSize_ = 0;
    bool reverseOrder_ = false;
    int duplex_ = 0;
    QString reportName_;
};
