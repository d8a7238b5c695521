#pragma once
// The small modal chooser every module shares. Kind 0 lists the files of a
// folder (and its sub-folders) that are like a pattern, by their names up to
// the first "."; the chosen name is Sonuc. Kind 1 shows a web page (the
// address-information page) and chooses nothing.

#include "ui/forms/ChromeModal.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class CtlForm;
class CtlWebBrowser;
class GridControl;
class QPushButton;
class clsGridEX;
class clsQuxorForm;

class FrmQxrSecim : public QDialog
{
    Q_OBJECT
public:
    enum Kind { FileList = 0, WebPage = 1 };

    explicit FrmQxrSecim(QWidget *parent = nullptr);
    ~FrmQxrSecim() override;

    // --- what the opener sets --------------------------------------------------
    int FormTip() const { return formTip_; }
    void setFormTip(int kind) { formTip_ = kind; }
    QString Title() const { return title_; }
    void setTitle(const QString &t) { title_ = t; }
    QString FilePath() const { return filePath_; }
    void setFilePath(const QString &folder) { filePath_ = folder; }
    QString Pattern() const { return pattern_; }
    void setPattern(const QString &p) { pattern_ = p; }
    QString URL() const { return url_; }
    void setURL(const QString &u) { url_ = u; }

    // --- what the opener reads ---------------------------------------------------
    // The chosen name, "" when nothing was chosen.
    QString Sonuc() const { return sonuc_; }

    // The kind's loading (run once, on the first show).
    void load();
    // "TAMAM", Enter in the list and a double click on a row.
    void choose();
    // "Vazgeç", the close button and Esc.
    void cancel();

    CtlForm *chrome() const { return chrome_; }
    GridControl *grid() const { return grid_; }
    clsGridEX *wrapper() const { return gx_; }
    CtlWebBrowser *browser() const { return browser_; }
    QPushButton *CmdTamam() const { return cmdTamam_; }
    QPushButton *CmdVazgec() const { return cmdVazgec_; }

    // The address the web page opens when none is given: an installation
    // setting, by default the maker's home page.
    static QString defaultHomeAddress();
    // The population registry's address-verification page (a setting).
    static QString addressPageAddress();

    // Binds the template chooser of the report helpers and the
    // address-information page of the common services to this window.
    static void bind();
    // Kind 0, modal: the chosen name or "".
    static QString chooseFile(const QString &folder, const QString &pattern, const QString &title,
                              QWidget *parent = nullptr);

    int exec() override;

public slots:
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void layoutContent();
    void fillList();

    int formTip_ = FileList;
    QString title_, filePath_, pattern_, url_, sonuc_;
    bool loaded_ = false;

    CtlForm *chrome_ = nullptr;
    clsQuxorForm *companion_ = nullptr;
    QWidget *content_ = nullptr;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    CtlWebBrowser *browser_ = nullptr;
    QPushButton *cmdTamam_ = nullptr, *cmdVazgec_ = nullptr;
    ChromeModal modal_;
};
